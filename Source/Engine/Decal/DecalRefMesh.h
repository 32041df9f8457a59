// Battle-scar reference meshes: a simplified copy of one part of a model's surface, read from a
// SCAR chunk of its model file, with a uniform grid over its box whose cells list the triangles
// that touch them, so that the triangles near a hit are found quickly. Each mesh hangs on the
// joint its parent name gives (which owns it) and is entered in the registry under a name unique
// across all models.
//
// Queries share process-wide scratch state (the visited set): one thread at a time, the game
// thread, as the loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Mathlib/vector3.h"

class IFF;
class IFFChunk;

class AABBGrid {
public:
    struct Cell {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    // Sets the cell counts and frees the cells; the items stay.
    void setGrid(unsigned long nx, unsigned long ny, unsigned long nz);
    // Grows the shared visited set to n bits (all clear) when it is smaller.
    static void setMaxVisit(int n);
    // The cell of a point inside the box.
    void getCell(const vector3& p, unsigned long& x, unsigned long& y, unsigned long& z) const;
    // The cell range the sphere's box covers and the number of cells in it; 0 when it misses.
    int intersect(const vector3& centre, float radius, unsigned long& x0, unsigned long& x1, unsigned long& y0,
                  unsigned long& y1, unsigned long& z0, unsigned long& z1) const;
    // Appends the triangles of those cells, each once.
    int intersect(const vector3& centre, float radius, std::vector<unsigned short>& triangles) const;
    static void setInsert(std::vector<unsigned short>& triangles, const unsigned short& triangle);
    static void setEnd(std::vector<unsigned short>& triangles);

    vector3 min;
    vector3 max;
    uint32_t nx = 0;
    uint32_t ny = 0;
    uint32_t nz = 0;
    std::vector<Cell> cells;  // cell (x, y, z) at x + (y + z * ny) * nx
    std::vector<uint16_t> items;
    // Items at or beyond this are not triangles of the mesh and are passed over.
    uint32_t triangleCount = 0;
};

class DecalRefMesh {
public:
    struct Triangle {
        uint16_t vertex[3];
        uint16_t normal[3];
    };

    DecalRefMesh() = default;
    // Leaves the registry when it is registered.
    ~DecalRefMesh();
    DecalRefMesh(const DecalRefMesh&) = delete;
    DecalRefMesh& operator=(const DecalRefMesh&) = delete;

    // Reads a SCAR body (version above 2013; the CRC from version 2015 on) and registers the
    // mesh. `modelName` is a const char*. 0, or a nonzero code (reported, naming the file) when
    // the data is cut off or inconsistent or the registry refuses the name.
    int load(IFF* iff, IFFChunk* chunk, void* modelName, void*);

    const char* getModelName() const;
    const char* getName() const;
    const char* getParentName() const;
    int getCRC() const { return crc; }
    uint32_t getValue() const { return value; }
    const std::vector<vector3>& getVertices() const;
    const std::vector<vector3>& getNormals() const;
    const std::vector<Triangle>& getTriangles() const { return triangles; }
    const AABBGrid& getGrid() const { return grid; }
    const vector3& getSphereCentre() const { return sphereCentre; }
    float getSphereRadius() const { return sphereRadius; }

    // The triangles that meet the sphere; their number. A sphere beyond the mesh's own sphere
    // leaves the list as it was and gives 0.
    int intersect(const vector3& centre, float radius, std::vector<unsigned short>& out) const;
    // Keeps only the listed triangles that meet the sphere.
    void pruneOutsideTris(const vector3& centre, float radius, std::vector<unsigned short>& list) const;

private:
    // The corners of triangle t; false when the mesh has no such triangle.
    bool triangleCorners(unsigned short t, const vector3*& a, const vector3*& b, const vector3*& c) const;

    std::string modelName;
    std::string name;
    std::string parentName;
    int32_t crc = 0;
    uint32_t value = 0;
    vector3 sphereCentre;
    float sphereRadius = 0.0f;
    vector3 boxMin;
    vector3 boxMax;
    std::vector<vector3> vertices;
    std::vector<vector3> normals;
    std::vector<Triangle> triangles;
    AABBGrid grid;
    bool registered = false;
};
