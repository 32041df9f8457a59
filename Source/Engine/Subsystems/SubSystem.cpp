/*
 * Carries a subsystem through its life on a hardpoint: its making, its tick, its damage and its
 * end. The tick returns true to ask for removal, either after a recycle or once its time of death
 * on a destroyable hardpoint has run out. Damage is taken by the subsystem first and the excess,
 * scaled by the type's overflow factor, goes on to the ship. The two paths share
 * m_runDeathEffects: a hit that empties the health clears it, and the tick sets it again when the
 * subsystem returns from inactivity.
 */
#include "Source/Engine/Subsystems/SubSystem.h"

#include <strings.h>

#include <cfloat>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Mathlib/matrix4.h"

// ---- Construction ----

SubSystem::SubSystem(const char* typeName, bool saveable, Player* owner)
    : EntWithMesh(EntType::SubSystem, typeName, owner, saveable)
{
    // The defaults must come first: they zero m_staticInfoId and would wipe the id that
    // startOnType sets.
    defaultSettings();
    if (const SubSystemStatic* type = getSubSystemStatic())
        m_modifierTargets.resize(static_cast<uint32_t>(type->modifierApplier.size()));
    startOnType(typeName);
}

// Starts nothing on the type; the saved members are loaded over these defaults, and postRestore
// binds the weapons again afterwards.
SubSystem::SubSystem(SaveGameData* data) : EntWithMesh(EntType::SubSystem, data) { defaultSettings(); }

SubSystem::~SubSystem()
{
    // No player may keep a subsystem that is gone.
    tellOwner(false);
    cleanUpWeapons();
}

void SubSystem::defaultSettings()
{
    m_hardPoint = nullptr;
    m_state = SS_NotStarted;
    m_currentInactiveTime = 0.0f;
    m_shouldExplode = false;
    m_staticInfoId = 0;
    m_runDeathEffects = true;
}

// ---- States ----

void SubSystem::animationFinished(AnimatorMad* animator, AnimatorMad::CallbackEvent)
{
    // The animator or its animation may be missing; the name is then passed on as null.
    animationNamedFinished(animator != nullptr && animator->getAnimation() != nullptr ? animator->getAnimation()->name
                                                                                      : nullptr);
}

void SubSystem::endWithoutRecycleAnimation()
{
    // Written straight to the member, so SetState runs once, with recycling as the state it
    // leaves.
    m_state = SS_Recycling;
    SetState(SS_Dead);
    // This stays last: the hardpoint owns the subsystem and removes it here, so no member may be
    // used afterwards.
    if (m_hardPoint != nullptr)
        m_hardPoint->destroySubSystem(false);
}

void SubSystem::BlowUp()
{
    Ship* ship = getShip();
    const SubSystemStatic* type = getSubSystemStatic();
    // The typed null picks the overload that takes a WeaponFire, as no shot is behind this damage.
    if (ship != nullptr && type != nullptr)
        ship->takeDamage(type->collateralDamage, static_cast<WeaponFire*>(nullptr));
    SetState(SS_Dead);
}

// ---- The tick ----

bool SubSystem::update(float dt)
{
    // Recycled (retired through its animation, not destroyed): its hardpoint frees it now, outside
    // the animators' walk that reported the animation's end.
    if (m_state == SS_Dead && !isDead() && m_hardPoint != nullptr)
        return true;
    const int32_t healthType = getHealthType();
    // Arms the death effects again, so the next fall to 0 health plays them once more.
    if (returnFromInactivity(dt))
        m_runDeathEffects = true;
    // True only on a destroyable hardpoint; on a damageable one the subsystem goes inactive and is
    // not marked dead.
    if (endActiveAtNoHealth(healthType))
        setDead(true);
    // Placed before the mesh update, so the update runs at the hardpoint's current position.
    placeAtHardPoint();
    EntWithMesh::update(dt);
    if (healthType == HP_DESTROYABLE && m_hardPoint != nullptr) {
        // While updateTimeOfDeath returns true the subsystem stays; on false it is flagged to
        // explode and the tick ends before the second mesh update.
        m_shouldExplode = !EntWithMesh::updateTimeOfDeath(dt);
        if (m_shouldExplode)
            return true;
    } else {
        m_shouldExplode = false;
    }
    // The mesh object's update a second time: the subsystem's animators advance two steps a tick.
    return EntWithMesh::update(dt);
}

// ---- Health ----

