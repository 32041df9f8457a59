// Order execution on the kit's world: the rows for carriers, build queues, research, the pause,
// surrender, scuttling, halting, alliances and shader values, each run once for the player that
// owns what it names and once for another player; the common steps of the squadron orders; the
// execution hook that every body ends with; the command each order kind installs first.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/OrderExecution.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// What player 0's carrier builds, shown by the queue's letters A, B and C.
const char* const kProducts[] = {"EXEC_PROD_A", "EXEC_PROD_B", "EXEC_PROD_C"};
// What every player can research.
const char* const kStudies[] = {"ExecHulls", "ExecEngines", "ExecArmour"};

using ProductionTestKit::names;
using ProductionTestKit::study;
using ProductionTestKit::thing;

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
        // A scripted ability (no script): a custom order switches it on and its command stays.
        SquadronKit::AbleType("EXEC_FIGHTER")->customCommandData = std::make_unique<CustomCommandManagerStatic>();
        ShipStatic* carrier = SquadronKit::AbleType("EXEC_CARRIER");
        const int32_t family = ProductionTestKit::buildFamily("EXECWORK");
        carrier->buildData = std::make_unique<BuildQueueStatic>();
        carrier->buildData->m_buildableFamilies.push_back(family);
        carrier->setShipHoldStatic(new ShipHoldStatic());
        carrier->abilities[AB_Scuttle] = true;
        carrier->allowScuttle = true;
        for (const char* name : kProducts) {
            auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 100.0f));
            product->buildCost = 500;
            product->buildTime = 50;
        }
        for (int player = 0; player < 2; ++player) {
            Player* owner = universe->getPlayer(player);
            for (const char* name : kProducts)
                ProductionTestKit::buildItem(owner, name, BuildData::BuildShip, family);
            for (const char* name : kStudies)
                ProductionTestKit::costlyStudy(owner, name);
            carriers[player] = SimKit::spawnSquadronShip("EXEC_CARRIER", player, vector3(1000.0f * player, 0, 0));
            fighters[player] = SimKit::spawnSquadronShip("EXEC_FIGHTER", player, vector3(1000.0f * player, 0, 500));
        }
        carriers[0]->getBuildQueue()->UpdateWhatJobsCanBeDone();
        m_previous = std::exchange(SimHooks::session().orderExecuted, &RecordExecution);
        s_executed = &executed;
    }
    ~OrderExecutionTest() override
    {
        SimHooks::session().orderExecuted = m_previous;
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

    // Empties player 0's carrier's queue and queues one job of A, B and C, in that order, as
    // executed orders do; their ids in `jobIds`.
    void stock()
    {
        BuildQueue* queue = carriers[0]->getBuildQueue();
        while (!queue->getJobs().empty())
            queue->cancelBuildJob(queue->getJobs().front()->m_id, false);
        jobIds.clear();
        for (const char* name : kProducts) {
            UIBuildJob* job = nullptr;
            queue->addJobToBuildQueue(thing(name), false, false, &job, false);
            jobIds.push_back(job != nullptr && job->m_job != nullptr ? job->m_id : 0);
        }
    }
    // The queue, front first, a letter per job: capital when it runs, small when it is paused.
    std::string queueLetters() const
    {
        std::string letters;
        for (const BuildJob* job : carriers[0]->getBuildQueue()->getJobs()) {
            char letter = '?';
            for (int i = 0; i < 3; ++i) {
                if (job->m_jobTypeOwner != nullptr && job->m_jobTypeOwner->buildData != nullptr &&
                    job->m_jobTypeOwner->buildData->m_thingId == thing(kProducts[i]))
                    letter = static_cast<char>('A' + i);
            }
            letters += job->m_paused ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        return letters;
    }
    SimKit::World world{3};
    SimKit::CallRecorder calls;
    std::vector<uint32_t> jobIds;
    Ship* carriers[2] = {};
    Ship* fighters[2] = {};
    std::vector<int> executed;

private:
    void (*m_previous)(const Order& order) = nullptr;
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
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<PauseBuildJobOrder>(p, t.carriers[0]->getEntID(), static_cast<int32_t>(t.jobIds[1]));
         },
         [](OrderExecutionTest& t) { return t.queueLetters(); }, "ABC", "AbC"},
        {"job moved to the top",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<MoveToTopOfBuildQueue>(p, t.carriers[0]->getEntID(), t.jobIds[2]);
         },
         [](OrderExecutionTest& t) { return t.queueLetters(); }, "ABC", "CAB"},
        {"three jobs added",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<BuildOrder>(p, t.carriers[0]->getEntID(), thing("EXEC_PROD_B"), true, EntID(), 3);
         },
         [](OrderExecutionTest& t) { return t.queueLetters(); }, "ABC", "ABCBBB"},
        // A cancel names one job by its id; a count above 1 asks again for a job already gone.
        {"the named job cancelled, count 2",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<BuildOrder>(p, t.carriers[0]->getEntID(), t.jobIds[1], false, EntID(), 2);
         },
         [](OrderExecutionTest& t) { return t.queueLetters(); }, "ABC", "AC"},
        {"unknown job cancelled",
         [](OrderExecutionTest& t, uint32_t p) {
             return std::make_unique<BuildOrder>(p, t.carriers[0]->getEntID(), t.jobIds[2] + 100, false, EntID(), 2);
         },
         [](OrderExecutionTest& t) { return t.queueLetters(); }, "ABC", "ABC"},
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
            t.stock();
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
    stock();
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
    EXPECT_EQ(queueLetters(), "ABC");
    for (int32_t p = 0; p < 3; ++p) {
        universe->getPlayer(p)->m_ResearchManager.update(0.05f);
        EXPECT_EQ(names(universe->getPlayer(p)->m_ResearchManager.getResearchQueue()), "");
        EXPECT_FALSE(universe->getPlayer(p)->m_ResearchManager.isPaused());
        EXPECT_EQ(universe->getPlayer(p)->m_allies, allies[p]);
    }
    EXPECT_FALSE(carriers[0]->isDead());
}

