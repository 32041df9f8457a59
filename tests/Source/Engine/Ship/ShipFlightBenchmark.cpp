// Time per tick of a universe of ships of two players, each flying under its controller toward a
// goal across the field (no weapons): the fog of war, the collision and the avoidance passes run
// as in a game. Ships are given new goals when they arrive, so the fleet keeps flying.
//
// Fleets of 250 to 8,000 ships fly at one density (the field's side grows with the square root of
// the fleet), so a tick whose cost per ship stays flat shows as a flat `per_ship`; a crowded case
// puts 1,000 ships in a field of 4,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

struct Field {
    std::unique_ptr<SimKit::World> world;
    uint32_t r = 12345;
    float span;

    float next()
    {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f;
    }
    vector3 point() { return vector3(next() * span, next() * span * 0.2f, next() * span); }
    void goal(Ship* ship)
    {
        DynamicPoint target;
        target.UseVector(point());
        ship->flyShipToDynamicPosition(target, 0.0f);
    }
};

std::unique_ptr<Field> Populate(int ships, float span)
{
    auto field = std::make_unique<Field>();
    field->span = span;
    field->world = std::make_unique<SimKit::World>(2);
    ShipStatic* type = SimKit::flyerRecord("BENCHFLYER", 250.0f, 60.0f, 1.2f, vector3(10, 5, 20));
    type->visualRange = 3000.0f;
    type->prmSensorRange = 6000.0f;
    type->secSensorRange = 9000.0f;
    for (int i = 0; i < ships; ++i) {
        Ship* ship = SimKit::spawnShip(i % 2, field->point(), vector3::zero, nullptr, "BENCHFLYER");
        field->goal(ship);
    }
    field->world->tick(5);
    return field;
}

void BM_ShipFlightTick(benchmark::State& state)
{
    auto field = Populate(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
    uint32_t retargets = 0;
    for (auto _ : state) {
        field->world->tick(1);
        state.PauseTiming();
        for (Ent* ent : ships) {
            auto* ship = static_cast<Ship*>(ent);
            if (ship->getShipController() != nullptr && ship->getVelocity().lengthSquared() < 1.0f &&
                (ship->getShipController()->getGoal().getPosition() - ship->getPosition()).lengthSquared() < 100.0f) {
                field->goal(ship);
                ++retargets;
            }
        }
        state.ResumeTiming();
    }
    state.counters["ships"] = static_cast<double>(ships.count());
    // Seconds of tick per ship.
    state.counters["per_ship"] = benchmark::Counter(static_cast<double>(ships.count()),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["retargets"] = static_cast<double>(retargets);
    state.counters["contacts"] = static_cast<double>(Universe::lastCollisionContacts().size());
    state.counters["avoid"] = static_cast<double>(Universe::lastAvoidanceContacts().size());
}

}  // namespace

// The side of a field holding `ships` at the density of 1,000 ships in 20,000.
int64_t SideAtOneDensity(int64_t ships) { return static_cast<int64_t>(20000.0 * std::sqrt(static_cast<double>(ships) / 1000.0) + 0.5); }

void Fleets(benchmark::internal::Benchmark* b)
{
    for (int64_t ships : {250, 500, 1000, 2000, 4000, 8000})
        b->Args({ships, SideAtOneDensity(ships)});
    b->Args({1000, 4000});  // crowded: collisions and avoidance at work every tick
}

BENCHMARK(BM_ShipFlightTick)->Apply(Fleets)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK_MAIN();
