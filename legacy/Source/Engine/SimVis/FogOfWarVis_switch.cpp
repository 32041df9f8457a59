// The legacy fog of war's drawing switch as far as the render lists read it: made for a game with
// the switch on, gone at its end. The fading and the script functions come with the legacy render
// models.
#include "Source/Engine/SimVis/FogOfWarVis.h"

// stand-in: qv_rendermodels_prevel
FogOfWarVis* FogOfWarVis::s_instance = nullptr;

// stand-in: qv_rendermodels_prevel
bool FogOfWarVis::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new FogOfWarVis;
    return true;
}

// stand-in: qv_rendermodels_prevel
bool FogOfWarVis::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    s_instance = nullptr;
    return true;
}
