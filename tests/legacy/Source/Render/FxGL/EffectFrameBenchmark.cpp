// The legacy effect manager's frame over 5,000 live effects of the step-recording style, a quarter
// of them in view: the time of one Update (0.05 s, the unseen ones lazily) and of one Display
// (culling, fades, ordering and the one-pass walk; no renderer table, so the drawing's own cost is
// left out).
//
//   build/tests/legacy/prevel_effects_frame_benchmark
#include <benchmark/benchmark.h>

#include "tests/legacy/Source/Render/FxGL/EffectKit.h"

namespace {

constexpr int kEffects = 5000;

struct Scene : FxKit::ManagerFixture {
    Scene()
    {
        Define("bench", 0.0f, 2.0f);
        FxKit::StepType* other = Define("benchsorted", 0.0f, 2.0f);
        other->SetSortOrder(3);
        for (int i = 0; i < kEffects; ++i) {
            // Every fourth in front of the camera, the rest behind it.
            const float z = i % 4 == 0 ? -100.0f - static_cast<float>(i % 97) : 100.0f + static_cast<float>(i % 89);
            Place(i % 3 == 0 ? "benchsorted" : "bench", static_cast<float>(i % 41) - 20.0f, 0.0f, z);
        }
        fx().Update(0, 0.0f);
        fx().Display(0, view.frustum, &view.camera);
    }
    FxKit::ViewKit view;
};

void BM_Update(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        FxKit::Log().clear();
        scene.fx().Update(0, 0.05f);
    }
    state.counters["live"] = static_cast<double>(scene.fx().LiveCount());
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_Display(benchmark::State& state)
{
    Scene scene;
    FXManager::Stats stats{};
    for (auto _ : state) {
        FxKit::Log().clear();
        scene.fx().Display(0, scene.view.frustum, &scene.view.camera);
    }
    scene.fx().StatsGet(stats);
    state.counters["drawn"] = static_cast<double>(stats.rendered);
}
BENCHMARK(BM_Display)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
