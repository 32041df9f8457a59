// The scar type "POINT" of the legacy edition: a round mark around the spot a shot hit, cut from
// the reference mesh of each joint the hit reaches inside a sphere around it and textured by a
// planar projection along the averaged surface normal, optionally with an effect. One diffuse
// texture per entry (its border cleared as it loads); the type draws its scars itself, batched
// by texture. Game thread only; the type keeps the state of the hit being processed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPointEvent.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Render/GL/rglTypes.h"

class Texture;

namespace BattleScarPoint {

class Type;

class Obj : public BattleScarManager::Object {
public:
    Obj(const Type* type, const BattleScarManager::Handle& handle);
    // Hands the object to its type's batch renderer.
    void display() const override;
    bool inProximity(const vector3& jointPosition, float distanceSquared) const override;
};

// The decals of one type gathered in a frame, drawn texture by texture.
class Renderer {
public:
    struct DecalDesc {
        const BattleScarManager::Object::Decal* decal = nullptr;
        matrix4 transform;
        float alpha = 1.0f;
    };
    void begin(const std::vector<Texture*>* textures) { m_textures = textures; }
    void registerDecal(int textureIndex, const matrix4& transform, float alpha,
                       const BattleScarManager::Object::Decal* decal);
    // Every decal of the object under its mesh's texture index.
    void render(const BattleScarManager::Object* object);
    // Per texture index ascending: the texture on unit 0, then each decal in registration order
    // with its fade as vertex colour under its object's transform; the batches are emptied.
    void renderEnd();
    const std::map<int, std::vector<DecalDesc>>& batches() const { return m_batches; }

private:
    const std::vector<Texture*>* m_textures = nullptr;
    std::map<int, std::vector<DecalDesc>> m_batches;
};

class Type : public BattleScarManager::Type {
public:
    enum TextureType : int32_t { TextureType_Normal = 0, TextureType_HeavyDamage = 1 };

    static BattleScarManager::Type* creator(const char* name);
    explicit Type(const char* name);
    ~Type() override;

    // Reads the definition; a definition without any texture found is reported and still loads.
    bool load(LuaConfig& config) override;
    void renderBegin() const override;
    void renderEnd() const override;
    void createObject(void* memory, const BattleScarManager::Handle& handle) override;
    int objectSize() const override { return static_cast<int>(sizeof(Obj)); }
    void reloadTextures() override;
    bool healthLimitDamage(float, const BattleScarStats&) const override { return true; }
    bool randIgnore() const override;
    bool ignoreDamage(const BattleScarManager::DamageInfo& info, float time,
                      const std::vector<BattleScarManager::Handle>* jointScars,
                      const matrix4& jointTransform) const override;
    void damageBegin(const BattleScarManager::DamageInfo& info, float time, int triangleBudget, long source,
                     BattleScarStats& stats) override;
    void damageEnd() override;
    bool onDamage(BattleScarManager::DamageTarget& target) override;

    // "textures": file names, each of size 0.
    void loadTextures_ver1(LuaConfig& config);
    // The table's entries {file, size} into the group.
    void loadTextures_ver2(LuaConfig& config, const char* table, TextureType group);
    Renderer& renderer() const { return *m_renderer; }

    int32_t version = 1;
    float radius = 0.0f;
    float scarProbability = 1.0f;
    float minScarDistSquared = 0.0f;
    int32_t textureOrient = 0;
    float fxProbability = 1.0f;
    float shallowAngleCos = 1.0f;

    std::vector<Texture*> textures;
    std::vector<float> textureSizes;
    int32_t kindCount[2] = {0, 0};
    int32_t kindFirst[2] = {0, 0};
    int32_t textureCount() const { return static_cast<int32_t>(textures.size()); }
    float textureSize(int32_t i) const { return textureSizes[i]; }
    // The objects this type made, in the order they were made.
    std::vector<BattleScarManager::Handle> objects;

    using Effect = TypeEffect;
    std::vector<Effect> effects;
    using Event = TypeEvent;
    const Event& getEvent() const { return m_event; }
    // The facing direction triangles are culled against (the event's normal).
    Event& event() { return m_event; }

    // One damage point on one target: whether a scar was made.
    bool onDamagePoint(const vector3& position, BattleScarManager::DamageTarget& target);

private:
    bool loadTextures(LuaConfig& config, int32_t version);
    bool assignUVs(const vector3& position, BattleScarUtil::TempMesh& mesh, matrix3* history, vector3* historyOrigin);
    void undoEvent();
    // Binds the texture and clamps it to its edge in all three directions.
    static void clamp(Texture* texture);

    Event m_event;
    BattleScarUtil::TempMesh m_mesh;
    std::vector<float> m_areas;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace BattleScarPoint
