// The game statistics over the kit world: the counting rules of the store (losses, kills, squadron
// losses, bounty, captures, production, research, resources and tribute) from the events the
// simulation publishes; which players get a record; a second start during a game; the facade's
// queries; the statistics saved with a game and read back equal, and a damaged chunk refused with
// the file named and the running statistics kept; the statistics file's exact text; the
// end-of-match telemetry; the "statlogging" library through the mission state; and runs with and
// without the statistics giving equal digests.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Stats/DumpStats.h"
#include "Source/Engine/Stats/LuaStatLogging.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using PlayerStat = StatLoggingInternal::PlayerStat;

// Gives the counters their unit prices. A built squadron counts its full cost, while a single lost
// ship counts cost divided by batch, so KIT_FIGHTER at 500 and 5 adds 500 when built and 100 when
// one ship is lost. KIT_FRIGATE with batch 1 adds 700 either way.
ShipStatic* ShipType(const char* name, int32_t cost, int32_t batch)
{
    // The downcast holds only because the record is requested as EntType::Ship; the kind and the
    // cast have to change together.
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 1000.0f));
    type->buildCost = cost;
    type->buildBatch = batch;
    return type;
}

// Ship records in the store are keyed by this id, so a query must use the same id that the spawned
// ship's type has.
uint32_t Id(const char* name) { return Qv2Identify::GetEntStaticId(name); }

// The bus must already exist, because its pointer is used unchecked; SetUp sees to that. The tests
// read counters and pass addresses of local objects right around this call, so they depend on the
// event being handled before it returns.
void Publish(const GameEventSys::Event& event) { GameEventSys::Instance()->PublishEvent(event); }

// A kit game of four players with the event bus and the statistics facade; the store starts at
// universe time 0 as the game's start-up row starts it.
class StatLoggingTest : public ::testing::Test {
protected:
    // m_world is constructed before this runs. The bus comes next and the two ship types last, so
    // that a test body can spawn by type name at once.
    void SetUp() override
    {
        if (GameEventSys::Instance() == nullptr) {
            GameEventSys::Initialize();
            // Remembered so that TearDown shuts down only a bus this fixture created, and leaves
            // one that was already there.
            m_ownsBus = true;
        }
        ShipType("KIT_FIGHTER", 500, 5);
        ShipType("KIT_FRIGATE", 700, 1);
    }
    // The store is dropped first, while the bus and the world still exist: the bus goes next if it
    // is ours, and m_world is destroyed only with the fixture itself, after this method.
    void TearDown() override
    {
        stats()->m_internal.reset();
        if (m_ownsBus)
            GameEventSys::Shutdown();
    }
    StatLogging* stats() { return StatLogging::Instance(); }
    // Valid only while a store exists, that is after Start or a restore. A reference taken here
    // must not be kept across a second Start at time 0, which puts another store in place.
    StatLoggingInternal& store() { return *stats()->m_internal; }
    Player* P(int32_t i) { return universe->getPlayer(i); }
    // Ships spawned before this call enter the record as the start fleet. A ship spawned
    // afterwards is not counted as built by the spawn alone; that takes a published event.
    void Start() { stats()->RecordStart(universe); }
    // Ticks the world until its game time reaches `seconds`; the whole seconds of game time then.
    int32_t AdvanceTo(float seconds)
    {
        // The last tick may pass the target, so tests compare with the returned second and not
        // with a number of their own. The fraction is cut off, not rounded: a time of 42.75 gives
        // 42.
        while (universe->getTotalTime() < seconds)
            m_world.tick();
        return static_cast<int32_t>(universe->getTotalTime());
    }
    Ship* Spawn(const char* type, int32_t player)
    {
        // The counter sets ships 1000 apart along x, the first at 0 and the second at 1000, so no
        // two ships made here start on the same spot. A test that needs the squadron has to call
        // spawnShip itself, as this passes null for it.
        return SimKit::spawnShip(player, vector3(1000.0f * static_cast<float>(m_spawned++), 0, 0), vector3::zero,
                                 nullptr, type);
    }

    // Four players, indices 0 to 3. Tests that want fewer records change the slot type or the
    // alive flag before Start.
    SimKit::World m_world{4};
    bool m_ownsBus = false;
    int m_spawned = 0;
};

