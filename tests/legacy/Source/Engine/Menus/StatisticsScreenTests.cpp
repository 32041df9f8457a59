// The legacy statistics screen loaded from its shipped screen file by the menu factory into the
// real screen manager, over the statistics of a universe of the simulation kit: the player panels,
// the default badge, each tab's values under the shipped weights, the recording buttons, the
// statistics file with its tables and its name, and the screen each kind of game leads back to.
#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Stats/StatLoggingInternal.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

using UI::Statistics;

// Lists the entries of a disk folder, leaving out names that begin with a dot, which covers "."
// and "..". The names come in whatever order the directory gives them. A folder that can't be
// opened yields an empty list, so a caller checks the count before indexing.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// The fixture puts a two-player world, the shipped data and an empty player folder under the
// screen, then fills the statistics by hand. The tests therefore compare with fixed numbers
// instead of playing a game.
class LegacyStatisticsScreen : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        mWorld = std::make_unique<SimKit::World>(2);
        ASSERT_TRUE(mDefinitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        // Both ship types have to be defined before Fill runs, because Fill asks for their static
        // ids by name to set the per-ship statistics.
        for (const char* type : {"Ald_ResourceController", "Tvr_ResourceController"})
            mDefinitions.ship(type, "s.maxhealth = 100\n");
        ASSERT_NE(staticGet(EntType::Ship, "Ald_ResourceController", false), nullptr);
        std::string data = LEGACY_DATA_FOLDER;
        std::string player = mPlayer.Path();
        // The aliases are given folders with backslashes and a closing backslash, so the disk
        // paths are converted before they are registered.
        for (std::string* folder : {&data, &player})
            for (char& c : *folder)
                c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "stats screen data", 100, FilePathHD::Create((data + "\\").c_str(), SM_Read)));
        // The player folder is opened for writing as well, since activating the screen saves a
        // statistics file there.
        ASSERT_TRUE(FilePath::AddAlias("player", "stats screen player", 100,
                                       FilePathHD::Create((player + "\\").c_str(), SM_ReadWrite)));
        // The default badge a badge that does not load gives way to is the shipped data's.
        ASSERT_TRUE(QvTest::Exists(std::string(LEGACY_DATA_FOLDER) + "/badges/Aldessan.tga"));
        // The path starts with "data:", so this has to follow the alias above.
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        // The factory hook is global. The previous one is kept here and put back in TearDown so
        // that later tests don't inherit the menu factory.
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        for (uint32_t slot = 0; slot < 2; ++slot)
            GameSettings::Instance()->slot(slot).type = GameSettings::PST_Computer;
        ASSERT_TRUE(StatLogging::Initialize());
        // Recording the start takes the players from the universe. Fill relies on it, as it
        // expects two player entries to be there already.
        StatLogging::Instance()->RecordStart(universe);
        Fill();
        CmdLine::Remove("enablerecord");
    }
    // Runs roughly backwards through SetUp. The screens go first, while the statistics they show
    // still exist, and the world goes only after the statistics recorded from it. The command line
    // option is removed here too, because one test adds it and the command line outlives the
    // fixture.
    void TearDown() override
    {
        CmdLine::Remove("enablerecord");
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks.factory = mFactory;
        StatLogging::Shutdown();
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
        mWorld.reset();
        FilePath::RemoveAlias("player", "stats screen player");
        FilePath::RemoveAlias("data", "stats screen data");
        UI::StyleSheet::Destroy();
        ManagerKit::ManagerTest::TearDown();
    }

    // Two players' statistics, chosen so that no weighted score lies at a whole number.
    static void Fill()
    {
        StatLoggingInternal* store = StatLogging::Instance()->internal();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->players().size(), 2u);
        StatGame& game = store->GetStatGame();
        // The title holds characters that don't belong in a file name: the label must show it
        // unchanged, while the saved file's name must not.
        game.levelTitle = L"../Twin Rocks";
        // 4325 seconds in all, shown as 1:12:05. The other player is killed at 3725, which is 600
        // seconds before the end.
        game.totalDuration = 3725 + 600;
        // Makes the first player the local one, whose panel is marked with the team colour set
        // below.
        game.localPlayerIndex = 0;
        StatLoggingInternal::PlayerStat& ada = store->GetStatPlayer(0);
        ada.name = L"Ada";
        ada.badge = "DATA:badges/NoSuchBadge.tga";
        ada.teamColour = {1.0f, 0.0f, 0.0f, 1.0f};
        ada.shipsBuilt = 7;
        ada.shipsBuiltInRUs = 3050;
        ada.enemyShipsCaptured = 2;
        ada.enemyShipsCapturedInRUs = 500;
        ada.killsInRUs = 1000;
        ada.lossesInRUs = 800;
        ada.squadKills = 4;
        ada.squadLosses = 2;
        ada.ownShipsCaptured = 1;
        ada.teamId = 1;
        // Three of eight is 37.5 percent, which both the screen and the file give as 37.
        ada.researchCount = 3;
        ada.researchTotal = 8;
        // These amounts are held in units of 1/1024, so 2000 * 1024 shows as 2000. The fields
        // ending in InRUs hold plain amounts and take no factor.
        ada.gatheredRUs = 2000 * 1024;
        ada.spentRUs = 1500 * 1024;
        ada.harvestersBuilt = 3;
        ada.harvestersBuiltInRUs = 1950;
        ada.tributeReceived = 100 * 1024;
        ada.tributeDonated = 50 * 1024;
        // Only this edition's two refinery types count.
        store->GetStatShip(0, Qv2Identify::GetEntStaticId("Ald_ResourceController")).created = 2;
        store->GetStatShip(0, Qv2Identify::GetEntStaticId("Ald_ResourceController")).createdInRUs = 1450;
        // The large values make a wrong count obvious: if this type were included, the refinery
        // column would show 7 instead of 2.
        store->GetStatShip(0, Qv2Identify::GetEntStaticId("Tvr_ResourceController")).created = 5;
        store->GetStatShip(0, Qv2Identify::GetEntStaticId("Tvr_ResourceController")).createdInRUs = 9000;
        StatLoggingInternal::PlayerStat& bo = store->GetStatPlayer(1);
        bo.name = L"Bo";
        bo.badge = "DATA:badges/Aldessan.tga";
        // Only this player gets a time of death; the first is left without one and so counts as a
        // survivor.
        bo.timeKilled = 3725;
        bo.teamId = 2;
    }

    // Loads the screen, activates it and flushes the manager, after which it must be active. A
    // failed load is reported and returned as null, since a fatal assertion can't be used in a
    // function that returns a value; callers assert on the result.
    Statistics* Shown()
    {
        auto* screen = dynamic_cast<Statistics*>(
            Manager().LoadScreen("data:UI\\NewUI\\Stats.lua", "Stats", "Statistics", true));
        EXPECT_NE(screen, nullptr) << "the shipped Stats.lua as a Statistics screen";
        if (screen == nullptr)
            return nullptr;
        Manager().ActivateScreen(screen, UI::ST_Replace);
        Manager().Flush();
        EXPECT_TRUE(screen->IsActive());
        return screen;
    }
    // A null element or one that isn't a text label gives a marker text, so a missing label fails
    // the comparison instead of crashing.
    static std::wstring Text(UI::InterfaceElement* element)
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(element);
        return label != nullptr ? label->Text().GetText() : L"<no label>";
    }
    // Calls the tab button's handler directly, without any mouse input. The index is checked first
    // because it picks the button.
    static void ShowTab(Statistics& screen, size_t tab)
    {
        Statistics::StatsImpl& s = screen.Impl();
        ASSERT_LT(tab, s.tabButtons.size());
        Statistics::StatsImpl::OnTabButton(s.tabButtons[tab]);
    }

    std::unique_ptr<SimKit::World> mWorld;
    LegacyDefinitionKit::ShipDefinitions mDefinitions;
    // A fresh folder for each test, so no statistics file is left over from another one.
    QvTest::TempDir mPlayer;
    UI::ScreenFactoryFn mFactory = nullptr;
};

