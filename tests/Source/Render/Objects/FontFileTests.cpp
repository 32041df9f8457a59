// Bitmap font files and typefaces without a device: the chunk tables read as the font tool writes
// them and as written byte by byte, typeface names, glyph metrics worked by hand, damaged files
// keeping what was read, the best typeface for a resolution or pixel height, and the geometry of
// text (missing glyphs, the first glyph's offset, pixel snapping, compiled indices).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/Source/Render/Objects/FontKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using FontKit::HandFace;
using FontKit::kScreenH;
using FontKit::kScreenW;
using RenderKit::TracesContaining;
using TextureKit::Bytes;

// Builds bitmap font files with the font writer or byte by byte, loads them through BitmapFont,
// and checks the typefaces, glyph metrics, face selection and text quads that come out. The loader
// tests go from a written file through load() to a Typeface and its glyphs. The selection tests
// set the static BitmapFont::settings first, because the search depends on them, and then look at
// the target height and scale left on the chosen face. The geometry tests compile text into vertex
// arrays and compare positions as fractions of the screen, mostly worked out in pixels.
class FontFiles : public FontKit::Fixture {
protected:
    // Expects load() to return true, which does not mean that a typeface was read: a file that
    // cannot be opened passes here as well. usable() and typefaceCount() tell the difference.
    std::unique_ptr<BitmapFont> Load(const std::string& path)
    {
        auto font = std::make_unique<BitmapFont>();
        EXPECT_TRUE(font->load(path, 640, 480));
        return font;
    }
};

