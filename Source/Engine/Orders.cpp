/*
 * Builds, reads, writes and executes the concrete orders. Each class has a constructor from plain
 * values for the sending side and one from a stream for the receiving side, and its Serialize must
 * write fields in exactly the order the stream constructor reads them. Booleans take no space in
 * the body: optionFlags packs them into bits, and the stream constructor takes them back out of
 * the header's flags. Read errors are left in the stream's fail state, which ExtractOrder checks
 * after construction. The chat and session orders act through optional hooks of the running game
 * and then report to executeHook.
 */
#include "Source/Engine/Orders.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"

using OrderEncoding::ReadEach;
using OrderEncoding::ReadF32;
using OrderEncoding::ReadI32;
using OrderEncoding::ReadRLE;
using OrderEncoding::ReadRef;
using OrderEncoding::ReadSquadronList;
using OrderEncoding::ReadU16;
using OrderEncoding::ReadU32;
using OrderEncoding::ReadU64;
using OrderEncoding::ReadU8;
using OrderEncoding::ReadVector;
using OrderEncoding::ReadWideText;
using OrderEncoding::WriteF32;
using OrderEncoding::WriteI32;
using OrderEncoding::WriteRLE;
using OrderEncoding::WriteRef;
using OrderEncoding::WriteSquadronList;
using OrderEncoding::WriteU16;
using OrderEncoding::WriteU32;
using OrderEncoding::WriteU64;
using OrderEncoding::WriteU8;
using OrderEncoding::WriteVector;
using OrderEncoding::WriteWideText;

namespace {

// Option bits are shared between order types, so their meaning depends on the class: kOptionFlag
// is forward for a waypoint move, attackMove for a temporary one and kick for a dropped player.
uint8_t optionBit(bool on, uint8_t bit) { return on ? bit : 0; }

// A point count (U32) and the points; the count must fit in what is left of the stream.
void WritePoints(std::ostream& out, const std::vector<vector3>& points)
{
    WriteU32(out, static_cast<uint32_t>(points.size()));
    for (const vector3& point : points)
        WriteVector(out, point);
}

// Appends to the vector, so callers pass an empty one. With 12 bytes to a point, a count of 3
// needs 36 bytes left in the stream; the check keeps a corrupt count from driving a huge loop. If
// a read fails midway, the points already read stay in the vector and the stream is left failed.
bool ReadPoints(std::istream& in, std::vector<vector3>& points)
{
    uint32_t count;
    return ReadU32(in, count) && ReadEach(in, count, 12, [&] {
               vector3 point;
               if (!ReadVector(in, point))
                   return false;
               points.push_back(point);
               return true;
           });
}

}  // namespace

// ----- MoveOrder -----

// ----- RotateOrder -----

RotateOrder::RotateOrder(uint32_t player, const SquadronList& squadrons, const vector3& facePoint, const vector3& position)
    : SquadronListOrderBase(OrderType::Move, player, squadrons, true), facePoint(facePoint), position(position)
{
}

// A rotation carries OrderType::Move, so the type alone does not tell it from a move.
RotateOrder::RotateOrder(std::istream& in) : SquadronListOrderBase(in)
{
    ReadVector(in, facePoint);
    ReadVector(in, position);
    // Overrides what the base constructor took from the header, so a rotation that was read has
    // split set just like one built from values, whatever the flag bit said.
    split = true;
}

void RotateOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, facePoint);
    WriteVector(out, position);
}

// ----- LeaveStrikeGroupOrder, SetTacticsOrder -----

LeaveStrikeGroupOrder::LeaveStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, int32_t leaveOption)
    : SquadronListOrderBase(OrderType::LeaveStrikeGroup, player, squadrons, true), leaveOption(leaveOption)
{
}

// The option gets a defined value before the read, which may fail.
LeaveStrikeGroupOrder::LeaveStrikeGroupOrder(std::istream& in) : SquadronListOrderBase(in), leaveOption(0)
{
    ReadI32(in, leaveOption);
}

void LeaveStrikeGroupOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteI32(out, leaveOption);
}

// ----- HyperspaceOrder -----

// ----- MoveWaypointOrder -----

