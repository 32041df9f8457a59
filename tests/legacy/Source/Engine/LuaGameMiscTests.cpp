// This edition's script library "luagamemisc" called from Lua over the kit's world: its names and
// constants (and none of the current edition's extras), the alliance, pause and strike-group calls
// decoded from the recording order hook, the tactical overlay's settings, the pan directions, the
// recorded-game controls, the idle-harvester cycle step by step, the control groups, the build and
// research menus' shortcuts over their recording menus, the sound switches, the render switches and
// the binding layer's refusals.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace legacy_game_misc {
namespace {

using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;

// An order as the hook saw it: kind, player, and the fields the cases read.
struct Sent {
    // Fields that an order kind does not carry keep these defaults. An expected row therefore
    // writes 0 for them, and a pause order compares equal to {Pause, 0, 0, 0, 0, 0}.
    OrderType type = OrderType::NoOrder;
    uint32_t player = 0;
    uint32_t other = 0;
    uint32_t action = 0;
    uint32_t squadrons = 0;
    uint32_t formation = 0;
    bool operator==(const Sent& o) const
    {
        return type == o.type && player == o.player && other == o.other && action == o.action &&
               squadrons == o.squadrons && formation == o.formation;
    }
};
// The hook is a plain function pointer and cannot carry state of its own, so it records into this
// list. SetUp empties it, and the table-driven cases empty it again before each row.
std::vector<Sent> s_sent;

// Stands in for the session's send hook. It owns the order it is given, copies the fields of
// interest and lets the order be destroyed on return. Nothing is applied to the world here, so the
// cases check what was requested and not its effect.
void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent;
    sent.type = order->getType();
    sent.player = order->getPlayer();
    // The three casts are independent tests and not an else chain, because one order can answer to
    // several: a strike group order fills in both the squadron count and the formation, as in the
    // row that expects 1 squadron and formation 3.
    if (const auto* alliance = dynamic_cast<const AllianceOrder*>(order.get())) {
        sent.other = alliance->otherPlayer;
        sent.action = alliance->action;
    }
    if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get()))
        sent.squadrons = list->squadrons.size();
    if (const auto* form = dynamic_cast<const FormStrikeGroupOrder*>(order.get()))
        sent.formation = form->formationIndex;
    s_sent.push_back(sent);
}

// The interface commands uiCommand ran, with their arguments.
std::vector<std::vector<int32_t>> s_commands;
// The command number is written as a constant because the table below routes just command 23 here;
// the two arguments are read from the interface at the moment the command runs.
void RecordCommand(MainUIImpl& ui) { s_commands.push_back({23, ui.m_args[0], ui.m_args[1]}); }
const muiCmd::CommandCallback kCommandTable[] = {{23, RecordCommand}, {0, nullptr}};

// Replaces the two ways out of the library, the order hook and the interface command table, with
// recording ones, and binds the library to a fresh Lua state. What it replaces is saved in SetUp
// and put back in TearDown, since both are shared by the whole program.
class LegacyGameMisc : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // The fast-forward flag and the remembered harvester are static and outlive a case, so
        // they are reset at both ends. The idle harvester cases rely on starting with nothing
        // remembered.
        LuaGameMisc::Reset();
        s_sent.clear();
        s_commands.clear();
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        m_previousCommands = MainUI::s_commands;
        // The recording table is in place before the interface is released and asked for again.
        // TearDown keeps the mirrored order: it releases the interface first and then puts the old
        // table back.
        MainUI::s_commands = kCommandTable;
        MainUI::release();
        ASSERT_NE(MainUI::i(), nullptr);
        // The recorder is shared between cases, so each one starts with it off, whatever mode the
        // case before it used.
        Recorder::i()->setMode(Recorder::Mode_Off);
        Recorder::i()->updateSwitchPlayer();
        ASSERT_TRUE(LuaGameMiscLib::instance().Register(m_state));
    }
    void TearDown() override
    {
        LuaGameMiscLib::instance().DeRegister(m_state);
        // Cases point the build menu static at a menu on their own stack, which is gone by now, so
        // the pointer must be dropped before the rest of the world is taken down.
        UI::FinalBuildMenu::ms_buildMenu = nullptr;
        UI::NewResearchMenu::ms_researchMenu = nullptr;
        Recorder::i()->setMode(Recorder::Mode_Off);
        MainUI::release();
        MainUI::s_commands = m_previousCommands;
        SimHooks::session().sendOrder = m_previousSend;
        LuaGameMisc::Reset();
        LegacySelectionWorld::TearDown();
    }

    // The script text is added to the failure message. A failure ends this helper but not the case
    // that called it.
    void Run(const std::string& text) { ASSERT_TRUE(m_state.RunString(text.c_str(), false)) << text; }
    // Evaluates a Lua expression by assigning it to the global "result" and reading that back as a
    // number. If the read fails the caller gets -99, a value that no case expects, so the
    // comparison fails as well.
    double Number(const std::string& expression)
    {
        const std::string text = "result = " + expression;
        EXPECT_TRUE(m_state.RunString(text.c_str(), false)) << expression;
        double value = -99;
        EXPECT_TRUE(m_state.GetNumber("result", value)) << expression;
        return value;
    }
    // Lua reads an undefined global as nil. The comparison gives a boolean, which "and 1 or 0"
    // turns into a number for Number to read: for "pause" the script is result = (pause ~= nil)
    // and 1 or 0.
    bool Defined(const std::string& name) { return Number("(" + name + " ~= nil) and 1 or 0") == 1; }
    Selector& TheSelector() { return MainUI::i()->selector(); }
    // Selects all ships of the squadron in one move. The caller clears the earlier selection
    // first, as the order case does for each row.
    void Select(Squadron* squadron)
    {
        Selection ships(1u << SF_Unwatched);
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            ships.push_back(squadron->m_Ships[i]);
        TheSelector().clearSelectedUncontrollable();
        TheSelector().moveToSelected(ships, nullptr);
    }

    LuaConfig m_state{"game misc test"};
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    const muiCmd::CommandCallback* m_previousCommands = nullptr;
};

