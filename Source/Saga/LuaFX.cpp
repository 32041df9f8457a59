#include "Source/Saga/LuaFX.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_saga
bool LuaFXStartup() { return StandIn::succeeds("LuaFXStartup"); }
// stand-in: qv_saga
bool LuaFXShutdown() { return StandIn::succeeds("LuaFXShutdown"); }
