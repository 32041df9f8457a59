// The geometry of a parent mesh: sub-meshes (one per MULT chunk of the model file, each with its
// levels of detail) and their levels, basic meshes of triangle groups (one per BMSH chunk); and the
// simple meshes of the interface (a model file with one SIMP chunk).
//
// A level takes the bounds of its vertex positions as it reads them and keeps its indices for the
// triangle counts. With a device (MeshDevice) each group also keeps its vertices until the level is
// prepared (optimize), which builds one vertex array per group and frees them; drawing binds the
// drawing instance's surface of each group and draws the group once per layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/Render/Objects/Mesh.h"

class IFF;
class IFFChunk;
class MeshInstance;

class SubMesh : public Core {
public:
    virtual void adjustDetail(float) {}
    virtual void render(const MeshInstance*, uint32_t, float) {}
    virtual void optimize() {}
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
    // PrimitiveType of a triangle list.
    static constexpr uint32_t kTriangleList = 514;

    struct TriGroup {
        struct PrimitiveGroup {
            uint32_t type = kTriangleList;
            std::vector<uint16_t> indices;
        };
        int32_t surfaceIndex = -1;
        int32_t vertexCount = 0;
        // From reading until the vertex array is built (with a device only).
        std::vector<FatVertex> vertices;
        dynHandle vertexArray;
        std::vector<PrimitiveGroup> primitiveGroups;

        // Builds the vertex array of the vertices and the first primitive group's indices (an
        // earlier one is destroyed; none without vertices) and frees the vertices.
        void createVAO(uint32_t format);
        // Draws the vertex array when it is valid.
        void render(float time) const;
        void doRenderSimple() const;
        int32_t primitive() const;
    };

    static BasicMesh* create();
    ~BasicMesh() override;

    // Reads a BMSH body after its level index: versions 1400 and 1401. 0, or the nonzero result
    // that ends the parse (reported) for another version or malformed data.
    int load(IFF* iff, IFFChunk* chunk, void*, void*);
    // Whether load reads a BMSH of that version.
    static bool readsVersion(uint32_t version) { return version == 1400 || version == 1401; }
    int load140x(IFFChunk* chunk, uint32_t version);

    // The box from `low` to `high` of `count` positions, and the sphere about its centre that
    // holds them (radius at least 1; about the origin when there are none).
    void takeBounds(const vector3& low, const vector3& high, const vector3* positions, size_t count);
    // Gives a level that read no BMSH chunk the bounds of no positions (a level read has them),
    // then builds every group's vertex array.
    void optimize() override;
    // Each group with the instance's surface for its surface index, once per layer of key 0.
    void render(const MeshInstance* instance, uint32_t lod, float time) override;
    // Each group's vertex array, no surface bound.
    void renderSimple() const;
    void getBoundingSphere(float* radius, vector3* centre) const override;
    bool getBoundingBox(vector3& min, vector3& max) const;
    // Sum over groups and primitive groups of index count / 3.
    int getNumPolys() const override;
    uint32_t getNumTriGroups() const { return static_cast<uint32_t>(groups.size()); }
    const TriGroup& getTriGroup(unsigned long i) const { return groups[i]; }

    float boundingRadius = -1.0f;
    vector3 boundingCentre;
    vector3 boxMin;
    vector3 boxMax;
    bool hasBox = false;
    bool boundsTaken = false;
    uint32_t vertexFormat = 27;
    std::vector<TriGroup> groups;
};

class MultiMesh : public SubMesh {
public:
    static MultiMesh* create();
    ~MultiMesh() override;

    // Reads a MULT body: name, parent name, level count, then the BMSH chunks of the levels.
    int load(IFF* iff, IFFChunk* chunk, void*, void*);
    int load1400(IFF* iff, IFFChunk* chunk);
    void createLOD(uint32_t count);
    static int handleBMSH(IFF* iff, IFFChunk* chunk, void* mesh, void*);

    void optimize() override;
    // When visible: makes `lod` the current level and draws it (nothing for a level it lacks).
    void render(const MeshInstance* instance, uint32_t lod, float time) override;
    // The current level's.
    void adjustDetail(float detail) override;
    void getBoundingSphere(float* radius, vector3* centre) const override;
    int getNumPolys() const override;
    void setMinLOD(float lod) override;
    void setDetailLevel(float level) override;

    BasicMesh* level(uint32_t index) const { return index < levels.size() ? levels[index] : nullptr; }

    uint32_t currentLevel = 0;
    std::vector<BasicMesh*> levels;
};

// A small stand-alone mesh for the interface: vertices and indices kept for its whole life (the
// interface reads them), one vertex array, one texture by name.
class SimpleMesh : public Core {
public:
    static constexpr uint32_t kLines = 513;
    static constexpr uint32_t kTriangles = 514;

    ~SimpleMesh() override;
    // Null when the file does not open or its read fails.
    static SimpleMesh* loadSimpleMesh(const char* path);
    // Reads a SIMP chunk: name, vertices (position, normal, texture coordinate 0), indices (a
    // negative count stands for its absolute value). 0, or the result that ends the parse
    // (reported) for data that runs past the chunk.
    int import(IFFChunk* chunk);
    // The vertex array of every vertex and index (format 1 without indices, 11 with).
    void optimize();
    // Lines without indices, triangles with.
    void render(float time) const;
    uint32_t primitive() const { return indices.empty() ? kLines : kTriangles; }
    int getNumFatVertices() const { return static_cast<int>(vertices.size()); }
    const FatVertex* getFatVertices() const { return vertices.empty() ? nullptr : vertices.data(); }
    int getNumIndices() const { return static_cast<int>(indices.size()); }
    const uint16_t* getIndices() const { return indices.empty() ? nullptr : indices.data(); }

    std::string name;
    std::vector<uint16_t> indices;
    uint32_t vertexFormat = 1;
    std::vector<FatVertex> vertices;
    dynHandle vertexArray;
};
