// A carrier's hold: which docked squadrons stay and which launch (parking capacity, minimum
// docking time, unloading, repairs one a tick), the launch delays of one tick, path choice, the
// rally point, the first order after launch, a carrier that dies with ships inside and on its
// hull, squadrons docking and launching through the commands in a running game, twin runs and a
// save that restores the hold. Figures are worked by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

constexpr float kTick = 0.05f;
// Generous: a launch waits its type's start time (2 s) and flies the path's two points.
constexpr int kLaunchDeadlineTicks = 2000;

int32_t DockFamily(const char* name)
{
    FamilyList& dock = FamilyListMgr::instance()->dockFamily;
    if (!dock.DoesExist(name, false))
        dock.AddFamily(name);
    return dock.GetFamilyIndex(name, false, true);
}

DockPathStatic* Path(PathType type, bool latch, const char* families, int points = 2)
{
    for (const std::string& family : DockPathStatic::SplitNameList(families))
        DockFamily(family.c_str());
    DockPathStatic* path = DockPathStatic::create(type, latch, families, false, false, false, 0, nullptr);
    for (int i = 0; i < points; ++i)
        path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, 100.0f * static_cast<float>(i)), matrix3::ident,
                                                   false, 10.0f, 0.0f, false, false));
    return path;
}

struct CarrierSpec {
    float capacity = 2.0f;
    const char* stayFamilies = "Fighter";
    float dropOffRate = 0.0f;
    float defaultRepair = 0.0f;
};

// A carrier: a dock and a launch path for fighters, the hold ability, the given hold values.
ShipStatic* CarrierType(const char* name, const CarrierSpec& spec = CarrierSpec())
{
    DockFamily("Fighter");
    // The avoidance family a launch compares with (the tuning's default name).
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    if (!avoidance.DoesExist("SmallRock", false))
        avoidance.AddFamily("SmallRock");
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 5000.0f, vector3(100, 50, 200)));
    type->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    hold->m_parkingCapacity = spec.capacity;
    hold->m_dropOffRate = spec.dropOffRate;
    hold->m_defaultRepairRate = spec.defaultRepair;
    for (const std::string& family : DockPathStatic::SplitNameList(spec.stayFamilies))
        hold->m_stayDockedFamilies.push_back(DockFamily(family.c_str()));
    hold->m_staticDockPaths.push_back(Path(PathType_Dock, false, "Fighter"));
    hold->m_staticDockPaths.push_back(Path(PathType_Launch, false, "Fighter"));
    type->setShipHoldStatic(hold);
    SimKit::paradeHost(type);
    return type;
}

// A fighter of a dock family that can launch and move (move record's flag clear).
ShipStatic* FighterType(const char* name, const char* family = "Fighter", float holdSlots = 1.0f)
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 100.0f, vector3(5, 2, 8)));
    type->DockFamily = DockFamily(family);
    type->holdSlots = holdSlots;
    type->commandData[COMMAND_Launch] = SimKit::commandRecord(COMMAND_Launch);
    // It flies out along the launch path, and on to the carrier's parade.
    SimKit::ableToMove(type, false);
    type->controllerType = "Ship";
    type->mainEngineMaxSpeed = 200.0f;
    type->abilities[AB_Parade] = true;
    type->commandData[COMMAND_Parade] = SimKit::commandRecord(COMMAND_Parade);
    return type;
}

Ship* SpawnForHold(const char* type, int32_t player = 0, const vector3& at = vector3::zero)
{
    return SimKit::spawnSquadronShip(type, player, at);
}

DockCommand* DockOf(const Squadron* squadron)
{
    return static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
}

// Docked at once and taken into the hold, as the dock command does at the end of its path.
Squadron* Dock(Ship* carrier, Ship* ship, bool readyToLaunch = true)
{
    Squadron* squadron = ship->getSquadron();
    squadron->instantDockWith(carrier->getEntID(), false, false, false, false);
    carrier->getShipHold()->addToHold(squadron);
    if (readyToLaunch)
        DockOf(squadron)->m_launchTime = 0.0f;
    return squadron;
}

bool Launching(const Squadron* squadron)
{
    return squadron->getActiveCommand() != nullptr && squadron->getActiveCommand()->getCommandType() == COMMAND_Launch;
}

std::vector<Squadron*> InHold(const ShipHold* hold) { return {hold->m_squadsInHold.begin(), hold->m_squadsInHold.end()}; }

// The events published while it lives.
class Events : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* docked = dynamic_cast<const GameEvent_ShipDocked*>(&event))
            m_docked.push_back({docked->m_dockingShip.getID(), docked->m_carrier.getID()});
        if (const auto* collected = dynamic_cast<const GameEvent_ShipResourceCollection*>(&event))
            m_collections.push_back(collected->m_status);
        if (const auto* done = dynamic_cast<const GameEvent_CommandCompelete*>(&event)) {
            if (done->m_commandType == COMMAND_Launch) {
                m_launched.push_back(done->m_squadron);
                const Command* next = done->m_squadron->getActiveCommand();
                m_afterLaunch.push_back(next != nullptr ? next->getCommandType() : -1);
            }
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_docked;
    std::vector<int32_t> m_collections;
    // The squadrons whose launch finished, in order.
    std::vector<Squadron*> m_launched;
    // The command each of them had when its launch finished.
    std::vector<int32_t> m_afterLaunch;
};

// Players 0 and 1 are allies, player 2 an enemy.
class ShipHoldTest : public ::testing::Test {
protected:
    World world{3};
};

// Capacity 2, three empty, repaired fighters of a stay-docked family, one slot each: slots 1 and 2
// are within the capacity, the third is past it and is the only one launched.
TEST_F(ShipHoldTest, UpToTheLimitTwoStayAndTheThirdLaunches)
{
    CarrierType("CARRIER");
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    ShipHold* hold = carrier->getShipHold();
    ASSERT_NE(hold, nullptr);
    hold->setAutoLaunch(ShipHoldStayDockedUpToLimit);
    std::vector<Squadron*> fighters;
    for (int i = 0; i < 3; ++i)
        fighters.push_back(Dock(carrier, SpawnForHold("FIGHTER")));
    ASSERT_EQ(InHold(hold), fighters);
    EXPECT_EQ(hold->getUIOrder(), fighters);

    SquadronList past(SquadronList::SL_Transient);
    EXPECT_EQ(hold->getSquadronsPastParkingCapacity(past), 3.0f);
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0], fighters[2]);

    hold->update(kTick);
    EXPECT_FALSE(Launching(fighters[0]));
    EXPECT_FALSE(Launching(fighters[1]));
    ASSERT_TRUE(Launching(fighters[2]));
    EXPECT_EQ(hold->getUIOrder(), (std::vector<Squadron*>{fighters[0], fighters[1]})) << "out of the launch menu";
    EXPECT_EQ(InHold(hold), fighters) << "still inside until the launch command takes it out";
    EXPECT_TRUE(hold->UIChangedSinceLastView());
    EXPECT_FALSE(hold->UIChangedSinceLastView());

    // Another tick launches nothing more: the two are within the capacity.
    hold->update(kTick);
    EXPECT_FALSE(Launching(fighters[0]));
    EXPECT_FALSE(Launching(fighters[1]));
}

