// The resource command. Stand-in of what the order feedback proxy asks of it; the ship commands
// issue completes it.
#pragma once

class Ent;
class Squadron;

class ResourceCommand {
public:
    // The squadron's best resource target, or null (stand-in: none).
    static Ent* getBestTarget(Squadron* squadron);
};
