// The legacy harvest command over the kit's miners, rocks and depot, written as definition files
// each test: what a harvester does when it chooses (parade, dock, dock early, fly to the rock) by
// its load in whole units, the waiting harvester's check frames, moving on and its wait report,
// the last rock finished while docking, the interrupt rules, what it passes through, orders
// naming what is no resource, and a type without harvest data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_harvest {
namespace {

// Has to equal the 20 in the Miner's Harvest line in SetUp. Loads are held as fixed point with 10
// fraction bits, so a full hold is 20 * 1024 = 20480 raw.
constexpr int32_t kCapacity = 20;
// Shared by the three ship types. It names the formation "delta" for each stance, so SetUp has to
// write scripts/formations/delta.lua as well.
constexpr const char* kBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 150\n"
                              "s.rotationMaxSpeed = 90\ns.mass = 20\ns.maxhealth = 400\n"
                              "s.aggressiveFormation = \"delta\"\ns.defensiveFormation = \"delta\"\n"
                              "s.passiveFormation = \"delta\"\n";
// The docking the miners fly by; every other value keeps its default.
constexpr const char* kTuning = "Docking = { FlyBehindQueueDistance = 600, approachDistanceMultiplier = 1.5,\n"
                                "  dockingDistanceBandSize = 500, timeForReChoosingDockShip = 1.5 }\n";

// The harvest events published, in order: the ship and the code.
struct HarvestEvents : GameEventSys::Listener {
    // The kind is tested before the cast because static_cast checks nothing: an event of another
    // kind read as a harvest event would give garbage.
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::ResourceCollection)
            return;
        const auto& news = static_cast<const GameEvent_ShipResourceCollection&>(event);
        // The ship is kept as a plain pointer and is good only as long as its world. Tests that
        // rebuild the world clear the entries before they run SetUp again.
        entries.push_back({news.m_ship, news.m_status});
    }
    // Gives the whole sequence, so comparing it with a list also catches an extra, missing or
    // repeated event. An empty list means that nothing was published.
    std::vector<int32_t> codes() const
    {
        std::vector<int32_t> out;
        for (const auto& e : entries)
            out.push_back(e.code);
        return out;
    }
    struct Entry {
        Ship* ship;
        int32_t code;
    };
    std::vector<Entry> entries;
};

