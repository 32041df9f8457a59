// The formation controller: its wishes worked by hand for far flight (a goal straight above, by
// thrusters within the descent pitch, on the main engine outside it), close flight (the goal's
// velocity through GoalInfluence, braking, the minimum speed, matching the goal's heading, the
// orientation blend towards a null point), levelling, reaching the goal, pursuit for ever, the two
// cases it settles itself (far flight at the goal, a blend without a desired heading) and saving.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Volume.h"
#include "tests/Source/Engine/Ship/ShipControllerKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"

namespace {

// Rows side, up, heading.
matrix3 Rows(const vector3& side, const vector3& up, const vector3& heading)
{
    matrix3 m;
    m.PutVector3InRow(0, side);
    m.PutVector3InRow(1, up);
    m.PutVector3InRow(2, heading);
    return m;
}

class FormationControllerTest : public ::testing::Test {
protected:
    FormationControllerTest()
    {
        FormationController& c = *rig.controller;
        c.m_rotationMaxSpeed = 2.0f;
        c.m_mainEngineMaxSpeed = 50.0f;
        c.m_thrusterMaxSpeed = 10.0f;
        c.m_thrusterUsage = 0.5f;
        c.m_maxBankingAmount = 0.0f;
        c.m_descendPitch = 0.0f;
        c.m_maxStopDistance = 100.0f;
        c.m_matchGoalHeading = false;
        c.m_coordSys = matrix3::ident;
    }
    FormationController& c() { return *rig.controller; }
    void Goal(const vector3& p, const vector3& velocity = vector3::zero)
    {
        DynamicPoint point;
        point.UseVector(p);
        point.m_velocity = velocity;
        c().setGoal(point);
    }
    void Clear()
    {
        c().m_wishForwardBackwardSpeed = c().m_wishLeftRightSpeed = c().m_wishUpDownSpeed = 0.0f;
        c().m_wishRotationSpeed = vector3::zero;
    }
    void ExpectSpeeds(float forward, float side, float vertical, const std::string& what)
    {
        EXPECT_NEAR(c().m_wishForwardBackwardSpeed, forward, 1e-3f) << what;
        EXPECT_NEAR(c().m_wishLeftRightSpeed, side, 1e-3f) << what;
        EXPECT_NEAR(c().m_wishUpDownSpeed, vertical, 1e-3f) << what;
    }

