// The build queue panel's update of a frame over 50 production ships with 20 jobs each (ships of
// two items in runs, the subsystem level 0 and a concurrent limit of 2: two slots a row, the second
// grouped) and a research row: the goal is under 0.3 ms a frame. Device-free; the rows are made
// once, as in a game, and each frame refreshes their texts, bars and buttons from the queues.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using ProductionTestKit::thing;

constexpr int kShips = 50, kJobs = 20;

struct Panel {
    SimKit::World world{2};
    UI::BuildQueueMenu menu{"BuildQueueMenu"};
    Panel()
    {
        ShipStatic* yard = SquadronKit::AbleType("BQ_YARD");
        const int32_t family = ProductionTestKit::buildFamily("BQWORK");
        yard->buildData = std::make_unique<BuildQueueStatic>();
        yard->buildData->m_buildableFamilies.push_back(family);
        yard->concurrentBuildLimits[0] = 2;
        for (const char* name : {"BQ_A", "BQ_B"}) {
            auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 100.0f));
            product->buildCost = 400;
            product->buildTime = 40;
            ProductionTestKit::buildItem(universe->getPlayer(0), name, BuildData::BuildShip, family);
        }
        for (int s = 0; s < kShips; ++s) {
            Ship* ship = SimKit::spawnSquadronShip("BQ_YARD", 0, vector3(100.0f * static_cast<float>(s), 0, 0));
            BuildQueue* queue = ship->getBuildQueue();
            queue->UpdateWhatJobsCanBeDone();
            for (int j = 0; j < kJobs; ++j)
                queue->addJobToBuildQueue(thing((j / 3) % 2 == 0 ? "BQ_A" : "BQ_B"), false, false, nullptr, false);
        }
        // The screen file's elements, made here.
        auto* frame = new UI::InterfaceElement(nullptr, "buildQueueFrame");
        auto* ship = new UI::InterfaceElement(frame, "buildQueueItem");
        new UI::NewTextLabel(ship, "shipName");
        for (const char* name : {"buildProgress", "subsystemBuildProgress"})
            new UI::ProgressBar(ship, name);
        for (const char* name : {"buildText", "subsystemBuildText"})
            new UI::NewTextLabel(ship, name);
        for (const char* name : {"pauseButton", "cancelButton", "subsystemPauseButton", "subsystemCancelButton", "btnOpenBuildMgr"})
            new UI::NewButton(ship, name, false);
        auto* research = new UI::InterfaceElement(frame, "researchQueueItem");
        new UI::ProgressBar(research, "researchProgress");
        new UI::NewTextLabel(research, "researchText");
        for (const char* name : {"pauseButton", "cancelButton", "btnOpenResearchMgr"})
            new UI::NewButton(research, name, false);
        menu.AddElement(frame);
        menu.m_buildFormat = L"%S x%d";
        menu.OnPostLoad();
    }
};

void BM_BuildQueuePanelUpdate(benchmark::State& state)
{
    Panel panel;
    panel.menu.Update(16);
    const size_t rows = panel.menu.m_buildQueueFrame->GetChildren().size();
    if (rows != kShips + 1 + 2) {
        state.SkipWithError("the panel did not make a row per ship and the research row");
        return;
    }
    for (auto _ : state)
        panel.menu.Update(16);
    state.counters["rows"] = static_cast<double>(rows - 2);
}
BENCHMARK(BM_BuildQueuePanelUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
