// The base of every object that lives in the simulated universe.
//
// Ownership: the universe owns every object through its lists; everything else refers to an object
// through its EntID handle, which yields null once the object has left the simulation. An object
// owns its broad-phase proxies, its interpolation data and its visibility record, and the view's
// visual companion (EntVis) and mesh instance, which the view makes, saves and deletes through the
// simulation's hooks (Source/Engine/SimHooks); it shares its type's static data. Game thread only.
//
// Life: newborn (flag 0x8 until the next tick starts) -> awake or sleeping -> dead (flag 0x1, its
// handle queued with the universe) -> zombie at the end of the tick (flag 0x10, out of physics,
// proxies and selections; handles yield null) -> deleted at the start of the next tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Visibility.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

namespace Collision {
class Proxy;
}
class EntRigidBody;
class EntStatic;
class EntVis;
class EntWithMesh;
class MeshInstance;
class Missile;
class SelTarg;
class Selection;
class Ship;
class SubSystem;
class WeaponFire;
class matrix4;
enum SquadronFilterType : int32_t;

class Ent : public SaveObject {
public:
    // Why an object died. Ships give 3 a meaning of their own; other values pass through.
    enum ReasonDied : int32_t {
        RD_None = 0,
        RD_Damage = 1,
        RD_Scuttle = 2,
        RD_ShipSpecial = 3,
        RD_KilledWithCarrier = 4,
        RD_ScriptGroupKill = 5,
    };

    // Presentation flags: not part of the shared simulation, not written by deterministic saves.
    enum LocalFlag : uint32_t {
        LF_Selected = 0x1,
        LF_Selecting = 0x2,
        LF_MouseOver = 0x4,
        LF_HotKeyGroup1 = 0x8,  // group g is 0x8 << (g - 1)
        LF_NotSelectable = 0x800000,
        LF_Hidden = 0x1000000,
        LF_LODLocked = 0x2000000,
        LF_OutOfView = 0x4000000,
        LF_TakingDamage = 0x8000000,
        LF_HyperspaceFX = 0x20000000,
    };

    enum DeterministicFlag : uint32_t {
        DF_Dead = 0x1,
        DF_InHyperspace = 0x4,
        DF_Newborn = 0x8,
        DF_Zombie = 0x10,
        DF_Invincible = 0x20,
        DF_NIS = 0x80,
        DF_Sleeping = 0x100,
        DF_Ghost = 0x200,
        // A mission keeps others from choosing this object as a retaliation target.
        DF_DoNotRetaliate = 0x400,
    };

    Ent(EntType type, const char* name, bool saveable);
    // The restore construction: filled by restore and completed by postRestore.
    Ent(EntType type, SaveGameData* data);
    ~Ent() override;

    // Saveable.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    void prefetchSaveParts() const override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Ent"; }
    bool isDeterministic() const override { return true; }

