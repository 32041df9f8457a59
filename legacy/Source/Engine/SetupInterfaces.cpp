// The application's system set-up in the legacy edition: the system input and dialog interfaces
// are kept, the system input hands the debug key (with -debug) to the console and the mouse
// buttons and double clicks to the mouse, and the debug layer gets the named-interface registry.
// There is no core input to give the region tree a callback.
#include "Source/Engine/SetupInterfaces.h"

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/Debug/DebugConsoleInterface.h"

namespace {

SysInputImpl* sSetupSysInput = nullptr;
void* sSetupSysDialog = nullptr;

// The mouse's handler of the buttons' system keys. The message that calls it has already set the
// button's key (SysInputImpl::winProc), and the interface reads the keys each frame, so nothing is
// left for it to do: the buttons take the keyboard's road, with this as their system callback.
void MouseEvent(int) {}

}  // namespace

bool setupInterfaces()
{
    NamedInterface* registry = NamedInterface::i();
    if (registry != nullptr) {
        sSetupSysInput = static_cast<SysInputImpl*>(registry->interfaceGet("SysIn"));
        sSetupSysDialog = registry->interfaceGet("SysDialog");
    }
    if (sSetupSysInput != nullptr) {
        // The back quote opens the console.
        if (CmdLine::Exist("debug"))
            sSetupSysInput->SetSystemKeyCB(192, &dbgConsoleKeypress);
        for (int key : {0, 1, 2, 4, 6, 7, 248})
            sSetupSysInput->SetSystemKeyCB(key, &MouseEvent);
    }
    dbgSetupNamedInterface(registry);
    return true;
}
