// A level started from the command line without the front end: the game settings it fills (slots,
// names, teams, races), the profile it makes sure of, and the levels it refuses; the slot
// arithmetic of the game settings it relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// What one slot of the game settings should hold.
struct SlotWant {
    int32_t type;
    std::u16string name;
    // Computer players made by the lobby's filling carry the host's id here, as the auto-fill test
    // shows.
    uint64_t networkID;
    // Counted from 0; -1 stands for a slot without a team.
    int32_t team;
    // A race id counted from 1, which is also what a slot holds when nothing has chosen a race.
    uint32_t race;
};

void ExpectSlots(const GameSettings& settings, const std::vector<SlotWant>& want)
{
    // Checked first and fatally, so the loop reads no slot that the settings do not have.
    ASSERT_EQ(settings.getMaxPlayers(), want.size());
    for (uint32_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const GamePlayerInfo& info = *settings.GetGPInfoFromPlayerID(i);
        EXPECT_EQ(info.slotType, want[i].type);
        EXPECT_EQ(info.GetName(), want[i].name);
        EXPECT_EQ(info.networkID, want[i].networkID);
        EXPECT_EQ(info.team, want[i].team);
        EXPECT_EQ(info.race, want[i].race);
    }
}

// A data folder ("data:") with one level list: a four-player level whose slots name races
// (the third none), and levels that are missing, broken or give no number of players.
class LevelStartTest : public AppTest::Fixture {
protected:
    // Clears the singletons, writes the files, sets the aliases and only then starts the profiles,
    // rules and races. The order matters because those last steps work on the folders and files
    // prepared before them.
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        // These objects belong to the process, not to the fixture, so whatever an earlier test
        // left in them would still be there.
        CmdLine::Shutdown();
        LevelManager::Shutdown();
        GameSettings::Shutdown();
        GameOptions::Shutdown();
        PlayerProfileMan::Instance()->ClearProfiles();
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        AppObj::Instance()->Request(AppObj::Request_None);  // the start made at construction
        const std::string levels = m_dir / "LevelData/Multiplayer";
        QvTest::MakeFolders(levels + "/Maps");
        // The root is escaped twice, once for C++ and once for Lua: four backslashes here are two
        // in the file and one in the path that Lua yields. "Missing" is listed on purpose without
        // a level file being written for it.
        QvTest::WriteFile(levels + "/test.levels",
                          "Root = \"data:LevelData\\\\Multiplayer\\\\Maps\"\n"
                          "LevelList = {\n"
                          "  { Name = \"Crossing\", MaxPlayers = 4 },\n"
                          "  { Name = \"Missing\", MaxPlayers = 2 },\n"
                          "  { Name = \"Broken\", MaxPlayers = 2 },\n"
                          "  { Name = \"Uncounted\", MaxPlayers = 2 },\n"
                          "  { Name = \"Crowded\", MaxPlayers = 2 },\n"
                          "}\n");
        // The player table is indexed from 0, like the slots. The names lead to races 2, 3 and 4
        // for slots 0, 1 and 3.
        QvTest::WriteFile(levels + "/Maps/Crossing.level",
                          "maxPlayers = 4\n"
                          "player = {}\n"
                          "player[0] = { id = 0, raceName = \"Race2\" }\n"
                          "player[1] = { id = 1, raceName = \"Race3\" }\n"
                          "player[2] = { id = 2 }\n"
                          "player[3] = { id = 3, raceName = \"Race4\" }\n");
        // Races are numbered from 1 in the order of their names: the four files make "Race2" race 2.
        for (int race = 1; race <= 4; ++race) {
            const std::string name = "Race" + std::to_string(race);
            QvTest::WriteFile(m_dir / ("Scripts/Races/" + name + ".lua"),
                              "Symbolic_Name = \"" + name + "\"\nPrefix = \"RC" + std::to_string(race) + "_\"\n");
        }
        // The rules the command line's starts play under (the catalogue's default).
        QvTest::WriteFile(m_dir / "Scripts/Rules/Deathmatch.lua", "GameRulesName = \"Deathmatch\"\nGameSetupOptions = {}\n");
        // Three ways to be unusable: Broken never closes its table and so does not parse,
        // Uncounted parses but has no maxPlayers, and Crowded asks for 9 where the settings have
        // at most 8 slots.
        QvTest::WriteFile(levels + "/Maps/Broken.level", "maxPlayers = 2\nplayer = {\n");
        QvTest::WriteFile(levels + "/Maps/Uncounted.level", "player = {}\n");
        QvTest::WriteFile(levels + "/Maps/Crowded.level", "maxPlayers = 9\n");
        // The aliases are given folders with backslashes, so the separators of the temporary path
        // are turned round first: /tmp/a becomes \tmp\a. The same is done for the other two
        // folders.
        std::string folder = m_dir.Path();
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        FilePath::RemoveAllAliases();
        // The data folder is opened for reading only, while "bin" below is opened for writing too
        // because scenarios are saved there.
        ASSERT_TRUE(FilePath::AddAlias("data", "test", 100, FilePathHD::Create(folder.c_str(), SM_Read), false));
        QvTest::MakeFolders(m_bin / "SCENARIOS");
        std::string bin = m_bin.Path();
        for (char& c : bin)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("bin", "test", 100, FilePathHD::Create(bin.c_str(), SM_ReadWrite), false));
        // The profiles in a folder of the test's own.
        std::string profiles = m_profiles.Path();
        for (char& c : profiles)
            c = c == '/' ? '\\' : c;
        // Has to be set before Init, so that the manager starts on the temporary folder and not on
        // the default one.
        PlayerProfileMan::s_profilesFolder = profiles;
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        GameRulesLibrary::Startup();
        Race::Reset();
    }
    // Undoes SetUp, including the static profiles folder, which would otherwise go on naming a
    // temporary folder in later tests. The temporary folders are members and outlast this method.
    void TearDown() override
    {
        AppObj::Instance()->Request(AppObj::Request_None);
        CmdLine::Shutdown();
        LevelManager::Shutdown();
        GameSettings::Shutdown();
        PlayerProfileMan::Instance()->ClearProfiles();
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        Race::Reset();
        GameRulesLibrary::Shutdown();
        FilePath::RemoveAllAliases();
        AppTest::Fixture::TearDown();
    }
    // Replaces the whole command line with one option and starts from it. Reports and calls are
    // cleared first, so later checks see those of this start alone. The pending request is not
    // cleared: a second start in the same test still sees the first one's.
    bool Start(const char* option, const char* value)
    {
        CmdLine::Shutdown();
        CmdLine::Add(option, value);
        AppTest::Reports().clear();
        AppTest::Calls().clear();
        return AppObj::Instance()->StartGameUsingCmdLineOptions();
    }

    QvTest::TempDir m_dir;
    QvTest::TempDir m_bin;
    QvTest::TempDir m_profiles;
};

