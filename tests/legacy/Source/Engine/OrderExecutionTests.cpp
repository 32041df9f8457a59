// The legacy orders run on the kit's world and sent through a recording order road: moves of one
// squadron and of groups (straight, through a point on the group's line, a strike group's member to
// the order's point), the grouped orders' offsets, the owner checks, sensor pings paid for,
// surrender, unpause, empty paths, every body reaching the session's watch; the send functions'
// orders, their previews and what they refuse to send. The squadrons are the program's own Lancers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyResearchKit.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySquadronKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_order_execution {
namespace {

// The session's watch of executed orders and its order road, recorded.
std::vector<uint8_t> g_executed;
// Owns each order handed to the road, so a test can inspect it after the send function has
// returned. Pointers taken from it die with the next clear().
std::vector<std::unique_ptr<Order>> g_sent;
// What the session answers when the send functions ask whether the game gives feedback. SetUp puts
// it back to false, and the research test switches it to see previews appear.
bool g_live = false;

void Executed(const Order& order) { g_executed.push_back(order.type); }
// Takes the order over and stores it without running it. Whatever a test sees change after a send
// was therefore done by the send function itself, not by the order's Execute().
void Sent(std::unique_ptr<Order> order, bool) { g_sent.push_back(std::move(order)); }
bool Live() { return g_live; }

// Fixture that gives each test a fresh three-player world and swaps the session's hooks for the
// recorders above. Tests either build an order and call Execute() to see its effect on the world,
// or call a send function and look at what landed in g_sent. The two halves never meet here,
// because the recording road does not execute what it receives. The Lancer type is kept at hand so
// that tests can give it abilities or commands its data lacks.
class LegacyOrderExecution : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        // The type record is shared by all Lancers, so a test that edits it through m_lancer
        // changes every squadron it makes, not one ship.
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ASSERT_NE(m_lancer, nullptr);
        // Copied before the hooks below are installed; taken any later, the copy would hold the
        // recorders and TearDown would put those back instead of the session's own functions.
        m_saved = SimHooks::session();
        SimHooks::session().orderExecuted = &Executed;
        SimHooks::session().sendOrder = &Sent;
        SimHooks::session().liveGame = &Live;
        g_executed.clear();
        g_sent.clear();
        g_live = false;
        // The send functions send nothing during playback, so a mode left over from elsewhere
        // would leave g_sent empty and fail the send tests for the wrong reason.
        Recorder::i()->setMode(Recorder::Mode_Off);
    }
    void TearDown() override
    {
        SimHooks::session() = m_saved;
        g_sent.clear();
        // A failed ASSERT leaves a test at once, possibly while the mode is still playback, so the
        // mode is reset here as well as in the tests.
        Recorder::i()->setMode(Recorder::Mode_Off);
        m_world.reset();
    }

    // A squadron of Lancers at a point, 40 apart along x, its formations set there.
    Squadron* Make(int32_t owner, const vector3& at)
    {
        // The counter gives each squadron of a test its own name: wing0, wing1 and so on. Callers
        // check the result for null before using it.
        return LegacySquadronKit::make("wing" + std::to_string(m_made++), "Lancer", owner, at, true);
    }
    static SquadronList List(std::initializer_list<Squadron*> squadrons)
    {
        SquadronList list;
        for (Squadron* squadron : squadrons)
            list.push_back(squadron);
        return list;
    }
    // Null both when the squadron has no active command and when that command is of another kind,
    // since dynamic_cast passes null through. Tests use this null to mean "was not moved"; the
    // squadron itself must not be null.
    static MoveCommand* Move(const Squadron* squadron) { return dynamic_cast<MoveCommand*>(squadron->getActiveCommand()); }

    // Must stay declared before m_services, whose initializer reads this directory's path; members
    // are built in declaration order.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    // Collects the reports made during the test, so that a test can ask for a message by its text.
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    SimHooks::Session m_saved;
    uint32_t m_made = 0;
};

// ----- moves -----

