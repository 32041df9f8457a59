// The legacy interface's mouse over the kit's world, on a stepped interface clock with a cursor
// the cases move: presses and releases at and past the click time, drags at and past the band-box
// and camera thresholds, chords and camera mode (the mouse locked through this edition's input),
// the right-click menu, the press position the input reports, the band box's filters by command
// mode, the mouse-over's suspension and evaluation rules, the vote over the mode order, what a
// left or right click does by state, and the frame's selection targets and sensors blobs. Orders
// are decoded from the recording order hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_mouse {
namespace {

using legacy_selection_kit::kAlly;
using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;

constexpr int32_t kShift = 16;

std::vector<OrderType>* s_sent = nullptr;
void RecordSend(std::unique_ptr<Order> order, bool)
{
    if (s_sent != nullptr)
        s_sent->push_back(order->getType());
}

// The interface clock and the cursor the cases step and move; the camera's movement they give.
double s_clock = 100.0;
double SteppedClock() { return s_clock; }
float s_x = 0.5f, s_y = 0.5f;
bool TestCursor(float& x, float& y)
{
    x = s_x;
    y = s_y;
    return true;
}
float s_dx = 0.0f, s_dy = 0.0f;
bool TestDelta(float& dx, float& dy)
{
    dx = s_dx;
    dy = s_dy;
    return true;
}
std::vector<std::pair<float, float>> s_placed;
void TestSetCursor(float x, float y) { s_placed.push_back({x, y}); }
std::vector<std::string> s_shown;
void TestShowScreen(const char* name) { s_shown.emplace_back(name); }

class LegacyMouse : public legacy_selection_kit::LegacySelectionWorld {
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
        // This edition's input, without a window: the keys and the mouse lock.
        if (InputImpl::i() == nullptr) {
            ASSERT_TRUE(InputImpl::startup());
            m_startedInput = true;
        }
        ASSERT_TRUE(InputImpl::i()->initialize());
        m_previous = {MainUIImpl::s_cursorPosition, MainUIImpl::s_cursorDelta, MainUIImpl::s_setCursor};
        MainUIImpl::s_cursorPosition = TestCursor;
        MainUIImpl::s_cursorDelta = TestDelta;
        MainUIImpl::s_setCursor = TestSetCursor;
        m_thresholds[0] = muiTwkBandBoxThreshold;
        m_thresholds[1] = muiTwkCameraDragThreshold;
        // Thresholds a float states exactly, so that a case sits on them.
        muiTwkBandBoxThreshold = 0.0625f;
        muiTwkCameraDragThreshold = 0.125f;
        s_clock = 100.0;
        s_x = s_y = 0.5f;
        s_dx = s_dy = 0.0f;
        s_placed.clear();
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
        m_ui->m_clock = SteppedClock;
        m_ui->attachCurrentPlayer(universe->getCurrentPlayer());
        m_wing = MakeSquadron("Lancer", kOwn, 2);
        m_enemy = MakeShip("Fighter", kEnemy);
        ASSERT_NE(m_wing, nullptr);
        ASSERT_NE(m_enemy, nullptr);
    }
    void TearDown() override
    {
        m_ui.reset();
        m_selector.clearAll();
        MainUIImpl::s_cursorPosition = m_previous.position;
        MainUIImpl::s_cursorDelta = m_previous.delta;
        MainUIImpl::s_setCursor = m_previous.set;
        muiTwkBandBoxThreshold = m_thresholds[0];
        muiTwkCameraDragThreshold = m_thresholds[1];
        while (InputImpl::i()->isMouseLocked())
            InputImpl::i()->setMouseLocked(false);
        InputImpl::i()->denitialize();
        if (m_startedInput)
            InputImpl::shutdown();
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
    static Selection Of(std::initializer_list<Ent*> ents)
    {
        Selection set(1u << SF_Unwatched);
        for (Ent* ent : ents)
            set.push_back(ent);
        return set;
    }
    void Select(const Selection& ships)
    {
        m_selector.clearSelectedUncontrollable();
        m_selector.moveToSelected(ships, ships.empty() ? nullptr : ships[0]);
    }
    void Over(const Selection& objects) { m_selector.moveToMouseOver(objects, objects.empty() ? nullptr : objects[0]); }
    static void MoveTo(float x, float y)
    {
        s_x = x;
        s_y = y;
    }
    static bool Locked() { return InputImpl::i()->isMouseLocked(); }

    Movepad m_disc;
    Selector m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
    std::vector<OrderType> sent;
    Squadron* m_wing = nullptr;
    Ship* m_enemy = nullptr;
    bool m_startedInput = false;
    struct {
        bool (*position)(float&, float&);
        bool (*delta)(float&, float&);
        void (*set)(float, float);
    } m_previous{};
    float m_thresholds[2] = {};
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    const char* m_previousTuning = nullptr;
};

// ---- Timing and thresholds -----------------------------------------------------------------------

// A press and release of either button: a click within 3.0 s (at most) without moving beyond the
// button's threshold (strictly), held longer neither a click nor a drag; moved beyond, a drag: the
// left's a band box, the right's the camera's.
TEST_F(LegacyMouse, ClickTimingAndDragThresholdsOfBothButtons)
{
    struct Row {
        const char* what;
        bool left;
        double held;
        float moved;
        bool click;
        bool drag;
    };
    const Row rows[] = {
        {"left at once", true, 0.0, 0.0f, true, false},
        {"left held 3.0 s", true, 3.0, 0.0f, true, false},
        {"left held past 3.0 s", true, 3.0 + 1.0 / 1024.0, 0.0f, false, false},
        {"left moved to its threshold", true, 0.5, 0.0625f, true, false},
        {"left moved past its threshold", true, 0.5, 0.0625f + 1.0f / 1024.0f, false, true},
        {"right at once", false, 0.0, 0.0f, true, false},
        {"right held 3.0 s", false, 3.0, 0.0f, true, false},
        {"right held past 3.0 s", false, 3.0 + 1.0 / 1024.0, 0.0f, false, false},
        {"right moved to its threshold", false, 0.5, 0.125f, true, false},
        {"right moved past its threshold", false, 0.5, 0.125f + 1.0f / 1024.0f, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_ui->resetKeys();
        m_ui->m_leftClicks = m_ui->m_rightClicks = 0;
        MoveTo(0.25f, 0.25f);
        row.left ? m_ui->pressLeft() : m_ui->pressRight();
        s_clock += row.held;
        MoveTo(0.25f + row.moved, 0.25f);
        row.left ? m_ui->holdLeft() : m_ui->holdRight();
        if (row.left) {
            EXPECT_EQ(m_ui->getUIState(), row.drag ? MUI_BandBoxState : MUI_NormalState);
            if (row.drag) {
                EXPECT_TRUE(m_ui->m_bandBoxing) << "the hold marks the band box for the frame";
                EXPECT_FLOAT_EQ(m_ui->m_bandBoxRect.width, row.moved);
            }
        } else {
            EXPECT_EQ(m_ui->inCameraMotion(), row.drag);
            EXPECT_EQ(Locked(), row.drag) << "the camera's drag locks the mouse";
        }
        row.left ? m_ui->releaseLeft() : m_ui->releaseRight();
        EXPECT_EQ(row.left ? m_ui->m_leftClicks : m_ui->m_rightClicks, row.click ? 1u : 0u);
        EXPECT_EQ(row.left ? m_ui->m_rightClicks : m_ui->m_leftClicks, 0u);
        EXPECT_EQ(m_ui->getUIState(), MUI_NormalState);
        EXPECT_FALSE(m_ui->inCameraMotion());
        EXPECT_FALSE(Locked());
        EXPECT_EQ(m_ui->m_bandBoxRect.width, 0.0f);
    }
}

// The band box's rectangle spans the press and the cursor, and the frame's band box takes it once.
TEST_F(LegacyMouse, TheBandBoxSpansThePressAndTheCursorAndIsTakenOncePerFrame)
{
    MoveTo(0.75f, 0.5f);
    m_ui->pressLeft();
    MoveTo(0.5f, 0.25f);
    m_ui->holdLeft();
    EXPECT_FLOAT_EQ(m_ui->m_bandBoxRect.x, 0.5f);
    EXPECT_FLOAT_EQ(m_ui->m_bandBoxRect.y, 0.25f);
    EXPECT_FLOAT_EQ(m_ui->m_bandBoxRect.width, 0.25f);
    EXPECT_FLOAT_EQ(m_ui->m_bandBoxRect.height, 0.25f);
    ASSERT_TRUE(m_ui->m_bandBoxing);
    m_ui->doBandbox(0.0f);
    EXPECT_FALSE(m_ui->m_bandBoxing) << "pending only until the frame's band box";
    // Selection by mouse off: the box is neither built nor picked.
    m_ui->m_switches.mouseSelection = false;
    MoveTo(0.25f, 0.25f);
    m_ui->holdLeft();
    EXPECT_FALSE(m_ui->m_bandBoxing);
    EXPECT_FLOAT_EQ(m_ui->m_bandBoxRect.x, 0.5f);
}

// The left press takes the position the input reports for the button (or its double click) going
// down; with neither down, the cursor's.
TEST_F(LegacyMouse, TheLeftPressTakesThePositionTheButtonWentDownAt)
{
    struct Row {
        const char* what;
        int key;
        float x, y;
    };
    const Row rows[] = {
        {"the button", 1, 0.125f, 0.875f},
        {"its double click", 6, 0.375f, 0.625f},
        {"neither: the cursor", -1, 0.5f, 0.75f},
    };
    MoveTo(0.5f, 0.75f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        InputImpl::i()->clearKeyHistory();
        if (Key* key = row.key >= 0 ? InputImpl::i()->key(row.key) : nullptr) {
            key->m_down = true;
            key->m_x = row.x;
            key->m_y = row.y;
        }
        m_ui->pressLeft();
        EXPECT_EQ(m_ui->m_left.pressX, row.x);
        EXPECT_EQ(m_ui->m_left.pressY, row.y);
        m_ui->releaseLeft();
    }
}

// The facade hands the main region's button events to its engine as they come.
TEST_F(LegacyMouse, TheFacadePassesTheButtonsToItsEngine)
{
    MainUI::release();
    MainUI* facade = MainUI::i();
    MainUIImpl& ui = facade->impl();
    ui.m_clock = SteppedClock;
    facade->pressLeft();
    facade->releaseLeft();
    EXPECT_EQ(ui.m_leftClicks, 1u);
    facade->pressLeft();
    facade->pressRight();
    EXPECT_TRUE(ui.inCameraMotion());
    facade->releaseRight();
    facade->releaseLeft();
    EXPECT_EQ(ui.m_leftClicks, 1u);
    EXPECT_EQ(ui.m_rightClicks, 0u);
    facade->pressMiddle();
    EXPECT_EQ(ui.m_middlePresses, 1u);
    facade->pressLeft();
    facade->resetKeys();
    EXPECT_FALSE(ui.m_left.held);
    MainUI::release();
}

// The world frame draws waypoints while the interface is in waypoint mode, whatever the overlay
// shows, unless the overlay is switched off altogether.
TEST_F(LegacyMouse, WaypointsAreShownInWaypointModeUnlessTheOverlayIsOffAltogether)
{
    MainUI::release();
    MainUI* facade = MainUI::i();
    TacticalOverlay* overlay = TacticalOverlay::i();
    const uint32_t saved = overlay->getCurrentSwitches();
    struct Row {
        bool waypointMode;
        uint32_t switches;
        bool shown;
    };
    const Row rows[] = {
        {false, 0u, false},
        {true, 0u, true},
        {true, TacticalOverlay::TO_Friendly | TacticalOverlay::TO_Enemy | TacticalOverlay::TO_Resources, true},
        {true, TacticalOverlay::TO_NoATIAtAll, false},
        {true, TacticalOverlay::TO_NoATIAtAll | TacticalOverlay::TO_Friendly, false},
        {false, TacticalOverlay::TO_Friendly, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.waypointMode << " " << row.switches);
        facade->impl().m_waypointMode = row.waypointMode;
        overlay->setCurrentSwitches(row.switches);
        EXPECT_EQ(facade->isWaypointVisible(), row.shown);
    }
    overlay->setCurrentSwitches(saved);
    MainUI::release();
}

// ---- Chords and camera mode ----------------------------------------------------------------------

// Right pressed while left is held enters camera mode; neither release then counts a click, in
// either order, and leaving camera mode puts a held left button's press where the cursor is.
TEST_F(LegacyMouse, ChordsEnterCameraModeAndNeitherReleaseClicks)
{
    for (bool rightFirst : {false, true}) {
        SCOPED_TRACE(rightFirst ? "right released first" : "left released first");
        m_ui->resetKeys();
        m_ui->m_leftClicks = m_ui->m_rightClicks = 0;
        MoveTo(0.25f, 0.25f);
        m_ui->pressLeft();
        m_ui->pressRight();
        EXPECT_TRUE(m_ui->inCameraMotion());
        EXPECT_TRUE(Locked());
        EXPECT_EQ(m_ui->m_cursorHideCount, 1);
        MoveTo(0.75f, 0.5f);
        if (rightFirst) {
            m_ui->releaseRight();
            EXPECT_FALSE(m_ui->inCameraMotion());
            EXPECT_EQ(m_ui->m_left.pressX, 0.75f) << "the held left button is re-based";
            EXPECT_FALSE(m_ui->m_left.timerRunning);
            m_ui->releaseLeft();
        } else {
            m_ui->releaseLeft();
            EXPECT_FALSE(m_ui->m_right.timerRunning) << "the left's release stops the right's timer";
            m_ui->releaseRight();
        }
        EXPECT_EQ(m_ui->m_leftClicks, 0u);
        EXPECT_EQ(m_ui->m_rightClicks, 0u);
        EXPECT_FALSE(m_ui->inCameraMotion());
        EXPECT_FALSE(Locked());
        EXPECT_EQ(m_ui->m_cursorHideCount, 0);
    }
    // A middle button held spoils the left's click too.
    m_ui->resetKeys();
    m_ui->m_middle.held = true;
    m_ui->pressLeft();
    m_ui->releaseLeft();
    EXPECT_EQ(m_ui->m_leftClicks, 0u);
}

// The camera's drag turns the camera by the locked mouse's movement; in a disc state the disc's
// height mode is suspended through it and comes back after, the held left button then keeping its
// press; the offset-from-origin mode is on only during the drag.
TEST_F(LegacyMouse, TheCameraDragTurnsTheCameraAndSuspendsTheDiscsHeight)
{
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    m_ui->setUIState(MUI_MoveState);
    m_disc.setHeightMode(true);
    m_disc.setOffsetFromOriginMode(false);
    MoveTo(0.25f, 0.25f);
    m_ui->pressLeft();
    m_ui->pressRight();
    EXPECT_FALSE(m_disc.isHeightMode()) << "suspended while the camera moves";
    EXPECT_TRUE(m_disc.isOffsetFromOriginMode());
    s_dx = 0.25f;
    s_dy = -0.125f;
    MoveTo(0.75f, 0.25f);
    m_ui->holdRight();
    EXPECT_FLOAT_EQ(camera->getControl().m_mouseDX, 0.25f);
    EXPECT_FLOAT_EQ(camera->getControl().m_mouseDY, -0.125f);
    m_ui->releaseRight();
    EXPECT_TRUE(m_disc.isHeightMode()) << "the height mode comes back";
    EXPECT_FALSE(m_disc.isOffsetFromOriginMode());
    EXPECT_EQ(m_ui->m_left.pressX, 0.25f) << "restoring the height keeps the left's press";
    EXPECT_TRUE(m_ui->m_left.timerRunning);
    g_pCameraCommand = previous;
}

// The engine going while it holds the mouse locked (the camera's drag, the lifted disc, both) gives
// every lock back; a band box never locks it.
TEST_F(LegacyMouse, AnEngineThatGoesGivesTheMouseLockBack)
{
    struct Row {
        const char* what;
        void (*start)(MainUIImpl& ui);
        bool locked;
    };
    const Row rows[] = {
        {"the camera's drag",
         [](MainUIImpl& ui) {
             ui.pressLeft();
             ui.pressRight();
         },
         true},
        {"the disc lifted",
         [](MainUIImpl& ui) {
             ui.setKeyHeld(kShift, true);
             ui.enterMovepadHeightMode();
         },
         true},
        {"the disc lifted, then the camera's drag",
         [](MainUIImpl& ui) {
             ui.setKeyHeld(kShift, true);
             ui.enterMovepadHeightMode();
             ui.pressLeft();
             ui.pressRight();
         },
         true},
        {"a band box",
         [](MainUIImpl& ui) {
             ui.pressLeft();
             MoveTo(0.75f, 0.75f);
             ui.holdLeft();
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_disc.reset();
        MoveTo(0.25f, 0.25f);
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
        m_ui->m_clock = SteppedClock;
        m_ui->setUIState(MUI_MoveState);
        if (!row.locked)
            m_ui->setUIState(MUI_NormalState);
        row.start(*m_ui);
        EXPECT_EQ(Locked(), row.locked);
        m_ui.reset();
        EXPECT_FALSE(Locked());
        m_disc.reset();
    }
    m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
}

// A left drag that ends while the camera drags ends without effect: the boxed objects stay unpicked.
TEST_F(LegacyMouse, ALeftDragEndsWithoutEffectDuringTheCameraDrag)
{
    MoveTo(0.25f, 0.25f);
    m_ui->pressLeft();
    MoveTo(0.5f, 0.5f);
    m_ui->holdLeft();
    ASSERT_EQ(m_ui->getUIState(), MUI_BandBoxState);
    m_selector.addToSelecting(m_wing->m_Ships[0]);
    m_ui->pressRight();
    ASSERT_TRUE(m_ui->inCameraMotion());
    m_ui->releaseLeft();
    EXPECT_TRUE(m_selector.getSelected().empty());
    EXPECT_FALSE(m_selector.getSelecting().empty());
    EXPECT_EQ(m_ui->getUIState(), MUI_BandBoxState);
    m_ui->releaseRight();
    // Without the camera the same drag picks the boxed ship.
    m_ui->resetKeys();
    m_ui->pressLeft();
    MoveTo(0.75f, 0.75f);
    m_ui->holdLeft();
    m_ui->releaseLeft();
    EXPECT_TRUE(m_selector.getSelected().has(m_wing->m_Ships[0]));
    EXPECT_EQ(m_ui->getUIState(), MUI_NormalState);
}

// The camera's drag over, the cursor goes back where the state works: onto the disc's point in a
// disc state with the disc up, onto the waypoint path's join (the view's -1..1 made 0..1) while
// moving a waypoint, and stays put anywhere else; a right click (no drag) places nothing.
TEST_F(LegacyMouse, TheCameraDragsEndPutsTheCursorWhereTheStateWorks)
{
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    camera->getCamera().setMaxDistance(20000.0f);
    camera->getCamera().setMinDistance(10.0f);
    camera->getCamera().setDistance(5000.0f);
    camera->getCamera().update();
    const Camera& view = camera->getCamera();
    float discX = 0.0f, discY = 0.0f, joinX = 0.0f, joinY = 0.0f;
    const struct {
        const char* name;
        int32_t state;
        bool discOn;
        bool drag;
        int places;  // 0 nothing, 1 the disc's point, 2 the join's
    } cases[] = {
        {"disc state, disc up, drag", MUI_MoveState, true, true, 1},
        {"another disc state, disc up", MUI_MineRadiusState, true, true, 1},
        {"disc state, disc down", MUI_MoveState, false, true, 0},
        {"moving a waypoint", MUI_WaypointMoveState, false, true, 2},
        {"normal state", MUI_NormalState, true, true, 0},
        {"disc up, a click and no drag", MUI_MoveState, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui->resetKeys();
        m_ui->setUIState(c.state);
        m_disc.setMode(c.discOn ? Movepad::Mode_On : Movepad::Mode_Off);
        m_disc.calculateMousePos(discX, discY, view.getViewMatrix(), view.getProjectionMatrix());
        const vector3 join = m_ui->getWaypointManager()->getJoinPosition();
        float px = 0.0f, py = 0.0f;
        const bool joinSeen = convert3dCoordsTo2d(join, view.getViewMatrix(), view.getProjectionMatrix(), &px, &py);
        joinX = 0.5f * px + 0.5f;
        joinY = 0.5f * py + 0.5f;
        s_placed.clear();
        MoveTo(0.25f, 0.25f);
        m_ui->pressRight();
        if (c.drag) {
            MoveTo(0.75f, 0.25f);
            m_ui->holdRight();
            ASSERT_TRUE(m_ui->inCameraMotion());
        }
        m_ui->releaseRight();
        EXPECT_FALSE(m_ui->inCameraMotion());
        if (c.places == 0) {
            EXPECT_TRUE(s_placed.empty());
            continue;
        }
        if (c.places == 2) {
            ASSERT_TRUE(joinSeen) << "the camera sees the join";
        }
        ASSERT_EQ(s_placed.size(), 1u);
        EXPECT_FLOAT_EQ(s_placed[0].first, c.places == 1 ? discX : joinX);
        EXPECT_FLOAT_EQ(s_placed[0].second, c.places == 1 ? discY : joinY);
    }
    g_pCameraCommand = previous;
}

// Shift and the right button with the disc off open "RightClickMenu" and nothing else: the press's
// hold and release neither drag nor click; with the disc on, or the left held, no menu.
TEST_F(LegacyMouse, ShiftRightOpensTheMenuAndTheRestOfThePressDoesNothing)
{
    s_shown.clear();
    MainUIImpl::s_activateScreen = TestShowScreen;
    m_ui->setKeyHeld(kShift, true);
    MoveTo(0.25f, 0.25f);
    m_ui->pressRight();
    MainUIImpl::s_activateScreen = nullptr;
    EXPECT_EQ(m_ui->m_activeScreens, std::vector<std::string>{"RightClickMenu"});
    EXPECT_EQ(s_shown, std::vector<std::string>{"RightClickMenu"}) << "shown through the program's hook";
    MoveTo(0.75f, 0.75f);
    m_ui->holdRight();
    EXPECT_FALSE(m_ui->inCameraMotion());
    m_ui->releaseRight();
    EXPECT_EQ(m_ui->m_rightClicks, 0u);
    EXPECT_FALSE(m_ui->m_rightPressConsumed) << "the next press is free again";
    // A left press while the menu holds the right button does nothing either.
    m_ui->pressRight();
    m_ui->pressLeft();
    EXPECT_FALSE(m_ui->m_left.held);
    m_ui->releaseRight();
    m_ui->m_activeScreens.clear();
    // The left held: camera mode, no menu.
    m_ui->pressLeft();
    m_ui->pressRight();
    EXPECT_TRUE(m_ui->m_activeScreens.empty());
    EXPECT_TRUE(m_ui->inCameraMotion());
    m_ui->releaseRight();
    m_ui->releaseLeft();
}

// The facade's right-click menu switch (the profile's, applied in a running game) acts on the next
// press: switched off, Shift and the right button open no menu; on again, they do.
TEST_F(LegacyMouse, TheRightClickMenuSwitchedOffOpensNoMenuUntilSwitchedOnAgain)
{
    MainUI::release();
    MainUI* facade = MainUI::i();
    MainUIImpl& ui = facade->impl();
    ui.m_clock = SteppedClock;
    EXPECT_TRUE(facade->isRightClickMenuEnabled()) << "on at start";
    s_shown.clear();
    MainUIImpl::s_activateScreen = TestShowScreen;
    ui.setKeyHeld(kShift, true);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        facade->enableRightClickMenu(on);
        EXPECT_EQ(facade->isRightClickMenuEnabled(), on);
        ui.m_activeScreens.clear();
        s_shown.clear();
        facade->pressRight();
        facade->releaseRight();
        EXPECT_EQ(s_shown, on ? std::vector<std::string>{"RightClickMenu"} : std::vector<std::string>{});
        EXPECT_EQ(ui.m_activeScreens.empty(), !on);
    }
    MainUIImpl::s_activateScreen = nullptr;
    ui.setKeyHeld(kShift, false);
    MainUI::release();
}

// The middle button focuses the camera on the selection, else on the look-only list; in the
// sensors view, the camera already there, the view drags its focus to them instead.
TEST_F(LegacyMouse, TheMiddleButtonFocusesTheCameraOrDragsTheSensorsViewsFocus)
{
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    SensorsManager sensors(nullptr);
    m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, &sensors);
    // The view's drag focus takes the open view back: the state tells whether it was asked.
    const auto stepUntil = [&sensors](int32_t state) {
        for (int frame = 0; frame < 200 && sensors.getState() != state; ++frame)
            sensors.update(0.1f);
        return sensors.getState();
    };
    sensors.switchTo();
    ASSERT_EQ(stepUntil(SensorsManager::Open), SensorsManager::Open);
    m_ui->pressMiddle();
    EXPECT_EQ(sensors.getState(), SensorsManager::Open) << "nothing to focus on";
    m_selector.moveToSelectedUncontrollable(Of({m_enemy}));
    m_ui->pressMiddle();
    EXPECT_TRUE(camera->isFocussed(Of({m_enemy}))) << "the look-only list when nothing is selected";
    Select(Wing());
    m_ui->setSensorsViewMode(1);
    m_ui->pressMiddle();
    EXPECT_EQ(sensors.getState(), SensorsManager::Open) << "not yet looked at: the camera goes there";
    EXPECT_TRUE(camera->isFocussed(Wing()));
    m_ui->pressMiddle();
    EXPECT_EQ(sensors.getState(), SensorsManager::Closing) << "the view drags its focus there";
    ASSERT_EQ(stepUntil(SensorsManager::Closed), SensorsManager::Closed);
    sensors.switchTo();
    ASSERT_EQ(stepUntil(SensorsManager::Open), SensorsManager::Open);
    m_ui->setSensorsViewMode(0);
    m_ui->pressMiddle();
    EXPECT_EQ(sensors.getState(), SensorsManager::Open) << "outside the sensors view the camera focuses";
    m_ui.reset();
    g_pCameraCommand = previous;
}

// ---- Mouse-over ----------------------------------------------------------------------------------

// The mouse-over is cleared (relation none) while it is off, the cursor hidden, a band box or the
// camera dragged, or the disc lifted.
TEST_F(LegacyMouse, MouseOverIsSuspendedWhileBoxingDraggingOrHidden)
{
    struct Row {
        const char* what;
        void (*set)(MainUIImpl& ui, Movepad& disc);
    };
    const Row rows[] = {
        {"mouse-over off", [](MainUIImpl& ui, Movepad&) { ui.m_switches.mouseOver = false; }},
        {"the cursor hidden", [](MainUIImpl& ui, Movepad&) { ui.m_cursorHideCount = 1; }},
        {"a band box dragged", [](MainUIImpl& ui, Movepad&) { ui.m_leftHold = &MainUIImpl::uiSelectHold; }},
        {"the camera dragged", [](MainUIImpl& ui, Movepad&) { ui.m_rightHold = &MainUIImpl::uiCameraMotion; }},
        {"the disc lifted",
         [](MainUIImpl&, Movepad& disc) {
             disc.setMode(Movepad::Mode_On);
             disc.setHeightMode(true);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
        m_disc.reset();
        Over(Of({m_enemy}));
        m_ui->m_mouseOverRelation = 2;
        row.set(*m_ui, m_disc);
        m_ui->detectMouseOver(0.5f, 0.5f);
        EXPECT_TRUE(m_selector.getMouseOver().empty());
        EXPECT_EQ(m_ui->m_mouseOverRelation, 5);
        m_ui->m_leftHold = m_ui->m_rightHold = &MainUIImpl::uiNULL;
    }
}

// The evaluation of what is under the cursor, rule by rule: the relation and the mode a click
// would use.
TEST_F(LegacyMouse, TheEvaluationRulesGiveTheRelationAndTheMode)
{
    Ship* ally = MakeShip("Lancer", kAlly);
    Ship* enemyLancer = MakeShip("Lancer", kEnemy);
    Squadron* other = MakeSquadron("Lancer", kOwn, 1);
    ASSERT_NE(ally, nullptr);
    ASSERT_NE(enemyLancer, nullptr);
    ASSERT_NE(other, nullptr);
    Ship* mine = static_cast<Ship*>(other->m_Ships[0]);
    struct Row {
        const char* what;
        bool selectWing;
        std::vector<Ent*> over;
        int32_t relation;
        int32_t mode;
    };
    Ent* lead = m_wing->m_Ships[0];
    const Row rows[] = {
        {"a capturable enemy: capture before attack", true, {m_enemy}, 2, MUI_CM_Capture},
        {"an enemy that cannot be captured: attack", true, {enemyLancer}, 2, MUI_CM_Attack},
        {"another own ship: a move beside it", true, {mine}, 0, MUI_CM_ShipRelativeMove},
        {"an ally's ship: a move beside it", true, {ally}, 1, MUI_CM_ShipRelativeMove},
        {"nothing: a move", true, {}, 5, MUI_CM_Move},
        {"the selection itself: nothing", true, {lead}, 0, MUI_CM_Normal},
        {"nothing selected: nothing", false, {m_enemy}, 2, MUI_CM_Normal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_selector.clearAll();
        if (row.selectWing)
            Select(Wing());
        Selection over(1u << SF_Unwatched);
        for (Ent* ent : row.over)
            over.push_back(ent);
        Over(over);
        m_ui->selectionChanged();
        m_ui->evaluateMouseOver(0.5f, 0.5f);
        EXPECT_EQ(m_ui->m_mouseOverRelation, row.relation);
        EXPECT_EQ(m_ui->getCommandMode(), row.mode);
    }
    // The move beside an object keeps where it aims: the object's middle and the way to the camera.
    m_selector.clearAll();
    Select(Wing());
    Over(Of({mine}));
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    m_ui->evaluateMouseOver(0.5f, 0.5f);
    ASSERT_EQ(m_ui->getCommandMode(), MUI_CM_ShipRelativeMove);
    EXPECT_NEAR((m_ui->m_overCentre - mine->getPosition()).length(), 0.0f, 1.0f);
    EXPECT_NEAR(m_ui->m_overToCamera.length(), 1.0f, 1.0e-4f);
    g_pCameraCommand = previous;
}

// A mode a command key holds stays while the cursor moves; a remembered one comes back once the
// cursor leaves a target; an enemy in the selection evaluates nothing.
TEST_F(LegacyMouse, HeldAndRememberedModesAndForeignSelections)
{
    Select(Wing());
    Over(Of({m_enemy}));
    ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Guard, true, false));
    m_ui->evaluateMouseOver(0.5f, 0.5f);
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Guard) << "held";
    ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Guard, true, true));
    Over(Of({}));
    m_ui->evaluateMouseOver(0.5f, 0.5f);
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Guard) << "remembered over space";
    Over(Of({m_enemy}));
    m_ui->evaluateMouseOver(0.5f, 0.5f);
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Capture) << "a target replaces a remembered mode";
    m_ui->commandModeTransition(MUI_CM_Normal, false, false);
    m_selector.clearAll();
    m_selector.moveToSelected(Of({m_enemy}), m_enemy);
    Over(Of({m_wing->m_Ships[0]}));
    m_ui->evaluateMouseOver(0.5f, 0.5f);
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
}

