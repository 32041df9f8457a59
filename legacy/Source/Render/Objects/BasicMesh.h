// The geometry of a legacy parent mesh: sub-meshes (multi-level meshes of one MULT chunk, each
// level a basic mesh; progressive meshes, VaryMesh.h) and the basic meshes of triangle groups that
// the levels and the greebles are. Each group has one material (an index into the shader lists of
// the parent mesh and the entries of the drawing mesh instance), its vertices and its 16-bit index
// primitives. Read on the foundation for bounds and geometry; preparing and drawing go through the
// device (MeshDevice): one vertex array per group, a display list per group where the renderer has
// no vertex buffer objects, and the passes of the instance's compound block per group.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"

class CompoundStateBlockInstance;
class IFF;
class IFFChunk;
class MeshInstance;
class Texture;
class TextureProxy;
class VertexArray;
class vector4;

// Which of a parent mesh's three shader lists: the base list, the additive-light list, the light
// list.
enum StateBlock_Type : int32_t { SBT_Base = 0, SBT_AdditiveLight = 1, SBT_Light = 2 };
using ShaderList = std::vector<CompoundStateBlockInstance*>;

class SubMesh : public Core {
public:
    virtual void adjustDetail(float, Mesh::LockType) {}
    // Draws nothing: the kinds that draw say how.
    virtual void render(const MeshInstance*, Mesh::LockType, uint32_t, float, const vector4&) {}
    virtual void setShaderList(StateBlock_Type, ShaderList*) {}
    virtual ShaderList* getShaderList(StateBlock_Type) const { return nullptr; }
    virtual void optimize() {}
    virtual void createDisplayLists() {}
    // The base: radius 1 at the origin.
    virtual void getBoundingSphere(float* radius, vector3* centre) const;
    virtual int getNumPolys() const { return 0; }
    virtual void setMinLOD(float) {}
    virtual void setDetailLevel(float) {}

    std::string name;
    std::string parentName;
    bool visible = true;
};

class BasicMesh : public SubMesh {
public:
    struct TriGroup {
        struct PrimitiveGroup {
            uint32_t type = 514;
            std::vector<uint16_t> indices;
        };
        uint32_t material = 0;
        uint32_t vertexCount = 0;
        // Owned until the vertex array takes them.
        std::vector<FatVertex> vertices;
        // The vertices' positions (x, y, z each), kept when the vertex array takes the vertices:
        // precise picking tests the drawn triangles long after the upload.
        std::vector<float> positions;
        VertexArray* vertexArray = nullptr;
        int32_t displayList = 0;
        std::vector<PrimitiveGroup> primitiveGroups;

        // What the mesh batcher draws a group with: without a display list, its vertex array over
        // all its vertices applied with the array's mask (false when it cannot be) and unapplied;
        // the list, or every primitive group from the array (16-bit indices).
        bool apply();
        void unapply();
        void doRenderSimple();
    };

    static BasicMesh* create();
    ~BasicMesh() override;

    // The BMSH reader: version 1400 only (0); another version is reported and reads nothing (1).
    int load(IFF* iff, IFFChunk* chunk, void*, void*);
    // Whether load reads a BMSH of that version.
    static bool readsVersion(uint32_t version) { return version == 1400; }
    // The data of one BMSH of version 1400 (after any level word); 0, or -1 for a malformed chunk
    // (reported, naming the file; the groups read so far are dropped).
    int load1400(IFFChunk* chunk);
    int load_vers1202(IFFChunk* chunk);
    // The groups of MULT versions 1200, 1201 and 1300, after the group count.
    int loadOldGroups(IFFChunk* chunk, uint32_t version);

    void setNumGroups(uint32_t count) { groups.resize(count); }
    void setMaterial(uint32_t group, uint32_t material) { groups[group].material = material; }
    void allocateFatVerts(uint32_t group, uint32_t count);
    // Stores the mask, without the colour bit when texture set 0 is in it.
    void setVertexCompMask(uint32_t mask);
    uint32_t getVertexCompMask() const { return vertexMask; }

    void optimize() override;
    void createDisplayLists() override;
    void computeBoundingSphere();
    void getBoundingSphere(float* radius, vector3* centre) const override;
    void render(const MeshInstance* instance, Mesh::LockType lock, uint32_t lod, float alpha,
                const vector4& colour) override;
    void render(const CompoundStateBlockInstance* shader, float alpha, const vector4& colour);
    void renderSimple();
    void setShaderList(StateBlock_Type type, ShaderList* list) override;
    ShaderList* getShaderList(StateBlock_Type type) const override;

