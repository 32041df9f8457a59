// The presentation side of mesh objects: the near-plane-of-interest scale, the root transform,
// the choice between mesh, dot and nothing, and the drawing through the joint hierarchy. Runs in
// the draw pass on the game thread from interpolated transforms; nothing here feeds the
// simulation.
#include <cfloat>
#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix4.h"

bool g_bUseNLips = true;

namespace {

enum SMRepresentationKind : int32_t { SM_Invisible = 0, SM_Mesh = 1, SM_SoftDot = 2, SM_HardDot = 3, SM_FOWDot = 4 };

// Objects nearer than this are still drawn by the normal view when no camera holds them.
constexpr float kNearOutOfView = 5000.0f;

float SquaredDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return dot(d, d);
}

}  // namespace

EntWithMesh::OverlayRelation EntWithMesh::overlayRelation(const Player* owner, const Player* current)
{
    if (owner != nullptr && owner == current)
        return Overlay_Friendly;
    if (owner != nullptr && current != nullptr && Alliance::isAllied(owner->m_playerIndex, current->m_playerIndex))
        return Overlay_Allied;
    return Overlay_Enemy;
}

void EntWithMesh::computeDscl(float depth)
{
    if (!g_bUseNLips) {
        m_currentDscl = 0.0f;
        return;
    }
    const EntStatic* type = m_static;
    if (type == nullptr)
        return;
    const float d = m_distanceToCamera;
    float n;
    if (d <= type->dsclRange) {
        n = type->dscl;
    } else if (d > type->dsclFarRange) {
        n = type->dsclFar;
    } else {
        const float range = type->dsclFarRange - type->dsclRange;
        n = range > 0.0f ? type->dsclFar + (type->dscl - type->dsclFar) * (1.0f - (d - type->dsclRange) / range) : 0.0f;
    }
    switch (getEntType()) {
    case EntType::Ship:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::Missile:
    case EntType::SubSystem:
    case EntType::Nebula: {
        const float scaled = n * depth;
        m_currentDscl = scaled > 0.0f ? scaled : 0.0f;
        break;
    }
    default:
        break;
    }
}

void EntWithMesh::getRootTxfm(matrix4& out) const
{
    const matrix3& orientation = m_interpolData.getInterpolCoordSys();
    const vector3& position = m_interpolData.getInterpolPosition();
    out = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        out.PutVector3InRow(row, orientation.GetRow(row));
    out.PutVector3InRow(3, position);
    out.Scale(1.0f + m_currentDscl);
}

int32_t EntWithMesh::checkMeshInView(float* alpha) const
{
    if ((getLocalFlags() & LF_Hidden) != 0 || isNewborn() || m_static == nullptr)
        return Draw_Nothing;
    const bool sensorsView = SensorsManager::isEnabled();
    if ((viewMask & 0x00FFFFFFu) == 0)
        return !sensorsView && m_distanceToCamera < kNearOutOfView ? Draw_NearOutOfView : Draw_Nothing;
    if (sensorsView) {
        if (m_static->SMRepresentation == SM_Mesh) {
            if (alpha != nullptr)
                *alpha = 1.0f;
            return Draw_Mesh;
        }
        return isSelected() && !SensorsManager::isBlinkOn() ? Draw_Nothing : Draw_Dot;
    }
    const float limit = m_static->meshRenderLimit;
    if (m_distanceToCamera <= limit) {
        if (alpha != nullptr) {
            // Full up to 80 % of the limit, fading linearly to 0 at the limit.
            const float fadeStart = 0.8f * limit;
            float a = 1.0f;
            if (m_distanceToCamera > fadeStart && limit > fadeStart)
                a = (limit - m_distanceToCamera) / (limit - fadeStart);
            *alpha = a < 0.0f ? 0.0f : a;
        }
        return Draw_Mesh;
    }
    return m_distanceToCamera < m_static->dotRenderLimit ? Draw_Dot : Draw_BeyondDots;
}

int32_t EntWithMesh::render(MeshRenderProxy& proxy)
{
    float alpha = 1.0f;
    const int32_t decision = checkMeshInView(&alpha);
    if (decision == Draw_Mesh)
        customRender(proxy);
    else if (decision == Draw_Dot)
        renderDot(SensorsManager::DotInfo::miscPixelColour, m_static->pixelSize);
    return decision;
}

bool EntWithMesh::renderDot(const vector4& colour, float size)
{
    const vector4& own = m_uniquePixelColour;
    const bool hasOwn = own.x != 0.0f || own.y != 0.0f || own.z != 0.0f || own.w != 0.0f;
    const vector4& dotColour = hasOwn ? own : colour;
    const vector3& at = m_interpolData.getInterpolPosition();
    switch (m_static != nullptr ? m_static->SMRepresentation : SM_Invisible) {
    case SM_Mesh:
        return false;
    case SM_SoftDot:
        renderSoftDot(at, dotColour, size);
        break;
    case SM_HardDot:
        renderHardDot(at, dotColour, size);
        break;
    case SM_FOWDot: {
        const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        if (current != nullptr && m_visibility.getVisibility(static_cast<uint32_t>(current->m_playerIndex)) > VisNone)
            renderHardDot(at, dotColour, size);
        else
            renderSoftDot(at, dotColour, size);
        break;
    }
    default:
        break;
    }
    return true;
}

void EntWithMesh::customRender(MeshRenderProxy& proxy)
{
    lastRenderedFrame = proxy.frameCounter;
    matrix4 root;
    getRootTxfm(root);
    const float distance = std::sqrt(SquaredDistance(proxy.cameraPosition, m_interpolData.getInterpolPosition()));
    const uint32_t lod = m_static != nullptr ? m_static->computeLOD(distance, currentLOD) : 0;
    renderMesh(root, proxy, lod, 1);
}

void EntWithMesh::renderMesh(const matrix4& root, MeshRenderProxy& proxy, uint32_t lod, int flags)
{
    if (m_hierarchy != nullptr)
        proxy.renderHierarchy(m_hierarchy, root, lod, flags);
    const float squared = SquaredDistance(proxy.cameraPosition, root.GetRow(3));
    if (squared < m_renderedDistance)
        m_renderedDistance = squared;
}

void EntWithMesh::resetRenderedFlags() { m_renderedDistance = FLT_MAX; }

bool EntWithMesh::hasBeenRenderedAt(float distance) const { return distance > std::sqrt(m_renderedDistance); }
