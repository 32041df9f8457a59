// The legacy orbit camera's update: this program has no camera actions, so the view is built from
// the placement as it stands, and the frustum the viewer culls by follows the new view (without it
// every object counts as seen, behind the eye too).
#include "Source/Camera/CameraOrbitTarget.h"

void CameraOrbitTarget::update()
{
    clampPlacement();
    const vector3 t = updateGetTarget();
    buildView(t, getDistance(), getRoll(), getDeclination(), getOrbit());
    Camera::update();
    createFrustum(m_frustum);
}
