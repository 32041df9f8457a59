// A battle-scar reference mesh of a legacy model: the low-detail copy of one part of the hull that
// scars are cut from, read from one form BSRM of the model file (description, sphere, box,
// triangles, normals and a uniform grid of cells listing the triangles that touch each), hung on
// the joint its parent name gives (which owns it) and entered in the registry under a name unique
// across all models.
//
// Queries share process-wide scratch state (the visited bits, the candidate and cell vectors):
// one thread at a time, the game thread, as the loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Mathlib/vector3.h"

class IFF;
class IFFChunk;

// A uniform grid over a box whose cells list items (triangle numbers of type T). Filled cell by
// cell after setGrid, then flattened once by optimize; the queries read the flat list.
template <class T>
class AABBGrid {
public:
    // The flat list's positions and counts are 16-bit: it holds fewer entries than this.
    static constexpr uint32_t kMaxEntries = 65536;

    AABBGrid(const vector3& min, const vector3& max) : m_min(min), m_max(max) {}

    // Stores the counts, drops every cell and the flat list, makes nx * ny * nz empty cells.
    void setGrid(unsigned long nx, unsigned long ny, unsigned long nz);
    // The cell to fill before optimize (cell number (y + z * ny) * nx + x).
    std::vector<T>& cell(unsigned long x, unsigned long y, unsigned long z);
    // Flattens the cells into one list and grows the shared visited bits to cover the largest item.
    // False, changing nothing, when the cells hold kMaxEntries entries or more.
    bool optimize();
    // The cell's items: its own list before optimize, after it a shared vector holding its slice.
    const std::vector<T>& get(unsigned long x, unsigned long y, unsigned long z) const;
    // The cell of a point, each axis limited to its last cell.
    void getCell(const vector3& p, unsigned long& x, unsigned long& y, unsigned long& z) const;
    // The inclusive cell range the sphere's box covers, its corners clamped into the grid's box;
    // the number of cells, 0 when the sphere's box misses the grid's box.
    int intersect(const vector3& point, float radius, unsigned long& x0, unsigned long& y0, unsigned long& z0,
                  unsigned long& x1, unsigned long& y1, unsigned long& z1) const;
    // Appends the items of those cells, z then y then x, each once in first-seen order; the
    // number appended.
    int intersect(const vector3& point, float radius, std::vector<T>& out) const;
    // Appends the item when its visited bit is clear and sets the bit.
    static void setInsert(std::vector<T>& out, const T& item);
    // Clears the bits of every item in the list.
    static void setEnd(std::vector<T>& out);
    // The number of bits the shared visited set holds.
    static size_t visitedSize();

    const vector3& min() const { return m_min; }
    const vector3& max() const { return m_max; }
    uint32_t nx() const { return m_nx; }
    uint32_t ny() const { return m_ny; }
    uint32_t nz() const { return m_nz; }
    bool optimized() const { return m_optimized; }
    // The flat list (after optimize) and the largest item in it.
    const std::vector<T>& flat() const { return m_flat; }
    uint32_t largest() const { return m_largest; }

private:
    struct Range {
        uint16_t first = 0;
        uint16_t count = 0;
    };

    size_t CellNumber(unsigned long x, unsigned long y, unsigned long z) const
    {
        return (size_t(y) + size_t(z) * m_ny) * m_nx + x;
    }

    vector3 m_min;
    vector3 m_max;
    uint32_t m_nx = 0;
    uint32_t m_ny = 0;
    uint32_t m_nz = 0;
    bool m_optimized = false;
    std::vector<T> m_flat;
    std::vector<Range> m_ranges;
    std::vector<std::vector<T>> m_cells;
    uint32_t m_largest = 0;
};

class DecalRefMesh {
public:
    DecalRefMesh() = default;
    // Leaves the registry when it is registered.
    ~DecalRefMesh();
    DecalRefMesh(const DecalRefMesh&) = delete;
    DecalRefMesh& operator=(const DecalRefMesh&) = delete;

    // Reads one form BSRM and registers the mesh; `modelName` is a const char*. 0, or a nonzero
    // code (a fatal report naming the file and the model) when a chunk is cut off, a count goes
    // beyond its chunk, an index names a vertex, normal or triangle the mesh lacks, the grid comes
    // before the box or holds 65536 entries or more, the description is missing, or the registry
    // refuses the name.
    int load(IFF* iff, IFFChunk* chunk, void* modelName, void*);

    const char* getModelName() const;
    const char* getName() const;
    const char* getParentName() const;
    // Always 0 in this edition.
    int getCRC() const { return crc; }
    uint32_t getValue() const { return value; }
    const std::vector<vector3>& getVertices() const;
    const std::vector<vector3>& getNormals() const;
    // Three per triangle.
    const std::vector<unsigned short>& getVertIndices() const { return vertIndices; }
    const std::vector<unsigned short>& getNormIndices() const { return normIndices; }
    // Null without a grid chunk.
    const AABBGrid<unsigned short>* getGrid() const { return grid.get(); }
    const vector3& getSphereCentre() const { return sphereCentre; }
    float getSphereRadius() const { return sphereRadius; }
    const vector3& getBoxMin() const { return boxMin; }
    const vector3& getBoxMax() const { return boxMax; }
    bool isRegistered() const { return registered; }

    // The triangles that may meet the sphere, pruned to those that do; their number. A sphere
    // beyond the mesh's own sphere gives 0 and leaves the list as it was. Without a grid every
    // triangle is a candidate.
    int intersect(const vector3& point, float radius, std::vector<unsigned short>& triangles) const;
    // Keeps only the listed triangles that meet the sphere.
    void pruneOutsideTris(const vector3& centre, float radius, std::vector<unsigned short>& list) const;

private:
    bool triangleCorners(unsigned short t, const vector3*& a, const vector3*& b, const vector3*& c) const;

    static int Handle_DESC(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    static int Handle_BSPH(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    static int Handle_BBOX(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    static int Handle_TRIS(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    static int Handle_VNRM(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    static int Handle_SSUB(IFF* iff, IFFChunk* chunk, void* mesh, void*);
    int Refuse(const IFFChunk* chunk, const char* what) const;
    int ReadIndexedVectors(IFFChunk* chunk, const char* what, const char* whats, std::vector<vector3>& vectors,
                           std::vector<unsigned short>& indices) const;

    std::string modelName;
    std::string name;
    std::string parentName;
    uint32_t value = 0;
    int32_t crc = 0;
    vector3 sphereCentre;
    float sphereRadius = 0.0f;
    vector3 boxMin;
    vector3 boxMax;
    std::vector<vector3> vertices;
    std::vector<unsigned short> vertIndices;
    std::vector<vector3> normals;
    std::vector<unsigned short> normIndices;
    std::unique_ptr<AABBGrid<unsigned short>> grid;
    bool registered = false;
    // While loading: which chunks were read.
    bool described = false;
    bool boxed = false;
    bool normalsRead = false;
};
