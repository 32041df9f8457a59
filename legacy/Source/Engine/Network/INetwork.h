// The legacy game network: what the game task asks of it each period. Its slots, in order: run the
// next frame's orders, the number of frames that may run now, a look at the next frame's orders,
// sending an order, and whether a player lags. Game thread only.
#pragma once

#include <cstdint>
#include <memory>

class Order;
class FrameOrders;

class INetwork {
public:
    virtual ~INetwork() = default;
    // Executes the next frame's orders (which advances the universe's frame counter); false when
    // the frame cannot be executed.
    virtual bool Execute() = 0;
    virtual int32_t GetSimLoopCount() = 0;
    virtual const FrameOrders* PeekNextFrameOrders() const = 0;
    virtual void SendOrder(std::unique_ptr<Order> order) = 0;
    virtual bool IsPlayerLagging(uint32_t) { return false; }
};
