// The taskbar's frame over a selection of 200 squadrons: the snapshot of the selection, the
// grouping (20 build batches of one type and 5 strike groups among the squadrons) and the change
// test against the grouping shown (goal: under 0.2 ms a frame on one core). The kit's squadrons
// are spawned alone, so each entry is given its batch and strike group as the snapshot's
// squadrons would carry them, from a table made before timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

constexpr int kSquadrons = 200, kBatches = 20, kStrikeGroups = 5;

char g_tokens[kBatches + kStrikeGroups];

void BM_TaskbarGroupingFrame(benchmark::State& state)
{
    SimKit::World world{2};
    SimKit::plainRecord(EntType::Ship, "TASKBAR_SHIP");
    Selection selection;
    for (int i = 0; i < kSquadrons; ++i)
        selection.push_back(SimKit::spawnShip(0, vector3(static_cast<float>(i) * 100.0f, 0.0f, 0.0f), vector3::zero,
                                              nullptr, "TASKBAR_SHIP"));
    UI::NewTaskbar taskbar("NewTaskbar");
    UI::NewTaskbar::Grouping shown;
    UI::NewTaskbar::Grouping building;
    int32_t mode = 0;
    // Half the squadrons in batches of five, a quarter in strike groups, the rest alone.
    auto shape = [](UI::NewTaskbar::Grouping& entries) {
        int i = 0;
        for (UI::NewTaskbar::ShipUISelectionData& e : entries) {
            if (i < kBatches * 5) {
                e.m_batch = reinterpret_cast<ShipBatch*>(&g_tokens[i / 5]);
                e.m_batched = true;
                e.m_buildBatch = 5;
                e.m_kind = UI::NewTaskbar::KIND_Batch;
                e.m_batchHealth = 1.0f;
            } else if (i < kBatches * 5 + kStrikeGroups * 10) {
                e.m_strikeGroup = reinterpret_cast<StrikeGroup*>(&g_tokens[kBatches + (i % kStrikeGroups)]);
                e.m_typeId += static_cast<uint32_t>(i % 3);
            }
            ++i;
        }
    };
    taskbar.TakeSnapshot(selection, true, false, shown);
    shape(shown);
    UI::NewTaskbar::BuildGroupingFromSelection(shown, true, true, true, 0, mode);
    if (shown.size() < 2)
        state.SkipWithError("the selection makes too few groups");
    for (auto _ : state) {
        taskbar.TakeSnapshot(selection, true, false, building);
        shape(building);
        UI::NewTaskbar::BuildGroupingFromSelection(building, true, true, true, 0, mode);
        benchmark::DoNotOptimize(UI::NewTaskbar::GroupingsDiffer(building, shown));
    }
    state.counters["groups"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_TaskbarGroupingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
