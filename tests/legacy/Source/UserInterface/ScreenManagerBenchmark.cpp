// The legacy screen manager's frame over ten active screens of 1,000 elements each (a 40 x 25 grid
// of buttons-sized frames per screen, every screen the whole interface): the flush, each screen's
// update walking its tree, the input sweep down the newest screen under the cursor and the exits
// of the covered ones. The frame must stay under 1 ms.
//
//   build/tests/legacy/prevel_uitoolkit_manager_benchmark
#include <benchmark/benchmark.h>

#include <string>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace {

constexpr int kScreens = 10, kColumns = 40, kRows = 25;

void UpdateTenScreensOfAThousandElements(benchmark::State& state)
{
    gPlatSpawn();
    InputImpl::i()->initialize();
    regStartup();
    UI::NewUIScreenManager::Create();
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    for (int s = 0; s < kScreens; ++s) {
        auto* screen = new UI::NewUIScreen(("screen " + std::to_string(s)).c_str());
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                auto* e = new UI::NewFrame(nullptr, "cell");
                screen->AddElement(e);
                e->Move(c * 20, r * 24);
                e->Resize(18, 22);
            }
        manager->LoadScreen(screen);
        manager->ActivateScreen(screen, UI::ePopup);
    }
    manager->Flush();
    InputImpl::i()->setCursorPosition(0.5f, 0.5f);
    int frame = 0;
    for (auto _ : state) {
        // The cursor moves every other frame, so both the moved and the still sweep are timed.
        const float x = (frame++ & 2) != 0 ? 0.5f : 0.52f;
        InputImpl::i()->setCursorPosition(x, 0.5f);
        manager->UpdateFunction(0.016f);
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = double(kScreens * kRows * kColumns);
    UI::NewUIScreenManager::Destroy();
    regShutdown();
    InputImpl::i()->denitialize();
}
BENCHMARK(UpdateTenScreensOfAThousandElements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
