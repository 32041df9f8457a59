// The legacy joint hierarchy instance of a mesh object: made over its model's static tree (none for
// a type without a model), joints found by exact name in that tree, drawn through it, walked joint
// by joint with each joint's rest transform and the triangles of its meshes' nearest level, and a
// segment tested against the joints' collision meshes (picking) or against their meshes and boxes
// (the simulation's fire and missiles). It hosts the object's animators as the
// current edition's hierarchy does (HierarchyDynamic_animators.cpp, both editions'): one stack of
// animated joints per joint of the tree in pre-order, a hold joint at the bottom of each, and the
// animators that push onto them, owned from then on. The walk and the segment test follow the
// animated joints; drawing still reads the rest transforms. The static tree and its parent mesh are not owned. Game thread only.
#pragma once

#include <cstdint>

#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class HierarchyJoint;
class HierarchyStatic;
class MeshInstance;
class MeshRenderProxy;

// One joint of the hierarchy: its stack of animated joints (the top decides the joint's local
// transform) and, as a walk hands it over, the joint, its transform into model space and the
// triangle lists of its meshes (positions the first three floats of each vertex record, `stride`
// floats apart; three 16-bit vertex indices a triangle).
struct JointAnimStack {
    struct Triangles {
        const float* positions = nullptr;
        uint32_t stride = 0;
        uint32_t vertexCount = 0;
        const uint16_t* indices = nullptr;
        uint32_t triangleCount = 0;
    };
    const HierarchyJoint* joint = nullptr;
    matrix4 matrix = matrix4::ident;
    std::vector<Triangles> meshes;
    bool hasMeshes() const { return !meshes.empty(); }

    // Appends and marks the stack changed; true.
    bool push(MeshAnimJoint* joint);
    // Removes every animated joint of that animator, keeping the others' order; whether any was.
    bool pop(MeshAnimator* animator);
    MeshAnimJoint* top() const { return animJoints.empty() ? nullptr : animJoints.back(); }

    std::vector<MeshAnimJoint*> animJoints;  // not owned; the last is the top
    uint8_t visible = 1;
    uint8_t dirty = 0;
};

class HierarchyDynamic {
public:
    // One stack per joint of the tree, parent before children, each with its hold joint.
    explicit HierarchyDynamic(HierarchyStatic* tree = nullptr);
    // Deletes the animators it owns, last first.
    ~HierarchyDynamic();
    HierarchyDynamic(const HierarchyDynamic&) = delete;
    HierarchyDynamic& operator=(const HierarchyDynamic&) = delete;

