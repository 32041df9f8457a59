// The legacy viewer's run: which objects the local player may see, the update of each kind of
// object against the one camera's frustum, and the order of the groups.
#include "Source/Engine/Viewer.h"

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

namespace {

// A meshed object whose model is still drawn (fading out, or in): its alpha is above 0.
bool HasVisibleMesh(Ent* ent)
{
    const EntWithMesh* mesh = ent->getEntMeshPtr();
    return mesh != nullptr && mesh->getMeshAlpha() > 0.0f;
}

// Whether the player may see the object drawn: always while the fog of war is off, or for a type
// drawn whatever is seen of it; otherwise seen, detected by secondary sensors where its type shows
// then, or still fading.
bool VisibleTo(const Player* player, Ent* ent)
{
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    if (fog == nullptr || !fog->m_enabled || ent->isAlwaysInRenderList())
        return true;
    const VisibilityLevel level =
        player != nullptr ? ent->getVisibility().getVisibility(static_cast<uint32_t>(player->getPlayerIndex())) : VisNone;
    if (level == VisFull)
        return true;
    if (level == VisSecondary && ent->getStatic() != nullptr && ent->getStatic()->visibleInSecondary)
        return true;
    return HasVisibleMesh(ent);
}

// The culled flag: set when the object's sphere, grown by its scale for distance, is not inside
// the camera's frustum.
void Cull(Ent* ent, const Camera& camera)
{
    const float radius = ent->getBoundingSphere().Radius * (1.0f + ent->getCurrentDscl());
    ent->setLocalFlag(Ent::LF_OutOfView, !camera.getFrustum().isSphereInside(ent->getPosition(), radius));
}

// Engine trails advance once a drawn frame for every meshed object but a newborn, on the render
// clock.
void UpdateEngineTrails(Ent* ent, float dt)
{
    EntWithMesh* mesh = ent->getEntMeshPtr();
    if (mesh == nullptr || mesh->isNewborn())
        return;
    if (EngineTrailSystem* trails = mesh->getEngineTrails())
        trails->update(Interpolator::m_oldTime + Interpolator::m_renderTime, dt);
}

// Weapon fire's scale for distance, by the camera's eye and the direction it looks in.
void ComputeFireDscl(Ent* ent, const Camera& camera)
{
    if (ent->getEntType() != EntType::WeaponFire)
        return;
    vector3 forward;
    camera.getNormalVector(forward);
    static_cast<WeaponFire*>(ent)->computeDscl(camera.getPosition(), forward);
}

}  // namespace

bool ShipMissileUpdate::Do(Ent* ent, const Camera& camera, float dt, bool visible) const
{
    if (!visible && HasVisibleMesh(ent))
        visible = true;
    UpdateEngineTrails(ent, dt);
    if (visible) {
        ent->computeSelTarg(&camera);
        Cull(ent, camera);
    }
    return visible;
}

bool WeaponFireUpdate::Do(Ent* ent, const Camera& camera, float, bool visible) const
{
    if (visible)
        ComputeFireDscl(ent, camera);
    return visible;
}

bool EntWithMeshUpdate::Do(Ent* ent, const Camera& camera, float, bool visible) const
{
    if (!visible && !HasVisibleMesh(ent))
        return false;
    ent->computeSelTarg(&camera);
    Cull(ent, camera);
    return true;
}

bool SubSystemUpdate::Do(Ent* ent, const Camera& camera, float dt, bool visible) const
{
    // A subsystem the player cannot see is drawn while its ship is.
    if (!visible) {
        const SubSystem* subsystem = ent->getSubSystemPtr();
        const Ship* ship = subsystem != nullptr ? subsystem->getShip() : nullptr;
        visible = ship != nullptr && ship->isInRenderList();
    }
    return EntWithMeshUpdate().Do(ent, camera, dt, visible);
}

bool GenericUpdate::Do(Ent* ent, const Camera& camera, float dt, bool visible) const
{
    if (HasVisibleMesh(ent))
        visible = true;
    UpdateEngineTrails(ent, dt);
    if (!visible)
        return false;
    ent->computeSelTarg(&camera);
    if (ent->getEntMeshPtr() == nullptr)
        ComputeFireDscl(ent, camera);
    Cull(ent, camera);
    return true;
}

template <class Functor>
void Viewer::updateRenderListStatus(const ViewerGroup& group, float dt, const Functor& functor)
{
    const Player* player = m_player != nullptr ? m_player : universe->getCurrentPlayer();
    for (size_t i = 0; i < group.size(); ++i) {
        Ent* ent = group[i];
        updateRenderListEnt(ent, functor.Do(ent, *m_camera, dt, VisibleTo(player, ent)));
    }
}

// The updates the groups' walk (Viewer.cpp) uses.
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const ShipMissileUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const WeaponFireUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const EntWithMeshUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const SubSystemUpdate&);
template void Viewer::updateRenderListStatus(const ViewerGroup&, float, const GenericUpdate&);

int Viewer::taskFunction(float dt)
{
    numAddedToRenderList = 0;
    numRemovedFromRenderList = 0;
    m_removedFromRenderList.clear();
    if (universe == nullptr || m_camera == nullptr)
        return 0;
    updateGroups(dt);
    m_camera->update();
    return 0;
}
