// Selection targets against a fixed camera (60 degrees of view, looking at the origin from 1000
// units, near plane 3, far 100000): the projected centre and the screen radius of the formula, the
// circle test widened to the smallest circle and stretched by the aspect ratio, the band-box
// share, on-screen tests, the trimming, and the box and mesh refinements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Render/GL/gen3WS.h"
#include "tests/Source/Engine/CameraGameKit.h"

namespace {

constexpr float kDistance = 1000.0f;
constexpr float kCot30 = 1.7320508f;

class SelectionTargets : public ::testing::Test {
protected:
    SelectionTargets()
    {
        m_view = CameraKit::RecordLookingAtOrigin(0.0f, kDistance);
        m_view.farClip = 100000.0f;
        CameraKit::UseAsFixedView(m_view);
    }
    ~SelectionTargets() override
    {
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
        SetAspect(1.0f);
    }
    static void SetAspect(float aspect)
    {
        gG3WS.viewportAspect = aspect;
        gG3WS.viewportOOAspect = 1.0f / aspect;
    }
    // The world point that lands on screen point (x, y) at that depth (square view).
    vector3 At(float x, float y, float depth) const
    {
        const CameraInfo& v = Camera::m_primaryCam;
        return v.eye + v.direction * depth + v.right * ((x - 0.5f) * 2.0f * depth / kCot30) +
               v.up * ((y - 0.5f) * 2.0f * depth / kCot30);
    }
    // A plain target whose screen radius is `radius` at (x, y), 1000 units deep.
    SelTarg TargetOfScreenRadius(float x, float y, float radius) const
    {
        SelTarg t;
        // h c / sqrt(d^2 - h^2) = radius  =>  h = radius d / sqrt(c^2 + radius^2)
        const float h = radius * kDistance / std::sqrt(kCot30 * kCot30 + radius * radius);
        t.compute(At(x, y, kDistance), 2.0f * h, matrix3::ident, -1, 0.0f);
        return t;
    }

