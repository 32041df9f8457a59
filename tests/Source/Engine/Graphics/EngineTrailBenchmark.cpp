// One rendered frame's trail work for 1,000 trails of about 30 frames each, ships flying in
// gentle curves: the trail steps alone (frame laying, the bulge draws, expiry with the tail's slide
// and the bounds), and the steps with the drawing's records and ribbons (recording, sorting,
// building every ribbon into the buffer and its flushes, whose device calls are recorded without a
// device). The requirement for the trail work of a frame: under 1.5 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Render/Objects/Texture.h"

namespace {

void TrailFrames(benchmark::State& state, bool draw)
{
    const int trails = static_cast<int>(state.range(0));
    EngineTrailStatic type;
    type.setNumNozzles(1);
    type.getTweaks(0)->lingerTime = 3.0f;  // 30 frames at a step of 0.1 s
    type.setTexture(0, new Texture);
    type.setShape(0, {2, 0, 0, 2, -2, 0, 0, -2});
    std::vector<std::unique_ptr<EngineTrail>> list;
    for (int i = 0; i < trails; ++i)
        list.push_back(std::make_unique<EngineTrail>(0, &type));

    float time = 0.0f;
    auto step = [&]() {
        time += 0.1f;
        for (int i = 0; i < trails; ++i) {
            const float a = 0.2f * time + 0.01f * static_cast<float>(i);
            const vector3 velocity(60.0f * std::cos(a), 0.0f, 60.0f * std::sin(a));
            const float len = velocity.length();
            const vector3 forward(velocity.x / len, 0.0f, velocity.z / len);
            const matrix3 orientation(forward.z, 0, -forward.x, 0, 1, 0, forward.x, 0, forward.z);
            const vector3 position(300.0f * std::sin(a) + 50.0f * static_cast<float>(i % 40), 10.0f * static_cast<float>(i / 40),
                                   -300.0f * std::cos(a));
            list[static_cast<size_t>(i)]->update(time, 0.1f, orientation, position, velocity, vector3(0, 0, -20), 1.0f);
            if (draw) {
                const vector3 nozzle(position.x - 20.0f * forward.x, position.y, position.z - 20.0f * forward.z);
                list[static_cast<size_t>(i)]->drawRibbon(0, len, &orientation, &position, &nozzle, 0, 1.0f, nullptr,
                                                         1 + (i & 1));
            }
        }
    };
    auto frame = [&]() {
        Interpolator::m_oldTime = time;
        if (draw)
            EngineTrail::cacheReset();
        step();
        if (draw) {
            EngineTrail::cacheFinalize();
            EngineTrail::cacheDisplay();
        }
    };
    for (int warm = 0; warm < 60; ++warm)
        frame();
    size_t frames = 0;
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    if (draw) {
        int quads = 0;
        for (const EngTrailBatch& batch : EngineTrail::lastBatches())
            quads += batch.quads;
        state.counters["quads"] = quads;
        state.counters["flushes"] = static_cast<double>(EngineTrail::lastBatches().size());
    }
    for (const auto& trail : list)
        frames += static_cast<size_t>(trail->frames().count());
    state.counters["framesPerTrail"] = static_cast<double>(frames) / trails;
}

void BM_TrailSteps(benchmark::State& state) { TrailFrames(state, false); }
void BM_TrailStepsAndRibbons(benchmark::State& state) { TrailFrames(state, true); }

}  // namespace

BENCHMARK(BM_TrailSteps)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrailStepsAndRibbons)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
