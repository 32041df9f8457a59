/*
 * Builds the joint tree one joint at a time and hangs sub-meshes on it by name. Two structures are
 * kept side by side: the `joints` vector, which owns each created joint in creation order, and the
 * parent, child and sibling links, through which lookups from the root run. A joint can be in the
 * first without being in the second, and then no name lookup finds it. Joints have to exist before
 * setParentMesh is called, since it resolves the sub-meshes' parent names through the tree.
 */
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "src/Shared/Cross/Debug/Debug.h"

// HierarchyJoint ------------------------------------------------------------------------------

HierarchyJoint::~HierarchyJoint() { releaseDecalRefMeshes(); }

// When several joints share an identifier, the first in pre-order wins: this joint, then each
// child's whole subtree in sibling order.
HierarchyJoint* HierarchyJoint::getJoint(uint32_t id)
{
    if (nameId == id)
        return this;
    for (HierarchyJoint* child = firstChild; child != nullptr; child = child->nextSibling) {
        if (HierarchyJoint* found = child->getJoint(id))
            return found;
    }
    return nullptr;
}

void HierarchyJoint::releaseDecalRefMeshes()
{
    for (DecalRefMesh* mesh : decalRefMeshes)
        delete mesh;
    // Clearing the list lets this run again, as it does from the destructor after an explicit
    // release, without deleting a mesh twice.
    decalRefMeshes.clear();
}

// HierarchyStatic -----------------------------------------------------------------------------

HierarchyStatic::~HierarchyStatic() = default;

HierarchyJoint* HierarchyStatic::createChild(const char* name, const char* parentName,
                                             const HierarchyTransform& transform)
{
    auto joint = std::make_unique<HierarchyJoint>();
    joint->name = name != nullptr ? name : "";
    joint->nameId = GFX_identGenStr(joint->name.c_str(), true);
    joint->owner = this;
    joint->assignData(transform);
    // The result is not needed here: a joint whose parent is unknown is still stored and owned,
    // with a null parent. The joint isn't linked yet during the lookup, so it can't become its own
    // parent.
    attachChildToParent(joint.get(), parentName);
    // Taken before the push, so the index is the joint's position in `joints`: the third joint
    // gets 2.
    joint->index = static_cast<int32_t>(joints.size());
    joints.push_back(std::move(joint));
    return joints.back().get();
}

bool HierarchyStatic::attachChildToParent(HierarchyJoint* joint, const char* parentName)
{
    if (parentName != nullptr && parentName[0] != '\0') {
        HierarchyJoint* parent = getJoint(parentName);
        if (parent == nullptr)
            return false;
        joint->parent = parent;
        // Walks to the end of the child list so that siblings keep their creation order. `slot`
        // addresses the link itself, so an empty list needs no special case.
        HierarchyJoint** slot = &parent->firstChild;
        while (*slot != nullptr)
            slot = &(*slot)->nextSibling;
        *slot = joint;
        return true;
    }
    // Only the first joint without a parent name becomes the root. A later one also returns true
    // but stays unlinked, with a null parent.
    if (root == nullptr)
        root = joint;
    return true;
}

HierarchyJoint* HierarchyStatic::getJoint(const char* name)
{
    if (root == nullptr || name == nullptr)
        return nullptr;
    return root->getJoint(GFX_identGenStr(name, true));
}

void HierarchyStatic::setParentMesh(Mesh* mesh)
{
    parentMesh = mesh;
    const auto* parent = dynamic_cast<const ParentMesh*>(mesh);
    if (parent == nullptr)
        return;
    // Indices are appended to the joints' lists and nothing is cleared first, so a second call
    // adds to what the earlier one attached.
    for (int i = 0; i < parent->numSubMesh(); ++i)
        attachRenderableIndexToParent(i, parent->getSubMesh(i)->parentName.c_str());
}

bool HierarchyStatic::attachRenderableIndexToParent(int index, const char* parentName)
{
    // In an empty tree the root is null, so an empty name gives false as well.
    HierarchyJoint* joint = parentName == nullptr || parentName[0] == '\0' ? root : getJoint(parentName);
    if (joint == nullptr)
        return false;
    joint->attachRenderableIndex(index);
    return true;
}

void HierarchyStatic::releaseDecalRefMeshes()
{
    for (const auto& joint : joints)
        joint->releaseDecalRefMeshes();
}
