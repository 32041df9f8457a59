// The legacy interface's numbered command handlers over the kit's world, through the dispatcher
// and this edition's table: cancel case by case, attack and capture with live, dead and no
// targets, hot-key groups on a stepped interface clock, the three modifiers' modes and zoom. Orders
// are decoded from the recording order hook (the session's GameObj::SendOrder).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_command_handlers {
namespace {

using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;

constexpr int32_t kShift = 16, kControl = 17, kAlt = 18;

// The command numbers the cases use.
enum : uint32_t {
    kCancel = 0,
    kAttack = 7,
    kSelectGroup = 11,
    kShiftKey = 18,
    kControlKey = 19,
    kFocusKey = 20,
    kZoom = 21,
    kCapture = 37,
};

struct Sent {
    OrderType type = OrderType::NoOrder;
    std::vector<Ent*> targets;
};
std::vector<Sent>* s_sent = nullptr;

void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent;
    sent.type = order->getType();
    if (const auto* one = dynamic_cast<const SquadronList2EntBase*>(order.get()))
        sent.targets.push_back(one->target.getAliveEntPtr());
    if (const auto* many = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
        sent.targets.assign(many->targets.begin(), many->targets.end());
    if (s_sent != nullptr)
        s_sent->push_back(std::move(sent));
}

// The interface clock the group keys read, stepped by the cases.
double s_clock = 100.0;
double SteppedClock() { return s_clock; }

class LegacyCommandHandlers : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        for (const char* name : legacy_selection_kit::kTypes) {
            ShipStatic* type = ShipType(name);
            for (int32_t ability : {AB_Attack, AB_Capture})
                type->abilities[ability] = true;
            type->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
            type->setCommandData(LCOMMAND_Capture, new CaptureCommandStaticInfo());
        }
        ShipType("Fighter")->captureData = std::make_unique<CaptureStatic>(1.0f, 1.0f);
        OrderFeedbackManager::Finalize();
        m_previousTuning = OrderFeedbackManager::s_tuningPath;
        OrderFeedbackManager::s_tuningPath = "data:OrderFeedbackNotThere.lua";
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
        s_sent = &sent;
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
        s_clock = 100.0;
        m_ui->m_clock = SteppedClock;
        m_wing = MakeSquadron("Lancer", kOwn, 2);
        m_enemy = MakeShip("Fighter", kEnemy);
        ASSERT_NE(m_wing, nullptr);
        ASSERT_NE(m_enemy, nullptr);
    }
    void TearDown() override
    {
        m_ui.reset();
        m_selector.clearSelected();
        m_selector.clearSelectedUncontrollable();
        m_selector.clearMouseOver();
        SimHooks::session().sendOrder = m_previousSend;
        s_sent = nullptr;
        OrderFeedbackManager::Finalize();
        OrderFeedbackManager::s_tuningPath = m_previousTuning;
        LegacySelectionWorld::TearDown();
    }

    Selection Wing() const
    {
        Selection set(1u << SF_Unwatched);
        for (uint32_t i = 0; i < m_wing->m_Ships.count(); ++i)
            set.push_back(m_wing->m_Ships[i]);
        return set;
    }
    void Select(const Selection& ships)
    {
        m_selector.clearSelectedUncontrollable();
        m_selector.moveToSelected(ships, nullptr);
    }
    void Run(uint32_t number, int32_t first, int32_t second) { muiCmd::dispatch(*m_ui, number, first, second, 0); }
    static int32_t Id(const Ent* ent) { return static_cast<int32_t>(ent->getEntID().getID()); }
    void Keys(bool shift, bool control, bool alt)
    {
        m_ui->setKeyHeld(kShift, shift);
        m_ui->setKeyHeld(kControl, control);
        m_ui->setKeyHeld(kAlt, alt);
    }

    Movepad m_disc;
    Selector m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
    std::vector<Sent> sent;
    Squadron* m_wing = nullptr;
    Ship* m_enemy = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    const char* m_previousTuning = nullptr;
};

