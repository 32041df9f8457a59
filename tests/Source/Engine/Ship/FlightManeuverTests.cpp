// Flight maneuvers: files loaded by id in listing order, their points, playback in the ship
// controller and the formation's start delays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/Ship/ShipControllerKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using ShipKit::Rig;

// Maneuver files in a data folder of their own.
class ManeuverFolder {
public:
    // Points the DATA alias at the temporary folder, so the manager lists only the files a test
    // has added.
    ManeuverFolder() { SimKit::aliasFolder("DATA", m_dir.Path()); }
    ~ManeuverFolder()
    {
        // The alias goes while m_dir still exists, since members are destroyed after this body.
        // Releasing the manager keeps its maneuvers from reaching the next test.
        SimKit::removeAliasFolder("DATA", m_dir.Path());
        FlightManeuverManager::release();
    }
    void add(const std::string& file, const std::string& text)
    {
        QvTest::WriteFile(m_dir / ("scripts/flightmaneuvers/" + file), text);
    }

private:
    QvTest::TempDir m_dir;
};

// A manager holding the maneuvers of these scripts, in this order.
FlightManeuverManager* Load(std::initializer_list<const char*> scripts)
{
    // Starting from a fresh manager makes the ids predictable: the first script kept gets 100, the
    // next 101.
    FlightManeuverManager::release();
    FlightManeuverManager* manager = FlightManeuverManager::instance();
    for (const char* script : scripts) {
        // Each script gets its own config, so a name or points table set by one cannot carry over
        // into the next.
        LuaConfig config("test");
        EXPECT_TRUE(config.RunString(script, false));
        manager->loadManeuver(config, "DATA:scripts\\flightmaneuvers\\test.lua");
    }
    return manager;
}

// Five Lua files yield three maneuvers. The listing ignores case, so a_first comes before
// B_second; c_unnamed has no name and d_broken does not parse, and neither uses up an id. That
// leaves a_first at 100, B_second at 101 and e_again at 102.
TEST(FlightManeuverLoad, IdsFollowTheSortedListingAndSkipBadFiles)
{
    ManeuverFolder folder;
    folder.add("c_unnamed.lua", "points = {}\n");
    folder.add("B_second.lua", "name = \"Beta\"\n");
    folder.add("a_first.lua", "name = \"Alpha\"\npoints = { { timeDelay = 1 } }\n");
    folder.add("d_broken.lua", "name = \"Broken\"\npoints = {\n");
    folder.add("e_again.lua", "name = \"Alpha\"\n");
    folder.add("notes.txt", "name = \"NotLua\"\n");
    FlightManeuverManager::startup();
    FlightManeuverManager* m = FlightManeuverManager::instance();
    ASSERT_EQ(m->count(), 3u);
    EXPECT_EQ(m->getManeuver(100)->getName(), "Alpha");
    EXPECT_EQ(m->getManeuver(100)->pointCount(), 1u);
    EXPECT_STRCASEEQ(m->getManeuver(100)->getPath().c_str(), "DATA:scripts\\flightmaneuvers\\a_first.lua");
    EXPECT_EQ(m->getManeuver(101)->getName(), "Beta");
    EXPECT_STRCASEEQ(m->getManeuver(102)->getPath().c_str(), "DATA:scripts\\flightmaneuvers\\e_again.lua");
    // A later file with the same name takes the name; the first stays reachable by id.
    EXPECT_EQ(m->getManeuverID("Alpha"), 102u);
    EXPECT_EQ(m->getManeuverID("Beta"), 101u);
    EXPECT_EQ(m->getManeuverID("None"), 0u);
    // Ids outside 100 to 102 give null, including 0, the value a name lookup returns when it finds
    // nothing.
    EXPECT_EQ(m->getManeuver(0), nullptr);
    EXPECT_EQ(m->getManeuver(99), nullptr);
    EXPECT_EQ(m->getManeuver(103), nullptr);
    // After shutdown, instance() still returns a manager, but an empty one.
    FlightManeuverManager::shutdown();
    EXPECT_EQ(FlightManeuverManager::instance()->count(), 0u);
}

