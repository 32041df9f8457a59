// Text conversion, validation, code pages and the small text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Compat/CoreFoundation/CFString.h"
#include "Port/Corvask/Private/Corvask.h"
#include "VRK3/Private/Emu/Win/VRK.WinFile.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"
#include "VRK3/Private/VRK.Util.h"

namespace {

using namespace VRK;

// Checks the text helpers mostly through tables: a loop feeds each row to the function under test
// and compares the result with the bytes, characters or flag the row expects. Hex turns bytes into
// printable pairs, so that a mismatch in unprintable or zero bytes can be read. The fixed-buffer
// tests fill the buffer with a marker first and then look at the element just after the given
// size. Tests that create platform strings release them, and two compare the count of live string
// objects before and after.
std::string Hex(const std::string& bytes)
{
    std::string out;
    // Two hex digits, a space and the terminator fill the four bytes exactly.
    char part[4];
    // The bytes are read as unsigned because a negative char would be widened with leading f
    // digits, and 0xc3 would no longer print as c3.
    for (unsigned char c : bytes) {
        std::snprintf(part, sizeof(part), "%02x ", c);
        out += part;
    }
    return out;
}

TEST(StrCopy, WideToFixedNarrowBufferIsCutBeforeACharacterThatDoesNotFit)
{
    const struct {
        const wchar_t* text;
        size_t size;
        std::string expected;
    } cases[] = {
        {L"ab\u00e9", 5, "ab\xc3\xa9"},  // exactly full: four bytes and the terminator
        {L"ab\u00e9", 4, "ab"},          // one short: the two-byte character goes whole
        {L"ab\u00e9", 3, "ab"},
        {L"ab\u00e9", 2, "a"},
        {L"ab\u00e9", 1, ""},
        {L"\U0001F600x", 5, "\xf0\x9f\x98\x80"},  // outside the BMP: four bytes
        {L"\U0001F600x", 4, ""},
        {L"", 8, ""},
    };
    for (const auto& c : cases) {
        char buffer[16];
        std::memset(buffer, 'Z', sizeof(buffer));
        // The size counts bytes and includes the terminator. With size 4, "ab" takes two bytes and
        // the terminator one, so the single byte left cannot hold the two-byte character.
        StrCopy(buffer, c.size, c.text, kWideToUTF8);
        EXPECT_EQ(std::string(buffer), c.expected) << "size " << c.size << ": " << Hex(buffer);
        // Index c.size is the first byte StrCopy may not touch. The largest size in the table is
        // 8, so the marker stays inside the 16-byte array.
        EXPECT_EQ(buffer[c.size], 'Z') << "wrote past the buffer";
    }
}

TEST(StrCopy, NarrowToFixedWideBuffer)
{
    const struct {
        std::string text;
        size_t size;
        std::wstring expected;
    } cases[] = {
        {"a\xc3\xa9", 3, L"a\u00e9"},
        {"a\xc3\xa9", 2, L"a"},
        {"\xf0\x9f\x98\x80", 2, L"\U0001F600"},
        {"a\xff" "b", 8, L"ab"},     // invalid byte dropped
        {"ab\xc3", 8, L"ab"},          // incomplete sequence at the end dropped
    };
    for (const auto& c : cases) {
        wchar_t buffer[16];
        std::wmemset(buffer, L'Z', 16);
        // Here the size counts wide characters, not source bytes: the four-byte UTF-8 sequence
        // becomes one wchar_t and fits size 2 along with the terminator.
        StrCopy(buffer, c.size, c.text, kUTF8ToWide);
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.text;
        EXPECT_EQ(buffer[c.size], L'Z');
        // The terminated-source form gives the same.
        std::wmemset(buffer, L'Z', 16);
        StrCopy(buffer, c.size, c.text.c_str(), kUTF8ToWide);
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.text;
    }
}

TEST(StrCopy, SameEncodingCopiesWithoutSplittingACharacter)
{
    char buffer[8];
    // Even with no conversion to do, the cut respects characters: three bytes are free before the
    // terminator, but the text needs four, so only "ab" is copied.
    StrCopy(buffer, 4, std::string("ab\xc3\xa9"), {UTF8, UTF8});
    EXPECT_STREQ(buffer, "ab");
    StrCopy(buffer, 5, std::string("ab\xc3\xa9"), {UTF8, UTF8});
    EXPECT_STREQ(buffer, "ab\xc3\xa9");
    StrCopy(buffer, 0, std::string("x"), {UTF8, UTF8});  // size 0 writes nothing
    EXPECT_STREQ(buffer, "ab\xc3\xa9");
}

TEST(StrCopy, GrowingStringsConvertLongTextsThroughTheScratchArea)
{
    std::string narrow;
    for (int i = 0; i < 5000; ++i)
        narrow += "\xc3\xa9z\xe2\x82\xac";  // é z €, well past every scratch size
    std::wstring wide;
    StrCopy(wide, narrow, kUTF8ToWide);
    // Each of the 5000 repeats has six bytes but three characters, hence 15000 wide characters
    // from 30000 bytes.
    ASSERT_EQ(wide.size(), 15000u);
    EXPECT_EQ(wide.substr(0, 3), L"\u00e9z\u20ac");
    std::string back;
    // Converting back must give the same bytes, which would show a character lost or doubled
    // anywhere in the text, not just in the first three checked above.
    StrCopy(back, wide.c_str(), kWideToUTF8);
    EXPECT_EQ(back, narrow);
    std::u16string sixteen;
    StrCopy(sixteen, narrow.c_str(), {UTF8, UTF16LE});
    // The three repeated characters lie in the BMP, so each takes one 16-bit unit and the count
    // equals the wide one.
    EXPECT_EQ(sixteen.size(), 15000u);
}

TEST(StrCopy, InvalidInputIsDroppedAndTheRestConverts)
{
    // Only the bytes that form no character disappear. In "\xc3(x" the lead byte has no
    // continuation, so it is dropped while the parenthesis after it is kept.
    const struct {
        std::string text;
        std::wstring expected;
    } cases[] = {
        {"a\xff" "b", L"ab"},
        {"\xc3(x", L"(x"},
        {"\xe2\x82", L""},
        {"ok\xed\xa0\x80!", L"ok!"},  // an encoded surrogate is no character
        {"\x80\x80\x80" "end", L"end"},
    };
    for (const auto& c : cases) {
        std::wstring wide;
        StrCopy(wide, c.text.c_str(), kUTF8ToWide);
        EXPECT_EQ(wide, c.expected) << Hex(c.text);
    }
    std::wstring counted;
    // The count ends the source before the "c" and the invalid byte, so neither is looked at.
    StrCopy(counted, "abc\xff", 2, kUTF8ToWide);
    EXPECT_EQ(counted, L"ab");
    // Starting with text shows that a null source empties the destination and does not leave it as
    // it was.
    std::string nullSource = "kept";
    StrCopy(nullSource, static_cast<const char*>(nullptr), {UTF8, UTF8});
    EXPECT_EQ(nullSource, "");
}

TEST(StrCopy, CodePagesAndTransliteration)
{
    const struct {
        std::string text;
        StrEnc from;
        std::wstring expected;
    } toWide[] = {
        {"\x80", CP1252, L"\u20ac"},
        {"\x82\xa0", CP932, L"\u3042"},
        {"\xa4\x40", CP950, L"\u4e00"},
        {"\xb0\xa1", CP949, L"\uac00"},
        {"\xd2\xbb", CP936, L"\u4e00"},
        {"\xc0", CP1251, L"\u0410"},
        {"\xa5", CP1250, L"\u0104"},
        {"\x8e", MacRoman, L"\u00e9"},
        {"\xe9", ISO8859_1, L"\u00e9"},
    };
    for (const auto& c : toWide) {
        std::wstring wide;
        // UTF32LE matches the four-byte wchar_t these tests rely on, so each expected value is a
        // single wide character.
        StrCopy(wide, c.text, {c.from, UTF32LE});
        EXPECT_EQ(wide, c.expected) << StrEncConverterName(c.from);
    }
    // A character the destination lacks is approximated, never an error.
    std::string ascii;
    StrCopy(ascii, L"caf\u00e9 \u20ac", {UTF32LE, ASCII});
    EXPECT_EQ(ascii.substr(0, 3), "caf");
    // The replacement spelling is left open. "caf" and the space alone make four bytes, so a fifth
    // proves that at least one missing character left something behind.
    EXPECT_GT(ascii.size(), 4u);
}

TEST(StrCopyPlatformString, RoundTripsInEachEncoding)
{
    const long alive = CF::StringObjectsAlive();
    // The bytes column is what the encoding must produce and the utf8 column the same text in
    // UTF-8. In the UTF32LE row the second unit, 00 f6 01 00, reads as 0x1F600, the character that
    // utf8 spells in four bytes.
    const struct {
        StrEnc enc;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {UTF8, "h\xc3\xa9\xf0\x9f\x98\x80", "h\xc3\xa9\xf0\x9f\x98\x80"},
        {UCS2LE, "h\xc3\xa9", "h\xc3\xa9"},  // the UCS-2 forms count as UTF-8 here
        {UTF16LE, std::string("h\0\xe9\0", 4), "h\xc3\xa9"},
        {UTF16BE, std::string("\0h\0\xe9", 4), "h\xc3\xa9"},
        {UTF16, std::string("h\0\xe9\0", 4), "h\xc3\xa9"},
        {UTF32LE, std::string("h\0\0\0\0\xf6\1\0", 8), "h\xf0\x9f\x98\x80"},
        {UTF32BE, std::string("\0\0\0h", 4), "h"},
        {UTF32, std::string("h\0\0\0", 4), "h"},
        {ASCII, "plain", "plain"},
        {CP932, "\x82\xa0", "\xe3\x81\x82"},
        {CP949, "\xb0\xa1", "\xea\xb0\x80"},
        {CP950, "\xa4\x40", "\xe4\xb8\x80"},
        {CP936, "\xd2\xbb", "\xe4\xb8\x80"},
        {CP1250, "\xa5", "\xc4\x84"},
        {CP1251, "\xc0", "\xd0\x90"},
        {CP1252, "\x80", "\xe2\x82\xac"},
        {MacRoman, "\x8e", "\xc3\xa9"},
        {ISO8859_1, "\xe9", "\xc3\xa9"},
        {static_cast<StrEnc>(99), "h\xc3\xa9", "h\xc3\xa9"},  // unknown: UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enc);
        // This value points to no object, so StrCopy has to store over it and must not release it
        // as a former string.
        CFStringRef str = reinterpret_cast<CFStringRef>(1);
        // Both directions return a reference to their destination, which later checks use to
        // compare the result directly.
        EXPECT_EQ(&StrCopy(str, c.bytes, c.enc), &str);
        ASSERT_NE(str, nullptr);
        std::string back = "old";
        EXPECT_EQ(&StrCopy(back, str, c.enc), &back);
        // Comparing as hex keeps the zero bytes of the 16-bit and 32-bit forms visible. The old
        // content of the string must be gone, not extended.
        EXPECT_EQ(Hex(back), Hex(c.bytes));  // taken whole, zero bytes included
        // Reading the same object as UTF-8 checks which characters were stored. The round trip
        // alone would also pass if two wrong conversions cancelled each other.
        EXPECT_EQ(StrCopy(back, str, UTF8), c.utf8);
        CFRelease(str);
    }
    EXPECT_EQ(CF::StringObjectsAlive(), alive);
}

TEST(StrCopyPlatformString, FixedBufferTakesWholeCharactersThatFit)
{
    // The conversion stops for good at a character the encoding lacks: from the four characters of
    // the first CP1252 row only two come out, and the "z" is lost although there is room for it.
    const struct {
        const char* utf8;
        StrEnc enc;
        size_t size;
        std::string expected;
    } cases[] = {
        {"ab\xc3\xa9", UTF8, 5, "ab\xc3\xa9"},  // exactly full
        {"ab\xc3\xa9", UTF8, 4, "ab"},          // one short: the two-byte character goes whole
        {"ab\xc3\xa9", UTF8, 1, ""},
        {"x\xf0\x9f\x98\x80", UTF8, 6, "x\xf0\x9f\x98\x80"},
        {"x\xf0\x9f\x98\x80", UTF8, 5, "x"},    // a surrogate pair is never split
        {"a\xc3\x80\xe4\xb8\x80z", CP1252, 16, "a\xc0"},  // stops at the character CP1252 lacks
        {"ab\xc3\xa9z", ASCII, 16, "ab"},
        {"\xe4\xb8\x80\xc3\xa9", CP936, 16, "\xd2\xbb\xa8\xa6"},
        {"ab", UTF16LE, 4, std::string("a\0", 2)},  // one unit, then the terminator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.utf8 << " size " << c.size);
        CFStringRef str = nullptr;
        StrCopy(str, c.utf8, UTF8);
        ASSERT_NE(str, nullptr);
        char buf[32];
        std::memset(buf, '#', sizeof(buf));
        EXPECT_EQ(StrCopy(buf, c.size, str, c.enc), buf);
        // The explicit length is needed because UTF-16 output contains zero bytes. The one extra
        // byte must be zero, which shows that the text ends where expected.
        EXPECT_EQ(Hex(std::string(buf, c.expected.size() + 1)), Hex(c.expected + '\0'));
        EXPECT_EQ(buf[c.size], '#');  // nothing written past the buffer
        CFRelease(str);
    }
}

TEST(StrCopyPlatformString, NullsAndInvalidInput)
{
    // Taken before the first string is made, so the final comparison also covers the creations
    // that are meant to fail.
    const long alive = CF::StringObjectsAlive();
    std::string text = "old";
    StrCopy(text, static_cast<CFStringRef>(nullptr), UTF8);
    EXPECT_EQ(text, "");

    char buf[4] = "old";
    // A null platform string still terminates the buffer, whereas the size 0 call further down
    // leaves the old text in place.
    StrCopy(buf, sizeof(buf), static_cast<CFStringRef>(nullptr), UTF8);
    EXPECT_STREQ(buf, "");
    CFStringRef str = nullptr;
    StrCopy(str, "ok", UTF8);
    ASSERT_NE(str, nullptr);
    std::strcpy(buf, "old");
    StrCopy(buf, 0, str, UTF8);
    EXPECT_STREQ(buf, "old");
    // A null buffer is accepted and handed back, even with a non-zero size and a valid string.
    EXPECT_EQ(StrCopy(static_cast<char*>(nullptr), 8, str, UTF8), nullptr);
    // A character the encoding lacks gives an empty string, not a part of it.
    text = "old";
    CFStringRef euro = nullptr;
    StrCopy(euro, "ok\xe2\x82\xac", UTF8);
    // This differs from the fixed-buffer form, which keeps the characters before the missing one:
    // here "ok" is discarded too.
    EXPECT_EQ(StrCopy(text, euro, ASCII), "");
    CFRelease(euro);
    CFRelease(str);

    // A null pointer counts as "".
    str = reinterpret_cast<CFStringRef>(1);
    StrCopy(str, static_cast<const char*>(nullptr), UTF8);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(CFStringGetLength(str), 0);
    CFRelease(str);

    // Invalid bytes make the creation fail.
    for (const std::string& bad : {std::string("a\xc3("), std::string("\xff"), std::string("ab\xe2\x82")}) {
        // Reset to a non-null value before both forms, so the null that follows must have been
        // stored by that call. The comparison reads str itself through the returned reference.
        str = reinterpret_cast<CFStringRef>(1);
        EXPECT_EQ(StrCopy(str, bad, UTF8), nullptr);
        str = reinterpret_cast<CFStringRef>(1);
        EXPECT_EQ(StrCopy(str, bad.c_str(), UTF8), nullptr);
    }
    str = nullptr;
    // ASCII ends at 0x7f, so the byte 0x80 makes the creation fail just as a broken UTF-8 sequence
    // does.
    EXPECT_EQ(StrCopy(str, std::string("a\x80", 2), ASCII), nullptr);

    // The string form keeps an embedded zero; the terminated form stops at it.
    StrCopy(str, std::string("a\0b", 3), UTF8);
    ASSERT_NE(str, nullptr);
    // Length 3 counts the zero as a character; the terminated form below sees only the "a".
    EXPECT_EQ(CFStringGetLength(str), 3);
    CFRelease(str);
    StrCopy(str, "a\0b", UTF8);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(CFStringGetLength(str), 1);
    CFRelease(str);
    EXPECT_EQ(CF::StringObjectsAlive(), alive);
}

TEST(StrValid, Table)
{
    // A text is valid when it can be read in the source encoding and written in the destination.
    // The bytes c3 a9 pass from UTF8 to UTF8 but fail towards ASCII.
    const struct {
        std::string text;
        StrConv conv;
        bool valid;
    } narrow[] = {
        {"plain", {UTF8, UTF32LE}, true},
        {"caf\xc3\xa9", {UTF8, UTF32LE}, true},
        {"a\xff", {UTF8, UTF32LE}, false},
        {"ab\xc3", {UTF8, UTF32LE}, false},  // incomplete
        {"\xc3\xa9", {UTF8, ASCII}, false},   // the destination lacks it
        {"\x81", {CP1252, UTF32LE}, false},   // unassigned in 1252
        {"x", {UTF16LE, UTF32LE}, false},     // a narrow source cannot be 16-bit
        {"\xc3\xa9", {UTF8, UTF8}, true},
        {"\xff", {UTF8, UTF8}, false},
    };
    // A count of size_t(-1) means that the text runs to its terminator.
    for (const auto& c : narrow)
        EXPECT_EQ(StrValid<char>(c.text.c_str(), static_cast<size_t>(-1), c.conv), c.valid) << Hex(c.text);
    // A null text is valid whatever the count says.
    EXPECT_TRUE(StrValid<char>(nullptr, 3, {UTF8, UTF32LE}));
    EXPECT_TRUE(StrValid<char>("ab\xff", 2, {UTF8, UTF32LE}));  // only the counted units

    const wchar_t good[] = L"ok\U0001F600";
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    // One above 0x10FFFF, the last code point there is.
    const wchar_t tooLarge[] = {static_cast<wchar_t>(0x110000), 0};
    EXPECT_TRUE(StrValid<wchar_t>(good, static_cast<size_t>(-1), {UTF32LE, UTF32LE}));
    EXPECT_FALSE(StrValid<wchar_t>(surrogate, static_cast<size_t>(-1), {UTF32LE, UTF32LE}));
    EXPECT_FALSE(StrValid<wchar_t>(tooLarge, static_cast<size_t>(-1), {UTF32LE, UTF8}));
    // The text is fine, but a wide source cannot be UTF-8. This mirrors the narrow row that names
    // UTF16LE as its source.
    EXPECT_FALSE(StrValid<wchar_t>(good, static_cast<size_t>(-1), {UTF8, UTF32LE}));
}

TEST(CodePages, Mapping)
{
    // Several pages may share one encoding, such as 2 and 10000 for MacRoman, so mapping a page to
    // an encoding and back need not return the same number.
    const struct {
        int codePage;
        StrEnc enc;
    } cases[] = {
        {65001, UTF8}, {437, UTF8},       {2, MacRoman},    {10000, MacRoman}, {932, CP932},
        {936, CP936},  {949, CP949},      {950, CP950},     {1250, CP1250},    {1251, CP1251},
        {1252, CP1252}, {20127, ASCII},   {28591, ISO8859_1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinCodePageToStrEnc(c.codePage), c.enc) << c.codePage;
    // Encodings without a page of their own, and unknown values, fall back to UTF-8, page 65001.
    EXPECT_EQ(StrEncToWinCodePage(UTF16LE), 65001);
    EXPECT_EQ(StrEncToWinCodePage(CP932), 932);
    EXPECT_EQ(StrEncToWinCodePage(static_cast<StrEnc>(77)), 65001);
    EXPECT_STREQ(StrEncConverterName(static_cast<StrEnc>(-3)), "UTF-8");

    // The ANSI code page of each installation language (GetACP).
    const int acp[] = {1252, 950, 936, 1252, 1252, 1252, 932, 949, 1251, 1252, 1250};
    for (int language = 0; language <= 10; ++language)
        EXPECT_EQ(StrEncToWinCodePage(StrEncWinAForLanguage(language)), acp[language]) << language;
    EXPECT_EQ(StrEncWinAForLanguage(99), CP1252);
}

TEST(WideBridges, SixteenBitWindowsFormRoundTrip)
{
    const wchar_t text[] = L"Fleet \u00e9 \U0001F680";
    char16_t sixteen[32];
    // The size counts 16-bit units; the rocket character takes two of them.
    VRK_NativeWToWinWStrNullTerm(sixteen, 32, text);
    EXPECT_EQ(std::u16string(sixteen), u"Fleet \u00e9 \U0001F680");  // surrogate pair kept
    wchar_t back[32];
    VRK_WinWToNativeWStrNullTerm(back, 32, sixteen);
    EXPECT_EQ(std::wstring(back), text);

    // A pair that does not fit is left out whole.
    char16_t small[3];
    VRK_NativeWToWinWStrNullTerm(small, 3, L"a\U0001F680");
    EXPECT_EQ(std::u16string(small), u"a");
    // An unpaired surrogate in a Windows string is dropped.
    const char16_t broken[] = {u'x', 0xDC00, u'y', 0};
    VRK_WinWToNativeWStrNullTerm(back, 32, broken);
    EXPECT_EQ(std::wstring(back), L"xy");
}

TEST(WinPort, MacSecondsToTimet)
{
    // Starts at 1 so that the expected 0 has to be written by the call.
    int32_t out = 1;
    // 2082844800 seconds are the 24107 days from the start of 1904 to the start of 1970, so this
    // input is time_t zero. Input 0 gives the same amount below zero, which still fits 32 bits.
    MacSecondsToTimet(2082844800u, &out);
    EXPECT_EQ(out, 0);
    MacSecondsToTimet(0, &out);
    EXPECT_EQ(out, -2082844800);
}

TEST(Replace, Table)
{
    // Without a rescan, "aaaa" has its two pairs replaced once and gives "aa". With it, the result
    // is searched again and ends as "a".
    const struct {
        std::string text, what, with;
        bool rescan;
        std::string expected;
    } cases[] = {
        {"aaa", "a", "b", false, "bbb"},
        {"aaaa", "aa", "a", false, "aa"},
        {"aaaa", "aa", "a", true, "a"},
        {"<<<kGameName>>> ends", "<<<kGameName>>>", "Quorvane", false, "Quorvane ends"},
        {"abc", "", "x", false, "abc"},   // empty search text: nothing to do
        {"ab", "a", "aa", true, "aab"},   // a rescan that could never end runs once
        {"", "a", "b", false, ""},
    };
    for (const auto& c : cases) {
        // Replace edits its argument in place, so it works on a copy and the table row stays
        // intact for the failure message.
        std::string text = c.text;
        Replace<char>(text, c.what, c.with, c.rescan);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.what;
    }
}

TEST(StringF, FormatsAndCutsAt4095)
{
    EXPECT_EQ(StringF("%s-%d", "x", 7), "x-7");
    const std::string longText(5000, 'q');
    // Longer output is cut to 4095 characters without an error.
    EXPECT_EQ(StringF("%s", longText.c_str()).size(), 4095u);
}

TEST(AssertHook, ReportsAndReturns)
{
    testing::internal::CaptureStderr();
    // The system function of this name ends the process. This one has to return, or the checks
    // after it would never run. The message puts file and line first, although the function name
    // is the first argument.
    __assert_rtn("decode", "vp8.c", 12, "x > 0");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vp8.c:12: failed assertion 'x > 0' in func decode\n");
    VRKShutdownChangeNotification();  // takes and releases the lock; nothing else
}

TEST(ToStr, ConvertsAndRemembersNull)
{
    const Internal::ToStr<char> narrow(L"\u00e9t\u00e9");
    EXPECT_STREQ(narrow.c_str(), "\xc3\xa9t\xc3\xa9");
    const Internal::ToStr<wchar_t> wide("\xc3\xa9t\xc3\xa9");
    EXPECT_STREQ(wide.c_str(), L"\u00e9t\u00e9");
    // A null source stays distinguishable from an empty one: c_str() returns null here, but a
    // valid empty string for L"" below.
    const Internal::ToStr<wchar_t> none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(none.isNull);
    EXPECT_EQ(none.c_str(), nullptr);
    const Internal::ToStr<char> empty(L"");
    EXPECT_FALSE(empty.isNull);
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(GetFixedWideFormat, SwapsOnlyAConversionLetterRightAfterAPercentSign)
{
    // In wide formats Windows reads %s as a wide string and %S as a narrow one, the reverse of
    // POSIX, hence the swap. A flag, width or length before the letter, as in %-10s or %ls, leaves
    // it alone. The last row passes five characters with a zero in the middle, and the result ends
    // at that zero.
    const struct {
        std::wstring in, out;
    } cases[] = {
        {L"%s of %S", L"%S of %s"}, {L"100%", L"100%"},   {L"%%s", L"%%S"},
        {L"%ls", L"%ls"},           {L"%-10s", L"%-10s"}, {L"%d %s", L"%d %S"},
        {std::wstring(L"%s\0%s", 5), L"%S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game::GetFixedWideFormat(c.in), c.out);
}

}  // namespace
