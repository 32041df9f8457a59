// Collision shapes and their intersection tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using namespace Collision;

const AABB kUnitBox(vector3(0, 0, 0), vector3(1, 1, 1));

Segment Between(const vector3& a, const vector3& b) { return Segment(a, b - a); }

OBB RotatedBox(const vector3& centre, const vector3& extents, float ax, float ay, float az)
{
    OBB box;
    box.Center = centre;
    box.Axes.MakeRotateXYZ(ax, ay, az);
    box.Extents = extents;
    return box;
}

// ---- shapes ----

TEST(Shapes, ConstructionAndBounds)
{
    const AABB empty;
    EXPECT_EQ(empty.Min, vector3::zero);
    EXPECT_EQ(empty.Max, vector3::zero);

    const OBB defaultBox;
    EXPECT_EQ(defaultBox.Axes, matrix3::ident);
    EXPECT_EQ(defaultBox.Extents, vector3::zero);

    // Corners given in either order make the same box.
    const OBB box(vector3(4, -2, 1), vector3(0, 2, 2));
    EXPECT_EQ(box.Center, vector3(2, 0, 1.5f));
    EXPECT_EQ(box.Extents, vector3(2, 2, 0.5f));
    EXPECT_EQ(box.Axes, matrix3::ident);
    OBB set;
    set.Set(vector3(0, 2, 2), vector3(4, -2, 1));
    EXPECT_EQ(set.Center, box.Center);
    EXPECT_EQ(set.Extents, box.Extents);

    AABB a(vector3(0, 0, 0), vector3(1, 1, 1));
    a.Add(AABB(vector3(-1, 0.5f, 0.5f), vector3(0.5f, 3, 0.5f)));
    EXPECT_EQ(a.Min, vector3(-1, 0, 0));
    EXPECT_EQ(a.Max, vector3(1, 3, 1));

    AABB out;
    Sphere(vector3(1, 2, 3), 0.5f).ComputeAABB(out);
    EXPECT_EQ(out.Min, vector3(0.5f, 1.5f, 2.5f));
    EXPECT_EQ(out.Max, vector3(1.5f, 2.5f, 3.5f));

    const Capsule capsule(Sphere(vector3(1, 1, 1), 0.5f), vector3(-2, 0, 3));
    EXPECT_EQ(capsule.Seg.Origin, vector3(1, 1, 1));
    EXPECT_EQ(capsule.Seg.Direction, vector3(-2, 0, 3));
    EXPECT_EQ(capsule.Radius, 0.5f);
    capsule.ComputeAABB(out);
    EXPECT_EQ(out.Min, vector3(-1.5f, 0.5f, 0.5f));
    EXPECT_EQ(out.Max, vector3(1.5f, 1.5f, 4.5f));
}

TEST(Shapes, OBBCornerOrder)
{
    OBB box;
    box.Center = vector3(10, 20, 30);
    box.Axes = matrix3(0, 1, 0, -1, 0, 0, 0, 0, 1);  // axis0 = +y, axis1 = -x, axis2 = +z
    box.Extents = vector3(1, 2, 3);
    vector3 corners[8];
    box.ComputeVertices(corners);
    // Signs of (axis0, axis1, axis2) in order.
    const int signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        const vector3 expected = box.Center + box.Axis(0) * (signs[i][0] * 1.0f) + box.Axis(1) * (signs[i][1] * 2.0f) +
                                 box.Axis(2) * (signs[i][2] * 3.0f);
        EXPECT_EQ(corners[i], expected) << i;
    }
    AABB bounds;
    box.ComputeAABB(bounds);
    EXPECT_EQ(bounds.Min, vector3(8, 19, 27));
    EXPECT_EQ(bounds.Max, vector3(12, 21, 33));
}

