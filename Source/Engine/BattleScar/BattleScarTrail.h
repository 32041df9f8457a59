// The scar type "TRAIL": long marks of dot and dash decals that a beam or a stream of shots would
// draw across a hull. The type loads its definition and textures (with the dash mask), takes part
// in the common acceptance rules and draws trail objects; its per-target placement places
// nothing, so a hit handled by a trail type leaves no mark and changes no statistics.
// Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarTextures.h"

class Texture;

namespace BattleScarTrail {

class Type;

class Obj : public BattleScarManager::Object {
public:
    // What damageEnd commits or rolls back: 0 none, 1 one new decal, 2 two new decals, 3 the last
    // two decals replaced by two new ones.
    enum Pending : int32_t { Pending_None = 0, Pending_One = 1, Pending_Two = 2, Pending_Replace = 3 };

    Obj(const Type* type, const BattleScarManager::Handle& handle);
    void display() const override;
    // Near the bounds centre and with a decal; then true when a later decal lies nearer the position
    // than the first one's samples.
    bool inProximity(const vector3& jointPosition, float distanceSquared) const override;

    // Commits or rolls back the pending change; an unknown one is a fatal error.
    void commit();
    void rollback();

    int32_t pending = Pending_None;
    std::vector<BattleScarManager::Object::Decal*> replaced;
};

class Type : public BattleScarManager::Type {
public:
    static BattleScarManager::Type* creator(const char* name);
    explicit Type(const char* name);
    ~Type() override;

    bool load(LuaConfig& config) override;
    void createObject(void* memory, const BattleScarManager::Handle& handle) override;
    int objectSize() const override { return static_cast<int>(sizeof(Obj)); }
    void reloadTextures() override;
    // More than 1 second since this type last scarred the model.
    bool healthLimitDamage(float time, const BattleScarStats& stats) const override;
    bool randIgnore() const override { return false; }
    bool ignoreDamage(const BattleScarManager::DamageInfo& info, float time,
                      const std::vector<BattleScarManager::Handle>* jointScars,
                      const matrix4& jointTransform) const override;
    void damageBegin(const BattleScarManager::DamageInfo& info, float time, int triangleBudget, long source,
                     BattleScarStats& stats) override;
    void damageEnd() override;
    bool onDamage(BattleScarManager::DamageTarget&) override { return false; }

    bool tooCloseToExisting(const vector3& position, float time,
                            const std::vector<BattleScarManager::Handle>& jointScars) const;
    void render(const Obj* object) const;

    float radius = 0.0f;
    float shallowAngleCos = 1.0f;
    float minScarDistSquared = 0.0f;
    float minExtendDistSquared = 0.0f;
    float maxExtendDistSquared = 0.0f;
    bool batchRender = true;
    bool dashOverDot = false;
    float fxProbability = 1.0f;

    struct TextureSet : BattleScarTextures::Set {
        bool dash = false;
    };
    std::vector<TextureSet> textures;
    int32_t dotCount = 0;
    int32_t dashCount = 0;
    float dashAspect = 0.0f;
    Texture* dashMask = nullptr;
    std::vector<std::string> effects;
    std::vector<std::string> transitionEffects;

    struct Event {
        BattleScarManager::DamageInfo info;
        float time = 0.0f;
        long source = 0;
        int32_t triangles = 0;
        std::vector<std::vector<BattleScarManager::Handle>*> touched;
        int32_t dotTexture = 0;
        int32_t dashTexture = 0;
        bool abort = false;
        BattleScarStats* stats = nullptr;
        vector3 position;
        std::vector<BattleScarManager::Handle> scars;
    };
    const Event& getEvent() const { return m_event; }

private:
    Event m_event;
    BattleScarTextures::Defaults m_defaults;
};

}  // namespace BattleScarTrail
