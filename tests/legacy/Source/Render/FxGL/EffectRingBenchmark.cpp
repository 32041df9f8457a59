// One legacy effects frame of 5,000 live rings, a quarter of them in view: Update and Display
// through the recording renderer table, and the table calls each batch of 64 quads costs (a count;
// the table records and answers zero, so the times are the effects' own, not a driver's).
#include <benchmark/benchmark.h>

#include <string>

#include "Source/Render/FxGL/FXRing.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"

namespace {

constexpr int kRings = 5000;

struct RingField : FxKit::ManagerFixture, FxKit::ViewKit {
    RingField()
    {
        table = RglKit::MakeTable();
        FXGL::m_gl = &table;
        auto* type = new FXRing::Type("bench_ring");
        type->texture.clear();
        type->billboard = true;
        type->loop = true;
        fx().TypeAdd(type);
        // A quarter ahead of the camera (down -z), the rest behind it.
        for (int i = 0; i < kRings; ++i) {
            const float x = float(i % 50) * 4.0f - 100.0f;
            const float y = float((i / 50) % 50) * 4.0f - 100.0f;
            Place("bench_ring", x, y, i % 4 == 0 ? -300.0f : 300.0f);
        }
    }
    rndTable table{};
};

void BM_RingFrame(benchmark::State& state)
{
    RingField field;
    size_t calls = 0, batches = 0;
    for (auto _ : state) {
        RglKit::Calls().clear();
        field.fx().Update(0, 1.0f / 60.0f);
        field.fx().Display(0, field.frustum, &field.camera);
        calls = RglKit::Calls().size();
        batches = RglKit::CallsOf("renderPrimitive").size();
    }
    state.counters["live"] = double(field.fx().LiveCount());
    state.counters["batches"] = double(batches);
    state.counters["calls_per_batch"] = batches > 0 ? double(calls) / double(batches) : 0.0;
}
BENCHMARK(BM_RingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
