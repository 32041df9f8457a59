#include "Source/Engine/ScreenShot.h"

#include "Source/Engine/StandIn.h"

bool ScreenShot::s_steamOnly = false;

void ScreenShot::Capture() { StandIn::record("ScreenShot::Capture", s_steamOnly ? 1u : 0u); }

bool ScreenShot::ssSteamOnly(bool steamOnly)
{
    const bool previous = s_steamOnly;
    s_steamOnly = steamOnly;
    return previous;
}

void ScreenShot::BindToLua(LuaLibrary&, LuaConfig&) { StandIn::record("ScreenShot::BindToLua"); }