    virtual Visibility& getVisibility() { return m_visibility; }
    virtual void clearCloaking();
    // The object is complete: its visual readies itself.
    void entVisInit();
    virtual EntWithMesh* getEntMeshPtr() { return nullptr; }
    virtual const EntWithMesh* getEntMeshPtr() const { return nullptr; }
    virtual EntRigidBody* getEntRigidBodyPtr() { return nullptr; }
    // The object that takes damage aimed at this one.
    virtual Ent* getDamageAlias() { return this; }
    virtual void setInHyperspace(bool inHyperspace);
    // One tick. The base regenerates health and keeps the exist time and last speed; returns false.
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
    // How far the last step carried the object: its collision box is swept back over it.
    virtual vector3 getLastStepMotion() const { return getPosition() - getOldPosition(); }
    virtual bool isMoving() const { return false; }
    virtual bool isRotating() const { return false; }
    virtual void setSleepingFlag(bool sleeping);
    virtual void setCollisions(bool on);
    virtual bool passesFilter(SquadronFilterType, const char*, const char*) { return false; }
    virtual void RemoveFromSimulation() { RemoveAllSimData(); }
    virtual bool HasRigidBody() const { return false; }
    virtual bool hasOrientAction() const { return false; }
    virtual float getOrientSettle() const { return 0.0f; }
    virtual float getMaxHealth() const;
    virtual float getHealthRegenMultiplier() const { return 1.0f; }
    // The damage rule: returns the damage dealt.
    virtual float takeDamage(float amount, const char* effectName, uint32_t attackerPlayer, ReasonDied reason,
                             bool useDamageLog);
    virtual float takeDamage(float amount, WeaponFire* fire);
    virtual float takeDamage(float amount, Missile* missile);
    virtual void overflowHealth(float) {}
    virtual void makeDead(ReasonDied reason, uint32_t attackerPlayer, const char* name);
    virtual float getEntDieTime(const char* name) const;
    virtual float getAttackPriorityMultiplier() const { return 1.0f; }
    virtual void doDeathEffects(const char* name);
    virtual void onHealthChange(float delta);
    virtual void getTargetOnEnt(const vector3& from, vector3& offset, vector3& normal, float, float) const;
    virtual Collision::Sphere GetAOESphere() const { return boundingSphere; }
    virtual void UpdateCollisionProxies();

    // Flags.
    uint32_t getDeterministicFlags() const { return m_deterministicFlags; }
    uint32_t getLocalFlags() const { return m_localFlags; }
    uint32_t getScriptingFlags() const { return m_scriptingFlags; }
    bool isDead() const { return (m_deterministicFlags & DF_Dead) != 0; }
    bool isZombie() const { return (m_deterministicFlags & DF_Zombie) != 0; }
    bool isNewborn() const { return (m_deterministicFlags & DF_Newborn) != 0; }
    bool isSleeping() const { return (m_deterministicFlags & DF_Sleeping) != 0; }
    bool isGhost() const { return (m_deterministicFlags & DF_Ghost) != 0; }
    bool isInvincible() const { return (m_deterministicFlags & DF_Invincible) != 0; }
    bool isInHyperspace() const { return (m_deterministicFlags & DF_InHyperspace) != 0; }
    void setDead(bool on) { SetBits(m_deterministicFlags, DF_Dead, on); }
    void setNewborn(bool on) { SetBits(m_deterministicFlags, DF_Newborn, on); }
    void setInvincible(bool on) { SetBits(m_deterministicFlags, DF_Invincible, on); }
    void setNISShip(bool on) { SetBits(m_deterministicFlags, DF_NIS, on); }
    void setGhost(bool on) { SetBits(m_deterministicFlags, DF_Ghost, on); }
    void setDoNotRetaliate(bool on) { SetBits(m_deterministicFlags, DF_DoNotRetaliate, on); }
    bool isDoNotRetaliate() const { return (m_deterministicFlags & DF_DoNotRetaliate) != 0; }
    void setSelected(bool on) { SetBits(m_localFlags, LF_Selected, on); }
    void setSelecting(bool on) { SetBits(m_localFlags, LF_Selecting, on); }
    void setMouseOver(bool on) { SetBits(m_localFlags, LF_MouseOver, on); }
    void setHidden(bool on) { SetBits(m_localFlags, LF_Hidden, on); }
    void setInGroup(int group, bool on) { SetBits(m_localFlags, LF_HotKeyGroup1 << (group - 1), on); }
    bool isSelected() const { return (m_localFlags & LF_Selected) != 0; }
    bool isSelecting() const { return (m_localFlags & LF_Selecting) != 0; }
    bool isInGroup(int group) const { return (m_localFlags & (LF_HotKeyGroup1 << (group - 1))) != 0; }
    void setLocalFlag(uint32_t bits, bool on) { SetBits(m_localFlags, bits, on); }
    bool isLocalFlagSet(uint32_t bits) const { return (m_localFlags & bits) != 0; }
    void setScriptFlag(uint32_t bits, bool on) { SetBits(m_scriptingFlags, bits, on); }
    bool isScriptFlagSet(uint32_t bits) const { return (m_scriptingFlags & bits) != 0; }
    bool isInRenderList() const { return m_bIsInRenderList; }
    // Drawn whatever the camera sees (a type setting): also always visible through the fog.
    bool isAlwaysInRenderList() const { return m_bAlwaysInRenderList; }
    void setInRenderList(bool on) { m_bIsInRenderList = on; }
    // The per-frame placement the render lists write: the sub-view word (bits 0 to 23 the
    // sub-views whose frustum holds the object, bits 24 and up the nearest one), the distance from
    // the camera's eye and the near-plane-of-interest scale.
    uint32_t getViewMask() const { return viewMask; }
    // The render frame (gameRenderGetCounter) in which the object was last drawn.
    uint32_t getLastRenderedFrame() const { return lastRenderedFrame; }
    void setLastRenderedFrame(uint32_t frame) { lastRenderedFrame = frame; }
    void setViewMask(uint32_t mask) { viewMask = mask; }
    float getDistanceToCamera() const { return m_distanceToCamera; }
    void setDistanceToCamera(float distance) { m_distanceToCamera = distance; }
    float getCurrentDscl() const { return m_currentDscl; }
    // The level of detail the object was last drawn at.
    uint32_t getCurrentLOD() const { return currentLOD; }
    void setCurrentLOD(uint32_t lod) { currentLOD = lod; }
    void setCurrentDscl(float dscl) { m_currentDscl = dscl; }

