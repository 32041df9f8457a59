// The legacy move disc's feet for 500 squadrons a frame (each a foot candidate against the list,
// then the snap search and each foot's circle and line) drawn into a renderer table that only
// counts the primitives: the cost of the feet without a device.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Source/Engine/Movepad.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

uint64_t g_primitives = 0;
float g_sum = 0.0f;

void CountPrimitive(PrimitiveType, int count, FatVertex const* vertices, unsigned int)
{
    ++g_primitives;
    g_sum += vertices[count - 1].values[kFatPosition];
}

void BM_FeetOfFiveHundredSquadrons(benchmark::State& state)
{
    rndTable table{};
    table.renderPrimitive = &CountPrimitive;
    Core::m_gl = &table;
    Movepad disc;
    disc.setOrigin(vector3(0.0f, 0.0f, 0.0f));
    // A camera 3000 units back from the field, looking along -z (row vectors, OpenGL depth).
    matrix4 view = matrix4::ident;
    view.m[14] = -3000.0f;
    matrix4 projection = matrix4::ident;
    projection.m[0] = projection.m[5] = 1.732f;
    projection.m[10] = -1.0f;
    projection.m[11] = -1.0f;
    projection.m[14] = -6.0f;
    projection.m[15] = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            const float x = static_cast<float>(i % 25) * 400.0f - 5000.0f, z = static_cast<float>(i / 25) * 400.0f;
            const float y = (i % 3 == 0 ? -1.0f : 1.0f) * (200.0f + static_cast<float>(i % 7) * 50.0f);
            disc.singleFootCompute(vector3(x, y, z), 40.0f, view, projection, true);
        }
        disc.renderFootList();
        disc.data().feet.clear();
        benchmark::DoNotOptimize(g_sum);
    }
    state.counters["primitives"] = static_cast<double>(g_primitives) / static_cast<double>(state.iterations());
    Core::m_gl = nullptr;
}
BENCHMARK(BM_FeetOfFiveHundredSquadrons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
