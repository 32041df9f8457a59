// The legacy formation controller and flight target: their records as a text save shows them (19
// and 14 members in their order, before the controller base's), both through a save and load in the
// legacy container member by member and saved again byte for byte; and the controller's flight close
// to its goal, which no orient target turns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacySaveRecords.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/Ship/ControlledBody.h"

namespace {

// A saved object whose record is a flight target's, as a formation keeps its goal and waypoints.
class TargetHolder : public SaveObject {
public:
    TargetHolder() : SaveObject(true) {}
    explicit TargetHolder(SaveGameData*) : SaveObject(true) {}
    bool save(SaveGameData* data, SaveType type) override { return target.save(data, type); }
    bool restore(SaveGameData* data) override { return target.restore(data); }
    void postRestore() override { target.postRestore(); }
    const char* saveToken() const override { return "LegacyTestTargetHolder"; }
    bool isDeterministic() const override { return true; }

    FormationTargetInfo target;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const vector3& a, const vector3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

template <class T>
T* Loaded(const std::vector<SaveObject*>& objects)
{
    T* found = nullptr;
    for (SaveObject* object : objects) {
        if (auto* t = dynamic_cast<T*>(object))
            found = t;
    }
    return found;
}

const std::vector<std::string> kControllerBase = {
    "AdvRigidBodyController.m_maxStopDistance:4", "AdvRigidBodyController.m_thrusterAccel:4",
    "AdvRigidBodyController.m_mainEngineAccel:4", "AdvRigidBodyController.m_rotationAccel:4",
    "AdvRigidBodyController.m_thrusterBrake:4", "AdvRigidBodyController.m_mainEngineBrake:4",
    "AdvRigidBodyController.m_rotationBrake:4", "AdvRigidBodyController.m_thrusterMaxSpeed:4",
    "AdvRigidBodyController.m_mainEngineMaxSpeed:4", "AdvRigidBodyController.m_rotationMaxSpeed:4",
    "AdvRigidBodyController.m_descendPitch:4", "AdvRigidBodyController.m_maxBankingAmount:4",
    "AdvRigidBodyController.m_enabled:1", "RigidBodyController.m_rigidBody:4"};

class LegacyFormationRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EntID::Initialize());
        SaveGameObjectRegistry::registerClass("LegacyTestTargetHolder",
                                              [](SaveGameData* d) -> SaveObject* { return new TargetHolder(d); });
    }
    void TearDown() override
    {
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
    }
};

TEST_F(LegacyFormationRecordTest, TheRecordsHoldTheLegacyMembersInTheirOrder)
{
    QvTest::TempDir dir;
    auto* controller = new FormationController();
    auto* holder = new TargetHolder();
    std::string text;
    ASSERT_NO_FATAL_FAILURE(LegacyRecords::TextSave(dir / "records.sav", text));
    delete controller;
    delete holder;

    // No orient target: the legacy controller steers by none.
    std::vector<std::string> controllerRows = {
        "FormationController.m_positionEpsilonSqr:4", "FormationController.m_forwardEpsilonSqr:4",
        "FormationController.m_upEpsilonSqr:4", "FormationController.m_pointInDirectionFlying:1",
        "FormationController.m_newGoal:1", "FormationController.m_goal:0", "FormationController.m_target:0",
        "FormationController.m_angleToTarget:4", "FormationController.m_slowDownAtGoal:1",
        "FormationController.m_neverReturnFinished:1", "FormationController.m_matchGoalHeading:1",
        "FormationController.m_forceBehaviour:4", "FormationController.m_useMaxSpeed:1",
        "FormationController.m_maxSpeed:4", "FormationController.m_useMinSpeed:1", "FormationController.m_minSpeed:4",
        "FormationController.m_thrusterUsage:4", "FormationController.m_enforceMaximumAngles:1",
        "FormationController.m_cosAccelerationAngle:4"};
    EXPECT_EQ(controllerRows.size(), 19u);
    controllerRows.insert(controllerRows.end(), kControllerBase.begin(), kControllerBase.end());
    EXPECT_EQ(LegacyRecords::RecordOf(text, "FormationController"), controllerRows) << text;

    // Whether the flight keeps with its strike group comes after the path finding.
    const std::vector<std::string> targetRows = {
        "FormationTargetInfo.m_position:0", "FormationTargetInfo.m_minVelocity:4",
        "FormationTargetInfo.m_maxVelocity:4", "FormationTargetInfo.m_slowDownAtGoal:1",
        "FormationTargetInfo.m_infinitelyClose:1", "FormationTargetInfo.m_enforceMaximumAngles:1",
        "FormationTargetInfo.m_forceBehaviour:4", "FormationTargetInfo.m_pointToTargetState:4",
        "FormationTargetInfo.m_pointToTarget:0", "FormationTargetInfo.m_angleToTarget:4",
        "FormationTargetInfo.m_matchGoalHeading:1", "FormationTargetInfo.m_doPathFinding:1",
        "FormationTargetInfo.m_followStrikeGroup:1", "FormationTargetInfo.m_disableFlightManeuvers:1"};
    EXPECT_EQ(LegacyRecords::RecordOf(text, "LegacyTestTargetHolder"), targetRows) << text;
}

