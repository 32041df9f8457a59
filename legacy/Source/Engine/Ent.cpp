// The legacy object's life, flags, health, damage and death, its save and post-restore, and its
// bounding volumes; its broad-phase table is both editions' (Ent_proxies.cpp) and its drawing and
// picking the view's (EntRender.cpp).
#include "Source/Engine/Ent.h"

#include <cfloat>

#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

struct EntSaveRows {
    static const SaveData rows[9];
};

const SaveData EntSaveRows::rows[9] = {
    EntIDSaveRow::Row("m_entID", QV_SAVE_OFFSET(Ent, m_entID), SDF_Determ),
    SaveRow::Plain("m_entType", QV_SAVE_OFFSET(Ent, m_entType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_entName", QV_SAVE_OFFSET(Ent, m_entName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_deterministicFlags", QV_SAVE_OFFSET(Ent, m_deterministicFlags), 4, 1, SDF_Determ),
    SaveRow::Plain("m_scriptingFlags", QV_SAVE_OFFSET(Ent, m_scriptingFlags), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentHealth", QV_SAVE_OFFSET(Ent, m_currentHealth), 4, 1, SDF_Determ),
    // What every player sees of the object: the fog of war works it out again only every eighth
    // frame of each player, and a loaded game must see what the saving one did until then.
    SaveRow::Embedded<Visibility>("m_visibility", QV_SAVE_OFFSET(Ent, m_visibility), 1, SDF_Determ),
    SaveRow::Plain("m_localFlags", QV_SAVE_OFFSET(Ent, m_localFlags), 4, 1, SDF_None),
    SaveRow::Plain("m_distanceToCamera", QV_SAVE_OFFSET(Ent, m_distanceToCamera), 4, 1, SDF_None),
};

Ent::Ent(EntType type, const char* name, bool saveable)
    : SaveObject(saveable), m_entName(name != nullptr ? name : ""), m_entType(type)
{
    m_interpolData.setParent(this);
    staticInit();
    if (m_static != nullptr) {
        boundingSphere.Radius = m_static->boundingSphere.Radius;
        m_bAlwaysInRenderList = m_static->alwaysInRenderList;
    }
    if (universe != nullptr)
        universe->addToNewbornList(this);
    m_entID.AssignID(this);
    m_visibility.setManagedEntID(m_entID);
    m_currentHealth = getMaxHealth();
    enforceHealthBounds();
    CreateCollisionProxies();
}

Ent::Ent(EntType type, SaveGameData*) : SaveObject(true), m_entType(type) { m_interpolData.setParent(this); }

Ent::~Ent()
{
    // One deleted without becoming a zombie first leaves its squadrons all the same.
    Squadron::memberLeavesSimulation(this);
    // The render lists hold it without watching it.
    SimHooks::camera().objectDeleted(this);
    releaseMeshInstance();
    // Off every selection still holding it, and out of the broad phase.
    RemoveAllSimData();
    m_entID.IDEntDied();
    if (universe != nullptr)
        universe->entGone(this);
}

void Ent::staticInit()
{
    m_static = staticGet(m_entType, m_entName, false);
    // The drawing's own copy of the type's mesh (nothing without a game renderer): only the view
    // reads it, so the game plays the same with it or without.
    releaseMeshInstance();
    if (m_static != nullptr && m_static->model != nullptr && m_static->model->mesh != nullptr) {
        meshInstance = SimHooks::drawing().attachMesh(m_static->model->mesh);
        m_meshInstanceAttached = meshInstance != nullptr;
    }
}

void Ent::releaseMeshInstance()
{
    if (meshInstance != nullptr && m_meshInstanceAttached)
        SimHooks::drawing().releaseMesh(meshInstance);
    meshInstance = nullptr;
    m_meshInstanceAttached = false;
}

void Ent::reloadStats() { m_static = staticGet(m_entType, m_entName, true); }

bool Ent::save(SaveGameData* data, SaveType type) { return data->saveChunksOf(*this, "Ent", this, EntSaveRows::rows, type); }

bool Ent::restore(SaveGameData* data) { return data->readChunksOf(*this, "Ent", this, EntSaveRows::rows); }

void Ent::postRestore()
{
    staticInit();
    m_entID.explicitlySetID(m_entID.getID(), this);
    m_visibility.setManagedEntID(m_entID);
    // Whatever the flags say: a sleeping or jumping object gets its proxies back here too.
    CreateCollisionProxies();
    // The radius before the volumes: the box stands on the bounding sphere here.
    if (m_static != nullptr) {
        boundingSphere.Radius = m_static->boundingSphere.Radius;
        m_bAlwaysInRenderList = m_static->alwaysInRenderList;
    }
    UpdateBoundingVolumes();
    UpdateCollisionProxies();
}

void Ent::clearCloaking() { getVisibility().clearCloaking(); }

// The flags that take an object out of the broad phase ---------------------------------------

void Ent::setInHyperspace(bool inHyperspace)
{
    SetBits(m_deterministicFlags, DF_InHyperspace, inHyperspace);
    if (inHyperspace)
        DestroyCollisionProxies();
    else
        CreateCollisionProxies();
}

void Ent::setSleepingFlag(bool sleeping)
{
    SetBits(m_deterministicFlags, DF_Sleeping, sleeping);
    if (sleeping)
        DestroyCollisionProxies();
    else
        CreateCollisionProxies();
}

// Motion ---------------------------------------------------------------------------------------

bool Ent::update(float dt)
{
    regenerateHealth(dt);
    return false;
}

vector3 Ent::getVelocityOfBSPosition(const vector3& p) const
{
    const matrix3 m = getCoordSys();
    return getVelocity() + cross(getAngularVelocity(), p.x * m.GetRow(0) + p.y * m.GetRow(1) + p.z * m.GetRow(2));
}

void Ent::resetTransform(const vector3& position, const matrix3& orientation) { setTransform(position, orientation); }

void Ent::changedPosition()
{
    UpdateBoundingVolumes();
    UpdateCollisionProxies();
}

void Ent::getTargetOnEnt(const vector3&, vector3& offset, vector3& direction, float) const
{
    offset = vector3::zero;
    direction = vector3(0.0f, 1.0f, 0.0f);
}

// The box of the broad phase: the cube around the bounding sphere (the legacy models' own boxes
// come with their static data).
void Ent::UpdateBoundingVolumes()
{
    const vector3 centre = m_static != nullptr ? m_static->boundingSphere.Center : vector3::zero;
    boundingSphere.Center = getPosition() + centre * getCoordSys();
    switch (m_entType) {
    case EntType::WeaponFire:
    case EntType::Volume:
    case EntType::Formation:
    case EntType::DefenseField:
    case EntType::Waypoint:
        return;
    default:
        break;
    }
    const float r = boundingSphere.Radius;
    box = Collision::AABB(boundingSphere.Center - vector3(r, r, r), boundingSphere.Center + vector3(r, r, r));
}

Collision::OBB Ent::getOrientedBox() const
{
    Collision::OBB cube;
    cube.Center = boundingSphere.Center;
    cube.Axes = getCoordSys();
    cube.Extents = vector3(boundingSphere.Radius, boundingSphere.Radius, boundingSphere.Radius);
    return cube;
}

void Ent::UpdateCollisionProxies()
{
    if (collisionProxy != nullptr)
        collisionProxy->Update(box);
    if (avoidanceProxy != nullptr)
        avoidanceProxy->Update(box);
}

// Health ---------------------------------------------------------------------------------------

float Ent::increaseHealth(float amount)
{
    if (m_currentHealth < getMaxHealth()) {
        m_currentHealth += amount;
        enforceHealthBounds();
        onHealthChange(amount);
    }
    return m_currentHealth;
}

void Ent::onHealthChange(float delta) { SimHooks::visuals().healthChanged(this, delta); }

void Ent::regenerateHealth(float dt)
{
    if (m_currentHealth <= 0.0f || m_static == nullptr || m_static->regentime <= 0.0f)
        return;
    const float maxHealth = m_static->maxhealth;
    const float fastest = dt * maxHealth / m_static->minRegenTime;
    const float scaled = dt * maxHealth / m_static->regentime * getHealthRegenMultiplier();
    increaseHealth(fastest < scaled ? fastest : scaled);
}

// Damage and death -------------------------------------------------------------------------------

float Ent::takeDamage(float damage, const char* effectName, uint32_t attacker, ReasonDied reason)
{
    const float old = m_currentHealth;
    // The largest float is the scripts' and the game's "destroy": it passes invincibility.
    if (damage == FLT_MAX) {
        m_currentHealth = 0.0f;
    } else {
        if (isInvincible())
            return 0.0f;
        m_currentHealth -= damage;
        if (m_currentHealth > 0.0f) {
            onHealthChange(m_currentHealth - old);
            return damage;
        }
    }
    if (isDead()) {
        // Left below zero: what the object reports is the whole of the blow.
        onHealthChange(m_currentHealth - old);
    } else if (m_entType == EntType::SubSystem) {
        // A subsystem's death is its carrier's business.
        return old - m_currentHealth;
    } else {
        doDeathEffects(effectName);
        makeDead(reason, attacker);
        onHealthChange(m_currentHealth - old);
    }
    return old - m_currentHealth;
}

void Ent::makeDead(ReasonDied, uint32_t)
{
    if (isDead())
        return;
    m_deterministicFlags |= DF_Dead;
    if (universe != nullptr)
        universe->addToZombieList(this);
}

float Ent::getEntDieTime() const { return m_static != nullptr ? m_static->getEntDieTime() : 0.0f; }

// The death effect of that name (the object's own death event for none) comes through the
// simulation's hooks, which the legacy view installs; nothing of it feeds the simulation.
void Ent::doDeathEffects(const char* effectName) { SimHooks::effects().death(this, effectName); }

bool Ent::kill()
{
    if (isDead())
        return false;
    m_currentHealth = 0.0f;
    doDeathEffects(nullptr);
    makeDead(RD_None, 0);
    return true;
}

void Ent::makeZombie()
{
    // An object out of the simulation leaves the squadrons that hold it.
    Squadron::memberLeavesSimulation(this);
    RemoveFromSimulation();
    m_deterministicFlags |= DF_Zombie;
    m_entID.IDEntDied();
}

Ship* Ent::getShipPtr() { return m_entType == EntType::Ship ? static_cast<Ship*>(this) : nullptr; }

SubSystem* Ent::getSubSystemPtr() { return m_entType == EntType::SubSystem ? static_cast<SubSystem*>(this) : nullptr; }
