// A parade formation round a ship. Stand-in: the calls the ship makes; the formations issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_formations
class ParadeFormation {
public:
    explicit ParadeFormation(Ship* ship) { StandIn::record("ParadeFormation::ParadeFormation"); }
    virtual ~ParadeFormation() = default;
};
