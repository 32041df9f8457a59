// The image readers on files written byte by byte: TGA (blue-green-red order both ways, 24-bit
// alpha, run-length files read raw), DDS (the header rules, level counts, rows and DXT blocks
// turned upside down), NTX (levels by index), the format table, mip chains and the box filter,
// and the textures of LMIP chunks (levels skipped by the size and detail settings, shared names
// counted, 5-6-5 levels passed over). Damaged files give nothing and say which file.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Image.h"
#include "tests/Source/Render/Objects/TextureKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using namespace TextureKit;
using RenderKit::TracesContaining;

// A read-only named stream over a copy of the bytes.
class Stream {
public:
    // The bytes are copied into the member, and the stream is attached to that copy, not to the
    // argument. So a test may pass a temporary such as the result of Tga(...) and read from it
    // afterwards.
    explicit Stream(const std::vector<uint8_t>& bytes, const char* name = "art/test.img") : m_bytes(bytes)
    {
        // An empty vector may hand out a null data pointer, so the one spare byte stands in for it
        // with a length of 0. The stream then has a real address but nothing to read.
        m_stream.Attach(m_bytes.empty() ? m_none : m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), false,
                        SM_Read);
        // The damaged-file tests search the traces for this name, so it has to be set before any
        // reader gets the stream.
        m_stream.SetStreamName(name);
    }
    ByteStream& operator*() { return m_stream; }
    // Tells how many bytes a reader took, which the DDS tests compare with the header size plus
    // the level bytes.
    uint32_t pos() { return m_stream.GetPos(); }

private:
    // Declared before m_stream on purpose: members are destroyed in reverse order, so the bytes
    // the stream is attached to outlive it.
    std::vector<uint8_t> m_bytes;
    uint8_t m_none[1] = {0};
    RamStream m_stream;
};

// Counts four bytes a pixel whatever depth the file had, since the reader widens 24-bit pixels to
// four channels. The image must not be null; callers assert that first. The size_t cast comes
// first so that the whole product is worked out in the wide type.
std::vector<uint8_t> Pixels(const ImageTGA& image)
{
    return std::vector<uint8_t>(image.pixels.get(), image.pixels.get() + size_t(image.width) * image.height * 4);
}

class ImageFiles : public Fixture {};

// ---- TGA ----

TEST_F(ImageFiles, TargaPixelsAreTurnedFromBlueGreenRedIntoRedGreenBlue)
{
    // 32-bit: stored (1, 2, 3, 4) everywhere reads (3, 2, 1, 4).
    {
        Stream s(Tga(2, 2, 32, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
        std::unique_ptr<ImageTGA> image(imageReadTarga(*s));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4}));
    }
    // 24-bit: alpha 255; rows stay in file order; the image id is passed over.
    {
        // The id is 12 bytes long and lies between the header and the pixels. A reader that did
        // not step over it would return its letters as the four pixels.
        Stream s(Tga(2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, "made by hand"));
        std::unique_ptr<ImageTGA> image(imageReadTarga(*s));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image),
                  (std::vector<uint8_t>{3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}));
    }
    // A run-length file is read as raw pixels, and said to be unreadable.
    {
        // Type 10 marks run-length data, yet the four bytes given are a bare pixel with no packet
        // byte in front. Read raw, 9, 8, 7, 6 becomes 7, 8, 9, 6.
        const std::vector<uint8_t> rle = Tga(1, 1, 32, {9, 8, 7, 6}, 10);
        Stream s(rle);
        std::unique_ptr<ImageTGA> image(imageReadTarga(*s));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{7, 8, 9, 6}));
        int w = 0, h = 0;
        // Starts as true, so the false expected below can only come from the call.
        bool readable = true;
        // A second stream over the same bytes, because the pixel reader has already moved the
        // first one on.
        Stream info(rle);
        EXPECT_TRUE(imageGetTargaInfo(*info, w, h, readable));
        EXPECT_EQ(w, 1);
        EXPECT_FALSE(readable);
        // No pixel bytes are passed here, so the query has to answer from the header. The sides
        // differ, which would show width and height being swapped.
        Stream plain(Tga(3, 5, 24, {}));
        EXPECT_TRUE(imageGetTargaInfo(*plain, w, h, readable));
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 5);
        EXPECT_TRUE(readable);
    }
}

TEST_F(ImageFiles, WritingATargaStoresBlueGreenRedAndTheAlphaTurnedOver)
{
    RamStream out;
    ASSERT_TRUE(out.Open(0));
    // Red sits in the lowest byte and alpha in the highest. The unsigned suffixes matter: 255
    // shifted left by 24 does not fit a signed int.
    const unsigned pixel = 10u | (20u << 8) | (30u << 16) | (255u << 24);
    imageWriteTarga(out, 1, 1, &pixel);
    // 18 header bytes and one pixel of 4 bytes.
    ASSERT_EQ(out.GetLen(), 22u);
    const std::vector<uint8_t> written(out.GetBuffer(), out.GetBuffer() + 22);
    // Byte 2 is the type (2, plain true colour), bytes 12 to 15 are width and height with the low
    // byte first, and byte 16 is the depth of 32 bits.
    const std::vector<uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0};
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 18), header);
    // Blue, green, red, then 255 - 255 = 0 for the alpha.
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 18, written.end()), (std::vector<uint8_t>{30, 20, 10, 0}));
    // Read back: red, green and blue come home, the alpha stays turned over.
    Stream s(written);
    std::unique_ptr<ImageTGA> image(imageReadTarga(*s));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint8_t>{10, 20, 30, 0}));
}

