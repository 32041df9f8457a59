// The legacy edition's reference meshes: a form of six chunks read with the model, separate vertex
// and normal index lists, and a grid read one cell list at a time and flattened once.
#include "Source/Engine/Decal/DecalRefMesh.h"

#include <string>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"

namespace {

// One bit per triangle number, shared by every grid; all clear between queries.
std::vector<bool>& Visited()
{
    static std::vector<bool> visited;
    return visited;
}

// The candidates of DecalRefMesh::intersect, reused so that lookups stop allocating once grown.
std::vector<unsigned short>& Candidates()
{
    static std::vector<unsigned short> candidates;
    return candidates;
}

// Maps a coordinate to a cell number along one axis, clamped at both ends. With 4 cells over 0 to
// 10, p = 7 gives 2.8 and so cell 2, while p = 10 gives 4.0 and is pulled back to cell 3. The
// negated comparisons send a NaN to cell 0, because converting it to an integer is undefined.
unsigned long CellOf(float p, float low, float high, uint32_t count)
{
    const float extent = high - low;
    if (count == 0 || !(extent > 0.0f))
        return 0;
    const float cell = (p - low) / extent * static_cast<float>(count);
    if (!(cell > 0.0f))
        return 0;
    if (cell >= static_cast<float>(count))
        return count - 1;
    return static_cast<unsigned long>(cell);
}

// `count` records of `size` bytes each from the chunk; null when it holds fewer.
const uint8_t* ViewRecords(IFFChunk* chunk, uint32_t count, uint32_t size, std::vector<uint8_t>& scratch)
{
    // The product is taken in 64 bits because the count comes from the file: 2147483648 records of
    // 2 bytes would come to 0 in 32 bits and pass the test below.
    const uint64_t bytes = uint64_t(count) * size;
    if (bytes > PMX::BytesLeft(chunk))
        return nullptr;
    return PMX::View(chunk, static_cast<uint32_t>(bytes), scratch);
}

// A count of 12-byte vectors and the vectors; false when the chunk holds fewer.
bool ReadVectorList(IFFChunk* chunk, std::vector<vector3>& out, std::vector<uint8_t>& scratch)
{
    uint32_t count = 0;
    const uint8_t* bytes = nullptr;
    if (!PMX::ReadU32(chunk, count) || (bytes = ViewRecords(chunk, count, 12, scratch)) == nullptr)
        return false;
    PMX::AssignVectors(out, bytes, count);
    return true;
}

// A count of 16-bit indices and the indices; false when the chunk holds fewer.
bool ReadIndexList(IFFChunk* chunk, std::vector<unsigned short>& out, std::vector<uint8_t>& scratch)
{
    uint32_t count = 0;
    const uint8_t* bytes = nullptr;
    if (!PMX::ReadU32(chunk, count) || (bytes = ViewRecords(chunk, count, 2, scratch)) == nullptr)
        return false;
    PMX::AssignU16s(out, bytes, count);
    return true;
}

// An empty list passes whatever the limit. With 4 vectors, index 3 passes and index 4 fails.
bool AllBelow(const std::vector<unsigned short>& indices, size_t limit)
{
    for (unsigned short index : indices) {
        if (index >= limit)
            return false;
    }
    return true;
}

}  // namespace

// AABBGrid ------------------------------------------------------------------------------------

template <class T>
void AABBGrid<T>::setGrid(unsigned long nx, unsigned long ny, unsigned long nz)
{
    // Starts the grid over: the flattened form is dropped and every cell gets an empty list, to be
    // filled through cell() and then flattened by optimize().
    m_nx = static_cast<uint32_t>(nx);
    m_ny = static_cast<uint32_t>(ny);
    m_nz = static_cast<uint32_t>(nz);
    m_optimized = false;
    m_flat.clear();
    m_ranges.clear();
    m_cells.clear();
    m_largest = 0;
    // The list was cleared above, so the resize creates only empty cells. The cast makes the
    // multiplication run in size_t; the caller has to keep the product within reason, as
    // Handle_SSUB does against the chunk's size.
    m_cells.resize(size_t(nx) * ny * nz);
}