// ---- Names and constants ------------------------------------------------------------------------

TEST_F(LegacyGameMisc, ItBindsItsFunctionsAndConstantsAndNoneOfTheCurrentEditionsExtras)
{
    const char* const names[] = {
        "Saga_Reload", "Saga_ReloadFile", "showNISDebug", "greebleAlphaInterp", "toggleNavLights", "maxActiveLights",
        "cameraCollision", "toggleEngineBurns", "toggleGreebles", "setGreebleTol", "setDetailLevel", "setMinLOD",
        "setOutOfSync", "getSyncCheckingLevel", "statMon", "statMonLog", "debugRegionMode", "persistentFeedback",
        "proposeAlliance", "setAlliance", "breakAlliance", "sharedVision", "pause", "formStrikeGroup",
        "leaveStrikeGroup", "gamemisc_dumprules", "Sound_Reload", "Sound_ToggleMusic", "Sound_ToggleSpeech",
        "Create360Screenshots", "SetTOSettings", "ClearTOSettings", "SelectBuildFacility", "SendBuildOrder",
        "SendCancelShipOrder", "SendCancelSubSystemOrder", "SendPauseShipOrder", "SendPauseSubSystemOrder",
        "RecorderSwitchPlayer", "RecorderPauseUniverse", "RecorderFastForwardToggle", "LOD_SetEnabled",
        "LOD_SetDesiredFPS", "LOD_SetAllowGreebles", "LODFX_ForceFull", "UI_ToggleScreenGameRubrick",
        "Camera_PanCmd", "Enable_Pebble_Distribution", "Pebble_Distribute", "SelectNextIdleHarvester",
        "ClearSelectedFromControlGroups", "ClearAllControlGroups"};
    // Ties the list to the library's own count: a function added to or taken from the library
    // stops this file from compiling until the list follows.
    static_assert(sizeof(names) / sizeof(names[0]) == LuaGameMisc::kFunctionCount);
    for (const char* name : names)
        EXPECT_TRUE(Defined(name)) << name;
    // These names must read as nil. A plain call would not do as a check, since it would also fail
    // for a function that exists but refuses its arguments.
    for (const char* name :
         {"leaveStrikeGroupAlt", "SelectAllOwnedShips", "setAutoPause", "OutputCameraInformation", "TurboEnable",
          "SetTurboSpeed", "showSelection", "gfxPerf_DisplayScale", "gfxPerf_DisplayCommand", "toggleForceBallistics",
          "toggleLogBallistics", "SetTacticalDotScale", "camAction_LoadActions", "camAction_PlayAction",
          "lawnmower_MowTheLawn"})
        EXPECT_FALSE(Defined(name)) << name;

    // The gr_ and TO_ values are single bits, so scripts can add them up: 1 + 2 + 4 gives gr_all,
    // 7. The PS_ values are consecutive indices from 0 to 5 and are not meant to be added.
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"gr_skirmish", 1}, {"gr_campaign", 2}, {"gr_multiplayer", 4}, {"gr_all", 7}, {"TO_SphereModifiers", 1},
        {"TO_SelectionIcons", 2}, {"TO_DistantTOs", 4}, {"TO_Friendly", 8}, {"TO_Enemy", 16}, {"TO_Resources", 32},
        {"TO_NoATIAtAll", 64}, {"TO_OrderFeedbackMouseOver", 128}, {"TO_OrderFeedbackSelection", 256},
        {"TO_OrderFeedbackAlwaysOn", 512}, {"TO_RallyPointsSelected", 1024}, {"TO_RallyPointsAll", 2048},
        {"PS_Up", 0}, {"PS_Down", 1}, {"PS_Left", 2}, {"PS_Right", 3}, {"PS_ModUp", 4}, {"PS_ModDown", 5},
    };
    for (const auto& constant : constants)
        EXPECT_EQ(Number(constant.name), constant.value) << constant.name;

    // Removed again, neither functions nor numbers are left.
    LuaGameMiscLib::instance().DeRegister(m_state);
    // One function and one number stand for the two kinds of names, which both have to go.
    EXPECT_FALSE(Defined("setAlliance"));
    EXPECT_FALSE(Defined("TO_Friendly"));
    // Registering again shows that the same Lua state can be bound a second time, and lets
    // TearDown find the library registered as it does after the other cases.
    ASSERT_TRUE(LuaGameMiscLib::instance().Register(m_state));
    EXPECT_TRUE(Defined("TO_Friendly"));
}

