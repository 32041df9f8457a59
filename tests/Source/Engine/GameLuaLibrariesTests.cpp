// The game's script libraries through real Lua states: the debugging names, the miscellaneous game
// commands (their orders read back from the session's order hook, the selection commands over the
// kit's game world) and the main interface's libraries; registering and de-registering each leaves
// the state's globals as they were; wrong arguments are the binding's usage error and do nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/LuaShipDebug.h"
#include "Source/Engine/LuaTools/LCWatcher.h"
#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/recorder.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/HttpFixture.h"
#include "tests/Support/PyrelKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Waiting.h"

namespace {

// Every library of these suites in the registry, as the application's start-up puts them.
void EnsureLibraries()
{
    // Each instance() call puts one library where RegisterLibrary can find it by name. The
    // fixtures and the tests that build their own Lua state call this first, so any of them can
    // run alone or in any order.
    LuaLCWatcherLib::instance();
    LuaShipDebugLib::instance();
    LuaGameMiscLib::instance();
    LuaGameMainUILib::instance();
    LuaAppMainUILib::instance();
    UI::LuaMenuSupportLib::instance();
}

// The question is asked inside the state: IsNil(state, "eCancel") runs "assert(eCancel == nil)"
// and returns whether that ran without an error. The name is pasted into the script as it stands,
// so a misspelt but valid name reads as nil, while text that Lua cannot parse also returns false,
// just as a name that is set does.
bool IsNil(LuaConfig& state, const char* name)
{
    return state.RunString((std::string("assert(") + name + " == nil)").c_str(), false);
}

// ---- registration ----

TEST(GameLuaLibraries, RegisteringAndDeRegisteringLeavesTheGlobalsAsTheyWere)
{
    EnsureLibraries();
    const struct {
        const char* library;
        std::vector<const char*> present;  // names the library brings
    } rows[] = {
        {"lualcwatcher", {"LCWatcher_Activate", "LCWatcher_RmvFilter", "LC_Saga"}},
        {"luashipdebug", {}},
        {"luagamemisc", {"SelectNextIdleHarvester", "lawnmower_MowTheLawn", "showSelection", "gr_all", "TO_RallyPointsAll", "PS_ModDown"}},
        {"luagamemainui", {"MainUI_UserEvent", "MainUI_SelectingShips", "eNoTarget", "eContextMenuTarget", "eCancel", "AKEY"}},
        {"luaappmainui", {"MainUI_Enable", "bindup", "eCancel", "AKEY"}},
        {"LuaMenuSupport", {"FE_RestartGame", "FE_Retire", "UI_UINavSelectRelativeDirElement"}},
    };
    // A new state for each row, so that names brought by one library cannot stand in for those of
    // another.
    for (const auto& row : rows) {
        LuaConfig state("libraries");
        state.RegisterDefaultLibs(LuaConfig::LIB_Base);
        // Taken after the base library is in, so its names belong to the state that must come back
        // at the end of the row.
        const std::vector<std::string> before = LuaLibraryGlobals::TableNames(state);
        ASSERT_TRUE(state.RegisterLibrary(row.library)) << row.library;
        // For luashipdebug the list is empty and these loops check nothing; that row rests on the
        // return values and on the comparison of all the names at its end.
        for (const char* name : row.present)
            EXPECT_FALSE(IsNil(state, name)) << row.library << ": " << name;
        // Registrations are counted per state. The count goes 1, 2 here, then 1 after the first
        // removal, when the names must still be there, and 0 after the second, when they must go.
        // A library that dropped its names at the first removal would take them from its other
        // user.
        EXPECT_TRUE(state.RegisterLibrary(row.library)) << "a second registration only counts";
        EXPECT_TRUE(state.DeRegisterLibrary(row.library));
        for (const char* name : row.present)
            EXPECT_FALSE(IsNil(state, name)) << row.library << ": still registered once";
        EXPECT_TRUE(state.DeRegisterLibrary(row.library));
        // Compares the whole list of names, so a global that the library leaves behind shows even
        // if the row above does not mention it.
        EXPECT_EQ(LuaLibraryGlobals::TableNames(state), before) << row.library;
    }
}

// The two main-interface libraries share the key names: they stay while either is registered and
// go with the last, in either order; a key name the state had before is left alone.
TEST(GameLuaLibraries, TheKeyNamesStayUntilTheLastMainInterfaceLibraryLeaves)
{
    EnsureLibraries();
    // Both orders are played because either library may be the one that brought the shared names
    // and either may be the one that must remove them.
    const char* orders[2][2] = {{"luagamemainui", "luaappmainui"}, {"luaappmainui", "luagamemainui"}};
    for (const auto& order : orders) {
        LuaConfig state("shared");
        state.RegisterDefaultLibs(LuaConfig::LIB_Base);
        // Set before the snapshot, so AKEY is in the list of names both before and after.
        state.SetNumber("AKEY", 999);  // a name the state had: set again, never taken away
        const std::vector<std::string> before = LuaLibraryGlobals::TableNames(state);
        ASSERT_TRUE(state.RegisterLibrary(order[0]));
        ASSERT_TRUE(state.RegisterLibrary(order[1]));
        ASSERT_TRUE(state.DeRegisterLibrary(order[0]));
        // Two shared names are checked by value, not just for presence: the library that stays
        // must still have them right after the one registered first has gone.
        EXPECT_TRUE(state.RunString("assert(eCancel == 1 and eNotInStrikeGroup == 86)", false)) << order[0] << " left first";
        ASSERT_TRUE(state.DeRegisterLibrary(order[1]));
        EXPECT_TRUE(IsNil(state, "eCancel")) << order[1] << " left last";
        // Registering overwrote the 999 with 65. Leaving neither removes the name nor brings the
        // old number back, so 65 is what remains.
        EXPECT_TRUE(state.RunString("assert(AKEY == 65)", false)) << "the state's own name kept";
        // AKEY went from 999 to 65 and the two lists must still be equal: the comparison is of
        // names and does not see a changed value.
        EXPECT_EQ(LuaLibraryGlobals::TableNames(state), before);
    }
}

// The application state's lists: the game's libraries come and go with the game, the ship-debug
// library is in no list.
TEST(GameLuaLibraries, TheGameListBringsTheGameLibrariesAndNoListNamesShipDebug)
{
    // This is the application's own state, not one made for the test, so what is initialized here
    // has to be shut down again before the test ends, the game's list first and the application's
    // after it.
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    ASSERT_TRUE(AppLua::Initialize(state));
    EXPECT_FALSE(IsNil(state, "FE_RestartGame")) << "the menu actions are the application's";
    EXPECT_FALSE(IsNil(state, "MainUI_DisableAllCommands"));
    // Still nil at this point, which shows that the name checked after GameLua::Initialize comes
    // from the game's list and not from the application's.
    EXPECT_TRUE(IsNil(state, "formStrikeGroup"));
    ASSERT_TRUE(GameLua::Initialize());
    for (const char* name : {"formStrikeGroup", "MainUI_SelectedShips", "LCWatcher_Activate", "LC_Saga", "gr_skirmish"})
        EXPECT_FALSE(IsNil(state, name)) << name;
    ASSERT_TRUE(GameLua::Shutdown());
    // eNoTarget is in this list and eCancel is not: the first comes with the game's main-interface
    // library alone, the second is shared with the application's library, which is still
    // registered.
    for (const char* name : {"formStrikeGroup", "MainUI_SelectedShips", "LCWatcher_Activate", "LC_Saga", "gr_skirmish",
                             "eNoTarget"})
        EXPECT_TRUE(IsNil(state, name)) << name;
    EXPECT_TRUE(state.RunString("assert(eCancel == 1)", false)) << "the application's library keeps the key names";
    ASSERT_TRUE(AppLua::Shutdown(state));
    EXPECT_TRUE(IsNil(state, "eCancel"));
    for (const char* const* list : {LUALIB_APP_LIST, LUALIB_GAME_LIST, LUALIB_LIST}) {
        // The lists are plain arrays of names reached through a pointer, so their lengths are
        // written out here. A list that gains or loses an entry needs its number changed too: too
        // small a count leaves entries unchecked, too large a one reads beyond the list.
        const int count = list == LUALIB_APP_LIST ? 6 : list == LUALIB_GAME_LIST ? 25 : 27;
        for (int i = 0; i < count; ++i)
            EXPECT_STRNE(list[i], LUALIB_SHIPDEBUG);
    }
}

// ---- debugging names ----

TEST(GameLuaLibraries, TheWatcherNamesAcceptTheirArgumentsAndDoNothing)
{
    EnsureLibraries();
    LuaConfig state("watcher");
    state.RegisterDefaultLibs(LuaConfig::LIB_Base);
    ASSERT_TRUE(state.RegisterLibrary(LUALIB_LCWATCHER));
    // Taken with the library already registered, so its own names are part of it and any global
    // that one of the calls below adds or removes shows as a difference.
    const std::vector<std::string> before = LuaLibraryGlobals::TableNames(state);
    const struct {
        const char* line;
        bool runs;
    } rows[] = {
        {"assert(LCWatcher_Activate(true) == nil)", true},  // Lua 4 has no true: the argument is nil
        {"LCWatcher_Activate(true)", true},
        {"LCWatcher_Activate(1)", true},
        {"LCWatcher_AddFilter(LC_Saga, 'rules')", true},
        {"LCWatcher_SpecifyLocalFilter(3, 'mine')", true},
        {"LCWatcher_AddFilterCPUPlayer(0, 'cpu')", true},
        {"LCWatcher_RmvFilter('rules')", true},
        {"LCWatcher_Activate()", true},  // whatever a debugging script passes
        {"LCWatcher_AddFilter('x', {})", true},
        {"LCWatcher_RmvFilter('a', 'b')", true},
    };
    // Every row runs in the same state, one after the other, so the checks after the loop cover
    // the calls together.
    for (const auto& row : rows)
        EXPECT_EQ(state.RunString(row.line, false), row.runs) << row.line;
    // LC_Saga was passed to a call as an argument above and must still hold its number.
    EXPECT_TRUE(state.RunString("assert(LC_Saga == 0)", false));
    EXPECT_EQ(LuaLibraryGlobals::TableNames(state), before) << "nothing changed";
    state.DeRegisterLibrary(LUALIB_LCWATCHER);
}

// ---- miscellaneous game commands ----

// What the order hook saw: the type, the player, and the order's own values.
struct SentOrder {
    // The hook fills these from the order before it is destroyed. The rows of the tests list them
    // in this sequence: {Alliance, 0, 2, 1, 0} is player 0 acting on player 2 with action 1 and no
    // squadrons.
    OrderType type;
    uint32_t player;
    // Depends on the type: the other player of an alliance order, the formation index when a
    // strike group forms, the leave option when one is left. For other types it stays 0.
    uint32_t first;
    // The action of an alliance order; 0 for every other type.
    uint32_t second;
    // How many squadrons a strike group order names, when forming or leaving; which ones they are
    // is not recorded.
    size_t squadrons;
    // Lets whole vectors be compared, so an order too many, one missing or two in the wrong
    // sequence fails a test as well as a wrong value does.
    bool operator==(const SentOrder& o) const
    {
        return type == o.type && player == o.player && first == o.first && second == o.second && squadrons == o.squadrons;
    }
};
// The hook is a plain function with no context of its own, so it finds its destination here. It
// does not check for null: this has to point at a living vector for as long as RecordOrder is
// installed.
std::vector<SentOrder>* s_sent = nullptr;

// Takes the order over and destroys it on return, so nothing is passed on to the simulation. Tests
// with this hook see what a command sends, not what the order would do.
void RecordOrder(std::unique_ptr<Order> order, bool)
{
    // Type and player are read from every order; the casts below add values for the three kinds
    // whose contents the tests compare, and the rest keep their zeros.
    SentOrder sent{order->getType(), order->getPlayer(), 0, 0, 0};
    if (const auto* alliance = dynamic_cast<const AllianceOrder*>(order.get())) {
        sent.first = alliance->otherPlayer;
        sent.second = alliance->action;
    } else if (const auto* form = dynamic_cast<const FormStrikeGroupOrder*>(order.get())) {
        sent.first = form->formationIndex;
        sent.squadrons = form->squadrons.size();
    } else if (const auto* leave = dynamic_cast<const LeaveStrikeGroupOrder*>(order.get())) {
        sent.first = static_cast<uint32_t>(leave->leaveOption);
        sent.squadrons = leave->squadrons.size();
    }
    s_sent->push_back(sent);
}

// A world of three players, a Lua state with the miscellaneous library, and the order hook turned
// to a vector of the fixture's own. The interface, the settings, the recorder and the hook belong
// to the process and outlive a test, so the constructor and destructor bring them to a known state
// around each one.
class GameMisc : public ::testing::Test {
protected:
    GameMisc()
    {
        EnsureLibraries();
        LuaGameMisc::Reset();
        ui.reset();
        // Player 1 and not 0, so that an order left at a default player of 0 does not pass for one
        // sent by the local player.
        GameSettings::Instance()->setLocalPlayerIndex(1);
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
        EXPECT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMISC));
        // Set before the hook is installed, since RecordOrder writes through it without a check.
        s_sent = &sent;
        m_previous = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = &RecordOrder;
    }
    ~GameMisc() override
    {
        // The reverse of the constructor: the previous hook is back before the pointer is cleared,
        // so RecordOrder is not installed while there is nothing to record into.
        SimHooks::session().sendOrder = m_previous;
        s_sent = nullptr;
        lua.DeRegisterLibrary(LUALIB_GAMEMISC);
        // The game speed test switches the recorder to playback; without this the tests after it
        // would run as if a recording were playing.
        Recorder::i()->setMode(Recorder::Mode_Off);
        LuaGameMisc::Reset();
        ui.reset();
    }
    // For lines that must run without a script error. A line that should be refused with a usage
    // error calls lua.RunString itself and expects false.
    void Run(const std::string& line) { EXPECT_TRUE(lua.RunString(line.c_str(), false)) << line; }

    // Declared first, so the world exists before the Lua state is made and is destroyed after it;
    // the destructor's body runs while both are still there.
    SimKit::World world{3};
    MainUIImpl& ui = *MainUIImpl::i();
    LuaConfig lua{"game"};
    std::vector<SentOrder> sent;

