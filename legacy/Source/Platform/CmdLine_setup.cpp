// The legacy program's option intake: only "-" arguments are options, no command file is read
// unless "-params" names one, and every other name is kept as given (even one that begins with a
// sign). The options that only switch are read where they matter by their presence: the cursor's
// "-hardwareCursor" and its debug trace "-traceCursor" among them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"

int32_t CmdWorkspace::AddCmd(CmdArg* arg)
{
    if (arg == nullptr)
        return -1;
    if (_stricmp(arg->name.c_str(), "params") == 0) {
        if (!arg->value.empty()) {
            // A missing file only costs its options; the trace says which one.
            FILE* probe = VRK::FsApi::fopen(arg->value.c_str(), "rt");
            if (probe == nullptr) {
                dbTracefAux("CmdLine: command file %s could not be opened", arg->value.c_str());
            } else {
                std::fclose(probe);
                ParseCmdFile(arg->value.c_str());
            }
        }
        delete arg;
        return -2;
    }
    if (_stricmp(arg->name.c_str(), "wait") == 0) {
        // About `value` seconds in all, in a hundred steps of at least 10 ms.
        const int seconds = std::atoi(arg->value.c_str());
        const DWORD step = seconds < 1 ? 10 : DWORD(seconds) * 10;
        for (int i = 0; i < 100; ++i)
            Sleep(step);
        delete arg;
        return -2;
    }
    arg->crc = CRC_CalcLower(arg->name.data(), static_cast<int32_t>(arg->name.size()));
    CmdArg** grown = new CmdArg*[count + 1];
    for (int32_t i = 0; i < count; ++i)
        grown[i] = args[i];
    grown[count] = arg;
    delete[] args;
    args = grown;
    return count++;
}

namespace CmdLine {

int Setup(int count, char** vector)
{
    if (g_CmdWS == nullptr)
        g_CmdWS = new CmdWorkspace;
    for (int i = 1; i < count; ++i) {
        const char* argument = vector[i];
        if (argument == nullptr || argument[0] != '-')
            continue;
        const char* rest = argument + 1;
        const char* equals = std::strchr(rest, '=');
        if (equals == rest || *rest == '\0')
            continue;
        CmdArg* arg = new CmdArg;
        if (equals != nullptr) {
            arg->name.assign(rest, equals);
            arg->value = equals + 1;
        } else {
            arg->name = rest;
            if (i + 1 < count && vector[i + 1] != nullptr && vector[i + 1][0] != '-')
                arg->value = vector[++i];
        }
        g_CmdWS->AddCmd(arg);
    }
    return 1;
}

}  // namespace CmdLine
