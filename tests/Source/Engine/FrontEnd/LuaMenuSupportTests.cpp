// The menu actions' script library and the main interface's screen functions through the
// application's Lua state, over the demo data's yes/no dialog and string table and a small panel
// the tests write: the questions asked, what a "yes" requests of the application, the profile's
// progress, and the screens and elements found by name (an unknown name does nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// Two of the elements carry the by-name tests: btnGo is shown, hidden, disabled and flashed, and
// lblNote takes a text and also serves as a named element that is not a button.
const char* const kPanel = R"(
KitPanel =
{
	[1] = { type = "TextButton", name = "btnGo", x = 10, y = 10, width = 90, height = 30, text = "Go" },
	[2] = { type = "TextLabel", name = "lblNote", x = 10, y = 50, width = 200, height = 20 },
	[3] = { type = "Frame", name = "frmBox", x = 10, y = 80, width = 50, height = 50 },
}
)";

// Brings up the application, profiles and screens for one test and puts the three script libraries
// into its Lua state. Tests drive it with lines of Lua through Run, then look at the dialog, the
// application's pending request or the profile to see what the line did.
class MenuScripts : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before anything is built on it.
        if (HasFatalFailure())
            return;
        StartApplication();
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"SaveLoadDialog.lua", "YesNoDialog.lua", "UIStringTable.lua"}));
        // The two panel files are written but not loaded here. Tests load them by path, which lets
        // one of them check the loading itself.
        Write("UI/NewUI/KitPanel.lua", kPanel);
        Write("UI/NewUI/KitGuard.lua", "KitGuard = { [1] = { type = \"Frame\", name = \"frmGuard\", width = 10, height = 10 } }");
        ASSERT_NO_FATAL_FAILURE(StartProfiles(false));
        StartScreens();
        // The results are dropped: the calls are made so that the library objects exist before
        // m_lua is asked to register them by identifier below.
        UI::LuaMenuSupportLib::instance();
        LuaGameMainUILib::instance();
        LuaGameMiscLib::instance();
        m_lua->RegisterLibrary(LUALIB_MENUSUPPORT);
        m_lua->RegisterLibrary(LUALIB_GAMEMAINUI);
        m_lua->RegisterLibrary(LUALIB_GAMEMISC);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, and before the base TearDown, because m_lua is
        // still needed for it.
        m_lua->DeRegisterLibrary(LUALIB_GAMEMISC);
        m_lua->DeRegisterLibrary(LUALIB_GAMEMAINUI);
        m_lua->DeRegisterLibrary(LUALIB_MENUSUPPORT);
        FrontEndKit::Fixture::TearDown();
    }
    // A Lua assert that fails inside the line makes RunString return false, so script-side checks
    // become test failures that print the line. The test goes on afterwards. Lines that are meant
    // to fail call RunString directly instead.
    void Run(const std::string& line) { EXPECT_TRUE(m_lua->RunString(line.c_str(), false)) << line; }
    bool Asking() { return m->IsActive("YesNoDialog"); }
    // The question on screen, "" without one.
    std::wstring Question()
    {
        // The empty string stands for three cases: the dialog is not loaded, it has no such label,
        // or it is loaded but not active. Comparing with L"" therefore checks that no question is
        // up.
        UI::NewUIScreen* dialog = m->FindScreen("YesNoDialog", false);
        auto* label = dialog != nullptr ? dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage")) : nullptr;
        return label != nullptr && Asking() ? label->Text().GetText() : L"";
    }
    // Finds the dialog whether or not it is active, and gives null if it is not loaded or is of
    // another type. Callers use the result unchecked, so the dialog has to be loaded by then.
    UI::UIDialog* Dialog() { return dynamic_cast<UI::UIDialog*>(m->FindScreen("YesNoDialog", false)); }
    void Profile()
    {
        // A failed assertion here ends this helper and not the calling test, so the caller checks
        // the current profile again before using it.
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
    }
};

