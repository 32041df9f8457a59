// An object's footprint on the screen for picking, recomputed each frame by the object
// (Ent::computeSelTarg) and read through Ent::getSelTarg. Two refinements: an OBBSelTarg confirms
// circle hits against the joint hierarchy's box while the object is nearer than its box distance,
// a PreciseSelTarg goes on to the hierarchy's meshes while it is nearer than its mesh distance.
//
// Stand-in of the projection: the screen size is the radius over the distance to the primary
// camera (1 when the camera is at the centre); the in-game interface issue completes the screen
// circle, the rectangles and the hit tests in place. The hierarchy is not owned and must outlive
// the target; the orientation given to compute is kept by address, so the object keeps that matrix
// alive while the target is used. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class HierarchyDynamic;

class SelTarg {
public:
    virtual ~SelTarg() = default;
    // Updates the target for this frame: the world centre, the world size (scale + 1) x radius,
    // the camera and the screen size.
    virtual void compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale);
    // Whether the target covers any of the screen this frame.
    bool hasSize() const { return m_screenSize > 0.0f; }

    vector3 m_centre;
    float m_screenSize = 0.0f;
    float m_worldSize = 0.0f;
    int32_t m_subview = 0;
};

class OBBSelTarg : public SelTarg {
public:
    OBBSelTarg(float obbDistance, HierarchyDynamic* hierarchy) : m_obbDistance(obbDistance), m_hierarchy(hierarchy) {}
    void compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale) override;

    float getOBBDistance() const { return m_obbDistance; }
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    const matrix3* getOrientation() const { return m_orientation; }
    float getScale() const { return m_scale; }

protected:
    float m_obbDistance;
    HierarchyDynamic* m_hierarchy;
    vector3 m_centreCopy;
    const matrix3* m_orientation = nullptr;
    float m_scale = 0.0f;
};

class PreciseSelTarg : public OBBSelTarg {
public:
    // The mesh distance comes first.
    PreciseSelTarg(float meshDistance, float obbDistance, HierarchyDynamic* hierarchy)
        : OBBSelTarg(obbDistance, hierarchy), m_meshDistance(meshDistance)
    {
    }
    float getMeshDistance() const { return m_meshDistance; }
    // True when at least one joint of the hierarchy carries a mesh (false for null).
    static bool suitableHierarchy(const HierarchyDynamic* hierarchy);

private:
    float m_meshDistance;
};
