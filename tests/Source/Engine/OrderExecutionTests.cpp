// Order execution on the kit's world: the rows for carriers, build queues, research, the pause,
// surrender, scuttling, halting, alliances and shader values, each run once for the player that
// owns what it names and once for another player; the common steps of the squadron orders; the
// execution hook that every body ends with; the command each order kind installs first.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/OrderExecution.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Every executed order, by type, in order.
std::vector<int>* s_executed = nullptr;
void RecordExecution(const Order& order)
{
    if (s_executed != nullptr)
        s_executed->push_back(static_cast<int>(order.getType()));
}

// Public: the table's rows reach the world through the fixture.
class OrderExecutionTest : public ::testing::Test {
public:
    OrderExecutionTest()
    {
        // Fighters may not scuttle.
        SquadronKit::AbleType("EXEC_FIGHTER")->allowScuttle = false;
        ShipStatic* carrier = SquadronKit::AbleType("EXEC_CARRIER");
        carrier->buildData = std::make_unique<BuildQueueStatic>();
        carrier->setShipHoldStatic(new ShipHoldStatic());
        carrier->abilities[AB_Scuttle] = true;
        carrier->allowScuttle = true;
        for (int player = 0; player < 2; ++player) {
            carriers[player] = SimKit::spawnSquadronShip("EXEC_CARRIER", player, vector3(1000.0f * player, 0, 0));
            fighters[player] = SimKit::spawnSquadronShip("EXEC_FIGHTER", player, vector3(1000.0f * player, 0, 500));
        }
        m_previous = Order::setExecuteHook(RecordExecution);
        s_executed = &executed;
    }
    ~OrderExecutionTest() override
    {
        Order::setExecuteHook(m_previous);
        s_executed = nullptr;
        Alliance::release();
    }

    SquadronList listOf(std::initializer_list<Ship*> ships) const
    {
        SquadronList list;
        for (Ship* ship : ships)
            list.push_back(ship->getSquadron());
        return list;
    }
    Selection selectionOf(std::initializer_list<Ship*> ships) const
    {
        Selection selection;
        for (Ship* ship : ships)
            selection.push_back(ship);
        return selection;
    }
    // The stand-ins' calls as "name id" lines.
    std::string callLines() const
    {
        std::ostringstream out;
        for (const auto& call : calls.calls())
            out << call.name << " " << call.id << ";";
        return out.str();
    }

    SimKit::World world{3};
    SimKit::CallRecorder calls;
    Ship* carriers[2] = {};
    Ship* fighters[2] = {};
    std::vector<int> executed;

private:
    Order::ExecuteHook m_previous = nullptr;
};

std::string Point(const vector3& v)
{
    std::ostringstream out;
    out << v.x << " " << v.y << " " << v.z;
    return out.str();
}

