// The platform layer below the application, as both editions have it: the exception filter and
// its "notrap" switch, the write test of the documents folder and the start and stop of the list of
// platform interfaces. Which interfaces the list holds and how the program entry runs the
// application are each edition's (PlatWinMain_entry.cpp); WinMain itself lives in its own file, so
// that a test program can bring its own.
#include <cstdio>
#include <cstring>

#include "Source/Platform/PlatExceptionFilter.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/VRK.App.h"

namespace Plat {

const InterfaceEntry* g_interfaceList = kInterfaceList;
int g_interfaceCount = static_cast<int>(sizeof(kInterfaceList) / sizeof(kInterfaceList[0]));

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

void InstallExceptionFilter()
{
    s_bNoTrap = CommandLineHasNoTrap(GetCommandLineA());
    if (!dbIsDebuggerPresent())
        SetUnhandledExceptionFilter(recordExceptionInfo);
}

}  // namespace Plat

namespace {

// Set while the platform interfaces are up.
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
