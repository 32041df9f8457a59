// The mission scripts' group action library "luateamactions": the functions through which a script
// changes named groups of squadrons. This file holds the library object with its constants, the
// membership actions (create, clear, copy, the fills and filters) and the movement and combat
// orders; the team colours stay in their least form.
//
// Every action finds its groups by exact name through the universe's group manager; a missing
// group is traced on "SGAction" and ends the action with its neutral result. Squadrons are visited
// in list order; squadrons whose ship has gone are skipped by everything that needs a ship.
// Orders are given straight to the squadrons inside the simulation tick with the script origin, so
// every peer gives the same ones; only the cloak toggle goes through the game's order road. A group
// over a player's own squadron list ("Player_Ships<n>") is never emptied, filled or filtered: the
// group promises its owner never to change that list.
//
// One library object for the program, added by `EnsureRegistered` (the game's Lua start-up and the
// mission-script host call it). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaTeamActionsLib : public LuaLibrary {
public:
    static LuaTeamActionsLib& instance();
    // Adds the library under "luateamactions" unless a library of that name is there already.
    static void EnsureRegistered();

    // The constants (tactics, stances, ship-hold settings, command kinds, visibility levels), then
    // the functions.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luateamactions {

// ---- Membership ----
void EntGroup_Create(const char* group);
bool EntGroup_CreateIfNotExist(const char* group);
void EntGroup_Clear(const char* group);
void EntGroup_Copy(const char* target, const char* source);
int EntGroup_FillShipsByType(const char* target, const char* source, const char* type);
int EntGroup_RemoveType(const char* group, const char* type);
int EntGroup_FillUnion(const char* target, const char* a, const char* b);
int EntGroup_FillIntersect(const char* target, const char* a, const char* b);
int EntGroup_FillCompare(const char* target, const char* a, const char* b);
int EntGroup_FillSubtract(const char* target, const char* a, const char* b);
int EntGroup_EntGroupAdd(const char* target, const char* source);
int EntGroup_FilterInclude(const char* target, const char* source, const char* filter, const char* value);
int EntGroup_FilterExclude(const char* target, const char* source, const char* filter, const char* value);
int EntGroup_AddFilterInclude(const char* target, const char* source, const char* filter, const char* value);
int EntGroup_AddFilterExclude(const char* target, const char* source, const char* filter, const char* value);
void EntGroup_RemoveFromAll(const char* group);
int EntGroup_OwnedBy(const char* group);
int EntGroup_GetCurrentOrder(const char* group);
void EntGroup_SetSwitchOwnerFlag(const char* group, bool flag);

// ---- Movement and combat orders ----
void EntGroup_Move(int player, const char* group, const char* volume);
void EntGroup_MoveToPoint(int player, const char* group, vector3 point);
void EntGroup_MoveToEntGroup(const char* group, const char* target);
void EntGroup_Stop(int player, const char* group);
void EntGroup_Resource(int player, const char* group);
void EntGroup_Attack(int player, const char* group, const char* target);
void EntGroup_AttackSelection(int player, const char* group, const char* selection, bool retargetGuards);
void EntGroup_AttackPlayer(const char* group, int player);
void EntGroup_AttackEntGroupHardPoint(const char* group, const char* target, const char* subsystem);
void EntGroup_Kamikaze(const char* group, const char* target);
void EntGroup_GuardEntGroup(const char* group, const char* target);
void EntGroup_CaptureEntGroup(const char* group, const char* target);
void EntGroup_ReleaseSalCapEntGroup(const char* group, const char* target);
void EntGroup_SalvageEntGroup(const char* group, const char* target);
void EntGroup_RepairEntGroup(const char* group, const char* target);
void EntGroup_ParadeEntGroup(const char* group, const char* target, int mode);
// The third and fourth arguments are the waypoint-move order's `forward` and `looped` switches.
void EntGroup_FollowPath(const char* group, const char* path, bool forward, bool looped, bool attackMove);
void EntGroup_CustomCommandTargets(const char* group, const char* target);
void EntGroup_CustomCommand(const char* group);
void EntGroup_DeployMines(const char* group, const char* volume, float density);
void EntGroup_DeployMinesInSphere(const char* group, vector3 centre, float radius, float density);
void EntGroup_DeployMinesInCuboid(const char* group, vector3 position, vector3 extent);
void EntGroup_SetROE(const char* group, int tactics);
void EntGroup_SetStance(const char* group, int stance);
void EntGroup_FormStrikeGroup(const char* group, const char* strikeGroup);
void EntGroup_LeaveStrikeGroup(const char* group, int kind);
void EntGroup_MakeUntargeted(const char* group);
void EntGroup_CloakToggle(const char* group);
void EntGroup_AbilityActivate(const char* group, int ability, bool enabled);
void EntGroup_AvoidanceIgnore(const char* group, const char* target);
void EntGroup_ResetAvoidanceIgnore(const char* group);

// ---- Presentation ----
// A new entry (base, stripe, trail = base, badge) given to every ship of the group as its own
// colour; each call adds an entry. An unknown group is traced
// ("EntGroup_SetTeamColours: could not find entgroup (%s)").
// stand-in: qv_saga
void EntGroup_SetTeamColours(const char* group, vector3 team, vector3 stripe, const char* badge);

}  // namespace luateamactions
