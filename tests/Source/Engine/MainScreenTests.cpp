// The main in-game screen and the small in-game screens: the game events through the main region's
// key path (interface commands, the screen's own handlers, the switches and their stack), the
// tactics, stance and speed keys, the in-game menu's pause and locks with its button set by the
// kind of game, the exit question, quick save and load, the game-over notice and the lagging
// notice. Screens are the demo data's files copied into the test's data folder.
#include <cwchar>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/DataText.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TestProgram.h"

namespace {

std::string RepositoryFile(const std::string& relative) { return QvTest::ReadFile(std::string(QV_SOURCE_DIR) + "/" + relative); }

// One key serves all events, since Press binds it anew each time.
constexpr int kKey = 65;

// A game world with the main screen made as a game makes it, shown and enabled as the in-game front
// end leaves it, and the interface's screens of the demo data loaded (those a test names).
class InGame : public UIKit::Fixture {
protected:
    // The rules format is given when the world is made, so the derived fixtures hand theirs
    // through the constructor instead of changing it in SetUp.
    explicit InGame(int rulesFormat = GameSettings::RF_SKIRMISH) : m_world(std::make_unique<SimKit::World>(2, rulesFormat)) {}
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        AppObj::Initialize();
        // A request left over from an earlier test would mislead the tests that look at
        // GetPendingRequest.
        AppObj::Instance()->Request(AppObj::Request_None);
        // Load names screens by class, such as "GameMenu", and the factory is what turns such a
        // name into an object, so it is installed before any screen is loaded.
        UI::MenuFactory::Install();
        // The screen manager reads the interface's texts as it starts.
        Write("UI/NewUI/UIStringTable.lua", RepositoryFile("data/ui/newui/UIStringTable.lua"));
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        // The interface object is reached through a singleton and may carry values from an earlier
        // test.
        MainUIImpl::i()->reset();
        ASSERT_TRUE(MainScreen::Initialize());
        main = MainScreen::MainRegion();
        ASSERT_NE(main, nullptr);
        // Initialize leaves the region hidden and disabled. The tests send their keys through this
        // region, so it is opened up here in place of the front end.
        regSetDisabled(main, false);
        regSetVisibility(main, true);
        Recorder::i()->setMode(Recorder::Mode_Off);
    }
    void TearDown() override
    {
        Recorder::i()->setMode(Recorder::Mode_Off);
        // The main screen's region is taken down while the region system still runs; regShutdown
        // follows further down.
        EXPECT_TRUE(MainScreen::Denitialize());
        EXPECT_EQ(MainScreen::MainRegion(), nullptr);
        UI::StringTable::Destroy();
        UI::NewUIScreenManager::Destroy();
        AppObj::Instance()->Request(AppObj::Request_None);
        regShutdown();
        // The world is held by pointer so that it can go here, ahead of the base fixture's
        // tear-down, and not as late as the destructor.
        m_world.reset();
        UIKit::Fixture::TearDown();
    }
    // Copies a screen file of the demo data to the same relative place in the test's data folder,
    // then loads it through the data alias under the given name and class. Loading does not by
    // itself show the screen: GameOverScreen, for one, is still inactive afterwards.
    void Load(const char* file, const char* name, const char* type)
    {
        Write(std::string("UI/NewUI/") + file, RepositoryFile(std::string("data/ui/newui/") + file));
        ASSERT_NE(m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, type, true), nullptr) << file;
        m->Flush();
    }
    // The interface's texts read again from a table of the test's own.
    void ReplaceStrings(const std::string& table)
    {
        Write("UI/NewUI/UIStringTable.lua", table);
        // Rewriting the file is not enough, because the table in memory keeps the old texts until
        // it is destroyed and created again.
        UI::StringTable::Destroy();
        UI::StringTable::Create();
    }
    // A game event as a key binding raises it: the key's accelerator on the main region, the key
    // queued for the region and the region tree walked.
    void Press(int32_t event, int32_t value)
    {
        // The bindings share one key, so one left from the last event would still answer to it
        // beside the new one.
        regRemoveAllAccelaratorSequences(main);
        const int32_t keys[1] = {kKey};
        regAddAccSeqArray(main, INKE_KeyDown, event, value, 1, keys, "");
        regKeyHandler(kKey, 0, main->handle);
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        // Screens opened or closed by the event settle here, so a test may ask IsActive straight
        // after Press.
        m->Flush();
    }
    // The interface's stored command values after the event (-5: untouched).
    std::vector<int32_t> Stored(int32_t event, int32_t value)
    {
        MainUIImpl& ui = *MainUIImpl::i();
        // The marker tells a dropped event from one that stored zeros: eMove with 4 gives {4, 0,
        // 0}, while an ignored event leaves {-5, -5, -5}. No test may use -5 as a value of its
        // own.
        ui.m_args[0] = ui.m_args[1] = ui.m_args[2] = -5;
        Press(event, value);
        return {ui.m_args[0], ui.m_args[1], ui.m_args[2]};
    }
    bool MenuOpen() { return m->IsActive("InGameMenu"); }

    std::unique_ptr<SimKit::World> m_world;
    UI::NewUIScreenManager* m = nullptr;
    // Stale as soon as a test runs Denitialize and Initialize, which makes a new region. Such a
    // test must fetch the pointer again, because Press works on it.
    region* main = nullptr;
};

// The same set-up under campaign rules, where a quick save goes to the Campaign object.
class InGameCampaign : public InGame {
protected:
    InGameCampaign() : InGame(GameSettings::RF_CAMPAIGN) {}
};
// The same set-up under multiplayer rules, where the menu does not pause and quick save and load
// are idle.
class InGameMultiplayer : public InGame {
protected:
    InGameMultiplayer() : InGame(GameSettings::RF_MULTIPLAYER) {}
};

