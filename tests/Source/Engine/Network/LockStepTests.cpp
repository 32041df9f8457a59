// The lock-step network: receive queues (trailer widening, duplicates, gap filling), the sync vote,
// the drop list and drop frame, and whole matches of several networks in one process on a virtual
// clock: bundles in ascending id, orders outside the lock step, desyncs, dead players and the drop
// protocol, and the orders a peer may not give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "Source/Engine/Orders.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Source/Engine/Network/NetKit.h"

using NetKit::Match;
using NetKit::Peer;

namespace {

// A serialized bundle for the receive queue tests. These look at counts, numbers and frames alone,
// so any order kind does; `framesAhead` says how many frames beyond `frame` the sender has ready,
// so (1, 5, 3, 1) makes the queue report frameNow 5 and frameMax 8.
std::string Bundle(uint32_t syncWord, uint32_t frame, int framesAhead, int orders)
{
    FrameOrders bundle(syncWord, frame, framesAhead);
    for (int i = 0; i < orders; ++i)
        bundle.AddOrder(std::make_unique<PauseResearchOrder>(0));
    std::ostringstream out;
    bundle.Serialize(out);
    return out.str();
}

// The bytes a peer would receive: the bundle and a two-byte trailer with the low bytes of the
// packet number and of the order count. `orderCount` counts the orders given before this packet,
// not those in it, so packet 0 carries 0 even when it holds three orders.
std::string Sent(uint32_t number, uint32_t orderCount, const std::string& bundle)
{
    return P2PNetwork::Packet(number, orderCount, bundle).data;
}

// The numbers in the order the queue holds them, fillers included, so one comparison checks
// sorting, duplicates and gap filling together.
std::vector<uint32_t> Numbers(const P2PNetwork::ReceiveQueue& queue)
{
    std::vector<uint32_t> numbers;
    for (const auto& packet : queue.packets)
        numbers.push_back(packet.number);
    return numbers;
}

// ---- Receive queues ------------------------------------------------------------------------------

TEST(ReceiveQueue, TrailerBytesWidenToTheNearestNumbers)
{
    struct Case {
        // `next` and `expected` are what the receiver waits for, the two bytes are what arrives,
        // and the last two fields are the full values wanted. In the second case 250 ends in 0xFA,
        // so 0xFC is 2 ahead and gives 252; 1000 ends in 0xE8, so 0xEA is 2 ahead and gives 1002.
        uint32_t next;
        uint32_t expected;
        uint8_t numberByte;
        uint8_t countByte;
        uint32_t number;
        uint32_t count;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {250, 1000, 0xFC, 0xEA, 252, 1002},
        {254, 0x1FE, 0x02, 0x01, 258, 0x201},       // both wrap past a byte boundary
        {300, 700, 0x2C, 0xBC, 300, 700},
        {0x1000, 0x10, 0x7F, 0x0F, 0x107F, 0x0F},  // 127 ahead, one order behind
        {0x1000, 0, 0x80, 0, 0x0F80, 0},            // 128 ahead reads as 128 behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        P2PNetwork::ReceiveQueue queue;
        queue.nextPacketNumber = c.next;
        queue.expectedOrderCount = c.expected;
        // The trailer is appended by hand instead of through Sent(), so that each case sets the
        // two bytes directly.
        std::string data = Bundle(7, 1, 0, 0);
        data.push_back(static_cast<char>(c.numberByte));
        data.push_back(static_cast<char>(c.countByte));
        const uint32_t number = queue.OnReceive(data);
        EXPECT_EQ(number, c.number);
        // The signed difference tells a number ahead from one behind: 0x107F - 0x1000 is +127 and
        // is queued, while 0x0F80 - 0x1000 is -128 and must be dropped. An unsigned comparison of
        // the difference with zero would take both as ahead.
        if (static_cast<int32_t>(c.number - c.next) >= 0) {
            ASSERT_FALSE(queue.packets.empty());
            // back() is the packet just received, as the queue is sorted and nothing with a higher
            // number is in it.
            EXPECT_EQ(queue.packets.back().orderCount, c.count);
        } else {
            EXPECT_TRUE(queue.packets.empty()) << "a number below the next is consumed already";
        }
    }
    P2PNetwork::ReceiveQueue queue;
    // One byte cannot hold the two of the trailer, so there is no number to widen; the answer is
    // 0xFFFFFFFF and the queue stays empty.
    EXPECT_EQ(queue.OnReceive("\x85"), 0xFFFFFFFFu) << "shorter than the trailer";
    EXPECT_TRUE(queue.packets.empty());
}

TEST(ReceiveQueue, DuplicatesReplaceOutOfOrderIsHeldGapsCountNothing)
{
    // Each packet holds one order: packet k carries the order count k.
    P2PNetwork::ReceiveQueue queue;
    // Packet 2 comes first. Its order count of 2 differs from the expected 0, which tells the
    // queue that orders are still missing before it, so the packet is held and no filler is made
    // for 0 and 1.
    queue.OnReceive(Sent(2, 2, Bundle(1, 5, 3, 1)));
    queue.OnReceive(Sent(1, 1, Bundle(1, 4, 0, 1)));
    EXPECT_EQ(Numbers(queue), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(queue.GapFreeCount(), 0) << "packet 0 is missing";
    // Packet 1 came later but is for frame 4: an older frame does not lower frameNow, which stays
    // at packet 2's 5, nor frameMax, which stays at 5 + 3 = 8.
    EXPECT_EQ(queue.frameNow, 5u);
    EXPECT_EQ(queue.frameMax, 8u);
    // The copy has two orders where the first had one, yet it takes the same place, so the queue
    // still holds 1 and 2.
    queue.OnReceive(Sent(2, 2, Bundle(1, 5, 3, 2)));
    EXPECT_EQ(queue.packets.size(), 2u) << "a second copy replaces the first";
    queue.OnReceive(Sent(0, 0, Bundle(1, 3, 0, 1)));
    EXPECT_EQ(Numbers(queue), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(queue.GapFreeCount(), 3);
    // One call takes one real bundle: packet 0 becomes the current bundle and the next number goes
    // from 0 to 1, while packets 1 and 2 wait because that bundle has not been used up.
    queue.ConvertPackets(10);
    ASSERT_NE(queue.currentBundle, nullptr);
    EXPECT_EQ(queue.currentBundle->size(), 1u);
    EXPECT_EQ(queue.nextPacketNumber, 1u);
    queue.OnReceive(Sent(0, 0, Bundle(1, 3, 0, 1)));
    EXPECT_EQ(Numbers(queue), (std::vector<uint32_t>{1, 2})) << "packet 0 is consumed";
}

TEST(ReceiveQueue, GapsOfOrderlessPacketsAreFilledAlsoAfterOrders)
{
    // The sender gave 3 orders in packet 0 and none in 1 to 3: packet 4 carries order count 3.
    P2PNetwork::ReceiveQueue queue;
    queue.OnReceive(Sent(0, 0, Bundle(1, 1, 0, 3)));
    queue.ConvertPackets(1);
    // The bundle is let go as if its frame had run, which leaves room for the next one.
    queue.currentBundle.reset();
    EXPECT_EQ(queue.expectedOrderCount, 3u) << "the expected count follows the converted packets";
    // The expected count is 3 and packet 4 also says 3, so packets 1 to 3 can have held no orders.
    // The queue need not wait for them to be sent again and puts in fillers, which are packets
    // without data.
    queue.OnReceive(Sent(4, 3, Bundle(1, 5, 0, 0)));
    EXPECT_EQ(Numbers(queue), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.packets.front().data.empty());
    EXPECT_EQ(queue.GapFreeCount(), 4);

    // Packets 1 and 2 had orders: packet 3's count (5) differs, so nothing is filled.
    P2PNetwork::ReceiveQueue other;
    other.OnReceive(Sent(0, 0, Bundle(1, 1, 0, 0)));
    other.ConvertPackets(1);
    // Here the expected count is 0 and packet 3 says 5. Five orders are in the missing packets, so
    // filling the gap would lose them; packet 3 waits alone.
    other.OnReceive(Sent(3, 5, Bundle(1, 4, 0, 0)));
    EXPECT_EQ(Numbers(other), (std::vector<uint32_t>{3}));
}

TEST(ReceiveQueue, AFillerNeverReplacesAWaitingBundle)
{
    P2PNetwork::ReceiveQueue queue;
    // Packet 1 arrives with order count 0, equal to the expected 0, so a filler for packet 0 is
    // put in before it and the queue holds two.
    queue.OnReceive(Sent(1, 0, Bundle(1, 2, 0, 0)));
    ASSERT_EQ(queue.packets.size(), 2u);
    // A filler has no bundle of its own: conversion makes one with the empty-packet sync word,
    // which takes no part in the sync vote, and with the frame passed in, here 7.
    queue.ConvertPackets(7);
    ASSERT_NE(queue.currentBundle, nullptr);
    EXPECT_EQ(queue.currentBundle->syncWord, P2PNetwork::kEmptyPacketSyncWord);
    EXPECT_EQ(queue.currentBundle->sendFrame, 7u);
    // A bundle made from a filler may be replaced, unlike a real one, so the queue can move on to
    // packet 1 without that bundle being used first.
    queue.ConvertPackets(7);
    EXPECT_EQ(queue.nextPacketNumber, 2u) << "a real packet replaces the filler's bundle";
    EXPECT_EQ(queue.currentBundle->syncWord, 1u);

    P2PNetwork::ReceiveQueue waiting;
    waiting.OnReceive(Sent(0, 0, Bundle(1, 1, 0, 0)));
    waiting.ConvertPackets(1);
    waiting.InsertPacket(P2PNetwork::Packet{});  // a filler numbered 0: consumed, dropped
    // The opposite case: the current bundle is real, so converting the filler numbered 1 over it
    // would lose packet 0's orders. The next number therefore stays at 1 until the bundle is gone.
    P2PNetwork::Packet filler;
    filler.number = 1;
    waiting.InsertPacket(filler);
    waiting.ConvertPackets(1);
    EXPECT_EQ(waiting.nextPacketNumber, 1u) << "the filler waits while a bundle is there";
    EXPECT_EQ(waiting.currentBundle->syncWord, 1u);
}

// ---- The sync vote --------------------------------------------------------------------------------

struct VoteCase {
    const char* name;
    // Sync words of players 10 (host), 20, 30; 0 means no bundle.
    uint32_t words[3];
    // The player whose network takes the vote. The same words give different results by who looks:
    // the player found out of sync fails and dumps "Self", while the host or a majority member
    // passes and dumps "Kick".
    uint64_t local;
    bool passes;
    // The one dump expected, or "" for none.
    const char* dump;
};

TEST(SyncVote, TableOfVotes)
{
    // A word has two halves, the count above and the hash below, and each is voted on by itself. A
    // player is out only when both of his halves lose: 0x00020009 among 0x00020005 words loses the
    // hash but keeps the count 2, so he stays. In the fifth row 3 and 6 have two votes each
    // against one for 2 and 5, so the host is out.
    const VoteCase cases[] = {
        {"all agree", {0x00020005, 0x00020005, 0x00020005}, 20, true, ""},
        {"two differ in both halves: the host's seed wins the tie", {0x00020005, 0x00030006, 0}, 20, false, "Self"},
        {"the host sees the other out of sync", {0x00020005, 0x00030006, 0}, 10, true, "Kick"},
        {"two agree against the host: the host is out", {0x00020005, 0x00030006, 0x00030006}, 10, false, "Self"},
        {"two agree against the host, seen by one of the two", {0x00020005, 0x00030006, 0x00030006}, 30, true, "Kick"},
        {"a different low half with the same count stays in sync", {0x00020005, 0x00020009, 0x00020005}, 20, true, ""},
        {"a different count with the same hash stays in sync", {0x00020005, 0x00070005, 0x00020005}, 20, true, ""},
        {"empty-packet words never count, not even the host's", {0x69E9, 0x00030006, 0x00040007}, 30, false, "Self"},
        {"without the host's count ties go to the smallest value", {0x69E9, 0x00030006, 0x00040007}, 20, true, "Kick"},
        {"0xFFFFFFFF never counts", {0xFFFFFFFF, 0x00030006, 0x00030006}, 20, true, ""},
        {"a host without a bundle seeds nothing: the plain majority decides", {0, 0x00030006, 0x00040007}, 30, false, "Self"},
        {"a majority half of 0xFFFF passes every vote", {0x0002FFFF, 0x00030006, 0}, 20, true, ""},
    };
    for (const VoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Match match({10, 20, 30});
        Peer& peer = match.peer(c.local);
        // In slot order and the same as the ids given to Match, so words[0] belongs to the host.
        const uint64_t ids[3] = {10, 20, 30};
        for (int i = 0; i < 3; ++i) {
            P2PNetwork::ReceiveQueue& queue = peer.net->queues()[ids[i]];
            // The bundles are set straight into the queues: the vote reads just the current ones,
            // so no packets have to travel. A null bundle means that the player gives no vote.
            queue.currentBundle = c.words[i] != 0 ? std::make_shared<FrameOrders>(c.words[i], 1, 0) : nullptr;
        }
        EXPECT_EQ(peer.net->PerformSyncChecking(), c.passes);
        const std::vector<std::string> expectedDumps =
            c.dump[0] != '\0' ? std::vector<std::string>{c.dump} : std::vector<std::string>{};
        EXPECT_EQ(peer.world->dumps, expectedDumps);
        // No period has run, so the match is still at its start and 15 frames on is frame 15. On a
        // peer that passes, its own queue must keep kNoDropFrame even when it finds another player
        // out of sync.
        EXPECT_EQ(peer.net->getQueues().at(c.local).dropFrame, c.passes ? P2PNetwork::kNoDropFrame : 15u)
            << "only the out-of-sync player schedules its own drop, 15 frames on";
        EXPECT_EQ(peer.world->errors.size(), c.passes ? 0u : 1u);
    }
}

TEST(SyncVote, APlayerWhoseDropIsScheduledStillVotesAndIsDumpedOnce)
{
    // Which peer hears of a self-drop first must not change the vote: the host that ran player
    // 20's drop notice before the vote still finds it out of sync and writes its dump.
    Match match({10, 20});
    Peer& host = match.peer(10);
    // Player 20's drop is already scheduled, as if its notice had arrived before the vote.
    host.net->queues()[20].dropFrame = 30;
    // Three votes on the same disagreement: with one vote each the host's words win, so player 20
    // is found out every time, but the list of dumps must still hold a single "Kick" after the
    // third.
    for (int vote = 0; vote < 3; ++vote) {
        SCOPED_TRACE(vote);
        host.net->queues()[10].currentBundle = std::make_shared<FrameOrders>(0x00020005, 1, 0);
        host.net->queues()[20].currentBundle = std::make_shared<FrameOrders>(0x00030006, 1, 0);
        EXPECT_TRUE(host.net->PerformSyncChecking());
        EXPECT_EQ(host.world->dumps, std::vector<std::string>{"Kick"});
        EXPECT_EQ(host.net->getQueues().at(20).dropFrame, 30u) << "the scheduled frame stays";
    }
}

// ---- The drop list and the drop frame --------------------------------------------------------------

TEST(DropList, JudgesInTurn)
{
    struct Case {
        const char* name;
        // Silence (ms before the judgement) of players 20 and 30; 0 = talking now.
        uint32_t quiet20, quiet30;
        // What the drop sequence holds when it is judged: the accused, who started it, and who has
        // answered. `expected` is the list that the judging peer, 10, must then drop.
        std::vector<uint64_t> accused;
        uint64_t initiator;
        std::vector<uint64_t> responders;
        std::vector<uint64_t> expected;
    } cases[] = {
        {"every accused dead for 20 s", 21000, 0, {20}, 30, {10}, {20}},
        {"the initiator dead for 20 s instead", 0, 21000, {20}, 30, {10, 20}, {30}},
        {"every accused quiet 5 s", 6000, 0, {20}, 30, {10, 20, 30}, {20}},
        {"the initiator quiet 5 s", 0, 6000, {20}, 30, {10, 20, 30}, {30}},
        {"the accused never answered", 0, 0, {20}, 30, {10, 30}, {20}},
        {"both answered: the initiator's suggestion", 0, 0, {20}, 30, {10, 20, 30}, {20}},
        {"the initiator never answered", 0, 0, {20}, 30, {10, 20}, {30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Match match({10, 20, 30});
        // Everyone talks for a while, so every link is older than the judges' times.
        match.Periods(500);
        // The run before the judgement is as long as the longer silence, and each player goes
        // silent once the time left is no more than his own. With quiet20 = 6000 he is silent from
        // t = 0; with 0 he never is, since at least 50 ms are left in every step. If both are 0
        // the loop does not run.
        const uint32_t longest = std::max(c.quiet20, c.quiet30);
        for (uint32_t t = 0; t < longest; t += 50) {
            if (longest - t <= c.quiet20)
                match.hub().Silence(20);
            if (longest - t <= c.quiet30)
                match.hub().Silence(30);
            // The clock moves before the hub is pumped, so that each pump delivers what is due at
            // the new time and a talking player's link stays fresh.
            QvNet::VirtualClock::Advance(50);
            match.hub().Pump();
        }
        // The sequence's data is filled in directly, without starting a sequence, so just the
        // judgement is tested. The cases follow its order: 20 s of silence is looked at before 5
        // s, and the answers count only when neither decides.
        P2PNetwork& net = *match.peer(10).net;
        net.dropData().accused = PlayersList(c.accused);
        net.dropData().initiator = c.initiator;
        net.dropData().responders = PlayersList(c.responders);
        EXPECT_EQ(net.NS_PlayerDropping_calcDropList().ids(), c.expected);
    }
}

TEST(DropFrame, TableOfFrameRanges)
{
    // The frames a player can play: from the one he is at to the last one he is known to have
    // bundles for.
    struct Range {
        uint64_t id;
        uint32_t now, max;
    };
    struct Case {
        const char* name;
        // The frame of the judging peer itself and how many frames beyond it are available there.
        uint32_t frame;
        int framesAvailable;
        std::vector<Range> ranges;
        std::vector<uint64_t> dropList;
        // The frame the players leave at: the one after the frame found, since a peer already at
        // the frame found has run their bundles of it.
        uint32_t expected;
    } cases[] = {
        {"no candidate: after the current frame", 40, 0, {}, {10, 20, 30}, 41},
        {"all reach the first frame", 40, 2, {{20, 40, 45}, {30, 38, 44}}, {}, 41},
        {"the first frame that most reach", 40, 0, {{20, 42, 50}, {30, 44, 47}}, {}, 45},
        {"the last frame reached by all comes through the end", 40, 0, {{20, 40, 41}, {30, 41, 41}}, {}, 42},
        {"no common frame: the most advanced current frame", 40, 0, {{20, 40, 41}, {30, 45, 46}}, {}, 46},
        {"a player to be dropped is ignored", 40, 1, {{20, 40, 41}, {30, 90, 95}}, {30}, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Match match({10, 20, 30});
        P2PNetwork& net = *match.peer(10).net;
        match.peer(10).world->frame = c.frame;
        net.setFramesAvailable(c.framesAvailable);
        // frameNow and frameMax normally follow from received bundles; here they are set by hand.
        // In the third case 20 has 42 to 50 and 30 has 44 to 47: frame 44 is the first in both
        // ranges, so the players leave at 45.
        for (const Range& range : c.ranges) {
            net.queues()[range.id].frameNow = range.now;
            net.queues()[range.id].frameMax = range.max;
        }
        // With every player in the drop list nobody is left to compare with, so the queues are
        // emptied and the current frame 40 decides, giving 41.
        if (c.dropList.size() == 3)
            net.queues().clear();
        EXPECT_EQ(net.NS_PlayerDropping_CalcDropFrame(PlayersList(c.dropList)), c.expected);
    }
    Match match({10, 20});
    P2PNetwork& net = *match.peer(10).net;
    // Once the host's verdict is in, its frame is returned as it stands, with no search and
    // nothing added, so every peer leaves at the frame the host chose.
    net.dropData().verdictList = PlayersList(20);
    net.dropData().verdictFrame = 77;
    EXPECT_EQ(net.NS_PlayerDropping_CalcDropFrame(PlayersList()), 77u) << "the host's value wins";
}

// ---- Drop sequences -------------------------------------------------------------------------------

TEST(DropSequence, RepeatedAndCounterAccusationsAndForeignVerdictsLeaveTheSequenceAlone)
{
    Match match({10, 20, 30});
    P2PNetwork& a = *match.peer(10).net;
    a.InitiateDropSequence(10, PlayersList(20), nullptr);
    ASSERT_EQ(a.getNetState(), P2PNetwork::NS_PlayerDropping);
    // The guid follows from a number, the initiator and the accused, so the same arguments give
    // the same guid. This is how the test, like another peer, can name the running sequence.
    const NSGuid guid = a.getDropData().guid;
    EXPECT_EQ(guid, P2PNetwork::CreateDropGuid(0, 10, PlayersList(20)));

    // The same sequence announced twice by 30: 30 responds, nothing else changes.
    NSMsg_GoDropState same(guid, 10, PlayersList(20));
    a.OnNetStateMsg(30, same);
    a.OnNetStateMsg(30, same);
    // 10 is a responder by starting the sequence and 30 by announcing it; the second announcement
    // must not add 30 again.
    EXPECT_EQ(a.getDropData().responders.ids(), (std::vector<uint64_t>{10, 30}));
    EXPECT_EQ(a.getDropSequenceCount(), 1);

    // 20 accuses 10 back: ignored.
    NSMsg_GoDropState counter(P2PNetwork::CreateDropGuid(0, 20, PlayersList(10)), 20, PlayersList(10));
    a.OnNetStateMsg(20, counter);
    EXPECT_EQ(a.getDropData().guid, guid);
    EXPECT_EQ(a.getDropData().initiator, 10u);

    // The host's verdict of another sequence: ignored.
    NSMsg_DropVerdict other(P2PNetwork::CreateDropGuid(5, 10, PlayersList(20)), PlayersList(20), 9);
    a.OnNetStateMsg(10, other);
    EXPECT_TRUE(a.getDropData().verdictList.empty());

    // A new accusation from elsewhere closes this sequence at once and starts the new one.
    NSMsg_GoDropState cascade(P2PNetwork::CreateDropGuid(0, 30, PlayersList(20)), 30, PlayersList({20, 10}));
    a.OnNetStateMsg(30, cascade);
    // The count goes from 1 to 2, and the responders begin again with 30 alone: answers to the
    // closed sequence do not count for the new one.
    EXPECT_EQ(a.getDropSequenceCount(), 2);
    EXPECT_EQ(a.getDropData().initiator, 30u);
    EXPECT_EQ(a.getDropData().responders.ids(), std::vector<uint64_t>{30});
}

TEST(DropSequence, AVerdictForTheCurrentFrameRemovesAtOnceALaterOneSchedules)
{
    Match match({10, 20, 30});
    P2PNetwork& a = *match.peer(10).net;
    match.peer(10).world->frame = 40;
    // Frame 40 is the current one, so there is nothing to wait for and the queue goes at once. For
    // frame 44 the queue has to stay, as bundles of player 30 are still needed until then.
    a.NS_PlayerDropping_ExecuteVerdict(PlayersList(20), 40);
    EXPECT_EQ(a.getQueues().count(20), 0u);
    a.NS_PlayerDropping_ExecuteVerdict(PlayersList(30), 44);
    EXPECT_EQ(a.getQueues().at(30).dropFrame, 44u);
}

// ---- Matches -------------------------------------------------------------------------------------

// Orders of the kinds that ride in bundles, from a peer for its own slot.
void Give(Peer& peer, uint32_t slot, int count)
{
    // The slot is written into the orders as given and is not taken from the peer, so the caller
    // must pass the peer's own slot, or on purpose another's. The numbers from 100 up make the
    // orders of one call distinct, which lets the execution logs show their order.
    for (int i = 0; i < count; ++i)
        peer.net->SendOrder(std::make_unique<ResearchOrder>(slot, 100 + i), 0);
}

TEST(LockStepMatch, BundlesRunInAscendingIdNotSlotOrderAndPeersAgree)
{
    // Slot 0 holds the larger id.
    Match match({900, 100});
    for (int round = 0; round < 40; ++round) {
        // Both conditions hold in every twelfth round, so that orders of both slots are given
        // together and the order within a frame can be seen.
        if (round % 3 == 0)
            Give(match.peer(900), 0, 1);
        if (round % 4 == 0)
            Give(match.peer(100), 1, 2);
        match.Period();
    }
    const Peer& a = match.peer(900);
    const Peer& b = match.peer(100);
    EXPECT_GT(a.world->frame, 20u);
    EXPECT_EQ(a.executed, b.executed);
    EXPECT_EQ(a.syncWords, b.syncWords);
    // In every frame slot 1's orders (id 100) come before slot 0's (id 900).
    for (size_t i = 1; i < a.executed.size(); ++i) {
        // A line of `executed` starts with the frame, then a colon and the slot. Comparing
        // neighbours is enough: if a line of slot 0 stood anywhere before one of slot 1 in the
        // same frame, some neighbouring pair would show it.
        const std::string& previous = a.executed[i - 1];
        const std::string& current = a.executed[i];
        if (previous.substr(0, previous.find(':')) == current.substr(0, current.find(':'))) {
            EXPECT_FALSE(previous.find(":0:") != std::string::npos && current.find(":1:") != std::string::npos)
                << previous << " before " << current;
        }
    }
    // Without any order of slot 0 in the log the loop above would pass without having compared
    // anything.
    EXPECT_NE(std::find_if(a.executed.begin(), a.executed.end(), [](const std::string& s) { return s.find(":0:13") != std::string::npos; }),
              a.executed.end());
}

// More orders at once than one bundle carries (a script's flood): the bundle closes at what one
// message carries and the rest ride in the bundles after it, in their order; every order runs
// alike on both peers and none is lost.
TEST(LockStepMatch, OrdersBeyondWhatOneBundleCarriesRideInTheBundlesAfter)
{
    Match match({900, 100});
    std::ostringstream one;
    ResearchOrder(0, 100).Serialize(one);
    // The bytes of two full messages in orders alone. Each bundle also needs room for its own
    // fields, so two bundles cannot take them all and at least a third must follow.
    const int count = static_cast<int>(2 * Net::Session::kMaxMessageBytes / one.str().size());
    Give(match.peer(900), 0, count);
    match.Periods(60);
    const Peer& a = match.peer(900);
    const Peer& b = match.peer(100);
    // The exact count shows that nothing was lost and nothing ran twice when the orders were split
    // over bundles.
    ASSERT_EQ(a.executed.size(), static_cast<size_t>(count));
    EXPECT_EQ(a.executed, b.executed);
    EXPECT_EQ(a.syncWords, b.syncWords);
    std::set<std::string> frames;
    for (const std::string& line : a.executed)
        frames.insert(line.substr(0, line.find(':')));
    EXPECT_GE(frames.size(), 3u) << "spread over the bundles after the first";
}

TEST(LockStepMatch, UnderLossDuplicationAndReorderingNoFrameRunsWithoutEveryBundle)
{
    Match match({10, 20, 30}, 7);
    QvNet::Hub::Faults faults;
    faults.loss = 20;
    faults.duplicate = 20;
    // The jitter is much larger than the latency, so a later datagram often overtakes an earlier
    // one: this is what brings the reordering.
    faults.latencyMs = 5;
    faults.jitterMs = 120;
    match.hub().SetFaults(faults);
    for (int round = 0; round < 300; ++round) {
        Give(match.peer(10), 0, round % 2);
        Give(match.peer(20), 1, round % 3 == 0 ? 1 : 0);
        Give(match.peer(30), 2, round % 5 == 0 ? 2 : 0);
        match.Period();
        // A peer's frame never passes what every other peer has sent.
        for (uint64_t id : match.ids()) {
            // The rule of the lock step: a frame runs only with the bundle of every player, so no
            // frame count may exceed the number of packets any peer has sent. It is checked after
            // every period because a short run ahead would no longer show at the end.
            for (uint64_t other : match.ids())
                ASSERT_LE(match.peer(id).world->frame, match.peer(other).net->getPacketsSent()) << id << " ran ahead of " << other;
        }
    }
    // With the faults off, the peers have time to get what was lost and to catch up before they
    // are compared.
    match.hub().SetFaults({});
    match.Periods(100);
    const Peer& a = match.peer(10);
    EXPECT_GT(a.world->frame, 100u);
    for (uint64_t id : {uint64_t(20), uint64_t(30)}) {
        const Peer& other = match.peer(id);
        // The peers may stop at different frames, so just the part of the logs that both have is
        // compared. The same is done with the sync words below.
        const size_t n = std::min(a.executed.size(), other.executed.size());
        EXPECT_TRUE(std::equal(a.executed.begin(), a.executed.begin() + static_cast<ptrdiff_t>(n), other.executed.begin()));
        const size_t m = std::min(a.syncWords.size(), other.syncWords.size());
        EXPECT_TRUE(std::equal(a.syncWords.begin(), a.syncWords.begin() + static_cast<ptrdiff_t>(m), other.syncWords.begin()));
    }
}

TEST(LockStepMatch, PauseOrdersVanishSessionOrdersGoAtOnceChatStaysPrivate)
{
    Match match({10, 20});
    // The chat ring is one for the whole process, so lines from an earlier test would spoil the
    // counts below. It is shut down again at the end for the same reason.
    ChatMsg::shutdown();
    Peer& a = match.peer(10);
    a.net->SendOrder(std::make_unique<PauseOrder>(0), 0);
    a.net->SendOrder(std::make_unique<UnpauseOrder>(0, 3), 0);
    // Neither order may wait in the next bundle, where it would be run by the peers as part of a
    // frame.
    EXPECT_EQ(a.net->PeekNextFrameOrders(), nullptr);
    match.Periods(3);
    a.net->SendOrder(std::make_unique<QueuePlayerDropOrder>(0, 10, 500), 0);
    GameMsg_Chat chat;
    chat.from = 0;
    chat.kind = CMT_All;
    chat.text = L"hello";
    a.net->SendOrder(std::make_unique<ChatOrder>(chat), 0);
    ASSERT_EQ(ChatMsg::instance()->getCount(), 1) << "the sender sees its own line at once";
    const wchar_t* text = nullptr;
    char sender = 0, recipient = 0;
    ChatMsgType kind = CMT_All;
    ASSERT_TRUE(ChatMsg::instance()->getReceivedMessage(&text, &sender, &kind, &recipient));
    // The sender's own line comes back as a private copy with recipient 255. That value is read
    // through uint8_t because a plain char may be signed and would give -1.
    EXPECT_EQ(kind, CMT_PrivateCopy);
    EXPECT_EQ(static_cast<uint8_t>(recipient), 255);
    match.Periods(3);
    // The order was sent by player 10 for himself at frame 500; three periods bring it over, long
    // before that frame, so his queue still exists and shows the schedule.
    EXPECT_EQ(match.peer(20).net->getQueues().at(10).dropFrame, 500u) << "the queued drop arrived outside the lock step";
    EXPECT_EQ(a.net->getQueues().at(10).dropFrame, P2PNetwork::kNoDropFrame) << "and did not run on its sender";
    EXPECT_EQ(ChatMsg::instance()->getCount(), 2) << "the line reached the other peer (one process, one ring)";
    for (const std::string& line : a.executed)
        EXPECT_TRUE(line.find(":48") == std::string::npos && line.find(":49") == std::string::npos) << line;
    ChatMsg::shutdown();
}

TEST(LockStepMatch, DesyncedPeerDropsItselfAboutThirtyFramesOnAndTheOthersGoOn)
{
    Match match({10, 20});
    const uint32_t F = 40;
    // From frame 40 on both halves of peer 20's word change, since a change in one half alone
    // would keep it in sync. With two players each value has one vote, so the host's words win and
    // peer 20 is the one that is out.
    match.peer(20).world->syncWord = [F](uint32_t frame) { return frame >= F ? 0x00090009u : 0x00010001u; };
    match.Periods(200);
    Peer& a = match.peer(10);
    Peer& b = match.peer(20);
    EXPECT_EQ(a.world->dumps, std::vector<std::string>{"Kick"}) << "one dump, however many frames B stays out of sync";
    EXPECT_EQ(b.world->dumps, std::vector<std::string>{"Self"});
    EXPECT_TRUE(b.ended) << "the out-of-sync peer's Execute answers false";
    EXPECT_EQ(b.world->errors.size(), 1u);
    EXPECT_EQ(a.net->getQueues().count(20), 0u) << "A removed B";
    const uint32_t dropFrame = b.net->getQueues().at(20).dropFrame;
    // Frame 40 + 30 = 70, with 68 to 72 accepted. The drop is set 15 frames after the vote that
    // finds the difference; the other 15 or so pass before that vote has the differing bundles.
    EXPECT_NEAR(static_cast<double>(dropFrame), F + 30.0, 2.0);
    EXPECT_GT(a.world->frame, dropFrame + 50) << "A goes on alone";
}

TEST(LockStepMatch, AKilledClientIsDroppedByTheHostAfterTheDeadline)
{
    Match match({10, 20});
    match.Periods(40);
    match.Kill(20);
    const uint32_t stalledAt = match.peer(10).world->frame;
    match.Periods(30);
    // The host may still run the frames whose bundles from 20 it already holds, but must then
    // stand still: without a new bundle from 20 no further frame can run until he is dropped.
    EXPECT_LE(match.peer(10).world->frame, stalledAt + 20);
    // 20 s of silence, then the host accuses; 4 s later it decides.
    match.Periods(600);
    Peer& a = match.peer(10);
    // One sequence, finished: the state is normal again and the queue of 20 is gone, which is what
    // lets frames run on.
    EXPECT_EQ(a.net->getDropSequenceCount(), 1);
    EXPECT_EQ(a.net->getNetState(), P2PNetwork::NS_Normal);
    EXPECT_EQ(a.net->getQueues().count(20), 0u);
    EXPECT_GT(a.world->frame, stalledAt + 50) << "the host resumes alone";
}

TEST(LockStepMatch, AKilledHostHandsOverToTheLowerSlotAndTheRestStayInStep)
{
    Match match({10, 20, 30});
    match.Periods(40);
    match.Kill(10);
    // Long enough for the dead link to be noticed and for the drop sequence to be decided without
    // the old host.
    match.Periods(700);
    Peer& b = match.peer(20);
    Peer& c = match.peer(30);
    EXPECT_EQ(b.net->getQueues().count(10), 0u);
    EXPECT_EQ(c.net->getQueues().count(10), 0u);
    // 20 is in slot 1 and 30 in slot 2. Both peers must work out the same new host by themselves,
    // or they would take verdicts from different players.
    EXPECT_EQ(b.session->GetHostID(), 20u);
    EXPECT_EQ(c.session->GetHostID(), 20u);
    EXPECT_GT(b.world->frame, 100u);
    const size_t n = std::min(b.syncWords.size(), c.syncWords.size());
    EXPECT_TRUE(std::equal(b.syncWords.begin(), b.syncWords.begin() + static_cast<ptrdiff_t>(n), c.syncWords.begin()));
}

TEST(LockStepMatch, AHostKilledUnderLossIsDroppedAtOneFrameWithTheSameOrdersEverywhere)
{
    // Many matches of four, the host killed at another moment in each, every link losing a fifth
    // of its datagrams and reordering them: the survivors schedule one drop frame, run the same
    // orders (the host's last ones included) and the same sync words, and agree on the new host.
    int uneven = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        Match match({10, 20, 30, 40}, seed);
        QvNet::Hub::Faults faults;
        faults.loss = 20;
        faults.latencyMs = 20;
        faults.jitterMs = 80;
        match.hub().SetFaults(faults);
        const std::vector<uint64_t> survivors = {20, 30, 40};
        // One order each per round, so that a bundle lost or run at another frame shows in the
        // execution logs. The survivors hold slots 1 to 3, hence i + 1.
        const auto orders = [&](bool host) {
            if (host)
                Give(match.peer(10), 0, 1);
            for (size_t i = 0; i < survivors.size(); ++i)
                Give(match.peer(survivors[i]), static_cast<uint32_t>(i + 1), 1);
        };
        // 33 rounds for seed 1 up to 78 for seed 16, so the host dies at a different moment in
        // each match.
        for (uint32_t round = 0; round < 30 + 3 * seed; ++round) {
            orders(true);
            match.Period();
        }
        std::set<uint32_t> held;
        for (uint64_t id : survivors) {
            const P2PNetwork::ReceiveQueue& queue = match.peer(id).net->getQueues().at(10);
            // Packets taken plus packets waiting: a survivor with the next number 40 and 3 waiting
            // has 43 of the host's packets. More than one value in the set means that the
            // survivors must share what they hold before they can play the same frames.
            held.insert(queue.nextPacketNumber + static_cast<uint32_t>(queue.packets.size()));
        }
        uneven += held.size() > 1 ? 1 : 0;
        match.Kill(10);
        // The drop frames are collected in every round, because a queue disappears together with
        // its drop frame once the player is removed. The value kept is the last one seen.
        std::map<uint64_t, uint32_t> dropFrames;
        for (int round = 0; round < 700; ++round) {
            orders(false);
            match.Period();
            for (uint64_t id : survivors) {
                auto queue = match.peer(id).net->getQueues().find(10);
                if (queue != match.peer(id).net->getQueues().end() && !queue->second.TakesPart())
                    dropFrames[id] = queue->second.dropFrame;
            }
        }
        match.hub().SetFaults({});
        match.Periods(100);
        // Checked before the comparisons below, which look up each survivor with at().
        ASSERT_EQ(dropFrames.size(), survivors.size()) << "every survivor scheduled the drop";
        const Peer& b = match.peer(20);
        for (uint64_t id : survivors) {
            SCOPED_TRACE(id);
            const Peer& p = match.peer(id);
            EXPECT_EQ(p.net->getQueues().count(10), 0u);
            EXPECT_EQ(dropFrames.at(id), dropFrames.at(20));
            EXPECT_EQ(p.session->GetHostID(), 20u);
            EXPECT_GT(p.world->frame, dropFrames.at(20) + 50) << "the survivors play on";
            const size_t n = std::min(p.executed.size(), b.executed.size());
            EXPECT_TRUE(std::equal(p.executed.begin(), p.executed.begin() + static_cast<ptrdiff_t>(n), b.executed.begin()));
            const size_t m = std::min(p.syncWords.size(), b.syncWords.size());
            EXPECT_TRUE(std::equal(p.syncWords.begin(), p.syncWords.begin() + static_cast<ptrdiff_t>(m), b.syncWords.begin()));
            EXPECT_TRUE(p.world->dumps.empty());
        }
    }
    // Keeps the test meaningful: if all survivors always held the same packets, sharing the host's
    // last bundles would never have been needed.
    EXPECT_GT(uneven, 0) << "no kill left the survivors holding different numbers of the host's bundles";
}

// Matches agreed to end after frame 120, over lossy, late and reordering links: a peer leaves (its
// session gone from every other's view, as a process that exits) the first period it may. The
// oracle is the other peers' own frame counts: whoever leaves, everyone still there has played
// frame 120, so the frames up to it ran the same orders everywhere and no drop falls among them;
// and the last to leave is not kept waiting for the dead-link deadline.
TEST(LockStepMatch, APeerLeavesAMatchEndingAtAFrameOnlyOnceEveryOtherHasPlayedIt)
{
    constexpr uint32_t kLast = 120;
    int behindAtTheEnd = 0;
    for (const std::vector<uint64_t>& ids : {std::vector<uint64_t>{10, 20}, std::vector<uint64_t>{10, 20, 30}}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << ids.size() << " peers, seed " << seed);
            Match match(ids, seed);
            QvNet::Hub::Faults faults;
            faults.loss = 20;
            faults.latencyMs = 100;
            faults.jitterMs = 200;
            match.hub().SetFaults(faults);
            std::set<uint64_t> present(ids.begin(), ids.end());
            std::map<uint64_t, int> leftAt;
            bool someoneBehind = false;
            // The bound ends the loop if a peer never gets leave to go; the check on `present`
            // after it then fails.
            for (int round = 0; round < 1000 && !present.empty(); ++round) {
                // Slot 0 gives an order every second round, slot 1 every third and slot 2 every
                // fourth. A peer that has left gives none.
                for (size_t slot = 0; slot < ids.size(); ++slot)
                    if (present.count(ids[slot]) != 0 && round % static_cast<int>(slot + 2) == 0)
                        Give(match.peer(ids[slot]), static_cast<uint32_t>(slot), 1);
                match.Period();
                // Notes whether some peer had reached frame 120 while another still present had
                // not. Only then does MayLeaveAfter have something to hold back.
                for (uint64_t id : ids)
                    if (present.count(id) != 0 && match.peer(id).world->frame >= kLast)
                        for (uint64_t other : present)
                            someoneBehind = someoneBehind || match.peer(other).world->frame < kLast;
                // The loop goes over `ids`, not `present`, because `present` loses an entry inside
                // it. A peer that leaves is gone from the hub before the next one is asked in the
                // same round.
                for (uint64_t id : ids) {
                    if (present.count(id) == 0 || !match.peer(id).net->MayLeaveAfter(kLast))
                        continue;
                    EXPECT_GE(match.peer(id).world->frame, kLast);
                    // `present` still includes the leaving peer here, so all who are there, itself
                    // too, are checked before it goes.
                    for (uint64_t other : present)
                        EXPECT_GE(match.peer(other).world->frame, kLast) << id << " left while " << other << " was behind";
                    match.Kill(id);
                    // Kill alone would look like a dead link to the others, who would wait for its
                    // deadline; taking the peer from the hub shows them that it has left.
                    match.hub().RemovePeer(id);
                    present.erase(id);
                    leftAt[id] = round;
                }
            }
            ASSERT_TRUE(present.empty()) << "a peer never left";
            // Every round is below 1000, so the first entry always replaces the start value.
            int first = 1000, last = 0;
            for (const auto& entry : leftAt) {
                first = std::min(first, entry.second);
                last = std::max(last, entry.second);
            }
            EXPECT_LT(last - first, 100) << "the last peer waited for a dead link instead of the others' leaving";
            // Frames after 120 are left out: the peers leave at different times, so the logs may
            // rightly differ there. The number before the first colon is the frame.
            const auto upToLast = [&](const Peer& peer) {
                std::vector<std::string> kept;
                for (const std::string& line : peer.executed)
                    if (std::stoul(line.substr(0, line.find(':'))) <= kLast)
                        kept.push_back(line);
                return kept;
            };
            const auto reference = upToLast(match.peer(ids[0]));
            EXPECT_GT(reference.size(), 40u);
            for (uint64_t id : ids) {
                EXPECT_EQ(upToLast(match.peer(id)), reference) << id;
                // A drop after the last frame is fine, as it cannot change the orders of the
                // match; a queue without a drop passes too.
                for (const auto& [other, queue] : match.peer(id).net->getQueues())
                    EXPECT_GT(queue.dropFrame, kLast) << id << " dropped " << other << " within the match";
                EXPECT_TRUE(match.peer(id).world->dumps.empty());
            }
            behindAtTheEnd += someoneBehind ? 1 : 0;
        }
    }
    EXPECT_GT(behindAtTheEnd, 0) << "no peer reached the last frame while another was behind: nothing was waited for";
}

// ---- Orders a peer may not give ----------------------------------------------------------------------

TEST(LockStepChecks, AnOrderForAHumanSlotRunsOnlyFromItsHolder)
{
    Match match({10, 20});
    // Peer 20 orders for slot 0 (peer 10's): every peer drops it; its own order runs.
    Give(match.peer(20), 0, 1);
    Give(match.peer(20), 1, 1);
    match.Periods(10);
    for (uint64_t id : {uint64_t(10), uint64_t(20)}) {
        const auto& executed = match.peer(id).executed;
        // Nobody may run it, not even peer 20 that sent it: if the sender alone did, its state
        // would part from the others'. The order for its own slot runs exactly once on each peer,
        // so the refusal does not take the bundle's other orders with it.
        EXPECT_EQ(std::count_if(executed.begin(), executed.end(), [](const std::string& s) { return s.find(":0:13") != std::string::npos; }), 0);
        EXPECT_EQ(std::count_if(executed.begin(), executed.end(), [](const std::string& s) { return s.find(":1:13") != std::string::npos; }), 1);
    }
}

TEST(LockStepChecks, SessionOrdersOnlyFromThoseWhoMayGiveThem)
{
    Match match({10, 20, 30});
    match.Periods(5);
    Peer& c = match.peer(30);
    // Not the host: a kick and a drop of another player are refused; its own queued drop goes.
    c.net->SendOrder(std::make_unique<PlayerKickOrder>(2, 20), 0);
    c.net->SendOrder(std::make_unique<QueuePlayerDropOrder>(2, 20, 300), 0);
    c.net->SendOrder(std::make_unique<QueuePlayerDropOrder>(2, 30, 400), 0);
    // A verdict from a client is ignored even in a drop sequence with the right guid.
    match.Periods(3);
    Peer& a = match.peer(10);
    EXPECT_EQ(a.net->getQueues().count(20), 1u);
    EXPECT_EQ(a.net->getQueues().at(20).dropFrame, P2PNetwork::kNoDropFrame);
    EXPECT_EQ(a.net->getQueues().at(30).dropFrame, 400u);

    // The host's kick is taken.
    a.net->SendOrder(std::make_unique<PlayerKickOrder>(0, 20), 0);
    match.Periods(3);
    EXPECT_EQ(c.net->getQueues().count(20), 0u);
}

TEST(LockStepChecks, RelayedLogsAndVerdictsFromTheWrongPeersAreRefused)
{
    Match match({10, 20, 30});
    match.Periods(5);
    P2PNetwork& a = *match.peer(10).net;
    // An orders log for a player outside any drop sequence.
    NSMsg_OrdersLog log(20, 1000);
    log.Add(std::vector<uint8_t>{0x85, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE8, 0});
    // The queue length before the log comes: no drop sequence is running, so a relayed log must
    // not add packets to player 20's queue.
    const size_t before = a.getQueues().at(20).packets.size();
    a.OnNetStateMsg(30, log);
    EXPECT_EQ(a.getQueues().at(20).packets.size(), before);

    // In a sequence, a verdict from a client with the right guid is ignored.
    a.InitiateDropSequence(10, PlayersList(30), nullptr);
    ASSERT_EQ(a.getNetState(), P2PNetwork::NS_PlayerDropping);
    // It carries the running sequence's guid, so only its sender, 30, who is not the host, can be
    // the reason to refuse it.
    NSMsg_DropVerdict forged(a.getDropData().guid, PlayersList(20), 3);
    a.OnNetStateMsg(30, forged);
    EXPECT_TRUE(a.getDropData().verdictList.empty());
    // The accused player's log is taken in the sequence.
    a.OnNetStateMsg(20, log);
    EXPECT_TRUE(a.getDropData().verdictList.empty());
}

// Messages of the lock step that can be copies of old ones, whose 8-bit link numbers came round
// again: each is refused (and told once) where it does not fit what the peer knows now.
TEST(LockStepChecks, OldMessagesSentAgainChangeNothing)
{
    Match match({10, 20, 30});
    match.Periods(300);
    P2PNetwork& a = *match.peer(10).net;
    P2PNetwork& b = *match.peer(20).net;
    // A data message as the session would hand it over, with the sender set by the caller, so that
    // old bytes can be fed to a peer without going through the hub.
    const auto message = [](uint64_t sender, const std::string& bytes) {
        Net::Message m;
        m.kind = Net::Message::Data;
        m.playerId = sender;
        m.data.assign(bytes.begin(), bytes.end());
        return m;
    };
    const auto serialized = [](const Order& order) {
        std::ostringstream out;
        order.Serialize(out);
        return out.str();
    };

    // A bundle of player 30's from 256 packets ago, its trailer widening to the next number.
    const P2PNetwork::ReceiveQueue& queue = b.getQueues().at(30);
    // Copied before the message is sent, because `queue` is a reference and would show any change.
    // It has to be above 256 so that next - 256 is a frame really played.
    const uint32_t next = queue.nextPacketNumber;
    ASSERT_GT(next, 256u);
    const size_t waiting = queue.packets.size();
    const size_t logged = b.getHistory().at(30).size();
    // With next at 300, packet 44 has the same low byte (0x2C), so its old copy reads as 300. The
    // order count fits as well; the bundle's frame, 44 where one near 300 belongs, is all that
    // gives it away.
    b.OnGameMessage(message(30, Sent(next, queue.expectedOrderCount, Bundle(1, next - 256, 0, 1))));
    EXPECT_EQ(b.getQueues().at(30).packets.size(), waiting);
    EXPECT_EQ(b.getHistory().at(30).size(), logged);

    // Player 30's drop of itself for a frame long run.
    b.OnGameMessage(message(30, serialized(QueuePlayerDropOrder(2, 30, 5))));
    EXPECT_EQ(b.getQueues().at(30).dropFrame, P2PNetwork::kNoDropFrame);

    // A drop sequence that ended here, announced again.
    const NSGuid ended = P2PNetwork::CreateDropGuid(0, 10, PlayersList(30));
    b.OnNetStateMsg(10, NSMsg_GoDropState(ended, 10, PlayersList(30)));
    ASSERT_EQ(b.getNetState(), P2PNetwork::NS_PlayerDropping);
    // The frame lies far ahead, so player 30 is scheduled but not yet removed. The refusal that
    // follows is then due to the ended sequence and not to an accused who is gone.
    b.OnNetStateMsg(10, NSMsg_DropVerdict(ended, PlayersList(30), match.peer(20).world->frame + 1000));
    // One step of the network carries out the verdict and ends the sequence, which is what makes
    // its guid an old one.
    b.taskFunction(0.05f);
    ASSERT_EQ(b.getNetState(), P2PNetwork::NS_Normal);
    b.OnNetStateMsg(10, NSMsg_GoDropState(ended, 10, PlayersList(30)));
    EXPECT_EQ(b.getNetState(), P2PNetwork::NS_Normal);
    EXPECT_EQ(b.getDropSequenceCount(), 1);

    // Sequences the host would not start: one by a client against another, one against a player
    // who is not here.
    a.OnNetStateMsg(30, NSMsg_GoDropState(P2PNetwork::CreateDropGuid(0, 30, PlayersList(20)), 30, PlayersList(20)));
    a.OnNetStateMsg(10, NSMsg_GoDropState(P2PNetwork::CreateDropGuid(0, 10, PlayersList(99)), 10, PlayersList(99)));
    EXPECT_EQ(a.getNetState(), P2PNetwork::NS_Normal);
    EXPECT_EQ(a.getDropSequenceCount(), 0);

    // The reasons are compared as text, so a reworded refusal in the network has to be changed
    // here too.
    for (const char* reason : {"a bundle whose frame does not fit its number (an old packet sent again)",
                               "a queued drop for a frame already run (an old message sent again)"})
        EXPECT_TRUE(b.getRefusals().WasTold(30, reason)) << reason;
    EXPECT_TRUE(b.getRefusals().WasTold(10, "a drop sequence that has ended here (an old message sent again)"));
    EXPECT_TRUE(a.getRefusals().WasTold(30, "a drop sequence started by a peer whose verdict would not count"));
    EXPECT_TRUE(a.getRefusals().WasTold(10, "a drop sequence against players no longer here"));
    // Told once, however often sent.
    const size_t told = b.getRefusals().Told();
    for (int i = 0; i < 3; ++i)
        b.OnGameMessage(message(30, serialized(QueuePlayerDropOrder(2, 30, 5))));
    EXPECT_EQ(b.getRefusals().Told(), told);
}

// ---- Player management -------------------------------------------------------------------------------

TEST(PlayerManagement, DropsScheduleOnceLagNeedsALead)
{
    Match match({10, 20, 30});
    P2PNetwork& net = *match.peer(10).net;
    net.DropPlayerOnFrame(20, 50);
    net.DropPlayerOnFrame(20, 40);
    EXPECT_EQ(net.getQueues().at(20).dropFrame, 50u) << "the first schedule holds";
    // The local player is 10, so asking it to drop 30 changes nothing; 30 would have to do that
    // himself.
    net.DropPlayer(30);
    EXPECT_EQ(net.getQueues().at(30).dropFrame, P2PNetwork::kNoDropFrame) << "only the local player drops itself";

    // Lead of 12 packets on 30 over 20: 20 becomes lagging after 10 checks, then recovers.
    for (uint32_t i = 0; i < 12; ++i)
        net.queues()[30].packets.push_back(P2PNetwork::Packet{});
    // Each call is one check and counts: nine calls raise the counter to 9 and the tenth makes him
    // lagging. Calling it more often than planned would change the result.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(net.IsPlayerLagging(20));
    EXPECT_TRUE(net.IsPlayerLagging(20));
    net.queues()[30].packets.pop_back();  // a lead of 11 lowers the counter
    // With a lead of 11 the counter falls from 10 to 9, which is already below the limit, so one
    // good check ends the lagging.
    EXPECT_FALSE(net.IsPlayerLagging(20));
    EXPECT_EQ(net.getQueues().at(20).lagCounter, 9);
    EXPECT_FALSE(net.IsPlayerLagging(30)) << "a player with the longest queue has no one ahead";
    EXPECT_FALSE(net.IsPlayerLagging(99));
}

TEST(PlayerManagement, TheNewHostIsTheFirstHumanSlotWithALinkTakingPart)
{
    Match match({10, 20, 30});
    P2PNetwork& net = *match.peer(30).net;
    EXPECT_EQ(net.FindNewHost(), 20u);
    net.DropPlayerOnFrame(20, 100);
    EXPECT_EQ(net.FindNewHost(), 30u) << "a player whose drop is scheduled is skipped";
    // Slot 2 is player 30's, the last one that could still be host; with it a computer slot the
    // answer is 0, which means nobody.
    GameSettings::Instance()->setPlayerType(2, GameSettings::PST_Computer);
    EXPECT_EQ(net.FindNewHost(), 0u) << "computer slots are skipped";
    // The settings are shared by the whole process, so the slot is set back for the tests that
    // follow.
    GameSettings::Instance()->setPlayerType(2, GameSettings::PST_Human);
}

// ---- Chat ring ------------------------------------------------------------------------------------

TEST(ChatRing, NinetyNineReadableTheHundredAndFirstOverwritesTheFirst)
{
    ChatMsg::shutdown();
    ChatMsg* chat = ChatMsg::instance();
    const wchar_t* text = nullptr;
    char sender = 0, recipient = 0;
    ChatMsgType kind = CMT_All;
    EXPECT_FALSE(chat->getReceivedMessage(&text, &sender, &kind, &recipient));
    GameMsg_Chat message;
    message.text = L"m0";
    chat->receiveMessage(&message);
    ASSERT_TRUE(chat->getReceivedMessage(&text, &sender, &kind, &recipient));
    EXPECT_STREQ(text, L"m0") << "message 0 is handed out once it exists";
    // Messages 1 to 99 make a hundred with m0. The ring holds 99 readable ones, so the hundredth
    // pushes out m0 and the oldest becomes 1.
    for (int i = 1; i < 100; ++i) {
        message.text = L"m" + std::to_wstring(i);
        message.from = static_cast<uint8_t>(i % 8);
        chat->receiveMessage(&message);
    }
    EXPECT_EQ(chat->getOldest(), 1) << "the hundredth message retires the first";
    ChatMsg::shutdown();

    // shutdown() ends the old ring, so the pointer has to be fetched again before use.
    chat = ChatMsg::instance();
    // n0 to n100 are 101 messages: the hundredth retires n0 and the last one n1, which leaves n2
    // to n100, 99 lines, to read.
    for (int i = 0; i < 101; ++i) {
        message.text = L"n" + std::to_wstring(i);
        chat->receiveMessage(&message);
    }
    int read = 0;
    std::wstring first;
    while (chat->getReceivedMessage(&text, &sender, &kind, &recipient)) {
        if (read == 0)
            first = text;
        ++read;
    }
    EXPECT_EQ(read, 99);
    EXPECT_EQ(first, L"n2");
    ChatMsg::shutdown();
}

TEST(ChatRing, ALineToOneselfIsNotSent)
{
    ChatMsg::shutdown();
    ChatMsg* chat = ChatMsg::instance();
    chat->initMessage(CMT_Player);
    // None of the three may reach the ring: a line to oneself, an empty one, and a null pointer,
    // which onAccept must take without reading it.
    chat->onAccept(L"note to self");
    chat->onAccept(L"");
    chat->onAccept(nullptr);
    EXPECT_EQ(chat->getCount(), 0);
    ChatMsg::shutdown();
}

}  // namespace
