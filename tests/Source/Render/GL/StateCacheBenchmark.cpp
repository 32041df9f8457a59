// The render state cache against sending the same GL calls unconditionally: 100,000 requests of a
// surface-like state (culling, blend factors and equations, depth write and test, colour write),
// 90 % of them repeating the state requested before, each followed by an apply. Runs inside the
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

// Four surface states; a request repeats the previous one 9 times in 10.
std::vector<gen3State> Requests()
{
    const char* const words[4][6] = {
        {"cull back", "blendOps one zero", "blendMath add", "depthWrite 1", "depthFunc lequal", "colorWrite 1"},
        {"cull none", "blendOps srcAlpha invSrcAlpha", "blendMath add", "depthWrite 0", "depthFunc less",
         "colorWrite 1"},
        {"cull back", "blendOps one one", "blendMath add", "depthWrite 0", "depthFunc lequal", "colorWrite 1 1 1 0"},
        {"cull front", "blendOps dstColor zero", "blendMath max", "depthWrite 1", "depthFunc always", "colorWrite 1"},
    };
    gen3State states[4];
    for (int s = 0; s < 4; ++s)
        for (const char* word : words[s]) {
            std::string text = word;
            states[s].parseScript(text.data(), false);
        }
    std::mt19937 random(14103);
    std::vector<gen3State> requests;
    int current = 0;
    for (int i = 0; i < kRequests; ++i) {
        if (random() % 10 == 0)
            current = (current + 1 + static_cast<int>(random() % 3)) % 4;
        requests.push_back(states[current]);
    }
    return requests;
}

// What a renderer without the cache sends for each request: every field it names.
void SendUnconditionally(const gen3State& s)
{
    if (s.cull == 0) {
        gGL.Disable(GL_CULL_FACE);
    } else {
        gGL.Enable(GL_CULL_FACE);
        gGL.CullFace(s.cull);
    }
    gGL.BlendFuncSeparate(s.blendOps[0], s.blendOps[2], s.blendOps[1], s.blendOps[3]);
    gGL.BlendEquationSeparate(s.blendMath[0], s.blendMath[1]);
    gGL.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    gGL.DepthFunc(s.depthFunc);
    gGL.ColorMask(s.colorWrite[0], s.colorWrite[2], s.colorWrite[1], s.colorWrite[3]);
}

void Cached(const std::vector<gen3State>& requests)
{
    for (const gen3State& request : requests) {
        gG3WS.CacheState(&request);
        gG3WS.ApplyState();
    }
}

void Unconditional(const std::vector<gen3State>& requests)
{
    for (const gen3State& request : requests)
        SendUnconditionally(request);
}

// Times the way with the GL table as it is; the calls are counted in one more pass afterwards, so
// that the counting wrappers cost neither way any time.
template <void (*Way)(const std::vector<gen3State>&)>
void Run(benchmark::State& state)
{
    const std::vector<gen3State> requests = Requests();
    int64_t applies = 0;
    for (auto _ : state) {
        Way(requests);
        applies += kRequests;
    }
    QvTest::GLCallCounter counter;
    Way(requests);
    state.counters["GL calls per apply"] = static_cast<double>(counter.total()) / kRequests;
    state.SetItemsProcessed(applies);
}

void BM_CachedRequestsAndApplies(benchmark::State& state) { Run<Cached>(state); }
void BM_UnconditionalGLCalls(benchmark::State& state) { Run<Unconditional>(state); }

BENCHMARK(BM_CachedRequestsAndApplies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnconditionalGLCalls)->Unit(benchmark::kMillisecond);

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
