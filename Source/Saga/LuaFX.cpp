#include "Source/Saga/LuaFX.h"

#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

int FX_Lights(lua_State* state)
{
    if (lua_isnumber(state, 1))
        SimHooks::effects().setMaxLightPriority(static_cast<int>(lua_tonumber(state, 1)));
    return 0;
}

}  // namespace

void LuaFXRegister(LuaConfig& config) { lua_register(config.GetState(), "FX_Lights", FX_Lights); }

// stand-in: qv_saga
bool LuaFXStartup() { return StandIn::succeeds("LuaFXStartup"); }
// stand-in: qv_saga
bool LuaFXShutdown() { return StandIn::succeeds("LuaFXShutdown"); }
