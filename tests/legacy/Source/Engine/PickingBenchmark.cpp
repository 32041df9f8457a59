// One interface frame's picking over 2,000 legacy targets: each computed for the camera and
// point-tested at its centre (a third plain, a third box, a third precise over a twelve-triangle
// mesh, spread from 300 to 12,000 in front of the camera so that every test runs), with a dot
// batched for each and the batches drawn into a back-end that only counts. The frame must stay
// under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/ParentMesh.h"

namespace {

// The identity view puts the eye at the origin, which is why the targets below are given negative
// z to lie in front of it.
class FixedCamera : public Camera {
public:
    FixedCamera()
    {
        m_view = matrix4::ident;
        update();
    }
};

// The table's lambdas capture nothing, so their count has to live at namespace scope where they
// can reach it.
int g_points = 0;

// A table whose drawing only counts.
rndTable CountingTable()
{
    // Entries not assigned below keep their value-initialised state; a draw path that comes to use
    // another entry needs it set here too.
    rndTable table{};
    table.ensureCaps = [](BooleanCap const*, CapChanges*) { return true; };
    table.restoreCaps = [](CapChanges*) { return true; };
    // The getters answer with constants and the setters drop their argument, so a value that was
    // set is never read back.
    table.getSrcBlend = []() -> unsigned int { return oneBlend; };
    table.getDestBlend = []() -> unsigned int { return zeroBlend; };
    table.getPointSize = []() { return 1.0f; };
    table.setSrcBlend = [](unsigned int) {};
    table.setDestBlend = [](unsigned int) {};
    table.setPointSize = [](float) {};
    table.renderPrimitive = [](PrimitiveType, int count, FatVertex const*, unsigned int) { g_points += count; };
    return table;
}

// A box of 40 with its twelve faces as a mesh on the root joint.
struct BoxModel {
    BoxModel()
    {
        HierarchyJoint* root = tree.createChild("Root", nullptr, HierarchyTransform{});
        root->box = Collision::OBB(vector3(-20.0f, -20.0f, -20.0f), vector3(20.0f, 20.0f, 20.0f));
        vector3 corners[8];
        // The index list below names corners by their place in this array, so it depends on the
        // order ComputeVertices writes them.
        root->box.ComputeVertices(corners);
        BasicMesh* level = BasicMesh::create();
        level->groups.resize(1);
        BasicMesh::TriGroup& group = level->groups[0];
        group.vertexCount = 8;
        group.vertices.resize(8);
        for (int k = 0; k < 8; ++k) {
            group.vertices[k].values[kFatPosition + 0] = corners[k].x;
            group.vertices[k].values[kFatPosition + 1] = corners[k].y;
            group.vertices[k].values[kFatPosition + 2] = corners[k].z;
        }
        group.primitiveGroups.resize(1);
        group.primitiveGroups[0].type = trianglePrim;
        // Each six indices make one face from two triangles sharing a diagonal: 0,2,1 and 0,3,2
        // share the edge 0-2.
        group.primitiveGroups[0].indices = {0, 2, 1, 0, 3, 2, 1, 2, 6, 1, 6, 5, 3, 0, 4, 3, 4, 7,
                                            0, 1, 5, 0, 5, 4, 2, 7, 6, 2, 3, 7, 5, 6, 7, 5, 7, 4};
        MultiMesh* multi = MultiMesh::create();
        multi->levels.push_back(level);
        mesh.addSubMesh(multi);
        root->attachRenderableIndex(0);
        tree.setParentMesh(&mesh);
        hierarchy = std::make_unique<HierarchyDynamic>(&tree);
    }
    // Declaration order matters: the hierarchy is built over the tree and the tree points at the
    // mesh, so destruction in reverse order removes each user before what it uses.
    ParentMesh mesh;
    HierarchyStatic tree;
    std::unique_ptr<HierarchyDynamic> hierarchy;
};

void BM_LegacyPickingFrame(benchmark::State& state)
{
    // The library may call this function several times with different iteration counts, so points
    // left from an earlier run would spoil the average.
    g_points = 0;
    rndTable table = CountingTable();
    Core::setTable(&table);
    FixedCamera camera;
    BoxModel model;
    constexpr int kTargets = 2000;
    std::vector<std::unique_ptr<SelTarg>> targets;
    std::vector<vector3> positions;
    for (int k = 0; k < kTargets; ++k) {
        switch (k % 3) {
        case 0:
            targets.push_back(std::make_unique<SelTarg>());
            break;
        case 1:
            targets.push_back(std::make_unique<OBBSelTarg>(8000.0f, model.hierarchy.get()));
            break;
        default:
            targets.push_back(std::make_unique<PreciseSelTarg>(1000.0f, 8000.0f, model.hierarchy.get()));
            break;
        }
        const float depth = 300.0f + 11700.0f * static_cast<float>(k) / kTargets;
        // The offsets scale with depth, so a grid cell keeps its direction from the eye at any
        // distance. Target 0 is at (-120, -120, -300); rows wrap after 1,600 targets, so target
        // 1600 lies in the same direction at depth 9,660.
        positions.emplace_back(static_cast<float>(k % 40 - 20) * 0.02f * depth,
                               static_cast<float>(k / 40 % 40 - 20) * 0.02f * depth, -depth);
    }
    const matrix3 upright = matrix3::ident;
    int hits = 0;
    DotManager* dots = DotManager::i();
    for (auto _ : state) {
        for (int k = 0; k < kTargets; ++k) {
            SelTarg& target = *targets[k];
            // This must come before the hit test, which takes its point from the target's m_x and
            // m_y.
            target.compute(positions[k], 30.0f, upright, 0.0f, &camera);
            hits += target.intersectPoint(target.m_x, target.m_y) ? 1 : 0;
            const vector3& p = positions[k];
            dots->batchPoint(vector4(p.x, p.y, p.z, 1.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f, srcalphaBlend,
                             invsrcalphaBlend);
        }
        dots->flushPointBatch();
    }
    benchmark::DoNotOptimize(hits);
    // The totals cover every iteration, so they are divided down to one frame's figure; the target
    // count is per frame already.
    state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    state.counters["targets"] = kTargets;
    state.counters["points"] = benchmark::Counter(g_points, benchmark::Counter::kAvgIterations);
    DotManager::release();
    // The table is a local of this function, so the pointer to it must not outlive the call.
    Core::setTable(nullptr);
}

}  // namespace

BENCHMARK(BM_LegacyPickingFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
