/*
 * Checks how the two string table formats, UTF-16 UCS tables and line-based text tables, are
 * loaded and what becomes of malformed input. A test writes a file with Table, loads it straight
 * through the resource class and reads strings back with From, mostly without going through the
 * Localizer. Refusals show as a null table, and the traces gathered in FileIOTest::Reports tell
 * why. Loops over several files clear those reports before each file, so that a count belongs to
 * one file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/Shared/Cross/Localizer/LocalizerTxt.h"
#include "src/Shared/Cross/Localizer/LocalizerUCS.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"

namespace {

using LocalizerTest::Ucs;

class LocalizerFormats : public LocalizerTest::Fixture {
protected:
    // Asks the table itself, not the Localizer, so a missing id gives false without the "$id" text
    // that the Localizer would write. The buffer starts empty, which keeps the returned text
    // defined on a miss.
    static std::pair<bool, std::wstring> From(const LocalizerImp::Resource& table, int id)
    {
        wchar_t out[128] = L"";
        const bool found = table.GetString(out, 128, id);
        return {found, out};
    }
};

// ----- UCS tables ---------------------------------------------------------------------------------

TEST_F(LocalizerFormats, UcsLinesSortedById)
{
    // Load hands over a raw pointer that the test must own, hence the unique_ptr here and in the
    // tests below.
    std::unique_ptr<LocalizerResourceUCS> table(
        LocalizerResourceUCS::Load(Table("menu.ucs", Ucs(U"1001 Start\r\n1000 Quit")).c_str()));
    ASSERT_NE(table, nullptr);
    // A UCS file declares no range: it comes from the lowest and highest id, whatever their order
    // in the file.
    EXPECT_EQ(table->RangeMin(), 1000);
    EXPECT_EQ(table->RangeMax(), 1001);
    EXPECT_STREQ(table->GetName(), "LOCALE:menu.ucs");
    EXPECT_EQ(From(*table, 1000), std::make_pair(true, std::wstring(L"Quit")));
    EXPECT_EQ(From(*table, 1001), std::make_pair(true, std::wstring(L"Start")));
    EXPECT_EQ(From(*table, 1002).first, false);
}

TEST_F(LocalizerFormats, UcsLineGrammar)
{
    const std::u32string text = U"42Hello\r\n"                  // no blank needed
                                U"\r\n"                         // empty lines are skipped
                                U"43\t \tTabs and spaces  \r\n"  // blanks after the id go, trailing ones stay
                                U"44 one\ntwo\r\n"              // a lone line feed does not end a line
                                U"45 \U0001F680 launch\r\n"     // beyond the BMP: a surrogate pair in the file
                                U"46\r\n"                       // the empty text
                                U"47 \u00e9t\u00e9";            // the last line needs no line end
    std::unique_ptr<LocalizerResourceUCS> table(LocalizerResourceUCS::Load(Table("grammar.ucs", Ucs(text)).c_str()));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(From(*table, 42).second, L"Hello");
    EXPECT_EQ(From(*table, 43).second, L"Tabs and spaces  ");
    EXPECT_EQ(From(*table, 44).second, L"one\ntwo");
    // The file stores U+1F680 as the two units D83D and DE80. The loader must join them, because
    // the expected wide text holds a single character.
    const std::wstring rocket = From(*table, 45).second;
    EXPECT_EQ(rocket, L"\U0001F680 launch") << "the pair becomes one native character";
    // An id without text is found and empty, which differs from an id that is absent.
    EXPECT_EQ(From(*table, 46), std::make_pair(true, std::wstring()));
    EXPECT_EQ(From(*table, 47).second, L"\u00e9t\u00e9");
    EXPECT_EQ(table->RangeMin(), 42);
    EXPECT_EQ(table->RangeMax(), 47);
    // A small destination: cut and terminated.
    wchar_t small[4];
    // Three characters and the terminator fill the four places. Cutting does not count as a
    // failure.
    EXPECT_TRUE(table->GetString(small, 4, 42));
    EXPECT_EQ(std::wstring(small), L"Hel");

    std::unique_ptr<LocalizerResourceUCS> empty(LocalizerResourceUCS::Load(Table("empty.ucs", Ucs(U"")).c_str()));
    // A file with nothing but the byte-order mark is a valid table without strings, and its range
    // is 0 to 0.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->RangeMin(), 0);
    EXPECT_EQ(empty->RangeMax(), 0);
}

TEST_F(LocalizerFormats, BadUcsFiles)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;  // null: rejected silently
    };
    // The first five are refused without a trace: an odd number of bytes (8 and one more), a
    // reversed mark, no mark, a file shorter than the mark, and a repeated id. The last two have a
    // line that does not start with its id, which is traced. One such line is enough to lose the
    // whole file, including the good line "1 fine".
    const Case cases[] = {
        {"odd.ucs", Ucs(U"1 x") + std::string(1, '\0'), nullptr},
        {"swapped.ucs", "\xFE\xFF" + Ucs(U"1 x").substr(2), nullptr},
        {"nomark.ucs", "1 x", nullptr},
        {"short.ucs", "\xFF", nullptr},
        {"duplicate.ucs", Ucs(U"7 one\r\n8 two\r\n7 three"), nullptr},
        {"blank.ucs", Ucs(U"1 fine\r\n 42Hello"), "LOCALIZER -- Failed to parse localized file LOCALE:blank.ucs"},
        {"noid.ucs", Ucs(U"text without an id"), "LOCALIZER -- Failed to parse localized file LOCALE:noid.ucs"},
    };
    for (const Case& c : cases) {
        FileIOTest::Reports().clear();
        const std::string path = Table(c.name, c.bytes);
        EXPECT_EQ(LocalizerResourceUCS::Load(path.c_str()), nullptr) << c.name;
        if (c.message != nullptr) {
            EXPECT_EQ(TraceCount(c.message), 1) << c.name << "\n" << AllReports();
        } else {
            EXPECT_TRUE(FileIOTest::Reports().empty()) << c.name << "\n" << AllReports();
        }
        // The Localizer must refuse the same file. This load comes after the report checks, so
        // whatever it traces is not counted in them.
        EXPECT_FALSE(Localizer::UCSLoad(path.c_str())) << c.name;
    }
    EXPECT_EQ(LocalizerResourceUCS::Load("LOCALE:missing.ucs"), nullptr);
}

// ----- text tables ----------------------------------------------------------------------------

const char kExample[] =
    "// The game's menus\n"
    "filerange 1000 1999\n"
    "\n"
    "rangestart 1000 1099\n"
    "1000 First\n"
    "1005 Second\n"
    "rangeend\n";

TEST_F(LocalizerFormats, TextTableExample)
{
    std::unique_ptr<LocalizerResourceTxt> table(LocalizerResourceTxt::Load(Table("menus.dat", kExample).c_str()));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RangeMin(), 1000);
    // The range is the one declared by "filerange", not the span of the stored ids, which would
    // end at 1005.
    EXPECT_EQ(table->RangeMax(), 1999);
    EXPECT_EQ(From(*table, 1005), std::make_pair(true, std::wstring(L"Second")));
    EXPECT_EQ(From(*table, 1100).first, false) << "inside the range, absent";
    EXPECT_TRUE(FileIOTest::Reports().empty()) << AllReports();
    // Through the localiser.
    ASSERT_TRUE(Localizer::TxtLoad("LOCALE:menus.dat"));
    EXPECT_EQ(Localizer::GetString(1000), L"First");
    wchar_t out[16];
    // Through the Localizer a miss still returns false, but the buffer receives "$" and the id.
    EXPECT_FALSE(Localizer::GetString(out, 16, 1100));
    EXPECT_EQ(std::wstring(out), L"$1100");
}

TEST_F(LocalizerFormats, TextLinesThatAreDroppedAndTheRestLoads)
{
    const std::string text = std::string(kExample) +
                             "rangestart 1100 1199\n"
                             "1200 X\n"       // outside its block
                             "1100 Kept\n"
                             "1100 Again\n"   // a duplicate
                             "1000 Again\n"   // a duplicate of another block's string
                             "rangeend\n";
    std::unique_ptr<LocalizerResourceTxt> table(LocalizerResourceTxt::Load(Table("drops.dat", text).c_str()));
    ASSERT_NE(table, nullptr) << AllReports();
    EXPECT_EQ(TraceCount("LOCALIZER -- String out of range line 9 in LOCALE:drops.dat"), 1) << AllReports();
    EXPECT_EQ(TraceCount("LOCALIZER -- Duplicate string line 11 in LOCALE:drops.dat"), 1);
    // 1000 also lies outside the open block 1100 to 1199, yet the line is reported as a duplicate
    // and not as out of range.
    EXPECT_EQ(TraceCount("LOCALIZER -- Duplicate string line 12 in LOCALE:drops.dat"), 1);
    // The first text of an id wins; later ones do not replace it.
    EXPECT_EQ(From(*table, 1100).second, L"Kept");
    EXPECT_EQ(From(*table, 1000).second, L"First");
    EXPECT_FALSE(From(*table, 1200).first);
}

TEST_F(LocalizerFormats, TextTableGrammar)
{
    // A keyword needs no blank before its number, as in "filerange900". Blocks may come in any
    // order as long as they do not collide.
    const std::string text = "filerange900 1999 trailing words are ignored\n"
                             "rangestart  1000\t1099\n"
                             "1000\n"                   // the empty text
                             "1001\tTabbed text \t \n"  // trailing blanks go
                             "1002   spaced   inside  \n"
                             "//  a comment inside a block\n"
                             "rangeend \t\n"
                             "rangestart 900 999\n"     // before the first block: fine once sorted
                             "rangeend\n"
                             "rangestart 1100 1101\n"
                             "1101 last\n"
                             "rangeend";               // no final line end
    std::unique_ptr<LocalizerResourceTxt> table(LocalizerResourceTxt::Load(Table("grammar.dat", text).c_str()));
    ASSERT_NE(table, nullptr) << AllReports();
    EXPECT_EQ(From(*table, 1000), std::make_pair(true, std::wstring()));
    // Blanks and tabs at the end are removed here, whereas a UCS table keeps them.
    EXPECT_EQ(From(*table, 1001).second, L"Tabbed text");
    EXPECT_EQ(From(*table, 1002).second, L"spaced   inside");
    EXPECT_EQ(From(*table, 1101).second, L"last");
}

TEST_F(LocalizerFormats, TextTableLineEnds)
{
    // A lone carriage return or line feed ends a line in this format, unlike in a UCS table, where
    // a lone line feed belongs to the text.
    for (const char* end : {"\r\n", "\r", "\n"}) {
        const std::string text = std::string("filerange 10 20") + end + "rangestart 10 20" + end + "10 ten" + end + "11 eleven" +
                                 end + "rangeend" + end;
        const std::string path = Table("ends.dat", text);
        std::unique_ptr<LocalizerResourceTxt> table(LocalizerResourceTxt::Load(path.c_str()));
        ASSERT_NE(table, nullptr) << "line end " << int(end[0]) << "\n" << AllReports();
        EXPECT_EQ(From(*table, 10).second, L"ten");
        EXPECT_EQ(From(*table, 11).second, L"eleven");
    }
}

TEST_F(LocalizerFormats, BadTextTablesAreRejectedWhole)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Unlike an out-of-range or duplicate string, each of these errors costs the whole table. Some
    // limits worth knowing: a filerange needs two different ends (5 5 is invalid), a block may not
    // pass the filerange (101 is beyond 100), and a block must be closed before the next one
    // starts or the file ends. "1000X" is a parsing error here, while a UCS table accepts
    // "42Hello". In colliding.dat the start 1050 falls into the earlier block 1000 to 1099.
    const Case cases[] = {
        {"outside.dat", "filerange 1000 1999\n1000 Loose\n", "LOCALIZER -- Unexpected error on line 2 in LOCALE:outside.dat"},
        {"early.dat", "rangestart 1000 1099\n", "LOCALIZER -- Missing filerange at line 1 in LOCALE:early.dat"},
        {"colliding.dat", "filerange 1000 1999\nrangestart 1000 1099\nrangeend\nrangestart 1050 1150\nrangeend\n",
         "LOCALIZER -- Colliding range at line 4 in LOCALE:colliding.dat"},
        {"open.dat", "filerange 1000 1999\nrangestart 1000 1099\n1000 x\n", "LOCALIZER -- Missing final range end in LOCALE:open.dat"},
        {"norange.dat", "// only a comment\n", "LOCALIZER -- File is missing file range in LOCALE:norange.dat"},
        {"twice.dat", "filerange 1 2\nfilerange 1 2\n", "LOCALIZER -- Duplicate filerange at line 2 in LOCALE:twice.dat"},
        {"invalidfile.dat", "filerange 5 5\n", "LOCALIZER -- Invalid filerange at line 1 in LOCALE:invalidfile.dat"},
        {"invalid.dat", "filerange 1 100\nrangestart 50 10\n", "LOCALIZER -- Invalid range at line 2 in LOCALE:invalid.dat"},
        {"beyond.dat", "filerange 1 100\nrangestart 50 101\n", "LOCALIZER -- Range outside of filerange at line 2 in LOCALE:beyond.dat"},
        {"nested.dat", "filerange 1 100\nrangestart 1 10\nfilerange 1 100\n", "LOCALIZER -- Unexpected error on line 3 in LOCALE:nested.dat"},
        {"again.dat", "filerange 1 100\nrangestart 1 10\nrangestart 11 20\n", "LOCALIZER -- Unexpected error on line 3 in LOCALE:again.dat"},
        {"end.dat", "filerange 1 100\nrangeend\n", "LOCALIZER -- Unexpected error on line 2 in LOCALE:end.dat"},
        {"glued.dat", "filerange 1 100\nrangestart 1 10\n1000X\nrangeend\n", "LOCALIZER -- Parsing error on line 3 in LOCALE:glued.dat"},
        {"word.dat", "filerange 1 100\nhello\n", "LOCALIZER -- Parsing error on line 2 in LOCALE:word.dat"},
        {"endx.dat", "filerange 1 100\nrangestart 1 10\nrangeendx\n", "LOCALIZER -- Parsing error on line 3 in LOCALE:endx.dat"},
        {"negative.dat", "filerange 1 100\nrangestart 1 10\n-5 minus\n", "LOCALIZER -- Parsing error on line 3 in LOCALE:negative.dat"},
    };
    for (const Case& c : cases) {
        FileIOTest::Reports().clear();
        const std::string path = Table(c.name, c.text);
        EXPECT_EQ(LocalizerResourceTxt::Load(path.c_str()), nullptr) << c.name;
        // The message carries the line number and path, so this also checks that the line is
        // counted correctly.
        EXPECT_EQ(TraceCount(c.message), 1) << c.name << "\n" << AllReports();
    }
    EXPECT_EQ(LocalizerResourceTxt::Load("LOCALE:missing.dat"), nullptr);
}

TEST_F(LocalizerFormats, ABlockThatEnclosesAnEarlierOneIsAccepted)
{
    // Only the new block's two ends are tested against the earlier blocks.
    const std::string text = "filerange 1 100\nrangestart 40 50\nrangeend\nrangestart 30 60\n45 inner\nrangeend\n";
    // Neither 30 nor 60 lies within 40 to 50, so the block passes although it covers the earlier
    // one completely.
    std::unique_ptr<LocalizerResourceTxt> table(LocalizerResourceTxt::Load(Table("enclose.dat", text).c_str()));
    ASSERT_NE(table, nullptr) << AllReports();
    // 45 belongs to both blocks; it is stored because it lies within the one that is open.
    EXPECT_EQ(From(*table, 45).second, L"inner");
}

}  // namespace