TEST_F(LevelStartTest, TheLevelGetsTheLocalHumanAndComputerPlayersWithItsRaces)
{
    // The name is given with its extension here and without it in other tests; both find the
    // level.
    ASSERT_TRUE(Start("load", "Crossing.level")) << AllReports();
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);
    EXPECT_EQ(CallsOf("SpaghettiFrontEnd::LoadScreenMaps").size(), 1u);
    ASSERT_NE(GameOptions::i(), nullptr) << "the default rules loaded";
    // MD5Compare gives 0 for equal hashes, so this says that the loaded options and the settings
    // are of the same rules.
    EXPECT_EQ(MD5Compare(GameOptions::i()->GetRules(), GameSettings::Instance()->getGameRules()), 0);

    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->getLevelDesc(false), nullptr);
    // The list's root joined with the level's name and extension, with single backslashes after
    // both rounds of escaping.
    EXPECT_EQ(settings->getLevelDesc(false)->path, "data:LevelData\\Multiplayer\\Maps\\Crossing.level");
    EXPECT_EQ(settings->getRulesFormat(), GameSettings::RF_SKIRMISH) << "a local game";
    EXPECT_STRCASEEQ(settings->getRulesName().c_str(), "Deathmatch");
    EXPECT_EQ(settings->GetLocalPlayerIndex(), 0);

    // With no profile at all, "CmdLineFE" is made and current, and the human plays under it.
    ASSERT_EQ(PlayerProfileMan::Instance()->ProfileGetCount(), 1u);
    ASSERT_NE(PlayerProfileMan::Instance()->GetCurrentProfile(), nullptr);
    EXPECT_EQ(PlayerProfileMan::Instance()->GetCurrentProfile()->GetName(), L"CmdLineFE");
    EXPECT_TRUE(QvTest::Exists(m_profiles / "Profile1/name.dat")) << "made on disk";

    // Race ids as the race table numbers them (Race1 is 1); slot 2's level entry names none, so
    // it keeps the default race.
    ExpectSlots(*settings, {
                               {GameSettings::PST_Human, u"CmdLineFE", 0, 0, 2},
                               {GameSettings::PST_Computer, u"CPU1", 0, 1, 3},
                               {GameSettings::PST_Computer, u"CPU2", 0, 2, 1},
                               {GameSettings::PST_Computer, u"CPU3", 0, 3, 4},
                           });
    // The report uses the level's name from the list, not the "Crossing.level" that was typed.
    EXPECT_TRUE(Reported("starting the level 'Crossing'")) << AllReports();
}

