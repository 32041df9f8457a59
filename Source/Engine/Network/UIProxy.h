// Immediate feedback for the local player's orders: shown the moment an order is sent, although
// the lock step runs it a few frames later, and withdrawn when it runs. Each squadron of an order
// gets one feedback record per order (its queue is first in, first out); executing the order takes
// one off each squadron. No state of its own; lives as long as the game's network. Game thread.
#pragma once

class Order;
class SquadronList2EntBase;
class SquadronList2SelectionBase;

class UIProxy {
public:
    UIProxy() = default;
    ~UIProxy() = default;

    // Every order of the local player, before it goes to the network.
    void OnOrderSend(const Order* order);
    // Every order of the local player in the bundle about to run.
    void OnOrderReceived(const Order* order);

private:
    void OnSendSquadronList2EntOrder(const SquadronList2EntBase& order);
    void OnSendSquadronList2SelectionOrder(const SquadronList2SelectionBase& order);
    void OnReceivedMoveOrder(const Order& order);
    void OnReceivedSquadronList2EntOrder(const Order& order);
    void OnReceivedSquadronList2SelectionOrder(const Order& order);
};
