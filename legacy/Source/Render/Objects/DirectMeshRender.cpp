/*
 * Draws a mesh at once under its world matrix, leaving the renderer's matrix stack as it was.
 */
#include "Source/Render/Objects/DirectMeshRender.h"

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"

void DirectMeshRender::Render(SubMesh* mesh, const matrix4& world, const MeshInstance* instance, uint32_t lod,
                              float alpha, const vector4& colour, bool)
{
    rndTable* gl = Core::m_gl;
    if (mesh == nullptr || gl == nullptr)
        return;
    gl->pushMatrix();
    // Multiplied onto the current matrix, so the transform already there still applies.
    gl->multMatrix(world);
    mesh->render(instance, 2, lod, alpha, colour);
    gl->popMatrix();
}
