// Races over data folders the tests write: discovery without filtering, the reserved id 0, the
// order by sort key then symbolic name (and discovery order for races without a key), defaults of
// missing keys, base and game-mode additions, random pseudo-races resolved, and unit caps read from
// the rules and then the races (limits capped at 250, a race overriding the rules for itself only,
// show modes, bad family names and indices).
#include <gtest/gtest.h>

#include <strings.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

class RaceTest : public ::testing::Test {
protected:
    void SetUp() override { Race::Reset(); }
    void TearDown() override { Race::Reset(); }
    // A race file names its race after the file (the folder listing gives names in its own case);
    // files in a race's folders are written as they are.
    void File(const std::string& relative, const std::string& text)
    {
        const bool raceFile = relative.find('/') == std::string::npos;
        const std::string named = raceFile && text.find("Symbolic_Name") == std::string::npos
                                      ? "Symbolic_Name = \"" + relative.substr(0, relative.size() - 4) + "\"\n" + text
                                      : text;
        m_data.Write("Scripts/Races/" + relative, named);
    }
    // Whether a trace holds the text, without regard to case.
    static bool Traced(const SimKit::Diagnostics& diagnostics, std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (std::string line : diagnostics.lines()) {
            for (char& c : line)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Race::GetRaceCount(); ++i)
            names.push_back(Race::GetRaceName(i, "-"));
        return names;
    }

    StaticDataTest::DataFolder m_data;
};

std::string SortKey(float key)
{
    return "Number_Properties = { cfg_race_index_sort = " + std::to_string(key) + " }\n";
}

}  // namespace

TEST_F(RaceTest, NothingIsListedBeforeTheFirstFilter)
{
    m_data.Write("Scripts/Races/Alpha.lua", "");
    EXPECT_EQ(Race::GetRaceCount(), 0) << "discovered, not listed";
    EXPECT_EQ(Race::GetIdFromName("Alpha"), 0);
    EXPECT_FALSE(Race::IsFiltered());
    Race::ReFilter("", "", nullptr, nullptr);
    EXPECT_EQ(Race::GetRaceCount(), 2);
    EXPECT_EQ(strcasecmp(Race::GetRaceName(1, ""), "Alpha"), 0) << "named after its file";
    EXPECT_EQ(Race::GetIdFromName("alpha"), 1) << "names by their tag CRC, without regard to case";
    EXPECT_EQ(Race::GetRaceName(0, "reserved"), std::string("reserved")) << "index 0 names no race";
}

// An empty race file (or one of comments only) is taken, named after its file, and warned by
// name: it defines no names and no ship types. A file that defines something says nothing.
TEST_F(RaceTest, AnEmptyRaceFileIsTakenAndWarnedByName)
{
    m_data.Write("Scripts/Races/Empty.lua", "");
    m_data.Write("Scripts/Races/Notes.lua", "-- to be written\n\n  -- soon\n");
    File("Whole.lua", SortKey(1));
    SimKit::Diagnostics diagnostics;
    Race::ReFilter("", "", nullptr, nullptr);
    EXPECT_EQ(Race::GetRaceCount(), 4);
    EXPECT_TRUE(Traced(diagnostics, "race file (data:Scripts\\Races\\Empty.lua) is empty"));
    EXPECT_TRUE(Traced(diagnostics, "race file (data:Scripts\\Races\\Notes.lua) is empty"));
    EXPECT_FALSE(Traced(diagnostics, "Whole.lua) is empty"));
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

TEST_F(RaceTest, AFilterOverNoRaceFilesLeavesTheReservedElement)
{
    Race::ReFilter("", "", nullptr, nullptr);
    EXPECT_EQ(Race::GetRaceCount(), 1);
    EXPECT_EQ(Race::ResolveRaceIfRandom(0), 1) << "an empty playable list falls back to 1";
}

// Discovery goes by file name (Alpha, Beta, Delta, Gamma, Zeta); a race without a key takes its
// position when it was appended. Keys: Zeta (named Aardvark) 1, Beta 1, Alpha 2, Delta -> 3,
// Gamma -> 4. Worked order: Aardvark, Beta (key 1 by name), Alpha, Delta, Gamma.
TEST_F(RaceTest, SortedByKeyThenSymbolicName)
{
    File("Zeta.lua", "Symbolic_Name = \"Aardvark\"\n" + SortKey(1));
    File("Alpha.lua", SortKey(2));
    File("Beta.lua", SortKey(1));
    File("Gamma.lua", "");
    File("Delta.lua", "");
    Race::ReFilter("", "", nullptr, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"-", "Aardvark", "Beta", "Alpha", "Delta", "Gamma"}));
    EXPECT_EQ(Race::GetIdFromName("Zeta"), 0) << "the symbolic name replaced the file's";
    EXPECT_EQ(Race::GetIdFromName("Aardvark"), 1);
    for (int id = 1; id < Race::GetRaceCount(); ++id)
        EXPECT_EQ(Race::GetIdFromName(Race::GetRaceName(id, "")), id) << "never 0 for a listed race";
}

