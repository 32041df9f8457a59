// The engine chunks of a ship type's mesh file, read by the type's model load over files the
// project's model writer makes: nozzles from the hierarchy, trail shapes (ETSH), burns (BURN) and
// glows (GLOW forms), and each chunk with counts or names running past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {


// These tests feed engine data through the real loading code and check what the game objects then
// hold. The model tests build a model in memory, and Load writes it under the ship type folder and
// asks for the type by name. The checks then follow meshModel->engineTrails to its nozzle shapes,
// burns and glows. The team colour tests write a Lua file of records into a data folder before
// building the first TeamColour, and put the shared defaults back afterwards. The last test works
// on images in memory and compares the trail texture's pixels one by one.
class EngineModelTest : private SimKit::WithView, public StaticDataTest::Fixture {
protected:
    void TearDown() override
    {
        StaticDataTest::Fixture::TearDown();
        staticFindStop();
    }
    // Writes the model of a ship type and loads the type.
    EntWithMeshStatic* Load(const std::string& name, const PMXWrite::Model& model)
    {
        // Folder and file share the type's name, so "ENGINES" becomes ENGINES/ENGINES.pmx under
        // the ship path. Backslashes in that path are turned into forward slashes before the file
        // is written.
        std::string folder = std::string(EntTypePath[toIndex(EntType::Ship)]) + "/" + name;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        m_data.WriteModel(folder + "/" + name + ".pmx", model);
        // The cast gives null both when no type comes back and when the type is not one with a
        // mesh, so callers assert on the result before using it.
        return dynamic_cast<EntWithMeshStatic*>(staticGet(EntType::Ship, name.c_str(), false));
    }
    static PMXWrite::Model Nozzles(const std::vector<std::string>& nozzles)
    {
        // Joints are pairs of name and parent. Root comes first and every nozzle hangs directly
        // from it; an empty nozzle list leaves a model with Root alone.
        std::vector<std::pair<std::string, std::string>> joints = {{"Root", ""}};
        for (const std::string& nozzle : nozzles)
            joints.push_back({nozzle, "Root"});
        return StaticDataTest::JointModel(joints);
    }
    static PMXWrite::TriangleGroup Triangle()
    {
        // The smallest mesh that serves for a glow: three corners and one triangle over them.
        PMXWrite::TriangleGroup group;
        group.positions = {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, -2)};
        group.indices = {0, 1, 2};
        return group;
    }
};

