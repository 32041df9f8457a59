// The legacy interface primitives of 2,000 label-sized elements a frame (each a filled, bordered
// background and an underline) sent to a proxy that only counts them, on a 1280 x 720 frame:
// the cost of the records' conversion and the proxy calls, without a device.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Source/Engine/renderer.h"
#include "Source/UserInterface/RenderUIPrim.h"

namespace {

// Stands in for a drawing proxy at the lowest cost: the quad and line overrides go through Keep,
// the others only add to the count. RenderBegin and RenderEnd count nothing, so the total holds
// drawing and clipping calls alone.
class CountingProxy : public UIRenderProxy {
public:
    void RenderBegin() override {}
    void RenderEnd() override {}
    void RenderQuad(FatVertex* v) override { Keep(v); }
    void RenderQuad(FatVertex* v, Texture*) override { Keep(v); }
    void RenderQuad(FatVertex* v, Texture*, ShaderType) override { Keep(v); }
    void RenderText(const UI::NewText&, unsigned long) override { ++calls; }
    void RenderText(float, float, const char*, UIText&) override { ++calls; }
    void RenderLine(FatVertex* v) override { Keep(v); }
    void RenderCustom(const UICustom*) override { ++calls; }
    void EnableClipping(const vector4&) override { ++calls; }
    void DisableClipping() override { ++calls; }

    uint64_t calls = 0;
    float sum = 0.0f;

private:
    // Reading a converted position from the third vertex makes the result depend on the
    // conversion's output; v must therefore point to at least three vertices.
    void Keep(const FatVertex* v)
    {
        ++calls;
        sum += v[2].values[kFatPosition];
    }
};

void BM_TwoThousandLabelledElements(benchmark::State& state)
{
    g_windowWidth = 1280;
    g_windowHeight = 720;
    CountingProxy proxy;
    RenderUIPrim::SetRenderProxy(&proxy);
    const Rect_i clip{0, 0, 800, 600};
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            // Forty columns of 20 units and fifty rows of 12 keep every element inside the 800 x
            // 600 clip: the last one starts at (780, 588) and ends at (798, 598).
            const float x = float(i % 40) * 20.0f, y = float(i / 40) * 12.0f;
            UISolidColoredBorderRect background;
            background.fill = Color_4b{40, 50, 60, 200};
            background.border = Color_4b{200, 200, 200, 255};
            background.left = x, background.top = y, background.right = x + 18.0f, background.bottom = y + 10.0f;
            background.outerWidth = 1.0f;
            RenderUIPrim::RenderBorderRect(background, clip);
            UISolidColoredLine underline;
            underline.colour = Color_4b{255, 255, 255, 255};
            underline.x0 = x, underline.y0 = y + 9.0f, underline.x1 = x + 18.0f, underline.y1 = y + 9.0f;
            underline.width = 1.0f;
            RenderUIPrim::RenderLine(underline, clip);
        }
        benchmark::DoNotOptimize(proxy.sum);
    }
    // The proxy is a local of this function, so the static pointer to it has to be cleared before
    // it goes out of scope.
    RenderUIPrim::SetRenderProxy(nullptr);
    // The proxy counts over all iterations, hence the division. An element makes ten calls, seven
    // for the rectangle (clip, fill, four bands, unclip) and three for the line, which gives
    // 20,000 a frame.
    state.counters["calls/frame"] = double(proxy.calls) / double(state.iterations());
}
BENCHMARK(BM_TwoThousandLabelledElements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
