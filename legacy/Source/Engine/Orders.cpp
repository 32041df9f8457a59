/*
 * Defines how orders are built from values, written to a stream and rebuilt from one. `Serialize`
 * writes the base part first and then the order's own fields, and the stream constructor must read
 * them back in exactly that order and width. Most booleans take no bytes of their own: `foldFlags`
 * puts them into the order's flags, and the stream constructor takes them out again. A constructor
 * can't return an error, so bad input shows only as a failed stream, which whoever rebuilds an
 * order has to check before using it.
 */
#include "Source/Engine/Orders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

using OrderEncoding::ReadEach;
using OrderEncoding::ReadI32;
using OrderEncoding::ReadRLE;
using OrderEncoding::ReadRef;
using OrderEncoding::ReadSquadronList;
using OrderEncoding::ReadU32;
using OrderEncoding::ReadU8;
using OrderEncoding::ReadVector;
using OrderEncoding::ReadWideText;
using OrderEncoding::WriteI32;
using OrderEncoding::WriteRLE;
using OrderEncoding::WriteRef;
using OrderEncoding::WriteSquadronList;
using OrderEncoding::WriteU32;
using OrderEncoding::WriteU8;
using OrderEncoding::WriteVector;
using OrderEncoding::WriteWideText;

namespace {

// A point count (raw 32-bit) and the points.
void WritePoints(std::ostream& out, const std::vector<vector3>& points)
{
    // The count goes first because the reader needs it to know where the path ends and the next
    // field begins.
    WriteU32(out, static_cast<uint32_t>(points.size()));
    for (const vector3& point : points)
        WriteVector(out, point);
}

// The count must fit in what is left of the stream; a path without points is refused, since no
// waypoint move can follow it.
bool ReadPoints(std::istream& in, std::vector<vector3>& points)
{
    uint32_t count;
    if (!ReadU32(in, count))
        return false;
    // Reading a zero succeeds as far as the stream is concerned, so the failure has to be set by
    // hand for the constructor's caller to notice it.
    if (count == 0) {
        in.setstate(std::ios::failbit);
        return false;
    }
    // 12 is the size of one point in bytes, so a count of 5 needs 60 bytes still to come.
    return ReadEach(in, count, 12, [&] {
        vector3 point;
        if (!ReadVector(in, point))
            return false;
        // Points are appended, so the vector has to be empty on entry, as it is in the
        // constructors that call this.
        points.push_back(point);
        return true;
    });
}

}  // namespace

// ----- MoveOrder, HyperspaceOrder -----

MoveOrder::MoveOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                     bool attackMove, bool split)
    : SquadronListOrderBase(OrderType::Move, player, squadrons, split), destination(destination), origin(origin),
      attackMove(attackMove)
{
}

// The base constructor runs before the members are set, so `flags` has already been read when
// `attackMove` is taken from it.
MoveOrder::MoveOrder(std::istream& in) : SquadronListOrderBase(in), attackMove((flags & kOptionFlag) != 0)
{
    ReadVector(in, destination);
    ReadVector(in, origin);
}

// The flag is not written here; `attackMove` travels in the base part's flags.
void MoveOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, destination);
    WriteVector(out, origin);
}

// The base version is called as well so that the base's own flags are folded along with this one.
void MoveOrder::foldFlags() const
{
    SquadronListOrderBase::foldFlags();
    foldFlag(kOptionFlag, attackMove);
}

HyperspaceOrder::HyperspaceOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination,
                                 const vector3& origin, bool offMap, bool split)
    : SquadronListOrderBase(OrderType::Hyperspace, player, squadrons, split), destination(destination), origin(origin),
      offMap(offMap)
{
}

// The same option bit meant an attack move in the order above and means `offMap` here; its sense
// depends on the order type.
HyperspaceOrder::HyperspaceOrder(std::istream& in) : SquadronListOrderBase(in), offMap((flags & kOptionFlag) != 0)
{
    ReadVector(in, destination);
    ReadVector(in, origin);
}

void HyperspaceOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, destination);
    WriteVector(out, origin);
}

// Must use the same bit that the stream constructor tests, or the option would be lost on the way.
void HyperspaceOrder::foldFlags() const
{
    SquadronListOrderBase::foldFlags();
    foldFlag(kOptionFlag, offMap);
}

// ----- MoveWaypointOrder -----

MoveWaypointOrder::MoveWaypointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point,
                                     const std::vector<vector3>& points, uint32_t startIndex, bool first, bool second,
                                     bool split)
    : SquadronListOrderBase(OrderType::WaypointMove, player, squadrons, split), point(point), points(points),
      startIndex(startIndex), first(first), second(second)
{
}

