// A gun joint's recoil follows its weapon's fire timer: the time since the last shot, carried on to
// the drawn frame, against the weapon type's fire interval.
#include <algorithm>

#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

float AnimJointGun::recoilPhase() const
{
    if (weapon == nullptr || weapon->getStatic() == nullptr)
        return -1.0f;
    const float fireTime = weapon->getStatic()->m_fireTime;
    const float elapsed =
        fireTime - weapon->getTimeUntilCanFire() + Interpolator::m_simulationFraction * UniverseUpdatePeriod;
    if (fireTime > 0.0f && elapsed < fireTime)
        return std::max(0.0f, elapsed) / fireTime;
    return -1.0f;
}
