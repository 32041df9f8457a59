// The interface engine's clicks by interface state, as both editions have them: a left or right
// click goes to the state's action (the selection state's own variants, the disc's orders, the
// waypoint paths, the selection state's right click, the temporary path's end on an object), the
// drag starts choose between the disc's height drag, the band box and the
// camera, and a double press takes the ships of a type on screen. The presses, holds and releases
// that lead here are each edition's (MainUIImpl_mouse.cpp), as are the selection state's clicks
// (MainUIImpl_clicks.cpp).
#include <algorithm>
#include <cmath>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_clickSeams.h"
#include "Source/Engine/MainUIImpl_selectionParts.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"

namespace {

// Routes each click or drag start by the interface state in m_state. Left and right clicks each
// pass their input switch and then a test of the movepad's destination; outside the selection
// states a left click can cancel or be handed to MouseRightAction, where right clicks also go, so
// both confirm an order in the same way. The disc orders read the movepad's points first and call
// finishDisc last, because that resets the movepad. Selection clicks compare what is under the
// cursor with what is selected, and the command mode can turn them into orders.
constexpr uint32_t kDispatchUnwatched = 1u << SF_Unwatched;

}  // namespace

// States where a left drag raises or lowers the disc instead of drawing a box.
// MUI_WaypointMoveState is not among them, so onDragStartLeft does nothing there.
bool MainUIImpl::isHeightDragState(int32_t state)
{
    switch (state) {
    case MUI_MoveState:
    case MUI_WaypointState:
    case MUI_HyperspaceState:
    case MUI_RallyPointState:
    case MUI_MineRadiusState:
    case MUI_MoveAttackState:
    case MUI_TempWaypointState:
        return true;
    default:
        return false;
    }
}

// Over an object the whole double press is spent on the selection, and the cleared flag makes
// doubleReleaseLeft drop the matching release. Over empty space it counts as an ordinary press,
// and the flag lets its release through.
void MainUIImpl::doublePressLeft()
{
    if (!m_selector.getMouseOver().empty()) {
        m_selector.selectAllShipsOnScreenOfType();
        m_doublePressed = false;
        return;
    }
    pressLeft();
    m_doublePressed = true;
}

// Forwards the release only when doublePressLeft forwarded the press, so pressLeft and releaseLeft
// stay paired.
void MainUIImpl::doubleReleaseLeft()
{
    if (m_doublePressed)
        releaseLeft();
}

void MainUIImpl::onDragStartLeft()
{
    if (inCameraMotion() || !m_switches.dragLeft)
        return;
    if (isHeightDragState(m_state)) {
        enterMovepadHeightMode();
        // The drag holds the height mode: Shift coming up leaves it alone.
        m_holdsHeightMode = m_movepad.isHeightMode() || m_movepad.isDepthMode();
        m_leftHold = &uiMoveHold;
        return;
    }
    // Deliberately not an else chain: a drag from the normal state changes the state here and then
    // meets the next test, which sets up the hold in the same call.
    if (m_state == MUI_NormalState)
        setUIState(MUI_BandBoxState);
    if (m_state == MUI_BandBoxState) {
        // A forced command mode survives the drag, since doBandbox picks its mask and priorities
        // from it. Any other mode falls back to normal before the box begins.
        if (!m_forced)
            commandModeTransition(MUI_CM_Normal, false, false);
        m_leftHold = &uiSelectHold;
        m_heldLeftIsBandBox = true;
    }
}