MoveWaypointOrder::MoveWaypointOrder(uint32_t player, const SquadronList& squadrons, const vector3& referencePoint,
                                     const std::vector<vector3>& points, int32_t initialIndex, bool forward, bool looped)
    : SquadronListOrderBase(OrderType::WaypointMove, player, squadrons, true), referencePoint(referencePoint),
      points(points), initialIndex(initialIndex), forward(forward), looped(looped)
{
}

// Base classes are constructed before members, so the flags have already been read from the header
// when forward and looped are taken from them.
MoveWaypointOrder::MoveWaypointOrder(std::istream& in)
    : SquadronListOrderBase(in), initialIndex(0), forward((flags & kOptionFlag) != 0), looped((flags & kLoopedFlag) != 0)
{
    ReadVector(in, referencePoint);
    ReadPoints(in, points);
    // The index follows a list of variable length, so it can only be found after every point has
    // been consumed.
    ReadI32(in, initialIndex);
}

void MoveWaypointOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, referencePoint);
    WritePoints(out, points);
    WriteI32(out, initialIndex);
}

// The inverse of the stream constructor's flag tests. The base's bits must be kept in the result,
// or the options of the squadron list order would be lost on the way.
uint8_t MoveWaypointOrder::optionFlags() const
{
    return SquadronListOrderBase::optionFlags() | optionBit(forward, kOptionFlag) | optionBit(looped, kLoopedFlag);
}

// ----- LayMinesOrder -----

LayMinesOrder::LayMinesOrder(uint32_t player, const SquadronList& squadrons, const vector3& corner,
                             const vector3& facePoint, const vector3& extentPoint)
    : SquadronListOrderBase(OrderType::LayMines, player, squadrons, true), corner(corner), facePoint(facePoint),
      extentPoint(extentPoint)
{
}

// The three vectors look alike in the stream, so swapping two of them here or in Serialize would
// raise no error and would simply lay the field out wrongly on the receiving side.
LayMinesOrder::LayMinesOrder(std::istream& in) : SquadronListOrderBase(in)
{
    ReadVector(in, corner);
    ReadVector(in, facePoint);
    ReadVector(in, extentPoint);
}

void LayMinesOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, corner);
    WriteVector(out, facePoint);
    WriteVector(out, extentPoint);
}

// ----- ShaderDataOrder -----

ShaderDataOrder::ShaderDataOrder(uint32_t player, const SquadronList& squadrons, uint16_t channel, uint32_t count,
                                 int32_t subsystemMask, const float* values)
    : SquadronListOrderBase(OrderType::ShaderData, player, squadrons, true), channel(channel),
      count(static_cast<uint16_t>(std::min(count, kMaxValues))), subsystemMask(subsystemMask), values{}
{
    // The bound is this->count, the clamped member, not the parameter of the same name: asked for
    // 40 values, the member holds 32, and copying 40 would overrun the array. The clamp also comes
    // before the narrowing to 16 bits, so 65537 becomes 32 and not 1. With a null pointer the
    // values stay zero while the count is kept.
    if (values != nullptr)
        std::copy(values, values + this->count, this->values);
}

// The count stays 0 until every value has been read, so an order that fails partway never claims
// values it lacks.
ShaderDataOrder::ShaderDataOrder(std::istream& in) : SquadronListOrderBase(in), channel(0), count(0), subsystemMask(0), values{}
{
    uint16_t announced;
    if (!ReadU16(in, channel) || !ReadU16(in, announced) || !ReadI32(in, subsystemMask))
        return;
    // The array has a fixed size, so the announced count must be checked before the loop writes to
    // it. Unlike the constructor from values, which clamps, this refuses the order: failing the
    // stream makes ExtractOrder return null.
    if (announced > kMaxValues) {
        in.setstate(std::ios::failbit);
        return;
    }
    for (uint16_t i = 0; i < announced; ++i) {
        if (!ReadF32(in, values[i]))
            return;
    }
    count = announced;
}

void ShaderDataOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    // The same clamped number is used for the announced count and for the loop, so the two always
    // agree and the reader's limit is never exceeded.
    const uint16_t n = std::min<uint16_t>(count, kMaxValues);
    WriteU16(out, channel);
    WriteU16(out, n);
    WriteI32(out, subsystemMask);
    for (uint16_t i = 0; i < n; ++i)
        WriteF32(out, values[i]);
}

