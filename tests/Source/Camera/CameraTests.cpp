// The camera: projection numbers, screen points to view rays and back, frustums, and the per-frame
// records of the views drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

using CameraTest::ExpectNear;
using CameraTest::Project;
using QvTest::Bits;

namespace {

// The tangent of half the default 70-degree vertical field. A projection's scale is its
// reciprocal, about 1.428.
const float kTan35 = 0.70020753820971f;

// A camera whose view matrix the test sets.
class ViewCamera : public Camera {
public:
    void setView(const matrix4& view)
    {
        m_view = view;
        m_viewRotation = view;
        m_viewRotation.m[12] = m_viewRotation.m[13] = m_viewRotation.m[14] = 0.0f;
        update();
    }
};

// An orbit camera placed and updated.
void Place(CameraOrbitTarget& c, const vector3& target, float orbit, float declination, float roll, float distance)
{
    c.setTarget(target);
    c.setOrbit(orbit);
    c.setDeclination(declination);
    c.setRoll(roll);
    c.setDistance(distance);
    // Comes last, so that the matrices are derived from all five new values together.
    c.update();
}

TEST(Camera, NewCameraHasItsProjectionAndAnEyeAtTheOrigin)
{
    Camera c;
    const matrix4& p = c.getProjectionMatrix();
    EXPECT_NEAR(p.m[0], 1.0f / kTan35, 4e-7f);
    EXPECT_NEAR(p.m[5], 1.0f / kTan35, 4e-7f);
    // -(f + n) / (f - n) and -(2 f n) / (f - n) with both quotients of exactly representable
    // values: the correctly rounded float quotient, bit for bit.
    EXPECT_EQ(Bits(p.m[10]), Bits(static_cast<float>(-900003.0 / 899997.0)));
    // With near 3 and far 900000, f + n = 900003, f - n = 899997 and 2 f n = 5400000.
    EXPECT_EQ(Bits(p.m[14]), Bits(static_cast<float>(-5400000.0 / 899997.0)));
    EXPECT_EQ(p.m[11], -1.0f);
    // Comparing bits rather than values also rejects a negative zero, which == would accept.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(Bits(p.m[i]), 0u) << "element " << i;
    EXPECT_EQ(c.getPosition(), vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(c.getVerticalFOV(), 70.0f);
    EXPECT_EQ(c.getNearClip(), 3.0f);
    EXPECT_EQ(c.getFarClip(), 900000.0f);
}

TEST(Camera, SubWindowProjections)
{
    struct Case {
        // Left, right, bottom and top edges as fractions of the whole view, with y running up.
        vector4 window;
        // The scale is 2n / (r - l), so halving the window's width doubles it.
        float m0;  // in units of 1 / tan(35 degrees)
        float m5;
        // The sideways shift (r + l) / (r - l): the right half has l = 0 and gives 1, the left
        // half has r = 0 and gives -1.
        float m8;
        // The same shift for height, (t + b) / (t - b): the lower half has t = 0 and gives -1.
        float m9;
    };
    const Case cases[] = {
        {vector4(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 1.0f, 0.0f, 0.0f},
        // The right half: l = 0, r = side.
        {vector4(0.5f, 1.0f, 0.0f, 1.0f), 2.0f, 1.0f, 1.0f, 0.0f},
        {vector4(0.0f, 0.5f, 0.0f, 1.0f), 2.0f, 1.0f, -1.0f, 0.0f},
        // The middle half across, the lower half up: b = -top, tp = 0.
        {vector4(0.25f, 0.75f, 0.0f, 0.5f), 2.0f, 2.0f, 0.0f, -1.0f},
        {vector4(0.0f, 1.0f, 0.5f, 1.0f), 1.0f, 2.0f, 0.0f, 1.0f},
    };
    for (const Case& k : cases) {
        Camera c;
        vector4 window = k.window;
        c.setWindow(window);
        c.update();
        const matrix4& p = c.getProjectionMatrix();
        EXPECT_NEAR(p.m[0], k.m0 / kTan35, 1e-6f);
        EXPECT_NEAR(p.m[5], k.m5 / kTan35, 1e-6f);
        EXPECT_EQ(p.m[8], k.m8);
        EXPECT_EQ(p.m[9], k.m9);
        EXPECT_EQ(p.m[11], -1.0f);
        EXPECT_EQ(p.m[15], 0.0f);
    }
}

TEST(Camera, NonPositiveClipDistancesLeaveTheIdentity)
{
    // The first two values pair a bad near distance with a far of 1000; the third is a good near
    // distance that selects a far of 0 on the line below.
    for (const float nearClip : {0.0f, -1.0f, 3.0f}) {
        Camera c;
        c.setNearClip(nearClip);
        c.setFarClip(nearClip == 3.0f ? 0.0f : 1000.0f);
        c.update();
        // A new Camera already holds a perspective matrix, so finding the identity shows that
        // update() replaced it and did not just keep the old one.
        EXPECT_EQ(c.getProjectionMatrix(), matrix4::ident) << nearClip;
    }
    // The generator itself leaves its matrix as it was.
    matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Sixteen different elements, so that a write to any one of them shows in the comparison.
    const matrix4 before = m;
    vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
    cameraGenPerspectiveWindow(m, 70.0f, 1.0f, 0.0f, 100.0f, whole);
    EXPECT_EQ(m, before);
}

TEST(Camera, SettersStoreAndTheHorizontalFieldIsTheVerticalTimesTheAspect)
{
    Camera c;
    c.setVerticalFOV(70.0f);
    c.setAspectRatio(1.6f);
    // The product 70 * 1.6, not the angle the projection spans, which would be 2 atan(1.6 tan 35),
    // about 96.5 degrees.
    EXPECT_EQ(c.getHorizontalFOV(), 112.0f);
    // Setting alone recomputes nothing.
    const matrix4 before = c.getProjectionMatrix();
    // The setter only stores the field. A caller that skips update() goes on drawing with the old
    // projection.
    c.setVerticalFOV(20.0f);
    EXPECT_EQ(c.getProjectionMatrix(), before);
    c.update();
    EXPECT_NE(c.getProjectionMatrix(), before);
}

TEST(Camera, MouseRayThroughTheCentreIsTheViewDirection)
{
    Camera c;
    vector3 ray;
    c.getMouseRay(0.5f, 0.5f, ray);
    EXPECT_EQ(ray, vector3(0.0f, 0.0f, -1.0f));
}

TEST(Camera, ScreenPointToRayAndBack)
{
    // Each screen point becomes a ray; a point along it projects back onto the same screen point,
    // and a world point's screen position gives back the ray towards it.
    CameraOrbitTarget c;
    c.setVerticalFOV(60.0f);
    c.setAspectRatio(1.6f);
    c.setNearClip(1.0f);
    c.setFarClip(100000.0f);
    // Orbit, declination and roll are all nonzero, so that a mistake in any one rotation or in
    // their order moves the projected points.
    Place(c, vector3(100.0f, -50.0f, 20.0f), 30.0f, 20.0f, 10.0f, 500.0f);
    int checked = 0;
    // Both steps are exact in binary, so the loops reach 1.0 itself and the screen's edges are
    // included.
    for (float x = 0.0f; x <= 1.0f; x += 0.125f) {
        for (float y = 0.0f; y <= 1.0f; y += 0.25f) {
            vector3 ray;
            c.getMouseRay(x, y, ray);
            EXPECT_NEAR(ray.length(), 1.0f, 1e-6f);
            for (const float along : {10.0f, 300.0f, 5000.0f}) {
                float sx = 0.0f, sy = 0.0f;
                // Project returns false for a point at or behind the eye and leaves sx and sy
                // unset, hence the ASSERT before they are compared.
                ASSERT_TRUE(Project(c.getViewMatrix(), c.getProjectionMatrix(), c.getPosition() + ray * along, sx, sy));
                EXPECT_NEAR(sx, x, 2e-5f) << x << ", " << y << " at " << along;
                EXPECT_NEAR(sy, y, 2e-5f) << x << ", " << y << " at " << along;
                ++checked;
            }
        }
    }
    // Nine x values, five y values and three distances make 135 checks; a loop that ended early
    // would otherwise pass unnoticed.
    EXPECT_EQ(checked, 9 * 5 * 3);

    const vector3 world(180.0f, 10.0f, -90.0f);
    float sx = 0.0f, sy = 0.0f;
    ASSERT_TRUE(Project(c.getViewMatrix(), c.getProjectionMatrix(), world, sx, sy));
    vector3 ray;
    c.getMouseRay(sx, sy, ray);
    vector3 towards = world - c.getPosition();
    // getMouseRay returns a unit vector, so the direction to the point needs the same length
    // before the two are compared.
    towards.normalize();
    ExpectNear(ray, towards, 2e-5f);
}

TEST(Camera, FrustumHoldsWhatTheScreenShows)
{
    CameraOrbitTarget c;
    c.setAspectRatio(1.5f);
    c.setNearClip(2.0f);
    Place(c, vector3(-300.0f, 40.0f, 700.0f), 250.0f, -35.0f, 0.0f, 800.0f);
    // Fills the camera's own frustum in place, through the const reference the getter returns. It
    // has to follow Place, since the planes depend on the placement.
    c.createFrustum(const_cast<Frustum&>(c.getFrustum()));
    const Frustum& f = c.getFrustum();
    int inside = 0, outside = 0;
    // The grid runs a quarter of a screen past each edge, relying on getMouseRay to accept
    // fractions outside 0 to 1.
    for (float x = -0.25f; x <= 1.25f; x += 0.125f) {
        for (float y = -0.25f; y <= 1.25f; y += 0.125f) {
            vector3 ray;
            c.getMouseRay(x, y, ray);
            const vector3 p = c.getPosition() + ray * 1000.0f;
            // Points on an edge, such as x = 0, may round to either side of a plane. They count as
            // neither on nor off screen unless the other coordinate is clearly off.
            const bool onScreen = x > 0.01f && x < 0.99f && y > 0.01f && y < 0.99f;
            const bool offScreen = x < -0.01f || x > 1.01f || y < -0.01f || y > 1.01f;
            if (onScreen) {
                EXPECT_TRUE(f.insideFrustum(p)) << x << ", " << y;
                ++inside;
            } else if (offScreen) {
                EXPECT_FALSE(f.insideFrustum(p)) << x << ", " << y;
                ++outside;
            }
        }
    }
    // Guards against a grid that tests almost nothing; this one has 7 * 7 = 49 points inside and
    // 88 outside.
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
    // Behind the eye is outside.
    vector3 normal;
    c.getNormalVector(normal);
    EXPECT_FALSE(f.insideFrustum(c.getPosition() - normal * 10.0f));
}

// The renderer's sub-views laid out afresh for a device, with the viewport on the whole device.
void Layout(int width, int height, int stereo, int facets)
{
    gG3WS.Init();
    GFX_displaySetDeviceDims(width, height);
    // No real layout matches -1, so setupViews cannot take the previous test's layout as still
    // current.
    gG3WS.subviews.lastLayout[0] = -1;
    gG3WS.subviews.setupViews(width, height, stereo, facets);
    GFX_displaySetViewport(displayRect{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
}

matrix4 SlotOf(int global, int slot)
{
    // The slots read by these tests are 1 projection, 2 view, 4 and 5 the previous frame's view
    // and projection, 6 and 7 the back view and back projection. Sub-view record 0 has global
    // index 2.
    matrix4 m;
    GFX_subviewsGetMatrix(global, slot, &m);
    return m;
}

class Subviews : public ::testing::Test {
protected:
    // The workspace each test lays out (its built-in textures) goes with the test.
    void TearDown() override { gG3WS.Exit(); }
    void SetUp() override
    {
        // A leftover option would change the vertical field that the tests set here.
        CmdLine::Remove("facetAutoFOV");
        m_camera.setVerticalFOV(30.0f);
        // Clip distances unlike the defaults of 3 and 900000, so that a result shows where its
        // numbers came from.
        m_camera.setNearClip(4.0f);
        m_camera.setFarClip(20000.0f);
        Place(m_camera, vector3(10.0f, 20.0f, 30.0f), 40.0f, 15.0f, 5.0f, 300.0f);
    }

    CameraOrbitTarget m_camera;
};

TEST_F(Subviews, OneViewFillsThePrimaryAndOneRecord)
{
    Layout(1920, 1080, 0, 1);
    // Set before updateSubviews, which reads them. They differ from the camera's own 4 and 20000:
    // the primary record must show 5 and 40000, the sub-view's projection the camera's pair.
    GFX_paramSet(GFX_identGenStr("Param_Active_NearClip", true), 5.0f);
    GFX_paramSet(GFX_identGenStr("Param_Active_FarClip", true), 40000.0f);
    m_camera.updateSubviews(true);

    const CameraInfo& primary = Camera::m_primaryCam;
    // The primary record holds totals where a sub-view record holds indexes. Its facet becomes 3
    // with three facets, its output and vrEye become 2 with stereo eyes, and its globalIndex
    // serves as the number of sub-view records.
    EXPECT_EQ(primary.ordinal, 1);
    EXPECT_EQ(primary.maskBit, 1);
    EXPECT_EQ(primary.globalIndex, 1);
    EXPECT_EQ(primary.output, 1);
    EXPECT_EQ(primary.facet, 1);
    EXPECT_EQ(primary.vrEye, 0);
    EXPECT_EQ(primary.view, m_camera.getViewMatrix());
    EXPECT_EQ(primary.verticalFOV, 30.0f);
    EXPECT_EQ(primary.nearClip, 5.0f);
    EXPECT_EQ(primary.farClip, 40000.0f);
    EXPECT_FLOAT_EQ(primary.aspect, 1920.0f / 1080.0f);
    ExpectNear(primary.eye, m_camera.getPosition(), 1e-3f);
    vector3 normal;
    m_camera.getNormalVector(normal);
    ExpectNear(primary.direction, normal, 1e-6f);
    ExpectNear(primary.nearCentre, primary.eye + normal * 5.0f, 1e-3f);
    // The back field scales 55 degrees by the camera's field relative to 70: here about 23.57.
    EXPECT_FLOAT_EQ(primary.backFOV, 30.0f / 70.0f * 55.0f);
    EXPECT_EQ(GFX_paramGet(GFX_identGenStr("Param_VertFOV", true), 0.0f), 30.0f);

    const CameraInfo& r = Camera::m_subviewInfos[0];
    EXPECT_EQ(r.globalIndex, 2);
    EXPECT_EQ(r.ordinal, 0);
    EXPECT_EQ(r.maskBit, 1);
    EXPECT_EQ(r.facet, 0);
    EXPECT_EQ(r.output, 0);
    // Minus one means no eye; stereo records hold 0 or 1.
    EXPECT_EQ(r.vrEye, -1);
    EXPECT_EQ(r.viewport, vector4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(r.pixelRect, (displayRect{0, 0, 1920, 1080}));
    // A single facet at position 0 turns by nothing.
    EXPECT_EQ(r.view, m_camera.getViewMatrix());
    // The sub-view's projection uses the camera's own clip distances.
    matrix4 expected = matrix4::ident;
    vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
    GFX_matrixGenPerspectiveWindow(expected, 30.0f, 1920.0f / 1080.0f, 4.0f, 20000.0f, whole);
    EXPECT_EQ(r.projection, expected);
    EXPECT_EQ(SlotOf(2, 1), r.projection);
    EXPECT_EQ(SlotOf(2, 2), r.view);
    EXPECT_EQ(SlotOf(2, 6), r.backView);
    EXPECT_EQ(SlotOf(2, 7), r.backProjection);
    // Reset history: the previous frame is this frame.
    EXPECT_EQ(SlotOf(2, 4), r.view);
    EXPECT_EQ(SlotOf(2, 5), r.projection);
    // No sub-view or output is left selected once the update is done.
    EXPECT_EQ(Camera::m_subviewCur, -1);
    EXPECT_EQ(Camera::m_outputCur, -1);
    EXPECT_EQ(Camera::m_outputInfos[0].pixelRect, (displayRect{0, 0, 1920, 1080}));
    ExpectNear(Camera::m_outputInfos[0].eye, r.eye, 1e-6f);

    // The horizontal field of 2 atan(aspect tan(15 degrees)) exceeds 30 degrees: the minimum is
    // the vertical field.
    EXPECT_FLOAT_EQ(GFX_paramGet(GFX_identGenStr("Param_MinFOV", true), 0.0f), 30.0f);
}

TEST_F(Subviews, WithoutResetThePreviousFrameIsKept)
{
    Layout(800, 600, 0, 1);
    m_camera.updateSubviews(true);
    // Copied by value, because the next updateSubviews overwrites the record.
    const matrix4 firstView = Camera::m_subviewInfos[0].view;
    const matrix4 firstProjection = Camera::m_subviewInfos[0].projection;

    Place(m_camera, vector3(10.0f, 20.0f, 30.0f), 80.0f, 15.0f, 5.0f, 300.0f);
    // Changing the field as well as the orbit makes both matrices differ from the first frame, so
    // slots 4 and 5 are each tested.
    m_camera.setVerticalFOV(50.0f);
    m_camera.update();
    // Without a reset, the matrices of the last update move to the previous-frame slots before the
    // new ones are stored.
    m_camera.updateSubviews(false);
    const CameraInfo& r = Camera::m_subviewInfos[0];
    EXPECT_NE(r.view, firstView);
    EXPECT_EQ(SlotOf(2, 4), firstView);
    EXPECT_EQ(SlotOf(2, 5), firstProjection);
    EXPECT_EQ(SlotOf(2, 2), r.view);

    // The camera has not moved since; only the reset makes slot 4 equal the current view.
    m_camera.updateSubviews(true);
    EXPECT_EQ(SlotOf(2, 4), r.view);
}

TEST_F(Subviews, FacetsTurnTheViewIntoASeamlessPanorama)
{
    Layout(3000, 1000, 0, 3);
    m_camera.updateSubviews(true);
    ASSERT_EQ(Camera::m_primaryCam.globalIndex, 3);
    EXPECT_EQ(Camera::m_primaryCam.facet, 3);
    // The union of the three records' bits: 1 + 2 + 4 = 7.
    EXPECT_EQ(Camera::m_primaryCam.maskBit, 7);
    for (int i = 0; i < 3; ++i) {
        const CameraInfo& r = Camera::m_subviewInfos[i];
        EXPECT_EQ(r.facet, i);
        EXPECT_EQ(r.maskBit, 1 << i);
        EXPECT_FLOAT_EQ(r.aspect, 1.0f);
    }
    // The middle facet looks where the camera looks.
    vector3 normal;
    m_camera.getNormalVector(normal);
    ExpectNear(Camera::calcViewRay(0.5f, 0.5f), normal, 1e-5f);
    // Across each seam the ray changes by no more than across the same step inside a facet.
    for (const float seam : {1.0f / 3.0f, 2.0f / 3.0f}) {
        // Inside a facet, a step of 2e-4 of the screen turns the ray by roughly 3e-4, well under
        // the limit. A facet turned one degree wrong would make a jump of about 0.017.
        for (const float y : {0.1f, 0.5f, 0.9f}) {
            const vector3 left = Camera::calcViewRay(seam - 1e-4f, y);
            const vector3 right = Camera::calcViewRay(seam + 1e-4f, y);
            EXPECT_LT((right - left).length(), 2e-3f) << seam << ", " << y;
        }
    }
    // Left to right the rays turn one way: the camera's right vector grows along the screen.
    vector3 rightAxis;
    m_camera.getRightVector(rightAxis);
    // Below any dot product of two unit vectors, so the first ray passes.
    float previous = -2.0f;
    for (float x = 0.02f; x < 1.0f; x += 0.04f) {
        const float along = dot(Camera::calcViewRay(x, 0.5f), rightAxis);
        EXPECT_GT(along, previous) << x;
        previous = along;
    }
    // The horizontal angle of one facet limits the minimum field.
    EXPECT_FLOAT_EQ(GFX_paramGet(GFX_identGenStr("Param_MinFOV", true), 0.0f), 30.0f);
}

TEST_F(Subviews, FacetAutoFieldOfViewLimitsEachFacet)
{
    Layout(3840, 720, 0, 3);
    // The angle is the total across all facets, 180 / 3 = 60 degrees each. The 70-degree vertical
    // field set below would span about 102 degrees per facet, so the limit takes effect.
    CmdLine::Add("facetAutoFOV", "180");
    m_camera.setVerticalFOV(70.0f);
    m_camera.update();
    m_camera.updateSubviews(true);
    // Each facet 1280 x 720 (a = 1.7778) spans 60 degrees across: its vertical field is
    // 2 atan(tan(30) / a) = 35.98 degrees.
    EXPECT_NEAR(Camera::m_primaryCam.verticalFOV, 35.983396f, 2e-4f);
    EXPECT_NEAR(Camera::m_subviewInfos[1].verticalFOV, 35.983396f, 2e-4f);
    CmdLine::Remove("facetAutoFOV");
}

TEST_F(Subviews, StereoEyesFillTwoOutputs)
{
    // Stereo splits the device into two 800 x 800 halves, side by side, one output for each eye.
    Layout(1600, 800, 1, 1);
    m_camera.updateSubviews(true);
    EXPECT_EQ(Camera::m_primaryCam.vrEye, 2);
    EXPECT_EQ(Camera::m_primaryCam.output, 2);
    EXPECT_EQ(Camera::m_primaryCam.facet, 0);
    EXPECT_EQ(Camera::m_subviewInfos[0].vrEye, 0);
    EXPECT_EQ(Camera::m_subviewInfos[1].vrEye, 1);
    EXPECT_EQ(Camera::m_outputInfos[0].pixelRect, (displayRect{0, 0, 800, 800}));
    EXPECT_EQ(Camera::m_outputInfos[1].pixelRect, (displayRect{800, 0, 800, 800}));
    EXPECT_EQ(Camera::m_outputInfos[1].viewport, vector4(0.5f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Camera::m_outputInfos[1].output, 1);
    // Eyes take their projections from the renderer's slots instead of making them.
    EXPECT_EQ(Camera::m_subviewInfos[0].projection, SlotOf(2, 1));
    // Nothing here has written a projection to the slot since Layout, so it still holds the
    // identity. A perspective matrix would mean that updateSubviews had made its own.
    EXPECT_EQ(Camera::m_subviewInfos[0].projection, matrix4::ident);
}

TEST_F(Subviews, ZeroHeightSubviewUsesAspectOne)
{
    Layout(640, 480, 0, 1);
    // Global index 2 is the first sub-view. The override follows Layout, which would set the
    // rectangle again; dividing 640 by its height of 0 would give no usable aspect.
    GFX_subviewsSetViewport(2, displayRect{0, 0, 640, 0});
    m_camera.updateSubviews(true);
    EXPECT_EQ(Camera::m_subviewInfos[0].aspect, 1.0f);
}

TEST_F(Subviews, CameraInfoGlobalCarriesTheEyeAndFacetCount)
{
    Layout(1200, 600, 0, 2);
    // Filled with -7, a value none of the expected results has, so an element that is not written
    // shows up.
    std::vector<float> storage(4, -7.0f);
    namedData value;
    value.identifier = GFX_identGenStr("cameraInfo", false);
    // In bytes: four floats of 4 bytes.
    value.size = 16;
    value.type = DT_Float;
    value.data = storage.data();
    // The list holds a pointer to a local variable, so the entry must be popped before the test
    // returns.
    gG3WS.globals.push_back(&value);
    m_camera.updateSubviews(true);
    gG3WS.globals.pop_back();
    EXPECT_EQ(storage[0], Camera::m_primaryCam.eye.x);
    EXPECT_EQ(storage[1], Camera::m_primaryCam.eye.y);
    EXPECT_EQ(storage[2], Camera::m_primaryCam.eye.z);
    // The fourth float is the number of facets, 2 in this layout.
    EXPECT_EQ(storage[3], 2.0f);
    EXPECT_GT(value.revision, 0);
}

TEST(CameraQueries, NearestViewAndFrustumsOverTheRecords)
{
    // The records are static and shared by the tests, so the primary one is put back at the end.
    const CameraInfo savedPrimary = Camera::m_primaryCam;
    // A globalIndex of 0 means there are no records. The queries then return fixed answers: view
    // -1, outside even with a radius of 1e30, and a ray along +z.
    Camera::m_primaryCam.globalIndex = 0;
    EXPECT_EQ(Camera::calcNearView(vector3(1.0f, 2.0f, 3.0f)), -1);
    EXPECT_FALSE(Camera::calcInFrustums(vector3(0.0f, 0.0f, 0.0f), 1e30f));
    EXPECT_EQ(Camera::calcViewRay(0.5f, 0.5f), vector3(0.0f, 0.0f, 1.0f));

    Camera::m_primaryCam.globalIndex = 3;
    Camera::m_subviewInfos[0].nearCentre = vector3(10.0f, 0.0f, 0.0f);
    Camera::m_subviewInfos[1].nearCentre = vector3(-10.0f, 0.0f, 0.0f);
    Camera::m_subviewInfos[2].nearCentre = vector3(0.0f, 9.0f, 0.0f);
    // The distances are 10, 10 and 9, so record 2 is nearest.
    EXPECT_EQ(Camera::calcNearView(vector3(0.0f, 0.0f, 0.0f)), 2);
    Camera::m_subviewInfos[2].nearCentre = vector3(0.0f, 10.0f, 0.0f);
    // Equal distances: the first record stays.
    EXPECT_EQ(Camera::calcNearView(vector3(0.0f, 0.0f, 0.0f)), 0);
    // Record 1 is 2 away, record 0 is 18 and record 2 about 12.8.
    EXPECT_EQ(Camera::calcNearView(vector3(-8.0f, 0.0f, 0.0f)), 1);
    Camera::m_primaryCam = savedPrimary;
}

}  // namespace