// One removal of a fighter (cost 500, batch 5: 100 a ship) of player 1, with the players' counters
// after it: the cause, the killer, the ship's flags and the owner's bounty vary.
TEST_F(StatLoggingTest, ARemovedShipCountsLossesKillsAndBountyByItsCauseKillerAndFlags)
{
    // The loss columns are read for player 1 and the kill and gain columns for player 0. Flags
    // 0x81 set bit 7 together with bit 0, which shows that bit 7 also suppresses the squadron
    // counters. The scuttled row has a bounty of 2.0, so a payment made by mistake would appear as
    // 200 units.
    struct Case {
        const char* what;
        int32_t cause;
        int32_t killer;
        uint32_t flags;
        float bounty;
        int32_t losses, lossesInRUs, squadLosses, squadLossesInRUs;
        int32_t kills, killsInRUs, squadKills, squadKillsInRUs;
        int32_t killerUnitsGained;
    } const cases[] = {
        {"destroyed by player 0", 1, 0, 0, 0.0f, 1, 100, 0, 0, 1, 100, 0, 0, 0},
        {"cause 7 is a kill too", 7, 0, 0, 0.0f, 1, 100, 0, 0, 1, 100, 0, 0, 0},
        {"its squadron gone with it (bit 0)", 1, 0, 0x1, 0.0f, 1, 100, 1, 500, 1, 100, 1, 500, 0},
        {"a cinematic's ship (bit 7) counts nothing", 1, 0, 0x81, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"killed by its owner: a loss, no kill, no bounty", 1, 1, 0x1, 2.0f, 1, 100, 1, 500, 0, 0, 0, 0, 0},
        {"scuttled: a loss only", 2, 0, 0, 2.0f, 1, 100, 0, 0, 0, 0, 0, 0, 0},
        {"a killer without a record: a loss only", 1, 3, 0, 2.0f, 1, 100, 0, 0, 0, 0, 0, 0, 0},
        {"bounty 0.25 of 100 to the killer", 1, 0, 0, 0.25f, 1, 100, 0, 0, 1, 100, 0, 0, 25},
        {"bounty 0.015: 1.5 units truncated to 1", 1, 0, 0, 0.015f, 1, 100, 0, 0, 1, 100, 0, 0, 1},
    };
    // Has to come before Start, which is when it is decided who gets a record. Set once outside
    // the loop, it applies to each case.
    GameSettings::Instance()->setPlayerType(3, 3);  // closed: no record for player 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the event is published and the ship itself stays in the world, so later cases start
        // with more fighters. That is why the case checks losses and kills but no built counts.
        Ship* fighter = Spawn("KIT_FIGHTER", 1);
        ASSERT_NE(fighter, nullptr);
        // The loop never ticks the world, so the universe time is still 0 and a fresh store is
        // taken for each case.
        Start();
        P(1)->m_bounty = c.bounty;
        // Read just before the event, so the difference afterwards is the bounty alone, whatever
        // earlier cases paid out.
        const int32_t unitsBefore = P(0)->getNumResourceUnits();
        Publish(GameEvent_ShipRemoved(P(1), c.cause, fighter, c.killer, c.flags));
        const StatLogging& s = *stats();
        EXPECT_EQ(s.TotalLosses(1), c.losses);
        EXPECT_EQ(s.TotalLossesInRUs(1), c.lossesInRUs);
        EXPECT_EQ(s.TotalSquadLosses(1), c.squadLosses);
        EXPECT_EQ(s.TotalSquadLossesInRUs(1), c.squadLossesInRUs);
        EXPECT_EQ(s.TotalKills(0), c.kills);
        EXPECT_EQ(s.TotalKillsInRUs(0), c.killsInRUs);
        EXPECT_EQ(s.TotalSquadKills(0), c.squadKills);
        EXPECT_EQ(s.TotalSquadKillsInRUs(0), c.squadKillsInRUs);
        // The victim's owner gets no kill in any row, including the one where it is its own
        // killer.
        EXPECT_EQ(s.TotalKills(1), 0);
        EXPECT_EQ(s.ShipsLost(1, Id("KIT_FIGHTER")), c.losses);
        EXPECT_EQ(s.ShipsLostInRUs(1, Id("KIT_FIGHTER")), c.lossesInRUs);
        EXPECT_EQ(P(0)->getNumResourceUnits() - unitsBefore, c.killerUnitsGained);
        EXPECT_EQ(s.TotalKills(3), 0) << "counts for a player without a record are dropped";
        // The next case starts with a new store.
        stats()->m_internal.reset();
        P(1)->m_bounty = 0.0f;
    }
}

// Players of open or closed slots and players not alive get no record; the start fleet counts as
// built and the start units as gathered.
TEST_F(StatLoggingTest, TheStartRecordsLivePlayersOfUsedSlotsWithTheirFleetAndUnits)
{
    // Players 2 and 3 are left out for different reasons, one by slot type and the other by not
    // being alive, so the test covers both conditions.
    GameSettings::Instance()->setPlayerType(2, 2);
    P(3)->m_playerAlive = false;
    // Start units are read when the store is taken, so they must be set before Start to appear as
    // gathered.
    P(0)->setNumResourceUnits(QV2_Fixed<10>(1500));
    // Spawned before the fighters so that the frigate becomes type 0 in the player's list.
    Ship* frigate = Spawn("KIT_FRIGATE", 0);
    ASSERT_NE(frigate, nullptr);
    Spawn("KIT_FIGHTER", 0);
    Spawn("KIT_FIGHTER", 0);
    Start();
    ASSERT_EQ(stats()->PlayerCount(), 2u);
    EXPECT_EQ(stats()->PlayerAt(0), 0u);
    EXPECT_EQ(stats()->PlayerAt(1), 1u);
    // An index past the end answers 0, which is also a real player index, so a caller has to bound
    // its loop by PlayerCount and cannot use the answer as an end mark.
    EXPECT_EQ(stats()->PlayerAt(2), 0u) << "past the records";
    EXPECT_EQ(stats()->GatheredRUs(0), 1500);
    EXPECT_EQ(stats()->TotalShipsBuilt(0), 3);
    // Each fighter spawn makes a squadron of its own and counts the full 500, not the 100 of a
    // single ship, hence 1700 in total.
    EXPECT_EQ(stats()->TotalShipsBuiltInRUs(0), 700 + 500 + 500);
    EXPECT_EQ(stats()->ShipsCreated(0, Id("KIT_FIGHTER")), 2);
    EXPECT_EQ(stats()->SquadronsActive(0, Id("KIT_FIGHTER")), 2);
    EXPECT_EQ(stats()->SquadronsMax(0, Id("KIT_FIGHTER")), 2);
    EXPECT_EQ(stats()->NumShipTypes(0), 2u);
    EXPECT_EQ(stats()->GetShipType(0, 0), Id("KIT_FRIGATE")) << "types in the order first met";
    EXPECT_EQ(stats()->GetShipType(0, 5), 0u);
    EXPECT_EQ(stats()->PlayerName(1), L"Player1");
    // Asking for a player without a record is allowed and answers 0, for player counters and for
    // ship type counters alike.
    for (uint32_t unrecorded : {2u, 3u}) {
        EXPECT_EQ(stats()->GatheredRUs(unrecorded), 0);
        EXPECT_EQ(stats()->ShipsCreated(unrecorded, Id("KIT_FIGHTER")), 0);
    }
}

