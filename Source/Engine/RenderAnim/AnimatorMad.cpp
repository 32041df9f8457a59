/*
 * Plays a curve animation by moving one clock, m_time, forward in update and letting each joint
 * evaluate its curves at that clock when its matrix is asked for. The constructor and postRestore
 * both build the joints through createJointsFromJointMap, which also hands the animator to the
 * hierarchy. Deterministic matrices use the clock as it stands, while drawn ones run it ahead to
 * the drawn frame. On loading, restore must come before postRestore, which looks the animation up
 * again by its saved name.
 */
#include "Source/Engine/RenderAnim/AnimatorMad.h"

#include <cfloat>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "src/Shared/Cross/Debug/Debug.h"

// While set, these win over the owner's own set and hierarchy, even for an animator that has an
// owner.
MadHeader* AnimatorMad::s_madSource = nullptr;
HierarchyDynamic* AnimatorMad::s_hierSource = nullptr;

// The callback and the joints have no row: postRestore rebuilds the joints, but a callback has to
// be set again.
constexpr SaveData AnimatorMad::s_rows[9] = {
    SaveRow::Pointer<EntWithMesh>("m_owner", QV_SAVE_OFFSET(AnimatorMad, m_owner), 1, SDF_Determ),
    SaveRow::Kind("m_animation", QV_SAVE_OFFSET(AnimatorMad, m_animationName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_time", QV_SAVE_OFFSET(AnimatorMad, m_time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pauseTime", QV_SAVE_OFFSET(AnimatorMad, m_pauseTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_loopCount", QV_SAVE_OFFSET(AnimatorMad, m_loopCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playRate", QV_SAVE_OFFSET(AnimatorMad, m_playRate), 4, 1, SDF_Determ),
    SaveRow::Plain("m_userData", QV_SAVE_OFFSET(AnimatorMad, m_userData), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bPaused", QV_SAVE_OFFSET(AnimatorMad, m_bPaused), 1, 1, SDF_Determ),
    SaveRow::Plain("m_toBeDeleted", QV_SAVE_OFFSET(AnimatorMad, m_toBeDeleted), 1, 1, SDF_Determ),
};

AnimatorMad::AnimatorMad(MadAnimation* animation, EntWithMesh* owner, Callback callback)
    : m_owner(owner), m_animation(animation), m_time(animation != nullptr ? animation->startTime : 0.0f),
      m_pauseTime(FLT_MAX), m_callback(callback)
{
    createJointsFromJointMap();
}

AnimatorMad::AnimatorMad(SaveGameData*) : m_pauseTime(FLT_MAX) {}

AnimatorMad::~AnimatorMad()
{
    // The clock alone decides the event, whatever caused the destruction. The joints are deleted
    // afterwards, so they still exist during the callback.
    if (m_callback != nullptr) {
        const bool ended = m_animation != nullptr && m_time >= m_animation->endTime;
        m_callback(m_owner, this, ended ? CE_Finished : CE_Interrupted);
    }
    for (MeshAnimJoint* joint : m_joints)
        delete joint;
}

void AnimatorMad::createJointsFromJointMap()
{
    HierarchyDynamic* hierarchy =
        s_hierSource != nullptr ? s_hierSource : (m_owner != nullptr ? m_owner->getHierarchy() : nullptr);
    MadHeader* set = s_madSource != nullptr ? s_madSource : (m_owner != nullptr ? m_owner->getMadHeader() : nullptr);
    if (m_animation != nullptr) {
        for (int32_t b = 0; b < m_animation->bindingCount; ++b) {
            const MadJointBinding& binding = m_animation->bindings[b];
            auto* joint = new AnimJointMad(this);
            for (int32_t c = 0; c < binding.curveCount && set != nullptr; ++c) {
                const uint32_t index = binding.curveIndices[c];
                // A bad index drops just this curve; its axis keeps the joint's rest value.
                if (index >= set->curves.size())
                    continue;
                AnimCurve* curve = &set->curves[index];
                curve->startEvaluation();
                const int32_t channel = curve->channel;
                if (channel >= AnimCurve::kTranslateX && channel <= AnimCurve::kRotateZ) {
                    // Slots 0 to 2 hold translation and 3 to 5 rotation, the layout Evaluate
                    // reads. A second curve on the same channel replaces the first.
                    joint->curves[channel - 1] = curve;
                    if (channel <= AnimCurve::kTranslateZ)
                        joint->positionAnimated = true;
                    else
                        joint->rotationAnimated = true;
                }
            }
            m_joints.push_back(joint);
            // A joint the model lacks, or one that is hidden, is never pushed nor evaluated.
            if (hierarchy != nullptr)
                hierarchy->pushAnimJoint(joint, binding.joint);
        }
    }
    if (hierarchy != nullptr)
        hierarchy->addAnimator(this);
}

bool AnimatorMad::update(float dt)
{
    if (m_bPaused)
        return !m_toBeDeleted;
    const float step = m_playRate * dt;
    // Tested before looping and without moving the clock: at 0.95 with a step of 0.1 and a pause
    // time of 1.0, the animation holds at 0.95.
    if (m_pauseTime <= m_time + step) {
        m_bPaused = true;
        if (m_callback != nullptr)
            m_callback(m_owner, this, CE_PauseReached);
        // Read after the callback, so a callback that flags the animator for deletion ends it in
        // this same update.
        return !m_toBeDeleted;
    }
    if (m_animation == nullptr)
        return false;
    // The count is the number of extra passes: 1 plays the range twice. Testing this before the
    // end time lets a range that finishes at the end time still loop.
    if (m_loopCount != 0 && m_time + step >= m_animation->loopEndTime) {
        if (m_loopCount > 0)
            --m_loopCount;
        // Taking off the range's length keeps the overshoot: with a range of 1.0 to 3.0, time 2.9
        // and step 0.2 give 0.9, then 1.1 below.
        m_time -= m_animation->loopEndTime - m_animation->loopStartTime;
    }
    m_time += step;
    if (m_time >= m_animation->endTime)
        return false;
    return !m_toBeDeleted;
}

void AnimatorMad::pause(bool paused)
{
    // Without this the next forward update would meet the same pause time and stop again.
    if (m_bPaused && !paused)
        m_pauseTime = FLT_MAX;
    m_bPaused = paused;
}

float AnimatorMad::setCurrentTime(float time)
{
    const float previous = m_time;
    m_time = time;
    return previous;
}

void AnimatorMad::setPauseTime(float time)
{
    m_pauseTime = time;
    m_bPaused = false;
}

void AnimatorMad::setLoopCount(int32_t count) { m_loopCount = count < 0 ? 0 : count; }

bool AnimatorMad::save(SaveGameData* data, SaveType type)
{
    // The save row reads this member, so it must be filled first; it is empty when there is no
    // animation.
    m_animationName = m_animation != nullptr && m_animation->name != nullptr ? m_animation->name : "";
    return SaveTable::save<AnimatorMad::s_rows>(data, "AnimatorMad", this, type);
}

bool AnimatorMad::restore(SaveGameData* data) { return data->readChunks("AnimatorMad", this, s_rows); }

void AnimatorMad::postRestore(SaveGameData*)
{
    // Needs the owner pointer already restored. The restored m_time is kept, so play resumes where
    // it was saved.
    const MadHeader* set = m_owner != nullptr ? m_owner->getMadHeader() : nullptr;
    m_animation = set != nullptr ? set->findAnimationByName(m_animationName.c_str()) : nullptr;
    if (m_animation == nullptr)
        dbWarningfAux(0, "Saved mesh animation '%s' is not in the animation file of its object's type; it stays "
                      "still and ends at its next update.", m_animationName.c_str());
    m_animationName.clear();
    m_animationName.shrink_to_fit();
    createJointsFromJointMap();
}

// AnimJointMad --------------------------------------------------------------------------------

void AnimJointMad::Evaluate(const HierarchyJoint* joint, float t, matrix4& out) const
{
    vector3 position = joint->localPosition;
    if (positionAnimated) {
        for (int axis = 0; axis < 3; ++axis) {
            if (curves[axis] != nullptr)
                position[axis] = curves[axis]->evaluate(t);
        }
    }
    matrix3 rotation = joint->localRotation;
    if (rotationAnimated) {
        // A curve's value replaces the rest angle on its axis and is not added to it.
        vector3 angles = joint->angleSum;
        for (int axis = 0; axis < 3; ++axis) {
            if (curves[3 + axis] != nullptr)
                angles[axis] = curves[3 + axis]->evaluate(t);
        }
        // The angles are stored with the opposite sign to the one MakeRotateXYZ takes, so 0.5 is
        // passed as -0.5.
        rotation.MakeRotateXYZ(-angles.x, -angles.y, -angles.z);
    }
    MakeJointMatrix(out, rotation, position);
}

const matrix4* AnimJointMad::updateCoordSys(const HierarchyJoint* joint)
{
    const AnimatorMad* owner = static_cast<const AnimatorMad*>(animator);
    const float end = owner->m_animation != nullptr ? owner->m_animation->endTime : owner->m_time;
    float t = owner->m_time;
    // With a delta of 0.1, a fraction of 0.5 and a rate of 2, the drawn time is 0.1 ahead. A
    // paused animator adds nothing, so its pose holds still.
    if (!owner->m_bPaused)
        t += Interpolator::m_deltaTime * Interpolator::m_simulationFraction * owner->m_playRate;
    Evaluate(joint, t < end ? t : end, drawMatrix);
    return &drawMatrix;
}

const matrix4* AnimJointMad::GetDeterministicMatrix(const HierarchyJoint* joint)
{
    const AnimatorMad* owner = static_cast<const AnimatorMad*>(animator);
    const float end = owner->m_animation != nullptr ? owner->m_animation->endTime : owner->m_time;
    const float t = owner->m_time < end ? owner->m_time : end;
    // The stored time starts at -1, so the first call at time zero or later evaluates; repeated
    // calls at the same time reuse the matrix.
    if (t > deterministicTime) {
        Evaluate(joint, t, deterministicMatrix);
        deterministicTime = t;
    }
    return &deterministicMatrix;
}
