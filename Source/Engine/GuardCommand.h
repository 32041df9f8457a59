// The guard command. Stand-in of what the order feedback proxy asks of it; the ship commands issue
// completes it.
#pragma once

class Ent;
class Selection;
class Squadron;

class GuardCommand {
public:
    // The object of the selection the squadron would take first, or null (stand-in: the first).
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
};
