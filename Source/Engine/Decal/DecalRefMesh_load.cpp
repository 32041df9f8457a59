// This edition's reference meshes: one SCAR chunk with packed arrays and a grid stored ready for
// lookup, read in one pass; the grid's queries.
#include "Source/Engine/Decal/DecalRefMesh.h"

#include <cmath>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"

namespace {

// One bit per triangle index, shared by every grid; all clear between queries.
std::vector<bool>& Visited()
{
    static std::vector<bool> visited;
    return visited;
}

// `count` records of `size` bytes from pool `pool` (or the chunk); null when the file holds fewer.
const uint8_t* UnspoolRecords(int pool, IFFChunk* chunk, uint32_t count, uint32_t size, std::vector<uint8_t>& scratch)
{
    // The product is taken in 64 bits because the count comes from the file: 0x15555556 records of
    // 12 bytes would wrap to 8 in 32 bits and pass the limit.
    const uint64_t bytes = uint64_t(count) * size;
    if (bytes > 0x7FFFFFFFu)
        return nullptr;
    return HELP_UnspoolView(pool, chunk, static_cast<uint32_t>(bytes), scratch);
}

bool ReadVectors(int pool, IFFChunk* chunk, std::vector<uint8_t>& scratch, std::vector<vector3>& out)
{
    uint32_t count = 0;
    const uint8_t* bytes = nullptr;
    // The count has to be read before UnspoolRecords uses it; `out` is touched only once both have
    // succeeded.
    if (!PMX::ReadU32(chunk, count) || (bytes = UnspoolRecords(pool, chunk, count, 12, scratch)) == nullptr)
        return false;
    PMX::AssignVectors(out, bytes, count);
    return true;
}

DecalRefMesh::Triangle LoadTriangle(const uint8_t* p)
{
    return {{PMX::LoadU16(p), PMX::LoadU16(p + 2), PMX::LoadU16(p + 4)},
            {PMX::LoadU16(p + 6), PMX::LoadU16(p + 8), PMX::LoadU16(p + 10)}};
}

unsigned long CellOf(float p, float low, float high, uint32_t count)
{
    const float extent = high - low;
    if (!(extent > 0.0f) || count == 0)
        return 0;
    const float cell = (p - low) / extent * static_cast<float>(count);
    // Written as a negated comparison so that NaN also ends in cell 0 and never reaches the
    // integer cast.
    if (!(cell > 0.0f))
        return 0;
    const unsigned long index = cell >= static_cast<float>(count) ? count : static_cast<unsigned long>(cell);
    return index < count ? index : count - 1;
}

}  // namespace

// AABBGrid ------------------------------------------------------------------------------------

void AABBGrid::setGrid(unsigned long x, unsigned long y, unsigned long z)
{
    nx = static_cast<uint32_t>(x);
    ny = static_cast<uint32_t>(y);
    nz = static_cast<uint32_t>(z);
    // The old cells were laid out for the old counts; load sizes the new ones after this call.
    cells.clear();
}

void AABBGrid::setMaxVisit(int n)
{
    // The set only grows, so it fits the largest mesh loaded so far and a smaller mesh loaded
    // later does not cut it short.
    if (n > 0 && Visited().size() < static_cast<size_t>(n))
        Visited().resize(static_cast<size_t>(n), false);
}

void AABBGrid::getCell(const vector3& p, unsigned long& x, unsigned long& y, unsigned long& z) const
{
    x = CellOf(p.x, min.x, max.x, nx);
    y = CellOf(p.y, min.y, max.y, ny);
    z = CellOf(p.z, min.z, max.z, nz);
}

// Clamps the sphere's bounding box to the grid's box and looks up the cells of its two corners.
// When it returns 0 the six range values are not written, so callers must test the result first.
int AABBGrid::intersect(const vector3& centre, float radius, unsigned long& x0, unsigned long& x1, unsigned long& y0,
                        unsigned long& y1, unsigned long& z0, unsigned long& z1) const
{
    if (cells.empty())
        return 0;
    vector3 low = centre - vector3(radius, radius, radius);
    vector3 high = centre + vector3(radius, radius, radius);
    for (int axis = 0; axis < 3; ++axis) {
        if (low[axis] > max[axis] || high[axis] < min[axis])
            return 0;
        if (low[axis] < min[axis])
            low[axis] = min[axis];
        if (high[axis] > max[axis])
            high[axis] = max[axis];
    }
    getCell(low, x0, y0, z0);
    getCell(high, x1, y1, z1);
    // Both ends of each range count: x 1 to 3, y 2 to 2 and z 0 to 1 make 3 * 1 * 2 = 6 cells.
    return static_cast<int>((x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1));
}

