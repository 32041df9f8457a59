#include "Source/Engine/SimVis/VisModules.h"

#include "Source/Engine/StandIn.h"

bool FogOfWarVis::Startup() { return StandIn::succeeds("FogOfWarVis::Startup"); }
bool FogOfWarVis::Shutdown() { return StandIn::succeeds("FogOfWarVis::Shutdown"); }
bool SimVis::startup() { return StandIn::succeeds("SimVis::startup"); }
bool SimVis::shutdown() { return StandIn::succeeds("SimVis::shutdown"); }
bool BattleScarManager::startup() { return StandIn::succeeds("BattleScarManager::startup"); }
bool BattleScarManager::shutdown() { return StandIn::succeeds("BattleScarManager::shutdown"); }
bool StaticModelRegistry::Startup() { return StandIn::succeeds("StaticModelRegistry::Startup"); }
bool StaticModelRegistry::Shutdown() { return StandIn::succeeds("StaticModelRegistry::Shutdown"); }
