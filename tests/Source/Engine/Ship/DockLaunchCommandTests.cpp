// Docking and launching through a carrier's paths and queues: where each squadron waits in a dock
// queue, which path a docking squadron takes and which carrier it chooses, a carrier taking in a
// batch of three and sending it out again, a strike group's production batch queuing under its
// leader, a game saved mid-dock and mid-launch that plays on as
// the running one, a ship riding a carrier's moving door joint, the launch's end in a parade or a
// retirement, and the bad data the commands meet (no paths, no hold, unknown states). Figures are
// worked by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/DockQueue.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/RenderAnim/MadFileInstall.h"
#include "tests/Support/Sim/CollisionFixture.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/Sim/VisualKit.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using SimKit::World;

// Generous deadlines, in ticks: flights of a few hundred units at 200 a second and the types'
// two-second start times.
constexpr int kDockDeadline = 3000;
constexpr int kLaunchDeadline = 3000;

int32_t Family(FamilyList& list, const char* name)
{
    if (!list.DoesExist(name, false))
        list.AddFamily(name);
    return list.GetFamilyIndex(name, false, true);
}

int32_t DockFamilyOf(const char* name) { return Family(FamilyListMgr::instance()->dockFamily, name); }

struct PathSpec {
    PathType type = PathType_Dock;
    bool latch = false;
    vector3 start;
    const char* families = "Scout";
};

DockPathStatic* MakePath(const PathSpec& spec)
{
    DockPathStatic* path = DockPathStatic::create(spec.type, spec.latch, spec.families, false, false, false, 0, nullptr);
    // Two points 200 apart along the carrier's heading (inwards for a dock path, outwards to
    // launch), tolerance 20, no speed limit.
    const float along = spec.type == PathType_Dock ? -200.0f : 200.0f;
    path->addPoint(DockPathPointStatic::create(spec.start, matrix3::ident, false, 20.0f, 0.0f, false, false));
    path->addPoint(DockPathPointStatic::create(spec.start + vector3(0.0f, 0.0f, along), matrix3::ident, false, 20.0f,
                                               0.0f, false, false));
    return path;
}

ShipStatic* LaunchCarrierType(const char* name, const std::vector<PathSpec>& paths, const char* stayFamilies = "")
{
    DockFamilyOf("Scout");
    Family(FamilyListMgr::instance()->avoidanceFamily, "SmallRock");
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 50000.0f, vector3(100, 50, 300)));
    type->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    hold->m_parkingCapacity = 10.0f;
    for (const std::string& family : DockPathStatic::SplitNameList(stayFamilies))
        hold->m_stayDockedFamilies.push_back(DockFamilyOf(family.c_str()));
    for (const PathSpec& spec : paths)
        hold->m_staticDockPaths.push_back(MakePath(spec));
    type->setShipHoldStatic(hold);
    // Launched squadrons parade round their carrier.
    SimKit::paradeHost(type);
    return type;
}

// The usual carrier: a dock path in through the stern and a launch path out through the bow.
ShipStatic* PlainCarrier(const char* name)
{
    PathSpec dock;
    dock.start = vector3(0.0f, 0.0f, -600.0f);
    PathSpec launch;
    launch.type = PathType_Launch;
    launch.start = vector3(0.0f, 0.0f, 300.0f);
    return LaunchCarrierType(name, {dock, launch}, "Scout");
}

ShipStatic* ScoutType(const char* name, const char* family = "Scout")
{
    ShipStatic* type = SimKit::flyerRecord(name, 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    type->DockFamily = DockFamilyOf(family);
    SimKit::ableToMove(type, false);
    for (int32_t ability : {AB_Dock, AB_Parade})
        type->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        type->commandData[kind] = SimKit::commandRecord(kind);
    return type;
}

Ship* SpawnAt(const char* type, int32_t player, const vector3& at) { return SimKit::spawnSquadronShip(type, player, at); }

DockCommand* DockingOf(const Squadron* squadron)
{
    return static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
}

const vector3 kSpacing(0.0f, 0.70710677f, -0.70710677f);
const vector3 kHeight(-1.0f, 0.0f, 0.0f);

bool Near(const vector3& a, const vector3& b) { return (a - b).length() < 1e-3f; }

class DockQueueTest : public ::testing::Test {
protected:
    DockQueueTest()
    {
        DockQueue::clearQueueFamilies();
        ScoutType("Q_A", "QA");
        ScoutType("Q_B", "QB");
        ScoutType("Q_U", "QU");
        DockQueue::addQueueFamily("QA", 300.0f, 200.0f);
        DockQueue::addQueueFamily("QB", 500.0f, 100.0f);
    }
    ~DockQueueTest() override { DockQueue::clearQueueFamilies(); }
    Squadron* Make(const char* type) { return SpawnAt(type, 0, vector3::zero)->getSquadron(); }
    static vector3 At(DockQueue& queue, Squadron* squadron)
    {
        vector3 out;
        queue.getQueuePosition(squadron, out);
        return out;
    }
    World world;
};

// One row per family present, in registration order, each row pushing the later ones by its
// depth along the height direction; within a row, spacing apart along the spacing direction.
TEST_F(DockQueueTest, PositionsByFamilyRow)
{
    struct Case {
        const char* what;
        std::vector<const char*> queue;
        std::vector<vector3> expected;
    };
    const Case cases[] = {
        {"three of A, spacing 200", {"Q_A", "Q_A", "Q_A"},
         {vector3::zero, kSpacing * 200.0f, kSpacing * 400.0f}},
        {"B alone stands at base 0", {"Q_B", "Q_B"}, {vector3::zero, kSpacing * 100.0f}},
        {"an A joins: B's row moves to 300", {"Q_B", "Q_A", "Q_B"},
         {kHeight * 300.0f, vector3::zero, kHeight * 300.0f + kSpacing * 100.0f}},
        {"unregistered on top of A and B, all at one place", {"Q_U", "Q_A", "Q_U", "Q_B"},
         {kHeight * 800.0f, vector3::zero, kHeight * 800.0f, kHeight * 300.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DockQueue queue;
        std::vector<Squadron*> squadrons;
        for (const char* type : c.queue) {
            squadrons.push_back(Make(type));
            queue.addToQueue(squadrons.back());
        }
        for (size_t i = 0; i < squadrons.size(); ++i)
            EXPECT_TRUE(Near(At(queue, squadrons[i]), c.expected[i])) << i;
    }
}

TEST_F(DockQueueTest, RemovingTheFrontShiftsItsFamilyAndStrangersStandAtZero)
{
    DockQueue queue;
    Squadron* a[3] = {Make("Q_A"), Make("Q_A"), Make("Q_A")};
    Squadron* b = Make("Q_B");
    for (Squadron* s : {a[0], b, a[1], a[2]})
        queue.addToQueue(s);
    EXPECT_TRUE(Near(At(queue, b), kHeight * 300.0f));
    queue.removeFromQueue(a[0]);
    EXPECT_TRUE(Near(At(queue, a[1]), vector3::zero));
    EXPECT_TRUE(Near(At(queue, a[2]), kSpacing * 200.0f));
    EXPECT_TRUE(Near(At(queue, b), kHeight * 300.0f)) << "the other row stays";
    EXPECT_TRUE(queue.atFrontOfQueue(b));
    Squadron* stranger = Make("Q_A");
    EXPECT_TRUE(Near(At(queue, stranger), vector3::zero)) << "not queued";
    // Handing a place over: the new squadron stands where the old one stood.
    queue.swapQueueSquadron(a[2], stranger);
    EXPECT_TRUE(Near(At(queue, stranger), kSpacing * 200.0f));
    EXPECT_TRUE(queue.isSquadInQueue(stranger));
    EXPECT_FALSE(queue.isSquadInQueue(a[2]));
}

// A name that is no dock family is fatal and the record keeps the index -1: no squadron's family
// ever matches it, so it takes no row.
TEST_F(DockQueueTest, AnUnknownFamilyIsFatalAndTakesNoRow)
{
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    DockQueue::addQueueFamily("NoSuchDockFamily", 1000.0f, 50.0f);
    EXPECT_TRUE(diagnostics.contains("DockQueue.lua: You are adding a family to the dock queue that doesnt exist as a docktype!"));
    ASSERT_EQ(DockQueue::queueFamilies().size(), 3u);
    EXPECT_EQ(DockQueue::queueFamilies().back().family, -1);
    DockQueue queue;
    Squadron* b = Make("Q_B");
    queue.addToQueue(b);
    EXPECT_TRUE(Near(At(queue, b), vector3::zero));
}

class DockChoiceTest : public ::testing::Test {
protected:
    World world{3};
};

// Path choice: cost = queue × 600 + distance to the first point + (reserved ? 600 : 0); preferred
// paths (inside paths for a family that stays docked, latch paths otherwise) first; ties keep the
// lower index.
TEST_F(DockChoiceTest, PathChoiceTable)
{
    ScoutType("PC_SCOUT");
    struct Case {
        const char* what;
        std::vector<PathSpec> paths;
        const char* stay;
        int reserve;  // index of a path reserved beforehand, -1 none
        int queued;   // index of a path with one squadron queued, -1 none
        int expected;
    };
    PathSpec left;
    left.start = vector3(-200.0f, 0.0f, 0.0f);
    PathSpec right;
    right.start = vector3(200.0f, 0.0f, 0.0f);
    PathSpec nearLatch;
    nearLatch.latch = true;
    nearLatch.start = vector3(0.0f, 0.0f, 1900.0f);
    PathSpec farInside;
    farInside.start = vector3(0.0f, 0.0f, -1000.0f);
    PathSpec nearer;
    nearer.start = vector3(0.0f, 0.0f, 1500.0f);
    const Case cases[] = {
        // The scout waits at (0, 0, 2000): both at equal distance.
        {"equal cost: the lower index", {left, right}, "Scout", -1, -1, 0},
        {"a reserved path costs 600 more", {left, right}, "Scout", 0, -1, 1},
        {"a queued squadron costs 600 more", {left, right}, "Scout", -1, 0, 1},
        // 100 away against 3000, but the inside path is preferred for a family that stays.
        {"preferred beats cheaper", {nearLatch, farInside}, "Scout", -1, -1, 1},
        {"latch preferred for a family that does not stay", {farInside, nearLatch}, "", -1, -1, 1},
        {"reserved is still chosen (cost only)", {nearer}, "Scout", 0, -1, 0},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "PC_CARRIER" + std::to_string(serial++);
        LaunchCarrierType(name.c_str(), c.paths, c.stay);
        Ship* carrier = SpawnAt(name.c_str(), 0, vector3::zero);
        Ship* scout = SpawnAt("PC_SCOUT", 0, vector3(0.0f, 0.0f, 2000.0f));
        if (c.reserve >= 0)
            carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(c.reserve))->reserve();
        Ship* other = nullptr;
        if (c.queued >= 0) {
            other = SpawnAt("PC_SCOUT", 0, vector3(0.0f, 0.0f, 5000.0f));
            carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(c.queued))->getDockQueue().addToQueue(
                other->getSquadron());
        }
        DockCommand command(scout->getSquadron(), carrier->getEntID(), false, Command::CO_Order, false, false, true,
                            -1);
        ASSERT_TRUE(command.GetAndReserveBestDockingPath());
        EXPECT_EQ(command.m_dockPathID, c.expected);
        EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(c.expected))->m_reserved &&
                     c.reserve != c.expected)
            << "choosing books nothing";
    }
}