// Style and nominal size from the name: the part before the last underscore is a style word's
// prefix (any case), the last match of Normal, Bold, Italic, Underline winning.
TEST(TypefaceNames, StyleFromThePrefixAndSizeAfterTheLastUnderscore)
{
    // An empty prefix matches all four words and the last of them wins, so "_1024" is underlined.
    // "Boldface" is longer than "Bold" and therefore no prefix of it, and "Bold_Italic" is
    // compared as a whole, since the last underscore alone splits the name; both end up Normal. A
    // name without an underscore, or with no number after it, has size 0.
    const struct {
        const char* name;
        TypeStyle style;
        int32_t size;
    } cases[] = {
        {"Bold_1024", TS_Bold, 1024},     {"bold_800", TS_Bold, 800},        {"Norm_640", TS_Normal, 640},
        {"_1024", TS_Underline, 1024},    {"Italic_12", TS_Italic, 12},      {"UNDERLINE_5", TS_Underline, 5},
        {"i_3", TS_Italic, 3},            {"Boldface_10", TS_Normal, 10},    {"Bold_Italic_20", TS_Normal, 20},
        {"Normal", TS_Normal, 0},         {"Sans_Bold_16", TS_Normal, 16},   {"Italic_x", TS_Italic, 0},
    };
    for (const auto& c : cases) {
        TypeStyle style = TS_Normal;
        // -1 is no expected size, so a row expecting 0 passes only if parseName wrote it.
        int32_t size = -1;
        Typeface::parseName(c.name, style, size);
        EXPECT_EQ(style, c.style) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
}

// One glyph of known numbers on a 64 x 32 page, a 640 x 480 screen: every derived field worked
// by hand.
TEST_F(FontFiles, GlyphFieldsAndDerivedMetrics)
{
    // An empty character list gives a face with its page but no glyphs; the two added below are
    // then the whole set, as the count of 2 checks.
    TGFWrite::Face face = HandFace("Normal_1024", L"");
    TGFWrite::Glyph g;
    g.code = 'A';
    g.x = 16, g.y = 8, g.width = 8, g.height = 16;
    g.xOffset = 1.0f, g.advance = 10.0f, g.yOffset = 2.0f;
    face.glyphs.push_back(g);
    TGFWrite::Glyph low = g;
    low.code = 'g', low.height = 10, low.yOffset = 12.0f;  // reaches 22 pixels down
    face.glyphs.push_back(low);
    auto font = Load(WriteFont("f.tgf", {face}));
    ASSERT_EQ(font->typefaceCount(), 1u);
    Typeface* t = font->typeface("Normal_1024");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pageCount(), 1);
    EXPECT_EQ(t->glyphCount(), 2u);
    const Glyph* a = t->getGlyph(L'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 16u);
    EXPECT_EQ(a->height, 16u);
    // Texture fields are fractions of the page: 16 / 64, 8 / 32, 8 / 64 and 16 / 32.
    EXPECT_FLOAT_EQ(a->texLeft, 0.25f);
    EXPECT_FLOAT_EQ(a->texTop, 0.25f);
    EXPECT_FLOAT_EQ(a->texWidth, 0.125f);
    EXPECT_FLOAT_EQ(a->texHeight, 0.5f);
    // Screen fields are fractions of the screen, across by 640 and down by 480: 8 / 640 = 0.0125.
    EXPECT_FLOAT_EQ(a->screenWidth, 0.0125f);
    EXPECT_FLOAT_EQ(a->screenHeight, 16.0f / 480.0f);
    EXPECT_FLOAT_EQ(a->screenXOffset, 1.0f / 640.0f);
    EXPECT_FLOAT_EQ(a->screenYOffset, 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(a->screenAdvance, 10.0f / 640.0f);
    // Line height: the largest height + y offset, 10 + 12 = 22 pixels.
    EXPECT_EQ(t->pixelHeight(), 22u);
    // 'A' reaches just 16 + 2 = 18 pixels, so the lower 'g' sets the line height.
    EXPECT_FLOAT_EQ(t->lineHeight(), 22.0f / 480.0f);
    // getHeight multiplies by the scale it is given: 2 x 22 = 44 pixels.
    EXPECT_FLOAT_EQ(t->getHeight(2.0f), 44.0f / 480.0f);
    EXPECT_EQ(font->getFilename(), "data:f.tgf");
}

// A font the tool rasterises from DejaVu: every face, page and glyph the writer put in is read
// back with the same records.
TEST_F(FontFiles, FacesTheToolRasterisesReadBackWhole)
{
    // The fonts are read from the system, so this test needs them installed at this path.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    TGFWrite::Font font;
    font.bold = true;
    std::string error;
    for (const auto& [file, name, pixels] :
         {std::tuple{"DejaVuSans.ttf", "Normal_768", 12u}, std::tuple{"DejaVuSans.ttf", "Normal_1024", 16u},
          std::tuple{"DejaVuSans-Bold.ttf", "Bold_1024", 16u}}) {
        font.faces.push_back(TGFWrite::Rasterise(dejavu + file, name, pixels, TGFWrite::Latin1Codes(), 128, &error));
        // Stops here with the tool's message, because the code below indexes the faces and their
        // pages.
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
    }
    // The 16-pixel Latin-1 glyphs overflow one page of 128, so glyphs with a page index above 0
    // are checked too.
    ASSERT_GT(font.faces[1].pages.size(), 1u) << "a small page size makes several pages";
    auto loaded = Load(WriteFont("dejavu.tgf", font));
    ASSERT_EQ(loaded->typefaceCount(), 3u);
    for (const TGFWrite::Face& written : font.faces) {
        Typeface* t = loaded->typeface(written.name);
        ASSERT_NE(t, nullptr) << written.name;
        EXPECT_EQ(t->pageCount(), static_cast<int>(written.pages.size()));
        EXPECT_EQ(t->glyphCount(), written.glyphs.size());
        uint32_t tallest = 0;
        for (const TGFWrite::Glyph& g : written.glyphs) {
            const Glyph* read = t->getGlyph(static_cast<wchar_t>(g.code));
            ASSERT_NE(read, nullptr) << g.code;
            EXPECT_EQ(read->page, g.page);
            EXPECT_EQ(read->x, g.x);
            EXPECT_EQ(read->y, g.y);
            EXPECT_EQ(read->width, g.width);
            EXPECT_EQ(read->advance, g.advance);
            EXPECT_EQ(read->yOffset, g.yOffset);
            // The divisor is the height of the glyph's own page, not that of the first or the last
            // page read.
            const TGFWrite::Page& page = written.pages[static_cast<size_t>(g.page)];
            EXPECT_FLOAT_EQ(read->texTop, static_cast<float>(g.y) / static_cast<float>(page.height));
            // The same rule as for the hand-made glyphs, the largest height plus y offset, with
            // the offset cut to whole pixels.
            tallest = std::max(tallest, g.height + static_cast<uint32_t>(g.yOffset));
        }
        EXPECT_EQ(t->pixelHeight(), tallest);
        EXPECT_NE(t->getGlyph(L' '), nullptr);
        EXPECT_NE(t->getGlyph(L'?'), nullptr);
    }
    EXPECT_TRUE(loaded->hasBold());
    EXPECT_FALSE(loaded->hasItalic());
    // The capital B goes with the bold flag set above; the flags that are off appear in lower
    // case.
    EXPECT_EQ(TracesContaining("Font Attr: 1, Biu"), 1);
}

// Damaged files keep what was read before the damage; nothing crashes and nothing is lost to a
// later typeface.
TEST_F(FontFiles, DamagedChunksKeepWhatWasRead)
{
    // Gives the payload without a chunk header, so a case can damage it before wrapping it.
    auto glyph = [](uint16_t code, int32_t page = 0) {
        TGFWrite::Glyph g;
        g.code = code, g.page = page, g.width = 8, g.height = 12, g.advance = 9.0f;
        return TGFWrite::GlyphPayload(g);
    };
    // The size declared in ATTR and the number of DATA bytes are separate arguments, so that a
    // case can make them disagree with each other or with the dimensions. Pixel type 1 takes one
    // byte a pixel (8 x 8 = 64) and type 0 four (4 x 4 x 4 = 64).
    auto page = [](uint32_t type, uint32_t w, uint32_t h, uint32_t declared, size_t dataBytes) {
        Bytes attr;
        attr.u32(type).u32(w).u32(h).u32(declared);
        Bytes name;
        name.str("page");
        Bytes body;
        body.chunk("NAME", name.b).chunk("ATTR", attr.b).chunk("DATA", std::vector<uint8_t>(dataBytes, 200));
        Bytes out;
        out.form("IMAG", body.b);
        return out.b;
    };
    // Parts go in as raw bytes in the order given. The order matters: what comes after a damaged
    // part of the typeface is lost with it.
    auto typeface = [](const std::string& name, const std::vector<std::vector<uint8_t>>& parts) {
        Bytes n;
        n.str(name);
        Bytes a;
        a.str("attr");
        Bytes body;
        body.chunk("NAME", n.b).chunk("ATTR", a.b);
        for (const auto& part : parts)
            body.raw(part);
        Bytes out;
        out.form("TYPE", body.b);
        return out.b;
    };
    auto chunk = [](const char* id, const std::vector<uint8_t>& payload) {
        Bytes out;
        out.chunk(id, payload);
        return out.b;
    };
    auto file = [&](const std::vector<std::vector<uint8_t>>& typefaces) {
        Bytes name, attr;
        name.str("font");
        attr.u16(1).u8(0).u8(0).u8(0);
        Bytes body;
        body.chunk("NAME", name.b).chunk("ATTR", attr.b);
        for (const auto& t : typefaces)
            body.raw(t);
        Bytes out;
        out.form("FONT", body.b);
        return out.b;
    };
    std::vector<uint8_t> shortGlyph = glyph('b');
    // Cut before it is wrapped, so the damage is a payload one byte short and not a wrong chunk
    // length.
    shortGlyph.pop_back();
    // Follows the damaged typeface in each case; its 'z' shows that reading goes on with the next
    // typeface.
    const std::vector<uint8_t> good = typeface("Normal_800", {page(1, 8, 8, 64, 64), chunk("GLPH", glyph('z'))});

    // A failed part ends its typeface but not the file. With a bad second page, the first page and
    // 'a' remain and 'b' is lost; with a bad first page nothing remains, and the 'a' behind it is
    // not read either. The 4 x 4 RGBA page needs 64 bytes: one case declares 64 and stores 40,
    // another declares and stores 16.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int pages;
        std::vector<wchar_t> glyphs;  // read
        std::vector<wchar_t> absent;  // not read
    } cases[] = {
        {"a short GLPH ends the typeface",
         file({typeface("Normal_1024", {page(1, 8, 8, 64, 64), chunk("GLPH", glyph('a')), chunk("GLPH", shortGlyph),
                                        chunk("GLPH", glyph('c'))}),
               good}),
         1, {L'a'}, {L'b', L'c'}},
        {"a pixel type of 2 fails its page",
         file({typeface("Normal_1024", {page(1, 8, 8, 64, 64), chunk("GLPH", glyph('a')), page(2, 8, 8, 64, 64),
                                        chunk("GLPH", glyph('b'))}),
               good}),
         1, {L'a'}, {L'b'}},
        {"a DATA chunk shorter than its size fails its page",
         file({typeface("Normal_1024", {page(0, 4, 4, 64, 40), chunk("GLPH", glyph('a'))}), good}), 0, {}, {L'a'}},
        {"a size below the page's pixels fails its page",
         file({typeface("Normal_1024", {page(0, 4, 4, 16, 16), chunk("GLPH", glyph('a'))}), good}), 0, {}, {L'a'}},
        {"an RGBA page reads",
         file({typeface("Normal_1024", {page(0, 4, 4, 64, 64), chunk("GLPH", glyph('a'))}), good}), 1, {L'a'}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("damaged.tgf", c.bytes);
        auto font = Load("data:damaged.tgf");
        ASSERT_EQ(font->typefaceCount(), 2u) << "the damaged typeface is still added, the next one read";
        Typeface* t = font->typeface("Normal_1024");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pageCount(), c.pages);
        for (const wchar_t g : c.glyphs)
            EXPECT_NE(t->getGlyph(g), nullptr) << static_cast<char>(g);
        for (const wchar_t g : c.absent)
            EXPECT_EQ(t->getGlyph(g), nullptr) << static_cast<char>(g);
        EXPECT_NE(font->typeface("Normal_800")->getGlyph(L'z'), nullptr);
    }
}

// A glyph whose page index names no page of its typeface takes the most recent page's size for
// its texture coordinates.
TEST_F(FontFiles, AGlyphOfAPageTheTypefaceLacksUsesTheLastPageRead)
{
    TGFWrite::Face face = HandFace("Normal_1024", L"");
    TGFWrite::Glyph g;
    // Page 7 does not exist. HandFace made one page of 64 x 32, so the left edge is 32 / 64 and
    // the top 16 / 32.
    g.code = 'q', g.page = 7, g.x = 32, g.y = 16, g.width = 16, g.height = 8;
    face.glyphs.push_back(g);
    auto font = Load(WriteFont("f.tgf", {face}));
    const Glyph* q = font->typeface("Normal_1024")->getGlyph(L'q');
    ASSERT_NE(q, nullptr);
    EXPECT_FLOAT_EQ(q->texLeft, 0.5f);
    EXPECT_FLOAT_EQ(q->texTop, 0.5f);
    EXPECT_FLOAT_EQ(q->texWidth, 0.25f);
    // Nothing to draw it with, but it is measured.
    CompiledText text;
    // Passes if it returns; the compiled quads are not looked at.
    font->typeface("Normal_1024")->compile(text, 0.0f, 0.0f, vector4(1, 1, 1, 1), 1.0f, L"q", 1);
    float w = 0, h = 0;
    font->typeface("Normal_1024")->getPrintSize(w, h, 1.0f, L"q", 1);
    // The glyph's full 16 pixels, since measuring works from the glyph record and needs no page.
    EXPECT_FLOAT_EQ(w, 16.0f / kScreenW);
}

// No typeface at all: the fatal report names the file; the font is never selected. A file that
// does not open has no typeface either, without a report.
TEST_F(FontFiles, AFontWithoutTypefacesIsReportedAndNeverSelected)
{
    {
        // Lives to the end of this block, so the missing file further down is loaded without it.
        QvTest::FatalReportsExpected fatal;
        auto font = Load(WriteFont("empty.tgf", std::vector<TGFWrite::Face>{}));
        EXPECT_FALSE(font->usable());
        EXPECT_EQ(font->getNormalTypeface(), nullptr);
        EXPECT_EQ(TracesContaining("Error: BitmapFont::load: Could not create normal font from (data:empty.tgf)"), 1);
    }
    // Drops the report counted just above, which would otherwise match the search for "Could not
    // create" below.
    RenderKit::Traces().clear();
    auto missing = Load("data:nothing.tgf");
    EXPECT_FALSE(missing->usable());
    EXPECT_EQ(missing->getFilename(), "data:nothing.tgf");
    EXPECT_EQ(TracesContaining("Could not create"), 0);

    FontSystem::FontNameMap map{{"default", "data:empty.tgf"}, {"other", "data:nothing.tgf"}};
    FontSystem* fonts = FontSystem::instance();
    fonts->setFontNameMap(&map);
    {
        QvTest::FatalReportsExpected fatal;
        // Loading returns true for a font without typefaces, as it does for the missing file
        // below; the failure shows when setFont is asked to select it.
        EXPECT_TRUE(fonts->loadBitmapFont("default"));
    }
    EXPECT_TRUE(fonts->loadBitmapFont("other"));
    EXPECT_EQ(fonts->currentFont(), nullptr);
    EXPECT_EQ(fonts->currentTypeface(), nullptr);
    EXPECT_FALSE(fonts->setFont("default", -1));
    EXPECT_FALSE(fonts->setFont("other", 20));
    EXPECT_EQ(fonts->currentTypeface(), nullptr);
    // Drawing and measuring without a typeface do nothing.
    fonts->print(0.5f, 0.5f, L"text");
    fonts->printFancy(0.5f, 0.5f, L"<b>text");
    // The width starts at 1, so the 0 expected must have been written by the call.
    float w = 1, h = 1;
    fonts->getPrintSize(L"text", &w, &h);
    EXPECT_EQ(w, 0.0f);
    // The label exists but its text stays empty, because there is no typeface to compile it with.
    const unsigned long label = fonts->labelCreate();
    fonts->compile(label, 0.1f, 0.1f, vector4(0, 1, 1, 0), L"text");
    EXPECT_TRUE(fonts->label(label)->text.empty());
    // FontSystem is a shared instance that outlives the local map, so it must not be left with a
    // pointer to it.
    fonts->setFontNameMap(nullptr);
}

// Hostile numbers: an empty file has no typeface (reported); a y offset beyond any screen keeps
// the pixel height countable and the search finite.
TEST_F(FontFiles, HostileSizesStayCountable)
{
    {
        QvTest::FatalReportsExpected fatal;
        // Unlike a missing file, a file of zero bytes opens, so the absence of typefaces is
        // reported.
        WriteBytes("zero.tgf", {});
        auto font = Load("data:zero.tgf");
        EXPECT_FALSE(font->usable());
        EXPECT_EQ(TracesContaining("Could not create normal font from (data:zero.tgf)"), 1);
    }
    // The last argument is the y offset. 2.0e23 does not fit a 32-bit integer, and the pixel
    // height derived from it comes out as 65535.
    TGFWrite::Face face = HandFace("Normal_1024", L"a", 12, 10.0f, 0.0f, 2.0e23f);
    auto font = Load(WriteFont("huge.tgf", {face}));
    Typeface* t = font->typeface("Normal_1024");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelHeight(), 65535u);
    BitmapFont::settings.pixelHeight = 12;
    // The single face is taller than the 12 pixels asked for and there is no smaller one, so it is
    // used at its own size.
    Typeface* best = font->findBestTypeface(TS_Normal);
    ASSERT_NE(best, nullptr);
    EXPECT_FLOAT_EQ(best->scale, 1.0f);
}