// `startIndex` is preset to 0 because reading may stop before it is reached. This order needs two
// booleans, hence the second flag bit.
MoveWaypointOrder::MoveWaypointOrder(std::istream& in)
    : SquadronListOrderBase(in), startIndex(0), first((flags & kOptionFlag) != 0), second((flags & kSecondFlag) != 0)
{
    ReadVector(in, point);
    // The index is read only after a valid path, and must lie inside it: with 4 points 0 to 3 pass
    // and 4 fails the stream. As empty paths are refused, index 0 fits any path that was read.
    if (ReadPoints(in, points) && ReadU32(in, startIndex) && startIndex >= points.size())
        in.setstate(std::ios::failbit);
}

// `startIndex` follows the points because the reader checks it against their number.
void MoveWaypointOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, point);
    WritePoints(out, points);
    WriteU32(out, startIndex);
}

// Each boolean has a bit of its own; sharing one would make `first` and `second` indistinguishable
// to the receiver.
void MoveWaypointOrder::foldFlags() const
{
    SquadronListOrderBase::foldFlags();
    foldFlag(kOptionFlag, first);
    foldFlag(kSecondFlag, second);
}

// ----- FormStrikeGroupOrder, SetTacticsOrder, AddToStrikeGroupOrder, LayMinesOrder -----

FormStrikeGroupOrder::FormStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t formationId)
    : SquadronListOrderBase(OrderType::FormStrikeGroup, player, squadrons, true), formationId(formationId)
{
}

// The id is preset so that it has a defined value if the read fails. It isn't checked against
// known formations here.
FormStrikeGroupOrder::FormStrikeGroupOrder(std::istream& in) : SquadronListOrderBase(in), formationId(0)
{
    ReadU32(in, formationId);
}

void FormStrikeGroupOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteU32(out, formationId);
}

// Split is always set for this order, as for the strike group and mine orders around it; their
// constructors offer no choice.
SetTacticsOrder::SetTacticsOrder(uint32_t player, const SquadronList& squadrons, uint32_t tactics)
    : SquadronListOrderBase(OrderType::SetTactics, player, squadrons, true), tactics(tactics)
{
}

SetTacticsOrder::SetTacticsOrder(std::istream& in) : SquadronListOrderBase(in), tactics(0) { ReadU32(in, tactics); }

void SetTacticsOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteU32(out, tactics);
}

// The squadrons to add go in the base's list; the id names the group they join.
AddToStrikeGroupOrder::AddToStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t strikeGroupId)
    : SquadronListOrderBase(OrderType::AddToStrikeGroup, player, squadrons, true), strikeGroupId(strikeGroupId)
{
}

AddToStrikeGroupOrder::AddToStrikeGroupOrder(std::istream& in) : SquadronListOrderBase(in), strikeGroupId(0)
{
    ReadU32(in, strikeGroupId);
}

void AddToStrikeGroupOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteU32(out, strikeGroupId);
}

LayMinesOrder::LayMinesOrder(uint32_t player, const SquadronList& squadrons, const vector3& centre,
                             const vector3& facePoint, const vector3& corner)
    : SquadronListOrderBase(OrderType::LayMines, player, squadrons, true), centre(centre), facePoint(facePoint),
      corner(corner)
{
}

// The three points have the same type and size, so swapping two reads on one side only would raise
// no error and silently exchange their roles.
LayMinesOrder::LayMinesOrder(std::istream& in) : SquadronListOrderBase(in)
{
    ReadVector(in, centre);
    ReadVector(in, facePoint);
    ReadVector(in, corner);
}

void LayMinesOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, centre);
    WriteVector(out, facePoint);
    WriteVector(out, corner);
}

// ----- LaunchOrder, MoveToEntOrder, SetRallyPointOrder, MoveTempWaypointOrder -----

LaunchOrder::LaunchOrder(uint32_t player, const SquadronList& squadrons, const EntID& carrier, bool option)
    : SquadronList2EntBase(OrderType::Launch, player, squadrons, carrier), option(option)
{
}

// With its one extra field in the flags, this order needs no `Serialize` of its own.
LaunchOrder::LaunchOrder(std::istream& in) : SquadronList2EntBase(in), option((flags & kOptionFlag) != 0) {}

void LaunchOrder::foldFlags() const
{
    SquadronList2EntBase::foldFlags();
    foldFlag(kOptionFlag, option);
}

