// The move disc's feet of one frame: 500 squadrons, 200 sensors blobs and 50 dust-cloud groups as
// candidates around the disc, each dropped, merged or appended, then the snapped foot found. The
// requirement for the disc's feet of a frame: under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Source/Engine/Movepad.h"

namespace {

void FeetFrame(benchmark::State& state)
{
    Movepad disc;
    disc.setMode(Movepad::Mode_On);
    disc.setOrigin(vector3::zero);
    disc.data().planePoint = vector3(0.0f, 0.0f, 0.0f);
    // Squadrons in loose clusters (many merge), blobs and cloud groups spread wider (few do).
    struct Candidate {
        vector3 position;
        float radius;
    };
    std::vector<Candidate> candidates;
    for (int i = 0; i < 500; ++i) {
        const float a = 0.37f * static_cast<float>(i);
        const float r = 2000.0f + 40.0f * static_cast<float>(i % 50);
        candidates.push_back({vector3(r * std::cos(a), 200.0f + 7.0f * static_cast<float>(i % 300), r * std::sin(a)),
                              60.0f});
    }
    for (int i = 0; i < 200; ++i) {
        const float a = 0.11f * static_cast<float>(i);
        candidates.push_back({vector3(9000.0f * std::cos(a), 1500.0f, 9000.0f * std::sin(a)), 400.0f});
    }
    for (int i = 0; i < 50; ++i) {
        const float a = 0.5f * static_cast<float>(i);
        candidates.push_back({vector3(15000.0f * std::cos(a), -2500.0f, 15000.0f * std::sin(a)), 1500.0f});
    }
    for (auto _ : state) {
        const bool wasSnapped = disc.data().snappedFoot.radius != 0.0f;
        disc.data().feet.clear();
        for (const Candidate& c : candidates)
            disc.addFootCandidate(c.position, c.radius);
        disc.settleFeet(wasSnapped);
        benchmark::DoNotOptimize(disc.data().feet.data());
    }
    state.counters["feet"] = static_cast<double>(disc.data().feet.size());
}
BENCHMARK(FeetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
