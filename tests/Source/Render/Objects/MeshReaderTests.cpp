// The drawable mesh of a model file read without a graphics device: data pools, sub-meshes and
// their levels, vertex layouts by version and flags, bounds and triangle counts, and malformed
// chunks refused without reading past them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using PMXWrite::ChunkWriter;
using PMXWrite::Id;

// What one parse leaves behind: the value parse() returned, 0 when the file was accepted, the mesh
// it made and the loader's error text. The mesh can be set although the result is not 0, so tests
// of refused files can still look at it.
struct Read {
    int result = 0;
    std::unique_ptr<ParentMesh> mesh;
    std::string errors;
};

// Builds the reading chain from the bottom up: a RamStream over the bytes, an IFF on that stream,
// the mesh handlers on that IFF, and only then the parse. Takes any byte vector, well formed or
// not, and leaves judging the result to the test.
Read Parse(const std::vector<uint8_t>& bytes)
{
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    // The loader's messages quote this name, so the texts expected in the tests of refused files
    // contain 'mesh.pmx'.
    stream.SetStreamName("mesh.pmx");
    IFF iff;
    iff.attach(&stream);
    Mesh* mesh = nullptr;
    Read read;
    // The handlers are given the addresses of these locals, so they are cleared again before the
    // function returns.
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &read.errors);
    read.result = iff.parse();
    MeshLoader::clearIFFParseHandlers();
    // Ownership passes to the result here. The cast is unchecked and counts on the loader making a
    // ParentMesh; a slot still null stays null.
    read.mesh.reset(static_cast<ParentMesh*>(mesh));
    return read;
}

PMXWrite::TriangleGroup Group(const std::vector<vector3>& positions, const std::vector<uint16_t>& indices)
{
    PMXWrite::TriangleGroup group;
    group.positions = positions;
    group.indices = indices;
    return group;
}

// Writes a whole model with one surface, "hull", whatever sub-meshes are given, so a test can
// expect one surface even in a file without geometry. `pools` moves the data into a POOL chunk and
// `pack` asks for that chunk to be packed.
std::vector<uint8_t> MeshFile(const std::vector<PMXWrite::SubMesh>& meshes, bool pools, bool pack = false)
{
    PMXWrite::Model model;
    model.pools = pools;
    model.pack = pack;
    model.surfaces.push_back({"hull", "ship"});
    model.meshes = meshes;
    model.deterministic = false;
    return PMXWrite::WriteModel(model);
}

PMXWrite::SubMesh Sub(const std::string& name, std::vector<PMXWrite::Level> levels)
{
    PMXWrite::SubMesh mesh;
    mesh.name = name;
    mesh.parent = "Root";
    mesh.levels = std::move(levels);
    return mesh;
}

// Writes the same two sub-meshes in three storage forms and holds each to the same expectations,
// so where the data lies must not show in the mesh.
TEST(MeshReaderTest, PooledAndInlineDataReadTheSame)
{
    // A has 6 indices, so 2 triangles. B has two levels: the first with 3 indices, so 1 triangle,
    // the second with a single vertex and no indices.
    const std::vector<PMXWrite::SubMesh> meshes = {
        Sub("A", {PMXWrite::Level{{Group({vector3(0, 0, 0), vector3(4, 0, 0), vector3(0, 2, 0)}, {0, 1, 2, 2, 1, 0})}}}),
        Sub("B", {PMXWrite::Level{{Group({vector3(10, 10, 10), vector3(12, 10, 10), vector3(10, 14, 10)}, {0, 1, 2})}},
                  PMXWrite::Level{{Group({vector3(0, 0, 0)}, {})}}}),
    };
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode == 0 ? "inline" : mode == 1 ? "raw pools" : "packed pools");
        const std::vector<uint8_t> file = MeshFile(meshes, mode > 0, mode == 2);
        if (mode == 2) {
            EXPECT_LT(file.size(), MeshFile(meshes, true).size()) << "the repeated vertices pack";
        }
        const Read read = Parse(file);
        ASSERT_EQ(read.result, 0);
        ASSERT_NE(read.mesh, nullptr);
        EXPECT_EQ(read.mesh->numSubMesh(), 2);
        EXPECT_EQ(read.mesh->getNumPolys(), 3) << "current levels: 2 + 1";
        EXPECT_EQ(read.mesh->getSurfaces().size(), 1u);
        // The file holds the surface name as "hull" and the expected key is made from "HULL", so
        // the case of the name in the file must not matter.
        EXPECT_EQ(read.mesh->getSurfaces()[0].materialKey, GFX_identGenStr("HULL", true));
        EXPECT_EQ(read.mesh->getSubMesh(1)->name, "B");
        EXPECT_EQ(read.mesh->getSubMesh(1)->parentName, "Root");
        EXPECT_NE(read.mesh->getSubMesh(1, 1), nullptr);
        // B has levels 0 and 1, so 2 is the first one past the end. A level or sub-mesh out of
        // range gives null, and callers have to check for it.
        EXPECT_EQ(read.mesh->getSubMesh(1, 2), nullptr);
        EXPECT_EQ(read.mesh->getSubMesh(-1), nullptr);
        const BasicMesh* a = read.mesh->getSubMesh(0, 0);
        vector3 min, max;
        ASSERT_TRUE(a->getBoundingBox(min, max));
        EXPECT_EQ(min, vector3(0, 0, 0));
        EXPECT_EQ(max, vector3(4, 2, 0));
        float radius = 0.0f;
        vector3 centre;
        a->getBoundingSphere(&radius, &centre);
        // The centre is the middle of the box from (0, 0, 0) to (4, 2, 0). The radius is the
        // distance to the farthest vertex: (4, 0, 0) lies (2, -1, 0) away, which is sqrt 5.
        EXPECT_EQ(centre, vector3(2, 1, 0));
        EXPECT_FLOAT_EQ(radius, std::sqrt(5.0f));
        // The parent's sphere holds both sub-meshes' spheres (B: centre (11, 12, 10), radius sqrt 5).
        read.mesh->getBoundingSphere(&radius, &centre);
        // With two sub-meshes the centre falls midway between theirs: (2 + 11) / 2 = 6.5, (1 + 12)
        // / 2 = 6.5, (0 + 10) / 2 = 5. The radius reaches from there to B's centre, sqrt 75.5 or
        // about 8.69, and then on by B's own sqrt 5, about 10.93 in all.
        EXPECT_EQ(centre, vector3(6.5f, 6.5f, 5.0f));
        EXPECT_FLOAT_EQ(radius, (vector3(11, 12, 10) - centre).length() + std::sqrt(5.0f));
        EXPECT_TRUE(read.mesh->identityTransform);
    }
}

