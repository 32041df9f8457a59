// Device-free: the plain text tokenizer (a worked table of texts and their tokens, the matching
// calls, lines, tokens too long for the token text) and screenshot files (row order, a JPEG
// decoded again with libjpeg, failures of the file and of the encoder).
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Source/Render/Objects/Parser.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"

namespace {

// Reads a text the way callers of the parser do: loading makes the first token the look-ahead,
// returnLookahead shows it without taking it, matchAny takes it, and a null look-ahead means the
// end.
std::vector<std::string> Tokens(const std::string& text)
{
    Parser parser;
    EXPECT_TRUE(parser.loadText(text.data(), static_cast<int>(text.size())));
    std::vector<std::string> tokens;
    // The guard ends the loop if the parser never reaches the end, so such a fault shows as a
    // failed comparison instead of a hang. It also limits a text to 1000 tokens.
    for (int guard = 0; parser.returnLookahead() != nullptr && guard < 1000; ++guard) {
        tokens.emplace_back(parser.returnLookahead());
        parser.matchAny();
    }
    return tokens;
}

// What a character means depends on the token it meets. After a number a comma stands alone, but
// within a word it stays, as in "a,b". An opening bracket is a token of its own, while a closing
// one is swallowed by a word, as in "x]", and not by a number, as in "1" and ")". A sign or point
// joins a number only directly before a digit. An exponent needs a small e: "1E5" gives "1" and
// "E5".
TEST(ParserTest, TextsSplitIntoTheTokensOfTheTable)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"", {}},
        {"  # a comment\n// another\n/* and a block */\n", {}},
        {"3-4 1e-5", {"3-4", "1e-5"}},
        {"1E5", {"1", "E5"}},
        {"+3.5e+2,", {"+3.5e+2", ","}},
        {"a,b name(1)", {"a,b", "name(1)"}},
        {"(1) [x] {y}", {"(", "1", ")", "[", "x]", "{", "y}"}},
        {"/*/ x", {"x"}},
        {"/* a */ b /* never closed c", {"b"}},
        {"x # rest\ny // rest\nz", {"x", "y", "z"}},
        {"/ x", {"/", "x"}},
        {"-x .y .5", {"-", "x", ".", "y", ".5"}},
        {"\"two words\" \"\" \"line\nfeed\"", {"two words", "", "line\nfeed"}},
        {"say\"hi\" \"open", {"say\"hi\"", "open"}},
        {"word", {"word"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << "text: " << c.text;
}

TEST(ParserTest, TokensLongerThanTheTokenTextAreCutAndTheReadingGoesOnAfterThem)
{
    const std::string longWord(300, 'w');
    const std::string longString(400, 's');
    // Of the 300 w, 255 are kept and 45 dropped; of the 400 s, 145 are dropped. The number has 601
    // digits and keeps the 1 and 254 twos. Exactly five tokens shows that a cut-off rest does not
    // come back as a token of its own.
    const std::vector<std::string> tokens = Tokens(longWord + " b \"" + longString + "\" c 1" + std::string(600, '2'));
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0], std::string(255, 'w'));
    EXPECT_EQ(tokens[1], "b");
    EXPECT_EQ(tokens[2], std::string(255, 's'));
    EXPECT_EQ(tokens[3], "c");
    EXPECT_EQ(tokens[4], "1" + std::string(254, '2'));
}

