// The legacy taskbar's frame over a selection of 200 squadrons of two ships of five types: the
// groups of the selection built (one per type, a squadron counted by its first ship) and compared
// with the groups shown (goal: under 0.2 ms a frame on one core).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Builds one world and selection up front, then times only the regrouping of that fixed selection
// and its comparison with a grouping made before the loop. The scene's constructor reports failure
// through a flag, which the benchmark must check before using the selection; its destructor takes
// the world down on each way out.
constexpr int kSquadrons = 200, kTypes = 5;

class Scene {
public:
    Scene()
    {
        const char* body = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 150\n"
                           "s.rotationMaxSpeed = 90\ns.mass = 20\ns.maxhealth = 400\n"
                           "s.aggressiveFormation = \"delta\"\ns.defensiveFormation = \"delta\"\n"
                           "s.passiveFormation = \"delta\"\n";
        m_definitions.file("scripts/tuning.lua", "-- the defaults\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        for (int t = 0; t < kTypes; ++t)
            m_definitions.ship(("Bar" + std::to_string(t)).c_str(), body);
        // The services start only once the definitions are ready, because && stops at the first
        // false.
        m_started = m_definitions.ready() && m_services.start();
        if (!m_started)
            return;
        m_world = std::make_unique<SimKit::World>(3);
        for (int s = 0; s < kSquadrons; ++s) {
            // Types alternate by remainder, so squadron 7 is of type Bar2 and each type gets 200 /
            // 5 = 40 squadrons, spread through the selection rather than in runs.
            Squadron* squadron = EntFactory::instance()->createSquadron(
                ("bar" + std::to_string(s)).c_str(), ("Bar" + std::to_string(s % kTypes)).c_str(), 0, 2);
            if (squadron == nullptr) {
                m_started = false;
                return;
            }
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
                m_selected.push_back(squadron->m_Ships[i]);
        }
    }
    ~Scene()
    {
        // The world goes first, while the factory and services it was built on still exist. After
        // a failed start the pointer may be null, and reset does nothing.
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    DeterminismFixtureKit::Services m_services;
    std::unique_ptr<SimKit::World> m_world;
    // Plain pointers that the scene never deletes; 400 after a full start.
    std::vector<Ent*> m_selected;
    bool m_started = false;
};

void BM_LegacyTaskbarGroupingFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.m_started) {
        state.SkipWithError("the scene's world did not start");
        return;
    }
    UI::NewTaskbar::Grouping shown, building;
    UI::NewTaskbar::BuildGroups(scene.m_selected, true, shown);
    // SkipWithError does not leave the function, hence the return.
    if (shown.size() != static_cast<size_t>(kTypes)) {
        state.SkipWithError("the selection does not make one group per type");
        return;
    }
    for (auto _ : state) {
        UI::NewTaskbar::BuildGroups(scene.m_selected, true, building);
        // Keeps the compiler from dropping a comparison whose result is otherwise unused.
        benchmark::DoNotOptimize(building == shown);
    }
}
// In this unit the 0.2 ms goal reads as 200.
BENCHMARK(BM_LegacyTaskbarGroupingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
