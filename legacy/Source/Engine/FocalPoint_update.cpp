// How this edition's focal point finds its centre and the distance that frames its objects: the
// objects that settle, the box around their centres, and the renderer's vertical field of view
// (narrowed by the aspect ratio when the window is taller than wide). The camera never turns with
// a ship's heading here.
#include "Source/Engine/FocalPoint.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/FocalPoint_fov.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/renderer.h"
#include "Source/Mathlib/fastmath.h"

namespace {

// How much of an object's bounding radius the camera frames: the types' data carry no factor of
// their own, so the whole radius.
constexpr float kFramedRadiusShare = 1.0f;

}  // namespace

int FocalPoint::update(float* framingDistance)
{
    if (m_unlocked) {
        if (m_selection.empty()) {
            m_unlocked = false;
        } else {
            uint32_t moving = 0, members = 0;
            for (Ent* ent : m_selection) {
                if (ent == nullptr)
                    continue;
                ++members;
                if (ent->isMoving())
                    ++moving;
            }
            if (moving == members)
                m_unlocked = false;
            else if (moving != 0)
                m_selection.makeElementsNot(&isEntMoving);
        }
    }

    if (!m_onShips) {
        m_params.held = false;
        m_params.target = m_point;
        return 0;
    }
    m_prevTarget = m_params.target;
    if (m_selection.empty())
        return 0;
    m_selection.makeElementsNot(&isEntInHyperspace);
    const uint32_t count = m_selection.count();
    if (count == 0)
        return 0;

    vector3 target;
    float radius = 0.0f;
    if (count == 1) {
        const Ent* ent = m_selection[0];
        target = ccEntCentre(ent);
        radius = ent->GetAOESphere().Radius * kFramedRadiusShare;
    } else {
        shipCenters.resize(count);
        shipRadii.resize(count);
        vector3 low, high;
        for (uint32_t i = 0; i < count; ++i) {
            const Ent* ent = m_selection[i];
            shipCenters[i] = ccEntCentre(ent);
            shipRadii[i] = ent->GetAOESphere().Radius * kFramedRadiusShare;
            for (int k = 0; k < 3; ++k) {
                if (i == 0 || shipCenters[i][k] < low[k])
                    low[k] = shipCenters[i][k];
                if (i == 0 || shipCenters[i][k] > high[k])
                    high[k] = shipCenters[i][k];
            }
        }
        target = (low + high) * 0.5f;
        for (uint32_t i = 0; i < count; ++i)
            radius = std::max(radius, (shipCenters[i] - target).length() + shipRadii[i]);
    }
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
