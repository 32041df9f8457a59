// The texture memory tracker without a device: categories of registry keys, the registry's totals,
// a mesh's report file and the shut-down reports, written under a temporary "bin:" folder and
// compared with the text the tests expect.
#include <gtest/gtest.h>

#include <string>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "Source/Render/Objects/memtracker.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

using namespace LegacyTextureKit;
using namespace memtracker;

// The base fixture supplies the registry, the recording table and the caught reports; this one
// adds a writable "bin" alias for the report files. TearDown runs in reverse, so the tracker is
// released while the registry and the table still stand.
class LegacyMemTracker : public LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        QvTest::MakeFolders(mBin / "bin/logfiles");
        QvTest::MakeFolders(mBin / "bin/SHIP");
        std::string windows = mBin / "bin";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // The reports are written through this alias, so it is opened for writing too, and the
        // path ends in a backslash. The two folders made above are the ones the tests' reports go
        // into.
        ASSERT_TRUE(FilePath::AddAlias("bin", "tracker bin", 100, FilePathHD::Create((windows + "\\").c_str(), SM_ReadWrite)));
        // Startup alone does not make a tracker: exists() stays false until a mesh is dumped or
        // i() is called, and two tests build on that.
        GameMemoryUsage::Startup();
    }
    void TearDown() override
    {
        GameMemoryUsage::Release();
        FilePath::RemoveAlias("bin", "tracker bin");
        LegacyTextureTest::TearDown();
    }
    // A registered texture of w x h at the table's 32 bits per texel.
    Texture* Registered(const char* key, int w, int h, TextureFormat format = TextureFormat(1024))
    {
        Texture* texture = Registry().createBlank(key, texture2DTarget, true, "def");
        // No texels are passed, since the counts need only the size and the bits per texel. The
        // recording table answers 32 bits for whatever format it is given, so a compressed texture
        // is counted like any other.
        if (texture != nullptr)
            texture->setData(format, 0, w, h, 0, nullptr);
        return texture;
    }
    std::string Read(const std::string& relative) const { return QvTest::ReadFile(mBin / ("bin/" + relative)); }

    QvTest::TempDir mBin;
};

TEST_F(LegacyMemTracker, KeysFallIntoTheFirstCategoryTheyName)
{
    const struct {
        const char* key;
        Category category;
    } cases[] = {
        {"def:data:ui/subsystem/icon.tga", Subsystem}, {"def:data:ship/ui/missile.tga", Ship},
        {"def:data:fx/effect.tga", Fx},                {"def:data:effect/spark.tga", Effect},
        {"def:data:dustcloud/a.tga", Dustcloud},       {"def:data:cloud/a.tga", Cloud},
        {"def:autogen_3", Autogen},                    {"def:data:resource/pebble.tga", Resource},
        {"def:data:pebble/a.tga", Pebble},             {"def:data:background/sky.tga", Misc},
        {"def:data:missile/ui.tga", Missile},          {"def:data:menu/ui.tga", Ui},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(categoryOf(c.key), c.category);
    }
}

TEST_F(LegacyMemTracker, RegistryTotalsAreLevelZeroAndTheGrandTotalFourThirds)
{
    ASSERT_NE(Registered("SHIP/HULL", 256, 256), nullptr);
    ASSERT_NE(Registered("UI/SUBSYSTEM/ICON", 64, 32), nullptr);
    ASSERT_NE(Registered("MENU/UI", 16, 16), nullptr);
    TextureRegistryMemory memory;
    memory.bytes[Fx] = 99;  // cleared by every count
    memory.computeMemoryUsed();
    // Four bytes per texel give 256 x 256 x 4 = 262144, 64 x 32 x 4 = 8192 and 16 x 16 x 4 = 1024.
    // The keys were registered in upper case and still find their categories.
    EXPECT_EQ(memory.bytes[Ship], 262144u);
    EXPECT_EQ(memory.bytes[Subsystem], 8192u);
    EXPECT_EQ(memory.bytes[Ui], 1024u);
    EXPECT_EQ(memory.bytes[Fx], 0u);
    EXPECT_EQ(memory.counts[Ship], 1u);
    EXPECT_EQ(memory.counts[Subsystem], 1u);
    EXPECT_EQ(memory.counts[Ui], 1u);
    EXPECT_EQ(memory.textures, 3u);
    // The third on top allows for the smaller mip levels. The multiplication comes first: 271360 x
    // 4 / 3 is 361813 in whole numbers, while dividing first would give 361812.
    EXPECT_EQ(memory.total, (262144u + 8192u + 1024u) * 4 / 3);
}

