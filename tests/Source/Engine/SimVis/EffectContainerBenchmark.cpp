// One drawn frame of 2,000 weapon-fire effect containers of one effect each: every container places
// its effect at its object's root, scaled by the object's own dscl value, and checks whether the
// viewer sees it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

void BM_WeaponFireContainersFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SimKit::World world(2);
    FXManager* fx = FXManager::Instance();
    fx->reset();
    fx->DefineType("bullet", 0.0f);
    std::vector<std::unique_ptr<EntVis>> visuals;
    std::vector<std::unique_ptr<EffectContainer>> containers;
    for (int i = 0; i < count; ++i) {
        Ent* shot = SimKit::spawnOfType(EntType::Missile, vector3(static_cast<float>(i % 50) * 10.0f, 0.0f,
                                                                 static_cast<float>(i / 50) * 10.0f));
        visuals.push_back(std::make_unique<WeaponFireVis>(shot));
        containers.emplace_back(new EffectContainer(visuals.back().get(), nullptr));
        const uint32_t index = containers.back()->attachEffect("bullet", "root", 1, 1.0f, vector3::zero, matrix3::ident);
        containers.back()->addEffectFlag(index, 0);
    }
    world.tick();  // the objects have moved once: they are interpolated, not brand new
    for (auto _ : state) {
        for (auto& container : containers)
            container->update(nullptr, 0.0f, 0.016f, true);
        benchmark::ClobberMemory();
    }
    state.counters["containers"] = static_cast<double>(count);
    containers.clear();
    visuals.clear();
    fx->reset();
}
BENCHMARK(BM_WeaponFireContainersFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