// For filling only, between setGrid and optimize: optimize frees m_cells, so a reference from here
// does not outlive it.
template <class T>
std::vector<T>& AABBGrid<T>::cell(unsigned long x, unsigned long y, unsigned long z)
{
    return m_cells[CellNumber(x, y, z)];
}

// Packs the cell lists end to end into m_flat and keeps a start and count for each cell. Cells {3,
// 5}, {} and {5} become 3, 5, 5 with ranges (0, 2), (2, 0) and (2, 1), and the largest item is 5.
// Run it once after filling, since it empties the lists it reads.
template <class T>
bool AABBGrid<T>::optimize()
{
    size_t total = 0;
    for (const std::vector<T>& items : m_cells)
        total += items.size();
    // Tested before anything is changed, so a refused grid still answers from its cell lists. The
    // limit is also what lets the starts and counts below be stored in 16 bits.
    if (total >= kMaxEntries)
        return false;
    m_flat.clear();
    m_flat.reserve(total);
    m_ranges.assign(m_cells.size(), Range());
    m_largest = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        m_ranges[i].first = static_cast<uint16_t>(m_flat.size());
        m_ranges[i].count = static_cast<uint16_t>(m_cells[i].size());
        for (const T& item : m_cells[i]) {
            m_flat.push_back(item);
            m_largest = uint32_t(item) > m_largest ? uint32_t(item) : m_largest;
        }
    }
    // The set must hold the largest item's own bit: a set sized to the item alone loses it when
    // the item falls on a word boundary.
    std::vector<bool>& visited = Visited();
    // The set only ever grows here, as other grids may need its higher bits, and the new bits
    // start clear as queries expect.
    if (!m_flat.empty() && visited.size() < size_t(m_largest) + 1)
        visited.resize(size_t(m_largest) + 1, false);
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::vector<T>>().swap(m_cells);
    m_optimized = true;
    return true;
}

template <class T>
const std::vector<T>& AABBGrid<T>::get(unsigned long x, unsigned long y, unsigned long z) const
{
    // One buffer for all grids of this item type: after optimize() the returned reference shows
    // the cell only until the next get() on any of them. Before it, the reference is to the cell's
    // own list.
    static std::vector<T> result;
    if (!m_optimized)
        return m_cells[CellNumber(x, y, z)];
    const Range& range = m_ranges[CellNumber(x, y, z)];
    result.assign(m_flat.begin() + range.first, m_flat.begin() + range.first + range.count);
    return result;
}

// A point outside the box gets the nearest border cell, because CellOf clamps each axis.
template <class T>
void AABBGrid<T>::getCell(const vector3& p, unsigned long& x, unsigned long& y, unsigned long& z) const
{
    x = CellOf(p.x, m_min.x, m_max.x, m_nx);
    y = CellOf(p.y, m_min.y, m_max.y, m_ny);
    z = CellOf(p.z, m_min.z, m_max.z, m_nz);
}

// Finds the inclusive block of cells touched by the cube around the sphere and returns how many
// there are; on 0 the outputs may be unset. In a box from 0 to 10 with 4 cells an axis, a point at
// 5 with radius 1 spans 4 to 6, so cells 1 and 2 on each axis, 8 in all.
template <class T>
int AABBGrid<T>::intersect(const vector3& point, float radius, unsigned long& x0, unsigned long& y0,
                           unsigned long& z0, unsigned long& x1, unsigned long& y1, unsigned long& z1) const
{
    if (m_nx == 0 || m_ny == 0 || m_nz == 0)
        return 0;
    vector3 low = point - vector3(radius, radius, radius);
    vector3 high = point + vector3(radius, radius, radius);
    for (int axis = 0; axis < 3; ++axis) {
        // A cube that just touches the box still counts. Written as negations, the tests also turn
        // away a NaN coordinate or radius.
        if (!(low[axis] <= m_max[axis]) || !(high[axis] >= m_min[axis]))
            return 0;
        low[axis] = low[axis] < m_min[axis] ? m_min[axis] : low[axis];
        high[axis] = high[axis] > m_max[axis] ? m_max[axis] : high[axis];
    }
    getCell(low, x0, y0, z0);
    getCell(high, x1, y1, z1);
    return static_cast<int>((x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1));
}

