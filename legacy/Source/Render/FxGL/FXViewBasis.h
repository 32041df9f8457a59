// The camera's axes and position as the beam and trail renderers read them from a model-view
// matrix: a column of its rotation, normalised, and the eye at minus the rotation's transpose
// applied to the translation.
#pragma once

#include <cmath>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

namespace FXViewBasis {

// Column `c` (0 right, 1 up, 2 back) normalised; (0, 0, 1) when it has no length.
inline vector3 Axis(const matrix4& M, int c)
{
    const vector3 a(M.m[c], M.m[4 + c], M.m[8 + c]);
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0.0f ? vector3(a.x / l, a.y / l, a.z / l) : vector3(0.0f, 0.0f, 1.0f);
}

inline vector3 Eye(const matrix4& M)
{
    const float tx = M.m[12], ty = M.m[13], tz = M.m[14];
    return vector3(-(tx * M.m[0] + ty * M.m[1] + tz * M.m[2]), -(tx * M.m[4] + ty * M.m[5] + tz * M.m[6]),
                   -(tx * M.m[8] + ty * M.m[9] + tz * M.m[10]));
}

}  // namespace FXViewBasis
