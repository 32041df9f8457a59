#include "Source/Render/Objects/BasicMesh.h"

#include <bit>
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
            group.positions.resize(static_cast<size_t>(vertexCount));
            if ((flags & 0x1) != 0) {
                for (vector3& position : group.positions) {
                    position = vector3(PMX::LoadF32(record), PMX::LoadF32(record + 4), PMX::LoadF32(record + 8));
                    record += stride;
                }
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
            if (bytes > HELP_UnspoolAvailable(2, chunk) || bytes > 0x7FFFFFFFu)
                return PMX::Malformed(chunk, "more indices than the file holds");
            std::vector<uint16_t>& indices = group.primitiveGroups[0].indices;
            indices.resize(static_cast<size_t>(indexCount));
            if (!HELP_Unspool(2, chunk, reinterpret_cast<char*>(indices.data()), static_cast<int>(bytes)))
                return PMX::Malformed(chunk, "more indices than the file holds");
            if constexpr (std::endian::native != std::endian::little) {
                for (uint16_t& index : indices)
                    index = PMX::LoadU16(reinterpret_cast<const uint8_t*>(&index));
            }
        }
    }
    return 0;
}

void BasicMesh::optimize()
{
    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    size_t vertices = 0;
    for (const TriGroup& group : groups) {
        vertices += group.positions.size();
        for (const vector3& p : group.positions) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = p[axis] < low[axis] ? p[axis] : low[axis];
                high[axis] = p[axis] > high[axis] ? p[axis] : high[axis];
            }
        }
    }
    boxMin = vector3(low[0], low[1], low[2]);
    boxMax = vector3(high[0], high[1], high[2]);
    hasBox = vertices != 0;
    boundingCentre = hasBox ? (boxMin + boxMax) * 0.5f : vector3::zero;
    float largest = 1.0f;
    for (TriGroup& group : groups) {
        for (const vector3& p : group.positions) {
            const float d = (p - boundingCentre).lengthSquared();
            largest = d > largest ? d : largest;
        }
        group.positions.clear();
        group.positions.shrink_to_fit();
    }
    boundingRadius = std::sqrt(largest);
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
