// Small helpers the weapon's files share: unit vectors with a fallback, angle wrapping and clamping,
// and the ship or subsystem a weapon's owner is.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Mathlib/vector3.h"

namespace weapon_detail {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

inline vector3 Unit(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? vector3(v.x / length, v.y / length, v.z / length) : fallback;
}

inline float WrapAngle(float a)
{
    while (a > kPi)
        a -= kTwoPi;
    while (a <= -kPi)
        a += kTwoPi;
    return a;
}

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline Ship* AsShip(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

inline SubSystem* AsSubSystem(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::SubSystem ? static_cast<SubSystem*>(ent) : nullptr;
}

// The ship of an object: itself, or the ship of a subsystem's hardpoint.
inline Ship* WeaponShipOf(Ent* ent)
{
    if (Ship* ship = AsShip(ent))
        return ship;
    if (SubSystem* sub = AsSubSystem(ent))
        return sub->getShip();
    return nullptr;
}

}  // namespace weapon_detail