TEST_F(MenuScripts, QuestionsAskTheirTextAndOnlyYesActs)
{
    // FE_Retire appears with no argument and with nil because both must ask the same question and
    // carry no script to run afterwards.
    const struct {
        const char* line;
        const wchar_t* question;
    } rows[] = {
        {"FE_ExitToMainMenu()", L"Quit the game?"},
        {"FE_ExitToWindows()", L"Quit the game?"},
        {"FE_RestartGame(1)", L"Restart the mission?"},
        {"FE_Retire()", L"Retire from the game?"},
        {"FE_Retire(nil)", L"Retire from the game?"},
    };
    for (const auto& row : rows) {
        Run(row.line);
        // The dialog is looked at after a Flush, both when it opens here and when it is cancelled
        // below.
        m->Flush();
        EXPECT_EQ(Question(), row.question) << row.line;
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << row.line << ": nothing before the answer";
        Dialog()->Cancel();
        m->Flush();
        // Besides checking the "no", this shows that the next row starts without a request left
        // over from this one.
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << row.line << ": no says no";
    }
    // The argument decides whether to ask: 0 requests the new start at once, while 1, as in the
    // table above, waits for the answer.
    Run("FE_RestartGame(0)");
    EXPECT_FALSE(Asking()) << "a restart without a question";
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);

    // Drops the request the unasked restart left. Without this, the check after Accept below would
    // pass on the old value.
    AppObj::Instance()->Request(AppObj::Request_None);
    Run("FE_RestartGame(1)");
    m->Flush();
    Dialog()->Accept();
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame) << "yes restarts";

    // A retire's text runs after the answer.
    Run("retired = 0  FE_Retire('retired = retired + 1')");
    m->Flush();
    Dialog()->Accept();
    // The counter is read after this Flush, once the accepted dialog has been dealt with.
    m->Flush();
    // A counter and not a flag, so that a text run twice would show: it starts at 0, one run gives
    // 1, and a second would give 2.
    Run("assert(retired == 1)");
    // Wrong argument types, one argument too many and a missing argument must each fail the script
    // line. Run cannot be used, since it expects success.
    for (const char* bad : {"FE_Retire({})", "FE_Retire('a', 'b')", "FE_RestartGame()", "FE_RestartGame({})"})
        EXPECT_FALSE(m_lua->RunString(bad, false)) << bad;
}

TEST_F(MenuScripts, AQuestionWithoutItsTextAsksNothing)
{
    UI::StringTable::Destroy();
    UI::StringTable::Create();
    // The new table holds the single entry "yes", so none of the question texts can be found in
    // it.
    Write("UI/NewUI/UIStringTable.lua", "StringTable = { { name = \"yes\", string = \"Yes\" } }");
    // The table is destroyed and created again after the write, so that the lines below look their
    // questions up in the new file.
    UI::StringTable::Destroy();
    UI::StringTable::Create();
    // One line for each kind of question: quit, restart and retire. With no text found, no dialog
    // may open, and none of them may fall through to acting without an answer.
    for (const char* line : {"FE_ExitToMainMenu()", "FE_RestartGame(1)", "FE_Retire('x = 1')"}) {
        Run(line);
        m->Flush();
        EXPECT_FALSE(Asking()) << line;
    }
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
}

