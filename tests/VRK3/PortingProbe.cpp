// A program for the porting-layer tests that need a process of their own: preferences that must
// survive a restart, and the fatal alert that ends the process. The action is the first argument;
// results go to standard output, one "key=value" line each.
#include <cstdio>
#include <cstring>

#include "VRK3/Private/VRK.Error.h"
#include "VRK3/Private/VRK.Pref.h"
#include "VRK3/Private/VRK.App.h"
#include "VRK3/Private/VRK.StringRes.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Public/Emu/Win/windows.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

int main(int argc, char** argv)
{
    const char* action = argc > 1 ? argv[1] : "";
    if (std::strcmp(action, "pref-set") == 0) {
        VRK::SetPrefAsBool("VRKUseCoreProfile", true);
        VRK::SetPrefAsBool("DisplayFullScreen", false);
        std::printf("flushed=%d\n", VRK::FlushPreferencesToDisk() ? 1 : 0);
        return 0;
    }
    if (std::strcmp(action, "pref-get") == 0) {
        std::printf("core=%d\n", VRK::GetPrefAsBool("VRKUseCoreProfile", false) ? 1 : 0);
        std::printf("fullscreen=%d\n", VRK::GetPrefAsBool("DisplayFullScreen", true) ? 1 : 0);
        std::printf("missing=%d\n", VRK::GetPrefAsBool("NoSuchKey", true) ? 1 : 0);
        return 0;
    }
    if (std::strcmp(action, "strings") == 0) {
        VRK::RegisterStringFile("VRK");
        std::printf("both=%s\n", VRK::GetResString("Both", "-").c_str());
        VRK::RegisterStringFile("Localizable");
        std::printf("both=%s\n", VRK::GetResString("Both", "-").c_str());
        std::printf("only=%s\n", VRK::GetResString("OnlyVRK", "-").c_str());
        std::printf("neither=%s\n", VRK::GetResString("Neither", "-").c_str());
        return 0;
    }
    if (std::strcmp(action, "key-names") == 0) {
        // The application object as the program prepares it before its command line, then the
        // system's names of the keys A (scan code 30) and D (32).
        std::string extra;
        VRK::VRK_AppBase::InternalInst().BeforeRun(extra);
        for (const LONG scan : {30, 32}) {
            char name[64] = {};
            const int length = GetKeyNameTextA(scan << 16, name, sizeof(name));
            std::printf("key%ld=%d:%s\n", static_cast<long>(scan), length, name);
        }
        return 0;
    }
    if (std::strcmp(action, "fatal") == 0) {
        VRK::RegisterStringFile("VRK");
        std::fflush(stdout);
        VRK::ErrorDie("kErrFatalErrorNotCaught", "the disk is on fire");
    }
    if (std::strcmp(action, "fatal-unknown-key") == 0)
        VRK::ErrorDie("kNoSuchAlert");
    std::fprintf(stderr, "unknown action %s\n", action);
    return 99;
}
