// The camera of the viewport being drawn, which the objects' drawing and zoom limit read without
// being handed one.
#include "Source/Camera/Camera.h"

namespace {

Camera*& Current()
{
    static Camera* current = nullptr;
    return current;
}

}  // namespace

Camera* Camera::getCurrent() { return Current(); }

void Camera::setCurrent(Camera* camera) { Current() = camera; }
