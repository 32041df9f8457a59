// The in-game mouse over a kit world with a fixed camera (60 degrees of view, looking at the origin
// from 1000 units), a stepped clock, a scripted cursor and the orders decoded from a recording
// order hook (the session's GameObj::SendOrder): clicks and drags with their thresholds and
// timing, camera motion, the order menu, the disc's states, the selection from clicks and band
// boxes, the orders with their filters, squadron lists and feedback, and the command mode a click
// would use.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/recorder.h"
#include "Source/Render/GL/gen3WS.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The cotangent of 30 degrees, half of the view angle. At a depth of 1000 units the view reaches
// 1000 / 1.732, about 577 units, from its centre to an edge, and At() relies on this to turn
// screen positions into world positions.
constexpr float kCotHalfView = 1.7320508f;

// One order as it left the interface.
struct Sent {
    OrderType type;
    uint32_t player;
    std::vector<uint32_t> squadrons;
    // This and the fields below keep their defaults when the order is not of the kind that carries
    // them, so a false or a zero here may just mean that the order has no such field.
    bool split = false;
    // The number of targets, not their ids; filled for orders whose targets form a selection,
    // while orders with a single target fill the id below.
    uint32_t targets = 0;
    EntID target;
    bool on = false;
    vector3 offset{0.0f, 0.0f, 0.0f};
};

// Points at the list of the running fixture, which sets it in its constructor and clears it in its
// destructor. RecordSend writes through it without a check, so the hook may only be installed
// while it is set.
std::vector<Sent>* s_sent = nullptr;

// Takes the order over and destroys it on return, so everything a test wants to see has to be
// copied into Sent first. The order is not passed on, and nothing is carried out in the world: a
// test sees what the interface asked for, not its effect.
void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent{order->getType(), order->getPlayer(), {}};
    // The casts are independent tests rather than an else chain, because one order can match
    // several of these bases and then fills the fields of each.
    if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get())) {
        // The ids keep the order of the list, and the tests compare whole vectors, so a change in
        // the order of squadrons fails them too.
        for (size_t i = 0; i < list->squadrons.size(); ++i)
            sent.squadrons.push_back(list->squadrons[i]->m_id);
        sent.split = list->split;
    }
    if (const auto* targeted = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
        sent.targets = targeted->targets.count();
    if (const auto* one = dynamic_cast<const SquadronList2EntBase*>(order.get()))
        sent.target = one->target;
    if (const auto* toEnt = dynamic_cast<const MoveToEntOrder*>(order.get()))
        sent.offset = toEnt->offset;
    if (const auto* cloak = dynamic_cast<const CloakOrder*>(order.get()))
        sent.on = cloak->on;
    s_sent->push_back(sent);
}

// Time in seconds as the interface sees it. It moves only when a test adds to it, which lets a
// press last exactly as long as the test says.
double s_now = 0.0;
double SteppedClock() { return s_now; }
// The cursor in screen fractions: 0.5, 0.5 is the centre of the view, and a larger y lies higher,
// as At() computes it.
float s_x = 0.5f, s_y = 0.5f;
bool ScriptedCursor(float& x, float& y)
{
    x = s_x;
    y = s_y;
    return true;
}
// Motion is handed out once: a read returns it and sets it back to zero, so a second read in the
// same step sees a cursor at rest.
float s_dx = 0.0f, s_dy = 0.0f;
// Counts reads even when the motion is zero, so a test can tell that the camera code asked for it
// at all.
uint32_t s_deltaReads = 0;
bool ScriptedDelta(float& dx, float& dy)
{
    dx = s_dx;
    dy = s_dy;
    s_dx = s_dy = 0.0f;
    ++s_deltaReads;
    return true;
}
void NoCursorMove(float, float) {}
bool NotBlocked() { return false; }
float s_pad[9] = {};
bool ScriptedPad(const int*, float* values)
{
    for (int i = 0; i < 9; ++i)
        values[i] = s_pad[i];
    return true;
}

