// The legacy lock step without a device: receive queues widening and ordering packets, the sync
// vote, the lag meter and the speed controller as tables; then peers in one process over scripted
// sessions that deliver to each other at once, sending four-byte idle packets, running equal
// frames, dropping the peer whose word differs fifteen bundles after it went wrong, and refusing
// what a hostile peer sends while the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/SimSpeedController.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/legacy/Source/Engine/Network/LegacyNetWorlds.h"
#include "tests/legacy/Source/Engine/Network/MeshSession.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_lock_step {
namespace {

using Bytes = std::vector<uint8_t>;

// Built from the iterator range, so zero bytes inside a packet survive; a C string would stop at
// the first one.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The bare order with no sequence or count byte behind it. The chat and drop-player cases send
// this form, because those orders travel outside the bundles.
Bytes Serialized(const Order& order)
{
    std::ostringstream out;
    order.Serialize(out);
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

// A bundle's packet as a peer sends it: the bundle, the sequence byte and the count byte.
Bytes PacketOf(const FrameOrders& bundle, uint8_t sequence, uint8_t count = 0)
{
    std::ostringstream out;
    bundle.Serialize(out);
    const std::string text = out.str();
    Bytes bytes(text.begin(), text.end());
    // The two trailing bytes come last because the bundle in front varies in length: a reader
    // finds them from the end. An idle bundle is just its two-byte check word, which gives the
    // four-byte packet the tests expect.
    bytes.push_back(sequence);
    bytes.push_back(count);
    return bytes;
}

using QvTest::LockStepWorld;
using QvTest::MeshSession;

// The network works on this peer's own session and world, so both are declared before it and are
// destroyed after it. The world is a plain member and must not move once the network exists, which
// is why the mesh holds peers by pointer.
struct Peer {
    uint32_t id;
    std::unique_ptr<MeshSession> session;
    LockStepWorld world;
    std::unique_ptr<P2PNetwork> network;
    // The frames it ran: the frame and the tags of the orders run in it.
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> ran;
};

// Several peers in one process, advanced in turn by one thread. Each session keeps the address of
// this object's session list, so a mesh has to stay where it was built.
class Mesh {
public:
    // Peers with ids 10, 20, ...; the first hosts; slot i for the i-th.
    explicit Mesh(size_t count)
    {
        // The sessions are all created and listed first; joining waits for the second loop, when
        // every id is known.
        for (size_t i = 0; i < count; ++i) {
            auto peer = std::make_unique<Peer>();
            peer->id = static_cast<uint32_t>(10 * (i + 1));
            peer->session = std::make_unique<MeshSession>();
            peer->session->group = &sessions;
            sessions.push_back(peer->session.get());
            peers.push_back(std::move(peer));
        }
        for (auto& peer : peers) {
            peer->session->join(peer->id, peer->id == 10);
            for (auto& other : peers) {
                if (other->id != peer->id)
                    peer->session->join(other->id, other->id == 10);
            }
            // Every world gets the same id-to-slot table: 10 is slot 0, 20 is slot 1, 30 is slot
            // 2. Orders name slots while sessions name ids, so the peers would disagree about who
            // gave an order if these tables differed.
            for (size_t i = 0; i < peers.size(); ++i)
                peer->world.slots[peers[i]->id] = static_cast<int32_t>(i);
        }
    }
    // Kept apart from the constructor so that a test can still change a world, such as its words
    // or teams, before a network is built on it.
    void Start()
    {
        for (auto& peer : peers)
            peer->network = std::make_unique<P2PNetwork>(peer->session.get(), peer->world, false);
    }
    Peer* Find(uint32_t id)
    {
        for (auto& peer : peers) {
            if (peer->id == id)
                return peer.get();
        }
        return nullptr;
    }
    // One network period of every peer: the tick, then the frames it may run.
    void Tick()
    {
        // Peers take their turns in index order and packets arrive at once, so a later peer
        // already sees what an earlier one sent in this same tick. Peers may therefore differ by a
        // few frames when a test stops ticking. A peer marked gone neither sends nor runs.
        for (auto& peer : peers) {
            if (peer->session->gone)
                continue;
            peer->network->taskFunction(0.0f);
            while (peer->network->GetSimLoopCount() > 0) {
                // Set only around Execute, so that Watch credits an order to the peer that is
                // running it and ignores orders run at other times.
                s_running = peer.get();
                // The entry has to exist before Execute, since Watch appends to the last one, and
                // the frame number is read before the frame runs. If Execute returns false no
                // frame ran, so the entry is taken off again and this peer's turn ends.
                s_running->ran.push_back({peer->world.frame, {}});
                const bool ran = peer->network->Execute();
                s_running = nullptr;
                if (!ran) {
                    peer->ran.pop_back();
                    break;
                }
            }
        }
    }
    // The hook is one for the whole process and passes only the order, so the peer has to come
    // from s_running.
    static void Watch(const Order& order)
    {
        if (s_running == nullptr)
            return;
        const auto* tactics = dynamic_cast<const SetTacticsOrder*>(&order);
        // The tactics word serves as the tag by which tests recognise an order. An order of
        // another kind is recorded as 0xFFFFFFFF, so an unexpected one still shows up in the
        // comparison.
        s_running->ran.back().second.push_back(tactics != nullptr ? tactics->tacticsWord : 0xFFFFFFFFu);
    }

    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<MeshSession*> sessions;
    // Shared by all meshes, which is enough because only one peer runs at a time. It is null
    // outside the Execute call in Tick.
    static inline Peer* s_running = nullptr;
};

class LegacyLockStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world = std::make_unique<SimKit::World>(6);
        Recorder::i()->setMode(Recorder::Mode_Off);
        // The hook belongs to the process-wide session, not to the fixture, so TearDown has to
        // take it away again.
        SimHooks::session().orderExecuted = &Mesh::Watch;
    }
    void TearDown() override
    {
        // Both hooks are cleared here, also the chat hook that single tests install, so that no
        // later test calls into the lists and counters of an earlier one.
        SimHooks::session().orderExecuted = nullptr;
        SimHooks::session().chatLine = nullptr;
        m_world.reset();
    }
    std::unique_ptr<SimKit::World> m_world;
};


}  // namespace