MoveToEntOrder::MoveToEntOrder(uint32_t player, const SquadronList& squadrons, const EntID& target, const vector3& origin,
                               const vector3& offset)
    : SquadronList2EntBase(OrderType::MoveToEnt, player, squadrons, target), origin(origin), offset(offset)
{
}

// Split is no constructor parameter of the value form, but a received order gets it through the
// base like any other.
MoveToEntOrder::MoveToEntOrder(std::istream& in) : SquadronList2EntBase(in)
{
    ReadVector(in, origin);
    ReadVector(in, offset);
}

void MoveToEntOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WriteVector(out, origin);
    WriteVector(out, offset);
}

// The point form passes an empty id as the object; the object form below passes a zero point.
SetRallyPointOrder::SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point)
    : SquadronList2EntBase(OrderType::SetRallyPoint, player, squadrons, EntID()), rallyPoint(point)
{
}

SetRallyPointOrder::SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const EntID& object)
    : SquadronList2EntBase(OrderType::SetRallyPoint, player, squadrons, object), rallyPoint(0.0f, 0.0f, 0.0f)
{
}

SetRallyPointOrder::SetRallyPointOrder(std::istream& in) : SquadronList2EntBase(in) { ReadVector(in, rallyPoint); }

// The point is written for both forms, so the layout is the same and the reader never has to know
// which one was sent.
void SetRallyPointOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WriteVector(out, rallyPoint);
}

MoveTempWaypointOrder::MoveTempWaypointOrder(uint32_t player, const SquadronList& squadrons,
                                             const std::vector<vector3>& points, const EntID& object)
    : SquadronList2EntBase(OrderType::TempWaypointMove, player, squadrons, object), points(points)
{
}

// An empty path fails the stream here too, through `ReadPoints`; there is no start index to read
// or check.
MoveTempWaypointOrder::MoveTempWaypointOrder(std::istream& in) : SquadronList2EntBase(in) { ReadPoints(in, points); }

void MoveTempWaypointOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WritePoints(out, points);
}

// ----- AttackOrder -----

AttackOrder::AttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& targets, bool force)
    : SquadronList2SelectionBase(OrderType::Attack, player, squadrons, targets), force(force)
{
}

// `force` has a byte of its own after the targets, not a flag bit. It starts as false in case that
// byte is missing, and any nonzero value reads as true.
AttackOrder::AttackOrder(std::istream& in) : SquadronList2SelectionBase(in), force(false)
{
    uint8_t byte;
    if (ReadU8(in, byte))
        force = byte != 0;
}

void AttackOrder::Serialize(std::ostream& out) const
{
    SquadronList2SelectionBase::Serialize(out);
    WriteU8(out, force ? 1 : 0);
}

// ----- BuildOrder, PauseQueueOrder, MoveToTopOfBuildQueue -----

BuildOrder::BuildOrder(uint32_t player, const EntID& builder, uint32_t item, bool add, const EntID& retireTarget)
    : EntOrderBase(OrderType::Build, player, builder), item(item), retireTarget(retireTarget), add(add)
{
}

// `item` has two senses: a ship type when `add` is set, a job id when it is not. Code that uses it
// must look at `add` first.
BuildOrder::BuildOrder(std::istream& in) : EntOrderBase(in), item(0), add((flags & kOptionFlag) != 0)
{
    ReadU32(in, item);
    ReadRef(in, retireTarget);
}

// The retire target is written even when it is empty, as in a cancel, so that the length doesn't
// depend on `add`.
void BuildOrder::Serialize(std::ostream& out) const
{
    EntOrderBase::Serialize(out);
    WriteU32(out, item);
    WriteRef(out, retireTarget);
}

// Folds its own flag alone; no base version is called first, unlike in the squadron orders.
void BuildOrder::foldFlags() const { foldFlag(kOptionFlag, add); }

PauseQueueOrder::PauseQueueOrder(uint32_t player, const EntID& builder, uint32_t buildType)
    : EntOrderBase(OrderType::PauseBuild, player, builder), buildType(buildType)
{
}

PauseQueueOrder::PauseQueueOrder(std::istream& in) : EntOrderBase(in), buildType(0) { ReadU32(in, buildType); }

void PauseQueueOrder::Serialize(std::ostream& out) const
{
    EntOrderBase::Serialize(out);
    WriteU32(out, buildType);
}

MoveToTopOfBuildQueue::MoveToTopOfBuildQueue(uint32_t player, const EntID& builder, uint32_t jobId)
    : EntOrderBase(OrderType::MoveToTopOfBuildQueue, player, builder), jobId(jobId)
{
}

