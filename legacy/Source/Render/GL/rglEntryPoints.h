// The OpenGL and WGL entry points the legacy renderer calls, looked up by name at device selection
// and attach (no extension loader): the variables every operation calls through, which tests may
// swap for recording or counting wrappers.
#pragma once

#include <cstdint>

#include "Port/Corvask/Private/Corvask.WGL.h"

using GLenum = uint32_t;
using GLbitfield = uint32_t;
using GLuint = uint32_t;
using GLint = int32_t;
using GLsizei = int32_t;
using GLboolean = uint8_t;
using GLfloat = float;
using GLdouble = double;
using GLclampf = float;
using GLclampd = double;
using GLubyte = uint8_t;

// RGL_GL(result, name, (parameters)): the entry points of OpenGL 1.1 the renderer calls.
#define RGL_GL_CORE_LIST(RGL_GL) \
    RGL_GL(void, glEnable, (GLenum)) \
    RGL_GL(void, glDisable, (GLenum)) \
    RGL_GL(void, glShadeModel, (GLenum)) \
    RGL_GL(void, glLightModeli, (GLenum, GLint)) \
    RGL_GL(void, glLightModelfv, (GLenum, const GLfloat*)) \
    RGL_GL(void, glColorMaterial, (GLenum, GLenum)) \
    RGL_GL(void, glLineWidth, (GLfloat)) \
    RGL_GL(void, glPointSize, (GLfloat)) \
    RGL_GL(void, glDepthMask, (GLboolean)) \
    RGL_GL(void, glColorMask, (GLboolean, GLboolean, GLboolean, GLboolean)) \
    RGL_GL(void, glDepthFunc, (GLenum)) \
    RGL_GL(void, glAlphaFunc, (GLenum, GLclampf)) \
    RGL_GL(void, glPolygonMode, (GLenum, GLenum)) \
    RGL_GL(void, glCullFace, (GLenum)) \
    RGL_GL(void, glStencilMask, (GLuint)) \
    RGL_GL(void, glStencilFunc, (GLenum, GLint, GLuint)) \
    RGL_GL(void, glStencilOp, (GLenum, GLenum, GLenum)) \
    RGL_GL(void, glPolygonOffset, (GLfloat, GLfloat)) \
    RGL_GL(void, glGetFloatv, (GLenum, GLfloat*)) \
    RGL_GL(void, glGetIntegerv, (GLenum, GLint*)) \
    RGL_GL(const GLubyte*, glGetString, (GLenum)) \
    RGL_GL(GLenum, glGetError, ()) \
    RGL_GL(void, glPushAttrib, (GLbitfield)) \
    RGL_GL(void, glPopAttrib, ()) \
    RGL_GL(void, glPushClientAttrib, (GLbitfield)) \
    RGL_GL(void, glPopClientAttrib, ()) \
    RGL_GL(void, glClear, (GLbitfield)) \
    RGL_GL(void, glClearColor, (GLclampf, GLclampf, GLclampf, GLclampf)) \
    RGL_GL(void, glClearDepth, (GLclampd)) \
    RGL_GL(void, glClearStencil, (GLint)) \
    RGL_GL(void, glMatrixMode, (GLenum)) \
    RGL_GL(void, glViewport, (GLint, GLint, GLsizei, GLsizei)) \
    RGL_GL(void, glTexEnvi, (GLenum, GLenum, GLint)) \
    RGL_GL(void, glTexEnvf, (GLenum, GLenum, GLfloat)) \
    RGL_GL(void, glBindTexture, (GLenum, GLuint)) \
    RGL_GL(void, glBlendFunc, (GLenum, GLenum)) \
    RGL_GL(void, glColor4f, (GLfloat, GLfloat, GLfloat, GLfloat)) \
    RGL_GL(void, glMaterialfv, (GLenum, GLenum, const GLfloat*)) \
    RGL_GL(void, glMaterialf, (GLenum, GLenum, GLfloat)) \
    RGL_GL(void, glFogi, (GLenum, GLint)) \
    RGL_GL(void, glFogf, (GLenum, GLfloat)) \
    RGL_GL(void, glFogfv, (GLenum, const GLfloat*)) \
    RGL_GL(void, glPixelStorei, (GLenum, GLint)) \
    RGL_GL(void, glDisableClientState, (GLenum)) \
    RGL_GL(void, glFlush, ()) \
    RGL_GL(void, glBegin, (GLenum)) \
    RGL_GL(void, glEnd, ()) \
    RGL_GL(void, glVertex3f, (GLfloat, GLfloat, GLfloat)) \
    RGL_GL(void, glClipPlane, (GLenum, const GLdouble*)) \
    RGL_GL(void, glScissor, (GLint, GLint, GLsizei, GLsizei))