private:
    decltype(SimHooks::session().sendOrder) m_previous;
};

TEST_F(GameMisc, AllianceAndPauseCommandsSendTheirOrders)
{
    // setAlliance sends two orders, one from each side, while breakAlliance and sharedVision send
    // one, from the first player named. The last argument of sharedVision picks the action: 1
    // gives action 2 and 0 gives action 3.
    const struct {
        const char* line;
        std::vector<SentOrder> orders;
    } rows[] = {
        {"setAlliance(0, 2)", {{OrderType::Alliance, 0, 2, 0, 0}, {OrderType::Alliance, 2, 0, 0, 0}}},
        {"breakAlliance(2, 0)", {{OrderType::Alliance, 2, 0, 1, 0}}},
        {"sharedVision(1, 2, 1)", {{OrderType::Alliance, 1, 2, 2, 0}}},
        {"sharedVision(1, 2, 0)", {{OrderType::Alliance, 1, 2, 3, 0}}},
        {"pause(1)", {{OrderType::Pause, 1, 0, 0, 0}}},
        {"leaveStrikeGroup()", {}},  // nothing selected
        {"formStrikeGroup('wall')", {}},
    };
    for (const auto& row : rows) {
        // Emptied for each row, so the comparison is with exactly what this line sent.
        sent.clear();
        Run(row.line);
        EXPECT_EQ(sent, row.orders) << row.line;
    }
}

