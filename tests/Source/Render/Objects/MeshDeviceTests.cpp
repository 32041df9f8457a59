// What the meshes hand to the device, seen through a recording device: the vertices of each group
// by version and flags, vertex arrays built once and the vertices freed, drawing per surface and
// layer, the surfaces of STAT chunks with their parameters by version and alias prefix, the
// textures of LMIP chunks (pool 0 kept aligned), and simple meshes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using PMXWrite::ChunkWriter;
using PMXWrite::Id;

// A copy of one createVertexArray call. The vertices are copied because the mesh frees its own
// afterwards; the entry's place in the list is the index of the handle given out.
struct Array {
    std::vector<FatVertex> vertices;
    std::vector<uint16_t> indices;
    uint32_t format = 0;
};

// A copy of one namedData with its bytes, so it can be checked without relying on the mesh's
// storage.
struct Value {
    uint32_t identifier;
    dataType type;
    std::vector<uint8_t> bytes;
};

// What the recording device saw.
struct Seen {
    std::vector<Array> arrays;
    int destroyed = 0;
    std::vector<std::pair<int32_t, int32_t>> draws;  // primitive, array
    std::vector<int32_t> binds;
    std::map<int32_t, std::vector<Value>> surfaceData;  // by instance index
    // One entry for each texture read, its levels joined in file order.
    std::vector<std::vector<uint8_t>> texturePixels;
    int texturesReleased = 0;
};
// Global because the hooks capture nothing and need somewhere to record. SetUp empties it, and
// tests that parse several times empty it again between passes.
Seen gSeen;

// The serial is fixed at 1, so a test can rebuild a handle from its index and spare and compare
// the two.
dynHandle Handle(int32_t index, uint16_t spare = 0)
{
    dynHandle h;
    h.index = index;
    h.serial = 1;
    h.spare = spare;
    return h;
}