    uint32_t getNumTriGroups() const { return static_cast<uint32_t>(groups.size()); }
    TriGroup& getTriGroup(unsigned long i) { return groups[i]; }
    const TriGroup& getTriGroup(unsigned long i) const { return groups[i]; }

    float boundingRadius = -1.0f;
    vector3 boundingCentre;
    uint32_t vertexMask = 27;
    ShaderList* shaderLists[3] = {nullptr, nullptr, nullptr};
    std::vector<TriGroup> groups;

private:
    int readGroupBody(IFFChunk* chunk, TriGroup& group, int32_t flags);
    int readPrimitiveGroups(IFFChunk* chunk, TriGroup& group);
};

class MultiMesh : public SubMesh {
public:
    static MultiMesh* create();
    ~MultiMesh() override;

    // MULT version 1400: name, parent joint name, level count, then the levels' BMSH chunks (each
    // a level index and that level's data; a level the mesh does not have is passed over).
    int load1400(IFF* iff, IFFChunk* chunk);
    static int handleBMSH(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    // MULT versions 1200, 1201, 1202 and 1300 (reported obsolete, read on).
    int loadObsolete(IFFChunk* chunk, uint32_t version);
    void createLOD(uint32_t count);

    void optimize() override;
    void createDisplayLists() override;
    // When visible: `lod` becomes the working level, which draws.
    void render(const MeshInstance* instance, Mesh::LockType lock, uint32_t lod, float alpha,
                const vector4& colour) override;
    void adjustDetail(float detail, Mesh::LockType lock) override;
    void setShaderList(StateBlock_Type type, ShaderList* list) override;
    ShaderList* getShaderList(StateBlock_Type type) const override;
    void getBoundingSphere(float* radius, vector3* centre) const override;
    int getNumPolys() const override;
    void setMinLOD(float lod) override;
    void setDetailLevel(float level) override;
    // The previous working level.
    uint32_t setWorkingLOD(uint32_t lod);

    BasicMesh* level(uint32_t index) const { return index < levels.size() ? levels[index] : nullptr; }

    std::vector<BasicMesh*> levels;
    // The working level.
    uint32_t currentLevel = 0;
};

// A small stand-alone mesh of the interface (a model file with one SIMP chunk): its vertices until
// it is prepared (then a vertex array of the device's), drawn as lines without indices and as
// triangles with them, and the texture its user lays on it (which its user binds: the mesh's
// drawing binds none).
class SimpleMesh : public Core {
public:
    static constexpr uint32_t kLines = 513;
    static constexpr uint32_t kTriangles = 514;

    ~SimpleMesh() override;
    // Null when the file does not open or its read fails.
    static SimpleMesh* loadSimpleMesh(const char* path);
    // The SIMP body: name, vertices (position, normal, texture set 0), indices. 0, or -1 for a
    // chunk whose counts run past it or whose index is at or above the vertex count (reported,
    // naming the file).
    int import(IFFChunk* chunk);
    // The vertex array of a copy of the vertices (mask 1 without indices, 11 with); frees them.
    void optimize();
    void render(float time);
    uint32_t primitive() const { return indices.empty() ? kLines : kTriangles; }
    int getNumFatVertices() const { return static_cast<int>(vertexCount); }
    // The first vertex, or null after optimizing.
    const FatVertex* getFatVertices() const { return vertices.empty() ? nullptr : vertices.data(); }
    int getNumIndices() const { return static_cast<int>(indices.size()); }
    const int32_t* getIndices() const { return indices.empty() ? nullptr : indices.data(); }
    // The texture by name (a texture file found in the registry's group "def", or an animated
    // texture's ".anim" description); false, leaving the mesh without one, when it does not load.
    bool loadTexture(const char* name);
    // The texture shown at `time` (an animated texture's frame of that time); null without one.
    Texture* getTexture(float time) const;

    std::string name;
    VertexArray* vertexArray = nullptr;
    uint32_t mask = 1;
    uint32_t vertexCount = 0;
    std::vector<FatVertex> vertices;
    std::vector<int32_t> indices;
    // Made and let go by the render objects, which the mesh's geometry does not depend on: the
    // proxy goes with its deleter. It holds a registry reference, so a textured mesh goes before
    // the texture registry does.
    std::shared_ptr<TextureProxy> texture;
};
