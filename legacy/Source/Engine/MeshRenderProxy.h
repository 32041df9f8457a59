// What a legacy joint hierarchy hands its meshes to: the direct proxy draws each at once
// (DirectMeshRender), the batching proxy collects basic meshes for the mesh batcher.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"

class MeshInstance;
class SubMesh;

class MeshRenderProxy {
public:
    virtual ~MeshRenderProxy() = default;
    // The render frame this pass draws; objects keep the last one they were drawn in.
    uint32_t frameCounter = 0;
    virtual void Render(SubMesh* mesh, const matrix4& world, const MeshInstance* instance, uint32_t lod, float alpha,
                        const vector4& colour, bool greeble) = 0;
};
