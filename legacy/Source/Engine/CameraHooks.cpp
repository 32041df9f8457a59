// The legacy cameras' side of the simulation's hooks, as far as they answer: a deleted object
// leaves the render lists, so does a ship a hold puts inside at once, and the drawn objects'
// distances are measured from the camera command's orbit camera. The shake, the docking flight's,
// the starting view and the tuning's hooks come with the legacy game frame.
#include "Source/Engine/CameraHooks.h"

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Viewer.h"

namespace {

// Off the lists, and out of the objects that left them this run.
void ObjectDeleted(Ent* ent)
{
    if (g_pViewer == nullptr)
        return;
    g_pViewer->removeFromRenderList(ent);
    g_pViewer->m_removedFromRenderList.remove(ent);
}

// Asleep inside its carrier the ship is not walked by the lists' update, so it is taken off them
// here; it comes back when it wakes at its launch.
void PutInside(Ent* ship)
{
    if (g_pViewer != nullptr && ship != nullptr)
        g_pViewer->removeFromRenderList(ship);
}

}  // namespace

void installCameraHooks()
{
    SimHooks::Camera& hooks = SimHooks::camera();
    hooks.objectDeleted = &ObjectDeleted;
    hooks.putInside = &PutInside;
    hooks.orbitCamera = []() -> const CameraOrbitTarget* {
        return g_pCameraCommand != nullptr ? g_pCameraCommand->getOrbitCamera() : nullptr;
    };
    hooks.position = [](const CameraOrbitTarget* camera) { return camera->getPosition(); };
}
