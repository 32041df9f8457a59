// The legacy fonts without a device: the glyph page packer, character sets and the system glyph
// source, glyphs built from a test glyph source into pages, printing and compiling through a
// capturing table (snapping, batches under the renderer's vertex limit, runs by page and colour),
// clip rectangles, and bitmap fonts (resolution classes, the typefaces tried, system-font names,
// styles declared and missing, bad files); the font system's fonts, narrow strings, colour and
// style markup, lines of marked-up labels and the render states of text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/ClipRect.h"
#include "Source/Render/Objects/CompiledText.h"
#include "Source/Render/Objects/FontGlyphRenderer.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/RectanglePacker.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TypefaceExtended.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using LegacyTextureKit::LegacyTextureTest;
using LegacyTextureKit::Uploads;

// One request to a packer and its expected answer. The position is compared only when the request
// is accepted, so the zeros in refused steps are fillers.
struct Placed {
    unsigned long w, h;
    bool accepted;
    unsigned long x, y;
};

// Plays the steps in order on one packer. Each placement depends on those before it, so a wrong
// acceptance ends the run instead of producing errors that merely follow from it.
void ExpectPlacements(RectanglePacker& packer, const std::vector<Placed>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        // 999 lies outside the pages used here, so an accepted rectangle whose position was not
        // written is noticed.
        unsigned long x = 999, y = 999;
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_EQ(packer.AddRectangle(steps[i].w, steps[i].h, x, y), steps[i].accepted);
        if (steps[i].accepted) {
            EXPECT_EQ(x, steps[i].x);
            EXPECT_EQ(y, steps[i].y);
        }
    }
}

TEST(GlyphPacker, FillsTheLeftEdgeDownwardThenTheLeastUsedRows)
{
    RectanglePacker page(256, 256);
    // After two rectangles of 30 rows the left edge has 256 - 60 = 196 rows left, too few for 200,
    // so the 10 x 200 goes beside them at x = 20. The two refused steps are each one texel larger
    // than the page in one direction.
    ExpectPlacements(page, {{20, 30, true, 0, 0},
                            {20, 30, true, 0, 30},
                            {257, 1, false, 0, 0},
                            {1, 257, false, 0, 0},
                            // Every window of 200 rows reaches the 20 used at the top: the topmost wins.
                            {10, 200, true, 20, 0},
                            // Rows 200 on are unused: the first window of 50 of them.
                            {5, 50, true, 0, 200}});
    // The furthest texels used: the tall rectangle ends at 20 + 10 = 30 across, the last one at
    // 200 + 50 = 250 down.
    EXPECT_EQ(page.right(), 30u);
    EXPECT_EQ(page.bottom(), 250u);
    // What the rows gained: the tall one also takes the empty left part of rows 60 to 199.
    EXPECT_EQ(page.freeArea(), 256u * 256u - 2u * 600u - (60u * 10u + 140u * 30u) - 250u);
}

TEST(GlyphPacker, RefusesByFreeAreaAndByRoomLeftInTheRows)
{
    // 10 texels are free: a 4 x 4 fits the page's sides but not its free area.
    RectanglePacker small(10, 10);
    // The 10 x 9 takes 90 of 100 texels, and a 4 x 4 needs 16. The refusal changes nothing: the 10
    // x 1 still fits the last row, and after it even a single texel is refused.
    ExpectPlacements(small, {{10, 9, true, 0, 0}, {4, 4, false, 0, 0}, {10, 1, true, 0, 9}, {1, 1, false, 0, 0}});
    EXPECT_EQ(small.freeArea(), 0u);

    // Enough area, but no window of two rows has two texels free.
    RectanglePacker rows(4, 4);
    // Four rows of 3 leave 4 texels, exactly the area of a 2 x 2, but they form one column at x =
    // 3. The refused square leaves that column free for the 1 x 4.
    ExpectPlacements(rows, {{3, 1, true, 0, 0}, {3, 1, true, 0, 1}, {3, 1, true, 0, 2}, {3, 1, true, 0, 3},
                            {2, 2, false, 0, 0}, {1, 4, true, 3, 0}});
}

TEST(GlyphSource, CharacterSetsByNameAndTheSystemSourceMakesNoFonts)
{
    // Names match whole and in either case: "ANSIX" and "ANS" are not "ANSI". An unknown, empty or
    // null name gives -1, which cannot be confused with ANSI's 0.
    const std::vector<std::pair<const char*, int>> cases = {
        {"ANSI", 0},      {"ansi", 0},      {"Default", 1},  {"SYMBOL", 2},    {"ShiftJIS", 128}, {"HANGEUL", 129},
        {"HANGUL", 129},  {"GB2312", 134},  {"CHINESEBIG5", 136}, {"OEM", 255}, {"JOHAB", 130},   {"HEBREW", 177},
        {"ARABIC", 178},  {"GREEK", 161},   {"TURKISH", 162}, {"VIETNAMESE", 163}, {"THAI", 222}, {"EASTEUROPE", 238},
        {"russian", 204}, {"MAC", 77},      {"BALTIC", 186}, {"", -1},         {"ANSIX", -1},     {"ANS", -1}};
    for (const auto& [name, value] : cases)
        EXPECT_EQ(FontGlyphRenderer::QueryCharSet(name), value) << name;
    EXPECT_EQ(FontGlyphRenderer::QueryCharSet(nullptr), -1);

    // This platform's GDI draws no text: no font, so every query of the index fails.
    unsigned long ascent = 7, descent = 7, w = 0, h = 0;
    EXPECT_EQ(FontGlyphRenderer::i()->NewFont("Verdana", 14, false, false, 0, ascent, descent), -1);
    EXPECT_FALSE(FontGlyphRenderer::i()->QueryGlyphSize(-1, L'A', w, h));
    unsigned char image[4] = {};
    EXPECT_FALSE(FontGlyphRenderer::i()->BuildGlyphImage(0, L'A', image));
    TypefaceExtended face(1024.0f, 768.0f);
    // A failed request leaves the typeface usable but empty: index -1, null for a glyph, and no
    // page made.
    EXPECT_FALSE(face.SetSystemFont("Verdana", 14, false, false, 0));
    EXPECT_EQ(face.fontIndex(), -1);
    EXPECT_EQ(face.getGlyph(L'A'), nullptr);
    EXPECT_EQ(face.pageCount(), 0);
}

