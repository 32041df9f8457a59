// This edition's group action library "luateamactions": the functions through which a mission
// script gives the squadrons of named groups their orders. A group is found by exact,
// case-sensitive name on each call and walked in list order; a missing group, volume, path or
// player, or a bad player index, writes the function's script trace and the call does nothing.
// Orders go straight to the squadrons' command functions inside the simulation tick with the
// script origin, never through player orders, so every peer gives the same ones.
//
// LuaTeamActions.cpp holds the library object and the orders of moving and fighting;
// LuaTeamActionsFleet.cpp docking, launching, gates, strike groups and mines. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaTeamActionsLib : public LuaLibrary {
public:
    static LuaTeamActionsLib& instance();
    // Adds the library under "luateamactions" unless a library of that name is there already.
    static void EnsureRegistered();

    // The tactics and ship-hold constants, then the functions.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luateamactions {

// ---- Moving and fighting ----
void EntGroup_Move(int player, const char* group, const char* volume);
// Each squadron flies to the target group's first ship, stopping on the line from that ship to
// the squadron at the ship's bounding radius.
void EntGroup_MoveToEntGroup(const char* group, const char* target);
void EntGroup_Stop(int player, const char* group);
void EntGroup_Attack(int player, const char* group, const char* target);
void EntGroup_AttackPlayer(const char* group, int player);
void EntGroup_Resource(int player, const char* group);
void EntGroup_AttackEntGroupHardPoint(const char* group, const char* target, const char* hardpoint);
void EntGroup_CaptureEntGroup(const char* group, const char* target);
void EntGroup_GuardEntGroup(const char* group, const char* target);
void EntGroup_EnterHyperSpaceOffMap(const char* group);
void EntGroup_Despawn(const char* group);
void EntGroup_ParadeEntGroup(const char* group, const char* centre, int mode);
// The flags: the path loops, the last point's command is given, the flight fights on its way.
void EntGroup_FollowPath(const char* group, const char* path, bool loop, bool finalCommand, bool attackMove);
void EntGroup_SalvageEntGroup(const char* group, const char* target);
void EntGroup_RepairEntGroup(const char* group, const char* target);
void EntGroup_Kamikaze(const char* group, const char* target);
// Idles (with the automatic origin) every other squadron attacking a ship of the group.
void EntGroup_MakeUntargeted(const char* group);

// ---- Docking, launching, gates, strike groups, mines ----
// The carrier: the first lead ship of the carrier group with a hold, else the last squadron's lead
// ship; docked squadrons are not ordered again.
void EntGroup_DockEntGroup(const char* group, const char* carriers);
void EntGroup_DockEntGroupAndStayDocked(const char* group, const char* carriers);
// Each squadron with a ship goes at once into the last carrier accepting it on an ordinary path,
// else the last accepting it on any path.
void EntGroup_DockEntGroupInstant(const char* group, const char* carriers);
void EntGroup_Launch(const char* group, const char* carriers);
void EntGroup_ForceStayDockedIfDocking(const char* group);
void EntGroup_FormHyperspaceGate(const char* group, const char* partner);
void EntGroup_UseHyperspaceGate(const char* group, const char* gates);
// Squadrons asleep, in hyperspace or docked take no part; an unknown formation name goes on as it is.
void EntGroup_FormStrikeGroup(const char* group, const char* formation);
void EntGroup_DeployMines(const char* group, const char* volume, float spacing);

}  // namespace luateamactions
