// The legacy camera's least form: its values and the viewport's current camera.
#include "Source/Camera/Camera.h"

namespace {

Camera*& Current()
{
    static Camera* current = nullptr;
    return current;
}

}  // namespace

Camera::~Camera()
{
    if (Current() == this)
        Current() = nullptr;
}

// stand-in: qv_camera_prevel
Camera* Camera::getCurrent() { return Current(); }

// stand-in: qv_camera_prevel
void Camera::setCurrent(Camera* camera) { Current() = camera; }