TEST(MeshReaderTest, SmallMeshesAndEmptyMeshesHaveRadiusOne)
{
    // Both vertices lie 0.1 from the centre, so the radius of 1 expected below is a lower limit
    // and not a measured distance.
    const Read small = Parse(MeshFile({Sub("S", {PMXWrite::Level{{Group({vector3(0.1f, 0, 0), vector3(-0.1f, 0, 0)},
                                                                          {0, 1, 0, 1, 0, 1, 0})}}})},
                                      false));
    float radius = 0.0f;
    vector3 centre;
    small.mesh->getSubMesh(0, 0)->getBoundingSphere(&radius, &centre);
    EXPECT_EQ(radius, 1.0f);
    EXPECT_EQ(small.mesh->getNumPolys(), 2) << "7 indices: 2 triangles";

    // A file without any sub-mesh still makes a mesh. Its sphere is the same unit sphere at the
    // origin that an empty level has, so callers need no special case for a radius of 0.
    const Read none = Parse(MeshFile({}, false));
    ASSERT_NE(none.mesh, nullptr);
    none.mesh->getBoundingSphere(&radius, &centre);
    EXPECT_EQ(radius, 1.0f);
    EXPECT_EQ(centre, vector3::zero);
    EXPECT_EQ(none.mesh->getNumPolys(), 0);

    // A level without triangle groups answers the two questions differently: the box call returns
    // false, while the sphere call still gives radius 1 at the origin.
    const Read empty = Parse(MeshFile({Sub("E", {PMXWrite::Level{}})}, false));
    vector3 min, max;
    EXPECT_FALSE(empty.mesh->getSubMesh(0, 0)->getBoundingBox(min, max));
    empty.mesh->getSubMesh(0, 0)->getBoundingSphere(&radius, &centre);
    EXPECT_EQ(radius, 1.0f);
    EXPECT_EQ(centre, vector3::zero);
}

// A QVMD form with one MULT whose single level is the given BMSH body (after its level index).
std::vector<uint8_t> LevelFile(uint32_t version, const std::vector<uint8_t>& body, int32_t levelIndex = 0,
                               int32_t levelCount = 1)
{
    ChunkWriter w;
    w.beginForm(Id("QVMD"));
    w.beginNormal(Id("MULT"), version);
    w.string("M");
    w.string("");
    // The count announced here and the index in the BMSH chunk are independent, so a test can
    // announce levels that get no chunk or name a level that does not exist.
    w.i32(levelCount);
    // BMSH lies inside MULT and both carry the same version. The three calls to end() below close
    // BMSH, MULT and the form, innermost first.
    w.beginNormal(Id("BMSH"), version);
    w.i32(levelIndex);
    w.bytes(body.data(), body.size());
    w.end();
    w.end();
    w.end();
    return w.finish();
}

