// Decals of the legacy edition: the small meshes battle scars lay over a hull, copies of triangles
// of a reference mesh with texture coordinates of their own. Every decal triangle's three vertices
// live in one block of a vertex pool, one dynamic vertex array that all decals share, so that a
// batch of decals is drawn with the array applied once and one indexed draw a decal; blocks are of
// one size, so freeing and reusing them needs no compaction.
//
// Ownership: the decal objects come from one process-wide pool of chunks (never returned to the
// heap); whoever calls DecalNew owns the object until DecalDestroy, which also gives its blocks
// back. Game thread only, as the battle scars that make, draw and save decals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/Objects/FatVertex.h"

class DecalRefMesh;
class SaveGameData;
class VertexArray;

// Blocks of a fixed number of vertices in one vertex array; a block is named by the vertex offset
// of its start.
class VertexPool {
public:
    static constexpr int InvalidHandle = -1;

    VertexPool() = default;
    ~VertexPool();
    VertexPool(const VertexPool&) = delete;
    VertexPool& operator=(const VertexPool&) = delete;

    // Releases any array, makes one of blocks * block size vertices of the format for dynamic
    // drawing, uploads it (keeping no client copy once uploaded) and frees every block, handed
    // out in ascending order (offset 0 first).
    void Initialize(int blockSize, int numBlocks, unsigned int vertexFormat);
    // A free block's offset, or InvalidHandle when none is left (traced once a run).
    int NewBlock();
    // Gives a block back (InvalidHandle ignored); the last given back is handed out first.
    void DelBlock(int offset);
    // Writes one block's vertices (InvalidHandle ignored).
    void WriteBlock(int offset, const FatVertex* vertices);
    // Binds and unbinds the array for drawing.
    bool Apply(unsigned int vertexFormat);
    void Unapply();

    int getBlockSize() const { return m_blockSize; }
    int getNumBlocks() const { return m_numBlocks; }
    int getNumFreeBlocks() const { return static_cast<int>(m_free.size()); }
    const VertexArray* getVertexArray() const { return m_array; }
    // Whether a run's exhaustion was traced already (process-wide).
    static bool exhaustionTraced();
    static void resetExhaustionTrace();

    // Whether the array's buffer was made and filled (the renderer's table was there).
    bool uploaded() const { return m_uploaded; }

private:
    void Release();
    bool Upload();

    int m_blockSize = 0;
    int m_numBlocks = 0;
    VertexArray* m_array = nullptr;
    bool m_uploaded = false;
    // The free blocks' offsets; the top (back) is handed out next.
    std::vector<int> m_free;
};

class DecalManager {
public:
    class Object {
    public:
        // The two texture-coordinate pairs of one vertex (sets 0 and 1), 16 bytes as saved.
        struct TextureCoords {
            float uv0[2];
            float uv1[2];
        };

        explicit Object(DecalManager* manager) : m_manager(manager) {}
        ~Object();
        Object(const Object&) = delete;

        // Gives back the decal's blocks, then places each triangle (its three vertices, taken three
        // at a time in triangle order; `indices` is not consulted) in a new block and keeps the
        // triangle ids. False when the pool runs out: the triangles placed so far stay.
        bool SetMesh(const DecalRefMesh* mesh, const std::vector<FatVertex>& vertices,
                     const std::vector<unsigned short>& indices, const std::vector<unsigned short>& triangleIds);
        // The decal's vertices rebuilt from its reference mesh (positions and normals through the
        // triangle ids, its own texture coordinates), indices 0, 1, 2, ... and the triangle ids.
        void GetMesh(std::vector<FatVertex>& vertices, std::vector<unsigned short>& indices,
                     std::vector<unsigned short>& triangleIds) const;
        const std::vector<unsigned short>& GetTriIndices() const { return m_faces; }
        int GetNumTriangles() const;
        // One indexed triangle-list draw of its blocks from the array RenderBegin applied; nothing
        // without blocks.
        void Render() const;
        // Copies another decal's triangles, texture index and manager; itself changes nothing.
        Object& operator=(const Object& other);

        // The record: token "decalObj", version 1000, the reference mesh's registry name, the
        // texture index, the triangle count n, n triangle ids (2 bytes each), 3n texture
        // coordinate records (16 bytes each).
        bool Save(SaveGameData* data) const;
        // Reads the record; no blocks are taken until RestoreMesh. False when it is missing or cut
        // off (the caller refuses the load) or its count goes beyond the stream (the save's fatal
        // report, which stops the read).
        bool Restore(SaveGameData* data);
        // Finds the reference mesh by the restored name and places the triangles; false, without
        // blocks, when the registry has no such mesh or the pool runs out.
        bool RestoreMesh();
        // Gives its blocks back to the pool.
        void freeVertices();

        int getTextureIndex() const { return m_textureIndex; }
        void setTextureIndex(int index) { m_textureIndex = index; }
        const DecalRefMesh* getRefMesh() const { return m_mesh; }
        DecalManager* getManager() const { return m_manager; }
        // Offsets into the pool's array, three a triangle: 32-bit, as the pool holds more
        // vertices than 16 bits reach.
        const std::vector<int32_t>& getVertexIndices() const { return m_vertexIndices; }
        const std::vector<TextureCoords>& getTextureCoords() const { return m_textureCoords; }
        // The registry name held between Restore and RestoreMesh (empty otherwise).
        const std::string& getRestoreName() const { return m_restoreName; }

    private:
        std::vector<int32_t> m_vertexIndices;
        std::vector<unsigned short> m_faces;
        std::vector<TextureCoords> m_textureCoords;
        int m_textureIndex = -1;
        const DecalRefMesh* m_mesh = nullptr;
        DecalManager* m_manager;
        std::string m_restoreName;
    };

    // The vertex format of decal vertices: position, normal and texture-coordinate sets 0 and 1.
    static constexpr unsigned int kVertexFormat = 27;

    DecalManager() = default;
    ~DecalManager() = default;
    DecalManager(const DecalManager&) = delete;
    DecalManager& operator=(const DecalManager&) = delete;

    // The pool of `numTriangles` blocks of three vertices.
    void Initialize(unsigned long numTriangles);
    // Applies and unapplies the pool's array around a batch of decal draws.
    bool RenderBegin(unsigned int vertexFormat);
    void RenderEnd();
    // A new, empty object (texture index -1) from the object pool.
    Object* DecalNew();
    // Gives the object's blocks back and its chunk to the object pool (null allowed).
    void DecalDestroy(Object* object);

    VertexPool& getPool() { return m_pool; }
    const VertexPool& getPool() const { return m_pool; }

private:
    VertexPool m_pool;
};
