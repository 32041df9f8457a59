// The interface's proxy of the game network: the feedback of orders sent and received by the
// local player. Game thread only.
#pragma once

// stand-in: qv_network_prevel
class UIProxy {
public:
    UIProxy();
};