// A failed lookup both reports one fatal error and returns 0, so callers that continue past the
// report must still handle an id without a maneuver.
TEST(FlightManeuverLoad, AnUnknownNameIsFatal)
{
    FlightManeuverManager* m = Load({"name = \"Loop\""});
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(m->getManeuverID("Barrel"), 0u);
    EXPECT_TRUE(diagnostics.contains("The FlightManeuver Barrel was not found. Make sure the name you typed matches "
                                     "the name in the flightmaneuver script!"));
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    FlightManeuverManager::release();
}

// Covers what a script leaves out as well as what it sets. Rotation speeds are written in degrees
// and stored in radians, so 57.29578 becomes 1. The string among the points is dropped without
// ending the list, which leaves two points in script order.
TEST(FlightManeuverLoad, DefaultsDegreesAndPointOrder)
{
    FlightManeuverManager* m = Load({
        "name = \"Roll\"\n"
        "delayBase = 0.5 reformAtFinish = 0\n"
        "points = {\n"
        "  { forward = {1, 0, 0}, timeDelay = 2, wishRotationZSpeed = 57.29578, ignoreOrientation = 1 },\n"
        "  { up = {0, 0, 1}, damageMultiplier = 0.5, accelerationMultiplier = 3 },\n"
        "  'not a point',\n"
        "}\n",
        "name = \"Plain\"",
    });
    const FlightManeuver* roll = m->getManeuver(100);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->delayBase, 0.5f);
    EXPECT_EQ(roll->delayPop, 0.11f);
    EXPECT_EQ(roll->delayPopSqr, 0.0f);
    EXPECT_EQ(roll->delayRandom, 0.0f);
    EXPECT_FALSE(roll->reformAtFinish);
    ASSERT_EQ(roll->pointCount(), 2u);
    const FlightPoint* a = roll->getFlightPoint(0);
    EXPECT_EQ(a->forward, vector3(1.0f, 0.0f, 0.0f));
    // The first point sets only forward and the second only up, so each one's other axis shows its
    // default: up is +Y and forward is +Z.
    EXPECT_EQ(a->up, vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(a->timeDelay, 2.0f);
    EXPECT_NEAR(a->wishRotationZSpeed, 1.0f, 1e-6f);
    EXPECT_TRUE(a->ignoreOrientation);
    EXPECT_EQ(a->damageMultiplier, 1.0f);
    const FlightPoint* b = roll->getFlightPoint(1);
    EXPECT_EQ(b->forward, vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(b->up, vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(b->damageMultiplier, 0.5f);
    EXPECT_EQ(b->accelerationMultiplier, 3.0f);
    EXPECT_EQ(b->rotationAccelerationMultiplier, 1.0f);
    EXPECT_EQ(roll->getFlightPoint(2), nullptr);
    EXPECT_TRUE(m->getManeuver(101)->reformAtFinish);
    EXPECT_EQ(m->getManeuver(101)->pointCount(), 0u);
    FlightManeuverManager::release();
}

TEST(FlightManeuverLoad, AFileWithoutANameIsNotKept)
{
    // The name has to be a string: the number 3 counts as no name, just like leaving it out.
    FlightManeuverManager* m = Load({"points = { {} }", "name = 3"});
    EXPECT_EQ(m->count(), 0u);
    FlightManeuverManager::release();
}

// Playback: seconds until the maneuver ends, stepping the body at 20 Hz.
struct Playback {
    Rig<ShipController> rig;
    int endedAfterSteps = -1;
    std::vector<int> finishedValues;

    Playback(const char* script, float rotationSpeed, float preDelay = 0.0f)
    {
        // Load starts a fresh manager, so the script's maneuver is always id 100, the id played
        // below.
        Load({script});
        rig.limits(100.0f, 20.0f, rotationSpeed);
        rig.step();  // the controller takes its orientation
        rig.controller->performFlightManeuver(100, preDelay);
    }
    ~Playback() { FlightManeuverManager::release(); }
    // Records the finished flag after each step, so step i is at index i - 1. Only the first step
    // with movement state 0 is kept as the end. A further call counts from 1 again but appends to
    // the same list, so index and step agree only for a single call.
    void run(int maxSteps)
    {
        for (int i = 1; i <= maxSteps; ++i) {
            rig.step();
            finishedValues.push_back(rig.controller->m_flightManeuverFinished);
            if (endedAfterSteps < 0 && rig.controller->m_movementState == 0)
                endedAfterSteps = i;
        }
    }
};

// A point needs both its time delay and its heading, unless it ignores orientation, and ten
// seconds ends it regardless. At 0.05 s a step, 2 s is 40 steps and 10 s is 200; the one spare
// step allows for rounding in the summed time. Rotation speed 0 makes the backward heading
// unreachable.
TEST(FlightManeuverPlayback, PointsEndAfterTheirTimeOrTheTenSecondLimit)
{
    struct Case {
        const char* what;
        const char* script;
        float rotationSpeed;
        int firstStep, lastStep;  // the point ends within this window of 0.05 s steps
    };
    const Case cases[] = {
        {"heading reached at once: the time delay rules", "name = 'a' points = { { timeDelay = 2 } }", 2.0f, 40, 41},
        {"unreachable heading: ten seconds", "name = 'a' points = { { forward = {0, 0, -1}, timeDelay = 2 } }", 0.0f,
         200, 201},
        {"ignoring orientation: the time delay only",
         "name = 'a' points = { { forward = {0, 0, -1}, timeDelay = 2, ignoreOrientation = 1 } }", 0.0f, 40, 41},
        {"heading reached after the delay: when it is reached",
         "name = 'a' points = { { forward = {1, 0, 0}, timeDelay = 0.5 } }", 1.0f, 12, 60},
        {"no points: at once", "name = 'a'", 2.0f, 1, 1},
    };
    for (const Case& c : cases) {
        Playback p(c.script, c.rotationSpeed);
        // 400 steps are 20 s, twice the limit. A maneuver that never ended would leave -1 and fail
        // the lower bound.
        p.run(400);
        EXPECT_GE(p.endedAfterSteps, c.firstStep) << c.what;
        EXPECT_LE(p.endedAfterSteps, c.lastStep) << c.what;
    }
}

// The flag is 1 or 2 while playing, 2 when the formation reforms at the finish, which is the
// default. The end negates it for a single step and then it returns to 0, so code that reads it
// must look on every step.
TEST(FlightManeuverPlayback, TheEndShowsForExactlyOneStep)
{
    struct Case {
        const char* script;
        int playing, ended;
    };
    const Case cases[] = {{"name = 'a' reformAtFinish = 0 points = { { timeDelay = 0.1 } }", 1, -1},
                          {"name = 'a' points = { { timeDelay = 0.1 } }", 2, -2}};
    for (const Case& c : cases) {
        Playback p(c.script, 2.0f);
        EXPECT_EQ(p.rig.controller->m_flightManeuverFinished, c.playing);
        p.run(10);
        // Guards the indexing below, since -1 would give an index of -2.
        ASSERT_GT(p.endedAfterSteps, 0);
        const int end = p.endedAfterSteps - 1;
        EXPECT_EQ(p.finishedValues[end], c.ended);
        EXPECT_EQ(p.finishedValues[end + 1], 0);
        EXPECT_EQ(std::count(p.finishedValues.begin(), p.finishedValues.end(), c.ended), 1);
    }
}

// Script speeds are fractions of the ship's limits: 57.29578 loads as 1 and becomes 1.5 with a
// rotation limit of 1.5, and 0.5 of the speed limit 100 gives 50. One acceleration multiplier
// feeds both the main engine and the thrusters.
TEST(FlightManeuverPlayback, RotationPointsAndMultipliers)
{
    Playback p("name = 'a' points = { { wishRotationZSpeed = 57.29578, timeDelay = 5, wishForwardBackwardSpeed = 0.5,"
               " accelerationMultiplier = 2, rotationAccelerationMultiplier = 3, damageMultiplier = 0.25 } }",
               1.5f);
    p.run(1);
    const ShipController& c = *p.rig.controller;
    EXPECT_NEAR(c.m_wishRotationSpeed.z, 1.5f, 1e-5f);
    EXPECT_EQ(c.m_wishRotationSpeed.x, 0.0f);
    EXPECT_EQ(c.m_wishForwardBackwardSpeed, 50.0f);
    EXPECT_EQ(c.m_mainEngineMultiplier, 2.0f);
    EXPECT_EQ(c.m_thrusterMultiplier, 2.0f);
    EXPECT_EQ(c.m_rotationMultiplier, 3.0f);
    EXPECT_EQ(c.getManeuverDamage(), 0.25f);
    // Stopping puts the damage multiplier back to 1, so a point's value does not outlast its
    // maneuver.
    p.rig.controller->stop();
    EXPECT_EQ(c.getManeuverDamage(), 1.0f);
}

TEST(FlightManeuverPlayback, DuringThePreDelayEveryWishIsZero)
{
    Playback p("name = 'a' points = { { timeDelay = 1, wishForwardBackwardSpeed = 1 } }", 2.0f, 0.3f);
    // Gives the ship speed to lose, so that a wish of zero shows up as braking.
    p.rig.body.setVelocity(vector3(0.0f, 0.0f, 40.0f));
    p.run(5);  // 0.25 s: still waiting
    EXPECT_EQ(p.rig.controller->m_wishForwardBackwardSpeed, 0.0f);
    EXPECT_LT(p.rig.body.getVelocity().z, 40.0f) << "the thrusters brake toward rest";
    // The 0.3 s pre-delay is six steps; the seventh is at 0.35 s, inside the first point.
    p.run(2);  // the first point has begun
    EXPECT_EQ(p.rig.controller->m_wishForwardBackwardSpeed, 100.0f);

    // Building this one releases the manager that p's maneuver came from, so p is not stepped
    // after this.
    Playback now("name = 'a' points = { { timeDelay = 1, wishForwardBackwardSpeed = 1 } }", 2.0f, 0.05f);
    now.run(1);
    EXPECT_EQ(now.rig.controller->m_wishForwardBackwardSpeed, 100.0f) << "a pre-delay of one step starts at once";
}

// With the default delayPop of 0.11 and no squared or random part, ship i waits i * 0.11 s. The
// second argument triples that, taking the last ship from 0.33 to 0.99 s.
TEST(FlightManeuverDelays, FourShipsStartOneStepApart)
{
    FlightManeuver m("Stagger");
    const std::vector<float> delays = m.startDelays(4, false);
    ASSERT_EQ(delays.size(), 4u);
    const float expected[] = {0.0f, 0.11f, 0.22f, 0.33f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(delays[i], expected[i], 1e-6f) << i;
    const std::vector<float> slow = m.startDelays(4, true);
    EXPECT_NEAR(slow[3], 0.99f, 1e-5f);
    const std::vector<float> one = m.startDelays(1, false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], 0.0f) << "one ship: no division by zero";
}

// The random part only shortens a delay: with delayRandom 0.5 the factor runs from 0.5 to 1, so a
// draw of 0.5 makes ship 2 wait 2 * 0.75 = 1.5 s.
TEST(FlightManeuverDelays, TheSpreadDrawsStreamThreeForEveryShip)
{
    SimKit::World world;
    FlightManeuver m("Spread");
    m.delayPop = 1.0f;
    m.delayRandom = 0.5f;
    // A copy taken before the call repeats the same draws without advancing the real stream.
    RandomStream copy = randomStreams->stream(3);
    const std::vector<float> delays = m.startDelays(3, false);
    std::vector<float> expected;
    for (int i = 0; i < 3; ++i) {
        const float u = randomUnit(copy.hashRandom());
        expected.push_back(static_cast<float>(i) * 1.0f * (1.0f - 0.5f + u * 0.5f));
    }
    // The floats are compared exactly, so the expression above must keep the order of operations
    // used by startDelays.
    EXPECT_EQ(delays, expected);
    // Ship 0 waits 0 s whatever it draws, yet its draw still counts: skipping it would shift the
    // numbers of each later user of the stream.
    EXPECT_EQ(randomStreams->stream(3).hashRandom(), copy.hashRandom()) << "three draws, the first ship's included";
}

}  // namespace
