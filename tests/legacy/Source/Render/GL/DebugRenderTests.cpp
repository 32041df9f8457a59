// The legacy debug drawing without a device, over the recording renderer table whose primitive
// slots keep the batches they are given: channels and their switches, clearing, batches of the
// staging array, 2D lines by width, sphere discs, texts through the font system (in their fonts,
// justified, 3D ones at their projected points), the four Lua functions and the vertex arrays that
// go with their channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

// Tells when the one watched array is given back.
namespace {
// Cases queue shapes through DebugRender's static calls or through a proxy of their own, call
// Display and look at what reached the renderer table. Table() starts from the recording table,
// whose calls are looked up by name with RglKit::CallsOf, and adds slots that copy primitives into
// Batches() and answer matrix queries from gModelview and gProjection. The fixture empties the
// batches, sets identity matrices and registers its proxy before a case runs. The replaced array
// delete watches a single address, so that a case can tell when a channel frees the vertex array
// it was given.
const void* gWatched = nullptr;
bool gWatchedFreed = false;
// Only addresses are compared, so a case has to clear gWatched when it is done: the heap may hand
// out the same address again. The null test keeps a deleted null pointer from matching while
// nothing is watched.
void Freed(void* p)
{
    if (p != nullptr && p == gWatched)
        gWatchedFreed = true;
}
}  // namespace
// Both the plain and the sized form are replaced, since the compiler may call either for delete[].
// The default new[] takes its memory from operator new, so passing it on to the plain operator
// delete keeps the pair matched.
void operator delete[](void* p) noexcept
{
    Freed(p);
    ::operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Freed(p);
    ::operator delete(p);
}

namespace {

using Imp = DebugRenderProxyImp;

// One renderPrimitive call as the table received it. The vertices are copied because the pointer
// is only good during the call; the staging array behind it is filled again for the next batch.
struct Batch {
    uint32_t type;
    int count;
    uint32_t mask;
    std::vector<FatVertex> vertices;
};
std::vector<Batch>& Batches()
{
    static std::vector<Batch> batches;
    return batches;
}
matrix4 gModelview, gProjection;
MatrixMode gMode = modelviewMatrix;

// Assigning the recording table first resets the slots a previous case may have changed, then
// three are replaced. The same static object is returned on each call, so the address given to
// Core::setTable stays valid between calls.
rndTable& Table()
{
    static rndTable table;
    // Texture names as the glyph pages of the texts' typefaces need them.
    table = LegacyTextureKit::RecordingTable();
    table.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* v, unsigned int mask) {
        Batches().push_back(Batch{uint32_t(type), count, mask, std::vector<FatVertex>(v, v + count)});
    };
    // Returns the former mode, as callers need it to put the mode back after reading or changing
    // another matrix.
    table.setMatrixMode = [](MatrixMode mode) {
        const MatrixMode previous = gMode;
        gMode = mode;
        return previous;
    };
    // In a mode other than projection the answer is the modelview matrix.
    table.getMatrix = [](matrix4& m) { m = gMode == projectionMatrix ? gProjection : gModelview; };
    return table;
}

class LegacyDebugRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Batches().clear();
        // With identity matrices a world position is already its clip position, which keeps the
        // expected places easy to work out; a case that needs a camera overwrites gModelview.
        gModelview = gProjection = matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        Core::setTable(&Table());
        DebugRender::Register(&debug);
    }
    void TearDown() override
    {
        // The proxy is a member of the fixture and dies with it, so it must not stay registered.
        DebugRender::Unregister(&debug);
        Core::setTable(nullptr);
    }
    static DebugRender::Point2D Point(float x, float y)
    {
        DebugRender::Point2D p;
        p.x = x, p.y = y;
        p.colour = vector4(1, 0, 0, 1);
        return p;
    }
    // The vertex counts of one primitive type in the order they were drawn, so a single comparison
    // covers the number of batches, their sizes and their order.
    static std::vector<int> Counts(uint32_t type)
    {
        std::vector<int> counts;
        for (const Batch& b : Batches())
            if (b.type == type)
                counts.push_back(b.count);
        return counts;
    }

    Imp debug;
};