// Appends the items of the touched cells, each once even when a triangle lies in several cells,
// and returns how many were added. What out held before is kept but not compared with, so pass an
// empty list to get one without duplicates.
template <class T>
int AABBGrid<T>::intersect(const vector3& point, float radius, std::vector<T>& out) const
{
    unsigned long x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    if (intersect(point, radius, x0, y0, z0, x1, y1, z1) == 0)
        return 0;
    const size_t before = out.size();
    for (unsigned long z = z0; z <= z1; ++z) {
        for (unsigned long y = y0; y <= y1; ++y) {
            for (unsigned long x = x0; x <= x1; ++x) {
                if (m_optimized) {
                    const Range& range = m_ranges[CellNumber(x, y, z)];
                    for (uint32_t i = 0; i < range.count; ++i)
                        setInsert(out, m_flat[size_t(range.first) + i]);
                } else {
                    for (const T& item : m_cells[CellNumber(x, y, z)])
                        setInsert(out, item);
                }
            }
        }
    }
    // Has to follow every collection: a bit left set in the shared set would hide that triangle
    // from the next query, on this grid or another.
    setEnd(out);
    return static_cast<int>(out.size() - before);
}

template <class T>
void AABBGrid<T>::setInsert(std::vector<T>& out, const T& item)
{
    std::vector<bool>& visited = Visited();
    // optimize() sizes the set for a flattened grid; this covers a grid queried straight from its
    // cell lists. Item 64 needs 65 bits.
    if (size_t(item) >= visited.size())
        visited.resize(size_t(item) + 1, false);
    if (visited[item])
        return;
    visited[item] = true;
    out.push_back(item);
}

// Clears only the bits of the items listed, so the cost follows the size of the result and not
// that of the set.
template <class T>
void AABBGrid<T>::setEnd(std::vector<T>& out)
{
    std::vector<bool>& visited = Visited();
    for (const T& item : out) {
        if (size_t(item) < visited.size())
            visited[item] = false;
    }
}

template <class T>
size_t AABBGrid<T>::visitedSize()
{
    return Visited().size();
}

// The template's bodies are in this source file, so other files can link only against the item
// types instantiated here.
template class AABBGrid<unsigned short>;

// DecalRefMesh --------------------------------------------------------------------------------

int DecalRefMesh::Refuse(const IFFChunk* chunk, const char* what) const
{
    const std::string text = "the battle-scar mesh (" + name + ") of the model (" + modelName + "): " + what;
    return PMX::Malformed(chunk, text.c_str());
}

int DecalRefMesh::Handle_DESC(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    if (!PMX::ReadString(chunk, mesh->name) || !PMX::ReadString(chunk, mesh->parentName) ||
        !PMX::ReadU32(chunk, mesh->value))
        return mesh->Refuse(chunk, "its description is cut off");
    mesh->crc = 0;
    // Set only once all three fields were read; load() refuses a mesh that never gets here.
    mesh->described = true;
    return 0;
}

int DecalRefMesh::Handle_BSPH(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    if (!PMX::ReadVector3(chunk, mesh->sphereCentre) || !PMX::ReadF32(chunk, mesh->sphereRadius))
        return mesh->Refuse(chunk, "its bounding sphere is cut off");
    return 0;
}

int DecalRefMesh::Handle_BBOX(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    if (!PMX::ReadVector3(chunk, mesh->boxMin) || !PMX::ReadVector3(chunk, mesh->boxMax))
        return mesh->Refuse(chunk, "its bounding box is cut off");
    // Lets Handle_SSUB build its grid, which takes its extent from this box.
    mesh->boxed = true;
    return 0;
}

