// Saving and loading the running game of the tick benchmark's universe (2,000 objects: ships in
// squadrons with their formation objects, resources and missiles): the whole save into a checksum
// container, as sync checking makes one each time it compares, beside one tick of the same game,
// and the full save to a file and its load. The save into a checksum container is to stay within
// twice a tick.
#include <benchmark/benchmark.h>

#include <string>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr int kObjects = 2000;
constexpr float kSpan = 4000.0f;

// The kit game with the universe benchmark's scene, "saves:" served from a folder of its own.
class BenchGame {
public:
    BenchGame() : m_app(2)
    {
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_added = FilePath::AddAlias("saves", "benchmark saves", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite),
                                     false);
        GameIO::startup();
        GameObj::StartGame();
        SimKit::spawnMixedScene(kObjects, kSpan);
        m_app.frame(5);
    }
    ~BenchGame()
    {
        GameIO::shutdown();
        if (m_added)
            FilePath::RemoveAlias("saves", "benchmark saves");
    }
    SimKit::GameApp& app() { return m_app; }

private:
    QvTest::TempDir m_dir;
    SimKit::GameApp m_app;
    bool m_added = false;
};

void Objects(benchmark::State& state) { state.counters["objects"] = static_cast<double>(SaveObject::s_list.size()); }

void BM_GameTick(benchmark::State& state)
{
    BenchGame game;
    for (auto _ : state)
        game.app().frame(1);
    Objects(state);
}

void BM_SaveToChecksum(benchmark::State& state)
{
    BenchGame game;
    for (auto _ : state) {
        SaveGameData data(nullptr, SM_Write, SST_Checksum, SSWM_Binary);
        if (!GameIO::generateSaveGame(&data, SaveType_Full))
            state.SkipWithError("the save failed");
        benchmark::DoNotOptimize(&data);
    }
    Objects(state);
    // How many bytes the checksum takes of a save, from one more outside the timing.
    SaveGameData data(nullptr, SM_Write, SST_Checksum, SSWM_Binary);
    GameIO::generateSaveGame(&data, SaveType_Full);
    state.counters["bytes"] = static_cast<double>(data.getStream()->getCursorPos());
}

void BM_SaveToFile(benchmark::State& state)
{
    BenchGame game;
    for (auto _ : state) {
        if (GameIO::saveGame("saves:bench.sav", SaveType_Full, false, false, L"Bench"))
            state.SkipWithError("the save failed");
    }
    Objects(state);
}

void BM_LoadFromFile(benchmark::State& state)
{
    BenchGame game;
    if (GameIO::saveGame("saves:bench.sav", SaveType_Full, false, false, L"Bench")) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state) {
        if (GameIO::loadGame("saves:bench.sav"))
            state.SkipWithError("the load failed");
    }
    Objects(state);
}

}  // namespace

BENCHMARK(BM_GameTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveToChecksum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
