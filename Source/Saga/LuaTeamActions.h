// The mission scripts' group action library "luateamactions", least form: the group's team
// colours. The orders, spawning, hyperspace, docking, health and flag actions come with the
// mission-script host.
//
// One library object for the program, added by `EnsureRegistered` (the game's Lua start-up and the
// mission-script host call it). Game thread only. The colours are presentation: the function
// changes handles the ships keep, but nothing that feeds the simulation's digests.
#pragma once

#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// stand-in: qv_saga
class LuaTeamActionsLib : public LuaLibrary {
public:
    static LuaTeamActionsLib& instance();
    // Adds the library under "luateamactions" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luateamactions {
// A new entry (base, stripe, trail = base, badge) given to every ship of the group as its own
// colour; each call adds an entry. An unknown group is traced
// ("EntGroup_SetTeamColours: could not find entgroup (%s)").
void EntGroup_SetTeamColours(const char* group, vector3 team, vector3 stripe, const char* badge);
}  // namespace luateamactions
