/*
 * Serialises models into a tree of chunks, builds sample models and chunk payloads to feed it, and
 * prints such a tree as text. ChunkWriter keeps a byte buffer and a stack of open chunks; the
 * Write functions open a chunk, append fields and close it, and WriteModel calls them in file
 * order. Bulk vertex, index and texture bytes may be diverted into pools that finish() splices in.
 * Chunk ids, sizes and versions are big-endian, while u16, u32 and f32 payload fields are
 * little-endian. Builders returning a RawChunk encode its payload in advance, and WriteRaw adds
 * the header later.
 */
#include "tools/pmxtool/PMXWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace PMXWrite {

namespace {

// Overwrites four bytes that must already exist and does not grow the buffer. ChunkWriter::end
// relies on this to fill in a size whose place was reserved when the chunk was opened.
void PutBE(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value >> 24);
    out[at + 1] = static_cast<uint8_t>(value >> 16);
    out[at + 2] = static_cast<uint8_t>(value >> 8);
    out[at + 3] = static_cast<uint8_t>(value);
}

void AppendBE(std::vector<uint8_t>& out, uint32_t value)
{
    out.resize(out.size() + 4);
    PutBE(out, out.size() - 4, value);
}

void AppendLE(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copying the bytes yields the float's bit pattern without a pointer cast, which the aliasing
// rules would forbid; 1.0f gives 0x3F800000.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

void AppendVector(std::vector<uint8_t>& out, const vector3& v)
{
    AppendLE(out, FloatBits(v.x));
    AppendLE(out, FloatBits(v.y));
    AppendLE(out, FloatBits(v.z));
}

void AppendU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The stored vertex records of a group, field by field in the order of the flags (coordinates 1
// to 3 only in version 1401).
std::vector<uint8_t> EncodeVertices(const TriangleGroup& group, uint32_t version)
{
    std::vector<uint8_t> out;
    const auto uvOf = [](const std::vector<std::array<float, 2>>& list, size_t i, std::array<float, 2> otherwise) {
        return i < list.size() ? list[i] : otherwise;
    };
    const auto appendUV = [&out](const std::array<float, 2>& uv) {
        AppendLE(out, FloatBits(uv[0]));
        AppendLE(out, FloatBits(uv[1]));
    };
    // The positions alone decide the vertex count. The other lists may be shorter or empty: a
    // missing entry gets a default, so a flag can be set with no data behind it. With flags 0x1 |
    // 0x2 | 0x8 a record is 16 + 16 + 8 = 40 bytes.
    for (size_t i = 0; i < group.positions.size(); ++i) {
        AppendVector(out, group.positions[i]);
        AppendLE(out, FloatBits(1.0f));
        if ((group.flags & 0x2) != 0) {
            AppendVector(out, i < group.normals.size() ? group.normals[i] : vector3(0.0f, 0.0f, 1.0f));
            AppendLE(out, FloatBits(0.0f));
        }
        if ((group.flags & 0x4) != 0)
            AppendLE(out, i < group.colours.size() ? group.colours[i] : 0xFFFFFFFFu);
        const std::array<float, 2> uv0 = uvOf(group.uv0, i, {0.0f, 0.0f});
        if ((group.flags & 0x8) != 0)
            appendUV(uv0);
        // A missing extra coordinate set repeats the vertex's first one, even when flag 0x8 is
        // clear and that first set is not itself stored. k = 0, 1 and 2 test the flags 0x10, 0x20
        // and 0x40.
        if (version >= 1401) {
            for (int k = 0; k < 3; ++k) {
                if ((group.flags & (0x10u << k)) != 0)
                    appendUV(uvOf(group.uv[k], i, uv0));
            }
        }
        if ((group.flags & 0x2000) != 0)
            AppendVector(out, i < group.tangents.size() ? group.tangents[i] : vector3(1.0f, 0.0f, 0.0f));
        if ((group.flags & 0x4000) != 0)
            AppendVector(out, i < group.binormals.size() ? group.binormals[i] : vector3(0.0f, 1.0f, 0.0f));
    }
    return out;
}

}  // namespace

// ChunkWriter ---------------------------------------------------------------------------------

void ChunkWriter::beginForm(uint32_t type)
{
    // The size is not known yet, so four zero bytes hold its place and their position goes on the
    // stack for end() to fill in. The type follows the size field and is therefore counted in it:
    // an empty form has size 4.
    AppendBE(m_bytes, Id("FORM"));
    m_open.push_back(m_bytes.size());
    AppendBE(m_bytes, 0);
    AppendBE(m_bytes, type);
}

void ChunkWriter::beginChunk(uint32_t id)
{
    AppendBE(m_bytes, id);
    m_open.push_back(m_bytes.size());
    AppendBE(m_bytes, 0);
}

// Type and version both come after the size field, so a chunk of this sort with no payload has
// size 8. DumpLevel uses the same 4 and 8 as its header lengths.
void ChunkWriter::beginNormal(uint32_t type, uint32_t version)
{
    AppendBE(m_bytes, Id("NRML"));
    m_open.push_back(m_bytes.size());
    AppendBE(m_bytes, 0);
    AppendBE(m_bytes, type);
    AppendBE(m_bytes, version);
}

// Closes the chunk opened last, so begins and ends must nest. The size counts everything behind
// the size field: WriteVERS leaves a 4-byte type and a 4-byte number there, hence size 8 in a
// chunk of 16 bytes. With nothing open the call does nothing.
void ChunkWriter::end()
{
    if (m_open.empty())
        return;
    const size_t at = m_open.back();
    m_open.pop_back();
    PutBE(m_bytes, at, static_cast<uint32_t>(m_bytes.size() - (at + 4)));
}

void ChunkWriter::bytes(const void* data, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + count);
}

void ChunkWriter::u16(uint16_t value) { AppendU16(m_bytes, value); }

void ChunkWriter::u32(uint32_t value) { AppendLE(m_bytes, value); }

void ChunkWriter::f32(float value) { AppendLE(m_bytes, FloatBits(value)); }

void ChunkWriter::vec3(const vector3& value) { AppendVector(m_bytes, value); }

void ChunkWriter::string(const std::string& text)
{
    u32(static_cast<uint32_t>(text.size()));
    bytes(text.data(), text.size());
}

// Sends bulk data to a pool, or in line when pools are off or the number is outside 0 to 2. The
// chunk records no offset, so data in a pool can only be matched to its chunk by order: reordering
// the writers reorders the pools as well. Pool 0 takes texture pixels, 1 vertices and vectors, and
// 2 indices.
void ChunkWriter::pooled(int pool, const std::vector<uint8_t>& data)
{
    if (m_pools && pool >= 0 && pool < 3)
        m_poolData[pool].insert(m_poolData[pool].end(), data.begin(), data.end());
    else
        bytes(data.data(), data.size());
}

// Remembers where finish() will splice in the pool chunk; only the first call counts. It belongs
// at a point where no chunk is open, because the sizes that end() measures do not include the
// pool's bytes.
void ChunkWriter::markPool()
{
    if (!m_poolMark)
        m_poolMark = m_bytes.size();
}

// Without pools the result is a copy of the buffer. With them a POOL chunk is assembled and
// inserted at the mark, or at the front when no mark was set. A chunk that is still open keeps its
// zero size, so each begin needs its end before this call.
std::vector<uint8_t> ChunkWriter::finish() const
{
    if (!m_pools)
        return m_bytes;
    std::vector<uint8_t> pool;
    AppendBE(pool, Id("POOL"));
    AppendBE(pool, 0);
    // This zero word counts towards the chunk's size, and DumpLevel steps over it to reach the
    // first pool's sizes.
    AppendLE(pool, 0);
    for (const std::vector<uint8_t>& data : m_poolData) {
        // Equal sizes mean a raw pool: a packed form that is not smaller is not used.
        std::vector<uint8_t> packed;
        if (m_pack && !data.empty())
            packed = PackStream(data);
        const bool usePacked = m_pack && !data.empty() && packed.size() < data.size();
        const std::vector<uint8_t>& stored = usePacked ? packed : data;
        // The stored size comes first and the full size second. An empty pool still writes its two
        // zeros, because pools are told apart only by position.
        AppendLE(pool, static_cast<uint32_t>(stored.size()));
        AppendLE(pool, static_cast<uint32_t>(data.size()));
        pool.insert(pool.end(), stored.begin(), stored.end());
    }
    // Bytes 4 to 7 are the size field, and the size leaves out the 8 bytes of id and size.
    PutBE(pool, 4, static_cast<uint32_t>(pool.size() - 8));
    const size_t mark = m_poolMark.value_or(0);
    std::vector<uint8_t> file(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(mark));
    file.insert(file.end(), pool.begin(), pool.end());
    file.insert(file.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(mark), m_bytes.end());
    return file;
}

std::vector<uint8_t> EncodeVectors(const std::vector<vector3>& values)
{
    std::vector<uint8_t> out;
    out.reserve(values.size() * 12);
    for (const vector3& v : values)
        AppendVector(out, v);
    return out;
}

std::vector<uint8_t> EncodeIndices(const std::vector<uint16_t>& values)
{
    std::vector<uint8_t> out;
    out.reserve(values.size() * 2);
    for (uint16_t value : values)
        AppendU16(out, value);
    return out;
}

// Chunks --------------------------------------------------------------------------------------

void WriteVERS(ChunkWriter& w, int32_t version)
{
    w.beginForm(Id("VERS"));
    w.i32(version);
    w.end();
}