TEST_F(GameMisc, AStrikeGroupNeedsTwoSquadronsAndAKnownFormation)
{
    StrikeGroupFormationManager::create()->addFormation("wall");
    // The index is looked up and not assumed, because the order carries the index and not the
    // name. It is checked to be 0 or more, as the cast to unsigned further down would turn a
    // negative one into a large number.
    const int32_t wall = StrikeGroupFormationManager::getInstance()->findSGFormationByName("wall", 1);
    ASSERT_GE(wall, 0);
    Ship* first = SimKit::spawnShip(1, vector3(0.0f, 0.0f, 0.0f));
    ui.m_selector.addToSelected(first);
    Run("formStrikeGroup('wall')");
    EXPECT_TRUE(sent.empty()) << "one squadron is no strike group";
    ui.m_selector.addToSelected(SimKit::spawnShip(1, vector3(100.0f, 0.0f, 0.0f)));
    // Two squadrons are selected by now, so the unknown name is the one reason left for sending
    // nothing. The line itself still runs without an error.
    Run("formStrikeGroup('nowhere')");
    EXPECT_TRUE(sent.empty()) << "no such formation";
    Run("formStrikeGroup('wall')");
    // Sent by player 1 with the index found above; the 2 at the end counts the two ships'
    // squadrons.
    EXPECT_EQ(sent, (std::vector<SentOrder>{{OrderType::FormStrikeGroup, 1, static_cast<uint32_t>(wall), 0, 2}}));
    sent.clear();
    // A missing argument or a table stops the script with an error, unlike the unknown formation
    // name above, which is passed over in silence.
    EXPECT_FALSE(lua.RunString("formStrikeGroup()", false)) << "the usage error";
    EXPECT_FALSE(lua.RunString("formStrikeGroup({})", false));
    EXPECT_TRUE(sent.empty());
    StrikeGroupFormationManager::release();
}

