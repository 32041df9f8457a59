// The background effects following the camera: the primary camera's record of this frame.
#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/BackgroundFX.h"

void BackgroundFX::Update(const Camera&) { Place(Camera::m_primaryCam.eye, Camera::m_primaryCam.farClip); }
