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
//
// What every object declares alike, whichever interface it has, is both editions': the flag,
// health and identity members (Ent_common.inl) and the tick and transform slots
// (Ent_transformSlots.inl), included into the class where the slots fall.
#pragma once

#include <vector>

#include "Source/Engine/Ent_commonTypes.h"
#include "Source/Engine/Interpolation.h"

class Camera;
class MeshInstance;
class Selection;
class SubSystem;
class vector4;

class Ent : public SaveObject {
public:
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
        // The picker's marks: being swept by a band box, under the mouse, in hot-key group g
        // (0x8 << (g - 1)).
        LF_Selecting = 0x2,
        LF_MouseOver = 0x4,
        LF_HotKeyGroup1 = 0x8,
        LF_NotSelectable = 0x800000,
        LF_Hidden = 0x1000000,
        LF_OutOfView = 0x4000000,
    };

#include "Source/Engine/Ent_common.inl"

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
    const EntWithMesh* getEntMeshPtr() const { return const_cast<Ent*>(this)->getEntMeshPtr(); }
    virtual EntRigidBody* getEntRigidBodyPtr() { return nullptr; }
    // Setting the flag takes the object out of the broad phase; clearing it puts it back.
    virtual void setInHyperspace(bool inHyperspace);
    // Picking and drawing: the view's (qv_simview_prevel).
    virtual SelTarg* getSelTarg() const;
    // The picker's spelling (there is one target per object here).
    SelTarg* getSelTarg(int) const { return getSelTarg(); }
    virtual void computeSelTarg(const Camera* camera);
    virtual SelTarg* getMetaSelTarg() const;
    SelTarg* getMetaSelTarg(int) const { return getMetaSelTarg(); }
    virtual void render(matrix4& transform);
    // One tick (update) regenerates health and returns false.