// Every member off its default, by the case's scale and flags.
void Fill(FormationController& f, float s, bool flags)
{
    f.m_positionEpsilonSqr = 11.0f * s;
    f.m_forwardEpsilonSqr = 0.125f * s;
    f.m_upEpsilonSqr = 0.375f * s;
    f.m_pointInDirectionFlying = !flags;
    f.m_newGoal = flags;
    f.m_goal.UseVector(vector3(1.0f, 2.0f, 3.0f) * s);
    f.m_goal.m_velocity = vector3(4.0f, 5.0f, 6.0f) * s;
    f.m_target.UseVector(vector3(7.0f, 8.0f, 9.0f) * s);
    f.m_angleToTarget = 0.7f * s;
    f.m_slowDownAtGoal = !flags;
    f.m_neverReturnFinished = flags;
    f.m_matchGoalHeading = !flags;
    f.m_forceBehaviour = flags ? FormationController::FB_Far : FormationController::FB_Close;
    f.m_useMaxSpeed = flags;
    f.m_maxSpeed = 321.0f * s;
    f.m_useMinSpeed = flags;
    f.m_minSpeed = 12.5f * s;
    f.m_thrusterUsage = 0.625f * s;
    f.m_enforceMaximumAngles = !flags;
    f.m_cosAccelerationAngle = 0.8660254f * s;
    f.m_maxStopDistance = 456.0f * s;
    f.m_mainEngineMaxSpeed = 789.0f * s;
    f.orientAt = true;
    f.orientTarget = vector3(100.0f, 200.0f, 300.0f);
}

void Fill(FormationTargetInfo& t, float s, bool flags)
{
    DynamicPoint point;
    point.UseVector(vector3(-1.0f, -2.0f, -3.0f) * s);
    t.setDynamicPoint(point);
    t.setMinVelocity(3.5f * s);
    t.setMaxVelocity(99.0f * s);
    t.setSlowDownAtGoal(!flags);
    t.setMoveInfinitelyClose(flags);
    t.setEnforceMaxAngles(!flags);
    t.setForceBehaviour(flags ? FormationTargetInfo::FB_Close : FormationTargetInfo::FB_Far);
    t.setPointToTargetState(flags ? FormationTargetInfo::PTT_ShipsAndFormation : FormationTargetInfo::PTT_Ships);
    DynamicPoint facing;
    facing.UseVector(vector3(5.0f, 0.0f, -5.0f) * s);
    t.setPointToTarget(facing);
    t.setAngleToTarget(-0.3f * s);
    t.setMatchGoalHeading(flags);
    t.setDoPathFinding(!flags);
    t.setFollowStrikeGroup(flags);
    t.setDisableFlightManeuvers(flags);
}

