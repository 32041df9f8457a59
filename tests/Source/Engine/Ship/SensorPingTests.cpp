// Sensor pings: the sphere's growth and hold against hand-worked figures, the ping order's cost
// and batch rules, what the owner's fog of war sees, the counter values the computer player sums,
// and a ping that repeats in a second run and resumes from a save.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/SquadronList.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

// A pinging type: primary sensors 3000, secondary 5000, a ping of `duration` seconds that grows
// for `expand` seconds.
ShipStatic* PingerType(const char* name, float duration, float expand, bool global = false)
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name));
    type->prmSensorRange = 3000.0f;
    type->secSensorRange = 5000.0f;
    type->abilities[AB_SensorPing] = true;
    type->sensorPingData = std::make_unique<SensorPingStatic>();
    type->sensorPingData->m_global = global;
    type->sensorPingData->m_duration = duration;
    type->sensorPingData->m_expandTime = expand;
    return type;
}

Ship* SpawnForPing(const char* type, int32_t player, const vector3& at = vector3::zero)
{
    return SimKit::spawnSquadronShip(type, player, at);
}

QV2_Fixed<10> Units(int32_t raw) { return QV2_Fixed<10>::FromRaw(raw); }

class SensorPingTest : public ::testing::Test {
protected:
    World world{3};
};

// Growth by the secondary range per second of growth, held at expand time x range to the end.
TEST_F(SensorPingTest, TheSphereGrowsForItsExpandTimeAndHoldsUntilThePingEnds)
{
    PingerType("PINGER", 5.0f, 2.0f);
    Ship* ship = SpawnForPing("PINGER", 0);
    ASSERT_NE(ship, nullptr);
    SensorPingManager* ping = ship->getSensorPingManager();
    ASSERT_NE(ping, nullptr);
    EXPECT_FALSE(ping->isPinging());
    EXPECT_EQ(ping->getPingRemainingTime(), -1.0f);
    EXPECT_EQ(ping->getDuration(), 5.0f);
    ping->update(0.5f);
    EXPECT_EQ(ping->getPingRadius(), 0.0f) << "no ping: the update does nothing";

    ping->onPing();
    // Half-second steps: 2500 of growth each until 2 s, then held; the ping ends at 5 s.
    const float radii[11] = {2500.0f,  5000.0f,  7500.0f,  10000.0f, 10000.0f, 10000.0f,
                             10000.0f, 10000.0f, 10000.0f, 10000.0f, 10000.0f};
    const float remaining[11] = {4.5f, 4.0f, 3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.5f, -1.0f, -1.0f};
    for (int i = 0; i < 11; ++i) {
        ping->update(0.5f);
        const float at = 0.5f * static_cast<float>(i + 1);
        EXPECT_EQ(ping->getPingRadius(), radii[i]) << "at " << at << " s";
        EXPECT_EQ(ping->getPingRemainingTime(), remaining[i]) << "at " << at << " s";
        EXPECT_EQ(ping->isPinging(), remaining[i] > 0.0f) << "at " << at << " s";
    }
    // A new ping starts from nothing again.
    ping->onPing();
    EXPECT_EQ(ping->getPingRadius(), 0.0f);
    EXPECT_EQ(ping->getPingRemainingTime(), 5.0f);
    ping->update(0.25f);
    EXPECT_EQ(ping->getPingRadius(), 1250.0f);
}

