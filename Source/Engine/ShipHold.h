// A carrier's hold. Stand-in: the calls the ship makes; the ship hold issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/StandIn.h"

class Player;
class Ship;

class ShipHold {
public:
    ShipHold(Ship* ship, uint32_t dockPaths) { StandIn::record("ShipHold::ShipHold", dockPaths); }
    virtual ~ShipHold() = default;
    void update(float dt) { StandIn::record("ShipHold::update"); }
    void changePlayerOwner(Player*) { StandIn::record("ShipHold::changePlayerOwner"); }
    // The object the rally point follows.
    void setRallyObject(const EntID& object) { m_rallyObject = object; }
    const EntID& getRallyObject() const { return m_rallyObject; }
    // Whether ships can be held inside (a hold with parking room; the hold issue decides).
    bool canHoldShipsInside() const { return false; }

private:
    EntID m_rallyObject;
};
