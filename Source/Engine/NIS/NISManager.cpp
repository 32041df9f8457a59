#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subtitle.h"

NISManager* NISManager::i()
{
    static NISManager manager;
    return &manager;
}

void NISManager::update(float) { StandIn::record("NISManager::update"); }

void NISManager::skip()
{
    StandIn::record("NISManager::skip");
    m_playing = false;
}

bool NISManager::startup()
{
    BackgroundSetCameraDOFSource([](float& amount, float& distance) {
        return NISManager::i()->getCameraDOF(amount, distance);
    });
    MainUIImpl::m_cinematics.isActive = [] { return NISManager::i()->isActive(); };
    MainUIImpl::m_cinematics.skip = [] { NISManager::i()->skip(); };
    MainUIImpl::m_cinematics.resetSubtitles = [] { Subtitle::reset(); };
    return StandIn::succeeds("NISManager::startup");
}

bool NISManager::shutdown()
{
    MainUIImpl::m_cinematics = MainUIImpl::CinematicHooks();
    return StandIn::succeeds("NISManager::shutdown");
}
