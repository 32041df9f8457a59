// The legacy lock-step network over a session: the peers' frames and orders, lag and drops.
// Game thread only.
#pragma once

#include "Source/Engine/Network/INetwork.h"

namespace Net {
class Session;
}

// stand-in: qv_network_prevel
class P2PNetwork : public INetwork {
public:
    // Over the game's session, which it uses without owning.
    explicit P2PNetwork(Net::Session* session);
    bool Execute() override;
    int32_t GetSimLoopCount() override;
    const FrameOrders* PeekNextFrameOrders() const override { return nullptr; }
    void SendOrder(std::unique_ptr<Order> order) override;
    bool IsPlayerLagging(uint32_t id) override;

    Net::Session* getSession() const { return m_session; }

private:
    Net::Session* m_session;
};
