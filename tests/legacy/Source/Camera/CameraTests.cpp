// The legacy camera without a device: a new camera's values and projection, the five-plane frustum
// against an independent angle test on seeded points, the screen sizes and areas of spheres
// against their trigonometry, wheel zoom sequences and the shared drag step over the legacy
// layout, and the orbit camera's clamps, view and interpolation without camera actions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraControl.h"
#include "Source/Camera/CameraInterpolation.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Camera/CameraUtil.h"
#include "tests/Source/Camera/CameraTestSupport.h"

using CameraTest::ExpectNear;
using CameraTest::OrbitEye;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

// An orbit camera placed around `target` and updated.
struct PlacedCamera {
    explicit PlacedCamera(const vector3& target, float orbit, float declination, float distance, float fov = 70.0f,
                          float aspect = 1.0f)
    {
        camera.setVerticalFOV(fov);
        camera.setAspectRatio(aspect);
        camera.setTarget(target);
        camera.setOrbit(orbit);
        camera.setDeclination(declination);
        camera.setDistance(distance);
        camera.update();
    }
    CameraOrbitTarget camera;
};

TEST(LegacyCamera, NewCameraValuesAndProjection)
{
    Camera camera;
    EXPECT_EQ(camera.getVerticalFOV(), 70.0f);
    EXPECT_EQ(camera.getAspectRatio(), 1.0f);
    EXPECT_EQ(camera.getNearClip(), 3.0f);
    EXPECT_EQ(camera.getFarClip(), 900000.0f);
    const vector4 window = camera.getWindow();
    EXPECT_EQ(window.x, 0.0f);
    EXPECT_EQ(window.y, 1.0f);
    EXPECT_EQ(window.z, 0.0f);
    EXPECT_EQ(window.w, 1.0f);
    ExpectNear(camera.getPosition(), vector3(0.0f, 0.0f, 0.0f), 0.0f, "the eye of the identity view");
    // The update ran: the projection is the perspective of the whole window, not the identity.
    const matrix4& p = camera.getProjectionMatrix();
    const double cot = 1.0 / std::tan(35.0 * kDegToRad);
    EXPECT_NEAR(p.m[0], cot, 1e-5);
    EXPECT_NEAR(p.m[5], cot, 1e-5);
    EXPECT_NEAR(p.m[10], -(900000.0 + 3.0) / (900000.0 - 3.0), 1e-6);
    EXPECT_NEAR(p.m[14], -2.0 * 900000.0 * 3.0 / (900000.0 - 3.0), 1e-3);
    EXPECT_EQ(p.m[11], -1.0f);
    EXPECT_EQ(p.m[15], 0.0f);
}

TEST(LegacyCamera, HorizontalFieldOfViewIsVerticalTimesAspect)
{
    struct Case {
        float vertical, aspect, horizontal;
    };
    // Not 2 atan(aspect tan(v / 2)): 70 at 4:3 would be about 86.07 degrees.
    const Case cases[] = {{70.0f, 1.0f, 70.0f}, {70.0f, 4.0f / 3.0f, 93.333336f}, {45.0f, 2.0f, 90.0f},
                          {60.0f, 0.5f, 30.0f}};
    for (const Case& c : cases) {
        Camera camera;
        camera.setVerticalFOV(c.vertical);
        camera.setAspectRatio(c.aspect);
        EXPECT_FLOAT_EQ(camera.getHorizontalFOV(), c.horizontal) << c.vertical << " at " << c.aspect;
    }
}

