// The render proxy that hands each basic mesh a hierarchy gives it to the mesh batcher instead of
// drawing it; the batcher draws them all at its Render. Its counterpart DirectMeshRender draws at
// once.
#pragma once

#include "Source/Engine/MeshRenderProxy.h"

class BatchMeshRender : public MeshRenderProxy {
public:
    // Submits the mesh with the transform, the instance and the alpha as its fade, late when the
    // flag is set; the level and the colour are not used. Nothing for a mesh that is not a basic
    // mesh or without a batcher.
    void Render(SubMesh* mesh, const matrix4& world, const MeshInstance* instance, uint32_t lod, float alpha,
                const vector4& colour, bool late) override;
};
