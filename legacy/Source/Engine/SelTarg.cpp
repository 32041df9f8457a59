// The legacy picking targets: screen circles, the mouse ray against the root's box and the
// hierarchy's collision meshes, and the projected box and mesh triangles of band-box picking.
#include "Source/Engine/SelTarg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/gameRender.h"
#include "Source/Platform/WindowManage.h"

namespace {

// The window's width over its height; 1 without a window or with no height.
float WindowAspect()
{
    WindowInterface* window = WindowInterface::i();
    if (window == nullptr || window->getWindowHeight() <= 0)
        return 1.0f;
    const float aspect = window->getWindowAspect();
    // A ratio of 0, below 0 or NaN fails the comparison and also becomes 1, so isPointInCircle can
    // divide by the result.
    return aspect > 0.0f ? aspect : 1.0f;
}

float Area(const PrimRectangle& r) { return r.width * r.height; }

// |det| / 2 of the rows (x, y, 1): the screen area of a triangle.
float TriangleArea(float ax, float ay, float bx, float by, float cx, float cy)
{
    // The absolute value makes the vertex order irrelevant, unlike Cross and screenWinding, whose
    // sign matters. For (0, 0), (0.4, 0), (0, 0.2) it gives 0.4 * 0.2 / 2 = 0.04.
    return std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) * 0.5f;
}

// Empty, so that the first included point sets it.
PrimRectangle EmptyRectangle() { return PrimRectangle{FLT_MAX * 0.5f, FLT_MAX * 0.5f, -FLT_MAX, -FLT_MAX}; }

// The twelve triangles of the box's corners (the corner numbering of OBB::ComputeVertices).
constexpr int kBoxTriangles[12][3] = {{0, 2, 1}, {0, 3, 2}, {1, 2, 6}, {1, 6, 5}, {3, 0, 4}, {3, 4, 7},
                                      {0, 1, 5}, {0, 5, 4}, {2, 7, 6}, {2, 3, 7}, {5, 6, 7}, {5, 7, 4}};

// Vertices of one joint that fit on the stack; a larger joint projects into the heap.
constexpr uint32_t kStackVertices = 512;

const HierarchyJoint* RootJoint(const HierarchyDynamic* hierarchy)
{
    // A null at either step ends in a null root. intersectBox then keeps the circle's hit, while
    // boxRect covers nothing.
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    return tree != nullptr ? tree->getRoot() : nullptr;
}

// Twice the signed area of (b - a) x (p - a).
float Cross(const vector3& a, const vector3& b, const vector3& p)
{
    // Positive when p lies to the left of a->b with y upward: a (0, 0), b (1, 0), p (0, 1) gives
    // 1. A point on the line gives 0, and z is ignored.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void stScreenCircleCompute(const vector3& centre, float radius, float& outX, float& outY, float& outDepth,
                           float& outRadius, const matrix4& view, const matrix4& projection)
{
    const vector4 eye = vector4(centre.x, centre.y, centre.z, 1.0f) * view;
    const vector4 clip = eye * projection;
    // Written before the test of w, so the depth is set on both paths.
    outDepth = -eye.z;
    if (clip.w == 0.0f) {
        outX = 0.5f;
        outY = 0.5f;
        outRadius = 0.0f;
        return;
    }
    // Maps -1..1 after the divide to 0..1 across the screen: a clip.x / clip.w of 0.5 lands at
    // 0.75.
    outX = 0.5f + 0.5f * clip.x / clip.w;
    outY = 0.5f + 0.5f * clip.y / clip.w;
    // A second point, radius to the side in eye space, is projected and its shift in x measured.
    // Its depth is the same, so with a perspective matrix the centre's w serves both: a shift of 2
    // at w 10 gives 0.1. A negative w makes the radius negative, which the callers test for.
    const vector4 edge = vector4(eye.x + radius, eye.y, eye.z, eye.w) * projection;
    outRadius = 0.5f * (edge.x - clip.x) / clip.w;
}

// ---- SelTarg ------------------------------------------------------------------------------------