// A corner replaces a bound only when strictly beyond it, so among equal values (zeros of both
// signs) the first corner's stays, and an axis whose corners are all NaN keeps NaN. Worked by
// hand: with a centre of -0 and no extent the first corner is -0 - 0 - 0 - 0 = -0 and the second
// -0 + 0 - 0 - 0 = +0.
TEST(Shapes, OBBBoundsKeepTheFirstOfEqualCorners)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        vector3 centre, extents;
        bool minNegative[3], maxNegative[3], isNan[3];
    } cases[] = {
        {vector3(-0.0f, -0.0f, -0.0f), vector3(0, 0, 0), {true, true, true}, {true, true, true}, {false, false, false}},
        {vector3(0.0f, -0.0f, 0.0f), vector3(0, 0, 0), {false, true, false}, {false, true, false}, {false, false, false}},
        {vector3(-0.0f, nan, 5.0f), vector3(0, 1, 0), {true, false, false}, {true, false, false}, {false, true, false}},
    };
    for (const auto& c : cases) {
        OBB box;
        box.Center = c.centre;
        box.Axes = matrix3::ident;
        box.Extents = c.extents;
        AABB bounds;
        box.ComputeAABB(bounds);
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_EQ(std::isnan(bounds.Min[axis]), c.isNan[axis]);
            EXPECT_EQ(std::isnan(bounds.Max[axis]), c.isNan[axis]);
            if (!c.isNan[axis]) {
                EXPECT_EQ(std::signbit(bounds.Min[axis]), c.minNegative[axis]);
                EXPECT_EQ(std::signbit(bounds.Max[axis]), c.maxNegative[axis]);
            }
        }
    }
    OBB box;
    box.Center = vector3(-0.0f, 0, 0);
    box.Axes = matrix3::ident;
    box.Extents = vector3(0, 0, 0);
    vector3 corners[8];
    box.ComputeVertices(corners);
    EXPECT_TRUE(std::signbit(corners[0].x));
    EXPECT_FALSE(std::signbit(corners[1].x));
}

// The box's bounds are exactly what folding its corners in order gives with the comparisons above,
// bit for bit, over boxes turned every way, far from the origin or flat (extents of zero, so
// corners tie): the bounds feed the broad phase's orders, which every peer must agree on.
TEST(Shapes, OBBBoundsAreTheFoldOfItsCornersBitForBit)
{
    QvTest::Random random(41);
    const auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    for (int i = 0; i < 20000; ++i) {
        const float far = i % 4 == 0 ? 50000.0f : 10.0f;
        vector3 extents(random.Range(0, 40), random.Range(0, 40), random.Range(0, 40));
        if (i % 5 == 0)
            extents[random.Int(3)] = 0.0f;
        const OBB box = RotatedBox(vector3(random.Range(-far, far), random.Range(-far, far), random.Range(-far, far)),
                                   extents, random.Range(-4, 4), random.Range(-4, 4), random.Range(-4, 4));
        vector3 corners[8];
        box.ComputeVertices(corners);
        AABB expected;
        expected.Min = corners[0];
        expected.Max = corners[0];
        for (int k = 1; k < 8; ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                if (corners[k][axis] < expected.Min[axis])
                    expected.Min[axis] = corners[k][axis];
                if (corners[k][axis] > expected.Max[axis])
                    expected.Max[axis] = corners[k][axis];
            }
        }
        AABB bounds;
        box.ComputeAABB(bounds);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_EQ(bits(bounds.Min[axis]), bits(expected.Min[axis])) << "box " << i << " axis " << axis;
            ASSERT_EQ(bits(bounds.Max[axis]), bits(expected.Max[axis])) << "box " << i << " axis " << axis;
        }
    }
}

// ---- boolean tests: the stated edge cases ----

TEST(Intersect, AABBSphereUsesTheGapToTheSpheresInterval)
{
    const struct {
        vector3 c;
        float r;
        bool hit;
    } cases[] = {
        {vector3(2.5f, 0, 0), 1.0f, true},        // centre 1.5 away, gap on x only 0.5
        {vector3(3.1f, 0.5f, 0.5f), 1.0f, false},  // gap 1.1 > r
        {vector3(3, 0.5f, 0.5f), 1.0f, true},      // gap exactly r
        {vector3(0.5f, 0.5f, 0.5f), 0.1f, true},
        {vector3(-1.9f, -1.9f, 0.5f), 1.0f, false}, // gaps 0.9 and 0.9: 1.62 > 1
        {vector3(-1.6f, -1.6f, 0.5f), 1.0f, true},  // gaps 0.6 and 0.6: 0.72 <= 1
        {vector3(0.5f, 0.5f, -3.5f), 1.0f, false},  // z tested too
        {vector3(0.5f, 5, 0.5f), 1.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Intersect(kUnitBox, Sphere(c.c, c.r)), c.hit) << c.c.x << "," << c.c.y << "," << c.c.z;
    }
}

