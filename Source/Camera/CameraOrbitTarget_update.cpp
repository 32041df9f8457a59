// The orbit camera's update in this edition: the playing camera action, when actions are allowed,
// blends into the distance, roll, declination and orbit the view is built from.
#include "Source/Camera/CameraOrbitTarget.h"

#include "Source/Engine/CameraQV.h"

void CameraOrbitTarget::update()
{
    CamActions* actions = m_allowActions ? CameraQV::getActions() : nullptr;
    clampPlacement();
    const vector3 t = updateGetTarget();
    float d = getDistance();
    float r = getRoll();
    float dl = getDeclination();
    float o = getOrbit();
    if (actions != nullptr && m_cameraMode == CameraMode_Orbit) {
        d = actions->affectParamFloat("zoom", "zoom_blend", d);
        if (!m_useInputMatrix) {
            r = actions->affectParamFloat("roll", "roll_blend", r);
            dl = actions->affectParamFloat("decl", "decl_blend", dl);
            o = actions->affectParamFloat("orbit", "orbit_blend", o);
        }
    }
    buildView(t, d, r, dl, o);
    Camera::update();
}