namespace {

// The right-click action of a state, shared by the left click's acknowledgement.
void MouseRightAction(MainUIImpl& ui, bool leftClick)
{
    // Only the waypoint move needs to know which button was used; the other states act the same
    // for both.
    switch (ui.getUIState()) {
    case MUI_MoveState:
        ui.onClickRight_MOVE();
        break;
    case MUI_NormalState:
    case MUI_BandBoxState:
        ui.onClickRight_SELECTION();
        break;
    case MUI_WaypointState:
        ui.onClickRight_WAYPOINT();
        break;
    case MUI_WaypointMoveState:
        ui.onClickRight_WAYPOINT_MOVE(leftClick);
        break;
    case MUI_HyperspaceState:
        ui.onClickRight_HYPERSPACE();
        break;
    case MUI_RallyPointState:
        // With the movepad off there is no destination to read, so the click is ignored and the
        // state stays as it is.
        if (ui.m_movepad.isOn()) {
            ui.setRallyPoint(ui.m_selector.getSelected(), ui.m_movepad.getMoveTo());
            ui.finishDisc();
        }
        break;
    case MUI_MineRadiusState:
        if (ui.m_movepad.isOn()) {
            // The argument order differs between the orders: mines take the origin before the
            // destination, while the move attack below takes the destination first.
            ui.issueDropMinesCommand(ui.m_selector.getSelected(), ui.m_movepad.getOrigin(), ui.m_movepad.getMoveTo(),
                                     ui.m_movepad.getBoxCorner());
            ui.finishDisc();
        }
        break;
    case MUI_MoveAttackState:
        if (ui.m_movepad.isOn()) {
            ui.issueMoveAttackCommand(ui.m_selector.getSelected(), ui.m_movepad.getMoveTo(),
                                      ui.m_movepad.getOrigin());
            ui.finishDisc();
        }
        break;
    case MUI_TempWaypointState:
        ui.onClickRight_TEMP_WAYPOINT();
        break;
    default:
        break;
    }
}

}  // namespace

// Common end of a disc order. Call it after the order is issued, since the movepad's points are
// gone afterwards.
void MainUIImpl::finishDisc()
{
    // Asked before the reset, while the movepad can still tell that it is in height mode.
    if (m_movepad.isHeightMode())
        leaveMovepadHeightMode();
    m_movepad.reset();
    setUIState(MUI_NormalState);
}

void MainUIImpl::onClickLeft()
{
    if (inCameraMotion() || !m_switches.clickLeft)
        return;
    // A refused destination plays the sound and leaves the state and the click count untouched, so
    // the player can pick another point.
    if (m_movepad.isMode(Movepad::Mode_On) && m_movepad.invalidDestination()) {
        playSound(SoundBadClick);
        return;
    }
    ++m_leftClicks;
    switch (m_state) {
    case MUI_NormalState:
    case MUI_BandBoxState:
        onClickLeft_SELECTION();
        return;
    case MUI_MoveState:
    case MUI_WaypointMoveState:
    case MUI_HyperspaceState:
    case MUI_RallyPointState:
    case MUI_MineRadiusState:
    case MUI_MoveAttackState:
        // Cancelling wins when both settings are on. With neither on, a left click does nothing in
        // these states.
        if (muiTwkLeftClickCancels) {
            m_movepad.reset();
            m_movepad.enableEffect(false);
            setUIState(MUI_NormalState);
        } else if (muiTwkLeftClickAcknowledges) {
            MouseRightAction(*this, true);
        }
        return;
    case MUI_WaypointState:
        // The waypoint states pass a cancelling click to their own command rather than resetting
        // the movepad here.
        if (muiTwkLeftClickCancels)
            muiCmd::WaypointCommand(*this);
        else if (muiTwkLeftClickAcknowledges)
            MouseRightAction(*this, true);
        return;
    case MUI_TempWaypointState:
        if (muiTwkLeftClickCancels)
            muiCmd::TempWaypointCommand(*this);
        else if (muiTwkLeftClickAcknowledges)
            MouseRightAction(*this, true);
        return;
    default:
        return;
    }
}

void MainUIImpl::onDragStartRight()
{
    if (!m_switches.dragRight)
        return;
    // A right drag takes over from a band box in progress: the ships caught so far are dropped and
    // the left hold is detached before the camera takes the mouse.
    if (m_state == MUI_BandBoxState) {
        m_selector.clearSelecting();
        m_leftHold = &uiNULL;
        m_heldLeftIsBandBox = false;
        setUIState(MUI_NormalState);
    }
    enterCameraMode();
}

void MainUIImpl::onClickRight()
{
    // While the left button is down a right click is ignored, so it cannot issue an order in the
    // middle of a left drag.
    if (m_left.held || !m_switches.clickRight)
        return;
    if (m_movepad.isMode(Movepad::Mode_On) && m_movepad.invalidDestination()) {
        playSound(SoundBadClick);
        return;
    }
    ++m_rightClicks;
    MouseRightAction(*this, false);
}

void MainUIImpl::onClickRight_MOVE()
{
    if (!m_movepad.isOn())
        return;
    const Selection& selected = m_selector.getSelected();
    // The empty test comes first so that an empty selection takes the move order branch, whatever
    // areAllElements answers for it.
    if (!selected.empty() && selected.areAllElements(selIsEntAWaypoint)) {
        // Waypoints are shifted by the disc's displacement, not gathered at its end: from origin
        // (100, 0, 0) to (300, 0, 50) each point moves by (200, 0, 50).
        if (m_waypointManager != nullptr)
            m_waypointManager->movePoints(selected, m_movepad.getMoveTo() - m_movepad.getOrigin());
    } else {
        issueMoveCommand(selected, m_movepad.getMoveTo(), m_movepad.getOrigin());
    }
    finishDisc();
}

