// The legacy static data of one kind of simulation object: one record per type path and name,
// shared by every object of that type, found through staticGet.
//
// Ownership: the registry owns every record from its first staticGet to staticClose, which runs
// once at program end (the application start-up list), so records loaded in one game serve the
// next. Objects point at theirs. Game thread only.
//
// Unlike the current edition's record, this one carries no number, string or tag property sets and
// no rules symbol: a record never goes stale with the game rules.
#pragma once

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntType.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/PatchID.h"

class DockPathStatic;
class HierarchyStatic;
class IFF;
class IFFChunk;
class MadHeader;
class MadStateStatic;
class Mesh;
class NavLightStatic;
class RenderModel;

class EntStatic {
public:
    // The model read from a type's mesh file: its joint tree (with the root joint's box from the
    // bounding volume, the joints' collision data and battle-scar reference meshes), its mesh, its
    // render model (the types that have one) and its bounding sphere. Owns all.
    struct Model {
        Model();
        ~Model();
        Model(const Model&) = delete;
        Model& operator=(const Model&) = delete;

        // The root joint's box (centre, axes, half extents in the model's frame); empty without one.
        Collision::OBB GetLocalOBB() const;

        Collision::Sphere boundingSphere;
        HierarchyStatic* hierarchy;
        Mesh* mesh = nullptr;
        RenderModel* renderModel = nullptr;
        // The model's navigation lights, made by the view's reader of its DTRM (null without a
        // view); display data the simulation never reads.
        std::shared_ptr<NavLightStatic> navLights;
        // The type's mesh animations (ships, missiles and subsystems with a .mad file; array-owned,
        // delete[]), or null.
        MadHeader* madHeader = nullptr;
        // The dock and launch paths of a ship model's DOCK chunk (none without one), which every
        // type loaded from the model copies into its hold data.
        std::vector<std::shared_ptr<const DockPathStatic>> dockPaths;
        // The file the model was read from, and the types that have its engine burns and glows:
        // those belong to each type, so a type taking the model from the cache reads them anew.
        std::string path;
        std::vector<const EntStatic*> engineChunkTypes;
    };
    struct LoadingEnv;
    // A sound patch of the type, by the marker index its definition gave it: the patch, the value
    // the marker last had (-1 for none yet) and its name.
    struct PatchMarker {
        PatchID soundPatch;
        int32_t value = -1;
        std::string name;
    };

    EntStatic(EntType type, const std::string& name);
    // Slots 0 and 1.
    virtual ~EntStatic();
    EntStatic(const EntStatic&) = delete;
    EntStatic& operator=(const EntStatic&) = delete;

    // A plain record of that type and name in the registry (the one there already when there is);
    // a weapon-fire type gets its own kind of record, naming no effects.
    static EntStatic* Create(const std::string& name, EntType type);

