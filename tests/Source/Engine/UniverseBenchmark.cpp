// Time per tick of a universe with 2,000 objects: ships in squadrons (each with its formation
// object), resources and missiles, in a dense region (many meet) and a wide one. The stand-ins of
// the subsystems not built yet do nearly nothing, so a tick is the universe's own work plus the
// broad phase of the collision library; BM_BroadPhase measures the latter alone on the same world,
// so that the universe's share is the difference. BM_UniverseTickRecorded is the tick of the same
// world while the game is recorded, each tick's orders (two moves of a player's squadrons) appended
// to the recording: at most 5 % above BM_UniverseTick is wanted.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

std::unique_ptr<SimKit::World> Populate(int objects, float span)
{
    auto world = std::make_unique<SimKit::World>(2);
    SimKit::spawnMixedScene(objects, span);
    world->tick(5);
    return world;
}

void Counters(benchmark::State& state)
{
    state.counters["awake"] = static_cast<double>(universe->getAwakeEnts().count());
    state.counters["contacts"] = static_cast<double>(Universe::lastCollisionContacts().size());
    state.counters["avoid"] = static_cast<double>(Universe::lastAvoidanceContacts().size());
    // The candidates the last sweep of each broad phase checked (the count of the axis it swept).
    const auto checked = [](const Collision::Internal::Span* span) {
        return static_cast<double>(span->CountX() < span->CountZ() ? span->CountX() : span->CountZ());
    };
    state.counters["checks"] = checked(universe->getCollisionSpan());
    state.counters["avoidChecks"] = checked(universe->getAvoidanceSpan());
}

void BM_UniverseTick(benchmark::State& state)
{
    auto world = Populate(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    for (auto _ : state)
        world->tick(1);
    Counters(state);
}

void BM_UniverseTickRecorded(benchmark::State& state)
{
    auto world = Populate(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    QvTest::TempDir folder;
    std::string windows = folder.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("player", "recordings", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
    Recorder* recorder = Recorder::i();
    recorder->setMode(Recorder::Mode_Record);
    recorder->saveGameSettings();
    const SquadronList& squadrons = universe->getPlayer(0)->m_ownedSquadrons;
    const MoveOrder there(0, squadrons, vector3(1000, 0, 1000), vector3::zero, false, false);
    const MoveOrder back(0, squadrons, vector3(-1000, 0, -1000), vector3::zero, true, false);
    for (auto _ : state) {
        world->tick(1);
        recorder->savePacket(&there);
        recorder->savePacket(&back);
    }
    Counters(state);
    state.counters["squadrons"] = static_cast<double>(squadrons.size());
    Recorder::shutdownRecorderInGame();
    FilePath::RemoveAlias("player", "recordings");
}

void BM_BroadPhase(benchmark::State& state)
{
    auto world = Populate(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    std::vector<std::pair<void*, void*>> pairs;
    pairs.reserve(100000);
    for (auto _ : state) {
        pairs.clear();
        universe->getCollisionSpan()->DetectCollisions(pairs);
        universe->getAvoidanceSpan()->DetectCollisions(pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
}

}  // namespace

BENCHMARK(BM_UniverseTick)->Args({2000, 4000})->Args({2000, 20000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniverseTickRecorded)->Args({2000, 4000})->Args({2000, 20000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadPhase)->Args({2000, 4000})->Args({2000, 20000})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