// Which squadrons fall beyond the capacity. Tokens name batches (-1: none); every squadron is
// parked with the slots given.
TEST_F(ShipHoldTest, ParkingCapacityKeepsABatchThatStraddlesTheLimitWhole)
{
    struct Case {
        const char* what;
        float capacity;
        std::vector<int32_t> batches;
        std::vector<size_t> past;
    };
    const Case cases[] = {
        {"three singles, room for two", 2.0f, {-1, -1, -1}, {2}},
        {"a batch of two from slot 2 to 3", 2.0f, {-1, 7, 7}, {}},
        {"the batch starts past the limit", 1.0f, {-1, 7, 7, -1}, {1, 2, 3}},
        {"a batch of three over a limit of two, then a single", 2.0f, {7, 7, 7, -1}, {3}},
        {"everything fits", 4.0f, {-1, 7, 7, -1}, {}},
        {"no room", 0.0f, {-1, -1}, {0, 1}},
    };
    FighterType("FIGHTER");
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "CARRIER" + std::to_string(index++);
        CarrierSpec spec;
        spec.capacity = c.capacity;
        CarrierType(name.c_str(), spec);
        Ship* carrier = SpawnForHold(name.c_str());
        std::vector<Squadron*> squadrons;
        for (int32_t batch : c.batches) {
            Ship* fighter = SpawnForHold("FIGHTER");
            fighter->getSquadron()->m_batchToken = batch;
            squadrons.push_back(Dock(carrier, fighter));
        }
        SquadronList past(SquadronList::SL_Transient);
        carrier->getShipHold()->getSquadronsPastParkingCapacity(past);
        std::vector<Squadron*> expected;
        for (size_t i : c.past)
            expected.push_back(squadrons[i]);
        EXPECT_EQ(std::vector<Squadron*>(past.begin(), past.end()), expected) << c.what;
    }
}

// Squadrons of one batch go next to each other in the hold: A(K), B(K), C then S(K) → A, B, S, C.
TEST_F(ShipHoldTest, ABatchEntersNextToItsRelatives)
{
    CarrierType("CARRIER");
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    std::vector<Squadron*> s;
    ShipBatch* k = ShipBatch::createBatch(3, nullptr);
    k->m_token = 4;
    for (int32_t batch : {4, 4, -1, 4}) {
        Ship* fighter = SpawnForHold("FIGHTER");
        if (batch == 4)
            fighter->getSquadron()->assignBatch(k, true);
        s.push_back(Dock(carrier, fighter));
    }
    EXPECT_EQ(InHold(carrier->getShipHold()), (std::vector<Squadron*>{s[0], s[1], s[3], s[2]}));
    EXPECT_EQ(carrier->getShipHold()->getUIOrder(), s) << "the launch menu keeps the order of entry";
}

// The three settings, and a fighter whose family is not a stay-docked one.
TEST_F(ShipHoldTest, TheLaunchSettingDecidesWithinTheCapacity)
{
    struct Case {
        AutoLaunchSetting setting;
        const char* family;
        bool stayDocked;  // the dock command's own flag
        bool launches;
    };
    const Case cases[] = {
        {ShipHoldLaunch, "Fighter", false, true},
        {ShipHoldStayDockedUpToLimit, "Fighter", false, false},
        {ShipHoldStayDockedUpToLimit, "Corvette", false, true},
        {ShipHoldStayDockedAlways, "Corvette", false, false},
        {ShipHoldLaunch, "Fighter", true, false},
    };
    CarrierSpec spec;
    spec.capacity = 10.0f;
    CarrierType("CARRIER", spec);
    // Both families use the carrier's paths.
    ShipHoldStatic* paths = static_cast<ShipStatic*>(staticGet(EntType::Ship, "CARRIER", false))->getShipHoldStatic();
    paths->m_staticDockPaths.push_back(Path(PathType_Dock, false, "Corvette"));
    paths->m_staticDockPaths.push_back(Path(PathType_Launch, false, "Corvette"));
    FighterType("FIGHTER", "Fighter");
    FighterType("CORVETTE", "Corvette");
    for (const Case& c : cases) {
        Ship* carrier = SpawnForHold("CARRIER");
        carrier->getShipHold()->setAutoLaunch(c.setting);
        Squadron* squadron = Dock(carrier, SpawnForHold(std::string(c.family) == "Fighter" ? "FIGHTER" : "CORVETTE"));
        DockOf(squadron)->m_stayDocked = c.stayDocked;
        carrier->getShipHold()->update(kTick);
        EXPECT_EQ(Launching(squadron), c.launches) << c.setting << " " << c.family << " " << c.stayDocked;
    }
}

