// The legacy main screen's keys without a device: a universe of the simulation kit, the in-game
// interface with a recording command table and the real screen manager; game events raised as the
// main region's bound keys (its process function's key events): switches, out-of-range ids, the
// interface commands, the hot keys blocked while the interface has its commands off, pause, turbo
// during playback, quick save and load, restart, the in-game menu and the exit question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Support/TestSupport.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace MainScreenTests {

using UI::NewUIScreen;
using UI::NewUIScreenManager;

// The interface commands that reached the interface, by number.
std::vector<uint32_t>& Commands()
{
    static std::vector<uint32_t> commands;
    return commands;
}

template <uint32_t N>
void Keep(MainUIImpl&)
{
    Commands().push_back(N);
}

const muiCmd::CommandCallback kCommands[] = {
    {0, &Keep<0>}, {8, &Keep<8>}, {14, &Keep<14>}, {22, &Keep<22>}, {0, nullptr},
};

// A universe of the simulation kit, a skirmish without a recording, the real screen manager and
// the main screen up over the interface's recording command table.
class LegacyMainScreenKeys : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        Commands().clear();
        mWorld = std::make_unique<SimKit::World>(2);
        GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
        Recorder::i()->setMode(Recorder::Mode_Off);
        mSavedCommands = MainUI::s_commands;
        MainUI::s_commands = kCommands;
        ASSERT_TRUE(MainScreen::Initialize());
        ASSERT_NE(MainScreen::MainRegion(), nullptr);
        AppObj::Instance()->Request(AppObj::Request_None);
    }
    void TearDown() override
    {
        MainScreen::Denitialize();
        MainUI::release();
        MainUI::s_commands = mSavedCommands;
        Recorder::i()->setMode(Recorder::Mode_Off);
        mWorld.reset();
        AppObj::Instance()->Request(AppObj::Request_None);
        ManagerKit::ManagerTest::TearDown();
    }

    // The bound key of a game event pressed in the main region.
    static void Press(int32_t event, int32_t value = 1)
    {
        mainRegProcess(MainScreen::MainRegion(), 77, RegionEvent::KeyPressed, event, static_cast<uint32_t>(value));
    }
    static NewUIScreen* Loaded(NewUIScreen* screen)
    {
        Manager().LoadScreen(screen);
        Manager().Flush();
        return screen;
    }
    // The exit question's dialog with its label.
    static UI::UIDialog* YesNoDialog()
    {
        auto* dialog = new UI::UIDialog("YesNoDialog");
        dialog->AddElement(new UI::NewTextLabel(nullptr, "m_lblMessage"));
        Loaded(dialog);
        return dialog;
    }

    std::unique_ptr<SimKit::World> mWorld;

private:
    const muiCmd::CommandCallback* mSavedCommands = nullptr;
};

// A folder for the alias "player" while it lives.
class PlayerFolder {
public:
    PlayerFolder() : m_source("test player folder")
    {
        std::string folder = m_dir.Path();
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        EXPECT_TRUE(FilePath::AddAlias("player", m_source.c_str(), 100,
                                       FilePathHD::Create((folder + "\\").c_str(), SM_Read)));
    }
    ~PlayerFolder() { FilePath::RemoveAlias("player", m_source.c_str()); }
    std::string operator/(const std::string& name) const { return m_dir / name; }

private:
    QvTest::TempDir m_dir;
    std::string m_source;
};

// With its commands off (as a cinematic's movie mode has them) neither the in-game menu, with its
// save, nor the quick save is reached.
TEST_F(LegacyMainScreenKeys, CommandKeysReachTheInterfaceEvenWithItsCommandsOffWhileItsMenuKeysDoNot)
{
    NewUIScreen* menu = Loaded(new NewUIScreen("InGameMenu"));
    UI::UIDialog* dialog = YesNoDialog();
    PlayerFolder folder;
    MainUI::i()->enableMainUI(false);
    Press(MainScreen::eMove);
    Press(15);  // eDock
    Press(31);  // eSensorsManager
    Press(MainScreen::eMenu);
    Press(MainScreen::eExit);
    Press(MainScreen::ePause);
    Press(MainScreen::eQuickSave);
    Manager().Flush();
    EXPECT_FALSE(QvTest::Exists(folder / "quick.sav"));
    EXPECT_EQ(ElementKit::CountReports("player:quick.sav"), 0) << "the quick save's handler was not reached";
    // The interface decides: only cancel is left on, so that is all it ran.
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(menu->IsActive());
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_FALSE(universe->isPaused());
    MainUI::i()->enableMainUI(true);
    Press(MainScreen::eMove);
    Press(15);
    Press(31);
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{8, 14, 22}));
    Press(MainScreen::eQuickSave);
    EXPECT_GE(ElementKit::CountReports("player:quick.sav"), 1) << "with its commands on the handler is reached";
}

