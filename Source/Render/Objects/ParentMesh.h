// The drawable mesh of one model file (form QVMD): its sub-meshes with their levels of detail,
// its surfaces (one per STAT chunk, in file order) and its scale. Shared by every object type
// whose model it is; the model that read it owns it.
//
// Read without a graphics device in this build: surfaces keep their material keys, texture
// (LMIP) and light (LITE) chunks are passed over, and nothing is uploaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/Objects/Mesh.h"

class BasicMesh;
class IFF;
class IFFChunk;
class SubMesh;

class ParentMesh : public Mesh {
public:
    struct SurfInfo {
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
    int addSurface(const SurfInfo& surface);
    const std::vector<SurfInfo>& getSurfaces() const { return surfaces; }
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

    std::vector<SurfInfo> surfaces;
    std::vector<SubMesh*> subMeshes;
    mutable float m_boundingRadius = -1.0f;
    mutable vector3 m_boundingCentre;
};
