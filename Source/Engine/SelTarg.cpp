/*
 * Turns a world-space sphere into a screen circle and answers picking questions against it.
 * compute projects the centre through one camera view and stores the screen centre, depth and
 * radius, which the point, rectangle and on-screen tests then read, so it has to run before them.
 * The point tests go from cheap to costly: circle, then box, then triangles, each stage reached
 * when the one before has passed and the target is near enough. The group target at the end adds a
 * member list whose back links it clears on release.
 */
#include "Source/Engine/SelTarg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/gfxDisplay.h"

namespace {

// The sub-view a centre is projected through: a negative index is the one nearest the centre;
// without sub-views the primary camera stands in.
const CameraInfo& ViewFor(const vector3& centre, int subview)
{
    if (subview < 0)
        subview = Camera::calcNearView(centre, 0);
    // globalIndex of the primary camera is the upper bound for usable sub-view entries here, next
    // to the array's own size. An index that fails either bound falls through to the primary
    // camera instead of reading past the array.
    if (subview >= 0 && subview < Camera::kMaxSubviews && subview < Camera::m_primaryCam.globalIndex)
        return Camera::m_subviewInfos[subview];
    return Camera::m_primaryCam;
}

// The viewport of a record in screen units: left, right and the lower and upper edges (the whole
// screen for a record without one).
vector4 ViewportOf(const CameraInfo& view)
{
    const vector4& v = view.viewport;
    if (v.y <= v.x || v.w <= v.z)
        return vector4(0.0f, 1.0f, 0.0f, 1.0f);
    return v;
}

struct Projection {
    vector2 screen;
    float depth;
    // Points at one of the camera's static records, so it is not owned and stays valid after
    // Project returns.
    const CameraInfo* view;
};

Projection Project(const vector3& centre, int subview)
{
    const CameraInfo& view = ViewFor(centre, subview);
    const vector4 eyeSpace = vector4(centre.x, centre.y, centre.z, 1.0f) * view.view;
    const vector4 clip = eyeSpace * view.projection;
    // Depth is the negated eye-space z, so it is positive in front of the camera and negative
    // behind it.
    Projection out{vector2(0.0f, 0.0f), -eyeSpace.z, &view};
    // A zero w cannot be divided by; the screen point then stays at (0, 0) while the depth is
    // still returned.
    if (clip.w != 0.0f) {
        const float u = clip.x / clip.w * 0.5f + 0.5f;
        const float v = clip.y / clip.w * 0.5f + 0.5f;
        const vector4 rect = ViewportOf(view);
        // u and v run from 0 to 1 across the sub-view and are stretched onto its rectangle. With a
        // viewport of left 0.5 and right 1, a centre in the middle of the view has u = 0.5 and
        // lands at x = 0.75.
        out.screen = vector2(rect.x + (rect.y - rect.x) * u, rect.z + (rect.w - rect.z) * v);
    }
    return out;
}

// A sphere of half size h at that depth: h c / sqrt(max(n, depth^2 - h^2)), c the view's
// reciprocal tangent of half its vertical field, n the primary camera's near distance.
float ScreenRadius(float h, float depth, const CameraInfo& view)
{
    // Using depth^2 - h^2 gives the tangent of the angle to the sphere's outline: h = 3 at depth 5
    // gives 3 / sqrt(16) = 0.75, times invTanHalfFOV. When the eye is within h of the centre the
    // difference is zero or negative, and the near distance takes its place under the root.
    const float spread = std::max(Camera::m_primaryCam.nearClip, depth * depth - h * h);
    return spread > 0.0f ? h * view.invTanHalfFOV / std::sqrt(spread) : 0.0f;
}

float TargetAspect()
{
    const float a = GFX_displayGetViewportAspect();
    // Falling back to 1 keeps horizontal distances from collapsing to zero when the display
    // reports no usable ratio.
    return a > 0.0f ? a : 1.0f;
}

float TargetOOAspect()
{
    const float o = GFX_displayGetViewportOOAspect();
    return o > 0.0f ? o : 1.0f;
}

float RectArea(const PrimRectangle& r) { return r.width * r.height; }

}  // namespace

SelTargRay::SelTargRay(float x, float y)
{
    direction = Camera::calcViewRay(x, y, 0);
    const CameraInfo& primary = Camera::m_primaryCam;
    // Both ends are the eye plus the same direction times a clip distance, so farPoint - nearPoint
    // runs along the ray and can serve as a segment.
    nearPoint = primary.eye + direction * primary.nearClip;
    farPoint = primary.eye + direction * primary.farClip;
}

