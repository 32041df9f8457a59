// What a parent mesh hands on to its sub-meshes, and its identity-transform switch: the same over
// either edition's ParentMesh.h.
#include "Source/Render/Objects/ParentMesh.h"

int ParentMesh::getNumPolys() const
{
    int polys = 0;
    for (const SubMesh* subMesh : subMeshes)
        polys += subMesh->getNumPolys();
    return polys;
}

void ParentMesh::setMinLOD(float lod)
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->setMinLOD(lod);
}

void ParentMesh::setDetailLevel(float level)
{
    for (SubMesh* subMesh : subMeshes)
        subMesh->setDetailLevel(level);
}

bool ParentMesh::setIdentityTransform(bool identity)
{
    const bool previous = identityTransform;
    identityTransform = identity;
    return previous;
}
