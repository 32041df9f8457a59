// The order classes of this edition (those whose fields both editions share are in
// OrdersCommon.h): each class's fields follow its base's on the wire, in the order listed. "List"
// is a squadron list with the split flag (0x20).
//
// Every class has a stream constructor, which reads exactly what its Serialize writes (the
// booleans from the header's flags), and a value constructor for the send functions. Reading a
// list or a selection keeps the stream order and skips squadrons and objects that no longer exist;
// a single object reference is kept as a handle without resolving it. Each Execute is in
// OrdersExecute.cpp.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

#include "Source/Engine/Order.h"
#include "Source/Engine/OrdersCommon.h"
#include "Source/Mathlib/vector3.h"

class Squadron;

// One planned destination of a group move.
struct SquadInfo {
    Squadron* squadron = nullptr;
    // The squadron's station at the target.
    vector3 destination;
    // Where the squadron's formation was when the plan was made.
    vector3 currentPosition;
    // Set when the squadron flies to `viaPoint` first.
    bool via = false;
    vector3 viaPoint;
};

// Spreads the squadrons of one group move over their own stations at `destination` (one SquadInfo
// per squadron, grouped by where they start); `spacing` is the destination formation's spacing mode.
void GenerateSquadDestinations(const SquadronList& squadrons, const vector3& origin, const vector3& destination,
                               const vector3& heading, std::vector<SquadInfo>& out, int32_t spacing);

// ----- squadron lists -----

// 1: list; destination; origin (the facing follows origin -> destination). 0x10: an attack move.
class MoveOrder : public SquadronListOrderBase {
public:
    MoveOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
              bool attackMove, bool split);
    explicit MoveOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;
    // The stations the move will give its squadrons, exactly as Execute computes them, and the
    // horizontal heading from origin to destination ((0, 0, 1) when they share x and z).
    void GenerateDestinations(vector3& heading, std::vector<SquadInfo>& out) const;

    vector3 destination;
    vector3 origin;
    bool attackMove;

protected:
    uint8_t optionFlags() const override;
};

// 7: list; a point (carried, not used); point count (raw 32-bit); the points; start index (raw
// 32-bit). 0x10 and 0x08: the first and second boolean of the squadron's waypoint move. A path
// without points moves nobody; the command clamps a start index past the path to its last point.
class MoveWaypointOrder : public SquadronListOrderBase {
public:
    MoveWaypointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point,
                      const std::vector<vector3>& points, uint32_t startIndex, bool first, bool second, bool split);
    explicit MoveWaypointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 point;
    std::vector<vector3> points;
    uint32_t startIndex;
    bool first;
    bool second;

protected:
    uint8_t optionFlags() const override;
};

// 36: list; centre of the mine cuboid; a point that sets its facing; a corner that sets its extent.
class LayMinesOrder : public SquadronListOrderBase {
public:
    LayMinesOrder(uint32_t player, const SquadronList& squadrons, const vector3& centre, const vector3& facePoint,
                  const vector3& corner);
    explicit LayMinesOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 centre;
    vector3 facePoint;
    vector3 corner;
};

// 38: list.
class KamikazeOrder : public PlainOrder<SquadronListOrderBase, OrderType::Kamikaze> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 41: list.
class LeaveStrikeGroupOrder : public PlainOrder<SquadronListOrderBase, OrderType::LeaveStrikeGroup> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 43: list; strike group id (raw 32-bit).
class AddToStrikeGroupOrder : public SquadronListOrderBase {
public:
    AddToStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t strikeGroupId);
    explicit AddToStrikeGroupOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t strikeGroupId;
};

// ----- squadron lists and one object -----

// 23: list; target.
class CaptureOrder : public PlainOrder<SquadronList2EntBase, OrderType::Capture> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 26: list; target; origin (the facing follows it); the destination's offset from the target.
class MoveToEntOrder : public SquadronList2EntBase {
public:
    MoveToEntOrder(uint32_t player, const SquadronList& squadrons, const EntID& target, const vector3& origin,
                   const vector3& offset);
    explicit MoveToEntOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 origin;
    vector3 offset;
};

// 44: list; the object handed to each squadron's waypoint move; point count (raw 32-bit); the
// points. A path without points does not read (the stream fails).
class MoveTempWaypointOrder : public SquadronList2EntBase {
public:
    MoveTempWaypointOrder(uint32_t player, const SquadronList& squadrons, const std::vector<vector3>& points,
                          const EntID& object);
    explicit MoveTempWaypointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    std::vector<vector3> points;
};

// ----- one object -----

// 3: the builder; ship type to add, or job id to cancel (raw 32-bit); a subsystem to retire before
// the job is added, or a null id. 0x10 set: add the job; clear: cancel it.
class BuildOrder : public EntOrderBase {
public:
    BuildOrder(uint32_t player, const EntID& builder, uint32_t item, bool add, const EntID& retireTarget);
    explicit BuildOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t item;
    EntID retireTarget;
    bool add;

protected:
    uint8_t optionFlags() const override;
};

// ----- the header alone, or values of their own -----

// 51: the network player id of the player to drop (raw 32-bit).
class DropPlayerOrder : public Order {
public:
    DropPlayerOrder(uint32_t player, uint32_t networkId);
    explicit DropPlayerOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t networkId;
};