// A count of vectors, the vectors, a count of indices and the indices, each index naming one of the
// vectors; 0, or the refusal naming what (`what`, plural `whats`) went wrong.
int DecalRefMesh::ReadIndexedVectors(IFFChunk* chunk, const char* what, const char* whats,
                                     std::vector<vector3>& vectors, std::vector<unsigned short>& indices) const
{
    // Kept between calls to reuse its memory, and shared by all meshes, so two meshes cannot be
    // read at the same time.
    static std::vector<uint8_t> scratch;
    const std::string kind = what;
    if (!ReadVectorList(chunk, vectors, scratch))
        return Refuse(chunk, ("it counts more " + std::string(whats) + " than its chunk holds").c_str());
    if (!ReadIndexList(chunk, indices, scratch))
        return Refuse(chunk, ("it counts more " + kind + " indices than its chunk holds").c_str());
    // This is what allows triangleCorners to index the vertices without a test of its own.
    if (!AllBelow(indices, vectors.size()))
        return Refuse(chunk, ("it has a " + kind + " index at or above its " + kind + " count").c_str());
    return 0;
}

int DecalRefMesh::Handle_TRIS(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    if (const int result = mesh->ReadIndexedVectors(chunk, "vertex", "vertices", mesh->vertices, mesh->vertIndices))
        return result;
    // Triangle numbers are 16-bit.
    if (mesh->vertIndices.size() / 3 > 65536)
        return mesh->Refuse(chunk, "it has more than 65536 triangles");
    return 0;
}

int DecalRefMesh::Handle_VNRM(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    if (const int result = mesh->ReadIndexedVectors(chunk, "normal", "normals", mesh->normals, mesh->normIndices))
        return result;
    // The normals are optional. Their number can't be compared with the triangles yet, as TRIS may
    // still follow, so load() does it when this flag is set.
    mesh->normalsRead = true;
    return 0;
}

int DecalRefMesh::Handle_SSUB(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<DecalRefMesh*>(user);
    // The grid is constructed from the box's corners, so this is the one pair of chunks whose
    // order matters.
    if (!mesh->boxed)
        return mesh->Refuse(chunk, "it has its grid (SSUB) before its box (BBOX)");
    uint32_t counts[3] = {};
    if (!PMX::ReadU32(chunk, counts[0]) || !PMX::ReadU32(chunk, counts[1]) || !PMX::ReadU32(chunk, counts[2]))
        return mesh->Refuse(chunk, "its grid's size is cut off");
    // Every cell holds at least its 4-byte count; each factor is checked before the next so that
    // no product wraps.
    uint64_t cells = 1;
    for (uint32_t count : counts) {
        // A count of 0 brings the product to 0 and leaves a grid without cells, for which every
        // query finds nothing.
        cells *= count;
        if (cells * 4 > PMX::BytesLeft(chunk))
            return mesh->Refuse(chunk, "it counts more grid cells than its chunk holds");
    }
    auto grid = std::make_unique<AABBGrid<unsigned short>>(mesh->boxMin, mesh->boxMax);
    grid->setGrid(counts[0], counts[1], counts[2]);
    static std::vector<uint8_t> scratch;
    uint64_t entries = 0;
    // The lists are stored with x running fastest, then y, then z; another nesting would put them
    // into the wrong cells.
    for (uint32_t z = 0; z < counts[2]; ++z) {
        for (uint32_t y = 0; y < counts[1]; ++y) {
            for (uint32_t x = 0; x < counts[0]; ++x) {
                if (!ReadIndexList(chunk, grid->cell(x, y, z), scratch))
                    return mesh->Refuse(chunk, "it counts more triangles in a grid cell than its chunk holds");
                entries += grid->cell(x, y, z).size();
                if (entries >= AABBGrid<unsigned short>::kMaxEntries)
                    return mesh->Refuse(chunk, "it has a grid of 65536 entries or more");
            }
        }
    }
    // Its result needs no test: the loop has already refused any total that optimize() would.
    grid->optimize();
    // Handed over only when the whole chunk was read; a refusal above destroys the new grid and
    // leaves the mesh's own alone.
    mesh->grid = std::move(grid);
    return 0;
}