Ent* SubSystem::getDamageAlias()
{
    const HardPointStatic* statics = m_hardPoint != nullptr ? m_hardPoint->getStatic() : nullptr;
    Ship* ship = getShip();
    // Without a ship or hardpoint data the subsystem stands for itself, even at 0 health.
    if (ship != nullptr && statics != nullptr && (getCurrentHealth() <= 0.0f || statics->m_healthType == HP_SHIP))
        return ship;
    return this;
}

float SubSystem::takeDamage(float amount, const char* effectName, uint32_t attackerPlayer, ReasonDied reason,
                            bool useDamageLog)
{
    const SubSystemStatic* type = getSubSystemStatic();
    const float overflow = type != nullptr ? type->damageOverflowFactor : 1.0f;
    const HardPointStatic* statics = m_hardPoint != nullptr ? m_hardPoint->getStatic() : nullptr;
    Ship* ship = getShip();
    // The subsystem itself loses nothing here: with a factor of 0.5, a hit of 100 reaches the ship
    // as 50. Without a ship the damage is dropped.
    if (m_hardPoint != nullptr && (getCurrentHealth() <= 0.0f || (statics != nullptr && statics->m_healthType == HP_SHIP))) {
        if (ship != nullptr)
            ship->takeDamage(amount * overflow, effectName, attackerPlayer, reason, useDamageLog);
        return 0.0f;
    }
    const float taken = Ent::takeDamage(amount, effectName, attackerPlayer, reason, useDamageLog);
    // Only a subsystem without a hardpoint returns the amount taken; with one, the result is 0 on
    // each path.
    if (m_hardPoint == nullptr)
        return taken;
    if (getCurrentHealth() <= 0.0f) {
        // The excess is the health below 0: at -70 with a factor of 0.5 the ship takes 35. It has
        // to be read before the health is forced back to 0 below.
        if (ship != nullptr)
            ship->takeDamage(-getCurrentHealth() * overflow, effectName, attackerPlayer, reason, useDamageLog);
        // Effects run once per fall to 0; the flag stays cleared until the tick brings the
        // subsystem back.
        if (m_runDeathEffects) {
            doDeathEffects(effectName);
            m_runDeathEffects = false;
        }
        forceCurrentHealthTo(0.0f);
        publishEvent(2);
    }
    // Rebuilds the health before the hit from what is left plus what was taken: 60 left after 40
    // taken gives 100.
    publishHitNews(getCurrentHealth() + taken);
    return 0.0f;
}

void SubSystem::overflowHealth(float amount)
{
    const SubSystemStatic* type = getSubSystemStatic();
    Ship* ship = getShip();
    if (ship == nullptr)
        return;
    // The sign picks the path: with a factor of 0.5, 20 hurts the ship by 10, while -20 heals it
    // by the full 20. Zero does nothing.
    if (amount > 0.0f)
        ship->takeDamage(amount * (type != nullptr ? type->damageOverflowFactor : 1.0f), static_cast<WeaponFire*>(nullptr));
    else if (amount < 0.0f)
        ship->increaseHealth(-amount, false);
}

void SubSystem::setPlayerOwner(Player* owner)
{
    // The old owner is told first, while m_playerOwner still points to it; either owner may be
    // null.
    if (m_playerOwner != nullptr)
        m_playerOwner->SubSystemDeactivated(this);
    EntWithMesh::setPlayerOwner(owner);
    if (owner != nullptr)
        owner->SubSystemActivated(this);
}

int SubSystem::UpdateShipInfoRecords(ShipUIInfoList* list)
{
    const HardPointStatic* statics = m_hardPoint != nullptr ? m_hardPoint->getStatic() : nullptr;
    // The result counts the commands added, so a hardpoint that is not destroyable offers neither
    // and gives 0.
    if (list == nullptr || statics == nullptr || statics->m_healthType != HP_DESTROYABLE)
        return 0;
    list->AddShipCommandInfo(INFO_CMD_Retire, -1.0f, -1.0f, false, false, false, false);
    list->AddShipCommandInfo(INFO_CMD_Scuttle, -1.0f, -1.0f, false, false, false, false);
    return 2;
}

// ---- Saving ----

void SubSystem::postRestore(SaveGameData* data)
{
    EntWithMesh::postRestore(data);
    // The weapons come from the type again, taking the saved live state in order.
    Weapon::rebindRestored(m_weapons, [this] { setupWeapons(); });
}
