// The legacy joint hierarchy instance of a mesh object as far as the object core reaches it: made
// over its model's static tree (none for a type without a model), joints found by exact name in
// that tree, and drawn through it. The animated joints, their stacks and the collision walks come
// with the legacy render models. The static tree is not owned. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class HierarchyJoint;
class HierarchyStatic;
class MeshInstance;
class MeshRenderProxy;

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
