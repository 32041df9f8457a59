// WGL over SDL's OpenGL contexts: contexts made, shared, made current and deleted the Windows
// way, buffer swaps and swap intervals, and the ARB pixel-format and pbuffer layer reachable by
// name through wglGetProcAddress.
#pragma once

#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"

typedef struct HGLRC__* HGLRC;
typedef struct HPBUFFERARB__* HPBUFFERARB;
typedef void (*PROC)();

#define WGL_CONTEXT_MAJOR_VERSION_ARB 0x2091
#define WGL_CONTEXT_MINOR_VERSION_ARB 0x2092
#define WGL_CONTEXT_FLAGS_ARB 0x2094
#define WGL_CONTEXT_PROFILE_MASK_ARB 0x9126
#define WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB 0x0002
#define WGL_CONTEXT_CORE_PROFILE_BIT_ARB 0x0001
#define WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB 0x0002
#define ERROR_INVALID_VERSION_ARB 0x2095
#define ERROR_INVALID_PIXEL_FORMAT 2000

#define WGL_DRAW_TO_PBUFFER_ARB 0x202D
#define WGL_COLOR_BITS_ARB 0x2014
#define WGL_RED_BITS_ARB 0x2015
#define WGL_GREEN_BITS_ARB 0x2017
#define WGL_BLUE_BITS_ARB 0x2019
#define WGL_ALPHA_BITS_ARB 0x201B
#define WGL_DEPTH_BITS_ARB 0x2022
#define WGL_STENCIL_BITS_ARB 0x2023
#define WGL_BIND_TO_TEXTURE_RGBA_ARB 0x2071
#define WGL_BIND_TO_TEXTURE_DEPTH_NV 0x20A3
#define WGL_PBUFFER_WIDTH_ARB 0x2034
#define WGL_PBUFFER_HEIGHT_ARB 0x2035
#define WGL_PBUFFER_LOST_ARB 0x2036

// A WGL context: the SDL context, and for a pbuffer format the context that was current when it
// was made.
struct HGLRC_Mac {
    void* glContext = nullptr;
    void* sharedWith = nullptr;
};

// An off-screen buffer. The storage (framebuffer, texture, depth-stencil renderbuffer, in the
// rendering context given) is made by the legacy edition's MacInitializeWGLPbuffer; the current
// edition leaves it 0.
struct HPBUFFERARB_Mac {
    HDC_Mac* dc = nullptr;
    HGLRC context = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t levels = 0;
    std::map<int32_t, int32_t> attributes;
    uint32_t framebuffer = 0;
    uint32_t texture = 0;
    uint32_t renderbuffer = 0;
};

// wglCreateContext's work: a context for the device context's pixel format (for the pbuffer formats
// -1 and -2 one sharing with the current context), after which the previously current context is
// current again. resizeBackBuffer: a full-screen window's OpenGL back buffer is sized to the
// window afterwards. Each edition's wglCreateContext (its own file, bound when the program is
// linked) calls it with its choice.
HGLRC MacCreateWGLContext(HDC hdc, bool resizeBackBuffer);

extern "C" {
// Defined by each edition (Corvask.WGLContext.cpp), not by the porting layer.
HGLRC wglCreateContext(HDC hdc);
HGLRC wglCreateContextAttribsARB(HDC hdc, HGLRC share, const int* attributes);
BOOL wglMakeCurrent(HDC hdc, HGLRC context);
HDC wglGetCurrentDC();
HGLRC wglGetCurrentContext();
BOOL wglDeleteContext(HGLRC context);
BOOL wglShareLists(HGLRC a, HGLRC b);
BOOL SwapBuffers(HDC hdc);
BOOL wglSwapIntervalEXT(int interval);
int wglGetSwapIntervalEXT();
const char* wglGetExtensionsStringARB(HDC hdc);
PROC wglGetProcAddress(const char* name);

BOOL wglChoosePixelFormatARB(HDC hdc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                             int* formats, UINT* count);
BOOL wglGetPixelFormatAttribivARB(HDC hdc, int format, int layer, UINT count, const int* attributes, int* values);
BOOL wglGetPixelFormatAttribfvARB(HDC hdc, int format, int layer, UINT count, const int* attributes, FLOAT* values);
HPBUFFERARB wglCreatePbufferARB(HDC hdc, int format, int width, int height, const int* attributes);
HDC wglGetPbufferDCARB(HPBUFFERARB pbuffer);
int wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC hdc);
BOOL wglDestroyPbufferARB(HPBUFFERARB pbuffer);
BOOL wglQueryPbufferARB(HPBUFFERARB pbuffer, int attribute, int* value);
BOOL wglBindTexImageARB(HPBUFFERARB pbuffer, int buffer);
BOOL wglReleaseTexImageARB(HPBUFFERARB pbuffer, int buffer);
BOOL wglSetPbufferAttribARB(HPBUFFERARB pbuffer, const int* attributes);
}
