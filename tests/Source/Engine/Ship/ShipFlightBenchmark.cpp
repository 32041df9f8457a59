// Time per tick of a universe of ships of two players, each flying under its controller toward a
// goal across the field (no weapons): the fog of war, the collision and the avoidance passes run
// as in a game. Ships are given new goals when they arrive, so the fleet keeps flying.
//
// Fleets of 250 to 8,000 ships fly at one density (the field's side grows with the square root of
// the fleet), so a tick whose cost per ship stays flat shows as a flat `per_ship`; a crowded case
// puts 1,000 ships in a field of 4,000. The strike-group case flies 1,000 ships in strike groups of
// 10 (sphere formations): each group's leader flies to goals, its members to their stations about
// the leader's goal, and every group's stations are recomputed and re-issued every tick. The
// firing case holds 300 ships (two fleets of 150) whose gun fires every half second at the enemy
// across: 2,000 apart its shots hit after about 3.3 s (about 2,000 in flight once warm); 3,000 apart
// after about 5 s, about 3,000 in flight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"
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

// Members to their stations about their leader's goal.
void SteerGroup(Field& field, StrikeGroup* group, const vector3& goal)
{
    for (int32_t i = 0; i < group->getMemberLast(); ++i) {
        const StrikeGroupMember* member = group->getMemberWithIndex(i);
        if (member == nullptr || !member->live())
            continue;
        DynamicPoint target;
        target.UseVector(goal + member->vectorFromRoot);
        member->shipPtr->flyShipToDynamicPosition(target, 0.0f);
    }
    (void)field;
}

void BM_StrikeGroupFlightTick(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto field = Populate(count, static_cast<float>(state.range(1)));
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    manager->addFormation("BenchGlobe");
    manager->getSGFormation(static_cast<uint32_t>(manager->getSGFormationByName("BenchGlobe")))->m_layoutMode = SGLayout_Sphere;
    Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
    // Groups of 10 of one player's ships, in spawning order.
    std::vector<StrikeGroup*> groups;
    std::vector<vector3> goals;
    for (int player = 0; player < 2; ++player) {
        StrikeGroup* group = nullptr;
        for (Ent* ent : ships) {
            auto* ship = static_cast<Ship*>(ent);
            if (ship->getPlayerOwner() == nullptr || ship->getPlayerOwner()->m_playerIndex != player || ship->getSquadron() == nullptr)
                continue;
            if (group == nullptr || group->getMemberLast() == 10) {
                group = new StrikeGroup;
                group->setFormationName("BenchGlobe");
                universe->addStrikeGroup(group);
                group->reserveMembers(10);
                groups.push_back(group);
                goals.push_back(field->point());
            }
            group->groupDefault(group->addMember(ship->getSquadron(), -1, 0));
        }
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g]->flushLayout();
        SteerGroup(*field, groups[g], goals[g]);
    }
    field->world->tick(5);
    uint32_t regoals = 0;
    int tick = 0;
    for (auto _ : state) {
        for (StrikeGroup* group : groups)
            group->invalidateOffsets();
        field->world->tick(1);
        state.PauseTiming();
        if (++tick % 50 == 0) {
            for (size_t g = 0; g < groups.size(); ++g) {
                const StrikeGroupMember* leader = groups[g]->getMemberWithIndex(0);
                if (leader != nullptr && leader->live() && (leader->shipPtr->getPosition() - goals[g]).lengthSquared() < 250000.0f) {
                    goals[g] = field->point();
                    ++regoals;
                }
                SteerGroup(*field, groups[g], goals[g]);
            }
        }
        state.ResumeTiming();
    }
    state.counters["ships"] = static_cast<double>(ships.count());
    state.counters["groups"] = static_cast<double>(groups.size());
    state.counters["per_ship"] = benchmark::Counter(static_cast<double>(ships.count()),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["regoals"] = static_cast<double>(regoals);
}

// A gun every ship of the firing case carries: a fixed bullet gun out to 3,500, every half second,
// shots of six seconds at 600 a second.
void MakeGunship()
{
    if (WeaponStatic::Find("BENCHGUN") == nullptr) {
        auto* gun = new WeaponStatic("BENCHGUN");
        gun->m_weaponFireName = "BENCHSHELL";
        gun->m_fireSpeed = 600.0f;
        gun->m_range = 3500.0f;
        for (float& range : gun->m_stanceRanges)
            range = 3500.0f;
        gun->m_lifetime = 6.0f;
        gun->m_fireTime = 0.5f;
        gun->m_cosMaxAngleFromNormal = 0.5f;
        WeaponStatic::WeaponResult hit;
        hit.parameter1 = hit.parameter2 = 0.001f;
        gun->hitResults.push_back(hit);
        WeaponStatic::m_weaponStatics["BENCHGUN"] = gun;
        // The shot's type (the kit serves its file empty).
        SimKit::kitStaticGet(EntType::WeaponFire, "BENCHSHELL");
    }
    ShipStatic* type = SimKit::flyerRecord("BENCHGUNSHIP", 0.0f, 0.0f, 0.0f, vector3(10, 5, 20));
    type->maxhealth = 1.0e9f;
    if (type->weaponInfo.weapons.empty()) {
        auto mount = std::make_unique<WeaponClassSpecificInfo>();
        mount->weaponName = "BENCHGUN";
        mount->position = vector3(0.0f, 0.0f, 20.0f);
        type->weaponInfo.weapons.push_back(std::move(mount));
    }
}

void BM_FiringTick(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const float apart = static_cast<float>(state.range(1));
    SimKit::World world(2);
    MakeGunship();
    std::vector<Ship*> fleets[2];
    matrix3 facing;
    facing.MakeRotateY(3.1415926f);
    for (int i = 0; i < count; ++i) {
        const int side = i % 2;
        const float x = static_cast<float>((i / 2) % 15) * 80.0f;
        const float y = static_cast<float>((i / 2) / 15) * 60.0f;
        Ship* ship = SimKit::spawnShip(side, vector3(x, y, side == 0 ? 0.0f : apart), vector3::zero, nullptr,
                                       "BENCHGUNSHIP");
        if (side == 1)
            ship->setTransform(ship->getPosition(), facing);
        fleets[side].push_back(ship);
    }
    Selection none;
    auto aim = [&] {
        for (int side = 0; side < 2; ++side) {
            const std::vector<Ship*>& theirs = fleets[1 - side];
            for (size_t i = 0; i < fleets[side].size(); ++i) {
                Ship* target = theirs[i % theirs.size()];
                fleets[side][i]->fireWeaponsAtTarget(
                    WeaponTargetInfo(target, vector3::zero, vector3::zero, target->getPosition()), none);
            }
        }
    };
    // Warm: the first shots have reached the enemy, so shots in flight stay level.
    for (int tick = 0; tick < 140; ++tick) {
        aim();
        world.tick(1);
    }
    Selection& shots = universe->getAwakeEntsOfType(EntType::WeaponFire);
    for (auto _ : state) {
        aim();
        world.tick(1);
    }
    state.counters["ships"] = static_cast<double>(count);
    state.counters["apart"] = static_cast<double>(apart);
    state.counters["shots"] = static_cast<double>(shots.count());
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
// 1,000 ships in groups of 10, beside the plain case of 1,000 at the same density.
BENCHMARK(BM_StrikeGroupFlightTick)->Args({1000, 20000})->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
// 300 ships firing across 2,000 (about 2,000 shots in flight) and across 3,000 (about 3,000).
BENCHMARK(BM_FiringTick)->Args({300, 2000})->Args({300, 3000})->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK_MAIN();
