// The option store's intake: the program's arguments (CmdLine::Setup) and each option on its way
// into the store (CmdWorkspace::AddCmd). Apart from the rest of the store because the legacy
// program reads its arguments and keeps its options by other rules.
#include <cstdlib>
#include <cstring>

#include "Source/Platform/CmdLine.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace {

CmdWorkspace& IntakeWorkspace()
{
    if (g_CmdWS == nullptr)
        g_CmdWS = new CmdWorkspace;
    return *g_CmdWS;
}

void AddIntakeOption(const std::string& name, const std::string& value)
{
    CmdArg* arg = new CmdArg;
    arg->name = name;
    arg->value = value;
    IntakeWorkspace().AddCmd(arg);
}

}  // namespace

int32_t CmdWorkspace::AddCmd(CmdArg* arg)
{
    if (arg == nullptr)
        return -1;
    const bool isParams = _stricmp(arg->name.c_str(), "params") == 0;
    const bool isWait = _stricmp(arg->name.c_str(), "wait") == 0;
    // The file is read at this point, so its options are stored ahead of later ones and win over
    // them under the same name.
    if (isParams && !arg->value.empty())
        ParseCmdFile(arg->value.c_str());
    if (isWait) {
        const int seconds = std::atoi(arg->value.c_str());
        // A hundred sleeps of seconds * 10 ms: "wait 3" sleeps 100 times 30 ms, 3 seconds. A value
        // below 1, or no number, waits 1 second.
        const DWORD step = seconds < 1 ? 10 : DWORD(seconds) * 10;
        for (int i = 0; i < 100; ++i)
            Sleep(step);
    }
    if (isParams || isWait || arg->name[0] == '-' || arg->name[0] == '+') {
        delete arg;
        return -2;
    }
    // LocateArg compares against this checksum, so a name changed after this point would need it
    // computed again.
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
    IntakeWorkspace();
    // Read before the arguments, so an option in the command file beats the same one given as an
    // argument.
    AddIntakeOption("params", "{kDocumentsFolderType}/commandLine.txt");

    for (int i = 1; i < count; ++i) {
        const char* argument = vector[i];
        if (argument == nullptr || (argument[0] != '+' && argument[0] != '-'))
            continue;
        const char* rest = argument + 1;
        const char* equals = std::strchr(rest, '=');
        std::string name;
        std::string value;
        if (equals != nullptr) {
            name.assign(rest, equals);
            value = equals + 1;
        } else {
            name = rest;
        }
        if (name.empty())
            continue;
        // "-map x" stores map with "x", and the loop then passes over "x" because it has no sign.
        // "-level -5" stores level without a value and "5" as an option of its own.
        if (equals == nullptr && i + 1 < count && vector[i + 1] != nullptr && vector[i + 1][0] != '+' &&
            vector[i + 1][0] != '-')
            value = vector[i + 1];
        AddIntakeOption(name, value);
    }
    // Set after both sources are in, so either can switch it on.
    g_DebugCmdLine = IntakeWorkspace().LocateArg("debug") != nullptr;
    return 1;
}

}  // namespace CmdLine
