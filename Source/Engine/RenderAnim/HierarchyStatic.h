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
#include "Source/Engine/RenderAnim/HierarchyJointBase.h"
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

class HierarchyJoint : public HierarchyJointBase {
public:
    HierarchyJoint() = default;
    ~HierarchyJoint();
    HierarchyJoint(const HierarchyJoint&) = delete;
    HierarchyJoint& operator=(const HierarchyJoint&) = delete;

    // Pre-order search of this subtree by case-folded name identifier.
    HierarchyJoint* getJoint(uint32_t nameId);
    // Draws the joint's sub-meshes at level `lod` with the model matrix joint x world (flags: 1
    // draw, 4 ask the proxy's FilterName first); the decals too at level 0 when a mesh was drawn.
    void render(const matrix4& world, const matrix4& joint, MeshRenderProxy& proxy, const MeshInstance* instance,
                uint32_t lod, int flags) const;
    // Takes ownership.
    void addDecalRefMesh(DecalRefMesh* mesh) { decalRefMeshes.push_back(mesh); }
    const std::vector<DecalRefMesh*>& getDecalRefMeshes() const { return decalRefMeshes; }
    void releaseDecalRefMeshes();

    // Only ordinary joints (1) are drawn, mirrored and used by weapons and bindings.
    bool isVisible() const { return enabled == 1; }
    void setVisible(bool visible) { enabled = visible ? 1 : 0; }

    uint32_t nameId = 0;
    int32_t enabled = 1;

private:
    std::vector<DecalRefMesh*> decalRefMeshes;
};

class HierarchyStatic : public HierarchyStaticBase {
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

};
