// The legacy renderer's cached setters through `rndTable` against the same OpenGL calls sent
// unconditionally: 100,000 requests over five setters (depth function, blending, line width, cull
// face, alpha reference), 90 % of them repeating the value the setter was last given. Runs on an
// OpenGL compatibility context of SDL's offscreen driver (llvmpipe); reports the OpenGL calls the
// cache sent per 1,000 requests. Mesa itself returns early from a setter that repeats the value it
// holds, so on llvmpipe the cache saves driver calls far more than it saves time.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/tests/legacy/prevel_rgl_cache_benchmark
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <random>
#include <vector>

#include "Source/Render/GL/rglInternal.h"
#include "tests/Support/GL/RglBenchmarkContext.h"

namespace {

constexpr int kRequests = 100000;
constexpr int kSetters = 5;

struct Request {
    int setter;
    int value;
};

std::vector<Request> Requests()
{
    std::mt19937 random(29103);
    int current[kSetters] = {};
    std::vector<Request> requests;
    for (int i = 0; i < kRequests; ++i) {
        const int setter = i % kSetters;
        if (random() % 10 == 0)
            current[setter] = (current[setter] + 1 + int(random() % 2)) % 3;
        requests.push_back(Request{setter, current[setter]});
    }
    return requests;
}

const ComparisonFunc kFuncs[3] = {lessEqualFunc, lessFunc, greaterFunc};
const float kWidths[3] = {1.0f, 2.0f, 3.0f};
const CullMode kCulls[3] = {backCull, frontCull, frontandbackCull};
const GLenum kGLCulls[3] = {rglgl::BACK, rglgl::FRONT, rglgl::FRONT_AND_BACK};
const float kRefs[3] = {0.0f, 0.25f, 0.5f};

rndTable gTable;

void Cached(const std::vector<Request>& requests)
{
    for (const Request& r : requests) {
        switch (r.setter) {
        case 0: gTable.setDepthFunc(kFuncs[r.value]); break;
        case 1: gTable.setCap(6, r.value != 0); break;
        case 2: gTable.setLineWidth(kWidths[r.value]); break;
        case 3: gTable.setCullMode(kCulls[r.value]); break;
        default: gTable.setAlphaRef(kRefs[r.value]); break;
        }
    }
}

void Unconditional(const std::vector<Request>& requests)
{
    for (const Request& r : requests) {
        switch (r.setter) {
        case 0: rglGL.glDepthFunc(kFuncs[r.value]); break;
        case 1: r.value != 0 ? rglGL.glEnable(rglgl::BLEND) : rglGL.glDisable(rglgl::BLEND); break;
        case 2: rglGL.glLineWidth(kWidths[r.value]); break;
        case 3: rglGL.glCullFace(kGLCulls[r.value]); break;
        default: rglGL.glAlphaFunc(GLenum(greaterFunc), kRefs[r.value]); break;
        }
    }
}

// The calls the cache lets through, counted by wrappers around the loaded entry points.
long gSent = 0;
decltype(RglEntryPoints::glDepthFunc) gDepthFunc;
decltype(RglEntryPoints::glEnable) gEnable;
decltype(RglEntryPoints::glDisable) gDisable;
decltype(RglEntryPoints::glLineWidth) gLineWidth;
decltype(RglEntryPoints::glCullFace) gCullFace;
decltype(RglEntryPoints::glAlphaFunc) gAlphaFunc;

long CountSent(const std::vector<Request>& requests)
{
    gDepthFunc = rglGL.glDepthFunc;
    gEnable = rglGL.glEnable;
    gDisable = rglGL.glDisable;
    gLineWidth = rglGL.glLineWidth;
    gCullFace = rglGL.glCullFace;
    gAlphaFunc = rglGL.glAlphaFunc;
    rglGL.glDepthFunc = [](GLenum f) { ++gSent; gDepthFunc(f); };
    rglGL.glEnable = [](GLenum c) { ++gSent; gEnable(c); };
    rglGL.glDisable = [](GLenum c) { ++gSent; gDisable(c); };
    rglGL.glLineWidth = [](GLfloat w) { ++gSent; gLineWidth(w); };
    rglGL.glCullFace = [](GLenum m) { ++gSent; gCullFace(m); };
    rglGL.glAlphaFunc = [](GLenum f, GLclampf r) { ++gSent; gAlphaFunc(f, r); };
    gSent = 0;
    Cached(requests);
    const long sent = gSent;
    rglGL.glDepthFunc = gDepthFunc;
    rglGL.glEnable = gEnable;
    rglGL.glDisable = gDisable;
    rglGL.glLineWidth = gLineWidth;
    rglGL.glCullFace = gCullFace;
    rglGL.glAlphaFunc = gAlphaFunc;
    return sent;
}

void BM_CachedThroughTheTable(benchmark::State& state)
{
    const std::vector<Request> requests = Requests();
    for (auto _ : state)
        Cached(requests);
    state.counters["gl_calls_per_1000_requests"] = double(CountSent(requests)) * 1000.0 / kRequests;
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_CachedThroughTheTable)->Unit(benchmark::kMicrosecond);

void BM_SentUnconditionally(benchmark::State& state)
{
    const std::vector<Request> requests = Requests();
    for (auto _ : state)
        Unconditional(requests);
    state.counters["gl_calls_per_1000_requests"] = 1000.0;
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_SentUnconditionally)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    RglBenchmark::Context context;
    if (!context.open("prevel_rgl_cache_benchmark", "rgl", gTable))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