// A hostile peer's count cannot hold every peer in one loop: at most 256 jobs are added and a
// count below 1 adds none; a cancel stops at the first job the queue does not have.
TEST_F(OrderExecutionTest, BuildCountsAreBounded)
{
    stock();
    BuildQueue* queue = carriers[0]->getBuildQueue();
    const int32_t idsBefore = queue->getTotalJobs();
    BuildOrder flood(0, carriers[0]->getEntID(), thing("EXEC_PROD_A"), true, EntID(), 0x7FFFFFFF);
    flood.Execute();
    EXPECT_EQ(queue->getJobs().size(), 3u + 256u);
    EXPECT_EQ(queue->getTotalJobs() - idsBefore, 256);
    BuildOrder negative(0, carriers[0]->getEntID(), thing("EXEC_PROD_A"), true, EntID(), 0);
    negative.count = -5;
    negative.Execute();
    EXPECT_EQ(queue->getJobs().size(), 3u + 256u);
    EXPECT_EQ(queue->getTotalJobs() - idsBefore, 256);
    BuildOrder cancel(0, carriers[0]->getEntID(), jobIds[1], false, EntID(), 0x7FFFFFFF);
    cancel.Execute();
    EXPECT_EQ(queue->getJobs().size(), 2u + 256u);
    EXPECT_EQ(queueLetters().substr(0, 3), "ACA");
}

