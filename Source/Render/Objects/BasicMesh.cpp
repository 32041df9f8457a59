/*
 * Reads triangle geometry from IFF chunks, measures its bounds and hands it to the device hooks as
 * vertex arrays to draw. The order is load, optimize, render: loading fills the groups, optimizing
 * uploads them, and drawing uses the resulting handles. MultiMesh owns a list of BasicMesh levels
 * and remembers the one last asked for in render, which then answers for bounds, polygon count and
 * detail. SimpleMesh holds one mesh with a fixed record of its own. The scratch buffers are static
 * and shared by BasicMesh loads, so one such load must finish before another starts.
 */
#include "Source/Render/Objects/BasicMesh.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// What a triangle group takes in its chunk itself, whatever its pools hold: surface index,
// vertex flags, vertex count, group marker, index count.
constexpr uint32_t kGroupRecordBytes = 18;

// Bytes of one stored vertex with these flags.
uint32_t VertexStride(uint32_t flags, uint32_t version)
{
    // Must add up to exactly what FillVertices consumes for the same flags and version. Flags 0x1F
    // take 16 + 16 + 4 + 8 + 8 = 52 bytes in version 1401, but 44 in version 1400, where bit 0x10
    // stores nothing.
    uint32_t stride = 0;
    stride += (flags & 0x1) ? 16 : 0;
    stride += (flags & 0x2) ? 16 : 0;
    stride += (flags & 0x4) ? 4 : 0;
    stride += (flags & 0x8) ? 8 : 0;
    if (version >= 1401) {
        stride += (flags & 0x10) ? 8 : 0;
        stride += (flags & 0x20) ? 8 : 0;
        stride += (flags & 0x40) ? 8 : 0;
    }
    stride += (flags & 0x2000) ? 12 : 0;
    stride += (flags & 0x4000) ? 12 : 0;
    return stride;
}

// The vertex records of one group, reused from group to group.
std::vector<uint8_t>& VertexScratch()
{
    static std::vector<uint8_t> scratch;
    return scratch;
}

// The positions of the level being read, in group order: the bounds are all a level needs of them
// here, so they are gathered into one buffer reused from level to level instead of arrays of
// each level's own that would be freed again at once. A buffer grown beyond this many positions
// (12 MB) is given back after its level.
std::vector<vector3>& PositionScratch()
{
    static std::vector<vector3> positions;
    return positions;
}
constexpr size_t kKeptPositions = size_t(1) << 20;

// The vertices of a group from their stored records, fields in flag order, absent fields their
// defaults (version 1400 has coordinate 0 only; each later coordinate defaults to the one before).
void FillVertices(std::vector<FatVertex>& out, const uint8_t* record, size_t count, uint32_t flags, uint32_t version)
{
    // Takes the record pointer by value, so the caller's pointer still stands at the first record
    // afterwards.
    out.resize(count);
    const auto floats = [](const uint8_t*& at, float* to, int n) {
        for (int k = 0; k < n; ++k, at += 4)
            to[k] = PMX::LoadF32(at);
    };
    for (FatVertex& v : out) {
        const uint8_t* at = record;
        v.pos[0] = v.pos[1] = v.pos[2] = v.pos[3] = 0.0f;
        if (flags & 0x1)
            floats(at, v.pos, 4);
        v.norm[0] = 0.0f;
        v.norm[1] = 0.0f;
        v.norm[2] = 1.0f;
        v.norm[3] = 1.0f;
        if (flags & 0x2)
            floats(at, v.norm, 4);
        uint32_t colour = 0xFFFFFFFFu;
        if (flags & 0x4) {
            colour = PMX::LoadU32(at);
            at += 4;
        }
        // The highest byte goes to rgba[0]: 0xFF8000FF becomes 1.0, 0.502, 0.0, 1.0. The default
        // of all ones gives opaque white.
        for (int k = 0; k < 4; ++k)
            v.rgba[k] = float((colour >> (24 - 8 * k)) & 0xFF) / 255.0f;
        v.uv[0][0] = v.uv[0][1] = 0.0f;
        if (flags & 0x8)
            floats(at, v.uv[0], 2);
        for (int k = 1; k < 4; ++k) {
            // The shift gives bits 0x10, 0x20 and 0x40 for coordinates 1 to 3. With 0x8 and 0x20
            // set, coordinate 1 copies 0, coordinate 2 is read and coordinate 3 copies 2.
            if (version >= 1401 && (flags & (0x8u << k)) != 0) {
                floats(at, v.uv[k], 2);
            } else {
                v.uv[k][0] = version >= 1401 ? v.uv[k - 1][0] : v.uv[0][0];
                v.uv[k][1] = version >= 1401 ? v.uv[k - 1][1] : v.uv[0][1];
            }
        }
        v.tan[0] = 1.0f;
        v.tan[1] = v.tan[2] = 0.0f;
        if (flags & 0x2000)
            floats(at, v.tan, 3);
        v.binorm[0] = v.binorm[2] = 0.0f;
        v.binorm[1] = 1.0f;
        if (flags & 0x4000)
            floats(at, v.binorm, 3);
        // The cursor has passed just the stored fields, so it now stands at the next vertex. A
        // field added here needs the same test in VertexStride, or the records drift apart.
        record = at;
    }
}

}  // namespace

