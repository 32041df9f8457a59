// The legacy camera command over the legacy simulation: the pan's speed ramp and when it starts
// over, an empty focus going back to the local player's fleet only after 10000 seconds of frames
// (and never when the camera came from the command line), and a scripted transition's cosine ease;
// a focal point's centre, radius and framing distance over the fleet's ships, the camera
// history stepping back over entries that can no longer be focused on, and a game saved and
// loaded under a running camera.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraList.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/FocalPoint_fov.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/renderer.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_camera_command {
namespace {

// The tuning the cases compute from: a two-second ramp of curve 2, half speed, 1000 units when
// unfocused; the camera reaches 20000 and stands at 5000.
class LegacyCameraCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CameraTuning::startup());
        CameraTuning& tw = *CameraTuning::i();
        tw.initialize();
        tw.cameraTwkPanAccelTime = 2.0f;
        tw.cameraTwkPanAccelCurve = 2.0f;
        tw.cameraTwkPanUnfocussedDist = 1000.0f;
        tw.cameraTwkPanDecelTime = 1.0f;
        tw.cameraTwkPanSpeedFactor = 0.5f;
        tw.cameraDistanceMin = 10.0f;
        tw.cameraDefaultMaxDistance = 20000.0f;
        m_command = std::make_unique<CameraCommand>();
        m_command->getCamera().setDistance(5000.0f);
    }
    void TearDown() override
    {
        m_command.reset();
        CameraTuning::shutdown();
    }
    // The speed of a pan ramp at `time`, by the tuning above.
    static float RampSpeed(float time) { return std::pow(time / 2.0f, 2.0f) * 20000.0f * 0.5f; }

    std::unique_ptr<CameraCommand> m_command;
};

