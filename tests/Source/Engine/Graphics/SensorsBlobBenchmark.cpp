// The sensors blobs of one frame for 2,000 ships in 20 clusters of 100: grouping (AddObjects),
// the sort and the per-frame preparation (the limit: 2 ms on one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "tests/Source/Engine/CameraGameKit.h"

namespace {

// One reach for every ship, chosen against the layout: the far corners of a cluster are 180·√2 ≈
// 255 apart, below 300, while neighbouring cluster centres are 2·20000·sin 9° ≈ 6257 apart, so
// ships group within a cluster but not across two.
float ShipRadius(Ent*) { return 300.0f; }

void BM_SensorsBlobFrame(benchmark::State& state)
{
    SimKit::World world(3);
    SimKit::plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f));
    const CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 200000.0f);
    // AddObjects deletes blobs outside every sub-view's frustum, so the view must hold the whole
    // ring for all 20 to survive.
    Camera::m_subviewInfos[0] = view;
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.globalIndex = 1;

    // 20 clusters on a ring of radius 20000, 100 ships each on a 10 x 10 grid 20 apart.
    Selection ships[3];
    for (int c = 0; c < 20; ++c) {
        const float angle = static_cast<float>(c) * 0.31415927f;
        const vector3 centre(20000.0f * std::cos(angle), 0.0f, 20000.0f * std::sin(angle));
        for (int i = 0; i < 100; ++i) {
            // A cluster has a single owner: players 0 and 1 get 7 clusters (700 ships) each,
            // player 2 gets 6 (600).
            const int32_t player = c % 3;
            Ship* ship = SimKit::spawnShip(player, centre + vector3(static_cast<float>(i % 10) * 20.0f, 0.0f,
                                                                    static_cast<float>(i / 10) * 20.0f));
            // SkipWithError only marks the run as failed; the return keeps a null out of the
            // lists.
            if (ship == nullptr) {
                state.SkipWithError("a ship could not be made");
                return;
            }
            ships[player].push_back(ship);
        }
    }
    const Selection* lists[3] = {&ships[0], &ships[1], &ships[2]};
    SensorsBlobArray::CreationParams params;
    SensorsBlobArray blobs;
    const Player* local = universe->getPlayer(0);
    for (auto _ : state) {
        // Clearing first, not last, leaves the final frame's blobs for the count after the loop.
        blobs.Clear();
        blobs.AddObjects(local, &ShipRadius, 3, lists, &params);
        blobs.sort();
        blobs.renderPrepare(0.016f, 0.0f);
        benchmark::DoNotOptimize(blobs.size());
    }
    if (blobs.size() != 20)
        state.SkipWithError("the clusters did not group into 20 blobs");
    state.counters["blobs"] = static_cast<double>(blobs.size());
    blobs.Clear();
    // The camera record is static and would otherwise outlast this run.
    Camera::m_primaryCam = CameraInfo();
}
BENCHMARK(BM_SensorsBlobFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
