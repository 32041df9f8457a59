#include "Source/Render/Objects/BatchMeshRender.h"

#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshBatcher.h"

void BatchMeshRender::Render(SubMesh* mesh, const matrix4& world, const MeshInstance* instance, uint32_t, float alpha,
                             const vector4&, bool late)
{
    MeshBatcher* batcher = MeshBatcher::Instance();
    // Only basic meshes are made of triangle groups; a progressive mesh has none to file.
    auto* basic = dynamic_cast<BasicMesh*>(mesh);
    if (batcher != nullptr && basic != nullptr)
        batcher->SubmitMesh(basic, instance, world, alpha, late);
}
