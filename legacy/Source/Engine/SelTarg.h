// A legacy object's picking target, recomputed each frame by its object (computeSelTarg) for the
// camera: where it is, how it is turned, its radius and its camera distance. A box target also
// answers by the box of its hierarchy's root nearer than its far distance, a precise target by the
// hierarchy's triangles within its band. The screen projection and the hit tests come with the
// legacy interface. The hierarchy is not owned and must outlive the target. View only, game
// thread; nothing here feeds the simulation.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class HierarchyDynamic;

// stand-in: qv_commandui_prevel
class SelTarg {
public:
    enum Kind { Plain, Box, Precise };

    virtual ~SelTarg() = default;
    virtual Kind kind() const { return Plain; }
    virtual void compute(const Camera* camera, const vector3& centre, const matrix3& orientation, float radius,
                         float distance);
    // Whether the target covers anything (a radius above 0).
    bool hasSize() const { return m_radius > 0.0f; }

    const Camera* m_camera = nullptr;
    vector3 m_centre;
    matrix3 m_orientation = matrix3::ident;
    float m_radius = 0.0f;
    float m_distance = 0.0f;
};

// stand-in: qv_commandui_prevel
class OBBSelTarg : public SelTarg {
public:
    OBBSelTarg(float farDistance, HierarchyDynamic* hierarchy) : m_farDistance(farDistance), m_hierarchy(hierarchy) {}
    ~OBBSelTarg() override;
    Kind kind() const override { return Box; }
    float getFarDistance() const { return m_farDistance; }
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }

private:
    float m_farDistance;
    HierarchyDynamic* m_hierarchy;
};

// stand-in: qv_commandui_prevel
class PreciseSelTarg : public OBBSelTarg {
public:
    // The near end of the band first.
    PreciseSelTarg(float nearDistance, float farDistance, HierarchyDynamic* hierarchy)
        : OBBSelTarg(farDistance, hierarchy), m_nearDistance(nearDistance)
    {
    }
    ~PreciseSelTarg() override;
    Kind kind() const override { return Precise; }
    float getNearDistance() const { return m_nearDistance; }
    // A hierarchy with a mesh on some joint (false for null).
    static bool suitableHierarchy(const HierarchyDynamic* hierarchy);

private:
    float m_nearDistance;
};
