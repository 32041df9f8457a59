// The background effects following the legacy camera: its one view is the one the sky is drawn
// from, so the camera the camera command passes gives the eye and the far clip distance.
#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/BackgroundFX.h"

void BackgroundFX::Update(const Camera& camera) { Place(camera.getPosition(), camera.getFarClip()); }
