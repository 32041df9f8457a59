/*
 * Builds a tree of named joints, hangs a mesh's sub-mesh and greeble indices on them, and draws
 * the tree through a render proxy. Joints are linked by name as they are created, so a parent has
 * to be created before its children. The mesh comes after the joints, because setParentMesh looks
 * up joints that must already be reachable from the root. Joints store only indices, and drawing
 * turns these back into meshes through the owner's parent mesh.
 */
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

#include <cstring>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Util/QV2Box.h"

namespace {

bool NoName(const char* name) { return name == nullptr || name[0] == '\0'; }

}  // namespace

HierarchyJoint::~HierarchyJoint()
{
    // The list holds raw pointers taken over by addDecalRefMesh. Deleting them needs the full
    // DecalRefMesh type, which the header only declares.
    for (DecalRefMesh* mesh : decalRefMeshes)
        delete mesh;
}

HierarchyJoint* HierarchyJoint::getJoint(const char* wanted)
{
    // Covers this joint's own subtree only; siblings are reached from the parent's loop.
    if (name == wanted)
        return this;
    for (HierarchyJoint* child = firstChild; child != nullptr; child = child->nextSibling)
        if (HierarchyJoint* found = child->getJoint(wanted))
            return found;
    return nullptr;
}

void HierarchyJoint::render(const Camera*, const matrix4& parentMatrix, const matrix4& local, MeshRenderProxy& proxy,
                            const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                            const vector4& colour, int flags) const
{
    // An alpha of 0 hides the greebles too, whatever greebleAlpha is.
    if (alpha == 0.0f)
        return;
    if (meshIndices.empty() && (greebleAlpha == 0.0f || greebleIndices.empty()))
        return;
    // The cast gives null both for no mesh and for a mesh that is not a ParentMesh, and either way
    // the joint draws nothing.
    const auto* mesh = owner != nullptr ? dynamic_cast<const ParentMesh*>(owner->getParentMesh()) : nullptr;
    if (mesh == nullptr)
        return;
    // A point goes through the local matrix first, then the parent's.
    matrix4 world;
    // The two branches name the operands in opposite order: the fast multiply takes the parent
    // first, the operator takes the local matrix first. Swapping either pair would apply the
    // parent's matrix before the joint's.
    if (QV2Box::s_pQV2Box != nullptr)
        QV2Box::s_pQV2Box->Matrix4FastMultiply(world, parentMatrix, local);
    else
        world = local * parentMatrix;
    // With flags 3 both kinds are drawn, with 1 only the meshes, with 2 only the greebles. An
    // index for which the mesh has nothing at this level is skipped.
    if ((flags & 1) != 0)
        for (const int32_t index : meshIndices)
            if (BasicMesh* level = mesh->getSubMesh(index, lod))
                proxy.Render(level, world, instance, lod, alpha, colour, false);
    // Greebles are fetched without a level of detail and drawn with greebleAlpha in place of
    // alpha.
    if (greebleAlpha > 0.0f && ParentMesh::areGreeblesVisible() && (flags & 2) != 0)
        for (const int32_t index : greebleIndices)
            if (SubMesh* greeble = mesh->getGreeble(index))
                proxy.Render(greeble, world, instance, lod, greebleAlpha, colour, true);
}

void HierarchyJoint::renderSubHierarchy(const Camera*, const matrix4& m, MeshRenderProxy& proxy,
                                        const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                                        const vector4& colour, int flags) const
{
    // The identity as local matrix makes the world matrix m itself, and the children get the same
    // m, so no joint's transform builds up on the way down.
    render(nullptr, m, matrix4::ident, proxy, instance, lod, alpha, greebleAlpha, colour, flags);
    for (const HierarchyJoint* child = firstChild; child != nullptr; child = child->nextSibling)
        child->renderSubHierarchy(nullptr, m, proxy, instance, lod, alpha, greebleAlpha, colour, flags);
}

HierarchyStatic::~HierarchyStatic() = default;

HierarchyJoint* HierarchyStatic::createChild(const char* name, const char* parentName,
                                             const HierarchyTransform& transform)
{
    auto joint = std::make_unique<HierarchyJoint>();
    joint->name = name != nullptr ? name : "";
    joint->owner = this;
    joint->assignData(transform);
    // The result is not checked: a joint whose parent is not found still stays in the list and
    // gets an index, but walks from the root do not meet it.
    attachChildToParent(joint.get(), parentName);
    // The index is the list size before the push, so the third joint gets 2. The tree's raw
    // pointers survive growth of the list because the joints themselves stay put on the heap.
    joint->index = static_cast<int32_t>(joints.size());
    joints.push_back(std::move(joint));
    return joints.back().get();
}

bool HierarchyStatic::attachChildToParent(HierarchyJoint* joint, const char* parentName)
{
    if (NoName(parentName)) {
        // The first joint without a parent name becomes the root; a later one is linked nowhere,
        // so getJoint and render do not reach it.
        if (root == nullptr)
            root = joint;
        return true;
    }
    HierarchyJoint* parent = getJoint(parentName);
    if (parent == nullptr)
        return false;
    joint->parent = parent;
    // Following the address of each link handles an empty child list and a filled one alike: with
    // children A and B, slot ends at B's nextSibling. Appending at the end keeps the children in
    // creation order, which decides which of two equal names a lookup finds.
    HierarchyJoint** slot = &parent->firstChild;
    while (*slot != nullptr)
        slot = &(*slot)->nextSibling;
    *slot = joint;
    return true;
}

HierarchyJoint* HierarchyStatic::getJoint(const char* name)
{
    // Null is stopped here, before any name is compared with it.
    return root != nullptr && name != nullptr ? root->getJoint(name) : nullptr;
}

void HierarchyStatic::setParentMesh(Mesh* mesh)
{
    // The pointer is kept even when the mesh is of another kind; then no indices are attached.
    parentMesh = mesh;
    const auto* parent = dynamic_cast<const ParentMesh*>(mesh);
    if (parent == nullptr)
        return;
    // Attaching appends and nothing here clears earlier indices, so a second call adds to what the
    // first left. An index whose joint name is unknown is left off the tree.
    for (int i = 0; i < parent->numSubMesh(); ++i)
        attachRenderableIndexToParent(i, parent->getSubMesh(i)->parentName.c_str());
    for (int g = 0; g < parent->numGreebles(); ++g)
        attachGreebleIndexToParent(g, parent->getGreeble(g)->parentName.c_str());
}

bool HierarchyStatic::attachRenderableIndexToParent(int index, const char* parentName)
{
    // An empty name means the root here, while getJoint would search for a joint with an empty
    // name.
    HierarchyJoint* joint = NoName(parentName) ? root : getJoint(parentName);
    if (joint == nullptr)
        return false;
    joint->attachRenderableIndex(index);
    return true;
}

bool HierarchyStatic::attachGreebleIndexToParent(int index, const char* parentName)
{
    HierarchyJoint* joint = NoName(parentName) ? root : getJoint(parentName);
    if (joint == nullptr)
        return false;
    joint->attachGreebleIndex(index);
    return true;
}

void HierarchyStatic::render(const Camera* camera, const matrix4& m, MeshRenderProxy& proxy,
                             const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                             const vector4& colour, int flags) const
{
    if (root != nullptr)
        root->renderSubHierarchy(camera, m, proxy, instance, lod, alpha, greebleAlpha, colour, flags);
}
