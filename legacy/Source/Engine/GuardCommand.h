// A legacy squadron's guard command as far as the order feedback reaches it: the object of a
// selection it would guard first. Guarding comes with the legacy guard commands. Game thread only.
#pragma once

class Ent;
class Selection;
class Squadron;

// stand-in: qv_orders_prevel
class GuardCommand {
public:
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
};
