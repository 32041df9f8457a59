// The mission select screen over the demo data's screen file and campaign files the tests write,
// with a profile in a documents folder of the test's own: the ordered campaign up to the highest
// mission reached, the tutorial whole, the extras (a listed-only entry disabled, one with several
// missions opening its list and back returning), starting with and without a selection, the reset
// of a campaign's progress, a damaged profile that leaves the list empty, the main menu's
// campaign, tutorial and extra buttons leading there (or, on a fresh profile, into mission 1), and
// the demo campaign's list drawn whole with the demo's fonts at each window size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Drives the mission select screen by calling its click handlers and SetCampaign directly, then
// reads back the list, the labels, the buttons and the Campaign singleton. Campaign files are
// written first, because Screen() reads the catalogue anew and a later file would stay unseen;
// progress is set in the profile before SetCampaign, which fills the list from both. Starts are
// counted rather than carried out, since the fixture puts CountStart in place of
// Campaign::s_requestStart. Debug output is gathered in g_reports, so a test can search it for a
// message.
constexpr const char* kRulesText =
    "SinglePlayer = 1\nGameSetupOptions = { resstart = { default = 0, choices = { \"Off\", \"0\", \"On\", \"1\" } } }\n";

// A campaign file of `count` missions M01 … named "Mission N".
std::string CampaignText(int type, int count, const std::string& extra = "")
{
    // extra goes before the Mission table, so its lines become top-level keys beside contentType
    // and have to end in a newline. With type 1, count 4 and "contentSort = 2\n" the file has
    // those two keys and missions M01 to M04.
    std::string text = "contentType = " + std::to_string(type) + "\n" + extra + "Mission = {\n";
    for (int i = 1; i <= count; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        text += "  { level = \"M" + n + ".level\", directory = \"M" + n + "\", displayName = \"Mission " +
                std::to_string(i) + "\", description = \"About " + std::to_string(i) + "\" },\n";
    }
    return text + "}\n";
}

// Globals, because the start hook and the output handler are plain functions that carry no object;
// SetUp resets both for every test.
int g_starts = 0;
std::string g_reports;
void CountStart() { ++g_starts; }
void CollectReports(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_reports += pieces[i];
}

// Holds the folders, the profile, the screens and the replaced start hook for one test. SetUp
// builds from the folders up to the screens, and TearDown goes the opposite way.
class MissionSelect : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // look for the failure itself and stop.
        if (HasFatalFailure())
            return;
        // Both folders stand before StartProfiles, so the profile is kept in the test's own
        // directory.
        m_rules = std::make_unique<QvTest::RulesFixture>(kRulesText, "SinglePlayer");
        m_player = std::make_unique<QvTest::AliasFolder>("player", m_playerDir.Path());
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"MissionSelect.lua", "UIStringTable.lua", "YesNoDialog.lua"}));
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        g_starts = 0;
        g_reports.clear();
        dbOutputHandlerAdd(&CollectReports);
        // Kept for TearDown, because the hook is a static that outlives the test.
        m_start = Campaign::s_requestStart;
        Campaign::s_requestStart = &CountStart;
        StartScreens();
    }
    void TearDown() override
    {
        // The screens go first, while the catalogue, the profile and the folders behind them still
        // exist.
        StopScreens();
        CampaignMan::Shutdown();
        Campaign::s_requestStart = m_start;
        dbOutputHandlerRmv(&CollectReports);
        StopProfiles();
        m_player.reset();
        m_rules.reset();
        FrontEndKit::Fixture::TearDown();
    }
    void WriteCampaign(const std::string& file, const std::string& text) { m_rules->Write("LevelData/Campaign/" + file, text); }
    // The catalogue read again and the screen loaded from its file.
    UI::SPMissionSelect* Screen()
    {
        CampaignMan::Shutdown();
        CampaignMan::Initialize();
        m->LoadScreen("data:UI\\NewUI\\MissionSelect.lua", "MissionSelect", "SPMissionSelect", true);
        // Loading is queued in the manager, so ms_screen is read after the flush has carried it
        // out. The result can be null, which is why callers assert on it before use.
        m->Flush();
        return UI::SPMissionSelect::ms_screen;
    }
    static PlayerProfile& Profile() { return *PlayerProfileMan::Instance()->GetCurrentProfile(); }
    static void SetProgress(const char* campaign, const char* key, double value)
    {
        LuaConfig& fields = Profile().GetFields();
        fields.PushTableEx(campaign);
        fields.SetNumber(key, value);
        // Without the pop the next SetNumber would land inside this campaign's table.
        fields.PopTable();
    }
    static std::wstring Label(UI::InterfaceElement* item, const char* name)
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(item->FindNamedElement(name));
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    static std::vector<std::wstring> Names(UI::SPMissionSelect* screen)
    {
        std::vector<std::wstring> out;
        for (UI::ListBoxItem* item : screen->List()->Items())
            out.push_back(Label(item, "txtLblTutName"));
        return out;
    }

    std::unique_ptr<QvTest::RulesFixture> m_rules;
    QvTest::TempDir m_playerDir;
    std::unique_ptr<QvTest::AliasFolder> m_player;
    void (*m_start)() = nullptr;
};