// The value is four floats, 16 bytes, encoded here under type 4. WriteSTAT can then copy a
// parameter's bytes without looking at its type.
SurfaceParam SurfaceParam::Floats(const std::string& name, float a, float b, float c, float d)
{
    SurfaceParam param;
    param.type = 4;
    param.name = name;
    for (const float value : {a, b, c, d})
        AppendLE(param.value, FloatBits(value));
    return param;
}

// The value is a single 4-byte index under type 5. RockModel and ShipModel pass 0 for the one
// texture they hold.
SurfaceParam SurfaceParam::TextureIndex(const std::string& name, int32_t index)
{
    SurfaceParam param;
    param.type = 5;
    param.name = name;
    AppendLE(param.value, static_cast<uint32_t>(index));
    return param;
}

// Version 0 selects a plain chunk, which has no version field; any other number goes into the
// versioned header. A parameter's name comes after its value and only from version 1001 on, so in
// an older surface the names are left out and only the order of the parameters remains.
void WriteSTAT(ChunkWriter& w, const Surface& surface)
{
    if (surface.version == 0)
        w.beginChunk(Id("STAT"));
    else
        w.beginNormal(Id("STAT"), surface.version);
    w.string(surface.material);
    w.string(surface.surface);
    w.i32(static_cast<int32_t>(surface.params.size()));
    for (const SurfaceParam& param : surface.params) {
        w.i32(param.type);
        w.i32(static_cast<int32_t>(param.value.size()));
        w.bytes(param.value.data(), param.value.size());
        if (surface.version >= 1001)
            w.string(param.name);
    }
    w.end();
}

// The format field is exactly four characters: a shorter name is padded with spaces and a longer
// one cut. No byte count goes with a level, so its pixels must have just the length that width,
// height and format imply, or whatever follows them would be read from the wrong place.
void WriteLMIP(ChunkWriter& w, const MeshTexture& texture)
{
    w.beginChunk(Id("LMIP"));
    w.string(texture.name);
    std::string format = texture.format;
    format.resize(4, ' ');
    w.bytes(format.data(), 4);
    w.i32(static_cast<int32_t>(texture.levels.size()));
    for (const TextureLevel& level : texture.levels) {
        w.u32(level.width);
        w.u32(level.height);
        w.pooled(0, level.pixels);
    }
    w.end();
}

void WriteLITE(ChunkWriter& w, const std::vector<MeshLight>& lights)
{
    w.beginChunk(Id("LITE"));
    w.i32(static_cast<int32_t>(lights.size()));
    for (const MeshLight& light : lights) {
        w.string(light.name);
        w.i32(light.type);
        w.vec3(light.position);
        w.vec3(light.colour);
        w.vec3(light.specular);
        w.i32(light.attenuation);
        w.f32(light.range);
    }
    w.end();
}

// The size of a vertex record is not stored; it follows from the flags and the version. Both must
// therefore be the ones EncodeVertices worked with, which is why the same version goes to the
// header and to the encoder.
void WriteBMSH(ChunkWriter& w, const std::vector<TriangleGroup>& groups, uint32_t version, int32_t level)
{
    w.beginNormal(Id("BMSH"), version);
    w.i32(level);
    w.i32(static_cast<int32_t>(groups.size()));
    for (const TriangleGroup& group : groups) {
        w.i32(group.surface);
        w.u32(group.flags | 0x1);
        w.i32(static_cast<int32_t>(group.positions.size()));
        // EncodeVertices stores positions whatever the flags say, so bit 0x1 is set both in the
        // flags written above and in this copy.
        TriangleGroup stored = group;
        stored.flags |= 0x1;
        w.pooled(1, EncodeVertices(stored, version));
        w.i16(-1);
        w.i32(static_cast<int32_t>(group.indices.size()));
        w.pooled(2, EncodeIndices(group.indices));
    }
    w.end();
}

// The level count covers all entries, including those with `written` off, which get no BMSH chunk.
// Each chunk carries its own level number: with the middle one of three left out, the count is 3
// and levels 0 and 2 follow.
void WriteMULT(ChunkWriter& w, const SubMesh& mesh)
{
    w.beginNormal(Id("MULT"), mesh.version);
    w.string(mesh.name);
    w.string(mesh.parent);
    w.i32(static_cast<int32_t>(mesh.levels.size()));
    for (size_t level = 0; level < mesh.levels.size(); ++level)
        if (mesh.levels[level].written)
            WriteBMSH(w, mesh.levels[level].groups, mesh.version, static_cast<int32_t>(level));
    w.end();
}

// By default the count is stored negated, so 4 joints give -4. A countField from the caller goes
// in as it is and need not agree with the joints that follow. Parents are given by name, not by
// index.
void WriteHIER(ChunkWriter& w, const std::vector<Joint>& joints, std::optional<int32_t> countField)
{
    w.beginForm(Id("HIER"));
    w.i32(countField.value_or(-static_cast<int32_t>(joints.size())));
    for (const Joint& joint : joints) {
        w.string(joint.name);
        w.string(joint.parent);
        w.vec3(joint.position);
        w.vec3(joint.rotation);
        w.vec3(joint.axis);
    }
    w.end();
}

void WriteKDOP(ChunkWriter& w, uint32_t value, const Box& box)
{
    w.beginChunk(Id("KDOP"));
    w.u32(value);
    w.vec3(box.a);
    w.vec3(box.b);
    w.end();
}

void WriteTRIS(ChunkWriter& w, const TriangleMesh& mesh)
{
    w.beginChunk(Id("TRIS"));
    w.u32(static_cast<uint32_t>(mesh.vertices.size()));
    w.pooled(1, EncodeVectors(mesh.vertices));
    w.u32(static_cast<uint32_t>(mesh.indices.size()));
    w.pooled(2, EncodeIndices(mesh.indices));
    w.end();
}

// The joint's name sits directly in the form, ahead of the nested chunks, so the string has to be
// stepped over before the children can be walked, as DescribeHeader does. The box and the sphere
// are written only when they are set.
void WriteCOLD(ChunkWriter& w, const CollisionData& data)
{
    w.beginForm(Id("COLD"));
    w.string(data.joint);
    if (data.box) {
        w.beginChunk(Id("BBOX"));
        w.vec3(data.box->a);
        w.vec3(data.box->b);
        w.end();
    }
    if (data.sphere) {
        w.beginChunk(Id("BSPH"));
        w.vec3(data.sphere->centre);
        w.f32(data.sphere->radius);
        w.end();
    }
    for (const TriangleMesh& mesh : data.meshes)
        WriteTRIS(w, mesh);
    w.end();
}

// The marker count, then per marker its name, its parent's name, its position and its angles
// as doubles.
void WriteMRKS(ChunkWriter& w, const std::vector<Marker>& markers)
{
    w.beginChunk(Id("MRKS"));
    w.i32(static_cast<int32_t>(markers.size()));
    for (const Marker& marker : markers) {
        w.string(marker.name);
        w.string(marker.parent);
        // The floats are widened to six doubles, 48 bytes, and copied as they lie in memory, so
        // their byte order is the host's.
        const double values[6] = {marker.position.x, marker.position.y, marker.position.z,
                                  marker.angles.x,   marker.angles.y,   marker.angles.z};
        w.bytes(values, sizeof values);
    }
    w.end();
}

// Positions and normals go to the same pool one after the other, so they have to be taken out in
// this order too. The cell counts have no length field of their own: their number must follow from
// the cells, as in BoxScarMesh, where 1 x 1 x 1 cells go with one entry.
void WriteSCAR(ChunkWriter& w, const ScarMesh& scar)
{
    w.beginNormal(Id("SCAR"), scar.version);
    w.string(scar.name);
    w.string(scar.parent);
    w.u32(scar.value);
    w.vec3(scar.boxMin);
    w.vec3(scar.boxMax);
    w.vec3(scar.sphereCentre);
    w.f32(scar.sphereRadius);
    w.u32(static_cast<uint32_t>(scar.positions.size()));
    w.pooled(1, EncodeVectors(scar.positions));
    w.u32(static_cast<uint32_t>(scar.normals.size()));
    w.pooled(1, EncodeVectors(scar.normals));
    w.u32(static_cast<uint32_t>(scar.triangles.size()));
    // A triangle is six numbers in a row, three into the positions and three into the normals. The
    // count written above is of triangles, not of numbers: 12 triangles put 72 of them in the
    // pool.
    std::vector<uint16_t> triangleIndices;
    for (const auto& triangle : scar.triangles)
        triangleIndices.insert(triangleIndices.end(), triangle.begin(), triangle.end());
    w.pooled(2, EncodeIndices(triangleIndices));
    w.u32(static_cast<uint32_t>(scar.items.size()));
    for (uint16_t item : scar.items)
        w.u16(item);
    for (uint32_t cells : scar.cells)
        w.u32(cells);
    for (uint16_t count : scar.cellCounts)
        w.u16(count);
    if (scar.version >= 2015)
        w.i32(scar.crc);
    w.end();
}

// The payload is copied as it stands, even when pools are on, so data inside it does not join
// them. The chunk's version is used only for the Normal kind.
void WriteRaw(ChunkWriter& w, const RawChunk& chunk)
{
    if (chunk.kind == RawChunk::Form)
        w.beginForm(chunk.id);
    else if (chunk.kind == RawChunk::Normal)
        w.beginNormal(chunk.id, chunk.version);
    else
        w.beginChunk(chunk.id);
    w.bytes(chunk.payload.data(), chunk.payload.size());
    w.end();
}

