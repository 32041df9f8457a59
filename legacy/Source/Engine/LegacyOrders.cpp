// This edition's own order classes' fields (those both editions share are in Orders_fields.cpp):
// the strike-group joining, mine laying, moves to an object, build and drop-player orders, and the
// waypoint orders, whose point count (raw 32-bit) and points must fit in what is left of the stream.
// A path without points, or a start index past its end, still reads: the order moves nobody, or the
// waypoint command clamps its start to the last point, alike on every peer.
#include "Source/Engine/Orders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

using OrderEncoding::ReadEach;
using OrderEncoding::ReadRef;
using OrderEncoding::ReadU32;
using OrderEncoding::ReadVector;
using OrderEncoding::WriteRef;
using OrderEncoding::WriteU32;
using OrderEncoding::WriteVector;

namespace {

// A point count (raw 32-bit) and the points.
void WritePoints(std::ostream& out, const std::vector<vector3>& points)
{
    // The count goes first because ReadPoints needs it before it can read a point. Two points give
    // the number 2 and then two vectors; an empty path gives a lone 0.
    WriteU32(out, static_cast<uint32_t>(points.size()));
    for (const vector3& point : points)
        WriteVector(out, point);
}

// The count must fit in what is left of the stream.
bool ReadPoints(std::istream& in, std::vector<vector3>& points)
{
    uint32_t count;
    if (!ReadU32(in, count))
        return false;
    return ReadEach(in, count, 12, [&] {
        vector3 point;
        if (!ReadVector(in, point))
            return false;
        // The point is appended only once its vector has been read, so a failed read adds no
        // half-filled point. Points read before it stay in the list.
        points.push_back(point);
        return true;
    });
}

}  // namespace


// ----- AddToStrikeGroupOrder, LayMinesOrder -----

AddToStrikeGroupOrder::AddToStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t strikeGroupId)
    : SquadronListOrderBase(OrderType::AddToStrikeGroup, player, squadrons, true), strikeGroupId(strikeGroupId)
{
}

// The base constructor takes its own fields off the stream first, which leaves the stream at the
// group id. The id starts at 0 so that it has a set value before the read.
AddToStrikeGroupOrder::AddToStrikeGroupOrder(std::istream& in) : SquadronListOrderBase(in), strikeGroupId(0)
{
    ReadU32(in, strikeGroupId);
}

// Must write in the order the stream constructor reads: the base's part, then the id. A change to
// one needs the same change in the other.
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

LayMinesOrder::LayMinesOrder(std::istream& in) : SquadronListOrderBase(in)
{
    // These three fields have the same type, so swapping two of them here but not in Serialize
    // would still read without an error and lay the mines elsewhere.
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

// ----- MoveToEntOrder -----

MoveToEntOrder::MoveToEntOrder(uint32_t player, const SquadronList& squadrons, const EntID& target, const vector3& origin,
                               const vector3& offset)
    : SquadronList2EntBase(OrderType::MoveToEnt, player, squadrons, target), origin(origin), offset(offset)
{
}

MoveToEntOrder::MoveToEntOrder(std::istream& in) : SquadronList2EntBase(in)
{
    // The squadrons and the target were read by the base; origin comes before offset, as Serialize
    // writes them.
    ReadVector(in, origin);
    ReadVector(in, offset);
}

void MoveToEntOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WriteVector(out, origin);
    WriteVector(out, offset);
}

// ----- BuildOrder -----

BuildOrder::BuildOrder(uint32_t player, const EntID& builder, uint32_t item, bool add, const EntID& retireTarget)
    : EntOrderBase(OrderType::Build, player, builder), item(item), retireTarget(retireTarget), add(add)
{
}

// `add` has no field of its own in the stream: it comes back from kOptionFlag in the flags, which
// the base constructor has read by the time the members are initialised.
BuildOrder::BuildOrder(std::istream& in) : EntOrderBase(in), item(0), add((flags & kOptionFlag) != 0)
{
    ReadU32(in, item);
    ReadRef(in, retireTarget);
}

void BuildOrder::Serialize(std::ostream& out) const
{
    // Only the item and the retire target follow the base's part. `add` is not written here, since
    // the reading constructor takes it from the flags.
    EntOrderBase::Serialize(out);
    WriteU32(out, item);
    WriteRef(out, retireTarget);
}

// ----- DropPlayerOrder -----

DropPlayerOrder::DropPlayerOrder(uint32_t player, uint32_t networkId) : Order(OrderType::DropPlayer, player), networkId(networkId)
{
}

// The network id is the only field after the common order part.
DropPlayerOrder::DropPlayerOrder(std::istream& in) : Order(in), networkId(0) { ReadU32(in, networkId); }

void DropPlayerOrder::Serialize(std::ostream& out) const
{
    Order::Serialize(out);
    WriteU32(out, networkId);
}

// ----- MoveWaypointOrder, MoveTempWaypointOrder -----


MoveWaypointOrder::MoveWaypointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point,
                                     const std::vector<vector3>& points, uint32_t startIndex, bool first, bool second,
                                     bool split)
    : SquadronListOrderBase(OrderType::WaypointMove, player, squadrons, split), point(point), points(points),
      startIndex(startIndex), first(first), second(second)
{
}

// `first` and `second` come from two bits of the flags the base has read, the same two that
// optionFlags sets.
MoveWaypointOrder::MoveWaypointOrder(std::istream& in)
    : SquadronListOrderBase(in), startIndex(0), first((flags & kOptionFlag) != 0), second((flags & kLoopedFlag) != 0)
{
    ReadVector(in, point);
    // The start index lies behind the points, so it is read only when all of them were. After a
    // failed list the stream does not stand at the index, and startIndex keeps its 0.
    if (ReadPoints(in, points))
        ReadU32(in, startIndex);
}

// The single point, the counted path and the start index follow the base's part in the order the
// constructor reads them; `first` and `second` travel as flag bits instead.
void MoveWaypointOrder::Serialize(std::ostream& out) const
{
    SquadronListOrderBase::Serialize(out);
    WriteVector(out, point);
    WritePoints(out, points);
    WriteU32(out, startIndex);
}

uint8_t MoveWaypointOrder::optionFlags() const
{
    // Adds to the base's bits instead of replacing them, so what the base reports is kept. With
    // `first` true and `second` false the result is the base's flags plus kOptionFlag. The same
    // bit means `add` in a BuildOrder, so its meaning depends on the order's class.
    return SquadronListOrderBase::optionFlags() | (first ? kOptionFlag : 0) | (second ? kLoopedFlag : 0);
}

MoveTempWaypointOrder::MoveTempWaypointOrder(uint32_t player, const SquadronList& squadrons,
                                             const std::vector<vector3>& points, const EntID& object)
    : SquadronList2EntBase(OrderType::TempWaypointMove, player, squadrons, object), points(points)
{
}

// The path is the last field, so unlike in MoveWaypointOrder nothing after it depends on whether
// it was read whole.
MoveTempWaypointOrder::MoveTempWaypointOrder(std::istream& in) : SquadronList2EntBase(in) { ReadPoints(in, points); }

void MoveTempWaypointOrder::Serialize(std::ostream& out) const
{
    SquadronList2EntBase::Serialize(out);
    WritePoints(out, points);
}
