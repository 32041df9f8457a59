#include "VRK3/Private/VRK.SDL.h"

#include "VRK3/Private/VRK.Error.h"

namespace VRK {
namespace SDL {

void Init()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        ErrorDie("kErrFatalErrorNotCaught", SDL_GetError());
}

void Quit() { SDL_Quit(); }

namespace Internal {

int sIgnoreMouseMotion = 0;

SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    SDL_Window* result = nullptr;
    OnMainThread([&] { result = SDL_CreateWindow(title, x, y, w, h, flags); });
    return result;
}

void DestroyWindow(SDL_Window* window)
{
    OnMainThread([&] { SDL_DestroyWindow(window); });
}

int GetWindowDisplayIndex(SDL_Window* window)
{
    int result = 0;
    OnMainThread([&] { result = SDL_GetWindowDisplayIndex(window); });
    return result;
}

void SetWindowSize(SDL_Window* window, int w, int h)
{
    OnMainThread([&] { SDL_SetWindowSize(window, w, h); });
}

void SetWindowPosition(SDL_Window* window, int x, int y)
{
    OnMainThread([&] { SDL_SetWindowPosition(window, x, y); });
}

int SetWindowFullscreen(SDL_Window* window, Uint32 flags)
{
    int result = 0;
    OnMainThread([&] { result = SDL_SetWindowFullscreen(window, flags); });
    return result;
}

void RaiseWindow(SDL_Window* window)
{
    OnMainThread([&] { SDL_RaiseWindow(window); });
}

void SetWindowTitle(SDL_Window* window, const char* title)
{
    OnMainThread([&] { SDL_SetWindowTitle(window, title); });
}

int GetDisplayBounds(int display, SDL_Rect* rect)
{
    int result = 0;
    OnMainThread([&] { result = SDL_GetDisplayBounds(display, rect); });
    return result;
}

int GetNumDisplayModes(int display)
{
    int result = 0;
    OnMainThread([&] { result = SDL_GetNumDisplayModes(display); });
    return result;
}

void WarpMouseInWindow(SDL_Window* window, int x, int y)
{
    OnMainThread([&] { SDL_WarpMouseInWindow(window, x, y); });
}

SDL_Cursor* CreateSystemCursor(SDL_SystemCursor id)
{
    SDL_Cursor* result = nullptr;
    OnMainThread([&] { result = SDL_CreateSystemCursor(id); });
    return result;
}

SDL_Cursor* CreateColorCursor(SDL_Surface* surface, int hotX, int hotY)
{
    SDL_Cursor* result = nullptr;
    OnMainThread([&] { result = SDL_CreateColorCursor(surface, hotX, hotY); });
    return result;
}

int ShowCursor(int toggle)
{
    int result = 0;
    OnMainThread([&] { result = SDL_ShowCursor(toggle); });
    return result;
}

void SetCursor(SDL_Cursor* cursor)
{
    OnMainThread([&] { SDL_SetCursor(cursor); });
}

void GLGetDrawableSize(SDL_Window* window, int* w, int* h)
{
    OnMainThread([&] { SDL_GL_GetDrawableSize(window, w, h); });
}

Uint32 GetMouseState(int* x, int* y) { return SDL_GetMouseState(x, y); }

int SetRelativeMouseMode(SDL_bool enabled)
{
    int result = 0;
    OnMainThread([&] {
        result = SDL_SetRelativeMouseMode(enabled);
        sIgnoreMouseMotion = enabled ? 2 : 0;
    });
    return result;
}

int ShowMessageBox(const SDL_MessageBoxData* data, int* buttonId)
{
    int result = 0;
    OnMainThread([&] { result = SDL_ShowMessageBox(data, buttonId); });
    return result;
}

}  // namespace Internal
}  // namespace SDL
}  // namespace VRK
