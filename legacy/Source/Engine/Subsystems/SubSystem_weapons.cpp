// The legacy subsystem's weapons: one per mount of its type, bound to their types again after a
// load, their lookup by index and their ranges over the ship's activation.
#include <cfloat>

#include "Source/Engine/MadState.h"
#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

void SubSystem::mountWeapons(const SubSystemStatic& type)
{
    // The subsystem carries them: they stand on its mounts, in its frame.
    type.weaponInfo.mountLiveWeapons(this, m_weapons);
    type.weaponInfo.mountGunAnimators(this, m_weapons, m_gunAnimators);
}

void SubSystem::cleanUpWeapons()
{
    // The gun animators read their weapons as they leave the joints: they go first.
    m_gunAnimators.clear();
    for (Weapon* weapon : m_weapons)
        delete weapon;
    m_weapons.clear();
}

void SubSystem::bindWeaponsAfterRestore()
{
    // Each weapon to the mount of its index (a mount whose type did not load made none).
    const SubSystemStatic* type = getSubSystemStatic();
    const size_t mounts = type != nullptr ? type->weaponInfo.weapons.size() : 0;
    for (Weapon* weapon : m_weapons) {
        const size_t index = static_cast<size_t>(weapon->getIndex());
        WeaponClassSpecificInfo* mount = index < mounts ? type->weaponInfo.weapons[index].get() : nullptr;
        weapon->m_owner = this;
        weapon->bindStatics(mount != nullptr ? WeaponStatic::Create(mount->weaponName) : nullptr, mount);
    }
    Weapon::bindList(m_weapons);
    // The gun animators again, once the weapons know their owner.
    m_gunAnimators.clear();
    if (type != nullptr)
        type->weaponInfo.mountGunAnimators(this, m_weapons, m_gunAnimators);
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
    // The animation-gated guns wait, as the ship's own do, for the ship's attack animation (red).
    const Ship* ship = getShip();
    const bool codeRed = ship != nullptr && ship->getMadState() != nullptr && ship->getMadState()->getState(MADSTATE_CodeRed);
    for (Weapon* weapon : m_weapons) {
        const WeaponStatic* type = weapon->getStatic();
        if (type != nullptr && type->useCodeRed && !codeRed)
            continue;
        weapon->lockOn(aim, enemies);
    }
}

Weapon* SubSystem::getWeaponWithID(int32_t id) const { return Weapon::withIndex(m_weapons, id); }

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

float SubSystem::getPerSecondDamageRating() const
{
    float rating = 0.0f;
    for (const Weapon* weapon : m_weapons)
        rating += weapon->getPerSecondDamageRating();
    return rating;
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