// Each row names something of player 0 and is run for player 1 (its team mate) and then for player
// 0: another player changes nothing, the owner changes what the row watches.
TEST_F(OrderExecutionTest, RowsActOnlyOnWhatTheOrdersPlayerOwns)
{
    struct Row {
        const char* what;
        std::function<std::unique_ptr<Order>(OrderExecutionTest&, uint32_t player)> make;
        std::function<std::string(OrderExecutionTest&)> watch;
        const char* before;
        const char* afterOwner;
    };
    const auto holdOf = [](OrderExecutionTest& t) { return t.carriers[0]->getShipHold(); };
    const auto queueOf = [](OrderExecutionTest& t) { return t.carriers[0]->getBuildQueue(); };
    const Row rows[] = {
        {"auto-launch toggled",
         [](OrderExecutionTest& t, uint32_t p) { return std::make_unique<ToggleAutoLaunchOrder>(p, t.carriers[0]->getEntID()); },
         [&](OrderExecutionTest& t) { return std::to_string(holdOf(t)->m_autoLaunch); }, "0", "1"},
        {"rally point",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<SetRallyPointOrder>(p, t.listOf({t.carriers[0]}), vector3(5, 6, 7));
         },
         [&](OrderExecutionTest& t) { return Point(holdOf(t)->getRallyPoint()); }, "0 0 0", "5 6 7"},
        {"rally object",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<SetRallyPointOrder>(p, t.listOf({t.carriers[0]}), t.fighters[1]->getEntID());
         },
         [&](OrderExecutionTest& t) { return std::to_string(holdOf(t)->getRallyObject().getEntPtr() == t.fighters[1]); },
         "0", "1"},
        {"subsystem queue paused",
         [](OrderExecutionTest& t, uint32_t p) { return std::make_unique<PauseQueueOrder>(p, t.carriers[0]->getEntID(), 1); },
         [&](OrderExecutionTest& t) {
             return std::to_string(queueOf(t)->m_QueuePaused[0]) + std::to_string(queueOf(t)->m_QueuePaused[1]);
         },
         "00", "01"},
        {"job paused",
         [](OrderExecutionTest& t, uint32_t p) { return std::make_unique<PauseBuildJobOrder>(p, t.carriers[0]->getEntID(), 7); },
         [](OrderExecutionTest& t) { return t.callLines(); }, "", "BuildQueue::toggleQueueJobPause 7;"},
        {"job moved to the top",
         [](OrderExecutionTest& t, uint32_t p) { return std::make_unique<MoveToTopOfBuildQueue>(p, t.carriers[0]->getEntID(), 3); },
         [](OrderExecutionTest& t) { return t.callLines(); }, "", "BuildQueue::moveJobToTop 3;"},
        {"three jobs added",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<BuildOrder>(p, t.carriers[0]->getEntID(), 11, true, EntID(), 3);
         },
         [](OrderExecutionTest& t) { return t.callLines(); }, "",
         "BuildQueue::addJobToBuildQueue 11;BuildQueue::addJobToBuildQueue 11;BuildQueue::addJobToBuildQueue 11;"},
        {"two jobs cancelled",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<BuildOrder>(p, t.carriers[0]->getEntID(), 12, false, EntID(), 2);
         },
         [](OrderExecutionTest& t) { return t.callLines(); }, "", "BuildQueue::cancelBuildJob 12;BuildQueue::cancelBuildJob 12;"},
        {"halted",
         [](OrderExecutionTest& t, uint32_t p) { return std::make_unique<HaltOrder>(p, t.listOf({t.fighters[0]}), true); },
         [](OrderExecutionTest& t) {
             const Command* active = t.fighters[0]->getSquadron()->getActiveCommand();
             return std::to_string(active != nullptr ? active->getCommandType() : -1);
         },
         "1", "0"},
        {"scuttled",
         [](OrderExecutionTest& t, uint32_t p) { return std::make_unique<ScuttleOrder>(p, t.selectionOf({t.carriers[0]})); },
         [](OrderExecutionTest& t) {
             return std::to_string(t.carriers[0]->isDead()) + std::to_string(t.carriers[0]->getScuttleRadiusDamage());
         },
         "00", "11"},
    };
    for (const Row& row : rows) {
        for (uint32_t player : {1u, 0u}) {
            SCOPED_TRACE(std::string(row.what) + (player == 0 ? ", the owner" : ", another player"));
            OrderExecutionTest& t = *this;
            // A fresh state for each run: the fighter moves, the hold and queue start over.
            fighters[0]->getSquadron()->orderMoveCommand(vector3(0, 0, 3000), 0, false, Command::CO_Order);
            holdOf(t)->m_autoLaunch = ShipHoldLaunch;
            holdOf(t)->setRallyPoint(vector3::zero);
            holdOf(t)->setRallyObject(EntID());
            queueOf(t)->m_QueuePaused[0] = queueOf(t)->m_QueuePaused[1] = false;
            calls.clear();
            ASSERT_EQ(row.watch(t), row.before);
            std::unique_ptr<Order> order = row.make(t, player);
            const int type = static_cast<int>(order->getType());
            calls.clear();
            executed.clear();
            order->Execute();
            EXPECT_EQ(row.watch(t), player == 0 ? row.afterOwner : row.before);
            EXPECT_EQ(executed, std::vector<int>{type}) << "the body ends with the hook";
        }
    }
}

