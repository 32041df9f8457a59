// The static data of one kind of simulation object: one record per type, shared by every object of
// that type for the whole run, found by kind and name through the registry.
//
// Ownership: the registry owns its records from their first staticGet to staticClose (or until a
// change of the game rules replaces a rules-dependent record). A record owns its tags and
// properties and, while its model loads, its loading state; it shares its model with the model
// cache (StaticModelRegistry), so a model read once serves every record of the same model key.
// Game thread only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntType.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/Mathlib/vector3.h"

class EngineTrailStatic;
class HierarchyStatic;
class IFF;
class IFFChunk;
class MadHeader;
class MadStateStatic;
class Mesh;
class NavLightStatic;
class NumProps;
class RenderModel;
class StrProps;
class TagSet;
class Family;
struct namedData;

// One patch script of a type's folder: extra mesh files, joints hidden and shown, joints added or
// moved, a radius.
struct PatchEdit {
    struct HardPoint {
        std::string name;
        std::string parentName;
        uint32_t nameId = 0;
        uint32_t parentId = 0;
        vector3 pos;
        vector3 rot;
        vector3 axis;
    };

    float priority = 1.0f;
    bool exclusive = false;
    float radius = -1.0f;
    std::vector<std::string> pmxFiles;
    std::vector<std::string> hide;
    std::vector<std::string> show;
    std::vector<HardPoint> hardPoints;
};

class EntStatic {
public:
    // The model read from the type's mesh file, shared by all records of one model key.
    struct Model {
        Model();
        ~Model();
        Model(const Model&) = delete;
        Model& operator=(const Model&) = delete;

        // The oriented box of the hierarchy's root joint, in model space (an empty box without a
        // root).
        Collision::OBB GetLocalOBB() const;

        // At most 8192.
        Collision::Sphere boundingSphere;
        HierarchyStatic* hierarchy;
        Mesh* mesh = nullptr;
        RenderModel* renderModel = nullptr;
    };
    struct PatchMarker {
        PatchID soundPatch;
        int32_t value = -1;
        std::string name;
    };
    // The merged result of all patch scripts of one model.
    struct PatchResult {
        ~PatchResult();
        Model* patchModel = nullptr;
        std::vector<std::string> hidden;
        std::vector<std::string> shown;
        std::vector<PatchEdit::HardPoint> hardPoints;
        float radius = -1.0f;
    };
    struct LoadingEnv;

    EntStatic(EntType type, const std::string& name);
    virtual ~EntStatic();
    EntStatic(const EntStatic&) = delete;
    EntStatic& operator=(const EntStatic&) = delete;

    // A plain record of the kind (no definition file).
    static EntStatic* Create(const std::string& name, EntType type);

