// One step of the legacy mission-script host (Saga::update at the tick's 0.1 s) with 100 rules, each
// its own function doing table work on every step, and ten scripted events playing, each waiting on
// a condition that calls a script function: the rules, the events and the full collection of the
// step. The step must stay under 0.3 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaBenchmarkScript.h"

namespace {

// The shared script, and a function per rule: a legacy rule is a name alone.
std::string Script()
{
    std::string script = SagaBench::Script();
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        script += "function Work" + n + "() Work('r" + n + "') end\n";
    }
    return script;
}

void BM_LegacySagaUpdate(benchmark::State& state)
{
    dbSilentErrors(true);
    Saga::Startup();
    Saga* host = Saga::i();
    LuaConfig& lua = *host->getLuaConfig();
    lua.RunString(Script().c_str(), false);
    host->eventSystem().Initialize(&lua);
    for (int i = 0; i < 100; ++i)
        host->ruleSystem().Rule_Add(("Work" + std::to_string(i)).c_str());
    for (int i = 0; i < 10; ++i)
        host->eventSystem().StartEvent(("E" + std::to_string(i)).c_str());
    for (auto _ : state)
        host->update(0.1f);
    state.counters["rules"] = host->ruleSystem().GetRuleCount();
    state.counters["events"] = static_cast<double>(host->eventSystem().playList().size());
    Saga::Shutdown();
}

}  // namespace

BENCHMARK(BM_LegacySagaUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
