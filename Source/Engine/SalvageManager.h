// A salvageable ship's salvage state. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_weapons
class SalvageManager {
public:
    explicit SalvageManager(Ship* ship) { StandIn::record("SalvageManager::SalvageManager"); }
    virtual ~SalvageManager() = default;
    void update(float dt) { StandIn::record("SalvageManager::update"); }
};
