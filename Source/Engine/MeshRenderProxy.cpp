#include "Source/Engine/MeshRenderProxy.h"

#include "Source/Engine/StandIn.h"

void MeshRenderProxy::renderHierarchy(const HierarchyDynamic*, const matrix4& root, uint32_t lod, int flags)
{
    ++hierarchiesDrawn;
    lastRoot = root;
    lastLod = lod;
    StandIn::record("MeshRenderProxy::renderHierarchy", static_cast<uint32_t>(flags));
}