// Installs the recording hooks before a test and resets them after it. A test's meshes are locals
// of its body, so they are destroyed before TearDown and their releases still reach the recorder.
class MeshOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSeen = Seen{};
        // Starts from the defaults, so hooks not replaced below keep their usual behaviour.
        MeshDeviceHooks hooks = MeshDeviceDefaults();
        // Makes the meshes keep the vertices they read until the arrays are built from them.
        hooks.keepsVertices = true;
        // Three outcomes: "aliased" gives instance 7 with a prefix, "known" gives 8 without one,
        // and other names give an invalid handle.
        hooks.surfaceInstance = [](const std::string& name, std::string* prefix) {
            prefix->clear();
            if (name == "aliased") {
                *prefix = "pre_";
                // The spare of 3 is compared later, which shows that the surface stores the whole
                // handle and not just the index.
                return Handle(7, 3);
            }
            return name == "known" ? Handle(8) : kInvalidHandle;
        };
        // The aliased surface has two texture parameters.
        hooks.textureParameter = [](dynHandle instance, int index) -> uint32_t {
            // 0 means there is no such parameter; the mesh then builds a name from the prefix and
            // the parameter's number.
            if (instance.index != 7 || index > 1)
                return 0;
            return GFX_identGenStr(index == 0 ? "texA" : "texB", false);
        };
        hooks.setSurfaceData = [](dynHandle instance, const std::vector<namedData*>* values) {
            // Appends, so two surfaces sharing instance 7 add up in one list.
            std::vector<Value>& list = gSeen.surfaceData[instance.index];
            for (const namedData* v : *values) {
                const auto* bytes = static_cast<const uint8_t*>(v->data);
                list.push_back({v->identifier, v->type, std::vector<uint8_t>(bytes, bytes + v->size)});
            }
        };
        hooks.destroySurfaceInstance = [](dynHandle* instance) { *instance = kInvalidHandle; };
        // Surfaces 0 and 1 have clones 50 and 51; another index, such as 5, has none.
        hooks.instanceSurface = [](const MeshInstance*, int index) {
            return index >= 0 && index < 2 ? Handle(50 + index) : kInvalidHandle;
        };
        hooks.bindSurfaceInstance = [](dynHandle instance) {
            // Recorded before the validity check, so a failed bind shows up as -1. Returning false
            // makes the mesh skip that group's draws.
            gSeen.binds.push_back(instance.index);
            return instance.isValid();
        };
        // Two layers of key 0.
        hooks.nextLayer = [](int start, uint32_t) { return start < 2 ? start + 1 : -1; };
        // Textures: the pixels of each level taken from the pool; the texture a tag, never read.
        hooks.readTexture = [](IFFChunk* chunk, const std::string&, Texture** texture) {
            // The chunk holds the format, the number of levels, then width and height for each
            // level.
            uint32_t format = 0;
            int32_t levels = 0;
            if (!PMX::ReadU32(chunk, format) || !PMX::ReadI32(chunk, levels))
                return false;
            std::vector<uint8_t> pixels;
            for (int32_t level = 0; level < levels; ++level) {
                uint32_t w = 0, h = 0;
                if (!PMX::ReadU32(chunk, w) || !PMX::ReadU32(chunk, h))
                    return false;
                std::vector<uint8_t> bytes(static_cast<size_t>(PMX::LevelBytes(format, w, h)));
                // Pixels are taken from pool 0 in the order of these calls, so a level that took
                // too few or too many bytes would shift what follows.
                if (!HELP_Unspool(0, chunk, reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size())))
                    return false;
                pixels.insert(pixels.end(), bytes.begin(), bytes.end());
            }
            // Stored before the tag is made from the list's size, so the first tag is 1 and no
            // texture looks like null.
            gSeen.texturePixels.push_back(pixels);
            *texture = reinterpret_cast<Texture*>(gSeen.texturePixels.size());
            return true;
        };
        hooks.textureHandle = [](const Texture* texture) {
            // The offset of 100 sets texture handles apart from the array handles, which count
            // from 0: the first texture gets 101.
            return Handle(static_cast<int32_t>(reinterpret_cast<uintptr_t>(texture)) + 100);
        };
        hooks.releaseTexture = [](Texture*) { ++gSeen.texturesReleased; };
        hooks.createVertexArray = [](const FatVertex* vertices, int count, const uint16_t* indices, int indexCount,
                                     uint32_t format) {
            // A mesh drawn without indices passes null here, which is recorded as an empty list.
            gSeen.arrays.push_back({std::vector<FatVertex>(vertices, vertices + count),
                                    indices != nullptr ? std::vector<uint16_t>(indices, indices + indexCount)
                                                       : std::vector<uint16_t>(),
                                    format});
            // The array is already in the list, so its index is the size less one: 0 for the
            // first.
            return Handle(static_cast<int32_t>(gSeen.arrays.size()) - 1);
        };
        hooks.destroyVertexArray = [](dynHandle* handle) {
            ++gSeen.destroyed;
            *handle = kInvalidHandle;
        };
        hooks.drawVertexArray = [](int32_t primitive, dynHandle handle) { gSeen.draws.push_back({primitive, handle.index}); };
        MeshDeviceInstall(hooks);
    }
    void TearDown() override
    {
        // Puts the default hooks back, so tests without this fixture do not record into gSeen.
        MeshDeviceReset();
        MeshLoader::clearIFFParseHandlers();
    }
};

// The parse result, 0 on success, with ownership of the mesh. Tests check the result before they
// use the mesh.
struct MeshRead {
    int result = 0;
    std::unique_ptr<ParentMesh> mesh;
};

// Reads a model from memory through the loader's own chunk handlers, as one complete parse.
MeshRead ParseMesh(const std::vector<uint8_t>& bytes)
{
    RamStream stream;
    // Attach takes a non-const pointer; the cast goes with opening the stream for reading.
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    // Error messages name the file by this string, and the test of refused models expects it.
    stream.SetStreamName("ship.pmx");
    IFF iff;
    iff.attach(&stream);
    Mesh* mesh = nullptr;
    std::string errors;
    // The handlers are given the addresses of two locals, so they are cleared again before the
    // function returns.
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &errors);
    MeshRead read;
    read.result = iff.parse();
    MeshLoader::clearIFFParseHandlers();
    // Taken over whatever the result was, so a mesh left by a failed parse is freed as well.
    read.mesh.reset(static_cast<ParentMesh*>(mesh));
    return read;
}

// Writes the model with the deterministic setting off, on a copy so that the caller's model is
// unchanged.
std::vector<uint8_t> ModelFile(const PMXWrite::Model& model)
{
    PMXWrite::Model m = model;
    m.deterministic = false;
    return PMXWrite::WriteModel(m);
}

