// The legacy subsystem's weapons: one per mount of its type, bound to their types again after a
// load, their lookup by index and their ranges over the ship's activation.
#include <cfloat>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

void SubSystem::mountWeapons(const SubSystemStatic& type)
{
    const auto& mounts = type.weaponInfo.weapons;
    for (size_t i = 0; i < mounts.size(); ++i)
        m_weapons.push_back(
            new Weapon(getShip(), WeaponStatic::Create(mounts[i]->weaponName), mounts[i].get(), static_cast<int32_t>(i)));
    Weapon::bindList(m_weapons);
}

void SubSystem::cleanUpWeapons()
{
    for (Weapon* weapon : m_weapons)
        delete weapon;
    m_weapons.clear();
}

void SubSystem::bindWeaponsAfterRestore()
{
    const SubSystemStatic* type = getSubSystemStatic();
    const size_t mounts = type != nullptr ? type->weaponInfo.weapons.size() : 0;
    for (size_t i = 0; i < m_weapons.size(); ++i) {
        const WeaponClassSpecificInfo* mount = i < mounts ? type->weaponInfo.weapons[i].get() : nullptr;
        m_weapons[i]->m_owner = getShip();
        m_weapons[i]->bindStatics(mount != nullptr ? WeaponStatic::Create(mount->weaponName) : nullptr, mount);
    }
    Weapon::bindList(m_weapons);
}

bool SubSystem::weaponUpdate(float dt)
{
    bool fired = false;
    for (Weapon* weapon : m_weapons)
        fired = weapon->shoot(dt) || fired;
    return fired;
}

void SubSystem::fireWeaponsAtTarget(const WeaponTargetInfo& aim, const std::vector<Ent*>& enemies)
{
    for (Weapon* weapon : m_weapons)
        weapon->lockOn(aim, enemies);
}

Weapon* SubSystem::getWeaponWithID(int32_t id) const
{
    return id >= 0 && static_cast<size_t>(id) < m_weapons.size() ? m_weapons[static_cast<size_t>(id)] : nullptr;
}

float SubSystem::getMinActiveWeaponRange() const
{
    const int32_t activation = getWeaponActivation();
    float range = FLT_MAX;
    for (const Weapon* weapon : m_weapons) {
        if (weapon->isEnabled() && (weapon->getActivation() & activation) != 0 && weapon->getMinRange() < range)
            range = weapon->getMinRange();
    }
    return range;
}

float SubSystem::getMaxActiveWeaponRange() const
{
    const int32_t activation = getWeaponActivation();
    float range = 0.0f;
    for (const Weapon* weapon : m_weapons) {
        if (weapon->isEnabled() && (weapon->getActivation() & activation) != 0 && weapon->getMaxRange() > range)
            range = weapon->getMaxRange();
    }
    return range;
}
