// The batcher's one instance: made by the renderer's start-up, found by the drawing passes, its
// statistics cleared once a frame. What a batcher holds and draws is in MeshBatcher_batch.cpp.
#include "Source/Render/Objects/MeshBatcher.h"

namespace {

MeshBatcher* gBatcher = nullptr;

}  // namespace

bool MeshBatcher::Startup()
{
    if (gBatcher != nullptr)
        return false;
    gBatcher = new MeshBatcher;
    return true;
}

bool MeshBatcher::Shutdown()
{
    delete gBatcher;
    gBatcher = nullptr;
    return true;
}

MeshBatcher* MeshBatcher::Instance() { return gBatcher; }

void MeshBatcher::ClearStats()
{
    if (gBatcher != nullptr)
        for (uint32_t& stat : gBatcher->stats)
            stat = 0;
}
