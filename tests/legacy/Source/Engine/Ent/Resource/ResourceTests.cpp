// The legacy resources: what a latched harvester takes from an asteroid a tick (rate, value left,
// room left), the release of harvesters, salvage picked up and credited once its carrier docked,
// the spawns' values, the dot's colour and the mesh's shader choices, and asteroids and salvage
// saved, loaded in a fresh process and saved again byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerResources.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Light.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/Render/Objects/StateBlock/StateParser.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_resources {
namespace {

// Raw amounts below are in 1/1024 of a unit, so a full rock holds 200 x 1024 = 204800 raw. The
// percentage cases are worked out from these two constants with integer division.
constexpr int32_t kRockValue = 200;
constexpr int32_t kScrapValue = 50;

// The types the tests use, written as definition files and read as a game reads them; the
// resource types get two resourcing spaces by hand (their models are not written here).
void DefineTypes(LegacyDefinitionKit::ShipDefinitions& definitions, int32_t capacity, float rate)
{
    // The ability line is built here because capacity and rate are parameters. With 100 and 2.5 it
    // reads: Harvest, 1, 100, 2.5, 1. The capacity comes before the rate.
    char harvest[96];
    std::snprintf(harvest, sizeof harvest, "addAbility(s, \"Harvest\", 1, %d, %g, 1)\n", capacity,
                  static_cast<double>(rate));
    definitions.ship("Harvester", std::string("s.maxhealth = 100\n") + harvest);
    // The depot gets a ship hold but no dock path. A test that needs ships to dock there calls the
    // fixture's depot(), which adds a path by hand.
    definitions.ship("Depot", "s.maxhealth = 100\ns.shipHoldActive = 1\naddAbility(s, \"ShipHold\", 1, 2.5, 6, \"dock\", \"\")\n");
    definitions.define(EntType::Asteroid, "Rock",
                       "s.resourceValue = " + std::to_string(kRockValue) + "\ns.pixelSize = 2\ns.maxVelocity = 5\n"
                       "s.maxAngularVelocity = 0.5\n");
    definitions.define(EntType::Salvage, "Scrap",
                       "s.resourceValue = " + std::to_string(kScrapValue) + "\ns.salvageSpeedFraction = 0.25\n");
    // The latch points are set on the shared type, not on an ent, so this has to run before a
    // resource of that type is spawned.
    for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
        auto* type = dynamic_cast<ResourceStatic*>(staticGet(kind, kind == EntType::Asteroid ? "Rock" : "Scrap", false));
        // A failing ASSERT leaves just this function. When it is called from SetUp the failure
        // also keeps the test body from running, because gtest skips the body after a fatal
        // failure there.
        ASSERT_NE(type, nullptr);
        // Clearing first makes the count two, whatever the type already held. The tests rely on
        // that number when they count free spaces.
        type->latchPoints.clear();
        LatchManager::LatchPoint point;
        // The two spaces lie on opposite sides of the model, 10 above and 10 below its centre. The
        // latching test traces the upper one.
        point.position = vector3(0.0f, 10.0f, 0.0f);
        type->latchPoints.push_back(point);
        point.position = vector3(0.0f, -10.0f, 0.0f);
        type->latchPoints.push_back(point);
    }
}

// The income a player was credited, by kind.
struct Income : PlayerResourceObserver {
    void OnIncResource(const Player*, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        // The amount is kept raw, so that the comparison is exact and a lost fraction of a unit
        // would show.
        entries.push_back({amount.Raw(), static_cast<int32_t>(type)});
    }
    // Spending is ignored. A test that reads entries sees income alone.
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    struct Entry {
        int32_t raw;
        int32_t kind;
    };
    std::vector<Entry> entries;
};

// Gives each test a two-player world, the types above and helpers that build a harvester, a rock,
// a depot or a piece of scrap. The harvester helper leaves the command in the state it has after
// the flight, so a test can go straight to registerShip, then latchShip, then update.
class LegacyResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        DefineTypes(m_definitions, 100, 2.5f);
        // The record of spawn calls is shared by all tests in the process. It has to be empty
        // here, or the test that counts the calls would also count those of earlier tests.
        resourceSpawnCalls().clear();
    }
    void TearDown() override
    {
        resourceSpawnCalls().clear();
        staticClose();
    }

    // A harvester of player 0 in a squadron of its own, its harvest command (active) aimed at
    // `target`.
    Ship* harvester(Ent* target, const vector3& at = vector3(0.0f, 40.0f, 0.0f))
    {
        Ship* ship = SimKit::file(new Ship("Harvester", m_world.u().getPlayer(0)), at);
        Selection members;
        members.push_back(ship);
        auto* squadron = new Squadron(members, "harvesters");
        // The counter is shared with depot(), so the squadrons these helpers make have different
        // IDs, starting at 1.
        squadron->setID(++m_squadrons);
        m_world.u().addSquadron(squadron);
        // Without a target the list stays empty and the command names no resource, yet it is still
        // active and in the Resourcing state. The test of stale registrations uses such a ship.
        Selection targets;
        if (target != nullptr)
            targets.push_back(target);
        auto* command = new ResourceCommand(squadron, targets, Command::CO_Order);
        // Already working the target, as a command that has flown there and taken its place.
        if (target != nullptr)
            command->m_resourceTarget = target->getEntID();
        // The state is set by hand because no ship flies in these tests. An update of the resource
        // then meets a command that is already at work.
        command->m_resourcingState = ResourceCommand::Resourcing;
        squadron->setActiveCommand(command);
        return ship;
    }
    // Looks the command up by its kind, not by whether it is active, so it still finds the harvest
    // command after a dock command has taken its place. The result is null if the squadron has no
    // such command, and callers use it unchecked.
    static ResourceCommand* harvestOf(Ship* ship)
    {
        return dynamic_cast<ResourceCommand*>(ship->getSquadron()->tryToGetCommand(LCOMMAND_Resource));
    }
    // Places the rock unmoving and unturned at the origin, holding the given percentage of 200
    // units. Rocks made by repeated calls share that place, so tests tell them apart by pointer.
    Asteroid* rock(int32_t percent = 100)
    {
        return SpawnAsteroid("Rock", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, percent, false);
    }
    // A depot of player 0 that takes resources, with one plain dock path for harvesters.
    Ship* depot(const vector3& at)
    {
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Depot", false));
        auto* harvesterType = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Harvester", false));
        ShipHoldStatic* hold = type != nullptr ? type->getShipHoldStatic() : nullptr;
        // A missing type or hold gives null rather than a failure, since the helper returns a
        // value. Callers assert on the result.
        if (hold == nullptr || harvesterType == nullptr)
            return nullptr;
        // The hold belongs to the type, so paths from an earlier call would otherwise stay beside
        // the new one.
        hold->deleteDockPaths();
        // The harvesters dock, as the first dock family.
        harvesterType->DockFamily = 0;
        // The Harvester definition adds the Harvest ability alone. Both the dock flag and the dock
        // command's data are therefore filled in by hand.
        harvesterType->abilities[AB_Dock] = true;
        harvesterType->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, nullptr);
        // The path admits the harvester by its family index. That is why the type is given its
        // family before this line reads it.
        path->m_families.push_back(harvesterType->GetDockFamilyIndex());
        for (const vector3& point : {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)})
            path->addPoint(DockPathPointStatic::create(point, matrix3::ident, false, 10.0f, 100.0f, false, false));
        // The path gets its two points, 400 and then 150 out along z, before it is handed to the
        // hold.
        hold->addDockPath(path);
        Ship* ship = SimKit::file(new Ship("Depot", m_world.u().getPlayer(0)), at);
        Selection members;
        members.push_back(ship);
        auto* squadron = new Squadron(members, "depot");
        squadron->setID(++m_squadrons);
        m_world.u().addSquadron(squadron);
        return ship;
    }
    // The amount is in whole units, as the first flag says it is no percentage. The piece lies 500
    // out along z; the salvage tests put the harvester 40 beyond it and the depot at 3000.
    Salvage* scrap(int32_t units)
    {
        return SpawnSalvage("Scrap", vector3(0.0f, 0.0f, 500.0f), vector3::zero, matrix3::ident, vector3::zero, units,
                            false, false);
    }

    // Two players exist, but the ships of these helpers all belong to player 0, so harvester and
    // depot are on the same side.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    uint32_t m_squadrons = 0;
};