TEST_F(LegacyOrderExecution, OneSquadronSlidesWithinItsSlideRangeAndTurnsBeyondIt)
{
    // The limit of 100 itself still slides; 100.5 is the first tested distance that turns.
    const struct {
        float distance;
        bool heading;
    } cases[] = {{50.0f, false}, {100.0f, false}, {100.5f, true}, {3000.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Squadron* squadron = Make(0, vector3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(squadron, nullptr);
        // Kept apart from the squadron to show that the range is measured from the order's origin.
        // In the 100 row the destination is (10, 0, 110), at least 110 from a squadron lying at z
        // 0, and yet a slide is expected.
        const vector3 origin(10.0f, 0.0f, 10.0f);
        const vector3 destination = origin + vector3(0.0f, 0.0f, c.distance);
        MoveOrder(0, List({squadron}), destination, origin, false, false).Execute();
        MoveCommand* move = Move(squadron);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->m_useHeading, c.heading);
        // Compared exactly: a squadron ordered alone goes to the very point given, with no station
        // worked out for it.
        EXPECT_EQ(move->getDestinationDtrm(), destination);
        if (c.heading) {
            // The direction from origin to destination at unit length: (0, 0, 3000) becomes (0, 0,
            // 1). It is checked for turning moves alone, as a slide does not use it.
            EXPECT_EQ(move->m_heading, vector3(0.0f, 0.0f, 1.0f));
        }
    }
}

TEST_F(LegacyOrderExecution, AGroupMoveSendsAFarSquadronThroughAPointOnItsStationsLineOfTravel)
{
    // One squadron near the destination, one far away: both are one group only if they overlap,
    // so each is its own group and each group's line of travel is from its stations to itself.
    Squadron* near = Make(0, vector3(0.0f, 0.0f, 4400.0f));
    // The destination lies 6000 across and 8000 ahead of this squadron, which makes 10000, while
    // the near one starts about 600 short of it. That puts the two well on either side of the 1000
    // limit tested below.
    Squadron* far = Make(0, vector3(6000.0f, 0.0f, -3000.0f));
    ASSERT_TRUE(near != nullptr && far != nullptr);
    const vector3 origin(0.0f, 0.0f, 0.0f), destination(0.0f, 0.0f, 5000.0f);
    std::vector<SquadInfo> plan;
    MoveOrder order(0, List({near, far}), destination, origin, false, false);
    vector3 heading;
    // Works out the stations without giving any commands, so the plan can be checked by itself
    // first. Execute() below must then arrive at the same plan, which holds because no tick runs
    // and nobody moves in between.
    order.GenerateDestinations(heading, plan);
    EXPECT_EQ(heading, vector3(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(plan.size(), 2u);
    for (const SquadInfo& info : plan) {
        SCOPED_TRACE(info.squadron == near ? "near" : "far");
        // 1000000 is 1000 squared, which spares the square root. A station exactly 1000 away would
        // not count as beyond.
        const bool beyond = (info.destination - info.currentPosition).lengthSquared() > 1000000.0f;
        EXPECT_EQ(info.via, beyond);
        // The check before this ties the flag to the distance; this one makes sure the setup
        // really yields one squadron of each kind, so that neither branch goes untested.
        EXPECT_EQ(info.via, info.squadron == far);
        if (!info.via)
            continue;
        // The point lies on the line through the station along the group's direction (the group
        // is this squadron alone: from its station back to its formation).
        vector3 d = info.currentPosition - info.destination;
        // Needs unit length: the cross and dot products below are read as distances in world
        // units, against a tolerance of 0.05.
        d.normalize();
        const vector3 along = info.viaPoint - info.destination;
        // With d at unit length, the length of this cross product is the distance of the via point
        // from the line, so zero means it lies on it.
        EXPECT_NEAR(cross(along, d).length(), 0.0f, 0.05f) << "off the line";
        vector3 toStation = info.destination - info.currentPosition;
        toStation.normalize();
        // The point 1000 along the way from the squadron to its station. The next check asks that
        // the via point be its foot on the group's line. As this group is one squadron, p already
        // lies on that line, so the two checks together place the via point at p itself.
        const vector3 p = info.currentPosition + toStation * 1000.0f;
        EXPECT_NEAR(dot(p - info.viaPoint, d), 0.0f, 0.05f) << "not the point of the line nearest 1000 along";
    }
    order.Execute();
    for (const SquadInfo& info : plan) {
        MoveCommand* move = Move(info.squadron);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getDestinationDtrm(), info.destination);
        // The command must take over the plan's choice in both directions: the far squadron gets
        // its intermediate point and the near one flies straight.
        EXPECT_EQ(move->m_useSubDestination, info.via);
        if (info.via) {
            EXPECT_EQ(move->m_subDestination, info.viaPoint);
        }
    }
}

TEST_F(LegacyOrderExecution, AStrikeGroupMemberMovedWithOthersFliesToTheOrdersPointItself)
{
    Squadron* member = Make(0, vector3(0.0f, 0.0f, 0.0f));
    Squadron* loose = Make(0, vector3(3000.0f, 0.0f, 0.0f));
    ASSERT_TRUE(member != nullptr && loose != nullptr);
    // A strike group of one is enough here, since what matters is that the squadron belongs to a
    // group while being ordered along with one that does not.
    StrikeGroup* group = StrikeGroup::formStrikeGroupFrom(List({member}), "Wedge");
    ASSERT_NE(group, nullptr);
    const vector3 destination(500.0f, 0.0f, 8000.0f);
    MoveOrder(0, List({member, loose}), destination, vector3::zero, false, false).Execute();
    ASSERT_NE(Move(member), nullptr);
    EXPECT_EQ(Move(member)->getDestinationDtrm(), destination);
    // The trip is about 8016 long, far over the 1000 beyond which a squadron with a station goes
    // through a via point, so the missing point comes from the membership and not from a short
    // distance.
    EXPECT_FALSE(Move(member)->m_useSubDestination);
    ASSERT_NE(Move(loose), nullptr);
    EXPECT_NE(Move(loose)->getDestinationDtrm(), destination) << "a loose squadron takes its station";
    EXPECT_EQ(member->getStrikeGroup(), group) << "no split was asked";
}

TEST_F(LegacyOrderExecution, OrdersActOnlyOnWhatTheirPlayerOwns)
{
    const struct {
        const char* name;
        uint32_t player;
        bool mineMoves, theirsMoves;
    } cases[] = {{"player 0", 0, true, false},
                 {"player 1", 1, false, true},
                 {"an index without a player", 5, false, false}};
    // New squadrons are made for each row, so a move given in one row cannot be mistaken for the
    // result of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* mine = Make(0, vector3::zero);
        Squadron* theirs = Make(1, vector3(0.0f, 0.0f, 2000.0f));
        ASSERT_TRUE(mine != nullptr && theirs != nullptr);
        // Both owners' squadrons go into one list on purpose: the order has to skip the foreign
        // ones and still move its own, not accept or refuse the list as a whole.
        MoveOrder(c.player, List({mine, theirs}), vector3(0.0f, 0.0f, 900.0f), vector3::zero, false, false).Execute();
        EXPECT_EQ(Move(mine) != nullptr, c.mineMoves);
        EXPECT_EQ(Move(theirs) != nullptr, c.theirsMoves);
    }
}

TEST_F(LegacyOrderExecution, AnEmptyWaypointPathMovesNobody)
{
    // The data's Lancer flies no waypoints; these do.
    m_lancer->setCommandData(LCOMMAND_WaypointMove, new WaypointMoveCommandStaticInfo());
    Squadron* squadron = Make(0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    // Compared by address afterwards, so replacing the command with another of the same kind would
    // be noticed too.
    const Command* before = squadron->getActiveCommand();
    MoveWaypointOrder(0, List({squadron}), vector3::zero, {}, 0, true, false, false).Execute();
    MoveTempWaypointOrder(0, List({squadron}), {}, EntID()).Execute();
    EXPECT_EQ(squadron->getActiveCommand(), before);
    EXPECT_EQ(g_executed.size(), 2u) << "both still reach the watch";
    // The same squadron with a path of two points does get the command, which shows that the empty
    // path was what held it back above.
    MoveWaypointOrder(0, List({squadron}), vector3::zero, {vector3(0, 0, 500), vector3(500, 0, 500)}, 0, true, false,
                      false)
        .Execute();
    ASSERT_NE(squadron->getActiveCommand(), nullptr);
    EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_WaypointMove);
    // A start past the path (as a peer may send it) starts on its last point.
    Squadron* other = Make(0, vector3(0, 0, -500));
    ASSERT_NE(other, nullptr);
    MoveWaypointOrder(0, List({other}), vector3::zero, {vector3(0, 0, 500), vector3(500, 0, 500)}, 7, true, false, false)
        .Execute();
    const auto* waypoints = dynamic_cast<const WaypointMoveCommand*>(other->getActiveCommand());
    ASSERT_NE(waypoints, nullptr);
    // The index counts from zero: a start of 7 on a path of two points is brought down to 1.
    EXPECT_EQ(waypoints->m_current, 1u);
}

// ----- grouped orders -----

TEST_F(LegacyOrderExecution, GroupedAttacksGiveEachSquadronItsOffsetFromItsGroupsMean)
{
    // Two overlapping squadrons make one group; a third far off is a group of its own.
    Squadron* a = Make(0, vector3(0.0f, 0.0f, 0.0f));
    Squadron* b = Make(0, vector3(0.0f, 0.0f, 60.0f));
    Squadron* c = Make(0, vector3(20000.0f, 0.0f, 0.0f));
    Squadron* enemy = Make(1, vector3(0.0f, 0.0f, 9000.0f));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr && enemy != nullptr);
    Selection targets;
    // A target is a ship, not a squadron, so one ship of the enemy squadron stands for it.
    targets.push_back(enemy->m_Ships[0]);
    AttackOrder(0, List({a, b, c}), targets, false).Execute();
    // The positions are read after the order with no tick in between, so they are the ones the
    // order worked with.
    const vector3 mean = (a->getPositionDtrm() + b->getPositionDtrm()) * 0.5f;
    // With a at z 0 and b at z 60 the mean lies at z 30, so a gets an offset of -30 along z and b
    // one of +30. The third squadron is the mean of its own group, hence zero.
    const struct {
        Squadron* squadron;
        vector3 offset;
    } expected[] = {{a, a->getPositionDtrm() - mean}, {b, b->getPositionDtrm() - mean}, {c, vector3::zero}};
    for (const auto& e : expected) {
        auto* attack = dynamic_cast<AttackCommand*>(e.squadron->getActiveCommand());
        ASSERT_NE(attack, nullptr);
        // Compared by distance with a small tolerance, because the order and the test may round
        // the mean differently.
        EXPECT_NEAR((attack->getOffset() - e.offset).length(), 0.0f, 1e-3f);
    }
}