// The hold sets the minimum docking time (0.2 s by default) and the dock command counts it down a
// tick at a time: nothing launches in the first four ticks (0.2 s); the launch comes by the sixth.
// A fighter that brings 6 units unloads 20 × 0.05 = 1 unit a tick for six ticks (the player gains
// all 6, the sixth tick reports the ship emptied) and launches at the seventh tick, not before.
TEST_F(ShipHoldTest, NoLaunchWithinTheMinimumDockingTimeNorBeforeUnloadingEnds)
{
    struct Case {
        int32_t units;
        int firstTickAllowed;
        int lastTickAllowed;
    };
    for (const Case& c : {Case{0, 5, 6}, Case{6, 7, 7}}) {
        World fresh;
        CarrierSpec spec;
        spec.capacity = 0.0f;
        spec.dropOffRate = 20.0f;
        CarrierType("CARRIER", spec);
        FighterType("FIGHTER");
        Events events;
        Ship* carrier = SpawnForHold("CARRIER");
        Ship* fighter = SpawnForHold("FIGHTER");
        fighter->increaseResources(QV2_Fixed<10>(c.units), 0);
        Player* owner = fighter->getPlayerOwner();
        const int32_t before = owner->getNumResourceUnits();
        Squadron* squadron = Dock(carrier, fighter, false);
        EXPECT_EQ(DockOf(squadron)->m_launchTime, 0.2f);
        ASSERT_EQ(events.m_docked.size(), 1u);
        EXPECT_EQ(events.m_docked[0], std::make_pair(fighter->getID(), carrier->getID()));
        EXPECT_EQ(fighter->getVelocity(), vector3::zero);

        int launchedAt = 0;
        for (int tick = 1; tick <= 8 && launchedAt == 0; ++tick) {
            fresh.tick();
            // The launch replaced the dock command.
            if (DockOf(squadron) == nullptr)
                launchedAt = tick;
        }
        EXPECT_GE(launchedAt, c.firstTickAllowed) << c.units;
        EXPECT_LE(launchedAt, c.lastTickAllowed) << c.units;
        EXPECT_EQ(owner->getNumResourceUnits() - before, c.units);
        EXPECT_EQ(fighter->getResources().Raw(), 0);
        EXPECT_EQ(events.m_collections, c.units > 0 ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    }
}

// Repair rate 100 a second: 5 health a tick, to one squadron only, the last damaged one in hold
// order; a squadron under repair does not launch; the last step stops exactly at the maximum.
TEST_F(ShipHoldTest, OneRepairATickToTheLastDamagedInHoldOrder)
{
    struct Case {
        const char* what;
        std::vector<float> health;   // of 100, in hold order
        std::vector<float> after;    // after one tick
    };
    const Case cases[] = {
        {"all three damaged", {50.0f, 50.0f, 50.0f}, {50.0f, 50.0f, 55.0f}},
        {"the last one whole", {50.0f, 60.0f, 100.0f}, {50.0f, 65.0f, 100.0f}},
        {"one point short", {50.0f, 99.0f, 100.0f}, {50.0f, 100.0f, 100.0f}},
    };
    CarrierSpec spec;
    spec.capacity = 10.0f;
    spec.defaultRepair = 100.0f;
    CarrierType("CARRIER", spec);
    FighterType("FIGHTER");
    for (const Case& c : cases) {
        Ship* carrier = SpawnForHold("CARRIER");
        carrier->getShipHold()->setAutoLaunch(ShipHoldLaunch);
        std::vector<Ship*> fighters;
        for (float health : c.health) {
            Ship* fighter = SpawnForHold("FIGHTER");
            fighter->setCurrentHealth(health);
            Dock(carrier, fighter);
            fighters.push_back(fighter);
        }
        carrier->getShipHold()->update(kTick);
        for (size_t i = 0; i < fighters.size(); ++i) {
            EXPECT_EQ(fighters[i]->getCurrentHealth(), c.after[i]) << c.what << " " << i;
            EXPECT_EQ(Launching(fighters[i]->getSquadron()), c.health[i] == 100.0f) << c.what << " " << i;
        }
    }
}

// A family's own rate beats the default one.
TEST_F(ShipHoldTest, TheRepairRateOfTheDockFamily)
{
    CarrierSpec spec;
    spec.capacity = 10.0f;
    spec.defaultRepair = 100.0f;
    ShipStatic* type = CarrierType("CARRIER", spec);
    type->getShipHoldStatic()->m_repairRates[DockFamily("Fighter")] = 20.0f;
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    Ship* fighter = SpawnForHold("FIGHTER");
    fighter->setCurrentHealth(50.0f);
    Dock(carrier, fighter);
    carrier->getShipHold()->update(kTick);
    EXPECT_EQ(fighter->getCurrentHealth(), 51.0f) << "20 × 0.05";
    EXPECT_EQ(type->getShipHoldStatic()->getRepairRateFor(DockFamily("Corvette")), 100.0f);
}

// Launched in one tick: delays 0, 0.05 and 0.10 from the last squadron to the first.
TEST_F(ShipHoldTest, SquadronsLaunchedInOneTickLeaveOnePeriodApart)
{
    CarrierSpec spec;
    spec.capacity = 0.0f;
    CarrierType("CARRIER", spec);
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    std::vector<Squadron*> s;
    for (int i = 0; i < 3; ++i)
        s.push_back(Dock(carrier, SpawnForHold("FIGHTER")));
    carrier->getShipHold()->update(kTick);
    const float expected[3] = {0.1f, 0.05f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Launching(s[static_cast<size_t>(i)])) << i;
        const auto* launch = static_cast<const LaunchCommand*>(s[static_cast<size_t>(i)]->getActiveCommand());
        EXPECT_EQ(launch->m_launchDelay, expected[i]) << i;
        EXPECT_EQ(launch->m_launchFrom, carrier->getEntID());
        EXPECT_EQ(launch->m_commandOrigin, Command::CO_Internal);
    }
}

// A refused launch leaves the squadron inside, and its delay is not used up: the next squadron
// gets the delay it would have had.
TEST_F(ShipHoldTest, ARefusedLaunchLeavesTheSquadronInsideForTheNextTick)
{
    CarrierSpec spec;
    spec.capacity = 0.0f;
    CarrierType("CARRIER", spec);
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    Squadron* first = Dock(carrier, SpawnForHold("FIGHTER"));
    Squadron* second = Dock(carrier, SpawnForHold("FIGHTER"));
    // A batch mate still in the final approach: the dock commands refuse the launches.
    Squadron* mate = SpawnForHold("FIGHTER")->getSquadron();
    ShipBatch* batch = ShipBatch::createBatch(3, nullptr);
    for (Squadron* squadron : {first, second, mate})
        squadron->assignBatch(batch, true);
    auto* approach = new DockCommand(mate, carrier->getEntID(), false, Command::CO_Internal, false, false, false, -1);
    approach->m_dockState = 8;
    mate->setActiveCommand(approach);
    carrier->getShipHold()->update(kTick);
    EXPECT_FALSE(Launching(first));
    EXPECT_FALSE(Launching(second));
    EXPECT_EQ(carrier->getShipHold()->getUIOrder(), (std::vector<Squadron*>{first, second}));
    approach->m_dockState = DOCKSTATE_Docked;
    carrier->getShipHold()->update(kTick);
    ASSERT_TRUE(Launching(first));
    EXPECT_EQ(static_cast<const LaunchCommand*>(first->getActiveCommand())->m_launchDelay, 0.05f);
}