TEST_F(ImageFiles, DamagedTargaFilesGiveNothing)
{
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"16-bit pixels", Tga(1, 1, 16, {1, 2})},
        {"header cut off", std::vector<uint8_t>(10, 0)},
        {"pixels cut off", Tga(2, 2, 32, {1, 2, 3, 4, 5, 6, 7})},
        // An id of 30 bytes in a file that holds two after the header.
        {"id cut off", {30, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0, 1, 2}},
        // 65535 x 65535 claimed by a 22-byte file: refused before anything is allocated.
        {"size far beyond the file", Tga(65535, 65535, 32, {1, 2, 3, 4})},
        {"no width", Tga(0, 4, 32, {})},
    };
    // The traces are emptied for each case, so the count of exactly 1 belongs to that file alone:
    // a reader that stayed silent, or reported the same damage twice, would fail here.
    for (const auto& c : cases) {
        RenderKit::Traces().clear();
        Stream s(c.bytes, "art/broken.tga");
        EXPECT_EQ(imageReadTarga(*s), nullptr) << c.name;
        EXPECT_EQ(TracesContaining("art/broken.tga"), 1) << c.name;
    }
}

// ---- DDS ----

TEST_F(ImageFiles, DdsHeaderRules)
{
    // Gives only the verdict. The header, mip flag and format are fresh on each call, so nothing
    // carries over from one variant to the next.
    auto accepts = [](const Dds& dds) {
        Stream s(dds.bytes());
        _DDSURFACEDESC2 header;
        bool mips = false;
        texFormat format = TF_None;
        return imageValidateDDSHeader(*s, header, mips, format);
    };
    const Dds plain;
    // The unchanged header must pass first. Otherwise the rejections below could all come from a
    // fault in the base header and would prove nothing about the single rule each one breaks.
    ASSERT_TRUE(accepts(plain));
    // Each entry changes an accepted header just enough to break the rule it names. The default
    // surface is 4 x 4 at 32 bits, so its linear size is 4 x 4 x 4 = 64: the entry with 60 is
    // refused here, while 64 passes in the accepted table below.
    const struct {
        const char* name;
        void (*change)(Dds&);
    } rejected[] = {
        {"bad magic", [](Dds& d) { d.magic = "DDS_"; }},
        {"header size", [](Dds& d) { d.size = 123; }},
        {"pixel-format size", [](Dds& d) { d.pfSize = 24; }},
        {"no size flags", [](Dds& d) { d.flags = 0x8; }},
        {"neither pitch nor linear size", [](Dds& d) { d.flags = 0x1 | 0x2 | 0x4 | 0x1000; }},
        {"not a texture", [](Dds& d) { d.caps = 0; }},
        {"cube map", [](Dds& d) { d.caps2 = 0x200; }},
        {"volume", [](Dds& d) { d.caps2 = 0x200000; }},
        {"mip cap without complex", [](Dds& d) { d.caps |= 0x400000, d.mipCount = 3; }},
        {"mip cap with count 0", [](Dds& d) { d.mips(0); }},
        {"no mip cap with count 1", [](Dds& d) { d.mipCount = 1; }},
        {"unknown FourCC", [](Dds& d) { d.dxt("DXT2"); }},
        {"DXT without linear size", [](Dds& d) { d.dxt("DXT1"), d.flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8; }},
        {"32-bit without alpha", [](Dds& d) { d.pfFlags = 0x40; }},
        {"32-bit other masks", [](Dds& d) { d.red = 0xFF, d.blue = 0xFF0000; }},
        {"32-bit linear size of another size", [](Dds& d) { d.flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, d.pitchOrLinearSize = 60; }},
        {"24-bit without pitch", [](Dds& d) { d.bits = 24, d.pfFlags = 0x40, d.flags = 0x1 | 0x80000; }},
        {"16-bit with alpha, wrong masks", [](Dds& d) { d.bits = 16; }},
        {"16-bit 565, wrong masks", [](Dds& d) { d.bits = 16, d.pfFlags = 0x40, d.alpha = 0; }},
        {"8-bit", [](Dds& d) { d.bits = 8; }},
        {"not RGB", [](Dds& d) { d.pfFlags = 0x20000; }},
        {"zero width", [](Dds& d) { d.width = 0; }},
        {"width beyond the engine's", [](Dds& d) { d.width = 100000; }},
    };
    for (const auto& r : rejected) {
        // Built anew for each entry, so that changes do not pile up and hide which rule refused
        // the header.
        Dds dds;
        r.change(dds);
        EXPECT_FALSE(accepts(dds)) << r.name;
    }
    // Accepted variants and the format each gives.
    const struct {
        const char* name;
        void (*change)(Dds&);
        texFormat format;
    } accepted[] = {
        {"32-bit by linear size", [](Dds& d) { d.flags = 0x1 | 0x80000, d.pitchOrLinearSize = 64; }, TF_RGBA8},
        {"24-bit", [](Dds& d) { d.bits = 24, d.pfFlags = 0x40; }, TF_RGB8},
        {"4444", [](Dds& d) { d.bits = 16, d.alpha = 0xF000, d.red = 0xF00, d.green = 0xF0, d.blue = 0xF; }, TF_RGBA4},
        {"565", [](Dds& d) { d.bits = 16, d.pfFlags = 0x40, d.alpha = 0, d.red = 0xF800, d.green = 0x7E0, d.blue = 0x1F; }, TF_Unused3},
        {"DXT1", [](Dds& d) { d.dxt("DXT1"); }, TF_DXT1},
        {"DXT3", [](Dds& d) { d.dxt("DXT3"); }, TF_DXT3},
        {"DXT5", [](Dds& d) { d.dxt("DXT5"); }, TF_DXT5},
    };
    for (const auto& a : accepted) {
        Dds dds;
        a.change(dds);
        Stream s(dds.bytes());
        _DDSURFACEDESC2 header;
        // Starts as true, the opposite of what is expected, so the validator has to write the flag
        // itself. None of the accepted variants sets the mip cap.
        bool mips = true;
        texFormat format = TF_None;
        EXPECT_TRUE(imageValidateDDSHeader(*s, header, mips, format)) << a.name;
        EXPECT_EQ(format, a.format) << a.name;
        EXPECT_FALSE(mips) << a.name;
    }
}

