/*
 * Keeps one fixed-depth stack of column-major 4x4 matrices per matrix type, all in one shared
 * state. GFX_matrixSetType selects a stack, and the push, pop, set and multiply calls then work on
 * the top of that stack, so callers that switch the type should put back the one it returned. Each
 * change of a top draws a new revision, which matrixGetPtr hands out with the matrix so that a
 * user can tell whether its copy is still current. The scene calls at the end handle projection,
 * camera and model-view together.
 */
#include "Source/Render/GL/gfxMatrix.h"

#include <cstdint>

#include "Source/Mathlib/fastmath.h"
#include "Source/Render/GL/gen3WS.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

struct MatrixStacks {
    int32_t type = 0;
    float stack[MATRIX_Count][kMatrixStackDepth][16];
    int32_t head[MATRIX_Count] = {};
    int32_t edits[MATRIX_Count][kMatrixStackDepth];
    // The last revision handed out. Revisions are drawn from this one count for every level of
    // every stack: a program remembers the mark of the matrix it uploaded, not its level, so two
    // levels that counted on their own could show the same mark for different matrices (a pop
    // back to a level whose count matched the one above would keep the matrix of the level above).
    int32_t serial = -1;
    // Set at the first refused push and not cleared again, so the message appears once and not
    // every frame.
    bool overflowReported = false;

    // Identity everywhere, revisions -1; written out here so that nothing depends on another
    // file's constants during static initialisation.
    MatrixStacks()
    {
        for (int t = 0; t < MATRIX_Count; ++t)
            for (int level = 0; level < kMatrixStackDepth; ++level) {
                for (int i = 0; i < 16; ++i)
                    stack[t][level][i] = (i % 5 == 0) ? 1.0f : 0.0f;
                edits[t][level] = -1;
            }
    }

    float* top() { return stack[type][head[type]]; }
    // The next revision: never 0 or -1, wrapping round to 1 after the largest.
    int32_t next()
    {
        serial = serial == INT32_MAX ? 1 : HELP_BumpRevision(serial);
        return serial;
    }
    void bump() { edits[type][head[type]] = next(); }
};

MatrixStacks gStacks;

bool ValidType(int type) { return type >= 0 && type < MATRIX_Count; }

// top = m x top, column-major.
void MultiplyTop(const float* m)
{
    float* c = gStacks.top();
    float result[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * k + row] * c[4 * col + k];
            // Built in a separate array because each result column needs all four old values of
            // that column in the top.
            result[4 * col + row] = sum;
        }
    for (int i = 0; i < 16; ++i)
        c[i] = result[i];
    gStacks.bump();
}

}  // namespace

matrixType GFX_matrixSetType(matrixType type)
{
    const auto previous = static_cast<matrixType>(gStacks.type);
    // An invalid type leaves the selection as it was and still returns the current one.
    if (ValidType(type))
        gStacks.type = type;
    return previous;
}

void GFX_matrixPush()
{
    int32_t& head = gStacks.head[gStacks.type];
    if (head + 1 >= kMatrixStackDepth) {
        // The push is refused, so that the matching pop keeps the stack's levels paired.
        if (!gStacks.overflowReported)
            dbTracefAux("Matrix stack %d is full (%d levels): push refused", gStacks.type, kMatrixStackDepth);
        gStacks.overflowReported = true;
        return;
    }
    // Must be taken before head moves, since top() follows head.
    const float* below = gStacks.top();
    ++head;
    float* above = gStacks.top();
    for (int i = 0; i < 16; ++i)
        above[i] = below[i];
    gStacks.bump();
}

void GFX_matrixPop()
{
    // No new revision is drawn: the level uncovered still holds its old matrix and the mark that
    // belongs to it. At level 0 a pop does nothing.
    int32_t& head = gStacks.head[gStacks.type];
    if (head > 0)
        --head;
}

void GFX_matrixSetIdentity() { GFX_matrixSet(matrix4::ident); }

void GFX_matrixSet(const matrix4& m)
{
    float* top = gStacks.top();
    for (int i = 0; i < 16; ++i)
        top[i] = m.m[i];
    gStacks.bump();
}

void GFX_matrixGet(matrix4& m)
{
    const float* top = gStacks.top();
    for (int i = 0; i < 16; ++i)
        m.m[i] = top[i];
}

void GFX_matrixMultMatrix(const matrix4& m) { MultiplyTop(m.m); }

