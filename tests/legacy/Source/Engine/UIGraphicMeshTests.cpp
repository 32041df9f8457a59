// The legacy interface mesh graphics without a device: the 3D mesh's levels (squared switch
// values, "nothing" in any case), its colour and texturing around a draw through a recording
// renderer table, the 2D mesh's vertices placed by each render flag into a recording debug-drawing
// channel, a textured 2D mesh, descriptions without levels or with a mesh that does not read, and
// the tactical overlay's frigate icon read from the legacy data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestProgram.h"

namespace legacy_uigraphic_tests {

namespace {

// The debug drawing's 2D triangles and lines, with the channel each went to.
class RecordingChannel : public DebugRenderProxy {
public:
    void Display() override {}
    void List(std::vector<const char*>&) override {}
    void SetDisplay(const char*, bool) override {}
    bool GetDisplay(const char*) override { return true; }
    void SetAutoClear(const char*, bool) override {}
    bool GetAutoClear(const char*) override { return true; }
    void Clear(const char*) override {}
#define QV_DEBUG_QUEUE(Kind) \
    void Draw(const DebugRender::Kind& record, const char* channel) override { Keep(record, channel); }
    QV_DEBUG_QUEUE_KINDS(QV_DEBUG_QUEUE)
#undef QV_DEBUG_QUEUE

    std::vector<DebugRender::Tri2D> tris;
    std::vector<DebugRender::Line2D> lines;
    std::vector<std::string> channels;

private:
    template <class Other>
    void Keep(const Other&, const char*)
    {
    }
    void Keep(const DebugRender::Tri2D& tri, const char* channel)
    {
        tris.push_back(tri);
        channels.push_back(channel);
    }
    void Keep(const DebugRender::Line2D& line, const char* channel)
    {
        lines.push_back(line);
        channels.push_back(channel);
    }
};

// A description table read from a script: `g = {...}` pushed.
struct Description {
    explicit Description(const std::string& body) : config("ui graphic")
    {
        EXPECT_TRUE(config.RunString(("g = " + body).c_str(), false));
        config.PushTable("g");
    }
    ~Description() { config.PopTable(); }
    LuaConfig config;
};

// A 10 x 5 quad in the x-z plane: (0, 0), (10, 0), (10, 5), (0, 5).
SimpleMesh* Quad(std::vector<int32_t> indices)
{
    auto* mesh = new SimpleMesh;
    const float corners[4][2] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 5.0f}, {0.0f, 5.0f}};
    for (const auto& c : corners) {
        FatVertex v{};
        v.values[kFatPosition] = c[0];
        v.values[kFatPosition + 2] = c[1];
        mesh->vertices.push_back(v);
    }
    mesh->vertexCount = 4;
    mesh->indices = std::move(indices);
    return mesh;
}

// A 2D mesh whose one level is a mesh the test made (its levels read as "nothing").
class FixtureMesh2D : public UIGraphicMesh2D {
public:
    FixtureMesh2D(LuaConfig& config, SimpleMesh* mesh) : UIGraphicMesh2D(config)
    {
        m_levels.at(0).name = "fixture";
        m_levels.at(0).mesh = mesh;
    }
};

std::string& LastFatalText()
{
    static std::string text;
    return text;
}

void KeepFatal(const char** pieces, uint32_t count, uint32_t)
{
    if (dbIsFatalReport(pieces, count) && pieces[0] != nullptr)
        LastFatalText() = pieces[0];
}

std::string LastFatal() { return LastFatalText(); }

class LegacyUIGraphic : public ::testing::Test {
protected:
    void SetUp() override { DebugRender::Register(&channel); }
    void TearDown() override { DebugRender::Unregister(&channel); }
    RecordingChannel channel;
};

}  // namespace

