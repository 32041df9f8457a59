// The legacy flight controllers and maneuvers without a device: the maneuver file (the program's
// own and a table of good and bad ones the tests write), the walk over a maneuver's points on a
// fixed clock of 0.1 s steps, an identifier outside the maneuvers, the missile's draws and
// steering, the avoidance step, the controllers' records as a text save shows them, and a ship's
// controller in mid-maneuver, a swaying missile and a mine saved through the legacy container and
// restored in a fresh process that flies them on to the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/quat.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacySaveRecords.h"
#include "tests/legacy/Source/Engine/Ship/ControlledBody.h"

namespace {

constexpr float kStep = 0.1f;

// `folder` under the alias "data".
void AliasData(const std::string& folder)
{
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("data", "maneuver data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
}

// Maneuvers made from Lua text, each a global table `name` and `points` as one entry of the file.
void LoadManeuver(const std::string& entry)
{
    LuaConfig config("test maneuver");
    ASSERT_TRUE(config.RunString(entry.c_str(), false)) << entry;
    ASSERT_TRUE(FlightManeuverManager::instance()->loadManeuver(config, "test"));
}

// A body at the origin facing +z with a controller of round limits attached.
struct Flyer : ControlledBody<ShipController> {
    explicit Flyer(bool link = false) : ControlledBody("flyer", link) { Limits(*controller); }

    static void Limits(AdvRigidBodyController& c)
    {
        c.m_mainEngineMaxSpeed = 100.0f;
        c.m_mainEngineAccel = 50.0f;
        c.m_mainEngineBrake = 50.0f;
        c.m_thrusterMaxSpeed = 20.0f;
        c.m_thrusterAccel = 10.0f;
        c.m_thrusterBrake = 10.0f;
        c.m_rotationMaxSpeed = 1.0f;
        c.m_rotationAccel = 2.0f;
        c.m_rotationBrake = 2.0f;
    }
    void Step() { body->simulateTimeStep(kStep); }
};

class LegacyFlightManeuverTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        FlightManeuverManager::release();
    }
    void TearDown() override
    {
        FlightManeuverManager::release();
        FileIOTest::Fixture::TearDown();
    }
    int ReportsOf(const std::string& text) const
    {
        int count = 0;
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    QvTest::TempDir m_dir;
};

// ---------------------------------------------------------------------------------------------
// The maneuver file.

TEST_F(LegacyFlightManeuverTest, TheProgramsFileHoldsAMirrorABarrelRollAndASpecialTurn)
{
    ASSERT_NO_FATAL_FAILURE(AliasData(LEGACY_DATA_FOLDER));
    ASSERT_TRUE(FlightManeuverManager::startup());
    FlightManeuverManager& manager = *FlightManeuverManager::instance();
    ASSERT_EQ(manager.count(), 3u) << AllReports();
    EXPECT_EQ(FatalCount(), 0) << AllReports();
    const char* const names[] = {"mirror", "barrelRoll", "specialTurn"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(manager.getManeuver(100 + i)->getName(), names[i]);
        EXPECT_EQ(FlightManeuverManager::getManeuverID(names[i]), 100 + i);
        EXPECT_EQ(manager.getManeuver(100 + i)->pointCount(), 2u) << names[i];
    }
    // The roll spins at the full rate: 57.29578 degrees a second in radians.
    const FlightPoint* roll = manager.getManeuver(101)->getFlightPoint(0);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->wishRotationZSpeed, 57.29578f * 0.017453292f);
    EXPECT_NEAR(roll->wishRotationZSpeed, 1.0f, 1e-6f);
    EXPECT_TRUE(roll->ignoreOrientation);
    EXPECT_TRUE(FlightManeuverManager::shutdown());
}

struct ManeuverFileCase {
    const char* name;
    const char* lua;  // null: no file
    uint32_t maneuvers;
    const char* report;  // the fatal report's text, or null for none
};

const char kThreeEntries[] =
    "flightManeuvers = {\n"
    "  [0] = { name = \"first\", points = { { timeDelay = 1 } } },\n"
    "  [1] = { name = \"second\", points = { } },\n"
    "  [2] = { name = \"third\", points = { { wishRotationXSpeed = 10, forward = { 0, 0, -1 }, up = { 0, -1, 0 },\n"
    "          wishForwardBackwardSpeed = 0.5, accelerationMultiplier = 2, rotationAccelerationMultiplier = 3,\n"
    "          ignoreOrientation = 1, timeDelay = 0.25 } } },\n"
    "}\n";