// Carrier choice: never an enemy; the nearer distance band (500 units each); equal scores go to
// the lower id.
TEST(DockCarrierChoiceTest, CarrierChoiceTable)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, float>> carriers;  // player, distance along x
        int expected;                                      // index into carriers, -1 none
    };
    const Case cases[] = {
        {"only an enemy: none", {{2, 1000.0f}}, -1},
        {"an ally's carrier", {{1, 1000.0f}}, 0},
        {"band 2 beats band 4", {{0, 2200.0f}, {0, 1100.0f}}, 1},
        {"one band, equal score: the lower id", {{0, 1100.0f}, {0, 1200.0f}}, 0},
        {"the enemy is nearer but never chosen", {{2, 600.0f}, {0, 3000.0f}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh{3};
        ScoutType("CC_SCOUT");
        PlainCarrier("CC_CARRIER");
        Ship* scout = SpawnAt("CC_SCOUT", 0, vector3::zero);
        std::vector<Ship*> carriers;
        for (const auto& [player, x] : c.carriers)
            carriers.push_back(SpawnAt("CC_CARRIER", player, vector3(x, 0.0f, 0.0f)));
        Ship* chosen = DockCommand::getClosestShipToDockWith(scout, DQO_Any, false, -1);
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : carriers[static_cast<size_t>(c.expected)]);
    }
}

// The docked state is the fourteenth: scripts and saved games know it by that number.
static_assert(DOCKSTATE_Docked == 14, "docked is state 14");

// With only an enemy carrier about, the dock command finds none and finishes in its first update.
TEST_F(DockChoiceTest, NoCarrierEndsTheCommandAtOnce)
{
    ScoutType("NC_SCOUT");
    PlainCarrier("NC_CARRIER");
    SpawnAt("NC_CARRIER", 2, vector3(1000.0f, 0.0f, 0.0f));
    Squadron* squadron = SpawnAt("NC_SCOUT", 0, vector3::zero)->getSquadron();
    ASSERT_TRUE(squadron->orderDockCommand(EntID(), 0, Command::CO_Order, false, false, false, false, -1));
    DockCommand* dock = DockingOf(squadron);
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->update(0.05f));
}

// A carrier without dock paths: the fatal message, and the command ends after its ten failed
// choices (salvage-capture's count), never a crash. An unknown state is fatal and ends it too.
TEST_F(DockChoiceTest, ACarrierWithoutPathsAndUnknownStates)
{
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    ScoutType("NP_SCOUT");
    LaunchCarrierType("NP_CARRIER", {});
    Ship* carrier = SpawnAt("NP_CARRIER", 0, vector3(100.0f, 0.0f, 0.0f));
    Squadron* squadron = SpawnAt("NP_SCOUT", 0, vector3::zero)->getSquadron();
    DockCommand command(squadron, carrier->getEntID(), false, Command::CO_Order, false, false, true, 10);
    int updates = 0;
    while (command.update(0.05f) && updates < 100)
        ++updates;
    EXPECT_EQ(command.m_dockPathFailCount, 0);
    EXPECT_EQ(updates, 10) << "ten failed choices; the next update finds the count spent";
    EXPECT_TRUE(diagnostics.contains("\nShip trying to dock with ship that has no docking paths"));
    EXPECT_TRUE(diagnostics.contains("trying to dock with ship"));

    for (int32_t state : {15, 16, 99}) {
        diagnostics.clear();
        DockCommand odd(squadron, carrier->getEntID(), false, Command::CO_Order, false, false, true, -1);
        odd.m_dockState = state;
        EXPECT_FALSE(odd.update(0.05f)) << state;
        EXPECT_TRUE(diagnostics.contains(state == 15 ? "\nUninitialized DockState!" : "\nUnknown DockState!")) << state;
    }
    for (int32_t state : {8, 42}) {
        diagnostics.clear();
        LaunchCommand odd(squadron, carrier->getEntID(), Command::CO_Internal, false, 0.0f);
        odd.m_launchState = state;
        EXPECT_FALSE(odd.update(0.05f)) << state;
        EXPECT_TRUE(diagnostics.contains(state == 8 ? "\nUninitialized Launch State!" : "\nUnknown DockState!")) << state;
    }
    // Launching from a carrier without paths: the fatal message, and the command waits in its
    // path choice.
    diagnostics.clear();
    LaunchCommand launch(squadron, carrier->getEntID(), Command::CO_Internal, false, 0.0f);
    EXPECT_TRUE(launch.update(0.05f));
    EXPECT_EQ(launch.m_launchState, LAUNCHSTATE_FindBestLaunchPath);
    EXPECT_TRUE(diagnostics.contains("\nShip told to launch from a ship that has no launching paths"));
}

// Told to dock with, or launch from, a ship that has no hold at all: the fatal messages; the dock
// command ends after its failed choices and the launch waits in its path choice, never a crash.
TEST_F(DockChoiceTest, AShipWithoutAHoldIsFatalAndNeverACrash)
{
    QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics diagnostics;
    ScoutType("NH_SCOUT");
    SimKit::plainRecord(EntType::Ship, "NH_HULK", 50000.0f, vector3(100.0f, 50.0f, 300.0f));
    Ship* hulk = SpawnAt("NH_HULK", 0, vector3(100.0f, 0.0f, 0.0f));
    ASSERT_EQ(hulk->getShipHold(), nullptr);
    Squadron* squadron = SpawnAt("NH_SCOUT", 0, vector3::zero)->getSquadron();
    DockCommand command(squadron, hulk->getEntID(), false, Command::CO_Order, false, false, true, 10);
    int updates = 0;
    while (command.update(0.05f) && updates < 100)
        ++updates;
    EXPECT_LT(updates, 100) << "ended";
    EXPECT_TRUE(diagnostics.contains("that has no docking paths"));
    diagnostics.clear();
    LaunchCommand launch(squadron, hulk->getEntID(), Command::CO_Internal, false, 0.0f);
    EXPECT_TRUE(launch.update(0.05f));
    EXPECT_EQ(launch.m_launchState, LAUNCHSTATE_FindBestLaunchPath);
    EXPECT_TRUE(diagnostics.contains("Cannot launch from ship NH_HULK, as it has no shiphold!!"));
}

