// The group libraries in a mission-script step: 100 rules, each asking "EntGroup_Count",
// "EntGroup_IsInVolume" and "EntGroup_AreAnyOfTheseTypes" of a group of 50 squadrons, in one
// Saga::update (the step must stay under 0.5 ms); and the type-list question alone, with the same
// list text on every call (parsed once, integers compared after) and with the text changing on
// every call (parsed each time): the cached question must be at least five times as fast; and the
// group action library's orders, a group of 50 squadrons told to fly to a volume and to stop again.
// Both editions build it over their own world, rules and libraries (GroupBenchmarkScene.h).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/GroupBenchmarkScene.h"

namespace {

const char* const kTypes = "Kit_Frigate, Kit_Destroyer, Kit_Carrier, Kit_Scout, kit_ship";

// Squadrons of player 0 in groups "g0" to "g99" of 50 each (100 squadrons shared round), a sphere
// volume "Zone" that none of them is in, and the host with one rule per group.
struct Scene {
    Scene()
    {
        dbSilentErrors(true);
        for (int i = 0; i < 100; ++i)
            squadrons.push_back(GroupBench::Spawn(100.0f * static_cast<float>(i)));
        for (int g = 0; g < 100; ++g) {
            ENTGroup* group = universe->getENTGroupManager().addENTGroup(("g" + std::to_string(g)).c_str());
            for (int i = 0; i < 50; ++i)
                group->getSquadrons().push_back_no_find(squadrons[static_cast<size_t>((g + i) % 100)]);
        }
        GroupBench::FileVolume(new Sphere("Zone", vector3(0, 50000, 0), 100.0f, true), vector3(0, 50000, 0));
        Saga::Startup();
        LuaConfig& lua = *Saga::i()->getLuaConfig();
        lua.RegisterLibrary("luateamquery");
        lua.RunString((std::string("hits = 0\n"
                                   "function Ask(g)\n"
                                   "  if EntGroup_Count(g) > 0 and EntGroup_IsInVolume(g, 'Zone') == 0"
                                   " and EntGroup_AreAnyOfTheseTypes(g, '") +
                       kTypes + "') == 1 then hits = hits + 1 end\n"
                                "end\n")
                          .c_str(),
                      false);
        for (int g = 0; g < 100; ++g)
            GroupBench::AddRule("g" + std::to_string(g));
    }
    ~Scene() { Saga::Shutdown(); }

    GroupBench::World world;
    std::vector<Squadron*> squadrons;
};

void BM_GroupRulesStep(benchmark::State& state)
{
    LuaTeamQueryLib::EnsureRegistered();
    Scene scene;
    for (auto _ : state)
        Saga::i()->update(0.05f);
    double hits = 0;
    Saga::i()->getLuaConfig()->GetDouble("hits", hits);
    state.counters["rules"] = Saga::i()->ruleSystem().GetRuleCount();
    state.counters["hits_per_step"] = hits / static_cast<double>(state.iterations());
}

// Argument 0: the same text every call; 1: a text that differs from the last call's.
void BM_TypeListQuestion(benchmark::State& state)
{
    LuaTeamQueryLib::EnsureRegistered();
    Scene scene;
    const std::string texts[2] = {std::string(kTypes), std::string(kTypes) + " "};
    const bool changing = state.range(0) != 0;
    size_t call = 0;
    for (auto _ : state) {
        const std::string& text = texts[changing ? (call++ & 1u) : 0];
        benchmark::DoNotOptimize(luateamquery::EntGroup_AreAnyOfTheseTypes("g0", text.c_str()));
    }
}

// One move and one stop of group "g0", as a script's call gives them: the lookups, the walk and
// the commands installed on each of its 50 squadrons.
void BM_GroupOrders(benchmark::State& state)
{
    LuaTeamActionsLib::EnsureRegistered();
    Scene scene;
    for (auto _ : state) {
        luateamactions::EntGroup_Move(0, "g0", "Zone");
        luateamactions::EntGroup_Stop(0, "g0");
    }
}

}  // namespace

BENCHMARK(BM_GroupOrders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupRulesStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeListQuestion)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
