// A ship's defense field. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

class DefenseFieldManager {
public:
    bool fieldActive() const { return false; }
    bool canActivate() const { return false; }
    float getTimeToActivate() const { return 0.0f; }
    float getMaxTimeToActivate() const { return 0.0f; }
    float m_usage = 0.0f;
    explicit DefenseFieldManager(const EntID& ship) {}
    virtual ~DefenseFieldManager() = default;
    void update(float dt) { StandIn::record("DefenseFieldManager::update"); }
};
