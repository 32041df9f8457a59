// The mesh batcher: draws many shaded meshes with as few state changes as possible. Between
// StartBatch and Render the drawing passes submit meshes (through the batching proxy,
// BatchMeshRender); each triangle group is filed under its shader (the compound block of the
// group's material in the mesh instance) and, inside it, under the checksum of its textures.
// Render walks shader by shader in the order the shaders were first seen, pass by pass: a pass is
// set once (without its texture binds), every texture bucket of the shader is drawn with it (the
// textures bound once per bucket, the per-object values per entry), and the pass is undone with
// its inverse block.
//
// Ownership: the batcher owns its buckets and entries (from node pools that are rewound, never
// freed, between batches, so a frame allocates nothing once they have grown); entries point at
// meshes and instances that must outlive the next Render. Rendering thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class Camera;
class CompoundStateBlock;
class MeshInstance;
class StateCommandBlock;
struct rndTable;

class MeshBatcher {
public:
    // The counters, in the order the information display prints them: "Batcher - shaders(%d),
    // passes(%d), mats(%d), trigroups(%d), applies(%d), appliesAvoided(%d)".
    enum Stat : uint32_t { Shaders, Passes, Mats, TriGroups, Applies, AppliesAvoided, StatCount };

    // One submitted triangle group.
    struct MeshBucket {
        BasicMesh::TriGroup* group = nullptr;
        BasicMesh* mesh = nullptr;
        uint32_t shaderIndex = 0;
        const MeshInstance* instance = nullptr;
        matrix4 transform;
        // Below 1 the entry is drawn faded.
        float fade = 1.0f;
    };

    // The entries of one shader that share their textures; the late list is drawn after the
    // normal one.
    struct TextureBucket {
        uint32_t checksum = 0;
        std::vector<MeshBucket*> normal;
        std::vector<MeshBucket*> late;
    };

    // The lookups of the buckets on 32-bit keys (the integer hash of the compatible map); never
    // walked.
    using TextureBucketMap = stdext::MSVC2012::hash_map<uint32_t, TextureBucket*>;
    struct ShaderBucket;
    using ShaderBucketMap = stdext::MSVC2012::hash_map<uint32_t, ShaderBucket*>;

    // One shader's texture buckets, in the order they were made, found by checksum through the
    // map.
    struct ShaderBucket {
        CompoundStateBlock* block = nullptr;
        std::vector<TextureBucket*> textures;
        TextureBucketMap byChecksum;
    };

    // Nodes handed out from blocks of N; Reset rewinds to the first node without freeing, so the
    // nodes of one batch are the nodes of the last one.
    template <typename T, size_t N>
    class NodePool {
    public:
        T* take()
        {
            if (m_taken == N) {
                ++m_block;
                m_taken = 0;
            }
            if (m_block == m_blocks.size())
                m_blocks.push_back(std::make_unique<T[]>(N));
            T* node = &m_blocks[m_block][m_taken++];
            ++m_inUse;
            if (m_inUse > m_most)
                m_most = m_inUse;
            return node;
        }
        void reset()
        {
            m_block = 0;
            m_taken = 0;
            m_inUse = 0;
        }
        size_t inUse() const { return m_inUse; }
        size_t most() const { return m_most; }
        size_t blocks() const { return m_blocks.size(); }

    private:
        std::vector<std::unique_ptr<T[]>> m_blocks;
        size_t m_block = 0;
        size_t m_taken = 0;
        size_t m_inUse = 0;
        size_t m_most = 0;
    };

    static bool Startup();
    static bool Shutdown();
    static MeshBatcher* Instance();
    static void ClearStats();

    // Binds the table that Render draws through; false for a null table.
    bool AttachGL(rndTable* table);
    rndTable* table() const { return m_table; }
    const uint32_t* GetStats() const { return stats; }

    // Empties every bucket and rewinds the pools; the counters stay (ClearStats clears them).
    void StartBatch();
    // Files every triangle group of the mesh (see Render for the drawing); the number of groups.
    uint32_t SubmitMesh(BasicMesh* mesh, const MeshInstance* instance, const matrix4& transform, float fade,
                        bool late);
    // The block's bucket, made when missing; null for a null block.
    ShaderBucket* FindShaderBucket(const CompoundStateBlock* block);
    // The bucket of the checksum in the shader bucket, made when missing; null for a null bucket.
    TextureBucket* FindTextureBucket(ShaderBucket* bucket, unsigned long checksum);
    // Appends the entry to the late or normal list of the block's bucket for the checksum.
    void BucketMesh(MeshBucket* entry, CompoundStateBlock* block, unsigned long checksum, bool late);
    // Draws everything submitted since StartBatch (the camera is not used). Nothing without a table.
    void Render(const Camera& camera);

    // The shader buckets of this batch, in the order they were made.
    const std::vector<ShaderBucket*>& shaderBuckets() const { return m_order; }

    uint32_t stats[StatCount] = {0, 0, 0, 0, 0, 0};

private:
    MeshBatcher();
    ~MeshBatcher();
    void RenderShaderBucket(ShaderBucket& bucket);
    void RenderTextureBucket(TextureBucket& bucket, CompoundStateBlock& block, StateCommandBlock& pass, int index);
    void RenderList(const std::vector<MeshBucket*>& list, CompoundStateBlock& block, StateCommandBlock& pass,
                    int index);

    rndTable* m_table = nullptr;
    // Visited in creation order, never by address; found through the map keyed by the low 32 bits
    // of the block's address, which only answers lookups and is never walked (two blocks alike in
    // those bits: the second is found by walking the list).
    std::vector<ShaderBucket*> m_order;
    ShaderBucketMap m_byBlock;
    NodePool<MeshBucket, 1024> m_meshes;
    NodePool<TextureBucket, 128> m_textures;
    NodePool<ShaderBucket, 16> m_shaders;
};
