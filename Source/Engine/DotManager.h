// The batch of dots drawn for far objects. Stand-in: counts the queued dots and keeps the last;
// the in-game interface issue completes it.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector4.h"

// stand-in: qv_commandui
class DotManager {
public:
    static DotManager* i();
    void batchPoint(const vector4& position, const vector4& colour, float size);
    // Draws the dots queued this frame and empties the batch.
    void flushPointBatch();
    uint32_t m_flushes = 0;

    uint32_t m_count = 0;
    vector4 m_lastPosition;
    vector4 m_lastColour;
    float m_lastSize = 0.0f;
};
