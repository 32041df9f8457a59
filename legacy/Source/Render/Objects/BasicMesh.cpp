/*
 * Reads triangle-group meshes and small stand-alone meshes from file chunks into full-width
 * vertices, works out their bounds, and hands preparing and drawing to the mesh device. The chunk
 * readers measure a count against the bytes left before sizing a vector by it, so a damaged count
 * ends in an error instead of a huge allocation. A multi-level mesh owns its levels and forwards
 * calls either to all of them or to the working level. Reading comes first, then optimize, which
 * needs the vertices still in memory, then drawing.
 */
#include "Source/Render/Objects/BasicMesh.h"

#include <cmath>

#include "Source/FileIO/IFF.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

uint8_t g_renderGreebles = 1;
Mesh::LockType Mesh::m_lockMode = 2;

// Destroys the object itself, so it must have been made with new, and the pointer is dead once
// this returns.
bool Core::release()
{
    delete this;
    return true;
}

// The base has no box: it returns false and leaves both arguments as they were.
bool Mesh::getBoundingBox(vector3&, vector3&) const { return false; }

namespace {

constexpr float kByte = 1.0f / 255.0f;

// A colour word whose bytes in file order are alpha, blue, green, red.
void SetFileColour(FatVertex& vertex, uint32_t word)
{
    // The shift binds tighter than the mask, so each line isolates one byte. Word 0xFF8000FF gives
    // alpha 1, blue 0, green 128/255 (about 0.502) and red 1, stored as red, green, blue, alpha
    // from kFatColour on.
    vertex.values[kFatColour + 3] = float(word & 0xFFu) * kByte;
    vertex.values[kFatColour + 2] = float(word >> 8 & 0xFFu) * kByte;
    vertex.values[kFatColour + 1] = float(word >> 16 & 0xFFu) * kByte;
    vertex.values[kFatColour + 0] = float(word >> 24 & 0xFFu) * kByte;
}

// Fills all 26 floats before the file's data goes over them, so an attribute that the file leaves
// out still has a defined value.
void SetDefaults(FatVertex& vertex)
{
    static const float kDefaults[26] = {1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 26; ++i)
        vertex.values[i] = kDefaults[i];
}

// Sets 1 to 3 repeat texture set 0, so this has to run after set 0 is read; run earlier, it would
// copy the default coordinates.
void CopySetZero(FatVertex& vertex)
{
    for (int set = 1; set < 4; ++set) {
        vertex.values[kFatUV + 2 * set] = vertex.values[kFatUV];
        vertex.values[kFatUV + 2 * set + 1] = vertex.values[kFatUV + 1];
    }
}

// Stops at the first failed read and leaves the remaining floats untouched. The vertex loops
// ignore the result because CountFits has already shown that the bytes for all their vertices are
// there.
bool ReadFloats(IFFChunk* chunk, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (!PMX::ReadF32(chunk, out[i]))
            return false;
    return true;
}

// Bytes one vertex of these flags takes in a group of BMSH 1400 or MULT 1300.
uint32_t VertexBytes(int32_t flags)
{
    // The sizes must match what readGroupBody reads for the same bits. Flags 0xB, for example,
    // give 16 + 16 + 8 = 40 bytes; a bit not tested here adds nothing and is not read there
    // either.
    uint32_t bytes = 0;
    if (flags & 0x1)
        bytes += 16;
    if (flags & 0x2)
        bytes += 16;
    if (flags & 0x4)
        bytes += 4;
    if (flags & 0x8)
        bytes += 8;
    if (flags & 0x2000)
        bytes += 12;
    if (flags & 0x4000)
        bytes += 12;
    return bytes;
}

// A count the rest of the chunk can hold at `each` bytes a record. A record that takes no bytes (a
// vertex whose flags store nothing) still counts as one, so that no count exceeds the chunk's size.
bool CountFits(IFFChunk* chunk, int32_t count, uint32_t each)
{
    // The sign is tested first, so the cast never sees a negative count. The product is taken in
    // 64 bits because 0x10000000 records of 16 bytes would wrap to 0 in 32 bits and pass.
    return count >= 0 && uint64_t(uint32_t(count)) * (each > 0 ? each : 1u) <= PMX::BytesLeft(chunk);
}

}  // namespace

