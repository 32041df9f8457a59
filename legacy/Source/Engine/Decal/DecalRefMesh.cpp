/*
 * Reads a mesh's name, parent name and value from its DESC chunk. The load passes the mesh itself
 * as the handler's user pointer, and the described flag tells it afterwards whether the handler
 * ran to its end.
 */
#include "Source/Engine/Decal/DecalRefMesh.h"

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"

int DecalRefMesh::Handle_DESC(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    if (!PMX::ReadString(chunk, mesh->name) || !PMX::ReadString(chunk, mesh->parentName) ||
        !PMX::ReadU32(chunk, mesh->value))
        return PMX::Malformed(chunk, "the battle-scar mesh's description is cut off");
    mesh->described = true;
    return 0;
}

// The form's other chunks have no handler here: the reader steps over each by its size.
int DecalRefMesh::load(IFF* iff, IFFChunk* chunk, void* model, void*)
{
    modelName = model != nullptr ? static_cast<const char*>(model) : "";
    // Cleared before parsing, so a description from an earlier load cannot satisfy the check
    // below.
    described = false;
    iff->addHandler(IFF_ID("DESC"), IFF_CHUNK, Handle_DESC, this, nullptr, 0);
    const int result = iff->parse();
    if (result != 0)
        return result;
    if (!described)
        return PMX::Malformed(chunk, "a battle-scar mesh without its description (DESC)");
    return 0;
}
