/*
 * Runs the link to one player: sequence windows, acknowledgements, resends and keep-alives. OnSend
 * files a packet in the outgoing window; OnReceive first checks a packet against the link's state,
 * then lets its acknowledgements free sent packets, and last stores numbered packets in the
 * incoming window. Update ages the link, drains the reserve queue, resends what is overdue and
 * sends a keep-alive when one is due. Both windows share the slot bookkeeping of SeqPacketBuffer
 * and report to the link's NetStats, whose round trips and last times in turn drive the resends.
 */
#include "Source/NetworkSession/source/PlayerLink.h"

#include <algorithm>
#include <cstring>

#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Util/LittleEndian.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

namespace {

// Keep-alives and their replies carry the sender's id and its time.
constexpr uint32_t kKeepAliveContent = 12;
// A keep-alive is answered at most once in this time.
constexpr uint32_t kKeepAliveReplyInterval = 100;
// A packet whose checksum fails is tried against this many earlier turns of the numbers, to tell
// an old packet sent again from a damaged one (for the refusal's reason only).
constexpr uint32_t kTurnsLooked = 4;

// Works across the clock's wrap: 0xFFFFFFF0 against 0x10 differs by -32, so it is before.
bool IsBefore(uint32_t a, uint32_t b) { return ElapsedSince(a, b) < 0; }

}  // namespace

// ---- NetStats ----------------------------------------------------------------------------------

void NetStats::AddEvent(const Event& event)
{
    // The events stay in time order, which lets RemoveOlderThan stop at the first one young
    // enough. An event dated before the newest is dropped and changes no last time.
    if (!m_events.Empty() && IsBefore(event.time, m_events.Back().time))
        return;
    if (m_maxAge != 0)
        RemoveOlderThan(event.time - m_maxAge);
    // When full, the oldest event makes room, so averages and error counts cover recent events
    // only.
    if (m_events.Full())
        m_events.PopFront();
    // A time of 0 would read as "never happened" in the last times, so it is stored as 1.
    const uint32_t time = NonZeroTime(event.time);
    m_lastEventTime = time;
    if (event.type >= 0 && event.type < 4)
        m_lastTime[event.type] = time;
    m_events.PushBack(event);
}

void NetStats::RemoveOlderThan(uint32_t time)
{
    while (!m_events.Empty() && IsBefore(m_events.Front().time, time))
        m_events.PopFront();
}

void NetStats::OnSendPacket(uint32_t now)
{
    AddEvent({now, PacketSent, 0});
    // Set by the first send only; PlayerLink::Update measures the link's age from it.
    if (m_firstSendTime == 0)
        m_firstSendTime = NonZeroTime(now);
}

int32_t NetStats::GetAverageRTT() const
{
    int64_t sum = 0;
    int64_t count = 0;
    for (uint32_t i = 0; i < m_events.Size(); ++i) {
        if (m_events[i].type == RoundTrip) {
            sum += m_events[i].value;
            ++count;
        }
    }
    if (count == 0)
        return 0;
    const auto mean = static_cast<int32_t>(sum / count);
    // 0 is the answer for "no samples", so a real mean that rounds down to 0 becomes 1: samples of
    // 0 and 1 ms give 1.
    return mean == 0 ? 1 : mean;
}

uint32_t NetStats::GetTimeLastIn() const
{
    const uint32_t received = m_lastTime[PacketReceived];
    const uint32_t sample = m_lastTime[RoundTrip];
    if (received == 0 && sample == 0)
        return 0;
    // Picks the later of the two, where an unset time counts as the earlier. Both unset must be
    // answered above, because IsBefore reports that as a fatal fault.
    return SXTimeOpt(static_cast<int32_t>(received)).IsBefore(SXTimeOpt(static_cast<int32_t>(sample))) ? sample : received;
}

// Counts only errors still in the event list; those dropped for age or lack of room no longer
// show.
uint32_t NetStats::CountReceiveErrors(int32_t kind) const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_events.Size(); ++i)
        count += m_events[i].type == ReceiveError && m_events[i].value == kind ? 1 : 0;
    return count;
}

// ---- Windows -----------------------------------------------------------------------------------

SeqPacketBuffer::SeqPacketBuffer(NetStats* stats) : m_stats(stats) { Reset(); }

void SeqPacketBuffer::Reset()
{
    std::fill(std::begin(m_seqMap), std::end(m_seqMap), -1);
    for (PktSlot& slot : m_slots)
        slot = PktSlot();
    m_free.clear();
    // Pushed from the highest index down, so that taking from the back hands out slot 0 first.
    for (int32_t i = kSlots - 1; i >= 0; --i)
        m_free.push_back(i);
    m_lastSeq = SeqNum::Undef;
    m_lastNumber = 0;
    m_window.clear();
    m_lastTime = GetTime();
    m_count = 0;
}

// Tells how often the 8-bit numbers had come round at this number, measured from the last one
// allocated. With m_lastNumber 258 (number 2, turn 1), number 5 is 261, turn 1, while 254 lies 4
// back at 254, turn 0. Before the first packet, or when the count would fall below 0, the answer
// is 0.
uint32_t SeqPacketBuffer::TurnsOf(int32_t seq) const
{
    if (m_lastSeq == SeqNum::Undef)
        return 0;
    const int64_t number = static_cast<int64_t>(m_lastNumber) + SeqNum(seq).diff(SeqNum(m_lastSeq));
    return number < 0 ? 0 : static_cast<uint32_t>(number >> 8);
}

