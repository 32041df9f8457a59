// The three kinds of weapon fire: bullets fly in a straight line and sweep their path each tick,
// instant hits (beams) reach the whole range at once from the gun's muzzle and damage along it
// after a warm-up, sphere bursts hit everything inside a fixed sphere once. Each kind comes from a
// block allocator of its own (1000 bullets, 500 beams, 500 bursts a block) that grows by another
// block when full, so nothing is refused while memory lasts. Game thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

class FixedSizeObjAllocatorBase;

class Bullet : public WeaponFire {
public:
#include "Source/Engine/WeaponFire/WeaponFireKinds_bullet.inl"

    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    float calcDistanceMult(const vector3& position) override;
    bool shouldLogBallistics() const override { return true; }

    const vector3& getInitPos() const { return m_initPos; }
    // The live bullets and the allocator's blocks.
    static const FixedSizeObjAllocatorBase& allocator();

private:
    friend struct BulletSaveAccess;
    // Ends the bullet: it deletes itself.
    bool end();

    WeaponTargetInfo m_target;
    float m_speed = 0.0f;
    vector3 m_initPos;
};

class InstantHit : public WeaponFire {
public:
#include "Source/Engine/WeaponFire/WeaponFireKinds_instantHit.inl"

    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    float calcDistanceMult(const vector3& position) override;
    // A warm-up of `weaponFireMisc1` seconds without damage, then the result damage spread evenly
    // over the rest of the lifetime, one tick's share a tick.
    float getDamageMultiplier() override;
    void setAccurate(int32_t accurate) override;
    static const FixedSizeObjAllocatorBase& allocator();

private:
    friend struct InstantHitSaveAccess;

    WeaponTargetInfo m_target;
    EntID m_owner;
    vector3 m_inaccurateOffset;
    float m_beamLength = 0.0f;
};

class SphereBurst : public WeaponFire {
public:
#include "Source/Engine/WeaponFire/WeaponFireKinds_sphereBurst.inl"

    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    void getCollisionSphere(vector3* centre, float* radius) const;
    float getCollisionSphereRadius() const { return m_radius; }
    static const FixedSizeObjAllocatorBase& allocator();

private:
    friend struct SphereBurstSaveAccess;

    float m_radius = 1.0f;
    // Their damage alias's ids, newest first.
    std::vector<uint32_t> m_hitEnts;
};

// The player index of the object that fires (its owner's), -1 for none.
int32_t weaponFireOwnerPlayerIndex(const Ent* owner);

// Fire types.
enum WeaponFireType : int32_t { WFT_Bullet = 0, WFT_InstantHit = 1, WFT_Missile = 2, WFT_SphereBurst = 3, WFT_Mine = 4 };