const ManeuverFileCase kManeuverFiles[] = {
    {"three entries", kThreeEntries, 3, nullptr},
    {"no file", nullptr, 0, "Cannot load scripts\\FlightManeuvers.lua!"},
    {"not Lua", "flightManeuvers = { [0] = { name = ", 0, "Cannot load scripts\\FlightManeuvers.lua!"},
    {"no table", "maneuvers = { }\n", 0, "Error in scripts\\FlightManeuvers.lua!"},
    {"an entry without a name",
     "flightManeuvers = { [0] = { name = \"kept\" }, [1] = { points = { } }, [2] = { name = \"lost\" } }\n", 1,
     "Error in scripts\\FlightManeuvers.lua! Maneuver Entry 1"},
    {"a gap in the numbers", "flightManeuvers = { [0] = { name = \"kept\" }, [2] = { name = \"lost\" } }\n", 1,
     "Error in scripts\\FlightManeuvers.lua! Maneuver Entry 1"},
    {"an entry that is no table", "flightManeuvers = { [0] = 5 }\n", 0,
     "Error in scripts\\FlightManeuvers.lua! Maneuver Entry 0"},
    {"numbered from 1", "flightManeuvers = { { name = \"a\" }, { name = \"b\" } }\n", 0,
     "Error in scripts\\FlightManeuvers.lua! Maneuver Entry 0"},
};