const PktSlot* SeqPacketBuffer::FindPacketSlot(int32_t seq) const
{
    if (m_window.empty() || seq < 0 || seq > 255)
        return nullptr;
    const SeqNum number(seq);
    // The map is consulted only for numbers between the tail and the newest; one outside that span
    // has no slot, whatever its 8-bit value.
    if (number.isNewerThan(SeqNum(m_lastSeq)) || number.isOlderThan(SeqNum(TailSeq())))
        return nullptr;
    return m_seqMap[seq] >= 0 ? &m_slots[m_seqMap[seq]] : nullptr;
}

PktSlot* SeqPacketBuffer::FindPacketSlot(int32_t seq)
{
    return const_cast<PktSlot*>(static_cast<const SeqPacketBuffer*>(this)->FindPacketSlot(seq));
}

// Puts a free slot at the front of the window, which runs from newest at the front to oldest at
// the back. The caller must set the state at once: a slot left Free would be trimmed when it
// reaches the tail. Null when no slot is free.
PktSlot* SeqPacketBuffer::AllocPacketSlot(int32_t seq)
{
    if (m_free.empty())
        return nullptr;
    const int32_t index = m_free.back();
    m_free.pop_back();
    m_seqMap[seq & 0xFF] = index;
    m_window.push_front(index);
    // Extends the 8-bit number to a running count, so it needs the previous m_lastSeq and must
    // come before the next assignment. From 255 to 0 the difference is +1, which takes the count
    // from 255 to 256 and so into turn 1.
    m_lastNumber = m_lastSeq == SeqNum::Undef
                       ? static_cast<uint32_t>(seq & 0xFF)
                       : static_cast<uint32_t>(static_cast<int64_t>(m_lastNumber) + SeqNum(seq).diff(SeqNum(m_lastSeq)));
    m_lastSeq = seq & 0xFF;
    return &m_slots[index];
}

void SeqPacketBuffer::FreePacketSlot(int32_t seq)
{
    const int32_t index = m_seqMap[seq & 0xFF];
    if (index < 0)
        return;
    // The index stays in the window until everything older is gone. With 5, 6 and 7 held, freeing
    // 6 only marks it; freeing 5 then trims both 5 and 6.
    m_slots[index].state = PktSlot::Free;
    m_seqMap[seq & 0xFF] = -1;
    if (!m_window.empty() && m_window.back() == index)
        TrimWindowTail();
}

// Returns slots to the free list only from the old end, so one unconfirmed old packet holds back
// the freed slots behind it.
void SeqPacketBuffer::TrimWindowTail()
{
    while (!m_window.empty() && m_slots[m_window.back()].state == PktSlot::Free) {
        m_free.push_back(m_window.back());
        m_window.pop_back();
    }
}

void SeqPacketBuffer::AddStatsEvent(uint32_t time, int32_t type, int32_t value)
{
    if (m_stats != nullptr)
        m_stats->AddEvent({time, type, value});
}

bool OutSeqPacketBuffer::AddPacket(const uint8_t* data, uint32_t length, uint32_t now, int32_t priority)
{
    if (data == nullptr || length < NSPacketHeader::kSize)
        return false;
    // The sequence number is read straight from the header bytes, which the length test above
    // makes sure are there.
    const int32_t seq = data[6];
    if (FindPacketSlot(seq) != nullptr)
        return false;
    const uint32_t turns = TurnsOf(seq);
    PktSlot* slot = AllocPacketSlot(seq);
    if (slot == nullptr)
        return false;
    // Kept with the packet because a resend must use the checksum of the turn the number belongs
    // to, even when later packets have moved on to the next turn.
    slot->turns = turns;
    slot->state = PktSlot::Present;
    slot->time = NonZeroTime(now);
    slot->priority = priority;
    slot->packet.SetFrom(data, length);
    slot->resendCount = 0;
    m_lastTime = now;
    ++m_count;
    return true;
}

// Frees the packets the peer confirms and returns the latest send time among them, or 0 when none
// was freed. ResendOvertaken uses that time to find packets that were sent earlier and are still
// unconfirmed.
uint32_t OutSeqPacketBuffer::ProcessConfirmedPackets(const AckHistory& ack, uint32_t now)
{
    const int32_t newest = ack.ackSeq & 0xFF;
    uint32_t newestSend = 0;
    // Counting k down visits the oldest number first. With ackSeq 2 and bits 101, numbers 0 and 2
    // are confirmed and 1 stays in the window.
    for (int32_t k = 63; k >= 0; --k) {
        if (((ack.ackBits >> k) & 1) == 0)
            continue;
        const int32_t seq = (newest - k) & 0xFF;
        PktSlot* slot = FindPacketSlot(seq);
        // The same confirmation arrives in many packets, so a number already freed is normal and
        // is passed over.
        if (slot == nullptr || slot->state == PktSlot::Free)
            continue;
        // Only a packet sent once gives a round-trip sample; after a resend nobody can tell which
        // copy was confirmed.
        if (slot->resendCount == 0)
            AddStatsEvent(now, NetStats::RoundTrip, ElapsedSince(now, slot->time));
        if (newestSend == 0 || ElapsedSince(slot->time, newestSend) > 0)
            newestSend = slot->time;
        // The peer has now seen the termination notice; Update closes the link on this flag.
        if (slot->packet.GetHeader().type == static_cast<uint8_t>(PacketType::LinkTerminated))
            m_peerTerminated = true;
        FreePacketSlot(seq);
    }
    TrimWindowTail();
    return newestSend;
}