// ----- sensor pings -----

TEST_F(LegacyOrderExecution, ASensorPingRunsWhenItsCostIsCoveredExactlyAndNotForAFractionMore)
{
    // The ability and the record are set on the type before any squadron is made, so that the
    // ships' ping managers exist when the rows ask for them.
    m_lancer->abilities[AB_SensorPing] = true;
    m_lancer->sensorPingData.reset(new SensorPingStatic());
    m_lancer->sensorPingData->m_duration = 4.0f;
    ASSERT_NE(ITweak::i(), nullptr);
    // The price is the tuning's, whatever the type.
    const float price = ITweak::i()->SensorPing.cost;
    // A whole number replaces the tuned price so that the rows can be written exactly in fixed
    // point. The old price goes back at the end, because the tuning is reached through a global
    // instance that other code reads too.
    ITweak::i()->SensorPing.cost = 25.0f;
    // With ten fraction bits, 25 units are raw 25600. The second row holds 25599, one step of
    // 1/1024 short, and must not ping. The third holds 40960 and must be left with 15360, which is
    // 15 units.
    const struct {
        int32_t raw;  // the owner's units x 1024
        bool pings;
    } cases[] = {{25 * 1024, true}, {25 * 1024 - 1, false}, {40 * 1024, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        // A ship that is already pinging cannot ping again, so each row needs a new squadron; the
        // one from the row before would refuse whatever its owner could pay.
        Squadron* squadron = Make(0, vector3::zero);
        ASSERT_NE(squadron, nullptr);
        Player* owner = m_world->u().getPlayer(0);
        owner->setNumResourceUnits(QV2_Fixed<10>::FromRaw(c.raw));
        SensorPingOrder(0, List({squadron}), true).Execute();
        SensorPingManager* ping = static_cast<Ship*>(squadron->m_Ships[0])->getSensorPingManager();
        ASSERT_NE(ping, nullptr);
        EXPECT_EQ(ping->isPinging(), c.pings);
        // A refused ping must leave the balance untouched, not take what there is.
        EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw(), c.pings ? c.raw - 25 * 1024 : c.raw)
            << "paid once, whatever the number of ships";
    }
    ITweak::i()->SensorPing.cost = price;
    m_lancer->sensorPingData.reset();
}