TEST_F(LegacyFlightManeuverTest, FilesGoodAndBad)
{
    ExpectFatal();
    for (const ManeuverFileCase& c : kManeuverFiles) {
        SCOPED_TRACE(c.name);
        FileIOTest::Reports().clear();
        FilePath::RemoveAllAliases();
        FlightManeuverManager::release();
        const std::string folder = m_dir / c.name;
        QvTest::MakeFolders(folder + "/scripts");
        if (c.lua != nullptr)
            QvTest::WriteFile(folder + "/scripts/FlightManeuvers.lua", c.lua);
        ASSERT_NO_FATAL_FAILURE(AliasData(folder));
        EXPECT_TRUE(FlightManeuverManager::startup());
        EXPECT_EQ(FlightManeuverManager::instance()->count(), c.maneuvers);
        if (c.report == nullptr) {
            EXPECT_EQ(FatalCount(), 0) << AllReports();
        } else {
            EXPECT_EQ(FatalCount(), 1) << AllReports();
            EXPECT_TRUE(Reported(c.report)) << AllReports();
            // The report names the file the game read.
            EXPECT_TRUE(Reported("data:scripts\\FlightManeuvers.lua")) << AllReports();
        }
    }
    // The good file's values: the third entry is 102, its rotation speeds in radians.
    FileIOTest::Reports().clear();
    FilePath::RemoveAllAliases();
    FlightManeuverManager::release();
    ASSERT_NO_FATAL_FAILURE(AliasData(m_dir / "three entries"));
    FlightManeuverManager::startup();
    EXPECT_EQ(FlightManeuverManager::getManeuverID("third"), 102u);
    EXPECT_EQ(FlightManeuverManager::getManeuverID("None"), 0u);
    const FlightPoint* p = FlightManeuverManager::instance()->getManeuver(102)->getFlightPoint(0);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->wishRotationXSpeed, 0.17453292f);
    EXPECT_EQ(p->wishRotationYSpeed, 0.0f);
    EXPECT_EQ(p->forward, vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(p->up, vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(p->timeDelay, 0.25f);
    EXPECT_EQ(p->wishForwardBackwardSpeed, 0.5f);
    EXPECT_EQ(p->accelerationMultiplier, 2.0f);
    EXPECT_EQ(p->rotationAccelerationMultiplier, 3.0f);
    EXPECT_TRUE(p->ignoreOrientation);
    // Keys the entry leaves out keep their defaults.
    const FlightPoint* q = FlightManeuverManager::instance()->getManeuver(100)->getFlightPoint(0);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->forward, vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(q->up, vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(q->accelerationMultiplier, 1.0f);
    EXPECT_FALSE(q->ignoreOrientation);
    EXPECT_EQ(FlightManeuverManager::instance()->getManeuver(101)->pointCount(), 0u);
}

TEST_F(LegacyFlightManeuverTest, AnIdentifierOutsideTheManeuversGivesNoneAndIsReportedOnce)
{
    ASSERT_NO_FATAL_FAILURE(LoadManeuver("name = \"only\" points = { { timeDelay = 1 } }"));
    const FlightManeuverManager& manager = *FlightManeuverManager::instance();
    EXPECT_NE(manager.getManeuver(100), nullptr);
    for (uint32_t id : {0u, 99u, 101u, 0xFFFFFFFFu})
        EXPECT_EQ(manager.getManeuver(id), nullptr) << id;
    EXPECT_EQ(ReportsOf("FlightManeuverManager: no maneuver"), 1) << AllReports();

    // A controller told to fly it (a corrupt save, a wrong list) flies none: it ends at its first
    // step, marked finished, thrusting nothing.
    Flyer flyer;
    flyer.controller->performFlightManeuver(150, 0.0f);
    flyer.Step();
    EXPECT_EQ(flyer.controller->m_movementState, 0);
    EXPECT_EQ(flyer.controller->m_flightManeuverID, 0u);
    EXPECT_EQ(flyer.controller->m_flightManeuverFinished, 1);
    EXPECT_EQ(flyer.body->getVelocity(), vector3::zero);
    EXPECT_EQ(ReportsOf("FlightManeuverManager: no maneuver"), 1) << AllReports();
}

// A maneuver's points are walked in the order the entry lists them.
TEST_F(LegacyFlightManeuverTest, PointsKeepTheOrderOfTheirEntry)
{
    std::string points;
    for (int i = 1; i <= 9; ++i)
        points += "{ timeDelay = " + std::to_string(i) + " }, ";
    ASSERT_NO_FATAL_FAILURE(LoadManeuver("name = \"many\" points = { " + points + "}"));
    const FlightManeuver* maneuver = FlightManeuverManager::instance()->getManeuver(100);
    ASSERT_EQ(maneuver->pointCount(), 9u);
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(maneuver->getFlightPoint(i)->timeDelay, static_cast<float>(i + 1));
}

// ---------------------------------------------------------------------------------------------
// The walk over a maneuver's points.

struct WalkCase {
    const char* name;
    const char* points;
    float preDelay;
    // The step (from 1) after which the walk has left each point: the maneuver's end is the last.
    std::vector<int> leaves;
};

const WalkCase kWalks[] = {
    // The heading is already held: the point ends at the first step its time exceeds 0.5 s.
    {"reached at once", "{ { forward = { 0, 0, 1 }, up = { 0, 1, 0 }, timeDelay = 0.5 } }", 0.0f, {6}},
    // Behind the ship and never reached (no turn rate): 10 s after its start, not its time.
    {"never reached", "{ { forward = { 0, 0, -1 }, up = { 0, 1, 0 }, timeDelay = 2, rotationAccelerationMultiplier = 0 } }",
     0.0f, {100}},
    // Left once its time is up, heading or not.
    {"orientation ignored",
     "{ { forward = { 0, 0, -1 }, timeDelay = 0.25, ignoreOrientation = 1, rotationAccelerationMultiplier = 0 } }", 0.0f,
     {3}},
    // Two steps of waiting first, then the same 0.5 s point.
    {"a pre-delay", "{ { forward = { 0, 0, 1 }, up = { 0, 1, 0 }, timeDelay = 0.5 } }", 0.25f, {8}},
    // Two points walked one after the other, each on its own clock.
    {"two points",
     "{ { forward = { 0, 0, 1 }, timeDelay = 0.3, ignoreOrientation = 1 },"
     "  { forward = { 0, 0, 1 }, timeDelay = 0.15, ignoreOrientation = 1 } }",
     0.0f, {4, 6}},
};

TEST_F(LegacyFlightManeuverTest, PointsAreWalkedOnAFixedClock)
{
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(c.name);
        FlightManeuverManager::release();
        ASSERT_NO_FATAL_FAILURE(LoadManeuver(std::string("name = \"walk\" points = ") + c.points));
        Flyer flyer;
        ShipController& controller = *flyer.controller;
        controller.performFlightManeuver(100, c.preDelay);
        std::vector<int> leaves;
        uint32_t point = 0;
        for (int step = 1; step <= 150 && controller.m_movementState == 1; ++step) {
            flyer.Step();
            if (controller.m_movementState != 1 || controller.m_flightManeuverCurrentPoint != point) {
                leaves.push_back(step);
                point = controller.m_flightManeuverCurrentPoint;
            }
        }
        EXPECT_EQ(leaves, c.leaves);
        EXPECT_EQ(controller.m_movementState, 0);
        EXPECT_EQ(controller.m_flightManeuverID, 0u);
        EXPECT_EQ(controller.m_flightManeuverCurrentPoint, 0u);
        EXPECT_EQ(controller.m_flightManeuverFinished, 1);
    }
}

TEST_F(LegacyFlightManeuverTest, APointWithRotationSpeedsSpinsAndIgnoresItsHeading)
{
    // Forward and up behind and upside down: a heading would turn at the full rate about y and z.
    ASSERT_NO_FATAL_FAILURE(LoadManeuver(
        "name = \"spin\" points = { { wishRotationXSpeed = 10, forward = { 0, 0, -1 }, up = { 0, -1, 0 }, timeDelay = 5,"
        " wishForwardBackwardSpeed = 0.5, wishLeftRightSpeed = -0.25, wishUpDownSpeed = 1, accelerationMultiplier = 2,"
        " rotationAccelerationMultiplier = 3 } }"));
    Flyer flyer;
    ShipController& controller = *flyer.controller;
    controller.m_rotationMaxSpeed = 2.0f;
    controller.performFlightManeuver(100, 0.0f);
    flyer.Step();
    EXPECT_FLOAT_EQ(controller.m_wishRotationSpeed.x, 0.17453292f * 2.0f);
    EXPECT_EQ(controller.m_wishRotationSpeed.y, 0.0f);
    EXPECT_EQ(controller.m_wishRotationSpeed.z, 0.0f);
    EXPECT_EQ(controller.m_wishForwardBackwardSpeed, 50.0f);
    EXPECT_EQ(controller.m_wishLeftRightSpeed, -5.0f);
    EXPECT_EQ(controller.m_wishUpDownSpeed, 20.0f);
    EXPECT_EQ(controller.m_mainEngineMultiplier, 2.0f);
    EXPECT_EQ(controller.m_thrusterMultiplier, 2.0f);
    EXPECT_EQ(controller.m_rotationMultiplier, 3.0f);
    // The turn is the only one the body takes: about its side axis, at the tripled rate.
    EXPECT_EQ(flyer.body->getAngularVelocity().y, 0.0f);
    EXPECT_EQ(flyer.body->getAngularVelocity().z, 0.0f);
    EXPECT_GT(flyer.body->getAngularVelocity().x, 0.0f);
}

TEST_F(LegacyFlightManeuverTest, TheFinishedMarkIsSetAtTheEndAndKeptAtTheStart)
{
    ASSERT_NO_FATAL_FAILURE(LoadManeuver("name = \"short\" points = { { timeDelay = 0.05, ignoreOrientation = 1 } }"));
    Flyer flyer;
    ShipController& controller = *flyer.controller;
    for (int32_t before : {0, 1}) {
        SCOPED_TRACE(before);
        controller.m_flightManeuverFinished = before;
        controller.performFlightManeuver(100, 0.0f);
        EXPECT_EQ(controller.m_flightManeuverFinished, before);
        EXPECT_EQ(controller.m_movementState, 1);
        flyer.Step();
        EXPECT_EQ(controller.m_movementState, 0);
        EXPECT_EQ(controller.m_flightManeuverFinished, 1);
        // The next step keeps it: the ship reads and clears it.
        flyer.Step();
        EXPECT_EQ(controller.m_flightManeuverFinished, 1);
    }
}

TEST_F(LegacyFlightManeuverTest, StopLeavesTheManeuverAndTheBodyAsTheyAre)
{
    ASSERT_NO_FATAL_FAILURE(LoadManeuver("name = \"long\" points = { { timeDelay = 5, wishForwardBackwardSpeed = 1 } }"));
    Flyer flyer;
    flyer.controller->performFlightManeuver(100, 0.0f);
    flyer.Step();
    const vector3 velocity = flyer.body->getVelocity();
    ASSERT_GT(velocity.z, 0.0f);
    flyer.controller->stop();
    EXPECT_EQ(flyer.controller->m_movementState, 1);
    EXPECT_EQ(flyer.body->getVelocity(), velocity);
}

// ---------------------------------------------------------------------------------------------
// Missiles.

class LegacyMissileSteeringTest : public ::testing::Test {
protected:
    void SetUp() override { allocateRandomStreams(); }
    void TearDown() override { shutdownAllRandomStreams(); }
};

TEST_F(LegacyMissileSteeringTest, ThreeDrawsOfTheMissileStreamGivePhaseRateAndSign)
{
    MissileSteering steering;
    steering.addedAngleMin = 2.0f;
    steering.addedAngleMax = 6.0f;
    steering.tanTargetAngle = 0.25f;
    steering.slowdownFactor = 0.3f;
    steering.cosAccelerationAngle = 0.7f;
    int negative = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        randomStreams->stream(6).seedSet(seed);
        RandomStream twin(true);
        twin.seedSet(seed);
        const uint32_t u1 = twin.hashRandom(), u2 = twin.hashRandom(), u3 = twin.hashRandom();
        auto* missile = new MissileController(&steering);
        EXPECT_EQ(missile->m_angle, randomUnit(u1) * 6.2831855f);
        const float rate = 2.0f + randomUnit(u2) * 4.0f;
        // Even raw value: the rate turns negative (the value in [0, 1) is no whole number).
        EXPECT_EQ(missile->m_addedAngle, (u3 & 1u) == 0 ? -rate : rate);
        negative += (u3 & 1u) == 0 ? 1 : 0;
        EXPECT_EQ(missile->m_tanTargetAngle, 0.25f);
        EXPECT_EQ(missile->m_slowdownFactor, 0.3f);
        EXPECT_EQ(missile->m_cosAccelerationAngle, 0.7f);
        EXPECT_EQ(missile->m_leadingStrength, 0.0f);
        // Three values, no more.
        EXPECT_EQ(randomStreams->stream(6).hashRandom(), twin.hashRandom());
        delete missile;
    }
    EXPECT_GT(negative, 0);
    EXPECT_LT(negative, 16);
}

