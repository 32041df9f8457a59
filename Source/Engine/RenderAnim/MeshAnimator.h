// Animators and the animated joints they push onto an object's dynamic joint hierarchy.
//
// An animator (one running animation on one hierarchy) owns one animated joint per joint it
// drives; the hierarchy keeps, per joint, a stack of animated joints whose top decides the joint's
// local transform. The bottom of every stack is a hold joint with the rest transform, driven by
// the one shared hold animator that never ends. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class HierarchyJoint;
class MeshAnimator;

// A joint transform: rows 0 to 2 the rotation (fourth element 0), row 3 the position with 1.
inline void MakeJointMatrix(matrix4& out, const matrix3& rotation, const vector3& position)
{
    for (int row = 0; row < 3; ++row) {
        out.PutVector3InRow(row, rotation.GetRow(row));
        out(row, 3) = 0.0f;
    }
    out.PutVector3InRow(3, position);
    out(3, 3) = 1.0f;
}

class MeshAnimJoint {
public:
    explicit MeshAnimJoint(MeshAnimator* owner = nullptr) : animator(owner) {}
    virtual ~MeshAnimJoint() = default;

    // The joint's transform relative to its parent for drawing this frame (owned by this joint).
    virtual const matrix4* updateCoordSys(const HierarchyJoint* joint) = 0;
    // The same from simulation state only, so that every peer computes the same bits.
    virtual const matrix4* GetDeterministicMatrix(const HierarchyJoint* joint) = 0;

    MeshAnimator* animator;
};

class MeshAnimator {
public:
    virtual ~MeshAnimator() = default;
    // False once the animator has finished: the hierarchy then removes and deletes it.
    virtual bool update(float dt) = 0;
    // Asks the animator to report false at its next update.
    virtual void flagForDeletion() {}
};

// The animator of every hold joint: it never ends.
class AnimatorHold : public MeshAnimator {
public:
    bool update(float) override { return true; }
};

class AnimJointHold : public MeshAnimJoint {
public:
    AnimJointHold();
    void setMatrixToHold(const matrix3& rotation, const vector3& position) { MakeJointMatrix(m_matrix, rotation, position); }
    const matrix4* updateCoordSys(const HierarchyJoint*) override { return &m_matrix; }
    const matrix4* GetDeterministicMatrix(const HierarchyJoint*) override { return &m_matrix; }

private:
    matrix4 m_matrix = matrix4::ident;
};

// The shared hold animator, first animator of every dynamic hierarchy.
extern AnimatorHold s_animatorHold;
