// Applying one weapon result to one object: damage or repair with its multipliers, a push, a
// disabling hit, spawned weapon fire, or a missile latching onto its target. Weapon fire and
// missiles call it once per result of their hit or miss list and add up what it returns: the
// damage dealt (positive), the health restored (negative), the push strength, or 0. Results that
// name nothing this engine knows, or miss what they need (no object, no owner, no body), end
// with 0. Random values come from the weapon stream (5). Game thread only.
#pragma once

#include "Source/Engine/WeaponStatic.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Missile;
class WeaponFire;

// For weapon fire: the fire's distance multiplier at the hit scales the damage. `scalePush`
// multiplies pushes by the fire's damage multiplier.
float ApplyWeaponResult(WeaponFire* fire, Ent* object, const vector3& position, const vector3& direction,
                        const WeaponStatic::WeaponResult& result, bool scalePush);
// For a missile or a mine: no distance multiplier.
float ApplyWeaponResult(Missile* missile, Ent* object, const vector3& position, const vector3& direction,
                        const WeaponStatic::WeaponResult& result, bool scalePush);
