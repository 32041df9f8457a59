// One sample point of a legacy engine trail, and the pooled block of sixteen that holds them (the
// pool is both editions'). Besides its time and place a frame keeps the orientation the ribbon is
// laid with, its width factor (3 for a bulge) and the way and distance back to the frame laid
// before it. Presentation only; game thread only.
#pragma once

#include <cstddef>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class EngineTrailFrame {
public:
    // Fills nothing: whoever takes the frame fills it.
    EngineTrailFrame() {}
    // Stores the time, the position and the orientation, and v turned by the orientation (each
    // component v's dot product with one column).
    void update(float time, const matrix3& orientation, const vector3& position, const vector3& v)
    {
        const float* m = orientation.m;
        m_time = time;
        m_position = position;
        m_orientation = orientation;
        m_turned = vector3(v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
                           v.x * m[2] + v.y * m[5] + v.z * m[8]);
    }

    float m_time;
    vector3 m_position;
    vector3 m_turned;
    matrix3 m_orientation;
    // Both 1 when laid.
    float m_ones[2];
    // The thrust when laid, times 3 for a bulge frame.
    float m_weight;
    // Unit vector towards the frame that was the head before this one (zero for the first).
    vector3 m_direction;
    // Distance to that frame; shortened when the older end is trimmed by expiry.
    float m_segmentLength;
};

#include "Source/Engine/EngineTrailFrame_block.inl"
