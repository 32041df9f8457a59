#include "Source/Engine/SimVis/FogOfWarVis.h"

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
