// The drawable mesh of one model file (form QVMD): its sub-meshes with their levels of detail,
// its surfaces (one per STAT chunk, in file order: an instance of the surface the chunk names with
// the file's parameter values), its textures (one per LMIP chunk that gave one) and its scale.
// Shared by every object type whose model it is; the model that read it owns it, with its
// surfaces' instances, parameter lists and texture references. Each object draws it through a
// MeshInstance of its own.
//
// What the device does (surfaces, textures, lights, vertex arrays) goes through MeshDevice(); read
// without a device the mesh has its geometry and material keys only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/Objects/Mesh.h"

class BasicMesh;
class IFF;
class IFFChunk;
class MeshInstance;
class MultiMesh;
class SimpleMesh;
class SubMesh;
class Texture;
class matrix4;
struct namedData;

class ParentMesh : public Mesh {
public:
    struct SurfInfo {
        // The surface's instance with the file's values (invalid when the surface is unknown or
        // there is no device).
        dynHandle instance;
        // The file's values (owned; null when it gave none), sorted by identifier.
        std::vector<namedData*>* values = nullptr;
        // GFX_identGenStr of the material name, case folded.
        uint32_t materialKey = 0;
        std::string surfaceName;
    };

    ParentMesh() = default;
    ~ParentMesh() override;
    ParentMesh(const ParentMesh&) = delete;
    ParentMesh& operator=(const ParentMesh&) = delete;

    // The reader of the form QVMD: user1 the caller's error text (std::string*), user2 its
    // Mesh** slot, which receives the new mesh (an earlier mesh in the slot is deleted).
    static int handle_qvmd(IFF* iff, IFFChunk* chunk, void* errorText, void* slot);

    void clear();
    void setDirty() { dirty = true; }
    // Takes ownership.
    void addSubMesh(SubMesh* subMesh) { subMeshes.push_back(subMesh); }
    int numSubMesh() const override { return static_cast<int>(subMeshes.size()); }
    SubMesh* getSubMesh(int index) const;
    // Level `lod` of sub-mesh `index`, null when either is out of range.
    BasicMesh* getSubMesh(int index, uint32_t lod) const;
    // Applies the values to a valid instance, takes ownership of them; the surface count after.
    int addSurface(dynHandle instance, std::vector<namedData*>* values, uint32_t materialKey,
                   const std::string& surfaceName = std::string());
    const std::vector<SurfInfo>& getSurfaces() const { return surfaces; }
    // Keeps the reference it is given.
    void addTexture(const std::string& name, Texture* texture);
    Texture* findTexture(int index) const;
    // The first texture added under exactly this name; -1 when none.
    int findTexture(const std::string& name) const;
    int numTextures() const { return static_cast<int>(textures.size()); }
    // Draws sub-mesh `index` at level `lod` with the instance's surfaces (the caller has set the
    // model matrix).
    void renderSubMesh(const matrix4& m, const MeshInstance* instance, uint32_t lod, float time, int index);
    // Reads a QVMD body into this mesh (STAT plain only, the scale not reset), then converts it.
    int import(IFF* iff, IFFChunk* chunk);
    void clearSurfaces();
    void getBoundingSphere(float* radius, vector3* centre) const override;
    int getNumPolys() const override;
    void setMinLOD(float lod) override;
    void setDetailLevel(float level) override;
    bool setIdentityTransform(bool identity);
    // Prepares every sub-mesh after reading (their bounds); true.
    bool convertObject();
    void computeBoundingSphere(float* radius, vector3* centre) const;

    float scale = 1.0f;
    bool dirty = true;
    bool identityTransform = false;

private:
    static int handleSTAT(IFF* iff, IFFChunk* chunk, void* errorText, void* mesh);
    static int handleMULT(IFF* iff, IFFChunk* chunk, void* errorText, void* mesh);
    static int handleGRBG(IFF* iff, IFFChunk* chunk, void* errorText, void* mesh);
    static int handleSCAL(IFF* iff, IFFChunk* chunk, void* errorText, void* mesh);
    static int handleLMIP(IFF* iff, IFFChunk* chunk, void* errorText, void* mesh);
    static int handleLITE(IFF* iff, IFFChunk* chunk, void* errorText, void* mesh);
    void addReaders(IFF* iff, void* errorText, bool normalSurfaces);
    void releaseTextures();

    std::vector<SurfInfo> surfaces;
    std::vector<SubMesh*> subMeshes;
    std::vector<Texture*> textures;
    std::vector<std::string> textureNames;
    mutable float m_boundingRadius = -1.0f;
    mutable vector3 m_boundingCentre;
};

// The factory of the render objects read from files.
class Constructor {
public:
    static Constructor* getInstance();
    ParentMesh* createParentMesh() const;
    MultiMesh* createMultiMesh() const;
    BasicMesh* createBasicMesh() const;
    SimpleMesh* createSimpleMesh() const;
};
// Deletes the factory; the next getInstance makes a new one.
void Constructor_releaseInstance();