// ---- the best typeface ----

class BestTypeface : public FontKit::Fixture {};

// Typefaces of given nominal sizes and pixel heights (glyph height = pixel height, no offset).
std::unique_ptr<BitmapFont> FontOf(const std::vector<std::pair<std::string, uint32_t>>& faces)
{
    auto font = std::make_unique<BitmapFont>();
    for (const auto& [name, pixels] : faces) {
        auto* t = new Typeface(kScreenW, kScreenH);
        // The name carries the style and nominal size and the glyph the pixel height, so both are
        // set before the face is added.
        t->setName(name);
        Glyph g;
        g.code = 'a';
        g.height = pixels;
        t->addGlyph(g);
        font->addTypeface(t);
    }
    return font;
}

TEST_F(BestTypeface, TargetAndScaleByResolutionAndPixelHeight)
{
    const std::vector<std::pair<std::string, uint32_t>> two{{"Normal_800", 12}, {"Normal_1024", 16}};
    const std::vector<std::pair<std::string, uint32_t>> three{{"Normal_640", 10}, {"Normal_800", 12}, {"Normal_1024", 16}};
    // In these rows a face of exactly the target's height is passed over as long as there is
    // another. A taller face is preferred: scaled down to the target if a shorter one exists too,
    // otherwise used at its own size, which then becomes the target. Without a taller face, the
    // tallest shorter one is scaled up. At 1024 the target is 16, so the 12 is drawn at 16 / 12;
    // with 40 requested, the 16 is drawn at 2.5. A single face of the target's height is used at
    // scale 1.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, uint32_t>> faces;
        // A pixelHeight of -1 asks for no height, and the target then follows from the resolution
        // and the nominal sizes.
        int resolution, pixelHeight;
        const char* chosen;
        uint32_t target;
        float scale;
    } cases[] = {
        // T = 12 + whole part of (4 x 112 / 224 + 0.4999) = 14, drawn from the 16 scaled down.
        {"between two nominal sizes", two, 912, -1, "Normal_1024", 14, 14.0f / 16.0f},
        {"requested 12, no smaller face: the 16 at its own size", two, 912, 12, "Normal_1024", 16, 1.0f},
        {"requested 12 with a smaller face: the 16 at 0.75", three, 912, 12, "Normal_1024", 12, 0.75f},
        {"requested above all: the largest scaled up", two, 912, 40, "Normal_1024", 40, 2.5f},
        {"exactly a nominal size: the smaller face scaled up to it", two, 1024, -1, "Normal_800", 16, 16.0f / 12.0f},
        {"above every nominal size: the largest's height", two, 1440, -1, "Normal_800", 16, 16.0f / 12.0f},
        {"below every nominal size: the smallest's height, from the next larger at its size", two, 640, -1,
         "Normal_1024", 16, 1.0f},
        {"one face at the target: that face at scale 1", {{"Normal_1024", 16}}, 1024, -1, "Normal_1024", 16, 1.0f},
        {"one face, a requested height equal to it", {{"Normal_1024", 16}}, 700, 16, "Normal_1024", 16, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = FontOf(c.faces);
        // The settings are static and shared by all fonts, so both are set for each row before the
        // search.
        BitmapFont::settings.resolution = c.resolution;
        BitmapFont::settings.pixelHeight = c.pixelHeight;
        Typeface* best = font->findBestTypeface(TS_Normal);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->name(), c.chosen);
        // The search leaves its result on the chosen face itself, so a later search of the same
        // font can replace it; each row builds a new font.
        EXPECT_EQ(best->targetHeight, c.target);
        EXPECT_FLOAT_EQ(best->scale, c.scale);
        EXPECT_EQ(font->resolution(), c.resolution);
    }
}

