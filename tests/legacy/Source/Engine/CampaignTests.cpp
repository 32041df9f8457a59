// The legacy campaign over descriptions, levels and profiles each test writes: the mission
// functions and the steps of a campaign game (pre-load, post-level), the profile's progress, the
// resume from a saved game, the fleet files a campaign without progress drops, the missions' team
// colours' reading, the campaign's chunk saved and restored, and the bad descriptions' reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A level description of three players: player 1 of race 2, player 2 without a race.
constexpr const char* kLevel =
    "maxPlayers = 3\nplayer = {}\n"
    "player[0] = { id = 0, name = \"A\", resources = 0, raceID = 1 }\n"
    "player[1] = { id = 1, name = \"B\", resources = 0, raceID = 2 }\n"
    "player[2] = { id = 2, name = \"C\", resources = 0, raceID = 0 }\n";

// Two entries that only run their preload, then two missions; the functions leave their traces in
// the globals `order` and `outcome`.
constexpr const char* kDescription =
    "displayName = \"Demo campaign\"\n"
    "order = \"\"\noutcome = \"\"\n"
    "Mission = {\n"
    "  { directory = \"Intro\", level = \"\", preload = function() order = order .. \"a\" end },\n"
    "  { directory = \"Brief\", level = \"\", preload = function() order = order .. \"b\" end },\n"
    "  { directory = \"M01\", level = \"M01.level\", displayName = \"First\",\n"
    "    loadingScreenTitle = \"MISSION 1\",\n"
    "    preload = function() order = order .. \"c\" end,\n"
    "    postload = function() order = order .. \"p\" end,\n"
    "    postlevel = function(won) if won then outcome = outcome .. \"W\" else outcome = outcome .. \"L\" end end },\n"
    "  { directory = \"M02\", level = \"M02.level\" },\n"
    "}\n";

int gStarts = 0;
std::vector<std::string> gLoads;
void CountStart() { ++gStarts; }
void RecordLoad(const std::string& file) { gLoads.push_back(file); }

class LegacyCampaign : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        std::filesystem::create_directories(m_player / "Campaign/demo");
        m_data.emplace("data", m_dataDir.Path());
        m_playerAlias.emplace("player", m_player.Path());
        Write("LevelData/Campaign/demo.campaign", kDescription);
        Write("LevelData/Campaign/demo/M01/M01.level", kLevel);
        Write("LevelData/Campaign/demo/M02/M02.level", kLevel);
        PlayerProfileMan::Instance()->SetCurrentProfile(&m_profile);
        GameSettings::Shutdown();
        GameSettings::Replace(MD5Hash());
        LevelManager::Restart("data:LevelData\\Multiplayer\\", "profiles:levels\\");
        CampaignMan::Initialize();
        gStarts = 0;
        gLoads.clear();
        Campaign::s_requestGame = &CountStart;
        Campaign::s_requestLoad = &RecordLoad;
        Campaign::s_restartSettings = &GameSettings::Restart;
    }
    void TearDown() override
    {
        Campaign::s_requestGame = nullptr;
        Campaign::s_requestLoad = nullptr;
        Campaign::s_restartSettings = nullptr;
        CampaignMan::Shutdown();
        LevelManager::Shutdown();
        GameSettings::Shutdown();
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        m_playerAlias.reset();
        m_data.reset();
        AppTest::Fixture::TearDown();
    }

    void Write(const std::string& relative, const std::string& text) const { QvTest::WriteFile(m_dataDir / relative, text); }
    std::string Global(const char* name) const
    {
        std::string text;
        Campaign::Instance()->GetState()->GetString(name, text);
        return text;
    }
    double Progress(const char* key, double absent = -1.0)
    {
        LuaConfig& fields = m_profile.GetFields();
        if (fields.GetType("demo") != LuaConfig::LT_Table)
            return absent;
        fields.PushTable("demo");
        double value = absent;
        fields.GetNumber(key, value);
        fields.PopTable();
        return value;
    }
    std::string ProgressText(const char* key)
    {
        LuaConfig& fields = m_profile.GetFields();
        std::string value = "<none>";
        if (fields.GetType("demo") != LuaConfig::LT_Table)
            return value;
        fields.PushTable("demo");
        fields.GetString(key, value);
        fields.PopTable();
        return value;
    }
    void SetProgress(const char* key, double value)
    {
        LuaConfig& fields = m_profile.GetFields();
        fields.PushTableEx("demo");
        fields.SetNumber(key, value);
        fields.PopTable();
    }
    void SetProgressText(const char* key, const char* value)
    {
        LuaConfig& fields = m_profile.GetFields();
        fields.PushTableEx("demo");
        fields.SetString(key, value);
        fields.PopTable();
    }

    QvTest::TempDir m_dataDir;
    QvTest::TempDir m_player;
    std::optional<QvTest::AliasFolder> m_data;
    std::optional<QvTest::AliasFolder> m_playerAlias;
    PlayerProfile m_profile{L"Tester"};
};