    // Health, damage and death.
    float getCurrentHealth() const { return m_currentHealth; }
    void setCurrentHealth(float health);
    void forceCurrentHealthTo(float health);
    void enforceHealthBounds();
    float increaseHealth(float amount, bool overflow);
    void regenerateHealth(float dt);
    bool kill();
    void makeZombie();
    float takeCollisionDamage(float amount, Ent* other);
    // Explosive damage falling off with distance to the ships, missiles and subsystems around
    // `source` (the results of one pass are shared: not re-entrant).
    static void findFalloffRadiusDamageTargets(Ent* source, Ent* ignored, float maxDist, bool skipSamePlayer,
                                               std::vector<Ent*>& out);
    static void applyFalloffRadiusDamage(Ent* source, float minDist, float maxDist, float damage, float force,
                                         bool skipSamePlayer, bool creditOwner);
    void doFalloffRadiusDamage(bool skipSamePlayer, bool creditOwner, float scale);

    // Kind casts: the object itself when it is of that kind, else null.
    Ship* getShipPtr();
    WeaponFire* getWeaponFirePtr();
    Missile* getMissilePtr();
    SubSystem* getSubSystemPtr();

    // Geometry.
    virtual void UpdateBoundingVolumes();
    void CreateCollisionProxies();
    void UpdateAvoidanceCapsule();
    // The avoidance tuning value capsuleLookAheadTime (seconds): its default, 2, until the tuning
    // file is read.
    static float capsuleLookAheadTime();
    void DestroyCollisionProxies();
    vector3 getPositionOfBSPosition(const vector3& bodyPoint) const;
    const vector3& getInterpolatedGeometricCenter() const { return m_interpolData.getInterpolGeometricPosition(); }
    vector3 predictIntersectionPointWithTarget(const Ent* target) const;
    static vector3 predictIntersectionPointWithTarget(const vector3& shooterPos, const vector3& shooterVel,
                                                      float shooterSpeed, const vector3& targetPos,
                                                      const vector3& targetVel);
    void uniquePixelColour(float low, float high);
    void staticInit();
    // Takes ownership (the view deletes the one it replaces).
    void setEntVis(EntVis* vis);
    EntVis* getEntVis() const { return m_entVis; }
    // The drawable instance of the type's mesh (the view's), or null.
    MeshInstance* getMeshInstance() const { return meshInstance; }
    // Whether objects of the kind have a visual: ships, weapon fire and the kinds with a mesh.
    static bool kindHasVisual(EntType kind);
    void AddObserver(Selection* selection) { observers.push_back(selection); }
    void RemoveObserver(Selection* selection);
    uint32_t observerCount() const { return static_cast<uint32_t>(observers.size()); }
    void RemoveAllSimData();
    void jumpedPosition() { changedPosition(); }

