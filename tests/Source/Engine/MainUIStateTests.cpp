// The facade's enable sets and cursor count, the interface engine's command-mode transitions and
// states, the facade's save preparation and hot-key restore, and the selection-priorities file
// with its bad forms (missing, failing, without a mix table, modes and indices out of range).
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

class MainUIState : public ::testing::Test {
protected:
    MainUIState() { ui.reset(); }
    ~MainUIState() override
    {
        MainUI::i()->enableAllCommands();
        MainUI::i()->enableAllRightClickCommands();
        ui.reset();
    }
    MainUIImpl& ui = *MainUIImpl::i();
};

TEST_F(MainUIState, DisabledIdsCallNothingAndDisablingAllKeepsTheCancelCommand)
{
    MainUI& facade = *MainUI::i();
    ui.m_args[0] = ui.m_args[1] = ui.m_args[2] = 7;
    facade.disableCommand(24);
    facade.uiCommand(24, 1, 2, 3);
    EXPECT_EQ(ui.m_args[0], 7) << "a disabled id leaves the stored arguments";
    for (unsigned id : {13u, 42u, 43u}) {
        const int32_t state = ui.getUIState(), mode = ui.getCommandMode();
        facade.uiCommand(id, static_cast<int>(id), 5, 6);
        EXPECT_EQ(ui.m_args[0], static_cast<int32_t>(id)) << "stored";
        EXPECT_EQ(ui.m_args[2], 6);
        EXPECT_EQ(ui.getUIState(), state) << id << " has no handler";
        EXPECT_EQ(ui.getCommandMode(), mode);
    }
    EXPECT_FALSE(facade.isCommandEnabled(48)) << "ids stop at 47";

    ASSERT_TRUE(ui.commandModeTransition(MUI_CM_Attack, true, false));
    facade.disableAllCommands();
    EXPECT_TRUE(facade.areAllCommandsDisabled());
    EXPECT_TRUE(facade.isCommandEnabled(0));
    for (unsigned id = 1; id < 48; ++id)
        EXPECT_FALSE(facade.isCommandEnabled(id)) << id;
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "the mode goes back to normal";
    facade.enableCommand(5);
    EXPECT_FALSE(facade.areAllCommandsDisabled());
    facade.disableAllCommands();
    facade.enableAllCommands();
    EXPECT_FALSE(facade.areAllCommandsDisabled());
    for (unsigned id = 0; id < 48; ++id)
        EXPECT_TRUE(facade.isCommandEnabled(id)) << id;
}

TEST_F(MainUIState, ModeTransitionsRespectTheEnableSetAndKeepTheStickyMode)
{
    MainUI& facade = *MainUI::i();
    ui.enableCommandMode(MUI_CM_Guard, false);
    EXPECT_FALSE(ui.commandModeTransition(MUI_CM_Guard, true, true));
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "a disabled mode changes nothing";
    EXPECT_FALSE(ui.isCommandModeSticky());
    ui.enableCommandMode(MUI_CM_Guard, true);

    ui.m_specialAttackKey = 3;
    ui.m_explicitCommand = true;
    EXPECT_TRUE(ui.commandModeTransition(MUI_CM_Guard, true, true));
    EXPECT_EQ(ui.m_specialAttackKey, 0);
    EXPECT_FALSE(ui.m_explicitCommand);
    EXPECT_TRUE(ui.isCommandModeForced());
    EXPECT_TRUE(ui.isCommandModeSticky());
    EXPECT_TRUE(ui.commandModeTransition(MUI_CM_Normal, false, false));
    EXPECT_EQ(ui.getStickyMode(), MUI_CM_Guard) << "the sticky mode stays";
    EXPECT_FALSE(ui.isCommandModeSticky()) << "the flag is cleared";
    EXPECT_FALSE(ui.isCommandModeForced());
    EXPECT_FALSE(ui.commandModeTransition(28, false, false)) << "no such mode";

    ASSERT_TRUE(ui.commandModeTransition(MUI_CM_Attack, false, false));
    facade.disableAllRightClickCommands();
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Attack) << "the normal mode is disabled too: nothing changes";
    facade.resetCommand();
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Attack);
    facade.enableAllRightClickCommands();
    facade.resetCommand();
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal);
}

TEST_F(MainUIState, TheMineStateHidesTheCursorOnceAndTheCountIsNotClamped)
{
    MainUI& facade = *MainUI::i();
    EXPECT_EQ(facade.getCursorHideCount(), 0);
    ui.setUIState(MUI_MineRadiusState);
    EXPECT_EQ(facade.getCursorHideCount(), 1);
    ui.setUIState(MUI_MineRadiusState);
    EXPECT_EQ(facade.getCursorHideCount(), 1) << "staying in the state hides nothing more";
    ui.setUIState(MUI_MoveState);
    EXPECT_EQ(facade.getCursorHideCount(), 0);
    ui.setUIState(MUI_NormalState);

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
    SimKit::World world{2};
};