// The road through a campaign: the start from a fresh profile at mission 1, whose entry and the
// next only run their preloads at the first pre-load, which sets up the first mission with a
// level; its post-level hook, progress and fleet when won; the last mission won ends the campaign.
TEST_F(LegacyCampaign, TheMissionsRunTheirHooksAndTheProfileFollowsTheProgress)
{
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("Demo"));
    Campaign& campaign = *Campaign::Instance();
    EXPECT_EQ(campaign.GetCampaignName(), "demo") << "kept in lower case";
    EXPECT_EQ(campaign.GetCampaignFile(), "Data:\\LevelData\\Campaign\\demo.campaign");
    EXPECT_EQ(campaign.getDisplayName(), L"Demo campaign");
    EXPECT_EQ(campaign.getNumLevels(), 4);
    QvTest::WriteFile(m_player / "Campaign/demo/probe.sav", "x");
    EXPECT_TRUE(FilePath::FileExists("campaign:probe.sav")) << "the saves' alias is the player's campaign folder";

    campaign.ResumeCampaign();
    EXPECT_EQ(gStarts, 1);
    EXPECT_EQ(campaign.getCurrentLevel(), 1u) << "a fresh profile starts at the first mission";
    EXPECT_EQ(Progress("started"), 1.0);
    EXPECT_EQ(GameSettings::Instance()->getGameRubric(), GameSettings::GR_CAMPAIGN);

    // No game session answers for the campaign's folder yet, as in the program's pre-load.
    ASSERT_EQ(SimHooks::session().campaignDirectory, nullptr);
    ASSERT_TRUE(campaign.PreLoad());
    EXPECT_EQ(SimHooks::session().campaignDirectory, nullptr) << "the campaign's own answer is withdrawn";
    EXPECT_EQ(Global("order"), "abc") << "both leading preloads in order, then the mission's own";
    EXPECT_EQ(campaign.getCurrentLevel(), 3u);
    EXPECT_EQ(campaign.GetDirectory(), "Data:\\LevelData\\Campaign\\demo\\M01");
    const GameSettings& settings = *GameSettings::Instance();
    EXPECT_EQ(settings.getScriptFile(), "Data:\\LevelData\\Campaign\\demo\\M01\\m01.lua");
    EXPECT_EQ(settings.getMaxPlayers(), 3u);
    struct Slot {
        GameSettings::PlayerSlotType type;
        const wchar_t* name;
        int32_t team;
        int32_t race;  // -1: as the settings had it
    };
    const Slot slots[] = {{GameSettings::PST_Human, L"NoName", -2, -1},
                          {GameSettings::PST_Computer, L"CPU1", 1, 2},
                          {GameSettings::PST_Computer, L"CPU2", 2, -1}};
    const int32_t keptRace = GameSettings::PlayerSlot().race;
    for (uint32_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(settings.slot(j).type, slots[j].type);
        EXPECT_EQ(settings.slot(j).name, slots[j].name);
        EXPECT_EQ(settings.slot(j).hostId, 0u);
        if (slots[j].team != -2) {
            EXPECT_EQ(settings.slot(j).team, slots[j].team);
        }
        if (slots[j].race >= 0) {
            EXPECT_EQ(settings.slot(j).race, slots[j].race);
        } else if (j == 2) {
            EXPECT_EQ(settings.slot(j).race, keptRace) << "a level without a race keeps the slot's";
        }
    }
    ASSERT_NE(settings.getGameSetting("resstart"), nullptr);
    EXPECT_EQ(*settings.getGameSetting("resstart"), "0");

    EXPECT_TRUE(campaign.PostLoad());
    EXPECT_EQ(Global("order"), "abcp");

    // A lost mission moves nothing on; a won one is marked, moves on and writes the next fleet
    // (the game's player 0's) into the campaign's saves.
    const std::filesystem::path fleets = m_player / "Campaign/demo";
    SimKit::World world(2);
    EXPECT_FALSE(campaign.PostLevel(false));
    EXPECT_EQ(campaign.getCurrentLevel(), 3u);
    EXPECT_FALSE(std::filesystem::exists(fleets / "persist3.lua"));
    EXPECT_FALSE(std::filesystem::exists(fleets / "persist4.lua"));
    EXPECT_FALSE(campaign.PostLevel(true));
    EXPECT_EQ(Global("outcome"), "LW");
    EXPECT_EQ(campaign.getCurrentLevel(), 4u);
    EXPECT_TRUE(std::filesystem::exists(fleets / "persist4.lua"));
    EXPECT_TRUE(Reported("PersistantData: mission 4's fleet written to campaign:persist4.lua: 0 squadrons"))
        << AllReports();
    EXPECT_TRUE(m_profile.GetMissionComplete("demo", 3));
    EXPECT_EQ(Progress("scenario"), 4.0);
    EXPECT_EQ(Progress("maxmission"), 4.0);
    std::string last;
    m_profile.GetFields().GetString("lastcampaign", last);
    EXPECT_EQ(last, "demo");

    // The last mission won finishes the campaign; the profile stays at the last mission.
    ASSERT_TRUE(campaign.UpdateLevelData());
    EXPECT_TRUE(campaign.PostLevel(true));
    EXPECT_EQ(campaign.getCurrentLevel(), 5u);
    EXPECT_EQ(Progress("scenario"), 4.0);
    EXPECT_EQ(Progress("maxmission"), 4.0);
    EXPECT_EQ(ProgressText("mostrecentsave"), "");
}