// Two suitable paths, the first a latch path: preferLatch picks the first, else the second. A path
// of one point is reported when the hold is made, keeps its live path (indices still match) and
// is never offered.
TEST_F(ShipHoldTest, PathChoiceAndPathsOfFewerThanTwoPoints)
{
    DockFamily("Fighter");
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "LATCHER", 5000.0f, vector3(100, 50, 200)));
    type->abilities[AB_AcceptDocking] = true;
    auto* data = new ShipHoldStatic();
    data->m_staticDockPaths.push_back(Path(PathType_Dock, true, "Fighter"));
    data->m_staticDockPaths.push_back(Path(PathType_Dock, false, "Fighter"));
    data->m_staticDockPaths.push_back(Path(PathType_Dock, false, "Fighter", 1));
    data->m_staticDockPaths.push_back(Path(PathType_Launch, false, "Fighter", 0));
    data->m_staticDockPaths.push_back(Path(PathType_Launch, false, "Corvette"));
    type->setShipHoldStatic(data);
    FighterType("FIGHTER");

    Ship* carrier = nullptr;
    {
        SimKit::Diagnostics diagnostics;
        QvTest::FatalReportsExpected fatal;
        carrier = SpawnForHold("LATCHER");
        EXPECT_EQ(diagnostics.fatalCount(), 2u);
        EXPECT_TRUE(diagnostics.contains("A dockingpath (number 2) with only one point was found in ship LATCHER."));
        EXPECT_TRUE(diagnostics.contains("A dockingpath (number 3) with zero points was found in ship LATCHER."));
    }
    ShipHold* hold = carrier->getShipHold();
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_NE(hold->getDockLaunchPath(i), nullptr) << i;
    EXPECT_EQ(hold->getDockLaunchPath(5), nullptr);
    EXPECT_EQ(hold->getDockLaunchPath(0)->m_dockPathPoints.size(), 2u);
    EXPECT_EQ(hold->getDockLaunchPath(2)->m_dockPathPoints.size(), 1u);

    Squadron* squadron = SpawnForHold("FIGHTER")->getSquadron();
    EXPECT_EQ(hold->getPathFor(squadron, PathType_Dock, true), data->getDockPath(0));
    EXPECT_EQ(hold->getPathFor(squadron, PathType_Dock, false), data->getDockPath(1));
    EXPECT_EQ(hold->getPathFor(squadron, PathType_Launch, false), nullptr) << "the zero-point path is never offered";
    EXPECT_EQ(hold->getNumPathsFor(squadron->m_ship, true), 2u);
    EXPECT_EQ(hold->getNumPathsFor(squadron->m_ship, false), 0u);
    EXPECT_FALSE(hold->canHoldShipsInside());
    EXPECT_TRUE(hold->shipHoldHasNoCurrentDockLaunchActivity());
    hold->getDockLaunchPath(1)->reserve();
    EXPECT_FALSE(hold->shipHoldHasNoCurrentDockLaunchActivity());
}

// Rally point: the heading is horizontal; a point nearer than 1500 falls back to the carrier at the
// next tick; a point at 1500 or more stays a point.
TEST_F(ShipHoldTest, TheRallyPointAndItsFallBackToTheCarrier)
{
    CarrierType("CARRIER");
    Ship* carrier = SpawnForHold("CARRIER", 0, vector3(100.0f, 0.0f, 0.0f));
    ShipHold* hold = carrier->getShipHold();
    EXPECT_EQ(hold->getRallyObject(), carrier->getEntID()) << "starts as the carrier";

    struct Heading {
        vector3 point;
        vector3 heading;
    };
    for (const Heading& h : {Heading{vector3(400.0f, 100.0f, 400.0f), vector3(0.6f, 0.0f, 0.8f)},
                             Heading{vector3(100.0f, 500.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f)}}) {
        hold->setRallyPoint(h.point);
        EXPECT_EQ(hold->getRallyPoint(), h.point);
        EXPECT_NEAR(hold->getRallyPointHeading().x, h.heading.x, 1e-6f);
        EXPECT_EQ(hold->getRallyPointHeading().y, 0.0f);
        EXPECT_NEAR(hold->getRallyPointHeading().z, h.heading.z, 1e-6f);
        EXPECT_EQ(hold->getRallyObject(), EntID());
    }

    struct Case {
        float distance;
        bool fallsBack;
    };
    for (const Case& c : {Case{1000.0f, true}, Case{1499.0f, true}, Case{1500.0f, false}, Case{2000.0f, false}}) {
        hold->setRallyPoint(vector3(100.0f + c.distance, 0.0f, 0.0f));
        hold->update(kTick);
        EXPECT_EQ(hold->getRallyObject() == carrier->getEntID(), c.fallsBack) << c.distance;
    }

    // Following an object: the point and heading are the object's.
    Ship* other = SpawnForHold("CARRIER", 0, vector3(5000.0f, 0.0f, 0.0f));
    hold->setRallyObject(other->getEntID());
    EXPECT_EQ(hold->getRallyPoint(), vector3(5000.0f, 0.0f, 0.0f));
    other->setTransform(vector3(6000.0f, 0.0f, 0.0f), matrix3::ident);
    hold->update(kTick);
    EXPECT_EQ(hold->getRallyPoint(), vector3(6000.0f, 0.0f, 0.0f));
    EXPECT_EQ(hold->getRallyPointHeading(), vector3(0.0f, 0.0f, 1.0f));
}

// The first order after a launch, by rally object: none (the tick of the fall-back) → rally
// parade round the carrier; the carrier itself → no order; another own ship with no parade
// formation → move to it; an enemy ship → attack (the fighter can attack); a squadron told to
// stay inactive → none.
TEST_F(ShipHoldTest, TheFirstOrderAfterLaunchFollowsTheRallyObject)
{
    CarrierSpec spec;
    spec.capacity = 0.0f;
    CarrierType("CARRIER", spec);
    ShipStatic* fighterType = FighterType("FIGHTER");
    fighterType->abilities[AB_Attack] = true;
    fighterType->commandData[COMMAND_Attack] = std::make_unique<AttackCommandStaticInfo>(0);
    fighterType->abilities[AB_Parade] = true;
    fighterType->commandData[COMMAND_Parade] = SimKit::commandRecord(COMMAND_Parade);
    fighterType->abilities[AB_Move] = true;
    // The order waits behind the launch, which nothing replaces, and runs once the launch is out.
    struct Case {
        const char* what;
        int rally;  // 0 fall-back point, 1 the carrier, 2 an own ship, 3 an enemy ship
        bool inactive;
        int order;  // the waiting command's kind, -1 none
    };
    const Case cases[] = {
        {"fall-back tick", 0, false, COMMAND_RallyParade},
        {"the carrier", 1, false, -1},
        {"an own ship", 2, false, COMMAND_MoveToEnt},
        {"an enemy ship", 3, false, COMMAND_Attack},
        {"inactive when docked", 0, true, -1},
    };
    for (const Case& c : cases) {
        Ship* carrier = SpawnForHold("CARRIER");
        ShipHold* hold = carrier->getShipHold();
        if (c.rally == 0)
            hold->setRallyPoint(vector3(500.0f, 0.0f, 0.0f));
        else if (c.rally == 2)
            hold->setRallyObject(SpawnForHold("FIGHTER", 0, vector3(3000, 0, 0))->getEntID());
        else if (c.rally == 3)
            hold->setRallyObject(SpawnForHold("FIGHTER", 2, vector3(3000, 0, 0))->getEntID());
        Squadron* squadron = Dock(carrier, SpawnForHold("FIGHTER"));
        squadron->m_inactiveWhenDocked = c.inactive;
        hold->update(kTick);
        ASSERT_TRUE(Launching(squadron)) << c.what;
        const Command* waiting = squadron->m_pFrustratedCommand;
        EXPECT_EQ(waiting != nullptr ? static_cast<int>(waiting->getCommandType()) : -1, c.order) << c.what;
        if (waiting != nullptr) {
            EXPECT_EQ(waiting->getCommandOrigin(), Command::CO_Internal) << c.what;
            // Out of the hold and clear of the launch path, the squadron turns to it.
            for (int tick = 0; tick < kLaunchDeadlineTicks && Launching(squadron); ++tick)
                world.tick();
            ASSERT_NE(squadron->getActiveCommand(), nullptr) << c.what;
            EXPECT_EQ(static_cast<int>(squadron->getActiveCommand()->getCommandType()), c.order) << c.what;
        }
        if (c.rally == 0) {
            EXPECT_EQ(hold->getRallyObject(), carrier->getEntID()) << "fell back";
        }
    }
}

