/*
 * Turns player-drop messages into bytes and back, and broadcasts three of the four kinds. Each
 * Serialize writes its base part first and then its own fields; the matching stream constructor
 * reads them in the same order, so the two must change together. The constructors ignore the
 * results of their reads: a failed read shows in the stream's state, which ExtractNetStateMsg
 * tests once after construction. Outgoing messages pass through broadcast, which wraps them in an
 * order for the session's hook.
 */
#include "Source/Engine/Network/P2PNetStates/NSMsg.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"

namespace {

// The first value refused: 1073741823 is still written, 1073741824 fails the stream.
constexpr uint32_t kRLELimit = 1u << 30;

// Keeps the last six decimal digits without leading zeros, so 12345000042 becomes "42". Different
// ids can share one text, which therefore suits logs but not comparison.
std::string shortId(uint64_t id) { return std::to_string(id % 1000000); }

std::string idsText(const PlayersList& ids)
{
    std::string text;
    // A space follows each id, the last one included; an empty list gives an empty text.
    for (uint64_t id : ids.ids())
        text += shortId(id) + " ";
    return text;
}

}  // namespace

// ----- primitives -----

bool NSMsg::WriteRLE(std::ostream& out, uint32_t value)
{
    // Failing the stream as well as returning false keeps the error visible to callers that drop
    // the result, as NSMsg_OrdersLog::Serialize does for its packets.
    if (value >= kRLELimit) {
        out.setstate(std::ios::failbit);
        return false;
    }
    OrderEncoding::WriteRLE(out, value);
    return true;
}

bool NSMsg::ReadRLE(std::istream& in, uint32_t& value) { return OrderEncoding::ReadRLE(in, value); }

void NSMsg::Write(std::ostream& out, int32_t value) { OrderEncoding::WriteI32(out, value); }
void NSMsg::Write(std::ostream& out, uint32_t value) { OrderEncoding::WriteU32(out, value); }
void NSMsg::Write(std::ostream& out, uint64_t value) { OrderEncoding::WriteU64(out, value); }
void NSMsg::Write(std::ostream& out, const NSGuid& guid)
{
    unsigned char digest[16];
    guid.GetValue(digest);
    OrderEncoding::WriteBytes(out, digest, sizeof digest);
}

bool NSMsg::Write(std::ostream& out, const std::vector<uint8_t>& bytes)
{
    // Tested on the full size before the cast below can shorten it, and before a byte is written,
    // so a refused vector leaves no stray length behind.
    if (bytes.size() >= kRLELimit) {
        out.setstate(std::ios::failbit);
        return false;
    }
    WriteRLE(out, static_cast<uint32_t>(bytes.size()));
    OrderEncoding::WriteBytes(out, bytes.data(), bytes.size());
    return true;
}

bool NSMsg::Read(std::istream& in, int32_t& value) { return OrderEncoding::ReadI32(in, value); }
bool NSMsg::Read(std::istream& in, uint32_t& value) { return OrderEncoding::ReadU32(in, value); }
bool NSMsg::Read(std::istream& in, uint64_t& value) { return OrderEncoding::ReadU64(in, value); }

bool NSMsg::Read(std::istream& in, NSGuid& guid)
{
    std::vector<uint8_t> digest;
    // The guid is assigned only after the read succeeds; on failure it keeps its former value.
    if (!OrderEncoding::ReadBytes(in, 16, digest))
        return false;
    guid = NSGuid(digest.data());
    return true;
}

bool NSMsg::Read(std::istream& in, std::vector<uint8_t>& bytes)
{
    uint32_t length;
    // The order matters: length has no value until ReadRLE succeeds, and the && keeps ReadBytes
    // from using it before then.
    return ReadRLE(in, length) && OrderEncoding::ReadBytes(in, length, bytes);
}

void NSMsg::WriteIds(std::ostream& out, const PlayersList& ids)
{
    // The cast selects the four-byte overload, which ReadIds expects; this count is fixed in
    // width, unlike the variable length before a byte vector.
    Write(out, static_cast<uint32_t>(ids.size()));
    for (uint64_t id : ids.ids())
        Write(out, id);
}

