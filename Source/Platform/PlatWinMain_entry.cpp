// The platform interfaces of this edition and the program entry, which starts them around the
// application object's Run.
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/PlatExceptionFilter.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"

namespace Plat {

const InterfaceEntry kInterfaceList[6] = {
    {"NamedInterface", NamedInterfaceImpl::startup, NamedInterfaceImpl::shutdown},
    {"SharedLibrary", SharedLibraryImpl::startup, SharedLibraryImpl::shutdown},
    {"CoreInput", CoreInput::startup, CoreInput::shutdown},
    {"SysUtil", SysUtilImpl::startup, SysUtilImpl::shutdown},
    {"WindowManage", WindowManageImpl::startup, WindowManageImpl::shutdown},
    {"Main", MainImpl::startup, MainImpl::shutdown},
};

namespace App {

int PlatWinMain(void* instance, void*, char*, int, AppInterface* app)
{
    InstallExceptionFilter();
    return HandledWinMain(static_cast<HINSTANCE>(instance), nullptr, nullptr, 0, app);
}

}  // namespace App

}  // namespace Plat

int HandledWinMain(HINSTANCE instance, HINSTANCE, char*, int, AppInterface* app)
{
    CmdLine::Setup(__argc, __argv);
    gPlatSpawn();
    if (MainImpl::i() != nullptr)
        MainImpl::i()->setInstanceHandle(instance);
    // A start-up that failed must not end as a success: the program exits with 1.
    const char* error = app->Run();
    gPlatDestroy();
    CmdLine::Shutdown();
    return error != nullptr ? 1 : 0;
}
