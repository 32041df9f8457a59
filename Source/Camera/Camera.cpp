#include "Source/Camera/Camera.h"

namespace {
Camera gDefaultCamera;
}

Camera* Camera::m_primaryCam = &gDefaultCamera;

bool Camera::isPointInView(const vector3& point) const
{
    return (point - m_position).lengthSquared() <= m_viewDistance * m_viewDistance;
}
