// One tick of 1,000 of the program's own Lancers, one a squadron, in legacy strike groups of ten
// on the data's "Column" formation (the line growing outward): each centre flies to a goal at the
// pace its members allow and the members keep their stations on it, as the group's move does. The
// tick should stay within one and a half times the current edition's strike-group flight tick of
// the same size on the same machine (ships_flight_benchmark's BM_StrikeGroupFlightTick).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

void Steer(StrikeGroup& group, const vector3& goal)
{
    Squadron* centre = group.getCentreSquadron();
    if (centre == nullptr)
        return;
    group.newDestination(goal);
    centre->orderMoveCommand(goal, 0, false, Command::CO_Order);
    for (Squadron* member : group.getSquadrons()) {
        Squadron* parent = nullptr;
        vector3 offset;
        if (member == centre || !group.getSquadronStation(member, parent, offset))
            continue;
        FlyToSquadron station(parent, offset);
        station.setFollowStrikeGroup(true);
        for (Formation* formation : member->getFormations())
            formation->flyTo(station);
    }
}

void BM_LegacyStrikeGroupFlightTick(benchmark::State& state)
{
    dbSilentErrors(true);
    const int count = static_cast<int>(state.range(0));
    const float extent = static_cast<float>(state.range(1));
    QvTest::TempDir saves;
    LegacyDataServices services(saves.Path());
    auto world = std::make_unique<SimKit::World>(2);
    g_shipCollision = false;
    StrikeGroupFormationManager::getInstance()->getFormation("Column");
    // Ships on a grid across the field, each its own squadron, grouped ten by ten.
    std::vector<StrikeGroup*> groups;
    std::vector<vector3> goals;
    uint32_t seed = 12345u;
    const auto next = [&seed, extent] {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * extent;
    };
    SquadronList pending;
    for (int i = 0; i < count; ++i) {
        Squadron* squadron =
            EntFactory::instance()->createSquadron(("b" + std::to_string(i)).c_str(), "Lancer", i % 2, 1);
        if (squadron == nullptr || squadron->m_Ships.count() == 0)
            continue;
        squadron->m_Ships[0]->setPosition(vector3(next(), next() * 0.1f, next()));
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        pending.push_back(squadron);
        if (pending.count() == 10) {
            if (StrikeGroup* group = StrikeGroup::formStrikeGroupFrom(pending, "Column")) {
                groups.push_back(group);
                goals.push_back(vector3(next(), 0.0f, next()));
            }
            pending = SquadronList();
        }
    }
    for (size_t g = 0; g < groups.size(); ++g)
        Steer(*groups[g], goals[g]);
    world->tick(5);
    for (auto _ : state) {
        for (StrikeGroup* group : groups) {
            Squadron* centre = group->getCentreSquadron();
            if (centre == nullptr)
                continue;
            const float pace = group->getMaxSpeedFraction(centre);
            for (Formation* formation : centre->getFormations())
                formation->setMaxSpeed(pace);
        }
        world->tick(1);
    }
    state.counters["groups"] = static_cast<double>(groups.size());
    state.counters["ships"] = static_cast<double>(world->u().getAwakeEntsOfType(EntType::Ship).size());
    world.reset();
    StrikeGroupFormationManager::release();
    EntFactory::shutdown();
}

}  // namespace

BENCHMARK(BM_LegacyStrikeGroupFlightTick)->Args({1000, 20000})->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK_MAIN();
