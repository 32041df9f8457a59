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

namespace {

std::string Script()
{
    std::string script =
        "work = {}\n"
        "function Work(p)\n"
        "  local t = work[p]\n"
        "  if t == nil then t = { n = 0, items = {} } work[p] = t end\n"
        "  t.n = t.n + 1\n"
        "  t.items[mod(t.n, 8) + 1] = { t.n, p .. t.n }\n"
        "end\n"
        "waiting = 0\n"
        "function Wait() return waiting end\n"
        "Events = {}\n";
    // A legacy rule is a name alone: one function per rule.
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        script += "function Work" + n + "() Work('r" + n + "') end\n";
    }
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        script += "Events.E" + n + " = { { {'x" + n + " = 1', 'Wait()'} }, { {'x" + n + " = 2', 'Wait()'} } }\n";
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
