// The reliable link of a session to one player: numbered packets kept until acknowledged and
// resent with growing time-outs, packets put back in order on arrival, keep-alives when nothing
// else goes out, a reserve queue for sends that do not fit the send window, and the link's health
// (quiet, slow to acknowledge, terminated) for the layers above.
//
// Each link has a send window and a receive window of 64 slots over 8-bit sequence numbers, and
// one record of the link events of the last second (NetStats), which gives the average round-trip
// time and the time of the last sign of life.
//
// Threads: a link belongs to its session and is used only under the session's links lock
// (Session::LockPlayerLink); the session's receive thread updates it every 10 ms.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "Source/FileIO/CriticalSection.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/NetTypes.h"
#include "Source/NetworkSession/source/RefusalLog.h"

namespace Net {

class Session;

// A ring of fixed capacity (n + 1 elements for n, so that full and empty differ), oldest first.
template <class T>
class ConstCircBuffer {
public:
    explicit ConstCircBuffer(uint32_t capacity) : m_items(capacity + 1) {}

    uint32_t Capacity() const { return static_cast<uint32_t>(m_items.size()) - 1; }
    uint32_t Size() const { return (m_tail + Ring() - m_head) % Ring(); }
    bool Empty() const { return m_head == m_tail; }
    bool Full() const { return Size() == Capacity(); }

    // The caller makes room first: on a full ring the oldest element is overwritten.
    void PushBack(const T& item)
    {
        if (Full())
            PopFront();
        m_items[m_tail] = item;
        m_tail = (m_tail + 1) % Ring();
    }
    const T& Front() const
    {
        if (Empty())
            throw std::runtime_error("ConstCircBuffer::Front() on empty buffer");
        return m_items[m_head];
    }
    const T& Back() const
    {
        if (Empty())
            throw std::runtime_error("ConstCircBuffer::Back() on empty buffer");
        return m_items[(m_tail + Ring() - 1) % Ring()];
    }
    void PopFront()
    {
        if (Empty())
            throw std::runtime_error("ConstCircBuffer::PopFront() on empty buffer");
        m_head = (m_head + 1) % Ring();
    }
    void Clear() { m_head = m_tail = 0; }
    // Element i counted from the oldest.
    const T& operator[](uint32_t i) const { return m_items[(m_head + i) % Ring()]; }

private:
    uint32_t Ring() const { return static_cast<uint32_t>(m_items.size()); }

    std::vector<T> m_items;
    uint32_t m_head = 0;
    uint32_t m_tail = 0;
};

// The events of a link in the last second.
class NetStats {
public:
    enum EventType : int32_t { PacketReceived = 0, PacketSent = 1, ReceiveError = 2, RoundTrip = 3 };
    // The value of a ReceiveError event.
    enum ReceiveErrorKind : int32_t { BadPacket = 0, WindowFull = 1, Duplicate = 2, TooFarAhead = 3 };

    struct Event {
        uint32_t time = 0;
        int32_t type = 0;
        int32_t value = 0;
    };

    static constexpr uint32_t kCapacity = 127;

    NetStats() : m_events(kCapacity) {}

    // Ignored when older than the newest event held; events older than the maximum age before it
    // go, and the oldest goes when the ring is full.
    void AddEvent(const Event& event);
    void RemoveOlderThan(uint32_t time);
    void OnSendPacket(uint32_t now);
    // The integer mean of the round-trip samples held: 0 without any, 1 for a mean of 0.
    int32_t GetAverageRTT() const;
    // The later of the last arrival and the last round-trip sample; 0 when neither happened.
    uint32_t GetTimeLastIn() const;
    // The last time of an event type, 0 for never.
    uint32_t GetLastTime(int32_t type) const { return type >= 0 && type < 4 ? m_lastTime[type] : 0; }
    uint32_t GetLastEventTime() const { return m_lastEventTime; }
    uint32_t GetFirstSendTime() const { return m_firstSendTime; }
    // Empties the events; the last times stay.
    void ClearEvents() { m_events.Clear(); }
    const ConstCircBuffer<Event>& GetEvents() const { return m_events; }
    void SetMaxAge(uint32_t maxAge) { m_maxAge = maxAge; }
    // The receive errors held of one kind.
    uint32_t CountReceiveErrors(int32_t kind) const;

private:
    ConstCircBuffer<Event> m_events;
    uint32_t m_maxAge = 1000;
    uint32_t m_lastTime[4] = {};
    uint32_t m_lastEventTime = 0;
    uint32_t m_firstSendTime = 0;
};

// One slot of a window.
struct PktSlot {
    enum State : int32_t { Free = 0, Missing = 1, Present = 2 };

