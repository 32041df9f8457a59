// The send functions against a recording game (the session's order hook, GameObj::SendOrder):
// the order each builds, the cleaned selections, the refusals, the predictions shown to the local
// interface at once in a live game, and replay playback, during which nothing is sent.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Network/GameMsg.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "tests/Source/Engine/OrderTestKit.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using OrderTestKit::encode;
using ProductionTestKit::jobIds;
using ProductionTestKit::names;
using ProductionTestKit::study;
using ProductionTestKit::thing;
using ProductionTestKit::uiJobIds;

// Swaps the session's order hook for a recorder, so a send function can be called directly and the
// order it builds looked at instead of issued. The fixture sets up a carrier with two buildable
// items, three fighters and three studies, and raises the flag that the live-game hook reads.
// Tests then check how many orders arrived, their fields or encoded bytes, and what the build
// queue, research manager and squadrons show. Where the simulation has to catch up, a test
// executes the recorded orders itself. The hooks and the recorder mode are shared by the whole
// process, so the destructor puts them back.
std::vector<std::unique_ptr<Order>>* s_sent = nullptr;
// Read through the hook at each call, so a test may switch it halfway. The constructor raises it
// again for every test.
bool s_live = false;

// Reaches the running test's vector through s_sent, so it may only be called between the end of
// the fixture's constructor and its destructor. It takes ownership of the order, which keeps it
// alive for later checks or for Execute; nothing is executed here.
void RecordSend(std::unique_ptr<Order> order, bool fromRecording)
{
    // These orders come straight from the send functions and not from a recording being played, so
    // the flag has to be false on every call.
    EXPECT_FALSE(fromRecording);
    s_sent->push_back(std::move(order));
}

