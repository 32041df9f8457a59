// The orbit camera: placement geometry against the trigonometry of its angles, limits and angle
// wrapping, placements from an eye, the input matrix and the camera modes.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Camera/FocusPoint.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

using CameraTest::ExpectNear;
using CameraTest::OrbitEye;

namespace {

// Angles are in degrees and travel in one vector3 in the order orbit, declination, roll. update()
// comes last because it wraps the orbit and limits the declination and distance, so the tests read
// the position and the matrices only after it.
void PlaceOrbit(CameraOrbitTarget& c, const vector3& target, float orbit, float declination, float roll, float distance)
{
    c.setTarget(target);
    c.setOrientation(vector3(orbit, declination, roll));
    c.setDistance(distance);
    c.update();
}

// With the target at the origin, the table follows eye = distance * (-sin(orbit) *
// cos(declination), -sin(declination), cos(orbit) * cos(declination)). For orbit 0, declination 30
// and distance 10 that is y = -10 * 0.5 = -5 and z = 10 * 0.8660254 = 8.660254, so a positive
// declination puts the eye below the target.
TEST(OrbitCamera, WorkedPlacements)
{
    struct Case {
        float orbit, declination, distance;
        // The direction is the unit vector from the eye to the target, so here the eye equals
        // minus the distance times the direction.
        vector3 eye, direction;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f, vector3(0.0f, 0.0f, 10.0f), vector3(0.0f, 0.0f, -1.0f)},
        {90.0f, 0.0f, 10.0f, vector3(-10.0f, 0.0f, 0.0f), vector3(1.0f, 0.0f, 0.0f)},
        {0.0f, 30.0f, 10.0f, vector3(0.0f, -5.0f, 8.660254f), vector3(0.0f, 0.5f, -0.8660254f)},
        {180.0f, -45.0f, 2.0f, vector3(0.0f, 1.4142135f, -1.4142135f), vector3(0.0f, -0.70710677f, 0.70710677f)},
    };
    for (const Case& k : cases) {
        CameraOrbitTarget c;
        PlaceOrbit(c, vector3(0.0f, 0.0f, 0.0f), k.orbit, k.declination, 0.0f, k.distance);
        // The eye is read both from the camera and from its parameters, and the two must agree.
        // The tolerance is wider than for the direction because the distance scales the error.
        ExpectNear(c.getPosition(), k.eye, 2e-5f, "eye");
        ExpectNear(c.getParam().getEye(), k.eye, 2e-5f, "getEye");
        vector3 direction;
        c.getNormalVector(direction);
        ExpectNear(direction, k.direction, 1e-6f, "direction");
    }
}

TEST(OrbitCamera, PlacementsAgainstTheirTrigonometry)
{
    QvTest::Random random(19);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        const vector3 target = random.Vec(-5000.0f, 5000.0f);
        // Orbit and declination are drawn inside the ranges that update() leaves alone, so the
        // expected eye can be worked out from the same unwrapped, unclamped angles.
        const float orbit = random.Range(0.0f, 360.0f);
        const float declination = random.Range(-89.0f, 89.0f);
        const float roll = random.Range(-180.0f, 180.0f);
        const float distance = random.Range(1.0f, 20000.0f);
        CameraOrbitTarget c;
        PlaceOrbit(c, target, orbit, declination, roll, distance);
        const vector3 eye = OrbitEye(target, orbit, declination, distance);
        // Single-precision error grows with the size of the coordinates, here the distance plus
        // the 5000 bound of the target. It comes to about 0.011 at distance 1 and 0.051 at
        // distance 20000.
        const float tolerance = 2e-6f * (distance + 5000.0f) + 1e-3f;
        ExpectNear(c.getPosition(), eye, tolerance, "eye of the view");
        ExpectNear(c.getParam().getEye(), eye, tolerance, "getEye");
        // The view maps the target onto the line of sight at the distance, and the eye to the
        // origin; roll does not move the eye.
        const vector3 t = target * c.getViewMatrix();
        EXPECT_NEAR(t.x, 0.0f, tolerance);
        EXPECT_NEAR(t.y, 0.0f, tolerance);
        // The view looks down negative z, so a target in front of the eye has a negative z.
        EXPECT_NEAR(t.z, -distance, tolerance);
        const vector3 e = eye * c.getViewMatrix();
        // A length gathers the errors of three components, up to sqrt(3) times the largest one,
        // hence the doubled tolerance.
        EXPECT_NEAR(e.length(), 0.0f, 2.0f * tolerance);
        // The rotation-only matrix has no translation and the same 3x3 part.
        const matrix4& r = c.getViewRotation();
        // Vectors multiply from the left, so the translation sits in elements 12 to 14.
        EXPECT_EQ(r.m[12], 0.0f);
        EXPECT_EQ(r.m[13], 0.0f);
        EXPECT_EQ(r.m[14], 0.0f);
        // These are the nine rotation elements. They are compared exactly, so the two matrices
        // must hold the same values and not merely close ones.
        for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            EXPECT_EQ(r.m[k], c.getViewMatrix().m[k]);
        ++checked;
    }
    EXPECT_EQ(checked, 200);
}

