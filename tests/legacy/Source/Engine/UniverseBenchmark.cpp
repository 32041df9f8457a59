// Time per legacy tick (Universe::simulate) of a universe with 2,000 of the kit's objects, mesh
// objects in squadrons and drifting rigid bodies with a few volumes, in a dense region and a wide
// one: the arguments of the current tick's benchmark (sim_universe_benchmark, BM_UniverseTick) over
// its scene of as many objects, which the legacy tick is to cost no more than. The neighbours the
// legacy tick reaches that are not built yet stand in and do nearly nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

void BM_LegacyUniverseTick(benchmark::State& state)
{
    SimKit::Diagnostics quiet;
    auto world = std::make_unique<SimKit::World>(2);
    SimKit::spawnMixedScene(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    world->tick(5);
    for (auto _ : state)
        world->tick(1);
    state.counters["awake"] = static_cast<double>(universe->getAwakeEnts().size());
    state.counters["squadrons"] = static_cast<double>(universe->getSquadronCount());
}

}  // namespace

BENCHMARK(BM_LegacyUniverseTick)->Args({2000, 4000})->Args({2000, 20000})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