TEST_F(EngineModelTest, NozzlesShapesBurnsAndGlowsComeFromTheModelFile)
{
    PMXWrite::Model model = Nozzles({"EngineNozzle1", "EngineNozzle2", "EngineNozzle4"});
    // A square of corner radius 5 with one point pulled in to radius 3: smallest 3, largest 5.
    model.extras.push_back(PMXWrite::EngineTrailShapeChunk(
        "EngineNozzle2", {vector3(3, 4, 9), vector3(-4, 3, 9), vector3(0, -3, 9), vector3(4, -3, 9)}));
    // Nozzle names count from 1, so a 0 matches no nozzle. Had the name been read as nozzle 1
    // instead, the first shape would hold one point and the check on it below would fail.
    model.extras.push_back(PMXWrite::EngineTrailShapeChunk("EngineNozzle10", {vector3(1, 0, 0)}));
    // This joint exists, but the count stops at two nozzles, so the shape has no place to go. The
    // checks on both shapes show that it does not land in either of them.
    model.extras.push_back(PMXWrite::EngineTrailShapeChunk("EngineNozzle4", {vector3(7, 0, 0)}));
    // The two paths differ only in x, so reading the last point of the second path below proves
    // that the points are split between the paths in the right order.
    model.extras.push_back(PMXWrite::EngineBurnChunk("b", "EngineNozzle1",
                                                     {{vector3(0, 0, 0), vector3(0, 0, -5), vector3(0, 0, -10)},
                                                      {vector3(1, 0, 0), vector3(1, 0, -5), vector3(1, 0, -10)}}));
    model.extras.push_back(PMXWrite::EngineGlowForm("g0", "EngineNozzle1", 0, {Triangle()}));
    model.extras.push_back(PMXWrite::EngineGlowForm("g3", "EngineNozzle2", 3, {Triangle()}));
    model.extras.push_back(PMXWrite::EngineGlowForm("g5", "EngineNozzle2", 5, {Triangle()}));
    EntWithMeshStatic* type = Load("ENGINES", model);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->meshModel, nullptr);
    const EngineTrailStatic* trails = type->meshModel->engineTrails;
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->getNumNozzles(), 2u) << "1, 2 and 4: counting stops at the missing 3";

    // getShape is reached through a const_cast because the model hands out its trails as const;
    // the test only reads the shape.
    EngineTrailShape* first = const_cast<EngineTrailStatic*>(trails)->getShape(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pointCount, 0) << "\"EngineNozzle10\" reads as nozzle 0 and is skipped";
    EngineTrailShape* second = const_cast<EngineTrailStatic*>(trails)->getShape(1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->pointCount, 4);
    // Points are stored as flat x, y pairs, so four points give eight floats. The radii are taken
    // from x and y too: (3, 4) gives 5 and (0, -3) gives 3, while counting the z of 9 would make
    // both much larger.
    EXPECT_EQ(second->points, (std::vector<float>{3, 4, -4, 3, 0, -3, 4, -3})) << "z is not kept";
    EXPECT_FLOAT_EQ(second->minRadius, 3.0f);
    EXPECT_FLOAT_EQ(second->maxRadius, 5.0f);
    EXPECT_FLOAT_EQ(second->diameter, 8.0f);
    EXPECT_FLOAT_EQ(second->maxAbsX, 4.0f);
    EXPECT_FLOAT_EQ(second->maxAbsY, 4.0f);

    ASSERT_EQ(trails->getBurnStatic()->count(), 1u);
    const EngineBurnInfo& burn = *trails->getBurnStatic()->get(0);
    EXPECT_EQ(burn.jointName, "EngineNozzle1");
    ASSERT_EQ(burn.paths.size(), 2u);
    EXPECT_EQ(burn.paths[1]->pointCount, 3);
    EXPECT_EQ(burn.paths[1]->points[2], vector3(1, 0, -10));
    EXPECT_EQ(burn.sparkFadeDistance, 700.0f);
    EXPECT_EQ(burn.flareFadeDistance, 3200.0f);

    const EngineGlowStatic& glow = *trails->getGlowStatic();
    ASSERT_EQ(glow.m_bindings[0].size(), 1u);
    EXPECT_EQ(glow.m_bindings[0][0]->jointName, "EngineNozzle1");
    EXPECT_NE(glow.m_bindings[0][0]->mesh, nullptr);
    ASSERT_EQ(glow.m_bindings[3].size(), 1u);
    // The sizes are unsigned, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(glow.m_bindings[1].size() + glow.m_bindings[2].size(), 0u) << "level 5 is ignored";
}

