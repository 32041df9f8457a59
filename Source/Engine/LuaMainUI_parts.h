// What the main-interface script libraries' files share: the key-binding names both libraries
// set in a state, and the range test of the game events their functions take.
#pragma once

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"

class LuaConfig;
class LuaLibrary;

// The key-binding event numbers and key names, set once per state for both libraries.
SharedLuaGlobals& MainUIKeyNames();
// False, with a line on the mission-script trace naming the function, for an event outside the
// main screen's game events.
bool MainUIEventInRange(const char* function, int event);
// The start of the application library in a state, the same in every edition: the shared key
// names, then the command-state functions, in this order.
void BindMainUICommandState(LuaLibrary& library, LuaConfig& state);