// Either pointer may be null when the caller wants only the other value.
void SubMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = 1.0f;
    if (centre != nullptr)
        *centre = vector3(0.0f, 0.0f, 0.0f);
}

// BasicMesh ---------------------------------------------------------------------------------------

bool BasicMesh::TriGroup::apply() { return MeshDevice().applyGroup(*this); }
void BasicMesh::TriGroup::unapply() { MeshDevice().unapplyGroup(*this); }
void BasicMesh::TriGroup::doRenderSimple() { MeshDevice().drawGroup(*this); }

BasicMesh* BasicMesh::create() { return new BasicMesh; }

BasicMesh::~BasicMesh() { MeshDevice().releaseMesh(*this); }

// The group must already exist, since the index is not checked. Earlier vertices of the group are
// replaced, and the new ones do not go through SetDefaults.
void BasicMesh::allocateFatVerts(uint32_t group, uint32_t count)
{
    groups[group].vertices.assign(count, FatVertex{});
    groups[group].vertexCount = count;
}

void BasicMesh::setVertexCompMask(uint32_t mask) { vertexMask = (mask & kVertexUV0) != 0 ? mask & ~kVertexColour : mask; }

// Tells two failures apart: 1 means the version is not handled and nothing was read, kMalformed
// means the data was bad. The two untyped arguments and the file are unused.
int BasicMesh::load(IFF*, IFFChunk* chunk, void*, void*)
{
    if (chunk->version != 1400) {
        dbFatalfAux("Unknown basich mesh version (%d)", int(chunk->version));
        return 1;
    }
    return load1400(chunk) == 0 ? 0 : PMX::kMalformed;
}

// The group's vertexCount must be set before this call, as every index is checked against it. On
// failure the group is left half filled, and the callers drop all groups.
int BasicMesh::readPrimitiveGroups(IFFChunk* chunk, TriGroup& group)
{
    uint16_t count = 0;
    // A primitive group takes at least 8 bytes: a 4-byte type and a 4-byte index count.
    if (!PMX::ReadU16(chunk, count) || !CountFits(chunk, count, 8))
        return PMX::Malformed(chunk, "the primitive groups are cut off");
    group.primitiveGroups.resize(count);
    for (TriGroup::PrimitiveGroup& primitives : group.primitiveGroups) {
        int32_t type = 0;
        int32_t indices = 0;
        if (!PMX::ReadI32(chunk, type) || !PMX::ReadI32(chunk, indices) || !CountFits(chunk, indices, 2))
            return PMX::Malformed(chunk, "a primitive group's indices are cut off");
        primitives.type = uint32_t(type);
        primitives.indices.resize(uint32_t(indices));
        for (uint16_t& index : primitives.indices) {
            PMX::ReadU16(chunk, index);
            // With 4 vertices the highest accepted index is 3. Later steps can then look up a
            // vertex by index without testing it again.
            if (index >= group.vertexCount)
                return PMX::Malformed(chunk, "a triangle index is at or above its group's vertex count");
        }
    }
    return 0;
}

// Attributes lie in the file in the order of the tests below, with absent ones taking no space, so
// reordering the tests would shift all the data that follows.
int BasicMesh::readGroupBody(IFFChunk* chunk, TriGroup& group, int32_t flags)
{
    int32_t count = 0;
    if (!PMX::ReadI32(chunk, count) || !CountFits(chunk, count, VertexBytes(flags)))
        return PMX::Malformed(chunk, "a triangle group's vertices are cut off");
    group.vertices.assign(uint32_t(count), FatVertex{});
    // Kept apart from the vector's size because the vector is emptied when the vertex array takes
    // the vertices.
    group.vertexCount = uint32_t(count);
    for (FatVertex& vertex : group.vertices) {
        SetDefaults(vertex);
        if (flags & 0x1)
            ReadFloats(chunk, &vertex.values[kFatPosition], 4);
        if (flags & 0x2)
            ReadFloats(chunk, &vertex.values[kFatNormal], 4);
        if (flags & 0x4) {
            uint32_t word = 0;
            PMX::ReadU32(chunk, word);
            SetFileColour(vertex, word);
        }
        if (flags & 0x8)
            ReadFloats(chunk, &vertex.values[kFatUV], 2);
        if (flags & 0x2000)
            ReadFloats(chunk, &vertex.values[kFatAttribute6], 3);
        if (flags & 0x4000)
            ReadFloats(chunk, &vertex.values[kFatAttribute7], 3);
        CopySetZero(vertex);
    }
    return readPrimitiveGroups(chunk, group);
}

