// The legacy unit caps over the program's own family list and races: scripts the tests write, run
// through the four cap functions (defaults, overrides, the order of calls, names nobody knows), the
// program's own unit-caps scripts, and the caps' record saved, loaded into fresh caps and saved
// again, refused when it names more races than the game has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"

namespace {

// The program's FamilyList.lua: unit-caps families and ship types by index.
enum Family : int32_t { Fighter = 0, Corvette = 1, Frigate = 2, Capital = 3, Utility = 4 };
// The values are positions in the family list. SetUp compares Destroyer with the loaded list, so a
// reordering that moves it stops the tests early. Index 3 has no name here, so this enum cannot be
// looped over as Family can.
enum ShipType : int32_t { Interceptor = 0, Bomber = 1, Gunship = 2, Destroyer = 4 };
// The program's race.lua.
enum RaceId : int32_t { Neutral = 0, Kesh = 1, Vannar = 2 };

// At namespace level because the output handler is a plain function with no object to store into.
// Shared by all the tests here, so it has to be cleared before a search that should see only new
// reports.
std::vector<std::string> gReports;

// Joins the pieces of one report into a single string, so that a search can match text running
// across a piece boundary. A null piece adds nothing.
void CatchReports(const char** pieces, uint32_t count, uint32_t)
{
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    gReports.push_back(text);
}

// Looks for the text inside any single report kept since the last clear, whatever its position;
// text split over two reports does not match.
bool Reported(const std::string& part)
{
    for (const std::string& report : gReports) {
        if (report.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The members are built before SetUp runs, so the data services are already there when the race
// list is read.
class LegacyUnitCaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Race::Init());
        ASSERT_EQ(Race::GetRaceCount(), 3u);
        ASSERT_EQ(FamilyListMgr::instance()->getList(FamilyListMgr::UnitCapsFamily).GetFamilyIndex("Capital"), Capital);
        ASSERT_EQ(FamilyListMgr::instance()->getList(FamilyListMgr::UnitCapsShipType).GetFamilyIndex("Destroyer"),
                  Destroyer);
        // Emptied before the handler is added: what Race::Init had to say is not recorded, and the
        // list starts with the test's own reports.
        gReports.clear();
        dbOutputHandlerAdd(&CatchReports);
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&CatchReports);
        // The race list is static and outlives the fixture. One test swaps in a list of two races,
        // which must not be left for the next test.
        Race::Clear();
    }

    // Writes the script into the tests' save folder; its path there.
    std::string script(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads it. Writing a name again replaces the old text, which lets the cases
        // share one file name.
        std::ofstream(m_folder + "/" + name) << text;
        return "save:" + name;
    }

