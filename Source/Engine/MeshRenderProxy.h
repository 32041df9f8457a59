// The drawing callbacks of the joint hierarchies: the hierarchy walks its joints and asks the proxy
// whether to draw a joint (FilterName, when the walk's flag 4 asks), to draw a level of a sub-mesh
// with the model matrix of its joint (Render) and to draw the decals of a joint (RenderDecals).
// The base draws: Render sets the model matrix and draws the level with the instance's surfaces;
// every joint passes; no decals. Ship, background and cloud proxies derive from it.
//
// It also carries the pass's render frame counter, primary camera position and render time, which
// the objects read while they decide what to draw. The declaration sits with the hierarchies (so
// that their drawing walk can call it); the drawing itself is the view's (MeshRenderProxy.cpp).
// Draw pass, game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class HierarchyDynamic;
class HierarchyStatic;
class MeshInstance;
struct MeshRenderWorkspace;
class RenderModelScars;
class SubMesh;

class MeshRenderProxy {
public:
    virtual ~MeshRenderProxy();
    // False skips the joint.
    virtual bool FilterName(const char* jointName);
    // Draws the level with the model matrix `m` and the instance's surfaces.
    virtual void Render(SubMesh* subMesh, const matrix4& m, const MeshInstance* instance);
    // The decals of the joint drawn at `m` (the base has none).
    virtual void RenderDecals(const matrix4& m, int jointIndex);
    // The battle scars of the object drawn next (the base keeps none).
    virtual void SetScars(const RenderModelScars* scars);
    // Queues a battle-scar object (a BattleScarManager::Object) with its joint matrix for the
    // scar pass (the base queues nothing).
    virtual void Decal(void* scarObject, const matrix4& m);

    // Draws an object's hierarchy at `root` with its instance at that level of detail (`flags`: 1
    // draw the meshes, 4 ask FilterName).
    void renderHierarchy(const HierarchyDynamic* hierarchy, const matrix4& root, uint32_t lod, int flags,
                         const MeshInstance* instance = nullptr);
    // As above for a type's model that no object animates (every joint in model space).
    void renderHierarchy(const HierarchyStatic* hierarchy, const matrix4& root, uint32_t lod, int flags,
                         const MeshInstance* instance = nullptr);
    // The battle scars drawn with the next hierarchy (null: none).
    void setScars(const RenderModelScars* scars)
    {
        lastScars = scars;
        ++scarsHanded;
        SetScars(scars);
    }

    uint32_t frameCounter = 0;
    vector3 cameraPosition;
    float renderTime = 0.0f;
    // The record of the object being drawn (its render update sets it; null: none).
    MeshRenderWorkspace* currentWorkspace = nullptr;

    uint32_t hierarchiesDrawn = 0;
    matrix4 lastRoot;
    uint32_t lastLod = 0;
    const RenderModelScars* lastScars = nullptr;
    uint32_t scarsHanded = 0;
};