// Fills in the fields regardless of the flags, with values that tell their origin: coordinate k of
// vertex 1 is (k + 0.3, k + 0.4). A field taken from the wrong place or vertex therefore shows.
PMXWrite::TriangleGroup Triangle(uint32_t flags, int32_t surface = 0)
{
    PMXWrite::TriangleGroup group;
    group.surface = surface;
    group.flags = flags;
    group.positions = {vector3(1, 2, 3), vector3(4, 5, 6), vector3(7, 8, 9)};
    group.uv0 = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    group.uv[0] = {{1.1f, 1.2f}, {1.3f, 1.4f}, {1.5f, 1.6f}};
    group.uv[1] = {{2.1f, 2.2f}, {2.3f, 2.4f}, {2.5f, 2.6f}};
    group.uv[2] = {{3.1f, 3.2f}, {3.3f, 3.4f}, {3.5f, 3.6f}};
    group.colours = {0x11223344u, 0xFF000080u, 0x00FF00FFu};
    group.indices = {0, 1, 2};
    return group;
}

// One sub-mesh with one level and the single surface "known". A group may still name a surface
// beyond that list, as the drawing test does with 5.
PMXWrite::Model OneLevel(uint32_t version, std::vector<PMXWrite::TriangleGroup> groups)
{
    PMXWrite::Model model;
    model.surfaces.push_back({"hull", "known", {}, 0});
    PMXWrite::SubMesh sub;
    sub.name = "Hull";
    sub.version = version;
    sub.levels.push_back(PMXWrite::Level{std::move(groups)});
    model.meshes.push_back(sub);
    return model;
}

void ExpectUV(const FatVertex& v, int k, float u, float t)
{
    EXPECT_FLOAT_EQ(v.uv[k][0], u) << "coordinate " << k;
    EXPECT_FLOAT_EQ(v.uv[k][1], t) << "coordinate " << k;
}

// The groups are read once with pools and once inline and must give the same vertices. In the
// flags used, 0x1 is the position, 0x4 the colour, and 0x8, 0x10 and 0x20 are coordinates 0, 1 and
// 2.
TEST_F(MeshOnDevice, VerticesTakeTheirFieldsByVersionAndFlags)
{
    for (const bool pools : {false, true}) {
        SCOPED_TRACE(pools ? "pools" : "inline");
        gSeen = Seen{};
        // 1401 with position, coordinate 0 and coordinate 2; then a group with colour, normal,
        // tangent and binormal absent but coordinate 1 given.
        PMXWrite::Model model = OneLevel(1401, {Triangle(0x1 | 0x8 | 0x20), Triangle(0x1 | 0x4 | 0x10)});
        model.pools = pools;
        const MeshRead read = ParseMesh(ModelFile(model));
        ASSERT_EQ(read.result, 0);
        ASSERT_EQ(gSeen.arrays.size(), 2u) << "one vertex array per group, built when the mesh was prepared";
        const Array& first = gSeen.arrays[0];
        // The first group alone has 0x29, but its array gets 0x3D, the flags of both groups
        // joined. The fields it lacks are therefore filled with the defaults checked below.
        EXPECT_EQ(first.format, 1u | 0x8 | 0x20 | 0x4 | 0x10) << "the level's format: every group's flags";
        ASSERT_EQ(first.vertices.size(), 3u);
        const FatVertex& v = first.vertices[1];
        EXPECT_EQ(v.pos[0], 4.0f);
        EXPECT_EQ(v.pos[3], 1.0f);
        ExpectUV(v, 0, 0.3f, 0.4f);
        ExpectUV(v, 1, 0.3f, 0.4f);  // absent: coordinate 0
        ExpectUV(v, 2, 2.3f, 2.4f);
        ExpectUV(v, 3, 2.3f, 2.4f);  // absent: coordinate 2
        // An absent normal points along +z, an absent tangent along +x and an absent binormal
        // along +y.
        EXPECT_EQ(v.norm[2], 1.0f);
        EXPECT_EQ(v.norm[3], 1.0f);
        for (float c : v.rgba)
            EXPECT_EQ(c, 1.0f) << "no colour: opaque white";
        EXPECT_EQ(v.tan[0], 1.0f);
        EXPECT_EQ(v.binorm[1], 1.0f);
        EXPECT_EQ(first.indices, (std::vector<uint16_t>{0, 1, 2}));
        const FatVertex& w = gSeen.arrays[1].vertices[0];
        // 0x11223344: red 0x11, green 0x22, blue 0x33, alpha 0x44.
        EXPECT_FLOAT_EQ(w.rgba[0], 17.0f / 255.0f);
        EXPECT_FLOAT_EQ(w.rgba[1], 34.0f / 255.0f);
        EXPECT_FLOAT_EQ(w.rgba[2], 51.0f / 255.0f);
        EXPECT_FLOAT_EQ(w.rgba[3], 68.0f / 255.0f);
        // Coordinate 0 is absent and has nothing before it to copy, so it is zero; coordinate 1 is
        // given and carries on to coordinate 3.
        ExpectUV(w, 0, 0.0f, 0.0f);
        ExpectUV(w, 1, 1.1f, 1.2f);
        ExpectUV(w, 3, 1.1f, 1.2f);
        // With the arrays built, the groups keep their handles but no longer hold vertices.
        const BasicMesh* level = read.mesh->getSubMesh(0, 0);
        for (const BasicMesh::TriGroup& group : level->groups) {
            EXPECT_TRUE(group.vertices.empty()) << "freed once the array is built";
            EXPECT_TRUE(group.vertexArray.isValid());
        }
    }
    // 1400 does not look at 0x10: no coordinate 1 is taken, every coordinate is coordinate 0, and
    // the next group still reads its own vertices.
    gSeen = Seen{};
    const MeshRead old = ParseMesh(ModelFile(OneLevel(1400, {Triangle(0x1 | 0x8 | 0x10), Triangle(0x1)})));
    ASSERT_EQ(old.result, 0);
    ASSERT_EQ(gSeen.arrays.size(), 2u);
    for (int k = 0; k < 4; ++k)
        ExpectUV(gSeen.arrays[0].vertices[2], k, 0.5f, 0.6f);
    EXPECT_EQ(gSeen.arrays[1].vertices[2].pos[0], 7.0f);
}

