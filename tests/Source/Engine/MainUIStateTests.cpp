// The facade's enable sets and cursor count, the interface engine's command-mode transitions and
// states, the facade's save preparation and hot-key restore, the selection-priorities file with
// its bad forms (missing, failing, without a mix table, modes and indices out of range), the
// letterbox bars, the sensors thresholds, the subtitle switch, camera motion and the ship command
// list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/WarningLog.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The engine is one object for the whole process, so whatever a test leaves in it would reach the
// next. This fixture resets it on both sides of each test; a test that does not use the fixture
// has to do the same itself.
class MainUIState : public ::testing::Test {
protected:
    // The reference below is bound by its member initialiser before this body runs, so the reset
    // already works on the right engine.
    MainUIState() { ui.reset(); }
    ~MainUIState() override
    {
        // Tests disable single commands, all commands or all right-click modes. Both sets are
        // turned on again here, in the destructor, so that a test stopped half way by an ASSERT
        // still hands on a full set.
        MainUI::i()->enableAllCommands();
        MainUI::i()->enableAllRightClickCommands();
        ui.reset();
    }
    MainUIImpl& ui = *MainUIImpl::i();
};

TEST_F(MainUIState, DisabledIdsCallNothingAndDisablingAllKeepsTheCancelCommand)
{
    MainUI& facade = *MainUI::i();
    // 7 is none of the arguments passed below (1, 2, 3), so an argument stored by mistake shows up
    // as a changed value.
    ui.m_args[0] = ui.m_args[1] = ui.m_args[2] = 7;
    facade.disableCommand(24);
    facade.uiCommand(24, 1, 2, 3);
    EXPECT_EQ(ui.m_args[0], 7) << "a disabled id leaves the stored arguments";
    // These three ids are enabled, so the call goes through and stores its arguments, but neither
    // the state nor the mode moves. The id itself is passed as the first argument, so each round
    // must store a new value: 13, then 42, then 43.
    for (unsigned id : {13u, 42u, 43u}) {
        const int32_t state = ui.getUIState(), mode = ui.getCommandMode();
        facade.uiCommand(id, static_cast<int>(id), 5, 6);
        EXPECT_EQ(ui.m_args[0], static_cast<int32_t>(id)) << "stored";
        EXPECT_EQ(ui.m_args[2], 6);
        EXPECT_EQ(ui.getUIState(), state) << id << " has no handler";
        EXPECT_EQ(ui.getCommandMode(), mode);
    }
    // Ids run from 0 to 47, so 48 is the first one outside. The query answers false for it even
    // though no command is disabled at this point.
    EXPECT_FALSE(facade.isCommandEnabled(48)) << "ids stop at 47";

    // The mode must be something other than normal first, or the return to normal checked below
    // would prove nothing.
    ASSERT_TRUE(ui.commandModeTransition(MUI_CM_Attack, true, false));
    facade.disableAllCommands();
    EXPECT_TRUE(facade.areAllCommandsDisabled());
    // Command 0 is the one that disabling everything leaves on, which is why the loop below starts
    // at 1.
    EXPECT_TRUE(facade.isCommandEnabled(0));
    for (unsigned id = 1; id < 48; ++id)
        EXPECT_FALSE(facade.isCommandEnabled(id)) << id;
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "the mode goes back to normal";
    // A single enabled command is enough to end the all-disabled condition, though the other ids
    // are still off.
    facade.enableCommand(5);
    EXPECT_FALSE(facade.areAllCommandsDisabled());
    // Everything is disabled a second time so that enableAllCommands starts from the full disabled
    // set and not from the one with 5 already on.
    facade.disableAllCommands();
    facade.enableAllCommands();
    EXPECT_FALSE(facade.areAllCommandsDisabled());
    for (unsigned id = 0; id < 48; ++id)
        EXPECT_TRUE(facade.isCommandEnabled(id)) << id;
}

TEST_F(MainUIState, ModeTransitionsRespectTheEnableSetAndKeepTheStickyMode)
{
    MainUI& facade = *MainUI::i();
    // With the mode disabled the transition is refused as a whole: it answers false, the mode
    // stays normal and the sticky flag that was asked for is not set either.
    ui.enableCommandMode(MUI_CM_Guard, false);
    EXPECT_FALSE(ui.commandModeTransition(MUI_CM_Guard, true, true));
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "a disabled mode changes nothing";
    EXPECT_FALSE(ui.isCommandModeSticky());
    ui.enableCommandMode(MUI_CM_Guard, true);

    // Values left over from an earlier order are planted here. A transition that succeeds has to
    // clear both, or the new mode would start with the previous mode's attack key and explicit
    // flag.
    ui.m_specialAttackKey = 3;
    ui.m_explicitCommand = true;
    EXPECT_TRUE(ui.commandModeTransition(MUI_CM_Guard, true, true));
    EXPECT_EQ(ui.m_specialAttackKey, 0);
    EXPECT_FALSE(ui.m_explicitCommand);
    EXPECT_TRUE(ui.isCommandModeForced());
    EXPECT_TRUE(ui.isCommandModeSticky());
    // Going to normal without asking for sticky or forced clears both flags, while the remembered
    // sticky mode is still Guard. The flag and the remembered mode are therefore separate: read
    // the flag to know whether the mode holds now.
    EXPECT_TRUE(ui.commandModeTransition(MUI_CM_Normal, false, false));
    EXPECT_EQ(ui.getStickyMode(), MUI_CM_Guard) << "the sticky mode stays";
    EXPECT_FALSE(ui.isCommandModeSticky()) << "the flag is cleared";
    EXPECT_FALSE(ui.isCommandModeForced());
    // Modes run from 0 to 27, so 28 is the first number past the end and is refused like a
    // disabled mode.
    EXPECT_FALSE(ui.commandModeTransition(28, false, false)) << "no such mode";

    ASSERT_TRUE(ui.commandModeTransition(MUI_CM_Attack, false, false));
    // Disabling the right-click commands takes the normal mode out of the enabled set as well. A
    // fall back to normal is itself a transition, so it is refused and Attack stays, both here and
    // in the resetCommand that follows.
    facade.disableAllRightClickCommands();
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Attack) << "the normal mode is disabled too: nothing changes";
    facade.resetCommand();
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Attack);
    // Once the modes are enabled again the same resetCommand succeeds, which shows that the enable
    // set alone was holding the mode.
    facade.enableAllRightClickCommands();
    facade.resetCommand();
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal);
}

TEST_F(MainUIState, TheMineStateHidesTheCursorOnceAndTheCountIsNotClamped)
{
    // The count is a plain number that the state machine and outside callers both change, so each
    // hide has to be matched by its own release. The first half checks the state machine's pair,
    // the second half the calls themselves.
    MainUI& facade = *MainUI::i();
    EXPECT_EQ(facade.getCursorHideCount(), 0);
    ui.setUIState(MUI_MineRadiusState);
    EXPECT_EQ(facade.getCursorHideCount(), 1);
    ui.setUIState(MUI_MineRadiusState);
    EXPECT_EQ(facade.getCursorHideCount(), 1) << "staying in the state hides nothing more";
    // Leaving the mine state for another disc state releases the cursor just as going back to
    // normal would.
    ui.setUIState(MUI_MoveState);
    EXPECT_EQ(facade.getCursorHideCount(), 0);
    ui.setUIState(MUI_NormalState);

    // The two calls do not mirror each other. After two hides one showCursor(true) brings the
    // count to 0, hideCursor(false) then takes it to -1, and showCursor(false) brings it from -1
    // to 1. The order of these calls therefore matters to the values checked.
    facade.hideCursor(true);
    facade.hideCursor(true);
    facade.showCursor(true);
    EXPECT_EQ(facade.getCursorHideCount(), 0);
    facade.hideCursor(false);
    EXPECT_EQ(facade.getCursorHideCount(), -1) << "not clamped";
    facade.showCursor(false);
    EXPECT_EQ(facade.getCursorHideCount(), 1);
    facade.showCursor(true);
}

