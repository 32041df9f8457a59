// The static data of one kind of simulation object: one record per type, shared by every object of
// that type for the whole run, found by kind and name through the registry.
//
// Ownership: the registry owns its records from their first staticGet to staticClose. The record's
// model is shared with the model cache. The definition loaders, the model loading and the
// rules-dependent reloads come with the static-data issues; the record's fields and defaults and
// the registry key are complete here. Game thread only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntType.h"

class HierarchyStatic;
class Mesh;
class RenderModel;
class NumProps;
class StrProps;
class TagSet;

class EntStatic {
public:
    // The model read from the type's mesh file, shared by all records of one model key.
    struct Model {
        // The oriented box of the hierarchy's root joint, in model space.
        Collision::OBB GetLocalOBB() const { return localOBB; }

        Collision::Sphere boundingSphere;
        Collision::OBB localOBB;
        HierarchyStatic* hierarchy = nullptr;
        Mesh* mesh = nullptr;
        RenderModel* renderModel = nullptr;
    };
    struct PatchMarker {
        uint32_t soundPatch = 0;
        int32_t value = -1;
        std::string name;
    };
    struct LoadingEnv;

    EntStatic(EntType type, const std::string& name);
    virtual ~EntStatic();
    EntStatic(const EntStatic&) = delete;
    EntStatic& operator=(const EntStatic&) = delete;

    // A plain record of the kind (no definition file).
    static EntStatic* Create(const std::string& name, EntType type);

    virtual void postStaticLoad() {}

    // The die time of a named death, or entDieTime for none or a name without its own.
    float getEntDieTime(const char* name) const;
    float GetAttackPriorityMultiplier() const { return AttackPriorityMultiplier; }
    // The level of detail for a distance, moving up past upLOD entries and down below downLOD.
    uint32_t computeLOD(float distance, uint32_t current) const;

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
};

class EntRigidBodyStatic : public EntStatic {
public:
    EntRigidBodyStatic(EntType type, const std::string& name) : EntStatic(type, name) {}
    static EntRigidBodyStatic* Create(const std::string& name, EntType type);

    float mass = 10.0f;
    float collisionDamageToModifiers[NUMBER_EntTypes] = {};
    float collisionDamageFromModifiers[NUMBER_EntTypes] = {};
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
// an existing record is filled again in place.
EntStatic* staticGet(EntType type, const std::string& name, bool reload);
// The "Ent Statics" entry of the game start-up list.
bool staticInit();
bool staticClose();