// A triangle group: vertices of `stride` bytes whose first 12 are the position.
void GroupBytes(ChunkWriter& w, uint32_t flags, const std::vector<vector3>& positions, uint32_t stride,
                const std::vector<uint16_t>& indices, int16_t marker = -1)
{
    // The order in the file is: a number left at 0, the flags, the vertex count, the vertices, a
    // 16-bit marker, the index count and the indices. The stride is not written anywhere, so the
    // reader has to work it out from the version and the flags.
    w.i32(0);
    w.u32(flags);
    w.i32(static_cast<int32_t>(positions.size()));
    for (const vector3& p : positions) {
        w.vec3(p);
        // Fills the rest of the vertex in steps of 4 bytes, so the stride must be a multiple of 4.
        // A reader that assumes a wrong stride takes these sevens for positions or counts, and the
        // expected bounds or triangle counts no longer hold.
        for (uint32_t i = 12; i < stride; i += 4)
            w.f32(7.0f);
    }
    // The well-formed groups use -1 here; the test of malformed levels passes 5 to have the group
    // refused.
    w.i16(marker);
    w.i32(static_cast<int32_t>(indices.size()));
    for (uint16_t index : indices)
        w.u16(index);
}

// The first group has the layout under test, the second a fixed one of 16 bytes per vertex. The
// second is only found if the reader stepped over exactly flags-dependent `stride` bytes in the
// first. Together they have 3 + 6 indices, so 3 triangles.
std::vector<uint8_t> TwoGroups(uint32_t flags, uint32_t stride)
{
    ChunkWriter w;
    w.i32(2);
    GroupBytes(w, flags, {vector3(1, 1, 1)}, stride, {0, 0, 0});
    GroupBytes(w, 1, {vector3(-3, 0, 0), vector3(3, 0, 0)}, 16, {0, 1, 0, 1, 0, 1});
    return w.finish();
}

TEST(MeshReaderTest, VertexLayoutsFollowTheVersionAndTheFlags)
{
    struct Case {
        const char* what;
        uint32_t version;
        uint32_t flags;
        uint32_t stride;
    };
    // Each stride is added up by hand, one term per stored field. For example 0x1, 0x8 and 0x20 in
    // version 1401 take 16 + 8 + 8 = 32 bytes, whereas version 1400 with 0x10, 0x20 and 0x40 set
    // as well takes only 16 + 8 = 24. The last row comes to 92 bytes.
    const Case cases[] = {
        {"1401: position, coordinates 0 and 2", 1401, 0x1 | 0x8 | 0x20, 16 + 8 + 8},
        {"1400: coordinate flags beyond 0 stored nowhere", 1400, 0x1 | 0x8 | 0x10 | 0x20 | 0x40, 16 + 8},
        {"1401: all fields", 1401, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x2000 | 0x4000,
         16 + 16 + 4 + 8 + 8 + 8 + 8 + 12 + 12},
    };
    for (const Case& c : cases) {
        const Read read = Parse(LevelFile(c.version, TwoGroups(c.flags, c.stride)));
        ASSERT_EQ(read.result, 0) << c.what;
        const BasicMesh* level = read.mesh->getSubMesh(0, 0);
        ASSERT_EQ(level->getNumTriGroups(), 2u) << c.what;
        EXPECT_EQ(level->getNumPolys(), 3) << c.what << ": the second group's indices found where they are";
        vector3 min, max;
        ASSERT_TRUE(level->getBoundingBox(min, max));
        // The box spans both groups: the second gives x from -3 to 3 and the low y and z of 0, the
        // single vertex (1, 1, 1) of the first gives the high y and z.
        EXPECT_EQ(min, vector3(-3, 0, 0)) << c.what;
        EXPECT_EQ(max, vector3(3, 1, 1)) << c.what;
        // The format keeps flags that stored no bytes too: in the version 1400 case 0x10, 0x20 and
        // 0x40 are still expected here.
        EXPECT_EQ(level->vertexFormat, c.flags | 1u) << c.what;
    }
}

