// The ship controller's thruster law, stopping distance, heading wishes and the flight to a goal,
// against hand-worked values and the laws of motion.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Mathlib/fastmath.h"
#include "tests/Source/Engine/Ship/ShipControllerKit.h"

namespace {

using ShipKit::Rig;

// Tests the ship controller first one law at a time, then in whole flights. The single-law tests
// call doThruster, recalcMaxStopDistance, doHeading or adjustHeadingAndUpForMaximumAngles directly
// and read the force left on the body, the usage, or the wished rotation. The flight tests set
// limits and a goal on a Rig and step its body, so that wishes, thrust and motion work together.
// Limits come before the first step, because they also set the stopping distance that the approach
// uses.
TEST(ShipControllerThruster, AcceleratesAndBrakesByTheSignOfTheCurrentSpeed)
{
    // Usage is the force divided by the rate in use, with its sign. Slowing from +5 to 0 in one
    // second needs -5, under the brake rate of 50, so the usage is -5 / 50 = -0.1. From +200 it
    // would need -200, so the force is capped at -50 and the usage is -1.
    struct Case {
        const char* what;
        float current, wish;
        float expectedForce;  // along the axis
        float expectedUsage;
    };
    // Acceleration 20, brake 50, dt 1: the thrust is the rate, capped by the remaining difference.
    const Case cases[] = {
        {"speeding up from rest", 0.0f, 100.0f, 20.0f, 1.0f},
        {"slowing from +5 to 0 brakes", 5.0f, 0.0f, -5.0f, -0.1f},
        {"slowing from -5 to 0 brakes", -5.0f, 0.0f, 5.0f, 0.1f},
        {"backing from 0 toward -100 brakes while not yet negative", 0.0f, -100.0f, -50.0f, -1.0f},
        {"backing from -1 toward -100 accelerates", -1.0f, -100.0f, -20.0f, -1.0f},
        {"slowing from +200 brakes at full rate", 200.0f, 0.0f, -50.0f, -1.0f},
    };
    // Nothing steps the body here to use up its pending force, so each case gets a fresh rig.
    for (const Case& c : cases) {
        Rig<ShipController> rig;
        rig.controller->doThruster(1.0f, vector3(0.0f, 0.0f, 1.0f), c.current, c.wish, 20.0f, 50.0f,
                                   &rig.controller->m_mainEngineUsage);
        EXPECT_FLOAT_EQ(rig.body.pendingForce().z, c.expectedForce) << c.what;
        EXPECT_FLOAT_EQ(rig.controller->m_mainEngineUsage, c.expectedUsage) << c.what;
    }
}

TEST(ShipControllerThruster, SmallDifferencesThrustNothingAndKeepTheUsage)
{
    Rig<ShipController> rig;
    ShipController& c = *rig.controller;
    // From 0 toward 100 at acceleration 20 in one 0.05 s step: thrust 20 (not 100 / 0.05).
    c.doThruster(0.05f, vector3(0.0f, 0.0f, 1.0f), 0.0f, 100.0f, 20.0f, 50.0f, &c.m_mainEngineUsage);
    EXPECT_FLOAT_EQ(rig.body.pendingForce().z, 20.0f);
    EXPECT_FLOAT_EQ(c.m_mainEngineUsage, 1.0f);

    Rig<ShipController> still;
    // A value that neither call below would compute, so finding it unchanged shows that the usage
    // was not written.
    still.controller->m_mainEngineUsage = 0.7f;
    // A difference of 0.0005 over 0.05 s would ask for a thrust of about 0.01. It is below the
    // threshold and must leave no force at all.
    still.controller->doThruster(0.05f, vector3(0.0f, 0.0f, 1.0f), 10.0f, 10.0005f, 20.0f, 50.0f,
                                 &still.controller->m_mainEngineUsage);
    EXPECT_EQ(still.body.pendingForce(), vector3::zero);
    EXPECT_FLOAT_EQ(still.controller->m_mainEngineUsage, 0.7f) << "below the threshold the usage stays";
    still.controller->doThruster(0.05f, vector3(0.0f, 0.0f, 1.0f), 10.0f, 10.0f, 20.0f, 50.0f,
                                 &still.controller->m_mainEngineUsage);
    EXPECT_FLOAT_EQ(still.controller->m_mainEngineUsage, 0.7f) << "equal speeds keep last step's usage";
}

TEST(ShipControllerThruster, StoppingDistanceFromTopSpeedAndBrake)
{
    struct Case {
        float speed, brake, expected;
    };
    // The distance is speed squared over twice the brake: 100 x 100 / (2 x 50) = 100, and 40 x 40
    // / (2 x 8) = 100. The middle cases fall back to 1 because the speed or the brake is not above
    // 1. For 100 with a brake of 1 the formula alone would give 5000.
    const Case cases[] = {{100.0f, 50.0f, 100.0f}, {100.0f, 1.0f, 1.0f}, {1.0f, 50.0f, 1.0f},
                          {0.5f, 0.5f, 1.0f},      {40.0f, 8.0f, 100.0f}};
    for (const Case& c : cases) {
        ShipController controller;
        controller.m_mainEngineMaxSpeed = c.speed;
        controller.m_mainEngineBrake = c.brake;
        controller.recalcMaxStopDistance();
        EXPECT_FLOAT_EQ(controller.m_maxStopDistance, c.expected) << c.speed << " / " << c.brake;
    }
}

TEST(ShipControllerHeading, HeadingBehindTurnsAtFullYawWithoutPitch)
{
    struct Case {
        const char* what;
        vector3 heading;
        float yaw;
    };
    // With the goal behind, only the sign of x matters, and zero counts as positive. The y parts
    // of 0.2 and -0.2 must not produce any pitch.
    const Case cases[] = {
        {"exactly behind: no yaw wish, turn to +", vector3(0.0f, 0.0f, -1.0f), 2.0f},
        {"behind and to the left", vector3(-0.1f, 0.2f, -1.0f), -2.0f},
        {"behind and to the right", vector3(0.1f, -0.2f, -1.0f), 2.0f},
    };
    for (const Case& c : cases) {
        Rig<ShipController> rig;
        rig.controller->m_rotationMaxSpeed = 2.0f;
        rig.controller->doHeading(c.heading, vector3(0.0f, 1.0f, 0.0f), true);
        EXPECT_EQ(rig.controller->m_wishRotationSpeed.x, 0.0f) << c.what;
        EXPECT_EQ(rig.controller->m_wishRotationSpeed.y, c.yaw) << c.what;
    }
    // Ahead and a little up and right: proportional pitch (nose up is negative) and yaw.
    Rig<ShipController> rig;
    rig.controller->m_rotationMaxSpeed = 2.0f;
    // The yaw wish is the sideways part times the top rate, 0.6 x 2 = 1.2. This heading has no
    // vertical part, so the pitch wish stays 0.
    rig.controller->doHeading(vector3(0.6f, 0.0f, 0.8f), vector3(0.0f, 1.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(rig.controller->m_wishRotationSpeed.y, 1.2f);
    EXPECT_EQ(rig.controller->m_wishRotationSpeed.x, 0.0f);
}

TEST(ShipControllerHeading, UpsideDownRollsAtFullRate)
{
    Rig<ShipController> rig;
    rig.controller->m_rotationMaxSpeed = 3.0f;
    // The heading is already straight ahead, which leaves roll as the only correction. An exactly
    // inverted up vector rolls to the positive side, and one leaning toward +x rolls to the
    // negative side.
    rig.controller->doHeading(vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, -1.0f, 0.0f), true);
    EXPECT_EQ(rig.controller->m_wishRotationSpeed.z, 3.0f);
    rig.controller->doHeading(vector3(0.0f, 0.0f, 1.0f), vector3(0.1f, -1.0f, 0.0f), true);
    EXPECT_EQ(rig.controller->m_wishRotationSpeed.z, -3.0f);
}

TEST(ShipControllerHeading, MaximumAnglesLimitPitchAndBank)
{
    ShipController c;
    c.m_descendPitch = 0.5f;       // radians
    c.m_maxBankingAmount = 0.25f;  // radians
    // Heading 60 degrees down, up tilted by 60 degrees of bank.
    const float pitch = 1.0471976f;
    vector3 heading(0.0f, -fmSin(pitch), fmCos(pitch));
    // The vector (0, cos, sin) is the level up for this heading, at right angles to it. Turning it
    // about the heading adds bank without changing the pitch.
    vector3 up = rotateAboutAxis(vector3(0.0f, fmCos(pitch), fmSin(pitch)), heading, 1.0471976f);
    // Both vectors are changed in place. Up has to be rebuilt along with the heading, or the two
    // would no longer be at right angles.
    c.adjustHeadingAndUpForMaximumAngles(heading, up);
    // Independent: the pitch below the horizon and the angle between up and the level up.
    const double hx = heading.x, hy = heading.y, hz = heading.z;
    const double pitchAfter = std::asin(-hy / std::sqrt(hx * hx + hy * hy + hz * hz));
    EXPECT_NEAR(pitchAfter, 0.5, 1e-4);
    EXPECT_NEAR(heading.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(dot(heading, up), 0.0f, 1e-5f);
    // The horizontal side vector comes from the world's up and the flattened heading. Crossing the
    // heading with it gives the up vector of a ship with no bank.
    const vector3 side = cross(vector3(0.0f, 1.0f, 0.0f), vector3(heading.x, 0.0f, heading.z));
    const vector3 levelUp = cross(heading, side * (1.0f / side.length()));
    // The min keeps a dot product that rounds to just above 1 from turning acos into NaN.
    EXPECT_NEAR(std::acos(std::min(1.0, static_cast<double>(dot(up, levelUp)))), 0.25, 1e-3);
}

TEST(ShipControllerFlight, GoalDirectlyAboveBanksWithTheFallbackAxis)
{
    Rig<ShipController> rig;
    rig.limits(100.0f, 20.0f, 1.0f);
    rig.controller->m_maxBankingAmount = 0.5f;
    // The goal lies exactly along the up axis, so its direction has no sideways part to bank
    // toward. The finite checks below catch a division by that zero length.
    rig.goal(vector3(0.0f, 5000.0f, 0.0f));
    rig.step();
    const ShipController& c = *rig.controller;
    EXPECT_TRUE(std::isfinite(c.m_wishRotationSpeed.x) && std::isfinite(c.m_wishRotationSpeed.y) &&
                std::isfinite(c.m_wishRotationSpeed.z));
    EXPECT_LT(c.m_wishRotationSpeed.x, 0.0f) << "the nose pitches up toward the goal";
    EXPECT_EQ(c.m_wishForwardBackwardSpeed, 0.0f) << "the goal is square to the heading";
}

// A fighter-like body: from rest, the goal behind it, it turns, flies within its limits, brakes
// within its stopping distance and comes to rest at the goal.
TEST(ShipControllerFlight, TurnsFliesAndComesToRestAtTheGoal)
{
    Rig<ShipController> rig;
    // This gives a main acceleration of 200 / 2 = 100 and a brake of 200 / 1 = 200, so the
    // stopping distance is 200 x 200 / (2 x 200) = 100.
    rig.limits(200.0f, 50.0f, 1.5f, 2.0f, 1.0f);
    const vector3 goal(300.0f, 0.0f, -2500.0f);
    rig.goal(goal);
    const float dt = 0.05f;
    const ShipController& c = *rig.controller;

    // One step alone, so that the wishes are read before the body has turned away from its
    // starting heading.
    rig.step();
    EXPECT_EQ(c.m_wishRotationSpeed.x, 0.0f) << "goal behind: no pitch";
    EXPECT_EQ(std::fabs(c.m_wishRotationSpeed.y), 1.5f) << "goal behind: full yaw";

    bool closeLawSeen = false;
    float lastSpeed = 0.0f;
    int steps = 0;
    // The bound is 120 s of flight at 0.05 s a step. Reaching it means the body never settled,
    // which the check on steps after the loop reports.
    for (; steps < 20 * 120; ++steps) {
        rig.step();
        const float speed = rig.body.getVelocity().length();
        // Within its limits: never faster than its top speed along the three axes combined, and no
        // step's speed change above the largest rate it may use.
        EXPECT_LE(speed, std::sqrt(200.0f * 200.0f + 2.0f * 50.0f * 50.0f) + 0.01f);
        // The largest change is main brake plus both thruster axes at their brake rate: (200 + 2 x
        // 50) x 0.05 = 15 per step.
        EXPECT_LE(std::fabs(speed - lastSpeed), (200.0f + 2.0f * 50.0f) * dt + 0.01f);
        lastSpeed = speed;
        const float distance = (goal - rig.body.getPosition()).length();
        if (distance < c.m_maxStopDistance)
            closeLawSeen = true;
        // Both conditions are needed, since a body flying through the goal at speed would meet the
        // distance alone.
        if (distance < 1.0f && speed < 0.5f)
            break;
    }
    EXPECT_TRUE(closeLawSeen);
    EXPECT_LT(steps, 20 * 120) << "the body did not come to rest at the goal";
    EXPECT_LT((goal - rig.body.getPosition()).length(), 1.0f);
    // Arrival in the goal's own orientation (identity): heading along +z.
    rig.step(20 * 20);
    matrix3 orientation;
    rig.body.getOrientation().ToMatrix3(orientation);
    // Row 2 is the body's forward axis. A dot product above 0.99 means within about 8 degrees of
    // +z.
    EXPECT_GT(dot(orientation.GetRow(2), vector3(0.0f, 0.0f, 1.0f)), 0.99f);
}

TEST(ShipControllerFlight, MaxSpeedLimitsEveryAxis)
{
    Rig<ShipController> rig;
    rig.limits(200.0f, 50.0f, 1.5f);
    // The limit counts only while m_useMaxSpeed is set. In 10 s at 30 the body covers at most
    // about 300 of the 10000 units, so it is still cruising, not braking, when its speed is read.
    rig.controller->m_maxSpeed = 30.0f;
    rig.controller->m_useMaxSpeed = true;
    rig.goal(vector3(0.0f, 0.0f, 10000.0f));
    rig.step(20 * 10);
    EXPECT_NEAR(rig.body.getVelocity().length(), 30.0f, 0.5f);
}

TEST(ShipControllerFlight, DisabledControllerAppliesNothing)
{
    Rig<ShipController> rig;
    rig.limits(200.0f, 50.0f, 1.5f);
    rig.controller->m_enabled = false;
    rig.goal(vector3(0.0f, 0.0f, 10000.0f));
    rig.step(10);
    EXPECT_EQ(rig.body.getVelocity(), vector3::zero);
}

TEST(ShipControllerFlight, StopRestsTheBodyAndEndsAManeuver)
{
    Rig<ShipController> rig;
    rig.body.setVelocity(vector3(1.0f, 2.0f, 3.0f));
    rig.body.setAngularVelocity(vector3(0.1f, 0.0f, 0.0f));
    // Stands for a maneuver in progress, which stop must reset to 0. Both velocities are cleared
    // by the call itself, without a step.
    rig.controller->m_movementState = 1;
    rig.controller->stop();
    EXPECT_EQ(rig.controller->m_movementState, 0);
    EXPECT_EQ(rig.body.getVelocity(), vector3::zero);
    EXPECT_EQ(rig.body.getAngularVelocity(), vector3::zero);
}

}  // namespace