void SelTarg::compute(const vector3& centre, float radius, const matrix3&, int subview, float scale)
{
    m_frame = gameRenderGetCounter();
    m_centre = centre;
    // A radius of 10 with scale 0.5 gives a world size of 15, and the sphere projected below has
    // half of that, 7.5.
    m_worldSize = (scale + 1.0f) * radius;
    const float h = m_worldSize * 0.5f;
    const Projection p = Project(centre, subview);
    m_subview = subview;
    m_screenCentre = p.screen;
    m_depth = p.depth;
    // A target at or behind the camera gets radius 0, which isPointInCircle rejects, so it cannot
    // be picked.
    m_screenRadius = m_depth > 0.0f ? ScreenRadius(h, m_depth, *p.view) : 0.0f;
    m_screenRadiusX = m_screenRadius * TargetOOAspect();
    const float distance = (centre - Camera::m_primaryCam.eye).length();
    // This ratio uses the unscaled radius and the distance to the primary camera, whichever
    // sub-view did the projection. A camera exactly on the centre gives 1 instead of a division by
    // zero.
    m_screenSize = distance > 0.0f ? radius / distance : 1.0f;
}

float SelTarg::computeExt(const vector3& centre, float size, int subview, vector3& out)
{
    const Projection p = Project(centre, Camera::calcNearView(centre, subview));
    const float radius = size > 0.0f && p.depth > 0.0f ? ScreenRadius(size * 0.5f, p.depth, *p.view) : 0.0f;
    out = vector3(p.screen.x, p.screen.y, radius);
    return p.depth;
}

bool SelTarg::isPointInCircle(float x, float y, float) const
{
    // This test has to precede the minimum radius below, which would otherwise give a target of no
    // size a circle that can be hit.
    if (!(m_screenRadius > 0.0f))
        return false;
    const float r = std::max(selectorTwkMinSelectionCircleRadius, m_screenRadius);
    const float dy = m_screenCentre.y - y;
    const float dx = (m_screenCentre.x - x) * TargetAspect();
    // Squares are compared to avoid a root. With aspect 2, an x offset of 0.03 counts as 0.06;
    // with a y offset of 0.08 the distance is 0.1, so a radius of 0.1 still hits.
    return r * r >= dy * dy + dx * dx;
}

bool SelTarg::intersectPoint(float x, float y) const { return isPointInCircle(x, y, 0.0f); }

void SelTarg::getRectangle(PrimRectangle* out, bool, float) const
{
    if (out == nullptr)
        return;
    // The width is narrowed by the reciprocal aspect: centre (0.5, 0.5), radius 0.1 and reciprocal
    // 0.5 give x 0.45, y 0.4, width 0.1 and height 0.2.
    const float o = TargetOOAspect();
    *out = PrimRectangle{m_screenCentre.x - m_screenRadius * o, m_screenCentre.y - m_screenRadius,
                         2.0f * m_screenRadius * o, 2.0f * m_screenRadius};
}

void SelTarg::getRectangleCentred(PrimRectangle* out, bool clip, float scale) const { getRectangle(out, clip, scale); }

float SelTarg::intersectRect(const PrimRectangle& rect, bool)
{
    if (RectArea(rect) == 0.0f)
        return 0.0f;
    PrimRectangle own;
    getRectangle(&own, false, 0.0f);
    const float ownArea = RectArea(own);
    // A target without a circle has no area to divide by and counts as not covered.
    if (!(ownArea > 0.0f))
        return 0.0f;
    PrimRectangle overlap;
    primRectIntersect(own, rect, overlap);
    // The share is relative to the target, not to the band box: an own area of 0.02 with an
    // overlap of 0.01 gives 0.5, however large the box is.
    return RectArea(overlap) / ownArea;
}

bool SelTarg::isOnScreen() const
{
    if (m_depth < 0.0f)
        return false;
    const float o = TargetOOAspect();
    const float y0 = m_screenCentre.y - m_screenRadius, y1 = m_screenCentre.y + m_screenRadius;
    const float x0 = m_screenCentre.x - m_screenRadius * o, x1 = m_screenCentre.x + m_screenRadius * o;
    // Edges that just touch the screen count as on it, and so does a zero-radius target whose
    // centre lies within 0 to 1.
    return !(y1 < 0.0f || y0 > 1.0f || x0 > 1.0f || x1 < 0.0f);
}

void SelTarg::symmetricCentreRectOnPoint(PrimRectangle* rect) const
{
    if (rect != nullptr)
        primRectCentreOnPoint(*rect, m_screenCentre.x, m_screenCentre.y);
}

// ---- OBBSelTarg ----------------------------------------------------------------------------

void OBBSelTarg::compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale)
{
    SelTarg::compute(centre, radius, orientation, subview, scale);
    m_centreCopy = centre;
    m_orientation = &orientation;
    m_scale = scale;
}

bool OBBSelTarg::intersectPoint(float x, float y) const
{
    if (!isPointInCircle(x, y, 0.0f))
        return false;
    // Beyond the box distance the circle's answer stands, which spares distant targets the ray
    // cast.
    if (m_orientation == nullptr || m_depth > m_obbDistance)
        return true;
    return intersectPoint(x, y, SelTargRay(x, y));
}

