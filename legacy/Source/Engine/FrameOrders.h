// One player's bundle of orders for one simulation frame: a two-byte check word (least significant
// byte first), then the orders as Order::Serialize writes them, in the order given, with no count
// and no terminator. The check word is (v ^ v >> 16) | 0x80 in 16 bits: the lock step folds its sync
// word into it, the local networks 0; its low byte's bit 7 keeps a bundle from beginning like an
// order or a staging or content message. A bundle owns its orders.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "Source/Engine/Order.h"

class FrameOrders {
public:
#include "Source/Engine/FrameOrders_common.inl"

    explicit FrameOrders(uint32_t value);

    void Serialize(std::ostream& out) const;
    // The check word, then orders until the stream ends or holds one that cannot be read (those
    // before it stay). Null only when the check word is cut short.
    static std::unique_ptr<FrameOrders> Extract(std::istream& in);
    // Runs every order, first to last, each for the player its own header names.
    void Execute() const;
    // Exchanges check words and order lists.
    void swap(FrameOrders& other);

    uint16_t checkWord;
};
