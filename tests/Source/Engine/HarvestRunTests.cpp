// The harvest command played through: a harvester flies to an asteroid, latches onto its slot,
// fills its hold, flies up, docks at a carrier that takes resources, is credited and goes back;
// the states it passes through; the early return; a game saved mid-harvest that plays on as the
// running one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

// Generous: flights of a few thousand units at 200 a second, two seconds of mining, the dock.
constexpr int kDeadline = 6000;

// A carrier that takes harvesters in through its stern and unloads 1000 RUs a second.
void CarrierType(const char* name)
{
    ShipHoldStatic* hold = SimKit::carrierRecord(name, "Harvester")->getShipHoldStatic();
    hold->m_dropOffRate = 1000.0f;
}

// A harvester: a hold of `capacity` RUs filled at `rate` a second.
void HarvesterType(const char* name, int32_t capacity, float rate)
{
    ShipStatic* type = SimKit::flyerRecord(name, 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    type->DockFamily = SimKit::dockFamily("Harvester");
    SimKit::ableToMove(type, false);
    for (int32_t ability : {AB_Dock, AB_Parade, AB_Harvest})
        type->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        type->commandData[kind] = SimKit::commandRecord(kind);
    auto info = std::make_unique<ResourceCommandStaticInfo>();
    info->m_capacity = capacity;
    info->m_collectionRate = rate;
    type->commandData[COMMAND_Resource] = std::move(info);
}

// A rock with one slot above it.
void RockType(const char* name)
{
    auto* type = dynamic_cast<AsteroidStatic*>(SimKit::plainRecord(EntType::Asteroid, name, 500.0f));
    type->resourceValue = 100;
    LatchManager::LatchPoint point;
    point.position = vector3(0, 60, 0);
    type->latchPoints.assign(1, point);
}

ResourceCommand* HarvestOf(const Squadron* squadron)
{
    return dynamic_cast<ResourceCommand*>(squadron->tryToGetCommand(COMMAND_Resource));
}

struct Ledger : Player::Observer {
    void OnIncResource(const Player*, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        if (static_cast<int32_t>(type) != 2)
            others += amount.Raw();
        else
            harvested += amount.Raw();
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    int64_t harvested = 0;
    int64_t others = 0;
};

struct Scene {
    Ship* carrier = nullptr;
    Asteroid* rock = nullptr;
    Squadron* harvester = nullptr;
};

Scene Build()
{
    CarrierType("HR_CARRIER");
    HarvesterType("HR_HARVESTER", 10, 10.0f);
    RockType("HR_ROCK");
    Scene scene;
    scene.carrier = SimKit::spawnSquadronShip("HR_CARRIER", 0, vector3::zero);
    scene.rock = SpawnAsteroid("HR_ROCK", vector3(0, 0, -2500), vector3::zero, matrix3::ident, vector3::zero, 100,
                               false, false);
    scene.harvester = SimKit::spawnSquadronShip("HR_HARVESTER", 0, vector3(0, 0, -1500))->getSquadron();
    Selection targets;
    targets.push_back(scene.rock);
    scene.harvester->orderResourceCommand(targets, 0, Command::CO_Order);
    return scene;
}

}  // namespace

TEST(HarvestRunTest, AHarvesterMinesDocksIsCreditedAndGoesBack)
{
    World world;
    Scene scene = Build();
    ASSERT_NE(scene.rock, nullptr);
    ASSERT_NE(HarvestOf(scene.harvester), nullptr);
    Ledger ledger;
    Player* owner = universe->getPlayer(0);
    owner->AddObserver(&ledger);
    const int32_t rockBefore = scene.rock->getResourceValue().Raw();

    // The states in the order first met, and the rounds completed.
    std::vector<int32_t> seen;
    bool latched = false;
    bool wasFull = false;
    int ticksRun = 0;
    for (int tick = 0; tick < kDeadline && ledger.harvested < 2 * 10 * 1024; ++tick) {
        ++ticksRun;
        world.tick();
        const ResourceCommand* command = HarvestOf(scene.harvester);
        ASSERT_NE(command, nullptr) << "the harvest goes on at tick " << tick;
        const int32_t state = command->getResourcingState();
        if (std::find(seen.begin(), seen.end(), state) == seen.end())
            seen.push_back(state);
        Ship* ship = scene.harvester->getLeadShip();
        latched = latched || ship->getWhatWeAreLatchedTo() == scene.rock;
        wasFull = wasFull || ship->getResources().Raw() == 10 * 1024;
    }
    EXPECT_LT(ticksRun, kDeadline) << "two round trips within the deadline";
    EXPECT_TRUE(latched) << "mined from its slot";
    EXPECT_TRUE(wasFull);
    EXPECT_GE(ledger.harvested, 2 * 10 * 1024) << "two holds credited";
    EXPECT_EQ(ledger.others, 0);
    EXPECT_EQ(ledger.harvested % (10 * 1024), 0) << "whole holds, nothing lost or doubled";
    // Whatever the carrier took, the rock gave: the rock's loss equals the credit plus the load.
    const int64_t load = scene.harvester->getLeadShip()->getResources().Raw();
    EXPECT_EQ(rockBefore - scene.rock->getResourceValue().Raw(), ledger.harvested + load);
    const std::vector<int32_t> expected = {1, 2, 5, 6, 7, 8, 0};
    ASSERT_GE(seen.size(), expected.size()) << "states met";
    EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.begin() + 7), expected);
    owner->RemoveObserver(&ledger);
}