TEST_F(InGame, TheMainRegionCoversTheScreenAndWaitsForTheFrontEnd)
{
    EXPECT_EQ(main->name, "MainRegion");
    EXPECT_EQ(main->mask, 0x1FFFFFFFu);
    // Position 0 and size 1 in both directions: the region is measured in shares of the screen,
    // not in pixels.
    EXPECT_FLOAT_EQ(main->x, 0.0f);
    EXPECT_FLOAT_EQ(main->y, 0.0f);
    EXPECT_FLOAT_EQ(main->width, 1.0f);
    EXPECT_FLOAT_EQ(main->height, 1.0f);
    EXPECT_EQ(main->drawFunction, &mainRegDraw);
    EXPECT_EQ(main->luaFunction, &mainRegLuaProcess);
    // A second game's start makes a region of its own, hidden and disabled until shown.
    ASSERT_TRUE(MainScreen::Denitialize());
    ASSERT_TRUE(MainScreen::Initialize());
    main = MainScreen::MainRegion();
    ASSERT_NE(main, nullptr);
    // SetUp had shown and enabled the first region; none of that carries over to the new one.
    EXPECT_EQ(main->flags & RF_Visible, 0u);
    EXPECT_NE(main->flags & RF_Disabled, 0u);
    regSetDisabled(main, false);
    regSetVisibility(main, true);
}

// The key path: mapped events become interface commands with the binding's value, the zoom key's
// does nothing, an id without a switch is refused, a switched-off event does nothing.
TEST_F(InGame, KeyEventsBecomeInterfaceCommandsOrNothing)
{
    // The rows cover ids that carry a command, the zoom id that is known but ignored, and the ids
    // 87 and -3 that lie outside the switches. The last two show that an id is checked before it
    // is used to look up a switch.
    const struct {
        const char* what;
        int32_t event;
        int32_t value;
        std::vector<int32_t> stored;
    } rows[] = {
        {"move", MainScreen::eMove, 4, {4, 0, 0}},
        {"select group 3", 23, 3, {3, 0, 0}},
        {"cancel", MainScreen::eCancel, 7, {7, 0, 0}},
        {"zoom: ignored", MainScreen::eZoom, 9, {-5, -5, -5}},
        {"no switch", 87, 9, {-5, -5, -5}},
        {"negative", -3, 9, {-5, -5, -5}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Stored(row.event, row.value), row.stored) << row.what;
    // This call finds the switch on and gives true; the next one finds it off and gives false
    // while turning it on. An id without a switch gives false as well, so false alone does not
    // tell the two cases apart.
    EXPECT_TRUE(MainScreen::EnableGameEvent(MainScreen::eMove, false));
    EXPECT_EQ(Stored(MainScreen::eMove, 4), (std::vector<int32_t>{-5, -5, -5})) << "switched off";
    EXPECT_FALSE(MainScreen::EnableGameEvent(MainScreen::eMove, true));
    EXPECT_FALSE(MainScreen::EnableGameEvent(87, true)) << "no switch to set";
}

TEST_F(InGame, WithEveryCommandDisabledMappedEventsGoOnAndHandlersWait)
{
    Load("InGameMenu.lua", "InGameMenu", "GameMenu");
    // The menu is loaded first, so that its staying closed below can only come from the disabled
    // commands and not from a missing screen.
    MainUI::i()->disableAllCommands();
    // The interface keeps only its cancel command when all are disabled: the mapped events still
    // reach it (the cancel key's values land); the menu's handler does not run at all.
    EXPECT_EQ(Stored(MainScreen::eCancel, 2), (std::vector<int32_t>{2, 0, 0}));
    Press(MainScreen::eMenu, 0);
    EXPECT_FALSE(MenuOpen());
    // The same menu key works once the commands are back, which rules out a faulty binding as the
    // cause of the silence above.
    MainUI::i()->enableAllCommands();
    EXPECT_EQ(Stored(MainScreen::eMove, 5), (std::vector<int32_t>{5, 0, 0}));
    Press(MainScreen::eMenu, 0);
    EXPECT_TRUE(MenuOpen());
}

TEST_F(InGame, TheSwitchStackRestoresWhatWasOnAndKeepsWhatWasTurnedOnSince)
{
    // Switch 40 is the one to follow. It is off at the first push, on at the second, and turned
    // off again before each pop. The first pop turns it on, as the second push had saved it; the
    // second pop leaves it off, since it was off when first saved and is off now.
    MainScreen::EnableGameEvent(40, false);
    MainScreen::PushEnabledGameEvents();
    MainScreen::EnableAllGameEvents(false);
    MainScreen::EnableGameEvent(MainScreen::eMove, true);
    MainScreen::EnableGameEvent(40, true);
    MainScreen::PushEnabledGameEvents();
    EXPECT_EQ(MainScreen::EnabledGameEventsDepth(), 2u);
    MainScreen::EnableGameEvent(40, false);
    MainScreen::PopEnabledGameEvents();
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(40)) << "on at the second push";
    // The first pop brings back the upper layer alone, and in that one everything but eMove and 40
    // was off.
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(MainScreen::eMenu));
    MainScreen::EnableGameEvent(40, false);
    MainScreen::PopEnabledGameEvents();
    for (int32_t event = 0; event < MainScreen::kGameEventCount; ++event)
        EXPECT_EQ(MainScreen::IsGameEventEnabled(event), event != 40) << event;
    MainScreen::PopEnabledGameEvents();  // empty: nothing
    MainScreen::EnableGameEvent(40, true);
    MainScreen::EnableGameEvent(MainScreen::eMove, true);
    MainScreen::PushEnabledGameEvents();
    MainScreen::PushEnabledGameEvents();
    // Empties the stack whatever its depth, here two layers.
    MainScreen::PopAllEnabledGameEvents();
    EXPECT_EQ(MainScreen::EnabledGameEventsDepth(), 0u);
    // A new game starts with every switch on.
    MainScreen::EnableGameEvent(12, false);
    ASSERT_TRUE(MainScreen::Denitialize());
    ASSERT_TRUE(MainScreen::Initialize());
    main = MainScreen::MainRegion();
    // The restart made a new, disabled region, so it is enabled again as in SetUp.
    regSetDisabled(main, false);
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(12));
}

// Tactics keys, stance and the tactics value, read from the orders the session would carry.
struct Sent {
    OrderType type;
    uint32_t word;
};
// The hook in the test below is a lambda without captures and reaches the test's local vector
// through this pointer. It is null while no such test runs.
std::vector<Sent>* s_sent = nullptr;

