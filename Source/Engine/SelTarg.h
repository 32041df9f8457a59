// An object's footprint on the screen for picking, recomputed each frame by the object
// (Ent::computeSelTarg) and read through Ent::getSelTarg. Two refinements: an OBBSelTarg confirms
// circle hits against the joint hierarchy's box while the object is nearer than its box distance,
// a PreciseSelTarg goes on to the hierarchy's meshes while it is nearer than its mesh distance.
//
// compute projects the world circle through the sub-view's camera record (the primary record for
// an index without one): the screen circle's centre and radius in screen units (0 to 1 from the
// bottom left; the radius as a fraction of the height, `m_screenRadiusX` of the width), its depth
// along the view direction, and whether any of it is on the screen. Stand-in: the screen size is
// still the radius over the distance to the primary camera (1 when the camera is at the centre);
// the in-game interface issue completes it and the hit tests in place. The hierarchy is not owned
// and must outlive the target; the orientation given to compute is kept by address, so the object
// keeps that matrix alive while the target is used. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector2.h"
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
    // In front of the camera's near plane and overlapping the screen.
    bool isOnScreen() const { return m_onScreen; }
    // The bounding rectangle of the screen circle in screen units, its radius scaled by `scale`;
    // with `clip` it is cut to the screen (0 to 1 on both axes).
    void getRectangle(PrimRectangle* out, bool clip, float scale) const;

    vector3 m_centre;
    float m_screenSize = 0.0f;
    float m_worldSize = 0.0f;
    int32_t m_subview = 0;
    vector2 m_screenCentre;
    float m_screenRadius = 0.0f;
    float m_screenRadiusX = 0.0f;
    float m_depth = 0.0f;
    bool m_onScreen = false;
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
