// What the beam and trail renderers share: the camera's axes and position as they read them from a
// model-view matrix (a column of its rotation, normalised; the eye at minus the rotation's
// transpose applied to the translation), and their strips' vertices.
#pragma once

#include <cmath>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"

namespace FXStripKit {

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

// A strip vertex: the position with w 1, the colour and the first texture coordinates; the rest 0.
inline void Put(FatVertex& out, const vector3& p, const vector4& colour, float u, float v)
{
    out = FatVertex{};
    out.values[kFatPosition + 0] = p.x;
    out.values[kFatPosition + 1] = p.y;
    out.values[kFatPosition + 2] = p.z;
    out.values[kFatPosition + 3] = 1.0f;
    out.values[kFatColour + 0] = colour.x;
    out.values[kFatColour + 1] = colour.y;
    out.values[kFatColour + 2] = colour.z;
    out.values[kFatColour + 3] = colour.w;
    out.values[kFatUV + 0] = u;
    out.values[kFatUV + 1] = v;
}

}  // namespace FXStripKit
