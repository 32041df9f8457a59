// The legacy race table over race files the tests write and over the program's own
// data:scripts/race.lua: the seven values of each entry in file order, exact names, the race hash,
// and the reports of a file that does not load and of an entry that lacks a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Race.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

// Race keeps its table in static state, so it is cleared both before and after each test and no
// races leak from one test to the next. A test points the data alias at a folder, runs Race::Init
// and reads the result back through the static getters.
class LegacyRaceTable : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        Race::Clear();
    }
    void TearDown() override
    {
        Race::Clear();
        FileIOTest::Fixture::TearDown();
    }
    static void AliasData(const std::string& folder)
    {
        // Forward slashes become backslashes before the path is made, so "/tmp/a/data" is passed
        // as "\tmp\a\data".
        std::string windows = folder;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // A failed ASSERT returns from this helper only, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(FilePath::AddAlias("data", "hd data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void WriteRaces(const std::string& lua)
    {
        QvTest::WriteFile(m_dir / "data/scripts/race.lua", lua);
        // Earlier aliases go first, so that a test calling this in a loop does not pile up several
        // under "data".
        FilePath::RemoveAllAliases();
        ASSERT_NO_FATAL_FAILURE(AliasData(m_dir / "data"));
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < Race::GetRaceCount(); ++i)
            names.push_back(Race::GetRaceAt(static_cast<int32_t>(i))->name);
        return names;
    }

    QvTest::TempDir m_dir;
};

using NameList = std::vector<std::string>;