    // Slots 2 to 7: the steps after a definition filled the record, and the model's loading.
    virtual void postStaticLoad();
    virtual void OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel);
    virtual bool LoadModelBegin(EntType type, const char* name);
    virtual void LoadModelExecute();
    virtual void LoadModelEnd(const char* key);
    virtual bool LoadModelFromCache(const char* key);

    // Loads the record's model once per key: an empty name means the record's own.
    void LoadModel(const char* name);
    // The model being read between LoadModelBegin and LoadModelEnd (for the handlers of its
    // chunks), else null.
    Model* loadingModel() const;
    // The rest position of the model's joint `name` and, when the joints "<name>Heading" and
    // "<name>Left" are there too, the orientation they point out (rows left, up, heading,
    // inverted). Without the joint both are left as they are.
    void loadOrientation(const char* name, matrix3& orientation, vector3& position) const;

    EntType getEntType() const { return type; }
    const std::string& getName() const { return name; }
    // How long a dying object stays in the world before it is removed (0: at once).
    float getEntDieTime() const { return entDieTime; }

    int32_t GetAttackFamilyIndex() const;
    int32_t GetBuildFamilyIndex() const { return BuildFamily; }
    int32_t GetDockFamilyIndex() const { return DockFamily; }
    int32_t GetAvoidanceFamilyIndex() const { return AvoidanceFamily; }
    int32_t GetDisplayFamilyIndex() const { return DisplayFamily; }
    int32_t GetArmourFamilyIndex() const { return ArmourFamily; }
    int32_t GetUCFamilyIndex() const { return UnitCapsFamily; }
    int32_t GetUCShipTypeIndex() const { return UnitCapsShipType; }

    static const char* GetMeshExt() { return "pmx"; }
    // "Invisible" 0, "Mesh" 1, "SoftDot" 2, "HardDot" 3, compared exactly; anything else is a
    // fatal report and 0.
    static int32_t convertStringToSMRepresentation(const std::string& text);
    // Whether the greebles fade between greeblesStartFade and greeblesOff (on by default) or stay
    // fully drawn until greeblesOff.
    static void setGreebleAlphaInterp(bool on);

    // The level of detail at a camera distance from the current one: up past each upLOD distance,
    // back down only below the level's downLOD distance.
    uint32_t computeLOD(float distance, uint32_t current) const;
    // The alpha of the greebles at a camera distance.
    float computeGreebleAlpha(float distance) const;

    // The defaults, row by row as the definition keys pair them.
    float entDieTime = 0.0f, deadEntFadeTime = 1.0f;
    float maxhealth = 1000.0f, regentime = 0.0f, minRegenTime = 0.0f;
    float relativeMoveFactor = 2.0f;
    // The near-plane-of-interest scale near and far and the camera distances it blends between.
    float dscl = 0.0f, dsclRange = 0.0f, dsclFar = 0.0f, dsclFarRange = 0.0f;
    float minLOD = 0.1f, detailLevel = 0.5f;
    // The tactical overlay's icon, scale and fade distances per level.
    uint32_t TOIcon = 0;
    float TOScale = 1.0f;
    float TODistanceFade0 = 5000.0f, TODistanceDisappear0 = 4000.0f;
    float TODistanceFade1 = 1000.0f, TODistanceDisappear1 = 800.0f;
    float TODistanceFade2 = 20000.0f, TODistanceDisappear2 = 16000.0f;
    float TOGroupScale = 1.0f, TOGroupMergeSize = 0.01f;
    float mouseOverMinFadeSize = FLT_MAX, mouseOverMaxFadeSize = FLT_MAX;
    // Beyond meshRenderLimit no mesh is drawn (its last fifth fades out); a dot is drawn nearer
    // than dotRenderLimit.
    float meshRenderLimit = 1000.0f, dotRenderLimit = 10.0f;
    // The least camera distance, in radii over the sine of half the field of view.
    float minimumZoomFactor = 1.0f;
    int32_t healthBarStyle = 0;
    float selectionPriority = 50.0f;
    // Camera distances: the greebles start to fade at the first and are gone at the second (both
    // 0: never fade). A non-zero greeblesOff also makes precise picking follow the levels of detail.
    float greeblesStartFade = 0.0f, greeblesOff = 0.0f;
    // Where precise picking ends (preciseSelectionLimit 0: from the levels of detail).
    float selectionLimit = FLT_MAX;
    float preciseSelectionLimit = 0.0f, preciseATILimit = 0.0f, selectionSizeMin = 0.0f, selectionSizeMax = 0.0f;
    // The family indices, -1 for none.
    int32_t AttackFamily = -1, BuildFamily = -1, DockFamily = -1, AvoidanceFamily = -1, CollisionFamily = -1;
    int32_t DisplayFamily = -1, AutoFormationFamily = -1, ArmourFamily = -1;
    int32_t UnitCapsFamily = -1, UnitCapsShipType = -1;
    // The sensors view's representation: 0 invisible, 1 the mesh, 2 a soft dot, 3 a hard dot.
    int32_t SMRepresentation = 0;
    int32_t battleScarMaxTriBase = 0, battleScarMaxTriInc = 0;
    float SMHighlightDistMin = 1000000.0f, SMHighlightDistMax = 1000000.0f;
    float blobNamePriority = 0.0f;
    // Whether fog may cover objects of the type, whether they cast shadows and blink.
    bool canHaveFog = true, canHaveShadows = true, canBlink = true;
    bool alwaysInRenderList = false, visibleInSecondary = false;
    // The effects a hyperspace jump shows and plays instead of the race's (empty: the race's).
    std::string alternativeHyperspaceV, alternativeHyperspaceA;
    float alternativeHyperspaceTime = 0.0f;
    // Ascending distances the levels of detail step up at, and back down at (below upLOD's: the
    // step keeps a margin).
    std::vector<float> upLOD, downLOD;
    // The size of the sensors view's dot.
    float pixelSize = 1.0f;
    // The dot's colour (red, green, blue, alpha), for the mesh objects and resources that set it.
    float pixelColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    EntType type;
    std::string name;
    std::wstring displayedName;
    std::wstring entDescription;
    std::wstring blobName;
    // Copied from the model once it loads.
    Collision::Sphere boundingSphere;
    // The joint tree of the type's model (the model's, or one a test hangs on; null without).
    HierarchyStatic* hierarchy = nullptr;
    // Shared by every record of the same model key.
    std::shared_ptr<Model> model;
    // Only while a model loads.
    LoadingEnv* loadingEnv = nullptr;
    // The time stamp of the definition file the record was last read from (0: none read).
    uint32_t fileTimeStamp = 0;
    // The animation states of the type, read once after its definition (none for kinds without).
    std::shared_ptr<MadStateStatic> madStatic;
    void setMADStatic(MadStateStatic* states);
    // The definition's sound patches by marker index (loadShipPatchList), the first given for an
    // index kept.
    std::map<uint32_t, PatchMarker> patchMarkers;
};

