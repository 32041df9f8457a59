// The time from starting the installed program (through the bundle's launcher, on the demo data)
// until its main loop runs: measured from the spawn to the log line of the first pass; each run is
// then asked to quit. Install the bundle first (cmake --install build --prefix build/test-bundle,
// or run the test fixture qv_bundle_install).
//
//   build/tests/Source/Engine/App/app_startup_benchmark [--gtest-style benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"

namespace {

void StartupToMainLoop(benchmark::State& state)
{
    const std::string launcher = QvTest::InstalledProgram("AppBundleExe");
    const char* display = std::getenv("DISPLAY");
    const std::string driver = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
    double totalFromLog = 0;
    for (auto _ : state) {
        QvTest::TempDir home;
        const std::string log = home / "QvNX.log";
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point running{};
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            launcher, {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log},
            {{"XDG_DATA_HOME", home.Path()}, {"SDL_VIDEODRIVER", driver}, {"SDL_AUDIODRIVER", "dummy"}},
            [&] {
                if (!QvTest::Exists(log) || QvTest::ReadFile(log).find("AppObj: main loop running") == std::string::npos)
                    return false;
                running = Clock::now();
                return true;
            },
            SIGTERM, 60);
        if (!result.stopped || result.exitCode != 0) {
            state.SkipWithError("the program did not reach its main loop and end cleanly");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(running - start).count());
        // The program's own figure: seconds from its timers' start to the first pass.
        const std::string text = QvTest::ReadFile(log);
        const size_t at = text.find("AppObj: main loop running, ");
        totalFromLog += std::atof(text.c_str() + at + std::string("AppObj: main loop running, ").size());
    }
    state.counters["logged_s"] = benchmark::Counter(totalFromLog, benchmark::Counter::kAvgIterations);
}
// The check itself looks every 20 ms, so each figure may be up to 20 ms late.
BENCHMARK(StartupToMainLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