TEST_F(LegacyMemTracker, AMeshReportSitsBesideItsModelWithFormatsGeometryAndNames)
{
    // A null mesh is accepted here, as the log name comes from the model's path alone, with its
    // extension replaced.
    EXPECT_EQ(MeshMemory(nullptr, "DATA:SHIP/FOO.PMX").logName(), "DATA:SHIP/FOO.csv");

    ParentMesh* mesh = new ParentMesh;
    mesh->addTexture("hull", Registered("SHIP/HULL", 256, 256));
    mesh->addTexture("glow", Registered("SHIP/GLOW", 256, 256));
    mesh->addTexture("dxt", Registered("SHIP/DXT", 64, 64, TextureFormat(1028)));
    MultiMesh* multi = MultiMesh::create();
    multi->createLOD(1);
    BasicMesh* level = multi->level(0);
    level->setVertexCompMask(0x1 | 0x2 | 0x8);  // position, normal, one texture set: 9 floats
    level->setNumGroups(1);
    level->groups[0].vertexCount = 12;
    // Indices are summed over the primitive groups, but triangles depend on the type: a list of 9
    // makes 9 / 3 = 3 and a strip of 6 makes 6 - 2 = 4. The group's line therefore shows 15
    // indices and 7 triangles.
    level->groups[0].primitiveGroups.resize(2);
    level->groups[0].primitiveGroups[0].indices.resize(9);  // triangle list: 3
    level->groups[0].primitiveGroups[1].type = 518;
    level->groups[0].primitiveGroups[1].indices.resize(6);  // strip: 4
    mesh->addSubMesh(multi);
    BasicMesh* greeble = BasicMesh::create();
    // A greeble gets one line for all its groups together: 4 + 3 vertices, 6 + 3 indices and 2 + 1
    // triangles. No component mask is set, so its vertex size is 0.
    greeble->setNumGroups(2);
    greeble->groups[0].vertexCount = 4;
    greeble->groups[0].primitiveGroups.resize(1);
    greeble->groups[0].primitiveGroups[0].indices.resize(6);
    greeble->groups[1].vertexCount = 3;
    greeble->groups[1].primitiveGroups.resize(1);
    greeble->groups[1].primitiveGroups[0].indices.resize(3);
    mesh->addGreeble(greeble);

    GameMemoryUsage::DumpMemoryUsage(nullptr, "bin:SHIP/NONE.PMX");
    EXPECT_FALSE(GameMemoryUsage::exists()) << "a null mesh makes no record";
    GameMemoryUsage::DumpMemoryUsage(mesh, "bin:SHIP/FOO.PMX");
    ASSERT_EQ(GameMemoryUsage::i()->meshes.size(), 1u);
    GameMemoryUsage::i()->meshes[0].writeLog();
    // The format lines include the mip levels and the texture lines do not. Two textures of 262144
    // bytes give 524288 x 4 / 3 = 699050, and the 64 x 64 one gives 16384 x 4 / 3 = 21845, both
    // rounded down.
    const std::string expected =
        "format,number of textures,memory used\n"
        "rgba32,2,699050\n"
        "rgba16,0,0\n"
        "rgb24,0,0\n"
        "rgb16,0,0\n"
        "cdxt1,1,21845\n"
        "cdxt3,0,0\n"
        "cdxt5,0,0\n"
        "luminance,0,0\n"
        "alpha,0,0\n"
        "luminanceAlpha,0,0\n"
        "kind,mesh,level,group,vertices,indices,triangles,vertex size,state words,inverse words\n"
        "multi,0,0,0,12,15,7,9,0,0\n"
        "greeble,0,0,0,7,9,3,0,0,0\n"
        "texture,width,height,bits per texel,memory used\n"
        "hull,256,256,32,262144\n"
        "glow,256,256,32,262144\n"
        "dxt,64,64,32,16384\n";
    EXPECT_EQ(Read("SHIP/FOO.csv"), expected) << "the texture names follow the format sort";
    mesh->release();
}