TEST_F(LevelStartTest, AnExistingProfileIsKeptOrTheFirstMadeCurrent)
{
    PlayerProfileMan& profiles = *PlayerProfileMan::Instance();
    ASSERT_TRUE(profiles.ProfileCreate(L"Ayla"));
    ASSERT_TRUE(profiles.ProfileCreate(L"Brannoc"));
    // Leaves two profiles on hand and none current, which is the state the first start needs.
    profiles.CurrentProfileClose();

    // None current: the first becomes current, none is made.
    ASSERT_TRUE(Start("load", "Crossing"));
    ASSERT_NE(profiles.GetCurrentProfile(), nullptr);
    EXPECT_EQ(profiles.GetCurrentProfile()->GetName(), L"Ayla");
    EXPECT_EQ(profiles.ProfileGetCount(), 2u);
    // Profile names are wide strings and slot names are UTF-16, hence the different literals for
    // the same name.
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Ayla");

    // One current: kept.
    ASSERT_TRUE(profiles.SetCurrentProfile(std::wstring(L"Brannoc")));
    // The pointer is kept to show that the start leaves the very same object current, not merely
    // one of the same name.
    const PlayerProfile* second = profiles.GetCurrentProfile();
    ASSERT_TRUE(Start("load", "Crossing"));
    EXPECT_EQ(profiles.GetCurrentProfile(), second);
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Brannoc");
}