// Adds one point and stays in the waypoint state, so further clicks extend the path. The new point
// becomes the movepad's selection, and the height is cleared for the next one.
void MainUIImpl::onClickRight_WAYPOINT()
{
    if (m_waypointManager == nullptr)
        return;
    const Selection added(kDispatchUnwatched, m_waypointManager->addPoint(m_movepad.getMoveTo()));
    m_movepad.setSelection(added);
    m_movepad.resetHeight();
    if (g_pCameraCommand != nullptr && !added.empty())
        g_pCameraCommand->focus(added, true, false, true);
}

void MainUIImpl::onClickRight_WAYPOINT_MOVE(bool leftClick)
{
    if (m_waypointManager != nullptr) {
        const std::vector<vector3> points = m_waypointManager->getCurrentPath();
        Selection ships(kDispatchUnwatched);
        const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(localPlayer())) : nullptr;
        // Only ships owned by the local player are ordered along the path; other selected objects
        // are skipped.
        for (Ent* ent : m_selector.getSelected())
            if (ent->getEntType() == EntType::Ship && static_cast<Ship*>(ent)->getPlayerOwner() == local)
                ships.push_back(ent);
        if (!ships.empty())
            issueWaypointMoveCommand(ships, points, m_waypointManager->getJoinPosition(),
                                     m_waypointManager->getFirstIndex(), true, leftClick);
    }
    // The state ends even when no ship qualified and no order was sent.
    setUIState(MUI_NormalState);
}

void MainUIImpl::onClickRight_HYPERSPACE()
{
    if (!m_movepad.isOn())
        return;
    const Player* player = m_player;
    // Falls back to the local player when the interface has no player of its own; without either,
    // the cost cannot be checked and nothing is ordered.
    if (player == nullptr && universe != nullptr)
        player = universe->getPlayer(static_cast<int32_t>(localPlayer()));
    if (player == nullptr)
        return;
    const Selection& selected = m_selector.getSelected();
    const float cost = HyperspaceManager::costOfHyperspacingShips(selected, m_movepad.getOrigin(), m_movepad.getMoveTo());
    // A cost beyond any purse (or not a number) is never paid.
    if (!(cost * 1024.0f < 9.0e18f))
        return;
    // The cost is scaled by 1024 to match the player's raw fixed-point amount: 12.5 becomes 12800.
    // Having exactly that amount is enough. When it falls short, the disc stays open.
    const int64_t needed = static_cast<int64_t>(cost * 1024.0f);
    if (static_cast<int64_t>(player->getNumResourceUnitsFixedPoint().Raw()) < needed)
        return;
    issueHyperspaceCommand(selected, m_movepad.getMoveTo(), m_movepad.getOrigin());
    finishDisc();
}

void MainUIImpl::onClickRight_SELECTION()
{
    const bool onlyShips = m_selector.isSelectedOnly(Selector::SC_ControllableShip);
    const bool shipsOrSubsystems =
        m_selector.isSelectedEither(Selector::SC_ControllableShip, Selector::SC_ControllableSubSystem);
    const bool onlyWaypoints = !shipsOrSubsystems && m_selector.isSelectedOnly(Selector::SC_Waypoint);
    switch (m_commandMode) {
    case MUI_CM_MoveAttack:
        if (shipsOrSubsystems) {
            if (g_pCursor != nullptr)
                g_pCursor->setType(0);
            // The command mode is cleared before the command runs, so the command starts from the
            // normal mode.
            commandModeTransition(MUI_CM_Normal, false, false);
            muiCmd::MoveAttackCommand(*this);
        }
        return;
    case MUI_CM_Move:
        if (onlyShips || shipsOrSubsystems || onlyWaypoints) {
            if (g_pCursor != nullptr)
                g_pCursor->setType(0);
            commandModeTransition(MUI_CM_Normal, false, false);
            muiCmd::MoveCommand(*this);
            return;
        }
        break;
    case MUI_CM_WaypointMove:
        // This click only enters the state; the next one there issues the order through
        // onClickRight_WAYPOINT_MOVE.
        setUIState(MUI_WaypointMoveState);
        return;
    default:
        break;
    }
    if (!shipsOrSubsystems)
        return;
    // A copy, because RightClickTargets may edit the list and the selector's mouse-over set must
    // not change with it.
    Selection overs(kDispatchUnwatched, m_selector.getMouseOver());
    MainUIClickSeams::RightClickTargets(overs);
    selectionProcess(overs, false);
}

