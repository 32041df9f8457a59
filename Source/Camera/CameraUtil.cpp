/*
 * Builds an off-centre perspective projection by cutting a window out of the full view's near
 * plane.
 */
#include "Source/Camera/CameraUtil.h"

#include "Source/Mathlib/fastmath.h"

void cameraGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window)
{
    // Degrees times pi / 360 is half the angle in radians.
    const float t = fmTan(fov * 3.1415927f / 360.0f);
    if (nearClip <= 0.0f || farClip <= 0.0f)
        return;
    const float top = nearClip * t;
    const float side = aspect * top;
    // Maps fractions 0 to 1 onto -side to side: a window from 0.5 to 1 gives l = 0 and r = side.
    const float l = side * (2.0f * window.x - 1.0f);
    const float r = side * (2.0f * window.y - 1.0f);
    const float b = top * (2.0f * window.z - 1.0f);
    const float tp = top * (2.0f * window.w - 1.0f);
    m = matrix4();
    m.m[0] = 2.0f * nearClip / (r - l);
    m.m[8] = (r + l) / (r - l);
    m.m[5] = 2.0f * nearClip / (tp - b);
    m.m[9] = (tp + b) / (tp - b);
    m.m[10] = -(farClip + nearClip) / (farClip - nearClip);
    m.m[14] = -(2.0f * farClip * nearClip) / (farClip - nearClip);
    m.m[11] = -1.0f;
}
