// The statistics screen over a scripted statistics store: every statistic and composite score of
// a player with hand-worked numbers (weights read from a multipliers file of the test's own), the
// multipliers file read in order up to its first missing or mistyped key, the player slots, the
// tabs and the global labels after an activation, the ".stats" file with its name (a level name
// that is no plain file name refused), the telemetry raised whether or not the file could be
// written, where Back leads after each kind of game, and every tab drawn whole with the demo's
// fonts at each window size. The screen is the demo data's file copied into the test's data
// folder; the profile lives in a documents folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/TestSupport.h"

namespace {

using UI::Statistics;
using PlayerStat = StatLoggingInternal::PlayerStat;

std::vector<std::string> g_statsReports;
std::vector<std::string> g_statsCalls;
std::vector<uint32_t> g_statsCallIds;
// Keeps the first piece of a report and drops the rest. A report without pieces is stored as an
// empty text, so it still counts as one.
void CaptureStatsReport(const char** pieces, uint32_t count, uint32_t) { g_statsReports.push_back(count > 0 ? pieces[0] : ""); }
void RecordStatsCall(const char* call, uint32_t id)
{
    g_statsCalls.push_back(call);
    g_statsCallIds.push_back(id);
}
// Looks for a part of a text in everything reported since the records were last emptied. A check
// that something was not reported therefore means little unless they were emptied just before.
bool StatsReported(const std::string& text)
{
    for (const std::string& report : g_statsReports)
        if (report.find(text) != std::string::npos)
            return true;
    return false;
}
// Counts one call by its exact name among those recorded, so other calls reaching the sink do not
// disturb the number.
int TelemetryCount()
{
    int count = 0;
    for (const std::string& call : g_statsCalls)
        count += call == "StatLogging::DumpToGorvath" ? 1 : 0;
    return count;
}

// Round weights so that every score can be worked by hand; the spending weight is negative so
// that the resource score can fall below zero, which it may.
const char* const kWeights =
    "smShipBuiltRU = 0.5\n"
    "smShipsCapturedRU = 2\n"
    "smShipsDestroyedRU = 1\n"
    "smShipsLostRU = 1\n"
    "smResourcesHarvestedRU = 0.25\n"
    "smResourcesSpentRU = -1\n"
    "smCollectorsBuiltRU = 1\n"
    "smRefineriesRU = 3\n"
    "smBuildShipsRU = 0.5\n"
    "smSubsystemsRU = -2\n"
    "smResearchRU = 0.1\n"
    "smTributeDonatedRU = 1\n"
    "smTributeReceivedRU = 1\n"
    "smDeathTimeLoserSec = 0.5\n"
    "smDeathTimeWinnerSec = 2\n";

// A player with nothing but an identity; the counts keep their defaults. Teams go by parity:
// players 0, 2 and 4 are in team 0, players 1 and 3 in team 1.
PlayerStat Player(int index, const wchar_t* name)
{
    PlayerStat p;
    p.playerIndex = index;
    p.name = name;
    p.teamId = index % 2;
    // The half is there to pin down rounding: 0.5 * 255 = 127.5, which the screen is expected to
    // cut to 127.
    p.teamColour = vector4{1.0f, 0.5f, 0.0f, 1.0f};
    p.stripeColour = vector4{0.0f, 0.0f, 1.0f, 1.0f};
    return p;
}

// Puts a hand-filled statistics store behind the real screen. Tests reach the store through the
// logging facade, change it, and then either call the screen's parts directly or activate it and
// read its labels, its file and the recorded reports.
class StatisticsScreen : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        if (HasFatalFailure())
            return;
        StartApplication(false);
        // The facade must exist first: the store is handed to it at the end of SetUp through
        // Instance().
        StatLogging::Initialize();
        // Emptied before the handlers are attached, so what an earlier test left is gone and what
        // the set-up below reports is kept.
        g_statsReports.clear();
        g_statsCalls.clear();
        g_statsCallIds.clear();
        dbOutputHandlerAdd(&CaptureStatsReport);
        StandIn::setSink(&RecordStatsCall);
        ASSERT_NO_FATAL_FAILURE(
            WriteDemoScreens({"StatisticsScreen.lua", "NewMainMenu.lua", "SaveLoadDialog.lua", "UIStringTable.lua"}));
        // The round weights go where LoadMultipliers looks when it is given no path.
        Write("UI/NewUI/stats.lua", kWeights);
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        m_player = m_documents / "Profiles/Profile1";
        StartScreens();
        // The application's game result and the static multipliers live outside this fixture, so
        // both go back to their defaults.
        AppObj::Instance()->GetGameResult() = GameResult{};
        Statistics::StatsImpl::ms_multipliers = Statistics::Multipliers{};