// A triangle that touches several cells is listed in each of them; its visited bit lets only the
// first one through. The result is the number appended, not the length of the list.
int AABBGrid::intersect(const vector3& centre, float radius, std::vector<unsigned short>& triangles) const
{
    unsigned long x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    if (intersect(centre, radius, x0, x1, y0, y1, z0, z1) == 0)
        return 0;
    const size_t before = triangles.size();
    for (unsigned long z = z0; z <= z1; ++z) {
        for (unsigned long y = y0; y <= y1; ++y) {
            for (unsigned long x = x0; x <= x1; ++x) {
                // x runs fastest, then y, then z: with nx 4 and ny 3, cell (1, 2, 1) is 1 + (2 + 1
                // * 3) * 4 = 21.
                const Cell& cell = cells[x + (y + z * ny) * nx];
                for (uint32_t i = 0; i < cell.count; ++i) {
                    const uint64_t at = uint64_t(cell.first) + i;
                    if (at >= items.size() || items[at] >= triangleCount)
                        continue;
                    setInsert(triangles, items[at]);
                }
            }
        }
    }
    // Has to follow the insertions of each query, since a bit left set would hide that triangle
    // from the next query on any mesh.
    setEnd(triangles);
    return static_cast<int>(triangles.size() - before);
}

void AABBGrid::setInsert(std::vector<unsigned short>& triangles, const unsigned short& triangle)
{
    std::vector<bool>& visited = Visited();
    // A number beyond the visited set is dropped, so setMaxVisit must have covered the mesh's
    // triangles before it is queried.
    if (triangle >= visited.size() || visited[triangle])
        return;
    visited[triangle] = true;
    triangles.push_back(triangle);
}

// Clears only the bits of the listed triangles, so the cost follows the size of the result and not
// that of the largest mesh. The list must still hold everything setInsert added.
void AABBGrid::setEnd(std::vector<unsigned short>& triangles)
{
    std::vector<bool>& visited = Visited();
    for (unsigned short triangle : triangles) {
        if (triangle < visited.size())
            visited[triangle] = false;
    }
}

