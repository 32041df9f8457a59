// A player's instruction to the shared simulation, and its byte encoding.
//
// Every instruction that changes the simulation on behalf of a player travels as an order, so
// that every peer of a lock-step game applies the same instructions on the same frame. An order is
// built by a send function (or decoded by ExtractOrder), handed by owning pointer to
// GameObj::SendOrder, carried in a per-player, per-frame bundle (FrameOrders), encoded with
// Serialize, decoded on every peer with ExtractOrder and run once with Execute.
//
// The header is one 16-bit word, most significant byte first: type << 9 | player << 6 | flags
// (6, 3 and 6 bits; bit 15 is always 0, which tells an order from a bundle, whose first byte has
// its top bit set). The fields that follow are those of each class (Orders.h).
//
// Execution (OrdersExecute.cpp, OrderExecution.h): an executed order changes the simulation for
// the player its header names, touching only what that player owns, and then calls one hook
// (SimHooks::session().orderExecuted), which tests and tools install to watch what ran. What an order asks of a
// subsystem not built yet reaches that subsystem's stand-in.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"

// The order kinds; the value is the id the header carries. 46, 47 and 55 have no order (46 and 47
// would begin with the bytes 0x5C-0x5F of the staging and content messages that share the
// channel); 0, 6 and 42 are kinds no stream carries.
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
    TempWaypointMove = 43,
    Surrender = 44,
    Chat = 45,
    Pause = 48,
    Unpause = 49,
    DropPlayer = 50,
    SalCap = 51,
    PauseBuildJob = 52,
    Custom = 53,
    ShaderData = 54,
    PlayerKick = 56,
    QueuePlayerDrop = 57,
    P2PNetStateMsg = 58,
};

// The command kind (CommandType) an order of this type installs first, 0 for none: attack 2,
// dock 4, resource 5, guard 9, repair 15.
uint32_t orderMapToPrimaryCommand(OrderType type);

// The kind's name for ids 0-53 ("" for 44, 46, 47, 49 and 50), "" above 53.
const char* orderNameGet(OrderType type);

class Order {
public:
    // Header flag bits.
    static constexpr uint8_t kSplitFlag = 0x20;
    static constexpr uint8_t kOptionFlag = 0x10;
    static constexpr uint8_t kLoopedFlag = 0x08;

    virtual ~Order() = default;
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;

    // Runs the order on the simulation for the player its header names.
    virtual void Execute() const = 0;
    // Copies the order's boolean options into `flags`, then writes the header and the fields.
    virtual void Serialize(std::ostream& out) const;

    OrderType getType() const { return static_cast<OrderType>(type); }
    uint8_t getPlayer() const { return player; }

    // The OrderType (6 bits on the wire).
    uint8_t type;
    // The player on whose behalf the order acts (3 bits on the wire).
    uint8_t player;
    // Per-type option bits (6 bits on the wire); Serialize rewrites them from the options.
    mutable uint8_t flags;

protected:
    Order(OrderType type, uint32_t player);
    // Reads the header; a short stream leaves it failed.
    explicit Order(std::istream& in);

    // The flag bits the order's options give; unlisted bits are written as 0.
    virtual uint8_t optionFlags() const { return 0; }
    // Called last by every Execute: the session's watch of executed orders, when installed.
    static void executeHook(const Order& order);
};

// Orders on squadrons: the list, and the split flag (0x20).
class SquadronListOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    SquadronList squadrons;
    bool split;

protected:
    SquadronListOrderBase(OrderType type, uint32_t player, const SquadronList& squadrons, bool split);
    explicit SquadronListOrderBase(std::istream& in);
    uint8_t optionFlags() const override { return split ? kSplitFlag : 0; }
};

// Squadrons and one target object.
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

// One object (a builder, a carrier).
class EntOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    EntID object;

protected:
    EntOrderBase(OrderType type, uint32_t player, const EntID& object);
    explicit EntOrderBase(std::istream& in);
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

// One research item.
class ResearchOrderBase : public Order {
public:
    void Serialize(std::ostream& out) const override;

    uint32_t researchItem;

protected:
    ResearchOrderBase(OrderType type, uint32_t player, uint32_t researchItem);
    explicit ResearchOrderBase(std::istream& in);
};

// Reads one order. Null, with nothing consumed, when the next byte starts no decodable order (its
// type, byte >> 1, is outside 1-58 or is 6, 42, 46, 47 or 55) or the stream has already failed;
// null, with the stream failed, when the stream ends inside the order or the order's fields are
// refused.
std::unique_ptr<Order> ExtractOrder(std::istream& in);
