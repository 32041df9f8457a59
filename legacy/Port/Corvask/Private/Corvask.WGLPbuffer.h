// The legacy edition's storage for an off-screen buffer: the renderer calls it right after creating
// one (wglCreatePbufferARB), with the buffer's device context, the rendering context to make it in
// and the place to keep the texture's name.
#pragma once

#include <cstdint>

#include "Port/Corvask/Private/Corvask.WGL.h"

#define WGL_TEXTURE_FORMAT_ARB 0x2072
#define WGL_TEXTURE_RGBA_ARB 0x2076
#define WGL_DEPTH_TEXTURE_FORMAT_NV 0x20A5
#define WGL_TEXTURE_DEPTH_COMPONENT_NV 0x20A6

// Nothing for a null buffer. Otherwise, in the given contexts (made current for the call; the
// previously current ones are current again afterwards): a framebuffer and a texture name, kept in
// the buffer; for WGL_TEXTURE_FORMAT_ARB = WGL_TEXTURE_RGBA_ARB an RGBA8 texture as colour
// attachment with a DEPTH24_STENCIL8 renderbuffer, cleared to (0, 0, 0, 0), depth 1, stencil 0;
// else for the depth-texture format = depth component a DEPTH24_STENCIL8 texture as depth and
// stencil attachment, cleared to depth 1; else no storage. *texture receives the texture's name.
void MacInitializeWGLPbuffer(HPBUFFERARB buffer, HDC dc, HGLRC context, uint32_t* texture);
