#include "VRK3/Private/VRK.Display.h"

#include <SDL.h>

#include "VRK3/Private/VRK.SDL.h"

namespace VRK {

// The display list and its modes are built by the display emulation.
void VRK_Display::Init() {}

void VRK_Display::GetCurrentBounds(SDL_Rect& rect, int index)
{
    rect = SDL_Rect{0, 0, 0, 0};
    SDL::Internal::GetDisplayBounds(EmuToNative(index), &rect);
}

void VRK_Display::GetCurrentPosition(int& x, int& y, int index)
{
    SDL_Rect rect;
    GetCurrentBounds(rect, index);
    x = rect.x;
    y = rect.y;
}

void VRK_Display::GetCurrentVirtualBounds(SDL_Rect& rect)
{
    rect = SDL_Rect{0, 0, 0, 0};
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        GetCurrentBounds(bounds, i);
        SDL_UnionRect(&bounds, &rect, &rect);
    }
}

}  // namespace VRK