TEST_F(MissionSelect, AnOrderedCampaignListsMissionsUpToTheHighestReachedAndTheTutorialAll)
{
    WriteCampaign("main.campaign", CampaignText(0, 5, "contentSort = 1\n"));
    WriteCampaign("tutorial.campaign", CampaignText(1, 4, "contentSort = 2\ncontentOrdered = 0\n"));
    // main has five missions. Ordered, a highest mission of 3 lists 3 of them and one of 0 lists
    // none; unordered, all 5 are listed in spite of the 3. The tutorial lists its 4 with a highest
    // mission of 1, and it is the one row where the load button is hidden.
    const struct {
        const char* campaign;
        bool ordered;
        int maxMission;
        size_t listed;
        bool loadShown;
    } cases[] = {
        {"main", true, 3, 3, true},
        {"main", true, 0, 0, true},
        {"main", false, 3, 5, true},
        {"tutorial", false, 1, 4, false},
    };
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(screen, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.campaign) + " max " + std::to_string(c.maxMission));
        SetProgress(c.campaign, "maxmission", c.maxMission);
        // A scenario of 0 is reported as a corrupted profile, so a valid one is set even where
        // nothing is listed.
        SetProgress(c.campaign, "scenario", 1);
        screen->SetCampaign(c.campaign, c.ordered);
        EXPECT_EQ(screen->CampaignName(), c.campaign);
        ASSERT_EQ(screen->List()->Items().size(), c.listed);
        if (c.listed > 0) {
            EXPECT_EQ(Names(screen)[0], L"Mission 1 ") << "the name with the incomplete label";
            EXPECT_EQ(Label(screen->List()->Items()[0], "txtLblTutDesc"), L"About 1");
            // m_customData3 holds the mission's index from 0: with 3 listed, the last item has 2.
            EXPECT_EQ(screen->List()->Items().back()->m_customData3, static_cast<int>(c.listed) - 1);
        }
        EXPECT_EQ(screen->LoadButton()->m_visible, c.loadShown);
        EXPECT_TRUE(screen->ResetButton()->m_visible);
    }
    // A won mission shows the complete label.
    Profile().SetMissionComplete("main", 2, true, 2);
    SetProgress("main", "maxmission", 3);
    // The list is built inside SetCampaign, so it is called again to show the win and the new
    // highest mission. Mission 3 is listed because it has been reached, though it is not won.
    screen->SetCampaign("main", true);
    EXPECT_EQ(Names(screen), (std::vector<std::wstring>{L"Mission 1 ", L"Mission 2 (won)", L"Mission 3 "}));
}

TEST_F(MissionSelect, StartingWithAndWithoutASelection)
{
    WriteCampaign("main.campaign", CampaignText(0, 5));
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(screen, nullptr);
    SetProgress("main", "maxmission", 4);
    SetProgress("main", "scenario", 3);
    screen->SetCampaign("main", true);
    // GetSelectedMissionIndex counts from 1 while the list counts its items from 0: scenario 3 is
    // Items()[2].
    EXPECT_EQ(screen->GetSelectedMissionIndex(), 3) << "the profile's scenario is selected";
    UI::SPMissionSelect::StartMissionClicked(nullptr);
    EXPECT_EQ(g_starts, 1);
    // CountStart only counts, so the chosen level stays readable here and the same screen can be
    // used for the next start.
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 3);

    screen->List()->DeselectAll();
    EXPECT_EQ(screen->GetSelectedMissionIndex(), 1) << "no selection is mission 1";
    UI::SPMissionSelect::StartMissionClicked(nullptr);
    EXPECT_EQ(g_starts, 2);
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 1);

    // A click on an item shows that mission; a double click starts it.
    UI::ListBoxItem* second = screen->List()->Items()[1];
    UI::SPMissionSelect::TutorialSelected(second);
    screen->List()->SelectItem(1);
    UI::SPMissionSelect::OnListBoxItemDoubleClicked(second, 0, 0, 0);
    EXPECT_EQ(g_starts, 3);
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 2);
}

