// The interpolation in this edition: the camera's actions are suspended while it tracks.
#include "Source/Camera/CameraInterpolation.h"

void CameraInterpolation::interpolate(CameraOrbitTarget& camera, const OrbitParameters& goal, float dt)
{
    camera.allowActions(false);
    track(camera, goal, dt);
    camera.allowActions(true);
    camera.update();
}