using LegacyFontKit::TestGlyphSource;

// Puts a test glyph source in the place of the system's for the length of a case, so that glyph
// sizes are known and the number of images built can be counted.
class BuiltGlyphs : public LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        FontGlyphRenderer::install(&mSource);
    }
    void TearDown() override
    {
        // Null brings back the platform's own source. mSource is a member and ends with the
        // fixture, so the renderer must not keep pointing to it.
        FontGlyphRenderer::install(nullptr);
        LegacyTextureTest::TearDown();
    }
    static std::vector<std::vector<double>> SubUploads() { return RglKit::CallsOf("setSubTextureData"); }
    // A glyph is 4 + code % 8 texels wide and, in the size 10 used here, 10 high: 'A' (65) is 5 x
    // 10, 'B' is 6 x 10. The numbers expected by the cases below follow from this.
    TestGlyphSource mSource;
};

TEST_F(BuiltGlyphs, AGlyphIsPackedOnAnAlphaPageAndUploadedWhereItWasPlaced)
{
    {
        // The block ends the typeface's life before the last check, which looks for its font,
        // index 0, among those the source was told to delete.
        TypefaceExtended face(1024.0f, 768.0f);
        ASSERT_TRUE(face.SetSystemFont("Face", 10, false, false, 0));
        const Glyph* a = face.getGlyph(L'A');  // 'A' is 65: 5 x 10
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(face.pageCount(), 1);
        // The one full upload is the empty 256 x 256 page. The glyph's own texels follow as a
        // partial upload, which SubUploads collects.
        ASSERT_EQ(Uploads().size(), 1u);
        EXPECT_EQ(Uploads()[0].format, uint32_t(alpha));
        EXPECT_EQ(Uploads()[0].width, 256);
        EXPECT_EQ(Uploads()[0].height, 256);
        EXPECT_FALSE(Uploads()[0].texels);
        EXPECT_EQ(a->code, L'A');
        EXPECT_EQ(a->page, 0);
        EXPECT_EQ(a->x, 0u);
        EXPECT_EQ(a->y, 0u);
        EXPECT_EQ(a->width, 5u);
        EXPECT_EQ(a->height, 10u);
        // A glyph carries two scales: its part of the 256-texel page for texture coordinates, and
        // its part of the 1024 x 768 screen for the quad's size.
        EXPECT_FLOAT_EQ(a->texWidth, 5.0f / 256.0f);
        EXPECT_FLOAT_EQ(a->texHeight, 10.0f / 256.0f);
        EXPECT_FLOAT_EQ(a->screenWidth, 5.0f / 1024.0f);
        EXPECT_FLOAT_EQ(a->screenHeight, 10.0f / 768.0f);
        EXPECT_FLOAT_EQ(face.getHeight(), 10.0f / 768.0f);

        // The second goes below the first; asking again builds nothing.
        const Glyph* b = face.getGlyph(L'B');
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x, 0u);
        EXPECT_EQ(b->y, 10u);
        EXPECT_FLOAT_EQ(b->texTop, 10.0f / 256.0f);
        // The same pointer comes back, and the source still counts two images, one for each
        // letter.
        EXPECT_EQ(face.getGlyph(L'A'), a);
        EXPECT_EQ(mSource.images, 2);
        const auto subs = SubUploads();
        ASSERT_EQ(subs.size(), 2u);
        // format, level, x, y, z, width, height, depth
        EXPECT_EQ(subs[1][2], 0.0);
        // 'B' is uploaded at the place the packer gave it, x 0 and y 10, in its own size of 6 x 10
        // and not as a whole page.
        EXPECT_EQ(subs[1][3], 10.0);
        EXPECT_EQ(subs[1][5], 6.0);
        EXPECT_EQ(subs[1][6], 10.0);
    }
    EXPECT_EQ(mSource.deleted, std::vector<int>{0});
}

TEST_F(BuiltGlyphs, AGlyphThatCannotBeDrawnLeavesNoPageAndFallsBackToTheQuestionMark)
{
    TypefaceExtended face(1024.0f, 768.0f);
    ASSERT_TRUE(face.SetSystemFont("Face", 10, false, false, 0));
    // Too wide for the source and unable to draw: nothing, and no page made for it.
    EXPECT_EQ(face.getGlyph(wchar_t(0x400)), nullptr);
    EXPECT_EQ(face.getGlyph(L'W'), nullptr);
    EXPECT_EQ(face.pageCount(), 0);
    EXPECT_TRUE(Uploads().empty());
    const Glyph* question = face.getGlyph(L'?');
    ASSERT_NE(question, nullptr);
    // The question mark stands in only once it has a glyph: the same 'W' gave null above, before
    // '?' was built. No second page is made for the failed letter.
    EXPECT_EQ(face.getGlyph(L'W'), question);
    EXPECT_EQ(face.pageCount(), 1);
}

TEST_F(BuiltGlyphs, AFullPageStartsAnotherAndCharactersBeyondSixteenBitsKeepTheirGlyphs)
{
    TypefaceExtended face(1024.0f, 768.0f);
    ASSERT_TRUE(face.SetSystemFont("Face", 10, false, false, 0));
    // 11 x 10 glyphs (code % 8 == 7): 25 rows of 23 fit a page, the next starts another.
    int built = 0;
    // Steps of 8 keep code % 8 at 7, so the glyphs are all 11 wide. 256 / 11 gives 23 to a row and
    // 256 / 10 gives 25 rows: 575 fill the first page, and the 576th has to open the second.
    for (wchar_t c = 0x10007; built < 25 * 23 + 1; c += 8, ++built)
        ASSERT_NE(face.getGlyph(c), nullptr);
    EXPECT_EQ(face.pageCount(), 2);
    EXPECT_EQ(face.packerCount(), 2u);
    // A character above 16 bits is kept under its own code: asked again, it is not built again.
    const wchar_t astral = static_cast<wchar_t>(0x10041);
    // The low 16 bits of 0x10041 are 0x41, the code of 'A'; a key cut to 16 bits would mix the two
    // up. The loop above did not build this character, as its codes differ from it by no multiple
    // of 8.
    const Glyph* first = face.getGlyph(astral);
    ASSERT_NE(first, nullptr);
    const int images = mSource.images;
    EXPECT_EQ(face.getGlyph(astral), first);
    EXPECT_EQ(mSource.images, images);
}

