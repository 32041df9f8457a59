// The mission scripts' effects library. Stand-in of its game start-up entry, which reports its
// calls; the mission-scripting issue completes it.
#pragma once

bool LuaFXStartup();
bool LuaFXShutdown();
