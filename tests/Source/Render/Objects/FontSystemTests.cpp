// The font system without a device: the font resolution, fonts by name through the application's
// map (shared files, the default file, reloads), justification and the drop shadow's alpha in
// compiled labels, label ids, clip rectangles; markup codes, marked-up labels, measuring and pen
// positions, word wrapping and stripping.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/Source/Render/Objects/FontKit.h"

namespace {

using FontKit::HandFace;
using FontKit::kScreenH;
using FontKit::kScreenW;
using FontKit::Letters;
using RenderKit::TracesContaining;

// One pixel as a fraction of the screen width, 1/640. Horizontal expectations multiply pixels by
// it; vertical ones divide by kScreenH instead, so the two must not be mixed.
constexpr float kPx = 1.0f / kScreenW;

// Gives each test a fresh font system at resolution 1024 with three font names over two files.
// Every letter has simple round metrics, so expected positions can be worked out by hand. No font
// is loaded here: each test loads what it needs, and the first one loaded becomes current.
class Fonts : public FontKit::Fixture {
protected:
    void SetUp() override
    {
        // The base goes first because it puts BitmapFont::settings back to its defaults, which
        // would wipe out the resolution that setResolution stores there.
        FontKit::Fixture::SetUp();
        m_fonts = FontSystem::instance();
        m_fonts->setResolution(1024, 768);
        // Every letter 8 x 12 advancing 10 pixels; "W" 128 pixels wide (0.2 of the screen).
        TGFWrite::Face normal = HandFace("Normal_1024", Letters(), 12, 10.0f);
        // Copies the glyph of "a" and makes it 128 pixels wide. Letters() already holds a W, so
        // the face ends up with two glyphs of that code, and the 0.2 width expected in the
        // justification test rests on this later one.
        TGFWrite::Glyph wide = normal.glyphs[0];
        wide.code = 'W', wide.width = 128, wide.advance = 128.0f;
        normal.glyphs.push_back(wide);
        TGFWrite::Face bold = HandFace("Bold_1024", Letters(), 12, 12.0f);
        // The faces are copied into the file at this point, so the wide glyph has to be in the
        // normal face already. This file has no bold face, which the style code test depends on.
        m_normalOnly = WriteFont("plain.tgf", {normal});
        m_withBold = WriteFont("bold.tgf", {normal, bold}, true);
        // Two names lead to the same file on purpose, so that tests can tell sharing by file from
        // sharing by name.
        m_map = {{"default", m_withBold}, {"title", m_withBold}, {"plain", m_normalOnly}};
        m_fonts->setFontNameMap(&m_map);
    }
    void TearDown() override
    {
        // The font system was given the address of m_map, a member of this fixture, so it has to
        // let go of it before the fixture is destroyed.
        m_fonts->setFontNameMap(nullptr);
        FontKit::Fixture::TearDown();
    }
    // The colours of a compiled text's quads, in drawing order, per typeface.
    static std::vector<vector4> QuadColours(const CompiledText& text)
    {
        // A quad is four vertices of 12 floats, hence the step of 48, and the colour sits in
        // floats 4 to 7 of a vertex. Only the first vertex of each quad is read, so a colour
        // differing between corners would go unnoticed.
        std::vector<vector4> out;
        for (const auto& [face, pages] : text.faces())
            for (const auto& [page, vao] : pages)
                for (size_t v = 0; v < vao->vertices.size(); v += 48)
                    out.emplace_back(vao->vertices[v + 4], vao->vertices[v + 5], vao->vertices[v + 6], vao->vertices[v + 7]);
        return out;
    }
    static size_t Quads(const CompiledText& text) { return QuadColours(text).size(); }