    static std::string Folder()
    {
        const std::string folder = ::testing::TempDir() + "legacy_unit_caps";
        // Succeeds as well when the folder is already there from an earlier test; the files in it
        // are left alone.
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Must stay declared above m_services: members are initialised in declaration order, and the
    // services take this path.
    const std::string m_folder = Folder();
    LegacyDataServices m_services{m_folder};
};

// One expected cap. The key is a family or a ship type depending on which list of the case holds
// it, as both count from 0.
struct Cap {
    int32_t race;
    int32_t key;
    uint32_t cap;
};

TEST_F(LegacyUnitCaps, ScriptsSetCapsPerRaceInTheOrderOfTheirCalls)
{
    struct Case {
        const char* what;
        const char* script;
        // An empty list here or below means that the case makes no claim about that table, not
        // that the table is empty.
        std::vector<Cap> families;
        std::vector<Cap> shipTypes;
    };
    const Case cases[] = {
        {"nothing capped: no family is paid for, no ship type limits", "",
         {{Neutral, Fighter, 0}, {Kesh, Fighter, 0}, {Vannar, Capital, 0}},
         {{Kesh, Interceptor, 100000}, {Vannar, Destroyer, 100000}}},
        {"a family cap is every race's", "UC_Family('Fighter', 14)\n",
         {{Neutral, Fighter, 14}, {Kesh, Fighter, 14}, {Vannar, Fighter, 14}, {Kesh, Corvette, 0}},
         {{Kesh, Interceptor, 100000}}},
        {"a family override needs no family cap before it: the other races have none",
         "UC_FamilyOverride('Vannar', 'Frigate', 5)\n",
         {{Vannar, Frigate, 5}, {Kesh, Frigate, 0}, {Neutral, Frigate, 0}}, {}},
        {"a family cap after an override overwrites it for every race",
         "UC_FamilyOverride('Vannar', 'Fighter', 20)\nUC_Family('Fighter', 10)\n",
         {{Vannar, Fighter, 10}, {Kesh, Fighter, 10}}, {}},
        {"an override after the family cap is that race's alone",
         "UC_Family('Fighter', 10)\nUC_FamilyOverride('Kesh', 'Fighter', 3)\n",
         {{Kesh, Fighter, 3}, {Vannar, Fighter, 10}, {Neutral, Fighter, 10}}, {}},
        {"a ship-type override once every race has the type",
         "UC_ShipType('Bomber', 6)\nUC_ShipTypeOverride('Kesh', 'Bomber', 9)\n", {},
         {{Kesh, Bomber, 9}, {Vannar, Bomber, 6}, {Neutral, Bomber, 6}, {Kesh, Gunship, 100000}}},
        {"a later call for the same key wins", "UC_ShipType('Gunship', 6)\nUC_ShipType('Gunship', 2)\n", {},
         {{Vannar, Gunship, 2}}},
        {"a cap is the binding's unsigned number: -1 is the largest, a fraction is cut",
         "UC_Family('Utility', -1)\nUC_Family('Corvette', 2.7)\n", {{Kesh, Utility, 4294967295u}, {Vannar, Corvette, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a cap can come only from the case's own script.
        UnitCaps caps;
        ASSERT_TRUE(caps.LoadUnitCap(script("caps.lua", c.script).c_str()));
        for (const Cap& cap : c.families)
            EXPECT_EQ(caps.GetFamilyUnitCaps(cap.race, cap.key), cap.cap) << "race " << cap.race << " family " << cap.key;
        for (const Cap& cap : c.shipTypes)
            EXPECT_EQ(caps.GetShipTypeUnitCaps(cap.race, cap.key), cap.cap) << "race " << cap.race << " type " << cap.key;
        // Once a cap is set, both tables hold every race; a script without any leaves them empty.
        const size_t races = c.script[0] != '\0' ? 3u : 0u;
        // A single UC_Family call sizes the ship-type table too, with no entries in it. That is
        // why Interceptor still reads 100000 for Kesh after UC_Family('Fighter', 14).
        EXPECT_EQ(caps.m_familyUnitCaps.size(), races);
        EXPECT_EQ(caps.m_shipTypeUnitCaps.size(), races);
    }
}

TEST_F(LegacyUnitCaps, QueriesOutsideTheTablesGiveTheDefaults)
{
    UnitCaps caps;
    ASSERT_TRUE(caps.LoadUnitCap(script("caps.lua", "UC_Family('Fighter', 7)\nUC_ShipType('Bomber', 2)\n").c_str()));
    // A value that neither the script (7 and 2) nor the defaults (0 and 100000) use, so any write
    // on a miss would show.
    uint32_t out = 12345;
    // Three ways to miss: a race below 0, race 3 just past the last index of three races, and a
    // valid race with no entry for the family.
    EXPECT_FALSE(UnitCaps::GetUnitCaps(caps.m_familyUnitCaps, -1, Fighter, out));
    EXPECT_FALSE(UnitCaps::GetUnitCaps(caps.m_familyUnitCaps, 3, Fighter, out));
    EXPECT_FALSE(UnitCaps::GetUnitCaps(caps.m_familyUnitCaps, Kesh, Corvette, out));
    EXPECT_EQ(out, 12345u) << "a miss stores nothing";
    EXPECT_TRUE(UnitCaps::GetUnitCaps(caps.m_familyUnitCaps, Kesh, Fighter, out));
    EXPECT_EQ(out, 7u);
    // The defaults pull in opposite directions: a family without a cap gets 0, a ship type without
    // one gets 100000 and so is left to its family's cap.
    EXPECT_EQ(caps.GetFamilyUnitCaps(-1, Fighter), 0u);
    EXPECT_EQ(caps.GetFamilyUnitCaps(3, Fighter), 0u);
    EXPECT_EQ(caps.GetShipTypeUnitCaps(-1, Bomber), 100000u);
    EXPECT_EQ(caps.GetShipTypeUnitCaps(99, Bomber), 100000u);
    EXPECT_EQ(caps.GetShipTypeUnitCaps(Vannar, Bomber), 2u);
    // A new load starts from nothing.
    ASSERT_TRUE(caps.LoadUnitCap(script("empty.lua", "-- none\n").c_str()));
    // The same object held 7 and 2 from the first script. The second makes no cap calls, so only
    // the load itself can have removed them.
    EXPECT_EQ(caps.GetFamilyUnitCaps(Kesh, Fighter), 0u);
    EXPECT_EQ(caps.GetShipTypeUnitCaps(Vannar, Bomber), 100000u);
    EXPECT_TRUE(caps.m_familyUnitCaps.empty());
}

TEST_F(LegacyUnitCaps, ANameNobodyKnowsIsFatalNamesTheScriptAndEndsTheLoad)
{
    struct Case {
        const char* what;
        const char* script;
        const char* report;
    };
    // Neutral is in the list at index 0, yet an override for it is reported as an unknown race,
    // though a plain UC_Family call does cap it. Most scripts end with a valid Fighter cap of 3,
    // which would show if the script ran on.
    const Case cases[] = {
        {"an unknown family", "UC_Family('Dreadnought', 2)\nUC_Family('Fighter', 3)\n",
         "Unknown family 'Dreadnought' in the Unitcaps file. Make sure the family is added to Scripts\\FamilyList.lua "
         "under the unitcapsFamily section"},
        {"an unknown ship type", "UC_ShipType('Cruiser', 2)\nUC_Family('Fighter', 3)\n",
         "Unknown shiptype 'Cruiser' in the Unitcaps file. Make sure the shiptype is added to Scripts\\FamilyList.lua "
         "under the unitcapsShipType section"},
        {"an override for a race not in the list", "UC_FamilyOverride('Zorg', 'Fighter', 2)\nUC_Family('Fighter', 3)\n",
         "Unknown Race 'Zorg' in the Unitcaps file. Make sure it is defined in Scripts\\Race.lua"},
        {"an override for the first race of the list", "UC_FamilyOverride('Neutral', 'Fighter', 2)\n"
                                                       "UC_Family('Fighter', 3)\n",
         "Unknown Race 'Neutral' in the Unitcaps file"},
        {"the race is looked at before the family", "UC_FamilyOverride('Zorg', 'Dreadnought', 2)\n",
         "Unknown Race 'Zorg'"},
        {"a ship-type override for the first race", "UC_ShipType('Bomber', 4)\nUC_ShipTypeOverride('Neutral', 'Bomber', 2)\n",
         "Unknown Race 'Neutral'"},
        {"a ship-type override before any race has the type", "UC_ShipTypeOverride('Kesh', 'Bomber', 2)\n"
                                                              "UC_Family('Fighter', 3)\n",
         "ShipType 'Bomber' should be defined for all races before using an override for the 'Kesh' race."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same path, so an earlier case's "did not load" report would
        // otherwise satisfy this one's check.
        gReports.clear();
        UnitCaps caps;
        const std::string path = script("broken.lua", c.script);
        {
            QvTest::FatalReportsExpected expected;
            // The counter runs on across cases and tests, so only the difference over this load
            // means anything.
            const uint32_t before = dbFatalReportCount();
            EXPECT_FALSE(caps.LoadUnitCap(path.c_str()));
            EXPECT_EQ(dbFatalReportCount() - before, 1u) << "one report, then the script stops";
        }
        // The path and the message must sit side by side in one report, which ties the message to
        // the script being run.
        EXPECT_TRUE(Reported(path + ": " + c.report)) << "the report names the script";
        EXPECT_TRUE(Reported("the unit caps script " + path + " did not load"));
        // The call after the bad one never ran.
        EXPECT_EQ(caps.GetFamilyUnitCaps(Kesh, Fighter), 0u);
    }
}

TEST_F(LegacyUnitCaps, AShipTypeOverrideNeedsTheTypeForEveryRaceTheFirstAmongThem)
{
    UnitCaps caps;
    // Filled by hand, since UC_ShipType sets a type for every race at once and no script call
    // leaves just one race without it.
    caps.m_shipTypeUnitCaps.assign(3, {});
    caps.m_shipTypeUnitCaps[Kesh][Bomber] = 4;
    caps.m_shipTypeUnitCaps[Vannar][Bomber] = 4;
    {
        QvTest::FatalReportsExpected expected;
        EXPECT_FALSE(caps.UnitCapsShipTypeOverride("Kesh", "Bomber", 1)) << "the first race lacks it";
    }
    EXPECT_TRUE(Reported("ShipType 'Bomber' should be defined for all races before using an override for the 'Kesh' race."));
    // The refused override must not have written its 1 over the 4.
    EXPECT_EQ(caps.GetShipTypeUnitCaps(Kesh, Bomber), 4u);
    // Neutral cannot be overridden itself, but its entry still counts towards "all races". Adding
    // it is the only change before the same call succeeds.
    caps.m_shipTypeUnitCaps[Neutral][Bomber] = 4;
    EXPECT_TRUE(caps.UnitCapsShipTypeOverride("Kesh", "Bomber", 1));
    EXPECT_EQ(caps.GetShipTypeUnitCaps(Kesh, Bomber), 1u);
    EXPECT_EQ(caps.GetShipTypeUnitCaps(Neutral, Bomber), 4u);
}

TEST_F(LegacyUnitCaps, AScriptThatDoesNotRunOrIsMissingDoesNotLoad)
{
    UnitCaps caps;
    // The call is never closed, so this is a syntax error and no cap function runs.
    EXPECT_FALSE(caps.LoadUnitCap(script("syntax.lua", "UC_Family('Fighter',\n").c_str()));
    EXPECT_FALSE(caps.LoadUnitCap("save:missing.lua"));
    // The path is remembered even though the load failed.
    EXPECT_EQ(caps.getLastLoaded(), "save:missing.lua");
    EXPECT_TRUE(caps.m_familyUnitCaps.empty());
}

TEST_F(LegacyUnitCaps, TheProgramsOwnScriptsLoad)
{
    const std::string folder = "data:Scripts\\Unitcaps\\";
    for (const char* name : {"Normal.lua", "Small.lua"}) {
        SCOPED_TRACE(name);
        UnitCaps caps;
        ASSERT_TRUE(caps.LoadUnitCap((folder + name).c_str()));
        // Relies on both enums having no gaps: 3 races by 5 families gives 15 checks for each
        // script.
        for (int32_t race = Neutral; race <= Vannar; ++race) {
            for (int32_t family = Fighter; family <= Utility; ++family)
                EXPECT_GT(caps.GetFamilyUnitCaps(race, family), 0u) << "every family is capped";
        }
    }
    UnitCaps normal;
    ASSERT_TRUE(normal.LoadUnitCap((folder + "Normal.lua").c_str()));
    // UC_Family gives every race the same cap, so 16 against 14 also shows that a race override in
    // the script took effect. The four numbers follow Normal.lua and change with it.
    EXPECT_EQ(normal.GetFamilyUnitCaps(Vannar, Fighter), 16u);
    EXPECT_EQ(normal.GetFamilyUnitCaps(Kesh, Fighter), 14u);
    EXPECT_EQ(normal.GetShipTypeUnitCaps(Vannar, Interceptor), 10u);
    EXPECT_EQ(normal.GetShipTypeUnitCaps(Kesh, Interceptor), 8u);
}

// ---- Saving ----------------------------------------------------------------------------------

class LegacyUnitCapsSave : public LegacyUnitCaps {
protected:
    // The caps' record alone, in a save written to the tests' folder (under "save"); its bytes.
    std::vector<uint8_t> save(UnitCaps& caps, const std::string& name)
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(caps.save(&data, SaveType_Full));
        data.endSaving();
        EXPECT_TRUE(data.writeToDisk(("save:" + name).c_str()));
        const SaveStream* stream = data.getStream();
        // Copied out, as the save data and its stream end with this function.
        return std::vector<uint8_t>(stream->buffer(), stream->buffer() + stream->length());
    }
};

TEST_F(LegacyUnitCapsSave, CapsComeBackAndSaveTheSameBytes)
{
    UnitCaps caps;
    ASSERT_TRUE(caps.LoadUnitCap("data:Scripts\\Unitcaps\\Normal.lua"));
    const std::vector<uint8_t> first = save(caps, "caps.sav");
    UnitCaps loaded;
    {
        SaveGameData data("save:caps.sav", SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(loaded.restore(&data)) << data.refusal();
    }
    EXPECT_EQ(loaded.m_familyUnitCaps, caps.m_familyUnitCaps);
    EXPECT_EQ(loaded.m_shipTypeUnitCaps, caps.m_shipTypeUnitCaps);
    // Equal tables alone would not show a difference in how they are written; the bytes do. The
    // second save has its own name and leaves the first file as it was.
    EXPECT_EQ(save(loaded, "again.sav"), first);
}

TEST_F(LegacyUnitCapsSave, ARecordWithoutTheTablesLeavesTheCapsAsTheyWere)
{
    {
        // A "UnitCaps" chunk that holds no table.
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        // The same token opens and closes the chunk, with only a line break between.
        data.getStream()->writeToken("UnitCaps");
        data.getStream()->writeNewLine();
        data.getStream()->writeToken("UnitCaps");
        data.getStream()->writeNewLine();
        data.endSaving();
        ASSERT_TRUE(data.writeToDisk("save:bare.sav"));
    }
    UnitCaps caps;
    // A cap of 2 set beforehand can be told from the default of 0, so the last check shows that
    // restore did not empty the table.
    ASSERT_TRUE(caps.LoadUnitCap(script("caps.lua", "UC_Family('Capital', 2)\n").c_str()));
    SaveGameData data("save:bare.sav", SM_Read, SST_ReadFile, SSWM_BinaryLines);
    // Missing tables are no reason for refusal: restore still reports success.
    ASSERT_TRUE(caps.restore(&data)) << data.refusal();
    EXPECT_EQ(caps.GetFamilyUnitCaps(Vannar, Capital), 2u);
}

TEST_F(LegacyUnitCapsSave, MoreRacesThanTheGameHasAreRefusedNamingTheFile)
{
    UnitCaps caps;
    ASSERT_TRUE(caps.LoadUnitCap(script("caps.lua", "UC_Family('Capital', 2)\n").c_str()));
    // Only the file is wanted here. The family call gave its table three races, which is the count
    // the record carries.
    save(caps, "three.sav");
    // A game of two races reads the record of three.
    Race::SetRaces({"Neutral", "Kesh"});
    UnitCaps loaded;
    // The 1 tells the outcomes apart at the end: 2 would mean the file's table was taken, 0 that
    // the old one was emptied, and 1 that nothing was touched.
    loaded.m_familyUnitCaps.assign(2, {{Capital, 1}});
    const std::string path = "save:three.sav";
    SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    EXPECT_FALSE(loaded.restore(&data));
    EXPECT_TRUE(data.refused());
    // The refusal text carries both the path and the two race counts.
    EXPECT_NE(data.refusal().find(path + ": load refused"), std::string::npos) << data.refusal();
    EXPECT_NE(data.refusal().find("the unit caps name 3 races, the race list holds 2"), std::string::npos)
        << data.refusal();
    EXPECT_EQ(loaded.GetFamilyUnitCaps(Kesh, Capital), 1u) << "the refused table is not taken";
}

}  // namespace