// Each bad chunk is followed by a good burn: the bad one is reported naming the mesh file and
// dropped, the type loads, and the chunks after it are still read.
TEST_F(EngineModelTest, ChunksRunningPastTheirEndAreReportedAndDropped)
{
    // The good burn sits directly after the bad chunk. A reader that stopped at the bad chunk, or
    // went on from the wrong position, would miss it, and the burn count below would not be 1.
    const PMXWrite::RawChunk goodBurn = PMXWrite::EngineBurnChunk("ok", "Root", {{vector3(0, 0, 0), vector3(0, 0, -1)}});
    // Works on a copy and shortens its payload. The lengths of 6 and 7 bytes used below cannot
    // hold a 4-byte length together with the 13 letters of "EngineNozzle1" or the 8 of "burnname".
    auto cut = [](PMXWrite::RawChunk chunk, size_t keep) {
        chunk.payload.resize(keep);
        return chunk;
    };
    PMXWrite::RawChunk glowCutInfo = PMXWrite::EngineGlowForm("g", "EngineNozzle1", 0, {Triangle()});
    // The INFO chunk's joint name (its length after the 16-byte header and the name "g") claims far
    // more bytes than the chunk holds.
    glowCutInfo.payload[16 + 5 + 3] = 0x7F;
    struct Case {
        const char* name;
        PMXWrite::RawChunk chunk;
        const char* kind;
    };
    // The trailing numbers replace the counts the writer would store: points for a shape, points
    // per path and then paths for a burn. In "burn_overflow" the product of 0x7FFFFFFF with itself
    // wraps to 1 in 32 bits, which is just the one point the chunk holds, so a size check done in
    // 32 bits would let it through. Negative counts must be refused before they are used as sizes.
    const Case cases[] = {
        {"etsh_points", PMXWrite::EngineTrailShapeChunk("EngineNozzle1", {vector3(1, 0, 0)}, 1000000), "'ETSH'"},
        {"etsh_negative", PMXWrite::EngineTrailShapeChunk("EngineNozzle1", {}, -1), "'ETSH'"},
        {"etsh_name", cut(PMXWrite::EngineTrailShapeChunk("EngineNozzle1", {vector3(1, 0, 0)}), 6), "'ETSH'"},
        {"burn_paths", PMXWrite::EngineBurnChunk("b", "Root", {{vector3(0, 0, 0)}}, 1000, 1000), "'BURN'"},
        {"burn_overflow", PMXWrite::EngineBurnChunk("b", "Root", {{vector3(0, 0, 0)}}, 0x7FFFFFFF, 0x7FFFFFFF),
         "'BURN'"},
        {"burn_negative", PMXWrite::EngineBurnChunk("b", "Root", {{vector3(0, 0, 0)}}, 1, -2), "'BURN'"},
        // Paths of no points take no room: a count of two thousand million of them fits any chunk.
        {"burn_empty_paths", PMXWrite::EngineBurnChunk("b", "Root", {}, 0, 0x7FFFFFFF), "'BURN'"},
        {"burn_name", cut(PMXWrite::EngineBurnChunk("burnname", "Root", {}), 7), "'BURN'"},
        {"glow_info", glowCutInfo, "'GLOW'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PMXWrite::Model model = Nozzles({"EngineNozzle1"});
        model.extras.push_back(c.chunk);
        model.extras.push_back(goodBurn);
        // Made anew for each case and before the load, so a report from an earlier case cannot
        // satisfy the checks of this one.
        SimKit::Diagnostics reports;
        // Each case gets a type and file of its own: "etsh_points" becomes BAD_ETSH_POINTS. The
        // upper-case name is also the one looked for in the report.
        std::string name = std::string("BAD_") + c.name;
        // The character goes in as unsigned char because toupper is undefined for negative values
        // other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        EntWithMeshStatic* type = Load(name, model);
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->meshModel, nullptr) << "the type loads without the chunk";
        const EngineTrailStatic* trails = type->meshModel->engineTrails;
        ASSERT_NE(trails, nullptr);
        EXPECT_TRUE(reports.contains(std::string("bad ") + c.kind));
        EXPECT_TRUE(reports.contains(name + ".pmx"))
            << "the report names the mesh file: ";
        // Nozzles come from the joints and not from the chunks, so the count stays 1 whichever
        // chunk was dropped.
        EXPECT_EQ(trails->getNumNozzles(), 1u);
        EXPECT_EQ(const_cast<EngineTrailStatic*>(trails)->getShape(0)->pointCount, 0);
        ASSERT_EQ(trails->getBurnStatic()->count(), 1u) << "only the good burn after it";
        EXPECT_EQ(trails->getBurnStatic()->get(0)->paths.size(), 1u);
        // This matters for the "glow_info" case: a glow whose INFO chunk cannot be read leaves no
        // binding at all, unlike a glow that loses only its mesh.
        EXPECT_TRUE(trails->getGlowStatic()->m_bindings[0].empty());
    }
}

// A glow whose mesh does not load keeps no mesh; the file goes on.
TEST_F(EngineModelTest, AGlowWhoseMeshFailsKeepsNoMesh)
{
    PMXWrite::RawChunk glow = PMXWrite::EngineGlowForm("g", "Root", 0, {Triangle()});
    // The BMSH chunk's version (after INFO: 8 header, 4 id, 4 version, then the payload) becomes 999.
    const size_t info = 4 * 4 + (4 + 1) + (4 + 4) + 4;
    // INFO ends at 16 + 5 + 8 + 4 = 33, and the BMSH chunk follows with no padding. Its version
    // comes after 8 bytes of header and 4 of id, at 45. The four bytes are written highest first:
    // 0x000003E7 is 999.
    const size_t bmshVersion = info + 12;
    glow.payload[bmshVersion] = 0, glow.payload[bmshVersion + 1] = 0, glow.payload[bmshVersion + 2] = 0x03;
    glow.payload[bmshVersion + 3] = 0xE7;
    PMXWrite::Model model = Nozzles({});
    model.extras.push_back(glow);
    model.extras.push_back(PMXWrite::EngineBurnChunk("after", "Root", {{vector3(0, 0, 0)}}));
    SimKit::Diagnostics reports;
    EntWithMeshStatic* type = Load("GLOWBAD", model);
    EXPECT_TRUE(reports.contains("GLOWBAD.pmx"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->meshModel, nullptr);
    const EngineTrailStatic* trails = type->meshModel->engineTrails;
    // The binding stays in its level's list with a null mesh, so code that walks the bindings must
    // check the mesh before using it.
    ASSERT_EQ(trails->getGlowStatic()->m_bindings[0].size(), 1u);
    EXPECT_EQ(trails->getGlowStatic()->m_bindings[0][0]->mesh, nullptr);
    EXPECT_EQ(trails->getBurnStatic()->count(), 1u) << "the chunk after the glow is read";
}

// ---- team colour defaults ----

// The defaults file and the trail colour images (made by the project's model tool's writer) in a
// data folder of the test's own.
class TeamColourDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.Write("effect/trails/trailref.tga", PMXWrite::SpotTarga("trailref", 16));
        data.Write("effect/trails/trailhuecolourize.tga", PMXWrite::SpotTarga("trailhue", 8));
    }
    // The defaults are shared by all TeamColour objects and outlive them. Without the reset, the
    // records read in one test could still answer in the next, and the missing file would go
    // unnoticed.
    void TearDown() override { TeamColour::resetDefaults(); }
    StaticDataTest::DataFolder data;
};

