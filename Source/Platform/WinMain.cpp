// The engine's program entry, called by the porting layer on the game thread: the write test of
// the documents folder, then the platform interfaces around the application object's Run.
#include <cstdio>
#include <cstring>

#include "Source/Engine/App/AppObj.h"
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
    HandledWinMain(static_cast<HINSTANCE>(instance), nullptr, nullptr, 0, app);
    return 0;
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
    app->Run();
    gPlatDestroy();
    CmdLine::Shutdown();
    return 0;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show)
{
    if (!CheckWritePermissions())
        return 1;
    AppInterface* app = AppObj::Instance();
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
