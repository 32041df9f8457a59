#include "Port/Corvask/Private/Mac/Corvask.Mac.h"

#include <SDL.h>

#include "VRK3/Private/OpenGL/VRK.OpenGL.h"
#include "VRK3/Private/VRK.SDL.h"

unsigned int Corvask_GetMainDisplayVRAM()
{
    int videoMemory = 0;
    GetDeviceTextureAndVideoMem(VRK::SDL::GetCGDirectDisplayID(SDL_GL_GetCurrentWindow()), nullptr, &videoMemory);
    return static_cast<unsigned int>(videoMemory);
}
