// Matrices and the viewport: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// stand-in: qv_rgl
void rglSetIdentity() { }

// stand-in: qv_rgl
void rglSetMatrix(matrix4 const&) { }

// stand-in: qv_rgl
void rglGetMatrix(matrix4&) { }

// stand-in: qv_rgl
void rglPushMatrix() { }

// stand-in: qv_rgl
void rglPopMatrix() { }

// stand-in: qv_rgl
void rglMultMatrix(matrix4 const&) { }

// stand-in: qv_rgl
void rglMultTranslate(float, float, float) { }

// stand-in: qv_rgl
void rglMultRotation(float, float, float, float) { }

// stand-in: qv_rgl
void rglMultScale(float, float, float) { }

// stand-in: qv_rgl
void rglGenIdentity(matrix4&) { }

// stand-in: qv_rgl
void rglGenRotation(matrix4&, vector3 const&, float) { }

// stand-in: qv_rgl
void rglGenPerspectiveWindow(matrix4&, float, float, float, float, vector4&) { }

// stand-in: qv_rgl
void rglGenPerspective(matrix4&, float, float, float, float) { }

// stand-in: qv_rgl
void rglGenOrthographic(matrix4&, float, float, float, float, float, float) { }

// stand-in: qv_rgl
void rglMultPerspective(float, float, float, float) { }

// stand-in: qv_rgl
void rglMultOrthographic(float, float, float, float, float, float) { }

// stand-in: qv_rgl
void rglMultOrthographic2D(float, float, float, float) { }

// stand-in: qv_rgl
void rglMultLookAt(vector3 const&, vector3 const&, vector3 const&) { }

// stand-in: qv_rgl
void rglGenLookAt(matrix4&, vector3 const&, vector3 const&, vector3 const&) { }

// The matrix mode and the viewport in the least form the default state and its re-issue need.

// stand-in: qv_rgl
void rglSetViewport(int x, int y, int width, int height)
{
    glState& s = rglState;
    const bool same = s.viewX == x && s.viewY == y && s.viewWidth == width && s.viewHeight == height;
    if (same && !s.inList)
        return;
    if (!s.inList) {
        s.viewX = x;
        s.viewY = y;
        s.viewWidth = width;
        s.viewHeight = height;
    }
    rglGL.glViewport(x, y, width, height);
}

// stand-in: qv_rgl
void rglGetViewport(int* x, int* y, int* width, int* height)
{
    if (x != nullptr)
        *x = rglState.viewX;
    if (y != nullptr)
        *y = rglState.viewY;
    if (width != nullptr)
        *width = rglState.viewWidth;
    if (height != nullptr)
        *height = rglState.viewHeight;
}

// stand-in: qv_rgl
void rglSetMatrixMode(MatrixMode mode)
{
    if (!rglMustSend(rglState.matrixMode, mode))
        return;
    if (!rglState.inList)
        rglState.matrixMode = mode;
    const GLenum mapped = mode == projectionMatrix ? rglgl::PROJECTION
                          : mode == textureMatrix  ? rglgl::TEXTURE
                                                   : rglgl::MODELVIEW;
    rglGL.glMatrixMode(mapped);
}

// stand-in: qv_rgl
MatrixMode rglGetMatrixMode() { return rglState.matrixMode; }
