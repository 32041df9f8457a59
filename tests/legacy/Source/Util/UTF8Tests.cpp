// UTF-8 (RFC 3629) to and from the program's wide text in the legacy edition: every malformed
// sequence refused, the output always terminated, and no dependence on the process's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Util/StringUtil.h"

namespace {

// Both conversions are driven by tables of input, expected output and expected result, then by
// small buffers and bad arguments. They share one contract: the capacity counts elements of the
// destination including the terminator, text that is too long is cut and still succeeds, and
// malformed text fails and leaves an empty string. The last case feeds the output of one
// conversion to the other.
TEST(LegacyUTF8, ToWideTable)
{
    // E2 82 AC gives 2, 02 and 2C as payloads, and 0x2000 + 0x80 + 0x2C is 0x20AC. Among the
    // refused rows, ED A0 80 would come to 0xD800 and F4 90 80 80 to 0x110000, one past the last
    // character. A single wchar_t must hold 0x1F600, so the table relies on a wide type of more
    // than 16 bits.
    const struct {
        const char* name;
        std::string bytes;
        std::wstring wide;  // the output; empty when refused
        bool ok;
    } cases[] = {
        {"ascii", "abc", L"abc", true},
        {"empty", "", L"", true},
        {"two bytes", "\xC3\xA9", std::wstring(1, wchar_t(0xE9)), true},
        {"three bytes", "\xE2\x82\xAC", std::wstring(1, wchar_t(0x20AC)), true},
        {"four bytes", "\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600)), true},
        {"last character", "\xF4\x8F\xBF\xBF", std::wstring(1, wchar_t(0x10FFFF)), true},
        {"mixed", "a\xC3\xA9z", std::wstring{L'a', wchar_t(0xE9), L'z'}, true},
        {"overlong two", std::string("\xC0\x80", 2), L"", false},
        {"overlong two, high", "\xC1\xBF", L"", false},
        {"overlong three", "\xE0\x80\xAF", L"", false},
        {"overlong four", "\xF0\x80\xA0\x80", L"", false},
        {"surrogate", "\xED\xA0\x80", L"", false},
        {"beyond the last character", "\xF4\x90\x80\x80", L"", false},
        {"lead F5", "\xF5\x80\x80\x80", L"", false},
        {"continuation as lead", "\x80", L"", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", L"", false},
        {"cut short", "\xE2\x82", L"", false},
        {"bad continuation", "\xC3\x28", L"", false},
        {"bad after good", "ab\xC3\x28", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler makes an untouched buffer differ from an empty result, so a refusal has to
        // write the terminator itself. In "bad after good" it must also discard the "ab" before
        // the fault.
        std::vector<wchar_t> out(16, L'?');
        EXPECT_EQ(UTF8ConvertToUnicode(c.bytes.c_str(), out.data(), 16), c.ok);
        EXPECT_EQ(std::wstring(out.data()), c.wide);
    }
}

TEST(LegacyUTF8, ToWideFitsItsBuffer)
{
    wchar_t out[4] = {L'?', L'?', L'?', L'?'};
    // Room for two elements is one character and the terminator, so "abc" becomes "a" and the call
    // still succeeds.
    EXPECT_TRUE(UTF8ConvertToUnicode("abc", out, 2));
    EXPECT_EQ(std::wstring(out), L"a");
    EXPECT_TRUE(UTF8ConvertToUnicode("abc", out, 1));
    EXPECT_EQ(std::wstring(out), L"");
    // The capacity counts wide characters, not source bytes: of four bytes holding two characters,
    // the first fits.
    EXPECT_TRUE(UTF8ConvertToUnicode("\xC3\xA9\xC3\xA9", out, 2));
    EXPECT_EQ(out[0], wchar_t(0xE9));
    EXPECT_EQ(out[1], L'\0');
    EXPECT_FALSE(UTF8ConvertToUnicode(nullptr, out, 4));
    EXPECT_FALSE(UTF8ConvertToUnicode("a", nullptr, 4));
    EXPECT_FALSE(UTF8ConvertToUnicode("a", out, 0));
}

TEST(LegacyUTF8, FromWideInAnyLocale)
{
    // The "C" locale would refuse every character outside ASCII to the C library's conversion.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    // Here the capacity is in bytes. 0xE9 needs two, so after "a" a capacity of 3 has no room for
    // it beside the terminator and it is dropped whole, while 4 takes it exactly. "all lengths"
    // yields 2 + 3 + 4 bytes.
    const struct {
        const char* name;
        std::wstring wide;
        uint32_t capacity;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"ascii", L"abc", 16, "abc", true},
        {"all lengths", std::wstring{wchar_t(0xE9), wchar_t(0x20AC), wchar_t(0x1F600)}, 16,
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"cut at a whole character", std::wstring{L'a', wchar_t(0xE9)}, 3, "a", true},
        {"cut exactly", std::wstring{L'a', wchar_t(0xE9)}, 4, "a\xC3\xA9", true},
        {"one byte", L"abc", 1, "", true},
        {"surrogate", std::wstring{L'a', wchar_t(0xD800)}, 16, "", false},
        {"beyond the last character", std::wstring{wchar_t(0x110000)}, 16, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four bytes beyond the stated capacity hold filler, so a terminator missing from the
        // permitted range makes the length check below fail.
        std::vector<char> out(c.capacity + 4, '?');
        EXPECT_EQ(UTF8ConvertFromUnicode(c.wide.c_str(), out.data(), c.capacity), c.ok);
        EXPECT_EQ(std::string(out.data()), c.bytes);
        EXPECT_LT(std::strlen(out.data()), c.capacity);
    }
    char out[8];
    EXPECT_FALSE(UTF8ConvertFromUnicode(nullptr, out, 8));
    EXPECT_FALSE(UTF8ConvertFromUnicode(L"a", nullptr, 8));
    EXPECT_FALSE(UTF8ConvertFromUnicode(L"a", out, 0));

    // Round trip.
    wchar_t back[8];
    // The text takes 4 + 1 bytes and a terminator, which fits in 8. These are assertions because
    // the next step reads a buffer that only a successful call is sure to have filled.
    ASSERT_TRUE(UTF8ConvertFromUnicode(std::wstring{wchar_t(0x1F600), L'x'}.c_str(), out, 8));
    ASSERT_TRUE(UTF8ConvertToUnicode(out, back, 8));
    EXPECT_EQ(std::wstring(back), (std::wstring{wchar_t(0x1F600), L'x'}));
    // The locale belongs to the whole process, so it is put back for later tests. Its name was
    // copied into a string because a later setlocale may overwrite the one returned.
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
