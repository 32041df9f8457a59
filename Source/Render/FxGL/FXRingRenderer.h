// The ring renderer: one per ring type, made at the type's first precache. Between Begin and End
// each visible ring hands it one record (Collect); End draws the quads through the surface
// "fx_ring_basic" (one draw per 256 quads or per change of texture) or the meshes.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/GL/gfxHeap.h"

namespace FXRing {

// One displayed ring.
struct Parms {
    matrix4 transform;
    vector4 colour;
    uint16_t frameIndex = 255;
    uint16_t billboard = 0;
    float size = 0.0f;
    float age = 0.0f;
    float depthOffset = 0.0f;
    MeshInstance* meshInstance = nullptr;
};

class Renderer {
public:
    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Begin();
    void End();
    void Collect(const Obj& ring, const vector4& colour);

    FXShader* GetShader() const { return m_shader; }
    Mesh* GetMesh() const { return m_mesh; }
    FXMeshList* GetMeshList() const { return m_meshList; }
    float GetMeshRadius() const { return m_meshRadius; }
    const std::vector<Parms>& Collected() const { return m_parms; }
    const matrix4& Billboard() const { return m_billboard; }

    // The quads' vertices: 18 floats each in five groups (layout 0xC51), 6 per ring.
    static constexpr int kVertexFloats = 18;
    static constexpr int kBatchQuads = 256;
    static constexpr int kRawLayout = 0xC51;
    // Fills the 6 vertices of one ring; false when the ring has no texture to draw with.
    bool BuildQuad(const Parms& p, float* out, Texture*& texture) const;

private:
    void DrawMeshes();
    void DrawQuads();

    const Type* m_type;
    Mesh* m_mesh = nullptr;
    FXMeshList* m_meshList = nullptr;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    float m_meshRadius = 1.0f;
    matrix4 m_billboard = matrix4::ident;
    dynHandle m_surface;
    dynHandle m_sceneDepth;
    std::vector<Parms> m_parms;
};

}  // namespace FXRing
