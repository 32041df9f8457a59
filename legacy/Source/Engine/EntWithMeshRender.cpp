// The legacy mesh object's drawing and picking, the view's: how it shows for the camera, its mesh
// or its dot by that, its team colour, its picking targets and the distances they answer within,
// its drawing through the hierarchy, and the view's parts it owns (targets, lights, trails), made
// and deleted here.
#include "Source/Engine/EntWithMesh.h"

#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SubSystemOverlayHooks.h"
#include "Source/Engine/Universe.h"

// While this is false, computeDscl leaves the size adjustment at 0, so meshes are drawn and picked
// at their true size.
bool g_bUseNLips = true;

// Drops the current target back to the plain one; with plainToo both pointers end up null.
void EntWithMesh::deleteSelTargs(bool plainToo)
{
    // The current target may be the plain one itself; deleting it here would leave m_plainSelTarg
    // dangling and free it a second time below.
    if (m_selTarg != m_plainSelTarg)
        delete m_selTarg;
    m_selTarg = m_plainSelTarg;
    if (plainToo) {
        delete m_plainSelTarg;
        m_plainSelTarg = nullptr;
        m_selTarg = nullptr;
    }
}

void EntWithMesh::deleteNavLights()
{
    delete m_navLights;
    m_navLights = nullptr;
}

std::shared_ptr<const NavLightStatic> EntWithMesh::getNavLightStatic() const
{
    if (m_static == nullptr || m_static->model == nullptr)
        return nullptr;
    return m_static->model->navLights;
}

void EntWithMesh::makeNavLights()
{
    // Existing lights are kept, so a repeated call neither leaks nor replaces them.
    if (m_navLights != nullptr)
        return;
    std::shared_ptr<const NavLightStatic> lights = getNavLightStatic();
    if (lights != nullptr && !lights->m_lights.empty())
        m_navLights = new NavLights(this, lights);
}

void EntWithMesh::makeEngineTrails()
{
    if (m_engineTrails != nullptr || m_static == nullptr)
        return;
    const EngineTrailStatic* type = engineTrailStaticFind(m_static);
    if (type == nullptr || type->getNumNozzles() == 0)
        return;
    // The trails start and stop with the engine's use, which they follow.
    m_engineTrails = new EngineTrailSystem(this, type, engineTrailNozzleStacks(*type, m_hierarchy));
    m_engineTrails->followOwner(true);
    m_engineTrails->setTrailState(EngineTrailSystem::TS_Auto);
}

void EntWithMesh::deleteEngineTrails()
{
    delete m_engineTrails;
    m_engineTrails = nullptr;
}

void EntWithMesh::SetPreciseSelection()
{
    // The plain target has to exist before deleteSelTargs(false) falls back to it: when neither
    // kind below fits, it stays the current target.
    if (m_plainSelTarg == nullptr)
        m_plainSelTarg = new SelTarg;
    deleteSelTargs(false);
    // Triangle picking is preferred; a hierarchy unsuitable for it gets oriented boxes, provided
    // it has static data.
    if (m_static != nullptr && PreciseSelTarg::suitableHierarchy(m_hierarchy)) {
        const PickBand band = preciseSelectionBand(*m_static);
        m_selTarg = new PreciseSelTarg(band.triangleLimit, band.boxLimit, m_hierarchy);
    } else if (m_static != nullptr && m_hierarchy != nullptr && m_hierarchy->getStatic() != nullptr) {
        m_selTarg = new OBBSelTarg(boxSelectionReach(*m_static), m_hierarchy);
    }
}

SelTarg* EntWithMesh::getSelTarg() const { return m_selTarg; }

SelTarg* EntWithMesh::getMetaSelTarg() const { return m_metaSelTarg; }

void EntWithMesh::computeSelTarg(const Camera* camera)
{
    if (m_selTarg == nullptr)
        return;
    m_selTargOrientation = getCoordSys();
    const matrix3& orientation = m_selTargOrientation;
    // Vectors are rows here: the sphere's local centre is multiplied by the orientation on its
    // right, then moved to the object's position.
    const vector3 centre =
        (m_static != nullptr ? m_static->boundingSphere.Center : vector3::zero) * orientation + getPosition();
    const bool plain = m_selTarg == m_plainSelTarg;
    // The size adjustment of this frame's distance: the box kinds grow the geometry by 1 + it, as
    // the mesh is drawn.
    computeDscl(m_distanceToCamera);
    // Needs the m_currentDscl just computed. Only the plain target is centred on the bounding
    // sphere; the others get the object's own position, as they were built with the hierarchy.
    m_selTarg->compute(plain ? centre : getPosition(), boundingSphere.Radius, orientation, m_currentDscl, camera);
    m_metaSelTarg = nullptr;
    if (m_entType == EntType::Ship) {
        if (Squadron* squadron = Squadron::ofShip(this))
            squadron->addShipToSelection(this);
    }
}

