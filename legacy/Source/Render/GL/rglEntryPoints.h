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
using GLsizeiptr = intptr_t;
using GLintptr = intptr_t;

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
    RGL_GL(void, glScissor, (GLint, GLint, GLsizei, GLsizei)) \
    RGL_GL(void, glLoadIdentity, ()) \
    RGL_GL(void, glLoadMatrixf, (const GLfloat*)) \
    RGL_GL(void, glMultMatrixf, (const GLfloat*)) \
    RGL_GL(void, glPushMatrix, ()) \
    RGL_GL(void, glPopMatrix, ()) \
    RGL_GL(void, glTranslatef, (GLfloat, GLfloat, GLfloat)) \
    RGL_GL(void, glRotatef, (GLfloat, GLfloat, GLfloat, GLfloat)) \
    RGL_GL(void, glScalef, (GLfloat, GLfloat, GLfloat)) \
    RGL_GL(void, glFrustum, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble)) \
    RGL_GL(void, glOrtho, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble)) \
    RGL_GL(void, glGenTextures, (GLsizei, GLuint*)) \
    RGL_GL(void, glDeleteTextures, (GLsizei, const GLuint*)) \
    RGL_GL(void, glTexParameteri, (GLenum, GLenum, GLint)) \
    RGL_GL(void, glTexParameterf, (GLenum, GLenum, GLfloat)) \
    RGL_GL(void, glPrioritizeTextures, (GLsizei, const GLuint*, const GLclampf*)) \
    RGL_GL(void, glTexGeni, (GLenum, GLenum, GLint)) \
    RGL_GL(void, glTexGenfv, (GLenum, GLenum, const GLfloat*)) \
    RGL_GL(void, glTexEnvfv, (GLenum, GLenum, const GLfloat*)) \
    RGL_GL(void, glTexImage1D, (GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum, const void*)) \
    RGL_GL(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    RGL_GL(void, glTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    RGL_GL(void, glCopyTexImage2D, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint)) \
    RGL_GL(void, glCopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei)) \
    RGL_GL(void, glEnableClientState, (GLenum)) \
    RGL_GL(void, glVertexPointer, (GLint, GLenum, GLsizei, const void*)) \
    RGL_GL(void, glNormalPointer, (GLenum, GLsizei, const void*)) \
    RGL_GL(void, glColorPointer, (GLint, GLenum, GLsizei, const void*)) \
    RGL_GL(void, glTexCoordPointer, (GLint, GLenum, GLsizei, const void*)) \
    RGL_GL(void, glDrawArrays, (GLenum, GLint, GLsizei)) \
    RGL_GL(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*)) \
    RGL_GL(void, glArrayElement, (GLint)) \
    RGL_GL(void, glNormal3fv, (const GLfloat*)) \
    RGL_GL(void, glColor4fv, (const GLfloat*)) \
    RGL_GL(void, glVertex2f, (GLfloat, GLfloat)) \
    RGL_GL(void, glVertex2fv, (const GLfloat*)) \
    RGL_GL(void, glVertex3fv, (const GLfloat*)) \
    RGL_GL(void, glVertex4fv, (const GLfloat*)) \
    RGL_GL(void, glTexCoord2fv, (const GLfloat*)) \
    RGL_GL(GLuint, glGenLists, (GLsizei)) \
    RGL_GL(void, glNewList, (GLuint, GLenum)) \
    RGL_GL(void, glEndList, ()) \
    RGL_GL(void, glDeleteLists, (GLuint, GLsizei)) \
    RGL_GL(void, glListBase, (GLuint)) \
    RGL_GL(void, glCallList, (GLuint)) \
    RGL_GL(void, glCallLists, (GLsizei, GLenum, const void*)) \
    RGL_GL(void, glLightfv, (GLenum, GLenum, const GLfloat*)) \
    RGL_GL(void, glLightf, (GLenum, GLenum, GLfloat)) \
    RGL_GL(void, glGetLightfv, (GLenum, GLenum, GLfloat*)) \
    RGL_GL(void, glHint, (GLenum, GLenum)) \
    RGL_GL(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)) \
    RGL_GL(void, glGetTexEnviv, (GLenum, GLenum, GLint*))