// A ping lasts its type's duration; its sphere grows from nothing by the secondary sensor range a
// second (100000 for one over the whole map) for the growth time, then keeps its size until the
// ping ends. A type without the record cannot ping: a fatal report, and nothing starts.
TEST_F(LegacyOrderExecution, APingLastsAndGrowsAsItsTypeSays)
{
    m_lancer->abilities[AB_SensorPing] = true;
    m_lancer->abilities[AB_Sensors] = true;
    const float sensors = m_lancer->secSensorRange;
    m_lancer->secSensorRange = 2000.0f;
    struct Case {
        const char* what;
        bool global;
        float duration, expand;
    };
    // With a range of 2000 the local row reaches 500 after 0.25 s and 1500 after 0.75 s. The whole
    // map row stops growing at 0.5 s, so it shows 25000 and then 50000. The last row has no growth
    // time and stays at zero.
    const Case cases[] = {{"local", false, 3.0f, 1.0f}, {"whole map", true, 2.0f, 0.5f}, {"no growth", false, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_lancer->sensorPingData.reset(new SensorPingStatic());
        m_lancer->sensorPingData->m_global = c.global;
        m_lancer->sensorPingData->m_duration = c.duration;
        m_lancer->sensorPingData->m_expandTime = c.expand;
        Squadron* squadron = Make(0, vector3::zero);
        ASSERT_NE(squadron, nullptr);
        auto* ship = static_cast<Ship*>(squadron->m_Ships[0]);
        SensorPingManager* ping = ship->getSensorPingManager();
        ASSERT_NE(ping, nullptr);
        const float range = c.global ? 100000.0f : ship->getSecondarySensorsRange();
        ASSERT_GT(range, 0.0f);
        // -1 is the answer while no ping runs, which keeps it apart from a ping with no time left.
        EXPECT_FLOAT_EQ(ping->getPingRemainingTime(), -1.0f);
        // Starts the ping on the manager directly, without an order, so neither price nor owner
        // plays a part here.
        ping->onPing();
        EXPECT_TRUE(ping->isPinging());
        EXPECT_FLOAT_EQ(ping->getPingRemainingTime(), c.duration);
        EXPECT_FLOAT_EQ(ping->getDuration(), c.duration);
        EXPECT_FLOAT_EQ(ping->getPingRadius(), 0.0f);
        ping->update(0.25f);
        // The radius is the time since the start, capped at the growth time, multiplied by the
        // range per second.
        EXPECT_FLOAT_EQ(ping->getPingRadius(), std::min(0.25f, c.expand) * range);
        ping->update(0.5f);
        EXPECT_FLOAT_EQ(ping->getPingRadius(), std::min(0.75f, c.expand) * range) << "grown, then kept";
        EXPECT_FALSE(ship->isCurrentlyAble(AB_SensorPing)) << "not again while pinging";
        // 0.75 s have already passed, so this step runs well beyond the end. The remaining time
        // must come out as -1 again, not as a negative rest.
        ping->update(c.duration);
        EXPECT_FALSE(ping->isPinging());
        EXPECT_FLOAT_EQ(ping->getPingRemainingTime(), -1.0f);
        // A new ping starts its sphere again from nothing.
        ping->onPing();
        EXPECT_FLOAT_EQ(ping->getPingRadius(), 0.0f);
    }
    Squadron* squadron = Make(0, vector3::zero);
    SensorPingManager* ping = static_cast<Ship*>(squadron->m_Ships[0])->getSensorPingManager();
    ASSERT_NE(ping, nullptr);
    // Removed after the squadron and its manager were made, so the missing record is met by
    // onPing() itself and not while the ship is built.
    m_lancer->sensorPingData.reset();
    {
        // The scope covers the single call that is expected to report a fatal error.
        QvTest::FatalReportsExpected expected;
        ping->onPing();
    }
    EXPECT_TRUE(m_quiet.contains("Oops! Missing SensorPing static in pinging ship."));
    EXPECT_FALSE(ping->isPinging());
    m_lancer->secSensorRange = sensors;
}

// ----- players and the game -----

TEST_F(LegacyOrderExecution, ASurrenderKillsALivingPlayersShipsAndADeadPlayersChangesNothing)
{
    Squadron* squadron = Make(1, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    Player* player = m_world->u().getPlayer(1);
    const uint32_t ships = player->getAwakeShips().count();
    ASSERT_GT(ships, 0u);
    // The dead player comes first, while the ships still live; after a surrender that worked there
    // would be nothing left to show that this one changed nothing.
    player->setAlive(false);
    SurrenderOrder(1).Execute();
    for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
        EXPECT_FALSE(squadron->m_Ships[i]->isDead());
    player->setAlive(true);
    SurrenderOrder(1).Execute();
    // Health is read straight after the order with no tick in between, so it must already be gone
    // when Execute() returns.
    for (Ent* ship : std::vector<Ent*>{squadron->m_Ships[0], squadron->m_Ships[1]})
        EXPECT_LE(ship->getCurrentHealth(), 0.0f);
}

TEST_F(LegacyOrderExecution, AnUnpauseResumesOnlyTheFrameItWasSentFor)
{
    const struct {
        int32_t frameDelta;
        bool resumes;
    } cases[] = {{0, true}, {1, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameDelta);
        // Set again for each row, so that the frames sent are 40, 41 and 39 against a current
        // frame of 40. A later frame is refused just like an earlier one.
        m_world->u().m_frameCount = 40;
        PauseOrder(0).Execute();
        ASSERT_TRUE(m_world->u().isPaused());
        UnpauseOrder(0, static_cast<uint32_t>(40 + c.frameDelta)).Execute();
        EXPECT_EQ(m_world->u().isPaused(), !c.resumes);
        // Two of the rows leave the world paused. It is resumed here by hand so that the next
        // row's pause starts from a running world.
        m_world->u().pauseUniverse(false);
    }
}

TEST_F(LegacyOrderExecution, EveryOrderEndsInTheSessionsWatchOnce)
{
    Squadron* squadron = Make(0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    const SquadronList list = List({squadron});
    const EntID ship = squadron->m_Ships[0]->getEntID();
    // Left empty on purpose: an order with nothing to act on must still be reported.
    Selection none;
    GameMsg_Chat chat;
    // The orders run one after another on the same world and squadron, so later ones meet what
    // earlier ones left behind. The test therefore checks nothing but the report, and an order
    // added to the list should not count on the squadron's state.
    std::vector<std::unique_ptr<Order>> orders;
    orders.push_back(std::make_unique<MoveOrder>(0, list, vector3(0, 0, 500), vector3::zero, false, false));
    orders.push_back(std::make_unique<AttackOrder>(0, list, none, false));
    orders.push_back(std::make_unique<BuildOrder>(0, ship, 3, true, EntID()));
    orders.push_back(std::make_unique<DockOrder>(0, list, ship));
    orders.push_back(std::make_unique<ResourceOrder>(0, list, none));
    orders.push_back(std::make_unique<MoveWaypointOrder>(0, list, vector3::zero, std::vector<vector3>{vector3(1, 0, 1)}, 0,
                                                         true, false, false));
    orders.push_back(std::make_unique<LaunchOrder>(0, list, ship, false));
    orders.push_back(std::make_unique<ToggleAutoLaunchOrder>(0, ship));
    orders.push_back(std::make_unique<ParadeOrder>(0, list, ship));
    orders.push_back(std::make_unique<AllianceOrder>(0, 1, 0));
    orders.push_back(std::make_unique<AllianceTransferOrder>(0, 1, 0, SquadronList()));
    orders.push_back(std::make_unique<ResearchOrder>(0, 2));
    orders.push_back(std::make_unique<HaltOrder>(0, list, false));
    orders.push_back(std::make_unique<CancelResearchOrder>(0, 2));
    orders.push_back(std::make_unique<PauseResearchOrder>(0));
    orders.push_back(std::make_unique<PauseQueueOrder>(0, ship, 1));
    orders.push_back(std::make_unique<MoveToTopOfBuildQueue>(0, ship, 1));
    orders.push_back(std::make_unique<MoveToTopOfResearchQueue>(0, 2));
    orders.push_back(std::make_unique<FormStrikeGroupOrder>(0, list, 0));
    orders.push_back(std::make_unique<SetTacticsOrder>(0, list, 2));
    orders.push_back(std::make_unique<GuardOrder>(0, list, none));
    orders.push_back(std::make_unique<CaptureOrder>(0, list, ship));
    orders.push_back(std::make_unique<HyperspaceOrder>(0, list, vector3(0, 0, 900), vector3::zero, false, false));
    orders.push_back(std::make_unique<ScuttleOrder>(0, none));
    orders.push_back(std::make_unique<MoveToEntOrder>(0, list, ship, vector3::zero, vector3::zero));
    orders.push_back(std::make_unique<FormHyperspaceGateOrder>(0, list, ship));
    orders.push_back(std::make_unique<HyperspaceViaGateOrder>(0, list, ship));
    orders.push_back(std::make_unique<SensorPingOrder>(0, list, true));
    orders.push_back(std::make_unique<RepairOrder>(0, list, none));
    orders.push_back(std::make_unique<CloakOrder>(0, list, true));
    orders.push_back(std::make_unique<RetireOrder>(0, list, true));
    orders.push_back(std::make_unique<SetRallyPointOrder>(0, list, vector3(1, 2, 3)));
    orders.push_back(std::make_unique<DeSpawnOrder>(0, list, true));
    orders.push_back(std::make_unique<LayMinesOrder>(0, list, vector3::zero, vector3(0, 0, 1), vector3(1, 1, 1)));
    orders.push_back(std::make_unique<DefenseFieldOrder>(0, list, false));
    orders.push_back(std::make_unique<KamikazeOrder>(0, list, true));
    orders.push_back(std::make_unique<RetireSubSystemsOrder>(0, none));
    orders.push_back(std::make_unique<SalvageOrder>(0, list, ship));
    orders.push_back(std::make_unique<LeaveStrikeGroupOrder>(0, list, true));
    orders.push_back(std::make_unique<AddToStrikeGroupOrder>(0, list, 77));
    orders.push_back(std::make_unique<MoveTempWaypointOrder>(0, list, std::vector<vector3>{vector3(1, 0, 1)}, EntID()));
    // Given for player 2, so that it does not touch player 0, who owns the squadron used by the
    // other orders.
    orders.push_back(std::make_unique<SurrenderOrder>(2));
    orders.push_back(std::make_unique<ChatOrder>(chat));
    orders.push_back(std::make_unique<PauseOrder>(0));
    orders.push_back(std::make_unique<UnpauseOrder>(0, 0));
    // There is no player 9 in a world of three; the order must cope with that and still be
    // reported.
    orders.push_back(std::make_unique<DropPlayerOrder>(0, 9));
    for (const auto& order : orders) {
        SCOPED_TRACE(static_cast<int>(order->type));
        g_executed.clear();
        order->Execute();
        // A count of exactly one catches an order that returns early without reporting as well as
        // one that reports twice. It is an ASSERT because the next line reads the first entry.
        ASSERT_EQ(g_executed.size(), 1u);
        EXPECT_EQ(g_executed[0], order->type);
    }
}

// ----- sending -----

TEST_F(LegacyOrderExecution, ASurrenderIsSentForALivingLocalPlayerOfTheFirstSixOnly)
{
    // Indices 0 to 5 may surrender, so 6 is the first one refused, and -1 stands for having no
    // local player. Player 2 appears alive and then dead, which leaves the alive flag as the sole
    // difference between those two rows.
    const struct {
        int32_t local;
        bool alive;
        bool sent;
    } cases[] = {{2, true, true}, {2, false, false}, {6, true, false}, {-1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        g_sent.clear();
        m_world->u().setCurrentPlayerIndex(c.local);
        // Indices 6 and -1 have no player in this world, so there is no flag to set for them.
        if (Player* player = m_world->u().getPlayer(c.local))
            player->setAlive(c.alive);
        sendSurrenderOrder();
        ASSERT_EQ(g_sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(g_sent[0]->getType(), OrderType::Surrender);
            EXPECT_EQ(g_sent[0]->getPlayer(), static_cast<uint8_t>(c.local));
        }
    }
    m_world->u().setCurrentPlayerIndex(0);
}

TEST_F(LegacyOrderExecution, ALaunchIsSentOnlyWhileTheCarriersSquadronIsNotJumping)
{
    Squadron* carrier = EntFactory::instance()->createSquadron("carrier", "Bastion", 0, 0);
    Squadron* fighters = Make(0, vector3(0, 0, 500));
    ASSERT_TRUE(carrier != nullptr && fighters != nullptr);
    Ship* ship = static_cast<Ship*>(carrier->m_Ships[0]);
    ASSERT_NE(ship->getShipHold(), nullptr) << "the program's Bastion has a hold";
    const SquadronList list = List({fighters});
    sendLaunchOrder(list, ship->getEntID(), 0, true, false);
    ASSERT_EQ(g_sent.size(), 1u);
    auto* launch = dynamic_cast<LaunchOrder*>(g_sent[0].get());
    ASSERT_NE(launch, nullptr);
    // The two flags are sent with different values, so mixing them up on the way into the order
    // would show.
    EXPECT_TRUE(launch->launchOption);
    EXPECT_FALSE(launch->split);
    g_sent.clear();
    // Being under this command is what counts as jumping. The gate is an empty id and no tick
    // runs, so the carrier does not go anywhere.
    ASSERT_TRUE(carrier->addCommand(new HyperSpaceViaGateCommand(carrier, EntID(), Command::CO_Order)));
    // Exactly the call that was sent a moment ago, so the refusal can come from the jump alone.
    sendLaunchOrder(list, ship->getEntID(), 0, true, false);
    EXPECT_TRUE(g_sent.empty()) << "a jumping carrier launches nothing";
}

TEST_F(LegacyOrderExecution, SendFunctionsBuildTheirOrdersForThePlayerAndNoneWhilePlayingBack)
{
    Squadron* squadron = Make(0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    const SquadronList list = List({squadron});
    const EntID ship = squadron->m_Ships[0]->getEntID();
    // Holds one living ship, because attack, guard, repair and scuttle are not sent without a
    // living target.
    Selection live;
    live.push_back(squadron->m_Ships[1]);
    // Each call names player 2 although the squadron belongs to player 0: sending stamps the given
    // player on the order, and ownership is checked when the order runs. Some calls take no split
    // flag, such as sendRetireOrder(list, 2); their rows expect split to be set all the same.
    const struct {
        const char* name;
        std::function<void()> send;
        OrderType type;
        int split;  // -1: no list
    } cases[] = {
        {"move", [&] { sendMoveOrder(list, vector3(0, 0, 9), vector3::zero, 2, true, false); }, OrderType::Move, 0},
        {"move to an object", [&] { sendMoveToEntOrder(list, ship, vector3::zero, vector3::zero, 2, false); },
         OrderType::MoveToEnt, 0},
        {"halt", [&] { sendHaltOrder(list, 2, true); }, OrderType::Halt, 1},
        {"waypoints", [&] { sendMoveWaypointOrder(list, vector3::zero, {vector3(1, 0, 1)}, 0, true, 2, false, true); },
         OrderType::WaypointMove, 1},
        {"temporary waypoints", [&] { sendMoveWaypointOrder(list, {vector3(1, 0, 1)}, EntID(), 2, false); },
         OrderType::TempWaypointMove, 0},
        {"attack", [&] { sendAttackOrder(list, live, true, 2, false); }, OrderType::Attack, 0},
        {"guard", [&] { sendGuardOrder(list, live, 2, true); }, OrderType::Guard, 1},
        {"repair", [&] { sendRepairOrder(list, live, 2, false); }, OrderType::Repair, 0},
        {"retire", [&] { sendRetireOrder(list, 2); }, OrderType::Retire, 1},
        {"sensor ping", [&] { sendSensorPingOrder(list, 2); }, OrderType::SensorPing, 1},
        {"strike group", [&] { sendFormStrikeGroup(list, 3, 2); }, OrderType::FormStrikeGroup, 1},
        {"leave strike group", [&] { sendLeaveStrikeGroup(list, 2); }, OrderType::LeaveStrikeGroup, 1},
        {"hyperspace off the map", [&] { sendHyperspaceOrder(list, vector3::zero, vector3::zero, true, 2, false); },
         OrderType::Hyperspace, 0},
        {"pause", [&] { sendPauseUniverse(true, 2); }, OrderType::Pause, -1},
        {"resume", [&] { sendPauseUniverse(false, 2); }, OrderType::Unpause, -1},
        {"alliance", [&] { sendAlliance(1, 2, 0); }, OrderType::Alliance, -1},
        {"scuttle", [&] { sendOrderScuttle(live, 2); }, OrderType::Scuttle, -1},
        {"tactics", [&] { sendSetTactics(list, 2, 2); }, OrderType::SetTactics, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_sent.clear();
        // The same call is made twice, first in playback, where nothing may go out, then with the
        // recorder off, where exactly one order must. The second call proves that the first was
        // stopped by the mode and not by bad arguments.
        Recorder::i()->setMode(Recorder::Mode_Playback);
        c.send();
        EXPECT_TRUE(g_sent.empty()) << "sent during playback";
        Recorder::i()->setMode(Recorder::Mode_Off);
        c.send();
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0]->getType(), c.type);
        EXPECT_EQ(g_sent[0]->getPlayer(), 2u);
        if (c.split >= 0) {
            auto* listed = dynamic_cast<SquadronListOrderBase*>(g_sent[0].get());
            ASSERT_NE(listed, nullptr);
            EXPECT_EQ(listed->split, c.split == 1);
        }
    }
    // The order was merely recorded and never executed, so the value 2 was set by sendSetTactics()
    // itself.
    EXPECT_EQ(squadron->getTactics(), 2) << "the tactics show at once";
}

TEST_F(LegacyOrderExecution, ResearchAndQueueSendsPreviewWhereOrdersGetFeedbackAndPausesShowAtOnce)
{
    Player* player = universe->getPlayer(0);
    ASSERT_NE(player, nullptr);
    // Items 7 and 8 queued, 9 waiting: a preview changes only the shown list, never the queue.
    ResearchManager& research = player->getResearchManager();
    for (int32_t id : {7, 8, 9})
        LegacyResearchKit::Item(player, id);
    ASSERT_TRUE(research.StartResearch(7, 0.0f, false));
    ASSERT_TRUE(research.StartResearch(8, 0.0f, false));
    // A step of no time, so neither item makes progress before the lists are compared.
    research.update(0.0f);
    const auto shown = [&research] {
        std::vector<int32_t> ids;
        for (const ResearchData* item : research.getDisplayList())
            ids.push_back(item->m_researchId);
        return ids;
    };
    const auto queued = [&research] {
        std::vector<int32_t> ids;
        for (const ResearchData* item : research.getResearchQueue())
            ids.push_back(item->m_researchId);
        return ids;
    };
    ASSERT_EQ(shown(), (std::vector<int32_t>{7, 8}));
    // The rows build on each other and must keep their order: the shown list goes from 7, 8 to 8,
    // 7, then to 8 alone, then to 8, 9, and each row starts from what the one before it left.
    const struct {
        const char* name;
        std::function<void()> send;
        std::vector<int32_t> before, after;
        OrderType type;
    } cases[] = {
        {"to the top", [] { sendMoveToTopOfResearchQueue(0, 8); }, {7, 8}, {8, 7}, OrderType::MoveToTopOfResearchQueue},
        {"cancel", [] { sendCancelResearchOrder(7, 0); }, {8, 7}, {8}, OrderType::CancelResearch},
        {"start", [] { sendResearchOrder(9, 0); }, {8}, {8, 9}, OrderType::Research},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass without feedback has to come first, as it expects the list still in the state
        // before the row; the live pass then changes it for the next row.
        for (const bool live : {false, true}) {
            g_live = live;
            g_sent.clear();
            c.send();
            EXPECT_EQ(shown(), live ? c.after : c.before) << "a replay or a game without feedback previews nothing";
            EXPECT_EQ(queued(), (std::vector<int32_t>{7, 8})) << "the queue waits for the order";
            ASSERT_EQ(g_sent.size(), 1u);
            EXPECT_EQ(g_sent[0]->getType(), c.type);
        }
    }
    EXPECT_EQ(research.GetResearchData(9)->m_State, ResearchData::Idle) << "a previewed start is not started";
    // The displayed pause flips before the order travels; the order flips the research's own later.
    g_sent.clear();
    // The loop's last pass leaves g_live true, so these pauses are sent in a game that gives
    // feedback.
    EXPECT_FALSE(player->getResearchManager().isUIPaused());
    sendPauseResearchOrder(0);
    EXPECT_TRUE(player->getResearchManager().isUIPaused());
    sendPauseResearchOrder(0);
    EXPECT_FALSE(player->getResearchManager().isUIPaused());
    // Two flips bring the display back to where it was, yet both orders travel; they are not
    // cancelled against each other.
    EXPECT_EQ(g_sent.size(), 2u);
    g_sent.clear();
    sendPauseResearchOrder(9);
    sendResearchOrder(7, 9);
    EXPECT_TRUE(g_sent.empty()) << "nothing for a player that does not exist";
    Recorder::i()->setMode(Recorder::Mode_Playback);
    sendPauseResearchOrder(0);
    EXPECT_FALSE(player->getResearchManager().isUIPaused()) << "nor while a recorded game plays back";
    Recorder::i()->setMode(Recorder::Mode_Off);

    // A queue's displayed pause per build type, 1-based (ships, subsystems).
    Squadron* squadron = Make(0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    BuildQueue queue(static_cast<Ship*>(squadron->m_Ships[0]));
    queue.toggleUIQueuePause(2);
    EXPECT_FALSE(queue.isUIQueuePaused(1));
    EXPECT_TRUE(queue.isUIQueuePaused(2));
    // The valid build types are 1 and 2, so 0 and 3 are the nearest values outside. Toggling them
    // must be ignored, and asking for them answers false.
    queue.toggleUIQueuePause(0);
    queue.toggleUIQueuePause(3);
    EXPECT_FALSE(queue.isUIQueuePaused(0));
    EXPECT_FALSE(queue.isUIQueuePaused(3));
    queue.toggleUIQueuePause(2);
    EXPECT_FALSE(queue.isUIQueuePaused(2));
}

TEST_F(LegacyOrderExecution, SendFunctionsDropOrdersWhosePreconditionsFail)
{
    Squadron* squadron = Make(0, vector3::zero);
    Squadron* carrierSquadron = Make(0, vector3(0, 0, 3000));
    ASSERT_TRUE(squadron != nullptr && carrierSquadron != nullptr);
    const SquadronList list = List({squadron});
    Selection dead;
    dead.push_back(squadron->m_Ships[2]);
    // Far more damage than any ship can take, on the third ship alone, so the squadron in the list
    // stays alive and a refusal can come only from the target.
    squadron->m_Ships[2]->takeDamage(1e30f, nullptr, 0, Ent::RD_Damage);
    // Lets the world deal with the death before the dead ship is offered as a target.
    m_world->tick();
    const EntID lancer = carrierSquadron->m_Ships[0]->getEntID();
    // Each row breaks one condition. The recorder is off, so an empty road is not the work of
    // playback; the Lancer serves as a ship with neither a hold nor a build queue.
    const struct {
        const char* name;
        std::function<void()> send;
    } cases[] = {
        {"attack on no live target", [&] { sendAttackOrder(list, dead, false, 0, false); }},
        {"guard of no live target", [&] { sendGuardOrder(list, dead, 0, false); }},
        {"repair of no live target", [&] { sendRepairOrder(list, dead, 0, false); }},
        {"scuttle of nothing alive", [&] { sendOrderScuttle(dead, 0); }},
        {"a launch from a ship without a hold", [&] { sendLaunchOrder(list, lancer, 0, false, true); }},
        {"a build by a ship without a queue", [&] { sendBuildOrder(lancer, 0, 1, EntID()); }},
        {"a build by no ship", [&] { sendBuildOrder(EntID(), 0, 1, EntID()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_sent.clear();
        c.send();
        EXPECT_TRUE(g_sent.empty());
    }
}

}  // namespace
}  // namespace legacy_order_execution
