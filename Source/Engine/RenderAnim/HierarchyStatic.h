// The static joint tree of a model type, read once from the HIER chunk of its model file: named
// joints with their rest transforms, the sub-meshes that hang on each, each joint's collision box
// and collision mesh and its battle-scar reference meshes.
//
// Ownership: the hierarchy owns every joint it created (attached or not); a joint owns its
// collision mesh and its reference meshes. The model that loaded the hierarchy owns it. Game
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class DecalRefMesh;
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
    vector3 axisRotation;  // a second triple of angles in radians
};

class HierarchyJoint {
public:
    HierarchyJoint() = default;
    ~HierarchyJoint();
    HierarchyJoint(const HierarchyJoint&) = delete;
    HierarchyJoint& operator=(const HierarchyJoint&) = delete;

    // Sets the local position, the local rotation RotateXYZ(-axis) x RotateXYZ(-rotation) and the
    // angle sum.
    void assignData(const HierarchyTransform& transform);
    // Rest transforms of this joint and its subtree under a parent at (position, rotation).
    void updateTransform(const vector3& parentPosition, const matrix3& parentRotation);
    // Pre-order search of this subtree by case-folded name identifier.
    HierarchyJoint* getJoint(uint32_t nameId);
    void attachRenderableIndex(int index) { meshIndices.push_back(index); }
    // The joint's position in model space.
    void getConcatTranslation(vector3* out) const { *out = concatMatrix.GetRow(3); }
    // Draws the joint's sub-meshes at level `lod` with the model matrix joint x world (flags: 1
    // draw, 4 ask the proxy's FilterName first); the decals too at level 0 when a mesh was drawn.
    void render(const matrix4& world, const matrix4& joint, MeshRenderProxy& proxy, const MeshInstance* instance,
                uint32_t lod, int flags) const;
    // Takes ownership; an earlier mesh is deleted unless it is the same one.
    void SetCollisionMesh(Collision::Mesh* mesh);
    const Collision::Mesh* getCollisionMesh() const { return collisionMesh; }
    // Takes ownership.
    void addDecalRefMesh(DecalRefMesh* mesh) { decalRefMeshes.push_back(mesh); }
    const std::vector<DecalRefMesh*>& getDecalRefMeshes() const { return decalRefMeshes; }
    void releaseDecalRefMeshes();

    // Only ordinary joints (1) are drawn, mirrored and used by weapons and bindings.
    bool isVisible() const { return enabled == 1; }
    void setVisible(bool visible) { enabled = visible ? 1 : 0; }

    int32_t index = -1;
    std::string name;
    uint32_t nameId = 0;
    HierarchyStatic* owner = nullptr;
    int32_t enabled = 1;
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
    std::vector<DecalRefMesh*> decalRefMeshes;
};

class HierarchyStatic {
public:
    HierarchyStatic() = default;
    ~HierarchyStatic();
    HierarchyStatic(const HierarchyStatic&) = delete;
    HierarchyStatic& operator=(const HierarchyStatic&) = delete;

    // Reads a HIER body: the joint count stored negated (a value of -n introduces n joints, 0 or
    // a positive value none), then per joint its name, its parent's name and its transform; then
    // the rest transforms from the root. False (reported, naming the file) when the data is cut
    // off; the joints read so far stay.
    bool import(IFFChunk* chunk);
    HierarchyJoint* createChild(const char* name, const char* parentName, const HierarchyTransform& transform);
    // False, leaving the joint detached, when the named parent does not exist.
    bool attachChildToParent(HierarchyJoint* joint, const char* parentName);
    HierarchyJoint* getJoint(const char* name);
    const HierarchyJoint* getJoint(const char* name) const;
    // Hangs each sub-mesh of the mesh on the joint its parent name gives (the root for an empty
    // name, nowhere for a name no joint has). The mesh is not owned.
    void setParentMesh(Mesh* mesh);
    bool attachRenderableIndexToParent(int index, const char* parentName);
    bool getJointOrientation(const char* name, matrix3& out) const;
    bool getJointPosition(const char* name, vector3& out) const;
    void releaseDecalRefMeshes();
    // Draws every enabled joint (a disabled one hides its subtree) in pre-order, each in model
    // space (the identity as its joint transform).
    void render(const matrix4& world, MeshRenderProxy& proxy, const MeshInstance* instance, uint32_t lod, float time,
                int flags) const;

    HierarchyJoint* getRoot() const { return root; }
    const std::vector<std::unique_ptr<HierarchyJoint>>& getJoints() const { return joints; }
    Mesh* getParentMesh() const { return parentMesh; }

private:
    HierarchyJoint* root = nullptr;
    std::vector<std::unique_ptr<HierarchyJoint>> joints;
    Mesh* parentMesh = nullptr;
};