int BasicMesh::load1400(IFFChunk* chunk)
{
    int32_t count = 0;
    // The smallest group is 14 bytes: material, flags and vertex count at 4 each, and a 2-byte
    // count of primitive groups.
    if (!PMX::ReadI32(chunk, count) || !CountFits(chunk, count, 14))
        return PMX::Malformed(chunk, "the triangle groups are cut off");
    groups.clear();
    groups.resize(uint32_t(count));
    for (TriGroup& group : groups) {
        int32_t material = 0;
        int32_t flags = 0;
        if (!PMX::ReadI32(chunk, material) || !PMX::ReadI32(chunk, flags)) {
            groups.clear();
            return PMX::Malformed(chunk, "a triangle group is cut off");
        }
        group.material = uint32_t(material);
        if (readGroupBody(chunk, group, flags) != 0) {
            groups.clear();
            return PMX::kMalformed;
        }
        // The mask belongs to the whole mesh, so the last group's flags stand. Sets 1 to 3 are
        // added because CopySetZero has filled them whatever the flags say.
        setVertexCompMask(uint32_t(flags) | kVertexUV1 | kVertexUV2 | kVertexUV3);
    }
    return 0;
}

// Here the flags only feed the mask; they do not change the layout. Each vertex is a fixed 44
// bytes: position 16, normal 16, texture set 0 8, colour 4.
int BasicMesh::load_vers1202(IFFChunk* chunk)
{
    int32_t count = 0;
    if (!PMX::ReadI32(chunk, count) || !CountFits(chunk, count, 14))
        return PMX::Malformed(chunk, "the triangle groups are cut off");
    groups.clear();
    groups.resize(uint32_t(count));
    for (TriGroup& group : groups) {
        int32_t material = 0;
        int32_t flags = 0;
        int32_t vertices = 0;
        if (!PMX::ReadI32(chunk, material) || !PMX::ReadI32(chunk, flags) || !PMX::ReadI32(chunk, vertices) ||
            !CountFits(chunk, vertices, 44)) {
            groups.clear();
            return PMX::Malformed(chunk, "a triangle group's vertices are cut off");
        }
        group.material = uint32_t(material);
        setVertexCompMask(uint32_t(flags));
        group.vertices.assign(uint32_t(vertices), FatVertex{});
        group.vertexCount = uint32_t(vertices);
        // This layout sets no extra vectors: they stay zero.
        for (FatVertex& vertex : group.vertices) {
            ReadFloats(chunk, &vertex.values[kFatPosition], 4);
            ReadFloats(chunk, &vertex.values[kFatNormal], 4);
            ReadFloats(chunk, &vertex.values[kFatUV], 2);
            CopySetZero(vertex);
            uint32_t word = 0;
            PMX::ReadU32(chunk, word);
            SetFileColour(vertex, word);
        }
        if (readPrimitiveGroups(chunk, group) != 0) {
            groups.clear();
            return PMX::kMalformed;
        }
    }
    return 0;
}