// The job id is read with `ReadRLE` here, while `BuildOrder` carries its job id as a plain 32-bit
// number; a change of encoding has to be made in reader and writer together.
MoveToTopOfBuildQueue::MoveToTopOfBuildQueue(std::istream& in) : EntOrderBase(in), jobId(0) { ReadRLE(in, jobId); }

void MoveToTopOfBuildQueue::Serialize(std::ostream& out) const
{
    EntOrderBase::Serialize(out);
    WriteRLE(out, jobId);
}

// ----- UnpauseOrder, DropPlayerOrder, AllianceOrder, AllianceTransferOrder -----

UnpauseOrder::UnpauseOrder(uint32_t player, uint32_t frame) : Order(OrderType::Unpause, player), frame(frame) {}

// The frame is the sender's frame counter at the time of the resume, not one taken on arrival.
UnpauseOrder::UnpauseOrder(std::istream& in) : Order(in), frame(0) { ReadU32(in, frame); }

void UnpauseOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, frame);
}

DropPlayerOrder::DropPlayerOrder(uint32_t player, uint32_t networkId) : Order(OrderType::DropPlayer, player), networkId(networkId)
{
}

// Two identities are involved: the base's player gave the order, and `networkId` names the one to
// drop.
DropPlayerOrder::DropPlayerOrder(std::istream& in) : Order(in), networkId(0) { ReadU32(in, networkId); }

void DropPlayerOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, networkId);
}

AllianceOrder::AllianceOrder(uint32_t player, uint32_t otherPlayer, uint32_t action)
    : Order(OrderType::Alliance, player), otherPlayer(otherPlayer), action(action)
{
}

// Both numbers are 32-bit, so reading them in the wrong order would go unnoticed and treat an
// action as a player.
AllianceOrder::AllianceOrder(std::istream& in) : Order(in), otherPlayer(0), action(0)
{
    ReadU32(in, otherPlayer);
    ReadU32(in, action);
}

void AllianceOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, otherPlayer);
    WriteU32(out, action);
}

AllianceTransferOrder::AllianceTransferOrder(uint32_t player, uint32_t otherPlayer, int32_t amount,
                                             const SquadronList& squadrons)
    : Order(OrderType::AllianceTransfer, player), otherPlayer(otherPlayer), amount(amount), squadrons(squadrons)
{
}

// The amount is read as signed, matching its type, and the squadron list comes last; it may be
// empty when only an amount is transferred.
AllianceTransferOrder::AllianceTransferOrder(std::istream& in) : Order(in), otherPlayer(0), amount(0)
{
    ReadU32(in, otherPlayer);
    ReadI32(in, amount);
    ReadSquadronList(in, squadrons);
}

void AllianceTransferOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, otherPlayer);
    WriteI32(out, amount);
    WriteSquadronList(out, squadrons);
}

// ----- ChatOrder -----

ChatOrder::ChatOrder(const GameMsg_Chat& chat) : Order(OrderType::Chat, chat.from), chat(chat) {}

ChatOrder::ChatOrder(std::istream& in) : Order(in)
{
    // The sender isn't written a second time with the message: the value constructor made
    // `chat.from` the order's player, and here it is taken back from there.
    chat.from = player;
    uint8_t scope;
    if (ReadU8(in, chat.to) && ReadU8(in, scope)) {
        chat.kind = static_cast<ChatMsgType>(scope);
        // A text of exactly `kMaxText` characters is accepted, one more fails the whole order
        // instead of being cut short.
        if (!ReadWideText(in, chat.text) || chat.text.size() > kMaxText)
            in.setstate(std::ios::failbit);
    }
}

// The kind is narrowed to one byte, so values of `ChatMsgType` have to stay within 0 to 255.
void ChatOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU8(out, chat.to);
    WriteU8(out, static_cast<uint8_t>(chat.kind));
    WriteWideText(out, chat.text);
}

// Changes this very order and returns it; no second object is made, so the caller gets nothing new
// to delete and the original addressing is gone afterwards.
ChatOrder* ChatOrder::MakePrivateCopy()
{
    // The old kind has to be read before it is overwritten below. A message to all gets 0xFF as
    // its recipient and one to the team 0xFE; other kinds keep the recipient they had.
    if (chat.kind == CMT_All)
        chat.to = 0xFF;
    else if (chat.kind == CMT_Team)
        chat.to = 0xFE;
    // From here on `chat.to` alone tells how the message was addressed. A second call leaves it as
    // it is, since the kind no longer matches either case above.
    chat.kind = CMT_PrivateCopy;
    return this;
}