// ---- Channels -------------------------------------------------------------------------------------

TEST_F(LegacyDebugRender, ANewChannelShowsAShapeOnceAndKeepsItWithoutAutoClear)
{
    DebugRender::Draw(Point(0.5f, 0.5f), "once");
    EXPECT_TRUE(debug.GetDisplay("once"));
    EXPECT_TRUE(debug.GetAutoClear("once"));
    DebugRender::Display();
    // The second Display must add nothing: the channel emptied itself after the first one.
    DebugRender::Display();
    EXPECT_EQ(Counts(pointPrim), std::vector<int>{1}) << "drawn in exactly one frame";

    // Forgets only what was recorded as drawn; the channels keep their state.
    Batches().clear();
    DebugRender::SetAutoClear("kept", false);
    DebugRender::Draw(Point(0.25f, 0.5f), "kept");
    for (int frame = 0; frame < 3; ++frame)
        DebugRender::Display();
    EXPECT_EQ(Counts(pointPrim), (std::vector<int>{1, 1, 1})) << "every frame until cleared";
    DebugRender::Clear("kept");
    // The three batches recorded so far have to go, or the check for an empty list after the next
    // Display would fail on them.
    Batches().clear();
    DebugRender::Display();
    EXPECT_TRUE(Counts(pointPrim).empty());

    // A hidden channel draws nothing and, clearing itself, is emptied all the same.
    DebugRender::SetDisplay("hidden", false);
    DebugRender::Draw(Point(0.1f, 0.1f), "hidden");
    DebugRender::Display();
    EXPECT_TRUE(Counts(pointPrim).empty());
    EXPECT_TRUE(debug.channel("hidden")->points2D.empty());

    std::vector<const char*> names;
    debug.List(names);
    // The channels "once", "kept" and "hidden" are still listed although each of them has been
    // emptied: clearing removes shapes, not channels. Sorted by name, "hidden" comes first.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0], "hidden") << "name order";
}

TEST_F(LegacyDebugRender, ClearingAnUnknownChannelChangesNothingAndSparesTheVertexArrays)
{
    DebugRender::SetAutoClear("a", false);
    DebugRender::Draw(Point(0.5f, 0.5f), "a");
    DebugRender::Tris2DDupeVerts tris;
    // The array has to come from new[], because the channel takes it over and frees it when it is
    // destroyed.
    tris.vertices = new FatVertex[3]();
    tris.count = 3;
    // Unlike the vertices, the indices stay the caller's: they are static, so the channel must not
    // free them, and they last until Display reads them.
    static const int kIndices[] = {0, 1, 2};
    tris.indices = kIndices;
    DebugRender::Draw(tris, "a");
    DebugRender::Clear("nobody");
    DebugRender::Clear(nullptr);
    EXPECT_EQ(debug.channels().size(), 2u) << "no channel is made by clearing";
    EXPECT_EQ(debug.channel("a")->points2D.size(), 1u);
    DebugRender::Clear("a");
    EXPECT_TRUE(debug.channel("a")->points2D.empty());
    EXPECT_EQ(debug.channel("a")->triArrays2D.size(), 1u) << "vertex arrays stay";
    DebugRender::Display();
    // The triangles outlived the Clear of their own channel and are still drawn, in one indexed
    // call.
    EXPECT_EQ(RglKit::CallsOf("renderIndexedPrimitive").size(), 1u);
}