// Orders naming a player, an object or a job that is not there do nothing (and still report).
TEST_F(OrderExecutionTest, OrdersNamingMissingPlayersOrObjectsDoNothing)
{
    // A dead ship's id yields no living object.
    Ship* dead = SimKit::spawnSquadronShip("EXEC_CARRIER", 0, vector3(0, 0, -2000));
    const EntID gone = dead->getEntID();
    dead->setDead(true);
    uint16_t allies[3];
    for (int32_t p = 0; p < 3; ++p)
        allies[p] = universe->getPlayer(p)->m_allies;
    const std::unique_ptr<Order> orders[] = {
        std::make_unique<ResearchOrder>(5, 1),
        std::make_unique<CancelResearchOrder>(7, 1),
        std::make_unique<MoveToTopOfResearchQueue>(3, 1),
        std::make_unique<PauseResearchOrder>(6),
        std::make_unique<SurrenderOrder>(4),
        std::make_unique<BuildOrder>(0, gone, 1, true, EntID(), 2),
        std::make_unique<BuildOrder>(0, fighters[0]->getEntID(), 1, true, EntID(), 2),
        std::make_unique<PauseQueueOrder>(0, carriers[0]->getEntID(), 2),
        std::make_unique<PauseQueueOrder>(0, carriers[0]->getEntID(), 0xFFFFFFFFu),
        std::make_unique<ToggleAutoLaunchOrder>(0, gone),
        std::make_unique<ToggleAutoLaunchOrder>(0, fighters[0]->getEntID()),
        std::make_unique<PauseBuildJobOrder>(0, gone, 4),
        std::make_unique<MoveToTopOfBuildQueue>(0, gone, 4),
        std::make_unique<AllianceOrder>(0, 9, 0),
        std::make_unique<AllianceTransferOrder>(0, 9, 100, SquadronList()),
        std::make_unique<SetRallyPointOrder>(0, listOf({fighters[0]}), vector3(1, 2, 3)),
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(orderNameGet(order->getType()));
        calls.clear();
        executed.clear();
        order->Execute();
        EXPECT_EQ(callLines(), "");
        EXPECT_EQ(executed.size(), 1u);
    }
    EXPECT_FALSE(carriers[0]->getBuildQueue()->m_QueuePaused[0]);
    EXPECT_FALSE(carriers[0]->getBuildQueue()->m_QueuePaused[1]);
    for (int32_t p = 0; p < 3; ++p) {
        EXPECT_FALSE(universe->getPlayer(p)->m_ResearchManager.m_paused);
        EXPECT_EQ(universe->getPlayer(p)->m_allies, allies[p]);
    }
    EXPECT_FALSE(carriers[0]->isDead());
}

// A hostile peer's count cannot hold every peer in one loop; cancelling stops at the first job
// the queue does not have.
TEST_F(OrderExecutionTest, BuildCountsAreBounded)
{
    BuildOrder flood(0, carriers[0]->getEntID(), 3, true, EntID(), 0x7FFFFFFF);
    flood.Execute();
    EXPECT_EQ(calls.count("BuildQueue::addJobToBuildQueue"), 256u);
    BuildOrder negative(0, carriers[0]->getEntID(), 3, true, EntID(), 0);
    negative.count = -5;
    calls.clear();
    negative.Execute();
    EXPECT_EQ(calls.count("BuildQueue::addJobToBuildQueue"), 0u);
}

// The research rows act on the order's own player's research.
TEST_F(OrderExecutionTest, ResearchRowsActOnTheOrdersPlayer)
{
    calls.clear();
    ResearchOrder(1, 21).Execute();
    CancelResearchOrder(1, 22).Execute();
    MoveToTopOfResearchQueue(1, 23).Execute();
    EXPECT_EQ(callLines(),
              "ResearchManager::StartResearch 21;ResearchManager::CancelResearch 22;ResearchManager::MoveResearchToTop 23;");
    PauseResearchOrder(1).Execute();
    EXPECT_TRUE(universe->getPlayer(1)->m_ResearchManager.m_paused);
    EXPECT_FALSE(universe->getPlayer(0)->m_ResearchManager.m_paused);
    PauseResearchOrder(1).Execute();
    EXPECT_FALSE(universe->getPlayer(1)->m_ResearchManager.m_paused);
}

// Auto-launch: 0 becomes 1; 1 and 2 become 0; other values stay.
TEST_F(OrderExecutionTest, AutoLaunchCycles)
{
    const struct {
        int32_t before;
        int32_t after;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 3}, {-1, -1}};
    for (const auto& c : cases) {
        ShipHold* hold = carriers[0]->getShipHold();
        hold->m_autoLaunch = static_cast<AutoLaunchSetting>(c.before);
        ToggleAutoLaunchOrder(0, carriers[0]->getEntID()).Execute();
        EXPECT_EQ(hold->m_autoLaunch, c.after) << "from " << c.before;
    }
    carriers[0]->getShipHold()->m_autoLaunch = ShipHoldLaunch;
    ToggleAutoLaunchOrder(0, carriers[0]->getEntID()).Execute();
    ToggleAutoLaunchOrder(0, carriers[0]->getEntID()).Execute();
    EXPECT_EQ(carriers[0]->getShipHold()->m_autoLaunch, ShipHoldLaunch) << "twice from 0 leaves 0";
}