void SelTarg::compute(const vector3& position, float radius, const matrix3&, float, const Camera* camera)
{
    // Stamped before the camera test, so both paths count as this frame's. The box kinds compare
    // their rectangle's stamp with this to see whether it must be rebuilt.
    m_frame = static_cast<int32_t>(gameRenderGetCounter());
    if (camera == nullptr) {
        // No camera, no screen: behind everything, never hit.
        m_x = m_y = 0.0f;
        m_screenRadius = 0.0f;
        // A negative depth fails isOnScreen and the depth tests of the box kinds, as the radius of
        // 0 fails the circle test.
        m_depth = -1.0f;
        return;
    }
    stScreenCircleCompute(position, radius, m_x, m_y, m_depth, m_screenRadius, camera->getViewMatrix(),
                          camera->getProjectionMatrix());
}

bool SelTarg::isPointInCircle(float x, float y, float) const
{
    // Tested on the raw radius, before the minimum below is applied; otherwise a target behind the
    // camera would be enlarged into one that can be hit. The negated form turns NaN away too.
    if (!(m_screenRadius > 0.0f))
        return false;
    const float r = std::max(m_screenRadius, selectorTwkMinSelectionCircleRadius);
    const float dx = m_x - x;
    // Brings a fraction of the height into units of the width: at an aspect of 2, a vertical
    // distance of 0.02 counts as 0.01.
    const float dy = (m_y - y) / WindowAspect();
    return r * r >= dx * dx + dy * dy;
}

bool SelTarg::intersectPoint(float x, float y) const { return isPointInCircle(x, y, 0.0f); }

void SelTarg::getRectangle(PrimRectangle* out, bool, float) const
{
    if (out == nullptr)
        return;
    const float aspect = WindowAspect();
    // The true radius, without the selector's minimum. Radius 0.1 at aspect 1.5 gives a rectangle
    // 0.2 wide and 0.3 high, a circle in pixels.
    const float r = m_screenRadius;
    *out = PrimRectangle{m_x - r, m_y - r * aspect, 2.0f * r, 2.0f * r * aspect};
}

void SelTarg::getRectangleCentred(PrimRectangle* out, bool flag, float maxDepth) const
{
    // The circle's rectangle already has the target's centre in its middle, so nothing is trimmed
    // here as it is for the box kinds.
    getRectangle(out, flag, maxDepth);
}

float SelTarg::intersectRect(const PrimRectangle& rect, bool)
{
    // A target of no screen size (or behind the camera, where the radius comes out negative) has
    // nothing to cover and no share to divide by.
    if (Area(rect) == 0.0f || !(m_screenRadius > 0.0f))
        return 0.0f;
    PrimRectangle own;
    // The qualified call bypasses the overrides, so a box kind that has fallen back to this test
    // is measured by its circle's rectangle.
    SelTarg::getRectangle(&own, false, 0.0f);
    const float ownArea = Area(own);
    if (!(ownArea > 0.0f))
        return 0.0f;
    PrimRectangle overlap;
    primRectIntersect(own, rect, overlap);
    // An own area of 0.04 with 0.02 of it inside rect gives 0.5.
    return Area(overlap) / ownArea;
}

bool SelTarg::isOnScreen() const
{
    if (m_depth < 0.0f)
        return false;
    const float r = m_screenRadius;
    // Touching the border still counts as on screen. A centre at x -0.05 with radius 0.1 reaches
    // 0.05, so the left side does not rule it out.
    return !(m_x + r < 0.0f || m_x - r > 1.0f || m_y + r < 0.0f || m_y - r > 1.0f);
}

// ---- Triangles on the screen --------------------------------------------------------------------

