// The legacy event pointer's bracket: in view when the object's position is inside the game
// camera's frustum (the camera command's orbit camera, through the camera hooks), its picking
// target the screen circle of the bracket's size around it for that camera.
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerRenderParts.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimHooks/Camera.h"

// The bracket's least screen size and the sensors view's widening come with the legacy interface.
// stand-in: qv_commandui_prevel
bool EventPointerRenderParts::bracketInView(const Ent& ent, float size, SelTarg& bracket)
{
    const Camera* camera = SimHooks::camera().orbitCamera();
    const vector3 centre = ent.getPosition();
    if (camera == nullptr || !camera->getFrustum().insideFrustum(centre))
        return false;
    bracket.compute(centre, size, matrix3::ident, 0.0f, camera);
    return true;
}