// The rally-point marker: never for the carrier itself; always, or for a selected carrier.
TEST_F(ShipHoldTest, TheRallyPointMarkerFollowsTheOverlaySettings)
{
    CarrierType("CARRIER");
    Ship* carrier = SpawnForHold("CARRIER");
    ShipHold* hold = carrier->getShipHold();
    struct Case {
        bool carrierIsRally;
        bool always;
        bool forSelected;
        bool selected;
        bool drawn;
    };
    const Case cases[] = {
        {true, true, true, true, false},   {false, true, false, false, true}, {false, false, true, false, false},
        {false, false, true, true, true},  {false, false, false, true, false},
    };
    TacticalOverlay* overlay = TacticalOverlay::i();
    const uint32_t switches = overlay->getCurrentSwitches();
    for (const Case& c : cases) {
        if (c.carrierIsRally)
            hold->setRallyObject(carrier->getEntID());
        else
            hold->setRallyPoint(vector3(5000.0f, 0.0f, 0.0f));
        overlay->setSwitch(TacticalOverlay::TO_RallyPointsAll, c.always);
        overlay->setSwitch(TacticalOverlay::TO_RallyPointsSelected, c.forSelected);
        carrier->setSelected(c.selected);
        SimKit::CallRecorder recorder;
        hold->displayRallyPoint();
        EXPECT_EQ(recorder.count("TacticalOverlay::displayRallyPoint"), c.drawn ? 1u : 0u)
            << c.carrierIsRally << c.always << c.forSelected << c.selected;
    }
    overlay->setCurrentSwitches(switches);
}

// The lists on the way in: a squadron stays interested and docking only while its active command
// is a dock command for this carrier that is not docked yet; one destroyed leaves every list and
// the launch menu.
TEST_F(ShipHoldTest, SquadronsOnTheirWayInAndOut)
{
    CarrierType("CARRIER");
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    Ship* other = SpawnForHold("CARRIER", 0, vector3(5000, 0, 0));
    ShipHold* hold = carrier->getShipHold();
    Squadron* coming = SpawnForHold("FIGHTER")->getSquadron();
    Squadron* elsewhere = SpawnForHold("FIGHTER")->getSquadron();
    coming->setActiveCommand(new DockCommand(coming, carrier->getEntID(), false, Command::CO_Order, false, false, false, -1));
    elsewhere->setActiveCommand(
        new DockCommand(elsewhere, other->getEntID(), false, Command::CO_Order, false, false, false, -1));
    EXPECT_TRUE(hold->m_squadsInterestedInDocking.has(coming)) << "the dock command tells the hold";
    hold->registerDockingSquadron(coming);
    hold->registerDockingSquadron(elsewhere);
    EXPECT_FALSE(hold->shipHoldHasNoCurrentDockLaunchActivity());
    hold->update(kTick);
    EXPECT_TRUE(hold->m_squadsDocking.has(coming));
    EXPECT_FALSE(hold->m_squadsDocking.has(elsewhere));
    EXPECT_TRUE(hold->m_squadsInterestedInDocking.has(coming));

    DockOf(coming)->setAsDocked(true);
    EXPECT_EQ(DockOf(coming)->m_dockState, DOCKSTATE_PutInHold);
    hold->update(kTick);
    EXPECT_TRUE(hold->m_squadsDocking.has(coming)) << "not docked yet";

    // The dock command's next update puts it in the hold; docked, it is no longer on its way.
    DockOf(coming)->update(kTick);
    EXPECT_TRUE(DockOf(coming)->isDocked());
    EXPECT_EQ(InHold(hold), std::vector<Squadron*>{coming});
    hold->update(kTick);
    EXPECT_FALSE(hold->m_squadsDocking.has(coming));
    EXPECT_FALSE(hold->m_squadsInterestedInDocking.has(coming));
    EXPECT_TRUE(hold->shipHoldHasNoCurrentDockLaunchActivity());
    hold->NotVisibleAnymore(coming);
    EXPECT_TRUE(hold->getUIOrder().empty());
    EXPECT_EQ(InHold(hold), std::vector<Squadron*>{coming});

    Squadron* second = Dock(carrier, SpawnForHold("FIGHTER"));
    EXPECT_EQ(hold->getUIOrder(), std::vector<Squadron*>{second});
    universe->removeSquadron(second);
    delete second;
    EXPECT_EQ(InHold(hold), std::vector<Squadron*>{coming});
    EXPECT_TRUE(hold->getUIOrder().empty()) << "a destroyed squadron leaves the launch menu too";
    hold->removeLaunchingSquadronFromHold(coming);
    EXPECT_TRUE(hold->m_squadsInHold.empty());
}

