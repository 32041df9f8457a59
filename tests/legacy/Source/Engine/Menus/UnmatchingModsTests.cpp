// The message that the host runs other data archives, over the shipped message box and table
// file: matched names first, then this installation's the host lacks, then the host's this one
// lacks, the missing side in the file's text and colour; the box's name, flags and text; the more
// information part holding the table; accepting takes it out again; without the table file the
// message still comes, without a table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/Table.h"
#include "tests/Support/LegacyFrontEndKit.h"

namespace LegacyUnmatchingModsTests {

using Rows = std::vector<std::pair<std::wstring, std::wstring>>;

// Each test loads the message box anew, raises the message through
// MenuSupport::ErrorUnmatchingMods and reads the mods table back as rows of plain text, so one
// comparison covers its content and order. The table, its cells and the message label are looked
// up on every call and never kept, because accepting the message takes the frame that holds the
// table out of the box.
class LegacyUnmatchingMods : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        // Load and Manager come with the base class, so its set-up has to run before they are
        // used.
        LegacyFrontEndKit::ScreensTest::SetUp();
        mBox = Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
        // A fatal failure here makes googletest leave out the test body, which is why the tests
        // use mBox without checking it.
        ASSERT_NE(mBox, nullptr);
        Manager().Flush();
    }
    // The frame is found by its code name among the box's more-information children, and the table
    // by name inside that frame. The result is null when either is absent, as it is once the
    // message has been accepted.
    UI::Table* Table() const
    {
        UI::InterfaceElement* frame = mBox->GetMoreInfoChild("codename_frameMods");
        return frame != nullptr ? dynamic_cast<UI::Table*>(frame->FindNamedElement("tableMods")) : nullptr;
    }
    static UI::TextTableCell* Cell(UI::Table& table, unsigned int row, unsigned int column)
    {
        // The row is used unchecked, so callers keep it below GetRowCount(). A cell of another
        // kind comes back as null.
        return dynamic_cast<UI::TextTableCell*>(table.GetRow(row)->GetCellAt(column));
    }
    Rows TableRows() const
    {
        Rows rows;
        UI::Table* table = Table();
        // Without a table the result is empty, the same as for a table without rows, so a test
        // that must tell the two apart checks Table() as well.
        for (unsigned int r = 0; table != nullptr && r < table->GetRowCount(); ++r) {
            UI::TextTableCell* left = Cell(*table, r, 0);
            UI::TextTableCell* right = Cell(*table, r, 1);
            // A cell of the wrong kind becomes a placeholder text, so it shows up as a readable
            // mismatch in the comparison instead of ending the run.
            rows.emplace_back(left != nullptr ? left->Button()->Text().GetText() : L"<no cell>",
                              right != nullptr ? right->Button()->Text().GetText() : L"<no cell>");
        }
        return rows;
    }
    std::wstring MessageText() const
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(mBox->FindNamedElement("m_lblErrorMessage"));
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }

    UI::ErrorMessage* mBox = nullptr;
};

// In the first case the lists are A, B here and B, C on the host: B is on both sides and gives
// B|B, A is left over here and gives A|(missing), and C is left over there and gives (missing)|C.
TEST_F(LegacyUnmatchingMods, MatchedNamesComeFirstThenEachSidesOwnWithTheMissingText)
{
    const std::wstring missing = L"(missing)";
    struct Case {
        const char* name;
        std::vector<std::wstring> local, host;
        Rows rows;
    } cases[] = {
        {"each side one of its own", {L"A", L"B"}, {L"B", L"C"}, {{L"B", L"B"}, {L"A", missing}, {missing, L"C"}}},
        {"matched in this installation's order", {L"B", L"A"}, {L"A", L"B"}, {{L"B", L"B"}, {L"A", L"A"}}},
        {"a name twice is one row", {L"A", L"A"}, {L"A"}, {{L"A", L"A"}}},
        {"the host sent nothing", {L"Quorvane2 v2.1", L"Mod"}, {}, {{L"Quorvane2 v2.1", missing}, {L"Mod", missing}}},
        {"names differing in case differ", {L"mod"}, {L"Mod"}, {{L"mod", missing}, {missing, L"Mod"}}},
        {"nothing on either side", {}, {}, {}},
    };
    // The cases share one box, so each round has to end with the accept click; the next one then
    // starts without a table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSupport::ErrorUnmatchingMods(c.local, c.host);
        Manager().Flush();
        ASSERT_TRUE(mBox->IsActive());
        ASSERT_NE(Table(), nullptr) << "the table hangs in the more-information part";
        EXPECT_EQ(TableRows(), c.rows);
        // The missing side shows in the file's colour, the other side in the table's own.
        UI::Table& table = *Table();
        for (unsigned int r = 0; r < table.GetRowCount(); ++r)
            for (unsigned int column = 0; column < 2; ++column) {
                const bool isMissing = (column == 0 ? c.rows[r].first : c.rows[r].second) == missing;
                const Color_4b colour = Cell(table, r, column)->Button()->Text().color;
                // Comparing two truth values checks both directions: a missing side must be red,
                // and a name that is present must not be.
                EXPECT_EQ(colour == (Color_4b{255, 0, 0, 255}), isMissing) << "row " << r << " column " << column;
            }
        LegacyFrontEndKit::ScreensTest::Click(*mBox->Root(), "m_btnAccept");
        EXPECT_FALSE(mBox->IsActive());
        EXPECT_EQ(mBox->GetMoreInfoChild("codename_frameMods"), nullptr) << "accepting takes the table out";
    }
}

