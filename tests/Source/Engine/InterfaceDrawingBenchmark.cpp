// The in-game interface's overlay pass of one frame over 1,000 squadrons with 300 order-feedback
// entries: the selected, moused-over and remaining squadrons' overlays and the order lines with
// their pulses, drawn into counting back-ends (no device). The requirement: under 2 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/mainuiRender.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

uint32_t gOverlays = 0;
// Reaches the interface through the viewCounter hook. The loop raises it before each pass, so
// consecutive passes see different values.
uint32_t gView = 0;
// Ignores its arguments and only counts, so the timing holds the walk over the squadrons without
// the cost of drawing an overlay.
void CountOverlay(Squadron*, float, uint32_t) { ++gOverlays; }
uint32_t ViewCount() { return gView; }

// The library times only the loop over state and may call this function several times, so each
// call builds its scene before the loop and clears it afterwards.
void OverlayPass(benchmark::State& state)
{
    SimKit::World world{2};
    CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 8000.0f);
    view.farClip = 200000.0f;
    CameraKit::UseAsFixedView(view);
    SimKit::plainRecord(EntType::Ship, "BENCH_SHIP");
    OrderFeedbackManager::Initialize();
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.displaySquadron = &CountOverlay;
    hooks.viewCounter = &ViewCount;
    MainUIImpl* ui = MainUIImpl::i();
    ui->reset();
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 1000; ++i) {
        // Steps of 0.13 radians wind the 1,000 squadrons about 20.7 times round a circle of radius
        // 3000, while heights repeat every hundred: i = 250 gives 32.5 radians and height 500.
        const float a = 0.13f * static_cast<float>(i);
        const vector3 at(3000.0f * std::cos(a), 10.0f * static_cast<float>(i % 100), 3000.0f * std::sin(a));
        Ship* ship = SimKit::spawnSquadronShip("BENCH_SHIP", i % 2, at);
        // The world is never ticked here, so the drawn transform is set directly; the order lines
        // below start from that visible position.
        ship->getInterpolData().resetTransform(at, matrix3::ident);
        Squadron* squadron = ship->getSquadron();
        squadron->m_rectangle[0] = squadron->m_rectangle[1] = 0.4f;
        squadron->m_rectangle[2] = squadron->m_rectangle[3] = 0.6f;
        squadrons.push_back(squadron);
    }
    // 300 orders of the first 900 squadrons, three a time, each to a point beyond them.
    for (int entry = 0; entry < 300; ++entry) {
        Selection ships(1u << SF_Unwatched);
        for (int k = 0; k < 3; ++k) {
            // Entry 299 with k = 2 gives index 899, so no squadron is in two entries and the last
            // 100 have none.
            Squadron* squadron = squadrons[static_cast<size_t>(entry * 3 + k)];
            const vector3 from = squadron->getPositionVis();
            squadron->m_orderFeedback.push_back(
                OrderFeedbackInfo(COMMAND_Move, squadron, from + vector3(1500.0f, 0.0f, 500.0f)));
            ships.push_back(squadron->getLeadShip());
        }
        OrderFeedbackManager::registerRecentlyOrderedShips(ships);
    }
    for (int k = 0; k < 20; ++k)
        ui->m_selector.addToSelected(squadrons[static_cast<size_t>(k)]->getLeadShip(), true);
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_Friendly | TacticalOverlay::TO_Enemy);
    OrderFeedbackManager* feedback = OrderFeedbackManager::i();
    // Taken once, so every pass renders the feedback at the same moment and entries do not age as
    // iterations add up.
    const float now = taskTotalTimeElapsed() + 2.0f;
    gOverlays = 0;
    for (auto _ : state) {
        ++gView;
        muiDrawATI_Selected(ui, ui->m_selector.getSelected());
        muiDrawATI_MouseOver(ui, ui->m_selector.getMouseOver());
        muiDrawATI_RemainingSquadrons(ui);
        feedback->render(now);
        benchmark::DoNotOptimize(gOverlays);
    }
    // Calls per pass, whatever number of iterations the library chose.
    state.counters["overlays"] = static_cast<double>(gOverlays) / static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(feedback->displayedSquadrons.size());
    // The interface and feedback manager are reached through statics, so both are cleared while
    // the world and its ships still exist.
    ui->reset();
    OrderFeedbackManager::Finalize();
}
BENCHMARK(OverlayPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