// The bounds are taken as the positions are read: an axis keeps the first of equal extremes (a -0
// met before a +0 stays), vertices that store no position stand at the origin, the farthest
// position counts wherever it lies, and a level no BMSH chunk filled has the bounds of none.
TEST(MeshReaderTest, BoundsFollowThePositionsInTheirOrder)
{
    // Takes a level of sub-mesh 0. It goes through read.mesh unchecked, so each block asserts the
    // result of the parse before calling it.
    const auto level = [](const Read& read, int32_t index) { return read.mesh->getSubMesh(0, static_cast<uint32_t>(index)); };
    vector3 min, max, centre;
    float radius = 0.0f;
    for (const bool negativeFirst : {true, false}) {
        SCOPED_TRACE(negativeFirst ? "-0 first" : "+0 first");
        ChunkWriter w;
        w.i32(1);
        GroupBytes(w, 0x1, {vector3(negativeFirst ? -0.0f : 0.0f, 1, 0), vector3(negativeFirst ? 0.0f : -0.0f, 2, 0)},
                   16, {0, 1, 0});
        const Read read = Parse(LevelFile(1401, w.finish()));
        ASSERT_EQ(read.result, 0);
        ASSERT_TRUE(level(read, 0)->getBoundingBox(min, max));
        // -0 and +0 compare equal, so only the sign bit can tell them apart. With -0 first, the
        // later +0 is neither smaller nor larger, and both extremes keep the -0. Code that
        // replaces an extreme by an equal value would turn the sign around.
        EXPECT_EQ(std::signbit(min.x), negativeFirst);
        EXPECT_EQ(std::signbit(max.x), negativeFirst);
    }
    {
        // Flags 0x2: the 12 bytes at the front of each vertex are its normal.
        ChunkWriter w;
        w.i32(2);
        // Without flag 0x1 the fives and sixes are not positions and must not widen the box. These
        // two vertices count as (0, 0, 0), which is where the minimum below comes from; the
        // maximum comes from the second group.
        GroupBytes(w, 0x2, {vector3(5, 5, 5), vector3(6, 6, 6)}, 16, {0, 1, 0});
        GroupBytes(w, 0x1, {vector3(2, 3, 4)}, 16, {0, 0, 0});
        // Two levels are announced and only level 0 gets a chunk, which leaves level 1 as the
        // unfilled one checked at the end of this block.
        const Read read = Parse(LevelFile(1401, w.finish(), 0, 2));
        ASSERT_EQ(read.result, 0);
        ASSERT_TRUE(level(read, 0)->getBoundingBox(min, max));
        EXPECT_EQ(min, vector3(0, 0, 0));
        EXPECT_EQ(max, vector3(2, 3, 4));
        level(read, 0)->getBoundingSphere(&radius, &centre);
        EXPECT_EQ(centre, vector3(1, 1.5f, 2));
        // Half the box is (1, 1.5, 2), and 1 + 2.25 + 4 = 7.25. Both the origin and (2, 3, 4) lie
        // at that distance from the centre.
        EXPECT_EQ(radius, std::sqrt(7.25f));
        EXPECT_FALSE(level(read, 1)->getBoundingBox(min, max));
        level(read, 1)->getBoundingSphere(&radius, &centre);
        EXPECT_EQ(radius, 1.0f);
        EXPECT_EQ(centre, vector3::zero);
    }
    // Box x -9..9, y -1..1 about the origin; (-9, 1, 0), squared distance 82, is the farthest
    // wherever it stands among the seven.
    for (size_t at = 0; at <= 6; ++at) {
        SCOPED_TRACE(at);
        // These six already span the whole box, so the centre stays put wherever the seventh goes.
        // The farthest of them has squared distance 81, so a search that missed the inserted
        // position would give 9 instead of sqrt 82, about 9.06.
        std::vector<vector3> positions = {vector3(-9, 0, 0), vector3(9, 0, 0), vector3(0, -1, 0),
                                          vector3(0, 1, 0),  vector3(1, 0, 0), vector3(2, 0, 0)};
        positions.insert(positions.begin() + static_cast<std::ptrdiff_t>(at), vector3(-9, 1, 0));
        ChunkWriter w;
        w.i32(1);
        GroupBytes(w, 0x1, positions, 16, {0, 1, 2});
        const Read read = Parse(LevelFile(1401, w.finish()));
        ASSERT_EQ(read.result, 0);
        level(read, 0)->getBoundingSphere(&radius, &centre);
        EXPECT_EQ(centre, vector3::zero);
        EXPECT_EQ(radius, std::sqrt(82.0f));
    }
}

