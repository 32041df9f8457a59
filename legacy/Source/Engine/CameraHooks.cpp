// The legacy cameras' side of the simulation's hooks, as far as they answer: a deleted object
// leaves the render lists, so does a ship a hold puts inside at once or a docking flight brings in
// (and a camera focused on it turns to its carrier), and the drawn objects' distances are measured
// from the camera command's orbit camera. The shake, the starting view and the tuning's hooks come
// with the legacy game frame.
#include "Source/Engine/CameraHooks.h"

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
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

// A docking flight's ship gone inside its carrier (not latched on the hull): asleep there, it is
// taken off the lists as the hold's own way in does; a camera following it turns to the carrier.
void DockedInside(Ship* ship, Ship* carrier)
{
    if (ship == nullptr || carrier == nullptr)
        return;
    if (g_pViewer != nullptr)
        g_pViewer->removeFromRenderList(ship);
    if (g_pCameraCommand == nullptr || ship->isLatched())
        return;
    const Selection* focus = g_pCameraCommand->getFocusSelection();
    if (focus != nullptr && focus->has(ship))
        g_pCameraCommand->focusToDistanceWithSpeed(0.0f, 0.0f, 1000.0f, *carrier, true);
}

}  // namespace

void installCameraHooks()
{
    SimHooks::Camera& hooks = SimHooks::camera();
    hooks.objectDeleted = &ObjectDeleted;
    hooks.putInside = &PutInside;
    hooks.dockedInside = &DockedInside;
    hooks.orbitCamera = []() -> const CameraOrbitTarget* {
        return g_pCameraCommand != nullptr ? g_pCameraCommand->getOrbitCamera() : nullptr;
    };
    hooks.position = [](const CameraOrbitTarget* camera) { return camera->getPosition(); };
}
