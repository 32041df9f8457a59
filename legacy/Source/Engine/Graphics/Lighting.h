// The lighting hooks the legacy world pass calls around lit drawing: the view's rotation for the
// lighting modifier, and the modifier announced on the geometry and material lists while lit
// drawing runs. Game thread only.
#pragma once

#include "Source/Mathlib/matrix4.h"

// Stores the view with a zero translation row, transposed: the inverse of its rotation.
void lightSetViewTransform(const matrix4& view);
// The inverse view rotation the last lightSetViewTransform stored (the identity before any).
const matrix4& lightInverseViewRotation();
// Adds the lighting modifier to the geometry and material modifier lists; true.
bool lightBegin();
// Removes it from both; true.
bool lightEnd();
