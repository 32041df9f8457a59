// A drawable instance of a mesh, shared by reference count. Stand-in; the rendering core issue
// completes it.
#pragma once

#include <cstdint>

class Mesh;
class matrix4;

class MeshInstance {
public:
    static MeshInstance* create();
    void attachMesh(Mesh* mesh) { m_mesh = mesh; }
    void render(const matrix4& transform, uint32_t levelOfDetail);
    void addRef() { ++m_refs; }
    // Deletes the instance with its last reference.
    void release();

    Mesh* mesh() const { return m_mesh; }
    static uint32_t liveCount();

private:
    MeshInstance() = default;
    ~MeshInstance();
    Mesh* m_mesh = nullptr;
    uint32_t m_refs = 1;
};