ProjectedVertex projectVertex(const vector3& p, const matrix4& modelView, const matrix4& projection,
                              const PrimRectangle& rect)
{
    const vector4 clip = vector4(p.x, p.y, p.z, 1.0f) * modelView * projection;
    // Starts at mid-screen and Far, which is what a w of 0 keeps: such a vertex cannot be divided,
    // and both triangle tests drop its triangle.
    ProjectedVertex v{0.5f, 0.5f, 1.0f, ProjectedVertex::Far};
    if (clip.w != 0.0f) {
        v.x = 0.5f + 0.5f * clip.x / clip.w;
        v.y = 0.5f + 0.5f * clip.y / clip.w;
        v.z = clip.z / clip.w;
        v.clip = 0;
    }
    // The comparisons are strict, so a vertex on the border gets no bit. Three vertices without
    // bits therefore lie wholly in the rectangle, which lets intersectTriRect skip the clipping.
    if (v.x < rect.x)
        v.clip |= ProjectedVertex::Left;
    else if (v.x > rect.x + rect.width)
        v.clip |= ProjectedVertex::Right;
    if (v.y < rect.y)
        v.clip |= ProjectedVertex::Below;
    else if (v.y > rect.y + rect.height)
        v.clip |= ProjectedVertex::Above;
    // Negated so that a NaN depth counts as Far. With the usual perspective matrices a vertex
    // behind the eye also comes out above 1 after the divide, so it is caught here as well.
    if (!(v.z < 1.0f))
        v.clip |= ProjectedVertex::Far;
    return v;
}

float screenWinding(const ProjectedVertex& a, const ProjectedVertex& b, const ProjectedVertex& c)
{
    // For (0, 0), (1, 0), (0, 1) this is 1, and with two vertices swapped -1. A triangle seen
    // edge-on gives 0 and is dropped by TestFrontTriangle.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void intersectTriPoint(float* covered, float* area, PrimRectangle*, const ProjectedVertex& a,
                       const ProjectedVertex& b, const ProjectedVertex& c, const PrimRectangle& point)
{
    *covered = 0.0f;
    *area = 0.0f;
    // One Far vertex is enough to drop the triangle, because a vertex behind the eye has no
    // meaningful place on the screen. The outputs are already 0 by then.
    if (((a.clip | b.clip | c.clip) & ProjectedVertex::Far) != 0)
        return;
    const vector3 p(point.x, point.y, 0.0f);
    const vector3 va(a.x, a.y, 0.0f), vb(b.x, b.y, 0.0f), vc(c.x, c.y, 0.0f);
    // All three must be positive, so a point exactly on an edge is not covered and a clockwise
    // triangle never is. The area stays 0, so a point walk is judged by covered alone.
    if (Cross(va, vb, p) > 0.0f && Cross(vb, vc, p) > 0.0f && Cross(vc, va, p) > 0.0f)
        *covered = 1.0f;
}