TEST_F(GameMisc, GameSpeedFollowsTheTurboCommandsOutsideMultiplayerAndPlaybackFastForward)
{
    // The argument of TurboEnable is not the multiple itself: 4 gives 2.0. SetTurboSpeed takes the
    // multiple, so 2 gives 2.0. The values 65 and 0.01 leave the speed at 1.
    const struct {
        const char* line;
        float speed;  // the speed multiple after the line, from 1
    } rows[] = {
        {"TurboEnable(4)", 2.0f}, {"TurboEnable(0)", 1.0f},      {"TurboEnable(65)", 1.0f},
        {"SetTurboSpeed(2)", 2.0f}, {"SetTurboSpeed(0.01)", 1.0f}, {"SetTurboSpeed(65)", 1.0f},
        {"RecorderFastForwardToggle()", 1.0f},  // not playing a recording
    };
    for (const auto& row : rows) {
        // Back to 1 before each line; otherwise a refused value would show the speed left by the
        // row before it.
        universe->setSpeedMultiple(1.0f);
        Run(row.line);
        EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), row.speed) << row.line;
    }
    // The same command that did nothing in the last row now switches between 1 and 4, and
    // FastForwarding() follows it. The fixture's destructor takes the recorder out of playback.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    Run("RecorderFastForwardToggle()");
    EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), 4.0f);
    EXPECT_TRUE(LuaGameMisc::FastForwarding());
    Run("RecorderFastForwardToggle()");
    EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), 1.0f);
    EXPECT_FALSE(LuaGameMisc::FastForwarding());
}

TEST(GameMiscMultiplayer, TurboCommandsDoNothingInAMultiplayerGame)
{
    EnsureLibraries();
    // Builds its own world because the fixture's is not a multiplayer one.
    SimKit::World world{2, GameSettings::RF_MULTIPLAYER};
    LuaConfig lua("multiplayer");
    lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
    ASSERT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMISC));
    universe->setSpeedMultiple(1.0f);
    // These are the two lines that gave 2.0 in the test above, so a speed of 1 here comes from the
    // game's format and not from the values. The refusal is silent: the lines still run.
    for (const char* line : {"TurboEnable(4)", "SetTurboSpeed(2)"}) {
        EXPECT_TRUE(lua.RunString(line, false)) << line;
        EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), 1.0f) << line;
    }
    lua.DeRegisterLibrary(LUALIB_GAMEMISC);
}

