// A drawable instance of a mesh, shared by reference count. Stand-in; the rendering core issue
// completes it.
#pragma once

#include <cstdint>
#include <vector>

class Mesh;
class surfInstance;
class matrix4;

// stand-in: qv_rendercore
class MeshInstance {
public:
    static MeshInstance* create();
    // Binds the mesh and makes one surface instance per surface of a parent mesh.
    void attachMesh(Mesh* mesh);
    void render(const matrix4& transform, uint32_t levelOfDetail);
    void addRef() { ++m_refs; }
    // Deletes the instance with its last reference.
    void release();

    Mesh* mesh() const { return m_mesh; }
    const std::vector<surfInstance*>& getSurfaceInstances() const { return m_surfaces; }
    // One more surface instance (for meshes made in code).
    surfInstance* addSurfaceInstance();
    static uint32_t liveCount();

private:
    MeshInstance() = default;
    ~MeshInstance();
    Mesh* m_mesh = nullptr;
    std::vector<surfInstance*> m_surfaces;
    uint32_t m_refs = 1;
};
