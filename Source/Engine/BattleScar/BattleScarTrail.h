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

// A planar texture projection: origin, normal, the U and V axes and their scales.
struct TextureTransform {
    vector3 origin;
    vector3 normal = vector3(0.0f, 0.0f, 1.0f);
    vector3 u = vector3(1.0f, 0.0f, 0.0f);
    vector3 v = vector3(0.0f, 1.0f, 0.0f);
    float uScale = 1.0f;
    float vScale = 1.0f;
};

class Obj : public BattleScarManager::Object {
public:
    // What damageEnd commits or rolls back: 0 none, 1 a new trail (its start dot), 2 a new dash and
    // dot, 3 the last dash stretched (the end dot and dash it replaced kept as the saved pair).
    enum Pending : int32_t { Pending_None = 0, Pending_One = 1, Pending_Two = 2, Pending_Replace = 3 };

    Obj(const Type* type, const BattleScarManager::Handle& handle);
    void display() const override;
    // Near the bounds centre and with a decal; then true when a later decal lies nearer the position
    // than the first one's samples.
    bool inProximity(const vector3& jointPosition, float distanceSquared) const override;

    // Commits or rolls back the pending change; an unknown one is a fatal error. A commit installs
    // the event's dot projection (a new trail) or dash projection (a new dash) and the pending
    // bounds (new and stretched dashes), and destroys the saved pair of a stretch; an abort puts
    // the pair back, the dash first.
    void finalizeCmdCommit(const TextureTransform& eventDot, const TextureTransform& eventDash);
    void finalizeCmdAbort();

    int32_t pending = Pending_None;
    // What a stretch took off: the end dot, then the dash.
    BattleScarManager::Object::Decal* savedFirst = nullptr;
    BattleScarManager::Object::Decal* savedSecond = nullptr;
    Collision::Sphere pendingBounds;
    // The projection of the trail's current dash (of its start dot until the first dash).
    TextureTransform textureTransform;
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