    int32_t state = Free;
    // Send window: last (re)send; receive window: arrival. Never 0.
    uint32_t time = 0;
    int32_t priority = 0;
    // Unpadded, not enciphered.
    NSPacket packet;
    int32_t resendCount = 0;
    // Send window: how often the numbers had come round at this packet's number (its checksum
    // covers that count, every resend's too).
    uint32_t turns = 0;
};

// A window of 64 slots over 8-bit sequence numbers, newest at the front.
class SeqPacketBuffer {
public:
    static constexpr int32_t kSlots = 64;

    explicit SeqPacketBuffer(NetStats* stats);

    void Reset();
    bool IsFull() const { return m_free.empty(); }
    int32_t GetEmptySlotsCount() const { return static_cast<int32_t>(m_free.size()); }
    // (last sequence + 1) modulo 256: 0 before the first.
    int32_t GetExpectedSeqNum() const { return m_lastSeq == SeqNum::Undef ? 0 : (m_lastSeq + 1) & 0xFF; }
    // How often the 8-bit numbers have come round at `seq`, taken as the number nearest the last
    // one given a slot (within 128 either way; before the first, the first turn): the count a
    // packet's checksum covers (NSPacket::UpdateCRC). Both ends of a link start at number 0 and
    // use every number once, so both count alike.
    uint32_t TurnsOf(int32_t seq) const;
    // Null when the window is empty or `seq` lies outside it, or has no slot.
    PktSlot* FindPacketSlot(int32_t seq);
    const PktSlot* FindPacketSlot(int32_t seq) const;
    // Null when no slot is free; else `seq` becomes the last sequence and gets a slot at the front
    // (its state is the caller's to set).
    PktSlot* AllocPacketSlot(int32_t seq);
    void FreePacketSlot(int32_t seq);
    // Gives back the free slots at the old end of the window.
    void TrimWindowTail();

    int32_t GetLastSeq() const { return m_lastSeq; }
    int32_t GetWindowSize() const { return static_cast<int32_t>(m_window.size()); }
    int32_t GetCount() const { return m_count; }
    uint32_t GetLastTime() const { return m_lastTime; }
    bool IsWindowEmpty() const { return m_window.empty(); }
    // The window's slot indexes, newest first, and a slot by index.
    const std::deque<int32_t>& GetWindow() const { return m_window; }
    PktSlot& GetSlot(int32_t index) { return m_slots[index]; }
    const PktSlot& GetSlot(int32_t index) const { return m_slots[index]; }
    void SetStats(NetStats* stats) { m_stats = stats; }

protected:
    // The oldest sequence number of a non-empty window.
    int32_t TailSeq() const { return (m_lastSeq - GetWindowSize() + 1) & 0xFF; }
    void AddStatsEvent(uint32_t time, int32_t type, int32_t value);