TEST(LegacyFrustum, FivePlanesThroughTheOriginFromTheFieldOfView)
{
    struct Case {
        float fovDegrees, aspect;
    };
    const Case cases[] = {{70.0f, 1.0f}, {60.0f, 4.0f / 3.0f}, {90.0f, 0.75f}, {30.0f, 2.0f}};
    for (const Case& c : cases) {
        Frustum f;
        // The clip distances do not matter.
        f.setPerspective(static_cast<float>(c.fovDegrees * kDegToRad), c.aspect, 3.0f, 10.0f);
        const double h = c.fovDegrees * kDegToRad / 2.0, w = c.aspect * h;
        for (const Plane3& plane : f.planes) {
            EXPECT_EQ(plane.d, 0.0f);
            EXPECT_NEAR(plane.normal.length(), 1.0f, 1e-6f);
        }
        ExpectNear(f.eye, vector3(0.0f, 0.0f, 0.0f), 0.0f, "apex");
        // Points on each edge lie on that edge's plane; the fifth plane faces backwards.
        const float z = 100.0f;
        const float top = static_cast<float>(z * std::tan(h)), side = static_cast<float>(z * std::tan(w));
        EXPECT_NEAR(f.planes[Frustum::Top].Distance(vector3(0.0f, top, z)), 0.0f, 1e-3f);
        EXPECT_NEAR(f.planes[Frustum::Bottom].Distance(vector3(0.0f, -top, z)), 0.0f, 1e-3f);
        EXPECT_NEAR(f.planes[Frustum::Left].Distance(vector3(-side, 0.0f, z)), 0.0f, 1e-3f);
        EXPECT_NEAR(f.planes[Frustum::Right].Distance(vector3(side, 0.0f, z)), 0.0f, 1e-3f);
        EXPECT_GT(f.planes[Frustum::Top].Distance(vector3(0.0f, top * 1.01f + 0.1f, z)), 0.0f);
        EXPECT_GT(f.planes[Frustum::Right].Distance(vector3(side * 1.01f + 0.1f, 0.0f, z)), 0.0f);
        ExpectNear(f.planes[Frustum::Near].normal, vector3(0.0f, 0.0f, -1.0f), 0.0f, "near plane");
        // No far plane: a point a world away straight ahead is inside; one just behind the eye is not.
        EXPECT_TRUE(f.insideFrustum(vector3(0.0f, 0.0f, 1e9f))) << c.fovDegrees;
        EXPECT_FALSE(f.insideFrustum(vector3(0.0f, 0.0f, -0.01f))) << c.fovDegrees;
        EXPECT_TRUE(f.insideFrustum(vector3(0.0f, 0.0f, 0.5f))) << "nearer than the near clip";
    }
}

// Placed cameras' frustums against an angle test in double precision in the camera's own frame:
// inside when in front of the eye and within half the vertical angle up and down and half of
// vertical times aspect to the sides.
TEST(LegacyFrustum, PlacedCameraAgainstAnIndependentAngleTest)
{
    struct Case {
        vector3 target;
        float orbit, declination, distance, fov, aspect;
    };
    const Case cases[] = {
        {vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1000.0f, 70.0f, 1.0f},
        {vector3(500.0f, -200.0f, 30.0f), 130.0f, 25.0f, 4000.0f, 60.0f, 4.0f / 3.0f},
        {vector3(-8000.0f, 100.0f, 9000.0f), 300.0f, -60.0f, 250.0f, 45.0f, 0.8f},
    };
    std::mt19937 random(174);
    for (const Case& c : cases) {
        PlacedCamera placed(c.target, c.orbit, c.declination, c.distance, c.fov, c.aspect);
        Camera& camera = placed.camera;
        Frustum f;
        camera.createFrustum(f);
        const vector3 eye = OrbitEye(c.target, c.orbit, c.declination, c.distance);
        ExpectNear(f.eye, eye, 0.05f, "the apex is the eye");
        vector3 right, up, normal;
        camera.getRightVector(right);
        camera.getUpVector(up);
        camera.getNormalVector(normal);
        const double h = c.fov * kDegToRad / 2.0, w = c.aspect * h;
        int inside = 0, outside = 0, checked = 0;
        std::uniform_real_distribution<float> spread(-3.0f * c.distance, 3.0f * c.distance);
        for (int i = 0; i < 4000; ++i) {
            const vector3 p = c.target + vector3(spread(random), spread(random), spread(random));
            const vector3 d = p - eye;
            const double x = dot(d, right), y = dot(d, up), z = dot(d, normal);
            if (!(z > 1.0))
                continue;
            const double vertical = std::atan(std::fabs(y) / z), horizontal = std::atan(std::fabs(x) / z);
            const double margin = 0.002;
            const bool in = vertical < h - margin && horizontal < w - margin;
            const bool out = vertical > h + margin || horizontal > w + margin;
            if (!in && !out)
                continue;
            ++checked;
            EXPECT_EQ(f.insideFrustum(p), in) << "point " << i << " of camera at orbit " << c.orbit;
            (in ? inside : outside) += 1;
        }
        EXPECT_GT(inside, 100) << "the sample must hold points inside";
        EXPECT_GT(outside, 100) << "and points outside";
        EXPECT_GT(checked, 1000);
    }
}

