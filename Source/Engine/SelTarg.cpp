#include "Source/Engine/SelTarg.h"

#include "Source/Camera/Camera.h"

void SelTarg::compute(const vector3& centre, float radius, const matrix3&, int, float)
{
    m_centre = centre;
    const float distance = (centre - Camera::m_primaryCam.eye).length();
    m_screenSize = distance > 0.0f ? radius / distance : 1.0f;
}