// The object deletes itself, so it must have been made with new, and no pointer to it may be used
// after the call.
bool Core::release()
{
    delete this;
    return true;
}

// The default for meshes without a box: the arguments stay untouched and the result says so.
bool Mesh::getBoundingBox(vector3&, vector3&) const { return false; }

// A unit sphere at the origin stands in when nothing was measured; either pointer may be null.
// MultiMesh falls back on it when it has no current level.
void SubMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = 1.0f;
    if (centre != nullptr)
        *centre = vector3::zero;
}

// BasicMesh -----------------------------------------------------------------------------------

BasicMesh* BasicMesh::create() { return Constructor::getInstance()->createBasicMesh(); }

BasicMesh::~BasicMesh()
{
    // The mesh owns the handles of its groups. A group without vertices, or one not yet optimized,
    // may have none, hence the check.
    for (TriGroup& group : groups) {
        if (group.vertexArray.isValid())
            MeshDevice().destroyVertexArray(&group.vertexArray);
    }
}

int32_t BasicMesh::TriGroup::primitive() const
{
    // Falls back to a triangle list unless there is exactly one primitive group; load140x leaves
    // one in each group it reads to the end.
    return primitiveGroups.size() == 1 ? static_cast<int32_t>(primitiveGroups[0].type) : int32_t(kTriangleList);
}

// Moves the group's vertices to the device. It can be repeated only after new vertices are loaded:
// a second call destroys the old array, finds the vertices gone and makes none.
void BasicMesh::TriGroup::createVAO(uint32_t format)
{
    if (vertexArray.isValid())
        MeshDevice().destroyVertexArray(&vertexArray);
    if (vertices.empty())
        return;
    // Just the first primitive group is uploaded. Without indices the device gets a null pointer
    // and a count of 0.
    const std::vector<uint16_t>* indices = primitiveGroups.empty() ? nullptr : &primitiveGroups[0].indices;
    vertexArray = MeshDevice().createVertexArray(
        vertices.data(), static_cast<int>(vertices.size()),
        indices != nullptr && !indices->empty() ? indices->data() : nullptr,
        indices != nullptr ? static_cast<int>(indices->size()) : 0, format);
    // Swapping with an empty vector gives the memory back, which clear() would not do. The indices
    // stay, because getNumPolys counts from them.
    std::vector<FatVertex>().swap(vertices);
}

void BasicMesh::TriGroup::render(float) const
{
    if (vertexArray.isValid())
        doRenderSimple();
}

void BasicMesh::TriGroup::doRenderSimple() const { MeshDevice().drawVertexArray(primitive(), vertexArray); }