// Goes through the ways a level can be wrong, checking for each that the parse fails and that the
// message names the cause, and also one oddity that is not an error: a level index out of range.
TEST(MeshReaderTest, MalformedLevelsAreRefused)
{
    // Both helpers are named locals so that they last until the end of the test; a temporary would
    // be gone at the semicolon.
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    SimKit::Diagnostics diagnostics;
    ChunkWriter marker;
    marker.i32(1);
    // A complete group with one vertex and no indices, in which only the marker is wrong: 5
    // instead of -1.
    GroupBytes(marker, 1, {vector3(0, 0, 0)}, 16, {}, 5);
    EXPECT_NE(Parse(LevelFile(1400, marker.finish())).result, 0);
    EXPECT_TRUE(diagnostics.contains("Unknown mesh group type (5)"));

    // 1402 is one above the newest version the layout test reads. The group data itself is in
    // order, so only the version can cause the refusal.
    EXPECT_NE(Parse(LevelFile(1402, TwoGroups(1, 16))).result, 0);
    EXPECT_TRUE(diagnostics.contains("Unknown basich mesh version (1402)"));

    ChunkWriter many;
    // Written by hand because GroupBytes takes the count from the positions it writes. At 16 bytes
    // each, a million vertices would need 16,000,000 bytes, and none follow, so the count has to
    // be checked against the chunk before anything is read.
    many.i32(1);
    many.i32(0);
    many.u32(1);
    many.i32(1000000);  // vertices the chunk does not hold
    many.i16(-1);
    many.i32(0);
    EXPECT_NE(Parse(LevelFile(1400, many.finish())).result, 0);
    EXPECT_TRUE(diagnostics.contains("Mesh file 'mesh.pmx': bad 'BMSH' chunk: more vertices than the file holds."));

    // Vertices that take 0 bytes each fit into any chunk, whatever their count, so comparing with
    // the bytes left cannot catch 2,000,000,000 of them. They need a refusal of their own, made
    // before memory is set aside.
    ChunkWriter empty;
    empty.i32(1);
    empty.i32(0);
    empty.u32(0x10);  // in version 1400 this flag stores nothing
    empty.i32(2000000000);
    empty.i16(-1);
    empty.i32(0);
    EXPECT_NE(Parse(LevelFile(1400, empty.finish())).result, 0);
    EXPECT_TRUE(diagnostics.contains("vertices without any stored field")) << "no room is made for them";

    // The refusals above have already reported fatal errors; without this the count of 0 expected
    // below could not hold.
    diagnostics.clear();
    // The sub-mesh has one level, number 0, and the chunk names level 3. The groups are dropped,
    // the parse succeeds and level 0 stays empty.
    const Read outside = Parse(LevelFile(1400, TwoGroups(1, 16), 3));
    EXPECT_EQ(outside.result, 0) << "a level the sub-mesh does not have is passed over";
    EXPECT_EQ(outside.mesh->getSubMesh(0, 0)->getNumTriGroups(), 0u);
    EXPECT_EQ(diagnostics.fatalCount(), 0u);

    // One more than the limit. The next test reads a sub-mesh with exactly 1024 levels, so the two
    // together fix the boundary.
    EXPECT_NE(Parse(LevelFile(1400, TwoGroups(1, 16), 0, 1025)).result, 0);
    EXPECT_TRUE(diagnostics.contains("more than 1024 levels of detail"));

    ChunkWriter garbage;
    // A mesh form whose only content is a GRBG chunk. The mesh is already in the slot when that
    // chunk is refused, so whoever calls the loader has to free it after a failure as well.
    garbage.beginForm(Id("QVMD"));
    garbage.beginNormal(Id("GRBG"), 1);
    garbage.end();
    garbage.end();
    const Read obsolete = Parse(garbage.finish());
    EXPECT_NE(obsolete.result, 0);
    EXPECT_TRUE(diagnostics.contains("obsolete multimesh"));
    EXPECT_NE(obsolete.mesh, nullptr) << "the mesh stays in the caller's slot";
}

TEST(MeshReaderTest, LevelsWithoutTheirChunkLoadEmpty)
{
    // Whether the file is pooled or not: the levels a sub-mesh announces need no chunk each.
    for (const uint32_t levels : {2u, 40u, 1024u}) {
        SCOPED_TRACE(levels);
        // The only chunk names level 1, so the counts tried start at 2. All other levels are
        // announced but never filled, and they must exist as empty levels rather than as null
        // pointers.
        const Read read = Parse(LevelFile(1400, TwoGroups(1, 16), 1, static_cast<int32_t>(levels)));
        ASSERT_EQ(read.result, 0);
        // Asked for without a level, getSubMesh gives the sub-mesh itself, here a MultiMesh that
        // holds the levels.
        const auto* sub = dynamic_cast<const MultiMesh*>(read.mesh->getSubMesh(0));
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->levels.size(), levels);
        EXPECT_EQ(sub->levels[1]->getNumTriGroups(), 2u) << "the level its chunk names";
        // Looks at the first and the last level only. With 2 levels the last one is level 1, which
        // has its chunk, so it is skipped; with 40 levels the pair is 0 and 39.
        for (const uint32_t empty : {0u, levels - 1}) {
            if (empty == 1)
                continue;
            const BasicMesh* level = sub->levels[empty];
            EXPECT_EQ(level->getNumTriGroups(), 0u);
            float radius = 0.0f;
            // Starts away from the origin, so the zero expected below proves that the call wrote
            // it.
            vector3 centre(5, 5, 5);
            level->getBoundingSphere(&radius, &centre);
            EXPECT_EQ(radius, 1.0f);
            EXPECT_EQ(centre, vector3::zero);
            vector3 min, max;
            EXPECT_FALSE(level->getBoundingBox(min, max));
            // Although the call returns false, min comes back as FLT_MAX, so a caller that ignores
            // the return value gets no usable box.
            EXPECT_EQ(min, vector3(FLT_MAX, FLT_MAX, FLT_MAX));
        }
    }
    // Only level 1 gets a triangle. It has to be found at index 1 afterwards, not moved down to 0
    // because its neighbours are empty.
    PMXWrite::SubMesh sparse = Sub("A", {PMXWrite::Level{{}, false}, PMXWrite::Level{}, PMXWrite::Level{{}, false}});
    sparse.levels[1].groups.push_back(Group({vector3(0, 0, 0), vector3(3, 0, 0), vector3(0, 3, 0)}, {0, 1, 2}));
    for (const bool pools : {false, true}) {
        const Read read = Parse(MeshFile({sparse}, pools));
        ASSERT_EQ(read.result, 0);
        EXPECT_EQ(read.mesh->getSubMesh(0, 1)->getNumPolys(), 1);
    }
}

