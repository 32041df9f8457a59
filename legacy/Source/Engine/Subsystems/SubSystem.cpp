// The legacy subsystem's own members: its making with the fog variable and its modifier slots, a
// recycle without its animation ending as a dead subsystem does, its tick, the
// damage beyond its health passed to its ship, its aim point, its change of owner and its load.
// Its states, ties to its type and ship and save record are both editions' (SubSystem_<topic>.cpp);
// its weapons this edition's SubSystem_weapons.cpp.
#include "Source/Engine/Subsystems/SubSystem.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

SubSystem::SubSystem(const char* name, bool saveable, Player* owner)
    : EntWithMesh(EntType::SubSystem, name, saveable, owner)
{
    // One list of reached ships per modifier effect of the type.
    if (const SubSystemStatic* type = getSubSystemStatic())
        m_modifierTargets.resize(static_cast<uint32_t>(type->modifierApplier.size()));
    initFogVariable();
    startOnType(name);
}

SubSystem::SubSystem(SaveGameData* data) : EntWithMesh(EntType::SubSystem, data) {}

SubSystem::~SubSystem()
{
    // No player may keep a subsystem that is gone.
    tellOwner(false);
    cleanUpWeapons();
}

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

void SubSystem::postRestore()
{
    EntWithMesh::postRestore();
    initFogVariable();
    bindWeaponsAfterRestore();
    resumeAnimatedState();
}

// A saved game keeps no animator of a subsystem's: one loaded while it deploys or recycles plays that
// animation again from its start, so that the state still ends (at once when the animation is gone).
void SubSystem::resumeAnimatedState()
{
    const char* name = m_state == SS_Deploying ? "Deploy" : m_state == SS_Recycling ? "Recycle" : nullptr;
    if (name != nullptr && !startAnimation(name))
        animationNamedFinished(name);
}