// Registers the six handlers, lets parse() run them as chunks turn up, then checks what spans
// several chunks and registers the mesh last. `model` is the model's name as a C string and may be
// null. Returns 0 or the code of the refusal.
int DecalRefMesh::load(IFF* iff, IFFChunk* chunk, void* model, void*)
{
    modelName = model != nullptr ? static_cast<const char*>(model) : "";
    described = boxed = normalsRead = false;
    // The mesh goes along as the user pointer, which each handler casts back to DecalRefMesh.
    iff->addHandler(IFF_ID("DESC"), IFF_CHUNK, Handle_DESC, this, nullptr, 0);
    iff->addHandler(IFF_ID("BSPH"), IFF_CHUNK, Handle_BSPH, this, nullptr, 0);
    iff->addHandler(IFF_ID("BBOX"), IFF_CHUNK, Handle_BBOX, this, nullptr, 0);
    iff->addHandler(IFF_ID("TRIS"), IFF_CHUNK, Handle_TRIS, this, nullptr, 0);
    iff->addHandler(IFF_ID("VNRM"), IFF_CHUNK, Handle_VNRM, this, nullptr, 0);
    iff->addHandler(IFF_ID("SSUB"), IFF_CHUNK, Handle_SSUB, this, nullptr, 0);
    const int result = iff->parse();
    if (result != 0)
        return result;
    if (!described)
        return PMX::Malformed(chunk, ("a battle-scar mesh of the model (" + modelName +
                                      ") without its description (DESC)").c_str());
    // The chunks come in any order, so what one chunk's numbers name in another is checked here.
    const size_t triangleCount = vertIndices.size() / 3;
    // An empty grid has a largest number of 0, which would count as out of range in a mesh with no
    // triangles, hence the test of flat() first.
    if (grid != nullptr && !grid->flat().empty() && grid->largest() >= triangleCount)
        return Refuse(chunk, ("it has a grid triangle number (" + std::to_string(grid->largest()) +
                              ") beyond its " + std::to_string(triangleCount) + " triangles").c_str());
    // Ten vertex indices make 3 whole triangles, so 9 normal indices are enough.
    if (normalsRead && normIndices.size() < triangleCount * 3)
        return Refuse(chunk, "it has fewer normal indices than its triangles' corners");
    // Comes after all the checks, so the registry only receives a mesh that passed them. Without a
    // registry the mesh still loads, unregistered.
    if (DecalRefMeshRegistry* registry = DecalRefMeshRegistry::Instance()) {
        if (!registry->Register(this))
            return PMX::kMalformed;
        registered = true;
    }
    return 0;
}

// Narrows in steps: the bounding sphere, then the grid's cells or, without a grid, every triangle,
// then pruneOutsideTris on what is left.
int DecalRefMesh::intersect(const vector3& point, float radius, std::vector<unsigned short>& triangles) const
{
    // This return leaves `triangles` as the caller passed it, so go by the returned count and not
    // by the list.
    if ((point - sphereCentre).length() > sphereRadius + radius)
        return 0;
    triangles.clear();
    if (grid != nullptr) {
        std::vector<unsigned short>& candidates = Candidates();
        candidates.clear();
        grid->intersect(point, radius, candidates);
        if (!candidates.empty())
            triangles = candidates;
    } else {
        const size_t count = vertIndices.size() / 3;
        // The cast loses nothing, as Handle_TRIS allows at most 65536 triangles.
        for (size_t t = 0; t < count; ++t)
            triangles.push_back(static_cast<unsigned short>(t));
    }
    pruneOutsideTris(point, radius, triangles);
    return static_cast<int>(triangles.size());
}

bool DecalRefMesh::triangleCorners(unsigned short t, const vector3*& a, const vector3*& b, const vector3*& c) const
{
    const size_t first = size_t(t) * 3;
    // With 10 indices, triangle 2 uses 6 to 8 and passes, while triangle 3 would need up to 11 and
    // fails. On failure the three pointers are not set.
    if (first + 2 >= vertIndices.size())
        return false;
    a = &vertices[vertIndices[first]];
    b = &vertices[vertIndices[first + 1]];
    c = &vertices[vertIndices[first + 2]];
    return true;
}