// Reads the fields strictly in file order, each count before its array. Registration comes last,
// so a load that fails on its data leaves nothing in the registry.
int DecalRefMesh::load(IFF*, IFFChunk* chunk, void* modelNameArg, void*)
{
    modelName = modelNameArg != nullptr ? static_cast<const char*>(modelNameArg) : "";
    if (!PMX::ReadString(chunk, name) || !PMX::ReadString(chunk, parentName) || !PMX::ReadU32(chunk, value) ||
        !PMX::ReadVector3(chunk, boxMin) || !PMX::ReadVector3(chunk, boxMax) ||
        !PMX::ReadVector3(chunk, sphereCentre) || !PMX::ReadF32(chunk, sphereRadius))
        return PMX::Malformed(chunk, "the scar mesh's header is cut off");
    // One buffer serves all loads and is reused from array to array, so each block is copied into
    // its member before the next is read.
    static std::vector<uint8_t> scratch;
    if (!ReadVectors(1, chunk, scratch, vertices))
        return PMX::Malformed(chunk, "more scar vertices than the file holds");
    if (!ReadVectors(1, chunk, scratch, normals))
        return PMX::Malformed(chunk, "more scar normals than the file holds");
    uint32_t triangleCount = 0;
    const uint8_t* records = nullptr;
    if (!PMX::ReadU32(chunk, triangleCount) || (records = UnspoolRecords(2, chunk, triangleCount, 12, scratch)) == nullptr)
        return PMX::Malformed(chunk, "more scar triangles than the file holds");
    PMX::AssignRecords<Triangle, 12, LoadTriangle>(triangles, records, triangleCount);
    // Checking the highest index once covers all triangles, and triangleCorners relies on it when
    // it indexes the vertices unchecked. A mesh without triangles is exempt, as the highest index
    // of 0 would fail against empty arrays.
    uint16_t highestVertex = 0;
    uint16_t highestNormal = 0;
    for (const Triangle& triangle : triangles) {
        for (int i = 0; i < 3; ++i) {
            highestVertex = triangle.vertex[i] > highestVertex ? triangle.vertex[i] : highestVertex;
            highestNormal = triangle.normal[i] > highestNormal ? triangle.normal[i] : highestNormal;
        }
    }
    if (triangleCount != 0 && (highestVertex >= vertices.size() || highestNormal >= normals.size()))
        return PMX::Malformed(chunk, "a scar triangle names a vertex or normal the mesh does not have");
    uint32_t itemCount = 0;
    // The size is tested in 64 bits before itemCount * 2 is formed in 32 bits for the view.
    if (!PMX::ReadU32(chunk, itemCount) || uint64_t(itemCount) * 2 > PMX::BytesLeft(chunk) ||
        (records = PMX::View(chunk, itemCount * 2, scratch)) == nullptr)
        return PMX::Malformed(chunk, "more grid entries than the chunk holds");
    PMX::AssignU16s(grid.items, records, itemCount);
    uint32_t counts[3] = {};
    if (!PMX::ReadU32(chunk, counts[0]) || !PMX::ReadU32(chunk, counts[1]) || !PMX::ReadU32(chunk, counts[2]))
        return PMX::Malformed(chunk, "the grid's size is cut off");
    // Each factor is checked before the next, so that no product wraps.
    uint64_t cellCount = counts[0];
    bool fits = true;
    for (int axis = 1; axis < 3 && fits; ++axis) {
        fits = cellCount <= 0xFFFFFFFFu;
        cellCount *= counts[axis];
    }
    // The loop tests each product only before the next factor, so the last product is tested here.
    // Each cell takes two bytes: 8 by 8 by 4 cells need 512.
    if (!fits || cellCount > 0xFFFFFFFFu || cellCount * 2 > PMX::BytesLeft(chunk))
        return PMX::Malformed(chunk, "more grid cells than the chunk holds");
    // Grid entries are 16-bit triangle numbers: no query visits more than 65536 triangles.
    AABBGrid::setMaxVisit(static_cast<int>(triangleCount < 65536u ? triangleCount : 65536u));
    grid.min = boxMin;
    grid.max = boxMax;
    grid.triangleCount = triangleCount;
    grid.setGrid(counts[0], counts[1], counts[2]);
    grid.cells.resize(static_cast<size_t>(cellCount));
    records = PMX::View(chunk, static_cast<uint32_t>(cellCount * 2), scratch);
    uint64_t total = 0;
    // The file stores only each cell's entry count; the start is the running sum. Counts 3, 0, 2
    // give starts 0, 3, 3 and a total of 5.
    for (size_t i = 0; i < grid.cells.size(); ++i) {
        grid.cells[i].first = static_cast<uint32_t>(total);
        grid.cells[i].count = PMX::LoadU16(records + 2 * i);
        total += grid.cells[i].count;
    }
    if (total > itemCount)
        return PMX::Malformed(chunk, "the grid's cells list more entries than it has");
    // Older chunks keep 0. The CRC is part of the registry name, so it must be settled before
    // Register.
    crc = 0;
    if (chunk->version >= 2015 && !PMX::ReadI32(chunk, crc))
        return PMX::Malformed(chunk, "the CRC is cut off");
    // Without a registry the mesh still loads and works, but cannot be found by name.
    if (DecalRefMeshRegistry* registry = DecalRefMeshRegistry::Instance()) {
        if (!registry->Register(this))
            return PMX::kMalformed;
        // Set only after success, as the destructor unregisters on this flag.
        registered = true;
    }
    return 0;
}

int DecalRefMesh::intersect(const vector3& centre, float radius, std::vector<unsigned short>& out) const
{
    // Spheres that just touch go on to the grid.
    if ((centre - sphereCentre).length() > sphereRadius + radius)
        return 0;
    out.clear();
    grid.intersect(centre, radius, out);
    // The grid yields every triangle of the covered cells, including some the sphere does not
    // reach, so the count is taken after this.
    pruneOutsideTris(centre, radius, out);
    return static_cast<int>(out.size());
}

// The pointers lead into the vertex array and hold only while it is unchanged.
bool DecalRefMesh::triangleCorners(unsigned short t, const vector3*& a, const vector3*& b, const vector3*& c) const
{
    if (t >= triangles.size())
        return false;
    const Triangle& triangle = triangles[t];
    a = &vertices[triangle.vertex[0]];
    b = &vertices[triangle.vertex[1]];
    c = &vertices[triangle.vertex[2]];
    return true;
}
