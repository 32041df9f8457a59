// The rendering core's matrix stacks, in place of OpenGL's old ones: ten stacks of 128 levels,
// one per matrix type. Every operation but the generators works on the top of the current stack;
// each change gives the level it changes a new revision (levels start at -1; revisions are drawn
// from one count for all levels of all stacks, skipping 0 and -1, so no two levels show the same
// revision for different matrices), so that a program uploads a matrix only when its revision
// moved.
//
// Matrices are 16 floats as OpenGL reads them: element 4c + r is column c, row r; the translation
// sits in elements 12 to 14 (the memory layout of matrix4). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

enum matrixType : int32_t {
    MATRIX_ModelView = 0,
    MATRIX_Projection = 1,
    MATRIX_Camera = 2,
    MATRIX_CameraProj = 3,
    MATRIX_LastCamera = 4,
    MATRIX_LastCameraProj = 5,
    MATRIX_KeyLight = 6,
    MATRIX_AltLight = 7,
    MATRIX_Spare8 = 8,
    MATRIX_Spare9 = 9,
    MATRIX_Count = 10,
};

constexpr int kMatrixStackDepth = 128;

typedef int32_t revMark;

// Selects the current stack; returns the previous one. A type outside 0 to 9 changes nothing.
matrixType GFX_matrixSetType(matrixType type);
// A push on a full stack is refused (reported once); a pop on level 0 stays there.
void GFX_matrixPush();
void GFX_matrixPop();
void GFX_matrixSetIdentity();
void GFX_matrixSet(const matrix4& m);
void GFX_matrixGet(matrix4& m);
// The top C becomes M x C (column-major algebra).
void GFX_matrixMultMatrix(const matrix4& m);
// The top multiplied on the right by a translation.
void GFX_matrixMultTranslate(float x, float y, float z);
void GFX_matrixMultOrthographic(float left, float right, float bottom, float top, float nearClip, float farClip);
void GFX_matrixMultOrthographic2D(float left, float right, float bottom, float top);

// The scene's three stacks (projection, camera, model-view) pushed together and popped together;
// the current stack is left as it was.
void GFX_sceneMatricesPush();
void GFX_sceneMatricesPop();
// A view's projection and camera matrices onto the tops of their stacks, the identity onto the
// model-view's; model-view is left current.
void GFX_sceneMatricesLoad(const matrix4& projection, const matrix4& view);

// The top matrix of a stack and the revision of its level (null for a type outside 0 to 9).
const matrix4* matrixGetPtr(matrixType type, revMark* revision);
// Every stack back to level 0, level 0 the identity (its revision bumped); stack 0 current.
void matrixResetMatrixStacks();
// The top level of a stack (-1 for a type outside 0 to 9).
int matrixGetDepth(matrixType type);

// The OpenGL frustum matrix in this storage; with a near or far distance of 0 or less the
// matrix is left untouched.
void GFX_matrixGenFrustum(matrix4& m, float left, float right, float bottom, float top, float nearClip, float farClip);
// A perspective projection of a sub-window: `window` holds the left, right, bottom and top edges
// as fractions 0 to 1 of the full view whose vertical field of view is `fov` degrees.
void GFX_matrixGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window);
