// Time of one think of a computer player with 200 squadrons of its own and 200 hostile ones
// spread over a battlefield: the blobs rebuilt and weighed, the fleet values, the script's rules
// setting demands and picking what to build and research. And the military alone: one data
// collection and military update of 40 groups of 10 squadrons against 400 hostile squadrons.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

const char kScript[] =
    "function oninit()\n"
    "  for i = 0, 9 do AddToClass(1000 + i, eFighter) ResearchDemandSet(5000 + i, i) end\n"
    "  cp_shipDemandRange = 2\n"
    "  Rule_Add('demand')\n"
    "end\n"
    "function demand()\n"
    "  ShipDemandClear()\n"
    "  ShipDemandAddByClass(eFighter, 3)\n"
    "  local i = 0\n"
    "  while i < 10 do ShipDemandAdd(1000 + i, i - NumSquadronsQ(1000 + i)) i = i + 1 end\n"
    "  local ship = FindHighDemandShip()\n"
    "  if ship ~= 0 then Build(ship) end\n"
    "  local study = FindHighDemandResearch()\n"
    "  if study ~= 0 then Research(study) end\n"
    "  mine = PlayersMilitaryPopulation(player_ally, player_total)\n"
    "  theirs = PlayersMilitary_Threat(player_enemy, player_max)\n"
    "end\n";

// "Data:" is the folder, holding the default AI script `script`.
void MountScript(const QvTest::TempDir& dir, const char* script)
{
    QvTest::WriteFile(dir / "AI/Default/default.lua", script);
    std::string windows = dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("Data", "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
}

void BM_CpuThink(benchmark::State& state)
{
    QvTest::TempDir dir;
    MountScript(dir, kScript);
    {
        SimKit::World world(3);
        const int perSide = static_cast<int>(state.range(0));
        uint32_t r = 2024;
        const auto next = [&r] {
            r = r * 1664525u + 1013904223u;
            return static_cast<float>(r >> 8) / 16777216.0f;
        };
        // Own squadrons in a handful of clusters on the west side, hostile ones spread in the east,
        // the two sides meeting in the middle.
        for (int i = 0; i < perSide; ++i) {
            const float cluster = static_cast<float>(i % 8) * 6000.0f;
            SimKit::spawnShip(1, vector3(next() * 30000.0f, next() * 2000.0f, cluster + next() * 3000.0f));
            SimKit::spawnShip(2, vector3(25000.0f + next() * 40000.0f, next() * 2000.0f, next() * 50000.0f));
        }
        world.tick(1);
        QV2CpuPlayer cpu;
        cpu.Init(1, "");
        if (!cpu.IsEnabled()) {
            state.SkipWithError("the benchmark's script did not load");
        } else {
            for (auto _ : state)
                cpu.Think(2.0f);
            const CpuBlobManager& blobs = *cpu.common().blobManager;
            state.counters["ownBlobs"] = static_cast<double>(blobs.m_ownBlobs.size());
            state.counters["enemyBlobs"] = static_cast<double>(blobs.m_enemyBlobs.size());
            state.counters["enemiesNear"] = static_cast<double>(blobs.m_enemiesNear);
        }
        cpu.Shutdown();
    }
    FilePath::RemoveAllAliases();
}

BENCHMARK(BM_CpuThink)->Arg(200)->Unit(benchmark::kMillisecond);

// One data collection and one military update of a computer player with 40 combat groups of 10
// squadrons, its mothership a defend target, against 400 hostile squadrons of which 40 are
// builders (attack targets); half the groups on the attack. Must stay under 5 ms on one core.
void BM_CpuMilitary(benchmark::State& state)
{
    QvTest::TempDir dir;
    MountScript(dir, "function oninit() end\n");
    {
        SimKit::World world(3);
        const int groups = static_cast<int>(state.range(0));
        const int hostiles = static_cast<int>(state.range(1));
        uint32_t r = 71;
        const auto next = [&r] {
            r = r * 1664525u + 1013904223u;
            return static_cast<float>(r >> 8) / 16777216.0f;
        };
        QV2CpuPlayer cpu;
        cpu.Init(1, "");
        CpuClassifier& classes = *cpu.common().classifier;
        CpuFleetCommand& fleet = *cpu.getFleetCommand();
        fleet.cp_dynamicMergeDistSq = 0.0f;  // the groups stay as built
        const auto spawn = [&](int32_t player, const char* type, int32_t cls, const vector3& at) {
            Squadron* squadron = SimKit::spawnShip(player, at, vector3::zero, nullptr, type)->getSquadron();
            auto* data = const_cast<ShipStatic*>(squadron->getLeadShip()->getShipStatic());
            data->fighterValue = 3;
            data->antiFighterValue = 2;
            data->mainEngineMaxSpeed = 200.0f;
            if (squadron->m_formation != nullptr)
                squadron->m_formation->setPositionAndOrientation(at, matrix3::ident);
            if (!classes.isOfClass(squadron->getShipTypeId(), cls))
                classes.AddToClass(squadron->getShipTypeId(), cls);
            return squadron;
        };
        fleet.AddSquadron(spawn(1, "bench_mothership", CpuClassifier::eMotherShip, vector3(0, 0, 0)));
        for (int g = 0; g < groups; ++g) {
            const vector3 centre(static_cast<float>(g % 8) * 4000.0f, 0.0f, static_cast<float>(g / 8) * 4000.0f);
            Squadron* lead = spawn(1, "bench_fighter", CpuClassifier::eFighter, centre);
            fleet.AddSquadron(lead);
            CpuSquadGroup* group = fleet.groups().back();
            for (int i = 1; i < 10; ++i)
                group->push_back(spawn(1, "bench_fighter", CpuClassifier::eFighter,
                                       centre + vector3(next() * 800.0f, 0.0f, next() * 800.0f)));
        }
        for (int i = 0; i < hostiles; ++i) {
            const vector3 at(20000.0f + next() * 40000.0f, next() * 2000.0f, next() * 40000.0f);
            Squadron* enemy = i % 10 == 0 ? spawn(2, "bench_builder", CpuClassifier::eBuilder, at)
                                          : spawn(2, "bench_raider", CpuClassifier::eFighter, at);
            fleet.AddEnemySquadron(enemy);
        }
        world.tick(1);
        cpu.common().blobManager->Update();
        fleet.CleanupAndDataCollectionPhase();
        fleet.Update();
        for (size_t g = 0; g < fleet.groups().size(); g += 2)
            fleet.groups()[g]->SendOrderRequest(SS_Attack);
        for (auto _ : state) {
            fleet.CleanupAndDataCollectionPhase();
            fleet.Update();
        }
        state.counters["groups"] = static_cast<double>(fleet.groups().size());
        state.counters["attackTargets"] = static_cast<double>(fleet.GetAttackTargetList().size());
        cpu.Shutdown();
    }
    FilePath::RemoveAllAliases();
}

BENCHMARK(BM_CpuMilitary)->Args({40, 400})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
