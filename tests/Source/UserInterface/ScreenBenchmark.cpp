// A screen of 1,000 elements (ten arranged panels of 99 children each, with colours and borders):
// an update-and-draw frame with nothing changed against one after the window was resized, which
// lays every element out again. Device-free: drawing goes as far as the primitive renderer. The
// unchanged frame is the screen's retained one: the elements are compared, not drawn again.
// Also the manager's update with ten such screens active and the mouse resting (no event to
// route): the goal is under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace {

struct ThousandElements {
    UI::NewUIScreen screen{"Thousand"};
    ThousandElements(bool show = true)
    {
        UI::NewUIScreenManager::i()->SetWindowSize(1280, 960);
        for (int p = 0; p < 10; ++p) {
            auto* panel = new UI::NewFrame(nullptr, "panel");
            panel->Layout().position = UI::Vector_2Rel{0.1f * static_cast<float>(p % 5), 0.5f * static_cast<float>(p / 5), UI::REL_Scr, UI::REL_Scr};
            panel->Layout().size = UI::Vector_2Rel{0.2f, 0.5f, UI::REL_Scr, UI::REL_Scr};
            panel->m_backgroundColor = Color_4b{20, 30, 40, 255};
            panel->m_borderColor = Color_4b{200, 200, 200, 255};
            panel->m_borderWidth = 1.0f;
            panel->m_autoArrangeWidth = 0.2f;
            panel->SetAutoArrangeType(UI::InterfaceElement::AT_Flow);
            for (int c = 0; c < 99; ++c) {
                auto* child = new UI::NewFrame(nullptr, "cell");
                child->Layout().size = UI::Vector_2Rel{0.015f, 0.02f, UI::REL_Scr, UI::REL_Scr};
                child->m_backgroundColor = Color_4b{static_cast<uint8_t>(c), 80, 120, 255};
                panel->AddChildR(child);
            }
            screen.AddElement(panel);
        }
        if (!show)
            return;
        UI::NewUIScreenManager::i()->ActivateScreen(&screen, UI::ST_Add);
        Frame();
    }
    ~ThousandElements() { UI::NewUIScreenManager::i()->DeactivateScreen(&screen); }
    static void Frame()
    {
        UI::NewUIScreenManager::i()->UpdateFunction(0.016f);
        UI::NewUIScreenManager::i()->DrawFunction();
    }
};

void BM_UnchangedFrame(benchmark::State& state)
{
    ThousandElements elements;
    for (auto _ : state)
        ThousandElements::Frame();
}
BENCHMARK(BM_UnchangedFrame);

void BM_UpdateOnly(benchmark::State& state)
{
    ThousandElements elements;
    for (auto _ : state)
        UI::NewUIScreenManager::i()->UpdateFunction(0.016f);
}
BENCHMARK(BM_UpdateOnly);

void BM_DrawOnly(benchmark::State& state)
{
    ThousandElements elements;
    for (auto _ : state)
        UI::NewUIScreenManager::i()->DrawFunction();
}
BENCHMARK(BM_DrawOnly);

void BM_FrameAfterResize(benchmark::State& state)
{
    ThousandElements elements;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        UI::NewUIScreenManager::i()->SetWindowSize(wide ? 1600 : 1280, wide ? 1200 : 960);
        ThousandElements::Frame();
    }
}
BENCHMARK(BM_FrameAfterResize);

void BM_UpdateTenScreensMouseResting(benchmark::State& state)
{
    std::vector<std::unique_ptr<ThousandElements>> screens;
    for (int i = 0; i < 10; ++i) {
        screens.push_back(std::make_unique<ThousandElements>(false));
        UI::NewUIScreenManager::i()->ActivateScreen(&screens.back()->screen, UI::ST_Add);
    }
    ThousandElements::Frame();
    for (auto _ : state)
        UI::NewUIScreenManager::i()->UpdateFunction(0.016f);
}
BENCHMARK(BM_UpdateTenScreensMouseResting)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
