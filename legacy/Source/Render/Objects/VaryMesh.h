// A progressive mesh: a triangle mesh at full detail with an ordered list of edge collapses.
// Applying collapses in order hides faces (collapses remove faces from the end of the face list,
// so the drawn faces are always a prefix) and redirects face corners; undoing them restores the
// detail. A detail between 0 and 1 is quantized to 65 steps and mapped to a number of applied
// collapses; the triangle lists per material of the ten most recently used steps are cached.
//
// The triangle lists are built without a device; the vertex array and the drawing are the
// device's (MeshDevice). Drawing is always at full detail.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Source/Render/Objects/BasicMesh.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class VaryMesh : public SubMesh {
public:
    struct Wedge {
        float position[3] = {0, 0, 0};
        float normal[3] = {0, 0, 0};
        float uv[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        // Red in the top byte, alpha in the low byte.
        uint32_t colour = 0;
    };
    struct Face {
        int32_t material = 0;
        int32_t wedges[3] = {0, 0, 0};
        // Changed by fix-ups of kind 2, not drawn.
        int32_t second[3] = {0, 0, 0};
        bool hidden = false;
    };
    struct Fixup {
        int32_t kind = 0;
        // Face index in the low 28 bits, corner in the top 4.
        int32_t target = 0;
        int32_t oldValue = 0;
        int32_t newValue = 0;
    };
    struct Collapse {
        std::vector<Fixup> fixups;
    };
    struct CommandStruct {
        uint32_t time = 0;
        std::vector<int32_t> triangles;
        bool built = false;
        int32_t rangeFirst = 0;
        int32_t rangeCount = 0;
        Mesh::LockType lock = 0;
    };

    static VaryMesh* create();
    ~VaryMesh() override;

    // The VARY chunk after the two names; 0, or -1 (reported, naming the file) when its counts run
    // past the chunk or an index points outside its table.
    int load(IFFChunk* chunk);
    void alloc(uint32_t wedges, uint32_t faces, uint32_t collapses);

    void optimize() override;
    void adjustDetail(float detail, Mesh::LockType lock) override;
    using SubMesh::render;
    // Its own drawing, always at full detail; the sub-mesh draw call draws nothing for it.
    virtual void render(const MeshInstance* instance, Mesh::LockType lock, uint32_t, float, float);
    void removeDetail(int32_t n);
    void addDetail(int32_t n);
    // The list of the present faces per material (the current triangles) and its vertex range.
    std::vector<int32_t> tri();
    void computeBoundingSphere(float* radius, vector3* centre) const;
    void getBoundingSphere(float* radius, vector3* centre) const override;
    int getNumPolys() const override { return static_cast<int>(faces.size()); }
    void setShaderList(StateBlock_Type type, ShaderList* list) override;
    ShaderList* getShaderList(StateBlock_Type type) const override;
    void setMinLOD(float lod) override { minimumDetail = lod; }
    void setDetailLevel(float level) override { detailLevel = level; }
    void flushCache();
    void clearMatLUT() { materialFaces.clear(); }
    // The number of materials: the base shader list's length (the largest material of the faces
    // plus one without one).
    uint32_t materialCount() const;

    std::vector<Wedge> wedges;
    std::vector<Face> faces;
    std::vector<Collapse> collapses;
    ShaderList* shaderLists[3] = {nullptr, nullptr, nullptr};
    stdext::MSVC2012::hash_map<int, CommandStruct> cache;
    float boundingRadius = 1.0f;
    vector3 boundingCentre;
    float detailSteps = 64.0f;
    float stepSize = 1.0f / 64.0f;
    uint32_t cacheLimit = 10;
    int32_t collapseIndex = 0;
    int32_t level = 0;
    int32_t visibleFaces = 0;
    int32_t uvSets = 0;
    float lastDetail = -1.0f;
    float minimumDetail = 0.0f;
    float detailLevel = 1.0f;
    std::vector<int32_t> drawOrder;
    // Per material: the count, its faces in ascending order, -1; empty for one without faces.
    std::vector<std::vector<int32_t>> materialFaces;
    VertexArray* vertexArray = nullptr;
    // The cached list in use (the cache's), null when none.
    const std::vector<int32_t>* currentTriangles = nullptr;
    int32_t rangeFirst = 0;
    int32_t rangeCount = 0;
    // The vertices of the wedges, built by optimize for the device's vertex array.
    std::vector<FatVertex> vertices;
    uint32_t vertexMask = 7;

    // Detail adjustments made by every progressive mesh.
    static uint32_t s_time;
};