// A table that keeps each drawn primitive's vertices, the vertex colours set and texture binds.
struct Captured {
    std::vector<int> counts;
    std::vector<FatVertex> vertices;
    std::vector<vector4> colours;
    vector4 current{1, 1, 1, 1};
};
// The table's functions below are lambdas that capture nothing, so what they record has to live in
// a static that they can reach.
Captured& Capture()
{
    static Captured captured;
    return captured;
}
rndTable CapturingTable()
{
    rndTable table = LegacyTextureKit::RecordingTable();
    // The record is shared, so making a new table also forgets what earlier ones drew and sets the
    // current colour back to white.
    Capture() = Captured{};
    table.renderPrimitive = [](PrimitiveType kind, int count, const FatVertex* vertices, unsigned int format) {
        // Text is drawn as quads with a 2-D position and a texture coordinate. The vertices carry
        // no colour; it arrives through setVertexColour, which is recorded apart.
        EXPECT_EQ(kind, quadPrim);
        EXPECT_EQ(format, kVertexPosition2 | kVertexUV0);
        Capture().counts.push_back(count);
        // The vertices are copied out, since the pointer need not stay valid after the call.
        Capture().vertices.insert(Capture().vertices.end(), vertices, vertices + count);
    };
    table.setVertexColour = [](const vector4& c) {
        Capture().current = c;
        Capture().colours.push_back(c);
    };
    // Answers the colour last set, so that text which reads the colour first and sets it back
    // afterwards can be checked for restoring it.
    table.getVertexColour = []() -> vector4 { return Capture().current; };
    return table;
}

TEST_F(BuiltGlyphs, PrintingSnapsToPixelsAndDrawsLongRunsInBatchesTheRendererAccepts)
{
    TypefaceExtended face(1024.0f, 768.0f);
    ASSERT_TRUE(face.SetSystemFont("Face", 10, false, false, 0));
    rndTable table = CapturingTable();
    // 0.30049 of 1024 is 307.7, which snaps down to texel 307; 0.5 of 768 is already whole at 384.
    // The limit of 10 characters is more than the string has, and its end stops the print after
    // two quads.
    face.print(&table, 0.30049f, 0.5f, vector4(1, 0, 0, 0.5f), L"AB", 10);
    ASSERT_EQ(Capture().counts, std::vector<int>{8});
    EXPECT_FLOAT_EQ(Capture().vertices[0].values[0], 307.0f / 1024.0f);
    EXPECT_FLOAT_EQ(Capture().vertices[0].values[1], 384.0f / 768.0f);
    // The second glyph starts at the first one's width.
    EXPECT_FLOAT_EQ(Capture().vertices[4].values[0], 312.0f / 1024.0f);
    // Texture rows turn: the quad's bottom takes the glyph's last row.
    EXPECT_FLOAT_EQ(Capture().vertices[0].values[kFatUV + 1], 10.0f / 256.0f);
    EXPECT_FLOAT_EQ(Capture().vertices[3].values[kFatUV + 1], 0.0f);
    // Two colours were set: the red of the call, then the white that was current before it. Only
    // white has a green part, which is what the second check looks for.
    ASSERT_EQ(Capture().colours.size(), 2u);
    EXPECT_EQ(Capture().colours[0].x, 1.0f);
    EXPECT_EQ(Capture().colours[1].y, 1.0f);

    // 600 glyphs of one page: 511 quads and then 89, never 2048 vertices in one call.
    std::wstring text(600, L'A');
    // The record is emptied so that the counts below belong to the long text alone. 511 quads are
    // 2044 vertices and the other 89 are 356, whether the text is printed directly or compiled
    // first.
    Capture() = Captured{};
    face.print(&table, 0.0f, 0.0f, vector4(1, 1, 1, 1), text.c_str(), 2048);
    EXPECT_EQ(Capture().counts, (std::vector<int>{2044, 356}));
    CompiledText compiled;
    vector4 white(1, 1, 1, 1);
    face.compile(compiled, 0.0f, 0.0f, white, text.c_str(), 600);
    Capture() = Captured{};
    compiled.print(&table);
    EXPECT_EQ(Capture().counts, (std::vector<int>{2044, 356}));
}