// This edition's table: 0 to 41 have handlers except 13; nothing past 41 (the current edition's
// kamikaze, salvage-capture and custom commands are not this program's).
TEST_F(LegacyCommandHandlers, TheTableHoldsThisEditionsCommandsOnly)
{
    for (uint32_t number = 0; number < 50; ++number) {
        SCOPED_TRACE(number);
        const bool expected = number < 42 && number != 13;
        EXPECT_EQ(muiCmd::handlerOf(number) != nullptr, expected);
    }
    EXPECT_EQ(muiCmd::handlerOf(kCancel), &muiCmd::CancelCommand);
    EXPECT_EQ(muiCmd::handlerOf(kSelectGroup), &muiCmd::SelectGroupCommand);
    EXPECT_EQ(muiCmd::handlerOf(kCapture), &muiCmd::CaptureCommand);
    EXPECT_EQ(muiCmd::handlerOf(41), &muiCmd::TempWaypointCommand);
}

// Cancel, one case at a time: the in-game menu takes it whatever the state; a second argument
// leaves the mode; each state goes back to normal its own way; in the normal state a forced mode
// goes first, then the selection, then one listed screen.
TEST_F(LegacyCommandHandlers, CancelTakesOneStepPerPress)
{
    struct Case {
        const char* what;
        int32_t state;
        int32_t second;
        bool select;
        bool forcedAttack;
        std::vector<std::string> screens;
        // Expected afterwards.
        int32_t stateAfter;
        int32_t modeAfter;
        bool selectedAfter;
        std::vector<std::string> screensAfter;
        std::vector<int32_t> userEvents;
    };
    const Case cases[] = {
        {"the in-game menu in the move state", MUI_MoveState, 0, true, true, {"InGameMenu", "ChatScreen"},
         MUI_MoveState, MUI_CM_Attack, true, {"InGameMenu", "ChatScreen"}, {21}},
        {"the in-game menu with a second argument", MUI_NormalState, 1, true, true, {"InGameMenu"}, MUI_NormalState,
         MUI_CM_Attack, true, {"InGameMenu"}, {21}},
        {"a second argument leaves the mode only", MUI_MoveState, 1, true, true, {}, MUI_MoveState, MUI_CM_Normal,
         true, {}, {}},
        {"the move disc goes away", MUI_MoveState, 0, true, false, {}, MUI_NormalState, MUI_CM_Normal, true, {}, {}},
        {"the hyperspace disc goes away", MUI_HyperspaceState, 0, true, false, {}, MUI_NormalState, MUI_CM_Normal,
         true, {}, {}},
        {"the waypoint-move state", MUI_WaypointMoveState, 0, true, false, {}, MUI_NormalState, MUI_CM_Normal, true,
         {}, {}},
        {"selecting stops selecting, keeps the selection", MUI_SelectionState, 0, true, false, {}, MUI_NormalState,
         MUI_CM_Normal, true, {}, {}},
        {"a forced mode goes before the selection", MUI_NormalState, 0, true, true, {"ChatScreen"}, MUI_NormalState,
         MUI_CM_Normal, true, {"ChatScreen"}, {}},
        {"the selection goes before the screens", MUI_NormalState, 0, true, false, {"ChatScreen"}, MUI_NormalState,
         MUI_CM_Normal, false, {"ChatScreen"}, {}},
        {"one screen, the first opened, by any case of its name", MUI_NormalState, 0, false, false,
         {"Other", "chatscreen", "RightClickMenu"}, MUI_NormalState, MUI_CM_Normal, false,
         {"Other", "RightClickMenu"}, {}},
        {"screens that are not listed stay", MUI_NormalState, 0, false, false, {"Other", "RightClickRadialMenu"},
         MUI_NormalState, MUI_CM_Normal, false, {"Other", "RightClickRadialMenu"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_selector.clearSelected();
        if (c.select)
            Select(Wing());
        m_ui->setUIState(c.state);
        ASSERT_TRUE(m_ui->commandModeTransition(c.forcedAttack ? MUI_CM_Attack : MUI_CM_Normal, c.forcedAttack, false));
        m_ui->m_activeScreens = c.screens;
        m_ui->m_userEvents.clear();
        Run(kCancel, 0, c.second);
        EXPECT_EQ(m_ui->getUIState(), c.stateAfter);
        EXPECT_EQ(m_ui->getCommandMode(), c.modeAfter);
        EXPECT_EQ(!m_selector.getSelected().empty(), c.selectedAfter);
        EXPECT_EQ(m_ui->m_activeScreens, c.screensAfter);
        EXPECT_EQ(m_ui->m_userEvents, c.userEvents);
    }
}

// Pressed again and again with nothing selected, no mode and no cinematic, cancel closes the
// listed screens one per press, in the order they were opened.
TEST_F(LegacyCommandHandlers, EachCancelClosesAtMostOneListedScreen)
{
    m_ui->m_activeScreens = {"ChatScreen", "Other", "TacticsMenu", "RightClickMenu"};
    const std::vector<std::vector<std::string>> after = {
        {"Other", "TacticsMenu", "RightClickMenu"}, {"Other", "RightClickMenu"}, {"Other"}, {"Other"}};
    for (size_t press = 0; press < after.size(); ++press) {
        SCOPED_TRACE(press);
        Run(kCancel, 0, 0);
        EXPECT_EQ(m_ui->m_activeScreens, after[press]);
    }
}

// A skippable moment: the first cancel in the normal state asks for the skip (and does nothing
// else); in another state the state's step comes first, then the skip. Either way the interface
// fades out over one second, once.
TEST_F(LegacyCommandHandlers, ASkipIsAskedOnceAndFadesOutOverASecond)
{
    for (int32_t state : {MUI_NormalState, MUI_MoveState}) {
        SCOPED_TRACE(state);
        universe->setCanSkip(true);
        universe->setSkipping(false);
        m_ui->fadeSet(0.0f);
        Select(Wing());
        m_ui->setUIState(state);
        Run(kCancel, 0, 0);
        EXPECT_TRUE(universe->isSkipping());
        EXPECT_EQ(m_ui->getUIState(), MUI_NormalState);
        EXPECT_FALSE(m_selector.getSelected().empty());
        EXPECT_EQ(m_ui->m_fadeState, MainUIImpl::FadeFading);
        EXPECT_FLOAT_EQ(m_ui->m_fadeTarget, 1.0f);
        EXPECT_FLOAT_EQ(m_ui->m_fadeRate, 1.0f);
        // Asked already: the next cancel clears the selection and fades nothing more.
        m_ui->fadeSet(0.0f);
        Run(kCancel, 0, 0);
        EXPECT_TRUE(m_selector.getSelected().empty());
        EXPECT_EQ(m_ui->m_fadeState, MainUIImpl::FadeNone);
    }
    universe->setCanSkip(false);
    universe->setSkipping(false);
}

// Attack and capture: the key toggles or enters the mode; a live target is ordered at once; a
// dead target (or none) enters the mode; without able ships nothing happens.
TEST_F(LegacyCommandHandlers, AttackAndCaptureOrderLiveTargetsAndOtherwiseEnterTheirModes)
{
    Ship* dead = MakeShip("Fighter", kEnemy);
    ASSERT_NE(dead, nullptr);
    dead->makeDead(Ent::RD_Damage, 0);
    struct Case {
        const char* what;
        uint32_t number;
        int32_t modeBefore;
        bool select;
        std::function<int32_t()> first;
        int32_t second;
        std::vector<OrderType> orders;
        int32_t modeAfter;
        bool forcedAfter;
    };
    const Case cases[] = {
        {"attack key enters the mode", kAttack, MUI_CM_Normal, true, [] { return 0; }, 0, {}, MUI_CM_Attack, true},
        {"attack key again leaves it", kAttack, MUI_CM_Attack, true, [] { return 0; }, 0, {}, MUI_CM_Normal, false},
        {"attack on a live enemy", kAttack, MUI_CM_Attack, true, [&] { return Id(m_enemy); }, 1, {OrderType::Attack},
         MUI_CM_Normal, false},
        {"attack on a dead enemy enters the mode", kAttack, MUI_CM_Normal, true, [&] { return Id(dead); }, 1, {},
         MUI_CM_Attack, true},
        {"attack on no object enters the mode", kAttack, MUI_CM_Normal, true, [] { return 0; }, 1, {}, MUI_CM_Attack,
         true},
        {"attack with nothing selected does nothing", kAttack, MUI_CM_Normal, false, [&] { return Id(m_enemy); }, 1,
         {}, MUI_CM_Normal, false},
        {"capture of a live enemy ship", kCapture, MUI_CM_Normal, true, [&] { return Id(m_enemy); }, 1,
         {OrderType::Capture}, MUI_CM_Normal, false},
        {"capture without a second argument enters the mode plainly", kCapture, MUI_CM_Normal, true,
         [&] { return Id(m_enemy); }, 0, {}, MUI_CM_Capture, false},
        {"capture of a dead ship enters the mode", kCapture, MUI_CM_Normal, true, [&] { return Id(dead); }, 1, {},
         MUI_CM_Capture, false},
        {"capture with nothing selected does nothing", kCapture, MUI_CM_Normal, false, [&] { return Id(m_enemy); },
         1, {}, MUI_CM_Normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_selector.clearSelected();
        if (c.select)
            Select(Wing());
        ASSERT_TRUE(m_ui->commandModeTransition(c.modeBefore, c.modeBefore != MUI_CM_Normal, false));
        sent.clear();
        Run(c.number, c.first(), c.second);
        std::vector<OrderType> types;
        for (const Sent& s : sent)
            types.push_back(s.type);
        EXPECT_EQ(types, c.orders);
        if (!sent.empty()) {
            ASSERT_EQ(sent[0].targets.size(), 1u);
            EXPECT_EQ(sent[0].targets[0], m_enemy);
        }
        EXPECT_EQ(m_ui->getCommandMode(), c.modeAfter);
        EXPECT_EQ(m_ui->isCommandModeForced(), c.forcedAfter);
    }
}

// A group key: the first press selects the group; a second press of the same group within a
// quarter second, with the group still selected, focuses the camera on it; later it reselects.
// Each press publishes the group event. Numbers outside 1 to 20 and empty groups do nothing.
TEST_F(LegacyCommandHandlers, AGroupKeyPressedTwiceQuicklyFocuses)
{
    Squadron* other = MakeSquadron("Lancer", kOwn, 1);
    ASSERT_NE(other, nullptr);
    m_selector.addToHotKeyGroup(3, Wing());
    m_selector.addToHotKeyGroup(20, Wing());
    struct Press {
        const char* what;
        int32_t group;
        double after;  // seconds since the previous press
        bool shift;
        bool focused;
        bool published;
        uint32_t selected;  // the selection's size afterwards
    };
    const Press presses[] = {
        {"the first press selects", 3, 0.0, false, false, true, 2},
        {"again at once focuses", 3, 0.1, false, true, true, 2},
        {"again within the quarter focuses", 3, 0.24, false, true, true, 2},
        {"again after the quarter reselects", 3, 0.25, false, false, true, 2},
        {"another group's number does not focus", 20, 0.05, false, false, true, 2},
        {"group 0 does nothing", 0, 0.05, false, false, false, 2},
        {"group 21 does nothing", 21, 0.05, false, false, false, 2},
        {"a negative group does nothing", -3, 0.05, false, false, false, 2},
        {"an empty group does nothing", 7, 0.05, false, false, false, 2},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        s_clock += p.after;
        Keys(p.shift, false, false);
        const uint32_t focusesBefore = m_ui->m_cameraFocusChanges;
        const size_t eventsBefore = m_ui->m_hotkeyEvents.size();
        Run(kSelectGroup, p.group, 0);
        EXPECT_EQ(m_ui->m_cameraFocusChanges != focusesBefore, p.focused);
        ASSERT_EQ(m_ui->m_hotkeyEvents.size(), eventsBefore + (p.published ? 1u : 0u));
        if (p.published) {
            EXPECT_EQ(m_ui->m_hotkeyEvents.back().group, p.group);
            EXPECT_EQ(m_ui->m_hotkeyEvents.back().count, p.selected);
        }
        EXPECT_EQ(m_selector.getSelected().count(), p.selected);
        EXPECT_TRUE(m_selector.getSelected().equalContents(Wing()));
    }
    // Shift keeps the selection and adds the group.
    Selection alone(1u << SF_Unwatched);
    alone.push_back(other->m_Ships[0]);
    Select(alone);
    Keys(true, false, false);
    s_clock += 1.0;
    Run(kSelectGroup, 3, 0);
    EXPECT_EQ(m_selector.getSelected().count(), 3u);
    EXPECT_EQ(m_ui->m_hotkeyEvents.back().count, 3u);
    // The look-only list goes.
    Selection looked(1u << SF_Unwatched);
    looked.push_back(m_enemy);
    m_selector.moveToSelectedUncontrollable(looked);
    ASSERT_FALSE(m_selector.getSelectedUncontrollable().empty());
    Keys(false, false, false);
    s_clock += 1.0;
    Run(kSelectGroup, 3, 0);
    EXPECT_TRUE(m_selector.getSelectedUncontrollable().empty());
    EXPECT_TRUE(m_selector.getSelected().equalContents(Wing()));
}

// The modifier keys' modes (down is a zero argument): the forced-attack combinations only while
// allowed, the selection-click flag only with the attack mode Control gives, nothing outside the
// selection and normal states.
TEST_F(LegacyCommandHandlers, TheModifiersChooseTheirModes)
{
    struct Case {
        const char* what;
        uint32_t number;
        int32_t first;
        bool shift, control, alt;  // the other keys held
        bool forceAllowed;
        bool select;
        int32_t state;
        int32_t modeAfter;
        bool flagAfter;
    };
    const Case cases[] = {
        {"shift down: add", kShiftKey, 0, false, false, false, true, true, MUI_NormalState, MUI_CM_Add, false},
        {"shift down with control: force attack", kShiftKey, 0, false, true, false, true, true, MUI_NormalState,
         MUI_CM_ForceAttack, false},
        {"shift down with control, not allowed: add", kShiftKey, 0, false, true, false, false, true, MUI_NormalState,
         MUI_CM_Add, false},
        {"shift up with control: attack, no flag", kShiftKey, 1, false, true, false, true, true, MUI_NormalState,
         MUI_CM_Attack, false},
        {"shift up with alt: eye", kShiftKey, 1, false, false, true, true, true, MUI_NormalState, MUI_CM_Eye, false},
        {"shift up alone: normal", kShiftKey, 1, false, false, false, true, true, MUI_NormalState, MUI_CM_Normal,
         false},
        {"control down with a selection: attack, flag", kControlKey, 0, false, false, false, true, true,
         MUI_NormalState, MUI_CM_Attack, true},
        {"control down with shift: force attack", kControlKey, 0, true, false, false, true, true, MUI_SelectionState,
         MUI_CM_ForceAttack, false},
        {"control down, nothing selected: no change", kControlKey, 0, false, false, false, true, false,
         MUI_NormalState, MUI_CM_Guard, false},
        {"control up with shift: attack, flag", kControlKey, 1, true, false, false, true, true, MUI_NormalState,
         MUI_CM_Attack, true},
        {"control up with shift, not allowed: normal", kControlKey, 1, true, false, false, false, true,
         MUI_NormalState, MUI_CM_Normal, false},
        {"control up with alt: eye", kControlKey, 1, false, false, true, true, true, MUI_NormalState, MUI_CM_Eye,
         false},
        {"alt down: eye", kFocusKey, 0, false, false, false, true, true, MUI_NormalState, MUI_CM_Eye, false},
        {"alt up with shift: add", kFocusKey, 1, true, false, false, true, true, MUI_NormalState, MUI_CM_Add, false},
        {"alt up with shift and control: force attack", kFocusKey, 1, true, true, false, true, true, MUI_NormalState,
         MUI_CM_ForceAttack, false},
        {"alt up with control: attack, flag", kFocusKey, 1, false, true, false, true, true, MUI_NormalState,
         MUI_CM_Attack, true},
        {"alt up alone: normal", kFocusKey, 1, false, false, false, true, true, MUI_NormalState, MUI_CM_Normal, false},
        {"shift down in the move state: no change", kShiftKey, 0, false, false, false, true, true, MUI_MoveState,
         MUI_CM_Guard, false},
        {"alt down in the waypoint state: no change", kFocusKey, 0, false, false, false, true, true, MUI_WaypointState,
         MUI_CM_Guard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_selector.clearSelected();
        if (c.select)
            Select(Wing());
        m_ui->setUIState(c.state);
        Keys(c.shift, c.control, c.alt);
        m_ui->m_forceAttackEnabled = c.forceAllowed;
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Guard, true, false));
        m_ui->m_explicitCommand = false;
        Run(c.number, c.first, 0);
        EXPECT_EQ(m_ui->getCommandMode(), c.modeAfter);
        EXPECT_EQ(m_ui->m_explicitCommand, c.flagAfter);
    }
}

// Cancel in the temporary-waypoint state ends the entry: the waypoint manager's editing path, when
// there is one, becomes the selection's temporary-path order; the path goes and the interface is
// back in the normal state and mode.
TEST_F(LegacyCommandHandlers, CancelEndsTheTemporaryPathWithItsOrder)
{
    WaypointManager& waypoints = universe->getWaypointManager();
    for (bool withPath : {true, false}) {
        SCOPED_TRACE(withPath);
        Select(Wing());
        if (withPath) {
            waypoints.newPath();
            waypoints.addPoint(vector3(0.0f, 0.0f, 1000.0f));
            waypoints.addPoint(vector3(500.0f, 0.0f, 1000.0f));
            ASSERT_NE(waypoints.getEditingPath(), nullptr);
        }
        m_ui->setUIState(MUI_TempWaypointState);
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_WaypointMove, true, true));
        m_ui->m_tempPathExists = true;
        sent.clear();
        Run(kCancel, 0, 0);
        std::vector<OrderType> types;
        for (const Sent& s : sent)
            types.push_back(s.type);
        EXPECT_EQ(types, withPath ? std::vector<OrderType>{OrderType::TempWaypointMove} : std::vector<OrderType>{});
        EXPECT_EQ(waypoints.getEditingPath(), nullptr);
        EXPECT_EQ(m_ui->getUIState(), MUI_NormalState);
        EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
        EXPECT_FALSE(m_ui->m_tempPathExists);
    }
}

