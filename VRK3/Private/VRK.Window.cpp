/*
 * Creates, raises and destroys SDL windows through the SDL::Internal wrappers, centring new ones
 * on a display given by its emulated number.
 */
#include "VRK3/Private/VRK.Window.h"

#include <SDL.h>

#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.SDL.h"

namespace VRK {

namespace {

// SDL reads the display index from the low 16 bits of a centred position, so the native index is
// ORed into the mask: native display 1 gives 0x2FFF0001.
int CentredOn(int display) { return static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | VRK_Display::EmuToNative(display)); }

}  // namespace

SDL_Window* VRK_Window::Create(int w, int h, bool allowHighDpi, int display)
{
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (allowHighDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    const int centred = CentredOn(display);
    return SDL::Internal::CreateWindow(nullptr, centred, centred, w, h, flags);
}

SDL_Window* VRK_Window::CreateTemp(int display)
{
    const int centred = CentredOn(display);
    return SDL::Internal::CreateWindow(nullptr, centred, centred, 0, 0, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void VRK_Window::Destroy(SDL_Window* window) { SDL::Internal::DestroyWindow(window); }

void VRK_Window::Raise(SDL_Window* window) { SDL::Internal::RaiseWindow(window); }

}  // namespace VRK
