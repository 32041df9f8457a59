/*
 * Builds models and backgrounds as plain structs and turns them into PMX chunk bytes in memory.
 * The model builders start from TwoJointModel and extend it, and the With functions take a Model
 * by value and return it with more joints, chunks or meshes, so calls can be chained. WriteModel,
 * WriteBackground and WriteSimpleMesh walk the finished structs and return the bytes; the other
 * Write functions add to a ChunkWriter that the caller owns, and close each chunk they open.
 * Several With functions size their additions from model.bounds, so bounds must be set before they
 * are called, or a cube from -1 to 1 is used instead.
 */
#include "tools/pmxtool/LegacyWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string>

namespace PMXLegacy {

using PMXWrite::ChunkWriter;
using PMXWrite::Id;

// Four floats as the 16 bytes they occupy in memory. A parameter's value is kept as raw bytes, so
// WriteShader can write any kind by length alone.
Param Param::Floats(const std::string& name, float a, float b, float c, float d)
{
    Param param;
    param.name = name;
    const float values[4] = {a, b, c, d};
    param.value.resize(16);
    std::memcpy(param.value.data(), values, 16);
    return param;
}

Param Param::Int(const std::string& name, int32_t value)
{
    Param param;
    param.name = name;
    param.value.resize(4);
    // Least significant byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0. The
    // cast to unsigned keeps the shift well defined for negative values.
    for (int i = 0; i < 4; ++i)
        param.value[size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    return param;
}

// Version 0 stands for a plain chunk with no version; any other value is written as the version of
// a normal chunk.
void WriteShader(ChunkWriter& w, const Shader& shader)
{
    if (shader.version == 0)
        w.beginChunk(Id("STAT"));
    else
        w.beginNormal(Id("STAT"), shader.version);
    w.string("unused");
    w.string(shader.shader);
    w.i32(int32_t(shader.params.size()));
    for (const Param& param : shader.params) {
        // The same zero leads each parameter, whether Floats or Int made it. Only the length that
        // follows, 16 or 4, tells the two apart.
        w.i32(0);
        w.i32(int32_t(param.value.size()));
        w.bytes(param.value.data(), param.value.size());
        // Names are written only from version 1001 on. At 0 or 1000 a parameter is known by its
        // place in the list alone, so the order of params matters there.
        if (shader.version >= 1001)
            w.string(param.name);
    }
    w.end();
}

// Writes only the body, with no chunk of its own, so the caller must have one open. The group's
// flags are written before its vertices because they decide which fields each vertex has: 0x7
// gives position, normal and colour (16 + 16 + 4 = 36 bytes), 0xB gives position, normal and
// texture coordinates (16 + 16 + 8 = 40 bytes).
void WriteGroups(ChunkWriter& w, const Level& level)
{
    w.i32(int32_t(level.size()));
    for (const Group& group : level) {
        w.i32(group.material);
        w.i32(group.flags);
        w.i32(int32_t(group.vertices.size()));
        for (const Vertex& v : group.vertices) {
            // The fields go out in the order of the flag bits. A field whose bit is clear is
            // skipped even if the vertex holds a value for it, and a field whose bit is set is
            // written even if nobody filled it in.
            if (group.flags & 0x1)
                for (float f : v.position)
                    w.f32(f);
            if (group.flags & 0x2)
                for (float f : v.normal)
                    w.f32(f);
            if (group.flags & 0x4)
                w.bytes(v.colour.data(), 4);
            if (group.flags & 0x8)
                for (float f : v.uv)
                    w.f32(f);
        }
        w.u16(1);
        w.i32(514);
        // Indices count from the group's own first vertex, since each group carries its own vertex
        // list. At 16 bits they reach vertex 65535 at most.
        w.i32(int32_t(group.indices.size()));
        for (uint16_t index : group.indices)
            w.u16(index);
    }
}

// The version picks the layout: 1400 gives each level a nested chunk, and any other value takes
// the inline layout while still being written as it stands.
void WriteMulti(ChunkWriter& w, const Multi& multi)
{
    w.beginNormal(Id("MULT"), multi.version);
    w.string(multi.name);
    w.string(multi.parent);
    w.i32(int32_t(multi.levels.size()));
    if (multi.version == 1400) {
        // Each level's chunk starts with its number, so three levels are marked 0, 1 and 2. The
        // inline layout has no such number and depends on order alone.
        for (size_t i = 0; i < multi.levels.size(); ++i) {
            w.beginNormal(Id("BMSH"), 1400);
            w.i32(int32_t(i));
            WriteGroups(w, multi.levels[i]);
            w.end();
        }
    } else {
        // The obsolete layouts of version 1300 (the groups of 1400 without a primitive-group mask
        // change) inline, one level after another.
        for (const Level& level : multi.levels)
            WriteGroups(w, level);
    }
    w.end();
}

// A greeble has one level of detail, so it holds a single mesh chunk, numbered 0, in the same
// layout WriteMulti uses for version 1400. The first end closes the mesh, the second the greeble
// around it.
void WriteGreeble(ChunkWriter& w, const Greeble& greeble)
{
    w.beginNormal(Id("GRBG"), 1);
    w.string(greeble.name);
    w.string(greeble.parent);
    w.beginNormal(Id("BMSH"), 1400);
    w.i32(0);
    WriteGroups(w, greeble.groups);
    w.end();
    w.end();
}

void WriteVary(ChunkWriter& w, const Vary& vary)
{
    w.beginChunk(Id("VARY"));
    w.string(vary.name);
    w.string(vary.parent);
    // All the counts stand together at the front and the arrays follow without counts of their
    // own. The order of the counts and the order of the arrays must therefore stay in step.
    w.i32(int32_t(vary.positions.size()));
    w.i32(int32_t(vary.wedges.size()));
    w.i32(int32_t(vary.faces.size()));
    w.i32(int32_t(vary.collapses.size()));
    w.i32(vary.uvSets);
    for (const auto& p : vary.positions)
        for (float f : p)
            w.f32(f);
    for (const Vary::Wedge& wedge : vary.wedges) {
        w.i32(wedge.position);
        for (float f : wedge.normal)
            w.f32(f);
        for (int32_t set = 0; set < vary.uvSets; ++set) {
            // Each wedge must write exactly uvSets pairs, because that number is stated once for
            // the whole mesh. A wedge with fewer is filled up with (0, 0) and surplus pairs are
            // dropped: with uvSets 2 and one pair given, the second pair is 0, 0.
            const std::array<float, 2> uv = size_t(set) < wedge.uvs.size() ? wedge.uvs[size_t(set)] : std::array<float, 2>{0, 0};
            w.f32(uv[0]);
            w.f32(uv[1]);
        }
        w.u32(wedge.colour);
    }
    for (const Vary::Face& face : vary.faces) {
        w.i32(face.material);
        // The face's wedge list goes out twice in a row with the same values. Leaving one run out
        // would shift everything written after it.
        for (int32_t wedge : face.wedges)
            w.i32(wedge);
        for (int32_t wedge : face.wedges)
            w.i32(wedge);
    }
    // Collapses differ in length, so each one states its own number of fixups, unlike the arrays
    // above.
    for (const auto& collapse : vary.collapses) {
        w.i32(int32_t(collapse.size()));
        for (const Vary::Fixup& fixup : collapse) {
            w.i32(fixup.kind);
            w.i32(fixup.target);
            w.i16(fixup.oldValue);
            w.i16(fixup.newValue);
        }
    }
    w.end();
}

// Lists the eight corners so that each group of four runs round a rectangle. Other functions here
// read vertices[0] as the all-low corner and vertices[6] as the all-high one, so this order must
// not change.
Bounds Bounds::Box(const vector3& low, const vector3& high)
{
    Bounds bounds;
    for (uint32_t i = 0; i < 8; ++i) {
        // The x bit follows a Gray code, so neighbours differ in one coordinate only. For i = 0,
        // 1, 2, 3 it is 0, 1, 1, 0, while y is 0, 0, 1, 1: low-low, high-low, high-high, low-high.
        // For i = 6 all three coordinates are high.
        const uint32_t xBit = (i ^ (i >> 1)) & 1u;
        bounds.vertices.push_back(vector3(xBit != 0 ? high.x : low.x, (i & 2u) != 0 ? high.y : low.y,
                                          (i & 4u) != 0 ? high.z : low.z));
    }
    // Indices run round each face's rim but not always the same way relative to its normal: the
    // first two faces turn alike and yet look along -z and +z. The stored normal tells which way a
    // face looks, not the index order.
    const uint32_t faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    const vector3 normals[6] = {vector3(0, 0, -1), vector3(0, 0, 1), vector3(0, -1, 0),
                                vector3(0, 1, 0),  vector3(-1, 0, 0), vector3(1, 0, 0)};
    for (int f = 0; f < 6; ++f)
        bounds.faces.push_back(Face{normals[f], uint32_t(f), {faces[f][0], faces[f][1], faces[f][2], faces[f][3]}});
    return bounds;
}

// The vertex list, the face list and each face's index list carry their own counts, so faces need
// not have four corners, though those from Box do.
void WriteBNDV(ChunkWriter& w, const Bounds& bounds)
{
    w.beginChunk(Id("BNDV"));
    w.string(bounds.name);
    w.string(bounds.secondName);
    w.i32(int32_t(bounds.vertices.size()));
    for (const vector3& v : bounds.vertices)
        w.vec3(v);
    w.i32(int32_t(bounds.faces.size()));
    for (const Bounds::Face& face : bounds.faces) {
        w.vec3(face.normal);
        w.u32(face.value);
        w.i32(int32_t(face.indices.size()));
        for (uint32_t index : face.indices)
            w.u32(index);
    }
    w.end();
}

std::vector<uint8_t> WriteBackground(const Background& background)
{
    // The sky model goes through WriteModel, which has a writer of its own and returns complete
    // bytes. The background's chunks are gathered in a second writer and appended at the end, so
    // the model comes first in the file.
    std::vector<uint8_t> out;
    if (background.sky)
        out = WriteModel(*background.sky);
    ChunkWriter w;
    // The chunk is empty: its presence alone carries the setting.
    if (background.lightFile) {
        w.beginNormal(Id("BGLT"), 1);
        w.end();
    }
    // The optional count field belongs to the first point list only; later lists are passed none.
    for (size_t l = 0; l < background.pointLists.size(); ++l)
        PMXWrite::WriteSTRF(w, background.pointLists[l], l == 0 ? background.pointCountField : std::nullopt);
    for (const PMXWrite::StarGroup& group : background.groups)
        PMXWrite::WriteBGSG(w, group);
    // The form is left out altogether when there are no meshes. Inside it each mesh is a separate
    // chunk marked level 0, since these are different meshes and not levels of one.
    if (!background.meshes.empty()) {
        w.beginForm(Id("BGMS"));
        for (const Level& mesh : background.meshes) {
            w.beginNormal(Id("BMSH"), 1400);
            w.i32(0);
            WriteGroups(w, mesh);
            w.end();
        }
        w.end();
    }
    const std::vector<uint8_t> chunks = w.finish();
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// Takes a unit direction from the centre and blends by its height. Straight up, (0, 1, 0), the
// drift is 0.5 and the glow 1 + 0.6 * 0.25 * 0.5 = 1.075, so high becomes red 5, green 11, blue 33
// and the result is {255, 33, 11, 5}.
std::array<uint8_t, 4> SkyColour(const vector3& d)
{
    // Below, at the horizon and above (red, green, blue).
    const float low[3] = {0.010f, 0.010f, 0.025f};
    const float mid[3] = {0.050f, 0.032f, 0.085f};
    const float high[3] = {0.020f, 0.040f, 0.120f};
    const float t = std::clamp(d.y, -1.0f, 1.0f);
    // The blend starts from mid on both sides and k is 0 at the horizon, so the two halves meet
    // there without a visible edge.
    const float* from = mid;
    const float* to = t < 0.0f ? low : high;
    const float k = std::fabs(t);
    // Faint drifts: a few slow waves over the sphere, only ever brightening a little.
    const float drift = 0.5f + 0.5f * std::sin(3.0f * d.x + 1.7f * d.z) * std::cos(2.0f * d.y - 1.1f * d.x);
    // The drift lies between 0 and 1, so the glow is at least 1. It reaches at most 1.6 at the
    // horizon and 1.3 at the poles, where k is 1.
    const float glow = 1.0f + 0.6f * drift * drift * (1.0f - 0.5f * k);
    // Clamping comes before the rounding, so the result fits a byte even if the glow lifts a
    // channel past 1.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = (from[i] + (to[i] - from[i]) * k) * glow;
    // The array c runs red, green, blue, but the file wants alpha, blue, green, red, hence the
    // reversed order.
    return {255, byte(c[2]), byte(c[1]), byte(c[0])};
}

// Builds a sphere as a grid of rings + 1 rows by segments + 1 columns; 16 by 32 gives 17 * 33 =
// 561 vertices and 960 triangles. Indices are 16 bits, so the vertices may not number more than
// 65536. With fewer than two rings no triangle is made, and neither argument may be zero, as both
// are divided by.
Level SkyDome(float radius, int rings, int segments)
{
    Group group;
    group.material = 0;
    group.flags = 0x7;
    const float pi = 3.14159265358979f;
    for (int r = 0; r <= rings; ++r) {
        const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);
        // The loop includes s == segments, which repeats the first column's place at the full
        // turn. Thanks to that extra column, s + 1 is always a valid column and the index
        // arithmetic needs no wrap.
        for (int s = 0; s <= segments; ++s) {
            const float around = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            const vector3 d(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
            Vertex v;
            v.position = {radius * d.x, radius * d.y, radius * d.z, 1.0f};
            // Lit from nowhere: the normals face the viewer at the centre.
            v.normal = {-d.x, -d.y, -d.z, 0.0f};
            v.colour = SkyColour(d);
            group.vertices.push_back(v);
        }
    }
    // Vertices are stored row by row, so with 32 segments ring 2, column 3 is vertex 2 * 33 + 3 =
    // 69.
    const auto at = [&](int r, int s) { return uint16_t(r * (segments + 1) + s); };
    // A triangle faces the centre when its winding turns anticlockwise seen from there: its
    // normal (b - a) x (c - a) points back at the origin.
    const auto add = [&](uint16_t a, uint16_t b, uint16_t c) {
        const auto p = [&](uint16_t i) {
            const auto& q = group.vertices[i].position;
            return vector3(q[0], q[1], q[2]);
        };
        const vector3 n = cross(p(b) - p(a), p(c) - p(a));
        // The sum of the corners points the same way as their average. Only the sign of the dot
        // product is used, so dividing by three is unnecessary.
        const vector3 centre = p(a) + p(b) + p(c);
        // A positive product means the normal looks away from the origin; swapping two corners
        // turns the triangle round. Callers of add can therefore pass corners in either order.
        if (dot(n, centre) > 0.0f)
            std::swap(b, c);
        group.indices.insert(group.indices.end(), {a, b, c});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The poles' bands have one corner at the pole: their degenerate halves are left out.
            if (r != 0)
                add(at(r, s), at(r, s + 1), at(r + 1, s));
            if (r != rings - 1)
                add(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    return {group};
}

// Makes a sky of lights, one dome and the given number of star patches. Even patches become
// textured star groups and odd ones plain point lists, so both kinds appear from two patches on.
// With zero patches the loop does not run and the division by patches is never reached.
Background DemoBackground(int patches)
{
    Background sky;
    Model lights;
    lights.lights = {{"Ambient", 0, vector3(0, 0, 0), vector3(0.3f, 0.3f, 0.34f), vector3(0, 0, 0), 0, 0.0f},
                     {"Key", 2, vector3(0.4f, 1.0f, 0.3f), vector3(1.0f, 0.92f, 0.8f), vector3(0, 0, 0), 0, 0.0f},
                     {"Fill", 2, vector3(-0.5f, -0.4f, -0.6f), vector3(0.3f, 0.36f, 0.5f), vector3(0, 0, 0), 0, 0.0f}};
    sky.sky = lights;
    // Well inside the background's far plane; drawn first and without depth, so any radius there
    // lies behind everything.
    sky.meshes.push_back(SkyDome(5000.0f, 16, 32));
    // The golden angle in radians, about 137.5 degrees. Turning by it from one patch to the next
    // keeps the centres from lining up in columns.
    const float golden = 2.39996323f;
    for (int patch = 0; patch < patches; ++patch) {
        // The patches' centres on a spiral from pole to pole: evenly spread, no two alike.
        const float y = 1.0f - 2.0f * (static_cast<float>(patch) + 0.5f) / static_cast<float>(patches);
        // The radius of the circle at height y on the unit sphere, so each centre lies 1000 from
        // the origin. With four patches y is 0.75, 0.25, -0.25, -0.75, and the first ring is
        // sqrt(1 - 0.5625), about 0.66. The max keeps a rounding error from putting a negative
        // number under the root.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = golden * static_cast<float>(patch);
        const vector3 centre(1000.0f * ring * std::cos(a), 1000.0f * y, 1000.0f * ring * std::sin(a));
        const bool textured = patch % 2 == 0;
        PMXWrite::StarGroup group;
        group.texture = "point.tga";
        std::vector<PMXWrite::PointStar> points;
        for (int i = 0; i < 24; ++i) {
            // The remainders scatter the stars within 58, 93 and 46 units of the centre without
            // random numbers, so each run gives the same sky. Star 1 sits at (-29, 0, 0) from it.
            // The x and z offsets repeat every 5 stars and y every 7, so no place recurs before
            // star 35 and all 24 are distinct.
            const vector3 at = centre + vector3(29.0f * static_cast<float>(i % 5) - 58.0f,
                                                31.0f * static_cast<float>((i * 3) % 7) - 93.0f,
                                                23.0f * static_cast<float>((i * 7) % 5) - 46.0f);
            const float size = 1.5f + static_cast<float>((i + patch) % 3);
            const float red = 0.7f + 0.3f * static_cast<float>((i + patch) % 2);
            const float blue = 1.0f - 0.25f * static_cast<float>(i % 3);
            // Both kinds get the same position, size and tint rules; only the struct and the list
            // they end up in differ.
            if (textured) {
                PMXWrite::TexturedStar star;
                star.position = at;
                star.size = size;
                star.red = red;
                star.blue = blue;
                group.stars.push_back(star);
            } else {
                PMXWrite::PointStar star;
                star.position = at;
                star.size = size;
                star.red = red;
                star.blue = blue;
                points.push_back(star);
            }
        }
        if (textured)
            sky.groups.push_back(group);
        else
            sky.pointLists.push_back(points);
    }
    return sky;
}

namespace {

// The form flag wins over the version, which is then ignored. Otherwise version 0 means a plain
// chunk, the same convention as in WriteShader. The bytes are copied as they are, so for a form
// they must already be complete chunks.
void WriteRaw(ChunkWriter& w, const Raw& raw)
{
    if (raw.form)
        w.beginForm(raw.id);
    else if (raw.version == 0)
        w.beginChunk(raw.id);
    else
        w.beginNormal(raw.id, raw.version);
    w.bytes(raw.bytes.data(), raw.bytes.size());
    w.end();
}

}  // namespace

// Writes the optional version chunk first, outside any form, then the QVMD form, which is always
// present, and then DTRM if it has contents. The order within each form is fixed by the code and
// does not depend on the order in which the model was filled.
std::vector<uint8_t> WriteModel(const Model& model)
{
    ChunkWriter w;
    if (model.version)
        PMXWrite::WriteVERS(w, *model.version);
    w.beginForm(Id("QVMD"));
    for (const Raw& raw : model.raws)
        WriteRaw(w, raw);
    for (const PMXWrite::MeshTexture& texture : model.textures)
        PMXWrite::WriteLMIP(w, texture);
    // All lights share one chunk, so an empty list has to be tested for here. The lists around it
    // write one chunk per element and simply write nothing when empty.
    if (!model.lights.empty())
        PMXWrite::WriteLITE(w, model.lights);
    for (const Shader& shader : model.shaders)
        WriteShader(w, shader);
    for (const Multi& multi : model.multis)
        WriteMulti(w, multi);
    for (const Greeble& greeble : model.greebles)
        WriteGreeble(w, greeble);
    for (const Vary& vary : model.varies)
        WriteVary(w, vary);
    w.end();
    // This condition must name each list that the form below writes. A kind added to the body but
    // not here would be lost without a word for a model that has nothing else in the form.
    if (!model.joints.empty() || model.bounds || !model.collision.empty() || !model.scarMeshes.empty() ||
        !model.markers.empty() || !model.deterministicRaws.empty()) {
        w.beginForm(Id("DTRM"));
        if (!model.joints.empty())
            PMXWrite::WriteHIER(w, model.joints);
        if (model.bounds)
            WriteBNDV(w, *model.bounds);
        for (const PMXWrite::CollisionData& data : model.collision)
            PMXWrite::WriteCOLD(w, data);
        for (const ScarMesh& mesh : model.scarMeshes)
            WriteBSRM(w, mesh);
        for (const MarkerForm& marker : model.markers)
            WriteMRKR(w, marker);
        for (const Raw& raw : model.deterministicRaws)
            WriteRaw(w, raw);
        w.end();
    }
    return w.finish();
}

// Derives the box, sphere, flat normals and optional cell grid from bare triangles. Each index
// must be within positions, as none is checked. Triangle numbers are stored in 16 bits, which
// limits the mesh to 65536 triangles. A gridCells of 0 means no grid.
ScarMesh ScarMeshOf(const std::string& name, const std::string& parent, std::vector<vector3> positions,
                    std::vector<uint16_t> vertIndices, uint32_t gridCells)
{
    ScarMesh mesh;
    mesh.name = name;
    mesh.parent = parent;
    mesh.positions = std::move(positions);
    mesh.vertIndices = std::move(vertIndices);
    // The box starts from a real point and not from zero, or a mesh lying wholly to one side of
    // the origin would get a box stretched to reach it.
    if (!mesh.positions.empty()) {
        mesh.boxMin = mesh.boxMax = mesh.positions[0];
        for (const vector3& p : mesh.positions) {
            for (int axis = 0; axis < 3; ++axis) {
                mesh.boxMin[axis] = std::min(mesh.boxMin[axis], p[axis]);
                mesh.boxMax[axis] = std::max(mesh.boxMax[axis], p[axis]);
            }
        }
    }
    // The sphere sits at the middle of the box and its radius reaches the farthest vertex. It
    // encloses the mesh but need not be the smallest sphere that does: a box from -1 to 1 gives a
    // radius of about 1.73.
    mesh.sphereCentre = (mesh.boxMin + mesh.boxMax) * 0.5f;
    for (const vector3& p : mesh.positions)
        mesh.sphereRadius = std::max(mesh.sphereRadius, (p - mesh.sphereCentre).length());
    const size_t triangles = mesh.vertIndices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const vector3& a = mesh.positions[mesh.vertIndices[3 * t]];
        const vector3& b = mesh.positions[mesh.vertIndices[3 * t + 1]];
        const vector3& c = mesh.positions[mesh.vertIndices[3 * t + 2]];
        vector3 n = cross(b - a, c - a);
        const float length = n.length();
        // A triangle without area has a zero cross product. It gets the fixed normal (0, 0, 1),
        // which avoids a division by zero and keeps one normal per triangle.
        mesh.normals.push_back(length > 0.0f ? n * (1.0f / length) : vector3(0, 0, 1));
        // All three corners point at their triangle's normal, so normIndices runs 0, 0, 0, 1, 1, 1
        // and so on, in step with vertIndices.
        for (int corner = 0; corner < 3; ++corner)
            mesh.normIndices.push_back(static_cast<uint16_t>(t));
    }
    if (gridCells == 0)
        return mesh;
    mesh.grid = true;
    mesh.cells[0] = mesh.cells[1] = mesh.cells[2] = gridCells;
    // Widening the first factor makes the whole product size_t, so it cannot wrap at 32 bits.
    mesh.cellItems.resize(size_t(gridCells) * gridCells * gridCells);
    const vector3 extent = mesh.boxMax - mesh.boxMin;
    for (size_t t = 0; t < triangles; ++t) {
        // From here the triangle is represented by its bounding box alone. A cell inside that box
        // lists the triangle even if the triangle itself passes it by.
        vector3 low = mesh.positions[mesh.vertIndices[3 * t]];
        vector3 high = low;
        for (int corner = 1; corner < 3; ++corner) {
            const vector3& p = mesh.positions[mesh.vertIndices[3 * t + corner]];
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
        // Cells are half open: a triangle ending on a cell's low side is not listed in it.
        uint32_t first[3];
        uint32_t last[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Maps a coordinate to 0 at the low side of the mesh's box and gridCells at the high
            // side. On an axis where the mesh is flat it gives 0, which avoids dividing by zero
            // and puts everything in the first cell.
            const auto scaled = [&](float v) {
                return extent[axis] > 0.0f ? (v - mesh.boxMin[axis]) / extent[axis] * float(gridCells) : 0.0f;
            };
            const float from = scaled(low[axis]);
            // Rounding up and taking one off gives the last cell really entered. With 4 cells over
            // -1 to 1, a triangle from -0.5 to 0.5 scales to 1 and 3, so it covers cells 1 and 2
            // and not cell 3, which it only touches.
            const float to = std::ceil(scaled(high[axis])) - 1.0f;
            // A triangle lying on the high side of the box scales to gridCells itself, one past
            // the end, so it is held to the last cell.
            first[axis] = from <= 0.0f ? 0u : std::min(gridCells - 1, uint32_t(from));
            // The last cell is never below the first. A triangle flat at 0.5 in the same example
            // scales to 3 and 3, giving a last cell of 2; it is raised to 3 so that the triangle
            // is listed at least once.
            last[axis] = to <= float(first[axis]) ? first[axis] : std::min(gridCells - 1, uint32_t(to));
        }
        // Cells are stored with x running fastest, then y, then z: with 4 cells a side, cell (1,
        // 2, 3) is item (2 + 3 * 4) * 4 + 1 = 57. Triangles are visited in rising order, so each
        // cell's list is sorted.
        for (uint32_t z = first[2]; z <= last[2]; ++z)
            for (uint32_t y = first[1]; y <= last[1]; ++y)
                for (uint32_t x = first[0]; x <= last[0]; ++x)
                    mesh.cellItems[(size_t(y) + size_t(z) * gridCells) * gridCells + x].push_back(uint16_t(t));
    }
    return mesh;
}

// Writes the mesh as a form of small chunks that the mesh's own settings can vary: leftOut drops
// chunks by name, gridFirst moves the grid to the front, and the optional count fields replace a
// stored count while the data behind it stays the same.
void WriteBSRM(ChunkWriter& w, const ScarMesh& mesh)
{
    const auto written = [&mesh](const char* id) {
        return std::find(mesh.leftOut.begin(), mesh.leftOut.end(), id) == mesh.leftOut.end();
    };
    const auto writeGrid = [&]() {
        if (!mesh.grid || !written("SSUB"))
            return;
        w.beginChunk(Id("SSUB"));
        for (uint32_t count : mesh.cells)
            w.u32(count);
        for (size_t i = 0; i < mesh.cellItems.size(); ++i) {
            const std::vector<uint16_t>& items = mesh.cellItems[i];
            // The replacement count applies to the first cell only; the others state their true
            // number. The items written are the real ones in either case.
            w.u32(i == 0 && mesh.cellCountField ? *mesh.cellCountField : uint32_t(items.size()));
            for (uint16_t item : items)
                w.u16(item);
        }
        w.end();
    };
    w.beginForm(Id("BSRM"));
    if (mesh.gridFirst)
        writeGrid();
    if (written("DESC")) {
        w.beginChunk(Id("DESC"));
        w.string(mesh.name);
        w.string(mesh.parent);
        w.u32(mesh.value);
        w.end();
    }
    if (written("BSPH")) {
        w.beginChunk(Id("BSPH"));
        w.vec3(mesh.sphereCentre);
        w.f32(mesh.sphereRadius);
        w.end();
    }
    if (written("BBOX")) {
        w.beginChunk(Id("BBOX"));
        w.vec3(mesh.boxMin);
        w.vec3(mesh.boxMax);
        w.end();
    }
    if (written("TRIS")) {
        w.beginChunk(Id("TRIS"));
        // Only the stated number changes when vertexCountField is set. The positions written after
        // it are still the full list, so the two can then disagree.
        w.u32(mesh.vertexCountField ? *mesh.vertexCountField : uint32_t(mesh.positions.size()));
        for (const vector3& p : mesh.positions)
            w.vec3(p);
        w.u32(uint32_t(mesh.vertIndices.size()));
        for (uint16_t index : mesh.vertIndices)
            w.u16(index);
        w.end();
    }
    if (written("VNRM")) {
        w.beginChunk(Id("VNRM"));
        w.u32(uint32_t(mesh.normals.size()));
        for (const vector3& n : mesh.normals)
            w.vec3(n);
        w.u32(uint32_t(mesh.normIndices.size()));
        for (uint16_t index : mesh.normIndices)
            w.u16(index);
        w.end();
    }
    // This test is the opposite of the one at the top, so the grid is written at one end of the
    // form or the other, never at both.
    if (!mesh.gridFirst)
        writeGrid();
    w.end();
}

// Unlike WriteGroups, this layout has no flags: position, normal and texture coordinates are
// written for each vertex, 4 + 4 + 2 floats or 40 bytes, and the colour is not written at all.
// Indices are 32 bits wide here.
std::vector<uint8_t> WriteSimpleMesh(const std::string& name, const std::vector<Vertex>& vertices,
                                     const std::vector<int32_t>& indices)
{
    ChunkWriter w;
    w.beginForm(Id("QVMD"));
    w.beginChunk(Id("SIMP"));
    w.string(name);
    w.i32(int32_t(vertices.size()));
    for (const Vertex& v : vertices) {
        for (float f : v.position)
            w.f32(f);
        for (float f : v.normal)
            w.f32(f);
        for (float f : v.uv)
            w.f32(f);
    }
    w.i32(int32_t(indices.size()));
    for (int32_t index : indices)
        w.i32(index);
    w.end();
    w.end();
    return w.finish();
}

namespace {

// A quad of half size `half` at height z, in the xy plane, of one material and colour.
Group Quad(int32_t material, float cx, float cy, float half, float z, std::array<uint8_t, 4> colour)
{
    Group group;
    group.material = material;
    // The flags include the normal although none is set below, so each corner writes the one
    // Vertex starts out with.
    group.flags = 0x7;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners) {
        Vertex v;
        v.position = {cx + corner[0] * half, cy + corner[1] * half, z, 1.0f};
        v.colour = colour;
        group.vertices.push_back(v);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. The corners run anticlockwise
    // seen from +z, and both triangles keep that turn.
    group.indices = {0, 1, 2, 0, 2, 3};
    return group;
}

}  // namespace

// The base that the other model builders extend. Meshes name the joint they hang from, and a
// group's material is a place in the shader list: the hull's quads use 0, ship, and the pod and
// its greeble use 1, matte.
Model TwoJointModel()
{
    Model model;
    model.joints.push_back(PMXWrite::Joint{"Root", "", vector3(0, 0, 0), vector3(0, 0, 0), vector3(0, 0, 0)});
    model.joints.push_back(PMXWrite::Joint{"Pod", "Root", vector3(0.5f, 0.2f, 0), vector3(0, 0.3f, 0), vector3(0, 0, 0)});
    Shader ship;
    ship.shader = "ship";
    ship.params.push_back(Param::Floats("teamColour", 0.2f, 0.4f, 1.0f, 1.0f));
    Shader matte;
    matte.shader = "matte";
    matte.params.push_back(Param::Floats("teamColour", 1.0f, 0.5f, 0.0f, 1.0f));
    model.shaders = {ship, matte};
    // Colour bytes in file order: alpha, blue, green, red.
    Multi hull{"Hull", "Root", {}, 1400};
    // Three levels of the same square, with half sizes 0.5, 0.4 and 0.3, so the level being drawn
    // can be told by its size.
    for (int level = 0; level < 3; ++level)
        hull.levels.push_back({Quad(0, -0.4f, 0.0f, 0.5f - 0.1f * float(level), 0.0f, {255, 255, 64, 64})});
    Multi pod{"Pod", "Pod", {}, 1400};
    pod.levels.push_back({Quad(1, 0.5f, 0.2f, 0.3f, 0.1f, {255, 0, 200, 255})});
    model.multis = {hull, pod};
    model.greebles.push_back(Greeble{"PodGreeble", "Pod", {Quad(1, 0.5f, -0.5f, 0.15f, 0.2f, {255, 255, 255, 255})}});
    return model;
}

Model CollidingTwoJointModel()
{
    Model model = TwoJointModel();
    model.version = 1;
    // In x the bounds run from the hull quad's left edge, -0.4 - 0.5 = -0.9, to the pod quad's
    // right edge, 0.5 + 0.3 = 0.8.
    model.bounds = Bounds::Box(vector3(-0.9f, -0.5f, -0.1f), vector3(0.8f, 0.5f, 0.3f));
    PMXWrite::CollisionData pod;
    pod.joint = "Pod";
    // The box has the pod quad's outline, 0.5 and 0.2 plus or minus 0.3, with some depth in z. The
    // collision triangles below are the quad itself at z 0.1.
    pod.box = PMXWrite::Box{vector3(0.2f, -0.1f, 0.0f), vector3(0.8f, 0.5f, 0.2f)};
    PMXWrite::TriangleMesh triangles;
    triangles.vertices = {vector3(0.2f, -0.1f, 0.1f), vector3(0.8f, -0.1f, 0.1f), vector3(0.8f, 0.5f, 0.1f),
                          vector3(0.2f, 0.5f, 0.1f)};
    triangles.indices = {0, 1, 2, 0, 2, 3};
    pod.meshes.push_back(triangles);
    model.collision.push_back(pod);
    return model;
}

namespace {

// The corners of the model's bounds (corner i: x high for bit 0, y for bit 1, z for bit 2) and
// each face as two triangles wound outwards.
void BoundsBox(const Model& model, std::vector<vector3>& corners, std::vector<uint16_t>& indices)
{
    // Places 0 and 6 are the low and high corners in the order of Bounds::Box. The corners made
    // below are numbered by plain bits instead, so there the high corner is number 7. The two
    // numberings must not be mixed.
    const vector3 low = model.bounds ? model.bounds->vertices[0] : vector3(-1, -1, -1);
    const vector3 high = model.bounds ? model.bounds->vertices[6] : vector3(1, 1, 1);
    corners.clear();
    for (int i = 0; i < 8; ++i)
        corners.push_back(vector3((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z));
    indices = {0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6,  0, 1, 5, 0, 5, 4,
               2, 6, 7, 2, 7, 3,  0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5};
}

}  // namespace

// The mesh is the box of the model's bounds, not its drawn geometry, and is named for the hull at
// the Root joint. Each call adds one more scar mesh.
Model WithScarMesh(Model model, uint32_t gridCells)
{
    std::vector<vector3> corners;
    std::vector<uint16_t> indices;
    BoundsBox(model, corners, indices);
    model.scarMeshes.push_back(ScarMeshOf("Hull", "Root", corners, indices, gridCells));
    return model;
}

Model WithHullCollision(Model model)
{
    PMXWrite::CollisionData hull;
    hull.joint = "Root";
    PMXWrite::TriangleMesh box;
    BoundsBox(model, box.vertices, box.indices);
    // Corners 0 and 7 are the low and high ones in BoundsBox's numbering.
    hull.box = PMXWrite::Box{box.vertices[0], box.vertices[7]};
    hull.meshes.push_back(box);
    // The hull goes to the front, so the Root joint's collision data comes before that of the pod.
    model.collision.insert(model.collision.begin(), hull);
    return model;
}

Model MountingModel()
{
    Model model = CollidingTwoJointModel();
    // The sets differ in what they hold: Gun and HP have a position, a direction and a rest point,
    // Cut has no rest point, and Aux has only a position and its slaves. Direction and rest are
    // given as points, not vectors, so Gun_Direction at (1, 0, 3) means +z from Gun_Position at
    // (1, 0, 0).
    const struct {
        const char* name;
        vector3 position;
    } kJoints[] = {
        {"Gun_Position", vector3(1, 0, 0)},        {"Gun_Direction", vector3(1, 0, 3)},
        {"Gun_Rest", vector3(1, -2, 0)},           {"GunSlave_Position", vector3(2, 0, 0)},
        {"GunSlave1_Position", vector3(3, 0, 0)},  {"GunSlave1_Muzzle", vector3(3, 0, 1)},
        {"Aux_Position", vector3(0, 0, 2)},        {"AuxSlave_Position", vector3(0, 1, 2)},
        {"AuxSlave2_Position", vector3(0, 2, 2)},  {"HP_Position", vector3(0, 1, 0)},
        {"HP_Direction", vector3(0, 1, 2)},        {"HP_Rest", vector3(0, 3, 0)},
        {"Cut_Position", vector3(0, -1, 0)},       {"Cut_Direction", vector3(0, -1, 1)},
    };
    for (const auto& joint : kJoints)
        model.joints.push_back(PMXWrite::Joint{joint.name, "Root", joint.position, vector3(0, 0, 0), vector3(0, 0, 0)});
    return model;
}

// Keeps the joints and the pod's collision data of the base model and replaces its bounds,
// textures, shaders and meshes. The texture size is raised to at least 2; 64 gives levels of 64,
// 32, 16, 8, 4 and 2 texels, and the single texel is added after the loop.
Model CloudModel(uint32_t textureSize)
{
    Model model = CollidingTwoJointModel();
    model.bounds = Bounds::Box(vector3(-1.0f, -1.0f, -0.1f), vector3(1.0f, 1.0f, 0.1f));
    PMXWrite::MeshTexture texture;
    texture.name = "cloud";
    texture.format = "8888";
    // The spot tool's glow (a soft disc, rows bottom first, blue, green, red, alpha) at every mip
    // level down to two texels (then one), so the puffs stay soft however small they are drawn; each puff at
    // most half opaque, so that where several overlap the cloud thickens.
    for (uint32_t size = std::max<uint32_t>(textureSize, 2); size >= 2; size /= 2) {
        const std::vector<uint8_t> targa = PMXWrite::SpotTarga("glow", size);
        PMXWrite::TextureLevel level;
        level.width = level.height = size;
        // Pixels start after the 18-byte Targa header and are stored blue, green, red, alpha, so
        // bytes 2 and 0 change places to give red first. Halving turns a full alpha of 255 into
        // 127. The bound on at skips an incomplete pixel at the end.
        for (size_t at = 18; at + 4 <= targa.size(); at += 4)
            level.pixels.insert(level.pixels.end(),
                                {targa[at + 2], targa[at + 1], targa[at], uint8_t(targa[at + 3] / 2)});
        texture.levels.push_back(level);
    }
    // The chain's last level, one texel: the disc's average, faint.
    texture.levels.push_back(PMXWrite::TextureLevel{1, 1, {255, 255, 255, 16}});
    model.textures = {texture};
    Shader glow;
    glow.shader = "cloudGlow";
    glow.params.push_back(Param::Int("$diffuse", 0));
    model.shaders = {glow};
    // Puffs (centre x, centre y, half size): a large one in the middle, smaller ones round it.
    // Uneven sizes and spacing, so that no flower or grid shows through the haze.
    const float puffs[][3] = {{0.0f, 0.0f, 0.60f},    {0.36f, 0.20f, 0.44f},   {-0.44f, 0.06f, 0.40f},
                              {0.12f, 0.46f, 0.34f},  {-0.18f, -0.40f, 0.42f}, {0.47f, -0.30f, 0.30f},
                              {-0.52f, 0.44f, 0.24f}, {0.16f, -0.12f, 0.36f},  {-0.06f, 0.22f, 0.30f}};
    Level level;
    for (const auto& puff : puffs) {
        Group group;
        group.material = 0;
        // Position, normal and texture set 0: a textured mesh takes its colour from the tint.
        group.flags = 0xB;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            Vertex v;
            v.position = {puff[0] + corner[0] * puff[2], puff[1] + corner[1] * puff[2], 0.0f, 1.0f};
            // Maps corner values -1 and 1 to 0 and 1, so each puff shows the whole disc whatever
            // its size.
            v.uv = {0.5f + 0.5f * corner[0], 0.5f + 0.5f * corner[1]};
            group.vertices.push_back(v);
        }
        group.indices = {0, 1, 2, 0, 2, 3};
        level.push_back(group);
    }
    model.multis = {Multi{"Cloud", "Root", {level}, 1400}};
    // The base model's greeble uses material 1, and only one shader is left, so it has to go.
    model.greebles.clear();
    return model;
}

// Adds three joints per point: the point itself, a Heading one unit along +z and a Left one unit
// along -x. These are positions under Root and not directions: CapturePoint0 at (0, 0.5, 0.3) gets
// its Heading at (0, 0.5, 1.3) and its Left at (-1, 0.5, 0.3).
Model WithLatchPoints(Model model)
{
    const struct {
        const char* base;
        vector3 position;
    } kPoints[] = {
        {"CapturePoint0", vector3(0, 0.5f, 0.3f)},
        {"RepairPoint0", vector3(0, -0.5f, 0.3f)},
        {"SalvagePoint0", vector3(-0.9f, 0, 0)},
    };
    for (const auto& point : kPoints) {
        const std::string base = point.base;
        const vector3 heading(point.position.x, point.position.y, point.position.z + 1.0f);
        const vector3 left(point.position.x - 1.0f, point.position.y, point.position.z);
        for (const auto& [name, at] : {std::pair<std::string, vector3>{base, point.position},
                                       {base + "Heading", heading},
                                       {base + "Left", left}})
            model.joints.push_back(PMXWrite::Joint{name, "Root", at, vector3(0, 0, 0), vector3(0, 0, 0)});
    }
    return model;
}

// Puts a rock in place of the hull and leaves the pod's mesh, greeble and collision data from the
// base model as they are.
Model RockModel()
{
    Model model = CollidingTwoJointModel();
    // A lumpy octahedron: six tips at uneven distances, so that its faces catch the light apart.
    const vector3 tips[6] = {vector3(0.8f, 0.05f, 0.0f),  vector3(-0.75f, -0.05f, 0.05f), vector3(0.0f, 0.55f, 0.05f),
                             vector3(0.05f, -0.5f, 0.0f), vector3(0.0f, 0.05f, 0.6f),     vector3(-0.05f, 0.0f, -0.55f)};
    // The faces, counter-clockwise seen from outside: +x, -x by +y, -y by +z, -z.
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    Group rock;
    rock.material = 0;
    rock.flags = 0x7;
    for (const auto& face : faces) {
        const vector3 a = tips[face[0]], b = tips[face[1]], c = tips[face[2]];
        const vector3 u = b - a, v = c - a;
        vector3 n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        // The tips are fixed and no face is without area, so the length needs no test for zero.
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = vector3(n.x / length, n.y / length, n.z / length);
        // Corners are not shared between faces: 8 faces give 24 vertices, each with its own face's
        // normal, which keeps the edges sharp.
        for (const vector3& p : {a, b, c}) {
            Vertex vertex;
            vertex.position = {p.x, p.y, p.z, 1.0f};
            vertex.normal = {n.x, n.y, n.z, 0.0f};
            vertex.colour = {255, 120, 140, 160};
            // The index is taken before the vertex is added, when the list's size is still the
            // place the vertex is about to get.
            rock.indices.push_back(uint16_t(rock.vertices.size()));
            rock.vertices.push_back(vertex);
        }
    }
    // Shaders are renamed and not removed, so material 1, which the pod still uses, stays valid.
    // The base model's teamColour parameter is dropped.
    for (Shader& shader : model.shaders) {
        shader.shader = "resource";
        shader.params.clear();
    }
    // Entry 0 is the hull, as TwoJointModel lists it first. Its three levels all get the same
    // rock, so the shape does not change with the level.
    for (Level& level : model.multis[0].levels)
        level = {rock};
    model.bounds = Bounds::Box(vector3(-0.9f, -0.6f, -0.6f), vector3(0.9f, 0.6f, 0.6f));
    return model;
}

// Adds up to four latch spaces, three joints each; a larger count is cut to four and zero or less
// adds none. Left lies one unit along +x here, whereas WithLatchPoints puts it along -x.
Model WithResourcingSpaces(Model model, int count)
{
    const vector3 kPlaces[] = {vector3(0.4f, 0.6f, 0.3f), vector3(-0.4f, 0.6f, 0.3f), vector3(0.4f, 0.6f, -0.3f),
                               vector3(-0.4f, 0.6f, -0.3f)};
    for (int i = 0; i < count && i < 4; ++i) {
        const vector3 at = kPlaces[i];
        const std::string base = "Latch" + std::to_string(i);
        const vector3 heading(at.x, at.y, at.z + 1.0f);
        const vector3 left(at.x + 1.0f, at.y, at.z);
        for (const auto& [name, point] : {std::pair<std::string, vector3>{base, at},
                                          {base + "Heading", heading},
                                          {base + "Left", left}})
            model.joints.push_back(PMXWrite::Joint{name, "Root", point, vector3(0, 0, 0), vector3(0, 0, 0)});
    }
    return model;
}

// Each layout is the one before it with a field added, so the loop stops early by layout. After
// the common head, layout 0 adds nothing, 1 the radius (4 bytes), 2 also the visible flag (5) and
// 3 or more the second flag too (6). The layout doubles as the chunk's version, so layout 0 comes
// out of WriteRaw as a plain chunk.
Raw NavLightChunk(const std::vector<PMXWrite::NavLight>& lights, uint32_t layout)
{
    Raw chunk;
    chunk.id = Id("NAVL");
    chunk.version = layout;
    std::vector<uint8_t>& out = chunk.bytes;
    // Copies a value's bytes as they lie in memory, so the size given must match the variable's
    // own.
    auto put = [&out](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    };
    const int32_t count = static_cast<int32_t>(lights.size());
    put(&count, 4);
    for (const PMXWrite::NavLight& light : lights) {
        PMXWrite::AppendNavLightHead(out, light);
        if (layout == 0)
            continue;
        put(&light.lightRadius, 4);
        if (layout == 1)
            continue;
        const uint8_t visible = light.visible ? 1 : 0;
        put(&visible, 1);
        if (layout == 2)
            continue;
        const uint8_t extra = light.secondFlag ? 1 : 0;
        put(&extra, 1);
    }
    return chunk;
}

// Adds nozzles numbered from 1 at the low z side of the bounds, each as a joint and a trail shape
// chunk of the same name, which ties the two together.
Model WithEngineNozzles(Model model, int count)
{
    const vector3 low = model.bounds ? model.bounds->vertices[0] : vector3(-1, -1, -1);
    const vector3 high = model.bounds ? model.bounds->vertices[6] : vector3(1, 1, 1);
    const float centreX = (low.x + high.x) * 0.5f;
    const float centreY = (low.y + high.y) * 0.5f;
    // Spread over the middle half of the hull's width, on its back face.
    const float spread = (high.x - low.x) * 0.5f;
    // Each trail's cross-section: a ring of eight points a tenth of the hull's width across.
    const float radius = (high.x - low.x) * 0.05f;
    std::vector<vector3> ring;
    // Eight points 45 degrees apart. The first is not repeated at the end, so the ring is left
    // open in the data.
    for (int k = 0; k < 8; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
        ring.push_back(vector3(radius * std::cos(a), radius * std::sin(a), 0.0f));
    }
    for (int i = 0; i < count; ++i) {
        // A single nozzle sits in the middle; the separate case also avoids dividing by count - 1
        // = 0. For bounds of -0.9 to 0.8 in x, the centre is -0.05 and the spread 0.85, so three
        // nozzles land at -0.475, -0.05 and 0.375.
        const float x = count == 1 ? centreX : centreX - spread * 0.5f + spread * float(i) / float(count - 1);
        const std::string name = "EngineNozzle" + std::to_string(i + 1);
        model.joints.push_back(PMXWrite::Joint{name, "Root", vector3(x, centreY, low.z), vector3(0, 0, 0), vector3(0, 0, 0)});
        model.deterministicRaws.push_back(RawOf(PMXWrite::EngineTrailShapeChunk(name, ring)));
    }
    return model;
}

Model WithDockPaths(Model model, const std::string& families, float queueDistance)
{
    const vector3 low = model.bounds ? model.bounds->vertices[0] : vector3(-1, -1, -1);
    const vector3 high = model.bounds ? model.bounds->vertices[6] : vector3(1, 1, 1);
    // Only the size of the bounds goes into the paths; where their centre lies is not passed on.
    const vector3 half((high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f);
    std::vector<PMXWrite::DockPath> paths = PMXWrite::SampleDockPaths(half, families, 1, false);
    // A distance of zero or less leaves the sampled paths as they came.
    if (queueDistance > 0.0f) {
        // Dockers fly at the carrier until they are within the queue point's reach; round a small
        // hull that reach lies inside the distance at which they steer clear of it, so they would
        // never arrive. Move the queue point out along its own direction. The points by the hull
        // then lie far closer together than a fighter needs to stop: one that turns onto the next
        // point inside its stopping distance no longer turns, and one without side thrust comes to
        // rest abeam of the point, tens of units off. Reach the way in's points within a third of
        // the queue distance.
        for (PMXWrite::DockPath& path : paths) {
            for (PMXWrite::DockPoint& point : path.points) {
                // Scaling by distance over length keeps the direction: (0, 3, 4) with a distance
                // of 50 becomes (0, 30, 40). A queue point at the origin has no direction to keep,
                // so it is not moved and falls through to the tolerance case. Tolerances only ever
                // grow: a distance of 90 raises any below 30 to 30.
                const float length = point.position.length();
                if (point.queueOrigin != 0 && length > 0.0f)
                    point.position = point.position * (queueDistance / length);
                else if (path.pathType == 0)
                    point.tolerance = std::max(point.tolerance, queueDistance / 3.0f);
            }
        }
    }
    Raw dock;
    dock.id = PMXWrite::Id("DOCK");
    dock.bytes = PMXWrite::DockPayload(paths);
    model.deterministicRaws.push_back(dock);
    return model;
}

// Each light names a joint added here, so the names in the two lists must match. The layout
// decides how much of the lights is written: the top light's radius of 20 appears only from layout
// 1 on.
Model WithNavLights(Model model, uint32_t layout)
{
    model.joints.push_back(PMXWrite::Joint{"NavLightPort", "Root", vector3(-1.2f, 0, 0), vector3(0, 0, 0), vector3(0, 0, 0)});
    model.joints.push_back(
        PMXWrite::Joint{"NavLightStarboard", "Root", vector3(1.2f, 0, 0), vector3(0, 0, 0), vector3(0, 0, 0)});
    model.joints.push_back(PMXWrite::Joint{"NavLightTop", "Root", vector3(0, 1.0f, 0), vector3(0, 0, 0), vector3(0, 0, 0)});
    PMXWrite::NavLight port;
    port.joint = "NavLightPort", port.style = "slowblink", port.size = 0.4f;
    port.rgba[0] = 1.0f, port.rgba[1] = 0.15f, port.rgba[2] = 0.1f;
    // Starboard starts as a copy of port, so it shares the blink style and size; only the joint,
    // the phase and the colour are changed.
    PMXWrite::NavLight starboard = port;
    starboard.joint = "NavLightStarboard", starboard.phase = 0.5f;
    starboard.rgba[0] = 0.1f, starboard.rgba[1] = 1.0f, starboard.rgba[2] = 0.2f;
    PMXWrite::NavLight top;
    top.joint = "NavLightTop", top.style = "strobe", top.size = 0.3f, top.frequency = 1.5f, top.lightRadius = 20.0f;
    model.deterministicRaws.push_back(NavLightChunk({port, starboard, top}, layout));
    return model;
}

namespace {

// Sends the eight bytes lowest first, whatever the machine's own order: 1.0 gives six zero bytes,
// then F0 and 3F.
void WriteF64(ChunkWriter& w, double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint8_t bytes[8];
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(bits & 0xFFu);
        bits >>= 8;
    }
    w.bytes(bytes, 8);
}

}  // namespace

void WriteMRKR(ChunkWriter& w, const MarkerForm& marker)
{
    w.beginForm(Id("MRKR"));
    w.beginNormal(Id("HEAD"), 1);
    // With a length given, that number is written in front of the name's real bytes, so the two
    // can be made to disagree. Otherwise w.string writes the name.
    if (marker.nameLengthField) {
        w.u32(*marker.nameLengthField);
        w.bytes(marker.name.data(), marker.name.size());
    } else {
        w.string(marker.name);
    }
    w.string(marker.parent);
    w.u32(0);
    w.u32(0);
    for (double v : marker.position)
        WriteF64(w, v);
    for (double v : marker.rotation)
        WriteF64(w, v);
    w.end();
    // HEAD is already closed, so the key frames stand beside it inside the marker's form. A marker
    // without curves has no KEYF at all.
    if (!marker.curves.empty()) {
        w.beginForm(Id("KEYF"));
        for (const MarkerForm::Curve& curve : marker.curves) {
            w.beginNormal(Id("ANIM"), 1);
            w.string(curve.channel);
            // As with the scar mesh, a given count replaces only the number; all the keys are
            // still written after it.
            w.u32(curve.keyCountField ? *curve.keyCountField : uint32_t(curve.keys.size()));
            for (const MarkerForm::Key& key : curve.keys) {
                WriteF64(w, key.time);
                WriteF64(w, key.value);
                for (float f : key.tangents)
                    w.f32(f);
            }
            w.i32(curve.preInfinity);
            w.i32(curve.postInfinity);
            w.end();
        }
        w.end();
    }
    w.end();
}

// Turns a ready-made chunk into the form WriteRaw takes. Only the Normal kind keeps its version,
// because WriteRaw reads 0 as a plain chunk; a Normal chunk therefore needs a version other than 0
// to stay one.
Raw RawOf(const PMXWrite::RawChunk& chunk)
{
    Raw raw;
    raw.id = chunk.id;
    raw.form = chunk.kind == PMXWrite::RawChunk::Form;
    raw.version = chunk.kind == PMXWrite::RawChunk::Normal ? chunk.version : 0;
    raw.bytes = chunk.payload;
    return raw;
}

// Adds one nozzle joint with its burn and its glow, all sized from the larger of the hull's width
// and height. For a hull 1.7 by 1.0 the size is 1.7 and the radius 0.17.
Model WithEngines(Model model)
{
    const vector3 low = model.bounds ? model.bounds->vertices[0] : vector3(-1, -1, -1);
    const vector3 high = model.bounds ? model.bounds->vertices[6] : vector3(1, 1, 1);
    const float size = std::max(high.x - low.x, high.y - low.y);
    const float radius = 0.1f * size;
    model.joints.push_back(PMXWrite::Joint{"EngineNozzle", "Root", vector3(0.0f, 0.0f, low.z), vector3::zero,
                                           vector3::zero});
    std::vector<std::vector<vector3>> paths;
    for (const float side : {-0.5f, 0.5f}) {
        std::vector<vector3> path;
        // Each path has four points running back along -z while drawing in towards the axis: the
        // factor goes 1, 0.7, 0.4, 0.1. With the size of 1.7 above, the path on the +x side goes
        // from x 0.085 to 0.0085 and ends at z -1.02.
        for (int k = 0; k < 4; ++k)
            path.push_back(vector3(side * radius * (1.0f - 0.3f * static_cast<float>(k)), 0.0f,
                                   -0.2f * size * static_cast<float>(k)));
        paths.push_back(path);
    }
    model.deterministicRaws.push_back(RawOf(PMXWrite::EngineBurnChunk("EngineNozzleBurn", "EngineNozzle", paths)));
    // The glow's mesh in this edition's BMSH layout (1400): the cone's positions and texture
    // coordinates.
    const PMXWrite::TriangleGroup cone = PMXWrite::EngineGlowCone(radius, radius, 0.5f * size);
    Group group;
    // Position and texture coordinates only, so WriteGroups skips the normal and colour; these
    // vertices leave them unset.
    group.flags = 0x1 | 0x8;
    for (size_t i = 0; i < cone.positions.size(); ++i) {
        Vertex v;
        v.position = {cone.positions[i].x, cone.positions[i].y, cone.positions[i].z, 1.0f};
        v.uv = {cone.uv0[i][0], cone.uv0[i][1]};
        group.vertices.push_back(v);
    }
    group.indices = cone.indices;
    // Both levels hold the same cone; only the level number in INFO differs.
    for (int32_t lod = 0; lod < 2; ++lod) {
        // A separate writer builds the inner chunks on their own. Its finished bytes become the
        // contents of the raw GLOW form, which WriteRaw later wraps, so the inner chunks must be
        // closed before finish is called.
        ChunkWriter w;
        w.beginNormal(Id("INFO"), 1);
        w.string("EngineNozzleGlow");
        w.string("EngineNozzle");
        w.i32(lod);
        w.end();
        w.beginNormal(Id("BMSH"), 1400);
        w.i32(0);
        WriteGroups(w, Level{group});
        w.end();
        Raw glow;
        glow.id = Id("GLOW");
        glow.form = true;
        glow.bytes = w.finish();
        model.deterministicRaws.push_back(glow);
    }
    return model;
}

// Adds a still marker and a moving one. Exhaust has no curves and so gets no KEYF form, and its
// rotation of pi about the second axis turns it to face backwards.
Model WithMarkers(Model model)
{
    MarkerForm exhaust;
    exhaust.name = "Exhaust";
    exhaust.parent = "Root";
    exhaust.position = {0.0, 0.0, -12.0};
    exhaust.rotation = {0.0, 3.14159265358979, 0.0};
    model.markers.push_back(exhaust);
    MarkerForm beacon;
    beacon.name = "Beacon";
    beacon.parent = "Root";
    beacon.position = {0.0, 4.0, 0.0};
    MarkerForm::Curve turn;
    turn.channel = "Beacon_rotateY";
    // A full turn, 2 pi, between times 0 and 2. The rise below uses the same two times, so both
    // motions end together; only the turn sets postInfinity.
    turn.keys = {{0.0, 0.0, {1, 0, 1, 0}}, {2.0, 6.28318530717959, {1, 0, 1, 0}}};
    turn.postInfinity = 2;
    MarkerForm::Curve rise;
    rise.channel = "Beacon_translateY";
    rise.keys = {{0.0, 0.0, {1, 0, 1, 0}}, {2.0, 3.0, {1, 0, 1, 0}}};
    beacon.curves = {turn, rise};
    model.markers.push_back(beacon);
    return model;
}

}  // namespace PMXLegacy