    EntType getEntType() const { return m_entType; }
    const std::string& getEntName() const { return m_entName; }
    const EntID& getEntID() const { return m_entID; }
    uint32_t getID() const { return m_entID.getID(); }
    EntStatic* getStatic() const { return m_static; }
    InterpolEntData& getInterpolData() { return m_interpolData; }
    float getExistTime() const { return m_existTime; }
    float getLastSpeed() const { return m_lastSpeed; }
    const vector4& getUniquePixelColour() const { return m_uniquePixelColour; }
    const Collision::AABB& getBox() const { return box; }
    const Collision::OBB& getOrientedBox() const { return orientedBox; }
    const Collision::Sphere& getBoundingSphere() const { return boundingSphere; }
    const Collision::Capsule& getAvoidanceCapsule() const { return avoidanceCapsule; }
    Collision::Proxy* getCollisionProxy() const { return collisionProxy; }
    Collision::Proxy* getAvoidanceProxy() const { return avoidanceProxy; }
    // Whether the constructor could give the object an id; an object without one must be deleted
    // by its creator at once.
    bool hasValidID() const { return m_entID.getID() != 0; }

    // Drawing and picking, defined by the view (EntRender.cpp; nothing of the simulation calls
    // them): the type's mesh at its level of detail; the
    // soft dot (by the sensors view, or by distance: true when the object is near enough for its
    // mesh) and the hard dot; the picking targets of the mesh objects (none for other kinds); the
    // camera's distance raised to the type's zoom limit.
    void render(matrix4& transform);
    bool renderSoftDot(const vector3& position, const vector4& colour, float size);
    bool renderHardDot(const vector3& position, const vector4& colour, float size);
    SelTarg* getSelTarg(int index) const;
    void computeSelTarg();
    SelTarg* getMetaSelTarg(int index) const;
    void validateZoomDistance(float& distance) const;

protected:
    static void SetBits(uint32_t& word, uint32_t bits, bool on) { word = on ? (word | bits) : (word & ~bits); }

    std::vector<Selection*> observers;
    bool m_bAlwaysInRenderList = false;
    MeshInstance* meshInstance = nullptr;
    float m_distanceToCamera = 0.0f;
    float m_currentDscl = 0.0f;
    bool m_bIsInRenderList = false;
    uint32_t lastRenderedFrame = 0;
    EntVis* m_entVis = nullptr;
    uint32_t currentLOD = 0;
    InterpolEntData m_interpolData;
    Visibility m_visibility;
    std::string m_entName;
    EntID m_entID;
    uint32_t m_localFlags = 0;
    uint32_t viewMask = 0;
    vector4 m_uniquePixelColour;
    EntStatic* m_static = nullptr;
    uint32_t m_deterministicFlags = 0;
    uint32_t m_scriptingFlags = 0;
    EntType m_entType;
    float m_currentHealth = 100.0f;
    float m_existTime = 0.0f;
    float m_lastSpeed = 0.0f;
    Collision::Proxy* collisionProxy = nullptr;
    Collision::AABB box;
    Collision::OBB orientedBox;
    Collision::Sphere boundingSphere;
    Collision::Capsule avoidanceCapsule;
    Collision::Proxy* avoidanceProxy = nullptr;

private:
    friend struct EntSaveAccess;
    // What a saved game's avoidance proxy held (box, group) and the capsule beside it, read by
    // `restore` for `postRestore`: restore-time only.
    struct HeldAvoidance {
        bool read = false;   // the save has them
        bool saved = false;  // and the object had a proxy
        Collision::AABB box;
        Collision::Capsule capsule;
        int32_t group = 0;
    };
    HeldAvoidance m_heldAvoidance;
};
