// A battle-scar reference mesh of a legacy model: one form BSRM of the model file, hung on the
// joint its parent name gives (which owns it).
//
// So far only the description is read (the mesh's name, its parent joint's name and its value);
// the sphere, box, triangles, normals and grid chunks are passed over, so a model that carries
// scars loads whole. Game thread only.
#pragma once

#include <cstdint>
#include <string>

class IFF;
class IFFChunk;

// stand-in: qv_renderanim_prevel
class DecalRefMesh {
public:
    DecalRefMesh() = default;
    DecalRefMesh(const DecalRefMesh&) = delete;
    DecalRefMesh& operator=(const DecalRefMesh&) = delete;

    // Reads one form BSRM; `modelName` is a const char*. 0, or a nonzero code (reported, naming
    // the file) when the description is missing or cut off.
    int load(IFF* iff, IFFChunk* chunk, void* modelName, void*);

    const char* getModelName() const { return modelName.c_str(); }
    const char* getName() const { return name.c_str(); }
    const char* getParentName() const { return parentName.c_str(); }
    uint32_t getValue() const { return value; }

private:
    static int Handle_DESC(IFF* iff, IFFChunk* chunk, void* mesh, void*);

    std::string modelName;
    std::string name;
    std::string parentName;
    uint32_t value = 0;
    bool described = false;
};