    // The steps after a definition has filled the record.
    virtual void postStaticLoad();
    // Registers the handlers of the deterministic form DTRM of the mesh file.
    virtual void OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel);
    // Opens the mesh file and reads the patch scripts; false (nothing changed) without a file.
    virtual bool LoadModelBegin(EntType type, const char* name);
    virtual void LoadModelExecute();
    virtual void LoadModelEnd(const char* key);
    virtual bool LoadModelFromCache(const char* key);

    // Loads, or takes from the model cache, the record's model: the model named by the upper-cased
    // suffix, or by the type name for an empty suffix.
    void LoadModel(const char* suffix);
    void LoadRenderModelEvents();
    // Tags and properties of the type from its folder and the rules' folders.
    void loadTagsAndProps(const char* folder);
    // Position and orientation of a named joint with its "Heading" and "Left" companions.
    void loadOrientation(const char* name, matrix3& orientation, vector3& position) const;

    // The die time of a named death, or entDieTime for none or a name without its own.
    float getEntDieTime(const char* name) const;
    float GetAttackPriorityMultiplier() const { return AttackPriorityMultiplier; }
    // The level of detail for a distance, moving up past upLOD entries and down below downLOD.
    uint32_t computeLOD(float distance, uint32_t current) const;

    int32_t GetAttackFamilyIndex() const;
    int32_t GetCombatFamilyIndex() const;
    int32_t GetBuildFamilyIndex() const { return BuildFamily; }
    int32_t GetDockFamilyIndex() const { return DockFamily; }
    int32_t GetAvoidanceFamilyIndex() const { return AvoidanceFamily; }
    int32_t GetCollisionDamageFamilyIndex() const { return CollisionDamageFamily; }
    int32_t GetDisplayFamilyIndex() const { return DisplayFamily; }
    int32_t GetAutoFormationFamilyIndex() const { return AutoFormationFamily; }
    int32_t GetArmourFamilyIndex() const { return ArmourFamily; }
    const Family* GetAttackFamily() const;
    const Family* GetAvoidanceFamily() const;
    const Family* GetCollisionFamily() const;
    const Family* GetCollisionDamageFamily() const;
    const Family* GetBuildFamily() const;
    const Family* GetDockFamily() const;
    const Family* GetAutoFormationFamily() const;
    const Family* GetDisplayFamily() const;
    const Family* GetArmourFamily() const;

    // Supply pairs (family index of the unit-caps list, value), ascending by family.
    bool HasSupplyFamily(const char* family) const;
    float GetSupplyValue(int family) const;
    bool AllowSupplyValues(const float* available) const;
    void AccumSupplyValues(float* totals) const;
    void AccumSupplyValues(const int* families, float* totals, int count) const;

    static int32_t convertStringToSMRepresentation(const std::string& name);
    static void setGreebleAlphaInterp(bool) {}

    uint32_t fileTimeStamp = 0;
    float entDieTime = 0.0f;
    float deadEntFadeTime = 1.0f;
    std::map<std::string, float> specialDieTimes;
    float maxhealth = 1000.0f;
    float regentime = 0.0f;
    float minRegenTime = 0.0f;
    float relativeMoveFactor = 2.0f;
    NumProps* numberProperties = nullptr;
    StrProps* stringProperties = nullptr;
    TagSet* tags = nullptr;
    float dscl = 0.0f;
    float dsclRange = 0.0f;
    float dsclFar = 0.0f;
    float dsclFarRange = 0.0f;
    bool alwaysInRenderList = false;
    float minLOD = 0.1f;
    float detailLevel = 0.5f;
    uint32_t TOIcon = 0;
    float TOScale = 1.0f;
    float TODistanceFade0 = 5000.0f;
    float TODistanceDisappear0 = 4000.0f;
    float TODistanceFade1 = 1000.0f;
    float TODistanceDisappear1 = 800.0f;
    float TODistanceFade2 = 20000.0f;
    float TODistanceDisappear2 = 16000.0f;
    float TOGroupScale = 1.0f;
    float TOGroupMergeSize = 0.01f;
    float mouseOverMinFadeSize = FLT_MAX;
    float mouseOverMaxFadeSize = FLT_MAX;
    float meshRenderLimit = 1000.0f;
    float dotRenderLimit = 10.0f;
    bool visibleInSecondary = false;
    float minimumZoomFactor = 1.0f;
    int32_t healthBarStyle = 0;
    float selectionPriority = 50.0f;
    bool hasIcon = true;
    std::vector<float> upLOD;
    std::vector<float> downLOD;
    float selectionLimit = FLT_MAX;
    float preciseSelectionLimit = 0.0f;
    float preciseATILimit = 0.0f;
    float selectionSizeMin = 0.0f;
    float selectionSizeMax = 0.0f;
    std::string definitionName;
    int32_t substitutionIndex = -1;
    std::string specialCooldownName;
    float AttackPriorityMultiplier = 1.0f;
    int32_t AttackFamily = -1;
    int32_t CombatFamily = -1;
    int32_t BuildFamily = -1;
    int32_t DockFamily = -1;
    int32_t AvoidanceFamily = -1;
    int32_t CollisionFamily = -1;
    int32_t CollisionDamageFamily = -1;
    int32_t DisplayFamily = -1;
    int32_t AutoFormationFamily = -1;
    int32_t ArmourFamily = -1;
    int32_t supplyCount = 0;
    int32_t supplyFamilies[8] = {};
    float supplyValues[8] = {};
    bool noCombatGrouping = false;
    std::map<uint32_t, PatchMarker> patchMarkers;
    int32_t SMRepresentation = 0;
    float pixelSize = 2.0f;
    float pixelColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float SMFadeDistance = 50000.0f;
    float SMFadeMinAlpha = 0.1f;
    float SMPixelSize = 2.0f;
    int32_t battleScarCoverage = 0;
    int32_t battleScarBudgetLow = -1;
    int32_t battleScarBudetNext = -1;
    float SMHighlightDistMin = 1000000.0f;
    float SMHighlightDistMax = 1000000.0f;
    float minFalloffDamageDist = 0.0f;
    float maxFalloffDamageDist = 0.0f;
    float maxFalloffScuttleDamageDist = 0.0f;
    float explosiveDamageOnDeath = 0.0f;
    float maxFalloffForce = 0.0f;
    EntType type;
    std::string name;
    uint32_t nameIdentifier;
    std::string modelKey;
    uint32_t identifier = 0;
    std::wstring displayedName;
    std::wstring entDescription;
    std::wstring blobName;
    float blobNamePriority = 0.0f;
    bool canBlink = true;
    std::string alternativeHyperspaceV;
    std::string alternativeHyperspaceA;
    float alternativeHyperspaceTime = 0.0f;
    Collision::Sphere boundingSphere;
    uint32_t rulesDependency = 0;
    std::shared_ptr<Model> model;
    LoadingEnv* loadingEnv = nullptr;

    // The kinds whose mesh file carries the deterministic form and a drawable mesh.
    static bool HasMeshKind(EntType type);

