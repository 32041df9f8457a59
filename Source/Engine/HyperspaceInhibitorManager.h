// A hyperspace-inhibiting ship's inhibitor. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

// The hyperspace-inhibitor record of a ship type (its one value).
class HyperspaceInhibitorStatic {
public:
    virtual ~HyperspaceInhibitorStatic() = default;
    float m_value = 0.0f;
};

// stand-in: qv_weapons
class HyperspaceInhibitorManager {
public:
    explicit HyperspaceInhibitorManager(const EntID& ship)
    {
        StandIn::record("HyperspaceInhibitorManager::HyperspaceInhibitorManager");
    }
    virtual ~HyperspaceInhibitorManager() = default;
    void applyHyperspaceModifiers() {}
};
