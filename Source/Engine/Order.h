// A player's instruction to the shared simulation. So far the header every order carries (its type,
// the player it acts for, its option bits) and the execution the networks call; the orders issue
// adds the order classes, their encoding and the factory.
#pragma once

#include <cstdint>

enum OrderType : uint8_t {
    NoOrder = 0,
    // The network's own orders: a kick, a queued drop and a network state message.
    PlayerKickOrderType = 56,
    QueuePlayerDropOrderType = 57,
    P2PNetStateMsgOrderType = 58,
};

class Order {
public:
    Order(uint8_t type, uint8_t player, uint8_t flags = 0) : type(type), player(player), flags(flags) {}
    virtual ~Order() = default;
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;

    virtual void Execute() const = 0;

    uint8_t getType() const { return type; }
    uint8_t getPlayer() const { return player; }

    // 6 bits used: the OrderType.
    uint8_t type;
    // 3 bits used: the player on whose behalf the order acts.
    uint8_t player;
    // 6 bits used: per-type options.
    uint8_t flags;
};

// Asks every peer, through GameObj::SendOrder, to drop the player at the given frame.
void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame);