TEST_F(LegacyMainScreenKeys, ASwitchedOffEventOrOneWithoutASwitchDoesNothing)
{
    EXPECT_TRUE(MainScreen::EnableGameEvent(MainScreen::ePause, false));
    Press(MainScreen::ePause);
    EXPECT_FALSE(universe->isPaused());
    EXPECT_FALSE(MainScreen::EnableGameEvent(MainScreen::ePause, true));
    Press(MainScreen::ePause);
    EXPECT_TRUE(universe->isPaused());
    for (int32_t event : {-1, 76, 87, 100000}) {
        ElementKit::Reports().clear();
        Press(event);
        EXPECT_EQ(ElementKit::CountReports("game event " + std::to_string(event) + " has no switch; ignored"), 1) << event;
        EXPECT_FALSE(MainScreen::EnableGameEvent(event, true));
        EXPECT_FALSE(MainScreen::IsGameEventEnabled(event));
    }
    MainScreen::EnableAllGameEvents(false);
    Press(MainScreen::eMove);
    EXPECT_TRUE(Commands().empty());
    ASSERT_TRUE(MainScreen::Initialize());
    EXPECT_TRUE(MainScreen::IsGameEventEnabled(0) && MainScreen::IsGameEventEnabled(75));
}

// The main screen's end (its row of the game's start-up list, which ends before the universe's)
// takes the in-game interface with it while the objects still live: every list of its selector, its
// hot-key groups and the mouse-over among them, is gone with the marks it set, so the game loaded in
// its place or the next one finds a new, empty interface and nothing names the old objects.
TEST_F(LegacyMainScreenKeys, TheMainScreensEndTakesTheInterfaceAndItsListsWhileTheObjectsLive)
{
    SimKit::spawnMixedScene(12, 1000.0f);
    const std::vector<Ent*>& hulls = universe->getAwakeEntsOfType(EntType::Salvage);
    const std::vector<Ent*>& rocks = universe->getAwakeEntsOfType(EntType::Asteroid);
    ASSERT_GE(hulls.size(), 2u);
    ASSERT_GE(rocks.size(), 1u);
    Ent* selected = hulls[0];
    Ent* hovered = hulls[1];
    Ent* swept = rocks[0];
    Selector& selector = MainUI::i()->selector();
    selector.addToSelected(selected);
    selector.addToHotKeyGroup(1, selected);
    selector.addToHotKeyGroup(7, hovered);
    hovered->setMouseOver(true);
    selector.addToList(Selector::SL_MouseOver, hovered);
    selector.addToSelecting(swept);
    selector.addToSelectedUncontrollable(swept);
    ASSERT_TRUE(selected->isSelected() && selected->isInGroup(1) && hovered->isMouseOver() && swept->isSelecting());

    ASSERT_TRUE(MainScreen::Denitialize());
    EXPECT_FALSE(MainUI::isCreated()) << "the interface went with its game";
    EXPECT_FALSE(selected->isSelected());
    EXPECT_FALSE(hovered->isMouseOver());
    EXPECT_FALSE(swept->isSelecting());

    // The next game's main screen: a new interface whose lists hold nothing.
    ASSERT_TRUE(MainScreen::Initialize());
    Selector& fresh = MainUI::i()->selector();
    for (int32_t list = 0; list < Selector::SL_Count; ++list)
        EXPECT_TRUE(fresh.getList(static_cast<Selector::SelectionLists>(list)).empty()) << "list " << list;
    EXPECT_EQ(fresh.getFirstMouseOver(), nullptr);
}

TEST_F(LegacyMainScreenKeys, PauseStopsTheUniverseAndShowsTheBannerOutsideMultiplayer)
{
    NewUIScreen* banner = Loaded(new NewUIScreen("PauseScreen"));
    Press(MainScreen::ePause);
    Manager().Flush();
    EXPECT_TRUE(universe->isPaused());
    EXPECT_TRUE(banner->IsActive());
    Press(MainScreen::ePause);
    Manager().Flush();
    EXPECT_FALSE(universe->isPaused());
    EXPECT_FALSE(banner->IsActive());
}

