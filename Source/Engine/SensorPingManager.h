// A ship's sensor ping. Stand-in: the calls the ship makes; the sensor ping issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Ship;

class SensorPingManager {
public:
    float getRemainingPingTime() const { return 0.0f; }
    float getPingDuration() const { return 0.0f; }
    explicit SensorPingManager(Ship* ship) {}
    virtual ~SensorPingManager() = default;
    void update(float dt) { StandIn::record("SensorPingManager::update"); }
    bool isPinging() const { return false; }
    float getPingRadius() const { return 0.0f; }
};