std::vector<uint8_t> WriteModel(const Model& model)
{
    ChunkWriter w(model.pools, model.pack);
    WriteVERS(w, model.version);
    // The mark falls between two top-level chunks, so inserting the pool here leaves every size
    // already measured or still to come correct, and the version stays first in the file.
    w.markPool();
    w.beginForm(Id("QVMD"));
    for (const MeshTexture& texture : model.textures)
        WriteLMIP(w, texture);
    if (!model.lights.empty())
        WriteLITE(w, model.lights);
    for (const Surface& surface : model.surfaces)
        WriteSTAT(w, surface);
    for (const SubMesh& mesh : model.meshes)
        WriteMULT(w, mesh);
    w.end();
    // Joints, bound, collision, scars, markers and extra chunks all belong to this second form.
    // With `deterministic` off none of them is written, whatever the model holds.
    if (model.deterministic) {
        w.beginForm(Id("DTRM"));
        if (model.hierarchy)
            WriteHIER(w, model.joints, model.hierCount);
        if (model.kdop)
            WriteKDOP(w, model.kdopValue, *model.kdop);
        for (const CollisionData& data : model.collision)
            WriteCOLD(w, data);
        for (const ScarMesh& scar : model.scars)
            WriteSCAR(w, scar);
        if (!model.markers.empty())
            WriteMRKS(w, model.markers);
        for (const RawChunk& chunk : model.extras)
            WriteRaw(w, chunk);
        w.end();
    }
    return w.finish();
}

// The model is encoded in full before the file is opened. The unique_ptr closes the file on each
// way out and does not call fclose when fopen returned null. `error` may be null and is set only
// on failure.
bool WriteModelFile(const Model& model, const std::string& path, std::string* error)
{
    const std::vector<uint8_t> bytes = WriteModel(model);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        if (error != nullptr)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace {

// The eight corners of a box of half extents `h` about the origin.
std::vector<vector3> BoxCorners(const vector3& h)
{
    // Corners 0 to 3 go round the -z face and 4 to 7 round the +z face in the same order, so
    // corner k + 4 lies straight across from corner k. The index table below depends on this
    // numbering.
    return {
        vector3(-h.x, -h.y, -h.z), vector3(h.x, -h.y, -h.z), vector3(h.x, h.y, -h.z), vector3(-h.x, h.y, -h.z),
        vector3(-h.x, -h.y, h.z),  vector3(h.x, -h.y, h.z),  vector3(h.x, h.y, h.z),  vector3(-h.x, h.y, h.z),
    };
}

// Two triangles per face of the corners above, wound outwards: -z, +z, -y, +y, -x, +x.
const std::vector<uint16_t> kBoxIndices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                           3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

}  // namespace

ScarMesh BoxScarMesh(const std::string& name, const std::string& parent, const vector3& h)
{
    const std::vector<vector3> corners = BoxCorners(h);
    const std::vector<uint16_t>& indices = kBoxIndices;
    ScarMesh mesh;
    mesh.name = name;
    mesh.parent = parent;
    mesh.boxMin = vector3(-h.x, -h.y, -h.z);
    mesh.boxMax = h;
    // The sphere reaches the box's corners: half extents of 3, 4 and 12 give a radius of 13.
    mesh.sphereRadius = h.length();
    mesh.positions = corners;
    mesh.normals = {vector3(0, 0, -1), vector3(0, 0, 1), vector3(0, -1, 0),
                    vector3(0, 1, 0),  vector3(-1, 0, 0), vector3(1, 0, 0)};
    // Two neighbouring triangles of kBoxIndices make one face, so t / 2 picks the normal:
    // triangles 6 and 7 give 3, which is +y. The normals above must stay in the face order of that
    // table. A face is flat, so its three corners share one normal.
    for (uint16_t t = 0; t < 12; ++t) {
        const uint16_t face = static_cast<uint16_t>(t / 2);
        mesh.triangles.push_back({indices[3 * t], indices[3 * t + 1], indices[3 * t + 2], face, face, face});
        mesh.items.push_back(t);
    }
    // The grid is a single cell, and that cell holds all 12 triangles listed in the items.
    mesh.cells[0] = mesh.cells[1] = mesh.cells[2] = 1;
    mesh.cellCounts = {12};
    return mesh;
}

// One box serves as hull mesh, bound and collision shape, each tied to the Root joint or centred
// on the origin. The faces share eight corners, so a vertex cannot carry a normal of its own face;
// RockModel swaps in separate faces for that.
Model BoxModel(const vector3& h, bool pools, bool scar)
{
    Model model;
    model.pools = pools;
    model.surfaces.push_back(Surface{"hull", "ship"});
    const std::vector<vector3> corners = BoxCorners(h);
    const std::vector<uint16_t>& indices = kBoxIndices;
    TriangleGroup group;
    group.positions = corners;
    group.indices = indices;
    SubMesh hull;
    hull.name = "Hull";
    hull.parent = "Root";
    hull.levels.push_back(Level{{group}});
    model.meshes.push_back(hull);
    model.joints.push_back(Joint{"Root", "", vector3::zero, vector3::zero, vector3::zero});
    model.kdop = Box{vector3(-h.x, -h.y, -h.z), h};
    CollisionData collision;
    collision.joint = "Root";
    collision.box = Box{vector3(-h.x, -h.y, -h.z), h};
    collision.meshes.push_back(TriangleMesh{corners, indices});
    model.collision.push_back(collision);
    if (scar)
        model.scars.push_back(BoxScarMesh("Hull", "Root", h));
    return model;
}

Model CloudModel(float half)
{
    Model model;
    model.surfaces.push_back(Surface{"cloud", "cloud"});
    TriangleGroup group;
    group.flags = 0x1 | 0x2 | 0x8;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners) {
        group.positions.push_back(vector3(corner[0] * half, corner[1] * half, 0.0f));
        group.normals.push_back(vector3(0, 0, -1));
        group.uv0.push_back({0.5f + 0.5f * corner[0], 0.5f + 0.5f * corner[1]});
    }
    group.indices = {0, 1, 2, 0, 2, 3};
    SubMesh cloud;
    cloud.name = "Cloud";
    cloud.parent = "Root";
    cloud.levels.push_back(Level{{group}});
    model.meshes.push_back(cloud);
    model.joints.push_back(Joint{"Root", "", vector3::zero, vector3::zero, vector3::zero});
    // The square is flat, so the bound gets a depth of 1 on either side of it instead of none.
    model.kdop = Box{vector3(-half, -half, -1.0f), vector3(half, half, 1.0f)};
    return model;
}

// The ship ---------------------------------------------------------------------------------

namespace {

// A box of separate faces (four vertices each, so that each face has its own normal and texture
// coordinates), wound outwards.
TriangleGroup Cuboid(const vector3& centre, const vector3& half, int32_t surface)
{
    TriangleGroup group;
    group.surface = surface;
    group.flags = 0x1 | 0x2 | 0x8;
    // Each face: its normal, and two axes spanning it (u then v, u x v = normal).
    const vector3 faces[6][3] = {
        {vector3(1, 0, 0), vector3(0, 0, -1), vector3(0, 1, 0)},  {vector3(-1, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0)},
        {vector3(0, 1, 0), vector3(1, 0, 0), vector3(0, 0, -1)},  {vector3(0, -1, 0), vector3(1, 0, 0), vector3(0, 0, 1)},
        {vector3(0, 0, 1), vector3(1, 0, 0), vector3(0, 1, 0)},   {vector3(0, 0, -1), vector3(-1, 0, 0), vector3(0, 1, 0)},
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& face : faces) {
        const vector3& n = face[0];
        const vector3& u = face[1];
        const vector3& v = face[2];
        // The face's indices count from its own first vertex, which is 0, 4, 8 and so on up to 20.
        // The whole box has 24 vertices and 36 indices.
        const uint16_t first = static_cast<uint16_t>(group.positions.size());
        for (const auto& corner : corners) {
            // n, u and v are unit axes at right angles, so each component of the offset is 1 or -1
            // and scaling by the half extents lands on a corner. With half extents 2, 1 and 3,
            // corner (-1, -1) of the +x face has offset (1, -1, 1) and lies at (2, -1, 3) from the
            // centre.
            const vector3 offset = n + u * corner[0] + v * corner[1];
            group.positions.push_back(centre + vector3(offset.x * half.x, offset.y * half.y, offset.z * half.z));
            group.normals.push_back(n);
            group.uv0.push_back({0.5f + 0.5f * corner[0], 0.5f + 0.5f * corner[1]});
        }
        for (const uint16_t k : {0, 1, 2, 0, 2, 3})
            group.indices.push_back(static_cast<uint16_t>(first + k));
    }
    return group;
}

// The levels' vertices are given relative to the joint named here. From version 1401 on
// EncodeVertices also stores the extra coordinate sets, should a group's flags ask for them.
SubMesh OnJoint(const std::string& name, const std::string& joint, std::vector<Level> levels)
{
    SubMesh mesh;
    mesh.name = name;
    mesh.parent = joint;
    mesh.version = 1401;
    mesh.levels = std::move(levels);
    return mesh;
}

// The skin's colour at (x, y) of a level `size` pixels wide: light panels in a grid of eight by
// eight, every other panel darker.
std::array<uint8_t, 4> SkinColour(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // At 64 pixels a panel is 8 wide, so x = 20 falls in column 2. In a square level of 4 pixels
    // or fewer each column and row number comes out even, so the level has light panels only. A
    // zero size divides by 1 instead.
    const uint32_t cx = x * 8 / (width == 0 ? 1 : width);
    const uint32_t cy = y * 8 / (height == 0 ? 1 : height);
    if (((cx + cy) & 1) == 0)
        return {230, 230, 225, 255};
    return {120, 130, 150, 255};
}

}  // namespace

