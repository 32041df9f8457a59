// Resources: values and the universe's total, slots on latch points, mining into a hold, the
// glow, salvage decay and hauling credit, the observer, the drift controller, spawning, the
// resource group registry, saving, and the faults of bad types.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/PMXWriter.h"

using SimKit::World;

namespace {

// Handed straight to update() to step one resource by itself, without a world tick. In the 1/1024
// units of the fixed-point amounts it is 51 rather than 51.2, which is why the mining test expects
// 1020 and not 1024 a tick.
constexpr float kTick = 0.05f;

// A rock type with latch points at the given body-space positions (heading +z each).
AsteroidStatic* RockType(const char* name, int32_t value, const std::vector<vector3>& points)
{
    // The amount a rock ends up holding is settled at its spawn from this type value and the
    // spawn's own amount. The point list is emptied first, so the type ends with just the points
    // passed in, and an empty `points` gives a type that can hold nothing.
    auto* type = dynamic_cast<AsteroidStatic*>(SimKit::plainRecord(EntType::Asteroid, name, 500.0f));
    type->resourceValue = static_cast<uint32_t>(value);
    type->latchPoints.clear();
    for (const vector3& at : points) {
        LatchManager::LatchPoint point;
        point.position = at;
        type->latchPoints.push_back(point);
    }
    return type;
}

SalvageStatic* ScrapType(const char* name, int32_t value, float dieTime, float speedFraction)
{
    // One default latch point means one slot: a single registered ship fills the salvage, which
    // the crowding rule in the CompareResources test relies on. `speedFraction` is the share of
    // its top speed a carrier keeps.
    auto* type = dynamic_cast<SalvageStatic*>(SimKit::plainRecord(EntType::Salvage, name, 200.0f));
    type->resourceValue = static_cast<uint32_t>(value);
    type->entDieTime = dieTime;
    type->salvageSpeedFraction = speedFraction;
    type->latchPoints.assign(1, LatchManager::LatchPoint());
    return type;
}

// A harvester type: hold capacity in whole RUs and collection rate in RUs per second.
const char* HarvesterType(int32_t capacity, float rate)
{
    // Every call writes the same record, so the capacity and rate of the latest call hold for
    // harvesters of this type. The name is static because the pointer is returned to the caller.
    static const char* name = "kit_harvester";
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 400.0f));
    auto info = std::make_unique<ResourceCommandStaticInfo>();
    info->m_capacity = capacity;
    info->m_collectionRate = rate;
    // The record takes over the info here; `info` is empty afterwards, so its fields have to be
    // set before this line.
    type->commandData[COMMAND_Resource] = std::move(info);
    return name;
}

// A harvester of player 0 with a harvest command on `target`.
Ship* Harvester(const vector3& at, Ent* target, const char* type = "kit_harvester")
{
    // Filled in by spawnShip: the command needs the squadron as well as the ship. `target` may be
    // null, which gives a ship with a harvest command but no resource, as the comparison tests
    // use.
    SimKit::KitSquadron* squadron = nullptr;
    Ship* ship = SimKit::spawnShip(0, at, vector3::zero, &squadron, type);
    auto* command = new ResourceCommand(squadron, Selection(), Command::CO_Internal);
    // The target goes in before the squadron gets the command. A resource checks it on update: a
    // registered ship whose command names some other resource is dropped from the list.
    command->setResourceTarget(target);
    squadron->addCommand(command);
    return ship;
}

ResourceCommand* HarvestOf(Ship* ship)
{
    // Looks through the squadron's commands and not just the active one, so a harvest parked
    // behind a docking command is still found. Null once the harvest has been replaced.
    return dynamic_cast<ResourceCommand*>(ship->getSquadron()->tryToGetCommand(COMMAND_Resource));
}

// Every RU change of a player, by income type.
struct Ledger : Player::Observer {
    // Keeps the raw amount (1/1024 RU) with the income type as a plain integer, so a test can
    // compare one pair. Decreases are ignored, so the list holds incomes in the order they came.
    void OnIncResource(const Player*, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        incomes.push_back({amount.Raw(), static_cast<int32_t>(type)});
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    std::vector<std::pair<int32_t, int32_t>> incomes;
};

}  // namespace

// Runs the spawn amount through both readings, a percentage of the type's value and a plain number
// of RUs, and checks after each spawn that the universe's running total moved by the same whole
// amount.
TEST(ResourceTest, ValuesFollowTheTypeTheAmountAndTheLatchPoints)
{
    World world;
    RockType("kit_rock1000", 1000, {vector3(0, 50, 0)});
    RockType("kit_rock50", 50, {vector3(0, 50, 0)});
    RockType("kit_pointless", 1000, {});
    struct Case {
        const char* type;
        int32_t amount;
        bool percent;
        int32_t whole;
    };
    // With `percent` the amount is a share of the type's value cut down to whole RUs: 33% of 1000
    // is 330, while 1% of 50 is 0.5 and becomes 0. Without it the amount stands as given, so 70
    // stays 70. Both pointless rows give 0 whichever reading is used.
    const Case cases[] = {
        {"kit_rock1000", 33, true, 330},   {"kit_rock50", 1, true, 0},       {"kit_rock1000", 70, false, 70},
        {"kit_rock1000", 100, true, 1000}, {"kit_pointless", 500, false, 0}, {"kit_pointless", 100, true, 0},
    };
    // Mirrors the universe's sum over the rows: 330, 330, 400, 1400, 1400, 1400. It relies on the
    // fresh World starting from zero.
    int32_t total = 0;
    for (const Case& c : cases) {
        Asteroid* rock = SpawnAsteroid(c.type, vector3::zero, vector3::zero, matrix3::ident, vector3::zero, c.amount,
                                       c.percent, false);
        ASSERT_NE(rock, nullptr) << c.type;
        EXPECT_EQ(rock->getResourceValue().Raw(), c.whole * 1024) << c.type << " " << c.amount;
        EXPECT_EQ(rock->getResCeiling(), static_cast<float>(c.whole));
        total += c.whole;
        EXPECT_EQ(universe->TotalUnharvestedRUs(), total) << "the universe's total follows every spawn";
    }
    // A type without latch points holds nothing whatever is set.
    Asteroid* pointless = SpawnAsteroid("kit_pointless", vector3::zero, vector3::zero, matrix3::ident, vector3::zero,
                                        10, false, false);
    // This rock is left out of `total`; the check of the universe's sum further down would be off
    // by its RUs if the spawn or this call had counted any.
    pointless->setResourceValue(QV2_Fixed<10>(40));
    EXPECT_TRUE(pointless->isEmpty());

    Asteroid* rock = SpawnAsteroid("kit_rock1000", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 10,
                                   false, false);
    total += 10;
    // Both ways of changing a value have to reach the universe's total. The rock goes from 10240
    // to 9940 raw, then to 4096, so the sum falls by 300 and then by 5844, together 6144 or
    // exactly 6 RUs. Losing either step would leave a fraction behind.
    rock->adjustResourceValue(QV2_Fixed<10>::FromRaw(-300));
    EXPECT_EQ(rock->getResourceValue().Raw(), 10 * 1024 - 300);
    rock->setResourceValue(QV2_Fixed<10>(4));
    EXPECT_EQ(universe->TotalUnharvestedRUs(), total - 6);

    EXPECT_EQ(SpawnAsteroid("kit_no_such_rock_type", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 1,
                            false, false),
              nullptr)
        << "a type that cannot be had makes no object";
}