// A harvester type: able to harvest (its resource record) and to move.
void HarvesterRecord(const char* name)
{
    // Makes the record that spawnShip later finds by this name, so it has to be called before the
    // first ship of the type is spawned.
    ShipStatic* type = SimKit::flyerRecord(name, 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    SimKit::ableToMove(type, false);
    // Set on the type, while each ship also has a switch of its own for the ability; the spawning
    // code in the test below turns that one on.
    type->abilities[AB_Harvest] = true;
    type->commandData[COMMAND_Resource] = std::make_unique<ResourceCommandStaticInfo>();
}

TEST_F(GameMisc, SelectNextIdleHarvesterWalksTheIdleHarvestersInListOrder)
{
    HarvesterRecord("kit_harvester");
    // The kit places squadrons awake; their ships join their owners' awake ships here, as a
    // level's would.
    auto spawn = [](int32_t player, const vector3& at, const char* type) {
        Ship* ship = SimKit::spawnShip(player, at, vector3::zero, nullptr, type);
        // Switched on for each ship, the plain kit_ship included. That one is still passed over,
        // because its type was not given the ability.
        ship->setAbilityActive(AB_Harvest, true);
        universe->getPlayer(player)->m_ownedShips.push_back(ship);
        return ship;
    };
    std::vector<Ship*> ships;
    for (int i = 0; i < 3; ++i)
        ships.push_back(spawn(1, vector3(100.0f * i, 0.0f, 0.0f), "kit_harvester"));
    spawn(1, vector3(0.0f, 500.0f, 0.0f), "kit_ship");         // no harvester
    spawn(2, vector3(0.0f, 900.0f, 0.0f), "kit_harvester");  // not ours
    ASSERT_TRUE(ships[0]->isCurrentlyAble(AB_Harvest));
    ASSERT_NE(ships[0]->getActiveCommand(), nullptr) << "a squadron starts idle";
    EXPECT_EQ(ships[0]->getActiveCommand()->getCommandType(), COMMAND_Idle);
    // Three harvesters and the kit_ship; the harvester of player 2 is not among them. The walk
    // therefore meets one ship that it has to skip.
    EXPECT_EQ(universe->getPlayer(1)->getAwakeShips().count(), 4u);
    // Runs the command the given number of times and returns, for each, the index in ships of the
    // one remembered, or -1 if it is none of them. It reads ships by reference, so the changes
    // made further down are seen by later calls.
    auto picks = [&](int count) {
        std::vector<int> order;
        for (int i = 0; i < count; ++i) {
            Run("SelectNextIdleHarvester()");
            int index = -1;
            for (size_t s = 0; s < ships.size(); ++s)
                if (ships[s] != nullptr && ships[s]->getID() == LuaGameMisc::RememberedHarvester())
                    index = static_cast<int>(s);
            order.push_back(index);
            // A pick replaces the selection and does not add to it, however many times the command
            // has run.
            EXPECT_EQ(ui.m_selector.getSelected().count(), 1u);
        }
        return order;
    };
    EXPECT_EQ(picks(4), (std::vector<int>{0, 1, 2, 0})) << "in list order, then from the first again";

    // The remembered ship destroyed: looked up by its id, it is simply not met again, and the
    // last idle ship of the walk is picked.
    ASSERT_EQ(LuaGameMisc::RememberedHarvester(), ships[0]->getID());
    // The ship remembered at this moment is the one destroyed, which leaves the command with an id
    // that no ship in the list answers to.
    ships[0]->kill();
    world.tick();
    // Cleared because picks reads the id of every entry that is not null, and this ship is gone.
    ships[0] = nullptr;
    // The walk looks for the id of ship 0 among ships 1 and 2, reaches the end without meeting it
    // and keeps the last idle one, 2.
    EXPECT_EQ(picks(1), (std::vector<int>{2}));

    // The last harvester busy: the walk keeps landing on the last idle one.
    ships[2]->getSquadron()->setActiveCommand(nullptr);
    // Ship 2 was remembered but, with no idle command, is no longer a candidate. The first pick
    // does not meet it and ends on ship 1; the next two start again after ship 1, which is the
    // sole idle harvester, and come back to it.
    EXPECT_EQ(picks(3), (std::vector<int>{1, 1, 1}));
}

// The selection and hot-key group commands: all the local player's selectable awake ships; the
// selected ones out of every group; every one of the player's out of every group.
TEST_F(GameMisc, SelectionAndHotKeyGroupCommands)
{
    std::vector<Ship*> ours;
    for (int i = 0; i < 3; ++i) {
        ours.push_back(SimKit::spawnShip(1, vector3(100.0f * i, 0.0f, 0.0f)));
        // The commands go through the player's awake ships, so a spawned ship that is not put in
        // this list would not be found.
        universe->getPlayer(1)->m_ownedShips.push_back(ours.back());
    }
    Ship* theirs = SimKit::spawnShip(2, vector3(0.0f, 900.0f, 0.0f));
    universe->getPlayer(2)->m_ownedShips.push_back(theirs);

    Run("SelectAllOwnedShips()");
    EXPECT_EQ(ui.m_selector.getSelected().count(), 3u);
    for (uint32_t i = 0; i < ui.m_selector.getSelected().count(); ++i)
        EXPECT_NE(ui.m_selector.getSelected()[i], theirs);

    // Every ship of ours goes into both groups, so the clearing commands have to look beyond the
    // first group that holds a ship.
    for (int32_t group : {1, 2})
        for (Ship* ship : ours)
            ui.m_selector.addToHotKeyGroup(group, ship);
    ui.m_selector.addToHotKeyGroup(3, theirs);
    // One ship selected out of three: the command must take that ship alone from the groups and
    // leave 3 - 1 = 2 in each.
    ui.m_selector.clearSelected();
    ui.m_selector.addToSelected(ours[0]);
    Run("ClearSelectedFromControlGroups()");
    EXPECT_EQ(ui.m_selector.getHotKeyGroup(1)->count(), 2u);
    EXPECT_EQ(ui.m_selector.getHotKeyGroup(2)->count(), 2u);
    // Works on all the player's ships whatever is selected: the two left in groups 1 and 2 go
    // although they are not in the selection.
    Run("ClearAllControlGroups()");
    EXPECT_EQ(ui.m_selector.getHotKeyGroup(1)->count(), 0u);
    EXPECT_EQ(ui.m_selector.getHotKeyGroup(2)->count(), 0u);
    EXPECT_EQ(ui.m_selector.getHotKeyGroup(3)->count(), 1u) << "another player's ship stays";
}

TEST_F(GameMisc, SwitchesSetWhatTheyNameAndRefuseWrongArguments)
{
    // The flag is static and may have been left either way, so it is given a value first. From
    // there -1 flips it, 1 turns it on and 2 turns it off, and each call below changes what the
    // one before it left.
    FocalPoint::m_mirrorActive = false;
    Run("camAction_EnableMirroring(-1)");
    EXPECT_TRUE(FocalPoint::m_mirrorActive);
    Run("camAction_EnableMirroring(-1)");
    EXPECT_FALSE(FocalPoint::m_mirrorActive) << "flipped twice: as before";
    Run("camAction_EnableMirroring(1)");
    EXPECT_TRUE(FocalPoint::m_mirrorActive);
    Run("camAction_EnableMirroring(2)");
    EXPECT_FALSE(FocalPoint::m_mirrorActive);

    // Starts from no switches, so the sums below are exact. The three names are separate bits, 8 +
    // 16 + 32 = 56, and clearing TO_Enemy takes 16 away and leaves 40.
    TacticalOverlay::i()->setCurrentSwitches(0);
    Run("SetTOSettings(TO_Friendly + TO_Enemy + TO_Resources)");
    EXPECT_EQ(TacticalOverlay::i()->getCurrentSwitches(), 8u + 16u + 32u);
    Run("ClearTOSettings(TO_Enemy)");
    EXPECT_EQ(TacticalOverlay::i()->getCurrentSwitches(), 8u + 32u);

    // The functions kept for old scripts take anything; the others check their arguments.
    for (const char* line : {"showSelection()", "showSelection(1, 2, 3)", "setAutoPause('x')", "statMon({})",
                             "gfxPerf_DisplayCommand()", "debugRegionMode(1)", "toggleForceBallistics(0)",
                             "assert(getSyncCheckingLevel() == nil)", "Saga_Reload()", "gamemisc_dumprules()",
                             "Sound_ToggleMusic()", "lawnmower_MowTheLawn(9)", "camAction_StopAction()"})
        Run(line);
    // Each of these has too few arguments, too many or one of the wrong type. The script must stop
    // with an error, send no order and leave the switches at the 40 set above.
    for (const char* line : {"SetTOSettings()", "SetTOSettings('lots')", "camAction_EnableMirroring({})",
                             "TurboEnable()", "UI_ToggleScreenGameRubrick('a', 'b', 0)", "setAlliance(1)"}) {
        sent.clear();
        EXPECT_FALSE(lua.RunString(line, false)) << line;
        EXPECT_TRUE(sent.empty()) << line;
    }
    EXPECT_EQ(TacticalOverlay::i()->getCurrentSwitches(), 8u + 32u) << "a refused call changes nothing";
    TacticalOverlay::release();
}

// ---- menu actions in a game ----

// The orders a retirement sends.
std::vector<SentOrder> OrdersOfRetiring()
{
    // Recorded into a local vector, so the hook is put back and the pointer cleared before it is
    // returned. The orders are read as soon as RetireNow comes back, so they have to be sent
    // within that call.
    std::vector<SentOrder> sent;
    s_sent = &sent;
    auto previous = SimHooks::session().sendOrder;
    SimHooks::session().sendOrder = &RecordOrder;
    UI::RetireNow();
    SimHooks::session().sendOrder = previous;
    s_sent = nullptr;
    return sent;
}

// Retiring: a multiplayer game surrenders (the order, with the local player's index); a single
// player game without its game object changes nothing and sends nothing. The current player is
// the local slot's.
TEST(MenuActionsInAGame, RetiringInMultiplayerSendsTheSurrender)
{
    EnsureLibraries();
    // Each pass has a world of its own that ends with the pass, which is why no universe is left
    // for the last check of the test.
    for (int32_t format : {GameSettings::RF_MULTIPLAYER, GameSettings::RF_SKIRMISH}) {
        SimKit::World world{3, format};
        // The highest of the three indices, set anew in each world, so that neither the order nor
        // FE_GetCurrentPlayerIndex can match by a default of 0.
        GameSettings::Instance()->setLocalPlayerIndex(2);
        const std::vector<SentOrder> sent = OrdersOfRetiring();
        if (format == GameSettings::RF_MULTIPLAYER)
            EXPECT_EQ(sent, (std::vector<SentOrder>{{OrderType::Surrender, 2, 0, 0, 0}}));
        else
            EXPECT_TRUE(sent.empty());
        EXPECT_EQ(UI::FE_GetCurrentPlayerIndex(), 2);
    }
    EXPECT_EQ(UI::FE_GetCurrentPlayerIndex(), -1) << "no universe";
}

// Retiring from a multiplayer game tells the online service: the surrender event, with the match,
// the retiring player's platform id and the time played, is posted in the bundle of a client
// signed in at the local HTTP fixture, beside the surrender order.
TEST(MenuActionsInAGame, RetiringInMultiplayerPostsTheSurrenderEvent)
{
    namespace Kit = QvTest::PyrelKit;
    EnsureLibraries();
    QvTest::HttpFixture server;
    Kit::SignedInClient signedIn(server);
    // The match's globals as the test found them, put back at its end.
    struct Restore {
        // A copy of the text, since the global is a character array that the test writes over. The
        // destructor puts both values back however the test ends, a failed ASSERT included.
        std::string guid = g_hostGUIDString;
        uint64_t start = g_MPMatchStartTime;
        ~Restore()
        {
            std::snprintf(g_hostGUIDString, sizeof g_hostGUIDString, "%s", guid.c_str());
            g_MPMatchStartTime = start;
        }
    } restore;
    ASSERT_TRUE(signedIn.SignIn());

    SimKit::World world{3, GameSettings::RF_MULTIPLAYER};
    GameSettings::Instance()->setLocalPlayerIndex(2);
    GamePlayerInfo* retiring = GameSettings::Instance()->GetGPInfoFromPlayerID(2);
    ASSERT_NE(retiring, nullptr);
    // The event must carry the platform id of the player who retires, so the id is given to player
    // 2, the local one.
    retiring->networkID = Kit::kSteamId;
    std::snprintf(g_hostGUIDString, sizeof g_hostGUIDString, "%s", "0123456789ABCDEF0123456789ABCDEF");
    // A match that began 90000 milliseconds ago, so the duration in the event has a known lower
    // bound without the test having to wait.
    g_MPMatchStartTime = GetCurrentTimeInMilliseconds() - 90000;
    EXPECT_EQ(OrdersOfRetiring(), (std::vector<SentOrder>{{OrderType::Surrender, 2, 0, 0, 0}}));

    const std::vector<QvTest::HttpRecord> bundles = signedIn.Send();
    ASSERT_EQ(bundles.size(), 1u);
    // The body is posted compressed and has to be expanded before it can be parsed.
    const std::string text = Kit::Inflate(bundles[0].body);
    rapidjson::Document bundle;
    ASSERT_FALSE(bundle.Parse(text.c_str()).HasParseError()) << text.substr(0, 200);
    ASSERT_TRUE(bundle.HasMember("game_events") && bundle["game_events"].IsArray()) << text.substr(0, 200);
    // These point into the parsed document and hold while bundle is alive and unchanged.
    std::vector<const rapidjson::Value*> events;
    // The bundle may hold other events as well, so the surrender is picked out by its name, and
    // exactly one is expected.
    for (const rapidjson::Value& item : bundle["game_events"].GetArray())
        if (item.HasMember("Event_string") && std::string(item["Event_string"].GetString()) == "match_player_surrendered")
            events.push_back(&item);
    ASSERT_EQ(events.size(), 1u) << text.substr(0, 400);
    const rapidjson::Value& event = *events[0];
    // The names are compared as a list, so a field added, missing or moved fails here.
    EXPECT_EQ(Kit::Keys(event), (std::vector<std::string>{"Event_string", "time_timeoffset", "match_guid_string",
                                                          "match_playerid_platformid", "match_duration_long"}));
    EXPECT_STREQ(event["match_guid_string"].GetString(), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(event["match_playerid_platformid"].GetString(), std::to_string(Kit::kSteamId));
    // At least the 90000 set above, with room of 600000 more for the time the test itself takes.
    EXPECT_GE(event["match_duration_long"].GetInt64(), 90000) << "the time since the match started";
    EXPECT_LT(event["match_duration_long"].GetInt64(), 90000 + 600000);
}

// A restart of a campaign mission that ended (the campaign already moved on to the next) starts
// the mission just played: one mission back. A mission still running, one left from the game-over
// menu and a skirmish keep the campaign where it is. Each restarts at once, without a question.
TEST(MenuActionsInAGame, RestartingAFinishedCampaignMissionStartsItAgain)
{
    EnsureLibraries();
    enum Ending { StillRunning, MissionWon, GameOverMenu };
    const struct {
        const char* what;
        int32_t format;
        Ending ending;
        int expectedMission;  // from mission 3
    } rows[] = {
        {"a campaign mission still running", GameSettings::RF_CAMPAIGN, StillRunning, 3},
        {"a campaign mission won", GameSettings::RF_CAMPAIGN, MissionWon, 2},
        {"a campaign mission under its game-over menu", GameSettings::RF_CAMPAIGN, GameOverMenu, 3},
        {"a skirmish that ended", GameSettings::RF_SKIRMISH, MissionWon, 3},
    };
    for (const auto& row : rows) {
        // A new application for each row, so that an ending reached in one does not carry over
        // into the next.
        SimKit::GameApp app(1, row.format);
        ASSERT_TRUE(GameObj::StartGame()) << row.what;
        app.frame(2);
        GameObj& game = *GameObj::Instance();
        if (row.ending == MissionWon)
            game.setMissionComplete(true);
        else if (row.ending == GameOverMenu)
            game.setPostLevelComplete();
        if (row.ending != StillRunning)
            app.frame();
        // A mission under its game-over menu counts as over too, yet is expected to stay at 3.
        // What tells it from a mission that was won is isGameOverMenu, so both states are
        // confirmed before the restart.
        ASSERT_EQ(game.isGameOver(), row.ending != StillRunning) << row.what;
        ASSERT_EQ(game.isGameOverMenu(), row.ending == GameOverMenu) << row.what;
        // Set after the ending has been played, so whatever that did to the campaign's index does
        // not matter. From 3, the mission won goes back to 2 and the other rows stay at 3.
        Campaign::Instance()->setLevelIndex(3);
        // Emptied first, so a start request found below can have come from the restart alone.
        AppObj::Instance()->Request(AppObj::Request_None);
        LuaConfig lua("restart");
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
        ASSERT_TRUE(lua.RegisterLibrary(LUALIB_MENUSUPPORT));
        EXPECT_TRUE(lua.RunString("FE_RestartGame(0)", false)) << row.what;
        EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), row.expectedMission) << row.what;
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame) << row.what;
        lua.DeRegisterLibrary(LUALIB_MENUSUPPORT);
        // The request has done its work as evidence. It is withdrawn and the campaign's index put
        // back to 0, so that neither reaches the next row or another test.
        AppObj::Instance()->Request(AppObj::Request_None);
        Campaign::Instance()->setLevelIndex(0);
        game.ExitGame();
    }
}

