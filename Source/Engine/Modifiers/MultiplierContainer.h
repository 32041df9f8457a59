// Per-object stat multipliers. Stand-in of the call the tick makes; the modifiers issue completes
// it.
#pragma once

#include <cstdint>

// The kinds of stat multiplier, 1 MAXHEALTH to 45 FIRERATE; 0 is none.
constexpr int32_t NUM_MultiplierTypes = 46;
// The type of an upper-case multiplier name (compared without regard to case), 0 for none.
int32_t getMultiplierTypeFromString(const char* name);

class MultiplierContainer {
public:
    // Every container's temporary factors back to 1.
    static void cleanAllTemporaryMultipliers();
};