TEST_F(InGame, TacticsKeysCycleAndTheStanceKeyKeepsItsBits)
{
    std::vector<Sent> sent;
    s_sent = &sent;
    auto previous = SimHooks::session().sendOrder;
    // Takes the place of the session: orders are written down and go no further, so a key press
    // does not change the squadron by itself. The hook owns the order it is given, and the order
    // ends with the call. 0xFFFF marks an order that is not a tactics order.
    SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool) {
        const auto* tactics = dynamic_cast<const SetTacticsOrder*>(order.get());
        s_sent->push_back({order->getType(), tactics != nullptr ? tactics->tacticsWord : 0xFFFFu});
    };
    Press(8, 0);
    EXPECT_TRUE(sent.empty()) << "nothing selected";
    Ship* ship = SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(ship->getSquadron(), nullptr);
    // The keys act on the selection; with none, as just checked, no order is sent.
    MainUIImpl::i()->m_selector.addToSelected(ship);
    const struct {
        const char* what;
        int32_t event;
        // The first number is the tactics to start from, the others are the words expected after
        // one press more each. "Next" therefore runs 0, 2, 1, 0 and "previous" runs the other way,
        // 0, 1, 2, 0.
        std::vector<uint32_t> cycle;
    } rows[] = {
        {"next", 8, {0, 2, 1, 0, 2}},
        {"previous", 7, {0, 1, 2, 0, 1}},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(ship->getSquadron()->setTactics(static_cast<SquadronTactics>(row.cycle[0])));
        for (size_t i = 1; i < row.cycle.size(); ++i) {
            sent.clear();
            Press(row.event, 0);
            ASSERT_EQ(sent.size(), 1u) << row.what << " " << i;
            EXPECT_EQ(sent[0].type, OrderType::SetTactics);
            EXPECT_EQ(sent[0].word, row.cycle[i]) << row.what << " " << i;
            // The order stopped at the hook, so its effect is applied by hand. Without this, each
            // press would start from the same tactics and send the same word again.
            ship->getSquadron()->setTactics(static_cast<SquadronTactics>(sent[0].word));
        }
    }
    // For event 85 the value is put above a fixed 0x30: 2 gives 0x200 + 0x30 = 0x230, and 0 gives
    // 0x30. Event 45 sends its value as the word itself, so 1 gives 1.
    const struct {
        int32_t event, value;
        uint32_t word;
    } words[] = {{85, 2, 0x230}, {85, 0, 0x30}, {45, 1, 1}};
    for (const auto& row : words) {
        sent.clear();
        Press(row.event, row.value);
        ASSERT_EQ(sent.size(), 1u) << row.event;
        EXPECT_EQ(sent[0].word, row.word) << row.event << " " << row.value;
    }
    // The hook has to be put back before the test returns, because it writes into a vector that
    // ends with the test.
    SimHooks::session().sendOrder = previous;
    s_sent = nullptr;
    // The interface outlives this test's world, and the selected ship belongs to that world.
    MainUIImpl::i()->reset();
}

TEST_F(InGame, TheTurboKeyActsOnlyDuringPlayback)
{
    // During playback 4 doubles the speed and 1 halves it, while 0 and 5 leave it at 1. The same
    // value 4 does nothing in a live game or while recording.
    const struct {
        const char* what;
        int32_t mode;
        int32_t value;
        float speed;
    } rows[] = {
        {"live game", Recorder::Mode_Off, 4, 1.0f},
        {"recording", Recorder::Mode_Record, 4, 1.0f},
        {"playback, 4", Recorder::Mode_Playback, 4, 2.0f},
        {"playback, 1", Recorder::Mode_Playback, 1, 0.5f},
        {"playback, 5", Recorder::Mode_Playback, 5, 1.0f},
        {"playback, 0", Recorder::Mode_Playback, 0, 1.0f},
    };
    for (const auto& row : rows) {
        // Back to normal speed before each row; otherwise the 2.0 or 0.5 of one row could show up
        // in the next, which may expect 1.
        universe->multiplySpeed(1.0f);
        Recorder::i()->setMode(row.mode);
        Press(56, row.value);
        EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), row.speed) << row.what;
    }
    universe->multiplySpeed(1.0f);
}

// ---- the in-game menu ----

TEST_F(InGame, TheMenuKeyPausesAndLocksAndTheSecondPressRestores)
{
    Load("InGameMenu.lua", "InGameMenu", "GameMenu");
    auto* menu = dynamic_cast<UI::GameMenu*>(m->FindScreen("InGameMenu", false));
    ASSERT_NE(menu, nullptr);
    // Runs once from a running game and once from a paused one: closing the menu has to bring back
    // the state it found, not simply end the pause.
    for (bool pausedBefore : {false, true}) {
        universe->pauseUniverse(pausedBefore);
        Press(MainScreen::eMenu, 0);
        ASSERT_TRUE(MenuOpen());
        EXPECT_TRUE(universe->isPaused());
        EXPECT_EQ(menu->GetGameMenuType(), UI::GameMenu::PlayerVsCpu);
        // Three switches stay on while the menu is open. The menu key's own has to be among them,
        // or the second press could not close the menu.
        for (int32_t event = 0; event < MainScreen::kGameEventCount; ++event)
            EXPECT_EQ(MainScreen::IsGameEventEnabled(event), event == 1 || event == 21 || event == 74) << event;
        EXPECT_FALSE(MainUI::i()->isPanningEnabled());
        EXPECT_EQ(Stored(MainScreen::eMove, 3), (std::vector<int32_t>{-5, -5, -5})) << "locked";
        Press(MainScreen::eMenu, 0);
        EXPECT_FALSE(MenuOpen());
        EXPECT_EQ(universe->isPaused(), pausedBefore);
        for (int32_t event = 0; event < MainScreen::kGameEventCount; ++event)
            EXPECT_TRUE(MainScreen::IsGameEventEnabled(event)) << event;
    }
    universe->pauseUniverse(false);
    // The shown frame is the only one in the group, and the only one visible.
    Press(MainScreen::eMenu, 0);
    UI::InterfaceElement* group = menu->FindNamedElement("frmButtonGroup");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildren().size(), 1u);
    EXPECT_EQ(group->GetChildren()[0]->GetName(), std::string("frmButtons_PlayerVsCpu"));
    // The other frames can still be found by name although the group has a single child: they are
    // hidden and kept out of the group, not destroyed.
    for (const char* name : UI::GameMenu::kFrameNames) {
        UI::InterfaceElement* frame = menu->FindNamedElement(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->GetVisible(), std::string(name) == "frmButtons_PlayerVsCpu") << name;
    }
}

