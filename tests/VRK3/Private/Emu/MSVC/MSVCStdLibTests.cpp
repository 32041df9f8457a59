// The MSVC run-time extras: comparisons, number formatting, truncation rules, checked functions,
// the random generator and the path helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <functional>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "tests/Support/TestSupport.h"

namespace {

// The function under test takes a va_list, which a test cannot build inline, so this variadic
// wrapper packs the arguments and passes its result through.
int vrk_vsnprintf_wchar_t_test_helper(wchar_t* buf, size_t count, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = vrk_vsnprintf_wchar_t(buf, count, format, args);
    va_end(args);
    return r;
}

// Reduces a comparison result to -1, 0 or 1, for functions that promise only the sign or return a
// difference.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(MSVCCompare, Table)
{
    // The last column compares at most three characters: "abcd" and "ABCe" differ only at the
    // fourth, so the full comparison gives -1 and the limited one 0.
    const struct {
        const char* a;
        const char* b;
        int stricmp;
        int strnicmp3;
    } cases[] = {
        {"abc", "ABD", -1, -1},
        {"abcd", "ABCe", -1, 0},
        {"a_", "aB", -1, -1},          // '_' (0x5F) sorts below 'b'
        {"B_c", "Ba", -1, -1},
        {"Item", "ITEM", 0, 0},
        {"\xe9", "a", 1, -1},          // bytes above 0x7F: above ASCII here, below with a count
        {"abcX", "ABCy", -1, 0},
        {"", "", 0, 0},
        {"a", "", 1, 1},
        {"Z", "[", 1, 1},              // letters compare in lower case: 'z' above '['
    };
    // The narrow functions are held to exactly -1, 0 or 1, so no Sign() is applied.
    for (const auto& c : cases) {
        EXPECT_EQ(_stricmp(c.a, c.b), c.stricmp) << c.a << " / " << c.b;
        EXPECT_EQ(_strnicmp(c.a, c.b, 3), c.strnicmp3) << c.a << " / " << c.b;
    }
    EXPECT_EQ(_strnicmp("abc", "xyz", 0), 0);
    // A negative count compares nothing, just like zero, instead of turning into a huge unsigned
    // length.
    EXPECT_EQ(_strnicmp("abc", "xyz", -4), 0);

    EXPECT_EQ(_wcsicmp(L"Fleet", L"fLEET"), 0);
    EXPECT_EQ(Sign(_wcsicmp(L"abc", L"ABD")), -1);
    // The wide version returns the difference of the characters, here -2, where the narrow one
    // would give -1.
    EXPECT_EQ(_wcsicmp(L"a", L"c"), L'a' - L'c');
    EXPECT_EQ(_wcsnicmp(L"abcX", L"ABCy", 3), 0);
    EXPECT_EQ(_wcsnicmp(L"x", L"y", 0), 0);
    EXPECT_GT(_wcsicmp(L"\U0001F600", L"a"), 0);  // any character value is accepted
}

TEST(MSVCCompare, CaseConversionInPlace)
{
    // A writable array is needed because the conversion happens in place and returns the same
    // pointer. Characters that are not letters, such as '_' and '9', stay as they are.
    char text[] = "Mixed_Case9";
    EXPECT_EQ(_strupr(text), text);
    EXPECT_STREQ(text, "MIXED_CASE9");
    EXPECT_STREQ(_strlwr(text), "mixed_case9");
    wchar_t wide[] = L"Wide";
    EXPECT_STREQ(_wcsupr(wide), L"WIDE");
    EXPECT_STREQ(_wcslwr(wide), L"wide");
    char* copy = _strdup("dup");
    EXPECT_STREQ(copy, "dup");
    // The copy belongs to the caller and is released with free().
    free(copy);
    EXPECT_EQ(_finite(1.0), 1);
    EXPECT_EQ(_finite(HUGE_VAL), 0);
    EXPECT_EQ(_finite(std::nan("")), 0);
}

TEST(MSVCNumbers, IntegerToText)
{
    // Only base 10 writes a minus sign. In other bases the value is read as unsigned 32-bit, so -5
    // in base 16 is fffffffb and -1 in base 2 is 32 ones.
    const struct {
        int value;
        int radix;
        const char* text;
    } cases[] = {
        {-5, 10, "-5"},      {-5, 16, "fffffffb"}, {255, 16, "ff"},     {0, 2, "0"},
        {35, 36, "z"},       {INT_MIN, 10, "-2147483648"}, {-1, 2, "11111111111111111111111111111111"},
        {123456, 10, "123456"},
    };
    for (const auto& c : cases) {
        char buffer[40];
        EXPECT_STREQ(_itoa(c.value, buffer, c.radix), c.text) << c.value << " radix " << c.radix;
        // The same text is expected from _ltoa, so it must work in 32 bits even where long has 64;
        // otherwise -5 in base 16 would gain eight more digits.
        EXPECT_STREQ(_ltoa(c.value, buffer, c.radix), c.text);
        wchar_t wide[40];
        std::string narrow;
        _itow(c.value, wide, c.radix);
        // Digits and letters are plain ASCII, so narrowing each wide character loses nothing.
        for (const wchar_t* p = wide; *p != 0; ++p)
            narrow += static_cast<char>(*p);
        EXPECT_EQ(narrow, c.text);
    }
    char buffer[72];
    EXPECT_EQ(_i64toa_s(-1234567890123LL, buffer, sizeof(buffer), 10), 0);
    EXPECT_STREQ(buffer, "-1234567890123");
    // This one works in 64 bits: -1 in base 16 gives sixteen digits, not eight.
    EXPECT_EQ(_i64toa_s(-1, buffer, sizeof(buffer), 16), 0);
    EXPECT_STREQ(buffer, "ffffffffffffffff");
    EXPECT_EQ(_atoi64("-42"), -42);
    EXPECT_EQ(_atoi64("18446744073709551615"), -1);  // wraps instead of clamping
    EXPECT_EQ(_wtoi64(L"9000000000"), 9000000000LL);
}

TEST(MSVCPrint, SnprintfTruncationRule)
{
    // With room for four, "abcd" fits exactly and returns 4 but leaves no terminator. "abcde"
    // returns -1 and keeps the first four characters. Callers cannot rely on a terminator in
    // either case.
    const struct {
        const char* text;
        int result;
        std::string content;  // buffer bytes up to the first terminator or all four
    } cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 4, "abcd"},
        {"abcde", -1, "abcd"},
    };
    for (const auto& c : cases) {
        // The fifth element lies beyond the count passed and must keep its 'Z', which shows that
        // no terminator is written past the limit.
        char buffer[5] = {'Z', 'Z', 'Z', 'Z', 'Z'};
        EXPECT_EQ(_snprintf(buffer, 4, "%s", c.text), c.result) << c.text;
        // strnlen stops at four because the buffer may have no terminator.
        EXPECT_EQ(std::string(buffer, strnlen(buffer, 4)), c.content) << c.text;
        EXPECT_EQ(buffer[4], 'Z');
        wchar_t wide[5] = {L'Z', L'Z', L'Z', L'Z', L'Z'};
        // In this wide format %s takes a narrow string, so c.text is passed as it is; wide
        // arguments use %ls.
        EXPECT_EQ(_snwprintf(wide, 4, L"%s", c.text), c.result) << c.text;
        EXPECT_EQ(std::wstring(wide, wcsnlen(wide, 4)).size(), c.content.size());
        EXPECT_EQ(wide[4], L'Z');
    }
    char none[1] = {'Z'};
    // With a count of zero, an empty result still counts as fitting and returns 0, while one
    // character is already too many. Nothing is written either way.
    EXPECT_EQ(_snprintf(none, 0, "%s", ""), 0);
    EXPECT_EQ(_snprintf(none, 0, "%s", "x"), -1);
    EXPECT_EQ(none[0], 'Z');
}

