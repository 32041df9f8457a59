// The unit ray through a point of the camera's view, which both editions' pickers and the move
// disc read: x and y in 0..1 across the view, y up.
#include "Source/Camera/Camera.h"

#include "Source/Mathlib/fastmath.h"

void Camera::getMouseRay(float x, float y, vector3& out) const
{
    constexpr float kDegToRad = 0.017453292f;
    vector3 up, right, normal;
    getUpVector(up);
    getRightVector(right);
    getNormalVector(normal);
    const float k = 0.5f / fmTan(m_verticalFOV * kDegToRad * 0.5f);
    const vector3 d = up * (y - 0.5f) + right * ((x - 0.5f) * m_aspectRatio) + normal * k;
    const float len = d.length();
    out = len > 0.0f ? d / len : vector3(0.0f, 0.0f, 1.0f);
}
