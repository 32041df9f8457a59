// The legacy interface's draw of one screen of 2,000 labelled elements (a 50 x 40 grid of bordered
// labels, each with a text in the test font) into a render proxy that only counts what it is sent,
// as the screen manager draws every frame. Texts are compiled once: the counter "compiled" is the
// labels compiled again per frame after the first (0 while the texts are unchanged).
//
//   build/tests/legacy/prevel_uitoolkit_benchmark
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"

namespace {

constexpr int kColumns = 50, kRows = 40;

class CountingProxy : public UIRenderProxy {
public:
    void RenderBegin() override {}
    void RenderEnd() override {}
    void RenderQuad(FatVertex*) override { ++quads; }
    void RenderQuad(FatVertex*, Texture*) override { ++quads; }
    void RenderQuad(FatVertex*, Texture*, ShaderType) override { ++quads; }
    void RenderText(const UI::NewText&, unsigned long) override { ++texts; }
    void RenderText(float, float, const char*, UIText&) override { ++texts; }
    void RenderLine(FatVertex*) override {}
    void RenderCustom(const UICustom*) override {}
    void EnableClipping(const vector4&) override {}
    void DisableClipping() override {}

    long quads = 0, texts = 0;
};

void DrawLabelledElements(benchmark::State& state)
{
    g_windowWidth = 800;
    g_windowHeight = 600;
    static rndTable table = RglKit::MakeTable();
    Core::setTable(&table);
    LegacyFontKit::BuiltFonts fonts(FontSystem::FontNameMap{{"default", "data:Face10"}}, {"default"});
    CountingProxy proxy;
    RenderUIPrim::SetRenderProxy(&proxy);

    UI::NewFrame root(nullptr, "root");
    root.Resize(800, 600);
    std::vector<UI::NewTextLabel*> labels;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* label = new UI::NewTextLabel(&root, "label");
            label->Move(c * 16, r * 15);
            label->Resize(16, 15);
            label->m_borderWidth = 1;
            label->m_borderColor = Color_4b{200, 200, 220, 255};
            label->m_backgroundColor = Color_4b{20, 30, 60, 200};
            label->SetText(std::to_wstring(r * kColumns + c).c_str(), false);
            labels.push_back(label);
        }
    const Rect_i screen{0, 0, 800, 600};
    root.Draw2(Vector_2i{0, 0}, screen);

    long compiled = 0;
    for (auto _ : state) {
        for (UI::NewTextLabel* label : labels)
            compiled += label->Text().dirty ? 1 : 0;
        root.Draw2(Vector_2i{0, 0}, screen);
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = double(labels.size());
    state.counters["compiled"] = benchmark::Counter(double(compiled), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(double(proxy.quads), benchmark::Counter::kAvgIterations);
    RenderUIPrim::SetRenderProxy(nullptr);
    Core::setTable(nullptr);
}
BENCHMARK(DrawLabelledElements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
