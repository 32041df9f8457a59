// A ship's sensor ping. Stand-in: the calls the ship makes; the sensor ping issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Ship;

// The sensor-ping record of a ship type: whether pinging is on, and its two values.
class SensorPingStatic {
public:
    virtual ~SensorPingStatic() = default;
    bool m_enabled = false;
    float m_values[2] = {};
};

class SensorPingManager {
public:
    explicit SensorPingManager(Ship* ship) { StandIn::record("SensorPingManager::SensorPingManager"); }
    float getRemainingPingTime() const { return 0.0f; }
    float getPingDuration() const { return 0.0f; }
    virtual ~SensorPingManager() = default;
    void update(float dt) { StandIn::record("SensorPingManager::update"); }
    bool isPinging() const { return false; }
    float getPingRadius() const { return 0.0f; }
};
