// This edition's group query library "luateamquery": the functions through which a mission script
// asks about named groups of squadrons and fills result groups. A group is found by exact name on
// each call; a missing one writes the function's script trace and gives its neutral answer.
// Squadrons are walked in list order and their ships in the squadron's order. Every answer but
// those of the local interface (selection, hot-key groups, the screen) reads deterministic
// simulation state.
//
// The type list of "EntGroup_AreAnyOfTheseTypes" is parsed only when its text differs from the
// last call's (one cache for the process, not saved). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Saga/LuaTeamQueryLib.h"

class Squadron;

namespace luateamquery {

// The player whose ships CountByPlayer counts.
extern int32_t s_playerIndexToCountBy;
// `count` plus the squadron's ships owned by that player.
int CountByPlayer(int count, const Squadron* squadron);

bool EntGroup_IsInVolume(const char* group, const char* volume);
int EntGroup_Count(const char* group);
int EntGroup_CountByPlayer(const char* group, int player);
int EntGroup_GetPlayerOwner(const char* group);
bool EntGroup_Empty(const char* group);
float EntGroup_HealthPercentage(const char* group);
void EntGroup_SetSpeed(const char* group, float multiplier);
vector3 EntGroup_GetPosition(const char* group);
vector3 EntGroup_GetCentrePosition(const char* group);
float EntGroup_GetSpeed(const char* group);
void EntGroup_SetMaxSpeedMultiplier(const char* group, float multiplier);
float EntGroup_GetActualSpeed(const char* group);
bool EntGroup_FillEntGroupInVolume(const char* result, const char* candidates, const char* volume);
bool EntGroup_FillProximityEntGroup(const char* result, const char* candidates, const char* reference, float distance);
bool EntGroup_IsShipNearPoint(const char* group, const char* point, float radius);
bool EntGroup_GroupInGroup(const char* group, const char* other);
void EntGroup_GetSquadronsInsideNebula(const char* result, const char* nebula, int player);
bool EntGroup_AreAnySquadronsInsideNebula(const char* group, const char* list);
bool EntGroup_AreAnySquadronsOutsideNebula(const char* group, const char* list);
void EntGroup_GetSquadronsInsideDustCloud(const char* result, const char* cloud, int player);
bool EntGroup_AreAnySquadronsInsideDustCloud(const char* group, const char* list);
bool EntGroup_AreAnySquadronsOutsideDustCloud(const char* group, const char* list);
void FOW_RevealGroup(const char* group, bool reveal);
bool EntGroup_Selected(const char* group);
bool EntGroup_SalvagedByPlayer(const char* group, int player);
bool EntGroup_AssignedToGroup(const char* group, int number);
int EntGroup_GetTactics(const char* group);
bool EntGroup_IsDoingAbility(const char* group, int ability);
bool EntGroup_CanDoAbility(const char* group, int ability);
bool EntGroup_UnderAttack(const char* group);
bool EntGroup_OnScreen(const char* group);
bool EntGroup_AreAllInHyperspace(const char* group);
bool EntGroup_AreAnyFromTheseAttackFamilies(const char* group, const char* families);
bool EntGroup_AreAnyOfTheseTypes(const char* group, const char* types);
bool EntGroup_InStrikeGroup(const char* group);
bool EntGroup_IsDocked(const char* group);
bool EntGroup_IsDockedEntGroup(const char* group, const char* carriers);
bool EntGroup_IsCloaked(const char* group);
bool EntGroup_AreAllInRealSpace(const char* group);
// Empties the result (made when missing) and adds the squadrons of the ships attacking the group.
void EntGroup_GetAttackers(const char* group, const char* result);
// Adds the squadrons in the holds of the group's ships to the result, which is not emptied first.
void EntGroup_GetEntGroupDockedWithGroup(const char* group, const char* result);
bool EntGroup_IsGateDeployed(const char* group, const char* other);
bool EntGroup_IsGuardingEntGroup(const char* guards, const char* guarded);
// True when a first ship of the group is strictly within the primary sensor range of the first
// ship of one of the player's squadrons.
bool EntGroup_PlayerIsInSensorRange(const char* group, int player);
// The interface's queries of the group's subsystems: one of them selected; −1 for a missing or
// empty group, 2 for a selected research module, 1 for one there, else 0.
bool EntGroup_SubSystemSelected(const char* group);
int EntGroup_ResearchModuleExistOrSelected(const char* group);
// True once for a recorded shot of the weapon by the shooters' first ship at the targets' first
// ship: the record is let go, so the next call is false until the watch is set again.
bool EntGroup_HasFiredAtEntGroup(const char* shooters, const char* targets, const char* weapon);
// A completed research item of that name (in any case) upgrades a squadron of the group.
bool EntGroup_HasUpgrade(const char* group, const char* research);
// A build queue of a ship of the group holds an item of that type, or, for a name that is no
// loaded type, of a subsystem type whose type string it is.
bool EntGroup_IsBuilding(const char* group, const char* type);
// Every ship of the group shows that hot-key group number (the interface's, as the ship keeps it).
bool EntGroup_IsInControlGroup(int number, const char* group);
// The result (made when missing) is emptied and given the squadrons of the ships latched on to the
// group's ships to salvage, capture or repair them; the last one the squadrons of the group's ships
// that are being captured.
void EntGroup_GetEntGroupSalvagingGroup(const char* group, const char* result);
void EntGroup_GetEntGroupCapturingGroup(const char* group, const char* result);
void EntGroup_GetEntGroupRepairingGroup(const char* group, const char* result);
void EntGroup_GetEntGroupBeingCapturedGroup(const char* group, const char* result);

}  // namespace luateamquery
