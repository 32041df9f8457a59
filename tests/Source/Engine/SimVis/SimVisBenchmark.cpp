// One drawn frame of the visuals service over 1,000 ships in view (fog fades moving, a pulsing
// highlight on each), the frame the game renderer's post-camera pass runs.
#include <benchmark/benchmark.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Times drawn frames of the visuals service over a fixed fleet. Fog switch and service start
// before the world is made, and stop after it is gone. Setting levels and highlights happens
// inside the timed loop, so the result includes their cost.
void BM_SimVisUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SimKit::WithView view;
    FXManager::Instance()->reset();
    FogOfWarVis::Startup();
    SimVis::startup();
    {
        SimKit::World world(2);
        Selection drawn;
        for (int i = 0; i < count; ++i) {
            // Rows of 50 ships: ship 120 stands at x 1000, z 100. Owners alternate between 1 and
            // 2, never the viewer 0, whose own ships would skip the gradual fade.
            Ship* ship = SimKit::spawnShip(1 + i % 2, vector3(static_cast<float>(i % 50) * 50.0f, 0.0f,
                                                               static_cast<float>(i / 50) * 50.0f));
            ship->getVisibility().inherentlyVisible(0, static_cast<VisibilityLevel>(i % 3));
            drawn.push_back_no_find(ship);
        }
        const std::vector<Ent*> none;
        Camera camera;
        const Player* viewer = universe->getPlayer(0);
        float time = 0.0f;
        // Every 30th frame (0.48 s) each seventh ship gets a new level: ship 7 starts at 1 and
        // gets (1 + 7) % 3 = 2.
        int frame = 0;
        for (auto _ : state) {
            time += 0.016f;
            // The levels change now and then, so that fades start as in a game.
            if (++frame % 30 == 0)
                for (uint32_t i = 0; i < drawn.count(); i += 7)
                    drawn[i]->getVisibility().inherentlyVisible(0, static_cast<VisibilityLevel>((frame / 30 + i) % 3));
            // A highlight set for one frame lapses unless renewed, so it is set before each
            // update.
            for (uint32_t i = 0; i < drawn.count(); ++i)
                drawn[i]->getEntVis()->asRenderModelVis()->setAdditiveColour(vector4(1, 1, 1, 0.3f),
                                                                             RenderModelVis::Pulsing, 1);
            // With no other lists, each ship is updated once per frame.
            SimVis::i()->update(&drawn, nullptr, none, viewer, camera, time, 0.016f);
            benchmark::ClobberMemory();
        }
        state.counters["visuals"] = static_cast<double>(count);
    }
    SimVis::shutdown();
    FogOfWarVis::Shutdown();
    FXManager::Instance()->reset();
}
BENCHMARK(BM_SimVisUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