TEST_F(BuiltGlyphs, CompiledRunsGroupByTypefacePageAndColourAlphaIncluded)
{
    TypefaceExtended face(1024.0f, 768.0f), other(1024.0f, 768.0f);
    ASSERT_TRUE(face.SetSystemFont("Face", 10, false, false, 0));
    ASSERT_TRUE(other.SetSystemFont("Other", 10, false, false, 0));
    CompiledText compiled;
    // red and faintRed differ in alpha alone, so they share a run only if alpha is left out of the
    // comparison.
    vector4 red(1, 0, 0, 1), faintRed(1, 0, 0, 0.5f), green(0, 1, 0, 1);
    face.compile(compiled, 0.1f, 0.1f, red, L"AB", 2);
    face.compile(compiled, 0.1f, 0.2f, red, L"C", 1);
    face.compile(compiled, 0.1f, 0.3f, faintRed, L"D", 1);
    face.compile(compiled, 0.1f, 0.3f, green, L"", 1);
    face.compile(compiled, 0.1f, 0.3f, green, L"E", 0);
    other.compile(compiled, 0.1f, 0.4f, green, L"A", 1);
    // The run of faces is keyed by the typeface's address, so the same page number and colour in
    // another typeface stay apart.
    ASSERT_EQ(compiled.faces().size(), 2u);
    const CompiledText::Pages& pages = compiled.faces().at(&face);
    ASSERT_EQ(pages.size(), 1u);
    const CompiledText::Runs& runs = pages.at(0);
    ASSERT_EQ(runs.size(), 2u);
    // "AB" and "C" were compiled separately but join in one red run: 3 glyphs of 4 vertices. The
    // empty string and the length of 0 add nothing, so this typeface has no green run.
    EXPECT_EQ(runs.at(red).size(), 12u);
    EXPECT_EQ(runs.at(faintRed).size(), 4u);
    // One typeface's runs: faint red before red (ordered by red, green, blue, alpha), the colour
    // restored after each.
    CompiledText one;
    face.compile(one, 0.1f, 0.1f, red, L"ABC", 3);
    face.compile(one, 0.1f, 0.3f, faintRed, L"D", 1);
    rndTable table = CapturingTable();
    one.print(&table);
    EXPECT_EQ(Capture().counts, (std::vector<int>{4, 12}));
    ASSERT_GE(Capture().colours.size(), 4u);
    // The colours set are faint red, white, red, white: entry 0 has alpha 0.5, and entry 1 is the
    // white put back between the runs.
    EXPECT_EQ(Capture().colours[0].w, 0.5f);
    EXPECT_EQ(Capture().colours[1].w, 1.0f);
    EXPECT_EQ(Capture().current.x, 1.0f);
    EXPECT_EQ(Capture().current.y, 1.0f);
    compiled.clear();
    EXPECT_TRUE(compiled.empty());
}

// A box in fractions of the viewport with y pointing up (top is normally the larger), a viewport
// in pixels, and the scissor expected as x, y, width, height.
struct ClipCase {
    float left, top, right, bottom;
    int vx, vy, vw, vh;
    std::vector<double> scissor;
};

TEST(ClipRects, ScissorTheViewportsPartAndPutTheTestBack)
{
    // Static because the table's functions capture nothing; the loop sets them before each use.
    static int viewport[4];
    static bool scissorOn;
    // In the third case the viewport's origin counts too: x = 10 + 0.1 * 100 = 20 and y = 20 + 0.5
    // * 50 = 45, with a size of 0.2 * 100 by 0.4 * 50. The last case would have sizes of -10 and
    // -40, which glScissor rejects; they become 0.
    const std::vector<ClipCase> cases = {
        {0, 1, 1, 0, 0, 0, 1024, 768, {0, 0, 1024, 768}},
        {0.25f, 0.75f, 0.75f, 0.25f, 0, 0, 1024, 768, {256, 192, 512, 384}},
        {0.1f, 0.9f, 0.3f, 0.5f, 10, 20, 100, 50, {20, 45, 20, 20}},
        // Upside down: an empty box, not one wrapped around.
        {0.5f, 0.2f, 0.4f, 0.6f, 0, 0, 100, 100, {50, 60, 0, 0}},
    };
    rndTable table = RglKit::MakeTable();
    table.getViewport = [](int* x, int* y, int* w, int* h) {
        *x = viewport[0];
        *y = viewport[1];
        *w = viewport[2];
        *h = viewport[3];
    };
    // Accepts the scissor test alone, capability 59, and answers its earlier value, which a clip
    // rectangle needs to put the test back at its end.
    table.setCap = [](unsigned int cap, bool on) -> bool {
        EXPECT_EQ(cap, 59u);
        const bool previous = scissorOn;
        scissorOn = on;
        RglKit::Calls().push_back(RglKit::Call{"setCap", {double(cap), on ? 1.0 : 0.0}});
        return previous;
    };
    // ClipBegin and ClipEnd take no table and work on the one set here. It is a local, so it is
    // taken out again at the end of the case.
    Core::setTable(&table);
    for (const ClipCase& c : cases) {
        // Starts each case with an empty record; otherwise the check for exactly one scissor call
        // would count those of the cases before it.
        RglKit::ResetAnswers();
        viewport[0] = c.vx;
        viewport[1] = c.vy;
        viewport[2] = c.vw;
        viewport[3] = c.vh;
        scissorOn = false;
        ClipRect clip;
        EXPECT_FALSE(clip.isSet());
        clip.Set(c.left, c.top, c.right, c.bottom);
        EXPECT_TRUE(clip.isSet());
        clip.ClipBegin();
        EXPECT_TRUE(scissorOn);
        ASSERT_EQ(RglKit::CallsOf("scissor").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("scissor")[0], c.scissor);
        clip.ClipEnd();
        EXPECT_FALSE(scissorOn);
    }
    // Nested, the outer state comes back last.
    scissorOn = false;
    // The outer rectangle finds the test off and the inner one finds it on. Ending the inner one
    // therefore leaves it on, and only the outer one's end switches it off.
    ClipRect outer, inner;
    outer.ClipBegin();
    inner.ClipBegin();
    inner.ClipEnd();
    EXPECT_TRUE(scissorOn);
    outer.ClipEnd();
    EXPECT_FALSE(scissorOn);
    Core::setTable(nullptr);
}

// ---- Bitmap fonts ----

struct ClassCase {
    int width, height, effective, resolution;
};

TEST(FontClasses, TheEffectiveWidthAndItsStandardClass)
{
    // The effective width is the smaller of the width and 4/3 of the height, cut to a whole
    // number: 1920 x 1080 gives 1440, 320 x 200 gives 266. Its class is the largest standard width
    // not above it, so 1440 is 1280 and 1919 is 1600, but never less than 640.
    const std::vector<ClassCase> cases = {{1920, 1080, 1440, 1280}, {1280, 1024, 1280, 1280}, {1024, 768, 1024, 1024},
                                          {800, 600, 800, 800},     {639, 480, 639, 640},    {320, 200, 266, 640},
                                          {2560, 1600, 2133, 2048}, {1600, 1200, 1600, 1600}, {1919, 1440, 1919, 1600},
                                          {1920, 1440, 1920, 1920}};
    for (const ClassCase& c : cases) {
        EXPECT_EQ(BitmapFont::effectiveWidth(c.width, c.height), c.effective) << c.width << " x " << c.height;
        EXPECT_EQ(BitmapFont::resolutionClass(c.effective), c.resolution) << c.effective;
    }
}