TEST_F(MeshOnDevice, LevelsDrawEachGroupOncePerLayerWithTheInstancesSurface)
{
    // Three groups make arrays 0 to 2 for level 0; the level added next makes array 3. Surface 5
    // is one the instanceSurface hook has no clone for.
    PMXWrite::Model model = OneLevel(1400, {Triangle(0x1, 0), Triangle(0x1, 5), Triangle(0x1, 1)});
    model.meshes[0].levels.push_back(PMXWrite::Level{{Triangle(0x1, 0)}});
    // Seven indices are not a multiple of three; the last one completes no triangle and is not
    // counted.
    model.meshes[0].levels[1].groups[0].indices = {0, 1, 2, 2, 1, 0, 0};
    MeshRead read = ParseMesh(ModelFile(model));
    ASSERT_EQ(read.result, 0);
    auto* sub = dynamic_cast<MultiMesh*>(read.mesh->getSubMesh(0));
    ASSERT_NE(sub, nullptr);
    // Before the first render the current level is 0, with one triangle in each of its three
    // groups.
    EXPECT_EQ(sub->getNumPolys(), 3) << "level 0";
    sub->render(nullptr, 1, 0.0f);
    EXPECT_EQ(sub->currentLevel, 1u) << "the level drawn stays current";
    EXPECT_EQ(sub->getNumPolys(), 2) << "7 indices: 2 triangles";
    // A group binds its surface once and then draws for each layer.
    EXPECT_EQ(gSeen.binds, (std::vector<int32_t>{50}));
    // The nextLayer hook goes from 0 to 1, then to 2, then ends with -1.
    ASSERT_EQ(gSeen.draws.size(), 2u) << "two layers";
    EXPECT_EQ(gSeen.draws[0], std::make_pair(int32_t(514), int32_t(3)));

    gSeen.draws.clear();
    gSeen.binds.clear();
    sub->render(nullptr, 0, 0.0f);
    EXPECT_EQ(gSeen.binds, (std::vector<int32_t>{50, -1, 51})) << "surface 5 has no clone: nothing bound";
    // Array 1 is missing because its group's bind failed; the group after it is drawn all the
    // same.
    EXPECT_EQ(gSeen.draws, (std::vector<std::pair<int32_t, int32_t>>{{514, 0}, {514, 0}, {514, 2}, {514, 2}}));

    sub->visible = false;
    gSeen.draws.clear();
    sub->render(nullptr, 0, 0.0f);
    EXPECT_TRUE(gSeen.draws.empty());
    EXPECT_EQ(sub->currentLevel, 0u);
    // Counted before the mesh goes: four arrays, three of level 0 and one of level 1.
    const int built = static_cast<int>(gSeen.arrays.size());
    read.mesh.reset();
    EXPECT_EQ(gSeen.destroyed, built) << "the arrays go with their mesh";
}

