#include "Source/Engine/Subsystems/SubSystem.h"

#include <strings.h>

#include <cfloat>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

namespace {

// The hardpoint is no object of the save: the ship's hardpoint manager fits the subsystem to it
// again after a load. Its row keeps the place with a zero word.
bool SaveHardPoint(void*, SaveGameData* data, SaveType)
{
    data->getStream()->Write(static_cast<uint32_t>(0));
    return true;
}

bool LoadHardPoint(void*, SaveGameData* data)
{
    uint32_t unused = 0;
    data->getStream()->Read(unused);
    return true;
}

// The named animations of the legacy mesh objects come with their animation states: until then no
// subsystem has a "Deploy" or "Recycle" animation to start.
// stand-in: qv_ships_prevel
bool StartAnimation(SubSystem&, const char*) { return false; }

int32_t HealthTypeOf(const HardPoint* hardPoint)
{
    const HardPointStatic* statics = hardPoint != nullptr ? hardPoint->getStatic() : nullptr;
    return statics != nullptr ? statics->m_healthType : HP_INDESTRUCTIBLE;
}

}  // namespace

struct SubSystemSaveAccess {
    static const SaveData rows[6];
};

constexpr SaveData SubSystemSaveAccess::rows[6] = {
    SaveRow::Custom("m_hardPoint", QV_SAVE_OFFSET(SubSystem, m_hardPoint), &SaveHardPoint, &LoadHardPoint, SDF_Determ),
    SaveRow::Plain("m_state", QV_SAVE_OFFSET(SubSystem, m_state), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentInactiveTime", QV_SAVE_OFFSET(SubSystem, m_currentInactiveTime), 4, 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Weapon*>>("m_weaponInfo.m_weapons", QV_SAVE_OFFSET(SubSystem, m_weapons),
                                            SDT_VectorPtrs, SDF_Determ),
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(SubSystem, m_modifierTargets), 1,
                                           SDF_Determ),
    SaveRow::Plain("m_staticInfoId", QV_SAVE_OFFSET(SubSystem, m_staticInfoId), 4, 1, SDF_Determ),
};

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
    // No player keeps a subsystem that is gone.
    tellOwner(false);
    cleanUpWeapons();
}

// ---- States ----

void SubSystem::tellOwner(bool active)
{
    if (m_playerOwner == nullptr)
        return;
    if (active)
        m_playerOwner->SubSystemActivated(this);
    else
        m_playerOwner->SubSystemDeactivated(this);
}

void SubSystem::SetState(SubSystemState state)
{
    if (state == m_state)
        return;
    const SubSystemState before = m_state;
    switch (state) {
    case SS_Deploying:
        if (StartAnimation(*this, "Deploy")) {
            m_state = SS_Deploying;
        } else {
            tellOwner(true);
            m_state = SS_Active;
        }
        return;
    case SS_Recycling:
        if (StartAnimation(*this, "Recycle")) {
            m_state = SS_Recycling;
            return;
        }
        // Without the animation it ends as a dead one does.
        state = SS_Dead;
        break;
    case SS_Active:
        tellOwner(true);
        m_state = SS_Active;
        return;
    default:
        break;
    }
    if (state == SS_Inactive || state == SS_Dead) {
        if (before == SS_Recycling || before == SS_Active)
            tellOwner(false);
        m_state = state;
    }
}

void SubSystem::animationFinished(AnimatorMad* animator, int32_t)
{
    const MadAnimation* animation = animator != nullptr ? animator->getAnimation() : nullptr;
    animationNamedFinished(animation != nullptr ? animation->name : nullptr);
}

void SubSystem::animationNamedFinished(const char* name)
{
    if (name == nullptr)
        return;
    if (strcasecmp(name, "Deploy") == 0)
        SetState(SS_Active);
    else if (strcasecmp(name, "Recycle") == 0)
        SetState(SS_Dead);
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
    const SubSystemStatic* type = getSubSystemStatic();
    if (m_state == SS_Inactive) {
        m_currentInactiveTime += dt;
        if (type != nullptr && m_currentInactiveTime > type->inactiveTimeAfterDamage) {
            SetState(SS_Active);
            forceCurrentHealthTo(type->activateHealthPercentage * getMaxHealth());
            publishEvent(3);
        }
    }
    if (m_state == SS_Active && getCurrentHealth() <= 0.0f) {
        switch (HealthTypeOf(m_hardPoint)) {
        case HP_DESTROYABLE: BlowUp(); break;
        case HP_DAMAGEABLE:
            SetState(SS_Inactive);
            m_currentInactiveTime = 0.0f;
            break;
        default: break;
        }
    }
    if (m_hardPoint != nullptr) {
        vector3 position;
        matrix3 orientation;
        m_hardPoint->getWorldCoords(position, orientation);
        setTransform(position, orientation);
    }
    return EntWithMesh::update(dt);
}

void SubSystem::reloadStats()
{
    EntWithMesh::reloadStats();
    setupWeapons();
}

void SubSystem::RemoveFromSimulation()
{
    cleanUpWeapons();
    EntWithMesh::RemoveFromSimulation();
}

// ---- Health ----

float SubSystem::takeDamage(float damage, const char* effectName, uint32_t attacker, ReasonDied reason)
{
    const float taken = Ent::takeDamage(damage, effectName, attacker, reason);
    const float health = getCurrentHealth();
    const float maximum = getMaxHealth();
    if (health <= 0.0f) {
        // What the subsystem could not take reaches its ship; a blow that just empties it passes
        // nothing on.
        Ship* ship = getShip();
        if (ship != nullptr && health < 0.0f)
            ship->takeDamage(-health, effectName, attacker, reason);
        forceCurrentHealthTo(0.0f);
        publishEvent(2);
    } else if (health + damage == maximum) {
        publishEvent(0);
    } else if (maximum > 0.0f) {
        const float threshold = ITweak::i() != nullptr ? ITweak::i()->CombatInfo.damagedFractionSubsystem : 0.4f;
        if ((health + damage) / maximum > threshold && threshold > health / maximum)
            publishEvent(1);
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

float SubSystem::getWeaponAccuracy() const
{
    const Ship* ship = getShip();
    return ship != nullptr ? ship->getMultiplierContainer().getMultiplier(WEAPONACCURACY) : 1.0f;
}

// ---- Saving ----

bool SubSystem::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    if (!SaveTable::save<SubSystemSaveAccess::rows>(data, "SubSystem", this, type))
        return false;
    return EntWithMesh::save(data, type);
}

bool SubSystem::restore(SaveGameData* data)
{
    if (!data->readChunks("SubSystem", this, SubSystemSaveAccess::rows))
        return false;
    return EntWithMesh::restore(data);
}

void SubSystem::postRestore()
{
    EntWithMesh::postRestore();
    initFogVariable();
    // The gun animators come with the legacy render models' gun animation, as the ship's do.
    bindWeaponsAfterRestore();
}