// ---- main interface ----

class MainInterface : public ::testing::Test {
protected:
    // Registers both main-interface libraries in one state, as the tests use commands of each. The
    // event switches and their stack are static, so the stack is emptied and all the events are
    // turned on here and again in the destructor.
    MainInterface()
    {
        EnsureLibraries();
        ui.reset();
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
        EXPECT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMAINUI));
        EXPECT_TRUE(lua.RegisterLibrary(LUALIB_APPMAINUI));
        MainScreen::PopAllEnabledGameEvents();
        MainScreen::EnableAllGameEvents(true);
    }
    ~MainInterface() override
    {
        lua.DeRegisterLibrary(LUALIB_APPMAINUI);
        lua.DeRegisterLibrary(LUALIB_GAMEMAINUI);
        // Emptied before everything is turned on, so no saved state is left that a later pop could
        // bring back.
        MainScreen::PopAllEnabledGameEvents();
        MainScreen::EnableAllGameEvents(true);
        ui.reset();
    }
    void Run(const std::string& line) { EXPECT_TRUE(lua.RunString(line.c_str(), false)) << line; }
    // Fills the three stored values with -5, runs the line and returns what they hold. An event
    // that was taken overwrites all three, with 0 for those it does not give, so {-5, -5, -5}
    // means that it was refused.
    std::vector<int32_t> Event(const std::string& line)
    {
        ui.m_args[0] = ui.m_args[1] = ui.m_args[2] = -5;
        Run(line);
        return {ui.m_args[0], ui.m_args[1], ui.m_args[2]};
    }

    SimKit::World world{2};
    MainUIImpl& ui = *MainUIImpl::i();
    LuaConfig lua{"mainui"};
};