struct SteeringCase {
    const char* name;
    vector3 goal;
    float cosAcceleration;
    vector3 rotation;  // the wished turn, in units of the top rotation speed
    float speed;       // the wished forward speed, in units of the top speed
};

const float kSin30 = 0.5f;
const float kCos30 = std::sqrt(3.0f) * 0.5f;

const SteeringCase kSteering[] = {
    // Straight behind: full rate, at the slow-down factor.
    {"behind", vector3(0.0f, 0.0f, -100.0f), 0.5f, vector3(1.0f, 1.0f, 0.0f), 0.25f},
    {"dead ahead", vector3(0.0f, 0.0f, 100.0f), 0.5f, vector3(0.0f, 0.0f, 0.0f), 1.0f},
    // Inside the cone: (d.Z - cos) / (1 - cos) of the way from the slow-down speed to the top.
    {"30 degrees right", vector3(100.0f * kSin30, 0.0f, 100.0f * kCos30), 0.5f, vector3(0.0f, kSin30, 0.0f),
     0.25f + 0.75f * (kCos30 - 0.5f) / 0.5f},
    {"30 degrees up", vector3(0.0f, 100.0f * kSin30, 100.0f * kCos30), 0.5f, vector3(-kSin30, 0.0f, 0.0f),
     0.25f + 0.75f * (kCos30 - 0.5f) / 0.5f},
    // Outside the cone: full rate towards the goal.
    {"left", vector3(-100.0f, 0.0f, 0.0f), 0.5f, vector3(1.0f, -1.0f, 0.0f), 0.25f},
    {"high above", vector3(0.0f, 100.0f, 10.0f), 0.5f, vector3(-1.0f, 1.0f, 0.0f), 0.25f},
    {"low right", vector3(100.0f, -100.0f, 10.0f), 0.5f, vector3(1.0f, 1.0f, 0.0f), 0.25f},
    // A cone of no width: dead ahead is inside it at the top speed (no 0 / 0).
    {"no cone, dead ahead", vector3(0.0f, 0.0f, 100.0f), 1.0f, vector3(0.0f, 0.0f, 0.0f), 1.0f},
    {"no cone, aside", vector3(1.0f, 0.0f, 100.0f), 1.0f, vector3(1.0f, 1.0f, 0.0f), 0.25f},
};