TEST_F(BestTypeface, StylesWithoutFacesFallBackToNormal)
{
    auto font = FontOf({{"Normal_1024", 16}, {"Bold_800", 12}, {"Bold_1024", 18}});
    BitmapFont::settings.resolution = 1024;
    // The search itself does not fall back to another style; the getter below does.
    EXPECT_EQ(font->findBestTypeface(TS_Italic), nullptr);
    Typeface* normal = font->getNormalTypeface();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(font->getItalicTypeface(), normal);
    // From here on hasItalic() no longer tells whether the font has an italic face of its own, so
    // the order of the two calls matters.
    EXPECT_TRUE(font->hasItalic()) << "the getter fills the slot with the normal face";
    Typeface* bold = font->getBoldTypeface();
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->name(), "Bold_800") << "the target is 18; nothing larger, so the smaller scaled up";
    // 18 / 12 = 1.5; the Bold_1024 face of exactly 18 is passed over.
    EXPECT_FLOAT_EQ(bold->scale, 1.5f);
}

// Loading selects the present styles; a flag without faces leaves the slot empty.
TEST_F(BestTypeface, LoadingSelectsThePresentStyles)
{
    TGFWrite::Font file;
    file.bold = true;
    file.italic = true;
    file.faces = {HandFace("Normal_1024", L"a", 16), HandFace("Italic_1024", L"a", 16)};
    // Set before load(), which already selects a face for the styles present.
    BitmapFont::settings.resolution = 1024;
    auto font = std::make_unique<BitmapFont>();
    font->load(WriteFont("f.tgf", file), 640, 480);
    EXPECT_FALSE(font->hasBold()) << "flagged, but no bold face";
    EXPECT_TRUE(font->hasItalic());
    EXPECT_FALSE(font->hasUnderline());
    ASSERT_NE(font->getNormalTypeface(), nullptr);
    EXPECT_FLOAT_EQ(font->getNormalTypeface()->scale, 1.0f) << "its only face, never at scale 0";
}

