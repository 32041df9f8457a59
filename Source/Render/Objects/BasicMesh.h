// The geometry of a parent mesh: sub-meshes (one per MULT chunk of the model file, each with its
// levels of detail) and their levels, basic meshes of triangle groups (one per BMSH chunk).
//
// This build reads the geometry without a graphics device: a level takes the bounds of its vertex
// positions as it reads them (keeping no positions) and keeps its indices for the triangle counts;
// drawing comes with the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
        std::vector<PrimitiveGroup> primitiveGroups;
    };

    static BasicMesh* create();

    // Reads a BMSH body after its level index: versions 1400 and 1401. 0, or the nonzero result
    // that ends the parse (reported) for another version or malformed data.
    int load(IFF* iff, IFFChunk* chunk, void*, void*);
    int load140x(IFFChunk* chunk, uint32_t version);

    // The box from `low` to `high` of `count` positions, and the sphere about its centre that
    // holds them (radius at least 1; about the origin when there are none).
    void takeBounds(const vector3& low, const vector3& high, const vector3* positions, size_t count);
    // Gives a level that read no BMSH chunk the bounds of no positions; a level read has them.
    void optimize() override;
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
