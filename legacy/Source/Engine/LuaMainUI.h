// This edition's main-interface script libraries, smaller than the other edition's: no screens,
// element visibility, flashing, selection queries, fades or interface switches from Lua.
// "luagamemainui" (the game's state) raises in-game events in the main region; "luaappmainui" (the
// application's state) switches game events off and on, saves and restores their switches, and
// binds debug keys. Both set the key-binding event numbers and key names first, shared between
// them so that the last of the two to leave a state takes them away. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_GAMEMAINUI "luagamemainui"
#define LUALIB_APPMAINUI "luaappmainui"

namespace LuaMainUI {

// ---- "luagamemainui": the game event with its data (0 where not given) ----
void MainUI_UserEvent(int event);
void MainUI_UserEventData(int event, int data);
void MainUI_UserEventData2(int event, int data1, int data2);

// ---- "luaappmainui" ----
// Each does nothing while there is no main interface: all game events off (true) or on (false);
// one of them; the switches saved, the last saved back, every saved state popped.
void MainUI_DisableAllCommands(bool disable);
void MainUI_DisableCommand(int event, bool disable);
void MainUI_PushEnabledCommandState();
void MainUI_PopEnabledCommandState();
void MainUI_PopAllEnabledCommandStates();
// Debug bindings of a key-name text under the names "debugbind1" .. "debugbindup": the event the
// keys raise and its values (bindup fires on release); then every binding is applied to the main
// region again.
void bind1(const char* keys, int event);
void bind2(const char* keys, int event, int value);
void bind3(const char* keys, int event, int value1, int value2);
void bindup(const char* keys, int event);

}  // namespace LuaMainUI

class LuaGameMainUILib : public LuaLibrary {
public:
    LuaGameMainUILib();
    ~LuaGameMainUILib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The one instance, in the library registry from its first use to the program's end.
    static LuaGameMainUILib& instance();
};

class LuaAppMainUILib : public LuaLibrary {
public:
    LuaAppMainUILib();
    ~LuaAppMainUILib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaAppMainUILib& instance();
};