TEST(HarvestRunTest, AFullShipDocksAtOnceAndAHalfFullOneFarFromItsRockDocksEarly)
{
    struct Case {
        int32_t load;     // whole RUs carried
        float rockZ;      // where the rock is
        bool docks;       // docks at its first update
    };
    // Harvester at z = -800, carrier at 0: 800 to the carrier. Full: at once. Half full and the
    // rock 5000 away: 0.2 × 5000 = 1000 > 800, early. Half full and the rock 2000 away: below the
    // 3000 minimum, it flies to the rock. Under half full: never early.
    const Case cases[] = {{10, -2000.0f, true}, {5, -5800.0f, true}, {5, -2800.0f, false}, {4, -5800.0f, false}};
    for (const Case& c : cases) {
        World world;
        CarrierType("HE_CARRIER");
        HarvesterType("HE_HARVESTER", 10, 10.0f);
        RockType("HE_ROCK");
        SimKit::spawnSquadronShip("HE_CARRIER", 0, vector3::zero);
        Asteroid* rock = SpawnAsteroid("HE_ROCK", vector3(0, 0, c.rockZ), vector3::zero, matrix3::ident, vector3::zero,
                                       100, false, false);
        Ship* ship = SimKit::spawnSquadronShip("HE_HARVESTER", 0, vector3(0, 0, -800));
        ship->increaseResources(QV2_Fixed<10>(c.load), 2);
        Selection targets;
        targets.push_back(rock);
        ship->getSquadron()->orderResourceCommand(targets, 0, Command::CO_Order);
        world.tick();
        const auto* dock = dynamic_cast<const DockCommand*>(ship->getSquadron()->tryToGetCommand(COMMAND_Dock));
        EXPECT_EQ(dock != nullptr, c.docks) << "load " << c.load << ", rock at " << c.rockZ;
        if (dock != nullptr) {
            EXPECT_EQ(dock->m_dockLatchOverride, 2) << "a resource dock";
        }
        const ResourceCommand* command = HarvestOf(ship->getSquadron());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getResourcingState(), c.docks ? ResourceCommand::Docking : ResourceCommand::FlyingToResource);
        std::vector<Command::DebugString> lines;
        command->getDebugStrings(lines);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].text, c.docks ? "RESOURCESTATE_DOCKING" : "RESOURCESTATE_FLYING_TO_RESOURCE");
    }
}

TEST(HarvestRunTest, WithNothingToHarvestTheCommandEnds)
{
    World world;
    CarrierType("HN_CARRIER");
    HarvesterType("HN_HARVESTER", 10, 10.0f);
    SimKit::spawnSquadronShip("HN_CARRIER", 0, vector3::zero);
    Squadron* squadron = SimKit::spawnSquadronShip("HN_HARVESTER", 0, vector3(0, 0, -800))->getSquadron();
    squadron->orderResourceCommand(Selection(), 0, Command::CO_Order);
    world.tick();
    world.tick();
    EXPECT_EQ(HarvestOf(squadron), nullptr);
}