// ----- MoveToEntOrder, LaunchOrder, MoveTempWaypointOrder -----

MoveToEntOrder::MoveToEntOrder(uint32_t player, const SquadronList& squadrons, const EntID& target, const vector3& offset,
                               const vector3& origin)
    : SquadronList2EntBase(OrderType::MoveToEnt, player, squadrons, target), offset(offset), origin(origin)
{
}

// The target belongs to the base and has already been read, after the squadron list; only the two
// vectors remain.
MoveToEntOrder::MoveToEntOrder(std::istream& in) : SquadronList2EntBase(in)
{
    ReadVector(in, offset);
    ReadVector(in, origin);
}

void MoveToEntOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WriteVector(out, offset);
    WriteVector(out, origin);
}

MoveTempWaypointOrder::MoveTempWaypointOrder(uint32_t player, const SquadronList& squadrons,
                                             const std::vector<vector3>& points, const EntID& target, bool attackMove,
                                             bool looped)
    : SquadronList2EntBase(OrderType::TempWaypointMove, player, squadrons, target), points(points),
      attackMove(attackMove), looped(looped)
{
}

// Both switches come from the header's flags, so the points are the only body field added to the
// base's squadrons and target.
MoveTempWaypointOrder::MoveTempWaypointOrder(std::istream& in)
    : SquadronList2EntBase(in), attackMove((flags & kOptionFlag) != 0), looped((flags & kLoopedFlag) != 0)
{
    ReadPoints(in, points);
}

void MoveTempWaypointOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WritePoints(out, points);
}

// The bits must match those tested in the stream constructor, and the base's own bits are merged
// in rather than replaced.
uint8_t MoveTempWaypointOrder::optionFlags() const
{
    return SquadronList2EntBase::optionFlags() | optionBit(attackMove, kOptionFlag) | optionBit(looped, kLoopedFlag);
}

// ----- AttackOrder -----

// ----- BuildOrder, PauseBuildJobOrder, MoveToTopOfBuildQueue -----

BuildOrder::BuildOrder(uint32_t player, const EntID& builder, uint32_t buildItem, bool add, const EntID& replaceTarget,
                       uint32_t count)
    : EntOrderBase(OrderType::Build, player, builder), buildItem(buildItem), replaceTarget(replaceTarget),
      count(static_cast<int32_t>(count)), add(add)
{
}

// The add switch travels in the flags, while the builder is read by the base. The numbers start at
// zero so that a short stream leaves them defined.
BuildOrder::BuildOrder(std::istream& in) : EntOrderBase(in), buildItem(0), count(0), add((flags & kOptionFlag) != 0)
{
    ReadU32(in, buildItem);
    ReadRef(in, replaceTarget);
    // The count is unsigned at the sender but held and sent as a signed 32-bit value, so this read
    // must stay paired with WriteI32.
    ReadI32(in, count);
}

void BuildOrder::Serialize(std::ostream& out) const
{
    EntOrderBase::Serialize(out);
    WriteU32(out, buildItem);
    WriteRef(out, replaceTarget);
    WriteI32(out, count);
}

PauseBuildJobOrder::PauseBuildJobOrder(uint32_t player, const EntID& builder, int32_t jobId)
    : EntOrderBase(OrderType::PauseBuildJob, player, builder), jobId(jobId)
{
}

// The builder comes first, through the base, then the job's id, which starts at 0 in case the read
// fails.
PauseBuildJobOrder::PauseBuildJobOrder(std::istream& in) : EntOrderBase(in), jobId(0) { ReadI32(in, jobId); }

void PauseBuildJobOrder::Serialize(std::ostream& out) const
{
    EntOrderBase::Serialize(out);
    WriteI32(out, jobId);
}

// ----- ChatOrder -----

void ChatOrder::Execute() const
{
    // The hook is copied once, then tested and called through that copy. Without a chat line the
    // text goes nowhere, but the order still counts as executed and is reported below.
    if (const auto chatLine = SimHooks::session().chatLine)
        chatLine(chat);
    executeHook(*this);
}

// ----- DropPlayerOrder, PlayerKickOrder, QueuePlayerDropOrder -----

DropPlayerOrder::DropPlayerOrder(uint32_t player, uint64_t playerId, bool kick)
    : Order(OrderType::DropPlayer, player), playerId(playerId), kick(kick)
{
}

