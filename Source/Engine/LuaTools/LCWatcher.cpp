/*
 * Puts a handful of inert functions and one number into a Lua state and takes them out again.
 * Registration runs inside a recording call that notes which names are new to the state, and
 * de-registration clears the names noted for that same state. One shared object serves all states,
 * so the record is kept per state.
 */
#include "Source/Engine/LuaTools/LCWatcher.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LCWatcher {
// Returning 0 tells Lua that there are no results; the arguments are never read.
int LCWatcher_Activate(lua_State*) { return 0; }
int LCWatcher_AddFilter(lua_State*) { return 0; }
int LCWatcher_SpecifyLocalFilter(lua_State*) { return 0; }
int LCWatcher_AddFilterCPUPlayer(lua_State*) { return 0; }
int LCWatcher_RmvFilter(lua_State*) { return 0; }
}  // namespace LCWatcher

LuaLCWatcherLib::LuaLCWatcherLib() { LuaLibMan::AddLibrary(LUALIB_LCWATCHER, this); }

LuaLCWatcherLib::~LuaLCWatcherLib() { LuaLibMan::RemLibrary(LUALIB_LCWATCHER, this); }

LuaLCWatcherLib& LuaLCWatcherLib::instance()
{
    static LuaLCWatcherLib library;
    return library;
}

bool LuaLCWatcherLib::Register(LuaConfig& state)
{
    // Registered as plain functions, remembered with the number so that de-registration takes
    // exactly these away again.
    m_globals.Add(state, [&state] {
        state.RegisterCFunc("LCWatcher_Activate", &LCWatcher::LCWatcher_Activate);
        state.RegisterCFunc("LCWatcher_AddFilter", &LCWatcher::LCWatcher_AddFilter);
        state.RegisterCFunc("LCWatcher_SpecifyLocalFilter", &LCWatcher::LCWatcher_SpecifyLocalFilter);
        state.RegisterCFunc("LCWatcher_AddFilterCPUPlayer", &LCWatcher::LCWatcher_AddFilterCPUPlayer);
        state.RegisterCFunc("LCWatcher_RmvFilter", &LCWatcher::LCWatcher_RmvFilter);
        state.SetNumber("LC_Saga", 0);
    });
    return true;
}

void LuaLCWatcherLib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    // This does the real removal, because Register stores no binding objects.
    m_globals.Clear(state);
}
