/*
 * Measures how large world objects appear through a camera, reading its matrices, field of view
 * and near clip without changing it. The world-space width goes through the view matrix and then
 * shares the camera-space calculation.
 */
#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"

#include <algorithm>

#include "Source/Mathlib/fastmath.h"

float cameraScreenSpaceSizeFromCameraSpace(const Camera* camera, const vector4& point, float size)
{
    const matrix4& p = camera->getProjectionMatrix();
    const float w = (point * p).w;
    return size * p.m[0] / w * 0.5f;
}

float cameraScreenSpaceSizeFromWorldSpace(const Camera* camera, const vector3& point, float size)
{
    const vector4 inCamera = vector4(point.x, point.y, point.z, 1.0f) * camera->getViewMatrix();
    return cameraScreenSpaceSizeFromCameraSpace(camera, inCamera, size);
}

float cameraCalculateArea(const Camera* camera, const vector3& point, float radius)
{
    // Points in front have negative camera z, so the sign is turned.
    const float depth = -(point * camera->getViewMatrix()).z;
    const float halfFOV = camera->getVerticalFOV() * 0.017453292f * 0.5f;
    // Radius 10 at depth 100 under 90 degrees gives s = 0.1, an area of about 0.031.
    const float s = radius / std::max(camera->getNearClip(), depth) / fmTan(halfFOV);
    return 3.1415927f * s * s;
}