// Each ship's vote walks the mode order: an empty order gives the normal mode, a tie goes to the
// mode later in the order, a mode outside the order is never chosen; another player's ship and a
// selection under the cursor vote nothing but the path.
TEST_F(LegacyMouse, EachShipsVoteWalksTheModeOrder)
{
    const Ship* lead = static_cast<const Ship*>(m_wing->m_Ships[0]);
    const Selection enemy = Of({m_enemy});
    struct Row {
        const char* what;
        std::vector<int32_t> order;
        const Ship* ship;
        bool overPath;
        bool overlap;
        int32_t mode;
    };
    const Row rows[] = {
        {"an empty order", {}, lead, false, false, MUI_CM_Normal},
        {"attack, then capture: the later", {MUI_CM_Attack, MUI_CM_Capture}, lead, false, false, MUI_CM_Capture},
        {"capture, then attack: the later", {MUI_CM_Capture, MUI_CM_Attack}, lead, false, false, MUI_CM_Attack},
        {"attack, then the relative move: the later", {MUI_CM_Attack, MUI_CM_ShipRelativeMove}, lead, false, false,
         MUI_CM_ShipRelativeMove},
        {"only modes of the order", {MUI_CM_Dock, MUI_CM_Harvest}, lead, false, false, MUI_CM_Normal},
        {"another player's ship", {MUI_CM_Attack}, m_enemy, false, false, MUI_CM_Normal},
        {"targets selected: only the path", {MUI_CM_Attack, MUI_CM_WaypointMove}, lead, true, true,
         MUI_CM_WaypointMove},
        {"targets selected, no path", {MUI_CM_Attack}, lead, false, true, MUI_CM_Normal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_ui->m_modeOrder = row.order;
        EXPECT_EQ(m_ui->bestCommandModeForShip(row.ship, enemy, row.overPath, row.overlap), row.mode);
    }
    // A wreck-to-be the ship can salvage votes for salvage as much as for an attack: the later of
    // the two wins; a ship that cannot salvage votes for the attack alone.
    ShipType("Fighter")->salvageData = std::make_unique<SalvageManagerStatic>();
    m_ui->m_modeOrder = {MUI_CM_Attack, MUI_CM_Salvage};
    EXPECT_EQ(m_ui->bestCommandModeForShip(lead, enemy, false, false), MUI_CM_Attack) << "no salvage ability";
    Ship* salvager = m_wing->m_Ships[0] == lead ? static_cast<Ship*>(m_wing->m_Ships[0]) : nullptr;
    ASSERT_NE(salvager, nullptr);
    salvager->setAbilityActive(AB_Salvage, true);
    ShipType("Lancer")->setCommandData(LCOMMAND_Salvage, new SalvageCommandStaticInfo());
    EXPECT_EQ(m_ui->bestCommandModeForShip(lead, enemy, false, false), MUI_CM_Salvage) << "salvage, the later";
    m_ui->m_modeOrder = {MUI_CM_Salvage, MUI_CM_Attack};
    EXPECT_EQ(m_ui->bestCommandModeForShip(lead, enemy, false, false), MUI_CM_Attack) << "attack, the later";
    salvager->setAbilityActive(AB_Salvage, false);
    ShipType("Lancer")->setCommandData(LCOMMAND_Salvage, nullptr);
    ShipType("Fighter")->salvageData.reset();
    // Across the selection: each ship's mode is one vote.
    Select(Wing());
    m_ui->m_modeOrder = {MUI_CM_Attack, MUI_CM_Capture};
    EXPECT_EQ(m_ui->bestCommandMode(enemy, 0.5f, 0.5f), MUI_CM_Capture);
    m_ui->m_modeOrder.clear();
    EXPECT_EQ(m_ui->bestCommandMode(enemy, 0.5f, 0.5f), MUI_CM_Normal);
}

// ---- Band box ------------------------------------------------------------------------------------

// The band box's filter by command mode (the picker's bits).
TEST_F(LegacyMouse, TheBandBoxFilterFollowsTheCommandMode)
{
    struct Row {
        int32_t mode;
        bool waypoints;
        uint32_t bits;
    };
    const Row rows[] = {
        {MUI_CM_Normal, false, 2},         {MUI_CM_Normal, true, 34},       {MUI_CM_Attack, false, 4},
        {MUI_CM_ForceAttack, false, 8},    {MUI_CM_Add, false, 2},          {MUI_CM_Eye, false, 16},
        {MUI_CM_Guard, false, 2},          {MUI_CM_Harvest, false, 64},     {MUI_CM_Dock, false, 2},
        {MUI_CM_Repair, false, 128},       {MUI_CM_SpecialAttack, false, 256}, {MUI_CM_SetRallyObject, false, 48},
        {MUI_CM_Military, false, 512},     {MUI_CM_Move, true, 0},          {MUI_CM_Capture, false, 0},
        {MUI_CM_MoveAttack, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        m_ui->m_waypointMode = row.waypoints;
        ASSERT_TRUE(m_ui->commandModeTransition(row.mode, false, false));
        EXPECT_EQ(m_ui->bandBoxMask(), row.bits);
    }
}

// ---- Clicks --------------------------------------------------------------------------------------

// A left click in the selection state, by what is under the cursor and the mode.
TEST_F(LegacyMouse, ALeftClickSelectsOwnBeforeOthersOrGivesTheKeysOrder)
{
    Ent* lead = m_wing->m_Ships[0];
    Ent* wingman = m_wing->m_Ships[1];
    // Own and enemy together: only the own ship, with its squadron's lead.
    Over(Of({m_enemy, wingman}));
    m_ui->onClickLeft_SELECTION();
    EXPECT_TRUE(m_selector.getSelected().has(wingman));
    EXPECT_TRUE(m_selector.getSelected().has(lead)) << "the squadron's lead comes with it";
    EXPECT_FALSE(m_selector.getSelected().has(m_enemy));
    EXPECT_TRUE(m_selector.getSelectedUncontrollable().empty());
    // The enemy alone: the look-only list.
    Over(Of({m_enemy}));
    m_ui->onClickLeft_SELECTION();
    EXPECT_TRUE(m_selector.getSelected().empty());
    EXPECT_TRUE(m_selector.getSelectedUncontrollable().has(m_enemy));
    // Space: both lists emptied, unless a mode is held.
    Select(Wing());
    Over(Of({}));
    ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Attack, true, false));
    m_ui->onClickLeft_SELECTION();
    EXPECT_FALSE(m_selector.getSelected().empty()) << "a held mode keeps the selection";
    m_ui->commandModeTransition(MUI_CM_Normal, false, false);
    m_ui->onClickLeft_SELECTION();
    EXPECT_TRUE(m_selector.getSelected().empty());
    // Attack from its key gives the order and goes back to normal; without the key it selects.
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "attack from its key" : "attack from the mouse-over");
        m_selector.clearAll();
        Select(Wing());
        Over(Of({m_enemy}));
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Attack, true, false));
        m_ui->m_explicitCommand = key;
        sent.clear();
        m_ui->onClickLeft_SELECTION();
        EXPECT_EQ(sent, key ? std::vector<OrderType>{OrderType::Attack} : std::vector<OrderType>{});
        EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
        EXPECT_EQ(m_selector.getSelectedUncontrollable().has(m_enemy), !key);
    }
}

