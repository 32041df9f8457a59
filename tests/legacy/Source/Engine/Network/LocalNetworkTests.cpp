// The legacy networks of games without peers and the order feedback: the local network runs each
// frame's bundle one step after its orders were sent, in sending order; a recording keeps every
// order before it is queued and plays back through the playback network to the same frames; the
// feedback shows each squadron's own station or target and withdraws the oldest when an order
// arrives.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_local_network {
namespace {

// What ran: the universe's frame and the order's tag (a tactics order's value, over no squadrons,
// changes nothing but names itself).
struct Ran {
    uint32_t frame;
    uint32_t tag;
    bool operator==(const Ran& other) const { return frame == other.frame && tag == other.tag; }
};

std::vector<Ran> g_ran;
INetwork* g_network = nullptr;
// Orders to send while the frame's orders run: they belong to the next frame.
std::vector<uint32_t> g_sendWhileRunning;

std::unique_ptr<Order> Tagged(uint32_t tag) { return std::make_unique<SetTacticsOrder>(tag % 6, SquadronList(), tag); }

void Watch(const Order& order)
{
    const auto* tactics = dynamic_cast<const SetTacticsOrder*>(&order);
    g_ran.push_back({universe->m_frameCount, tactics != nullptr ? tactics->tacticsWord : 0xFFFFFFFFu});
    std::vector<uint32_t> more;
    more.swap(g_sendWhileRunning);
    for (uint32_t tag : more)
        g_network->SendOrder(Tagged(tag));
}

class LegacyLocalNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world = std::make_unique<SimKit::World>(2);
        g_ran.clear();
        g_sendWhileRunning.clear();
        Recorder::release();
        SimHooks::session().orderExecuted = &Watch;
    }
    void TearDown() override
    {
        SimHooks::session().orderExecuted = nullptr;
        SimHooks::session().sendOrder = nullptr;
        g_network = nullptr;
        Recorder::release();
        m_world.reset();
    }

    // Sends, frame by frame, the tags of each row, then runs the frame; `frames` frames in all.
    std::vector<Ran> Run(INetwork& network, const std::vector<std::vector<uint32_t>>& script, uint32_t frames)
    {
        g_network = &network;
        for (uint32_t frame = 0; frame < frames; ++frame) {
            if (frame < script.size()) {
                for (uint32_t tag : script[frame])
                    network.SendOrder(Tagged(tag));
            }
            EXPECT_EQ(network.GetSimLoopCount(), 1);
            EXPECT_TRUE(network.Execute());
        }
        return g_ran;
    }

    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world;
};

TEST_F(LegacyLocalNetwork, EachOrderRunsOneStepAfterItIsSentInSendingOrder)
{
    DummyNetwork network;
    universe->m_frameCount = 10;
    const FrameOrders* pending = network.PeekNextFrameOrders();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->checkWord, 0x0080);
    EXPECT_FALSE(network.IsPlayerLagging(0));

    network.SendOrder(Tagged(1));
    network.SendOrder(Tagged(2));
    network.SendOrder(nullptr);
    ASSERT_EQ(network.PeekNextFrameOrders()->size(), 2u);
    EXPECT_TRUE(g_ran.empty()) << "nothing runs on sending";

    // Orders sent while a frame runs go to the next one.
    g_network = &network;
    g_sendWhileRunning = {3};
    const std::vector<Ran> ran = Run(network, {{}, {4, 5}, {}}, 3);
    const std::vector<Ran> want = {{11, 1}, {11, 2}, {12, 3}, {12, 4}, {12, 5}};
    EXPECT_EQ(ran, want);
    EXPECT_EQ(universe->m_frameCount, 13u);
    EXPECT_EQ(network.PeekNextFrameOrders()->size(), 0u);
}

