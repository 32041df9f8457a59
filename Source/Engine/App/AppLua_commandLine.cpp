// The engine's command-line options, applied once at start-up; apart from the rest of the Lua
// library because the legacy program has options of its own.
#include <string>

#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"

bool commandLineEngineProcess()
{
    gameRendererCommandLineSetup();
    if (CmdLine::Exist("noInt3"))
        dbgEnableInt3(false);
    std::string console;
    if (CmdLine::Get("debugName", console))
        dbgConsoleEnable(console.c_str());
    return true;
}