TEST_F(LegacyUIGraphic, MeshLevelsKeepSquaredSwitchValuesAndNothingInAnyCaseHasNoMesh)
{
    Description d("{ LODs = { 10, 'nothing', 2, 'NoThInG' } }");
    UIGraphicMesh mesh(d.config, false);
    ASSERT_EQ(mesh.levels().size(), 2u);
    EXPECT_FLOAT_EQ(mesh.levels()[0].threshold, 4.0f);
    EXPECT_FLOAT_EQ(mesh.levels()[1].threshold, 100.0f);
    for (const UIGraphicMesh::Level& level : mesh.levels()) {
        EXPECT_EQ(level.mesh, nullptr);
        EXPECT_TRUE(level.path.empty());
    }
}

namespace {
std::vector<vector4> gColourSets;
vector4 gVertexColour(0.25f, 0.5f, 0.75f, 1.0f);
}  // namespace

// The table sets only the vertex colour: a level without a mesh must reach nothing else.
TEST_F(LegacyUIGraphic, MeshDrawSetsItsColourAroundTheLevelAndColourZeroKeepsTheVertexColour)
{
    rndTable table{};
    table.getVertexColour = [] { return gVertexColour; };
    table.setVertexColour = [](const vector4& c) { gColourSets.push_back(c); };
    rndTable* const before = Core::m_gl;
    Core::m_gl = &table;
    struct Case {
        const char* colour;
        std::vector<vector4> sets;
    };
    const Case cases[] = {
        {"{ 0, 0, 0, 0 }", {}},
        {"{ 1, 0, 0, 1 }", {vector4(1.0f, 0.0f, 0.0f, 1.0f), gVertexColour}},
        {"{ 0, 0, 0, 0.5 }", {vector4(0.0f, 0.0f, 0.0f, 0.5f), gVertexColour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        gColourSets.clear();
        Description d(std::string("{ colour = ") + c.colour + ", LODs = { 0, 'Nothing' } }");
        UIGraphicMesh mesh(d.config, true);
        mesh.render(matrix4(), 50.0f, 0.0f);
        ASSERT_EQ(gColourSets.size(), c.sets.size());
        for (size_t i = 0; i < c.sets.size(); ++i) {
            EXPECT_EQ(gColourSets[i].x, c.sets[i].x);
            EXPECT_EQ(gColourSets[i].y, c.sets[i].y);
            EXPECT_EQ(gColourSets[i].z, c.sets[i].z);
            EXPECT_EQ(gColourSets[i].w, c.sets[i].w);
        }
    }
    Core::m_gl = before;
    EXPECT_TRUE(channel.tris.empty() && channel.lines.empty());
}

namespace {
std::vector<std::pair<unsigned int, bool>> gCapSets;
bool gTexturing = false;
}  // namespace

// A textured graphic turns texturing of unit 0 on around its draw and puts back what it found, even
// at a level without a mesh (nothing is bound there); a plain one leaves it alone.
TEST_F(LegacyUIGraphic, ATexturedMeshTurnsTexturingOnAroundItsDrawAndPutsItBack)
{
    rndTable table{};
    table.getVertexColour = [] { return gVertexColour; };
    table.setVertexColour = [](const vector4&) {};
    table.setCap = [](unsigned int cap, bool on) {
        gCapSets.emplace_back(cap, on);
        const bool was = gTexturing;
        gTexturing = on;
        return was;
    };
    rndTable* const before = Core::m_gl;
    Core::m_gl = &table;
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found ? "texturing on before" : "texturing off before");
        gCapSets.clear();
        gTexturing = found;
        Description d("{ texture = 'UI/ATI/disc.tga', LODs = { 0, 'nothing' } }");
        UIGraphicMesh mesh(d.config, false);
        EXPECT_TRUE(mesh.isTextured());
        mesh.render(matrix4(), 1.0f, 0.0f);
        const std::vector<std::pair<unsigned int, bool>> expected{{8u, true}, {8u, found}};
        EXPECT_EQ(gCapSets, expected);
        EXPECT_EQ(gTexturing, found);
    }
    gCapSets.clear();
    Description d("{ LODs = { 0, 'nothing' } }");
    UIGraphicMesh plain(d.config, false);
    EXPECT_FALSE(plain.isTextured());
    plain.render(matrix4(), 1.0f, 0.0f);
    EXPECT_TRUE(gCapSets.empty());
    Core::m_gl = before;
}