void MainUIImpl::onClickRight_TEMP_WAYPOINT()
{
    if (!m_selector.getMouseOver().empty()) {
        // The path is ended first, and only then is the object under the cursor handled as a
        // target for the selection.
        muiCmd::EndTempWaypointCommand(*this, false, false);
        if (!m_selector.getSelected().empty()) {
            const Selection overs(kDispatchUnwatched, m_selector.getMouseOver());
            selectionProcess(overs, false);
        }
        setUIState(MUI_NormalState);
        commandModeTransition(MUI_CM_Normal, false, false);
        return;
    }
    // In space the click adds a point, or closes the path when it holds at least two points and
    // the click lands less than 500 units from the first (250000 is 500 squared). With the first
    // at (0, 0, 0), a click at (300, 0, 399) gives 249201 and closes it.
    MainUIClickSeams::TempPathPointInSpace(*this);
}


// ---- The selection state's add and eye clicks, the band box's rectangle -----------------------

void MainUIImpl::onClickLeft_SELECTION_ADD()
{
    const Selection overs(MainUISel::kSelUnwatched, m_selector.getMouseOver());
    Selection& selected = m_selector.getSelected();
    Selection group(MainUISel::kSelUnwatched, overs);
    // Only the first object under the cursor brings its group along.
    if (!overs.empty() && overs[0]->getEntType() == EntType::Ship)
        appendShipGroup(overs[0], group);
    m_selector.clearSelectedUncontrollable();
    if (selected.empty()) {
        Selection selectable(MainUISel::kSelUnwatched);
        // The selectable objects decide which case applies, but the sets moved below are the
        // unfiltered overs or the group.
        overs.getElements(selIsEntSelectable, selectable);
        if (selectable.empty())
            return;
        if (selectable.areAllElements(selIsEntEnemy)) {
            m_selector.moveToSelectedUncontrollable(overs);
        } else if (selectable.areAllElements(MainUISel::SelIsLocalPlayers)) {
            m_selector.moveToSelected(group, group.empty() ? nullptr : group[0]);
            if (selectable.areAllElements(selIsEntControllableShip))
                publishShipsSelected();
        } else {
            m_selector.moveToSelectedUncontrollable(overs);
        }
        return;
    }
    if (selected.areAllElements(selIsEntEnemy)) {
        m_selector.moveToSelectedUncontrollable(overs);
        return;
    }
    // Waypoints join only a selection made up of waypoints; with ships selected, the click changes
    // nothing.
    if (!overs.empty() && overs.areAllElements(selIsEntAWaypoint)) {
        if (selected.areAllElements(selIsEntAWaypoint))
            m_selector.addToSelected(overs, true);
        return;
    }
    if (!overs.empty() && overs.areAllElements(selIsEntControllableShip)) {
        if (selected.areAllElements(selIsEntControllableShip)) {
            // Each ship toggles on its own: with A and B selected, adding a group of A, B and C
            // leaves only C. The loop walks the separate group, so removals do not disturb it.
            for (Ent* ent : group) {
                if (selected.has(ent))
                    m_selector.removeFromSelected(ent);
                else
                    m_selector.addToSelected(ent, true);
            }
        } else {
            m_selector.moveToSelected(group, group.empty() ? nullptr : group[0]);
        }
        publishShipsSelected();
    }
}

void MainUIImpl::onClickLeft_SELECTION_EYE() { MainUISel::SelFocusOn(m_selector.getMouseOver()); }

void MainUIImpl::buildSelectionRectangle()
{
    // Taking the smaller coordinate lets the drag run in any direction: a press at (0.6, 0.2) and
    // a cursor at (0.4, 0.5) give x 0.4, y 0.2, width 0.2 and height 0.3.
    m_bandBoxRect.x = std::min(m_left.pressX, m_cursorX);
    m_bandBoxRect.y = std::min(m_left.pressY, m_cursorY);
    m_bandBoxRect.width = std::fabs(m_cursorX - m_left.pressX);
    m_bandBoxRect.height = std::fabs(m_cursorY - m_left.pressY);
}
