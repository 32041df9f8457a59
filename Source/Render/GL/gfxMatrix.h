// Projection generators: they write the given matrix without touching the matrix stacks.
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

// The OpenGL frustum matrix in this storage; with a near or far distance of 0 or less the
// matrix is left untouched.
void GFX_matrixGenFrustum(matrix4& m, float left, float right, float bottom, float top, float nearClip, float farClip);
// A perspective projection of a sub-window: `window` holds the left, right, bottom and top edges
// as fractions 0 to 1 of the full view whose vertical field of view is `fov` degrees.
void GFX_matrixGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window);