// Registration picks the slot by distance from the ship to the free latch points, so the order in
// which ships register decides who gets what. Interest is a separate list that takes no slot.
TEST(ResourceTest, ShipsTakeTheNearestFreePointAndTheLowerIndexOnTies)
{
    World world;
    // Points 0 and 1 lie at the same distance from a ship on the z axis; point 2 is nearest to a
    // ship on +x.
    RockType("kit_rock3", 100, {vector3(-100, 0, 0), vector3(100, 0, 0), vector3(0, 0, 300)});
    Asteroid* rock =
        SpawnAsteroid("kit_rock3", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 100, false, false);
    HarvesterType(10, 1.0f);
    // From z -1000 points 0 and 1 are both about 1005 away and point 2 is 1300 away, so this is
    // the tie. From z 1000 point 2 is just 700 away. The ship at -2000 comes when 0 and 2 are gone
    // and gets 1, the one left.
    Ship* onAxis = Harvester(vector3(0, 0, -1000), rock);
    Ship* nearTwo = Harvester(vector3(0, 0, 1000), rock);
    Ship* third = Harvester(vector3(0, 0, -2000), rock);
    Ship* fourth = Harvester(vector3(0, 0, -3000), rock);

    EXPECT_EQ(rock->getTotalNumberOfResourcingSpaces(), 3);
    ASSERT_TRUE(rock->registerShip(onAxis));
    EXPECT_EQ(rock->getShipSlots()[0], onAxis) << "equal distances: the lower index";
    ASSERT_TRUE(rock->registerShip(nearTwo));
    EXPECT_EQ(rock->getShipSlots()[2], nearTwo);
    ASSERT_TRUE(rock->registerShip(third));
    EXPECT_EQ(rock->getShipSlots()[1], third);
    EXPECT_EQ(rock->getNumberOfFreeResourcingSpaces(), 0);
    EXPECT_FALSE(rock->registerShip(fourth)) << "no free slot";
    EXPECT_EQ(rock->getResourcingSpaceFor(nearTwo), &rock->getResourceStatic()->latchPoints[2]);
    EXPECT_EQ(rock->getResourcingSpaceFor(fourth), nullptr);

    // The slot becomes null in place and the slot list keeps its length, so a slot index goes on
    // matching the latch point of the same index.
    rock->unRegisterShip(onAxis);
    EXPECT_EQ(rock->getShipSlots()[0], nullptr);
    EXPECT_EQ(rock->getNumberOfFreeResourcingSpaces(), 1);

    // The ship that was refused a slot can still declare interest. The null call has to be
    // ignored, as the count of 1 shows.
    rock->registerInterest(fourth);
    rock->registerInterest(nullptr);
    EXPECT_EQ(rock->getShipsInterestedInMe().count(), 1u);
    rock->unRegisterInterest(fourth);
    EXPECT_TRUE(rock->getShipsInterestedInMe().empty());
}

// The resource keeps pointers to its ships, so a dead one has to leave both the slots and the list
// of ships at work.
TEST(ResourceTest, AShipThatDiesWhileRegisteredFreesItsSlot)
{
    World world;
    RockType("kit_rock1", 100, {vector3(0, 50, 0)});
    Asteroid* rock =
        SpawnAsteroid("kit_rock1", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 100, false, false);
    HarvesterType(10, 1.0f);
    Ship* ship = Harvester(vector3(0, 0, -500), rock);
    ASSERT_TRUE(rock->registerShip(ship));
    ship->kill();
    // The slot need not be free at the moment of kill(), so the world is ticked until it is. The
    // bound of 200 ends the wait if that does not happen, and the check after the loop then fails.
    for (int i = 0; i < 200 && rock->getShipSlots()[0] != nullptr; ++i)
        world.tick();
    EXPECT_EQ(rock->getShipSlots()[0], nullptr);
    EXPECT_TRUE(rock->getShipsResourcingMe().empty());
    EXPECT_EQ(rock->getNumberOfFreeResourcingSpaces(), 1);
}

// The take is limited by the room in the hold as well as by the rate and by what the rock holds;
// here the room is the smallest of the three.
TEST(ResourceTest, AHarvesterWithLittleRoomTakesExactlyTheRoomAndIsReleased)
{
    World world;
    RockType("kit_rock1", 100, {vector3(0, 50, 0)});
    Asteroid* rock =
        SpawnAsteroid("kit_rock1", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 100, false, false);
    // 40 RU/s for one tick would be 40960 × 51 / 1024 = 2040 raw, well over the 410 of room left
    // below, so an unlimited take would overfill the hold.
    HarvesterType(10, 40.0f);
    Ship* ship = Harvester(vector3(0, 0, -500), rock);
    const int32_t room = 410;  // 0.4 RU in 1/1024 units
    ship->increaseResources(QV2_Fixed<10>::FromRaw(10 * 1024 - room), 2);
    // Registering takes the slot and latching ties the ship to the rock. Both are needed here,
    // since the release checked below has to undo both.
    ASSERT_TRUE(rock->registerShip(ship));
    ASSERT_TRUE(rock->latchShip(ship));
    ASSERT_TRUE(ship->isLatched());
    EXPECT_EQ(ship->getWhatWeAreLatchedTo(), rock);

    const int32_t before = universe->TotalUnharvestedRUs();
    EXPECT_TRUE(rock->update(kTick));
    EXPECT_EQ(ship->getResources().Raw(), 10 * 1024) << "the hold is full, not over";
    EXPECT_EQ(rock->getResourceValue().Raw(), 100 * 1024 - room);
    // 102400 - 410 = 101990 raw, which is 99.6 RU. The total is given in whole RUs cut down, so it
    // reads 99 although less than half an RU was mined.
    EXPECT_EQ(universe->TotalUnharvestedRUs(), (100 * 1024 - room) >> 10);
    EXPECT_NE(before, universe->TotalUnharvestedRUs());
    // A full hold ends the work in the same update that filled it: off the list, slot freed,
    // unlatched, and the harvest command told exactly once.
    EXPECT_TRUE(rock->getShipsResourcingMe().empty()) << "released";
    EXPECT_EQ(rock->getShipSlots()[0], nullptr);
    EXPECT_FALSE(ship->isLatched());
    EXPECT_EQ(HarvestOf(ship)->m_resourcingDoneCalls, 1);
}