// A carrier that cannot take requests (being captured) launches at once what has no dock path or
// sits latched on a latch path, and keeps the rest; a retiring squadron is retired, not kept.
TEST_F(ShipHoldTest, ACarrierThatCannotTakeRequests)
{
    CarrierSpec spec;
    spec.capacity = 10.0f;
    ShipStatic* type = CarrierType("CARRIER", spec);
    type->getShipHoldStatic()->m_staticDockPaths.push_back(Path(PathType_Dock, true, "Latcher"));
    type->getShipHoldStatic()->m_staticDockPaths.push_back(Path(PathType_Launch, false, "Latcher"));
    FighterType("FIGHTER");
    FighterType("LATCHED", "Latcher");
    FighterType("PATHLESS", "Corvette");
    Ship* carrier = SpawnForHold("CARRIER");
    ShipHold* hold = carrier->getShipHold();
    hold->setAutoLaunch(ShipHoldStayDockedAlways);
    Squadron* inside = Dock(carrier, SpawnForHold("FIGHTER"));
    Ship* latchedShip = SpawnForHold("LATCHED");
    Squadron* latched = Dock(carrier, latchedShip);
    ASSERT_TRUE(carrier->latchObject(latchedShip, vector3(0, 50, 0), matrix3::ident, true));
    Squadron* pathless = Dock(carrier, SpawnForHold("PATHLESS"));
    EXPECT_TRUE(hold->areDockedShipsLatched());
    EXPECT_TRUE(hold->shipHoldCanAcceptNewDockLaunchRequests());

    carrier->m_beingSalCap = true;
    EXPECT_FALSE(hold->shipHoldCanAcceptNewDockLaunchRequests());
    EXPECT_FALSE(hold->shipHoldCanContiueDocking());
    hold->update(kTick);
    EXPECT_FALSE(Launching(inside));
    EXPECT_TRUE(Launching(latched));
    EXPECT_TRUE(Launching(pathless));
    carrier->m_beingSalCap = false;

    ShipStatic* fighter = static_cast<ShipStatic*>(staticGet(EntType::Ship, "FIGHTER", false));
    fighter->commandData[COMMAND_Retire] = std::make_unique<RetireCommandStaticInfo>();
    Ship* retiringShip = SpawnForHold("FIGHTER");
    Squadron* retiring = retiringShip->getSquadron();
    retiring->instantDockWith(carrier->getEntID(), false, false, false, false);
    retiring->setInactiveCommand(new SimKit::KitCommand(COMMAND_Retire));
    hold->addToHold(retiring);
    EXPECT_FALSE(hold->m_squadsInHold.has(retiring));
    EXPECT_TRUE(retiringShip->isDead()) << "retired";
}

// Instant docking of campaign fleets and scripts: traces and no change without suitable paths;
// else the commands go, the squadron is docked asleep and its ship taken out of the render list,
// or latched at the end of a latch path.
TEST_F(ShipHoldTest, InstantDestructiveDocking)
{
    CarrierType("CARRIER");
    ShipStatic* latchCarrier = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "LATCHCARRIER", 5000.0f,
                                                                             vector3(100, 50, 200)));
    auto* data = new ShipHoldStatic();
    data->m_staticDockPaths.push_back(Path(PathType_Dock, true, "Fighter", 3));
    data->m_staticDockPaths.push_back(Path(PathType_Launch, false, "Fighter"));
    data->m_staticDockPaths.push_back(Path(PathType_Dock, false, "Corvette"));
    data->m_staticDockPaths.push_back(Path(PathType_Launch, true, "Corvette"));
    latchCarrier->setShipHoldStatic(data);
    FighterType("FIGHTER");
    FighterType("CORVETTE", "Corvette");
    FighterType("NOPATH", "Frigate");

    Ship* carrier = SpawnForHold("CARRIER");
    {
        SimKit::Diagnostics diagnostics;
        Squadron* lost = SpawnForHold("NOPATH")->getSquadron();
        lost->setActiveCommand(new SimKit::KitCommand(COMMAND_Move));
        carrier->getShipHold()->instantlyAndDestructivelyDockSquadron(lost, false);
        EXPECT_TRUE(diagnostics.contains("trying to instantly dock NOPATH with CARRIER, no dock path!"));
        EXPECT_EQ(lost->getActiveCommand()->getCommandType(), COMMAND_Move) << "unchanged";
        Squadron* corvette = SpawnForHold("CORVETTE")->getSquadron();
        Ship* latcher = SpawnForHold("LATCHCARRIER");
        latcher->getShipHold()->instantlyAndDestructivelyDockSquadron(corvette, false);
        EXPECT_TRUE(
            diagnostics.contains("trying to instantly dock CORVETTE with LATCHCARRIER, the only launch path is a latch path!"));
        EXPECT_EQ(DockOf(corvette), nullptr);
    }

    Ship* fighterShip = SpawnForHold("FIGHTER");
    Squadron* fighter = fighterShip->getSquadron();
    fighter->setActiveCommand(new SimKit::KitCommand(COMMAND_Move));
    fighter->setInactiveCommand(new SimKit::KitCommand(COMMAND_Attack));
    fighterShip->setInRenderList(true);
    carrier->getShipHold()->instantlyAndDestructivelyDockSquadron(fighter, true);
    ASSERT_NE(DockOf(fighter), nullptr);
    EXPECT_EQ(fighter->m_pInactiveCommand, nullptr) << "every command deleted";
    EXPECT_TRUE(DockOf(fighter)->m_stayDocked);
    EXPECT_EQ(DockOf(fighter)->m_dockState, DOCKSTATE_PutInHold);
    EXPECT_TRUE(fighter->m_sleeping);
    EXPECT_TRUE(fighterShip->isSleeping()) << "the ship sleeps with its squadron";
    EXPECT_TRUE(universe->getSleepingEnts().has(fighterShip));
    EXPECT_FALSE(universe->getAwakeEnts().has(fighterShip));
    EXPECT_TRUE(fighter->m_formation->isSleeping());
    EXPECT_FALSE(fighterShip->isInRenderList());

    Ship* latcher = SpawnForHold("LATCHCARRIER");
    Ship* latchedShip = SpawnForHold("FIGHTER");
    latcher->getShipHold()->instantlyAndDestructivelyDockSquadron(latchedShip->getSquadron(), false);
    EXPECT_TRUE(latchedShip->isLatched());
    EXPECT_FALSE(latchedShip->getSquadron()->m_sleeping) << "a latched ship stays awake";
    EXPECT_EQ(latchedShip->getLatchPathID(), 0u) << "the latch path it sits on";
    EXPECT_EQ(DockOf(latchedShip->getSquadron())->m_dockPathID, 0);
    EXPECT_TRUE(latcher->getShipHold()->areDockedShipsLatched() == false) << "not in the hold until the next update";
    DockOf(latchedShip->getSquadron())->update(kTick);
    EXPECT_TRUE(latcher->getShipHold()->areDockedShipsLatched());
}