TEST_F(LegacyCameraCommand, APanStartsItsRampOverWhenItStopsOrTurnsToANewDirection)
{
    // The ramp starts at 5000 / 20000 x 2 = 0.5 s and each pan adds its 0.1 s.
    const float start = 0.5f, dt = 0.1f;
    struct Step {
        float forward, right;
        bool restarts;
        const char* what;
    };
    const Step steps[] = {
        {1.0f, 0.0f, true, "the first pan starts the ramp"},
        {1.0f, 0.0f, false, "the same direction goes on"},
        {-1.0f, 0.0f, true, "reversed: starts over"},
        {-1.0f, 1.0f, false, "a direction it moved in last time stays among the new ones"},
        {0.0f, 1.0f, false, "right alone was part of the last direction"},
        {1.0f, 0.0f, true, "forward after right alone is new"},
        {0.0f, -1.0f, true, "left after forward is new"},
    };
    float time = 0.0f;
    for (const Step& s : steps) {
        const vector3 before = m_command->m_pan;
        const float expectedTime = s.restarts ? start : time;
        m_command->cameraPan(dt, s.forward, s.right, 0.0f);
        EXPECT_NEAR(m_command->m_panTime, expectedTime + dt, 1e-5f) << s.what;
        const float moved = (m_command->m_pan - before).length();
        const float inputs = std::sqrt(s.forward * s.forward + s.right * s.right);
        EXPECT_NEAR(moved, RampSpeed(expectedTime) * dt * inputs, 1e-2f) << s.what;
        time = m_command->m_panTime;
    }

    // Released, the ramp runs down by dt x decel / accel; a pan too small to move starts over.
    m_command->cameraPan(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(m_command->m_panTime, time - 0.5f, 1e-5f);
    m_command->m_pan = vector3(0.5f, 0.0f, 0.25f);
    m_command->cameraPan(dt, 0.0f, -1.0f, 0.0f);
    EXPECT_NEAR(m_command->m_panTime, start + dt, 1e-5f) << "a pan of |x|+|y|+|z| 0.75 has stopped";
}

TEST_F(LegacyCameraCommand, ARampRunDownBelowZeroWhileThePanCoastsGivesNoSpeedNotNaN)
{
    m_command->cameraPan(0.1f, 1.0f, 0.0f, 0.0f);
    m_command->cameraPan(10.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_LT(m_command->m_panTime, 0.0f) << "released for 10 s: 0.6 - 5";
    const vector3 coasting = m_command->m_pan;
    m_command->cameraPan(0.1f, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(m_command->m_pan.x) && std::isfinite(m_command->m_pan.z));
    EXPECT_NEAR((m_command->m_pan - coasting).length(), 0.0f, 1e-4f) << "the same direction, still moving: no restart";
}

TEST_F(LegacyCameraCommand, AReversedPanMovesAtTheRestartedSpeedNotTheRampedOne)
{
    const float dt = 0.1f;
    m_command->cameraPan(dt, 1.0f, 0.0f, 0.0f);
    const vector3 first = m_command->m_pan;
    m_command->cameraPan(dt, 1.0f, 0.0f, 0.0f);
    m_command->cameraPan(dt, -1.0f, 0.0f, 0.0f);
    // Forward 62.5 + 90, back 62.5 at the restarted 0.5 s (122.5 had the ramp gone on).
    const vector3 axis = first / first.length();
    EXPECT_NEAR(dot(m_command->m_pan, axis), RampSpeed(0.5f) * dt + RampSpeed(0.6f) * dt - RampSpeed(0.5f) * dt, 1e-2f);
    EXPECT_NEAR(m_command->m_pan.y, 0.0f, 1e-4f) << "the forward axis lies in the plane";
}

// The camera is not part of a saved game, and an object's render interpolation needs nothing done
// once a game is loaded. A kit world saved with the camera focused on the place of its rock loads
// into a fresh world: the rock is back where it was and reads to drawing as new, the game saves
// again to the same bytes, the camera keeps its focus, target and history as the load found them,
// and it takes the loaded rock as its next focus.
TEST_F(LegacyCameraCommand, AGameSavedAndLoadedUnderTheCameraLeavesItAsItWas)
{
    QvTest::TempDir dir;
    const std::string saved = dir / "camera.game";
    const std::string again = dir / "again.game";
    const vector3 place(300.0f, 40.0f, -200.0f);
    {
        SimKit::World world;
        SimKit::registerKitClasses();
        SimKit::kitStatic(EntType::Asteroid, "rock", 500.0f, 30.0f);
        SimKit::file(new SimKit::KitBody(EntType::Asteroid, "rock"), place);
        ASSERT_NE(m_command->focusOnPoint(place), nullptr);
        ASSERT_TRUE(SimKit::saveWorld(saved));
    }
    const uint32_t entries = m_command->getHistory().count();
    const FocalPoint* focus = m_command->getFocus();
    vector3 looked;
    ASSERT_TRUE(m_command->getFocusLocation(looked));

    SimKit::World world;
    SimKit::registerKitClasses();
    SimKit::kitStatic(EntType::Asteroid, "rock", 500.0f, 30.0f);
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld(saved, refusal)) << refusal;
    const std::vector<Ent*>& rocks = world.u().getAwakeEntsOfType(EntType::Asteroid);
    ASSERT_EQ(rocks.size(), 1u);
    Ent* rock = rocks[0];
    EXPECT_EQ(rock->getPosition(), place);
    EXPECT_TRUE(rock->getInterpolData().isBrandNew()) << "drawing makes the record again";
    ASSERT_TRUE(SimKit::saveWorld(again));
    EXPECT_EQ(SimKit::fileBytes(again), SimKit::fileBytes(saved));

    EXPECT_EQ(m_command->getHistory().count(), entries);
    EXPECT_EQ(m_command->getFocus(), focus);
    vector3 after;
    ASSERT_TRUE(m_command->getFocusLocation(after));
    EXPECT_EQ(after, looked);

    Selection loaded;
    loaded.push_back(rock);
    m_command->focusGivenEyePosition(loaded, place + vector3(0.0f, 0.0f, 3000.0f));
    EXPECT_TRUE(m_command->hasFocussed(rock));
    EXPECT_EQ(m_command->getHistory().count(), entries + 1);
}

// The fleet: one awake ship of the local player (player 0) in an awake squadron.
class LegacyCameraFleet : public LegacyCameraCommand {
protected:
    void SetUp() override
    {
        LegacyCameraCommand::SetUp();
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("scripts/tuning.lua", "Formation = { VelocityMultiplier = 1 }\n");
        ASSERT_TRUE(ITweak::initialize());
        m_definitions.ship("Scout", "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\n");
        ASSERT_NE(dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Scout", false)), nullptr);
        Player* local = m_world.u().getPlayer(0);
        m_world.u().setCurrentPlayerIndex(0);
        m_ship = new Ship("Scout", local);
        Selection ships;
        ships.push_back(m_ship);
        m_squadron = std::make_unique<Squadron>(ships, "wing");
        m_squadron->setID(1);
        local->addSquadron(m_squadron.get());
        local->rouseSquadronOnly(m_squadron.get());
        local->addSquadronShip(m_ship);
        ASSERT_EQ(local->getAwakeShips().count(), 1u);
    }
    void TearDown() override
    {
        m_world.u().getPlayer(0)->removeSquadron(m_squadron.get());
        delete m_ship;
        m_squadron.reset();
        ITweak::shutdown();
        LegacyCameraCommand::TearDown();
    }
    bool FocusedOnTheFleet() const
    {
        const FocalPoint* focus = m_command->getFocus();
        return focus != nullptr && focus->m_selection.count() == 1 && focus->m_selection[0] == m_ship;
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    Ship* m_ship = nullptr;
    std::unique_ptr<Squadron> m_squadron;
};

TEST_F(LegacyCameraFleet, AnEmptyFocusGoesBackToTheFleetAfter10000SecondsOfFrames)
{
    m_command->focusOnPoint(vector3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(m_command->getFocus(), nullptr);
    for (int i = 0; i < 10; ++i)
        m_command->ensureValidFocus(1000.0f);
    EXPECT_FALSE(FocusedOnTheFleet()) << "at exactly 10000 s the timer is 0, not below";
    m_command->ensureValidFocus(0.5f);
    EXPECT_TRUE(FocusedOnTheFleet());
    EXPECT_EQ(m_command->getFocus()->m_params.distance, m_command->getMaxDistance());
    EXPECT_FALSE(m_command->getFocus()->m_params.held);

    // A legal focus sets the timer back to 10000.
    m_command->ensureValidFocus(1.0f);
    EXPECT_EQ(m_command->m_illegalFocusTimer, 10000.0f);
}

TEST_F(LegacyCameraFleet, ACameraFromTheCommandLineIsNeverTakenBackToTheFleet)
{
    m_world.u().addFocusPoint(new FocusPoint("from_cmd", vector3::zero, vector3(0.0f, 0.0f, 100.0f)));
    m_command->focusOnPoint(vector3(100.0f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i)
        m_command->ensureValidFocus(10000.0f);
    EXPECT_FALSE(FocusedOnTheFleet()) << "the name is matched without regard to case";
    EXPECT_FALSE(m_command->focusOnFleet());
}

TEST_F(LegacyCameraFleet, WithoutUserControlTheFleetIsNotFocused)
{
    m_command->focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 500.0f), true, false);
    EXPECT_FALSE(m_command->focusOnFleet());
    m_command->focusOnPointGivenEye(vector3::zero, vector3(0.0f, 0.0f, 500.0f), false, true);
    EXPECT_TRUE(m_command->focusOnFleet());
    EXPECT_TRUE(FocusedOnTheFleet());
}

TEST_F(LegacyCameraCommand, ATwoSecondTransitionIsAtItsMidpointAfterOneSecond)
{
    ASSERT_TRUE(TimerMap::Initialize());
    // The transition only runs while the script timers advanced in their last update.
    TimerMap& timers = *TimerMap::Instance();
    timers.Pause(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do
        timers.Update();
    while (timers.getLastStep() == 0.0f && std::chrono::steady_clock::now() < deadline);
    ASSERT_NE(timers.getLastStep(), 0.0f);

    m_command->useShipCollision(false);
    const vector3 startTarget(0.0f, 0.0f, 0.0f), startEye(0.0f, 0.0f, 1000.0f);
    const vector3 endTarget(400.0f, 0.0f, 0.0f), endEye(400.0f, 1000.0f, 0.0f);
    m_command->interpolate(startTarget, startEye, endTarget, endEye, 2.0f);
    m_command->taskFunction(0.5f);
    // (1 - cos(pi / 4)) / 2 of the way at a quarter.
    const float quarter = (1.0f - std::cos(3.14159265f * 0.25f)) * 0.5f;
    EXPECT_NEAR(m_command->getFocus()->m_point.x, 400.0f * quarter, 1e-2f);
    m_command->taskFunction(0.5f);
    EXPECT_NEAR(m_command->getFocus()->m_point.x, 200.0f, 1e-2f) << "half way at one second";
    EXPECT_TRUE(m_command->isInterpolating());
    m_command->taskFunction(1.0f);
    EXPECT_FALSE(m_command->isInterpolating());
    EXPECT_NEAR(m_command->getFocus()->m_point.x, 400.0f, 1e-3f);
    EXPECT_FALSE(m_command->m_manualOverride) << "the end lets the focus be kept again";
    TimerMap::Shutdown();
}


// A ship whose bounding sphere a case places.
class PlacedShip : public Ship {
public:
    using Ship::Ship;
    void place(const vector3& centre, float radius)
    {
        boundingSphere.Center = centre;
        boundingSphere.Radius = radius;
    }
};

TEST(LegacyFocalPoint, TheFramingAngleNarrowsByTheAspectOfATallWindow)
{
    struct Row {
        float fov, aspect, angle;
    };
    const Row rows[] = {{70.0f, 0.75f, 52.5f}, {70.0f, 1.0f, 70.0f}, {70.0f, 1.3333f, 70.0f}, {60.0f, 0.5f, 30.0f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(FocalPointFramingAngle(r.fov, r.aspect), r.angle) << r.fov << " " << r.aspect;
}

TEST_F(LegacyCameraFleet, TwoShipsAHundredApartAreFramedAboutTheirMiddleWithRadiusSixty)
{
    Player* local = m_world.u().getPlayer(0);
    PlacedShip a("Scout", local), b("Scout", local);
    a.place(vector3(0.0f, 0.0f, 0.0f), 10.0f);
    b.place(vector3(100.0f, 0.0f, 0.0f), 10.0f);
    ViewportState view;
    ViewportState* saved = g_pViewportState;
    g_pViewportState = &view;
    view.verticalFOV = 70.0f;
    struct Row {
        float aspect, angle;
    };
    const Row rows[] = {{0.75f, 52.5f}, {1.5f, 70.0f}};
    for (const Row& r : rows) {
        view.aspect = r.aspect;
        Selection both;
        both.push_back(&a);
        both.push_back(&b);
        FocalPoint point(both);
        float distance = 0.0f;
        EXPECT_EQ(point.update(&distance), 2);
        EXPECT_FLOAT_EQ(point.m_params.target.x, 50.0f);
        EXPECT_NEAR(distance, 60.0f / std::sin(r.angle * 0.5f * 0.017453292f), 0.01f) << r.aspect;
    }
    // One ship: its own centre and radius.
    Selection one;
    one.push_back(&b);
    FocalPoint single(one);
    float distance = 0.0f;
    view.aspect = 1.0f;
    EXPECT_EQ(single.update(&distance), 1);
    EXPECT_FLOAT_EQ(single.m_params.target.x, 100.0f);
    EXPECT_NEAR(distance, 10.0f / std::sin(35.0f * 0.017453292f), 0.01f);
    g_pViewportState = saved;
}

TEST_F(LegacyCameraFleet, SteppingBackDropsEntriesThatCanNoLongerBeFocusedOnAndStopsAtTheFront)
{
    CameraList list(8);
    Selection fleet;
    fleet.push_back(m_ship);
    FocalPoint* front = list.append(fleet);
    // Point entries are never legal to focus on: they stand for entries whose ships are gone.
    list.append(vector3(1.0f, 0.0f, 0.0f));
    list.append(vector3(2.0f, 0.0f, 0.0f));
    Selection again;
    again.push_back(m_ship);
    list.append(vector3(3.0f, 0.0f, 0.0f));
    FocalPoint* last = list.append(again);
    ASSERT_EQ(list.count(), 5u);
    front->m_params.orbit = 10.0f;
    last->m_params.orbit = 75.0f;
    ASSERT_EQ(list.getCurrent(), last);

    list.previous(true);
    EXPECT_EQ(list.getCurrent(), front);
    EXPECT_EQ(list.count(), 2u) << "the three point entries are deleted on the way";
    EXPECT_FLOAT_EQ(front->m_params.orbit, 75.0f) << "the orientation comes along";

    // At the front the current entry stays.
    list.previous(false);
    EXPECT_EQ(list.getCurrent(), front);
    EXPECT_EQ(list.count(), 2u);
}

}  // namespace
}  // namespace legacy_camera_command
