// The ring: effect style 1, one textured quad (camera-facing or oriented) or one mesh per object,
// whose radius, colour, offset and spin follow time arrays over the object's life. Rings are the
// usual particles of sprays. Drawing is batched per type: between RenderBegin and RenderEnd each
// visible ring hands one record to its type's renderer (FXRingRenderer.h), which then draws them.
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
#include "Source/Render/FxGL/FXRenderedType.h"

class FXMeshList;
class FXShader;
class Mesh;
class MeshInstance;
class Texture;
class TextureAnim;

namespace FXRing {

class Obj;
class Renderer;

class Type : public FXRenderedType<Type, Renderer> {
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
    // The renderer, then the effects the ring spawns.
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
    // Registers the properties the effect files set, in their order; the edition's own pieces:
    // the beam stretch (where the edition has one) and the lowest point distance.
    void SetProperties();
    void AddBeamScale();
    static float PointDistanceFloor();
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
    // The local dynamics (which follow the parent) readied to start at the ring, or none.
    FXManager::Dynamics* BirthDynamics() const;
    void SpawnOnDeath(float dt);
    // A spawned effect takes the ring's transform, length, scale and visibility.
    void HandOn(const FXManager::Handle& h) const;
    void UpdateCullingRadius();
    // How far the ring reaches from its centre with its offset, for a radius of `size`.
    float Reach(float size) const;
    // Gives the object the radius it is culled (and, where the edition keeps one, collides) by.
    void SetRadius(float radius);
};

}  // namespace FXRing

// The renderer is the edition's own; its users read it through the ring's header.
#include "Source/Render/FxGL/FXRingRenderer.h"
