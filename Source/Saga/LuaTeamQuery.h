// The mission scripts' group query library "luateamquery": the functions through which a script
// asks about named groups of squadrons. This file holds the library object with its ability
// constants, the queries on counts, membership, owners, types, families and abilities, and those on
// positions, orientation, speeds, script volumes, proximity, sensor range, nebulae and dust clouds
// (with the few fills and speed settings among them); LuaTeamQueryCombat.cpp those on health,
// combat, docking and command states, and those on the local interface and display.
//
// A group is found by exact name; a missing one is traced on "SGQuery" ("<query>: could not find
// entgroup (<name>)") and gives the query's neutral answer, except that "EntGroup_Exists",
// "EntGroup_Empty" and "EntGroup_Count" never trace. Squadrons are read in list order; squadrons
// whose ship has gone are skipped wherever a ship is needed. Every answer but those on the
// interface and display reads deterministic simulation state, so each peer's mission state takes
// the same decisions.
//
// The type list of "EntGroup_AreAnyOfTheseTypes" is parsed only when its text differs from the
// last call's (one cache for the process, not saved), so a rule asking every tick compares
// integers only.
//
// One library object for the program, added by `EnsureRegistered` (the game's Lua start-up and the
// mission-script host call it). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Saga/LuaTeamQueryLib.h"

namespace luateamquery {

// ---- Counts, membership, identity, abilities ----
bool EntGroup_Exists(const char* group);
bool EntGroup_Empty(const char* group);
unsigned int EntGroup_Count(const char* group);
unsigned int EntGroup_CountByPlayer(const char* group, int player);
unsigned int EntGroup_CountByScriptFlag(const char* group, unsigned int mask);
unsigned int EntGroup_CountByFilterInclude(const char* group, const char* filter, const char* value);
unsigned int EntGroup_CountByFilterExclude(const char* group, const char* filter, const char* value);
unsigned int EntGroup_GetPlayerOwner(const char* group);
bool EntGroup_GroupInGroup(const char* a, const char* b);
bool EntGroup_InStrikeGroup(const char* group);
const char* EntGroup_GetShipType(const char* group);
bool EntGroup_AreAnyOfTheseTypes(const char* group, const char* types);
bool EntGroup_AreAnyFromTheseAttackFamilies(const char* group, const char* families);
int EntGroup_HasSubsystem(const char* group, const char* subsystem);
bool EntGroup_HasUpgrade(const char* group, const char* research);
float EntGroup_GetStaticF(const char* type, const char* member);
bool EntGroup_SalvagedByPlayer(const char* group, int player);
bool EntGroup_IsDoingAbility(const char* group, int ability);
bool EntGroup_CanDoAbility(const char* group, int ability);

// ---- Positions, speeds, volumes ----
vector3 EntGroup_GetPosition(const char* group);
vector3 EntGroup_GetCentrePosition(const char* group);
matrix3 EntGroup_GetCoordSys(const char* group);
float EntGroup_GetSpeed(const char* group);
float EntGroup_GetActualSpeed(const char* group);
void EntGroup_SetSpeed(const char* group, float multiplier);
void EntGroup_SetMaxSpeedMultiplier(const char* group, float multiplier);
bool EntGroup_IsInVolume(const char* group, const char* volume);
bool EntGroup_IsShipNearPoint(const char* group, const char* volume, float radius);
bool EntGroup_FillEntGroupInVolume(const char* target, const char* source, const char* volume);
bool EntGroup_FillProximityPoint(const char* target, const char* source, vector3 point, float distance);
bool EntGroup_FillProximityEntGroup(const char* target, const char* source, const char* centre, float distance);
unsigned int EntGroup_FillShipsByIndexRange(const char* target, const char* source, int first, int count);
void EntGroup_FillEntGroupByHealthBelow(const char* target, const char* source, float fraction);
bool EntGroup_PlayerIsInSensorRange(const char* group, int player);

// ---- Nebulae and dust clouds ----
// `target` gains every squadron inside the group named exactly `nebula` owned by `player`; it is
// not emptied first.
void EntGroup_GetSquadronsInsideNebula(const char* target, const char* nebula, int player);
void EntGroup_GetSquadronsInsideDustCloud(const char* target, const char* cloud, int player);
// `list`: group names separated by commas, spaces around a name ignored. Inside: an awake squadron
// of the group is inside one of them. Outside: a squadron of the group is in none of them, neither
// launching nor asleep.
bool EntGroup_AreAnySquadronsInsideNebula(const char* group, const char* list);
bool EntGroup_AreAnySquadronsOutsideNebula(const char* group, const char* list);
bool EntGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* list);
bool EntGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* list);

// ---- Health, combat, docking, command states (LuaTeamQueryCombat.cpp) ----
// Sum of current health over sum of maximum health (0 for an empty group).
float EntGroup_HealthPercentage(const char* group);
float EntGroup_CurrentHealthTotal(const char* group);
float EntGroup_MaxHealthTotal(const char* group);
// The least current / maximum fraction, from 1 (squadrons without a ship do not lower it).
float EntGroup_MinimumHealth(const char* group);
bool EntGroup_UnderAttack(const char* group);
void EntGroup_GetAttackers(const char* group, const char* output);
// True once for a watch that has fired; the watch is then removed.
bool EntGroup_HasFiredAtEntGroup(const char* attackers, const char* targets, const char* weapon);
bool EntGroup_IsCloaked(const char* group);
bool EntGroup_IsDocked(const char* group);
bool EntGroup_IsDockedCompletely(const char* group);
bool EntGroup_IsDockedEntGroup(const char* group, const char* carriers);
void EntGroup_GetEntGroupDockedWithGroup(const char* carriers, const char* output);
bool EntGroup_IsGateDeployed(const char* a, const char* b);
bool EntGroup_AreAllInHyperspace(const char* group);
bool EntGroup_AreAllInRealSpace(const char* group);
// The least tactics (stance) value, from 3.
unsigned int EntGroup_GetROE(const char* group);
unsigned int EntGroup_GetStance(const char* group);
int EntGroup_GetCommandTargets(const char* output, const char* source, int commandType);
bool EntGroup_IsGuardingEntGroup(const char* guards, const char* guarded);
bool EntGroup_IsBuilding(const char* group, const char* type);
int EntGroup_GetNextPathPoint(const char* group);
bool EntGroup_IsReturningHarvest(const char* group);
bool EntGroup_IsReturningSalvage(const char* group);
float EntGroup_GetTechHarvestedAmount(const char* group);
// The output group is made (traced) when missing, then emptied and filled.
void EntGroup_GetEntGroupSalvagingGroup(const char* group, const char* output);
void EntGroup_GetEntGroupCapturingGroup(const char* group, const char* output);
void EntGroup_GetEntGroupRepairingGroup(const char* group, const char* output);
void EntGroup_GetEntGroupBeingCapturedGroup(const char* group, const char* output);

// ---- Interface and display: local state, different on each peer ----
bool EntGroup_Selected(const char* group);
bool EntGroup_SubSystemSelected(const char* group);
int EntGroup_ResearchModuleExistOrSelected(const char* group);
// False for numbers outside 1..20 and for an empty group.
bool EntGroup_AssignedToGroup(const char* group, int number);
bool EntGroup_IsInControlGroup(int number, const char* group);
bool EntGroup_OnScreen(const char* group);
bool EntGroup_HasBeenRendered(const char* group, float distance);
void EntGroup_ResetRenderedFlags(const char* group);
void FOW_RevealGroup(const char* group, bool reveal);

}  // namespace luateamquery
