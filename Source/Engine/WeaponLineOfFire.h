// The line of fire of a gun: whether anything of its own side (or no side) stands between its
// muzzle and its target. Both editions test the same way; what differs is how an object's box is
// had and who counts as the shooter's side, which each edition's weapon passes in. Game thread
// only; deterministic (the span's order does not decide the answer).
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class EntWithMesh;
class Player;
struct WeaponTargetInfo;

struct LineOfFireRules {
    // The object's oriented box in world space.
    Collision::OBB (*boxOf)(Ent* object);
    // Whether a mesh object with an owner stands on the side of `ours`.
    bool (*onOurSide)(const EntWithMesh& object, const Player* ours);
};

// Clear unless a ship, rock, salvage or subsystem other than the shooter and the target (nor a
// subsystem of the target's ship, nor the ship of a shooting subsystem, nor what the target is
// latched to when the shooter is on the far side of it) is ours, allied or of no side and meets
// the segment from the muzzle to the target's aim point. Clear without a span or a live target.
bool weaponLineOfFireClear(Ent* shooter, const Player* ours, const WeaponTargetInfo& target, const vector3& muzzle,
                           const LineOfFireRules& rules);