bool OutSeqPacketBuffer::AckFits(const AckHistory& ack) const
{
    // With nothing sent there is no number to measure against; the window is then empty and
    // OnReceive applies no confirmation.
    if (m_lastSeq == SeqNum::Undef)
        return true;
    const int32_t ahead = SeqNum(ack.ackSeq).diff(SeqNum(m_lastSeq));
    if (ahead <= 0)
        return true;
    // Numbers beyond the last sent that the acknowledgement claims: a peer that took a copy of an
    // old packet for one of this window's next numbers claims that one (and honestly nothing
    // else beyond); more is an old acknowledgement of numbers used again since.
    int32_t claimed = 0;
    // Bits 0 to ahead - 1 are the numbers beyond the last one sent. With 10 sent last and ackSeq
    // 12, bits 0 and 1 stand for 12 and 11: both set is refused, one of them passes.
    for (int32_t k = 0; k < ahead && k < 64; ++k)
        claimed += static_cast<int32_t>((ack.ackBits >> k) & 1);
    return claimed <= 1;
}

bool OutSeqPacketBuffer::GetSendQueueInfo(uint32_t& count, uint32_t& bytes) const
{
    count = 0;
    bytes = 0;
    if (m_peerTerminated)
        return true;
    for (int32_t index : m_window) {
        const PktSlot& slot = m_slots[index];
        // Packets that have used up their resends are not counted as waiting.
        if (slot.resendCount < PlayerLink::kMaxResends) {
            ++count;
            bytes += slot.packet.GetContentLength();
        }
    }
    return true;
}

// Gives the verdict on a number without changing anything, so that OnReceive can refuse a packet
// before using its acknowledgements. The tests follow those of AddPacket and must be kept in step
// with them; a full window is left for AddPacket to refuse.
InSeqPacketBuffer::Arrival InSeqPacketBuffer::Judge(int32_t sequence) const
{
    const SeqNum seq(sequence);
    const SeqNum expected(GetExpectedSeqNum());
    // An empty window has no tail, so the next expected number marks the limit instead.
    if (m_window.empty() ? seq.isOlderThan(expected) : seq.isOlderThan(SeqNum(TailSeq())))
        return Arrival::SeenAgain;
    // A Missing slot is a placeholder for a number that was skipped, so its packet is still
    // wanted.
    if (const PktSlot* slot = FindPacketSlot(seq.get()))
        return slot->state == PktSlot::Missing ? Arrival::New : Arrival::SeenAgain;
    if (seq != expected) {
        if (ReceiptBitSet(seq.get()))
            return Arrival::SeenAgain;
        // The gap needs placeholders as well as the packet's own slot. With 3 slots in the window,
        // 10 expected and 14 arriving, that is 3 + 1 + 4 = 8.
        if (GetWindowSize() + 1 + seq.diff(expected) > kSlots)
            return Arrival::TooFarAhead;
    }
    return Arrival::New;
}

// Bit k stands for m_receiptSeq - k. The record also covers packets already dequeued, which the
// window no longer knows. Numbers ahead of m_receiptSeq, or 64 and more behind it, answer false.
bool InSeqPacketBuffer::ReceiptBitSet(int32_t seq) const
{
    const int32_t behind = SeqNum(m_receiptSeq).diff(SeqNum(seq));
    return behind >= 0 && behind < 64 && ((m_receiptBits >> behind) & 1) != 0;
}

void InSeqPacketBuffer::SetReceiptBit(int32_t seq)
{
    const int32_t behind = SeqNum(m_receiptSeq).diff(SeqNum(seq));
    if (behind >= 0 && behind < 64)
        m_receiptBits |= uint64_t(1) << behind;
}

// Shifts by exactly one, so it must be called once for each number in turn, missing ones included.
// After 7 arrives and 8 is skipped the low bits are 10; SetReceiptBit(8) later makes them 11.
void InSeqPacketBuffer::AdvanceReceipt(int32_t seq, bool received)
{
    m_receiptSeq = seq & 0xFF;
    m_receiptBits = m_receiptBits << 1 | (received ? 1 : 0);
}

bool InSeqPacketBuffer::FillSlot(PktSlot& slot, const uint8_t* data, uint32_t length, uint32_t now)
{
    slot.time = NonZeroTime(now);
    slot.state = PktSlot::Present;
    slot.packet.SetFrom(data, length);
    m_lastTime = now;
    AddStatsEvent(now, NetStats::PacketReceived, 0);
    return true;
}

// True means the packet was dealt with, not that it was stored: duplicates and packets too far
// ahead are counted as errors and also answer true. False is left for want of a slot.
bool InSeqPacketBuffer::AddPacket(const uint8_t* data, uint32_t length, uint32_t now)
{
    ++m_count;
    const SeqNum seq(data[6]);
    const SeqNum expected(GetExpectedSeqNum());
    const bool stale = m_window.empty() ? seq.isOlderThan(expected) : seq.isOlderThan(SeqNum(TailSeq()));
    if (stale) {
        AddStatsEvent(now, NetStats::ReceiveError, NetStats::Duplicate);
        return true;
    }
    if (PktSlot* slot = FindPacketSlot(seq.get())) {
        if (slot->state == PktSlot::Missing) {
            // The late packet takes its placeholder's slot, so it keeps its place in the order;
            // its number was already recorded as missing and only the bit is corrected.
            SetReceiptBit(seq.get());
            return FillSlot(*slot, data, length, now);
        }
        m_lastTime = now;
        AddStatsEvent(now, NetStats::ReceiveError, NetStats::Duplicate);
        return true;
    }
    // A full window refuses only packets that need a new slot: the packet that fills a gap must
    // still get in, or a gap with 63 packets behind it would never close.
    if (IsFull()) {
        AddStatsEvent(now, NetStats::ReceiveError, NetStats::WindowFull);
        return false;
    }
    if (seq != expected) {
        if (ReceiptBitSet(seq.get())) {
            m_lastTime = now;
            AddStatsEvent(now, NetStats::ReceiveError, NetStats::Duplicate);
            return true;
        }
        if (GetWindowSize() + 1 + seq.diff(expected) > kSlots) {
            AddStatsEvent(now, NetStats::ReceiveError, NetStats::TooFarAhead);
            return true;
        }
        // Gives every skipped number a slot, so that the window has one entry per number. With 10
        // expected and 12 arriving, 10 and 11 become Missing before 12 is stored.
        while (SeqNum(GetExpectedSeqNum()) != seq) {
            if (!AddPacketMissing(now))
                return false;
        }
    }
    PktSlot* slot = AllocPacketSlot(seq.get());
    if (slot == nullptr)
        return false;
    AdvanceReceipt(seq.get(), true);
    return FillSlot(*slot, data, length, now);
}