TEST_F(ImageFiles, DdsLevelCounts)
{
    // Without the mip cap a count of 0 is one level.
    {
        Dds dds;
        dds.data.assign(4 * 4 * 4, 7);
        Stream s(dds.bytes());
        std::unique_ptr<ImageDDS> image(imageReadDDS(*s));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->levels.size(), 1u);
        int w = 0, h = 0;
        // The size query gets its own stream, since reading the image has used up the first.
        Stream size(dds.bytes());
        EXPECT_TRUE(imageGetDDSSize(*size, w, h));
        EXPECT_EQ(w, 4);
    }
    // 256 x 256 claiming 9 levels: DXT1 stops at 4 x 4 (7 levels: 256 128 64 32 16 8 4), 32-bit
    // pixels keep all 9. Level bytes by hand: DXT1 blocks of 8 bytes, (256/4)^2 = 4096 blocks at
    // level 0, then 1024, 256, 64, 16, 4, 1.
    {
        Dds dds;
        dds.dxt("DXT1").mips(9);
        dds.width = dds.height = 256;
        // 5461 blocks of 8 bytes make 43688 bytes. The 2 x 2 and 1 x 1 levels get no bytes here,
        // although the header claims them.
        const size_t bytes = (4096 + 1024 + 256 + 64 + 16 + 4 + 1) * 8;
        dds.data.assign(bytes, 0);
        Stream s(dds.bytes());
        std::unique_ptr<ImageDDS> image(imageReadDDS(*s));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->levels.size(), 7u);
        EXPECT_EQ(image->format, TF_DXT1);
        // 128 is the 4-byte magic and the 124-byte header. Taking more than the seven levels would
        // mean the reader had gone looking for the two dropped ones.
        EXPECT_EQ(s.pos(), 128u + bytes) << "every level's bytes taken, nothing more";
    }
    {
        Dds dds;
        dds.mips(9);
        dds.width = dds.height = 256;
        // Pixels of the nine levels from 256 x 256 down to 1 x 1, 87381 in all, at 4 bytes each.
        const size_t bytes = (65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 1) * 4;
        dds.data.assign(bytes, 0);
        Stream s(dds.bytes());
        std::unique_ptr<ImageDDS> image(imageReadDDS(*s));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->levels.size(), 9u);
        // One byte short: the file is damaged, not a smaller texture.
        dds.data.pop_back();
        Stream cut(dds.bytes(), "art/cut.dds");
        RenderKit::Traces().clear();
        EXPECT_EQ(imageReadDDS(*cut), nullptr);
        EXPECT_EQ(TracesContaining("art/cut.dds"), 1);
    }
    // A level past the count gives nothing.
    {
        Dds dds;
        dds.mips(2);
        _DDSURFACEDESC2 header;
        bool mips = false;
        texFormat format = TF_None;
        Stream s(dds.bytes());
        // The validator has to run before the level reader, which takes the header and the format
        // that this call fills in.
        ASSERT_TRUE(imageValidateDDSHeader(*s, header, mips, format));
        EXPECT_TRUE(mips);
        // Levels count from 0, so with two levels the index 2 is the first one past the end.
        EXPECT_EQ(imageReadDDSMipLevel(*s, header, format, 2), nullptr);
    }
}