// ---- text geometry ----

class TextGeometry : public FontKit::Fixture {
protected:
    void SetUp() override
    {
        FontKit::Fixture::SetUp();
        // 'a' and 'b' 8 x 12 with x offsets 2 and 3; '?' wider on the page's second row.
        TGFWrite::Face face = HandFace("Normal_1024", L"ab", 12, 10.0f, 2.0f, 4.0f);
        // Different from the 2 of 'a', so a mix-up of the two offsets shows in the positions.
        face.glyphs[1].xOffset = 3.0f;
        TGFWrite::Glyph q;
        q.code = '?', q.x = 0, q.y = 16, q.width = 6, q.height = 16, q.advance = 7.0f;
        face.glyphs.push_back(q);
        TGFWrite::Face noQuestion = HandFace("Bold_1024", L"ab", 12, 10.0f, 2.0f, 4.0f);
        m_font = std::make_unique<BitmapFont>();
        m_font->load(WriteFont("g.tgf", {face, noQuestion}), 640, 480);
        // Both pointers lead into m_font and are valid for as long as it lives.
        m_face = m_font->typeface("Normal_1024");
        m_bare = m_font->typeface("Bold_1024");
        ASSERT_NE(m_face, nullptr);
        ASSERT_NE(m_bare, nullptr);
    }
    // The font goes first, while what the base fixture set up is still there.
    void TearDown() override
    {
        m_font.reset();
        FontKit::Fixture::TearDown();
    }
    // The quads of a compiled text of one typeface and page, as (left, bottom, right, top, u0, v0).
    static std::vector<std::vector<float>> Quads(const CompiledText& text, Typeface* face)
    {
        std::vector<std::vector<float>> out;
        const TextVAO* vao = text.faces().at(face).at(0);
        // A quad is 48 floats, four vertices of 12. Vertex 0 is the bottom left corner, vertex 2
        // (from 24) the top right and vertex 3 (from 36) the top left, whose floats 8 and 9 are
        // the texture coordinates.
        for (size_t q = 0; q * 48 < vao->vertices.size(); ++q) {
            const float* v = &vao->vertices[q * 48];
            out.push_back({v[0], v[1], v[24], v[25], v[36 + 8], v[36 + 9]});
        }
        return out;
    }
    std::unique_ptr<BitmapFont> m_font;
    Typeface* m_face = nullptr;
    Typeface* m_bare = nullptr;
};