class OrderSendingTest : public ::testing::Test {
protected:
    // Types come first, then items and studies, then the ships spawned from those types. The hooks
    // go in last, so nothing that the setup does passes through RecordSend.
    OrderSendingTest()
    {
        SquadronKit::AbleType("SEND_FIGHTER");
        ShipStatic* carrier = SquadronKit::AbleType("SEND_CARRIER");
        // The carrier builds a ship item and a subsystem item for its one free hardpoint.
        const int32_t family = ProductionTestKit::buildFamily("SENDWORK");
        // The family pushed here is the one given to both buildItem calls below; it is what
        // connects those items to this carrier's queue.
        carrier->buildData = std::make_unique<BuildQueueStatic>();
        carrier->buildData->m_buildableFamilies.push_back(family);
        // Gives the carrier a hold with nothing docked in it, which the launch check in
        // FieldsAndRefusals relies on: that call must fail for want of docked ships and not for
        // want of a hold.
        carrier->setShipHoldStatic(new ShipHoldStatic());
        auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "SEND_PROD", 100.0f));
        product->buildCost = 500;
        product->buildTime = 50;
        auto* bay = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, "SEND_BAY", 100.0f));
        bay->typeString = "SendBay";
        // The type string SendBay is separate from the record name SEND_BAY. The hardpoint, the
        // build item and the build orders all go by the record name.
        bay->typeStringId = thing("SendBay");
        bay->costToBuild = 300;
        bay->timeToBuild = 10;
        auto hardPoint = std::make_unique<HardPointStatic>();
        hardPoint->m_name = "Module1";
        hardPoint->m_type = SubSystemStatic::SST_System;
        hardPoint->m_family = SSF_Generic;
        hardPoint->addFittingSubSystem(thing("SEND_BAY"));
        carrier->hardPoints.push_back(std::move(hardPoint));
        carrier = nullptr;
        // Both items go to player 0, who owns the carrier. The studies go to player 1, whose
        // research manager the prediction test drives.
        ProductionTestKit::buildItem(universe->getPlayer(0), "SEND_PROD", BuildData::BuildShip, family);
        ProductionTestKit::buildItem(universe->getPlayer(0), "SEND_BAY", BuildData::BuildSubSystem, family);
        for (const char* name : {"SendHulls", "SendEngines", "SendArmour"})
            ProductionTestKit::costlyStudy(universe->getPlayer(1), name);
        builder = SimKit::spawnSquadronShip("SEND_CARRIER", 0, vector3(0, 0, 0));
        // Run once the items, the hardpoint and the ship exist, so that the queue knows what it
        // can build; the build test asserts canBuild for both items before it sends.
        builder->getBuildQueue()->UpdateWhatJobsCanBeDone();
        // Fighters 0 and 2 belong to player 0 and fighter 1 to player 1, which is why fighter 1
        // serves as the target in the tests.
        for (int i = 0; i < 3; ++i)
            fighters.push_back(SimKit::spawnSquadronShip("SEND_FIGHTER", i % 2, vector3(100.0f * i, 0, 500)));
        s_sent = &sent;
        SimHooks::Session& hooks = SimHooks::session();
        // Both old hooks are kept before either is replaced, as the destructor needs them.
        m_previousSend = hooks.sendOrder;
        m_previousLive = hooks.liveGame;
        hooks.sendOrder = RecordSend;
        hooks.liveGame = [] { return s_live; };
        s_live = true;
    }
    ~OrderSendingTest() override
    {
        // The hooks go back before s_sent is cleared, since RecordSend would write through a null
        // pointer otherwise. The members, the world among them, are destroyed after this body, so
        // whatever their teardown sends goes to the previous hook.
        SimHooks::session().sendOrder = m_previousSend;
        SimHooks::session().liveGame = m_previousLive;
        // The playback test has an assertion that can return before its own reset, so the mode is
        // switched off here as well.
        Recorder::i()->setMode(Recorder::Mode_Off);
        s_sent = nullptr;
    }

    // One squadron per fighter, in spawning order. The list mixes owners: its middle entry belongs
    // to player 1.
    SquadronList squadrons() const
    {
        SquadronList list;
        for (Ship* ship : fighters)
            list.push_back(ship->getSquadron());
        return list;
    }
    Selection shipsOf(std::initializer_list<Ship*> ships) const
    {
        Selection selection;
        for (Ship* ship : ships)
            selection.push_back(ship);
        return selection;
    }
    // Records a failure unless exactly one order was sent. The result is null in that case and
    // also when the order is of another class, so callers assert on it before reading fields. The
    // order stays owned by `sent`: the pointer dies with the next sent.clear().
    template <class T>
    const T* only()
    {
        EXPECT_EQ(sent.size(), 1u);
        return sent.size() == 1 ? dynamic_cast<const T*>(sent[0].get()) : nullptr;
    }

    // Declared before the other members and so destroyed after them: the recorded orders are gone
    // before the world is.
    SimKit::World world{3};
    SimKit::CallRecorder calls;
    Ship* builder = nullptr;
    std::vector<Ship*> fighters;
    std::vector<std::unique_ptr<Order>> sent;

private:
    decltype(SimHooks::Session::sendOrder) m_previousSend = nullptr;
    decltype(SimHooks::Session::liveGame) m_previousLive = nullptr;
};