// Packs four floats into the 16 raw bytes that a float parameter holds in the file.
std::vector<uint8_t> Floats(float a, float b, float c, float d)
{
    std::vector<uint8_t> out(16);
    const float values[4] = {a, b, c, d};
    std::memcpy(out.data(), values, 16);
    return out;
}

// Surfaces of version 1000 give their parameters no names, so names come from the position;
// version 1001 stores a name for each parameter. Both use the prefixed surface, so both ways can
// be compared.
TEST_F(MeshOnDevice, SurfacesNameTheirParametersByVersionAndAliasPrefix)
{
    PMXWrite::Model model;
    PMXWrite::MeshTexture skin{"skin", "8888", {{1, 1, {1, 2, 3, 4}}}};
    model.textures = {skin};
    PMXWrite::Surface old{"Hull", "aliased", {}, 1000};
    // The first float repeats the parameter's position, which shows below which value ended up
    // under which name.
    for (int i = 0; i < 3; ++i)
        old.params.push_back({4, Floats(float(i), 0, 0, 1), ""});
    old.params.push_back({9, {1, 2, 3}, ""});  // another type: read and dropped
    PMXWrite::Surface named{"Engine", "aliased", {}, 1001};
    named.params.push_back(PMXWrite::SurfaceParam::Floats("$teamColour", 1, 0.5f, 0.25f, 1));
    // Three texture indices: 0 names the mesh's one texture, -1 names none, and 9 lies past the
    // end of the list.
    named.params.push_back(PMXWrite::SurfaceParam::TextureIndex("diffuse", 0));
    named.params.push_back(PMXWrite::SurfaceParam::TextureIndex("glow", -1));
    named.params.push_back(PMXWrite::SurfaceParam::TextureIndex("spec", 9));
    // No instance exists for "nowhere". The surface still has to take index 2, because triangle
    // groups refer to surfaces by position.
    PMXWrite::Surface lost{"Lost", "nowhere", {PMXWrite::SurfaceParam::Floats("x", 1, 1, 1, 1)}, 1001};
    model.surfaces = {old, named, lost};
    const MeshRead read = ParseMesh(ModelFile(model));
    ASSERT_EQ(read.result, 0);
    const auto& surfaces = read.mesh->getSurfaces();
    ASSERT_EQ(surfaces.size(), 3u) << "an unknown surface still takes its place";
    EXPECT_EQ(surfaces[0].instance, Handle(7, 3));
    EXPECT_FALSE(surfaces[2].instance.isValid());
    // Written as "Engine" in the file, yet equal to the key made from "engine": the key does not
    // depend on case.
    EXPECT_EQ(surfaces[1].materialKey, GFX_identGenStr("engine", true));
    ASSERT_NE(surfaces[0].values, nullptr);
    // Looked up by identifier, since the values are sorted by it and not kept in file order.
    std::map<uint32_t, const namedData*> oldValues;
    for (const namedData* v : *surfaces[0].values)
        oldValues[v->identifier] = v;
    // Four parameters were written; the one of type 9 must be read past without leaving a value.
    ASSERT_EQ(oldValues.size(), 3u);
    // Parameters 0 and 1 take the surface's texture parameters; parameter 2 the prefix and "2".
    const uint32_t ids[3] = {GFX_identGenStr("texA", false), GFX_identGenStr("texB", false),
                             GFX_identGenStr("pre_2", false)};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(oldValues.count(ids[i])) << i;
        EXPECT_EQ(static_cast<const float*>(oldValues[ids[i]]->data)[0], float(i));
    }
    for (size_t i = 1; i < surfaces[0].values->size(); ++i)
        EXPECT_LT((*surfaces[0].values)[i - 1]->identifier, (*surfaces[0].values)[i]->identifier) << "sorted";

    std::map<uint32_t, const namedData*> newValues;
    for (const namedData* v : *surfaces[1].values)
        newValues[v->identifier] = v;
    // Indexing the map gives null for a missing identifier, so a wrong name fails the check below
    // instead of being read.
    const namedData* team = newValues[GFX_identGenStr("pre_teamColour", false)];
    ASSERT_NE(team, nullptr) << "the leading $ is not part of the name";
    EXPECT_EQ(team->type, DT_Float);
    EXPECT_EQ(static_cast<const float*>(team->data)[2], 0.25f);
    // Gives a default dynHandle unless the value is there, is a texture and has 8 bytes; the bytes
    // are then copied out as a handle.
    const auto handleOf = [&](const char* name) {
        const namedData* v = newValues[GFX_identGenStr(name, false)];
        dynHandle h;
        if (v != nullptr && v->type == DT_Texture && v->size == 8)
            std::memcpy(&h, v->data, 8);
        return h;
    };
    EXPECT_EQ(handleOf("pre_diffuse"), Handle(101)) << "the mesh's texture 0";
    EXPECT_FALSE(handleOf("pre_glow").isValid());
    EXPECT_FALSE(handleOf("pre_spec").isValid()) << "beyond the texture list";
    // The four of the second surface include the two texture parameters without a valid texture:
    // they are passed on with an invalid handle, not left out.
    EXPECT_EQ(gSeen.surfaceData[7].size(), 3u + 4u) << "both surfaces' values went to their instances";
    EXPECT_EQ(read.mesh->findTexture(std::string("skin")), 0);
    EXPECT_EQ(read.mesh->findTexture(std::string("SKIN")), -1) << "by name, case kept";
    EXPECT_EQ(read.mesh->findTexture(-1), nullptr);
}

