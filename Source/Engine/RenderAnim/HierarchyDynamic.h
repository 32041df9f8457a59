// An object's live joint hierarchy: a flat, pre-ordered copy of its model's static joint tree with
// one stack of animated joints per joint, the animators that push onto those stacks, the joints'
// current transforms in model space and the collision queries against the joints' collision data.
//
// Ownership: the hierarchy owns every animator it was given (not the shared hold animator) and the
// hold joints; the static tree is not owned and must outlive it. Game thread only: the transform
// walks share scratch arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class HierarchyJoint;
class HierarchyStatic;
class MeshInstance;
class MeshRenderProxy;

// One mirrored joint.
class JointAnimStack {
public:
    // Appends and marks the stack changed; true.
    bool push(MeshAnimJoint* joint);
    // Removes every animated joint of that animator, keeping the others' order; whether any was.
    bool pop(MeshAnimator* animator);
    MeshAnimJoint* top() const { return animJoints.empty() ? nullptr : animJoints.back(); }
    // The joint's current position in model space.
    vector3 getPosition() const { return matrix.GetRow(3); }

    const HierarchyJoint* joint = nullptr;
    matrix4 matrix = matrix4::ident;            // current concatenated transform, model space
    std::vector<MeshAnimJoint*> animJoints;     // not owned; the last is the top
    uint8_t closeCount = 255;                   // levels the pre-order walk climbs after this entry
    uint8_t visible = 1;
    uint8_t hasMeshes = 0;
    uint8_t dirty = 0;
};

class HierarchyDynamic {
public:
    // The deepest tree the transform walks can follow (levels of their scratch arrays).
    static constexpr int kMaxLevels = 32;

    HierarchyDynamic() = default;
    ~HierarchyDynamic();
    HierarchyDynamic(const HierarchyDynamic&) = delete;
    HierarchyDynamic& operator=(const HierarchyDynamic&) = delete;

    // Copies the visible joints of the tree (a hidden joint leaves out its subtree) in pre-order,
    // each with its hold joint, and computes their transforms. Called once, after construction.
    bool mirrorStatic(HierarchyStatic* source);
    const HierarchyStatic* getSource() const { return m_source; }

    // Takes ownership; true.
    bool addAnimator(MeshAnimator* animator);
    // While the animators are being updated the animator is only asked to end at its next update;
    // otherwise it leaves the stacks and is deleted. False when it is not here (or is the hold).
    bool removeAnimator(MeshAnimator* animator);
    // Onto the stack of that joint; false when the joint is not mirrored here.
    bool pushAnimJoint(MeshAnimJoint* animJoint, const HierarchyJoint* joint);
    JointAnimStack* findStackByStatic(const HierarchyJoint* joint);
    const JointAnimStack* findStackByStatic(const HierarchyJoint* joint) const;
    // Advances every animator by dt; those that finish leave the stacks and are deleted.
    void updateAnimators(float dt);
    // Whether an animator other than the shared hold (which never changes anything) is here;
    // answered from the hierarchy's own fields, without reading the animator list.
    bool isAnimating() const { return m_animators.size() > (m_holdFirst ? 1u : 0u); }
    // Recomputes the transforms of the joints that move (all of them with force).
    bool updateJointTxfm(bool force);
    // The joint's concatenated transform from the animators' deterministic matrices; false for an
    // empty hierarchy or a joint that is not mirrored.
    bool getConcatenatedDeterministicMatrix(const HierarchyJoint* joint, matrix4& out) const;
    // The entry of the joint and those of all its descendants.
    void setJointVisible(const HierarchyJoint* joint, bool visible);
    void walk(void (*fn)(const JointAnimStack*, void*), void* user) const;
    // Draws the meshes of every visible entry at its current transform under `world`.
    void render(const matrix4& world, MeshRenderProxy& proxy, const MeshInstance* instance, uint32_t lod,
                int flags) const;

    // Collision queries; the hierarchy is placed by (orientation, position). The point is in world
    // space; a candidate replaces it only when its fraction along the segment is smaller. The first
    // joint in pre-order that the segment meets gives the point: its mesh's or its box's, both
    // brought back through the joint's deterministic matrix.
    bool DetectCollision(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                         Collision::QV2_Point& point) const;
    // The same, giving the hit position only.
    bool DetectCollision(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                         vector3& point) const;
    // Entry and exit of the segment over every joint.
    bool DetectCollisions(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                          Collision::PointPair& pair) const;
    // Whether a world box overlaps a joint box (joint boxes as stored, in model space).
    bool DetectCollision(const matrix3& orientation, const vector3& position, const Collision::OBB& box) const;
    // Whether two hierarchies, each placed by its pose, touch, at the precision level of ship
    // collisions: 0 never; 1 when the box of a joint of this one that has a collision mesh overlaps
    // a joint box of the other (the contact is then that box's centre); 2 when, in addition, one of
    // the box's twelve edges hits the other; 3 when, after such an edge, an edge of the joint's
    // collision mesh hits it too. The contact of levels 2 and 3 is the other's segment hit, in
    // world space.
    bool DetectCollision(const matrix3& orientationA, const vector3& positionA, const HierarchyDynamic* other,
                         const matrix3& orientationB, const vector3& positionB, Collision::QV2_Point& contact,
                         int32_t level) const;

    const std::vector<JointAnimStack>& getStacks() const { return m_stacks; }
    const std::vector<MeshAnimator*>& getAnimators() const { return m_animators; }
    bool isUpdating() const { return m_updating; }

private:
    // Fills entries from `index` on with the joint's subtree; the number filled.
    size_t walkToMirror(const HierarchyJoint* joint, size_t index, int depth, std::vector<int>& depths);
    void releaseAnimator(size_t slot);
    // Every animator but the shared hold, last first (the hierarchy's end).
    void releaseAnimators();

    const HierarchyStatic* m_source = nullptr;
    std::vector<AnimJointHold> m_holds;
    std::vector<MeshAnimator*> m_animators;
    std::vector<JointAnimStack> m_stacks;
    bool m_updating = false;
    bool m_holdFirst = false;  // slot 0 holds the shared hold animator (it is never released)
};
