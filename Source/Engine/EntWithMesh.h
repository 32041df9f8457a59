// Objects with a jointed mesh and an owner player: ships, subsystems, missiles and resources.
//
// The object owns its joint hierarchy, mesh-animation state and latch manager, and the view's state
// of its drawing and picking (MeshPresentation: the render workspace, the selection targets, the
// navigation lights, the engine trails and the shader data set), which the view makes and deletes
// through the simulation's hooks; the owner player is not owned. A dead object with a die time stays in the world
// while the time counts down (updateTimeOfDeath, called at the end of the kinds' updates), spawns
// its debris and skeleton once when it runs out and is then handed to the universe. Objects
// latched to this one are carried by its latch manager, which is deleted (releasing them) when
// the object leaves the simulation. Game thread only.
#pragma once

#include <vector>

#include <string>
#include <utility>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"

struct SaveData;

class EngineTrailSystem;
class HierarchyDynamic;
class JointAnimStack;
class LatchManager;
class MeshPresentation;
class MeshRenderProxy;
struct MeshRenderWorkspace;
class MadHeader;
class MadState;
class NavLights;
class Player;
class SelTarg;
class ShipUIInfoList;
class TeamColour;
struct namedData;

class EntWithMesh : public EntRigidBody {
public:
    EntWithMesh(EntType type, const char* name, Player* owner, bool saveable);
    EntWithMesh(EntType type, SaveGameData* data);
    ~EntWithMesh() override;

    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    void prefetchSaveParts() const override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "EntWithMesh"; }
    bool isDeterministic() const override { return true; }

    EntWithMesh* getEntMeshPtr() override { return this; }
    const EntWithMesh* getEntMeshPtr() const override { return this; }
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    void makeDead(ReasonDied reason, uint32_t attackerPlayer, const char* name) override;
    // A point on the hull for weapons (body space) and its surface normal (world space); draws
    // three values from stream 3 when the type has a usable target box.
    void getTargetOnEnt(const vector3& from, vector3& offset, vector3& normal, float margin,
                        float centreBias) const override;

    // True while the object stays; false once a dead object's die time has run out.
    virtual bool updateTimeOfDeath(float dt);
    virtual float getMainEngineUsage() const { return 0.0f; }
    virtual void setPlayerOwner(Player* owner);
    // An animation started by startAnimation has ended (event 0), paused (1) or was stopped (2).
    virtual void animationFinished(AnimatorMad*, AnimatorMad::CallbackEvent) {}
    virtual void spawnDebris() {}
    virtual void spawnSkeleton() {}
    virtual bool shouldNotCollideWithEnt(Ent* other) const;
    virtual bool shouldNotAvoidEnt(Ent* other) const;
    virtual int UpdateShipInfoRecords(ShipUIInfoList*) { return 0; }

    Player* getPlayerOwner() const { return m_playerOwner; }
    // The owner's name, or an empty text.
    const wchar_t* getPlayerName() const;
    bool isAlliedWith(const Player* player) const;
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    // Takes ownership.
    void setHierarchy(HierarchyDynamic* hierarchy);
    // Joint stacks kept beside the mirrored hierarchy, for joints that are not part of the type's
    // tree; named exactly as given and owned by the object. Adding a name that is already there
    // gives the existing stack.
    JointAnimStack* addExtraJointStack(const char* name);
    // Exact (case-sensitive) name; null when there is none.
    JointAnimStack* findExtraJointStack(const char* name) const;
    // The type's mesh animation set, or null when it has none.
    MadHeader* getMadHeader() const;
    MadState* getMadState() const { return m_madState; }
    LatchManager* getLatchManager() const { return m_latchManager; }
    // Told by this object's latch manager when it takes on an object, so that the tick looks at
    // the manager only while it may hold something.
    void noteLatchHeld() { m_latchesMayHold = true; }
    // The live joint hierarchy mirrors the model's static one; the view makes the drawing and
    // picking state afresh.
    void initComponents();
    // The hierarchy recomputes the transforms of its moving joints.
    void updateJointTxfm();
    // Plays the named animation of the type's animation file; its end reaches animationFinished.
    // False when the type has no animation file or no animation of that name.
    bool startAnimation(const char* name);

    // Effect events: the mesh animation states and their script start and stop them by name and
    // ask which run (the script's answers may steer the animation, so the record is the
    // simulation's); the view is told of each start and stop. Not saved.
    struct StartedEffect {
        std::string name;
        float time;
    };
    // Records the start (name and render time) and marks the event running.
    void startEffectEvent(const char* name, float time);
    bool runningEffectEvent(const char* name) const;
    void stopEffectEvent(const char* name);
    // Every start, in order.
    const std::vector<StartedEffect>& getStartedEffects() const { return m_startedEffects; }

    // Joint positions: by name, the rest position in the model's static hierarchy; by stack, the
    // mirrored joint's current position. Model space, or with `world` carried by the object's
    // orientation and position (the interpolated ones for the interpolated forms). False for an
    // unknown name or a null stack (out unchanged).
    bool getJointPosition(const char* joint, vector3& out, bool world) const;
    bool getJointPosition(const JointAnimStack* stack, vector3& out, bool world) const;
    bool getInterpolatedJointPosition(const char* joint, vector3& out, bool world) const;
    bool getInterpolatedJointPosition(const JointAnimStack* stack, vector3& out, bool world) const;
    // The joint's rest orientation, with `world` followed by the interpolated orientation.
    bool getInterpolatedJointOrientation(const char* joint, matrix3& out, bool world) const;

    // Latching (the carrying side).
    bool latchObject(EntWithMesh* other, bool flag);
    bool latchObject(EntWithMesh* other, const vector3& position, const matrix3& orientation, bool flag);
    void moveLatchedObject(EntWithMesh* other, const vector3& position);
    void unLatchObject(EntWithMesh* other);
    std::vector<EntWithMesh*> getAllLatchedObjects() const;

    // Die time.
    void setMyEntDieTime(float seconds);
    void updateMyEntDieTime(float dt);
    float getMyEntDieTime() const { return m_entDieTime; }
    float getMyEntDieRatio() const;
    bool productsSpawned() const { return m_bProductsSpawned; }

    // Resources left behind: the totals over the type's death spawns, then the spawns themselves.
    void spawnResourceTotals(float* build, float* held, float* parent, float* absolute) const;
    void spawnResources(float buildCost, float heldRU, float parentRU);

    bool m_beingSalCap = false;

    // Drawing and picking (draw pass and interface only; nothing here feeds the simulation): defined
    // by the view (EntWithMeshRender.cpp), which keeps its state in the object's MeshPresentation.
    // What the draw pass does with an object this frame.
    enum DrawDecision : int32_t { Draw_Nothing = 0, Draw_NearOutOfView = 1, Draw_BeyondDots = 3, Draw_Dot = 4, Draw_Mesh = 5 };
    // How the overlays see an owner: the current player's own, an ally's, or anyone else's.
    enum OverlayRelation : int32_t { Overlay_Friendly = 0, Overlay_Allied = 1, Overlay_Enemy = 2 };
    static OverlayRelation overlayRelation(const Player* owner, const Player* current);
    // The view's state of the object (null while no view is installed).
    MeshPresentation* getPresentation() const { return m_presentation; }
    NavLights* getNavLights() const;
    EngineTrailSystem* getEngineTrails() const;
    // The near-plane-of-interest scale for `depth` along the nearest camera's view.
    void computeDscl(float depth);
    // The interpolated pose scaled by 1 + the near-plane-of-interest scale.
    void getRootTxfm(matrix4& out) const;
    // The draw decision; `alpha` (may be null) receives the mesh alpha for Draw_Mesh.
    int32_t checkMeshInView(float* alpha) const;
    using Ent::render;
    int32_t render(MeshRenderProxy& proxy);
    // False (nothing drawn) for a type shown as a mesh in the sensors view.
    bool renderDot(const vector4& colour, float size);
    // As renderDot, in exactly the colour given.
    bool renderDotIn(const vector4& colour, float size);
    void customRender(MeshRenderProxy& proxy);
    void renderMesh(const matrix4& root, MeshRenderProxy& proxy, uint32_t lod, int flags);
    void resetRenderedFlags();
    bool hasBeenRenderedAt(float distance) const;
    float getRenderedDistance() const { return m_renderedDistance; }

    // The per-frame record of the draw pass; ships and missiles fill it in renderUpdateWS.
    MeshRenderWorkspace& getRenderWorkspace();
    const MeshRenderWorkspace& getRenderWorkspace() const;
    // Fills the workspace for this frame (a ship fills its own, Ship::renderUpdateWS; `flags` is its
    // number of shadow slots); the base takes the visual's alpha, fade 1, the view mask and the
    // camera distance as depth, casts no shadow and hands its mesh to the proxy when in view
    // (unless kUpdateOnly).
    static constexpr int kUpdateOnly = 0x100;
    void renderUpdateWS(float dt, MeshRenderProxy& proxy, int flags);
    // The lights of the light manager that reach the bounding sphere (at most 8), then, with
    // count > 0, the beams among `beams` (three vector4 each) that reach the object.
    void renderUpdateWS_Lights(vector4* beams, int count);
    // The visual's alpha, or 1 when the visual does not draw a render model.
    float getMeshAlpha() const;
    // The visual's two alphas: the first returned, the separation alpha written (1 and 1 when the
    // visual does not draw a render model).
    float getSepAlphas(float& separationAlpha) const;

    // Team colour and shaders.
    // The team colour handle that means none (the view's registry checks it is its own).
    static constexpr uint32_t kNoTeamColour = 0xFFFFFFFFu;
    // Whether objects show their original team colours (campaign) rather than the players'.
    static void UseOriginalTeamColour(bool use) { s_useOriginalTeamColour = use; }
    static bool usesOriginalTeamColour() { return s_useOriginalTeamColour; }
    uint32_t getOriginalTeamColourHandle() const { return m_origTeamColourHandle; }
    // A colour of the object's own (scripts colour groups of ships): kept across owner changes.
    void setOriginalTeamColourHandle(uint32_t handle) { m_origTeamColourHandle = handle; }
    // The colour the object is drawn in: its creator's while UseOriginalTeamColour(true) holds,
    // else its owner's (a neutral white colour without a registry entry).
    const TeamColour& getTeamColour() const;
    // Sends the team colour and the object's shader values to every surface of its mesh instance,
    // once after each change (shadersDirty).
    void refreshShaders();
    void markShadersDirty() { shadersDirty = true; }
    bool areShadersDirty() const { return shadersDirty; }
    // The object's shader values (saved with it) become the type's, as when it is made.
    void copyTypeShaderValues();
    // With copyDefaults the shader values become the type's first; the type's shader properties
    // are copied into the view's data set pointing at the object's values.
    void buildShaderMap(bool copyDefaults);
    // Every surface instance of the mesh instance receives the set (nothing for null).
    void applyShaderDataSet(const std::vector<namedData*>* set);
    // Fills the global team-colour data set ("ENT_badge", "ENT_teamCol", "ENT_stripeCol") from the
    // colour, each channel raised to 1 / the renderer's gamma of that channel.
    static void HELP_SetupTCWS(const TeamColour& colour, uint32_t generation);
    // The global team-colour data set (sorted by identifier).
    static const std::vector<namedData*>& teamColourDataSet();
    const std::vector<namedData*>* getShaderDataSet() const;
    const std::vector<float>& getShaderProps() const { return m_shaderProps; }
    // One shader value (0-31) changes when it differs (or either is not a number), marking the
    // values changed; an index past the values changes nothing.
    void setShaderProp(uint32_t index, float value)
    {
        if (index >= m_shaderProps.size())
            return;
        float& held = m_shaderProps[index];
        if (held != value || held != held || value != value) {
            held = value;
            shadersDirty = true;
        }
    }
    uint32_t getTeamColourGeneration() const { return teamColourGeneration; }
    // The friendly, allied or enemy overlay's full-health colour for this object's owner.
    vector4 getHighlightColour() const;

    // Picking.
    // Chooses the primary and secondary selection targets for the hierarchy and the type's
    // selection and detail distances.
    void SetPreciseSelection();
    void computeSelTarg();
    // Index 0 primary, 1 secondary; null for any other index.
    SelTarg* getSelTarg(int index) const;
    SelTarg* getMetaSelTarg(int index) const;
    // Ships set their meta targets (not owned); null clears.
    void setMetaSelTarg(int index, SelTarg* target);

    static bool saveMadState(void* member, SaveGameData* data, SaveType type);
    static bool restoreMadState(void* member, SaveGameData* data);

