// A capturable ship's capture state. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/StandIn.h"

class Ship;

// stand-in: qv_weapons
class CaptureManager : public LatchPointManager {
public:
    explicit CaptureManager(Ship* ship) : LatchPointManager(ship) { StandIn::record("CaptureManager::CaptureManager"); }
    void applyCaptureSlowDown() { StandIn::record("CaptureManager::applyCaptureSlowDown"); }
    float getCaptureProgress() const { return 0.0f; }
    void update(float dt) { StandIn::record("CaptureManager::update"); }
    bool isBeingCaptured() const { return false; }
};