TEST_F(LegacyStatisticsScreen, TwoPlayersShowTwoPanelsWithTheirNamesAndTheDefaultBadgeForOneThatDoesNotLoad)
{
    Statistics* screen = Shown();
    ASSERT_NE(screen, nullptr);
    Statistics::StatsImpl& s = screen->Impl();
    ASSERT_EQ(s.playerSlots.size(), 6u);
    // There are six panels whatever the number of players; those past the second must hide their
    // player information.
    for (size_t i = 0; i < 6; ++i) {
        UI::InterfaceElement* info = s.playerSlots[i]->FindNamedElement("frmPlayerInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_visible, i < 2) << "panel " << i;
    }
    EXPECT_EQ(Text(s.playerSlots[0]->FindNamedElement("lblName")), L"Ada");
    EXPECT_EQ(Text(s.playerSlots[1]->FindNamedElement("lblName")), L"Bo");
    // The local player's panel is marked in its colour, the other is not.
    EXPECT_EQ(s.playerSlots[0]->FindNamedElement("frmPlayerInfo")->m_backgroundColor.r, 255);
    EXPECT_EQ(s.playerSlots[1]->FindNamedElement("frmPlayerInfo")->m_backgroundColor.a, 0);
    UI::InterfaceElement* missing = s.playerSlots[0]->FindNamedElement("frmBadge");
    UI::InterfaceElement* fallback = s.playerSlots[1]->FindNamedElement("frmBadge");
    ASSERT_TRUE(missing->m_backgroundGraphic && fallback->m_backgroundGraphic);
    // Checked before the comparison, because two null textures would also be equal.
    ASSERT_NE(fallback->m_backgroundGraphic->GetTexture(), nullptr);
    EXPECT_EQ(missing->m_backgroundGraphic->GetTexture(), fallback->m_backgroundGraphic->GetTexture());
    // Each panel has a graphic of its own.
    EXPECT_NE(missing->m_backgroundGraphic.get(), fallback->m_backgroundGraphic.get());
    // The defeat subtitle (no game result says victory), the level and the time.
    EXPECT_FALSE(screen->FindNamedElement("lblSubtitleVictory")->m_visible);
    EXPECT_TRUE(screen->FindNamedElement("lblSubtitleDefeat")->m_visible);
    // The title appears as it was set, with its dots and slash.
    EXPECT_EQ(Text(s.lblLevelName), L"Level: ../Twin Rocks");
    EXPECT_EQ(Text(s.lblTotalTime), L"Game time: 1:12:05");
}

TEST_F(LegacyStatisticsScreen, EachTabShowsThePlayersValuesUnderTheShippedWeights)
{
    Statistics* screen = Shown();
    ASSERT_NE(screen, nullptr);
    Statistics::StatsImpl& s = screen->Impl();
    // Combat 30.5 + 10 + 20 - 8; resources 20 + 15 + 19.5 + 14.5 (the other race's refineries
    // left out); building 0; diplomacy 1 - 0.5 + 4325 x 0.1 (a survivor) for Ada, 3725 x 0.05 for Bo.
    const struct {
        // On tab 0 column 0 is the sum of columns 1 to 4 before their fractions are dropped: 52.5
        // + 69 + 0 + 433 is 554.5, shown as 554. Column 5 is the team.
        size_t tab;
        int position;
        const wchar_t* ada;
        const wchar_t* bo;
    } cases[] = {
        {0, 0, L"554", L"186"},    {0, 1, L"52", L"0"},      {0, 2, L"69", L"0"},
        {0, 3, L"0", L"0"},        {0, 4, L"433", L"186"},   {0, 5, L"1", L"2"},
        {1, 0, L"7", L"0"},        {1, 1, L"3", L"0"},       {1, 2, L"4", L"0"},
        {1, 3, L"2", L"0"},        {1, 4, L"Survived", L"1:02:05"},
        {2, 0, L"2000", L"0"},     {2, 1, L"1500", L"0"},    {2, 2, L"3", L"0"},
        {2, 3, L"2", L"0"},        {2, 4, L"100", L"0"},     {2, 5, L"50", L"0"},
        {3, 2, L"37%", L"0%"},
    };
    for (const auto& c : cases) {
        // The tab has to be opened before reading, since the same labels serve every tab. They are
        // indexed by player panel, then by column.
        ShowTab(*screen, c.tab);
        ASSERT_EQ(s.statLabels.size(), 6u);
        EXPECT_EQ(Text(s.statLabels[0][static_cast<size_t>(c.position)]), c.ada) << "tab " << c.tab << " column " << c.position;
        EXPECT_EQ(Text(s.statLabels[1][static_cast<size_t>(c.position)]), c.bo) << "tab " << c.tab << " column " << c.position;
    }
}

TEST_F(LegacyStatisticsScreen, TheRecordingButtonsShowOnlyWithTheRecordingOption)
{
    // The case without the option comes first, because once added it stays on the command line
    // until TearDown.
    for (bool option : {false, true}) {
        if (option)
            CmdLine::Add("enablerecord", "");
        Statistics* screen = Shown();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->FindNamedElement("btnReplay")->m_visible, option);
        EXPECT_EQ(screen->FindNamedElement("btnSaveRecorded")->m_visible, option);
        // Deactivated and flushed so that the next pass activates the screen anew, with the option
        // present.
        Manager().DeactivateScreen(screen);
        Manager().Flush();
    }
}

