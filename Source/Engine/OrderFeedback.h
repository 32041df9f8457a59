// Order feedback: what the interface shows of an order from the moment it is sent until the lock
// step runs it, and how it shows each command kind. Squadrons keep a queue of these records for
// orders sent but not yet executed (the order feedback proxy fills and empties it); the overlay's
// drawing of them comes with the interface.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Squadron;

struct OrderFeedbackInfo {
    OrderFeedbackInfo() = default;
    OrderFeedbackInfo(uint32_t kind, const Squadron* squadron, const vector3& point)
        : kind(kind), squadron(squadron), point(point)
    {
    }
    OrderFeedbackInfo(uint32_t kind, const Squadron* squadron, const EntID& target)
        : kind(kind), squadron(squadron), target(target), hasTarget(true)
    {
    }

    // The command kind (CommandType); 0 names nothing.
    uint32_t kind = 0;
    const Squadron* squadron = nullptr;
    // The point, or the object the point follows.
    vector3 point;
    EntID target;
    bool hasTarget = false;
};

// What the feedback shows for one command kind.
struct OrderFeedbackValue {
    bool showFeedback = true;
    // Fraction of the line's length, and pulses per second.
    float pulseSize = 0.0f;
    float pulseHertz = 0.0f;
    vector4 pulseColour{0.0f, 0.0f, 0.0f, 0.0f};
    vector4 headColour{0.0f, 0.0f, 0.0f, 0.0f};
    vector4 tailColour{0.0f, 0.0f, 0.0f, 0.0f};
};
