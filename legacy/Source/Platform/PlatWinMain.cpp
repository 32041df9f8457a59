// The legacy platform layer below the application: the eight platform interfaces, which exist
// before WinMain runs and go in reverse at exit (the program's one static initialiser starts them
// and registers their stop), the program entry that reads the command line itself, the write test
// of the documents folder and the exception filter.
#include <cstdio>
#include <cstring>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/VRK.App.h"
#include "src/Shared/Cross/Debug/Debug.h"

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

const InterfaceEntry* g_interfaceList = kInterfaceList;
int g_interfaceCount = 8;

bool s_bNoTrap = false;

LONG WINAPI recordExceptionInfo(EXCEPTION_POINTERS*)
{
    if (!s_bNoTrap)
        TerminateProcess(GetCurrentProcess_Win32(), 1);
    return EXCEPTION_CONTINUE_SEARCH;
}

bool CommandLineHasNoTrap(const char* commandLine)
{
    return commandLine != nullptr && std::strstr(commandLine, "notrap") != nullptr;
}

namespace App {

// The interfaces are up already: only the option store lives around the application's Run.
int PlatWinMain(void* instance, void*, char*, int, AppInterface* app)
{
    s_bNoTrap = CommandLineHasNoTrap(GetCommandLineA());
    if (!dbIsDebuggerPresent())
        SetUnhandledExceptionFilter(recordExceptionInfo);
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

namespace {

bool sSpawned = false;

}  // namespace

bool CheckWritePermissions()
{
    CreateDirectoryA("{kDocumentsFolderType}", nullptr);
    FILE* file = VRK::FsApi::fopen("{kDocumentsFolderType}\\write.txt", "w");
    if (file != nullptr) {
        std::fclose(file);
        return true;
    }
    MessageBoxA(GetActiveWindow(), "Unable to run Quorvane2, Administrative access to this folder is required.", nullptr,
                48);
    return false;
}

void gPlatSpawn()
{
    if (sSpawned)
        return;
    sSpawned = true;
    for (int i = 0; i < Plat::g_interfaceCount; ++i) {
        if (Plat::g_interfaceList[i].startup != nullptr)
            Plat::g_interfaceList[i].startup();
    }
}

void gPlatDestroy()
{
    if (!sSpawned)
        return;
    for (int i = Plat::g_interfaceCount - 1; i >= 0; --i) {
        if (Plat::g_interfaceList[i].shutdown != nullptr)
            Plat::g_interfaceList[i].shutdown();
    }
    sSpawned = false;
}
