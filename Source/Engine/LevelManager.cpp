#include "Source/Engine/LevelManager.h"

#include "Source/Engine/StandIn.h"

bool LevelManager::LoadLevel(LevelDesc*, bool newGame)
{
    return StandIn::succeeds("LevelManager::LoadLevel", newGame ? 1 : 0);
}
