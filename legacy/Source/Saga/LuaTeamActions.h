// This edition's group action library "luateamactions": the functions through which a mission
// script gives the squadrons of named groups their orders. A group is found by exact,
// case-sensitive name on each call and walked in list order; a missing group, volume, path or
// player, or a bad player index, writes the function's script trace and the call does nothing.
// Orders go straight to the squadrons' command functions inside the simulation tick with the
// script origin, never through player orders, so every peer gives the same ones.
//
// LuaTeamActions.cpp holds the library object and the orders of moving and fighting;
// LuaTeamActionsFleet.cpp docking, launching, gates, strike groups, mines and arrivals from hyperspace;
// LuaTeamActionsShips.cpp the groups' contents. The library object (LuaTeamActionsLib.h) writes
// the tactics and ship-hold constants, then binds the functions. Game thread only.
#pragma once

#include "Source/Mathlib/vector3.h"
#include "Source/Saga/LuaTeamActionsLib.h"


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

// ---- Docking, launching, gates, strike groups, mines, arrivals ----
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
// Squadrons in hyperspace come back round the volume (or at the distance from the target group,
// on the line from it towards the group, along (0, 0, 1) when both are at one place): strike-group
// members keeping their offsets, the others at the stations of one formation facing the way they
// came. The exits trace each squadron that is not in hyperspace; the spawn comes back without the
// effects and traces nothing.
void EntGroup_ExitHyperSpace(const char* group, const char* volume);
void EntGroup_ExitHyperSpaceEntGroup(const char* group, const char* target, float distance);
void EntGroup_Spawn(const char* group, const char* volume);
// A squadron of the type made in the hold of the group's first ship with one, held by a new
// run-time group whose name is returned; nil (traced) without a hold.
const char* EntGroup_CreateShip(const char* group, const char* type);
// A squadron of the type for the player (its index checked like every other), made awake at the
// volume and added to the group.
void EntGroup_SpawnNewShipInEntGroup(int player, const char* type, const char* squadron, const char* group,
                                     const char* volume);

// ---- Contents ----
void EntGroup_Create(const char* group);
void EntGroup_Clear(const char* group);
// Appends the source's squadrons the target does not hold yet.
void EntGroup_EntGroupAdd(const char* target, const char* source);
// The fills empty the target first, before their sources are looked up: a missing source leaves
// it empty, and a target that is the first group is emptied before it is read.
void EntGroup_FillUnion(const char* target, const char* first, const char* second);
void EntGroup_FillCompare(const char* target, const char* first, const char* second);
// The first group's squadrons the second does not hold; refused (traced, nothing changed) into
// the second group itself; equal first and second groups empty the target.
void EntGroup_FillSubstract(const char* target, const char* first, const char* second);
// By the lead ship's type name, without regard to case.
void EntGroup_FillShipsByType(const char* target, const char* source, const char* type);
// The kind is "attackFamily" or "buildFamily", spelt exactly; the member is compared without
// regard to case.
void EntGroup_FillShipsByFamily(const char* target, const char* source, const char* kind, const char* member);
// Squadrons without a lead ship stay.
void EntGroup_RemoveType(const char* group, const char* type);
// The owner of the first lead ship; -1 without one.
int EntGroup_OwnedBy(const char* group);
// Every squadron goes to the player; with the group's switch-owner flag they leave the group too.
void EntGroup_SwitchOwner(const char* group, int player);
void EntGroup_SetSwitchOwnerFlag(const char* group, bool flag);

// ---- Health and state ----
// Fractions outside 0..1 end the call silently, before the group is looked up.
void EntGroup_SetHealth(const char* group, float fraction);
void EntGroup_TakeDamage(const char* group, float fraction);
// The first subsystem under the hardpoint name, squadron by squadron; 0 without one.
float EntGroup_GetHardPointHealth(const char* group, const char* hardpoint);
// A fraction outside 0..1 is traced and changes nothing.
void EntGroup_SetHardPointHealth(const char* group, const char* hardpoint, float fraction);
void EntGroup_SetInvulnerability(const char* group, bool on);
void EntGroup_SetInvulnerabilityOfHardPoint(const char* group, const char* hardpoint, bool on);
void EntGroup_SetHidden(const char* group, float hidden);
void EntGroup_MakeSelectable(const char* group, bool selectable);
// The first ship of the first squadron with ships decides; false without one.
bool EntGroup_IsSelectable(const char* group);
// True for an empty group.
bool EntGroup_InWorldBound(const char* group, bool inner);
// States 0 to 2 and tactics 0 to 2 only; others are traced before the group is looked up.
void EntGroup_SetCaptureState(const char* group, int state);
void EntGroup_SetCaptureAlwaysDisables(const char* group, bool on);
void EntGroup_SetTactics(const char* group, int tactics);
void EntGroup_SetAutoLaunch(const char* group, int setting);
void EntGroup_ChangePower(const char* group, const char* weapon, bool on);
// An ability outside the ships' switches is traced and changes nothing.
void EntGroup_AbilityActivate(const char* group, int ability, bool on);
void EntGroup_AllowPassiveActionsAlways(const char* group, bool on);
// The squadrons stop steering round the ignored group's first squadron; an empty ignored group is
// traced as missing.
void EntGroup_AvoidanceIgnore(const char* group, const char* ignored);
void EntGroup_ResetAvoidanceIgnore(const char* group);
// Each ship's build-speed term moves by value - its multiplier; the last ship's old multiplier,
// -1 without a ship.
float EntGroup_SetBuildSpeedMultiplier(const char* group, float value);
// Subsystem types by name, else every type whose key has the name's identity, built at once on
// every squadron; false (with two traces) when nothing was built.
bool EntGroup_CreateSubSystem(const char* group, const char* subsystem);
// On the build queue of each squadron's first ship: the type of that name, else every subsystem
// type whose key equals it without regard to case.
void EntGroup_RestrictBuildOption(const char* group, const char* item);
void EntGroup_UnRestrictBuildOption(const char* group, const char* item);
// Around each ship of the group, every other ship of the player within the radius takes the damage.
void EntGroup_DoDamageProximityEntGroup(const char* group, int player, float damage, float radius);
// The campaign's persistent fleet, anchored on the ship type.
void EntGroup_LoadPersistantData(const char* type);
// Ships without an animation state are skipped.
void EntGroup_SetMadState(const char* group, const char* state);
// A new team colour entry on every call; every ship of the group takes its handle.
void EntGroup_SetTeamColours(const char* group, vector3 team, vector3 stripe, const char* badge);
// A watch on the shooter group's first ship firing the weapon at the target group's first ship
// (both the first ships of the first squadrons with ships), added last unless it is there already;
// false when either ship is missing.
bool EntGroup_SetFiredAtEntGroup(const char* shooters, const char* target, const char* weapon);
// Squadrons whose ship type's move record keeps them in place have their commands disabled.
void EntGroup_SetAsDeployed(const char* group);

// ---- Looks and the local selection (through the view's hooks; nothing without a view) ----
void EntGroup_SetDisplayedRestrictedHardpoint(const char* group, int value);
void EntGroup_FillBattleScar(const char* group, const char* scar);
void EntGroup_FillBattleScar_Debug(const char* group, const char* scar, unsigned long count);
// The strength is clamped to 0..1.
void EntGroup_ManualEngineGlow(const char* group, float strength);
void EntGroup_AutoEngineGlow(const char* group);
void EntGroup_SelectEntGroup(const char* group);
void EntGroup_DeSelectAll();

}  // namespace luateamactions