// The extension and WGL entry points the renderer calls (null when the driver lacks them).
#define RGL_GL_EXTENSION_LIST(RGL_GL) \
    RGL_GL(void, glActiveTextureARB, (GLenum)) \
    RGL_GL(void, glClientActiveTextureARB, (GLenum)) \
    RGL_GL(void, glBindProgramARB, (GLenum, GLuint)) \
    RGL_GL(void, glLockArraysEXT, (GLint, GLsizei)) \
    RGL_GL(void, glUnlockArraysEXT, ()) \
    RGL_GL(void, glMultiTexCoord2fvARB, (GLenum, const GLfloat*)) \
    RGL_GL(void, glTexImage3D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    RGL_GL(void, glCompressedTexImage1DARB, (GLenum, GLint, GLenum, GLsizei, GLint, GLsizei, const void*)) \
    RGL_GL(void, glCompressedTexImage2DARB, (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*)) \
    RGL_GL(void, glCompressedTexImage3DARB, \
           (GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLsizei, const void*)) \
    RGL_GL(void, glBindBufferARB, (GLenum, GLuint)) \
    RGL_GL(void, glDeleteBuffersARB, (GLsizei, const GLuint*)) \
    RGL_GL(void, glGenBuffersARB, (GLsizei, GLuint*)) \
    RGL_GL(GLboolean, glIsBufferARB, (GLuint)) \
    RGL_GL(void, glBufferDataARB, (GLenum, GLsizeiptr, const void*, GLenum)) \
    RGL_GL(void, glBufferSubDataARB, (GLenum, GLintptr, GLsizeiptr, const void*)) \
    RGL_GL(void, glGetBufferSubDataARB, (GLenum, GLintptr, GLsizeiptr, void*)) \
    RGL_GL(void*, glMapBufferARB, (GLenum, GLenum)) \
    RGL_GL(GLboolean, glUnmapBufferARB, (GLenum)) \
    RGL_GL(void, glGetBufferParameterivARB, (GLenum, GLenum, GLint*)) \
    RGL_GL(void, glGetBufferPointervARB, (GLenum, GLenum, void**)) \
    RGL_GL(void, glVertexAttribPointerARB, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)) \
    RGL_GL(void, glEnableVertexAttribArrayARB, (GLuint)) \
    RGL_GL(void, glDisableVertexAttribArrayARB, (GLuint)) \
    RGL_GL(void, glVertexArrayRangeNV, (GLsizei, const void*)) \
    RGL_GL(void*, wglAllocateMemoryNV, (GLsizei, GLfloat, GLfloat, GLfloat)) \
    RGL_GL(void, wglFreeMemoryNV, (void*)) \
    RGL_GL(const char*, wglGetExtensionsStringARB, (HDC)) \
    RGL_GL(BOOL, wglSwapIntervalEXT, (int)) \
    RGL_GL(void, wglBindTexImageARB, ()) \
    RGL_GL(void, wglReleaseTexImageARB, ()) \
    RGL_GL(void, wglSetPbufferAttribARB, ()) \
    RGL_GL(void, glProgramStringARB, (GLenum, GLenum, GLsizei, const void*)) \
    RGL_GL(void, glGenProgramsARB, (GLsizei, GLuint*)) \
    RGL_GL(void, glDeleteProgramsARB, (GLsizei, const GLuint*)) \
    RGL_GL(GLboolean, glIsProgramARB, (GLuint)) \
    RGL_GL(void, glProgramEnvParameter4fvARB, (GLenum, GLuint, const GLfloat*)) \
    RGL_GL(void, glProgramLocalParameter4fvARB, (GLenum, GLuint, const GLfloat*)) \
    RGL_GL(void, glGetProgramEnvParameterfvARB, (GLenum, GLuint, GLfloat*)) \
    RGL_GL(void, glGetProgramLocalParameterfvARB, (GLenum, GLuint, GLfloat*)) \
    RGL_GL(void, glGetProgramivARB, (GLenum, GLenum, GLint*)) \
    RGL_GL(void, glCombinerParameterfvNV, (GLenum, const GLfloat*)) \
    RGL_GL(void, glCombinerParameterfNV, (GLenum, GLfloat)) \
    RGL_GL(void, glCombinerParameterivNV, (GLenum, const GLint*)) \
    RGL_GL(void, glCombinerParameteriNV, (GLenum, GLint)) \
    RGL_GL(void, glCombinerInputNV, (GLenum, GLenum, GLenum, GLenum, GLenum, GLenum)) \
    RGL_GL(void, glCombinerOutputNV, \
           (GLenum, GLenum, GLenum, GLenum, GLenum, GLenum, GLenum, GLboolean, GLboolean, GLboolean)) \
    RGL_GL(void, glFinalCombinerInputNV, (GLenum, GLenum, GLenum, GLenum)) \
    RGL_GL(void, glGetCombinerInputParameterfvNV, (GLenum, GLenum, GLenum, GLenum, GLfloat*)) \
    RGL_GL(void, glGetCombinerInputParameterivNV, (GLenum, GLenum, GLenum, GLenum, GLint*)) \
    RGL_GL(void, glGetCombinerOutputParameterfvNV, (GLenum, GLenum, GLenum, GLfloat*)) \
    RGL_GL(void, glGetCombinerOutputParameterivNV, (GLenum, GLenum, GLenum, GLint*)) \
    RGL_GL(void, glGetFinalCombinerInputParameterfvNV, (GLenum, GLenum, GLfloat*)) \
    RGL_GL(void, glGetFinalCombinerInputParameterivNV, (GLenum, GLenum, GLint*)) \
    RGL_GL(void, glCombinerStageParameterfvNV, (GLenum, GLenum, const GLfloat*)) \
    RGL_GL(void, glGetCombinerStageParameterfvNV, (GLenum, GLenum, GLfloat*)) \
    RGL_GL(BOOL, wglChoosePixelFormatARB, (HDC, const int*, const FLOAT*, UINT, int*, UINT*)) \
    RGL_GL(BOOL, wglGetPixelFormatAttribivARB, (HDC, int, int, UINT, const int*, int*)) \
    RGL_GL(HPBUFFERARB, wglCreatePbufferARB, (HDC, int, int, int, const int*)) \
    RGL_GL(HDC, wglGetPbufferDCARB, (HPBUFFERARB)) \
    RGL_GL(int, wglReleasePbufferDCARB, (HPBUFFERARB, HDC)) \
    RGL_GL(BOOL, wglDestroyPbufferARB, (HPBUFFERARB)) \
    RGL_GL(BOOL, wglQueryPbufferARB, (HPBUFFERARB, int, int*))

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