// The research rows act on the order's own player's research: started studies join its queue,
// one moves to the top, a cancelled one is pending again; the other player's stays untouched.
TEST_F(OrderExecutionTest, ResearchRowsActOnTheOrdersPlayer)
{
    ResearchManager& acting = universe->getPlayer(1)->m_ResearchManager;
    ResearchManager& other = universe->getPlayer(0)->m_ResearchManager;
    const auto tick = [&] {
        acting.update(0.05f);
        other.update(0.05f);
    };
    for (const char* name : kStudies)
        ResearchOrder(1, study(name)).Execute();
    tick();
    EXPECT_EQ(names(acting.getResearchQueue()), "ExecHulls ExecEngines ExecArmour");
    MoveToTopOfResearchQueue(1, study("ExecArmour")).Execute();
    EXPECT_EQ(names(acting.getResearchQueue()), "ExecArmour ExecHulls ExecEngines");
    CancelResearchOrder(1, study("ExecHulls")).Execute();
    tick();
    EXPECT_EQ(names(acting.getResearchQueue()), "ExecArmour ExecEngines");
    EXPECT_EQ(names(acting.getPendingResearch()), "ExecHulls");
    EXPECT_EQ(names(other.getResearchQueue()), "");
    EXPECT_EQ(names(other.getPendingResearch()), "ExecHulls ExecEngines ExecArmour");

    PauseResearchOrder(1).Execute();
    EXPECT_TRUE(acting.isPaused());
    EXPECT_FALSE(other.isPaused());
    PauseResearchOrder(1).Execute();
    EXPECT_FALSE(acting.isPaused());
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
    SquadronKit::AbleType("EXEC_FIGHTER")->isTransferable = true;
    AllianceTransferOrder(0, 2, 0, listOf({fighters[0], fighters[1]})).Execute();
    EXPECT_EQ(fighters[0]->getPlayerOwner(), c) << "the giver's own squadron goes";
    EXPECT_EQ(fighters[1]->getPlayerOwner(), universe->getPlayer(1)) << "another player's stays";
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
    // Fighter 0 in a strike group with fighter 1: only a split asked for takes it out.
    auto* pair = new StrikeGroup;
    universe->addStrikeGroup(pair);
    pair->addMember(fighters[0]->getSquadron(), -1, 0);
    pair->addMember(fighters[1]->getSquadron(), -1, 0);
    OrderExecution::split(both, false);
    EXPECT_EQ(fighters[0]->getSquadron()->m_strikeGroup, pair);
    OrderExecution::split(both, true);
    EXPECT_EQ(fighters[0]->getSquadron()->m_strikeGroup, nullptr);
    EXPECT_EQ(fighters[1]->getSquadron()->m_strikeGroup, pair) << "not listed";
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

    pair->addMember(fighters[0]->getSquadron(), -1, 0);
    calls.clear();
    SquadronList movers = listOf({fighters[0]});
    const vector3 to(0, 0, 4000);
    OrderExecution::Destination destination;
    destination.player = 0;
    destination.kind = 0;
    destination.split = true;
    destination.points = &to;
    OrderExecution::requestDestination(movers, destination);
    EXPECT_EQ(fighters[0]->getSquadron()->m_strikeGroup, nullptr) << "split off before the move";
    const Command* active = fighters[0]->getSquadron()->getActiveCommand();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->getCommandType(), COMMAND_Move);
    EXPECT_EQ(Point(active->getDestinationDtrm()), "0 0 4000") << "one squadron goes to the point itself";
}

// The interface's preview of a move asks for the same destinations and changes nothing: no split,
// no command, nothing executed; the move itself then splits and commands.
TEST_F(OrderExecutionTest, AMovesPreviewChangesNothing)
{
    auto* pair = new StrikeGroup;
    universe->addStrikeGroup(pair);
    pair->addMember(fighters[0]->getSquadron(), -1, 0);
    pair->addMember(fighters[1]->getSquadron(), -1, 0);
    Squadron* own = fighters[0]->getSquadron();
    own->killAllCommands();
    own->orderIdleCommand(0, Command::CO_Internal);
    const Command* before = own->getActiveCommand();
    const MoveOrder order(0, listOf({fighters[0]}), vector3(0, 0, 4000), vector3::zero, false, true);
    executed.clear();
    order.DoProxyUI();
    EXPECT_EQ(own->m_strikeGroup, pair) << "not split";
    EXPECT_EQ(own->getActiveCommand(), before) << "no command";
    EXPECT_TRUE(executed.empty()) << "nothing executed";
    order.Execute();
    EXPECT_EQ(own->m_strikeGroup, nullptr) << "the move splits";
    ASSERT_NE(own->getActiveCommand(), nullptr);
    EXPECT_EQ(own->getActiveCommand()->getCommandType(), COMMAND_Move);
    EXPECT_EQ(executed.size(), 1u);
}

