// The engine's program entry, called by the porting layer on the game thread: the write test of
// the documents folder, then the platform interfaces around the application object's Run.
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show)
{
    if (!CheckWritePermissions())
        return 1;
    AppInterface* app = AppInterface::Factory();
    if (app == nullptr) {
        // Without the application object there is nothing to run.
        dbFatalfAux("Could not create an instance of the AppObj");
        return 1;
    }
    timeBeginPeriod(1);
    const int result = Plat::App::PlatWinMain(instance, previous, commandLine, show, app);
    timeEndPeriod(1);
    return result;
}