// One update() adds or subtracts 360 at most once, and 360 itself stays. An orbit more than a turn
// outside the range is therefore still outside afterwards: 725 becomes 365 and -400 becomes -40.
TEST(OrbitCamera, UpdateWrapsTheOrbitByOneStep)
{
    struct Case {
        float orbit;
        float expected;
    };
    const Case cases[] = {
        {-10.0f, 350.0f}, {725.0f, 365.0f}, {360.0f, 360.0f}, {0.0f, 0.0f}, {-400.0f, -40.0f}, {370.0f, 10.0f},
    };
    for (const Case& k : cases) {
        CameraOrbitTarget c;
        c.setOrbit(k.orbit);
        EXPECT_EQ(c.getOrbit(), k.orbit) << "the setter does not wrap";
        c.update();
        EXPECT_EQ(c.getOrbit(), k.expected) << k.orbit;
    }
}

// setDeclination() stores what it is given and leaves the limiting to update(), while
// incDeclination() limits at once.
TEST(OrbitCamera, DeclinationLimits)
{
    CameraOrbitTarget c;
    c.setDeclination(95.0f);
    EXPECT_EQ(c.getDeclination(), 95.0f);
    c.update();
    EXPECT_EQ(c.getDeclination(), kOrbitMaxDeclination);
    c.setDeclination(-95.0f);
    c.update();
    EXPECT_EQ(c.getDeclination(), -kOrbitMaxDeclination);

    CameraOrbitTarget d;
    d.incDeclination(-200.0f);
    EXPECT_EQ(d.getDeclination(), -89.942696f);
    // The step starts from the limited value: -89.942696 + 50 = -39.942696. Had the -200 been kept
    // in full, the result would be far lower.
    d.incDeclination(50.0f);
    EXPECT_FLOAT_EQ(d.getDeclination(), -39.942696f);
}

// setDistance() and incDistance() clamp against the limits in force at the time of the call, so
// the table sets both limits before the distance.
TEST(OrbitCamera, DistanceLimits)
{
    struct Case {
        float minimum, maximum, distance, expected;
    };
    const Case cases[] = {
        {10.0f, 100.0f, 5.0f, 10.0f},
        {10.0f, 100.0f, 500.0f, 100.0f},
        {10.0f, 100.0f, 50.0f, 50.0f},
        {10.0f, 100.0f, 10.0f, 10.0f},
        // An upside-down pair gives the lower limit first.
        {100.0f, 10.0f, 50.0f, 100.0f},
    };
    for (const Case& k : cases) {
        CameraOrbitTarget c;
        c.setMinDistance(k.minimum);
        c.setMaxDistance(k.maximum);
        c.setDistance(k.distance);
        EXPECT_EQ(c.getDistance(), k.expected) << k.distance;
    }

    // Here the distance is set first, to show that changing the limits leaves a stored distance
    // alone until the next distance change or update().
    CameraOrbitTarget c;
    c.setDistance(500.0f);
    c.setMinDistance(10.0f);
    c.setMaxDistance(100.0f);
    EXPECT_EQ(c.getDistance(), 500.0f) << "new limits do not re-clamp";
    // 500 - 450 = 50 lies within 10 to 100 and is kept. The second step would give -400 and stops
    // at the lower limit.
    c.incDistance(-450.0f);
    EXPECT_EQ(c.getDistance(), 50.0f);
    c.incDistance(-450.0f);
    EXPECT_EQ(c.getDistance(), 10.0f);
    c.setParam([] {
        OrbitParameters p;
        p.distance = 1000.0f;
        return p;
    }());
    EXPECT_EQ(c.getDistance(), 1000.0f) << "setParam copies unclamped";
    // The limits of 10 and 100 outlast setParam(), so update() still brings 1000 down to 100.
    c.update();
    EXPECT_EQ(c.getDistance(), 100.0f);
}

TEST(OrbitCamera, HeldIsClearedByEveryChangeOfTargetOrDistance)
{
    using Change = void (*)(CameraOrbitTarget&);
    // Lambdas without captures convert to plain function pointers, which lets one loop run them
    // all on a fresh camera.
    const Change changes[] = {
        [](CameraOrbitTarget& c) { c.setTarget(vector3(1.0f, 2.0f, 3.0f)); },
        [](CameraOrbitTarget& c) { c.setDistance(5.0f); },
        [](CameraOrbitTarget& c) { c.incDistance(1.0f); },
        [](CameraOrbitTarget& c) { c.update(); },
    };
    for (const Change change : changes) {
        CameraOrbitTarget c;
        OrbitParameters p;
        p.held = true;
        // setParam() copies the held flag as it is, so a false value after the change comes from
        // the change itself.
        c.setParam(p);
        change(c);
        EXPECT_FALSE(c.getParam().held);
    }
    // Angles alone keep it.
    CameraOrbitTarget c;
    OrbitParameters p;
    p.held = true;
    c.setParam(p);
    // No update() follows these calls, because update() clears the flag by itself.
    c.setOrbit(20.0f);
    c.incRoll(3.0f);
    c.incDeclination(4.0f);
    EXPECT_TRUE(c.getParam().held);
}