// Income by kind: tribute is not gathered; the four harvests are, each in its own counter; spending
// is counted apart; fixed-point values answer in whole units.
TEST_F(StatLoggingTest, IncomeByKindAndSpending)
{
    Start();
    // The expected values are whole units after 3.5 units of income. Note the column order:
    // salvage stands before nebula.
    struct Case {
        int32_t kind;
        int32_t gathered, asteroid, dust, salvage, nebula, tribute;
    } const cases[] = {
        {PRT_Refund, 0, 0, 0, 0, 0, 0},  {PRT_Gift, 0, 0, 0, 0, 0, 3},    {PRT_Harvest, 3, 3, 0, 0, 0, 0},
        {PRT_DustCloud, 3, 0, 3, 0, 0, 0}, {PRT_Salvage, 3, 0, 0, 3, 0, 0}, {PRT_Nebula, 3, 0, 0, 0, 3, 0},
    };
    const int32_t start = stats()->GatheredRUs(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Replacing the whole record clears what the previous case counted. Position 1 is player 1
        // here because the four players all have records, in index order.
        store().players()[1] = PlayerStat();
        // The fresh record has lost its player index, which has to be put back before income for
        // player 1 can be expected in it.
        store().players()[1].playerIndex = 1;
        // 3.5 units: whole units are answered.
        P(1)->increaseResourceUnits(QV2_Fixed<10>::FromRaw(3584), c.kind);
        // Refund and gift leave this at 0; the four harvest kinds each raise it as well as their
        // own counter. The raw value 3584 is 3.5 x 1024, so the answer is 3.
        EXPECT_EQ(stats()->GatheredRUs(1), c.gathered);
        EXPECT_EQ(stats()->GatheredRUAsteroid(1), c.asteroid);
        EXPECT_EQ(stats()->GatheredRUDustCloud(1), c.dust);
        EXPECT_EQ(stats()->GatheredRUSalvage(1), c.salvage);
        EXPECT_EQ(stats()->GatheredRUNebula(1), c.nebula);
        EXPECT_EQ(stats()->TributeReceived(1), c.tribute);
    }
    (void)start;
    // The last pass of the loop left a fresh record, so the spent total starts from 0 and is
    // exactly 40.
    P(1)->decreaseResourceUnits(QV2_Fixed<10>(40));
    EXPECT_EQ(stats()->SpentRUs(1), 40);
    // Only the first of the three events changes the total: the second has the same action with
    // amount 0, and the third has another action, so its 99 must not be added to the 25.
    Publish(GameEvent_PlayerAlliance(P(1), 3, P(0), 25));
    Publish(GameEvent_PlayerAlliance(P(1), 3, P(0), 0));
    Publish(GameEvent_PlayerAlliance(P(1), 1, P(0), 99));
    EXPECT_EQ(stats()->TributeDonated(1), 25);
}

// Production, squadrons in play and in queues, research, captures, elimination and first combat.
TEST_F(StatLoggingTest, ProductionCapturesResearchAndTheEndOfAPlayer)
{
    // The AB_Builder flag set on the type is what makes its completion count under BuildShipsBuilt
    // too, at the full cost of 1200.
    ShipStatic* builder = ShipType("KIT_BUILDER", 1200, 1);
    builder->abilities[AB_Builder] = true;
    Start();
    BuildData job;
    job.m_TypeToBuild = BuildData::BuildShip;
    job.m_thingId = Id("KIT_BUILDER");
    // Two starts and one cancel leave 1 in the queue, and the completion further down takes it to
    // 0.
    Publish(GameEvent_BuildUnitStart(P(0), &job));
    Publish(GameEvent_BuildUnitStart(P(0), &job));
    Publish(GameEvent_BuildUnitCancel(P(0), &job));
    EXPECT_EQ(stats()->SquadronsQueued(0, Id("KIT_BUILDER")), 1);
    // Time is moved on before the build completes, so that the first-built time differs from the 0
    // an untouched record would give.
    const int32_t built = AdvanceTo(42.75f);
    SimKit::KitSquadron* squadron = nullptr;
    // Called directly and not through Spawn, because the events below carry the squadron.
    SimKit::spawnShip(0, vector3(0, 0, 5000), vector3::zero, &squadron, "KIT_BUILDER");
    ASSERT_NE(squadron, nullptr);
    Publish(GameEvent_AddSquadronToPlayer(P(0), squadron, false));
    // Joining the player and finishing the job are separate events. After both, the queue has gone
    // from 1 to 0 and the active count from 0 to 1.
    Publish(GameEvent_BuildUnitComplete(P(0), nullptr, squadron));
    EXPECT_EQ(stats()->SquadronsQueued(0, Id("KIT_BUILDER")), 0);
    EXPECT_EQ(stats()->SquadronsActive(0, Id("KIT_BUILDER")), 1);
    EXPECT_EQ(stats()->ShipsFirstBuilt(0, Id("KIT_BUILDER")), built);
    EXPECT_EQ(stats()->BuildShipsBuilt(0), 1);
    EXPECT_EQ(stats()->BuildShipsBuiltInRUs(0), 1200);
    // Handed over: active for the new owner, not produced.
    Publish(GameEvent_RemoveSquadronFromPlayer(P(0), squadron));
    // No completion event follows for player 1, and its created count stays 0 although the
    // squadron is active there.
    Publish(GameEvent_AddSquadronToPlayer(P(1), squadron, true));
    EXPECT_EQ(stats()->SquadronsActive(0, Id("KIT_BUILDER")), 0);
    EXPECT_EQ(stats()->SquadronsActive(1, Id("KIT_BUILDER")), 1);
    EXPECT_EQ(stats()->ShipsCreated(1, Id("KIT_BUILDER")), 0);
    // A cancel after a restore takes the queue below 0: answered as 0.
    Publish(GameEvent_BuildUnitCancel(P(1), &job));
    // The const overload is chosen on purpose: it returns a pointer to the record, while the other
    // one returns a reference. The store keeps the true -1 and only the facade's answer is held at
    // 0, so a later build start would bring the count back to 0, not to 1.
    EXPECT_EQ(std::as_const(store()).GetStatShip(1, Id("KIT_BUILDER"))->queued, -1);
    EXPECT_EQ(stats()->SquadronsQueued(1, Id("KIT_BUILDER")), 0);

    Ship* taken = Spawn("KIT_FRIGATE", 1);
    Ship* capturer = Spawn("KIT_FRIGATE", 0);
    Publish(GameEvent_ShipCaptured(P(0), capturer, taken));
    // A capture without a capturing ship counts nothing, for either side: the totals below stay at
    // the one capture from the event before.
    Publish(GameEvent_ShipCaptured(P(0), nullptr, taken));
    EXPECT_EQ(stats()->EnemyShipsCaptured(0), 1);
    EXPECT_EQ(stats()->EnemyShipsCapturedInRUs(0), 700);
    // One event feeds both sides: player 0 gains an enemy ship captured, and player 1, the ship's
    // owner, has a ship lost to capture, in its player counter and in its frigate record.
    EXPECT_EQ(stats()->OwnShipsCaptured(1), 1);
    EXPECT_EQ(stats()->ShipsCaptured(1, Id("KIT_FRIGATE")), 1);
    EXPECT_EQ(stats()->ShipsCapturedInRUs(1, Id("KIT_FRIGATE")), 700);

    ResearchData item;
    item.m_nCost = 300;
    Publish(GameEvent_Research(P(1), 0, &item));
    Publish(GameEvent_Research(P(1), 2, &item));
    // Three events with different states, of which two are counted: the count is 2 and the value 2
    // x 300 = 600.
    Publish(GameEvent_Research(P(1), 5, &item));
    EXPECT_EQ(stats()->ResearchCount(1), 2);
    EXPECT_EQ(stats()->ResearchRUValue(1), 600);

    // The first combat time is written once. The second combat event comes at a later second and
    // must not replace it.
    const int32_t combat = AdvanceTo(61.5f);
    Publish(GameEvent_Combat(P(1), 1));
    const int32_t killed = AdvanceTo(70.0f);
    Publish(GameEvent_Combat(P(0), 1));
    EXPECT_EQ(stats()->FirstCombatTime(), combat);
    Publish(GameEvent_PlayerKilled(P(1)));
    const int32_t end = AdvanceTo(80.0f);
    // A repeated elimination keeps the first time: the event is sent again at 80 seconds, yet
    // TimeKilled still answers the second reached at 70.
    Publish(GameEvent_PlayerKilled(P(1)));
    EXPECT_EQ(stats()->TimeKilled(1), killed);
    stats()->RecordFrame(universe);
    // No tick runs between the last AdvanceTo and the stop, so the total duration has to equal the
    // second returned there.
    stats()->RecordStop(universe, true);
    EXPECT_EQ(store().GetStatGame().state, 4);
    // The end state is set per player: the eliminated player 1 ends with 4 and the surviving
    // player 0 with 6. The game's own state is a separate field that also holds 4 here.
    EXPECT_EQ(store().GetStatPlayer(0).endState, 6);
    EXPECT_EQ(store().GetStatPlayer(1).endState, 4);
    EXPECT_EQ(stats()->TotalDuration(), end);
    // Stopped: nothing more is counted.
    Publish(GameEvent_PlayerAlliance(P(0), 3, P(1), 25));
    EXPECT_EQ(stats()->TributeDonated(0), 0);
}