// Two ships share one rock in list order, so the last tick is uneven: whoever comes first takes a
// full share and the next gets the remainder.
TEST(ResourceTest, MiningTakesRateTimesTickUntilTheRockIsEmptyThenReleasesEveryShip)
{
    World world;
    RockType("kit_rock2", 100, {vector3(0, 50, 0), vector3(0, -50, 0)});
    Asteroid* rock =
        SpawnAsteroid("kit_rock2", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 3, false, false);
    HarvesterType(100, 20.0f);
    Ship* a = Harvester(vector3(0, 500, 0), rock);
    Ship* b = Harvester(vector3(0, -500, 0), rock);
    for (Ship* ship : {a, b}) {
        ASSERT_TRUE(rock->registerShip(ship));
        ASSERT_TRUE(rock->latchShip(ship));
    }
    // The take is a fixed-point product: 20 RU/s is 20480, the tick 0.05 s is 51/1024, so each
    // ship takes 20480 × 51 / 1024 = 1020 a tick, in list order, while the rock lasts.
    EXPECT_TRUE(rock->update(kTick));
    EXPECT_EQ(a->getResources().Raw(), 1020);
    EXPECT_EQ(b->getResources().Raw(), 1020);
    EXPECT_EQ(rock->getResourceValue().Raw(), 3 * 1024 - 2040);
    // After the first tick 3072 - 2040 = 1032 raw is left. `a` takes its full 1020 and `b` the
    // remaining 12, which empties the rock and releases both ships within this same update.
    EXPECT_TRUE(rock->update(kTick));
    EXPECT_EQ(a->getResources().Raw(), 2040);
    EXPECT_EQ(b->getResources().Raw(), 1020 + 12) << "takes no more than is left";
    EXPECT_TRUE(rock->isEmpty());
    EXPECT_TRUE(rock->getShipsResourcingMe().empty());
    EXPECT_EQ(HarvestOf(a)->m_resourcingDoneCalls, 1);
    EXPECT_EQ(HarvestOf(b)->m_resourcingDoneCalls, 1);

    // A ship whose harvest command works another resource is let go without a word.
    RockType("kit_rock1", 100, {vector3(0, 50, 0)});
    Asteroid* other =
        SpawnAsteroid("kit_rock1", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 50, false, false);
    // The command of `a` still names the first rock, set when the ship was made. The update
    // notices the mismatch before any mining: the value stays at 50 RUs and the count of done
    // calls stays at 1 from before.
    ASSERT_TRUE(other->registerShip(a));
    EXPECT_TRUE(other->update(kTick));
    EXPECT_TRUE(other->getShipsResourcingMe().empty());
    EXPECT_EQ(HarvestOf(a)->m_resourcingDoneCalls, 1);
    EXPECT_EQ(other->getResourceValue().Raw(), 50 * 1024);
}

// Each drop in value counts as a hit, and the hits are turned into glow at the next update, which
// also uses them up. An update without hits lowers the glow instead.
TEST(ResourceTest, TheGlowRisesWithHitsFallsWhenIdleAndStaysWithinItsBounds)
{
    World world;
    RockType("kit_rock1", 100, {vector3(0, 50, 0)});
    Asteroid* rock =
        SpawnAsteroid("kit_rock1", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 100, false, false);
    for (int i = 0; i < 3; ++i)
        rock->adjustResourceValue(QV2_Fixed<10>::FromRaw(-1));
    rock->adjustResourceValue(QV2_Fixed<10>::FromRaw(5));  // a rise is no hit
    rock->update(kTick);
    // Three drops give 1.5 × 0.05 = 0.075. The following update has no new hits and takes off 0.35
    // × 0.05 = 0.0175, leaving 0.0575.
    EXPECT_FLOAT_EQ(rock->getHarvestGlow(), 1.5f * kTick);
    rock->update(kTick);
    EXPECT_FLOAT_EQ(rock->getHarvestGlow(), 1.5f * kTick - 0.35f * kTick);
    // Forty idle updates could take off 0.7, far more than the 0.0575 left, so an exact 0 shows
    // the lower bound at work and not a lucky sum.
    for (int i = 0; i < 40; ++i)
        rock->update(kTick);
    EXPECT_EQ(rock->getHarvestGlow(), 0.0f);
    // The 500 hits remove 500 raw units, less than half an RU, so the rock does not run empty
    // while the glow climbs. The exact 2 at the end is the upper bound.
    for (int i = 0; i < 100; ++i) {
        for (int hit = 0; hit < 5; ++hit)
            rock->adjustResourceValue(QV2_Fixed<10>::FromRaw(-1));
        rock->update(kTick);
    }
    EXPECT_EQ(rock->getHarvestGlow(), 2.0f);
}

// The same 60.5 seconds are played for each row; a row differs just in how the ship holds the
// scrap. Every row gets its own scrap and ship, so no clock carries over.
TEST(ResourceTest, LooseSalvageDecaysUnlessHeldAndItsClockStopsWhileCarried)
{
    World world;
    ScrapType("kit_scrap", 100, 60.0f, 0.5f);
    HarvesterType(100, 20.0f);
    struct Case {
        const char* what;
        bool held;
        bool carried;
        bool survives;
    };
    const Case cases[] = {
        {"loose", false, false, false},
        {"a ship holds a slot", true, false, true},
        {"carried", true, true, true},
    };
    for (const Case& c : cases) {
        Salvage* scrap = SpawnSalvage("kit_scrap", vector3(0, 0, 0), vector3::zero, matrix3::ident, vector3::zero, 100,
                                      true, false);
        ASSERT_NE(scrap, nullptr);
        EXPECT_FLOAT_EQ(scrap->getMyEntDieTime(), 60.0f) << "the type's die time";
        Ship* ship = Harvester(vector3(0, 0, -300), scrap);
        // Taking a slot and being carried are set up apart: the second row registers without
        // latching, so its survival comes from the slot alone.
        if (c.held) {
            ASSERT_TRUE(scrap->registerShip(ship));
        }
        if (c.carried)
            ship->latchObject(scrap, false);
        // 59 updates of a second stay under the die time of 60. The next 1.5 brings the sum to
        // 60.5, so a loose scrap dies in that update, and update() returns false to say so.
        for (int second = 0; second < 59; ++second)
            EXPECT_TRUE(scrap->update(1.0f)) << c.what << " at " << second;
        EXPECT_EQ(scrap->update(1.5f), c.survives) << c.what;
        EXPECT_EQ(scrap->isDead(), !c.survives) << c.what;
        if (c.carried) {
            EXPECT_FLOAT_EQ(scrap->getMyEntDieTime(), 60.0f) << "the clock stopped";
        }
    }
}

