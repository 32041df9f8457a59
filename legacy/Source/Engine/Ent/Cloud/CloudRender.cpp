// The legacy decorative clouds' and pebbles' drawing: the cloud's billboard, the pebble's mesh or
// point, as their distance from the camera and the sensors view decide.
#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BillboardDraws.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SensorsManager.h"

namespace {

// The blend factors points are batched with: source alpha, one minus source alpha.
constexpr BlendFunc kPointBlendSource = srcalphaBlend;
constexpr BlendFunc kPointBlendDestination = invsrcalphaBlend;

// Straight-line distance from camera to point. With no camera the caller's fallback is returned,
// which for both callers is the object's stored m_distanceToCamera.
float DecorCameraDistance(const Camera* camera, const vector3& at, float otherwise)
{
    if (camera == nullptr)
        return otherwise;
    const vector3 d = at - camera->getPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void Cloud::render(const Camera* camera, MeshRenderProxy& proxy)
{
    if (isLocalFlagSet(LF_Hidden))
        return;
    const vector3 at = getPosition();
    const float distance = DecorCameraDistance(camera, at, m_distanceToCamera);
    // The distance limit applies only outside the sensors view, and a cloud without a type has no
    // limit at all. A cloud exactly at the limit is still drawn.
    if (!SensorsManager::isEnabled() && m_static != nullptr && distance > m_static->meshRenderLimit)
        return;
    billboardFacingCamera(camera);
    m_billboardRender.Render(proxy, m_colour, vector4(0.0f, 0.0f, 0.0f, 0.0f),
                             m_static != nullptr && m_static->model != nullptr ? m_static->model->hierarchy : nullptr,
                             at, m_radius, distance, meshInstance);
}

void Pebble::render(const Camera* camera, MeshRenderProxy& proxy)
{
    if (isLocalFlagSet(LF_Hidden))
        return;
    // The cast yields null for a missing type as well as for one of another class, so such a
    // pebble draws nothing.
    const auto* type = dynamic_cast<const PebbleStatic*>(m_static);
    if (type == nullptr)
        return;
    const vector3 at = getPosition();
    const float d = DecorCameraDistance(camera, at, m_distanceToCamera);
    const vector4 colour(type->pixelColour[0], type->pixelColour[1], type->pixelColour[2], type->pixelColour[3]);
    if (SensorsManager::isEnabled()) {
        vector4 point = colour;
        // The fade replaces the type's own alpha and never drops below SMFadeMinAlpha. With a fade
        // distance of 1000, a pebble at 250 gets 0.75, while one at 2000 computes -1 and takes the
        // minimum.
        point.w = std::max(1.0f - d / type->SMFadeDistance, type->SMFadeMinAlpha);
        DotManager::i()->batchPoint(vector4(at.x, at.y, at.z, 1.0f), point, type->SMPixelSize, kPointBlendSource, kPointBlendDestination);
        return;
    }
    // Inside the mesh range the function returns even when there is no model to draw, so a near
    // pebble never falls back to a point.
    if (d < type->meshRenderLimit) {
        vector4 fog(0.0f, 0.0f, 0.0f, 0.0f);
        computeFogColour(fog);
        if (type->model != nullptr && type->model->hierarchy != nullptr)
            type->model->hierarchy->render(camera, m_transform, proxy, meshInstance, 0, 1.0f, 1.0f, fog, 3);
        return;
    }
    if (d < type->dotRenderLimit) {
        vector4 point = colour;
        // The fade is measured from the camera, not from where the mesh stops: with a mesh limit
        // of 200 and a dot limit of 1000, the point first appears at alpha 0.8 and thins towards 0
        // at 1000.
        point.w = std::max(1.0f - d / type->dotRenderLimit, 0.0f);
        DotManager::i()->batchPoint(vector4(at.x, at.y, at.z, 1.0f), point, type->pixelSize, kPointBlendSource, kPointBlendDestination);
    }
}
