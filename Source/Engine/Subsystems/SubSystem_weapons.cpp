// A subsystem's weapons: mounted from its type with their gun animators and taken down again,
// their lookups, switches and ranges over the ship's activation and stance, and their firing,
// which waits while the subsystem does not work.
#include <strings.h>

#include <cfloat>

#include "Source/Engine/MadState.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

// setupWeapons() runs cleanUpWeapons() before this, so the weapons of an earlier setup are
// unmounted before both lists are filled for the type.
void SubSystem::mountWeapons(const SubSystemStatic& type) { type.weaponInfo.mountWeapons(this, m_weapons, m_gunAnimators); }

// Also called by RemoveFromSimulation(), ahead of the base class's own removal.
void SubSystem::cleanUpWeapons() { WeaponStaticInfo::unmountWeapons(m_weapons, m_gunAnimators); }

Weapon* SubSystem::getWeaponWithID(int32_t id) const { return Weapon::withIndex(m_weapons, id); }

// The case of the letters is ignored and the first match wins. A null name matches nothing.
Weapon* SubSystem::getWeaponWithName(const char* name) const
{
    for (Weapon* weapon : m_weapons) {
        if (name != nullptr && strcasecmp(weapon->getName().c_str(), name) == 0)
            return weapon;
    }
    return nullptr;
}

// Switches every weapon that carries the name, where getWeaponWithName() stops at the first.
void SubSystem::setEnableDisableWeapon(const char* name, bool enable)
{
    for (Weapon* weapon : m_weapons) {
        if (name != nullptr && strcasecmp(weapon->getName().c_str(), name) == 0)
            weapon->m_enabled = enable;
    }
}

// The type's named weapon goes first. If the name is empty or fits no mounted weapon, the first
// one whose activation equals WA_SpecialAttack is taken.
Weapon* SubSystem::getSpecialAttackWeapon() const
{
    if (m_static != nullptr && !m_static->specialCooldownName.empty()) {
        if (Weapon* named = getWeaponWithName(m_static->specialCooldownName.c_str()))
            return named;
    }
    for (Weapon* weapon : m_weapons) {
        if (weapon->getActivation() == WA_SpecialAttack)
            return weapon;
    }
    return nullptr;
}

// Activation is tested as a bit mask here, so one shared bit is enough. With no fitting weapon the
// result stays FLT_MAX, while the maximum below stays 0. For fitting weapons of range 300 and 500,
// this gives 300 and the other 500.
float SubSystem::getMinActiveWeaponRange(bool healingOnly, uint32_t stance) const
{
    const int32_t activation = getWeaponActivation();
    float range = FLT_MAX;
    for (const Weapon* weapon : m_weapons) {
        if (!weapon->m_enabled || (weapon->getActivation() & activation) == 0 || (healingOnly && !weapon->isHealing()))
            continue;
        const float r = weapon->getStatic()->getRange(stance);
        if (r < range)
            range = r;
    }
    return range;
}

float SubSystem::getMaxActiveWeaponRange(bool healingOnly, uint32_t stance) const
{
    const int32_t activation = getWeaponActivation();
    float range = 0.0f;
    for (const Weapon* weapon : m_weapons) {
        if (!weapon->m_enabled || (weapon->getActivation() & activation) == 0 || (healingOnly && !weapon->isHealing()))
            continue;
        const float r = weapon->getStatic()->getRange(stance);
        if (r > range)
            range = r;
    }
    return range;
}

// Compares the whole activation value, not single bits, and counts disabled weapons too.
int32_t SubSystem::getNumberOfWeaponsWithActivation(int32_t activation) const
{
    int32_t count = 0;
    for (const Weapon* weapon : m_weapons) {
        if (weapon->getActivation() == activation)
            ++count;
    }
    return count;
}

bool SubSystem::isCodeRed() const
{
    const Ship* ship = getShip();
    return ship != nullptr && ship->getMadState() != nullptr && ship->getMadState()->getState(MADSTATE_CodeRed);
}

void SubSystem::fireWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection)
{
    // Activity is the health fraction, but a fixed 1 without a hardpoint or on one that is
    // indestructible or uses the ship's health. Those are never held back here.
    if (getActivity() <= 0.0f)
        return;
    for (Weapon* weapon : m_weapons) {
        if (weapon->isHealing())
            continue;
        // Such a weapon gets no new lock unless the ship is in its code red state.
        if (weapon->getStatic()->m_useCodeRed && !isCodeRed())
            continue;
        weapon->lockOn(info, selection);
    }
}

void SubSystem::fireHealingWeaponsAtTarget(const WeaponTargetInfo& info, const Selection& selection)
{
    if (getActivity() <= 0.0f)
        return;
    for (Weapon* weapon : m_weapons) {
        if (weapon->isHealing())
            weapon->lockOn(info, selection);
    }
}

void SubSystem::fireDroppables(const vector3& position, std::list<Ent*>& created)
{
    if (getActivity() <= 0.0f)
        return;
    for (Weapon* weapon : m_weapons) {
        if (Ent* fire = weapon->blindFire(WA_Dropped, position))
            created.push_back(fire);
    }
}

// There is no activity check, so a subsystem without health can still drop its targets.
void SubSystem::flushWeaponTargets()
{
    for (Weapon* weapon : m_weapons)
        weapon->resetTarget();
}

bool SubSystem::weaponUpdate(float dt)
{
    if (getActivity() <= 0.0f)
        return false;
    bool fired = false;
    // shoot() stands before the || so that it runs for each weapon. The other way round, the first
    // shot would keep the remaining weapons from being updated.
    for (Weapon* weapon : m_weapons)
        fired = weapon->shoot(dt) || fired;
    return fired;
}

// Adds up the mounted weapons without looking at m_enabled or at the subsystem's activity.
float SubSystem::getPerSecondDamageRating() const
{
    float rating = 0.0f;
    for (const Weapon* weapon : m_weapons)
        rating += weapon->getPerSecondDamageRating();
    return rating;
}
