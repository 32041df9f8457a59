// Directions read from data and geometry: a zero vector has none and faces forward.
#pragma once

#include "Source/Mathlib/vector3.h"

// The direction of v; forward (0, 0, 1) for the zero vector.
inline vector3 directionOrForward(const vector3& v)
{
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    vector3 out = v;
    out.normalize();
    return out;
}
