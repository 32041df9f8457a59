// Platform string objects: creation, extraction, sizes and reference counts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Compat/CoreFoundation/CFString.h"

namespace {

// Passes the size explicitly, so bytes with embedded zeros, as in UTF-16 and UTF-32, arrive whole.
// The caller owns the result, which is null when the bytes do not convert.
CFStringRef Make(const std::string& bytes, CFStringEncoding encoding)
{
    return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                   static_cast<CFIndex>(bytes.size()), encoding, false);
}

// All of the string in `encoding`; `ok` is false when some character did not convert.
std::string Bytes(CFStringRef str, CFStringEncoding encoding, bool* ok = nullptr)
{
    const CFIndex length = CFStringGetLength(str);
    std::string out(static_cast<size_t>(CFStringGetMaximumSizeForEncoding(length, encoding)), '\0');
    CFIndex used = -1;
    // Loss byte 0 makes the conversion stop at the first character the encoding lacks instead of
    // replacing it.
    const CFIndex converted = CFStringGetBytes(str, CFRangeMake(0, length), encoding, 0, false,
                                               reinterpret_cast<UInt8*>(out.data()), static_cast<CFIndex>(out.size()),
                                               &used);
    // The return value counts UTF-16 units, not bytes, so it is compared with the string's length.
    if (ok != nullptr)
        *ok = converted == length;
    out.resize(static_cast<size_t>(used));
    return out;
}

// Each string is converted back to its own encoding and to UTF-8, so two mistakes that cancel out
// in the round trip still show up.
TEST(CFString, RoundTripsInEveryEncoding)
{
    const long alive = CF::StringObjectsAlive();
    // Lengths count a character beyond U+FFFF as two units: the first case is 1 + 1 + 2 = 4. The
    // UTF-16 and UTF-32 cases without a named byte order expect little-endian, with no mark added
    // on output.
    const struct {
        CFStringEncoding encoding;
        std::string bytes;
        CFIndex length;  // UTF-16 units
        std::string utf8;
    } cases[] = {
        {kCFStringEncodingUTF8, "h\xc3\xa9\xf0\x9f\x98\x80", 4, "h\xc3\xa9\xf0\x9f\x98\x80"},
        {kCFStringEncodingUTF16LE, std::string("h\0\xe9\0=\xd8\0\xde", 8), 4, "h\xc3\xa9\xf0\x9f\x98\x80"},
        {kCFStringEncodingUTF16BE, std::string("\0h\0\xe9", 4), 2, "h\xc3\xa9"},
        {kCFStringEncodingUTF16, std::string("h\0\xe9\0", 4), 2, "h\xc3\xa9"},
        {kCFStringEncodingUTF32LE, std::string("h\0\0\0\0\xf6\1\0", 8), 3, "h\xf0\x9f\x98\x80"},
        {kCFStringEncodingUTF32BE, std::string("\0\0\0h\0\0\0\xe9", 8), 2, "h\xc3\xa9"},
        {kCFStringEncodingUTF32, std::string("h\0\0\0\xe9\0\0\0", 8), 2, "h\xc3\xa9"},
        {kCFStringEncodingASCII, "plain text", 10, "plain text"},
        {kCFStringEncodingDOSJapanese, "a\x82\xa0", 2, "a\xe3\x81\x82"},
        {kCFStringEncodingDOSKorean, "\xb0\xa1", 1, "\xea\xb0\x80"},
        {kCFStringEncodingDOSChineseTrad, "\xa4\x40", 1, "\xe4\xb8\x80"},
        {kCFStringEncodingDOSChineseSimplif, "\xd2\xbb", 1, "\xe4\xb8\x80"},
        {kCFStringEncodingWindowsLatin2, "\xa5", 1, "\xc4\x84"},
        {kCFStringEncodingWindowsCyrillic, "\xc0", 1, "\xd0\x90"},
        {kCFStringEncodingWindowsLatin1, "\x80", 1, "\xe2\x82\xac"},
        {kCFStringEncodingMacRoman, "\x8e", 1, "\xc3\xa9"},
        {kCFStringEncodingISOLatin1, "\xe9", 1, "\xc3\xa9"},
        {kCFStringEncodingUTF8, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        CFStringRef str = Make(c.bytes, c.encoding);
        // Stops the test here, as the calls below need a real string.
        ASSERT_NE(str, nullptr);
        EXPECT_EQ(CFStringGetLength(str), c.length);
        bool ok = false;
        EXPECT_EQ(Bytes(str, c.encoding, &ok), c.bytes);
        EXPECT_TRUE(ok);
        EXPECT_EQ(Bytes(str, kCFStringEncodingUTF8), c.utf8);
        CFRelease(str);
    }
    // Compared with the count at the start, so objects that were alive before the test do not
    // matter.
    EXPECT_EQ(CF::StringObjectsAlive(), alive);
}

// The mark chooses the byte order and is not kept as a character: both orders give just "hi".
TEST(CFString, UnmarkedUnicodeFormsHonourAByteOrderMark)
{
    const struct {
        CFStringEncoding encoding;
        std::string bytes;
    } cases[] = {
        {kCFStringEncodingUTF16, std::string("\xfe\xff\0h\0i", 6)},
        {kCFStringEncodingUTF16, std::string("\xff\xfeh\0i\0", 6)},
        {kCFStringEncodingUTF32, std::string("\0\0\xfe\xff\0\0\0h\0\0\0i", 12)},
        {kCFStringEncodingUTF32, std::string("\xff\xfe\0\0h\0\0\0i\0\0\0", 12)},
    };
    for (const auto& c : cases) {
        CFStringRef str = Make(c.bytes, c.encoding);
        ASSERT_NE(str, nullptr);
        EXPECT_EQ(Bytes(str, kCFStringEncodingUTF8), "hi");
        CFRelease(str);
    }
}

// Creation is all or nothing: one bad sequence gives null, even after valid characters, and leaves
// no object behind.
TEST(CFString, InvalidBytesMakeCreationFail)
{
    const long alive = CF::StringObjectsAlive();
    const struct {
        CFStringEncoding encoding;
        std::string bytes;
    } cases[] = {
        {kCFStringEncodingUTF8, "a\xc3("},          // broken sequence
        {kCFStringEncodingUTF8, "ab\xe2\x82"},      // cut short at the end
        {kCFStringEncodingUTF8, "\xff"},
        {kCFStringEncodingUTF8, "\xed\xa0\x80"},    // an encoded surrogate
        {kCFStringEncodingASCII, "ab\x80"},
        {kCFStringEncodingUTF16LE, std::string("a\0\0\xd8", 4)},  // lone high surrogate
        {kCFStringEncodingUTF16LE, "abc"},          // odd byte count
        {kCFStringEncodingUTF32LE, std::string("\0\0\x11\0", 4)},  // beyond U+10FFFF
        {0x7fff1234u, "abc"},                        // unknown encoding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Make(c.bytes, c.encoding), nullptr);
    }
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingUTF8), nullptr);
    EXPECT_EQ(CF::StringObjectsAlive(), alive);
}

