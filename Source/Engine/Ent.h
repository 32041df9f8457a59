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
//
// What every object declares alike, whichever interface it has, is included into the class: the
// flag, health and identity members (Ent_common.inl) and the tick and transform slots
// (Ent_transformSlots.inl).
#pragma once

#include <vector>

#include "Source/Engine/Ent_commonTypes.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Mathlib/vector4.h"

class EntVis;
class MeshInstance;
class Missile;
class Selection;
class SubSystem;
class WeaponFire;
enum SquadronFilterType : int32_t;

class Ent : public SaveObject {
public:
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

#include "Source/Engine/Ent_common.inl"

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
    // One tick (update): the base regenerates health and keeps the exist time and last speed;
    // returns false.
#include "Source/Engine/Ent_transformSlots.inl"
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
    uint32_t getScriptingFlags() const { return m_scriptingFlags; }
    bool isGhost() const { return (m_deterministicFlags & DF_Ghost) != 0; }
    void setDead(bool on) { SetBits(m_deterministicFlags, DF_Dead, on); }
    void setGhost(bool on) { SetBits(m_deterministicFlags, DF_Ghost, on); }
    void setDoNotRetaliate(bool on) { SetBits(m_deterministicFlags, DF_DoNotRetaliate, on); }
    bool isDoNotRetaliate() const { return (m_deterministicFlags & DF_DoNotRetaliate) != 0; }
    void setSelecting(bool on) { SetBits(m_localFlags, LF_Selecting, on); }
    void setMouseOver(bool on) { SetBits(m_localFlags, LF_MouseOver, on); }
    void setInGroup(int group, bool on) { SetBits(m_localFlags, LF_HotKeyGroup1 << (group - 1), on); }
    bool isSelecting() const { return (m_localFlags & LF_Selecting) != 0; }
    bool isInGroup(int group) const { return (m_localFlags & (LF_HotKeyGroup1 << (group - 1))) != 0; }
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
    float getCurrentDscl() const { return m_currentDscl; }
    // The level of detail the object was last drawn at.
    uint32_t getCurrentLOD() const { return currentLOD; }
    void setCurrentLOD(uint32_t lod) { currentLOD = lod; }
    void setCurrentDscl(float dscl) { m_currentDscl = dscl; }

    // Health, damage and death.
    float increaseHealth(float amount, bool overflow);
    float takeCollisionDamage(float amount, Ent* other);
    // Explosive damage falling off with distance to the ships, missiles and subsystems around
    // `source` (the results of one pass are shared: not re-entrant).
    static void findFalloffRadiusDamageTargets(Ent* source, Ent* ignored, float maxDist, bool skipSamePlayer,
                                               std::vector<Ent*>& out);
    static void applyFalloffRadiusDamage(Ent* source, float minDist, float maxDist, float damage, float force,
                                         bool skipSamePlayer, bool creditOwner);
    void doFalloffRadiusDamage(bool skipSamePlayer, bool creditOwner, float scale);

    // Kind casts: the object itself when it is of that kind, else null.
    WeaponFire* getWeaponFirePtr();
    Missile* getMissilePtr();
    SubSystem* getSubSystemPtr();

    // Geometry.
    virtual void UpdateBoundingVolumes();
    void UpdateAvoidanceCapsule();
    // The avoidance tuning value capsuleLookAheadTime (seconds): its default, 2, until the tuning
    // file is read.
    static float capsuleLookAheadTime();
    vector3 getPositionOfBSPosition(const vector3& bodyPoint) const;
    const vector3& getInterpolatedGeometricCenter() const { return m_interpolData.getInterpolGeometricPosition(); }
    vector3 predictIntersectionPointWithTarget(const Ent* target) const;
    static vector3 predictIntersectionPointWithTarget(const vector3& shooterPos, const vector3& shooterVel,
                                                      float shooterSpeed, const vector3& targetPos,
                                                      const vector3& targetVel);
    void uniquePixelColour(float low, float high);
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

    InterpolEntData& getInterpolData() { return m_interpolData; }
    float getExistTime() const { return m_existTime; }
    float getLastSpeed() const { return m_lastSpeed; }
    const vector4& getUniquePixelColour() const { return m_uniquePixelColour; }
    const Collision::OBB& getOrientedBox() const { return orientedBox; }
    const Collision::Capsule& getAvoidanceCapsule() const { return avoidanceCapsule; }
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