struct NameCase {
    const char* name;
    const char* face;
    unsigned int size;
    int charset;
};

TEST(FontClasses, SystemFontNamesGiveFaceSizeAndCharacterSet)
{
    // The size is the last run of digits, so the 2 in "Font2Bold12greek" stays in the face.
    // Without digits the size is 12, and an unknown ending such as ".tgf" gives character set 0.
    // Nine digits of a long number are kept, which still fits 32 bits.
    const std::vector<NameCase> cases = {{"Verdana14RUSSIAN", "Verdana", 14, 204},
                                         {"Arial", "Arial", 12, 0},
                                         {"Times New Roman10", "Times New Roman", 10, 0},
                                         {"Font2Bold12greek", "Font2Bold", 12, 161},
                                         {"Tahoma8NOSUCHSET", "Tahoma", 8, 0},
                                         {"data:fonts/Verdana14.tgf", "data:fonts/Verdana", 14, 0},
                                         {"", "", 12, 0},
                                         {"Huge123456789012345", "Huge", 123456789, 0}};
    for (const NameCase& c : cases) {
        const BitmapFont::SystemFont font = BitmapFont::parseSystemFontName(c.name);
        EXPECT_EQ(font.face, c.face) << c.name;
        EXPECT_EQ(font.size, c.size) << c.name;
        EXPECT_EQ(font.charset, c.charset) << c.name;
    }
}

// A face of one 16 x 16 alpha page and a glyph for 'A' and '?'.
TGFWrite::Face SmallFace(const std::string& name)
{
    TGFWrite::Face face;
    face.name = name;
    TGFWrite::Page page;
    page.width = 16;
    page.height = 16;
    page.pixels.assign(16 * 16, 255);
    face.pages.push_back(page);
    // '?' is included because it is the glyph that stands in for a missing character.
    for (const uint16_t code : {uint16_t('A'), uint16_t('?')}) {
        TGFWrite::Glyph g;
        g.code = code;
        g.width = 8;
        g.height = 8;
        g.advance = 8;
        face.glyphs.push_back(g);
    }
    return face;
}

// Writes small font files for BitmapFont to load, with the test glyph source installed unless a
// case takes it away. A font can declare bold without holding a bold typeface, which is how the
// fallback is reached.
class BitmapFonts : public BuiltGlyphs {
protected:
    std::string WriteFont(const std::string& name, const std::vector<std::string>& faces, bool bold = false)
    {
        TGFWrite::Font font;
        font.bold = bold;
        for (const std::string& face : faces)
            font.faces.push_back(SmallFace(face));
        return WriteFont(name, font);
    }
    std::string WriteFont(const std::string& name, const TGFWrite::Font& font)
    {
        Write(name, TGFWrite::Write(font));
        return "data:" + name;
    }
    // The system glyph source: this platform's, which makes no fonts.
    static void WithoutSystemFonts() { FontGlyphRenderer::install(nullptr); }
};

TEST_F(BitmapFonts, TheClassAndEachSmallerOneAreTriedDownTo640)
{
    const std::string file = WriteFont("classes.tgf", {"Normal_1600", "Normal_800", "Normal_640"});
    BitmapFont font;
    // 1920 x 1080 is class 1280. Normal_1280 and Normal_1024 are looked for in vain and Normal_800
    // is found; Normal_1600 is in the file but lies above the class and is passed over.
    ASSERT_TRUE(font.load(file, 1920, 1080));
    EXPECT_EQ(font.resolution(), 1280);
    ASSERT_NE(font.getNormalTypeface(), nullptr);
    EXPECT_EQ(font.getNormalTypeface()->name(), "Normal_800");
    // Only the chosen typeface stays.
    EXPECT_EQ(font.typefaceCount(), 1u);
    // A style the file lacks: every class from 1280 down was looked up, each remembered as missing.
    EXPECT_EQ(font.findBestTypeface("Bold"), nullptr);
    // The chosen normal typeface plus four names remembered as missing: Bold at 1280, 1024, 800
    // and 640.
    EXPECT_EQ(font.typefaceCount(), 5u);

    BitmapFont small;
    ASSERT_TRUE(small.load(file, 400, 300));
    EXPECT_EQ(small.resolution(), 640);
    EXPECT_EQ(small.getNormalTypeface()->name(), "Normal_640");

    // Nothing at or below the class: the first typeface of the file.
    const std::string high = WriteFont("high.tgf", {"Normal_2048", "Normal_1600"});
    BitmapFont first;
    ASSERT_TRUE(first.load(high, 1024, 768));
    EXPECT_EQ(first.getNormalTypeface()->name(), "Normal_2048");
}

TEST_F(BitmapFonts, ADeclaredStyleWithoutATypefaceIsBuiltOrFallsBackToTheNormalOne)
{
    const std::string file = WriteFont("bold.tgf", {"Normal_640"}, true);
    {
        WithoutSystemFonts();
        BitmapFont font;
        ASSERT_TRUE(font.load(file, 640, 480));
        EXPECT_TRUE(font.hasNormal());
        EXPECT_FALSE(font.hasBold());
        Typeface* normal = font.getNormalTypeface();
        EXPECT_EQ(font.getBoldTypeface(), normal);
        EXPECT_EQ(font.getItalicTypeface(), normal);
        EXPECT_TRUE(font.hasBold());
    }
    FontGlyphRenderer::install(&mSource);
    BitmapFont font;
    ASSERT_TRUE(font.load(file, 640, 480));
    Typeface* bold = font.getBoldTypeface();
    ASSERT_NE(bold, nullptr);
    // With a source that can make fonts, the declared bold gets a typeface of its own, built once
    // and then kept. The letter 'x' is not in the file, so its glyph has to come from that source.
    EXPECT_NE(bold, font.getNormalTypeface());
    EXPECT_EQ(font.getBoldTypeface(), bold);
    EXPECT_NE(bold->getGlyph(L'x'), nullptr);
    // A second system typeface under the same (empty) name keeps the first one working.
    Typeface* underline = font.getUnderlineTypeface();
    ASSERT_NE(underline, nullptr);
    EXPECT_NE(bold->getGlyph(L'y'), nullptr);
}

