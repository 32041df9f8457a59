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
// The target is a ship latched to something.
bool latchedShip(const Ent* target);
// The up axis of an attack run: a latched ship's own up; else by the coordinate system chosen
// (0 the aim point's surface normal, 1 the target's up, any other the attacker's up).
vector3 runUp(const Ent* target, const WeaponTargetInfo& info, const Ship* attacker, int32_t coordSys);
}  // namespace AttackStyleGeometry