TEST_F(LegacyLocalNetwork, ARecordingKeepsEveryOrderBeforeItIsQueuedAndPlaysBackToTheSameFrames)
{
    QvTest::TempDir profile;
    QvTest::AliasFolder player("player", profile.Path());
    const std::string temp = profile / "playback/temp/recGame-temp.rec";
    const bool hadSettings = GameSettings::Started();
    const std::vector<std::vector<uint32_t>> script = {{1}, {}, {2, 3}, {4}, {}, {}};
    std::vector<Ran> live;
    {
        Recorder::i()->setMode(Recorder::Mode_Record);
        Recorder::i()->saveGameSettings();
        DummyNetwork network;
        universe->m_frameCount = 0;
        g_network = &network;
        for (uint32_t frame = 0; frame < script.size(); ++frame) {
            for (uint32_t tag : script[frame])
                network.SendOrder(Tagged(tag));
            network.Execute();
        }
        live = g_ran;
        // The game's end closes the recording at the frame it reached.
        Recorder::shutdownRecorderInGame();
    }
    ASSERT_EQ(live.size(), 4u);
    const std::string recorded = QvTest::ReadFile(temp);
    // Each order kept under the frame it was sent in, before it ran.
    std::vector<uint32_t> sentOn;
    for (size_t at = RecordedGame::kHeaderSize; at + 8 <= recorded.size();) {
        uint32_t frame = 0, length = 0;
        std::memcpy(&frame, recorded.data() + at, 4);
        std::memcpy(&length, recorded.data() + at + 4, 4);
        sentOn.push_back(frame);
        at += 8 + length;
    }
    EXPECT_EQ(sentOn, (std::vector<uint32_t>{0, 2, 2, 3}));

    // A network made while nothing records keeps nothing.
    {
        DummyNetwork quiet;
        quiet.SendOrder(Tagged(9));
    }
    EXPECT_EQ(QvTest::ReadFile(temp), recorded);

    // Played back from frame 0: the recorder hands each frame's orders to the order road, which
    // takes them to the playback network.
    g_ran.clear();
    universe->m_frameCount = 0;
    ASSERT_EQ(Recorder::i()->loadRecordedGame("temp\\recGame-temp.rec", false), Recorder::Status_Loaded);
    PlaybackNetwork playback;
    g_network = &playback;
    SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool fromRecording) {
        EXPECT_TRUE(fromRecording);
        g_network->SendOrder(std::move(order));
    };
    uint32_t frames = 0;
    while (playback.Execute() && frames < 100)
        ++frames;
    EXPECT_EQ(frames, script.size());
    EXPECT_EQ(g_ran, live);
    // Past the end nothing runs and the frame holds.
    const uint32_t held = universe->m_frameCount;
    EXPECT_FALSE(playback.Execute());
    EXPECT_EQ(universe->m_frameCount, held);
    EXPECT_EQ(g_ran, live);
    if (!hadSettings)
        GameSettings::Shutdown();
}

TEST_F(LegacyLocalNetwork, APlaybackWithNothingRecordedRunsNoFrame)
{
    Recorder::i()->setMode(Recorder::Mode_Playback);
    PlaybackNetwork playback;
    universe->m_frameCount = 5;
    EXPECT_EQ(Recorder::i()->playRecordedGame(5), Recorder::Play_Failed);
    EXPECT_FALSE(playback.Execute());
    EXPECT_EQ(universe->m_frameCount, 5u);
}

// ---- The order feedback ----

class LegacyOrderFeedback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(2);
        for (const char* name : {"alpha", "beta", "gamma"}) {
            Squadron* squadron = EntFactory::instance()->createSquadron(name, "Lancer", 0, 1);
            ASSERT_NE(squadron, nullptr);
            squadron->m_Ships[0]->setPosition(vector3(300.0f * static_cast<float>(m_squadrons.size()), 0.0f, 0.0f));
            m_squadrons.push_back(squadron);
            m_list.push_back(squadron);
        }
        m_list.remove(m_squadrons[2]);
        m_targets.push_back(m_squadrons[2]->m_Ships[0]);
    }
    void TearDown() override { m_world.reset(); }

    static std::vector<OrderFeedbackInfo> Feedback(const Squadron* squadron)
    {
        return std::vector<OrderFeedbackInfo>(squadron->m_orderFeedback.begin(), squadron->m_orderFeedback.end());
    }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world;
    std::vector<Squadron*> m_squadrons;
    SquadronList m_list;
    Selection m_targets;
    UIProxy m_proxy;
};

