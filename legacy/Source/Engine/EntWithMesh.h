// The legacy mesh object: an object with an owner player and a mesh (ships, subsystems, missiles,
// resources). It keeps the 53 slots of the legacy Ent and adds eight, in this order:
// updateTimeOfDeath, getMainEngineUsage, setPlayerOwner, animationFinished, render (camera and
// proxy), customRender, spawnDebris, spawnSkeleton.
//
// A killed object whose type has a die time stays in the world with its time of death set (unless
// it sleeps) and is handed to the universe when the time has run out.
//
// Ownership: the object owns its joint hierarchy instance (over its type's joint tree), its
// animation state and latch manager (the restoring construction makes neither: they come back from
// the saved game with their own saves, the animation state behind a marker, its animators bound
// again by name in the post-restore), the navigation lights and engine trails its kind gives it (either may be null)
// and its picking targets: the plain one it falls back on and a precise or box one over the
// hierarchy. The latch manager is saved with the object (its pointer row). The picking targets, lights and trails are the view's classes, made and deleted by
// the view's members (EntWithMeshRender.cpp). Destruction deletes the latch manager, the animation
// state, the lights, an owned picking target, the hierarchy and the trails, in this order. The
// owner player is not owned. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

class AnimatorMad;
class Camera;
class EngineTrailSystem;
class HierarchyDynamic;
class HierarchyJoint;
class LatchManager;
class MadHeader;
class MadState;
class MeshRenderProxy;
class NavLights;
class NavLightStatic;
class Player;
class TeamColour;

class EntWithMesh : public EntRigidBody {
public:
    // The team-colour registry's handle of no colour.
    static constexpr uint32_t kNoTeamColour = 0xFFFFFFFFu;

    EntWithMesh(EntType type, const char* name, bool saveable, Player* owner);
    EntWithMesh(EntType type, SaveGameData* data);
    ~EntWithMesh() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // EntRigidBody's, initComponents, then the animation state's.
    void postRestore() override;
    const char* saveToken() const override { return "EntWithMesh"; }
    EntWithMesh* getEntMeshPtr() override { return this; }
    SelTarg* getSelTarg() const override;
    void computeSelTarg(const Camera* camera) override;
    SelTarg* getMetaSelTarg() const override;
    // The group target standing for the object this frame (the selector's), or none; the picker's
    // spelling (one target per object here).
    SelTarg* getMetaSelTarg(int) const { return m_metaSelTarg; }
    void setMetaSelTarg(int, SelTarg* target) { m_metaSelTarg = target; }
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    // As Ent's, and a ship with an owner is published as removed; a death of reason 0 or 1 of an
    // object awake whose type has a die time only sets the time of death.
    void makeDead(ReasonDied reason, uint32_t attacker) override;

    // Counts a dying object's time down; once it has run out the object spawns its debris and
    // skeleton and goes to the universe. False from then on.
    virtual bool updateTimeOfDeath(float dt);
    virtual float getMainEngineUsage() const { return 0.0f; }
    virtual void setPlayerOwner(Player* owner);
    // The animation callback's event: 0 ended, 1 paused, 2 stopped.
    virtual void animationFinished(AnimatorMad* animator, int32_t event) {}
    // The view's (qv_simview_prevel).
    virtual void render(const Camera* camera, MeshRenderProxy& proxy);
    virtual void customRender(const Camera* camera, MeshRenderProxy& proxy);
    virtual void spawnDebris() {}
    virtual void spawnSkeleton() {}
    using Ent::render;