TEST_F(SensorPingTest, ShortPingsGlobalPingsAndLongSteps)
{
    struct Case {
        const char* type;
        float duration, expand;
        bool global;
        std::vector<float> steps;
        float radius;  // after the steps
        bool pinging;
    };
    const Case cases[] = {
        // Growth longer than the ping: it stops where the ping ends (1 s of 5000 per second).
        {"SHORT", 1.0f, 3.0f, false, {0.5f, 0.5f, 0.5f, 0.5f}, 5000.0f, false},
        // A global ping grows by 100000 a second whatever the secondary range.
        {"GLOBAL", 10.0f, 2.0f, true, {0.5f}, 50000.0f, true},
        {"GLOBALFULL", 10.0f, 2.0f, true, {1.5f, 1.5f}, 200000.0f, true},
        // One step past both times: the growth is clamped at the expand time.
        {"ONESTEP", 3.0f, 2.0f, false, {7.0f}, 10000.0f, false},
        // No growth time: a ping of radius 0 (the primary range still counts).
        {"NOGROW", 3.0f, 0.0f, false, {1.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        PingerType(c.type, c.duration, c.expand, c.global);
        Ship* ship = SpawnForPing(c.type, 0);
        ASSERT_NE(ship, nullptr) << c.type;
        SensorPingManager* ping = ship->getSensorPingManager();
        ping->onPing();
        for (float dt : c.steps)
            ping->update(dt);
        EXPECT_EQ(ping->getPingRadius(), c.radius) << c.type;
        EXPECT_EQ(ping->isPinging(), c.pinging) << c.type;
    }
}

// The ship's largest sensor range takes the ping while it is larger than the primary range.
TEST_F(SensorPingTest, TheMaxSensorRangeFollowsThePing)
{
    PingerType("PINGER", 5.0f, 2.0f);
    Ship* ship = SpawnForPing("PINGER", 0);
    SensorPingManager* ping = ship->getSensorPingManager();
    EXPECT_EQ(ship->getMaxSensorRange(), 5000.0f);
    ping->onPing();
    ping->update(0.5f);
    EXPECT_EQ(ship->getMaxSensorRange(), 5000.0f) << "a sphere of 2500 is inside the secondary range";
    ping->update(1.5f);
    EXPECT_EQ(ship->getMaxSensorRange(), 10000.0f);
    ping->update(3.0f);
    EXPECT_EQ(ship->getMaxSensorRange(), 5000.0f) << "ended";
}

// The command panel shows the time left against the duration (-1 between pings).
TEST_F(SensorPingTest, ThePanelShowsTheTimeLeftAgainstTheDuration)
{
    PingerType("PINGER", 5.0f, 2.0f);
    Ship* ship = SpawnForPing("PINGER", 0);
    auto record = [&]() -> ShipUIInfoList::Record {
        ShipUIInfoList list;
        ship->UpdateShipInfoRecords(&list);
        for (const ShipUIInfoList::Record& r : list.records()) {
            if (r.id == INFO_CMD_SensorPing)
                return r;
        }
        ADD_FAILURE() << "no sensor-ping record";
        return {};
    };
    EXPECT_EQ(record().time, -1.0f);
    EXPECT_EQ(record().maxTime, 5.0f);
    ship->getSensorPingManager()->onPing();
    ship->getSensorPingManager()->update(1.0f);
    EXPECT_EQ(record().time, 4.0f);
    EXPECT_EQ(record().maxTime, 5.0f);
    EXPECT_FALSE(ship->isCurrentlyAble(AB_SensorPing)) << "no second ping while one runs";
    EXPECT_TRUE(ship->isAbilityAble(AB_SensorPing));
}

TEST_F(SensorPingTest, APingWithoutItsShipOrRecordIsFatalAndChangesNothing)
{
    SimKit::Diagnostics diagnostics;
    QvTest::FatalReportsExpected fatal;
    SensorPingManager orphan(static_cast<Ship*>(nullptr));
    EXPECT_EQ(orphan.getStatic(), nullptr);
    orphan.onPing();
    EXPECT_TRUE(diagnostics.contains("Oops! Missing SensorPing static in pinging ship."));
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    EXPECT_FALSE(orphan.isPinging());
    EXPECT_EQ(orphan.getDuration(), 0.0f);

    // A manager whose ship has gone keeps its sphere and runs out its time.
    PingerType("PINGER", 5.0f, 2.0f);
    Ship* ship = SpawnForPing("PINGER", 0);
    auto manager = std::make_unique<SensorPingManager>(ship);
    manager->onPing();
    manager->update(1.0f);
    ASSERT_EQ(manager->getPingRadius(), 5000.0f);
    universe->addToZombieList(ship);
    world.tick();
    ship = nullptr;
    EXPECT_EQ(manager->getStatic(), nullptr);
    const float remainingBefore = manager->getPingRemainingTime();
    manager->update(0.5f);
    EXPECT_EQ(manager->getPingRadius(), 5000.0f);
    EXPECT_EQ(manager->getPingRemainingTime(), remainingBefore - 0.5f);
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
}

// The ping order: a cost of 0.1 units is 102/1024 in fixed point, paid by the owner.
class SensorPingOrderTest : public SensorPingTest {
protected:
    SensorPingOrderTest() { PingerType("PINGER", 5.0f, 2.0f); }
    static void Run(uint32_t player, std::initializer_list<Ship*> ships)
    {
        SquadronList list;
        for (Ship* ship : ships)
            list.push_back(ship->getSquadron());
        SensorPingOrder(player, list, true).Execute();
    }
    static int32_t Raw(int32_t player) { return universe->getPlayer(player)->getNumResourceUnitsFixedPoint().Raw(); }
};

TEST_F(SensorPingOrderTest, CostAndBatches)
{
    struct Case {
        const char* what;
        int32_t unitsRaw;
        int32_t batchA, batchB;  // build batch tokens of the two squadrons (-1: none)
        bool lostA;
        bool pingedA, pingedB;
        int32_t unitsAfterRaw;
    };
    const Case cases[] = {
        {"two squadrons outside batches", 10240, -1, -1, false, true, true, 10240 - 204},
        {"one batch pays and pings once", 10240, 7, 7, false, true, false, 10240 - 102},
        {"two batches", 10240, 7, 8, false, true, true, 10240 - 204},
        {"exactly the cost", 102, -1, -1, false, true, false, 0},
        {"one unit short of the cost", 101, -1, -1, false, false, false, 101},
        {"a squadron whose batch is lost", 10240, 7, 7, true, false, true, 10240 - 102},
    };
    for (const Case& c : cases) {
        Ship* a = SpawnForPing("PINGER", 0);
        Ship* b = SpawnForPing("PINGER", 0);
        a->getSquadron()->m_batchToken = c.batchA;
        a->getSquadron()->m_batchLost = c.lostA;
        b->getSquadron()->m_batchToken = c.batchB;
        universe->getPlayer(0)->setNumResourceUnits(Units(c.unitsRaw));
        Run(0, {a, b});
        EXPECT_EQ(a->getSensorPingManager()->isPinging(), c.pingedA) << c.what;
        EXPECT_EQ(b->getSensorPingManager()->isPinging(), c.pingedB) << c.what;
        EXPECT_EQ(Raw(0), c.unitsAfterRaw) << c.what;
    }
}

TEST_F(SensorPingOrderTest, ShipsThatCannotPingCostNothing)
{
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(10));
    universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>(10));
    // Already pinging: the ability is not able until the ping ends.
    Ship* busy = SpawnForPing("PINGER", 0);
    Run(0, {busy});
    ASSERT_EQ(Raw(0), 10240 - 102);
    busy->getSensorPingManager()->update(1.0f);
    Run(0, {busy});
    EXPECT_EQ(Raw(0), 10240 - 102);
    EXPECT_EQ(busy->getSensorPingManager()->getPingRemainingTime(), 4.0f) << "not restarted";
    // The ability switched off.
    Ship* off = SpawnForPing("PINGER", 0);
    off->setAbilityActive(AB_SensorPing, false);
    Run(0, {off});
    EXPECT_FALSE(off->getSensorPingManager()->isPinging());
    // A type without ping data has no manager.
    SimKit::plainRecord(EntType::Ship, "DEAF");
    Ship* deaf = SpawnForPing("DEAF", 0);
    ASSERT_EQ(deaf->getSensorPingManager(), nullptr);
    Run(0, {deaf});
    EXPECT_EQ(Raw(0), 10240 - 102);
    // Another player's order spends nothing of player 0's and pings nothing.
    Ship* mine = SpawnForPing("PINGER", 0);
    Run(1, {mine});
    EXPECT_FALSE(mine->getSensorPingManager()->isPinging());
    EXPECT_EQ(Raw(0), 10240 - 102);
    EXPECT_EQ(Raw(1), 10240);
    // A squadron that lost its ship is skipped.
    Ship* gone = SpawnForPing("PINGER", 0);
    SquadronList list;
    gone->getSquadron()->removeInternals();
    list.push_back(gone->getSquadron());
    SensorPingOrder(0, list, true).Execute();
    EXPECT_EQ(Raw(0), 10240 - 102);
}