TEST_F(LegacyGameMisc, ArgumentsOfTheWrongTypeAreRefusedAndNothingIsSent)
{
    // The calls cover a word where a number belongs, a table, a missing last argument and no
    // arguments at all. The words hold no digits on purpose, because Lua itself accepts a numeric
    // string as a number. RunString is called directly since Run would assert success.
    for (const char* call : {"setAlliance('one', 2)", "sharedVision(1, 2)", "SetTOSettings({})",
                             "Camera_PanCmd('up', 1)", "proposeAlliance()", "formStrikeGroup('x')"})
        EXPECT_FALSE(m_state.RunString(call, false)) << call;
    EXPECT_TRUE(s_sent.empty());
}

// ---- Orders ---------------------------------------------------------------------------------------

TEST_F(LegacyGameMisc, AlliancePauseAndStrikeGroupCallsGoOutAsOrders)
{
    // Two ships in one squadron: strike group orders list squadrons and not ships, so the rows
    // below expect a count of 1.
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    ASSERT_NE(wing, nullptr);
    const struct {
        const char* script;
        bool selectWing;
        // Each entry reads type, player, other player, action, squadron count, formation. The
        // actions are 0 to ally, 1 to break, 2 to share vision and 3 to stop sharing. setAlliance
        // sends one order for each direction, while breakAlliance and sharedVision send a single
        // one.
        std::vector<Sent> expected;
    } rows[] = {
        {"setAlliance(1, 2)", false,
         {{OrderType::Alliance, 1, 2, 0, 0, 0}, {OrderType::Alliance, 2, 1, 0, 0, 0}}},
        {"breakAlliance(1, 2)", false, {{OrderType::Alliance, 1, 2, 1, 0, 0}}},
        {"sharedVision(0, 2, 1)", false, {{OrderType::Alliance, 0, 2, 2, 0, 0}}},
        {"sharedVision(0, 2, 0)", false, {{OrderType::Alliance, 0, 2, 3, 0, 0}}},
        {"pause(1)", false, {{OrderType::Pause, 0, 0, 0, 0, 0}}},
        {"pause(0)", false, {{OrderType::Unpause, 0, 0, 0, 0, 0}}},
        // Nothing selected: no group is formed or left.
        {"formStrikeGroup(3)", false, {}},
        {"leaveStrikeGroup()", false, {}},
        {"formStrikeGroup(3)", true, {{OrderType::FormStrikeGroup, 0, 0, 0, 1, 3}}},
        {"leaveStrikeGroup()", true, {{OrderType::LeaveStrikeGroup, 0, 0, 0, 1, 0}}},
    };
    for (const auto& row : rows) {
        s_sent.clear();
        // The selection would otherwise carry over from row to row, and the rows that expect no
        // order depend on it being empty.
        TheSelector().clearSelected();
        if (row.selectWing)
            Select(wing);
        Run(row.script);
        // A wrong count does not stop the table, so the loop below is bounded by both sizes and
        // the remaining rows still run.
        EXPECT_EQ(s_sent.size(), row.expected.size()) << row.script;
        for (size_t i = 0; i < s_sent.size() && i < row.expected.size(); ++i)
            EXPECT_TRUE(s_sent[i] == row.expected[i])
                << row.script << " order " << i << ": type " << static_cast<int>(s_sent[i].type) << " player "
                << s_sent[i].player << " other " << s_sent[i].other << " action " << s_sent[i].action;
    }
}