bool NSMsg::ReadIds(std::istream& in, PlayersList& ids)
{
    uint32_t count;
    std::vector<uint64_t> read;
    // Eight is the size of one id and bounds the count by what is left: 20 remaining bytes cannot
    // hold 3 ids. The ids gather in a local vector, so a failure leaves the caller's list
    // untouched.
    if (!Read(in, count) || !OrderEncoding::ReadEach(in, count, 8, [&] {
            read.push_back(0);
            return Read(in, read.back());
        }))
        return false;
    // Duplicates kept: what was sent is what is passed on.
    ids = PlayersList(read);
    return true;
}

NSMsg::NSMsg(std::istream& in) : type(NSMsgType::GoDropState)
{
    // Zero matches no message type. The cast below accepts any byte; the choice among known types
    // is made earlier, in ExtractNetStateMsg.
    uint8_t byte = 0;
    OrderEncoding::ReadU8(in, byte);
    type = static_cast<NSMsgType>(byte);
}

void NSMsg::Serialize(std::ostream& out) const { OrderEncoding::WriteU8(out, static_cast<uint8_t>(type)); }

// ----- GoDropState -----

NSMsg_GoDropState::NSMsg_GoDropState(const NSGuid& guid, uint64_t initiator, const PlayersList& dropped)
    : NSMsg(NSMsgType::GoDropState), m_guid(guid), m_initiator(initiator), m_dropped(dropped)
{
}

// The initiator starts at zero so that it has a defined value even when the stream ends before it.
NSMsg_GoDropState::NSMsg_GoDropState(std::istream& in) : NSMsg(in), m_initiator(0)
{
    Read(in, m_guid);
    Read(in, m_initiator);
    ReadIds(in, m_dropped);
}

void NSMsg_GoDropState::Serialize(std::ostream& out) const
{
    NSMsg::Serialize(out);
    Write(out, m_guid);
    Write(out, m_initiator);
    WriteIds(out, m_dropped);
}

std::string NSMsg_GoDropState::ToString() const
{
    return "NSMsg_GoDropState { initiator=" + shortId(m_initiator) + ", dropIDs={ " + idsText(m_dropped) +
           "}, guid=" + m_guid.ToString() + " }";
}

// ----- FrameState -----

NSMsg_FrameState::NSMsg_FrameState(const NSGuid& guid, uint32_t frameNow, uint32_t frameMax)
    : NSMsg(NSMsgType::FrameState), m_guid(guid), m_frameNow(frameNow), m_frameMax(frameMax)
{
}

NSMsg_FrameState::NSMsg_FrameState(std::istream& in) : NSMsg(in), m_frameNow(0), m_frameMax(0)
{
    Read(in, m_guid);
    Read(in, m_frameNow);
    Read(in, m_frameMax);
}

void NSMsg_FrameState::Serialize(std::ostream& out) const
{
    NSMsg::Serialize(out);
    Write(out, m_guid);
    Write(out, m_frameNow);
    Write(out, m_frameMax);
}

// The guid is left out, so messages of different drop sequences with equal frames give the same
// text.
std::string NSMsg_FrameState::ToString() const
{
    return "NSMsg_FrameState( now=" + std::to_string(m_frameNow) + ", max=" + std::to_string(m_frameMax) + " )";
}

// ----- OrdersLog -----

NSMsg_OrdersLog::NSMsg_OrdersLog(uint64_t player, uint32_t firstPacket)
    : NSMsg(NSMsgType::OrdersLog), m_player(player), m_firstPacket(firstPacket)
{
}

NSMsg_OrdersLog::NSMsg_OrdersLog(std::istream& in) : NSMsg(in), m_player(0), m_firstPacket(0)
{
    uint32_t count = 0;
    Read(in, m_player);
    Read(in, m_firstPacket);
    // Each packet takes at least its one-byte length.
    if (Read(in, count)) {
        // The entry is added before it is read, so a failed read leaves an unfinished packet at
        // the end of the list. ExtractNetStateMsg discards such a message because the stream has
        // failed.
        OrderEncoding::ReadEach(in, count, 1, [&] {
            m_packets.emplace_back();
            return Read(in, m_packets.back());
        });
    }
}

void NSMsg_OrdersLog::Serialize(std::ostream& out) const
{
    NSMsg::Serialize(out);
    Write(out, m_player);
    Write(out, m_firstPacket);
    Write(out, static_cast<uint32_t>(m_packets.size()));
    for (const std::vector<uint8_t>& packet : m_packets)
        Write(out, packet);
}

