// The script library "lualcwatcher": the names of the log-channel watcher that debugging scripts
// call. This program has no watcher, so the functions accept their arguments and do nothing; the
// library keeps the names so that such scripts still load and run. It also sets the number
// `LC_Saga` (0), the mission-script channel those scripts name.
#pragma once

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_LCWATCHER "lualcwatcher"

namespace LCWatcher {
void LCWatcher_Activate(bool on);
void LCWatcher_AddFilter(unsigned long channel, const char* name);
void LCWatcher_SpecifyLocalFilter(unsigned long channel, const char* name);
void LCWatcher_AddFilterCPUPlayer(unsigned long channel, const char* name);
void LCWatcher_RmvFilter(const char* name);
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