// A click on a ship of a strike group takes the strike group; a second click its own group.
TEST_F(LegacyMouse, AStrikeGroupsShipTakesTheGroupFirstAndItsOwnSquadronSecond)
{
    // A catalogue of one strike-group formation for the group to fly in.
    StrikeGroupFormationManager::release();
    m_definitions.file("scripts/Strike Groups/StrikeGroups.lua", "Groups = { { name = \"Pair\" } }\n");
    m_definitions.file("scripts/Strike Groups/Pair.lua",
                       "strikegroup = { Name = 'lead', Children = { { Name = 'wing' } } }\n");
    Squadron* second = MakeSquadron("Lancer", kOwn, 2);
    ASSERT_NE(second, nullptr);
    SquadronList members;
    members.push_back(m_wing);
    members.push_back(second);
    ASSERT_NE(StrikeGroup::formStrikeGroupFrom(members, "Pair"), nullptr);
    Over(Of({m_wing->m_Ships[1]}));
    m_ui->onClickLeft_SELECTION();
    EXPECT_EQ(m_selector.getSelected().size(), 4u) << "both squadrons";
    EXPECT_TRUE(m_selector.getSelected().has(second->m_Ships[1]));
    m_ui->onClickLeft_SELECTION();
    EXPECT_EQ(m_selector.getSelected().size(), 2u) << "the clicked ship with its squadron's lead";
    EXPECT_FALSE(m_selector.getSelected().has(second->m_Ships[0]));
    StrikeGroupFormationManager::release();
}

