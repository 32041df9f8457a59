// The legacy animation script state's binding: at the start-up entry "MadState" the 19 names the
// types' animation scripts call (the object id and an animation, joint or effect name first) bound
// one by one to both editions' natives (MadsSystem.cpp; "isEffectRunning" is not bound here), and
// the related-state tables over the 27 states read (MadsSystem_tables.cpp); at its end the names
// unbound last first before the state goes.
#include <string>
#include <vector>

#include "Source/Engine/MadState.h"
#include "Source/Engine/MadsSystemNatives.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::vector<std::string> s_exported;

// A state still here at the process's end, when no Shutdown came (tools, drivers), goes with it.
struct EndAtExit {
    ~EndAtExit() { MadsSystem::EndLuaState(); }
} s_endAtExit;

}  // namespace

namespace MadsSystem {

bool Shutdown()
{
    if (LuaConfig* state = GetLuaState()) {
        for (auto it = s_exported.rbegin(); it != s_exported.rend(); ++it)
            state->ClearFunction(it->c_str());
    }
    s_exported.clear();
    EndLuaState();
    ClearPairTables();
    madsCalledState = MADSTATE_None;
    return true;
}

const std::vector<std::string>& Exported() { return s_exported; }

bool BindToLua(LuaConfig& config)
{
    s_exported.clear();
    for (const MadsNative& native : kMadsNatives) {
        config.RegisterCFunc(native.name, native.function);
        s_exported.emplace_back(native.name);
    }
    return ReadPairTables();
}

}  // namespace MadsSystem
