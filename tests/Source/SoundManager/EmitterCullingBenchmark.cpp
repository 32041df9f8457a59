// The emitter pool's culling pass: 2,000 emitters in range of a moving camera, 24 allowed to play
// (MaxAmbients), one pass per iteration. The bound is 0.2 ms a frame, without allocation.
#include <benchmark/benchmark.h>

#include "Source/SoundManager/SoundEntity.h"
#include "src/Shared/Cross/seInterface2/PatchBase.h"

namespace {

class BenchPatch : public PatchBase {
public:
    bool Save(const char*) const override { return false; }
    bool Open(const char*) override { return true; }
};

void BM_CullTwoThousandEmitters(benchmark::State& state)
{
    auto* patch = new BenchPatch;
    patch->maxDistanceSquared = 4000.0f * 4000.0f;
    PatchID handle("bench", patch);
    SoundEntityList list;
    for (int i = 0; i < 2000; ++i)
        list.AddEntity(handle, vector3(static_cast<float>((i * 37) % 2000) - 1000.0f, static_cast<float>(i % 50),
                                       static_cast<float>((i * 53) % 2000) - 1000.0f));
    float t = 0;
    for (auto _ : state) {
        t += 1.0f;
        list.UpdateCamera(vector3(t, 0, -t), 24, 0.75f);
    }
    list.Clear();
}
BENCHMARK(BM_CullTwoThousandEmitters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