        auto store = std::make_unique<StatLoggingInternal>();
        store->GetStatGame().levelTitle = L"Rock fields";
        // 3725 s is 3600 + 2 * 60 + 5, shown as 1 h 2 min 5 s. It is also what a survivor's
        // diplomacy score is built on: 3725 * 2 = 7450.
        store->GetStatGame().totalDuration = 3725;
        // Player 1 is Bea, so hers is the row that must be marked as the local player's.
        store->GetStatGame().localPlayerIndex = 1;
        // Ada: every count set. Bea: heavy losses and a large gift, eliminated at 100 s.
        PlayerStat ada = Player(0, L"Ada");
        ada.shipsBuilt = 12;
        ada.shipsBuiltInRUs = 4000;
        // Ships lost adds two counts: 3 squads destroyed and 2 of her own ships captured make the
        // 5 that is shown.
        ada.squadLosses = 3;
        ada.ownShipsCaptured = 2;
        ada.squadKills = 7;
        ada.enemyShipsCaptured = 1;
        ada.enemyShipsCapturedInRUs = 300;
        ada.killsInRUs = 900;
        ada.lossesInRUs = 400;
        // Gathered, spent and tribute amounts carry 10 fraction bits, so 8000 << 10 is shown as
        // 8000. The fields whose names end in InRUs hold whole numbers and are not shifted.
        ada.gatheredRUs = 8000 << 10;
        ada.spentRUs = 1500 << 10;
        ada.harvestersBuilt = 4;
        ada.harvestersBuiltInRUs = 600;
        ada.buildShipsBuilt = 2;
        ada.buildShipsBuiltInRUs = 1000;
        ada.subsystemsBuilt = 5;
        ada.subsystemsBuiltInRUs = 100;
        // 3 of 8 is 37.5 percent, shown as 37: the fraction is cut, not rounded.
        ada.researchCount = 3;
        ada.researchTotal = 8;
        ada.researchRUValue = 700;
        ada.tributeReceived = 50 << 10;
        ada.tributeDonated = 20 << 10;
        PlayerStat bea = Player(1, L"Bea");
        // Bea has no ships to set against this, so her combat sum is -5000. It serves to show that
        // the score stops at 0.
        bea.lossesInRUs = 5000;
        bea.tributeDonated = 900 << 10;
        // A time of death makes her a loser: the factor is 0.5 and the time 100 s, so she gets 50
        // against a gift of 900. The others leave this field alone and count as survivors.
        bea.timeKilled = 100;
        // Five players for eight slots, which leaves three slots to be hidden. Cyd, Dee and Eve
        // have no counts, so what they score comes from surviving.
        store->players() = {ada, bea, Player(2, L"Cyd"), Player(3, L"Dee"), Player(4, L"Eve")};
        // The facade owns the store from here on and the local pointer is empty. Tests reach the
        // players through Instance()->m_internal.
        StatLogging::Instance()->m_internal = std::move(store);
    }
    void TearDown() override
    {
        // Needs a live facade, so a test that shuts it down has to start it again before it ends.
        // The store goes first, then the screens and the profiles, and the base fixture last.
        StatLogging::Instance()->m_internal.reset();
        StopScreens();
        StopProfiles();
        // The sink and the output handler are registered for the whole process and would go on
        // recording during later tests.
        StandIn::setSink(nullptr);
        dbOutputHandlerRmv(&CaptureStatsReport);
        FrontEndKit::Fixture::TearDown();
    }
    Statistics* Load()
    {
        // The main menu is loaded as well because Back leads there after a skirmish, and so does
        // an activation without the facade.
        m->LoadScreen("data:UI\\NewUI\\NewMainMenu.lua", "NewMainMenu", "MainMenu", true);
        // Null if the file did not load or the screen is of another class. The screen is loaded
        // but not active, so nothing has been filled in yet.
        auto* stats =
            dynamic_cast<Statistics*>(m->LoadScreen("data:UI\\NewUI\\StatisticsScreen.lua", "Stats", "Statistics", true));
        m->Flush();
        return stats;
    }
    // Loads the screen and activates it as the end of a skirmish would. Tests that change the
    // screen file, the store or the game result do so before this call.
    Statistics* Show()
    {
        Statistics* stats = Load();
        if (stats != nullptr) {
            stats->SetNextScreen("NewMainMenu");
            // Comes after SetNextScreen because the kind of game may replace the next screen; a
            // skirmish sets the main menu.
            stats->SetLastGameRubric(Statistics::LGR_Skirmish);
            m->ActivateScreen(stats, UI::ST_Add);
            m->Flush();
        }
        return stats;
    }
    static std::wstring Text(UI::InterfaceElement* element)
    {
        if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
            return label->Text().GetText();
        // A text that no expected value equals, so a missing element or one that is no label
        // cannot pass for an empty label. A null element ends here too, as the cast of null gives
        // null.
        return L"(no label)";
    }
    // The value labels of one player row.
    static std::vector<std::wstring> Row(Statistics* stats, size_t slot)
    {
        std::vector<std::wstring> row;
        // One text for each column in the order of the columns, with an empty text where a column
        // has nothing.
        for (UI::InterfaceElement* label : stats->Impl().statLabels[slot])
            row.push_back(Text(label));
        return row;
    }

    std::string m_player;
};