    Player* getPlayerOwner() const { return m_playerOwner; }
    // Whether that player and the owner are allied (a player is its own ally); false when either
    // is missing.
    bool isAlliedWith(const Player* player) const;
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    // The joints' frames for the drawn frame (nothing without a hierarchy); drawing only.
    void updateJointTxfm();
    // The hierarchy's joint "Root" (null when the tree has none).
    HierarchyJoint* getRootJoint() const { return m_rootJoint; }
    MadState* getMadState() const { return m_madState; }
    // The type's mesh animations (null without a .mad file).
    MadHeader* getMadHeader() const;
    // Advances the animators on the hierarchy (their states' script calls come from here).
    void updateAnimators(float dt);
    // Plays the type's mesh animation of that name on the hierarchy, its end told to
    // animationFinished: false when the type has no such animation or the object no hierarchy.
    bool startAnimation(const char* name);
    // The named effect events the animation scripts start and end: the names running, each once,
    // in the order they started.
    void startEffectEvent(const char* name, float time);
    bool runningEffectEvent(const char* name) const;
    void stopEffectEvent(const char* name);
    const std::vector<std::string>& getRunningEffects() const { return m_runningEffects; }
    LatchManager* getLatchManager() const { return m_latchManager; }
    // Latching another object to this one (the carrying side): the latch manager carries it from
    // then on, where it is (the first form) or sliding to a point and orientation in this object's
    // frame; unLatchObject lets go of it; the objects latched here, each once, in the order they came.
    bool latchObject(EntWithMesh* other, bool flag);
    bool latchObject(EntWithMesh* other, const vector3& position, const matrix3& orientation, bool flag);
    void unLatchObject(EntWithMesh* other);
    // Moves the place of an object latched here by `delta` in this object's frame.
    void moveLatchedObject(EntWithMesh* other, const vector3& delta);
    std::vector<EntWithMesh*> getAllLatchedObjects() const;
    // Told by the latch manager when it takes an object on; the manager's own update tells when
    // nothing is held.
    void noteLatchHeld() {}
    // A point of this object's frame in world space.
    vector3 getPositionOfBSPosition(const vector3& bodyPoint) const;
    NavLights* getNavLights() const { return m_navLights; }
    EngineTrailSystem* getEngineTrails() const { return m_engineTrails; }
    // The kinds with lights or trails hand them over here; the object owns them from then on (an
    // earlier one is deleted).
    void setNavLights(NavLights* lights);
    // The navigation lights of the type's model (null without a model or lights; the view's).
    std::shared_ptr<const NavLightStatic> getNavLightStatic() const;
    void setEngineTrails(EngineTrailSystem* trails);
    // Binds the hierarchy to the type's joint tree when it has none yet (a restored object learns
    // its type in its post-restore) and chooses the picking targets for it.
    void initComponents();
    uint32_t getTeamColourHandle() const { return m_teamColourHandle; }
    // The colour the object is drawn in when campaigns keep original colours (a registry handle).
    void setTeamColourHandle(uint32_t handle) { m_teamColourHandle = handle; }
    // -1 while alive or while no die time runs.
    float getTimeOfDeath() const { return m_timeOfDeath; }
    // The alpha the object draws with. While the visuals service runs, its visual's (the fog of
    // war's fades, the sensors view's blink, the view's alpha; SimHooks::Effects::meshAlpha);
    // otherwise the object's own, 1 unless something drawing without the service (a tool, a test)
    // sets it. Drawing state, never saved, never read by the simulation.
    float getMeshAlpha() const;
    void setMeshAlpha(float alpha) { m_meshAlpha = alpha; }
    // The stamp of the team colour last written into the mesh instance's shaders (drawing state,
    // never saved): the ship's shader step writes the colours again only when it changes.
    static constexpr uint32_t kNoColourApplied = 0u;
    uint32_t appliedTeamColour() const { return m_appliedTeamColour; }
    void setAppliedTeamColour(uint32_t stamp) { m_appliedTeamColour = stamp; }

    // How the object shows for the camera: 0 not drawn, 3 too far for anything, 4 a dot, 5 the
    // mesh, with its alpha (1, or fading out over the last fifth of the mesh's reach).
    enum MeshInView : int32_t { MIV_None = 0, MIV_Far = 3, MIV_Dot = 4, MIV_Mesh = 5 };
    int32_t checkMeshInView(const Camera* camera, float* alpha) const;
    // The camera depths below which a precise target tests triangles and a box target (or the
    // precise target's box) tests its box, by the type's precise-selection limit, greebles and
    // levels of detail.
    struct PickBand {
        float triangleLimit;
        float boxLimit;
    };
    static PickBand preciseSelectionBand(const EntStatic& type);
    static float boxSelectionReach(const EntStatic& type);
    // Picking (the view's): a precise target over a hierarchy with a mesh, with the band above; a
    // box target over any other tree with the box reach; the plain target without a tree.
    void SetPreciseSelection();
    // The near-plane-of-interest scale at the object's camera distance (0 for the kinds that
    // keep their size, and for every object while g_bUseNLips is off).
    void computeDscl(float distance);

