// The legacy static data's models, written by the project's model writer: the root joint's box
// from the bounding volume, the joints' collision boxes and triangles (dropped for the collision
// family "Small" of the family lists), battle-scar reference meshes on the joints they name, the
// render model and its event file, the latch and salvage orientations from the joints, spheres
// beyond the world, the hierarchy a type must hold, and files that are refused naming the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

// Writes small model files with the project's writer, damages some of them, loads them into static
// records and checks the records, the reports and the number of fatal reports. Most tests go
// through Load in the fixture below, which puts the file in a temporary folder, mounts that as
// "data", catches the reports and empties the shared model table afterwards. This pointer is set
// just while such a load runs, aimed at the report list of the result being built; at other times
// the handler drops what it gets.
std::vector<std::string>* gModelReports = nullptr;

void KeepModelReport(const char** pieces, uint32_t count, uint32_t)
{
    if (gModelReports == nullptr)
        return;
    // The pieces of one report are joined, so a search also finds text that runs over several of
    // them, such as a joint's name inside a message.
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    gModelReports->push_back(text);
}

// The first byte offset of a chunk id in the file.
// The alias "data" over a test's folder while it lives. An alias emptied of its sources stays
// registered, and while any alias is, plain paths are no disk paths: a table left with no source
// at all is cleared, so later tests write files by plain path as before.
class DataFolder {
public:
    // The alias lasts as long as this object, so it has to be made after the folder exists and
    // before the load, and to go before the folder does.
    explicit DataFolder(const std::string& folder)
    {
        std::string windows = folder;
        // The path is handed over with backslashes, so each forward slash is replaced on a copy.
        for (char& ch : windows)
            ch = ch == '/' ? '\\' : ch;
        EXPECT_TRUE(FilePath::AddAlias("data", "model data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    ~DataFolder()
    {
        FilePath::RemoveAlias("data", "model data");
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
};

// Looks at every byte offset and not chunk by chunk, so an id is found however deep its form is
// nested, and the same four bytes inside other data would match too. An absent id gives the size
// of the file, which PutU32 takes as out of range.
size_t FindId(const std::vector<uint8_t>& bytes, const char* id)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, id, 4) == 0)
            return i;
    }
    return bytes.size();
}

// Writes the lowest byte first: 100000, which is 0x000186A0, becomes A0 86 01 00. A place with
// fewer than four bytes left is passed over, which lets the byte edits below run on an empty file
// without effect.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    if (at + 4 > bytes.size())
        return;
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Appends forms to the file's deterministic form (the writer puts it last), growing its size.
void AppendToDeterministicForm(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& forms)
{
    // The ASSERT macros leave this function at once, which is why it returns nothing; the file is
    // then unchanged. The check for at least 4 keeps the subtraction below from wrapping.
    const size_t id = FindId(bytes, "DTRM");
    ASSERT_LT(id, bytes.size());
    ASSERT_GE(id, 4u);
    const size_t at = id - 4;
    uint32_t size = 0;
    // The form's size stands in the four bytes before its id, highest byte first, unlike the
    // values PutU32 writes: 00 00 01 2C reads as 300.
    for (size_t i = 0; i < 4; ++i)
        size = (size << 8) | bytes[at + i];
    // The size counts from the id to the end of the form. With the size at offset 96 and the id at
    // 100, a file of 300 bytes must hold 200 here, and appending 40 bytes makes it 240. If the
    // form did not end the file, the new bytes would land outside it.
    ASSERT_EQ(at + 4 + size, bytes.size());
    size += uint32_t(forms.size());
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(size >> (24 - 8 * i));
    bytes.insert(bytes.end(), forms.begin(), forms.end());
}