// Built inside: docked at once where a launch path suits, hyperspaced in beside the carrier to a
// parade where none does; a batch forms its strike group and docks; an unknown type is fatal.
TEST_F(ShipHoldTest, SquadronsMadeInsideTheCarrier)
{
    CarrierType("CARRIER");
    FighterType("FIGHTER");
    ShipStatic* pathlessType = FighterType("PATHLESS", "Corvette");
    pathlessType->abilities[AB_Parade] = true;
    pathlessType->commandData[COMMAND_Parade] = SimKit::commandRecord(COMMAND_Parade);
    ShipStatic* batchType = FighterType("BATCHED");
    batchType->buildBatch = 3;
    // The default batch formation, as its file gives it.
    StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance();
    formations->addFormation("Batch_delta");
    batchType->batchFormation = formations->getSGFormationByName("Batch_delta");
    Ship* carrier = SpawnForHold("CARRIER", 1, vector3(300.0f, 0.0f, 0.0f));
    ShipHold* hold = carrier->getShipHold();
    SimKit::CallRecorder recorder;
    Squadron* built = hold->createSquadron("FIGHTER", 0, false, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->m_ship->getPlayerOwner(), carrier->getPlayerOwner()) << "the carrier's owner by default";
    EXPECT_TRUE(built->m_playerBuiltSquadron);
    ASSERT_NE(DockOf(built), nullptr);
    EXPECT_EQ(DockOf(built)->m_dockState, DOCKSTATE_PutInHold);
    Squadron* outside = hold->createSquadron("PATHLESS", 0, false, universe->getPlayer(0));
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->m_ship->getPlayerOwner(), universe->getPlayer(0));
    EXPECT_EQ(DockOf(outside), nullptr);
    ASSERT_NE(outside->getActiveCommand(), nullptr);
    ASSERT_EQ(outside->getActiveCommand()->getCommandType(), COMMAND_Parade) << "parading round the carrier";
    EXPECT_EQ(static_cast<const ParadeCommand*>(outside->getActiveCommand())->m_paradeAround, carrier->getEntID());
    EXPECT_EQ(static_cast<const ParadeCommand*>(outside->getActiveCommand())->m_paradeMode, ParadeCommand::PM_HyperspaceIn);
    EXPECT_FALSE(outside->m_sleeping) << "roused";
    EXPECT_FALSE(outside->m_ship->isSleeping());

    SquadronList batch;
    hold->createBatchSquadron("BATCHED", batch, 0);
    ASSERT_EQ(batch.size(), 3u);
    ASSERT_NE(batch[0]->m_strikeGroup, nullptr);
    EXPECT_EQ(batch[0]->m_strikeGroup->getSquadrons().size(), 3u);
    for (Squadron* squadron : batch) {
        ASSERT_NE(squadron->m_strikeGroup, nullptr);
        EXPECT_EQ(squadron->m_strikeGroup, batch[0]->m_strikeGroup);
        ASSERT_NE(DockOf(squadron), nullptr) << "docked once the group formed";
    }

    SimKit::Diagnostics diagnostics;
    QvTest::FatalReportsExpected fatal;
    SquadronList none;
    hold->createBatchSquadron("NOSUCHSHIP", none, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(diagnostics.contains("Error: Universe::createBatchSquadron: could not find ship type (NOSUCHSHIP)"));
}

// A ship that records why it died.
class ReasonShip : public Ship {
public:
    ReasonShip(const char* type, Player* owner) : Ship(type, owner) {}
    void makeDead(ReasonDied reason, uint32_t killer, const char* effect) override
    {
        if (!isDead())
            s_reasons[getID()] = reason;
        Ship::makeDead(reason, killer, effect);
    }
    static std::map<uint32_t, int32_t> s_reasons;
};
std::map<uint32_t, int32_t> ReasonShip::s_reasons;

Ship* SpawnReasonShip(const char* type, int32_t player)
{
    auto* ship = SimKit::file(new ReasonShip(type, universe->getPlayer(player)), vector3::zero);
    auto* squadron = new Squadron(ship, type);
    universe->addSquadron(squadron);
    universe->getPlayer(player)->addSquadron(squadron);
    return ship;
}

// Ships inside die with their carrier (reason 4); a ship latched to its hull is let go and idles.
TEST_F(ShipHoldTest, ADestroyedCarrierKillsTheShipsInsideAndReleasesTheLatchedOnes)
{
    CarrierSpec spec;
    spec.capacity = 10.0f;
    CarrierType("CARRIER", spec);
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
    ReasonShip::s_reasons.clear();
    Ship* inside[2] = {SpawnReasonShip("FIGHTER", 0), SpawnReasonShip("FIGHTER", 0)};
    Ship* latched = SpawnReasonShip("FIGHTER", 0);
    for (Ship* ship : inside)
        Dock(carrier, ship);
    Dock(carrier, latched);
    ASSERT_TRUE(carrier->latchObject(latched, vector3(0, 50, 0), matrix3::ident, true));
    ASSERT_TRUE(latched->isLatched());
    const uint32_t latchedSquadron = latched->getSquadron()->m_id;
    const uint32_t insideIDs[2] = {inside[0]->getID(), inside[1]->getID()};
    const uint32_t latchedID = latched->getID();

    carrier->kill();
    for (int i = 0; i < 3; ++i)
        world.tick();
    for (uint32_t id : insideIDs) {
        ASSERT_EQ(ReasonShip::s_reasons.count(id), 1u) << id;
        EXPECT_EQ(ReasonShip::s_reasons[id], Ent::RD_KilledWithCarrier);
    }
    EXPECT_EQ(ReasonShip::s_reasons.count(latchedID), 0u);
    Ship* released = EntID(latchedID).getShipPtr();
    ASSERT_NE(released, nullptr);
    EXPECT_FALSE(released->isDead());
    EXPECT_FALSE(released->isLatched());
    // Told to idle: the idle waited for the dock command, which ended with its carrier.
    Squadron* idle = universe->findSquadron(latchedSquadron);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(idle->getActiveCommand(), nullptr);
    EXPECT_EQ(idle->getActiveCommand()->getCommandType(), COMMAND_Idle);
}

// A change of owner launches everyone inside, one period apart from the first, with the new owner.
TEST_F(ShipHoldTest, AChangeOfOwnerLaunchesEveryoneInside)
{
    CarrierSpec spec;
    spec.capacity = 10.0f;
    CarrierType("CARRIER", spec);
    FighterType("FIGHTER");
    Ship* carrier = SpawnForHold("CARRIER");
    std::vector<Squadron*> s;
    for (int i = 0; i < 3; ++i)
        s.push_back(Dock(carrier, SpawnForHold("FIGHTER"), false));
    carrier->setPlayerOwner(universe->getPlayer(1));
    const float expected[3] = {0.0f, 0.05f, 0.1f};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Launching(s[i])) << i;
        EXPECT_EQ(static_cast<const LaunchCommand*>(s[i]->getActiveCommand())->m_launchDelay, expected[i]) << i;
    }
}