TEST_F(LegacyGameMisc, AnAllianceIsProposedToTheFirstHumanPlayerOfThatName)
{
    // The settings are created here only if none exist, and only then shut down at the end, so
    // settings that were already there stay in place.
    const bool own = !GameSettings::Started();
    if (own)
        GameSettings::Replace(MD5Hash());
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    const uint32_t maxPlayers = settings->getMaxPlayers();
    settings->setMaxPlayers(4);
    const GameSettings::PlayerSlot saved[4] = {settings->slot(0), settings->slot(1), settings->slot(2),
                                               settings->slot(3)};
    // A search in slot order for a human "Bob" passes the computer in slot 1 and stops at slot 2.
    // The expected order therefore goes from player 0 to player 2, and slot 3, a second human of
    // that name, gets none.
    const struct {
        GameSettings::PlayerSlotType type;
        // Slot names are wide strings while the script passes a narrow one, so a match also shows
        // that the call bridges the two.
        const wchar_t* name;
    } slots[] = {{GameSettings::PST_Human, L"Ayla"},
                 {GameSettings::PST_Computer, L"Bob"},
                 {GameSettings::PST_Human, L"Bob"},
                 {GameSettings::PST_Human, L"Bob"}};
    for (uint32_t i = 0; i < 4; ++i) {
        settings->slot(i).type = slots[i].type;
        settings->slot(i).name = slots[i].name;
    }
    const struct {
        const char* script;
        std::vector<Sent> expected;
    } rows[] = {
        // The computer player of that name is passed over; the first human one is asked.
        {"proposeAlliance('Bob')", {{OrderType::Alliance, 0, 2, 0, 0, 0}}},
        // The local player does not ask itself; nobody of that name: nothing.
        {"proposeAlliance('Ayla')", {}},
        {"proposeAlliance('Nobody')", {}},
    };
    for (const auto& row : rows) {
        s_sent.clear();
        Run(row.script);
        ASSERT_EQ(s_sent.size(), row.expected.size()) << row.script;
        for (size_t i = 0; i < s_sent.size(); ++i)
            EXPECT_TRUE(s_sent[i] == row.expected[i]) << row.script << ": other " << s_sent[i].other;
    }
    // The slots are written back while the player count is still 4, and the count follows after
    // them.
    for (uint32_t i = 0; i < 4; ++i)
        settings->slot(i) = saved[i];
    settings->setMaxPlayers(maxPlayers);
    if (own)
        GameSettings::Shutdown();
}

TEST_F(LegacyGameMisc, PersistentFeedbackIsInterfaceCommand23)
{
    Run("persistentFeedback(1)");
    Run("persistentFeedback(0)");
    // Each record holds the command number and its two arguments: the script's flag arrives as the
    // first, and the second is 0 both times.
    ASSERT_EQ(s_commands.size(), 2u);
    EXPECT_EQ(s_commands[0], (std::vector<int32_t>{23, 1, 0}));
    EXPECT_EQ(s_commands[1], (std::vector<int32_t>{23, 0, 0}));
}

// ---- Tactical overlay and camera pan --------------------------------------------------------------

TEST_F(LegacyGameMisc, OverlaySettingsAreReplacedWholeAndClearedBitByBit)
{
    // Row one sets 8 + 16 + 32 = 56 and clears 8, leaving 48. Row three clears a bit that was not
    // set, which changes nothing. Row four shows that setting replaces: row three left 2049, and
    // merging 0 into that would keep it, whereas 0 is expected.
    const struct {
        const char* set;
        const char* clear;
        uint32_t expected;
    } rows[] = {
        {"TO_Friendly + TO_Enemy + TO_Resources", "TO_Friendly", 16u + 32u},
        {"TO_Friendly", "TO_Friendly", 0u},
        {"TO_SphereModifiers + TO_RallyPointsAll", "TO_Enemy", 1u + 2048u},
        {"0", "TO_Friendly", 0u},
    };
    for (const auto& row : rows) {
        Run(std::string("SetTOSettings(") + row.set + ")");
        Run(std::string("ClearTOSettings(") + row.clear + ")");
        EXPECT_EQ(TacticalOverlay::i()->getCurrentSwitches(), row.expected) << row.set << " less " << row.clear;
    }
}

TEST_F(LegacyGameMisc, PanCommandsSwitchADirectionAndIgnoreOthers)
{
    // Remembers whether the camera tuning was absent beforehand, so that the case shuts down just
    // what it started itself.
    const bool own = CameraTuning::i() == nullptr;
    ASSERT_TRUE(CameraTuning::startup());
    CameraTuning* tuning = CameraTuning::i();
    tuning->ResetPanStates();
    // The rows build on one another: each press is followed by its release, so all directions are
    // back at 0 when the last two rows run. Those pass 6 and -1, one step outside the PS_ range on
    // either side, and must leave every state untouched.
    const struct {
        const char* script;
        int32_t direction;  // the direction whose state is read, -1: all stay released
        int32_t count;
    } rows[] = {
        {"Camera_PanCmd(1, PS_Up)", 0, 1},      {"Camera_PanCmd(0, PS_Up)", 0, 0},
        {"Camera_PanCmd(1, PS_ModDown)", 5, 1}, {"Camera_PanCmd(0, PS_ModDown)", 5, 0},
        {"Camera_PanCmd(1, 6)", -1, 0},         {"Camera_PanCmd(1, -1)", -1, 0},
    };
    for (const auto& row : rows) {
        Run(row.script);
        if (row.direction >= 0) {
            EXPECT_EQ(tuning->panStates[row.direction].count, row.count) << row.script;
        } else {
            // Checks all the directions, because a value out of range could just as well have
            // landed on a neighbouring one.
            for (int32_t d = 0; d < CameraTuning::PanStateCount; ++d)
                EXPECT_EQ(tuning->panStates[d].count, 0) << row.script << " direction " << d;
        }
    }
    if (own)
        CameraTuning::shutdown();
}

// ---- Recorded games --------------------------------------------------------------------------------