// A start at time 0 replaces the store (a mission script's call when the fleet arrives at once); a
// later start only registers again.
TEST_F(StatLoggingTest, ASecondStartReplacesTheStoreOnlyAtTimeZero)
{
    Start();
    // Kept for comparing addresses only; the next Start replaces this store, so the pointer must
    // not be followed after it.
    const StatLoggingInternal* first = stats()->internal();
    Spawn("KIT_FRIGATE", 0);
    Start();
    EXPECT_NE(stats()->internal(), first) << "at time 0 the store is taken again";
    EXPECT_EQ(stats()->TotalShipsBuilt(0), 1) << "with the fleet that has just arrived";
    AdvanceTo(12.0f);
    const StatLoggingInternal* second = stats()->internal();
    // Neither this spawn nor the Start after it may add to the built count, since a start after
    // time 0 does not take the fleet again.
    Spawn("KIT_FRIGATE", 0);
    Start();
    EXPECT_EQ(stats()->internal(), second);
    EXPECT_EQ(stats()->TotalShipsBuilt(0), 1) << "a later start adds no records";
    // Shows that the store is still listening after the repeated start, and listening once: a
    // double registration would count 10.
    P(0)->increaseResourceUnits(QV2_Fixed<10>(5), PRT_Harvest);
    EXPECT_EQ(stats()->GatheredRUAsteroid(0), 5);
}