class MainUIGame : public MainUIState {
protected:
    // The lists let go of the ships before the world goes.
    ~MainUIGame() override { ui.reset(); }
    // Built after the base constructor has reset the engine and destroyed before the base
    // destructor runs. The reset in the base would therefore come too late to drop ship pointers,
    // hence the extra one above. The tests spawn ships for players 0 and 1.
    SimKit::World world{2};
};

TEST_F(MainUIGame, HotKeysComeBackFromTheMarksOfGroupsOneToNineteen)
{
    Ship* ship = SimKit::spawnShip(0, vector3::zero);
    Ship* enemy = SimKit::spawnShip(1, vector3(100, 0, 0));
    // 1 and 19 are the two ends of the range that is restored, and 20 is the first group beyond
    // it.
    for (int32_t group : {1, 19, 20})
        ship->setInGroup(group, true);
    // The enemy carries a mark in a group the player's own ship is not in. If the restore ignored
    // ownership, group 2 would hold the enemy and the check below would fail.
    enemy->setInGroup(2, true);
    MainUI::i()->restoreLocalPlayerHotkeys();
    EXPECT_TRUE(ui.m_selector.getHotKeyGroup(1)->has(ship));
    EXPECT_TRUE(ui.m_selector.getHotKeyGroup(19)->has(ship));
    EXPECT_TRUE(ui.m_selector.getHotKeyGroup(20)->empty()) << "group 20 is not restored";
    EXPECT_TRUE(ui.m_selector.getHotKeyGroup(2)->empty()) << "only the current player's";

    // A save empties the selector, except under the multiplayer rules.
    ui.m_selector.addToSelected(ship, true);
    EXPECT_TRUE(muiSavePrepare(nullptr, SaveType{}));
    EXPECT_TRUE(ui.m_selector.getSelected().empty());
    // The ship keeps its own selected mark apart from the selector's list, so both must be cleared
    // together. A mark left behind would show a ship as selected that no list holds.
    EXPECT_FALSE(ship->isSelected());
    EXPECT_TRUE(muiRestorePrepare(nullptr));
}

TEST(MainUIMultiplayer, ASaveUnderTheMultiplayerRulesKeepsTheSelection)
{
    // The rules flag has to be given when the world is made, so this test builds its own world
    // instead of using the fixture and does the fixture's resets by hand.
    SimKit::World world{2, GameSettings::RF_MULTIPLAYER};
    MainUIImpl& ui = *MainUIImpl::i();
    ui.reset();
    Ship* ship = SimKit::spawnShip(0, vector3::zero);
    ui.m_selector.addToSelected(ship, true);
    EXPECT_TRUE(muiSavePrepare(nullptr, SaveType{}));
    EXPECT_TRUE(ui.m_selector.getSelected().has(ship));
    // The selection was kept on purpose, so the selector still holds the ship. It must let go
    // before the world is destroyed at the end of this scope.
    ui.reset();
}

// ---- The selection-priorities file ---------------------------------------------------------

class SelectionPrioritiesFile : public MainUIState {
protected:
    // Writes the text to a real file and reads it back through the alias, so the parser takes the
    // same path as for a game file. The name is the same each time, so a later call replaces the
    // earlier text. The answer is the parser's own.
    bool Parse(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "SelectionPriorities.lua", text);
        return ui.parseSelectionPriorities("selprio:SelectionPriorities.lua");
    }
    QvTest::TempDir m_folder;
    // Must be declared after the folder: its initialiser uses the folder's path, and in
    // destruction the alias goes first, while the folder is still there.
    QvTest::AliasFolder m_alias{"selprio", m_folder.Path()};
};