// A profile that names a recent save resumes from it; writing the progress forgets it.
TEST_F(LegacyCampaign, AResumeLoadsTheMostRecentSaveWhichTheProgressForgets)
{
    SetProgress("maxmission", 2);
    SetProgress("scenario", 2);
    SetProgressText("mostrecentsave", "quick.sav");
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    Campaign& campaign = *Campaign::Instance();
    campaign.ResumeCampaign();
    EXPECT_EQ(gLoads, std::vector<std::string>{"quick.sav"});
    EXPECT_EQ(gStarts, 0) << "no mission starts";
    EXPECT_EQ(Progress("started", 0.0), 0.0);
    // Choosing the mission writes the progress, which forgets the save.
    campaign.setLevelIndex(2);
    EXPECT_EQ(ProgressText("mostrecentsave"), "");
    campaign.ResumeCampaign();
    EXPECT_EQ(gStarts, 1);
    EXPECT_EQ(gLoads.size(), 1u);
    EXPECT_EQ(campaign.getCurrentLevel(), 2u) << "the profile's mission";
}

// A damaged mission number in the profile is traced and the first mission plays.
TEST_F(LegacyCampaign, ADamagedProfileMissionIsTracedAndTheFirstMissionPlays)
{
    for (const double damaged : {-3.0, 9.0, 1.5}) {
        SCOPED_TRACE(damaged);
        SetProgress("scenario", damaged);
        ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
        Campaign::Instance()->ResumeCampaign();
        EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 1u);
        EXPECT_TRUE(Reported("is not one of its 4 missions"));
    }
}

// The fleet files of the campaign's saves go when the profile has no progress in it, and stay
// once it has.
TEST_F(LegacyCampaign, ACampaignWithoutProgressDropsItsFleetFiles)
{
    struct Case {
        double maxmission;  // -1: absent
        bool kept;
    };
    for (const Case c : {Case{-1.0, false}, Case{0.0, false}, Case{2.0, true}}) {
        SCOPED_TRACE(c.maxmission);
        m_profile.GetFields().ClearVariable("demo");
        if (c.maxmission >= 0.0)
            SetProgress("maxmission", c.maxmission);
        QvTest::WriteFile(m_player / "Campaign/demo/persist2.lua", "PersistantData = {}\n");
        QvTest::WriteFile(m_player / "Campaign/demo/quick.sav", "kept");
        ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
        EXPECT_EQ(std::filesystem::exists(m_player / "Campaign/demo/persist2.lua"), c.kept);
        EXPECT_TRUE(std::filesystem::exists(m_player / "Campaign/demo/quick.sav")) << "only fleet files go";
    }
}

// A save without a game to save is not taken, and the caller is told.
TEST_F(LegacyCampaign, ASaveThatFailsIsNotTaken)
{
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    EXPECT_FALSE(Campaign::Instance()->SaveGame("quick.sav")) << "no game to save";
}

