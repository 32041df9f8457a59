// Per-object stat multipliers. Stand-in of the call the tick makes; the modifiers issue completes
// it.
#pragma once

class MultiplierContainer {
public:
    // Every container's temporary factors back to 1.
    static void cleanAllTemporaryMultipliers();
};