// The squadron rows: each installs its command in player 0's fighter when player 0 orders it and
// leaves the fighter idle when player 1 does.
TEST_F(OrderExecutionTest, SquadronRowsCommandOnlyTheOwnersSquadrons)
{
    const EntID enemy = fighters[1]->getEntID();
    const EntID carrier = carriers[0]->getEntID();
    const std::vector<vector3> path = {vector3(0, 0, 100), vector3(0, 0, 200)};
    struct Row {
        const char* what;
        std::function<std::unique_ptr<Order>(const SquadronList&, uint32_t)> make;
        int kind;
    };
    const Row rows[] = {
        {"move", [](const SquadronList& l, uint32_t p) {
             return std::make_unique<MoveOrder>(p, l, vector3(0, 0, 900), vector3::zero, false, false);
         }, COMMAND_Move},
        {"attack move", [](const SquadronList& l, uint32_t p) {
             return std::make_unique<MoveOrder>(p, l, vector3(0, 0, 900), vector3::zero, true, true);
         }, COMMAND_AttackMove},
        {"rotate", [](const SquadronList& l, uint32_t p) {
             return std::make_unique<RotateOrder>(p, l, vector3(100, 0, 0), vector3::zero);
         }, COMMAND_Rotate},
        {"move to an object", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<MoveToEntOrder>(p, l, enemy, vector3(0, 50, 0), vector3::zero);
         }, COMMAND_MoveToEnt},
        {"waypoints", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<MoveWaypointOrder>(p, l, vector3::zero, path, 0, true, false);
         }, COMMAND_WaypointMove},
        {"temporary waypoints", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<MoveTempWaypointOrder>(p, l, path, EntID(), false, true);
         }, COMMAND_WaypointMove},
        {"hyperspace", [](const SquadronList& l, uint32_t p) {
             return std::make_unique<HyperspaceOrder>(p, l, vector3(0, 0, 5000), vector3::zero, false, true);
         }, COMMAND_Hyperspace},
        {"off the map", [](const SquadronList& l, uint32_t p) {
             return std::make_unique<HyperspaceOrder>(p, l, vector3::zero, vector3::zero, true, true);
         }, COMMAND_Hyperspace},
        {"attack", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<AttackOrder>(p, l, selectionOf({fighters[1]}), false);
         }, COMMAND_Attack},
        {"kamikaze", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<KamikazeOrder>(p, l, selectionOf({fighters[1]}));
         }, COMMAND_Attack},
        {"harvest", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<ResourceOrder>(p, l, selectionOf({fighters[1]}));
         }, COMMAND_Resource},
        {"guard", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<GuardOrder>(p, l, selectionOf({carriers[0]}));
         }, COMMAND_Guard},
        {"repair", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<RepairOrder>(p, l, selectionOf({carriers[0]}));
         }, COMMAND_Repair},
        {"capture (the ship can salvage-capture)", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<CaptureOrder>(p, l, selectionOf({fighters[1]}));
         }, COMMAND_SalCap},
        {"salvage capture", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<SalCapOrder>(p, l, selectionOf({fighters[1]}));
         }, COMMAND_SalCap},
        {"dock", [&](const SquadronList& l, uint32_t p) { return std::make_unique<DockOrder>(p, l, carrier); },
         COMMAND_Dock},
        {"parade", [&](const SquadronList& l, uint32_t p) { return std::make_unique<ParadeOrder>(p, l, carrier); },
         COMMAND_Parade},
        {"salvage", [&](const SquadronList& l, uint32_t p) { return std::make_unique<SalvageOrder>(p, l, enemy); },
         COMMAND_Salvage},
        {"through a gate", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<HyperspaceViaGateOrder>(p, l, carrier);
         }, COMMAND_HyperspaceViaGate},
        {"form a gate", [&](const SquadronList& l, uint32_t p) {
             return std::make_unique<FormHyperspaceGateOrder>(p, l, carrier);
         }, COMMAND_FormHyperspaceGate},
        {"retire", [](const SquadronList& l, uint32_t p) { return std::make_unique<RetireOrder>(p, l, true); }, COMMAND_Retire},
        {"de-spawn", [](const SquadronList& l, uint32_t p) { return std::make_unique<DeSpawnOrder>(p, l, true); }, COMMAND_Despawn},
        {"custom", [&](const SquadronList& l, uint32_t p) { return std::make_unique<CustomOrder>(p, l, enemy); },
         COMMAND_Custom},
        {"lay mines", [](const SquadronList& l, uint32_t p) {
             return std::make_unique<LayMinesOrder>(p, l, vector3::zero, vector3(0, 0, 100), vector3(100, 0, 100));
         }, COMMAND_LayMines},
    };
    SquadronKit::AbleType("EXEC_FIGHTER", true);
    Squadron* own = fighters[0]->getSquadron();
    const auto kindOf = [](const Squadron* squadron) {
        return squadron->m_pActiveCommand != nullptr ? static_cast<int>(squadron->m_pActiveCommand->getCommandType()) : -1;
    };
    for (const Row& row : rows) {
        for (uint32_t player : {1u, 0u}) {
            SCOPED_TRACE(std::string(row.what) + (player == 0 ? ", the owner" : ", another player"));
            own->killAllCommands();
            own->orderIdleCommand(0, Command::CO_Internal);
            ASSERT_EQ(kindOf(own), COMMAND_Idle);
            std::unique_ptr<Order> order = row.make(listOf({fighters[0]}), player);
            executed.clear();
            order->Execute();
            EXPECT_EQ(kindOf(own), player == 0 ? row.kind : static_cast<int>(COMMAND_Idle));
            EXPECT_EQ(executed, std::vector<int>{static_cast<int>(order->getType())}) << "the body ends with the hook";
        }
    }
    // Both ships of a gate get the command, each with the other as partner.
    EXPECT_EQ(kindOf(carriers[0]->getSquadron()), COMMAND_FormHyperspaceGate);
}

