#include "Port/Corvask/Private/Mac/Corvask.Mac.h"

#include <SDL.h>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/OpenGL/VRK.OpenGL.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.SDL.h"

unsigned int Corvask_GetMainDisplayVRAM()
{
    int videoMemory = 0;
    GetDeviceTextureAndVideoMem(VRK::SDL::GetCGDirectDisplayID(SDL_GL_GetCurrentWindow()), nullptr, &videoMemory);
    return static_cast<unsigned int>(videoMemory);
}

namespace {

// No desktop here puts an application menu bar across the top of the screen.
constexpr int kMenuBarHeight = 0;

// The title bar the window system gives a window, measured on the program's main window (the
// frames of one program's windows are alike); 0 without one.
int TitleBarHeight()
{
    HWND_Mac* main = HWND_Mac::GetMain();
    if (main == nullptr || main->window == nullptr)
        return 0;
    return VRK::SDL::Internal::GetWindowTopBorder(main->window);
}

}  // namespace

int Corvask::MaximumWindowHeight()
{
    return VRK::VRK_Display::GetCurrentHeight(0) - kMenuBarHeight - TitleBarHeight();
}

int Corvask_MaximumWindowHeight() { return Corvask::MaximumWindowHeight(); }