// In the temporary-waypoint state a right click over an object ends the path with its order and
// goes back to the normal state; over space it adds a point at the disc's destination.
TEST_F(LegacyMouse, RightClicksOfTheTemporaryPath)
{
    WaypointManager& waypoints = universe->getWaypointManager();
    Select(Wing());
    waypoints.newPath();
    m_ui->setUIState(MUI_TempWaypointState);
    Over(Of({}));
    m_ui->onClickRight_TEMP_WAYPOINT();
    ASSERT_NE(waypoints.getEditingPath(), nullptr);
    EXPECT_EQ(waypoints.getEditingPath()->getPathPoints().size(), 1u) << "a point at the disc's destination";
    EXPECT_EQ(m_ui->getUIState(), MUI_TempWaypointState) << "points only";
    EXPECT_TRUE(sent.empty());
    waypoints.addPoint(vector3(500.0f, 0.0f, 1000.0f));
    Over(Of({m_enemy}));
    m_ui->m_tempPathExists = true;
    m_ui->onClickRight_TEMP_WAYPOINT();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), OrderType::TempWaypointMove);
    EXPECT_EQ(waypoints.getEditingPath(), nullptr);
    EXPECT_EQ(m_ui->getUIState(), MUI_NormalState);
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
}

// A right click in the selection state: the move mode opens the disc; another mode gives the
// selection the mode's order on what is under the cursor; without a selection nothing.
TEST_F(LegacyMouse, ARightClickMovesOrOrdersTheSelection)
{
    Select(Wing());
    ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Move, false, false));
    m_ui->onClickRight_SELECTION();
    EXPECT_EQ(m_ui->getUIState(), MUI_MoveState);
    m_ui->setUIState(MUI_NormalState);
    Over(Of({m_enemy}));
    ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Attack, false, false));
    sent.clear();
    m_ui->onClickRight_SELECTION();
    EXPECT_EQ(sent, std::vector<OrderType>{OrderType::Attack});
    m_selector.clearAll();
    Over(Of({m_enemy}));
    sent.clear();
    m_ui->onClickRight_SELECTION();
    EXPECT_TRUE(sent.empty());
}