    SimKit::World world{1};
    ShipKit::Rig<FormationController> rig;
};

TEST_F(FormationControllerTest, AGoalStraightAboveIsNudgedOffTheVertical)
{
    // Travel direction (0.00015230871, 1, 0): the banked up lies along -x, so the body rolls at
    // the full rate; an exact (0, 1, 0) would leave no up to turn to.
    Goal(vector3(0, 1000, 0));
    c().m_forceBehaviour = FormationController::FB_Far;
    Clear();
    c().doFarFromDestinationBehaviour(0.05f);
    EXPECT_FLOAT_EQ(c().m_wishRotationSpeed.x, -2.0f) << "pitch up at the full rate";
    EXPECT_EQ(c().m_wishRotationSpeed.y, 0.0f) << "the nudge is below the dead band";
    EXPECT_NEAR(c().m_wishRotationSpeed.z, 2.0f, 1e-3f);
    ExpectSpeeds(0.0f, 0.0f, 0.0f, "lined up at right angles: no thrust");
}

TEST_F(FormationControllerTest, FarFlightWorkedByHand)
{
    const float r = std::sqrt(0.5f);
    const double steep = std::sqrt(1000.0 * 1000.0 + 100.0 * 100.0);
    struct Case {
        const char* what;
        vector3 goal;
        float descendPitch;
        bool pointInDirection;
        float maxSpeed;  // 0: none
        float minSpeed;  // 0: none
        float forward, side, vertical;
    };
    const Case cases[] = {
        // No descent pitch: always by thrusters, forward = speed × f with f from H · dir.
        {"ahead", vector3(0, 0, 1000), 0.0f, true, 0, 0, 50.0f, 0.0f, 0.0f},
        {"ahead, capped", vector3(0, 0, 1000), 0.0f, true, 20, 0, 20.0f, 0.0f, 0.0f},
        {"diagonal", vector3(1000, 0, 1000), 0.0f, true, 0, 0, 50.0f * r, r * 5.0f * r, 0.0f},
        {"diagonal, facing a target", vector3(1000, 0, 1000), 0.0f, false, 0, 0, 50.0f * r, r * 5.0f, 0.0f},
        {"behind", vector3(0, 0, -1000), 0.0f, true, 0, 0, 0.0f, 0.0f, 0.0f},
        {"behind, minimum", vector3(0, 0, -1000), 0.0f, true, 0, 5, 5.0f, 0.0f, 0.0f},
        {"steep, no pitch", vector3(0, 1000, 100), 0.0f, true, 0, 0, 50.0f * float(100.0 / steep),
         0.0f, float(1000.0 / steep) * 5.0f * float(100.0 / steep)},
        // Within the descent pitch: still by thrusters.
        {"diagonal, pitch", vector3(1000, 0, 1000), 0.5f, true, 0, 0, 50.0f * r, r * 5.0f * r, 0.0f},
        // Steeper than the pitch: along the travel direction at full speed, the horizontal parts
        // lined up (f = 1).
        {"steep", vector3(0, 1000, 100), 0.5f, true, 0, 0, float(100.0 / steep) * 50.0f, 0.0f,
         float(1000.0 / steep) * 50.0f},
        {"steep, capped", vector3(0, 1000, 100), 0.5f, true, 10, 0, float(100.0 / steep) * 10.0f, 0.0f,
         float(1000.0 / steep) * 10.0f},
    };
    for (const Case& k : cases) {
        Goal(k.goal);
        c().m_descendPitch = k.descendPitch;
        c().m_pointInDirectionFlying = k.pointInDirection;
        DynamicPoint target;
        target.UseVector(k.goal);
        c().m_target = target;
        c().m_useMaxSpeed = k.maxSpeed > 0.0f;
        c().m_maxSpeed = k.maxSpeed;
        c().m_useMinSpeed = k.minSpeed > 0.0f;
        c().m_minSpeed = k.minSpeed;
        Clear();
        c().doFarFromDestinationBehaviour(0.05f);
        ExpectSpeeds(k.forward, k.side, k.vertical, k.what);
    }
}

TEST_F(FormationControllerTest, CloseFlightFollowsTheGoalsVelocityAndBrakes)
{
    struct Case {
        const char* what;
        bool slowDown;
        float minSpeed;
        float forward, side;
    };
    // The goal 10 ahead moving at (4, 0, 0): W = (4, 0, 0) × 0.3 + dir × 50 × brake; the side wish
    // is W.x × the thruster usage 0.5.
    const Case cases[] = {
        {"full speed up to the goal", false, 0, 50.0f, 0.6f},
        {"braking: 10 of a 100 stopping distance", true, 0, 5.0f, 0.6f},
        {"braking, minimum speed", true, 8, 8.0f, 0.6f},
    };
    for (const Case& k : cases) {
        Goal(vector3(0, 0, 10), vector3(4, 0, 0));
        c().m_slowDownAtGoal = k.slowDown;
        c().m_useMinSpeed = k.minSpeed > 0.0f;
        c().m_minSpeed = k.minSpeed;
        Clear();
        c().doCloseToDestinationBehaviour(0.05f);
        ExpectSpeeds(k.forward, k.side, 0.0f, k.what);
        EXPECT_EQ(c().m_wishRotationSpeed, vector3::zero) << "no orientation wanted: " << k.what;
    }

    // Matching the goal's heading, here +x: a turn about y at the full rate, no pitch.
    DynamicPoint turned;
    turned.UseVector(vector3(0, 0, 10));
    turned.m_orientation = Rows(vector3(0, 0, -1), vector3(0, 1, 0), vector3(1, 0, 0));
    c().setGoal(turned);
    c().m_matchGoalHeading = true;
    Clear();
    c().doCloseToDestinationBehaviour(0.05f);
    EXPECT_FLOAT_EQ(c().m_wishRotationSpeed.y, 2.0f);
    EXPECT_EQ(c().m_wishRotationSpeed.x, 0.0f);
}

TEST_F(FormationControllerTest, TheBehaviourFollowsTheDistanceUnlessForced)
{
    struct Case {
        int32_t force;
        vector3 goal;
        float forward;
    };
    // Close flight brakes to 50 × dist / 100 (the far law would ask for the full 50 ahead).
    const Case cases[] = {
        {FormationController::FB_None, vector3(0, 0, 40), 20.0f},
        {FormationController::FB_None, vector3(0, 0, 400), 50.0f},
        {FormationController::FB_Far, vector3(0, 0, 40), 50.0f},
        {FormationController::FB_Close, vector3(0, 0, 400), 50.0f},
        {FormationController::FB_Close, vector3(0, 0, 60), 30.0f},
        {7, vector3(0, 0, 40), 0.0f},
    };
    for (const Case& k : cases) {
        Goal(k.goal);
        c().m_forceBehaviour = k.force;
        Clear();
        c().doBehaviour(0.05f);
        EXPECT_NEAR(c().m_wishForwardBackwardSpeed, k.forward, 1e-3f) << k.force << " " << k.goal.z;
    }
}

TEST_F(FormationControllerTest, AnIdleBodyLevelsItself)
{
    struct Case {
        const char* what;
        matrix3 rows;
        vector3 turn;
    };
    const float s3 = std::sin(0.3f), c3 = std::cos(0.3f);
    const float s2 = std::sin(0.2f), c2 = std::cos(0.2f);
    const Case cases[] = {
        {"level", matrix3::ident, vector3(0, 0, 0)},
        // Rolled by 0.3 about z: roll back at sin 0.3 of the rate.
        {"rolled", Rows(vector3(c3, s3, 0), vector3(-s3, c3, 0), vector3(0, 0, 1)), vector3(0, 0, -s3 * 2.0f)},
        // Pitched up by 0.2: the pitch term U · (H.x, 0, H.z) = -sin 0.2 cos 0.2.
        {"pitched", Rows(vector3(1, 0, 0), vector3(0, c2, -s2), vector3(0, s2, c2)), vector3(s2 * c2 * 2.0f, 0, 0)},
        // Upside down: the roll is too large for the other two turns.
        {"upside down", Rows(vector3(0, -1, 0), vector3(1, 0, 0), vector3(0, 0, 1)), vector3(0, 0, 2.0f)},
    };
    for (const Case& k : cases) {
        c().m_coordSys = k.rows;
        c().m_wishForwardBackwardSpeed = 9.0f;
        c().m_wishRotationSpeed = vector3(9, 9, 9);
        c().doStabilize(0.05f);
        EXPECT_NEAR(c().m_wishRotationSpeed.x, k.turn.x, 1e-5f) << k.what;
        EXPECT_NEAR(c().m_wishRotationSpeed.y, k.turn.y, 1e-5f) << k.what;
        EXPECT_NEAR(c().m_wishRotationSpeed.z, k.turn.z, 1e-5f) << k.what;
        EXPECT_EQ(c().m_wishForwardBackwardSpeed, 0.0f) << k.what;
    }
}

TEST_F(FormationControllerTest, ReachingTheGoalEndsThePursuitUnlessItNeverEnds)
{
    // The goal where the body is, moving at (4, 0, 0): pursuing it asks for 0.3 of that velocity
    // sideways; levelling asks for nothing.
    for (bool never : {false, true}) {
        Goal(vector3::zero, vector3(4, 0, 0));
        c().m_neverReturnFinished = never;
        c().m_forceBehaviour = FormationController::FB_Close;
        for (int step = 0; step < 3; ++step) {
            Clear();
            c().doBehaviour(0.05f);
            EXPECT_EQ(c().m_newGoal, never) << never << " step " << step;
            const float side = never || step == 0 ? 0.6f : 0.0f;
            EXPECT_NEAR(c().m_wishLeftRightSpeed, side, 1e-5f) << never << " step " << step;
        }
    }

    struct Case {
        vector3 body;
        bool matchRotation;
        float radiusSqr;
        matrix3 bodyRows;
        bool reached;
    };
    const matrix3 turned = Rows(vector3(0, 0, -1), vector3(0, 1, 0), vector3(1, 0, 0));
    const Case cases[] = {
        {vector3(0, 0, 20), false, 0.0f, matrix3::ident, true},    // within the epsilon of 25
        {vector3(0, 0, 30), false, 0.0f, matrix3::ident, false},
        {vector3(0, 0, 20), false, 100.0f, matrix3::ident, false},  // the given radius of 10
        {vector3(0, 0, 5), true, 100.0f, matrix3::ident, true},
        {vector3(0, 0, 5), true, 100.0f, turned, false},
    };
    Goal(vector3::zero);
    for (const Case& k : cases) {
        rig.body.setPosition(k.body);
        c().m_coordSys = k.bodyRows;
        EXPECT_EQ(c().reachedGoal(k.matchRotation, k.radiusSqr), k.reached) << k.body.z << " " << k.radiusSqr;
    }
    c().stop();
    EXPECT_FALSE(c().m_newGoal);
    EXPECT_TRUE(c().m_pointInDirectionFlying);
    EXPECT_EQ(c().m_goal.getPosition(), vector3(0, 0, 5));
}

TEST_F(FormationControllerTest, FarFlightAtTheGoalAsksForNoSpeed)
{
    for (bool pointInDirection : {true, false}) {
        Goal(vector3::zero);
        DynamicPoint target;
        target.UseVector(vector3(100, 0, 0));
        c().m_target = target;
        c().m_pointInDirectionFlying = pointInDirection;
        Clear();
        c().doFarFromDestinationBehaviour(0.05f);
        ExpectSpeeds(0.0f, 0.0f, 0.0f, pointInDirection ? "flying" : "facing");
        EXPECT_TRUE(std::isfinite(c().m_wishRotationSpeed.x) && std::isfinite(c().m_wishRotationSpeed.y) &&
                    std::isfinite(c().m_wishRotationSpeed.z));
        // Facing a target off to +x still turns the body towards it.
        EXPECT_EQ(c().m_wishRotationSpeed.y, pointInDirection ? 0.0f : 2.0f);
    }
}

TEST_F(FormationControllerTest, AnOrientationBlendWithoutADesiredHeadingStartsFromTheBodysHeading)
{
    // A null point asking for action 1 with full settle; the goal 10 along its z, the body 37.5
    // short of it and facing +x: half the blend (1 - 37.5 / 75) towards the aim (0, 0, 1) from the
    // heading (1, 0, 0) gives (1, 0, 1) / √2, a turn about y of -√½ of the rate.
    auto* point = SimKit::file(new NULLPoint(), vector3::zero);
    ASSERT_NE(point, nullptr);
    point->m_orientAction = 1;
    point->m_orientSettle = 1.0f;
    DynamicPoint goal;
    goal.UseSpaceObject(point);
    goal.m_Offset = vector3(0, 0, 10);
    c().setGoal(goal);
    rig.body.setPosition(vector3(0, 0, -27.5f));
    c().m_coordSys = Rows(vector3(0, 0, -1), vector3(0, 1, 0), vector3(1, 0, 0));
    Clear();
    c().doCloseToDestinationBehaviour(0.05f);
    EXPECT_NEAR(c().m_wishRotationSpeed.y, -std::sqrt(0.5f) * 2.0f, 1e-4f);
}

TEST_F(FormationControllerTest, SavedAndRestoredItWritesTheSameBytes)
{
    // A controller on no body (the body's record goes with the body's own save).
    FormationController saved;
    DynamicPoint goal;
    goal.UseVector(vector3(1, 2, 3));
    goal.m_velocity = vector3(4, 5, 6);
    saved.setGoal(goal);
    saved.m_mainEngineMaxSpeed = 50.0f;
    saved.m_neverReturnFinished = true;
    saved.m_forceBehaviour = FormationController::FB_Close;
    saved.m_useMaxSpeed = true;
    saved.m_maxSpeed = 12.5f;
    saved.m_cosAccelerationAngle = 0.25f;
    saved.orientAt = true;
    saved.orientTarget = vector3(7, 8, 9);
    saved.m_angleToTarget = 0.5f;
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        ASSERT_TRUE(saved.save(&data, type));
        const std::string first = SimKit::bytesOf(data);
        data.getStream()->setCursorPos(0);
        FormationController back;
        ASSERT_TRUE(back.restore(&data));
        EXPECT_TRUE(back.m_neverReturnFinished);
        EXPECT_TRUE(back.m_newGoal);
        EXPECT_EQ(back.m_maxSpeed, 12.5f);
        EXPECT_EQ(back.m_forceBehaviour, FormationController::FB_Close);
        EXPECT_EQ(back.orientTarget, vector3(7, 8, 9));
        EXPECT_TRUE(back.m_goal.compare(saved.m_goal));
        EXPECT_EQ(back.m_mainEngineMaxSpeed, 50.0f) << "the base's part";
        SaveGameData again(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        ASSERT_TRUE(back.save(&again, type));
        EXPECT_EQ(SimKit::bytesOf(again), first);
    }
    const FormationController fresh;
    EXPECT_EQ(fresh.m_positionEpsilonSqr, 625.0f);
    EXPECT_TRUE(fresh.m_matchGoalHeading);
    EXPECT_TRUE(fresh.m_slowDownAtGoal);
    EXPECT_STREQ(fresh.saveToken(), "FormationController");
}

}  // namespace