// The legacy data's disc with its ring texture: the texture is laid on the level's mesh as the
// graphic is made, with or without a device.
TEST_F(LegacyUIGraphic, ATexturedMeshLaysItsTextureOnItsLevelsMeshes)
{
    std::string folder = LEGACY_DATA_FOLDER;
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("data", "disc data", 100, FilePathHD::Create((folder + "\\").c_str(), SM_Read)));
    {
        Description d("{ texture = 'UI/ATI/disc.tga', LODs = { 0, 'UI/ATI/disc.pmx', 10, 'UI/ATI/disc.pmx' } }");
        UIGraphicMesh disc(d.config, false);
        ASSERT_EQ(disc.levels().size(), 2u);
        const Texture* ring = disc.levels()[0].mesh->getTexture(0.0f);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->getWidth(), 64);
        EXPECT_EQ(disc.levels()[1].mesh->getTexture(0.0f), ring);
        Description missing("{ texture = 'UI/ATI/NoSuchTexture.tga', LODs = { 0, 'UI/ATI/disc.pmx' } }");
        UIGraphicMesh bare(missing.config, false);
        EXPECT_TRUE(bare.isTextured()) << "the name makes it textured";
        EXPECT_EQ(bare.levels().at(0).mesh->getTexture(0.0f), nullptr);
    }
    TextureRegistry::release();
    FilePath::RemoveAlias("data", "disc data");
    // An emptied alias still counts as registered: later tests' plain disk paths need none left.
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
}

// A textured 2D mesh with triangles only fetches its texture; one of lines draws them.
TEST_F(LegacyUIGraphic, ATextured2DMeshDrawsNoTrianglesButItsLines)
{
    const PrimRectangle rect{0.0f, 0.0f, 10.0f, 10.0f};
    Description d("{ colour = { 1, 1, 1, 1 }, texture = 'UI/ATI/disc.tga', LODs = { 0, 'nothing' } }");
    FixtureMesh2D triangles(d.config, Quad({0, 1, 2, 0, 2, 3}));
    EXPECT_NE(triangles.renderFlags() & UIGraphic2D::Textured, 0u);
    triangles.render(&rect, 1.0f, 0.0f);
    EXPECT_TRUE(channel.tris.empty());
    FixtureMesh2D lines(d.config, Quad({}));
    lines.render(&rect, 1.0f, 0.0f);
    EXPECT_EQ(channel.lines.size(), 2u);
}