TEST_F(BitmapFonts, AMissingFileGivesSystemTypefacesFromItsName)
{
    {
        WithoutSystemFonts();
        BitmapFont font;
        // A file that cannot be found does not fail the load. The name is kept for making system
        // typefaces, and without a source that makes fonts each style simply gives null.
        ASSERT_TRUE(font.load("data:Verdana14RUSSIAN", 1024, 768));
        EXPECT_EQ(font.getFilename(), "data:Verdana14RUSSIAN");
        EXPECT_EQ(font.typefaceCount(), 0u);
        EXPECT_FALSE(font.hasNormal());
        EXPECT_EQ(font.getNormalTypeface(), nullptr);
        EXPECT_EQ(font.getBoldTypeface(), nullptr);
    }
    FontGlyphRenderer::install(&mSource);
    BitmapFont font;
    ASSERT_TRUE(font.load("data:Verdana14RUSSIAN", 1024, 768));
    ASSERT_NE(font.getNormalTypeface(), nullptr);
    // Asking again gives the same typeface, and the source's count of fonts made stays at 1.
    EXPECT_EQ(mSource.made, 1);
    EXPECT_EQ(font.getNormalTypeface(), font.getNormalTypeface());
    EXPECT_EQ(mSource.made, 1);
}

TEST_F(BitmapFonts, BadFilesSkipFailingTypefacesAndNameTheFileWhenNothingIsLeft)
{
    // A bold typeface whose page claims more pixels than it has: skipped, the normal one stays.
    TGFWrite::Font font;
    font.bold = true;
    font.faces.push_back(SmallFace("Normal_640"));
    font.faces.push_back(SmallFace("Bold_640"));
    // The page holds 10 pixels but declares 256, the 16 x 16 it should have, so reading it runs
    // out of data.
    font.faces.back().pages[0].pixels.resize(10);
    font.faces.back().pages[0].declaredSize = 256;
    const std::string file = WriteFont("damaged.tgf", font);
    BitmapFont damaged;
    ASSERT_TRUE(damaged.load(file, 640, 480));
    ASSERT_TRUE(damaged.hasNormal());
    EXPECT_FALSE(damaged.hasBold());
    EXPECT_EQ(damaged.typefaceCount(), 1u);

    {
        QvTest::FatalReportsExpected fatal;
        BitmapFont empty;
        // A file without typefaces still loads as true; the failure shows in the report, which
        // names the file, and in the count of 0.
        ASSERT_TRUE(empty.load(WriteFont("empty.tgf", std::vector<std::string>{}), 640, 480));
        EXPECT_TRUE(LegacyTextureKit::Reported("Error: BitmapFont::load: Could not create normal font from (data:empty.tgf)"));
        EXPECT_EQ(empty.typefaceCount(), 0u);
    }

    // Cut anywhere, a file loads the typefaces it holds whole or is reported by name.
    TGFWrite::Font whole;
    whole.faces.push_back(SmallFace("Normal_640"));
    const std::vector<uint8_t> bytes = TGFWrite::Write(whole);
    // Cutting every 7 bytes, from an empty file on, lands in different parts of the format. The
    // reports are cleared for each cut, so that a report found belongs to that cut and not to an
    // earlier one.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        LegacyTextureKit::Reports().clear();
        Write("cut.tgf", std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
        QvTest::FatalReportsExpected fatal;
        BitmapFont cutFont;
        ASSERT_TRUE(cutFont.load("data:cut.tgf", 640, 480));
        if (!cutFont.hasNormal()) {
            EXPECT_TRUE(LegacyTextureKit::Reported("(data:cut.tgf)")) << cut;
        }
    }
}

TEST_F(BitmapFonts, TheProjectsDefaultFontHasNormalAndBoldTypefacesForEveryClass)
{
    std::string folder = LEGACY_DATA_FOLDER;
    // The file paths here use backslashes, so the folder's slashes are turned before it becomes an
    // alias.
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("legacydata", "legacy data", 100, FilePathHD::Create(folder.c_str(), SM_Read)));
    struct Case {
        int width, height;
        const char* normal;
        const char* bold;
    };
    // 1920 x 1080 gives an effective 1440 and so class 1280. 900 x 700 stays at 900, since 4/3 of
    // 700 is 933, and falls to class 800.
    for (const Case& c : {Case{640, 480, "Normal_640", "Bold_640"}, Case{1024, 768, "Normal_1024", "Bold_1024"},
                          Case{1920, 1080, "Normal_1280", "Bold_1280"}, Case{900, 700, "Normal_800", "Bold_800"}}) {
        BitmapFont font;
        ASSERT_TRUE(font.load("legacydata:UI\\Font\\default.tgf", c.width, c.height));
        ASSERT_TRUE(font.hasNormal()) << c.width;
        ASSERT_TRUE(font.hasBold()) << c.width;
        EXPECT_EQ(font.getNormalTypeface()->name(), c.normal);
        EXPECT_EQ(font.getBoldTypeface()->name(), c.bold);
        EXPECT_FALSE(font.hasItalic());
        // Every Latin-1 letter is in the file: nothing is rasterised for it.
        for (wchar_t ch : std::wstring(L"Quorvane \x00e9\x00c5?"))
            EXPECT_NE(font.getNormalTypeface()->getGlyph(ch), nullptr) << int(ch);
        // The test source is installed and could have made fonts, so a count of 0 shows that the
        // file alone supplied the typefaces.
        EXPECT_EQ(mSource.made, 0);
    }
    FilePath::RemoveAlias("legacydata", "legacy data");
}

// ---- The font system ----