// Follows one haul from start to end: refused without a dock ship, then carried, slowed while the
// docking is under way, and paid out when the docking is done. The steps build on each other and
// cannot be reordered.
TEST(ResourceTest, CarriedSalvageIsCreditedOnceAsSalvageAndSlowsItsCarrier)
{
    World world;
    ScrapType("kit_scrap", 120, 0.0f, 0.25f);
    SimKit::flyerRecord("kit_hauler", 200.0f, 50.0f, 1.0f);
    HarvesterType(100, 20.0f);
    Ledger ledger;
    Player* owner = universe->getPlayer(0);
    // The ledger is a local declared after the world, so it is destroyed first. That is why it is
    // taken off the player again before the test ends.
    owner->AddObserver(&ledger);
    Salvage* scrap =
        SpawnSalvage("kit_scrap", vector3::zero, vector3::zero, matrix3::ident, vector3::zero, 100, true, false);
    ASSERT_NE(scrap, nullptr);
    ASSERT_EQ(scrap->getResourceValue().Raw(), 120 * 1024);
    Ship* ship = Harvester(vector3(0, 0, -300), scrap, "kit_hauler");
    ASSERT_TRUE(scrap->registerShip(ship));
    EXPECT_FALSE(scrap->latchShip(ship)) << "no ship to dock with: the salvage is let go";
    EXPECT_FALSE(scrap->isLatched());

    // Latched from the ship's side this time, which needs no dock ship, so the salvage is really
    // being carried for the rest of the test.
    ship->latchObject(scrap, false);
    ASSERT_TRUE(scrap->isLatched());
    Squadron* squadron = ship->getSquadron();
    auto* docking = new DockCommand(squadron, EntID(), false, Command::CO_Internal, false, false, false, -1);
    // Makes the docking command current and keeps the harvest command parked behind it, instead of
    // replacing it. The payout still needs the harvest, which HarvestOf goes on finding.
    squadron->makeCurrentCommandInactive(docking);
    ASSERT_NE(HarvestOf(ship), nullptr) << "parked while docking";
    // Before docking is complete the update pays nothing but already limits the formation's speed:
    // a quarter of the ship's engine speed, times the global velocity multiplier.
    EXPECT_TRUE(scrap->update(kTick));
    EXPECT_TRUE(ledger.incomes.empty()) << "not docked yet";
    Formation* formation = squadron->getRootFormation();
    ASSERT_NE(formation, nullptr);
    ASSERT_NE(formation->getController(), nullptr);
    EXPECT_TRUE(formation->getController()->m_useMaxSpeed);
    EXPECT_FLOAT_EQ(formation->getController()->m_maxSpeed,
                    0.25f * ITweak::VelocityMultiplier() * ship->getMainEngineMaxSpeed());

    // Set by hand in place of flying to a dock. The next update reads this state and pays out.
    docking->m_dockState = DOCKSTATE_Docked;
    const int32_t totalBefore = universe->TotalUnharvestedRUs();
    // The first update credits the whole 120 RUs (122880 raw), empties the salvage and kills it.
    // The second one is there to show that a salvage already paid out adds no further income.
    scrap->update(kTick);
    scrap->update(kTick);
    ASSERT_EQ(ledger.incomes.size(), 1u) << "credited once";
    EXPECT_EQ(ledger.incomes[0], std::make_pair(120 * 1024, 4));
    EXPECT_TRUE(scrap->isEmpty());
    EXPECT_TRUE(scrap->isDead());
    EXPECT_EQ(universe->TotalUnharvestedRUs(), totalBefore - 120);
    EXPECT_TRUE(scrap->getShipsResourcingMe().empty());
    owner->RemoveObserver(&ledger);
}

// Friction works against a limit and not against movement as such: a rock is slowed while it is
// above its type's limit for speed or spin, and drifts on unchanged below them.
TEST(ResourceTest, TheDriftControllerBrakesAboveTheLimitsOnly)
{
    World world;
    AsteroidStatic* type = RockType("kit_drifter", 100, {vector3(0, 50, 0)});
    type->maxVelocity = 2.0f;
    type->maxAngularVelocity = 0.05f;
    type->linearFriction = 0.5f;
    type->angularFriction = 0.5f;
    // Starts well over both limits, 10 against 2 for speed and 0.5 against 0.05 for spin, so both
    // brakes have work to do.
    Asteroid* rock = SpawnAsteroid("kit_drifter", vector3::zero, vector3(10, 0, 0), matrix3::ident, vector3(0, 0.5f, 0),
                                   100, false, false);
    ASSERT_NE(rock->getResourceController(), nullptr);
    EXPECT_FLOAT_EQ(rock->getResourceController()->m_linearFriction, 0.5f);
    int ticks = 0;
    // Runs until both speed and spin are within their limits. The cap of 2000 ticks turns a rock
    // that does not slow down into a failure below and not an endless loop. The speed is taken
    // before each tick to show that braking does not add any.
    while ((rock->getVelocity().length() > 2.0f || rock->getAngularVelocity().length() > 0.05f) && ticks < 2000) {
        const float speed = rock->getVelocity().length();
        world.tick();
        ++ticks;
        EXPECT_LE(rock->getVelocity().length(), speed);
    }
    ASSERT_LT(ticks, 2000) << "slowed to its limits";
    const vector3 velocity = rock->getVelocity();
    const float spin = rock->getAngularVelocity().length();
    // More than half the limit is left, so braking ended near 2 and did not bring the rock to
    // rest. The 20 further ticks then have to change nothing.
    EXPECT_GT(velocity.length(), 1.0f) << "still drifting";
    world.tick(20);
    EXPECT_FLOAT_EQ(rock->getVelocity().length(), velocity.length()) << "below the limit: no braking";
    EXPECT_FLOAT_EQ(rock->getAngularVelocity().length(), spin);
}