// Reserves the next expected number as not received, so that the acknowledgements show the gap and
// delivery waits for it.
bool InSeqPacketBuffer::AddPacketMissing(uint32_t now)
{
    const int32_t seq = GetExpectedSeqNum();
    PktSlot* slot = AllocPacketSlot(seq);
    if (slot == nullptr)
        return false;
    slot->state = PktSlot::Missing;
    slot->time = NonZeroTime(now);
    AdvanceReceipt(seq, false);
    return true;
}

AckHistory InSeqPacketBuffer::GetAckHistory() const
{
    AckHistory history;
    if (m_lastSeq == SeqNum::Undef)
        return history;
    // Starts with all ones because everything older than the window has been received and
    // dequeued. The walk from oldest to newest leaves the newest in bit 0: 10 present, 11 missing
    // and 12 present end in 101 with ackSeq 12.
    uint64_t bits = ~uint64_t(0);
    for (auto it = m_window.rbegin(); it != m_window.rend(); ++it)
        bits = bits << 1 | (m_slots[*it].state == PktSlot::Present ? 1 : 0);
    history.ackSeq = m_lastSeq;
    history.ackBits = bits;
    return history;
}

// Only the oldest entry counts: while it is Missing, packets received after it wait, which keeps
// delivery in order.
bool InSeqPacketBuffer::IsPacketAvailable() const { return !m_window.empty() && m_slots[m_window.back()].state == PktSlot::Present; }

const PktSlot* InSeqPacketBuffer::GetPacket() const { return IsPacketAvailable() ? &m_slots[m_window.back()] : nullptr; }

void InSeqPacketBuffer::DequeuePacket()
{
    if (!IsPacketAvailable())
        return;
    const int32_t index = m_window.back();
    // The map entry is cleared while the packet is still the tail; left set, it would lead to a
    // slot that may since hold another number.
    m_seqMap[TailSeq()] = -1;
    m_slots[index].state = PktSlot::Free;
    m_slots[index].packet.SetFrom(nullptr, 0);
    m_window.pop_back();
    m_free.push_back(index);
}

// ---- PlayerLink --------------------------------------------------------------------------------

PlayerLink::PlayerLink(Session* session, uint64_t playerId)
    : m_session(session), m_playerId(playerId), m_out(&m_stats), m_in(&m_stats)
{
    m_in.ResetReceipt();
}

PlayerLink::PlayerLink(const PlayerLink& other)
    : m_keepAlivePeriod(other.m_keepAlivePeriod),
      m_minResendsPerUpdate(other.m_minResendsPerUpdate),
      m_maxResendsPerUpdate(other.m_maxResendsPerUpdate),
      m_session(other.m_session),
      m_playerId(other.m_playerId),
      m_out(other.m_out),
      m_in(other.m_in),
      m_resendsPerUpdate(other.m_resendsPerUpdate),
      m_lastRoundTrip(other.m_lastRoundTrip),
      m_ackOwedSince(other.m_ackOwedSince),
      m_stats(other.m_stats),
      m_lastKeepAliveSent(other.m_lastKeepAliveSent),
      m_lastKeepAliveReplySent(other.m_lastKeepAliveReplySent),
      m_linkAge(other.m_linkAge),
      m_linkState(other.m_linkState),
      m_reserve(other.m_reserve),
      m_replay(other.m_replay)
{
    // The windows must report to this link's own statistics, not to those of the link they were
    // copied from, which may be destroyed first.
    m_out.SetStats(&m_stats);
    m_in.SetStats(&m_stats);
}

PlayerLink& PlayerLink::operator=(const PlayerLink& other)
{
    if (this != &other) {
        m_keepAlivePeriod = other.m_keepAlivePeriod;
        m_minResendsPerUpdate = other.m_minResendsPerUpdate;
        m_maxResendsPerUpdate = other.m_maxResendsPerUpdate;
        m_session = other.m_session;
        m_playerId = other.m_playerId;
        m_out = other.m_out;
        m_in = other.m_in;
        m_resendsPerUpdate = other.m_resendsPerUpdate;
        m_lastRoundTrip = other.m_lastRoundTrip;
        m_ackOwedSince = other.m_ackOwedSince;
        m_stats = other.m_stats;
        m_lastKeepAliveSent = other.m_lastKeepAliveSent;
        m_lastKeepAliveReplySent = other.m_lastKeepAliveReplySent;
        m_linkAge = other.m_linkAge;
        m_linkState = other.m_linkState;
        m_reserve = other.m_reserve;
        m_replay = other.m_replay;
        m_out.SetStats(&m_stats);
        m_in.SetStats(&m_stats);
    }
    return *this;
}

