// The platform side of SDL start-up: the window system's own context and display objects.
#include <SDL.h>
#include <SDL_syswm.h>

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

}  // namespace SDL
}  // namespace VRK