TEST_F(InGame, ClosingTheMenuLeavesTheCursorAsItFoundIt)
{
    Load("InGameMenu.lua", "InGameMenu", "GameMenu");
    // The fixture makes no cursor, so the other menu tests run with a null g_pCursor; the menu has
    // to cope with both.
    ASSERT_EQ(g_pCursor, nullptr);
    auto cursor = std::make_unique<Cursor>();
    // The global only borrows the cursor. It is set back to null below, before the local owner
    // ends and would leave it dangling.
    g_pCursor = cursor.get();
    for (bool visibleBefore : {false, true}) {
        g_pCursor->setVisible(visibleBefore);
        Press(MainScreen::eMenu, 0);
        ASSERT_TRUE(MenuOpen());
        EXPECT_TRUE(g_pCursor->getVisible()) << "shown while the menu is open";
        Press(MainScreen::eMenu, 0);
        ASSERT_FALSE(MenuOpen());
        EXPECT_EQ(g_pCursor->getVisible(), visibleBefore) << "as it was before the menu";
    }
    g_pCursor = nullptr;
    universe->pauseUniverse(false);
}

// Pause and locks must depend on the menu being there. Were they applied by the key alone, there
// would be no menu to close and so nothing to lift them again.
TEST_F(InGame, WithoutTheMenuScreenTheMenuKeyDoesNothing)
{
    Press(MainScreen::eMenu, 0);
    EXPECT_FALSE(universe->isPaused());
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(MainScreen::eMove));
}

TEST_F(InGame, OpenedDuringACinematicTheMenuLeavesTheSwitchesAlone)
{
    Load("InGameMenu.lua", "InGameMenu", "GameMenu");
    MainUI::i()->disableAllCommands();
    // One switch turned off beforehand serves both checks: after opening it must still be the only
    // one off, and closing must not turn it on.
    MainScreen::EnableGameEvent(40, false);
    // With the commands disabled the menu key has no effect, so the screen is activated through
    // the manager.
    m->ActivateScreen("InGameMenu", UI::ST_Add);
    m->Flush();
    ASSERT_TRUE(MenuOpen());
    for (int32_t event = 0; event < MainScreen::kGameEventCount; ++event)
        EXPECT_EQ(MainScreen::IsGameEventEnabled(event), event != 40) << event;
    m->DeactivateScreen("InGameMenu");
    m->Flush();
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(40)) << "closing does not switch everything on";
    MainUI::i()->enableAllCommands();
}

// Settings of an unknown rules format (only a damaged settings image carries one): the menu's
// opening is reported fatally and changes nothing; its closing restores nothing either.
TEST_F(InGame, AnUnknownGameTypeIsReportedAndTheMenuChangesNothing)
{
    Load("InGameMenu.lua", "InGameMenu", "GameMenu");
    // The settings are copied out as a raw image of 1852 bytes, changed and read back. The byte at
    // 1708 decides the rules format; if the layout of the image changes, both numbers must follow,
    // and the assertion on CurrentRulesFormat catches a wrong offset.
    std::vector<uint8_t> image(1852);
    GameSettings::Instance()->writeImage(image.data());
    std::vector<uint8_t> damaged = image;
    damaged[1708] = 3;
    GameSettings::Instance()->readImage(damaged.data());
    ASSERT_EQ(GameSettings::CurrentRulesFormat(), 3);
    // As in the cinematic test, a switch that is off beforehand reveals a menu that locks, or
    // restores, when it should do neither.
    MainScreen::EnableGameEvent(40, false);
    {
        // The fatal report belongs to the opening of the menu, so it is expected and gathered in
        // this block and not for the closing further down.
        QvTest::FatalReportsExpected expected;
        SimKit::Diagnostics diagnostics;
        Press(MainScreen::eMenu, 0);
        EXPECT_TRUE(diagnostics.contains("Unknown game type in GameMenu::OnActivate"));
    }
    for (int32_t event = 0; event < MainScreen::kGameEventCount; ++event)
        EXPECT_EQ(MainScreen::IsGameEventEnabled(event), event != 40) << event;
    m->DeactivateScreen("InGameMenu");
    m->Flush();
    EXPECT_FALSE(MainScreen::IsGameEventEnabled(40)) << "closing restores nothing";
    // The undamaged image goes back before the tear-down, so the unknown format stays inside this
    // test.
    GameSettings::Instance()->readImage(image.data());
    MainScreen::EnableGameEvent(40, true);
    universe->pauseUniverse(false);
}

