/*
 * Fills the simulation's hook table so that its calls reach the global camera command and viewer.
 * The handlers look these globals up at call time, so installing the hooks needs no camera yet,
 * and a request made while there is none is dropped. The tuning hooks point straight at the load
 * and unload functions.
 */
#include "Source/Engine/CameraHooks.h"

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Viewer.h"

namespace {

void DeathShake(float amount)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->setDeathShake(amount);
}

void DockedInside(Ship* lead, Ship* carrier)
{
    if (lead == nullptr || carrier == nullptr)
        return;
    // The ship leaves the render list whether or not the camera was on it; the move to the carrier
    // below needs a focused, unlatched ship.
    if (g_pViewer != nullptr)
        g_pViewer->removeFromRenderList(lead);
    if (g_pCameraCommand != nullptr && !lead->isLatched() && MainUIImpl::i()->m_cameraFocus.has(lead))
        g_pCameraCommand->focusToDistanceWithSpeed(0.0f, 0.0f, 1000.0f, *carrier, true);
}

void FocusOnPoint(const vector3& target, const vector3& eye)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focusOnPointGivenEye(target, eye, false, true);
}

}  // namespace

void installCameraHooks()
{
    SimHooks::Camera& hooks = SimHooks::camera();
    hooks.deathShake = &DeathShake;
    hooks.focusOnPoint = &FocusOnPoint;
    hooks.dockedInside = &DockedInside;
    hooks.loadTweaks = &cameraTweakablesStartup;
    hooks.unloadTweaks = &cameraTweakablesShutdown;
    hooks.orbitCamera = []() -> const CameraOrbitTarget* {
        return g_pCameraCommand != nullptr ? g_pCameraCommand->getOrbitCamera() : nullptr;
    };
    // Reads through the pointer unchecked, so a null from orbitCamera must not be passed here.
    hooks.position = [](const CameraOrbitTarget* camera) { return camera->getPosition(); };
}