// Version 1300 shares the flag-driven body of 1400, while 1200 and 1201 have fixed vertices and no
// flags.
int BasicMesh::loadOldGroups(IFFChunk* chunk, uint32_t version)
{
    int32_t count = 0;
    // Six bytes is the smallest group of the three versions, that of 1200: a 4-byte vertex count
    // and a 2-byte primitive group count. Larger groups are checked further as they are read.
    if (!PMX::ReadI32(chunk, count) || !CountFits(chunk, count, 6))
        return PMX::Malformed(chunk, "the triangle groups are cut off");
    groups.clear();
    groups.resize(uint32_t(count));
    for (uint32_t g = 0; g < groups.size(); ++g) {
        TriGroup& group = groups[g];
        int result = 0;
        if (version == 1300) {
            int32_t material = 0;
            int32_t flags = 0;
            if (!PMX::ReadI32(chunk, material) || !PMX::ReadI32(chunk, flags)) {
                groups.clear();
                return PMX::Malformed(chunk, "a triangle group is cut off");
            }
            group.material = uint32_t(material);
            result = readGroupBody(chunk, group, flags);
            // Unlike version 1400, set 1 enters the mask only when the file's flags name it.
            setVertexCompMask(uint32_t(flags) | kVertexUV2 | kVertexUV3);
        } else {
            // Version 1200 stores no material, so a group's own index serves: group 2 uses
            // material 2. Version 1201 overwrites this with the word it reads.
            int32_t material = int32_t(g);
            int32_t vertices = 0;
            // The 4 bytes between the two sizes are the colour word, which 1200 lacks; its
            // vertices keep the default colour.
            const uint32_t each = version == 1201 ? 44 : 40;
            if ((version == 1201 && !PMX::ReadI32(chunk, material)) || !PMX::ReadI32(chunk, vertices) ||
                !CountFits(chunk, vertices, each)) {
                groups.clear();
                return PMX::Malformed(chunk, "a triangle group's vertices are cut off");
            }
            group.material = uint32_t(material);
            group.vertices.assign(uint32_t(vertices), FatVertex{});
            group.vertexCount = uint32_t(vertices);
            for (FatVertex& vertex : group.vertices) {
                SetDefaults(vertex);
                ReadFloats(chunk, &vertex.values[kFatPosition], 4);
                ReadFloats(chunk, &vertex.values[kFatNormal], 4);
                ReadFloats(chunk, &vertex.values[kFatUV], 2);
                CopySetZero(vertex);
                if (version == 1201) {
                    uint32_t word = 0;
                    PMX::ReadU32(chunk, word);
                    SetFileColour(vertex, word);
                }
            }
            result = readPrimitiveGroups(chunk, group);
        }
        if (result != 0) {
            groups.clear();
            return PMX::kMalformed;
        }
    }
    return 0;
}

// Takes the centre of the bounding box, then the distance to the farthest vertex from it. Vertices
// at x = 0 and x = 4 give centre 2 and radius 2. It reads the vertices themselves, so it must run
// before the vertex array takes them.
void BasicMesh::computeBoundingSphere()
{
    // A mesh without a vertex has nothing to start the box at: radius 1 about the origin.
    const FatVertex* first = nullptr;
    for (const TriGroup& group : groups)
        if (!group.vertices.empty()) {
            first = &group.vertices[0];
            break;
        }
    if (first == nullptr) {
        boundingRadius = 1.0f;
        boundingCentre = vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    vector3 low(first->values[0], first->values[1], first->values[2]);
    vector3 high = low;
    for (const TriGroup& group : groups)
        for (const FatVertex& v : group.vertices) {
            low = vector3(std::fmin(low.x, v.values[0]), std::fmin(low.y, v.values[1]), std::fmin(low.z, v.values[2]));
            high = vector3(std::fmax(high.x, v.values[0]), std::fmax(high.y, v.values[1]),
                           std::fmax(high.z, v.values[2]));
        }
    boundingCentre = (low + high) * 0.5f;
    float largest = 0.0f;
    for (const TriGroup& group : groups)
        for (const FatVertex& v : group.vertices) {
            const vector3 d = vector3(v.values[0], v.values[1], v.values[2]) - boundingCentre;
            // Squared distances are compared, so one square root at the end is enough.
            largest = std::fmax(largest, d.x * d.x + d.y * d.y + d.z * d.z);
        }
    // The radius never falls below 1: vertices at x = 0 and x = 1 alone would give 0.5, and 1 is
    // stored.
    boundingRadius = std::fmax(std::sqrt(largest), 1.0f);
}

void BasicMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = boundingRadius;
    if (centre != nullptr)
        *centre = boundingCentre;
}