TEST(MeshReaderTest, SurfacesReadTheirParametersByVersion)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    ChunkWriter w;
    w.beginForm(Id("QVMD"));
    // Both versions store the same parameter values, but 1001 adds a string after each. Reading
    // with the wrong version would put the reader off by that string at the second parameter,
    // which is why each surface has two.
    for (uint32_t version : {1000u, 1001u}) {
        w.beginNormal(Id("STAT"), version);
        w.string(version == 1000 ? "Old" : "New");
        w.string("surface");
        w.i32(2);
        for (int i = 0; i < 2; ++i) {
            w.i32(4);
            // The length of the value in bytes: four floats of 4 bytes follow.
            w.i32(16);
            for (int j = 0; j < 4; ++j)
                w.f32(1.0f);
            if (version >= 1001)
                w.string("$param");
        }
        w.end();
    }
    w.beginChunk(Id("STAT"));
    w.string("bad");
    w.string("surface");
    w.i32(1);
    w.i32(4);
    // The refusal must come from the length alone, since no value bytes follow it. 65 is the
    // smallest length that is too long.
    w.i32(65);  // longer than a value may be
    w.end();
    w.end();
    SimKit::Diagnostics diagnostics;
    const Read read = Parse(w.finish());
    EXPECT_NE(read.result, 0);
    // The third surface ends the parse with an error, yet the two read before it stay in the mesh.
    ASSERT_EQ(read.mesh->getSurfaces().size(), 2u) << "both well-formed surfaces, in file order";
    EXPECT_EQ(read.mesh->getSurfaces()[0].materialKey, GFX_identGenStr("old", true));
    EXPECT_EQ(read.mesh->getSurfaces()[1].materialKey, GFX_identGenStr("new", true));
    EXPECT_TRUE(diagnostics.contains("longer than 64 bytes"));
}

// The pools themselves: HELP_Unspool over a POOL chunk of given pools and a chunk of its own.
class PoolTest : public ::testing::Test {
protected:
    // ParseWith leaves the handlers registered, so they are cleared here, which also happens when
    // an assertion ends a test early.
    void TearDown() override { MeshLoader::clearIFFParseHandlers(); }

    // Parses a POOL chunk per entry of `pools` (pools 1 and 2 of each), then a chunk DATA of its
    // own bytes handed to `use`.
    template <class Use>
    int Run(const std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>& pools,
            const std::vector<uint8_t>& data, Use use)
    {
        ChunkWriter w;
        for (const auto& chunk : pools) {
            w.beginChunk(Id("POOL"));
            // After a leading number come the pools in order, each as stored size, unpacked size
            // and bytes. The two zeros that follow are the sizes of pool 0, which stays empty.
            w.u32(0);
            w.u32(0);
            w.u32(0);
            for (const auto* pool : {&chunk.first, &chunk.second}) {
                // The two sizes are equal, which marks the pool as raw.
                w.u32(static_cast<uint32_t>(pool->size()));
                w.u32(static_cast<uint32_t>(pool->size()));
                w.bytes(pool->data(), pool->size());
            }
            w.end();
        }
        // DATA has to come after the POOL chunks: `use` runs while this chunk is being read and
        // expects the pools to be filled by then.
        w.beginChunk(Id("DATA"));
        w.bytes(data.data(), data.size());
        w.end();
        return ParseWith(w.finish(), use);
    }

    // Parses the file with the mesh readers, handing the chunk DATA to `use`.
    template <class Use>
    int ParseWith(std::vector<uint8_t> bytes, Use use)
    {
        // The stream is attached to these bytes, so they are kept in a member instead of a local
        // that would end with this call.
        m_bytes = std::move(bytes);
        m_stream = std::make_unique<RamStream>();
        m_stream->Attach(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), false, SM_Read);
        m_iff = std::make_unique<IFF>();
        m_iff->attach(m_stream.get());
        Mesh* mesh = nullptr;
        std::string errors;
        MeshLoader::addIFFParseHandlers(m_iff.get(), &mesh, &errors);
        m_use = use;
        // The lambda captures nothing, so that it can serve as a plain function pointer. The
        // fixture travels as the user pointer and is cast back inside, which is how the handler
        // reaches m_use.
        m_iff->addHandler(Id("DATA"), IFF_CHUNK, [](IFF*, IFFChunk* chunk, void* self, void*) {
            static_cast<PoolTest*>(self)->m_use(chunk);
            return 0;
        }, this, nullptr, 0);
        return m_iff->parse();
    }

public:
    // Members are destroyed in reverse order, so the IFF goes before the stream it is attached to,
    // and the stream before its bytes. Keep this order of declaration.
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<RamStream> m_stream;
    std::unique_ptr<IFF> m_iff;
    std::function<void(IFFChunk*)> m_use;
};

