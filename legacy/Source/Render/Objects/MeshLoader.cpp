/*
 * Forwards handler registration to ParentMesh and hands a texture to the callback, doing nothing
 * when no callback is set.
 */
#include "Source/Render/Objects/MeshLoader.h"

#include "Source/Render/Objects/ParentMesh.h"

MeshLoader::TextureCallback MeshLoader::tCallbackProc = nullptr;

void MeshLoader::addIFFParseHandlers(IFF* iff, Mesh** mesh, std::string* warnings)
{
    ParentMesh::addIFFParseHandlers(iff, mesh, warnings);
}

void MeshLoader::callTextureCallback(const std::string& name, Texture* texture)
{
    if (tCallbackProc != nullptr)
        tCallbackProc(name, texture);
}
