#include "Source/Engine/SimVis/VisModules.h"

#include "Source/Engine/StandIn.h"

FogOfWarVis* FogOfWarVis::s_instance = nullptr;

bool FogOfWarVis::Startup()
{
    if (!StandIn::succeeds("FogOfWarVis::Startup"))
        return false;
    delete s_instance;
    s_instance = new FogOfWarVis;
    return true;
}

bool FogOfWarVis::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return StandIn::succeeds("FogOfWarVis::Shutdown");
}
bool SimVis::startup() { return StandIn::succeeds("SimVis::startup"); }
bool SimVis::shutdown() { return StandIn::succeeds("SimVis::shutdown"); }
bool BattleScarManager::startup() { return StandIn::succeeds("BattleScarManager::startup"); }
bool BattleScarManager::shutdown() { return StandIn::succeeds("BattleScarManager::shutdown"); }
