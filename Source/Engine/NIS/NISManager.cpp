#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/StandIn.h"

NISManager* NISManager::i()
{
    static NISManager manager;
    return &manager;
}

void NISManager::update(float) { StandIn::record("NISManager::update"); }

bool NISManager::startup() { return StandIn::succeeds("NISManager::startup"); }

bool NISManager::shutdown() { return StandIn::succeeds("NISManager::shutdown"); }