TEST_F(LegacyMainScreenKeys, TurboChangesThePlaybackSpeedOnly)
{
    struct Case {
        const char* what;
        Recorder::Mode mode;
        GameSettings::GameRubric rubric;
        float start;
        int value;
        float expected;
    };
    const Case cases[] = {
        {"4 doubles", Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, 1.0f, 4, 2.0f},
        {"4 stops at 16", Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, 16.0f, 4, 16.0f},
        {"3 by one and a half", Recorder::Mode_Playback, GameSettings::GR_CAMPAIGN, 2.0f, 3, 3.0f},
        {"1 halves", Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, 4.0f, 1, 2.0f},
        {"2 resets", Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, 8.0f, 2, 1.0f},
        {"0 nothing", Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, 4.0f, 0, 4.0f},
        {"5 nothing", Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, 4.0f, 5, 4.0f},
        {"not while playing", Recorder::Mode_Off, GameSettings::GR_SKIRMISH, 1.0f, 4, 1.0f},
        {"not in multiplayer", Recorder::Mode_Playback, GameSettings::GR_MULTIPLAYER, 1.0f, 4, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder::i()->setMode(c.mode);
        GameSettings::Instance()->setGameRubric(c.rubric);
        universe->setSpeedMultiple(c.start);
        Press(MainScreen::eTurboEnable, c.value);
        EXPECT_EQ(universe->getSpeedMultiple(), c.expected);
    }
    // A scripted slow-down in force keeps the speed.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
    universe->setSpeedMultiple(1.0f);
    universe->setSlowDownSpeed(0.5f);
    Press(MainScreen::eTurboEnable, 4);
    EXPECT_EQ(universe->getSpeedMultiple(), 1.0f);
    universe->setSlowDownSpeed(1.0f);
}

TEST_F(LegacyMainScreenKeys, QuickLoadAsksForTheSkirmishQuickSaveOnlyWhenItExistsAndNeverDuringPlayback)
{
    PlayerFolder folder;
    Press(MainScreen::eQuickLoad);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << "no quick save yet";
    QvTest::WriteFile(folder / "quick.sav", "saved");
    Recorder::i()->setMode(Recorder::Mode_Playback);
    Press(MainScreen::eQuickLoad);
    Press(MainScreen::eQuickSave);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);
    EXPECT_EQ(ElementKit::CountReports("quick save"), 0);
    EXPECT_EQ(ElementKit::CountReports("saved to player:quick.sav"), 0);
    Recorder::i()->setMode(Recorder::Mode_Off);
    GameSettings::Instance()->setGameRubric(GameSettings::GR_MULTIPLAYER);
    Press(MainScreen::eQuickLoad);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << "no quick load in multiplayer";
    GameSettings::Instance()->setGameRubric(GameSettings::GR_SKIRMISH);
    Press(MainScreen::eQuickLoad);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_LoadGame);
}

TEST_F(LegacyMainScreenKeys, RestartAsksForANewGameOutsideMultiplayerAndPlayback)
{
    struct Case {
        Recorder::Mode mode;
        GameSettings::GameRubric rubric;
        AppObj::RequestType expected;
    };
    const Case cases[] = {
        {Recorder::Mode_Off, GameSettings::GR_SKIRMISH, AppObj::Request_StartGame},
        {Recorder::Mode_Off, GameSettings::GR_CAMPAIGN, AppObj::Request_StartGame},
        {Recorder::Mode_Playback, GameSettings::GR_SKIRMISH, AppObj::Request_None},
        {Recorder::Mode_Off, GameSettings::GR_MULTIPLAYER, AppObj::Request_None},
    };
    for (const Case& c : cases) {
        AppObj::Instance()->Request(AppObj::Request_None);
        Recorder::i()->setMode(c.mode);
        GameSettings::Instance()->setGameRubric(c.rubric);
        Press(MainScreen::eRestartLevel);
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), c.expected) << c.rubric << " " << c.mode;
    }
}