TEST_F(TeamColourDefaultsTest, PlayersTakeTheirRecordOthersTheNinth)
{
    // A record holds the base colour, the stripe colour, a string, the trail colour and a trail
    // texture name, and the last two may be left out. Each entry serves one case: 0 is complete, 3
    // has a trail colour of too few values, 8 is the fallback, 9 and -1 lie outside the range, and
    // 2 is no record.
    data.Write("scripts/teamcolour.lua",
               "teamcolours = {\n"
               "  [0] = { { 1, 0, 0 }, { 0, 1, 0 }, '', { 0, 0, 1 }, 'trail0.tga' },\n"
               "  [3] = { { 0.5, 0.5, 0.5 }, { 0, 0, 0 }, '', { 1, 1 } },\n"
               "  [8] = { { 0, 1, 1 }, { 1, 0, 1 }, '' },\n"
               "  [9] = { { 0.2, 0.2, 0.2 }, { 0, 0, 0 }, '' },\n"
               "  [-1] = { { 0.2, 0.2, 0.2 }, { 0, 0, 0 }, '' },\n"
               "  [2] = 'not a table',\n"
               "}\n");
    // Must exist before the first TeamColour, since the warnings about bad keys come while the
    // defaults are read.
    SimKit::Diagnostics reports;
    const TeamColour first(0);
    EXPECT_EQ(first.getTeamBaseColour(), vector4(1, 0, 0, 1));
    EXPECT_EQ(first.getTeamStripeColour(), vector4(0, 1, 0, 1));
    EXPECT_EQ(first.getTeamTrailColour(), vector4(0, 0, 1, 1));
    // A named trail texture is kept only when found; without textures about, by name alone.
    if (TextureRegistry::current() == nullptr) {
        EXPECT_EQ(first.getTrailColourTextureName(), "trail0.tga");
    } else {
        EXPECT_EQ(first.getTrailColourTextureName(), "");
        EXPECT_TRUE(reports.contains("trail colour texture 'trail0.tga' could not be loaded"));
    }
    const TeamColour fourth(3);
    EXPECT_EQ(fourth.getTeamBaseColour(), vector4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(fourth.getTeamTrailColour(), vector4(0.5f, 0.5f, 0.5f, 1)) << "two values: the base colour";
    EXPECT_EQ(fourth.getTrailColourTextureName(), "");
    // Index 8 names the ninth record directly; 12, -2 and 1000 have no record of their own and
    // fall back to it. The default constructor's -1 is a separate case, checked at the end.
    for (int index : {8, 12, -2, 1000}) {
        const TeamColour other(index);
        EXPECT_EQ(other.getTeamBaseColour(), vector4(0, 1, 1, 1)) << index << ": the ninth record";
        EXPECT_EQ(other.getTeamStripeColour(), vector4(1, 0, 1, 1)) << index;
    }
    EXPECT_EQ(TeamColour(2).getTeamBaseColour(), vector4(1, 1, 1, 1)) << "an entry that is not a table: white";
    EXPECT_TRUE(reports.contains("'9'")) << "keys outside 0 to 8 are ignored with a warning";
    EXPECT_TRUE(reports.contains("'-1'"));
    EXPECT_EQ(TeamColour().getTeamBaseColour(), vector4(1, 1, 1, 1)) << "-1: the caller sets everything";
}

TEST_F(TeamColourDefaultsTest, AMissingFileIsReportedAndLeavesWhite)
{
    // Must be alive before the colour is built, because the missing file is reported as a fatal
    // error, which this test expects.
    const QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics reports;
    const TeamColour colour(1);
    EXPECT_TRUE(reports.contains("could not find file scripts/teamcolour.lua"));
    EXPECT_EQ(colour.getTeamBaseColour(), vector4(1, 1, 1, 1));
    EXPECT_EQ(colour.getTeamStripeColour(), vector4(1, 1, 1, 1));
}

// ---- team trail colour textures ----

std::unique_ptr<ImageTGA> Image(int width, int height, const std::vector<uint32_t>& rgb)
{
    // Makes an image of four bytes a pixel, red first and alpha 255. The colour list must not be
    // empty, because it is repeated by a remainder over its size.
    auto image = std::make_unique<ImageTGA>();
    image->width = width, image->height = height;
    image->pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width * height) * 4);
    for (int i = 0; i < width * height; ++i) {
        // One colour fills the whole image. With 5 colours over 4 x 3 pixels, column 0 holds
        // pixels 0, 4 and 8, which take colours 0, 4 and 3.
        const uint32_t c = rgb[static_cast<size_t>(i) % rgb.size()];
        image->pixels[i * 4] = uint8_t(c >> 16), image->pixels[i * 4 + 1] = uint8_t(c >> 8);
        image->pixels[i * 4 + 2] = uint8_t(c), image->pixels[i * 4 + 3] = 255;
    }
    return image;
}

