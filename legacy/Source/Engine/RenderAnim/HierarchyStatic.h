// The static joint tree of a legacy model, read once from the HIER chunk of its model file: named
// joints with their rest transforms, and the sub-meshes and greebles of the model's parent mesh
// that hang on each. Lookups take the first joint of the exact name met depth first from the root.
// Drawing walks the tree parent before children and hands each joint's meshes, at the level of
// detail asked for, to a render proxy; every joint of a static tree draws with the object's
// matrix (the meshes are stored in model space).
//
// Ownership: the hierarchy owns every joint it created (attached or not); a joint owns its
// collision mesh and its battle-scar reference meshes. The parent mesh is not owned. Game thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyJointBase.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class DecalRefMesh;
class IFFChunk;
class Mesh;
class MeshInstance;
class MeshRenderProxy;

class HierarchyJoint : public HierarchyJointBase {
public:
    HierarchyJoint() = default;
    ~HierarchyJoint();
    HierarchyJoint(const HierarchyJoint&) = delete;
    HierarchyJoint& operator=(const HierarchyJoint&) = delete;

    // This joint, then each child in order, recursively: the first of exactly this name.
    HierarchyJoint* getJoint(const char* name);
    void attachGreebleIndex(int index) { greebleIndices.push_back(index); }
    // Hands the joint's meshes (flags bit 1) and greebles (bit 2, while greebles are shown and
    // greebleAlpha is above 0) to the proxy with the matrix local x parent; nothing at alpha 0.
    void render(const Camera* camera, const matrix4& parent, const matrix4& local, MeshRenderProxy& proxy,
                const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha, const vector4& colour,
                int flags) const;
    // This joint, then its children depth first, each with `m`.
    void renderSubHierarchy(const Camera* camera, const matrix4& m, MeshRenderProxy& proxy,
                            const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                            const vector4& colour, int flags) const;

    // Takes ownership of a battle-scar reference mesh whose parent is this joint.
    void addDecalRefMesh(DecalRefMesh* mesh) { decalRefMeshes.push_back(mesh); }
    const std::vector<DecalRefMesh*>& getDecalRefMeshes() const { return decalRefMeshes; }

    // The greebles of the parent mesh on this joint (its sub-meshes are the base's mesh indices).
    std::vector<int32_t> greebleIndices;

private:
    std::vector<DecalRefMesh*> decalRefMeshes;
};

class HierarchyStatic : public HierarchyStaticBase {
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
};