TEST(LegacyLockStepQueue, PacketsWidenAgainstTheQueueAndInsertInSequence)
{
    struct Case {
        const char* name;
        uint32_t expected;
        std::vector<uint8_t> sequenceBytes;
        // The queue's sequences afterwards.
        std::vector<uint32_t> queued;
    };
    // The byte is read as a signed 8-bit distance from the low byte of the expected sequence. For
    // 300 that low byte is 0x2C: 0x2D is +1 and gives 301, 0x2B is -1 and gives 299, which is
    // already past. From 0, 0x7F is +127 but 0x80 is -128, so it counts as behind. From 254, byte
    // 0x00 is +2 and gives 256.
    const Case cases[] = {
        {"near 300: 0x2D is 301, 0x2B is 299 and dropped", 300, {0x2D, 0x2B}, {301}},
        {"the expected one itself", 300, {0x2C}, {300}},
        {"out of order, sorted", 0, {3, 1, 2, 0}, {0, 1, 2, 3}},
        {"across the wrap", 254, {0xFF, 0x00, 0x01, 0xFE}, {254, 255, 256, 257}},
        {"127 ahead is ahead, 128 ahead is behind", 0, {0x7F, 0x80}, {127}},
        {"a duplicate replaces the first copy", 5, {5, 6, 5}, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P2PNetwork::ReceiveQueue queue;
        queue.expected = c.expected;
        uint8_t marker = 0x80;
        // The braces list single characters, so the zeros count and each packet is four bytes
        // long. The first byte differs from packet to packet; the sequence under test is the
        // third.
        for (uint8_t byte : c.sequenceBytes)
            queue.OnReceive(std::string{static_cast<char>(++marker), 0x00, static_cast<char>(byte), 0x00});
        std::vector<uint32_t> queued;
        for (const auto& packet : queue.packets)
            queued.push_back(packet.sequence);
        EXPECT_EQ(queued, c.queued);
    }
    // The replacement keeps the later bytes; the count byte widens against the queue's count.
    P2PNetwork::ReceiveQueue queue;
    // From 250 (0xFA), byte 0x02 is +8 and would give 258, while 0xF0 is -10 and gives 240. Both
    // packets carry sequence 0, so the second replaces the first. Unlike a sequence, a count that
    // lies behind does not get the packet dropped.
    queue.orderCount = 250;
    queue.OnReceive(std::string{'\x81', 0, 0, static_cast<char>(0x02)});
    queue.OnReceive(std::string{'\x82', 0, 0, static_cast<char>(0xF0)});
    ASSERT_EQ(queue.packets.size(), 1u);
    EXPECT_EQ(queue.packets.front().bytes[0], '\x82');
    EXPECT_EQ(queue.packets.front().orderCount, 240u);
}

TEST(LegacyLockStepQueue, ConversionTakesTheExpectedPacketOnceAndNeverOverwritesABundle)
{
    FrameOrders bundle(0x12345678u);
    bundle.AddOrder(std::make_unique<SetTacticsOrder>(1, SquadronList(), 7));
    P2PNetwork::ReceiveQueue queue;
    // Sequence 1 arrives while 0 is expected. ConvertPackets still returns true: false stands for
    // a bundle that could not be read, not for having nothing to convert.
    queue.OnReceive(Text(PacketOf(bundle, 1)));
    EXPECT_TRUE(queue.ConvertPackets());
    EXPECT_EQ(queue.current, nullptr) << "sequence 1 waits for 0";
    EXPECT_EQ(queue.GapFreeCount(), 0);
    queue.OnReceive(Text(PacketOf(FrameOrders(5), 0)));
    EXPECT_EQ(queue.GapFreeCount(), 2);
    EXPECT_TRUE(queue.ConvertPackets());
    ASSERT_NE(queue.current, nullptr);
    EXPECT_EQ(queue.current->checkWord, FrameOrders::CheckWordOf(5));
    // Packet 1 is ready, but the bundle of sequence 0 has not been taken yet. Converting now would
    // lose a frame, so the packet stays queued and the expected sequence stays 1 until the test
    // empties the slot, as running the frame would.
    EXPECT_TRUE(queue.ConvertPackets());
    EXPECT_EQ(queue.current->checkWord, FrameOrders::CheckWordOf(5)) << "the unrun bundle stays";
    EXPECT_EQ(queue.expected, 1u);
    queue.current.reset();
    EXPECT_TRUE(queue.ConvertPackets());
    ASSERT_NE(queue.current, nullptr);
    EXPECT_EQ(queue.current->size(), 1u);
    EXPECT_EQ(queue.expected, 2u);

    // An empty packet becomes a bundle that does not vote; orders that cannot be read are named.
    queue.current.reset();
    // Inserted directly, because an empty packet has no trailing bytes from which OnReceive could
    // read a sequence.
    queue.InsertPacket({2, 0, ""});
    EXPECT_TRUE(queue.ConvertPackets());
    EXPECT_EQ(queue.current->checkWord, P2PNetwork::kEmptyCheckWord);
    queue.current.reset();
    Bytes broken = PacketOf(bundle, 3);
    // Removes the two trailing bytes and the last two bytes of the order; the sequence and count
    // are then put back. The packet therefore still lands at sequence 3, and only its order is cut
    // short.
    broken.resize(broken.size() - 4);
    broken.push_back(3);
    broken.push_back(0);
    queue.OnReceive(Text(broken));
    // The failure is reported, yet a bundle without orders takes the place of the broken one, so
    // there is still something to run for that sequence.
    EXPECT_FALSE(queue.ConvertPackets());
    EXPECT_EQ(queue.current->size(), 0u);
}

TEST(LegacyLockStepVote, TheMajorityStartsFromTheHostsWordAndOnlyLargerTalliesTakeOver)
{
    struct Case {
        const char* name;
        std::map<uint16_t, int32_t> tally;
        bool hostVotes;
        uint16_t hostWord;
        uint16_t majority;
    };
    // The rows fit a count that starts at one for the host's vote, not at the host's full tally,
    // and then walks the words in ascending order, where only a strictly larger tally takes over.
    // In the first row 0x0280 has 2 against 1 and takes the lead, and the host's own 0x0480 with 2
    // no longer beats it. Without a host vote the start is zero, so the smallest word wins a tie.
    const Case cases[] = {
        {"host X twice, smaller Y twice: Y", {{0x0280, 2}, {0x0480, 2}}, true, 0x0480, 0x0280},
        {"host X once, Y once: X", {{0x0280, 1}, {0x0480, 1}}, true, 0x0480, 0x0480},
        {"host X once, larger Y once: X", {{0x0480, 1}, {0x0880, 1}}, true, 0x0480, 0x0480},
        {"host X once, Y twice: Y", {{0x0480, 1}, {0x0880, 2}}, true, 0x0480, 0x0880},
        {"no host vote: the first word tallied", {{0x0280, 1}, {0x0480, 1}}, false, 0, 0x0280},
        {"nothing tallied: the host's word", {}, false, 0x0880, 0x0880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(P2PNetwork::Majority(c.tally, c.hostVotes, c.hostWord), c.majority);
    }
}

TEST(LegacySpeedController, TheTargetStartsAtThreeMovesByItsSamplesAndStaysWithinTwoAndFifteen)
{
    struct Case {
        const char* name;
        // Runs of (sample, times).
        std::vector<std::pair<int32_t, int32_t>> samples;
        int32_t target;
    };
    // A sample of 0 raises the target only after at least six samples since the start or the last
    // raise. Lowering takes a full hundred samples of which none is below 3, so one 2 among 99
    // fives is enough to prevent it. The last row starves fourteen times: twelve raises lead from
    // 3 to 15, and the other two meet the limit.
    const Case cases[] = {
        {"fresh", {}, 3},
        {"a starving sample right away changes nothing", {{0, 5}}, 3},
        {"five samples then starving: nothing", {{4, 5}, {0, 1}}, 3},
        {"six samples then starving: one up", {{4, 6}, {0, 1}}, 4},
        {"after the raise the count starts again", {{4, 6}, {0, 1}, {0, 3}}, 4},
        {"a hundred samples of at least 3 lower", {{3, 100}}, 2},
        {"but never below 2", {{3, 300}}, 2},
        {"a window dipping to 2 keeps the target", {{5, 99}, {2, 1}}, 3},
        {"starved often: at most 15", {{1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1},
                                       {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1},
                                       {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1}, {1, 6}, {0, 1}}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSpeedController controller;
        for (const auto& [sample, times] : c.samples) {
            for (int32_t i = 0; i < times; ++i)
                controller.CalculateTargetQueueSize(sample);
        }
        EXPECT_EQ(controller.getTargetQueueSize(), c.target);
    }
    // Any sequence keeps it within bounds.
    SimSpeedController controller;
    // A fixed seed makes each run the same, and the unsigned multiplication wraps by definition.
    // Samples are taken from the upper bits and lie between 0 and 7, so starving and well-filled
    // queues both occur.
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        controller.CalculateTargetQueueSize(static_cast<int32_t>((state >> 16) % 8));
        ASSERT_GE(controller.getTargetQueueSize(), 2);
        ASSERT_LE(controller.getTargetQueueSize(), 15);
    }
}

namespace {
// The smallest Task that can be created; the controller test needs only its period.
class PeriodTask : public Task {
public:
    int taskFunction(float) override { return 0; }
};
}  // namespace

TEST(LegacySpeedController, ThePeriodBendsTowardTheTargetWithinItsBounds)
{
    struct Case {
        const char* name;
        float period;
        int32_t ready;
        float expected;
    };
    const float u = UniverseUpdatePeriod;
    // Each row uses a new controller, so the target is 3. One frame short gives 0.75 + 0.255 =
    // 1.005 periods. On target, 1.1 moves half way to 1, which is 1.05. Two over gives 0.5 +
    // 0.4925 = 0.9925. The last two rows begin just inside a limit and have to end exactly on it.
    const Case cases[] = {
        // Target 3: one frame short wants 1.02 P, which comes in by a quarter.
        {"one short", u, 2, u * (0.75f + 0.25f * 1.02f)},
        {"on target", 1.1f * u, 3, 0.5f * 1.1f * u + 0.5f * u},
        {"two over: (1 + 0.005 x -3) P, half way", u, 5, 0.5f * u + 0.5f * (1.0f - 0.015f) * u},
        {"starving far below stops at 1.333", 1.33f * u, 0, 1.333f * u},
        {"far over stops at 0.8", 0.81f * u, 100, 0.8f * u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSpeedController controller;
        PeriodTask task;
        task.setPeriod(c.period);
        controller.Update(c.ready, 0, task);
        EXPECT_NEAR(task.getPeriod(), c.expected, 1e-6f);
    }
    EXPECT_NEAR(PERIOD_MIN, 0.8f * u, 1e-7f);
    EXPECT_NEAR(PERIOD_MAX, 1.333f * u, 1e-7f);
}

TEST_F(LegacyLockStep, APlayerTwelvePacketsBehindForTenChecksLagsUntilItsMeterFallsToNine)
{
    Mesh mesh(3);
    mesh.Start();
    P2PNetwork& network = *mesh.peers[0]->network;
    auto& queues = network.queues();
    // Packets are put into the queue directly and no network period runs, so nothing consumes
    // them: player 30 stays twelve ahead of player 20, whose queue is empty.
    for (uint32_t s = 0; s < 12; ++s)
        queues[30].InsertPacket({s, 0, "x"});
    std::vector<bool> answers;
    for (int i = 0; i < 10; ++i)
        answers.push_back(network.IsPlayerLagging(20));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, false, false, false, false, false, true}));
    EXPECT_FALSE(network.IsPlayerLagging(30)) << "ahead is not behind";
    // Eleven behind is within reach: the meter falls, and 9 is no longer lagging.
    queues[20].InsertPacket({0, 0, "x"});
    EXPECT_FALSE(network.IsPlayerLagging(20));
    // Only the other remote players count: the local queue far ahead makes nobody lag.
    Mesh two(2);
    two.Start();
    // Id 10 is this peer itself. Its queue is forty packets ahead, far past the twelve that count
    // as lagging, and thirty checks are three times what the meter needs, so counting the local
    // queue would show.
    for (uint32_t s = 0; s < 40; ++s)
        two.peers[0]->network->queues()[10].InsertPacket({s, 0, "x"});
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(two.peers[0]->network->IsPlayerLagging(20));
    EXPECT_FALSE(network.IsPlayerLagging(99)) << "an id without a queue";
}

