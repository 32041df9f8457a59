// A hyperspace-inhibiting ship's inhibitor. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

class HyperspaceInhibitorManager {
public:
    explicit HyperspaceInhibitorManager(const EntID& ship) {}
    virtual ~HyperspaceInhibitorManager() = default;
    void applyHyperspaceModifiers() {}
};