// The id is the 64-bit session id of the player to drop, not the small index in the header, which
// names the player the order comes from.
DropPlayerOrder::DropPlayerOrder(std::istream& in) : Order(in), playerId(0), kick((flags & kOptionFlag) != 0)
{
    ReadU64(in, playerId);
}

// The session orders act on the running game's network session (the game object's hooks).
void DropPlayerOrder::Execute() const
{
    if (const auto dropPlayer = SimHooks::session().dropPlayer)
        dropPlayer(playerId, kick);
    // Runs whether or not a drop hook was installed, and after it, so an observer sees the order
    // once its effect has been requested.
    executeHook(*this);
}

void DropPlayerOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU64(out, playerId);
}

// This class derives directly from Order and has no squadron list, so there is no split bit to
// merge in.
uint8_t DropPlayerOrder::optionFlags() const { return optionBit(kick, kOptionFlag); }

PlayerKickOrder::PlayerKickOrder(uint32_t player, uint64_t playerId) : Order(OrderType::PlayerKick, player), playerId(playerId) {}

PlayerKickOrder::PlayerKickOrder(std::istream& in) : Order(in), playerId(0) { ReadU64(in, playerId); }

// Acts as soon as the order executes, unlike the queued drop, which passes a frame along.
void PlayerKickOrder::Execute() const
{
    if (const auto kickPlayer = SimHooks::session().kickPlayer)
        kickPlayer(playerId);
    executeHook(*this);
}

void PlayerKickOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU64(out, playerId);
}

QueuePlayerDropOrder::QueuePlayerDropOrder(uint32_t player, uint64_t playerId, uint32_t frame)
    : Order(OrderType::QueuePlayerDrop, player), playerId(playerId), frame(frame)
{
}

QueuePlayerDropOrder::QueuePlayerDropOrder(std::istream& in) : Order(in), playerId(0), frame(0)
{
    ReadU64(in, playerId);
    ReadU32(in, frame);
}

// Does not wait for the frame itself: it hands the id and the frame to the hook at once and leaves
// the timing to it.
void QueuePlayerDropOrder::Execute() const
{
    if (const auto queuePlayerDrop = SimHooks::session().queuePlayerDrop)
        queuePlayerDrop(playerId, frame);
    executeHook(*this);
}

// The 64-bit id goes before the 32-bit frame; the two differ in size, so reading them in the other
// order would garble both.
void QueuePlayerDropOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU64(out, playerId);
    WriteU32(out, frame);
}

// ----- P2PNetStateMsgOrder -----

namespace {

// Falls back to player 0 when there are no settings or the index is negative. Without the check,
// -1 would become 255 once the order narrows it to a byte.
uint32_t localPlayerIndex()
{
    const GameSettings* settings = GameSettings::Instance();
    const int32_t index = settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
    return index >= 0 ? static_cast<uint32_t>(index) : 0;
}

}  // namespace

// Takes ownership of the message. The sender is not an argument: it is looked up as the local
// player when the order is built.
P2PNetStateMsgOrder::P2PNetStateMsgOrder(std::unique_ptr<NSMsg> message)
    : Order(OrderType::P2PNetStateMsg, localPlayerIndex()), message(std::move(message))
{
}

P2PNetStateMsgOrder::P2PNetStateMsgOrder(std::istream& in) : Order(in)
{
    // After a failed header the stream's position means nothing, so no message is parsed. The
    // message stays null and the stream is already marked as failed.
    if (in.fail())
        return;
    message = ExtractNetStateMsg(in);
    // No caller may be handed an order without its message.
    if (message == nullptr)
        in.setstate(std::ios::failbit);
}

// Defined here because destroying the unique_ptr needs the complete NSMsg type, which this file
// includes.
P2PNetStateMsgOrder::~P2PNetStateMsgOrder() = default;

// The network reads the message out of the order; executing it changes nothing.
void P2PNetStateMsgOrder::Execute() const { executeHook(*this); }

void P2PNetStateMsgOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    // The message writes itself straight after the header with no length in between, so
    // ExtractNetStateMsg has to find its end from the content. With no message, only the header is
    // written.
    if (message != nullptr)
        message->Serialize(out);
}
