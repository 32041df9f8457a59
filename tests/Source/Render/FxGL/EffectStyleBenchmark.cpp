// One frame of the effects' worker work in a busy battle: 20 looping sprays in front of the camera
// feeding about 2,000 live billboard rings (100 a second each, living 1 s), Update plus Display_Pre.
// The requirement: under 1.5 ms on one core.
#include <benchmark/benchmark.h>

#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

void BM_SpraysFeedingRings(benchmark::State& state)
{
    FxTest::OneView();
    FXManager* fx = FxTest::FreshManager();
    srand_wincompatible(7);
    auto* spark = new FXRing::Type("bench_spark");
    spark->texture.clear();
    spark->billboard = true;
    spark->duration = 1.0f;
    spark->radius = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    fx->TypeAdd(spark);
    auto* spray = new FXSpray::Type("bench_spray");
    spray->loop = true;
    spray->duration = 1.0f;
    spray->rate = {{0.0f, 100.0f}, {1.0f, 100.0f}};
    spray->speed = {{0.0f, 5.0f}, {1.0f, 5.0f}};
    spray->deviation = {{0.0f, 60.0f}, {1.0f, 60.0f}};
    spray->particleFx = "bench_spark";
    fx->TypeAdd(spray);
    for (int i = 0; i < 20; ++i) {
        const FXManager::Handle h = fx->ObjectCreate("bench_spray", nullptr, 2);
        matrix4 m = matrix4::ident;
        MathHelp::SetTranslation(m, vector3(static_cast<float>(i % 5) * 8.0f - 16.0f,
                                            static_cast<float>(i / 5) * 8.0f - 12.0f, -60.0f));
        fx->ObjectSetTransform(h, m);
    }
    // Two seconds of play first, so that births and deaths balance.
    for (int frame = 0; frame < 120; ++frame) {
        fx->Update(0, 1.0f / 60.0f);
        fx->Display_Pre(0);
    }
    for (auto _ : state) {
        fx->Update(0, 1.0f / 60.0f);
        fx->Display_Pre(0);
        benchmark::DoNotOptimize(fx->RenderList().data());
    }
    state.counters["live"] = static_cast<double>(fx->LiveCount());
    state.counters["drawn"] = static_cast<double>(fx->RenderList().size());
    FxTest::Finish();
}
BENCHMARK(BM_SpraysFeedingRings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
