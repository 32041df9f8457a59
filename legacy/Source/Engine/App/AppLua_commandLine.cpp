// The legacy engine options, applied once at start-up after the renderer's own: quick loading,
// a free mouse, no debugger break, low-resolution textures and a named debug console.
#include <string>

#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/iffLMIP.h"
#include "Source/Engine/imageLowTex.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"

bool commandLineEngineProcess()
{
    gameRendererCommandLineSetup();
    if (CmdLine::Exist("quickLoad"))
        gQuickLoad_SkipIffHandleLMIP = true;
    if (CmdLine::Exist("freeMouse") && SysInputImpl::i() != nullptr)
        SysInputImpl::i()->WindowClip(false);
    if (CmdLine::Exist("noInt3"))
        dbgEnableInt3(false);
    if (CmdLine::Exist("lowTex"))
        imageEnableLowTex();
    std::string console;
    if (CmdLine::Get("debugName", console) && !console.empty())
        dbgConsoleEnable(console.c_str());
    return true;
}
