// The mission scripts' group action library "luateamactions": the functions through which a script
// changes named groups of squadrons. This file holds the library object with its constants, the
// membership actions (create, clear, copy, the fills and filters) and the movement and combat
// orders; LuaTeamActionsFleet.cpp the spawning, hyperspace, docking and launching;
// LuaTeamActionsShips.cpp health, damage, ownership, abilities, flags, selection and looks.
//
// Every action finds its groups by exact name through the universe's group manager; a missing
// group is traced on "SGAction" and ends the action with its neutral result. Squadrons are visited
// in list order; squadrons whose ship has gone are skipped by everything that needs a ship.
// Orders are given straight to the squadrons inside the simulation tick with the script origin, so
// every peer gives the same ones; only the cloak toggle and the shader values go through the
// game's order road. The selection actions act on the local interface only. A group
// over a player's own squadron list ("Player_Ships<n>") is never emptied, filled or filtered: the
// group promises its owner never to change that list.
//
// The library object is LuaTeamActionsLib.h's; its constants here are the tactics, stances,
// ship-hold settings, command kinds and visibility levels. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Saga/LuaTeamActionsLib.h"

struct lua_State;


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

// ---- Spawning, hyperspace, docking, launching ----
// Arrivals take stations of one block round the point, facing the horizontal direction from the
// group's average position to it ((0, 0, 1) when that is 0); strike-group members in hyperspace
// keep their offsets instead. The Spawn forms bring despawned squadrons back without the effect;
// the HyperspaceTo forms also send the squadrons in the world there; ExitHyperSpace traces each
// squadron not in hyperspace and still places the rest.
void EntGroup_SpawnToVector(const char* group, vector3 point);
void EntGroup_Spawn(const char* group, const char* volume);
void EntGroup_HyperspaceToVector(const char* group, vector3 point);
void EntGroup_HyperspaceTo(const char* group, const char* volume);
void EntGroup_ExitHyperSpace(const char* group, const char* volume);
void EntGroup_ExitHyperSpaceEntGroup(const char* group, const char* target, float distance);
void EntGroup_EnterHyperSpaceOffMap(const char* group);
void EntGroup_Despawn(const char* group);
// A batch of the type built docked in the group's first carrier, held by a new run-time group
// ("rtent<n>") whose name is returned; null (nil) without a carrier or a free name.
const char* EntGroup_CreateShip(const char* group, const char* type);
void EntGroup_SpawnNewShipInEntGroup(int player, const char* type, const char* squadron, const char* group,
                                     const char* volume);
// Docked squadrons are skipped; without a carrier in the target, the dock command picks one.
void EntGroup_DockEntGroup(const char* group, const char* target);
void EntGroup_DockEntGroup_NoLatch(const char* group, const char* target);
void EntGroup_DockEntGroupAndStayDocked(const char* group, const char* target);
void EntGroup_DockEntGroupWithAny(const char* group);
// Each squadron with a ship goes at once into the last carrier of the target accepting it on an
// ordinary path, else the last accepting it on any path.
void EntGroup_DockEntGroupInstant(const char* group, const char* target);
void EntGroup_ForceStayDockedIfDocking(const char* group);
void EntGroup_Launch(const char* group, const char* target);
void EntGroup_LaunchSelf(const char* group);
void EntGroup_SetAutoLaunch(const char* group, int setting);
void EntGroup_UseHyperspaceGate(const char* group, const char* target);
void EntGroup_FormHyperspaceGate(const char* group, const char* target);