TEST_F(TextGeometry, TheFirstGlyphsOffsetDoesNotMoveTheText)
{
    CompiledText text;
    // x = 0.25 is pixel 160 exactly; y = 0.5 pixel 240.
    m_face->compile(text, 0.25f, 0.5f, vector4(1, 0, 0, 1), 1.0f, L"ab", 8);
    const auto quads = Quads(text, m_face);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0][0], 0.25f) << "the first glyph's left edge at x";
    // The pen starts 2 pixels left; b's left = pen + 10 + 3 = 160 - 2 + 13 = 171 pixels.
    EXPECT_FLOAT_EQ(quads[1][0], 171.0f / kScreenW);
    // Line height 16 pixels (12 + 4); the glyph's top 4 below the line's top, its bottom 12 below.
    EXPECT_FLOAT_EQ(quads[0][3], 0.5f + 12.0f / kScreenH);
    EXPECT_FLOAT_EQ(quads[0][1], 0.5f);
    // Texture coordinates of the top-left corner: the glyph's first column and row.
    EXPECT_FLOAT_EQ(quads[1][4], 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(quads[1][5], 0.0f);
    const TextVAO* vao = text.faces().at(m_face).at(0);
    // Two triangles a quad, 0 1 2 and 0 2 3, with 4 added for the second quad's vertices.
    EXPECT_EQ(vao->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Compiling fills the arrays in memory and does no upload.
    EXPECT_FALSE(vao->uploaded);
}

TEST_F(TextGeometry, PositionsSnapToWholePixels)
{
    // Pixels are cut down, not rounded: 0.2999 x 640 = 191.9 gives 191, 0.30001 x 640 = 192.006
    // gives 192, and 0.1009 x 480 = 48.4 gives 48.
    const struct {
        float x, y, left, bottom;
    } cases[] = {
        {0.30001f, 0.5f, 192.0f / kScreenW, 0.5f},
        {0.2999f, 0.1009f, 191.0f / kScreenW, 48.0f / kScreenH},
        {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        CompiledText text;
        m_face->compile(text, c.x, c.y, vector4(1, 1, 1, 1), 1.0f, L"a", 1);
        const auto quads = Quads(text, m_face);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0][0], c.left) << c.x;
        EXPECT_NEAR(quads[0][1], c.bottom, 1e-6f) << c.y;
    }
}

