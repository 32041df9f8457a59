// The legacy family lists over files the tests write and over the program's own
// data:scripts\FamilyList.lua: the ten tables in order, entries without a name, upper-cased
// look-ups and the report of an unknown family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

class LegacyFamilyListTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        FamilyListMgr::release();
    }
    void TearDown() override
    {
        FamilyListMgr::release();
        FileIOTest::Fixture::TearDown();
    }
    // `folder` under the alias "data".
    static void AliasData(const std::string& folder)
    {
        // The folder arrives with forward slashes from joining paths, so "tmp/x/data" becomes
        // "tmp\x\data" before the file source is made.
        std::string windows = folder;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(FilePath::AddAlias("data", "hd data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void WriteList(const std::string& lua)
    {
        QvTest::WriteFile(m_dir / "data/scripts/FamilyList.lua", lua);
        ASSERT_NO_FATAL_FAILURE(AliasData(m_dir / "data"));
    }
    static std::vector<std::string> NamesOf(const FamilyList& list)
    {
        std::vector<std::string> names;
        // The index stays below size(), because GetFamily gives null outside the list and the
        // result is dereferenced here.
        for (int32_t i = 0; i < list.size(); ++i)
            names.push_back(list.GetFamily(i)->name);
        return names;
    }

    QvTest::TempDir m_dir;
};

using NameList = std::vector<std::string>;

TEST_F(LegacyFamilyListTest, EachTableFillsItsOwnListInOrder)
{
    // Every table gets names carrying its own number, so entries landing in the wrong list show
    // up. Kind 3 is written as "k3a" and "K3b" and must come back as "K3A" and "K3B".
    std::string lua;
    for (int32_t kind = 0; kind < FamilyListMgr::ListCount; ++kind)
        lua += std::string(FamilyListMgr::kTableNames[kind]) + " = { { name = \"k" + std::to_string(kind) + "a\" }, { name = \"K" +
               std::to_string(kind) + "b\" } }\n";
    // The current edition's tenth table is no legacy list.
    lua += "collisionDamageFamily = { { name = \"Stray\" } }\n";
    ASSERT_NO_FATAL_FAILURE(WriteList(lua));
    FamilyListMgr lists;
    // Spelled out by hand because the script above is built from kTableNames: a renamed or
    // reordered table would otherwise change both sides and still pass.
    const char* const expected[FamilyListMgr::ListCount] = {"attackFamily", "avoidanceFamily", "collisionFamily",
                                                            "buildFamily", "dockFamily", "displayFamily",
                                                            "autoFormationFamily", "armourFamily", "unitcapsFamily",
                                                            "unitcapsShipType"};
    for (int32_t kind = 0; kind < FamilyListMgr::ListCount; ++kind) {
        EXPECT_STREQ(FamilyListMgr::kTableNames[kind], expected[kind]);
        const std::string k = std::to_string(kind);
        EXPECT_EQ(NamesOf(lists.getList(static_cast<FamilyListMgr::ListKind>(kind))), (NameList{"K" + k + "A", "K" + k + "B"}))
            << expected[kind];
    }
    // Addresses are compared, not contents: the named member and getList must give the same
    // object.
    EXPECT_EQ(&lists.unitcapsShipType, &lists.getList(FamilyListMgr::UnitCapsShipType));
    EXPECT_EQ(&lists.attackFamily, &lists.getList(FamilyListMgr::Attack));
    EXPECT_EQ(FatalCount(), 0) << AllReports();
}

TEST_F(LegacyFamilyListTest, EntriesWithoutANameAddNothingAndTheWalkStopsAtTheFirstThatIsNoTable)
{
    struct Case {
        const char* what;
        const char* table;
        NameList names;
    };
    // A table without a name is skipped and the walk goes on, while a value that is no table ends
    // it: with { A }, 7, { B } only "A" is kept.
    const Case cases[] = {
        {"an entry without name", "{ { name = \"A\" }, { numParam = 4 }, { name = \"B\" } }", {"A", "B"}},
        {"an empty entry first", "{ {}, { name = \"A\" } }", {"A"}},
        {"a number stops the walk", "{ { name = \"A\" }, 7, { name = \"B\" } }", {"A"}},
        {"a string first", "{ \"A\", { name = \"B\" } }", {}},
        {"an empty table", "{}", {}},
        {"a number name is its text", "{ { name = 12 } }", {"12"}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(WriteList(std::string("dockFamily = ") + c.table + "\n"));
        FamilyListMgr lists;
        EXPECT_EQ(NamesOf(lists.dockFamily), c.names) << c.what;
        // The script defines dockFamily alone, so the nine other lists must be empty, not an
        // error.
        for (int32_t kind = 0; kind < FamilyListMgr::ListCount; ++kind) {
            if (kind != FamilyListMgr::Dock) {
                EXPECT_EQ(lists.getList(static_cast<FamilyListMgr::ListKind>(kind)).size(), 0) << c.what;
            }
        }
        // The next case adds the alias "data" again and asserts that this succeeds, so the old one
        // goes first.
        FilePath::RemoveAllAliases();
    }
}

TEST_F(LegacyFamilyListTest, ParametersAndUpperCasedLookups)
{
    // One entry has both parameters, one has neither and one has only a negative number, which
    // covers the defaults of 0 and empty text.
    ASSERT_NO_FATAL_FAILURE(WriteList("displayFamily = {\n"
                                      "  { name = \"Fighter\", numParam = 3, stringParam = \"Small craft\" },\n"
                                      "  { name = \"frigate\" },\n"
                                      "  { name = \"Capital\", numParam = -2 },\n"
                                      "}\n"));
    FamilyListMgr lists;
    const FamilyList& display = lists.displayFamily;
    ASSERT_EQ(display.size(), 3);
    EXPECT_EQ(display.GetFamily(0)->numParam, 3);
    EXPECT_EQ(display.GetFamily(0)->stringParam, L"Small craft");
    EXPECT_EQ(display.GetFamily(1)->numParam, 0);
    EXPECT_EQ(display.GetFamily(1)->stringParam, L"");
    EXPECT_EQ(display.GetFamily(2)->numParam, -2);

    const struct {
        const char* name;
        int32_t index;
    } lookups[] = {
        {"Fighter", 0}, {"FIGHTER", 0}, {"fighter", 0}, {"Frigate", 1}, {"FRIGATE", 1}, {"capital", 2},
    };
    for (const auto& l : lookups) {
        EXPECT_EQ(display.GetFamilyIndex(l.name), l.index) << l.name;
        EXPECT_TRUE(display.DoesExist(l.name)) << l.name;
        ASSERT_NE(display.GetFamily(l.name), nullptr) << l.name;
        // Look-up by name and by index must reach the same entry, not an equal copy.
        EXPECT_EQ(display.GetFamily(l.name), display.GetFamily(l.index)) << l.name;
    }
    // Counted before the unknown names below, which report on purpose.
    EXPECT_EQ(FatalCount(), 0) << AllReports();
    // Valid indexes are 0 to 2 here, so -1 and 3 lie just outside either end and give null.
    EXPECT_EQ(display.GetFamily(-1), nullptr);
    EXPECT_EQ(display.GetFamily(3), nullptr);

    // An unknown name: reported (fatal) naming it and the file, and -1.
    ExpectFatal();
    // Names must match whole: "Fighter " is not trimmed, and "FIGHTERS" does not match the shorter
    // "FIGHTER".
    for (const char* unknown : {"Corvette", "Fighter ", "", "FIGHTERS"}) {
        // Cleared for each name, so that the count of 1 below belongs to this look-up alone.
        FileIOTest::Reports().clear();
        EXPECT_FALSE(display.DoesExist(unknown)) << unknown;
        EXPECT_EQ(FatalCount(), 0) << "DoesExist reports nothing: " << unknown;
        EXPECT_EQ(display.GetFamilyIndex(unknown), -1) << unknown;
        EXPECT_EQ(FatalCount(), 1) << unknown;
        EXPECT_TRUE(Reported(std::string("could not find family ") + unknown +
                             ", All family names should be defined in data\\scripts\\FamilyList.lua.\r\n"
                             "Check that any families you've assigned to ships / subsystems / resources are defined "
                             "in this lua file."))
            << AllReports();
        EXPECT_EQ(display.GetFamily(unknown), nullptr) << unknown;
    }
}

TEST_F(LegacyFamilyListTest, AFileThatDoesNotLoadLeavesEveryListEmpty)
{
    struct Case {
        const char* what;
        const char* lua;  // null: no file
    };
    // The broken script lacks the outer table's closing brace, so even its well-formed first entry
    // must not reach a list.
    const Case cases[] = {
        {"no file", nullptr},
        {"a broken script", "attackFamily = { { name = \"A\" } \n"},
    };
    for (const Case& c : cases) {
        // Without a script the alias still exists but points at the temporary folder itself, while
        // WriteList writes one level lower, under "data".
        if (c.lua != nullptr)
            ASSERT_NO_FATAL_FAILURE(WriteList(c.lua));
        else
            ASSERT_NO_FATAL_FAILURE(AliasData(m_dir.Path()));
        // Comes before the manager is made, since the constructor does the loading and raises the
        // report.
        ExpectFatal();
        FamilyListMgr lists;
        for (int32_t kind = 0; kind < FamilyListMgr::ListCount; ++kind)
            EXPECT_EQ(lists.getList(static_cast<FamilyListMgr::ListKind>(kind)).size(), 0) << c.what;
        EXPECT_TRUE(Reported("FamilyList.lua")) << c.what << ": " << AllReports();
        FilePath::RemoveAllAliases();
    }
}

// The program's own file: ten lists; the collision response's two families are in the collision
// list, "Small" the smallest and "Unmoveable" the largest.
TEST_F(LegacyFamilyListTest, TheProgramsFileHasTenListsAndTheCollisionFamilies)
{
    ASSERT_NO_FATAL_FAILURE(AliasData(LEGACY_DATA_FOLDER));
    // Here the shared instance is used instead of a local manager; the alias must already be in
    // place when it starts.
    ASSERT_TRUE(FamilyListMgr::startup());
    FamilyListMgr* lists = FamilyListMgr::instance();
    ASSERT_NE(lists, nullptr);
    for (int32_t kind = 0; kind < FamilyListMgr::ListCount; ++kind)
        EXPECT_GT(lists->getList(static_cast<FamilyListMgr::ListKind>(kind)).size(), 0) << FamilyListMgr::kTableNames[kind];
    const FamilyList& collision = lists->collisionFamily;
    EXPECT_EQ(collision.GetFamilyIndex("Small"), 0);
    // A family's index is its place in the file, so the largest is the last entry, at size() - 1.
    EXPECT_EQ(collision.GetFamilyIndex("Unmoveable"), collision.size() - 1);
    EXPECT_EQ(FatalCount(), 0) << AllReports();
    ASSERT_TRUE(FamilyListMgr::shutdown());
}

}  // namespace
