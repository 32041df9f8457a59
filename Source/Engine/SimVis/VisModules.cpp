/*
 * Defines the battle scar manager's start-up and shutdown entries, which return StandIn's answer.
 */
#include "Source/Engine/SimVis/VisModules.h"

#include "Source/Engine/StandIn.h"

bool BattleScarManager::startup() { return StandIn::succeeds("BattleScarManager::startup"); }
bool BattleScarManager::shutdown() { return StandIn::succeeds("BattleScarManager::shutdown"); }