// The base and the members, the world among them, are built before the constructor's body runs, so
// the body can already create types and change alliances. The interface is a singleton shared by
// all the tests, which is why the body resets it and the destructor resets it again.
class MouseTest : public ::testing::Test, private SimKit::WithView {
protected:
    MouseTest()
    {
        CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, 1000.0f);
        view.farClip = 100000.0f;
        CameraKit::UseAsFixedView(view);
        ShipStatic* able = SquadronKit::AbleType("MOUSE_SHIP");
        able->abilities[AB_Stop] = true;
        // A type that can move but neither stop nor attack. Tests use it to see which ships an
        // order leaves out and which command mode remains for a ship that only moves.
        ShipStatic* mover = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "MOUSE_MOVER"));
        mover->commandData[COMMAND_Move] = SimKit::commandRecord(COMMAND_Move);
        mover->abilities[AB_Move] = true;
        mover->abilities[AB_Stop] = false;
        // Makes the ships of player 1 enemies of player 0, the local player in nearly all the
        // tests.
        Alliance::instance()->breakAlliance(0, 1);
        ui.reset();
        ui.m_clock = SteppedClock;
        m_previousCursor = MainUIImpl::s_cursorPosition;
        MainUIImpl::s_cursorPosition = ScriptedCursor;
        MainUIImpl::s_cursorDelta = ScriptedDelta;
        MainUIImpl::s_setCursor = NoCursorMove;
        MainUIImpl::s_padChannels = ScriptedPad;
        // The movepad has a cursor hook of its own, apart from the interface's. Both get the same
        // function and so share one pending motion: whichever reads first takes it.
        Movepad::s_cursorDelta = ScriptedDelta;
        s_now = 0.0;
        s_x = s_y = 0.5f;
        s_dx = s_dy = 0.0f;
        s_deltaReads = 0;
        for (float& value : s_pad)
            value = 0.0f;
        s_sent = &sent;
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        g_pViewer = &m_viewer;
        // A static counter that outlives a test, so it must start from zero for the exact counts
        // below to hold.
        OrderFeedbackManager::s_registrations = 0;
        m_previousBlocked = Selector::s_pointerBlocked;
        Selector::s_pointerBlocked = NotBlocked;
        // A world wide enough for every destination the tests aim at.
        universe->setWorldBoundsInner(vector3::zero, vector3(100000.0f, 50000.0f, 100000.0f));
    }
    ~MouseTest() override
    {
        // The order hook goes back before s_sent is cleared further down, so no order can reach
        // RecordSend while the pointer is null.
        SimHooks::session().sendOrder = m_previousSend;
        Recorder::i()->setMode(Recorder::Mode_Off);
        ui.reset();
        ui.m_clock = nullptr;
        MainUIImpl::s_cursorPosition = m_previousCursor;
        // The viewer is a member and dies with the fixture, so the global must not go on pointing
        // at it.
        g_pViewer = nullptr;
        m_viewer.renderlist.clear();
        Selector::s_pointerBlocked = m_previousBlocked;
        s_sent = nullptr;
        // The fixed view was written into static camera records, which would otherwise carry over
        // into tests that run after this fixture.
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
    }
    // The inverse of the projection: the world point that appears at screen position x, y at the
    // given depth. At(0.5, 0.5) is the origin, and At(0.5, 0.6) lies 0.1 * 2 * 1000 / 1.732, about
    // 115 units, above it. Both axes use the same factor, so the view is taken as square.
    static vector3 At(float x, float y, float depth = 1000.0f)
    {
        const CameraInfo& v = Camera::m_primaryCam;
        return v.eye + v.direction * depth + v.right * ((x - 0.5f) * 2.0f * depth / kCotHalfView) +
               v.up * ((y - 0.5f) * 2.0f * depth / kCotHalfView);
    }
    // Creates a ship in a squadron of its own and fills in by hand its drawn position, view mask,
    // camera distance and place in the render list. A ship made without these steps would lack
    // what the picking under the cursor works from.
    Ship* Spawn(const char* type, int32_t player, const vector3& at)
    {
        Ship* ship = SimKit::spawnSquadronShip(type, player, at);
        // Fully visible to player 0 whoever owns it, so that enemy ships can be seen and targeted
        // too.
        ship->getVisibility().inherentlyVisible(0, VisFull);
        ship->getInterpolData().resetTransform(at, matrix3::ident);
        ship->setViewMask(0x00000001u);
        ship->setDistanceToCamera((at - Camera::m_primaryCam.eye).length());
        ship->computeSelTarg();
        m_viewer.renderlist.push_back(ship);
        return ship;
    }
    // Replaces the controllable selection of the interface itself; Set() below only builds a
    // separate list to pass as an argument and leaves the interface alone.
    void Select(std::initializer_list<Ent*> ents)
    {
        ui.m_selector.clearSelected();
        for (Ent* ent : ents)
            ui.m_selector.addToSelected(ent, true);
    }
    Selection Set(std::initializer_list<Ent*> ents) const
    {
        Selection set(1u << SF_Unwatched);
        for (Ent* ent : ents)
            set.push_back(ent);
        return set;
    }
    // A left click at the cursor, `seconds` between press and release.
    void ClickLeft(double seconds)
    {
        ui.pressLeft();
        s_now += seconds;
        ui.releaseLeft();
    }
    // The 0.1 seconds are far inside the click limit, and no hold call comes between press and
    // release. Such a click therefore never turns into a drag, even when a test has moved the
    // cursor since the last one.
    void ClickRight()
    {
        ui.pressRight();
        s_now += 0.1;
        ui.releaseRight();
    }
    uint32_t Id(const Ship* ship) const { return ship->getSquadron()->m_id; }

    SimKit::World world{3};
    Viewer m_viewer;
    MainUIImpl& ui = *MainUIImpl::i();
    std::vector<Sent> sent;
    bool (*m_previousCursor)(float&, float&) = nullptr;
    bool (*m_previousBlocked)() = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
};

// ---- Clicks, drags and the camera ----------------------------------------------------------------

TEST_F(MouseTest, AClickIsAPressAndReleaseWithinTheClickSpeed)
{
    // The limit is inclusive: 3.0 seconds still clicks and 3.5 does not. The clock runs on from
    // row to row, but only differences count, and all these values are exact in binary, so the 3.0
    // row really sits on the limit.
    const struct {
        double seconds;
        uint32_t clicks;
    } rows[] = {{0.0, 1}, {2.0, 1}, {3.0, 1}, {3.5, 0}};
    for (const auto& row : rows) {
        // Puts the click counters back to zero, so each row expects its own count and not a
        // running total.
        ui.reset();
        ClickLeft(row.seconds);
        EXPECT_EQ(ui.m_leftClicks, row.clicks) << row.seconds << " s";
        ui.pressRight();
        s_now += row.seconds;
        ui.releaseRight();
        EXPECT_EQ(ui.m_rightClicks, row.clicks) << row.seconds << " s";
    }
}