// Blocks of an 8 x 8 DXT1 level: colours tag, tag, 0, 0 and the index bytes 1, 2, 3, tag (in the
// file), or turned upside down (index bytes reversed).
std::vector<uint8_t> Dxt1Blocks(std::initializer_list<uint8_t> tags, bool turned)
{
    std::vector<uint8_t> out;
    for (uint8_t tag : tags) {
        // A DXT1 block is two 16-bit colours followed by one index byte for each row of four
        // pixels. Turning the block therefore reverses only the last four bytes: tag 0xA gives A A
        // 0 0 1 2 3 A in the file and A A 0 0 A 3 2 1 turned. The order of the blocks themselves
        // is not touched here; the caller lists the tags in the order it wants.
        const std::vector<uint8_t> block = turned ? std::vector<uint8_t>{tag, tag, 0, 0, tag, 3, 2, 1}
                                                  : std::vector<uint8_t>{tag, tag, 0, 0, 1, 2, 3, tag};
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST_F(ImageFiles, DdsLevelsAreTurnedUpsideDown)
{
    // 2 x 3 pixels of 4 bytes are 24 bytes. All are different, so any byte that lands in the wrong
    // place shows.
    std::vector<uint8_t> oneToTwentyFour;
    for (uint8_t v = 1; v <= 24; ++v)
        oneToTwentyFour.push_back(v);
    // In the DXT5 case the 12-bit alpha rows straddle bytes, low bits first: 0x23 0x61 0x45 holds
    // 0x123 and then 0x456. Turned, the block begins with 0xABC and 0x789, stored as 0xBC 0x9A
    // 0x78. Reversing whole bytes would give wrong indices, because the middle byte of each three
    // shares its halves between two rows.
    const struct {
        const char* name;
        const char* fourCC;  // null: 32-bit pixels
        uint32_t width, height;
        std::vector<uint8_t> file;
        std::vector<uint8_t> want;
    } cases[] = {
        {"1 x 1 32-bit: red and blue change places", nullptr, 1, 1, {10, 20, 30, 40}, {30, 20, 10, 40}},
        {"2 x 3 32-bit: the rows in the other order, every pixel turned, the middle row too", nullptr, 2, 3,
         oneToTwentyFour,
         {19, 18, 17, 20, 23, 22, 21, 24, 11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}},
        // The alphas stay, the four 12-bit rows of alpha indices (0x123, 0x456, 0x789, 0xABC from
        // the first) go in the other order, the colours stay, the four index bytes are reversed.
        {"4 x 4 DXT5", "DXT5", 4, 4,
         {0x11, 0x22, 0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB, 0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xC0, 0xD0},
         {0x11, 0x22, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, 0x01, 0x02, 0x03, 0x04, 0xD0, 0xC0, 0xB0, 0xA0}},
        {"4 x 4 DXT3: the four 16-bit alpha rows in the other order", "DXT3", 4, 4,
         {1, 2, 3, 4, 5, 6, 7, 8, 0x31, 0x32, 0x33, 0x34, 0xA0, 0xB0, 0xC0, 0xD0},
         {7, 8, 5, 6, 3, 4, 1, 2, 0x31, 0x32, 0x33, 0x34, 0xD0, 0xC0, 0xB0, 0xA0}},
        {"8 x 8 DXT1: the block rows change places, each block turned inside", "DXT1", 8, 8,
         Dxt1Blocks({0xA, 0xB, 0xC, 0xD}, false), Dxt1Blocks({0xC, 0xD, 0xA, 0xB}, true)},
    };
    for (const auto& c : cases) {
        Dds dds;
        if (c.fourCC != nullptr)
            dds.dxt(c.fourCC);
        dds.width = c.width;
        dds.height = c.height;
        dds.data = c.file;
        Stream s(dds.bytes());
        std::unique_ptr<ImageDDS> image(imageReadDDS(*s));
        ASSERT_NE(image, nullptr) << c.name;
        // A level is a bare pointer without a length, so the expected bytes decide how much is
        // compared. Each want list therefore has to be exactly as long as its level.
        EXPECT_EQ(std::vector<uint8_t>(image->levels[0].get(), image->levels[0].get() + c.want.size()), c.want)
            << c.name;
    }
}

TEST_F(ImageFiles, DdsLevelsWithoutKeptPixelsArePassedOverByTheirPitch)
{
    // 4444, 888 and 565 give levels without data; the stream moves by h x (bytes x w + p), p 4 for
    // a width that is a multiple of 4.
    const struct {
        // The byte counts follow the formula above: 4444 at 4 x 2 is 2 rows of 8 + 4 = 24 bytes,
        // 888 at 4 x 1 is 12 + 4 = 16. The 565 case is 3 wide, so its two rows of 6 bytes have
        // nothing added.
        const char* name;
        void (*change)(Dds&);
        uint32_t width, height, bytes;
    } cases[] = {
        {"4444 4 x 2", [](Dds& d) { d.bits = 16, d.alpha = 0xF000, d.red = 0xF00, d.green = 0xF0, d.blue = 0xF; }, 4, 2, 2 * (8 + 4)},
        {"565 3 x 2", [](Dds& d) { d.bits = 16, d.pfFlags = 0x40, d.alpha = 0, d.red = 0xF800, d.green = 0x7E0, d.blue = 0x1F; }, 3, 2, 2 * 6},
        {"888 4 x 1", [](Dds& d) { d.bits = 24, d.pfFlags = 0x40; }, 4, 1, 12 + 4},
    };
    for (const auto& c : cases) {
        Dds dds;
        c.change(dds);
        dds.width = c.width;
        dds.height = c.height;
        // Five bytes more than the level needs, so a reader that ran on to the end of the file
        // would stop at a different position from the one expected.
        dds.data.assign(c.bytes + 5, 0);
        Stream s(dds.bytes());
        std::unique_ptr<ImageDDS> image(imageReadDDS(*s));
        ASSERT_NE(image, nullptr) << c.name;
        ASSERT_EQ(image->levels.size(), 1u) << c.name;
        // The level is counted but its entry is null, so code using the list has to test the entry
        // and not only the size.
        EXPECT_EQ(image->levels[0], nullptr) << c.name;
        EXPECT_EQ(s.pos(), 128u + c.bytes) << c.name;
    }
}

// ---- NTX ----

TEST_F(ImageFiles, NtxLevelsGoWhereTheirIndexSays)
{
    // 4 x 4 32-bit, 3 levels: 64, 16 and 4 bytes; given out of order, with one index past the list.
    const std::vector<uint8_t> file = Ntx(4, 4, 0, 3,
                                          {{2, std::vector<uint8_t>(4, 0x22)},
                                           {0, std::vector<uint8_t>(64, 0x00)},
                                           {7, std::vector<uint8_t>(8, 0x77)},
                                           {1, std::vector<uint8_t>(16, 0x11)}});
    // The entry with index 7 lies before the one for level 1. The reader must drop it and still
    // step over its 8 bytes, or level 1 would not be found.
    Stream s(file);
    std::unique_ptr<ImageNTX> image(imageReadNTX(*s));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->format, TF_RGBA8);
    ASSERT_EQ(image->levels.size(), 3u);
    for (int level = 0; level < 3; ++level) {
        ASSERT_NE(image->levels[level], nullptr) << level;
        // Each level was filled with 0x11 times its index, so the first byte tells which data
        // ended up in which slot: level 2 must hold 0x22.
        EXPECT_EQ(image->levels[level][0], 0x11 * level) << level;
    }
    int w = 0, h = 0;
    Stream size(file);
    EXPECT_TRUE(imageGetNTXSize(*size, w, h));
    EXPECT_EQ(h, 4);
}

TEST_F(ImageFiles, DamagedNtxFilesGiveAnImageWithoutLevels)
{
    // A form missing, or a HEAD that ends the read before MIPS, also brings the chunked-file
    // reader's count report (fatal, naming the file).
    const struct {
        // The first case carries 64 bytes of pixels but claims 5000. The others damage the header
        // values or leave out a form, and all of them must end in the same result.
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a level claiming more than its form", Ntx(4, 4, 0, 1, {{0, std::vector<uint8_t>(64, 1), 5000}})},
        {"format 12", Ntx(4, 4, 12, 1, {{0, std::vector<uint8_t>(64, 1)}})},
        {"side 0", Ntx(0, 4, 0, 1, {{0, {}}})},
        {"side beyond the engine's", Ntx(1u << 20, 4, 0, 1, {{0, {}}})},
        {"40 levels", Ntx(4, 4, 0, 40, {{0, std::vector<uint8_t>(64, 1)}})},
        {"HEAD cut off", Bytes().form("HEAD", Bytes().u32(4).u32(4).b).form("MIPS", {}).b},
        {"no HEAD", Ntx(4, 4, 0, 1, {{0, std::vector<uint8_t>(64, 1)}}, false, true)},
        {"no MIPS", Ntx(4, 4, 0, 1, {}, true, false)},
    };
    for (const auto& c : cases) {
        RenderKit::Traces().clear();
        // Has to exist before the read, because some of the cases bring a fatal report.
        QvTest::FatalReportsExpected fatal;
        Stream s(c.bytes, "art/broken.ntx");
        std::unique_ptr<ImageNTX> image(imageReadNTX(*s));
        // Unlike the TGA and DDS readers, this one gives an image even for a damaged file. A
        // caller has to look at the list of levels; testing the pointer is not enough.
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_TRUE(image->levels.empty()) << c.name;
        // At least one and not exactly one, since the chunked-file reader may add its own report
        // with the same name.
        EXPECT_GE(TracesContaining("art/broken.ntx"), 1) << c.name;
    }
    // A level shorter than its size: kept as large as the level needs, the rest zero.
    Stream s(Ntx(2, 2, 0, 1, {{0, {9, 9, 9, 9}}}));
    // 2 x 2 pixels need 16 bytes and the file gives 4. Byte 3 is the last one read and byte 15 the
    // last of the level.
    std::unique_ptr<ImageNTX> image(imageReadNTX(*s));
    ASSERT_EQ(image->levels.size(), 1u);
    EXPECT_EQ(image->levels[0][3], 9);
    EXPECT_EQ(image->levels[0][15], 0);
}

// ---- Formats, chains and the box filter ----

TEST_F(ImageFiles, FormatTable)
{
    // Sizes are kept as bytes for two pixels, because DXT1 takes half a byte a pixel and would not
    // be a whole number otherwise. 8 x 8 in DXT1 is 64 x 1 / 2 = 32 bytes. 2 x 2 is rounded up to
    // one 4 x 4 block, so it takes 16 x 1 / 2 = 8.
    const struct {
        const char* code;
        texFormat format;
        int doubleBytes;
        int bytes2x2;  // imageSizeofTexture(format, 2, 2): block formats count 4 x 4
        int bytes8x8;
    } table[] = {
        {"8888", TF_RGBA8, 8, 16, 256}, {"4444", TF_RGBA4, 4, 8, 128},       {"8880", TF_RGB8, 6, 12, 192},
        {"5650", TF_Unused3, 4, 8, 128}, {"DXT1", TF_DXT1, 1, 8, 32},        {"DXT3", TF_DXT3, 2, 16, 64},
        {"DXT5", TF_DXT5, 2, 16, 64},    {"ALPH", TF_Alpha8, 2, 4, 64},      {"LUM8", TF_Luminance8, 2, 4, 64},
        {"LUMA", TF_LumAlpha8, 4, 8, 128},
    };
    for (const auto& row : table) {
        texFormat format = TF_None;
        EXPECT_TRUE(imageBitsToFormat(reinterpret_cast<const unsigned char*>(row.code), format)) << row.code;
        EXPECT_EQ(format, row.format) << row.code;
        EXPECT_EQ(doubleBytesPerPixel(row.format), row.doubleBytes) << row.code;
        EXPECT_EQ(imageSizeofTexture(row.format, 2, 2), row.bytes2x2) << row.code;
        EXPECT_EQ(imageSizeofTexture(row.format, 8, 8), row.bytes8x8) << row.code;
    }
    // The codes are matched with their case, and a code that is not known must leave the caller's
    // value as it was.
    texFormat unchanged = TF_DXT3;
    EXPECT_FALSE(imageBitsToFormat(reinterpret_cast<const unsigned char*>("dxt1"), unchanged));
    EXPECT_EQ(unchanged, TF_DXT3);
    QvTest::FatalReportsExpected fatal;
    RenderKit::Traces().clear();
    // A value outside the table gives the size 0 and a report, so a caller must be ready for 0.
    EXPECT_EQ(imageSizeofTexture(static_cast<texFormat>(10), 4, 4), 0);
    EXPECT_EQ(TracesContaining("invalid texture format"), 1);
}

TEST_F(ImageFiles, MipChainsAndTheBoxFilter)
{
    // A 4 x 4 image whose red channel is 16 x row + column, the other channels fixed.
    std::vector<uint8_t> pixels;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(16 * r + c), 100, 0, 255});
    // 2:1: each pixel averages three rows and three columns from 2i, 2j (fewer at the edge).
    // (0,0): rows 0-2, columns 0-2: red mean of 16r + c = 16 + 1 = 17. (0,1): columns 2-3 (the
    // third is past the edge): 16 + 2.5 = 18.5 -> 19. (1,0): rows 2-3: 40 + 1 = 41. (1,1): 42.5 -> 43.
    std::vector<uint8_t> half(2 * 2 * 4);
    Texture::genMipmap(TF_RGBA8, 4, 4, pixels.data(), 2, 2, half.data(), true);
    // The three fixed channels check the divisor: pixel (1,1) has only four samples, and dividing
    // their sum by nine would turn 100 into 44. Halves are rounded up.
    EXPECT_EQ(half, (std::vector<uint8_t>{17, 100, 0, 255, 19, 100, 0, 255, 41, 100, 0, 255, 43, 100, 0, 255}));
    // Growing copies the nearest source pixel.
    const std::vector<uint8_t> one = {7, 8, 9, 10};
    std::vector<uint8_t> grown(2 * 2 * 4);
    Texture::genMipmap(TF_RGBA8, 1, 1, one.data(), 2, 2, grown.data(), true);
    EXPECT_EQ(grown, (std::vector<uint8_t>{7, 8, 9, 10, 7, 8, 9, 10, 7, 8, 9, 10, 7, 8, 9, 10}));
    // Other formats are left alone.
    std::vector<uint8_t> untouched(8, 0xEE);
    // The buffer is just the 8 bytes of one DXT1 block, filled with a mark that any write would
    // disturb.
    Texture::genMipmap(TF_DXT1, 4, 4, pixels.data(), 4, 4, untouched.data(), true);
    EXPECT_EQ(untouched, std::vector<uint8_t>(8, 0xEE));

    // Chains: 4 x 2 gives 4 x 2, 2 x 1, 1 x 1; level 0 a copy, level 1 the box filter's.
    std::vector<uint8_t> wide(pixels.begin(), pixels.begin() + 4 * 2 * 4);
    std::vector<MipStruct> levels;
    ASSERT_TRUE(imageMakeMipmaps(TF_RGBA8, 4, 2, wide.data(), levels, true));
    ASSERT_EQ(levels.size(), 3u);
    const int sizes[3][2] = {{4, 2}, {2, 1}, {1, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(levels[i].width, sizes[i][0]);
        EXPECT_EQ(levels[i].height, sizes[i][1]);
    }
    // Level 0 has 4 x 2 pixels of 4 bytes, hence 32.
    EXPECT_EQ(std::vector<uint8_t>(levels[0].data, levels[0].data + 32), wide);
    // Level 1 pixel 0: rows 0-1 (the row 2 of a 2-row image is past its edge), columns 0-2: 8 + 1 = 9.
    EXPECT_EQ(levels[1].data[0], 9);
    // The list still holds the three levels from the call before, and the function refuses to add
    // to them. It has to be emptied with imageFreeMipmaps before each new chain.
    EXPECT_FALSE(imageMakeMipmaps(TF_RGBA8, 4, 2, wide.data(), levels, true)) << "the list must be empty";
    imageFreeMipmaps(levels);
    EXPECT_TRUE(levels.empty());
    ASSERT_TRUE(imageMakeMipmaps(TF_RGBA8, 4, 4, pixels.data(), levels, false));
    // The full chain of a 4 x 4 image would have three levels: 4, 2 and 1.
    EXPECT_EQ(levels.size(), 2u) << "without the full chain only two levels";
    imageFreeMipmaps(levels);
}

