// The automatic level-of-detail state as its debug text reads it: the zone, the state and four
// accumulators. The controller that moves them comes with the legacy game frame.
#pragma once

#include <cstdint>

// stand-in: qv_gamerender_prevel
struct AutoLODState {
    int32_t zone = 0;
    int32_t state = 0;
    float accumulators[4] = {0, 0, 0, 0};

    // "Zone = %s, State = %s, minAccum = %g, maxAccum = %g", at most size bytes with the
    // terminator; a zone or state out of range is written as "(null)".
    void GetDebugString(char* buffer, unsigned long size) const;
};
