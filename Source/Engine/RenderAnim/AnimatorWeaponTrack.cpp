#include "Source/Engine/RenderAnim/AnimatorWeaponTrack.h"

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
    hierarchy->addAnimator(this);
}

AnimatorWeaponTrack::~AnimatorWeaponTrack()
{
    if (m_callback != nullptr)
        m_callback(m_owner, this, endEvent());
}

AnimatorWeaponTrack::CallbackEvent AnimatorWeaponTrack::endEvent() const
{
    if (m_gunGone)
        return CE_WeaponGone;
    // The tracked joint is still on its stack (a gun's goes with its weapon and says so).
    const auto* gun = dynamic_cast<const AnimJointGun*>(m_tracked);
    if (gun == nullptr)
        return CE_Finished;
    if (gun->weapon == nullptr || (gun->owner != nullptr && gun->owner->isZombie()))
        return CE_WeaponGone;
    return CE_Finished;
}