TEST_F(LegacyLockStep, IdlePeersSendFourBytePacketsFifteenAheadFoldingTheirWords)
{
    Mesh mesh(2);
    mesh.Start();
    Peer& host = *mesh.peers[0];
    // Calls the network period directly instead of Mesh::Tick, because Tick would also run frames
    // and thereby make room for more bundles. Twenty periods are more than the window holds, so
    // the sending has to stop by itself.
    for (int i = 0; i < 20; ++i) {
        host.network->taskFunction(0.0f);
        mesh.peers[1]->network->taskFunction(0.0f);
    }
    // Nothing runs yet: fourteen bundles out, the fifteenth filled and waiting.
    ASSERT_EQ(host.session->sent.size(), 14u);
    for (size_t k = 0; k < host.session->sent.size(); ++k) {
        const auto& sent = host.session->sent[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(sent.to, 0u);
        EXPECT_EQ(sent.mode, Net::SendMode::ReliableUnordered);
        EXPECT_EQ(sent.priority, Net::SendPriority::Normal);
        // No frame has run, so every bundle folds the word of the starting state. The packet
        // carries it low byte first, then the sequence, then a count of 0 because no order was
        // queued.
        const uint16_t check = FrameOrders::CheckWordOf(0x1000);
        EXPECT_EQ(sent.bytes, (Bytes{static_cast<uint8_t>(check & 0xFF), static_cast<uint8_t>(check >> 8),
                                     static_cast<uint8_t>(k), 0}));
    }
    EXPECT_TRUE(host.network->syncWords().empty());
    EXPECT_EQ(host.network->framesReady(), 14);
    // The frames run, each adding a word: the bundle of sequence k >= 15 folds the word after k - 15.
    for (int f = 0; f < 3; ++f) {
        // Run by hand, one at a time, so that three words are added while no period passes in
        // between.
        ASSERT_EQ(host.network->GetSimLoopCount(), 1);
        ASSERT_TRUE(host.network->Execute());
    }
    // Three frames made room, but one period sends one bundle.
    host.network->taskFunction(0.0f);
    ASSERT_EQ(host.session->sent.size(), 15u);
    // Bundle 14 still folds the word of the start; bundle 15 the word after frame 0.
    const Bytes fifteenth = host.session->sent.back().bytes;
    EXPECT_EQ(fifteenth[0] | fifteenth[1] << 8, FrameOrders::CheckWordOf(0x1000));
    EXPECT_EQ(fifteenth[2], 14);
    // A paused universe sends nothing; a send the session refuses is sent again later.
    host.world.paused = true;
    host.network->taskFunction(0.0f);
    EXPECT_EQ(host.session->sent.size(), 15u);
    host.world.paused = false;
    // The refused bundle must keep its sequence. If it took a new one, the other peers would wait
    // for 15 without end; so nextSequence stays at 15 here and moves to 16 only once the session
    // accepts the packet.
    host.session->refuseSends = true;
    host.network->taskFunction(0.0f);
    EXPECT_EQ(host.network->nextSequence(), 15u);
    host.session->refuseSends = false;
    host.network->taskFunction(0.0f);
    EXPECT_EQ(host.network->nextSequence(), 16u);
    const Bytes sixteenth = host.session->sent.back().bytes;
    EXPECT_EQ(sixteenth[0] | sixteenth[1] << 8, FrameOrders::CheckWordOf(0x1000 + 1));
    EXPECT_EQ(sixteenth[2], 15);
}

TEST_F(LegacyLockStep, PeersRunTheSameOrdersInTheSameFramesInIdOrder)
{
    for (size_t players : {2u, 3u, 4u}) {
        SCOPED_TRACE(players);
        Mesh mesh(players);
        mesh.Start();
        for (int tick = 0; tick < 60; ++tick) {
            // The tag is 100 times the slot plus the tick, and ticks stay below 60, so dividing by
            // 100 gives the slot back. Each peer sends on every third tick, shifted by its index.
            for (size_t i = 0; i < players; ++i) {
                if ((tick + static_cast<int>(i)) % 3 == 0)
                    mesh.peers[i]->network->SendOrder(
                        std::make_unique<SetTacticsOrder>(static_cast<uint32_t>(i), SquadronList(), 100 * i + tick));
            }
            // Pause orders never travel in a network game.
            mesh.peers[0]->network->SendOrder(std::make_unique<PauseOrder>(0));
            mesh.Tick();
        }
        const auto& reference = mesh.peers[0]->ran;
        ASSERT_GT(reference.size(), 30u);
        size_t orders = 0;
        for (const auto& [frame, tags] : reference) {
            orders += tags.size();
            // Strictly less, so this also requires that a player has at most one order in a frame.
            for (size_t t = 1; t < tags.size(); ++t)
                EXPECT_LT(tags[t - 1] / 100, tags[t] / 100) << "players in ascending id order";
        }
        EXPECT_GT(orders, 10u);
        for (size_t i = 1; i < players; ++i) {
            const auto& other = mesh.peers[i]->ran;
            // The peers need not have run equally many frames when the ticking stops, so only the
            // common part is compared. The minimum length asserted next keeps a stalled peer from
            // passing with nothing compared.
            const size_t n = std::min(other.size(), reference.size());
            ASSERT_GT(n, 30u);
            for (size_t f = 0; f < n; ++f)
                EXPECT_EQ(other[f], reference[f]) << "peer " << i << " frame " << f;
        }
        for (const auto& peer : mesh.peers)
            EXPECT_EQ(peer->world.dumps, 0);
    }
}

TEST_F(LegacyLockStep, AWordThatDiffersDropsItsPeerFifteenBundlesLaterAndThatPeerHolds)
{
    // The wrong peer is the last one and so never the host. With three players two words stand
    // against one; with two the tally is one each, and the tie goes to the host's word.
    for (size_t players : {2u, 3u}) {
        SCOPED_TRACE(players);
        Mesh mesh(players);
        const uint32_t wrongFrom = 20;
        Peer& wrong = *mesh.peers.back();
        // The words agree below frame 20. The word for 20 is taken once frame 19 has run, and
        // bundle k folds the word after frame k - 15, so bundle 34 is the first that differs.
        // Frames 0 to 33 have run by then, which makes the 34 expected below.
        wrong.world.word = [&](uint32_t frame) { return frame >= wrongFrom ? 0x7000u + frame : 0x1000u + frame; };
        mesh.Start();
        for (int tick = 0; tick < 80; ++tick)
            mesh.Tick();
        // Its first different word was computed after frame 19 ran and travels in bundle 34,
        // whose frame is the one the vote stops.
        EXPECT_EQ(wrong.ran.size(), wrongFrom + 14);
        EXPECT_TRUE(wrong.network->droppedLocal());
        EXPECT_EQ(wrong.world.errors, 1) << "message 1206, once";
        EXPECT_EQ(wrong.world.dumps, 1);
        // The two sides react differently: the one voted out stops and shows an error, while the
        // others remove its player and its queue, because a queue that no longer fills would hold
        // them up.
        EXPECT_EQ(wrong.network->queues().size(), players) << "the dropped peer keeps its queues";
        for (size_t i = 0; i + 1 < players; ++i) {
            Peer& good = *mesh.peers[i];
            EXPECT_EQ(good.world.dumps, 1);
            EXPECT_EQ(good.world.killed, (std::vector<uint32_t>{wrong.id}));
            EXPECT_EQ(good.network->queues().count(wrong.id), 0u);
            EXPECT_GT(good.ran.size(), wrongFrom + 30) << "the others play on";
        }
    }
}

TEST_F(LegacyLockStep, APlayerWhoLeavesLosesItsQueueAndTheOthersPlayOn)
{
    Mesh mesh(3);
    mesh.Start();
    for (int tick = 0; tick < 20; ++tick)
        mesh.Tick();
    // Both halves are needed: the flag stops the peer in Tick, and leave tells each of the others.
    // Here both hear of it between the same two ticks.
    mesh.peers[2]->session->gone = true;
    for (size_t i = 0; i < 2; ++i)
        mesh.peers[i]->session->leave(30);
    const size_t before = mesh.peers[0]->ran.size();
    for (int tick = 0; tick < 40; ++tick)
        mesh.Tick();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(mesh.peers[i]->network->queues().count(30), 0u);
        EXPECT_EQ(mesh.peers[i]->world.killed, (std::vector<uint32_t>{30}));
    }
    EXPECT_GT(mesh.peers[0]->ran.size(), before + 30);
    const size_t n = std::min(mesh.peers[0]->ran.size(), mesh.peers[1]->ran.size());
    for (size_t f = 0; f < n; ++f)
        EXPECT_EQ(mesh.peers[0]->ran[f], mesh.peers[1]->ran[f]) << f;
}