    FontSystem* m_fonts = nullptr;
    std::string m_normalOnly, m_withBold;
    // Handed over by address, so entries a test adds after SetUp are seen by later loads. It must
    // live as long as the font system may look up names.
    FontSystem::FontNameMap m_map;
};

TEST(FontResolution, TheLargerSideLimitedToFourThirdsOfTheSmaller)
{
    // The limit matters only for wide screens: 1080 x 4/3 is 1440, less than 1920, so 1440 wins,
    // while 1024 x 4/3 is 1365, more than 1280, so 1280 stands. 700 x 4/3 is 933.33 and gives 933.
    // The portrait case shows that the larger side counts, not the width.
    const struct {
        int width, height, resolution;
    } cases[] = {{1920, 1080, 1440}, {1024, 768, 1024}, {1280, 1024, 1280}, {768, 1024, 1024},
                 {800, 600, 800},    {1000, 700, 933},  {640, 480, 640}};
    for (const auto& c : cases) {
        EXPECT_EQ(FontSystem::instance()->setResolution(c.width, c.height), c.resolution) << c.width << "x" << c.height;
        EXPECT_EQ(BitmapFont::settings.resolution, c.resolution);
    }
    // This test runs without the fixture, so nobody else takes down the instance that the loop
    // created.
    FontSystem::Shutdown();
}

TEST_F(Fonts, NamesMapToFilesAndSharedFilesShareOneFont)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("default"));
    ASSERT_TRUE(m_fonts->loadBitmapFont("title"));
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    const auto& loaded = m_fonts->loadedFonts();
    ASSERT_EQ(loaded.size(), 3u);
    // These compare pointers: one object must serve both names, not two equal fonts read from the
    // same file.
    EXPECT_EQ(loaded.at("default"), loaded.at("title"));
    EXPECT_NE(loaded.at("default"), loaded.at("plain"));
    EXPECT_EQ(m_fonts->getLoadedFont("DATA:BOLD.TGF"), loaded.at("default")) << "file names in any case";
    EXPECT_EQ(m_fonts->currentFont(), loaded.at("default")) << "the first font loaded is current";
    ASSERT_NE(m_fonts->currentTypeface(), nullptr);
    EXPECT_EQ(m_fonts->currentTypeface()->name(), "Normal_1024");

    // Taken before the unknown name is asked for, so that the single trace counted below can only
    // come from that load.
    EXPECT_EQ(TracesContaining("No mapping for font"), 0);
    ASSERT_TRUE(m_fonts->loadBitmapFont("unknown"));
    EXPECT_EQ(TracesContaining("No mapping for font 'unknown' - using 'default'"), 1);
    EXPECT_EQ(m_fonts->loadedFonts().at("unknown"), loaded.at("default"));

    // Four names, two font objects: each freed once, every page texture given back.
    m_fonts->freeBitmaps();
    EXPECT_TRUE(m_fonts->loadedFonts().empty());
    EXPECT_EQ(m_fonts->currentFont(), nullptr);
    EXPECT_EQ(m_fonts->currentTypeface(), nullptr);
}

// Without a map, every name is the default file "data:UI\Font\default.tgf".
TEST_F(Fonts, WithoutAMapTheDefaultFileServes)
{
    m_fonts->setFontNameMap(nullptr);
    // Written with forward slashes, while the default name uses backslashes and is kept that way
    // by getFilename. The load succeeds only if both spellings reach the same file.
    WriteFont("UI/Font/default.tgf", {HandFace("Normal_1024", L"ab")});
    ASSERT_TRUE(m_fonts->loadBitmapFont("anything"));
    EXPECT_EQ(TracesContaining("No mapping for font 'anything' - using 'default'"), 1);
    BitmapFont* font = m_fonts->loadedFonts().at("anything");
    EXPECT_EQ(font->getFilename(), "data:UI\\Font\\default.tgf");
    EXPECT_TRUE(font->usable());
    EXPECT_EQ(m_fonts->currentFont(), font);
}

TEST_F(Fonts, AfterAReloadTheFirstNameInNameOrderIsCurrent)
{
    // The names are loaded against their alphabetical order, zeta first. The current font
    // therefore differs before and after the reload, and the test can tell load order from name
    // order.
    m_map["zeta"] = m_normalOnly;
    m_map["alpha"] = m_withBold;
    ASSERT_TRUE(m_fonts->loadBitmapFont("zeta"));
    ASSERT_TRUE(m_fonts->loadBitmapFont("alpha"));
    EXPECT_EQ(m_fonts->currentFont()->getFontname(), "zeta");
    ASSERT_TRUE(m_fonts->reloadAllBitmapFonts());
    ASSERT_NE(m_fonts->currentFont(), nullptr);
    EXPECT_EQ(m_fonts->currentFont()->getFontname(), "alpha");
    EXPECT_EQ(m_fonts->loadedFonts().size(), 2u);
}