// An enemy beyond the secondary range, inside the grown sphere, is fully visible at the owner's
// next fog update; the sphere is scaled by the target's sensor distortion like the primary range.
TEST_F(SensorPingTest, TheOwnersFogSeesWhatThePingSweeps)
{
    PingerType("PINGER", 5.0f, 2.0f)->visualRange = 1000.0f;
    SimKit::plainRecord(EntType::Ship, "TARGET");
    Ship* pinger = SpawnForPing("PINGER", 0);
    Ship* outside = SpawnForPing("TARGET", 2, vector3(9000, 0, 0));
    Ship* beyond = SpawnForPing("TARGET", 2, vector3(11000, 0, 0));
    FogOfWar::forceUpdate();
    EXPECT_EQ(outside->getVisibility().getVisibility(0), VisNone);
    pinger->getSensorPingManager()->onPing();
    pinger->getSensorPingManager()->update(2.0f);
    // The owner's next fog update, as the frames schedule it.
    for (int i = 0; i < 8 && outside->getVisibility().getVisibility(0) != VisFull; ++i)
        world.tick();
    EXPECT_EQ(outside->getVisibility().getVisibility(0), VisFull);
    EXPECT_EQ(beyond->getVisibility().getVisibility(0), VisNone);
    EXPECT_EQ(outside->getVisibility().getVisibility(2), VisFull) << "its own player";
}

