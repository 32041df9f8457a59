#include "Source/Engine/LevelManager.h"

#include <string>

#include "Source/Engine/StandIn.h"

bool LevelManager::LoadLevel(const char* path, bool fresh)
{
    const std::string call = std::string("LevelManager::LoadLevel ") + (path != nullptr ? path : "") +
                             (fresh ? " new" : " restored");
    return StandIn::succeeds(call.c_str());
}

bool LevelManager::FindCampaignlevels() { return StandIn::succeeds("LevelManager::FindCampaignlevels"); }
