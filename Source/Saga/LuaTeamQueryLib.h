// The group query library object "luateamquery" of both editions: one for the program, added by
// `EnsureRegistered` (the mission-script host and the game's Lua start-up call it); `Register`
// defines the edition's ability constants and binds its functions (LuaTeamQuery.cpp).
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaTeamQueryLib : public LuaLibrary {
public:
    static LuaTeamQueryLib& instance();
    // Adds the library under "luateamquery" unless a library of that name is there already.
    static void EnsureRegistered();

    // The ability constants, then the functions.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
