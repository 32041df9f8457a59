// The view volume of this edition's camera: taken from its projection matrix.
#include "Source/Camera/Camera.h"

void Camera::createFrustum(Frustum& f)
{
    f.setFromMatrix(m_projection);
    vector3 normal, up, right;
    getNormalVector(normal);
    getUpVector(up);
    getRightVector(right);
    f.transform(normal, up, right, getPosition());
}