TEST_F(StatisticsScreen, EveryStatisticOfAScriptedStoreWorkedByHand)
{
    Statistics* stats = Load();
    ASSERT_NE(stats, nullptr);
    Statistics::StatsImpl& s = stats->Impl();
    // An activation has not taken place, so the test sets the logger that SetStat reads from.
    s.logger = StatLogging::Instance();
    // Ada: combat 4000*0.5 + 300*2 + 900 - 400 = 3100; resources 8000*0.25 - 1500 + 600 = 1100
    // (no refineries); building 100*-2 + 1000*0.5 + 700*0.1 = 370; diplomacy 50 - 20 + 3725*2 =
    // 7480 (she survived). Bea: combat -5000 and diplomacy -900 + 100*0.5 are shown as 0.
    const struct {
        unsigned int player;
        const char* id;
        const wchar_t* shown;
    } cases[] = {
        {0, "OverviewTotal", L"12050"},     {0, "TotalShipsBuilt", L"12"},   {0, "TotalShipsLost", L"5"},
        {0, "TotalShipsDestroyed", L"7"},   {0, "TotalShipsCaptured", L"1"}, {0, "CombatTotal", L"3100"},
        {0, "TotalRUHarvested", L"8000"},   {0, "TotalRUSpent", L"1500"},    {0, "ResourceCollectors", L"4"},
        {0, "MobileRefineries", L"0"},      {0, "ResourceTotal", L"1100"},   {0, "BuildCapableShips", L"2"},
        {0, "TotalSubsystems", L"5"},       {0, "ResearchPercent", L"37"},   {0, "ResearchCost", L"700"},
        {0, "BuildingTotal", L"370"},       {0, "Team", L"0"},               {0, "TributeReceived", L"50"},
        {0, "TributeDonated", L"20"},       {0, "TimeOfDeath", L"Survived"}, {0, "DiplomacyTotal", L"7480"},
        {1, "CombatTotal", L"0"},           {1, "DiplomacyTotal", L"0"},     {1, "TimeOfDeath", L"0:01:40"},
        {1, "ResearchPercent", L"0"},       {1, "Team", L"1"},               {2, "DiplomacyTotal", L"7450"},
    };
    // SetUp left the default weights, so the test's own must be read before a score is worked out.
    Statistics::StatsImpl::LoadMultipliers();
    // Stops here if the weights file was not read to its last key, since the scores in the table
    // would then all be wrong for one reason.
    ASSERT_EQ(Statistics::StatsImpl::ms_multipliers.deathTimeWinnerSec, 2.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " of player " + std::to_string(c.player));
        // The time of death is split into hours, minutes and seconds and needs three places; the
        // other statistics use the first number alone.
        const std::wstring format = std::string(c.id) == "TimeOfDeath" ? L"%d:%02d:%02d" : L"%d";
        // One label is used for all rows. Each call overwrites it, so the text read next belongs
        // to this row.
        EXPECT_TRUE(s.SetStat(s.lblStat, c.player, c.id, format));
        EXPECT_EQ(Text(s.lblStat), c.shown);
    }
    // The resource and building scores are not clamped: a player who only spent shows below zero.
    StatLogging::Instance()->m_internal->players()[2].spentRUs = 300 << 10;
    StatLogging::Instance()->m_internal->players()[2].subsystemsBuiltInRUs = 10;
    // Cyd gathered nothing, so spending 300 gives 300 * -1 = -300, and subsystems worth 10 give 10
    // * -2 = -20. The combat and diplomacy scores would stop at 0 here.
    const struct {
        const char* id;
        const wchar_t* shown;
    } negatives[] = {{"ResourceTotal", L"-300"}, {"BuildingTotal", L"-20"}};
    for (const auto& n : negatives) {
        EXPECT_TRUE(s.SetStat(s.lblStat, 2, n.id, L"%d"));
        EXPECT_EQ(Text(s.lblStat), n.shown) << n.id;
    }
    // A text that no statistic produces, so the check below can tell an untouched label from one
    // that was emptied.
    MenuSupport::SetElementText(s.lblStat, L"kept");
    EXPECT_FALSE(s.SetStat(s.lblStat, 0, "NoSuchStatistic", L"%d"));
    EXPECT_EQ(Text(s.lblStat), L"kept") << "an unknown id leaves the label alone";
}

