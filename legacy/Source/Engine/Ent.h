// The legacy simulation object: the base of every object of the legacy universe.
//
// Its virtual interface is the legacy program's own, 53 slots in the order below after the saved
// objects' two helpers (SaveObject): one damage function with an attacker and a reason, a death
// and a die time without an effect name, the picking targets without a pass index, and none of
// the current edition's dots, collision switch, filters, orient actions, health overflow,
// attack priority or damage area.
//
// Ownership: the universe's lists hold the object; everything else refers to it by its EntID,
// which yields null once it is a zombie. The object owns its two broad-phase proxies and shares
// its type's static data. Game thread only.
//
// Life: newborn (flag 0x8 until the next tick) -> alive -> dead (flag 0x1, its id waiting with the
// universe) -> zombie at the end of the tick (flag 0x10, out of the simulation) -> deleted at the
// start of the next tick.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Visibility.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

namespace Collision {
class Proxy;
}
class Camera;
class EntRigidBody;
class EntStatic;
class EntWithMesh;
class SelTarg;
class Ship;
class matrix4;

class Ent : public SaveObject {
public:
    enum ReasonDied : int32_t {
        RD_None = 0,
        RD_Damage = 1,
        RD_Scuttle = 2,
        RD_ShipSpecial = 3,
        RD_KilledWithCarrier = 4,
        RD_ScriptGroupKill = 5,
    };

    enum DeterministicFlag : uint32_t {
        DF_Dead = 0x1,
        DF_InHyperspace = 0x4,
        DF_Newborn = 0x8,
        DF_Zombie = 0x10,
        DF_Invincible = 0x20,
        DF_NIS = 0x80,
        DF_Sleeping = 0x100,
        DF_Hidden = 0x1000000,
    };

    enum LocalFlag : uint32_t {
        LF_Selected = 0x1,
        LF_NotSelectable = 0x800000,
        LF_Hidden = 0x1000000,
        LF_OutOfView = 0x4000000,
    };

    Ent(EntType type, const char* name, bool saveable);
    // The restoring construction: restore fills it, postRestore completes it.
    Ent(EntType type, SaveGameData* data);