// DXT1 takes 8 bytes for a block of 4 x 4 pixels; any other format name gives red, green, blue and
// alpha bytes for each pixel. A 64 x 64 level is 16 * 16 * 8 = 2048 bytes in the first case and
// 16384 in the second.
std::vector<uint8_t> SkinPixels(const std::string& format, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out;
    if (format == "DXT1") {
        // A side shorter than 4 still needs a whole block, so the 2 x 2 and 1 x 1 levels are 8
        // bytes each.
        const uint32_t bw = (width < 4 ? 4 : width) / 4;
        const uint32_t bh = (height < 4 ? 4 : height) / 4;
        for (uint32_t by = 0; by < bh; ++by) {
            for (uint32_t bx = 0; bx < bw; ++bx) {
                // A flat block: both end colours the panel's (5:6:5), every texel index 0.
                const uint32_t px = bx * 4 + 2 < width ? bx * 4 + 2 : (width > 0 ? width - 1 : 0);
                // Along each axis a block takes its colour from its third texel, or from the
                // level's last one when the level is too small to have it.
                const uint32_t py = by * 4 + 2 < height ? by * 4 + 2 : (height > 0 ? height - 1 : 0);
                const std::array<uint8_t, 4> c = SkinColour(px, py, width, height);
                // This keeps the top 5, 6 and 5 bits: (230, 230, 225) becomes 28, 57 and 28,
                // packed as 0xE73C.
                const uint16_t packed = static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3));
                AppendU16(out, packed);
                AppendU16(out, packed);
                AppendLE(out, 0);
            }
        }
        return out;
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const std::array<uint8_t, 4> c = SkinColour(x, y, width, height);
            out.insert(out.end(), c.begin(), c.end());
        }
    }
    return out;
}

// The rock's skin at (x, y) of a level `size` pixels wide: grey-brown stone, mottled by a few
// octaves of hashed value noise (the same bytes on every machine).
std::array<uint8_t, 4> RockColour(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // Unsigned arithmetic wraps by definition, so the products may overflow and still agree on
    // every machine. The lowest byte of the mix is scaled to 0..1.
    auto hash = [](uint32_t a, uint32_t b) {
        uint32_t h = a * 374761393u + b * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffu) / 255.0f;
    };
    // The noise is laid on the full-size grid so that the smaller levels average the same stone.
    const uint32_t scale = 64 / (width == 0 ? 1 : width);
    // A pixel of a smaller level is placed on the 64-wide grid: at width 16 the scale is 4 and
    // pixel 3 looks at position 12. Widths above 64 would divide to 0 and use 1. The scale comes
    // from the width and serves both axes, which fits square levels.
    const uint32_t fx = x * (scale == 0 ? 1 : scale), fy = y * (scale == 0 ? 1 : scale);
    (void)height;
    float n = 0.0f, weight = 0.5f;
    // The cells of 16, 8, 4 and 2 weigh 0.5, 0.25, 0.125 and 0.0625, so n is at most 0.9375 and v
    // runs from 0.55 to about 0.97. The products below therefore stay within a byte. The cell *
    // 977 term shifts each octave to other hash inputs.
    for (uint32_t cell = 16; cell >= 2; cell /= 2, weight *= 0.5f)
        n += weight * hash(fx / cell, fy / cell + cell * 977u);
    const float v = 0.55f + 0.45f * n;
    return {static_cast<uint8_t>(150.0f * v), static_cast<uint8_t>(135.0f * v), static_cast<uint8_t>(118.0f * v), 255};
}

Model RockModel(const vector3& h, bool pools, bool scar)
{
    // Starting from the box keeps its joint, bound, collision shapes and optional scar mesh; only
    // the surface list and the hull's levels are replaced further down.
    Model model = BoxModel(h, pools, scar);
    MeshTexture skin;
    skin.name = "RockSkin";
    // Halving 1 gives 0, which ends the loop after seven levels, from 64 down to 1.
    for (uint32_t size = 64; size >= 1; size /= 2) {
        TextureLevel level{size, size, {}};
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x) {
                const std::array<uint8_t, 4> c = RockColour(x, y, size, size);
                level.pixels.insert(level.pixels.end(), c.begin(), c.end());
            }
        skin.levels.push_back(level);
    }
    model.textures.push_back(skin);
    Surface rock;
    rock.material = "rock";
    rock.surface = "ship";
    // WriteSTAT writes the name \"diffuse\" only from this version on.
    rock.version = 1001;
    rock.params.push_back(SurfaceParam::TextureIndex("diffuse", 0));
    model.surfaces = {rock};
    // Faces of their own: each with its normal for the key light and its texture coordinates.
    model.meshes.front().levels = {Level{{Cuboid(vector3::zero, h, 0)}}};
    return model;
}

// The factors follow the parts that ShipModel places. A pod's joint lies at 1.35 of the hull's
// half width and the pod reaches 0.35 further, hence 1.7; the bridge ends at 1.8 of the half
// height, within the 2.0 used here. A length of 100 gives (34, 24, 50). Moving those parts means
// checking these factors again.
vector3 ShipHalfExtents(float length)
{
    // The hull's half width and height (below) with room for the pods and the turret.
    return vector3((0.2f * length) * 1.7f, (0.12f * length) * 2.0f, 0.5f * length);
}

// Puts a ship together from cuboids sized as fractions of its length; l, w and h are the hull's
// half extents, so a length of 100 gives 50, 20 and 12. Meshes, joints, markers and navigation
// lights refer to joints by name, so renaming a joint means changing each use of it, those in
// AddEngines included.
Model ShipModel(float length, const std::string& surface, const std::string& format, bool pools, bool pack, bool radar,
                bool scar, bool gun, bool navLights)
{
    Model model;
    model.pools = pools;
    model.pack = pack;
    const float l = 0.5f * length;
    const float w = 0.2f * length;
    const float h = 0.12f * length;
    MeshTexture skin;
    skin.name = "ShipSkin";
    skin.format = format;
    for (uint32_t size = 64; size >= 1; size /= 2)
        skin.levels.push_back(TextureLevel{size, size, SkinPixels(format, size, size)});
    model.textures.push_back(skin);
    Surface hull;
    hull.material = "hull";
    hull.surface = surface;
    hull.version = 1001;
    hull.params.push_back(SurfaceParam::Floats("$teamColour", 1.0f, 1.0f, 1.0f, 1.0f));
    hull.params.push_back(SurfaceParam::TextureIndex("diffuse", 0));
    model.surfaces.push_back(hull);
    MeshLight sun;
    sun.name = "key";
    sun.type = 2;
    sun.position = vector3(-0.4f, -1.0f, -0.6f);
    sun.colour = vector3(1.0f, 0.95f, 0.9f);
    model.lights.push_back(sun);
    MeshLight beacon;
    beacon.name = "beacon";
    beacon.type = 1;
    beacon.position = vector3(0.0f, h * 2.0f, 0.0f);
    beacon.colour = vector3(0.2f, 0.4f, 1.0f);
    beacon.attenuation = 1;
    beacon.range = length;
    model.lights.push_back(beacon);
    // The hull: a long box with a raised bridge at level 0, the plain box at level 1.
    Level fine{{Cuboid(vector3::zero, vector3(w, h, l), 0), Cuboid(vector3(0, h * 1.4f, -l * 0.4f), vector3(w * 0.4f, h * 0.4f, l * 0.2f), 0)}};
    // Only the hull has a second level. The bridge it drops stands on the hull's top, from h up to
    // 1.8 h.
    Level coarse{{Cuboid(vector3::zero, vector3(w, h, l), 0)}};
    model.meshes.push_back(OnJoint("Hull", "Root", {fine, coarse}));
    const vector3 pod(w * 0.35f, h * 0.6f, l * 0.3f);
    model.meshes.push_back(OnJoint("PodL", "EngineL", {Level{{Cuboid(vector3::zero, pod, 0)}}}));
    model.meshes.push_back(OnJoint("PodR", "EngineR", {Level{{Cuboid(vector3::zero, pod, 0)}}}));
    model.meshes.push_back(OnJoint("Gun", "Turret", {Level{{Cuboid(vector3::zero, vector3(w * 0.15f, h * 0.3f, l * 0.35f), 0)}}}));
    if (radar) {
        // A radar dish on a mast behind the bridge, which the ship's mesh animation turns.
        model.meshes.push_back(OnJoint("Dish", "Radar", {Level{{Cuboid(vector3(0, h * 0.3f, 0), vector3(w * 0.5f, h * 0.15f, h * 0.1f), 0)}}}));
    }
    // A joint follows its parent in the file: the reader hangs each on a joint it already has.
    model.joints.push_back(Joint{"Root", "", vector3::zero, vector3::zero, vector3::zero});
    // The pod's inner side lies on the hull's side, as 1.35 w less the pod's half width of 0.35 w
    // is w, and its back is level with the stern, as 0.7 l and 0.3 l add up to l.
    model.joints.push_back(Joint{"EngineL", "Root", vector3(-w * 1.35f, 0.0f, -l * 0.7f), vector3::zero, vector3::zero});
    model.joints.push_back(Joint{"EngineR", "Root", vector3(w * 1.35f, 0.0f, -l * 0.7f), vector3::zero, vector3::zero});
    // The gun's half height is 0.3 h, so a joint at 1.3 h rests it on the hull's top.
    model.joints.push_back(Joint{"Turret", "Root", vector3(0.0f, h * 1.3f, l * 0.45f), vector3::zero, vector3::zero});
    if (radar)
        model.joints.push_back(Joint{"Radar", "Root", vector3(0.0f, h * 1.8f, -l * 0.4f), vector3::zero, vector3::zero});
    // The gun's box is 0.35 l long each way from the turret's joint, so this joint sits at its
    // front end.
    if (gun)
        model.joints.push_back(Joint{"Gun_Position", "Turret", vector3(0.0f, 0.0f, l * 0.35f), vector3::zero, vector3::zero});
    if (navLights) {
        // Red to port and green to starboard just off the hull's sides, blinking together, and a white
        // strobe on the bridge that also lights the hull around it.
        model.joints.push_back(Joint{"NavLightPort", "Root", vector3(-w * 1.08f, 0.0f, 0.0f), vector3::zero, vector3::zero});
        model.joints.push_back(Joint{"NavLightStarboard", "Root", vector3(w * 1.08f, 0.0f, 0.0f), vector3::zero, vector3::zero});
        model.joints.push_back(Joint{"NavLightTop", "Root", vector3(0.0f, h * 1.9f, -l * 0.4f), vector3::zero, vector3::zero});
        NavLight port;
        port.joint = "NavLightPort", port.style = "slowblink", port.size = 0.25f * length;
        port.rgba[1] = port.rgba[2] = 0.1f;
        // Copying the port light keeps style, size and timing the same, so the two stay in step.
        // Only the joint and the red and green values are changed afterwards.
        NavLight starboard = port;
        starboard.joint = "NavLightStarboard";
        starboard.rgba[0] = 0.1f, starboard.rgba[1] = 1.0f;
        NavLight top;
        top.joint = "NavLightTop", top.style = "strobe", top.size = 0.3f * length, top.frequency = 1.5f;
        // Its light falls to half about a tenth of its range away: the deck round the bridge.
        top.lightRadius = 2.5f * length;
        model.extras.push_back(NavLightChunk({port, starboard, top}));
    }
    // Where the engines glow, the dish's tip and the bridge, for the events of the ship's effects.
    model.markers.push_back(Marker{"EngineGlowL", "EngineL", vector3(0.0f, 0.0f, -l * 0.3f), vector3::zero});
    model.markers.push_back(Marker{"EngineGlowR", "EngineR", vector3(0.0f, 0.0f, -l * 0.3f), vector3::zero});
    if (radar)
        model.markers.push_back(Marker{"DishTip", "Radar", vector3(w * 0.5f, h * 0.3f, 0.0f), vector3::zero});
    model.markers.push_back(Marker{"Bridge", "", vector3(0.0f, h * 1.4f, -l * 0.4f), vector3::zero});
    const vector3 half = ShipHalfExtents(length);
    // The bound and the collision box use the wider extents that take in pods, bridge and turret,
    // whereas the scar mesh below follows the bare hull.
    model.kdop = Box{vector3(-half.x, -half.y, -half.z), half};
    CollisionData collision;
    collision.joint = "Root";
    collision.box = Box{vector3(-half.x, -half.y, -half.z), half};
    model.collision.push_back(collision);
    // The hull's box as the battle scars' reference mesh: what a hit burns a mark into.
    if (scar)
        model.scars.push_back(BoxScarMesh("Hull", "Root", vector3(w, h, l)));
    return model;
}

