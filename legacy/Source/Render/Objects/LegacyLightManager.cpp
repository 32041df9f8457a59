/*
 * Holds the one light manager: startup creates it and shutdown deletes it, each returning false
 * when there is nothing to do.
 */
#include "Source/Render/Objects/LegacyLightManager.h"

namespace {
LightManager* gInstance = nullptr;
}

bool LightManager::startup()
{
    if (gInstance != nullptr)
        return false;
    gInstance = new LightManager;
    return true;
}

bool LightManager::shutdown()
{
    if (gInstance == nullptr)
        return false;
    delete gInstance;
    gInstance = nullptr;
    return true;
}

LightManager* LightManager::i() { return gInstance; }
