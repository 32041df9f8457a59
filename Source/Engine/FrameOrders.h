// One player's bundle of orders for one simulation frame: a 12-byte header, then the orders in
// the sequence the player gave them, each as Order::Serialize writes it, with no count and no
// terminator. Header fields, little-endian:
//   0  check word    the low 16 bits of (syncWord ^ syncWord >> 16), bit 7 forced on: the first
//                    byte of a bundle has its top bit set, that of an order never does
//   2  frames ahead  frames the sender could still run when it started the bundle
//   4  sync word     the sender's sync word (0 in single player)
//   8  send frame    the sender's frame count when the bundle was started
// A bundle owns its orders and destroys them with itself.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "Source/Engine/Order.h"

class FrameOrders {
public:
#include "Source/Engine/FrameOrders_common.inl"

    FrameOrders(uint32_t syncWord, uint32_t sendFrame, int32_t framesAhead);

    void Serialize(std::ostream& out) const;
    // The header into an empty bundle, as read (the check word is not compared with the sync
    // word); null when fewer than 12 bytes are there.
    static std::unique_ptr<FrameOrders> ExtractHeader(std::istream& in);
    // The header and then orders until the stream ends or holds an order that cannot be decoded:
    // the orders before it stay, the rest is ignored. Null without a header.
    static std::unique_ptr<FrameOrders> Extract(std::istream& in);
    // Runs every order in sequence; each acts for the player its own header names (the argument
    // is not used).
    void Execute(uint64_t player) const;
    // Exchanges the order lists; both headers stay as they were.
    void swap(FrameOrders& other) { orders.swap(other.orders); }

    uint16_t checkWord;
    uint16_t framesAhead;
    uint32_t syncWord;
    uint32_t sendFrame;

private:
    FrameOrders(uint16_t checkWord, uint16_t framesAhead, uint32_t syncWord, uint32_t sendFrame);
};
