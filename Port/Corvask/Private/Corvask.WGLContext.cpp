// The current edition's wglCreateContext: a full-screen window's back buffer is sized to the window
// once the context exists. Its own target (qv_wglcontext), so that each program binds its edition's
// when it is linked, as it binds WinMain.
#include "Port/Corvask/Private/Corvask.WGL.h"

HGLRC wglCreateContext(HDC hdc) { return MacCreateWGLContext(hdc, true); }