TEST_F(RaceTest, DefaultsPrefixesAndBadIds)
{
    File("Plain.lua", "");
    File("Short.lua", "Prefix = \"abc\"\n" + SortKey(2));
    File("Full.lua", "Prefix = \"kpr_\"\nDisplay_Name = \"Keepers\"\nTags = \"space,old\"\n" + SortKey(3));
    Race::ReFilter("", "", nullptr, nullptr);
    ASSERT_EQ(Names(), (std::vector<std::string>{"-", "Plain", "Short", "Full"}));
    struct Case {
        int id;
        const char* prefix;
        uint32_t hash;
    } const cases[] = {
        {1, "UNK_", 0x554E4B5Fu},  // 'U' 'N' 'K' '_'
        {2, "abc", 0u},            // three characters: no hash
        {3, "kpr_", 0x4B50525Fu},  // upper-cased, first character highest
        {0, "none", 0u},
        {4, "none", 0u},
        {-1, "none", 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(Race::GetRacePrefix(c.id, "none")), c.prefix) << c.id;
        EXPECT_EQ(Race::GetRaceHash(c.id), c.hash) << c.id;
    }
    EXPECT_TRUE(Race::GetRaceTag(3, "old"));
    EXPECT_FALSE(Race::GetRaceTag(1, "old"));
    EXPECT_FALSE(Race::GetRaceIsPlayable(3));
    float value = -7.0f;
    EXPECT_FALSE(Race::GetRaceNumProp(9, "cfg_race_index_sort", value));
    EXPECT_FALSE(Race::GetRaceNumProp(1, "missing", value));
    EXPECT_EQ(value, -7.0f) << "kept when not found";
    EXPECT_TRUE(Race::GetRaceNumProp(3, "CFG_RACE_INDEX_SORT", value));
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(Race::GetHyperspaceEffectTime(2), 0.0f);
}

// Properties come from the race file, its "Props" folder and the game mode's "Props" folder;
// tags likewise. A game-mode addition applies only while that mode is filtered.
TEST_F(RaceTest, BaseAndGameModeAdditions)
{
    File("Alpha.lua", SortKey(1));
    File("Beta.lua", SortKey(2));
    File("Alpha/Props/build.lua", "String_Properties = { path_build = \"data:build/alpha.lua\" }\n");
    File("Alpha/Tags/more.lua", "Tags = \"extra\"\n");
    File("Alpha/Skirmish/Props/sort.lua", "Number_Properties = { cfg_race_index_sort = 5 }\n");
    File("Beta/Skirmish/Tags/mode.lua", "Tags = \"modal\"\n");
    Race::ReFilter("", "", nullptr, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"-", "Alpha", "Beta"}));
    std::string path;
    EXPECT_TRUE(Race::GetRaceStrProp(1, "path_build", path));
    EXPECT_EQ(path, "data:build/alpha.lua");
    EXPECT_TRUE(Race::GetRaceTag(1, "extra"));
    EXPECT_FALSE(Race::GetRaceTag(2, "modal"));
    Race::ReFilter("Skirmish", "Skirmish", nullptr, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"-", "Beta", "Alpha"}));
    EXPECT_TRUE(Race::GetRaceTag(1, "modal"));
    Race::ReFilter("", "", nullptr, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"-", "Alpha", "Beta"})) << "the mode's additions are gone";
}

