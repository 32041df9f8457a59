// 5,000 nine-slice patches through RenderPatch into a back end that only counts vertices, on one
// core: the whole batch must stay under 2 ms (the vertex, index and boundary arrays live on the
// stack; nothing is allocated per patch).
#include <benchmark/benchmark.h>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"

namespace {

class CountingBackend : public RenderUIPrim::Backend {
public:
    void Draw(const RenderUIPrim::DrawCall& call) override { vertices += call.vertexCount; }
    long long vertices = 0;
};

void FiveThousandNineSlices(benchmark::State& state)
{
    UI::NewUIScreenManager::i()->SetWindowSize(1920, 1080);
    CountingBackend backend;
    RenderUIPrim::SetBackend(&backend);
    const int bands[3] = {8, -16, 8};
    UITexturedPatch patch;
    patch.colour = Color_4b{255, 255, 255, 255};
    UI::HELP_LoadPatchAxis(patch.x, bands, 3);
    UI::HELP_LoadPatchAxis(patch.y, bands, 3);
    for (auto _ : state) {
        for (int i = 0; i < 5000; ++i) {
            const float x = static_cast<float>(i % 100) * 19.0f, y = static_cast<float>(i / 100) * 21.0f;
            patch.rect[0] = x, patch.rect[1] = y, patch.rect[2] = x + 40.0f + static_cast<float>(i % 7);
            patch.rect[3] = y + 30.0f + static_cast<float>(i % 5);
            RenderUIPrim::RenderPatch(patch, 1 + (i & 1));
        }
        benchmark::DoNotOptimize(backend.vertices);
    }
    RenderUIPrim::SetBackend(nullptr);
    state.counters["vertices"] = static_cast<double>(backend.vertices) / static_cast<double>(state.iterations());
}
BENCHMARK(FiveThousandNineSlices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