TEST_F(SelectionPrioritiesFile, TheFileSeesTheNamesAndEntriesContinueTheirMode)
{
    // Each pair is an index and the factor to write there. With Cloud at 14, the first entry puts
    // 2 into byType[14] of mode 25, the custom mode. The second entry names no mode, so its 4 goes
    // to mode 25 too. The strings inside the lists are deliberate: a value of the wrong kind is
    // what ends the walk.
    ASSERT_TRUE(Parse(R"(
        MouseOverMix = { depthLogMax = 10 }
        BandBoxMix = { priorityMin = 0.75 }
        MouseOverPriorities = {
            { mode = MUI_CM_Custom, byType = { EntType_Cloud, 2 }, byOwner = { SOS_Neutral, 3 } },
            { byAbility = { AB_Custom, 4 } },
            { mode = MUI_CM_Attack, byAbility = { NUMBER_AbilityType - 1, 5 } },
            "the walk ends here",
            { mode = MUI_CM_Guard, byType = { 0, 9 } },
        }
        BandBoxPriorities = {
            { byType = { EntType_Ship, 7 } },
            { mode = 40, byType = { EntType_Ship, 8 } },
            { mode = MUI_CM_Normal, byType = { EntType_SubSystem, 0.5 } },
        }
        ModeOrder = { MUI_CM_Attack, MUI_CM_Normal, "stop", MUI_CM_Guard }
        Seen = { AB_Lights, AB_Custom, MUI_CM_Custom, SOS_NumberStatuses, NUMBER_DetermEntTypes }
    )"));
    EXPECT_EQ(ui.m_mouseOverMix.depthLogMax, 10.0f);
    // The file's mouse-over mix gives depthLogMax only. A field it leaves out keeps its default,
    // here 0.9.
    EXPECT_EQ(ui.m_mouseOverMix.priorityMin, 0.9f);
    EXPECT_EQ(ui.m_bandBoxMix.priorityMin, 0.75f);
    EXPECT_EQ(ui.m_mouseOverPriorities[25].byType[14], 2.0f);
    EXPECT_EQ(ui.m_mouseOverPriorities[25].byOwner[3], 3.0f);
    EXPECT_EQ(ui.m_mouseOverPriorities[25].byAbility[31], 4.0f) << "an entry without a mode continues the last";
    // NUMBER_AbilityType - 1 is worked out by the script itself and comes to 32, the last valid
    // ability index.
    EXPECT_EQ(ui.m_mouseOverPriorities[1].byAbility[32], 5.0f);
    // The Guard entry after the string would have written 9. The untouched factor of 1 shows that
    // the walk stopped there and did not merely skip the string.
    EXPECT_EQ(ui.m_mouseOverPriorities[5].byType[0], 1.0f) << "entries after a non-table are not read";
    // There is no earlier mode for the first entry to continue, so its 7 goes nowhere, and in
    // particular not to mode 0.
    EXPECT_EQ(ui.m_bandBoxPriorities[0].byType[0], 1.0f) << "a first entry without a mode is skipped";
    // This comes from the third entry, after the one with mode 40. A mode out of range therefore
    // drops its own entry and lets the walk go on, unlike a value that is not a table.
    EXPECT_EQ(ui.m_bandBoxPriorities[0].byType[9], 0.5f);
    // All the rules are searched, because a wrongly clamped or wrapped mode could have put the 8
    // into a rule other than the one expected.
    for (const Selector::PriorityModifiers& rule : ui.m_bandBoxPriorities)
        EXPECT_NE(rule.byType[0], 8.0f) << "a mode outside 0 to 27 is never written";
    // The order list ends at its first value that is not a number, so the Guard after the string
    // is not taken.
    EXPECT_EQ(ui.m_modeOrder, (std::vector<int32_t>{MUI_CM_Attack, MUI_CM_Normal}));
}

// Each ability the file names is read at its own number; 30 and 32 have no name there, so the
// file cannot reach them by one. An entry per ability writes 2 when its name gives its number, 3
// when the name is not there.
TEST_F(SelectionPrioritiesFile, EveryAbilityButThirtyAndThirtyTwoHasItsName)
{
    // The name goes into the script as text while the number comes from the C++ enumeration. The
    // two can drift apart without a compile error, and this table is what catches it.
    const struct {
        const char* name;
        int32_t ability;
        bool named;
    } rows[] = {
        {"AB_None", AB_None, true},
        {"AB_Move", AB_Move, true},
        {"AB_Attack", AB_Attack, true},
        {"AB_Guard", AB_Guard, true},
        {"AB_Repair", AB_Repair, true},
        {"AB_Cloak", AB_Cloak, true},
        {"AB_Harvest", AB_Harvest, true},
        {"AB_Mine", AB_Mine, true},
        {"AB_Capture", AB_Capture, true},
        {"AB_Dock", AB_Dock, true},
        {"AB_AcceptDocking", AB_AcceptDocking, true},
        {"AB_Builder", AB_Builder, true},
        {"AB_Stop", AB_Stop, true},
        {"AB_Hyperspace", AB_Hyperspace, true},
        {"AB_Parade", AB_Parade, true},
        {"AB_FormHyperspaceGate", AB_FormHyperspaceGate, true},
        {"AB_HyperspaceViaGate", AB_HyperspaceViaGate, true},
        {"AB_SensorPing", AB_SensorPing, true},
        {"AB_SpecialAttack", AB_SpecialAttack, true},
        {"AB_Retire", AB_Retire, true},
        {"AB_DefenseField", AB_DefenseField, true},
        {"AB_DefenseFieldShield", AB_DefenseFieldShield, true},
        {"AB_HyperspaceInhibitor", AB_HyperspaceInhibitor, true},
        {"AB_Salvage", AB_Salvage, true},
        {"AB_Scuttle", AB_Scuttle, true},
        {"AB_UseSpecialWeaponsInNormalAttack", AB_UseSpecialWeaponsInNormalAttack, true},
        {"AB_Steering", AB_Steering, true},
        {"AB_Targeting", AB_Targeting, true},
        {"AB_Sensors", AB_Sensors, true},
        {"AB_Lights", AB_Lights, true},
        {"AB_SalCap", AB_SalCap, false},
        {"AB_Custom", AB_Custom, true},
        {"AB_Kamikaze", AB_Kamikaze, false},
    };
    std::string text = "MouseOverMix = {}\nBandBoxMix = {}\nMouseOverPriorities = {\n";
    for (const auto& row : rows) {
        const std::string number = std::to_string(row.ability);
        // For AB_Custom this gives "byAbility = { 31, (AB_Custom == 31) and 2 or 3 }", which
        // writes 2. AB_SalCap is not defined in the script, so it is nil, the comparison with its
        // number is false and 3 is written. The index is always the plain number, so the result
        // lands in the right place even when the name is missing.
        text += "  { mode = MUI_CM_Normal, byAbility = { " + number + ", (" + row.name + " == " + number +
                ") and 2 or 3 } },\n";
    }
    text += "}\n";
    ASSERT_TRUE(Parse(text));
    // An ability added to the enumeration without a row here fails at this line, where it would
    // otherwise go unchecked.
    EXPECT_EQ(std::size(rows), static_cast<size_t>(AB_Count));
    for (const auto& row : rows)
        EXPECT_EQ(ui.m_mouseOverPriorities[MUI_CM_Normal].byAbility[row.ability], row.named ? 2.0f : 3.0f) << row.name;
}

using QvTest::WarningLog;

TEST_F(SelectionPrioritiesFile, BadFilesKeepTheDefaults)
{
    // Stands before the first parse, so that the warnings of the rows below are there to be asked
    // for.
    WarningLog warnings;
    // Two kinds of failure are told apart. A script that does not run, or that lacks either mix
    // table, is refused and Parse answers false. A bad index costs only its entry. The indices are
    // the first ones past each end: 28 for modes, 4 for owners, 15 for types, 33 for abilities,
    // and -1 below the start.
    struct Row {
        const char* what;
        const char* text;
        // The file is read, the entry at fault left out.
        bool read;
    } rows[] = {
        {"fails", "MouseOverMix = { depthLogMax = ", false},
        {"no band-box mix", "MouseOverMix = { depthLogMax = 10 }", false},
        {"no mix at all", "ModeOrder = { MUI_CM_Attack }", false},
        {"a mode out of range", "MouseOverMix = {} BandBoxMix = {} MouseOverPriorities = { { mode = 28 } }", true},
        {"an owner index out of range",
         "MouseOverMix = {} BandBoxMix = {} BandBoxPriorities = { { mode = 0, byOwner = { 4, 2 } } }", true},
        {"a type index out of range",
         "MouseOverMix = {} BandBoxMix = {} BandBoxPriorities = { { mode = 0, byType = { 15, 2 } } }", true},
        {"an ability index out of range",
         "MouseOverMix = {} BandBoxMix = {} BandBoxPriorities = { { mode = 0, byAbility = { 33, 2 } } }", true},
        {"a negative index",
         "MouseOverMix = {} BandBoxMix = {} BandBoxPriorities = { { mode = 0, byType = { -1, 2 } } }", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Parse(row.text), row.read) << row.what;
        EXPECT_TRUE(WarningLog::Names("selprio:SelectionPriorities.lua")) << row.what << ": reported naming the file";
        // The row without a band-box mix does give depthLogMax = 10, yet 6 remains: a refused file
        // must not leave half of itself behind.
        EXPECT_EQ(ui.m_mouseOverMix.depthLogMax, 6.0f) << row.what;
        // The row with no mix at all names Attack in its order. That is not taken either, and the
        // order is the normal mode alone.
        EXPECT_EQ(ui.m_modeOrder, std::vector<int32_t>{MUI_CM_Normal}) << row.what << ": the normal mode";
        // 1 is the neutral default factor. The faulty entries all try to write 2, so a 2 that
        // landed in a neighbouring array or mode would break one of these three checks.
        for (const Selector::PriorityModifiers& rule : ui.m_bandBoxPriorities) {
            EXPECT_TRUE(std::all_of(std::begin(rule.byType), std::end(rule.byType), [](float v) { return v == 1.0f; }) &&
                        std::all_of(std::begin(rule.byOwner), std::end(rule.byOwner), [](float v) { return v == 1.0f; }) &&
                        std::all_of(std::begin(rule.byAbility), std::end(rule.byAbility), [](float v) { return v == 1.0f; }))
                << row.what << ": nothing at fault is written";
        }
    }
    // A missing file takes the same way out as a refused one: false, a warning with the name, and
    // an order that still holds the normal mode.
    EXPECT_FALSE(ui.parseSelectionPriorities("selprio:Missing.lua"));
    EXPECT_TRUE(WarningLog::Names("selprio:Missing.lua"));
    EXPECT_EQ(ui.m_modeOrder, std::vector<int32_t>{MUI_CM_Normal});
    // Two empty mix tables are the least a file needs to be accepted. The priorities and the mode
    // order are optional.
    ASSERT_TRUE(Parse("MouseOverMix = {} BandBoxMix = {}"));
    EXPECT_EQ(ui.m_modeOrder, std::vector<int32_t>{MUI_CM_Normal}) << "no mode order: the normal mode";
}

}  // namespace

