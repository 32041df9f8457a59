// A carrier's hold. Stand-in: the calls the ship makes; the ship hold issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Player;
class Ship;

class ShipHold {
public:
    ShipHold(Ship* ship, uint32_t dockPaths) {}
    virtual ~ShipHold() = default;
    void update(float dt) { StandIn::record("ShipHold::update"); }
    void changePlayerOwner(Player*) {}
    // Whether ships can be held inside (a hold with parking room; the hold issue decides).
    bool canHoldShipsInside() const { return false; }
};