TEST_F(LegacyLockStep, ALeaversLastBundlesRunEverywhereAndItsPlayerGoesOnOneFrameWhenEverThePeersHearOfIt)
{
    // How many ticks after the first survivor the second hears that the third peer left.
    for (int lateBy : {0, 1, 3, 8}) {
        SCOPED_TRACE(lateBy);
        Mesh mesh(3);
        mesh.Start();
        for (int tick = 0; tick < 20; ++tick)
            mesh.Tick();
        Peer& leaver = *mesh.peers[2];
        // The order waits for the next bundle, so one more network period is run to send it before
        // the peer goes. The leaver itself does not run that frame.
        leaver.network->SendOrder(std::make_unique<SetTacticsOrder>(2, SquadronList(), 77));
        leaver.network->taskFunction(0.0f);
        leaver.session->gone = true;
        mesh.peers[0]->session->leave(leaver.id);
        // With a delay of 0 both survivors know before the first tick. With 8 the second one runs
        // eight ticks in which only the first has heard of the leaving.
        for (int tick = 0; tick < 40; ++tick) {
            if (tick == lateBy)
                mesh.peers[1]->session->leave(leaver.id);
            mesh.Tick();
        }
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const Peer& peer = *mesh.peers[i];
            EXPECT_EQ(peer.world.killed, (std::vector<uint32_t>{leaver.id}));
            EXPECT_EQ(peer.network->queues().count(leaver.id), 0u);
            bool ranLast = false;
            for (const auto& [frame, tags] : peer.ran)
                ranLast = ranLast || std::find(tags.begin(), tags.end(), 77u) != tags.end();
            EXPECT_TRUE(ranLast) << "the leaver's last order ran";
        }
        // The frame of the removal has to be equal on both, whatever the tick at which each was
        // told; otherwise their worlds would part from there on.
        EXPECT_EQ(mesh.peers[0]->world.killedAt, mesh.peers[1]->world.killedAt);
        const size_t n = std::min(mesh.peers[0]->ran.size(), mesh.peers[1]->ran.size());
        EXPECT_GT(n, 40u) << "the others play on";
        for (size_t f = 0; f < n; ++f)
            EXPECT_EQ(mesh.peers[0]->ran[f], mesh.peers[1]->ran[f]) << f;
    }
}

