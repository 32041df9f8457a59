#include "Source/Engine/LevelManager.h"

#include <string>

#include "Source/Engine/StandIn.h"

// stand-in: qv_levels_prevel
bool LevelManager::LoadLevel(const char* path, bool fresh)
{
    const std::string call = std::string("LevelManager::LoadLevel ") + (path != nullptr ? path : "") +
                             (fresh ? " new" : " restored");
    return StandIn::succeeds(call.c_str());
}

// stand-in: qv_levels_prevel
bool LevelManager::FindCampaignlevels() { return StandIn::succeeds("LevelManager::FindCampaignlevels"); }