TEST_F(MenuScripts, ProfileProgressAndColours)
{
    // No profile is current yet, so the colour comes back as its fallback, 1 in all three
    // components, and the badge as an empty string.
    Run("c = Profile_GetTeamColourBase()  assert(c[1] == 1 and c[2] == 1 and c[3] == 1)");
    Run("assert(Profile_GetTeamColourBadge() == '')");
    Run("assert(Profile_SetMissionsComplete('tour', 2) == 1)");  // no profile: nothing, still true
    // The unlock calls return 0 without a profile, whereas Profile_SetMissionsComplete returned 1
    // just above. Its result therefore does not tell whether progress was recorded.
    Run("assert(Profile_UnlockAll() == 0)");
    Run("assert(Profile_UnlockMovies() == 0)");
    // Created this late on purpose for the test's order: the lines above need to run with no
    // profile, the ones below with one.
    Profile();
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // A count of 0 still starts the campaign and opens mission 1, but marks nothing as complete.
    Run("assert(Profile_SetMissionsComplete('tour', 0) == 1)");
    EXPECT_TRUE(profile->CampaignStarted("tour"));
    EXPECT_GE(profile->GetMaxMission("tour"), 1u);
    EXPECT_FALSE(profile->GetMissionComplete("tour", 1));
    Run("Profile_SetMissionsComplete('tour', 3)");
    // Completing n missions opens the one after them: 3 complete makes mission 4 reachable. The
    // comparison allows a higher maximum.
    EXPECT_GE(profile->GetMaxMission("tour"), 4u);
    // Missions are numbered from 1, so a count of 3 covers missions 1, 2 and 3.
    for (unsigned mission = 1; mission <= 3; ++mission)
        EXPECT_TRUE(profile->GetMissionComplete("tour", mission)) << mission;
    // Marks one mission by its number and not a run of them. Mission 5 is complete afterwards and
    // the maximum is at least 5 + 1 = 6, in a campaign that had not been started before.
    Run("Profile_SetSingleMissionComplete('raid', 5, 2)");
    EXPECT_TRUE(profile->CampaignStarted("raid"));
    EXPECT_GE(profile->GetMaxMission("raid"), 6u);
    EXPECT_TRUE(profile->GetMissionComplete("raid", 5));
    EXPECT_FALSE(m_lua->RunString("Profile_SetMissionsComplete('tour')", false));
    // The same call returned 0 before the profile existed.
    EXPECT_TRUE(m_lua->RunString("assert(Profile_UnlockMovies() == 1)", false));
}

TEST_F(MenuScripts, CurrentPlayerAndSubtitlesOutsideAGame)
{
    // Outside a game there is no current player, which the script sees as -1.
    Run("assert(FE_GetCurrentPlayerIndex() == -1)");
    // These calls come from menus and key bindings that may fire with no game, tutorial or
    // campaign running. They have to return without a script error, and the checks after the loop
    // show that they neither ask nor request anything.
    for (const char* line : {"UI_SubtitleNarrow()", "UI_SubtitleWide()", "FE_FocusOnLastEvent()", "FE_NextTutorial()",
                             "UI_UINavAccept()", "UI_UINavCancel()", "UI_UINavAcceptPressed()", "UI_UINavCancelPressed()",
                             "UI_UINavSelectNextElement()", "UI_UINavSelectRelativeDirElement(2)",
                             "FE_SaveGameScreen_Campaign()", "FE_LoadGameScreen_Campaign()"})
        Run(line);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
}

TEST_F(MenuScripts, TheSaveAndLoadDialogsOpenOfTheirKind)
{
    m->LoadScreen("data:UI\\NewUI\\SaveLoadDialog.lua", "SaveLoadDialog", "SaveLoadDialog", true);
    m->Flush();
    for (const char* line : {"FE_SaveGameScreen()", "FE_LoadGameScreen()", "FE_LoadGameScreen_RecordedGame()"}) {
        Run(line);
        m->Flush();
        EXPECT_TRUE(m->IsActive("SaveLoadDialog")) << line;
        // Closed again before the next line, so that each check sees a dialog opened by its own
        // line and not one left from the line before.
        m->DeactivateScreen("SaveLoadDialog");
        m->Flush();
    }
}