// The button set by the kind of game: (rules format, playback, campaign name, local player alive).
TEST(GameMenuTypes, TheButtonSetFollowsTheKindOfGame)
{
    // Playback goes before everything else, even a campaign named "Tutorial". The campaign name is
    // compared as a whole and without regard to case: "TUTORIAL" is the tutorial, "tutorials" is
    // an ordinary campaign. The rows for skirmish and multiplayer differ by whether the local
    // player is still alive.
    const struct {
        const char* what;
        int format;
        bool playback;
        const char* campaign;
        bool alive;
        UI::GameMenu::GameMenuType type;
    } rows[] = {
        {"recording", GameSettings::RF_SKIRMISH, true, "", true, UI::GameMenu::RecordedGame},
        {"recording of a campaign", GameSettings::RF_CAMPAIGN, true, "Tutorial", true, UI::GameMenu::RecordedGame},
        {"campaign", GameSettings::RF_CAMPAIGN, false, "Ascension", true, UI::GameMenu::Campaign},
        {"tutorial", GameSettings::RF_CAMPAIGN, false, "Tutorial", true, UI::GameMenu::Tutorial},
        {"TUTORIAL", GameSettings::RF_CAMPAIGN, false, "TUTORIAL", true, UI::GameMenu::Tutorial},
        {"tutorials", GameSettings::RF_CAMPAIGN, false, "tutorials", true, UI::GameMenu::Campaign},
        {"skirmish", GameSettings::RF_SKIRMISH, false, "", true, UI::GameMenu::PlayerVsCpu},
        {"skirmish, out", GameSettings::RF_SKIRMISH, false, "", false, UI::GameMenu::PlayerVsCpuFailed},
        {"multiplayer", GameSettings::RF_MULTIPLAYER, false, "", true, UI::GameMenu::Multiplayer},
        {"multiplayer, out", GameSettings::RF_MULTIPLAYER, false, "", false, UI::GameMenu::MultiplayerFailed},
    };
    for (const auto& row : rows) {
        // A new world for each row, as the rules format is set when the world is made.
        SimKit::World world(2, row.format);
        Recorder::i()->setMode(row.playback ? Recorder::Mode_Playback : Recorder::Mode_Off);
        Campaign::Instance()->m_campaignName = row.campaign;
        ASSERT_NE(universe->getCurrentPlayer(), nullptr);
        universe->getCurrentPlayer()->m_playerAlive = row.alive;
        // Starts as Campaign, so in the rows that expect Campaign it is the true result that
        // carries the check.
        UI::GameMenu::GameMenuType type = UI::GameMenu::Campaign;
        EXPECT_TRUE(UI::GameMenu::ChooseType(type)) << row.what;
        EXPECT_EQ(type, row.type) << row.what;
    }
    // The recorder and the campaign outlive the worlds of the loop, so the last row's values are
    // cleared for later tests.
    Recorder::i()->setMode(Recorder::Mode_Off);
    Campaign::Instance()->m_campaignName.clear();
}

TEST_F(InGameMultiplayer, TheMenuDoesNotPauseAMultiplayerGame)
{
    Load("InGameMenu.lua", "InGameMenu", "GameMenu");
    Press(MainScreen::eMenu, 0);
    ASSERT_TRUE(MenuOpen());
    // The game is shared with others and goes on for them, so the menu may not stop it here.
    EXPECT_FALSE(universe->isPaused());
    auto* menu = dynamic_cast<UI::GameMenu*>(m->FindScreen("InGameMenu", false));
    EXPECT_EQ(menu->GetGameMenuType(), UI::GameMenu::Multiplayer);
    Press(MainScreen::eMenu, 0);
    EXPECT_FALSE(MenuOpen());
    EXPECT_FALSE(universe->isPaused());
}

// ---- the exit question ----

TEST_F(InGame, TheExitKeyAsksAndNoRestoresThePause)
{
    Load("YesNoDialog.lua", "YesNoDialog", "UIDialog");
    auto* dialog = dynamic_cast<UI::UIDialog*>(m->FindScreen("YesNoDialog", false));
    ASSERT_NE(dialog, nullptr);
    auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    ASSERT_NE(label, nullptr);
    for (bool pausedBefore : {false, true}) {
        universe->pauseUniverse(pausedBefore);
        Press(MainScreen::eExit, 0);
        ASSERT_TRUE(m->IsActive("YesNoDialog"));
        // The wording comes from the demo data's UIStringTable.lua, which SetUp copies; a change
        // of the text there has to be followed here.
        EXPECT_EQ(label->Text().GetText(), L"Quit the game?");
        EXPECT_TRUE(universe->isPaused());
        // Cancel stands for the answer "no". The dialog closes with the Flush after it, so the
        // pause is checked once that has run.
        dialog->Cancel();
        m->Flush();
        EXPECT_EQ(universe->isPaused(), pausedBefore);
    }
    universe->pauseUniverse(false);
}

TEST_F(InGame, WithoutItsTextTheExitQuestionKeepsTheLabelAndWithoutTheDialogNothingHappens)
{
    Press(MainScreen::eExit, 0);
    EXPECT_FALSE(universe->isPaused()) << "no dialog";
    Load("YesNoDialog.lua", "YesNoDialog", "UIDialog");
    // A valid table that lacks the entry for the question, so the lookup fails while the table
    // itself is read without trouble.
    ReplaceStrings("StringTable = { { name = \"yes\", string = \"Yes\" } }\n");
    auto* dialog = dynamic_cast<UI::UIDialog*>(m->FindScreen("YesNoDialog", false));
    auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    // A text of the test's own shows that the label is left alone, and not emptied, when the
    // question has no text.
    label->SetText(L"earlier text", true);
    Press(MainScreen::eExit, 0);
    EXPECT_TRUE(m->IsActive("YesNoDialog"));
    EXPECT_EQ(label->Text().GetText(), L"earlier text");
    dialog->Cancel();
    m->Flush();
    EXPECT_FALSE(universe->isPaused());
}

// ---- quick save and load in a campaign and where they do nothing ----

TEST_F(InGameCampaign, QuickSaveInACampaignGoesToTheCampaign)
{
    // The list of saves belongs to the Campaign singleton and is emptied at both ends of the test,
    // so that the counts start from zero.
    Campaign::Instance()->m_saved.clear();
    Press(MainScreen::eQuickSave, 0);
    ASSERT_EQ(Campaign::Instance()->m_saved.size(), 1u);
    EXPECT_EQ(Campaign::Instance()->m_saved[0].file, "quick.sav");
    // Playback replays a game that is already recorded. The count staying at 1 shows that the
    // second press added no save.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    Press(MainScreen::eQuickSave, 0);
    EXPECT_EQ(Campaign::Instance()->m_saved.size(), 1u) << "nothing during playback";
    Campaign::Instance()->m_saved.clear();
}

TEST_F(InGameMultiplayer, QuickSaveAndLoadDoNothingInMultiplayer)
{
    Campaign::Instance()->m_saved.clear();
    Press(MainScreen::eQuickSave, 0);
    Press(MainScreen::eQuickLoad, 0);
    EXPECT_TRUE(Campaign::Instance()->m_saved.empty());
    // A quick load that went through would show here as Request_LoadGame.
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
}