// A harvester (a squadron with a resource command) chooses, among carriers of one score, the one
// whose hold drops off more; anyone else the lower id.
TEST_F(DockChoiceTest, AHarvesterTakesTheHigherDropOffRateOnEqualScores)
{
    ScoutType("HV_SCOUT");
    PlainCarrier("HV_LOW")->getShipHoldStatic()->m_dropOffRate = 10.0f;
    PlainCarrier("HV_HIGH")->getShipHoldStatic()->m_dropOffRate = 20.0f;
    // Both 1100 and 1200 away: the same 500-unit band, no one else docking.
    Ship* low = SpawnAt("HV_LOW", 0, vector3(1100.0f, 0.0f, 0.0f));
    Ship* high = SpawnAt("HV_HIGH", 0, vector3(-1200.0f, 0.0f, 0.0f));
    ASSERT_LT(low->getID(), high->getID());
    Ship* scout = SpawnAt("HV_SCOUT", 0, vector3::zero);
    EXPECT_EQ(DockCommand::getClosestShipToDockWith(scout, DQO_Any, false, -1), low) << "not harvesting: the lower id";
    Squadron* squadron = scout->getSquadron();
    squadron->setActiveCommand(new SimKit::KitCommand(COMMAND_Resource, squadron));
    EXPECT_EQ(DockCommand::getClosestShipToDockWith(scout, DQO_Any, false, -1), high) << "harvesting: the higher rate";
}

// A dock order given again for the carrier the running command already docks with does not
// replace it: the running command only takes the new order's stay-docked and specific-carrier
// flags, and goes on where it was. An order for another carrier replaces it.
TEST_F(DockChoiceTest, AReissuedOrderToTheSameCarrierOnlyUpdatesTwoFlags)
{
    ScoutType("RI_SCOUT");
    PlainCarrier("RI_CARRIER");
    Ship* carrier = SpawnAt("RI_CARRIER", 0, vector3(1000.0f, 0.0f, 0.0f));
    Ship* other = SpawnAt("RI_CARRIER", 0, vector3(-1000.0f, 0.0f, 0.0f));
    Squadron* squadron = SpawnAt("RI_SCOUT", 0, vector3::zero)->getSquadron();
    DockCommand running(squadron, carrier->getEntID(), false, Command::CO_Internal, false, false, false, -1);
    running.m_dockState = DOCKSTATE_Queue;
    ASSERT_FALSE(running.m_stayDocked);
    ASSERT_FALSE(running.m_orderedToDockWithSpecificShip);
    DockCommand same(squadron, carrier->getEntID(), true, Command::CO_Order, false, false, true, -1);
    EXPECT_FALSE(running.canBeInterrupted(COMMAND_Dock, &same));
    EXPECT_TRUE(running.m_stayDocked);
    EXPECT_TRUE(running.m_orderedToDockWithSpecificShip);
    EXPECT_EQ(running.m_dockState, DOCKSTATE_Queue) << "goes on where it was";
    EXPECT_EQ(running.m_dockWith.getID(), carrier->getID());
    DockCommand elsewhere(squadron, other->getEntID(), false, Command::CO_Order, false, false, true, -1);
    running.m_stayDocked = false;
    EXPECT_TRUE(running.canBeInterrupted(COMMAND_Dock, &elsewhere)) << "another carrier: the new order takes over";
    EXPECT_FALSE(running.m_stayDocked) << "its flags are not taken";
}

// The carrier a squadron flies to dies or goes over to an enemy: before the door the command starts
// again and chooses the other carrier (or, ordered to that one carrier, finds none and ends); past
// the door it ends, handing the squadron to a launch from the carrier.
TEST_F(DockChoiceTest, ACarrierThatDiesOrChangesSidesResetsTheCommandOrEndsItPastTheDoor)
{
    ScoutType("CS_SCOUT");
    PlainCarrier("CS_CARRIER");
    struct Case {
        const char* what;
        bool dies;      // else it changes sides
        bool specific;  // ordered to that carrier
        bool pastDoor;
        bool running;    // the update's answer
        bool otherNext;  // the command then docks with the other carrier
    };
    const Case cases[] = {
        {"dies before the door: the other carrier", true, false, false, true, true},
        {"changes sides before the door: the other carrier", false, false, false, true, true},
        {"ordered to it, it dies: none, the command ends", true, true, false, false, false},
        {"changes sides past the door: the command ends", false, false, true, false, false},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 10000.0f;
        Ship* carrier = SpawnAt("CS_CARRIER", 0, vector3(1000.0f, 0.0f, z));
        Ship* other = SpawnAt("CS_CARRIER", 0, vector3(-3000.0f, 0.0f, z));
        Squadron* squadron = SpawnAt("CS_SCOUT", 0, vector3(0.0f, 0.0f, z))->getSquadron();
        DockCommand command(squadron, c.specific ? carrier->getEntID() : EntID(), false,
                            c.specific ? Command::CO_Order : Command::CO_Internal, false, false, c.specific, -1);
        ASSERT_TRUE(command.update(0.05f));
        ASSERT_EQ(command.m_dockState, DOCKSTATE_FlyToDockShip);
        ASSERT_EQ(command.m_dockWith.getID(), carrier->getID()) << "the nearer first";
        if (c.pastDoor)
            command.m_dockState = DOCKSTATE_DockFormations;
        if (c.dies) {
            carrier->kill();
            world.tick();
        } else {
            carrier->setPlayerOwner(universe->getPlayer(2));
        }
        EXPECT_EQ(command.update(0.05f), c.running);
        if (c.otherNext) {
            EXPECT_EQ(command.m_dockWith.getID(), other->getID());
            EXPECT_EQ(command.m_dockState, DOCKSTATE_FlyToDockShip);
        }
    }
}

// How often a carrier freely chosen is chosen again on the way: every trunc(value × 10) frames of
// the tuning's timeForReChoosingDockShip. A value under 0.1 s gives 0 frames: then every frame
// (a count of 0 cannot divide the frame number).
TEST_F(DockChoiceTest, TheCarrierIsChosenAgainOnItsFramesAndEveryFrameBelowATenth)
{
    ScoutType("RC_SCOUT");
    PlainCarrier("RC_CARRIER");
    // The tuning's defaults (there is no tuning file here), for this test only.
    struct Tuning {
        Tuning()
        {
            QvTest::FatalReportsExpected noFile;
            ITweak::initialize();
        }
        ~Tuning() { ITweak::shutdown(); }
    };
    ASSERT_EQ(ITweak::i(), nullptr);
    Tuning tuning;
    ITweak* tweak = ITweak::i();
    ASSERT_NE(tweak, nullptr);
    ASSERT_EQ(tweak->Docking.timeForReChoosingDockShipTenths, 10u) << "the default: every 10 frames";
    struct Case {
        uint32_t tenths;
        bool again;
    };
    // A fresh world's frame plus the scout's number is far from a multiple of 1000.
    const Case cases[] = {{0u, true}, {1000u, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        z += 20000.0f;
        tweak->Docking.timeForReChoosingDockShipTenths = c.tenths;
        Ship* far = SpawnAt("RC_CARRIER", 0, vector3(0.0f, 0.0f, z + 6000.0f));
        Ship* scout = SpawnAt("RC_SCOUT", 0, vector3(0.0f, 0.0f, z));
        DockCommand command(scout->getSquadron(), EntID(), false, Command::CO_Internal, false, false, false, -1);
        ASSERT_TRUE(command.update(0.05f));
        ASSERT_EQ(command.m_dockWith.getID(), far->getID());
        ASSERT_NE((universe->m_frameCount + scout->getID()) % 1000u, 0u);
        Ship* near = SpawnAt("RC_CARRIER", 0, vector3(0.0f, 0.0f, z - 2000.0f));
        EXPECT_TRUE(command.update(0.05f));
        EXPECT_EQ(command.m_dockWith.getID(), c.again ? near->getID() : far->getID());
    }
}

// Launch path choice for a squadron inside: the lower free inside launch path; when every one is
// taken, the one with the shortest queue, the lower on equal queues.
TEST_F(DockChoiceTest, LaunchPathChoiceTable)
{
    ScoutType("LP_SCOUT");
    PathSpec dock;
    dock.start = vector3(0.0f, 0.0f, -600.0f);
    PathSpec left;
    left.type = PathType_Launch;
    left.start = vector3(-200.0f, 0.0f, 300.0f);
    PathSpec right = left;
    right.start = vector3(200.0f, 0.0f, 300.0f);
    LaunchCarrierType("LP_CARRIER", {dock, left, right}, "Scout");
    struct Case {
        const char* what;
        bool reserved[2];
        int queued[2];
        int expected;
    };
    const Case cases[] = {
        {"both free: the lower", {false, false}, {0, 0}, 1},
        {"the lower taken: the free one", {true, false}, {0, 0}, 2},
        {"both taken: the shorter queue", {true, true}, {1, 0}, 2},
        {"both taken: the shorter queue, the lower", {true, true}, {0, 1}, 1},
        {"both taken, equal queues: the lower", {true, true}, {1, 1}, 1},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 5000.0f;
        Ship* carrier = SpawnAt("LP_CARRIER", 0, vector3(0.0f, 0.0f, z));
        carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        Squadron* squadron = SpawnAt("LP_SCOUT", 0, vector3(0.0f, 0.0f, z))->getSquadron();
        squadron->instantDockWith(carrier->getEntID(), false, false, false, true);
        world.tick();
        for (uint32_t i = 0; i < 2; ++i) {
            DockPath* path = carrier->getShipHold()->getDockLaunchPath(i + 1);
            if (c.reserved[i])
                path->reserve();
            for (int q = 0; q < c.queued[i]; ++q)
                path->getDockQueue().addToQueue(SpawnAt("LP_SCOUT", 0, vector3(3000.0f, 0.0f, z))->getSquadron());
        }
        ASSERT_TRUE(squadron->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, 0.0f));
        world.tick();
        const auto* launch = static_cast<const LaunchCommand*>(squadron->tryToGetCommand(COMMAND_Launch));
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->m_launchPathID, c.expected);
    }
}