// Dump ----------------------------------------------------------------------------------------

namespace {

// Both loaders read four bytes with no check of their own; the callers first make sure that many
// are left.
uint32_t LoadBE(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t LoadLE(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// The id's highest byte comes first. Bytes outside printable ASCII show as a question mark, so a
// damaged id still prints as four plain characters.
std::string IdText(uint32_t id)
{
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(id >> (24 - 8 * i));
        if (c >= 0x20 && c < 0x7F)
            text[i] = c;
    }
    return text;
}

void Line(std::string& out, int depth, const std::string& text)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += text;
    out += '\n';
}

void DumpLevel(const std::vector<uint8_t>& file, size_t pos, size_t end, int depth, std::string& out, bool& whole);

// A payload string at `pos`; false when it runs past `end`.
bool ReadString(const std::vector<uint8_t>& file, size_t& pos, size_t end, std::string& out)
{
    // `pos` must not lie past `end`, or the unsigned difference wraps round. Comparing the length
    // with the room left, instead of adding it to `pos`, keeps a huge length from overflowing.
    // When the string does not fit, `pos` has already moved over the length field.
    if (end - pos < 4)
        return false;
    const uint32_t length = LoadLE(&file[pos]);
    pos += 4;
    if (length > end - pos)
        return false;
    out.assign(reinterpret_cast<const char*>(&file[pos]), length);
    pos += length;
    return true;
}

// What the header of a chunk body says, for the chunks that hold more chunks after it or whose
// header is worth a look; `children` moves past the header. False when the header is cut off.
bool DescribeHeader(const std::vector<uint8_t>& file, uint32_t type, size_t& children, size_t end, std::string& text,
                    bool& hasChildren)
{
    // `children` arrives just behind the type, or the version if there is one. Types not named
    // below succeed with no text and no children, so a GLOW form is printed as one line although
    // its payload consists of chunks.
    hasChildren = false;
    if (type == Id("QVMD") || type == Id("DTRM")) {
        hasChildren = true;
        return true;
    }
    if (type == Id("VERS") || type == Id("HIER")) {
        if (end - children < 4)
            return false;
        const int32_t value = static_cast<int32_t>(LoadLE(&file[children]));
        text = type == Id("VERS") ? " version " + std::to_string(value) : " count field " + std::to_string(value);
        return true;
    }
    if (type == Id("COLD")) {
        std::string joint;
        if (!ReadString(file, children, end, joint))
            return false;
        text = " joint \"" + joint + "\"";
        hasChildren = true;
        return true;
    }
    if (type == Id("MULT")) {
        std::string name;
        std::string parent;
        if (!ReadString(file, children, end, name) || !ReadString(file, children, end, parent) || end - children < 4)
            return false;
        text = " \"" + name + "\" on \"" + parent + "\", " +
               std::to_string(static_cast<int32_t>(LoadLE(&file[children]))) + " levels";
        children += 4;
        hasChildren = true;
        return true;
    }
    // Plain fields follow here, not chunks, so a copy of the position is enough and `children`
    // stays where it was.
    if (type == Id("SCAR") || type == Id("BMSH")) {
        std::string name;
        size_t at = children;
        if (type == Id("BMSH")) {
            if (end - at < 4)
                return false;
            text = " level " + std::to_string(static_cast<int32_t>(LoadLE(&file[at])));
        } else if (ReadString(file, at, end, name)) {
            text = " \"" + name + "\"";
        } else {
            return false;
        }
        return true;
    }
    return true;
}

// Prints one line per chunk between `pos` and `end` and calls itself for groups. When a chunk runs
// past its group this level ends, since the place of the next chunk is unknown, but the level
// above goes on behind the group. `whole` is only ever cleared in here, so a fault at any depth
// reaches the caller.
void DumpLevel(const std::vector<uint8_t>& file, size_t pos, size_t end, int depth, std::string& out, bool& whole)
{
    while (pos < end) {
        if (end - pos < 8) {
            Line(out, depth, std::to_string(end - pos) + " stray bytes");
            whole = false;
            return;
        }
        const uint32_t id = LoadBE(&file[pos]);
        const uint32_t size = LoadBE(&file[pos + 4]);
        const size_t body = pos + 8;
        // At least 8 bytes were left, so `body` is no further than `end` and the subtraction
        // cannot wrap. Adding the size to `body` first could overflow where size_t has 32 bits.
        if (size > end - body) {
            std::string name = IdText(id);
            if ((id == Id("FORM") || id == Id("NRML")) && end - body >= 4)
                name += " " + IdText(LoadBE(&file[body]));
            Line(out, depth, name + ": " + std::to_string(size) + " bytes, running " + std::to_string(size - (end - body)) +
                                 " past its group");
            whole = false;
            return;
        }
        const size_t next = body + size;
        if (id == Id("FORM") || id == Id("NRML")) {
            const bool form = id == Id("FORM");
            const size_t header = form ? 4 : 8;
            if (size < header) {
                Line(out, depth, IdText(id) + ": " + std::to_string(size) + " bytes, too short for its header");
                whole = false;
                return;
            }
            const uint32_t type = LoadBE(&file[body]);
            std::string text = form ? "FORM " + IdText(type) : "NRML " + IdText(type) + " v" + std::to_string(LoadBE(&file[body + 4]));
            text += " (" + std::to_string(size) + " bytes)";
            size_t children = body + header;
            std::string detail;
            bool hasChildren = false;
            // A header that is cut off does not end the walk: the chunk's size is known to fit, so
            // the next chunk can still be found.
            if (!DescribeHeader(file, type, children, next, detail, hasChildren)) {
                Line(out, depth, text + ", header cut off");
                whole = false;
            } else {
                Line(out, depth, text + detail);
                if (hasChildren)
                    DumpLevel(file, children, next, depth + 1, out, whole);
            }
        } else if (id == Id("POOL") && size >= 4) {
            std::string text = "POOL (" + std::to_string(size) + " bytes)";
            // The zero word is skipped, then each pool is read as stored size, full size and
            // bytes. Sizes of 700 and 960 print as \"960 packed to 700\", and an empty pool as \"0
            // raw\".
            size_t at = body + 4;
            for (int pool = 0; pool < 3 && at + 8 <= next; ++pool) {
                const uint32_t stored = LoadLE(&file[at]);
                const uint32_t unpacked = LoadLE(&file[at + 4]);
                text += " pool " + std::to_string(pool) + ": " +
                        (stored == unpacked ? std::to_string(stored) + " raw"
                                            : std::to_string(unpacked) + " packed to " + std::to_string(stored));
                at += 8 + stored;
            }
            Line(out, depth, text);
        } else {
            Line(out, depth, IdText(id) + " (" + std::to_string(size) + " bytes)");
        }
        pos = next;
    }
}

}  // namespace