TEST(MSVCPrint, WideFormattingReturnsTheFullLength)
{
    wchar_t buffer[6];
    // "fleet-42" needs 8 characters but only five and a terminator fit. Unlike _snprintf, this
    // returns the full length and always terminates in these calls, so truncation shows as a
    // result not below the count.
    EXPECT_EQ(vrk_vsnprintf_wchar_t_test_helper(buffer, 6, L"%ls-%d", L"fleet", 42), 8);
    EXPECT_STREQ(buffer, L"fleet");
    EXPECT_EQ(vrk_vsnprintf_wchar_t_test_helper(buffer, 6, L"%d", 7), 1);
    EXPECT_STREQ(buffer, L"7");
}

TEST(MSVCChecked, SuccessfulCalls)
{
    char buffer[8];
    // Seven characters and the terminator fill the eight bytes exactly, the largest text that
    // passes.
    EXPECT_EQ(strcpy_s(buffer, sizeof(buffer), "seven.."), 0);
    EXPECT_STREQ(buffer, "seven..");
    EXPECT_EQ(strcpy_s(buffer, 4, "abc"), 0);
    // The size is that of the whole destination, not the room left: "abc", "de" and the terminator
    // take all 6.
    EXPECT_EQ(strcat_s(buffer, 6, "de"), 0);
    EXPECT_STREQ(buffer, "abcde");
    // _TRUNCATE keeps as much as fits, three characters and a terminator, and reports the cut as
    // STRUNCATE instead of ending through the handler.
    EXPECT_EQ(strncpy_s(buffer, 4, "hello", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(buffer, "hel");
    // An explicit count copies that many characters and adds a terminator; a source longer than
    // the count is no error.
    EXPECT_EQ(strncpy_s(buffer, 4, "hello", 2), 0);
    EXPECT_STREQ(buffer, "he");
    EXPECT_EQ(strncpy_s(buffer, 4, "hi", _TRUNCATE), 0);
    EXPECT_EQ(sprintf_s(buffer, sizeof(buffer), "%d-%d", 12, 34), 5);
    EXPECT_STREQ(buffer, "12-34");

    wchar_t wide[6];
    EXPECT_EQ(wcscpy_s(wide, 6, L"ab"), 0);
    EXPECT_EQ(wcscat_s(wide, 6, L"cd"), 0);
    EXPECT_STREQ(wide, L"abcd");
    // "abcd" leaves room for one character before the terminator, so only 'x' is appended.
    EXPECT_EQ(wcsncat_s(wide, 6, L"xyz", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(wide, L"abcdx");
    EXPECT_EQ(wcsncat_s(wide, 6, L"q", _TRUNCATE), STRUNCATE);  // no room: the whole source is cut
    EXPECT_EQ(wcscpy_s(wide, 6, L"ab"), 0);
    EXPECT_EQ(wcsncat_s(wide, 6, L"xyz", 2), 0);
    EXPECT_STREQ(wide, L"abxy");
    EXPECT_EQ(wcsncat_s(wide, 6, L"", 2), 0);
    EXPECT_EQ(swprintf_s(wide, 6, L"%d", 123), 3);
    EXPECT_STREQ(wide, L"123");
}

// A failed parameter check reports the function, file, line and expression and aborts.
TEST(MSVCCheckedDeathTest, FailedChecksEndThroughTheHandler)
{
    // The threadsafe style starts the test program afresh for each death check instead of only
    // forking, which is more reliable when the process has run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char small[4];
    wchar_t wideSmall[4];
    const struct {
        // The call runs only in the child process, so its writes to the buffers never reach the
        // parent or a later case. A case that depends on the buffer's content therefore sets it up
        // inside its own lambda.
        std::function<void()> call;
        // A regular expression, hence the escaped brackets and stars. The reported line numbers
        // are part of the match, so a change in the numbers reported has to be carried over here.
        const char* report;
    } cases[] = {
        {[&] { strcpy_s(small, sizeof(small), "toolong"); },
         "errno_t strcpy_s\\(char \\*, rsize_t, const char \\*\\)\\. File: .*MSVCStdLib.cpp Line: 1666\n"
         "Expression: numCharsExcludingTerm < DstSize"},
        {[&] { strcpy_s(nullptr, 4, "x"); }, "Line: 1661\nExpression: Dst != NULL"},
        {[&] { small[0] = '\0'; strcat_s(small, sizeof(small), "xyzw"); }, "Line: 1693"},
        {[&] { std::memset(small, 'x', sizeof(small)); strcat_s(small, sizeof(small), "a"); },
         "Line: 1689\nExpression: dstIsTerminated"},
        {[&] { strncpy_s(small, 0, "x", 1); }, "Line: 1833\nExpression: DstSize != 0"},
        {[&] { strncpy_s(small, sizeof(small), "hello", 5); }, "Line: 1840"},
        {[&] { sprintf_s(small, sizeof(small), "%s", "long"); }, "Line: 1888"},
        {[&] { _stricmp(nullptr, "a"); }, "int _stricmp\\(const char \\*, const char \\*\\).*Line: 297\nExpression: s1 != NULL"},
        {[&] { _stricmp("a", nullptr); }, "Line: 298\nExpression: s2 != NULL"},
        {[&] { _i64toa_s(12345, small, sizeof(small), 10); }, "Line: 985\nExpression: _Size > numCharsExcludingTerm"},
        {[&] { _i64toa_s(1, small, sizeof(small), 37); }, "Line: 979\nExpression: _Radix <= 36"},
        {[&] { wcscpy_s(wideSmall, 4, L"long"); }, "Line: 2118"},
        {[&] { wcsncat_s(wideSmall, 0, L"x", 1); }, "Line: 2289\nExpression: _DstSize > 0"},
        {[&] { swprintf_s(wideSmall, 4, L"%ls", L"long"); }, "Line: 1992"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(c.call(), std::string("Invalid parameter detected in function .*") + c.report);
}

TEST(MSVCRandom, SequencePerThread)
{
    // Seed 1 gives the same sequence as a thread that never set a seed, as the threads below
    // confirm.
    srand_wincompatible(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(rand_wincompatible(), value);
    // Two new threads, unseeded, each see the whole sequence from the start, undisturbed by each
    // other and by this thread.
    std::vector<int> seen[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread appends only to
        // its own vector, so no lock is needed.
        threads[t] = std::thread([&seen, t] {
            for (int i = 0; i < 5; ++i)
                seen[t].push_back(rand_wincompatible());
        });
    }
    // Joining first guarantees that both vectors are complete before they are read.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<int>& values : seen)
        EXPECT_EQ(values, std::vector<int>(std::begin(expected), std::end(expected)));
    srand_wincompatible(12345);
    const int first = rand_wincompatible();
    srand_wincompatible(12345);
    EXPECT_EQ(rand_wincompatible(), first);
}

TEST(MSVCScan, LimitedLength)
{
    int value = 0;
    // Only the first three characters are visible to the scan, so %d reads 123 and not 12345.
    EXPECT_EQ(_snscanf("12345", 3, "%d", &value), 1);
    EXPECT_EQ(value, 123);
    EXPECT_EQ(_snscanf(nullptr, 3, "%d", &value), -1);
    EXPECT_EQ(_snwscanf(L"987", 2, L"%d", &value), 1);
    EXPECT_EQ(value, 98);
}

TEST(MSVCPaths, MakePathAndSplitPath)
{
    // Room for 350 characters and a terminator, the length at which the overlong path below is
    // cut.
    char path[351];
    // The colon, the backslash and the dot are added only where the part lacks them, and a '/' at
    // the end of the directory counts as a separator. Null parts are skipped.
    const struct {
        const char *drive, *dir, *fname, *ext, *result;
    } cases[] = {
        {"C", "dir", "file", "txt", "C:dir\\file.txt"},
        {"C:", "dir\\", "file", ".txt", "C:dir\\file.txt"},
        {"", "a/", "b", "", "a/b"},
        {nullptr, nullptr, "name", nullptr, "name"},
    };
    for (const auto& c : cases) {
        _makepath(path, c.drive, c.dir, c.fname, c.ext);
        EXPECT_STREQ(path, c.result);
    }
    const std::string longDir(400, 'd');
    _makepath(path, "C", longDir.c_str(), "f", "x");
    EXPECT_EQ(std::strlen(path), 350u);
    _makepath(nullptr, "C", "d", "f", "x");  // does nothing

    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    // The extension starts at the last dot after the last separator, so the dot in maps.v2 stays
    // in the directory. Each part keeps its punctuation: the colon, the trailing backslash and the
    // dot.
    _splitpath("C:\\Data\\maps.v2\\level.big", drive, dir, fname, ext);
    EXPECT_STREQ(drive, "C:");
    EXPECT_STREQ(dir, "\\Data\\maps.v2\\");
    EXPECT_STREQ(fname, "level");
    EXPECT_STREQ(ext, ".big");
    _splitpath("noext", drive, dir, fname, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "");
    EXPECT_STREQ(fname, "noext");
    EXPECT_STREQ(ext, "");
    // Null outputs are skipped, and '/' separates directories just as '\\' does.
    _splitpath("a/b.c/d", nullptr, dir, fname, nullptr);
    EXPECT_STREQ(dir, "a/b.c/");
    EXPECT_STREQ(fname, "d");
}

TEST(MSVCPaths, GetcwdAndChmod)
{
    QvTest::TempDir temp;
    char saved[1024];
    // The working directory belongs to the whole process, so it is saved here and restored at the
    // end.
    ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
    ASSERT_EQ(chdir(temp.Path().c_str()), 0);
    char buffer[1024];
    ASSERT_EQ(_getcwd(buffer, sizeof(buffer)), buffer);
    // _getcwd reports backslashes, so the expected path is converted too. The comparison also
    // needs a temporary path without symbolic links, since getcwd resolves them.
    std::string expected = temp.Path();
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(_getcwd(buffer, 2), nullptr);

    // _chmod takes the path as it is: a backslash is part of the name.
    QvTest::WriteFile(temp / "a\\b", "x");
    EXPECT_EQ(_chmod("a\\b", 0600), 0);
    struct stat st;
    ASSERT_EQ(stat((temp / "a\\b").c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(_access("a\\b", 0), -1);  // converted: a/b, which does not exist
    ASSERT_EQ(chdir(saved), 0);
}

TEST(MSVCConvert, WcstombsS)
{
    char buffer[8];
    // Starts at a value that no call here produces, so an output left unwritten would show.
    size_t converted = 99;
    EXPECT_EQ(wcstombs_s(&converted, buffer, sizeof(buffer), L"abc", _TRUNCATE), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(converted, 4u);
    // Without a buffer the call only measures: six characters and the terminator give 7.
    EXPECT_EQ(wcstombs_s(&converted, nullptr, 0, L"abcdef", 0), 0);
    EXPECT_EQ(converted, 7u);
    EXPECT_EQ(wcstombs_s(&converted, buffer, 4, L"abcdef", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(buffer, "abc");
    // An explicit count that does not fit is an error, unlike _TRUNCATE: the result is ERANGE and
    // the buffer is emptied, not left with a partial text.
    EXPECT_EQ(wcstombs_s(&converted, buffer, 4, L"abcdef", 6), ERANGE);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(wcstombs_s(&converted, buffer, sizeof(buffer), L"abcdef", 2), 0);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(wcstombs_s(&converted, buffer, sizeof(buffer), nullptr, 2), EINVAL);
}

}  // namespace
