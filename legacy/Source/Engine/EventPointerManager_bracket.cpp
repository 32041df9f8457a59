// The legacy event pointer's bracket: in view when the object's position is inside the game
// camera's frustum (the camera command's orbit camera, through the camera hooks), its picking
// target the screen circle of the bracket's size around it for that camera. A far object's bracket
// keeps a least screen size so the player can still find it, and the sensors view draws it wider
// the nearer its camera is zoomed in.
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerRenderParts.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Mathlib/fastmath.h"

bool EventPointerRenderParts::bracketInView(const Ent& ent, float size, SelTarg& bracket)
{
    const Camera* camera = SimHooks::camera().orbitCamera();
    const vector3 centre = ent.getPosition();
    if (camera == nullptr || !camera->getFrustum().insideFrustum(centre))
        return false;
    bracket.compute(centre, size, matrix3::ident, 0.0f, camera);
    if (bracket.m_screenRadius < 0.04f)
        bracket.m_screenRadius = 0.04f;
    if (SensorsManager::isEnabled() && g_pCameraCommand != nullptr) {
        const float d = g_pCameraCommand->getDistance();
        const float low = g_pCameraCommand->getMinDistance();
        const float high = g_pCameraCommand->getMaxDistance();
        if (high != low)
            bracket.m_screenRadius += 0.031f * fmSin(-1.5707964f * (d - low) / (high - low));
    }
    return true;
}
