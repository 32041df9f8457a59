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

// Homing while accurate, the instant hit on a missile and the end with the life (update deletes
// the bullet: true); the sweep of each tick's path (broad phase: ships, resources, subsystems,
// defense fields), where a field judges the bullet and anything else takes the hit, which uses the
// bullet up.
class Bullet : public WeaponFire {
public:
#include "Source/Engine/WeaponFire/WeaponFireKinds_bullet.inl"

    // The saved members, in the record's order (the speed is the weapon's fire speed).
    WeaponTargetInfo m_target;
    float m_speed = 0.0f;
};

// Following its gun while the gun and the target live (else update deletes it: true); everything
// along the beam (broad phase: ships, resources, subsystems, dust clouds, defense fields) nearest
// first, a field that stops it or a hit on something with health left ending it there.
class InstantHit : public WeaponFire {
public:
#include "Source/Engine/WeaponFire/WeaponFireKinds_instantHit.inl"

    // The drawn length starts at the weapon's range.
    void initialize(const WeaponStatic* type) override;
    // Nothing during the warm-up of `weaponFireMisc1` seconds; then one tick's share of the rest of
    // the life, times the fire's multiplier. While it is 0 the beam ignores everything.
    float getDamageMultiplier() const override;
    // An inaccurate beam is turned by 0.01 to 0.02 per component (weapon stream: a draw for the
    // size, then one whose oddness makes it negative, x then y then z).
    void setAccurate(bool accurate) override;
    // The beam's fade (1 once something stopped it).
    float getBeamFade() const { return m_beamFade; }

    // The saved members, in the record's order.
    WeaponTargetInfo m_target;
    EntID m_owner;
    vector3 m_inaccurateOffset;

private:
    // The beam ends a little beyond the point (a field or a hull stopped it), drawn at full fade.
    void stopAt(const vector3& position);

    float m_beamLength = 0.0f;
    float m_beamFade = 0.0f;
};

// Every object inside its sphere (broad phase: ships, missiles, resources, subsystems) hit once,
// at the centre with a zero normal, in the order of their ids; its life ends it.
class SphereBurst : public WeaponFire {
public:
#include "Source/Engine/WeaponFire/WeaponFireKinds_sphereBurst.inl"

    // The radius is the weapon's fire radius.
    void initialize(const WeaponStatic* type) override;
    virtual void getCollisionSphere(vector3* centre, float* radius) const;
    virtual float getCollisionSphereRadius() const { return m_radius; }

    // The saved members, in the record's order; the ids in the order they were hit.
    float m_radius = 1.0f;
    std::vector<uint32_t> m_hitEnts;
};

// The player index of the object that fires (its owner's), -1 for none.
int32_t weaponFireOwnerPlayerIndex(Ent* owner);
// Rows side, up, heading around a heading made unit length ((0, 0, 1) for none), up kept near the
// world's y axis (its z axis for a heading along y).
matrix3 wfFrameFromHeading(const vector3& heading);