TEST(ParserTest, MatchesLinesAndTheEnd)
{
    const std::string text = "MatchString begin, 12 abc 2.5\nkey  rest of line\r\nnext line\nlast";
    Parser parser;
    ASSERT_TRUE(parser.loadText(text.data(), static_cast<int>(text.size())));
    // A failed match takes nothing, so the next line can try another word on the same token.
    EXPECT_FALSE(parser.matchString("other"));
    EXPECT_TRUE(parser.matchString("matchstring")) << "without regard to case";
    EXPECT_FALSE(parser.matchString("begin")) << "the comma belongs to the word";
    EXPECT_TRUE(parser.matchString("BEGIN,"));
    int i = -1;
    float f = -1.0f;
    EXPECT_TRUE(parser.matchInt(&i));
    EXPECT_EQ(i, 12);
    // The token here is "abc". The call still returns true, stores 0 and takes the token: true
    // only means that there was a token, not that it was a number.
    EXPECT_TRUE(parser.matchInt(&i));
    EXPECT_EQ(i, 0) << "not a number";
    EXPECT_TRUE(parser.matchFloat(&f));
    EXPECT_EQ(f, 2.5f);

    ASSERT_STREQ(parser.returnLookahead(), "key");
    char line[64];
    // Copies from the look-ahead to the end of its line, keeping the double space and leaving out
    // the carriage return. Nothing is taken, so the next call starts at "key" again.
    parser.returnLine(line, sizeof(line));
    EXPECT_STREQ(line, "key  rest of line");
    // Room for 5 holds 4 characters and the terminator.
    parser.returnLine(line, 5);
    EXPECT_STREQ(line, "key ");
    line[0] = 'u';
    parser.returnLine(line, 0);
    EXPECT_EQ(line[0], 'u') << "nothing written for no room";

    EXPECT_TRUE(parser.matchLine()) << "the rest of the key's line goes";
    EXPECT_STREQ(parser.returnLookahead(), "next");
    EXPECT_TRUE(parser.matchLine());
    EXPECT_STREQ(parser.returnLookahead(), "last");
    // The look-ahead "last" has already been read out of the text, so it does not count as data
    // left.
    EXPECT_STREQ(parser.returnDataLeft(), "");
    EXPECT_TRUE(parser.matchAny());
    EXPECT_EQ(parser.returnLookahead(), nullptr);
    EXPECT_FALSE(parser.matchInt(&i));
    EXPECT_FALSE(parser.matchFloat(&f));
    EXPECT_FALSE(parser.matchString("last"));
    // At the end the matching calls return false, but matchLine still returns true, so a loop must
    // not use it to detect the end.
    EXPECT_TRUE(parser.matchLine());
    EXPECT_EQ(parser.returnLookahead(), nullptr);
}

class ParserFileTest : public RenderKit::ScriptFixture {};

TEST_F(ParserFileTest, FilesLoadWholeAndMissingOnesLeaveTheParserEmpty)
{
    Write("nis/a.script", "camera 1 2\n");
    Parser parser;
    ASSERT_TRUE(parser.loadFile("data:nis/a.script"));
    EXPECT_TRUE(parser.loaded());
    EXPECT_TRUE(parser.matchString("camera"));
    Parser missing;
    EXPECT_FALSE(missing.loadFile("data:nis/none.script"));
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.returnLookahead(), nullptr);
    EXPECT_FALSE(missing.matchString("camera"));
    // Without a token the call has to return before it stores through the pointer.
    EXPECT_FALSE(missing.matchInt(nullptr));
}

// ---- screenshot files ---------------------------------------------------------------------------

using Rows = std::vector<unsigned char>;

// An RGB image, top row first: red grows to the right, green downwards, blue fixed.
Rows TopFirst(int width, int height)
{
    Rows rgb;
    // Each colour runs over the full range: at width 64, x = 63 gives 63 * 255 / 63 = 255. The max
    // keeps a width or height of 1 from dividing by zero.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), {static_cast<unsigned char>(x * 255 / std::max(1, width - 1)),
                                   static_cast<unsigned char>(y * 255 / std::max(1, height - 1)), 90});
    return rgb;
}

Rows Reversed(const Rows& rows, int width, int height)
{
    Rows out;
    // Moves whole rows of width * 3 bytes and leaves the pixels within a row in order, which gives
    // the bottom-row-first frame that screenshotSave takes.
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), rows.begin() + y * width * 3, rows.begin() + (y + 1) * width * 3);
    return out;
}