TEST_F(LegacyDebugRender, AChannelsVertexArraysAreFreedWithIt)
{
    FatVertex* vertices = new FatVertex[4]();
    gWatched = vertices;
    gWatchedFreed = false;
    {
        // A proxy of the case's own in an inner scope, so that its destructor, which has to free
        // the array, runs before the last check. It is not registered; the shapes go to it
        // directly.
        Imp other;
        DebugRender::Lines2DDupeVerts lines;
        lines.count = 4;
        lines.vertices = vertices;
        other.Draw(lines, "strip");
        other.Clear("strip");
        EXPECT_FALSE(gWatchedFreed) << "clearing leaves the array";
    }
    EXPECT_TRUE(gWatchedFreed);
    gWatched = nullptr;
}

// ---- Batches --------------------------------------------------------------------------------------

TEST_F(LegacyDebugRender, StagingHolds1279VerticesABatch)
{
    // One point more than a batch takes, so that the staging array has to be sent once when full
    // and once more for the single point left over.
    for (int i = 0; i < 1280; ++i)
        DebugRender::Draw(Point(float(i) / 1280.0f, 0.5f));
    DebugRender::Display();
    EXPECT_EQ(Counts(pointPrim), (std::vector<int>{1279, 1}));
    for (const Batch& b : Batches())
        EXPECT_EQ(b.mask, 5u) << "positions and colours";
    // A 2D point has only x and y; its third coordinate is filled in as 1.
    EXPECT_FLOAT_EQ(Batches()[0].vertices[0].values[kFatPosition + 2], 1.0f);
}

TEST_F(LegacyDebugRender, LinesDrawNarrowestFirstSettingEachWidthOnce)
{
    // Queued out of order. The end's x is width / 4, which marks each line: the narrowest ends at
    // 0.25, so finding that value in the first batch proves that width 1 was drawn first.
    for (float width : {3.0f, 1.0f, 2.0f}) {
        DebugRender::Line2D line;
        line.x1 = width / 4;
        line.y1 = 1;
        line.w = width;
        DebugRender::Draw(line, "");
    }
    DebugRender::Display();
    const auto widths = RglKit::CallsOf("setLineWidth");
    ASSERT_EQ(widths.size(), 4u) << "three widths and the one put back";
    EXPECT_EQ(widths[0][0], 1.0);
    EXPECT_EQ(widths[1][0], 2.0);
    EXPECT_EQ(widths[2][0], 3.0);
    // A change of width ends the batch, so each line arrives alone with its two vertices.
    EXPECT_EQ(Counts(linePrim), (std::vector<int>{2, 2, 2}));
    EXPECT_FLOAT_EQ(Batches()[0].vertices[1].values[kFatPosition], 0.25f);
}

TEST_F(LegacyDebugRender, SpheresAreSixteenTriangleDiscsFacingTheCamera)
{
    // A camera turned a quarter about y: its right is (0, 0, -1) in the world, its up (0, 1, 0).
    gModelview = matrix4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
    DebugRender::Sphere sphere;
    sphere.centre = vector3(1, 2, 3);
    sphere.radius = 2;
    sphere.colour = vector4(0, 1, 0, 1);
    DebugRender::Draw(sphere, "");
    DebugRender::Display();
    // 16 triangles x 3 vertices, all in one batch.
    ASSERT_EQ(Counts(trianglePrim), std::vector<int>{48});
    const std::vector<FatVertex>& v = Batches().back().vertices;
    // Vertex 0 is the centre (1, 2, 3); vertex 1 is the first rim point, the centre plus the
    // radius 2 along up, which gives (1, 4, 3).
    const float* first = v[1].values;
    EXPECT_NEAR(first[0], 1.0f, 1e-5f) << "a = 0 is straight up";
    EXPECT_NEAR(first[1], 4.0f, 1e-5f);
    for (int t = 0; t < 16; ++t) {
        EXPECT_FLOAT_EQ(v[size_t(3 * t)].values[0], 1.0f) << "each starts at the centre";
        for (int k = 1; k <= 2; ++k) {
            const float* p = v[size_t(3 * t + k)].values;
            // The camera looks along the world's x axis, so a disc that faces it keeps the
            // centre's x at every rim point, and the radius shows in y and z alone.
            EXPECT_NEAR(p[0], 1.0f, 1e-5f) << "no part along the view direction";
            EXPECT_NEAR(std::hypot(p[1] - 2.0f, p[2] - 3.0f), 2.0f, 1e-5f);
        }
        if (t > 0) {
            // The first rim point of a triangle is the last one of the triangle before it: 3t + 1
            // against 3t - 1. A gap would show as a missing slice.
            EXPECT_FLOAT_EQ(v[size_t(3 * t + 1)].values[2], v[size_t(3 * t - 1)].values[2]) << "rim continues";
        }
    }
    // Vertex 5 closes the second triangle, two steps of pi / 8 from the top, that is 45 degrees.
    // Right is -z here, so z falls from 3 to 3 - 2 x 0.7071 = 1.586.
    EXPECT_NEAR(v[5].values[2], 3.0f - 2.0f * std::sin(2 * 0.3926991f), 1e-5f) << "turning towards the right";
}