// Every member set off its default, saved, loaded (the originals gone) and compared; the load
// saved again gives the same bytes. The orient target is not saved: it comes back as the default.
TEST_F(LegacyFormationRecordTest, BothComeBackFromASaveMemberByMemberAndSaveTheSameBytesAgain)
{
    struct Case {
        const char* what;
        SaveType type;
        float scale;
        bool flags;
    };
    const Case cases[] = {
        {"full save, flags set", SaveType_Full, 1.0f, true},
        {"deterministic save, flags clear", SaveType_Deterministic, -2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacySaveRoundTrip trip;
        Fill(*trip.keep(new FormationController()), c.scale, c.flags);
        Fill(trip.keep(new TargetHolder())->target, c.scale, c.flags);

        ASSERT_TRUE(trip.save(c.type)) << trip.refusal();
        const std::string first = trip.savedBytes();
        trip.dropMade();
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        const FormationController* back = Loaded<FormationController>(loaded);
        const TargetHolder* backHolder = Loaded<TargetHolder>(loaded);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(backHolder, nullptr);
        LegacySaveRoundTrip again;
        ASSERT_TRUE(again.save(c.type)) << again.refusal();
        EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";

        // What was saved, made again now that the save is done.
        FormationController made;
        Fill(made, c.scale, c.flags);
        FormationTargetInfo madeTarget;
        Fill(madeTarget, c.scale, c.flags);

        const FormationController& b = *back;
        EXPECT_TRUE(SameBits(b.m_positionEpsilonSqr, made.m_positionEpsilonSqr));
        EXPECT_TRUE(SameBits(b.m_forwardEpsilonSqr, made.m_forwardEpsilonSqr));
        EXPECT_TRUE(SameBits(b.m_upEpsilonSqr, made.m_upEpsilonSqr));
        EXPECT_EQ(b.m_pointInDirectionFlying, made.m_pointInDirectionFlying);
        EXPECT_EQ(b.m_newGoal, made.m_newGoal);
        EXPECT_TRUE(b.m_goal.compare(made.m_goal));
        EXPECT_TRUE(SameBits(b.m_goal.m_velocity, made.m_goal.m_velocity));
        EXPECT_TRUE(b.m_target.compare(made.m_target));
        EXPECT_TRUE(SameBits(b.m_angleToTarget, made.m_angleToTarget));
        EXPECT_EQ(b.m_slowDownAtGoal, made.m_slowDownAtGoal);
        EXPECT_EQ(b.m_neverReturnFinished, made.m_neverReturnFinished);
        EXPECT_EQ(b.m_matchGoalHeading, made.m_matchGoalHeading);
        EXPECT_EQ(b.m_forceBehaviour, made.m_forceBehaviour);
        EXPECT_EQ(b.m_useMaxSpeed, made.m_useMaxSpeed);
        EXPECT_TRUE(SameBits(b.m_maxSpeed, made.m_maxSpeed));
        EXPECT_EQ(b.m_useMinSpeed, made.m_useMinSpeed);
        EXPECT_TRUE(SameBits(b.m_minSpeed, made.m_minSpeed));
        EXPECT_TRUE(SameBits(b.m_thrusterUsage, made.m_thrusterUsage));
        EXPECT_EQ(b.m_enforceMaximumAngles, made.m_enforceMaximumAngles);
        EXPECT_TRUE(SameBits(b.m_cosAccelerationAngle, made.m_cosAccelerationAngle));
        EXPECT_TRUE(SameBits(b.m_maxStopDistance, made.m_maxStopDistance));
        EXPECT_TRUE(SameBits(b.m_mainEngineMaxSpeed, made.m_mainEngineMaxSpeed));
        EXPECT_FALSE(b.orientAt) << "the orient target is not saved";
        EXPECT_TRUE(SameBits(b.orientTarget, vector3::zero));

        const FormationTargetInfo& bt = backHolder->target;
        EXPECT_TRUE(bt.compare(madeTarget)) << "the thirteen members both editions save";
        EXPECT_EQ(bt.getFollowStrikeGroup(), madeTarget.getFollowStrikeGroup());
        EXPECT_TRUE(SameBits(bt.getMinVelocity(), madeTarget.getMinVelocity()));
        EXPECT_TRUE(SameBits(bt.getAngleToTarget(), madeTarget.getAngleToTarget()));
    }
}

// A formation body with its controller: the body at `position`, facing +z with +y up.
struct FormationBody : ControlledBody<FormationController> {
    explicit FormationBody(const vector3& position) : ControlledBody("formation")
    {
        body->setPosition(position);
        controller->m_mainEngineMaxSpeed = 200.0f;
        controller->m_thrusterMaxSpeed = 50.0f;
        controller->m_rotationMaxSpeed = 2.0f;
        controller->m_maxStopDistance = 100.0f;
        controller->m_thrusterUsage = 0.5f;
        controller->m_descendPitch = 0.0f;
    }
};

// Close to the goal: the heading from the goal's matrix, from the angle to the point faced, or
// none (the turn wishes zero); the speed towards the goal, braking within the stopping distance,
// capped and floored, plus the goal's own velocity by the tuning's goal influence. An orient target
// asked for (orientAt, orientTarget) never turns the legacy formation. The wishes are worked by
// hand from the body at rest facing +z.
TEST_F(LegacyFormationRecordTest, CloseToTheGoalTheHeadingAndSpeedComeFromTheGoalAloneWithoutOrientBlending)
{
    const float gi = ControllerTuning::goalInfluence();
    struct Case {
        const char* what;
        vector3 body, goal, goalVelocity, target;
        bool pointInDirectionFlying, matchGoalHeading, slowDown, useMax, useMin;
        float maxSpeed, minSpeed;
        vector3 rotation;  // the turn wishes
        float forward, side, up;
    };
    const Case cases[] = {
        // Half the stopping distance away: half speed, straight on, the goal's heading held.
        {"goal's heading, braking", {0, 0, 0}, {0, 0, 50}, {0, 0, 0}, {}, true, true, true, false, false, 0, 0,
         {0, 0, 0}, 100, 0, 0},
        // The body elsewhere: the direction is the goal's less the body's.
        {"from off the origin", {10, -20, 30}, {40, 20, 30}, {0, 0, 0}, {}, true, true, true, false, false, 0, 0,
         {0, 0, 0}, 0, 30, 40},
        // No heading wanted: the turn wishes are zeroed, whatever they were.
        {"no heading: turns zeroed", {0, 0, 0}, {30, 40, 0}, {0, 0, 0}, {}, true, false, true, false, false, 0, 0,
         {0, 0, 0}, 0, 30, 40},
        {"no braking, capped", {0, 0, 0}, {0, 0, 10}, {0, 0, 0}, {}, true, true, false, true, false, 120, 0, {0, 0, 0},
         120, 0, 0},
        // The cap above the engine's speed leaves the engine's.
        {"cap above the engine", {0, 0, 0}, {0, 0, 10}, {0, 0, 0}, {}, true, true, false, true, false, 500, 0,
         {0, 0, 0}, 200, 0, 0},
        {"floored", {0, 0, 0}, {0, 0, -50}, {0, 0, 0}, {}, true, true, true, false, true, 0, 150, {0, 0, 0}, 150, 0, 0},
        // At the goal there is no direction: the goal's velocity alone.
        {"at the goal, moving", {0, 0, 0}, {0, 0, 0}, {10, 20, 30}, {}, true, true, true, false, false, 0, 0,
         {0, 0, 0}, 30 * gi, 10 * gi * 0.5f, 20 * gi * 0.5f},
        // Facing a point to the right: yaw at the full turn rate, the bank level.
        {"angle to the point faced", {0, 0, 0}, {0, 0, 50}, {0, 0, 0}, {100, 0, 0}, false, true, true, false, false, 0,
         0, {0, 2, 0}, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormationBody formation(c.body);
        FormationController& f = *formation.controller;
        f.m_goal.UseVector(c.goal);
        f.m_goal.m_velocity = c.goalVelocity;
        f.m_target.UseVector(c.target);
        f.m_pointInDirectionFlying = c.pointInDirectionFlying;
        f.m_matchGoalHeading = c.matchGoalHeading;
        f.m_slowDownAtGoal = c.slowDown;
        f.m_useMaxSpeed = c.useMax;
        f.m_maxSpeed = c.maxSpeed;
        f.m_useMinSpeed = c.useMin;
        f.m_minSpeed = c.minSpeed;
        // An orient target that the current edition would turn towards near the goal.
        f.orientAt = true;
        f.orientTarget = c.goal + vector3(500.0f, 0.0f, 0.0f);
        // Left from an earlier step: only the axes the heading asks for change.
        f.m_wishRotationSpeed = c.pointInDirectionFlying && !c.matchGoalHeading ? vector3(1.0f, 2.0f, 3.0f) : vector3::zero;
        f.doCloseToDestinationBehaviour(0.1f);
        EXPECT_FLOAT_EQ(f.m_wishRotationSpeed.x, c.rotation.x);
        EXPECT_FLOAT_EQ(f.m_wishRotationSpeed.y, c.rotation.y);
        EXPECT_FLOAT_EQ(f.m_wishRotationSpeed.z, c.rotation.z);
        EXPECT_NEAR(f.m_wishForwardBackwardSpeed, c.forward, 1e-4f);
        EXPECT_NEAR(f.m_wishLeftRightSpeed, c.side, 1e-4f);
        EXPECT_NEAR(f.m_wishUpDownSpeed, c.up, 1e-4f);
    }
}

}  // namespace
