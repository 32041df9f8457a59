#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subtitle.h"
#include "Source/UserInterface/Movie.h"

NISManager* NISManager::i()
{
    static NISManager manager;
    return &manager;
}

void NISManager::update(float) { StandIn::record("NISManager::update"); }

void NISManager::play(unsigned id, const QV2_Point*, bool, bool)
{
    StandIn::record("NISManager::play", id);
    m_playing = true;
    m_playingId = id;
}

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
    UI::Movie::s_hooks.cinematicPlaying = [](unsigned id) { return NISManager::i()->isPlaying(id); };
    UI::Movie::s_hooks.playCinematic = [](unsigned id, const QV2_Point* point, bool a, bool b) {
        NISManager::i()->play(id, point, a, b);
    };
    return StandIn::succeeds("NISManager::startup");
}

bool NISManager::shutdown()
{
    MainUIImpl::m_cinematics = MainUIImpl::CinematicHooks();
    UI::Movie::s_hooks.cinematicPlaying = nullptr;
    UI::Movie::s_hooks.playCinematic = nullptr;
    return StandIn::succeeds("NISManager::shutdown");
}
