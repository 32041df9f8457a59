// Playing one animation of a type's mesh animation file on an object's joint hierarchy: in time,
// at a rate, with a loop range played a number of times, a point at which it pauses by itself and
// a callback told when it pauses there and when it goes (whether it had reached its end).
//
// The animator pushes one animated joint per bound joint onto the hierarchy and is owned by it
// from then on: it goes when its update reports the end, or when the hierarchy removes it. Saved
// with the game (chunk "AnimatorMad"). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Engine/Saveable.h"

class AnimCurve;
class EntWithMesh;
class HierarchyDynamic;
class MadAnimation;
class MadHeader;
class SaveGameData;
struct SaveData;

class AnimatorMad : public MeshAnimator {
public:
    enum CallbackEvent : int32_t {
        CE_Finished = 0,        // destroyed at or after the end time
        CE_PauseReached = 1,    // reached its pause time
        CE_Interrupted = 2,     // destroyed before the end time
    };
    typedef void (*Callback)(EntWithMesh* owner, AnimatorMad* animator, CallbackEvent event);

    // Starts at the animation's start time; pushes its joints onto the owner's hierarchy (or the
    // override's) and adds itself to it.
    AnimatorMad(MadAnimation* animation, EntWithMesh* owner, Callback callback);
    // Restoring: joints and callback empty until postRestore.
    explicit AnimatorMad(SaveGameData* data);
    ~AnimatorMad() override;

    // False once the end time is reached (or after flagForDeletion).
    bool update(float dt) override;
    void flagForDeletion() override { m_toBeDeleted = true; }
    // Unpausing an animator that paused clears its pause point.
    void pause(bool paused);
    // The previous time.
    float setCurrentTime(float time);
    // Also unpauses.
    void setPauseTime(float time);
    // Negative counts become 0 (play the loop range no more).
    void setLoopCount(int32_t count);
    // Plays the loop range for ever (a sky's animation started with a negative loop count).
    void setLoopForever() { m_loopCount = -1; }
    void setPlayRate(float rate) { m_playRate = rate; }
    void setCallback(Callback callback) { m_callback = callback; }
    void setUserData(int32_t value) { m_userData = value; }

    EntWithMesh* getOwner() const { return m_owner; }
    MadAnimation* getAnimation() const { return m_animation; }
    float getCurrentTime() const { return m_time; }
    float getPauseTime() const { return m_pauseTime; }
    int32_t getLoopCount() const { return m_loopCount; }
    float getPlayRate() const { return m_playRate; }
    int32_t getUserData() const { return m_userData; }
    bool isPaused() const { return m_bPaused; }
    bool isToBeDeleted() const { return m_toBeDeleted; }
    size_t jointCount() const { return m_joints.size(); }

    bool save(SaveGameData* data, SaveType type);
    bool restore(SaveGameData* data);
    // Finds the animation by its saved name in the owner type's set and pushes the joints again.
    void postRestore(SaveGameData* data);

    // Process-wide sources for animators made without an owner object (null: the owner's).
    static void SetMADSource(MadHeader* set) { s_madSource = set; }
    static void SetHierSource(HierarchyDynamic* hierarchy) { s_hierSource = hierarchy; }

private:
    friend class AnimJointMad;
    void createJointsFromJointMap();

    EntWithMesh* m_owner = nullptr;
    MadAnimation* m_animation = nullptr;
    float m_time = 0.0f;
    float m_pauseTime;
    int32_t m_loopCount = 0;  // a negative count loops for ever and is never decreased
    float m_playRate = 1.0f;
    std::vector<MeshAnimJoint*> m_joints;  // owned AnimJointMad
    Callback m_callback = nullptr;
    int32_t m_userData = 0;
    bool m_bPaused = false;
    bool m_toBeDeleted = false;
    std::string m_animationName;  // the saved name of the animation

    static MadHeader* s_madSource;
    static HierarchyDynamic* s_hierSource;
    static const SaveData s_rows[9];
};

// One joint of an AnimatorMad: its channels' curves evaluated at the animator's time.
class AnimJointMad : public MeshAnimJoint {
public:
    explicit AnimJointMad(AnimatorMad* owner) : MeshAnimJoint(owner) {}

    const matrix4* updateCoordSys(const HierarchyJoint* joint) override;
    // Evaluated again only when the animation time has passed the last evaluated time.
    const matrix4* GetDeterministicMatrix(const HierarchyJoint* joint) override;
    // Position from the translate curves (the rest position on axes without one), rotation from
    // the rotate curves (the joint's angle sums on axes without one; the rest rotation when no
    // axis turns).
    void Evaluate(const HierarchyJoint* joint, float t, matrix4& out) const;

    AnimCurve* curves[6] = {};  // translate X, Y, Z, rotate X, Y, Z
    matrix4 drawMatrix = matrix4::ident;
    bool positionAnimated = false;
    bool rotationAnimated = false;
    matrix4 deterministicMatrix = matrix4::ident;
    float deterministicTime = -1.0f;
};