// ---- Texts ----------------------------------------------------------------------------------------

TEST_F(LegacyDebugRender, TextsPrintInTheirFontsCutAndProjectedAndWideThreeDTextsAreOnlyQueued)
{
    // Typefaces from the test glyph source: "default" 10 texels high, "mono" 20; their pages go
    // before the registry.
    auto fonts = std::make_unique<LegacyFontKit::BuiltFonts>(
        FontSystem::FontNameMap{{"default", "data:Face10"}, {"mono", "data:Mono20"}},
        std::vector<std::string>{"default", "mono"});
    DebugRender::Text3D text;
    text.position = vector3(0.5f, -0.5f, 0);
    std::memset(text.text, 'x', sizeof text.text);  // no terminator left
    text.verticalOffset = 0.1f;
    text.font = "mono";
    text.colour = vector4(1, 0.5f, 0, 1);
    DebugRender::Draw(text, "");
    DebugRender::WText3D wide;
    // Accepted into the channel's queue but, as the count of quad batches below shows, not
    // printed.
    DebugRender::Draw(wide, "");
    EXPECT_EQ(debug.channel("")->wtexts3D.size(), 1u);
    DebugRender::Text2D plain;
    plain.x = 0.1f;
    std::strcpy(plain.text, "plain");
    plain.colour = vector4(0, 1, 0, 1);
    plain.justification = FontSystem::Right;
    DebugRender::Draw(plain, "");
    DebugRender::Display();

    struct Printed {
        const char* what;
        int glyphs;
        float x, y, height;
    };
    float plainWidth = 0;
    // The test glyphs are 4 + code % 8 texels wide. For "plain" that is 4 + 8 + 5 + 5 + 10 = 32
    // texels, or 32 / 1024 = 0.03125 of the screen's width.
    for (const char* c = "plain"; *c != 0; ++c)
        plainWidth += float(4 + *c % 8) / 1024.0f;
    // Positions are cut down to whole pixels of a 1024 x 768 screen. The 3D text at (0.5, -0.5)
    // projects to (0.75, 0.25); with the offset 0.1 its y is 0.35 x 768 = 268.8, cut to 268. The
    // right-justified text starts at (0.1 - 0.03125) x 1024 = 70.4, cut to 70.
    const Printed expected[] = {
        // The 3D text at its projected point, cut to 127 characters, in its font.
        {"3D", 127, 0.75f, std::floor(0.35f * 768.0f) / 768.0f, 20.0f / 768.0f},
        // The 2D text in "default" (no font named), right-justified.
        {"2D", 5, std::floor((0.1f - plainWidth) * 1024.0f) / 1024.0f, 0.0f, 10.0f / 768.0f},
    };
    // Pointers into Batches(), good only while nothing more is drawn.
    std::vector<const Batch*> quads;
    for (const Batch& b : Batches())
        if (b.type == quadPrim)
            quads.push_back(&b);
    ASSERT_EQ(quads.size(), 2u) << "the wide 3D text is not drawn";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].what);
        const std::vector<FatVertex>& v = quads[i]->vertices;
        // Four vertices a glyph, so the number of vertices tells how many characters were printed.
        ASSERT_EQ(v.size(), size_t(4 * expected[i].glyphs));
        EXPECT_FLOAT_EQ(v[0].values[0], expected[i].x);
        EXPECT_FLOAT_EQ(v[0].values[1], expected[i].y);
        EXPECT_NEAR(v[2].values[1] - v[0].values[1], expected[i].height, 1e-6f) << "the font's height";
    }
    EXPECT_TRUE(debug.channel("")->wtexts3D.empty()) << "cleared with the channel";
    // Black while the 3D texts print, each text in its colour.
    const auto colours = RglKit::CallsOf("setVertexColour");
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours[0], (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(colours[1], (std::vector<double>{1, 0.5, 0, 1}));
    EXPECT_NE(std::find(colours.begin(), colours.end(), std::vector<double>{0, 1, 0, 1}), colours.end());
    EXPECT_EQ(FontSystem::instance()->printCount(), 2);
    fonts.reset();
    TextureRegistry::release();
}