int BasicMesh::load(IFF*, IFFChunk* chunk, void*, void*)
{
    if (chunk->version != 1400 && chunk->version != 1401) {
        dbFatalfAux("Unknown basich mesh version (%d)", static_cast<int>(chunk->version));
        return PMX::kMalformed;
    }
    // Both versions share one reader; the version matters just for whether texture coordinates 1
    // to 3 are stored.
    return load140x(chunk, chunk->version);
}

// Reads a group count, then for each group its surface index, flags, vertex count, vertex records,
// marker, index count and 16-bit indices. Returns 0 on success. A failure inside the group loop
// leaves the earlier groups filled and boundsTaken false.
int BasicMesh::load140x(IFFChunk* chunk, uint32_t version)
{
    int32_t groupCount = 0;
    if (!PMX::ReadI32(chunk, groupCount))
        return PMX::Malformed(chunk, "the group count is cut off");
    if (groupCount < 0)
        groupCount = 0;
    // Checked before the allocation, so a wrong count cannot ask for more groups than the bytes
    // could describe: 100 bytes left allow at most 100 / 18 = 5. The clamp above makes the cast to
    // unsigned keep the value.
    if (static_cast<uint32_t>(groupCount) > PMX::BytesLeft(chunk) / kGroupRecordBytes)
        return PMX::Malformed(chunk, "more triangle groups than the chunk holds");
    groups.assign(static_cast<size_t>(groupCount), TriGroup());
    vertexFormat = 1;
    boundsTaken = false;
    std::vector<vector3>& positions = PositionScratch();
    positions.clear();
    // The box is taken as the positions are read, each axis in their order (so that the same
    // data gives the same bits, signed zeros included).
    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The first ordinary coordinate replaces both starting limits. A NaN fails both comparisons
    // and leaves the box as it was.
    const auto extend = [&low, &high](float x, float y, float z) {
        low[0] = x < low[0] ? x : low[0];
        low[1] = y < low[1] ? y : low[1];
        low[2] = z < low[2] ? z : low[2];
        high[0] = x > high[0] ? x : high[0];
        high[1] = y > high[1] ? y : high[1];
        high[2] = z > high[2] ? z : high[2];
    };
    for (TriGroup& group : groups) {
        uint32_t flags = 0;
        int32_t vertexCount = 0;
        if (!PMX::ReadI32(chunk, group.surfaceIndex) || !PMX::ReadU32(chunk, flags) ||
            !PMX::ReadI32(chunk, vertexCount))
            return PMX::Malformed(chunk, "a triangle group is cut off");
        // Groups are all uploaded with the union of their flags. If one stores 0x3 and another
        // 0x9, both go up as 0xB; this works because FillVertices gave the absent fields their
        // defaults.
        vertexFormat |= flags;
        if (vertexCount > 0) {
            const uint32_t stride = VertexStride(flags, version);
            // Vertices that store no field at all take no bytes: their count is backed by nothing.
            if (stride == 0)
                return PMX::Malformed(chunk, "vertices without any stored field");
            // Multiplied in 64 bits: 100,000,000 vertices of 44 bytes are 4,400,000,000, which
            // would wrap in 32. Anything above 0x7FFFFFFF is refused without trying to read it.
            const uint64_t bytes = uint64_t(vertexCount) * stride;
            const uint8_t* record = bytes > 0x7FFFFFFFu ? nullptr
                                                        : HELP_UnspoolView(1, chunk, static_cast<uint32_t>(bytes),
                                                                           VertexScratch());
            if (record == nullptr)
                return PMX::Malformed(chunk, "more vertices than the file holds");
            group.vertexCount = vertexCount;
            // When the device keeps no vertices the group's list stays empty and createVAO makes
            // no array, yet the count and the bounds are still taken.
            if (MeshDevice().keepsVertices)
                FillVertices(group.vertices, record, static_cast<size_t>(vertexCount), flags, version);
            // Vertices without a stored position stand at the origin (one of them extends the box
            // as far as all of them).
            const size_t first = positions.size();
            positions.resize(first + static_cast<size_t>(vertexCount));
            if ((flags & 0x1) != 0) {
                // This loop moves the record pointer itself, so it has to come after FillVertices.
                // Position is the first stored field, hence offsets 0, 4 and 8; its fourth float
                // plays no part in the bounds.
                for (size_t i = first; i < positions.size(); ++i, record += stride) {
                    const float x = PMX::LoadF32(record), y = PMX::LoadF32(record + 4), z = PMX::LoadF32(record + 8);
                    extend(x, y, z);
                    positions[i] = vector3(x, y, z);
                }
            } else {
                extend(0.0f, 0.0f, 0.0f);
            }
        }
        // The marker follows the vertices even when there are none, and -1 is the one value
        // accepted.
        int16_t marker = 0;
        if (!PMX::ReadI16(chunk, marker))
            return PMX::Malformed(chunk, "a triangle group is cut off");
        if (marker != -1) {
            dbFatalfAux("Unknown mesh group type (%d)\n", static_cast<int>(marker));
            return PMX::kMalformed;
        }
        int32_t indexCount = 0;
        if (!PMX::ReadI32(chunk, indexCount))
            return PMX::Malformed(chunk, "a triangle group is cut off");
        // Made even when no indices follow, so primitive() and createVAO find an entry to look at.
        group.primitiveGroups.resize(1);
        if (indexCount > 0) {
            const uint64_t bytes = uint64_t(indexCount) * 2;
            // The vertex scratch can serve the indices too, as the group's vertex records have
            // been read out by now.
            const uint8_t* stored = bytes > 0x7FFFFFFFu ? nullptr
                                                        : HELP_UnspoolView(2, chunk, static_cast<uint32_t>(bytes),
                                                                           VertexScratch());
            if (stored == nullptr)
                return PMX::Malformed(chunk, "more indices than the file holds");
            PMX::AssignU16s(group.primitiveGroups[0].indices, stored, static_cast<size_t>(indexCount));
        }
    }
    takeBounds(vector3(low[0], low[1], low[2]), vector3(high[0], high[1], high[2]), positions.data(),
               positions.size());
    // Has to wait until takeBounds has read the positions.
    if (positions.capacity() > kKeptPositions)
        std::vector<vector3>().swap(positions);
    return 0;
}

