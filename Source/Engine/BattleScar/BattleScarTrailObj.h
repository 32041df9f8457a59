// A trail scar's object, its texture projection and the state of the hit being processed, as every
// edition's trail type keeps them. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarManager.h"

class BattleScarStats;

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

// The hit being processed (valid between damageBegin and damageEnd).
struct TrailEvent {
    BattleScarManager::DamageInfo info;
    float time = 0.0f;
    long source = 0;
    int32_t triangles = 0;
    // The targets' scar lists this event reached, one per successful target.
    std::vector<std::vector<BattleScarManager::Handle>*> touched;
    int32_t dotTexture = 0;
    int32_t dashTexture = 0;
    bool abort = false;
    BattleScarStats* stats = nullptr;
    vector3 position;
    // The objects the event made or changed.
    std::vector<BattleScarManager::Handle> scars;
    int32_t successes() const { return static_cast<int32_t>(touched.size()); }
};

}  // namespace BattleScarTrail