TEST_F(LegacyStatisticsScreen, EachActivationWritesOneStatisticsFileUnderASafeNameWithoutUnknownKeys)
{
    Statistics* screen = Shown();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> files = FilesIn(mPlayer / "Stats");
    ASSERT_EQ(files.size(), 1u);
    // Searching backwards from position 0 tests for a prefix. The two dots, the slash and the
    // space each become an underscore; what follows the last underscore is not checked.
    EXPECT_EQ(files[0].rfind("___Twin_Rocks_", 0), 0u) << files[0];
    EXPECT_EQ(files[0].substr(files[0].size() - 6), ".stats");
    EXPECT_TRUE(FilesIn(mPlayer.Path()).size() == 1u) << "nothing beside the statistics folder";

    LuaConfig config("");
    const std::string written = QvTest::ReadFile(mPlayer / "Stats/" + files[0]);
    // The file holds the entries of one table (the way the statistics are saved).
    ASSERT_TRUE(config.RunString(("Written = {\n" + written + "}").c_str(), false)) << written;
    // Each push steps into a nested table and needs its own pop, or the next name is looked up in
    // the wrong table.
    config.PushTable("Written");
    wchar_t name[64] = {};
    config.PushTable("Player0");
    config.PushTable("GENERAL");
    EXPECT_TRUE(config.GetWString("Name", name, 64));
    EXPECT_EQ(std::wstring(name), L"Ada");
    config.PopTable();
    config.PushTable("Combat");
    int built = 0;
    EXPECT_TRUE(config.GetInt("TotalShipsBuilt", built, -1));
    EXPECT_EQ(built, 7);
    std::string death;
    EXPECT_TRUE(config.GetString("TimeOfDeath", death));
    EXPECT_EQ(death, "Survived");
    config.PopTable();
    config.PopTable();
    config.PushTable("Player1");
    config.PushTable("Combat");
    EXPECT_TRUE(config.GetString("TimeOfDeath", death));
    // The same 3725 seconds that the screen shows as 1:02:05; the file writes the parts without
    // leading zeros.
    EXPECT_EQ(death, "1:2:5");
    config.PopTable();
    config.PopTable();
    // Keys that are no Lua names read back too.
    config.PushTable("Player0");
    config.PushTable("Building");
    int research = -1;
    EXPECT_TRUE(config.GetInt("Research%", research, -1));
    EXPECT_EQ(research, 37);
    config.PopTable();
    config.PopTable();
    config.PopTable();

    // A stat whose key names no value writes nothing; the next activation writes a file again.
    Statistics::Stat unknown;
    unknown.stat = "NoSuchStat";
    screen->Impl().tabs[0].stats.push_back(unknown);
    // The screen must be inactive first, so that activating it below counts as a new activation.
    Manager().DeactivateScreen(screen);
    Manager().Flush();
    // With the first file gone, the single file found afterwards can only come from the second
    // activation.
    for (const std::string& f : FilesIn(mPlayer / "Stats"))
        std::remove((mPlayer / "Stats/" + f).c_str());
    Manager().ActivateScreen(screen, UI::ST_Replace);
    Manager().Flush();
    files = FilesIn(mPlayer / "Stats");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(QvTest::ReadFile(mPlayer / "Stats/" + files[0]).find("NoSuchStat"), std::string::npos);
}