// ---- Harvesting ----------------------------------------------------------------------------------

TEST_F(LegacyResources, ALatchedHarvesterTakesItsRatesShareAtMostTheValueAndRoomLeft)
{
    // The raw fields are in 1/1024 of a unit. A row is marked released when the tick leaves the
    // harvester full or the asteroid empty, which includes a harvester that was full before the
    // tick began.
    struct Case {
        const char* name;
        float rate;
        int32_t capacity;
        int32_t valueRaw;
        int32_t carriedRaw;
        int32_t takenRaw;
        bool released;
    };
    // taken = int(rate x 1024) x int(1024 x 0.1) / 1024, at most the value and the room left.
    const Case cases[] = {
        {"the rate's share", 2.5f, 100, kRockValue * 1024, 0, 2560 * 102 / 1024, false},
        {"a rate below a unit", 0.3f, 100, kRockValue * 1024, 0, 307 * 102 / 1024, false},
        {"half a unit left", 10.0f, 100, 512, 0, 512, true},
        {"room for 100 raw", 2.5f, 1, kRockValue * 1024, 1024 - 100, 100, true},
        {"full already", 2.5f, 1, kRockValue * 1024, 1024, 0, true},
        {"the room and the value alike", 10.0f, 1, 300, 1024 - 300, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type was defined as "Harvester" and is found here in capitals, so the lookup ignores
        // case. The casts remove const because the test changes the shared type's data.
        auto* type = const_cast<ShipStatic*>(dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, "HARVESTER", false)));
        ASSERT_NE(type, nullptr);
        auto* data = const_cast<ResourceCommandStaticInfo*>(
            static_cast<const ResourceCommandStaticInfo*>(type->getCommandData(LCOMMAND_Resource)));
        ASSERT_NE(data, nullptr);
        // The type outlives the loop's turn, so both numbers are written for every case and no row
        // inherits the rate or capacity of the one before.
        data->m_collectionRate = c.rate;
        data->m_capacity = c.capacity;

        // Rocks and harvesters of earlier cases stay in the world. They don't disturb this one,
        // because the test updates this asteroid directly and never ticks the world.
        Asteroid* asteroid = rock();
        ASSERT_NE(asteroid, nullptr);
        asteroid->setResourceValue(QV2_Fixed<10>::FromRaw(c.valueRaw));
        Ship* ship = harvester(asteroid);
        // The starting load is booked under kind 1, while mining is expected to leave kind 2. The
        // check on the last kind collected therefore can't pass on the old value.
        ship->increaseResources(QV2_Fixed<10>::FromRaw(c.carriedRaw), 1);
        // Registering comes first because it gives the ship its resourcing space; latching then
        // places the ship at that space.
        ASSERT_TRUE(asteroid->registerShip(ship));
        ASSERT_TRUE(asteroid->latchShip(ship));
        ASSERT_TRUE(ship->isLatched());
        ASSERT_EQ(ship->getWhatWeAreLatchedTo(), asteroid);

        // With rate 2.5 the raw rate is 2560 and the tick is int(102.4) = 102, so 2560 x 102 /
        // 1024 = 255 raw move. With rate 0.3 it is 307 x 102 / 1024 = 30.58, cut to 30. With rate
        // 10 the share would be 1020, but an asteroid holding 512 gives 512 and is then empty.
        asteroid->update(0.1f);
        // What the ship gains and what the asteroid loses are compared with the same number, so
        // raw amounts may neither vanish nor appear in the transfer.
        EXPECT_EQ(ship->getResources().Raw(), c.carriedRaw + c.takenRaw);
        EXPECT_EQ(asteroid->getResourceValue().Raw(), c.valueRaw - c.takenRaw);
        // This holds in all rows, including the full harvester that takes nothing: its last kind
        // still changes from 1 to 2.
        EXPECT_EQ(ship->getLastResourceTypeCollected(), 2);
        // A release shows in three places that have to agree: the ship leaves the list, its
        // harvest command is told once, and the latch is undone.
        EXPECT_EQ(asteroid->getShipsResourcingMe().count(), c.released ? 0u : 1u);
        EXPECT_EQ(harvestOf(ship)->m_resourcingDoneCalls, c.released ? 1 : 0);
        EXPECT_EQ(ship->isLatched(), !c.released) << "a released harvester lets go of the asteroid";
    }
}

TEST_F(LegacyResources, HarvestersThatAreNotLatchedWaitAndThoseWorkingElsewhereAreLetGo)
{
    // The three ships differ in what their commands aim at: this asteroid, another one, and
    // nothing. The update is expected to keep the first and drop the other two.
    Asteroid* asteroid = rock();
    Asteroid* other = rock();
    Ship* waiting = harvester(asteroid);
    Ship* elsewhere = harvester(other);
    Ship* idle = harvester(nullptr);
    // The call stands on the left of the "or", so registration is attempted for the idle ship as
    // well; its refusal is what the second half allows.
    for (Ship* ship : {waiting, elsewhere, idle})
        ASSERT_TRUE(asteroid->registerShip(ship) || ship == idle);
    // Two spaces: the third is refused a slot, and joins the list by hand as a stale registration.
    EXPECT_EQ(asteroid->getNumberOfFreeResourcingSpaces(), 0);
    // The idle ship enters the list without a slot. The update has to cope with a listed ship that
    // holds no space.
    asteroid->getShipsResourcingMe().push_back(idle);

    // The ship that works elsewhere gives its slot back, so one of the two spaces is free
    // afterwards. The idle ship had none to give, and the waiting ship keeps its own although it
    // isn't latched.
    asteroid->update(0.1f);
    ASSERT_EQ(asteroid->getShipsResourcingMe().count(), 1u);
    EXPECT_EQ(asteroid->getShipsResourcingMe()[0], waiting);
    EXPECT_EQ(asteroid->getResourceValue().Raw(), kRockValue * 1024) << "nothing is taken unlatched";
    EXPECT_EQ(asteroid->getNumberOfFreeResourcingSpaces(), 1);
    EXPECT_EQ(asteroid->getResourcingSpaceFor(elsewhere), nullptr);
}