TEST_F(Fonts, SetFontChoosesByPixelHeightAndRefusesUnloadedNames)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    ASSERT_TRUE(m_fonts->loadBitmapFont("default"));
    // "plain" was loaded first and is current, so "default" has to be chosen explicitly. A height
    // of -1 asks for no particular size and leaves the scale at 1.
    ASSERT_TRUE(m_fonts->setFont("default", -1));
    Typeface* normal = m_fonts->currentTypeface();
    EXPECT_FLOAT_EQ(m_fonts->currentScale(), 1.0f);
    // 24 pixels from the 12-pixel face (the only one, so the largest): scaled up twice.
    ASSERT_TRUE(m_fonts->setFont("default", 24));
    EXPECT_EQ(m_fonts->requestedPixelHeight(), 24);
    EXPECT_FLOAT_EQ(m_fonts->currentScale(), 2.0f);
    EXPECT_FLOAT_EQ(m_fonts->getFontHeight(), 24.0f / kScreenH);
    // A refused name must leave face and scale as they were, so a caller that ignores the result
    // keeps drawing with the earlier font.
    EXPECT_FALSE(m_fonts->setFont("missing", 24));
    EXPECT_EQ(m_fonts->currentTypeface(), normal) << "unchanged";
    EXPECT_FLOAT_EQ(m_fonts->currentScale(), 2.0f);
    // The name lives in a temporary string that is gone once the call has returned, so the font
    // system cannot rely on the caller's pointer afterwards.
    ASSERT_TRUE(m_fonts->setFont(std::string("plain").c_str(), -1));
    EXPECT_EQ(m_fonts->currentFont()->getFontname(), "plain");
}

TEST_F(Fonts, JustificationMovesTheLabel)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    // One label is compiled again for each case. If old bounds were merged with new ones instead
    // of replaced, the width check would fail from the second case on.
    const unsigned long id = m_fonts->labelCreate();
    const struct {
        FontSystem::Justification justification;
        float left;
    } cases[] = {{FontSystem::Left, 0.9f}, {FontSystem::Right, 0.7f}, {FontSystem::Centre, 0.8f}};
    for (const auto& c : cases) {
        m_fonts->setJustification(c.justification);
        m_fonts->compile(id, 0.9f, 0.5f, vector4(0, 1, 1, 0), L"W");
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        m_fonts->measure(id, minX, minY, maxX, maxY);
        // The text is 0.2 wide; the left edge lands on the pixel at or below the justified x.
        EXPECT_NEAR(minX, c.left, 1.5f * kPx) << c.justification;
        // The expected edges are whole pixels (576, 448 and 512 of 640), so a tiny float error can
        // push the edge to the pixel below. That is why it may lie up to 1.5 pixels to the left
        // but not to the right.
        EXPECT_LE(minX, c.left + 1e-6f);
        EXPECT_NEAR(maxX - minX, 0.2f, 1e-6f);
    }
    m_fonts->setJustification(FontSystem::Left);
}

// The shadow copy takes the text's alpha when that is below 1, whatever the shadow colour's.
TEST_F(Fonts, TheShadowTakesTheTextsAlpha)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    m_fonts->setDropShadow(true);
    // The y offset is negative because y grows upwards on this screen, so the shadow lies below
    // the text.
    m_fonts->setDropShadowOffset(2.0f * kPx, -2.0f / kScreenH);
    const struct {
        float textAlpha, shadowAlpha, drawnShadowAlpha;
    } cases[] = {{0.5f, 1.0f, 0.5f}, {0.5f, 0.2f, 0.5f}, {1.0f, 0.8f, 0.8f}};
    const unsigned long id = m_fonts->labelCreate();
    for (const auto& c : cases) {
        m_fonts->setColour(1.0f, 1.0f, 0.0f, c.textAlpha);
        m_fonts->setShadowColour(0.0f, 0.0f, 0.0f, c.shadowAlpha);
        m_fonts->compile(id, 0.25f, 0.5f, vector4(0, 1, 1, 0), L"ab");
        FontSystem::Label* label = m_fonts->label(id);
        ASSERT_TRUE(label->text.dropShadow);
        for (const vector4& colour : QuadColours(label->shadow)) {
            EXPECT_FLOAT_EQ(colour.w, c.drawnShadowAlpha);
            // Red tells the copies apart: the shadow colour has none, while the text is yellow. A
            // shadow drawn in the text's colour would fail here.
            EXPECT_FLOAT_EQ(colour.x, 0.0f);
        }
        for (const vector4& colour : QuadColours(label->text))
            EXPECT_FLOAT_EQ(colour.w, c.textAlpha);
        // The bounds take in the shadow, 2 pixels right and down.
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        m_fonts->measure(id, minX, minY, maxX, maxY);
        EXPECT_FLOAT_EQ(minX, 0.25f);
        // The right edge is one advance of 10, the last glyph's width of 8 and the shadow's 2,
        // together 20 pixels. The left edge does not move, since the shadow goes to the right.
        EXPECT_NEAR(maxX, 0.25f + 20.0f * kPx, 1.5f * kPx);
        EXPECT_NEAR(minY, 0.5f - 2.0f / kScreenH, 1.5f / kScreenH);
    }
    m_fonts->setDropShadow(false);
    // Switching the shadow off acts at the next compile, which must also clear the shadow quads
    // left from the loop above.
    m_fonts->compile(id, 0.25f, 0.5f, vector4(0, 1, 1, 0), L"ab");
    EXPECT_TRUE(m_fonts->label(id)->shadow.empty());
}