    // Drawing through the hierarchy (the view's). renderStart keeps the frame's counter and the
    // root transform (orientation and position, scaled by 1 + the scale above), renderMesh draws
    // the hierarchy under it, renderEnd does nothing.
    void renderStart(const Camera* camera, MeshRenderProxy& proxy);
    void renderMesh(const Camera* camera, MeshRenderProxy& proxy, uint32_t lod, float alpha, const vector4& fog,
                    int32_t mode);
    // As above with the detail layer's alpha given (a ship's pass fades greebles by its own
    // tuning and never above the mesh).
    void renderMesh(const Camera* camera, MeshRenderProxy& proxy, uint32_t lod, float alpha, float detailAlpha,
                    const vector4& fog, int32_t mode);
    void renderEnd(const Camera* camera, MeshRenderProxy& proxy) {}
    // The type's level of detail at the true distance from the camera.
    uint32_t getLOD(const Camera* camera) const;
    uint32_t getLastRenderedFrame() const { return m_lastRenderedFrame; }
    const matrix4& getRootTransform() const { return m_rootTransform; }

    // Campaigns draw every object in the team colour it was made with rather than its owner's.
    static void UseOriginalTeamColour(bool on) { s_useOriginalTeamColour = on; }
    static bool usesOriginalTeamColour() { return s_useOriginalTeamColour; }
    // The registry's colour the object is drawn in: in original-team-colour mode its own handle (a
    // handle beyond the registry becomes 0 for good), otherwise its owner's.
    const TeamColour& getTeamColour();
    // A type drawn as a hard dot in the sensors view (representation 3) batches one point at the
    // object's position; the mesh representation (1) answers false and every other true, both
    // without drawing.
    bool renderDot(const Camera* camera, const vector4& colour, float size);
    // The relation of an owner to the current player the overlay draws by: 0 the current player
    // itself, 1 a player allied with it (both there), else 2.
    static int32_t overlayRelation(const Player* owner);
    // The full-health colour of the overlay template of its owner's relation; white without that
    // template (the view's: the interface's highlight of the object).
    vector4 getHighlightColour() const;

protected:
    Player* m_playerOwner = nullptr;
    HierarchyDynamic* m_hierarchy = nullptr;
    HierarchyJoint* m_rootJoint = nullptr;
    MadState* m_madState = nullptr;
    NavLights* m_navLights = nullptr;
    LatchManager* m_latchManager = nullptr;
    EngineTrailSystem* m_engineTrails = nullptr;
    uint32_t m_teamColourHandle = kNoTeamColour;
    float m_timeOfDeath = -1.0f;
    // The plain picking target the object falls back on, the one in use (it or an owned precise
    // or box target) and the group icon standing for it (not owned).
    SelTarg* m_plainSelTarg = nullptr;
    SelTarg* m_selTarg = nullptr;
    SelTarg* m_metaSelTarg = nullptr;
    // The orientation the box kinds of target read until the next computation (they keep it by
    // address); display state, never saved.
    matrix3 m_selTargOrientation = matrix3::ident;
    float m_meshAlpha = 1.0f;
    uint32_t m_appliedTeamColour = kNoColourApplied;
    uint32_t m_lastRenderedFrame = 0;
    matrix4 m_rootTransform = matrix4::ident;
    std::vector<std::string> m_runningEffects;

private:
    // The view's deletions of its parts (EntWithMeshRender.cpp): the owned precise or box target
    // (the plain one with `plainToo`), the lights, the trails.
    void deleteSelTargs(bool plainToo);
    void deleteNavLights();
    // Gives the object its type's navigation lights when the model has any and it has none yet.
    void makeNavLights();
    // The engine trails of its type's nozzles (none when the type has no nozzles or it has trails).
    void makeEngineTrails();
    void deleteEngineTrails();
    void lookUpRoot();

    static bool saveMadState(void* member, SaveGameData* data, SaveType type);
    static bool restoreMadState(void* member, SaveGameData* data);

    static const SaveData s_rows[4];
    static bool s_useOriginalTeamColour;
};

// Whether distant objects are drawn enlarged by their near-plane-of-interest scale (the player's
// option, set while a game runs; on until then).
extern bool g_bUseNLips;
