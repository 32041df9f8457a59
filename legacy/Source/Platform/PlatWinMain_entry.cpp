// The legacy program's eight platform interfaces, which exist before WinMain runs and go in
// reverse at exit (the program's one static initialiser starts them and registers their stop), and
// the program entry, which reads the command line itself.
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatExceptionFilter.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"

namespace Plat {

const InterfaceEntry kInterfaceList[8] = {
    {"NamedInterface", NamedInterfaceImpl::startup, NamedInterfaceImpl::shutdown},
    {"SharedLibrary", SharedLibraryImpl::startup, SharedLibraryImpl::shutdown},
    {"SysDialog", SysDialogImpl::startup, SysDialogImpl::shutdown},
    {"SysInput", SysInputImpl::startup, SysInputImpl::shutdown},
    {"SysUtil", SysUtilImpl::startup, SysUtilImpl::shutdown},
    {"WindowManage", WindowManageImpl::startup, WindowManageImpl::shutdown},
    {"Input", InputImpl::startup, InputImpl::shutdown},
    {"Main", MainImpl::startup, MainImpl::shutdown},
};

namespace App {

// The interfaces are up already: only the option store lives around the application's Run.
int PlatWinMain(void* instance, void*, char*, int, AppInterface* app)
{
    InstallExceptionFilter();
    CmdLine::Setup(__argc, __argv);
    if (MainImpl::i() != nullptr)
        MainImpl::i()->setInstanceHandle(static_cast<HINSTANCE>(instance));
    // A start-up that failed must not end as a success: the program exits with 1.
    const char* error = app->Run();
    CmdLine::Shutdown();
    return error != nullptr ? 1 : 0;
}

}  // namespace App

}  // namespace Plat
