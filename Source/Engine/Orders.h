// The order classes: 53 kinds of instruction, each with the fields it writes after the header, in
// the order written. Flag 0x20 is the split flag of every squadron-list order; 0x10 and 0x08
// carry the options each class lists; every other flag bit is written as 0.
//
// Every class has a stream constructor, which reads exactly what its Serialize writes (reading
// boolean options from the header), and a value constructor for the send functions, which sets
// `flags` to 0. Reading a list or a selection keeps the stream order and skips squadrons and
// objects that no longer exist; an object reference is kept as a handle without resolving it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Engine/Network/GameMsg.h"
#include "Source/Engine/Order.h"
#include "Source/Mathlib/vector3.h"

class NSMsg;

// A class with no fields of its own: the base's fields, the type fixed.
template <class Base, OrderType kType>
class PlainOrder : public Base {
public:
    template <class... Args>
    explicit PlainOrder(uint32_t player, Args&&... args) : Base(kType, player, std::forward<Args>(args)...)
    {
    }
    explicit PlainOrder(std::istream& in) : Base(in) {}
    void Execute() const override { Order::executeHook(*this); }
};

// ----- squadron lists -----

// 1: squadrons; destination; origin. 0x10: an attack move.
class MoveOrder : public SquadronListOrderBase {
public:
    MoveOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
              bool attackMove, bool split);
    explicit MoveOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;
    // Shows the destinations at once (the resolver's interface-only request: nothing changes).
    void DoProxyUI() const;

    vector3 destination;
    vector3 origin;
    bool attackMove;

protected:
    uint8_t optionFlags() const override;
};

// Travels as a move (type 1, 0x10 clear): a peer that decodes it gets a MoveOrder whose
// destination is the face point and whose origin is the position. Split always set.
class RotateOrder : public SquadronListOrderBase {
public:
    RotateOrder(uint32_t player, const SquadronList& squadrons, const vector3& facePoint, const vector3& position);
    explicit RotateOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 facePoint;
    vector3 position;

protected:
    uint8_t optionFlags() const override { return kSplitFlag; }
};

// 14: squadrons.
class HaltOrder : public PlainOrder<SquadronListOrderBase, OrderType::Halt> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 20: squadrons; formation index.
class FormStrikeGroupOrder : public SquadronListOrderBase {
public:
    FormStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t formationIndex);
    explicit FormStrikeGroupOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t formationIndex;
};

// 41: squadrons; leave option (signed 32-bit, passed to the strike group).
class LeaveStrikeGroupOrder : public SquadronListOrderBase {
public:
    LeaveStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, int32_t leaveOption);
    explicit LeaveStrikeGroupOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    int32_t leaveOption;
};

// 21: squadrons; tactics word (tactics in bits 0-3, stance in bits 8-11).
class SetTacticsOrder : public SquadronListOrderBase {
public:
    SetTacticsOrder(uint32_t player, const SquadronList& squadrons, uint32_t tacticsWord);
    explicit SetTacticsOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t tacticsWord;
};

// 24, or 32 as read (the id read is kept): squadrons; destination; origin. 0x10: off the map.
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
    uint8_t optionFlags() const override;
};

// 7: squadrons; reference point; point count (U32); points; initial index. 0x10 forward,
// 0x08 looped.
class MoveWaypointOrder : public SquadronListOrderBase {
public:
    MoveWaypointOrder(uint32_t player, const SquadronList& squadrons, const vector3& referencePoint,
                      const std::vector<vector3>& points, int32_t initialIndex, bool forward, bool looped);
    explicit MoveWaypointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 referencePoint;
    std::vector<vector3> points;
    int32_t initialIndex;
    bool forward;
    bool looped;

protected:
    uint8_t optionFlags() const override;
};

// 29: squadrons. Runs with the ships (the sensor-ping manager).
class SensorPingOrder : public PlainOrder<SquadronListOrderBase, OrderType::SensorPing> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// An ability switched on or off: squadrons; 0x10 on.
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
    uint8_t optionFlags() const override { return SquadronListOrderBase::optionFlags() | (on ? kOptionFlag : 0); }
};

// 31: squadrons; 0x10 on.
class CloakOrder : public SwitchOrder<OrderType::Cloak> {
public:
    using SwitchOrder::SwitchOrder;
    void Execute() const override;
};

// 37: squadrons; 0x10 on.
class DefenseFieldOrder : public SwitchOrder<OrderType::DefenseField> {
public:
    using SwitchOrder::SwitchOrder;
    void Execute() const override;
};

