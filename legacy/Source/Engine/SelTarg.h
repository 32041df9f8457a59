// A legacy object's picking target: where the object lies on screen this frame, recomputed by its
// object (EntWithMesh::computeSelTarg) for the camera it is seen through, with the tests that say
// whether the mouse or a band box hits it. Three kinds, coarse to exact: SelTarg, the bounding
// sphere as a screen circle; OBBSelTarg, which while the object is nearer than its box limit also
// casts the mouse ray against the oriented box of its hierarchy's root; PreciseSelTarg, which
// nearer than its triangle limit goes on to the hierarchy's collision meshes and to every projected
// triangle of its meshes. A MetaSelTarg stands for a group drawn as one icon and picks by its
// circle.
//
// Screen coordinates are fractions of the viewport, x to the right, y upward; the screen radius is
// in units of the viewport width (vertical distances are divided by the window's aspect ratio
// before they are compared with it). The depth is the distance in front of the camera along its
// view axis, negative behind it.
//
// The hierarchy, the orientation and the camera handed to compute are the caller's and are kept by
// address: they must outlive the target's use. View only, game thread; nothing here feeds the
// simulation.
#pragma once

#include <cstdint>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class HierarchyDynamic;
struct JointAnimStack;

// The selector's tuning value: the least screen radius of a selection circle (0.01).
extern float selectorTwkMinSelectionCircleRadius;

// The screen circle of a sphere: eye = (centre, 1) x view, clip = eye x projection; x and y are
// 0.5 + 0.5 clip / w, depth = -eye.z, radius = 0.5 (clip.x of eye + (radius, 0, 0) - clip.x) / w.
// A w of 0 leaves the centre at the middle of the screen and the radius 0.
void stScreenCircleCompute(const vector3& centre, float radius, float& outX, float& outY, float& outDepth,
                           float& outRadius, const matrix4& view, const matrix4& projection);

class SelTarg {
public:
    virtual ~SelTarg() = default;
    // The circle test.
    virtual bool intersectPoint(float x, float y) const;
    // The share of the target's rectangle that rect covers, 0 to 1; 0 for a rectangle of no area.
    // The flag is not consulted.
    virtual float intersectRect(const PrimRectangle& rect, bool flag);
    // The circle's bounding box: (x - r, y - r aspect, 2r, 2r aspect). The flag and the depth are
    // not consulted.
    virtual void getRectangle(PrimRectangle* out, bool flag, float maxDepth) const;
    virtual void getRectangleCentred(PrimRectangle* out, bool flag, float maxDepth) const;
    // In front of the camera and the circle's square (not aspect-corrected) overlapping the screen.
    virtual bool isOnScreen() const;
    // The screen circle of (position, radius) for the camera's matrices, stamped with the render
    // frame; the orientation and the size adjustment s are the box kinds'.
    virtual void compute(const vector3& position, float radius, const matrix3& orientation, float s,
                         const Camera* camera);

    // r = max(screen radius, the selector's least circle) against the distance, its vertical part
    // divided by the window's aspect ratio; never for a screen radius not above 0.
    bool isPointInCircle(float x, float y, float) const;
    // Whether the target covers any of the screen (a screen radius above 0).
    bool hasSize() const { return m_screenRadius > 0.0f; }
    // The screen centre, as the selector reads and sets it.
    float screenX() const { return m_x; }
    float screenY() const { return m_y; }
    void setScreenCentre(float x, float y)
    {
        m_x = x;
        m_y = y;
    }

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_screenRadius = 0.0f;
    float m_depth = 0.0f;
    int32_t m_frame = 0;
};

// One projected vertex: screen x and y as above, clip z over w, and where it lies against the test
// rectangle.
struct ProjectedVertex {
    enum : uint32_t { Left = 0x01, Below = 0x02, Right = 0x04, Above = 0x08, Far = 0x10 };
    float x;
    float y;
    float z;
    uint32_t clip;
};

// The callback of a triangle test: (covered out, area out, rectangle to grow, the triangle's three
// vertices, the test rectangle, or for a point test the point in its x and y).
using TriangleTest = void (*)(float* covered, float* area, PrimRectangle* grow, const ProjectedVertex& a,
                              const ProjectedVertex& b, const ProjectedVertex& c, const PrimRectangle& rect);

// What a walk over the hierarchy carries from joint to joint.
struct IntersectWalkInfo {
    PrimRectangle rect;
    matrix4 model;
    matrix4 view;
    matrix4 projection;
    TriangleTest test;
    float covered;
    float area;
    PrimRectangle* grow;
    // The triangles the walk met (a hierarchy whose joints hold none to test leaves it at 0).
    uint32_t triangles = 0;
};

// A point through a full transform (model to clip), with its outcode against rect.
ProjectedVertex projectVertex(const vector3& p, const matrix4& modelView, const matrix4& projection,
                              const PrimRectangle& rect);
// Twice the signed screen area of the triangle (counter-clockwise positive).
float screenWinding(const ProjectedVertex& a, const ProjectedVertex& b, const ProjectedVertex& c);
// The point test: covered 1 when the point lies strictly left of the edges a->b, b->c and c->a;
// nothing for a triangle with a vertex at or past the far plane. The rectangle is not grown.
void intersectTriPoint(float* covered, float* area, PrimRectangle* grow, const ProjectedVertex& a,
                       const ProjectedVertex& b, const ProjectedVertex& c, const PrimRectangle& point);