TEST_F(Fonts, LabelIdsComeBackLastFreedFirst)
{
    for (unsigned long expected = 0; expected < 7; ++expected)
        EXPECT_EQ(m_fonts->labelCreate(), expected);
    m_fonts->labelDestroy(5);
    EXPECT_EQ(m_fonts->labelCreate(), 5u);
    // Freed ids work like a stack: 2 then 4 are freed, so 4 comes back before 2, and only when
    // none is left does a new number, 7, follow.
    m_fonts->labelDestroy(2);
    m_fonts->labelDestroy(4);
    EXPECT_EQ(m_fonts->labelCreate(), 4u);
    EXPECT_EQ(m_fonts->labelCreate(), 2u);
    EXPECT_EQ(m_fonts->labelCreate(), 7u);
    m_fonts->labelDestroy(3);
    m_fonts->labelDestroy(3);
    EXPECT_EQ(m_fonts->labelCreate(), 3u);
    EXPECT_EQ(m_fonts->labelCreate(), 8u) << "an id destroyed twice comes back once";
}

TEST_F(Fonts, LabelsTransformWithTheirBounds)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    const unsigned long id = m_fonts->labelCreate();
    m_fonts->compile(id, 0.25f, 0.5f, vector4(0.1f, 0.9f, 0.8f, 0.2f), L"a");
    // The label is scaled about the screen origin first and then moved: x becomes 0.25 x 0.5 + 0.1
    // = 0.225 and y becomes 0.5 x 0.5 + 0.05 = 0.3.
    m_fonts->transform(id, 0.1f, 0.05f, 0.5f);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    m_fonts->measure(id, minX, minY, maxX, maxY);
    EXPECT_FLOAT_EQ(minX, 0.25f * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(minY, 0.5f * 0.5f + 0.05f);
    // Starts with inverted bounds, so that any vertex replaces them even if measuring only widens
    // what it is given. The vertices themselves must have moved, not just the label's stored
    // bounds.
    float vMinX = 1e9f, vMinY = 1e9f, vMaxX = -1e9f, vMaxY = -1e9f;
    m_fonts->label(id)->text.measure(vMinX, vMinY, vMaxX, vMaxY);
    EXPECT_FLOAT_EQ(vMinX, minX);
    EXPECT_FLOAT_EQ(vMaxY, maxY);
    // The clip rectangle keeps the compiled values in the order left, top, right, bottom; the
    // transform does not touch it.
    const ClipRect& clip = m_fonts->label(id)->clip;
    EXPECT_FLOAT_EQ(clip.left, 0.1f);
    EXPECT_FLOAT_EQ(clip.top, 0.9f);
    EXPECT_FLOAT_EQ(clip.right, 0.8f);
    EXPECT_FLOAT_EQ(clip.bottom, 0.2f);
}

