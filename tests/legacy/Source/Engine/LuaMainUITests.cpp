// This edition's main-interface script libraries from Lua: the user events with the data a script
// leaves out passed as 0, arguments of the wrong type refused by the shared getters, and the game
// events' switches saved, restored and left alone before a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/GameLuaLibraries.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/region.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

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

// Each library is found by its name, the game's in the game state's list and the application's in
// the application state's; a state asking for one by name gets its functions and no other's, and
// the key names and event numbers (ePause 44, PRINTKEY 42) with either.
TEST(LegacyMainUILibraryNames, EachLibraryIsFoundByItsNameAndGivesItsOwnFunctions)
{
    LuaGameMainUILib::instance();
    LuaAppMainUILib::instance();
    struct Case {
        const char* name;
        LuaLibrary* library;
        const char* const* list;
        size_t listed;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"luagamemainui", &LuaGameMainUILib::instance(), LUALIB_GAME_LIST, kGameLuaLibraryCount,
         {"MainUI_UserEvent", "MainUI_UserEventData", "MainUI_UserEventData2"},
         {"MainUI_DisableCommand", "bind1", "MainUI_SagaEvent", "MainUI_Enable"}},
        {"luaappmainui", &LuaAppMainUILib::instance(), LUALIB_APP_LIST, 6,
         {"MainUI_DisableAllCommands", "MainUI_DisableCommand", "MainUI_PushEnabledCommandState",
          "MainUI_PopEnabledCommandState", "MainUI_PopAllEnabledCommandStates", "bind1", "bind2", "bind3", "bindup"},
         {"MainUI_UserEvent", "MainUI_Enable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LuaLibMan::GetLibrary(c.name), c.library);
        EXPECT_NE(std::find_if(c.list, c.list + c.listed, [&](const char* n) { return std::string(n) == c.name; }),
                  c.list + c.listed);
        LuaConfig state("by name");
        state.RegisterDefaultLibs(LuaConfig::LIB_Base);
        ASSERT_TRUE(state.RegisterLibrary(c.name));
        for (const char* function : c.present)
            EXPECT_TRUE(state.RunString((std::string("assert(type(") + function + ") == 'function')").c_str(), false))
                << function;
        for (const char* function : c.absent)
            EXPECT_TRUE(state.RunString((std::string("assert(") + function + " == nil)").c_str(), false)) << function;
        EXPECT_TRUE(state.RunString("assert(ePause == 44 and PRINTKEY == 42 and eCancel == 1)", false));
        EXPECT_TRUE(state.DeRegisterLibrary(c.name));
        EXPECT_TRUE(state.RunString("assert(MainUI_UserEvent == nil and bind1 == nil and ePause == nil)", false));
    }
}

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

// The debug binders with a game running: the main screen up over a skirmish of the simulation
// kit, its hot keys recorded, the application's key-binding list the binders write into.
class LegacyMainUIDebugBinds : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        ASSERT_NE(AppObj::Instance(), nullptr);
        mWorld = std::make_unique<SimKit::World>(2);
        GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
        Recorder::i()->setMode(Recorder::Mode_Off);
        ASSERT_TRUE(MainScreen::Initialize());
        ASSERT_NE(MainScreen::MainRegion(), nullptr);
        regSetDisabled(MainScreen::MainRegion(), false);
        MainScreen::SetHotKeyHandler(&RecordHotKey);
        g_hotKeys = &mHotKeys;
        ASSERT_TRUE(LuaAppMainUILib::instance().Register(mState));
        mBefore = AppObj::Instance()->GetKeyBindingList().size();
    }
    void TearDown() override
    {
        LuaAppMainUILib::instance().DeRegister(mState);
        g_hotKeys = nullptr;
        MainScreen::Denitialize();
        MainUI::release();
        Recorder::i()->setMode(Recorder::Mode_Off);
        mWorld.reset();
        ManagerKit::ManagerTest::TearDown();
    }
    // The binding the binders added under `name`, or null.
    const KeyBinding* Added(const std::wstring& name) const
    {
        const KeyBindingList& list = AppObj::Instance()->GetKeyBindingList();
        for (uint32_t i = mBefore; i < list.size(); ++i)
            if (name == list.at(i).displayText)
                return &list.at(i);
        return nullptr;
    }

    LuaConfig mState{"debug binder test"};
    std::unique_ptr<SimKit::World> mWorld;
    std::vector<std::pair<int32_t, int32_t>> mHotKeys;
    uint32_t mBefore = 0;
};

// Each binder adds one binding under its own name, on press or (bindup) on release, with the
// values it was given, and the main region takes it at once: the key sends the event there.
TEST_F(LegacyMainUIDebugBinds, EachBinderBindsUnderItsNameAndTheMainRegionTakesTheKeyAtOnce)
{
    struct Case {
        const char* script;
        const wchar_t* name;
        int key;
        KeyEvent event;
        int32_t value;
    };
    const std::string e = std::to_string(kHotKeyEvent);
    const std::string scripts[] = {"bind1('AKEY', " + e + ")", "bind2('BKEY', " + e + ", 7)",
                                   "bind3('CKEY', " + e + ", 9, 3)", "bindup('DKEY', " + e + ")"};
    const Case cases[] = {
        {scripts[0].c_str(), L"debugbind1", 'A', KeyDown, 0},
        {scripts[1].c_str(), L"debugbind2", 'B', KeyDown, 7},
        {scripts[2].c_str(), L"debugbind3", 'C', KeyDown, 9},
        {scripts[3].c_str(), L"debugbindup", 'D', KeyUp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(mState.RunString(c.script, false));
        const KeyBinding* added = Added(c.name);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->event, c.event);
        EXPECT_EQ(added->commandId, kHotKeyEvent);
        EXPECT_EQ(added->value, c.value);
        ASSERT_EQ(added->keys.size(), 1u);
        EXPECT_EQ(added->keys[0], c.key);
        mHotKeys.clear();
        regProcessKeyEvent(MainScreen::MainRegion(),
                           RegionKeyEvent{c.key, c.event == KeyUp ? INKE_KeyUp : INKE_KeyDown});
        ASSERT_EQ(mHotKeys.size(), 1u) << "the key reaches the main region";
        EXPECT_EQ(mHotKeys[0], std::make_pair(kHotKeyEvent, c.value));
    }
    EXPECT_EQ(AppObj::Instance()->GetKeyBindingList().size(), mBefore + 4);
    // Unknown key names bind nothing.
    ASSERT_TRUE(mState.RunString("bind1('NOSUCHKEY', 44)", false));
    EXPECT_EQ(AppObj::Instance()->GetKeyBindingList().size(), mBefore + 4);
}

}  // namespace