TEST(HarvestSaveTest, SavedMidHarvestRestoresSavesAlikeAndPlaysOnAlike)
{
    // Saved at several points of the round trip (the state the command is in then): latching,
    // latched and mining, flying up, docking.
    const std::pair<int, int32_t> points[] = {{100, ResourceCommand::FlyingToLatchPoint},
                                              {360, ResourceCommand::Resourcing},
                                              {400, ResourceCommand::FlyingUpFromResourcePoint},
                                              {900, ResourceCommand::Docking}};
    for (const auto& [ticks, state] : points) {
        std::string save;
        std::vector<uint64_t> running;
        {
            SimKit::GameApp app(2);
            ASSERT_TRUE(GameObj::StartGame());
            Scene scene = Build();
            app.frame(ticks);
            const ResourceCommand* command = HarvestOf(scene.harvester);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->getResourcingState(), state) << "after " << ticks << " ticks";
            save = SimKit::saveRunningGame(SaveType_Full);
            ASSERT_FALSE(save.empty());
            running.push_back(SimKit::digest(*universe));
            const std::vector<uint64_t> after = app.frameDigests(300);
            running.insert(running.end(), after.begin(), after.end());
        }
        SimKit::GameApp app(2);
        CarrierType("HR_CARRIER");
        HarvesterType("HR_HARVESTER", 10, 10.0f);
        RockType("HR_ROCK");
        ASSERT_TRUE(SimKit::loadGame(save)) << ticks;
        EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), save) << "saved again after " << ticks << " ticks";
        EXPECT_EQ(SimKit::digest(*universe), running[0]);
        for (size_t i = 1; i < running.size(); ++i) {
            app.frame();
            ASSERT_EQ(SimKit::digest(*universe), running[i]) << i << " frames after the load at " << ticks;
        }
    }
}

namespace {

// The resource-collection news published for one ship, by kind, with the seconds it had waited
// at a full resource when each came.
struct Newsroom : GameEventSys::Listener {
    explicit Newsroom(const Ship* ship) : m_ship(ship), m_ownsSystem(GameEventSys::Instance() == nullptr)
    {
        if (m_ownsSystem)
            GameEventSys::Initialize();
        GameEventSys::Instance()->RegisterClient(this);
    }
    ~Newsroom() override
    {
        GameEventSys::Instance()->UnregisterClient(this);
        if (m_ownsSystem)
            GameEventSys::Shutdown();
    }
    void OnEvent(const GameEventSys::Event& event) override
    {
        const auto* news = dynamic_cast<const GameEvent_ShipResourceCollection*>(&event);
        if (news != nullptr && news->m_ship == m_ship)
            kinds.push_back({news->m_status, waited});
    }
    const Ship* m_ship;
    bool m_ownsSystem;
    float waited = 0.0f;
    std::vector<std::pair<int32_t, float>> kinds;
};

}  // namespace

