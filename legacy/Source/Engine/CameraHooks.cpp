// The legacy cameras' side of the simulation's hooks, as far as they answer: a deleted object
// leaves the render lists, and the drawn objects' distances are measured from the camera
// command's orbit camera. The shake, the docking, the starting view and the tuning's hooks come
// with the legacy game frame.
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

}  // namespace

void installCameraHooks()
{
    SimHooks::Camera& hooks = SimHooks::camera();
    hooks.objectDeleted = &ObjectDeleted;
    hooks.orbitCamera = []() -> const CameraOrbitTarget* {
        return g_pCameraCommand != nullptr ? g_pCameraCommand->getOrbitCamera() : nullptr;
    };
    hooks.position = [](const CameraOrbitTarget* camera) { return camera->getPosition(); };
}