// The quad drawn into (100, 50, 40, 20); its four corners where each set of flags puts them.
TEST_F(LegacyUIGraphic, Mesh2DPlacesEveryVertexByItsFlags)
{
    struct Case {
        const char* flags;
        float value;
        float at[4][2];
    };
    const Case cases[] = {
        {"", 1.0f, {{100, 50}, {110, 50}, {110, 55}, {100, 55}}},
        {"'scaleX', 'scaleY'", 1.0f, {{100, 50}, {500, 50}, {500, 150}, {100, 150}}},
        // Beyond the middle the vertices move by the extra width (40 - 10) or height (20 - 5).
        {"'stretchX'", 1.0f, {{100, 50}, {140, 50}, {140, 55}, {100, 55}}},
        {"'stretchY'", 1.0f, {{100, 50}, {110, 50}, {110, 70}, {100, 70}}},
        // Moved to the right edge unless it stretches there.
        {"'justifyRight'", 1.0f, {{130, 50}, {140, 50}, {140, 55}, {130, 55}}},
        {"'justifyRight', 'stretchX'", 1.0f, {{100, 50}, {140, 50}, {140, 55}, {100, 55}}},
        {"'justifyTop'", 1.0f, {{100, 65}, {110, 65}, {110, 70}, {100, 70}}},
        {"'justifyLeft', 'justifyBottom'", 1.0f, {{100, 50}, {110, 50}, {110, 55}, {100, 55}}},
        {"'clipTop', 'scaleY'", 0.5f, {{100, 50}, {110, 50}, {110, 60}, {100, 60}}},
        {"'clipRight'", 0.2f, {{100, 50}, {108, 50}, {108, 55}, {100, 55}}},
        {"'clipBottom'", 0.9f, {{100, 52}, {110, 52}, {110, 55}, {100, 55}}},
        // One clip line, the first set in the order top, bottom, left, right: every flag set
        // limits by it.
        {"'clipRight', 'clipTop'", 0.5f, {{60, 50}, {60, 50}, {60, 55}, {60, 55}}},
        {"'clipRight', 'clipLeft'", 0.25f, {{130, 50}, {130, 50}, {130, 55}, {130, 55}}},
        {"'clipLeft', 'clipBottom'", 0.25f, {{100, 65}, {110, 65}, {110, 65}, {100, 65}}},
    };
    const PrimRectangle rect{100.0f, 50.0f, 40.0f, 20.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        channel.tris.clear();
        Description d(std::string("{ renderFlags = { ") + c.flags + " }, LODs = { 0, 'nothing' } }");
        FixtureMesh2D graphic(d.config, Quad({0, 1, 2, 0, 2, 3}));
        graphic.value = c.value;
        graphic.render(&rect, 1.0f, 0.0f);
        ASSERT_EQ(channel.tris.size(), 2u);
        const DebugRender::Tri2D& a = channel.tris[0];
        const DebugRender::Tri2D& b = channel.tris[1];
        const float got[4][2] = {{a.x0, a.y0}, {a.x1, a.y1}, {a.x2, a.y2}, {b.x2, b.y2}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i][0], c.at[i][0], 1e-4f) << "vertex " << i;
            EXPECT_NEAR(got[i][1], c.at[i][1], 1e-4f) << "vertex " << i;
        }
        EXPECT_NEAR(b.x0, a.x0, 1e-6f);
        EXPECT_NEAR(b.x1, a.x2, 1e-6f);
    }
}

// Triangles by whole triples into the family's channel in the graphic's colour; without indices,
// lines by vertex pairs in its line weight.
TEST_F(LegacyUIGraphic, Mesh2DDrawsWholeTrianglesOrVertexPairs)
{
    const PrimRectangle rect{0.0f, 0.0f, 10.0f, 10.0f};
    UIGraphic2D::setDebugRenderFrame("overlay");
    {
        Description d("{ colour = { 1, 0.5, 0, 1 }, LODs = { 0, 'nothing' } }");
        FixtureMesh2D graphic(d.config, Quad({0, 1, 2, 0, 2, 3, 1, 2}));
        graphic.render(&rect, 1.0f, 0.0f);
        ASSERT_EQ(channel.tris.size(), 2u);
        EXPECT_EQ(channel.tris[1].colour.y, 0.5f);
        EXPECT_EQ(channel.channels[0], "overlay");
    }
    {
        Description d("{ colour = { 0, 1, 0, 1 }, lineWeight = 3, LODs = { 0, 'nothing' } }");
        SimpleMesh* mesh = Quad({});
        mesh->vertices.push_back(mesh->vertices[1]);
        mesh->vertexCount = 5;
        FixtureMesh2D graphic(d.config, mesh);
        graphic.render(&rect, 1.0f, 0.0f);
        ASSERT_EQ(channel.lines.size(), 2u);
        EXPECT_EQ(channel.lines[1].x0, 10.0f);
        EXPECT_EQ(channel.lines[1].y0, 5.0f);
        EXPECT_EQ(channel.lines[1].x1, 0.0f);
        EXPECT_EQ(channel.lines[1].w, 3.0f);
    }
    UIGraphic2D::setDebugRenderFrame(nullptr);
}

// A level named "nothing" draws nothing at that level.
TEST_F(LegacyUIGraphic, Mesh2DNothingLevelDrawsNothing)
{
    Description d("{ LODs = { 0, 'NOTHING' } }");
    UIGraphicMesh2D graphic(d.config);
    const PrimRectangle rect{0.0f, 0.0f, 10.0f, 10.0f};
    graphic.render(&rect, 1.0f, 0.0f);
    EXPECT_TRUE(channel.tris.empty() && channel.lines.empty());
}