namespace {

TEST_F(MainUIState, TurningTheInterfaceOffAndOnRestoresItsOwnSwitchesOnly)
{
    MainUI& facade = *MainUI::i();
    MainUIImpl::Switches& s = ui.m_switches;
    // These five are set off by hand first, to see which of them the interface switch brings back.
    // Mouse selection and the right click come back on; the other three keep what was set here.
    facade.enableMouseSelection(false);
    facade.enableClickRight(false);
    facade.enableMouseOver(false);
    facade.enableRightClickMenu(false);
    facade.enablePanning(false);
    // Turning the interface off and on does not remember single disabled commands: 9 is enabled
    // again afterwards with all the others.
    facade.disableCommand(9);
    facade.enableMainUI(false);
    EXPECT_FALSE(facade.isMainUIEnabled());
    EXPECT_TRUE(facade.areAllCommandsDisabled());
    // Disabling the interface reaches the command modes as well as the commands, so a transition
    // to Attack would be refused now.
    EXPECT_FALSE(ui.isCommandModeEnabled(MUI_CM_Attack));
    EXPECT_FALSE(s.drawGUI);
    EXPECT_FALSE(s.dragLeft);
    // This is not a restore of the earlier values. It turns on every command, every mode and the
    // seven switches checked below, whatever they were before.
    facade.enableMainUI(true);
    for (unsigned id = 0; id < 48; ++id)
        EXPECT_TRUE(facade.isCommandEnabled(id)) << id;
    for (int32_t mode = 0; mode < 28; ++mode)
        EXPECT_TRUE(ui.isCommandModeEnabled(mode)) << mode;
    EXPECT_FALSE(facade.areAllCommandsDisabled());
    for (bool on : {s.mouseSelection, s.drawGUI, s.clickLeft, s.clickRight, s.clickMiddle, s.dragLeft, s.dragRight})
        EXPECT_TRUE(on);
    EXPECT_FALSE(s.mouseOver) << "mouse-over keeps its value";
    EXPECT_FALSE(s.rightClickMenu) << "the order menu keeps its value";
    EXPECT_FALSE(facade.isPanningEnabled()) << "panning keeps its value";
    // Turned on by hand, since enabling the interface has just been shown not to do it.
    facade.enableMouseOver(true);
    facade.enableRightClickMenu(true);
    facade.enablePanning(true);
}

}  // namespace

namespace {

// The display's sub-views replaced for one test: an interface view over the whole display, then
// the scene's left and right halves; the cursor where the test puts it.
class SubviewLayout {
public:
    // Keeps a copy of the display's shared sub-view data before replacing it. The order of the
    // three views is part of the contract with the test, which expects index 1 for the left half
    // and 2 for the right.
    SubviewLayout()
    {
        subviewWS& ws = gG3WS.subviews;
        m_views = ws.views;
        m_active = ws.activeList;
        m_mask = ws.passMask;
        ws.views.assign(3, subviewStub());
        // The four numbers are the left and right edges followed by the two vertical ones, all as
        // shares of the display. {0.5, 1.0, 0.0, 1.0} is therefore the right half at full height.
        const struct {
            int32_t mask;
            float normalised[4];
        } layout[3] = {{SUBVIEW_Interface, {0.0f, 1.0f, 0.0f, 1.0f}},
                       {SUBVIEW_Scene, {0.0f, 0.5f, 0.0f, 1.0f}},
                       {SUBVIEW_Scene, {0.5f, 1.0f, 0.0f, 1.0f}}};
        for (int i = 0; i < 3; ++i) {
            ws.views[static_cast<size_t>(i)].mask = layout[i].mask;
            std::copy(layout[i].normalised, layout[i].normalised + 4, ws.views[static_cast<size_t>(i)].normalised);
        }
        // Forces the active list to be made again for the new views.
        ws.passMask = -1;
        // Leaves the interface mask in force. The test later checks that locking a scene sub-view,
        // which is in a different mask, has not left another one behind.
        GFX_subviewsApplyMask(SUBVIEW_Interface);
        m_previousCursor = MainUIImpl::s_cursorPosition;
        // The hook is a plain function pointer, so the lambda cannot capture anything. That is why
        // the cursor's position lives in static members.
        MainUIImpl::s_cursorPosition = [](float& x, float& y) {
            x = s_x;
            y = s_y;
            return true;
        };
    }
    // The hook goes back first, then the views with the active list and the mask that belonged to
    // them. The three are written straight back as one saved set, since an active list holds good
    // only for the views and mask it was made from.
    ~SubviewLayout()
    {
        MainUIImpl::s_cursorPosition = m_previousCursor;
        subviewWS& ws = gG3WS.subviews;
        ws.views = m_views;
        ws.activeList = m_active;
        ws.passMask = m_mask;
    }
    static void Cursor(float x, float y)
    {
        s_x = x;
        s_y = y;
    }

private:
    // Shared by all objects of the class and kept from one to the next, so a test should place the
    // cursor before it relies on it.
    static inline float s_x = 0.5f, s_y = 0.5f;
    std::vector<subviewStub> m_views;
    std::vector<int32_t> m_active;
    int32_t m_mask = 0;
    bool (*m_previousCursor)(float&, float&) = nullptr;
};

TEST_F(MainUIState, StatesOtherThanSelectionLockTheScenesSubviewUnderTheCursor)
{
    SubviewLayout layout;
    // The index is the sub-view's place in the list and left is its left edge. With the cursor at
    // 0.75 the right half, 0.5 to 1.0, is hit, so the index is 2, m_viewLock[0] is 0.5 and
    // m_viewLock[2] is 1.0.
    struct Row {
        const char* what;
        float x;
        int32_t state;
        int32_t index;
        float left;
    } rows[] = {
        {"the right half", 0.75f, MUI_MoveState, 2, 0.5f},
        {"the left half", 0.25f, MUI_WaypointState, 1, 0.0f},
        {"the band box", 0.6f, MUI_SelectionState, 2, 0.5f},
    };
    for (const Row& row : rows) {
        // The cursor has to be in place before the state changes, because the sub-view is picked
        // at the moment normal is left.
        SubviewLayout::Cursor(row.x, 0.5f);
        ui.setUIState(row.state);
        EXPECT_EQ(ui.m_viewLockIndex, row.index) << row.what;
        EXPECT_EQ(ui.m_viewLock[0], row.left) << row.what;
        EXPECT_EQ(ui.m_viewLock[2], row.left + 0.5f) << row.what;
        EXPECT_EQ(GFX_subviewsGetMask(), SUBVIEW_Interface) << row.what << ": the mask is given back";
        // The cursor moving on to the other half keeps the sub-view while the state lasts.
        SubviewLayout::Cursor(1.0f - row.x, 0.5f);
        // Going from one state to another that also locks does not pick again. For the first row
        // the cursor is now at 0.25, over the left half, and the index is still 2.
        ui.setUIState(MUI_HyperspaceState);
        EXPECT_EQ(ui.m_viewLockIndex, row.index) << row.what << ": held";
        // Only normal releases the lock. The index goes to -1 and the edges to the whole screen,
        // while the last index is saved apart.
        ui.setUIState(MUI_NormalState);
        EXPECT_EQ(ui.m_viewLockIndex, -1) << row.what;
        EXPECT_EQ(ui.m_viewLock[2], 1.0f) << row.what << ": the whole screen again";
        EXPECT_EQ(ui.m_savedViewLockIndex, row.index) << row.what << ": kept as the last one left";
    }
}

TEST_F(MainUIState, TheDiscSoundsFollowItsStates)
{
    // The counts are running totals since the reset, so the rows depend on their order. The move,
    // mine and temporary waypoint states show the disc; normal, waypoint and selection do not.
    // Entering the temporary waypoint state from the waypoint state takes on from 2 to 3, and
    // going back takes off from 1 to 2.
    struct Row {
        int32_t state;
        uint32_t on, off;
    } rows[] = {
        {MUI_MoveState, 1, 0},
        // From one disc state to another: the disc's sound again, no off sound.
        {MUI_MineRadiusState, 2, 0},
        {MUI_NormalState, 2, 1},
        {MUI_WaypointState, 2, 1},
        {MUI_TempWaypointState, 3, 1},
        {MUI_WaypointState, 3, 2},
        {MUI_NormalState, 3, 2},
        {MUI_SelectionState, 3, 2},
    };
    for (const Row& row : rows) {
        ui.setUIState(row.state);
        EXPECT_EQ(ui.m_soundsPlayed[MainUIImpl::SoundDiscOn], row.on) << row.state;
        EXPECT_EQ(ui.m_soundsPlayed[MainUIImpl::SoundDiscOff], row.off) << row.state;
    }
    // The mine state was left for normal in the third row, so the one hide it made has been undone
    // by now.
    EXPECT_EQ(MainUI::i()->getCursorHideCount(), 0) << "the mine state gave the cursor back";
}

TEST_F(MainUIState, TheFadeMovesHoldsAndIsTakenBack)
{
    MainUI& facade = *MainUI::i();
    // The answer means "nothing left to do", not "started". A caller can therefore keep asking
    // until it gets true.
    EXPECT_TRUE(facade.fadeBack()) << "no fade: nothing to take back";
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeNone);