TEST(ResourceTest, TheGroupRegistryStartsEmptyAndReleasesItsGroups)
{
    // The registry is shared by the whole program, so it is emptied first in case an earlier test
    // left groups in it. After a release, i() gives a usable, empty registry again.
    ResourceGroupManager::release();
    EXPECT_EQ(ResourceGroupManager::i()->iteratorBegin(), nullptr) << "nothing fills it";
    EXPECT_EQ(ResourceGroupManager::i()->iteratorNext(), nullptr);
    // Not deleted in this test: the registry holds the group from addGroup on and lets go of it in
    // release(), so the pointer must not be used after that.
    auto* group = new Selection();
    ResourceGroupManager::i()->addGroup("field", group);
    EXPECT_EQ(ResourceGroupManager::i()->findGroup("field"), group);
    EXPECT_EQ(ResourceGroupManager::i()->iteratorBegin(), group);
    EXPECT_EQ(ResourceGroupManager::i()->iteratorNext(), nullptr);
    ResourceGroupManager::release();
    EXPECT_EQ(ResourceGroupManager::i()->findGroup("field"), nullptr);
}

namespace {

// A kind that is neither latched nor hauled.
class Shapeless : public Resource {
public:
    // Borrows the asteroid kind so that it can use a rock's type record. What makes it odd is that
    // both questions below are answered with no, which leaves update() without a way to handle it.
    explicit Shapeless(const char* type) : Resource(EntType::Asteroid, type) {}
    bool latchShip(Ship*) override { return false; }
    bool isLatchingResource() const override { return false; }
    bool isHaulingResource() const override { return false; }
};

}  // namespace

TEST(ResourceTest, AKindThatIsNeitherLatchedNorHauledIsAFatalError)
{
    World world;
    // Both guards are set up before the update: one gathers the messages to be searched, the other
    // announces that a fatal report is part of this test.
    SimKit::Diagnostics diagnostics;
    QvTest::FatalReportsExpected expected;
    RockType("kit_rock1", 100, {vector3(0, 50, 0)});
    Shapeless* odd = SimKit::file(new Shapeless("kit_rock1"), vector3::zero);
    EXPECT_TRUE(odd->update(kTick)) << "no crash; it lives on";
    EXPECT_TRUE(diagnostics.contains(
        "Resource kit_rock1 is neither a latching, nor a hauling resource.  Not much of a resource at all!"));
}

namespace {

// Kept in one place because the saved game, the game it is loaded into and the replays all need
// identical types. They belong to the running game, so each new one registers them again.
void ResourceTypes()
{
    RockType("kit_rock2", 400, {vector3(0, 50, 0), vector3(0, -50, 0)});
    ScrapType("kit_scrap", 150, 90.0f, 0.5f);
    HarvesterType(30, 10.0f);
}

}  // namespace

// Saves, plays on and records the digests, then loads into a fresh game and expects the same save
// and the same digests. The first game lives in its own block so that it is gone before the second
// one starts.
TEST(ResourceSaveTest, AsteroidsAndSalvageSaveRestoreAndSaveAgainAndPlayOnAlike)
{
    std::string save;
    std::string resaved;
    std::vector<uint64_t> played;
    uint32_t rockId = 0;
    uint32_t shipId = 0;
    int32_t total = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        ResourceTypes();
        // 50% of the type's 400 gives 200 RUs; the salvage adds its full 150. That is the 350
        // expected after loading.
        Asteroid* rock = SpawnAsteroid("kit_rock2", vector3(0, 0, 800), vector3(1, 0, 0), matrix3::ident,
                                       vector3(0, 0.01f, 0), 50, true, true);
        ASSERT_NE(rock, nullptr);
        Salvage* scrap = SpawnSalvage("kit_scrap", vector3(600, 0, 0), vector3::zero, matrix3::ident, vector3::zero,
                                      100, true, false);
        ASSERT_NE(scrap, nullptr);
        Ship* ship = Harvester(vector3(0, 0, 600), rock);
        ASSERT_TRUE(rock->registerShip(ship));
        ASSERT_TRUE(rock->latchShip(ship));
        rock->registerInterest(Harvester(vector3(0, 300, 0), rock));
        // Objects are remembered by number, since pointers from the first game mean nothing in the
        // second.
        rockId = rock->getID();
        shipId = ship->getID();
        total = universe->TotalUnharvestedRUs();
        // The save comes before the 40 frames, so the digests describe what follows the saved
        // moment and can be compared with what the loaded game plays.
        save = SimKit::saveRunningGame(SaveType_Full);
        played = app.frameDigests(40);
    }
    ASSERT_FALSE(save.empty());
    SimKit::GameApp app(2);
    ResourceTypes();
    ASSERT_TRUE(SimKit::loadGame(save));
    auto* rock = dynamic_cast<Asteroid*>(EntID(rockId).getEntPtr());
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(universe->TotalUnharvestedRUs(), total) << "the restored resources count again";
    EXPECT_EQ(total, 200 + 150);
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Salvage).count(), 1u);
    EXPECT_EQ(rock->getShipSlots().size(), 2u);
    EXPECT_EQ(rock->getShipsResourcingMe().count(), 1u);
    EXPECT_EQ(rock->getShipsInterestedInMe().count(), 1u);
    EXPECT_TRUE(rock->canBeToppedUpByReactiveFleet());
    // The ship is equally far from both latch points, so the check accepts it in either slot. What
    // matters is that the slot holds the restored ship itself.
    EXPECT_EQ(static_cast<Ent*>(rock->getShipSlots()[0] != nullptr ? rock->getShipSlots()[0]
                                                                   : rock->getShipSlots()[1]),
              EntID(shipId).getEntPtr());
    ASSERT_NE(rock->getResourceController(), nullptr);
    EXPECT_EQ(rock->getResourceController()->getRigidBody(), rock->getRigidBody());
    // A body that was given one controller when the rock was made and another when it was restored
    // would list two here, and would brake the rock twice.
    EXPECT_EQ(rock->getRigidBody()->controllers(), std::vector<RigidBodyController*>{rock->getResourceController()})
        << "attached once";
    // Has to come before the frames below, which change the world and with it the save.
    EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), save) << "saved again byte for byte";
    EXPECT_EQ(app.frameDigests(40), played) << "plays on as the saved game did";
}