// One battle-scar reference mesh's form: its description (name, parent joint, value; the parent
// and value left out when `cut`), then the sphere, box and triangle chunks the reader passes over
// (named as the collision data's chunks, which must not reach the collision handlers).
std::vector<uint8_t> ScarForm(const std::string& name, const std::string& parent, bool described, bool cut)
{
    using PMXWrite::Id;
    PMXWrite::ChunkWriter w;
    w.beginForm(Id("BSRM"));
    // Leaving this chunk out, or ending it after the name, gives the two damaged forms that the
    // reader must refuse.
    if (described) {
        w.beginChunk(Id("DESC"));
        w.string(name);
        if (!cut) {
            w.string(parent);
            // The tests read this 7 back through getValue.
            w.u32(7);
        }
        w.end();
    }
    w.beginChunk(Id("BSPH"));
    w.vec3(vector3(0, 0, 0));
    w.f32(1.0f);
    w.end();
    w.beginChunk(Id("BBOX"));
    // This box has a half-size of 9, while the joints' boxes are expected at 0.85 and 0.3, so it
    // would show at once if it reached them.
    w.vec3(vector3(-9, -9, -9));
    w.vec3(vector3(9, 9, 9));
    w.end();
    w.beginChunk(Id("TRIS"));
    w.u32(3);
    w.vec3(vector3(0, 0, 0));
    w.vec3(vector3(1, 0, 0));
    w.vec3(vector3(0, 1, 0));
    w.u32(3);
    w.u16(0);
    w.u16(1);
    w.u16(2);
    w.end();
    // The end before this one closes the triangle chunk; this one closes the form itself.
    w.end();
    return w.finish();
}

// A whole reference mesh's form as the model tool writes it: one triangle with its normals on a
// grid of two cells a side.
std::vector<uint8_t> WholeScarForm()
{
    PMXLegacy::ScarMesh scar = PMXLegacy::ScarMeshOf(
        "Dent", "Pod", {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)}, {0, 1, 2}, 2);
    // Name, parent, value and triangle match those of ScarForm, so one set of expectations serves
    // both kinds of mesh.
    scar.value = 7;
    PMXWrite::ChunkWriter w;
    PMXLegacy::WriteBSRM(w, scar);
    return w.finish();
}

// Every vertex of the model's meshes moved to offset + scale * position.
void Reposition(PMXLegacy::Model& model, const vector3& offset, float scale)
{
    // A greeble's groups have the same type as one level of a multi, so one function moves both.
    // The scale is applied before the offset: with offset 1000 and scale 2, an x of 0.5 becomes
    // 1001. Joints, bounding volume and collision data stay where they were.
    auto move = [&](PMXLegacy::Level& level) {
        for (PMXLegacy::Group& group : level) {
            for (PMXLegacy::Vertex& v : group.vertices) {
                v.position[0] = offset.x + scale * v.position[0];
                v.position[1] = offset.y + scale * v.position[1];
                v.position[2] = offset.z + scale * v.position[2];
            }
        }
    };
    for (PMXLegacy::Multi& multi : model.multis) {
        for (PMXLegacy::Level& level : multi.levels)
            move(level);
    }
    for (PMXLegacy::Greeble& greeble : model.greebles)
        move(greeble.groups);
}