// ---- The frame -----------------------------------------------------------------------------------

// The frame's look under the cursor waits for the input to be active; the first blob update after
// the engine is made is empty, later ones with the view shown hold the ships, nearest first, each
// built afresh.
TEST_F(LegacyMouse, TheFrameWaitsForTheInputAndTheBlobsForTheirSecondUpdate)
{
    Over(Of({m_enemy}));
    InputImpl::i()->setActive(false);
    m_ui->updateSelTargs();
    EXPECT_FALSE(m_selector.getMouseOver().empty()) << "nothing while the input is inactive";
    InputImpl::i()->setActive(true);
    m_ui->updateSelTargs();
    EXPECT_TRUE(m_selector.getMouseOver().empty()) << "no viewer: nothing is under the cursor";
    SensorsBlobArray& blobs = *m_ui->getSensorsBlobs();
    m_ui->updateSensorsBlobs(true);
    EXPECT_EQ(blobs.size(), 0u);
    m_ui->updateSensorsBlobs(false);
    EXPECT_EQ(blobs.size(), 0u) << "not shown";
    EXPECT_EQ(m_ui->m_sensorsBlobUpdates, 2u);
    // Shown, through the game camera: the own ships' blob, nearest first.
    auto camera = std::make_unique<CameraCommand>();
    CameraCommand* previous = g_pCameraCommand;
    g_pCameraCommand = camera.get();
    m_ui->updateSensorsBlobs(true);
    const size_t first = blobs.size();
    EXPECT_GE(first, 1u);
    for (size_t i = 1; i < blobs.size(); ++i)
        EXPECT_LE(blobs.blobs()[i - 1]->distance, blobs.blobs()[i]->distance) << i;
    m_ui->updateSensorsBlobs(true);
    EXPECT_EQ(blobs.size(), first) << "each update rebuilds the blobs from nothing";
    g_pCameraCommand = previous;
}