TEST_F(LegacyGameMisc, RecorderControlsActOnlyWhileARecordedGamePlays)
{
    universe->setSpeedMultiple(1.0f);
    // Speed and flag carry over between rows. Off and Record leave 1 and false; the three playback
    // calls go 1 to 4, back to 1, and to 4 again. The final Off row starts from 4, so ignoring the
    // call can be told from resetting the speed to 1.
    const struct {
        Recorder::Mode mode;
        const char* script;
        float speed;
        bool fastForward;
    } rows[] = {
        {Recorder::Mode_Off, "RecorderFastForwardToggle()", 1.0f, false},
        {Recorder::Mode_Record, "RecorderFastForwardToggle()", 1.0f, false},
        {Recorder::Mode_Playback, "RecorderFastForwardToggle()", 4.0f, true},
        {Recorder::Mode_Playback, "RecorderFastForwardToggle()", 1.0f, false},
        {Recorder::Mode_Playback, "RecorderFastForwardToggle()", 4.0f, true},
        // Outside a playback the toggle leaves speed and flag alone.
        {Recorder::Mode_Off, "RecorderFastForwardToggle()", 4.0f, true},
    };
    for (const auto& row : rows) {
        Recorder::i()->setMode(row.mode);
        Run(row.script);
        EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), row.speed) << row.script << " in mode " << row.mode;
        EXPECT_EQ(LuaGameMisc::FastForwarding(), row.fastForward) << row.script << " in mode " << row.mode;
    }

    // Whether the playback's next step watches another player (the one watched is put back).
    const auto switchedAtTheNextStep = [] {
        // Runs one update in playback mode and compares the watched player before and after. The
        // mode is switched just for that update, so a request wrongly kept from outside playback
        // would show up here.
        Player* before = universe->getCurrentPlayer();
        const int32_t mode = Recorder::i()->getMode();
        Recorder::i()->setMode(Recorder::Mode_Playback);
        Recorder::i()->updateSwitchPlayer();
        Recorder::i()->setMode(mode);
        const bool switched = universe->getCurrentPlayer() != before;
        // Putting the player back lets the next check start from the same position.
        universe->setCurrentPlayerIndex(before->getPlayerIndex());
        return switched;
    };
    // With a single player a switch could not change who is watched, and the checks below would
    // prove nothing.
    ASSERT_GE(universe->getPlayerCount(), 2u);
    Recorder::i()->setMode(Recorder::Mode_Off);
    Run("RecorderSwitchPlayer()");
    Run("RecorderPauseUniverse(1)");
    EXPECT_FALSE(switchedAtTheNextStep()) << "no request is kept outside playback";
    EXPECT_FALSE(universe->isPaused());
    // From here on the same calls are made during playback, where each has to take effect.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    Run("RecorderSwitchPlayer()");
    EXPECT_TRUE(switchedAtTheNextStep());
    Run("RecorderPauseUniverse(1)");
    EXPECT_TRUE(universe->isPaused());
    Run("RecorderPauseUniverse(0)");
    EXPECT_FALSE(universe->isPaused());
}

// ---- Idle harvesters --------------------------------------------------------------------------------

class LegacyIdleHarvesters : public LegacyGameMisc {
protected:
    void SetUp() override
    {
        LegacyGameMisc::SetUp();
        // Harvesting is given to the Lancer type as a whole, by ability and by resource command
        // data, so all four ships made from it count as harvesters while the Pilot does not.
        ShipType("Lancer")->abilities[AB_Harvest] = true;
        ShipType("Lancer")->setCommandData(LCOMMAND_Resource, new ResourceCommandStaticInfo());
        // The ships are made in index order, so that index matches the order in which the cycle is
        // expected to walk them.
        for (int i = 0; i < 4; ++i) {
            m_ships[i] = MakeShip("Lancer", kOwn);
            ASSERT_NE(m_ships[i], nullptr);
        }
        // A ship that cannot harvest is never in the list, idle or not.
        m_other = MakeShip("Pilot", kOwn);
        ASSERT_NE(m_other, nullptr);
        SetIdle(m_other, true);
    }
    // Sets a ship idle or busy through its squadron's active command; a move command serves as the
    // busy state. The library is thus tested on the command it finds and not on what the ship is
    // physically doing.
    static void SetIdle(Ship* ship, bool idle)
    {
        Squadron* squadron = ship->getSquadron();
        squadron->setActiveCommand(
            new Command(idle ? int32_t(LCOMMAND_Idle) : int32_t(LCOMMAND_Move), squadron, Command::CO_Internal));
    }
    // The index of the ship chosen (-1: none of the four, -2: nothing selected).
    int Chosen()
    {
        // Any count other than one gives -2, several ships included, so a call that added to the
        // selection instead of replacing it would be noticed too.
        const Selection& selected = TheSelector().getSelected();
        if (selected.count() != 1)
            return -2;
        for (int i = 0; i < 4; ++i)
            if (selected[0] == m_ships[i])
                return i;
        return -1;
    }
    Ship* m_ships[4] = {};
    Ship* m_other = nullptr;
};

