// Making weapon fire: a gun's shot, and the fire a weapon result spawns where it hits. Both
// editions make fire through these two; a fire type they do not make (missiles and mines, which
// wfSpawnMissile launches) gives null. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class HierarchyJoint;
class Weapon;
class WeaponFire;
class WeaponStatic;
struct WeaponTargetInfo;

// Spawns one shot of `type` from `gun` (may be null) of `owner` at `position` with `orientation`
// (row 2 the heading); its random decisions come from the weapon stream in a fixed order. Null
// when the fire's type does not load or `type` fires missiles or mines.
WeaponFire* wfSpawnWeaponFire(Ent* owner, Weapon* gun, const HierarchyJoint* muzzleJoint, const char* fireEventName,
                              int32_t fireType, const char* weaponFireName, const vector3& position,
                              const matrix3& orientation, const WeaponStatic* type, const WeaponTargetInfo& target,
                              float speedMultiplier);
// The fire of a result that spawns weapon fire: no owner, no target, no random draws, always
// accurate. A type that fires missiles or mines is reported and nothing is spawned.
WeaponFire* wfSpawnWeaponFireWithoutWeapon(const WeaponStatic* type, const vector3& position, const vector3& direction,
                                           const matrix3& orientation, int32_t playerIndex);
