#include "Source/Engine/SelTarg.h"

#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

namespace {

float Clip01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// stand-in: qv_commandui
void SelTarg::compute(const vector3& centre, float radius, const matrix3&, int subview, float scale)
{
    m_centre = centre;
    m_worldSize = (scale + 1.0f) * radius;
    m_subview = subview;
    const float distance = (centre - Camera::m_primaryCam.eye).length();
    m_screenSize = distance > 0.0f ? radius / distance : 1.0f;

    // The screen circle: the centre through view and projection, the radius scaled like a
    // vertical (and a horizontal) extent at the centre's depth.
    const bool own = subview >= 0 && subview < Camera::kMaxSubviews && subview < Camera::m_primaryCam.globalIndex;
    const CameraInfo& camera = own ? Camera::m_subviewInfos[subview] : Camera::m_primaryCam;
    const vector4 clip = vector4(centre.x, centre.y, centre.z, 1.0f) * camera.view * camera.projection;
    m_depth = clip.w;
    m_onScreen = false;
    if (!(clip.w > 0.0f) || clip.w < camera.nearClip) {
        m_screenCentre = vector2(0.0f, 0.0f);
        m_screenRadius = m_screenRadiusX = 0.0f;
        return;
    }
    const float inv = 1.0f / clip.w;
    m_screenCentre = vector2(0.5f + 0.5f * clip.x * inv, 0.5f + 0.5f * clip.y * inv);
    m_screenRadius = 0.5f * radius * std::fabs(camera.projection.m[5]) * inv;
    m_screenRadiusX = 0.5f * radius * std::fabs(camera.projection.m[0]) * inv;
    m_onScreen = m_screenCentre.x + m_screenRadiusX >= 0.0f && m_screenCentre.x - m_screenRadiusX <= 1.0f &&
                 m_screenCentre.y + m_screenRadius >= 0.0f && m_screenCentre.y - m_screenRadius <= 1.0f;
}

void SelTarg::getRectangle(PrimRectangle* out, bool clip, float scale) const
{
    if (out == nullptr)
        return;
    const float rx = m_screenRadiusX * scale, ry = m_screenRadius * scale;
    float x0 = m_screenCentre.x - rx, x1 = m_screenCentre.x + rx;
    float y0 = m_screenCentre.y - ry, y1 = m_screenCentre.y + ry;
    if (clip) {
        x0 = Clip01(x0);
        x1 = Clip01(x1);
        y0 = Clip01(y0);
        y1 = Clip01(y1);
    }
    *out = PrimRectangle{x0, y0, x1 - x0, y1 - y0};
}

void OBBSelTarg::compute(const vector3& centre, float radius, const matrix3& orientation, int subview, float scale)
{
    SelTarg::compute(centre, radius, orientation, subview, scale);
    m_centreCopy = centre;
    m_orientation = &orientation;
    m_scale = scale;
}

bool PreciseSelTarg::suitableHierarchy(const HierarchyDynamic* hierarchy)
{
    if (hierarchy == nullptr)
        return false;
    int withMeshes = 0;
    hierarchy->walk([](const JointAnimStack* stack, void* user) {
        if (stack->hasMeshes != 0)
            ++*static_cast<int*>(user);
    }, &withMeshes);
    return withMeshes > 0;
}