TEST_F(LegacyMainScreenKeys, TheInGameMenuPausesWhileOpenAndPutsThePauseBack)
{
    NewUIScreen* menu = Loaded(new NewUIScreen("InGameMenu"));
    for (bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore);
        universe->pauseUniverse(pausedBefore);
        Press(MainScreen::eMenu);
        EXPECT_TRUE(menu->IsActive());
        EXPECT_TRUE(universe->isPaused());
        EXPECT_EQ(UI::GameMenu::ms_isGamePaused, pausedBefore);
        EXPECT_FALSE(MainUI::i()->impl().m_switches.panning);
        EXPECT_FALSE(MainUI::i()->impl().m_switches.mouseOver);
        Press(MainScreen::eMenu);
        EXPECT_FALSE(menu->IsActive());
        EXPECT_EQ(universe->isPaused(), pausedBefore);
        EXPECT_TRUE(MainUI::i()->impl().m_switches.panning);
        EXPECT_TRUE(MainUI::i()->impl().m_switches.mouseOver);
    }
}

// The menu closed sets the interface's mouse panning from the current profile's gameplay options;
// without a profile it stays as it was.
TEST_F(LegacyMainScreenKeys, TheInGameMenuClosedTakesMousePanningFromTheProfile)
{
    Loaded(new NewUIScreen("InGameMenu"));
    PlayerProfile profile(L"Ayla");
    for (bool pan : {false, true}) {
        SCOPED_TRACE(pan);
        ProfileGameplayOptions gameplay = profile.GetGameOptions().GetGameplayOptions();
        gameplay.enablePan = pan;
        profile.GetGameOptions().SetGameplayOptions(gameplay);
        MainUI::i()->impl().m_switches.mousePanning = !pan;
        PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
        Press(MainScreen::eMenu);
        Press(MainScreen::eMenu);
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        EXPECT_EQ(MainUI::i()->impl().m_switches.mousePanning, pan);
        Press(MainScreen::eMenu);
        Press(MainScreen::eMenu);
        EXPECT_EQ(MainUI::i()->impl().m_switches.mousePanning, pan) << "without a profile";
    }
}

TEST_F(LegacyMainScreenKeys, TheExitQuestionPausesAndItsNoPutsThePauseBack)
{
    UI::UIDialog* dialog = YesNoDialog();
    dialog->m_acceptScript = "earlier()";
    ASSERT_NE(UI::StringTable::i(), nullptr);
    UI::StringTable::i()->AddString("ExitMsg", L"Quit to the desktop?");
    Press(MainScreen::eExit);
    Manager().Flush();
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_TRUE(universe->isPaused());
    EXPECT_TRUE(dialog->m_acceptScript.empty());
    // Marked up, so that the question is drawn on its wrapped lines.
    auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text().GetText(), L"Quit to the desktop?");
    EXPECT_TRUE(label->Text().fancy);
    ASSERT_EQ(dialog->m_cancelCallbacks.size(), 1u);
    dialog->Cancel();
    Manager().Flush();
    EXPECT_FALSE(universe->isPaused());
    EXPECT_FALSE(dialog->IsActive());
}

// The main region draws the game view itself (the region tree calls it after the frame's start and
// before the screens) and runs its Lua commands in the application's state.
TEST_F(LegacyMainScreenKeys, TheMainRegionDrawsTheGameViewAndRunsItsCommands)
{
    region* main = MainScreen::MainRegion();
    EXPECT_NE(main->drawFunction, nullptr);
    EXPECT_NE(main->drawFunction, &regNULLRenderFunction);
    // Without a renderer the game view draws nothing, and nothing breaks.
    main->drawFunction(main);
    EXPECT_EQ(main->userData, 77);
}

// The calls of the handlers whose tools are still least forms, as (call, event).
std::vector<std::pair<std::string, uint32_t>>& ToolCalls()
{
    static std::vector<std::pair<std::string, uint32_t>> calls;
    return calls;
}

void KeepToolCall(const char* call, uint32_t id) { ToolCalls().emplace_back(call, id); }

// Every row of the hot-key table reaches its own handler: no tool key is a least form, the render key switches the regions' drawing, the overlay key plays its sound, the keys
// that order the selection order nothing without one; the chat screen opens only in multiplayer
// outside playback, and no key acts while the interface has its commands off.
std::vector<std::string>& SoundsHeard()
{
    static std::vector<std::string> heard;
    return heard;
}