TEST_F(LevelStartTest, ALevelThatCannotStartIsNamedAndStartsNothing)
{
    struct Case {
        const char* value;
        const char* report;
    };
    // The rows fail at successive steps: finding the name in the list, finding the file, loading
    // it, and reading a usable player count. Missing and out-of-range counts share one report.
    const Case cases[] = {
        {"Elsewhere", "cannot start the level 'Elsewhere' from the command line: no level of that name"},
        {"Missing", "the level file data:LevelData\\Multiplayer\\Maps\\Missing.level does not exist"},
        {"Broken.level", "the level file data:LevelData\\Multiplayer\\Maps\\Broken.level does not load"},
        {"Uncounted", "the level file data:LevelData\\Multiplayer\\Maps\\Uncounted.level gives no number of players"},
        {"Crowded", "the level file data:LevelData\\Multiplayer\\Maps\\Crowded.level gives no number of players"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FALSE(Start("load", c.value));
        // SetUp cleared the request and no start in this loop succeeds, so any other value would
        // come from a refused level.
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
        EXPECT_TRUE(CallsOf("SpaghettiFrontEnd::LoadScreenMaps").empty());
        EXPECT_TRUE(Reported(c.report)) << AllReports();
    }
    // An empty value is no level at all: nothing is restarted or reported.
    GameSettings::Shutdown();
    // Settings and options are both taken down first, so finding them still absent afterwards
    // shows that the empty value stopped the start before it restarted either.
    GameOptions::Shutdown();
    EXPECT_FALSE(Start("load", ""));
    EXPECT_FALSE(GameSettings::Started());
    EXPECT_EQ(GameOptions::i(), nullptr);
}

TEST_F(LevelStartTest, WithoutRulesNoLevelStarts)
{
    // Takes away the library that SetUp started. The settings were shut down there too, so Started
    // stays false unless this start creates them.
    GameRulesLibrary::Shutdown();
    EXPECT_FALSE(Start("load", "Crossing"));
    EXPECT_FALSE(GameSettings::Started());
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
    EXPECT_TRUE(Reported("no game rules")) << AllReports();
}

// A campaign level that no campaign holds starts nothing, and says why.
TEST_F(LevelStartTest, CampaignLevelsAreReportedAndSkipped)
{
    // This option looks for its level in the campaigns and not in the level list; SetUp writes no
    // campaign.
    EXPECT_FALSE(Start("startingLevel", "m01"));
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
    EXPECT_TRUE(Reported("no campaign holds it")) << AllReports();
}

// ---- Scenarios ----

// The slots of the settings as a scenario keeps them.
void ExpectSameSlots(const GameSettings& a, const GameSettings& b)
{
    // A different number of slots ends the comparison, because the loop indexes both settings by
    // the count of the first.
    ASSERT_EQ(a.getMaxPlayers(), b.getMaxPlayers());
    for (uint32_t i = 0; i < a.getMaxPlayers(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const GamePlayerInfo& x = *a.GetGPInfoFromPlayerID(i);
        const GamePlayerInfo& y = *b.GetGPInfoFromPlayerID(i);
        EXPECT_EQ(x.slotType, y.slotType);
        EXPECT_EQ(x.race, y.race);
        EXPECT_EQ(x.team, y.team);
        EXPECT_EQ(x.difficulty, y.difficulty);
        EXPECT_EQ(x.GetName(), y.GetName());
        // Compared as vectors of the three colour bytes, so a mismatch prints the values. The
        // network id is not among the fields compared here.
        EXPECT_EQ(std::vector<uint8_t>(x.teamColour, x.teamColour + 3), std::vector<uint8_t>(y.teamColour, y.teamColour + 3));
        EXPECT_EQ(std::vector<uint8_t>(x.stripeColour, x.stripeColour + 3),
                  std::vector<uint8_t>(y.stripeColour, y.stripeColour + 3));
        EXPECT_EQ(x.badgeLocation, y.badgeLocation);
        EXPECT_EQ(x.GetBadgeName(), y.GetBadgeName());
    }
}

TEST_F(LevelStartTest, AScenarioSavedAndLoadedRestoresTheGame)
{
    ASSERT_TRUE(Start("load", "Crossing"));
    GameSettings* settings = GameSettings::Instance();
    // From here on the settings are given values that a fresh start would not have, so a value
    // lost on the way to the file or back shows up in the comparison.
    settings->m_randomSeed = 4242;
    settings->SetCPUPlayer(1, 3, 1, L"Rival", 0, 2);
    settings->GetGPInfoFromPlayerID(1)->teamColour[0] = 200;
    settings->GetGPInfoFromPlayerID(1)->stripeColour[2] = 17;
    settings->setPlayerBadge(1, 2, "3.tga");
    settings->setPlayerType(2, GameSettings::PST_Closed);
    // The rules define no options, so this 1 is not written to the scenario, and option 0 reads 0
    // after loading.
    settings->setSetting(0u, 1u);
    ASSERT_TRUE(GameSettings::saveScenario("skirmish"));
    ASSERT_TRUE(QvTest::Exists(m_bin / "SCENARIOS/skirmish.lua"));
    // Takes a copy of the settings as a byte image, since the instance itself is about to be shut
    // down.
    const std::vector<uint8_t> saved = [&] {
        std::vector<uint8_t> image(GameSettings::kImageSize);
        settings->writeImage(image.data());
        return image;
    }();
    // A separate object, not the singleton, so it survives the shutdown and serves as the expected
    // state. It is built with the same rules before the image is read in.
    GameSettings kept{settings->getGameRules()};
    kept.readImage(saved.data());

    GameSettings::Shutdown();
    // The settings are gone at this point, so what is checked below has to come from the scenario
    // file.
    ASSERT_TRUE(Start("loadScenario", "skirmish")) << AllReports();
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);
    settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_STRCASEEQ(settings->getRulesName().c_str(), "Deathmatch");
    ASSERT_NE(settings->getLevelDesc(false), nullptr);
    EXPECT_STRCASEEQ(settings->getLevelDesc(false)->name.c_str(), "Crossing");
    EXPECT_EQ(settings->m_randomSeed, 4242u);
    EXPECT_EQ(settings->getOptionValue(0), 0u) << "the rules have no options: none was written";
    EXPECT_TRUE(settings->getOverrideColors());
    // A closed slot keeps only its type; the others come back whole.
    kept.resetPlayer(2);
    // Closed is set after the reset, so it holds whatever type the reset leaves behind.
    kept.setPlayerType(2, GameSettings::PST_Closed);
    // A human's difficulty is not kept; a closed slot's is its constructed 0.
    kept.setDifficulty(0, 0);
    kept.setDifficulty(2, 0);
    ExpectSameSlots(*settings, kept);
}

TEST_F(LevelStartTest, ScenarioFilesThatCannotServeLeaveTheSettingsAlone)
{
    ASSERT_TRUE(Start("load", "Crossing"));
    GameSettings* settings = GameSettings::Instance();
    // A marker: were the settings rebuilt or the slot refilled by a failed load, this name would
    // be gone.
    settings->setPlayerName(0, L"Untouched");
    const std::string folder = m_bin / "SCENARIOS";
    // The first file is valid Lua but names a level that is not in the list; the second breaks off
    // in the middle of its table.
    QvTest::WriteFile(folder + "/elsewhere.lua", "Scenario = { GameRule = \"Deathmatch\", LevelName = \"Nowhere\" }\n");
    QvTest::WriteFile(folder + "/broken.lua", "Scenario = { GameRule = \n");
    // Held until the end of the test, so it covers the loads in the loop below.
    const QvTest::FatalReportsExpected brokenFilesMayBeReported;
    // Besides a file that does not exist and the two bad ones, these are names that are more than
    // a plain file name: a parent folder, an alias prefix, a backslash, and nothing at all.
    for (const char* name : {"absent", "elsewhere", "broken", "../SCENARIOS/elsewhere", "bin:x", "a\\b", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(GameSettings::loadScenario(name));
        // The same pointer as before means that the failed load did not replace the settings.
        EXPECT_EQ(GameSettings::Instance(), settings);
        EXPECT_EQ(settings->GetGPInfoFromPlayerID(0)->GetName(), u"Untouched");
    }
    // A campaign's or a network game's settings are no scenario.
    settings->setMultiplayerType(2);
    EXPECT_FALSE(GameSettings::saveScenario("network"));
    // The refusal comes without leaving a file behind.
    EXPECT_FALSE(QvTest::Exists(folder + "/network.lua"));
}

TEST_F(LevelStartTest, AScenarioIsReadAsFarAsItsSlotsOptionsAndColoursGo)
{
    // Writes 34 options with the values 3, 6, 9 and so on up to 102, two more than the settings
    // take.
    std::string options;
    for (int i = 1; i <= 34; ++i)
        options += std::to_string(i * 3) + ", ";
    // Ten computer players, and an eleventh, closed one in the script below. Player 1 has a team
    // colour that is no number list, and player 2 a stripe with two numbers instead of three; the
    // others' colours have three numbers.
    std::string players;
    for (int i = 1; i <= 10; ++i)
        players += "{ Type = \"ai\", Race = \"Race3\", Team = " + std::to_string(i) + ", Name = \"P" + std::to_string(i) +
                   "\", TeamRGB = \"" + (i == 1 ? "red" : "300,2,3") + "\", StripeRGB = \"" + (i == 2 ? "4,5" : "7,8,9") +
                   "\" },\n";
    QvTest::WriteFile(m_bin / "SCENARIOS/crowd.lua",
                      "Scenario = { GameRule = \"Deathmatch\", RandomSeed = 9, LevelName = \"Crossing\",\n"
                      "  RuleOptions = { " + options + "},\n"
                      "  Players = {\n" + players + "  { Type = \"closed\", Race = \"Nope\" } } }\n");
    ASSERT_TRUE(GameSettings::loadScenario("crowd")) << AllReports();
    EXPECT_EQ(GameSettings::Instance()->getOptionValue(0), 3u);
    // The last option kept is the 32nd, 32 * 3 = 96; the values 99 and 102 are dropped and
    // reported.
    EXPECT_EQ(GameSettings::Instance()->getOptionValue(31), 96u) << "thirty-two options at most";
    EXPECT_TRUE(Reported("crowd.lua: more than 32 rule options")) << AllReports();
    const GameSettings& settings = *GameSettings::Instance();
    // Crossing is a four-player level, so the count follows the scenario's player list, cut from
    // eleven to eight, and not the level.
    EXPECT_EQ(settings.getMaxPlayers(), 8u) << "eight slots at most";
    EXPECT_TRUE(Reported("more than 8 players")) << AllReports();
    const GamePlayerInfo& first = *settings.GetGPInfoFromPlayerID(0);
    EXPECT_EQ(first.slotType, GameSettings::PST_Computer) << "types match without regard to case";
    EXPECT_EQ(first.race, 3u);
    // "red" does not parse as a team colour, which leaves the slot with middle grey.
    EXPECT_EQ(std::vector<uint8_t>(first.teamColour, first.teamColour + 3), (std::vector<uint8_t>{128, 128, 128}));
    EXPECT_EQ(std::vector<uint8_t>(first.stripeColour, first.stripeColour + 3), (std::vector<uint8_t>{7, 8, 9}));
    const GamePlayerInfo& second = *settings.GetGPInfoFromPlayerID(1);
    // 300 is 256 + 44, so its low byte is 44; the 2 and 3 fit as they are.
    EXPECT_EQ(std::vector<uint8_t>(second.teamColour, second.teamColour + 3), (std::vector<uint8_t>{44, 2, 3}))
        << "each number's low byte";
    EXPECT_EQ(std::vector<uint8_t>(second.stripeColour, second.stripeColour + 3), (std::vector<uint8_t>{44, 2, 3}))
        << "a stripe that does not parse takes the team colour";
    EXPECT_EQ(second.GetName(), u"P2");
    EXPECT_EQ(settings.m_randomSeed, 9u);
}

// ---- The game settings' slots ----

class SlotTest : public AppTest::Fixture {
protected:
    // Ends the settings each test started, so that the next one begins without any.
    void TearDown() override
    {
        GameSettings::Shutdown();
        AppTest::Fixture::TearDown();
    }
    // Makes a stand-alone rules hash that needs no rules file. The other 15 bytes are zero, so two
    // such hashes are equal exactly when their first bytes are.
    static MD5Hash Rules(unsigned char first)
    {
        unsigned char bytes[16] = {first};
        return MD5Hash(bytes);
    }
};

TEST_F(SlotTest, ARestartKeepsTheSettingsOfTheSameRulesAndReplacesThemForOthers)
{
    ASSERT_TRUE(GameSettings::Restart(Rules(7), true));
    GameSettings* first = GameSettings::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMaxPlayers(), 8u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(first->getPlayerType(i), GameSettings::PST_Open) << i;
    // Marks the settings: the name survives as long as the object is kept, and is gone once it is
    // replaced.
    first->addPlayer(0, 5, GameSettings::PST_Human, L"Kept");

    EXPECT_TRUE(GameSettings::Restart(Rules(7), true));
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Kept") << "same rules: kept";
    EXPECT_TRUE(GameSettings::Restart(MD5Hash(), true));
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Kept") << "no rules: the current ones";
    EXPECT_TRUE(GameSettings::Restart(Rules(8), true));
    EXPECT_EQ(GameSettings::Instance()->getPlayerType(0), GameSettings::PST_Open) << "other rules: new settings";
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"");
}

TEST_F(SlotTest, SlotCountsTeamsAndNames)
{
    GameSettings::Restart(Rules(1), true);
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(4);
    settings.setPlayerTeam(0, 0);
    settings.setPlayerTeam(1, 2);
    // The lowest free team is chosen. Slots 2 and 3 still have team -1, which takes no number
    // away.
    EXPECT_EQ(settings.findUnusedTeam(), 1) << "teams 0, 2 and -1 taken";
    settings.setPlayerTeam(2, 1);
    settings.setPlayerTeam(3, 3);
    // With teams 0, 2, 1 and 3 in use the answer goes past the number of slots.
    EXPECT_EQ(settings.findUnusedTeam(), 4);

    // Shrinking resets the slots dropped; growing adds open ones.
    settings.setPlayerRace(3, 6);
    // Slot 3 has race 6 and team 3 when it is dropped; after growing again it shows race 1 and
    // team -1, so nothing of the old slot comes back.
    settings.setMaxPlayers(2);
    EXPECT_EQ(settings.getMaxPlayers(), 2u);
    settings.setMaxPlayers(4);
    EXPECT_EQ(settings.getPlayerType(3), GameSettings::PST_Open);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(3)->race, 1u);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(3)->team, -1);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(1)->team, 2) << "slots kept are untouched";

    // A name is cut at 32 characters; the slot's old team counts when a team is chosen.
    settings.setPlayerTeam(2, 1);
    settings.addPlayer(2, 9, GameSettings::PST_Computer, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // 36 characters go in and 31 come out, which together with a terminating null makes 32.
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(2)->GetName(), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // Had the slot's own team been released before the choice, the answer would be 1, the lowest
    // free number.
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(2)->team, 3) << "0, 1 (its own) and 2 taken, 3 open again";
    // A null name is accepted and leaves the name empty.
    settings.addPlayer(3, 0, GameSettings::PST_Human, nullptr);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(3)->GetName(), u"");
    settings.addPlayer(7, 0, GameSettings::PST_Human, L"beyond");  // past the slots: nothing
    EXPECT_EQ(settings.getMaxPlayers(), 4u);
}

