// One player's bundle of orders for one simulation frame: a two-byte check word (least significant
// byte first), then the orders in the sequence the player gave them, each as Order::Serialize
// writes it, with no count and no terminator. The check word is folded from a 32-bit value,
// (v ^ v >> 16) | 0x80 in 16 bits: the lock step folds its sync word into it, the local networks 0.
// Its low byte always has bit 7 set, so a bundle never begins like an order or a staging or
// content message. A bundle owns its orders and destroys them with itself.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "Source/Engine/Order.h"

class FrameOrders {
public:
    explicit FrameOrders(uint32_t value);
    FrameOrders(const FrameOrders&) = delete;
    FrameOrders& operator=(const FrameOrders&) = delete;

    static uint16_t CheckWordOf(uint32_t value);

    // Takes ownership; appends.
    void AddOrder(std::unique_ptr<Order> order);
    void Serialize(std::ostream& out) const;
    // The check word, then orders until the stream ends or holds an order that cannot be read: the
    // orders before it stay, the rest is ignored. Null only when the check word is cut short.
    static std::unique_ptr<FrameOrders> Extract(std::istream& in);
    // Runs every order, first to last; each acts for the player its own header names.
    void Execute() const;
    // Exchanges check words and order lists.
    void swap(FrameOrders& other);

    uint32_t size() const { return static_cast<uint32_t>(orders.size()); }
    const Order* operator[](uint32_t index) const { return orders[index].get(); }

    uint16_t checkWord;
    std::vector<std::unique_ptr<Order>> orders;
};
