// Projection of a camera's sub-window, and the legacy program's screen sizes of world objects,
// which its level-of-detail and labelling choices are made by.
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;

// As in the current program (CameraUtil.cpp): the OpenGL frustum layout in row-vector storage.
void cameraGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window);

// Half the projected width, in normalised device units, of `size` at the world point `point`:
// size * P[0][0] / w * 0.5 with w the point's clip-space w under the camera's projection P.
float cameraScreenSpaceSizeFromWorldSpace(const Camera* camera, const vector3& point, float size);
// The same for a point already in camera space.
float cameraScreenSpaceSizeFromCameraSpace(const Camera* camera, const vector4& point, float size);
// The screen area of a sphere: pi * s^2 with s = radius / depth / tan(half the vertical field of
// view), the depth never nearer than the near clip (a point behind it counts as on it).
float cameraCalculateArea(const Camera* camera, const vector3& point, float radius);