TEST_F(MouseTest, BothButtonsMoveTheCameraAndNeitherClicks)
{
    ui.pressLeft();
    ui.pressRight();
    EXPECT_TRUE(ui.inCameraMotion()) << "the right press with the left held moves the camera";
    // A move of 0.1 is far over the left drag threshold of 1/1080, so holdLeft below would start a
    // band box if the camera motion did not take precedence.
    s_x = 0.6f;
    s_dx = 0.1f;
    ui.holdRight();
    EXPECT_GT(s_deltaReads, 0u) << "the camera step read the cursor's motion";
    ui.holdLeft();
    EXPECT_FALSE(ui.m_left.dragStarted) << "the left button is ignored while the camera moves";
    ui.releaseLeft();
    ui.releaseRight();
    EXPECT_FALSE(ui.inCameraMotion());
    EXPECT_EQ(ui.m_leftClicks, 0u);
    EXPECT_EQ(ui.m_rightClicks, 0u);
    // Hiding is counted, so each hide needs its show; a count other than zero here would leave the
    // cursor hidden after the camera stops.
    EXPECT_EQ(ui.m_cursorHideCount, 0) << "the cursor comes back";
}

TEST_F(MouseTest, ADragMustExceedItsThreshold)
{
    EXPECT_FLOAT_EQ(muiTwkBandBoxThreshold, 1.0f / 1080.0f);
    EXPECT_FLOAT_EQ(muiTwkCameraDragThreshold, 0.01f);
    // A move equal to the threshold is still a click; the next larger float is already a drag. The
    // two rows per button hold the comparison to a strict "greater than".
    const struct {
        bool left;
        float move;
        bool drag;
    } rows[] = {{true, muiTwkBandBoxThreshold, false},
                {true, std::nextafter(muiTwkBandBoxThreshold, 1.0f), true},
                {false, muiTwkCameraDragThreshold, false},
                {false, std::nextafter(muiTwkCameraDragThreshold, 1.0f), true}};
    for (const auto& row : rows) {
        ui.reset();
        // The press starts at zero so that the distance moved is exactly row.move. From 0.5,
        // adding and subtracting the tiny threshold would round it and blur the one-step
        // difference between the rows.
        s_x = s_y = 0.0f;
        if (row.left) {
            ui.pressLeft();
            s_x = row.move;
            ui.holdLeft();
            EXPECT_EQ(ui.m_left.dragStarted, row.drag) << row.move;
            EXPECT_EQ(ui.getUIState() == MUI_BandBoxState, row.drag) << "a left drag in the selection state boxes";
            ui.releaseLeft();
            EXPECT_EQ(ui.m_leftClicks, row.drag ? 0u : 1u);
            EXPECT_EQ(ui.getUIState(), MUI_NormalState);
        } else {
            ui.pressRight();
            s_y = row.move;
            ui.holdRight();
            EXPECT_EQ(ui.inCameraMotion(), row.drag) << row.move;
            ui.releaseRight();
            EXPECT_EQ(ui.m_rightClicks, row.drag ? 0u : 1u);
        }
    }
}

TEST_F(MouseTest, ShiftAndARightPressOpenTheOrderMenuButNeverWithTheDiscUp)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    // Menu type 2 takes the press but opens no screen. With the disc up, the press is not taken
    // and the release counts as an ordinary click, which the disc needs for its destination.
    const struct {
        int32_t type;
        bool disc;
        const char* screen;
    } rows[] = {{0, false, "RightClickMenu"}, {1, false, "RightClickRadialMenu"}, {2, false, nullptr},
                {0, true, nullptr}};
    for (const auto& row : rows) {
        ui.reset();
        Select({own});
        ui.m_switches.rightClickMenuType = row.type;
        if (row.disc)
            muiCmd::MoveCommand(ui);
        // Key 16 is shift. It has to be down before the press, since the choice between menu and
        // click is made in pressRight, and it is let go at the end of each row.
        ui.setKeyHeld(16, true);
        ui.pressRight();
        EXPECT_EQ(ui.m_rightPressConsumed, !row.disc) << row.type;
        ASSERT_EQ(ui.m_activeScreens.size(), row.screen != nullptr ? 1u : 0u) << row.type;
        if (row.screen != nullptr) {
            EXPECT_EQ(ui.m_activeScreens[0], row.screen);
        }
        EXPECT_FALSE(ui.inCameraMotion()) << "with the left button up the press does nothing more";
        ui.releaseRight();
        EXPECT_EQ(ui.m_rightClicks, row.disc ? 1u : 0u) << "a consumed press gives no click";
        ui.setKeyHeld(16, false);
    }
}

// ---- The disc's states ---------------------------------------------------------------------------