// ---- LMIP ----

TEST_F(ImageFiles, LmipLevelsAreSkippedByTheSizeAndDetailSettings)
{
    // The divisions are whole-number ones, done in the order written, so a remainder is lost at
    // each step. In the last but one case the size asks for 2 skipped levels and the detail for (9
    // - 6) / 3 = 1; the result is 2, not their sum. In the last case (40 + 9) / 3 = 16 would skip
    // more than there is, so the count stops at 11 and the 1 x 1 level remains.
    const struct {
        const char* name;
        int sizeSetting;    // -1: missing
        int detailSetting;  // -1: missing
        int detailScale;
        int classSetting;   // TEX_Class_hull, -1 missing
        int uploaded;       // of the 12 levels of 2048 x 2048
    } cases[] = {
        {"size 0: 2048 -> 1024 -> 512", 0, -1, -1, -1, 10},
        {"size 1: largest side 1024", 1, -1, -1, -1, 11},
        {"no settings: largest side 8192", -1, -1, -1, -1, 12},
        {"detail 3 at scale 1: (9 - 3) / 1 / 3 = 2", -1, 3, 1, -1, 10},
        {"detail 3 at scale 3: (6 / 3) / 3 = 0", -1, 3, 3, -1, 12},
        {"detail 0, scale 0: no reduction by detail", -1, 0, 0, -1, 12},
        {"class 3, full detail: (3 + 0) / 3 = 1", -1, 9, 1, 3, 11},
        {"class 5, detail 5 at scale 1: (5 + 4) / 3 = 3", -1, 5, 1, 5, 9},
        {"the larger of size and detail", 0, 6, 1, -1, 10},
        {"never the last level", -1, 0, 1, 40, 1},
    };
    for (const auto& c : cases) {
        // Every case loads the same name. A texture left in the registry would be shared instead
        // of loaded again, and a setting left from the case before would change the count, so both
        // are cleared first.
        TextureRegistry::release();
        HELP_Defs().clear();
        // A value of -1 defines no setting at all, which is a different case from a setting of 0.
        if (c.sizeSetting >= 0)
            Setting("CFG_Texture_Size", c.sizeSetting);
        if (c.detailSetting >= 0)
            Setting("CFG_Texture_Detail", c.detailSetting);
        if (c.classSetting >= 0)
            Setting("TEX_Class_hull", c.classSetting);
        imageSetDetailScale(c.detailScale);
        const std::vector<uint8_t> file = Bytes().chunk("LMIP", Lmip("textures\\Ship_hull", "DXT1", Dxt1Chain(2048))).b;
        const std::vector<LmipResult> results = ReadLmips(file);
        ASSERT_EQ(results.size(), 1u) << c.name;
        Texture* texture = results[0].texture;
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(results[0].name, "textures\\Ship_hull");
        // Skipped levels must still be read past, or the chunk would keep bytes that belong to
        // them.
        EXPECT_EQ(results[0].leftOver, 0u) << c.name << ": every level's bytes taken";
        EXPECT_EQ(texture->getMipCount(), c.uploaded) << c.name;
        // Each dropped level halves the side: with 10 of 12 levels kept the width is 2048 >> 2 =
        // 512, while the origin width below stays 2048.
        EXPECT_EQ(texture->getWidth(), 2048 >> (12 - c.uploaded)) << c.name;
        EXPECT_EQ(texture->getDroppedLevels(), 12 - c.uploaded) << c.name;
        EXPECT_EQ(texture->getOriginWidth(), 2048) << c.name;
        EXPECT_EQ(texture->getDetailScale(), c.detailScale) << c.name;
        // The key drops the directory, turns the rest into capitals and puts the prefix in front.
        EXPECT_EQ(TextureRegistry::instance()->keyOf(texture), "def:/SHIP_HULL") << "the name from its last separator";
    }
}