// 33: squadrons.
class RetireOrder : public PlainOrder<SquadronListOrderBase, OrderType::Retire> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 35: squadrons.
class DeSpawnOrder : public PlainOrder<SquadronListOrderBase, OrderType::Despawn> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 36: squadrons; corner; face point; extent point.
class LayMinesOrder : public SquadronListOrderBase {
public:
    LayMinesOrder(uint32_t player, const SquadronList& squadrons, const vector3& corner, const vector3& facePoint,
                  const vector3& extentPoint);
    explicit LayMinesOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 corner;
    vector3 facePoint;
    vector3 extentPoint;
};

// 54: squadrons; channel (U16, 0-63); value count (U16, at most 32); subsystem mask (I32: 0 none,
// -1 every subsystem, else a mask name's identifier); the values (F32). A count above 32 is a
// failed read.
class ShaderDataOrder : public SquadronListOrderBase {
public:
    static constexpr uint32_t kMaxValues = 32;

    // Takes the first `count` values (at most 32).
    ShaderDataOrder(uint32_t player, const SquadronList& squadrons, uint16_t channel, uint32_t count,
                    int32_t subsystemMask, const float* values);
    explicit ShaderDataOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint16_t channel;
    uint16_t count;
    int32_t subsystemMask;
    float values[kMaxValues];
};

// ----- squadron lists and one object -----

// 26: squadrons; target; offset; origin.
class MoveToEntOrder : public SquadronList2EntBase {
public:
    MoveToEntOrder(uint32_t player, const SquadronList& squadrons, const EntID& target, const vector3& offset,
                   const vector3& origin);
    explicit MoveToEntOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 offset;
    vector3 origin;
};

// 4: squadrons; target.
class DockOrder : public PlainOrder<SquadronList2EntBase, OrderType::Dock> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 8: squadrons; the carrier. 0x10: the launch option (carried; not read by execution).
class LaunchOrder : public SquadronList2EntBase {
public:
    LaunchOrder(uint32_t player, const SquadronList& squadrons, const EntID& carrier, bool launchOption);
    explicit LaunchOrder(std::istream& in);
    void Execute() const override;

    bool launchOption;

protected:
    uint8_t optionFlags() const override;
};

// 10: squadrons; target.
class ParadeOrder : public PlainOrder<SquadronList2EntBase, OrderType::Parade> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 40: squadrons; target.
class SalvageOrder : public PlainOrder<SquadronList2EntBase, OrderType::Salvage> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 27: squadrons; the partner gate ship.
class FormHyperspaceGateOrder : public PlainOrder<SquadronList2EntBase, OrderType::FormHyperspaceGate> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 28: squadrons; the gate.
class HyperspaceViaGateOrder : public PlainOrder<SquadronList2EntBase, OrderType::HyperspaceViaGate> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 34: squadrons; rally object (or none); rally point.
class SetRallyPointOrder : public SquadronList2EntBase {
public:
    // A point, no object.
    SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const vector3& point);
    // An object, the zero point.
    SetRallyPointOrder(uint32_t player, const SquadronList& squadrons, const EntID& object);
    explicit SetRallyPointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 rallyPoint;
};

// 43: squadrons; final target (or none); point count (U32); points. 0x10 attack move, 0x08 looped.
class MoveTempWaypointOrder : public SquadronList2EntBase {
public:
    MoveTempWaypointOrder(uint32_t player, const SquadronList& squadrons, const std::vector<vector3>& points,
                          const EntID& target, bool attackMove, bool looped);
    explicit MoveTempWaypointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    std::vector<vector3> points;
    bool attackMove;
    bool looped;

protected:
    uint8_t optionFlags() const override;
};

// 53: squadrons; target.
class CustomOrder : public PlainOrder<SquadronList2EntBase, OrderType::Custom> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- squadron lists and a selection -----

// 2: squadrons; targets; one byte special attack (any nonzero byte reads as true; written 0 or 1).
class AttackOrder : public SquadronList2SelectionBase {
public:
    AttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& targets, bool specialAttack);
    explicit AttackOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    bool specialAttack;
};

class ResourceOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Resource> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class GuardOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Guard> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class RepairOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Repair> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class CaptureOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Capture> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class SalCapOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::SalCap> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class KamikazeOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Kamikaze> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- one object -----

// 3: the builder; build item (U32); replace target; count (I32). 0x10: add jobs (clear: cancel).
class BuildOrder : public EntOrderBase {
public:
    BuildOrder(uint32_t player, const EntID& builder, uint32_t buildItem, bool add, const EntID& replaceTarget,
               uint32_t count);
    explicit BuildOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t buildItem;
    EntID replaceTarget;
    int32_t count;
    bool add;

protected:
    uint8_t optionFlags() const override;
};

// 17: the builder; build type (U32).
class PauseQueueOrder : public EntOrderBase {
public:
    PauseQueueOrder(uint32_t player, const EntID& builder, uint32_t buildType);
    explicit PauseQueueOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t buildType;
};

