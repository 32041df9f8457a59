// The dock command. Stand-in of what the order feedback proxy asks of it; the ship commands issue
// completes it.
#pragma once

#include <cstdint>

class Ent;
class Ship;

class DockCommand {
public:
    // The ship the given ship would dock with (as an object), or null (stand-in: none).
    static Ent* getClosestShipToDockWith(Ship* ship, int32_t option, bool anyPlayer, int32_t player);
};