TEST_F(MissionSelect, TheExtrasListEntriesAndOpenOnesWithSeveralMissions)
{
    // contentType 0 is a campaign and must stay out of the extras; 2 is a playable extra, and 3
    // one that is listed but disabled.
    WriteCampaign("main.campaign", CampaignText(0, 2, "contentSort = 0\n"));
    WriteCampaign("single.campaign", CampaignText(2, 1, "contentSort = 1\ncontentThumbName = \"Single\"\n"));
    WriteCampaign("pack.campaign", CampaignText(2, 3, "contentSort = 2\ncontentThumbName = \"Pack\"\n"));
    WriteCampaign("soon.campaign", CampaignText(3, 1, "contentSort = 3\ncontentThumbName = \"Soon\"\n"));
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(screen, nullptr);
    screen->SetCampaign("", false);
    EXPECT_TRUE(screen->CampaignName().empty());
    // Single and Soon have one mission and carry the completion label after the name; Pack has
    // three and shows its bare name.
    ASSERT_EQ(Names(screen), (std::vector<std::wstring>{L"Single ", L"Pack", L"Soon "}));
    const std::vector<UI::ListBoxItem*>& items = screen->List()->Items();
    EXPECT_TRUE(items[0]->GetEnabled());
    EXPECT_TRUE(items[1]->GetEnabled());
    EXPECT_FALSE(items[2]->GetEnabled()) << "listed only";
    // Counted from 1 through the whole catalogue: contentSort puts main first and single second,
    // so the first extra gives 2 although it is item 0 of the list.
    EXPECT_EQ(screen->GetSelectedMissionIndex(), 2) << "the first extra's catalogue entry";
    EXPECT_FALSE(screen->LoadButton()->GetEnabled());

    // The listed-only entry hides the reset button.
    UI::SPMissionSelect::TutorialSelected(items[2]);
    EXPECT_FALSE(screen->ResetButton()->m_visible);
    UI::SPMissionSelect::TutorialSelected(items[0]);
    EXPECT_TRUE(screen->ResetButton()->m_visible);

    // Several missions: the screen turns into the pack's list, and back returns.
    screen->List()->SelectItem(1);
    UI::SPMissionSelect::StartMissionClicked(nullptr);
    EXPECT_EQ(g_starts, 0);
    // The list was refilled for the pack, so the code below asks the screen for its items again
    // instead of using items.
    EXPECT_EQ(screen->CampaignName(), "pack");
    EXPECT_EQ(screen->List()->Items().size(), 1u) << "ordered: the first mission until one is won";
    UI::SPMissionSelect::BackClicked(nullptr);
    EXPECT_TRUE(screen->CampaignName().empty());
    EXPECT_EQ(screen->List()->Items().size(), 3u);

    // One mission: it starts at mission 1.
    screen->List()->SelectItem(0);
    UI::SPMissionSelect::StartMissionClicked(nullptr);
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(Campaign::Instance()->m_campaignName, "single");
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 1);
}

TEST_F(MissionSelect, ResetMarksEveryMissionIncompleteAndTheHighestMissionOne)
{
    WriteCampaign("main.campaign", CampaignText(0, 5));
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(screen, nullptr);
    for (unsigned d = 1; d <= 5; ++d)
        Profile().SetMissionComplete("main", d, true, 2);
    SetProgress("main", "maxmission", 5);
    screen->SetCampaign("main", true);
    EXPECT_EQ(screen->List()->Items().size(), 5u);
    UI::SPMissionSelect::ResetClicked(nullptr);
    m->Flush();
    EXPECT_TRUE(m->IsActive("YesNoDialog")) << "the question is asked first";
    UI::SPMissionSelect::ResetClicked_Yes(nullptr);
    // 1 and not 0, because an ordered campaign with a highest mission of 0 lists nothing, and
    // mission 1 must stay listed.
    EXPECT_EQ(Profile().GetMaxMission("main"), 1u);
    for (unsigned d = 1; d <= 5; ++d)
        EXPECT_FALSE(Profile().GetMissionComplete("main", d)) << d;
    // The test does not call SetCampaign again, so the yes handler itself must have refilled the
    // list.
    EXPECT_EQ(Names(screen), (std::vector<std::wstring>{L"Mission 1 "}));
    EXPECT_EQ(screen->GetSelectedMissionIndex(), 1);
}