// Rows whose effect is a call on a subsystem not in this suite: the switches reach the ships'
// managers, and the strike-group rows reach the strike groups.
TEST_F(OrderExecutionTest, SwitchAndStrikeGroupRows)
{
    const SquadronList both = listOf({fighters[0], fighters[1]});
    calls.clear();
    CloakOrder(0, both, true).Execute();
    CloakOrder(0, both, false).Execute();
    DefenseFieldOrder(0, both, true).Execute();
    DefenseFieldOrder(0, both, false).Execute();
    EXPECT_EQ(callLines(), "") << "the fighters have no cloak and no field";

    StrikeGroupFormationManager::getInstance()->addFormation("exec_wall");
    const int32_t wall = StrikeGroupFormationManager::getInstance()->getSGFormationByName("exec_wall");
    ASSERT_GE(wall, 0);
    // The wall admits the fighters' unit-caps family.
    FamilyList& caps = FamilyListMgr::instance()->unitcapsFamily;
    if (caps.GetFamilyIndex("EXECCAPS", false, true) < 0)
        caps.AddFamily("EXECCAPS");
    const int32_t capsFamily = caps.GetFamilyIndex("EXECCAPS", false, true);
    SGFormation* wallFormation = StrikeGroupFormationManager::getInstance()->getSGFormation(static_cast<uint32_t>(wall));
    wallFormation->m_supplyFamilies = {capsFamily};
    wallFormation->m_supplyLimits = {10.0f};
    ShipStatic* fighterType = SquadronKit::AbleType("EXEC_FIGHTER");
    fighterType->supplyCount = 1;
    fighterType->supplyFamilies[0] = capsFamily;
    fighterType->supplyValues[0] = 1.0f;
    // The events with what they carry: the group formed, or the speaker and its speech code.
    struct Kinds : SimKit::GameEventListener {
        void OnEvent(const GameEventSys::Event& event) override
        {
            heard.push_back(event.m_kind);
            players.push_back(event.m_player);
            if (const auto* formed = dynamic_cast<const GameEvent_StrikeGroupFormed*>(&event))
                groups.push_back(formed->m_strikeGroup);
            if (const auto* speech = dynamic_cast<const GameEvent_SpecialSpeech*>(&event))
                speeches.emplace_back(speech->m_speaker, speech->m_status);
        }
        std::vector<int32_t> heard;
        std::vector<Player*> players;
        std::vector<StrikeGroup*> groups;
        std::vector<std::pair<const Ship*, int32_t>> speeches;
    } kinds;
    calls.clear();
    FormStrikeGroupOrder(0, both, static_cast<uint32_t>(wall)).Execute();
    ASSERT_NE(fighters[0]->getSquadron()->m_strikeGroup, nullptr) << "the player's fighter forms a group alone";
    EXPECT_EQ(fighters[0]->getSquadron()->m_strikeGroup->getFormationName(), "exec_wall");
    EXPECT_EQ(fighters[1]->getSquadron()->m_strikeGroup, nullptr) << "another player's stays out";
    EXPECT_EQ(kinds.heard, std::vector<int32_t>{GameEventKind::StrikeGroupFormed});
    EXPECT_EQ(kinds.players, std::vector<Player*>{universe->getPlayer(0)});
    // The event names the group the fighter's squadron is now in (none while none is formed).
    EXPECT_EQ(kinds.groups, std::vector<StrikeGroup*>{fighters[0]->getSquadron()->m_strikeGroup});
    // A squadron already in a strike group: the re-forming speech instead, spoken by the last
    // listed ship of the player's that is in a group.
    auto* strikeGroup = new StrikeGroup;
    universe->addStrikeGroup(strikeGroup);
    strikeGroup->addMember(fighters[0]->getSquadron(), -1, 0);
    kinds.heard.clear();
    FormStrikeGroupOrder(0, both, static_cast<uint32_t>(wall)).Execute();
    EXPECT_EQ(kinds.heard, std::vector<int32_t>{GameEventKind::SpecialSpeech});
    EXPECT_EQ(kinds.speeches, (std::vector<std::pair<const Ship*, int32_t>>{{fighters[0], 7}}));
    const StrikeGroup* formed = fighters[0]->getSquadron()->m_strikeGroup;
    ASSERT_NE(formed, nullptr);
    FormStrikeGroupOrder(0, both, 9999).Execute();
    EXPECT_EQ(fighters[0]->getSquadron()->m_strikeGroup, formed) << "no such formation";
    // The other player's fighter in a group of its own leaves it when its player says so, and
    // speaks for the leaving.
    SquadronList theirs = listOf({fighters[1]});
    ASSERT_NE(StrikeGroup::formStrikeGroupFrom(theirs, "exec_wall"), nullptr);
    kinds.speeches.clear();
    LeaveStrikeGroupOrder(1, both, 2).Execute();
    EXPECT_EQ(fighters[1]->getSquadron()->m_strikeGroup, nullptr);
    EXPECT_EQ(fighters[0]->getSquadron()->m_strikeGroup, formed) << "not the acting player's";
    EXPECT_EQ(kinds.speeches, (std::vector<std::pair<const Ship*, int32_t>>{{fighters[1], 6}}));
}

