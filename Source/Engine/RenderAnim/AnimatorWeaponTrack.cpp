#include "Source/Engine/RenderAnim/AnimatorWeaponTrack.h"

#include "Source/Engine/EntWithMesh.h"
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
    // The gun joints that carry a weapon come with the gun animator; until then a tracked joint
    // never reports its weapon gone.
    if (m_callback != nullptr)
        m_callback(m_owner, this, CE_Finished);
}
