// The viewer's run in this edition: which objects the local player may see, the update of each
// kind of object with its placement in the render sub-views, and the order of the groups.
#include "Source/Engine/Viewer.h"

#include <cstdio>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A meshed object whose model is still drawn (fading out, or in): its visual's alpha is above 0.
bool HasVisibleMesh(Ent* ent)
{
    const EntWithMesh* mesh = ent->getEntMeshPtr();
    return mesh != nullptr && mesh->getMeshAlpha() > 0.0f;
}

// Index 0 stands in until the game settings have started. The caller also copes with a negative
// index.
int32_t LocalPlayerIndex()
{
    return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
}

// Whether the local player may see the object drawn.
bool VisibleToLocalPlayer(Ent* ent)
{
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    if (fog == nullptr || !fog->m_enabled || ent->isAlwaysInRenderList())
        return true;
    const int32_t local = LocalPlayerIndex();
    // A negative index names no player slot, so it counts as level 0 and leaves the decision to
    // the mesh test at the end; cast to unsigned, -1 would become 4294967295.
    const VisibilityLevel level = local < 0 ? VisibilityLevel(0) : ent->getVisibility().getVisibility(static_cast<uint32_t>(local));
    if (level == 2)
        return true;
    // Level 1 is enough only for objects whose static data allows it; the others fall through to
    // the mesh test.
    if (level == 1 && ent->getStatic() != nullptr && ent->getStatic()->visibleInSecondary)
        return true;
    // An object lost from sight stays listed while its mesh alpha is above 0, so it can fade out
    // instead of vanishing at once.
    return HasVisibleMesh(ent);
}

void WriteCameraInformation(const CameraOrbitTarget& camera)
{
    const vector3 target = camera.getParam().target;
    const vector3& eye = camera.getPosition();
    dbTracefAux("addCamera(\"OutputCamera\", {%f, %f, %f}, {%f, %f, %f})", target.x, target.y, target.z, eye.x, eye.y,
                eye.z);
    // Opening with "w" replaces an earlier file. An eye at (1, 2, 3) gives the line
    // -Camera_Eye=1.000000,2.000000,3.000000.
    FILE* file = std::fopen("QV2_CameraPos.txt", "w");
    if (file == nullptr)
        return;
    char line[80];
    std::snprintf(line, sizeof(line), "-Camera_Eye=%f,%f,%f\n", eye.x, eye.y, eye.z);
    std::fputs(line, file);
    std::snprintf(line, sizeof(line), "-Camera_Target=%f,%f,%f\n", target.x, target.y, target.z);
    std::fputs(line, file);
    std::fclose(file);
}

}  // namespace

// Placement ----------------------------------------------------------------------------------

void Viewer::placeInSubviews(Ent* ent, bool withDepth)
{
    // globalIndex serves here as the number of sub-views. With 0 the mask stays empty and the
    // object counts as off screen; with 1 the search below is skipped and the nearest stays 0.
    const int32_t views = Camera::m_primaryCam.globalIndex;
    const vector3 p = ent->getPosition();
    int nearest = 0;
    if (views >= 2) {
        float best = 0.0f;
        for (int i = 0; i < views && i < Camera::kMaxSubviews; ++i) {
            const float d = (Camera::m_subviewInfos[i].nearCentre - p).lengthSquared();
            if (i == 0 || d < best) {
                best = d;
                nearest = i;
            }
        }
    }
    if (withDepth) {
        if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
            const CameraInfo& view = Camera::m_subviewInfos[nearest];
            // The depth is measured along the nearest sub-view's direction, not as a straight-line
            // distance.
            mesh->computeDscl(dot(p, view.direction) - view.view[14]);
        }
    }
    // The sphere grows with the object's current scale, read after the mesh step above so that a
    // change made there counts: radius 10 at scale 0.5 is tested as 15.
    const float radius = ent->GetAOESphere().Radius * (1.0f + ent->getCurrentDscl());
    uint32_t mask = 0;
    for (int i = 0; i < views && i < Camera::kMaxSubviews; ++i) {
        if (Camera::m_subviewInfos[i].frustum.isSphereInside(p, radius))
            mask |= 1u << i;
    }
    // The low bits say which frustums hold the object, the bits from 24 up name the nearest
    // sub-view. Inside sub-views 0 and 2 and nearest to 2, the word is 5 | 2 << 24 = 0x02000005.
    // The nearest is chosen by distance alone, so its own frustum may miss the object.
    ent->setViewMask(mask | static_cast<uint32_t>(nearest) << 24);
    ent->setLocalFlag(Ent::LF_OutOfView, mask == 0);
    ent->computeSelTarg();
}