// Centres the sphere on the box, so it encloses the positions but need not be the smallest that
// does. Points (0,0,0) and (4,0,0) give centre (2,0,0), largest squared distance 4 and radius 2; a
// single point gives radius 1.
void BasicMesh::takeBounds(const vector3& low, const vector3& high, const vector3* positions, size_t count)
{
    boxMin = low;
    boxMax = high;
    hasBox = count != 0;
    boundingCentre = hasBox ? (boxMin + boxMax) * 0.5f : vector3::zero;
    // The largest squared distance, at least 1, in four running maxima: every distance taken is
    // above 1 (so never a NaN or a zero of either sign), and the largest of such values is the
    // same whatever order they are compared in.
    float largest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    size_t i = 0;
    // With 10 positions this loop takes 8 in two rounds, and the one after it takes the last 2
    // into the first maximum.
    for (; i + 4 <= count; i += 4) {
        for (size_t lane = 0; lane < 4; ++lane) {
            const float d = (positions[i + lane] - boundingCentre).lengthSquared();
            largest[lane] = d > largest[lane] ? d : largest[lane];
        }
    }
    for (; i < count; ++i) {
        const float d = (positions[i] - boundingCentre).lengthSquared();
        largest[0] = d > largest[0] ? d : largest[0];
    }
    for (size_t lane = 1; lane < 4; ++lane)
        largest[0] = largest[lane] > largest[0] ? largest[lane] : largest[0];
    boundingRadius = std::sqrt(largest[0]);
    boundsTaken = true;
}

