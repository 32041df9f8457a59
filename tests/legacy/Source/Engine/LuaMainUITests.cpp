// This edition's main-interface script libraries from Lua: the user events with the data a script
// leaves out passed as 0, arguments of the wrong type refused by the shared getters, and the game
// events' switches saved, restored and left alone before a game.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/mainScreen.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::vector<std::pair<int32_t, int32_t>>* g_hotKeys = nullptr;

void RecordHotKey(int32_t event, int32_t value)
{
    if (g_hotKeys != nullptr)
        g_hotKeys->emplace_back(event, value);
}

// The pause key: a game event with a switch and no interface command, so it reaches the hot keys.
constexpr int32_t kHotKeyEvent = 44;

class LegacyMainUILibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MainScreen::CommandOfEvent(kHotKeyEvent), -1);
        ASSERT_TRUE(LuaGameMainUILib::instance().Register(m_state));
        ASSERT_TRUE(LuaAppMainUILib::instance().Register(m_state));
        MainScreen::PopAllEnabledGameEvents();
        MainScreen::EnableAllGameEvents(true);
        MainScreen::SetHotKeyHandler(&RecordHotKey);
        g_hotKeys = &m_hotKeys;
    }
    void TearDown() override
    {
        g_hotKeys = nullptr;
        MainScreen::SetHotKeyHandler(nullptr);
        MainScreen::PopAllEnabledGameEvents();
        MainScreen::EnableAllGameEvents(true);
        if (MainUI::isCreated())
            MainUI::release();
        LuaAppMainUILib::instance().DeRegister(m_state);
        LuaGameMainUILib::instance().DeRegister(m_state);
    }
    bool Run(const std::string& text) { return m_state.RunString(text.c_str(), 0); }

    LuaConfig m_state{"main interface library test"};
    std::vector<std::pair<int32_t, int32_t>> m_hotKeys;
};

TEST_F(LegacyMainUILibraries, UserEventsPassZeroForTheDataLeftOut)
{
    struct Case {
        std::string script;
        int32_t value;
    };
    const std::string e = std::to_string(kHotKeyEvent);
    const std::vector<Case> cases = {
        {"MainUI_UserEvent(" + e + ")", 0},
        {"MainUI_UserEventData(" + e + ", 7)", 7},
        {"MainUI_UserEventData2(" + e + ", 9, 3)", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        m_hotKeys.clear();
        ASSERT_TRUE(Run(c.script));
        ASSERT_EQ(m_hotKeys.size(), 1u);
        EXPECT_EQ(m_hotKeys[0].first, kHotKeyEvent);
        EXPECT_EQ(m_hotKeys[0].second, c.value);
    }
}

TEST_F(LegacyMainUILibraries, ArgumentsOfTheWrongTypeAreRefused)
{
    for (const char* script : {"MainUI_UserEvent('pause')", "MainUI_UserEventData(44, {})",
                               "MainUI_DisableCommand('x', 1)", "bind1({}, 44)"}) {
        SCOPED_TRACE(script);
        EXPECT_FALSE(Run(script));
    }
    EXPECT_TRUE(m_hotKeys.empty());
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(kHotKeyEvent));
}

TEST_F(LegacyMainUILibraries, CommandStatesDoNothingBeforeAGame)
{
    ASSERT_FALSE(MainUI::isCreated());
    ASSERT_TRUE(Run("MainUI_DisableCommand(44, 1) MainUI_DisableAllCommands(1) MainUI_PushEnabledCommandState()"));
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(kHotKeyEvent));
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(0));
    EXPECT_EQ(MainScreen::EnabledGameEventsSaved(), 0u);
}

TEST_F(LegacyMainUILibraries, SavedSwitchesComeBackAndPopAllLeavesTheOldest)
{
    ASSERT_NE(MainUI::i(), nullptr);
    ASSERT_TRUE(Run("MainUI_DisableCommand(44, 1) MainUI_PushEnabledCommandState()"));
    ASSERT_TRUE(Run("MainUI_DisableCommand(44, 0) MainUI_DisableCommand(3, 1) MainUI_PushEnabledCommandState()"));
    ASSERT_TRUE(Run("MainUI_DisableAllCommands(1)"));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(0));
    EXPECT_EQ(MainScreen::EnabledGameEventsSaved(), 2u);

    ASSERT_TRUE(Run("MainUI_PopEnabledCommandState()"));
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(kHotKeyEvent));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(3));
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(0));

    ASSERT_TRUE(Run("MainUI_DisableAllCommands(1) MainUI_PushEnabledCommandState() MainUI_DisableAllCommands(0)"));
    ASSERT_TRUE(Run("MainUI_PopAllEnabledCommandStates()"));
    // The oldest state: only the pause key off.
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(kHotKeyEvent));
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(3));
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(0));
    EXPECT_EQ(MainScreen::EnabledGameEventsSaved(), 0u);
    // Nothing saved: a pop changes nothing.
    ASSERT_TRUE(Run("MainUI_PopEnabledCommandState()"));
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(kHotKeyEvent));
    // A switched-off event reaches no hot key.
    m_hotKeys.clear();
    ASSERT_TRUE(Run("MainUI_UserEvent(44)"));
    EXPECT_TRUE(m_hotKeys.empty());
}

}  // namespace