// The band-box test: the triangle's screen area and the part of it inside rect; grows `grow` by
// the vertices. Nothing for a triangle with a vertex at or past the far plane.
void intersectTriRect(float* covered, float* area, PrimRectangle* grow, const ProjectedVertex& a,
                      const ProjectedVertex& b, const ProjectedVertex& c, const PrimRectangle& rect);
// The polygon clipped against the rectangle's edges (bottom, right, top, left; inside strictly);
// the number of vertices written to out, which holds count + 4 at least.
int verticesClipToRect(vector3* out, const vector3* in, int count, const PrimRectangle& rect);
// Where the line through p0, p1 meets the line through q0, q1 (z 0).
vector3 linesIntersect(const vector3& p0, const vector3& p1, const vector3& q0, const vector3& q1);
// The hierarchy walk's step for one joint: its triangles projected and handed to info's test.
void projectAndIntersectRect(const JointAnimStack* stack, void* info);

class OBBSelTarg : public SelTarg {
public:
    OBBSelTarg(float boxLimit, HierarchyDynamic* hierarchy) : m_boxLimit(boxLimit), m_hierarchy(hierarchy) {}

    // The circle, then, computed, in front and nearer than the box limit, the mouse ray against the
    // root joint's box turned by the orientation and grown by 1 + s.
    bool intersectPoint(float x, float y) const override;
    // Computed, in front and nearer than the box limit: the covered share of the box's projected
    // front faces (the box is grown by 1 + s twice here); else the circle's answer.
    float intersectRect(const PrimRectangle& rect, bool flag) override;
    // Computed and 0 < depth < min(maxDepth, box limit): the projected box's rectangle (rebuilt
    // once a frame); else the circle's.
    void getRectangle(PrimRectangle* out, bool flag, float maxDepth) const override;
    void getRectangleCentred(PrimRectangle* out, bool flag, float maxDepth) const override;
    bool isOnScreen() const override { return SelTarg::isOnScreen(); }
    void compute(const vector3& position, float radius, const matrix3& orientation, float s,
                 const Camera* camera) override;
    // Trims the rectangle so that the target's centre lies in its middle (nothing when the centre
    // is outside it).
    void symmetricCentreRectOnPoint(PrimRectangle* rect) const;

    float getBoxLimit() const { return m_boxLimit; }
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    const PrimRectangle& getCachedRectangle() const { return m_rect; }
    int32_t getRectangleStamp() const { return m_rectStamp; }
    const matrix3* getOrientation() const { return m_orientation; }
    const Camera* getCamera() const { return m_camera; }
    float getSizeAdjustment() const { return m_s; }

protected:
    bool computed() const { return m_orientation != nullptr && m_camera != nullptr; }
    // The orientation's rows, scaled by 1 + s, at the position.
    matrix4 modelMatrix() const;
    // The world segment of the mouse ray through (x, y) to the camera's far clip.
    Collision::Segment mouseSegment(float x, float y) const;
    bool intersectBox(float x, float y) const;
    void resetRectangle();
    float boxRect(const PrimRectangle& rect);

    float m_boxLimit;
    HierarchyDynamic* m_hierarchy;
    PrimRectangle m_rect{0.0f, 0.0f, 0.0f, 0.0f};
    vector3 m_position;
    const matrix3* m_orientation = nullptr;
    const Camera* m_camera = nullptr;
    float m_s = 0.0f;
    int32_t m_rectStamp = -1;
};

class PreciseSelTarg : public OBBSelTarg {
public:
    PreciseSelTarg(float triangleLimit, float boxLimit, HierarchyDynamic* hierarchy)
        : OBBSelTarg(boxLimit, hierarchy), m_triangleLimit(triangleLimit)
    {
    }

    // The circle and the box, then, computed, in front and nearer than the triangle limit, the
    // collision meshes and, failing them, the projected triangles under the point.
    bool intersectPoint(float x, float y) const override;
    // Nearer than half the triangle limit: the covered share of the projected front-facing
    // triangles; else the box's answer.
    float intersectRect(const PrimRectangle& rect, bool flag) override;
    void getRectangle(PrimRectangle* out, bool flag, float maxDepth) const override;
    void getRectangleCentred(PrimRectangle* out, bool flag, float maxDepth) const override;
    bool isOnScreen() const override { return SelTarg::isOnScreen(); }
    void compute(const vector3& position, float radius, const matrix3& orientation, float s,
                 const Camera* camera) override
    {
        OBBSelTarg::compute(position, radius, orientation, s, camera);
    }

    float getTriangleLimit() const { return m_triangleLimit; }
    // At least one joint of the hierarchy has a mesh (false for null).
    static bool suitableHierarchy(const HierarchyDynamic* hierarchy);

private:
    float m_triangleLimit;
};

// A group drawn as one icon (a sensors blob, a ping): its creator sets the circle; picked by it.
class MetaSelTarg : public SelTarg {
public:
    void setSelection(const Selection* members);
    const Selection& getSelection() const { return m_members; }
    // Unlinks the members that point at this target, then forgets them.
    void release();

    uint32_t m_kind = 0;
    float m_priority = 0.0f;

private:
    Selection m_members;
};