// Runs over packed and raw pools, which must hand out the same pixels.
TEST_F(MeshOnDevice, TexturesTakeTheirPixelsInFileOrderFromPoolZero)
{
    for (const bool pack : {false, true}) {
        SCOPED_TRACE(pack ? "packed" : "raw");
        gSeen = Seen{};
        PMXWrite::Model model;
        model.pools = true;
        model.pack = pack;
        // An unnamed texture, a 5650 texture (2 bytes a pixel), then two read ones.
        model.textures.push_back({"", "8888", {{2, 2, std::vector<uint8_t>(16, 0xAA)}}});
        // Two bytes a pixel: 4 x 2 takes 16 bytes and 2 x 1 takes 4.
        model.textures.push_back({"old", "5650", {{4, 2, std::vector<uint8_t>(16, 0xBB)}, {2, 1, std::vector<uint8_t>(4, 0xBC)}}});
        model.textures.push_back({"a", "8888", {{1, 1, {1, 2, 3, 4}}}});
        model.textures.push_back({"b", "DXT1", {{2, 2, std::vector<uint8_t>(8, 0xDD)}, {1, 1, std::vector<uint8_t>(8, 0xEE)}}});
        const MeshRead read = ParseMesh(ModelFile(model));
        ASSERT_EQ(read.result, 0);
        // Three, not four: the unnamed texture does not reach the hook. Its 16 bytes of 0xAA still
        // have to be passed over in the pool, or "old" would start with them.
        ASSERT_EQ(gSeen.texturePixels.size(), 3u);
        std::vector<uint8_t> old(16, 0xBB);
        old.insert(old.end(), 4, 0xBC);
        EXPECT_EQ(gSeen.texturePixels[0], old);
        EXPECT_EQ(gSeen.texturePixels[1], (std::vector<uint8_t>{1, 2, 3, 4}));
        std::vector<uint8_t> dxt(8, 0xDD);
        dxt.insert(dxt.end(), 8, 0xEE);
        EXPECT_EQ(gSeen.texturePixels[2], dxt) << "block levels of 2 x 2 and 1 x 1 take a whole block";
        EXPECT_EQ(read.mesh->numTextures(), 3) << "the unnamed one adds nothing";
        // "old" has index 0 and "a" has 1, so the unnamed texture does not use up an index either.
        EXPECT_EQ(read.mesh->findTexture(std::string("a")), 1);
    }
    // Counts the second pass alone, because gSeen was emptied at its start, after the first pass's
    // mesh had gone.
    EXPECT_EQ(gSeen.texturesReleased, 3) << "released with the mesh";
}