// Shift and Control drive the move disc in its move mode in any interface state: down lifts it
// into the height mode (the cursor hides, the left button lifts the disc), up leaves it and puts
// the cursor back on the disc, unless the left button still holds the disc.
TEST_F(LegacyCommandHandlers, ShiftAndControlLiftTheDisc)
{
    // The cursor goes back onto the disc where the game camera shows it.
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    for (uint32_t number : {kShiftKey, kControlKey}) {
        for (bool leftHeld : {false, true}) {
            SCOPED_TRACE(std::to_string(number) + (leftHeld ? " with the left button held" : ""));
            m_ui->setUIState(MUI_MoveState);
            m_disc.setMode(Movepad::Mode_On);
            m_disc.setHeightMode(false);
            Keys(false, false, false);
            m_ui->m_left.held = false;
            const int32_t hidden = m_ui->m_cursorHideCount;
            const uint32_t placed = m_ui->m_cursorPlacements;
            // Control alone lifts nothing in the move state: Shift is what the height mode reads.
            m_ui->setKeyHeld(kShift, true);
            Run(number, 0, 0);
            EXPECT_TRUE(m_disc.isHeightMode());
            EXPECT_EQ(m_ui->m_cursorHideCount, hidden + 1);
            EXPECT_EQ(m_ui->m_leftHold, &MainUIImpl::uiMoveHold);
            m_ui->m_left.held = leftHeld;
            m_ui->setKeyHeld(kShift, false);
            Run(number, 1, 0);
            EXPECT_EQ(m_disc.isHeightMode(), leftHeld);
            EXPECT_EQ(m_ui->m_cursorHideCount, leftHeld ? hidden + 1 : hidden);
            EXPECT_EQ(m_ui->m_cursorPlacements, leftHeld ? placed : placed + 1);
            // Off the move mode the keys leave the disc alone.
            m_ui->m_left.held = false;
            m_disc.setHeightMode(false);
            m_ui->m_cursorHideCount = hidden;
            m_ui->m_leftHold = &MainUIImpl::uiNULL;
            m_disc.setMode(Movepad::Mode_Off);
            m_ui->setKeyHeld(kShift, true);
            Run(number, 0, 0);
            EXPECT_FALSE(m_disc.isHeightMode());
            EXPECT_EQ(m_ui->m_cursorHideCount, hidden);
        }
    }
    m_ui->setUIState(MUI_NormalState);
    g_pCameraCommand = previous;
}

// Zoom sets the camera control's factor to 2.15 and asks for a step in or out.
TEST_F(LegacyCommandHandlers, ZoomUsesTheFixedFactor)
{
    ASSERT_TRUE(CameraTuning::startup());
    CameraTuning::i()->initialize();
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    for (int32_t in : {1, 0}) {
        SCOPED_TRACE(in);
        camera->getControl().setZoomFactor(1.0f);
        camera->getControl().m_zoomRequest = CameraControl::ZoomNone;
        const uint32_t steps = m_ui->m_zoomSteps;
        Run(kZoom, in, 0);
        EXPECT_FLOAT_EQ(camera->getControl().m_zoomFactor, 2.15f);
        EXPECT_EQ(camera->getControl().m_zoomRequest, in != 0 ? CameraControl::ZoomIn : CameraControl::ZoomOut);
        EXPECT_EQ(m_ui->m_zoomSteps, steps + 1);
    }
    g_pCameraCommand = previous;
    camera.reset();
    CameraTuning::shutdown();
}

}  // namespace
}  // namespace legacy_command_handlers
