// Text a frame through the font system, on the project's default font (data:UI\Font\default.tgf):
// 200 labels of 40 characters compiled once and drawn from their vertex arrays every frame,
// against the same 200 texts printed at once every frame (laid out and streamed each time). The
// compiled labels are drawn once before timing, so the times are those of the frames after the
// first; the compiled way must be at least three times faster. Also: wrapping 10,000 characters
// of marked-up text to a width (under 1 ms). Each frame ends with glFinish. Runs inside the
// application on the engine's game window at 640 x 480 (SDL's offscreen driver, llvmpipe).
//
//   LP_NUM_THREADS=2 build/tests/Source/Render/GL/render_font_benchmark
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/GLKit.h"
#include "tests/Support/TestProgram.h"

namespace {

constexpr int kLabels = 200;
constexpr int kLength = 40;

struct Line {
    std::wstring text;
    float x = 0.0f, y = 0.0f;
};
std::vector<Line> gLines;
std::vector<unsigned long> gLabels;

void MakeLines()
{
    std::mt19937 random(14161);
    const std::wstring letters = L"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
    std::uniform_real_distribution<float> x(0.0f, 0.6f), y(0.0f, 0.95f);
    gLines.resize(kLabels);
    for (Line& line : gLines) {
        for (int i = 0; i < kLength; ++i)
            line.text.push_back(letters[random() % letters.size()]);
        line.x = x(random);
        line.y = y(random);
    }
}

void ScreenUnits()
{
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}

ClipRect gAll;

// Each label sets its own clip rectangle and clears the scissor after it.
void Compiled()
{
    FontSystem* fonts = FontSystem::instance();
    for (const unsigned long label : gLabels)
        fonts->print(label);
}

void Printed()
{
    FontSystem* fonts = FontSystem::instance();
    gAll.ClipBegin();
    for (const Line& line : gLines)
        fonts->print(line.x, line.y, line.text.c_str());
    ClipRect::ClipEnd();
}

// Argument 1 rasterises the text; 0 scissors every fragment away (the labels' clip rectangles
// and a scissor round the printed texts of no area), so that the frame costs everything but
// rasterising, which llvmpipe does on the CPU and costs both ways alike; 2 also leaves the draw
// calls themselves out (the core's entry point made one that does nothing), since llvmpipe's fixed
// cost of a draw (tens of microseconds, both ways alike) hides the rest: what remains is the
// font system's own work a frame with the state changes and buffer uploads it asks of GL.
template <void (*Way)()>
void Frames(benchmark::State& state)
{
    ScreenUnits();
    FontSystem::instance()->setAll(true);
    const float right = state.range(0) == 1 ? 1.0f : 0.0f;
    const auto draw = gGL.DrawRangeElementsBaseVertex;
    if (state.range(0) == 2)
        gGL.DrawRangeElementsBaseVertex = [](GLenum, GLuint, GLuint, GLsizei, GLenum, const void*, GLint) {};
    for (const unsigned long label : gLabels)
        FontSystem::instance()->label(label)->clip.Set(0.0f, 1.0f, right, 0.0f);
    gAll.Set(0.0f, 1.0f, right, 0.0f);
    // The first frame (uploads of the compiled labels) before timing.
    Way();
    glFinish();
    int64_t frames = 0;
    for (auto _ : state) {
        GFX_displayClearTargets(3);
        Way();
        glFinish();
        ++frames;
    }
    gGL.DrawRangeElementsBaseVertex = draw;
    QvTest::GLCallCounter counter;
    Way();
    glFinish();
    FontSystem::instance()->setAll(false);
    state.counters["draws per frame"] = counter.count("DrawRangeElementsBaseVertex");
    state.counters["buffer uploads per frame"] = counter.count("BufferData");
    state.SetItemsProcessed(frames);
}

void BM_200LabelsCompiledOnce(benchmark::State& state) { Frames<Compiled>(state); }
void BM_200TextsPrintedEachFrame(benchmark::State& state) { Frames<Printed>(state); }

void BM_Wrap10000Characters(benchmark::State& state)
{
    std::mt19937 random(14162);
    const std::wstring words[] = {L"fleet ", L"<c=f80>orders</c> ", L"are ", L"<b>final</b> ", L"once ", L"given; ",
                                  L"the ", L"lanes ", L"stay ", L"open.\n", L"reinforcements ", L"x"};
    std::wstring text;
    while (text.size() < 10000)
        text += words[random() % std::size(words)];
    text.resize(10000);
    std::vector<wchar_t> out(text.size() * 2 + 16);
    FontSystem* fonts = FontSystem::instance();
    for (auto _ : state) {
        fonts->wrapStringFancy(text.c_str(), 0.3f, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["characters"] = static_cast<double>(text.size());
}

BENCHMARK(BM_200LabelsCompiledOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(1)->Arg(0)->Arg(2);
BENCHMARK(BM_200TextsPrintedEachFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(1)->Arg(0)->Arg(2);
BENCHMARK(BM_Wrap10000Characters)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    std::vector<char*> argv(__argv, __argv + __argc);
    argv.push_back(nullptr);
    int argc = __argc;
    benchmark::Initialize(&argc, argv.data());
    // The project's data folder, for its shader scripts and its default font.
    std::string windows = QV_DATA_DIR;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", ("hd " + windows).c_str(), 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    QvTest::GLWindow window(640, 480);
    if (!window.ok())
        return 1;
    FontSystem* fonts = FontSystem::instance();
    fonts->setResolution(640, 480);
    if (!fonts->loadBitmapFont("default") || fonts->currentTypeface() == nullptr)
        return 1;
    MakeLines();
    for (const Line& line : gLines) {
        gLabels.push_back(fonts->labelCreate());
        fonts->compile(gLabels.back(), line.x, line.y, vector4(0.0f, 1.0f, 1.0f, 0.0f), line.text.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FontSystem::Shutdown();
    TextureRegistry::release();
    return 0;
}

int main(int argc, char** argv)
{
    QvTest::PrepareProgram();
    std::vector<std::string> args(argv, argv + argc);
    return Corvask::Corvask_AppMac::Inst().Run(std::move(args));
}
