// Missile and mine controllers: their draws, spiral, lead and acceleration cone against worked
// values, and flights onto moving goals.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Mathlib/fastmath.h"
#include "tests/Source/Engine/Ship/ShipControllerKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using ShipKit::Rig;
constexpr float kTwoPi = 6.2831855f;

// The world is held for its random streams: the controllers draw from them when they are
// constructed, and the tests predict those draws.
class MissileTest : public ::testing::Test {
protected:
    SimKit::World world;
    // Returns a reference, so a draw through it advances the same stream the controllers use.
    // Copying the result into a RandomStream takes a snapshot that can be replayed without
    // disturbing it.
    RandomStream& stream6() { return randomStreams->stream(6); }
};

// Both rate limits get the same value, so whatever is drawn between them, the magnitude is known:
// 1 turn per second gives 6.283 rad/s. Only the sign stays random. The first argument is a
// tangent, not an angle.
MissileSteering Spiral(float tanAngle, float turnsPerSecond)
{
    MissileSteering s;
    s.tanTargetAngle = tanAngle;
    s.addedAngleMin = turnsPerSecond * kTwoPi;
    s.addedAngleMax = turnsPerSecond * kTwoPi;
    s.cosAccelerationAngle = 0.5f;
    return s;
}

TEST_F(MissileTest, ThreeDrawsWithATypeOneWithout)
{
    // The snapshot has to be taken before the controller is built, since construction moves the
    // stream on.
    RandomStream before = stream6();
    const MissileSteering s = Spiral(0.1f, 1.0f);
    MissileController typed(&s);
    RandomStream expect = before;
    // The first value is dropped because nothing checked here depends on it. It must still be
    // drawn, or r2 and r3 would be one place early.
    expect.hashRandom();
    const uint32_t r2 = expect.hashRandom();
    const uint32_t r3 = expect.hashRandom();
    // Equal next values show that construction took exactly three draws. The expected side draws
    // from a temporary copy, while the shared stream really moves on by one.
    EXPECT_EQ(stream6().hashRandom(), RandomStream(expect).hashRandom());
    EXPECT_FLOAT_EQ(typed.m_angle, randomUnit(r3) * kTwoPi);
    EXPECT_FLOAT_EQ(typed.m_addedAngle, (r2 & 1u) == 0 ? -kTwoPi : kTwoPi);
    EXPECT_EQ(typed.m_tanTargetAngle, 0.1f) << "the stored tangent is taken as it is";
    EXPECT_EQ(typed.m_cosAccelerationAngle, 0.5f) << "the stored cosine is taken as it is";

    // A fresh snapshot, because the comparison above drew once more from the shared stream.
    RandomStream beforeBare = stream6();
    // The cast picks the constructor: a plain nullptr would fit both the MissileSteering and the
    // MissileStatic pointer.
    MissileController bare(static_cast<const MissileSteering*>(nullptr));
    RandomStream expectBare = beforeBare;
    EXPECT_FLOAT_EQ(bare.m_angle, randomUnit(expectBare.hashRandom()) * kTwoPi);
    EXPECT_EQ(stream6().hashRandom(), expectBare.hashRandom());
    EXPECT_EQ(bare.m_slowdownFactor, 0.5f);
    EXPECT_EQ(bare.m_addedAngle, 0.0f);
}

// The type stores the tangent of the spiral's angle and the cosine of the cone's: the controller
// takes them as they are (applying tan and cos again would be a second conversion).
TEST_F(MissileTest, TheTypesStoredAnglesAreTakenAsStored)
{
    MissileStatic type("KIT_MISSILE");
    type.targetAngle = 0.25f;
    type.cosAccelerationAngle = 0.5f;
    // The limits are given in reverse on purpose, 2 before 1. The magnitude must still land in
    // 1..2, and fabs removes the random sign.
    type.addedAngleMin = 2.0f;
    type.addedAngleMax = 1.0f;
    type.slowdownFactor = 0.3f;
    MissileController c(&type);
    EXPECT_EQ(c.m_tanTargetAngle, 0.25f);
    EXPECT_EQ(c.m_cosAccelerationAngle, 0.5f);
    EXPECT_EQ(c.m_slowdownFactor, 0.3f);
    EXPECT_GE(std::fabs(c.m_addedAngle), 1.0f) << "between the smaller and the larger rate";
    EXPECT_LE(std::fabs(c.m_addedAngle), 2.0f);
    MissileController none(static_cast<const MissileStatic*>(nullptr));
    EXPECT_EQ(none.m_tanTargetAngle, 0.0f);
    EXPECT_EQ(none.m_slowdownFactor, 0.5f);
}