    int32_t m_lastSeq = SeqNum::Undef;
    // The number of m_lastSeq counted from the link's start, without wrapping.
    uint32_t m_lastNumber = 0;
    int32_t m_count = 0;
    uint32_t m_lastTime = 0;
    std::deque<int32_t> m_window;
    std::vector<int32_t> m_free;
    int32_t m_seqMap[256];
    PktSlot m_slots[kSlots];
    NetStats* m_stats;
};

// The packets sent and not yet acknowledged.
class OutSeqPacketBuffer : public SeqPacketBuffer {
public:
    using SeqPacketBuffer::SeqPacketBuffer;

    // False for a missing or short packet, a sequence number already in the window or a full
    // window; else a copy is kept (present, time now, resend count 0).
    bool AddPacket(const uint8_t* data, uint32_t length, uint32_t now, int32_t priority);
    // Frees every packet the peer acknowledges; an acknowledged link-terminated packet marks the
    // peer terminated. A packet sent once gives a round-trip sample; one resent does not (the
    // acknowledgement may be of an earlier copy). Answers the latest send time among the packets
    // freed now (0 for none): whatever was sent well before that and is still unacknowledged was
    // overtaken, and so lost.
    uint32_t ProcessConfirmedPackets(const AckHistory& ack, uint32_t now);
    // Whether an acknowledgement can come from the peer: it claims no number newer than the last
    // this window sent, but for one (the peer may have taken a copy of an old packet for one of
    // the next numbers; the claim frees nothing, no such packet being here).
    bool AckFits(const AckHistory& ack) const;
    // Zeros when the peer is terminated; else the packets resent fewer than 10 times and their
    // content bytes.
    bool GetSendQueueInfo(uint32_t& count, uint32_t& bytes) const;
    bool IsPeerTerminated() const { return m_peerTerminated; }

private:
    bool m_peerTerminated = false;
};

// The packets received and not yet delivered, in order, with the gaps.
class InSeqPacketBuffer : public SeqPacketBuffer {
public:
    // What AddPacket would make of a sequence number, without taking it.
    enum class Arrival {
        // Expected, ahead within the window's reach, or filling a gap.
        New,
        // Present already, delivered already (older than the window), or received before.
        SeenAgain,
        // Further ahead than the window reaches.
        TooFarAhead,
    };

    using SeqPacketBuffer::SeqPacketBuffer;

    Arrival Judge(int32_t sequence) const;

    // False only when no slot is free; true otherwise, also for a packet refused as a duplicate,
    // as older than the window or as too far ahead (each a receive error).
    bool AddPacket(const uint8_t* data, uint32_t length, uint32_t now);
    // A missing slot for the expected number; false when no slot is free.
    bool AddPacketMissing(uint32_t now);
    // Nothing received: 0 and 0. Else the last sequence, and bits from the window, oldest first,
    // over all ones (what lies before the window was delivered).
    AckHistory GetAckHistory() const;
    bool IsPacketAvailable() const;
    const PktSlot* GetPacket() const;
    void DequeuePacket();
    void ResetReceipt()
    {
        m_receiptBits = 0;
        m_receiptSeq = 255;
    }

private:
    // Fills a slot with the packet: present, time now.
    bool FillSlot(PktSlot& slot, const uint8_t* data, uint32_t length, uint32_t now);
    bool ReceiptBitSet(int32_t seq) const;
    void SetReceiptBit(int32_t seq);
    void AdvanceReceipt(int32_t seq, bool received);

    uint64_t m_receiptBits = 0;
    int32_t m_receiptSeq = 255;
};

class PlayerLink {
public:
    // A send waiting for room in the send window.
    struct OutRsrvItem {
        std::vector<uint8_t> data;
        PacketType type = PacketType::Data;
        SendMode mode = SendMode::Reliable;
        SendPriority priority = SendPriority::Normal;
    };

