// A multi-level mesh's MULT chunk of version 1400: its names and level count, then one BMSH chunk
// per level that the level reads itself. Both editions read it so.
#include "Source/Render/Objects/BasicMesh.h"

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"

namespace {

// Levels of detail a sub-mesh may announce. A level needs no chunk of its own (one the file does
// not fill stays empty), so the count cannot be checked against the bytes that follow; this bounds
// what a damaged count makes us allocate.
constexpr int32_t kMaxLevels = 1024;

}  // namespace

int MultiMesh::load1400(IFF* iff, IFFChunk* chunk)
{
    int32_t levelCount = 0;
    if (!PMX::ReadString(chunk, name) || !PMX::ReadString(chunk, parentName) || !PMX::ReadI32(chunk, levelCount))
        return PMX::Malformed(chunk, "the sub-mesh header is cut off");
    if (levelCount < 0)
        levelCount = 0;
    if (levelCount > kMaxLevels)
        return PMX::Malformed(chunk, "more than 1024 levels of detail");
    createLOD(static_cast<uint32_t>(levelCount));
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, &MultiMesh::handleBMSH, this, nullptr, 0);
    const int result = iff->parse();
    currentLevel = 0;
    return result;
}

int MultiMesh::handleBMSH(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<MultiMesh*>(user);
    int32_t index = 0;
    if (!PMX::ReadI32(chunk, index))
        return PMX::Malformed(chunk, "the level index is cut off");
    // A level the sub-mesh does not have is passed over.
    if (index < 0 || static_cast<uint32_t>(index) >= mesh->levels.size())
        return 0;
    return mesh->levels[static_cast<size_t>(index)]->load(iff, chunk, nullptr, nullptr);
}
