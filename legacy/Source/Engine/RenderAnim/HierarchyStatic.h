// The static joint tree of a legacy model, read once from the HIER chunk of its model file: named
// joints with their rest transforms, and the sub-meshes and greebles of the model's parent mesh
// that hang on each. Lookups take the first joint of the exact name met depth first from the root.
// Drawing walks the tree parent before children and hands each joint's meshes, at the level of
// detail asked for, to a render proxy; every joint of a static tree draws with the object's
// matrix (the meshes are stored in model space).
//
// Ownership: the hierarchy owns every joint it created (attached or not); a joint owns its
// collision mesh. The parent mesh is not owned. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class HierarchyStatic;
class IFFChunk;
class Mesh;
class MeshInstance;
class MeshRenderProxy;

namespace Collision {
class Mesh;
}

// The creation record of a joint: also the layout of a joint in the file.
struct HierarchyTransform {
    vector3 position;
    vector3 rotation;      // angles in radians
    vector3 axisRotation;  // the joint orientation, angles in radians
};

class HierarchyJoint {
public:
    HierarchyJoint() = default;
    ~HierarchyJoint();
    HierarchyJoint(const HierarchyJoint&) = delete;
    HierarchyJoint& operator=(const HierarchyJoint&) = delete;

    // Local position, orientation R(-axis) x R(-rotation) and the angle sum.
    void assignData(const HierarchyTransform& transform);
    void updateTransform(const vector3& parentPosition, const matrix3& parentRotation);
    // This joint, then each child in order, recursively: the first of exactly this name.
    HierarchyJoint* getJoint(const char* name);
    void attachRenderableIndex(int index) { meshIndices.push_back(index); }
    void attachGreebleIndex(int index) { greebleIndices.push_back(index); }
    void getConcatTranslation(vector3* out) const { *out = concatMatrix.GetRow(3); }
    // Hands the joint's meshes (flags bit 1) and greebles (bit 2, while greebles are shown and
    // greebleAlpha is above 0) to the proxy with the matrix local x parent; nothing at alpha 0.
    void render(const Camera* camera, const matrix4& parent, const matrix4& local, MeshRenderProxy& proxy,
                const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha, const vector4& colour,
                int flags) const;
    // This joint, then its children depth first, each with `m`.
    void renderSubHierarchy(const Camera* camera, const matrix4& m, MeshRenderProxy& proxy,
                            const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                            const vector4& colour, int flags) const;
    void SetCollisionMesh(Collision::Mesh* mesh);
    const Collision::Mesh* getCollisionMesh() const { return collisionMesh; }

    int32_t index = -1;
    std::string name;
    HierarchyStatic* owner = nullptr;
    vector3 angleSum;
    matrix3 localRotation = matrix3::ident;
    vector3 localPosition;
    matrix4 concatMatrix = matrix4::ident;
    std::vector<int32_t> meshIndices;
    std::vector<int32_t> greebleIndices;
    HierarchyJoint* parent = nullptr;
    HierarchyJoint* firstChild = nullptr;
    HierarchyJoint* nextSibling = nullptr;
    Collision::OBB box;

private:
    Collision::Mesh* collisionMesh = nullptr;
};

class HierarchyStatic {
public:
    HierarchyStatic() = default;
    ~HierarchyStatic();
    HierarchyStatic(const HierarchyStatic&) = delete;
    HierarchyStatic& operator=(const HierarchyStatic&) = delete;

    // Reads a HIER body (the joints through createChild, then the rest transforms from the root).
    bool import(IFFChunk* chunk);
    HierarchyJoint* createChild(const char* name, const char* parentName, const HierarchyTransform& transform);
    // A null or empty parent name: the root when there is none (true either way); else false when
    // there is no root or no such joint.
    bool attachChildToParent(HierarchyJoint* joint, const char* parentName);
    HierarchyJoint* getJoint(const char* name);
    const HierarchyJoint* getJoint(const char* name) const;
    // Hangs each sub-mesh and greeble of the parent mesh on the joint its parent joint name names
    // (the root for an empty name). The mesh is not owned.
    void setParentMesh(Mesh* mesh);
    bool attachRenderableIndexToParent(int index, const char* parentName);
    bool attachGreebleIndexToParent(int index, const char* parentName);
    bool getJointOrientation(const char* name, matrix3& out) const;
    bool getJointPosition(const char* name, vector3& out) const;
    void render(const Camera* camera, const matrix4& m, MeshRenderProxy& proxy, const MeshInstance* instance,
                uint32_t lod, float alpha, float greebleAlpha, const vector4& colour, int flags) const;

    HierarchyJoint* getRoot() const { return root; }
    const std::vector<std::unique_ptr<HierarchyJoint>>& getJoints() const { return joints; }
    Mesh* getParentMesh() const { return parentMesh; }

private:
    HierarchyJoint* root = nullptr;
    std::vector<std::unique_ptr<HierarchyJoint>> joints;
    Mesh* parentMesh = nullptr;
};