// Follows pool 1 from full to empty and on into the chunk. From "abc" it takes "ab", passes over
// "c", then takes "xy" from the chunk's "xyz"; the empty pool 2 takes the remaining "z" from the
// same place, because all pools fall back on one chunk.
TEST_F(PoolTest, AnEmptiedPoolHandsOverToTheChunk)
{
    std::vector<std::string> got;
    Run({{{'a', 'b', 'c'}, {}}}, {'x', 'y', 'z'}, [&](IFFChunk* chunk) {
        char buffer[4] = {};
        // A request is met whole or not at all: 4 bytes from a pool of 3 neither hands out a part
        // nor goes on into the chunk for the rest.
        EXPECT_FALSE(HELP_Unspool(1, chunk, buffer, 4)) << "more than the pool holds";
        EXPECT_EQ(gPoolWS[1].remaining, 3) << "nothing handed out";
        EXPECT_TRUE(HELP_Unspool(1, chunk, buffer, 2));
        got.emplace_back(buffer, 2);
        // A null destination moves the position forward without copying, and here it takes the
        // last byte.
        EXPECT_TRUE(HELP_Unspool(1, chunk, nullptr, 1)) << "passed over";
        EXPECT_EQ(gPoolWS[1].remaining, 0);
        EXPECT_EQ(gPoolWS[1].base, nullptr) << "emptied";
        EXPECT_TRUE(HELP_Unspool(1, chunk, buffer, 2)) << "now from the chunk";
        got.emplace_back(buffer, 2);
        EXPECT_TRUE(HELP_Unspool(2, chunk, buffer, 1)) << "pool 2 is empty: the chunk";
        got.emplace_back(buffer, 1);
        EXPECT_FALSE(HELP_Unspool(2, chunk, buffer, 1)) << "the chunk is used up";
        EXPECT_FALSE(HELP_Unspool(3, chunk, buffer, 1));
    });
    // Compared outside the callback, so the test also fails if the DATA chunk was never reached.
    EXPECT_EQ(got, (std::vector<std::string>{"ab", "xy", "z"}));
}

TEST_F(PoolTest, ASecondPoolChunkReplacesTheFirstsPools)
{
    std::string got;
    // The first chunk fills pools 1 and 2, the second only pool 1. If pool 2 kept its "c", the
    // last byte read would be that and not the chunk's "x".
    Run({{{'a', 'b'}, {'c'}}, {{'d', 'e', 'f'}, {}}}, {'x'}, [&](IFFChunk* chunk) {
        EXPECT_EQ(gPoolWS[1].remaining, 3);
        EXPECT_EQ(gPoolWS[2].remaining, 0) << "the first chunk's pool 2 is gone";
        EXPECT_EQ(gPoolWS[0].remaining, 0);
        char buffer[3];
        EXPECT_TRUE(HELP_Unspool(1, chunk, buffer, 3));
        got.assign(buffer, 3);
        EXPECT_TRUE(HELP_Unspool(2, chunk, buffer, 1)) << "from the chunk";
        got += buffer[0];
    });
    EXPECT_EQ(got, "defx");
}

TEST(MeshReaderTest, AFileReadFromDiskReadsTheSameAsOneInMemory)
{
    // A stream that is not in memory has its raw pools copied into the workspace.
    const std::vector<PMXWrite::SubMesh> meshes = {
        Sub("A", {PMXWrite::Level{{Group({vector3(0, 0, 0), vector3(4, 0, 0), vector3(0, 2, 0)}, {0, 1, 2})}}})};
    // Pooled but not packed, because raw pools are the case that depends on the kind of stream.
    const std::vector<uint8_t> bytes = MeshFile(meshes, true);
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "mesh.pmx", std::string(bytes.begin(), bytes.end()));
    std::string windows = dir / "mesh.pmx";
    std::unique_ptr<DiskFileStream> disk(DiskFileStream::TryOpen(windows.c_str(), SM_Read));
    ASSERT_NE(disk, nullptr);
    IFF iff;
    iff.attach(disk.get());
    Mesh* mesh = nullptr;
    std::string errors;
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &errors);
    ASSERT_EQ(iff.parse(), 0);
    MeshLoader::clearIFFParseHandlers();
    std::unique_ptr<Mesh> owned(mesh);
    vector3 min, max;
    ASSERT_TRUE(static_cast<ParentMesh*>(mesh)->getSubMesh(0, 0)->getBoundingBox(min, max));
    EXPECT_EQ(max, vector3(4, 2, 0));
    EXPECT_EQ(mesh->getNumPolys(), 1);
}