// Unpausing needs a paused universe and the very frame the order carries; the pause screen
// follows.
TEST_F(OrderExecutionTest, UnpauseNeedsThePausedFrame)
{
    std::vector<int> screens;
    static std::vector<int>* s_screens = nullptr;
    s_screens = &screens;
    const auto previous = SimHooks::session().showPauseScreen;
    SimHooks::session().showPauseScreen = [](bool show) { s_screens->push_back(show ? 1 : 0); };
    universe->m_frameCount = 1200;
    const struct {
        bool paused;
        uint32_t frame;
        bool pausedAfter;
    } cases[] = {{true, 1200, false}, {true, 1199, true}, {true, 1201, true}, {false, 1200, false}};
    for (const auto& c : cases) {
        universe->pauseUniverse(c.paused);
        screens.clear();
        UnpauseOrder(0, c.frame).Execute();
        EXPECT_EQ(universe->isPaused(), c.pausedAfter) << "frame " << c.frame << (c.paused ? " paused" : " running");
        EXPECT_EQ(screens, c.paused && !c.pausedAfter ? std::vector<int>{0} : std::vector<int>{});
    }
    screens.clear();
    PauseOrder(1).Execute();
    EXPECT_TRUE(universe->isPaused());
    EXPECT_EQ(screens, std::vector<int>{1});
    universe->pauseUniverse(false);
    SimHooks::session().showPauseScreen = previous;
}

// Surrender: every ship of a living player dies; another player's ships stay.
TEST_F(OrderExecutionTest, SurrenderDestroysThePlayersShips)
{
    universe->getPlayer(1)->m_playerAlive = false;
    SurrenderOrder(1).Execute();
    EXPECT_FALSE(carriers[1]->isDead()) << "a player out of the game surrenders nothing";
    universe->getPlayer(1)->m_playerAlive = true;
    SurrenderOrder(1).Execute();
    EXPECT_TRUE(carriers[1]->isDead());
    EXPECT_TRUE(fighters[1]->isDead());
    EXPECT_FALSE(carriers[0]->isDead());
    EXPECT_FALSE(fighters[0]->isDead());
}

// Scuttling needs the ability, a ship awake and out of hyperspace, and the acting player's ship.
TEST_F(OrderExecutionTest, ScuttleNeedsAnAbleShipOfTheActingPlayer)
{
    ScuttleOrder(0, selectionOf({fighters[0]})).Execute();
    EXPECT_FALSE(fighters[0]->isDead()) << "the fighter's type cannot scuttle";
    carriers[0]->setInHyperspace(true);
    ScuttleOrder(0, selectionOf({carriers[0]})).Execute();
    EXPECT_FALSE(carriers[0]->isDead()) << "in hyperspace";
    carriers[0]->setInHyperspace(false);
    ScuttleOrder(1, selectionOf({carriers[0], carriers[1]})).Execute();
    EXPECT_FALSE(carriers[0]->isDead());
    EXPECT_TRUE(carriers[1]->isDead());
    EXPECT_TRUE(carriers[1]->getScuttleRadiusDamage());
}

// Alliances: mutual bits only; actions 2 and 3 change nothing; a transfer moves whole RUs up to
// what the giver has, only between allies, and a negative amount moves nothing.
TEST_F(OrderExecutionTest, AlliancesAndTransfers)
{
    Player* a = universe->getPlayer(0);
    Player* c = universe->getPlayer(2);
    AllianceOrder(0, 2, 0).Execute();
    EXPECT_FALSE(Alliance::isAllied(0, 2)) << "one-sided";
    AllianceTransferOrder(0, 2, 10, SquadronList()).Execute();
    a->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1234 * 1024 + 717));  // 1234.7
    AllianceTransferOrder(0, 2, 10, SquadronList()).Execute();
    EXPECT_EQ(c->getNumResourceUnitsFixedPoint().Raw(), 0) << "not allied yet";
    AllianceOrder(2, 0, 0).Execute();
    EXPECT_TRUE(Alliance::isAllied(0, 2));
    EXPECT_TRUE(Alliance::instance()->getSharedVision(0, 2));
    for (uint32_t action : {2u, 3u, 5u, 0xFFFFFFFFu}) {
        AllianceOrder(0, 2, action).Execute();
        EXPECT_TRUE(Alliance::isAllied(0, 2)) << "action " << action;
    }
    const struct {
        int32_t amount;
        int32_t giverRaw;
        int32_t receiverRaw;
    } transfers[] = {
        {-50, 1234 * 1024 + 717, 0},
        {5000, 717, 1234 * 1024},
        {1, 717, 1234 * 1024},
    };
    for (const auto& t : transfers) {
        AllianceTransferOrder(0, 2, t.amount, SquadronList()).Execute();
        EXPECT_EQ(a->getNumResourceUnitsFixedPoint().Raw(), t.giverRaw) << t.amount;
        EXPECT_EQ(c->getNumResourceUnitsFixedPoint().Raw(), t.receiverRaw) << t.amount;
    }
    calls.clear();
    AllianceTransferOrder(0, 2, 0, listOf({fighters[0], fighters[1]})).Execute();
    EXPECT_EQ(calls.idsOf("Alliance::transferSquadrons"), std::vector<uint32_t>{1}) << "only the giver's own squadron";
    AllianceOrder(2, 0, 1).Execute();
    EXPECT_FALSE(Alliance::isAllied(0, 2));
    EXPECT_EQ(a->m_allies & 4u, 0u) << "a break clears both sides";
    EXPECT_EQ(c->m_allies & 1u, 0u);
    EXPECT_FALSE(Alliance::instance()->getSharedVision(2, 0));
}

