// Model files as the static data reads them: a fixture laid out byte by byte from the format's
// tables, which the project's writer must reproduce and the loader read; the deterministic chunks
// (HIER, KDOP, COLD with BBOX/BSPH/TRIS, SCAR) case by case; and damaged files, each refused with
// a message naming the file and leaving no model behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "tests/Support/TestProgram.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using StaticDataTest::JointModel;

// Bytes laid out from the format's tables: chunk headers big-endian, payloads little-endian.
struct Bytes {
    // The bytes written so far. The writing methods append here and return the same object, so
    // calls chain in the order the bytes will stand in the file.
    std::vector<uint8_t> b;

    // Appends four bytes, most significant first: be(7) gives 00 00 00 07. The loop counts down
    // from 3, so the first shift is 24.
    Bytes& be(uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The mirror of be, with the lowest byte first: le(7) gives 07 00 00 00. Signed fields go
    // through it as well, cast to uint32_t, which keeps their two's complement bits.
    Bytes& le(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& le16(uint16_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Bytes& f(float v)
    {
        // The float's bit pattern is copied with memcpy because reading it through a uint32_t
        // pointer would break the aliasing rule. 1.0f has the bits 0x3F800000 and so comes out as
        // 00 00 80 3F.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return le(bits);
    }
    Bytes& v3(float x, float y, float z) { return f(x).f(y).f(z); }
    // A string is a four-byte length followed by its characters, with no terminator: "Gun" takes 4
    // + 3 = 7 bytes.
    Bytes& str(const std::string& s)
    {
        le(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The reference to an array of five takes a literal of four letters and its terminator, so a
    // name of the wrong length does not compile. The terminator is not written.
    Bytes& id(const char (&text)[5])
    {
        b.insert(b.end(), text, text + 4);
        return *this;
    }
    Bytes& add(const Bytes& other)
    {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
    // Plain chunk: id, size, payload.
    Bytes& chunk(const char (&text)[5], const Bytes& payload) { return id(text).be(uint32_t(payload.b.size())).add(payload); }
    // FORM, size (counting the form type), form type, body.
    Bytes& form(const char (&type)[5], const Bytes& body)
    {
        // The extra 4 is the form type, which stands behind the size field but counts as content.
        // VERS with its four-byte version thus has size 8 and fills 16 bytes of the file. No
        // padding follows an odd size: the HIER form of 107 bytes is directly followed by KDOP.
        return id("FORM").be(uint32_t(body.b.size() + 4)).id(type).add(body);
    }
    // NRML, size (counting type and version), type, version, body.
    Bytes& nrml(const char (&type)[5], uint32_t version, const Bytes& body)
    {
        // The extra 8 is the type and the version. The version belongs to the header and is
        // big-endian, unlike the numbers in the body. The BMSH body of 26 bytes gives size 34.
        return id("NRML").be(uint32_t(body.b.size() + 8)).id(type).be(version).add(body);
    }
};

// The fixture: VERS 7; raw pools; a surface and a one-triangle sub-mesh "Hull" on "Root"; the
// joints "Root" and "Gun" (at 1, 2, 3 under the root); the KDOP box (-1,-2,-3)..(1,2,3); the
// collision box and a one-triangle mesh of "Gun".
std::vector<uint8_t> FixtureBytes()
{
    // The chunks below give counts but no offsets into the pools, so the order here must be the
    // order in which the chunks draw on them: first BMSH in QVMD, then TRIS in DTRM. The sizes are
    // 3 * 16 + 3 * 12 = 84 bytes here and 6 * 2 = 12 in the index pool.
    Bytes pool1;  // BMSH vertices (x, y, z, w), then the TRIS vertices
    pool1.v3(0, 0, 0).f(1).v3(1, 0, 0).f(1).v3(0, 1, 0).f(1);
    pool1.v3(0, 0, 0).v3(0, 0, 1).v3(0, 1, 0);
    Bytes pool2;  // BMSH indices, then the TRIS indices
    pool2.le16(0).le16(1).le16(2).le16(0).le16(1).le16(2);

    Bytes file;
    file.form("VERS", Bytes().le(7));
    Bytes pools;
    // Twelve zero bytes lead up to the sizes of pool 1; the last eight are the size pair of the
    // empty pool 0. The pool test at the end of the file computes its offset from this layout.
    pools.le(0).le(0).le(0);
    // The size is written twice, stored and then unpacked. Equal values mark the pool as raw.
    pools.le(uint32_t(pool1.b.size())).le(uint32_t(pool1.b.size())).add(pool1);
    pools.le(uint32_t(pool2.b.size())).le(uint32_t(pool2.b.size())).add(pool2);
    file.chunk("POOL", pools);

    Bytes stat;
    stat.str("hull").str("ship").le(0);
    Bytes group;  // surface 0, flags 1, 3 vertices (pooled), marker -1, 3 indices (pooled)
    group.le(0).le(1).le(3).le16(0xFFFF).le(3);
    Bytes level;
    level.le(0).le(1).add(group);
    Bytes mult;
    mult.str("Hull").str("Root").le(1).nrml("BMSH", 1400, level);
    Bytes qvmd;
    qvmd.chunk("STAT", stat).nrml("MULT", 1400, mult);
    file.form("QVMD", qvmd);

    Bytes hier;
    // The joint count is stored negated: -2 announces the two joints that follow. A positive count
    // makes no joints.
    hier.le(uint32_t(-2));
    hier.str("Root").str("").v3(0, 0, 0).v3(0, 0, 0).v3(0, 0, 0);
    hier.str("Gun").str("Root").v3(1, 2, 3).v3(0, 0, 0).v3(0, 0, 0);
    Bytes kdop;
    kdop.le(0).v3(-1, -2, -3).v3(1, 2, 3);
    Bytes cold;
    cold.str("Gun");
    cold.chunk("BBOX", Bytes().v3(0, 0, 0).v3(1, 1, 1));
    // Three vertices and three indices. The chunk holds just these two counts, 8 bytes, since the
    // data itself lies in the pools.
    cold.chunk("TRIS", Bytes().le(3).le(3));
    Bytes dtrm;
    dtrm.form("HIER", hier).chunk("KDOP", kdop).form("COLD", cold);
    file.form("DTRM", dtrm);
    return file.b;
}

// The same model as FixtureBytes, described for the writer instead of byte by byte. The two must
// be changed together. The sub-mesh and the surface are not set here but come from JointModel, so
// a change to its defaults also breaks the byte comparison.
PMXWrite::Model FixtureModel()
{
    PMXWrite::Model model = JointModel({{"Root", ""}, {"Gun", "Root"}}, vector3(-1, -2, -3), vector3(1, 2, 3));
    model.version = 7;
    model.pools = true;
    // Joint 1 is "Gun", by its place in the list given to JointModel.
    model.joints[1].position = vector3(1, 2, 3);
    PMXWrite::CollisionData collision;
    collision.joint = "Gun";
    collision.box = PMXWrite::Box{vector3(0, 0, 0), vector3(1, 1, 1)};
    collision.meshes.push_back({{vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0)}, {0, 1, 2}});
    model.collision.push_back(collision);
    return model;
}

// Base of the tests below. It writes a model under the data folder and gets the asteroid record of
// the same name, which makes the static data load the file. Folder, file and record share one
// name, so the helpers can derive path and cache key from it.
class ModelFileTest : public StaticDataTest::Fixture {
protected:
    // The model file of an asteroid type, and the record that loads it.
    EntStatic* LoadAsteroid(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_data.Write("Resource/Asteroid/" + name + "/" + name + ".pmx", bytes);
        return staticGet(EntType::Asteroid, name, false);
    }
    // Runs the description through the writer first, so a test that uses this overload depends on
    // the writer as well as the loader.
    EntStatic* LoadAsteroid(const std::string& name, const PMXWrite::Model& model)
    {
        return LoadAsteroid(name, PMXWrite::WriteModel(model));
    }
    static bool Cached(const std::string& name)
    {
        // The key is the model's folder, without file name or "data:" prefix, in the form the
        // record keeps as modelKey.
        const std::string key = "Resource\\Asteroid\\" + name;
        // Either kind of entry counts as cached, so a false result means that the registry knows
        // the key in neither way.
        return StaticModelRegistry::Instance()->IsRegistered(key.c_str()) ||
               StaticModelRegistry::Instance()->EntStatic_Find(key.c_str()) != nullptr;
    }
    std::string AsteroidPath(const std::string& name) const
    {
        // The path as the loader's messages spell it, with backslashes and the "data:" prefix,
        // though the file is written through a path with forward slashes.
        return "data:Resource\\Asteroid\\" + name + "\\" + name + ".pmx";
    }
};

TEST_F(ModelFileTest, TheWriterReproducesTheFixtureAndTheLoaderReadsIt)
{
    const std::vector<uint8_t> fixture = FixtureBytes();
    // Stops the test if the bytes differ. The comparison is what lets the other tests build their
    // files with the writer and still speak for the format.
    ASSERT_EQ(PMXWrite::WriteModel(FixtureModel()), fixture) << "writer and tables agree byte for byte";

    // Created before the load so that it sees the reports the load makes.
    SimKit::Diagnostics diagnostics;
    EntStatic* record = LoadAsteroid("fixture", fixture);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->model, nullptr);
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
    const HierarchyStatic* hierarchy = record->model->hierarchy;
    ASSERT_NE(hierarchy->getRoot(), nullptr);
    EXPECT_EQ(hierarchy->getJoints().size(), 2u);
    vector3 gun;
    ASSERT_TRUE(hierarchy->getJointPosition("gun", gun)) << "joint names compare without regard to case";
    EXPECT_EQ(gun, vector3(1, 2, 3));
    const Collision::OBB root = record->model->GetLocalOBB();
    // The box is stored as its two corners and kept as centre and half extents: (-1,-2,-3) and
    // (1,2,3) give the middle 0 and the halves 1, 2, 3.
    EXPECT_EQ(root.Center, vector3::zero);
    EXPECT_EQ(root.Extents, vector3(1, 2, 3));
    const HierarchyJoint* gunJoint = hierarchy->getJoint("Gun");
    EXPECT_EQ(gunJoint->box.Center, vector3(0.5f, 0.5f, 0.5f));
    ASSERT_NE(gunJoint->getCollisionMesh(), nullptr);
    EXPECT_EQ(gunJoint->getCollisionMesh()->Triangles().size(), 1u);
    // This shows that the reader went past the 48 bytes of BMSH vertices. Read from the start of
    // the pool in steps of three floats, the second vertex would be (1, 1, 0).
    EXPECT_EQ(gunJoint->getCollisionMesh()->Vertices()[1], vector3(0, 0, 1)) << "TRIS vertices come from pool 1";
    ASSERT_NE(record->model->mesh, nullptr);
    EXPECT_EQ(record->model->mesh->numSubMesh(), 1);
    EXPECT_EQ(record->model->mesh->getNumPolys(), 1);
    EXPECT_EQ(hierarchy->getRoot()->meshIndices, std::vector<int32_t>{0}) << "the sub-mesh hangs on its joint";
    // Mesh kind: radius = |centre of the box| + |half extents|.
    EXPECT_FLOAT_EQ(record->boundingSphere.Radius, std::sqrt(1.0f + 4.0f + 9.0f));
    EXPECT_EQ(record->modelKey, "Resource\\Asteroid\\fixture");
    EXPECT_TRUE(Cached("fixture"));
}

TEST_F(ModelFileTest, TheChunkTreeDumpShowsTheFixture)
{
    EXPECT_EQ(PMXWrite::DumpChunkTree(FixtureBytes()),
              "FORM VERS (8 bytes) version 7\n"
              "POOL (124 bytes) pool 0: 0 raw pool 1: 84 raw pool 2: 12 raw\n"
              "FORM QVMD (110 bytes)\n"
              "  STAT (20 bytes)\n"
              "  NRML MULT v1400 (70 bytes) \"Hull\" on \"Root\", 1 levels\n"
              "    NRML BMSH v1400 (34 bytes) level 0\n"
              "FORM DTRM (222 bytes)\n"
              "  FORM HIER (107 bytes) count field -2\n"
              "  KDOP (28 bytes)\n"
              "  FORM COLD (59 bytes) joint \"Gun\"\n"
              "    BBOX (24 bytes)\n"
              "    TRIS (8 bytes)\n");
    // The fixture has 496 bytes, and DTRM is its last chunk. With ten bytes gone its header still
    // says 222, so the dump must report the overrun.
    std::vector<uint8_t> cut = FixtureBytes();
    cut.resize(cut.size() - 10);
    EXPECT_NE(PMXWrite::DumpChunkTree(cut).find("FORM DTRM: 222 bytes, running 10 past its group"), std::string::npos);
}

TEST_F(ModelFileTest, TheToolWritesABoxModelThatLoadsAndDumpsIt)
{
    const std::string out = m_data.Path("Resource/Asteroid/tooled/tooled.pmx");
    QvTest::MakeFolders(m_data.Path("Resource/Asteroid/tooled"));
    const std::string tool = QvTest::BuiltBinary("pmxtool");
    // The argument list begins with the program itself, as argv does, and the command follows.
    QvTest::ProcessResult written = QvTest::Run(tool, {tool, "box", out, "--half", "5", "6", "7", "--pools", "--scar"});
    ASSERT_EQ(written.exitCode, 0) << written.errors;
    QvTest::ProcessResult dump = QvTest::Run(tool, {tool, "dump", out});
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_NE(dump.output.find("NRML SCAR v2015"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("pool 1: "), std::string::npos) << dump.output;
    // Loads what the tool wrote under the name "tooled", which must match the folder and file name
    // in the path above.
    EntStatic* record = staticGet(EntType::Asteroid, "tooled", false);
    ASSERT_NE(record->model, nullptr);
    EXPECT_EQ(record->model->GetLocalOBB().Extents, vector3(5, 6, 7));
    EXPECT_EQ(record->model->hierarchy->getRoot()->getDecalRefMeshes().size(), 1u);
    EXPECT_EQ(QvTest::Run(tool, {tool, "box"}).exitCode, 2) << "usage";
}

TEST_F(ModelFileTest, TheToolsDumpFailsOnWhatIsNoWholeModelFile)
{
    const std::string tool = QvTest::BuiltBinary("pmxtool");
    std::vector<uint8_t> cut = FixtureBytes();
    cut.resize(cut.size() - 10);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        // Tells a missing file from an empty one: both rows have no bytes, but one is not written
        // at all. The tool must give a different message for each.
        bool written;
        int exitCode;
        const char* said;
    } cases[] = {
        {"whole.pmx", FixtureBytes(), true, 0, ""},
        {"missing.pmx", {}, false, 1, "cannot read"},
        {"cut.pmx", cut, true, 1, "its chunks are damaged"},
        {"text.pmx", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'}, true, 1, "its chunks are damaged"},
        {"empty.pmx", {}, true, 1, "it is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.written)
            m_data.Write(std::string("dumps/") + c.name, c.bytes);
        const QvTest::ProcessResult dump = QvTest::Run(tool, {tool, "dump", m_data.Path(std::string("dumps/") + c.name)});
        EXPECT_EQ(dump.exitCode, c.exitCode) << dump.errors;
        EXPECT_NE(dump.errors.find(c.said), std::string::npos) << dump.errors;
    }
    // The folder exists because the cases above wrote their files into it, so this check has to
    // come after the loop.
    const QvTest::ProcessResult folder = QvTest::Run(tool, {tool, "dump", m_data.Path("dumps")});
    EXPECT_EQ(folder.exitCode, 1) << "a folder is no model file";
}

TEST_F(ModelFileTest, AHierCountOfMinusThreeMakesThreeJointsAndThreeMakesNone)
{
    PMXWrite::Model three = JointModel({{"Root", ""}, {"A", "Root"}, {"B", "A"}});
    EntStatic* record = LoadAsteroid("three", three);
    ASSERT_NE(record->model, nullptr);
    EXPECT_EQ(record->model->hierarchy->getJoints().size(), 3u);
    EXPECT_NE(record->model->hierarchy->getJoint("B"), nullptr);

    PMXWrite::Model none = JointModel({{"Root", ""}, {"A", "Root"}, {"B", "A"}});
    // Overrides the count field that the writer would otherwise fill with the negated number of
    // joints, here -3.
    none.hierCount = 3;
    none.kdop.reset();  // there is no root for it
    EntStatic* empty = LoadAsteroid("positive", none);
    ASSERT_NE(empty->model, nullptr);
    EXPECT_TRUE(empty->model->hierarchy->getJoints().empty());
    EXPECT_EQ(empty->model->hierarchy->getRoot(), nullptr);
    // Without a root the sphere is the mesh's own (a one-triangle mesh: radius 1 at its box centre).
    EXPECT_FLOAT_EQ(empty->model->boundingSphere.Radius, std::sqrt(0.5f * 0.5f * 2.0f) + 1.0f);
}

// The test has two halves because the limit cannot be seen after a full load, which replaces the
// sphere. The first runs the COLD handler on a lone chunk, and the second loads a file with the
// same collision data.
TEST_F(ModelFileTest, ABSphereRadiusIsLimitedTo8192AndThenReplacedByTheComputedSphere)
{
    // The collision sphere as its reader stores it.
    PMXWrite::ChunkWriter w;
    PMXWrite::CollisionData data;
    data.joint = "Root";
    data.sphere = PMXWrite::Sphere{vector3(1, 2, 3), 10000.0f};
    PMXWrite::WriteCOLD(w, data);
    const std::vector<uint8_t> bytes = w.finish();
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    ModelChunkContext context;
    EntStatic::Model model;
    // The handler looks its joint up by name and refuses data for one it cannot find, so "Root"
    // must exist before the parse.
    model.hierarchy->createChild("Root", "", HierarchyTransform());
    context.model = &model;
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(IFF_ID("COLD"), IFF_FORM, ModelChunks::Handle_COLD, &context, nullptr, 0);
    // The chunk asks for radius 10000. The centre must come through unchanged, while the radius
    // stops at 8192.
    EXPECT_EQ(iff.parse(), 0);
    EXPECT_EQ(model.boundingSphere.Center, vector3(1, 2, 3));
    EXPECT_EQ(model.boundingSphere.Radius, 8192.0f);

    // Loading then sets the sphere from the root's box.
    PMXWrite::Model file = JointModel({{"Root", ""}}, vector3(-3, -4, 0), vector3(3, 4, 0));
    file.collision.push_back(data);
    EntStatic* record = LoadAsteroid("sphere", file);
    ASSERT_NE(record->model, nullptr);
    EXPECT_EQ(record->model->boundingSphere.Center, vector3::zero);
    // The half extents (3, 4, 0) have length 5. Neither the centre (1, 2, 3) nor the limited
    // radius from the file is left.
    EXPECT_FLOAT_EQ(record->model->boundingSphere.Radius, 5.0f);
}

TEST_F(ModelFileTest, ScarMeshesOf2013AreSkipped2014HasNoCrcAnd2015ItsCrc)
{
    PMXWrite::Model model = PMXWrite::BoxModel(vector3(4, 4, 4), false, true);
    PMXWrite::ScarMesh base = model.scars[0];
    model.scars.clear();
    for (uint32_t version : {2013u, 2014u, 2015u}) {
        PMXWrite::ScarMesh scar = base;
        scar.version = version;
        scar.name = "v" + std::to_string(version);
        // The same value goes into the three descriptions, so the 0 found for 2014 below comes
        // from the version and not from the input.
        scar.crc = 77;
        model.scars.push_back(scar);
    }
    EntStatic* record = LoadAsteroid("scarred", model);
    ASSERT_NE(record->model, nullptr);
    const std::vector<DecalRefMesh*>& meshes = record->model->hierarchy->getRoot()->getDecalRefMeshes();
    // Two of the three remain, in file order: 2014 is at index 0 and 2015 at index 1.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_STREQ(meshes[0]->getName(), "v2014");
    EXPECT_EQ(meshes[0]->getCRC(), 0);
    EXPECT_EQ(meshes[1]->getCRC(), 77);
    const DecalRefMeshRegistry* registry = DecalRefMeshRegistry::Instance();
    // The registry name is made of model, joint, mesh name and CRC, joined by underscores. A mesh
    // without a CRC is filed under crc0.
    EXPECT_EQ(registry->Find("scarred_Root_v2014_crc0"), meshes[0]);
    EXPECT_EQ(registry->Find("scarred_Root_v2015_crc77"), meshes[1]);
    EXPECT_EQ(registry->Find("scarred_Root_v2013_crc0"), nullptr);
    // Two triangles for each of the six faces of the box.
    EXPECT_EQ(meshes[1]->getTriangles().size(), 12u);
    std::vector<unsigned short> hit;
    EXPECT_GT(meshes[1]->intersect(vector3(4, 0, 0), 0.5f, hit), 0) << "the +x face is near";
}

TEST_F(ModelFileTest, TheSecondTrisOfACollisionFormWins)
{
    PMXWrite::Model model = JointModel({{"Root", ""}});
    PMXWrite::CollisionData data;
    data.joint = "Root";
    data.meshes.push_back({{vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)}, {0, 1, 2}});
    data.meshes.push_back({{vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)}, {0, 1, 2, 0, 2, 3}});
    model.collision.push_back(data);
    EntStatic* record = LoadAsteroid("twotris", model);
    ASSERT_NE(record->model, nullptr);
    const Collision::Mesh* mesh = record->model->hierarchy->getRoot()->getCollisionMesh();
    ASSERT_NE(mesh, nullptr);
    // The first mesh has one triangle and the second two. A result of 3 would mean that they were
    // joined, and 1 that the first was kept.
    EXPECT_EQ(mesh->Triangles().size(), 2u);
    // The vertices lie between 0 and 1, so half extents of 10 cannot have been computed from them.
    EXPECT_EQ(mesh->BoundingBox().Extents, vector3(10, 10, 10)) << "built with the model's root box";
}

// Unlike collision data or a scar mesh on a missing joint, which refuse the whole model, a joint
// without its parent costs just that joint.
TEST_F(ModelFileTest, AJointWhoseParentIsUnknownIsReportedAndLeftOut)
{
    SimKit::Diagnostics diagnostics;
    EntStatic* record = LoadAsteroid("orphan", JointModel({{"Root", ""}, {"Lost", "Nowhere"}}));
    ASSERT_NE(record->model, nullptr) << "the rest of the model stands";
    EXPECT_TRUE(diagnostics.contains("joint 'Lost' hangs on 'Nowhere'")) << "named";
    EXPECT_TRUE(diagnostics.contains(AsteroidPath("orphan")));
    EXPECT_EQ(record->model->hierarchy->getJoint("Lost"), nullptr);
}

// A model file that the loader refuses: the message, and no model in the record or the cache.
struct Refusal {
    const char* what;
    std::vector<uint8_t> bytes;
    // Text that must occur in the reports. It need not be a whole report.
    std::string message;
};

// Builds the damaged files. Several messages contain the model name or path with "broken" in it,
// so the files must be loaded under that name.
std::vector<Refusal> Refusals()
{
    std::vector<Refusal> cases;
    // Turns the description into bytes at once, so the cases can reuse and overwrite the one model
    // variable.
    const auto add = [&](const char* what, const PMXWrite::Model& model, const std::string& message) {
        cases.push_back({what, PMXWrite::WriteModel(model), message});
    };
    PMXWrite::Model model = JointModel({{"Root", ""}});
    PMXWrite::CollisionData nowhere;
    nowhere.joint = "Nowhere";
    model.collision.push_back(nowhere);
    add("collision data of a missing joint", model, "Unable to find joint (Nowhere) for (broken)...");

    model = PMXWrite::BoxModel(vector3(1, 1, 1), false, true);
    model.scars[0].parent = "Nowhere";
    add("a scar mesh on a missing joint", model,
        "Unable to find joint (Nowhere) in ent (broken) to attach battle scar ref mesh to");

    model = JointModel({{"Root", ""}});
    model.hierarchy = false;
    // The KDOP has to go too, since it needs a hierarchy before it and would be refused for that
    // reason, as the "KDOP before HIER" case shows.
    model.kdop.reset();
    add("no HIER", model, "Found 0 < 1 'HIER' chunks in 'data:Resource\\Asteroid\\broken\\broken.pmx'.");

    model = JointModel({{"Root", ""}});
    model.deterministic = false;
    add("no DTRM", model, "Found 0 < 1 'DTRM' chunks in 'data:Resource\\Asteroid\\broken\\broken.pmx'.");

    std::vector<uint8_t> noVers = PMXWrite::WriteModel(JointModel({{"Root", ""}}));
    // The 16 bytes are the whole VERS form at the head of the file: "FORM", size, "VERS" and the
    // version, four bytes each.
    noVers.erase(noVers.begin(), noVers.begin() + 16);
    cases.push_back({"no VERS", noVers, "Found 0 < 1 'VERS' chunks in 'data:Resource\\Asteroid\\broken\\broken.pmx'."});

    model = JointModel({{"Root", ""}});
    model.meshes.clear();
    add("no sub-meshes", model,
        "Error in data:Resource\\Asteroid\\broken\\broken.pmx\r\nThere were 0 sub meshes.\r\nMaybe you have an old "
        "version of the exporter?\r\n\r\nContact your nearest Tessary support technician.");

    model = JointModel({{"Root", ""}});
    // Switches off the writer's own HIER and adds one as a raw chunk that lands behind the KDOP.
    // The file does have a hierarchy, so it is the order that is refused.
    model.hierarchy = false;
    model.extras.push_back({PMXWrite::RawChunk::Form, PMXWrite::Id("HIER"), 0, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}});
    add("KDOP before HIER", model, "bad 'KDOP' chunk: it comes before the joint hierarchy (HIER) it needs");

    model = JointModel({{"Root", ""}});
    PMXWrite::CollisionData badIndex;
    badIndex.joint = "Root";
    // With three vertices the valid indices are 0 to 2, so 3 is the smallest wrong one and tests
    // the exact limit.
    badIndex.meshes.push_back({{vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)}, {0, 1, 3}});
    model.collision.push_back(badIndex);
    add("TRIS index not below the vertex count", model, "an index names a vertex the mesh does not have");

    model = PMXWrite::BoxModel(vector3(1, 1, 1), false, true);
    model.scars[0].cellCounts = {13};
    add("a scar grid whose cells list more entries than it has", model,
        "the grid's cells list more entries than it has");

    model = PMXWrite::BoxModel(vector3(1, 1, 1), false, true);
    // The product is 2^48, whose low 32 bits are zero. A product taken in 32 bits would be 0 and
    // pass a comparison with the chunk's size.
    model.scars[0].cells[0] = model.scars[0].cells[1] = model.scars[0].cells[2] = 65536;
    add("a scar grid whose cell count overflows", model, "more grid cells than the chunk holds");

    model = PMXWrite::BoxModel(vector3(1, 1, 1), false, true);
    // A box has eight corners, numbered 0 to 7, so 8 is the first number that names none.
    model.scars[0].triangles[0][1] = 8;
    add("a scar triangle naming a missing vertex", model, "a scar triangle names a vertex or normal");

    model = JointModel({{"Root", ""}});
    // Claims 100000 joints, in the negated form that makes the loader read them, while the chunk
    // holds one.
    model.hierCount = -100000;
    add("a joint count past the chunk", model, "bad 'HIER' chunk: more joints than the chunk holds");

    model = JointModel({{"Root", ""}});
    // A run of forty equal letters is easy to find in the finished bytes, which is how the length
    // field in front of it is located.
    model.joints[0].name.assign(40, 'x');
    std::vector<uint8_t> longName = PMXWrite::WriteModel(model);
    const std::string forty(40, 'x');
    // Points at the first letter of the name. The length is the four bytes before it, lowest
    // first, so changing at[-4] turns 40 into 255.
    auto at = std::search(longName.begin(), longName.end(), forty.begin(), forty.end());
    at[-4] = 0xFF;  // its length now runs past the chunk
    cases.push_back({"a string length past the chunk", longName, "bad 'HIER' chunk: a joint is cut off"});

    model = JointModel({{"Root", ""}});
    model.meshes[0].levels[0].groups[0].indices = {0, 1, 2, 2, 1, 0};
    std::vector<uint8_t> groups = PMXWrite::WriteModel(model);
    // Writes the sub-mesh alone to learn its exact bytes, then searches for them in the file. This
    // finds the MULT chunk without adding up the sizes of what stands before it.
    PMXWrite::ChunkWriter probe;
    PMXWrite::WriteMULT(probe, model.meshes[0]);
    const std::vector<uint8_t> mult = probe.finish();
    // The offset used below is 56: 16 for the MULT header, 8 for each of the two four-letter names
    // with their lengths, 4 for the level count, 16 for the BMSH header and 4 for the level index.
    // The byte there is the lowest of the group count, which goes from 1 to 127. Names of another
    // length would shift it.
    auto multAt = std::search(groups.begin(), groups.end(), mult.begin(), mult.end());
    // The group count of its one level (after the NRML headers, names, level count, level index).
    multAt[16 + 4 + 4 + 4 + 4 + 4 + 16 + 4] = 0x7F;
    cases.push_back({"a group count past the chunk", groups, "bad 'BMSH' chunk: more triangle groups than the chunk holds"});

    model = JointModel({{"Root", ""}});
    model.meshes[0].version = 1402;
    add("a level of an unknown version", model, "Unknown basich mesh version (1402)");
    return cases;
}

TEST_F(ModelFileTest, DamagedFilesAreRefusedNamingTheFileWithNoModelLeft)
{
    // Stays in scope for the whole loop, because the refusals under test are reported as fatal.
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    for (const Refusal& c : Refusals()) {
        SCOPED_TRACE(c.what);
        SimKit::Diagnostics diagnostics;
        EntStatic* record = LoadAsteroid("broken", c.bytes);
        ASSERT_NE(record, nullptr) << "the record stands, without a model";
        EXPECT_EQ(record->model, nullptr);
        EXPECT_FALSE(Cached("broken")) << "no half model cached";
        EXPECT_TRUE(diagnostics.contains(c.message)) << c.message;
        EXPECT_TRUE(diagnostics.contains("data:Resource\\Asteroid\\broken\\broken.pmx")) << "the file is named";
        const std::string what = c.what;
        // The check is chosen by how the case's description begins, so rewording a description in
        // Refusals can switch it off. "a scar mesh on a missing joint" begins differently and is
        // left out on purpose of the prefixes.
        if (what.find("a scar grid") == 0 || what.find("a scar triangle") == 0) {
            EXPECT_TRUE(diagnostics.contains("a battle-scar reference mesh could not be read"))
                << "the end of the deterministic form's walk is reported";
        }
        // Drops the record, so that the next case, under the same name, is loaded from its own
        // bytes and not answered with the old record.
        staticClose();
    }
}

TEST_F(ModelFileTest, EveryCutOfTheFixtureIsLoadedOrRefusedWithoutHarm)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    const std::vector<uint8_t> fixture = FixtureBytes();
    int loaded = 0;
    // Runs from the empty file up to one byte short of the whole, lengths 0 to 495. The last cuts
    // still damage the TRIS chunk at the end, and with it the COLD and DTRM forms around it.
    for (size_t length = 0; length < fixture.size(); ++length) {
        SimKit::Diagnostics diagnostics;
        std::vector<uint8_t> cut(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(length));
        EntStatic* record = LoadAsteroid("cut", cut);
        ASSERT_NE(record, nullptr);
        if (record->model != nullptr) {
            ++loaded;
        } else {
            EXPECT_FALSE(Cached("cut")) << length;
            EXPECT_FALSE(diagnostics.lines().empty()) << "a cut at " << length << " is reported";
        }
        staticClose();
    }
    // Checked after the loop as a count, so one cut that loads does not keep the later lengths
    // from being tried.
    EXPECT_EQ(loaded, 0) << "every cut loses a required part";
}

TEST_F(ModelFileTest, AFileLongerThanTheModelBufferIsRefused)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    const std::vector<uint8_t> fixture = FixtureBytes();
    // Makes the buffer one byte smaller than the file, 495 against 496, the narrowest case that
    // must be refused.
    CmdLine::Add("pmxCacheLen", std::to_string(fixture.size() - 1).c_str());
    SimKit::Diagnostics diagnostics;
    EntStatic* record = LoadAsteroid("large", fixture);
    // Removed before the checks: the last one asks for the default length, and the setting must
    // not reach the tests that follow.
    CmdLine::Remove("pmxCacheLen");
    EXPECT_EQ(record->model, nullptr);
    EXPECT_TRUE(diagnostics.contains("Model file 'data:Resource\\Asteroid\\large\\large.pmx' is " +
                                     std::to_string(fixture.size()) + " bytes long, more than the model buffer holds (" +
                                     std::to_string(fixture.size() - 1) + " bytes"));
    EXPECT_FALSE(Cached("large"));
    EXPECT_EQ(ModelChunks::CacheLength(), 157286400u) << "one default, for models and patch models alike";
}

TEST_F(ModelFileTest, APoolWhoseRawBytesClaimToBePackedRefusesTheModelNamingTheFile)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    std::vector<uint8_t> bytes = FixtureBytes();
    // Pool 1's unpacked size made larger than its stored size: its raw bytes are read as a packed
    // stream, which does not unpack to that size.
    const size_t pool1Sizes = 16 + 8 + 4 + 8;
    // Offset 36 is the size pair of pool 1: 16 for VERS, 8 for the POOL header, 4 for the leading
    // field and 8 for pool 0's pair. The unpacked size is the second of the two, 4 further on, and
    // goes from 84 to 85. The sizes now differ, so the pool counts as packed.
    bytes[pool1Sizes + 4] += 1;
    SimKit::Diagnostics diagnostics;
    EntStatic* record = LoadAsteroid("packed", bytes);
    EXPECT_EQ(record->model, nullptr);
    EXPECT_TRUE(diagnostics.contains("Mesh file 'data:Resource\\Asteroid\\packed\\packed.pmx': bad 'POOL' chunk: a "
                                     "packed pool does not unpack to its size"));
}

}  // namespace
