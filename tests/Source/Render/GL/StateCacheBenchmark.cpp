// The render state cache against sending the same GL calls unconditionally: 100,000 requests, 90 %
// of them repeating the state requested before, each followed by an apply; the requests name the
// whole render state (every field), or six fields of it. Mesa already passes over a call that
// repeats the value it holds, so the cheaper the calls a request names, the less the cache saves. Runs inside the
// application on the engine's game window (SDL's offscreen driver, llvmpipe); reports the GL calls
// per apply of each way.
//
//   LP_NUM_THREADS=2 build/tests/Source/Render/GL/render_state_benchmark
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxState.h"
#include "tests/Support/GL/GLKit.h"
#include "tests/Support/TestProgram.h"

namespace {

constexpr int kRequests = 100000;

// Four surface states, as surfaces keep them; a request (one of them) repeats the previous one 9
// times in 10.
struct Sequence {
    gen3State states[4];
    std::vector<const gen3State*> requests;
};

// `whole`: each request names the whole render state, as a surface that sets every state word
// does; otherwise only culling, blending, depth writing and testing and colour writing. The four
// differ where surfaces do: culling, blend factors and depth writing.
Sequence Requests(bool whole)
{
    const char* const common[] = {"fill fill",      "depthFunc lequal", "blendColor 1 1 1 1", "ofsDepths 0",
                                  "ofsPoints 0",    "ofsLines 0",       "ofsPolys 0",         "pointSize 1",
                                  "clipPlane0 0",   "clipPlane1 0",     "clipPlane2 0",       "clipPlane3 0",
                                  "blendMath add",  "colorWrite 1"};
    const char* const own[4][3] = {
        {"cull back", "blendOps one zero", "depthWrite 1"},
        {"cull none", "blendOps srcAlpha invSrcAlpha", "depthWrite 0"},
        {"cull back", "blendOps one one", "depthWrite 0"},
        {"cull front", "blendOps one zero", "depthWrite 1"},
    };
    Sequence sequence;
    gen3State* states = sequence.states;
    for (int s = 0; s < 4; ++s) {
        for (const char* word : common) {
            std::string text = word;
            if (whole || std::strncmp(word, "depthFunc", 9) == 0 || std::strncmp(word, "colorWrite", 10) == 0 ||
                std::strncmp(word, "blendMath", 9) == 0)
                states[s].parseScript(text.data(), false);
        }
        for (const char* word : own[s]) {
            std::string text = word;
            states[s].parseScript(text.data(), false);
        }
    }
    std::mt19937 random(14103);
    int current = 0;
    for (int i = 0; i < kRequests; ++i) {
        if (random() % 10 == 0)
            current = (current + 1 + static_cast<int>(random() % 3)) % 4;
        sequence.requests.push_back(&states[current]);
    }
    return sequence;
}

void Switch(GLenum capability, bool on)
{
    if (on)
        gGL.Enable(capability);
    else
        gGL.Disable(capability);
}

// What a renderer without the cache sends for each request: every field it names, as the apply
// sends it.
void SendUnconditionally(const gen3State& s)
{
    const int32_t m = s.mask;
    if (m & STATE_Cull) {
        if (s.cull == 0) {
            gGL.Disable(GL_CULL_FACE);
        } else {
            gGL.Enable(GL_CULL_FACE);
            gGL.CullFace(s.cull);
        }
    }
    if (m & STATE_Fill)
        gGL.PolygonMode(GL_FRONT_AND_BACK, s.fill);
    if (m & STATE_BlendOps)
        gGL.BlendFuncSeparate(s.blendOps[0], s.blendOps[2], s.blendOps[1], s.blendOps[3]);
    if (m & STATE_DepthWrite)
        gGL.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (m & STATE_DepthFunc)
        gGL.DepthFunc(s.depthFunc);
    if (m & STATE_BlendMath)
        gGL.BlendEquationSeparate(s.blendMath[0], s.blendMath[1]);
    if (m & STATE_ColorWrite)
        gGL.ColorMask(s.colorWrite[0], s.colorWrite[2], s.colorWrite[1], s.colorWrite[3]);
    if (m & STATE_BlendColor)
        gGL.BlendColor(s.blendColor[0], s.blendColor[2], s.blendColor[1], s.blendColor[3]);
    if (m & STATE_OfsDepths)
        gGL.PolygonOffset(s.offsetFactor, s.offsetUnits);
    if (m & STATE_OfsPoints)
        Switch(GL_POLYGON_OFFSET_POINT, s.offsetPoints);
    if (m & STATE_OfsLines)
        Switch(GL_POLYGON_OFFSET_LINE, s.offsetLines);
    if (m & STATE_OfsPolys)
        Switch(GL_POLYGON_OFFSET_FILL, s.offsetPolys);
    if (m & STATE_PointSize) {
        if (s.pointSize < 0.0f) {
            gGL.Enable(GL_PROGRAM_POINT_SIZE);
        } else {
            gGL.Disable(GL_PROGRAM_POINT_SIZE);
            gGL.PointSize(s.pointSize);
        }
    }
    for (int plane = 0; plane < 4; ++plane)
        if (m & (STATE_ClipPlane0 << plane))
            Switch(GL_CLIP_DISTANCE0 + plane, s.clipPlanes[plane]);
}

void Cached(const std::vector<const gen3State*>& requests)
{
    for (const gen3State* request : requests) {
        gG3WS.CacheState(request);
        gG3WS.ApplyState();
    }
}

void Unconditional(const std::vector<const gen3State*>& requests)
{
    for (const gen3State* request : requests)
        SendUnconditionally(*request);
}

// Times the way with the GL table as it is; the calls are counted in one more pass afterwards, so
// that the counting wrappers cost neither way any time.
template <void (*Way)(const std::vector<const gen3State*>&), bool kWhole>
void Run(benchmark::State& state)
{
    const Sequence sequence = Requests(kWhole);
    int64_t applies = 0;
    for (auto _ : state) {
        Way(sequence.requests);
        applies += kRequests;
    }
    QvTest::GLCallCounter counter;
    Way(sequence.requests);
    state.counters["GL calls per apply"] = static_cast<double>(counter.total()) / kRequests;
    state.SetItemsProcessed(applies);
}

void BM_CachedWholeState(benchmark::State& state) { Run<Cached, true>(state); }
void BM_UnconditionalWholeState(benchmark::State& state) { Run<Unconditional, true>(state); }
void BM_CachedSixFields(benchmark::State& state) { Run<Cached, false>(state); }
void BM_UnconditionalSixFields(benchmark::State& state) { Run<Unconditional, false>(state); }

BENCHMARK(BM_CachedWholeState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnconditionalWholeState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedSixFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnconditionalSixFields)->Unit(benchmark::kMillisecond);

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    std::vector<char*> argv(__argv, __argv + __argc);
    argv.push_back(nullptr);
    int argc = __argc;
    benchmark::Initialize(&argc, argv.data());
    QvTest::GLWindow window;
    if (!window.ok())
        return 1;
    gG3WS.ApplyState();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int main(int argc, char** argv)
{
    QvTest::PrepareProgram();
    std::vector<std::string> args(argv, argv + argc);
    return Corvask::Corvask_AppMac::Inst().Run(std::move(args));
}
