#include "Source/Engine/MeshRenderProxy.h"

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/Objects/BasicMesh.h"

MeshRenderProxy::~MeshRenderProxy() = default;

bool MeshRenderProxy::FilterName(const char*) { return true; }

void MeshRenderProxy::Render(SubMesh* subMesh, const matrix4& m, const MeshInstance* instance)
{
    if (subMesh == nullptr)
        return;
    const matrixType previous = GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSet(m);
    subMesh->render(instance, 0, renderTime);
    GFX_matrixPop();
    GFX_matrixSetType(previous);
}

void MeshRenderProxy::RenderDecals(const matrix4&, int) {}

void MeshRenderProxy::SetScars(const RenderModelScars*) {}

void MeshRenderProxy::Decal(void*, const matrix4&) {}

// Each request is also reported, so that tests can follow the order of the pass.
// stand-in: none
static void NoteHierarchy(MeshRenderProxy& proxy, const matrix4& root, uint32_t lod, int flags)
{
    ++proxy.hierarchiesDrawn;
    proxy.lastRoot = root;
    proxy.lastLod = lod;
    StandIn::record("MeshRenderProxy::renderHierarchy", static_cast<uint32_t>(flags));
}

void MeshRenderProxy::renderHierarchy(const HierarchyDynamic* hierarchy, const matrix4& root, uint32_t lod, int flags,
                                      const MeshInstance* instance)
{
    NoteHierarchy(*this, root, lod, flags);
    if (hierarchy != nullptr)
        hierarchy->render(root, *this, instance, lod, flags);
}

void MeshRenderProxy::renderHierarchy(const HierarchyStatic* hierarchy, const matrix4& root, uint32_t lod, int flags,
                                      const MeshInstance* instance)
{
    NoteHierarchy(*this, root, lod, flags);
    if (hierarchy != nullptr)
        hierarchy->render(root, *this, instance, lod, renderTime, flags);
}
