// This edition's "luagamemisc" calls that reach the screen manager, over the real manager: the
// screen toggle by game kind (each rubric against each kind bit, gr_all in every kind, an active or
// missing first screen blocking it) and the build shortcut refused while the in-game menu shows.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace legacy_game_misc_screens {
namespace {

// Two loaded but hidden screens and a Lua state with the library bound to it. Every script goes
// through Run, which flushes the screen manager afterwards, so a case can read IsActive straight
// after the call.
class LegacyGameMiscScreens : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        // The cases set the game kind through GameSettings::Instance(), so a settings object has
        // to exist before they run; TearDown shuts it down again.
        GameSettings::Replace(MD5Hash());
        ASSERT_TRUE(GameSettings::Started());
        m_first = Loaded(Screen("FirstScreen"));
        m_other = Loaded(Screen("OtherScreen"));
        ASSERT_TRUE(LuaGameMiscLib::instance().Register(m_state));
    }
    void TearDown() override
    {
        LuaGameMiscLib::instance().DeRegister(m_state);
        // The build shortcut case points this static at a menu on its own stack. It is cleared
        // here so that no later case reaches a destroyed menu, even when that case ended early.
        UI::FinalBuildMenu::ms_buildMenu = nullptr;
        GameSettings::Shutdown();
        ManagerKit::ManagerTest::TearDown();
    }
    // Screen() loads and shows it; the cases start with it hidden.
    static UI::NewUIScreen* Loaded(UI::NewUIScreen* screen)
    {
        Manager().DeactivateScreen(screen);
        Manager().Flush();
        return screen;
    }
    void Run(const std::string& text)
    {
        // A fatal assertion in a helper leaves only the helper: after a failing script the flush
        // is skipped and the calling case goes on.
        ASSERT_TRUE(m_state.RunString(text.c_str(), false)) << text;
        Manager().Flush();
    }

    LuaConfig m_state{"game misc screens test"};
    UI::NewUIScreen* m_first = nullptr;
    UI::NewUIScreen* m_other = nullptr;
};

TEST_F(LegacyGameMiscScreens, TheOtherScreenTogglesWhenTheKindMatches)
{
    // The kinds are Lua text, so sums of the bit constants work. With skirmish 1, campaign 2 and
    // multiplayer 4, "gr_skirmish + gr_campaign" is 3 and does not hold the multiplayer bit, so
    // that row must not toggle. GR_NONE matches no bit, not even those of gr_all.
    const struct {
        GameSettings::GameRubric rubric;
        const char* kinds;
        bool toggles;
    } rows[] = {
        {GameSettings::GR_CAMPAIGN, "gr_campaign", true},       {GameSettings::GR_CAMPAIGN, "gr_skirmish", false},
        {GameSettings::GR_CAMPAIGN, "gr_multiplayer", false},   {GameSettings::GR_SKIRMISH, "gr_skirmish", true},
        {GameSettings::GR_SKIRMISH, "gr_campaign", false},      {GameSettings::GR_MULTIPLAYER, "gr_multiplayer", true},
        {GameSettings::GR_MULTIPLAYER, "gr_skirmish + gr_campaign", false},
        {GameSettings::GR_CAMPAIGN, "gr_all", true},            {GameSettings::GR_SKIRMISH, "gr_all", true},
        {GameSettings::GR_MULTIPLAYER, "gr_all", true},         {GameSettings::GR_NONE, "gr_all", false},
        {GameSettings::GR_SKIRMISH, "0", false},
    };
    for (const auto& row : rows) {
        GameSettings::Instance()->setGameRubric(row.rubric);
        // Both starting states are tried, which tells a real toggle from a call that just shows or
        // just hides the screen.
        for (bool wasActive : {false, true}) {
            if (wasActive)
                Manager().ActivateScreen(m_other, UI::ST_Add);
            else
                Manager().DeactivateScreen(m_other);
            Manager().Flush();
            ASSERT_EQ(m_other->IsActive(), wasActive);
            Run(std::string("UI_ToggleScreenGameRubrick('FirstScreen', 'OtherScreen', 0, ") + row.kinds + ")");
            EXPECT_EQ(m_other->IsActive(), row.toggles ? !wasActive : wasActive)
                << "rubric " << row.rubric << " kinds " << row.kinds << (wasActive ? " shown" : " hidden");
        }
    }
}

TEST_F(LegacyGameMiscScreens, AnActiveOrMissingFirstScreenBlocksTheToggle)
{
    GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
    Manager().ActivateScreen(m_first, UI::ST_Add);
    Manager().Flush();
    ASSERT_TRUE(m_first->IsActive());
    // The game kind matches here, so the active first screen is the one thing that can hold the
    // toggle back.
    Run("UI_ToggleScreenGameRubrick('FirstScreen', 'OtherScreen', 0, gr_all)");
    EXPECT_FALSE(m_other->IsActive());
    Run("UI_ToggleScreenGameRubrick('NoSuchScreen', 'OtherScreen', 0, gr_all)");
    EXPECT_FALSE(m_other->IsActive());
    // An unknown other screen: nothing to toggle.
    Manager().DeactivateScreen(m_first);
    Manager().Flush();
    // Run asserts that the script succeeds, so an unknown screen name must not raise a Lua error
    // either.
    Run("UI_ToggleScreenGameRubrick('FirstScreen', 'NoSuchScreen', 0, gr_all)");
    // The very call that was blocked above now toggles, which pins the earlier refusal on the
    // active first screen.
    Run("UI_ToggleScreenGameRubrick('FirstScreen', 'OtherScreen', 0, gr_all)");
    EXPECT_TRUE(m_other->IsActive());
}

TEST_F(LegacyGameMiscScreens, TheBuildShortcutIsRefusedWhileTheInGameMenuShows)
{
    UI::NewUIScreen* menu = Loaded(Screen("InGameMenu"));
    UI::FinalBuildMenu build("NewBuildMenu");
    UI::FinalBuildMenu::ms_buildMenu = &build;
    Manager().ActivateScreen(menu, UI::ST_Add);
    Manager().Flush();
    Run("SelectBuildFacility('All')");
    Manager().Flush();
    EXPECT_FALSE(build.IsActive());
    Manager().DeactivateScreen(menu);
    Manager().Flush();
    Run("SelectBuildFacility('All')");
    Manager().Flush();
    EXPECT_TRUE(build.IsActive());
    // The build menu is a local, so it is deactivated and flushed before it goes out of scope.
    Manager().DeactivateScreen(&build);
    Manager().Flush();
}

}  // namespace
}  // namespace legacy_game_misc_screens
