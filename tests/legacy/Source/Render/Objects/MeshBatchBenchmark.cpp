// 500 asteroids and pebbles under three shaders drawn directly and batched through the recording
// renderer table: the table calls of a frame and the time a frame takes on this side of the
// table, averaged over 200 frames each (outside CI: the counts are the measure, the times only
// show what the batching costs on the processor).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/legacy/Source/Render/Objects/BatchSceneKit.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"

namespace {

using namespace StateBlockKit;

class MeshBatchBenchmark : public StateBlockTest {};

template <class Draw>
void Measure(const char* name, Draw draw)
{
    constexpr int kFrames = 200;
    Calls().clear();
    draw();
    const size_t calls = Calls().size();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        Calls().clear();
        draw();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-8s %6zu table calls a frame, %8.1f us a frame\n", name, calls, seconds / kFrames * 1e6);
}

TEST_F(MeshBatchBenchmark, DirectAgainstBatched)
{
    for (const char* shader : BatchSceneKit::kShaders)
        Write(std::string(shader) + ".st", BatchSceneKit::ShaderFile(shader));
    Core::setTable(&gl);
    ASSERT_TRUE(MeshBatcher::Startup());
    MeshBatcher::Instance()->AttachGL(&gl);
    std::vector<Texture*> textures;
    for (unsigned int i = 0; i < 3; ++i)
        textures.push_back(Blank(("DATA:BENCH" + std::to_string(i)).c_str(), 20 + i));
    {
        BatchSceneKit::Scene scene;
        scene.build(textures);
        Measure("direct", [&] { scene.drawDirect(); });
        Measure("batched", [&] { scene.drawBatched(); });
    }
    for (Texture* texture : textures)
        texture->release();
    MeshBatcher::Shutdown();
    Core::setTable(nullptr);
}

}  // namespace