    // Fades to a level of 1 over 2 seconds. Eight frames of a quarter second make exactly that
    // time, and quarters add up without rounding, so the level can be compared exactly.
    facade.fadeOut(1.0f, 2.0f);
    int ended = 0;
    for (int frame = 0; frame < 8; ++frame)
        ended += ui.fadeUpdate(0.25f) ? 1 : 0;
    EXPECT_EQ(ui.m_fadeLevel, 1.0f);
    EXPECT_EQ(ended, 1) << "the end is reported once";
    // A finished fade is held and does not drop back to none, so the screen stays dark until
    // something takes it back or sets it.
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeHeld);

    // Taking it back: down to clear over half a second, then nothing left to take back.
    EXPECT_FALSE(facade.fadeBack());
    EXPECT_FALSE(ui.fadeUpdate(0.25f));
    EXPECT_NEAR(facade.getFade(), 0.5f, 1e-6f);
    EXPECT_TRUE(ui.fadeUpdate(0.25f));
    EXPECT_EQ(facade.getFade(), 0.0f);
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeHeld) << "held at clear";
    EXPECT_TRUE(facade.fadeBack()) << "a fade held at clear has nothing left to take back";

    // A duration of 0 must not be divided by. The level does not change in the call itself but in
    // the next update, whatever time that update is given.
    facade.fadeOut(0.5f, 0.0f);
    EXPECT_TRUE(ui.fadeUpdate(0.016f)) << "a fade of no time jumps at the next update";
    EXPECT_EQ(ui.m_fadeLevel, 0.5f);
    // Unlike a fade that ends at clear and is held there, setting the level to 0 leaves no fade at
    // all, so the next update has no end to report.
    facade.fadeSet(0.0f);
    EXPECT_FALSE(ui.fadeUpdate(0.016f));
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeNone) << "fadeSet(0) stops it at once";
}

// Not under the fixture: the engine it holds goes with the release.
TEST(MainUIFacade, TheFacadeOwnsTheSelectorTheDiscAndTheEngine)
{
    MainUI& facade = *MainUI::i();
    MainUIImpl& ui = *MainUIImpl::i();
    // The engine works on the facade's own selector and disc, not on copies. A selection made
    // through either is seen by both.
    EXPECT_EQ(&ui.m_selector, &facade.selector());
    EXPECT_EQ(&ui.m_movepad, &facade.movepad());
    facade.enableRender(false);
    // Drawing is called with rendering switched off, so the call must return without turning the
    // switch on again.
    facade.drawMainScreen();
    EXPECT_FALSE(facade.isRenderEnabled());
    facade.enableRender(true);
    // Made again after a release: a new engine with every command and mode enabled and its
    // switches on.
    MainUI::release();
    // Has to be asked before the next line, since asking for the instance makes it.
    EXPECT_FALSE(MainUI::isCreated());
    // From here on only the new reference may be used. The earlier facade and ui refer to the
    // objects that were released.
    MainUIImpl& fresh = *MainUIImpl::i();
    EXPECT_TRUE(MainUI::isCreated());
    EXPECT_EQ(fresh.getUIState(), MUI_NormalState);
    // A new engine starts in the normal state without going through a transition that would count
    // a sound.
    EXPECT_EQ(fresh.m_soundsPlayed[MainUIImpl::SoundDiscOn], 0u) << "made without a sound";
    for (unsigned id = 0; id < 48; ++id)
        EXPECT_TRUE(MainUI::i()->isCommandEnabled(id)) << id;
    EXPECT_TRUE(fresh.m_switches.mouseSelection && fresh.m_switches.dragRight && fresh.m_switches.clickMiddle);
    EXPECT_EQ(&fresh.m_selector, &MainUI::i()->selector());
}

}  // namespace

