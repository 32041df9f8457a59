// The legacy interpolation: nothing is suspended while the camera tracks, having no actions.
#include "Source/Camera/CameraInterpolation.h"

void CameraInterpolation::interpolate(CameraOrbitTarget& camera, const OrbitParameters& goal, float dt)
{
    track(camera, goal, dt);
    camera.update();
}
