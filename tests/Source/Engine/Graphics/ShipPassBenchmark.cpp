// The ship proxy's collection and sorts for 1,000 objects of 8 triangle groups each (a mix of
// opaque, translucent and shadow-casting records): what the pass does before it draws. The
// requirement: under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshInstance.h"

namespace {

void BM_CollectAndSort(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    BasicMesh* mesh = BasicMesh::create();
    MeshInstance* instance = MeshInstance::create();
    mesh->groups.resize(8);
    for (int i = 0; i < 8; ++i) {
        mesh->groups[static_cast<size_t>(i)].surfaceIndex = i;
        instance->addSurfaceInstance(dynHandle());
        // The draw keys i * 3 % 5 run 0, 3, 1, 4, 2, 0, 3, 1, so groups arrive out of order and
        // some share a key; only the eighth group gets the 0x1 flag.
        instance->setSurfaceRecord(i, i == 7 ? 0x1u : 0u, static_cast<uint32_t>(i * 3 % 5));
    }
    mesh->boxMin = vector3(-10, -10, -10);
    mesh->boxMax = vector3(10, 10, 10);
    mesh->hasBox = true;
    // Sized once before the loop, because the proxy is handed pointers to these elements and a
    // reallocation would leave them dangling.
    std::vector<MeshRenderWorkspace> workspaces(static_cast<size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        MeshRenderWorkspace& ws = workspaces[static_cast<size_t>(i)];
        ws.alpha = i % 4 == 0 ? 0.5f : 1.0f;
        // 7919 shares no factor with 1000, so 1,000 objects get each depth from 0 to 999 once,
        // scrambled: 0, 919, 838, 757 and so on.
        ws.depth = static_cast<float>((i * 7919) % 1000);
        ws.drawOrder = static_cast<uint32_t>(i);
        ws.shadowFactor = 0.1f;
    }
    ShipRenderProxy proxy;
    for (auto _ : state) {
        proxy.startProxy();
        for (int i = 0; i < objects; ++i) {
            MeshRenderWorkspace& ws = workspaces[static_cast<size_t>(i)];
            // Set again inside the timed loop, so that each pass starts from the same shadow state
            // whatever the last one left; even objects cast, odd ones do not.
            ws.shadows[0].tile = i % 2 == 0 ? ShadowRenderWorkspace::kCasting : ShadowRenderWorkspace::kOff;
            ws.shadows[0].strength = 1.0f;
            ws.shadows[0].resetBounds();
            proxy.setWorkspace(&ws);
            matrix4 world = matrix4::ident;
            world.PutVector3InRow(3, vector3(static_cast<float>(i), 0.0f, 0.0f));
            // Taken before Render, so that the records this object adds start at the mark.
            const size_t mark = proxy.shadows().size();
            proxy.Render(mesh, world, instance);
            HELP_ShadowMaths(ws, proxy, mark);
        }
        proxy.sortLists();
        benchmark::DoNotOptimize(proxy.opaque().data());
    }
    state.counters["records"] = static_cast<double>(proxy.opaque().size() + proxy.translucent().size());
    instance->release();
    delete mesh;
}
// Reported in microseconds, so the 1 ms limit reads as 1000.
BENCHMARK(BM_CollectAndSort)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
