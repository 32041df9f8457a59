// The automatic level-of-detail state as its debug text reads it: the zone, the state, four
// accumulators and the frame rate it aims at (0 when the scaling is off). Nothing moves the zone
// or the state yet, so they stay at their first values.
#pragma once

#include <cstdint>

struct AutoLODState {
    AutoLODState() = default;
    explicit AutoLODState(float rate) : desiredRate(rate) {}

    int32_t zone = 0;
    int32_t state = 0;
    float accumulators[4] = {0, 0, 0, 0};
    float desiredRate = 0.0f;

    // "Zone = %s, State = %s, minAccum = %g, maxAccum = %g", at most size bytes with the
    // terminator; a zone or state out of range is written as "(null)".
    void GetDebugString(char* buffer, unsigned long size) const;
};