// Matches any part of a report, so callers can give just the telling words.
bool HasReport(const std::vector<std::string>& reports, const std::string& text)
{
    for (const std::string& report : reports) {
        if (report.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Gives each test empty static tables and a known collision family list, since both are shared by
// the whole process. Load does the common work; a test that needs the model table to survive a
// load has to mount its own folder.
class LegacyStaticModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        staticClose();
        staticModelsClear();
        // The collision list as the family file would give it, "Small" spelt as the file spells it.
        FamilyListMgr::release();
        FamilyList& collision = FamilyListMgr::instance()->collisionFamily;
        // A family is known by its place in the list, so the list must start empty for "Small" to
        // be 1 and "Big" to be 2, the numbers the tests pass.
        ASSERT_EQ(collision.size(), 0);
        collision.AddFamily("Unmoveable");
        collision.AddFamily("Small");
        collision.AddFamily("Big");
    }
    void TearDown() override
    {
        staticClose();
        staticModelsClear();
        FamilyListMgr::release();
    }

    // Writes the model as the ship type "Frame" and loads a record of that type over it.
    struct Loaded {
        // The record is owned by the result and outlives the temporary folder and the alias, so
        // the tests can go on reading its model.
        std::unique_ptr<EntWithMeshStatic> record;
        std::vector<std::string> reports;
        uint32_t fatals = 0;
    };
    // With `events`, the model's event file lies beside it.
    Loaded Load(const std::vector<uint8_t>& bytes, int32_t collisionFamily, EntType type = EntType::Ship,
                bool events = false)
    {
        QvTest::TempDir dir;
        // Any type other than a ship is placed under "Pebble".
        const char* folder = type == EntType::Ship ? "Ship/Frame/Frame.pmx" : "Pebble/Frame/Frame.pmx";
        QvTest::WriteFile(dir / folder, std::string(bytes.begin(), bytes.end()));
        if (events)
            QvTest::WriteFile(dir / (type == EntType::Ship ? "Ship/Frame/Frame.events" : "Pebble/Frame/Frame.events"),
                              "effects = {}\n");
        // Declared after the temporary folder and so destroyed before it: the alias is gone when
        // the folder is deleted.
        DataFolder data(dir.Path());
        Loaded loaded;
        // A ship's record is named in capitals while the folder and file are "Frame", so the load
        // also shows that case does not matter in finding them.
        loaded.record = std::make_unique<EntWithMeshStatic>(type, type == EntType::Ship ? "FRAME" : "Frame");
        loaded.record->CollisionFamily = collisionFamily;
        // Points into the local result, so it has to be cleared before the return; a move would
        // leave it aimed at a dead object.
        gModelReports = &loaded.reports;
        dbOutputHandlerAdd(&KeepModelReport);
        {
            QvTest::FatalReportsExpected expected;
            // The fatal count runs on through the whole process, so the load's own share is the
            // difference. The expectation above it covers just this block.
            const uint32_t before = dbFatalReportCount();
            loaded.record->LoadModel("");
            loaded.fatals = dbFatalReportCount() - before;
        }
        dbOutputHandlerRmv(&KeepModelReport);
        gModelReports = nullptr;
        // The table is emptied so that the next load reads its own file and not the model kept
        // under the same key. The record's model stays usable, as the tests read it afterwards.
        staticModelsClear();
        return loaded;
    }
};

// A report may spell the file as it lies on disk or after the record's name, so both spellings
// count.
bool NamesFile(const std::vector<std::string>& reports)
{
    for (const std::string& report : reports) {
        if (report.find("Frame.pmx") != std::string::npos || report.find("FRAME.pmx") != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(LegacyStaticModels, BoxesOnNamedJointsAndTrianglesKeptOrDroppedByFamily)
{
    struct Case {
        const char* name;
        int32_t family;
        bool triangles;
    };
    // -1 stands for no family; 1 and 2 are the places of "Small" and "Big" in the list SetUp
    // fills. Just the triangles depend on the family: the boxes checked below are the same in all
    // three cases.
    const Case cases[] = {{"no family", -1, true}, {"family BIG", 2, true}, {"family SMALL", 1, false}};
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(bytes, c.family);
        ASSERT_NE(loaded.record->model, nullptr);
        EXPECT_EQ(loaded.fatals, 0u);
        HierarchyStatic* tree = loaded.record->hierarchy;
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->getRoot(), nullptr);
        // The root's box spans bounding-volume corners 0 and 6.
        const Collision::OBB root = tree->getRoot()->box;
        // The box runs in x from -0.9 to 0.8, which gives centre -0.05 and half-length 0.85. The
        // two ends nearly cancel in the centre, so the rounding error is large beside the result
        // and an absolute tolerance is used.
        EXPECT_NEAR(root.Center.x, -0.05f, 1e-6f);
        EXPECT_FLOAT_EQ(root.Center.z, 0.1f);
        EXPECT_FLOAT_EQ(root.Extents.x, 0.85f);
        EXPECT_FLOAT_EQ(root.Extents.y, 0.5f);
        EXPECT_FLOAT_EQ(root.Extents.z, 0.2f);
        const HierarchyJoint* pod = tree->getJoint("Pod");
        ASSERT_NE(pod, nullptr);
        EXPECT_FLOAT_EQ(pod->box.Center.x, 0.5f);
        EXPECT_FLOAT_EQ(pod->box.Extents.y, 0.3f);
        EXPECT_EQ(pod->getCollisionMesh() != nullptr, c.triangles);
        // The fixture's triangles belong to Pod, so the root has none whatever the family.
        EXPECT_EQ(tree->getRoot()->getCollisionMesh(), nullptr);
        EXPECT_GT(loaded.record->boundingSphere.Radius, 0.0f);
    }
}

TEST_F(LegacyStaticModels, BadFilesAreRefusedNamingTheFileAndTheRecordGetsNoModel)
{
    using Edit = std::function<void(PMXLegacy::Model&, std::vector<uint8_t>&)>;
    struct Case {
        const char* name;
        Edit edit;
        bool loads;
        bool rootBoxSet;
    };
    const Case cases[] = {
        {"a bounding volume of 6 vertices: reported, box unset",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) { m.bounds->vertices.resize(6); }, true, false},
        {"a triangle index beyond the vertices",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) { m.collision[0].meshes[0].indices[4] = 4; }, false, false},
        {"a vertex count beyond the chunk",
         [](PMXLegacy::Model&, std::vector<uint8_t>& b) { PutU32(b, FindId(b, "TRIS") + 8, 100000); }, false, false},
        {"a bounding-volume vertex count beyond the chunk",
         [](PMXLegacy::Model&, std::vector<uint8_t>& b) {
             // The edit also runs once with no bytes, where the assertion below would fail.
             if (b.empty())
                 return;
             // The first 32-bit 8 after the two names is the corner count.
             size_t at = FindId(b, "BNDV") + 8;
             // Moves on byte by byte, since the names before the count vary in length and need not
             // end on a multiple of four. The bounds check comes first, so the four reads stay
             // inside the file.
             while (at + 4 <= b.size() && !(b[at] == 8 && b[at + 1] == 0 && b[at + 2] == 0 && b[at + 3] == 0))
                 ++at;
             ASSERT_LT(at + 4, b.size());
             // At three 4-byte floats a vertex this count comes to 0x300000000 bytes, which is 0
             // in 32 bits, so a size check made in 32-bit arithmetic would let it through.
             PutU32(b, at, 0x40000000u);
         },
         false, false},
        {"collision data for a joint the tree lacks",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) { m.collision[0].joint = "Turret"; }, false, false},
        {"no joint hierarchy in a ship's file",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) {
             // The collision data names its joints, so it goes along with them; left in, it could
             // be refused for a joint that is not there and not for the lack of a tree.
             m.joints.clear();
             m.bounds.reset();
             m.collision.clear();
         },
         false, false},
        {"no sub-meshes",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) {
             // Both lists are emptied, since either one can give the file meshes.
             m.multis.clear();
             m.greebles.clear();
         },
         false, false},
        {"a file that ends early",
         [](PMXLegacy::Model&, std::vector<uint8_t>& b) {
             // On an empty vector the subtraction would wrap to a huge size, so the run without
             // bytes is passed over.
             if (!b.empty())
                 b.resize(b.size() - 9);
         }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each edit runs on the model (before writing, with no bytes yet) and on the written bytes.
        PMXLegacy::Model model = PMXLegacy::CollidingTwoJointModel();
        std::vector<uint8_t> none;
        c.edit(model, none);
        std::vector<uint8_t> bytes = PMXLegacy::WriteModel(model);
        // By now the model has been written, so changing it a second time has no effect; for the
        // edits to bytes this is the run that counts.
        c.edit(model, bytes);
        Loaded loaded = Load(bytes, -1);
        EXPECT_EQ(loaded.record->model != nullptr, c.loads);
        // Holds for the case that loads as well: the faulty bounding volume is reported with the
        // file's name though the model is kept.
        EXPECT_TRUE(NamesFile(loaded.reports));
        if (c.loads) {
            ASSERT_NE(loaded.record->hierarchy, nullptr);
            // A box that was never set has no extent, so a non-zero x tells the two apart.
            EXPECT_EQ(loaded.record->hierarchy->getRoot()->box.Extents.x != 0.0f, c.rootBoxSet);
        } else {
            // A refused file must leave no tree behind on the record, even if the fault comes
            // after the joints.
            EXPECT_EQ(loaded.record->hierarchy, nullptr);
        }
    }
}

