// The ring renderer of this edition: one per ring type, made at the type's first precache. Begin
// takes the camera-facing basis from the renderer's model-view matrix; each visible ring then hands
// it one element (DisplayRing); End draws them through the renderer table: textured rings as quads
// in batches of 64 (a new batch at each change of texture), far ones as points, mesh rings as
// meshes with the type's blending.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/Objects/FatVertex.h"

namespace FXRing {

// One ring to draw this frame.
struct Element {
    // Rotation scaled by the radius; translation the ring's centre.
    matrix4 transform;
    vector4 colour;
    float time = 0.0f;
    // 255: the frame follows the time.
    uint8_t frame = 255;
    MeshInstance* instance = nullptr;
};

class Renderer {
public:
    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Empties the elements and takes the billboard basis from the current model-view matrix.
    void Begin();
    // Draws and empties the elements.
    void End();
    // The ring object's display: its present time, radius, spin, offset, frame and mesh instance.
    void Collect(const Obj& ring, const vector4& colour);
    void DisplayRing(const Obj& ring, float time, const vector4& colour, float radius, const vector3& spin,
                     const vector3& offset, uint8_t frame, MeshInstance* instance);

    FXShader* GetShader() const { return m_shader; }
    Mesh* GetMesh() const { return m_mesh; }
    FXMeshList* GetMeshList() const { return m_meshList; }
    float GetMeshRadius() const { return m_meshRadius; }
    const std::vector<Element>& Collected() const { return m_elements; }
    const matrix4& Billboard() const { return m_billboard; }

    static constexpr int kBatchQuads = 64;
    // Position, colour and the first texture coordinates; position and colour.
    static constexpr uint32_t kQuadFormat = 13;
    static constexpr uint32_t kPointFormat = 5;

    // How much of a ring's colour is left as a point at the depth, between the fade distance and
    // the farthest point distance.
    static float PointFade(float depth, float fadeDistance, float maxDistance);

private:
    void RenderBillboards();
    void RenderMeshesStatic();

    const Type* m_type;
    Mesh* m_mesh = nullptr;
    FXMeshList* m_meshList = nullptr;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    float m_meshRadius = 1.0f;
    matrix4 m_billboard = matrix4::ident;
    std::vector<Element> m_elements;
};

}  // namespace FXRing
