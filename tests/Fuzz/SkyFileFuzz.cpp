// libFuzzer target: the sky's loading over any bytes as its sky file. The input is served from
// memory as every mesh file of "data:" (the sky file and its light file, FuzzInputSource.h); the
// sky is loaded once per input with its Lua files and faces missing, and then released.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/gameRender.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Fuzz/FuzzInputSource.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

using FuzzInput::InputSource;
using FuzzInput::PrintDiagnostic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        dbSilentErrors(true);
        if (std::getenv("QV_FUZZ_VERBOSE") != nullptr)
            dbOutputHandlerAdd(&PrintDiagnostic);
        FilePath::AddAlias("data", "fuzz input", 100, new InputSource, false);
        return true;
    }();
    (void)ready;
    if (size > (8u << 20))
        return 0;
    const std::unique_ptr<uint8_t[]> served = FuzzInput::Serve(data, size);
    Background* sky = Background::create();
    gameRenderSetBackground(sky);
    sky->load("Fuzz");
    gameRenderSetBackground(nullptr);
    sky->release();
    return 0;
}