namespace {

// Two harvesters mining a rock and a salvage lying loose, played for `frames` frames: the digest
// after each.
std::vector<uint64_t> PlayMining(int frames)
{
    // Gives back an empty list if any step of the setup fails, because gtest's ASSERT macros
    // cannot be used in a function that returns a value. The caller's check for 60 digests turns
    // that into a failure.
    SimKit::GameApp app(2);
    if (!GameObj::StartGame())
        return {};
    ResourceTypes();
    Asteroid* rock = SpawnAsteroid("kit_rock2", vector3(0, 0, 800), vector3(3, 0, 0), matrix3::ident,
                                   vector3(0, 0.2f, 0), 100, true, false);
    SpawnSalvage("kit_scrap", vector3(600, 0, 0), vector3::zero, matrix3::ident, vector3::zero, 100, true, false);
    // One ship above and one below the rock, on the sides of its two latch points at y 50 and -50,
    // so each has a point of its own.
    for (const vector3& at : {vector3(0, 500, 800), vector3(0, -500, 800)}) {
        Ship* ship = Harvester(at, rock);
        if (!rock->registerShip(ship) || !rock->latchShip(ship))
            return {};
    }
    return app.frameDigests(frames);
}

}  // namespace

TEST(ResourceSaveTest, MiningPlaysAlikeTwice)
{
    const std::vector<uint64_t> first = PlayMining(60);
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(PlayMining(60), first);
    // Two equal runs would prove little if the digest did not react to the mining, so the first
    // and last frames must differ.
    EXPECT_NE(first.front(), first.back()) << "the world changed while it played";
}

namespace {

// `whole` is in RUs and not a percentage, so 5 means 5 RUs whatever the type's value is.
Asteroid* RockAt(const char* type, const vector3& at, int32_t whole = 100)
{
    return SpawnAsteroid(type, at, vector3::zero, matrix3::ident, vector3::zero, whole, false, false);
}

// `better` wins against `worse` from either side.
::testing::AssertionResult Beats(const CompareResources& compare, const Ent* better, const Ent* worse)
{
    // Asked in both directions, because a comparison that says yes both ways gives no usable order
    // and would pass a one-sided check.
    if (!compare.Compare(*better, *worse))
        return ::testing::AssertionFailure() << "the better one does not win";
    if (compare.Compare(*worse, *better))
        return ::testing::AssertionFailure() << "the worse one wins too";
    return ::testing::AssertionSuccess();
}

}  // namespace

// The rules are tried one after another: the score first, then the tie-breakers. Each pair is
// placed so that the rules not under test are equal or favour the loser.
TEST(CompareResourcesTest, DistanceBandsCrowdingRoomDirectionAndKind)
{
    World world;
    RockType("kit_rock1", 100, {vector3::zero});
    RockType("kit_rock4", 100, {vector3::zero, vector3::zero, vector3::zero, vector3::zero});
    HarvesterType(10, 1.0f);
    Ship* ship = Harvester(vector3::zero, nullptr);
    const CompareResources compare(ship, nullptr);

    // Bands of 2000: 1999 and 2001 differ; 100 and 1900 do not, and the next rules decide (here,
    // without a dock ship, the lower object number).
    Asteroid* at1999 = RockAt("kit_rock1", vector3(1999, 0, 0));
    Asteroid* at2001 = RockAt("kit_rock1", vector3(2001, 0, 0));
    EXPECT_EQ(compare.score(*at1999), 0);
    EXPECT_EQ(compare.score(*at2001), 1);
    EXPECT_TRUE(Beats(compare, at1999, at2001));
    Asteroid* at1900 = RockAt("kit_rock1", vector3(0, 1900, 0));
    // Made after the rock at 1900 although it is much nearer. If plain distance decided within a
    // band, this one would win, so the expected result shows that the object number does.
    Asteroid* at100 = RockAt("kit_rock1", vector3(0, 100, 0));
    EXPECT_EQ(compare.score(*at1900), compare.score(*at100));
    EXPECT_TRUE(Beats(compare, at1900, at100)) << "same band: the lower number";

    // Crowding: 4 spaces with 6 interested scores its band + 3; with 2, band - 1, never below 0.
    Asteroid* crowded = RockAt("kit_rock4", vector3(0, 0, 500));
    Asteroid* quiet = RockAt("kit_rock4", vector3(0, 0, 2500));
    for (int i = 0; i < 6; ++i)
        crowded->registerInterest(Harvester(vector3(0, 0, -100.0f * (i + 1)), nullptr));
    for (int i = 0; i < 2; ++i)
        quiet->registerInterest(Harvester(vector3(0, 0, -1000.0f - 100.0f * i), nullptr));
    // All scores here fit band + interested - spaces + 1: 0 + 6 - 4 + 1 = 3 for the crowded rock,
    // 1 + 2 - 4 + 1 = 0 for the quiet one. For a one-space rock with nobody interested the extra
    // is 0, so the earlier scores are the bare bands.
    EXPECT_EQ(compare.score(*crowded), 3);
    EXPECT_EQ(compare.score(*quiet), 0) << "band 1 - 1";
    EXPECT_TRUE(Beats(compare, quiet, crowded));

    // Enough RUs to fill the hold (10 RUs) beats too few at the same score.
    Asteroid* poor = RockAt("kit_rock1", vector3(-100, 0, 0), 5);
    Asteroid* rich = RockAt("kit_rock1", vector3(-150, 0, 0), 10);
    EXPECT_TRUE(Beats(compare, rich, poor));

    // With a dock ship ahead (0, 0, 1000): a rock beyond it (band 0) beats a nearer one behind it
    // (band 2); equal bands: the nearer.
    Ship* dock = SimKit::spawnShip(0, vector3(0, 0, 1000));
    // A comparison of its own, since the direction rule needs a dock ship and the first one was
    // built without.
    const CompareResources toward(ship, dock);
    Asteroid* beyond = RockAt("kit_rock1", vector3(0, 0, 1500));
    Asteroid* behind = RockAt("kit_rock1", vector3(0, 0, 800));
    EXPECT_EQ(toward.directionBand(*beyond), 0);
    EXPECT_EQ(toward.directionBand(*behind), 2);
    EXPECT_TRUE(Beats(toward, beyond, behind));
    Asteroid* beyondFarther = RockAt("kit_rock1", vector3(0, 0, 1800));
    EXPECT_TRUE(Beats(toward, beyond, beyondFarther));

    // Salvage with every space taken loses; past its first choice a miner keeps to rocks and a
    // hauler to salvage.
    ScrapType("kit_scrap", 100, 0.0f, 1.0f);
    Salvage* taken = SpawnSalvage("kit_scrap", vector3(10, 0, 0), vector3::zero, matrix3::ident, vector3::zero, 100,
                                  true, false);
    ASSERT_TRUE(taken->registerShip(Harvester(vector3(20, 0, 0), taken)));
    // The full salvage lies 10 units away and the rock over 2000, in a worse band. Having no free
    // space outweighs the distance.
    EXPECT_TRUE(Beats(compare, at2001, taken));
    Salvage* scrap = SpawnSalvage("kit_scrap", vector3(0, 0, 1900), vector3::zero, matrix3::ident, vector3::zero, 100,
                                  true, false);
    ResourceCommand* harvest = HarvestOf(ship);
    // Clearing this mark turns on the rule that a harvester keeps to its kind. `compare` was built
    // long before, so it has to read the command's marks at each comparison. Both candidates are
    // in band 0, and the rock has the lower number, so the hauler's choice comes from the rule.
    harvest->m_firstTime = false;
    harvest->m_resourcingSalvage = true;
    EXPECT_TRUE(Beats(compare, scrap, at100)) << "a hauler keeps to salvage";
    harvest->m_resourcingSalvage = false;
    EXPECT_TRUE(Beats(compare, at100, scrap)) << "a miner keeps to rocks";
    harvest->m_firstTime = true;
}