    HierarchyStatic* getStatic() const { return m_static; }
    const HierarchyStatic* getSource() const { return m_static; }
    // The first joint of exactly this name, depth first from the root; null without a tree.
    HierarchyJoint* getJoint(const char* name) const;
    // Whether a joint of the tree carries a mesh: precise picking needs triangles.
    bool hasMeshes() const;
    // Calls fn for every joint of the tree, parent before children, with its transform (its rest
    // one, or where the animators have it for the drawn frame while any runs) and the triangle
    // lists of its meshes at the nearest level (triangle-list primitive groups only; index triples
    // naming a vertex past the group's are left out).
    void walk(void (*fn)(const JointAnimStack*, void*), void* user) const;
    // The joint's frame in model space as the walk hands it over (where the animators have it for
    // the drawn frame while any runs, else its rest transform); false for a joint of another tree.
    bool jointFrame(const HierarchyJoint* joint, matrix4& out) const;
    // The joint's frame in model space where the simulation has it (each running animator's
    // deterministic top over its parent's, else the rest transform); false for a joint of another
    // tree. The simulation may read it: nothing of the drawn frame goes into it.
    bool getConcatenatedDeterministicMatrix(const HierarchyJoint* joint, matrix4& out) const;
    // Each stack's `matrix` becomes its joint's frame in model space for the drawn frame (where the
    // animators have it while any runs, else its rest transform), parents first, and its dirty
    // mark is cleared. Drawing state: the frame's step runs it for every object in view.
    void updateJointTxfm();
    // Whether the world segment meets a joint's collision mesh of the object at (orientation,
    // position), each joint at rest or, while an animator runs, where the simulation has it; the
    // nearest hit, when nearer than the one given, replaces it (in world space). Joints without a
    // collision mesh never answer.
    bool DetectCollision(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                         Collision::QV2_Point& result) const;
    // Whether some joint has a shape the simulation's fire and missiles meet: a collision mesh, or a
    // box (the root's from the model's bounding volume, the others' from their collision data).
    bool hasCollisionShapes() const;
    // Where the world segment enters and leaves the object at (orientation, position), over every
    // joint (placed as DetectCollision places them): a joint with a collision mesh by its
    // triangles, any other by its box (a segment lying wholly inside a box crosses nothing). The
    // entry is the crossing of smallest fraction along the segment, the exit the largest (the
    // earlier joint keeps a tie), both in world space with outward normals (a box's by its face).
    bool DetectCollisions(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                          Collision::PointPair& pair) const;
    // Hands the meshes and greebles of every shown joint to the proxy under `root` (mode bit 1:
    // meshes, bit 2: greebles), each moved with its joint while an animator runs; nothing at alpha
    // 0 (the call is recorded all the same, lastDrawn).
    void render(const Camera* camera, const matrix4& root, MeshRenderProxy& proxy, const MeshInstance* instance,
                uint32_t lod, float alpha, float greebleAlpha, const vector4& colour, int32_t mode) const;

    // What the last draw was asked (the view's tests follow the object's drawing by it).
    struct Drawn {
        matrix4 root = matrix4::ident;
        const MeshInstance* instance = nullptr;
        uint32_t lod = 0;
        float alpha = 0.0f;
        float greebleAlpha = 0.0f;
        vector4 colour;
        int32_t mode = 0;
        uint32_t count = 0;
    };
    const Drawn& lastDrawn() const { return m_drawn; }

    // The animators it hosts (both editions' HierarchyDynamic_animators.cpp): added and owned from
    // then on; removed (deleted at once, or asked to end when met while they are being advanced;
    // false for the hold or one not here); their joints pushed onto the stack of a joint of this
    // tree (false for another joint); advanced, the finished ones deleted.
    bool addAnimator(MeshAnimator* animator);
    bool removeAnimator(MeshAnimator* animator);
    bool pushAnimJoint(MeshAnimJoint* animJoint, const HierarchyJoint* joint);
    void updateAnimators(float dt);
    bool isAnimating() const { return m_animators.size() > (m_holdFirst ? 1u : 0u); }
    JointAnimStack* findStackByStatic(const HierarchyJoint* joint);
    const JointAnimStack* findStackByStatic(const HierarchyJoint* joint) const;
    // Hides or shows the joint with its subtree.
    void setJointVisible(const HierarchyJoint* joint, bool visible);
    const std::vector<JointAnimStack>& getStacks() const { return m_stacks; }
    const std::vector<MeshAnimator*>& getAnimators() const { return m_animators; }
    bool isUpdating() const { return m_updating; }

private:
    void mirror(const HierarchyJoint* joint, int32_t parent);
    // Every stack's place for the simulation while an animator runs (empty at rest).
    void placeJoints(std::vector<matrix4>& placed) const;
    // The joint's frame: its place among `placed`, else its rest transform.
    const matrix4& frameOf(const HierarchyJoint* joint, const std::vector<matrix4>& placed) const;
    void releaseAnimator(size_t slot);
    void releaseAnimators();

    HierarchyStatic* m_static;
    mutable Drawn m_drawn;
    std::vector<AnimJointHold> m_holds;
    std::vector<MeshAnimator*> m_animators;
    std::vector<JointAnimStack> m_stacks;
    std::vector<int32_t> m_parents;  // per stack, its parent's stack (-1 for the root)
    bool m_updating = false;
    bool m_holdFirst = false;  // slot 0 holds the shared hold animator (it is never released)
};