// Every send function once, with the order kind it sends and its split flag as written.
TEST_F(OrderSendingTest, EachFunctionSendsItsOrder)
{
    const SquadronList list = squadrons();
    const Selection targets = shipsOf({fighters[1]});
    const EntID target = fighters[1]->getEntID();
    const vector3 a(1, 2, 3), b(4, 5, 6);
    const std::vector<vector3> path = {a, b};
    const float values[2] = {1, 2};
    // A split of 1 means the flag must be set, 0 that it must be clear. Where a squadron call ends
    // in true or false, the row expects that value: move ends in false and gives 0, halt ends in
    // true and gives 1. Squadron calls without such an ending expect 1.
    struct Case {
        const char* what;
        std::function<void()> send;
        OrderType type;  // as written
        int split;       // -1: not a squadron order
    };
    // Two rows expect the kind of another order: rotate goes out as a Move and cancel build as a
    // Build. The rows run in this order against one game, so what one row predicts on the
    // builder's queue is still there for the next.
    const Case cases[] = {
        {"move", [&] { sendMoveOrder(list, a, b, 0, false, false); }, OrderType::Move, 0},
        {"rotate", [&] { sendRotateOrder(list, a, b, 0); }, OrderType::Move, 1},
        {"move to object", [&] { sendMoveToEntOrder(list, target, a, b, 0, false); }, OrderType::MoveToEnt, 0},
        {"halt", [&] { sendHaltOrder(list, 0, true); }, OrderType::Halt, 1},
        {"waypoints", [&] { sendMoveWaypointOrder(list, a, path, 0, true, 0, false, false); }, OrderType::WaypointMove, 0},
        {"temporary waypoints", [&] { sendMoveTempWaypointOrder(list, path, false, false, target, 0, true); },
         OrderType::TempWaypointMove, 1},
        {"attack", [&] { sendAttackOrder(list, targets, true, 0, false); }, OrderType::Attack, 0},
        {"resource", [&] { sendResourceOrder(list, targets, 0, true); }, OrderType::Resource, 1},
        {"guard", [&] { sendGuardOrder(list, targets, 0, false); }, OrderType::Guard, 0},
        {"repair", [&] { sendRepairOrder(list, targets, 0, false); }, OrderType::Repair, 0},
        {"capture", [&] { sendCaptureOrder(list, targets, 0, false); }, OrderType::Capture, 0},
        {"salvage-capture", [&] { sendSalCapOrder(list, targets, 0, false); }, OrderType::SalCap, 0},
        {"kamikaze", [&] { sendKamikazeOrder(list, targets, 0, true); }, OrderType::Kamikaze, 1},
        {"dock", [&] { sendDockOrder(list, target, 0, false); }, OrderType::Dock, 0},
        {"parade", [&] { sendParadeOrder(list, target, 0, true); }, OrderType::Parade, 1},
        {"salvage", [&] { sendSalvageOrder(list, target, 0, false); }, OrderType::Salvage, 0},
        {"gate", [&] { sendFormHyperspaceGateOrder(list, target, 0); }, OrderType::FormHyperspaceGate, 1},
        {"through a gate", [&] { sendHyperspaceViaGateOrder(list, target, 0); }, OrderType::HyperspaceViaGate, 1},
        {"custom", [&] { sendCustomOrder(list, target, 0); }, OrderType::Custom, 1},
        {"hyperspace", [&] { sendHyperspaceOrder(list, a, b, false, 0, false); }, OrderType::Hyperspace, 0},
        {"retire", [&] { sendRetireOrder(list, 0); }, OrderType::Retire, 1},
        {"sensor ping", [&] { sendSensorPingOrder(list, 0); }, OrderType::SensorPing, 1},
        {"cloak", [&] { sendCloakOrder(list, true, 0); }, OrderType::Cloak, 1},
        {"defense field", [&] { sendDefenseFieldOrder(list, false, 0); }, OrderType::DefenseField, 1},
        {"rally point", [&] { sendSetRallyPointOrder(list, 0, a); }, OrderType::SetRallyPoint, 1},
        {"lay mines", [&] { sendLayMinesOrder(list, a, b, a, 0); }, OrderType::LayMines, 1},
        {"strike group", [&] { sendFormStrikeGroup(list, 2, 0); }, OrderType::FormStrikeGroup, 1},
        {"leave strike group", [&] { sendLeaveStrikeGroup(list, 0, 1); }, OrderType::LeaveStrikeGroup, 1},
        {"tactics", [&] { sendSetTactics(list, 0x12, 0); }, OrderType::SetTactics, 1},
        {"retire subsystems", [&] { sendRetireSubSystemsOrder(targets, 0); }, OrderType::RetireSubSystems, -1},
        {"scuttle", [&] { sendOrderScuttle(targets, 0); }, OrderType::Scuttle, -1},
        {"build", [&] { sendBuildOrder(builder->getEntID(), 0, 4, EntID(), 1); }, OrderType::Build, -1},
        {"cancel build", [&] { sendCancelBuildOrder(builder->getEntID(), 0, 4); }, OrderType::Build, -1},
        {"job to the top", [&] { sendMoveToTopOfBuildQueue(builder->getEntID(), 0, 1); }, OrderType::MoveToTopOfBuildQueue, -1},
        {"pause queue", [&] { sendPauseQueueOrder(builder->getEntID(), 0, 0); }, OrderType::PauseBuild, -1},
        {"auto-launch", [&] { sendToggleAutoLaunchOrder(builder->getEntID(), 0); }, OrderType::ToggleAutoLaunch, -1},
        {"research", [&] { sendResearchOrder(5, 0); }, OrderType::Research, -1},
        {"cancel research", [&] { sendCancelResearchOrder(5, 0); }, OrderType::CancelResearch, -1},
        {"research to the top", [&] { sendMoveToTopOfResearchQueue(0, 5); }, OrderType::MoveToTopOfResearchQueue, -1},
        {"pause research", [&] { sendPauseResearchOrder(0); }, OrderType::PauseResearch, -1},
        {"pause", [&] { sendPauseUniverse(true, 0); }, OrderType::Pause, -1},
        {"unpause", [&] { sendPauseUniverse(false, 0); }, OrderType::Unpause, -1},
        {"alliance", [&] { sendAlliance(0, 0, 1); }, OrderType::Alliance, -1},
        {"transfer", [&] { sendAllianceTransfer(0, 1, 10, nullptr); }, OrderType::AllianceTransfer, -1},
        {"surrender", [&] { sendSurrenderOrder(); }, OrderType::Surrender, -1},
        {"shader values", [&] { sendShaderData(list, 0, 3, 2, 0, values); }, OrderType::ShaderData, 1},
        {"kick", [&] { sendPlayerKickOrder(77); }, OrderType::PlayerKick, -1},
        {"queued drop", [&] { sendQueuePlayerDropOrder(77, 40); }, OrderType::QueuePlayerDrop, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the size check below would count the orders of earlier rows too.
        sent.clear();
        c.send();
        ASSERT_EQ(sent.size(), 1u);
        const OrderTestKit::Bytes bytes = encode(*sent[0]);
        // Both header bytes are read below, so a shorter encoding has to stop the test here.
        ASSERT_GE(bytes.size(), 2u);
        // The kind sits above the lowest bit of the first byte: 10 and 11 both read as kind 5.
        EXPECT_EQ(bytes[0] >> 1, static_cast<int>(c.type));
        // The kick, the queued drop and the surrender take no player argument, yet they have to
        // carry player 0 as well.
        EXPECT_EQ(sent[0]->getPlayer(), 0u);
        // The flag is looked for only in squadron orders; rows with -1 leave the second byte
        // unread.
        if (c.split >= 0) {
            EXPECT_EQ((bytes[1] & Order::kSplitFlag) != 0, c.split == 1);
        }
    }
}

// Targets that died are cleaned out: attack, guard and repair then send nothing, resource sends an
// empty selection; capture refuses only an empty selection as given.
TEST_F(OrderSendingTest, CleanedTargets)
{
    const SquadronList list = squadrons();
    // The ship is only marked dead, not deleted, so the pointer in the selection stays valid and
    // the send functions can ask it.
    fighters[1]->setDead(true);
    const Selection dead = shipsOf({fighters[1]});
    const Selection none;
    // The targets column is read only when an order was sent, so its 0 in a refused row means
    // nothing. Salvage-capture and kamikaze have no refusal for an empty selection: each sends an
    // order with no targets.
    const struct {
        const char* what;
        std::function<void()> send;
        int sentCount;
        int targets;  // of the order sent
    } cases[] = {
        {"attack", [&] { sendAttackOrder(list, dead, false, 0, true); }, 0, 0},
        {"guard", [&] { sendGuardOrder(list, dead, 0, true); }, 0, 0},
        {"repair", [&] { sendRepairOrder(list, dead, 0, true); }, 0, 0},
        {"resource", [&] { sendResourceOrder(list, dead, 0, true); }, 1, 0},
        {"capture, empty", [&] { sendCaptureOrder(list, none, 0, true); }, 0, 0},
        {"capture, dead", [&] { sendCaptureOrder(list, dead, 0, true); }, 1, 1},
        {"salvage-capture, empty", [&] { sendSalCapOrder(list, none, 0, true); }, 1, 0},
        {"kamikaze, empty", [&] { sendKamikazeOrder(list, none, 0, true); }, 1, 0},
        {"scuttle, dead", [&] { sendOrderScuttle(dead, 0); }, 0, 0},
        {"retire subsystems, dead", [&] { sendRetireSubSystemsOrder(dead, 0); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        c.send();
        ASSERT_EQ(static_cast<int>(sent.size()), c.sentCount);
        if (c.sentCount == 1) {
            // The orders sent by the resource, capture, salvage-capture and kamikaze rows share
            // this base, so one cast reaches the targets of them all. An order of any other class
            // gives null and stops at the assertion.
            const auto* order = dynamic_cast<const SquadronList2SelectionBase*>(sent[0].get());
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(static_cast<int>(order->targets.size()), c.targets);
        }
    }
}

// The build prediction: as many jobs as the queue takes (a subsystem item only once while its
// interface job shows), at most the count asked and never above what an order may add; the order
// carries the number taken, and executing it turns each prediction into the job of the same id.
// Outside a live game no prediction, and the order carries 0.
TEST_F(OrderSendingTest, BuildSendsTheJobsThePredictionTook)
{
    BuildQueue* queue = builder->getBuildQueue();
    // Preconditions: if either item could not be built, the counts below would say nothing about
    // the limits being tested.
    ASSERT_TRUE(queue->canBuild(thing("SEND_BAY")));
    ASSERT_TRUE(queue->canBuild(thing("SEND_PROD")));
    // Five are asked for and one is taken: the first bay shows as an interface job, which refuses
    // the second. The order must say 1, or executing it would ask for bays that were never shown.
    sendBuildOrder(builder->getEntID(), 0, thing("SEND_BAY"), EntID(), 5);
    const BuildOrder* order = only<BuildOrder>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->count, 1);
    EXPECT_TRUE(order->add);
    EXPECT_EQ(order->buildItem, thing("SEND_BAY"));
    sendBuildOrder(builder->getEntID(), 0, thing("SEND_PROD"), EntID(), 3);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(dynamic_cast<const BuildOrder*>(sent[1].get())->count, 3);
    // Id 1 is the bay, and 2 to 4 are the three ships of the second order.
    EXPECT_EQ(uiJobIds(queue), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(jobIds(queue).empty()) << "predictions queue nothing";
    // The ids given out by the predictions wait here, in order, for the orders that will create
    // the real jobs.
    EXPECT_EQ(queue->getPredictedIds(), (std::deque<uint32_t>{1, 2, 3, 4}));
    // Run in the order of sending: the bay's order accounts for id 1 and the ships' order for 2 to
    // 4. The id lists below then match and no prediction is left waiting.
    for (const auto& each : sent)
        each->Execute();
    EXPECT_EQ(jobIds(queue), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(uiJobIds(queue), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(queue->getPredictedIds().empty());

    sent.clear();
    // The 1000 asked for is cut to 256, and the prediction has to stop at the same number. If all
    // 1000 were shown, 744 of them would never meet a job.
    sendBuildOrder(builder->getEntID(), 0, thing("SEND_PROD"), EntID(), 1000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(dynamic_cast<const BuildOrder*>(sent[0].get())->count, 256);
    EXPECT_EQ(queue->getPredictedIds().size(), 256u);
    sent[0]->Execute();
    EXPECT_TRUE(queue->getPredictedIds().empty()) << "every prediction met its job";
    EXPECT_EQ(jobIds(queue), uiJobIds(queue));

    // `carried` is the count inside the order sent. Asking for 3 carries 3 in a live game and 0
    // outside one, whereas asking for 0 in a live game sends no order at all.
    const struct {
        const char* what;
        bool live;
        EntID builder;
        uint32_t count;
        int sentCount;
        int carried;
    } cases[] = {
        {"count 0", true, builder->getEntID(), 0, 0, 0},
        {"a fighter builds nothing", true, fighters[0]->getEntID(), 1, 0, 0},
        {"no object", true, EntID(), 1, 0, 0},
        {"not live", false, builder->getEntID(), 3, 1, 0},
        {"not live, any builder", false, fighters[0]->getEntID(), 3, 1, 0},
        {"live", true, builder->getEntID(), 3, 1, 3},
        {"another player's builder: no prediction on a queue the order cannot reach", true, builder->getEntID(), 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s_live = c.live;
        sent.clear();
        // Sizes are compared as differences because predictions pile up: the three of the row
        // "live" are still waiting when the last row runs.
        const size_t shownBefore = queue->getUIJobs().size();
        const size_t predictedBefore = queue->getPredictedIds().size();
        // The label decides the sender: a row whose text begins with "another" is sent as player
        // 1, who does not own the builder. Rewording that label would change what the row tests.
        const uint32_t sender = std::string(c.what).rfind("another", 0) == 0 ? 1u : 0u;
        sendBuildOrder(c.builder, sender, thing("SEND_PROD"), EntID(), c.count);
        ASSERT_EQ(static_cast<int>(sent.size()), c.sentCount);
        if (c.sentCount == 1) {
            EXPECT_EQ(dynamic_cast<const BuildOrder*>(sent[0].get())->count, c.carried);
        }
        // Refused rows carry 0, so they too expect the queue to stay as it was. The subtractions
        // are unsigned: a queue that shrank would give a huge number and fail.
        const size_t predicted = c.live ? static_cast<size_t>(c.carried) : 0u;
        EXPECT_EQ(queue->getUIJobs().size() - shownBefore, predicted);
        EXPECT_EQ(queue->getPredictedIds().size() - predictedBefore, predicted);
    }
}

// The other predictions: the interface's copies change at once, the simulation's do not.
TEST_F(OrderSendingTest, PredictionsShowAtOnce)
{
    BuildQueue* queue = builder->getBuildQueue();
    // After the builder come the player and then the queue: (0, 1) is player 0 pausing queue 1.
    // The call with (1, 0) further down is player 1 asking for queue 0, which has to stay
    // unpaused.
    sendPauseQueueOrder(builder->getEntID(), 0, 1);
    EXPECT_TRUE(queue->isUIQueuePaused(1));
    EXPECT_FALSE(queue->m_QueuePaused[1]);
    sent.clear();
    sendPauseQueueOrder(fighters[0]->getEntID(), 0, 1);
    EXPECT_TRUE(sent.empty()) << "no build queue";
    sendPauseQueueOrder(builder->getEntID(), 1, 0);
    EXPECT_TRUE(sent.empty()) << "another player's queue";
    EXPECT_FALSE(queue->isUIQueuePaused(0));

    Player* player = universe->getPlayer(1);
    sendPauseResearchOrder(1);
    EXPECT_TRUE(player->m_ResearchManager.isUIPaused());
    EXPECT_FALSE(player->m_ResearchManager.isPaused());
    sent.clear();
    sendPauseResearchOrder(6);
    EXPECT_TRUE(sent.empty()) << "no such player";

    // Two studies already researching and three jobs already queued, by executed orders (the last of
    // another item, as a job only moves ahead of other items' jobs).
    ResearchManager& research = player->m_ResearchManager;
    research.StartResearch(study("SendHulls"), 0.0f, false);
    research.StartResearch(study("SendEngines"), 0.0f, false);
    research.update(0.05f);
    std::vector<uint32_t> jobs;
    for (const char* item : {"SEND_PROD", "SEND_PROD", "SEND_BAY"}) {
        UIBuildJob* job = nullptr;
        queue->addJobToBuildQueue(thing(item), false, false, &job, false);
        // An id of 0 is noted when no job came back, so the comparisons below fail instead of a
        // null pointer being read.
        jobs.push_back(job != nullptr ? job->m_id : 0);
    }
    ASSERT_EQ(names(research.getDisplayList()), "SendHulls SendEngines");
    sent.clear();
    // The list shown goes from "SendHulls SendEngines" to "SendHulls SendEngines SendArmour", then
    // to "SendEngines SendHulls SendArmour" when the engines move up, and ends as "SendEngines
    // SendArmour" once the hulls are cancelled.
    sendResearchOrder(study("SendArmour"), 1);
    sendMoveToTopOfResearchQueue(1, study("SendEngines"));
    sendCancelResearchOrder(study("SendHulls"), 1);
    // With jobs 0, 1 and 2 queued, cancelling job 1 leaves 0 and 2, and moving 2 to the top gives
    // 2, 0.
    sendCancelBuildOrder(builder->getEntID(), 0, jobs[1]);
    sendMoveToTopOfBuildQueue(builder->getEntID(), 0, jobs[2]);
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(names(research.getDisplayList()), "SendEngines SendArmour");
    EXPECT_EQ(uiJobIds(queue), (std::vector<uint32_t>{jobs[2], jobs[0]}));
    // Even a step of the research manager must not carry the interface's changes into the
    // simulation's queue, as none of the five orders has been executed.
    research.update(0.05f);
    EXPECT_EQ(names(research.getResearchQueue()), "SendHulls SendEngines") << "the simulation waits for the orders";
    EXPECT_EQ(jobIds(queue), jobs);

    sent.clear();
    sendResearchOrder(study("SendArmour"), 6);
    // jobs[0] is a real job of the carrier, so this refusal comes from the fighter having no queue
    // and not from an unknown job.
    sendCancelBuildOrder(fighters[0]->getEntID(), 0, jobs[0]);
    sendMoveToTopOfBuildQueue(EntID(), 0, jobs[0]);
    EXPECT_TRUE(sent.empty()) << "a live game needs the player, the ship and its queue";
    // The first two calls below were refused just above and now go through. The third names the
    // right builder and a real job, so a prediction would be possible, and still none is made.
    s_live = false;
    sendResearchOrder(study("SendArmour"), 6);
    sendCancelBuildOrder(fighters[0]->getEntID(), 0, jobs[0]);
    sendCancelBuildOrder(builder->getEntID(), 0, jobs[0]);
    EXPECT_EQ(sent.size(), 3u) << "outside a live game nothing is checked";
    EXPECT_EQ(uiJobIds(queue), (std::vector<uint32_t>{jobs[2], jobs[0]})) << "and nothing is predicted";

    SquadronList list = squadrons();
    // s_live is still false here, so the displayed tactics do not depend on a live game. The two
    // values differ only in bit 0x10: with 0x0312 the display stays at 1, with 0x0302 it becomes
    // 2.
    sendSetTactics(list, 0x0312, 0);
    EXPECT_EQ(fighters[0]->getSquadron()->m_displayedTactics, 1) << "bit 0x10 keeps the tactics";
    sendSetTactics(list, 0x0302, 0);
    // The display changes for the whole list, including the squadron of player 1, though player 0
    // sends the order.
    for (Ship* ship : fighters)
        EXPECT_EQ(ship->getSquadron()->m_displayedTactics, 2);
    EXPECT_EQ(fighters[0]->getSquadron()->getTactics(), 1u) << "the simulation's tactics wait for the order";
}

// Fields worth a look: unpause carries the frame; a rally object carries the zero point; the
// transfer without a list carries an empty one; surrender only for a local index 0-7 that lives.
TEST_F(OrderSendingTest, FieldsAndRefusals)
{
    // Set by hand, so the frame in the order can be compared with a known number.
    universe->m_frameCount = 1200;
    sendPauseUniverse(false, 1);
    const UnpauseOrder* unpause = only<UnpauseOrder>();
    ASSERT_NE(unpause, nullptr);
    EXPECT_EQ(unpause->frame, 1200u);

    sent.clear();
    // Here the function is given an object's id instead of a point. The order still has a point
    // field, which has to hold zeros and not be left unset.
    sendSetRallyPointOrder(squadrons(), 0, fighters[1]->getEntID());
    const SetRallyPointOrder* rally = only<SetRallyPointOrder>();
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->target, fighters[1]->getEntID());
    EXPECT_EQ(rally->rallyPoint.x, 0.0f);
    EXPECT_EQ(rally->rallyPoint.y, 0.0f);
    EXPECT_EQ(rally->rallyPoint.z, 0.0f);

    sent.clear();
    sendAllianceTransfer(0, 2, 50, nullptr);
    const AllianceTransferOrder* transfer = only<AllianceTransferOrder>();
    ASSERT_NE(transfer, nullptr);
    EXPECT_TRUE(transfer->ships.empty());
    EXPECT_EQ(transfer->amount, 50);

    // Index 8 lies outside 0 to 7. Index 5 lies inside, but this world has no player there, so it
    // is refused too.
    const struct {
        int32_t local;
        bool alive;
        int sentCount;
    } surrenders[] = {{0, true, 1}, {2, true, 1}, {2, false, 0}, {8, true, 0}, {5, true, 0},
                      // -1 finds the local slot by network id; with no session none matches and
                      // the first slot is the local one.
                      {-1, true, 1}};
    for (const auto& c : surrenders) {
        GameSettings::Instance()->setLocalPlayerIndex(c.local);
        // Only indices 0 to 2 have a player whose flag can be set; the rows 5, 8 and -1 skip this.
        if (c.local >= 0 && c.local < 3)
            universe->getPlayer(c.local)->m_playerAlive = c.alive;
        sent.clear();
        sendSurrenderOrder();
        EXPECT_EQ(static_cast<int>(sent.size()), c.sentCount) << "local " << c.local << (c.alive ? "" : " (out)");
        // Brings the player back, so the row with a dead player 2 does not affect what follows.
        if (c.local >= 0 && c.local < 3)
            universe->getPlayer(c.local)->m_playerAlive = true;
    }
    // The settings are a shared instance, so the local index goes back to 0 for the launch calls
    // and for later tests.
    GameSettings::Instance()->setLocalPlayerIndex(0);

    sent.clear();
    sendLaunchOrder(squadrons(), fighters[0]->getEntID(), 0, false, true);
    sendLaunchOrder(squadrons(), builder->getEntID(), 0, false, true);
    EXPECT_TRUE(sent.empty()) << "a fighter has no hold; nothing is docked in the carrier";
}

// During playback only the functions that leave the check to the game reach it; shader values for
// players 16 and up are applied here, never sent, playback or not.
TEST_F(OrderSendingTest, PlaybackSendsNothing)
{
    // s_live stays true throughout this test, so playback alone accounts for the missing orders
    // and predictions.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    const SquadronList list = squadrons();
    const Selection targets = shipsOf({fighters[1]});
    const float values[2] = {7, 8};
    sendMoveOrder(list, vector3(1, 0, 0), vector3(), 0, false, false);
    sendHaltOrder(list, 0, true);
    sendAttackOrder(list, targets, false, 0, true);
    sendOrderScuttle(targets, 0);
    sendBuildOrder(builder->getEntID(), 0, 1, EntID(), 1);
    sendPauseQueueOrder(builder->getEntID(), 0, 0);
    sendPauseResearchOrder(0);
    sendResearchOrder(1, 0);
    sendPauseUniverse(true, 0);
    sendAlliance(0, 0, 1);
    sendSetTactics(list, 0x3, 0);
    sendShaderData(list, 0, 3, 2, 0, values);
    GameMsg_Chat chat;
    sendChatOrder(chat);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(builder->getBuildQueue()->isUIQueuePaused(0)) << "no prediction either";
    EXPECT_FALSE(universe->getPlayer(0)->m_ResearchManager.isUIPaused());
    // The tactics order above asked for 0x3, so a display still at 1 shows that it had no effect.
    EXPECT_EQ(fighters[0]->getSquadron()->m_displayedTactics, 1);

    // These four calls reach the hook even during playback, and in calling order, which the
    // indices below depend on.
    sendSurrenderOrder();
    sendCustomOrder(list, EntID(), 0);
    sendPlayerKickOrder(1);
    sendQueuePlayerDropOrder(1, 2);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0]->getType(), OrderType::Surrender);
    EXPECT_EQ(sent[1]->getType(), OrderType::Custom);

    sent.clear();
    // Starts at property 3 and writes two values, so 7 lands in property 3 and 8 in property 4.
    // The last fighter is checked, which shows that the list was worked through to its end.
    sendShaderData(list, 16, 3, 2, 0, values);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fighters[2]->getShaderProps()[3], 7.0f);
    EXPECT_EQ(fighters[2]->getShaderProps()[4], 8.0f);
    // Playback ends here to show that the rule for high player numbers holds without it: player
    // 200 writes 9 into property 5 and again sends nothing.
    Recorder::i()->setMode(Recorder::Mode_Off);
    const float more[1] = {9};
    sendShaderData(list, 200, 5, 1, 0, more);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fighters[0]->getShaderProps()[5], 9.0f);
}

}  // namespace
