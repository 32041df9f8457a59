// A capturable ship's capture state. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_weapons
class CaptureManager : public LatchPointManager {
public:
    // Its latch points are the capture data's of the ship's type.
    explicit CaptureManager(Ship* ship);
    void applyCaptureSlowDown() { StandIn::record("CaptureManager::applyCaptureSlowDown"); }
    float getCaptureProgress() const { return 0.0f; }
    void update(float dt) { StandIn::record("CaptureManager::update"); }
    bool isBeingCaptured() const { return false; }

    // Non-zero while the ship can be captured; capture stays possible until the capture rules
    // switch it.
    int32_t m_activationState = 1;
    // Seconds the capture stays disabled (above 0 while disabled).
    float m_disabledTime = 0.0f;
};
