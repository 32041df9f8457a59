// Reliable player links and the session's send and receive paths, over an in-memory pipe with a
// settable clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/PlayerLink.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/ScriptedSession.h"

namespace {

using Peer = TestNet::ScriptedSession<Net::Session>;

std::vector<uint8_t> Packet(uint8_t sequence, Net::PacketType type = Net::PacketType::Data,
                            Net::SendMode mode = Net::SendMode::Reliable, std::vector<uint8_t> content = {0xAB})
{
    Net::NSPacketHeader header;
    header.type = static_cast<uint8_t>(type);
    header.sendMode = static_cast<uint8_t>(mode);
    header.sequence = sequence;
    Net::NSPacket packet(header, content.data(), static_cast<uint32_t>(content.size()));
    packet.UpdateCRC();
    return packet.GetBytes();
}

// The packet a datagram of the wire carries (deciphered with the sender's cipher).
Net::NSPacket Unwire(uint64_t sender, const std::vector<uint8_t>& bytes)
{
    CBlowFish cipher;
    uint8_t key[CBlowFish::kKeyLength];
    CBlowFish::KeyFromPlayerID(sender, key);
    cipher.Initialize(key, CBlowFish::kKeyLength);
    Net::NSPacket packet;
    Net::Session::DecodeFromWire(cipher, bytes.data(), static_cast<uint32_t>(bytes.size()), packet);
    return packet;
}

// Two peers, 1 and 2, that know each other.
class TwoPeers : public ::testing::Test {
protected:
    TwoPeers()
    {
        a.SetRoles(1, 1);
        b.SetRoles(2, 1);
        a.SetPlayers({{1, L"A"}, {2, L"B"}});
        b.SetPlayers({{1, L"A"}, {2, L"B"}});
        a.realSends = b.realSends = true;
        pipe.Add(&a);
        pipe.Add(&b);
    }
    // The datagrams peer 1 handed the transport since the last call, as packets.
    std::vector<Net::NSPacket> TakeSent(Peer& from)
    {
        std::vector<Net::NSPacket> packets;
        for (auto& datagram : from.wire)
            packets.push_back(Unwire(from.GetLocalPlayerID(), datagram.bytes));
        from.wire.clear();
        return packets;
    }

    // Steps the pipe until `peer` has received `count` messages in all (at most `ms` of the clock).
    bool ReceiveUntil(Peer& peer, size_t count, uint32_t ms, std::vector<Net::Message>& received)
    {
        return pipe.StepUntil(
            [&] {
                for (auto& m : peer.TakeMessages())
                    received.push_back(m);
                return received.size() >= count;
            },
            ms);
    }

    TestNet::ManualClock clock{5000};
    Peer a;
    Peer b;
    TestNet::Pipe<Peer> pipe;
};

}  // namespace

TEST(ReceiveWindowTest, AGapIsHeldAndAcknowledgedAsMissing)
{
    Net::NetStats stats;
    Net::InSeqPacketBuffer window(&stats);
    for (uint8_t seq : {0, 1, 3}) {
        const std::vector<uint8_t> bytes = Packet(seq);
        EXPECT_TRUE(window.AddPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), 100));
    }
    std::vector<uint8_t> delivered;
    while (window.IsPacketAvailable()) {
        delivered.push_back(window.GetPacket()->packet.GetHeader().sequence);
        window.DequeuePacket();
    }
    EXPECT_EQ(delivered, (std::vector<uint8_t>{0, 1}));
    const Net::AckHistory ack = window.GetAckHistory();
    EXPECT_EQ(ack.ackSeq, 3);
    // 3 present, 2 missing, 1 and 0 (and everything before) delivered.
    EXPECT_EQ(ack.ackBits, ~uint64_t(0) & ~uint64_t(0x2));
}