// Scissor edges: viewport origin + size x fraction + 0.5, truncated.
TEST(ClipRects, ScissorRoundsEachEdge)
{
    // Width and height are differences of the truncated edges. In the first case left is 2.52 +
    // 0.5, giving 3, and right is 100.5, giving 100, so the width is 97. Likewise the bottom is
    // 25.9, giving 25, and the top 90.5, giving 90, so the height is 65. The y of the scissor
    // comes from the bottom edge.
    const struct {
        displayRect viewport;
        float left, top, right, bottom;
        displayRect scissor;
    } cases[] = {
        {{0, 0, 200, 100}, 0.0126f, 0.9f, 0.5f, 0.254f, {3, 25, 97, 65}},
        {{10, 20, 640, 480}, 0.25f, 1.0f, 0.75f, 0.0f, {170, 20, 320, 480}},
        {{0, 0, 100, 100}, 0.004f, 0.006f, 0.0f, 0.0f, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        ClipRect rect;
        rect.Set(c.left, c.top, c.right, c.bottom);
        const displayRect r = rect.Scissor(c.viewport);
        EXPECT_EQ(r.x, c.scissor.x) << c.left;
        EXPECT_EQ(r.y, c.scissor.y) << c.bottom;
        EXPECT_EQ(r.width, c.scissor.width) << c.right;
        EXPECT_EQ(r.height, c.scissor.height) << c.top;
    }
}

TEST_F(Fonts, SavedStateComesBack)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    m_fonts->stateSaver(false);  // nothing saved: nothing happens
    m_fonts->setColour(0.1f, 0.2f, 0.3f, 0.4f);
    // True saves and false restores. What comes back covers the colour as well as the requested
    // height and the scale, all of which are changed in between.
    m_fonts->stateSaver(true);
    m_fonts->setColour(1, 1, 1, 1);
    ASSERT_TRUE(m_fonts->setFont("plain", 24));
    m_fonts->stateSaver(false);
    EXPECT_FLOAT_EQ(m_fonts->colour().z, 0.3f);
    EXPECT_EQ(m_fonts->requestedPixelHeight(), -1);
    EXPECT_FLOAT_EQ(m_fonts->currentScale(), 1.0f);
}

TEST_F(Fonts, PenPositionsOfPlainText)
{
    // The 3-pixel x offset makes the first glyph's offset visible in the pen position; with the
    // other fonts it is 0 and would hide a mistake.
    m_map["offset"] = WriteFont("offset.tgf", {HandFace("Normal_1024", L"ab", 12, 10.0f, 3.0f)});
    ASSERT_TRUE(m_fonts->loadBitmapFont("offset"));
    // The first offset is added once, not per glyph: one character gives 3 + 10 = 13 and two give
    // 23. A character without a glyph adds nothing, and a count past the end stops at the end of
    // the text. Its string is split because the "b" would otherwise be read as part of the hex
    // escape.
    const struct {
        const wchar_t* text;
        int count;
        float x;  // pixels
    } cases[] = {{L"ab", 0, 0.0f}, {L"ab", 1, 13.0f}, {L"ab", 2, 23.0f}, {L"a\x263a" L"b", 3, 23.0f}, {L"ab", 9, 23.0f}};
    for (const auto& c : cases) {
        float x = -1;
        m_fonts->getPrintCharOffset(c.text, c.count, &x);
        EXPECT_FLOAT_EQ(x, c.x * kPx) << c.count;
    }
    float x = -1, y = -1;
    m_fonts->getPrintFancyCharOffset(L"ab", 2, &x, &y);
    EXPECT_FLOAT_EQ(x, 17.0f * kPx) << "the marked-up twin subtracts the first offset";
}

// ---- markup ----

TEST_F(Fonts, ColourCodes)
{
    const float k = 1.0f / 255.0f;
    // A single digit is doubled for all channels, so 8 is 0x88 or 136, and two digits make one
    // grey value. Three digits are doubled one by one. With four or five, the missing digits count
    // as 0, so 12345 ends in 0x50. The length includes the closing bracket but not the text after
    // it, and alpha always stays as passed in.
    const struct {
        const wchar_t* text;
        int length;
        vector4 colour;
    } cases[] = {
        {L"<c=8>", 5, {136 * k, 136 * k, 136 * k, 0.25f}},
        {L"<c=80>", 6, {128 * k, 128 * k, 128 * k, 0.25f}},
        {L"<c=f00>", 7, {1, 0, 0, 0.25f}},
        {L"<c=ff80>", 8, {1, 128 * k, 0, 0.25f}},
        {L"<c=12345>", 9, {0x12 * k, 0x34 * k, 0x50 * k, 0.25f}},
        {L"<c=A0b0C0>x", 10, {0xa0 * k, 0xb0 * k, 0xc0 * k, 0.25f}},
        {L"<C=f00>", 7, {1, 0, 0, 0.25f}},
        {L"<c#0f0>", 7, {0, 1, 0, 0.25f}},
        {L"<c=>", 4, {0, 0, 0, 0.25f}},
    };
    for (const auto& c : cases) {
        vector4 colour(0.5f, 0.5f, 0.5f, 0.25f);
        EXPECT_EQ(FontSystem::parseColour(c.text, colour), c.length) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(colour[i], c.colour[i], 1e-6f) << c.text << " channel " << i;
        EXPECT_FLOAT_EQ(FontSystem::s_lastColour.x, 0.5f) << "the colour in force saved";
    }
    // A result of 0 means that this is no colour code, and the caller then treats the bracket as
    // ordinary text or tries a style code.
    for (const wchar_t* notColour : {L"<b>", L"<c", L"<c=", L"<", L"</b>", L"x"}) {
        vector4 colour(0.5f, 0.5f, 0.5f, 1.0f);
        EXPECT_EQ(FontSystem::parseColour(notColour, colour), 0) << notColour;
    }
}