    CameraInfo m_view;
};

TEST_F(SelectionTargets, TheCentreProjectsAndTheRadiusFollowsTheFormula)
{
    struct Row {
        float x, y, depth, radius, scale;
    } rows[] = {
        {0.5f, 0.5f, kDistance, 50.0f, 0.0f},
        {0.25f, 0.75f, 2000.0f, 100.0f, 1.0f},
        {0.9f, 0.1f, 400.0f, 10.0f, 0.5f},
        // Nearer than its own size: the near distance bounds the root.
        {0.5f, 0.5f, 2.0f, 10.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SelTarg t;
        t.compute(At(row.x, row.y, row.depth), row.radius, matrix3::ident, -1, row.scale);
        const float h = (row.scale + 1.0f) * row.radius * 0.5f;
        const float expected = h * kCot30 / std::sqrt(std::max(3.0f, row.depth * row.depth - h * h));
        EXPECT_NEAR(t.m_screenCentre.x, row.x, 1e-3f) << row.depth;
        EXPECT_NEAR(t.m_screenCentre.y, row.y, 1e-3f) << row.depth;
        EXPECT_NEAR(t.m_depth, row.depth, 0.01f) << row.depth;
        EXPECT_NEAR(t.m_screenRadius, expected, expected * 1e-3f) << row.depth;
        EXPECT_FLOAT_EQ(t.m_worldSize, (row.scale + 1.0f) * row.radius);
    }

    // computeExt: the same projection; the diameter gives the radius, none gives 0.
    vector3 out;
    const float depth = SelTarg::computeExt(At(0.3f, 0.6f, kDistance), 100.0f, 0, out);
    EXPECT_NEAR(depth, kDistance, 0.01f);
    EXPECT_NEAR(out.x, 0.3f, 1e-4f);
    EXPECT_NEAR(out.y, 0.6f, 1e-4f);
    EXPECT_NEAR(out.z, 50.0f * kCot30 / std::sqrt(kDistance * kDistance - 2500.0f), 1e-6f);
    SelTarg::computeExt(At(0.3f, 0.6f, kDistance), 0.0f, 0, out);
    EXPECT_EQ(out.z, 0.0f);
}

TEST_F(SelectionTargets, OnScreenNeedsTheFrontAndSomeOfTheScreen)
{
    SelTarg behind;
    behind.compute(Camera::m_primaryCam.eye - Camera::m_primaryCam.direction * 100.0f, 10.0f, matrix3::ident, -1, 0.0f);
    EXPECT_LT(behind.m_depth, 0.0f);
    EXPECT_FALSE(behind.isOnScreen()) << "behind the camera";
    struct Row {
        float x, y;
        bool on;
    } rows[] = {{0.5f, 0.5f, true}, {1.005f, 0.5f, true}, {1.2f, 0.5f, false}, {0.5f, -0.2f, false}, {-0.005f, 0.5f, true}};
    for (const Row& row : rows)
        EXPECT_EQ(TargetOfScreenRadius(row.x, row.y, 0.02f).isOnScreen(), row.on) << row.x << ", " << row.y;
}

TEST_F(SelectionTargets, TheCircleIsWidenedToTheSmallestRadiusAndStretchedByTheAspect)
{
    const SelTarg small = TargetOfScreenRadius(0.5f, 0.5f, 0.005f);
    ASSERT_NEAR(small.m_screenRadius, 0.005f, 1e-6f);
    EXPECT_TRUE(small.intersectPoint(0.5f, 0.509f)) << "0.009 away: inside the widened circle of 0.01";
    EXPECT_FALSE(small.intersectPoint(0.5f, 0.511f));
    SelTarg none;
    EXPECT_FALSE(none.isPointInCircle(0.5f, 0.5f, 0.0f)) << "no radius, no hit";

    SetAspect(16.0f / 9.0f);
    const SelTarg wide = TargetOfScreenRadius(0.5f, 0.5f, 0.015f);
    EXPECT_TRUE(wide.intersectPoint(0.5f, 0.51f)) << "vertically 0.01 counts 0.01";
    EXPECT_FALSE(wide.intersectPoint(0.51f, 0.5f)) << "horizontally 0.01 counts 0.0178";
    EXPECT_TRUE(wide.intersectPoint(0.508f, 0.5f)) << "0.008 counts 0.0142";
}

TEST_F(SelectionTargets, TheBandBoxShareIsTheCoveredPartOfTheSquare)
{
    SelTarg t = TargetOfScreenRadius(0.5f, 0.5f, 0.1f);
    PrimRectangle square;
    t.getRectangle(&square, false, 0.0f);
    EXPECT_NEAR(square.x, 0.4f, 1e-5f);
    EXPECT_NEAR(square.width, 0.2f, 1e-5f);
    struct Row {
        PrimRectangle box;
        float share;
    } rows[] = {
        {{0.5f, 0.0f, 0.5f, 1.0f}, 0.5f},   // the right half
        {{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},   // all of it
        {{0.45f, 0.45f, 0.1f, 0.1f}, 0.25f},
        {{0.7f, 0.7f, 0.1f, 0.1f}, 0.0f},   // beside it
        {{0.5f, 0.5f, 0.0f, 0.3f}, 0.0f},   // a box of no area
    };
    for (const Row& row : rows)
        EXPECT_NEAR(t.intersectRect(row.box, false), row.share, 1e-4f) << row.box.x << " " << row.box.width;

    SetAspect(2.0f);
    t.getRectangle(&square, false, 0.0f);
    EXPECT_NEAR(square.width, 0.1f, 1e-5f) << "the square is as wide as it is high on the screen";
}

TEST_F(SelectionTargets, TrimmingCentresTheRectangleOnTheTarget)
{
    const SelTarg t = TargetOfScreenRadius(0.5f, 0.5f, 0.1f);
    struct Row {
        PrimRectangle in, out;
    } rows[] = {
        {{0.4f, 0.3f, 0.3f, 0.4f}, {0.4f, 0.3f, 0.2f, 0.4f}},   // longer on the right
        {{0.2f, 0.45f, 0.35f, 0.1f}, {0.45f, 0.45f, 0.1f, 0.1f}},  // longer on the left
        {{0.6f, 0.6f, 0.1f, 0.1f}, {0.6f, 0.6f, 0.1f, 0.1f}},    // centre outside: untouched
    };
    for (const Row& row : rows) {
        PrimRectangle r = row.in;
        t.symmetricCentreRectOnPoint(&r);
        EXPECT_NEAR(r.x, row.out.x, 1e-5f);
        EXPECT_NEAR(r.y, row.out.y, 1e-5f);
        EXPECT_NEAR(r.width, row.out.width, 1e-5f);
        EXPECT_NEAR(r.height, row.out.height, 1e-5f);
    }
}

// A hierarchy of one root joint whose box is 10 units square (no meshes).
class BoxTargets : public SelectionTargets {
protected:
    BoxTargets()
    {
        HierarchyJoint* root = m_static.createChild("Root", "", HierarchyTransform{});
        root->box.Center = vector3::zero;
        root->box.Extents = vector3(5.0f, 5.0f, 5.0f);
        m_hierarchy.mirrorStatic(&m_static);
    }
    HierarchyStatic m_static;
    HierarchyDynamic m_hierarchy;
    matrix3 m_orientation = matrix3::ident;
};

TEST_F(BoxTargets, TheBoxDecidesNearerThanItsDistanceAndTheCircleBeyond)
{
    // A long thin object: the circle (radius 100 units) is much wider than the 10-unit box. A
    // click 40 units right of the centre is in the circle and misses the box.
    const vector3 centre = At(0.5f, 0.5f, kDistance);
    const float offset = 0.5f + 0.5f * kCot30 * 40.0f / kDistance;
    struct Row {
        float obbDistance;
        bool hit;
    } rows[] = {{2000.0f, false}, {500.0f, true}};
    for (const Row& row : rows) {
        OBBSelTarg t(row.obbDistance, &m_hierarchy);
        t.compute(centre, 200.0f, m_orientation, -1, 0.0f);
        EXPECT_TRUE(t.isPointInCircle(offset, 0.5f, 0.0f));
        EXPECT_EQ(t.intersectPoint(offset, 0.5f), row.hit) << "box distance " << row.obbDistance;
        EXPECT_TRUE(t.intersectPoint(0.5f, 0.5f)) << "the centre is in the box";
    }
    OBBSelTarg unset(2000.0f, &m_hierarchy);
    EXPECT_FALSE(unset.intersectPoint(offset, 0.5f)) << "never computed: no radius";
}

TEST_F(BoxTargets, AMeshDistanceOfZeroNeverRunsTheTriangleTest)
{
    EXPECT_FALSE(PreciseSelTarg::suitableHierarchy(&m_hierarchy));
    const vector3 centre = At(0.5f, 0.5f, kDistance);
    PreciseSelTarg zero(0.0f, 2000.0f, &m_hierarchy);
    zero.compute(centre, 20.0f, m_orientation, -1, 0.0f);
    EXPECT_TRUE(zero.intersectPoint(0.5f, 0.5f));
    // Beside the box the box test refuses before any triangle test.
    const float beside = 0.5f + 0.5f * kCot30 * 30.0f / kDistance;
    zero.compute(centre, 200.0f, m_orientation, -1, 0.0f);
    EXPECT_FALSE(zero.intersectPoint(beside, 0.5f));
}

}  // namespace
