// A repairable ship's repair state. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_weapons
class RepairManager {
public:
    explicit RepairManager(Ship* ship) { StandIn::record("RepairManager::RepairManager"); }
    void applySlowDown() { StandIn::record("RepairManager::applySlowDown"); }
    virtual ~RepairManager() = default;
    void update(float dt) { StandIn::record("RepairManager::update"); }
};