TEST_F(MissileTest, TheSpiralCirclesTheLineOfSightOncePerSecond)
{
    const MissileSteering s = Spiral(0.25f, 1.0f);
    Rig<MissileController> rig(&s);
    rig.goal(vector3(0.0f, 0.0f, 1000.0f));
    MissileController& c = *rig.controller;
    // Replaces the random starting phase so that the offsets below can be worked out by hand.
    c.m_angle = 0.0f;
    // A time step of zero reads the swayed goal without turning the phase. With a step, the phase
    // turns first and the result already includes it, as the quarter turn below shows.
    const vector3 start = c.getSwayingGoal(0.0f);
    // Radius: distance × tan; at phase 0 the offset lies along world up × line of sight = +x.
    EXPECT_NEAR(start.x, 250.0f, 1e-3f);
    EXPECT_NEAR(start.y, 0.0f, 1e-3f);
    const vector3 quarter = c.getSwayingGoal(0.25f);
    EXPECT_NEAR(std::fabs(quarter.y), 250.0f, 1e-2f) << "a quarter turn after 0.25 s";
    EXPECT_NEAR(quarter.x, 0.0f, 1e-2f);
    // Direction: the second draw's low bit picks the sign of the rate; a positive rate turns from
    // world up × line of sight toward (world up × line of sight) × line of sight, that is -y here.
    EXPECT_EQ(quarter.y < 0.0f, c.m_addedAngle > 0.0f);
    // The phase accumulates over calls: these three steps and the earlier one make 4 × 0.25 s, one
    // whole turn.
    for (int i = 0; i < 3; ++i)
        c.getSwayingGoal(0.25f);
    const vector3 full = c.getSwayingGoal(0.0f);
    EXPECT_NEAR(full.x, 250.0f, 1e-2f) << "back after one second";
    EXPECT_NEAR(full.y, 0.0f, 1e-2f);

    Rig<MissileController> straight(static_cast<const MissileSteering*>(nullptr));
    straight.goal(vector3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(straight.controller->getSwayingGoal(0.5f), vector3(10.0f, 20.0f, 30.0f)) << "no target angle: no spiral";
}

// The lead fades linearly with the distance itself, although the far limit is stored squared. At
// 300, (500 − 300) / (500 − 100) leaves half, so 300 / 50 × 0.5 × 0.5 = 1.5 s, and a goal moving
// at 10 is aimed at 15 units to its side.
TEST_F(MissileTest, LeadIsFullInsideNearNoneBeyondFar)
{
    struct Case {
        const char* what;
        float distance;
        float expectedLead;  // seconds of goal velocity added
    };
    // Strength 0.5, near 100, far 500, top speed 50.
    const Case cases[] = {
        {"inside near: distance / speed × strength", 80.0f, 80.0f / 50.0f * 0.5f},
        {"half way: half the lead", 300.0f, 300.0f / 50.0f * 0.5f * 0.5f},
        {"beyond far: none", 600.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Rig<MissileController> rig(static_cast<const MissileSteering*>(nullptr));
        rig.controller->setLeading(0.5f, 100.0f, 500.0f);
        rig.controller->m_mainEngineMaxSpeed = 50.0f;
        // A turn rate of 1 makes the yaw wish equal to the sideways part of the normalised aim: at
        // distance 80 the lead is 0.8 s, so 8 / 80.4 ≈ 0.0995.
        rig.controller->m_rotationMaxSpeed = 1.0f;
        DynamicPoint goal;
        goal.UseVector(vector3(0.0f, 0.0f, c.distance));
        goal.m_velocity = vector3(10.0f, 0.0f, 0.0f);
        rig.controller->setGoal(goal);
        rig.controller->doBehaviour(0.05f);
        // The yaw wish is proportional to the aim's sideways part.
        const vector3 aim = vector3(10.0f * c.expectedLead, 0.0f, c.distance);
        const float expectedYaw = aim.x / aim.length();
        EXPECT_NEAR(rig.controller->m_wishRotationSpeed.y, expectedYaw, 1e-5f) << c.what;
    }
    // Strength above 1 is held at 1.
    MissileController capped(static_cast<const MissileSteering*>(nullptr));
    capped.setLeading(3.0f, 1.0f, 2.0f);
    EXPECT_EQ(capped.m_leadingStrength, 1.0f);
    EXPECT_EQ(capped.m_leadingFarSqr, 4.0f);
}

// The goal at 50 lies inside the near distance, where the lead would be full, so a yaw of zero
// comes from the missing top speed and not from the fade. Dividing the distance by that speed
// would otherwise spoil the aim.
TEST_F(MissileTest, NoTopSpeedMeansNoLead)
{
    Rig<MissileController> rig(static_cast<const MissileSteering*>(nullptr));
    rig.controller->setLeading(1.0f, 100.0f, 500.0f);
    rig.controller->m_rotationMaxSpeed = 1.0f;
    DynamicPoint goal;
    goal.UseVector(vector3(0.0f, 0.0f, 50.0f));
    goal.m_velocity = vector3(10.0f, 0.0f, 0.0f);
    rig.controller->setGoal(goal);
    rig.controller->doBehaviour(0.05f);
    EXPECT_EQ(rig.controller->m_wishRotationSpeed.y, 0.0f);
    EXPECT_TRUE(std::isfinite(rig.controller->m_wishForwardBackwardSpeed));
}

// 1.0471976 is 60 degrees, whose cosine is the cone's 0.5. The share at the edge equals the one
// outside, 0.2 × 100 = 20, so the speed does not jump there.
TEST_F(MissileTest, TheAccelerationConeSetsTheSpeed)
{
    struct Case {
        const char* what;
        vector3 goal;
        float expectedSpeed;
    };
    // Cone cosine 0.5 (60 degrees), slow-down 0.2, top speed 100.
    const Case cases[] = {
        {"dead ahead: full speed", vector3(0.0f, 0.0f, 100.0f), 100.0f},
        {"at the edge: the slow-down share", vector3(fmSin(1.0471976f), 0.0f, fmCos(1.0471976f)) * 100.0f, 20.0f},
        {"outside: the slow-down share", vector3(0.0f, 0.0f, -100.0f), 20.0f},
    };
    for (const Case& c : cases) {
        MissileSteering s;
        s.cosAccelerationAngle = 0.5f;
        s.slowdownFactor = 0.2f;
        Rig<MissileController> rig(&s);
        rig.controller->m_mainEngineMaxSpeed = 100.0f;
        rig.controller->m_rotationMaxSpeed = 1.0f;
        rig.goal(c.goal);
        rig.controller->doBehaviour(0.05f);
        EXPECT_NEAR(rig.controller->m_wishForwardBackwardSpeed, c.expectedSpeed, 1e-3f) << c.what;
        EXPECT_EQ(rig.controller->m_wishRotationSpeed.z, 0.0f) << c.what;
    }
    // Outside the cone: full turn rates.
    MissileSteering s;
    s.cosAccelerationAngle = 0.5f;
    Rig<MissileController> rig(&s);
    rig.controller->m_rotationMaxSpeed = 1.0f;
    // The sideways parts are only about 0.1 of the distance, yet both wishes are full: outside the
    // cone just their signs count. A goal above gives negative pitch, one to the −x side negative
    // yaw.
    rig.goal(vector3(-10.0f, 10.0f, -100.0f));
    rig.controller->doBehaviour(0.05f);
    EXPECT_EQ(rig.controller->m_wishRotationSpeed.x, -1.0f);
    EXPECT_EQ(rig.controller->m_wishRotationSpeed.y, -1.0f);
}

TEST_F(MissileTest, HomesOnAMovingGoal)
{
    // The spiral's radius shrinks with the distance, 50 units at 1000 but 5 at 100, so it does not
    // keep the missile from closing in.
    MissileSteering s = Spiral(0.05f, 0.5f);
    s.leadingStrength = 1.0f;
    s.leadingNear = 200.0f;
    s.leadingFar = 2000.0f;
    Rig<MissileController> rig(&s);
    rig.limits(300.0f, 100.0f, 3.0f, 0.5f, 0.5f);
    DynamicPoint goal;
    vector3 target(800.0f, 200.0f, 1500.0f);
    const vector3 targetVelocity(-40.0f, 0.0f, 20.0f);
    float closest = 1e9f;
    // 600 passes of 0.05 s follow the target for 30 s. The goal is renewed in each pass with the
    // target's current position.
    for (int i = 0; i < 20 * 30; ++i) {
        goal.UseVector(target);
        goal.m_velocity = targetVelocity;
        rig.controller->setGoal(goal);
        rig.step();
        target += targetVelocity * 0.05f;
        // The minimum is kept because the missile may fly past and move away again. It is sampled
        // once per pass, hence the margin of 20.
        closest = std::min(closest, (target - rig.body.getPosition()).length());
    }
    EXPECT_LT(closest, 20.0f) << "the missile reached its goal";
}

TEST(MineTest, WishesItsTopSpeedAnywhereUnlessItStopsAtTheGoal)
{
    struct Case {
        bool stopAtGoal;
        vector3 goal;
        float expectedLength;
    };
    // Without stopping, the wish has the top speed of 30 at any distance. With it, the wish is as
    // long as the way to the goal: 5 for (3, 0, 4) and 500 for (300, 0, 400), where the 30 is not
    // applied.
    const Case cases[] = {
        {false, vector3(3000.0f, 0.0f, 4000.0f), 30.0f},
        {false, vector3(3.0f, 0.0f, 4.0f), 30.0f},
        {true, vector3(3.0f, 0.0f, 4.0f), 5.0f},
        {true, vector3(300.0f, 0.0f, 400.0f), 500.0f},
    };
    for (const Case& c : cases) {
        Rig<MineController> rig;
        rig.controller->m_maxSpeed = 30.0f;
        rig.controller->m_stopAtGoal = c.stopAtGoal;
        rig.goal(c.goal);
        rig.controller->doBehaviour(0.05f);
        const MineController& m = *rig.controller;
        // The three speed wishes are put together in the order x, y, z so that they can be
        // compared with the goal's direction. A cosine of 1 means they are parallel.
        const vector3 wish(m.m_wishLeftRightSpeed, m.m_wishUpDownSpeed, m.m_wishForwardBackwardSpeed);
        EXPECT_NEAR(wish.length(), c.expectedLength, 1e-3f);
        EXPECT_NEAR(dot(wish, c.goal) / (wish.length() * c.goal.length()), 1.0f, 1e-5f) << "toward the goal";
        EXPECT_EQ(m.m_wishRotationSpeed, vector3::zero) << "a mine never turns";
    }
}

}  // namespace
