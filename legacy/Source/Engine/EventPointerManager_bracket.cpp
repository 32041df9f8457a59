// The legacy event pointer's bracket: in view when the object's position is inside the game
// camera's frustum (the camera command's orbit camera, through the camera hooks), its picking
// target computed for that camera at the object's distance from it.
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerRenderParts.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimHooks/Camera.h"

// stand-in: qv_commandui_prevel
// The legacy picking target has no screen projection yet, so the bracket's least screen size and
// the sensors view's widening come with it.
bool EventPointerRenderParts::bracketInView(const Ent& ent, float size, SelTarg& bracket)
{
    const Camera* camera = SimHooks::camera().orbitCamera();
    const vector3 centre = ent.getPosition();
    if (camera == nullptr || !camera->getFrustum().insideFrustum(centre))
        return false;
    bracket.compute(camera, centre, ent.getCoordSys(), size, (centre - camera->getPosition()).length());
    return true;
}
