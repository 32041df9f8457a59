// The networks of games without peers: DummyNetwork for a game without a session, one frame a
// period executed at once; PlaybackNetwork for watching a recorded game, its frames and orders
// taken from the recording.
#pragma once

#include "Source/Engine/Network/INetwork.h"

// stand-in: qv_network_prevel
class DummyNetwork : public INetwork {
public:
    // Advances the universe's frame counter; the orders come with the legacy orders and networks.
    bool Execute() override;
    int32_t GetSimLoopCount() override { return 1; }
    const FrameOrders* PeekNextFrameOrders() const override { return nullptr; }
    void SendOrder(std::unique_ptr<Order> order) override;
};

// stand-in: qv_network_prevel
class PlaybackNetwork : public DummyNetwork {
public:
    PlaybackNetwork();
};