TEST_F(LegacyOrderFeedback, AMoveShowsEachSquadronsOwnStationAndAnAttackMoveShowsAttackMove)
{
    for (const bool attackMove : {false, true}) {
        SCOPED_TRACE(attackMove);
        const MoveOrder move(0, m_list, vector3(0.0f, 0.0f, 5000.0f), vector3(0.0f, 0.0f, 0.0f), attackMove, true);
        vector3 heading;
        std::vector<SquadInfo> plan;
        move.GenerateDestinations(heading, plan);
        ASSERT_EQ(plan.size(), 2u);
        m_proxy.OnOrderSend(&move);
        for (const SquadInfo& info : plan) {
            const std::vector<OrderFeedbackInfo> shown = Feedback(info.squadron);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].kind, attackMove ? 20u : 1u);
            EXPECT_EQ(shown[0].squadron, info.squadron);
            EXPECT_FALSE(shown[0].hasTarget);
            EXPECT_EQ(shown[0].point.x, info.destination.x);
            EXPECT_EQ(shown[0].point.y, info.destination.y);
            EXPECT_EQ(shown[0].point.z, info.destination.z);
        }
        m_proxy.OnOrderReceived(&move);
        for (const Squadron* squadron : m_list)
            EXPECT_TRUE(squadron->m_orderFeedback.empty());
    }
}

TEST_F(LegacyOrderFeedback, OrdersOnAnObjectOrASelectionShowTheirCommandKindAndAReceivedOrderPopsTheOldest)
{
    const EntID target = m_targets[0]->getEntID();
    const DockOrder dock(0, m_list, target);
    const AttackOrder attack(0, m_list, m_targets, false);
    const SetRallyPointOrder rally(0, m_list, vector3(1.0f, 2.0f, 3.0f));
    const HaltOrder halt(0, m_list, true);
    const DockOrder dockNowhere(0, m_list, EntID());
    const ResourceOrder harvestNothing(0, m_list, Selection());
    for (const Order* order : std::initializer_list<const Order*>{&dock, &attack, &rally, &halt, &dockNowhere, &harvestNothing})
        m_proxy.OnOrderSend(order);

    for (const Squadron* squadron : m_list) {
        const std::vector<OrderFeedbackInfo> shown = Feedback(squadron);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].kind, 4u);
        EXPECT_TRUE(shown[0].hasTarget);
        EXPECT_EQ(shown[0].target.getID(), target.getID());
        EXPECT_EQ(shown[1].kind, 2u);
        EXPECT_EQ(shown[1].target.getID(), target.getID());
        // A rally point has no command kind of its own and shows at its point.
        EXPECT_EQ(shown[2].kind, 0u);
        EXPECT_FALSE(shown[2].hasTarget);
        EXPECT_EQ(shown[2].point.z, 3.0f);
    }
    EXPECT_TRUE(m_squadrons[2]->m_orderFeedback.empty());

    // The halt has no feedback and withdraws none; the dock's arrival withdraws the oldest.
    m_proxy.OnOrderReceived(&halt);
    EXPECT_EQ(Feedback(m_list[0]).size(), 3u);
    m_proxy.OnOrderReceived(&dock);
    for (const Squadron* squadron : m_list) {
        const std::vector<OrderFeedbackInfo> shown = Feedback(squadron);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].kind, 2u);
    }
    for (int i = 0; i < 4; ++i)
        m_proxy.OnOrderReceived(&attack);
    EXPECT_TRUE(m_list[0]->m_orderFeedback.empty());
    m_proxy.OnOrderSend(nullptr);
    m_proxy.OnOrderReceived(nullptr);
}

}  // namespace
}  // namespace legacy_local_network