// A skirmish's quick save writes the player's quick save file through the game's save; quick load
// asks the application for it only once it exists.
TEST(QuickSave, ASkirmishQuickSavesToThePlayersFolderAndQuickLoadAsksForIt)
{
    SimKit::Diagnostics diagnostics;
    QvTest::TempDir dir;
    // The player alias points at the temporary folder, so the save lands there and not in a real
    // profile.
    QvTest::AliasFolder player("player", dir.Path());
    SimKit::GameApp app(2, GameSettings::RF_SKIRMISH);
    ASSERT_TRUE(GameObj::StartGame());
    app.frame();
    // Cleared after the start of the game, so that a request found below can come from the quick
    // load alone.
    AppObj::Instance()->Request(AppObj::Request_None);
    // The event is handed straight to the handler: there is no main region set up here for a key
    // to travel through.
    MainScreen::MainRegionUserEvent(MainScreen::eQuickLoad, 0, 0);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << "no quick save yet";
    MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
    EXPECT_TRUE(std::ifstream(dir.Path() + "/quick.sav").good());
    MainScreen::MainRegionUserEvent(MainScreen::eQuickLoad, 0, 0);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_LoadGame);
    AppObj::Instance()->Request(AppObj::Request_None);
    GameObj::Instance()->ExitGame();
}

// The message region of the subtitles shows one card, the latest: its text.
std::wstring QuickSaveShown()
{
    const Subtitle_Region* messages = Subtitle::instance()->GetRegion(Subtitle::Region_Message);
    // Without the region or without a card the answer is "(none)", which equals neither of the
    // expected texts and reads well in a failure.
    if (messages == nullptr || messages->cards.empty())
        return std::wstring(L"(none)");
    return std::wstring(messages->cards.back().text);
}

