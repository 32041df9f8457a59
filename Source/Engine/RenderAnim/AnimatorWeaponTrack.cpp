/*
 * Ties a track to the joint on top of a stack at construction and works out, when the track is
 * destroyed, which event its callback gets. The tracked pointer may outlive its joint, so reads go
 * through getTrackedJoint, which first looks it up on the stack again. A gun's departure reported
 * through gunGone overrides that lookup.
 */
#include "Source/Engine/RenderAnim/AnimatorWeaponTrack.h"

#include <algorithm>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

AnimatorWeaponTrack::AnimatorWeaponTrack(const HierarchyJoint* joint, EntWithMesh* owner, float azimuth, float declination,
                                         Callback callback)
    : m_owner(owner), m_azimuth(azimuth), m_declination(declination), m_callback(callback)
{
    HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    if (hierarchy == nullptr)
        return;
    if (const JointAnimStack* stack = hierarchy->findStackByStatic(joint))
        m_tracked = stack->top();
    m_hierarchy = hierarchy;
    m_joint = joint;
    hierarchy->addAnimator(this);
}

MeshAnimJoint* AnimatorWeaponTrack::getTrackedJoint() const
{
    if (m_tracked == nullptr || m_hierarchy == nullptr)
        return nullptr;
    const JointAnimStack* stack = m_hierarchy->findStackByStatic(m_joint);
    // The search compares addresses only, so a joint that has already been deleted is not
    // dereferenced here.
    if (stack == nullptr || std::find(stack->animJoints.begin(), stack->animJoints.end(), m_tracked) == stack->animJoints.end())
        return nullptr;
    return m_tracked;
}

AnimatorWeaponTrack::~AnimatorWeaponTrack()
{
    if (m_callback != nullptr)
        m_callback(m_owner, this, endEvent());
}

AnimatorWeaponTrack::CallbackEvent AnimatorWeaponTrack::endEvent() const
{
    // Tested first because a gun joint that has left its stack yields null below and would be
    // reported as finished.
    if (m_gunGone)
        return CE_WeaponGone;
    // Only a joint still on its stack is read: one whose animator has ended went with it (a gun's
    // goes with its weapon and says so; any other ends the track as finished).
    const auto* gun = dynamic_cast<const AnimJointGun*>(getTrackedJoint());
    if (gun == nullptr)
        return CE_Finished;
    if (gun->weapon == nullptr || (gun->owner != nullptr && gun->owner->isZombie()))
        return CE_WeaponGone;
    return CE_Finished;
}