TEST_F(MainInterface, UserEventsCarryTheirValuesAndEventsOutsideTheRangeAreRefused)
{
    // Refused events still run without a script error; the unchanged values are what shows the
    // refusal. Event 23 is in the range, while -1, 87 and 1000 are outside it.
    const std::vector<int32_t> untouched{-5, -5, -5};
    const struct {
        const char* line;
        std::vector<int32_t> stored;
    } rows[] = {
        {"MainUI_UserEvent(23)", {0, 0, 0}},
        {"MainUI_UserEventData(23, 4)", {4, 0, 0}},
        {"MainUI_UserEventData2(23, 4, 5)", {4, 5, 0}},
        {"MainUI_UserEventDataTarget(23, eMouseOver, 5)", untouched},  // nothing under the mouse
        {"MainUI_UserEvent(87)", untouched},
        {"MainUI_UserEventData(-1, 4)", untouched},
        {"MainUI_UserEventData2(1000, 4, 5)", untouched},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Event(row.line), row.stored) << row.line;
    EXPECT_TRUE(lua.RunString("assert(eNoTarget == 0 and eMouseOver == 1 and eContextMenuTarget == 2)", false));
    // A missing or wrongly typed argument is a script error, unlike an event number out of range,
    // which is dropped quietly.
    EXPECT_FALSE(lua.RunString("MainUI_UserEvent()", false));
    EXPECT_FALSE(lua.RunString("MainUI_UserEventData2(23, 'x', 5)", false));
}