// Looks up the text for an id such as "$3650" the way it would appear on screen.
std::wstring QuickSaveText(const char* id)
{
    // One character longer than the limit passed on, so a zero remains at the end even when the
    // text fills the limit. The return then copies up to the first zero; the padded string itself
    // would not compare equal to the shown text.
    std::wstring localised(Subtitle::kMaxLocalised + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(id, localised.data(), Subtitle::kMaxLocalised);
    return std::wstring(localised.c_str());
}

// A quick save that cannot be written (a folder stands where its file goes) says so on screen and
// never "Game saved"; the next one, written, does say it. The message names the file.
TEST(QuickSave, AFailedQuickSaveIsToldOnScreenAndOnlyAWrittenOneSaysGameSaved)
{
    SimKit::Diagnostics diagnostics;
    QvTest::TempDir dir;
    QvTest::MakeFolders(dir / "quick.sav");
    QvTest::AliasFolder player("player", dir.Path());
    SimKit::GameApp app(2, GameSettings::RF_SKIRMISH);
    ASSERT_TRUE(GameObj::StartGame());
    app.frame();
    // The messages are shown through the subtitle system, so it has to run before the first save
    // is tried.
    ASSERT_TRUE(Subtitle::startSystem());
    MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
    EXPECT_EQ(QuickSaveShown(), QuickSaveText("$3651"));
    // Together with the line above this proves that the two ids have different texts. If both read
    // the same, the test could not tell a failure from a success.
    EXPECT_NE(QuickSaveShown(), QuickSaveText("$3650"));
    EXPECT_TRUE(diagnostics.contains("The quick save to player:quick.sav failed: the game is not saved"));
    EXPECT_EQ(diagnostics.fatalCount(), 0u) << "a refused save is no fatal error";
    // rmdir removes an empty folder only, so the save below also depends on the failed attempt
    // having left nothing inside.
    rmdir((dir / "quick.sav").c_str());
    MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
    EXPECT_TRUE(std::ifstream(dir.Path() + "/quick.sav").good());
    EXPECT_EQ(QuickSaveShown(), QuickSaveText("$3650"));
    Subtitle::endSystem();
    AppObj::Instance()->Request(AppObj::Request_None);
    GameObj::Instance()->ExitGame();
}

// The open profile's folder removed while the game runs: the next quick save makes it again under
// its own name, with its name file (the profile is still found under its name by the next start),
// and the save loads. Where the folder cannot be made (a file stands in its place) the save is
// refused on screen, naming the folder, and nothing there is touched.
TEST(QuickSave, AProfileFolderRemovedInPlayIsMadeWholeAgainOrTheSaveIsRefused)
{
    SimKit::Diagnostics diagnostics;
    QvTest::TempDir documents;
    SimKit::GameApp app(2, GameSettings::RF_SKIRMISH);
    std::string profiles = documents / "Profiles";
    // The manager is given its folder with backslashes, while the test's own file checks keep
    // using the slashes of the host.
    for (char& c : profiles)
        c = c == '/' ? '\\' : c;
    // The folder is a static member and has to be set before Init, which works with the profiles
    // found there. It gets its default back at the end of the test.
    PlayerProfileMan::s_profilesFolder = profiles;
    PlayerProfileMan& manager = *PlayerProfileMan::Instance();
    ASSERT_TRUE(manager.Init());
    ASSERT_TRUE(manager.ProfileCreate(L"Cmd"));
    ASSERT_TRUE(manager.SetCurrentProfile(L"Cmd"));
    // The folder is numbered and does not carry the profile's name "Cmd"; the name is kept in
    // name.dat, which is why losing that file would lose the profile.
    const std::string folder = documents / "Profiles/Profile1";
    ASSERT_TRUE(QvTest::IsFolder(folder));
    // Kept for later: the file that is written again has to match this one byte for byte.
    const std::string nameFile = QvTest::ReadFile(folder + "/name.dat");
    ASSERT_FALSE(nameFile.empty());
    ASSERT_TRUE(GameObj::StartGame());
    app.frame();
    ASSERT_TRUE(Subtitle::startSystem());
    // Joins the gathered traces into one text for the failure messages.
    const auto log = [&] {
        std::string all;
        for (const std::string& line : diagnostics.lines())
            all += line + "\n";
        return all;
    };

    MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
    // A first save that works shows that the removal of the folder is what the second one has to
    // overcome.
    ASSERT_TRUE(QvTest::Exists(folder + "/quick.sav"));
    std::filesystem::remove_all(folder);
    app.frame();
    MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
    EXPECT_EQ(QuickSaveShown(), QuickSaveText("$3650"));
    EXPECT_TRUE(QvTest::IsFolder(folder)) << "made again under its own spelling";
    // Where the file system tells case apart, a folder made from an upper-cased path would stand
    // beside the real one, and the save would land away from the profile.
    EXPECT_FALSE(QvTest::Exists(documents / "PROFILES")) << "and under no other";
    EXPECT_FALSE(QvTest::Exists(documents / "Profiles/PROFILE1"));
    EXPECT_EQ(QvTest::ReadFile(folder + "/name.dat"), nameFile);
    EXPECT_TRUE(QvTest::Exists(folder + "/playercfg.lua")) << "the profile's options too";
    EXPECT_TRUE(QvTest::Exists(folder + "/quick.sav"));
    EXPECT_TRUE(diagnostics.contains("was gone; it is made again")) << log();
    // The result is true on failure, so false is a load that went through; the game object checked
    // next is still there after it.
    EXPECT_FALSE(GameIO::loadGame("player:quick.sav")) << log();
    ASSERT_NE(GameObj::Instance(), nullptr);
    // Init reads the profiles from the folder again, as the next start of the program would.
    EXPECT_TRUE(manager.Init());
    EXPECT_TRUE(manager.ProfileExists(L"Cmd")) << "the next start finds the profile in its folder";
    ASSERT_TRUE(manager.SetCurrentProfile(L"Cmd"));

    // A file where the folder goes.
    std::filesystem::remove_all(folder);
    // With a plain file under the folder's name the folder cannot be made, and the save has to be
    // given up without removing that file.
    QvTest::WriteFile(folder, "not a folder");
    app.frame();
    MainScreen::MainRegionUserEvent(MainScreen::eQuickSave, 0, 0);
    EXPECT_EQ(QuickSaveShown(), QuickSaveText("$3651"));
    EXPECT_TRUE(diagnostics.contains("Profile1 is gone and cannot be made again")) << log();
    EXPECT_TRUE(diagnostics.contains("The quick save to player:quick.sav failed: the game is not saved"));
    // As with the blocked save file, a refused save is reported and the game goes on.
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
    EXPECT_EQ(QvTest::ReadFile(folder), "not a folder") << "what stands there is kept";
    EXPECT_FALSE(QvTest::Exists(documents / "PROFILES"));

    Subtitle::endSystem();
    AppObj::Instance()->Request(AppObj::Request_None);
    GameObj::Instance()->ExitGame();
    // The manager is shut down first and the static path changed after it, so it does not see its
    // folder change while it still has a profile open.
    PlayerProfileMan::Shutdown();
    PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
}

// ---- the game-over notice ----

TEST_F(InGame, TheGameOverNoticeShowsTheLabelOfItsType)
{
    UI::GameOverScreen::Show(UI::GameOverScreen::Defeat);  // no screen yet: nothing
    Load("GameOverScreen.lua", "GameOverScreen", "GameOverScreen");
    // The static pointer is set once the screen is loaded and is null again when the screen is
    // destroyed; Show goes through it, which is why the call before Load had nothing to act on.
    ASSERT_NE(UI::GameOverScreen::ms_screen, nullptr);
    EXPECT_FALSE(m->IsActive("GameOverScreen"));
    // The index is the number of the type: Show(1) has to leave m_lblDefeat visible and hide the
    // other two.
    const char* labels[] = {"m_lblVictory", "m_lblDefeat", "m_lblExit"};
    for (int type = 0; type < 3; ++type) {
        UI::GameOverScreen::Show(type);
        EXPECT_TRUE(m->IsActive("GameOverScreen")) << "active before Show returns";
        EXPECT_EQ(UI::GameOverScreen::ms_screen->GetType(), type);
        for (int label = 0; label < 3; ++label)
            EXPECT_EQ(UI::GameOverScreen::ms_screen->FindNamedElement(labels[label])->GetVisible(), label == type)
                << type << " " << labels[label];
        // Closed in each round, so that the next check of IsActive is met by the new Show and not
        // by the one before.
        m->DeactivateScreen("GameOverScreen");
        m->Flush();
    }
}

// ---- the lagging notice ----

uint32_t g_now = 0;
// Stands in for the clock of the lagging screen and gives whatever a test has put into g_now, in
// milliseconds, so fifteen seconds pass without waiting.
uint32_t Now() { return g_now; }

TEST_F(InGame, LagNoticesWaitFifteenSecondsAndNoMoreStopsThem)
{
    g_now = 100000;
    const auto previousClock = UI::PlayerLaggingScreen::s_clock;
    // The clock is replaced before Load because the first wait counts from the moment the screen
    // is made, here 100000. A report at 114999 is thus one millisecond short, and one at 115000 is
    // shown.
    UI::PlayerLaggingScreen::s_clock = &Now;
    Load("PlayerLaggingScreen.lua", "PlayerLaggingScreen", "PlayerLaggingScreen");
    auto* lagging = dynamic_cast<UI::PlayerLaggingScreen*>(m->FindScreen("PlayerLaggingScreen", false));
    ASSERT_NE(lagging, nullptr);
    Player* bob = universe->getPlayer(1);
    bob->m_name = L"Bob";
    const struct {
        const char* what;
        uint32_t at;
        bool shown;
    } reports[] = {
        {"right after the screen was made", 100000 + 14999, false},
        {"15 s after", 115000, true},
        {"again while shown", 120000, true},
    };
    for (const auto& report : reports) {
        g_now = report.at;
        lagging->ShowPlayerLagging(bob, 77);
        m->Flush();
        EXPECT_EQ(m->IsActive("PlayerLaggingScreen"), report.shown) << report.what;
    }
    auto* message = dynamic_cast<UI::NewTextLabel*>(lagging->FindNamedElement("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text().GetText(), L"Bob is lagging behind");
    // The kick button is tied to a right that a session gives, and this fixture has no session
    // running.
    EXPECT_FALSE(lagging->FindNamedElement("btnKick")->GetVisible()) << "no right to kick without a session";
    // No game reports the lag any more: the notice closes; a lag within 15 s of the last report
    // shows nothing, one later shows again.
    lagging->Update(16);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PlayerLaggingScreen"));
    EXPECT_EQ(lagging->LaggingPlayer(), nullptr);
    // The report at 120000 came while the notice was open and still restarted the wait, so the
    // limit is now 120000 + 15000 = 135000. The refused report at 134999 does not push it back
    // again, as the one a millisecond later is shown.
    g_now = 134999;
    lagging->ShowPlayerLagging(bob, 77);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PlayerLaggingScreen"));
    g_now = 135000;
    lagging->ShowPlayerLagging(bob, 77);
    m->Flush();
    EXPECT_TRUE(m->IsActive("PlayerLaggingScreen"));
    // The handler is static and finds its screen from the button it is given, so the test calls it
    // with the button itself.
    UI::PlayerLaggingScreen::OnNoMoreClicked(lagging->FindNamedElement("btnNoMore"));
    EXPECT_TRUE(lagging->NoMore());
    lagging->Update(16);
    m->Flush();
    g_now = 400000;
    // Another player and a time far beyond the wait: nothing but the "no more" choice can hold
    // this notice back.
    lagging->ShowPlayerLagging(universe->getPlayer(0), 5);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PlayerLaggingScreen")) << "no more notices, for anyone";
    // The clock pointer is static and would otherwise keep later tests on the frozen time.
    UI::PlayerLaggingScreen::s_clock = previousClock;
}

// The notice's format is the screen file's: one that does not fit the player's name (a second
// text, a number, '%n', a width from the values) is traced with the file and key and shown as it
// stands.
TEST_F(InGame, LagNoticeFormatsThatDoNotFitTheNameAreTracedAndShownAsTheyStand)
{
    SimKit::Diagnostics diagnostics;
    const auto previousClock = UI::PlayerLaggingScreen::s_clock;
    UI::PlayerLaggingScreen::s_clock = &Now;
    const std::string file = RepositoryFile("data/ui/newui/PlayerLaggingScreen.lua");
    // The test formats are inserted behind this key. If the file spelled it differently, the
    // rounds below would not test the formats they name, so the spelling is checked first.
    ASSERT_NE(file.find("fstringMessage = \""), std::string::npos);
    Player* bob = universe->getPlayer(1);
    bob->m_name = L"Bob";
    // On the left is the text as written in the file, on the right the wide text that is held and
    // shown. A plain %s becomes %S on the way, while %d, %n and %*s stay as they are, so the
    // expected text is not simply the written one.
    const QvTest::WrittenFormat cases[] = {{"%s is lagging behind %s", L"%S is lagging behind %S"},
                                           {"Player %d is lagging", L"Player %d is lagging"},
                                           {"%n%s is lagging", L"%n%S is lagging"},
                                           {"%*s is lagging", L"%*s is lagging"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The clock goes back before the screen is loaded anew, so that 115000 is again exactly
        // the end of the wait.
        g_now = 100000;
        Write("UI/NewUI/PlayerLaggingScreen.lua", QvTest::ReplaceAfter(file, "fstringMessage = \"", c.written));
        ASSERT_NE(m->LoadScreen("data:UI\\NewUI\\PlayerLaggingScreen.lua", "PlayerLaggingScreen", "PlayerLaggingScreen", true),
                  nullptr);
        m->Flush();
        auto* lagging = dynamic_cast<UI::PlayerLaggingScreen*>(m->FindScreen("PlayerLaggingScreen", false));
        ASSERT_NE(lagging, nullptr);
        // Emptied after loading, so the trace looked for below comes from showing the notice in
        // this round.
        diagnostics.clear();
        g_now = 115000;
        lagging->ShowPlayerLagging(bob, 77);
        m->Flush();
        // A format that does not fit spoils the wording only; the notice itself still opens.
        EXPECT_TRUE(m->IsActive("PlayerLaggingScreen"));
        auto* message = dynamic_cast<UI::NewTextLabel*>(lagging->FindNamedElement("message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Text().GetText(), c.held);
        EXPECT_TRUE(diagnostics.contains("PlayerLaggingScreen.lua: fstringMessage: the text '" + QvTest::Narrow(c.held) +
                                         "' does not fit its 1 value(s); shown unformatted"));
        m->DeactivateScreen("PlayerLaggingScreen");
        // Unloaded as well as closed, so that the next round builds the screen from the rewritten
        // file.
        m->UnloadScreen("PlayerLaggingScreen");
        m->Flush();
    }
    UI::PlayerLaggingScreen::s_clock = previousClock;
}

// ---- the factory ----

TEST(InGameScreenClasses, TheFactoryMakesEachInGameScreenOfItsClass)
{
    UI::MenuFactory::Install();
    // A type cannot be stored in a table, so each row brings a small function that does the
    // dynamic_cast for its class. The factory is asked by the same name that a screen file would
    // use.
    const struct {
        const char* type;
        bool (*is)(UI::NewUIScreen*);
    } rows[] = {
        {"GameMenu", [](UI::NewUIScreen* s) { return dynamic_cast<UI::GameMenu*>(s) != nullptr; }},
        {"GameOverScreen", [](UI::NewUIScreen* s) { return dynamic_cast<UI::GameOverScreen*>(s) != nullptr; }},
        {"RulesSelectScreen", [](UI::NewUIScreen* s) { return dynamic_cast<UI::RulesSelectScreen*>(s) != nullptr; }},
        {"PlayerLaggingScreen", [](UI::NewUIScreen* s) { return dynamic_cast<UI::PlayerLaggingScreen*>(s) != nullptr; }},
    };
    for (const auto& row : rows) {
        // The caller owns what the factory returns. Each screen ends with its round, which is what
        // the check of ms_screen after the loop depends on.
        std::unique_ptr<UI::NewUIScreen> screen(UI::MenuFactory::CreateMenu(nullptr, row.type, row.type, false));
        ASSERT_NE(screen, nullptr) << row.type;
        EXPECT_TRUE(row.is(screen.get())) << row.type;
    }
    EXPECT_EQ(UI::GameOverScreen::ms_screen, nullptr) << "cleared with the screen";
}

}  // namespace