TEST_F(LegacyStaticModels, AModelIsReadOncePerKeyAndSharedByTheRecordsThatNameIt)
{
    QvTest::TempDir dir;
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel());
    QvTest::WriteFile(dir / "Ship/Frame/Frame.pmx", std::string(bytes.begin(), bytes.end()));
    // The folder is mounted here and Load is not used, because Load empties the model table after
    // each call and nothing could then be shared.
    DataFolder data(dir.Path());
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    // The definition itself asks for the model, so the lookup below returns a record that already
    // has one.
    definitions.ship("FRAME", "LoadModel(s)");
    EntStatic* first = staticGet(EntType::Ship, "frame", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->model, nullptr);
    // Built outside the static table with the same type and name, hence the same key. Equal
    // pointers below show that the model was handed out again and not read a second time.
    EntWithMeshStatic other(EntType::Ship, "FRAME");
    other.LoadModel("");
    EXPECT_EQ(other.model, first->model);
    EXPECT_EQ(other.hierarchy, first->hierarchy);
}

TEST_F(LegacyStaticModels, BattleScarMeshesHangOnTheJointTheirParentNames)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> form;
        bool loads;
        const char* report;
    };
    // The first and last forms must load alike; the three between them each fail at another step,
    // and each failure has its own message.
    const Case cases[] = {
        {"a mesh on Pod", ScarForm("Dent", "Pod", true, false), true, nullptr},
        {"a parent the tree lacks", ScarForm("Dent", "Turret", true, false), false,
         "Unable to find joint (Turret) in ent (FRAME) to attach battle scar ref mesh to"},
        {"no description", ScarForm("Dent", "Pod", false, false), false, "without its description"},
        {"a description cut off", ScarForm("Dent", "Pod", true, true), false, "description is cut off"},
        {"a whole mesh with normals and a grid", WholeScarForm(), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel());
        AppendToDeterministicForm(bytes, c.form);
        Loaded loaded = Load(bytes, -1);
        EXPECT_EQ(loaded.record->model != nullptr, c.loads);
        if (!c.loads) {
            // At least one and not exactly one, as a refusal may bring further fatal reports after
            // the first.
            EXPECT_GE(loaded.fatals, 1u);
            EXPECT_TRUE(HasReport(loaded.reports, c.report));
            EXPECT_TRUE(NamesFile(loaded.reports));
            EXPECT_EQ(loaded.record->hierarchy, nullptr);
            continue;
        }
        EXPECT_EQ(loaded.fatals, 0u);
        HierarchyStatic* tree = loaded.record->hierarchy;
        ASSERT_NE(tree, nullptr);
        HierarchyJoint* pod = tree->getJoint("Pod");
        ASSERT_NE(pod, nullptr);
        // An assertion, since the next line takes the first element.
        ASSERT_EQ(pod->getDecalRefMeshes().size(), 1u);
        const DecalRefMesh* mesh = pod->getDecalRefMeshes()[0];
        EXPECT_STREQ(mesh->getName(), "Dent");
        EXPECT_STREQ(mesh->getParentName(), "Pod");
        // The model's name is the record's, in capitals, not the file's.
        EXPECT_STREQ(mesh->getModelName(), "FRAME");
        EXPECT_EQ(mesh->getValue(), 7u);
        EXPECT_EQ(mesh->getVertIndices().size(), 3u);
        // The mesh must hang on the joint it names and nowhere else.
        EXPECT_TRUE(tree->getRoot()->getDecalRefMeshes().empty());
        // The form's own box and triangles stay the mesh's: the joints keep their collision data.
        EXPECT_FLOAT_EQ(tree->getRoot()->box.Extents.x, 0.85f);
        EXPECT_FLOAT_EQ(pod->box.Extents.y, 0.3f);
        EXPECT_EQ(tree->getRoot()->getCollisionMesh(), nullptr);
    }
}