    // Slots 1 to 7 (the saved objects' interface).
    ~Ent() override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "Ent"; }
    bool isDeterministic() const override { return true; }

    virtual Visibility& getVisibility() { return m_visibility; }
    virtual void clearCloaking();
    virtual void entVisInit() {}
    virtual EntWithMesh* getEntMeshPtr() { return nullptr; }
    virtual EntRigidBody* getEntRigidBodyPtr() { return nullptr; }
    // Setting the flag takes the object out of the broad phase; clearing it puts it back.
    virtual void setInHyperspace(bool inHyperspace);
    // Picking and drawing: the view's (qv_simview_prevel).
    virtual SelTarg* getSelTarg() const;
    virtual void computeSelTarg(const Camera* camera);
    virtual SelTarg* getMetaSelTarg() const;
    virtual void render(matrix4& transform);
    // Regenerates health; returns false.
    virtual bool update(float dt);
    virtual void reloadStats();
    virtual vector3 getPosition() const { return vector3::zero; }
    virtual vector3 getUp() const { return vector3::zero; }
    virtual matrix3 getCoordSys() const { return matrix3::zero; }
    virtual quat getCoordSysQuat() const { return quat::identity; }
    virtual vector3 getVelocity() const { return vector3::zero; }
    virtual vector3 getVelocityOfBSPosition(const vector3& bodyPoint) const;
    virtual vector3 getAngularVelocity() const { return vector3::zero; }
    virtual void resetTransform(const vector3& position, const matrix3& orientation);
    virtual void setPosition(const vector3&) {}
    virtual void setCoordSys(const quat&) {}
    virtual void setCoordSys(const matrix3&) {}
    virtual void setTransform(const vector3&, const matrix3&) {}
    virtual void setVelocity(const vector3&) {}
    virtual void setAngularVelocity(const vector3&) {}
    virtual void setRandomAngularVelocity(float) {}
    virtual void changedPosition();
    virtual vector3 getOldPosition() const { return getPosition(); }
    virtual quat getOldCoordSysQuat() const { return getCoordSysQuat(); }
    virtual vector3 getOldVelocity() const { return getVelocity(); }
    virtual vector3 getOldAngularVelocity() const { return getAngularVelocity(); }
    virtual bool isMoving() const { return false; }
    virtual bool isRotating() const { return false; }
    // As setInHyperspace, for the sleeping flag.
    virtual void setSleepingFlag(bool sleeping);
    virtual void RemoveFromSimulation();
    virtual bool HasRigidBody() const { return false; }
    virtual float getMaxHealth() const;
    virtual float getHealthRegenMultiplier() const { return 1.0f; }
    // The damage rule; returns the health it took.
    virtual float takeDamage(float damage, const char* effectName, uint32_t attacker, ReasonDied reason);
    virtual void makeDead(ReasonDied reason, uint32_t attacker);
    virtual float getEntDieTime() const;
    virtual void doDeathEffects(const char* effectName);
    virtual void onHealthChange(float delta) {}
    virtual void getTargetOnEnt(const vector3& from, vector3& offset, vector3& direction, float spread) const;
    virtual void UpdateCollisionProxies();

    // Flags.
    uint32_t getDeterministicFlags() const { return m_deterministicFlags; }
    uint32_t getLocalFlags() const { return m_localFlags; }
    bool isDead() const { return (m_deterministicFlags & DF_Dead) != 0; }
    bool isZombie() const { return (m_deterministicFlags & DF_Zombie) != 0; }
    bool isNewborn() const { return (m_deterministicFlags & DF_Newborn) != 0; }
    bool isSleeping() const { return (m_deterministicFlags & DF_Sleeping) != 0; }
    bool isInvincible() const { return (m_deterministicFlags & DF_Invincible) != 0; }
    bool isInHyperspace() const { return (m_deterministicFlags & DF_InHyperspace) != 0; }
    void setNewborn(bool on) { SetBits(m_deterministicFlags, DF_Newborn, on); }
    void setInvincible(bool on) { SetBits(m_deterministicFlags, DF_Invincible, on); }
    void setNISShip(bool on) { SetBits(m_deterministicFlags, DF_NIS, on); }
    void setHidden(bool on) { SetBits(m_localFlags, LF_Hidden, on); }
    void setSelected(bool on) { SetBits(m_localFlags, LF_Selected, on); }
    bool isSelected() const { return (m_localFlags & LF_Selected) != 0; }
    void setLocalFlag(uint32_t bits, bool on) { SetBits(m_localFlags, bits, on); }
    bool isLocalFlagSet(uint32_t bits) const { return (m_localFlags & bits) != 0; }
    void setScriptFlag(uint32_t bits, bool on) { SetBits(m_scriptingFlags, bits, on); }
    bool isScriptFlagSet(uint32_t bits) const { return (m_scriptingFlags & bits) != 0; }

    // Health.
    float getCurrentHealth() const { return m_currentHealth; }
    void setCurrentHealth(float health);
    void forceCurrentHealthTo(float health);
    void enforceHealthBounds();
    // Below the maximum only: adds, clamps and reports the change. Returns the health.
    float increaseHealth(float amount);
    void regenerateHealth(float dt);
    bool kill();
    void makeZombie();

    // Geometry and the broad phase.
    void UpdateBoundingVolumes();
    void CreateCollisionProxies();
    void DestroyCollisionProxies();
    void jumpedPosition() { changedPosition(); }
    void staticInit();

    Ship* getShipPtr();
    EntType getEntType() const { return m_entType; }
    const std::string& getEntName() const { return m_entName; }
    const EntID& getEntID() const { return m_entID; }
    uint32_t getID() const { return m_entID.getID(); }
    EntStatic* getStatic() const { return m_static; }
    float getDistanceToCamera() const { return m_distanceToCamera; }
    void setDistanceToCamera(float distance) { m_distanceToCamera = distance; }
    const Collision::AABB& getBox() const { return box; }
    const Collision::Sphere& getBoundingSphere() const { return boundingSphere; }
    Collision::Proxy* getCollisionProxy() const { return collisionProxy; }
    Collision::Proxy* getAvoidanceProxy() const { return avoidanceProxy; }

protected:
    static void SetBits(uint32_t& word, uint32_t bits, bool on) { word = on ? (word | bits) : (word & ~bits); }

    std::string m_entName;
    EntID m_entID;
    EntType m_entType;
    EntStatic* m_static = nullptr;
    uint32_t m_deterministicFlags = 0;
    uint32_t m_scriptingFlags = 0;
    uint32_t m_localFlags = 0;
    float m_currentHealth = 100.0f;
    float m_distanceToCamera = 0.0f;
    Visibility m_visibility;
    Collision::AABB box;
    Collision::Sphere boundingSphere;
    Collision::Proxy* collisionProxy = nullptr;
    Collision::Proxy* avoidanceProxy = nullptr;

private:
    friend struct EntSaveRows;
};
