// One sample point of an engine trail, and the pooled block of sixteen that holds them. Frames
// never cost an allocation of their own: blocks come from one process-wide pool that grows 512
// blocks at a time and reuses freed blocks last in, first out.
//
// Presentation only; game thread only.
#pragma once

#include <cstddef>

#include "Source/Mathlib/vector3.h"

class EngineTrailFrame {
public:
    // Fills nothing: whoever takes the frame fills it.
    EngineTrailFrame() {}
    void update(float time, float strength, const vector3& position)
    {
        m_time = time;
        m_strength = strength;
        m_position = position;
    }

    float m_time;
    // 0 to 1; lowered by decay while the trail is an orphan.
    float m_strength;
    // The trail system's weight scale, times 3 for a bulge frame.
    float m_weight;
    // Distance to the next older frame when laid (0 for a trail's first frame); shortened when the
    // older end is trimmed by expiry.
    float m_segmentLength;
    vector3 m_position;
    // Unit vector towards the next older frame; zero for a trail's first frame.
    vector3 m_direction;
};

#include "Source/Engine/EngineTrailFrame_block.inl"
