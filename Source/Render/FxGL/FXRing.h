// The ring: effect style 1, one textured quad (camera-facing or oriented) or one mesh per object,
// whose radius, colour, offset and spin follow time arrays over the object's life. Rings are the
// usual particles of sprays. Drawing is batched per type: between RenderBegin and RenderEnd each
// visible ring hands one record to its type's renderer, which then draws the quads through the
// surface "fx_ring_basic" (one draw per 256 quads or per change of texture) or the meshes.
// A ring can start an effect when it is born (BirthSpawn_Fx, attached to it) and when it dies
// (Spawn_Fx). A ring whose texture or mesh did not load still updates and draws nothing of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"
#include "Source/Render/GL/gfxHeap.h"

class FXMeshList;
class FXShader;
class Mesh;
class MeshInstance;
class Texture;
class TextureAnim;

namespace FXRing {

class Obj;
class Renderer;

class Type : public FXRenderedType<Renderer> {
public:
    static constexpr int STYLE = FXManager::STYLE_Ring;
    explicit Type(const char* name);
    ~Type() override;

    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return useMesh ? 2 : 1; }
    bool NeverDistanceCulled() const override { return pointDistance >= 0.0f || pointDistance <= -2.0f; }
    float GetMaximumDuration() const override;
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void Precache() override;
    void LinkedFx(std::list<std::string>& names) const override;
    FX_PROPERTY_ACCESS


    std::vector<TimeFloat> radius{{0.0f, 0.0f}, {1.0f, 5.0f}};
    std::vector<TimeVector3> offset{{0.0f, vector3(0, 0, 0)}, {1.0f, vector3(0, 0, 0)}};
    std::vector<TimeFloat> spinX{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::vector<TimeFloat> spinY{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::vector<TimeFloat> spinZ{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::vector<TimeColour> colour{{0.0f, vector4(1, 0, 0, 1)}, {1.0f, vector4(0, 1, 0, 1)}};
    float radiusEpsilon = 0.0f;
    float rateEpsilon = 0.0f;
    float spinEpsilonX = 0.0f;
    float spinEpsilonY = 0.0f;
    float spinEpsilonZ = 0.0f;
    float beamScale = 0.0f;
    bool spinRandom = false;
    float duration = 5.0f;
    bool useMesh = false;
    bool useDepthTest = false;
    bool useDepthSort = false;
    bool loop = false;
    bool alternateFOV = false;
    bool billboard = false;
    bool selfIlluminated = false;
    int blending = 1;
    std::string texture = "Data:art/fx/point.tga";
    std::string mesh = "Data:art/fx/box.pmx";
    std::string spawnFx;
    std::string birthSpawnFx;
    bool randomBitmap = false;
    float depthOffset = 0.0f;
    float pointDistance = -1.0f;

private:
    friend class Obj;
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    bool GetOffset(vector3& out) const override
    {
        out = currentOffset;
        return true;
    }
    bool GetColour(vector4& out) const override
    {
        out = CurrentColour();
        return true;
    }
    float GetBeamScale() const override;
    void SetShaderParamsCRC(unsigned int nameCRC, unsigned int paramCRC, dataType type, const void* data,
                            int count) override;
    bool Update(float dt) override;
    void Display(float fade) override;

    // The colour of the ring's present age (0 before its first update).
    vector4 CurrentColour() const;

    // Kept small: the ring and the base object share one 212-byte room of the object block.
    uint8_t frameIndex = 255;
    bool updated = false;
    float age = 0.0f;
    vector3 spin = vector3(0.0f, 0.0f, 0.0f);
    float currentRadius = 1.0f;
    vector3 currentOffset = vector3(0.0f, 0.0f, 0.0f);
    float radiusFactor = 1.0f;
    float rateFactor = 1.0f;
    float spinFactor[3] = {1.0f, 1.0f, 1.0f};
    MeshInstance* meshInstance = nullptr;

private:
    const Type& ring() const { return *static_cast<const Type*>(type); }
    void SpawnOnBirth();
    void SpawnOnDeath(float dt);
    // A spawned effect takes the ring's transform, length, scale and visibility.
    void HandOn(const FXManager::Handle& h) const;
    void UpdateCullingRadius();
};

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