TEST(HarvestRunTest, ARefusedShipRetriesEveryTenthFrameAndSpeaksAfterFortySeconds)
{
    World world;
    CarrierType("HW_CARRIER");
    HarvesterType("HW_SLOW", 1000, 1.0f);  // holds the only slot for many minutes
    HarvesterType("HW_HARVESTER", 10, 10.0f);
    RockType("HW_ROCK");
    SimKit::spawnSquadronShip("HW_CARRIER", 0, vector3::zero);
    Asteroid* rock = SpawnAsteroid("HW_ROCK", vector3(0, 0, -2500), vector3::zero, matrix3::ident, vector3::zero, 100,
                                   false, false);
    Selection targets;
    targets.push_back(rock);
    Squadron* first = SimKit::spawnSquadronShip("HW_SLOW", 0, vector3(0, 0, -1900))->getSquadron();
    first->orderResourceCommand(targets, 0, Command::CO_Order);
    Squadron* second = SimKit::spawnSquadronShip("HW_HARVESTER", 0, vector3(0, 0, -1200))->getSquadron();
    // The second order comes once the first ship holds the slot.
    for (int tick = 0; tick < kDeadline && HarvestOf(first)->getResourcingState() != ResourceCommand::Resourcing; ++tick)
        world.tick();
    ASSERT_EQ(HarvestOf(first)->getResourcingState(), ResourceCommand::Resourcing);
    second->orderResourceCommand(targets, 0, Command::CO_Order);

    Newsroom news(second->getLeadShip());
    std::vector<int> retries;  // ticks at which the waiting ship tried again
    for (int tick = 0; tick < kDeadline && news.kinds.empty(); ++tick) {
        const int32_t before = HarvestOf(second)->getResourcingState();
        world.tick();
        const int32_t after = HarvestOf(second)->getResourcingState();
        if (before == ResourceCommand::WaitingForFreeSlot) {
            news.waited += UniverseUpdatePeriod;
            if (after == ResourceCommand::FlyingToResource)
                retries.push_back(tick);
        }
    }
    ASSERT_GE(retries.size(), 3u);
    for (size_t i = 1; i < retries.size(); ++i)
        EXPECT_EQ((retries[i] - retries[0]) % 10, 0) << "retries keep the ship's phase";
    ASSERT_EQ(news.kinds.size(), 1u);
    EXPECT_EQ(news.kinds[0].first, 5) << "waiting for a free slot";
    // The timer starts at minus the wait time (20 s): the first word after 40 s of waiting, at the
    // first retry past it.
    EXPECT_GT(news.kinds[0].second, 40.0f);
    EXPECT_LE(news.kinds[0].second, 40.0f + 10.0f * UniverseUpdatePeriod + 1e-3f);
    EXPECT_EQ(HarvestOf(first)->getResourcingState(), ResourceCommand::Resourcing) << "the slot stays taken";
}

TEST(HarvestRunTest, AnExhaustedRockSendsTheShipOnOrHomeWhenNothingIsLeft)
{
    struct Case {
        bool secondRock;  // a full rock near the first
        int32_t news;     // the word on exhausting the first
        bool harvesting;  // the harvest command is still there afterwards
    };
    const Case cases[] = {{true, 3, true}, {false, 4, false}};
    for (const Case& c : cases) {
        World world;
        CarrierType("HX_CARRIER");
        HarvesterType("HX_HARVESTER", 10, 10.0f);
        RockType("HX_ROCK");
        SimKit::spawnSquadronShip("HX_CARRIER", 0, vector3::zero);
        Asteroid* small = SpawnAsteroid("HX_ROCK", vector3(0, 0, -2500), vector3::zero, matrix3::ident, vector3::zero,
                                        3, false, false);  // 3 of 100 RUs
        Asteroid* big = nullptr;
        if (c.secondRock)
            big = SpawnAsteroid("HX_ROCK", vector3(0, 1500, -2500), vector3::zero, matrix3::ident, vector3::zero, 100, false,
                          false);
        Squadron* squadron = SimKit::spawnSquadronShip("HX_HARVESTER", 0, vector3(0, 0, -1500))->getSquadron();
        Newsroom news(squadron->getLeadShip());
        Selection targets;
        targets.push_back(small);
        squadron->orderResourceCommand(targets, 0, Command::CO_Order);
        for (int tick = 0; tick < kDeadline && news.kinds.empty(); ++tick)
            world.tick();
        ASSERT_EQ(news.kinds.size(), 1u) << "second rock " << c.secondRock;
        EXPECT_EQ(news.kinds[0].first, c.news);
        EXPECT_EQ(squadron->getLeadShip()->getResources().Raw(), 3 * 1024) << "all the rock held";
        EXPECT_EQ(HarvestOf(squadron) != nullptr, c.harvesting);
        if (c.harvesting) {
            // The same tick it chose afresh and set off.
            EXPECT_EQ(HarvestOf(squadron)->getResourcingState(), ResourceCommand::FlyingToResource);
            EXPECT_EQ(HarvestOf(squadron)->getResourceTarget(), big);
        } else {
            const auto* dock = dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
            ASSERT_NE(dock, nullptr) << "takes its load home";
            EXPECT_EQ(dock->m_dockLatchOverride, 2);
        }
    }
}
