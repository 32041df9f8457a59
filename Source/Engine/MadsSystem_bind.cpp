// The animation script state's binding: the library of the natives (MadsSystem.cpp, 20 names)
// registered into it and the related-state tables read (MadsSystem_tables.cpp); the library
// deregistered before the state goes at Shutdown.
#include <cstring>

#include "Source/Engine/MadState.h"
#include "Source/Engine/MadsSystemNatives.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

// The shared names in their order, "isEffectRunning" after "startEffect".
template <class Fn>
void EachNative(Fn fn)
{
    for (const MadsNative& native : kMadsNatives) {
        fn(native.name, native.function);
        if (std::strcmp(native.name, "startEffect") == 0)
            fn("isEffectRunning", MadsLua_IsEffectRunning);
    }
}

class MadStateLibrary : public LuaLibrary {
public:
    MadStateLibrary() { LuaLibMan::AddLibrary("MadState", this); }
    ~MadStateLibrary() override
    {
        // The state's end deregisters every library it holds: a state still here at the process's
        // end, when no Shutdown came (tools, drivers), goes now, while its library is whole.
        if (LuaConfig* state = MadsSystem::GetLuaState()) {
            state->DeRegisterLibrary("MadState");
            MadsSystem::EndLuaState();
        }
        LuaLibMan::RemLibrary("MadState", this);
    }
    bool Register(LuaConfig& state) override
    {
        EachNative([&state](const char* name, lua_CFunction function) { state.RegisterCFunc(name, function); });
        return true;
    }
    void DeRegister(LuaConfig& state) override
    {
        EachNative([&state](const char* name, lua_CFunction) { state.ClearFunction(name); });
    }
};

MadStateLibrary s_library;

}  // namespace

namespace MadsSystem {

bool Shutdown()
{
    if (LuaConfig* state = GetLuaState())
        state->DeRegisterLibrary("MadState");
    EndLuaState();
    ClearPairTables();
    madsCalledState = MADSTATE_None;
    return true;
}

bool BindToLua(LuaConfig& config)
{
    config.RegisterLibrary("MadState");
    return ReadPairTables();
}

}  // namespace MadsSystem