// A launch ends with the squadron parading round its carrier; a destroy-on-launch one retires the
// ship at its first update after the delay instead.
TEST(DockLaunchRunTest, ALaunchEndsInAParadeRoundTheCarrierOrTheShipsRetirement)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy on launch" : "a plain launch");
        World world;
        PlainCarrier("LE_CARRIER");
        ScoutType("LE_SCOUT");
        Ship* carrier = SpawnAt("LE_CARRIER", 0, vector3::zero);
        carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        Ship* scout = SpawnAt("LE_SCOUT", 0, vector3::zero);
        const EntID id = scout->getEntID();
        Squadron* squadron = scout->getSquadron();
        squadron->instantDockWith(carrier->getEntID(), false, false, false, true);
        world.tick();
        ASSERT_TRUE(squadron->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, destroy, 0.0f));
        if (destroy) {
            world.tick();
            const Ship* ship = id.getShipPtr();
            EXPECT_TRUE(ship == nullptr || ship->isDead()) << "retired";
            EXPECT_TRUE(carrier->getShipHold()->m_squadsInHold.empty());
            continue;
        }
        for (int tick = 0; tick < kLaunchDeadline && squadron->tryToGetCommand(COMMAND_Launch) != nullptr; ++tick)
            world.tick();
        ASSERT_EQ(squadron->tryToGetCommand(COMMAND_Launch), nullptr);
        const auto* parade = dynamic_cast<const ParadeCommand*>(squadron->getActiveCommand());
        ASSERT_NE(parade, nullptr);
        EXPECT_EQ(parade->getWhatWeAreParadingWith(), carrier);
    }
}

// A retire order: the command parks itself as the inactive command behind a dock command that
// prefers the carrier's inside paths; the ship flies in and the hold, finding the parked retire
// command, retires it.
TEST(DockLaunchRunTest, ARetiringShipDocksAndTheHoldRetiresIt)
{
    World world;
    PlainCarrier("RT_CARRIER");
    ShipStatic* type = ScoutType("RT_SCOUT");
    type->abilities[AB_Retire] = true;
    type->commandData[COMMAND_Retire] = std::make_unique<RetireCommandStaticInfo>();
    Ship* carrier = SpawnAt("RT_CARRIER", 0, vector3::zero);
    carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
    Ship* scout = SpawnAt("RT_SCOUT", 0, vector3(0.0f, 0.0f, -2500.0f));
    const EntID id = scout->getEntID();
    Squadron* squadron = scout->getSquadron();
    ASSERT_TRUE(squadron->orderRetireCommand(0, Command::CO_Order));
    world.tick();
    ASSERT_NE(squadron->m_pInactiveCommand, nullptr);
    EXPECT_EQ(squadron->m_pInactiveCommand->getCommandType(), COMMAND_Retire);
    const DockCommand* dock = DockingOf(squadron);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(squadron->getActiveCommand(), dock);
    EXPECT_EQ(dock->m_dockLatchOverride, 1) << "inside paths first";
    EXPECT_EQ(dock->m_dockWith.getID(), carrier->getID());
    bool retired = false;
    int tick = 0;
    int32_t reached = DOCKSTATE_OrderGiven;
    for (; tick < kDockDeadline && !retired; ++tick) {
        if (const DockCommand* docking = DockingOf(squadron))
            reached = std::max(reached, docking->m_dockState);
        world.tick();
        const Ship* ship = id.getShipPtr();
        retired = ship == nullptr || ship->isDead();
    }
    EXPECT_TRUE(retired);
    EXPECT_GT(tick, 100) << "2500 units at 200 a second come first";
    EXPECT_GE(reached, DOCKSTATE_DockFormations) << "retired as it went in at the end of its path";
}

// Three scouts dock with one carrier: they queue behind the one path, each goes in once the path
// is free, and all three end docked (state 14) inside the hold; ordered out with delays 0, 0.05 and
// 0.1 s they leave by the launch path one after another and the hold ends empty. Twin runs agree.
std::vector<uint64_t> DockAndLaunchThree(bool checks)
{
    World world;
    SimKit::VisualListener visuals;
    PlainCarrier("B3_CARRIER");
    ScoutType("B3_SCOUT");
    Ship* carrier = SpawnAt("B3_CARRIER", 0, vector3::zero);
    carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
    std::vector<Squadron*> scouts;
    for (int i = 0; i < 3; ++i)
        scouts.push_back(SpawnAt("B3_SCOUT", 0, vector3(300.0f * static_cast<float>(i), 0.0f, -2500.0f))->getSquadron());
    for (Squadron* s : scouts)
        s->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false, false, false, false, -1);
    std::vector<uint64_t> digests;
    bool queued = false;
    auto docked = [&] {
        for (Squadron* s : scouts)
            if (DockingOf(s) == nullptr || !DockingOf(s)->isDocked())
                return false;
        return true;
    };
    for (int tick = 0; tick < kDockDeadline && !docked(); ++tick) {
        world.tick();
        digests.push_back(SimKit::digest(*universe));
        queued = queued || carrier->getShipHold()->getDockLaunchPath(0)->getDockQueue().squadronsInQueue() > 0;
    }
    if (checks) {
        EXPECT_TRUE(docked());
        EXPECT_TRUE(queued) << "one path for three: some waited in its queue";
        EXPECT_EQ(carrier->getShipHold()->m_squadsInHold.size(), 3u);
        EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(0)->isReserved()) << "given back";
        for (Squadron* s : scouts) {
            EXPECT_TRUE(s->m_sleeping) << "inside";
            EXPECT_EQ(visuals.trailStates(s->getLeadShip()), std::vector<int>{2}) << "its engines out inside";
            EXPECT_EQ(visuals.dockedInside(s->getLeadShip()), std::vector<const Ent*>{carrier})
                << "no longer drawn, a camera on it turned to the carrier";
        }
    }
    float delay = 0.0f;
    for (Squadron* s : scouts) {
        EXPECT_TRUE(s->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, delay));
        delay += UniverseUpdatePeriod;
    }
    auto out = [&] {
        for (Squadron* s : scouts)
            if (s->tryToGetCommand(COMMAND_Launch) != nullptr || s->tryToGetCommand(COMMAND_Dock) != nullptr)
                return false;
        return true;
    };
    for (int tick = 0; tick < kLaunchDeadline && !out(); ++tick) {
        world.tick();
        digests.push_back(SimKit::digest(*universe));
    }
    if (checks) {
        EXPECT_TRUE(out());
        EXPECT_TRUE(carrier->getShipHold()->m_squadsInHold.empty());
        EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(1)->isReserved());
        EXPECT_TRUE(carrier->getShipHold()->getDockLaunchPath(1)->getDockQueue().isQueueEmpty());
        for (Squadron* s : scouts) {
            // Stopped as the launch starts, left to the engines once out (and again as the ended
            // command is cleaned up).
            EXPECT_EQ(visuals.trailStates(s->getLeadShip()), (std::vector<int>{2, 2, 3, 3}));
            EXPECT_FALSE(s->m_sleeping);
            EXPECT_GT(s->getLeadShip()->getPosition().z, 300.0f) << "out through the bow";
        }
    }
    return digests;
}

// A scout docks with, and launches from, a carrier flying at 60 a second while it turns at 3 degrees
// a second as it does with one at rest: once on the carrier's paths its flights follow the
// carrier's frame, the carrier's motion carrying ship and formation along. Seen from the carrier
// the scout goes in by the stern path as soon from the path's start (give or take a tenth), leaves
// by the bow as soon and ends its launch where it does from a carrier at rest.
struct CarriedRun {
    bool docked = false;
    int dockTicks = 0;
    int pathTicks = 0;  // from the dock path's first point to docked
    bool launched = false;
    int launchTicks = 0;
    vector3 launchEnd;  // in the carrier's frame
};

