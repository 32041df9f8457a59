// The legacy joint hierarchy instance of a mesh object as far as the object core and picking reach
// it: made over its model's static tree (none for a type without a model), joints found by exact
// name in that tree, drawn through it, walked joint by joint with each joint's rest transform and
// the triangles of its meshes' nearest level, and a segment tested against the joints' collision
// meshes. The animated joints and their stacks come with the legacy render models. The static tree
// and its parent mesh are not owned. Game thread only.
#pragma once

#include <cstdint>

#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class HierarchyJoint;
class HierarchyStatic;
class MeshInstance;
class MeshRenderProxy;

// One joint as a walk hands it over: the joint, its transform into model space and the triangle
// lists of its meshes (positions the first three floats of each vertex record, `stride` floats
// apart; three 16-bit vertex indices a triangle).
// stand-in: qv_renderanim_prevel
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
};

// stand-in: qv_renderanim_prevel
class HierarchyDynamic {
public:
    explicit HierarchyDynamic(HierarchyStatic* tree = nullptr);
    ~HierarchyDynamic();
    HierarchyDynamic(const HierarchyDynamic&) = delete;
    HierarchyDynamic& operator=(const HierarchyDynamic&) = delete;

    HierarchyStatic* getStatic() const { return m_static; }
    // The first joint of exactly this name, depth first from the root; null without a tree.
    HierarchyJoint* getJoint(const char* name) const;
    // Whether a joint of the tree carries a mesh: precise picking needs triangles.
    bool hasMeshes() const;
    // Calls fn for every joint of the tree, parent before children, with its rest transform and the
    // triangle lists of its meshes at the nearest level (triangle-list primitive groups only; index
    // triples naming a vertex past the group's are left out).
    void walk(void (*fn)(const JointAnimStack*, void*), void* user) const;
    // Whether the world segment meets a joint's collision mesh of the object at (orientation,
    // position); the nearest hit, when nearer than the one given, replaces it (in world space).
    // Joints without a collision mesh never answer.
    bool DetectCollision(const matrix3& orientation, const vector3& position, const Collision::Segment& segment,
                         Collision::QV2_Point& result) const;
    // Hands the tree's meshes to the proxy under `root` (mode 3: meshes and greebles).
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

private:
    HierarchyStatic* m_static;
    mutable Drawn m_drawn;
};