#include "Source/Engine/Ent_transformSlots.inl"
    virtual bool isMoving() const { return false; }
    virtual bool isRotating() const { return false; }
    // As setInHyperspace, for the sleeping flag.
    virtual void setSleepingFlag(bool sleeping);
    // Takes the object off every watched selection holding it and out of the broad phase.
    virtual void RemoveFromSimulation() { RemoveAllSimData(); }
    virtual bool HasRigidBody() const { return false; }
    virtual float getMaxHealth() const;
    virtual float getHealthRegenMultiplier() const { return 1.0f; }
    // The damage rule; returns the health it took.
    virtual float takeDamage(float damage, const char* effectName, uint32_t attacker, ReasonDied reason);
    virtual void makeDead(ReasonDied reason, uint32_t attacker);
    virtual float getEntDieTime() const;
    virtual void doDeathEffects(const char* effectName);
    // Tells the view (its visuals' scars heal when health rises); overrides add their own.
    virtual void onHealthChange(float delta);
    virtual void getTargetOnEnt(const vector3& from, vector3& offset, vector3& direction, float spread) const;
    virtual void UpdateCollisionProxies();

    // The watched selections holding the object (Ent_observers.cpp): each stands in the list once
    // from insertion to removal; leaving the simulation (RemoveAllSimData, also as the object is
    // deleted) takes the object off each of them, first entry first.
    void AddObserver(Selection* selection) { observers.push_back(selection); }
    void RemoveObserver(Selection* selection);
    uint32_t observerCount() const { return static_cast<uint32_t>(observers.size()); }
    void RemoveAllSimData();

    // Below the maximum only: adds, clamps and reports the change. Returns the health.
    float increaseHealth(float amount);
    // Not a slot here.
    void UpdateBoundingVolumes();
    // The world bounding sphere.
    Collision::Sphere GetAOESphere() const { return boundingSphere; }
    // This object keeps no oriented box of its own: whoever steers round it (the ships' and the
    // formations' path finders, the boxes round asteroid clusters) takes the cube round its
    // bounding sphere, turned with the object.
    Collision::OBB getOrientedBox() const;
    // The object as a subsystem, or null.
    SubSystem* getSubSystemPtr();
    // The render interpolation record: drawing refreshes and reads it, the simulation never does.
    InterpolEntData& getInterpolData() { return m_interpolData; }
    const InterpolEntData& getInterpolData() const { return m_interpolData; }
    // Where the object's centre is drawn: its render record's blend, or its bounding sphere's
    // centre until the record has taken a tick.
    vector3 getInterpolatedGeometricCenter() const
    {
        return m_interpolData.isBrandNew() ? boundingSphere.Center : m_interpolData.getInterpolGeometricPosition();
    }
    // The point where this object, flying at its speed (a ship's in formation), meets the target.
    vector3 predictIntersectionPointWithTarget(const Ent* target) const;
    static vector3 predictIntersectionPointWithTarget(const vector3& shooterPos, const vector3& shooterVel,
                                                      float shooterSpeed, const vector3& targetPos,
                                                      const vector3& targetVel);

    // Drawing (the view's, EntRender.cpp). The fog at the object's camera distance; a type fog may
    // not cover gets alpha 0. Whether the fog shows (its alpha is not 0).
    bool computeFogColour(vector4& colour) const;
    // Raises a camera distance to the least the type allows: radius x minimumZoomFactor over the
    // sine of half the viewport's vertical field of view (times its aspect ratio below 1).
    void validateZoomDistance(float& distance) const;
    // The instance of the type's mesh the object draws, or null: the one the game renderer attached
    // when the object took its type (released with the object, or when it takes its type again),
    // or one handed in, which its giver keeps (the attached one is released first).
    MeshInstance* getMeshInstance() const { return meshInstance; }
    void setMeshInstance(MeshInstance* instance)
    {
        releaseMeshInstance();
        meshInstance = instance;
    }
    uint32_t getCurrentLOD() const { return currentLOD; }
    // The render lists' (the viewer's): whether the object is on them, and whether its type is
    // drawn whatever the player sees of it (copied from the type; never saved).
    bool isInRenderList() const { return m_bIsInRenderList; }
    void setSelecting(bool on) { SetBits(m_localFlags, LF_Selecting, on); }
    void setMouseOver(bool on) { SetBits(m_localFlags, LF_MouseOver, on); }
    void setInGroup(int group, bool on) { SetBits(m_localFlags, LF_HotKeyGroup1 << (group - 1), on); }
    bool isSelecting() const { return (m_localFlags & LF_Selecting) != 0; }
    bool isMouseOver() const { return (m_localFlags & LF_MouseOver) != 0; }
    bool isInGroup(int group) const { return (m_localFlags & (LF_HotKeyGroup1 << (group - 1))) != 0; }
    void setInRenderList(bool on) { m_bIsInRenderList = on; }
    bool isAlwaysInRenderList() const { return m_bAlwaysInRenderList; }
    // A cinematic's ship is drawn whatever the fog shows until the game takes it over.
    void setAlwaysInRenderList(bool on) { m_bAlwaysInRenderList = on; }
    // The near-plane-of-interest scale the object is drawn and culled with (its kind computes it
    // for the camera: the mesh objects, weapon fire); 0 for the others.
    float getCurrentDscl() const { return m_currentDscl; }
    // The frame counter of the frame the weapon-fire or waypoint pass last drew the object in (0:
    // never); drawing state, never saved.
    uint32_t getLastDrawnFrame() const { return m_lastDrawnFrame; }
    void setLastDrawnFrame(uint32_t frame) { m_lastDrawnFrame = frame; }

protected:
    static void SetBits(uint32_t& word, uint32_t bits, bool on) { word = on ? (word | bits) : (word & ~bits); }

    std::vector<Selection*> observers;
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
    MeshInstance* meshInstance = nullptr;
    // Whether meshInstance is the one the game renderer attached (the object releases it).
    bool m_meshInstanceAttached = false;
    uint32_t currentLOD = 0;
    float m_currentDscl = 0.0f;
    bool m_bIsInRenderList = false;
    bool m_bAlwaysInRenderList = false;
    uint32_t m_lastDrawnFrame = 0;
    // Drawing state, never saved: made again from the object's transform as it draws.
    InterpolEntData m_interpolData{nullptr};

private:
    friend struct EntSaveRows;
    // The attached instance released (a handed-in one only forgotten).
    void releaseMeshInstance();
};