TEST_F(MainUIGame, HotKeysComeBackFromTheMarksOfGroupsOneToNineteen)
{
    Ship* ship = SimKit::spawnShip(0, vector3::zero);
    Ship* enemy = SimKit::spawnShip(1, vector3(100, 0, 0));
    for (int32_t group : {1, 19, 20})
        ship->setInGroup(group, true);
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
    EXPECT_FALSE(ship->isSelected());
    EXPECT_TRUE(muiRestorePrepare(nullptr));
}

TEST(MainUIMultiplayer, ASaveUnderTheMultiplayerRulesKeepsTheSelection)
{
    SimKit::World world{2, GameSettings::RF_MULTIPLAYER};
    MainUIImpl& ui = *MainUIImpl::i();
    ui.reset();
    Ship* ship = SimKit::spawnShip(0, vector3::zero);
    ui.m_selector.addToSelected(ship, true);
    EXPECT_TRUE(muiSavePrepare(nullptr, SaveType{}));
    EXPECT_TRUE(ui.m_selector.getSelected().has(ship));
    ui.reset();
}

// ---- The selection-priorities file ---------------------------------------------------------

class SelectionPrioritiesFile : public MainUIState {
protected:
    bool Parse(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "SelectionPriorities.lua", text);
        return ui.parseSelectionPriorities("selprio:SelectionPriorities.lua");
    }
    QvTest::TempDir m_folder;
    QvTest::AliasFolder m_alias{"selprio", m_folder.Path()};
};

TEST_F(SelectionPrioritiesFile, TheFileSeesTheNamesAndEntriesContinueTheirMode)
{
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
    EXPECT_EQ(ui.m_mouseOverMix.priorityMin, 0.9f);
    EXPECT_EQ(ui.m_bandBoxMix.priorityMin, 0.75f);
    EXPECT_EQ(ui.m_mouseOverPriorities[25].byType[14], 2.0f);
    EXPECT_EQ(ui.m_mouseOverPriorities[25].byOwner[3], 3.0f);
    EXPECT_EQ(ui.m_mouseOverPriorities[25].byAbility[31], 4.0f) << "an entry without a mode continues the last";
    EXPECT_EQ(ui.m_mouseOverPriorities[1].byAbility[32], 5.0f);
    EXPECT_EQ(ui.m_mouseOverPriorities[5].byType[0], 1.0f) << "entries after a non-table are not read";
    EXPECT_EQ(ui.m_bandBoxPriorities[0].byType[0], 1.0f) << "a first entry without a mode is skipped";
    EXPECT_EQ(ui.m_bandBoxPriorities[0].byType[9], 0.5f);
    for (const Selector::PriorityModifiers& rule : ui.m_bandBoxPriorities)
        EXPECT_NE(rule.byType[0], 8.0f) << "a mode outside 0 to 27 is never written";
    EXPECT_EQ(ui.m_modeOrder, (std::vector<int32_t>{MUI_CM_Attack, MUI_CM_Normal}));
}

TEST_F(SelectionPrioritiesFile, BadFilesKeepTheDefaults)
{
    struct Row {
        const char* what;
        const char* text;
    } rows[] = {
        {"fails", "MouseOverMix = { depthLogMax = "},
        {"no band-box mix", "MouseOverMix = { depthLogMax = 10 }"},
        {"no mix at all", "ModeOrder = { MUI_CM_Attack }"},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(Parse(row.text)) << row.what;
        EXPECT_EQ(ui.m_mouseOverMix.depthLogMax, 6.0f) << row.what;
        EXPECT_EQ(ui.m_modeOrder, std::vector<int32_t>{MUI_CM_Normal}) << row.what << ": the normal mode";
    }
    EXPECT_FALSE(ui.parseSelectionPriorities("selprio:Missing.lua"));
    EXPECT_EQ(ui.m_modeOrder, std::vector<int32_t>{MUI_CM_Normal});
    ASSERT_TRUE(Parse("MouseOverMix = {} BandBoxMix = {}"));
    EXPECT_EQ(ui.m_modeOrder, std::vector<int32_t>{MUI_CM_Normal}) << "no mode order: the normal mode";
}

}  // namespace

namespace {

TEST_F(MainUIState, TurningTheInterfaceOffAndOnRestoresItsOwnSwitchesOnly)
{
    MainUI& facade = *MainUI::i();
    MainUIImpl::Switches& s = ui.m_switches;
    facade.enableMouseSelection(false);
    facade.enableClickRight(false);
    facade.enableMouseOver(false);
    facade.enableRightClickMenu(false);
    facade.enablePanning(false);
    facade.disableCommand(9);
    facade.enableMainUI(false);
    EXPECT_FALSE(facade.isMainUIEnabled());
    EXPECT_TRUE(facade.areAllCommandsDisabled());
    EXPECT_FALSE(ui.isCommandModeEnabled(MUI_CM_Attack));
    EXPECT_FALSE(s.drawGUI);
    EXPECT_FALSE(s.dragLeft);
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
    facade.enableMouseOver(true);
    facade.enableRightClickMenu(true);
    facade.enablePanning(true);
}

}  // namespace
