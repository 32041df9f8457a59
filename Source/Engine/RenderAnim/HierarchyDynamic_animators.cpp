// Hosting animators on a mesh object's live joint hierarchy, the same in both editions: the
// shared hold animator, the stacks of animated joints per joint, the animators the hierarchy owns
// (added, removed, advanced and released last first at its end) and the joints' visibility. Each
// edition's HierarchyDynamic.cpp builds the stacks over its own joint tree and reads them.
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

#include <algorithm>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"

AnimatorHold s_animatorHold;

AnimJointHold::AnimJointHold() : MeshAnimJoint(&s_animatorHold) {}


// JointAnimStack ------------------------------------------------------------------------------

bool JointAnimStack::push(MeshAnimJoint* animJoint)
{
    animJoints.push_back(animJoint);
    dirty = 1;
    return true;
}

bool JointAnimStack::pop(MeshAnimator* animator)
{
    const auto kept = std::remove_if(animJoints.begin(), animJoints.end(),
                                     [animator](const MeshAnimJoint* j) { return j->animator == animator; });
    if (kept == animJoints.end())
        return false;
    animJoints.erase(kept, animJoints.end());
    dirty = 1;
    return true;
}

// HierarchyDynamic ----------------------------------------------------------------------------

void HierarchyDynamic::releaseAnimators()
{
    // Last first; the hold in slot 0 is shared and stays.
    while (m_animators.size() > 1) {
        MeshAnimator* animator = m_animators.back();
        m_animators.pop_back();
        for (JointAnimStack& stack : m_stacks)
            stack.pop(animator);
        delete animator;
    }
}

bool HierarchyDynamic::addAnimator(MeshAnimator* animator)
{
    m_animators.push_back(animator);
    return true;
}

void HierarchyDynamic::releaseAnimator(size_t slot)
{
    MeshAnimator* animator = m_animators[slot];
    for (JointAnimStack& stack : m_stacks)
        stack.pop(animator);
    m_animators[slot] = m_animators.back();
    m_animators.pop_back();
    delete animator;
}

bool HierarchyDynamic::removeAnimator(MeshAnimator* animator)
{
    if (animator == nullptr || animator == &s_animatorHold)
        return false;
    const auto found = std::find(m_animators.begin(), m_animators.end(), animator);
    if (found == m_animators.end())
        return false;
    if (m_updating) {
        animator->flagForDeletion();
        return true;
    }
    releaseAnimator(static_cast<size_t>(found - m_animators.begin()));
    return true;
}

JointAnimStack* HierarchyDynamic::findStackByStatic(const HierarchyJoint* joint)
{
    for (JointAnimStack& stack : m_stacks) {
        if (stack.joint == joint)
            return &stack;
    }
    return nullptr;
}

const JointAnimStack* HierarchyDynamic::findStackByStatic(const HierarchyJoint* joint) const
{
    return const_cast<HierarchyDynamic*>(this)->findStackByStatic(joint);
}

bool HierarchyDynamic::pushAnimJoint(MeshAnimJoint* animJoint, const HierarchyJoint* joint)
{
    JointAnimStack* stack = joint != nullptr ? findStackByStatic(joint) : nullptr;
    return stack != nullptr && stack->push(animJoint);
}

void HierarchyDynamic::updateAnimators(float dt)
{
    m_updating = true;
    for (size_t i = 0; i < m_animators.size();) {
        if (m_animators[i]->update(dt)) {
            ++i;
            continue;
        }
        // The last animator moves into this slot and is updated in this pass too.
        m_updating = false;
        releaseAnimator(i);
        m_updating = true;
    }
    m_updating = false;
}

void HierarchyDynamic::setJointVisible(const HierarchyJoint* joint, bool visible)
{
    for (JointAnimStack& entry : m_stacks) {
        for (const HierarchyJoint* up = entry.joint; up != nullptr; up = up->parent) {
            if (up == joint) {
                entry.visible = visible ? 1 : 0;
                break;
            }
        }
    }
}
