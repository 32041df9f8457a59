// How this edition's focal point finds its centre and the distance that frames its objects: the
// renderer's vertical field of view, narrowed by the aspect ratio when the window is taller than
// wide. The camera never turns with a ship's heading here.
#include "Source/Engine/FocalPoint.h"

#include "Source/Engine/FocalPointFrame.h"
#include "Source/Engine/FocalPoint_fov.h"
#include "Source/Engine/renderer.h"
#include "Source/Mathlib/fastmath.h"

int FocalPoint::update(float* framingDistance)
{
    if (m_unlocked)
        focalSettle(m_selection, m_unlocked);
    if (!m_onShips) {
        m_params.held = false;
        m_params.target = m_point;
        return 0;
    }
    m_prevTarget = m_params.target;
    vector3 target;
    float radius = 0.0f;
    const uint32_t count = focalFrame(m_selection, target, radius, nullptr);
    if (count == 0)
        return 0;
    m_params.held = false;
    m_params.target = target;
    if (framingDistance != nullptr) {
        const ViewportState* view = g_pViewportState;
        const float fov = view != nullptr ? view->verticalFOV : 70.0f;
        const float aspect = view != nullptr && view->aspect > 0.0f ? view->aspect : 1.0f;
        *framingDistance = radius / fmSin(FocalPointFramingAngle(fov, aspect) * 0.5f * 0.017453292f);
    }
    return static_cast<int>(count);
}