// The world is made by its member initializer and not by SetUp, while TearDown destroys it. A test
// that runs several cases therefore calls TearDown, makes a new world, clears the events and calls
// SetUp, in that order. The framework's own TearDown then cleans up after the last case.
class LegacyHarvest : public ::testing::Test {
protected:
    // The tuning and formation files are written before the services start, and the ship and rock
    // types are defined after it. The types are then adjusted in memory, so a test must not define
    // them again if it relies on their docking, command or latch data.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("scripts/tuning.lua", kTuning);
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        ASSERT_TRUE(m_services.start());
        m_definitions.ship("Miner", std::string(kBody) + "addAbility(s, \"Harvest\", 1, 20, 5, 1)\n");
        // The same body without a Harvest line: it serves both as a ship that is no resource and
        // as a type whose capacity stays 0.
        m_definitions.ship("Hulk", kBody);
        m_definitions.ship("Depot", std::string(kBody) +
                                        "s.shipHoldActive = 1\naddAbility(s, \"ShipHold\", 1, 10, 6, \"dock\", \"\")\n");
        m_definitions.define(EntType::Asteroid, "Rock", "s.resourceValue = 200\n");
        // A Pebble holds 30 units and, unlike the Rock, gets a single latch point below, so one
        // registered harvester is enough to fill it.
        m_definitions.define(EntType::Asteroid, "Pebble", "s.resourceValue = 30\n");
        for (const char* name : {"Miner", "Hulk"}) {
            ShipStatic* type = shipType(name);
            ASSERT_NE(type, nullptr);
            type->SquadronSize = 1;
            // Must match the family pushed into the depot's dock path below, since that path lists
            // family 0 alone.
            type->DockFamily = 0;
            for (int32_t ability : {AB_Move, AB_Dock, AB_Parade})
                type->abilities[ability] = true;
            type->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
            type->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
            type->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
            type->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        }
        ShipHoldStatic* hold = shipType("Depot")->getShipHoldStatic();
        ASSERT_NE(hold, nullptr);
        // The paths the hold already has are dropped first, so the one built here is its only path
        // and docking does not depend on what the definition brought along.
        hold->deleteDockPaths();
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, nullptr);
        path->m_families.push_back(0);
        // The points run inwards: the ship comes to 400 from the depot's centre first, then to
        // 150, both on its negative z side.
        for (const vector3& at : {vector3(0.0f, 0.0f, -400.0f), vector3(0.0f, 0.0f, -150.0f)})
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 20.0f, 100.0f, false, false));
        hold->addDockPath(path);
        for (const char* name : {"Rock", "Pebble"}) {
            auto* type = dynamic_cast<ResourceStatic*>(staticGet(EntType::Asteroid, name, false));
            ASSERT_NE(type, nullptr);
            // The latch points decide how many ships can work a rock at once. Whatever the
            // definition gave is cleared, then both types get a point 400 up the y axis and the
            // Rock a second one 400 down.
            type->latchPoints.clear();
            LatchManager::LatchPoint point;
            point.position = vector3(0.0f, 400.0f, 0.0f);
            type->latchPoints.push_back(point);
            if (std::string(name) == "Rock") {
                point.position = vector3(0.0f, -400.0f, 0.0f);
                type->latchPoints.push_back(point);
            }
        }
        GameEventSys::Instance()->RegisterClient(&m_events);
    }
    // Takes things down in the reverse of their use: the listener leaves while the event system
    // still exists, the world goes before the factory and the static types its objects were made
    // from, and the services stop last. The null check covers a run where no event system exists.
    void TearDown() override
    {
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->UnregisterClient(&m_events);
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
    }

    // Gives null for a static that is not a ShipStatic, so callers can assert on the result before
    // changing the type.
    static ShipStatic* shipType(const char* name)
    {
        return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
    }

    // A squadron of one ship of the type at the point, awake, idle.
    Squadron* make(const char* name, const char* type, const vector3& at, int32_t owner = 0)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(name, type, owner, 1);
        if (squadron == nullptr)
            return nullptr;
        squadron->m_Ships[0]->setPosition(at);
        // The ship was moved by itself, so each formation is set to its lead ship's new position.
        // Otherwise squadron and ship could disagree about where they are when distances are
        // measured.
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        return squadron;
    }
    // Gives the ship rather than the squadron, or null when the squadron could not be made, which
    // is why the tests assert on it.
    Ship* depot(const vector3& at, int32_t owner = 0)
    {
        Squadron* squadron = make("depot", "Depot", at, owner);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    // The percentage scales the type's resource value: 2 percent of the Rock's 200 units leaves 4.
    static Asteroid* rock(const vector3& at, const char* type = "Rock", int32_t percent = 100)
    {
        return SpawnAsteroid(type, at, vector3::zero, matrix3::ident, vector3::zero, percent, false);
    }
    // The squadron's harvest command named the resources, given as an order is.
    static void order(Squadron* squadron, std::initializer_list<Ent*> resources)
    {
        // Null entries are skipped, so a case without a rock can pass its null pointer and still
        // gives an order, one that names nothing.
        Selection targets;
        for (Ent* resource : resources) {
            if (resource != nullptr)
                targets.push_back(resource);
        }
        squadron->orderResourceCommand(targets, 0, Command::CO_Order);
    }
    // Finds the harvest also while it waits behind an active dock command, and gives null once it
    // has ended. Ask again after a step that may end the command, because a pointer taken earlier
    // may be stale by then.
    static ResourceCommand* harvestOf(const Squadron* squadron)
    {
        return dynamic_cast<ResourceCommand*>(squadron->tryToGetCommand(LCOMMAND_Resource));
    }
    // The -1 stands for no active command at all, which differs from LCOMMAND_Idle, the type found
    // when a harvest ends and the squadron falls idle.
    static int32_t activeType(const Squadron* squadron)
    {
        const Command* active = squadron->getActiveCommand();
        return active != nullptr ? static_cast<int32_t>(active->getCommandType()) : -1;
    }

    // The order of these members matters: the definitions and services are built before the world,
    // and as members are destroyed in reverse, the world goes before them.
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    DeterminismFixtureKit::Services m_services;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(2);
    HarvestEvents m_events;
};

