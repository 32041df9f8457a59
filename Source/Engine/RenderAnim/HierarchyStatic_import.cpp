// The joints' rest transforms, their collision meshes and the HIER chunk that creates them: both
// editions keep joints so.
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/RenderAnim/MeshAnimator.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The least a joint record takes: two empty names and three vectors.
constexpr uint32_t kJointRecordBytes = 4 + 4 + 36;

}  // namespace

HierarchyJointBase::~HierarchyJointBase() { delete collisionMesh; }

void HierarchyJointBase::SetCollisionMesh(Collision::Mesh* mesh)
{
    // Setting the mesh already held must not delete it, as the pointer is stored again below.
    // Passing null just drops the current mesh.
    if (collisionMesh != mesh)
        delete collisionMesh;
    collisionMesh = mesh;
}

void HierarchyJointBase::assignData(const HierarchyTransform& transform)
{
    localPosition = transform.position;
    angleSum = transform.rotation + transform.axisRotation;
    matrix3 axis;
    axis.MakeRotateXYZ(-transform.axisRotation.x, -transform.axisRotation.y, -transform.axisRotation.z);
    matrix3 rotation;
    rotation.MakeRotateXYZ(-transform.rotation.x, -transform.rotation.y, -transform.rotation.z);
    // Vectors are rows here (see localPosition * parentRotation below), so the left factor, the
    // axis rotation, acts first.
    localRotation = axis * rotation;
}

void HierarchyJointBase::updateTransform(const vector3& parentPosition, const matrix3& parentRotation)
{
    // The local offset is turned by the parent's rotation, then added. Under a parent at (0, 10,
    // 0) without rotation, a local position of (1, 0, 0) gives (1, 10, 0). The children receive
    // these combined values, so a parent is always computed before its subtree.
    const vector3 position = parentPosition + localPosition * parentRotation;
    const matrix3 rotation = localRotation * parentRotation;
    MakeJointMatrix(concatMatrix, rotation, position);
    for (HierarchyJoint* child = firstChild; child != nullptr; child = child->nextSibling)
        child->updateTransform(position, rotation);
}

bool HierarchyStatic::import(IFFChunk* chunk)
{
    int32_t count = 0;
    if (!PMX::ReadI32(chunk, count)) {
        PMX::Malformed(chunk, "the joint count is cut off");
        return false;
    }
    // Negated in 64 bits because the lowest int32 has no positive counterpart in 32 bits. A count
    // of -3 gives 3 joints, and 5 gives none.
    const uint32_t joints = count < 0 ? static_cast<uint32_t>(-int64_t(count)) : 0;
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. A record
    // takes at least 44 bytes, so 100 bytes left allow 2 joints and a count of 3 is refused before
    // any is created.
    if (joints > PMX::BytesLeft(chunk) / kJointRecordBytes) {
        PMX::Malformed(chunk, "more joints than the chunk holds");
        return false;
    }
    for (uint32_t i = 0; i < joints; ++i) {
        std::string name;
        std::string parentName;
        HierarchyTransform transform;
        if (!PMX::ReadString(chunk, name) || !PMX::ReadString(chunk, parentName) ||
            !PMX::ReadVector3(chunk, transform.position) || !PMX::ReadVector3(chunk, transform.rotation) ||
            !PMX::ReadVector3(chunk, transform.axisRotation)) {
            PMX::Malformed(chunk, "a joint is cut off");
            return false;
        }
        // The parent is looked up among the joints linked so far, so it has to come earlier in the
        // file. Joints naming a left-out joint are left out as well, because the lookup starts at
        // the root.
        const HierarchyJoint* joint = createChild(name.c_str(), parentName.c_str(), transform);
        if (joint != root && joint->parent == nullptr)
            dbWarningfAux(0, "Mesh file '%s': joint '%s' hangs on '%s', which no joint before it has; it is left out "
                          "of the hierarchy.", PMX::StreamName(chunk), name.c_str(),
                          parentName.empty() ? "(a second root)" : parentName.c_str());
    }
    // Runs once all joints are linked. Joints outside the tree are not reached and keep the
    // identity as their concatMatrix, as do all joints read before an early return above.
    if (root != nullptr)
        root->updateTransform(vector3::zero, matrix3::ident);
    return true;
}
