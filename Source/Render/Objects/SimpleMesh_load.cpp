// Opening a simple mesh's file (a form QVMD with one SIMP chunk, which the mesh reads itself).
// Both editions open them so.
#include "Source/Render/Objects/BasicMesh.h"

#include <memory>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/ParentMesh.h"

namespace {

int HandleSIMP(IFF*, IFFChunk* chunk, void* mesh, void*) { return static_cast<SimpleMesh*>(mesh)->import(chunk); }

int HandleSimpleForm(IFF* iff, IFFChunk*, void* mesh, void*)
{
    iff->addHandler(IFF_ID("SIMP"), IFF_CHUNK, HandleSIMP, mesh, nullptr, 1);
    return iff->parse();
}

}  // namespace

SimpleMesh* SimpleMesh::loadSimpleMesh(const char* path)
{
    // "data:..." paths go through the file system's aliases, plain paths straight to the disk.
    std::unique_ptr<ByteStream> file(path != nullptr && FilePath::ContainsAlias(path)
                                         ? FilePath::OpenStream(path, SM_Read)
                                         : DiskFileStream::TryOpen(path, SM_Read));
    if (file == nullptr)
        return nullptr;
    SimpleMesh* mesh = Constructor::getInstance()->createSimpleMesh();
    IFF iff;
    iff.attach(file.get());
    iff.addHandler(IFF_ID("QVMD"), IFF_FORM, HandleSimpleForm, mesh, nullptr, 0);
    if (iff.parse() != 0) {
        mesh->release();
        return nullptr;
    }
    return mesh;
}