// The demo's in-game menu against the computer: its save, load, restart and quit buttons call the
// menu actions (the dialogs open, restart and quit ask first).
TEST_F(MenuScripts, TheDemoInGameMenuButtonsCallTheMenuActions)
{
    // The in-game menu is not among the screens SetUp writes, so its demo file is added here
    // before it is loaded.
    Write("UI/NewUI/InGameMenu.lua", FrontEndKit::DemoData("ui/newui/InGameMenu.lua"));
    m->LoadScreen("data:UI\\NewUI\\SaveLoadDialog.lua", "SaveLoadDialog", "SaveLoadDialog", true);
    m->LoadScreen("data:UI\\NewUI\\InGameMenu.lua", "InGameMenu", "UIScreen", true);
    m->Flush();
    UI::NewUIScreen* menu = m->FindScreen("InGameMenu", false);
    ASSERT_NE(menu, nullptr);
    // The empty question in the first two rows is a check too: Question() gives "" while the
    // yes/no dialog is inactive, so saving and loading must open their dialog without asking.
    const struct {
        const char* button;
        const char* opens;
        const wchar_t* question;
    } rows[] = {
        {"btnSave2", "SaveLoadDialog", L""},
        {"btnLoad2", "SaveLoadDialog", L""},
        {"btnRestart2", "YesNoDialog", L"Restart the mission?"},
        {"btnQuit2", "YesNoDialog", L"Quit the game?"},
    };
    for (const auto& row : rows) {
        UI::InterfaceElement* button = menu->FindNamedElement(row.button);
        ASSERT_NE(button, nullptr) << row.button;
        // The click is handed straight to the button as an event, so the menu itself does not have
        // to be activated first.
        button->HandleEvent(UI::EV_MouseClicked, UI::EventInfo());
        m->Flush();
        EXPECT_TRUE(m->IsActive(row.opens)) << row.button;
        EXPECT_EQ(Question(), row.question) << row.button;
        // The dialog is closed without Accept or Cancel. The check after the loop relies on this:
        // no row gave an answer, so no request may be pending.
        m->DeactivateScreen(row.opens);
        m->Flush();
    }
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << "nothing without an answer";
}

// The tutorial's next mission while one runs: the next level, and at the last the question instead;
// a campaign's own save and load dialogs open only while a campaign is open.
TEST_F(MenuScripts, NextTutorialAdvancesAndAsksAtTheLastMission)
{
    // The fields of the shared campaign object are set by hand in place of opening a campaign:
    // three levels, with the second being played.
    Campaign* tutorial = Campaign::Instance();
    tutorial->m_campaignName = "tutorial";
    tutorial->m_levelCount = 3;
    tutorial->m_currentMission = 2;
    Run("FE_NextTutorial()");
    // Mission 2 of 3 has a successor, so the call moves to 3 without asking. Mission 3 equals the
    // level count, so the next call asks instead.
    EXPECT_EQ(tutorial->m_currentMission, 3);
    EXPECT_FALSE(Asking());
    Run("FE_NextTutorial()");
    m->Flush();
    EXPECT_EQ(Question(), L"That was the last tutorial. Back to the main menu?");
    EXPECT_EQ(tutorial->m_currentMission, 3) << "the last mission does not advance";
    Dialog()->Cancel();
    m->Flush();

    m->LoadScreen("data:UI\\NewUI\\SaveLoadDialog.lua", "SaveLoadDialog", "SaveLoadDialog", true);
    m->Flush();
    // The tutorial is still set as the open campaign here, and that is what lets these two dialogs
    // open.
    for (const char* line : {"FE_SaveGameScreen_Campaign()", "FE_LoadGameScreen_Campaign()"}) {
        Run(line);
        m->Flush();
        EXPECT_TRUE(m->IsActive("SaveLoadDialog")) << line;
        m->DeactivateScreen("SaveLoadDialog");
        m->Flush();
    }
    // Puts the shared object into the state of no open campaign, which the last check needs and
    // which also keeps the tutorial from staying set after this test.
    tutorial->m_campaignName.clear();
    tutorial->m_levelCount = -1;
    tutorial->m_currentMission = 0;
    Run("FE_SaveGameScreen_Campaign()");
    m->Flush();
    EXPECT_FALSE(m->IsActive("SaveLoadDialog")) << "no campaign open";
}