// Fighters made inside the carrier are handed to the hold by their dock command's next update;
// once the minimum docking time has run the hold launches the batch in one tick, and the launch
// commands take them out of the hold at their delays: the hold ends empty.
void DockAndLaunchABatch(World& world, std::vector<uint64_t>* digests,
                         std::vector<std::pair<uint32_t, uint32_t>>* docked)
{
    CarrierSpec spec;
    spec.capacity = 0.0f;
    CarrierType("CARRIER", spec);
    FighterType("FIGHTER");
    Events events;
    Ship* carrier = SpawnForHold("CARRIER", 0, vector3(0.0f, 0.0f, 0.0f));
    ShipHold* hold = carrier->getShipHold();
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 3; ++i) {
        Squadron* squadron = hold->createSquadron("FIGHTER", 0, false, nullptr);
        ASSERT_NE(squadron, nullptr);
        EXPECT_TRUE(squadron->m_playerBuiltSquadron);
        squadrons.push_back(squadron);
    }
    EXPECT_TRUE(hold->m_squadsInHold.empty()) << "the dock commands hand them over at their next update";
    for (int tick = 0; tick < kLaunchDeadlineTicks && events.m_launched.size() < squadrons.size(); ++tick) {
        world.tick();
        digests->push_back(SimKit::digest(*universe));
        if (tick == 0) {
            EXPECT_EQ(InHold(hold).size(), 3u);
        }
    }
    *docked = events.m_docked;
    std::vector<Squadron*> launched = events.m_launched;
    std::sort(launched.begin(), launched.end());
    std::vector<Squadron*> made = squadrons;
    std::sort(made.begin(), made.end());
    EXPECT_EQ(launched, made) << "once each";
    // The carrier is the rally object: no first order from the hold; each launch ends by sending
    // its squadron to the carrier's parade.
    EXPECT_EQ(events.m_afterLaunch, std::vector<int32_t>(3, COMMAND_Parade));
    EXPECT_TRUE(hold->m_squadsInHold.empty());
    EXPECT_TRUE(hold->getUIOrder().empty());
    for (Squadron* squadron : squadrons) {
        ASSERT_NE(squadron->getActiveCommand(), nullptr);
        EXPECT_EQ(squadron->m_pFrustratedCommand, nullptr);
        EXPECT_FALSE(squadron->m_sleeping) << "awake once out";
    }
}

}  // namespace

TEST(ShipHoldRunTest, ACarrierDocksAndLaunchesABatchAndTwinRunsAgree)
{
    std::vector<uint64_t> first, second;
    std::vector<std::pair<uint32_t, uint32_t>> dockedFirst, dockedSecond;
    {
        World world;
        DockAndLaunchABatch(world, &first, &dockedFirst);
    }
    {
        World world;
        DockAndLaunchABatch(world, &second, &dockedSecond);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(dockedFirst.size(), 3u);
    EXPECT_EQ(dockedFirst, dockedSecond);
}

namespace {

// A carrier with two squadrons parked inside, one heading for it, a rally point and a launch
// setting, saved and loaded: the hold comes back with its squadrons, paths, rally point and
// setting; the digests of the running and the restored game agree.
void ParkedFleet()
{
    CarrierSpec spec;
    spec.capacity = 5.0f;
    CarrierType("SAVECARRIER", spec);
    FighterType("SAVEFIGHTER");
}

}  // namespace

TEST(ShipHoldSaveTest, TheHoldComesBackFromASave)
{
    std::string save;
    std::vector<uint64_t> running;
    uint32_t carrierID = 0;
    std::vector<uint32_t> inHoldIDs;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        ParkedFleet();
        Ship* carrier = SpawnForHold("SAVECARRIER", 0, vector3(100.0f, 0.0f, 0.0f));
        carrierID = carrier->getID();
        ShipHold* hold = carrier->getShipHold();
        hold->setAutoLaunch(ShipHoldStayDockedAlways);
        for (int i = 0; i < 2; ++i) {
            Squadron* squadron = Dock(carrier, SpawnForHold("SAVEFIGHTER"));
            inHoldIDs.push_back(squadron->m_id);
        }
        hold->setRallyPoint(vector3(3100.0f, 0.0f, 0.0f));
        hold->getDockLaunchPath(1)->setLastUser(carrier);
        app.frame(5);
        // The chunk's nine fields in their order, in full and deterministic saves; the live
        // paths, their points and queues are saved with it.
        for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
            const std::string bytes = SimKit::saveRunningGame(type);
            size_t at = bytes.find("ShipHold");
            ASSERT_NE(at, std::string::npos) << type;
            for (const char* field : {"m_myShip", "m_dockPaths", "m_autoLaunch", "m_squadsInHold", "m_squadsDocking",
                                      "m_rallyPoint", "m_rallyPointHeading", "m_rallyObject",
                                      "m_squadsInterestedInDocking"}) {
                const size_t found = bytes.find(field, at);
                ASSERT_NE(found, std::string::npos) << field << " " << type;
                at = found + std::strlen(field);
            }
            for (const char* chunk : {"DockPath", "m_dockPathPoints", "DockPathPoint", "m_busyingShip", "DockQueue",
                                      "SquadronQueue", "SquadronList"})
                EXPECT_NE(bytes.find(chunk), std::string::npos) << chunk << " " << type;
        }
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        running.push_back(SimKit::digest(*universe));
        const std::vector<uint64_t> after = app.frameDigests(10);
        running.insert(running.end(), after.begin(), after.end());
    }
    SimKit::GameApp app(2);
    ParkedFleet();
    ASSERT_TRUE(SimKit::loadGame(save));
    EXPECT_EQ(SimKit::digest(*universe), running[0]);
    Ship* carrier = EntID(carrierID).getShipPtr();
    ASSERT_NE(carrier, nullptr);
    ShipHold* hold = carrier->getShipHold();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->m_myShip, carrier);
    EXPECT_EQ(hold->getAutoLaunch(), ShipHoldStayDockedAlways);
    EXPECT_EQ(hold->getRallyPoint(), vector3(3100.0f, 0.0f, 0.0f));
    EXPECT_EQ(hold->getRallyPointHeading(), vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(hold->getRallyObject(), EntID());
    std::vector<uint32_t> ids;
    for (Squadron* squadron : hold->m_squadsInHold)
        ids.push_back(squadron->m_id);
    EXPECT_EQ(ids, inHoldIDs);
    ASSERT_EQ(hold->getUIOrder().size(), 2u) << "rebuilt from the squadrons inside";
    EXPECT_EQ(hold->getUIOrder()[0]->m_id, inHoldIDs[0]);
    ASSERT_NE(hold->getDockLaunchPath(1), nullptr);
    EXPECT_EQ(hold->getDockLaunchPath(1)->getStaticInfo(), carrier->getShipStatic()->getShipHoldStatic()->getDockPath(1));
    EXPECT_EQ(hold->getDockLaunchPath(1)->m_lastUser, carrier->getEntID());
    EXPECT_EQ(hold->getDockLaunchPath(0)->m_dockPathPoints.size(), 2u);
    EXPECT_EQ(hold->getDockLaunchPath(2), nullptr);
    for (size_t i = 1; i < running.size(); ++i) {
        app.frame();
        ASSERT_EQ(SimKit::digest(*universe), running[i]) << i << " frames after the load";
    }
}