// Bounds and positions both come from the vertices, so they are taken before the device call,
// which may move the vertices out.
void BasicMesh::optimize()
{
    computeBoundingSphere();
    for (TriGroup& group : groups) {
        // A group with no vertices in memory keeps the positions it already has.
        if (group.vertices.empty())
            continue;
        group.positions.resize(group.vertices.size() * 3);
        for (size_t k = 0; k < group.vertices.size(); ++k) {
            for (size_t c = 0; c < 3; ++c)
                group.positions[3 * k + c] = group.vertices[k].values[kFatPosition + c];
        }
    }
    MeshDevice().optimizeMesh(*this);
}

void BasicMesh::createDisplayLists() { MeshDevice().displayLists(*this); }

// The lock type and level number are ignored: a basic mesh is a single level, and the choice was
// made by its caller.
void BasicMesh::render(const MeshInstance* instance, Mesh::LockType, uint32_t, float alpha, const vector4& colour)
{
    MeshDevice().renderMesh(*this, instance, alpha, colour);
}

// Draws with the one block given instead of those of a mesh instance.
void BasicMesh::render(const CompoundStateBlockInstance* shader, float alpha, const vector4& colour)
{
    MeshDevice().renderMeshWith(*this, shader, alpha, colour);
}

void BasicMesh::renderSimple() { MeshDevice().renderMeshSimple(*this); }

// A type outside 0 to 2 is ignored, which keeps the write inside the array. The list is held by
// pointer, not copied.
void BasicMesh::setShaderList(StateBlock_Type type, ShaderList* list)
{
    if (type >= 0 && type < 3)
        shaderLists[type] = list;
}

ShaderList* BasicMesh::getShaderList(StateBlock_Type type) const { return type >= 0 && type < 3 ? shaderLists[type] : nullptr; }

// MultiMesh ---------------------------------------------------------------------------------------

MultiMesh* MultiMesh::create() { return new MultiMesh; }

// The levels belong to this mesh alone and go with it, so a level pointer taken from it must not
// be used afterwards.
MultiMesh::~MultiMesh()
{
    for (BasicMesh* level : levels)
        level->release();
}

// Appends to the levels already there rather than replacing them.
void MultiMesh::createLOD(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        levels.push_back(BasicMesh::create());
}

// The levels follow one another in the same chunk without headers, so each must be read fully for
// the next to start in the right place. After a failure the levels made so far stay owned by the
// mesh.
int MultiMesh::loadObsolete(IFFChunk* chunk, uint32_t version)
{
    dbFatalfAux("obsolete multimesh");
    int32_t count = 0;
    // Each level needs at least its 4-byte group count, and more than 64 levels is refused even if
    // the chunk could hold them.
    if (!PMX::ReadString(chunk, name, PMX::kNameMax) || !PMX::ReadString(chunk, parentName, PMX::kNameMax) ||
        !PMX::ReadI32(chunk, count) || !CountFits(chunk, count, 4) || count > 64)
        return PMX::Malformed(chunk, "the multi-mesh's names or level count are cut off or out of range");
    createLOD(uint32_t(count));
    for (BasicMesh* level : levels) {
        const int result = version == 1202 ? level->load_vers1202(chunk) : level->loadOldGroups(chunk, version);
        if (result != 0)
            return result;
    }
    currentLevel = 0;
    return 0;
}

void MultiMesh::optimize()
{
    for (BasicMesh* level : levels)
        level->optimize();
}

void MultiMesh::createDisplayLists()
{
    for (BasicMesh* level : levels)
        level->createDisplayLists();
}

