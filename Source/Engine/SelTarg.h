// An object's footprint on the screen for picking, recomputed each frame by the object
// (Ent::computeSelTarg) and read through Ent::getSelTarg: its projected centre, a screen radius in
// units of the view's height and its depth along the view axis. The picker (Selector) builds
// mouse-over, band-box and group-icon picking on it, the move disc its screen sizes. Screen
// coordinates run 0 to 1 across the view; horizontal distances are multiplied by the viewport's
// aspect ratio before they are compared with a radius.
//
// Two refinements confirm a circle hit while the object is near: an OBBSelTarg casts the view ray
// through the cursor against the hierarchy root's box (nearer than its box distance), a
// PreciseSelTarg goes on to the hierarchy's triangles (nearer than its mesh distance). A
// MetaSelTarg stands for a group drawn as one icon; its creator sets its circle. The hierarchy is
// not owned and must outlive the target; the orientation given to compute is kept by address, so
// the object keeps that matrix alive while the target is used. Game thread only; nothing here
// feeds the simulation.
#pragma once

#include <cstdint>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"

class HierarchyDynamic;

// The view ray through a screen point: its unit direction and its points on the primary camera's
// near and far planes.
struct SelTargRay {
    SelTargRay(float x, float y);
    vector3 direction;
    vector3 nearPoint;
    vector3 farPoint;
};

class SelTarg {
public:
    virtual ~SelTarg() = default;
    // Whether the screen point hits the target (the circle test for the plain target).
    virtual bool intersectPoint(float x, float y) const;
    // The share of the target's own rectangle that the rectangle covers (0 for a rectangle of no
    // area); the bool is not consulted.
    virtual float intersectRect(const PrimRectangle& rect, bool);
    // The square around the screen circle: (x - r / aspect, y - r, 2r / aspect, 2r). The other
    // arguments are not consulted.
    virtual void getRectangle(PrimRectangle* out, bool, float) const;
    virtual void getRectangleCentred(PrimRectangle* out, bool, float) const;
    // In front of the camera and overlapping the screen.
    virtual bool isOnScreen() const;
    // Updates the target for this frame from the world centre, radius and scale: world size
    // (scale + 1) x radius, projected through the sub-view (the one nearest the centre for a
    // negative index, the primary camera when there is none).
    virtual void compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale);

    // The circle test: r = max(selectorTwkMinSelectionCircleRadius, screen radius) against the
    // distance with the horizontal part times the aspect ratio; false for a radius of 0. The third
    // argument is not consulted.
    bool isPointInCircle(float x, float y, float) const;
    // Trims the rectangle so that the screen centre lies in its middle (nothing when the centre is
    // outside it).
    void symmetricCentreRectOnPoint(PrimRectangle* rect) const;
    // Projects a centre as compute does (always through the sub-view nearest to it): out = (screen
    // x, screen y, screen radius of a sphere of that diameter, or 0 for a diameter not above 0);
    // answers the depth. The move disc and the group icons use it.
    static float computeExt(const vector3& centre, float size, int subview, vector3& out);
    // Whether the target covers any of the screen this frame (its radius over its distance from
    // the camera; brackets and labels size themselves by it).
    bool hasSize() const { return m_screenSize > 0.0f; }
    // The screen centre, as the selector reads and sets it.
    float screenX() const { return m_screenCentre.x; }
    float screenY() const { return m_screenCentre.y; }
    void setScreenCentre(float x, float y) { m_screenCentre = vector2(x, y); }

    vector2 m_screenCentre;
    float m_screenRadius = 0.0f;
    float m_depth = 0.0f;
    uint32_t m_frame = 0;
    vector3 m_centre;
    float m_worldSize = 0.0f;
    // The radius over the camera distance, and the horizontal screen radius (the radius over the
    // aspect ratio), kept for the overlays.
    float m_screenSize = 0.0f;
    float m_screenRadiusX = 0.0f;
    int32_t m_subview = 0;
};

class OBBSelTarg : public SelTarg {
public:
    OBBSelTarg(float obbDistance, HierarchyDynamic* hierarchy) : m_obbDistance(obbDistance), m_hierarchy(hierarchy) {}
    // The circle test; while the target is nearer than the box distance (and has an orientation)
    // the view ray through the point must also meet the box.
    bool intersectPoint(float x, float y) const override;
    float intersectRect(const PrimRectangle& rect, bool clip) override { return SelTarg::intersectRect(rect, clip); }
    void getRectangle(PrimRectangle* out, bool clip, float scale) const override
    {
        SelTarg::getRectangle(out, clip, scale);
    }
    void getRectangleCentred(PrimRectangle* out, bool clip, float scale) const override;
    // The base test, and the target must cover some of the whole screen.
    bool isOnScreen() const override;
    void compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale) override;
    // The ray against the hierarchy root's box grown by the scale and a margin that widens with
    // the depth (the two floats are not consulted).
    bool intersectPoint(float, float, const SelTargRay& ray) const;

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
    // The box test's answer, then, nearer than the mesh distance, the hierarchy's triangles.
    bool intersectPoint(float x, float y) const override;
    float intersectRect(const PrimRectangle& rect, bool clip) override { return OBBSelTarg::intersectRect(rect, clip); }
    void getRectangle(PrimRectangle* out, bool clip, float scale) const override
    {
        OBBSelTarg::getRectangle(out, clip, scale);
    }
    void getRectangleCentred(PrimRectangle* out, bool clip, float scale) const override
    {
        OBBSelTarg::getRectangleCentred(out, clip, scale);
    }
    bool isOnScreen() const override { return OBBSelTarg::isOnScreen(); }
    void compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale) override
    {
        OBBSelTarg::compute(centre, radius, orientation, subview, scale);
    }
    float getMeshDistance() const { return m_meshDistance; }
    // True when at least one joint of the hierarchy carries a mesh (false for null).
    static bool suitableHierarchy(const HierarchyDynamic* hierarchy);

private:
    float m_meshDistance;
};

// A group of objects drawn as one icon (a sensors blob, a ping, a resource group): picked by the
// circle its creator sets. Destroying it clears the group-icon link of each member's mesh object.
class MetaSelTarg : public SelTarg {
public:
    MetaSelTarg() = default;
    ~MetaSelTarg() override;
    MetaSelTarg(const MetaSelTarg&) = delete;
    MetaSelTarg& operator=(const MetaSelTarg&) = delete;
    void setSelection(const Selection* members);
    // Clears the members' links and the members (a pooled target is reused this way).
    void release();
    const Selection& getSelection() const { return m_members; }

    uint32_t m_kind = 0;
    float m_priority = 0.0f;

private:
    Selection m_members{1u << SF_Unwatched};
};