CarriedRun DockAndLaunchWithACarrierThatMoves(bool moving)
{
    World world;
    PlainCarrier("MV_CARRIER");
    ScoutType("MV_SCOUT");
    Ship* carrier = SpawnAt("MV_CARRIER", 0, vector3::zero);
    carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
    Ship* scout = SpawnAt("MV_SCOUT", 0, vector3(0.0f, 0.0f, -1500.0f));
    Squadron* squadron = scout->getSquadron();
    // The carrier keeps its speed along its heading and its turn (it has no engines of its own).
    const auto fly = [&] {
        if (moving) {
            carrier->setVelocity(carrier->getCoordSys().GetRow(2) * 60.0f);
            carrier->setAngularVelocity(vector3(0.0f, 0.05235988f, 0.0f));
        }
        world.tick();
    };
    const auto inCarrierFrame = [&](const vector3& p) {
        return mulTranspose(p - carrier->getPosition(), carrier->getCoordSys());
    };
    CarriedRun run;
    squadron->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false, false, false, false, -1);
    for (; run.dockTicks < kDockDeadline && !run.docked; ++run.dockTicks) {
        fly();
        const DockCommand* dock = DockingOf(squadron);
        run.docked = dock != nullptr && dock->isDocked();
        if (dock != nullptr && dock->m_dockState >= DOCKSTATE_OpenDoor)
            ++run.pathTicks;
    }
    if (!run.docked)
        return run;
    squadron->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, 0.0f);
    for (; run.launchTicks < kLaunchDeadline && !run.launched; ++run.launchTicks) {
        fly();
        run.launched = squadron->tryToGetCommand(COMMAND_Launch) == nullptr;
    }
    run.launchEnd = inCarrierFrame(squadron->getLeadShip()->getPosition());
    return run;
}

TEST(DockLaunchRunTest, ACarrierThatFliesAndTurnsTakesInAndSendsOutAsOneAtRest)
{
    const CarriedRun still = DockAndLaunchWithACarrierThatMoves(false);
    ASSERT_TRUE(still.docked);
    ASSERT_TRUE(still.launched);
    const CarriedRun moving = DockAndLaunchWithACarrierThatMoves(true);
    ASSERT_TRUE(moving.docked) << "docked with the moving carrier";
    EXPECT_NEAR(moving.pathTicks, still.pathTicks, still.pathTicks / 10) << still.pathTicks;
    ASSERT_TRUE(moving.launched) << "launched from the moving carrier";
    EXPECT_NEAR(moving.launchTicks, still.launchTicks, still.launchTicks / 10) << still.launchTicks;
    EXPECT_LT((moving.launchEnd - still.launchEnd).length(), 50.0f)
        << moving.launchEnd.x << " " << moving.launchEnd.y << " " << moving.launchEnd.z << " / " << still.launchEnd.x
        << " " << still.launchEnd.y << " " << still.launchEnd.z;
}

TEST(DockLaunchRunTest, ACarrierDocksAndLaunchesABatchOfThree)
{
    const std::vector<uint64_t> first = DockAndLaunchThree(true);
    EXPECT_EQ(first, DockAndLaunchThree(false));
}

// The model tool's standard dock path (`pmxtool box --dock`: queue origin, approach, door with the
// carrier's heading, the inside point at the centre) on a small carrier: a scout ordered in from
// behind, from either side or from ahead finds the path free, so no queue lines it up; it flies to
// the approach as it comes, turns on the short way to the door and ends docked inside (state 14),
// with the headings and without. The inside point asks the orientation on arrival, so it must give
// it to the flight: a ship still turning at the door would otherwise hover at the centre for ever.
TEST(DockLaunchRunTest, TheModelToolsStandardPathTakesShipsInFromEverySide)
{
    struct Case {
        bool headings;
        vector3 from;
    };
    const Case cases[] = {
        {true, vector3(0.0f, 0.0f, -2500.0f)}, {true, vector3(2000.0f, 0.0f, 0.0f)},
        {true, vector3(-2000.0f, 300.0f, -500.0f)}, {true, vector3(0.0f, 0.0f, 2500.0f)},
        {false, vector3(2000.0f, 0.0f, 0.0f)},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "headings " << c.headings << " from " << c.from.x << " " << c.from.y << " "
                                        << c.from.z);
        World world;
        // A name per case: the model cache keeps a read model by its type's name.
        const std::string carrierName = "TOOLPATH_CARRIER" + std::to_string(index);
        const std::string scoutName = "TOOLPATH_SCOUT" + std::to_string(index);
        ++index;
        DockFamilyOf("Scout");
        Family(FamilyListMgr::instance()->avoidanceFamily, "SmallRock");
        const vector3 half(40.0f, 30.0f, 100.0f);
        auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, carrierName.c_str(), 50000.0f, half));
        type->abilities[AB_AcceptDocking] = true;
        auto* hold = new ShipHoldStatic();
        hold->m_parkingCapacity = 10.0f;
        hold->m_stayDockedFamilies.push_back(DockFamilyOf("Scout"));
        type->setShipHoldStatic(hold);
        SimKit::paradeHost(type);
        PMXWrite::Model model = PMXWrite::BoxModel(half, false, false);
        model.extras.push_back(PMXWrite::DockChunk(PMXWrite::SampleDockPaths(half, "Scout", 1, c.headings)));
        ASSERT_TRUE(SimKit::loadModelFile(type, model));
        ScoutType(scoutName.c_str());
        Ship* carrier = SpawnAt(carrierName.c_str(), 0, vector3::zero);
        carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        Squadron* scout = SpawnAt(scoutName.c_str(), 0, c.from)->getSquadron();
        scout->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false, false, false, false, -1);
        int32_t state = -1;
        for (int tick = 0; tick < kDockDeadline; ++tick) {
            world.tick();
            const DockCommand* dock = DockingOf(scout);
            state = dock != nullptr ? dock->m_dockState : -1;
            if (state == DOCKSTATE_Docked)
                break;
        }
        EXPECT_EQ(state, DOCKSTATE_Docked);
        EXPECT_EQ(carrier->getShipHold()->m_squadsInHold.size(), 1u);
        EXPECT_TRUE(scout->m_sleeping) << "inside";
    }
}

// The model tool's latch path (`pmxtool box --dock --dock-latch Rider`) on a small carrier: a rider
// ordered in from behind, from the side or from ahead flies down onto the top and ends docked (state
// 14) on the latch path, outside, awake and latched to the carrier; it slides onto its point within
// the latch time and rests there. Ordered out, it leaves by the latch path's linked launch path
// (never the scouts' launch path), lets go of the carrier and flies forward and up off its point;
// both latch paths end free and the hold empty.
TEST(DockLaunchRunTest, TheModelToolsLatchPathHoldsARiderOnTopAndLetsItGoByItsLaunchPath)
{
    const vector3 froms[] = {vector3(0.0f, 0.0f, -2500.0f), vector3(2000.0f, 200.0f, 0.0f), vector3(0.0f, 300.0f, 2500.0f)};
    int index = 0;
    for (const vector3& from : froms) {
        SCOPED_TRACE(testing::Message() << "from " << from.x << " " << from.y << " " << from.z);
        World world;
        const std::string carrierName = "LATCHPATH_CARRIER" + std::to_string(index);
        const std::string riderName = "LATCHPATH_RIDER" + std::to_string(index);
        ++index;
        DockFamilyOf("Scout");
        DockFamilyOf("Rider");
        Family(FamilyListMgr::instance()->avoidanceFamily, "SmallRock");
        const vector3 half(40.0f, 30.0f, 100.0f);
        auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, carrierName.c_str(), 50000.0f, half));
        // As heavy as a carrier: a rider brushing the hull on its way in does not push it away.
        type->mass = 100000.0f;
        type->abilities[AB_AcceptDocking] = true;
        auto* hold = new ShipHoldStatic();
        hold->m_parkingCapacity = 10.0f;
        hold->m_stayDockedFamilies.push_back(DockFamilyOf("Scout"));
        type->setShipHoldStatic(hold);
        SimKit::paradeHost(type);
        PMXWrite::Model model = PMXWrite::BoxModel(half, false, false);
        std::vector<PMXWrite::DockPath> paths = PMXWrite::SampleDockPaths(half, "Scout", 1);
        for (PMXWrite::DockPath& path : PMXWrite::SampleLatchPaths(half, "Rider"))
            paths.push_back(std::move(path));
        model.extras.push_back(PMXWrite::DockChunk(paths));
        ASSERT_TRUE(SimKit::loadModelFile(type, model));
        constexpr int32_t kLatchPath = 2;
        constexpr int32_t kLatchLaunchPath = 3;
        ScoutType(riderName.c_str(), "Rider");
        Ship* carrier = SpawnAt(carrierName.c_str(), 0, vector3::zero);
        carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        Ship* rider = SpawnAt(riderName.c_str(), 0, from);
        Squadron* squadron = rider->getSquadron();
        squadron->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false, false, false, false, -1);
        const LatchManager* latches = carrier->getLatchManager();
        ASSERT_NE(latches, nullptr);
        int32_t state = -1;
        int32_t path = -1;
        for (int tick = 0; tick < kDockDeadline && state != DOCKSTATE_Docked; ++tick) {
            world.tick();
            const DockCommand* dock = DockingOf(squadron);
            state = dock != nullptr ? dock->m_dockState : -1;
            path = dock != nullptr ? dock->m_dockPathID : -1;
        }
        ASSERT_EQ(state, DOCKSTATE_Docked);
        EXPECT_EQ(path, kLatchPath);
        EXPECT_EQ(carrier->getShipHold()->m_squadsInHold.size(), 1u);
        EXPECT_TRUE(latches->isLatchedToEnt(rider));
        EXPECT_TRUE(rider->isLatched());
        EXPECT_FALSE(squadron->m_sleeping) << "outside, on the hull";
        // Ten latch updates at the default latch time bring it onto its point.
        for (int tick = 0; tick < 12; ++tick)
            world.tick();
        EXPECT_TRUE(latches->hasObjectFinishedInterpolation(rider->getEntID()));
        EXPECT_LT((rider->getPosition() - carrier->getPositionOfBSPosition(vector3(0.0f, 1.5f * half.y, 0.0f))).length(),
                  0.01f);

        ASSERT_TRUE(squadron->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, 0.0f));
        std::vector<int32_t> launchPaths;
        for (int tick = 0; tick < kLaunchDeadline && squadron->tryToGetCommand(COMMAND_Launch) != nullptr; ++tick) {
            if (const auto* launch = static_cast<const LaunchCommand*>(squadron->tryToGetCommand(COMMAND_Launch)))
                if (launch->m_launchPathID >= 0 &&
                    std::find(launchPaths.begin(), launchPaths.end(), launch->m_launchPathID) == launchPaths.end())
                    launchPaths.push_back(launch->m_launchPathID);
            world.tick();
        }
        EXPECT_EQ(squadron->tryToGetCommand(COMMAND_Launch), nullptr);
        EXPECT_EQ(launchPaths, std::vector<int32_t>{kLatchLaunchPath});
        EXPECT_FALSE(latches->isLatchedToEnt(rider));
        EXPECT_FALSE(rider->isLatched());
        EXPECT_TRUE(carrier->getShipHold()->m_squadsInHold.empty());
        for (int32_t i : {kLatchPath, kLatchLaunchPath})
            EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(i))->isReserved()) << i;
        // Handed back at the launch path's control point: on its way forward, above the top.
        const vector3 off = mulTranspose(rider->getPosition() - carrier->getPosition(), carrier->getCoordSys());
        EXPECT_GT(off.z, 0.25f * half.z) << "forward off its point";
        EXPECT_GT(off.y, 1.5f * half.y) << "above the top";
    }
}