// A hidden mesh returns before the working level changes. A level number past the end is still
// stored, but nothing is drawn, and getShaderList then returns null until a valid level is set.
void MultiMesh::render(const MeshInstance* instance, Mesh::LockType lock, uint32_t lod, float alpha,
                       const vector4& colour)
{
    if (!visible)
        return;
    currentLevel = lod;
    if (BasicMesh* mesh = level(lod))
        mesh->render(instance, lock, lod, alpha, colour);
}

void MultiMesh::adjustDetail(float detail, Mesh::LockType lock)
{
    if (BasicMesh* mesh = level(currentLevel))
        mesh->adjustDetail(detail, lock);
}

void MultiMesh::setShaderList(StateBlock_Type type, ShaderList* list)
{
    for (BasicMesh* level : levels)
        level->setShaderList(type, list);
}

ShaderList* MultiMesh::getShaderList(StateBlock_Type type) const
{
    BasicMesh* mesh = level(currentLevel);
    return mesh != nullptr ? mesh->getShaderList(type) : nullptr;
}

// Level 0 stands for the whole mesh whatever the working level is, so the bounds do not change as
// levels switch.
void MultiMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (levels.empty()) {
        SubMesh::getBoundingSphere(radius, centre);
        return;
    }
    levels[0]->getBoundingSphere(radius, centre);
}

int MultiMesh::getNumPolys() const
{
    int polys = 0;
    for (const BasicMesh* level : levels)
        polys += level->getNumPolys();
    return polys;
}

void MultiMesh::setMinLOD(float lod)
{
    for (BasicMesh* level : levels)
        level->setMinLOD(lod);
}

void MultiMesh::setDetailLevel(float level)
{
    for (BasicMesh* mesh : levels)
        mesh->setDetailLevel(level);
}

// Returns the old level so that a caller can put it back. The number is not checked here; level()
// answers null for one out of range.
uint32_t MultiMesh::setWorkingLOD(uint32_t lod)
{
    const uint32_t previous = currentLevel;
    currentLevel = lod;
    return previous;
}

// SimpleMesh --------------------------------------------------------------------------------------

SimpleMesh::~SimpleMesh() { MeshDevice().releaseSimpleMesh(*this); }

// The name comes first, then vertices of a fixed 40 bytes (position 16, normal 16, texture set 0
// 8), then 32-bit indices.
int SimpleMesh::import(IFFChunk* chunk)
{
    int32_t count = 0;
    if (!PMX::ReadString(chunk, name, PMX::kNameMax) || !PMX::ReadI32(chunk, count) || !CountFits(chunk, count, 40))
        return PMX::Malformed(chunk, "the simple mesh's vertices are cut off");
    vertices.assign(uint32_t(count), FatVertex{});
    vertexCount = uint32_t(count);
    for (FatVertex& vertex : vertices) {
        SetDefaults(vertex);
        ReadFloats(chunk, &vertex.values[kFatPosition], 4);
        ReadFloats(chunk, &vertex.values[kFatNormal], 4);
        ReadFloats(chunk, &vertex.values[kFatUV], 2);
    }
    int32_t indexCount = 0;
    if (!PMX::ReadI32(chunk, indexCount) || !CountFits(chunk, indexCount, 4))
        return PMX::Malformed(chunk, "the simple mesh's indices are cut off");
    indices.assign(uint32_t(indexCount), 0);
    for (int32_t& index : indices) {
        PMX::ReadI32(chunk, index);
        if (index < 0 || uint32_t(index) >= vertexCount) {
            // Dropping the indices leaves no unchecked one behind; the vertices already read
            // remain.
            indices.clear();
            return PMX::Malformed(chunk, "a simple mesh's index is outside its vertices");
        }
    }
    // Without indices the mesh is drawn as lines and needs positions only; with them it is drawn
    // as triangles, which also carry normals and texture set 0.
    mask = indices.empty() ? kVertexPosition : kVertexPosition | kVertexNormal | kVertexUV0;
    return 0;
}

void SimpleMesh::optimize() { MeshDevice().optimizeSimpleMesh(*this); }

void SimpleMesh::render(float) { MeshDevice().renderSimpleMesh(*this); }