TEST_F(LegacyUnmatchingMods, TheMessageIsNamedShowsTheStringTablesTextAndOpensOntoTheTable)
{
    std::wstring text;
    ASSERT_NE(UI::StringTable::i(), nullptr);
    // The expected wording is read from the string table by its key, so the test holds whatever
    // that text says.
    ASSERT_TRUE(UI::StringTable::i()->GetString("ModNotFound", text));
    MenuSupport::ErrorUnmatchingMods({L"Mine"}, {L"Theirs"});
    Manager().Flush();
    ASSERT_TRUE(mBox->IsActive());
    // 7 is the three lowest bits together, and comparing for equality also rules out any further
    // flag.
    EXPECT_EQ(mBox->GetFlags(), 7u) << "accept, text and more information";
    EXPECT_EQ(mBox->GetKey(), "unmatchingmods");
    EXPECT_EQ(MessageText(), text);
    EXPECT_FALSE(mBox->GetMoreInfoState()) << "the table waits behind the more-information button";
    LegacyFrontEndKit::ScreensTest::Click(*mBox->Root(), "m_btnMoreInfo");
    EXPECT_TRUE(mBox->GetMoreInfoState());
    UI::InterfaceElement* part = mBox->FindNamedElement("m_frmMoreInfo");
    ASSERT_NE(part, nullptr) << "the more-information part hangs in the dialog once opened";
    EXPECT_NE(part->FindNamedElement("tableMods"), nullptr);
    EXPECT_EQ(TableRows(), (Rows{{L"Mine", L"(missing)"}, {L"(missing)", L"Theirs"}}));
    LegacyFrontEndKit::ScreensTest::Click(*mBox->Root(), "m_btnAccept");
    EXPECT_EQ(mBox->GetMoreInfoChild("codename_frameMods"), nullptr);
}

TEST_F(LegacyUnmatchingMods, WithoutTheTableFileTheMessageStillComesWithoutATable)
{
    QvTest::TempDir empty;
    // The file is written under both spellings because they are different paths on a
    // case-sensitive file system. It is valid Lua that defines something other than the mods
    // table.
    QvTest::WriteFile(empty / "UI/NewUI/unmatchingmodstable.lua", "Other = {}\n");
    QvTest::WriteFile(empty / "ui/newui/unmatchingmodstable.lua", "Other = {}\n");
    ElementKit::FolderAlias first("data", "a table file without the table", empty.Path());
    // If the alias were not made, the shipped table file could still be read and the test would
    // show nothing.
    ASSERT_TRUE(first.Made());
    MenuSupport::ErrorUnmatchingMods({L"A"}, {L"B"});
    Manager().Flush();
    ASSERT_TRUE(mBox->IsActive());
    EXPECT_EQ(mBox->GetKey(), "unmatchingmods");
    EXPECT_EQ(mBox->GetMoreInfoChild("codename_frameMods"), nullptr);
    LegacyFrontEndKit::ScreensTest::Click(*mBox->Root(), "m_btnAccept");
    EXPECT_FALSE(mBox->IsActive());
}

// This is a plain TEST without the fixture, so no box has been loaded when the message is asked
// for.
TEST(LegacyUnmatchingModsWithoutTheBox, NothingHappens)
{
    // No interface at all: neither the box nor a table is made, and nothing is drawn on.
    MenuSupport::ErrorUnmatchingMods({L"A"}, {L"B"});
    EXPECT_EQ(UI::ErrorMessage::GetScreen(), nullptr);
}

}  // namespace LegacyUnmatchingModsTests