TEST_F(LegacyIdleHarvesters, TheCycleWalksTheIdleShipsInListOrder)
{
    // Idle: 0, 2, 3 (1 is moving).
    for (int i = 0; i < 4; ++i)
        SetIdle(m_ships[i], i != 1);
    // First the first idle ship, then each next idle one; the last ship of the list leads back to
    // the first idle ship.
    for (int expected : {0, 2, 3, 0, 2}) {
        // After 0 and 2 comes 3, the last ship of the list, and the next call wraps round to 0.
        // Ship 1 is passed over in both rounds. The remembered value is the ship's ID, not its
        // place in the list.
        Run("SelectNextIdleHarvester()");
        EXPECT_EQ(Chosen(), expected);
        EXPECT_EQ(LuaGameMisc::RememberedHarvester(), m_ships[expected]->getID());
    }
}

TEST_F(LegacyIdleHarvesters, WithoutAnIdleShipAfterTheRememberedOneItIsChosenAgain)
{
    // Idle: 0, 1 (2 and 3, the last, are moving).
    for (int i = 0; i < 4; ++i)
        SetIdle(m_ships[i], i < 2);
    // The third call finds ship 1 remembered and nothing idle after it. It does not wrap to 0,
    // because ship 1 is not the last of the list; the wrap in the case above started from the last
    // ship.
    for (int expected : {0, 1, 1}) {
        Run("SelectNextIdleHarvester()");
        EXPECT_EQ(Chosen(), expected);
    }
}

TEST_F(LegacyIdleHarvesters, ARememberedShipNoLongerIdleGivesTheLastIdleShip)
{
    for (int i = 0; i < 4; ++i)
        SetIdle(m_ships[i], true);
    Run("SelectNextIdleHarvester()");
    ASSERT_EQ(Chosen(), 0);
    // Ship 0 busy and ship 3 busy: the remembered ship is not met idle, so the last idle ship (2).
    SetIdle(m_ships[0], false);
    // With ship 3 busy as well, the last idle ship differs from the last ship of the list. Ship 1
    // is idle too, so an answer of 2 also rules out simply taking the first idle one.
    SetIdle(m_ships[3], false);
    Run("SelectNextIdleHarvester()");
    EXPECT_EQ(Chosen(), 2);
}

TEST_F(LegacyIdleHarvesters, NoIdleShipChangesNothing)
{
    for (int i = 0; i < 4; ++i)
        SetIdle(m_ships[i], false);
    Run("SelectNextIdleHarvester()");
    EXPECT_EQ(Chosen(), -2);
    // Zero is the state after a reset: a call that finds no idle ship neither selects nor
    // remembers anything.
    EXPECT_EQ(LuaGameMisc::RememberedHarvester(), 0u);
}

// ---- Control groups ---------------------------------------------------------------------------------

TEST_F(LegacyGameMisc, ControlGroupsLoseTheSelectedShipsOrAllOwnShips)
{
    Ship* own[2] = {MakeShip("Lancer", kOwn), MakeShip("Lancer", kOwn)};
    Ship* enemy = MakeShip("Lancer", kEnemy);
    ASSERT_NE(own[0], nullptr);
    ASSERT_NE(own[1], nullptr);
    ASSERT_NE(enemy, nullptr);
    Selector& selector = TheSelector();
    // Two separate groups are filled with the same ships, so that clearing just one group would be
    // caught.
    for (int32_t group : {1, 4}) {
        selector.addToHotKeyGroup(group, own[0]);
        selector.addToHotKeyGroup(group, own[1]);
    }
    // Only the first ship is selected. The second has to stay in both groups after the first call,
    // and serves as what is left for the second call to remove.
    selector.moveToSelected(own[0]);
    Run("ClearSelectedFromControlGroups()");
    for (int32_t group : {1, 4}) {
        ASSERT_NE(selector.getHotKeyGroup(group), nullptr);
        EXPECT_FALSE(selector.getHotKeyGroup(group)->has(own[0])) << group;
        EXPECT_TRUE(selector.getHotKeyGroup(group)->has(own[1])) << group;
    }
    Run("ClearAllControlGroups()");
    // The second ship was never selected, so empty groups show that this call does not go by the
    // selection.
    for (int32_t group : {1, 4})
        EXPECT_EQ(selector.getHotKeyGroup(group)->count(), 0u) << group;
}

// ---- Build and research menus -------------------------------------------------------------------

TEST_F(LegacyGameMisc, BuildShortcutsDoNothingWithoutAShownBuildMenu)
{
    const char* const keys[] = {"SendBuildOrder(3)", "SendCancelShipOrder()", "SendCancelSubSystemOrder()",
                                "SendPauseShipOrder()", "SendPauseSubSystemOrder()"};
    // No menu at all: nothing to reach.
    for (const char* key : keys)
        Run(key);
    Run("SelectBuildFacility('All')");
    // A menu that is not shown sends nothing, even with a build ship.
    UI::FinalBuildMenu menu("NewBuildMenu");
    // The static now leads to a menu that exists but was never shown, a different reason for
    // refusal than the missing menu above.
    UI::FinalBuildMenu::ms_buildMenu = &menu;
    Ship* builder = MakeShip("Lancer", kOwn);
    ASSERT_NE(builder, nullptr);
    // With a build ship set, the hidden state of the menu is what must keep the orders from going
    // out.
    menu.SetBuildShip(builder->getEntID(), false);
    for (const char* key : keys)
        Run(key);
    EXPECT_TRUE(s_sent.empty());
    EXPECT_FALSE(menu.IsActive());
}

