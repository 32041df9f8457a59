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

namespace {

using FuzzInput::gInput;
using FuzzInput::gInputSize;
using FuzzInput::InputSource;

void PrintDiagnostic(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        std::fprintf(stderr, "%s\n", pieces[i]);
}

}  // namespace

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
    // A copy the size of the input, so that reads past it are caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    gInput = copy.get();
    gInputSize = size;
    Background* sky = Background::create();
    gameRenderSetBackground(sky);
    sky->load("Fuzz");
    gameRenderSetBackground(nullptr);
    sky->release();
    return 0;
}