TEST_F(LegacyStaticModels, TheModelToolsScarredFixtureRegistersItsHullMeshOnTheRoot)
{
    // The registry is shared by the process, so this test shuts it down at the end just when this
    // call started it.
    const bool ownsRegistry = DecalRefMeshRegistry::Startup();
    {
        // The inner block destroys the record, and the meshes it registered, before the registry
        // is shut down.
        Loaded loaded = Load(PMXLegacy::WriteModel(PMXLegacy::WithScarMesh(PMXLegacy::CollidingTwoJointModel(), 2)), -1);
        ASSERT_NE(loaded.record->hierarchy, nullptr);
        EXPECT_EQ(loaded.fatals, 0u);
        const HierarchyJoint* root = loaded.record->hierarchy->getRoot();
        ASSERT_EQ(root->getDecalRefMeshes().size(), 1u);
        const DecalRefMesh* hull = root->getDecalRefMeshes()[0];
        EXPECT_STREQ(hull->getName(), "Hull");
        // A box has 6 faces of 2 triangles each, so 12 triangles and 36 indices, with one normal
        // index for each vertex index.
        EXPECT_EQ(hull->getVertIndices().size(), 36u);
        EXPECT_EQ(hull->getNormIndices().size(), 36u);
        ASSERT_NE(hull->getGrid(), nullptr);
        // Two cells a side in three directions make 8.
        EXPECT_EQ(hull->getGrid()->nx() * hull->getGrid()->ny() * hull->getGrid()->nz(), 8u);
        // The key joins the names of the record, the joint and the mesh, so the same mesh name can
        // be used on another joint or model.
        EXPECT_EQ(DecalRefMeshRegistry::Instance()->Find("FRAME_Root_Hull_crc0"), hull);
        // A hit on the box's top face finds its two triangles.
        std::vector<unsigned short> triangles;
        // The height 0.3 is also the top of the root's box: centre 0.1 plus half-height 0.2.
        EXPECT_EQ(hull->intersect(vector3(0, 0, 0.3f), 0.05f, triangles), 2);
        // Vectors compare in order, so the triangles must also come in rising order.
        EXPECT_EQ(triangles, (std::vector<unsigned short>{2, 3}));
    }
    if (ownsRegistry)
        DecalRefMeshRegistry::Shutdown();
}