// The facade's part of each drawn frame: the look under the cursor (while the input is active) and
// the band box dragged since the last frame, taken once.
TEST_F(LegacyMouse, EachFrameTheFacadeLooksUnderTheCursorAndTakesThePendingBandBox)
{
    MainUI::release();
    MainUI* facade = MainUI::i();
    MainUIImpl& ui = facade->impl();
    ui.m_clock = SteppedClock;
    struct Row {
        const char* what;
        bool inputActive;
    };
    for (const Row row : {Row{"the input active", true}, Row{"the input inactive", false}}) {
        SCOPED_TRACE(row.what);
        InputImpl::i()->setActive(row.inputActive);
        facade->selector().moveToMouseOver(Of({m_enemy}), m_enemy);
        MoveTo(0.25f, 0.25f);
        ui.pressLeft();
        MoveTo(0.75f, 0.75f);
        ui.holdLeft();
        ASSERT_TRUE(ui.m_bandBoxing);
        const uint32_t frames = ui.m_bandBoxFrames;
        facade->renderTimeUpdate(0.016f);
        EXPECT_EQ(facade->selector().getMouseOver().empty(), row.inputActive)
            << "no viewer: nothing is under the cursor once it is looked at";
        EXPECT_FALSE(ui.m_bandBoxing) << "the box is taken by the frame";
        EXPECT_EQ(ui.m_bandBoxFrames, frames + 1u);
        facade->renderTimeUpdate(0.016f);
        EXPECT_EQ(ui.m_bandBoxFrames, frames + 2u) << "one band box a frame";
        ui.releaseLeft();
    }
    InputImpl::i()->setActive(true);
    MainUI::release();
}

}  // namespace
}  // namespace legacy_mouse