TEST_F(PoolTest, PoolsThatAreCutShortOrPackedAreRefused)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    SimKit::Diagnostics diagnostics;
    ChunkWriter cut;
    cut.beginChunk(Id("POOL"));
    cut.u32(0);
    cut.u32(0);
    cut.u32(0);
    // Pool 1 claims 100 raw bytes and the chunk ends right after the sizes.
    cut.u32(100);
    cut.u32(100);
    cut.end();
    EXPECT_NE(Parse(cut.finish()).result, 0);
    EXPECT_TRUE(diagnostics.contains("bad 'POOL' chunk: a pool runs past the chunk"));
    // A packed pool whose stream does not unpack to its size: the load is refused, naming the file.
    ChunkWriter packed;
    packed.beginChunk(Id("POOL"));
    packed.u32(0);
    // Stored size 1 and unpacked size 8 differ, so the pool counts as packed, and the single byte
    // after them cannot yield 8.
    packed.u32(1);
    packed.u32(8);
    packed.bytes("x", 1);
    packed.end();
    EXPECT_NE(Parse(packed.finish()).result, 0);
    EXPECT_TRUE(diagnostics.contains("Mesh file 'mesh.pmx': bad 'POOL' chunk: a packed pool does not unpack to its size."));
}

TEST_F(PoolTest, PoolsLargerThanTheWorkspaceAreRefused)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    SimKit::Diagnostics diagnostics;
    struct Case {
        const char* what;
        uint32_t stored;
        uint32_t unpacked;
    };
    // The stored bytes of a packed pool need room in the workspace beside the unpacked ones. In
    // the second case the result alone would fit, but 8 + PM_PoolLen - 4 is 4 bytes more than the
    // workspace has.
    const Case cases[] = {
        {"a packed pool that unpacks to more than the workspace", 8, PM_PoolLen + 1},
        {"a packed pool whose stored bytes would overlap its unpacked bytes", 8, PM_PoolLen - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the message from the first case would satisfy the check in the second.
        diagnostics.clear();
        ChunkWriter w;
        w.beginChunk(Id("POOL"));
        w.u32(0);
        w.u32(c.stored);
        w.u32(c.unpacked);
        // The content does not matter: the sizes are refused before unpacking, or the message
        // would be the one about a pool that does not unpack.
        const std::vector<uint8_t> bytes(c.stored, 0);
        w.bytes(bytes.data(), bytes.size());
        w.end();
        const Read read = Parse(w.finish());
        EXPECT_NE(read.result, 0);
        EXPECT_TRUE(diagnostics.contains("PMX file is too large!"));
    }
}

TEST_F(PoolTest, PackedPoolsAreUnpackedInTheirOrder)
{
    // Three packed pools: each reads back its own bytes; a pool whose sizes are equal is raw.
    std::vector<uint8_t> pools[3] = {std::vector<uint8_t>(300, 'p'), {}, {}};
    // The repeating run 0 to 6 packs well. That matters because a pool whose stored size happened
    // to equal its full size would be read as raw.
    for (int i = 0; i < 500; ++i)
        pools[1].push_back(static_cast<uint8_t>(i % 7));
    pools[2] = {'r', 'a', 'w'};
    ChunkWriter w;
    w.beginChunk(Id("POOL"));
    w.u32(0);
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> stored = i < 2 ? PMXWrite::PackStream(pools[i]) : pools[i];
        w.u32(static_cast<uint32_t>(stored.size()));
        w.u32(static_cast<uint32_t>(pools[i].size()));
        w.bytes(stored.data(), stored.size());
    }
    w.end();
    // The chunk is empty, so nothing can be read from it by mistake: each byte handed out below
    // must come from a pool.
    w.beginChunk(Id("DATA"));
    w.end();
    std::vector<std::vector<uint8_t>> got;
    ASSERT_EQ(ParseWith(w.finish(), [&](IFFChunk* chunk) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gPoolWS[i].remaining, static_cast<int32_t>(pools[i].size()));
            std::vector<uint8_t> bytes(pools[i].size());
            EXPECT_TRUE(HELP_Unspool(i, chunk, reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size())));
            got.push_back(bytes);
            EXPECT_EQ(gPoolWS[i].remaining, 0) << "taking exactly the rest empties the pool";
        }
    }), 0);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got[static_cast<size_t>(i)], pools[i]) << "pool " << i;
}

TEST(MeshReaderTest, ASecondMeshFormReplacesTheFirst)
{
    // Two complete files one behind the other in a single stream. The parse goes on to the second
    // form, and its sub-meshes take the place of A instead of being added to it, so 2 are left and
    // not 3.
    std::vector<uint8_t> twice = MeshFile({Sub("A", {PMXWrite::Level{}})}, false);
    const std::vector<uint8_t> second = MeshFile({Sub("B", {}), Sub("C", {})}, false);
    twice.insert(twice.end(), second.begin(), second.end());
    const Read read = Parse(twice);
    ASSERT_NE(read.mesh, nullptr);
    EXPECT_EQ(read.mesh->numSubMesh(), 2);
    EXPECT_EQ(read.mesh->getSubMesh(0)->name, "B");
}

}  // namespace
