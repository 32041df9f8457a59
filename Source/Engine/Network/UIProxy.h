// Immediate feedback for the local player's orders: shown when an order is sent, withdrawn when it
// runs. No state of its own. The feedback of each order family (move destinations, squadron
// targets) comes with the order classes; until then each call is reported with the order type.
#pragma once

class Order;

class UIProxy {
public:
    void OnOrderSend(const Order* order);
    void OnOrderReceived(const Order* order);
};