// A description without levels, or with a mesh that does not read, is a fatal report that
// returns; the graphic has no levels and draws nothing.
TEST_F(LegacyUIGraphic, MissingLevelsOrAnUnreadableMeshLeaveTheGraphicWithoutLevels)
{
    struct Case {
        const char* body;
        const char* report;
    };
    const Case cases[] = {
        {"{ colour = { 1, 1, 1, 1 } }", "UIGraphic::parseLODSimpleMeshes: table contains no LODs"},
        {"{ LODs = { 0, 'nothing', 5, 'ui/NoSuchMesh.mesh' } }", "data:ui/NoSuchMesh.mesh"},
    };
    const PrimRectangle rect{0.0f, 0.0f, 10.0f, 10.0f};
    const QvTest::FatalReportsExpected expected;
    dbOutputHandlerAdd(KeepFatal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        {
            const uint32_t before = dbFatalReportCount();
            Description d(c.body);
            UIGraphicMesh mesh(d.config, true);
            EXPECT_GT(dbFatalReportCount(), before);
            EXPECT_NE(LastFatal().find(c.report), std::string::npos) << LastFatal();
            EXPECT_TRUE(mesh.levels().empty());
            mesh.render(matrix4(), 1.0f, 0.0f);
        }
        {
            const uint32_t before = dbFatalReportCount();
            Description d(c.body);
            UIGraphicMesh2D graphic(d.config);
            EXPECT_GT(dbFatalReportCount(), before);
            EXPECT_NE(LastFatal().find(c.report), std::string::npos) << LastFatal();
            EXPECT_TRUE(graphic.levels().empty());
            graphic.render(&rect, 1.0f, 0.0f);
        }
    }
    dbOutputHandlerRmv(KeepFatal);
    EXPECT_TRUE(channel.tris.empty() && channel.lines.empty());
}

// The frigate's icon from the legacy data: read once by its lower-case name, with its two 2D meshes
// (the diamond's four lines read with them) in their colours; a name without a file gives none.
TEST_F(LegacyUIGraphic, TheFrigatesTacticalIconReadsFromTheLegacyDataOnce)
{
    std::string folder = LEGACY_DATA_FOLDER;
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("data", "icon data", 100, FilePathHD::Create((folder + "\\").c_str(), SM_Read)));
    TacticalOverlay* overlay = TacticalOverlay::i();
    TacticalIcon* icon = overlay->getTacticalIcon("FRIGATE");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "frigate");
    EXPECT_EQ(icon->displayName, "Frigate");
    EXPECT_EQ(overlay->getTacticalIcon("Frigate"), icon) << "read once";
    for (const UIGraphicMesh2D* mesh : {icon->mesh, icon->mouseOverMesh}) {
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->levels().size(), 1u);
        const SimpleMesh* diamond = mesh->levels()[0].mesh;
        ASSERT_NE(diamond, nullptr);
        EXPECT_EQ(diamond->getNumFatVertices(), 8);
        EXPECT_EQ(diamond->getNumIndices(), 0);
        EXPECT_EQ(mesh->renderFlags() & (UIGraphic2D::ScaleX | UIGraphic2D::ScaleY), UIGraphic2D::ScaleX | UIGraphic2D::ScaleY);
    }
    EXPECT_EQ(icon->mouseOverMesh->colour.z, 0.5f);
    const PrimRectangle rect{0.5f, 0.5f, 0.2f, 0.2f};
    icon->mesh->render(&rect, 1.0f, 0.0f);
    ASSERT_EQ(channel.lines.size(), 4u);
    EXPECT_NEAR(channel.lines[0].x0, 0.6f, 1e-6f);
    EXPECT_NEAR(channel.lines[0].y0, 0.5f, 1e-6f);
    {
        const QvTest::FatalReportsExpected expected;
        EXPECT_EQ(overlay->getTacticalIcon("NoSuchIcon"), nullptr);
    }
    TacticalOverlay::release();
    FilePath::RemoveAlias("data", "icon data");
    // An emptied alias still counts as registered: later tests' plain disk paths need none left.
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
}

}  // namespace legacy_uigraphic_tests