// Returns windows, statistics, pacing and link state to their starting values. The reserve queue,
// the replay marks and the times of the last keep-alive and reply are not touched here.
void PlayerLink::Reset()
{
    m_out.Reset();
    m_in.Reset();
    m_in.ResetReceipt();
    m_stats.ClearEvents();
    m_keepAlivePeriod = 200;
    m_resendsPerUpdate = 3;
    m_lastRoundTrip = 0;
    m_ackOwedSince = 0;
    m_minResendsPerUpdate = 3;
    m_maxResendsPerUpdate = 15;
    m_linkAge = 0;
    m_linkState = 0;
}

bool PlayerLink::IsLinkQuiet(uint32_t t) const
{
    // A link younger than t has not had the time to be quiet. The age advances only in Update and
    // counts from the first send, so a link that has sent nothing is not quiet for any t above 0.
    if (m_linkAge < t)
        return false;
    const uint32_t lastIn = m_stats.GetTimeLastIn();
    return lastIn == 0 || ElapsedSince(GetTime(), lastIn) >= static_cast<int32_t>(t);
}

bool PlayerLink::IsLinkAckDelayed(uint32_t t) const
{
    const uint32_t now = GetTime();
    for (int32_t index : m_out.GetWindow()) {
        const PktSlot& slot = m_out.GetSlot(index);
        // Each resend renews slot.time, so this measures the wait since the latest copy, not since
        // the first.
        if (slot.state == PktSlot::Present && slot.time != 0 && ElapsedSince(now, slot.time) > static_cast<int32_t>(t))
            return true;
    }
    return false;
}

// Files the packet in the outgoing window for resending; it transmits nothing itself. False when
// the link is terminated or the window does not take the packet.
bool PlayerLink::OnSend(const NSPacket& packet, SendMode, SendPriority priority)
{
    if (IsTerminated())
        return false;
    const uint32_t now = GetTime();
    if (!m_out.AddPacket(packet.GetBytes().data(), packet.GetLength(), now, static_cast<int32_t>(priority)))
        return false;
    m_stats.OnSendPacket(now);
    // An outgoing packet counts as carrying the acknowledgement owed, so no prompt keep-alive is
    // needed for it.
    m_ackOwedSince = 0;
    return true;
}

void PlayerLink::AddReceiveError(int32_t kind) { m_stats.AddEvent({GetTime(), NetStats::ReceiveError, kind}); }

// Counts and reports a refused packet; the constant false lets callers return the call directly.
bool PlayerLink::Refuse(uint32_t now, int32_t kind, const char* reason)
{
    m_stats.AddEvent({now, NetStats::ReceiveError, kind});
    m_replay.refusals.Refuse("PlayerLink", m_playerId, reason);
    return false;
}

// Judges a keep-alive or reply without recording it; the handlers set the replay marks after the
// packet has passed every check. On false, reason and kind say why.
bool PlayerLink::KeepAliveFits(const NSPacket& packet, uint32_t now, const char** reason, int32_t* kind) const
{
    *kind = NetStats::BadPacket;
    if (packet.GetContentLength() != kKeepAliveContent) {
        *reason = "a keep-alive or reply of the wrong length";
        return false;
    }
    const uint64_t named = LittleEndian::get64(packet.GetContentPtr());
    const uint32_t time = LittleEndian::get32(packet.GetContentPtr() + 8);
    if (packet.GetHeader().type == static_cast<uint8_t>(PacketType::KeepAlive)) {
        // The reply goes back to this link's player only: a keep-alive that names anyone else
        // would turn this peer into a reflector towards a third player.
        if (named != m_playerId) {
            *reason = "a keep-alive naming another player";
            return false;
        }
        // An exact copy has the same time, a difference of 0, and so is refused too. The first
        // keep-alive has nothing to be compared with and passes whatever its time.
        if (m_replay.keepAliveTaken && ElapsedSince(time, m_replay.keepAliveTime) <= 0) {
            *kind = NetStats::Duplicate;
            *reason = "a keep-alive not newer than the last one (an old packet sent again)";
            return false;
        }
        return true;
    }
    if (m_session != nullptr && named != m_session->GetLocalPlayerID()) {
        *reason = "a keep-alive reply naming another player";
        return false;
    }
    // The time in a reply is this end's own clock reading sent back, so it cannot lie ahead of
    // now.
    if (ElapsedSince(now, time) < 0 || (m_replay.replyTaken && ElapsedSince(time, m_replay.replyTime) <= 0)) {
        *kind = NetStats::Duplicate;
        *reason = "a keep-alive reply not newer than the last one (an old packet sent again)";
        return false;
    }
    return true;
}

