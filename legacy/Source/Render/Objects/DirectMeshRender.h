// The render proxy that draws each mesh a hierarchy hands it at once: its matrix pushed onto the
// renderer's, the mesh drawn with the instance's shaders through cached triangle lists (lock type 2).
#pragma once

#include "Source/Engine/MeshRenderProxy.h"

class DirectMeshRender : public MeshRenderProxy {
public:
    // Nothing for a null mesh. The greeble flag is not used.
    void Render(SubMesh* mesh, const matrix4& world, const MeshInstance* instance, uint32_t lod, float alpha,
                const vector4& colour, bool greeble) override;
};