// A quick save asked for while a cinematic plays is refused before the game is written: traced,
// no file, and the caller told.
TEST_F(LegacyCampaign, AQuickSaveWhileACinematicPlaysWritesNoFile)
{
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    ASSERT_TRUE(NISManager::startup());
    NISManager* cinematics = NISManager::i();
    NIS* still = cinematics->adopt("nis/still", std::make_unique<NIS>());
    ASSERT_NE(still, nullptr);
    cinematics->play(still->getHandle(), true);
    ASSERT_TRUE(cinematics->isAnyPlaying());
    EXPECT_FALSE(Campaign::Instance()->SaveGame("quick.sav"));
    EXPECT_TRUE(Reported("Campaign::SaveGame: NIS is playing cannot save")) << AllReports();
    EXPECT_FALSE(std::filesystem::exists(m_player / "Campaign/demo/quick.sav"));
    cinematics->stop();
    NISManager::shutdown();
    // Without the cinematic the save goes on to the game's writer (which has no game here).
    EXPECT_FALSE(Campaign::Instance()->SaveGame("quick.sav"));
}

// The mission's teamcolour.lua gives its players' records their colours and badge; an entry
// without a trail colour trails in its team colour, and players the universe lacks are passed by.
TEST_F(LegacyCampaign, TheMissionsTeamColoursReachThePlayersAndATrailDefaultsToTheTeamColour)
{
    Write("LevelData/Campaign/demo/M01/teamcolour.lua",
          "teamcolours = {\n"
          "  [0] = { { 1, 0, 0 }, { 0, 0, 1 }, \"badges\\\\wolf.tga\", { 0.5, 0.25, 0.125 } },\n"
          "  [1] = { { 0, 1, 0 }, { 1, 1, 0 } },\n"
          "  [7] = { { 0, 0, 1 }, { 0, 0, 1 } },\n"
          "  [2] = \"not a table\",\n"
          "}\n");
    SimKit::World world(2);
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    for (int32_t p = 0; p < 2; ++p) {
        TeamColour plain;
        universe->getPlayer(p)->m_teamColourHandle = registry.AddTeamColour(plain);
        plain.Unlink();
    }
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    Campaign& campaign = *Campaign::Instance();
    campaign.setLevelIndex(3);
    ASSERT_TRUE(campaign.UpdateLevelData());
    campaign.LoadTeamColourInfo();
    const TeamColour& first = registry.GetTeamColour(universe->getPlayer(0)->m_teamColourHandle);
    EXPECT_EQ(first.getTeamBaseColour().x, 1.0f);
    EXPECT_EQ(first.getTeamStripeColour().z, 1.0f);
    EXPECT_EQ(first.getBadgeTextureName(), "badges\\wolf.tga");
    EXPECT_EQ(first.getTeamTrailColour().y, 0.25f);
    const TeamColour& second = registry.GetTeamColour(universe->getPlayer(1)->m_teamColourHandle);
    EXPECT_EQ(second.getTeamBaseColour().y, 1.0f);
    EXPECT_EQ(second.getTeamTrailColour().x, 0.0f) << "the trail takes the team colour";
    EXPECT_EQ(second.getTeamTrailColour().y, 1.0f);
    EXPECT_EQ(second.getTeamTrailColour().w, 1.0f);
    EXPECT_EQ(registry.count(), 2u) << "nothing is added for a player the universe lacks";
    TeamColourRegistry::Shutdown();
}