TEST_F(LegacyMissileSteeringTest, SteeringCases)
{
    for (const SteeringCase& c : kSteering) {
        SCOPED_TRACE(c.name);
        MissileSteering steering;
        steering.slowdownFactor = 0.25f;
        steering.cosAccelerationAngle = c.cosAcceleration;
        auto* missile = new MissileController(&steering);
        RigidBody body("missile", false);
        body.addController(missile);
        missile->m_mainEngineMaxSpeed = 200.0f;
        missile->m_rotationMaxSpeed = 3.0f;
        DynamicPoint goal;
        goal.UseVector(c.goal);
        missile->setGoal(goal);
        missile->applyForcesAndTorques(kStep);
        EXPECT_NEAR(missile->m_wishRotationSpeed.x, 3.0f * c.rotation.x, 1e-5f);
        EXPECT_NEAR(missile->m_wishRotationSpeed.y, 3.0f * c.rotation.y, 1e-5f);
        EXPECT_EQ(missile->m_wishRotationSpeed.z, 0.0f);
        EXPECT_NEAR(missile->m_wishForwardBackwardSpeed, 200.0f * c.speed, 1e-3f);
        EXPECT_FALSE(std::isnan(missile->m_wishForwardBackwardSpeed));
        body.removeAllControllers();
        delete missile;
    }
}