TEST_F(Fonts, RestoringReturnsToTheSingleSavedColour)
{
    vector4 colour(0.2f, 0.2f, 0.2f, 1.0f);
    // There is one saved colour, not a stack. The first code saves 0.2 grey, the second overwrites
    // that with red, so closing gives red and closing again gives red once more. The original grey
    // cannot be reached.
    ASSERT_EQ(FontSystem::parseColour(L"<c=f00>", colour), 7);
    ASSERT_EQ(FontSystem::parseColour(L"<c=0f0>", colour), 7);
    ASSERT_EQ(FontSystem::parseColour(L"</c>", colour), 4);
    EXPECT_FLOAT_EQ(colour.x, 1.0f) << "back to the colour of the first code";
    ASSERT_EQ(FontSystem::parseColour(L"</C>", colour), 4);
    EXPECT_FLOAT_EQ(colour.x, 1.0f) << "and stays there";
    EXPECT_FLOAT_EQ(colour.y, 0.0f);

    // An unclosed code is no code, yet the saved colour has changed.
    vector4 inForce(0.3f, 0.3f, 0.3f, 1.0f);
    vector4 copy = inForce;
    EXPECT_EQ(FontSystem::parseColour(L"<c=00f x", copy), 0);
    EXPECT_FLOAT_EQ(FontSystem::s_lastColour.x, 0.3f);
}

TEST_F(Fonts, MarkedUpLabelsTakeTheCodesColours)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    m_fonts->setColour(1.0f, 1.0f, 1.0f, 0.5f);
    const unsigned long id = m_fonts->labelCreate();
    m_fonts->compileFancy(id, 0.1f, 0.5f, vector4(0, 1, 1, 0), L"a<c=f00>b</c>c");
    const std::vector<vector4> colours = QuadColours(m_fonts->label(id)->text);
    // Three quads for three letters: the codes themselves must not be drawn.
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_FLOAT_EQ(colours[0].y, 1.0f);
    EXPECT_FLOAT_EQ(colours[1].x, 1.0f);
    EXPECT_FLOAT_EQ(colours[1].y, 0.0f);
    EXPECT_FLOAT_EQ(colours[1].w, 0.5f) << "the previous alpha";
    EXPECT_FLOAT_EQ(colours[2].y, 1.0f);
    EXPECT_FLOAT_EQ(colours[2].w, 0.5f);

    // An unclosed colour code is drawn as text.
    m_fonts->compileFancy(id, 0.1f, 0.5f, vector4(0, 1, 1, 0), L"<c=f00 x");
    // All eight characters count, the space included, because the hand-made face has a glyph for
    // it.
    EXPECT_EQ(Quads(m_fonts->label(id)->text), 8u);
    // A line feed starts the next line one line height down at the first x.
    m_fonts->compileFancy(id, 0.1f, 0.5f, vector4(0, 1, 1, 0), L"ab\na");
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    m_fonts->measure(id, minX, minY, maxX, maxY);
    EXPECT_NEAR(minY, 0.5f - 12.0f / kScreenH, 1.5f / kScreenH);
    EXPECT_NEAR(minX, 0.1f, kPx);
}

TEST_F(Fonts, StyleCodesSwitchFacesOnlyWhereTheFontHasThem)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    ASSERT_TRUE(m_fonts->loadBitmapFont("default"));
    const unsigned long id = m_fonts->labelCreate();

    ASSERT_TRUE(m_fonts->setFont("plain", -1));
    // Starts as null so that the check below shows the code was recognised, with its length of 3
    // returned, although no face could be named.
    Typeface* named = nullptr;
    EXPECT_EQ(m_fonts->parseStyle(L"<b>", &named), 3);
    EXPECT_EQ(named, nullptr) << "no bold face: consumed without a face";
    m_fonts->compileFancy(id, 0.1f, 0.5f, vector4(0, 1, 1, 0), L"a<b>b");
    EXPECT_EQ(m_fonts->label(id)->text.faces().size(), 1u);
    EXPECT_EQ(Quads(m_fonts->label(id)->text), 2u);

    // Style codes are looked up in the current font, so the same text now finds a bold face.
    ASSERT_TRUE(m_fonts->setFont("default", -1));
    Typeface* normal = m_fonts->currentTypeface();
    EXPECT_EQ(m_fonts->parseStyle(L"<B>", &named), 3);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name(), "Bold_1024");
    m_fonts->compileFancy(id, 0.1f, 0.5f, vector4(0, 1, 1, 0), L"a<b>b</b>c");
    // Quads are grouped by typeface and then by page number; page 0 is the only page in these
    // faces. Each letter adds four vertices, so 8 stands for two letters.
    const auto& faces = m_fonts->label(id)->text.faces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces.at(normal).at(0)->vertexCount(), 8) << "a and c";
    EXPECT_EQ(faces.at(named).at(0)->vertexCount(), 4) << "b";
    EXPECT_EQ(m_fonts->currentTypeface(), normal) << "restored after the walk";
    for (const wchar_t* notStyle : {L"<x>", L"<b", L"</b", L"<", L"<bb>"})
        EXPECT_EQ(m_fonts->parseStyle(notStyle, &named), 0) << notStyle;
}

