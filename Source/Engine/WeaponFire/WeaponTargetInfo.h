// What a weapon fires at: an object (possibly none) and a point. `zero` is the empty target (no
// object, the origin). Stand-in of what the factory passes on; the weapons issue completes it.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"

// stand-in: qv_weapons
struct WeaponTargetInfo {
    EntID target;
    vector3 position;

    bool hasTargetObject() const { return target.getEntPtr() != nullptr; }
    static const WeaponTargetInfo zero;
};