TEST_F(TextGeometry, MissingGlyphsDrawAsQuestionMarkOrTakeNoSpace)
{
    CompiledText text;
    // The literal is split because a hex escape takes in all hex digits that follow, and 'b' is
    // one. The count of 8 is longer than the text, which ends at its zero.
    m_face->compile(text, 0.0f, 0.0f, vector4(1, 1, 1, 1), 1.0f, L"a\x263a" L"b", 8);
    auto quads = Quads(text, m_face);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1][5], 16.0f / 32.0f) << "the '?' glyph's row";
    float withQ = 0, h = 0, plain = 0;
    m_face->getPrintSize(withQ, h, 1.0f, L"a\x263a" L"b", 8);
    m_face->getPrintSize(plain, h, 1.0f, L"ab", 8);
    // The difference is the advance of '?' and not its width of 6, because the advance is what
    // moves 'b' along.
    EXPECT_FLOAT_EQ(withQ - plain, 7.0f / kScreenW) << "'?' advances 7 pixels";

    CompiledText bare;
    m_bare->compile(bare, 0.0f, 0.0f, vector4(1, 1, 1, 1), 1.0f, L"a\x263a" L"b", 8);
    EXPECT_EQ(Quads(bare, m_bare).size(), 2u);
    float without = 0, bareWidth = 0;
    m_bare->getPrintSize(without, h, 1.0f, L"a\x263a" L"b", 8);
    m_bare->getPrintSize(bareWidth, h, 1.0f, L"ab", 8);
    EXPECT_FLOAT_EQ(without, bareWidth) << "no '?': no space";
}