// The campaign's chunk goes with campaign games alone, in deterministic saves too; restored in a
// fresh campaign it reopens the description, the mission's record and the saves' alias.
TEST_F(LegacyCampaign, ACampaignGameSavesItsMissionAndARestoreReopensTheCampaign)
{
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    Campaign::Instance()->setLevelIndex(3);
    struct Case {
        GameSettings::GameRubric rubric;
        SaveType type;
        bool written;
    };
    size_t frameOnly = 0;
    for (const Case c : {Case{GameSettings::GR_SKIRMISH, SaveType_Full, false}, Case{GameSettings::GR_CAMPAIGN, SaveType_Full, true},
                         Case{GameSettings::GR_CAMPAIGN, SaveType_Deterministic, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.rubric);
        GameSettings::Instance()->setGameRubric(c.rubric);
        const std::string path = "player:campaign.sav";
        {
            SaveGameData data(path.c_str(), SM_Write, SST_Memory, SSWM_BinaryLines);
            data.beginSaving(c.type);
            ASSERT_TRUE(Campaign::GameSave(&data, c.type));
            data.endSaving();
            ASSERT_TRUE(data.writeToDisk(path.c_str()));
        }
        // A save of nothing but the chunk: without it only the stream's frame is left.
        const size_t size = QvTest::ReadFile(m_player / "campaign.sav").size();
        if (!c.written) {
            frameOnly = size;
            continue;
        }
        EXPECT_GT(size, frameOnly);
        CampaignMan::Shutdown();
        CampaignMan::Initialize();
        ASSERT_FALSE(Campaign::Instance()->IsOpen());
        {
            SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
            ASSERT_TRUE(Campaign::GameRestore(&data));
        }
        Campaign& campaign = *Campaign::Instance();
        EXPECT_EQ(campaign.GetCampaignName(), "demo");
        EXPECT_EQ(campaign.getCurrentLevel(), 3u);
        EXPECT_EQ(campaign.GetCurrentLevel().level, "M01.level");
        EXPECT_EQ(campaign.GetDirectory(), "Data:\\LevelData\\Campaign\\demo\\M01");
        EXPECT_EQ(Global("order"), "") << "the description ran afresh";
        QvTest::WriteFile(m_player / "Campaign/demo/probe.sav", "x");
        EXPECT_TRUE(FilePath::FileExists("campaign:probe.sav")) << "the saves' alias is back";
    }
}

// A campaign game restored with the application's answers installed reloads the dictionaries of
// the mission it is on (its folder's datfiles.lua), in place of any loaded before.
TEST_F(LegacyCampaign, ARestoredCampaignGameReloadsItsMissionsDictionaries)
{
    Write("LevelData/Campaign/demo/M01/words.dat", "filerange 1000 1999\nrangestart 1000 1099\n1000 Words\nrangeend\n");
    Write("LevelData/Campaign/demo/M01/datfiles.lua",
          "Dictionaries = { { name = \"Data:LevelData\\\\Campaign\\\\demo\\\\M01\\\\words.dat\" } }\n");
    ASSERT_TRUE(Localizer::Initialize());
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    Campaign::Instance()->setLevelIndex(3);
    GameSettings::Instance()->setGameRubric(GameSettings::GR_CAMPAIGN);
    const std::string path = "player:campaign.sav";
    {
        SaveGameData data(path.c_str(), SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(Campaign::GameSave(&data, SaveType_Full));
        data.endSaving();
        ASSERT_TRUE(data.writeToDisk(path.c_str()));
    }
    CampaignMan::Shutdown();
    CampaignMan::Initialize();
    ASSERT_NE(Localizer::GetString(1000), L"Words");
    AppObj::InstallCampaignAnswers();
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(Campaign::GameRestore(&data));
    }
    EXPECT_EQ(Campaign::Instance()->GetLocalizers(),
              std::vector<std::string>{"Data:LevelData\\Campaign\\demo\\M01\\words.dat"});
    EXPECT_EQ(Localizer::GetString(1000), L"Words");
    // A second restore replaces them: they are loaded once.
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(Campaign::GameRestore(&data));
    }
    EXPECT_EQ(Campaign::Instance()->GetLocalizers().size(), 1u);
    AppObj::UninstallCampaignAnswers();
    EXPECT_TRUE(GameObj::UnloadLocalizer());
    EXPECT_NE(Localizer::GetString(1000), L"Words");
    Localizer::Shutdown();
}

