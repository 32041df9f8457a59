// The drawing walks of the joint hierarchies: which sub-meshes hang on each joint and with what
// matrix they are handed to the render proxy. The proxy does the drawing (the view's).
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/ParentMesh.h"

namespace {

// b x a: a point is transformed by `joint` first, then by `world`.
matrix4 JointInWorld(const matrix4& world, const matrix4& joint) { return joint * world; }

// Draws `joint` and the siblings after it, going down only through a joint's first child. The
// caller therefore passes the head of a child list, and null ends the walk.
void RenderSubtree(const HierarchyJoint* joint, const matrix4& world, MeshRenderProxy& proxy,
                   const MeshInstance* instance, uint32_t lod, int flags)
{
    for (; joint != nullptr; joint = joint->nextSibling) {
        // Skipping here leaves out the joint's children too, while its siblings are still walked.
        if (!joint->isVisible())
            continue;
        joint->render(world, matrix4::ident, proxy, instance, lod, flags);
        RenderSubtree(joint->firstChild, world, proxy, instance, lod, flags);
    }
}

}  // namespace

void HierarchyJoint::render(const matrix4& world, const matrix4& joint, MeshRenderProxy& proxy,
                            const MeshInstance* instance, uint32_t lod, int flags) const
{
    if (meshIndices.empty())
        return;
    if ((flags & 4) != 0 && !proxy.FilterName(name.c_str()))
        return;
    const matrix4 m = JointInWorld(world, joint);
    // This comes after the name filter, so with flags 4 the proxy is asked about the joint's name
    // even though nothing is drawn without flag 1.
    if ((flags & 1) == 0)
        return;
    const auto* mesh = owner != nullptr ? dynamic_cast<const ParentMesh*>(owner->getParentMesh()) : nullptr;
    if (mesh == nullptr)
        return;
    bool drawn = false;
    for (const int32_t index : meshIndices) {
        // A sub-mesh may have no mesh at this level. It is then skipped, and if none is found no
        // decals follow.
        if (BasicMesh* level = mesh->getSubMesh(index, lod)) {
            proxy.Render(level, m, instance);
            drawn = true;
        }
    }
    // The loop's `index` is out of scope here, so this passes the joint's own index, not a
    // sub-mesh index.
    if (drawn && lod == 0 && !decalRefMeshes.empty())
        proxy.RenderDecals(m, index);
}

void HierarchyStatic::render(const matrix4& world, MeshRenderProxy& proxy, const MeshInstance* instance, uint32_t lod,
                             float, int flags) const
{
    if (root == nullptr || !root->isVisible())
        return;
    // The root is drawn on its own because RenderSubtree starts from a child list.
    root->render(world, matrix4::ident, proxy, instance, lod, flags);
    RenderSubtree(root->firstChild, world, proxy, instance, lod, flags);
}

void HierarchyDynamic::render(const matrix4& world, MeshRenderProxy& proxy, const MeshInstance* instance,
                              uint32_t lod, int flags) const
{
    // A flat pass without recursion, and HierarchyJoint::render doesn't test isVisible. Hiding a
    // subtree therefore relies on setJointVisible having written the flag into the stack of each
    // joint below.
    for (const JointAnimStack& entry : m_stacks) {
        if (entry.visible != 0 && entry.hasMeshes != 0 && entry.joint != nullptr)
            entry.joint->render(world, entry.matrix, proxy, instance, lod, flags);
    }
}