TEST_F(Fonts, MarkedUpSizesAndPenPositions)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    const float line = 12.0f / kScreenH;
    // The last glyph of a run counts with its width of 8, the ones before it with their advance of
    // 10, so "ab" is 18 wide. The width is that of the widest line. Each line feed adds a line,
    // even at the end, and empty text still has one line.
    const struct {
        const wchar_t* text;
        float width;  // pixels
        int lines;
    } sizes[] = {  // each run measured on its own: "a" then "b" is 8 + 8
        {L"ab", 18, 1}, {L"ab\nabc", 28, 2}, {L"a<c=f00>b</c>", 16, 1}, {L"abc\n\n", 28, 3}, {L"", 0, 1}};
    for (const auto& c : sizes) {
        float w = -1, h = -1;
        m_fonts->getPrintFancySize(c.text, &w, &h);
        EXPECT_FLOAT_EQ(w, c.width * kPx) << c.text;
        EXPECT_FLOAT_EQ(h, line * static_cast<float>(c.lines)) << c.text;
    }
    // The count runs over raw characters, markup included: after 8 of them the pen has passed "a"
    // and the whole colour code and stands at 10. Here each glyph counts with its full advance,
    // unlike the sizes above. Lines further down have negative y.
    const struct {
        int count;
        float x, y;  // pixels, lines
    } offsets[] = {{1, 10, 0}, {8, 10, 0}, {9, 20, 0}, {10, 0, -1}, {11, 10, -1}};
    for (const auto& c : offsets) {
        float x = -1, y = -1;
        m_fonts->getPrintFancyCharOffset(L"a<c=f00>b\nab", c.count, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x * kPx) << c.count;
        EXPECT_FLOAT_EQ(y, c.y * line) << c.count;
    }
}

// Every glyph advances 10 pixels, the space too.
TEST_F(Fonts, WrappingBreaksLinesWithoutLosingCharacters)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    // The break goes after the last space that fits, and that space may stick out: "ab cd " takes
    // 60 pixels in a width of 55. A word without spaces is cut between letters, colour codes take
    // no width, and an existing line feed starts the count anew. With width 0 each line still gets
    // one glyph, so wrapping always moves on.
    const struct {
        const wchar_t* text;
        float width;  // pixels
        const wchar_t* wrapped;
    } cases[] = {
        {L"abc def", 55, L"abc \ndef"},
        {L"abcdefgh", 35, L"abc\ndef\ngh"},
        {L"ab\ncd ef", 45, L"ab\ncd \nef"},
        {L"a<c=f00>bc de", 35, L"a<c=f00>bc \nde"},
        {L"abc", 0, L"a\nb\nc"},
        {L"abc def", 70, L"abc def"},
        {L"ab cd ef", 55, L"ab cd \nef"},
        {L"", 100, L""},
    };
    for (const auto& c : cases) {
        wchar_t out[64];
        m_fonts->wrapStringFancy(c.text, c.width * kPx, out, 64);
        EXPECT_EQ(std::wstring(out), std::wstring(c.wrapped)) << c.text;
    }
    // Small outputs: nothing written once fewer than three places remain; always terminated.
    const struct {
        unsigned long size;
        const wchar_t* wrapped;
    } small[] = {{1, L""}, {2, L""}, {3, L"a"}, {5, L"abc"}};
    for (const auto& c : small) {
        // Filled with a marker, so a write just past the given size shows up. The buffer is larger
        // than any size tried, which keeps that check inside the array.
        wchar_t out[8] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
        m_fonts->wrapStringFancy(L"abcdef", 1.0f, out, c.size);
        EXPECT_EQ(std::wstring(out), std::wstring(c.wrapped)) << c.size;
        EXPECT_EQ(out[c.size], L'#') << "nothing beyond the output";
    }
}

