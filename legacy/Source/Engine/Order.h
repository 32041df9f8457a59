// A player's instruction to the shared simulation, and its byte encoding, in this edition's
// numbering.
//
// Every instruction that changes the simulation on behalf of a player travels as an order: built
// by a send function (or decoded by ExtractOrder), handed by owning pointer to GameObj::SendOrder,
// carried in a per-player, per-frame bundle (FrameOrders), encoded with Serialize, decoded on every
// peer with ExtractOrder and run once with Execute.
//
// The header is one 16-bit word, most significant byte first: type << 9 | player << 6 | flags
// (6, 3 and 6 bits; bit 15 is written as 0 and ignored on reading, so the first byte of an order is
// at most 0x7F while a bundle's is at least 0x80). Flag 0x20 asks squadron-list orders to split
// their squadrons from their strike groups; 0x10 and 0x08 carry the booleans each class lists. The
// booleans live in their own fields and are folded into `flags` just before the header is written;
// the bits no boolean owns are kept as read.
//
// Execution (OrdersExecute.cpp) changes the simulation for the player the header names and ends in
// the session's watch of executed orders (SimHooks::session().orderExecuted).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"

// The order kinds; the value is the id the header carries. 0, 6 and 42 never travel; the first
// bytes of 47 and 48 (0x5E-0x61) mark the staging-area and content-download messages that share the
// channel; 52-63 name nothing.
enum class OrderType : uint8_t {
    NoOrder = 0,
    Move = 1,
    Attack = 2,
    Build = 3,
    Dock = 4,
    Resource = 5,
    Idle = 6,
    WaypointMove = 7,
    Launch = 8,
    ToggleAutoLaunch = 9,
    Parade = 10,
    Alliance = 11,
    AllianceTransfer = 12,
    Research = 13,
    Halt = 14,
    CancelResearch = 15,
    PauseResearch = 16,
    PauseBuild = 17,
    MoveToTopOfBuildQueue = 18,
    MoveToTopOfResearchQueue = 19,
    FormStrikeGroup = 20,
    SetTactics = 21,
    Guard = 22,
    Capture = 23,
    Hyperspace = 24,
    Scuttle = 25,
    MoveToEnt = 26,
    FormHyperspaceGate = 27,
    HyperspaceViaGate = 28,
    SensorPing = 29,
    Repair = 30,
    Cloak = 31,
    HyperspaceOffMap = 32,
    Retire = 33,
    SetRallyPoint = 34,
    Despawn = 35,
    LayMines = 36,
    DefenseField = 37,
    Kamikaze = 38,
    RetireSubSystems = 39,
    Salvage = 40,
    LeaveStrikeGroup = 41,
    AttackMove = 42,
    AddToStrikeGroup = 43,
    TempWaypointMove = 44,
    Surrender = 45,
    Chat = 46,
    StagingMessage = 47,
    ContentMessage = 48,
    Pause = 49,
    Unpause = 50,
    DropPlayer = 51,
};

// The command kind (CommandType) the interface shows as feedback for an order of this type, 0 for
// none: move 1, attack 2, dock 4, resource 5, launch 6, waypoint move 7 (also the temporary one),
// parade 8, guard 9, capture 10, hyperspace 11 (both kinds), move to an object 12, gate forming 13,
// gate jump 14, repair 15, retire 16, despawn 17, lay mines 18, salvage 19, attack move 20.
uint32_t orderMapToPrimaryCommand(OrderType type);

// The kind's name for ids 0-49 ("" for 45, 47 and 48), "" from 50 on.
const char* orderNameGet(OrderType type);

class Order {
public:
    // Header flag bits.
    static constexpr uint8_t kSplitFlag = 0x20;
    static constexpr uint8_t kOptionFlag = 0x10;
    static constexpr uint8_t kSecondFlag = 0x08;
    // Player indices 0-5; a header naming 6 or 7 does not read.
    static constexpr uint8_t kMaxPlayers = 6;

    virtual ~Order() = default;
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;

    // Runs the order on the simulation for the player its header names.
    virtual void Execute() const = 0;
    // Folds the order's booleans into `flags`, then writes the header and the fields.
    virtual void Serialize(std::ostream& out) const;

    OrderType getType() const { return static_cast<OrderType>(type); }
    uint8_t getPlayer() const { return player; }

    // The OrderType (6 bits on the wire).
    uint8_t type;
    // The player on whose behalf the order acts (3 bits on the wire; 0-5 name players).
    uint8_t player;
    // The six flag bits; Serialize rewrites the ones the booleans own.
    mutable uint8_t flags;

protected:
    Order(OrderType type, uint32_t player);
    // Reads the two header bytes; a short stream leaves it failed.
    explicit Order(std::istream& in);

    // Sets or clears the bits the order's booleans own; the others stay.
    virtual void foldFlags() const {}
    void foldFlag(uint8_t bit, bool on) const { flags = static_cast<uint8_t>(on ? (flags | bit) : (flags & ~bit)); }
    // Ends every Execute: the session's watch of executed orders, when installed.
    static void executeHook(const Order& order);
};

// One research item (raw 32-bit id).
class ResearchOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    uint32_t researchItem;

protected:
    ResearchOrderBase(OrderType type, uint32_t player, uint32_t researchItem);
    explicit ResearchOrderBase(std::istream& in);
};

// Orders on squadrons: the list, and the split boolean (flag 0x20).
class SquadronListOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    SquadronList squadrons;
    bool split;

protected:
    SquadronListOrderBase(OrderType type, uint32_t player, const SquadronList& squadrons, bool split);
    explicit SquadronListOrderBase(std::istream& in);
    void foldFlags() const override { foldFlag(kSplitFlag, split); }
};

// A selection of objects.
class SelectionOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    Selection objects;

protected:
    SelectionOrderBase(OrderType type, uint32_t player, const Selection& objects);
    explicit SelectionOrderBase(std::istream& in);
};

// One object (a builder, a carrier), kept as a handle even when the object is gone.
class EntOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    EntID object;

protected:
    EntOrderBase(OrderType type, uint32_t player, const EntID& object);
    explicit EntOrderBase(std::istream& in);
};

// Squadrons and one target object (kept as a handle even when the object is gone).
class SquadronList2EntBase : public SquadronListOrderBase {
public:
    void Serialize(std::ostream& out) const override;

    EntID target;

protected:
    // Split set; the sender may clear it.
    SquadronList2EntBase(OrderType type, uint32_t player, const SquadronList& squadrons, const EntID& target);
    explicit SquadronList2EntBase(std::istream& in);
};

// Squadrons and a selection of targets.
class SquadronList2SelectionBase : public SquadronListOrderBase {
public:
    void Serialize(std::ostream& out) const override;

    Selection targets;

protected:
    // Split set; the sender may clear it.
    SquadronList2SelectionBase(OrderType type, uint32_t player, const SquadronList& squadrons, const Selection& targets);
    explicit SquadronList2SelectionBase(std::istream& in);
};

// Reads one order. Null, with nothing consumed, when the stream has already failed, is at its end,
// or its next byte starts no order class (the type, byte >> 1, is 0, 6, 42, 47, 48 or above 51;
// a byte with bit 7 set, a bundle's, is above 51 too); null, with the stream failed, when the stream
// ends inside the order or the order's fields are refused.
std::unique_ptr<Order> ExtractOrder(std::istream& in);
