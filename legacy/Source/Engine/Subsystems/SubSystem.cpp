#include "Source/Engine/Subsystems/SubSystem.h"

#include <strings.h>

#include <cfloat>

#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

// ---- Construction ----

SubSystem::SubSystem(const char* name, bool saveable, Player* owner)
    : EntWithMesh(EntType::SubSystem, name, saveable, owner)
{
    // The legacy subsystem types carry no modifier effects yet: no slot to keep.
    m_modifierTargets.resize(0);
    initFogVariable();
    m_staticInfoId = Qv2Identify::GetEntStaticId(name != nullptr ? name : "");
    setupWeapons();
    tellOwner(true);
    // Nothing hurts it before it sits on a hardpoint.
    setInvincible(true);
}

SubSystem::SubSystem(SaveGameData* data) : EntWithMesh(EntType::SubSystem, data) {}

SubSystem::~SubSystem()
{
    // No player may keep a subsystem that is gone.
    tellOwner(false);
    cleanUpWeapons();
}

// ---- States ----

// The named animations of the legacy mesh objects come with their animation states: until then no
// subsystem has a "Deploy" or "Recycle" animation to start.
// stand-in: qv_ships_prevel
bool SubSystem::startAnimation(const char*) { return false; }

void SubSystem::endWithoutRecycleAnimation() { SetState(SS_Dead); }

void SubSystem::animationFinished(AnimatorMad* animator, int32_t)
{
    const MadAnimation* animation = animator != nullptr ? animator->getAnimation() : nullptr;
    animationNamedFinished(animation != nullptr ? animation->name : nullptr);
}

void SubSystem::BlowUp()
{
    const SubSystemStatic* type = getSubSystemStatic();
    if (Ship* ship = getShip())
        ship->takeDamage(type != nullptr ? type->collateralDamage : 0.0f, nullptr, 0, RD_Damage);
    SetState(SS_Dead);
}

// ---- The tick ----

bool SubSystem::update(float dt)
{
    if (m_state == SS_Dead)
        return true;
    returnFromInactivity(dt);
    endActiveAtNoHealth(getHealthType());
    placeAtHardPoint();
    return EntWithMesh::update(dt);
}

void SubSystem::reloadStats()
{
    EntWithMesh::reloadStats();
    setupWeapons();
}

// ---- Health ----

float SubSystem::takeDamage(float damage, const char* effectName, uint32_t attacker, ReasonDied reason)
{
    const float taken = Ent::takeDamage(damage, effectName, attacker, reason);
    const float health = getCurrentHealth();
    if (health <= 0.0f) {
        // What the subsystem could not take reaches its ship; a blow that just empties it passes
        // nothing on.
        Ship* ship = getShip();
        if (ship != nullptr && health < 0.0f)
            ship->takeDamage(-health, effectName, attacker, reason);
        forceCurrentHealthTo(0.0f);
        publishEvent(2);
    } else {
        publishHitNews(health + damage);
    }
    return taken;
}

void SubSystem::getTargetOnEnt(const vector3&, vector3& point, vector3& normal, float) const
{
    // The centre of the model's box (the root joint's, in the model's frame); no tree: its origin.
    const HierarchyJoint* root = m_static != nullptr && m_static->hierarchy != nullptr ? m_static->hierarchy->getRoot() : nullptr;
    point = root != nullptr ? root->box.Center : vector3::zero;
    normal = getCoordSys().GetRow(1);
}

void SubSystem::setPlayerOwner(Player* owner)
{
    if (m_playerOwner == nullptr) {
        m_playerOwner = owner;
        return;
    }
    m_playerOwner->SubSystemDeactivated(this);
    m_playerOwner = owner;
    if (owner != nullptr)
        owner->SubSystemActivated(this);
}

// ---- Weapons ----

void SubSystem::setupWeapons()
{
    cleanUpWeapons();
    const SubSystemStatic* type = getSubSystemStatic();
    if (type == nullptr)
        return;
    const auto& mounts = type->weaponInfo.weapons;
    for (size_t i = 0; i < mounts.size(); ++i)
        m_weapons.push_back(
            new Weapon(getShip(), WeaponStatic::Create(mounts[i]->weaponName), mounts[i].get(), static_cast<int32_t>(i)));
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
        m_weapons[i]->bindStatics(mount != nullptr ? WeaponStatic::Create(mount->weaponName) : nullptr, mount);
    }
}

Weapon* SubSystem::getWeaponWithID(int32_t id) const
{
    return id >= 0 && static_cast<size_t>(id) < m_weapons.size() ? m_weapons[static_cast<size_t>(id)] : nullptr;
}

int32_t SubSystem::getWeaponActivation() const
{
    const Ship* ship = getShip();
    return ship != nullptr ? ship->getWeaponActivation() : 1;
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

void SubSystem::postRestore()
{
    EntWithMesh::postRestore();
    initFogVariable();
    // The gun animators come with the legacy render models' gun animation, as the ship's do.
    bindWeaponsAfterRestore();
}