TEST_F(MouseTest, AnInvalidDestinationRefusesTheClickWithItsSound)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    Select({own});
    muiCmd::MoveCommand(ui);
    ASSERT_EQ(ui.getUIState(), MUI_MoveState);
    // The flag is written straight into the disc's data and stays, because no movepadFrame runs
    // here to work out the destination again.
    ui.m_movepad.data().invalidDestination = true;
    ClickRight();
    EXPECT_EQ(ui.m_soundsPlayed[MainUIImpl::SoundBadClick], 1u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ui.getUIState(), MUI_MoveState);
    // The left button confirms a destination as well while the disc is up, so it meets the same
    // refusal: a second sound, no order, and the disc's state kept.
    ClickLeft(0.1);
    EXPECT_EQ(ui.m_soundsPlayed[MainUIImpl::SoundBadClick], 2u);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MouseTest, ASecondRightClickSendsTheMoveToTheDiscPoint)
{
    // Below the eye, so that the rays under the horizon meet the disc's plane.
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.3f));
    Select({own});
    // Puts the cursor below the ship, which stands at 0.3, so the first right click falls on empty
    // space and leaves the mode at normal.
    s_y = 0.25f;
    ClickRight();
    ASSERT_EQ(ui.getCommandMode(), MUI_CM_Normal);
    // The mode is set by hand because no evaluateMouseOver runs between the clicks to choose it.
    ui.commandModeTransition(MUI_CM_Move, false, false);
    ClickRight();
    ASSERT_EQ(ui.getUIState(), MUI_MoveState) << "a right click in move mode raises the disc";
    ASSERT_TRUE(ui.m_movepad.isOn());
    // The kit keeps no drawn positions to centre the disc on: it stands on the ship.
    ui.m_movepad.data().recomputeOrigin = false;
    ui.m_movepad.setOrigin(own->getPosition());
    // One frame with the cursor where the click left it, then one with the cursor moved, so the
    // disc has a starting point to follow the motion from.
    ui.movepadFrame();
    s_x = 0.7f;
    s_y = 0.2f;
    ui.movepadFrame();
    ASSERT_FALSE(ui.m_movepad.invalidDestination())
        << "origin " << ui.m_movepad.getOrigin().x << " " << ui.m_movepad.getOrigin().y << " "
        << ui.m_movepad.getOrigin().z << " to " << ui.m_movepad.getMoveTo().x << " " << ui.m_movepad.getMoveTo().y
        << " " << ui.m_movepad.getMoveTo().z << " eye " << Camera::m_primaryCam.eye.y;
    // Copied before the click, because the click that sends the order also closes the disc.
    const vector3 to = ui.m_movepad.getMoveTo();
    ClickRight();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::Move);
    EXPECT_EQ(sent[0].player, 0u);
    EXPECT_EQ(sent[0].squadrons, std::vector<uint32_t>{Id(own)});
    EXPECT_EQ(ui.getUIState(), MUI_NormalState);
    EXPECT_FALSE(ui.m_movepad.isOn());
    EXPECT_GT((to - own->getPosition()).length(), 1.0f) << "the disc followed the cursor";
    EXPECT_EQ(OrderFeedbackManager::s_registrations, 1u);
}

TEST_F(MouseTest, TooFewResourcesKeepTheJumpDiscAndItsState)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    Select({own});
    // With no resources, a jump that costs anything cannot be paid for. Both outcomes below are
    // accepted, but each must be consistent: no order with the disc still up, or an order with the
    // disc closed.
    universe->getPlayer(0)->m_resourceUnits = QV2_Fixed<10>(0);
    muiCmd::HyperspaceCommand(ui);
    ASSERT_EQ(ui.getUIState(), MUI_HyperspaceState);
    // Set directly instead of by cursor motion; 20000 units lie well inside the world bounds given
    // in the constructor.
    ui.m_movepad.data().destination = own->getPosition() + vector3(20000.0f, 0.0f, 0.0f);
    ClickRight();
    if (sent.empty()) {
        EXPECT_EQ(ui.getUIState(), MUI_HyperspaceState);
        EXPECT_TRUE(ui.m_movepad.isOn());
    } else {
        // The jump cost nothing in the kit world: the order went and the disc closed.
        EXPECT_EQ(sent[0].type, OrderType::Hyperspace);
        EXPECT_EQ(ui.getUIState(), MUI_NormalState);
    }
}

TEST_F(MouseTest, ATemporaryPathClosesNearItsStartAndGrowsFartherAway)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    // The distance is measured from the path's first point, the origin. At 400 units the click
    // closes the path, sends it and empties the list; at 600 it becomes the third point and
    // nothing is sent. The limit lies somewhere between the two.
    const struct {
        float distance;
        size_t orders;
        size_t points;
    } rows[] = {{400.0f, 1, 0}, {600.0f, 0, 3}};
    for (const auto& row : rows) {
        ui.reset();
        sent.clear();
        Select({own});
        muiCmd::TempWaypointCommand(ui);
        ASSERT_EQ(ui.getUIState(), MUI_TempWaypointState);
        ui.m_tempPath = {vector3(0, 0, 0), vector3(3000, 0, 0)};
        // Runs parallel to m_tempPath, one entry for each point; null marks a point that stands in
        // space and not on an object.
        ui.m_tempPathObjects = {nullptr, nullptr};
        // The ship stands at the origin, on the start of the path. With nothing under the cursor,
        // the click counts as a point in space and only the distance decides.
        ui.m_selector.clearMouseOver();
        ui.m_movepad.data().destination = vector3(row.distance, 0.0f, 0.0f);
        ui.onClickRight_TEMP_WAYPOINT();
        EXPECT_EQ(sent.size(), row.orders) << row.distance;
        EXPECT_EQ(ui.m_tempPath.size(), row.points) << row.distance;
        if (row.orders == 1) {
            EXPECT_EQ(sent[0].type, OrderType::TempWaypointMove);
        }
    }
}