// ---- the main interface's screens and elements ----

TEST_F(MenuScripts, ScreensAndElementsAreFoundByName)
{
    // The path is unescaped twice: four backslashes in the C++ literal reach Lua as two, and Lua
    // reads those as one.
    Run("MainUI_LoadScreen('data:UI\\\\NewUI\\\\KitPanel.lua', 'KitPanel')");
    UI::NewUIScreen* panel = m->FindScreen("KitPanel", false);
    ASSERT_NE(panel, nullptr);
    // A different file under the same name. Getting the same pointer back shows that the name
    // decides, not the path.
    Run("MainUI_LoadScreen('data:UI\\\\NewUI\\\\KitGuard.lua', 'KitPanel')");
    EXPECT_EQ(m->FindScreen("KitPanel", false), panel) << "a loaded name is not loaded again";
    Run("MainUI_LoadScreen('data:UI\\\\NewUI\\\\Missing.lua', 'Nowhere')");
    EXPECT_EQ(m->FindScreen("Nowhere", false), nullptr);

    Run("MainUI_ActivateScreen('KitPanel', 1)");
    m->Flush();
    EXPECT_TRUE(m->IsActive("KitPanel"));
    Run("MainUI_ActivateScreen('Nowhere', 1)");  // traced, nothing else

    UI::InterfaceElement* go = panel->FindNamedElement("btnGo");
    ASSERT_NE(go, nullptr);
    // Both flags are set first so that the following lines can show which of the two each call
    // changes.
    go->SetVisible(true);
    go->SetEnabled(true);
    Run("MainUI_SetVisible('KitPanel', 'btnGo', 0)");
    EXPECT_TRUE(go->GetVisible()) << "still visible";
    EXPECT_FALSE(go->GetEnabled()) << "but disabled";
    // The two queries disagree about the same button: it is visible but disabled, which
    // MainUI_GetVisible reports as 0 and MainUI_ElementVisible as 1.
    Run("assert(MainUI_GetVisible('KitPanel', 'btnGo') == 0)");
    Run("assert(MainUI_ElementVisible('KitPanel', 'btnGo') == 1)");
    Run("MainUI_ShowElement('KitPanel', 'btnGo', 0)");
    EXPECT_FALSE(go->GetVisible());
    Run("MainUI_ShowElement('KitPanel', 'btnGo', 1)");
    // The button had been disabled since MainUI_SetVisible, so this shows that showing an element
    // also enables it.
    EXPECT_TRUE(go->GetVisible() && go->GetEnabled());
    // An unknown element and an unknown screen both answer 0, and in the next line the setters
    // pass over them without a script error.
    Run("assert(MainUI_GetVisible('KitPanel', 'nothing') == 0 and MainUI_ElementVisible('Nowhere', 'btnGo') == 0)");
    Run("MainUI_SetEnabled('Nowhere', 'btnGo', 0)  MainUI_SetItemText('KitPanel', 'nothing', 'x')");

    auto* button = dynamic_cast<UI::NewButton*>(go);
    ASSERT_NE(button, nullptr);
    // 77 is a marker that is easy to recognise. The first flash has to replace it with 0, the
    // second, with the count already at 3, has to leave it alone.
    button->m_flashTimer = 77;
    Run("MainUI_FlashButton('KitPanel', 'btnGo', 3)");
    EXPECT_EQ(button->m_flashCount, 3);
    EXPECT_EQ(button->m_flashTimer, 0u) << "a button that was not flashing starts its timer afresh";
    button->m_flashTimer = 77;
    Run("MainUI_FlashButton('KitPanel', 'btnGo', 5)");
    EXPECT_EQ(button->m_flashTimer, 77u) << "one already flashing keeps its timer";
    Run("MainUI_FlashButton('KitPanel', 'lblNote', 5)");  // no button: nothing

    Run("MainUI_SetItemText('KitPanel', 'lblNote', 'Hello')");
    auto* note = dynamic_cast<UI::NewTextLabel*>(panel->FindNamedElement("lblNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(std::wstring(note->Text().GetText()), L"Hello");

    Run("MainUI_ActivateScreen('KitPanel', 0)");
    m->Flush();
    EXPECT_FALSE(m->IsActive("KitPanel"));
    // The pointers taken from the panel above must not be used once it is unloaded. Unloading an
    // unknown name is accepted as well.
    Run("MainUI_UnloadScreen('KitPanel')  MainUI_UnloadScreen('Nowhere')");
    m->Flush();
    EXPECT_EQ(m->FindScreen("KitPanel", false), nullptr);
}

// The rubric toggle: the guard screen must exist and be inactive; then the game's kind decides.
TEST_F(MenuScripts, TheRubricToggleFollowsTheGameKind)
{
    m->LoadScreen("data:UI\\NewUI\\KitPanel.lua", "KitPanel", "UIScreen", true);
    m->LoadScreen("data:UI\\NewUI\\KitGuard.lua", "KitGuard", "UIScreen", true);
    m->Flush();
    // A multiplayer format alone is not enough for gr_multiplayer: with one human the toggle is
    // refused, with two it happens. gr_all accepts the game either way. In the last two rows the
    // kind fits but a screen name is unknown, so nothing toggles.
    const struct {
        int32_t format;
        int humans;
        const char* line;
        bool toggles;
    } rows[] = {
        {GameSettings::RF_MULTIPLAYER, 1, "UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_all)", true},
        {GameSettings::RF_MULTIPLAYER, 1, "UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_multiplayer)", false},
        {GameSettings::RF_MULTIPLAYER, 2, "UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_multiplayer)", true},
        {GameSettings::RF_SKIRMISH, 1, "UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_skirmish)", true},
        {GameSettings::RF_SKIRMISH, 1, "UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_campaign)", false},
        {GameSettings::RF_CAMPAIGN, 1, "UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_campaign)", true},
        {GameSettings::RF_CAMPAIGN, 1, "UI_ToggleScreenGameRubrick('Nowhere', 'KitPanel', 0, gr_all)", false},
        {GameSettings::RF_CAMPAIGN, 1, "UI_ToggleScreenGameRubrick('KitGuard', 'Nowhere', 0, gr_all)", false},
    };
    for (const auto& row : rows) {
        // New settings for each row, so that the format and the kinds of player are those of the
        // row and not of the one before.
        GameSettings* settings = GameSettings::Create(row.format);
        settings->setMaxPlayers(2);
        settings->setPlayerType(0, GameSettings::PST_Human);
        settings->setPlayerType(1, row.humans > 1 ? GameSettings::PST_Human : GameSettings::PST_Computer);
        // The panel's state carries over from row to row, so a toggle is seen as a change and not
        // as a fixed state: the first row opens the panel, the third closes it, the fourth opens
        // it again.
        const bool before = m->IsActive("KitPanel");
        Run(row.line);
        m->Flush();
        EXPECT_EQ(m->IsActive("KitPanel") != before, row.toggles) << row.line << " format " << row.format;
    }
    // An active guard stops it.
    m->ActivateScreen("KitGuard", UI::ST_Add);
    m->Flush();
    const bool before = m->IsActive("KitPanel");
    // gr_all was enough for a toggle in the first row, so the active guard is the one thing that
    // can hold it back here.
    Run("UI_ToggleScreenGameRubrick('KitGuard', 'KitPanel', 0, gr_all)");
    m->Flush();
    EXPECT_EQ(m->IsActive("KitPanel"), before);
    GameSettings::Shutdown();
}

}  // namespace