// Holds one function pointer for each entry of the three lists above, and the renderer calls
// OpenGL through them, as in rglGL.glEnable(cap). Each pointer is null until glDynaload has bound
// it, and calling a null one is undefined behaviour, so an extension function has to be tested
// before its first use. A new function needs two additions: its signature in one of the lists
// here, and its name in one of the name tables of the source file. With the signature alone the
// code compiles, but no lookup is made and the pointer stays null.
struct RglEntryPoints {
// Turns a list entry into a member: RGL_GL(void, glEnable, (GLenum)) becomes void(*glEnable)
// (GLenum) = nullptr; and an entry without parameters, such as glGetError, passes (). The
// parentheses around the parameters belong to the list format, because they keep the commas
// between the types from splitting the macro argument. The signature is written by hand and the
// address arrives as void*, so the compiler cannot notice a wrong type; a mismatch would show up
// only when the function is called.
#define RGL_GL_MEMBER(result, name, parameters) result(*name) parameters = nullptr;
    // The three lists expand into the same struct, so a name may appear only once across all of
    // them; a repeat would be a duplicate member and fail to compile. The order of the entries
    // fixes only the layout of the struct, since binding goes by name and not by position. A list
    // can therefore be sorted or extended in the middle without touching the name tables, as long
    // as everything that includes this header is rebuilt.
    RGL_WGL_LIST(RGL_GL_MEMBER)
    RGL_GL_CORE_LIST(RGL_GL_MEMBER)
    RGL_GL_EXTENSION_LIST(RGL_GL_MEMBER)
#undef RGL_GL_MEMBER
};
// The single shared instance, defined in rglEntryPoints.cpp. Its members are plain writable
// variables, which is what makes the swapping in tests possible. A wrapper stays in place until
// the next glDynaload of the table that holds its name, so it has to be installed after the load,
// and a test should save the old pointer to forward calls to it and to put it back afterwards.
// Nothing locks these variables, so a load must not run while another thread is calling through
// them.
extern RglEntryPoints rglGL;

// A list of entry-point names with the addresses found for them.
struct glDynaloadTable {
    // Points to count names that the table does not own; they have to outlive it. There is no
    // terminating null entry, so count is the only limit of the list. Each name must be a valid
    // string, because the lookup and the searches read it without a null test. A repeated name is
    // allowed: both of its slots are filled, and binding uses the first.
    const char* const* names;
    // Parallel to names: addresses[i] belongs to names[i], and the array needs room for count
    // pointers. glDynaload rewrites every slot on each call, so a result from an earlier load does
    // not survive. Null means either that the name was not found or that no load has run yet, and
    // the two cannot be told apart from here.
    void** addresses;
    // The length of both arrays, counted in entries and not in distinct names, so a name listed
    // twice counts as two. If it were larger than either array, glDynaload would read or write
    // past the end. With 0 the loops do nothing and a load returns true.
    int count;
};
// The 12 WGL functions and the 336 of OpenGL 1.1, all needed; the extensions' functions, each
// optional.
extern glDynaloadTable glRequiredFunctionTable;
// Few drivers can be expected to offer every function here, since the list mixes extensions of
// different vendors (NV, ATI) with ARB and EXT ones. A false result from glDynaload for this table
// is therefore an ordinary outcome, and callers should look at the single pointer or ask
// rglEntryLoaded. glTexImage3D is in this table although it carries no suffix, because it entered
// the core only after OpenGL 1.1 and cannot be taken for granted.
extern glDynaloadTable glNonRequiredFunctionTable;

// Looks every name of the table up (WGL names through the porting layer's wglGetProcAddress, the
// others through the current GL library, then wglGetProcAddress), storing null for a name not
// found, and binds the renderer's variables of the names it holds. False when any name stayed null
// or the table is null; every name is tried either way.
bool glDynaload(glDynaloadTable* table);

// Whether the last lookup of either table found `name`.
bool rglEntryLoaded(const char* name);