protected:
    // Three values u from stream 3 give a direction (2u − 0.5 each, normalised; (0, 0, 1) when
    // zero), a fourth its length u · maxLength.
    static vector3 generateRandomVector(float maxLength);

    MeshPresentation* m_presentation = nullptr;
    float m_renderedDistance;
    bool shadersDirty = true;
    std::vector<float> m_shaderProps;
    Player* m_playerOwner = nullptr;
    float m_entDieTime = -1.0f;
    float m_entDieMax = -1.0f;
    HierarchyDynamic* m_hierarchy = nullptr;
    MadState* m_madState = nullptr;
    LatchManager* m_latchManager = nullptr;
    // False only once the manager was seen holding nothing (no record, no latched object) and
    // nothing has been latched since.
    bool m_latchesMayHold = true;
    uint32_t m_origTeamColourHandle;
    uint32_t teamColourGeneration = 0;
    bool m_bProductsSpawned = false;
    std::vector<StartedEffect> m_startedEffects;
    std::vector<std::string> m_runningEffects;
    std::vector<std::pair<std::string, JointAnimStack*>> m_extraJointStacks;  // owned stacks
    static bool s_useOriginalTeamColour;

private:
    void SetDotColour();
    vector3 jointInWorld(const vector3& position, bool interpolated) const;
    bool jointPosition(const char* joint, vector3& out, bool world, bool interpolated) const;
    bool jointPosition(const JointAnimStack* stack, vector3& out, bool world, bool interpolated) const;
    static const SaveData s_rows[10];
};

// The near-plane-of-interest scaling of distant objects (an option of the player's).
extern bool g_bUseNLips;

// Forwards an animator's end to its owner's animationFinished.
void EntWithMeshAnimationFinishedCallBack(EntWithMesh* owner, AnimatorMad* animator, AnimatorMad::CallbackEvent event);