// ---- Choosing ------------------------------------------------------------------------------------

TEST_F(LegacyHarvest, ChoosingGoesByTheLoadInWholeUnitsTheRockAndTheDepot)
{
    // A miner at the origin; the rock and depot where the case puts them (none: no such object).
    struct Case {
        const char* name;
        // In raw fixed point so that the cases can sit just beside a whole unit: 1023 raw counts
        // as 0 units and 1024 as 1, while 20479 counts as 19 and so is not yet full.
        int32_t loadRaw;
        bool rock;
        vector3 rockAt;
        bool depot;
        vector3 depotAt;
        int32_t active;      // the active command's type after the first step
        int32_t state;       // the harvest command's state, -1 without one
        std::vector<int32_t> codes;
    };
    // At 5000 the rock lies beyond the distance of 3000 at which docking early is considered; the
    // near one at 2000 lies within it.
    const vector3 far(0.0f, 0.0f, 5000.0f);
    const vector3 near(0.0f, 0.0f, 2000.0f);
    // Docking early takes three conditions together: at least half a load, a rock beyond 3000 and
    // a depot within 600. Half of 20 units is 20 * 512 = 10240 raw, or 10 units; taking off 1024
    // leaves 9 units and fails the first. The other cases break one condition each, with the rock
    // at 2900 or the depot at 610 instead of 590.
    const Case cases[] = {
        {"empty, nothing left: parades round the depot", 0, false, far, true, vector3(500.0f, 0.0f, 0.0f),
         LCOMMAND_Parade, -1, {2}},
        {"1023 raw is no whole unit: parades", 1023, false, far, true, vector3(500.0f, 0.0f, 0.0f), LCOMMAND_Parade,
         -1, {2}},
        {"one unit, nothing left: docks first, the command ends", 1024, false, far, true,
         vector3(500.0f, 0.0f, 0.0f), LCOMMAND_Dock, -1, {2}},
        {"full: docks, the command waits", kCapacity * 1024, true, near, true, vector3(500.0f, 0.0f, 0.0f),
         LCOMMAND_Dock, ResourceCommand::Docking, {}},
        {"a raw unit short of full is 19 units: flies to the rock", kCapacity * 1024 - 1, true, near, true,
         vector3(500.0f, 0.0f, 0.0f), LCOMMAND_Resource, ResourceCommand::FlyingToResource, {}},
        {"half full, the rock beyond 3000, the depot within 600: docks early", kCapacity * 512, true, far, true,
         vector3(590.0f, 0.0f, 0.0f), LCOMMAND_Dock, ResourceCommand::Docking, {}},
        {"half full, the depot beyond 600: flies to the rock", kCapacity * 512, true, far, true,
         vector3(610.0f, 0.0f, 0.0f), LCOMMAND_Resource, ResourceCommand::FlyingToResource, {}},
        {"half full, the rock within 3000: flies to it", kCapacity * 512, true, vector3(0.0f, 0.0f, 2900.0f), true,
         vector3(100.0f, 0.0f, 0.0f), LCOMMAND_Resource, ResourceCommand::FlyingToResource, {}},
        {"under half full, far rock, near depot: flies to the rock", kCapacity * 512 - 1024, true, far, true,
         vector3(100.0f, 0.0f, 0.0f), LCOMMAND_Resource, ResourceCommand::FlyingToResource, {}},
        {"full without a depot: the command ends", kCapacity * 1024, true, near, false, far, LCOMMAND_Idle, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the SetUp that ran before the test or in the previous case, so that no rock,
        // depot or event is left over to change the next choice.
        TearDown();
        m_world = std::make_unique<SimKit::World>(2);
        m_events.entries.clear();
        SetUp();
        if (c.depot) {
            ASSERT_NE(depot(c.depotAt), nullptr);
        }
        Asteroid* target = c.rock ? rock(c.rockAt) : nullptr;
        Squadron* miner = make("miner", "Miner", vector3::zero);
        ASSERT_NE(miner, nullptr);
        // The load is put into the hold directly, so the choice can be tested without any
        // collecting before it.
        miner->getFirstShip()->increaseResources(QV2_Fixed<10>::FromRaw(c.loadRaw), 2);
        order(miner, {target});
        // Giving the order only creates the command. The choice is made in the first update, so
        // the command exists here even in the cases where it has ended one step later.
        ASSERT_NE(harvestOf(miner), nullptr);
        miner->updateCommand(0.1f);
        EXPECT_EQ(activeType(miner), c.active);
        const ResourceCommand* harvest = harvestOf(miner);
        EXPECT_EQ(harvest != nullptr ? harvest->getResourcingState() : -1, c.state);
        EXPECT_EQ(m_events.codes(), c.codes);
        if (c.active == LCOMMAND_Dock) {
            const auto* dock = static_cast<const DockCommand*>(miner->getActiveCommand());
            EXPECT_EQ(dock->m_dockLatchOverride, 2) << "latch paths preferred";
        }
    }
}

// ---- Waiting for a place ---------------------------------------------------------------------------

TEST_F(LegacyHarvest, AWaitingHarvesterLooksAgainOnlyOnItsCheckFramesAndMovesOnToTheOtherRock)
{
    ASSERT_NE(depot(vector3(0.0f, 0.0f, -3000.0f)), nullptr);
    // The free pebble is much the farther one, about 1700 from the second miner against about 306
    // for the crowded one, so distance alone would not send it there.
    Asteroid* pebble = rock(vector3(0.0f, 0.0f, 600.0f), "Pebble");
    Asteroid* other = rock(vector3(0.0f, 0.0f, 2000.0f), "Pebble");
    Squadron* first = make("first", "Miner", vector3(0.0f, 0.0f, 300.0f));
    Squadron* second = make("second", "Miner", vector3(60.0f, 0.0f, 300.0f));
    ASSERT_TRUE(pebble->registerShip(first->getFirstShip())) << "the one place is taken";
    order(second, {pebble, other});
    ResourceCommand* harvest = harvestOf(second);
    // From here the command is put by hand into the state of a harvester that chose the pebble and
    // has flown to it. With the first-choice mark cleared, the update goes on from the arrival
    // instead of choosing afresh.
    harvest->m_resourceTarget = pebble->getEntID();
    // The interest has to be registered as it would be after a real choice, because the end of the
    // test checks that it moves from the pebble to the other rock.
    pebble->registerInterest(second->getFirstShip());
    harvest->m_firstTime = false;
    harvest->m_resourcingState = ResourceCommand::FlyingToResource;
    // Arrived: refused a place, it stops and waits.
    second->updateCommand(0.1f);
    ASSERT_EQ(harvest->getResourcingState(), ResourceCommand::WaitingForFreeSlot);
    // The ship's id shifts its check frames, so ships with different ids need not look for a place
    // in the same frame. With an id of 7, for example, the checks fall on frames 3, 13 and 23.
    const uint32_t id = second->getFirstShip()->getEntID().getNumberPartOfID();
    // One check falls in every ten frames, so 25 steps are more than enough to meet one, and
    // running out of them is a failure.
    for (int step = 0; step < 25; ++step) {
        // Read before the update, since this is the count the command sees. The universe is not
        // stepped here, so the loop raises the count itself at its end.
        const uint32_t frame = universe->m_frameCount;
        second->updateCommand(0.1f);
        const bool checkFrame = (frame + id) % 10 == 0;
        SCOPED_TRACE(frame);
        if (!checkFrame) {
            EXPECT_EQ(harvest->getResourcingState(), ResourceCommand::WaitingForFreeSlot) << "no check off its frames";
            EXPECT_EQ(harvest->getResourceTarget(), pebble);
        } else {
            EXPECT_EQ(harvest->getResourcingState(), ResourceCommand::FlyingToResource);
            EXPECT_EQ(harvest->getResourceTarget(), other) << "the free rock beats the crowded one";
            EXPECT_FALSE(pebble->getShipsInterestedInMe().has(second->getFirstShip()));
            EXPECT_TRUE(other->getShipsInterestedInMe().has(second->getFirstShip()));
            return;
        }
        ++universe->m_frameCount;
    }
    FAIL() << "no check frame in 25 frames";
}

// The wait spans many refusals: on each check frame the harvester asks for its only rock again and
// is turned away. The timer has to keep running through these short changes of state, or the wait
// would never reach 20 s.
TEST_F(LegacyHarvest, AHarvesterWaitingOnItsOnlyRockReportsTheWaitOnceThePastWaitExceedsTheSpeechTime)
{
    ASSERT_NE(depot(vector3(0.0f, 0.0f, -3000.0f)), nullptr);
    Asteroid* pebble = rock(vector3(0.0f, 0.0f, 600.0f), "Pebble");
    Squadron* first = make("first", "Miner", vector3(0.0f, 0.0f, 300.0f));
    Squadron* second = make("second", "Miner", vector3(60.0f, 0.0f, 300.0f));
    ASSERT_TRUE(pebble->registerShip(first->getFirstShip()));
    order(second, {pebble});
    ResourceCommand* harvest = harvestOf(second);
    harvest->m_resourceTarget = pebble->getEntID();
    harvest->m_firstTime = false;
    harvest->m_resourcingState = ResourceCommand::WaitingForFreeSlot;
    // Starts the count at 0, where a command that has taken over a new order starts at -20, so the
    // 20 s are measured from the first step.
    harvest->m_speechTimer = 0.0f;
    // Steps of a second: the 20 s are past on the first check after the 21st step, and the
    // timer starts again from there.
    std::vector<uint32_t> reportedAt;
    // A report comes at most about 30 steps after the timer starts, so 120 steps leave ample room
    // for the two that are needed.
    for (int step = 0; step < 120; ++step) {
        // Refused again each time it asks: back to waiting.
        second->updateCommand(1.0f);
        // A check sends the harvester off to the same rock, where it already is. An update of zero
        // seconds lets it arrive and be refused in the same frame without adding to the wait.
        if (harvest->getResourcingState() == ResourceCommand::FlyingToResource)
            second->updateCommand(0.0f);
        if (!m_events.entries.empty()) {
            EXPECT_EQ(m_events.codes(), std::vector<int32_t>{5});
            EXPECT_EQ(m_events.entries[0].ship, second->getFirstShip());
            reportedAt.push_back(static_cast<uint32_t>(step));
            // Cleared after each report, so the comparison above sees the events of one step and
            // fails if a step reports twice.
            m_events.entries.clear();
        }
        ++universe->m_frameCount;
    }
    ASSERT_GE(reportedAt.size(), 2u);
    EXPECT_GE(reportedAt[0], 20u) << "not before the wait exceeds 20 s";
    // Steps count from 0 and checks are ten frames apart, so the report may come up to ten steps
    // after the wait is long enough: hence 30 and not 21.
    EXPECT_LE(reportedAt[0], 30u) << "on the first check frame after";
    // Shows that the report restarts the timer. If it did not, the next check, ten steps later,
    // would report again.
    EXPECT_GE(reportedAt[1] - reportedAt[0], 20u);
    EXPECT_EQ(harvest->getResourceTarget(), pebble);
}

// ---- Done with a rock --------------------------------------------------------------------------------

TEST_F(LegacyHarvest, FinishingTheLastRockWhileDockingDropsTheCommandWithCodeFourAndAnotherRockKeepsItWithThree)
{
    // Only the rock is updated here, not the squadron's command: the rock's tick moves the units
    // and, on running empty, makes the harvest command pick its next step.
    for (bool anotherRock : {false, true}) {
        SCOPED_TRACE(anotherRock ? "another rock waits" : "the last rock");
        TearDown();
        m_world = std::make_unique<SimKit::World>(2);
        m_events.entries.clear();
        SetUp();
        ASSERT_NE(depot(vector3(0.0f, 0.0f, -2000.0f)), nullptr);
        // 2 percent of 200 is 4 units, far less than the hold's 20, so the rock runs empty before
        // the miner is full.
        Asteroid* last = rock(vector3::zero, "Rock", 2);
        Asteroid* next = anotherRock ? rock(vector3(0.0f, 0.0f, 3000.0f)) : nullptr;
        // Placed 50 above the rock's upper latch point, which lies at 400.
        Squadron* miner = make("miner", "Miner", vector3(0.0f, 450.0f, 0.0f));
        order(miner, {last});
        ResourceCommand* harvest = harvestOf(miner);
        harvest->m_resourceTarget = last->getEntID();
        harvest->m_firstTime = false;
        // A place is taken first, then the state is set, and the ship is latched last, so the rock
        // finds a command that is already collecting.
        ASSERT_TRUE(last->registerShip(miner->getFirstShip()));
        harvest->m_resourcingState = ResourceCommand::Resourcing;
        ASSERT_TRUE(last->latchShip(miner->getFirstShip()));
        // The rock's 4 units go into the hold in one tick of a second.
        last->update(1.0f);
        EXPECT_TRUE(last->isEmpty());
        // The miner docks in both variants with 4 of 20 units, well under the half load that
        // docking early needs, because the rock it worked is used up.
        EXPECT_EQ(activeType(miner), LCOMMAND_Dock);
        if (anotherRock) {
            EXPECT_EQ(m_events.codes(), std::vector<int32_t>{3});
            ASSERT_EQ(miner->getInactiveCommand(), harvest) << "the harvest waits for the unloading";
            // The next rock is chosen before the unloading, so the harvest can go on with it
            // afterwards.
            EXPECT_EQ(harvest->getResourceTarget(), next);
            EXPECT_EQ(harvest->getResourcingState(), ResourceCommand::Docking);
        } else {
            EXPECT_EQ(m_events.codes(), std::vector<int32_t>{4});
            EXPECT_EQ(miner->getInactiveCommand(), nullptr) << "nothing left: the harvest is dropped";
            // Looked up afresh, since the pointer taken before may no longer be valid once the
            // command is dropped.
            EXPECT_EQ(harvestOf(miner), nullptr);
        }
    }
}

TEST_F(LegacyHarvest, AFullHoldOnARockWithUnitsLeftClimbsAwayAndReportsOneLoad)
{
    ASSERT_NE(depot(vector3(0.0f, 0.0f, -2000.0f)), nullptr);
    Asteroid* field = rock(vector3::zero);
    Squadron* miner = make("miner", "Miner", vector3(0.0f, 450.0f, 0.0f));
    order(miner, {field});
    ResourceCommand* harvest = harvestOf(miner);
    harvest->m_resourceTarget = field->getEntID();
    harvest->m_firstTime = false;
    ASSERT_TRUE(field->registerShip(miner->getFirstShip()));
    harvest->m_resourcingState = ResourceCommand::Resourcing;
    ASSERT_TRUE(field->latchShip(miner->getFirstShip()));
    // With 19 of 20 units aboard there is room for one more, while the rock could give at least 4
    // in a tick of a second, so this tick meets the limit of the hold and not that of the rock.
    miner->getFirstShip()->increaseResources(QV2_Fixed<10>(kCapacity - 1), 2);
    field->update(1.0f);
    // Compared in raw units, so an overfill by even a fraction of a unit would show.
    EXPECT_EQ(miner->getFirstShip()->getResources().Raw(), kCapacity * 1024);
    EXPECT_EQ(m_events.codes(), std::vector<int32_t>{0});
    EXPECT_EQ(harvest->getResourcingState(), ResourceCommand::FlyingUpFromResourcePoint);
    EXPECT_EQ(harvest->getEntToNotAvoid(), field) << "it climbs away through the rock's avoidance";
    // The ship has left the rock's list of workers, yet the command above still names the rock as
    // one not to avoid: the two are tracked separately.
    EXPECT_FALSE(field->getShipsResourcingMe().has(miner->getFirstShip()));
}

// ---- Interruptions and passing through ----------------------------------------------------------------

TEST_F(LegacyHarvest, AnotherHarvestOrderNamingTheTargetOrNothingIsTakenOverAndAnyOtherReplacesIt)
{
    Asteroid* a = rock(vector3(0.0f, 0.0f, 1000.0f));
    Asteroid* b = rock(vector3(0.0f, 0.0f, 2000.0f));
    Squadron* miner = make("miner", "Miner", vector3::zero);
    struct Case {
        const char* name;
        std::vector<Ent*> named;
        bool harvestOrder;
        bool kept;
    };
    const Case cases[] = {
        {"naming the target and another", {a, b}, true, true},
        {"naming nothing", {}, true, true},
        {"naming only another rock", {b}, true, false},
        {"a move", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        order(miner, {a});
        ResourceCommand* running = harvestOf(miner);
        ASSERT_NE(running, nullptr);
        // No update has run, so no choice has been made. The target is set by hand because the
        // answer depends on it.
        running->m_resourceTarget = a->getEntID();
        running->m_firstTime = false;
        // Both this value and the cleared mark differ from what a takeover leaves, so the checks
        // below can tell a reset from a value that was left alone.
        running->m_speechTimer = 7.0f;
        Selection named;
        for (Ent* ent : c.named)
            named.push_back(ent);
        // The cast gives both branches of the conditional one common type, as the two command
        // classes are not convertible to each other.
        Command* next = c.harvestOrder ? static_cast<Command*>(new ResourceCommand(miner, named, Command::CO_Order))
                                       : new MoveCommand(miner, vector3(0.0f, 0.0f, 500.0f), Command::CO_Order);
        // More than a question: when the running harvest answers false, it has already taken over
        // the new order's resources and started anew. True leaves the way free for the new
        // command.
        const bool replaced = running->canBeInterrupted(next->getCommandType(), next);
        EXPECT_EQ(!replaced, c.kept);
        if (c.kept) {
            EXPECT_EQ(running->m_resourceTargetList.size(), c.named.size()) << "the new order's resources";
            EXPECT_TRUE(running->m_firstTime) << "and its first-choice mark";
            EXPECT_FLOAT_EQ(running->m_speechTimer, -20.0f);
        }
        // The new command was never given to the squadron, so the test has to delete it. Clearing
        // the active command then lets the next case start with a fresh harvest.
        delete next;
        miner->setActiveCommand(nullptr);
    }
}

TEST_F(LegacyHarvest, TheTargetIsPassedThroughWhileCollectingClimbingAndDockingWithTowedSalvage)
{
    Asteroid* field = rock(vector3(0.0f, 0.0f, 1000.0f));
    Squadron* miner = make("miner", "Miner", vector3::zero);
    order(miner, {field});
    ResourceCommand* harvest = harvestOf(miner);
    // The answers depend on the target and the state alone, so the loop can set the states
    // directly without an update between them.
    harvest->m_resourceTarget = field->getEntID();
    const struct {
        int32_t state;
        bool passes;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false},
                 {5, true},  {6, true},  {7, false}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        harvest->m_resourcingState = c.state;
        EXPECT_EQ(harvest->getEntToNotAvoid(), c.passes ? field : nullptr);
        // Avoidance and collision have to agree: a ship let through by one but held back by the
        // other could not reach its latch point or leave it.
        EXPECT_EQ(harvest->getEntToNotCollideWith(), c.passes ? field : nullptr);
    }
}

// ---- Bad orders and types ---------------------------------------------------------------------------

TEST_F(LegacyHarvest, OrdersNamingWhatIsNoResourceFallBackOnTheMapOrEndWithoutACrash)
{
    struct Case {
        const char* name;
        bool liveRockOnMap;
        int32_t named;  // 0 nothing, 1 a dead rock, 2 a foreign ship, 3 an own ship, 4 an emptied rock
    };
    const Case cases[] = {
        {"a dead rock, another on the map", true, 1},     {"a foreign ship, a rock on the map", true, 2},
        {"an own ship, a rock on the map", true, 3},      {"an emptied rock, another on the map", true, 4},
        {"a dead rock and nothing else", false, 1},       {"a foreign ship and nothing else", false, 2},
        {"nothing named, nothing on the map", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        m_world = std::make_unique<SimKit::World>(2);
        m_events.entries.clear();
        SetUp();
        Asteroid* live = c.liveRockOnMap ? rock(vector3(0.0f, 0.0f, 1500.0f)) : nullptr;
        Ent* named = nullptr;
        if (c.named == 1 || c.named == 4) {
            Asteroid* gone = rock(vector3(0.0f, 0.0f, 800.0f));
            // Emptied in both cases, but only the first is made dead as well, so the fourth is a
            // living rock that has nothing left to give.
            gone->setResourceValue(QV2_Fixed<10>());
            if (c.named == 1)
                gone->makeDead(Ent::RD_None, 0);
            named = gone;
        } else if (c.named == 2 || c.named == 3) {
            // Player 1 owns the foreign ship, while 0 is the miner's own player. Either ship is a
            // Hulk, whose type holds no resources.
            Squadron* other = make("other", "Hulk", vector3(0.0f, 0.0f, 900.0f), c.named == 2 ? 1 : 0);
            named = other->getFirstShip();
        }
        Squadron* miner = make("miner", "Miner", vector3::zero);
        order(miner, {named});
        // Three updates rather than one, so the checks also cover the steps after the first
        // choice: the target must hold, and a command that ended must not report again.
        for (int i = 0; i < 3; ++i)
            miner->updateCommand(0.1f);
        const ResourceCommand* harvest = harvestOf(miner);
        if (live != nullptr) {
            ASSERT_NE(harvest, nullptr);
            EXPECT_EQ(harvest->getResourceTarget(), live);
            EXPECT_EQ(harvest->getResourcingState(), ResourceCommand::FlyingToResource);
        } else {
            EXPECT_EQ(harvest, nullptr) << "nothing to harvest: the command ends";
            EXPECT_EQ(m_events.codes(), std::vector<int32_t>{2});
        }
    }
}

// At a capacity of 0 an empty hold already counts as full, the very state that sends a miner to
// the depot. Unloading would change nothing, so the command has to end instead.
TEST_F(LegacyHarvest, ATypeWithoutHarvestDataHoldsNothingAndEndsItsHarvestInsteadOfDockingForEver)
{
    // The depot is needed for the test to mean anything: without one a full harvester ends its
    // command anyway, and the check against docking would prove nothing.
    ASSERT_NE(depot(vector3(0.0f, 0.0f, 500.0f)), nullptr);
    Asteroid* field = rock(vector3(0.0f, 0.0f, 1500.0f));
    Squadron* hulk = make("hulk", "Hulk", vector3::zero);
    ASSERT_EQ(hulk->getFirstShip()->getResourceCapacity(), 0) << "the record's default";
    Selection targets;
    targets.push_back(field);
    // Not by order (the order is refused such a type): as a hold's rally or a script would.
    hulk->setActiveCommand(new ResourceCommand(hulk, targets, Command::CO_Internal));
    hulk->updateCommand(0.1f);
    EXPECT_EQ(harvestOf(hulk), nullptr);
    EXPECT_NE(activeType(hulk), LCOMMAND_Dock);
    // The other way in: given as an order, the harvest is turned down before any command is made,
    // so no update is needed before the check.
    order(hulk, {field});
    EXPECT_EQ(harvestOf(hulk), nullptr) << "the order is refused";
}

}  // namespace
}  // namespace legacy_harvest