TEST(ReceiveWindowTest, HowFarAheadAPacketMayBe)
{
    struct Case {
        uint8_t sequence;
        bool held;
        int32_t windowSize;
        uint32_t tooFarAhead;
    };
    const Case cases[] = {{63, true, 64, 0}, {64, false, 0, 1}, {65, false, 0, 1}};
    for (const Case& c : cases) {
        Net::NetStats stats;
        Net::InSeqPacketBuffer window(&stats);
        const std::vector<uint8_t> bytes = Packet(c.sequence);
        EXPECT_TRUE(window.AddPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), 100)) << int(c.sequence);
        EXPECT_EQ(window.FindPacketSlot(c.sequence) != nullptr, c.held) << int(c.sequence);
        EXPECT_EQ(window.GetWindowSize(), c.windowSize) << int(c.sequence);
        EXPECT_EQ(stats.CountReceiveErrors(Net::NetStats::TooFarAhead), c.tooFarAhead) << int(c.sequence);
    }
}

TEST(ReceiveWindowTest, AFullWindowStillTakesThePacketThatFillsItsGap)
{
    Net::NetStats stats;
    Net::InSeqPacketBuffer window(&stats);
    const std::vector<uint8_t> last = Packet(63);
    ASSERT_TRUE(window.AddPacket(last.data(), static_cast<uint32_t>(last.size()), 100));
    ASSERT_TRUE(window.IsFull());
    const std::vector<uint8_t> beyond = Packet(64);
    EXPECT_FALSE(window.AddPacket(beyond.data(), static_cast<uint32_t>(beyond.size()), 110)) << "no slot for a new number";
    const std::vector<uint8_t> first = Packet(0);
    EXPECT_TRUE(window.AddPacket(first.data(), static_cast<uint32_t>(first.size()), 120));
    ASSERT_TRUE(window.IsPacketAvailable());
    EXPECT_EQ(window.GetPacket()->packet.GetHeader().sequence, 0);
}

TEST(ReceiveWindowTest, ADuplicateOfADeliveredPacketIsCountedAndAccepted)
{
    Net::NetStats stats;
    Net::InSeqPacketBuffer window(&stats);
    const std::vector<uint8_t> bytes = Packet(0);
    ASSERT_TRUE(window.AddPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), 100));
    window.DequeuePacket();
    EXPECT_TRUE(window.AddPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), 110));
    EXPECT_FALSE(window.IsPacketAvailable());
    EXPECT_EQ(stats.CountReceiveErrors(Net::NetStats::Duplicate), 1u);
}

TEST(NetStatsTest, MeanRoundTripAndStaleEvents)
{
    Net::NetStats stats;
    EXPECT_EQ(stats.GetAverageRTT(), 0) << "no sample";
    stats.AddEvent({100, Net::NetStats::RoundTrip, 0});
    stats.AddEvent({101, Net::NetStats::RoundTrip, 1});
    EXPECT_EQ(stats.GetAverageRTT(), 1) << "a mean of 0 reads 1";
    stats.AddEvent({50, Net::NetStats::RoundTrip, 1000});
    EXPECT_EQ(stats.GetAverageRTT(), 1) << "older than the newest event held: ignored";
}

TEST_F(TwoPeers, SequenceNumbersWrapAfter256)
{
    std::vector<uint8_t> numbers;
    for (int i = 0; i < 257; ++i) {
        ASSERT_TRUE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
        for (const Net::NSPacket& packet : TakeSent(a))
            numbers.push_back(packet.GetHeader().sequence);
        // Acknowledge everything so that the window never fills.
        auto link = a.LockPlayerLink(2);
        link->GetSeqOutBuffer().ProcessConfirmedPackets({numbers.back(), ~uint64_t(0)}, clock.Now());
    }
    ASSERT_EQ(numbers.size(), 257u);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[255], 255);
    EXPECT_EQ(numbers[256], 0);
}

