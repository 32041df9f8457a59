// The order classes of this edition: each class's fields follow its base's on the wire, in the
// order listed. "List" is a squadron list with the split flag (0x20).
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

#include "Source/Engine/Network/GameMsg.h"
#include "Source/Engine/Order.h"
#include "Source/Mathlib/vector3.h"

class Squadron;

// A class with no fields of its own: the base's fields, the type fixed.
template <class Base, OrderType kType>
class PlainOrder : public Base {
public:
    template <class... Args>
    explicit PlainOrder(uint32_t player, Args&&... args) : Base(kType, player, std::forward<Args>(args)...)
    {
    }
    explicit PlainOrder(std::istream& in) : Base(in) {}
};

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
    void foldFlags() const override;
};

// 24 or 32 (the id read is kept; the send function always writes 24): list; destination; origin.
// 0x10: off the map.
class HyperspaceOrder : public SquadronListOrderBase {
public:
    HyperspaceOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                    bool offMap, bool split);
    explicit HyperspaceOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 destination;
    vector3 origin;
    bool offMap;

protected:
    void foldFlags() const override;
};

// 7: list; a point (carried, not used); point count (raw 32-bit); the points; start index (raw
// 32-bit). 0x10 and 0x08: the first and second boolean of the squadron's waypoint move. A path
// without points, or a start index past its end, does not read (the stream fails).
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
    void foldFlags() const override;
};

// 14: list.
class HaltOrder : public PlainOrder<SquadronListOrderBase, OrderType::Halt> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 20: list; strike-group formation id (raw 32-bit).
class FormStrikeGroupOrder : public SquadronListOrderBase {
public:
    FormStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t formationId);
    explicit FormStrikeGroupOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t formationId;
};

// 21: list; tactics (SquadronTactics, raw 32-bit).
class SetTacticsOrder : public SquadronListOrderBase {
public:
    SetTacticsOrder(uint32_t player, const SquadronList& squadrons, uint32_t tactics);
    explicit SetTacticsOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t tactics;
};

// 29: list.
class SensorPingOrder : public PlainOrder<SquadronListOrderBase, OrderType::SensorPing> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// An ability switched on or off: list; 0x10 on.
template <OrderType kType>
class SwitchOrder : public SquadronListOrderBase {
public:
    SwitchOrder(uint32_t player, const SquadronList& squadrons, bool on)
        : SquadronListOrderBase(kType, player, squadrons, true), on(on)
    {
    }
    explicit SwitchOrder(std::istream& in) : SquadronListOrderBase(in), on((flags & kOptionFlag) != 0) {}

    bool on;

protected:
    void foldFlags() const override
    {
        SquadronListOrderBase::foldFlags();
        foldFlag(kOptionFlag, on);
    }
};

// 31: list; 0x10 on.
class CloakOrder : public SwitchOrder<OrderType::Cloak> {
public:
    using SwitchOrder::SwitchOrder;
    void Execute() const override;
};

// 37: list; 0x10 on.
class DefenseFieldOrder : public SwitchOrder<OrderType::DefenseField> {
public:
    using SwitchOrder::SwitchOrder;
    void Execute() const override;
};

// 33: list.
class RetireOrder : public PlainOrder<SquadronListOrderBase, OrderType::Retire> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 35: list.
class DeSpawnOrder : public PlainOrder<SquadronListOrderBase, OrderType::Despawn> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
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

// 4: list; target.
class DockOrder : public PlainOrder<SquadronList2EntBase, OrderType::Dock> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 8: list; the carrier. 0x10: the send function's first boolean (carried; not used on execution).
class LaunchOrder : public SquadronList2EntBase {
public:
    LaunchOrder(uint32_t player, const SquadronList& squadrons, const EntID& carrier, bool option);
    explicit LaunchOrder(std::istream& in);
    void Execute() const override;

    bool option;

protected:
    void foldFlags() const override;
};

// 10: list; the ship to parade around.
class ParadeOrder : public PlainOrder<SquadronList2EntBase, OrderType::Parade> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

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

// 27: list; the partner gate ship.
class FormHyperspaceGateOrder : public PlainOrder<SquadronList2EntBase, OrderType::FormHyperspaceGate> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 28: list; the gate.
class HyperspaceViaGateOrder : public PlainOrder<SquadronList2EntBase, OrderType::HyperspaceViaGate> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 34: list; rally object (a null id when a point is meant); rally point.
class SetRallyPointOrder : public SquadronList2EntBase {
public:
    // A point, no object.
    SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point);
    // An object, the point (0, 0, 0).
    SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const EntID& object);
    explicit SetRallyPointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 rallyPoint;
};

