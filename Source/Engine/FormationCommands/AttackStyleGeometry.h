// The tests of position the move-to-target-and-shoot and face-target styles share.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

class Ent;
class Formation;
class Ship;
class WeaponTargetInfo;

namespace AttackStyleGeometry {
// The target is latched to one of the formation's own ships.
bool latchedTo(const Ent* target, const Formation* formation);
// Attack from above: when the tuning asks for it, or for a ship latched to something.
bool shouldWeTryToGetAboveTarget(bool tuningAsks, const Ent* target);
// The ship lies within the angle (its cosine) of the target's up.
bool aboveTarget(const Ship* ship, const Ent* target, float cosAngleFromUp);
// 1.2 × the ship's radius plus the target's.
float closeness(const Ship* ship, const Ent* target);
// +angle when the target lies on the ship's one side, -angle on the other.
float getFacing(const Ship* ship, const Ent* target, float angle);
// The range a facing style keeps for the fraction `f` of the ship's weapon ranges (its shortest
// `minRange` and longest `maxRange`): never nearer than the two bodies allow, at least 1.1 times
// that nearest.
float idealRange(const Ship* ship, const Ent* target, float f, float minRange, float maxRange);
// The point at most `ideal` from the aim point towards the ship (level with the aim point when
// `level`).
vector3 bestFiringPosition(const Ship* ship, const vector3& aim, bool level, float ideal);
// The target is a ship latched to something.
bool latchedShip(const Ent* target);
// The up axis of an attack run: a latched ship's own up; else by the coordinate system chosen
// (0 the aim point's surface normal, 1 the target's up, any other the attacker's up).
vector3 runUp(const Ent* target, const WeaponTargetInfo& info, const Ship* attacker, int32_t coordSys);
}  // namespace AttackStyleGeometry
