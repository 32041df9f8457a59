// The match loop of the demo match: CpuMatch.level with both slots computer players, played at the
// fixed step for 120 simulated seconds an iteration (simulation and both computer players, no
// drawing). The counter "sim_s_per_wall_s" is simulated seconds per wall second (at least 20
// wanted). The same loop with the computer players switched off (argument 0) gives the share of
// the time spent in their thinks: 1 - its time / the time with them on. BM_CpuMatchPlayback plays
// a recording of that match back (made once, before the timing): no computer player thinks, every
// order comes from the file; its "sim_s_per_wall_s" is wanted at 200 or more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Source/Engine/CpuMatchGame.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr int kSeconds = 120;

void BM_CpuMatchLoop(benchmark::State& state)
{
    const bool thinking = state.range(0) != 0;
    const std::string level = std::string(QV_TEST_SOURCE_ROOT) + "/data/LevelData/Multiplayer/Demo/CpuMatch.level";
    const std::string text = QvTest::ReadFile(level);
    if (text.empty() || !CpuMatch::MountData(CpuMatch::DataFolderOf(level))) {
        state.SkipWithError("the demo match level or its data cannot be read");
        return;
    }
    SimKit::Diagnostics quiet;
    int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CpuMatch::Game game(SimKit::FixturePerturbation(), std::vector<char>(text.begin(), text.end()),
                                CpuMatch::PlayersOf(text), std::string());
            if (!game.started()) {
                state.SkipWithError("the demo match did not start");
                break;
            }
            GameObj::Instance()->SetLocalPlayerToCpuPlayer();
            for (QV2CpuPlayer* cpu : GameObj::Instance()->getCPUPlayers())
                cpu->Enable(thinking);
            state.ResumeTiming();
            for (int tick = 0; tick < kSeconds * CpuMatch::kTicksPerSecond; ++tick)
                benchmark::DoNotOptimize(game.step(tick));
            ticks += kSeconds * CpuMatch::kTicksPerSecond;
            state.PauseTiming();
        }
        quiet.clear();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(ticks) / CpuMatch::kTicksPerSecond, benchmark::Counter::kIsRate);
    CpuMatch::UnmountData();
}
BENCHMARK(BM_CpuMatchLoop)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuMatchPlayback(benchmark::State& state)
{
    const std::string level = std::string(QV_TEST_SOURCE_ROOT) + "/data/LevelData/Multiplayer/Demo/CpuMatch.level";
    const std::string text = QvTest::ReadFile(level);
    if (text.empty() || !CpuMatch::MountData(CpuMatch::DataFolderOf(level))) {
        state.SkipWithError("the demo match level or its data cannot be read");
        return;
    }
    QvTest::TempDir folder;
    std::string windows = folder.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("player", "recordings", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
    SimKit::Diagnostics quiet;
    const std::vector<char> bytes(text.begin(), text.end());
    {
        CmdLine::Add("enablerecord", "");
        SimKit::FixturePerturbation record;
        record.record = true;
        CpuMatch::Game game(record, bytes, CpuMatch::PlayersOf(text), std::string());
        CmdLine::Remove("enablerecord");
        if (!game.started()) {
            state.SkipWithError("the demo match did not start");
            return;
        }
        GameObj::Instance()->SetLocalPlayerToCpuPlayer();
        for (int tick = 0; tick < kSeconds * CpuMatch::kTicksPerSecond; ++tick)
            game.step(tick);
    }
    int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SimKit::FixturePerturbation playback;
            playback.playback = "temp\\recGame-0-temp.rec";
            CpuMatch::Game game(playback, bytes, CpuMatch::PlayersOf(text), std::string());
            if (!game.started()) {
                state.SkipWithError("the recording did not play");
                break;
            }
            state.ResumeTiming();
            for (int tick = 0; tick < kSeconds * CpuMatch::kTicksPerSecond; ++tick)
                benchmark::DoNotOptimize(game.step(tick));
            ticks += kSeconds * CpuMatch::kTicksPerSecond;
            state.PauseTiming();
        }
        quiet.clear();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(ticks) / CpuMatch::kTicksPerSecond, benchmark::Counter::kIsRate);
    FilePath::RemoveAlias("player", "recordings");
    CpuMatch::UnmountData();
}
BENCHMARK(BM_CpuMatchPlayback)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