TEST_F(LegacyResources, AnEmptyAsteroidReleasesEveryHarvesterOnItsNextUpdate)
{
    Asteroid* asteroid = rock();
    Ship* first = harvester(asteroid, vector3(0.0f, 40.0f, 0.0f));
    Ship* second = harvester(asteroid, vector3(0.0f, -40.0f, 0.0f));
    ASSERT_TRUE(asteroid->registerShip(first));
    ASSERT_TRUE(asteroid->registerShip(second));
    // Each registration takes a space of its own. Two ships on the same space would be latched
    // into one another.
    EXPECT_NE(asteroid->getResourcingSpaceFor(first), asteroid->getResourcingSpaceFor(second));
    // A default fixed-point value is zero, so the asteroid is now empty. Neither ship is latched,
    // which shows that emptiness alone ends the work; in the test above an unlatched ship goes on
    // waiting while value is left.
    asteroid->setResourceValue(QV2_Fixed<10>());
    asteroid->update(0.1f);
    EXPECT_EQ(asteroid->getShipsResourcingMe().count(), 0u);
    EXPECT_EQ(asteroid->getNumberOfFreeResourcingSpaces(), 2);
    for (Ship* ship : {first, second})
        EXPECT_EQ(harvestOf(ship)->m_resourcingDoneCalls, 1);
}

// The rock sits at x 100 and the space 10 above its centre, so the space is at (100, 10, 0). The
// ship starts at y 50 and must end at y 10 plus its own radius, resting on the space instead of
// being centred in it.
TEST_F(LegacyResources, AShipLatchesAtItsSpaceItsRadiusAboveAlongTheSpacesUp)
{
    Asteroid* asteroid = rock();
    asteroid->setTransform(vector3(100.0f, 0.0f, 0.0f), matrix3::ident);
    Ship* ship = harvester(asteroid, vector3(100.0f, 50.0f, 0.0f));
    ASSERT_TRUE(asteroid->registerShip(ship));
    ASSERT_TRUE(asteroid->latchShip(ship));
    // The radius is read from the ship rather than written as a number, since it depends on the
    // ship's type.
    const float radius = ship->getBoundingSphere().Radius;
    const vector3 at = ship->getPosition();
    EXPECT_FLOAT_EQ(at.x, 100.0f);
    EXPECT_FLOAT_EQ(at.y, 10.0f + radius);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
}

// ---- Salvage -------------------------------------------------------------------------------------

TEST_F(LegacyResources, SalvageIsCreditedOnlyOnceItsCarrierHasDocked)
{
    Salvage* piece = scrap(37);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getResourceValue().Raw(), 37 * 1024);
    // The depot has to exist before the piece is latched. Without a ship that takes resources
    // latchShip refuses, as a later test shows.
    Ship* home = depot(vector3(0.0f, 0.0f, 3000.0f));
    ASSERT_NE(home, nullptr);
    Ship* ship = harvester(piece, vector3(0.0f, 0.0f, 540.0f));
    Player* owner = ship->getPlayerOwner();
    Income income;
    owner->AddObserver(&income);
    // The player may start with units of its own, so the later checks compare with this amount
    // instead of with zero.
    const int32_t before = owner->getNumResourceUnitsFixedPoint().Raw();
    ASSERT_TRUE(piece->registerShip(ship));
    ASSERT_TRUE(piece->latchShip(ship));
    // The latch runs the other way round from an asteroid's: here the resource is latched to the
    // ship, whereas a mining ship is latched to the rock.
    EXPECT_EQ(piece->getWhatWeAreLatchedTo(), ship);
    EXPECT_FALSE(piece->latchShip(ship)) << "a piece carried already";

    // Carried, not docked: it keeps its value for ticks on end.
    for (int i = 0; i < 5; ++i)
        piece->update(0.1f);
    EXPECT_EQ(piece->getResourceValue().Raw(), 37 * 1024);
    EXPECT_FALSE(piece->isDead());
    EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw(), before);
    // Its carrier flies at the type's fraction of its top speed.
    Formation* formation = ship->getFormation();
    ASSERT_NE(formation, nullptr);
    ASSERT_NE(formation->getController(), nullptr);
    ASSERT_GT(ship->getMainEngineMaxSpeed(), 0.0f);
    EXPECT_TRUE(formation->getController()->m_useMaxSpeed);
    // The 0.25 is the salvageSpeedFraction from the Scrap definition. It scales the formation's
    // own speed multiplier times the engine's top speed, so carrying a piece slows the whole
    // formation.
    EXPECT_FLOAT_EQ(formation->getController()->m_maxSpeed,
                    0.25f * ControllerTuning::formationVelocityMultiplier() * ship->getMainEngineMaxSpeed());

    // Picked up, the harvester heads for the depot: the harvest command waits beside the dock
    // command.
    Squadron* squadron = ship->getSquadron();
    // Latching alone has switched the squadron's commands: the test gave it no dock order. The
    // harvest command is kept as the inactive one, so it is still there after docking.
    auto* dock = dynamic_cast<DockCommand*>(squadron->getActiveCommand());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(squadron->getInactiveCommand(), harvestOf(ship));
    EXPECT_EQ(dock->getDockWithID(), home->getEntID());
    EXPECT_EQ(dock->m_dockLatchOverride, 2) << "latch paths preferred";
    piece->update(0.1f);
    EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw(), before) << "not docked yet";
    // The flight to the depot is skipped by marking the command as docked. The update just before
    // and the one just after differ in this flag alone, which pins the credit to docking.
    dock->setAsDocked();
    piece->update(0.1f);
    EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw(), before + 37 * 1024);
    // The observer lives on the test's stack, so the player must let go of it before the test
    // ends.
    owner->RemoveObserver(&income);
    // A single entry means the 37 units, 37888 raw, arrive in one credit and are not spread over
    // ticks as mining is.
    ASSERT_EQ(income.entries.size(), 1u);
    EXPECT_EQ(income.entries[0].raw, 37 * 1024);
    EXPECT_EQ(income.entries[0].kind, 4) << "salvage income";
    // Once credited, the piece is used up: no value left, dead, and nobody listed as working it. A
    // second credit for the same piece would need value that is gone.
    EXPECT_EQ(piece->getResourceValue().Raw(), 0);
    EXPECT_TRUE(piece->isDead());
    EXPECT_EQ(piece->getShipsResourcingMe().count(), 0u);
}

TEST_F(LegacyResources, ACarriedPieceFollowsItsCarrierAtItsPlaceUntilItIsLetGo)
{
    Salvage* piece = scrap(12);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(depot(vector3(0.0f, 0.0f, 3000.0f)), nullptr);
    Ship* ship = harvester(piece, vector3(0.0f, 0.0f, 540.0f));
    ASSERT_TRUE(piece->registerShip(ship));
    ASSERT_TRUE(piece->latchShip(ship));
    EXPECT_EQ(piece->getWhatWeAreLatchedTo(), ship);
    // Latched where it lay: its place in the carrier's frame (the carrier unturned).
    const vector3 place = piece->getPosition() - ship->getPosition();
    // The carrier moves and turns; after each tick the piece is at its place in the turned frame.
    for (int t = 1; t <= 12; ++t) {
        SCOPED_TRACE(t);
        matrix3 turned;
        // The turn grows by 0.1 radian a tick and reaches 1.2 at the twelfth, so the carrier's
        // frame differs on each pass of the loop.
        turned.MakeRotateXYZ(0.0f, 0.0f, 0.1f * static_cast<float>(t));
        ship->setTransform(ship->getPosition() + vector3(25.0f, 5.0f, -10.0f), turned);
        // The piece is moved by the world's tick, not by the carrier's setTransform, so the
        // comparison has to come after it.
        m_world.tick();
        // The place was taken once in the carrier's frame. It is turned into a world position
        // through the carrier's present transform, and the tolerance of 0.01 allows for float
        // rounding.
        EXPECT_LT((piece->getPosition() - ship->getPositionOfBSPosition(place)).length(), 1e-2f);
        EXPECT_EQ(piece->getResourceValue().Raw(), 12 * 1024);
    }
    // Let go, it stays where it was dropped.
    ship->unLatchObject(piece);
    // The position is noted after the release and before the carrier moves away. The carrier then
    // jumps by 300, so a piece still attached would miss the tolerance by far.
    const vector3 dropped = piece->getPosition();
    ship->setTransform(ship->getPosition() + vector3(300.0f, 0.0f, 0.0f), matrix3::ident);
    m_world.tick();
    EXPECT_LT((piece->getPosition() - dropped).length(), 1e-2f);
}