class EntRigidBodyStatic : public EntStatic {
public:
    EntRigidBodyStatic(EntType type, const std::string& name) : EntStatic(type, name) {}
    // A plain record (no definition file).
    static EntRigidBodyStatic* Create(const std::string& name, EntType type);

    float mass = 10.0f;
};

class EntWithMeshStatic : public EntRigidBodyStatic {
public:
    EntWithMeshStatic(EntType type, const std::string& name) : EntRigidBodyStatic(type, name) {}
    ~EntWithMeshStatic() override;

    // The base steps, then a trace for each brake time above its acceleration time.
    void postStaticLoad() override;
    void OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel) override;
    bool LoadModelBegin(EntType type, const char* name) override;
    void LoadModelExecute() override;
    void LoadModelEnd(const char* key) override;
    bool LoadModelFromCache(const char* key) override;

    float thrusterAccelTime = 1.0f, mainEngineAccelTime = 1.0f, rotationAccelTime = 1.0f;
    float thrusterBrakeTime = 0.5f, mainEngineBrakeTime = 0.5f, rotationBrakeTime = 0.5f;
    float thrusterMaxSpeed = 5.0f, mainEngineMaxSpeed = 10.0f, rotationMaxSpeed = 0.1f;
    // Radians.
    float tumbleStaticX = 0.0f, tumbleStaticY = 0.0f, tumbleStaticZ = 0.0f;
    float tumbleDynamicX = 0.0f, tumbleDynamicY = 0.0f, tumbleDynamicZ = 0.0f;
    float tumbleSpecialDynamicX = 0.0f, tumbleSpecialDynamicY = 0.0f, tumbleSpecialDynamicZ = 0.0f;
    // The cosine of the angle off the heading within which the main engine pushes (0: 90 degrees).
    float accelerationAngle = 0.0f;
    vector3 latchPosition;
    matrix3 latchOrientation = matrix3::ident;
    vector3 salvagePosition;
    matrix3 salvageOrientation = matrix3::ident;
    // The definition's one buffer; the record frees it.
    char* buffer = nullptr;
};

// A level of detail forced for every object (debugging): gForcedLOD - 1, or 0 for 0.
extern bool gbForceLOD;
extern uint32_t gForcedLOD;

// The data sub-folder of each kind.
extern const char* const EntTypePath[NUMBER_EntTypes];
// The data sub-folder of a kind ("" for a value outside the kinds).
const char* staticTypePath(EntType type);
// ASCII letters upper-cased, as registry keys and model names fold them.
std::string staticUpperCased(const std::string& text);

// "data:<type path>\\<name>\\<name>.<ext>" into `out` (kPathMax + 1 bytes); whether it exists.
bool staticGetMeshFilename(EntType type, const std::string& name, char* out, const char* ext);
// "data:<type path>\\<name>\\buildIcon_800.tga" for windows under 1024 wide, "_1024" otherwise, into
// `out` (kPathMax + 1 bytes) when that file exists; else `out` is empty and the answer false.
bool staticGetBuildIconFilename(EntType type, const std::string& name, char* out);
// Drops the models read so far (the cache of models by key), for the start-up entry
// "StaticModelReg" and tests.
void staticModelsClear();
// The registry key: the type path, a backslash and the name, upper-cased for Ship and SubSystem.
std::string staticKey(EntType type, const std::string& name);
// The record of that type and name, made (and its model loaded) on first use; with `reload` an
// existing record is filled again. Null when the type's creator fails.
EntStatic* staticGet(EntType type, const std::string& name, bool reload);
// Every record made so far, in key order; nothing is read.
void staticLoadedRecords(std::vector<const EntStatic*>& out);
// The game start-up list's entry: nothing to do, the records outlive games.
bool staticInit();
// The application start-up list's shut-down: frees every record and clears the weapon types.
bool staticClose();
