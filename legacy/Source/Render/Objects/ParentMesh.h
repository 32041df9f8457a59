// The drawable mesh of one legacy model file (form QVMD): its sub-meshes (multi-level and
// progressive meshes), its greebles (basic meshes drawn with their own fade while greebles are
// switched on), its textures (one per LMIP chunk, in file order) and three lists of shader
// instances made from its STAT chunks: the base list, and the additive-light and light lists of
// the shaders that have alternatives. Sub-meshes and greebles hang on the joints their parent
// joint names name (HierarchyStatic). Each drawn object holds a MeshInstance with copies of the
// three lists.
//
// Read without a device (MeshDevice) the mesh has its geometry, bounds and joint names; its shader
// lists hold null entries, so that material indices keep their places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Constructor.h"
#include "Source/Render/Objects/Mesh.h"

class IFF;
class IFFChunk;
class MeshInstance;
class Texture;
class matrix4;

class ParentMesh : public Mesh {
public:
    ParentMesh() = default;
    ~ParentMesh() override;
    ParentMesh(const ParentMesh&) = delete;
    ParentMesh& operator=(const ParentMesh&) = delete;

    // Registers the form QVMD: the warnings string as context, the mesh slot as target.
    static void addIFFParseHandlers(IFF* iff, Mesh** mesh, std::string* warnings);
    static int handle_qvmd(IFF* iff, IFFChunk* chunk, void* warnings, void* slot);

    const ShaderList& getShaders(StateBlock_Type type) const { return shaders[type]; }
    ShaderList* getShaderList(StateBlock_Type type) { return &shaders[type]; }
    // Releases the sub-meshes, deletes the shader instances and releases the textures; the
    // greebles stay.
    void clear();
    void setDirty() { dirty = true; }
    void addSubMesh(SubMesh* subMesh) { subMeshes.push_back(subMesh); }
    int numSubMesh() const override { return static_cast<int>(subMeshes.size()); }
    SubMesh* getSubMesh(int index) const;
    // Level `lod` of the multi-mesh at `index`; null when either is out of range.
    BasicMesh* getSubMesh(int index, uint32_t lod) const;
    void addGreeble(SubMesh* greeble) { greebles.push_back(greeble); }
    int numGreebles() const { return static_cast<int>(greebles.size()); }
    SubMesh* getGreeble(int index) const;
    // The list's new size. The entry may be null (a shader that could not be made).
    int addShader(StateBlock_Type type, CompoundStateBlockInstance* shader);
    void addTexture(const std::string& name, Texture* texture);
    Texture* findTexture(int index) const;
    int findTexture(const std::string& name) const;
    int numTextures() const { return static_cast<int>(textures.size()); }
    // The name the texture at `index` was added under; empty outside the list.
    const std::string& textureName(int index) const;
    void getBoundingSphere(float* radius, vector3* centre) const override;
    int getNumPolys() const override;
    void setMinLOD(float lod) override;
    void setDetailLevel(float level) override;
    void setHasAlphaShader(bool alpha) { alphaShader = alpha; }
    bool hasAlphaShader() const { return alphaShader; }
    static bool areGreeblesVisible() { return g_renderGreebles != 0; }
    // Sub-mesh or greeble `index` with the program's lock mode (the caller has set the matrix).
    void renderSubMesh(const matrix4& m, const MeshInstance* instance, uint32_t lod, float alpha,
                       const vector4& colour, int index);
    void renderGreebleMesh(const matrix4& m, const MeshInstance* instance, uint32_t lod, float alpha,
                           const vector4& colour, int index);
    // Obsolete: reported, nothing drawn.
    void render(const matrix4& m, const MeshInstance* instance, uint32_t lod, float alpha, const vector4& colour,
                int index);
    // Reads a parent mesh from a chunk of another file.
    int import(IFF* iff, IFFChunk* chunk);
    bool setIdentityTransform(bool identity);
    bool convertObject();
    void convertShaders();

    // The scale the model's chunks are read at (SCAL), 1 at the start of each model.
    float scale = 1.0f;
    bool dirty = true;
    bool identityTransform = false;
    // The file being read, for reports.
    std::string fileName;

private:
    static int handleSCAL(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleLMIP(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleLITE(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleSHAD(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleSTAT(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleVMOD(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleVARY(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleMULT(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleGRBG(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    static int handleOldGreebles(IFF* iff, IFFChunk* chunk, void* warnings, void* mesh);
    void addReaders(IFF* iff, void* warnings, bool all);
    void finishSubMeshes(bool lists);
    void deleteShaders();
    void releaseTextures();

    ShaderList shaders[3];
    bool alphaShader = false;
    std::vector<SubMesh*> subMeshes;
    std::vector<SubMesh*> greebles;
    std::vector<Texture*> textures;
    std::vector<std::string> textureNames;
    mutable float m_boundingRadius = -1.0f;
    mutable vector3 m_boundingCentre;
};
