// The legacy edition's UCS string tables (refused silently) and id lookup (its own bundle keys, no
// override of id 5556).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/Localizer/LocalizerUCS.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Reports;

// A UCS file: the byte-order mark (unless left out) and the text in UTF-16 little-endian.
std::string Ucs(const std::u16string& text, bool mark = true)
{
    std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t unit : text) {
        // The low byte goes first: 0x00E9 becomes E9 00. Zero bytes are appended like the rest and
        // count as part of the file.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Gives each test its own folder for table files and shuts the global Localizer down afterwards,
// so that a table loaded by one test cannot answer lookups in the next.
class LegacyLocalizerTest : public FileIOTest::Fixture {
protected:
    void TearDown() override
    {
        Localizer::Shutdown();
        FileIOTest::Fixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir / name;
        QvTest::WriteFile(path, bytes);
        return path;
    }
    static std::wstring Lookup(int32_t id, bool& found, uint32_t size = 64)
    {
        // The filler makes characters that the call did not write visible. The result is read up
        // to the first terminator, so GetString has to write one even when it finds nothing, and
        // size must be at least 1.
        std::vector<wchar_t> out(size, L'?');
        found = Localizer::GetString(out.data(), size, id);
        return out.data();
    }

    QvTest::TempDir m_dir;
};

TEST_F(LegacyLocalizerTest, UcsTablesLoadOrAreRefusedWhole)
{
    // The good table has a blank line, and both a tab and spaces between id and text. A mark with
    // no text still loads as an empty table. Each refused file breaks one rule, such as id 1 given
    // twice or a single byte left over after the last UTF-16 unit.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"good.ucs", Ucs(u"1\tOne\r\n\r\n20  Twenty words\r\n3\t\x00e9t\x00e9\r\n"), true},
        {"last_line_open.ucs", Ucs(u"7\tSeven"), true},
        {"empty.ucs", Ucs(u""), true},
        {"repeated.ucs", Ucs(u"1\tOne\r\n2\tTwo\r\n1\tAgain\r\n"), false},
        {"odd.ucs", Ucs(u"1\tOne\r\n") + "x", false},
        {"no_mark.ucs", Ucs(u"1\tOne\r\n", false), false},
        {"big_endian.ucs", std::string("\xFE\xFF\x00\x31", 4), false},
        {"no_id.ucs", Ucs(u"1\tOne\r\nword\tTwo\r\n"), false},
        {"short.ucs", std::string("\xFF", 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reports().clear();
        std::unique_ptr<LocalizerResourceUCS> table(LocalizerResourceUCS::Load(Write(c.name, c.bytes).c_str()));
        EXPECT_EQ(static_cast<bool>(table), c.loads);
        EXPECT_TRUE(Reports().empty()) << "a refusal is the caller's to report:\n" << AllReports();
    }
    EXPECT_EQ(LocalizerResourceUCS::Load((m_dir / "missing.ucs").c_str()), nullptr);
    EXPECT_EQ(LocalizerResourceUCS::Load(nullptr), nullptr);

    // Reads the file that the loop above left on disk, so this must come after it.
    std::unique_ptr<LocalizerResourceUCS> table(LocalizerResourceUCS::Load((m_dir / "good.ucs").c_str()));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->RangeMin(), 1);
    EXPECT_EQ(table->RangeMax(), 20);
    wchar_t out[32];
    ASSERT_TRUE(table->GetString(out, 32, 20));
    EXPECT_EQ(std::wstring(out), L"Twenty words");
    ASSERT_TRUE(table->GetString(out, 32, 3));
    EXPECT_EQ(std::wstring(out), L"\x00e9t\x00e9");
    // Id 2 lies inside the range 1 to 20 but has no line of its own, so the range alone does not
    // tell whether an id exists.
    EXPECT_FALSE(table->GetString(out, 32, 2));
}

TEST_F(LegacyLocalizerTest, LookupsByIdWithThisEditionsOverrides)
{
    ASSERT_TRUE(Localizer::Initialize());
    ASSERT_TRUE(Localizer::UCSLoad(
        Write("strings.ucs", Ucs(u"42\tAnswer\r\n5556\tEnd the game\r\n5570\tTable text\r\n50410\tTable text\r\n"))
            .c_str()));
    // The table loaded above also holds 5570 and 50410, yet the bundle's text must win for them.
    // For the null rows the test checks only that the id is found and that the text is not the
    // table's.
    const struct {
        int32_t id;
        const wchar_t* text;  // null: a text of the application bundle, not the table's
        bool found;
    } cases[] = {
        {0, L"", true},
        {42, L"Answer", true},
        {5556, L"End the game", true},  // no override: the table's text
        {1234, L"$1234", false},
        {-7, L"$-7", false},
        {5060, nullptr, true},
        {5300, nullptr, true},
        {5570, nullptr, true},
        {50410, nullptr, true},
        {50412, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        bool found = false;
        const std::wstring text = Lookup(c.id, found);
        EXPECT_EQ(found, c.found);
        if (c.text != nullptr)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_NE(text, L"Table text");
    }
    // A reference cut to the buffer.
    bool found = true;
    // "$123456" in four characters leaves "$12" and the terminator.
    EXPECT_EQ(Lookup(123456, found, 4), L"$12");
    EXPECT_FALSE(found);
    wchar_t none[1];
    // Id 42 is in the table, so only the null buffer here, and the zero size below, can make the
    // call fail.
    EXPECT_FALSE(Localizer::GetString(nullptr, 8, 42));
    EXPECT_FALSE(Localizer::GetString(none, 0, 42));
}

TEST_F(LegacyLocalizerTest, WithoutTablesAnIdIsItsReference)
{
    // Starts true so that the false checked below must come from the call.
    bool found = true;
    EXPECT_EQ(Lookup(5556, found), L"$5556");
    EXPECT_FALSE(found);
}

}  // namespace
