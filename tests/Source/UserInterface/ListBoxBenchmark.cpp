// Filling a list box with 5,000 items: with the list's layout deferred and run once at the end,
// against a list layout after every insertion. Device-free.
#include <benchmark/benchmark.h>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace {

constexpr int kItems = 5000;

void Fill(bool deferred)
{
    UI::NewListBox list(nullptr, "list");
    list.Layout().size = UI::Vector_2Rel{300.0f, 400.0f, UI::REL_AbsPx, UI::REL_AbsPx};
    const Rect_i window{0, 0, 1280, 960};
    const float scale = 1.0f;
    list.DoLayout(&window, &scale, 3);
    list.m_layoutDeferred = deferred;
    for (int i = 0; i < kItems; ++i) {
        auto* item = new UI::TextListBoxItem("item", nullptr);
        item->Layout().size = UI::Vector_2Rel{280.0f, 20.0f, UI::REL_AbsPx, UI::REL_AbsPx};
        list.InsertListBoxItem(item, true);
    }
    if (deferred)
        list.RunListBoxLayout();
    benchmark::DoNotOptimize(list.GetContentsSize());
}

void BM_FillDeferred(benchmark::State& state)
{
    UI::NewUIScreenManager::i()->SetWindowSize(1280, 960);
    for (auto _ : state)
        Fill(true);
}
BENCHMARK(BM_FillDeferred)->Unit(benchmark::kMillisecond);

void BM_FillLayoutPerInsertion(benchmark::State& state)
{
    UI::NewUIScreenManager::i()->SetWindowSize(1280, 960);
    for (auto _ : state)
        Fill(false);
}
BENCHMARK(BM_FillLayoutPerInsertion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
