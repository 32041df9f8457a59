// A model's SCAL chunk: the scale its chunks are read at. Both editions read it so.
#include "Source/Render/Objects/ParentMesh.h"

#include "Source/Render/Objects/PMXRead.h"

int ParentMesh::handleSCAL(IFF*, IFFChunk* chunk, void*, void* user)
{
    if (!PMX::ReadF32(chunk, static_cast<ParentMesh*>(user)->scale))
        return PMX::Malformed(chunk, "the scale is cut off");
    return 0;
}