TEST(ScreenshotTest, RowsChangePlacesInPlaceAroundTheMiddle)
{
    struct Case {
        int height;
        std::vector<int> order;  // which original row ends in each place
    };
    // Odd heights have a middle row that must stay where it is, and height 1 consists of nothing
    // else.
    const Case cases[] = {{1, {0}}, {2, {1, 0}}, {3, {2, 1, 0}}, {4, {3, 2, 1, 0}}, {5, {4, 3, 2, 1, 0}}};
    for (const Case& c : cases) {
        Rows rows;
        for (int r = 0; r < c.height; ++r)
            rows.insert(rows.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(r + 100)});
        // The second argument is the length of a row in bytes, not in pixels. The two bytes of a
        // row differ by 100, so a row whose bytes were swapped or left behind would be noticed.
        screenshotFlipRows(rows.data(), 2, c.height);
        for (int r = 0; r < c.height; ++r) {
            EXPECT_EQ(rows[2 * r], c.order[r]) << "height " << c.height << " row " << r;
            EXPECT_EQ(rows[2 * r + 1], c.order[r] + 100) << "height " << c.height << " row " << r;
        }
    }
}

// The defaults are the opposite of what the test expects, so a field that Decode never filled
// makes the test fail.
struct Decoded {
    int width = 0, height = 0, components = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    bool progressive = true, arithmetic = true;
    int lumaLast = -1, chromaLast = -1;  // the last entries of the quantisation tables
    bool standardDcTable = true;
    Rows rgb;
};

// The manager has to stay the first member: libjpeg hands back only a pointer to it, and
// error_exit casts that pointer to the whole struct to reach the jump buffer.
struct Fail {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

bool Decode(const std::string& path, Decoded& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    jpeg_decompress_struct info;
    Fail fail;
    info.err = jpeg_std_error(&fail.mgr);
    // libjpeg's own error_exit ends the process, and a replacement must not return to the library.
    // Jumping back to the setjmp below turns a bad file into a false result.
    fail.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Fail*>(c->err)->back, 1); };
    if (setjmp(fail.back) != 0) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    out.width = static_cast<int>(info.image_width);
    out.height = static_cast<int>(info.image_height);
    out.components = info.num_components;
    out.space = info.jpeg_color_space;
    out.progressive = info.progressive_mode != 0;
    out.arithmetic = info.arith_code != 0;
    // These tables and flags come from the header, so they are taken before decoding starts. An
    // empty table slot gives -1.
    out.lumaLast = info.quant_tbl_ptrs[0] != nullptr ? info.quant_tbl_ptrs[0]->quantval[63] : -1;
    out.chromaLast = info.quant_tbl_ptrs[1] != nullptr ? info.quant_tbl_ptrs[1]->quantval[63] : -1;
    // The standard luminance DC table's code counts by length (1 to 16 bits).
    const UINT8 standard[17] = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    out.standardDcTable = info.dc_huff_tbl_ptrs[0] != nullptr &&
                          std::equal(standard, standard + 17, info.dc_huff_tbl_ptrs[0]->bits);
    // Must stand between reading the header, which sets the default, and starting the decoder,
    // which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 0);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline itself, so the target row is worked out afresh on each
        // pass.
        JSAMPROW row = out.rgb.data() + size_t(info.output_scanline) * size_t(out.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

class ScreenshotFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_folder / name; }
    QvTest::TempDir m_folder;
};

