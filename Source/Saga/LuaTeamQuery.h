// The mission scripts' group query library "luateamquery", least form: the questions about the
// squadrons inside and outside nebula and dust-cloud groups. The other group queries (volumes,
// positions, docking, attacks, types) come with the mission-script host.
//
// One library object for the program, added by `EnsureRegistered` (the game's Lua start-up calls
// it). Game thread only, inside the simulation tick; every answer reads deterministic state.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// stand-in: qv_saga
class LuaTeamQueryLib : public LuaLibrary {
public:
    static LuaTeamQueryLib& instance();
    // Adds the library under "luateamquery" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luateamquery {
// `target` gains every squadron inside the group named exactly `cloud` owned by `player`; it is
// not emptied first. An unknown group or target is traced and changes nothing.
void EntGroup_GetSquadronsInsideNebula(const char* target, const char* nebula, int player);
void EntGroup_GetSquadronsInsideDustCloud(const char* target, const char* cloud, int player);
// `list`: group names separated by commas, blanks around a name ignored. Inside: an awake squadron
// of the group is inside one of them. Outside: a squadron of the group is in none of them, neither
// launching nor asleep. A missing group gives false.
bool EntGroup_AreAnySquadronsInsideNebula(const char* group, const char* list);
bool EntGroup_AreAnySquadronsOutsideNebula(const char* group, const char* list);
bool EntGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* list);
bool EntGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* list);
}  // namespace luateamquery
