// The platform layer below the application: the list of platform interfaces, their start and
// stop around the application object's Run, the write test of the documents folder and the
// exception filter. WinMain itself lives in its own file, so that a test program can bring its own.
#include <cstdio>
#include <cstring>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/VRK.App.h"

namespace Plat {

const InterfaceEntry kInterfaceList[6] = {
    {"NamedInterface", NamedInterfaceImpl::startup, NamedInterfaceImpl::shutdown},
    {"SharedLibrary", SharedLibraryImpl::startup, SharedLibraryImpl::shutdown},
    {"CoreInput", CoreInput::startup, CoreInput::shutdown},
    {"SysUtil", SysUtilImpl::startup, SysUtilImpl::shutdown},
    {"WindowManage", WindowManageImpl::startup, WindowManageImpl::shutdown},
    {"Main", MainImpl::startup, MainImpl::shutdown},
};

const InterfaceEntry* g_interfaceList = kInterfaceList;
int g_interfaceCount = 6;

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

int PlatWinMain(void* instance, void*, char*, int, AppInterface* app)
{
    s_bNoTrap = CommandLineHasNoTrap(GetCommandLineA());
    if (!dbIsDebuggerPresent())
        SetUnhandledExceptionFilter(recordExceptionInfo);
    return HandledWinMain(static_cast<HINSTANCE>(instance), nullptr, nullptr, 0, app);
}

}  // namespace App

}  // namespace Plat

namespace {

// Present while the platform interfaces are up.
struct PlatSpawned {};
PlatSpawned* sSpawned = nullptr;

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
    if (sSpawned != nullptr)
        return;
    sSpawned = new PlatSpawned;
    for (int i = 0; i < Plat::g_interfaceCount; ++i) {
        if (Plat::g_interfaceList[i].startup != nullptr)
            Plat::g_interfaceList[i].startup();
    }
}

void gPlatDestroy()
{
    if (sSpawned == nullptr)
        return;
    for (int i = Plat::g_interfaceCount - 1; i >= 0; --i) {
        if (Plat::g_interfaceList[i].shutdown != nullptr)
            Plat::g_interfaceList[i].shutdown();
    }
    delete sSpawned;
    sSpawned = nullptr;
}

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

