// The mission scripts' effects library. Stand-in of its game start-up entry, which reports its
// calls; the mission-scripting issue completes it.
#pragma once

class LuaConfig;

bool LuaFXStartup();
bool LuaFXShutdown();
// The library's functions built so far, into a mission script's state: "FX_Lights(priority)" sets
// the highest priority of light effect that still gets a light.
void LuaFXRegister(LuaConfig& config);