TEST_F(LegacyResources, ACarrierThatMayNotTakeSalvageHomeDropsIt)
{
    Salvage* piece = scrap(10);
    // No ship in this world takes resources: the harvester has nowhere to take the piece.
    Ship* ship = harvester(piece, vector3(0.0f, 0.0f, 540.0f));
    // Registration succeeds and latching fails, so the refusal comes from the lack of a
    // destination and not from a missing space.
    ASSERT_TRUE(piece->registerShip(ship));
    EXPECT_FALSE(piece->latchShip(ship));
    EXPECT_FALSE(piece->isLatched());
}

TEST_F(LegacyResources, SpawnValuesAreWholeUnitsOrWholePercentagesOfTheTypesValue)
{
    // The amount is whole units or a percentage, as the flag says. Percentages are cut to whole
    // units: 50 x 3 / 100 = 1 and 200 x 33 / 100 = 66. The flag has no effect on the asteroid
    // rows, whose amount is passed as a percentage in any case.
    struct Case {
        const char* name;
        bool asteroid;
        int32_t amount;
        bool percent;
        int32_t units;
    };
    const Case cases[] = {
        {"salvage of 37 units", false, 37, false, 37},
        {"salvage at 20 percent", false, 20, true, kScrapValue * 20 / 100},
        {"salvage at 3 percent truncates", false, 3, true, kScrapValue * 3 / 100},
        {"asteroid at 100 percent", true, 100, true, kRockValue},
        {"asteroid at 33 percent truncates", true, 33, true, kRockValue * 33 / 100},
        {"asteroid at 0 percent", true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds are held through their common base, so the checks after the branch are the
        // same for asteroid and salvage.
        Resource* made = nullptr;
        if (c.asteroid)
            made = SpawnAsteroid("Rock", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, c.amount, true);
        else
            made = SpawnSalvage("Scrap", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, c.amount,
                                c.percent, false);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getResourceValue().Raw(), c.units * 1024);
        EXPECT_EQ(made->isLatchingResource(), true);
        // Both kinds can be latched, but a piece of salvage is the one that is hauled away. This
        // is the difference that sends its harvester to the depot.
        EXPECT_EQ(made->isHaulingResource(), !c.asteroid);
        EXPECT_EQ(made->getTotalNumberOfResourcingSpaces(), 2);
    }
    // An unknown type name gives null instead of a failure.
    EXPECT_EQ(SpawnSalvage("NoSuchScrap", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 5, false, false),
              nullptr);
    // Six cases and the unknown name make seven calls. The number is right because SetUp emptied
    // the record.
    EXPECT_EQ(resourceSpawnCalls().size(), std::size(cases) + 1) << "every call is kept, made or not";
}

TEST_F(LegacyResources, ARandomlyTurningAsteroidTurnsWithinItsTypesLimit)
{
    Asteroid* made =
        SpawnAsteroidRandomRotationSpeed("Rock", vector3::zero, vector3::zero, matrix3::ident, 50, false);
    ASSERT_NE(made, nullptr);
    // Half of the type's 200 units: the 50 is a percentage here too.
    EXPECT_EQ(made->getResourceValue().Whole(), kRockValue / 2);
    const float speed = made->getAngularVelocity().length();
    // The direction and speed are random, so the test checks a range. The upper end is the
    // definition's 0.5 with a small allowance for rounding the vector's length.
    EXPECT_GT(speed, 0.0f);
    EXPECT_LE(speed, 0.5f + 1e-5f);
    ASSERT_NE(made->getResourceController(), nullptr);
    EXPECT_FLOAT_EQ(made->getResourceController()->m_maxVelocity, 5.0f);
}

TEST_F(LegacyResources, AShipLeavingTheResourcingListFreesItsSlot)
{
    Asteroid* asteroid = rock();
    Ship* ship = harvester(asteroid);
    ASSERT_TRUE(asteroid->registerShip(ship));
    EXPECT_EQ(asteroid->getNumberOfFreeResourcingSpaces(), 1);
    // The ship is removed from the list itself, with no call to the asteroid. That its slot is
    // empty afterwards means the list and the slots are tied together, so code that edits the list
    // need not clear the slot as well.
    asteroid->getShipsResourcingMe().remove(ship);
    for (Ship* slot : asteroid->getShipSlots())
        EXPECT_EQ(slot, nullptr);
}

// This edition's selections are not told of deaths: a harvester made a zombie leaves every
// resource's lists of ships heading for it and working it (awake or asleep, rock or salvage), and
// its slot, before it is deleted; the other ships stay as they were.
TEST_F(LegacyResources, AHarvesterLeavingTheSimulationLeavesEveryResourcesListsAndTheOthersStay)
{
    // The three resources cover the ways one can be missed when a ship leaves: an awake rock with
    // slots, a sleeping rock that is no longer among the awake ents, and a piece of salvage.
    Asteroid* worked = rock();
    Asteroid* asleep = rock();
    Salvage* wreck = scrap(10);
    m_world.u().anesthetizeEnt(asleep);
    ASSERT_EQ(m_world.u().getSleepingEntsOfType(EntType::Asteroid).size(), 1u);
    Ship* doomed = harvester(worked);
    Ship* other = harvester(worked, vector3(50.0f, 40.0f, 0.0f));
    ASSERT_TRUE(worked->registerShip(doomed));
    ASSERT_TRUE(worked->registerShip(other));
    const std::vector<Resource*> resources = {worked, asleep, wreck};
    // Both harvesters are made interested in all three resources, though they work just the first.
    // A clean-up that followed the harvest command's target would leave the other two lists
    // untouched.
    for (Resource* resource : resources) {
        resource->registerInterest(doomed);
        resource->registerInterest(other);
    }
    // Death goes in three steps: makeDead marks the ship, makeZombies takes it out of the
    // simulation, deleteZombies frees it. The lists are checked after the second step, while the
    // pointer can still be compared.
    doomed->makeDead(Ent::RD_Scuttle, 0);
    m_world.u().makeZombies();
    for (size_t i = 0; i < resources.size(); ++i) {
        const Selection& interested = resources[i]->getShipsInterestedInMe();
        ASSERT_EQ(interested.size(), 1u) << "resource " << i;
        EXPECT_EQ(interested[0], other) << "resource " << i;
    }
    const Selection& working = worked->getShipsResourcingMe();
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(working[0], other);
    // The slots are counted as well as searched, so that the surviving ship must hold exactly one:
    // not lose its own, nor take over the freed one too.
    int slotsHeld = 0;
    for (Ship* slot : worked->getShipSlots()) {
        EXPECT_NE(slot, doomed);
        slotsHeld += slot == other ? 1 : 0;
    }
    EXPECT_EQ(slotsHeld, 1);
    EXPECT_EQ(worked->getNumberOfFreeResourcingSpaces(), 1);
    // From here on the doomed pointer is invalid. If a list still held it, the tick that follows
    // would read freed memory.
    m_world.u().deleteZombies();
    // The tick reads the lists after the deletion.
    m_world.tick();
    EXPECT_EQ(worked->getShipsInterestedInMe().size(), 1u);
}

