// Where the parts of the demo's menus lie: the screens a player sees in the front end and in a
// game, over the demo data's screen files, styles and fonts, drawn at each window size the program
// runs at. Every shown part lies inside the content area of each frame it is in, every text inside
// its element, every drop-down's entry inside its box; the front end's panels leave the backdrop's
// title in view.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/TemplateControls.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"

namespace {

// Prepares the demo's menus as the program would show them, with its styles and fonts, so that the
// measured boxes and texts have their real sizes.
class MenusDrawnWhole : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        // The base SetUp may have failed fatally, which does not stop this function by itself.
        if (HasFatalFailure())
            return;
        // The test's table names its screens by these files, so a row for another screen needs its
        // file added here too. The macro ends SetUp at the first file that cannot be written.
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"DemoStyles.lua", "UISettings.lua", "UIStringTable.lua", "Background.lua",
                                                  "NewMainMenu.lua", "NewProfile.lua", "UserProfile.lua", "PlayerSetup.lua",
                                                  "EmblemSelect.lua", "GameTypeInfo.lua", "SaveLoadDialog.lua", "ErrorMessage.lua",
                                                  "WaitMessage.lua", "YesNoDialog.lua", "OptionsScreen.lua", "PlayMovies.lua",
                                                  "LoadingScreen.lua", "InGameMenu.lua", "PauseScreen.lua", "GameOverScreen.lua",
                                                  "PlayerLaggingScreen.lua", "PlaybackMenu.lua", "controlstab.lua", "ObjectivesList.lua",
                                                  "EventsScreen.lua", "SpeechRecall.lua", "DiplomacyScreen.lua", "ChatScreen.lua"}));
        StartApplication();
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        StartScreens();
        // The style sheet and the fonts are in place before a test loads its first screen. A
        // missing style sheet ends the set-up, as layouts measured without it would say nothing
        // about the program.
        ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua"));
        ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
    }
    // Loads a file from the demo's menu folder, where "screen" is the name the manager later finds
    // it by and "kind" the class to create. The result may be null, which the caller has to check.
    UI::NewUIScreen* Load(const char* file, const char* screen, const char* kind)
    {
        UI::NewUIScreen* loaded = m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), screen, kind, true);
        m->Flush();
        return loaded;
    }
};

// A screen as the player sees it: over the front end's backdrop or over a game, its file, its name
// and class, and what shows the state looked at (null: as loaded).
enum Over { OverTheBackdrop, OverAGame };
// One row of the test's table. Several rows may name the same screen and differ in "show" alone;
// the screen is then loaded once and changed from row to row.
struct ShownScreen {
    Over over;
    const char* what;
    const char* file;
    const char* screen;
    const char* kind;
    // Runs after the screen is found or loaded and before it is measured. Null makes an empty
    // function, which the test skips.
    std::function<void(UI::NewUIScreen*)> show;
};

// What shows an options page, a game menu's buttons for a kind of game, a message box of flags.
std::function<void(UI::NewUIScreen*)> Tab(const char* page)
{
    // Keeps the pointer and not a copy of the text, so the page's name must outlive the function.
    // The callers pass string literals.
    return [page](UI::NewUIScreen* screen) {
        auto* tabs = dynamic_cast<UI::TabControl*>(screen->FindNamedElement("m_optionTabControl"));
        // A fatal assertion inside a lambda leaves the lambda alone. The failure is recorded, but
        // the test goes on to measure the screen as it is.
        ASSERT_NE(tabs, nullptr);
        tabs->SelectTab(page);
    };
}

using UI::GameMenu;

std::function<void(UI::NewUIScreen*)> MenuOf(GameMenu::GameMenuType type)
{
    return [type](UI::NewUIScreen* screen) {
        // The cast also proves that the manager created a GameMenu for the class name in the
        // table, and not some other kind of screen.
        auto* menu = dynamic_cast<GameMenu*>(screen);
        ASSERT_NE(menu, nullptr);
        menu->SetGameMenuType(type);
    };
}

