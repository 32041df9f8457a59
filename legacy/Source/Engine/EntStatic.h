// The legacy static data as far as the object core reads it: a type's health, regeneration, die
// time and bounding sphere, one record per type and name. The definition scripts, the models and
// the rest of the statics' fields come with the legacy static data; until then a record is made
// by EntStatic::Create and kept in a registry of its own.
//
// Ownership: the registry owns every record from Create to staticClose; objects point at theirs.
// Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntType.h"

class HierarchyStatic;

// stand-in: qv_sim_prevel
class EntStatic {
public:
    // A plain record of that type and name in the registry (the one there already when there is).
    static EntStatic* Create(const std::string& name, EntType type);

    EntType getEntType() const { return m_type; }
    const std::string& getName() const { return m_name; }
    // How long a dying object stays in the world before it is removed (0: at once).
    float getEntDieTime() const { return dieTime; }

    float maxhealth = 1000.0f;
    float regentime = 0.0f;
    float minRegenTime = 0.0f;
    float dieTime = 0.0f;
    Collision::Sphere boundingSphere;

    // What the drawing reads. The sensors view's representation: 1 the mesh, 3 a hard dot, other
    // values a soft dot.
    int32_t SMRepresentation = 0;
    // Beyond this camera distance no mesh is drawn (its last fifth fades out); a dot is drawn
    // nearer than dotRenderLimit.
    float meshRenderLimit = 100000.0f;
    float dotRenderLimit = 200000.0f;
    float pixelSize = 1.0f;
    // Where precise picking ends (0: from the levels of detail), whether the greebles are off and
    // the distances the levels of detail step up at.
    float preciseSelectionLimit = 0.0f;
    int32_t greeblesOff = 0;
    std::vector<float> upLOD;
    // The distances the levels of detail step back down at (below upLOD's: the step keeps a margin).
    std::vector<float> downLOD;
    // The joint tree of the type's model (not owned; null without a model).
    HierarchyStatic* hierarchy = nullptr;
    // Whether fog may cover objects of the type; the least camera distance, in radii over the
    // sine of half the field of view; the near-plane-of-interest scale near and far and the camera
    // distances it blends between.
    bool canHaveFog = true;
    float minimumZoomFactor = 1.0f;
    float dscl = 0.0f;
    float dsclRange = 0.0f;
    float dsclFar = 0.0f;
    float dsclFarRange = 0.0f;

    // The level of detail at a camera distance from the current one: up past each upLOD distance,
    // back down only below the level's downLOD distance.
    uint32_t computeLOD(float distance, uint32_t current) const;
    // The alpha of the greebles at a camera distance.
    float computeGreebleAlpha(float distance) const;

private:
    EntStatic(const std::string& name, EntType type) : m_name(name), m_type(type) {}
    friend void staticClose();

    std::string m_name;
    EntType m_type;
};

// The record of that type and name, or null. `reload` reads nothing again here.
// stand-in: qv_sim_prevel
EntStatic* staticGet(EntType type, const std::string& name, bool reload);
// Frees every record.
// stand-in: qv_sim_prevel
void staticClose();
