// The legacy dust clouds' and nebulae's drawing: which billboard they hand the view, in what
// colour and how faded, within their type's mesh distance (any distance in the sensors view).
#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BillboardDraws.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Task.h"

namespace {

// The distance from the camera's eye to a point; the object's own camera distance without one.
float CloudCameraDistance(const Camera* camera, const vector3& at, float otherwise)
{
    if (camera == nullptr)
        return otherwise;
    const vector3 d = at - camera->getPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

const HierarchyStatic* BillboardModel(const EntStatic* type)
{
    return type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr;
}

// The drawn frame's time as the glow falls with it: the frame time at the render clock's time
// distortion, so a slowed game fades it slower and a paused one holds it.
float GlowFrameTime()
{
    return taskDeltaTimeElapsed() * (Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion);
}

}  // namespace

void DustCloud::render(const Camera* camera, MeshRenderProxy& proxy)
{
    if (isLocalFlagSet(LF_Hidden))
        return;
    const float distance = CloudCameraDistance(camera, m_position, m_distanceToCamera);
    const float limit = m_static != nullptr ? m_static->meshRenderLimit : 0.0f;
    const bool sensors = SensorsManager::isEnabled();
    if (distance > limit && !sensors)
        return;
    fadeGlow(GlowFrameTime());
    float fade = 1.0f;
    if (!sensors && distance > 0.8f * limit && distance <= limit && limit > 0.0f)
        fade = (limit - distance) / (0.2f * limit);
    vector4 colour = getColour();
    colour.w *= fade;
    const float* glowColour = tuning().chargedEmissiveColour;
    vector4 glow(glowColour[0] * m_emissiveFactor, glowColour[1] * m_emissiveFactor, glowColour[2] * m_emissiveFactor,
                 glowColour[3] * m_emissiveFactor);
    glow.w *= fade;
    billboardFacingCamera(camera);
    m_billboardRender.Render(proxy, colour, glow, BillboardModel(m_static), m_position, m_radius, distance,
                             meshInstance);
}

void DustCloud::computeSelTarg(const Camera* camera)
{
    if (m_selTarg == nullptr)
        m_selTarg = new SelTarg;
    // A billboard cloud has no turn of its own: its frame is the world's.
    static const matrix3 frame = matrix3::ident;
    const vector3 offset = m_static != nullptr ? m_static->boundingSphere.Center : vector3::zero;
    m_selTarg->compute(offset * frame + m_position, boundingSphere.Radius, frame, m_distanceToCamera, camera);
}

void DustCloud::releaseSelTarg()
{
    delete m_selTarg;
    m_selTarg = nullptr;
}

void Nebula::customRender(const Camera* camera, MeshRenderProxy& proxy)
{
    const vector3 at = getPosition();
    const float distance = CloudCameraDistance(camera, at, m_distanceToCamera);
    const float limit = m_static != nullptr ? m_static->meshRenderLimit : 0.0f;
    if (!SensorsManager::isEnabled() && distance > limit)
        return;
    const vector4 colour(m_colour.x * m_fading, m_colour.y * m_fading, m_colour.z * m_fading, m_colour.w * m_fading);
    billboardFacingCamera(camera);
    m_billboardRender.Render(proxy, colour, vector4(0.0f, 0.0f, 0.0f, 1.0f), BillboardModel(m_static), at, m_radius,
                             distance, meshInstance);
}