TEST_F(SlotTest, TheAutoFillMakesOpenSlotsComputerPlayersAndLeavesTheOthers)
{
    GameSettings::Restart(Rules(2), true);
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(5);
    // The first player added gets team 0, since no team is in use yet. Its id 77 is the one the
    // filled slots take over later.
    settings.addPlayer(0, 77, GameSettings::PST_Computer, L"Host");  // slot 0 becomes human
    settings.setPlayerType(2, GameSettings::PST_Closed);
    // Added before the filling, so it takes team 1, and the computer players get what is left: 2
    // for slot 1 and 3 for slot 4.
    settings.addPlayer(3, 12, GameSettings::PST_Human, L"Guest");
    Lobby_AutoFillGameSettings();

    // No profile: slot 0 keeps its name. Guest took team 1 when added (slot 0 held team 0). No
    // level: the races stay.
    ExpectSlots(settings, {
                              {GameSettings::PST_Human, u"Host", 77, 0, 1},
                              {GameSettings::PST_Computer, u"CPU1", 77, 2, 1},
                              {GameSettings::PST_Closed, u"", 0, -1, 1},
                              {GameSettings::PST_Human, u"Guest", 12, 1, 1},
                              {GameSettings::PST_Computer, u"CPU4", 77, 3, 1},
                          });

    // Without a level the races stay; without settings nothing happens.
    Lobby_AutoSetRaceFromLevel();
    // The last use of settings: it refers to the singleton, which the next line destroys. The two
    // calls after that only have to return.
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(4)->race, 1u);
    GameSettings::Shutdown();
    Lobby_AutoFillGameSettings();
    Lobby_AutoSetRaceFromLevel();
}

}  // namespace