class Fonts : public BuiltGlyphs {
protected:
    void SetUp() override
    {
        // The base installs the glyph source and has to come first: the font loaded below builds
        // its typeface from that source.
        BuiltGlyphs::SetUp();
        mTable = CapturingTable();
        Core::setTable(&mTable);
        // "data:Face10" is read as a system font name, face "data:Face" in size 10. The system is
        // given the map's address, so the map is a member that lasts until Shutdown.
        mMap = {{"ui", "data:Face10"}, {"other", "data:Other12"}};
        fonts().setFontNameMap(&mMap);
        ASSERT_TRUE(fonts().loadBitmapFont("ui"));
        ASSERT_NE(fonts().currentTypeface(), nullptr);
    }
    void TearDown() override
    {
        // The font system goes first, while the glyph source its typefaces use is still installed.
        // The last colour is a static and outlives the system, so it is put back to white for the
        // next case.
        FontSystem::Shutdown();
        FontSystem::s_lastColour = vector4(1, 1, 1, 1);
        BuiltGlyphs::TearDown();
    }
    static FontSystem& fonts() { return *FontSystem::instance(); }
    // The runs of a text drawn in one typeface on one page, by colour. The reference points into
    // the label's text, so it is fetched anew after the label is compiled again.
    static const CompiledText::Runs& RunsOf(const CompiledText& text)
    {
        EXPECT_EQ(text.faces().size(), 1u);
        EXPECT_EQ(text.faces().begin()->second.size(), 1u);
        return text.faces().begin()->second.begin()->second;
    }
    rndTable mTable;
    FontSystem::FontNameMap mMap;
};

TEST_F(Fonts, NarrowStringsPrintTheirBytesAsCharactersAndFontsSwitchOnlyToAnother)
{
    // Where char is signed, byte E9 is negative; widened as it stands it would become a huge code
    // instead of 0xE9, and the source would be asked for the wrong character.
    fonts().print(0.30049f, 0.5f, "\xE9");
    ASSERT_EQ(mSource.drawn, std::vector<wchar_t>{wchar_t(0xE9)});
    EXPECT_FLOAT_EQ(Capture().vertices.at(0).values[0], 307.0f / 1024.0f);
    float w = 0, h = 0;
    fonts().getPrintSize("\xE9\xE9", &w, &h);
    // 0xE9 is 233 and 233 % 8 is 1, so each glyph is 5 wide and the two measure 10 of 1024.
    EXPECT_FLOAT_EQ(w, 2.0f * (4 + 0xE9 % 8) / 1024.0f);

    // setFont answers true only when the font changes: the current name and an unknown one both
    // give false. Loading "other" does not switch to it, so the setFont after the load still has
    // something to do.
    EXPECT_FALSE(fonts().setFont("ui"));
    EXPECT_FALSE(fonts().setFont("nothing"));
    ASSERT_TRUE(fonts().loadBitmapFont("other"));
    EXPECT_TRUE(fonts().setFont(std::string("other")));
    EXPECT_EQ(fonts().currentFont()->getFontname(), "other");
    EXPECT_FALSE(fonts().setFont("other"));
    EXPECT_TRUE(fonts().setFont("ui"));
    // A name without a mapping takes the default file.
    ASSERT_TRUE(fonts().loadBitmapFont("unmapped"));
    EXPECT_EQ(fonts().loadedFonts().at("unmapped")->getFilename(), FontSystem::s_defaultFilename);
}

TEST_F(Fonts, ColourTagsSetTheColourAtTheRenderersAlphaAndRestoreIt)
{
    // The renderer's colour, green at half alpha, differs from the blue set in the font system.
    // The tag takes its red from the text and its alpha from the renderer, and closing it brings
    // back the renderer's green, not the blue.
    Capture().current = vector4(0, 1, 0, 0.5f);
    fonts().setColour(0, 0, 1, 1);
    const unsigned long id = fonts().labelCreate();
    fonts().compileFancy(id, 0.1f, 0.1f, vector4(0, 1, 1, 0), L"<c=FF0000>red</c>ok");
    const CompiledText::Runs& runs = RunsOf(fonts().label(id)->text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs.at(vector4(1, 0, 0, 0.5f)).size(), 12u);
    EXPECT_EQ(runs.at(vector4(0, 1, 0, 0.5f)).size(), 8u);
    EXPECT_EQ(fonts().colour().y, 1.0f);

    struct TextCase {
        std::wstring text;
        size_t glyphs;
    };
    // Not tags: each character is text (a tag cut off at the text's end reads nothing past it).
    for (const TextCase& c : {TextCase{L"<c=FF0000red", 12}, TextCase{L"ab<c=FF", 7}, TextCase{L"<c", 2},
                              TextCase{L"</c", 3}, TextCase{L"<c=FF0000", 9}}) {
        fonts().setColour(0, 0, 1, 1);
        fonts().compileFancy(id, 0.1f, 0.1f, vector4(0, 1, 1, 0), c.text.c_str());
        // Without a complete tag the text stays in one run of the blue set above, with four
        // vertices for every character, the '<' included: "<c=FF0000red" is 12 glyphs and 48
        // vertices.
        const CompiledText::Runs& plain = RunsOf(fonts().label(id)->text);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain.begin()->first.z, 1.0f);
        EXPECT_EQ(plain.begin()->second.size(), 4 * c.glyphs);
    }
    vector4 colour;
    // The answer is the number of characters the tag takes, 10 here with its brackets. The capital
    // C is accepted, and 80 in hexadecimal is 128 of 255.
    EXPECT_EQ(FontSystem::parseColour(L"<C=00FF80>", colour), 10);
    EXPECT_FLOAT_EQ(colour.z, 128.0f / 255.0f);
}

