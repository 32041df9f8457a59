// An object's live joint hierarchy. Stand-in: its collision query tests a segment against one
// oriented box in model space; the joint-hierarchy issue brings the joints and collision meshes.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class HierarchyDynamic {
public:
    HierarchyDynamic() = default;
    explicit HierarchyDynamic(const Collision::OBB& modelBox) : m_modelBox(modelBox) {}
    virtual ~HierarchyDynamic() = default;

    // True and the first point where the segment meets the object placed at (orientation,
    // position).
    bool DetectCollision(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                         vector3& point) const;

    // Advances the animators by dt (none run yet).
    void updateAnimators(float dt);

    Collision::OBB m_modelBox;
};
