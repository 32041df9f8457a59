// The object of the group action library "luateamactions": one for the program, added to the Lua
// library manager by `EnsureRegistered` (the game's Lua start-up and the mission-script host call
// it). Each edition's LuaTeamActions.cpp writes its number constants into a state, then binds its
// functions. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaTeamActionsLib : public LuaLibrary {
public:
    // A number the library writes into a state's globals before it binds any function.
    struct Constant {
        const char* name;
        int value;
    };

    static LuaTeamActionsLib& instance();
    // Adds the library under "luateamactions" unless a library of that name is there already.
    static void EnsureRegistered();

    // The constants, then the functions.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