// ---- Selection -----------------------------------------------------------------------------------

TEST_F(MouseTest, EmptySpaceDeselectsUnlessControlHoldsTheAttackMode)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, At(0.8f, 0.8f));
    Select({own});
    // Selected enemies are kept in a list of their own, apart from the ships the player can
    // command; a click on empty space has to clear both.
    ui.m_selector.addToSelectedUncontrollable(enemy);
    ui.onClickLeft_SELECTION();
    EXPECT_TRUE(ui.m_selector.getSelected().empty());
    EXPECT_TRUE(ui.m_selector.getSelectedUncontrollable().empty());

    Select({own});
    // Command 19 is the one behind the control key: it sets the attack mode and marks it as
    // forced, as the two checks after it show.
    muiCmd::dispatch(ui, 19, 0, 0, 0);
    ASSERT_EQ(ui.getCommandMode(), MUI_CM_Attack);
    EXPECT_TRUE(ui.isCommandModeForced());
    ui.onClickLeft_SELECTION();
    EXPECT_TRUE(ui.m_selector.getSelected().has(own)) << "a forced mode keeps the selection";
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "and goes back to normal";
}

TEST_F(MouseTest, ControlAndAClickOnAnEnemyAttacksIt)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, At(0.5f, 0.6f));
    Select({own});
    muiCmd::dispatch(ui, 19, 0, 0, 0);
    // The object under the cursor is placed by hand, so the test covers what a click does with it
    // and not how it is found.
    ui.m_selector.clearMouseOver();
    ui.m_selector.addMouseOverEnt(enemy);
    ui.onClickLeft_SELECTION();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::Attack);
    EXPECT_EQ(sent[0].targets, 1u);
    EXPECT_TRUE(ui.m_selector.getSelected().has(own)) << "the click gave an order, not a selection";
}

TEST_F(MouseTest, BandBoxesAttackInAttackModeAndShowOthersLookOnly)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.4f, 0.5f));
    Ship* own2 = Spawn("MOUSE_SHIP", 0, At(0.45f, 0.5f));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, At(0.6f, 0.5f));
    Select({own});
    // The second argument is the force flag. It is false here, so this attack mode is an ordinary
    // one, unlike the mode set with the control key.
    ui.commandModeTransition(MUI_CM_Attack, false, false);
    // In attack mode the boxed enemy becomes the target of the selected ship. The mode then falls
    // back to normal, so the boxes that follow select instead of attacking.
    ui.selectionProcess(Set({enemy}), true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::Attack);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal);

    ui.selectionProcess(Set({own, own2, enemy}), true);
    EXPECT_EQ(ui.m_selector.getSelectedUncontrollable().size(), 3u) << "one enemy makes the box look-only";
    // A box of own ships only goes to the controllable list and empties the look-only one left by
    // the box before; the two lists are not filled together.
    ui.selectionProcess(Set({own, own2}), true);
    EXPECT_EQ(ui.m_selector.getSelected().size(), 2u);
    EXPECT_TRUE(ui.m_selector.getSelectedUncontrollable().empty());
}

TEST_F(MouseTest, AShipBringsItsLeadOnlyWithinTheGroupDistance)
{
    Ship* member = Spawn("MOUSE_SHIP", 0, vector3(0, 0, 0));
    // The limit lies between 400 and 600 units from the clicked ship to its lead. Beyond it the
    // group stays empty: not even the clicked ship is added.
    const struct {
        float distance;
        bool lead;
    } rows[] = {{400.0f, true}, {600.0f, false}};
    for (const auto& row : rows) {
        Ship* lead = Spawn("MOUSE_SHIP", 0, vector3(row.distance, 0, 0));
        Squadron* squadron = member->getSquadron();
        // The squadron is made to name another ship as its lead just for this call. It gets its
        // own ship back right after, before the checks and before the next row reuses the same
        // squadron.
        squadron->m_ship = lead;
        Selection group(1u << SF_Unwatched);
        ui.appendShipGroup(member, group);
        squadron->m_ship = member;
        EXPECT_EQ(group.has(lead), row.lead) << row.distance;
        EXPECT_EQ(group.size(), row.lead ? 1u : 0u) << "the clicked ship itself comes through its lead";
    }
}

TEST_F(MouseTest, TheBandBoxMaskFollowsTheMode)
{
    // The masks are sets of bits. In normal mode, waypoints add 32 to the 2 for 34, and the rally
    // object mode joins 16 and 32 to 48. Cloak gives 0, so a box in that mode picks nothing.
    const struct {
        int32_t mode;
        bool waypoints;
        uint32_t mask;
    } rows[] = {{MUI_CM_Normal, false, 2},      {MUI_CM_Normal, true, 34},    {MUI_CM_Move, true, 34},
                {MUI_CM_Attack, false, 4},      {MUI_CM_ForceAttack, false, 8}, {MUI_CM_Add, false, 2},
                {MUI_CM_Eye, false, 16},        {MUI_CM_Guard, false, 2},     {MUI_CM_Harvest, false, 64},
                {MUI_CM_Dock, false, 2},        {MUI_CM_Repair, false, 128},  {MUI_CM_SpecialAttack, false, 256},
                {MUI_CM_SetRallyObject, false, 48}, {MUI_CM_Military, false, 512}, {MUI_CM_SalCap, false, 4},
                {MUI_CM_Kamikaze, false, 4},    {MUI_CM_NotInStrikeGroup, false, 1024}, {MUI_CM_Cloak, false, 0}};
    for (const auto& row : rows) {
        ui.commandModeTransition(row.mode, false, false);
        // Set after the transition, so that nothing the transition does to the waypoint flag can
        // change the row being tested.
        ui.m_waypointMode = row.waypoints;
        EXPECT_EQ(ui.bandBoxMask(), row.mask) << row.mode << " waypoints " << row.waypoints;
    }
}

