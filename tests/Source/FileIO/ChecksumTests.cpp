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
    std::vector<unsigned char> bytes(70000 + 16);
    uint32_t r = 2463534242u;
    for (unsigned char& b : bytes) {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        b = static_cast<unsigned char>(r >> 24);
    }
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
