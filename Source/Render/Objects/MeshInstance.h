// A drawable instance of a mesh, shared by reference count. Stand-in; the rendering core issue
// completes it.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"

class Mesh;
class matrix4;

// stand-in: qv_rendercore
class MeshInstance {
public:
    static MeshInstance* create();
    // Binds the mesh and makes one surface instance per surface of a parent mesh (of the surface
    // its name loads; an instance of a surface that cannot be loaded is the invalid handle).
    void attachMesh(Mesh* mesh);
    void render(const matrix4& transform, uint32_t levelOfDetail);
    void addRef() { ++m_refs; }
    // Deletes the instance with its last reference.
    void release();

    Mesh* mesh() const { return m_mesh; }
    // Handles of the rendering core's surface instances, owned by this mesh instance.
    const std::vector<dynHandle>& getSurfaceInstances() const { return m_surfaces; }
    // One more surface instance of the surface (for meshes made in code).
    dynHandle addSurfaceInstance(dynHandle surface);
    static uint32_t liveCount();

private:
    MeshInstance() = default;
    ~MeshInstance();
    Mesh* m_mesh = nullptr;
    void destroySurfaceInstances();
    std::vector<dynHandle> m_surfaces;
    uint32_t m_refs = 1;
};