TEST_F(Fonts, MarkedUpLinesMoveDownByTheRememberedHeightWithoutJustification)
{
    fonts().setJustification(FontSystem::Centre);
    const unsigned long id = fonts().labelCreate();
    fonts().compileFancy(id, 0.25f, 0.5f, vector4(0, 1, 1, 0), L"AB\nC");
    const CompiledText::Runs& runs = RunsOf(fonts().label(id)->text);
    const std::vector<FatVertex>& quads = runs.begin()->second;
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_FLOAT_EQ(quads[0].values[0], 256.0f / 1024.0f);
    // Vertex 8 begins the third quad, the 'C' of the second line. It starts at the same x as 'A',
    // 0.25 of 1024, although the justification is set to centre.
    EXPECT_FLOAT_EQ(quads[8].values[0], 256.0f / 1024.0f);
    const float height = fonts().getFontHeight();
    EXPECT_FLOAT_EQ(quads[8].values[1], std::floor((0.5f - height) * 768.0f) / 768.0f);
    EXPECT_EQ(fonts().label(id)->clip.right, 1.0f);

    // Plain labels are justified: centred on x.
    fonts().compile(id, 0.5f, 0.5f, vector4(0, 1, 1, 0), L"AB");
    const std::vector<FatVertex>& plain = RunsOf(fonts().label(id)->text).begin()->second;
    // "AB" is 5 + 6 = 11 wide, so centring moves it left by 5.5 texels: 512 - 5.5 = 506.5, which
    // snaps to 506.
    EXPECT_FLOAT_EQ(plain[0].values[0], std::floor((0.5f - 11.0f / 2048.0f) * 1024.0f) / 1024.0f);
}

TEST_F(Fonts, MarkedUpTextIsMeasuredWrappedAndStrippedWithGlyphsBuiltAsItGoes)
{
    // "ui" builds its glyphs (10 high; A, B, C and space 5, 6, 7 and 4 wide) as they are measured:
    // two lines are as high as the glyphs make the typeface, not as it was before.
    ASSERT_EQ(fonts().getFontHeight(), 0.0f);
    float w = 0, h = 0;
    fonts().getPrintFancySize(L"AB\n<c=FF0000>C</c>", &w, &h);
    // The widest line counts: "AB" has 11 and "C" has 7, and the tags add nothing. The height is
    // two lines of 10.
    EXPECT_FLOAT_EQ(w, 11.0f / 1024.0f);
    EXPECT_FLOAT_EQ(h, 20.0f / 768.0f);
    float x = 0, y = 0;
    // Offset 5 lies past the text's four characters, so the answer is the place after the last
    // one: 7 to the right of the second line's start and one line down, which is negative.
    fonts().getPrintFancyCharOffset(L"AB\nC", 5, &x, &y);
    EXPECT_FLOAT_EQ(x, 7.0f / 1024.0f);
    EXPECT_FLOAT_EQ(y, -10.0f / 768.0f);

    // Wrapped to 16 texels: only line feeds are added, and no line of two words is wider.
    const std::wstring text = L"AB AB CAB AB";
    wchar_t out[64];
    fonts().wrapStringFancy(text.c_str(), 16.0f / 1024.0f, out, 64);
    std::wstring wrapped(out), joined;
    for (wchar_t c : wrapped)
        if (c != L'\n')
            joined += c;
    EXPECT_EQ(joined, text);
    EXPECT_GE(std::count(wrapped.begin(), wrapped.end(), L'\n'), 2);
    size_t start = 0;
    // The end of the last line is the end of the text, since find gives npos there and min brings
    // it back. The start then moves one past the size and ends the loop.
    while (start <= wrapped.size()) {
        const size_t end = std::min(wrapped.find(L'\n', start), wrapped.size());
        std::wstring line = wrapped.substr(start, end - start);
        // A space left at a line's end would add 4 texels that nobody sees, so it is taken off
        // before the width is measured.
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        float lineWidth = 0;
        fonts().getPrintSize(line.c_str(), &lineWidth, nullptr);
        // "CAB" alone is 7 + 5 + 6 = 18 wide, more than the 16 allowed, and a single word is not
        // broken. The limit is therefore checked only for lines that hold a space.
        if (line.find(L' ') != std::wstring::npos) {
            EXPECT_LE(lineWidth, 16.0f / 1024.0f) << std::string(line.begin(), line.end());
        }
        start = end + 1;
    }
    FontSystem::makeNotFancy(out, 64, L"<c=FF0000>A</c><b>B</b>");
    EXPECT_EQ(std::wstring(out), L"AB");
}

TEST_F(Fonts, SetAllPutsBackEveryStateItChanged)
{
    static std::map<unsigned int, bool> caps;
    static unsigned int src, dest, mode;
    static int depth;
    // All five start at the opposite of what text needs, so each has to change. The map gains an
    // entry for any other capability that is touched, which would make the comparisons below fail.
    caps = {{1, true}, {3, true}, {4, true}, {6, false}, {8, false}};
    // These three differ from the 772, 773 and 1281 that text sets, so a value that is not put
    // back cannot go unnoticed.
    src = 0x301;
    dest = 0x300;
    mode = 0x500;
    depth = 0;
    mTable.setCap = [](unsigned int cap, bool on) -> bool {
        const bool previous = caps[cap];
        caps[cap] = on;
        return previous;
    };
    mTable.getSrcBlend = []() -> unsigned int { return src; };
    mTable.getDestBlend = []() -> unsigned int { return dest; };
    mTable.setSrcBlend = [](unsigned int f) { src = f; };
    mTable.setDestBlend = [](unsigned int f) { dest = f; };
    mTable.getTextureUnitMode = []() -> unsigned int { return mode; };
    mTable.setTextureUnitMode = [](unsigned int m) { mode = m; };
    // Counts the matrix stack's depth: 1 while text is being drawn, and 0 again once the pop has
    // matched the push.
    mTable.pushMatrix = [] { ++depth; };
    mTable.popMatrix = [] { --depth; };
    static std::vector<unsigned int> units;
    units.clear();
    mTable.setTextureUnit = [](unsigned int unit) { units.push_back(unit); };
    const auto before = caps;
    fonts().setAll(true);
    EXPECT_EQ(caps, (std::map<unsigned int, bool>{{1, false}, {3, false}, {4, false}, {6, true}, {8, true}}));
    EXPECT_EQ(src, 772u);
    EXPECT_EQ(dest, 773u);
    EXPECT_EQ(mode, 1281u);
    EXPECT_EQ(depth, 1);
    fonts().setAll(false);
    EXPECT_EQ(caps, before);
    EXPECT_EQ(src, 0x301u);
    EXPECT_EQ(dest, 0x300u);
    EXPECT_EQ(mode, 0x500u);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(units, (std::vector<unsigned int>{0, 0})) << "texturing switched on unit 0, and back";
}

}  // namespace