protected:
    void DeleteLoadingEnv();
    // Ship and subsystem types: the name-hash identifier of the name, with this record as the
    // identifier's static data (released again when the record goes).
    void registerIdentifier();
    void releaseIdentifier();
};

class EntRigidBodyStatic : public EntStatic {
public:
    EntRigidBodyStatic(EntType type, const std::string& name) : EntStatic(type, name) {}
    static EntRigidBodyStatic* Create(const std::string& name, EntType type);

    float mass = 10.0f;
    float collisionDamageToModifiers[NUMBER_EntTypes] = {};
    float collisionDamageFromModifiers[NUMBER_EntTypes] = {};
};

class EntWithMeshStatic : public EntRigidBodyStatic {
public:
    // The mesh kinds' part of a model, shared like the model itself.
    struct Model {
        Model();
        ~Model();
        Model(const Model&) = delete;
        Model& operator=(const Model&) = delete;

        MadHeader* madHeader = nullptr;  // array-owned
        MadStateStatic* madStates = nullptr;
        // The view's parts: made and deleted through the simulation's hooks with the model.
        NavLightStatic* navLights = nullptr;
        EngineTrailStatic* engineTrails = nullptr;
    };
    // One object the type leaves behind when it dies.
    struct SpawnResource {
        EntType kind = EntType::Salvage;
        std::string typeName;
        uint32_t number = 0;
        float buildCostPercent = 0.0f;
        float heldResourcePercent = 0.0f;
        float parentResourcePercent = 0.0f;
        float absoluteResources = 0.0f;
        vector3 position;
        float positionRandom = 0.0f;
        vector3 rotation;
        float rotationRandom = 0.0f;
        vector3 velocity;
        float velocityRandom = 0.0f;
        vector3 angularVelocity;
        float angularVelocityRandom = 0.0f;
        float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float size = 0.0f;
        float sizeRandom = 0.0f;
    };
    struct TargetAxis {
        vector3 axis = vector3(0.0f, 1.0f, 0.0f);
        float value = -2.0f;
    };
    struct LoadingPair;

    EntWithMeshStatic(EntType type, const std::string& name);
    ~EntWithMeshStatic() override;