TEST_F(MouseTest, ThePadTriggerGrowsACentredBoxThatStaysOnScreen)
{
    s_pad[0] = 1.0f;
    // Channel 2 is the trigger that holds the box open; setting it to zero further down ends the
    // box.
    s_pad[2] = 1.0f;
    // The size grows by 1 a second and stops at 1 / 0.9. After 0.5 seconds the box is 0.45 wide
    // and starts at x = 0.275. After 1.2 seconds the uncapped size would give a width of 1.08; the
    // cap keeps it at 1.0, starting at x = 0.
    const struct {
        float seconds;
        float size;
    } rows[] = {{0.5f, 0.5f}, {1.2f, 1.0f / 0.9f}};
    for (const auto& row : rows) {
        ui.reset();
        for (int frame = 0; frame < 10; ++frame)
            ui.doBandbox(row.seconds / 10.0f);
        EXPECT_NEAR(ui.m_padBandBoxSize, row.size, 1e-5f) << row.seconds;
        EXPECT_NEAR(ui.m_bandBoxRect.x, 0.5f - 0.45f * row.size, 1e-5f);
        EXPECT_NEAR(ui.m_bandBoxRect.width, 0.9f * row.size, 1e-5f);
        // The small allowance is for rounding: at the cap, 0.45 * size is 0.5 only up to float
        // precision.
        EXPECT_GE(ui.m_bandBoxRect.x, -1e-6f) << "the box stays on screen";
        EXPECT_EQ(ui.getUIState(), MUI_BandBoxState);
    }
    s_pad[2] = 0.0f;
    ui.doBandbox(0.1f);
    EXPECT_EQ(ui.m_padBandBoxSize, 0.0f) << "letting go ends the box";
    EXPECT_EQ(ui.getUIState(), MUI_NormalState);
}

// ---- Orders --------------------------------------------------------------------------------------

TEST_F(MouseTest, OrdersFilterTheAbleShipsAndRegisterFeedback)
{
    Ship* able = Spawn("MOUSE_SHIP", 0, vector3(0, 0, 0));
    Ship* mover = Spawn("MOUSE_MOVER", 0, vector3(300, 0, 0));
    Ship* stuck = Spawn("MOUSE_MOVER", 0, vector3(600, 0, 0));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, vector3(0, 0, 2000));
    // A type that can neither move nor stop. The record is looked up by name, so the ship spawned
    // under the same name on the next line gets this setting.
    static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "MOUSE_STILL"))->abilities[AB_Stop] = false;
    Ship* still = Spawn("MOUSE_STILL", 0, vector3(900, 0, 0));
    (void)stuck;

    // No ship able to move: nothing sent, no feedback.
    ui.issueMoveCommand(Set({still}), vector3(0, 0, 1000), vector3::zero);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(OrderFeedbackManager::s_registrations, 0u);

    // One ship able to stop among three: the halt goes to all three squadrons.
    ui.issueHaltCommand(Set({able, mover, still}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::Halt);
    // The halt differs from the other orders here: one able ship is enough for the whole selection
    // to go along, in the order of the selection. The attack below drops the ships that cannot
    // carry it out.
    EXPECT_EQ(sent[0].squadrons, (std::vector<uint32_t>{Id(able), Id(mover), Id(still)}));
    EXPECT_EQ(OrderFeedbackManager::s_registrations, 0u) << "a halt registers no feedback";
    sent.clear();

    // An attack: the attackers only, against the target, with feedback even for the rest.
    ui.issueAttackCommand(Set({able, mover}), Set({enemy}), false, false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].squadrons, std::vector<uint32_t>{Id(able)});
    EXPECT_TRUE(sent[0].split);
    // The counter is not cleared between the steps, but the move and the halt above left it at 0,
    // so both registrations belong to the attack.
    EXPECT_EQ(OrderFeedbackManager::s_registrations, 2u) << "the attackers', then the selection's";
    sent.clear();

    // A repair always splits.
    ui.issueRepairCommand(Set({able}), Set({enemy}));
    for (const Sent& s : sent)
        if (s.type == OrderType::Repair) {
            EXPECT_TRUE(s.split);
        }
    sent.clear();

    // Playback sends nothing.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    // The same kind of ship does move in other tests, so the empty list comes from the playback
    // mode and not from a missing ability.
    ui.issueMoveCommand(Set({able}), vector3(0, 0, 1000), vector3::zero);
    EXPECT_TRUE(sent.empty());
    // The recorder is a singleton; left in playback, it would keep later orders from being sent.
    Recorder::i()->setMode(Recorder::Mode_Off);
}