TEST_F(LegacyStatisticsScreen, ASkirmishLeadsBackToTheSetupAndACampaignToTheMissionSelect)
{
    Statistics* screen = Shown();
    ASSERT_NE(screen, nullptr);
    // Setting the kind of game picks the next screen and shows or hides the Steam line at once, so
    // the checks need no flush.
    screen->SetLastGameRubric(Statistics::LGR_Skirmish);
    EXPECT_EQ(screen->GetNextScreen(), "GameSetup");
    EXPECT_FALSE(screen->Impl().frameSteam->m_visible);
    // Without a mission-select screen the next screen stays.
    screen->SetLastGameRubric(Statistics::LGR_Campaign);
    EXPECT_EQ(screen->GetNextScreen(), "GameSetup");
    ASSERT_NE(Manager().LoadScreen("data:UI\\NewUI\\MissionSelect.lua", "MissionSelect", "SPMissionSelect", true), nullptr);
    Manager().Flush();
    // Set again although the kind is unchanged: the mission-select screen is looked for when the
    // kind is set, not when the next screen is asked for.
    screen->SetLastGameRubric(Statistics::LGR_Campaign);
    EXPECT_EQ(screen->GetNextScreen(), "MissionSelect");
    // After a Steam game the Steam line shows; without a lobby the next screen stays.
    screen->SetLastGameRubric(Statistics::LGR_SteamLobbyGame);
    EXPECT_TRUE(screen->Impl().frameSteam->m_visible);
    EXPECT_EQ(screen->GetNextScreen(), "MissionSelect");
    screen->SetLastGameRubric(Statistics::LGR_DirectGame);
    EXPECT_FALSE(screen->Impl().frameSteam->m_visible);
    EXPECT_EQ(screen->GetNextScreen(), "ConnectionType");
    EXPECT_EQ(screen->GetLastGameRubric(), Statistics::LGR_DirectGame);
}

}  // namespace
