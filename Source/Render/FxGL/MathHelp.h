// The matrix helpers the effect styles and the particle dynamics build transforms with. Matrices
// are row-major with rows 0, 1, 2 the X, Y and Z axes and the translation in row 3.
//
// MakeAlignYAxis and MakeAlignZAxis normalise with the fast inverse square root (the magic
// 1597463007 less half the bits, then two Newton steps), which is what the effects have always
// drawn with; SetXAxis and its siblings divide by the true square root.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

namespace MathHelp {

// 1 / sqrt(x) by the bit trick and two Newton steps.
float FastInvSqrt(float x);
// v times FastInvSqrt(|v|^2); a zero vector gives `fallback`.
vector3 FastNormalise(const vector3& v, const vector3& fallback);

vector3 GetTranslation(const matrix4& m);
void SetTranslation(matrix4& m, const vector3& v);
void AddTranslation(matrix4& m, const vector3& v);
// m = m x T(v): for an affine m the rotation stays and v is added to the translation.
void TranslateSelf(matrix4& m, const vector3& v);

vector3 GetXAxis(const matrix3& m);
vector3 GetZAxis(const matrix3& m);
vector3 GetXAxis(const matrix4& m);
vector3 GetYAxis(const matrix4& m);
vector3 GetZAxis(const matrix4& m);
// The normalised vector into row 0, 1 or 2; a zero vector writes (0, 0, 1).
void SetXAxis(matrix4& m, const vector3& v);
void SetYAxis(matrix4& m, const vector3& v);
void SetZAxis(matrix4& m, const vector3& v);

// The identity with a rotation by `angle` radians in its upper 3 x 3.
void MakeRotateX(matrix4& m, float angle);
void MakeRotateY(matrix4& m, float angle);
void MakeRotateZ(matrix4& m, float angle);
// m = R x m: the rotation applied about m's own axis.
void Matrix4RotateX(matrix4& m, float angle);
void Matrix4RotateY(matrix4& m, float angle);
void Matrix4RotateZ(matrix4& m, float angle);

// An orthonormal basis whose Y axis is y (zero: (0, 1, 0)).
void MakeAlignYAxis(matrix3& m, const vector3& y);
// An orthonormal basis whose Z axis is z (zero: (0, 0, 1)), with `position` as translation.
void MakeAlignZAxis(matrix4& m, const vector3& z, const vector3& position);

}  // namespace MathHelp
