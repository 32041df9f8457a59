// The legacy camera's view volume: built from the field of view alone, so it has no far plane and
// its fifth plane passes through the eye, facing backwards.
#include "Source/Camera/Camera.h"

#include "Source/Mathlib/fastmath.h"

void Frustum::setPerspective(float fovY, float aspect, float, float)
{
    // In camera space z runs forward: a point on the top edge has y = z tan(h), so the top plane's
    // outward normal is (0, cos h, -sin h); the sides likewise with the half-width w.
    const float h = fovY * 0.5f;
    const float w = aspect * fovY * 0.5f;
    const float ch = fmCos(h), sh = fmSin(h);
    const float cw = fmCos(w), sw = fmSin(w);
    planes[Top] = Plane3(0.0f, ch, -sh, 0.0f);
    planes[Left] = Plane3(-cw, 0.0f, -sw, 0.0f);
    planes[Bottom] = Plane3(0.0f, -ch, -sh, 0.0f);
    planes[Right] = Plane3(cw, 0.0f, -sw, 0.0f);
    planes[Near] = Plane3(0.0f, 0.0f, -1.0f, 0.0f);
    eye = vector3::zero;
}

void Camera::createFrustum(Frustum& f)
{
    f.setPerspective(m_verticalFOV * 0.017453292f, m_aspectRatio, m_nearClip, m_farClip);
    vector3 normal, up, right;
    getNormalVector(normal);
    getUpVector(up);
    getRightVector(right);
    f.transform(normal, up, right, getPosition());
}