TEST_F(MissionSelect, ADamagedProfileOrMissingPartsLeaveTheListEmpty)
{
    WriteCampaign("main.campaign", CampaignText(0, 3));
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Missions count from 1, so a saved scenario of 0 cannot be a valid one.
    SetProgress("main", "scenario", 0);
    {
        // The corrupted file is reported as a fatal error, which is expected within this block
        // alone.
        const QvTest::FatalReportsExpected reported;
        screen->SetCampaign("main", true);
    }
    EXPECT_NE(g_reports.find("Corrupted playerCfg.Lua file"), std::string::npos);
    EXPECT_TRUE(screen->List()->Items().empty());
    // An unknown campaign: nothing chosen, nothing listed.
    g_reports.clear();
    screen->SetCampaign("absent", true);
    EXPECT_TRUE(screen->List()->Items().empty());
    // A missing thumbnail only traces.
    SetProgress("main", "scenario", 1);
    screen->SetCampaign("main", true);
    EXPECT_NE(g_reports.find("does not exist for this tutorial"), std::string::npos);
    EXPECT_TRUE(screen->ThumbnailShown().empty());
}

TEST_F(MissionSelect, TheMainMenusButtonsStartTheCampaignOrOpenTheScreen)
{
    WriteCampaign("main.campaign", CampaignText(0, 3, "contentSort = 0\n"));
    WriteCampaign("tutorial.campaign", CampaignText(1, 2, "contentSort = 1\n"));
    WriteCampaign("single.campaign", CampaignText(2, 1, "contentSort = 2\ncontentThumbName = \"Single\"\n"));
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // A fresh profile: the campaign starts at once, at its first mission.
    UI::NewMainMenu::OnCampaignClicked(nullptr);
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(Campaign::Instance()->m_campaignName, "main");
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 1);
    EXPECT_FALSE(m->IsActive("MissionSelect"));
    // Started: the screen shows the campaign's missions instead.
    const struct {
        // Once started, main lists 1 of its 3 missions, the highest reached. The tutorial lists
        // both of its own, and the extras list the single campaign of contentType 2.
        void (*click)(UI::InterfaceElement*);
        const char* campaign;
        size_t listed;
    } cases[] = {
        {&UI::NewMainMenu::OnCampaignClicked, "main", 1},
        {&UI::NewMainMenu::OnTutorialClicked, "tutorial", 2},
        {&UI::NewMainMenu::OnExtraClicked, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        c.click(nullptr);
        m->Flush();
        // The 1 is the start made by the first click of the test; a 2 would mean that a button
        // began a mission instead of opening the screen.
        EXPECT_EQ(g_starts, 1) << "nothing more starts";
        EXPECT_TRUE(m->IsActive("MissionSelect"));
        EXPECT_EQ(screen->CampaignName(), c.campaign);
        EXPECT_EQ(screen->List()->Items().size(), c.listed);
    }
}

// The demo campaign's missions as the program lists them, with the demo's styles and fonts, at
// each window size: the screen lies below the backdrop's title, and every part, each mission's
// name and its whole description (a long one over two lines) are drawn whole.
TEST_F(MissionSelect, TheDemoCampaignsMissionsAreDrawnWholeAtEveryWindowSize)
{
    ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"DemoStyles.lua", "UISettings.lua", "Background.lua"}));
    ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua"));
    ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
    const std::string campaign = FrontEndKit::DemoData("LevelData/Campaign/demo.campaign");
    ASSERT_FALSE(campaign.empty());
    WriteCampaign("demo.campaign", campaign);
    UI::NewUIScreen* backdrop = m->LoadScreen("data:UI\\NewUI\\Background.lua", "Background", "UIScreen", true);
    UI::SPMissionSelect* screen = Screen();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(screen, nullptr);
    // Unordered, so both missions are listed without any progress set in the profile.
    screen->SetCampaign("demo", false);
    ASSERT_EQ(Names(screen), (std::vector<std::wstring>{L"Mission 1: Assembly ", L"Mission 2: Crossing "}));
    // A failed ASSERT inside the lambda returns from the lambda alone, so the next window size is
    // still tried.
    AtEachWindowSize([&] {
        FrontEndKit::ExpectDrawnWhole(screen, 10);
        EXPECT_EQ(FrontEndKit::TitleHidden(screen, backdrop), "");
        for (UI::ListBoxItem* item : screen->List()->Items()) {
            UI::InterfaceElement* description = item->FindNamedElement("txtLblTutDesc");
            ASSERT_NE(description, nullptr);
            // Text that is not drawn at all has nothing cut off, so its width is checked on its
            // own.
            EXPECT_GT(FrontEndKit::DrawnText(*FrontEndKit::ShownText(description)).width, 0) << "each description is drawn";
        }
    });
}

}  // namespace