// The test string has 6 units (the emoji counts as two) and takes 9 bytes in UTF-8: 1 + 1 + 2 + 4
// + 1.
TEST(CFString, GetBytesConvertsWholeCharactersThatFit)
{
    CFStringRef str = CFStringCreateWithCString(kCFAllocatorDefault, "ab\xc3\xa9\xf0\x9f\x98\x80!", kCFStringEncodingUTF8);
    ASSERT_NE(str, nullptr);
    // Units are what was consumed from the string, bytes what was written. With room 7, "ab" and
    // the accented letter take 4 bytes and the emoji would need 8 in all, so 3 units are
    // converted. With a loss byte, a single '?' stands for the emoji's two units, so 6 units give
    // 5 bytes.
    const struct {
        CFStringEncoding encoding;
        UInt8 lossByte;
        CFIndex room;
        CFIndex units;
        std::string bytes;
    } cases[] = {
        {kCFStringEncodingUTF8, 0, 9, 6, "ab\xc3\xa9\xf0\x9f\x98\x80!"},  // exactly full
        {kCFStringEncodingUTF8, 0, 8, 5, "ab\xc3\xa9\xf0\x9f\x98\x80"},   // one short
        {kCFStringEncodingUTF8, 0, 7, 3, "ab\xc3\xa9"},                    // the pair goes whole
        {kCFStringEncodingUTF8, 0, 3, 2, "ab"},
        {kCFStringEncodingUTF8, 0, 0, 0, ""},
        {kCFStringEncodingWindowsLatin1, 0, 20, 3, "ab\xe9"},               // stops at the lacking one
        {kCFStringEncodingWindowsLatin1, '?', 20, 6, "ab\xe9?!"},           // or substitutes it
        {kCFStringEncodingASCII, 0, 20, 2, "ab"},
        {kCFStringEncodingUTF16LE, 0, 7, 3, std::string("a\0b\0\xe9\0", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.encoding << " room " << c.room);
        // The filler shows any write past the reported size; 32 bytes leave at least one filler
        // after the longest result.
        std::string out(32, '#');
        CFIndex used = -1;
        const CFIndex units = CFStringGetBytes(str, CFRangeMake(0, CFStringGetLength(str)), c.encoding, c.lossByte,
                                               false, reinterpret_cast<UInt8*>(out.data()), c.room, &used);
        EXPECT_EQ(units, c.units);
        // Must hold before the contents are compared, because the checks below index by the
        // expected size.
        ASSERT_EQ(used, static_cast<CFIndex>(c.bytes.size()));
        EXPECT_EQ(out.substr(0, c.bytes.size()), c.bytes);
        EXPECT_EQ(out[c.bytes.size()], '#');  // no terminator, nothing beyond
    }
    // Measuring: no buffer, the room is not a limit.
    CFIndex used = -1;
    // Units 2 to 4 are the accented letter and the emoji, 2 + 4 = 6 bytes.
    EXPECT_EQ(CFStringGetBytes(str, CFRangeMake(2, 3), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used), 3);
    EXPECT_EQ(used, 6);
    // A range outside the string converts nothing.
    EXPECT_EQ(CFStringGetBytes(str, CFRangeMake(5, 9), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used), 0);
    // The range starts inside the string but runs past its 6 units. It is refused as a whole, not
    // shortened, and the count is reset from the earlier 6.
    EXPECT_EQ(used, 0);
    CFRelease(str);
}

TEST(CFString, GetCStringNeedsRoomForEverythingAndTheTerminator)
{
    CFStringRef str = CFStringCreateWithCString(kCFAllocatorDefault, "ab\xc3\xa9", kCFStringEncodingUTF8);
    ASSERT_NE(str, nullptr);
    char buf[8];
    // Four bytes of text and the terminator need exactly 5.
    EXPECT_TRUE(CFStringGetCString(str, buf, 5, kCFStringEncodingUTF8));
    EXPECT_STREQ(buf, "ab\xc3\xa9");
    EXPECT_FALSE(CFStringGetCString(str, buf, 4, kCFStringEncodingUTF8));
    // A failed call leaves an empty string in the buffer, not the part that would have fitted.
    EXPECT_STREQ(buf, "");
    // The same 4 bytes are enough here, because the accented letter takes one byte in Latin-1.
    EXPECT_TRUE(CFStringGetCString(str, buf, 4, kCFStringEncodingISOLatin1));
    EXPECT_STREQ(buf, "ab\xe9");
    // There is room enough, but ASCII lacks the accented letter, and this function substitutes
    // nothing.
    EXPECT_FALSE(CFStringGetCString(str, buf, sizeof(buf), kCFStringEncodingASCII));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(CFStringGetCString(nullptr, buf, sizeof(buf), kCFStringEncodingUTF8));
    CFRelease(str);
}

// The size is an upper bound per UTF-16 unit: 3 bytes for UTF-8, which also covers a pair, since
// its 4 bytes are fewer than 2 * 3. No room is added for a byte order mark or a terminator.
TEST(CFString, MaximumSizeForEncoding)
{
    // A negative length, an unknown encoding and a product that overflows all give kCFNotFound;
    // LONG_MAX / 2 units at 4 bytes each do not fit a CFIndex.
    const struct {
        CFStringEncoding encoding;
        CFIndex length;
        CFIndex size;
    } cases[] = {
        {kCFStringEncodingUTF8, 5, 15},         {kCFStringEncodingUTF16, 5, 10},
        {kCFStringEncodingUTF16BE, 5, 10},      {kCFStringEncodingUTF32LE, 5, 20},
        {kCFStringEncodingDOSJapanese, 5, 10},  {kCFStringEncodingWindowsLatin1, 5, 5},
        {kCFStringEncodingMacRoman, 0, 0},      {kCFStringEncodingUTF8, -1, kCFNotFound},
        {0x7fff1234u, 5, kCFNotFound},          {kCFStringEncodingUTF32, LONG_MAX / 2, kCFNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFStringGetMaximumSizeForEncoding(c.length, c.encoding), c.size) << c.encoding;
}

// A new string holds one reference. Retaining returns the same pointer and creates no object, so
// it takes two releases to bring the live count back.
TEST(CFString, ReferenceCounting)
{
    const long alive = CF::StringObjectsAlive();
    CFStringRef str = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(CF::StringObjectsAlive(), alive + 1);
    EXPECT_EQ(CFRetain(str), str);
    CFRelease(str);
    EXPECT_EQ(CF::StringObjectsAlive(), alive + 1);  // still held once
    EXPECT_EQ(CFStringGetLength(str), 1);
    CFRelease(str);
    EXPECT_EQ(CF::StringObjectsAlive(), alive);
    // Null is accepted by all three calls; its length reads as 0.
    EXPECT_EQ(CFRetain(nullptr), nullptr);
    CFRelease(nullptr);
    EXPECT_EQ(CFStringGetLength(nullptr), 0);
}

}  // namespace