// A random pseudo-race picks among the playable real races its tags allow; one whose pass tags
// match none resolves to race 1.
TEST_F(RaceTest, RandomRacesResolve)
{
    const std::string playable = "Number_Properties = { cfg_race_is_playable = 1, cfg_race_index_sort = ";
    File("Old.lua", "Tags = \"ancient\"\n" + playable + "1 }\n");
    File("New.lua", "Tags = \"modern\"\n" + playable + "2 }\n");
    File("Any.lua", "String_Properties = { cfg_race_random_tags_pass = \"modern\" }\n"
                    "Number_Properties = { cfg_race_is_random = 1, cfg_race_is_playable = 1, cfg_race_index_sort = 3 }\n");
    File("Odd.lua", "String_Properties = { cfg_race_random_tags_pass = \"alien\" }\n"
                    "Number_Properties = { cfg_race_is_random = 1, cfg_race_is_playable = 1, cfg_race_index_sort = 4,"
                    " cfg_race_select_weight = 0.5 }\n");
    Race::ReFilter("", "", nullptr, nullptr);
    ASSERT_EQ(Names(), (std::vector<std::string>{"-", "Old", "New", "Any", "Odd"}));
    EXPECT_EQ(Race::ResolveRaceIfRandom(3), 2) << "the only modern race";
    EXPECT_EQ(Race::ResolveRaceIfRandom(4), 1) << "no alien race: race 1";
    EXPECT_EQ(Race::ResolveRaceIfRandom(1), 1);
    EXPECT_EQ(Race::ResolveRaceIfRandom(99), 1);
    // Slot 0: the random race of greatest weight (Any, 1.0 against 0.5), then its pick.
    EXPECT_EQ(Race::ResolveRaceIfRandom(0), 2);
    const unsigned long real[] = {1, 2};
    const unsigned long mixed[] = {1, 4, 2};
    const unsigned long none[] = {0, 7};
    EXPECT_EQ(Race::ResolveFilteredRace(real, 2), 1) << "equal weights: the first";
    EXPECT_EQ(Race::ResolveFilteredRace(mixed, 3), 4) << "a random race wins";
    EXPECT_EQ(Race::ResolveFilteredRace(none, 2), 0);
}

namespace {

// Two races, a rules folder and families "Fighter" and "Frigate"; the world made after them.
class UnitCapsTest : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        FamilyList& caps = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps);
        for (const char* name : {"Fighter", "Frigate"}) {
            if (!caps.DoesExist(name, false))
                caps.AddFamily(name);
        }
        m_fighter = caps.GetFamilyIndex("Fighter", false, true);
        m_frigate = caps.GetFamilyIndex("Frigate", false, true);
        File("Alpha.lua", SortKey(1));
        File("Beta.lua", SortKey(2));
    }
    UnitCaps& Load(const char* rulesPaths, const char* file)
    {
        m_world.reset();
        m_world = std::make_unique<SimKit::World>(3);
        GameSettings::Instance()->setRules("Kit", 0, rulesPaths);
        UnitCaps& caps = universe->getUnitCaps();
        caps.LoadUnitCap(file);
        caps.SetPlayerCount(static_cast<int32_t>(universe->getPlayerCount()));
        return caps;
    }
    void TearDown() override
    {
        m_world.reset();
        RaceTest::TearDown();
    }
    void Rules(const std::string& relative, const std::string& text) { m_data.Write("Scripts/Rules/" + relative, text); }

    std::unique_ptr<SimKit::World> m_world;
    int32_t m_fighter = -1;
    int32_t m_frigate = -1;
};

}  // namespace

