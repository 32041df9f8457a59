// A legacy squadron's repair by latching as far as the order feedback reaches it: the object of a
// selection it would repair first. Repairing comes with the legacy latching commands. Game thread
// only.
#pragma once

class Ent;
class Selection;
class Squadron;

// stand-in: qv_orders_prevel
class RepairByLatchingCommand {
public:
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
};