// A packet that never arrives, resent on the time-outs of the round trip the link measures.
TEST_F(TwoPeers, ResendTimeoutsFollowTheRoundTrip)
{
    struct Case {
        int32_t rtt;
        size_t bytes;
        std::vector<uint32_t> gaps;
    };
    // A small packet's first copy half a round trip (and 20 ms) after it, a large one's a quarter
    // round trip after its acknowledgement was due; the next ones a round trip apart, then ever
    // longer, never more than 2 s apart; measured on the link's 10 ms updates.
    const Case cases[] = {
        {80, 4, {60, 100, 100, 140, 180, 260, 340, 500, 820, 1220}},
        {200, 4, {120, 220, 220, 320, 420, 620, 820, 1220, 2000, 2000}},
        {200, 600, {270, 220, 220, 320, 420, 620, 820, 1220, 2000, 2000}},
        {900, 4, {470, 920, 920, 1370, 1820, 2000, 2000, 2000, 2000, 2000}},
    };
    for (const Case& c : cases) {
        a.CreatePlayerLink(2);
        const std::vector<uint8_t> content(c.bytes, 'x');
        ASSERT_TRUE(a.SendTo(2, content.data(), static_cast<uint32_t>(content.size()), Net::PacketType::Data,
                             Net::SendMode::Reliable, Net::SendPriority::Normal));
        a.wire.clear();
        std::vector<uint32_t> sends{clock.Now()};
        for (int step = 0; step < 2500; ++step) {
            clock.Advance(10);
            auto link = a.LockPlayerLink(2);
            link->GetNetStats().AddEvent({clock.Now(), Net::NetStats::RoundTrip, c.rtt});
            link->Update();
            link.Release();
            for (const Net::NSPacket& packet : TakeSent(a)) {
                if (packet.GetHeader().type == static_cast<uint8_t>(Net::PacketType::Data))
                    sends.push_back(clock.Now());
            }
        }
        std::vector<uint32_t> gaps;
        for (size_t i = 1; i < sends.size(); ++i)
            gaps.push_back(sends[i] - sends[i - 1]);
        EXPECT_EQ(gaps, c.gaps) << "round trip " << c.rtt << ", " << c.bytes << " bytes: ten resends, then none";
    }
}

// A receiver with nothing of its own to send acknowledges within 20 ms (a keep-alive carries the
// acknowledgements), not at its next idle keep-alive 200 ms on.
TEST_F(TwoPeers, ATakenPacketIsAcknowledgedWithinTwentyMilliseconds)
{
    for (int i = 0; i < 5; ++i)
        pipe.Step();
    pipe.keepLog = true;
    ASSERT_TRUE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    ASSERT_TRUE(pipe.StepUntil([&] { return b.LockPlayerLink(1)->GetSeqInBuffer().GetLastSeq() == 0; }, 100));
    const uint32_t taken = clock.Now();
    ASSERT_TRUE(pipe.StepUntil(
        [&] {
            for (const auto& sent : pipe.log)
                if (sent.from == 2 && static_cast<int32_t>(sent.time - taken) >= 0)
                    return true;
            return false;
        },
        100));
    for (const auto& sent : pipe.log) {
        if (sent.from != 2 || static_cast<int32_t>(sent.time - taken) < 0)
            continue;
        const Net::NSPacket packet = Unwire(2, sent.bytes);
        EXPECT_EQ(packet.GetHeader().type, static_cast<uint8_t>(Net::PacketType::KeepAlive));
        EXPECT_EQ(packet.GetHeader().ackSequence, 0);
        EXPECT_EQ(packet.GetHeader().ackBits & 1, 1u);
        EXPECT_LE(sent.time - taken, 30u);
        break;
    }
}