// Shader values: channels at or below 31 only; any player's ships (a mission script's look).
TEST_F(OrderExecutionTest, ShaderValuesStopAtTheLastChannel)
{
    const float values[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    ShaderDataOrder(0, listOf({fighters[1]}), 30, 4, 0, values).Execute();
    const std::vector<float>& props = fighters[1]->getShaderProps();
    ASSERT_EQ(props.size(), 32u);
    EXPECT_EQ(props[29], 0.0f);
    EXPECT_EQ(props[30], 1.5f);
    EXPECT_EQ(props[31], 2.5f);
    ShaderDataOrder(0, listOf({fighters[0]}), 40, 2, 0, values).Execute();
    for (float value : fighters[0]->getShaderProps())
        EXPECT_EQ(value, 0.0f) << "channels 32 and up are the subsystems'";
}

// The common steps: split only when asked, alone only for strike-group members, grouping offsets
// from the cluster's centre, the destination request's fields.
TEST_F(OrderExecutionTest, CommonSteps)
{
    const SquadronList both = listOf({fighters[0], carriers[0]});
    OrderExecution::split(both, false);
    OrderExecution::split(both, true);
    EXPECT_EQ(calls.idsOf("StrikeGroup::splitFromParentStrikeGroups"), std::vector<uint32_t>{2});
    calls.clear();
    OrderExecution::alone(fighters[0]->getSquadron());
    EXPECT_EQ(calls.count("StrikeGroup::groupAlone"), 0u) << "in no strike group";

    // Fighter 0 at (0, 0, 500), carrier 0 at (0, 0, 0): one cluster centred at (0, 0, 250).
    const std::vector<OrderExecution::GroupedSquadron> grouped = OrderExecution::group(both);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(Point(grouped[0].offset), "0 0 250");
    EXPECT_EQ(Point(grouped[1].offset), "0 0 -250");
    vector3 mean;
    EXPECT_EQ(OrderExecution::getAveragePositionDtrm({fighters[0]->getSquadron(), fighters[1]->getSquadron()}, mean), 2u);
    EXPECT_EQ(Point(mean), "500 0 500");

    calls.clear();
    SquadronList movers = listOf({fighters[0]});
    const vector3 to(0, 0, 4000);
    OrderExecution::Destination destination;
    destination.player = 0;
    destination.kind = 0;
    destination.split = true;
    destination.points = &to;
    OrderExecution::requestDestination(movers, destination);
    EXPECT_EQ(calls.idsOf("DestinationFormation::ResolvePositions"), std::vector<uint32_t>{0});
    EXPECT_EQ(calls.count("StrikeGroup::splitFromParentStrikeGroups"), 1u);
    const Command* active = fighters[0]->getSquadron()->getActiveCommand();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->getCommandType(), COMMAND_Move);
}

// The command kind each order installs first.
TEST(OrderPrimaryCommandTest, FiveOrderKindsMapToTheirCommands)
{
    const struct {
        OrderType order;
        uint32_t command;
    } cases[] = {{OrderType::Attack, 2}, {OrderType::Dock, 4},  {OrderType::Resource, 5}, {OrderType::Guard, 9},
                 {OrderType::Repair, 15}, {OrderType::Move, 0}, {OrderType::Build, 0},    {OrderType::Halt, 0},
                 {OrderType::NoOrder, 0}, {OrderType::P2PNetStateMsg, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(orderMapToPrimaryCommand(c.order), c.command) << static_cast<int>(c.order);
}

}  // namespace