TEST(Intersect, AABBSegment)
{
    const struct {
        vector3 a, b;
        bool hit;
    } cases[] = {
        {vector3(2, 0, 1), vector3(0, 2, 1), true},           // touches only the corner (1, 1, 1)
        {vector3(2, 0, 1.0001f), vector3(0, 2, 1.0001f), false},
        {vector3(2.01f, 0, 1), vector3(0, 2.01f, 1), false},  // misses the corner
        {vector3(0.5f, 0.5f, 0.5f), vector3(5, 5, 5), true},  // one end inside
        {vector3(1, 0.5f, 0.5f), vector3(3, 3, 3), true},     // one end on a face
        {vector3(-1, 0.5f, 0.5f), vector3(2, 0.5f, 0.5f), true},
        {vector3(2, 0, 0), vector3(3, 1, 1), false},          // both beyond x = 1
        {vector3(-1, 2, 0.5f), vector3(2, -1, 0.5f), true},   // crosses the box diagonally
        {vector3(-1, 1.5f, 0.5f), vector3(1.5f, -1, 0.5f), true},
        {vector3(-1, 3.5f, 0.5f), vector3(3.5f, -1, 0.5f), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Intersect(kUnitBox, Between(c.a, c.b)), c.hit) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        EXPECT_EQ(Intersect(kUnitBox, Between(c.b, c.a)), c.hit) << "reversed";
    }
}

TEST(Intersect, OBBSegmentAndSphere)
{
    const OBB box(vector3(0, 0, 0), vector3(2, 2, 2));
    // Both ends inside: the boolean test is true (the contact queries say otherwise below).
    EXPECT_TRUE(Intersect(box, Between(vector3(0.5f, 0.5f, 0.5f), vector3(1.5f, 1.5f, 1.5f))));
    EXPECT_TRUE(Intersect(box, Between(vector3(2, -1, 1), vector3(2, 3, 1))));  // along a face
    EXPECT_FALSE(Intersect(box, Between(vector3(2.001f, -1, 1), vector3(2.001f, 3, 1))));
    EXPECT_TRUE(Intersect(box, Between(vector3(3, 1, 1), vector3(2, 1, 1))));  // ends on the face

    const struct {
        vector3 c;
        float r;
        bool hit;
    } spheres[] = {
        {vector3(3, 1, 1), 1.0f, true},          // touching a face exactly
        {vector3(3, 1, 1), 0.999f, false},
        {vector3(1, 1, 1), 0.01f, true},         // inside
        {vector3(3, 3, 1), 1.0f, false},         // beyond two face pairs: sqrt 2 > 1
        {vector3(3, 3, 1), 1.5f, true},
        {vector3(3, 3, 3), 1.73f, false},        // beyond three: 3 > 1.73^2
        {vector3(3, 3, 3), 1.7321f, true},
    };
    for (const auto& c : spheres) {
        EXPECT_EQ(Intersect(box, Sphere(c.c, c.r)), c.hit) << c.c.x << "," << c.c.y << "," << c.c.z << " r " << c.r;
    }
}

TEST(Intersect, OBBOBB)
{
    const OBB a(vector3(0, 0, 0), vector3(1, 1, 1));
    const struct {
        OBB b;
        bool hit;
    } cases[] = {
        {OBB(vector3(1, 0, 0), vector3(2, 1, 1)), true},          // sharing a face
        {OBB(vector3(1, 1, 1), vector3(2, 2, 2)), true},          // sharing a corner
        {OBB(vector3(1.01f, 0, 0), vector3(2, 1, 1)), false},
        {OBB(vector3(0.2f, 0.2f, 0.2f), vector3(0.4f, 0.4f, 0.4f)), true},  // inside
        // A box turned 45 degrees about z (a diamond in x, y) whose face just misses a's edge at
        // (1, 1): only its own axis separates them.
        {RotatedBox(vector3(1.8f, 1.8f, 0.5f), vector3(1, 1, 0.5f), 0, 0, 0.78539819f), false},
        {RotatedBox(vector3(1.6f, 1.6f, 0.5f), vector3(1, 1, 0.5f), 0, 0, 0.78539819f), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Intersect(a, c.b), c.hit) << c.b.Center.x << "," << c.b.Center.y;
        EXPECT_EQ(Intersect(c.b, a), c.hit) << "swapped";
    }
}