// Width: from the smallest left edge (at most 0) to the largest right edge (at least 0).
TEST_F(TextGeometry, MeasuringStopsAtTheCountOrAZero)
{
    // Unlike compile(), measuring keeps the first glyph's x offset in the width, so "a" is 10
    // pixels and not 8. The right edge comes from the last glyph's width and not its advance,
    // which is why "ab" ends at 21.
    const struct {
        const wchar_t* text;
        int count;
        float scale;
        float width;  // pixels
    } cases[] = {
        {L"a", 8, 1.0f, 10.0f},     // 2 + 8
        {L"ab", 8, 1.0f, 21.0f},    // b: 10 + 3 + 8
        {L"ab", 1, 1.0f, 10.0f},
        {L"a\0b", 8, 1.0f, 10.0f},  // stops at the zero
        {L"ab", 8, 2.0f, 42.0f},
        {L"", 8, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        float w = -1, h = -1;
        m_face->getPrintSize(w, h, c.scale, c.text, c.count);
        EXPECT_FLOAT_EQ(w, c.width / kScreenW) << c.count << " " << c.scale;
        // The height is one line, 12 + 4 pixels times the scale, whatever the text; the empty
        // string has it too.
        EXPECT_FLOAT_EQ(h, 16.0f / kScreenH * c.scale);
    }
}

TEST_F(TextGeometry, CompiledTextsMeasureTransformAndClear)
{
    CompiledText text;
    m_face->compile(text, 0.25f, 0.5f, vector4(1, 1, 1, 1), 1.0f, L"ab", 8);
    // measure() widens the bounds it is given, so they start out reversed, far beyond the text's
    // positions.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    text.measure(minX, minY, maxX, maxY);
    EXPECT_FLOAT_EQ(minX, 0.25f);
    // 'b' starts at pixel 171 and is 8 wide.
    EXPECT_FLOAT_EQ(maxX, 179.0f / kScreenW);
    // Scale first, then shift: 0.25 x 2 + 0.1 = 0.6 and 0.5 x 2 - 0.2 = 0.8.
    text.transform(0.1f, -0.2f, 2.0f);
    // Reset, or the old minimum of 0.25 would remain, as it is smaller than the new 0.6.
    minX = minY = 1e9f, maxX = maxY = -1e9f;
    text.measure(minX, minY, maxX, maxY);
    EXPECT_FLOAT_EQ(minX, 0.6f);
    EXPECT_FLOAT_EQ(minY, 0.8f);
    text.clear();
    EXPECT_TRUE(text.empty());
}

}  // namespace
