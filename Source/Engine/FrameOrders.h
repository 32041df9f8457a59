// One player's bundle of orders for one simulation frame: the header (check word, frames ahead,
// sync word, send frame) and the orders in the order they were given. A bundle owns its orders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Order.h"

class FrameOrders {
public:
    FrameOrders(uint32_t syncWord, uint32_t sendFrame, int32_t framesAhead);
    FrameOrders(const FrameOrders&) = delete;
    FrameOrders& operator=(const FrameOrders&) = delete;

    void AddOrder(std::unique_ptr<Order> order);
    // Every order in sequence; each acts for the player its own header names.
    void Execute(uint64_t player) const;
    // Exchanges the order lists; both headers stay as they were.
    void swap(FrameOrders& other) { orders.swap(other.orders); }

    uint32_t size() const { return static_cast<uint32_t>(orders.size()); }
    const Order* operator[](uint32_t index) const { return orders[index].get(); }

    // The low 16 bits of (syncWord ^ syncWord >> 16) with bit 7 on.
    uint16_t checkWord;
    uint16_t framesAhead;
    uint32_t syncWord;
    uint32_t sendFrame;
    std::vector<std::unique_ptr<Order>> orders;
};