void BasicMesh::optimize()
{
    // A level no BMSH chunk filled has no positions: the bounds of none.
    if (!boundsTaken)
        takeBounds(vector3(FLT_MAX, FLT_MAX, FLT_MAX), vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX), nullptr, 0);
    // The merged vertexFormat is final only once all groups are read, so uploading waits until
    // after load.
    for (TriGroup& group : groups)
        group.createVAO(vertexFormat);
}

void BasicMesh::render(const MeshInstance* instance, uint32_t, float time)
{
    const MeshDeviceHooks& device = MeshDevice();
    for (const TriGroup& group : groups) {
        // A group whose surface cannot be bound is skipped, and the remaining groups are still
        // drawn.
        if (!device.bindSurfaceInstance(device.instanceSurface(instance, group.surfaceIndex)))
            continue;
        // Draws the group once for each layer that nextLayer yields before -1, so a surface with
        // three layers costs three draws.
        for (int next = device.nextLayer(0, 0); next != -1; next = device.nextLayer(next, 0))
            group.render(time);
    }
}

// Draws each group once without binding surfaces or walking layers, so whatever state the caller
// has set applies.
void BasicMesh::renderSimple() const
{
    for (const TriGroup& group : groups)
        group.doRenderSimple();
}

void BasicMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = boundingRadius;
    if (centre != nullptr)
        *centre = boundingCentre;
}

// Writes both corners even when it returns false. For a level without positions these are the
// inverted starting limits, minimum above maximum, so check the result before using them.
bool BasicMesh::getBoundingBox(vector3& min, vector3& max) const
{
    min = boxMin;
    max = boxMax;
    return hasBox;
}

int BasicMesh::getNumPolys() const
{
    // Counts three indices to a polygon whatever the primitive type, dropping a remainder: 7
    // indices count as 2. Groups without indices add nothing.
    int polys = 0;
    for (const TriGroup& group : groups) {
        for (const TriGroup::PrimitiveGroup& primitives : group.primitiveGroups)
            polys += static_cast<int>(primitives.indices.size() / 3);
    }
    return polys;
}

// MultiMesh -----------------------------------------------------------------------------------

MultiMesh* MultiMesh::create() { return Constructor::getInstance()->createMultiMesh(); }

void MultiMesh::render(const MeshInstance* instance, uint32_t lod, float time)
{
    if (!visible)
        return;
    // Remembered before the level is looked up, so later queries refer to this level even if there
    // is none to draw. An invisible mesh returns earlier and keeps the previous level.
    currentLevel = lod;
    if (BasicMesh* current = level(lod))
        current->render(instance, lod, time);
}

// The levels belong to this mesh, and release() deletes each one.
MultiMesh::~MultiMesh()
{
    for (BasicMesh* level : levels)
        level->release();
}

// Replaces whatever levels there were with empty ones, so pointers to earlier levels are dead
// after this call. A count of 0 leaves no levels.
void MultiMesh::createLOD(uint32_t count)
{
    for (BasicMesh* level : levels)
        level->release();
    levels.assign(count, nullptr);
    for (BasicMesh*& level : levels)
        level = BasicMesh::create();
}

int MultiMesh::load(IFF* iff, IFFChunk* chunk, void*, void*) { return load1400(iff, chunk); }

void MultiMesh::optimize()
{
    // Uploads all levels, not just the current one, so a change of level in render() finds its
    // arrays already made.
    for (BasicMesh* level : levels)
        level->optimize();
}

// Reaches only the level last asked for in render(), as setMinLOD and setDetailLevel do; the call
// is dropped when there is none.
void MultiMesh::adjustDetail(float detail)
{
    if (BasicMesh* current = level(currentLevel))
        current->adjustDetail(detail);
}

void MultiMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (const BasicMesh* current = level(currentLevel))
        current->getBoundingSphere(radius, centre);
    else
        SubMesh::getBoundingSphere(radius, centre);
}

int MultiMesh::getNumPolys() const
{
    const BasicMesh* current = level(currentLevel);
    return current != nullptr ? current->getNumPolys() : 0;
}