TEST_F(ImageFiles, TheSameLmipNameInTwoMeshesSharesOneTexture)
{
    const std::vector<LmipLevel> levels = {{4, 4, std::vector<uint8_t>(64, 1)}, {2, 2, std::vector<uint8_t>(16, 2)}};
    // This name and the next differ in directory, separators and letter case, yet both must lead
    // to the same registry key.
    const std::vector<uint8_t> first = Bytes().chunk("LMIP", Lmip("art\\Fighter\\Hull.tga", "8888", levels)).b;
    const std::vector<uint8_t> second = Bytes().chunk("LMIP", Lmip("other/path/hull.tga", "8888", levels)).b;
    const std::vector<LmipResult> a = ReadLmips(first, "a.pmx");
    const std::vector<LmipResult> b = ReadLmips(second, "b.pmx");
    ASSERT_NE(a[0].texture, nullptr);
    EXPECT_EQ(a[0].texture, b[0].texture);
    // Each load takes its own reference, which is why the texture has to be released twice at the
    // end.
    EXPECT_EQ(Registry().countOf(a[0].texture), 2);
    EXPECT_EQ(b[0].leftOver, 0u) << "the shared texture's levels passed over";
    // The two levels are counted once, although two files were read.
    EXPECT_EQ(a[0].texture->getByteSize(), 64u + 16u);
    // An empty name makes nothing; one level gets nearest filtering and no anisotropy.
    const std::vector<LmipResult> empty = ReadLmips(Bytes().chunk("LMIP", Lmip("", "8888", levels)).b);
    EXPECT_EQ(empty[0].texture, nullptr);
    // No texture but not malformed either: an unnamed chunk is valid, and code must not take a
    // null texture as a sign of damage.
    EXPECT_FALSE(empty[0].malformed);
    Registry().releaseTexture(a[0].texture);
    Registry().releaseTexture(a[0].texture);
    EXPECT_EQ(Registry().size(), 0u);
}

