// Time of one think of a computer player with 200 squadrons of its own and 200 hostile ones
// spread over a battlefield: the blobs rebuilt and weighed, the fleet values, the script's rules
// setting demands and picking what to build and research.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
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

void BM_CpuThink(benchmark::State& state)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "AI/Default/default.lua", kScript);
    std::string windows = dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("Data", "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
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

}  // namespace

BENCHMARK_MAIN();