vector3 linesIntersect(const vector3& p0, const vector3& p1, const vector3& q0, const vector3& q1)
{
    // Each line is written as a x + b y = c and the pair solved by determinants. (0, 0)-(1, 1)
    // with (0, 1)-(1, 0) gives det -2 and the point (0.5, 0.5). The lines are endless; the clip
    // asks only for edges whose ends lie on different sides.
    const float a1 = p1.y - p0.y, b1 = p0.x - p1.x, c1 = a1 * p0.x + b1 * p0.y;
    const float a2 = q1.y - q0.y, b2 = q0.x - q1.x, c2 = a2 * q0.x + b2 * q0.y;
    const float det = a1 * b2 - a2 * b1;
    // Parallel lines: the edge's start stands in (the clip keeps its vertex count finite).
    if (det == 0.0f)
        return vector3(p0.x, p0.y, 0.0f);
    return vector3((b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det, 0.0f);
}

int verticesClipToRect(vector3* out, const vector3* in, int count, const PrimRectangle& rect)
{
    // Counter-clockwise from the bottom left, so the inside is to the left of each edge, where
    // Cross is positive. Another order, or a negative width or height, would turn the inside test
    // around.
    const vector3 corners[4] = {vector3(rect.x, rect.y, 0.0f), vector3(rect.x + rect.width, rect.y, 0.0f),
                                vector3(rect.x + rect.width, rect.y + rect.height, 0.0f),
                                vector3(rect.x, rect.y + rect.height, 0.0f)};
    // A triangle clipped by four edges has at most seven vertices; the two buffers hold more.
    std::vector<vector3> current(in, in + count), next;
    current.reserve(static_cast<size_t>(count) + 4);
    next.reserve(static_cast<size_t>(count) + 4);
    // Each pass clips what the previous one left against one more edge, and an emptied polygon
    // ends the loop early.
    for (int edge = 0; edge < 4 && !current.empty(); ++edge) {
        const vector3& e0 = corners[edge];
        const vector3& e1 = corners[(edge + 1) % 4];
        next.clear();
        // Starting from the last vertex makes the closing edge, last to first, the first one
        // examined.
        vector3 p = current.back();
        bool pInside = Cross(e0, e1, p) > 0.0f;
        for (const vector3& q : current) {
            const bool qInside = Cross(e0, e1, q) > 0.0f;
            if (pInside && qInside) {
                next.push_back(q);
            } else if (pInside) {
                // Leaving: only the crossing point is kept, and q is dropped.
                next.push_back(linesIntersect(p, q, e0, e1));
            } else if (qInside) {
                // Entering: the crossing point goes in before q, which keeps the vertices in order
                // round the polygon. The area fan in intersectTriRect depends on that order.
                next.push_back(linesIntersect(p, q, e0, e1));
                next.push_back(q);
            }
            p = q;
            pInside = qInside;
        }
        current.swap(next);
    }
    std::copy(current.begin(), current.end(), out);
    return static_cast<int>(current.size());
}

void intersectTriRect(float* covered, float* area, PrimRectangle* grow, const ProjectedVertex& a,
                      const ProjectedVertex& b, const ProjectedVertex& c, const PrimRectangle& rect)
{
    *covered = 0.0f;
    *area = 0.0f;
    if (((a.clip | b.clip | c.clip) & ProjectedVertex::Far) != 0)
        return;
    // Done before any clipping and with vertices outside rect too, so the grown rectangle is the
    // same whichever band is tested. The cached rectangle of the box kinds relies on this.
    if (grow != nullptr) {
        grow->include(a.x, a.y);
        grow->include(b.x, b.y);
        grow->include(c.x, c.y);
    }
    const float whole = TriangleArea(a.x, a.y, b.x, b.y, c.x, c.y);
    *area = whole;
    if ((a.clip | b.clip | c.clip) == 0) {
        *covered = whole;
        return;
    }
    // Equal codes that are not 0 put all three vertices beyond the same side, so nothing is
    // covered, though the area still counts. Codes that differ, such as Left and Left with Below,
    // go on to the clip.
    if (a.clip == b.clip && b.clip == c.clip)
        return;
    const vector3 in[3] = {vector3(a.x, a.y, 0.0f), vector3(b.x, b.y, 0.0f), vector3(c.x, c.y, 0.0f)};
    vector3 clipped[16];
    const int n = verticesClipToRect(clipped, in, 3, rect);
    if (n < 3)
        return;
    float sum = 0.0f;
    // A fan from the first vertex. (0.5, 0.5), (1.5, 0.5), (0.5, 0.9) in the unit square is cut at
    // x = 1 to four vertices; the fan adds 0.05 and 0.1, so 0.15 of the triangle's 0.2 is covered.
    for (int i = 1; i + 1 < n; ++i)
        sum += TriangleArea(clipped[0].x, clipped[0].y, clipped[i].x, clipped[i].y, clipped[i + 1].x, clipped[i + 1].y);
    *covered = sum;
}

namespace {

// One triangle of a walk: a counter-clockwise one is tested, its area added to `area` and what it
// covers to `covered`; whether it covered anything.
bool TestFrontTriangle(TriangleTest test, const ProjectedVertex& a, const ProjectedVertex& b, const ProjectedVertex& c,
                       const PrimRectangle& rect, PrimRectangle* grow, float& covered, float& area)
{
    // Faces turned away are left out of both sums; otherwise the far side of a closed mesh would
    // be counted along with the near side.
    if (!(screenWinding(a, b, c) > 0.0f))
        return false;
    float part = 0.0f, whole = 0.0f;
    test(&part, &whole, grow, a, b, c, rect);
    // Added even when nothing is covered: with two front triangles of equal area and only one
    // inside, the share is 0.5.
    area += whole;
    if (!(part > 0.0f))
        return false;
    covered += part;
    return true;
}

}  // namespace

void projectAndIntersectRect(const JointAnimStack* stack, void* user)
{
    if (stack == nullptr || user == nullptr || !stack->hasMeshes())
        return;
    auto* info = static_cast<IntersectWalkInfo*>(user);
    // Joint, then model, then view (row vectors): the full transform of the joint's vertices.
    const matrix4 full = stack->matrix * info->model * info->view;
    ProjectedVertex local[kStackVertices];
    // Declared outside the mesh loop so that its storage is reused. Its pointer is taken after the
    // resize, which may move the data.
    std::vector<ProjectedVertex> heap;
    for (const JointAnimStack::Triangles& mesh : stack->meshes) {
        ProjectedVertex* projected = local;
        if (mesh.vertexCount > kStackVertices) {
            heap.resize(mesh.vertexCount);
            projected = heap.data();
        }
        for (uint32_t k = 0; k < mesh.vertexCount; ++k) {
            // The stride counts floats, not bytes: with a stride of 8, vertex 2 starts at float
            // 16.
            const float* p = mesh.positions + static_cast<size_t>(k) * mesh.stride;
            projected[k] = projectVertex(vector3(p[0], p[1], p[2]), full, info->projection, info->rect);
        }
        for (uint32_t t = 0; t < mesh.triangleCount; ++t) {
            const uint16_t* tri = mesh.indices + static_cast<size_t>(t) * 3;
            // A triangle naming a vertex the mesh does not have is bad data: left out.
            if (tri[0] >= mesh.vertexCount || tri[1] >= mesh.vertexCount || tri[2] >= mesh.vertexCount)
                continue;
            // Counted before the winding is looked at, so triangles that all face away still count
            // as met. PreciseSelTarg reads 0 as nothing to test and falls back to the box.
            ++info->triangles;
            const bool covers = TestFrontTriangle(info->test, projected[tri[0]], projected[tri[1]], projected[tri[2]],
                                                  info->rect, info->grow, info->covered, info->area);
            // A point is under the joint: its other triangles cannot add to the answer.
            if (covers && info->test == &intersectTriPoint)
                return;
        }
    }
}

// ---- OBBSelTarg ---------------------------------------------------------------------------------

void OBBSelTarg::compute(const vector3& position, float radius, const matrix3& orientation, float s,
                         const Camera* camera)
{
    SelTarg::compute(position, radius, orientation, s, camera);
    m_position = position;
    // Kept by address while the position is copied: later tests read the matrix as it is then, not
    // as it was at compute.
    m_orientation = &orientation;
    // A null camera makes computed() false, which sends every test back to the circle that the
    // base call has just made impossible to hit.
    m_camera = camera;
    m_s = s;
}

matrix4 OBBSelTarg::modelMatrix() const
{
    matrix4 model = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        model.PutVector3InRow(row, m_orientation->GetRow(row));
    // Scaled before the position goes into row 3, so the growth cannot move the object: with s
    // 0.25 its axes are 1.25 long and its place is unchanged.
    model.Scale(1.0f + m_s);
    model.PutVector3InRow(3, m_position);
    return model;
}

Collision::Segment OBBSelTarg::mouseSegment(float x, float y) const
{
    vector3 ray;
    // Needs the camera, so callers check computed() first.
    m_camera->getMouseRay(x, y, ray);
    return Collision::Segment(m_camera->getPosition(), ray * m_camera->getFarClip());
}

bool OBBSelTarg::intersectBox(float x, float y) const
{
    // The circle gates the finer tests: a point outside it misses even if the box would reach
    // there.
    if (!isPointInCircle(x, y, 0.0f))
        return false;
    // The circle has already been hit here, so a target that is too far away, or not computed, is
    // picked by the circle alone.
    if (!computed() || !(m_depth > 0.0f) || !(m_depth < m_boxLimit))
        return true;
    const HierarchyJoint* root = RootJoint(m_hierarchy);
    if (root == nullptr)
        return true;
    const matrix3& o = *m_orientation;
    Collision::OBB box;
    const vector3& c = root->box.Center;
    // The centre is given along the object's axes, so each component moves along one row of the
    // orientation. Only the extents take the growth.
    box.Center = m_position + o.GetRow(0) * c.x + o.GetRow(1) * c.y + o.GetRow(2) * c.z;
    box.Axes = o;
    box.Extents = root->box.Extents * (1.0f + m_s);
    return Collision::Intersect(box, mouseSegment(x, y));
}

bool OBBSelTarg::intersectPoint(float x, float y) const { return intersectBox(x, y); }

// The left edge is at half FLT_MAX and the right edge at minus half, so the rectangle is inside
// out until a vertex is included.
void OBBSelTarg::resetRectangle() { m_rect = EmptyRectangle(); }

float OBBSelTarg::boxRect(const PrimRectangle& rect)
{
    resetRectangle();
    float total = 0.0f, covered = 0.0f;
    if (const HierarchyJoint* root = RootJoint(m_hierarchy)) {
        // A copy, because the box in the hierarchy must not grow with each test.
        Collision::OBB box = root->box;
        box.Extents = box.Extents * (1.0f + m_s);
        vector3 corners[8];
        box.ComputeVertices(corners);
        const matrix4 modelView = modelMatrix() * m_camera->getViewMatrix();
        ProjectedVertex projected[8];
        for (int k = 0; k < 8; ++k)
            projected[k] = projectVertex(corners[k], modelView, m_camera->getProjectionMatrix(), rect);
        for (const auto& tri : kBoxTriangles)
            TestFrontTriangle(&intersectTriRect, projected[tri[0]], projected[tri[1]], projected[tri[2]], rect, &m_rect,
                              covered, total);
    }
    // Stamped even without a root joint, so getRectangle does not try again in the same frame.
    m_rectStamp = m_frame;
    return total > 0.0f ? covered / total : 0.0f;
}

float OBBSelTarg::intersectRect(const PrimRectangle& rect, bool flag)
{
    if (Area(rect) == 0.0f)
        return 0.0f;
    if (!computed() || !(m_depth > 0.0f) || !(m_depth < m_boxLimit))
        return SelTarg::intersectRect(rect, flag);
    return boxRect(rect);
}

void OBBSelTarg::getRectangle(PrimRectangle* out, bool flag, float maxDepth) const
{
    if (out == nullptr)
        return;
    if (computed() && m_depth > 0.0f && m_depth < std::min(maxDepth, m_boxLimit)) {
        // The cache may already hold this frame's rectangle from a band test, since the band does
        // not affect it. The one passed here only shapes the share, which is discarded; the cast
        // is needed because the rebuild writes the cache.
        if (m_rectStamp != m_frame)
            const_cast<OBBSelTarg*>(this)->boxRect(PrimRectangle{-1.0f, -1.0f, 2.0f, 2.0f});
        *out = m_rect;
        return;
    }
    SelTarg::getRectangle(out, flag, maxDepth);
}

void OBBSelTarg::getRectangleCentred(PrimRectangle* out, bool flag, float maxDepth) const
{
    // A virtual call, so the trimming works on the rectangle of the target's actual kind.
    getRectangle(out, flag, maxDepth);
    symmetricCentreRectOnPoint(out);
}

void OBBSelTarg::symmetricCentreRectOnPoint(PrimRectangle* rect) const
{
    if (rect != nullptr)
        primRectCentreOnPoint(*rect, m_x, m_y);
}

// ---- PreciseSelTarg -----------------------------------------------------------------------------

bool PreciseSelTarg::intersectPoint(float x, float y) const
{
    if (!intersectBox(x, y))
        return false;
    // The box has already been hit, so beyond the triangle limit its answer stands.
    if (!computed() || !(m_depth > 0.0f) || !(m_depth < m_triangleLimit) || m_hierarchy == nullptr)
        return true;
    const Collision::Segment ray = mouseSegment(x, y);
    Collision::QV2_Point hit{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
    // The collision meshes come first: a hit there saves projecting every triangle.
    if (m_hierarchy->DetectCollision(*m_orientation, m_position, ray, hit))
        return true;
    // The point travels as a rectangle without size, of which intersectTriPoint reads only x and
    // y.
    IntersectWalkInfo info{PrimRectangle{x, y, 0.0f, 0.0f}, modelMatrix(), m_camera->getViewMatrix(),
                           m_camera->getProjectionMatrix(), &intersectTriPoint, 0.0f, 0.0f, nullptr};
    // The point test does not rebuild the cached rectangle, so it leaves its stamp alone: stamping
    // here would let getRectangle hand out a rectangle never built this frame.
    m_hierarchy->walk(&projectAndIntersectRect, &info);
    // Joints that hold no triangles to test (a hull drawn from a model of its own) leave the box's
    // answer: otherwise a hull nearer than the limit could never be picked.
    return info.covered > 0.0f || info.triangles == 0;
}

float PreciseSelTarg::intersectRect(const PrimRectangle& rect, bool flag)
{
    if (Area(rect) == 0.0f)
        return 0.0f;
    // Band boxes give up triangles at half the distance clicks do: with a limit of 100, a target
    // at depth 70 is clicked by its triangles but banded by its box.
    if (!computed() || !(m_depth > 0.0f) || !(m_depth < 0.5f * m_triangleLimit) || m_hierarchy == nullptr)
        return OBBSelTarg::intersectRect(rect, flag);
    // Must precede the walk, because including vertices only ever enlarges the rectangle.
    resetRectangle();
    IntersectWalkInfo info{rect, modelMatrix(), m_camera->getViewMatrix(), m_camera->getProjectionMatrix(),
                           &intersectTriRect, 0.0f, 0.0f, &m_rect};
    m_hierarchy->walk(&projectAndIntersectRect, &info);
    // The box test resets and stamps the rectangle itself when it builds one, so nothing of the
    // fruitless walk remains.
    if (info.triangles == 0)
        return OBBSelTarg::intersectRect(rect, flag);
    m_rectStamp = m_frame;
    // The area is 0 when no front-facing triangle lies wholly before the far plane; the share is
    // then 0.
    return info.area > 0.0f ? info.covered / info.area : 0.0f;
}

void PreciseSelTarg::getRectangle(PrimRectangle* out, bool flag, float maxDepth) const
{
    if (out == nullptr)
        return;
    // Uses the full triangle limit, while the rebuild below switches to the box at half of it. In
    // between, the rectangle handed out is the projected box's.
    if (computed() && m_depth > 0.0f && m_depth < std::min(maxDepth, m_triangleLimit)) {
        if (m_rectStamp != m_frame)
            const_cast<PreciseSelTarg*>(this)->intersectRect(PrimRectangle{-1.0f, -1.0f, 2.0f, 2.0f}, flag);
        *out = m_rect;
        return;
    }
    OBBSelTarg::getRectangle(out, flag, maxDepth);
}

void PreciseSelTarg::getRectangleCentred(PrimRectangle* out, bool flag, float maxDepth) const
{
    getRectangle(out, flag, maxDepth);
    symmetricCentreRectOnPoint(out);
}

bool PreciseSelTarg::suitableHierarchy(const HierarchyDynamic* hierarchy)
{
    return hierarchy != nullptr && hierarchy->hasMeshes();
}

// ---- MetaSelTarg --------------------------------------------------------------------------------

void MetaSelTarg::setSelection(const Selection* members)
{
    // Cleared first, so null simply empties the group. Only the list changes here; unlinking
    // members is left to release.
    m_members.clear();
    if (members != nullptr)
        m_members = *members;
}

void MetaSelTarg::release()
{
    for (uint32_t i = 0; i < m_members.count(); ++i) {
        EntWithMesh* mesh = m_members[i] != nullptr ? m_members[i]->getEntMeshPtr() : nullptr;
        // A member that has since been given another group's target keeps it; only links to this
        // one are cut.
        if (mesh != nullptr && mesh->getMetaSelTarg() == this)
            mesh->setMetaSelTarg(0, nullptr);
    }
    // Last, because the loop above still reads the list.
    m_members.clear();
}