std::string NSMsg_OrdersLog::ToString() const
{
    return "NSMsg_OrdersLog( player=" + shortId(m_player) + ", first=" + std::to_string(m_firstPacket) +
           ", packets=" + std::to_string(m_packets.size()) + " )";
}

// ----- id lists and the drop verdict -----

GenericNSMsg_IdList::GenericNSMsg_IdList(std::istream& in) : NSMsg(in) { ReadIds(in, m_ids); }

void GenericNSMsg_IdList::Serialize(std::ostream& out) const
{
    NSMsg::Serialize(out);
    WriteIds(out, m_ids);
}

std::string GenericNSMsg_IdList::ToString() const { return "NSMsg_IdList(" + idsText(m_ids) + ")"; }

NSMsg_DropVerdict::NSMsg_DropVerdict(const NSGuid& guid, const PlayersList& dropList, uint32_t dropFrame)
    : GenericNSMsg_IdList(NSMsgType::DropVerdict, dropList), m_guid(guid), m_dropFrame(dropFrame)
{
}

// The base constructor has already consumed the type byte and the ids when this body runs, which
// is why only the guid and the frame remain.
NSMsg_DropVerdict::NSMsg_DropVerdict(std::istream& in) : GenericNSMsg_IdList(in), m_dropFrame(0)
{
    Read(in, m_guid);
    Read(in, m_dropFrame);
}

void NSMsg_DropVerdict::Serialize(std::ostream& out) const
{
    GenericNSMsg_IdList::Serialize(out);
    Write(out, m_guid);
    Write(out, m_dropFrame);
}

// The ids appear twice: shortened in the base text, then in the list's own format.
std::string NSMsg_DropVerdict::ToString() const
{
    return "NSMsg_DropVerdict : " + GenericNSMsg_IdList::ToString() + " { frame = " + std::to_string(m_dropFrame) +
           ", dropIds=" + m_ids.ToString() + "  }";
}

// ----- the factory and the senders -----

std::unique_ptr<NSMsg> ExtractNetStateMsg(std::istream& in)
{
    uint8_t first;
    // Only peeks, because the constructor chosen below reads the type byte again through NSMsg.
    if (!OrderEncoding::PeekFirst(in, first))
        return nullptr;
    std::unique_ptr<NSMsg> message;
    switch (static_cast<NSMsgType>(first)) {
    case NSMsgType::GoDropState:
        message = std::make_unique<NSMsg_GoDropState>(in);
        break;
    case NSMsgType::FrameState:
        message = std::make_unique<NSMsg_FrameState>(in);
        break;
    case NSMsgType::OrdersLog:
        message = std::make_unique<NSMsg_OrdersLog>(in);
        break;
    case NSMsgType::DropVerdict:
        message = std::make_unique<NSMsg_DropVerdict>(in);
        break;
    default:
        return nullptr;
    }
    // This one test covers every read of the constructor, including those in its base classes; a
    // partly filled message is destroyed here.
    if (in.fail())
        return nullptr;
    return message;
}

namespace {

void broadcast(std::unique_ptr<NSMsg> message)
{
    // The hook is copied once, so the value tested is the value called. Without a hook the message
    // is destroyed when this function returns; otherwise its ownership moves into the order.
    if (const auto sendOrder = SimHooks::session().sendOrder)
        sendOrder(std::make_unique<P2PNetStateMsgOrder>(std::move(message)), false);
}

}  // namespace

void broadcast_NSMsg_GoDropState(const NSGuid& guid, uint64_t initiator, const PlayersList& dropped)
{
    // The message holds its own copies of the guid and the list, so the arguments need not outlive
    // the call.
    broadcast(std::make_unique<NSMsg_GoDropState>(guid, initiator, dropped));
}

void broadcast_NSMsg_FrameState(const NSGuid& guid, uint32_t frameNow, uint32_t frameMax)
{
    broadcast(std::make_unique<NSMsg_FrameState>(guid, frameNow, frameMax));
}

void broadcast_NSMsg_DropVerdict(const NSGuid& guid, const PlayersList& dropList, uint32_t dropFrame)
{
    broadcast(std::make_unique<NSMsg_DropVerdict>(guid, dropList, dropFrame));
}
