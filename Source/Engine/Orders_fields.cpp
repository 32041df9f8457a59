// The fields of the order classes whose byte form both editions share (OrdersCommon.h, and the
// move): the moves and jumps to a point, strike-group forming, tactics, launches, rally points,
// attacks, a builder queue's pause and its job moved to the top, the unpause, the alliance orders
// and chat. The classes' option bits and execution are each edition's.
#include "Source/Engine/Orders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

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

// The base receives split, while attackMove stays a field here and only reaches the byte form
// through optionFlags.
MoveOrder::MoveOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                     bool attackMove, bool split)
    : SquadronListOrderBase(OrderType::Move, player, squadrons, split), destination(destination), origin(origin),
      attackMove(attackMove)
{
}

// attackMove has no byte of its own. It comes back out of flags, which belongs to the base and so
// is ready before this initialiser tests kOptionFlag.
MoveOrder::MoveOrder(std::istream& in) : SquadronListOrderBase(in), attackMove((flags & kOptionFlag) != 0)
{
    // Same order as Serialize. Both fields are vectors, so swapping them on one side only would
    // exchange the two points without any read failing.
    ReadVector(in, destination);
    ReadVector(in, origin);
}

// The base part goes first because the reading constructor runs the base constructor before its
// own body. The same rule holds for each Serialize below.
void MoveOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, destination);
    WriteVector(out, origin);
}

// There is no split parameter as in the move: the base is always given true.
FormStrikeGroupOrder::FormStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t formationIndex)
    : SquadronListOrderBase(OrderType::FormStrikeGroup, player, squadrons, true), formationIndex(formationIndex)
{
}

FormStrikeGroupOrder::FormStrikeGroupOrder(std::istream& in) : SquadronListOrderBase(in), formationIndex(0)
{
    // The index starts at 0 in the initialiser list, so it has a defined value even if the stream
    // ends before this read.
    ReadU32(in, formationIndex);
}

void FormStrikeGroupOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteU32(out, formationIndex);
}

HyperspaceOrder::HyperspaceOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination,
                                 const vector3& origin, bool offMap, bool split)
    : SquadronListOrderBase(OrderType::Hyperspace, player, squadrons, split), destination(destination), origin(origin),
      offMap(offMap)
{
}

// offMap travels as kOptionFlag in the shared flags, as attackMove does for the move. The two
// orders can use the same bit because the order type tells them apart.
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

LaunchOrder::LaunchOrder(uint32_t player, const SquadronList& squadrons, const EntID& carrier, bool launchOption)
    : SquadronList2EntBase(OrderType::Launch, player, squadrons, carrier), launchOption(launchOption)
{
}

// Nothing is read beyond the base part, since launchOption lives wholly in the flag bits.
LaunchOrder::LaunchOrder(std::istream& in) : SquadronList2EntBase(in), launchOption((flags & kOptionFlag) != 0) {}

// The point form carries an empty EntID as its object. The object form below carries a zero point
// instead. Both write the same fields, so a reader needs no marker to know the layout.
SetRallyPointOrder::SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point)
    : SquadronList2EntBase(OrderType::SetRallyPoint, player, squadrons, EntID()), rallyPoint(point)
{
}

SetRallyPointOrder::SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const EntID& object)
    : SquadronList2EntBase(OrderType::SetRallyPoint, player, squadrons, object), rallyPoint(0.0f, 0.0f, 0.0f)
{
}

SetRallyPointOrder::SetRallyPointOrder(std::istream& in) : SquadronList2EntBase(in) { ReadVector(in, rallyPoint); }

void SetRallyPointOrder::Serialize(std::ostream& out) const
{
    // The point is written for the object form too, because the reading constructor reads it
    // unconditionally.
    SquadronList2EntBase::Serialize(out);
    WriteVector(out, rallyPoint);
}

// The order type is PauseBuild, although the class is named for the queue.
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

// The frame is the one the pause must still be standing at: execution compares it with the
// universe's frame count. An unpause carrying 120 does not resume a universe paused at 121.
UnpauseOrder::UnpauseOrder(uint32_t player, uint32_t frame) : Order(OrderType::Unpause, player), frame(frame) {}

UnpauseOrder::UnpauseOrder(std::istream& in) : Order(in), frame(0) { ReadU32(in, frame); }

void UnpauseOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, frame);
}

AllianceOrder::AllianceOrder(uint32_t player, uint32_t otherPlayer, uint32_t action)
    : Order(OrderType::Alliance, player), otherPlayer(otherPlayer), action(action)
{
}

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

// The amount is signed and goes through the I32 pair, unlike the other numbers of the alliance
// orders, so a negative value keeps its sign.
AllianceTransferOrder::AllianceTransferOrder(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList& ships)
    : Order(OrderType::AllianceTransfer, player), otherPlayer(otherPlayer), amount(amount), ships(ships)
{
}

