/*
 * Checks the Localizer's calls: its use-counted lifetime, look-ups and their fallbacks, tables
 * with colliding ranges, "$id" references, conversion between narrow and wide text, and two kinds
 * of formatting. FormatText fills numbered slots such as %1% in a table's string, while
 * LocString2StringIndexedf takes a printf-like format and an argument list. The fixture opens one
 * Initialize for each test, and tables are written and loaded by the tests themselves. Since a
 * failed call often still writes a substitute text, most checks compare both the result and the
 * buffer.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "VRK3/Private/VRK.StringRes.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/Localizer/LocalizerImp.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"

namespace {

// The strings from 1010 on are inputs for the FormatText tests; several are malformed on purpose,
// so changing one changes an expected result there.
const char kGameTable[] =
    "filerange 1000 1999\n"
    "rangestart 1000 1099\n"
    "1000 First\n"
    "1005 Second\n"
    "1010 Built %1% of %2%\n"
    "1011 100%% done\n"
    "1012 a %1 b\n"
    "1013 %0%\n"
    "1014 %2% before %1%\n"
    "1015 %1%%1% and %10%\n"
    "1016 %x%\n"
    "1017 %9%\n"
    "1018 no slots at all\n"
    "1019 %1%%\n"
    "rangeend\n";

class LocalizerTests : public LocalizerTest::Fixture {
protected:
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes on.
    void LoadGameTable() { ASSERT_TRUE(Localizer::TxtLoad(Table("game.dat", kGameTable).c_str())) << AllReports(); }
};

TEST_F(LocalizerTests, UseCountedLifetime)
{
    LoadGameTable();
    // The fixture has already called Initialize once, so two Shutdown calls are needed before the
    // instance goes.
    Localizer::Initialize();
    EXPECT_TRUE(Localizer::Shutdown());
    EXPECT_EQ(Text(1000).second, L"First") << "one Initialize still open";
    EXPECT_TRUE(Localizer::Shutdown());
    EXPECT_EQ(LocalizerImp::s_instance, nullptr);
    // Looking up without an instance is allowed and gives the same "$id" text as a missing string.
    EXPECT_EQ(Text(1000), std::make_pair(false, std::wstring(L"$1000")));
    EXPECT_TRUE(Localizer::Shutdown()) << "nothing left to shut down";
    EXPECT_FALSE(Localizer::TxtLoad("LOCALE:game.dat")) << "no localiser, no tables";
}

TEST_F(LocalizerTests, LookUpsAndTheirFallBacks)
{
    LoadGameTable();
    // Id 0 counts as found with an empty text, although no loaded range contains it.
    EXPECT_EQ(Text(0), std::make_pair(true, std::wstring()));
    EXPECT_EQ(Text(1005), std::make_pair(true, std::wstring(L"Second")));
    EXPECT_EQ(Text(1005, 4), std::make_pair(true, std::wstring(L"Sec"))) << "cut and terminated";
    EXPECT_EQ(Text(1100), std::make_pair(false, std::wstring(L"$1100"))) << "inside the range, absent";
    EXPECT_EQ(TraceCount("Requested string range"), 0) << "an id inside a loaded range is silent";
    EXPECT_EQ(Text(3001), std::make_pair(false, std::wstring(L"$3001")));
    EXPECT_EQ(Text(-5), std::make_pair(false, std::wstring(L"$-5")));
    // The fallback obeys the size as well: "$3001" in three places becomes "$3" and the
    // terminator.
    EXPECT_EQ(Text(3001, 3), std::make_pair(false, std::wstring(L"$3")));
    // Both requests for 3001 are traced; the message is not limited to the first one.
    EXPECT_EQ(TraceCount("LOCALIZER -- Requested string range doesn't exists '3001'"), 2);
    EXPECT_EQ(Localizer::GetString(1000), L"First");
    EXPECT_EQ(Localizer::GetString(77), L"$77");
    wchar_t none[1] = {L'x'};
    EXPECT_FALSE(Localizer::GetString(none, 0, 1000));
    // With size 0 not even a terminator is written.
    EXPECT_EQ(none[0], L'x');
}

TEST_F(LocalizerTests, PlatformTextsComeFromTheBundle)
{
    // The test program's folder carries the bundle's string tables (copied when it is built).
    VRK::RegisterStringFile("Localizable");
    // Closes the fixture's only Initialize, so the texts below cannot come from a table.
    Localizer::Shutdown();
    const struct {
        int32_t id;
        const wchar_t* text;
    } cases[] = {
        {5060, L"Quit to Desktop"},
        {5300, L"Quit to Desktop"},
        {5556, L"End Game and Quit to Desktop"},
        {5570, L"QUIT TO DESKTOP"},
        {50410, L"Hide Taskbar (Delete)"},
        {50412, L"Show Taskbar (Delete)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.id), std::make_pair(true, std::wstring(c.text))) << c.id << ", with no table loaded";
    EXPECT_EQ(Text(5300, 5), std::make_pair(true, std::wstring(L"Quit"))) << "never past the buffer";
}

TEST_F(LocalizerTests, TablesMayNotCollide)
{
    const std::string a = Table("a.dat", "filerange 1000 1999\n");
    const std::string overlapping = Table("b.dat", "filerange 1500 2500\n");
    const std::string enclosing = Table("c.dat", "filerange 500 5000\n");
    const std::string next = Table("d.dat", "filerange 3000 3999\n");
    EXPECT_TRUE(Localizer::TxtLoad(a.c_str()));
    EXPECT_FALSE(Localizer::TxtLoad(overlapping.c_str()));
    EXPECT_EQ(TraceCount("LOCALIZER -- Failed to load file LOCALE:b.dat due to overlapping range with LOCALE:a.dat"), 1)
        << AllReports();
    // 500 to 5000 contains 1000 to 1999 completely and is refused. Ranges of whole tables are
    // therefore compared more strictly than the blocks within one text table.
    EXPECT_FALSE(Localizer::TxtLoad(enclosing.c_str()));
    EXPECT_TRUE(Localizer::TxtLoad(next.c_str()));
    // The same file under another spelling: the name collides without regard to case, and the
    // trace gives that as the reason, not the range.
    EXPECT_FALSE(Localizer::TxtLoad("locale:A.DAT"));
    EXPECT_EQ(TraceCount("LOCALIZER -- Failed to load file locale:A.DAT due to colliding name"), 1);
    EXPECT_FALSE(Localizer::TxtLoad(""));
    EXPECT_FALSE(Localizer::TxtLoad(nullptr));
    EXPECT_FALSE(Localizer::TxtLoad("LOCALE:none.dat"));

    EXPECT_TRUE(Localizer::ResUnload("LOCALE:A.dat")) << "names compare without regard to case";
    EXPECT_FALSE(Localizer::ResUnload("LOCALE:a.dat"));
    EXPECT_TRUE(Localizer::TxtLoad(overlapping.c_str())) << "the range is free again";
    EXPECT_TRUE(Localizer::ResUnload(std::vector<std::string>{"LOCALE:b.dat", "LOCALE:d.dat"}));
    // b.dat went with the list in the line before, so there is nothing left to unload.
    EXPECT_FALSE(Localizer::ResUnload(std::vector<std::string>{"LOCALE:b.dat"}));
}

TEST_F(LocalizerTests, References)
{
    LoadGameTable();
    struct Case {
        const wchar_t* text;
        uint32_t size;
        bool found;
        const wchar_t* out;
    };
    // A text without "$" is copied and cut to the size. After "$" only digits may follow: "$12x"
    // fails and leaves an empty text. A reference that is not found comes back exactly as written,
    // so "$0042" keeps its zeros and a number too large for an id is not altered.
    const Case cases[] = {
        {L"Hello", 64, true, L"Hello"},
        {L"Hello", 3, true, L"He"},
        {L"$1005", 64, true, L"Second"},
        {L"$12x", 64, false, L""},
        {L"$", 64, true, L""},
        {L"$0042", 64, false, L"$0042"},
        {L"$1100", 64, false, L"$1100"},
        {L"", 64, false, L""},
        {L"$99999999999999999999", 64, false, L"$99999999999999999999"},
    };
    for (const Case& c : cases) {
        // Left uninitialised, so each case depends on the call ending the text itself, also when
        // it fails.
        wchar_t out[64];
        EXPECT_EQ(Localizer::ConvertLocIDToLocalized(c.text, out, c.size), c.found) << c.text;
        EXPECT_EQ(std::wstring(out), c.out) << c.text;
    }
    wchar_t out[64];
    EXPECT_TRUE(Localizer::ConvertLocIDToLocalized("$1000", out, 64));
    EXPECT_EQ(std::wstring(out), L"First");
    EXPECT_FALSE(Localizer::ConvertLocIDToLocalized(42, out, 3)) << "$42 needs 4 with its terminator";
    EXPECT_EQ(std::wstring(out), L"");
    // The number form writes the reference "$42" and does not look it up: it succeeds although no
    // table holds 42.
    EXPECT_TRUE(Localizer::ConvertLocIDToLocalized(42, out, 4));
    EXPECT_EQ(std::wstring(out), L"$42");
}

TEST_F(LocalizerTests, NarrowAndWide)
{
    wchar_t wide[8];
    EXPECT_TRUE(Localizer::String2LocString(wide, 8, "fleet"));
    EXPECT_EQ(std::wstring(wide), L"fleet");
    EXPECT_TRUE(Localizer::String2LocString(wide, 8, "1234567"));
    // A text that is too long is refused and the buffer emptied, not cut as in look-ups. Seven
    // characters are the most that fit in eight places.
    EXPECT_FALSE(Localizer::String2LocString(wide, 8, "12345678")) << "does not fit in size - 1";
    EXPECT_EQ(std::wstring(wide), L"");
    EXPECT_TRUE(Localizer::String2LocString(wide, 8, ""));
    EXPECT_EQ(Localizer::String2LocString(std::string("ion beam")), L"ion beam");
    char narrow[8];
    // The result counts the terminator: seven letters and one make 8.
    EXPECT_EQ(Localizer::LocString2String(narrow, 8, L"frigate"), 8u);
    EXPECT_STREQ(narrow, "frigate");
    EXPECT_EQ(Localizer::LocString2String(narrow, 8, L"carriers"), 0u);
    EXPECT_STREQ(narrow, "");
    // An empty text gives 0, the same as a text that does not fit, so the result alone cannot tell
    // the two apart. The opposite direction returns true for an empty text.
    EXPECT_EQ(Localizer::LocString2String(narrow, 8, L""), 0u);
    EXPECT_EQ(Localizer::LocString2String(L"nebula"), "nebula");
    // Round trip of a text beyond ASCII through the platform's code page.
    const std::wstring accented = L"Caf\u00e9";
    EXPECT_EQ(Localizer::String2LocString(Localizer::LocString2String(accented.c_str())), accented);
}

TEST_F(LocalizerTests, FormatTextFillsNumberedSlots)
{
    LoadGameTable();
    struct Case {
        int32_t id;
        std::vector<const wchar_t*> args;
        bool ok;
        const wchar_t* out;
    };
    // Slots count from 1, so %0% fails, as do %x%, an unclosed %1 and a stray "%" after a slot. A
    // failure writes "$id" in place of the text. Surplus arguments are ignored, "%%" is not
    // reduced to one sign, and %10% is filled with argument 1, which gives "aa and a" for string
    // 1015.
    const Case cases[] = {
        {1010, {L"3", L"5"}, true, L"Built 3 of 5"},
        {1010, {L"3", L"5", L"extra"}, true, L"Built 3 of 5"},
        {1011, {}, true, L"100%% done"},
        {1012, {L"x"}, false, L"$1012"},
        {1013, {L"x"}, false, L"$1013"},
        {1014, {L"one", L"two"}, true, L"two before one"},
        {1015, {L"a"}, true, L"aa and a"},
        {1016, {L"x"}, false, L"$1016"},
        {1018, {}, true, L"no slots at all"},
        {1019, {L"x"}, false, L"$1019"},
        {1500, {L"x"}, false, L"$1500"},
        {1005, {}, true, L"Second"},
    };
    for (const Case& c : cases) {
        wchar_t out[64] = L"";
        bool ok = false;
        // FormatText takes its arguments as separate parameters, so the number has to be fixed in
        // each call. The default branch passes exactly three; a case with more would lose the
        // rest.
        switch (c.args.size()) {
            case 0: ok = Localizer::FormatText(out, 64, c.id); break;
            case 1: ok = Localizer::FormatText(out, 64, c.id, c.args[0]); break;
            case 2: ok = Localizer::FormatText(out, 64, c.id, c.args[0], c.args[1]); break;
            default: ok = Localizer::FormatText(out, 64, c.id, c.args[0], c.args[1], c.args[2]); break;
        }
        EXPECT_EQ(ok, c.ok) << c.id;
        EXPECT_EQ(std::wstring(out), c.out) << c.id;
    }
    wchar_t small[8];
    EXPECT_TRUE(Localizer::FormatText(small, 8, 1010, L"3", L"5"));
    EXPECT_EQ(std::wstring(small), L"Built 3");
    // "Built  of 5" is cut to its first seven characters, which end in the two blanks around the
    // empty slot.
    EXPECT_TRUE(Localizer::FormatText(small, 8, 1010, nullptr, L"5")) << "a null argument is empty";
    EXPECT_EQ(std::wstring(small), L"Built  ");
}

TEST_F(LocalizerTests, FormatTextNeverReadsPastItsArguments)
{
    LoadGameTable();
    wchar_t out[64];
    // The text names argument 9; one is given.
    EXPECT_FALSE(Localizer::FormatText(out, 64, 1017, L"only"));
    EXPECT_EQ(std::wstring(out), L"$1017");
    // One missing argument refuses the whole string, even though %1% could have been filled.
    EXPECT_FALSE(Localizer::FormatText(out, 64, 1014, L"one"));
    EXPECT_EQ(TraceCount("LOCALIZER -- String 1017 names argument 9 but 1 were given"), 1) << AllReports();
    EXPECT_EQ(TraceCount("LOCALIZER -- String 1014 names argument 2 but 1 were given"), 1);
}

TEST_F(LocalizerTests, FormatTextAllowsThirtyTwoSlots)
{
    // Each slot names argument 1, so the limit concerns the slots in the text and not the
    // arguments. String 11 has one more, 33, and fails.
    std::string slots32;
    for (int i = 0; i < 32; ++i)
        slots32 += "%1%";
    ASSERT_TRUE(Localizer::TxtLoad(
        Table("slots.dat", "filerange 10 20\nrangestart 10 20\n10 " + slots32 + "\n11 " + slots32 + "%1%\nrangeend\n").c_str()));
    wchar_t out[64];
    EXPECT_TRUE(Localizer::FormatText(out, 64, 10, L"a"));
    EXPECT_EQ(std::wstring(out), std::wstring(32, L'a'));
    EXPECT_FALSE(Localizer::FormatText(out, 64, 11, L"a"));
}

// ----- indexed formatting -------------------------------------------------------------------------

bool Indexed(wchar_t* out, uint32_t size, const wchar_t* format, uint32_t count, ...)
{
    va_list args;
    // va_start must name the last fixed parameter. `count` tells the callee how many arguments
    // follow, so callers have to keep it equal to what they pass.
    va_start(args, count);
    const bool formatted = Localizer::LocString2StringIndexedf(out, size, format, count, args);
    va_end(args);
    return formatted;
}

TEST_F(LocalizerTests, IndexedFormatting)
{
    ASSERT_TRUE(Localizer::TxtLoad(Table("names.dat", "filerange 70 80\nrangestart 70 80\n77 The carrier\nrangeend\n").c_str()));
    wchar_t out[128];
    // The number in brackets selects an argument counting from 0: %[1]s takes "$77", which is
    // looked up as "The carrier", and %[0]f takes 2.5.
    EXPECT_TRUE(Indexed(out, 128, L"%[1]s has %[0]f", 2, 2.5, "$77"));
    EXPECT_EQ(std::wstring(out), L"The carrier has 2.500000");
    EXPECT_TRUE(Indexed(out, 128, L"%s and %s", 2, "one", "$78"));
    EXPECT_EQ(std::wstring(out), L"one and $78") << "a missing reference prints as written";
    // %s takes a narrow text and %S a wide one; passing the wrong kind would misread the pointer.
    EXPECT_TRUE(Indexed(out, 128, L"%S!", 1, L"wide"));
    EXPECT_EQ(std::wstring(out), L"wide!");
    EXPECT_TRUE(Indexed(out, 128, L"%wS.", 1, L"wide"));
    EXPECT_EQ(std::wstring(out), L"wide.");
    EXPECT_TRUE(Indexed(out, 128, L"[%5.1f|%-4s|%g]", 3, 2.5, "ab", 0.125));
    EXPECT_EQ(std::wstring(out), L"[  2.5|ab  |0.125]");
    EXPECT_TRUE(Indexed(out, 128, L"%[2]f %[0]s %[1]f", 3, "s", 1.5, 2.5));
    EXPECT_EQ(std::wstring(out), L"2.500000 s 1.500000");
    // "%%" becomes a single sign only if the format also has a conversion, as the contrast with
    // "100%% sure" below shows.
    EXPECT_TRUE(Indexed(out, 128, L"%%d stays, %s", 1, "x"));
    EXPECT_EQ(std::wstring(out), L"%d stays, x");
    EXPECT_TRUE(Indexed(out, 128, L"100%% sure", 0));
    EXPECT_EQ(std::wstring(out), L"100%% sure") << "without a conversion the text is copied as it is";
    EXPECT_TRUE(Indexed(out, 128, L"50%", 0));
    EXPECT_EQ(std::wstring(out), L"50%");
    // The bracket is never closed, so this does not count as a conversion and is copied.
    EXPECT_TRUE(Indexed(out, 128, L"%[1s", 0));
    EXPECT_EQ(std::wstring(out), L"%[1s");
    EXPECT_TRUE(Indexed(out, 8, L"%s", 1, "a long text"));
    EXPECT_EQ(std::wstring(out), L"a long ");
    EXPECT_EQ(FatalCount(), 0);
}

TEST_F(LocalizerTests, IndexedFormattingRefusals)
{
    wchar_t out[128];
    struct Case {
        const wchar_t* format;
        const char* warning;
        const wchar_t* out;
    };
    // Each format runs with the count 1 and the argument 1.0. The trace lists the conversion
    // letters in the order of the text, and the substitute text shows the format as rewritten:
    // indexes, "*" and the huge width are gone and %s has become %ls. In "100% off" the "% o"
    // reads as a conversion with a blank flag and is listed as d. Only %Lf is accepted, and its
    // argument is read as a plain double.
    const Case cases[] = {
        {L"%d ships", "Can't handle arguments in the order d in format string %d ships",
         L"INCORRECT FORMAT FOR LOCALIZED STRING - %d ships"},
        {L"%[1]s %[0]d", "in the order sd in format string", L"INCORRECT FORMAT FOR LOCALIZED STRING - %ls %d"},
        {L"%f %f %f %f", "in the order ffff", L"INCORRECT FORMAT FOR LOCALIZED STRING - %f %f %f %f"},
        {L"%[0]s %[0]s", "in the order ss", L"INCORRECT FORMAT FOR LOCALIZED STRING - %ls %ls"},
        {L"%[5]s", "in the order s in format string %[5]s", L"INCORRECT FORMAT FOR LOCALIZED STRING - %ls"},
        {L"%*f", "in the order f", L"INCORRECT FORMAT FOR LOCALIZED STRING - %f"},
        {L"%Lf", nullptr, L"1.000000"},
        {L"100% off", "in the order d in format string 100% off", L"INCORRECT FORMAT FOR LOCALIZED STRING - 100% off"},
        {L"%99999f", "in the order f", L"INCORRECT FORMAT FOR LOCALIZED STRING - %f"},
    };
    for (const Case& c : cases) {
        FileIOTest::Reports().clear();
        const bool formatted = Indexed(out, 128, c.format, 1, 1.0, "unused");
        EXPECT_EQ(formatted, c.warning == nullptr) << c.format;
        EXPECT_EQ(std::wstring(out), c.out) << c.format;
        if (c.warning != nullptr) {
            EXPECT_EQ(TraceCount(c.warning), 1) << c.format << "\n" << AllReports();
        }
    }
    // More conversions than arguments: nothing is read.
    FileIOTest::Reports().clear();
    // Two narrow texts are a supported order, as "one and $78" showed above, so it is the count
    // alone that refuses this call.
    EXPECT_FALSE(Indexed(out, 128, L"%s %s", 1, "only"));
    EXPECT_EQ(std::wstring(out), L"INCORRECT FORMAT FOR LOCALIZED STRING - %ls %ls");
    EXPECT_EQ(TraceCount("needs 2 arguments, 1 were given"), 1) << AllReports();
}

TEST_F(LocalizerTests, IndexedFormattingUnknownLettersAreFatal)
{
    // Must come before the loop, because a fatal report that is not expected fails the test.
    ExpectFatal();
    wchar_t out[64];
    // These letters raise a fatal report, where d in the test above only gave a warning. "% u" in
    // "100% up" is again a conversion with a blank flag.
    for (const wchar_t* format : {L"%p", L"%n", L"%u", L"100% up"}) {
        FileIOTest::Reports().clear();
        EXPECT_FALSE(Indexed(out, 64, format, 1, "x"));
        EXPECT_EQ(FatalCount(), 1) << format;
    }
    // The reports are cleared in each round, so only those of the last format, "100% up", are left
    // here.
    EXPECT_TRUE(Reported("LocString2StringIndexedf: cannot handle format character 'u' when processing '100% up'"))
        << AllReports();
}

}  // namespace