TEST(Intersect, TriangleSphereIsStrictCapsulesTouch)
{
    const Triangle tri(vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0));
    EXPECT_FALSE(Intersect(tri, Sphere(vector3(0.5f, 0.5f, 1), 1.0f))) << "touching does not count";
    EXPECT_TRUE(Intersect(tri, Sphere(vector3(0.5f, 0.5f, 1), 1.0001f)));
    EXPECT_FALSE(Intersect(tri, Sphere(vector3(-1, 0.5f, 0), 1.0f)));
    EXPECT_TRUE(Intersect(tri, Sphere(vector3(3, 0, 0), 1.001f)));

    // Parallel axes one apart, radii 0.25 and 0.75: surfaces touch.
    const Capsule a(Segment(vector3(0, 0, 0), vector3(4, 0, 0)), 0.25f);
    const Capsule b(Segment(vector3(1, 1, 0), vector3(1, 0, 0)), 0.75f);
    EXPECT_TRUE(Intersect(a, b));
    EXPECT_TRUE(Intersect(b, a));
    const Capsule c(Segment(vector3(1, 1, 0), vector3(1, 0, 0)), 0.7499f);
    EXPECT_FALSE(Intersect(a, c));
    // Crossing axes; end caps touching.
    EXPECT_TRUE(Intersect(a, Capsule(Segment(vector3(2, -1, 3), vector3(0, 2, -6)), 0.1f)));
    EXPECT_TRUE(Intersect(a, Capsule(Segment(vector3(5, 0, 0), vector3(3, 0, 0)), 0.75f)));
    EXPECT_FALSE(Intersect(a, Capsule(Segment(vector3(5, 0, 0), vector3(3, 0, 0)), 0.74f)));
    // A capsule that has not moved is a sphere.
    EXPECT_TRUE(Intersect(Capsule(Sphere(vector3(2, 0.5f, 0), 0.25f), vector3::zero), a));
    EXPECT_FALSE(Intersect(Capsule(Sphere(vector3(2, 0.6f, 0), 0.25f), vector3::zero), a));
}

// ---- contact queries ----

