#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <cstdio>
#include <string>
#include <zlib.h>

#include "Source/FileIO/CRC.h"
#include "Source/FileIO/MD5.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"

namespace {

std::string Hex(const unsigned char digest[16])
{
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + i * 2, 3, "%02x", digest[i]);
    return text;
}

std::string Md5Of(const std::string& text)
{
    MD5 md5;
    md5.AddValues(text.data(), static_cast<uint32_t>(text.size()));
    unsigned char digest[16];
    md5.GetMD5Hash(digest);
    return Hex(digest);
}

// `count` bytes of a xorshift generator started at `seed`: random contents for the long runs.
std::vector<unsigned char> XorshiftBytes(size_t count, uint32_t seed)
{
    std::vector<unsigned char> bytes(count);
    uint32_t r = seed;
    for (unsigned char& b : bytes) {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        b = static_cast<unsigned char>(r >> 24);
    }
    return bytes;
}

TEST(CRCTest, KnownValues)
{
    struct Case {
        std::string data;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {std::string(32, '\0'), 0x190A55AD},
        {std::string(32, '\xff'), 0xFF6CAB0B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crc32(0u, reinterpret_cast<const unsigned char*>(c.data.data()), static_cast<unsigned>(c.data.size())),
                  c.crc)
            << c.data;
}

TEST(CRCTest, NullDataGivesZero)
{
    EXPECT_EQ(crc32(0x12345678u, nullptr, 100), 0u);
}

TEST(CRCTest, RunningValueAndTotal)
{
    CRC whole, pieces;
    whole.AddValues("abc", 3);
    pieces.AddValues("a", 1);
    pieces.AddValues("b", 1);
    pieces.AddValues("c", 1);
    EXPECT_EQ(pieces.GetValue(), whole.GetValue());
    EXPECT_EQ(pieces.GetTotal(), 3u);
    // The same as zlib's own, called by its own name.
    EXPECT_EQ(whole.GetValue(), ::crc32(0uL, reinterpret_cast<const Bytef*>("abc"), 3u));
}

// Long runs are folded in 64- and 16-byte blocks before the table takes the rest: every length
// around those steps and the point where folding starts, at every alignment of the first byte and
// from a running value, gives zlib's value.
TEST(CRCTest, LongRunsGiveZlibsValue)
{
    std::vector<unsigned char> bytes = XorshiftBytes(70000 + 16, 2463534242u);
    const unsigned int lengths[] = {0, 1, 15, 16, 63, 64, 65, 127, 128, 255, 256, 257, 271, 272, 319, 320, 321,
                                    335, 383, 1000, 4095, 4096, 4097, 65536, 70000};
    const uint32_t running[] = {0u, 0xFFFFFFFFu, 0xDEADBEEFu};
    for (unsigned int length : lengths) {
        for (size_t offset = 0; offset < 16; offset += 3) {
            for (uint32_t start : running) {
                const unsigned char* at = bytes.data() + offset;
                EXPECT_EQ(crc32(start, at, length), static_cast<uint32_t>(::crc32(static_cast<uLong>(start), at, length)))
                    << "length " << length << ", offset " << offset << ", running value " << start;
            }
        }
    }
    // Each byte reaches the value: one bit changed anywhere in a long run changes it.
    const uint32_t whole = crc32(0u, bytes.data(), 4096);
    for (size_t bit : {size_t{0}, size_t{7}, size_t{8 * 100 + 3}, size_t{8 * 4095 + 7}}) {
        bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        EXPECT_NE(crc32(0u, bytes.data(), 4096), whole) << "bit " << bit;
        bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    }
}

// Every way of making the value that this processor has gives the table's, whichever path crc32
// would pick for the run: lengths around each path's steps (16, 64 and 256 bytes, the lengths from
// which the folds are taken, a gathered block of 16 KB), first bytes at odd offsets, random bytes
// and running values.
TEST(CRCTest, EveryFoldGivesTheTablesValue)
{
    struct Path {
        Crc32Paths::Path path;
        const char* name;
    };
    const Path paths[] = {{Crc32Paths::Folded, "16-byte folds"},
                          {Crc32Paths::FoldedAvx, "16-byte folds, AVX forms"},
                          {Crc32Paths::FoldedWide, "64-byte folds in 512-bit registers"}};
    const std::vector<unsigned char> bytes = XorshiftBytes(70000 + 64, 0x9E3779B9u);
    const unsigned int lengths[] = {0,   1,   15,  16,   17,   63,   64,   65,   127,  128,   191,   255,  256,
                                    257, 319, 320, 511,  512,  513,  767,  1023, 1024, 1025,  1279,  1280, 1343,
                                    2047, 4095, 4096, 4097, 16383, 16384, 16385, 16400, 65536, 70000};
    const size_t offsets[] = {0, 1, 3, 7, 15, 16, 33, 63};
    const uint32_t running[] = {0u, 0xFFFFFFFFu, 0x8F1A2B3Cu};
    int compared = 0;
    for (const Path& p : paths) {
        if (!Crc32Paths::available(p.path))
            continue;
        SCOPED_TRACE(p.name);
        for (unsigned int length : lengths) {
            for (size_t offset : offsets) {
                for (uint32_t start : running) {
                    const unsigned char* at = bytes.data() + offset;
                    const uint32_t table = Crc32Paths::compute(Crc32Paths::Table, start, at, length);
                    ASSERT_EQ(Crc32Paths::compute(p.path, start, at, length), table)
                        << "length " << length << ", offset " << offset << ", running value " << start;
                    ASSERT_EQ(crc32(start, at, length), table)
                        << "the chosen path, length " << length << ", offset " << offset;
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(Crc32Paths::compute(Crc32Paths::Table, 0u, reinterpret_cast<const unsigned char*>("123456789"), 9),
              0xCBF43926u);
    EXPECT_TRUE(Crc32Paths::available(Crc32Paths::Table));
    if (compared == 0)
        GTEST_SKIP() << "this processor has no carry-less multiply: the table is the only path";
}

// A fold's blocks are where each byte counts: one bit changed anywhere in a long run, at every
// place a wide register's lanes and steps meet, changes the value of every path.
TEST(CRCTest, EveryBitOfAFoldedRunCounts)
{
    std::vector<unsigned char> bytes(4096 + 3);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 197u + 11u);
    const unsigned char* at = bytes.data() + 3;
    const unsigned int length = 4096;
    const uint32_t whole = Crc32Paths::compute(Crc32Paths::Table, 0u, at, length);
    for (Crc32Paths::Path path : {Crc32Paths::Folded, Crc32Paths::FoldedAvx, Crc32Paths::FoldedWide}) {
        if (!Crc32Paths::available(path))
            continue;
        for (size_t byte : {size_t{0}, size_t{15}, size_t{16}, size_t{63}, size_t{64}, size_t{255}, size_t{256},
                            size_t{2047}, size_t{4095}}) {
            for (unsigned bit : {0u, 7u}) {
                bytes[3 + byte] ^= static_cast<unsigned char>(1u << bit);
                const uint32_t changed = Crc32Paths::compute(path, 0u, at, length);
                EXPECT_NE(changed, whole) << "path " << path << ", byte " << byte << ", bit " << bit;
                EXPECT_EQ(changed, Crc32Paths::compute(Crc32Paths::Table, 0u, at, length));
                bytes[3 + byte] ^= static_cast<unsigned char>(1u << bit);
            }
        }
    }
}

// Additions are gathered into blocks: pieces of every size, across and beyond a block, on both
// sides of the length taken at once, read between and after, give the value of the bytes in one
// piece.
TEST(CRCTest, GatheredPiecesGiveTheValueOfTheWhole)
{
    std::vector<unsigned char> bytes(20000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 131u + 7u);
    const uint32_t sizes[] = {1, 4, 3, 4095, 2, 4096, 5000, 4, 1, 8192, 12, 255, 256, 7, 1000, 3000};
    CRC pieces;
    size_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        const uint32_t size = std::min<uint32_t>(sizes[k % std::size(sizes)], static_cast<uint32_t>(bytes.size() - at));
        pieces.AddValues(bytes.data() + at, size);
        at += size;
        if (k % 3 == 0) {
            EXPECT_EQ(pieces.GetValue(), crc32(0u, bytes.data(), static_cast<unsigned int>(at))) << "after " << at;
        }
    }
    EXPECT_EQ(pieces.GetValue(), crc32(0u, bytes.data(), static_cast<unsigned int>(bytes.size())));
    EXPECT_EQ(pieces.GetTotal(), bytes.size());
}

TEST(CRCTest, SinkStream)
{
    CRC crc;
    CRCStream stream(&crc);
    EXPECT_EQ(stream.GetStreamMode(), SM_Write);
    EXPECT_EQ(stream.Write("0123456789", 10), 10u);
    EXPECT_EQ(stream.Write("x", 0), 0u);
    EXPECT_EQ(stream.GetLen(), 10u);
    EXPECT_EQ(stream.GetPos(), 10u);
    EXPECT_FALSE(stream.SetPos(0));
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    stream.SetStreamMode(SM_Read);
    EXPECT_EQ(stream.Write("abc", 3), 3u) << "the mode stays write";
    EXPECT_STREQ(stream.GetStreamName(), "CRCStream");
    EXPECT_EQ(crc.GetTotal(), 13u);
    EXPECT_EQ(crc.GetValue(), crc32(0u, reinterpret_cast<const unsigned char*>("0123456789abc"), 13));
}

TEST(MD5Test, RFC1321Vectors)
{
    struct Case {
        std::string data;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5Of(c.data), c.digest) << c.data;
}

TEST(MD5Test, PaddingAcrossBlockBoundaries)
{
    struct Case {
        size_t length;
        const char* digest;
    };
    const Case cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},  {127, "020406e1d05cdc2aa287641f7ae2cc39"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Of(std::string(c.length, 'a')), c.digest) << c.length;
        // Fed a byte at a time, the digest is the same.
        MD5 md5;
        for (size_t i = 0; i < c.length; ++i)
            md5.AddValues("a", 1);
        unsigned char digest[16];
        md5.GetMD5Hash(digest);
        EXPECT_EQ(Hex(digest), c.digest) << c.length << " bytes one by one";
    }
}

TEST(MD5Test, EachDigestLeavesTheObjectReady)
{
    MD5 md5;
    md5.AddValues("abc", 3);
    unsigned char digest[16];
    md5.GetMD5Hash(digest);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    md5.GetMD5Hash(digest);
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
