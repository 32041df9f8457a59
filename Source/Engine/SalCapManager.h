// A salvage-capturable ship's salvage-capture state. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_weapons
class SalCapManager : public LatchPointManager {
public:
    explicit SalCapManager(Ship* ship) : LatchPointManager(ship) { StandIn::record("SalCapManager::SalCapManager"); }
    void applySalCapSlowDown() { StandIn::record("SalCapManager::applySalCapSlowDown"); }
    void update(float dt) { StandIn::record("SalCapManager::update"); }
    // States above 1 cannot go with cloaking.
    int32_t getState() const { return 0; }
};