TEST_F(ImageFiles, Lmip5650LevelsArePassedOverAtTwoBytesAPixel)
{
    // Two 5-6-5 levels (4 x 4: 32 bytes, 2 x 2: 8 bytes), then a 32-bit texture: the second
    // chunk's reader must find its own bytes, and the first chunk is taken whole.
    const std::vector<uint8_t> file =
        Bytes()
            .chunk("LMIP", Lmip("rgb565", "5650", {{4, 4, std::vector<uint8_t>(32, 0x56)}, {2, 2, std::vector<uint8_t>(8, 0x56)}}))
            .chunk("LMIP", Lmip("after", "8888", {{1, 1, {1, 2, 3, 4}}}))
            .b;
    const std::vector<LmipResult> results = ReadLmips(file);
    ASSERT_EQ(results.size(), 2u);
    // At four bytes a pixel the first level alone would take 64 bytes, more than the 40 bytes of
    // pixels both levels have.
    EXPECT_EQ(results[0].leftOver, 0u);
    EXPECT_FALSE(results[0].malformed);
    ASSERT_NE(results[1].texture, nullptr);
    EXPECT_EQ(results[1].name, "after");
    EXPECT_EQ(results[1].texture->getWidth(), 1);
}

TEST_F(ImageFiles, DamagedLmipChunksMakeNoTextureAndNameTheFile)
{
    const std::vector<LmipLevel> good = {{2, 2, std::vector<uint8_t>(16, 1)}};
    std::vector<uint8_t> cutPixels = Lmip("hull", "8888", good);
    cutPixels.resize(cutPixels.size() - 1);
    std::vector<uint8_t> cutHeader = Lmip("hull", "8888", good);
    // Keeps 14 bytes: the 4-byte name length, the four letters of the name and six bytes more, so
    // the cut falls inside the header and before any pixel.
    cutHeader.resize(4 + 4 + 4 + 2);
    // The last argument of Lmip replaces the level count: 0 claims none, and 2 claims one more
    // than the data holds. A name of 350 bytes is the first length over the limit. The 16384 x
    // 16384 level would need 1 GiB at 4 bytes a pixel, but only 16 bytes follow.
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"pixels cut off", cutPixels},
        {"header cut off", cutHeader},
        {"name longer than 349 bytes", Lmip(std::string(350, 'n'), "8888", good)},
        {"name length past the chunk", Bytes().u32(1000).text("abc").b},
        {"unknown format", Lmip("hull", "RGBA", good)},
        {"no levels", Lmip("hull", "8888", good, 0)},
        {"level count claimed beyond the data", Lmip("hull", "8888", good, 2)},
        {"negative side", Lmip("hull", "8888", {{-2, 2, std::vector<uint8_t>(16, 1)}})},
        {"huge side, few bytes", Lmip("hull", "8888", {{16384, 16384, std::vector<uint8_t>(16, 1)}})},
        {"side beyond the engine's", Lmip("hull", "8888", {{1 << 20, 1, std::vector<uint8_t>(16, 1)}})},
    };
    for (const auto& c : cases) {
        QvTest::FatalReportsExpected fatal;
        RenderKit::Traces().clear();
        const std::vector<LmipResult> results = ReadLmips(Bytes().chunk("LMIP", c.payload).b, "ships/broken.pmx");
        // A damaged chunk still gives a result, with the malformed flag set and no texture.
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0].texture, nullptr) << c.name;
        EXPECT_TRUE(results[0].malformed) << c.name;
        EXPECT_EQ(TracesContaining("ships/broken.pmx"), 1) << c.name;
        // The failure must leave no entry behind, or a later mesh with the same name would be
        // given a texture without its pixels.
        EXPECT_EQ(Registry().size(), 0u) << c.name << ": nothing registered";
    }
}

TEST_F(ImageFiles, AnLmipTextureRefusedByTheMemoryLimitIsGivenUp)
{
    Texture filler;
    // Brings the counted total to 100 bytes below the limit, so the 8 x 8 x 4 = 256 bytes of the
    // next texture do not fit. The total is shared by all textures, so the filler has to stay
    // alive during the read.
    EXPECT_TRUE(filler.setByteSize(static_cast<uint32_t>(Texture::kByteLimit - Texture::statTotalBytes() - 100)));
    const std::vector<LmipResult> results =
        ReadLmips(Bytes().chunk("LMIP", Lmip("big", "8888", {{8, 8, std::vector<uint8_t>(256, 1)}})).b);
    EXPECT_EQ(results[0].texture, nullptr);
    // Running into the limit is not damage to the file, so the chunk must not be marked as
    // malformed, and the texture must not stay registered.
    EXPECT_FALSE(results[0].malformed);
    EXPECT_EQ(Registry().size(), 0u);
}

}  // namespace