uint32_t Pixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    // Rows follow one another without padding, four bytes a pixel. Alpha is left out, so results
    // compare directly with 0xRRGGBB values.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

TEST(TeamColourTrailTexture, ColumnsTakeTheColoursHueShiftedAlongTheHueTable)
{
    // A white reference of 16 columns (no lightness or saturation change), a hue image whose first
    // column is green in its first row and red above, and a hue shift of 1 at column 3 only.
    const auto reference = Image(16, 1, {0xFFFFFF});
    const auto hue = Image(4, 3, {0x00FF00, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
    std::vector<uint32_t> shifts(16, 0);
    // Full red stands for a shift of 1. Column 3 then takes the green found in the hue image,
    // while the columns with a shift of 0 keep the red they were given.
    shifts[3] = 0xFF0000;
    const auto shift = Image(16, 1, shifts);
    struct Case {
        const char* name;
        vector4 colour;
        const ImageTGA* shift;
        uint32_t column0;
        uint32_t column3;
        vector4 colourised;
    };
    // Without a shift image no column changes, though the colourised result is still green. Grey
    // has no saturation, so a change of hue leaves it alone; 0.5 x 255 = 127.5 is cut to 127, or
    // 0x7F. Its alpha of 0.5 comes back unchanged.
    const Case cases[] = {
        {"red", vector4(1, 0, 0, 1), nullptr, 0xFF0000, 0xFF0000, vector4(0, 1, 0, 1)},
        {"red shifted at 3", vector4(1, 0, 0, 1), shift.get(), 0xFF0000, 0x00FF00, vector4(0, 1, 0, 1)},
        {"grey", vector4(0.5f, 0.5f, 0.5f, 0.5f), shift.get(), 0x7F7F7F, 0x7F7F7F, vector4(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int rows = 0;
        vector4 colourised;
        // Width, rows and the colourised colour are filled in by the call. A reference 16 wide
        // gives 16 / 8 = 2 rows, so 16 x 2 pixels of 4 bytes, 128 in all.
        const std::vector<uint8_t> pixels =
            TeamColour::trailTexturePixels(c.colour, *reference, *hue, c.shift, width, rows, colourised);
        ASSERT_EQ(width, 16);
        ASSERT_EQ(rows, 2) << "W x W / 8";
        ASSERT_EQ(pixels.size(), 16u * 2u * 4u);
        EXPECT_EQ(Pixel(pixels, width, 0, 0), c.column0);
        EXPECT_EQ(Pixel(pixels, width, 3, 0), c.column3);
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(Pixel(pixels, width, x, 1), Pixel(pixels, width, x, 0)) << "the first row copied down";
        EXPECT_NEAR(colourised.x, c.colourised.x, 1e-3f);
        EXPECT_NEAR(colourised.y, c.colourised.y, 1e-3f);
        EXPECT_NEAR(colourised.w, c.colourised.w, 1e-6f);
    }
}

}  // namespace