// A carrier that keeps what docks with it and three fighters 2500 behind it, 300 apart; with
// `formation`, the fighters are one production batch forming a strike group of that formation.
struct CarrierAndThree {
    Ship* carrier = nullptr;
    std::vector<Squadron*> squadrons;
    ShipBatch* batch = nullptr;
};

CarrierAndThree MakeCarrierAndThree(const char* carrierType, const char* fighterType, const char* formation)
{
    PlainCarrier(carrierType);
    ScoutType(fighterType);
    CarrierAndThree made;
    made.carrier = SpawnAt(carrierType, 0, vector3::zero);
    made.carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
    for (int i = 0; i < 3; ++i)
        made.squadrons.push_back(SpawnAt(fighterType, 0, vector3(300.0f * static_cast<float>(i), 0.0f, -2500.0f))->getSquadron());
    if (formation == nullptr)
        return made;
    StrikeGroupFormationManager::getInstance()->addFormation(formation);
    made.batch = ShipBatch::createBatch(3, made.squadrons[0]->m_ship);
    made.squadrons[0]->assignBatch(made.batch, false);
    made.squadrons[1]->assignBatch(made.batch, true);
    made.squadrons[2]->assignBatch(made.batch, true);
    SquadronList listed;
    for (Squadron* squadron : made.squadrons)
        listed.push_back(squadron);
    EXPECT_TRUE(StrikeGroup::formStrikeGroupBatch(listed, formation));
    return made;
}

// A production batch of three in a strike group, ordered to dock: the group docks together with
// the carrier the first of them flies to; the batch always queues, under its leader; at the front
// the leader sends its mates in one by one from the last, a batchling delay apart, and goes last;
// every ship ends docked.
TEST(DockLaunchRunTest, AStrikeGroupBatchQueuesUnderItsLeaderAndDocksMatesFirst)
{
    World world;
    const CarrierAndThree made = MakeCarrierAndThree("SGCARRIER", "SGFIGHTER", "DockWing");
    Ship* carrier = made.carrier;
    const std::vector<Squadron*>& squadrons = made.squadrons;
    ShipBatch* batch = made.batch;
    StrikeGroup* group = squadrons[0]->m_strikeGroup;
    ASSERT_NE(group, nullptr);
    // Only the first is told which carrier; the others follow it through the group.
    squadrons[0]->orderDockCommand(carrier->getEntID(), 0, Command::CO_Internal, false, false, false, false, -1);
    for (size_t i = 1; i < squadrons.size(); ++i)
        squadrons[i]->orderDockCommand(EntID(), 0, Command::CO_Internal, false, false, false, false, -1);
    Squadron* leader = squadrons[0]->getBatchLeader();
    ASSERT_NE(leader, nullptr);
    std::vector<Squadron*> booked;
    bool leaderQueued = false;
    int bookedAt[3] = {-1, -1, -1};
    int tick = 0;
    const auto allDocked = [&] {
        return std::all_of(squadrons.begin(), squadrons.end(), [](Squadron* s) {
            const DockCommand* dock = DockingOf(s);
            return dock != nullptr && dock->m_dockState == DOCKSTATE_Docked;
        });
    };
    for (; tick < 2 * kDockDeadline && !allDocked(); ++tick) {
        world.tick();
        for (size_t i = 0; i < squadrons.size(); ++i) {
            const DockCommand* dock = DockingOf(squadrons[i]);
            if (dock == nullptr)
                continue;
            EXPECT_EQ(dock->m_dockWith.getID(), carrier->getID()) << "one carrier for the group, tick " << tick;
            if (dock->m_dockState == DOCKSTATE_Queue && squadrons[i] == leader)
                leaderQueued = true;
            if (dock->m_dockState >= DOCKSTATE_FlyToDockPathStartPoint && bookedAt[i] < 0) {
                bookedAt[i] = tick;
                booked.push_back(squadrons[i]);
            }
        }
    }
    ASSERT_TRUE(allDocked()) << "within " << tick << " ticks";
    EXPECT_TRUE(leaderQueued) << "a batch of more than one always queues";
    ASSERT_EQ(booked.size(), 3u);
    EXPECT_EQ(booked.back(), leader) << "the leader goes last";
    // Mates released by the leader go from the last ship of the batch towards the second, a
    // batchling delay (1.25 s, 25 ticks) apart.
    std::vector<Squadron*> mates;
    for (uint32_t i = batch->m_count; i-- > 1;) {
        Squadron* mate = batch->m_ships[i]->getSquadron();
        if (mate != leader)
            mates.push_back(mate);
    }
    EXPECT_EQ(std::vector<Squadron*>(booked.begin(), booked.end() - 1), mates);
    const auto at = [&](Squadron* s) { return bookedAt[std::find(squadrons.begin(), squadrons.end(), s) - squadrons.begin()]; };
    EXPECT_GE(at(booked[1]) - at(booked[0]), 25);
    EXPECT_GE(at(leader), at(booked[1]));
}

// The launch delays count down first: 2 s of updates leave the command where it was.
// A batch leaves its carrier together: each member's formation starts one simulation period into
// its launch step instead of after its type's wait before the start (2 s, so the clock starts at
// 1 - 2 = -1); a squadron alone keeps the wait. While a ship of the batch is launching, or parades
// not yet back in its group's layout, the batch is launching (and may neither join nor leave a
// strike group while a launch or that parade runs); once back in layout it is not.
TEST(DockLaunchRunTest, ABatchLaunchesTogetherAndSaysSoUntilItIsBackInLayout)
{
    struct Case {
        const char* what;
        bool batch;
        float clock;  // the launch step's clock as it starts
    };
    const Case cases[] = {{"a batch", true, UniverseUpdatePeriod}, {"alone", false, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        const CarrierAndThree made = MakeCarrierAndThree("BL_CARRIER", "BL_FIGHTER", c.batch ? "LaunchWing" : nullptr);
        Ship* carrier = made.carrier;
        const std::vector<Squadron*>& squadrons = made.squadrons;
        for (Squadron* squadron : squadrons)
            squadron->instantDockWith(carrier->getEntID(), false, false, false, true);
        world.tick();
        Squadron* first = squadrons[0];
        EXPECT_FALSE(StrikeGroup::isBatchLaunching(first)) << "docked";
        for (Squadron* squadron : squadrons)
            ASSERT_TRUE(squadron->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, 0.0f));
        EXPECT_EQ(StrikeGroup::isBatchLaunching(first), c.batch);
        EXPECT_EQ(StrikeGroup::isBatchLaunchingOnly(first), c.batch);
        EXPECT_EQ(StrikeGroup::canBatchJoinStrikeGroup(first), !c.batch) << "a launch refuses";
        EXPECT_EQ(StrikeGroup::canBatchLeaveStrikeGroup(first), !c.batch);
        std::vector<float> clocks(squadrons.size(), 99.0f);
        bool sawParadeOnly = false;
        const auto out = [&] {
            return std::none_of(squadrons.begin(), squadrons.end(),
                                [](Squadron* s) { return s->tryToGetCommand(COMMAND_Launch) != nullptr; });
        };
        for (int tick = 0; tick < kLaunchDeadline && !out(); ++tick) {
            world.tick();
            for (size_t i = 0; i < squadrons.size(); ++i) {
                const auto* launch = static_cast<const LaunchCommand*>(squadrons[i]->tryToGetCommand(COMMAND_Launch));
                if (launch != nullptr && launch->m_launchState == LAUNCHSTATE_LaunchFormations &&
                    launch->m_movementState == 1 && clocks[i] == 99.0f)
                    clocks[i] = launch->m_launchTime;
            }
            if (c.batch && !StrikeGroup::isBatchLaunchingOnly(first) && StrikeGroup::isBatchLaunching(first))
                sawParadeOnly = true;
        }
        ASSERT_TRUE(out());
        for (float clock : clocks)
            EXPECT_FLOAT_EQ(clock, c.clock);
        EXPECT_FALSE(StrikeGroup::isBatchLaunchingOnly(first));
        if (!c.batch)
            continue;
        // Parading until back in the layout: still launching, and no leaving meanwhile.
        EXPECT_TRUE(StrikeGroup::isBatchLaunching(first) || sawParadeOnly);
        for (int tick = 0; tick < kLaunchDeadline && StrikeGroup::isBatchLaunching(first); ++tick) {
            EXPECT_FALSE(StrikeGroup::canBatchLeaveStrikeGroup(first)) << "tick " << tick;
            world.tick();
        }
        EXPECT_FALSE(StrikeGroup::isBatchLaunching(first)) << "back in layout";
        EXPECT_TRUE(StrikeGroup::canBatchLeaveStrikeGroup(first));
    }
}

