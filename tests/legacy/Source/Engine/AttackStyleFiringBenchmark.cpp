// One tick of 300 of the program's own Bastions, one a squadron, in two fleets 2,000 apart, each
// formation attacking the other fleet through its attack style (the Bastion's chasing style with
// its gun at 1,200): every style keeps its target, measures the range, decides and fires. The tick
// should stay within one and a half times the current edition's firing tick of 300 ships on the
// same machine (ships_flight_benchmark's BM_FiringTick).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Holds the squadron's place with every weapon active, leaving its formations' attack alone.
class HoldCommand : public Command {
public:
    explicit HoldCommand(Squadron* squadron) : Command(squadron, CO_Internal) {}
    bool update(float) override { return true; }
    int32_t getWeaponActivation() const override { return -1; }
    const char* saveToken() const override { return "HoldCommand"; }
};

void BM_LegacyAttackStyleFiringTick(benchmark::State& state)
{
    dbSilentErrors(true);
    const int count = static_cast<int>(state.range(0));
    const float apart = static_cast<float>(state.range(1));
    QvTest::TempDir saves;
    LegacyDataServices services(saves.Path());
    auto world = std::make_unique<SimKit::World>(3);
    g_shipCollision = false;
    std::vector<Squadron*> fleets[2];
    Selection ships[2];
    for (int i = 0; i < count; ++i) {
        const int side = i % 2;
        Squadron* squadron =
            EntFactory::instance()->createSquadron(("b" + std::to_string(i)).c_str(), "Bastion", side * 2, 1);
        if (squadron == nullptr || squadron->m_Ships.count() == 0)
            continue;
        const float x = static_cast<float>((i / 2) % 15) * 80.0f;
        const float y = static_cast<float>((i / 2) / 15) * 60.0f;
        squadron->m_Ships[0]->setPosition(vector3(x, y, side == 0 ? 0.0f : apart));
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        squadron->setActiveCommand(new HoldCommand(squadron));
        fleets[side].push_back(squadron);
        ships[side].push_back(squadron->m_Ships[0]);
    }
    // The kit reads no gun definition: its range as the definition gives it.
    if (WeaponStatic* gun = WeaponStatic::Find("Autogun"))
        gun->maxRange = 1200.0f;
    for (int side = 0; side < 2; ++side) {
        for (Squadron* squadron : fleets[side]) {
            for (Formation* formation : squadron->getFormations())
                formation->Attack(nullptr, ships[1 - side]);
        }
    }
    world->tick(20);
    for (auto _ : state)
        world->tick(1);
    int styled = 0;
    for (int side = 0; side < 2; ++side) {
        for (Squadron* squadron : fleets[side]) {
            for (Formation* formation : squadron->getFormations()) {
                const auto* attack = dynamic_cast<const FormationAttackCommand*>(formation->getFormationCommand());
                styled += attack != nullptr && attack->m_pAttackStyle != nullptr ? 1 : 0;
            }
        }
    }
    state.counters["ships"] = static_cast<double>(world->u().getAwakeEntsOfType(EntType::Ship).size());
    state.counters["styles"] = static_cast<double>(styled);
    state.counters["shots"] = static_cast<double>(world->u().getAwakeEntsOfType(EntType::WeaponFire).size());
    world.reset();
    EntFactory::shutdown();
}

}  // namespace

BENCHMARK(BM_LegacyAttackStyleFiringTick)->Args({300, 2000})->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK_MAIN();