// Checks everything first and changes the windows only afterwards. True means the packet is
// content for the caller: an unnumbered one at once, a numbered one after it has been stored.
// Keep-alives and replies are used up here and answer false, as refused packets do.
bool PlayerLink::OnReceive(const uint8_t* bytes, uint32_t length)
{
    const uint32_t now = GetTime();
    NSPacket packet;
    if (bytes == nullptr || !packet.SetFrom(bytes, length) || !packet.IsValid())
        return Refuse(now, NetStats::BadPacket, "a packet of a wrong length or checksum");
    const NSPacketHeader header = packet.GetHeader();
    const AckHistory ack{header.ackSequence, header.ackBits};
    const auto type = static_cast<PacketType>(header.type);
    // A numbered packet's checksum covers how often its sender's numbers had come round at it:
    // a copy of a packet from an earlier turn, sent again when its number is due once more, is
    // told from the packet now due under that number (it would stand in for it, and its
    // acknowledgements claim numbers this end has not used yet in this turn).
    const bool numbered = (type == PacketType::Data || type == PacketType::SXMsg || type == PacketType::LinkTerminated) &&
                          header.sendMode != static_cast<uint8_t>(SendMode::Unreliable);
    const uint32_t turns = numbered ? m_in.TurnsOf(header.sequence) : 0;
    if (!packet.CheckCRC(turns)) {
        // Tries the turns just before the current one, at most kTurnsLooked of them: from turn 6
        // these are 5, 4, 3 and 2. At turn 0 the loop does not run.
        for (uint32_t earlier = turns; earlier-- > 0 && earlier + kTurnsLooked >= turns;) {
            if (packet.CheckCRC(earlier))
                return Refuse(now, NetStats::Duplicate, "a packet of an earlier turn of the numbers (an old packet sent again)");
        }
        return Refuse(now, NetStats::BadPacket, "a packet of a wrong length or checksum");
    }
    if (turns != 0) {
        // Kept, and handed on, under the checksum of its bytes alone.
        packet.UpdateCRC();
        bytes = packet.GetBytes().data();
    }
    // Whether the packet fits the link's state is settled before anything of it is taken: a copy
    // of an old packet carries old acknowledgements, which could free packets sent since under
    // the same 8-bit numbers, and an old keep-alive would pass for a sign of life.
    bool sequenced = false;
    switch (type) {
    case PacketType::Data:
    case PacketType::SXMsg:
    case PacketType::LinkTerminated:
        // Unnumbered packets of these kinds are never sent by this program's sessions, so none
        // can be a copy of one seen before.
        sequenced = header.sendMode != static_cast<uint8_t>(SendMode::Unreliable);
        if (sequenced) {
            const InSeqPacketBuffer::Arrival arrival = m_in.Judge(header.sequence);
            if (arrival != InSeqPacketBuffer::Arrival::New) {
                // The window counts it and records the receive error; it takes nothing.
                m_in.AddPacket(bytes, length, now);
                m_replay.refusals.Refuse("PlayerLink", m_playerId,
                                         arrival == InSeqPacketBuffer::Arrival::SeenAgain
                                             ? "a packet seen before"
                                             : "a packet further ahead than the window reaches");
                return false;
            }
        }
        break;
    case PacketType::KeepAlive:
    case PacketType::KeepAliveReply: {
        const char* reason = nullptr;
        int32_t kind = NetStats::BadPacket;
        if (!KeepAliveFits(packet, now, &reason, &kind))
            return Refuse(now, kind, reason);
        break;
    }
    default:
        // Of no kind this session knows: dropped, and counted.
        return Refuse(now, NetStats::BadPacket, "a packet of an unknown kind");
    }
    // Must come before the confirmations are applied, since freeing a packet cannot be undone.
    if (!m_out.AckFits(ack))
        return Refuse(now, NetStats::BadPacket, "a packet acknowledging what was never sent");
    // The confirmations just applied also show which older packets were passed by, so those are
    // resent here without waiting for their timeout.
    if (!m_out.IsWindowEmpty())
        ResendOvertaken(m_out.ProcessConfirmedPackets(ack, now));
    switch (type) {
    case PacketType::KeepAlive:
        HandleKeepAlivePacket(packet);
        return false;
    case PacketType::KeepAliveReply:
        HandleKeepAliveReplyPacket(packet);
        return false;
    default:
        if (!sequenced)
            return true;
        // Judge has already found the number new, so a refusal here means that the window has no
        // slot left. No acknowledgement is owed then, and the peer will send the packet again.
        if (!m_in.AddPacket(bytes, length, now))
            return false;
        // Keeps the time of the first unanswered packet; renewing it with each arrival would let a
        // steady stream put off the acknowledgement.
        if (m_ackOwedSince == 0)
            m_ackOwedSince = NonZeroTime(now);
        return true;
    }
}

// Holds a send, with a copy of its data, until Update_OutputReserve finds room in the window. Null
// or zero-length data is queued as an empty packet; a full queue drops the send and answers false.
bool PlayerLink::QueueSendTo(const void* data, uint32_t length, PacketType type, SendMode mode, SendPriority priority)
{
    if (m_reserve.size() >= kMaxReserveItems) {
        dbTracefAux("PlayerLink: the reserve queue of player %llu is full (%zu sends); a send is dropped",
                    static_cast<unsigned long long>(m_playerId % 1000000), m_reserve.size());
        return false;
    }
    OutRsrvItem item;
    if (data != nullptr && length != 0)
        item.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    item.type = type;
    item.mode = mode;
    item.priority = priority;
    m_reserve.push_back(std::move(item));
    return true;
}

void PlayerLink::Update()
{
    const uint32_t now = GetTime();
    const uint32_t firstSend = m_stats.GetFirstSendTime();
    if (firstSend != 0) {
        const int32_t age = ElapsedSince(now, firstSend);
        // The age only grows. The upper limit, about 11.6 days, keeps it clear of the range where
        // the signed difference turns negative.
        if (age > static_cast<int32_t>(m_linkAge) && age <= 1000000000)
            m_linkAge = static_cast<uint32_t>(age);
    }
    // State 1 is the closed link: its age still advances, but nothing is sent, resent or kept
    // alive.
    if (m_linkState == 1)
        return;
    if (m_out.IsPeerTerminated()) {
        m_linkState = 1;
        return;
    }
    // The keep-alive comes last because a resend records a send and settles the acknowledgement
    // owed, which often makes a keep-alive unnecessary.
    Update_OutputReserve();
    Update_Retrans();
    Update_Keepalive();
}

