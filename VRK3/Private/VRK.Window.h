// The SDL windows behind the emulated Windows windows.
#pragma once

struct SDL_Window;

namespace VRK {

class VRK_Window {
public:
    // An OpenGL window of w by h with no title, centred on the emulated display, made on the
    // main thread; null on failure.
    static SDL_Window* Create(int w, int h, bool allowHighDpi, int display);
    // A hidden 0 by 0 OpenGL window that only holds a GL context.
    static SDL_Window* CreateTemp(int display);
    static void Destroy(SDL_Window* window);
    static void Raise(SDL_Window* window);
};

}  // namespace VRK
