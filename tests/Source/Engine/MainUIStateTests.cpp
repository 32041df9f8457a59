// The facade's enable sets and cursor count, the interface engine's command-mode transitions and
// states, the facade's save preparation and hot-key restore, and the selection-priorities file
// with its bad forms (missing, failing, without a mix table, modes and indices out of range).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitSave.h"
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

namespace {

// The display's sub-views replaced for one test: an interface view over the whole display, then
// the scene's left and right halves; the cursor where the test puts it.
class SubviewLayout {
public:
    SubviewLayout()
    {
        subviewWS& ws = gG3WS.subviews;
        m_views = ws.views;
        m_active = ws.activeList;
        m_mask = ws.passMask;
        ws.views.assign(3, subviewStub());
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
        GFX_subviewsApplyMask(SUBVIEW_Interface);
        m_previousCursor = MainUIImpl::s_cursorPosition;
        MainUIImpl::s_cursorPosition = [](float& x, float& y) {
            x = s_x;
            y = s_y;
            return true;
        };
    }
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
    static inline float s_x = 0.5f, s_y = 0.5f;
    std::vector<subviewStub> m_views;
    std::vector<int32_t> m_active;
    int32_t m_mask = 0;
    bool (*m_previousCursor)(float&, float&) = nullptr;
};

TEST_F(MainUIState, StatesOtherThanSelectionLockTheScenesSubviewUnderTheCursor)
{
    SubviewLayout layout;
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
        SubviewLayout::Cursor(row.x, 0.5f);
        ui.setUIState(row.state);
        EXPECT_EQ(ui.m_viewLockIndex, row.index) << row.what;
        EXPECT_EQ(ui.m_viewLock[0], row.left) << row.what;
        EXPECT_EQ(ui.m_viewLock[2], row.left + 0.5f) << row.what;
        EXPECT_EQ(GFX_subviewsGetMask(), SUBVIEW_Interface) << row.what << ": the mask is given back";
        // The cursor moving on to the other half keeps the sub-view while the state lasts.
        SubviewLayout::Cursor(1.0f - row.x, 0.5f);
        ui.setUIState(MUI_HyperspaceState);
        EXPECT_EQ(ui.m_viewLockIndex, row.index) << row.what << ": held";
        ui.setUIState(MUI_NormalState);
        EXPECT_EQ(ui.m_viewLockIndex, -1) << row.what;
        EXPECT_EQ(ui.m_viewLock[2], 1.0f) << row.what << ": the whole screen again";
        EXPECT_EQ(ui.m_savedViewLockIndex, row.index) << row.what << ": kept as the last one left";
    }
}

TEST_F(MainUIState, TheDiscSoundsFollowItsStates)
{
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
    EXPECT_EQ(MainUI::i()->getCursorHideCount(), 0) << "the mine state gave the cursor back";
}

TEST_F(MainUIState, TheFadeMovesHoldsAndIsTakenBack)
{
    MainUI& facade = *MainUI::i();
    EXPECT_TRUE(facade.fadeBack()) << "no fade: nothing to take back";
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeNone);

    facade.fadeOut(1.0f, 2.0f);
    int ended = 0;
    for (int frame = 0; frame < 8; ++frame)
        ended += ui.fadeUpdate(0.25f) ? 1 : 0;
    EXPECT_EQ(ui.m_fadeLevel, 1.0f);
    EXPECT_EQ(ended, 1) << "the end is reported once";
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeHeld);

    // Taking it back: down to clear over half a second, then nothing left to take back.
    EXPECT_FALSE(facade.fadeBack());
    EXPECT_FALSE(ui.fadeUpdate(0.25f));
    EXPECT_NEAR(facade.getFade(), 0.5f, 1e-6f);
    EXPECT_TRUE(ui.fadeUpdate(0.25f));
    EXPECT_EQ(facade.getFade(), 0.0f);
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeHeld) << "held at clear";
    EXPECT_TRUE(facade.fadeBack()) << "a fade held at clear has nothing left to take back";

    facade.fadeOut(0.5f, 0.0f);
    EXPECT_TRUE(ui.fadeUpdate(0.016f)) << "a fade of no time jumps at the next update";
    EXPECT_EQ(ui.m_fadeLevel, 0.5f);
    facade.fadeSet(0.0f);
    EXPECT_FALSE(ui.fadeUpdate(0.016f));
    EXPECT_EQ(ui.m_fadeState, MainUIImpl::FadeNone) << "fadeSet(0) stops it at once";
}

// Not under the fixture: the engine it holds goes with the release.
TEST(MainUIFacade, TheFacadeOwnsTheSelectorTheDiscAndTheEngine)
{
    MainUI& facade = *MainUI::i();
    MainUIImpl& ui = *MainUIImpl::i();
    EXPECT_EQ(&ui.m_selector, &facade.selector());
    EXPECT_EQ(&ui.m_movepad, &facade.movepad());
    facade.enableRender(false);
    facade.drawMainScreen();
    EXPECT_FALSE(facade.isRenderEnabled());
    facade.enableRender(true);
    // Made again after a release: a new engine with every command and mode enabled and its
    // switches on.
    MainUI::release();
    EXPECT_FALSE(MainUI::isCreated());
    MainUIImpl& fresh = *MainUIImpl::i();
    EXPECT_TRUE(MainUI::isCreated());
    EXPECT_EQ(fresh.getUIState(), MUI_NormalState);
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
    for (CommandType kind : {COMMAND_Guard, COMMAND_Repair, COMMAND_Capture, COMMAND_Resource, COMMAND_HyperspaceViaGate,
                             COMMAND_FormHyperspaceGate, COMMAND_Salvage, COMMAND_SalCap, COMMAND_Custom})
        type->commandData[kind] = SimKit::commandRecord(kind);
    Ship* a = SimKit::spawnShip(0, vector3::zero, vector3::zero, nullptr, "ABLE_SHIP");
    Ship* b = SimKit::spawnShip(0, vector3(100, 0, 0), vector3::zero, nullptr, "ABLE_SHIP");
    auto Give = [](Ship* ship, const std::vector<int32_t>& abilities) {
        for (int32_t ability = 0; ability < 33; ++ability)
            ship->setAbilityActive(ability, false);
        for (int32_t ability : abilities)
            ship->setAbilityActive(ability, true);
    };
    const uint32_t notDock = ~static_cast<uint32_t>(MainUIImpl::AbDock);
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
    const uint64_t digest = SimKit::digest(*universe);
    const std::string saved = DeterministicSave();
    ASSERT_FALSE(saved.empty());
    ui.m_selector.addToSelected(ship, true);
    ui.m_selector.addToSelectedUncontrollable(enemy);
    ui.m_selector.addToHotKeyGroup(3, ship);
    ui.m_selector.addToHotKeyGroup(7, enemy);
    ui.m_selector.addMouseOverEnt(enemy);
    enemy->setMouseOver(true);
    ASSERT_EQ(ship->getDisplayedHotkeyGroup(), 3);
    EXPECT_EQ(SimKit::digest(*universe), digest);
    EXPECT_EQ(DeterministicSave(), saved);
}

}  // namespace
