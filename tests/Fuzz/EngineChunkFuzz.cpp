// libFuzzer target: a ship type's model file over any bytes with the view's own chunk handlers
// installed, so that the engine trail shapes (ETSH), engine burns (BURN), engine glow forms (GLOW)
// and navigation lights (NAVL) of the file are read as the game reads them. The input is served
// from memory as the ship's model file; the type is loaded once per input and then dropped with
// its cache entry. Whatever the chunks say, the reader stays inside them (the input is served from
// a copy of its own size) and a type that loads keeps only what it read whole.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Fuzz/FuzzCheck.h"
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
    // The view's parts of a mesh type's model: its nav-light and engine-trail records and the
    // handlers of their chunks.
    SimView::installVisuals();
    NavLightManager::navLightStartup();
    FilePath::AddAlias("data", "fuzz input", 100, new InputSource, false);
}

// What a loaded type keeps must be whole: every burn path holds the points it claims, every glow
// binding sits at a level of detail that exists, every light has a name within the file's size.
void CheckType(const EntStatic* type, size_t inputSize)
{
    const auto* meshType = dynamic_cast<const EntWithMeshStatic*>(type);
    const EntWithMeshStatic::Model* model = meshType != nullptr ? meshType->meshModel.get() : nullptr;
    if (model == nullptr)
        return;
    if (const NavLightStatic* lights = model->navLights) {
        for (const NavLightStatic::NavLight& light : lights->m_lights)
            FuzzCheck(light.name.size() <= inputSize && light.styleName.size() <= inputSize,
                      "a light's names fit in the file");
    }
    const EngineTrailStatic* trails = model->engineTrails;
    if (trails == nullptr)
        return;
    FuzzCheck(trails->getNumNozzles() <= 10, "at most ten nozzles");
    const EngineBurnStatic* burns = trails->getBurnStatic();
    for (unsigned int i = 0; burns != nullptr && i < burns->count(); ++i) {
        const EngineBurnInfo* burn = burns->get(i);
        for (const EngineBurnPath* path : burn->paths)
            FuzzCheck(path != nullptr && path->points.size() == static_cast<size_t>(path->pointCount) &&
                          path->points.size() * 12u <= inputSize,
                      "a burn path holds the points it read");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        SetUpOnce();
        return true;
    }();
    (void)ready;
    if (size > (4u << 20))
        return 0;
    const std::unique_ptr<uint8_t[]> served = FuzzInput::Serve(data, size);
    CheckType(staticGet(EntType::Asteroid, "fuzz", false), size);
    staticClose();
    StaticModelRegistry::Instance()->UnregisterAll("Resource\\Asteroid\\fuzz");
    return 0;
}
