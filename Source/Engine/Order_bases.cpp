// The order root's construction from values and its hook, the bases' fields (construction from
// values, reading after the header, and writing after it) and the factory's reading. Both editions
// share this form; the header's reading and writing and the table of order classes differ.
#include "Source/Engine/Order.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/SimHooks/Session.h"

using OrderEncoding::ReadRef;
using OrderEncoding::ReadSelection;
using OrderEncoding::ReadSquadronList;
using OrderEncoding::ReadU32;
using OrderEncoding::WriteRef;
using OrderEncoding::WriteSelection;
using OrderEncoding::WriteSquadronList;
using OrderEncoding::WriteU32;

// Both numbers are narrowed to one byte here, so a player of 256 would be stored as 0. The flags
// start at zero because only an order read from a stream takes its options from them; an order
// built from values keeps its options in its own members.
Order::Order(OrderType type, uint32_t player)
    : type(static_cast<uint8_t>(type)), player(static_cast<uint8_t>(player)), flags(0)
{
}

// Called last by the Execute methods, once the order's own effect is done. The hook is optional,
// and with none installed the call does nothing.
void Order::executeHook(const Order& order)
{
    if (SimHooks::session().orderExecuted != nullptr)
        SimHooks::session().orderExecuted(order);
}

SquadronListOrderBase::SquadronListOrderBase(OrderType type, uint32_t player, const SquadronList& squadrons, bool split)
    : Order(type, player), squadrons(squadrons), split(split)
{
}

// The base constructor must have read the header first, because split is not a field of its own in
// the stream: it is one bit of the header's flags.
SquadronListOrderBase::SquadronListOrderBase(std::istream& in) : Order(in), split(false)
{
    ReadSquadronList(in, squadrons);
    split = (flags & kSplitFlag) != 0;
}

// Every derived Serialize calls its base first, giving header, squadron list, then its own fields.
// The reading constructors consume them in that same order, and nothing in the stream names a
// field, so both sides must change together.
void SquadronListOrderBase::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteSquadronList(out, squadrons);
}

// There is no split argument: an order built this way starts with split set.
SquadronList2EntBase::SquadronList2EntBase(OrderType type, uint32_t player, const SquadronList& squadrons,
                                           const EntID& target)
    : SquadronListOrderBase(type, player, squadrons, true), target(target)
{
}

SquadronList2EntBase::SquadronList2EntBase(std::istream& in) : SquadronListOrderBase(in) { ReadRef(in, target); }

void SquadronList2EntBase::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteRef(out, target);
}

SquadronList2SelectionBase::SquadronList2SelectionBase(OrderType type, uint32_t player, const SquadronList& squadrons,
                                                       const Selection& targets)
    : SquadronListOrderBase(type, player, squadrons, true), targets(targets)
{
}

SquadronList2SelectionBase::SquadronList2SelectionBase(std::istream& in) : SquadronListOrderBase(in)
{
    ReadSelection(in, targets);
}

void SquadronList2SelectionBase::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteSelection(out, targets);
}

EntOrderBase::EntOrderBase(OrderType type, uint32_t player, const EntID& object) : Order(type, player), object(object) {}

EntOrderBase::EntOrderBase(std::istream& in) : Order(in) { ReadRef(in, object); }

void EntOrderBase::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteRef(out, object);
}

SelectionOrderBase::SelectionOrderBase(OrderType type, uint32_t player, const Selection& objects)
    : Order(type, player), objects(objects)
{
}

SelectionOrderBase::SelectionOrderBase(std::istream& in) : Order(in) { ReadSelection(in, objects); }

void SelectionOrderBase::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteSelection(out, objects);
}

ResearchOrderBase::ResearchOrderBase(OrderType type, uint32_t player, uint32_t researchItem)
    : Order(type, player), researchItem(researchItem)
{
}

// The item is zeroed first so that it has a defined value even if the stream ends early. The
// constructor itself reports nothing; the failure stays in the stream's state.
ResearchOrderBase::ResearchOrderBase(std::istream& in) : Order(in), researchItem(0) { ReadU32(in, researchItem); }

void ResearchOrderBase::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, researchItem);
}

// Returns null for an empty stream, an unknown id or a truncated body, so a caller gets either a
// complete order or none.
std::unique_ptr<Order> ExtractOrder(std::istream& in)
{
    // The byte is only peeked at, because the order's own constructor reads the header again from
    // its start. The id sits above the lowest bit: 0x5A and 0x5B both give 45, the chat order.
    uint8_t first;
    if (!OrderEncoding::PeekFirst(in, first))
        return nullptr;
    // Bit 7 stays in the id: a bundle's first byte (0x80 or more) names no order.
    const OrderMaker make = orderMakerFor(static_cast<uint32_t>(first) >> 1);
    if (make == nullptr)
        return nullptr;
    std::unique_ptr<Order> order = make(in);
    // Constructors cannot return an error, so the stream's fail state is the only sign that a
    // field was missing or refused. The half-read order is freed on return.
    if (in.fail())
        return nullptr;
    return order;
}
