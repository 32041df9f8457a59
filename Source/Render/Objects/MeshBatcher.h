// The renderer-lifetime batcher of meshes; the ship drawing pass clears its statistics each frame.
// Nothing adds meshes to it in this edition, so its statistics stay 0.
#pragma once

#include <cstdint>
#include <vector>

class MeshBatcher {
public:
    struct MeshBucket;
    static bool Startup();
    static bool Shutdown();
    static MeshBatcher* Instance();
    static void ClearStats();
    uint32_t stats[6] = {0, 0, 0, 0, 0, 0};

private:
    MeshBatcher();
    ~MeshBatcher();
    std::vector<MeshBucket*> m_buckets;
};
