// Squared distances, checked against a brute-force minimiser in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Source/Collision/Distance/Distance.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using namespace Collision;

// Double precision keeps the rounding of the reference far below that of the single-precision code
// under test.
struct DVec3 {
    double x, y, z;
};
DVec3 ToDVec3(const vector3& v) { return {v.x, v.y, v.z}; }
DVec3 Mad(const DVec3& base, double s, const DVec3& dir) { return {base.x + s * dir.x, base.y + s * dir.y, base.z + s * dir.z}; }
// Distances stay squared, as in the function under test, which avoids a square root.
double Sqr(const DVec3& a, const DVec3& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Minimum of a convex function on [lo, hi] by ternary search.
double MinimiseOn(double lo, double hi, const std::function<double(double)>& f, double* at = nullptr)
{
    // Each step keeps two thirds of the interval, so 64 steps shrink a unit interval to about
    // 5e-12.
    for (int i = 0; i < 64; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        // For a convex function a lower value at m1 means that the minimum is not to the right of
        // m2. On a tie the minimum lies between the two points, so dropping the left third is
        // still correct.
        if (f(m1) < f(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    const double x = (lo + hi) / 2;
    if (at) *at = x;
    return f(x);
}

// A point of the triangle is V0 + s * E0 + t * E1 with s and t at least 0 and s + t at most 1.
double BruteForcePointTriangle(const vector3& p, const Triangle& tri)
{
    const DVec3 P = ToDVec3(p), V0 = ToDVec3(tri.V0), E0 = ToDVec3(tri.E0), E1 = ToDVec3(tri.E1);
    // The minimum over t for fixed s is convex in s, so both levels can be searched.
    return MinimiseOn(0, 1, [&](double s) {
        // The upper bound 1 - s keeps the point inside the triangle; it shrinks to a single point
        // as s reaches 1. Each search calls its function 129 times, so the nested pair costs 129 *
        // 129 = 16641 distances.
        return MinimiseOn(0, 1 - s, [&](double t) { return Sqr(Mad(Mad(V0, s, E0), t, E1), P); });
    });
}

// A segment is its origin plus s times its direction for s from 0 to 1, so the direction carries
// the full length and is not a unit vector. The squared distance is convex in s and t together, so
// the inner minimum is convex in s as well.
double BruteForceSegments(const Segment& a, const Segment& b)
{
    const DVec3 A = ToDVec3(a.Origin), DA = ToDVec3(a.Direction), B = ToDVec3(b.Origin), DB = ToDVec3(b.Direction);
    return MinimiseOn(0, 1, [&](double s) {
        const DVec3 pa = Mad(A, s, DA);
        return MinimiseOn(0, 1, [&](double t) { return Sqr(pa, Mad(B, t, DB)); });
    });
}

// The minimum over the border of the unit square only (s or t at 0 or 1).
double BruteForceSegmentsBorder(const Segment& a, const Segment& b)
{
    const DVec3 A = ToDVec3(a.Origin), DA = ToDVec3(a.Direction), B = ToDVec3(b.Origin), DB = ToDVec3(b.Direction);
    double best = 1e300;
    // Each pass fixes first s and then t at the same end, which covers the four sides of the
    // square in two passes.
    for (double fixed : {0.0, 1.0}) {
        best = std::min(best, MinimiseOn(0, 1, [&](double t) { return Sqr(Mad(A, fixed, DA), Mad(B, t, DB)); }));
        best = std::min(best, MinimiseOn(0, 1, [&](double s) { return Sqr(Mad(A, s, DA), Mad(B, fixed, DB)); }));
    }
    return best;
}

// Scale of the terms the closed form sums, for the single-precision error bound.
double Tolerance(double magnitude) { return 2e-5 * (1.0 + magnitude); }

// The triangle has its right angle at V0 and legs of length 2. For the point (2, 2, 0) the nearest
// point is (1, 1, 0), so s = t = 0.5 and the squared distance is 1 + 1 = 2. The values are exact
// in binary, which is why the checks use equality.
TEST(DistanceSqr, PointTriangleRegions)
{
    const Triangle tri(vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0));
    const struct {
        vector3 p;
        float distance, s, t;
    } cases[] = {
        {vector3(0.5f, 0.5f, 3), 9.0f, 0.25f, 0.25f},   // region 0: above the inside
        {vector3(-1, -1, 0), 2.0f, 0.0f, 0.0f},          // region 4: vertex V0
        {vector3(-1, 1, 0), 1.0f, 0.0f, 0.5f},           // region 3: edge s = 0
        {vector3(1, -2, 0), 4.0f, 0.5f, 0.0f},           // region 5: edge t = 0
        {vector3(2, 2, 0), 2.0f, 0.5f, 0.5f},            // region 1: edge s + t = 1
        {vector3(-1, 4, 0), 5.0f, 0.0f, 1.0f},           // region 2: vertex V2
        {vector3(4, -1, 0), 5.0f, 1.0f, 0.0f},           // region 6: vertex V1
        {vector3(1, 1, 0), 0.0f, 0.5f, 0.5f},            // on the hypotenuse
    };
    for (const auto& c : cases) {
        // Valid parameters are never negative, so a result left unwritten shows up as -1.
        float s = -1, t = -1;
        EXPECT_EQ(DistanceSqr(c.p, tri, &s, &t), c.distance) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(s, c.s) << c.p.x << "," << c.p.y;
        EXPECT_EQ(t, c.t) << c.p.x << "," << c.p.y;
        // Both outputs are optional, and leaving them out must not change the distance.
        EXPECT_EQ(DistanceSqr(c.p, tri, nullptr, nullptr), c.distance);
    }
}

TEST(DistanceSqr, DegenerateTriangleIsItsEdges)
{
    // Zero area: without care the interior solution divides by a zero determinant.
    const struct {
        Triangle tri;
        vector3 p;
        float distance;
    } cases[] = {
        {Triangle(vector3(0, 0, 0), vector3(1, 0, 0), vector3(2, 0, 0)), vector3(1.5f, 1, 0), 1.0f},
        {Triangle(vector3(0, 0, 0), vector3(1, 0, 0), vector3(2, 0, 0)), vector3(3, 0, 0), 1.0f},
        {Triangle(vector3(1, 1, 1), vector3(0, 0, 0), vector3(0, 0, 0)), vector3(1, 1, 3), 4.0f},
        {Triangle(vector3(0, 0, 0), vector3(0, 0, 0), vector3(0, 2, 0)), vector3(0, 1, 1), 1.0f},
    };
    for (const auto& c : cases) {
        float s = -1, t = -1;
        const float d = DistanceSqr(c.p, c.tri, &s, &t);
        EXPECT_EQ(d, c.distance) << c.p.x << "," << c.p.y << "," << c.p.z;
        // With collinear edges several pairs of s and t name the same point: in the first case
        // (1.5, 0, 0) is s = 0, t = 0.75 and also s = 0.5, t = 0.5. The test therefore checks the
        // point they give, not the values.
        const vector3 closest = c.tri.V0 + s * c.tri.E0 + t * c.tri.E1;
        EXPECT_FLOAT_EQ((closest - c.p).lengthSquared(), c.distance);
    }
}

// In the second case the free solution would be s = 1.5, which is cut to the end at s = 1.
// Overlapping parallel segments have many equally near pairs, and the table fixes which one is
// returned: s = 0.25 and t = 0, the start of the other segment.
TEST(DistanceSqr, SegmentRegionsAndParallels)
{
    const Segment x(vector3(0, 0, 0), vector3(2, 0, 0));
    const struct {
        Segment other;
        float distance, s, t;
    } cases[] = {
        {Segment(vector3(1, -1, 1), vector3(0, 2, 0)), 1.0f, 0.5f, 0.5f},   // crossing above the middle
        {Segment(vector3(3, -1, 0), vector3(0, 2, 0)), 1.0f, 1.0f, 0.5f},   // beyond the end
        {Segment(vector3(-2, 1, 0), vector3(0, 2, 0)), 5.0f, 0.0f, 0.0f},   // corner to corner
        {Segment(vector3(0.5f, 1, 0), vector3(1, 0, 0)), 1.0f, 0.25f, 0.0f}, // parallel, overlapping
        {Segment(vector3(3, 1, 0), vector3(1, 0, 0)), 2.0f, 1.0f, 0.0f},    // parallel, beyond
        {Segment(vector3(-1, 0, 0), vector3(-1, 0, 0)), 1.0f, 0.0f, 0.0f},  // collinear, opposite
        {Segment(vector3(1, 3, 0), vector3::zero), 9.0f, 0.5f, 0.0f},       // a point
    };
    for (const auto& c : cases) {
        float s = -1, t = -1;
        EXPECT_EQ(DistanceSqr(x, c.other, &s, &t), c.distance) << c.other.Origin.x << "," << c.other.Origin.y;
        EXPECT_EQ(s, c.s) << c.other.Origin.x << "," << c.other.Origin.y;
        EXPECT_EQ(t, c.t) << c.other.Origin.x << "," << c.other.Origin.y;
    }
    // Both points.
    EXPECT_EQ(DistanceSqr(Segment(vector3(1, 2, 3), vector3::zero), Segment(vector3(1, 2, 5), vector3::zero), nullptr, nullptr),
              4.0f);
}

TEST(DistanceSqr, RandomPointTrianglesAgreeWithBruteForce)
{
    QvTest::Random random(201);
    for (int i = 0; i < 3000; ++i) {
        // The scale cycles through 0.1, 1 and 10, since an absolute threshold acts differently on
        // small and large shapes.
        const float scale = i % 3 == 0 ? 0.1f : (i % 3 == 1 ? 1.0f : 10.0f);
        const Triangle tri(random.Vec(-scale, scale), random.Vec(-scale, scale), random.Vec(-scale, scale));
        // Points come from a box twice as wide as that of the vertices, so that many fall outside
        // the triangle.
        const vector3 p = random.Vec(-2 * scale, 2 * scale);
        float s = -1, t = -1;
        const float d = DistanceSqr(p, tri, &s, &t);
        const double expected = BruteForcePointTriangle(p, tri);
        // Squared distances grow with the square of the scale, and the bound follows: about 2.3e-5
        // at scale 0.1 and 0.032 at scale 10.
        const double magnitude = 16.0 * scale * scale;
        EXPECT_NEAR(d, expected, Tolerance(magnitude)) << i;
        // The parameters name a point of the triangle at that distance.
        EXPECT_GE(s, 0.0f);
        EXPECT_GE(t, 0.0f);
        // The sum may pass 1 by a rounding error, because s and t are rounded separately.
        EXPECT_LE(s + t, 1.0f + 1e-6f);
        const DVec3 closest = Mad(Mad(ToDVec3(tri.V0), s, ToDVec3(tri.E0)), t, ToDVec3(tri.E1));
        EXPECT_NEAR(Sqr(closest, ToDVec3(p)), expected, Tolerance(magnitude)) << i;
    }
}

TEST(DistanceSqr, RandomSegmentsAgreeWithBruteForce)
{
    QvTest::Random random(202);
    int nearlyParallelShort = 0;
    for (int i = 0; i < 3000; ++i) {
        const float scale = i % 3 == 0 ? 0.1f : (i % 3 == 1 ? 1.0f : 10.0f);
        Segment a(random.Vec(-scale, scale), random.Vec(-scale, scale));
        Segment b(random.Vec(-scale, scale), random.Vec(-scale, scale));
        // Some parallel, collinear and point-like pairs too.
        switch (i % 10) {
        case 7: b.Direction = a.Direction * random.Range(-2, 2); break;
        case 8: b.Direction = vector3::zero; break;
        case 9: b.Origin = a.Origin + a.Direction * random.Range(-1, 2); b.Direction = a.Direction * 0.5f; break;
        default: break;
        }
        float s = -1, t = -1;
        const float d = DistanceSqr(a, b, &s, &t);
        const double expected = BruteForceSegments(a, b);
        const double magnitude = 16.0 * scale * scale;
        const double tolerance = Tolerance(magnitude);
        EXPECT_GE(s, 0.0f);
        EXPECT_LE(s, 1.0f);
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
        const double pair = Sqr(Mad(ToDVec3(a.Origin), s, ToDVec3(a.Direction)), Mad(ToDVec3(b.Origin), t, ToDVec3(b.Direction)));
        // This holds on either path below: even when the pair is not the nearest one, s and t must
        // belong to the distance returned.
        EXPECT_NEAR(pair, d, tolerance) << i << ": the parameters give the distance returned";
        EXPECT_GE(d, expected - tolerance) << i << ": never below the true minimum";

        // Segments whose directions give (a.d . a.d)(b.d . b.d) - (a.d . b.d)^2 below 0.00001
        // count as parallel, and only the border is searched: for short segments at a small
        // angle that is the border minimum, not the interior one.
        const DVec3 da = ToDVec3(a.Direction), db = ToDVec3(b.Direction);
        const double aa = da.x * da.x + da.y * da.y + da.z * da.z, bb = db.x * db.x + db.y * db.y + db.z * db.z;
        const double ab = da.x * db.x + da.y * db.y + da.z * db.z;
        // The determinant equals aa * bb * sin^2 of the angle between the directions. For two
        // directions of length 0.1 the product is 0.0001, so angles up to about 18 degrees already
        // fall below 0.00001.
        const double det = std::fabs(aa * bb - ab * ab);
        // The bound is twice the 0.00001 named above, because single-precision rounding can put a
        // pair near the threshold on either side. The limit on aa * bb leaves long segments to the
        // strict check.
        if (det < 2e-5 && aa * bb < 1.0) {
            ++nearlyParallelShort;
            const double border = BruteForceSegmentsBorder(a, b);
            // Either minimum is accepted, since the determinant computed here in double precision
            // does not settle which path the function took.
            EXPECT_TRUE(std::fabs(d - expected) <= tolerance || std::fabs(d - border) <= tolerance)
                << i << ": " << d << " is neither " << expected << " nor the border minimum " << border;
        } else {
            EXPECT_NEAR(d, expected, tolerance) << i;
            // Exchanging the segments must not change the distance.
            EXPECT_NEAR(DistanceSqr(b, a, nullptr, nullptr), expected, tolerance) << i << ": swapped";
        }
    }
    // Fails if the draws stop reaching the lenient branch, which would then go untested.
    EXPECT_GT(nearlyParallelShort, 100);
}

// For the direction (10, 10, 10) both squared lengths are 300 and their product is 90000, where
// neighbouring floats are about 0.0078 apart. A determinant that should be zero can thus come out
// well above the threshold.
TEST(DistanceSqr, LongParallelSegments)
{
    // Exactly parallel but long: the rounding of the determinant alone is above 0.00001.
    const struct {
        Segment a, b;
        float distance;
    } cases[] = {
        {Segment(vector3(0, 0, 0), vector3(10, 10, 10)), Segment(vector3(0, 3, 0), vector3(10, 10, 10)), 6.0f},
        {Segment(vector3(1, 2, 3), vector3(13, -7, 5)), Segment(vector3(8, 15, 3), vector3(-6.5f, 3.5f, -2.5f)), 218.0f},
        {Segment(vector3(0, 0, 0), vector3(30, 0, 1)), Segment(vector3(15, 2, 0.5f), vector3(30, 0, 1)), 4.0f},
    };
    QvTest::Random random(203);
    for (const auto& c : cases) {
        const double expected = BruteForceSegments(c.a, c.b);
        // The reference is itself checked against a value worked out by hand. In the first case
        // the offset (0, 3, 0) has squared length 9, of which 30 * 30 / 300 = 3 lies along the
        // direction, leaving 6.
        EXPECT_NEAR(expected, c.distance, 1e-6);
        EXPECT_NEAR(DistanceSqr(c.a, c.b, nullptr, nullptr), expected, 1e-3) << c.a.Direction.x;
        EXPECT_NEAR(DistanceSqr(c.b, c.a, nullptr, nullptr), expected, 1e-3) << c.a.Direction.x;
    }
    for (int i = 0; i < 500; ++i) {
        const Segment a(random.Vec(-50, 50), random.Vec(-40, 40));
        // The factor gives parallel and opposite directions up to three times as long as a.
        const Segment b(random.Vec(-50, 50), a.Direction * random.Range(-3, 3));
        const double expected = BruteForceSegments(a, b);
        // The bound works out at 2e-5 * 40001, about 0.8, to suit squared distances between
        // coordinates of up to 50 and more.
        EXPECT_NEAR(DistanceSqr(a, b, nullptr, nullptr), expected, Tolerance(40000)) << i;
    }
}

}  // namespace