void MultiMesh::setMinLOD(float lod)
{
    if (BasicMesh* current = level(currentLevel))
        current->setMinLOD(lod);
}

void MultiMesh::setDetailLevel(float detail)
{
    if (BasicMesh* current = level(currentLevel))
        current->setDetailLevel(detail);
}

// SimpleMesh ----------------------------------------------------------------------------------

SimpleMesh::~SimpleMesh()
{
    if (vertexArray.isValid())
        MeshDevice().destroyVertexArray(&vertexArray);
}

// Reads a name, a vertex count, 40-byte records (position and normal of 4 floats each, then one
// coordinate pair), an index count and 16-bit indices. Returns 0 on success.
int SimpleMesh::import(IFFChunk* chunk)
{
    int32_t vertexCount = 0;
    if (!PMX::ReadString(chunk, name) || !PMX::ReadI32(chunk, vertexCount))
        return PMX::Malformed(chunk, "the simple mesh's header is cut off");
    if (vertexCount < 0)
        vertexCount = 0;
    constexpr uint32_t kVertexBytes = 40;
    // Bounds the allocation by the data present: 400 bytes left allow 10 vertices. It also covers
    // the loop below, which does not look at the result of ReadBytes.
    if (static_cast<uint32_t>(vertexCount) > PMX::BytesLeft(chunk) / kVertexBytes)
        return PMX::Malformed(chunk, "more vertices than the chunk holds");
    vertices.assign(static_cast<size_t>(vertexCount), FatVertex{});
    for (FatVertex& v : vertices) {
        uint8_t record[kVertexBytes];
        PMX::ReadBytes(chunk, record, kVertexBytes);
        for (int k = 0; k < 4; ++k) {
            v.pos[k] = PMX::LoadF32(record + 4 * k);
            v.norm[k] = PMX::LoadF32(record + 16 + 4 * k);
        }
        v.uv[0][0] = PMX::LoadF32(record + 32);
        v.uv[0][1] = PMX::LoadF32(record + 36);
        // The record stores no colour, so the vertices are white.
        v.rgba[0] = v.rgba[1] = v.rgba[2] = v.rgba[3] = 1.0f;
    }
    int32_t indexCount = 0;
    if (!PMX::ReadI32(chunk, indexCount))
        return PMX::Malformed(chunk, "the simple mesh's index count is cut off");
    // A negative count stands for its absolute value.
    const uint64_t count = indexCount < 0 ? uint64_t(-int64_t(indexCount)) : uint64_t(indexCount);
    // The sign was flipped in 64 bits because -2147483648 has no positive int32 counterpart.
    // Halving the bytes left keeps count * 2 within the chunk.
    if (count > PMX::BytesLeft(chunk) / 2)
        return PMX::Malformed(chunk, "more indices than the chunk holds");
    // Must outlive the copy in AssignU16s, since the view may point into it.
    std::vector<uint8_t> scratch;
    const uint8_t* stored = PMX::View(chunk, static_cast<uint32_t>(count * 2), scratch);
    PMX::AssignU16s(indices, stored, static_cast<size_t>(count));
    // 11 is 0x1 | 0x2 | 0x8, the position, normal and coordinate 0 that the record stores. Without
    // indices the format names the position alone.
    vertexFormat = indices.empty() ? 1u : 11u;
    return 0;
}

// Unlike a BasicMesh group, this keeps its vertices after the upload, so it can be called again to
// rebuild the array.
void SimpleMesh::optimize()
{
    if (vertexArray.isValid())
        MeshDevice().destroyVertexArray(&vertexArray);
    if (vertices.empty())
        return;
    vertexArray = MeshDevice().createVertexArray(vertices.data(), getNumFatVertices(), getIndices(), getNumIndices(),
                                                 vertexFormat);
}

void SimpleMesh::render(float) const
{
    // Draws nothing until optimize() has made an array.
    if (vertexArray.isValid())
        MeshDevice().drawVertexArray(static_cast<int32_t>(primitive()), vertexArray);
}
