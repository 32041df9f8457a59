// The engine's program entry as the porting layer sees it: called on the game thread with the
// text after the quoted application path; its result becomes the process's exit code.
//
// This is the least the porting layer needs until the engine's platform layer (platform
// interfaces, the application object and its main loop) takes its place.
#include <cstdio>

#include "VRK3/Private/VRK.App.h"

int WinMain(HINSTANCE, HINSTANCE, char* commandLine, int)
{
    std::printf("WinMain: started with \"%s\"\n", commandLine != nullptr ? commandLine : "");
    std::fflush(stdout);
    return 0;
}
