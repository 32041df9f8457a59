// The scar type "POINT": a round mark around the spot a shot hit. The reference mesh of each
// joint the hit reaches is cut inside a sphere around the hit, textured by a planar projection
// along the averaged surface normal, and optionally given an effect. A hit scars all its targets
// or none. Game thread only; the type keeps the state of the hit being processed.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPointEvent.h"
#include "Source/Engine/BattleScar/BattleScarTextures.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"

namespace BattleScarPoint {

class Type;

class Obj : public BattleScarManager::Object {
public:
    Obj(const Type* type, const BattleScarManager::Handle& handle);
    void display() const override;
    // The squared distance from the position to the bounds centre is below the given one.
    bool inProximity(const vector3& jointPosition, float distanceSquared) const override;
};

class Type : public BattleScarManager::Type {
public:
    static BattleScarManager::Type* creator(const char* name);
    explicit Type(const char* name);
    ~Type() override;

    // Reads the definition; a definition without any texture found is a fatal error (false).
    bool load(LuaConfig& config) override;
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

    void render(const Obj* object) const;

    // Definition values.
    int32_t version = 1;
    float radius = 0.0f;
    float scarProbability = 1.0f;
    float minScarDistSquared = 0.0f;
    int32_t textureOrient = 0;
    float fxProbability = 1.0f;
    float shallowAngleCos = 1.0f;

    struct TextureSet : BattleScarTextures::Set {
        float size = 0.0f;
    };
    std::vector<TextureSet> textures;
    int32_t textureCount() const { return static_cast<int32_t>(textures.size()); }
    float textureSize(int32_t i) const { return textures[i].size; }
    // Per texture kind (0 normal damage, 1 heavy damage): the count and the first index.
    int32_t kindCount[2] = {0, 0};
    int32_t kindFirst[2] = {0, 0};

    using Effect = TypeEffect;
    std::vector<Effect> effects;

    // The state of the hit being processed (valid between damageBegin and damageEnd).
    using Event = TypeEvent;
    const Event& getEvent() const { return m_event; }

private:
    // The definition's texture lists; false (reported) when none is found.
    bool loadTextures(LuaConfig& config, int32_t version);
    bool onDamagePoint(const vector3& position, BattleScarManager::DamageTarget& target);
    bool assignUVs(const vector3& position, BattleScarUtil::TempMesh& mesh, matrix3* history, vector3* historyOrigin);
    void undoEvent();

    Event m_event;
    BattleScarUtil::TempMesh m_mesh;
    std::vector<float> m_areas;
    BattleScarTextures::Defaults m_defaults;
};

}  // namespace BattleScarPoint
