// One cinematic tick: 20 leaders on arc-length cubic NURBS paths of 40 control points, each carrying
// a follower that moves a point, updated as the cinematic's tick does (leaders, then followers).
// The mean Newton steps of the arc-length inversion are reported as a counter.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Mathlib/fastmath.h"

namespace {

// Builds twenty chains of curve, path, leader and follower, then times moving them all by one
// step. Each stage holds a raw pointer to the one before it, while these vectors own the objects.
// Members are declared in order of dependence, so destruction in reverse order removes each stage
// before what it points at.
struct Scene {
    std::vector<std::unique_ptr<NURBSCurve>> curves;
    std::vector<std::unique_ptr<MotionPath>> paths;
    std::vector<std::unique_ptr<MotionLeader>> leaders;
    std::vector<std::unique_ptr<MotionFollower>> followers;

    Scene()
    {
        for (int n = 0; n < 20; ++n) {
            auto curve = std::make_unique<NURBSCurve>();
            curve->setDegree(3);
            const int points = 40;
            for (int i = 0; i < points; ++i) {
                // A winding path with unevenly spaced points.
                const float a = 0.3f * float(i) + 0.1f * float(n);
                // The i * i term widens the spacing along x, adding 1 between the first two points
                // and 77 between the last two.
                curve->addCV(200.0f * fmCos(a) + float(i * i), 50.0f * fmSin(2.0f * a), 30.0f * float(i), 1.0f);
            }
            const int knots = points + 3 + 1;
            for (int k = 0; k < knots; ++k) {
                // Four equal knots at each end clamp the cubic to its end points: of the 44 knots,
                // k = 0 to 3 give 0, k = 4 to 39 give 1 to 36, and k = 40 to 43 give 37.
                const int clamped = k < 4 ? 0 : (k >= knots - 4 ? points - 3 : k - 3);
                curve->addKnot(float(clamped));
            }
            curve->precompute();
            auto path = std::make_unique<MotionPath>();
            path->setCurve3D(curve.get());
            path->setTimes(0.0f, 10.0f);
            path->setFollow(true);
            auto leader = std::make_unique<MotionLeader>();
            leader->attachToMotionPath(path.get());
            auto follower = std::make_unique<MotionFollower>();
            follower->setType(EntType::Volume, "bench", 0);
            follower->setLeader(leader.get());
            follower->setNodeTranslation(vector3(0, 10, 0));
            follower->start();
            curves.push_back(std::move(curve));
            paths.push_back(std::move(path));
            leaders.push_back(std::move(leader));
            followers.push_back(std::move(follower));
        }
    }
    ~Scene()
    {
        // Runs before the members are destroyed, so each follower stops while its leader still
        // exists.
        for (auto& f : followers) f->stop();
    }
};

void BM_CinematicTick20Followers(benchmark::State& state)
{
    Scene scene;
    float t = 0.0f;
    // The counts are static and outlive a run, so they restart once the scene is built.
    NURBSCurve::resetStats();
    for (auto _ : state) {
        t += 0.1f;
        // Keeps t within the path's 0 to 10; restarting at 0.05 puts later passes half a step off
        // the first.
        if (t > 10.0f) t = 0.05f;
        for (auto& leader : scene.leaders) leader->update(t, vector3::zero, matrix3::ident);
        for (auto& follower : scene.followers) follower->update(t, vector3::zero, matrix3::ident);
    }
    const auto& stats = NURBSCurve::m_stats;
    state.counters["newton_steps_per_inversion"] =
        stats.arcLenCalls ? double(stats.newtonSteps) / double(stats.arcLenCalls) : 0.0;
}
BENCHMARK(BM_CinematicTick20Followers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
