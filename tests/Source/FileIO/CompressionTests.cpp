/*
 * Checks CompressionStream in both directions, with zlib's own uncompress as an independent reader
 * of the compressed side. One helper hands a whole buffer to a compressing stream and pulls until
 * it gets 0; the other feeds an expanding stream block by block and drains it after each block.
 * The tests vary the piece sizes through these helpers, and drive a stream by hand for empty pulls
 * and for a refill in the middle.
 */
#include <gtest/gtest.h>

#include <vector>
#include <zlib.h>

#include "src/Shared/Cross/Memory/MemoryLib.h"
#include "src/Shared/Cross/ZLib/Compression.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"

namespace {

std::vector<uint8_t> CompressInPulls(const std::vector<uint8_t>& data, uint32_t pull, uint32_t* lastPull = nullptr)
{
    CompressionStream stream(CompressionStream::Compress);
    stream.SetCompressInput(data.data(), static_cast<uint32_t>(data.size()), true);
    std::vector<uint8_t> out, piece(pull);
    for (;;) {
        const uint32_t got = stream.ReadCompressed(piece.data(), pull);
        if (lastPull != nullptr)
            *lastPull = got;
        if (got == 0)
            break;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return out;
}

// Drains the stream before setting the next block, because a pull of 0 can simply mean that more
// input is needed. `block` must not be 0, or `at` would never advance. For 600 packed bytes and a
// block of 256 the inputs are 256, 256 and 88 bytes.
std::vector<uint8_t> ExpandInPulls(const std::vector<uint8_t>& packed, uint32_t block, uint32_t pull)
{
    CompressionStream stream(CompressionStream::Expand);
    std::vector<uint8_t> out, piece(pull);
    for (size_t at = 0; at < packed.size(); at += block) {
        const uint32_t len = static_cast<uint32_t>(std::min<size_t>(block, packed.size() - at));
        stream.SetExpandInput(packed.data() + at, len);
        while (const uint32_t got = stream.ReadExpanded(piece.data(), pull))
            out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return out;
}

TEST(CompressionTest, RoundTripsInSmallPulls)
{
    struct Case {
        size_t size;
        uint32_t compressPull, inputBlock, expandPull;
    };
    const Case cases[] = {
        {0, 256, 16, 7},       {1, 256, 1, 1},          {5000, 256, 100, 33},
        {70000, 256, 4096, 1000}, {70000, 13, 7, 4096}, {300000, 4096, 65536, 65536},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = FileIOTest::TextLike(c.size, static_cast<uint32_t>(c.size));
        uint32_t last = 1;
        const std::vector<uint8_t> packed = CompressInPulls(data, c.compressPull, &last);
        EXPECT_EQ(last, 0u) << "the last pull returns 0";
        if (c.size != 0) {
            // The output is plain zlib data.
            std::vector<uint8_t> check(c.size);
            uLongf len = static_cast<uLongf>(check.size());
            ASSERT_EQ(uncompress(check.data(), &len, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
            EXPECT_EQ(check, data);
        }
        EXPECT_EQ(ExpandInPulls(packed, c.inputBlock, c.expandPull), data) << c.size << " bytes";
    }
}

TEST(CompressionTest, PullsThatGiveNothing)
{
    CompressionStream stream(CompressionStream::Expand);
    uint8_t out[16];
    EXPECT_EQ(stream.ReadExpanded(out, sizeof out), 0u) << "no input yet";

    const std::vector<uint8_t> data = FileIOTest::TextLike(1000, 3);
    const std::vector<uint8_t> packed = CompressInPulls(data, 512);
    stream.SetExpandInput(packed.data(), static_cast<uint32_t>(packed.size()));
    // Input is pending here, and the full 1000 bytes must still come out of the next pull, so this
    // one may not use any of it up.
    EXPECT_EQ(stream.ReadExpanded(out, 0), 0u) << "a pull of 0 bytes";
    std::vector<uint8_t> all(2000);
    EXPECT_EQ(stream.ReadExpanded(all.data(), 2000), 1000u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stream.ReadExpanded(all.data(), 2000), 0u) << "after the end";
}

TEST(CompressionTest, TwoHalvesWithARefill)
{
    const std::vector<uint8_t> data = FileIOTest::TextLike(20000, 9);
    const std::vector<uint8_t> packed = CompressInPulls(data, 256);
    const size_t half = packed.size() / 2;
    CompressionStream stream(CompressionStream::Expand);
    // The spare 100 bytes let the pull after the last byte, at offset 20000, still offer its full
    // 100 bytes inside the buffer.
    std::vector<uint8_t> out(data.size() + 100);
    stream.SetExpandInput(packed.data(), static_cast<uint32_t>(half));
    uint32_t total = 0;
    while (const uint32_t got = stream.ReadExpanded(out.data() + total, 100))
        total += got;
    EXPECT_LT(total, data.size());
    stream.SetExpandInput(packed.data() + half, static_cast<uint32_t>(packed.size() - half));
    while (const uint32_t got = stream.ReadExpanded(out.data() + total, 100))
        total += got;
    out.resize(total);
    EXPECT_EQ(out, data);
}

TEST(CompressionTest, DamagedDataEndsWithZero)
{
    const std::vector<uint8_t> data = FileIOTest::TextLike(20000, 11);
    std::vector<uint8_t> packed = CompressInPulls(data, 256);
    // Starting at 10 leaves the two-byte zlib header intact, so the damage is met inside the
    // compressed data.
    for (size_t i = 10; i < packed.size(); i += 7)
        packed[i] ^= 0x5A;
    const std::vector<uint8_t> out = ExpandInPulls(packed, 512, 512);
    EXPECT_LT(out.size(), data.size() + 1);

    // The low four bits of the first byte are 2 where zlib needs 8, and 0x1234 leaves 10 when
    // divided by 31 where a header must leave 0.
    std::vector<uint8_t> header = {0x12, 0x34, 0x56};  // not a zlib header
    EXPECT_TRUE(ExpandInPulls(header, 3, 64).empty());
}

// The stream is destroyed at the end of its inner scope, so the check also needs the pool to
// outlive the stream that used it.
TEST(CompressionTest, WorkMemoryComesFromTheZLibPool)
{
    { CompressionStream stream(CompressionStream::Compress); }
    // The pool exists now, so its name is taken (compared without regard to case).
    EXPECT_EQ(MemPoolCreate("zlib", 0), nullptr);
}

}  // namespace
