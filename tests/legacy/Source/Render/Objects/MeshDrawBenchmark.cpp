// 200 instances of the model tool's legacy two-joint model (a three-level hull, a pod and a
// greeble) drawn directly through their joint hierarchy (DirectMeshRender) with the edition's
// shaders, from vertex buffer objects and from display lists, on an OpenGL compatibility context of
// SDL's offscreen driver (llvmpipe). Reports the time of a frame of 200 and the renderer-table calls
// each instance makes (matrix, vertex array, draw and list calls). No speed goal on llvmpipe: the
// driver sets the cost.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/tests/legacy/prevel_mesh_draw_benchmark
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglInternal.h"
#include "tests/Support/GL/RglBenchmarkContext.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "tools/pmxtool/LegacyWriter.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

constexpr int kInstances = 200;

rndTable gTable;
long gCalls = 0;
rndTable gPlain;

// The table's slots that a mesh's drawing reaches, counted on the way through.
void CountCalls()
{
    gPlain = gTable;
    gTable.pushMatrix = [] { ++gCalls; gPlain.pushMatrix(); };
    gTable.popMatrix = [] { ++gCalls; gPlain.popMatrix(); };
    gTable.multMatrix = [](const matrix4& m) { ++gCalls; gPlain.multMatrix(m); };
    gTable.renderIndexedVertexArray = [](PrimitiveType t, int n, const int* i) {
        ++gCalls;
        return gPlain.renderIndexedVertexArray(t, n, i);
    };
    gTable.applyVertexBufferWithMask = [](unsigned int h, unsigned int m, int f, int c) {
        ++gCalls;
        return gPlain.applyVertexBufferWithMask(h, m, f, c);
    };
    gTable.unapplyVertexBuffer = [](unsigned int h) { ++gCalls; return gPlain.unapplyVertexBuffer(h); };
    gTable.callList = [](int list) { ++gCalls; gPlain.callList(list); };
}

struct Scene {
    ParentMesh* mesh = nullptr;
    HierarchyStatic tree;
    std::vector<MeshInstance*> instances;
    std::vector<matrix4> places;

    explicit Scene(bool displayLists)
    {
        const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::TwoJointModel());
        RamStream stream;
        stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
        IFF iff;
        iff.attach(&stream);
        Mesh* read = nullptr;
        std::string warnings;
        MeshLoader::addIFFParseHandlers(&iff, &read, &warnings);
        iff.parse();
        mesh = static_cast<ParentMesh*>(read);
        if (displayLists) {
            for (int i = 0; i < mesh->numSubMesh(); ++i)
                mesh->getSubMesh(i)->createDisplayLists();
            mesh->getGreeble(0)->createDisplayLists();
        }
        const HierarchyTransform still;
        tree.createChild("Root", "", still);
        tree.createChild("Pod", "Root", still);
        tree.setParentMesh(mesh);
        for (int i = 0; i < kInstances; ++i) {
            MeshInstance* instance = MeshInstance::create();
            instance->attachMesh(mesh);
            instances.push_back(instance);
            matrix4 place = matrix4::ident;
            place.m[12] = float(i % 20) * 0.2f - 2.0f;
            place.m[13] = float(i / 20) * 0.2f - 1.0f;
            place.m[14] = -6.0f;
            places.push_back(place);
        }
    }
    ~Scene()
    {
        for (MeshInstance* instance : instances)
            instance->release();
        mesh->release();
    }
    void draw()
    {
        DirectMeshRender proxy;
        for (int i = 0; i < kInstances; ++i)
            tree.render(nullptr, places[size_t(i)], proxy, instances[size_t(i)], uint32_t(i % 3), 1.0f, 1.0f,
                        vector4(1, 1, 1, 1), 3);
        // Waits for the frame, so that the time is the driver's too.
        static const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        finish();
    }
};

void Run(benchmark::State& state, bool displayLists)
{
    Scene scene(displayLists);
    for (auto _ : state)
        scene.draw();
    gCalls = 0;
    scene.draw();
    state.counters["table_calls_per_instance"] = double(gCalls) / kInstances;
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_DirectFromBufferObjects(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_DirectFromBufferObjects)->Unit(benchmark::kMillisecond);

void BM_DirectFromDisplayLists(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_DirectFromDisplayLists)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    RglBenchmark::Context context;
    if (!context.open("prevel_mesh_draw_benchmark", "mesh", gTable))
        return 1;
    CountCalls();
    Core::setTable(&gTable);
    gfxOptionsManager::startup(&gTable);
    std::string windows = LEGACY_DATA_FOLDER;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", "legacy mesh data", 100, FilePathHD::Create(windows.c_str(), SM_Read));
    StateBlockManager::startup();
    StateBlockManager::i()->attachGL(&gTable);
    MiscTextureManager::startup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MiscTextureManager::shutdown();
    StateBlockManager::shutdown();
    gfxOptionsManager::shutdown();
    Core::setTable(nullptr);
    return 0;
}