// ---- Drawing decisions -----------------------------------------------------------------------------

TEST_F(LegacyResources, TheDotBlendsFromDepletedToFullByTheUnitsTimesTheStoredReciprocal)
{
    auto* type = dynamic_cast<ResourceStatic*>(staticGet(EntType::Asteroid, "Rock", false));
    ASSERT_NE(type, nullptr);
    // The two colours differ in all four channels, and blue falls while the others rise. At 25
    // units the blend is 0.25, giving (0.25, 0.125, 0.75, 0.625), so a swapped end or channel
    // would show.
    const float full[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    const float empty[4] = {0.0f, 0.0f, 1.0f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        type->pixelColour[i] = full[i];
        type->pixelColourDepleted[i] = empty[i];
    }
    Asteroid* asteroid = rock();
    struct Case {
        int32_t units;
        float f;
    };
    // Untuned, a dot fades from 100 units (the record keeps 0.01); fractions of a unit count nothing.
    const Case cases[] = {{0, 0.0f}, {25, 0.25f}, {100, 1.0f}, {150, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // The extra 1000 raw is just short of another unit. With 25 units the fraction must stay
        // 0.25, and with 0 units it must stay 0, so the units are cut to whole ones before they
        // are scaled. Above 100 units the fraction stops at 1.
        asteroid->setResourceValue(QV2_Fixed<10>::FromRaw(c.units * 1024 + 1000));
        EXPECT_FLOAT_EQ(asteroid->fillFraction(), c.f);
        const vector4 colour = asteroid->dotColour();
        EXPECT_FLOAT_EQ(colour.x, empty[0] + (full[0] - empty[0]) * c.f);
        EXPECT_FLOAT_EQ(colour.y, empty[1] + (full[1] - empty[1]) * c.f);
        EXPECT_FLOAT_EQ(colour.z, empty[2] + (full[2] - empty[2]) * c.f);
        EXPECT_FLOAT_EQ(colour.w, empty[3] + (full[3] - empty[3]) * c.f);
    }
}

TEST_F(LegacyResources, TheMeshWeighsItsFillAndShowsTheWornTextureOnceAllButEmpty)
{
    Asteroid* asteroid = rock();
    struct Case {
        int32_t raw;
        float weight;
        bool worn;
    };
    // The weight is whole units times 0.01: 50 units give 0.5 and one unit gives 0.01. One raw
    // step less, 1023, counts as zero units, so the weight drops to 0 and the worn texture is
    // chosen although a little value is left.
    const Case cases[] = {{50 * 1024, 0.5f, false}, {1024, 0.01f, false}, {1023, 0.0f, true}, {0, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        asteroid->setResourceValue(QV2_Fixed<10>::FromRaw(c.raw));
        asteroid->adjustShader(nullptr);
        const Resource::ShaderValues& values = asteroid->getShaderValues();
        EXPECT_FLOAT_EQ(values.weight.x, c.weight);
        EXPECT_FLOAT_EQ(values.weight.y, c.weight);
        // The fill goes into the first two components; the other two stay exactly zero.
        EXPECT_EQ(values.weight.z, 0.0f);
        EXPECT_EQ(values.weight.w, 0.0f);
        EXPECT_EQ(values.depletedTexture, c.worn);
    }
}

// A proxy that draws nothing: only what the resource chooses is looked at.
class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

TEST_F(LegacyResources, ADotIsBatchedInTheFillColourAndTheMeshGetsItsShaderValues)
{
    auto* type = dynamic_cast<ResourceStatic*>(staticGet(EntType::Asteroid, "Rock", false));
    ASSERT_NE(type, nullptr);
    type->SMRepresentation = 3;
    // White when full and all zero when depleted makes each colour channel equal to the fill
    // itself, so 40 units must show as 0.4.
    for (int i = 0; i < 4; ++i) {
        type->pixelColour[i] = 1.0f;
        type->pixelColourDepleted[i] = 0.0f;
    }
    Asteroid* asteroid = rock();
    asteroid->setResourceValue(QV2_Fixed<10>(40));
    m_world.tick(1);  // no longer newborn
    NoProxy proxy;
    struct Case {
        const char* name;
        bool sensors;
        size_t dots;
        uint32_t adjusted;
    };
    // In the sensors view a dot (blend factors 772 and 773); otherwise, this near, the mesh.
    const Case cases[] = {{"sensors view", true, 1, 0}, {"near", false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dots are collected in one shared batch. Emptying it for each case makes the size of
        // the batch the number of dots from this one render.
        DotManager::i()->clear();
        SensorsManager::setEnabled(c.sensors);
        // The counter runs on over the cases, so the difference across the render is what counts.
        const uint32_t before = asteroid->getShaderValues().adjusted;
        asteroid->render(nullptr, proxy);
        // The sensors view is a global switch. It is turned off straight after the render, before
        // an ASSERT could leave the test with it on.
        SensorsManager::setEnabled(false);
        const std::vector<DotManager::Point> dots = DotManager::i()->batched();
        ASSERT_EQ(dots.size(), c.dots);
        EXPECT_EQ(asteroid->getShaderValues().adjusted - before, c.adjusted);
        if (c.dots == 0)
            continue;
        EXPECT_FLOAT_EQ(dots[0].colour.x, 0.4f) << "40 units at the untuned 1/100";
        // The size is the pixelSize of 2 from the Rock definition.
        EXPECT_FLOAT_EQ(dots[0].size, 2.0f);
        EXPECT_EQ(dots[0].blendSource, 772u);
        EXPECT_EQ(dots[0].blendDestination, 773u);
    }
    DotManager::i()->clear();
}

// ---- The mesh's shader variables and lights ---------------------------------------------------------

// A compound block of the graphic whose one pass declares every variable a resource may write; the
// key and fill lights as a vector and a colour so that both ways a light is written show.
std::string ResourceShader(const char* graphic)
{
    // The simple pass declares the variables, and the compound block carries the graphic's name
    // and adds that pass. The three graphics thus have the same variables, and differences in what
    // is written to them come from the name alone.
    return std::string("simple rockPass (Colour $weight, Texture $diffuse0, Texture $diffuseA, Texture $diffuseB, "
                       "Colour $fogColour, Texture $cubeMap, Colour $ambient, Vector $keyLight, Colour $fillLight) "
                       "{ lineWidth 1.0 }\ncompound ") +
           graphic + " () { addPass rockPass }\n";
}

using Calls = std::vector<std::vector<double>>;

// An asteroid that notes, when its mesh is drawn, how many lights the renderer had been given.
class ProbeRock : public Asteroid {
public:
    explicit ProbeRock(const char* type) : Asteroid(type) {}
    void customRender(const Camera*, MeshRenderProxy&) override
    {
        // Notes how many setLight calls had been recorded when the mesh was reached. If this
        // equals the total after the render, no light was set later.
        lightCallsAtMesh = RglKit::CallsOf("setLight").size();
        ++meshDraws;
    }
    size_t lightCallsAtMesh = 0;
    int meshDraws = 0;
};

// Adds a renderer that records its calls, and a mesh with one shader for each of three graphic
// names. The GL table is a global, so it is saved, replaced during the test and put back at the
// end.
class LegacyResourceShaders : public LegacyResources {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the types and the world are
        // there for as long as the mesh and the managers.
        LegacyResources::SetUp();
        RglKit::ResetAnswers();
        m_savedGl = gl;
        gl = RglKit::MakeTable();
        // Texture sizes the recording renderer reports (none of its own), so that a cube map is made.
        gl.getInteger = [](SystemSetting, int& value) { value = 16; };
        ASSERT_TRUE(StateBlockManager::startup());
        // The managers get the address of the global table, not a copy. Its entries must be
        // replaced before this and restored after the managers are shut down.
        StateBlockManager::i()->attachGL(&gl);
        ASSERT_TRUE(LightManager::startup());
        ASSERT_TRUE(MiscTextureManager::startup());
        MiscTextureManager::m_instance->initialize(&gl);
        m_mesh = new ParentMesh;
        // The order of these names fixes the shader's index: 0 is resource, 1 is resourceNM, 2 is
        // matte. The tests below use those indices.
        for (const char* graphic : {"resource", "resourceNM", "matte"}) {
            g_searchBlockName = graphic;
            g_loadCompound = true;
            // The parser hands its result back through this global. It is nulled first, so that a
            // block left from the previous name can't satisfy the check after parsing.
            g_loadCompBlock = nullptr;
            parseStateText(ResourceShader(graphic), "resource.st");
            g_loadCompound = false;
            g_searchBlockName = nullptr;
            ASSERT_NE(g_loadCompBlock, nullptr) << graphic;
            // Ownership moves from the global to the fixture, and the global is nulled right after
            // so that nothing else can reach the block through it.
            m_blocks.emplace_back(g_loadCompBlock);
            g_loadCompBlock = nullptr;
            // The shader instance works on a block the fixture owns. The blocks must therefore
            // live as long as the mesh.
            auto* shader = new CompoundStateBlockInstance(m_blocks.back().get());
            ASSERT_NE(shader->getValues(), nullptr);
            // The fresh and the worn texture are two different generated ones, so a test can tell
            // by pointer which of them was copied to $diffuse0.
            shader->getValues()->setVariable(stateVariableKey("$diffuseA"), texture(whiteTexture));
            shader->getValues()->setVariable(stateVariableKey("$diffuseB"), texture(passThrough3DTexture));
            m_mesh->addShader(SBT_Base, shader);
        }
        m_instance = MeshInstance::create();
        m_instance->attachMesh(m_mesh);
    }
    void TearDown() override
    {
        // Users go before what they use: the instance, then the mesh, then the blocks, then the
        // managers and textures, and the old GL table returns once nothing here calls the
        // recording one.
        m_instance->release();
        m_mesh->release();
        m_blocks.clear();
        MiscTextureManager::shutdown();
        LightManager::shutdown();
        StateBlockManager::shutdown();
        TextureRegistry::release();
        gl = m_savedGl;
        LegacyResources::TearDown();
    }
    static Texture* texture(GeneratedTextures which) { return MiscTextureManager::m_instance->getGeneratedTexture(which); }
    // The colour is stored as both diffuse and ambient, so a test gets the same numbers for a
    // light of either kind.
    static uint32_t addLight(int32_t kind, const vector3& position, const vector4& colour)
    {
        auto* light = new Light;
        light->type = kind;
        light->position = position;
        light->diffuse = colour;
        light->ambient = colour;
        LightManager::i()->addLight(light);
        return light->handle;
    }
    // The graphic's block of the instance and one of its variables as four floats, or as a texture.
    StateVariableInstance& values(int index) const { return *m_instance->getVariable(index); }
    static vector4 floats(const StateVariableInstance& v, const char* name)
    {
        const int row = v.findVariable(name);
        // A name the block doesn't declare is reported as a failure, and zeros are returned
        // instead of reading from a negative row.
        EXPECT_GE(row, 0) << name;
        float f[4] = {0, 0, 0, 0};
        if (row >= 0)
            std::memcpy(f, v.getVar(uint32_t(row)).data, sizeof f);
        return vector4(f[0], f[1], f[2], f[3]);
    }
    static const Texture* textureOf(const StateVariableInstance& v, const char* name)
    {
        // Stays null when no texture has been set, which is what the tests expect of a graphic
        // that isn't written to.
        const Texture* t = nullptr;
        v.getVariable(stateVariableKey(name), t);
        return t;
    }

    // Holds the GL table that was in place before SetUp, for TearDown to restore.
    rndTable m_savedGl{};
    std::vector<std::unique_ptr<CompoundStateBlock>> m_blocks;
    ParentMesh* m_mesh = nullptr;
    MeshInstance* m_instance = nullptr;
};

TEST_F(LegacyResourceShaders, EachGraphicGetsItsVariablesAndTheWornTextureBelowAThousandth)
{
    // Without this check a missing cube map would make the later comparison null against null, and
    // it would pass without testing anything.
    ASSERT_NE(texture(normalCubeMapTexture), nullptr) << "the recording renderer offers cube maps";
    // The three lights have values that can't be confused. The key light has direction y 1 and
    // colour 0.9, the fill light has direction x 1 and colour 0.4, so the checks show that one is
    // written as a direction and the other as a colour.
    addLight(Light::Ambient, vector3(0, 0, 0), vector4(0.1f, 0.2f, 0.3f, 1.0f));
    addLight(Light::Directional, vector3(0, 1, 0), vector4(0.9f, 0.9f, 0.9f, 1.0f));
    addLight(Light::Directional, vector3(1, 0, 0), vector4(0.4f, 0.5f, 0.6f, 1.0f));
    Asteroid* asteroid = rock();
    asteroid->setMeshInstance(m_instance);
    struct Units {
        int32_t raw;
        float f;
        GeneratedTextures diffuse;
    };
    // The worn texture ($diffuseB, here the 3D map) once under 0.001 of the fade (100 units).
    const Units units[] = {{50 * 1024, 0.5f, whiteTexture}, {1024, 0.01f, whiteTexture}, {0, 0.0f, passThrough3DTexture}};
    struct Graphic {
        const char* name;
        bool weighted;
        bool lit;
    };
    // The rows follow the order in which SetUp added the shaders, as the loop pairs them by index.
    // resource gets weight and textures, resourceNM also lights and cube map, and matte neither.
    const Graphic graphics[] = {{"resource", true, false}, {"resourceNM", true, true}, {"matte", false, false}};
    for (const Units& u : units) {
        // The values go downwards, so the last row also shows that $diffuse0 changes from the
        // white texture to the worn one on an instance already written to.
        asteroid->setResourceValue(QV2_Fixed<10>::FromRaw(u.raw));
        asteroid->adjustShader(nullptr);
        for (int index = 0; index < 3; ++index) {
            const Graphic& g = graphics[index];
            SCOPED_TRACE(std::string(g.name) + " at raw " + std::to_string(u.raw));
            const StateVariableInstance& v = values(index);
            const vector4 weight = floats(v, "$weight");
            EXPECT_FLOAT_EQ(weight.x, g.weighted ? u.f : 0.0f);
            EXPECT_FLOAT_EQ(weight.y, g.weighted ? u.f : 0.0f);
            EXPECT_EQ(weight.z, 0.0f);
            EXPECT_EQ(textureOf(v, "$diffuse0"), g.weighted ? texture(u.diffuse) : nullptr);
            EXPECT_EQ(textureOf(v, "$cubeMap"), g.lit ? texture(normalCubeMapTexture) : nullptr);
            // The fog (none here: w 0) reaches every block, whatever its graphic.
            const vector4 fog = floats(v, "$fogColour");
            // The fog is compared with what the resource recorded as its choice, not with fixed
            // numbers, so this checks the copying into the block.
            const vector4& chosen = asteroid->getShaderValues().fog;
            EXPECT_EQ(fog.x, chosen.x);
            EXPECT_EQ(fog.w, chosen.w);
            const vector4 ambient = floats(v, "$ambient");
            const vector4 key = floats(v, "$keyLight");
            const vector4 fill = floats(v, "$fillLight");
            EXPECT_FLOAT_EQ(ambient.z, g.lit ? 0.3f : 0.0f) << "the ambient light's colour";
            EXPECT_FLOAT_EQ(key.y, g.lit ? 1.0f : 0.0f) << "the first key light's direction";
            EXPECT_FLOAT_EQ(fill.x, g.lit ? 0.4f : 0.0f) << "the second key light's colour";
        }
    }
    // The instance belongs to the fixture, which releases it in TearDown. The asteroid must not
    // keep pointing to it.
    asteroid->setMeshInstance(nullptr);
}

TEST_F(LegacyResourceShaders, TheLightsAreTheFirstThreeActiveAndFewerLeaveTheRestAlone)
{
    Asteroid* asteroid = rock();
    asteroid->setMeshInstance(m_instance);
    // Index 1 is resourceNM, the one of the three graphics that takes lights.
    StateVariableInstance& lit = values(1);
    // No light used here has a component of 7, so a 7 that is still there afterwards means that
    // the variable was not written.
    const vector4 untouched(7.0f, 7.0f, 7.0f, 7.0f);
    struct Case {
        const char* name;
        int lights;  // added in turn: ambient, key, fill, then a bright unattenuated point light
        float ambientZ, keyY, fillX;
    };
    // A point light comes after both key lights in the order, so it is never taken.
    const Case cases[] = {
        {"none", 0, 7.0f, 7.0f, 7.0f},
        {"the ambient alone", 1, 0.3f, 7.0f, 7.0f},
        {"ambient and one key", 2, 0.3f, 1.0f, 7.0f},
        {"all three and a point light", 4, 0.3f, 1.0f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lights are added anew for each row, so the manager holds just the number the row
        // names.
        LightManager::i()->resetLights();
        // The marker is written again each time, or the values of the row before would look like
        // this row's result.
        for (const char* name : {"$ambient", "$keyLight", "$fillLight"})
            lit.setVariable(stateVariableKey(name), untouched);
        if (c.lights > 0)
            addLight(Light::Ambient, vector3(0, 0, 0), vector4(0.1f, 0.2f, 0.3f, 1.0f));
        if (c.lights > 1)
            addLight(Light::Directional, vector3(0, 1, 0), vector4(0.9f, 0.9f, 0.9f, 1.0f));
        if (c.lights > 2)
            addLight(Light::Directional, vector3(1, 0, 0), vector4(0.4f, 0.5f, 0.6f, 1.0f));
        if (c.lights > 3)
            addLight(Light::Point, vector3(5, 5, 5), vector4(1.0f, 1.0f, 1.0f, 1.0f));
        // With two lights the ambient z becomes 0.3 and the key direction y becomes 1, while the
        // fill keeps its 7. With all four, the white point light would show as fill x 1.0 if it
        // were taken; the expected value is 0.4.
        asteroid->adjustShader(nullptr);
        EXPECT_FLOAT_EQ(floats(lit, "$ambient").z, c.ambientZ);
        EXPECT_FLOAT_EQ(floats(lit, "$keyLight").y, c.keyY);
        EXPECT_FLOAT_EQ(floats(lit, "$fillLight").x, c.fillX);
    }
    asteroid->setMeshInstance(nullptr);
}

TEST_F(LegacyResourceShaders, TheMeshIsLitBeforeItIsDrawnAndADotIsNot)
{
    addLight(Light::Ambient, vector3(0, 0, 0), vector4(0.1f, 0.2f, 0.3f, 1.0f));
    addLight(Light::Directional, vector3(0, 1, 0), vector4(0.9f, 0.9f, 0.9f, 1.0f));
    addLight(Light::Directional, vector3(1, 0, 0), vector4(0.4f, 0.5f, 0.6f, 1.0f));
    auto* type = dynamic_cast<ResourceStatic*>(staticGet(EntType::Asteroid, "Rock", false));
    ASSERT_NE(type, nullptr);
    type->SMRepresentation = 3;
    // The probe is made directly and not by a spawn function, because it is a derived class that
    // the spawn functions don't know.
    ProbeRock* probe = SimKit::file(new ProbeRock("Rock"), vector3::zero);
    m_world.tick(1);  // no longer newborn
    NoProxy proxy;
    struct Case {
        const char* name;
        bool sensors;
        int meshDraws;
        uint32_t lightsSet;
    };
    // The mesh: every light off first, then both keys and the ambient, all before the mesh is drawn.
    const Case cases[] = {{"sensors view (a dot)", true, 0, 0}, {"near (the mesh)", false, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log already holds calls from setting up and ticking. Emptying it leaves those of
        // this one render.
        RglKit::Calls().clear();
        probe->meshDraws = 0;
        SensorsManager::setEnabled(c.sensors);
        probe->render(nullptr, proxy);
        SensorsManager::setEnabled(false);
        // The sensors view leaves a dot in the shared batch, which is emptied so that it doesn't
        // reach the next case or test.
        DotManager::i()->clear();
        EXPECT_EQ(probe->meshDraws, c.meshDraws);
        const Calls lightCalls = RglKit::CallsOf("setLight");
        if (c.meshDraws == 0) {
            EXPECT_TRUE(lightCalls.empty()) << "a dot sets no lights";
            continue;
        }
        // The three are the two key lights and the ambient. There may be more recorded setLight
        // calls than that, as switching lights off is recorded too, so the call log is not
        // compared with 3.
        EXPECT_EQ(probe->getShaderValues().lightsSet, c.lightsSet);
        ASSERT_FALSE(lightCalls.empty());
        // The probe's count was taken inside the draw and this one after the render, so equality
        // rules out lights set too late for the mesh.
        EXPECT_EQ(probe->lightCallsAtMesh, lightCalls.size()) << "every light was set before the mesh was drawn";
        const Calls ambient = RglKit::CallsOf("setSceneAmbient");
        ASSERT_FALSE(ambient.empty());
        // The last ambient call is the one in force when the mesh is drawn. Its third value is the
        // blue of the ambient light added above.
        EXPECT_FLOAT_EQ(float(ambient.back()[2]), 0.3f);
    }
}

// ---- The program's data ------------------------------------------------------------------------------

TEST(LegacyResourceData, TheProgramsRockAndScrapReadTheirResourcingSpacesFromTheirModels)
{
    // The folder is declared first, so it is removed last, after the services and the world that
    // use it are gone.
    const QvTest::TempDir saves;
    LegacyDataServices services(saves.Path());
    SimKit::World world(1);
    struct Case {
        EntType kind;
        const char* name;
        size_t spaces;
    };
    // These numbers come from the program's own models. They differ from the two spaces the other
    // tests set by hand, so a type left over from those tests would be noticed.
    const Case cases[] = {{EntType::Asteroid, "Rock", 4}, {EntType::Salvage, "Scrap", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* type = dynamic_cast<const ResourceStatic*>(staticGet(c.kind, c.name, false));
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->latchPoints.size(), c.spaces);
        for (const LatchManager::LatchPoint& space : type->latchPoints) {
            // On the top of the model, facing up: a harvester latched there sits above it.
            EXPECT_GT(space.position.y, 0.0f);
            // Row 1 of the orientation is the space's up axis, the one along which a latched ship
            // is offset by its radius.
            const vector3 up = space.orientation.GetRow(1);
            EXPECT_NEAR(up.y, 1.0f, 1e-5f);
        }
    }
    // The amount is a percentage: 10 percent of 1000 units is 100.
    Asteroid* rock = SpawnAsteroid("Rock", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 10, false);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getResourceValue().Whole(), 100) << "a tenth of the rock's 1000 units";
    EXPECT_EQ(rock->getNumberOfFreeResourcingSpaces(), 4);
}

// ---- Saves ---------------------------------------------------------------------------------------

// A game of the tests' types over the definition kit's folder and the services a save needs. The
// data alias goes before a save or load (while one is registered, a plain path is no disk path).
struct ResourceGame {
    // The folder's files and types are written before the services start. A constructor can't use
    // gtest's ASSERT macros, so the outcome is kept in a flag that the tests check first.
    ResourceGame()
    {
        SimKit::registerKitClasses();
        definitions.file("scripts/tuning.lua", "-- untuned\n");
        definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        DefineTypes(definitions, 100, 2.5f);
        // The services start only if the definitions are ready, since the second call is skipped
        // when the first is false.
        started = definitions.ready() && services.start();
    }
    ~ResourceGame()
    {
        // The world goes first because its ents refer to the types that staticClose releases. The
        // services stop last.
        world.reset();
        staticClose();
        services.stop();
    }
    LegacyDefinitionKit::ShipDefinitions definitions;
    DeterminismFixtureKit::Services services;
    std::unique_ptr<SimKit::World> world = std::make_unique<SimKit::World>(2);
    bool started = false;
};

// Every resource's value, slots and list as text.
std::string ResourceLines()
{
    std::string out;
    for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
        // Lists awake ents alone, asteroids before salvage, in the universe's order. The text
        // therefore also changes if loading puts resources in another order.
        for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
            auto* resource = dynamic_cast<Resource*>(ent);
            if (resource == nullptr)
                continue;
            char line[160];
            // The fields are the ID, the raw value, the ships working it, the free spaces and
            // whether the resource itself is latched. An asteroid being mined shows 0 in the last
            // one, as there it is the ship that is latched.
            std::snprintf(line, sizeof line, "R %u %d %u %d %d\n", resource->getID(),
                          resource->getResourceValue().Raw(), resource->getShipsResourcingMe().count(),
                          resource->getNumberOfFreeResourcingSpaces(), resource->isLatched() ? 1 : 0);
            out += line;
        }
    }
    return out;
}

TEST(LegacyResourceSave, FreshProcessSide)
{
    // In an ordinary run the variable is not set and the test skips itself. The test below sets it
    // to the folder with the save when it starts this one in a new process.
    const char* saves = std::getenv("QV_LEGACY_RESOURCE_SAVES");
    if (saves == nullptr)
        GTEST_SKIP() << "run by LegacyResourceSave.AsteroidsAndSalvageSaveAgainByteForByteInAFreshProcess";
    ResourceGame game;
    ASSERT_TRUE(game.started);
    const std::string folder(saves);
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorldThroughItsFolder(folder + "/resources.sav", refusal)) << refusal;
    // The load went through the folder, with the data alias still in place. The save takes a plain
    // disk path, so the alias has to go before it.
    game.definitions.dropAlias();
    ASSERT_TRUE(SimKit::saveWorld(folder + "/again.sav"));
    // The state is printed because the output is how it gets back to the parent process, which
    // searches it for its own lines.
    std::printf("%s", ResourceLines().c_str());
}

TEST(LegacyResourceSave, AsteroidsAndSalvageSaveAgainByteForByteInAFreshProcess)
{
    QvTest::TempDir dir;
    std::string lines;
    {
        // The game lives in this block and is taken down before the child starts. The text
        // collected inside is kept in a string declared outside it.
        ResourceGame game;
        ASSERT_TRUE(game.started);
        // Forty percent of 200 units is 80, or 81920 raw. Position, velocity and turning are all
        // non-zero, so the save has something to keep in each of them.
        Asteroid* asteroid =
            SpawnAsteroid("Rock", vector3(10.0f, 0.0f, 0.0f), vector3(1.0f, 0.0f, 0.0f), matrix3::ident,
                          vector3(0.0f, 0.2f, 0.0f), 40, true);
        Salvage* piece = SpawnSalvage("Scrap", vector3(0.0f, 0.0f, 300.0f), vector3::zero, matrix3::ident,
                                      vector3::zero, 37, false, false);
        ASSERT_NE(asteroid, nullptr);
        ASSERT_NE(piece, nullptr);
        // A harvester latched to the asteroid, mining it as the world ticks, and interested in
        // the salvage piece.
        Ship* ship = SimKit::file(new Ship("Harvester", universe->getPlayer(0)), vector3(10.0f, 40.0f, 0.0f));
        Selection members;
        members.push_back(ship);
        auto* squadron = new Squadron(members, "harvesters");
        squadron->setID(1);
        universe->addSquadron(squadron);
        Selection targets;
        targets.push_back(asteroid);
        // Sets the command up as the fixture's harvester() does: target and state by hand, so that
        // the ship is at work on the first tick.
        auto* command = new ResourceCommand(squadron, targets, Command::CO_Order);
        command->m_resourceTarget = asteroid->getEntID();
        command->m_resourcingState = ResourceCommand::Resourcing;
        squadron->setActiveCommand(command);
        ASSERT_TRUE(asteroid->registerShip(ship));
        ASSERT_TRUE(asteroid->latchShip(ship));
        // This fills the salvage's list of interested ships, so the save also covers a resource
        // with interest but no worker.
        piece->registerInterest(ship);
        game.world->tick(3);
        // Some value must be gone, or the save would hold a rock as it was spawned and mining in
        // progress would go untested.
        ASSERT_LT(asteroid->getResourceValue().Raw(), kRockValue * 40 / 100 * 1024) << "it has been mined";
        game.definitions.dropAlias();
        ASSERT_TRUE(SimKit::saveWorld(dir.Path() + "/resources.sav"));
        // Nothing ticks between the save and this text, so the lines describe the state that was
        // written.
        lines = ResourceLines();
    }
    // Runs this same program again with a filter for the one test that loads and saves. No type,
    // ID counter or other static state of this process can carry over and hide something the save
    // left out.
    const QvTest::ProcessResult child =
        QvTest::Run("/proc/self/exe", {"prevel_sim_tests", "--gtest_filter=LegacyResourceSave.FreshProcessSide"},
                    {{"QV_LEGACY_RESOURCE_SAVES", dir.Path()}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    // A skipped test also ends with exit code 0. The line with one passed test shows that the
    // child really did load and save.
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    const std::string first = SimKit::fileBytes(dir / "resources.sav");
    // Two empty results would compare equal, so the first file is checked for content before the
    // comparison.
    ASSERT_FALSE(first.empty());
    // The comparison is done inside EXPECT_TRUE so that a mismatch prints the message and not the
    // bytes of both files.
    EXPECT_TRUE(SimKit::fileBytes(dir / "again.sav") == first) << "the second save differs from the first";
    // Equal bytes alone would also result if load and save dropped the same thing. Finding the
    // parent's lines in the child's output shows that values, slots and lists were restored in the
    // loaded world.
    EXPECT_NE(child.output.find(lines), std::string::npos) << lines << "\n" << child.output;
}

}  // namespace
}  // namespace legacy_resources