// An empty file yields no text and counts as not whole. `whole` may be null when only the text is
// wanted.
std::string DumpChunkTree(const std::vector<uint8_t>& file, bool* whole)
{
    std::string out;
    bool intact = true;
    DumpLevel(file, 0, file.size(), 0, out, intact);
    if (whole != nullptr)
        *whole = intact && !file.empty();
    return out;
}

// Fields are added as the version rises and nothing in the data marks them, so a value moved or
// tested against the wrong version shifts all that follows. A version 2 path writes its type and
// latch and goes straight on to the point count; a version 4 point has a rotation flag, tolerance,
// zero word and speed behind its two vectors. Values without a place in the chosen version are
// left out. No chunk is opened here; DockChunk supplies the id.
std::vector<uint8_t> DockPayload(const std::vector<DockPath>& paths, std::optional<int32_t> countField)
{
    ChunkWriter w;
    // A caller can store a count that differs from the number of paths that follow, and
    // pointCountField does the same for the points of one path.
    w.i32(countField.value_or(static_cast<int32_t>(paths.size())));
    for (const DockPath& path : paths) {
        w.string(path.name);
        w.string(path.comment);
        w.i32(path.pathVersion);
        w.i32(path.pointVersion);
        if (path.pathVersion >= 1)
            w.i32(path.pathType);
        if (path.pathVersion >= 2)
            w.i32(path.latch);
        if (path.pathVersion >= 3)
            w.u32(0);
        if (path.pathVersion >= 4)
            w.string(path.families);
        if (path.pathVersion >= 5) {
            w.u16(path.flags);
            w.u16(path.animationIndex);
        }
        if (path.pathVersion >= 6)
            w.string(path.links);
        w.i32(path.pointCountField.value_or(static_cast<int32_t>(path.points.size())));
        for (const DockPoint& point : path.points) {
            w.vec3(point.position);
            w.vec3(point.rotation);
            const int32_t v = path.pointVersion;
            if (v >= 1)
                w.i32(point.useRotation);
            if (v >= 2)
                w.f32(point.tolerance);
            if (v >= 3)
                w.u32(0);
            if (v >= 4)
                w.f32(point.maxSpeed);
            if (v >= 5)
                w.i32(point.checkRotation);
            if (v >= 6)
                w.i32(point.forceBehaviour);
            if (v >= 7)
                w.i32(point.controlPoint);
            if (v >= 8)
                w.i32(point.queueOrigin);
            if (v >= 9)
                w.i32(point.marker);
            if (v >= 10)
                w.i32(point.releasePoint);
        }
    }
    return w.finish();
}

// Returns the way in first and then the launches, tied together by name: Dock links to each launch
// and each launch back to Dock. Positions scale with the box. Half extents of 10, 5 and 20 put the
// way in at (0, -20, -120), (0, -15, -40), (0, -7.5, 0) and the origin, so it comes from behind
// and below.
std::vector<DockPath> SampleDockPaths(const vector3& half, const std::string& families, int32_t launchPaths,
                                      bool headings)
{
    // With at least one launch, Dock's list of links is not empty.
    launchPaths = std::max(launchPaths, 1);
    std::vector<std::string> launchNames;
    // Three launches are called Launch, Launch2 and Launch3, and are joined below as
    // \"Launch,Launch2,Launch3\".
    for (int32_t i = 0; i < launchPaths; ++i)
        launchNames.push_back(i == 0 ? std::string("Launch") : "Launch" + std::to_string(i + 1));
    std::string allLaunches;
    for (const std::string& name : launchNames)
        allLaunches += (allLaunches.empty() ? "" : ",") + name;
    DockPath dock;
    dock.name = "Dock";
    dock.families = families;
    dock.links = allLaunches;
    DockPoint queue;
    queue.position = vector3(0.0f, -4.0f * half.y, -6.0f * half.z);
    queue.queueOrigin = 1;
    DockPoint approach;
    approach.position = vector3(0.0f, -3.0f * half.y, -2.0f * half.z);
    approach.maxSpeed = 200.0f;
    DockPoint door;
    door.position = vector3(0.0f, -1.5f * half.y, 0.0f);
    door.useRotation = headings ? 1 : 0;
    // Without headings the way in is forgiving too: the door and the inside point are reached
    // within the box's half height.
    door.tolerance = headings ? 20.0f : std::max(20.0f, half.y);
    door.maxSpeed = 60.0f;
    DockPoint inside;
    inside.position = vector3::zero;
    inside.tolerance = headings ? 10.0f : std::max(10.0f, half.y);
    inside.maxSpeed = 30.0f;
    // A point that is reached only in its orientation must give that orientation to the flight:
    // the way in keeps the door's heading, so the ship is turned to it when it arrives.
    inside.useRotation = headings ? 1 : 0;
    inside.checkRotation = headings ? 1 : 0;
    // The path goes to the next squadron only once its user has passed the door and flies to the
    // inside point. Formations plan their routes round other ships, those docking here included,
    // and the door and the inside point lie a ship's length apart: two squadrons there at once push
    // each other's planned ends out of the points' tolerances and neither ever arrives.
    inside.releasePoint = 1;
    dock.points = {queue, approach, door, inside};
    std::vector<DockPath> paths = {dock};
    // Three launches start at -0.6, 0 and 0.6 of the half width. A single one is handled apart, as
    // the formula would divide by zero.
    for (int32_t i = 0; i < launchPaths; ++i) {
        // Side by side across the front, evenly over the middle 60 per cent of its width.
        const float x = launchPaths == 1 ? 0.0f : half.x * (-0.6f + 1.2f * float(i) / float(launchPaths - 1));
        DockPath launch;
        launch.name = launchNames[size_t(i)];
        launch.pathType = 1;
        launch.families = families;
        launch.links = "Dock";
        // The launch starts from a copy of the inside point and so shares its tolerance, speed and
        // rotation settings. The release flag belongs to the way in and is cleared again.
        DockPoint start = inside;
        start.position = vector3(x, 0.0f, 0.0f);
        start.releasePoint = 0;
        DockPoint out;
        out.position = vector3(x, 0.0f, 3.0f * half.z);
        out.controlPoint = 1;
        launch.points = {start, out};
        paths.push_back(launch);
    }
    return paths;
}

// Builds two paths that link to each other by name, one down to a resting point over the top face
// and one away from it. With half.y = 10 the face is at 10, the resting point at 15 and the point
// above it at 30.
std::vector<DockPath> SampleLatchPaths(const vector3& half, const std::string& families)
{
    // The ship rests a half height above the top face: room for a hull of that height between.
    const float rest = 1.5f * half.y;
    DockPath latch;
    latch.name = "Latch";
    latch.latch = 1;
    latch.families = families;
    latch.links = "LatchLaunch";
    // The queue and the way in stand behind and well above the top, so the way down to the point
    // does not cross the hull.
    DockPoint queue;
    queue.position = vector3(0.0f, 5.0f * half.y, -5.0f * half.z);
    queue.queueOrigin = 1;
    DockPoint approach;
    approach.position = vector3(0.0f, 3.0f * half.y, -1.5f * half.z);
    approach.maxSpeed = 150.0f;
    DockPoint above;
    above.position = vector3(0.0f, 3.0f * half.y, 0.0f);
    above.useRotation = 1;
    above.tolerance = 20.0f;
    above.maxSpeed = 60.0f;
    // The latch point: the flight takes the box's heading on the way but arrival does not wait for
    // it; the latch slides the ship into the point's orientation.
    DockPoint restPoint;
    restPoint.position = vector3(0.0f, rest, 0.0f);
    restPoint.useRotation = 1;
    restPoint.tolerance = 10.0f;
    restPoint.maxSpeed = 0.0f;
    latch.points = {queue, approach, above, restPoint};
    DockPath launch;
    launch.name = "LatchLaunch";
    launch.pathType = 1;
    launch.latch = 1;
    launch.families = families;
    launch.links = "Latch";
    // The way out starts from a copy of the resting point, so the two paths meet in the same place
    // with the same settings.
    DockPoint from = restPoint;
    DockPoint out;
    out.position = vector3(0.0f, 3.0f * half.y, 2.0f * half.z);
    out.useRotation = 1;
    out.maxSpeed = 100.0f;
    out.controlPoint = 1;
    launch.points = {from, out};
    return {latch, launch};
}