void PlayerLink::Update_OutputReserve()
{
    while (!m_reserve.empty() && !m_out.IsFull()) {
        // The item is taken out of the queue before the send, so the loop does not depend on what
        // SendToEx does to the queue.
        OutRsrvItem item = std::move(m_reserve.front());
        m_reserve.pop_front();
        m_session->SendToEx(true, m_playerId, item.data.data(), static_cast<uint32_t>(item.data.size()), item.type, item.mode,
                            item.priority);
    }
}

int32_t PlayerLink::ResendTimeout(int32_t rtt, int32_t resends, uint32_t contentBytes)
{
    // The wait is counted in quarters of a round trip, looked up by the resends made so far; the
    // clamp keeps the index inside the table. A large packet has its own value for the first
    // resend.
    const int32_t quarters = resends <= 0 && contentBytes > kSmallPacket ? kFirstResendQuarterRoundTripsLarge
                                                                        : kResendQuarterRoundTrips[std::clamp(resends, 0, kMaxResends - 1)];
    // With a round trip of 100 ms, 6 quarters give 150 ms plus the slack. The product is taken in
    // 64 bits so that a huge round trip cannot overflow before the cap applies.
    const int64_t timeout = static_cast<int64_t>(rtt) * quarters / 4 + kResendSlack;
    return static_cast<int32_t>(std::min<int64_t>(timeout, kMaxResendTimeout));
}

// Prefers the current average and remembers it. Without samples the remembered value serves only
// while packets have arrived within the last second; otherwise 0 tells Update_Retrans not to
// resend.
int32_t PlayerLink::ResendRoundTrip()
{
    const int32_t average = m_stats.GetAverageRTT();
    if (average != 0) {
        m_lastRoundTrip = average;
        return average;
    }
    const uint32_t lastIn = m_stats.GetLastTime(NetStats::PacketReceived);
    if (lastIn == 0 || ElapsedSince(GetTime(), lastIn) >= 1000)
        return 0;
    return m_lastRoundTrip;
}

void PlayerLink::Update_Retrans()
{
    const int32_t rtt = ResendRoundTrip();
    if (rtt == 0)
        return;
    // The fuller the window, the more resends an update may make. With limits 3 and 15, 32 empty
    // slots give 12 * 0.5 + 3 + 0.5 = 9.5, cut to 9; an empty window gives 3 and a full one 15.
    const float used = 1.0f - static_cast<float>(m_out.GetEmptySlotsCount()) / 64.0f;
    m_resendsPerUpdate = static_cast<int32_t>(static_cast<float>(m_maxResendsPerUpdate - m_minResendsPerUpdate) * used +
                                              static_cast<float>(m_minResendsPerUpdate) + 0.5f);
    const uint32_t now = GetTime();
    int32_t resends = 0;
    // Oldest first: the oldest missing packet holds back everything the peer received after it.
    // The walk works on a copy of the window, which resending does not change.
    const std::deque<int32_t> window = m_out.GetWindow();
    for (auto it = window.rbegin(); it != window.rend(); ++it) {
        if (resends >= m_resendsPerUpdate)
            break;
        PktSlot& slot = m_out.GetSlot(*it);
        // A packet out of resends stays in the window, where a late confirmation can still free
        // it, but it is not sent again here.
        if (slot.state != PktSlot::Present || slot.resendCount >= kMaxResends)
            continue;
        if (ElapsedSince(now, slot.time) >= ResendTimeout(rtt, slot.resendCount, slot.packet.GetContentLength())) {
            ResendPacket(slot);
            ++resends;
        }
    }
}

// Resends packets that were sent clearly earlier than one the peer has just confirmed, as these
// are probably lost. Unlike Update_Retrans it has no limit per call.
void PlayerLink::ResendOvertaken(uint32_t newestAckedSend)
{
    if (newestAckedSend == 0)
        return;
    // The margin allows for packets that change places on the way; a remembered round trip of 80
    // ms adds 10 ms to it.
    const int32_t margin = kOvertakeMargin + m_lastRoundTrip / 8;
    const std::deque<int32_t> window = m_out.GetWindow();
    for (auto it = window.rbegin(); it != window.rend(); ++it) {
        PktSlot& slot = m_out.GetSlot(*it);
        // Resent now, the packet is not overtaken again until a packet sent after this resend is
        // acknowledged without it.
        if (slot.state == PktSlot::Present && slot.resendCount < kMaxResends &&
            ElapsedSince(newestAckedSend, slot.time) > margin)
            ResendPacket(slot);
    }
}

void PlayerLink::Update_Keepalive()
{
    // A period of 0 switches off the prompt acknowledgements as well, since they travel as
    // keep-alives.
    if (m_keepAlivePeriod == 0)
        return;
    const uint32_t now = GetTime();
    const uint32_t lastSend = m_stats.GetLastTime(NetStats::PacketSent);
    const bool ackOwed = m_ackOwedSince != 0 && ElapsedSince(now, m_ackOwedSince) >= kPromptAckMs;
    // Due when nothing was ever sent, when the last send of any kind is a full period old, or when
    // a received packet has waited long enough for its acknowledgement.
    if (lastSend == 0 || ElapsedSince(now, lastSend) >= m_keepAlivePeriod || ackOwed)
        SendKeepAlivePacket(now);
}

void PlayerLink::SendRaw(const NSPacket& packet, SendMode mode, SendPriority priority)
{
    // The padding goes on a copy, so a packet kept in a slot stays unpadded for its next resend.
    std::vector<uint8_t> wire = packet.GetBytes();
    Session::AddCryptoPadding(wire);
    m_session->SendToRaw(m_playerId, wire.data(), static_cast<uint32_t>(wire.size()), mode, priority);
}

