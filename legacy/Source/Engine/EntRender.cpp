// The legacy object's drawing and picking, the view's (nothing of the simulation calls them): its
// mesh instance at its level of detail under the fog it sees, the camera's zoom limit, and no
// picking target (the mesh objects have theirs).
#include "Source/Engine/Ent.h"

#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"

void Ent::render(matrix4& transform)
{
    if (meshInstance == nullptr)
        return;
    const float distance = m_distanceToCamera;
    float fade = 1.0f;
    if (m_static != nullptr) {
        currentLOD = m_static->computeLOD(distance, currentLOD);
        fade = m_static->computeGreebleAlpha(distance);
    }
    vector4 fog(0.0f, 0.0f, 0.0f, 0.0f);
    computeFogColour(fog);
    const int32_t list = meshInstance->getCurrentList();
    for (CompoundStateBlockInstance* block : meshInstance->getShaders(list)) {
        if (block != nullptr)
            MeshDevice().setByName(block, "$fogColour", &fog);
    }
    meshInstance->render(transform, currentLOD, fade, fog);
}

bool Ent::computeFogColour(vector4& colour) const
{
    FogManager::i()->evalFog(colour, m_distanceToCamera);
    if (m_static != nullptr && !m_static->canHaveFog) {
        colour.w = 0.0f;
        return false;
    }
    return colour.w != 0.0f;
}

void Ent::validateZoomDistance(float& distance) const
{
    const Camera* viewport = Camera::getCurrent();
    if (m_static == nullptr || viewport == nullptr)
        return;
    float fov = viewport->getVerticalFOV();
    const float aspect = viewport->getAspectRatio();
    if (aspect < 1.0f)
        fov *= aspect;
    const float halfSine = std::sin(0.5f * fov * (3.14159265f / 180.0f));
    if (halfSine <= 0.0f)
        return;
    const float least = boundingSphere.Radius * m_static->minimumZoomFactor / halfSine;
    if (distance < least)
        distance = least;
}

SelTarg* Ent::getSelTarg() const { return nullptr; }

void Ent::computeSelTarg(const Camera*) {}

SelTarg* Ent::getMetaSelTarg() const { return nullptr; }