TEST_F(LegacyRaceTable, EachTableEntryIsARaceInFileOrderWithItsSevenValues)
{
    // The bare string takes up no id: of four items three become races, and Taiidan gets id 2, not
    // 3.
    ASSERT_NO_FATAL_FAILURE(WriteRaces("races = {\n"
                                       "  { \"Reserved\", \"Nobody\", \"\", \"\", 0, 0, \"NONE\" },\n"
                                       "  { \"Kiith\", \"Kiith Sjet\", \"three\", \"four\", 12.5, 1, \"KIITH\" },\n"
                                       "  \"not a race\",\n"
                                       "  { \"Taiidan\", \"Taiidan Empire\", \"t3\", \"t4\", 7, 1, \"TAIIDAN\" },\n"
                                       "}\n"));
    ASSERT_TRUE(Race::Init()) << AllReports();
    EXPECT_EQ(FatalCount(), 0) << AllReports();
    EXPECT_EQ(Names(), (NameList{"Reserved", "Kiith", "Taiidan"})) << "an entry that is no table is passed over";
    const Race::Info* kiith = Race::GetRaceAt(1);
    ASSERT_NE(kiith, nullptr);
    EXPECT_EQ(kiith->displayName, L"Kiith Sjet");
    EXPECT_EQ(kiith->third, "three");
    EXPECT_EQ(kiith->fourth, "four");
    EXPECT_FLOAT_EQ(kiith->defaultTime, 12.5f);
    EXPECT_TRUE(kiith->playable);
    // The hash comes from the seventh value, "KIITH", and not from the name "Kiith".
    EXPECT_EQ(kiith->raceHash, ShipStatic::GenerateRaceHash("KIITH"));
    EXPECT_NE(kiith->raceHash, Race::GetRaceAt(2)->raceHash);
    EXPECT_FALSE(Race::GetRaceAt(0)->playable);
    // With three races the valid ids are 0 to 2, so 3 is the first past the end; it and -1 both
    // give null.
    EXPECT_EQ(Race::GetRaceAt(3), nullptr);
    EXPECT_EQ(Race::GetRaceAt(-1), nullptr);

    // Names are exact; an unknown one is the first race.
    struct Case {
        const char* name;
        int32_t id;
    };
    // Id 0 is both the answer for "Reserved" and the fallback, so a 0 alone does not tell a found
    // name from an unknown one. A change of case or a trailing space is enough to miss.
    const Case cases[] = {{"Kiith", 1}, {"Taiidan", 2}, {"Reserved", 0}, {"kiith", 0}, {"Kiith ", 0}, {"", 0}, {"Vaygr", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Race::GetIdFromName(c.name), c.id) << c.name;

    Race::Clear();
    EXPECT_EQ(Race::GetRaceCount(), 0u);
    EXPECT_EQ(Race::GetIdFromName("Kiith"), 0) << "an empty table names no race";
}

TEST_F(LegacyRaceTable, ALongDisplayNameIsCutTo350Characters)
{
    ASSERT_NO_FATAL_FAILURE(
        WriteRaces("races = { { \"Long\", \"" + std::string(400, 'n') + "\", \"\", \"\", 1, 1, \"LONG\" } }\n"));
    ASSERT_TRUE(Race::Init()) << AllReports();
    ASSERT_EQ(Race::GetRaceCount(), 1u);
    EXPECT_EQ(Race::GetRaceAt(0)->displayName, std::wstring(350, L'n'));
}

TEST_F(LegacyRaceTable, AnEntryLackingAValueIsReportedByItsNumberAndStopsTheTable)
{
    struct Case {
        const char* what;
        const char* second;  // the second entry
    };
    // In Lua a leading nil leaves position 1 empty while the other values keep positions 2 to 7,
    // so only the first value is lacking.
    const Case cases[] = {
        {"no seventh value", "{ \"B\", \"b\", \"\", \"\", 1, 1 }"},
        {"no first value", "{ nil, \"b\", \"\", \"\", 1, 1, \"B\" }"},
        {"a time that is no number", "{ \"B\", \"b\", \"\", \"\", \"soon\", 1, \"B\" }"},
        {"an empty table", "{ }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp does not run between cases of one test, so the races and reports of the previous
        // case are dropped by hand.
        Race::Clear();
        FileIOTest::Reports().clear();
        // The faulty entry sits between two good ones: the report counts from one and says
        // entry(2), while "A" before it is kept and "C" after it is never reached.
        ASSERT_NO_FATAL_FAILURE(WriteRaces(std::string("races = { { \"A\", \"a\", \"\", \"\", 1, 1, \"A\" }, ") + c.second +
                                           ", { \"C\", \"c\", \"\", \"\", 1, 1, \"C\" } }\n"));
        ExpectFatal();
        EXPECT_FALSE(Race::Init());
        EXPECT_EQ(FatalCount(), 1) << AllReports();
        EXPECT_TRUE(Reported("Error: File has error in race definition file(data:scripts/race.lua) entry(2)"))
            << AllReports();
        EXPECT_EQ(Names(), (NameList{"A"})) << "the races before the fault stay, none after";
    }
}

TEST_F(LegacyRaceTable, AFileThatDoesNotLoadIsReportedNamingIt)
{
    struct Case {
        const char* what;
        const char* lua;  // null: no file
    };
    const Case cases[] = {{"no file", nullptr}, {"a broken script", "races = { { \"A\" \n"}};
    // Race::Clear is not called between cases, so a failed load must leave the table empty by
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePath::RemoveAllAliases();
        FileIOTest::Reports().clear();
        if (c.lua != nullptr)
            ASSERT_NO_FATAL_FAILURE(WriteRaces(c.lua));
        else
            ASSERT_NO_FATAL_FAILURE(AliasData(m_dir.Path()));
        ExpectFatal();
        EXPECT_FALSE(Race::Init());
        EXPECT_TRUE(Reported("Error: Could not find or load race def file (data:scripts/race.lua)")) << AllReports();
        EXPECT_EQ(Race::GetRaceCount(), 0u);
    }
}

TEST_F(LegacyRaceTable, TheProgramsRaceFileHasTheReservedEntryAndTwoPlayableRaces)
{
    ASSERT_NO_FATAL_FAILURE(AliasData(LEGACY_DATA_FOLDER));
    ASSERT_TRUE(Race::Init()) << AllReports();
    EXPECT_EQ(FatalCount(), 0) << AllReports();
    // This must be an ASSERT, as the loop below dereferences entries 1 and 2 without a null check.
    ASSERT_EQ(Race::GetRaceCount(), 3u);
    EXPECT_FALSE(Race::GetRaceAt(0)->playable);
    for (int32_t id : {1, 2}) {
        const Race::Info* race = Race::GetRaceAt(id);
        EXPECT_TRUE(race->playable) << race->name;
        // Both ids are nonzero, so a failed lookup, which answers 0, cannot pass for a match.
        EXPECT_EQ(Race::GetIdFromName(race->name), id);
        EXPECT_FALSE(race->displayName.empty()) << race->name;
        EXPECT_GT(race->defaultTime, 0.0f) << race->name;
    }
}

}  // namespace
