// The tactical overlay's squadron display with the demo overlay file: 1,000 squadrons of two
// players, each filled and drawn through its relation's template into the interface graphics'
// recorder (no device). The requirement: under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Builds the whole scene once outside the timed loop, then draws all 1,000 squadrons in each
// iteration, so the time reported is for one full pass and not for one squadron. Owners alternate
// by index between players 0 and 2, and the loop picks the friendly or the enemy template by the
// same parity. The two must stay in step, or squadrons would be drawn with the wrong relation's
// template.
void DisplaySquadrons(benchmark::State& state)
{
    SimKit::World world{3};
    CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 8000.0f);
    view.farClip = 200000.0f;
    CameraKit::UseAsFixedView(view);
    HELP_SetGameDims(1920, 1080);
    GFX_displaySetViewport(displayRect{0, 0, 1920, 1080});
    QvTest::AliasFolder data("atibench", std::string(QV_TEST_SOURCE_ROOT) + "/data/ui/ATI");
    ATILoadPath = "atibench:ATI.lua";
    if (!ATIStartup() || ATIFriendly == nullptr || ATIEnemy == nullptr) {
        state.SkipWithError("the demo overlay file did not load");
        return;
    }
    SimKit::plainRecord(EntType::Ship, "BENCH_SHIP");
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 1000; ++i) {
        const float a = 0.13f * static_cast<float>(i);
        const vector3 at(3000.0f * std::cos(a), 10.0f * static_cast<float>(i % 100), 3000.0f * std::sin(a));
        Ship* ship = SimKit::spawnSquadronShip("BENCH_SHIP", i % 2 == 0 ? 0 : 2, at);
        ship->setDisplayedHotkeyGroup(1 + i % 20);
        // Health runs from 0 to 90 percent in steps of ten, the hotkey groups from 1 to 20 and the
        // camera distance from 0 to 19,980, so the passes meet varied input.
        ship->forceCurrentHealthTo(ship->getMaxHealth() * static_cast<float>(i % 10) / 10.0f);
        ship->setDistanceToCamera(static_cast<float>(i) * 20.0f);
        Squadron* squadron = ship->getSquadron();
        // Lays the rectangles out in 40 columns and 25 rows without overlap. The last ends at
        // 0.956 across and 0.942 down, so all stay below 1.
        const float x = static_cast<float>(i % 40) * 0.024f, y = static_cast<float>(i / 40) * 0.038f;
        squadron->m_rectangle[0] = x;
        squadron->m_rectangle[1] = y;
        squadron->m_rectangle[2] = x + 0.02f;
        squadron->m_rectangle[3] = y + 0.03f;
        squadrons.push_back(squadron);
    }
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_SelectionIcons | TacticalOverlay::TO_DistantTOs);
    const OrderFeedbackValue& value = OrderFeedbackManager::orderFeedbackValueGet(0);
    const unsigned flags = ATIFlags::AVF_MainGameView | ATIFlags::AVF_SMBlinkOn | ATIFlags::AVF_Selected |
                           ATIFlags::AVF_GroupNumber | ATIFlags::AVF_CommandIcon | ATIFlags::AVF_TacticsIcon;
    size_t draws = 0;
    for (auto _ : state) {
        // The recorder has to be emptied for each pass; otherwise it would keep growing and
        // earlier draws would be counted again.
        UIGraphicRecorder::clear();
        for (size_t k = 0; k < squadrons.size(); ++k)
            (k % 2 == 0 ? ATIFriendly : ATIEnemy)->display(squadrons[k], value, flags);
        draws += UIGraphicRecorder::draws().size();
        benchmark::DoNotOptimize(draws);
    }
    // The average per pass: a sudden change here means that the amount of work changed, not just
    // its speed.
    state.counters["draws"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
    ATIShutdown();
    // The load path is global, so it is set back after the run.
    ATILoadPath = "DATA:UI\\ATI\\ATI.lua";
}
BENCHMARK(DisplaySquadrons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