// The statistics saved with a game read back equal (custom member, every counter, names, livery,
// types); first combat and the dumped flag are not saved; a type id whose name hashes otherwise
// becomes 1.
TEST_F(StatLoggingTest, TheSavedStatisticsReadBackEqual)
{
    // A name with characters outside ASCII, one of them beyond Latin-1, so a save that narrowed
    // the text would be noticed.
    P(1)->setName(L"\u00c5sa \u4e16");
    Spawn("KIT_FIGHTER", 1);
    Start();
    StatLoggingInternal& s = store();
    s.GetStatGame().levelTitle = L"Kit level";
    s.GetStatGame().totalDuration = 321;
    s.GetStatGame().firstCombatTime = 17;
    // Set together with firstCombatTime 17, so that the two values expected back as unset really
    // were set before the save.
    s.SetDumpedToGorvath();
    PlayerStat& p = s.players()[1];
    p.badge = "badges/kit.tga";
    p.teamColour = vector4(0.25f, 0.5f, 0.75f, 1.0f);
    p.stripeColour = vector4(1.0f, 0.0f, 0.5f, 1.0f);
    int32_t value = 1;
    // The fields get distinct values, 1111, 2222 and so on up to 8888, so two counters exchanged
    // between writing and reading cannot pass as equal.
    for (int32_t* counter : {&p.totalKills, &p.squadLossesInRUs, &p.tributeDonated, &p.tributeReceived,
                             &p.buildShipsBuiltInRUs, &p.researchTotal, &p.timeKilled, &p.teamId})
        *counter = value++ * 1111;
    // A value the facade would answer as 0, so its survival can only be checked on the records
    // themselves.
    s.GetStatShip(1, Id("KIT_FIGHTER")).queued = -2;
    // Player 0 has no fleet here, so this lookup adds the record it returns. The non-const
    // GetStatShip therefore changes the store even when its result is only read.
    s.GetStatShip(0, Id("KIT_FRIGATE")).lostInRUs = 900;
    // A record whose id is not its name's.
    s.GetStatShip(0, 77).created = 5;

    QvTest::TempDir dir;
    const std::string path = dir / "stats.sav";
    {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        // The order matters: beginSaving, then the statistics, then endSaving, and only then are
        // the bytes taken. The save type given here has to match the one given to Save.
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(StatLogging::Save(&data, SaveType_Full));
        data.endSaving();
        QvTest::WriteFile(path, SimKit::bytesOf(data));
    }
    // Moving the store out leaves the facade without one, so what is read below can only come from
    // the file, while the original stays alive for comparison. Until Restore succeeds, store()
    // must not be called.
    std::unique_ptr<StatLoggingInternal> kept = std::move(stats()->m_internal);
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(StatLogging::Restore(&load));
    const StatLoggingInternal& back = store();
    // A restored store holds the numbers but is not yet recording, although the saved one had been
    // started.
    EXPECT_EQ(back.recordingState(), StatLoggingInternal::Idle);
    EXPECT_EQ(back.GetStatGame().levelTitle, L"Kit level");
    EXPECT_EQ(back.GetStatGame().totalDuration, 321);
    EXPECT_EQ(back.GetStatGame().firstCombatTime, 0) << "not saved";
    EXPECT_FALSE(back.dumpedToGorvath()) << "not saved";
    EXPECT_EQ(back.GetStatGame().state, kept->GetStatGame().state);
    EXPECT_EQ(back.GetStatGame().localPlayerIndex, kept->GetStatGame().localPlayerIndex);
    ASSERT_EQ(back.players().size(), kept->players().size());
    for (size_t i = 0; i < back.players().size(); ++i) {
        const PlayerStat& a = kept->players()[i];
        const PlayerStat& b = back.players()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.badge, a.badge);
        // Compared byte by byte, so the colours must return with the same bits and not merely
        // close to them.
        EXPECT_EQ(std::memcmp(&b.teamColour, &a.teamColour, sizeof(vector4)), 0);
        EXPECT_EQ(std::memcmp(&b.stripeColour, &a.stripeColour, sizeof(vector4)), 0);
        for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
                 {a.playerIndex, b.playerIndex}, {a.raceId, b.raceId}, {a.teamId, b.teamId}, {a.endState, b.endState},
                 {a.totalKills, b.totalKills}, {a.squadLossesInRUs, b.squadLossesInRUs},
                 {a.tributeDonated, b.tributeDonated}, {a.tributeReceived, b.tributeReceived},
                 {a.buildShipsBuiltInRUs, b.buildShipsBuiltInRUs}, {a.researchTotal, b.researchTotal},
                 {a.timeKilled, b.timeKilled}, {a.shipsBuilt, b.shipsBuilt}, {a.shipsBuiltInRUs, b.shipsBuiltInRUs},
                 {a.gatheredRUs, b.gatheredRUs}})
            EXPECT_EQ(y, x);
        ASSERT_EQ(b.ships.size(), a.ships.size());
        for (size_t t = 0; t < b.ships.size(); ++t) {
            // Only the id of the odd record may change, from 77 to 1. Working on a copy keeps its
            // other values, such as the 5 created, in the comparison.
            StatLoggingInternal::ShipStat expected = a.ships[t];
            if (expected.typeId == 77)
                expected.typeId = 1;
            EXPECT_EQ(b.ships[t], expected) << t;
        }
    }
    EXPECT_EQ(back.players()[1].name, L"\u00c5sa \u4e16");
}

// The peers compare deterministic saves to find a desynchronised game: the statistics in that form
// are the same whichever player sits at the machine; the full form keeps the local player.
TEST_F(StatLoggingTest, TheDeterministicFormIsTheSameOnEveryPeer)
{
    Spawn("KIT_FIGHTER", 1);
    Start();
    // Each call uses a writer of its own, so two results differ only if the statistics or the save
    // type differ.
    const auto saved = [](SaveType type) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        data.beginSaving(type);
        EXPECT_TRUE(StatLogging::Save(&data, type));
        data.endSaving();
        return SimKit::bytesOf(data);
    };
    struct Form {
        SaveType type;
        bool samePerPeer;
    } const forms[] = {{SaveType_Deterministic, true}, {SaveType_Full, false}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.type);
        store().GetStatGame().localPlayerIndex = 0;
        const std::string first = saved(form.type);
        // The local player index is the only thing changed between the two saves, so a difference
        // in bytes comes from it alone. The full form is expected to differ, which proves the
        // index would have been noticed in the other.
        store().GetStatGame().localPlayerIndex = 2;
        EXPECT_EQ(saved(form.type) == first, form.samePerPeer);
    }
}

// A damaged statistics chunk: the load is refused naming the file, and the statistics the game
// holds stay as they were.
TEST_F(StatLoggingTest, ADamagedChunkIsRefusedNamingTheFileAndLosesNothing)
{
    Start();
    store().players()[0].totalKills = 9;
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(StatLogging::Save(&data, SaveType_Full));
    data.endSaving();
    std::string bytes = SimKit::bytesOf(data);
    // The player count (after the 130-byte title and three integers) made huge.
    const size_t title = bytes.find("m_internal");
    ASSERT_NE(title, std::string::npos);
    const uint32_t players = 4;
    size_t at = std::string::npos;
    for (size_t i = title; i + 4 <= bytes.size(); ++i) {
        // Compares at each byte offset, as the integer need not be aligned. The distance of 130
        // bytes keeps a 4 inside the title from being matched; the first one after it is taken as
        // the count of the four players.
        if (std::memcmp(bytes.data() + i, &players, 4) == 0 && i >= title + 130) {
            at = i;
            break;
        }
    }
    ASSERT_NE(at, std::string::npos);
    // As a signed 32-bit number this is still positive, 2147483632, so a check for negative counts
    // alone would not refuse it.
    const uint32_t huge = 0x7FFFFFF0u;
    std::memcpy(&bytes[at], &huge, 4);
    QvTest::TempDir dir;
    const std::string path = dir / "damaged.sav";
    QvTest::WriteFile(path, SimKit::resealed(bytes));

    const StatLoggingInternal* running = stats()->internal();
    QvTest::FatalReportsExpected expected;
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_FALSE(stats()->restore(&load));
    EXPECT_NE(load.refusal().find(path), std::string::npos) << load.refusal();
    // The same address means the load did not put another store in place, not even an equal or an
    // empty one.
    EXPECT_EQ(stats()->internal(), running);
    EXPECT_EQ(stats()->TotalKills(0), 9);
    EXPECT_EQ(stats()->PlayerCount(), 4u);
}

