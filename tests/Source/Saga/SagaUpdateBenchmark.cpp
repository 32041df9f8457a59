// One mission-script step (Saga::update at 0.05 s) with 100 rules doing table work on every step
// and ten scripted events playing, each waiting on a condition that calls a script function: the
// rules, the events and the full collection of the step. The step must stay under 0.3 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaBenchmarkScript.h"

namespace {

void BM_SagaUpdate(benchmark::State& state)
{
    dbSilentErrors(true);
    Saga::Startup();
    Saga* host = Saga::i();
    LuaConfig& lua = *host->getLuaConfig();
    lua.RunString(SagaBench::Script().c_str(), false);
    host->eventSystem().Initialize(&lua);
    for (int i = 0; i < 100; ++i)
        host->ruleSystem().Rule_AddGeneric("Work", ("r" + std::to_string(i)).c_str());
    for (int i = 0; i < 10; ++i)
        host->eventSystem().StartEvent(("E" + std::to_string(i)).c_str());
    for (auto _ : state)
        host->update(0.05f);
    state.counters["rules"] = host->ruleSystem().GetRuleCount();
    state.counters["events"] = static_cast<double>(host->eventSystem().playList().size());
    Saga::Shutdown();
}

}  // namespace

BENCHMARK(BM_SagaUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
