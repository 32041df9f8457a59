// Time per tick of a universe with 2,000 objects: ships in squadrons, resources and missiles,
// spread over a region where some meet. The stand-ins of the subsystems not built yet do nearly
// nothing, so this is the universe's own work: its walks, the physics stand-in's steps, and the
// collision and avoidance passes.
#include <benchmark/benchmark.h>

#include "tests/Support/Sim/SimKit.h"

namespace {

void BM_UniverseTick(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    SimKit::World world(2);
    uint32_t r = 12345;
    const auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f;
    };
    const float span = 4000.0f;
    for (int i = 0; i < objects; ++i) {
        const vector3 at(next() * span, next() * span * 0.2f, next() * span);
        const vector3 velocity((next() - 0.5f) * 40.0f, 0, (next() - 0.5f) * 40.0f);
        if (i % 2 == 0) {
            SimKit::spawnShip(i % 4 == 0 ? 0 : 1, at, velocity);
        } else if (i % 8 == 1 || i % 8 == 3) {
            SimKit::spawnOfType(EntType::Asteroid, at);
        } else if (i % 8 == 5) {
            SimKit::spawnOfType(EntType::Salvage, at);
        } else {
            SimKit::spawnOfType(EntType::Missile, at)->setVelocity(velocity * 3.0f);
        }
    }
    world.tick(5);
    for (auto _ : state)
        world.tick(1);
    state.counters["objects"] = static_cast<double>(universe->getAwakeEnts().count());
    state.counters["contacts"] = static_cast<double>(Universe::lastCollisionContacts().size());
    state.counters["avoid"] = static_cast<double>(Universe::lastAvoidanceContacts().size());
}

}  // namespace

BENCHMARK(BM_UniverseTick)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
