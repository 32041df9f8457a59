// One frame's ship pass over 200 ships with one shadow light, into the recording renderer table:
// the renderer calls, the shadow atlas's target switches (flushes) and the frame time. The target
// is a count: one switch per atlas, and 200 small ships fit one atlas.
#include <benchmark/benchmark.h>

#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"

namespace {

void BM_ShipPass200ShipsOneShadow(benchmark::State& state)
{
    EntID::Initialize();
    LegacyDefinitionKit::ShipDefinitions definitions;
    if (!definitions.ready()) {
        state.SkipWithError("the ship definitions did not load");
        return;
    }
    definitions.ship("Probe");
    const rndTable saved = gl;
    RglKit::ResetAnswers();
    gl = RglKit::MakeTable();
    gfxOptionsManager::startup(&gl);
    gfxOptionsManager::instance()->numShadows = 1;
    g_windowWidth = 1024;
    g_pViewer = new Viewer;
    CameraOrbitTarget camera;
    camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
    camera.setDistance(1000.0f);
    camera.update();
    std::vector<Ship*> ships;
    for (int i = 0; i < 200; ++i) {
        Ship* ship = new Ship("Probe", nullptr);
        ship->setNewborn(false);
        ship->setDistanceToCamera(100.0f + static_cast<float>(i));
        // A hundredth of the screen across: its shadow a tile of 1/50 of the texture.
        if (SelTarg* target = ship->getSelTarg())
            target->m_screenRadius = 0.01f;
        g_pViewer->getRenderListType(EntType::Ship).push_back(ship);
        ships.push_back(ship);
    }
    size_t calls = 0;
    uint32_t switches = 0, shadows = 0;
    for (auto _ : state) {
        RglKit::Calls().clear();
        const uint32_t before = shipPassShadowFlushes();
        renderShips(&camera);
        calls = RglKit::Calls().size();
        switches = shipPassShadowFlushes() - before;
        shadows = g_numShipShadows;
    }
    state.counters["glCalls"] = static_cast<double>(calls);
    state.counters["targetSwitches"] = static_cast<double>(switches);
    state.counters["shadows"] = static_cast<double>(shadows);
    if (switches > 1)
        state.SkipWithError("more than one shadow-atlas switch for ships that fit one atlas");
    for (Ship* ship : ships)
        delete ship;
    delete g_pViewer;
    g_pViewer = nullptr;
    gfxOptionsManager::shutdown();
    gl = saved;
    staticClose();
    EntID::Shutdown();
}
BENCHMARK(BM_ShipPass200ShipsOneShadow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