AllianceTransferOrder::AllianceTransferOrder(std::istream& in) : Order(in), otherPlayer(0), amount(0)
{
    ReadU32(in, otherPlayer);
    ReadI32(in, amount);
    ReadSquadronList(in, ships);
}

void AllianceTransferOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, otherPlayer);
    WriteI32(out, amount);
    WriteSquadronList(out, ships);
}

// The sender is handed to the base as the order's player, so it is not written a second time with
// the chat fields.
ChatOrder::ChatOrder(const GameMsg_Chat& chat) : Order(OrderType::Chat, chat.from), chat(chat) {}

ChatOrder::ChatOrder(std::istream& in) : Order(in)
{
    // The sender is restored from the order's player, which the base has already read.
    chat.from = player;
    uint8_t kind;
    if (ReadU8(in, chat.to) && ReadU8(in, kind)) {
        chat.kind = static_cast<ChatMsgType>(kind);
        // An overlong text is reported as a stream failure, so whoever checks the stream sees it
        // just like a truncated order. A text of exactly kMaxText characters passes. If the
        // recipient or kind could not be read, the text is not attempted.
        if (!ReadWideText(in, chat.text) || chat.text.size() > kMaxText)
            in.setstate(std::ios::failbit);
    }
}

void ChatOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU8(out, chat.to);
    WriteU8(out, static_cast<uint8_t>(chat.kind));
    WriteWideText(out, chat.text);
}

// Despite the name, this changes the order in place and returns the same object, so the caller
// gains no second object to own.
ChatOrder* ChatOrder::MakePrivateCopy()
{
    // The recipient must be settled before kind is overwritten, since the old kind decides it: an
    // all message gets 255, a team message 254, and other kinds keep the recipient they had.
    // Afterwards only this number tells the two broadcasts apart.
    if (chat.kind == CMT_All)
        chat.to = 255;
    else if (chat.kind == CMT_Team)
        chat.to = 254;
    chat.kind = CMT_PrivateCopy;
    return this;
}

SetTacticsOrder::SetTacticsOrder(uint32_t player, const SquadronList& squadrons, uint32_t tacticsWord)
    : SquadronListOrderBase(OrderType::SetTactics, player, squadrons, true), tacticsWord(tacticsWord)
{
}

SetTacticsOrder::SetTacticsOrder(std::istream& in) : SquadronListOrderBase(in), tacticsWord(0) { ReadU32(in, tacticsWord); }

void SetTacticsOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteU32(out, tacticsWord);
}

// specialAttack is sent as a byte after the base part, not as an option bit.
AttackOrder::AttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& targets, bool specialAttack)
    : SquadronList2SelectionBase(OrderType::Attack, player, squadrons, targets), specialAttack(specialAttack)
{
}

AttackOrder::AttackOrder(std::istream& in) : SquadronList2SelectionBase(in), specialAttack(false)
{
    uint8_t byte;
    // A non-zero byte counts as true, though Serialize writes only 0 or 1. A failed read leaves
    // the false set above.
    if (ReadU8(in, byte))
        specialAttack = byte != 0;
}

void AttackOrder::Serialize(std::ostream& out) const
{
    SquadronList2SelectionBase::Serialize(out);
    WriteU8(out, specialAttack ? 1 : 0);
}

MoveToTopOfBuildQueue::MoveToTopOfBuildQueue(uint32_t player, const EntID& builder, uint32_t jobIndex)
    : EntOrderBase(OrderType::MoveToTopOfBuildQueue, player, builder), jobIndex(jobIndex)
{
}

// The index uses the RLE encoding rather than the fixed U32 form, so reader and writer have to be
// changed together.
MoveToTopOfBuildQueue::MoveToTopOfBuildQueue(std::istream& in) : EntOrderBase(in), jobIndex(0) { ReadRLE(in, jobIndex); }

void MoveToTopOfBuildQueue::Serialize(std::ostream& out) const
{
    EntOrderBase::Serialize(out);
    WriteRLE(out, jobIndex);
}

// The base's bits are kept and kOptionFlag is added on top. This is the writing half of the flag
// test in the reading constructor, and the same pairing applies to the next two.
uint8_t MoveOrder::optionFlags() const { return SquadronListOrderBase::optionFlags() | (attackMove ? kOptionFlag : 0); }

uint8_t HyperspaceOrder::optionFlags() const { return SquadronListOrderBase::optionFlags() | (offMap ? kOptionFlag : 0); }

uint8_t LaunchOrder::optionFlags() const { return SquadronList2EntBase::optionFlags() | (launchOption ? kOptionFlag : 0); }

// Only the add choice is reported here; no base bits are merged in.
uint8_t BuildOrder::optionFlags() const { return add ? kOptionFlag : 0; }