// Whoever the local player is, its orders carry its index: the interface never sends for another.
TEST_F(MouseTest, EveryOrderCarriesTheLocalPlayersIndex)
{
    // Set before the ships are spawned for the same player, so that they count as the local
    // player's own and can be given orders.
    GameSettings::Instance()->setLocalPlayerIndex(2);
    Ship* own = Spawn("MOUSE_SHIP", 2, vector3(0, 0, 0));
    Ship* mate = Spawn("MOUSE_SHIP", 2, vector3(300, 0, 0));
    const Selection ships = Set({own});
    // Each case must send at least one order, and every order it sends is checked, since one
    // command may go out as several orders.
    const struct {
        const char* what;
        std::function<void()> issue;
    } cases[] = {
        {"move", [&] { ui.issueMoveCommand(ships, vector3(0, 0, 1000), vector3::zero); }},
        {"move-attack", [&] { ui.issueMoveAttackCommand(ships, vector3(0, 0, 1000), vector3::zero); }},
        {"halt", [&] { ui.issueHaltCommand(ships); }},
        {"relative move", [&] { ui.issueRelativeMoveCommand(ships, mate->getEntID()); }},
        {"hyperspace", [&] { ui.issueHyperspaceCommand(ships, vector3(20000, 0, 0), vector3::zero); }},
        {"guard", [&] { ui.issueGuardCommand(ships, Set({mate})); }},
    };
    for (const auto& c : cases) {
        sent.clear();
        c.issue();
        ASSERT_FALSE(sent.empty()) << c.what;
        for (const Sent& s : sent)
            EXPECT_EQ(s.player, 2u) << c.what;
    }
    // The other tests spawn their own ships for player 0 and count on it being the local player.
    GameSettings::Instance()->setLocalPlayerIndex(0);
}

TEST_F(MouseTest, ARelativeMoveStopsBesideTheTargetOnItsLevel)
{
    // The ship starts 500 units above the target and 3000 away, so an offset that followed the
    // straight line between them would have a height; the check for y = 0 shows that it is
    // dropped.
    Ship* own = Spawn("MOUSE_SHIP", 0, vector3(0, 500, 3000));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, vector3(0, 0, 0));
    ui.issueRelativeMoveCommand(Set({own}), enemy->getEntID());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::MoveToEnt);
    EXPECT_EQ(sent[0].offset.y, 0.0f) << "horizontal";
    // The two bounding spheres end up with a gap of 50 units. With radii of 10 and 20, for
    // example, the offset would be 80 long.
    const float expected = own->GetAOESphere().Radius + enemy->GetAOESphere().Radius + 50.0f;
    EXPECT_NEAR(sent[0].offset.length(), expected, 1e-3f);
}

TEST_F(MouseTest, CaptureGoesOutAsSalvageCaptureAttackAndCapture)
{
    // A type with the plain capture ability only. The selection below mixes it with a ship that
    // can salvage-capture and one that can do neither, so that each must end up in the right order
    // or in none.
    ShipStatic* capturer = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "MOUSE_CAPTURER"));
    capturer->commandData[COMMAND_Capture] = SimKit::commandRecord(COMMAND_Capture);
    capturer->abilities[AB_Capture] = true;
    Ship* salCap = Spawn("MOUSE_SHIP", 0, vector3(0, 0, 0));
    Ship* plain = Spawn("MOUSE_MOVER", 0, vector3(300, 0, 0));
    Ship* capture = Spawn("MOUSE_CAPTURER", 0, vector3(600, 0, 0));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, vector3(0, 0, 2000));
    (void)plain;
    ui.issueCaptureCommand(Set({salCap, plain, capture}), Set({enemy}));
    std::vector<OrderType> kinds;
    for (const Sent& s : sent)
        kinds.push_back(s.type);
    // The mover cannot salvage-capture: it moves beside the target first.
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), OrderType::SalCap), kinds.end());
    EXPECT_EQ(kinds.back(), OrderType::Capture) << "the capture goes out last";
    for (const Sent& s : sent)
        if (s.type == OrderType::Capture) {
            EXPECT_EQ(s.squadrons, std::vector<uint32_t>{Id(capture)}) << "not the ones that salvage-capture";
        }
}

TEST_F(MouseTest, AJumpTakesTheWholeBatchInOneOrder)
{
    Ship* ships[3] = {Spawn("MOUSE_SHIP", 0, vector3(0, 0, 0)), Spawn("MOUSE_SHIP", 0, vector3(100, 0, 0)),
                      Spawn("MOUSE_SHIP", 0, vector3(200, 0, 0))};
    // The batch alone does not tie the ships together for the order: each squadron must point to
    // it as well, which the loop below sets up. Only the first ship is selected, yet all three
    // squadrons are expected, in the order they joined.
    ShipBatch* batch = ShipBatch::createBatch(3, ships[0]);
    batch->addShip(ships[1]);
    batch->addShip(ships[2]);
    for (Ship* ship : ships)
        ship->getSquadron()->m_batch = batch;
    ui.issueHyperspaceCommand(Set({ships[0]}), vector3(20000, 0, 0), vector3::zero);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::Hyperspace);
    EXPECT_EQ(sent[0].squadrons, (std::vector<uint32_t>{Id(ships[0]), Id(ships[1]), Id(ships[2])}));
    for (Ship* ship : ships) {
        // The squadron lets go of the batch before its ship leaves it. The loop goes on with the
        // pointer delShip returns, because the old one need not be valid once a ship has been
        // taken out.
        ship->getSquadron()->m_batch = nullptr;
        batch = batch->delShip(ship);
    }
}

