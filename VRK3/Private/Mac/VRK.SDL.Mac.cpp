// The platform side of SDL start-up: the window system's own context and display objects.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "VRK3/Private/VRK.SDL.h"

namespace VRK {
namespace SDL {

// This platform has no separate context object under SDL's GL context: the context stands for
// itself.
void* GetCGLContext(void* openGLContext) { return openGLContext; }

// Only a Cocoa window has a display id; on every other window system the answer is 0.
uint32_t GetCGDirectDisplayID(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    info.version.major = 2;
    info.version.minor = 0;
    info.version.patch = 4;
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info))
        return 0;
    if (info.subsystem != SDL_SYSWM_COCOA)
        return 0;
    return 0;
}

bool GetNativeWindowSize(SDL_Window* window, int& width, int& height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has loaded the X library for its window: its own geometry call answers, without this
    // layer linking the library.
    using GetGeometry = int (*)(Display*, Window, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                                unsigned int*);
    static const GetGeometry getGeometry = [] {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        return x11 != nullptr ? reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry")) : nullptr;
    }();
    if (getGeometry == nullptr)
        return false;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) == 0 ||
        w == 0 || h == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace SDL
}  // namespace VRK
