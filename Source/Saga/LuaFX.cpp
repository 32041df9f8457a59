#include "Source/Saga/LuaFX.h"

#include "Source/Engine/StandIn.h"

bool LuaFXStartup() { return StandIn::succeeds("LuaFXStartup"); }
bool LuaFXShutdown() { return StandIn::succeeds("LuaFXShutdown"); }