TEST_F(MainInterface, CommandSwitchesFollowTheScriptAndItsStateStack)
{
    // The same number is written out in the script lines below; the two have to be changed
    // together.
    const int32_t event = 23;
    // The rows build on each other and cannot be reordered. The first pop restores a state saved
    // while event 23 was off, yet the event stays on; the later pop of all states finds it off and
    // turns it on, because it was on when they were saved.
    const struct {
        const char* line;
        bool enabled;  // the event's switch afterwards
    } rows[] = {
        {"MainUI_DisableCommand(23, 1)", false},
        {"MainUI_PushEnabledCommandState()", false},
        {"MainUI_DisableAllCommands(0)", true},
        {"MainUI_PopEnabledCommandState()", true},  // a pop switches back on what was on; it switches nothing off
        {"MainUI_DisableCommand(23, 0)", true},
        {"MainUI_PushEnabledCommandState() MainUI_PushEnabledCommandState() MainUI_DisableAllCommands(1)", false},
        {"MainUI_PopAllEnabledCommandStates()", true},
        {"MainUI_DisableCommand(87, 1)", true},  // no such event: refused
    };
    for (const auto& row : rows) {
        Run(row.line);
        EXPECT_EQ(MainScreen::IsGameEventEnabled(event), row.enabled) << row.line;
    }
    // Every push was matched: one by the single pop, two by the pop of all states.
    EXPECT_EQ(MainScreen::EnabledGameEventsDepth(), 0u);
    Run("MainUI_Enable(0)");
    EXPECT_FALSE(MainUI::i()->isMainUIEnabled());
    Run("MainUI_Enable(1)");
    EXPECT_TRUE(MainUI::i()->isMainUIEnabled());
}

TEST_F(MainInterface, SelectionsGoIntoScriptGroups)
{
    Ship* a = SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    Ship* b = SimKit::spawnShip(0, vector3(100.0f, 0.0f, 0.0f));
    // The group has to exist before the script names it: the call with 'nowhere' returns 0.
    universe->getENTGroupManager().addENTGroup("picked");
    ui.m_selector.addToSelected(a);
    Run("n = MainUI_SelectedShips('picked')  assert(n == 1)");
    EXPECT_EQ(universe->getENTGroupManager().getENTGroup("picked")->getSquadrons().size(), 1u);
    Run("assert(MainUI_SelectedShips('nowhere') == 0)");
    // No ships are being selected at this moment, so the count is 0, and the squadron put in by
    // the call before must be gone as well.
    Run("assert(MainUI_SelectingShips('picked') == 0)");
    EXPECT_TRUE(universe->getENTGroupManager().getENTGroup("picked")->getSquadrons().empty()) << "emptied first";

    // The current selection accumulates across calls.
    Run("assert(MainUI_CurrentSelection() == 'MainUI_CurrentSelection')");
    // The selection moves from a to b between the two calls, so a can still be in the group only
    // if the second call added to it.
    ui.m_selector.clearSelected();
    ui.m_selector.addToSelected(b);
    Run("MainUI_CurrentSelection()");
    // The group is found under the very name that the command returned to the script, and the test
    // did not create it.
    const ENTGroup* current = universe->getENTGroupManager().getENTGroup("MainUI_CurrentSelection");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getSquadrons().size(), 2u);
    EXPECT_TRUE(current->findSquadron(a->getSquadron()) && current->findSquadron(b->getSquadron()));
}

TEST_F(MainInterface, MissionScriptTextRunsOutsideMultiplayerOnly)
{
    // No mission script running: nothing to run it in, and no failure.
    Run("MainUI_SagaEvent('x = 1')");
    // The argument is checked even when there is no mission script to run the text in.
    EXPECT_FALSE(lua.RunString("MainUI_SagaEvent()", false));
}

// With a game running, the text runs in its mission-script state, except in multiplayer, where a
// player's interface must not reach the shared script; a text that fails there is only reported.
TEST(MainInterfaceInAGame, MissionScriptTextRunsInTheRunningMissionOutsideMultiplayer)
{
    EnsureLibraries();
    const struct {
        int32_t format;
        // Whether the text reaches the mission's state. The call itself must succeed in all three
        // formats.
        bool runs;
    } rows[] = {{GameSettings::RF_SKIRMISH, true}, {GameSettings::RF_CAMPAIGN, true}, {GameSettings::RF_MULTIPLAYER, false}};
    for (const auto& row : rows) {
        SimKit::GameApp app(2, row.format);
        ASSERT_TRUE(GameObj::StartGame()) << row.format;
        app.frame();
        ASSERT_NE(Saga::i(), nullptr);
        LuaConfig* mission = Saga::i()->getLuaConfig();
        ASSERT_NE(mission, nullptr);
        // A state apart from the mission's, as the interface has, so that a variable set in the
        // wrong one can be noticed.
        LuaConfig lua("interface");
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
        ASSERT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMAINUI));
        EXPECT_TRUE(lua.RunString("MainUI_SagaEvent('sagaHeard = 7')", false)) << row.format;
        EXPECT_TRUE(lua.RunString("MainUI_SagaEvent('this is not lua')", false)) << row.format;
        // GetInt is given -1 as its default, so -1 afterwards means that the mission's state has
        // no sagaHeard, and 7 that the text ran there.
        int heard = -1;
        mission->GetInt("sagaHeard", heard, -1);
        EXPECT_EQ(heard, row.runs ? 7 : -1) << "format " << row.format;
        EXPECT_TRUE(lua.RunString("assert(sagaHeard == nil)", false)) << "not in the caller's own state";
        lua.DeRegisterLibrary(LUALIB_GAMEMAINUI);
        // Each pass ends its game before its application goes, and the next one starts its own.
        GameObj::Instance()->ExitGame();
    }
}

TEST_F(MainInterface, DebugBindingsNeedKnownKeyNames)
{
    // The list belongs to the application and may hold bindings already, so the test counts from
    // what it finds.
    const size_t before = AppObj::Instance()->GetKeyBindingList().size();
    // Four lines with known names: two keys joined by a plus sign, a single key with one value, a
    // name in lower case with two values, and a binding through bindup. Each adds one entry.
    Run("bind1('CONTROLKEY+AKEY', 23)");
    Run("bind2('BKEY', 23, 4)");
    Run("bind3('ckey', 23, 4, 5)");
    Run("bindup('DKEY', 23)");
    Run("bind1('NOSUCHKEY', 23)");  // traced, nothing bound
    Run("bind1('', 23)");
    // Four more, one for each line with a known key. The unknown and the empty name ran without a
    // script error and added nothing.
    EXPECT_EQ(AppObj::Instance()->GetKeyBindingList().size(), before + 4);
    EXPECT_FALSE(lua.RunString("bind1('AKEY')", false));
}

}  // namespace
