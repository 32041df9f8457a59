// Displays and display modes.
#pragma once

struct SDL_Rect;

namespace VRK {

class VRK_Display {
public:
    // Builds the display list at start.
    static void Init();
    // Emulated display number to the platform's display index (the same number here).
    static int EmuToNative(int index) { return index; }
    static int NativeToEmu(int index) { return index; }
    // The x and y of the display's bounds from the platform.
    static void GetCurrentPosition(int& x, int& y, int index);
    // The display's current bounds.
    static void GetCurrentBounds(SDL_Rect& rect, int index);
    // The bounding rectangle of all displays' current bounds.
    static void GetCurrentVirtualBounds(SDL_Rect& rect);
};

}  // namespace VRK
