// The legacy four-player skirmish as a whole process: the match driver started, the level played
// headless for 300 simulated seconds with every slot a computer player, and the process ended, an
// iteration (start-up and the game's set-up included, its lines thrown away). The counter
// "sim_s_per_wall_s" is simulated seconds per wall second (at least 100 wanted).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kSeconds = 300;

// The driver's exit status, or -1 when it could not be started or did not end by itself.
int RunDriver(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void BM_LegacySkirmishProcess(benchmark::State& state)
{
    const std::vector<std::string> arguments = {PREVEL_CPU_MATCH_DRIVER, PREVEL_SKIRMISH_LEVEL, std::to_string(kSeconds),
                                                "7"};
    int64_t seconds = 0;
    for (auto _ : state) {
        if (RunDriver(arguments) != 0) {
            state.SkipWithError("the match driver did not play the skirmish");
            break;
        }
        seconds += kSeconds;
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(static_cast<double>(seconds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LegacySkirmishProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