bool OBBSelTarg::intersectPoint(float, float, const SelTargRay& ray) const
{
    const HierarchyStatic* source = m_hierarchy != nullptr ? m_hierarchy->getSource() : nullptr;
    const HierarchyJoint* root = source != nullptr ? source->getRoot() : nullptr;
    // Without a root box there is nothing to refine with, so the circle hit already found is kept.
    if (root == nullptr || m_orientation == nullptr)
        return true;
    const float k = m_scale + 1.0f;
    // Depth times tanHalfFOV is half the view's height in world units at that depth. At depth 100
    // with a tangent of 0.5 that is 50, and a minimum circle radius of 0.02 would add a margin of
    // 1 on each side.
    const float margin =
        std::max(m_depth, 0.0f) * Camera::m_primaryCam.tanHalfFOV * selectorTwkMinSelectionCircleRadius;
    Collision::OBB box;
    box.Axes = *m_orientation;
    box.Extents = root->box.Extents * k + vector3(margin, margin, margin);
    // The box around the origin: the world centre plus the oriented local centre is subtracted
    // from the ray's ends.
    const vector3 boxCentre = m_centreCopy + (root->box.Center * k) * *m_orientation;
    box.Center = vector3::zero;
    const vector3 from = ray.nearPoint - boxCentre;
    const vector3 to = ray.farPoint - boxCentre;
    return Collision::Intersect(box, Collision::Segment(from, to - from));
}

void OBBSelTarg::getRectangleCentred(PrimRectangle* out, bool clip, float scale) const
{
    getRectangle(out, clip, scale);
    symmetricCentreRectOnPoint(out);
}

bool OBBSelTarg::isOnScreen() const
{
    if (!SelTarg::isOnScreen())
        return false;
    // The cast is needed because intersectRect is not const, although the implementation reached
    // here changes no member. A target of radius 0 passes the base test but fails this one, since
    // its share is 0.
    return const_cast<OBBSelTarg*>(this)->intersectRect(PrimRectangle{0.0f, 0.0f, 1.0f, 1.0f}, false) > 0.0f;
}

// ---- PreciseSelTarg ------------------------------------------------------------------------

bool PreciseSelTarg::intersectPoint(float x, float y) const
{
    if (!isPointInCircle(x, y, 0.0f))
        return false;
    // This return comes before the mesh test, so a mesh distance larger than the box distance has
    // no effect beyond the latter: with 500 and 300, a target at depth 400 is decided by its
    // circle.
    if (m_orientation == nullptr || m_depth > m_obbDistance)
        return true;
    const SelTargRay ray(x, y);
    // The call is qualified because the two-argument override hides the base's ray overload;
    // passing the ray on also saves building it twice.
    if (!OBBSelTarg::intersectPoint(x, y, ray))
        return false;
    if (m_depth > m_meshDistance || m_hierarchy == nullptr)
        return true;
    const vector3 from = ray.nearPoint - m_centreCopy;
    const vector3 to = ray.farPoint - m_centreCopy;
    Collision::QV2_Point hit;
    // The hit record starts at the largest float so that no real hit is farther; its contents are
    // dropped and the yes or no is returned.
    hit.DistanceSqr = FLT_MAX;
    hit.T = FLT_MAX;
    return m_hierarchy->DetectCollision(*m_orientation, vector3::zero, Collision::Segment(from, to - from), hit);
}

bool PreciseSelTarg::suitableHierarchy(const HierarchyDynamic* hierarchy)
{
    if (hierarchy == nullptr)
        return false;
    int withMeshes = 0;
    // The lambda captures nothing and receives the counter through the user pointer instead.
    hierarchy->walk([](const JointAnimStack* stack, void* user) {
        if (stack->hasMeshes != 0)
            ++*static_cast<int*>(user);
    }, &withMeshes);
    return withMeshes > 0;
}

// ---- MetaSelTarg ---------------------------------------------------------------------------

MetaSelTarg::~MetaSelTarg() { release(); }

// Copies the list through append, which drops nulls and duplicates, and leaves the members' links
// alone. A reused target therefore needs release first, while the old members are still listed.
void MetaSelTarg::setSelection(const Selection* members)
{
    m_members.clear();
    if (members != nullptr)
        m_members.append(*members);
}

void MetaSelTarg::release()
{
    for (uint32_t i = 0; i < m_members.size(); ++i) {
        Ent* member = m_members[i];
        if (EntWithMesh* mesh = member != nullptr ? member->getEntMeshPtr() : nullptr) {
            // A member may have been given to another group icon since, so the link is cleared
            // just when it still points here. The list is unwatched, so its members have to be
            // alive when this runs.
            if (mesh->getMetaSelTarg(0) == this)
                mesh->setMetaSelTarg(0, nullptr);
        }
    }
    m_members.clear();
}