// 52: the builder; job id (I32).
class PauseBuildJobOrder : public EntOrderBase {
public:
    PauseBuildJobOrder(uint32_t player, const EntID& builder, int32_t jobId);
    explicit PauseBuildJobOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    int32_t jobId;
};

// 18: the builder; job index (variable-length).
class MoveToTopOfBuildQueue : public EntOrderBase {
public:
    MoveToTopOfBuildQueue(uint32_t player, const EntID& builder, uint32_t jobIndex);
    explicit MoveToTopOfBuildQueue(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t jobIndex;
};

// 9: the carrier.
class ToggleAutoLaunchOrder : public PlainOrder<EntOrderBase, OrderType::ToggleAutoLaunch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- a selection -----

class ScuttleOrder : public PlainOrder<SelectionOrderBase, OrderType::Scuttle> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
// 39: subsystems.
class RetireSubSystemsOrder : public PlainOrder<SelectionOrderBase, OrderType::RetireSubSystems> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- a research item -----

class ResearchOrder : public PlainOrder<ResearchOrderBase, OrderType::Research> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class CancelResearchOrder : public PlainOrder<ResearchOrderBase, OrderType::CancelResearch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class MoveToTopOfResearchQueue : public PlainOrder<ResearchOrderBase, OrderType::MoveToTopOfResearchQueue> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- the header alone or fields of their own -----

// Nothing after the header.
class PauseResearchOrder : public PlainOrder<Order, OrderType::PauseResearch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class PauseOrder : public PlainOrder<Order, OrderType::Pause> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class SurrenderOrder : public PlainOrder<Order, OrderType::Surrender> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// 49: the frame (U32).
class UnpauseOrder : public Order {
public:
    UnpauseOrder(uint32_t player, uint32_t frame);
    explicit UnpauseOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t frame;
};

// 11: the other player (U32); the action (U32).
class AllianceOrder : public Order {
public:
    AllianceOrder(uint32_t player, uint32_t otherPlayer, uint32_t action);
    explicit AllianceOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t otherPlayer;
    uint32_t action;
};

// 12: the other player (U32); amount (I32); the ships as a squadron list with no split flag.
class AllianceTransferOrder : public Order {
public:
    AllianceTransferOrder(uint32_t player, uint32_t otherPlayer, int32_t amount, const SquadronList& ships);
    explicit AllianceTransferOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t otherPlayer;
    int32_t amount;
    SquadronList ships;
};

// 45: to (one byte); kind (one byte, widened on reading); the text (count of characters, then
// each as a 32-bit code). The sender is the header's player. A text cut short or longer than
// kMaxText characters does not read (the stream fails).
class ChatOrder : public Order {
public:
    // The longest line a chat order carries: the chat screen's line.
    static constexpr size_t kMaxText = 4096;
    // Player = the record's sender.
    explicit ChatOrder(const GameMsg_Chat& chat);
    explicit ChatOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    // Marks the sender's own copy of a private line: kind 3 gets addressee 255, kind 2 gets 254;
    // then every kind becomes 4. Returns the order itself.
    ChatOrder* MakePrivateCopy();

    GameMsg_Chat chat;
};

// 50: the session player id (U64). 0x10: a kick.
class DropPlayerOrder : public Order {
public:
    DropPlayerOrder(uint32_t player, uint64_t playerId, bool kick);
    explicit DropPlayerOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint64_t playerId;
    bool kick;

protected:
    uint8_t optionFlags() const override;
};

// 56: the session player id (U64).
class PlayerKickOrder : public Order {
public:
    PlayerKickOrder(uint32_t player, uint64_t playerId);
    explicit PlayerKickOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint64_t playerId;
};

// 57: the session player id (U64); the frame (U32).
class QueuePlayerDropOrder : public Order {
public:
    QueuePlayerDropOrder(uint32_t player, uint64_t playerId, uint32_t frame);
    explicit QueuePlayerDropOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint64_t playerId;
    uint32_t frame;
};

// 58: one network-state message in its own encoding. Sent by the local player. A stream whose
// message is missing or unreadable is a failed read, so a decoded order always has a message.
class P2PNetStateMsgOrder : public Order {
public:
    explicit P2PNetStateMsgOrder(std::unique_ptr<NSMsg> message);
    explicit P2PNetStateMsgOrder(std::istream& in);
    ~P2PNetStateMsgOrder() override;
    void Execute() const override;
    // Without a message, the header alone.
    void Serialize(std::ostream& out) const override;

    const NSMsg* getMessage() const { return message.get(); }

    std::unique_ptr<NSMsg> message;
};
