#include "Source/Engine/RenderAnim/AnimatorGun.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RenderAnim/AnimatorWeaponTrack.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"

float AnimatorGun::m_weaponRecoilTable[256];

namespace {

// Bit 0x10 of the owner's deterministic flags: out of physics, its transform no longer kept up, so
// its guns neither turn nor recoil.
bool WithoutOwnTransform(const Ent* owner) { return owner != nullptr && owner->isZombie(); }

}  // namespace

void AnimatorGun::recoilTableCompute()
{
    // The step is added up, not multiplied, so the entries carry the sum's rounding.
    float t = 0.0f;
    for (int i = 0; i < 256; ++i) {
        float value;
        if (i <= 12) {
            const float u = (t - 0.05f) * 20.0f;
            value = -(1.0f - u * u);
        } else if (i <= 254) {
            value = (std::atan((t - 0.4f) * 8.0f) / -3.1415927f + 0.5f - 0.06538f) / -0.825433f;
        } else {
            value = 0.0f;
        }
        m_weaponRecoilTable[i] = value;
        t += 0.003921569f;
    }
}

bool madStartup()
{
    AnimatorGun::recoilTableCompute();
    return true;
}

bool madShutdown() { return true; }

AnimatorGun::AnimatorGun(const GunBinding& binding, Weapon* weapon, HierarchyDynamic* hierarchy)
    : m_binding(&binding), m_weapon(weapon), m_hierarchy(hierarchy), m_joint(this)
{
    m_joint.owner = weapon != nullptr ? static_cast<const Ent*>(weapon->getOwner()) : nullptr;
    m_joint.weapon = weapon;
    m_joint.recoilDistance = binding.value;
    m_joint.flags = binding.kind;
    m_joint.lastUpdateTime = -1.0f;
    if (weapon == nullptr || hierarchy == nullptr || binding.joint == nullptr)
        return;
    m_joint.updateQuaternions(binding.joint);
    m_joint.previous = m_joint.current;
    m_pushed = hierarchy->pushAnimJoint(&m_joint, binding.joint);
}

AnimatorGun::~AnimatorGun()
{
    if (!m_pushed)
        return;
    // The owner may have mirrored its joints again since: only the hierarchy it holds now is
    // certain to be alive, and it holds the gun joint only if it is the one pushed onto. A weapon
    // without an owner leaves the hierarchy's life to whoever made the gun.
    const EntWithMesh* owner = m_weapon != nullptr ? m_weapon->getOwner() : nullptr;
    if (owner == nullptr || owner->getHierarchy() == m_hierarchy) {
        if (JointAnimStack* stack = m_hierarchy->findStackByStatic(m_binding->joint))
            stack->pop(this);
        // A script's track of this gun ends as "weapon gone" from now on.
        for (MeshAnimator* animator : m_hierarchy->getAnimators())
            if (auto* track = dynamic_cast<AnimatorWeaponTrack*>(animator))
                track->gunGone(&m_joint);
    }
}

matrix3 AnimJointGun::aimedRotation(const HierarchyJoint* joint) const
{
    matrix3 r = joint->localRotation;
    if (weapon == nullptr)
        return r;
    if ((flags & AnimatorGun::TurnAzimuth) != 0) {
        matrix3 turn;
        turn.MakeRotateY(weapon->getAzimuthOffset());
        r = turn * r;
    }
    if ((flags & AnimatorGun::TurnDeclination) != 0) {
        matrix3 turn;
        turn.MakeRotateX(weapon->getDeclinationOffset());
        r = turn * r;
    }
    return r;
}

void AnimJointGun::updateQuaternions(const HierarchyJoint* joint)
{
    previous = current;
    if (WithoutOwnTransform(owner))
        return;
    current = quat::FromMatrix3(aimedRotation(joint));
}

const matrix4* AnimJointGun::updateCoordSys(const HierarchyJoint* joint)
{
    if (Interpolator::m_totalTime != lastUpdateTime) {
        blending = true;
        lastUpdateTime = Interpolator::m_totalTime;
        updateQuaternions(joint);
    }
    matrix3 rotation;
    if (blending)
        quat(previous, current, Interpolator::m_simulationFraction).ToMatrix3(rotation);
    else
        current.ToMatrix3(rotation);
    vector3 position = joint->localPosition;
    if ((flags & AnimatorGun::Recoil) != 0 && weapon != nullptr && !WithoutOwnTransform(owner)) {
        const float phase = recoilPhase();
        if (phase >= 0.0f) {
            const int index = std::min(255, static_cast<int>(phase * 255.0f));
            position += rotation.GetRow(2) * (recoilDistance * AnimatorGun::m_weaponRecoilTable[index]);
        }
    }
    MakeJointMatrix(drawMatrix, rotation, position);
    return &drawMatrix;
}

float AnimJointGun::recoilPhaseOf(float fireTime, float timeUntilNextShot)
{
    const float elapsed = fireTime - timeUntilNextShot + Interpolator::m_simulationFraction * UniverseUpdatePeriod;
    if (fireTime > 0.0f && elapsed < fireTime)
        return std::max(0.0f, elapsed) / fireTime;
    return -1.0f;
}

const matrix4* AnimJointGun::GetDeterministicMatrix(const HierarchyJoint* joint)
{
    // From the weapon's simulation state alone (not from the orientation the drawing last
    // sampled), so that however often frames are drawn the simulation reads the same bits. Once
    // the owner is out of the simulation its weapon aims no more, so the gun keeps the aim it had
    // instead of springing back to its rest.
    matrix3 rotation = aimedRotation(joint);
    quat::FromMatrix3(rotation).ToMatrix3(rotation);
    MakeJointMatrix(deterministicMatrix, rotation, vector3::zero);
    return &deterministicMatrix;
}