TEST_F(LegacyMissileSteeringTest, AMineDriftsToItsGoalWithoutTurning)
{
    auto* mine = new MineController();
    RigidBody body("mine", false);
    body.addController(mine);
    Flyer::Limits(*mine);
    DynamicPoint goal;
    goal.UseVector(vector3(3.0f, -4.0f, 0.0f));
    mine->setGoal(goal);
    mine->m_stopAtGoal = false;
    mine->m_maxSpeed = 10.0f;
    mine->applyForcesAndTorques(kStep);
    EXPECT_NEAR(mine->m_wishLeftRightSpeed, 6.0f, 1e-5f);
    EXPECT_NEAR(mine->m_wishUpDownSpeed, -8.0f, 1e-5f);
    EXPECT_EQ(mine->m_wishRotationSpeed, vector3::zero);
    body.removeAllControllers();
    delete mine;
}

// ---------------------------------------------------------------------------------------------
// Avoidance.

TEST(LegacyShipAvoidance, DropsThePartAheadOfTheGoalAndCountsItsTurns)
{
    Flyer flyer;
    ShipController& controller = *flyer.controller;
    // The goal sits in a crate and faces on (+z): the path finder moves it out through the crate's
    // far face and round a corner beyond the goal, that is ahead of it, and that part is dropped:
    // the waypoint lies beside the crate in the goal's plane.
    DynamicPoint goal;
    goal.UseVector(vector3(0.0f, 0.0f, 101.0f));
    controller.setGoal(goal);
    Collision::OBB crate(vector3(-10.0f, -10.0f, 98.0f), vector3(10.0f, 10.0f, 102.0f));
    for (int32_t turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        controller.getPathFinder()->addObject(crate, vector3::zero, vector3::zero, 0.0f);
        flyer.Step();
        EXPECT_EQ(controller.m_avoidanceTurnsCount, turn);
        EXPECT_TRUE(controller.m_goalIsWaypoint);
        EXPECT_FLOAT_EQ(controller.m_currentGoalPosition.z, 101.0f);
        EXPECT_GT(std::fabs(controller.m_currentGoalPosition.x) + std::fabs(controller.m_currentGoalPosition.y), 12.0f);
    }
    // No obstacle: the goal itself, and the count starts again.
    flyer.Step();
    EXPECT_EQ(controller.m_avoidanceTurnsCount, 0);
    EXPECT_FALSE(controller.m_goalIsWaypoint);
    EXPECT_EQ(controller.m_currentGoalPosition, vector3(0.0f, 0.0f, 101.0f));
}

// ---------------------------------------------------------------------------------------------
// A controller in mid-maneuver through a saved game and a fresh process.

const char kSavedManeuver[] =
    "name = \"saved\" points = { { forward = { 1, 0, 0 }, up = { 0, 1, 0 }, timeDelay = 0.4,"
    " wishForwardBackwardSpeed = 0.5, rotationAccelerationMultiplier = 1.5 },"
    " { wishRotationZSpeed = 40, timeDelay = 1, ignoreOrientation = 1, wishForwardBackwardSpeed = 1 },"
    " { forward = { 0, 0, -1 }, up = { 0, 1, 0 }, timeDelay = 0.5, wishLeftRightSpeed = 0.5 } }";
constexpr int kStepsBeforeSave = 17;
constexpr int kStepsAfterLoad = 40;

// What the flight left: the body's state and the controller's maneuver, in bytes.
std::string Flown(const RigidBody& body, const ShipController& controller)
{
    std::string bytes(reinterpret_cast<const char*>(&body.current()), sizeof(RigidBodyState));
    const int32_t fields[] = {controller.m_movementState, controller.m_flightManeuverFinished,
                              static_cast<int32_t>(controller.m_flightManeuverID),
                              static_cast<int32_t>(controller.m_flightManeuverCurrentPoint)};
    bytes.append(reinterpret_cast<const char*>(fields), sizeof fields);
    bytes.append(reinterpret_cast<const char*>(&controller.m_flightManeuverTimeCurrentPoint), 4);
    if (const auto* missile = dynamic_cast<const MissileController*>(&controller))
        bytes.append(reinterpret_cast<const char*>(&missile->m_angle), 4);
    return bytes;
}