TEST_F(LegacyStaticModels, TheRenderModelGetsTheTreeTheMeshAndTheEventFile)
{
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel());
    for (const bool events : {false, true}) {
        SCOPED_TRACE(events ? "with an event file" : "without an event file");
        Loaded loaded = Load(bytes, -1, EntType::Ship, events);
        ASSERT_NE(loaded.record->model, nullptr);
        const RenderModel* renderModel = loaded.record->model->renderModel;
        ASSERT_NE(renderModel, nullptr);
        // The render model must point at the very tree and mesh the record holds, not at copies.
        EXPECT_EQ(renderModel->getHierarchy(), loaded.record->hierarchy);
        EXPECT_EQ(renderModel->getMesh(), loaded.record->model->mesh);
        EXPECT_NE(renderModel->getMesh(), nullptr);
        const std::string& path = renderModel->getEventsPath();
        // The path is empty when no event file lies beside the model, so its absence is no error.
        EXPECT_EQ(!path.empty(), events);
        if (events) {
            // The file on disk is "Frame.events"; the path is spelt after the record's name.
            EXPECT_NE(path.find("FRAME.events"), std::string::npos) << path;
        }
    }
}

TEST_F(LegacyStaticModels, ALargeSphereBeyondTheWorldsOuterBoundsEndsTheLoad)
{
    SimKit::World world(1);
    const float outer = world.u().getWorldBoundsOuter().x;
    // A load must fail just when the sphere is large and its centre lies beyond the outer bounds;
    // the cases that load each lack one of the two. Near the edge, a half-length of about 34000
    // around a centre 1000 inside reaches far past the bounds and still loads, so the centre
    // decides and not the surface.
    struct Case {
        const char* name;
        vector3 offset;
        float scale;
        bool loads;
    };
    // The fixture's hull spans about 1.7 units: scaled by 40000 its sphere is well over 20000.
    const Case cases[] = {
        {"large, centre beyond the bounds", vector3(outer + 60000.0f, 0, 0), 40000.0f, false},
        {"large, centre inside", vector3(0, 0, 0), 40000.0f, true},
        {"large, centre inside near the edge", vector3(outer - 1000.0f, 0, 0), 40000.0f, true},
        {"small, centre beyond the bounds", vector3(outer + 60000.0f, 0, 0), 1.0f, true},
        {"large, centre above the bounds", vector3(0, world.u().getWorldBoundsOuter().y + 50000.0f, 0), 40000.0f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PMXLegacy::Model model = PMXLegacy::CollidingTwoJointModel();
        // Moves the mesh vertices alone, so the sphere tested has to come from them and not from
        // the joints' boxes.
        Reposition(model, c.offset, c.scale);
        Loaded loaded = Load(PMXLegacy::WriteModel(model), -1);
        EXPECT_EQ(loaded.record->model != nullptr, c.loads);
        EXPECT_EQ(HasReport(loaded.reports, "Bad sphere radius for ent - FRAME"), !c.loads);
        if (!c.loads) {
            EXPECT_TRUE(NamesFile(loaded.reports));
            continue;
        }
        EXPECT_EQ(loaded.fatals, 0u);
        // The cases hold what they say.
        const Collision::Sphere& sphere = loaded.record->boundingSphere;
        // Guards the table itself: if the fixture shrank, a case called large could pass without
        // testing anything.
        EXPECT_EQ(sphere.Radius > 20000.0f, c.scale > 1.0f) << sphere.Radius;
        // The hull is not centred on zero: a centre of -0.05 becomes -2000 at scale 40000, so one
        // unit of scale is allowed.
        EXPECT_NEAR(sphere.Center.x, c.offset.x, c.scale);
    }
}

TEST_F(LegacyStaticModels, LatchAndSalvageOrientationsComeFromTheModelsJoints)
{
    using PMXWrite::Joint;
    const vector3 zero(0, 0, 0);
    PMXLegacy::Model marked = PMXLegacy::CollidingTwoJointModel();
    // The latch points its heading along +x and its left along +z; the salvage point has no
    // companions, so only its position is read.
    marked.joints.push_back(Joint{"LatchOrientation", "Root", vector3(1, 2, 3), zero, zero});
    // The companions are points, so a direction is the difference from the latch: (2,2,3) -
    // (1,2,3) gives heading (1,0,0), and (1,2,4) - (1,2,3) gives left (0,0,1). Their cross product
    // is up, (0,-1,0). The three rows form a symmetric rotation, which is its own inverse.
    marked.joints.push_back(Joint{"LatchOrientationHeading", "Root", vector3(2, 2, 3), zero, zero});
    marked.joints.push_back(Joint{"LatchOrientationLeft", "Root", vector3(1, 2, 4), zero, zero});
    marked.joints.push_back(Joint{"SalvageOrientation", "Root", vector3(0, 0, -5), zero, zero});
    struct Case {
        const char* name;
        PMXLegacy::Model model;
        vector3 latchPosition;
        // Rows: left, up (heading x left), heading; inverted, which for these is the same matrix.
        matrix3 latch;
        vector3 salvagePosition;
    };
    const Case cases[] = {
        {"joints that mark them", marked, vector3(1, 2, 3), matrix3(0, 0, 1, 0, -1, 0, 1, 0, 0), vector3(0, 0, -5)},
        {"no such joints", PMXLegacy::CollidingTwoJointModel(), zero, matrix3::ident, zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(PMXLegacy::WriteModel(c.model), -1);
        ASSERT_NE(loaded.record->model, nullptr);
        // Load stops after LoadModel, so this later step of loading is called by hand. The folder
        // is gone by then, so it has to work from the joints in memory.
        loaded.record->postStaticLoad();
        const EntWithMeshStatic& record = *loaded.record;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(record.latchPosition[i], c.latchPosition[i], 1e-5f);
            EXPECT_NEAR(record.salvagePosition[i], c.salvagePosition[i], 1e-5f);
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(record.latchOrientation(i, j), c.latch(i, j), 1e-5f) << i << "," << j;
                // The identity is expected in both cases, since the salvage point has no heading
                // or left joint in either.
                EXPECT_NEAR(record.salvageOrientation(i, j), matrix3::ident(i, j), 1e-5f) << i << "," << j;
            }
        }
    }
}

