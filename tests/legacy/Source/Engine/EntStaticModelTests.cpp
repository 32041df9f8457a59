// The legacy static data's models, written by the project's model writer: the root joint's box
// from the bounding volume, the joints' collision boxes and triangles (dropped for the family
// "Small"), the hierarchy a type must hold, and files that are refused naming the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

std::vector<std::string>* gModelReports = nullptr;

void KeepModelReport(const char** pieces, uint32_t count, uint32_t)
{
    if (gModelReports == nullptr)
        return;
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    gModelReports->push_back(text);
}

// The first byte offset of a chunk id in the file.
// The alias "data" over a test's folder while it lives.
class DataFolder {
public:
    explicit DataFolder(const std::string& folder)
    {
        std::string windows = folder;
        for (char& ch : windows)
            ch = ch == '/' ? '\\' : ch;
        EXPECT_TRUE(FilePath::AddAlias("data", "model data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    ~DataFolder() { FilePath::RemoveAlias("data", "model data"); }
};

size_t FindId(const std::vector<uint8_t>& bytes, const char* id)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, id, 4) == 0)
            return i;
    }
    return bytes.size();
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    if (at + 4 > bytes.size())
        return;
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

class LegacyStaticModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        staticClose();
        staticModelsClear();
        staticCollisionFamilyNames() = {"UNMOVEABLE", "SMALL", "BIG"};
    }
    void TearDown() override
    {
        staticClose();
        staticModelsClear();
        staticCollisionFamilyNames().clear();
    }

    // Writes the model as the ship type "Frame" and loads a record of that type over it.
    struct Loaded {
        std::unique_ptr<EntWithMeshStatic> record;
        std::vector<std::string> reports;
        uint32_t fatals = 0;
    };
    Loaded Load(const std::vector<uint8_t>& bytes, int32_t collisionFamily, EntType type = EntType::Ship)
    {
        QvTest::TempDir dir;
        const char* folder = type == EntType::Ship ? "Ship/Frame/Frame.pmx" : "Pebble/Frame/Frame.pmx";
        QvTest::WriteFile(dir / folder, std::string(bytes.begin(), bytes.end()));
        DataFolder data(dir.Path());
        Loaded loaded;
        loaded.record = std::make_unique<EntWithMeshStatic>(type, type == EntType::Ship ? "FRAME" : "Frame");
        loaded.record->CollisionFamily = collisionFamily;
        gModelReports = &loaded.reports;
        dbOutputHandlerAdd(&KeepModelReport);
        {
            QvTest::FatalReportsExpected expected;
            const uint32_t before = dbFatalReportCount();
            loaded.record->LoadModel("");
            loaded.fatals = dbFatalReportCount() - before;
        }
        dbOutputHandlerRmv(&KeepModelReport);
        gModelReports = nullptr;
        staticModelsClear();
        return loaded;
    }
};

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
             if (b.empty())
                 return;
             // The first 32-bit 8 after the two names is the corner count.
             size_t at = FindId(b, "BNDV") + 8;
             while (at + 4 <= b.size() && !(b[at] == 8 && b[at + 1] == 0 && b[at + 2] == 0 && b[at + 3] == 0))
                 ++at;
             ASSERT_LT(at + 4, b.size());
             PutU32(b, at, 0x40000000u);
         },
         false, false},
        {"collision data for a joint the tree lacks",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) { m.collision[0].joint = "Turret"; }, false, false},
        {"no joint hierarchy in a ship's file",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) {
             m.joints.clear();
             m.bounds.reset();
             m.collision.clear();
         },
         false, false},
        {"no sub-meshes",
         [](PMXLegacy::Model& m, std::vector<uint8_t>&) {
             m.multis.clear();
             m.greebles.clear();
         },
         false, false},
        {"a file that ends early",
         [](PMXLegacy::Model&, std::vector<uint8_t>& b) {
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
        c.edit(model, bytes);
        Loaded loaded = Load(bytes, -1);
        EXPECT_EQ(loaded.record->model != nullptr, c.loads);
        EXPECT_TRUE(NamesFile(loaded.reports));
        if (c.loads) {
            ASSERT_NE(loaded.record->hierarchy, nullptr);
            EXPECT_EQ(loaded.record->hierarchy->getRoot()->box.Extents.x != 0.0f, c.rootBoxSet);
        } else {
            EXPECT_EQ(loaded.record->hierarchy, nullptr);
        }
    }
}

TEST_F(LegacyStaticModels, AModelIsReadOncePerKeyAndSharedByTheRecordsThatNameIt)
{
    QvTest::TempDir dir;
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel());
    QvTest::WriteFile(dir / "Ship/Frame/Frame.pmx", std::string(bytes.begin(), bytes.end()));
    DataFolder data(dir.Path());
    EntStatic* first = staticGet(EntType::Ship, "frame", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->model, nullptr);
    EntWithMeshStatic other(EntType::Ship, "FRAME");
    other.LoadModel("");
    EXPECT_EQ(other.model, first->model);
    EXPECT_EQ(other.hierarchy, first->hierarchy);
}

}  // namespace
