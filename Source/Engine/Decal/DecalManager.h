// Decal objects: small pieces of geometry laid over a model's surface (the battle scars cut them
// from a reference mesh around a hit). Each triangle gets a tangent frame, every vertex the time
// it was made (texture coordinate 2, from the frame's "timeTable"), and the decal draws itself as
// one unindexed triangle list under the surface its caller bound.
//
// Ownership: the objects come from one process-wide pool of blocks (never returned to the heap;
// a destroyed object's block is handed out again before the pool grows). Whoever calls DecalNew
// owns the object until DecalDestroy. The pool is not locked: the thread that runs the battle-scar
// updates (the game thread) makes, draws and destroys decals.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Render/GL/gfxVertex.h"

class DecalRefMesh;

class DecalManager {
public:
    class Object {
    public:
        explicit Object(DecalManager* manager) : m_manager(manager) {}

        // Replaces the geometry: three vertices a triangle, one index per vertex, one face id (the
        // reference mesh's triangle) per triangle. Always true.
        bool SetMesh(const DecalRefMesh* mesh, const std::vector<FatVertex>& vertices,
                     const std::vector<unsigned short>& indices, const std::vector<unsigned short>& faces);
        void freeVertices();
        // The number of face ids given, not the vertices / 3.
        int GetNumTriangles() const;
        // Draws the vertices as one triangle list; the caller has bound the surface.
        void Render() const;

        const std::vector<FatVertex>& getVertices() const { return m_vertices; }
        const std::vector<unsigned short>& getIndices() const { return m_indices; }
        const std::vector<unsigned short>& getFaces() const { return m_faces; }
        const DecalRefMesh* getRefMesh() const { return m_mesh; }
        DecalManager* getManager() const { return m_manager; }

    private:
        std::vector<FatVertex> m_vertices;
        std::vector<unsigned short> m_indices;
        std::vector<unsigned short> m_faces;
        const DecalRefMesh* m_mesh = nullptr;
        DecalManager* m_manager;
    };

    DecalManager();
    ~DecalManager();
    DecalManager(const DecalManager&) = delete;
    DecalManager& operator=(const DecalManager&) = delete;

    void Initialize(unsigned long) {}
    // A new, empty object in a block of the pool.
    Object* DecalNew();
    // Destroys the object and gives its block back to the pool (null allowed).
    void DecalDestroy(Object* object);

private:
    std::unique_ptr<Object> m_placeholder;
};