// Engine trails, burns and glows advance once per rendered frame for every object the viewer updates,
// newborn objects excepted, on the render clock.
static void UpdateEngineTrails(Ent* ent, float dt)
{
    EntWithMesh* mesh = ent->getEntMeshPtr();
    if (mesh != nullptr && !mesh->isNewborn())
        SimHooks::visuals().meshRenderUpdate(mesh, Interpolator::m_oldTime + Interpolator::m_renderTime, dt);
}

bool ShipMissileUpdate::Do(Ent* ent, float dt, bool visible) const
{
    // Trails run before the visibility test, so they keep advancing on an object this call leaves
    // off the lists.
    UpdateEngineTrails(ent, dt);
    if (HasVisibleMesh(ent))
        visible = true;
    if (!visible)
        return false;
    Viewer::placeInSubviews(ent, true);
    return true;
}

bool EntWithMeshUpdate::Do(Ent* ent, float dt, bool visible) const
{
    UpdateEngineTrails(ent, dt);
    if (!visible && !HasVisibleMesh(ent))
        return false;
    Viewer::placeInSubviews(ent, true);
    return true;
}

bool SubSystemUpdate::Do(Ent* ent, float dt, bool visible) const
{
    UpdateEngineTrails(ent, dt);
    // A subsystem the player cannot see by itself still goes on the list when its ship is there.
    // If a link from subsystem to ship is null, visible stays false.
    if (!visible) {
        const SubSystem* subsystem = ent->getSubSystemPtr();
        const HardPoint* hardPoint = subsystem != nullptr ? subsystem->getHardPoint() : nullptr;
        const Ship* ship = hardPoint != nullptr ? hardPoint->getShip() : nullptr;
        if (ship != nullptr)
            visible = ship->isInRenderList();
    }
    if (!visible && !HasVisibleMesh(ent))
        return false;
    Viewer::placeInSubviews(ent, true);
    return true;
}

bool GenericUpdate::Do(Ent* ent, float dt, bool visible) const
{
    UpdateEngineTrails(ent, dt);
    const EntWithMesh* mesh = ent->getEntMeshPtr();
    if (HasVisibleMesh(ent))
        visible = true;
    if (!visible)
        return false;
    // Meshes are placed with depth; weapon fire without a mesh is scaled from the primary camera
    // and gets no sub-view mask; anything else is placed without depth.
    if (mesh != nullptr) {
        Viewer::placeInSubviews(ent, true);
    } else if (WeaponFire* fire = ent->getWeaponFirePtr()) {
        fire->computeDscl(Camera::m_primaryCam.eye, Camera::m_primaryCam.direction);
    } else {
        Viewer::placeInSubviews(ent, false);
    }
    return true;
}

bool WeaponFireUpdate::Do(Ent* ent, float, bool visible) const
{
    // Weapon fire gets no trail update and no sub-view placement here, and the visibility passed
    // in is handed back unchanged.
    if (visible) {
        if (WeaponFire* fire = ent->getWeaponFirePtr())
            fire->computeDscl(Camera::m_primaryCam.eye, Camera::m_primaryCam.direction);
    }
    return visible;
}

template <class Functor>
void Viewer::updateRenderListStatus(const ViewerGroup& group, float dt, const Functor& functor)
{
    // An empty group returns before the camera request is looked at, so the request waits for the
    // first group with members.
    if (group.empty())
        return;
    if (g_bOutputCameraInformation) {
        if (m_camera != nullptr)
            WriteCameraInformation(*m_camera);
        // Cleared even without a camera, so a request is dropped rather than left pending.
        g_bOutputCameraInformation = false;
    }
    // A member can leave the group while the walk runs (a selection drops an object that leaves
    // the simulation), so walk by index over the group as it stands.
    for (uint32_t i = 0; i < group.count(); ++i) {
        Ent* ent = group[i];
        const bool visible = VisibleToLocalPlayer(ent);
        updateRenderListEnt(ent, functor.Do(ent, dt, visible));
    }
}

// One walk per update, for the groups' order (Viewer.cpp).
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const ShipMissileUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const EntWithMeshUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const SubSystemUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const GenericUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const WeaponFireUpdate&);

int Viewer::taskFunction(float dt)
{
    // The counts and the removed list describe a single run, so they restart before the groups are
    // walked; without a universe they stay zero and empty.
    numAddedToRenderList = 0;
    numRemovedFromRenderList = 0;
    m_removedFromRenderList.clear();
    if (universe != nullptr)
        updateGroups(dt);
    if (m_camera != nullptr) {
        // The camera's own update follows the groups, so the walk above reads the camera as it
        // stood before it.
        m_camera->allowActions(true);
        m_camera->update();
    }
    return 0;
}
