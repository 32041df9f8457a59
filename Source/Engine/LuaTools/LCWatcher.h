// The script library "lualcwatcher": the names of the log-channel watcher that debugging scripts
// call. This program has no watcher, so the functions accept their arguments and do nothing; the
// library keeps the names so that such scripts still load and run. It also sets the number
// `LC_Saga` (0), the mission-script channel those scripts name.
#pragma once

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_LCWATCHER "lualcwatcher"

struct lua_State;

// Each takes whatever a script passes (LCWatcher_Activate(on), LCWatcher_AddFilter(channel, name),
// LCWatcher_SpecifyLocalFilter(channel, name), LCWatcher_AddFilterCPUPlayer(channel, name),
// LCWatcher_RmvFilter(name)) and gives nothing back: Lua 4 scripts pass `true`, which is nil there.
namespace LCWatcher {
int LCWatcher_Activate(lua_State* L);
int LCWatcher_AddFilter(lua_State* L);
int LCWatcher_SpecifyLocalFilter(lua_State* L);
int LCWatcher_AddFilterCPUPlayer(lua_State* L);
int LCWatcher_RmvFilter(lua_State* L);
}  // namespace LCWatcher

class LuaLCWatcherLib : public LuaLibrary {
public:
    LuaLCWatcherLib();
    ~LuaLCWatcherLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The one instance, in the library registry from its first use to the program's end.
    static LuaLCWatcherLib& instance();

private:
    LuaLibraryGlobals m_globals;
};
