// The legacy edition's wglCreateContext: the window's back buffer is left as it is (its renderer
// sizes what it draws into itself).
#include "Port/Corvask/Private/Corvask.WGL.h"

HGLRC wglCreateContext(HDC hdc) { return MacCreateWGLContext(hdc, false); }
