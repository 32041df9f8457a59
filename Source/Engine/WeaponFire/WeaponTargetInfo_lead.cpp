// The aim point a weapon leads its target by: from the gun, at the shot's speed.
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"

vector3 WeaponTargetInfo::getWSTargetPosition(const Weapon& weapon) const
{
    if (weapon.leadsTarget() && weapon.getStatic() != nullptr)
        return getWSTargetPositionPredicted(weapon.getWSPosition(),
                                            weapon.getStatic()->m_fireSpeed * weapon.getBulletSpeedMultiplier());
    return getWSTargetPosition();
}
