// Animates a gun joint (turret base, elevation or recoiling muzzle) for its weapon: the joint turns
// by the weapon's azimuth and declination offsets and, for a muzzle, slides back along its forward
// axis after each shot by the recoil table. Its owner (the ship or subsystem whose weapon it
// drives) keeps and deletes it together with the weapon; the hierarchy only holds its joint.
//
// Two matrices: the deterministic one is made from the weapon's current offsets alone (simulation
// state, no translation), so drawing never changes it; the drawing one blends the orientations of
// the last two simulated frames by the interpolation fraction and adds the recoil.
#pragma once

#include <cstdint>

#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Mathlib/quat.h"

class Ent;
class HierarchyDynamic;
class Weapon;
struct GunBinding;

class AnimatorGun;

class AnimJointGun : public MeshAnimJoint {
public:
    explicit AnimJointGun(MeshAnimator* owner) : MeshAnimJoint(owner) {}

    // Previous = current; then, unless the owner has no transform of its own, current = the rest
    // rotation turned by the weapon's offsets.
    void updateQuaternions(const HierarchyJoint* joint);
    const matrix4* updateCoordSys(const HierarchyJoint* joint) override;
    const matrix4* GetDeterministicMatrix(const HierarchyJoint* joint) override;
    // The rest rotation turned by the weapon's offsets now (row-major: declination, azimuth, rest).
    matrix3 aimedRotation(const HierarchyJoint* joint) const;
    // How far the weapon is through its fire interval at the drawn frame (0 just fired, below 1),
    // or -1 when it is past it and the gun shows no recoil (each edition's AnimatorGun_recoil.cpp).
    float recoilPhase() const;
    // The phase of a weapon type's fire interval `fireTime` whose reload has `timeUntilNextShot`
    // left at the last simulated frame, carried on to the drawn one; -1 past the interval.
    static float recoilPhaseOf(float fireTime, float timeUntilNextShot);

    const Ent* owner = nullptr;
    Weapon* weapon = nullptr;
    float recoilDistance = 0.0f;
    uint8_t flags = 0;
    bool blending = false;
    quat previous = quat(1.0f, 0.0f, 0.0f, 0.0f);
    quat current = quat(1.0f, 0.0f, 0.0f, 0.0f);
    matrix4 drawMatrix = matrix4::ident;
    matrix4 deterministicMatrix = matrix4::ident;
    float lastUpdateTime = -1.0f;
};

class AnimatorGun : public MeshAnimator {
public:
    // The flags of a binding: turn by azimuth, turn by declination, recoil.
    enum Flag : uint8_t { TurnAzimuth = 1, TurnDeclination = 2, Recoil = 4 };

    // Pushes the gun joint onto the bound joint's stack (not when the weapon or hierarchy is
    // missing). Not added to the hierarchy's animators: the weapon's owner owns it.
    AnimatorGun(const GunBinding& binding, Weapon* weapon, HierarchyDynamic* hierarchy);
    ~AnimatorGun() override;
    bool update(float) override { return true; }

    const GunBinding& getBinding() const { return *m_binding; }
    Weapon* getWeapon() const { return m_weapon; }
    HierarchyDynamic* getHierarchy() const { return m_hierarchy; }
    AnimJointGun& getJoint() { return m_joint; }

    // 256 entries of the recoil curve over the time since a shot as a fraction of the fire time:
    // from 0 down to -1 near 0.05 and back to 0 at the end.
    static float m_weaponRecoilTable[256];
    static void recoilTableCompute();

private:
    const GunBinding* m_binding;
    Weapon* m_weapon;
    HierarchyDynamic* m_hierarchy;
    AnimJointGun m_joint;
    bool m_pushed = false;
};

// The application's "MeshAnimation" start-up entry: fills the recoil table. Shut-down: nothing.
bool madStartup();
bool madShutdown();
