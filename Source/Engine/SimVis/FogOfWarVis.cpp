/*
 * Holds the single fog fading switch and lets Lua scripts set and read it. Startup and Shutdown
 * bound its life, and each reports false when there is nothing to do. Script writes go through
 * ScriptSet, which asks FogSwitchAllowed first, while code that writes m_enabled directly skips
 * that check.
 */
#include "Source/Engine/SimVis/FogOfWarVis.h"

#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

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

namespace {

// Multiplayer rules: the fog's drawing is every player's alike, except while a recording plays back.
bool FogSwitchAllowed()
{
    const GameSettings* settings = GameSettings::Started() ? GameSettings::Instance() : nullptr;
    if (settings == nullptr || settings->getRulesFormat() != 2)
        return true;
    return Recorder::i()->getMode() == Recorder::Mode_Playback;
}

int FOWVis(lua_State* state)
{
    // A number is on unless it is 0, nil is off, and a value that is neither counts as on. The
    // outcome of ScriptSet is not passed back to the script.
    FogOfWarVis::ScriptSet(lua_isnumber(state, 1) ? lua_tonumber(state, 1) != 0 : !lua_isnil(state, 1));
    return 0;
}

int GetFOWVis(lua_State* state)
{
    if (FogOfWarVis::ScriptGet())
        lua_pushnumber(state, 1);
    else
        lua_pushnil(state);
    return 1;
}

}  // namespace

bool FogOfWarVis::ScriptSet(bool on)
{
    if (s_instance == nullptr || !FogSwitchAllowed())
        return false;
    s_instance->m_enabled = on;
    return true;
}

void FogOfWarVis::RegisterScriptFunctions(lua_State* state)
{
    if (state == nullptr)
        return;
    lua_register(state, "FOWVis", FOWVis);
    lua_register(state, "GetFOWVis", GetFOWVis);
}