TEST_F(LegacyMemTracker, FloatsPerVertexFollowTheComponentFlags)
{
    const struct {
        uint32_t mask;
        uint32_t floats;
    } cases[] = {{0x1, 3}, {0x1 | 0x1000, 5}, {0x800, 4}, {0x2 | 0x4, 5}, {0x2000 | 0x4000, 6}, {0x8 | 0x10 | 0x20 | 0x40, 8}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(vertexSizeOf(c.mask), c.floats) << c.mask;
}

TEST_F(LegacyMemTracker, AGreebleOrUnknownKindAmongTheSubMeshesIsFatal)
{
    // The first pass adds a greeble as if it were a sub-mesh, where addGreeble is its proper way
    // in, and the second a bare SubMesh of no known kind.
    for (bool greebleKind : {true, false}) {
        ParentMesh mesh;
        SubMesh* wrong = greebleKind ? static_cast<SubMesh*>(BasicMesh::create()) : new SubMesh;
        mesh.addSubMesh(wrong);
        {
            // The guard covers only this block, so a fatal report is expected from the constructor
            // and nowhere else. The constructor still returns, and the wrong mesh is left out of
            // the record.
            QvTest::FatalReportsExpected fatal;
            MeshMemory memory(&mesh, "bin:X.PMX");
            EXPECT_TRUE(memory.multiMeshes.empty());
        }
        // Reports pile up over both passes, but the two messages differ, so the first pass cannot
        // satisfy the check of the second.
        EXPECT_TRUE(Reported(greebleKind ? "incorrect use of greeble mesh" : "unknown mesh type"));
    }
}

TEST_F(LegacyMemTracker, ShutdownWritesEveryCategoryReportAndReleasesTheTracker)
{
    ASSERT_NE(Registered("FX/SPARK", 32, 32), nullptr);
    ASSERT_NE(Registered("BACKGROUND/SKY", 8, 8), nullptr);
    EXPECT_TRUE(GameMemoryUsage::Shutdown()) << "nothing to do without a tracker";
    // Textures are already registered at this point, so the empty result comes from the missing
    // tracker and not from a lack of things to report.
    EXPECT_TRUE(Read("logfiles/texturememory_fx.csv").empty());
    // Called only for its effect: the first access creates the tracker that the next Shutdown
    // reports on and releases.
    GameMemoryUsage::i();
    EXPECT_TRUE(GameMemoryUsage::Shutdown());
    EXPECT_FALSE(GameMemoryUsage::exists());
    const struct {
        const char* word;
        const char* line;
    } cases[] = {{"fx", "fx,4096,1\n"},         {"misc", "misc,256,1\n"},         {"ship", "ship,0,0\n"},
                 {"effect", "effect,0,0\n"},    {"ui", "ui,0,0\n"},               {"subsystem", "subsystem,0,0\n"},
                 {"missile", "missile,0,0\n"},  {"resource", "resource,0,0\n"},   {"cloud", "cloud,0,0\n"},
                 {"dustcloud", "dustcloud,0,0\n"}, {"pebble", "pebble,0,0\n"},    {"autogen", "autogen,0,0\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Read(std::string("logfiles/texturememory_") + c.word + ".csv"),
                  std::string("category,memory used,number of textures\n") + c.line);
    }
}

}  // namespace