    void postStaticLoad() override;
    void OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel) override;
    bool LoadModelBegin(EntType type, const char* name) override;
    void LoadModelExecute() override;
    void LoadModelEnd(const char* key) override;
    bool LoadModelFromCache(const char* key) override;

    float calcSpeedvsAccuracy(float speed) const;
    float getStrikeGroupSpeed() const { return strikeGroupSpeed >= 0.0f ? strikeGroupSpeed : mainEngineMaxSpeed; }
    // Takes ownership of the states and keeps them in the shared mesh-kind model.
    void setMADStatic(MadStateStatic* states);
    // Keeps a copy and loads the spawned kind at once.
    void addResourceToSpawnWhenDying(const SpawnResource& spawn);

    float thrusterAccelTime = 1.0f;
    float mainEngineAccelTime = 1.0f;
    float rotationAccelTime = 1.0f;
    float thrusterBrakeTime = 0.5f;
    float mainEngineBrakeTime = 0.5f;
    float rotationBrakeTime = 0.5f;
    float thrusterMaxSpeed = 5.0f;
    float mainEngineMaxSpeed = 10.0f;
    float rotationMaxSpeed = 0.1f;
    float strikeGroupSpeed = -1.0f;
    float speedVsAccuracySpeeds[8] = {};
    float speedVsAccuracyValues[8] = {};
    int32_t speedVsAccuracyCount = 0;
    float descendPitch = 0.0f;
    float maxBankingAmount = 0.0f;
    float thrusterUsage = 0.0f;
    bool canSurround = false;
    float accelerationAngle = 0.0f;
    float goalReachEpsilon = 5.0f;
    // Radians.
    float tumbleStaticX = 0.0f, tumbleStaticY = 0.0f, tumbleStaticZ = 0.0f;
    float tumbleDynamicX = 0.0f, tumbleDynamicY = 0.0f, tumbleDynamicZ = 0.0f;
    float tumbleSpecialDynamicX = 0.0f, tumbleSpecialDynamicY = 0.0f, tumbleSpecialDynamicZ = 0.0f;
    vector3 targetBoxes[8][2];
    // The boxes in use: one past the highest box set.
    int32_t targetBoxCount = 0;
    TargetAxis targetAxes[8];
    // Shader channels and properties set by the definition (setShaderChannels, addShaderProp); a
    // property's data points into the channels.
    float shaderChannels[32] = {};
    std::vector<namedData*>* namedDataList = nullptr;
    vector3 latchPosition;
    matrix3 latchOrientation = matrix3::ident;
    vector3 salvagePosition;
    matrix3 salvageOrientation = matrix3::ident;
    int32_t shadowType = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::map<std::string, std::list<std::string>> latchPointLists;
    std::shared_ptr<Model> meshModel;
    LoadingPair* loadingPair = nullptr;
    std::vector<SpawnResource> deathSpawns;

protected:
    void DeleteLoadingPair();
};

// A predicate over records for staticGetMatchingStatics.
class StaticFinder {
public:
    virtual ~StaticFinder() = default;
    virtual bool operator()(const EntStatic* record) const = 0;
};

// A level of detail forced for every object (debugging): gForcedLOD - 1, or 0 for 0.
extern bool gbForceLOD;
extern uint32_t gForcedLOD;

// The data sub-folder of each kind.
extern const char* const EntTypePath[NUMBER_EntTypes];

// The registry key of a kind and name: the kind's path, a backslash and the name, the name
// upper-cased for Ship and SubSystem and used as it is for every other kind.
std::string staticKey(EntType type, const std::string& name);

// The record of a kind and name, made on first use; null when it cannot be made. With `reload`
// an existing record is filled again in place. A record that read rules data under other rules
// than the current ones is made anew (with its model read again).
EntStatic* staticGet(EntType type, const std::string& name, bool reload);
// The record of a ship (type 0) or subsystem (other types) by name-hash identifier.
EntStatic* staticGetId(EntType type, unsigned long id, bool reload);
// The first record of a kind in `typeMask` (bit per kind, ascending) under exactly that name; no
// case folding; null when none is loaded under it.
EntStatic* staticFind(const std::string& name, unsigned int typeMask);
void staticGetMatchingStatics(const StaticFinder& finder, std::list<EntStatic*>& out);
// A walk over every entry in registry order (entries may be null); null at the end. One walk at a
// time: a walk begun while another is under way is refused (reported, null) until the first ends
// or staticFindStop ends it.
EntStatic* staticFindFirst();
EntStatic* staticFindNext();
void staticFindStop();
// Reloads the ship records whose definition file changed.
void staticLoadChangedStatics();
// "data:<type path>\<name>\<name>.<ext>" into `out` (kPathMax + 1 bytes); whether it exists.
bool staticGetMeshFilename(EntType type, const std::string& name, char* out, const char* ext);
bool staticGetBuildIconFilename(EntType type, const std::string& name, char* out);
// The "Ent Statics" entry of the game start-up list.
bool staticInit();
bool staticClose();