// The statistics file: players first, then the ship blocks, each followed by two empty lines,
// whole units truncated, CR LF; a second dump in the same second gets ".1".
TEST_F(StatLoggingTest, TheStatisticsFileHasItsExactText)
{
    QvTest::TempDir dir;
    std::string windows = dir.Path();
    // The alias is given the folder with backslashes, while the test itself goes on using the
    // ordinary path to list and read the files.
    std::replace(windows.begin(), windows.end(), '/', '\\');
    // The dumps are written through the "log" alias, so it must be in place before them. It is
    // removed right after, while the temporary folder still exists.
    ASSERT_TRUE(FilePath::AddAlias("log", "hd", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false));
    // Slots 2 and 3 get no record, which limits the expected text to two player blocks.
    GameSettings::Instance()->setPlayerType(2, 3);
    GameSettings::Instance()->setPlayerType(3, 3);
    P(1)->setName(L"Zo\u00eb");
    Spawn("KIT_FRIGATE", 0);
    Spawn("KIT_FIGHTER", 0);
    Spawn("KIT_FIGHTER", 1);
    Start();
    store().players()[0].gatheredRUs = 1536;  // 1.5 units
    // Adds a frigate record behind the fighter's, for a type player 1 never built. It yields the
    // last ship block: nothing produced, 2 lost.
    store().GetStatShip(1, Id("KIT_FRIGATE")).lost = 2;
    // The duration shows up twice: as "frame,75" in the text and as 00075, padded to five digits,
    // in the file name.
    store().GetStatGame().totalDuration = 75;
    store().GetStatGame().firstCombatTime = 12;
    stats()->DumpFramesToDisk("kit");
    stats()->DumpFramesToDisk("kit");
    FilePath::RemoveAlias("log", "hd");

    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.Path().c_str())) {
        // The order readdir gives is unspecified, hence the sort below; the test on the first
        // character drops the "." and ".." entries.
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind("gamestats-kit-00075.", 0), 0u) << names[0];
    EXPECT_EQ(names[0].size() - 4, names[0].rfind(".csv")) << names[0];
    const std::string stem = names[0].substr(0, names[0].size() - 4);
    // Both dumps in one second, unless the clock turned between them.
    if (names[1] == stem + ".1.csv")
        SUCCEED();
    else
        EXPECT_EQ(names[1].rfind("gamestats-kit-00075.", 0), 0u) << names[1];

    // Only the arguments vary and the other counters are fixed at 0. Player 1's losses stay 0 as
    // well, because the test raised the loss in the ship record and not in the player's.
    const auto block = [](int player, const char* name, int race, int shipsBuilt, int builtInRUs, int gathered) {
        std::string text = "player #" + std::to_string(player) + " (" + name + "),Race(" + std::to_string(race) +
                           ")\r\n\r\nstate, 0\r\nkills,0\r\nlosses,0\r\ntimeKilled,0\r\nspentRUs,0\r\ngatheredRUs," +
                           std::to_string(gathered) +
                           "\r\ngatheredRUAsteroid,0\r\ngatheredRUDustCloud,0\r\ngatheredRUNebula,0\r\n"
                           "gatheredRUSalvage,0\r\ntributeReceived,0\r\ntributeDonated,0\r\nresearchTotal,0\r\n"
                           "researchCount,0\r\nresearchRUValue,0\r\nenemyShipsCaptured,0\r\nownShipsCaptured,0\r\n"
                           "killsInRUs,0\r\nlossesInRUs,0\r\nsquadKillsInRUs,0\r\nsquadLossesInRUs,0\r\nshipsBuilt," +
                           std::to_string(shipsBuilt) +
                           "\r\nsubsystemsBuilt,0\r\nharvestersBuilt,0\r\nbuildShipsBuilt,0\r\n"
                           "enemyShipsCapturedInRUs,0\r\nownShipsCapturedInRUs,0\r\nshipsBuiltInRUs," +
                           std::to_string(builtInRUs) +
                           "\r\nsubsystemsBuiltInRUs,0\r\nharvestersBuiltInRUs,0\r\nbuildShipsBuiltInRUs,0\r\n\r\n\r\n";
        return text;
    };
    // The active count also serves as the maximum, since no squadron leaves its player in this
    // test.
    const auto ship = [](int player, const char* name, int produced, int lost, int active, int producedInRUs) {
        return "player #" + std::to_string(player) + ",ship (" + name + ")\r\nnumProduced," + std::to_string(produced) +
               "\r\nnumLost," + std::to_string(lost) + "\r\ntimeFirstBuilt,0\r\ncapturedCount,0\r\nnumSquadActive," +
               std::to_string(active) + "\r\nnumSquadQueued,0\r\nsquadsMax," + std::to_string(active) +
               "\r\nnumProducedInRUs," + std::to_string(producedInRUs) +
               "\r\nnumLostInRUs,0\r\ncapturedCountInRUs,0\r\n\r\n\r\n";
    };
    // Both player blocks come before any ship block, and ships follow by player in the order first
    // met. The name is written as UTF-8, where the last letter of "Zoë" takes the two bytes C3 AB.
    // Player 0 built 700 + 500 = 1200.
    const std::string expected = "frame,75\r\nfirst combat,12\r\n\r\n" + block(0, "Player0", 1, 2, 1200, 1) +
                                 block(1, "Zo\xc3\xab", 2, 1, 500, 0) + ship(0, "KIT_FRIGATE", 1, 0, 1, 700) +
                                 ship(0, "KIT_FIGHTER", 1, 0, 1, 500) + ship(1, "KIT_FIGHTER", 1, 0, 1, 500) +
                                 ship(1, "KIT_FRIGATE", 0, 2, 0, 0);
    EXPECT_EQ(QvTest::ReadFile(dir / names[0]), expected);
    EXPECT_EQ(QvTest::ReadFile(dir / names[1]), expected);
}

