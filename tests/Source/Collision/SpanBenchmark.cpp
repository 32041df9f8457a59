// The broad phase under a simulation's load: every proxy moves each update, then the pairs are
// collected; and the queries of shots and blasts among ships spread over a map.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "Source/Collision/BVH/Span.h"

namespace {

using Collision::AABB;
using Collision::Internal::Span;

// A deterministic stream so every run moves the proxies the same way.
class Stream {
public:
    float Range(float lo, float hi)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>((m_state >> 40) & 0xFFFFFFu) * (1.0f / 16777216.0f);
    }

private:
    unsigned long long m_state = 12345;
};

struct Mover {
    vector3 position, velocity;
    float size;
    std::unique_ptr<Span::Proxy> proxy;
};

AABB BoxOf(const Mover& m)
{
    const vector3 h(m.size, m.size, m.size);
    return AABB(m.position - h, m.position + h);
}

// 2,000 proxies of half-size 1 to 5 in a cube of the given side, moving up to 2 units per update
// and bouncing off the walls; range(0) is the side (smaller is denser).
void BM_SpanUpdateAndDetect(benchmark::State& state)
{
    const int count = 2000;
    const float side = static_cast<float>(state.range(0));
    Stream stream;
    Span span;
    std::vector<Mover> movers(count);
    for (Mover& m : movers) {
        m.position = vector3(stream.Range(0, side), stream.Range(0, side), stream.Range(0, side));
        m.velocity = vector3(stream.Range(-2, 2), stream.Range(-2, 2), stream.Range(-2, 2));
        m.size = stream.Range(1, 5);
        m.proxy.reset(span.CreateProxy(BoxOf(m), &m));
    }
    std::vector<std::pair<void*, void*>> pairs;
    size_t totalPairs = 0;
    for (auto _ : state) {
        for (Mover& m : movers) {
            m.position += m.velocity;
            for (int i = 0; i < 3; ++i) {
                if (m.position[i] < 0 || m.position[i] > side) m.velocity[i] = -m.velocity[i];
            }
            m.proxy->Update(BoxOf(m));
        }
        pairs.clear();
        span.DetectCollisions(pairs);
        totalPairs += pairs.size();
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(totalPairs), benchmark::Counter::kAvgIterations);
    state.counters["checks"] = static_cast<double>(span.CountX() > span.CountZ() ? span.CountX() : span.CountZ());
}
BENCHMARK(BM_SpanUpdateAndDetect)->Arg(1000)->Arg(400)->Arg(200)->Unit(benchmark::kMicrosecond);

// What a shot's or a blast's look-up costs among range(0) ships of half-size 10 spread over a
// plane of side range(1) (a game's fleets across a map): one pass of updates and pair detection,
// then 1,000 spheres of radius 50 at random points, each a query in x order.
void BM_SpanQuery(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const float side = static_cast<float>(state.range(1));
    Stream stream;
    Span span;
    std::vector<Mover> movers(static_cast<size_t>(count));
    for (Mover& m : movers) {
        m.position = vector3(stream.Range(0, side), stream.Range(0, 500), stream.Range(0, side));
        m.size = 10.0f;
        m.proxy.reset(span.CreateProxy(BoxOf(m), &m));
    }
    std::vector<std::pair<void*, void*>> pairs;
    span.DetectCollisions(pairs);
    std::vector<Collision::Sphere> spheres;
    for (int q = 0; q < 1000; ++q) {
        spheres.emplace_back(vector3(stream.Range(0, side), stream.Range(0, 500), stream.Range(0, side)), 50.0f);
    }
    std::vector<void*> hits;
    size_t total = 0;
    for (auto _ : state) {
        for (const Collision::Sphere& sphere : spheres) {
            hits.clear();
            span.Query(sphere, ~0u, hits);
            total += hits.size();
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpanQuery)->Args({1000, 20000})->Args({4000, 40000})->Args({8000, 56569})->Unit(benchmark::kMicrosecond);

}  // namespace