TEST(LegacyCameraUtil, ScreenSizesAndAreasOfSpheres)
{
    struct Case {
        float fov, aspect, depth, size;
        // Area expected uses max(near clip 3, depth) as the depth.
        double areaDepth;
    };
    const Case cases[] = {
        {70.0f, 1.0f, 100.0f, 10.0f, 100.0},
        {60.0f, 4.0f / 3.0f, 2500.0f, 40.0f, 2500.0},
        {90.0f, 0.5f, 7.0f, 1.0f, 7.0},
        {70.0f, 1.0f, 1.0f, 2.0f, 3.0},    // between the eye and the near clip
        {70.0f, 1.0f, -50.0f, 2.0f, 3.0},  // behind the eye
    };
    for (const Case& c : cases) {
        // The identity view looks down -z from the origin: depth d is the world point (0, 0, -d).
        Camera camera;
        camera.setVerticalFOV(c.fov);
        camera.setAspectRatio(c.aspect);
        camera.update();
        const vector3 point(3.0f, -2.0f, -c.depth);
        const double t = std::tan(c.fov * kDegToRad / 2.0);
        const double s = c.size / c.areaDepth / t;
        EXPECT_NEAR(cameraCalculateArea(&camera, point, c.size), kPi * s * s, kPi * s * s * 1e-5) << c.depth;
        if (c.depth > 0.0f) {
            // Half the projected width in normalised device units.
            const double half = c.size / (c.aspect * t * c.depth) * 0.5;
            EXPECT_NEAR(cameraScreenSpaceSizeFromWorldSpace(&camera, point, c.size), half, half * 1e-5) << c.depth;
            const vector4 inCamera(point.x, point.y, point.z, 1.0f);
            EXPECT_NEAR(cameraScreenSpaceSizeFromCameraSpace(&camera, inCamera, c.size), half, half * 1e-5);
        }
    }
    // A placed camera: the depth is measured along its own view.
    PlacedCamera placed(vector3(100.0f, 50.0f, -20.0f), 45.0f, 30.0f, 600.0f);
    const double t = std::tan(35.0 * kDegToRad);
    EXPECT_NEAR(cameraCalculateArea(&placed.camera, vector3(100.0f, 50.0f, -20.0f), 5.0f),
                kPi * std::pow(5.0 / 600.0 / t, 2), 1e-8);
}

OrbitParameters AtDistance(float distance)
{
    OrbitParameters p;
    p.distance = distance;
    p.held = true;
    return p;
}

// Positions of a spring from 0 towards 1, step 0.05, after 64 steps (worked by hand in double).
constexpr double kUnitSpring64 = 0.8870970560080793;