namespace {

// The capture bit needs every selected ship; the others any one.
TEST_F(MainUIGame, TheAbilityBitsFollowTheSelection)
{
    // A type that has the orders of every ability the bits stand for; each ship is then given
    // only some of them.
    ShipStatic* type = SimKit::flyerRecord("ABLE_SHIP", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    SimKit::ableToMove(type, true);
    // An ability set on a ship is not the whole condition: its type must also have the order. The
    // records are added for the type once, so that the abilities given to each ship alone decide
    // the bits.
    for (CommandType kind : {COMMAND_Guard, COMMAND_Repair, COMMAND_Capture, COMMAND_Resource, COMMAND_HyperspaceViaGate,
                             COMMAND_FormHyperspaceGate, COMMAND_Salvage, COMMAND_SalCap, COMMAND_Custom})
        type->commandData[kind] = SimKit::commandRecord(kind);
    Ship* a = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "ABLE_SHIP");
    Ship* b = SimKit::spawnShip(0, vector3(100, 0, 0), vector3::zero, nullptr, "ABLE_SHIP");
    // Clears all 33 abilities before setting the listed ones, so a row starts with nothing left
    // from the row before it.
    auto Give = [](Ship* ship, const std::vector<int32_t>& abilities) {
        for (int32_t ability = 0; ability < 33; ++ability)
            ship->setAbilityActive(ability, false);
        for (int32_t ability : abilities)
            ship->setAbilityActive(ability, true);
    };
    // The dock bit is taken out of the comparison. Every other bit has to match exactly, so a bit
    // set in excess fails as much as a missing one.
    const uint32_t notDock = ~static_cast<uint32_t>(MainUIImpl::AbDock);
    // In "one captures" the first ship can capture and the second can only guard. Capture needs
    // both, so its bit is off; guard needs one, so its bit is on. With the first ship alone in the
    // next row the same ability gives the capture bit.
    struct Row {
        const char* what;
        std::vector<int32_t> first, second;
        bool both;
        uint32_t bits;
    } rows[] = {
        {"both capture", {AB_Capture, AB_Attack}, {AB_Capture}, true, MainUIImpl::AbCapture | MainUIImpl::AbAttack},
        {"one captures", {AB_Capture}, {AB_Guard}, true, MainUIImpl::AbGuard},
        {"the one selected captures", {AB_Capture}, {}, false, MainUIImpl::AbCapture},
        {"the rest",
         {AB_Repair, AB_Harvest, AB_HyperspaceViaGate},
         {AB_FormHyperspaceGate, AB_Salvage, AB_SalCap, AB_Custom},
         true,
         MainUIImpl::AbRepair | MainUIImpl::AbHarvest | MainUIImpl::AbHyperspaceViaGate | MainUIImpl::AbFormGate |
             MainUIImpl::AbSalvage | MainUIImpl::AbSalCap | MainUIImpl::AbCustom},
    };
    for (const Row& row : rows) {
        Give(a, row.first);
        Give(b, row.second);
        // The abilities are given before the ships are selected, because a change of the selection
        // is what makes the bits be worked out again. Clearing first also shows that an empty
        // selection gives no bits, even for a rule that asks for every ship.
        ui.m_selector.clearSelected();
        EXPECT_EQ(ui.getAbilityBits(), 0u) << row.what << ": nothing selected";
        // The engine observes the selection: adding recomputes the bits.
        ui.m_selector.addToSelected(a, true);
        if (row.both)
            ui.m_selector.addToSelected(b, true);
        EXPECT_EQ(ui.getAbilityBits() & notDock, row.bits) << row.what;
    }
    ui.m_selector.clearSelected();
    Give(a, {});
    Give(b, {});
}

}  // namespace

namespace {

// Saves the world into memory and returns the bytes for comparison. The steps run in this order
// and stop at the first that fails; the result is then an empty string, without endSaving. Callers
// must check for that, since two failed saves would compare as equal.
std::string DeterministicSave()
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Deterministic);
    if (!data.createIDMap(SaveType_Deterministic) || !Universe::Save(&data, SaveType_Deterministic) ||
        !data.saveObjectDatabase(SaveType_Deterministic))
        return {};
    data.endSaving();
    return SimKit::bytesOf(data);
}

// Selections, their marks, hot-key groups and a ship's current group are what this machine shows:
// the digest and a deterministic save are the same with them as without.
TEST_F(MainUIGame, SelectionsAndGroupsNeverReachTheDigestOrADeterministicSave)
{
    Ship* ship = SimKit::spawnShip(0, vector3::zero);
    Ship* enemy = SimKit::spawnShip(1, vector3(100, 0, 0));
    // Both references are taken before anything is selected; the same world is measured again at
    // the end with no simulation step between.
    const uint64_t digest = SimKit::digest(*universe);
    const std::string saved = DeterministicSave();
    // Without this check a save that fails both times would pass the comparison at the end.
    ASSERT_FALSE(saved.empty());
    // Touches each kind of local state in turn: the player's selection, the selection of a ship
    // that cannot be controlled, hot-key groups for both owners, and the mouse-over list and mark.
    ui.m_selector.addToSelected(ship, true);
    ui.m_selector.addToSelectedUncontrollable(enemy);
    ui.m_selector.addToHotKeyGroup(3, ship);
    ui.m_selector.addToHotKeyGroup(7, enemy);
    ui.m_selector.addMouseOverEnt(enemy);
    enemy->setMouseOver(true);
    // Proves that the ship itself really carries a group now. Otherwise the equal digests below
    // could simply mean that nothing had changed.
    ASSERT_EQ(ship->getDisplayedHotkeyGroup(), 3);
    EXPECT_EQ(SimKit::digest(*universe), digest);
    EXPECT_EQ(DeterministicSave(), saved);
}

}  // namespace