TEST_F(StatisticsScreen, MultipliersAreReadInOrderUpToTheFirstMissingOrMistypedKey)
{
    // The value 7 stands for "not read". With the third key missing, the first two become 3 and 4,
    // and the winner's weight stays 7 although the file gives it 5: reading stops at the gap. With
    // a text as the second key, the valid third key is not read either.
    const struct {
        const char* what;
        const char* file;  // null: no file
        float shipBuilt, shipsCaptured, shipsDestroyed, deathTimeWinner;
        bool traced;
    } cases[] = {
        {"every key", kWeights, 0.5f, 2.0f, 1.0f, 2.0f, false},
        {"no file", nullptr, 7.0f, 7.0f, 7.0f, 7.0f, true},
        {"a broken file", "smShipBuiltRU = ", 7.0f, 7.0f, 7.0f, 7.0f, true},
        {"the third key missing", "smShipBuiltRU = 3\nsmShipsCapturedRU = 4\nsmShipsLostRU = 9\nsmDeathTimeWinnerSec = 5\n",
         3.0f, 4.0f, 7.0f, 7.0f, true},
        {"the second key a text", "smShipBuiltRU = 3\nsmShipsCapturedRU = 'four'\nsmShipsDestroyedRU = 6\n", 3.0f, 7.0f,
         7.0f, 7.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_statsReports.clear();
        // Starts each row from values that none of the files contain, so a weight still at 7 was
        // not touched.
        Statistics::Multipliers seven;
        seven.shipBuiltRU = seven.shipsCapturedRU = seven.shipsDestroyedRU = seven.deathTimeWinnerSec = 7.0f;
        Statistics::StatsImpl::ms_multipliers = seven;
        // The row without a file asks for a name that this test does not write; the other rows
        // overwrite one and the same file.
        const std::string path = std::string("data:UI/NewUI/") + (c.file != nullptr ? "weights.lua" : "absent.lua");
        if (c.file != nullptr)
            Write("UI/NewUI/weights.lua", c.file);
        Statistics::StatsImpl::LoadMultipliers(path.c_str());
        const Statistics::Multipliers& read = Statistics::StatsImpl::ms_multipliers;
        EXPECT_EQ(read.shipBuiltRU, c.shipBuilt);
        EXPECT_EQ(read.shipsCapturedRU, c.shipsCaptured);
        EXPECT_EQ(read.shipsDestroyedRU, c.shipsDestroyed);
        EXPECT_EQ(read.deathTimeWinnerSec, c.deathTimeWinner);
        // Checked in both directions: the complete file must not be reported, and the incomplete
        // ones must be. This is why the reports are emptied at the start of each row.
        EXPECT_EQ(StatsReported("STATS UI - Error loading stats multipliers"), c.traced);
    }
}

TEST_F(StatisticsScreen, AnActivationFillsTheSlotsTheFirstTabAndTheGlobalLabels)
{
    // Set before the activation, which turns it into the word in the subtitle.
    AppObj::Instance()->GetGameResult().scenarioSuccess = true;
    Statistics* stats = Show();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(m->IsActive("Stats"));
    Statistics::StatsImpl& s = stats->Impl();
    // The loops and indexes below rely on these sizes, so a change in the screen file stops the
    // test here.
    ASSERT_EQ(s.playerSlots.size(), 8u);
    ASSERT_EQ(s.tabs.size(), 4u);
    ASSERT_EQ(s.tabButtons.size(), 4u);
    const wchar_t* names[] = {L"Ada", L"Bea", L"Cyd", L"Dee", L"Eve"};
    for (size_t i = 0; i < s.playerSlots.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        UI::InterfaceElement* info = s.playerSlots[i]->FindNamedElement("frmPlayerInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_visible, i < 5) << "five players: slots 5 to 7 hidden";
        if (i < 5) {
            EXPECT_EQ(Text(s.playerSlots[i]->FindNamedElement("lblName")), names[i]);
            // The slot carries its player's index, which ties the row to the player in the store.
            EXPECT_EQ(s.playerSlots[i]->m_customData, i);
            // Team colour (1, 0.5, 0) on the emblem, stripe (0, 0, 1); the local player's row marked.
            UI::InterfaceElement* emblem = s.playerSlots[i]->FindNamedElement("frmEmblem");
            EXPECT_EQ(emblem->m_backgroundColor.r, 255);
            EXPECT_EQ(emblem->m_backgroundColor.g, 127);
            EXPECT_EQ(s.playerSlots[i]->FindNamedElement("frmStripe")->m_backgroundColor.b, 255);
            // The highlight is always there and is made visible through its alpha: 255 for player
            // 1, the local player, and 0 for the others.
            EXPECT_EQ(info->m_backgroundColor.a, i == 1 ? 255 : 0);
        }
    }
    EXPECT_EQ(Text(s.txtLblSUBTITLE), L"Victory");
    EXPECT_EQ(Text(s.lblLevelName), L"Level: Rock fields");
    EXPECT_EQ(Text(s.lblTotalTime), L"Game time: 1 h 2 min 5 s");
    // The columns of the overview tab, from left to right; the values in the rows below follow the
    // same order.
    const std::vector<std::wstring> firstTab = {L"Total", L"Combat", L"Resources", L"Building", L"Diplomacy", L"Team"};
    std::vector<std::wstring> titles;
    for (UI::InterfaceElement* title : s.titleLabels)
        titles.push_back(Text(title));
    EXPECT_EQ(titles, firstTab);
    Statistics::StatsImpl::LoadMultipliers();
    s.SetTab(s.tabs.front());
    // The same numbers as worked out for Ada above, now arriving through the tab, with her team,
    // 0, in the last column.
    EXPECT_EQ(Row(stats, 0), (std::vector<std::wstring>{L"12050", L"3100", L"1100", L"370", L"7480", L"0"}));
    EXPECT_EQ(Row(stats, 6), (std::vector<std::wstring>(6, L""))) << "rows beyond the players stay empty";

    // The second tab's button relabels the columns; the sixth column is unused there.
    auto* combat = dynamic_cast<UI::RadioButton*>(s.tabButtons[1]);
    ASSERT_NE(combat, nullptr);
    // Releases the left mouse button inside the tab's button, so the switch goes through the
    // button's own handling and not through a direct call of SetTab.
    combat->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    m->Flush();
    EXPECT_TRUE(combat->IsSelected());
    // The radio buttons form a group: choosing one tab must release the other.
    EXPECT_FALSE(dynamic_cast<UI::RadioButton*>(s.tabButtons[0])->IsSelected());
    // Bea's combat tab: four zeros, then her time of death. The sixth column held her team a
    // moment ago and has to be emptied, not left as it was.
    EXPECT_EQ(Row(stats, 1), (std::vector<std::wstring>{L"0", L"0", L"0", L"0", L"0:01:40", L""}));
    EXPECT_EQ(Row(stats, 0)[4], L"Survived");

    // A lost game says so.
    AppObj::Instance()->GetGameResult().scenarioSuccess = false;
    // Fills the global labels again without a new activation, so the subtitle follows the game
    // result at the time of the call.
    s.SetGlobalStats();
    EXPECT_EQ(Text(s.txtLblSUBTITLE), L"Defeat");
}

TEST_F(StatisticsScreen, TabsSkipUnknownKindsAndShowAQuestionMarkForUnknownStatistics)
{
    // The added text runs after the demo's own definition and replaces the tabs alone; the rest of
    // the screen stays as it is. It must be written before Show loads the file.
    Write("UI/NewUI/StatisticsScreen.lua",
          FrontEndKit::DemoData("ui/newui/StatisticsScreen.lua") +
              "Stats.StatTabs = { { name = 'odd', title = 'Odd';"
              " { type = 'PlayerStat', stat = 'TotalShipsBuilt', fstring = '%d', position = 0 },"
              " { type = 'TeamStat', stat = 'Team', fstring = '%d', position = 1 },"
              " { type = 'PlayerStat', stat = 'Nonsense', fstring = '%d', position = 2 } } }\n");
    Statistics* stats = Show();
    ASSERT_NE(stats, nullptr);
    Statistics::StatsImpl& s = stats->Impl();
    ASSERT_EQ(s.tabs.size(), 1u);
    // The entry of an unknown kind is dropped while the tab is built. The one with an unknown
    // statistic is kept, since its name is looked up only when the values are filled in.
    EXPECT_EQ(s.tabs[0].stats.size(), 2u);
    EXPECT_TRUE(StatsReported("unknown stat type TeamStat"));
    // The position chooses the column, not the place in the list: dropping the entry at position 1
    // leaves a gap there, and "?" still lands in the third column.
    EXPECT_EQ(Row(stats, 0), (std::vector<std::wstring>{L"12", L"", L"?", L"", L"", L""}));
}

// A statistic's format comes from the screen file: one that asks for more than its three numbers,
// for a text in place of a number, writes through '%n' or takes a width from the values is traced
// with its file and label and shown as it stands; so is a level line's format that does not fit the
// level's name.
TEST_F(StatisticsScreen, StatisticFormatsThatDoNotFitTheirNumbersAreTracedAndShownAsTheyStand)
{
    // The first asks for four numbers where three are given, the second for a text, the third
    // would write through a pointer, and the fourth takes its width from the values. Each must
    // come out letter for letter.
    const struct {
        const char* format;
        const wchar_t* shown;
    } bad[] = {{"%d:%d:%d:%d", L"%d:%d:%d:%d"}, {"%ls ships", L"%ls ships"}, {"%n%d", L"%n%d"}, {"%*d", L"%*d"}};
    // Builds one tab whose columns take the bad formats in turn, at positions 0 to 3. All of them
    // use a statistic that exists, so the format is the one thing that can go wrong.
    std::string tab = "Stats.StatTabs = { { name = 'bad', title = 'Bad';";
    for (size_t i = 0; i < std::size(bad); ++i)
        tab += std::string(" { type = 'PlayerStat', stat = 'TotalShipsBuilt', fstring = '") + bad[i].format +
               "', position = " + std::to_string(i) + " },";
    Write("UI/NewUI/StatisticsScreen.lua", FrontEndKit::DemoData("ui/newui/StatisticsScreen.lua") + tab + " } }\n");
    Statistics* stats = Show();
    ASSERT_NE(stats, nullptr);
    const std::vector<std::wstring> row = Row(stats, 0);
    // Guards the indexing below, should the screen offer fewer columns than there are formats.
    ASSERT_GE(row.size(), std::size(bad));
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(row[i], bad[i].shown) << bad[i].format;
        // The report speaks of 3 values because a statistic is always offered as three numbers.
        // Asking for fewer, as a plain '%d' does, is allowed.
        EXPECT_TRUE(StatsReported(std::string("the text '") + bad[i].format + "' does not fit its 3 value(s)"))
            << bad[i].format;
    }
    EXPECT_TRUE(StatsReported("StatisticsScreen.lua")) << "the file is named";

    // The level line's format, filled with the level's name.
    Statistics::StatsImpl& s = stats->Impl();
    // The level line has a single value, the level's name. The formats fail by asking for two, by
    // asking for a number, by writing through '%n' and by taking a width.
    for (const wchar_t* format : {L"Level: %S of %S", L"Level: %d", L"%nLevel: %S", L"Level: %*S"}) {
        // The reports are narrow texts, so the format is narrowed for the search; it holds ASCII
        // characters alone.
        const std::string text(format, format + std::wcslen(format));
        // Set straight on the loaded screen, so a format can be tried without writing and loading
        // the file again.
        s.levelNameFormat = format;
        s.SetGlobalStats();
        EXPECT_EQ(Text(s.lblLevelName), format);
        EXPECT_TRUE(StatsReported("StatisticsScreen.lua: lblLevelName: the text '" + text + "' does not fit its 1 value(s)"))
            << text;
    }
}

TEST_F(StatisticsScreen, TheStatsFileNameComesFromThePlainLevelNameAndTheTime)
{
    // With a time, the name ends in the date without leading zeros and the time with them: 3, 7,
    // 2026, 9, 5, 4 gives "3-7-2026_09_05_04". Without one the level's name stands alone. Spaces
    // and brackets are kept. Dots that climb, separators, a colon, a question mark and an empty
    // name give an empty result.
    const struct {
        const wchar_t* level;
        bool haveTime;
        const char* name;  // empty: refused
    } cases[] = {
        {L"Rock fields", true, "player:Stats/Rock fields_3-7-2026_09_05_04.stats"},
        {L"(2) Two fleets", true, "player:Stats/(2) Two fleets_3-7-2026_09_05_04.stats"},
        {L"Rock fields", false, "player:Stats/Rock fields.stats"},
        {L"..", true, ""},
        {L"../../escape", true, ""},
        {L"a/b", true, ""},
        {L"a\\b", true, ""},
        {L"c:evil", true, ""},
        {L"what?", true, ""},
        {L"", true, ""},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so a refusal must be reported anew and cannot lean on the one
        // before.
        g_statsReports.clear();
        const std::string name = Statistics::StatsImpl::StatsFileName(c.level, c.haveTime, 3, 7, 2026, 9, 5, 4);
        EXPECT_EQ(name, c.name);
        if (name.empty()) {
            EXPECT_TRUE(StatsReported("no plain file name")) << "the refusal is traced";
        }
    }
}

TEST_F(StatisticsScreen, EveryActivationWritesTheStatsFileAndRaisesTheTelemetry)
{
    Statistics* stats = Show();
    ASSERT_NE(stats, nullptr);
    Statistics::StatsImpl& s = stats->Impl();
    // Stays empty when nothing was written, and the path below is built from it.
    ASSERT_FALSE(s.lastFile.empty()) << "the file was written";
    // A search backwards from position 0 can match at the start alone, so this asks for a prefix.
    // The rest of the name depends on the clock and is not compared.
    EXPECT_EQ(s.lastFile.rfind("player:Stats/Rock fields_", 0), 0u) << s.lastFile;
    EXPECT_EQ(TelemetryCount(), 1);
    // Turns the "player:" path into one on disk, to see the file itself and not just the screen's
    // word for it.
    const std::string disk = m_player + "/Stats/" + s.lastFile.substr(std::string("player:Stats/").size());
    ASSERT_TRUE(std::filesystem::exists(disk)) << disk;

    // The file holds the fields of the state's globals, as the save functions write them.
    LuaConfig file("");
    // The file holds bare fields without a table around them. Wrapping them in "Stats = { }" makes
    // a chunk that Lua can run, and so also proves that what was written is valid Lua.
    ASSERT_TRUE(file.RunString(("Stats = {\n" + QvTest::ReadFile(disk) + "}\n").c_str(), false)) << QvTest::ReadFile(disk);
    file.PushTable("Stats");
    std::string text;
    EXPECT_TRUE(file.GetString("MapName", text));
    EXPECT_EQ(text, "Rock fields");
    EXPECT_TRUE(file.GetString("TotalTime", text));
    EXPECT_EQ(text, "Game time: 1 h 2 min 5 s");
    // PushTable goes one level down and PopTable back up, so the two must stay paired; a table
    // pushed next is looked up inside the current one.
    file.PushTable("Player1");
    file.PushTable("GENERAL");
    EXPECT_TRUE(file.GetString("Name", text));
    EXPECT_EQ(text, "Bea");
    file.PopTable();
    file.PushTable("Combat");
    EXPECT_TRUE(file.GetString("TimeOfDeath", text));
    // The file writes the time without leading zeros, unlike the screen, which shows 0:01:40.
    EXPECT_EQ(text, "0:1:40");
    // Starts at -1 so that a zero read from the file can be told from a value that was not read.
    int value = -1;
    EXPECT_TRUE(file.GetInt("TotalShipsBuilt", value));
    EXPECT_EQ(value, 0);
    file.PopTable();
    file.PopTable();
    file.PushTable("Player0");
    file.PushTable("Overview");
    EXPECT_TRUE(file.GetInt("CombatTotal", value));
    // The file has the same worked-out score as the screen, with the weights already applied.
    EXPECT_EQ(value, 3100);
    file.PopTable();
    file.PushTable("Combat");
    EXPECT_TRUE(file.GetString("TimeOfDeath", text));
    EXPECT_EQ(text, "Survived");
    file.PopTable();
    file.PopTable();
    // The absent sixth player and the present fifth together fix the number of players written.
    EXPECT_EQ(file.GetType("Player5"), LuaConfig::LT_Nil) << "five players: Player0 to Player4";
    EXPECT_EQ(file.GetType("Player4"), LuaConfig::LT_Table);

    // A level name that a host chose to climb out of the folder writes nothing; a folder that
    // cannot take the file skips it. The telemetry is raised either way.
    const struct {
        const char* what;
        const wchar_t* level;
        bool blockFolder;
    } refusals[] = {{"a climbing level name", L"..\\..\\bin\\x", false}, {"an unwritable folder", L"Rock fields", true}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        // Changed in the store, which the next activation reads again.
        StatLogging::Instance()->m_internal->GetStatGame().levelTitle = r.level;
        if (r.blockFolder) {
            // The first activation created this folder. A plain file in its place means that the
            // folder can be neither used nor created.
            std::filesystem::remove_all(m_player + "/Stats");
            QvTest::WriteFile(m_player + "/Stats", "a file where the folder should be");
        }
        // Emptied so that the count of 1 belongs to this activation and not to an earlier one.
        g_statsCalls.clear();
        // The file is written on activation, so the screen is taken down first and then brought up
        // again.
        m->DeactivateScreen(stats);
        m->ActivateScreen(stats, UI::ST_Add);
        m->Flush();
        EXPECT_TRUE(s.lastFile.empty());
        EXPECT_EQ(TelemetryCount(), 1);
    }
    // From Profile1/Stats, the two steps up in the level name would lead to Profiles, which makes
    // Profiles/bin the folder to look for.
    EXPECT_FALSE(std::filesystem::exists(m_documents / "Profiles/bin")) << "nothing written outside the folder";
}

TEST_F(StatisticsScreen, TheKindOfGameThatEndedChoosesWhereBackLeadsAndMainMenuDetachesTheLobby)
{
    // Loaded but not shown: the choice of the next screen does not need an activation.
    Statistics* stats = Load();
    ASSERT_NE(stats, nullptr);
    const struct {
        Statistics::LastGameRubric rubric;
        const char* next;
        bool steam;
    } cases[] = {
        {Statistics::LGR_Skirmish, "NewMainMenu", false},
        {Statistics::LGR_DirectGame, "ConnectionType", false},
        {Statistics::LGR_SteamLobbyGame, "Previous", true},  // no lobby: the next screen is kept
        {Statistics::LGR_LanGame, "Previous", false},
        {Statistics::LGR_Campaign, "Previous", false},  // no mission select loaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rubric);
        // A name that no kind of game sets, so that a kind which leaves the next screen alone can
        // be recognised. It must come before the rubric, which may replace it.
        stats->SetNextScreen("Previous");
        stats->SetLastGameRubric(c.rubric);
        EXPECT_EQ(stats->GetLastGameRubric(), c.rubric);
        EXPECT_EQ(stats->GetNextScreen(), c.next);
        // The Steam line follows the kind of game: shown for the Steam lobby's game and hidden for
        // the others, also after it had been shown.
        EXPECT_EQ(stats->Impl().frameSteam->m_visible, c.steam);
    }

    // Back after a skirmish: the main menu replaces the statistics.
    stats->SetNextScreen("NewMainMenu");
    stats->SetLastGameRubric(Statistics::LGR_Skirmish);
    m->ActivateScreen(stats, UI::ST_Add);
    m->Flush();
    ASSERT_TRUE(m->IsActive("Stats"));
    EXPECT_FALSE(stats->Impl().btnReplay->m_visible) << "no recording buttons without enablerecord";
    // The screen keeps its buttons as plain elements, so they are cast before the click.
    dynamic_cast<UI::NewButton*>(stats->Impl().btnBack)->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    m->Flush();
    EXPECT_FALSE(m->IsActive("Stats"));
    EXPECT_TRUE(m->IsActive("NewMainMenu"));

    // The main-menu button detaches the lobby's network and does nothing else.
    bool deleted = false;
    Lobby* lobby = AppObj::Instance()->GetLobby();
    // The lobby takes over the network object and deletes it when it lets go; the flag is set by
    // that deletion and so shows that the object is gone, not merely forgotten.
    lobby->SetNetwork(new LobbyKit::ScriptedNetwork(nullptr, &deleted));
    m->ActivateScreen(stats, UI::ST_Add);
    m->Flush();
    dynamic_cast<UI::NewButton*>(stats->Impl().btnMainMenu)->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    m->Flush();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(lobby->GetNetwork(), nullptr);
    // The button does not change screens by itself: the statistics are still up after the network
    // has gone.
    EXPECT_TRUE(m->IsActive("Stats"));
}

// After a campaign mission Back leads to the mission select screen, after a LAN or Steam game to
// the lobby screen showing the room the player came from; a Steam game's session is cancelled
// first, and every kind of game tells the lobby the player no longer plays. The mission select
// and lobby screens are the real ones over plain files.
TEST_F(StatisticsScreen, BackLeadsToMissionSelectOrToTheLobbyRoomThePlayerCameFrom)
{
    // Two minimal screens in one file, each with one frame. They are enough for the real classes
    // to load; the lobby screen is also given its two game colours.
    Write("UI/NewUI/Plain.lua", "MissionSelect = { [1] = { type = 'Frame', name = 'm_frame', width = 10, height = 10 } }\n"
                                "LobbyScreen = { enabledGameColor = { 1, 1, 1, 1 }, disabledGameColor = { 0.5, 0.5, 0.5, 1 },\n"
                                "  [1] = { type = 'Frame', name = 'm_frame', width = 10, height = 10 } }\n");
    m->LoadScreen("data:UI\\NewUI\\Plain.lua", "MissionSelect", "SPMissionSelect", true);
    m->LoadScreen("data:UI\\NewUI\\Plain.lua", "LobbyScreen", "LobbyScreen", true);
    Statistics* stats = Load();
    ASSERT_NE(stats, nullptr);
    // Both must be known to the manager before the loop, since the choice of the next screen
    // depends on whether they are loaded.
    ASSERT_NE(m->FindScreen("MissionSelect", false), nullptr);
    ASSERT_NE(m->FindScreen("LobbyScreen", false), nullptr);
    Lobby* lobby = AppObj::Instance()->GetLobby();
    ASSERT_NE(lobby, nullptr);

    // The expected lobby calls are listed in order: a Steam game first marks the player as not
    // playing, then cancels the session. The rows without a hand-off leave "lan" and "room" unused
    // in the checks, and their trace is null where nothing is looked for.
    const struct {
        const char* what;
        Statistics::LastGameRubric rubric;
        bool network;
        const char* next;
        std::vector<std::string> lobbyCalls;
        bool handOff;  // the lobby screen is told what to show
        bool lan;
        int32_t room;
        const char* trace;
    } cases[] = {
        {"campaign", Statistics::LGR_Campaign, false, "MissionSelect", {}, false, false, 0,
         "Statistics: back to MissionSelect of the campaign evorant"},
        {"LAN", Statistics::LGR_LanGame, true, "LobbyScreen", {"PlayerSetPlaying 0"}, true, true, 17,
         "Statistics: back to LobbyScreen, LAN lobby, previous screen NewMainMenu, room 17, no automatic join"},
        {"Steam", Statistics::LGR_SteamLobbyGame, true, "LobbyScreen", {"PlayerSetPlaying 0", "SessionCancel"}, true, false,
         17, "Statistics: back to LobbyScreen, Steam lobby, previous screen NewMainMenu, room 17, no automatic join"},
        {"direct", Statistics::LGR_DirectGame, true, "ConnectionType", {"PlayerSetPlaying 0"}, false, false, 0, nullptr},
        {"skirmish", Statistics::LGR_Skirmish, true, "NewMainMenu", {"PlayerSetPlaying 0"}, false, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> calls;
        if (c.network) {
            // The lobby owns the network, which writes its calls into a vector local to this
            // round. It must therefore be detached before the round ends, as the last line of the
            // loop does.
            auto* network = new LobbyKit::ScriptedNetwork(&calls);
            lobby->SetNetwork(network);
            std::vector<uint8_t> joined = {2, 0, 0, 0, 17, 0, 0, 0, 1};
            BufferMessage message;
            message.type = BufferMessage::RoomJoined;
            message.data = joined;
            network->queue = {message};
            // Lets the lobby take in the queued message. Afterwards room 17 is the last one
            // joined, which the hand-off is expected to pass on.
            lobby->Update();
            ASSERT_EQ(lobby->RoomGetLastJoined(), 17);
            // Drops the calls made while joining, leaving those that the choice of the kind of
            // game causes.
            calls.clear();
        } else {
            // The campaign is played without a lobby network, so no lobby calls can be expected
            // from it.
            lobby->SetNetwork(nullptr);
        }
        g_statsCalls.clear();
        g_statsCallIds.clear();
        g_statsReports.clear();
        auto* lobbyScreen = dynamic_cast<UI::LobbyScreen*>(m->FindScreen("LobbyScreen", false));
        ASSERT_NE(lobbyScreen, nullptr);
        // What an earlier visit left: a room to join on activation, another previous screen.
        lobbyScreen->SetRoomID(3);
        lobbyScreen->SetJoinRoom(true);
        lobbyScreen->SetPreviousScreen("ConnectionType");
        // Set to the opposite of what the row expects, so the check cannot pass on a value that
        // was already there.
        lobbyScreen->SetIsLanGame(!c.lan);
        stats->SetNextScreen("Previous");
        stats->SetLastGameRubric(c.rubric);
        EXPECT_EQ(stats->GetNextScreen(), c.next);
        std::vector<std::string> lobbyCalls;
        // "Think" calls are left out of the comparison, so how often the lobby calls it does not
        // matter.
        for (const std::string& call : calls)
            if (call != "Think")
                lobbyCalls.push_back(call);
        EXPECT_EQ(lobbyCalls, c.lobbyCalls);
        if (c.handOff) {
            EXPECT_EQ(lobbyScreen->RoomID(), c.room);
            EXPECT_FALSE(lobbyScreen->JoinRoom()) << "the room is shown, not joined again";
            EXPECT_EQ(lobbyScreen->IsLanGame(), c.lan);
            EXPECT_EQ(lobbyScreen->GetPreviousScreen(), "NewMainMenu");
            // Safe to build a text from here, because the rows with a hand-off all have a trace.
            EXPECT_TRUE(StatsReported(c.trace)) << c.trace;
        } else {
            // Room 3 and the wish to join were set by hand above. Finding them unchanged shows
            // that this kind of game did not touch the lobby screen.
            EXPECT_EQ(lobbyScreen->RoomID(), 3) << "the lobby screen is left alone";
            EXPECT_TRUE(lobbyScreen->JoinRoom());
        }
        if (c.rubric == Statistics::LGR_Campaign) {
            // The mission select screen itself is told the campaign.
            auto* missions = dynamic_cast<UI::SPMissionSelect*>(m->FindScreen("MissionSelect", false));
            ASSERT_NE(missions, nullptr);
            EXPECT_EQ(missions->CampaignName(), "evorant");
            EXPECT_TRUE(StatsReported(c.trace)) << c.trace;
        }
        // Detaches the network while the vector it writes to still exists.
        lobby->SetNetwork(nullptr);
    }

    // Back then replaces the statistics with the lobby screen.
    stats->SetLastGameRubric(Statistics::LGR_Campaign);
    // The campaign was set last, so the next screen is the mission select screen, and that is the
    // one Back must open.
    m->ActivateScreen(stats, UI::ST_Add);
    m->Flush();
    ASSERT_TRUE(m->IsActive("Stats"));
    dynamic_cast<UI::NewButton*>(stats->Impl().btnBack)->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    m->Flush();
    EXPECT_FALSE(m->IsActive("Stats"));
    EXPECT_TRUE(m->IsActive("MissionSelect"));
}

TEST_F(StatisticsScreen, RecordingButtonsShowWithEnableRecordAndWithoutTheFacadeTheMainMenuShows)
{
    // Added before the screen is loaded: the buttons are expected to be visible right after
    // loading, without an activation.
    CmdLine::Add("enablerecord", "");
    Statistics* stats = Load();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->Impl().btnReplay->m_visible);
    EXPECT_TRUE(stats->Impl().btnSaveRecorded->m_visible);

    // With the facade gone, the activation has no statistics to show and must leave for the main
    // menu instead.
    StatLogging::Shutdown();
    m->ActivateScreen(stats, UI::ST_Add);
    m->Flush();
    // Started again before the checks, because TearDown goes through Instance() to drop the store.
    StatLogging::Initialize();
    EXPECT_TRUE(StatsReported("Could not get StatLogging, going to main menu"));
    EXPECT_TRUE(m->IsActive("NewMainMenu"));
    // No statistics, so no file either.
    EXPECT_TRUE(stats->Impl().lastFile.empty());
}

// The screen as the program shows it (the demo's styles and fonts) after a game of eight players,
// with everything it may show at once (the recording buttons, the main menu and new game buttons,
// the Steam line), at each window size and on each tab: it lies below the backdrop's title, and
// every part, each column's title and each value are drawn whole, the titles apart.
TEST_F(StatisticsScreen, EveryTabIsDrawnWholeAtEveryWindowSize)
{
    ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"DemoStyles.lua", "UISettings.lua", "Background.lua"}));
    // The styles must be there before the screens are loaded below; the fixture's own set-up does
    // without them.
    ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua"));
    ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
    auto& players = StatLogging::Instance()->m_internal->players();
    // The index is the current number of players, so the three become players 5, 6 and 7 and fill
    // the eight slots. The long name tests the width of the name column.
    for (const wchar_t* name : {L"Commander1", L"Fay", L"Gus"})
        players.push_back(Player(static_cast<int>(players.size()), name));
    CmdLine::Add("enablerecord", "");
    UI::NewUIScreen* backdrop = m->LoadScreen("data:UI\\NewUI\\Background.lua", "Background", "UIScreen", true);
    Statistics* stats = Show();
    // Removed right after loading and before the first assertion that could end the test, so the
    // option does not stay set for other tests.
    CmdLine::Remove("enablerecord");
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(stats, nullptr);
    Statistics::StatsImpl& s = stats->Impl();
    // A skirmish would not show all of these together. Forcing them visible measures the fullest
    // layout the screen can have.
    for (UI::InterfaceElement* part : {s.btnReplay, s.btnSaveRecorded, s.btnMainMenu, s.btnNewGame, s.frameSteam}) {
        ASSERT_NE(part, nullptr);
        part->SetVisible(true);
    }
    ASSERT_EQ(s.tabs.size(), 4u);
    // The tabs differ in their column titles and values, so each is measured for itself.
    for (const Statistics::StatsTab& tab : s.tabs) {
        s.SetTab(tab);
        AtEachWindowSize([&] {
            FrontEndKit::ExpectDrawnWhole(stats, 50);
            EXPECT_EQ(FrontEndKit::TitleHidden(stats, backdrop), "");
            // Starts at 1 and compares each title with its left neighbour: 0 with 1, 1 with 2 and
            // so on. The drawn text is compared, not the label's box, so boxes may touch as long
            // as the words stay apart.
            for (size_t i = 1; i < s.titleLabels.size(); ++i) {
                const Rect_i left = FrontEndKit::DrawnText(*FrontEndKit::ShownText(s.titleLabels[i - 1]));
                const Rect_i right = FrontEndKit::DrawnText(*FrontEndKit::ShownText(s.titleLabels[i]));
                EXPECT_FALSE(FrontEndKit::Overlap(left, right)) << "titles " << i - 1 << " and " << i;
            }
        });
    }
}

}  // namespace