// Descriptions that do not run, missing missions and unknown campaigns.
TEST_F(LegacyCampaign, BadDescriptionsAndMissionNumbersAreReportedNamingTheFile)
{
    ExpectFatal();
    struct Case {
        const char* name;
        const char* description;  // null: no file
        bool starts;
        unsigned int mission;  // 0: none loaded
        int count;
        const char* report;
        bool fatal;
    };
    const Case cases[] = {
        {"broken", "Mission = {", false, 0, 0, "Error: could not load campaign file (Data:\\LevelData\\Campaign\\broken.campaign)", true},
        {"absent", nullptr, false, 0, 0, "no campaign named 'absent'", false},
        {"short", "Mission = { { directory = \"A\", level = \"A.level\" } }", true, 2, 1,
         "Error: LoadLevelData: Trying load mission 2. There is only 1 missions", true},
        // Lua 4.0's count: the largest key, so the gap is within it and reported all the same.
        {"gap", "Mission = { [1] = { level = \"A.level\" }, [3] = { level = \"C.level\" } }", true, 2, 3,
         "Error: LoadLevelData: Trying load mission 2. There is only 3 missions", true},
        {"notable", "Mission = { \"M01\" }", true, 1, 1, "Error: LoadLevelData: Trying load mission 1. There is only 1 missions", true},
        // An `n` counts as Lua 4.0's getn gives it.
        {"counted", "Mission = { { level = \"A.level\" }; n = 5 }", true, 4, 5,
         "Error: LoadLevelData: Trying load mission 4. There is only 5 missions", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.description != nullptr)
            Write(std::string("LevelData/Campaign/") + c.name + ".campaign", c.description);
        AppTest::Reports().clear();
        EXPECT_EQ(CampaignMan::Instance()->SetCampaign(c.name), c.starts);
        Campaign& campaign = *Campaign::Instance();
        EXPECT_EQ(campaign.IsOpen(), c.starts);
        if (c.mission != 0) {
            EXPECT_EQ(campaign.getNumLevels(), c.count);
            Campaign::Level level;
            EXPECT_FALSE(campaign.LoadLevelData(c.mission, level));
        }
        ASSERT_TRUE(Reported(c.report)) << AllReports();
        bool fatal = false;
        for (const AppTest::Report& report : AppTest::Reports())
            fatal = fatal || (report.fatal && report.text.find(c.report) != std::string::npos);
        EXPECT_EQ(fatal, c.fatal);
    }
}

// A profile the profile manager keeps (its own folder of profiles in the test's documents): the
// campaign's saves write its file only when they are taken.
class LegacyCampaignKeptProfile : public LegacyCampaign {
protected:
    void SetUp() override
    {
        LegacyCampaign::SetUp();
        // The fixture's own profile and player folder give way to the manager's.
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        m_playerAlias.reset();
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(m_documents / "Profiles");
        PlayerProfileMan& manager = *PlayerProfileMan::Instance();
        ASSERT_TRUE(manager.Init());
        ASSERT_TRUE(manager.ProfileCreate(L"Keeper"));
        ASSERT_TRUE(manager.SetCurrentProfile(std::wstring(L"Keeper")));
        ASSERT_EQ(manager.GetEntries().back().folder, "Profile1");
    }
    void TearDown() override
    {
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        LegacyCampaign::TearDown();
    }
    std::string ProfileFile() const { return m_documents / "Profiles/Profile1/playercfg.lua"; }
    // The open profile's progress in the campaign, as the manager holds it (not yet saved).
    void MarkProgress(const char* key, double value)
    {
        LuaConfig& fields = PlayerProfileMan::Instance()->GetCurrentProfile()->GetFields();
        fields.PushTableEx("demo");
        fields.SetNumber(key, value);
        fields.PopTable();
    }

    QvTest::TempDir m_documents;
};

// A failed save leaves the profile's file as it was, what the profile holds unsaved staying
// unsaved; the end of a mission, which saves the profile, writes it.
TEST_F(LegacyCampaignKeptProfile, AFailedSaveLeavesTheProfileUnwrittenAndTheMissionsEndWritesIt)
{
    ASSERT_TRUE(CampaignMan::Instance()->SetCampaign("demo"));
    Campaign& campaign = *Campaign::Instance();
    campaign.ResumeCampaign();
    ASSERT_TRUE(campaign.PreLoad());
    ASSERT_EQ(campaign.getCurrentLevel(), 3u);
    // The manager writes this profile: saving it now changes the file.
    const std::string untouched = "-- the file as the test left it\n";
    QvTest::WriteFile(ProfileFile(), untouched);
    ASSERT_NE(PlayerProfileMan::Instance()->ProfileSave(), nullptr);
    ASSERT_NE(QvTest::ReadFile(ProfileFile()), untouched) << "a profile the manager keeps is written by its save";

    QvTest::WriteFile(ProfileFile(), untouched);
    MarkProgress("unsavedmark", 7.0);
    EXPECT_FALSE(campaign.SaveGame("quick.sav")) << "no game to save";
    EXPECT_EQ(QvTest::ReadFile(ProfileFile()), untouched) << "the failed save wrote the profile";
    EXPECT_FALSE(std::filesystem::exists(m_documents / "Profiles/Profile1/Campaign/demo/quick.sav"));

    campaign.PostLevel(true);
    const std::string written = QvTest::ReadFile(ProfileFile());
    EXPECT_NE(written, untouched) << "the mission's end saves the profile";
    EXPECT_NE(written.find("unsavedmark"), std::string::npos) << written;
    EXPECT_NE(written.find("maxmission"), std::string::npos) << written;
}

}  // namespace
