// One frame of the effects' worker work for 4,000 live objects of the counting stub style spread
// in front of the camera: Update plus Display_Pre (culling, fades, the sorted render list). The
// requirement: under 2 ms on one core.
#include <benchmark/benchmark.h>

#include "Source/Camera/Camera.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

void BM_UpdateAndPrepare(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FxTest::OneView();
    FXManager* fx = FxTest::FreshManager();
    for (int t = 0; t < 8; ++t) {
        const std::string name = "stub" + std::to_string(t);
        auto* type = new FxTest::StubType(name.c_str());
        type->SetSortOrder(t % 3);
        fx->TypeAdd(type);
    }
    for (int i = 0; i < count; ++i) {
        const FXManager::Handle h = fx->ObjectCreate(("stub" + std::to_string(i % 8)).c_str(), nullptr, 2);
        matrix4 m = matrix4::ident;
        m.PutVector3InRow(3, vector3(static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40 % 40) - 20.0f,
                                     -50.0f - static_cast<float>(i / 1600) * 10.0f));
        fx->ObjectSetTransform(h, m);
        FxTest::Stub(h)->SetCullingRadius(1.0f);
    }
    fx->Update(0, 0.0f);
    fx->Display_Pre(0);
    for (auto _ : state) {
        FxTest::Log().clear();
        fx->Update(0, 0.016f);
        fx->Display_Pre(0);
        benchmark::DoNotOptimize(fx->RenderList().data());
    }
    state.counters["drawn"] = static_cast<double>(fx->RenderList().size());
    FxTest::Finish();
}
BENCHMARK(BM_UpdateAndPrepare)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
