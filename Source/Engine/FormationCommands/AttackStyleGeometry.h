// The tests of position the move-to-target-and-shoot and face-target styles share.
#pragma once

class Ent;
class Formation;
class Ship;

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
}  // namespace AttackStyleGeometry
