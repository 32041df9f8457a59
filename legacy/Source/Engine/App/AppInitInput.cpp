#include "Source/Engine/App/AppInitInput.h"

#include "Source/Engine/Task.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatInterfaces.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace AppInitNS {

bool InputStartup()
{
    InputInterface* input = InputInterface::i();
    return input != nullptr && input->initialize();
}

bool InputShutdown()
{
    InputInterface* input = InputInterface::i();
    return input != nullptr && input->denitialize();
}

bool SysInStartup()
{
    SysInputInterface* sysInput = SysInputInterface::i();
    return sysInput != nullptr && sysInput->Initialize();
}

// The sound manager's focus, the cursor's type, the camera's pan and the in-game interface's keys
// join these callbacks with their subsystems.
void ActivateApp(HWND window)
{
    ShowWindow_Win32(window, SW_RESTORE);
    if (InputInterface* input = InputInterface::i()) {
        input->acquireInput(true);
        input->setActive(true);
    }
    // "bgNoSim": the game stands still while the application is behind another.
    if (CmdLine::Exist("bgNoSim"))
        taskUnpauseAll();
}

void DeactivateApp(HWND)
{
    if (InputInterface* input = InputInterface::i()) {
        input->acquireInput(false);
        input->setActive(false);
    }
    if (CmdLine::Exist("bgNoSim"))
        taskPauseAll();
}

}  // namespace AppInitNS
