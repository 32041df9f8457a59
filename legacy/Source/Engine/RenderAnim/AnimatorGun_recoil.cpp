// A legacy gun joint's recoil follows its weapon's reload countdown against the type's fire time. A
// weapon idle for more than a tenth of a second has its countdown set back to 0, which shows no
// recoil (the interval is over).
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

float AnimJointGun::recoilPhase() const
{
    if (weapon == nullptr || weapon->getStatic() == nullptr)
        return -1.0f;
    return recoilPhaseOf(weapon->getStatic()->fireTime, weapon->m_timeTillNextFire);
}