TEST_F(LegacyMainScreenKeys, EachToolHotKeyReachesItsOwnHandler)
{
    const int32_t quiet[] = {MainScreen::eSubtitleOk, MainScreen::eHUD,           MainScreen::eSensorPing,
                             MainScreen::eScuttle,    MainScreen::ePreviousTactic, MainScreen::eNextTactic,
                             MainScreen::eTactics,    MainScreen::eFiltersToggle};
    const StandIn::Sink saved = StandIn::getSink();
    StandIn::setSink(&KeepToolCall);
    ToolCalls().clear();
    for (int32_t event : quiet)
        Press(event);
    EXPECT_TRUE(ToolCalls().empty()) << "every tool key has its handler";
    void (*savedObserver)(const char*) = UI::UISoundManager::ms_playObserver;
    UI::UISoundManager::ms_playObserver = [](const char* name) { SoundsHeard().push_back(name); };
    SoundsHeard().clear();
    Press(MainScreen::eTacticalOverlay);
    UI::UISoundManager::ms_playObserver = savedObserver;
    EXPECT_EQ(SoundsHeard(), std::vector<std::string>{"SFX_ATIToggle"});
    const bool drawing = regDrawingEnabled();
    Press(MainScreen::eRenderToggle);
    EXPECT_NE(regDrawingEnabled(), drawing);
    Press(MainScreen::eRenderToggle);
    EXPECT_EQ(regDrawingEnabled(), drawing);

    struct Case {
        const char* what;
        GameSettings::GameRubric rubric;
        Recorder::Mode mode;
        bool commandsOn;
        bool toggles;
    };
    const Case cases[] = {
        {"skirmish", GameSettings::GR_SKIRMISH, Recorder::Mode_Off, true, false},
        {"multiplayer", GameSettings::GR_MULTIPLAYER, Recorder::Mode_Off, true, true},
        {"multiplayer playback", GameSettings::GR_MULTIPLAYER, Recorder::Mode_Playback, true, false},
        {"multiplayer, commands off", GameSettings::GR_MULTIPLAYER, Recorder::Mode_Off, false, false},
    };
    // The chat key opens the game's chat screen (the program loads it with the interface).
    NewUIScreen* chat = Loaded(new UI::ChatScreen("ChatScreen"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolCalls().clear();
        GameSettings::Instance()->setGameRubric(c.rubric);
        Recorder::i()->setMode(c.mode);
        MainUI::i()->enableMainUI(c.commandsOn);
        Press(MainScreen::eChat);
        // The render key answers whenever the hot keys are on: it shows whether they were.
        const bool drawingBefore = regDrawingEnabled();
        Press(MainScreen::eRenderToggle);
        Manager().Flush();
        EXPECT_EQ(regDrawingEnabled() != drawingBefore, c.commandsOn);
        regSetDrawingEnabled(drawingBefore);
        EXPECT_TRUE(ToolCalls().empty());
        EXPECT_EQ(chat->IsActive(), c.toggles);
        Manager().DeactivateScreen(chat);
        Manager().Flush();
    }
    MainUI::i()->enableMainUI(true);
    StandIn::setSink(saved);
}

// The sensors legend loaded inactive, as the game's screens load it: the sensors view's far and
// near view bring it up and take it down (through the calls the view makes), and the filter key
// only finds it, leaving it as the view last set it, whatever the steps before.
TEST_F(LegacyMainScreenKeys, TheFilterKeyFindsTheLegendWhichFollowsOnlyTheSensorsView)
{
    Press(MainScreen::eFiltersToggle);  // no legend yet: nothing to find, nothing breaks
    auto* legend = static_cast<UI::SMFiltersMenu*>(Loaded(new UI::SMFiltersMenu("SMFiltersMenu")));
    EXPECT_FALSE(legend->IsActive());
    EXPECT_EQ(UI::SMFiltersMenu::Toggle(), legend);
    EXPECT_EQ(UI::SMFiltersMenu::TaskbarToggle(false), legend);

    enum Step { FarView, NearView, Key };
    struct Case {
        Step step;
        bool shown;
    };
    const Case steps[] = {{Key, false},     {FarView, true}, {Key, true},  {Key, true},  {FarView, true},
                          {NearView, false}, {Key, false},   {NearView, false}, {FarView, true}, {Key, true}};
    int index = 0;
    for (const Case& c : steps) {
        SCOPED_TRACE(index++);
        const uint32_t shows = UI::SMFiltersMenu::s_shows;
        const uint32_t hides = UI::SMFiltersMenu::s_hides;
        if (c.step == Key)
            Press(MainScreen::eFiltersToggle);
        else if (c.step == FarView)
            UI::SMFiltersMenu::Show();
        else
            UI::SMFiltersMenu::Hide();
        Manager().Flush();
        EXPECT_EQ(legend->IsActive(), c.shown);
        EXPECT_EQ(legend->m_shown, c.shown);
        EXPECT_EQ(UI::SMFiltersMenu::isShown(), c.shown);
        EXPECT_EQ(UI::SMFiltersMenu::s_shows - shows, c.step == FarView ? 1u : 0u);
        EXPECT_EQ(UI::SMFiltersMenu::s_hides - hides, c.step == NearView ? 1u : 0u);
    }
    UI::SMFiltersMenu::Hide();
    Manager().Flush();
}

// Both reload keys read every ship type's file again into its record (an edited value shows, a
// value set in memory since is lost); other kinds of record are left as they are.
TEST_F(LegacyMainScreenKeys, TheReloadKeysReadEveryShipFileAgain)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    definitions.ship("Reloaded", "s.maxhealth = 700\n");
    definitions.define(EntType::Missile, "Kept", "s.maxhealth = 40\n");
    for (const int32_t key : {MainScreen::eShipScriptReload, MainScreen::eScriptReload}) {
        SCOPED_TRACE(key);
        EntStatic* ship = staticGet(EntType::Ship, "RELOADED", false);
        EntStatic* missile = staticGet(EntType::Missile, "Kept", false);
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(missile, nullptr);
        EXPECT_FLOAT_EQ(ship->maxhealth, 700.0f);
        ship->maxhealth = 1.0f;
        missile->maxhealth = 2.0f;
        Press(key);
        EXPECT_EQ(staticGet(EntType::Ship, "RELOADED", false), ship) << "refilled in place";
        EXPECT_FLOAT_EQ(ship->maxhealth, 700.0f) << "read from the file again";
        EXPECT_FLOAT_EQ(missile->maxhealth, 2.0f) << "only ship types are read again";
    }
    staticClose();
}