TEST(LegacyZoom, OneRequestPerStepByTheFactor)
{
    struct Case {
        const char* what;
        int requests;
        bool in;
        float factor;
        double goal;
    };
    const Case cases[] = {
        {"one step in", 1, true, 0.0f, 1000.0 / 2.15},
        {"two steps in one frame count once", 2, true, 0.0f, 1000.0 / 2.15},
        {"one step out", 1, false, 0.0f, 1000.0 * 2.15},
        {"three steps out count once", 3, false, 0.0f, 1000.0 * 2.15},
        {"a factor set", 1, true, 3.0f, 1000.0 / 3.0},
    };
    for (const Case& c : cases) {
        CameraControl control;
        EXPECT_EQ(control.m_zoomFactor, 2.15f);
        if (c.factor != 0.0f)
            control.setZoomFactor(c.factor);
        OrbitParameters p = AtDistance(1000.0f);
        for (int i = 0; i < c.requests; ++i)
            control.zoom(c.in);
        control.mouseWheelZoom(p, 0.5f);
        // 64 sub-steps from 0 towards the whole change: linear in the change.
        EXPECT_NEAR(p.distance, 1000.0 + (c.goal - 1000.0) * kUnitSpring64, 0.01) << c.what;
        EXPECT_FALSE(p.held) << c.what;
        EXPECT_EQ(control.m_lastAction, 2) << c.what;
        EXPECT_NEAR(control.m_lastZoom, c.goal - 1000.0, 0.01) << c.what;
        for (int frame = 0; frame < 200; ++frame)
            control.mouseWheelZoom(p, 1.0f / 30.0f);
        EXPECT_NEAR(p.distance, c.goal, 0.01) << c.what;
    }
}

TEST(LegacyZoom, AFrameRunsAtMostSixtyFourSubSteps)
{
    // dt 0.5 s would be 120 sub-steps at 240 a second; 64/240 s is 64 exactly.
    const float frames[] = {0.5f, 10.0f, 64.0f / 240.0f};
    float distances[3] = {};
    for (int i = 0; i < 3; ++i) {
        CameraControl control;
        OrbitParameters p = AtDistance(1000.0f);
        control.zoom(true);
        control.mouseWheelZoom(p, frames[i]);
        distances[i] = p.distance;
    }
    EXPECT_EQ(distances[0], distances[2]);
    EXPECT_EQ(distances[1], distances[2]);
    CameraControl shorter;
    OrbitParameters p = AtDistance(1000.0f);
    shorter.zoom(true);
    shorter.mouseWheelZoom(p, 63.0f / 240.0f);
    EXPECT_NE(p.distance, distances[2]) << "63 sub-steps move less";
}

TEST(LegacyZoom, ARequestAgainstThePendingDirectionDropsIt)
{
    struct Case {
        const char* what;
        bool first, second;
        // The final distance from the distance when the second request came.
        double factorOfSecond;
        bool keepsFirst;
    };
    const Case cases[] = {
        {"out drops a pending in", true, false, 2.15, false},
        {"in drops a pending out", false, true, 1.0 / 2.15, false},
        {"in after in keeps the first", true, true, 1.0 / 2.15, true},
    };
    for (const Case& c : cases) {
        CameraControl control;
        OrbitParameters p = AtDistance(1000.0f);
        control.zoom(c.first);
        control.mouseWheelZoom(p, 1.0f / 60.0f);
        const double pendingBefore = control.m_wheelRemaining;
        ASSERT_GT(std::fabs(pendingBefore), 100.0) << c.what << ": one short frame leaves most of it";
        const double atSecond = p.distance;
        control.zoom(c.second);
        for (int frame = 0; frame < 300; ++frame)
            control.mouseWheelZoom(p, 1.0f / 30.0f);
        const double expected = atSecond * c.factorOfSecond + (c.keepsFirst ? pendingBefore : 0.0);
        EXPECT_NEAR(p.distance, expected, 0.05) << c.what;
        EXPECT_LT(std::fabs(control.m_wheelRemaining), 0.01f) << c.what;
    }
}

TEST(LegacyZoom, NoRequestAndNothingPendingChangesNothing)
{
    CameraControl control;
    OrbitParameters p = AtDistance(1000.0f);
    control.mouseWheelZoom(p, 0.5f);
    EXPECT_EQ(p.distance, 1000.0f);
    EXPECT_TRUE(p.held) << "the hold stays without a zoom";
    EXPECT_EQ(control.m_lastAction, 0);
}