// ---- Owner, health, damage, subsystems, abilities ----
void EntGroup_SwitchOwner(const char* group, int player);
// The fraction is clamped to 0..1; 0 kills through the largest finite damage.
void EntGroup_SetHealth(const char* group, float fraction);
// Fractions outside 0..1 and hit points outside 0..99999 change nothing, untraced.
void EntGroup_TakeDamage(const char* group, float fraction);
void EntGroup_TakeDamageAbsolute(const char* group, float hitPoints);
void EntGroup_MakeDead(const char* group);
// Each ship of the group damages every other ship of the player within the radius of it (a ship
// near several of them, once for each).
void EntGroup_DoDamageProximityEntGroup(const char* group, int player, float damage, float radius);
float EntGroup_GetHardPointHealth(const char* group, const char* subsystem);
void EntGroup_SetHardPointHealth(const char* group, const char* subsystem, float fraction);
void EntGroup_SetInvulnerability(const char* group, bool on);
void EntGroup_SetInvulnerabilityOfHardPoint(const char* group, const char* subsystem, bool on);
bool EntGroup_CreateSubSystem(const char* group, const char* subsystem);
void EntGroup_ChangePower(const char* group, const char* weapon, bool on);
void EntGroup_RestrictBuildOption(const char* group, const char* item);
void EntGroup_UnRestrictBuildOption(const char* group, const char* item);
// Each ship's base factor moves by value - its effective multiplier; the last ship's old
// multiplier, -1 without a ship.
float EntGroup_SetBuildSpeedMultiplier(const char* group, float value);
float EntGroup_SetDamageMultiplier(const char* group, float value);
void EntGroup_SetMaxSpeed(const char* group, float speed);
void EntGroup_Disable(const char* group, float seconds);
void EntGroup_SetAsDeployed(const char* group);
// States 0 to 2 only (3 and more are traced and change nothing).
void EntGroup_SetCaptureState(const char* group, int state);
void EntGroup_SetCaptureAlwaysDisables(const char* group, bool on);
void EntGroup_InactiveWhenCaptured(const char* group, bool on);
// A watch for the first ship of the group firing the weapon at the first ship of the target, put
// in front of the universe's list unless it is there already; false without the two ships.
bool EntGroup_SetFiredAtEntGroup(const char* group, const char* target, const char* weapon);
// Loads the campaign's persistent fleet (through the session's hook; nothing outside a campaign
// session), then starts this game's statistics record.
void EntGroup_LoadPersistantData(const char* name);

// ---- Placement, flags, selection, looks ----
void EntGroup_SetPosition(const char* group, vector3 point);
void EntGroup_SetTransform(const char* group, matrix3 orientation);
void EntGroup_Tumble(const char* group, vector3 rotation);
void EntGroup_ClearTumble(const char* group);
void EntGroup_SetInRadiation(const char* group);
void EntGroup_SetRetaliation(const char* group, bool retaliate);
void EntGroup_SetInherentVisibility(const char* group, int player, int level);
void EntGroup_SetIgnoreWorldBounds(const char* group, bool on);
bool EntGroup_InWorldBound(const char* group, bool inner);
void EntGroup_SetHidden(const char* group, float hidden);
void EntGroup_SetGhost(const char* group, float ghost);
void EntGroup_MakeSelectable(const char* group, bool selectable);
// Reads the first ship only.
bool EntGroup_IsSelectable(const char* group);
void EntGroup_SetScriptFlag(const char* group, unsigned int mask);
void EntGroup_ClearScriptFlag(const char* group, unsigned int mask);
void EntGroup_AllowPassiveActionsAlways(const char* group, bool on);
void EntGroup_SetEventID(const char* group, int id);
// The local interface's selection (through the view's hooks; nothing without a view).
void EntGroup_SelectEntGroup(const char* group);
void EntGroup_DeSelectAll();
void EntGroup_SetMadState(const char* group, const char* state);
void EntGroup_ManualEngineGlow(const char* group, float strength);
void EntGroup_AutoEngineGlow(const char* group);
// A new registry entry (base, stripe, trail = base, badge) given to every ship of the group as its
// own colour; each call adds an entry.
void EntGroup_SetTeamColours(const char* group, vector3 team, vector3 stripe, const char* badge);
void EntGroup_SetDisplayedRestrictedHardpoint(const char* group, int value);
// The render models' scars (through the view's hooks).
void EntGroup_FillBattleScar(const char* group, const char* scar);
void EntGroup_FillBattleScar_Debug(const char* group, const char* scar, unsigned long count);
// The raw Lua form (group, player id, affect ships, subsystem mask name, base channel, values...):
// each argument of a wrong type is traced and the call goes on; a base channel outside 0..31 ends
// it silently; at most 32 values are read. One shader-data order for the group's squadrons, on
// the base channel (+ 32 when affect is below 0.5).
int EntGroup_SetShaderValues(lua_State* L);

}  // namespace luateamactions