// A packet lost on the way is resent as soon as the acknowledgement of a packet sent after it
// arrives, long before its own time-out (395 ms here: a large packet, a round trip of 300 ms).
TEST_F(TwoPeers, ALostPacketIsResentAsSoonAsALaterOneIsAcknowledged)
{
    pipe.delay = 50;
    pipe.keepLog = true;
    a.LockPlayerLink(2)->GetNetStats().AddEvent({clock.Now(), Net::NetStats::RoundTrip, 300});
    bool lost = false;
    pipe.cut = [&](uint64_t from, uint64_t, const std::vector<uint8_t>& bytes) {
        if (from != 1 || lost || Unwire(1, bytes).GetHeader().type != static_cast<uint8_t>(Net::PacketType::Data))
            return false;
        lost = true;
        return true;
    };
    const std::vector<uint8_t> large(600, 'L');
    ASSERT_TRUE(a.SendTo(2, large.data(), static_cast<uint32_t>(large.size()), Net::PacketType::Data,
                         Net::SendMode::Reliable, Net::SendPriority::Normal));
    const uint32_t sentAt = clock.Now();
    for (int i = 0; i < 6; ++i)
        pipe.Step();
    ASSERT_TRUE(a.SendTo(2, "later", 5, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    uint32_t resentAt = 0;
    ASSERT_TRUE(pipe.StepUntil(
        [&] {
            for (const auto& sent : pipe.log) {
                const Net::NSPacket packet = Unwire(1, sent.bytes);
                if (sent.from == 1 && packet.GetHeader().type == static_cast<uint8_t>(Net::PacketType::Data) &&
                    packet.GetHeader().sequence == 0 && packet.GetContentLength() == large.size() && sent.time != sentAt + 10)
                    resentAt = sent.time;
            }
            return resentAt != 0;
        },
        1000));
    EXPECT_LT(resentAt - sentAt, 300u);
    std::vector<Net::Message> received;
    ASSERT_TRUE(ReceiveUntil(b, 2, 1000, received));
    EXPECT_EQ(received[0].data, large) << "in order";
}

TEST_F(TwoPeers, NoResendWithoutARecentRoundTripSample)
{
    ASSERT_TRUE(a.SendTo(2, "lost", 4, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    {
        auto link = a.LockPlayerLink(2);
        link->GetNetStats().AddEvent({clock.Now(), Net::NetStats::RoundTrip, 80});
    }
    a.wire.clear();
    uint32_t lastResend = 0;
    for (int step = 0; step < 600; ++step) {
        clock.Advance(10);
        auto link = a.LockPlayerLink(2);
        link->Update();
        link.Release();
        for (const Net::NSPacket& packet : TakeSent(a)) {
            if (packet.GetHeader().type == static_cast<uint8_t>(Net::PacketType::Data))
                lastResend = clock.Now();
        }
    }
    EXPECT_NE(lastResend, 0u) << "resent while the sample was fresh";
    EXPECT_LE(lastResend, 5000u + 1000u) << "nothing once the sample is a second old";
}

// A packet resent gives no round-trip sample; while the peer is heard from, the resends go on by
// the last round trip measured rather than pausing for want of samples.
TEST_F(TwoPeers, ResendsGoOnByTheLastRoundTripWhileThePeerIsHeardFrom)
{
    pipe.keepLog = true;
    // 1's data never arrives, nor do 2's replies to 1's keep-alives: 1 measures nothing after the
    // first sample, yet hears 2's keep-alives.
    pipe.cut = [](uint64_t from, uint64_t, const std::vector<uint8_t>& bytes) {
        const uint8_t type = Unwire(from, bytes).GetHeader().type;
        return (from == 1 && type == static_cast<uint8_t>(Net::PacketType::Data)) ||
               (from == 2 && type == static_cast<uint8_t>(Net::PacketType::KeepAliveReply));
    };
    a.LockPlayerLink(2)->GetNetStats().AddEvent({clock.Now(), Net::NetStats::RoundTrip, 80});
    ASSERT_TRUE(a.SendTo(2, "lost", 4, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    for (int i = 0; i < 500; ++i)
        pipe.Step();
    int copies = 0;
    for (const auto& sent : pipe.log)
        copies += sent.from == 1 && Unwire(1, sent.bytes).GetHeader().type == static_cast<uint8_t>(Net::PacketType::Data);
    EXPECT_EQ(copies, 11) << "the packet and ten resends, the last 3.7 s after it";
}

TEST_F(TwoPeers, AnIdleLinkSendsKeepAlivesEvery200ms)
{
    std::vector<uint32_t> keepAlives;
    for (int step = 0; step < 100; ++step) {
        clock.Advance(10);
        auto link = a.LockPlayerLink(2);
        link->Update();
        link.Release();
        for (const Net::NSPacket& packet : TakeSent(a)) {
            if (packet.GetHeader().type == static_cast<uint8_t>(Net::PacketType::KeepAlive))
                keepAlives.push_back(clock.Now());
        }
    }
    ASSERT_GE(keepAlives.size(), 4u);
    for (size_t i = 1; i < keepAlives.size(); ++i)
        EXPECT_EQ(keepAlives[i] - keepAlives[i - 1], 200u);
}

TEST_F(TwoPeers, ALinkThatKeepsSendingDataSendsNoKeepAlive)
{
    for (int step = 0; step < 100; ++step) {
        clock.Advance(10);
        if (step % 10 == 0)
            a.SendTo(2, "d", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
        auto link = a.LockPlayerLink(2);
        link->Update();
        link.Release();
        for (const Net::NSPacket& packet : TakeSent(a))
            EXPECT_NE(packet.GetHeader().type, static_cast<uint8_t>(Net::PacketType::KeepAlive)) << clock.Now();
    }
}

TEST_F(TwoPeers, TwoKeepAlivesFiftyMillisecondsApartGetOneReply)
{
    {
        auto link = b.LockPlayerLink(1);
        link->SendKeepAlivePacket(clock.Now());
        clock.Advance(50);
        link->SendKeepAlivePacket(clock.Now());
    }
    for (auto& datagram : b.wire)
        a.Deliver(2, datagram.bytes);
    b.wire.clear();
    uint32_t replies = 0;
    for (const Net::NSPacket& packet : TakeSent(a))
        replies += packet.GetHeader().type == static_cast<uint8_t>(Net::PacketType::KeepAliveReply);
    EXPECT_EQ(replies, 1u);
}

TEST_F(TwoPeers, AQuietLinkNeedsFiveSecondsOfAge)
{
    a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
    pipe.cut = [](uint64_t, uint64_t, const std::vector<uint8_t>&) { return true; };
    ASSERT_TRUE(pipe.StepUntil([&] { return clock.Now() >= 5000 + 4990; }, 6000));
    EXPECT_FALSE(a.LockPlayerLink(2)->IsLinkQuiet(5000));
    pipe.Step();
    pipe.Step();
    EXPECT_TRUE(a.LockPlayerLink(2)->IsLinkQuiet(5000));
}

TEST_F(TwoPeers, ATerminatedLinkSendsNothingMore)
{
    ASSERT_TRUE(a.SendTo(2, nullptr, 0, Net::PacketType::LinkTerminated, Net::SendMode::Reliable, Net::SendPriority::Normal));
    ASSERT_TRUE(pipe.StepUntil([&] { return a.LockPlayerLink(2)->IsTerminated(); }, 1000)) << "2 acknowledged the end";
    a.wire.clear();
    EXPECT_FALSE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    for (int i = 0; i < 50; ++i) {
        clock.Advance(10);
        a.UpdateExtender();
    }
    EXPECT_TRUE(a.wire.empty());
}

// Send paths: the local player, unknown players, a full window and the reserve queue.
TEST_F(TwoPeers, SendPaths)
{
    EXPECT_FALSE(a.SendTo(1, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal)) << "local";
    EXPECT_FALSE(a.SendTo(9, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal)) << "unknown";
    EXPECT_TRUE(a.wire.empty());
    for (int i = 0; i < 70; ++i)
        ASSERT_TRUE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    EXPECT_EQ(a.wire.size(), 64u) << "a window's worth goes out";
    {
        auto link = a.LockPlayerLink(2);
        EXPECT_EQ(link->GetReserveQueueSize(), 6u);
        EXPECT_EQ(a.GetFreeBroadcastPktSlots(nullptr), 0);
    }
    // An unreliable send waits behind the reserved ones too.
    ASSERT_TRUE(a.SendTo(2, "u", 1, Net::PacketType::Data, Net::SendMode::Unreliable, Net::SendPriority::Normal));
    EXPECT_EQ(a.LockPlayerLink(2)->GetReserveQueueSize(), 7u);
    uint64_t worst = 0;
    EXPECT_EQ(a.GetFreeBroadcastPktSlots(&worst), 0);
    EXPECT_EQ(worst, 2u);
    // Everything arrives, in order, once the peer acknowledges.
    std::vector<Net::Message> received;
    ASSERT_TRUE(ReceiveUntil(b, 71, 5000, received));
    EXPECT_EQ(received.size(), 71u);
    EXPECT_EQ(received.back().data, std::vector<uint8_t>{'u'});
}

TEST_F(TwoPeers, TheReserveQueueIsBounded)
{
    for (int i = 0; i < 64; ++i)
        a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
    for (size_t i = 0; i < Net::PlayerLink::kMaxReserveItems; ++i)
        ASSERT_TRUE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    EXPECT_FALSE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    EXPECT_EQ(a.LockPlayerLink(2)->GetReserveQueueSize(), Net::PlayerLink::kMaxReserveItems);
}

TEST_F(TwoPeers, UnreliableDataIsQueuedAtOnceAndBounded)
{
    // A reliable packet is lost; the unreliable one behind it is delivered anyway.
    pipe.cut = [](uint64_t, uint64_t, const std::vector<uint8_t>& bytes) { return bytes.size() > 16 && bytes.size() < 32; };
    a.SendTo(2, "reliable", 8, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
    pipe.cut = nullptr;
    a.wire.clear();
    a.SendTo(2, "u", 1, Net::PacketType::Data, Net::SendMode::Unreliable, Net::SendPriority::Normal);
    pipe.Step();
    pipe.Step();
    std::vector<Net::Message> messages = b.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data, std::vector<uint8_t>{'u'});
    // A full queue takes no more unreliable data.
    for (size_t i = 0; i < Net::Session::kMaxQueuedForUnreliable + 10; ++i)
        a.SendTo(2, "u", 1, Net::PacketType::Data, Net::SendMode::Unreliable, Net::SendPriority::Normal);
    pipe.Step();
    pipe.Step();
    EXPECT_EQ(b.TakeMessages().size(), Net::Session::kMaxQueuedForUnreliable);
}

// Damaged and foreign bytes: dropped and counted, and the pass goes on with the next packet.
TEST_F(TwoPeers, BadDatagramsAreDroppedAndCounted)
{
    a.SendTo(2, "good", 4, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
    const std::vector<uint8_t> good = a.wire.front().bytes;
    a.wire.clear();
    std::vector<uint8_t> badCrc = good;
    badCrc[3] ^= 0x40;
    const std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, std::vector<uint8_t>(good.begin(), good.end() - 1), badCrc};
    for (const auto& bytes : bad)
        b.Deliver(1, bytes);
    b.Deliver(77, good) ;  // no cipher for 77: not a player
    b.Deliver(1, good);
    std::vector<Net::Message> messages = b.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].playerId, 1u);
    EXPECT_EQ(b.LockPlayerLink(1)->GetNetStats().CountReceiveErrors(Net::NetStats::BadPacket), 4u)
        << "the empty datagram, the two that are no whole blocks, the bad CRC";
}

TEST_F(TwoPeers, AThousandMessagesArriveOnceAndInOrderOverALossyPipe)
{
    pipe.loss = 0.2;
    pipe.duplication = 0.1;
    pipe.reordering = 0.1;
    pipe.delay = 20;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::vector<uint8_t>> received;
    std::mt19937 sizes(7);
    for (int burst = 0; burst < 10; ++burst) {
        for (int i = 0; i < 100; ++i) {
            std::vector<uint8_t> message(1 + sizes() % 700);
            for (size_t k = 0; k < message.size(); ++k)
                message[k] = static_cast<uint8_t>(sent.size() + k);
            ASSERT_TRUE(a.SendTo(2, message.data(), static_cast<uint32_t>(message.size()), Net::PacketType::Data,
                                 Net::SendMode::Reliable, Net::SendPriority::Normal));
            sent.push_back(std::move(message));
        }
        pipe.Step();
    }
    ASSERT_TRUE(pipe.StepUntil(
        [&] {
            for (auto& m : b.TakeMessages())
                if (m.kind == Net::Message::Data)
                    received.push_back(m.data);
            return received.size() >= sent.size();
        },
        600000))
        << received.size() << " of " << sent.size() << " arrived";
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
    EXPECT_EQ(b.LockPlayerLink(1)->GetNetStats().CountReceiveErrors(Net::NetStats::BadPacket), 0u);
}

// ---- Copies of old packets -------------------------------------------------------------------------

// A packet of peer 2 sent again after its number was delivered: its acknowledgements, which
// cover numbers peer 1 has used again since, free nothing, and nothing is delivered twice.
TEST_F(TwoPeers, AnOldPacketSentAgainTakesNothingFromIt)
{
    const auto send = [&](int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    };
    // 1 sends 46 packets (numbers 0 to 45); 2 answers with its first packet, which acknowledges
    // them all.
    send(46);
    pipe.Step();
    pipe.Step();
    ASSERT_TRUE(b.SendTo(1, "old", 3, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    const std::vector<uint8_t> old = b.wire.back().bytes;
    ASSERT_TRUE(pipe.StepUntil([&] { return a.LockPlayerLink(2)->GetSeqOutBuffer().IsWindowEmpty(); }, 2000));
    EXPECT_EQ(a.TakeMessages().size(), 1u);
    // 1's numbers go round to 0 again ...
    for (int batch = 0; batch < 5; ++batch) {
        send(42);
        ASSERT_TRUE(pipe.StepUntil([&] { return a.LockPlayerLink(2)->GetSeqOutBuffer().IsWindowEmpty(); }, 2000));
    }
    ASSERT_EQ(a.LockPlayerLink(2)->GetSeqOutBuffer().GetExpectedSeqNum(), 0);
    // ... and its next six packets (0 to 5) are lost on the way.
    pipe.cut = [](uint64_t from, uint64_t, const std::vector<uint8_t>&) { return from == 1; };
    send(6);
    pipe.Step();
    a.Deliver(2, old);
    auto link = a.LockPlayerLink(2);
    EXPECT_EQ(link->GetSeqOutBuffer().GetWindowSize(), 6) << "nothing acknowledged by the old packet";
    EXPECT_TRUE(link->GetRefusals().WasTold(2, "a packet seen before"));
    link.Release();
    EXPECT_TRUE(a.TakeMessages().empty());
}

// Peer 2's packets of the first turn of its numbers, kept and sent again a turn later just before
// their numbers come due again (one a few numbers ahead of the one expected, one exactly due):
// the same numbers, but not the same turn, so neither stands in for the packet 2 then sends
// under its number. They are refused (told once), and 2's packets are all delivered, once and in
// order.
TEST_F(TwoPeers, PacketsOfAnEarlierTurnOfTheNumbersCannotStandInForTheNextOnes)
{
    std::vector<std::string> sent;
    std::map<int, std::vector<uint8_t>> kept;
    const auto send = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string text = "m" + std::to_string(sent.size());
            ASSERT_TRUE(b.SendTo(1, text.data(), static_cast<uint32_t>(text.size()), Net::PacketType::Data,
                                 Net::SendMode::Reliable, Net::SendPriority::Normal));
            const auto number = static_cast<int>(sent.size());
            if (number == 3 || number == 6)
                kept[number] = b.wire.back().bytes;
            sent.push_back(text);
        }
    };
    std::vector<Net::Message> received;
    // Numbers 0 to 255 and on to 252 of the second turn, in batches the window holds.
    while (sent.size() < 256 + 3) {
        send(std::min<int>(40, static_cast<int>(256 + 3 - sent.size())));
        ASSERT_TRUE(ReceiveUntil(a, sent.size(), 2000, received));
        ASSERT_TRUE(pipe.StepUntil([&] { return b.LockPlayerLink(1)->GetSeqOutBuffer().IsWindowEmpty(); }, 2000));
    }
    ASSERT_EQ(a.LockPlayerLink(2)->GetSeqInBuffer().GetExpectedSeqNum(), 3);
    a.Deliver(2, kept[6]);
    a.Deliver(2, kept[3]);
    send(6);
    ASSERT_TRUE(ReceiveUntil(a, sent.size(), 2000, received));
    pipe.StepUntil([] { return false; }, 100);
    for (auto& m : a.TakeMessages())
        received.push_back(m);
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(std::string(received[i].data.begin(), received[i].data.end()), sent[i]) << i;
    auto link = a.LockPlayerLink(2);
    EXPECT_TRUE(link->GetRefusals().WasTold(2, "a packet of an earlier turn of the numbers (an old packet sent again)"));
    EXPECT_EQ(link->GetRefusals().Told(), 1u);
}

// Keep-alives and their replies carry times that only grow: an old one sent again is neither
// answered nor a sign of life nor a round-trip sample; each reason is told once.
TEST_F(TwoPeers, OldKeepAlivesAndRepliesSentAgainAreNoSignOfLife)
{
    std::vector<std::vector<uint8_t>> keepAlives;
    std::vector<std::vector<uint8_t>> replies;
    for (int i = 0; i < 2; ++i) {
        b.LockPlayerLink(1)->SendKeepAlivePacket(clock.Now());
        keepAlives.push_back(b.wire.back().bytes);
        b.wire.clear();
        a.Deliver(2, keepAlives.back());
        ASSERT_EQ(a.wire.size(), 1u) << "answered";
        replies.push_back(a.wire.back().bytes);
        a.wire.clear();
        b.Deliver(1, replies.back());
        clock.Advance(500);
    }
    const uint32_t lastIn = a.LockPlayerLink(2)->GetNetStats().GetTimeLastIn();
    const uint32_t lastSample = b.LockPlayerLink(1)->GetNetStats().GetLastTime(Net::NetStats::RoundTrip);
    for (int i = 0; i < 3; ++i) {
        clock.Advance(300);
        a.Deliver(2, keepAlives[0]);
        a.Deliver(2, keepAlives[1]);
        b.Deliver(1, replies[0]);
        b.Deliver(1, replies[1]);
    }
    EXPECT_TRUE(a.wire.empty()) << "no reply to an old keep-alive";
    auto linkA = a.LockPlayerLink(2);
    EXPECT_EQ(linkA->GetNetStats().GetTimeLastIn(), lastIn);
    EXPECT_EQ(linkA->GetRefusals().Told(), 1u);
    linkA.Release();
    auto linkB = b.LockPlayerLink(1);
    EXPECT_EQ(linkB->GetNetStats().GetLastTime(Net::NetStats::RoundTrip), lastSample);
    EXPECT_EQ(linkB->GetRefusals().Told(), 1u);
}

// Packets that cannot come from the peer as it is: acknowledging numbers never sent, or a keep-alive
// naming another player. Refused whole.
TEST_F(TwoPeers, PacketsThatDoNotFitTheLinkAreRefusedWhole)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(a.SendTo(2, "x", 1, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal));
    CBlowFish cipher;
    uint8_t key[CBlowFish::kKeyLength];
    CBlowFish::KeyFromPlayerID(2, key);
    cipher.Initialize(key, CBlowFish::kKeyLength);
    const auto wired = [&](Net::NSPacketHeader header, std::vector<uint8_t> content) {
        Net::NSPacket packet(header, content.data(), static_cast<uint32_t>(content.size()));
        packet.UpdateCRC();
        std::vector<uint8_t> bytes = packet.GetBytes();
        Net::Session::EncodeForWire(cipher, bytes);
        return bytes;
    };
    Net::NSPacketHeader data;
    data.type = static_cast<uint8_t>(Net::PacketType::Data);
    data.ackSequence = 100;  // 1 sent 0 to 2 only
    data.ackBits = ~uint64_t(0);
    a.Deliver(2, wired(data, {0x42}));
    Net::NSPacketHeader keepAlive;
    keepAlive.type = static_cast<uint8_t>(Net::PacketType::KeepAlive);
    keepAlive.sendMode = static_cast<uint8_t>(Net::SendMode::Unreliable);
    keepAlive.ackSequence = 2;
    keepAlive.ackBits = ~uint64_t(0);
    std::vector<uint8_t> naming(12, 0);
    naming[0] = 3;  // player 3
    a.wire.clear();
    a.Deliver(2, wired(keepAlive, naming));
    auto link = a.LockPlayerLink(2);
    EXPECT_EQ(link->GetSeqOutBuffer().GetWindowSize(), 3) << "no acknowledgement taken from either";
    EXPECT_TRUE(link->GetRefusals().WasTold(2, "a packet acknowledging what was never sent"));
    EXPECT_TRUE(link->GetRefusals().WasTold(2, "a keep-alive naming another player"));
    link.Release();
    EXPECT_TRUE(a.TakeMessages().empty());
    EXPECT_TRUE(a.wire.empty()) << "no reply";
}
