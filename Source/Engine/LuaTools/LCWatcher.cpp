#include "Source/Engine/LuaTools/LCWatcher.h"

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LCWatcher {
void LCWatcher_Activate(bool) {}
void LCWatcher_AddFilter(unsigned long, const char*) {}
void LCWatcher_SpecifyLocalFilter(unsigned long, const char*) {}
void LCWatcher_AddFilterCPUPlayer(unsigned long, const char*) {}
void LCWatcher_RmvFilter(const char*) {}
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
    using namespace LCWatcher;
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "LCWatcher_Activate", "LCWatcher_Activate(on)",
                                               LCWatcher_Activate));
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "LCWatcher_AddFilter", "LCWatcher_AddFilter(channel, name)",
                                               LCWatcher_AddFilter));
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "LCWatcher_SpecifyLocalFilter",
                                               "LCWatcher_SpecifyLocalFilter(channel, name)",
                                               LCWatcher_SpecifyLocalFilter));
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "LCWatcher_AddFilterCPUPlayer",
                                               "LCWatcher_AddFilterCPUPlayer(channel, name)",
                                               LCWatcher_AddFilterCPUPlayer));
    StoreLuaBindingObj(state,
                       LuaBinding::Bind(&state, "LCWatcher_RmvFilter", "LCWatcher_RmvFilter(name)", LCWatcher_RmvFilter));
    m_globals.Add(state, [&state] { state.SetNumber("LC_Saga", 0); });
    return true;
}

void LuaLCWatcherLib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
}
