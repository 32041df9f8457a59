#include "Source/Render/GL/gfxMatrix.h"

#include "Source/Mathlib/fastmath.h"

void GFX_matrixGenFrustum(matrix4& m, float left, float right, float bottom, float top, float nearClip, float farClip)
{
    if (nearClip <= 0.0f || farClip <= 0.0f)
        return;
    m = matrix4();
    m.m[0] = 2.0f * nearClip / (right - left);
    m.m[5] = 2.0f * nearClip / (top - bottom);
    m.m[8] = (right + left) / (right - left);
    m.m[9] = (top + bottom) / (top - bottom);
    m.m[10] = -(farClip + nearClip) / (farClip - nearClip);
    m.m[11] = -1.0f;
    m.m[14] = -2.0f * farClip * nearClip / (farClip - nearClip);
}

void GFX_matrixGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window)
{
    const float h = fmTan(fov * 3.1415927f / 360.0f) * nearClip;
    const float w = h * aspect;
    GFX_matrixGenFrustum(m, window.x * 2.0f * w - w, window.y * 2.0f * w - w, window.z * 2.0f * h - h,
                         window.w * 2.0f * h - h, nearClip, farClip);
}