    // The reserve queue holds at most this many sends; beyond, a send is refused.
    static constexpr size_t kMaxReserveItems = 4096;
    // A packet not acknowledged is resent after the round trip times these quarters (by how often
    // it was resent already) plus kResendSlack, at most kMaxResendTimeout after its last send: a
    // small packet (kSmallPacket content bytes at most: bundles, orders, control messages) gets its
    // first copy half a round trip after it, before its acknowledgement could be due (a packet lost
    // holds back every later one, and a copy too many costs a few bytes); a larger one a quarter of
    // a round trip after the acknowledgement was due. The next copies follow a round trip apart,
    // then ever further apart. Most losses are resent sooner still, as soon as an acknowledgement
    // shows that a later packet overtook them.
    static constexpr int32_t kResendQuarterRoundTrips[10] = {2, 4, 4, 6, 8, 12, 16, 24, 40, 60};
    static constexpr int32_t kFirstResendQuarterRoundTripsLarge = 5;
    static constexpr uint32_t kSmallPacket = 512;
    static constexpr int32_t kResendSlack = 20;
    static constexpr int32_t kMaxResends = 10;
    static constexpr uint32_t kMaxResendTimeout = 2000;
    // A packet sent this long (and an eighth of the round trip) before one the peer acknowledged
    // counts as overtaken; less is taken for reordering on the way.
    static constexpr int32_t kOvertakeMargin = 10;
    // A numbered packet taken is acknowledged within this time: by whatever goes to the peer, or
    // else by a keep-alive (which carries the acknowledgements as every packet does).
    static constexpr int32_t kPromptAckMs = 20;

    PlayerLink(Session* session, uint64_t playerId);
    PlayerLink(const PlayerLink& other);
    PlayerLink& operator=(const PlayerLink& other);

    void Reset();

    OutSeqPacketBuffer& GetSeqOutBuffer() { return m_out; }
    const OutSeqPacketBuffer& GetSeqOutBuffer() const { return m_out; }
    InSeqPacketBuffer& GetSeqInBuffer() { return m_in; }
    const InSeqPacketBuffer& GetSeqInBuffer() const { return m_in; }
    NetStats& GetNetStats() { return m_stats; }
    const NetStats& GetNetStats() const { return m_stats; }
    uint32_t GetLinkAge() const { return m_linkAge; }
    uint64_t GetLinkedPlayerID() const { return m_playerId; }
    size_t GetReserveQueueSize() const { return m_reserve.size(); }
    AckHistory GetAckHistory() const { return m_in.GetAckHistory(); }
    int32_t GetResendsPerUpdate() const { return m_resendsPerUpdate; }
    void SetKeepAlivePeriod(int32_t ms) { m_keepAlivePeriod = ms; }

    bool IsTerminated() const { return m_linkState == 1 || m_out.IsPeerTerminated(); }
    // The link is at least t ms old and nothing has arrived for t ms (or ever).
    bool IsLinkQuiet(uint32_t t) const;
    // Some packet waits for its acknowledgement more than t ms after its last send.
    bool IsLinkAckDelayed(uint32_t t) const;

    // Keeps a reliable packet in the send window; false on a terminated link.
    bool OnSend(const NSPacket& packet, SendMode mode, SendPriority priority);
    // A packet from the player (deciphered, unpadded). A packet that fits the link's state is taken
    // whole: its acknowledgements, and for data, link-manager and link-terminated packets its
    // delivery (true: the session delivers it); keep-alives are answered. A packet seen before (a
    // number delivered or held already, a number of an earlier turn of the 8-bit numbers, which
    // its checksum tells, a keep-alive or reply not newer than the last one taken),
    // one too far ahead, one acknowledging what was never sent, or one naming another player is
    // refused whole: nothing of it changes the link (told once per reason).
    bool OnReceive(const uint8_t* bytes, uint32_t length);
    // The time-out of a packet of `contentBytes` resent `resends` times, for the round trip `rtt`
    // (Update_Retrans).
    static int32_t ResendTimeout(int32_t rtt, int32_t resends, uint32_t contentBytes);
    const RefusalLog& GetRefusals() const { return m_replay.refusals; }
    // A receive error found before the link saw the packet (a length not a multiple of 8).
    void AddReceiveError(int32_t kind);
    // Keeps a copy of a send for later; false (with a trace naming the player) when the reserve
    // queue is full.
    bool QueueSendTo(const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority);

