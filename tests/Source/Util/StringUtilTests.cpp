// String utilities, wildcards and the dictionary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Source/Util/Dictionary.h"
#include "Source/Util/StringUtil.h"
#include "Source/Util/WildcardMatcher.h"

namespace {

// Checks the string helpers, the wildcard matcher and the dictionary, mostly with tables of inputs
// and expected results whose loops print the failing row. The hash values are pinned first because
// the dictionary cases build on them: a text's key is its hash, or the next number up when another
// text already holds that one. Buffer cases pass the capacity in characters, terminator included.
TEST(Strimatch, ComparesLettersWithoutCase)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Abc", "aBC", true}, {"a1", "A1", true}, {"abc", "ab", false}, {"ab", "abc", false},
        {"", "", true},       {"", "a", false},   {"a", "", false},     {"[", "{", false},  // bit 5 only for letters
        {"@", "`", false},    {"a_b", "A_B", true}, {"x", "y", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strimatch(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(HashString, IsLookup2WithInitialValueZero)
{
    // The lengths cover the ways a text can fill 12-byte blocks: a short tail alone, one full
    // block with no tail, and 43 characters, which are three blocks and a tail of 7.
    const struct {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 0xbd49d10du},
        {"a", 0x29eec818u},
        {"abc", 0x251e4793u},
        {"Fire", 0x6422d713u},  // no case folding
        {"fire", 0x2381d6ceu},
        {"hello world!", 0x1eccb293u},  // exactly one 12-byte block
        {"The quick brown fox jumps over the lazy dog", 0xfc1558deu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hashString(c.text), c.hash) << c.text;
}

TEST(AsciiNumbers, IgnoreTheLocaleAndRejectTrailingText)
{
    // The whole text must be a number, so "1.5x" gives 0 and not 1.5. A value too large for a
    // double also gives 0, not infinity, and a comma is no decimal point.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"1.5x", 0.0}, {"1e999", 0.0}, {"-1e999", 0.0}, {"-2.25", -2.25}, {"0", 0.0}, {"1,5", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ascii_atod(const_cast<char*>(c.text)), c.value) << c.text;

    char* end = nullptr;
    // Unlike ascii_atod, this accepts trailing text and reports where the number ended.
    EXPECT_EQ(ascii_strtod("3.75rest", &end), 3.75);
    EXPECT_STREQ(end, "rest");
    EXPECT_EQ(ascii_strtoul("0x1F", &end, 16), 31u);
    EXPECT_EQ(ascii_strtoul("4294967295", &end, 10), 0xFFFFFFFFu);
    EXPECT_EQ(ascii_strtoul("4294967296", &end, 10), 0xFFFFFFFFu);  // saturates at 32 bits
    // A negative number wraps instead of saturating: 2^32 - 2 is 0xFFFFFFFE.
    EXPECT_EQ(ascii_strtoul("-2", &end, 10), 0xFFFFFFFEu);
}

TEST(Utf8, ConvertsBothWays)
{
    wchar_t wide[16];
    // The bytes number 1 + 2 + 4 for the three characters.
    ASSERT_TRUE(UTF8ConvertToUnicode("h\xC3\xA9\xF0\x9F\x9A\x80", wide, 16));  // e-acute and a character beyond 16 bits
    EXPECT_EQ(std::wstring(wide), std::wstring(L"h\u00E9\U0001F680"));

    char narrow[16];
    ASSERT_TRUE(UTF8ConvertFromUnicode(L"h\u00E9\U0001F680", narrow, 16));
    EXPECT_STREQ(narrow, "h\xC3\xA9\xF0\x9F\x9A\x80");
}

TEST(Utf8, RefusesWhatDoesNotFitAndStillTerminates)
{
    // Filled with 'x' beforehand, so a terminator found afterwards was written by the conversion.
    // Four places hold three characters and the terminator.
    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_FALSE(UTF8ConvertToUnicode("abcdef", wide, 4));
    EXPECT_EQ(std::wcslen(wide), 3u);
    char narrow[3] = {'x', 'x', 'x'};
    // Two characters of two bytes each and a terminator need 5 bytes, but there are 3. How much is
    // kept is left open, only that it ends within the buffer.
    EXPECT_FALSE(UTF8ConvertFromUnicode(L"\u00E9\u00E9", narrow, 3));
    EXPECT_LT(std::strlen(narrow), 3u);

    EXPECT_FALSE(UTF8ConvertToUnicode(nullptr, wide, 4));
    EXPECT_FALSE(UTF8ConvertToUnicode("a", nullptr, 4));
    EXPECT_FALSE(UTF8ConvertToUnicode("a", wide, 0));
    EXPECT_FALSE(UTF8ConvertFromUnicode(L"a", narrow, 0));
}

TEST(WildcardMatcher, MatchesWithoutBacktracking)
{
    // '*' runs to the first occurrence of the character after it and never tries a later one. With
    // "*.big", "patch.new.big" loses "patch" to the star, the dots match, then 'b' meets 'n' and
    // the match fails. A '*' at the end takes everything, dots included.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.big", "english.big", true},
        {"*.big", "patch.new.big", false},  // the '*' stops at the first '.'
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "anything.at.all", true},
        {"*", "", true},
        {"*.", "readme", true},  // a trailing "." also matches a name without extension
        {"*.", "readme.", true},
        {"*.*", "a.b", true},
        {"abc", "ABC", false},  // case matters
        {"abc", "abcd", false},
        {"ab?", "ab", false},  // a '?' needs a character
        {"file.txt", "file.txt", true},
        {"file.txt", "filetxt", true},  // a pattern '.' consumes nothing when the name has none there
        {"*a", "bbb", false},
        {"x*?", "xyz", false},  // the character after '*' is taken literally, even '?'
        {"x*?", "xy?", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatcher(c.pattern).FileMatch(c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(WildcardMatcher, KeepsAtMost349Characters)
{
    // The pattern is cut to 349 characters, so it matches a name of that length but no longer the
    // 400-character text it was made from.
    const std::string longPattern(400, 'a');
    EXPECT_TRUE(WildcardMatcher(longPattern.c_str()).FileMatch(std::string(349, 'a').c_str()));
    EXPECT_FALSE(WildcardMatcher(longPattern.c_str()).FileMatch(longPattern.c_str()));
}

TEST(Dictionary, KeysAreStableAndCaseFoldedOnRequest)
{
    Dictionary folding(false);
    const uint32_t key = folding.GetKey("Fire");
    // The text is lower-cased before it is hashed and is stored that way, so the original spelling
    // cannot be read back.
    EXPECT_EQ(key, hashString("fire"));
    EXPECT_EQ(folding.GetKey("FIRE"), key);
    EXPECT_STREQ(folding.GetString(key), "fire");
    // An unknown key gives an empty string, not null.
    EXPECT_STREQ(folding.GetString(key + 1), "");

    Dictionary exact(true);
    EXPECT_EQ(exact.GetKey("Fire"), hashString("Fire"));
    EXPECT_NE(exact.GetKey("FIRE"), exact.GetKey("Fire"));
    EXPECT_STREQ(exact.GetString(hashString("Fire")), "Fire");
}

TEST(Dictionary, CollidingTextsProbeUpwardsInOrderOfFirstSight)
{
    // "tw2" and "alsx" share the hash 0x40f35d41.
    ASSERT_EQ(hashString("tw2"), hashString("alsx"));
    const uint32_t hash = hashString("tw2");

    Dictionary first(true);
    EXPECT_EQ(first.GetKey("tw2"), hash);
    // The hash is taken by "tw2", so "alsx" gets 0x40f35d42. Asking again for "tw2" still returns
    // its first key.
    EXPECT_EQ(first.GetKey("alsx"), hash + 1);
    EXPECT_EQ(first.GetKey("tw2"), hash);
    EXPECT_STREQ(first.GetString(hash + 1), "alsx");

    // The opposite order swaps the keys, so a key only has meaning within the dictionary that gave
    // it out.
    Dictionary second(true);
    EXPECT_EQ(second.GetKey("alsx"), hash);
    EXPECT_EQ(second.GetKey("tw2"), hash + 1);
}

TEST(Dictionary, FoldsOnlyTheFirst1023Characters)
{
    Dictionary folding(false);
    const std::string longText(2000, 'A');
    const uint32_t key = folding.GetKey(longText.c_str());
    // The other 977 characters are dropped, not kept unfolded.
    EXPECT_EQ(std::strlen(folding.GetString(key)), 1023u);
}

}  // namespace