// The arguments are the target and then the eye. The result tells whether a new orbit was set;
// when it is false the target and distance are still written and held is still cleared.
TEST(OrbitCamera, PlacementFromAnEye)
{
    OrbitParameters p;
    p.orbit = 33.0f;
    p.held = true;
    // Straight behind the target on +z: the orbit stays and the result is false.
    EXPECT_FALSE(p.setDistanceAngleDeclination(vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 2.0f, 13.0f)));
    EXPECT_EQ(p.orbit, 33.0f);
    EXPECT_EQ(p.distance, 10.0f);
    EXPECT_NEAR(p.declination, 0.0f, 1e-5f);
    EXPECT_FALSE(p.held);
    EXPECT_EQ(p.target, vector3(1.0f, 2.0f, 3.0f));

    // The eye on negative x gives orbit 90, the inverse of the second placement in
    // WorkedPlacements.
    EXPECT_TRUE(p.setDistanceAngleDeclination(vector3(0.0f, 0.0f, 0.0f), vector3(-10.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(p.orbit, 90.0f, 1e-5f);

    // Coincident eye and target: nothing becomes non-finite.
    p.declination = 12.0f;
    // A zero offset has no direction, so both angles keep their earlier values and only the
    // distance drops to 0.
    EXPECT_FALSE(p.setDistanceAngleDeclination(vector3(5.0f, 5.0f, 5.0f), vector3(5.0f, 5.0f, 5.0f)));
    EXPECT_EQ(p.distance, 0.0f);
    EXPECT_EQ(p.declination, 12.0f);
    EXPECT_EQ(p.orbit, 90.0f);

    // Round trips through the eye.
    QvTest::Random random(7);
    for (int i = 0; i < 100; ++i) {
        OrbitParameters q;
        q.target = random.Vec(-1000.0f, 1000.0f);
        // The range stays clear of orbit 0, where the eye is straight behind the target and the
        // call returns false. Declinations up to 85 keep the horizontal part of the offset large
        // enough to give a steady orbit.
        q.orbit = random.Range(1.0f, 359.0f);
        q.declination = random.Range(-85.0f, 85.0f);
        q.distance = random.Range(10.0f, 5000.0f);
        OrbitParameters r;
        ASSERT_TRUE(r.setDistanceAngleDeclination(q.target, q.getEye()));
        // The orbit may come back negative for the same heading, so -90 is compared as 270.
        const float orbit = r.orbit < 0.0f ? r.orbit + 360.0f : r.orbit;
        EXPECT_NEAR(orbit, q.orbit, 2e-2f);
        EXPECT_NEAR(r.declination, q.declination, 2e-2f);
        EXPECT_NEAR(r.distance, q.distance, q.distance * 1e-5f);
    }
}

TEST(OrbitCamera, InputMatrixReplacesTheView)
{
    CameraOrbitTarget c;
    const matrix4 input(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 7.0f, -8.0f, 9.0f, 1.0f);
    c.setInputMatrix(input);
    c.setUseInputMatrix(true);
    // The placement is far from what the input matrix describes, so a view computed from the
    // angles could not pass for it.
    PlaceOrbit(c, vector3(100.0f, 0.0f, 0.0f), 45.0f, 10.0f, 0.0f, 50.0f);
    EXPECT_EQ(c.getViewMatrix(), input);
    // The rotation-only matrix must follow the input matrix too, with its translation of 7, -8, 9
    // removed.
    matrix4 rotation = input;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    EXPECT_EQ(c.getViewRotation(), rotation);
    c.setUseInputMatrix(false);
    // Turning the input matrix off takes effect here, when update() computes the view from the
    // angles again.
    c.update();
    EXPECT_NE(c.getViewMatrix(), input);
}

TEST(OrbitCamera, OtherModesLeaveTheIdentityView)
{
    CameraOrbitTarget c;
    c.setCameraMode(static_cast<CameraOrbitTarget::CameraMode>(1));
    // The non-zero target, angles and distance make sure that an identity view is not just the
    // result of a trivial placement.
    PlaceOrbit(c, vector3(100.0f, 200.0f, 300.0f), 45.0f, 10.0f, 0.0f, 50.0f);
    EXPECT_EQ(c.getViewMatrix(), matrix4::ident);
    EXPECT_EQ(c.getPosition(), vector3(0.0f, 0.0f, 0.0f));
}

TEST(FocusPoint, CopiesItsValues)
{
    // The two vectors differ in each component, so swapping target and eye would show.
    const FocusPoint f("Camera1", vector3(1.0f, 2.0f, 3.0f), vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(f.name, "Camera1");
    EXPECT_EQ(f.target, vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(f.eye, vector3(4.0f, 5.0f, 6.0f));
}

}  // namespace