// 40: list; target.
class SalvageOrder : public PlainOrder<SquadronList2EntBase, OrderType::Salvage> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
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

// ----- squadron lists and a selection -----

// 2: list; targets; one byte, the force flag (any non-zero byte reads as true; written 0 or 1).
class AttackOrder : public SquadronList2SelectionBase {
public:
    AttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& targets, bool force);
    explicit AttackOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    bool force;
};

// 5: list; targets.
class ResourceOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Resource> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 22: list; targets.
class GuardOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Guard> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 30: list; targets.
class RepairOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Repair> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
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
    void foldFlags() const override;
};

// 9: the carrier.
class ToggleAutoLaunchOrder : public PlainOrder<EntOrderBase, OrderType::ToggleAutoLaunch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 17: the builder; build type (raw 32-bit, 1-based BuildType).
class PauseQueueOrder : public EntOrderBase {
public:
    PauseQueueOrder(uint32_t player, const EntID& builder, uint32_t buildType);
    explicit PauseQueueOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t buildType;
};

// 18: the builder; build job id (variable-length).
class MoveToTopOfBuildQueue : public EntOrderBase {
public:
    MoveToTopOfBuildQueue(uint32_t player, const EntID& builder, uint32_t jobId);
    explicit MoveToTopOfBuildQueue(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t jobId;
};

// ----- a selection -----

// 25: the ships to scuttle.
class ScuttleOrder : public PlainOrder<SelectionOrderBase, OrderType::Scuttle> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 39: the subsystems to retire.
class RetireSubSystemsOrder : public PlainOrder<SelectionOrderBase, OrderType::RetireSubSystems> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- a research item -----

// 13.
class ResearchOrder : public PlainOrder<ResearchOrderBase, OrderType::Research> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 15.
class CancelResearchOrder : public PlainOrder<ResearchOrderBase, OrderType::CancelResearch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 19.
class MoveToTopOfResearchQueue : public PlainOrder<ResearchOrderBase, OrderType::MoveToTopOfResearchQueue> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- the header alone, or values of their own -----

// 16: nothing after the header.
class PauseResearchOrder : public PlainOrder<Order, OrderType::PauseResearch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 45: nothing after the header.
class SurrenderOrder : public PlainOrder<Order, OrderType::Surrender> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 49: nothing after the header.
class PauseOrder : public PlainOrder<Order, OrderType::Pause> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 50: the universe's frame counter when the order was given (raw 32-bit).
class UnpauseOrder : public Order {
public:
    UnpauseOrder(uint32_t player, uint32_t frame);
    explicit UnpauseOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t frame;
};

// 51: the network player id of the player to drop (raw 32-bit).
class DropPlayerOrder : public Order {
public:
    DropPlayerOrder(uint32_t player, uint32_t networkId);
    explicit DropPlayerOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t networkId;
};

// 11: the other player's index (raw 32-bit); the alliance action (AllianceOrderAction, raw 32-bit).
class AllianceOrder : public Order {
public:
    AllianceOrder(uint32_t player, uint32_t otherPlayer, uint32_t action);
    explicit AllianceOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t otherPlayer;
    uint32_t action;
};

// 12: the receiving player's index (raw 32-bit); amount (signed 32-bit); the squadrons given (a
// squadron list without the split flag).
class AllianceTransferOrder : public Order {
public:
    AllianceTransferOrder(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList& squadrons);
    explicit AllianceTransferOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t otherPlayer;
    int32_t amount;
    SquadronList squadrons;
};

// 46: recipient (one byte); scope (one byte, widened on reading: 1 one player, 2 the sender's team,
// 3 everybody, 4 the sender's own copy); the text (character count, then each character as a 32-bit
// code). The sender is the header's player. A text longer than kMaxText characters does not read.
class ChatOrder : public Order {
public:
    // The longest line a chat order carries: the chat screen's line.
    static constexpr size_t kMaxText = 4096;
    // Player = the record's sender.
    explicit ChatOrder(const GameMsg_Chat& chat);
    explicit ChatOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    // Marks the sender's own copy: a line to everybody gets recipient 0xFF, one to the team 0xFE,
    // one to a player keeps that player; the scope becomes 4. Returns the order itself.
    ChatOrder* MakePrivateCopy();

    GameMsg_Chat chat;
};