// The research manager's key opens the research menu and closes it again.
TEST_F(LegacyMainScreenKeys, TheResearchKeyTogglesTheResearchMenu)
{
    auto* research = new UI::NewResearchMenu("NewResearchMenu");
    Loaded(research);
    ASSERT_EQ(UI::NewResearchMenu::ms_researchMenu, research);
    Press(MainScreen::eResearchManager);
    Manager().Flush();
    EXPECT_TRUE(research->IsActive());
    Press(MainScreen::eResearchManager);
    Manager().Flush();
    EXPECT_FALSE(research->IsActive());
}

// In multiplayer the pause is everybody's: the key sends the order and leaves the universe and
// the banner to it; the exit question does not pause either.
TEST_F(LegacyMainScreenKeys, InMultiplayerPauseAndTheExitQuestionLeaveTheUniverseRunning)
{
    NewUIScreen* banner = Loaded(new NewUIScreen("PauseScreen"));
    UI::UIDialog* dialog = YesNoDialog();
    GameSettings::Instance()->setGameRubric(GameSettings::GR_MULTIPLAYER);
    Press(MainScreen::ePause);
    Manager().Flush();
    EXPECT_FALSE(universe->isPaused());
    EXPECT_FALSE(banner->IsActive());
    Press(MainScreen::eExit);
    Manager().Flush();
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_FALSE(universe->isPaused());
    // A recorded multiplayer game played back is the player's own again.
    dialog->Cancel();
    Recorder::i()->setMode(Recorder::Mode_Playback);
    Press(MainScreen::ePause);
    Manager().Flush();
    EXPECT_TRUE(universe->isPaused());
    EXPECT_TRUE(banner->IsActive());
}

TEST_F(LegacyMainScreenKeys, WithoutTheMenuOrTheQuestionTheirKeysDoNothing)
{
    Press(MainScreen::eMenu);
    Press(MainScreen::eExit);
    Manager().Flush();
    EXPECT_FALSE(universe->isPaused());
    EXPECT_EQ(Manager().FindScreen("InGameMenu", false), nullptr);
}

}  // namespace MainScreenTests