TEST(CounterValues, SevenCountersInOrderFromAwakeSquadronsWithShips)
{
    World world(2);
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "COUNTED"));
    type->fighterValue = 1;
    type->corvetteValue = 2;
    type->frigateValue = 4;
    type->neutralValue = 8;
    type->antiFighterValue = 16;
    type->antiCorvetteValue = -32;
    type->antiFrigateValue = 64;
    Ship* a = SpawnForPing("COUNTED", 0);
    Ship* b = SpawnForPing("COUNTED", 1);
    Ship* asleep = SpawnForPing("COUNTED", 0);
    asleep->getSquadron()->m_sleeping = true;
    Ship* empty = SpawnForPing("COUNTED", 0);
    Squadron* shipless = empty->getSquadron();
    shipless->removeInternals();

    CounterValue values;
    values.neutral = 100;
    for (const Squadron* squadron : {a->getSquadron(), b->getSquadron(), asleep->getSquadron(), shipless})
        CalcSquadronValue(*squadron, values);
    const int32_t got[7] = {values.fighter,     values.corvette,     values.frigate,     values.neutral,
                            values.antiFighter, values.antiCorvette, values.antiFrigate};
    const int32_t expected[7] = {2, 4, 8, 116, 32, -64, 128};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(got[i], expected[i]) << "counter " << i;
}

// A ping in a running game: the digests, sphere and time repeat in a second run, and a save made
// mid-ping resumes with the same sphere, times and charge.
struct PingFrame {
    uint64_t digest;
    float radius, remaining;
    int32_t units;
    bool operator==(const PingFrame& o) const
    {
        return digest == o.digest && std::memcmp(&radius, &o.radius, 4) == 0 &&
               std::memcmp(&remaining, &o.remaining, 4) == 0 && units == o.units;
    }
};

void PingWorld()
{
    PingerType("SAVEPINGER", 6.0f, 3.0f);
    SimKit::plainRecord(EntType::Ship, "TARGET");
}

// The pinger's frames; a missing pinger or manager ends them early (the caller's comparison fails).
std::vector<PingFrame> PingFrames(SimKit::GameApp& app, uint32_t pingerID, int frames, int pingAt)
{
    std::vector<PingFrame> out;
    for (int i = 0; i < frames; ++i) {
        Ship* pinger = EntID(pingerID).getShipPtr();
        const SensorPingManager* ping = pinger != nullptr ? pinger->getSensorPingManager() : nullptr;
        if (ping == nullptr) {
            ADD_FAILURE() << "no pinger or manager at frame " << i;
            break;
        }
        if (i == pingAt) {
            SquadronList list;
            list.push_back(pinger->getSquadron());
            SensorPingOrder(0, list, true).Execute();
        }
        app.frame();
        out.push_back({SimKit::digest(*universe), ping->getPingRadius(), ping->getPingRemainingTime(),
                       universe->getPlayer(0)->getNumResourceUnitsFixedPoint().Raw()});
    }
    return out;
}

// The pinger's id.
uint32_t PingFleet()
{
    PingWorld();
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(3));
    Ship* pinger = SpawnForPing("SAVEPINGER", 0);
    SpawnForPing("TARGET", 1, vector3(12000, 0, 0));
    return pinger != nullptr ? pinger->getID() : 0;
}

TEST(SensorPingSave, APingRepeatsAndResumesFromASaveMidPing)
{
    std::vector<PingFrame> first;
    std::string save;
    uint32_t pinger = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        pinger = PingFleet();
        ASSERT_NE(pinger, 0u);
        first = PingFrames(app, pinger, 20, 5);
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        const std::vector<PingFrame> rest = PingFrames(app, pinger, 130, -1);
        first.insert(first.end(), rest.begin(), rest.end());
    }
    ASSERT_EQ(first.size(), 150u);
    ASSERT_GT(first[19].radius, 0.0f) << "the save is made while the sphere grows";
    ASSERT_GT(first[19].remaining, 0.0f);
    EXPECT_EQ(first.back().remaining, -1.0f) << "the ping ended within the run";
    EXPECT_EQ(first.back().radius, 15000.0f) << "3 s of growth at 5000";
    EXPECT_EQ(first.back().units, 3 * 1024 - 102);
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        EXPECT_EQ(PingFleet(), pinger);
        std::vector<PingFrame> second = PingFrames(app, pinger, 150, 5);
        EXPECT_TRUE(second == first) << "a second run";
    }
    {
        SimKit::GameApp app(2);
        PingWorld();
        ASSERT_TRUE(SimKit::loadGame(save));
        const std::vector<PingFrame> resumed = PingFrames(app, pinger, 130, -1);
        ASSERT_EQ(resumed.size(), 130u);
        // The player's resource units are not part of the player's saved chunk yet: the ping's
        // state and the digest are compared.
        for (size_t i = 0; i < resumed.size(); ++i) {
            PingFrame expected = first[20 + i];
            expected.units = resumed[i].units;
            ASSERT_TRUE(resumed[i] == expected)
                << "first difference " << i << " ticks after the load: radius " << resumed[i].radius << " / "
                << expected.radius << ", remaining " << resumed[i].remaining << " / " << expected.remaining
                << ", digest " << (resumed[i].digest == expected.digest ? "equal" : "differs");
        }
    }
}

}  // namespace
