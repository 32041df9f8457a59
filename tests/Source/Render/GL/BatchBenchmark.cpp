// 50,000 textured quads a frame through the "ui_flat" surface: gathered in one triangle batch
// (drawn whenever its 8192 vertices fill up and at its end) against one streamed dynamic draw per
// quad. Each frame ends with glFinish, so the time is the whole frame's on the device. Runs inside
// the application on the engine's game window at 256 x 192 (SDL's offscreen driver, llvmpipe), on
// the project's own shader scripts; reports frames per second (items per second) and the draws
// per frame.
//
// The argument is the quads' side in pixels: 4 draws them; 0 makes them without area, so that the
// frame costs everything but rasterising (what the batch saves: on llvmpipe, setting up and
// rasterising 100,000 small triangles on the CPU costs both ways alike and hides it).
//
//   LP_NUM_THREADS=2 build/tests/Source/Render/GL/render_batch_benchmark
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "tests/Support/GL/GLKit.h"
#include "tests/Support/TestProgram.h"

namespace {

constexpr int kQuads = 50000;

struct Quad {
    batchVertex v[4];
};

dynHandle gInstance;
std::vector<Quad> gQuads;

// Small quads scattered over the window, each with its own colour, the whole texture on each.
void MakeQuads(float side)
{
    std::mt19937 random(14107);
    std::uniform_real_distribution<float> x(0.0f, 252.0f), y(0.0f, 188.0f), c(0.2f, 1.0f);
    gQuads.resize(kQuads);
    for (Quad& q : gQuads) {
        const float x0 = x(random), y0 = y(random);
        const float r = c(random), g = c(random), b = c(random);
        const float s = side;
        const float corners[4][4] = {{x0, y0, 0, 0}, {x0 + s, y0, 1, 0}, {x0 + s, y0 + s, 1, 1}, {x0, y0 + s, 0, 1}};
        for (int i = 0; i < 4; ++i)
            q.v[i] = batchVertex{{corners[i][0], corners[i][1], 0.0f, 1.0f}, {r, g, b, 1.0f}, {corners[i][2], corners[i][3]}};
    }
}

void Projection()
{
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 256.0f, 0.0f, 192.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}

constexpr unsigned short kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

void Batched()
{
    GFX_batchGeoStart(BATCH_Triangles, gInstance);
    for (const Quad& q : gQuads) {
        unsigned short* indices = nullptr;
        batchVertex* v = GFX_batchGeoReserve(BATCH_Triangles, 4, 6, &indices);
        std::copy(q.v, q.v + 4, v);
        std::copy(kQuadIndices, kQuadIndices + 6, indices);
        GFX_batchGeoClaim(BATCH_Triangles, 4, 6);
    }
    GFX_batchGeoEnd(BATCH_Triangles);
}

void PerQuad()
{
    if (!GFX_surfInstanceBind(gInstance))
        return;
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        for (const Quad& q : gQuads)
            GFX_drawDynamicRaw(PRIM_Triangles, &q.v[0].pos[0], 4, kQuadIndices, 6, kBatchRawBits);
}

template <void (*Way)()>
void Frames(benchmark::State& state)
{
    MakeQuads(static_cast<float>(state.range(0)));
    Projection();
    int64_t frames = 0;
    for (auto _ : state) {
        GFX_displayClearTargets(3);
        Way();
        glFinish();
        ++frames;
    }
    QvTest::GLCallCounter counter;
    Way();
    glFinish();
    state.counters["draws per frame"] = counter.count("DrawRangeElementsBaseVertex") + counter.count("DrawArrays");
    state.counters["quads"] = kQuads;
    state.SetItemsProcessed(frames);
}

void BM_OneTriangleBatch(benchmark::State& state) { Frames<Batched>(state); }
void BM_OneDynamicDrawPerQuad(benchmark::State& state) { Frames<PerQuad>(state); }

BENCHMARK(BM_OneTriangleBatch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(4)->Arg(0);
BENCHMARK(BM_OneDynamicDrawPerQuad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(4)->Arg(0);

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    std::vector<char*> argv(__argv, __argv + __argc);
    argv.push_back(nullptr);
    int argc = __argc;
    benchmark::Initialize(&argc, argv.data());
    // The project's data folder, for its shader scripts.
    std::string windows = QV_DATA_DIR;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", ("hd " + windows).c_str(), 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    QvTest::GLWindow window;
    if (!window.ok())
        return 1;
    gInstance = GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false));
    // Every quad shows the 8 x 8 checker.
    dynHandle texture[2] = {GFX_textureGetNamed(GFX_identGenStr("default_fail", false)),
                            GFX_textureGetNamed(GFX_identGenStr("default_white", false))};
    namedData diffuse;
    diffuse.identifier = GFX_identGenStr("diffuse", false);
    diffuse.size = 16;
    diffuse.type = DT_Texture;
    diffuse.data = texture;
    std::vector<namedData*> values{&diffuse};
    GFX_surfInstanceSetData(gInstance, &values);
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