std::function<void(UI::NewUIScreen*)> Message(unsigned int flags)
{
    // The screen passed in is not needed, because ErrorMessage::Show is static and finds its box
    // itself.
    return [flags](UI::NewUIScreen*) {
        // Bit 8 decides whether the message gets a name. 11 is 8 + 2 + 1 and passes "relay", while
        // 3 (2 + 1) and 7 (4 + 2 + 1) pass null.
        UI::ErrorMessage::Show(L"The relay station stopped answering.", flags, (flags & 8) != 0 ? "relay" : nullptr, L"Message");
    };
}

// Takes the table row by row: find or load the screen, put it into the row's state, let the
// manager settle, then measure it at each window size. A failure is named by its row and does not
// keep the later rows from running, unless a screen cannot be loaded at all.
TEST_F(MenusDrawnWhole, EveryShownPartOfTheFrontEndAndGameMenusIsDrawnWhole)
{
    // The order matters where rows share a screen, since a state set by one row stays until the
    // next sets its own. The options' pages and the game menu's kinds therefore each name their
    // state outright. FEGameOptions and InGameOptions come from one file but are two screens, each
    // loaded under its own name.
    const ShownScreen screens[] = {
        {OverTheBackdrop, "the backdrop", "Background.lua", "Background", "UIScreen", nullptr},
        {OverTheBackdrop, "the main menu", "NewMainMenu.lua", "NewMainMenu", "MainMenu", nullptr},
        {OverTheBackdrop, "the new profile", "NewProfile.lua", "NewProfile", "NewProfile", nullptr},
        {OverTheBackdrop, "the profiles", "UserProfile.lua", "UserProfile", "UserProfile", nullptr},
        {OverTheBackdrop, "the player setup", "PlayerSetup.lua", "PlayerSetup", "PlayerSetup", nullptr},
        {OverTheBackdrop, "the emblems", "EmblemSelect.lua", "EmblemSelect", "EmblemSelect", nullptr},
        {OverTheBackdrop, "the rules' description", "GameTypeInfo.lua", "GameTypeInfo", "GameTypeInfo", nullptr},
        {OverTheBackdrop, "the save and load dialog", "SaveLoadDialog.lua", "SaveLoadDialog", "SaveLoadDialog", nullptr},
        {OverTheBackdrop, "the movies", "PlayMovies.lua", "PlayMovies", "PlayMoviesScreen", nullptr},
        {OverTheBackdrop, "the loading screen", "LoadingScreen.lua", "LoadingScreen", "UIScreen", nullptr},
        {OverTheBackdrop, "the message box with one wide accept", "ErrorMessage.lua", "ErrorMessage", "ErrorMessage", Message(3)},
        {OverTheBackdrop, "the message box with more information", "ErrorMessage.lua", "ErrorMessage", "ErrorMessage", Message(7)},
        {OverTheBackdrop, "the message box with its tick", "ErrorMessage.lua", "ErrorMessage", "ErrorMessage", Message(11)},
        {OverAGame, "the wait message", "WaitMessage.lua", "WaitMessage", "WaitMessage", nullptr},
        {OverAGame, "the yes or no question", "YesNoDialog.lua", "YesNoDialog", "UIDialog", nullptr},
        {OverTheBackdrop, "the options' sound", "OptionsScreen.lua", "FEGameOptions", "FEGameOptions", Tab("m_tabAudio")},
        {OverTheBackdrop, "the options' gameplay", "OptionsScreen.lua", "FEGameOptions", "FEGameOptions", Tab("m_tabGameplay")},
        {OverTheBackdrop, "the options' video", "OptionsScreen.lua", "FEGameOptions", "FEGameOptions", Tab("m_tabVideo")},
        {OverTheBackdrop, "the options' controls", "OptionsScreen.lua", "FEGameOptions", "FEGameOptions", Tab("m_tabControls")},
        {OverTheBackdrop, "the options' interface", "OptionsScreen.lua", "FEGameOptions", "FEGameOptions", Tab("m_tabUI")},
        {OverAGame, "the game's options", "OptionsScreen.lua", "InGameOptions", "InGameOptions", Tab("m_tabGameplay")},
        {OverAGame, "the game menu of a campaign", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::Campaign)},
        {OverAGame, "the game menu of a lost campaign", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::CampaignFailed)},
        {OverAGame, "the game menu of a skirmish", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::PlayerVsCpu)},
        {OverAGame, "the game menu, out of a skirmish", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::PlayerVsCpuFailed)},
        {OverAGame, "the game menu of a multiplayer game", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::Multiplayer)},
        {OverAGame, "the game menu, out of a multiplayer game", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::MultiplayerFailed)},
        {OverAGame, "the game menu of the tutorial", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::Tutorial)},
        {OverAGame, "the game menu of a recording", "InGameMenu.lua", "InGameMenu", "GameMenu", MenuOf(GameMenu::RecordedGame)},
        {OverAGame, "the pause banner", "PauseScreen.lua", "PauseScreen", "UIScreen", nullptr},
        {OverAGame, "the game-over notice", "GameOverScreen.lua", "GameOverScreen", "GameOverScreen", nullptr},
        {OverAGame, "the lagging players", "PlayerLaggingScreen.lua", "PlayerLaggingScreen", "PlayerLaggingScreen", nullptr},
        {OverAGame, "the playback menu", "PlaybackMenu.lua", "PlaybackMenu", "PlaybackMenu", nullptr},
        {OverAGame, "the objectives", "ObjectivesList.lua", "ObjectivesList", "ObjectivesList", nullptr},
        {OverAGame, "the events", "EventsScreen.lua", "EventsScreen", "EventsScreen", nullptr},
        {OverAGame, "the speech recall", "SpeechRecall.lua", "SpeechRecall", "SpeechRecall", nullptr},
        {OverAGame, "the diplomacy", "DiplomacyScreen.lua", "DiplomacyScreen", "DiplomacyScreen", nullptr},
        {OverAGame, "the chat", "ChatScreen.lua", "ChatScreen", "ChatScreen", nullptr},
    };
    // Loaded before the loop because the title check needs it for other rows. The first row then
    // finds this same screen instead of loading a second one.
    UI::NewUIScreen* backdrop = Load("Background.lua", "Background", "UIScreen");
    ASSERT_NE(backdrop, nullptr);
    for (const ShownScreen& entry : screens) {
        // Adds the row's description to failures raised further down, those inside the window-size
        // function included.
        SCOPED_TRACE(entry.what);
        // Reuses a screen an earlier row loaded. The five FEGameOptions rows, for example, load it
        // once and then switch pages.
        UI::NewUIScreen* screen = m->FindScreen(entry.screen, false);
        if (screen == nullptr)
            screen = Load(entry.file, entry.screen, entry.kind);
        ASSERT_NE(screen, nullptr);
        // A screen without a root element has nothing to measure, and the checks below would have
        // no parts to look at.
        ASSERT_NE(screen->Root(), nullptr);
        if (entry.show)
            entry.show(screen);
        // Lets the change made by the row take effect before the first measurement.
        m->Flush();
        // The function is called again for each window size, with the screen still in the state
        // set above.
        AtEachWindowSize([&] {
            FrontEndKit::ExpectDrawnWhole(screen, 1);
            if (entry.over == OverTheBackdrop && screen != backdrop) {
                // An empty answer means that the title stays in view. The backdrop is not checked
                // against itself, and the screens shown over a game have no backdrop behind them.
                EXPECT_EQ(FrontEndKit::TitleHidden(screen, backdrop), "");
            }
        });
    }
}

}  // namespace
