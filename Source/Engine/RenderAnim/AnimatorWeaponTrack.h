// Marks a gun joint of an object as tracked for the animation-state scripts: it holds the joint
// the gun animation drives at creation (the top of that joint's stack) and the two angles the
// script asked for (radians), lives in the owner's joint hierarchy like any animator and, when it
// goes, tells its creator through its callback: "weapon gone" when the tracked joint is a gun's
// and that gun has gone with its weapon (or its weapon's owner is dying), "finished" otherwise.
// It moves no joint itself and never ends by itself. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/RenderAnim/MeshAnimator.h"

class EntWithMesh;
class HierarchyDynamic;
class HierarchyJoint;

class AnimatorWeaponTrack : public MeshAnimator {
public:
    enum CallbackEvent : int32_t {
        CE_Finished = 0,     // the track went while its gun still stands
        CE_WeaponGone = 1,   // the tracked gun's weapon is gone
    };
    typedef void (*Callback)(EntWithMesh* owner, AnimatorWeaponTrack* animator, CallbackEvent event);

    // Takes the top animated joint of `joint`'s stack in the owner's hierarchy (none when the joint
    // is not mirrored there) and adds itself to that hierarchy, which owns it from then on (without
    // one, its creator keeps it).
    AnimatorWeaponTrack(const HierarchyJoint* joint, EntWithMesh* owner, float azimuth, float declination, Callback callback);
    // Calls the callback (when there is one) with the event of the tracked gun.
    ~AnimatorWeaponTrack() override;
    AnimatorWeaponTrack(const AnimatorWeaponTrack&) = delete;
    AnimatorWeaponTrack& operator=(const AnimatorWeaponTrack&) = delete;

    // True until removal is asked for while the hierarchy updates its animators.
    bool update(float) override { return !m_toBeDeleted; }
    void flagForDeletion() override { m_toBeDeleted = true; }

    void setCallback(Callback callback) { m_callback = callback; }
    // Told by a gun animator as it goes (its joint leaving the stacks): when that is the tracked
    // joint, the track ends as "weapon gone".
    void gunGone(const MeshAnimJoint* joint)
    {
        if (joint != nullptr && joint == m_tracked)
            m_gunGone = true;
    }
    // The event the track ends with now.
    CallbackEvent endEvent() const;
    void setUserData(int32_t value) { m_userData = value; }

    EntWithMesh* getOwner() const { return m_owner; }
    // The tracked joint while it is still on its stack; null once its animator has ended (the
    // animator owns the joint, so a joint that has left the stacks may already be gone).
    MeshAnimJoint* getTrackedJoint() const;
    float getAzimuth() const { return m_azimuth; }
    float getDeclination() const { return m_declination; }
    int32_t getUserData() const { return m_userData; }

private:
    EntWithMesh* m_owner;
    // The hierarchy that owns this track and the joint whose stack held the tracked joint.
    const HierarchyDynamic* m_hierarchy = nullptr;
    const HierarchyJoint* m_joint = nullptr;
    MeshAnimJoint* m_tracked = nullptr;
    float m_azimuth;
    float m_declination;
    int32_t m_userData = 0;
    Callback m_callback;
    bool m_toBeDeleted = false;
    bool m_gunGone = false;
};