TEST_F(UnitCapsTest, RulesThenRacesAndTheCap)
{
    Rules("Kit/UnitCaps/Default.lua",
          "supplyLimit(\"Fighter\", 300)\nsupplyLimit(\"Frigate\", 10)\nsupplyLimit(\"Nothing\", 5)\n"
          "supplyShow(\"Fighter\", \"NEVER\")\nsupplyShow(\"Frigate\", \"sometimes\")\nsupplyDesc(\"Frigate\", \"Frigates\")\n"
          "supplyIndent(\"Frigate\", 2)\n");
    Rules("Kit/UnitCaps/Small.lua", "supplyLimit(\"Frigate\", 12)\n");
    Rules("More/UnitCaps/Small.lua", "supplyLimit(\"Frigate\", 14)\nsupplyShow(\"Frigate\", \"always\")\n");
    File("Beta/UnitCaps/Default.lua", "supplyLimit(\"Frigate\", 4)\n");
    File("Beta/UnitCaps/Extra.lua", "supplyLimit(\"Frigate\", 99)\n");
    SimKit::Diagnostics diagnostics;
    UnitCaps& caps = Load("Kit,More", "Small.lua");
    ASSERT_EQ(caps.getRaceCount(), 3);
    // World players: 0 and 2 are Alpha (1), 1 is Beta (2).
    struct Case {
        int32_t player;
        int32_t family;
        float limit;
    } const cases[] = {
        {0, 0, 250.0f},  // 300 capped
        {0, 1, 14.0f},   // Default 10, Kit's Small 12, More's Small 14, in that order
        {1, 0, 250.0f},
        {1, 1, 4.0f},    // Beta's own Default after every rules file; Extra.lua is not asked for
        {2, 1, 14.0f},
        {0, 2, 0.0f},    // the family count: no such family
        {0, -1, 0.0f},
    };
    for (const Case& c : cases) {
        const int32_t family = c.family == 0 ? m_fighter : c.family == 1 ? m_frigate : c.family;
        EXPECT_EQ(caps.GetPlayerSupply(universe->getPlayer(c.player), family), c.limit) << c.player << ", " << c.family;
    }
    EXPECT_EQ(caps.GetPlayerSupply(nullptr, m_fighter), 0.0f);
    EXPECT_TRUE(diagnostics.contains("could not find family Nothing"));
    const Family* fighter = caps.GetPlayerFamilyDef(universe->getPlayer(0), m_fighter);
    const Family* frigate = caps.GetPlayerFamilyDef(universe->getPlayer(0), m_frigate);
    ASSERT_NE(fighter, nullptr);
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(fighter->show, Family::ShowNever);
    EXPECT_EQ(frigate->show, Family::ShowAlways) << "More's file came last";
    EXPECT_EQ(frigate->stringParam, "Frigates");
    EXPECT_EQ(frigate->indent, 2);
    EXPECT_EQ(caps.GetPlayerFamilyDef(universe->getPlayer(0), 2), nullptr);

    // A player whose race is beyond the list gets only its own addition, which is 0.
    universe->getPlayer(2)->m_raceID = 3;
    EXPECT_EQ(caps.GetPlayerSupply(universe->getPlayer(2), m_frigate), 0.0f);
}

TEST_F(UnitCapsTest, ShowModesAndMissingFiles)
{
    struct Case {
        const char* mode;
        int32_t show;
    } const cases[] = {{"never", 2}, {"NEVER", 2}, {"Always", 1}, {"always", 1}, {"sometimes", 0}, {"", 0}};
    for (const Case& c : cases) {
        Rules("Kit/UnitCaps/Default.lua", "supplyShow(\"Fighter\", \"always\")\nsupplyShow(\"Fighter\", \"" +
                                              std::string(c.mode) + "\")\n");
        UnitCaps& caps = Load("Kit", "Normal.lua");
        EXPECT_EQ(caps.GetPlayerFamilyDef(universe->getPlayer(0), m_fighter)->show, c.show) << c.mode;
    }
    // No unit-cap file anywhere: every limit 0.
    UnitCaps& caps = Load("Nowhere", "Normal.lua");
    EXPECT_EQ(caps.GetPlayerSupply(universe->getPlayer(0), m_frigate), 0.0f);
    EXPECT_EQ(caps.getLoadedFile(), "Normal.lua");
}

// A race or unit-cap file that does not load is named in the trace and left out; the rest loads.
TEST_F(UnitCapsTest, FilesThatFailAreTracedAndLeftOut)
{
    File("Broken.lua", "Prefix = = \"no\"\n");
    File("Alpha/Props/bad.lua", "Number_Properties = {\n");
    Rules("Kit/UnitCaps/Default.lua", "supplyLimit(\"Frigate\", 8)\n");
    Rules("Kit/UnitCaps/Normal.lua", "supplyLimit(\"Frigate\", \n");
    QvTest::FatalReportsExpected reports;
    SimKit::Diagnostics diagnostics;
    UnitCaps& caps = Load("Kit", "Normal.lua");
    EXPECT_TRUE(Traced(diagnostics, "Scripts\\Races\\Broken.lua) does not load"));
    EXPECT_TRUE(Traced(diagnostics, "Alpha\\Props\\bad.lua) does not load"));
    EXPECT_TRUE(Traced(diagnostics, "Kit\\UnitCaps\\Normal.lua) does not load"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"-", "Alpha", "Beta"}));
    EXPECT_EQ(caps.GetPlayerSupply(universe->getPlayer(1), m_frigate), 8.0f) << "the good file's limit stands";
}