// Sets the fraction by which the mesh is enlarged at a distance, blending from dscl to dsclFar
// between the two ranges. With dscl 0.0002, dsclFar 0.0001 and ranges 1000 and 3000, a distance of
// 2000 gives scale 0.00015 and a result of 0.3, so the mesh is drawn 1.3 times its size.
void EntWithMesh::computeDscl(float distance)
{
    m_currentDscl = 0.0f;
    const EntStatic* type = m_static;
    if (!g_bUseNLips || type == nullptr)
        return;
    float scale = type->dscl;
    if (distance > type->dsclFarRange) {
        scale = type->dsclFar;
    } else if (distance > type->dsclRange) {
        // Cannot be zero: this branch is reached only with dsclRange < distance <= dsclFarRange.
        const float range = type->dsclFarRange - type->dsclRange;
        scale = type->dsclFar + (type->dscl - type->dsclFar) * (1.0f - (distance - type->dsclRange) / range);
    }
    switch (m_entType) {
    case EntType::Ship:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::Missile:
    case EntType::SubSystem:
        // A negative product becomes 0, so the adjustment can enlarge an object but not shrink it.
        m_currentDscl = scale * distance > 0.0f ? scale * distance : 0.0f;
        break;
    default:
        break;
    }
}

void EntWithMesh::render(const Camera* camera, MeshRenderProxy& proxy)
{
    // The fade is not asked for here; customRender takes its alpha from getMeshAlpha.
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

// False means the type refuses a dot (representation 1). Only representation 3 batches a point;
// other values, and an object without static data, return true with nothing drawn.
bool EntWithMesh::renderDot(const Camera*, const vector4& colour, float size)
{
    const int32_t representation = m_static != nullptr ? m_static->SMRepresentation : 0;
    if (representation == 1)
        return false;
    if (representation == 3) {
        const vector3& at = getPosition();
        DotManager::i()->batchPoint(vector4(at.x, at.y, at.z, 1.0f), colour, size, srcalphaBlend, invsrcalphaBlend);
    }
    return true;
}

namespace {

// The distance from the camera's eye to a point; the object's camera distance without a camera.
float TrueDistance(const Camera* camera, const vector3& at, float otherwise)
{
    if (camera == nullptr)
        return otherwise;
    const vector3 d = at - camera->getPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// Builds the root transform that renderMesh reads, so it has to run before it: orientation in the
// first three rows, position in the fourth.
void EntWithMesh::renderStart(const Camera*, MeshRenderProxy& proxy)
{
    m_lastRenderedFrame = proxy.frameCounter;
    const matrix3 orientation = getCoordSys();
    m_rootTransform = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        m_rootTransform.PutVector3InRow(row, orientation.GetRow(row));
    m_rootTransform.PutVector3InRow(3, getPosition());
    // Uses the adjustment left by the last computeDscl call, the one computeSelTarg also picks
    // with; nothing here refreshes it.
    m_rootTransform.Scale(1.0f + m_currentDscl);
}

void EntWithMesh::renderMesh(const Camera* camera, MeshRenderProxy& proxy, uint32_t lod, float alpha,
                             const vector4& fog, int32_t mode)
{
    if (m_hierarchy == nullptr)
        return;
    // Detail fading follows the distance to the camera being drawn for, which may differ from the
    // stored m_distanceToCamera.
    const float distance = TrueDistance(camera, getPosition(), m_distanceToCamera);
    const float fade = m_static != nullptr ? m_static->computeGreebleAlpha(distance) : 1.0f;
    renderMesh(camera, proxy, lod, alpha, fade, fog, mode);
}

void EntWithMesh::renderMesh(const Camera* camera, MeshRenderProxy& proxy, uint32_t lod, float alpha,
                             float detailAlpha, const vector4& fog, int32_t mode)
{
    if (m_hierarchy != nullptr)
        m_hierarchy->render(camera, m_rootTransform, proxy, meshInstance, lod, alpha, detailAlpha, fog, mode);
}

uint32_t EntWithMesh::getLOD(const Camera* camera) const
{
    // The level in use is passed along with the distance; customRender stores the answer back into
    // currentLOD for the next call.
    return m_static != nullptr ? m_static->computeLOD(TrueDistance(camera, getPosition(), m_distanceToCamera), currentLOD)
                               : 0;
}

void EntWithMesh::customRender(const Camera* camera, MeshRenderProxy& proxy)
{
    // Order matters: the transform first, then the level, since renderMesh is handed both.
    renderStart(camera, proxy);
    currentLOD = getLOD(camera);
    vector4 fog(0.0f, 0.0f, 0.0f, 0.0f);
    computeFogColour(fog);
    renderMesh(camera, proxy, currentLOD, getMeshAlpha(), fog, 3);
    renderEnd(camera, proxy);
}

int32_t EntWithMesh::checkMeshInView(const Camera*, float* alpha) const
{
    // This return leaves alpha unwritten, so a caller must not read it after MIV_None.
    if (isLocalFlagSet(LF_Hidden) || isLocalFlagSet(LF_OutOfView) || isNewborn())
        return MIV_None;
    // Set before the other returns, so an object without static data or in the sensors view
    // reports full alpha.
    if (alpha != nullptr)
        *alpha = 1.0f;
    if (m_static == nullptr)
        return MIV_Mesh;
    if (SensorsManager::isEnabled()) {
        // Complements renderDot, which refuses representation 1. Returning before the blink test
        // means such a mesh does not blink when selected.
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
    // With a reach of 1000 and a dot limit of 5000, a distance of 3000 gives the dot and 5000
    // already gives MIV_Far.
    if (distance > reach && hasSize)
        return distance < m_static->dotRenderLimit ? MIV_Dot : MIV_Far;
    // The mesh fades over the last fifth of its reach: with a reach of 1000 the fade starts at
    // 800, and at 900 alpha is (1000 - 900) / 200 = 0.5.
    const float fadeFrom = 0.8f * reach;
    // Past the reach (a target without size still draws the mesh) the fade stays at nothing.
    if (alpha != nullptr && distance > fadeFrom && reach > 0.0f)
        *alpha = distance >= reach ? 0.0f : (reach - distance) / (reach - fadeFrom);
    return MIV_Mesh;
}

// Gives the distances for triangle and box picking. An explicit limit wins, so 500 gives 500 and
// 4000; next come the type's detail distances, with fixed values when it has none or its
// greeblesOff is 0.
EntWithMesh::PickBand EntWithMesh::preciseSelectionBand(const EntStatic& type)
{
    if (type.preciseSelectionLimit > 0.0f)
        return {type.preciseSelectionLimit, 8.0f * type.preciseSelectionLimit};
    if (type.greeblesOff == 0 || type.upLOD.empty())
        return {1000.0f, 8000.0f};
    // A single detail distance leaves no triangle range; it serves as the box limit.
    if (type.upLOD.size() == 1)
        return {0.0f, type.upLOD[0]};
    return {type.upLOD[0], type.upLOD[1]};
}

// Follows the same precedence as preciseSelectionBand, but box picking has just one limit: detail
// distances of 1500 and 6000 give 1500.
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
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return TeamColourRegistry::neutral();
    uint32_t handle = TeamColourRegistry::INVALID_HANDLE;
    // The object's own handle is used in this mode, and one beyond the registry is reset to 0 for
    // good, which is why this method is not const. Otherwise the owner's handle counts, and an
    // object without an owner passes INVALID_HANDLE.
    if (s_useOriginalTeamColour) {
        if (m_teamColourHandle >= registry->count())
            m_teamColourHandle = 0;
        handle = m_teamColourHandle;
    } else if (m_playerOwner != nullptr) {
        handle = m_playerOwner->m_teamColourHandle;
    }
    return registry->GetTeamColour(handle);
}

void EntWithMesh::updateJointTxfm()
{
    if (m_hierarchy != nullptr)
        m_hierarchy->updateJointTxfm();
}

// Returns 0 for the current player's own, 1 for an ally's and 2 for anything else.
int32_t EntWithMesh::overlayRelation(const Player* owner)
{
    const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    // The null test keeps an unowned object from counting as the player's own when there is no
    // current player either.
    if (owner != nullptr && owner == current)
        return 0;
    if (owner != nullptr && current != nullptr && Alliance::isAllied(owner->getPlayerIndex(), current->getPlayerIndex()))
        return 1;
    return 2;
}

vector4 EntWithMesh::getHighlightColour() const
{
    vector4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    // The hook is optional and may decline by returning false; whatever it wrote to colour is then
    // dropped for plain white.
    if (SubSystemOverlayHooks::healthColour != nullptr &&
        SubSystemOverlayHooks::healthColour(overlayRelation(m_playerOwner), colour))
        return colour;
    return vector4(1.0f, 1.0f, 1.0f, 1.0f);
}