TEST(CompareResourcesTest, TheFirstChoiceSearchesTheWholeMapLaterOnesStayNear)
{
    World world;
    RockType("kit_rock1", 100, {vector3::zero});
    HarvesterType(10, 1.0f);
    Ship* ship = Harvester(vector3::zero, nullptr);
    Asteroid* far = RockAt("kit_rock1", vector3(0, 0, 6500));
    // The first argument limits the search to the ship's surroundings: false finds the rock at
    // 6500, true stops at 6000 and finds none. The form that takes a squadron, asked for a harvest
    // still on its first choice, also reaches the far rock.
    EXPECT_EQ(ResourceCommand::getBestTarget(false, ship, nullptr), far);
    EXPECT_EQ(ResourceCommand::getBestTarget(true, ship, nullptr), nullptr) << "beyond 6000";
    EXPECT_EQ(ResourceCommand::getBestTarget(ship->getSquadron()), far);
    Asteroid* near = RockAt("kit_rock1", vector3(0, 0, 5900));
    EXPECT_EQ(ResourceCommand::getBestTarget(true, ship, nullptr), near);
    near->setResourceValue(QV2_Fixed<10>());
    EXPECT_EQ(ResourceCommand::getBestTarget(true, ship, nullptr), nullptr) << "an empty rock is no candidate";

    // A clicked rock brings its neighbours within 800 of the clicked ones' centre.
    Asteroid* neighbour = RockAt("kit_rock1", vector3(700, 0, 6500));
    RockAt("kit_rock1", vector3(900, 0, 6500));
    Selection clicked;
    clicked.push_back(far);
    ResourceCommand::getExtraResources(clicked, ship);
    ASSERT_EQ(clicked.count(), 2u);
    EXPECT_EQ(clicked[1], neighbour);
    // Anything that is not a resource, here the ship itself, counts as both empty and not
    // latchable, so callers can pass an object without checking its kind first.
    EXPECT_TRUE(ResourceCommand::resourceEmpty(ship)) << "not a resource";
    EXPECT_TRUE(ResourceCommand::resourceUnlatchable(ship));
    EXPECT_FALSE(ResourceCommand::resourceUnlatchable(far));
}

// An order that includes the rock already being mined, or names none, is folded into the running
// command so that the ship keeps its work. The squadron then refuses the new command, and
// addCommand returns false.
TEST(HarvestOrderTest, ASecondOrderOnTheMinedResourceDoesNotReplaceTheCommand)
{
    World world;
    RockType("kit_rock1", 100, {vector3::zero});
    HarvesterType(10, 1.0f);
    Asteroid* mined = RockAt("kit_rock1", vector3(0, 0, 500));
    Asteroid* other = RockAt("kit_rock1", vector3(0, 0, -500));
    Ship* ship = Harvester(vector3::zero, mined);
    Squadron* squadron = ship->getSquadron();
    ResourceCommand* first = HarvestOf(ship);
    ASSERT_EQ(squadron->getActiveCommand(), first);
    // Set to the opposite of what a new order carries, so that finding it true again shows it was
    // copied over.
    first->m_firstTime = false;

    struct Case {
        const char* what;
        std::vector<Ent*> named;
        bool replaces;
    };
    // The replacing row has to stay last: after it `first` is no longer the squadron's command,
    // and the loop ends without touching it again.
    const Case cases[] = {
        {"the mined rock among others", {other, mined}, false},
        {"no rock at all", {}, false},
        {"only another rock", {other}, true},
    };
    for (const Case& c : cases) {
        Selection targets;
        for (Ent* ent : c.named)
            targets.push_back(ent);
        auto* order = new ResourceCommand(squadron, targets, Command::CO_Order);
        EXPECT_EQ(squadron->addCommand(order), c.replaces) << c.what;
        if (c.replaces) {
            EXPECT_EQ(squadron->getActiveCommand(), order) << c.what;
            break;
        }
        EXPECT_EQ(squadron->getActiveCommand(), first) << c.what;
        // The whole list is taken over, not added to: two entries after the first row and none
        // after the order that names no rock.
        EXPECT_EQ(first->m_resourceTargetList.size(), c.named.size()) << "the new order's resources: " << c.what;
        EXPECT_TRUE(first->m_firstTime) << "the new order's first-choice mark";
        EXPECT_FLOAT_EQ(first->m_speechTimer, -20.0f);
        // Puts back values a new order does not have, so the next row cannot pass on what this one
        // left behind.
        first->m_firstTime = false;
        first->m_speechTimer = 3.0f;
    }
}