void PlayerLink::ResendPacket(PktSlot& slot)
{
    const uint32_t now = GetTime();
    // The resend carries today's acknowledgements, not those of the first sending. That changes
    // the bytes, so the checksum has to be computed after it, with the turn the number belongs to.
    slot.packet.SetAckHistory(m_in.GetAckHistory());
    slot.packet.UpdateCRC(slot.turns);
    SendRaw(slot.packet, static_cast<SendMode>(slot.packet.GetHeader().sendMode), static_cast<SendPriority>(slot.priority));
    // The new time restarts the timeout, and the raised count keeps this packet from giving a
    // round-trip sample.
    slot.time = NonZeroTime(now);
    ++slot.resendCount;
    m_stats.OnSendPacket(now);
    m_ackOwedSince = 0;
}

void PlayerLink::SendKeepAlivePacket(uint32_t now)
{
    NSPacketHeader header;
    header.type = static_cast<uint8_t>(PacketType::KeepAlive);
    header.sendMode = static_cast<uint8_t>(SendMode::Unreliable);
    uint8_t content[kKeepAliveContent];
    LittleEndian::put64(content, m_session->GetLocalPlayerID());
    // The peer sends this time back unchanged, so the round trip is measured on this end's clock
    // alone.
    LittleEndian::put32(content + 8, now);
    NSPacket packet(header, content, sizeof content);
    packet.SetAckHistory(m_in.GetAckHistory());
    // A keep-alive has no sequence number, and OnReceive checks such packets with turn 0.
    packet.UpdateCRC();
    SendRaw(packet, SendMode::Unreliable, SendPriority::High);
    m_stats.OnSendPacket(now);
    m_lastKeepAliveSent = NonZeroTime(now);
    m_ackOwedSince = 0;
}

void PlayerLink::HandleKeepAlivePacket(const NSPacket& packet)
{
    if (packet.GetHeader().type != static_cast<uint8_t>(PacketType::KeepAlive) || packet.GetContentLength() != kKeepAliveContent)
        return;
    const uint32_t now = GetTime();
    // Recorded before the reply limit is tested, so a keep-alive left unanswered still makes older
    // copies of itself stale.
    m_replay.keepAliveTaken = true;
    m_replay.keepAliveTime = LittleEndian::get32(packet.GetContentPtr() + 8);
    m_stats.AddEvent({now, NetStats::PacketReceived, 0});
    if (m_lastKeepAliveReplySent != 0 && ElapsedSince(now, m_lastKeepAliveReplySent) < static_cast<int32_t>(kKeepAliveReplyInterval))
        return;
    // The reply goes back to this link's player only: a keep-alive that names anyone else would
    // turn this peer into a reflector towards a third player, so it is not answered.
    if (LittleEndian::get64(packet.GetContentPtr()) != m_playerId) {
        m_stats.AddEvent({now, NetStats::ReceiveError, NetStats::BadPacket});
        return;
    }
    // Copying the packet keeps its content, the sender's id and time, as it came; only the kind,
    // the acknowledgements and the checksum change.
    NSPacket reply = packet;
    NSPacketHeader header = reply.GetHeader();
    header.type = static_cast<uint8_t>(PacketType::KeepAliveReply);
    reply.SetHeader(header);
    reply.SetAckHistory(m_in.GetAckHistory());
    reply.UpdateCRC();
    SendRaw(reply, SendMode::Unreliable, SendPriority::High);
    // The reply is not entered as a send here, so it does not put off this end's own keep-alive.
    m_lastKeepAliveReplySent = NonZeroTime(now);
}

void PlayerLink::HandleKeepAliveReplyPacket(const NSPacket& packet)
{
    if (packet.GetHeader().type != static_cast<uint8_t>(PacketType::KeepAliveReply) || packet.GetContentLength() != kKeepAliveContent)
        return;
    const uint32_t now = GetTime();
    m_replay.replyTaken = true;
    m_replay.replyTime = LittleEndian::get32(packet.GetContentPtr() + 8);
    // The sample is now less the time sent back: stamped at 5000 and answered at 5080 gives 80 ms.
    m_stats.AddEvent({now, NetStats::RoundTrip, ElapsedSince(now, m_replay.replyTime)});
}

// ---- SessionStats ------------------------------------------------------------------------------

bool SessionStats::CRC_CheckForFirstErrorInPeriod()
{
    // Answers true for the first error only; the flag then holds further reports back until it is
    // cleared.
    if (m_syncErrors == 0 || m_firstErrorReported)
        return false;
    m_firstErrorReported = true;
    ++m_reportCounter;
    return true;
}

bool SessionStats::CRC_CheckForPeriodStats(float& errorsPerMinute)
{
    m_lock.Enter();
    const uint32_t now = GetTime();
    bool reported = false;
    // The first call only starts the period. After a report the start is 0 again, so the next
    // period begins with the next call, not at the moment of the report.
    if (m_periodStart == 0) {
        m_periodStart = NonZeroTime(now);
    } else if (ElapsedSince(now, m_periodStart) >= 180000) {
        // Uses the time that really passed, as the call may come late: 6 errors in 180000 ms are 3
        // minutes and 2 errors per minute. The result is written only when the answer is true.
        const float minutes = static_cast<float>(ElapsedSince(now, m_periodStart)) / 60000.0f;
        errorsPerMinute = static_cast<float>(m_syncErrors) / minutes;
        m_syncErrors = 0;
        m_periodStart = 0;
        ++m_reportCounter;
        reported = true;
    }
    m_lock.Leave();
    return reported;
}

}  // namespace Net