// Every body's flight in the order of the saved objects, the ship's, the missile's, the mine's.
std::string FlownAll()
{
    std::string bytes;
    for (const char* kind : {"ShipController", "MissileController", "MineController"}) {
        for (SaveObject* object : SaveObject::s_list) {
            auto* controller = dynamic_cast<ShipController*>(object);
            if (controller != nullptr && std::strcmp(controller->saveToken(), kind) == 0 &&
                controller->getRigidBody() != nullptr)
                bytes += Flown(*controller->getRigidBody(), *controller);
        }
    }
    return bytes;
}

// A body flown by a controller of its own, saved with a game.
RigidBody* Flying(ShipController* controller, const vector3& at)
{
    auto* body = new RigidBody("flying", true);
    body->setPosition(at);
    body->addController(controller);
    Flyer::Limits(*controller);
    return body;
}

DynamicPoint FixedGoal(const vector3& position)
{
    DynamicPoint goal;
    goal.UseVector(position);
    return goal;
}

class LegacyControllerSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FlightManeuverManager::release();
        LoadManeuver(kSavedManeuver);
    }
    void TearDown() override { FlightManeuverManager::release(); }
};

// The restoring half: the child loads the file named in the environment, attaches the restored
// controller to the restored body, flies on and writes what it flew to the second name.
TEST_F(LegacyControllerSaveTest, FreshProcessSide)
{
    const char* from = std::getenv("QV_LEGACY_CONTROLLER_FROM");
    const char* to = std::getenv("QV_LEGACY_CONTROLLER_TO");
    if (from == nullptr || to == nullptr)
        GTEST_SKIP() << "run by LegacyControllerSaveTest.AControllerInMidManeuverFliesOnToTheSameBitsInAFreshProcess";
    {
        SaveGameData data(from, SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(data.checkReadable() && data.restoreIDMap() && data.loadObjectDatabase()) << data.refusal();
    }
    std::vector<RigidBody*> bodies;
    std::vector<ShipController*> controllers;
    for (SaveObject* object : SaveObject::s_list) {
        if (auto* b = dynamic_cast<RigidBody*>(object))
            bodies.push_back(b);
        if (auto* c = dynamic_cast<ShipController*>(object))
            controllers.push_back(c);
    }
    ASSERT_EQ(bodies.size(), 3u);
    ASSERT_EQ(controllers.size(), 3u);
    // The body's record lists its controllers, the controller's names its body.
    for (ShipController* controller : controllers) {
        ASSERT_NE(controller->getRigidBody(), nullptr);
        EXPECT_EQ(controller->getRigidBody()->controllers(), std::vector<RigidBodyController*>{controller});
    }
    for (int i = 0; i < kStepsAfterLoad; ++i) {
        for (RigidBody* body : bodies)
            body->simulateTimeStep(kStep);
    }
    QvTest::WriteFile(to, FlownAll());
    for (RigidBody* body : bodies) {
        body->removeAllControllers();
        delete body;
    }
    for (ShipController* controller : controllers)
        delete controller;
}

TEST_F(LegacyControllerSaveTest, AControllerInMidManeuverFliesOnToTheSameBitsInAFreshProcess)
{
    QvTest::TempDir dir;
    Flyer flyer(true);
    flyer.controller->m_avoidExtent = vector3(3.0f, 2.0f, 5.0f);
    flyer.controller->m_flightManeuverFinished = 1;
    flyer.controller->performFlightManeuver(100, 0.15f);
    // A missile swaying round its line of sight to a goal off its nose, and a drifting mine.
    allocateRandomStreams();
    MissileSteering sway;
    sway.tanTargetAngle = 0.3f;
    sway.addedAngleMin = 1.0f;
    sway.addedAngleMax = 3.0f;
    sway.cosAccelerationAngle = 0.6f;
    auto* missile = new MissileController(&sway);
    shutdownAllRandomStreams();
    missile->setGoal(FixedGoal(vector3(120.0f, 30.0f, 200.0f)));
    RigidBody* missileBody = Flying(missile, vector3(0.0f, 0.0f, 10.0f));
    auto* mine = new MineController();
    mine->m_stopAtGoal = false;
    mine->m_maxSpeed = 6.0f;
    mine->setGoal(FixedGoal(vector3(-50.0f, 5.0f, 20.0f)));
    RigidBody* mineBody = Flying(mine, vector3(10.0f, 0.0f, 0.0f));
    for (int i = 0; i < kStepsBeforeSave; ++i) {
        flyer.Step();
        missileBody->simulateTimeStep(kStep);
        mineBody->simulateTimeStep(kStep);
    }
    // Mid-maneuver: on its second point, the spin.
    ASSERT_EQ(flyer.controller->m_movementState, 1);
    ASSERT_EQ(flyer.controller->m_flightManeuverCurrentPoint, 1u);

    const std::string saved = dir / "controller.sav";
    SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(data.createIDMap(SaveType_Full) && data.saveObjectDatabase(SaveType_Full));
    data.endSaving();
    ASSERT_TRUE(data.writeToDisk(saved.c_str()));

    for (int i = 0; i < kStepsAfterLoad; ++i) {
        flyer.Step();
        missileBody->simulateTimeStep(kStep);
        mineBody->simulateTimeStep(kStep);
    }
    // It flew the rest of the maneuver and ended it.
    EXPECT_EQ(flyer.controller->m_movementState, 0);

    const std::string flown = dir / "flown.bin";
    const QvTest::ProcessResult child = QvTest::Run(
        "/proc/self/exe", {"prevel_sim_tests", "--gtest_filter=LegacyControllerSaveTest.FreshProcessSide"},
        {{"QV_LEGACY_CONTROLLER_FROM", saved}, {"QV_LEGACY_CONTROLLER_TO", flown}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    EXPECT_EQ(QvTest::ReadFile(flown), FlownAll());
    EXPECT_EQ(FlownAll().size(), 3 * (sizeof(RigidBodyState) + 20) + 4);
    for (RigidBody* body : {missileBody, mineBody}) {
        body->removeAllControllers();
        delete body;
    }
    delete missile;
    delete mine;
}

TEST(LegacyControllerRecords, HoldTheLegacyRowsInTheirOrderAndSizes)
{
    QvTest::TempDir dir;
    Flyer flyer(true);
    MissileSteering steering;
    auto* missile = new MissileController(&steering);
    auto* mine = new MineController();
    std::string text;
    ASSERT_NO_FATAL_FAILURE(LegacyRecords::TextSave(dir / "records.sav", text));
    delete missile;
    delete mine;

    const std::vector<std::string> ship = {
        "ShipController.m_finalGoal:0", "ShipController.m_pointToBehaviour:4", "ShipController.m_pointToTarget:0",
        "ShipController.m_positionEpsilonSqr:4", "ShipController.m_forwardEpsilon:4", "ShipController.m_upEpsilon:4",
        "ShipController.m_thrusterUsage:4", "ShipController.m_angleToTarget:4", "ShipController.m_maxSpeed:4",
        "ShipController.m_stopAtGoal:1", "ShipController.m_flyStraighToTarget:1", "ShipController.m_useMaxSpeed:1",
        "ShipController.m_enforceMaximumAngles:1", "ShipController.m_movementState:4",
        "ShipController.m_flightManeuverFinished:1", "ShipController.m_flightManeuverID:4",
        "ShipController.m_flightManeuverCurrentPoint:4", "ShipController.m_flightManeuverTimeCurrentPoint:4",
        "ShipController.m_flightManeuverSpace:36", "ShipController.m_flightManeuverPreDelay:4",
        "ShipController.m_avoidExtent:12", "ShipController.m_avoidanceTurnsCount:4",
        "AdvRigidBodyController.m_maxStopDistance:4", "AdvRigidBodyController.m_thrusterAccel:4",
        "AdvRigidBodyController.m_mainEngineAccel:4", "AdvRigidBodyController.m_rotationAccel:4",
        "AdvRigidBodyController.m_thrusterBrake:4", "AdvRigidBodyController.m_mainEngineBrake:4",
        "AdvRigidBodyController.m_rotationBrake:4", "AdvRigidBodyController.m_thrusterMaxSpeed:4",
        "AdvRigidBodyController.m_mainEngineMaxSpeed:4", "AdvRigidBodyController.m_rotationMaxSpeed:4",
        "AdvRigidBodyController.m_descendPitch:4", "AdvRigidBodyController.m_maxBankingAmount:4",
        "AdvRigidBodyController.m_enabled:1", "RigidBodyController.m_rigidBody:4"};
    EXPECT_EQ(LegacyRecords::RecordOf(text, "ShipController"), ship) << text;
    std::vector<std::string> missileRows = {"MissileController.m_angle:4", "MissileController.m_addedAngle:4",
                                            "MissileController.m_tanTargetAngle:4", "MissileController.m_slowdownFactor:4",
                                            "MissileController.m_cosAccelerationAngle:4"};
    missileRows.insert(missileRows.end(), ship.begin(), ship.end());
    EXPECT_EQ(LegacyRecords::RecordOf(text, "MissileController"), missileRows) << text;
    // A mine's record is the ship controller's, without a chunk of its own.
    EXPECT_EQ(LegacyRecords::RecordOf(text, "MineController"), ship) << text;
}

}  // namespace