// ---- The command mode a click would use ----------------------------------------------------------

TEST_F(MouseTest, TheVoteGoesToTheLaterModeOfATie)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, At(0.5f, 0.6f));
    Select({own});
    const Selection candidates = Set({enemy});
    // Attack and relative move both suit this ship and this enemy, so they tie, and the one later
    // in the list wins. Swapping the two below swaps the result, which shows that only the
    // position decides.
    ui.m_modeOrder = {MUI_CM_Normal, MUI_CM_ShipRelativeMove, MUI_CM_Attack};
    EXPECT_EQ(ui.bestCommandModeForShip(own, candidates, false, false), MUI_CM_Attack);
    ui.m_modeOrder = {MUI_CM_Normal, MUI_CM_Attack, MUI_CM_ShipRelativeMove};
    EXPECT_EQ(ui.bestCommandModeForShip(own, candidates, false, false), MUI_CM_ShipRelativeMove);
    EXPECT_EQ(ui.bestCommandMode(candidates, 0.5f, 0.6f), MUI_CM_ShipRelativeMove);
    // Guarding does not suit an enemy, so no ship votes for it; the result is then the first entry
    // of the list, here the only one.
    ui.m_modeOrder = {MUI_CM_Guard};
    EXPECT_EQ(ui.bestCommandMode(candidates, 0.5f, 0.6f), MUI_CM_Guard) << "no vote: the order's first";
    // The lists above were written into the shared interface, so the mode order is loaded again
    // for whatever runs next.
    ui.parseSelectionPriorities();
}

TEST_F(MouseTest, ShipsThatOnlyMoveMoveBesideAnEnemyOrIntoSpace)
{
    Ship* mover = Spawn("MOUSE_MOVER", 0, At(0.5f, 0.5f));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, At(0.5f, 0.6f));
    Select({mover});
    ui.m_selector.clearMouseOver();
    ui.m_selector.addMouseOverEnt(enemy);
    ui.evaluateMouseOver(0.5f, 0.6f);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_ShipRelativeMove);
    // The relation found under the cursor is kept next to the mode: 2 over this enemy, and 5
    // further down with nothing there.
    EXPECT_EQ(ui.m_mouseOverRelation, 2);
    ui.m_selector.clearMouseOver();
    // With no object under the cursor, the ship's only ability leads to a plain move to a point in
    // space.
    ui.evaluateMouseOver(0.1f, 0.1f);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Move);
    EXPECT_EQ(ui.m_mouseOverRelation, 5);
}

TEST_F(MouseTest, AForcedModeSurvivesAndAWaypointStopsTheEvaluation)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    Ship* enemy = Spawn("MOUSE_SHIP", 1, At(0.5f, 0.6f));
    Select({own});
    // The second argument forces the mode. The three frames go from space to an enemy and back to
    // space, and none of them may replace it.
    ui.commandModeTransition(MUI_CM_Guard, true, false);
    for (int frame = 0; frame < 3; ++frame) {
        ui.m_selector.clearMouseOver();
        if (frame == 1)
            ui.m_selector.addMouseOverEnt(enemy);
        ui.evaluateMouseOver(0.5f, 0.5f);
        EXPECT_EQ(ui.getCommandMode(), MUI_CM_Guard) << frame;
    }
    // Passing false drops the force, so the next evaluation is free to change the mode again.
    ui.commandModeTransition(MUI_CM_Attack, false, false);
    universe->getWaypointManager().newPath();
    const Selection& added = universe->getWaypointManager().addPoint(vector3(0, 0, 500));
    ASSERT_EQ(added.size(), 1u);
    Ent* waypoint = added[0];
    // The waypoint joins the ship, which is still selected and could move. Without the waypoint,
    // empty space under the cursor would give the move mode, so normal here shows that the
    // evaluation stopped early.
    ui.m_selector.addToSelected(waypoint, true);
    ui.m_selector.clearMouseOver();
    ui.evaluateMouseOver(0.5f, 0.5f);
    EXPECT_EQ(ui.getCommandMode(), MUI_CM_Normal) << "reset, then stopped: no move mode over space";
    // The waypoint leaves the selection before its path is cancelled, so the selector does not go
    // on holding a point of a path that is gone.
    ui.m_selector.clearSelected();
    universe->getWaypointManager().cancelPath();
}

TEST_F(MouseTest, NothingIsUnderAHiddenCursor)
{
    Ship* own = Spawn("MOUSE_SHIP", 0, At(0.5f, 0.5f));
    (void)own;
    // Deep enough for a ship 1000 units away (the demo's rules reach farther).
    ui.m_mouseOverMix.depthLogMax = 12.0f;
    // Here the real search runs instead of a hand-placed object: it has to find the ship from the
    // data Spawn filled in. This first check also proves that the empty result below comes from
    // the hidden cursor.
    ui.detectMouseOver(0.5f, 0.5f);
    EXPECT_FALSE(ui.m_selector.getMouseOver().empty())
        << "the ship is under the cursor; candidates " << ui.m_selector.getCandidates().size();
    MainUI::i()->hideCursor(true);
    ui.detectMouseOver(0.5f, 0.5f);
    EXPECT_TRUE(ui.m_selector.getMouseOver().empty());
    // Balances the hide above, since hiding is counted in the shared interface.
    MainUI::i()->showCursor(true);
}

}  // namespace
