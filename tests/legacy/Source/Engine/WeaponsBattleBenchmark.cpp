// Time per legacy tick of a battle of 100 frigates against 100 (the weapons fixture's battle at
// that size: every frigate with the fixture's seven mounts, firing at an enemy with the enemy
// fleet as secondaries, missiles and mines in flight), orders included. The legacy skirmish runs
// at 20 times real time when a tick costs at most 5 ms.
#include <benchmark/benchmark.h>

#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismWeaponsFixture.h"

namespace {

void BM_LegacyBattleTick(benchmark::State& state)
{
    SimKit::Diagnostics quiet;
    WeaponsFixture::Battle battle(static_cast<int>(state.range(0)));
    if (!battle.started()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Past the first volleys and the idle pauses, so that every weapon is in its cadence.
    int tick = 0;
    for (; tick < 30; ++tick)
        battle.play(tick);
    for (auto _ : state)
        battle.play(tick++);
    state.counters["missiles"] = static_cast<double>(universe->getAwakeEntsOfType(EntType::Missile).size());
}

}  // namespace

BENCHMARK(BM_LegacyBattleTick)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