TEST(FindIntersection, SegmentOBB)
{
    const OBB box(vector3(0, 0, 0), vector3(2, 2, 2));
    const struct {
        vector3 a, b;
        bool hit;
        int quantity;
        vector3 p0, p1;
        float distance;  // written in every case: |direction| * t0 as clipping left it
    } cases[] = {
        // Wholly inside: no crossing of the (hollow) surface.
        {vector3(0.5f, 0.5f, 0.5f), vector3(1.5f, 1.5f, 1.5f), false, 0, {}, {}, 0.0f},
        // From inside to outside: the exit point only.
        {vector3(1, 1, 1), vector3(5, 1, 1), true, 1, vector3(2, 1, 1), {}, 0.0f},
        // Through the box: entry and exit.
        {vector3(-2, 1, 1), vector3(6, 1, 1), true, 2, vector3(0, 1, 1), vector3(2, 1, 1), 2.0f},
        // From outside to inside: the entry point.
        {vector3(1, 1, -3), vector3(1, 1, 1), true, 1, vector3(1, 1, 0), {}, 3.0f},
        // Missing it: clipping stopped at the y faces with t0 already at 0.25.
        {vector3(-2, 3, 1), vector3(6, 3, 1), false, 0, {}, {}, 2.0f},
        // Lying in a face plane counts as touching the surface.
        {vector3(-2, 2, 1), vector3(6, 2, 1), true, 2, vector3(0, 2, 1), vector3(2, 2, 1), 2.0f},
    };
    for (const auto& c : cases) {
        int quantity = -1;
        vector3 points[2];
        EXPECT_EQ(FindIntersection(Between(c.a, c.b), box, quantity, points), c.hit) << c.a.x << "," << c.a.y;
        EXPECT_EQ(quantity, c.quantity) << c.a.x << "," << c.a.y;
        if (c.quantity > 0) {
            EXPECT_EQ(points[0], c.p0);
        }
        if (c.quantity > 1) {
            EXPECT_EQ(points[1], c.p1);
        }
        float distance = -1.0f;
        EXPECT_EQ(FindFirstIntersectionDistance(Between(c.a, c.b), box, distance), c.hit);
        EXPECT_EQ(distance, c.distance) << c.a.x << "," << c.a.y;
    }
    // A rotated box: the entry lies on its face.
    const OBB turned = RotatedBox(vector3(0, 0, 0), vector3(1, 1, 1), 0, 0, 0.78539819f);
    int quantity = 0;
    vector3 points[2];
    ASSERT_TRUE(FindIntersection(Between(vector3(-5, 0, 0), vector3(5, 0, 0)), turned, quantity, points));
    ASSERT_EQ(quantity, 2);
    EXPECT_NEAR(points[0].x, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(points[1].x, std::sqrt(2.0f), 1e-5f);
    float distance = 0;
    EXPECT_TRUE(FindFirstIntersectionDistance(Between(vector3(-5, 0, 0), vector3(5, 0, 0)), turned, distance));
    EXPECT_NEAR(distance, 5.0f - std::sqrt(2.0f), 1e-5f);
}

TEST(FindIntersection, SegmentSphere)
{
    const Sphere sphere(vector3(0, 0, 0), 1.0f);
    const struct {
        vector3 a, b;
        bool hit;
        int quantity;
        vector3 p0, p1;
    } cases[] = {
        {vector3(-2, 0, 0), vector3(2, 0, 0), true, 2, vector3(-1, 0, 0), vector3(1, 0, 0)},
        {vector3(0, 0, 0), vector3(2, 0, 0), true, 1, vector3(1, 0, 0), {}},            // from inside
        {vector3(-2, 0, 0), vector3(0, 0, 0), true, 1, vector3(-1, 0, 0), {}},          // ending inside
        // Wholly inside: the far surface point, beyond the segment's end.
        {vector3(-0.5f, 0, 0), vector3(0.5f, 0, 0), true, 1, vector3(1, 0, 0), {}},
        {vector3(-2, 1, 0), vector3(2, 1, 0), true, 1, vector3(0, 1, 0), {}},           // tangent
        {vector3(-2, 1.01f, 0), vector3(2, 1.01f, 0), false, 0, {}, {}},
        {vector3(2, 0, 0), vector3(3, 0, 0), false, 0, {}, {}},                         // beyond, pointing away
        {vector3(-3, 0, 0), vector3(-2, 0, 0), false, 0, {}, {}},                       // before
        {vector3(2, 1, 0), vector3(4, 1, 0), false, 0, {}, {}},                         // tangent point outside
        {vector3(1, 0, 0), vector3(3, 0, 0), true, 1, vector3(1, 0, 0), {}},            // starting on the surface
    };
    for (const auto& c : cases) {
        int quantity = -1;
        vector3 points[2];
        EXPECT_EQ(FindIntersection(Between(c.a, c.b), sphere, quantity, points), c.hit) << c.a.x << " -> " << c.b.x;
        EXPECT_EQ(quantity, c.quantity) << c.a.x << " -> " << c.b.x;
        if (c.quantity > 0) {
            EXPECT_EQ(points[0], c.p0);
        }
        if (c.quantity > 1) {
            EXPECT_EQ(points[1], c.p1);
        }
    }
    // A zero-length segment has no crossing and is no division fault.
    int quantity = -1;
    vector3 points[2];
    EXPECT_FALSE(FindIntersection(Segment(vector3(0.5f, 0, 0), vector3::zero), sphere, quantity, points));
    EXPECT_EQ(quantity, 0);
}

TEST(FindIntersection, SegmentTriangle)
{
    const Triangle tri(vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0));
    const struct {
        vector3 a, b;
        bool hit;
        float t;
    } cases[] = {
        {vector3(0.25f, 0.25f, 1), vector3(0.25f, 0.25f, -1), true, 0.5f},
        {vector3(0.25f, 0.25f, -1), vector3(0.25f, 0.25f, 1), true, 0.5f},   // back face counts
        {vector3(0.25f, 0.25f, 1), vector3(0.25f, 0.25f, 0), true, 1.0f},    // end point on the triangle
        {vector3(0.25f, 0.25f, 0), vector3(0.25f, 0.25f, 1), true, 0.0f},
        {vector3(0, 0, 1), vector3(0, 0, -1), true, 0.5f},                   // vertex
        {vector3(0.5f, 0.5f, 1), vector3(0.5f, 0.5f, -1), true, 0.5f},       // hypotenuse
        {vector3(0.5f, 0.51f, 1), vector3(0.5f, 0.51f, -1), false, 0.0f},
        {vector3(-0.01f, 0.5f, 1), vector3(-0.01f, 0.5f, -1), false, 0.0f},
        {vector3(0.25f, 0.25f, 2), vector3(0.25f, 0.25f, 1), false, 0.0f},   // short of the plane
        {vector3(-1, 0.25f, 0), vector3(2, 0.25f, 0), false, 0.0f},          // in the plane: never
    };
    for (const auto& c : cases) {
        vector3 point(9, 9, 9);
        float t = -1.0f;
        EXPECT_EQ(FindIntersection(Between(c.a, c.b), tri, point, &t), c.hit) << c.a.x << "," << c.a.y << "," << c.a.z;
        if (c.hit) {
            EXPECT_EQ(t, c.t);
            EXPECT_EQ(point, c.a + c.t * (c.b - c.a));
        }
    }
    vector3 point;
    EXPECT_TRUE(FindIntersection(Between(vector3(0.2f, 0.2f, 1), vector3(0.2f, 0.2f, -1)), tri, point, nullptr));
    // A degenerate triangle is never hit.
    const Triangle flat(vector3(0, 0, 0), vector3(1, 0, 0), vector3(2, 0, 0));
    EXPECT_FALSE(FindIntersection(Between(vector3(0.5f, 0, 1), vector3(0.5f, 0, -1)), flat, point, nullptr));
}