TEST(DockLaunchRunTest, TheDelayCountsDownFirstAndACarrierDyingMidLaunchLeavesNothing)
{
    World world;
    PlainCarrier("LD_CARRIER");
    ScoutType("LD_SCOUT");
    Ship* carrier = SpawnAt("LD_CARRIER", 0, vector3::zero);
    carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
    Squadron* squadron = SpawnAt("LD_SCOUT", 0, vector3::zero)->getSquadron();
    squadron->instantDockWith(carrier->getEntID(), false, false, false, true);
    world.tick();
    ASSERT_TRUE(DockingOf(squadron)->isDocked());
    ASSERT_TRUE(squadron->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, 2.0f));
    auto* launch = static_cast<LaunchCommand*>(squadron->getActiveCommand());
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(launch->update(0.05f));
        EXPECT_EQ(launch->m_launchState, LAUNCHSTATE_OrderGiven) << i;
    }
    // Past the delay (steps of 0.05 taken off in single precision) it chains through the path
    // choice and the queue and sets the launch up in one update.
    int more = 0;
    while (launch->m_launchState == LAUNCHSTATE_OrderGiven && more < 5) {
        launch->update(0.05f);
        ++more;
    }
    EXPECT_LE(more, 3) << "a crumb of the delay may outlast the 40th step";
    EXPECT_EQ(launch->m_launchState, LAUNCHSTATE_LaunchFormations);
    EXPECT_TRUE(carrier->getShipHold()->getDockLaunchPath(1)->m_reserved);
    carrier->kill();
    EXPECT_FALSE(launch->update(0.05f));
    EXPECT_FALSE(carrier->getShipHold()->getDockLaunchPath(1)->m_reserved);
    EXPECT_TRUE(carrier->getShipHold()->getDockLaunchPath(1)->getDockQueue().isQueueEmpty());
    EXPECT_FALSE(squadron->m_sleeping);
}

// The formation's own flights along a path: a two-point path is flown from index 1 (the first
// point is where the squadron command brought the formation); a launch whose last point has no
// speed limit flies clear at 0.3 of the ship's top speed (200 here), 4000 beyond the last point
// along its forward row; with a limit, at that limit.
TEST(FormationCarrierCommandTest, TwoPointPathsAndTheClearFlight)
{
    for (float limit : {0.0f, 90.0f}) {
        SCOPED_TRACE(limit);
        World world;
        PathSpec dock;
        dock.start = vector3(0.0f, 0.0f, -600.0f);
        PathSpec launch;
        launch.type = PathType_Launch;
        launch.start = vector3(0.0f, 0.0f, 300.0f);
        ShipStatic* type = LaunchCarrierType("FC_CARRIER", {dock, launch});
        const_cast<DockPathPointStatic*>(type->getShipHoldStatic()->getDockPath(1)->getPoint(1))->m_maxSpeed = limit;
        ScoutType("FC_SCOUT");
        Ship* carrier = SpawnAt("FC_CARRIER", 0, vector3::zero);
        Squadron* squadron = SpawnAt("FC_SCOUT", 0, vector3(0.0f, 0.0f, 300.0f))->getSquadron();
        Formation* formation = squadron->m_formation;
        ASSERT_NE(formation, nullptr);
        // A squadron command that leaves the formation's flights alone.
        squadron->setActiveCommand(new SimKit::FixtureMoveCommand(squadron, true));
        formation->Launch(carrier, 1);
        const auto* launching = static_cast<const FormationLaunchCommand*>(formation->getFormationCommand());
        ASSERT_NE(launching, nullptr);
        EXPECT_EQ(launching->getCurrentPointIndex(), 1u) << "the second point first";
        for (int tick = 0; tick < kLaunchDeadline && formation->getFormationCommand() != nullptr; ++tick)
            world.tick();
        ASSERT_EQ(formation->getFormationCommand(), nullptr) << "finished at the last point";
        const FormationTargetInfo* clear = formation->getFlightTarget();
        ASSERT_NE(clear, nullptr);
        EXPECT_FLOAT_EQ(clear->getMaxVelocity(), limit == 0.0f ? 60.0f : limit);
        EXPECT_FALSE(clear->getSlowDownAtGoal());
        EXPECT_TRUE(Near(clear->getDynamicPoint().m_Offset, vector3(0.0f, 0.0f, 4500.0f)));

        // Docking: the formation dock command starts at index 1 too and, at the end of an inside
        // path, takes the formation out of the world.
        formation->Dock(carrier, 0);
        const auto* docking = static_cast<const FormationDockCommand*>(formation->getFormationCommand());
        ASSERT_NE(docking, nullptr);
        EXPECT_EQ(docking->getCurrentPointIndex(), 1u);
        // The path's points have no speed limit: the formation slows to a stop at each.
        world.tick();
        const FormationTargetInfo* toPoint = formation->getFlightTarget();
        ASSERT_NE(toPoint, nullptr);
        EXPECT_EQ(toPoint->getMaxVelocity(), 0.0f);
        EXPECT_TRUE(toPoint->getSlowDownAtGoal());
        for (int tick = 0; tick < kDockDeadline && formation->getFormationCommand() != nullptr; ++tick)
            world.tick();
        EXPECT_EQ(formation->getFormationCommand(), nullptr);
        EXPECT_TRUE(formation->isSleeping()) << "inside";
    }
}

// A carrier whose doors move the joint "DockingAnimationRootForShips": closing door 0 (behind its
// dock path) lifts it 45 units over two seconds, opening door 1 (before its launch path) carries it
// 60 forward over three. The type's animation functions hold each door state off while its
// animation plays and set it when the animation ends, as a door that takes its time.
const char* const kDoorTables =
    "exclusive = { \"DockPathOpen\", \"DockPathClosed\", \"DockPathClosed\", \"DockPathOpen\",\n"
    "              \"DockPathOpen1\", \"DockPathClosed1\", \"DockPathClosed1\", \"DockPathOpen1\" }\n";

const char* const kDoorScript =
    "function DOOR_CARRIER_DockPathClosed_OnSet(obj) setState(obj, 'DockPathClosed', 0) startAnim(obj, 'Lift') end\n"
    "function DOOR_CARRIER_DockPathClosed_OnEnd(obj) setState(obj, 'DockPathClosed', 1) end\n"
    "function DOOR_CARRIER_DockPathOpen1_OnSet(obj) setState(obj, 'DockPathOpen1', 0) startAnim(obj, 'Push') end\n"
    "function DOOR_CARRIER_DockPathOpen1_OnEnd(obj) setState(obj, 'DockPathOpen1', 1) end\n";

constexpr const char* kDoorJoint = "DockingAnimationRootForShips";

// "data:" holds the animation tables and the door script while it lives; the animation system
// runs over them.
struct DoorData {
    DoorData()
    {
        QvTest::WriteFile(dir / "Scripts/MeshAnimation.lua", kDoorTables);
        QvTest::WriteFile(dir / "DOOR_CARRIER.madState", kDoorScript);
        SimKit::aliasFolder("data", dir.Path());
        MadsSystem::Startup();
    }
    ~DoorData()
    {
        MadsSystem::Shutdown();
        SimKit::removeAliasFolder("data", dir.Path());
    }
    QvTest::TempDir dir;
};