TEST_F(LegacyGameMisc, SelectBuildFacilityOpensTheBuildMenuOrAsksTheShownResearchMenu)
{
    FamilyList& families = FamilyListMgr::instance()->displayFamily;
    families.AddFamily("GAMEMISCFRIGATE");
    // The size before adding is the index the new family will get; it is compared with a lookup by
    // name near the end of the case.
    const int32_t corvette = static_cast<int32_t>(families.size());
    families.AddFamily("GAMEMISCCORVETTE");
    // A hidden build menu is shown (an unloaded one has no facility to select).
    UI::FinalBuildMenu build("NewBuildMenu");
    UI::FinalBuildMenu::ms_buildMenu = &build;
    Run("SelectBuildFacility('All')");
    // The activation is settled by a flush, so it has to come before IsActive is read. The manager
    // is looked up each time because it may not exist.
    if (UI::NewUIScreenManager::i() != nullptr)
        UI::NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(build.IsActive());
    EXPECT_FALSE(build.ShowingAll());

    // A shown research menu takes the shortcut in place of the build menu: the shipped menu, whose
    // facility buttons are named after the display families.
    if (!families.DoesExist("Corvette"))
        families.AddFamily("Corvette");
    const int32_t corvettes = families.GetFamilyIndex("Corvette");
    // Made on the heap, unlike the build menu, and handed to the screen manager by LoadScreen
    // below; the case does not delete it itself.
    auto* research = new UI::NewResearchMenu("NewResearchMenu");
    {
        // The alias that maps "data" to the test data folder lives just as long as this block, so
        // the menu script has to be loaded inside it.
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(research->Load("data:UI\\NewUI\\researchmenu.lua", "NewResearchMenu", true));
    }
    ASSERT_NE(UI::NewUIScreenManager::i(), nullptr);
    // The screen is loaded into the manager before it is activated, and the flush then settles the
    // activation that the next assertion depends on.
    UI::NewUIScreenManager::i()->LoadScreen(research);
    UI::NewUIScreenManager::i()->ActivateScreen(research, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(research->IsActive());
    // Both menus are shown at this point. 'All' turns ShowingAll on, the family without a button
    // leaves it on, and 'Corvette' turns it off and makes that family current. Each step starts
    // from the state the one before it left.
    Run("SelectBuildFacility('All')");
    EXPECT_TRUE(research->ShowingAll());
    Run("SelectBuildFacility('GAMEMISCCORVETTE')");
    EXPECT_TRUE(research->ShowingAll()) << "a family without a facility button changes nothing";
    Run("SelectBuildFacility('Corvette')");
    EXPECT_FALSE(research->ShowingAll());
    EXPECT_EQ(research->CurrentFamily(), static_cast<uint32_t>(corvettes));
    EXPECT_EQ(corvette, families.GetFamilyIndex("GAMEMISCCORVETTE"));
    EXPECT_TRUE(build.IsActive());
    UI::NewUIScreenManager::i()->DeactivateScreen(research);
    // The build menu is a local, so it has to leave the active screens, flush included, before the
    // case ends and destroys it.
    if (UI::NewUIScreenManager::i() != nullptr) {
        UI::NewUIScreenManager::i()->DeactivateScreen(&build);
        UI::NewUIScreenManager::i()->Flush();
    }
}

// ---- Sound and render switches --------------------------------------------------------------------

TEST_F(LegacyGameMisc, SoundSwitchesReachTheSoundManager)
{
    // The sound kit is made only when no sound manager is there yet. Held at case level, it lives
    // until the end and its manager stays valid for all the steps.
    std::unique_ptr<QvTest::KnownSounds> sounds;
    if (SoundManager::i() == nullptr)
        sounds = std::make_unique<QvTest::KnownSounds>();
    ASSERT_NE(SoundManager::i(), nullptr);
    SoundManager& sound = *SoundManager::i();
    // The calls flip a state instead of setting it, so the expected values hold only if both
    // switches start on.
    ASSERT_TRUE(sound.GetMusicEnabled());
    ASSERT_TRUE(sound.GetSpeechEnabled());
    struct Step {
        const char* call;
        bool music, speech;
    };
    // Each step flips one switch and must leave the other alone. From on and on: music goes off,
    // then speech goes off, then music comes back while speech stays off.
    for (const Step& step : {Step{"Sound_ToggleMusic()", false, true}, Step{"Sound_ToggleSpeech()", false, false},
                             Step{"Sound_ToggleMusic()", true, false}}) {
        SCOPED_TRACE(step.call);
        Run(step.call);
        EXPECT_EQ(sound.GetMusicEnabled(), step.music);
        EXPECT_EQ(sound.GetSpeechEnabled(), step.speech);
    }
    // A reload stops every sound that plays and leaves the manager unpaused.
    if (sounds != nullptr) {
        sounds->add("Data:Sound/loop", 1.0f, true);
        PatchID loop;
        ASSERT_TRUE(loop.Load("Data:Sound/loop"));
        const long channel = sound.PlayPatch(loop, -1, nullptr, -1, 0.0f);
        ASSERT_NE(channel, -1);
        Run("Sound_Reload()");
        // At least one stop is asked for and not exactly one, since a reload may stop the same
        // channel more than once.
        EXPECT_GE(QvTest::KnownSounds::Stops(channel), 1);
        EXPECT_FALSE(sound.IsPaused());
    }
    // Speech was left off by the second step above; this last flip turns it back on, so both
    // switches end as they began.
    Run("Sound_ToggleSpeech()");
    EXPECT_TRUE(sound.GetSpeechEnabled());
}

TEST_F(LegacyGameMisc, RenderSwitchesSetTheirValues)
{
    // These switches are global to the program. Their values are kept here and written back at the
    // end of the case.
    const uint8_t greebles = g_renderGreebles;
    const float tolerance = g_greebleTol;
    AutoLOD& lod = AutoLOD::Pass();
    // Pass() is bound by reference above and this is a copy, so the single assignment at the end
    // restores all the settings together.
    const AutoLOD saved = lod;
    Run("toggleGreebles(0)");
    EXPECT_EQ(g_renderGreebles, 0);
    Run("toggleGreebles(1)");
    // Compared with "not 0" because any other value counts as on.
    EXPECT_NE(g_renderGreebles, 0);
    Run("setGreebleTol(0.25)");
    EXPECT_FLOAT_EQ(g_greebleTol, 0.25f);
    Run("LOD_SetEnabled(0)");
    Run("LOD_SetAllowGreebles(0)");
    // The rate is stored as a time per frame: 50 frames a second become 1 / 50 = 0.02 seconds.
    Run("LOD_SetDesiredFPS(50)");
    EXPECT_FALSE(lod.enabled);
    EXPECT_FALSE(lod.allowGreebles);
    EXPECT_FLOAT_EQ(lod.targetFrameTime, 0.02f);
    // A rate of 0 has no finite frame time. The largest float stands in for it, a target that no
    // real frame can exceed.
    Run("LOD_SetDesiredFPS(0)");
    EXPECT_EQ(lod.targetFrameTime, FLT_MAX);
    // The detail options go to the render objects' program-wide tweaks, the light count to the
    // light manager; without a light manager the count goes nowhere.
    const float detail = g_twkDetailLevel;
    const float minimum = g_twkMinLOD;
    Run("setDetailLevel(0.75)");
    Run("setMinLOD(2)");
    EXPECT_FLOAT_EQ(g_twkDetailLevel, 0.75f);
    EXPECT_FLOAT_EQ(g_twkMinLOD, 2.0f);
    g_twkDetailLevel = detail;
    g_twkMinLOD = minimum;
    // The call is first made with no light manager. The new manager must then start at its own 8
    // and not at 3, which shows that the count was not kept for later.
    const bool ownLights = LightManager::i() == nullptr;
    if (ownLights) {
        Run("maxActiveLights(3)");
        ASSERT_TRUE(LightManager::startup());
    }
    ASSERT_NE(LightManager::i(), nullptr);
    const uint32_t lights = LightManager::i()->maxActiveLights();
    if (ownLights) {
        EXPECT_EQ(lights, 8u) << "a new light manager starts at 8";
    }
    // Now that a manager exists, the same call has to reach it.
    Run("maxActiveLights(3)");
    EXPECT_EQ(LightManager::i()->maxActiveLights(), 3u);
    // The earlier count is put back before the manager is shut down, which matters when it was
    // there before this case.
    LightManager::i()->setMaxActiveLights(lights);
    if (ownLights)
        LightManager::shutdown();
    // The statistics monitor's switches are the in-game interface's.
    Run("statMon(1) statMonLog(1)");
    EXPECT_TRUE(muiStatMonShown());
    EXPECT_TRUE(muiStatMonLogged());
    Run("statMon(0) statMonLog(0)");
    EXPECT_FALSE(muiStatMonShown());
    EXPECT_FALSE(muiStatMonLogged());
    // Without a sync checker the level is 0; the switches without an object do nothing.
    EXPECT_EQ(Number("getSyncCheckingLevel()"), 0);
    // No result is read back from these two scripts. What they check is that Run succeeds, meaning
    // that none of the calls raises a Lua error while the objects they would act on are absent.
    Run("setOutOfSync(1) debugRegionMode(1) toggleNavLights(0) toggleNavLights(1) cameraCollision(0)");
    Run("Saga_Reload() Saga_ReloadFile('data:scripts/none.lua') gamemisc_dumprules() showNISDebug(0)");
    g_renderGreebles = greebles;
    g_greebleTol = tolerance;
    lod = saved;
}

}  // namespace
}  // namespace legacy_game_misc