// A Lua configuration with the library under test, which is taken out again in the destructor. The
// result is checked with EXPECT because the ASSERT macros return from the function and cannot be
// used in a constructor.
struct LuaState {
    LuaConfig config{"legacy debugrender test"};
    LuaState()
    {
        // The scripts below need both standard libraries: strrep for the long text and error for
        // the last check.
        config.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        EXPECT_TRUE(config.RegisterLibrary("debugrender"));
    }
    ~LuaState() { config.DeRegisterLibrary("debugrender"); }
};

TEST_F(LegacyDebugRender, TheLuaLibraryHasFourFunctions)
{
    LuaState lua;
    ASSERT_TRUE(lua.config.RunString("dr_text2d('hud', 0.25, 0.75, strrep('a', 300), 255, 128, 0)", false));
    // The pointer is used again after dr_clear, which empties the channel but leaves it in place.
    const Imp::Frame* hud = debug.channel("hud");
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->texts2D.size(), 1u);
    const DebugRender::Text2D& text = hud->texts2D[0];
    EXPECT_EQ(std::string(text.text), std::string(127, 'a'));
    // Colours are divided by 256 and not by 255: 255 / 256 = 0.99609375 and 128 / 256 = 0.5. No
    // alpha is passed, and it becomes 1.
    EXPECT_EQ(text.colour.x, 0.99609375f);
    EXPECT_EQ(text.colour.y, 0.5f);
    EXPECT_EQ(text.colour.z, 0.0f);
    EXPECT_EQ(text.colour.w, 1.0f);
    EXPECT_EQ(text.justification, 0);
    EXPECT_EQ(text.font, nullptr);

    ASSERT_TRUE(lua.config.RunString("dr_setdisplay('hud', 0) dr_setautoclear('hud', 0)", false));
    EXPECT_FALSE(debug.GetDisplay("hud"));
    EXPECT_FALSE(debug.GetAutoClear("hud"));
    ASSERT_TRUE(lua.config.RunString("dr_clear('hud')", false));
    EXPECT_TRUE(hud->texts2D.empty());
    ASSERT_TRUE(lua.config.RunString(
        "absent = (dr_sphere == nil and dr_line == nil and dr_cylinder == nil and dr_setfilters == nil "
        "and dr_getfilters == nil) and 1 or 0",
        false));
    // RunString only answers whether the script ran, so a wrong value in `absent` is turned into a
    // Lua error to make it visible here.
    ASSERT_TRUE(lua.config.RunString("if absent ~= 1 then error('more than four functions') end", false));
}

}  // namespace
