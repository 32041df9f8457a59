// libFuzzer target: the static data's model loading over any bytes as a type's model file. The
// input is served from memory as the model files of an asteroid type (a mesh kind: drawable mesh,
// joint hierarchy, collision data, scar meshes) and of a ship type (the same, with its animation
// steps); each is loaded once per input and then dropped with its cache entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Fuzz/FuzzInputSource.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

using FuzzInput::InputSource;
using FuzzInput::PrintDiagnostic;

void SetUpOnce()
{
    dbSilentErrors(true);
    if (std::getenv("QV_FUZZ_VERBOSE") != nullptr)
        dbOutputHandlerAdd(&PrintDiagnostic);
    Qv2Identify::Initialize();
    DecalRefMeshRegistry::Startup();
    StaticModelRegistry::Startup();
    GameSettings::Create(1);
    FilePath::AddAlias("data", "fuzz input", 100, new InputSource, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        SetUpOnce();
        return true;
    }();
    (void)ready;
    if (size > (8u << 20))
        return 0;
    const std::unique_ptr<uint8_t[]> served = FuzzInput::Serve(data, size);
    staticGet(EntType::Asteroid, "fuzz", false);
    staticGet(EntType::Ship, "fuzz", false);
    staticClose();
    StaticModelRegistry::Instance()->UnregisterAll("Resource\\Asteroid\\fuzz");
    StaticModelRegistry::Instance()->UnregisterAll("Ship\\FUZZ");
    return 0;
}
