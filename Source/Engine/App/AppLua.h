// The application Lua state's equipment and the small application services of the start-up list.
//
// The application object owns one Lua state for the whole run. The interface screens, menus and the
// debug console run their handlers in it, and a rule system attached to it runs Lua functions at
// intervals: once per main-loop pass every rule's clock advances by 0.1 s, whatever the frame
// rate. The application libraries are in the state from "Start AppSystems" to its shut-down; the
// game libraries only while a game runs.
#pragma once

#include <cstdint>

#include "Source/Engine/App/GameLuaLibraries.h"

class LuaConfig;
class LuaRuleSystem;

namespace AppLua {

// Opens base, string and math, makes every bound name a debug-console keyword, attaches the rule
// system and registers the six application libraries (those that exist); true.
bool Initialize(LuaConfig& state);
bool Shutdown(LuaConfig& state);
// The state's base equipment, both editions': base, string and math, every bound name a
// debug-console keyword, the rule system attached; and its release.
void OpenState(LuaConfig& state);
void CloseState(LuaConfig& state);
// One pass of the application rules, with a fixed step of 0.1 s.
void Run();
// The application's rule system.
LuaRuleSystem& GetRuleSystem();

}  // namespace AppLua

// "Version: 2.1 (Quorvane Nexform August 2015)  Net: 131073." in a buffer each call overwrites.
const char* GetVersionInfo();

// The start-up entry "Command line": the renderer's options, "noInt3" and "debugName"; true.
bool commandLineEngineProcess();

namespace AppMem {
bool Startup();
bool Shutdown();
}  // namespace AppMem

// The application's library list, for inspection.
extern const char* const LUALIB_APP_LIST[6];