namespace {

// The window the letterbox measures its bars by, for one test.
class WindowOfSize {
public:
    // The size is kept in statics because the hook is a plain function pointer and the lambda
    // cannot capture. Two objects alive at once would share one size, so they must not be nested.
    WindowOfSize(int width, int height)
    {
        s_width = width;
        s_height = height;
        m_previous = MainUIImpl::s_windowSize;
        MainUIImpl::s_windowSize = [](int& w, int& h) {
            w = s_width;
            h = s_height;
            return true;
        };
    }
    // Gives the earlier hook back at the end of the scope, also when an ASSERT leaves the test
    // early.
    ~WindowOfSize() { MainUIImpl::s_windowSize = m_previous; }

private:
    static inline int s_width = 0, s_height = 0;
    bool (*m_previous)(int&, int&) = nullptr;
};

TEST_F(MainUIState, TheLetterboxBarsMoveInHoldAndMoveOut)
{
    MainUI& facade = *MainUI::i();
    enum Action { In, Out, Update, Disable, Enable, Value };
    // The rows are one continuous run, so each starts where the last ended. The in request for 8 s
    // is ignored: another 0.5 s still reaches 0.5 of the first 2 s. Exactly 2 s gives full bars
    // but no end, which needs time past the duration. Later, out over 0.5 s starts from full bars,
    // so 0.1 s gives 0.8. The value 0.3 leaves the elapsed time alone, so 0.2 s gives 0.6.
    struct Row {
        const char* what;
        Action action;
        float argument;
        int32_t state;
        float fraction;
        bool ended;
    } rows[] = {
        {"in over 2 s", In, 2.0f, MainUIImpl::LetterboxMovingIn, 0.0f, false},
        {"a quarter", Update, 0.5f, MainUIImpl::LetterboxMovingIn, 0.25f, false},
        {"an in request while moving", In, 8.0f, MainUIImpl::LetterboxMovingIn, 0.25f, false},
        {"half", Update, 0.5f, MainUIImpl::LetterboxMovingIn, 0.5f, false},
        {"all but the end", Update, 1.0f, MainUIImpl::LetterboxMovingIn, 1.0f, false},
        {"past the time", Update, 0.1f, MainUIImpl::LetterboxIn, 1.0f, true},
        {"held in", Update, 0.1f, MainUIImpl::LetterboxIn, 1.0f, false},
        {"disabled", Disable, 0.0f, MainUIImpl::LetterboxIn, 1.0f, false},
        {"an out request while disabled", Out, 1.0f, MainUIImpl::LetterboxIn, 1.0f, false},
        {"enabled", Enable, 0.0f, MainUIImpl::LetterboxIn, 1.0f, false},
        {"out over 1 s", Out, 1.0f, MainUIImpl::LetterboxMovingOut, 1.0f, false},
        {"a quarter out", Update, 0.25f, MainUIImpl::LetterboxMovingOut, 0.75f, false},
        {"out", Update, 1.0f, MainUIImpl::LetterboxOff, 0.0f, true},
        {"in again", In, 1.0f, MainUIImpl::LetterboxMovingIn, 0.0f, false},
        {"a fifth", Update, 0.2f, MainUIImpl::LetterboxMovingIn, 0.2f, false},
        {"out while moving in: from full bars", Out, 0.5f, MainUIImpl::LetterboxMovingOut, 1.0f, false},
        {"a fifth out", Update, 0.1f, MainUIImpl::LetterboxMovingOut, 0.8f, false},
        {"a value between keeps the state", Value, 0.3f, MainUIImpl::LetterboxMovingOut, 0.0f, false},
        {"the update sets the share again", Update, 0.1f, MainUIImpl::LetterboxMovingOut, 0.6f, false},
        {"a value below 0 switches the bars off", Value, -1.0f, MainUIImpl::LetterboxOff, 0.0f, false},
        {"off stays off", Update, 0.1f, MainUIImpl::LetterboxOff, 0.0f, false},
    };
    // These count the requests made and not the ones carried out. The in request while moving and
    // the out request while disabled change no state but still add one to their sound.
    uint32_t on = 0, off = 0;
    for (const Row& row : rows) {
        bool ended = false;
        switch (row.action) {
        case In:
            facade.wideScreenIn(row.argument);
            ++on;
            break;
        case Out:
            facade.wideScreenOut(row.argument);
            ++off;
            break;
        case Update:
            // The update alone reports an end; for the other actions the expected answer is the
            // false set above.
            ended = ui.wideScreenUpdate(row.argument);
            break;
        case Disable:
            facade.wideScreenDisable(true);
            break;
        case Enable:
            facade.wideScreenDisable(false);
            break;
        case Value:
            facade.setWidescreenValue(row.argument);
            break;
        }
        EXPECT_EQ(ui.m_letterboxState, row.state) << row.what;
        EXPECT_NEAR(ui.m_letterboxFraction, row.fraction, 1e-5f) << row.what;
        EXPECT_EQ(ended, row.ended) << row.what;
        EXPECT_EQ(ui.m_soundsPlayed[MainUIImpl::SoundLetterboxOn], on) << row.what << ": every request plays";
        EXPECT_EQ(ui.m_soundsPlayed[MainUIImpl::SoundLetterboxOff], off) << row.what;
    }
    // The facade's call takes a time and no aspect, so the engine must have received the tweakable
    // one.
    EXPECT_FLOAT_EQ(ui.m_letterboxAspect, muiTwkWidescreenAspect) << "the facade's bars take the tweaked aspect";
}

// Bars that are in and asked in for another aspect go on from the share of the new bars that the
// present ones cover, in window pixels.
TEST_F(MainUIState, BarsAlreadyInMoveOnFromTheShareTheyCover)
{
    // Bars take height - width / aspect pixels. At 1920 x 1080 that is 42.2 for 1.85 and 263.0 for
    // 2.35, a share of 0.16, so the move starts 0.64 s into its 4 s. The rows that are ignored
    // keep a progress of 2.0, the time given to the first update, which is not cut to the 1 s
    // duration.
    struct Row {
        const char* what;
        int width, height;
        float aspect;
        bool force;
        int32_t state;
        float progress;
    } rows[] = {
        // (1080 - 1920 / 1.85) / (1080 - 1920 / 2.35) of the 4 s.
        {"wider", 1920, 1080, 2.35f, false, MainUIImpl::LetterboxMovingIn, 0.6413015f},
        {"narrower, not forced", 1920, 1080, 1.8f, false, MainUIImpl::LetterboxIn, 2.0f},
        // (1080 - 1920 / 1.8) / (1080 - 1920 / 1.85) of the 4 s.
        {"narrower, forced", 1920, 1080, 1.8f, true, MainUIImpl::LetterboxMovingIn, 1.2649573f},
        {"the same aspect, not forced", 1920, 1080, 1.85f, false, MainUIImpl::LetterboxIn, 2.0f},
        // Narrower than a window already wider than both aspects: no bars to measure by.
        {"narrower, forced, on a wide window", 2560, 1080, 2.0f, true, MainUIImpl::LetterboxMovingIn, 0.0f},
        // No bars at 2.35 on a 2.35 window: nothing to divide by; the bars take their full time.
        {"a window of the new aspect", 2350, 1000, 2.35f, false, MainUIImpl::LetterboxMovingIn, 0.0f},
        // Wider than the present aspect, narrower than the new one: no share either.
        {"a window between the aspects", 2000, 1000, 2.35f, false, MainUIImpl::LetterboxMovingIn, 0.0f},
    };
    for (const Row& row : rows) {
        // Made anew for each row and before the first request, because the bars are measured when
        // a request comes in.
        WindowOfSize window(row.width, row.height);
        // The row before left its bars in or moving, which would turn the next request into a
        // change and not a start.
        ui.reset();
        ui.wideScreenIn(1.0f, 1.85f, false);
        ui.wideScreenUpdate(2.0f);
        ASSERT_EQ(ui.m_letterboxState, MainUIImpl::LetterboxIn) << row.what;
        // This is the request under test. By now the bars are fully in at 1.85, the state in which
        // a new aspect is compared with the present one.
        ui.wideScreenIn(4.0f, row.aspect, row.force);
        EXPECT_EQ(ui.m_letterboxState, row.state) << row.what;
        EXPECT_NEAR(ui.m_letterboxProgress, row.progress, 1e-4f) << row.what;
        // A window of the new aspect has bars of no height, and dividing by that would give an
        // infinite progress or none at all.
        EXPECT_TRUE(std::isfinite(ui.m_letterboxProgress)) << row.what;
        if (row.state == MainUIImpl::LetterboxMovingIn) {
            EXPECT_EQ(ui.m_letterboxDuration, 4.0f) << row.what;
            EXPECT_EQ(ui.m_letterboxAspect, row.aspect) << row.what;
            // An update of no time works out the share from the starting progress without moving
            // it, so a start outside 0 to 1 would show here.
            ui.wideScreenUpdate(0.0f);
            EXPECT_GE(ui.m_letterboxFraction, 0.0f) << row.what;
            EXPECT_LE(ui.m_letterboxFraction, 1.0f) << row.what;
        } else {
            EXPECT_EQ(ui.m_letterboxAspect, 1.85f) << row.what << ": nothing changes, the progress neither";
        }
    }
}

TEST_F(MainUIState, TheSensorsThresholdsSortTheDistancesAndClampTheDimming)
{
    MainUI& facade = *MainUI::i();
    // The defaults are read before anything is set, so they depend on the reset the fixture has
    // just made.
    EXPECT_EQ(facade.getSensorsNearThreshold(), 100000.0f) << "defaults";
    EXPECT_EQ(facade.getSensorsFarThreshold(), 150000.0f);
    EXPECT_EQ(facade.getSensorsSwitchDistance(), 100000.0f);
    EXPECT_EQ(facade.getBackgroundDim(), 1.0f);
    // In the second row the distances come as 9000 and 3000: near becomes 3000 and far 9000, but
    // the switch distance stays 9000 because it is the first argument unsorted. The dimming of 2.0
    // is cut to 1.0, and in the third row -0.5 is raised to 0.
    struct Row {
        float first, second, third;
        float nearer, farther, dim;
    } rows[] = {
        {3000.0f, 9000.0f, 0.5f, 3000.0f, 9000.0f, 0.5f},
        {9000.0f, 3000.0f, 2.0f, 3000.0f, 9000.0f, 1.0f},
        {500.0f, 500.0f, -0.5f, 500.0f, 500.0f, 0.0f},
    };
    for (const Row& row : rows) {
        facade.setSensorsThreshold(row.first, row.second, row.third);
        EXPECT_EQ(facade.getSensorsNearThreshold(), row.nearer) << row.first << ", " << row.second;
        EXPECT_EQ(facade.getSensorsFarThreshold(), row.farther) << row.first << ", " << row.second;
        EXPECT_EQ(facade.getSensorsSwitchDistance(), row.first) << "the first as given";
        EXPECT_EQ(facade.getBackgroundDim(), row.dim) << row.third;
    }
    // The sensors view's zoom writes the same dimming.
    facade.setBackgroundDim(0.4f);
    EXPECT_EQ(facade.getBackgroundDim(), 0.4f);
}

TEST_F(MainUIState, TheSubtitleSwitchAnswersItsPreviousValue)
{
    bool screenFlag = true;
    // The facade holds a pointer to a flag owned elsewhere. It is pointed at a local here, so it
    // must be put back before this function returns or it would point at a dead variable. The
    // checks in between are all EXPECT, which do not leave early.
    bool* previous = MainUI::s_subtitlesVisible;
    MainUI::s_subtitlesVisible = &screenFlag;
    MainUI& facade = *MainUI::i();
    // The answer is the value before the call, so a caller can put the switch back later. The flag
    // starts true; the three calls answer true, false, false and leave it true.
    EXPECT_TRUE(facade.enableSubtitles(false));
    EXPECT_FALSE(screenFlag) << "the screen's own flag";
    EXPECT_FALSE(facade.enableSubtitles(false));
    EXPECT_FALSE(facade.enableSubtitles(true));
    EXPECT_TRUE(screenFlag);
    MainUI::s_subtitlesVisible = previous;
}

// Right-drag camera motion: in the states where the disc stands, its height drag waits and its
// point holds its offset from the origin until the motion ends.
TEST_F(MainUIState, CameraMotionSuspendsTheDiscsHeightDragAndGivesItBack)
{
    MainUI& facade = *MainUI::i();
    Movepad& disc = facade.movepad();
    // In the move and hyperspace states the motion turns the height drag off and the held offset
    // on. In the other two states both stay as they were. The third row starts with the offset
    // already held, so ending the motion must give back true and not simply switch it off.
    struct Row {
        const char* what;
        int32_t state;
        bool height, offset;
        bool heightDuring, offsetDuring;
    } rows[] = {
        {"the move disc raised", MUI_MoveState, true, false, false, true},
        {"the move disc flat", MUI_MoveState, false, false, false, true},
        {"a disc already held at its offset", MUI_HyperspaceState, false, true, false, true},
        {"selection: the disc is left alone", MUI_NormalState, true, false, true, false},
        {"waypoints: the disc is left alone", MUI_WaypointState, false, false, false, false},
    };
    for (const Row& row : rows) {
        ui.setUIState(row.state);
        // The state is set first and the disc's two modes after it, so that whatever the change of
        // state did to the disc does not disturb the row.
        disc.setHeightMode(row.height);
        disc.setOffsetFromOriginMode(row.offset);
        EXPECT_FALSE(facade.inCameraMotion()) << row.what;
        ui.enterCameraMode();
        EXPECT_TRUE(facade.inCameraMotion()) << row.what;
        EXPECT_TRUE(ui.m_cameraActive) << row.what;
        EXPECT_EQ(disc.isHeightMode(), row.heightDuring) << row.what;
        EXPECT_EQ(disc.isOffsetFromOriginMode(), row.offsetDuring) << row.what;
        // A second start (the right drag after a two-button press) changes nothing.
        ui.enterCameraMode();
        EXPECT_EQ(disc.isOffsetFromOriginMode(), row.offsetDuring) << row.what;
        ui.leaveCameraMode();
        EXPECT_FALSE(facade.inCameraMotion()) << row.what;
        EXPECT_FALSE(ui.m_cameraActive) << row.what;
        EXPECT_EQ(disc.isHeightMode(), row.height) << row.what << ": given back";
        EXPECT_EQ(disc.isOffsetFromOriginMode(), row.offset) << row.what << ": as it was";
        // With no motion running there is nothing saved to give back, so the modes must not be
        // written a second time.
        ui.leaveCameraMode();
        EXPECT_EQ(disc.isHeightMode(), row.height) << row.what << ": a second end changes nothing";
        // The disc is put back to its start only after the state is normal again, so the next row
        // begins from the same point as the first.
        ui.setUIState(MUI_NormalState);
        disc.reset();
    }
}

TEST_F(MainUIGame, TheShipCommandListFollowsTheSelectionOncePerFrame)
{
    MainUI& facade = *MainUI::i();
    ShipStatic* type = SimKit::flyerRecord("LISTED_SHIP", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    SimKit::ableToMove(type, true);
    Ship* ship = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "LISTED_SHIP");
    Ship* enemy = SimKit::spawnShip(1, vector3(100, 0, 0), vector3::zero, nullptr, "LISTED_SHIP");
    // The ship's own list, asked for directly, is the measure for the facade's. It must not be
    // empty, or an empty list from the facade would pass too.
    ShipUIInfoList own;
    ship->UpdateShipInfoRecords(&own);
    ASSERT_FALSE(own.records().empty()) << "the ship offers commands";

    ui.m_selector.addToSelected(ship, true);
    // The enemy is of the same type and would offer commands of its own. An equal number of
    // records below shows that it adds none, though it was put into the selection.
    ui.m_selector.addToSelected(enemy, true);
    ShipUIInfoList* list = facade.shipUIInfoList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->records().size(), own.records().size()) << "the selected ship's commands, not the enemy's";
    // Within one drawn frame the list is made once, whatever changes.
    ui.m_selector.clearSelected();
    // No frame is drawn in this test, so the second request gives the same list with its records,
    // although nothing is selected any more. Code that changes the selection sees the new commands
    // only from the next frame on.
    EXPECT_EQ(facade.shipUIInfoList(), list);
    EXPECT_EQ(list->records().size(), own.records().size());
}

}  // namespace
