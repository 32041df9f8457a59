// A gun joint's recoil follows its weapon's fire timer: the time since the last shot, carried on to
// the drawn frame, against the weapon type's fire interval.
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

float AnimJointGun::recoilPhase() const
{
    if (weapon == nullptr || weapon->getStatic() == nullptr)
        return -1.0f;
    return recoilPhaseOf(weapon->getStatic()->m_fireTime, weapon->getTimeUntilCanFire());
}