ShipStatic* DoorCarrier(const DoorData& data)
{
    PathSpec dock;
    dock.start = vector3(0.0f, 0.0f, -600.0f);
    PathSpec launch;
    launch.type = PathType_Launch;
    launch.start = vector3(0.0f, 0.0f, 300.0f);
    ShipStatic* type = LaunchCarrierType("DOOR_CARRIER", {dock, launch});
    HierarchyStatic* tree = type->model->hierarchy;
    HierarchyTransform at;
    at.position = vector3(0.0f, 20.0f, 0.0f);
    tree->createChild(kDoorJoint, "Root", at);
    tree->getRoot()->updateTransform(vector3::zero, matrix3::ident);
    MadFile::File file;
    file.curves = {{std::string(kDoorJoint) + "_translateY", {{0, 20, 1, 22.5f, 1, 22.5f}, {2, 65, 1, 22.5f, 1, 22.5f}}},
                   {std::string(kDoorJoint) + "_translateZ", {{0, 0, 1, 20, 1, 20}, {3, 60, 1, 20, 1, 20}}}};
    file.animations = {{"Lift", 0.0f, 2.0f, 0.0f, 2.0f, {{kDoorJoint, {0}}}},
                       {"Push", 0.0f, 3.0f, 0.0f, 3.0f, {{kDoorJoint, {1}}}}};
    EXPECT_NE(MadFile::Install(type, file, data.dir / "door.mad", "data:door.mad"), nullptr);
    type->setMADStatic(new MadStateStatic("data:DOOR_CARRIER.madState", "DOOR_CARRIER", nullptr));
    const HierarchyJoint* joint = tree->getJoint(kDoorJoint);
    const ShipHoldStatic* hold = type->getShipHoldStatic();
    for (uint32_t i = 0; i < 2; ++i) {
        auto* path = const_cast<DockPathStatic*>(hold->getDockPath(i));
        path->m_animated = true;
        path->m_doorIndex = static_cast<int32_t>(i);
        path->m_rootJoint = joint;
    }
    return type;
}

// While a door moves, the ship latched to the carrier rides the animated joint: each tick its place
// in the carrier's body space changes by the joint's change. Docking, the ship reaches the path's
// end, is latched there as the door closes and goes inside once it has closed; launching, it is
// latched where it waits and flies off once the door is open.
TEST(FormationCarrierCommandTest, ALatchedShipRidesTheDoorJointByItsChangeEachTick)
{
    DoorData data;
    World world;
    ShipStatic* type = DoorCarrier(data);
    ScoutType("DOOR_SCOUT");
    Ship* carrier = SpawnAt("DOOR_CARRIER", 0, vector3::zero);
    const ShipHoldStatic* hold = type->getShipHoldStatic();
    struct Case {
        const char* what;
        uint32_t path;
        vector3 from;
        vector3 travel;  // of the joint over the whole animation
    };
    const Case cases[] = {
        {"docking, door 0 closing", 0, vector3(0.0f, 0.0f, -700.0f), vector3(0.0f, 45.0f, 0.0f)},
        {"launching, door 1 opening", 1, vector3(0.0f, 0.0f, 300.0f), vector3(0.0f, 0.0f, 60.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DockPathStatic* path = hold->getDockPath(c.path);
        Ship* scout = SpawnAt("DOOR_SCOUT", 0, c.from);
        Squadron* squadron = scout->getSquadron();
        Formation* formation = squadron->m_formation;
        ASSERT_NE(formation, nullptr);
        squadron->setActiveCommand(new SimKit::FixtureMoveCommand(squadron, true));
        if (c.path == 0) {
            formation->Dock(carrier, c.path);
        } else {
            // The squadron's launch command opens the door as it sets the launch up.
            carrier->getMadState()->setState(MADSTATE_DockPathOpen1);
            formation->Launch(carrier, c.path);
        }
        const LatchManager* latches = carrier->getLatchManager();
        const auto where = [&] { return mulTranspose(scout->getPosition() - carrier->getPosition(), carrier->getCoordSys()); };
        const vector3 start = path->getAnimationPosition(carrier);
        vector3 joint = start;
        vector3 ridden = start;  // the joint at the last tick the ship was latched
        vector3 place = where();
        bool settled = false;  // latched and slid onto its point at the tick before
        int riding = 0;        // ticks settled with the joint moving
        for (int tick = 0; tick < kDockDeadline && formation->getFormationCommand() != nullptr; ++tick) {
            world.tick();
            const vector3 jointNow = path->getAnimationPosition(carrier);
            const vector3 placeNow = where();
            const bool latched = latches->isLatchedToEnt(scout);
            if (latched)
                ridden = jointNow;
            const bool settledNow = latched && latches->hasObjectFinishedInterpolation(scout->getEntID());
            if (settled && settledNow && !Near(jointNow, joint)) {
                ++riding;
                EXPECT_LT((placeNow - place - (jointNow - joint)).length(), 1e-3f) << "tick " << tick;
            }
            settled = settledNow;
            joint = jointNow;
            place = placeNow;
        }
        EXPECT_EQ(formation->getFormationCommand(), nullptr) << "finished";
        EXPECT_GT(riding, 10) << "the ride lasts beyond the latch's own slide";
        EXPECT_TRUE(Near(ridden - start, c.travel)) << "latched while the door moved its whole way";
        EXPECT_FALSE(latches->isLatchedToEnt(scout)) << "let go when the door is done";
    }
}

// Every squadron waiting in one of the carrier's dock queues with its waiting place, by path.
std::vector<std::tuple<uint32_t, uint32_t, float, float, float>> DockWaitingPlaces(Ship* carrier)
{
    std::vector<std::tuple<uint32_t, uint32_t, float, float, float>> places;
    ShipHold* hold = carrier->getShipHold();
    for (uint32_t p = 0; hold != nullptr && hold->getDockLaunchPath(p) != nullptr; ++p) {
        DockQueue& queue = hold->getDockLaunchPath(p)->getDockQueue();
        for (Squadron* squadron : queue.m_queue) {
            vector3 at;
            queue.getQueuePosition(squadron, at);
            places.emplace_back(p, squadron->m_id, at.x, at.y, at.z);
        }
    }
    return places;
}

// A game saved while scouts queue and dock, and one saved while they launch: loaded, each plays
// on tick for tick as the running game did, saves again to the same bytes, and its dock queues
// hold their squadrons at the places they waited at.
void SaveRestoreAt(int dockTicks, bool launch, size_t waitingAtLeast = 0)
{
    std::string save;
    std::vector<uint64_t> running;
    std::vector<std::tuple<uint32_t, uint32_t, float, float, float>> waiting;
    uint32_t carrierID = 0;
    // The scouts wait in a row of their own, 250 apart, so that their waiting places differ.
    auto types = [] {
        PlainCarrier("SR_CARRIER");
        ScoutType("SR_SCOUT");
        DockQueue::clearQueueFamilies();
        DockQueue::addQueueFamily("Scout", 300.0f, 250.0f);
    };
    struct ClearQueueFamilies {
        ~ClearQueueFamilies() { DockQueue::clearQueueFamilies(); }
    } const clearFamilies;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        types();
        Ship* carrier = SpawnAt("SR_CARRIER", 0, vector3::zero);
        carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        std::vector<Squadron*> scouts;
        for (int i = 0; i < 3; ++i)
            scouts.push_back(SpawnAt("SR_SCOUT", 0, vector3(300.0f * static_cast<float>(i), 0.0f, -2500.0f))->getSquadron());
        for (Squadron* s : scouts)
            s->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false, false, false, false, -1);
        app.frame(dockTicks);
        if (launch) {
            float delay = 0.0f;
            for (Squadron* s : scouts) {
                s->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order, false, delay);
                delay += UniverseUpdatePeriod;
            }
            app.frame(60);
        }
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        waiting = DockWaitingPlaces(carrier);
        EXPECT_GE(waiting.size(), waitingAtLeast) << "saved while scouts wait in the queue";
        carrierID = carrier->getID();
        running.push_back(SimKit::digest(*universe));
        const std::vector<uint64_t> after = app.frameDigests(200);
        running.insert(running.end(), after.begin(), after.end());
    }
    SimKit::GameApp app(2);
    types();
    ASSERT_TRUE(SimKit::loadGame(save));
    EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), save) << "saved again, the same bytes";
    // The waiting places are not saved: the loaded queue has placed its squadrons again.
    Ship* loadedCarrier = EntID(carrierID).getShipPtr();
    ASSERT_NE(loadedCarrier, nullptr);
    EXPECT_EQ(DockWaitingPlaces(loadedCarrier), waiting);
    EXPECT_EQ(SimKit::digest(*universe), running[0]);
    for (size_t i = 1; i < running.size(); ++i) {
        app.frame();
        ASSERT_EQ(SimKit::digest(*universe), running[i]) << i << " frames after the load";
    }
}

TEST(DockLaunchSaveTest, MidDockAndMidQueue) { SaveRestoreAt(400, false, 1); }

// Two scouts wait one behind the other: the second's place comes back too.
TEST(DockLaunchSaveTest, TwoWaitingInTheQueue) { SaveRestoreAt(450, false, 2); }

TEST(DockLaunchSaveTest, MidLaunch) { SaveRestoreAt(kDockDeadline, true); }

}  // namespace
