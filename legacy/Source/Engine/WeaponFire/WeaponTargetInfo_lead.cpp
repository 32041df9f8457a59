// The aim point a weapon leads its target by: from the gun's world position at the shot's own
// speed (this edition's weapons have no speed multiplier).
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"

vector3 WeaponTargetInfo::getWSTargetPosition(const Weapon& weapon) const
{
    if (weapon.m_useVelocityPred && weapon.getStatic() != nullptr)
        return getWSTargetPositionPredicted(weapon.getWSPosition(), weapon.getStatic()->weaponFireSpeed);
    return getWSTargetPosition();
}