void GFX_matrixMultTranslate(float x, float y, float z)
{
    float* c = gStacks.top();
    // Computes top x translation, where MultiplyTop puts its matrix on the left. With a top that
    // scales by 2, a move of x = 1 gives c[12] = 2. Only the last column changes, and each row
    // reads just its own entries, so no copy is needed.
    for (int row = 0; row < 4; ++row)
        c[12 + row] = x * c[row] + y * c[4 + row] + z * c[8 + row] + c[12 + row];
    gStacks.bump();
}

void GFX_matrixMultOrthographic(float left, float right, float bottom, float top, float nearClip, float farClip)
{
    float o[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Opposite edges must differ, or these divide by zero. For left 0 and right 800, o[0] is
    // 0.0025 and o[12] is -1, so x = 0 lands on -1 and x = 800 on 1.
    o[0] = 2.0f / (right - left);
    o[5] = 2.0f / (top - bottom);
    o[10] = -2.0f / (farClip - nearClip);
    o[12] = -(right + left) / (right - left);
    o[13] = -(top + bottom) / (top - bottom);
    o[14] = -(farClip + nearClip) / (farClip - nearClip);
    MultiplyTop(o);
}

void GFX_matrixMultOrthographic2D(float left, float right, float bottom, float top)
{
    GFX_matrixMultOrthographic(left, right, bottom, top, -1.0f, 1.0f);
}

const matrix4* matrixGetPtr(matrixType type, revMark* revision)
{
    if (!ValidType(type))
        return nullptr;
    const int32_t head = gStacks.head[type];
    if (revision != nullptr)
        *revision = gStacks.edits[type][head];
    static_assert(sizeof(matrix4) == sizeof(gStacks.stack[0][0]), "a stack level is one matrix4");
    // Points into the live stack, so later changes to that level show through it; copy the matrix
    // to keep it.
    return reinterpret_cast<const matrix4*>(gStacks.stack[type][head]);
}

void matrixResetMatrixStacks()
{
    gStacks.type = 0;
    for (int t = 0; t < MATRIX_Count; ++t) {
        gStacks.head[t] = 0;
        for (int i = 0; i < 16; ++i)
            gStacks.stack[t][0][i] = (i % 5 == 0) ? 1.0f : 0.0f;
        // The count goes on instead of starting over, so marks remembered from before the reset do
        // not match the new identities. Higher levels need no reset, as a push overwrites them
        // before use.
        gStacks.edits[t][0] = gStacks.next();
    }
}

int matrixGetDepth(matrixType type) { return ValidType(type) ? gStacks.head[type] : -1; }

void GFX_matrixGenFrustum(matrix4& m, float left, float right, float bottom, float top, float nearClip, float farClip)
{
    // Leaves m untouched, so the caller keeps whatever it held.
    if (nearClip <= 0.0f || farClip <= 0.0f)
        return;
    m = matrix4();
    m.m[0] = 2.0f * nearClip / (right - left);
    m.m[5] = 2.0f * nearClip / (top - bottom);
    m.m[8] = (right + left) / (right - left);
    m.m[9] = (top + bottom) / (top - bottom);
    // With near 1 and far 3 this is -2 and m[14] is -3: z = -1 gives depth -1, and z = -3 gives 3
    // / 3 = 1.
    m.m[10] = -(farClip + nearClip) / (farClip - nearClip);
    m.m[11] = -1.0f;
    m.m[14] = -2.0f * farClip * nearClip / (farClip - nearClip);
}

void GFX_matrixGenPerspectiveWindow(matrix4& m, float fov, float aspect, float nearClip, float farClip, vector4& window)
{
    // Half the vertical angle, from degrees to radians: a fov of 90 gives tan 45 = 1, so h equals
    // nearClip.
    const float h = fmTan(fov * 3.1415927f / 360.0f) * nearClip;
    const float w = h * aspect;
    // The window holds left, right, bottom and top as fractions of the full view: 0, 1, 0, 1 gives
    // all of it, and 0, 0.5, 0, 1 gives the left half, from -w to 0.
    GFX_matrixGenFrustum(m, window.x * 2.0f * w - w, window.y * 2.0f * w - w, window.z * 2.0f * h - h,
                         window.w * 2.0f * h - h, nearClip, farClip);
}

void GFX_sceneMatricesPush()
{
    const matrixType previous = GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixPush();
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSetType(previous);
}

void GFX_sceneMatricesPop()
{
    const matrixType previous = GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();
    GFX_matrixSetType(previous);
}

void GFX_sceneMatricesLoad(const matrix4& projection, const matrix4& view)
{
    // Overwrites the three tops, so push first if the old matrices are needed again. Model-view
    // stays selected afterwards; the previous type is not put back.
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSet(projection);
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixSet(view);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}