TEST_F(LegacyLockStep, WhatAHostilePeerSendsIsRefusedNamedAndTheGameGoesOn)
{
    // Static, so that the lambda in the hook can reach the list without capturing it. The list
    // therefore outlives a row and is cleared for each.
    static std::vector<GameMsg_Chat> lines;
    lines.clear();
    SimHooks::session().chatLine = [](const GameMsg_Chat& chat) { lines.push_back(chat); };
    struct Case {
        const char* name;
        // From the joiner (slot 1) to the host, at the given sequence (0xFF: not a bundle).
        std::function<Bytes()> bytes;
        // Null marks bytes that must be accepted; otherwise the exact text under which the refusal
        // is recorded for the joiner.
        const char* reason;
        size_t chats;
    };
    const auto chatFrom = [](uint8_t claimed) {
        GameMsg_Chat chat;
        chat.from = claimed;
        chat.kind = CMT_All;
        chat.text = L"hi";
        return Serialized(ChatOrder(chat));
    };
    // Names the joiner's true slot, so that only the kind or the text can be the ground for
    // refusing the line.
    const auto chatOf = [](ChatMsgType kind, const std::wstring& text) {
        GameMsg_Chat chat;
        chat.from = 1;
        chat.kind = kind;
        chat.text = text;
        return Serialized(ChatOrder(chat));
    };
    // The last two chat rows hold the limit from both sides: kMaxText characters are accepted, one
    // more is refused.
    const Case cases[] = {
        {"a two-byte packet", [] { return Bytes{0x80, 0x00}; }, "a packet shorter than 4 bytes", 0},
        {"a three-byte packet", [] { return Bytes{0x81, 0x00, 0x00}; }, "a packet shorter than 4 bytes", 0},
        {"an order for the host's slot",
         [] {
             // The word equals the one an idle peer folds at the start, so the vote has nothing to
             // object to and the slot of the order is what decides. Had the order run, tag 666
             // would appear in the host's frames.
             FrameOrders bundle(0x1000);
             bundle.AddOrder(std::make_unique<SetTacticsOrder>(0, SquadronList(), 666));
             return PacketOf(bundle, 0);
         },
         "orders for another player's slot", 0},
        {"a bundle whose orders cannot be read", [] { return Bytes{0x80, 0x10, 0x7E, 0xFF, 0xFF, 0x00, 0x00}; },
         "a bundle with unreadable orders", 0},
        {"a drop order from a joiner", [] { return Serialized(DropPlayerOrder(1, 10)); }, "a drop-player order not from the host", 0},
        {"an unreadable chat", [] { return Bytes{0x5C, 0xFF}; }, "an unreadable chat or drop-player order", 0},
        {"a chat claiming the host's slot", [&] { return chatFrom(0); }, nullptr, 1},
        {"an echo line from a peer", [&] { return chatOf(CMT_PrivateCopy, L"hi"); }, "a chat line of a kind peers do not send", 0},
        {"a system line from a peer", [&] { return chatOf(CMT_LocalNotice, L"hi"); }, "a chat line of a kind peers do not send", 0},
        {"a cut chat",
         [&] {
             Bytes bytes = chatOf(CMT_All, L"a longer line");
             bytes.resize(bytes.size() - 3);
             return bytes;
         },
         "an unreadable chat or drop-player order", 0},
        {"an overlong chat", [&] { return chatOf(CMT_All, std::wstring(ChatOrder::kMaxText + 1, L'x')); },
         "an unreadable chat or drop-player order", 0},
        {"a chat of the longest text", [&] { return chatOf(CMT_All, std::wstring(ChatOrder::kMaxText, L'x')); }, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        Mesh mesh(2);
        mesh.Start();
        Peer& host = *mesh.peers[0];
        Peer& joiner = *mesh.peers[1];
        // The hostile bytes arrive first, then the joiner plays on as it should.
        host.session->receive(joiner.id, c.bytes());
        for (int tick = 0; tick < 40; ++tick)
            mesh.Tick();
        if (c.reason != nullptr)
            EXPECT_TRUE(host.network->refusals().WasTold(joiner.id, c.reason)) << c.reason;
        else
            EXPECT_EQ(host.network->refusals().Told(), 0u);
        // Neither side queues a game order in these rows, so any tag at all would come from the
        // injected bytes. The joiner is not removed either: a refusal costs the message, not the
        // player.
        for (const auto& [frame, tags] : host.ran)
            EXPECT_EQ(tags, std::vector<uint32_t>{}) << "nothing of it ran";
        EXPECT_GT(host.ran.size(), 20u) << "the game goes on";
        EXPECT_EQ(host.world.killed, std::vector<uint32_t>{});
        ASSERT_EQ(lines.size(), c.chats);
        for (const GameMsg_Chat& line : lines)
            EXPECT_EQ(line.from, 1) << "the sender is who the session says";
    }
}

TEST_F(LegacyLockStep, OrdersGoByTheirKindAndChatByItsScope)
{
    Mesh mesh(4);
    // Slots 0 and 2 form one team and 1 and 3 the other, so a team line from the host goes to id
    // 30 alone and not back to the host.
    for (auto& peer : mesh.peers)
        peer->world.teams = {0, 1, 0, 1};
    mesh.Start();
    static int shown = 0;
    shown = 0;
    SimHooks::session().chatLine = [](const GameMsg_Chat&) { ++shown; };
    Peer& host = *mesh.peers[0];
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Order>()> order;
        // The session ids addressed, in the order of sending; 0 stands for everyone. Slot 3 is id
        // 40, and slot 5 has no player, so that line goes nowhere.
        std::vector<uint32_t> to;
        Net::SendPriority priority;
        uint32_t queued;
    };
    const auto chat = [](ChatMsgType kind, uint8_t to) {
        GameMsg_Chat line;
        line.kind = kind;
        line.to = to;
        line.text = L"abc";
        return std::make_unique<ChatOrder>(line);
    };
    const Case cases[] = {
        {"pause", [] { return std::make_unique<PauseOrder>(0); }, {}, Net::SendPriority::Normal, 0},
        {"a drop: to everyone at once", [] { return std::make_unique<DropPlayerOrder>(0, 30); }, {0}, Net::SendPriority::High, 0},
        {"chat to a human slot", [&] { return chat(CMT_Player, 3); }, {40}, Net::SendPriority::Low, 0},
        {"chat to an empty slot", [&] { return chat(CMT_Player, 5); }, {}, Net::SendPriority::Low, 0},
        {"chat to the team", [&] { return chat(CMT_Team, 0); }, {30}, Net::SendPriority::Low, 0},
        {"chat to all", [&] { return chat(CMT_All, 0); }, {0}, Net::SendPriority::Low, 0},
        {"a game order: into the bundle", [] { return std::make_unique<SetTacticsOrder>(0, SquadronList(), 1); }, {},
         Net::SendPriority::Normal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No network period runs in this test, so what is listed after this was sent by SendOrder
        // itself, and a queued game order stays in the outgoing bundle. That is why the count is
        // compared with the one before.
        host.session->sent.clear();
        const int shownBefore = shown;
        const uint32_t before = host.network->outgoing().size();
        host.network->SendOrder(c.order());
        std::vector<uint32_t> to;
        for (const auto& sent : host.session->sent) {
            to.push_back(sent.to);
            EXPECT_EQ(sent.mode, Net::SendMode::Reliable);
            EXPECT_EQ(sent.priority, c.priority);
        }
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(host.network->outgoing().size() - before, c.queued);
        // Rows are told apart by their name: one that begins with "chat" must show exactly one
        // line on the host, even when nobody receives it. Renaming a row changes what is expected
        // of it.
        EXPECT_EQ(shown - shownBefore, std::string(c.name).rfind("chat", 0) == 0 ? 1 : 0) << "a chat shows at once";
    }
}

}  // namespace legacy_lock_step
