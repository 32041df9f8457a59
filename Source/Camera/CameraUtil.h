// Projection of a camera's sub-window.
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

// A perspective projection (the OpenGL frustum layout in row-vector storage: element 11 is -1,
// element 15 is 0) for `window` = (left, right, bottom, top), fractions 0 to 1 of the full view
// whose vertical field of view is `fov` degrees. With a near or far distance of 0 or less `m` is
// left as it was.
void cameraGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window);
