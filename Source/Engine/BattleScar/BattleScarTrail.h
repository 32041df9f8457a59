// The scar type "TRAIL": long marks of dot and dash decals that a beam or a stream of shots would
// draw across a hull. The type loads its definition and textures (with the dash mask), takes part
// in the common acceptance rules and draws trail objects; its per-target placement places
// nothing, so a hit handled by a trail type leaves no mark and changes no statistics.
// Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarTrailObj.h"
#include "Source/Engine/BattleScar/BattleScarTextures.h"

class Texture;

namespace BattleScarTrail {

class Type : public BattleScarManager::Type {
public:
    static BattleScarManager::Type* creator(const char* name);
    explicit Type(const char* name);
    ~Type() override;

    bool load(LuaConfig& config) override;
    // The definition's distances and switches, and its effects (each precached).
    void loadSettings(LuaConfig& config);
    void loadEffects(LuaConfig& config);
    // Counts a dash texture of the height / width; the first sets the dashes' aspect, a later one
    // of another is warned of by its 1-based place.
    void addDash(float aspect);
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
    // An aborted event: every touched object's pending change undone, objects left without
    // decals destroyed, the touched lists cleared of their handles.
    void eventAbortCleanup();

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

    using Event = TrailEvent;
    const Event& getEvent() const { return m_event; }
    // The projections of the event's dots and dash (this edition's placement makes none).
    const TextureTransform& currentDot() const { return m_dot; }
    const TextureTransform& currentDash() const { return m_dash; }

private:
    Event m_event;
    TextureTransform m_dot;
    TextureTransform m_dash;
    BattleScarTextures::Defaults m_defaults;
};

}  // namespace BattleScarTrail
