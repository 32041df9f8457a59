// The order classes' roots, shared by both editions: the header fields (type, player, flags), the
// bases that carry squadron lists, objects, selections and research items, and the factory's
// declaration. The numbering of order types (OrderType) and the factory are each edition's
// (Order.h, Order.cpp).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"

enum class OrderType : uint8_t;

class Order {
public:
    // Header flag bits: the split flag of squadron-list orders, and two per-class booleans (0x08 is
    // the looped flag of waypoint moves).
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

    // The flag bits the order's options give (what becomes of the other bits is the edition's:
    // Order::Serialize).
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

// Reads one order. Null, with nothing consumed, when the next byte starts no order class of the
// edition's numbering (Order.h; a bundle's first byte, 0x80 or more, starts none) or the stream has
// already failed; null, with the stream failed, when the stream ends inside the order or the
// order's fields are refused.
std::unique_ptr<Order> ExtractOrder(std::istream& in);

// The edition's reading constructor of the order class of a type id (Order.cpp), null for an id
// that names no class; ExtractOrder's table.
typedef std::unique_ptr<Order> (*OrderMaker)(std::istream& in);
OrderMaker orderMakerFor(uint32_t id);