// Each latch point becomes three joints: the point itself, one a little way along its heading and
// one to its side. The orientation is expressed by where the three lie, as their rotations are all
// zero.
std::vector<Joint> LatchJoints(const vector3& half, int32_t count, const std::string& parent)
{
    // Per face: its outward normal and a direction along it that the latched ship heads.
    const vector3 faces[6][2] = {
        {vector3(0, 1, 0), vector3(0, 0, 1)},  {vector3(0, -1, 0), vector3(0, 0, 1)}, {vector3(1, 0, 0), vector3(0, 0, 1)},
        {vector3(-1, 0, 0), vector3(0, 0, 1)}, {vector3(0, 0, 1), vector3(1, 0, 0)},  {vector3(0, 0, -1), vector3(1, 0, 0)},
    };
    // Where on the face, as fractions of its two half extents along the heading and the side: the
    // centre first, then towards the corners.
    const float places[4][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    // Off the face by the box's bounding radius: a ship flying to its place above the point (and
    // then down onto it) keeps out of the room ships flying round the box leave it.
    const float lift = half.length();
    // A tenth of the lift, 1.3 for a lift of 13; the floor of 1 keeps the helper joints apart from
    // the point on a tiny box.
    const float arm = std::max(0.1f * lift, 1.0f);
    // Gives the box's half size along one of the unit axes above; the absolute values make
    // opposite directions agree.
    auto extent = [&](const vector3& axis) {
        return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
    };
    std::vector<Joint> joints;
    // Six faces with four places would allow 24 points. At the limit of 20 the last place is used
    // on the first two faces only. A negative count gives an empty list.
    count = std::clamp(count, 0, 20);
    for (int32_t i = 0; i < count; ++i) {
        const vector3& normal = faces[i % 6][0];
        const vector3& heading = faces[i % 6][1];
        const vector3 side = cross(normal, heading);  // heading x side = normal: up out of the face
        const float* place = places[(i / 6) % 4];
        // Half extents of 3, 4 and 12 give a lift of 13, so point 0 is at (0, 17, 0). Point 7
        // takes face 7 % 6 = 1, which is -y, and place 7 / 6 = 1, which is half way out along both
        // directions: (-1.5, -17, 6).
        const vector3 position = normal * (extent(normal) + lift) + heading * (place[0] * extent(heading)) +
                                 side * (place[1] * extent(side));
        const std::string name = "Latch" + std::to_string(i);
        joints.push_back(Joint{name, parent, position, vector3::zero, vector3::zero});
        joints.push_back(Joint{name + "Heading", parent, position + heading * arm, vector3::zero, vector3::zero});
        joints.push_back(Joint{name + "Left", parent, position + side * arm, vector3::zero, vector3::zero});
    }
    return joints;
}

void AppendNavLightHead(std::vector<uint8_t>& out, const NavLight& light)
{
    auto put = [&out](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    };
    // The loop writes both strings with the same code and leaves after the second, so the four
    // values fall between them: joint, values, style and then the colour. Moving the break would
    // change the layout. Numbers are copied as they lie in memory.
    for (const std::string* text : {&light.joint, &light.style}) {
        const int32_t n = static_cast<int32_t>(text->size());
        put(&n, 4);
        put(text->data(), text->size());
        if (text == &light.style)
            break;
        put(&light.firstValue, 4);
        put(&light.size, 4);
        put(&light.phase, 4);
        put(&light.frequency, 4);
    }
    put(light.rgba, 16);
}

RawChunk NavLightChunk(const std::vector<NavLight>& lights, uint32_t version)
{
    RawChunk chunk;
    chunk.kind = RawChunk::Normal;
    chunk.id = Id("NAVL");
    chunk.version = version;
    std::vector<uint8_t>& out = chunk.payload;
    auto put = [&out](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    };
    const int32_t count = static_cast<int32_t>(lights.size());
    put(&count, 4);
    for (const NavLight& light : lights) {
        AppendNavLightHead(out, light);
        put(&light.lightRadius, 4);
        // Both branches write two bytes, so a record is equally long either way. With both flags
        // set, version 3 stores the bytes 1 and 1, any other version the 16-bit number 3.
        if (version == 3) {
            const uint8_t flags[2] = {uint8_t(light.visible ? 1 : 0), uint8_t(light.secondFlag ? 1 : 0)};
            put(flags, 2);
        } else {
            const uint16_t flags = uint16_t((light.visible ? 1 : 0) | (light.secondFlag ? 2 : 0));
            put(&flags, 2);
        }
    }
    return chunk;
}

RawChunk DockChunk(const std::vector<DockPath>& paths, std::optional<int32_t> countField)
{
    RawChunk chunk;
    chunk.kind = RawChunk::Plain;
    chunk.id = Id("DOCK");
    chunk.payload = DockPayload(paths, countField);
    return chunk;
}

// Draws a square picture of the named kind by formula and returns it as a TGA file: an 18-byte
// header and then 4 bytes per pixel. An unknown kind or a size below 2 gives an empty vector, so
// the caller has to test for that.
std::vector<uint8_t> SpotTarga(const std::string& kind, uint32_t size)
{
    static const char* const kKinds[] = {"glow", "ring", "burn", "burn_glow", "burn_spec", "burn_norm", "dashmask",
                                         "trailref", "trailhue", "sheet", "scorch", "badge"};
    bool known = false;
    for (const char* k : kKinds)
        known = known || kind == k;
    if (!known || size < 2)
        return {};
    std::vector<uint8_t> file(18, 0);
    file[2] = 2;  // uncompressed true colour
    // Width and height are 16-bit fields with the low byte first, so the header can hold a size of
    // at most 65535.
    file[12] = uint8_t(size & 0xff);
    file[13] = uint8_t(size >> 8);
    file[14] = uint8_t(size & 0xff);
    file[15] = uint8_t(size >> 8);
    file[16] = 32;
    file[17] = 8;  // eight alpha bits, rows bottom first
    const float half = float(size) * 0.5f;
    // Values are clamped before they are rounded, so the formulas below may overshoot 0..1: 0.5
    // gives 128, 2 gives 255 and -2 gives 0.
    auto byte = [](float v) { return uint8_t(std::lround((v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)) * 255.0f)); };
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the picture symmetric: at size 4 the columns lie at
            // -0.75, -0.25, 0.25 and 0.75. The distance r goes above 1 towards the corners, so the
            // round kinds have to handle that.
            const float dx = (float(x) + 0.5f - half) / half;
            const float dy = (float(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float edge = r < 1.0f ? 1.0f - r : 0.0f;
            // Red, green, blue, alpha.
            float c[4] = {1.0f, 1.0f, 1.0f, 0.0f};
            if (kind == "glow") {
                c[3] = edge * edge;
            } else if (kind == "ring") {
                // The band is centred on radius 0.7 and fades to nothing 0.08 to either side; r =
                // 0.74 gives one half.
                const float band = 1.0f - std::fabs(r - 0.7f) / 0.08f;
                c[3] = band > 0.0f ? band : 0.0f;
            } else if (kind == "burn") {
                // A scorch: near black at the centre, brown towards a ragged soft rim.
                const float rag = 0.08f * std::sin(7.0f * std::atan2(dy, dx));
                // Seven waves round the circle move the rim by up to 0.08 in or out. Where the
                // wave is zero the alpha is 1 up to r = 0.6 and falls to 0 at 0.9, so r = 0.75
                // gives one half.
                const float inside = r + rag < 0.9f ? 1.0f : 0.0f;
                c[0] = 0.08f + 0.25f * r, c[1] = 0.05f + 0.15f * r, c[2] = 0.03f + 0.05f * r;
                c[3] = inside * (r < 0.6f ? 1.0f : (0.9f - r - rag) / 0.3f);
            } else if (kind == "burn_glow") {
                // Embers glowing orange in the middle of the scorch.
                const float hot = r < 0.45f ? 1.0f - r / 0.45f : 0.0f;
                c[0] = hot, c[1] = 0.45f * hot, c[2] = 0.1f * hot, c[3] = 1.0f;
            } else if (kind == "burn_spec") {
                c[0] = c[1] = c[2] = 0.0f, c[3] = 1.0f;
            } else if (kind == "burn_norm") {
                // A flat tangent-space normal.
                c[0] = 0.5f, c[1] = 0.5f, c[2] = 1.0f, c[3] = 1.0f;
            } else if (kind == "sheet") {
                // A sheet laid over a square: opaque over its middle, fading out over the outer
                // quarter towards every edge, so that the square's border does not show.
                const float side = std::fmax(std::fabs(dx), std::fabs(dy));
                const float fade = (1.0f - side) / 0.25f;
                // The cubic starts and ends with no slope, so no line shows where the fade begins.
                // At side = 0.875 the fade is 0.5 and the alpha is 0.5 too.
                c[3] = fade < 1.0f ? fade * fade * (3.0f - 2.0f * fade) : 1.0f;
            } else if (kind == "scorch") {
                // A scorched stripe along the rows: dark at its middle row, its alpha fading to the
                // top and bottom, a little darker in faint bands along it.
                const float across = std::fabs(dy);
                const float band = 0.04f * std::sin(9.0f * dx);
                c[0] = 0.10f + 0.20f * across + band, c[1] = 0.06f + 0.12f * across, c[2] = 0.04f + 0.04f * across;
                // Full up to half way out, then a straight fall to nothing at 0.9: 0.7 gives one
                // half.
                c[3] = across < 0.5f ? 1.0f : (across < 0.9f ? (0.9f - across) / 0.4f : 0.0f);
            } else if (kind == "badge") {
                // A player's emblem: an opaque disc of dark and light rings round a bright star
                // of five points, clear outside the disc (its edge softened over a texel).
                const float rim = (1.0f - r) * half;
                const float angle = std::atan2(dy, dx);
                // The star's outline swings between 0.18 and 0.42 of the radius five times in a
                // turn, which makes the points.
                const float star = 0.3f + 0.12f * std::cos(5.0f * angle);
                const bool inStar = r < star;
                // The rings repeat every quarter of the radius, light in the inner half of each
                // and dark in the outer.
                const bool lightRing = std::fmod(r * 4.0f, 1.0f) < 0.5f;
                const float shade = inStar ? 1.0f : (lightRing ? 0.75f : 0.35f);
                c[0] = c[1] = c[2] = shade;
                c[3] = rim > 1.0f ? 1.0f : (rim > 0.0f ? rim : 0.0f);
            } else if (kind == "trailref") {
                // The trail colour reference: white, brightest at the middle column, dimmer to the
                // sides (the trail's lightness profile across its columns).
                const float u = std::fabs(dx);
                c[0] = c[1] = c[2] = 1.0f - 0.4f * u * u, c[3] = 1.0f;
            } else if (kind == "trailhue") {
                // The trail hue table: full-saturation hues from 0 to 1 across the columns, each row
                // a little further round the wheel than the one below it.
                float h = (float(x) + 0.5f) / float(size) + 0.08f * float(y) / float(size);
                // The row's shift can carry the hue past 1; dropping the whole part wraps it back
                // onto the wheel.
                h -= std::floor(h);
                // Each channel is a ramp that overshoots and is cut by byte(): h = 0 gives (2, 0,
                // -2), which is red, and h = 1/3 gives (0, 2, 0), which is green.
                c[0] = std::fabs(h * 6.0f - 3.0f) - 1.0f;
                c[1] = 2.0f - std::fabs(h * 6.0f - 2.0f);
                c[2] = 2.0f - std::fabs(h * 6.0f - 4.0f);
                c[3] = 1.0f;
            } else {
                // The dash mask: opaque along its middle, fading to the ends of the dash (v).
                const float v = (float(y) + 0.5f) / float(size);
                // The last branch takes whatever known kind has no branch of its own, so a name
                // added to kKinds alone would be drawn as a dash mask. v = 0.1 gives an alpha of
                // one half.
                const float ends = v < 0.2f ? v / 0.2f : (v > 0.8f ? (1.0f - v) / 0.2f : 1.0f);
                c[3] = ends;
            }
            file.insert(file.end(), {byte(c[2]), byte(c[1]), byte(c[0]), byte(c[3])});  // B, G, R, A
        }
    return file;
}


// Engines ------------------------------------------------------------------------------------

namespace {

// The Put helpers fill chunk payloads without a ChunkWriter. Their bytes match those of AppendLE,
// AppendVector and ChunkWriter::string, so payloads built either way can be read alike.
void PutI32(std::vector<uint8_t>& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    PutI32(out, static_cast<int32_t>(bits));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    PutI32(out, static_cast<int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PutVector(std::vector<uint8_t>& out, const vector3& v)
{
    PutF32(out, v.x);
    PutF32(out, v.y);
    PutF32(out, v.z);
}

}  // namespace

// Two names come first, the nozzle's and the same with \"_shape\" added, then the count and the
// points in the order given. A countField replaces the count without changing the points.
RawChunk EngineTrailShapeChunk(const std::string& nozzle, const std::vector<vector3>& points,
                               std::optional<int32_t> countField)
{
    RawChunk chunk;
    chunk.kind = RawChunk::Plain;
    chunk.id = Id("ETSH");
    PutString(chunk.payload, nozzle);
    PutString(chunk.payload, nozzle + "_shape");
    PutI32(chunk.payload, countField.value_or(static_cast<int32_t>(points.size())));
    for (const vector3& p : points)
        PutVector(chunk.payload, p);
    return chunk;
}

// A single number states the length of the paths, taken from the first one, so all paths must have
// equally many points. Two paths of 4 points write 4, then 2, then 8 vectors, 96 bytes. With no
// paths both counts are 0 unless the caller overrides them.
RawChunk EngineBurnChunk(const std::string& name, const std::string& joint, const std::vector<std::vector<vector3>>& paths,
                         std::optional<int32_t> perPathField, std::optional<int32_t> pathCountField)
{
    RawChunk chunk;
    chunk.kind = RawChunk::Plain;
    chunk.id = Id("BURN");
    PutString(chunk.payload, name);
    PutString(chunk.payload, joint);
    const int32_t perPath = paths.empty() ? 0 : static_cast<int32_t>(paths.front().size());
    PutI32(chunk.payload, perPathField.value_or(perPath));
    PutI32(chunk.payload, pathCountField.value_or(static_cast<int32_t>(paths.size())));
    for (const std::vector<vector3>& path : paths)
        for (const vector3& p : path)
            PutVector(chunk.payload, p);
    return chunk;
}

// The payload is itself a run of chunks, INFO and then a mesh, built in a writer of its own;
// WriteRaw puts the form's header round it. Its bytes are fixed by then, so its vertices do not
// join the model's pools. The level of detail goes into INFO, while the mesh's own level is always
// 0.
RawChunk EngineGlowForm(const std::string& name, const std::string& joint, int32_t lod,
                        const std::vector<TriangleGroup>& groups)
{
    ChunkWriter w;
    w.beginNormal(Id("INFO"), 1);
    w.string(name);
    w.string(joint);
    w.i32(lod);
    w.end();
    WriteBMSH(w, groups, 1401, 0);
    RawChunk chunk;
    chunk.kind = RawChunk::Form;
    chunk.id = Id("GLOW");
    chunk.payload = w.finish();
    return chunk;
}

// Cap and plume have a rim each, with segments + 1 vertices, the last repeating the first position
// at u = 1. The rims lie in the same place but cannot be shared, as v is 1 on the cap's and 0 on
// the plume's. With 8 segments the cap uses vertices 0 to 9, the tip is 10 and the second rim 11
// to 19: 20 vertices and 48 indices.
TriangleGroup EngineGlowCone(float radiusX, float radiusY, float length, int segments)
{
    TriangleGroup group;
    group.flags = 0x1 | 0x8;
    // Fewer than 3 segments enclose no area, and 0 would divide by zero below.
    segments = segments < 3 ? 3 : segments;
    const float turn = 6.2831853f / static_cast<float>(segments);
    // The cap: a disc over the nozzle's mouth, v running from its middle (0) to its rim (1), so
    // that seen from behind the glow is a round spot fading to its edge.
    group.positions.push_back(vector3::zero);
    group.uv0.push_back({0.5f, 0.0f});
    for (int i = 0; i <= segments; ++i) {
        const float a = turn * static_cast<float>(i);
        group.positions.push_back(vector3(radiusX * std::cos(a), radiusY * std::sin(a), 0.0f));
        group.uv0.push_back({static_cast<float>(i) / static_cast<float>(segments), 1.0f});
    }
    for (int i = 0; i < segments; ++i)
        for (const int k : {0, 1 + i, 2 + i})
            group.indices.push_back(static_cast<uint16_t>(k));
    // The plume: a cone from the mouth's rim (v 0) back to a point behind it (v 1), so that seen
    // from the side the glow is brightest at the nozzle and fades along its length.
    const uint16_t tip = static_cast<uint16_t>(group.positions.size());
    group.positions.push_back(vector3(0.0f, 0.0f, -length));
    group.uv0.push_back({0.5f, 1.0f});
    const uint16_t rim = static_cast<uint16_t>(group.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = turn * static_cast<float>(i);
        group.positions.push_back(vector3(radiusX * std::cos(a), radiusY * std::sin(a), 0.0f));
        group.uv0.push_back({static_cast<float>(i) / static_cast<float>(segments), 0.0f});
    }
    for (int i = 0; i < segments; ++i)
        for (const int k : {rim + i, rim + i + 1, static_cast<int>(tip)})
            group.indices.push_back(static_cast<uint16_t>(k));
    return group;
}

// Expects a model that already has the joints EngineL and EngineR, and the length it was built
// with, as the offsets are the pods' own. Each nozzle adds one trail shape, one burn and two
// glows, so eight extra chunks in all. They reach the file only if the model is written with
// `deterministic` on.
void AddEngines(Model& model, float length)
{
    const float l = 0.5f * length;
    const float w = 0.2f * length;
    const float h = 0.12f * length;
    // The nozzles sit at the back of the pods (EngineL and EngineR), pointing forwards like the ship:
    // trails, burns and glows stream back along -z.
    model.joints.push_back(Joint{"EngineNozzle1", "EngineL", vector3(0.0f, 0.0f, -l * 0.3f), vector3::zero, vector3::zero});
    model.joints.push_back(Joint{"EngineNozzle2", "EngineR", vector3(0.0f, 0.0f, -l * 0.3f), vector3::zero, vector3::zero});
    const float radius = w * 0.3f;
    std::vector<vector3> ring;
    // Eight points round an ellipse: a length of 100 gives a radius of 6 across, and h / w = 0.6
    // flattens it to 3.6 in height.
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        ring.push_back(vector3(radius * std::cos(a), radius * std::sin(a) * (h / w), 0.0f));
    }
    for (const char* nozzle : {"EngineNozzle1", "EngineNozzle2"}) {
        model.extras.push_back(EngineTrailShapeChunk(nozzle, ring));
        std::vector<std::vector<vector3>> paths;
        // Two paths start on either side of the nozzle and close in on its axis. With a length of
        // 100 the first has x = -3, -2.1, -1.2 and -0.3 while z goes 0, -7.5, -15 and -22.5. Both
        // have four points, as EngineBurnChunk needs.
        for (float side : {-0.5f, 0.5f}) {
            std::vector<vector3> path;
            for (int k = 0; k < 4; ++k)
                path.push_back(vector3(side * radius * (1.0f - 0.3f * k), 0.0f, -l * 0.15f * static_cast<float>(k)));
            paths.push_back(path);
        }
        model.extras.push_back(EngineBurnChunk(std::string(nozzle) + "Burn", nozzle, paths));
        // The same glow at both of the hull's levels of detail.
        for (int32_t lod = 0; lod < 2; ++lod)
            model.extras.push_back(EngineGlowForm(std::string(nozzle) + "Glow", nozzle, lod,
                                                  {EngineGlowCone(radius, radius * (h / w), l * 0.3f)}));
    }
}

}  // namespace PMXWrite
