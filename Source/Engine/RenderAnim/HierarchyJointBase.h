// What a static joint tree and its joints are in both editions: a joint's name, rest transform,
// place in the tree and collision mesh, with the creation record that the HIER chunk stores per
// joint; the tree's joints, root and parent mesh. The HIER reader and the rest transforms
// (HierarchyStatic_import.cpp) work on these alone; each edition's HierarchyJoint and
// HierarchyStatic add what hangs on a joint, how joints are looked up and how they are drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class HierarchyJoint;
class HierarchyStatic;
class Mesh;

namespace Collision {
class Mesh;
}

// The creation record of a joint: also the layout of a joint in the file.
struct HierarchyTransform {
    vector3 position;
    vector3 rotation;      // angles in radians
    vector3 axisRotation;  // a second triple of angles in radians (the joint orientation)
};

struct HierarchyJointBase {
    HierarchyJointBase() = default;
    // Deletes the collision mesh.
    ~HierarchyJointBase();
    HierarchyJointBase(const HierarchyJointBase&) = delete;
    HierarchyJointBase& operator=(const HierarchyJointBase&) = delete;

    // Takes ownership; an earlier mesh is deleted unless it is the same one.
    void SetCollisionMesh(Collision::Mesh* mesh);
    const Collision::Mesh* getCollisionMesh() const { return collisionMesh; }
    // Sets the local position, the local rotation RotateXYZ(-axis) x RotateXYZ(-rotation) and the
    // angle sum.
    void assignData(const HierarchyTransform& transform);
    // Rest transforms of this joint and its subtree under a parent at (position, rotation).
    void updateTransform(const vector3& parentPosition, const matrix3& parentRotation);
    // The joint's position in model space.
    void getConcatTranslation(vector3* out) const { *out = concatMatrix.GetRow(3); }
    void attachRenderableIndex(int index) { meshIndices.push_back(index); }

    int32_t index = -1;
    std::string name;
    HierarchyStatic* owner = nullptr;
    vector3 angleSum;
    matrix3 localRotation = matrix3::ident;
    vector3 localPosition;
    matrix4 concatMatrix = matrix4::ident;
    std::vector<int32_t> meshIndices;
    HierarchyJoint* parent = nullptr;
    HierarchyJoint* firstChild = nullptr;
    HierarchyJoint* nextSibling = nullptr;
    Collision::OBB box;

private:
    Collision::Mesh* collisionMesh = nullptr;
};

// The static tree's storage: every joint it created (attached or not, owned), the root (null for an
// empty tree) and the parent mesh its joints' indices name (not owned).
class HierarchyStaticBase {
public:
    HierarchyJoint* getRoot() const { return root; }
    const std::vector<std::unique_ptr<HierarchyJoint>>& getJoints() const { return joints; }
    Mesh* getParentMesh() const { return parentMesh; }

protected:
    HierarchyJoint* root = nullptr;
    std::vector<std::unique_ptr<HierarchyJoint>> joints;
    Mesh* parentMesh = nullptr;
};