// Kept at namespace scope because the hook is a plain function that can carry no state of its own.
// It has to be cleared before each case.
std::vector<std::pair<std::string, std::vector<StatTelemetryField>>> gRaised;
void Raise(const char* name, const std::vector<StatTelemetryField>& fields) { gRaised.emplace_back(name, fields); }
std::string Guid() { return "match-7"; }
// Wider than 32 bits, so an id cut down on its way into the field would not compare equal.
uint64_t PlatformId() { return 0x1100001DEADBEEFull; }

// The end-of-match event: once per store; a skirmish's 38 fields without the match and platform
// ids, a multiplayer match's 40 with them; "cpu" only for slot type 2.
TEST(StatLoggingTelemetry, TheEndOfMatchEventIsRaisedOncePerStore)
{
    SimHooks::Session& hooks = SimHooks::session();
    // The session outlives this test, so the three hooks are set back to null at the end.
    hooks.raiseTelemetry = &Raise;
    hooks.matchGuid = &Guid;
    hooks.localPlatformId = &PlatformId;
    struct Case {
        int32_t rulesFormat;
        int32_t slotType;
        const char* event;
        size_t fields;
        const char* cpu;
    } const cases[] = {
        {GameSettings::RF_SKIRMISH, 0, "skirmish_player_stats", 38, "human"},
        {GameSettings::RF_MULTIPLAYER, 1, "match_player_stats", 40, "human"},
        {GameSettings::RF_MULTIPLAYER, 2, "match_player_stats", 40, "cpu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Built anew for each case because the rules format is given at construction. The universe
        // time is then 0 for the start.
        SimKit::World world(2, c.rulesFormat);
        StatLogging* stats = StatLogging::Instance();
        stats->RecordStart(universe);
        // Set after the start on purpose: a slot of type 2 at the start gets no record, and the
        // next line needs player 0's.
        GameSettings::Instance()->setPlayerType(0, c.slotType);
        stats->m_internal->players()[0].totalKills = 6;
        // That is 4072 raw, about 3.98 units. The expected 3 shows that the fraction is cut off
        // and not rounded up to 4.
        stats->m_internal->players()[0].gatheredRUs = 3 * 1024 + 1000;
        gRaised.clear();
        stats->DumpToGorvath();
        stats->DumpToGorvath();
        ASSERT_EQ(gRaised.size(), 1u) << "once per store";
        EXPECT_EQ(gRaised[0].first, c.event);
        const auto& fields = gRaised[0].second;
        ASSERT_EQ(fields.size(), c.fields);
        // Keys are C strings, so their text is compared and not their addresses. The result is the
        // end iterator for an absent key, so the lines that follow it with an arrow rely on the
        // key being there.
        const auto find = [&fields](const char* key) {
            return std::find_if(fields.begin(), fields.end(),
                                [key](const StatTelemetryField& f) { return std::strcmp(f.key, key) == 0; });
        };
        const bool match = c.rulesFormat != GameSettings::RF_SKIRMISH;
        EXPECT_EQ(find("match_guid") != fields.end(), match);
        EXPECT_EQ(find("match_playerid") != fields.end(), match);
        if (match) {
            EXPECT_EQ(fields[0].text, "match-7");
            EXPECT_EQ(fields[1].kind, StatTelemetryField::PlatformId);
            EXPECT_EQ(fields[1].number, 0x1100001DEADBEEFull);
        }
        // The match and platform ids stand in front of the shared 38 fields, so counting back from
        // the size finds the level at 0 in a skirmish and at 2 in a match.
        EXPECT_STREQ(fields[c.fields - 38].key, "match_player_level");
        EXPECT_STREQ(fields[c.fields - 36].key, "match_player_race");
        EXPECT_STREQ(fields.back().key, "match_player_subsystemsbuiltinrus");
        EXPECT_EQ(find("match_player_cpu")->text, c.cpu);
        EXPECT_EQ(find("match_player_win_state")->text, "lose");
        EXPECT_EQ(find("match_player_totalkills")->number, 6u);
        EXPECT_EQ(find("match_player_gatheredrus")->number, 3u);
        // Drops the store, and with it the mark that it has been dumped, before this case's world
        // is destroyed.
        stats->m_internal.reset();
    }
    hooks.raiseTelemetry = nullptr;
    hooks.matchGuid = nullptr;
    hooks.localPlatformId = nullptr;
}

// The library in the mission state: the 44 functions answer the facade's values.
TEST_F(StatLoggingTest, TheStatLoggingLibraryAnswersInTheMissionState)
{
    Spawn("KIT_FIGHTER", 1);
    Start();
    store().players()[1].totalKills = 4;
    // One raw step above 7 units, so a library that answered the raw value would give 7169 and not
    // 7.
    store().players()[1].tributeDonated = 7 * 1024 + 1;
    store().GetStatGame().totalDuration = 99;
    // The mission state exists from here until Shutdown below, so the state pointer must not be
    // used beyond that.
    Saga::Startup();
    LuaConfig* state = Saga::i()->getLuaConfig();
    ASSERT_NE(state, nullptr);
    const char* const names[] = {
        "TotalDuration", "PlayerCount", "PlayerAt", "DumpFramesToDisk", "ResearchTotal", "ResearchCount",
        "ResearchRUValue", "EnemyShipsCaptured", "OwnShipsCaptured", "TotalKills", "TotalLosses", "TimeKilled",
        "SpentRUs", "GatheredRUs", "GatheredRUAsteroid", "GatheredRUDustCloud", "GatheredRUNebula",
        "GatheredRUSalvage", "TributeReceived", "TributeDonated", "TotalShipsBuilt", "BuildShipsBuilt",
        "HarvestersBuilt", "SubsystemsBuilt", "EnemyShipsCapturedInRUs", "OwnShipsCapturedInRUs", "TotalKillsInRUs",
        "TotalLossesInRUs", "TotalSquadKillsInRUs", "TotalSquadLossesInRUs", "TotalShipsBuiltInRUs",
        "BuildShipsBuiltInRUs", "HarvestersBuiltInRUs", "SubsystemsBuiltInRUs", "ShipsCreated", "ShipsLost",
        "ShipsFirstBuilt", "ShipsCaptured", "SquadronsActive", "SquadronsQueued", "SquadronsMax",
        "ShipsCreatedInRUs", "ShipsLostInRUs", "ShipsCapturedInRUs"};
    ASSERT_EQ(std::size(names), 44u);
    // The script adds 1 for each function that exists, so n reaches 44 only if none is missing.
    // Results are left in globals, which the test reads back by name.
    std::string script = "n = 0\n";
    for (const char* name : names)
        script += std::string("if Stats_") + name + " ~= nil then n = n + 1 end\n";
    script += "kills = Stats_TotalKills(1)\n"
              "donated = Stats_TributeDonated(1)\n"
              "created = Stats_ShipsCreated(1, " + std::to_string(Id("KIT_FIGHTER")) + ")\n"
              "duration = Stats_TotalDuration()\n"
              "count = Stats_PlayerCount()\n"
              "second = Stats_PlayerAt(1)\n"
              "unknown = Stats_TotalKills(3)\n"
              "squadKills = Stats_TotalSquadKills\n";
    // The mission script, loaded as a level's is.
    QvTest::TempDir dir;
    // Declared after the folder it points to and therefore destroyed before it.
    QvTest::AliasFolder alias("statstest", dir.Path());
    QvTest::WriteFile(dir / "mission.lua", script);
    ASSERT_TRUE(Saga::i()->LoadScript("statstest:mission.lua"));
    const std::pair<const char*, int> expected[] = {{"n", 44},       {"kills", 4}, {"donated", 7}, {"created", 1},
                                                    {"duration", 99}, {"count", 4}, {"second", 1},  {"unknown", 0}};
    int absent = 0;
    // The script only assigns the name without calling it. An absent global is nil in Lua, so the
    // script still runs to its end and the read finds no integer.
    EXPECT_FALSE(state->GetInt("squadKills", absent)) << "the squadron kill counts are not in the library";
    for (const auto& [name, value] : expected) {
        // Starts at -1, so a failed read cannot pass for the expected 0 of "unknown".
        int got = -1;
        EXPECT_TRUE(state->GetInt(name, got)) << name;
        EXPECT_EQ(got, value) << name;
    }
    Saga::Shutdown();
}

// The statistics observe: a world ticked with ships dying and resources flowing gives the same
// digest on every tick whether or not the statistics record it.
TEST(StatLoggingDeterminism, RunsWithAndWithoutStatisticsHaveEqualDigests)
{
    // Both runs build the same world, bus and scene and receive the same events; recording is the
    // only difference. A digest that differs must therefore come from the statistics.
    const auto run = [](bool record) {
        std::vector<std::string> digests;
        SimKit::World world(2);
        // Initialize is called only when there is no bus. The bus exists in the run without
        // statistics too, so publishing is the same in both.
        const bool ownsBus = GameEventSys::Instance() == nullptr && GameEventSys::Initialize();
        SimKit::spawnMixedScene(60, 4000.0f);
        if (record)
            StatLogging::Instance()->RecordStart(universe);
        for (int tick = 0; tick < 120; ++tick) {
            // Hits ticks 5, 15 and so on up to 115, twelve times. These are odd, so tick % 2 is 1:
            // player 1 loses the ship and player 0 is named as the killer.
            if (tick % 10 == 5) {
                for (uint32_t i = 0; i < universe->getPlayerCount(); ++i)
                    universe->getPlayer(static_cast<int32_t>(i))->increaseResourceUnits(QV2_Fixed<10>(3), PRT_Harvest);
                for (Squadron* squadron : universe->getPlayer(tick % 2)->m_ownedSquadrons) {
                    Ship* ship = squadron->getLeadShip();
                    // A squadron can still be listed with a dead lead ship or none, so the search
                    // moves on to the next one. It stops after one kill, so the list is not walked
                    // further once a ship has been made dead.
                    if (ship != nullptr && !ship->isDead()) {
                        ship->makeDead(Ent::RD_Damage, static_cast<uint32_t>(1 - tick % 2), nullptr);
                        break;
                    }
                }
            }
            world.tick();
            // Taken after each tick, not just at the end, so a divergence can be placed.
            digests.push_back(std::to_string(SimKit::digest(*universe)));
        }
        if (record) {
            // Guards against an empty proof: equal digests would mean little if the recording run
            // had counted nothing.
            EXPECT_GT(StatLogging::Instance()->TotalLosses(0) + StatLogging::Instance()->TotalLosses(1), 0);
            // The store goes before the bus is shut down and before the world is destroyed on
            // return.
            StatLogging::Instance()->m_internal.reset();
        }
        if (ownsBus)
            GameEventSys::Shutdown();
        return digests;
    };
    const std::vector<std::string> without = run(false);
    const std::vector<std::string> with = run(true);
    ASSERT_EQ(with.size(), without.size());
    // Stops at the first tick that differs, since the ticks after it would most likely differ as a
    // consequence.
    for (size_t i = 0; i < with.size(); ++i)
        ASSERT_EQ(with[i], without[i]) << "tick " << i;
}

}  // namespace