// Random texts: the output is the input with line feeds added, and every line is no wider than
// the width unless it holds a single glyph (trailing spaces aside).
TEST_F(Fonts, WrappingRandomTextsKeepsEveryCharacterAndTheWidth)
{
    ASSERT_TRUE(m_fonts->loadBitmapFont("plain"));
    // The fixed seed and plain remainders give the same texts on every run and platform, so a
    // failing round number can be reproduced.
    std::mt19937 random(58);
    const std::wstring alphabet = L"abcdefg   \n";
    int breaksAdded = 0;
    for (int round = 0; round < 300; ++round) {
        std::wstring text;
        const int length = 1 + static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[random() % alphabet.size()]);
        // From 5 to 124 pixels. The lowest widths are narrower than one glyph and exercise the
        // single-glyph exception.
        const float widthPx = static_cast<float>(5 + random() % 120);
        // At most 80 characters go in, so 256 places suffice even with a break after each one, and
        // a shortened output cannot be mistaken for lost characters.
        std::vector<wchar_t> out(256);
        m_fonts->wrapStringFancy(text.c_str(), widthPx * kPx, out.data(), out.size());
        const std::wstring wrapped(out.data());
        // Dropping line feeds from both sides leaves the other characters in their order, so lost,
        // doubled or swapped ones are all caught.
        auto without = [](std::wstring s) {
            s.erase(std::remove(s.begin(), s.end(), L'\n'), s.end());
            return s;
        };
        ASSERT_EQ(without(wrapped), without(text)) << "round " << round;
        breaksAdded += static_cast<int>(std::count(wrapped.begin(), wrapped.end(), L'\n') -
                                        std::count(text.begin(), text.end(), L'\n'));
        size_t start = 0;
        // Includes the end position itself, so an empty line after a final line feed is looked at
        // too. Without a further line feed, end becomes the size, start goes one beyond it and the
        // loop ends.
        while (start <= wrapped.size()) {
            size_t end = wrapped.find(L'\n', start);
            if (end == std::wstring::npos)
                end = wrapped.size();
            std::wstring line = wrapped.substr(start, end - start);
            while (!line.empty() && line.back() == L' ')
                line.pop_back();
            const float lineWidth = 10.0f * static_cast<float>(line.size());
            EXPECT_TRUE(lineWidth <= widthPx + 0.01f || line.size() <= 1)
                << "round " << round << " line '" << std::string(line.begin(), line.end()) << "' width " << widthPx;
            start = end + 1;
        }
    }
    // Guards against an empty success: if nothing had ever wrapped, the character check above
    // would hold without testing anything.
    EXPECT_GT(breaksAdded, 100) << "the cases wrapped at all";
}

TEST(Markup, StrippingRemovesOnlyItsOwnForms)
{
    // Colour openings count only with a small c and something between the equals sign and the
    // bracket, which need not be hex digits. Style codes and closing codes are taken in either
    // case. Parsing is broader: parseColour also accepts "<C=f00>" and "<c=>", which stay in the
    // text here.
    const struct {
        const wchar_t* text;
        const wchar_t* stripped;
    } cases[] = {
        {L"<c=ff8000>word</c>", L"word"},
        {L"<C=ff8000>word", L"<C=ff8000>word"},
        {L"<c=>x", L"<c=>x"},
        {L"<c=12", L"<c=12"},
        {L"<B>bold</B> <i>it</I><u>u</u>", L"bold itu"},
        {L"</x>a</C>", L"</x>a"},
        {L"a<c=1 2>b", L"ab"},
        {L"<b", L"<b"},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases) {
        wchar_t out[64];
        FontSystem::makeNotFancy(out, 64, c.text);
        EXPECT_EQ(std::wstring(out), std::wstring(c.stripped)) << c.text;
    }
    // A size of 3 holds two characters and the terminator. The removed code takes no room, so "ab"
    // still fits, and the fourth element shows that nothing was written beyond the size.
    wchar_t out[4] = {L'#', L'#', L'#', L'#'};
    FontSystem::makeNotFancy(out, 3, L"<b>abcdef");
    EXPECT_EQ(std::wstring(out), L"ab");
    EXPECT_EQ(out[3], L'#');
}

}  // namespace