// The tactics word: bits 0-3 tactics (kept when 0x10 is set), bits 8-11 the stance (set when 0x20
// is), on the strike groups found and on the listed squadrons in none.
TEST_F(OrderExecutionTest, TacticsWords)
{
    Squadron* grouped = fighters[0]->getSquadron();
    Squadron* free = carriers[0]->getSquadron();
    auto* strikeGroup = new StrikeGroup;
    universe->addStrikeGroup(strikeGroup);
    strikeGroup->addMember(grouped, -1, 0);
    const struct {
        uint32_t word;
        uint32_t tactics;
        uint32_t stance;
        std::vector<uint32_t> groupStances;
    } cases[] = {
        {0x0312, 1, 2, {}},
        {0x0332, 1, 3, {3}},
        {0x0302, 2, 2, {}},
        {0x0322, 2, 3, {3}},
        {0x0101, 1, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        for (Squadron* squadron : {grouped, free}) {
            squadron->setTactics(static_cast<SquadronTactics>(1));
            squadron->setStance(static_cast<SquadronStance>(2));
        }
        calls.clear();
        const int32_t before = strikeGroup->getStance();
        SetTacticsOrder(0, listOf({fighters[0], carriers[0], fighters[1]}), c.word).Execute();
        EXPECT_EQ(grouped->getTactics(), c.tactics);
        EXPECT_EQ(free->getTactics(), c.tactics);
        EXPECT_EQ(free->getStance(), c.stance) << "a squadron in no group";
        EXPECT_EQ(grouped->getStance(), 2u) << "the group sets its members' stance";
        // Stance 3 asks the group for its members' lowest stance (2 here).
        EXPECT_EQ(strikeGroup->getStance(), c.groupStances.empty() ? before : 2);
        EXPECT_EQ(fighters[1]->getSquadron()->getTactics(), 1u) << "another player's squadron";
    }
    // Without any strike group among the squadrons no stance is set.
    free->setStance(static_cast<SquadronStance>(2));
    SetTacticsOrder(0, listOf({carriers[0]}), 0x0332).Execute();
    EXPECT_EQ(free->getStance(), 2u);
}

// Launching: the k-th docked squadron of the list waits k ticks (0, 0.05, 0.1 s).
TEST_F(OrderExecutionTest, LaunchDelaysGrowByATick)
{
    SquadronList docked;
    for (int i = 0; i < 3; ++i) {
        Squadron* squadron = SimKit::spawnSquadronShip("EXEC_FIGHTER", 0, vector3(0, 0, 50.0f * i))->getSquadron();
        squadron->instantDockWith(carriers[0]->getEntID(), true, false, false, false);
        docked.push_back(squadron);
    }
    LaunchOrder(1, docked, carriers[0]->getEntID(), false).Execute();
    for (Squadron* squadron : docked)
        EXPECT_NE(squadron->m_pActiveCommand->getCommandType(), COMMAND_Launch) << "another player's launch";
    LaunchOrder(0, docked, carriers[0]->getEntID(), false).Execute();
    const float expected[3] = {0.0f, 0.05f, 0.1f};
    int k = 0;
    for (Squadron* squadron : docked) {
        ASSERT_EQ(squadron->m_pActiveCommand->getCommandType(), COMMAND_Launch);
        EXPECT_FLOAT_EQ(static_cast<const LaunchCommand*>(squadron->m_pActiveCommand)->m_launchDelay, expected[k++]);
    }
}

// Attacking: a squadron of a strike group keeps the zero offset, a free one takes its offset from
// its cluster's centre.
TEST_F(OrderExecutionTest, AttackOffsetsForFreeSquadronsOnly)
{
    auto* strikeGroup = new StrikeGroup;
    universe->addStrikeGroup(strikeGroup);
    strikeGroup->addMember(carriers[0]->getSquadron(), -1, 0);
    // Carrier 0 at (0, 0, 0) and fighter 0 at (0, 0, 500): the centre is (0, 0, 250).
    AttackOrder(0, listOf({carriers[0], fighters[0]}), selectionOf({fighters[1]}), true).Execute();
    const auto* inGroup = dynamic_cast<const AttackCommand*>(carriers[0]->getSquadron()->m_pActiveCommand);
    const auto* alone = dynamic_cast<const AttackCommand*>(fighters[0]->getSquadron()->m_pActiveCommand);
    ASSERT_NE(inGroup, nullptr);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(Point(inGroup->m_groupOffset), "0 0 0");
    EXPECT_EQ(Point(alone->m_groupOffset), "0 0 250");
    // The order's byte is the attack's special option, kept only by a ship currently able to make
    // its special attack (it has a weapon for it): these have none.
    EXPECT_FALSE(alone->m_specialAttack);
    EXPECT_FALSE(inGroup->m_specialAttack);
}

// A target that has become a zombie takes no move; a retiring squadron told to dock forgets the
// retirement it was waiting for.
TEST_F(OrderExecutionTest, MoveToAZombieAndDockingARetiree)
{
    Squadron* own = fighters[0]->getSquadron();
    own->orderIdleCommand(0, Command::CO_Internal);
    fighters[1]->makeZombie();
    MoveToEntOrder(0, listOf({fighters[0]}), fighters[1]->getEntID(), vector3::zero, vector3::zero).Execute();
    EXPECT_EQ(own->m_pActiveCommand->getCommandType(), COMMAND_Idle);

    own->m_pInactiveCommand = new RetireCommand(own, Command::CO_Order);
    DockOrder(0, listOf({fighters[0]}), carriers[0]->getEntID()).Execute();
    EXPECT_EQ(own->m_pInactiveCommand, nullptr);
    EXPECT_EQ(own->m_pActiveCommand->getCommandType(), COMMAND_Dock);
}

// Mine fields: the points of a box "mineSpacing" (100) apart, dealt out over the minelayers.
TEST(MineFieldTest, BoxPointsAndTheirLists)
{
    SimKit::World world{1};
    const struct {
        const char* what;
        vector3 halfExtents;
        uint32_t lists;
        std::vector<std::string> points;  // per list, "x y z" joined by ","
    } cases[] = {
        {"one axis: +100, 0, -100", vector3(100, 0, 0), 1, {"100 0 0,0 0 0,-100 0 0"}},
        {"a negative extent walks up", vector3(-100, 0, 0), 1, {"-100 0 0,0 0 0,100 0 0"}},
        {"a serpentine over two axes", vector3(100, 0, 100), 1,
         {"100 0 100,100 0 0,100 0 -100,0 0 -100,0 0 0,0 0 100,-100 0 100,-100 0 0,-100 0 -100"}},
        {"three points over two lists", vector3(100, 0, 0), 2, {"100 0 0,0 0 0", "-100 0 0"}},
        {"more lists than points", vector3(100, 0, 0), 5, {"100 0 0", "0 0 0", "-100 0 0"}},
        {"no lists", vector3(100, 0, 0), 0, {}},
        {"a field no sender asks for", vector3(1e30f, 1e30f, 0), 1, {}},
        {"not a number", vector3(std::nanf(""), 0, 0), 1, {}},
    };
    for (const auto& c : cases) {
        std::list<std::list<vector3>> out;
        LayMinesCommand::getPointsFromCuboidFor(matrix3::ident, vector3::zero, c.halfExtents, c.lists, out);
        std::vector<std::string> got;
        for (const auto& list : out) {
            std::string line;
            for (const vector3& point : list)
                line += (line.empty() ? "" : ",") + Point(point);
            got.push_back(line);
        }
        EXPECT_EQ(got, c.points) << c.what;
    }
    // The box's axes place the points: a turned box, offset from the origin.
    matrix3 turned = matrix3::ident;
    turned(0, 0) = 0; turned(0, 2) = -1;  // first row (0, 0, -1)
    turned(2, 0) = 1; turned(2, 2) = 0;   // third row (1, 0, 0)
    std::list<std::list<vector3>> out;
    LayMinesCommand::getPointsFromCuboidFor(turned, vector3(10, 20, 30), vector3(0, 0, -100), 1, out);
    ASSERT_EQ(out.size(), 1u);
    std::string line;
    for (const vector3& point : out.front())
        line += Point(point) + ",";
    EXPECT_EQ(line, "10 20 -70,10 20 30,10 20 130,");
}

// The lay-mines order lays a level field: forward from the corner towards the face point, one list
// per minelayer.
TEST_F(OrderExecutionTest, LayMinesGivesEachSquadronItsPoints)
{
    SquadronKit::AbleType("EXEC_FIGHTER")->abilities[AB_Mine] = true;
    Ship* second = SimKit::spawnSquadronShip("EXEC_FIGHTER", 0, vector3(0, 0, 700));
    // Corner at the origin, facing +z, extent (0, 0, 100): forward half extent 100 along z.
    LayMinesOrder(0, listOf({fighters[0], second}), vector3::zero, vector3(0, 0, 50), vector3(0, 0, 100)).Execute();
    const auto pointsOf = [](Ship* ship) {
        std::string line;
        if (const auto* lay = dynamic_cast<const LayMinesCommand*>(ship->getSquadron()->m_pActiveCommand)) {
            for (const vector3& point : lay->m_points)
                line += Point(point) + ",";
        }
        return line;
    };
    EXPECT_EQ(pointsOf(fighters[0]), "0 0 100,0 0 0,");
    EXPECT_EQ(pointsOf(second), "0 0 -100,");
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