    // Every 10 ms (the session's extender update): link age, reserve queue, resends, keep-alive.
    void Update();
    // The round trip the resends go by: the average of the last second's samples, else the last
    // average while something arrived from the peer in the last second; 0 (no resends) for a
    // link that has heard nothing for a second.
    int32_t ResendRoundTrip();
    void Update_OutputReserve();
    void Update_Retrans();
    void Update_Keepalive();
    void ResendPacket(PktSlot& slot);
    void SendKeepAlivePacket(uint32_t now);
    void HandleKeepAlivePacket(const NSPacket& packet);
    void HandleKeepAliveReplyPacket(const NSPacket& packet);

private:
    // What the link took last of the peer's unnumbered packets: they carry times that only grow.
    struct ReplayGuard {
        // The peer's clock in the newest keep-alive taken.
        bool keepAliveTaken = false;
        uint32_t keepAliveTime = 0;
        // This peer's clock echoed in the newest reply taken.
        bool replyTaken = false;
        uint32_t replyTime = 0;
        RefusalLog refusals;
    };

    // Pads a packet and hands it to the session's transport send.
    void SendRaw(const NSPacket& packet, SendMode mode, SendPriority priority);
    // Counts the receive error and tells it once per reason; false, for the caller to return.
    bool Refuse(uint32_t now, int32_t kind, const char* reason);
    // Whether a keep-alive or a reply fits: 12 bytes naming the right player, a time newer than
    // the last one taken; else the reason and the kind of receive error (a duplicate for a time
    // not newer).
    bool KeepAliveFits(const NSPacket& packet, uint32_t now, const char** reason, int32_t* kind) const;
    // Resends the packets sent well before `newestAckedSend` and still unacknowledged.
    void ResendOvertaken(uint32_t newestAckedSend);

    int32_t m_keepAlivePeriod = 200;
    int32_t m_minResendsPerUpdate = 3;
    int32_t m_maxResendsPerUpdate = 15;
    Session* m_session;
    uint64_t m_playerId;
    OutSeqPacketBuffer m_out;
    InSeqPacketBuffer m_in;
    int32_t m_resendsPerUpdate = 3;
    // The last average round trip measured: the resends' clock while the samples pause (a packet
    // resent gives none) and the peer is still heard from.
    int32_t m_lastRoundTrip = 0;
    // When a numbered packet was taken that nothing sent since has acknowledged (0: none).
    uint32_t m_ackOwedSince = 0;
    NetStats m_stats;
    uint32_t m_lastKeepAliveSent = 0;
    uint32_t m_lastKeepAliveReplySent = 0;
    uint32_t m_linkAge = 0;
    int32_t m_linkState = 0;
    std::deque<OutRsrvItem> m_reserve;
    ReplayGuard m_replay;
};

// The session's sync-error statistics, read by the lock step's telemetry.
class SessionStats {
public:
    SessionStats() = default;
    SessionStats(const SessionStats&) = delete;
    SessionStats& operator=(const SessionStats&) = delete;

    uint32_t CRC_GetReportCounter() const { return m_reportCounter; }
    // The first sync error of the session: true once, when there is one.
    bool CRC_CheckForFirstErrorInPeriod();
    // Starts a period when none runs (false); after 180000 ms or more, the errors per minute of
    // the period, a fresh count and true.
    bool CRC_CheckForPeriodStats(float& errorsPerMinute);
    uint32_t GetSyncErrorCount() const { return m_syncErrors; }

private:
    Plat::CriticalSection m_lock;
    bool m_firstErrorReported = false;
    uint32_t m_syncErrors = 0;
    uint32_t m_periodStart = 0;
    uint32_t m_reportCounter = 0;
};

}  // namespace Net
