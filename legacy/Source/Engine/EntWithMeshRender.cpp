// The legacy mesh object's drawing and picking, the view's: how it shows for the camera, its mesh
// or its dot by that, its team colour and the distances its picking targets answer within. It has no hierarchy instance, visual nor selection
// target until the legacy render models and selection come: it draws nothing yet.
#include "Source/Engine/EntWithMesh.h"

#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"

// stand-in: qv_simview_prevel
SelTarg* EntWithMesh::getSelTarg() const { return nullptr; }

// stand-in: qv_simview_prevel
void EntWithMesh::computeSelTarg(const Camera*) {}

// stand-in: qv_simview_prevel
SelTarg* EntWithMesh::getMetaSelTarg() const { return nullptr; }

void EntWithMesh::render(const Camera* camera, MeshRenderProxy& proxy)
{
    switch (checkMeshInView(nullptr, nullptr)) {
    case MIV_Mesh:
        customRender(camera, proxy);
        break;
    case MIV_Dot:
        renderDot(camera, SensorsManager::DotInfo::miscPixelColour, m_static != nullptr ? m_static->pixelSize : 1.0f);
        break;
    default:
        break;
    }
}

bool EntWithMesh::renderDot(const Camera*, const vector4& colour, float size)
{
    const int32_t representation = m_static != nullptr ? m_static->SMRepresentation : 0;
    if (representation == 1)
        return false;
    if (representation == 3)
        DotManager::instance().batchPoint(getPosition(), colour, size, 772, 773);
    return true;
}

// stand-in: qv_simview_prevel
void EntWithMesh::customRender(const Camera*, MeshRenderProxy&) {}

int32_t EntWithMesh::checkMeshInView(const Camera*, float* alpha) const
{
    if (isLocalFlagSet(LF_Hidden) || isLocalFlagSet(LF_OutOfView) || isNewborn())
        return MIV_None;
    if (alpha != nullptr)
        *alpha = 1.0f;
    if (m_static == nullptr)
        return MIV_Mesh;
    if (SensorsManager::isEnabled()) {
        if (m_static->SMRepresentation == 1)
            return MIV_Mesh;
        // A selected object blinks: it is not drawn while the blink is off.
        if (isSelected() && !SensorsManager::isBlinkOn())
            return MIV_None;
        return MIV_Dot;
    }
    const float distance = m_distanceToCamera;
    const float reach = m_static->meshRenderLimit;
    // The picking target's size: the embedded plain target spans the bounding sphere.
    const bool hasSize = boundingSphere.Radius > 0.0f;
    if (distance > reach && hasSize)
        return distance < m_static->dotRenderLimit ? MIV_Dot : MIV_Far;
    const float fadeFrom = 0.8f * reach;
    // Past the reach (a target without size still draws the mesh) the fade stays at nothing.
    if (alpha != nullptr && distance > fadeFrom && reach > 0.0f)
        *alpha = distance >= reach ? 0.0f : (reach - distance) / (reach - fadeFrom);
    return MIV_Mesh;
}

EntWithMesh::PickBand EntWithMesh::preciseSelectionBand(const EntStatic& type)
{
    if (type.preciseSelectionLimit > 0.0f)
        return {type.preciseSelectionLimit, 8.0f * type.preciseSelectionLimit};
    if (type.greeblesOff == 0 || type.upLOD.empty())
        return {1000.0f, 8000.0f};
    if (type.upLOD.size() == 1)
        return {0.0f, type.upLOD[0]};
    return {type.upLOD[0], type.upLOD[1]};
}

float EntWithMesh::boxSelectionReach(const EntStatic& type)
{
    if (type.preciseSelectionLimit > 0.0f)
        return type.preciseSelectionLimit;
    if (type.greeblesOff == 0 || type.upLOD.empty())
        return 8000.0f;
    return type.upLOD[0];
}

const TeamColour& EntWithMesh::getTeamColour()
{
    static const TeamColour neutral;
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return neutral;
    uint32_t handle = TeamColourRegistry::INVALID_HANDLE;
    if (s_useOriginalTeamColour) {
        if (m_teamColourHandle >= registry->count())
            m_teamColourHandle = 0;
        handle = m_teamColourHandle;
    } else if (m_playerOwner != nullptr) {
        handle = m_playerOwner->m_teamColourHandle;
    }
    return registry->GetTeamColour(handle);
}
