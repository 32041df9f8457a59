// The order classes whose fields both editions share, each with the fields it writes after its
// base's, in the order written; the classes of each edition's own (and its numbering) are in its
// Orders.h. "squadrons" is a squadron list with the split flag (0x20).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>

#include "Source/Engine/Network/GameMsg.h"
#include "Source/Engine/Order.h"
#include "Source/Mathlib/vector3.h"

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

// squadrons.
class HaltOrder : public PlainOrder<SquadronListOrderBase, OrderType::Halt> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; formation index.
class FormStrikeGroupOrder : public SquadronListOrderBase {
public:
    FormStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, uint32_t formationIndex);
    explicit FormStrikeGroupOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t formationIndex;
};

// squadrons; tactics word (tactics in bits 0-3, stance in bits 8-11).
class SetTacticsOrder : public SquadronListOrderBase {
public:
    SetTacticsOrder(uint32_t player, const SquadronList& squadrons, uint32_t tacticsWord);
    explicit SetTacticsOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t tacticsWord;
};

// Either hyperspace id (the id read is kept): squadrons; destination; origin. 0x10: off the map.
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

// squadrons. Runs with the ships (the sensor-ping manager).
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

// squadrons; 0x10 on.
class CloakOrder : public SwitchOrder<OrderType::Cloak> {
public:
    using SwitchOrder::SwitchOrder;
    void Execute() const override;
};

// squadrons; 0x10 on.
class DefenseFieldOrder : public SwitchOrder<OrderType::DefenseField> {
public:
    using SwitchOrder::SwitchOrder;
    void Execute() const override;
};

// squadrons.
class RetireOrder : public PlainOrder<SquadronListOrderBase, OrderType::Retire> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons.
class DeSpawnOrder : public PlainOrder<SquadronListOrderBase, OrderType::Despawn> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; target.
class DockOrder : public PlainOrder<SquadronList2EntBase, OrderType::Dock> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; the carrier. 0x10: the launch option (carried; not read by execution).
class LaunchOrder : public SquadronList2EntBase {
public:
    LaunchOrder(uint32_t player, const SquadronList& squadrons, const EntID& carrier, bool launchOption);
    explicit LaunchOrder(std::istream& in);
    void Execute() const override;

    bool launchOption;

protected:
    uint8_t optionFlags() const override;
};

// squadrons; target.
class ParadeOrder : public PlainOrder<SquadronList2EntBase, OrderType::Parade> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; target.
class SalvageOrder : public PlainOrder<SquadronList2EntBase, OrderType::Salvage> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; the partner gate ship.
class FormHyperspaceGateOrder : public PlainOrder<SquadronList2EntBase, OrderType::FormHyperspaceGate> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; the gate.
class HyperspaceViaGateOrder : public PlainOrder<SquadronList2EntBase, OrderType::HyperspaceViaGate> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// squadrons; rally object (or none); rally point.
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

// squadrons; targets; one byte special attack (any nonzero byte reads as true; written 0 or 1).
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

// the builder; build type (U32).
class PauseQueueOrder : public EntOrderBase {
public:
    PauseQueueOrder(uint32_t player, const EntID& builder, uint32_t buildType);
    explicit PauseQueueOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t buildType;
};

// the builder; job index (variable-length).
class MoveToTopOfBuildQueue : public EntOrderBase {
public:
    MoveToTopOfBuildQueue(uint32_t player, const EntID& builder, uint32_t jobIndex);
    explicit MoveToTopOfBuildQueue(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t jobIndex;
};

// the carrier.
class ToggleAutoLaunchOrder : public PlainOrder<EntOrderBase, OrderType::ToggleAutoLaunch> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

class ScuttleOrder : public PlainOrder<SelectionOrderBase, OrderType::Scuttle> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// subsystems.
class RetireSubSystemsOrder : public PlainOrder<SelectionOrderBase, OrderType::RetireSubSystems> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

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

// the frame (U32).
class UnpauseOrder : public Order {
public:
    UnpauseOrder(uint32_t player, uint32_t frame);
    explicit UnpauseOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t frame;
};

// the other player (U32); the action (U32).
class AllianceOrder : public Order {
public:
    AllianceOrder(uint32_t player, uint32_t otherPlayer, uint32_t action);
    explicit AllianceOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t otherPlayer;
    uint32_t action;
};

// the other player (U32); amount (I32); the ships as a squadron list with no split flag.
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

// to (one byte); kind (one byte, widened on reading); the text (count of characters, then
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
