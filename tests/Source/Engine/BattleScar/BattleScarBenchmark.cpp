// One point-scar hit on a 5,000-triangle reference mesh (a plate of 50 x 50 squares on a 16 x 16
// grid): the cut around the hit, the areas inside the sphere, the projection, the pruning and the
// decal; the scar is repaired away after each hit so that every hit meets the same mesh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Engine/BattleScar/ScarFixtures.h"
#include "tests/Support/TestSupport.h"

namespace {

// The alias, the definition, the managers and the plate are all made before the state loop, so the
// timed part of a pass is the choice of a position, the fresh statistics and one onWeaponHit. The
// type "burn" is loaded by name during the first hit, which therefore also pays for reading the
// definition and its texture.
void BM_PointScarHit(benchmark::State& state)
{
    QvTest::TempDir dir;
    std::string windows = dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", "scar benchmark", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    QvTest::WriteFile(dir / "Art/BattleScar/burn.tga", ScarFixtures::Tga(8, 8));
    QvTest::WriteFile(dir / "Art/BattleScar/burn.lua", "type = \"POINT\"\nradius = 12\ntextures = {\"burn.tga\"}\n");
    DecalRefMeshRegistry::Startup();
    BattleScarManager::startup();
    BattleScarManager* manager = BattleScarManager::instance();
    manager->applySettings(2, 0);
    {
        // 50 x 50 squares of two triangles give the 5,000 checked next. The plate lives in this
        // inner block so that it is gone before the managers and the mesh registry below are shut
        // down.
        const std::unique_ptr<DecalRefMesh> plate = ScarFixtures::LoadRefMesh(ScarFixtures::Plate(50, 250.0f, 16));
        if (plate == nullptr || plate->getTriangles().size() != 5000) {
            state.SkipWithError("the 5,000-triangle plate did not load");
            return;
        }
        std::vector<BattleScarManager::Handle> joint;
        std::vector<BattleScarManager::DamageTarget> targets = {{plate.get(), &joint, matrix4::ident}};
        BattleScarManager::DamageInfo info;
        info.direction = vector3(0, 0, -1);
        info.normal = vector3(0, 0, 1);
        info.damage = 1.0f;
        int64_t triangles = 0;
        int step = 0;
        for (auto _ : state) {
            // Hits walk over the plate's middle.
            info.position = vector3(static_cast<float>(step % 17) * 11.0f - 88.0f,
                                    static_cast<float>(step % 13) * 13.0f - 78.0f, 0.0f);
            // The steps 17 and 13 have no common factor, so 17 x 13 = 221 hits pass before a
            // position repeats. The x runs from -88 to 88 and the y from -78 to 78, well inside
            // the plate's edges at 250.
            ++step;
            // New statistics for each hit: carried over, the triangles of scars already destroyed
            // would still count against the budget of 1000, and later hits would be refused
            // instead of cut.
            BattleScarStats stats;
            stats.setup(1000.0f, 1000);
            BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
            manager->onWeaponHit("burn", info, 10.0f, 0, 1000, 1000.0f, 0.0f, stats, targets, result);
            // Counting and destroying the scars is kept off the clock. The list is cleared as
            // well, because its handles are stale once their objects are destroyed.
            state.PauseTiming();
            for (const BattleScarManager::Handle& handle : joint) {
                triangles += manager->objectGetNumTriangles(handle);
                manager->objectDestroy(handle);
            }
            joint.clear();
            state.ResumeTiming();
        }
        // kAvgIterations divides the sum by the number of passes, so the counter reads as
        // triangles per hit.
        state.counters["triangles per scar"] =
            benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kAvgIterations);
    }
    BattleScarManager::shutdown();
    TextureRegistry::release();
    DecalRefMeshRegistry::Shutdown();
    FilePath::RemoveAlias("data", "scar benchmark");
}
BENCHMARK(BM_PointScarHit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
