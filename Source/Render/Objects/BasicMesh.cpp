#include "Source/Render/Objects/BasicMesh.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// What a triangle group takes in its chunk itself, whatever its pools hold: surface index,
// vertex flags, vertex count, group marker, index count.
constexpr uint32_t kGroupRecordBytes = 18;
// The least a BMSH chunk takes: its NRML header, level index and group count.
constexpr uint32_t kLevelChunkBytes = 24;

// Bytes of one stored vertex with these flags.
uint32_t VertexStride(uint32_t flags, uint32_t version)
{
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

}  // namespace

bool Core::release()
{
    delete this;
    return true;
}

bool Mesh::getBoundingBox(vector3&, vector3&) const { return false; }

void SubMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = 1.0f;
    if (centre != nullptr)
        *centre = vector3::zero;
}

// BasicMesh -----------------------------------------------------------------------------------

BasicMesh* BasicMesh::create() { return new BasicMesh; }

int BasicMesh::load(IFF*, IFFChunk* chunk, void*, void*)
{
    if (chunk->version != 1400 && chunk->version != 1401) {
        dbFatalfAux("Unknown basich mesh version (%d)", static_cast<int>(chunk->version));
        return PMX::kMalformed;
    }
    return load140x(chunk, chunk->version);
}

int BasicMesh::load140x(IFFChunk* chunk, uint32_t version)
{
    int32_t groupCount = 0;
    if (!PMX::ReadI32(chunk, groupCount))
        return PMX::Malformed(chunk, "the group count is cut off");
    if (groupCount < 0)
        groupCount = 0;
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
        vertexFormat |= flags;
        if (vertexCount > 0) {
            const uint32_t stride = VertexStride(flags, version);
            // Vertices that store no field at all take no bytes: their count is backed by nothing.
            if (stride == 0)
                return PMX::Malformed(chunk, "vertices without any stored field");
            const uint64_t bytes = uint64_t(vertexCount) * stride;
            const uint8_t* record = bytes > 0x7FFFFFFFu ? nullptr
                                                        : HELP_UnspoolView(1, chunk, static_cast<uint32_t>(bytes),
                                                                           VertexScratch());
            if (record == nullptr)
                return PMX::Malformed(chunk, "more vertices than the file holds");
            group.vertexCount = vertexCount;
            // Vertices without a stored position stand at the origin (one of them extends the box
            // as far as all of them).
            const size_t first = positions.size();
            positions.resize(first + static_cast<size_t>(vertexCount));
            if ((flags & 0x1) != 0) {
                for (size_t i = first; i < positions.size(); ++i, record += stride) {
                    const float x = PMX::LoadF32(record), y = PMX::LoadF32(record + 4), z = PMX::LoadF32(record + 8);
                    extend(x, y, z);
                    positions[i] = vector3(x, y, z);
                }
            } else {
                extend(0.0f, 0.0f, 0.0f);
            }
        }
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
        group.primitiveGroups.resize(1);
        if (indexCount > 0) {
            const uint64_t bytes = uint64_t(indexCount) * 2;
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
    if (positions.capacity() > kKeptPositions)
        std::vector<vector3>().swap(positions);
    return 0;
}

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
}

void BasicMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = boundingRadius;
    if (centre != nullptr)
        *centre = boundingCentre;
}

bool BasicMesh::getBoundingBox(vector3& min, vector3& max) const
{
    min = boxMin;
    max = boxMax;
    return hasBox;
}

int BasicMesh::getNumPolys() const
{
    int polys = 0;
    for (const TriGroup& group : groups) {
        for (const TriGroup::PrimitiveGroup& primitives : group.primitiveGroups)
            polys += static_cast<int>(primitives.indices.size() / 3);
    }
    return polys;
}

// MultiMesh -----------------------------------------------------------------------------------

MultiMesh* MultiMesh::create() { return new MultiMesh; }

MultiMesh::~MultiMesh()
{
    for (BasicMesh* level : levels)
        level->release();
}

void MultiMesh::createLOD(uint32_t count)
{
    for (BasicMesh* level : levels)
        level->release();
    levels.assign(count, nullptr);
    for (BasicMesh*& level : levels)
        level = BasicMesh::create();
}

int MultiMesh::load(IFF* iff, IFFChunk* chunk, void*, void*) { return load1400(iff, chunk); }

int MultiMesh::load1400(IFF* iff, IFFChunk* chunk)
{
    int32_t levelCount = 0;
    if (!PMX::ReadString(chunk, name) || !PMX::ReadString(chunk, parentName) || !PMX::ReadI32(chunk, levelCount))
        return PMX::Malformed(chunk, "the sub-mesh header is cut off");
    if (levelCount < 0)
        levelCount = 0;
    if (static_cast<uint32_t>(levelCount) > PMX::BytesLeft(chunk) / kLevelChunkBytes)
        return PMX::Malformed(chunk, "more levels of detail than the chunk holds");
    createLOD(static_cast<uint32_t>(levelCount));
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, &MultiMesh::handleBMSH, this, nullptr, 0);
    const int result = iff->parse();
    currentLevel = 0;
    return result;
}

int MultiMesh::handleBMSH(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    auto* mesh = static_cast<MultiMesh*>(user);
    int32_t index = 0;
    if (!PMX::ReadI32(chunk, index))
        return PMX::Malformed(chunk, "the level index is cut off");
    // A level the sub-mesh does not have is passed over.
    if (index < 0 || static_cast<uint32_t>(index) >= mesh->levels.size())
        return 0;
    return mesh->levels[static_cast<size_t>(index)]->load(iff, chunk, nullptr, nullptr);
}

void MultiMesh::optimize()
{
    for (BasicMesh* level : levels)
        level->optimize();
}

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