// The extension and WGL entry points the renderer calls (null when the driver lacks them).
#define RGL_GL_EXTENSION_LIST(RGL_GL) \
    RGL_GL(void, glActiveTextureARB, (GLenum)) \
    RGL_GL(void, glClientActiveTextureARB, (GLenum)) \
    RGL_GL(void, glBindProgramARB, (GLenum, GLuint)) \
    RGL_GL(void, glLockArraysEXT, (GLint, GLsizei)) \
    RGL_GL(void, glUnlockArraysEXT, ()) \
    RGL_GL(const char*, wglGetExtensionsStringARB, (HDC)) \
    RGL_GL(BOOL, wglSwapIntervalEXT, (int)) \
    RGL_GL(void, wglBindTexImageARB, ()) \
    RGL_GL(void, wglReleaseTexImageARB, ()) \
    RGL_GL(void, wglSetPbufferAttribARB, ())

// The WGL functions the device needs (required).
#define RGL_WGL_LIST(RGL_GL) \
    RGL_GL(HDC, wglGetCurrentDC, ()) \
    RGL_GL(HGLRC, wglGetCurrentContext, ()) \
    RGL_GL(HGLRC, wglCreateContext, (HDC)) \
    RGL_GL(BOOL, wglDeleteContext, (HGLRC)) \
    RGL_GL(PROC, wglGetProcAddress, (const char*)) \
    RGL_GL(BOOL, wglMakeCurrent, (HDC, HGLRC)) \
    RGL_GL(int, wglChoosePixelFormat, (HDC, const PIXELFORMATDESCRIPTOR*)) \
    RGL_GL(BOOL, wglSetPixelFormat, (HDC, int, const PIXELFORMATDESCRIPTOR*)) \
    RGL_GL(int, wglGetPixelFormat, (HDC)) \
    RGL_GL(int, wglDescribePixelFormat, (HDC, int, UINT, PIXELFORMATDESCRIPTOR*)) \
    RGL_GL(BOOL, wglSwapBuffers, (HDC)) \
    RGL_GL(BOOL, wglShareLists, (HGLRC, HGLRC))

struct RglEntryPoints {
#define RGL_GL_MEMBER(result, name, parameters) result(*name) parameters = nullptr;
    RGL_WGL_LIST(RGL_GL_MEMBER)
    RGL_GL_CORE_LIST(RGL_GL_MEMBER)
    RGL_GL_EXTENSION_LIST(RGL_GL_MEMBER)
#undef RGL_GL_MEMBER
};
extern RglEntryPoints rglGL;

// A list of entry-point names with the addresses found for them.
struct glDynaloadTable {
    const char* const* names;
    void** addresses;
    int count;
};
// The 12 WGL functions and the 336 of OpenGL 1.1, all needed; the extensions' functions, each
// optional.
extern glDynaloadTable glRequiredFunctionTable;
extern glDynaloadTable glNonRequiredFunctionTable;

// Looks every name of the table up (WGL names through the porting layer's wglGetProcAddress, the
// others through the current GL library, then wglGetProcAddress), storing null for a name not
// found, and binds the renderer's variables of the names it holds. False when any name stayed null
// or the table is null; every name is tried either way.
bool glDynaload(glDynaloadTable* table);

// Whether the last lookup of either table found `name`.
bool rglEntryLoaded(const char* name);
