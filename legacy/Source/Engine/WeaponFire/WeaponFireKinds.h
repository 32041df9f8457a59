// The legacy game's three kinds of weapon fire. A bullet flies straight at its speed and sweeps the
// path of each tick; an accurate one keeps steering at its target's lead point, and one fast enough
// to close on a missile target within a second hits it at once. A beam (instant hit) reaches its
// whole range from the gun each tick and, after a warm-up, spreads its damage over the rest of its
// life. A sphere burst hits everything inside its sphere once. Each kind saves its own members
// before the base's. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

class Bullet : public WeaponFire {
public:
    Bullet(const char* typeName, Ent* owner, const WeaponTargetInfo& target);
    explicit Bullet(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Bullet"; }

    // Homing while accurate, the instant hit on a missile, the miss results once it passes its
    // target or loses it, and its end when its life runs out (it deletes itself: true).
    bool update(float dt) override;
    // The weapon type's and its fire speed.
    void initialize(const WeaponStatic* type) override;
    // The nearest object the path of the tick meets (broad phase: ships, resources, subsystems,
    // defense fields); a field judges the bullet, anything else takes the hit.
    void PerformCollisionDetection() override;

    // The weapon's miss results where the bullet ends (no object).
    void spawnMissResults(const vector3& position, const vector3& direction);
    // A hit at the point: the bullet is used up (killed) when the hit counts.
    void CollisionResponse(Ent* object, const Collision::QV2_Point& point);

    const WeaponTargetInfo& getTarget() const { return m_target; }
    float getSpeed() const { return m_speed; }

    // The saved members, in the record's order.
    WeaponTargetInfo m_target;
    float m_speed = 0.0f;
};

class InstantHit : public WeaponFire {
public:
    InstantHit(const char* typeName, Ent* owner, const WeaponTargetInfo& target);
    explicit InstantHit(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "InstantHit"; }
    bool isMoving() const override { return true; }
    bool isRotating() const override { return true; }

    // Follows its gun while the gun and the target live and its life lasts; else it deletes itself
    // (true).
    bool update(float dt) override;
    void initialize(const WeaponStatic* type) override;
    // The base's hit; a hit on something too healthy to pass through stops the beam there.
    bool hitsEnt(Ent* object, const vector3& position, const vector3& normal) override;
    // Everything along the beam (broad phase: ships, resources, subsystems, dust clouds, defense
    // fields), nearest first.
    void PerformCollisionDetection() override;
    // Nothing during the warm-up of `weaponFireMisc1` seconds; then one tick's share of the rest of
    // the life, times the fire's multiplier.
    float getDamageMultiplier() const override;
    // An inaccurate beam is turned by 0.01 to 0.02 per component (weapon stream: a draw for the
    // size, then one whose oddness makes it negative, x then y then z).
    void setAccurate(bool accurate) override;
    // Everything while its share is 0; otherwise what fire ignores, dust clouds excepted.
    bool ShouldIgnore(Ent* object) override;

    struct Entry {
        Ent* object;
        Collision::QV2_Point entry;
        Collision::QV2_Point exit;
    };
    // The hits in order: a field that stops the beam ends it, a hit that does not count ends it.
    void CollisionResponse(const std::vector<Entry>& entries);

    const WeaponTargetInfo& getTarget() const { return m_target; }
    const vector3& getInaccurateOffset() const { return m_inaccurateOffset; }
    // The drawn length of the beam (its range until something stops it) and its fade.
    float getBeamLength() const { return m_beamLength; }
    float getBeamFade() const { return m_beamFade; }

    // The saved members, in the record's order.
    WeaponTargetInfo m_target;
    EntID m_owner;
    vector3 m_inaccurateOffset;

private:
    float m_beamLength = 0.0f;
    float m_beamFade = 0.0f;
};

class SphereBurst : public WeaponFire {
public:
    SphereBurst(const char* typeName, Ent* owner);
    explicit SphereBurst(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SphereBurst"; }

    // Ends (deletes itself: true) when its life runs out.
    bool update(float dt) override;
    // The weapon type's and its radius.
    void initialize(const WeaponStatic* type) override;
    // Every object it has not hit yet: recorded, so that it is hit once. Never ends the burst.
    bool hitsEnt(Ent* object, const vector3& position, const vector3& normal) override;
    // Each object inside the sphere (broad phase: ships, missiles, resources, subsystems), hit at
    // the centre with a zero normal, in the order of their ids.
    void PerformCollisionDetection() override;
    // What fire ignores, and what it has hit.
    bool ShouldIgnore(Ent* object) override;
    virtual void getCollisionSphere(vector3* centre, float* radius) const;
    virtual float getCollisionSphereRadius() const { return m_radius; }

    void setRadius(float radius) { m_radius = radius; }
    const std::vector<uint32_t>& getHitEnts() const { return m_hitEnts; }

    // The saved members, in the record's order.
    float m_radius = 1.0f;
    // The ids of the objects already hit, in the order they were hit.
    std::vector<uint32_t> m_hitEnts;
};

// The player index of the object that fires (its owner's), -1 for none.
int32_t weaponFireOwnerPlayerIndex(Ent* owner);
// Rows side, up, heading around a heading made unit length ((0, 0, 1) for none), up kept near the
// world's y axis (its z axis for a heading along y).
matrix3 wfFrameFromHeading(const vector3& heading);