// The drag step is the current program's code compiled over the legacy layout: drags rotate or
// zoom, the wheel request is taken within the same step, and the angles stay in range.
TEST(LegacyZoom, TheDragStepOverTheLegacyLayout)
{
    struct Case {
        const char* what;
        float dx, dy;
        bool zoomDrag, drag, wheelIn;
        float orbit, declination, distance, rotated;
        int lastAction;
    };
    const Case cases[] = {
        {"no button: nothing", 0.1f, 0.05f, false, false, false, 10.0f, 20.0f, 1000.0f, 0.0f, 0},
        {"right drag rotates", 0.1f, 0.05f, false, true, false, 22.0f, 26.0f, 1000.0f, 18.0f, 1},
        {"both buttons zoom", 0.0f, 0.05f, true, true, false, 10.0f, 20.0f, 800.0f, 0.0f, 2},
        {"rotation past the pole is clamped", 0.0f, 0.7f, false, true, false, 10.0f, 89.942696f, 1000.0f, 84.0f, 1},
        {"orbit wraps", -0.2f, 0.0f, false, true, false, 346.0f, 20.0f, 1000.0f, -24.0f, 1},
    };
    for (const Case& c : cases) {
        CameraControl control;
        OrbitParameters p = AtDistance(1000.0f);
        p.orbit = 10.0f;
        p.declination = 20.0f;
        p.held = false;
        control.mouseMoved(c.dx, c.dy);
        float rotated = 0.0f;
        control.execute(p, 1.0f / 60.0f, c.zoomDrag, c.drag, rotated);
        EXPECT_NEAR(p.orbit, c.orbit, 1e-4f) << c.what;
        EXPECT_NEAR(p.declination, c.declination, 1e-4f) << c.what;
        EXPECT_NEAR(p.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(rotated, c.rotated, 1e-4f) << c.what;
        EXPECT_EQ(control.m_lastAction, c.lastAction) << c.what;
        EXPECT_EQ(control.m_zoomRequest, CameraControl::ZoomNone) << c.what;
    }
    // A wheel request is worked off inside the step; a held placement without user control is not.
    CameraControl control;
    OrbitParameters p = AtDistance(1000.0f);
    p.held = false;
    control.zoom(true);
    float rotated = 0.0f;
    control.execute(p, 0.5f, false, false, rotated);
    EXPECT_NEAR(p.distance, 1000.0 + (1000.0 / 2.15 - 1000.0) * kUnitSpring64, 0.01);
    OrbitParameters held = AtDistance(1000.0f);
    held.userControl = false;
    CameraControl refused;
    refused.zoom(true);
    refused.execute(held, 0.5f, false, false, rotated);
    EXPECT_EQ(held.distance, 1000.0f);
}

// Exposes whether camera actions are allowed.
class ObservedOrbit : public CameraOrbitTarget {
public:
    bool actionsAllowed() const { return m_allowActions; }
};

TEST(LegacyOrbitCamera, UpdateClampsAndWrapsThePlacement)
{
    struct Case {
        float orbit, declination, distance;
        float expectedOrbit, expectedDeclination, expectedDistance;
    };
    const Case cases[] = {
        {-30.0f, 95.0f, 500.0f, 330.0f, 89.942696f, 500.0f},
        {400.0f, -95.0f, 50.0f, 40.0f, -89.942696f, 100.0f},
        {360.0f, 10.0f, 1e6f, 360.0f, 10.0f, 20000.0f},
        {-400.0f, 0.0f, 100.0f, -40.0f, 0.0f, 100.0f},  // one step only
    };
    for (const Case& c : cases) {
        ObservedOrbit camera;
        camera.setMinDistance(100.0f);
        camera.setMaxDistance(20000.0f);
        OrbitParameters p;
        p.target = vector3(10.0f, 20.0f, 30.0f);
        p.orbit = c.orbit;
        p.declination = c.declination;
        p.distance = c.distance;
        p.held = true;
        camera.setParam(p);
        camera.allowActions(true);
        camera.update();
        EXPECT_FLOAT_EQ(camera.getOrbit(), c.expectedOrbit) << c.orbit;
        EXPECT_FLOAT_EQ(camera.getDeclination(), c.expectedDeclination) << c.declination;
        EXPECT_FLOAT_EQ(camera.getDistance(), c.expectedDistance) << c.distance;
        EXPECT_FALSE(camera.getParam().held);
        // The view is the placement's, actions allowed or not: the eye where the angles put it.
        const float tolerance = c.expectedDistance * 2e-5f;
        ExpectNear(camera.getPosition(),
                   OrbitEye(p.target, c.expectedOrbit, c.expectedDeclination, c.expectedDistance), tolerance,
                   "eye");
        vector3 normal;
        camera.getNormalVector(normal);
        const vector3 toTarget = p.target - camera.getPosition();
        ExpectNear(normal, toTarget / toTarget.length(), 1e-4f, "looks at the target");
        // The sky's view is the rotation alone.
        const matrix4& rotation = camera.getViewRotation();
        EXPECT_EQ(rotation.m[12], 0.0f);
        EXPECT_EQ(rotation.m[13], 0.0f);
        EXPECT_EQ(rotation.m[14], 0.0f);
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR(rotation.m[k], camera.getViewMatrix().m[k], 1e-6f) << k;
    }
}

// The viewer culls by the camera's one frustum: every update makes it anew from the view, so a
// sphere in front of the eye is inside and one behind it or far to a side is not, also after the
// camera has moved.
TEST(LegacyOrbitCamera, UpdateMakesTheFrustumOfTheNewView)
{
    struct Case {
        vector3 target;
        float orbit, declination, distance;
    };
    const Case cases[] = {
        {vector3(0.0f, 0.0f, 0.0f), 20.0f, 15.0f, 7000.0f},
        {vector3(-2000.0f, 0.0f, 0.0f), 200.0f, 35.0f, 2400.0f},
        {vector3(500.0f, 300.0f, -800.0f), 310.0f, -40.0f, 650.0f},
    };
    CameraOrbitTarget camera;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(4.0f / 3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        camera.setTarget(c.target);
        camera.setOrbit(c.orbit);
        camera.setDeclination(c.declination);
        camera.setDistance(c.distance);
        camera.update();
        const Frustum& frustum = camera.getFrustum();
        const vector3 eye = camera.getPosition();
        vector3 normal, right;
        camera.getNormalVector(normal);
        camera.getRightVector(right);
        const float r = 0.01f * c.distance;
        EXPECT_TRUE(frustum.isSphereInside(c.target, r)) << "the target is seen";
        EXPECT_FALSE(frustum.isSphereInside(eye - normal * c.distance, r)) << "behind the eye";
        EXPECT_FALSE(frustum.isSphereInside(eye + normal * (0.5f * c.distance) + right * (3.0f * c.distance), r))
            << "far to the right";
        // A sphere reaching through the eye is partly seen.
        EXPECT_TRUE(frustum.isSphereInside(eye - normal * r * 0.5f, r));
    }
}

TEST(LegacyOrbitCamera, InterpolationLeavesTheActionSwitchAlone)
{
    for (const bool allowed : {false, true}) {
        ObservedOrbit camera;
        camera.setMaxDistance(1e6f);
        camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
        camera.setDistance(1000.0f);
        camera.allowActions(allowed);
        camera.update();
        CameraInterpolation interpolation;
        OrbitParameters goal;
        goal.target = vector3(300.0f, -100.0f, 50.0f);
        goal.orbit = 90.0f;
        goal.declination = 20.0f;
        goal.distance = 2000.0f;
        for (int frame = 0; frame < 600; ++frame)
            interpolation.interpolate(camera, goal, 1.0f / 30.0f);
        EXPECT_EQ(camera.actionsAllowed(), allowed);
        ExpectNear(camera.getTarget(), goal.target, 0.5f, "target reached");
        EXPECT_NEAR(camera.getOrbit(), 90.0f, 0.5f);
        EXPECT_NEAR(camera.getDeclination(), 20.0f, 0.5f);
        EXPECT_NEAR(camera.getDistance(), 2000.0f, 1.0f);
    }
}

}  // namespace
