// Planes and frustums.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Mathlib/Frustum.h"
#include "Source/Mathlib/Plane3.h"
#include "Source/Mathlib/matrix4.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

// A frustum with axis-aligned planes (unit normals), so distances are exact.
Frustum BoxFrustum()
{
    Frustum f;
    f.eye = vector3::zero;
    f.planes[Frustum::Top] = Plane3(0, 1, 0, 1);       // y <= 1
    f.planes[Frustum::Left] = Plane3(-1, 0, 0, 1);     // x >= -1
    f.planes[Frustum::Bottom] = Plane3(0, -1, 0, 1);   // y >= -1
    f.planes[Frustum::Right] = Plane3(1, 0, 0, 1);     // x <= 1
    f.planes[Frustum::Near] = Plane3(0, 0, -1, -1);    // z >= 1
    return f;
}

TEST(Plane3, NormalizeDividesAllFour)
{
    Plane3 p(0, 3, 4, 10);
    p.normalize();
    EXPECT_EQ(p.normal, vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(p.d, 2.0f);
}

TEST(Plane3, TransformByMatrix)
{
    // Identity rotation and translation t: the normal stays, d becomes d - n . t.
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(3, vector3(1, 2, 3));
    Plane3 p(0, 0.6f, 0.8f, 5);
    const Plane3 moved = p * m;
    EXPECT_EQ(moved.normal, p.normal);
    EXPECT_EQ(moved.d, 5.0f - (0.6f * 2.0f + 0.8f * 3.0f));
    p *= m;
    EXPECT_EQ(p.normal, moved.normal);
    EXPECT_EQ(p.d, moved.d);

    // A rotation turns the normal as a row vector: n' = n * R; d' = d - n' . t.
    matrix4 r = matrix4::ident;
    r.PutVector3InRow(0, vector3(0, 1, 0));
    r.PutVector3InRow(1, vector3(-1, 0, 0));
    r.PutVector3InRow(3, vector3(4, 0, 0));
    const Plane3 q = Plane3(1, 0, 0, 2) * r;  // x = 2
    EXPECT_EQ(q.normal, vector3(0, 1, 0));
    EXPECT_EQ(q.d, 2.0f);
    // A point on the original plane, moved by the same matrix, lies on the new plane.
    EXPECT_EQ(q.Distance(vector3(2, 7, -3) * r), 2.0f - 2.0f);
}

TEST(Frustum, PointsSpheresBoxesOnTheBoundary)
{
    const Frustum f = BoxFrustum();
    const struct {
        vector3 p;
        bool inside;
    } points[] = {
        {vector3(0, 0, 5), true},
        {vector3(1, 0, 5), true},    // exactly on the right plane
        {vector3(-1, -1, 1), true},  // on three planes
        {vector3(1.0000001f, 0, 5), false},
        {vector3(0, 0, 0.999f), false},
        {vector3(0, 0, 1000), true},  // no far plane
    };
    for (const auto& c : points) {
        EXPECT_EQ(f.insideFrustum(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    }

    const struct {
        vector3 c;
        float r;
        bool inside;
    } spheres[] = {
        {vector3(3, 0, 5), 2.0f, true},   // centre exactly r outside the right plane
        {vector3(3, 0, 5), 1.99f, false},
        {vector3(0, 0, -1), 2.0f, true},  // touching the near plane from behind
        {vector3(0, 0, -1), 1.5f, false},
        {vector3(0, 0, 10), 100.0f, true},
    };
    for (const auto& c : spheres) {
        EXPECT_EQ(f.isSphereInside(c.c, c.r), c.inside) << c.c.x << "," << c.c.z << " r " << c.r;
    }

    const struct {
        vector3 min, max;
        int result;
    } boxes[] = {
        {vector3(-0.5f, -0.5f, 2), vector3(0.5f, 0.5f, 3), 1},
        {vector3(-0.5f, -0.5f, 2), vector3(1, 0.5f, 3), 2},     // far corner exactly on the right plane
        {vector3(0.5f, -0.5f, 2), vector3(1.5f, 0.5f, 3), 2},   // crossing
        {vector3(1, -0.5f, 2), vector3(1.5f, 0.5f, 3), 2},      // near corner on the plane: not outside
        {vector3(1.001f, -0.5f, 2), vector3(1.5f, 0.5f, 3), 0},
        {vector3(-0.5f, -0.5f, -3), vector3(0.5f, 0.5f, -2), 0}, // behind the near plane
        {vector3(-5, -5, 0), vector3(5, 5, 9), 2},
    };
    for (const auto& c : boxes) {
        EXPECT_EQ(f.AABBIntersection(c.min, c.max), c.result) << c.min.x << ".." << c.max.x;
    }
}

TEST(Frustum, FromFOVsAndTransform)
{
    Frustum f;
    f.setFromFOVs(1, 1, 1, 1, 1);
    EXPECT_EQ(f.eye, vector3::zero);
    const float h = 0.70710677f;
    EXPECT_EQ(f.planes[Frustum::Top].normal, vector3(0, h, -h));
    EXPECT_EQ(f.planes[Frustum::Left].normal, vector3(-h, 0, -h));
    EXPECT_EQ(f.planes[Frustum::Bottom].normal, vector3(0, -h, -h));
    EXPECT_EQ(f.planes[Frustum::Right].normal, vector3(h, 0, -h));
    EXPECT_EQ(f.planes[Frustum::Near].normal, vector3(0, 0, -1));
    EXPECT_EQ(f.planes[Frustum::Near].d, -1.0f);

    EXPECT_FALSE(f.insideFrustum(vector3(0, 0, 0.5f))) << "behind the near plane";
    EXPECT_TRUE(f.insideFrustum(vector3(0, 0, 2)));
    EXPECT_TRUE(f.insideFrustum(vector3(2, 0, 2))) << "on the right edge: x = right * z";
    EXPECT_FALSE(f.insideFrustum(vector3(2.01f, 0, 2)));

    // After a transform every plane passes through the eye, the near plane too.
    f.transform(vector3(0, 0, 1), vector3(0, 1, 0), vector3(1, 0, 0), vector3::zero);
    EXPECT_TRUE(f.insideFrustum(vector3(0, 0, 0.5f)));
    EXPECT_EQ(f.planes[Frustum::Near].d, 0.0f);

    // Moved into a world frame: looking down -x from (10, 0, 0), up +y, right +z.
    Frustum w;
    w.setFromFOVs(1, 0.5f, 0.5f, 0.5f, 0.5f);
    w.transform(vector3(-1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1), vector3(10, 0, 0));
    EXPECT_EQ(w.eye, vector3(10, 0, 0));
    EXPECT_TRUE(w.insideFrustum(vector3(5, 0, 0)));
    EXPECT_TRUE(w.insideFrustum(vector3(6, 0, 1.9f)));
    EXPECT_FALSE(w.insideFrustum(vector3(6, 0, 2.1f)));
    EXPECT_FALSE(w.insideFrustum(vector3(11, 0, 0)));
    for (const Plane3& p : w.planes) {
        EXPECT_NEAR(p.Distance(w.eye), 0.0f, 1e-6f);
    }
}

// A row-vector perspective matrix: clip = (p, 1) * M, x and y scaled by sx and sy and offset
// by the window's centre (elements 8 and 9), w = z.
matrix4 Perspective(float sx, float sy, float ox, float oy)
{
    return matrix4(sx, 0, 0, 0,
                   0, sy, 0, 0,
                   ox, oy, 2, 1,
                   0, 0, -3, 0);
}

TEST(Frustum, FromMatrixColumns)
{
    Frustum f;
    f.setFromMatrix(Perspective(2, 4, 0, 0));
    Frustum g;
    g.setFromFOVs(1.5f, 0.5f, 0.5f, 0.25f, 0.25f);
    // The side planes agree with the half-angle tangents 1/sx and 1/sy.
    for (int i = Frustum::Top; i <= Frustum::Right; ++i) {
        EXPECT_NEAR(std::fabs(f.planes[i].normal.x), std::fabs(g.planes[i].normal.x), 1e-6f) << i;
        EXPECT_NEAR(std::fabs(f.planes[i].normal.y), std::fabs(g.planes[i].normal.y), 1e-6f) << i;
        EXPECT_NEAR(std::fabs(f.planes[i].normal.z), std::fabs(g.planes[i].normal.z), 1e-6f) << i;
        EXPECT_EQ(f.planes[i].d, 0.0f);
    }
    // The columns as stated: right = column 0 + column 3 = (2, 0, 1, 0), normalised.
    const float len = std::sqrt(5.0f);
    EXPECT_EQ(f.planes[Frustum::Right].normal, vector3(2 / len, 0, 1 / len));
    EXPECT_EQ(f.planes[Frustum::Left].normal, vector3(-2 / len, 0, 1 / len));
    // Near = column 2 + column 3 = (0, 0, 3, -3).
    EXPECT_EQ(f.planes[Frustum::Near].normal, vector3(0, 0, 1));
    EXPECT_EQ(f.planes[Frustum::Near].d, -1.0f);
    EXPECT_EQ(f.eye, vector3::zero);

    // An off-centre window changes the four side planes only.
    Frustum off;
    off.setFromMatrix(Perspective(2, 4, 0.5f, -0.25f));
    for (int i = Frustum::Top; i <= Frustum::Right; ++i) {
        EXPECT_NE(off.planes[i].normal, f.planes[i].normal) << i;
    }
    EXPECT_EQ(off.planes[Frustum::Near].normal, f.planes[Frustum::Near].normal);
    EXPECT_EQ(off.planes[Frustum::Near].d, f.planes[Frustum::Near].d);
    // Right = (2, 0, 0.5 + 1, 0): the offset enters with the column's own sign.
    const float offLen = std::sqrt(4.0f + 2.25f);
    EXPECT_EQ(off.planes[Frustum::Right].normal, vector3(2 / offLen, 0, 1.5f / offLen));
}

}  // namespace
