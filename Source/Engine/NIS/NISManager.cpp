#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/StandIn.h"

NISManager* NISManager::i()
{
    static NISManager manager;
    return &manager;
}

void NISManager::update(float) { StandIn::record("NISManager::update"); }

bool NISManager::startup()
{
    BackgroundSetCameraDOFSource([](float& amount, float& distance) {
        return NISManager::i()->getCameraDOF(amount, distance);
    });
    return StandIn::succeeds("NISManager::startup");
}

bool NISManager::shutdown() { return StandIn::succeeds("NISManager::shutdown"); }