// Each case writes one damaged chunk into an otherwise empty model. The parse must fail and the
// diagnostics must contain the expected text.
TEST_F(MeshOnDevice, CutShortTexturesAndSurfacesRefuseTheModelNamingTheFile)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    SimKit::Diagnostics diagnostics;
    // The engine's own texture reading (the recording device's takes no care of bad data).
    MeshDeviceHooks hooks = MeshDevice();
    hooks.readTexture = MeshDeviceDefaults().readTexture;
    MeshDeviceInstall(hooks);
    // body writes the chunk, and message is the text looked for in the diagnostics, in some cases
    // just a part of the full line.
    struct Case {
        const char* what;
        std::function<void(ChunkWriter&)> body;
        const char* message;
    };
    const Case cases[] = {
        {"a texture level larger than the chunk", [](ChunkWriter& w) {
             w.beginChunk(Id("LMIP"));
             w.string("t");
             w.bytes("8888", 4);
             w.i32(1);
             // 64 x 64 pixels of 4 bytes need 16384 bytes, and the chunk has 3 left.
             w.u32(64);
             w.u32(64);
             w.bytes("abc", 3);
             w.end();
         }, "Mesh file 'ship.pmx': bad 'LMIP' chunk: a texture level is larger than the file holds."},
        {"a texture level of the largest sides", [](ChunkWriter& w) {
             w.beginChunk(Id("LMIP"));
             w.string("t");
             w.bytes("8888", 4);
             w.i32(1);
             // The size of such a level passes 2^64, so a plain 64-bit product would wrap. The
             // level must be refused with the same message as the smaller one.
             w.u32(0xFFFFFFFFu);
             w.u32(0xFFFFFFFFu);
             w.bytes("abc", 3);
             w.end();
         }, "Mesh file 'ship.pmx': bad 'LMIP' chunk: a texture level is larger than the file holds."},
        {"a texture header cut off", [](ChunkWriter& w) {
             w.beginChunk(Id("LMIP"));
             w.string("t");
             // Two of the format's four bytes, and no level count after them.
             w.bytes("88", 2);
             w.end();
         }, "bad 'LMIP' chunk: the texture header is cut off"},
        {"a texture name longer than 349 bytes", [](ChunkWriter& w) {
             w.beginChunk(Id("LMIP"));
             // One byte more than the 349 allowed. The chunk is complete otherwise and has no
             // levels, so the name alone causes the refusal.
             w.string(std::string(350, 't'));
             w.bytes("8888", 4);
             w.i32(0);
             w.end();
         }, "bad 'LMIP' chunk: the texture name is cut off or longer than 349 bytes"},
        {"a surface parameter name longer than 349 bytes", [](ChunkWriter& w) {
             // A version 1001 surface holds its name, the surface to use and the parameter count;
             // a parameter is its type, size and data, followed by its name.
             w.beginNormal(Id("STAT"), 1001);
             w.string("m");
             w.string("known");
             w.i32(1);
             w.i32(4);
             w.i32(16);
             w.bytes(Floats(1, 1, 1, 1).data(), 16);
             w.string(std::string(350, 'n'));
             w.end();
         }, "bad 'STAT' chunk: a surface parameter's name is cut off or longer than 349 bytes"},
        {"a prefixed name longer than 255 bytes", [](ChunkWriter& w) {
             w.beginNormal(Id("STAT"), 1001);
             w.string("m");
             w.string("aliased");
             w.i32(1);
             w.i32(4);
             w.i32(16);
             w.bytes(Floats(1, 1, 1, 1).data(), 16);
             // With the 4 characters of "pre_" the name comes to 256, one too many, while the 252
             // in the file stay within the limit of 349.
             w.string(std::string(252, 'n'));
             w.end();
         }, "longer than 255 bytes"},
        {"a surface cut off", [](ChunkWriter& w) {
             w.beginChunk(Id("STAT"));
             w.string("m");
             w.string("known");
             // Two parameters are announced, but the chunk ends after the type of the first,
             // before its size.
             w.i32(2);
             w.i32(4);
             w.end();
         }, "bad 'STAT' chunk: a surface parameter is cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a message from the case before cannot satisfy the check.
        diagnostics.clear();
        ChunkWriter w;
        w.beginForm(Id("QVMD"));
        c.body(w);
        w.end();
        const MeshRead read = ParseMesh(w.finish());
        EXPECT_NE(read.result, 0);
        EXPECT_TRUE(diagnostics.contains(c.message));
    }
}

