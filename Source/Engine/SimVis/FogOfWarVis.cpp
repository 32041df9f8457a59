#include "Source/Engine/SimVis/FogOfWarVis.h"

FogOfWarVis* FogOfWarVis::s_instance = nullptr;

bool FogOfWarVis::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new FogOfWarVis;
    return true;
}

bool FogOfWarVis::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    s_instance = nullptr;
    return true;
}