TEST_F(ScreenshotFileTest, AFrameBottomRowFirstIsWrittenAsABaselineJpegOfQuality97TopRowFirst)
{
    const int width = 64, height = 48;
    const Rows image = TopFirst(width, height);
    Rows frame = Reversed(image, width, height);
    const std::string path = Path("ss00000.jpg");
    screenshotSave(path.c_str(), frame.data(), width, height);
    EXPECT_EQ(frame, image) << "the caller's buffer is left top row first";

    Decoded jpeg;
    ASSERT_TRUE(Decode(path, jpeg));
    EXPECT_EQ(jpeg.width, width);
    EXPECT_EQ(jpeg.height, height);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_EQ(jpeg.space, JCS_YCbCr);
    EXPECT_FALSE(jpeg.progressive);
    EXPECT_FALSE(jpeg.arithmetic);
    // Quality 97 scales the standard tables by 6 %: their last entries (99 each) become
    // (99 x 6 + 50) / 100 = 6.
    EXPECT_EQ(jpeg.lumaLast, 6);
    EXPECT_EQ(jpeg.chromaLast, 6);
    EXPECT_FALSE(jpeg.standardDcTable) << "optimised tables";
    ASSERT_EQ(jpeg.rgb.size(), image.size());
    // JPEG loses detail, so the pixels are compared by mean and by worst difference instead of for
    // equality.
    long total = 0;
    int worst = 0;
    for (size_t i = 0; i < image.size(); ++i) {
        const int d = std::abs(int(jpeg.rgb[i]) - int(image[i]));
        total += d;
        worst = std::max(worst, d);
    }
    EXPECT_LE(total / static_cast<long>(image.size()), 3) << "mean difference";
    EXPECT_LE(worst, 40);
    // The top row is the first one of the file: dark green there, full green at the bottom.
    EXPECT_LT(jpeg.rgb[1], 20);
    // Byte 1 of a pixel is its green. In the last row it was 47 * 255 / 47 = 255, in the first 0,
    // so an image stored upside down fails both checks.
    EXPECT_GT(jpeg.rgb[size_t(height - 1) * width * 3 + 1], 235);
}

TEST_F(ScreenshotFileTest, FilesThatCannotBeWrittenAndEncoderFailuresEndQuietly)
{
    const int width = 16, height = 3;
    const Rows image = TopFirst(width, height);
    Rows frame = Reversed(image, width, height);
    const Rows before = frame;
    // The folder does not exist, so the file cannot be opened. The rows must not be turned before
    // that is known, or the caller would get a changed buffer and no file.
    const std::string nowhere = Path("no/such/folder/ss.jpg");
    screenshotSave(nowhere.c_str(), frame.data(), width, height);
    EXPECT_EQ(frame, before) << "no file: the buffer stays bottom row first";
    EXPECT_EQ(std::fopen(nowhere.c_str(), "rb"), nullptr);
    screenshotSave(Path("null.jpg").c_str(), nullptr, width, height);
    screenshotSave(Path("empty.jpg").c_str(), frame.data(), 0, height);
    EXPECT_EQ(std::fopen(Path("empty.jpg").c_str(), "rb"), nullptr) << "no pixels: no file";

    // A file open for reading only: every write fails, the encoder reports it and ends.
    const std::string existing = Path("existing.jpg");
    std::FILE* make = std::fopen(existing.c_str(), "wb");
    ASSERT_NE(make, nullptr);
    std::fclose(make);
    std::FILE* readOnly = std::fopen(existing.c_str(), "rb");
    ASSERT_NE(readOnly, nullptr);
    _jpegdata request;
    request.pixels = frame.data();
    request.width = width;
    request.height = height;
    request.file = readOnly;
    request.quality = 97;
    JpegWrite(&request);
    EXPECT_EQ(request.error, 1);
    std::fclose(readOnly);

    // Sizes the encoder refuses.
    std::FILE* file = std::fopen(Path("wide.jpg").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Wider than libjpeg accepts, and wider than the 16-bit size fields of a JPEG file can
    // express.
    Rows wide(size_t(70000) * 3, 7);
    _jpegdata tooWide;
    tooWide.pixels = wide.data();
    tooWide.width = 70000;
    tooWide.height = 1;
    tooWide.file = file;
    JpegWrite(&tooWide);
    EXPECT_EQ(tooWide.error, 1);
    // The copy carries the error of 1 over, so the 0 expected below also shows that JpegWrite
    // resets the field. A width of 100 stays well inside the pixels already there.
    _jpegdata good = tooWide;
    good.width = 100;
    JpegWrite(&good);
    EXPECT_EQ(good.error, 0) << "the encoder is usable after a failure";
    std::fclose(file);
}

}  // namespace