// ---- random cross-checks against independent double-precision geometry ----

struct D3 {
    double x, y, z;
};
D3 ToD(const vector3& v) { return {v.x, v.y, v.z}; }
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Sub(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Interval of the segment parameter inside the box slabs: the segment meets the box when
// lo <= hi. Returns the margin by which it meets or misses, in parameter units times length.
bool ClipSlabs(const double o[3], const double d[3], const double e[3], double& lo, double& hi)
{
    lo = 0;
    hi = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (std::fabs(o[i]) > e[i]) return false;
            continue;
        }
        double t0 = (-e[i] - o[i]) / d[i], t1 = (e[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    return lo <= hi;
}

// Segment in an OBB's frame (double).
void LocalSegment(const OBB& box, const Segment& seg, double o[3], double d[3], double e[3])
{
    for (int i = 0; i < 3; ++i) {
        const D3 axis = ToD(box.Axis(i));
        o[i] = Dot(Sub(ToD(seg.Origin), ToD(box.Center)), axis);
        d[i] = Dot(ToD(seg.Direction), axis);
        e[i] = box.Extents[i];
    }
}

// How far a point lies outside a box in its frame (negative: inside by that much).
double Outside(const double p[3], const double e[3])
{
    return std::max({std::fabs(p[0]) - e[0], std::fabs(p[1]) - e[1], std::fabs(p[2]) - e[2]});
}

// Distance in double from a point to a box in its frame.
double PointBoxDistance(const double p[3], const double e[3])
{
    double s = 0;
    for (int i = 0; i < 3; ++i) {
        const double excess = std::fabs(p[i]) - e[i];
        if (excess > 0) s += excess * excess;
    }
    return std::sqrt(s);
}

OBB RandomBox(QvTest::Random& random)
{
    return RotatedBox(random.Vec(-3, 3), random.Vec(0.2f, 2), random.Range(-3, 3), random.Range(-3, 3), random.Range(-3, 3));
}

TEST(Intersect, RandomOBBSegmentsAgreeWithSlabClipping)
{
    QvTest::Random random(101);
    int hits = 0, misses = 0;
    for (int i = 0; i < 5000; ++i) {
        const OBB box = RandomBox(random);
        const Segment seg(random.Vec(-6, 6), random.Vec(-8, 8));
        double o[3], d[3], e[3];
        LocalSegment(box, seg, o, d, e);
        double lo, hi;
        // The same test with the box grown and shrunk by a margin decides the clear cases.
        const double m = 1e-3;
        const double eGrown[3] = {e[0] + m, e[1] + m, e[2] + m};
        const double eShrunk[3] = {e[0] - m, e[1] - m, e[2] - m};
        const bool surelyHits = ClipSlabs(o, d, eShrunk, lo, hi);
        const bool surelyMisses = !ClipSlabs(o, d, eGrown, lo, hi);
        if (surelyHits) {
            EXPECT_TRUE(Intersect(box, seg)) << i;
            ++hits;
        } else if (surelyMisses) {
            EXPECT_FALSE(Intersect(box, seg)) << i;
            ++misses;
        }
        // The contact query crosses the surface exactly when an end lies outside.
        if (surelyHits || surelyMisses) {
            const double end[3] = {o[0] + d[0], o[1] + d[1], o[2] + d[2]};
            const double originOut = Outside(o, e), endOut = Outside(end, e);
            int quantity = 0;
            vector3 points[2];
            const bool found = FindIntersection(seg, box, quantity, points);
            if (surelyMisses || (originOut < -m && endOut < -m)) {
                EXPECT_FALSE(found) << i;
            } else if (originOut > m && endOut > m) {
                EXPECT_TRUE(found) << i;
                EXPECT_EQ(quantity, 2) << i;
            } else if ((originOut > m) != (endOut > m) && (originOut < -m || endOut < -m)) {
                EXPECT_TRUE(found) << i;
                EXPECT_EQ(quantity, 1) << i;
            }
            float distance = -1;
            if (found && originOut > m) {
                ClipSlabs(o, d, e, lo, hi);
                EXPECT_TRUE(FindFirstIntersectionDistance(seg, box, distance));
                const double length = std::sqrt(Dot(ToD(seg.Direction), ToD(seg.Direction)));
                EXPECT_NEAR(distance, lo * length, 1e-4 * (1 + length)) << i;
            }
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 500);
}

TEST(Intersect, RandomAABBSegmentsAgreeWithSlabClipping)
{
    QvTest::Random random(102);
    int hits = 0, misses = 0;
    for (int i = 0; i < 5000; ++i) {
        const vector3 a = random.Vec(-3, 3), b = random.Vec(-3, 3);
        AABB box(a, a);
        box.Min.minimum(b);
        box.Max.maximum(b);
        const Segment seg(random.Vec(-6, 6), random.Vec(-8, 8));
        const OBB asOBB(box.Min, box.Max);
        double o[3], d[3], e[3];
        LocalSegment(asOBB, seg, o, d, e);
        const double m = 1e-3;
        const double eGrown[3] = {e[0] + m, e[1] + m, e[2] + m};
        const double eShrunk[3] = {e[0] - m, e[1] - m, e[2] - m};
        double lo, hi;
        if (ClipSlabs(o, d, eShrunk, lo, hi)) {
            EXPECT_TRUE(Intersect(box, seg)) << i;
            ++hits;
        } else if (!ClipSlabs(o, d, eGrown, lo, hi)) {
            EXPECT_FALSE(Intersect(box, seg)) << i;
            ++misses;
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 500);
}

TEST(Intersect, RandomOBBSpheresAgreeWithTheClosestPoint)
{
    QvTest::Random random(103);
    int hits = 0, misses = 0;
    for (int i = 0; i < 5000; ++i) {
        const OBB box = RandomBox(random);
        const Sphere sphere(random.Vec(-6, 6), random.Range(0.1f, 3));
        double p[3], zero[3] = {0, 0, 0}, e[3];
        LocalSegment(box, Segment(sphere.Center, vector3::zero), p, zero, e);
        const double gap = PointBoxDistance(p, e) - sphere.Radius;
        if (gap < -1e-4) {
            EXPECT_TRUE(Intersect(box, sphere)) << i;
            ++hits;
        } else if (gap > 1e-4) {
            EXPECT_FALSE(Intersect(box, sphere)) << i;
            ++misses;
        }
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 500);
}

// Separation of two boxes on one axis from the projections of all sixteen corners (an
// independent form of the separating-axis test).
double AxisGap(const vector3* ca, const vector3* cb, const D3& axis)
{
    const double len = std::sqrt(Dot(axis, axis));
    if (len < 1e-6) return -1e30;
    double aLo = 1e30, aHi = -1e30, bLo = 1e30, bHi = -1e30;
    for (int i = 0; i < 8; ++i) {
        const double pa = Dot(ToD(ca[i]), axis) / len, pb = Dot(ToD(cb[i]), axis) / len;
        aLo = std::min(aLo, pa);
        aHi = std::max(aHi, pa);
        bLo = std::min(bLo, pb);
        bHi = std::max(bHi, pb);
    }
    return std::max(bLo - aHi, aLo - bHi);
}

TEST(Intersect, RandomOBBPairsAgreeWithCornerProjections)
{
    QvTest::Random random(104);
    int hits = 0, misses = 0;
    for (int i = 0; i < 5000; ++i) {
        const OBB a = RandomBox(random), b = RandomBox(random);
        vector3 ca[8], cb[8];
        a.ComputeVertices(ca);
        b.ComputeVertices(cb);
        double gap = -1e30;
        for (int k = 0; k < 3; ++k) {
            gap = std::max(gap, AxisGap(ca, cb, ToD(a.Axis(k))));
            gap = std::max(gap, AxisGap(ca, cb, ToD(b.Axis(k))));
            for (int j = 0; j < 3; ++j) {
                gap = std::max(gap, AxisGap(ca, cb, Cross(ToD(a.Axis(k)), ToD(b.Axis(j)))));
            }
        }
        if (gap < -1e-3) {
            EXPECT_TRUE(Intersect(a, b)) << i;
            ++hits;
        } else if (gap > 1e-3) {
            EXPECT_FALSE(Intersect(a, b)) << i;
            ++misses;
        }
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

TEST(FindIntersection, RandomSegmentTrianglesAgreeWithBarycentrics)
{
    QvTest::Random random(106);
    int hits = 0, misses = 0;
    for (int i = 0; i < 5000; ++i) {
        const Triangle tri(random.Vec(-3, 3), random.Vec(-3, 3), random.Vec(-3, 3));
        Segment seg(random.Vec(-4, 4), random.Vec(-8, 8));
        if (i % 2 == 0) {
            // Aimed near the triangle, crossing its plane somewhere along the segment or not.
            const vector3 target = tri.V0 + random.Range(-0.2f, 1) * tri.E0 + random.Range(-0.2f, 1) * tri.E1;
            seg.Origin = target - random.Range(-0.2f, 1.2f) * seg.Direction;
        }
        // Solve origin + t d = V0 + u e0 + v e1 in double (Cramer's rule).
        const D3 d = ToD(seg.Direction), e0 = ToD(tri.E0), e1 = ToD(tri.E1);
        const D3 k = Sub(ToD(seg.Origin), ToD(tri.V0));
        const D3 n = Cross(e0, e1);
        const double det = -Dot(d, n);
        const double area = std::sqrt(Dot(n, n)), len = std::sqrt(Dot(d, d));
        if (std::fabs(det) < 1e-2 * area * len) continue;  // nearly parallel: not a clear case
        const double t = Dot(k, n) / det;
        const double u = -Dot(d, Cross(k, e1)) / det;
        const double v = -Dot(d, Cross(e0, k)) / det;
        const double margin = 1e-4;
        const bool inside = t > margin && t < 1 - margin && u > margin && v > margin && u + v < 1 - margin;
        const bool outside = t < -margin || t > 1 + margin || u < -margin || v < -margin || u + v > 1 + margin;
        vector3 point;
        float ft = -1;
        const bool found = FindIntersection(seg, tri, point, &ft);
        if (inside) {
            EXPECT_TRUE(found) << i;
            EXPECT_NEAR(ft, t, 1e-4) << i;
            ++hits;
        } else if (outside) {
            EXPECT_FALSE(found) << i;
            ++misses;
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 1000);
}

TEST(FindIntersection, RandomSegmentSpherePointsLieOnTheSurface)
{
    QvTest::Random random(105);
    for (int i = 0; i < 2000; ++i) {
        const Sphere sphere(random.Vec(-3, 3), random.Range(0.5f, 3));
        const Segment seg(random.Vec(-6, 6), random.Vec(-8, 8));
        int quantity = 0;
        vector3 points[2];
        if (!FindIntersection(seg, sphere, quantity, points)) {
            EXPECT_EQ(quantity, 0);
            continue;
        }
        ASSERT_GE(quantity, 1);
        ASSERT_LE(quantity, 2);
        for (int k = 0; k < quantity; ++k) {
            EXPECT_NEAR((points[k] - sphere.Center).length(), sphere.Radius, 1e-3f) << i;
        }
    }
}

}  // namespace