// The name is copied, as the hook gets just a pointer; the mesh pointer is kept for comparison.
struct MemoryReport {
    const Mesh* mesh;
    std::string fileName;
};
std::vector<MemoryReport>* gMemoryReports = nullptr;

void KeepMemoryReport(const Mesh* mesh, const char* fileName)
{
    // A null name is kept as an empty string, so the report still counts and the search for the
    // file name fails cleanly.
    if (gMemoryReports != nullptr)
        gMemoryReports->push_back({mesh, fileName != nullptr ? fileName : ""});
}

TEST_F(LegacyStaticModels, TheOptionProducePMXMemoryInfoReportsEachLoadedMesh)
{
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel());
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "with the option" : "without it");
        std::vector<MemoryReport> reports;
        gMemoryReports = &reports;
        SimHooks::drawing().dumpMeshMemory = &KeepMemoryReport;
        if (option)
            CmdLine::Add("producePMXMemoryInfo", "");
        Loaded loaded = Load(bytes, -1);
        // Runs in both passes, also when the option was never added, so the setting does not reach
        // later tests.
        CmdLine::Remove("producePMXMemoryInfo");
        // The hook is shared by the process; the value of a freshly made Drawing puts its default
        // back before the local list goes.
        SimHooks::drawing().dumpMeshMemory = SimHooks::Drawing().dumpMeshMemory;
        gMemoryReports = nullptr;
        ASSERT_NE(loaded.record->model, nullptr);
        // One loaded mesh gives exactly one report with the option and none without. The assertion
        // also guards the access to the first element below.
        ASSERT_EQ(reports.size(), option ? 1u : 0u);
        if (option) {
            EXPECT_EQ(reports[0].mesh, loaded.record->model->mesh);
            EXPECT_NE(reports[0].fileName.find("FRAME.pmx"), std::string::npos) << reports[0].fileName;
        }
    }
}

}  // namespace
