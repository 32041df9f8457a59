#include "Source/Engine/SimVis/VisModules.h"

#include "Source/Engine/StandIn.h"

bool SimVis::startup() { return StandIn::succeeds("SimVis::startup"); }
bool SimVis::shutdown() { return StandIn::succeeds("SimVis::shutdown"); }
bool BattleScarManager::startup() { return StandIn::succeeds("BattleScarManager::startup"); }
bool BattleScarManager::shutdown() { return StandIn::succeeds("BattleScarManager::shutdown"); }
