// The background effects following the camera: each frame at three quarters of the primary
// camera's far clip distance along their directions.
#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/BackgroundFX.h"

void BackgroundFX::Update(const Camera&)
{
    FXManager* effects = FXManager::Instance();
    if (effects == nullptr)
        return;
    const CameraInfo& camera = Camera::m_primaryCam;
    const float distance = 0.75f * camera.farClip;
    for (Entry& entry : m_entries) {
        if (!entry.active || effects->ObjectIsDead(entry.handle)) {
            entry.handle = FXManager::Handle();
            entry.active = false;
            continue;
        }
        matrix4 transform = matrix4::ident;
        for (int r = 0; r < 3; ++r)
            transform.PutVector3InRow(r, entry.orientation.GetRow(r));
        transform.PutVector3InRow(3, camera.eye + entry.direction * distance);
        effects->ObjectSetTransform(entry.handle, transform);
        effects->ObjectSetVisible(entry.handle, true);
        effects->ObjectForceDynamicsUpdate(entry.handle);
    }
}