// When the harvest ends, every trace of the ship has to leave the resources: latch, slot, list of
// ships at work and interest. Anything left would keep a space counted as taken.
TEST(HarvestOrderTest, AnEndedHarvestLetsGoOfTheResources)
{
    World world;
    RockType("kit_rock1", 100, {vector3(0, 50, 0)});
    HarvesterType(10, 1.0f);
    Asteroid* mined = RockAt("kit_rock1", vector3(0, 0, 500));
    Asteroid* eyed = RockAt("kit_rock1", vector3(0, 0, -500));
    Ship* ship = Harvester(vector3::zero, mined);
    ASSERT_TRUE(mined->registerShip(ship));
    ASSERT_TRUE(mined->latchShip(ship));
    mined->registerInterest(ship);
    // This rock was never the command's target. Its interest has to go as well, so the clean-up
    // cannot stop at the rock being mined.
    eyed->registerInterest(ship);
    ASSERT_TRUE(ship->isLatched());

    ship->getSquadron()->addCommand(new SimKit::KitCommand(COMMAND_Move, ship->getSquadron()));
    EXPECT_EQ(HarvestOf(ship), nullptr) << "replaced";
    EXPECT_TRUE(mined->getShipsResourcingMe().empty());
    EXPECT_EQ(mined->getShipSlots()[0], nullptr);
    EXPECT_TRUE(mined->getShipsInterestedInMe().empty());
    EXPECT_TRUE(eyed->getShipsInterestedInMe().empty());
    EXPECT_FALSE(ship->isLatched());
}

// The share shown is measured against the ceiling set with the value, not the type's value, and
// the dot colour is blended by the same share.
TEST(ResourceDisplayTest, FullnessAndTheDotColourFollowTheValueAgainstItsCeiling)
{
    World world;
    AsteroidStatic* type = RockType("kit_painted", 100, {vector3(0, 50, 0)});
    const float depleted[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Both colours are in place before the rock is made, since its own dot colour comes from the
    // type's and is read once below for all rows.
    std::copy(depleted, depleted + 4, type->pixelColourDepleted);
    const float full[4] = {0.0f, 0.8f, 0.0f, 1.0f};
    std::copy(full, full + 4, type->pixelColour);
    Asteroid* rock = RockAt("kit_painted", vector3::zero, 100);
    const vector4 own = rock->getUniquePixelColour();
    ASSERT_GT(own.y, 0.0f) << "the rock's own dot colour, from its type's";
    struct Case {
        int32_t raw;  // the value, against a ceiling of 100 RUs
        float fraction;
    };
    // Whole units over 0.9 × the ceiling, within [0, 1].
    const Case cases[] = {{100 * 1024, 1.0f}, {95 * 1024, 1.0f}, {45 * 1024, 0.5f}, {45 * 1024 + 1000, 0.5f}, {0, 0.0f}};
    for (const Case& c : cases) {
        // Goes to each value by a difference, as mining does, which leaves the ceiling at 100.
        // setResourceValue would move the ceiling along with the value.
        rock->adjustResourceValue(QV2_Fixed<10>::FromRaw(c.raw - rock->getResourceValue().Raw()));
        EXPECT_FLOAT_EQ(rock->getResCeiling(), 100.0f) << "the ceiling stays with mining";
        EXPECT_FLOAT_EQ(rock->displayFraction(), c.fraction) << c.raw;
        const vector4 colour = rock->dotColour();
        EXPECT_FLOAT_EQ(colour.x, depleted[0] * (1.0f - c.fraction) + own.x * c.fraction) << c.raw;
        EXPECT_FLOAT_EQ(colour.y, depleted[1] * (1.0f - c.fraction) + own.y * c.fraction) << c.raw;
    }
    // The same zero value as the last row but with the ceiling now at zero too. There is nothing
    // to divide by, so the share is 1 and not 0.
    rock->setResourceValue(QV2_Fixed<10>());
    EXPECT_FLOAT_EQ(rock->displayFraction(), 1.0f) << "no ceiling: shown full";
}

// A rock's latch points from the model tool's joints (`pmxtool box --latch N`): one point per
// "Latch<i>" with its heading and left joints, in index order, each the box's bounding radius off
// its face (+y, -y, +x, -x, +z, -z, then round the faces again) with its up out of the face and
// its frame orthonormal; a ship flying to above it stays clear of the room kept round the rock.
TEST(ResourceTest, TheModelToolsLatchJointsGiveOnePointPerJointOutOfItsFace)
{
    SimKit::World world;
    const vector3 half(40.0f, 30.0f, 50.0f);
    // The bounding radius is sqrt(1600 + 900 + 2500), about 70.7, so the first point lies 30 +
    // 70.7 = 100.7 above the centre.
    const float lift = half.length();
    struct Case {
        int32_t count;
        vector3 normal;    // of point `count - 1`
        float faceExtent;  // the box's half extent along that normal
    };
    // The six faces repeat, so point count - 1 modulo 6 picks the face: 7 gives index 6 and is
    // back at +y, 20 gives index 19 and lands on -y.
    const Case cases[] = {
        {1, vector3(0, 1, 0), 30.0f}, {4, vector3(-1, 0, 0), 40.0f}, {6, vector3(0, 0, -1), 50.0f},
        {7, vector3(0, 1, 0), 30.0f}, {20, vector3(0, -1, 0), 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        AsteroidStatic rock("TOOL_ROCK" + std::to_string(c.count));
        PMXWrite::Model model = PMXWrite::BoxModel(half, false, false);
        for (const PMXWrite::Joint& joint : PMXWrite::LatchJoints(half, c.count))
            model.joints.push_back(joint);
        ASSERT_TRUE(SimKit::loadModelFile(&rock, model));
        // Builds the latch points from the joints of the loaded model, so it has to come after the
        // load.
        rock.initialiseResourcingPoints();
        ASSERT_EQ(rock.latchPoints.size(), static_cast<size_t>(c.count));
        const LatchManager::LatchPoint& last = rock.latchPoints.back();
        EXPECT_NEAR(dot(last.position, c.normal), c.faceExtent + lift, 1e-3f) << "off its face";
        // Row 1 is the frame's up, row 0 its side and row 2 its forward. The cross product below
        // also catches a mirrored frame, which the right angles alone would let through.
        const vector3 up = last.orientation.GetRow(1);
        EXPECT_NEAR(dot(up, c.normal), 1.0f, 1e-5f) << "up out of the face";
        EXPECT_NEAR(dot(last.orientation.GetRow(0), last.orientation.GetRow(2)), 0.0f, 1e-5f);
        EXPECT_NEAR(dot(cross(last.orientation.GetRow(2), last.orientation.GetRow(0)), up), 1.0f, 1e-5f)
            << "forward x side = up, as the latch frame is built";
    }
    // More than twenty asked: twenty written.
    EXPECT_EQ(PMXWrite::LatchJoints(half, 25).size(), 60u);
}