// Writes a one-mesh file to disk, since loadSimpleMesh takes a path, and returns that path.
// indexField is the count as stored and indices the number really written, so a stored -6 can go
// with 6 indices.
std::string SimpleFile(const QvTest::TempDir& dir, const char* name, int32_t indexField, int indices)
{
    ChunkWriter w;
    w.beginForm(Id("QVMD"));
    w.beginChunk(Id("SIMP"));
    w.string("arrow");
    w.i32(3);
    for (int v = 0; v < 3; ++v) {
        // Ten floats a vertex. The first is the vertex's number, so x identifies it; the last is
        // read back as the second part of coordinate 0.
        for (float f : {float(v), 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.25f})
            w.f32(f);
    }
    w.i32(indexField);
    // Taken modulo 3 to stay within the three vertices.
    for (int i = 0; i < indices; ++i)
        w.u16(static_cast<uint16_t>(i % 3));
    w.end();
    w.end();
    const std::vector<uint8_t> bytes = w.finish();
    QvTest::WriteFile(dir / name, std::string(bytes.begin(), bytes.end()));
    return dir / name;
}

TEST_F(MeshOnDevice, SimpleMeshesDrawTrianglesWithIndicesAndLinesWithout)
{
    QvTest::TempDir dir;
    // The mesh is given back through release, so the pointer carries that as its deleter.
    std::unique_ptr<SimpleMesh, void (*)(SimpleMesh*)> triangles(
        SimpleMesh::loadSimpleMesh(SimpleFile(dir, "t.pmx", -6, 6).c_str()), [](SimpleMesh* m) { m->release(); });
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->name, "arrow");
    EXPECT_EQ(triangles->getNumIndices(), 6) << "a count of -6 stands for 6";
    // 11 is 1 + 2 + 8; the mesh without indices below has just the 1.
    EXPECT_EQ(triangles->vertexFormat, 11u);
    EXPECT_EQ(triangles->getFatVertices()[2].pos[0], 2.0f);
    EXPECT_EQ(triangles->getFatVertices()[1].uv[0][1], 0.25f);
    // Builds the vertex array that render then draws; both meshes here are optimized first.
    triangles->optimize();
    triangles->render(0.0f);
    // A simple mesh is drawn once, without the two layers that a group of a level goes through.
    ASSERT_EQ(gSeen.draws.size(), 1u);
    EXPECT_EQ(gSeen.draws[0].first, 514);
    // Unlike the groups of a level, a simple mesh keeps its vertices after its array is built.
    EXPECT_EQ(triangles->getNumFatVertices(), 3) << "the vertices stay";

    std::unique_ptr<SimpleMesh, void (*)(SimpleMesh*)> lines(
        SimpleMesh::loadSimpleMesh(SimpleFile(dir, "l.pmx", 0, 0).c_str()), [](SimpleMesh* m) { m->release(); });
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->vertexFormat, 1u);
    // An index count of 0 leaves the indices null, and the array is then created without any.
    EXPECT_EQ(lines->getIndices(), nullptr);
    lines->optimize();
    lines->render(0.0f);
    ASSERT_EQ(gSeen.draws.size(), 2u);
    EXPECT_EQ(gSeen.draws[1].first, 513);
    EXPECT_EQ(gSeen.arrays[1].format, 1u);

    // A file that cannot be opened gives null, so callers have to check the result.
    EXPECT_EQ(SimpleMesh::loadSimpleMesh((dir / "missing.pmx").c_str()), nullptr);
}

// Stands outside the fixture, so the default hooks apply; a model must load completely with them.
TEST(MeshWithoutDevice, KeepsNoVerticesAndBuildsNoArrays)
{
    // Makes sure of the defaults whatever hooks were installed before.
    MeshDeviceReset();
    std::vector<uint8_t> file = ModelFile(OneLevel(1401, {Triangle(0x1 | 0x8)}));
    const MeshRead read = ParseMesh(file);
    ASSERT_EQ(read.result, 0);
    const BasicMesh* level = read.mesh->getSubMesh(0, 0);
    ASSERT_EQ(level->groups.size(), 1u);
    EXPECT_TRUE(level->groups[0].vertices.empty());
    EXPECT_FALSE(level->groups[0].vertexArray.isValid());
    EXPECT_FALSE(read.mesh->getSurfaces()[0].instance.isValid());
    // The triangle count does not need the vertices, so it is right without a device too.
    EXPECT_EQ(read.mesh->getNumPolys(), 1);
}

}  // namespace
