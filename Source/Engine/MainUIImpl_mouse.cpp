// The interface engine's mouse: presses, holds and releases of the left, right and middle buttons
// of the main game region become clicks, drags, band boxes, the disc's height drags, camera motion,
// the right-click order menu and orders. A press starts the button's timer; the first hold beyond
// the button's threshold starts a drag; the release ends the drag or, when the timer still runs and
// within muiTwkMouseClickSpeed, gives a click. A press of one button while another is held spoils
// the other's click. Timing is the interface's own clock: it decides what this machine does with
// the mouse, and reaches the simulation only as the orders the clicks give.
#include <algorithm>
#include <cmath>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/UserInterface/NewUIScreenManager.h"

bool muiTwkLeftClickCancels = false;
bool muiTwkLeftClickAcknowledges = true;
bool muiTwkLeftClickSnaps = true;
float muiTwkMaxDistanceForGroupSelection = 500.0f;
float muiTwkBandBoxThreshold = 1.0f / 1080.0f;
float muiTwkCameraDragThreshold = 0.01f;
float muiTwkMouseClickSpeed = 3.0f;

void muiMouseRegisterTweaks()
{
    const int boolean = sctGetTypeTag(SCT_Bool);
    const int real = sctGetTypeTag(SCT_Real32);
    sctRegisterGlobal("muiTwkLeftClickCancels", &muiTwkLeftClickCancels, boolean, 0, "boolean",
                      "if the user clicks the LMB while in move it will cancel the order");
    sctRegisterGlobal("muiTwkLeftClickAcknowledges", &muiTwkLeftClickAcknowledges, boolean, 0, "boolean",
                      "if the user clicks the LMB while in move mode it will send the order");
    sctRegisterGlobal("muiTwkLeftClickSnaps", &muiTwkLeftClickSnaps, boolean, 0, "boolean",
                      "if the user clicks the LMB on the foot of a squadron in move mode it will height-snap to that "
                      "squad");
    sctRegisterGlobal("muiTwkMaxDistanceForGroupSelection", &muiTwkMaxDistanceForGroupSelection, real, 0, "real32",
                      "when converting a ent to a group only include related ents that are within this distance of "
                      "the original ent");
    // Registered at its first value, then set to one pixel of a 1080-line screen, the value in force
    // unless a tweak file changes it.
    muiTwkBandBoxThreshold = 0.003f;
    sctRegisterGlobal("muiTwkBandBoxThreshold", &muiTwkBandBoxThreshold, real, 0, "real32",
                      "Threshold for a drag to be considered as a drag, and not a click");
    muiTwkBandBoxThreshold = 1.0f / 1080.0f;
    sctRegisterGlobal("muiTwkCameraDragThreshold", &muiTwkCameraDragThreshold, real, 0, "real32",
                      "Threshold for a camera drag to be started, and not a click");
    sctRegisterGlobal("muiTwkMouseClickSpeed", &muiTwkMouseClickSpeed, real, 0, "real32", "");
}

namespace {

constexpr uint32_t kMouseUnwatched = 1u << SF_Unwatched;
constexpr int32_t kMouseShift = 16;
constexpr int32_t kMouseControl = 17;
constexpr int32_t kMouseOrderHyperspace = 24;

// The engine keeps the cursor with y up from the bottom, as core input's normalised space has it.
void MouseCoreInputSetCursor(float x, float y)
{
    if (CoreInput* input = CoreInput::i())
        input->CursorPosSet(CI_SPACE_NORMALISED, x, y);
}

void MouseRestartTimer(MainUIImpl::MouseButton& button, double now)
{
    button.timerStart = now;
    button.timerAccumulated = 0.0;
    button.timerRunning = true;
}

// Stops the timer; the time it ran.
double MouseStopTimer(MainUIImpl::MouseButton& button, double now)
{
    if (button.timerRunning) {
        button.timerAccumulated += now - button.timerStart;
        button.timerRunning = false;
    }
    return button.timerAccumulated;
}

bool MouseExceeds(float a, float b, float threshold) { return std::fabs(a - b) > threshold; }

}  // namespace

bool (*MainUIImpl::s_cursorDelta)(float& dx, float& dy) = Movepad::CoreInputCursorDelta;
void (*MainUIImpl::s_setCursor)(float x, float y) = MouseCoreInputSetCursor;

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

// ---- The disc's modes and the camera -------------------------------------------------------------

void MainUIImpl::placeCursorOnDisc()
{
    float x = 0.5f, y = 0.5f;
    m_movepad.calculateMousePos(x, y);
    ++m_cursorPlacements;
    s_setCursor(x, y);
    m_cursorX = x;
    m_cursorY = y;
}

void MainUIImpl::enterCameraMode()
{
    if (m_cameraActive)
        return;
    m_cameraActive = true;
    const bool suspend = m_state == MUI_MoveState || m_state == MUI_HyperspaceState ||
                         m_state == MUI_RallyPointState || m_state == MUI_MineRadiusState ||
                         m_state == MUI_MoveAttackState;
    if (suspend) {
        if (m_movepad.isHeightMode() || m_movepad.isDepthMode()) {
            m_heightModeSuspended = true;
            m_movepad.setHeightMode(false);
        }
        m_savedOffsetMode = m_movepad.isOffsetFromOriginMode();
        m_movepad.setOffsetFromOriginMode(true);
    }
    m_rightHold = &uiCameraMotion;
    if (CoreInput* input = CoreInput::i())
        input->CursorDeltaEnable(true);
    ++m_cursorHideCount;
}

void MainUIImpl::leaveCameraMode()
{
    if (!m_cameraActive)
        return;
    m_cameraActive = false;
    m_rightHold = &uiNULL;
    if (CoreInput* input = CoreInput::i())
        input->CursorDeltaEnable(false);
    if (m_cursorHideCount > 0)
        --m_cursorHideCount;
    if (m_heightModeSuspended) {
        m_movepad.setHeightMode(true);
        m_heightModeSuspended = false;
    } else {
        s_cursorPosition(m_cursorX, m_cursorY);
        // The buttons held through the camera's motion give no click when they come up.
        if (m_left.held) {
            m_left.pressX = m_cursorX;
            m_left.pressY = m_cursorY;
            MouseStopTimer(m_left, now());
        }
        if (m_middle.held) {
            m_middle.pressX = m_cursorX;
            m_middle.pressY = m_cursorY;
            MouseStopTimer(m_middle, now());
        }
    }
    m_movepad.setOffsetFromOriginMode(m_savedOffsetMode);
    m_savedOffsetMode = false;
}

// ---- Hold steps ----------------------------------------------------------------------------------

void MainUIImpl::uiSelectHold(MainUIImpl* ui)
{
    if (ui->inCameraMotion() || !ui->m_switches.mouseSelection)
        return;
    ui->buildSelectionRectangle();
    ui->setBandBoxing(true);
}

void MainUIImpl::uiCameraMotion(MainUIImpl* ui)
{
    if (!ui->m_cameraDragRead) {
        ui->m_cameraDragRead = true;
        for (int axis = 0; axis < 2; ++axis) {
            float factor = 1.0f;
            if (!CmdLine::Get(axis == 0 ? "CameraDragX" : "CameraDragY", factor))
                factor = 1.0f;
            ui->m_cameraDrag[axis] = factor < 0.1f ? 0.1f : factor;
        }
    }
    const float aspect = GFX_displayGetViewportAspect();
    float dx = 0.0f, dy = 0.0f;
    s_cursorDelta(dx, dy);
    const float sx = aspect > 2.0f ? 0.5f * aspect : 1.0f;
    const float sy = aspect < 0.5f && aspect > 0.0f ? 0.5f / aspect : 1.0f;
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->cameraMouseMoved(sx * dx * ui->m_cameraDrag[0], sy * dy * ui->m_cameraDrag[1]);
}

// ---- Left button ---------------------------------------------------------------------------------

void MainUIImpl::pressLeft()
{
    if (m_rightPressConsumed)
        return;
    s_cursorPosition(m_cursorX, m_cursorY);
    m_left.pressX = m_cursorX;
    m_left.pressY = m_cursorY;
    MouseRestartTimer(m_left, now());
    m_left.dragStarted = false;
    m_left.held = true;
    if (isHeightDragState(m_state) && muiTwkLeftClickSnaps)
        tryToSnapToSquadFoot();
}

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

void MainUIImpl::doubleReleaseLeft()
{
    if (m_doublePressed)
        releaseLeft();
}

void MainUIImpl::holdLeft()
{
    if (m_rightPressConsumed || inCameraMotion())
        return;
    s_cursorPosition(m_cursorX, m_cursorY);
    if (!m_left.dragStarted) {
        if (!MouseExceeds(m_cursorX, m_left.pressX, muiTwkBandBoxThreshold) &&
            !MouseExceeds(m_cursorY, m_left.pressY, muiTwkBandBoxThreshold))
            return;
        onDragStartLeft();
        m_left.dragStarted = true;
    }
    m_leftHold(this);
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
    if (m_state == MUI_NormalState)
        setUIState(MUI_BandBoxState);
    if (m_state == MUI_BandBoxState) {
        if (!m_forced)
            commandModeTransition(MUI_CM_Normal, false, false);
        m_leftHold = &uiSelectHold;
        m_heldLeftIsBandBox = true;
    }
}

void MainUIImpl::onDragEndLeft(bool cancel)
{
    if (m_state == MUI_BandBoxState) {
        if (!cancel && !m_selector.getSelecting().empty()) {
            const Selection boxed(kMouseUnwatched, m_selector.getSelecting());
            selectionProcess(boxed, true);
        }
        m_selector.clearSelecting();
        m_bandBoxRect.width = m_bandBoxRect.height = 0.0f;
        setUIState(MUI_NormalState);
        setBandBoxing(false);
    }
    if (!inCameraMotion() && isHeightDragState(m_state)) {
        m_holdsHeightMode = false;
        if (leaveMovepadHeightMode())
            placeCursorOnDisc();
    }
    m_leftHold = &uiNULL;
    m_heldLeftIsBandBox = false;
}

void MainUIImpl::releaseLeft()
{
    if (m_rightPressConsumed)
        return;
    s_cursorPosition(m_cursorX, m_cursorY);
    const double time = now();
    if (m_right.held)
        MouseStopTimer(m_right, time);
    if (m_middle.held)
        MouseStopTimer(m_middle, time);
    if (m_left.dragStarted) {
        onDragEndLeft(false);
    } else if (m_left.timerRunning) {
        const double elapsed = MouseStopTimer(m_left, time);
        if (!m_right.held && !m_middle.held && elapsed <= muiTwkMouseClickSpeed)
            onClickLeft();
    }
    m_left.dragStarted = false;
    m_left.held = false;
    m_leftHold = &uiNULL;
    m_heldLeftIsBandBox = false;
    setBandBoxing(false);
}

namespace {

// The right-click action of a state, shared by the left click's acknowledgement.
void MouseRightAction(MainUIImpl& ui, bool leftClick)
{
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
        if (ui.m_movepad.isOn()) {
            ui.setRallyPoint(ui.m_selector.getSelected(), ui.m_movepad.getMoveTo());
            ui.finishDisc();
        }
        break;
    case MUI_MineRadiusState:
        if (ui.m_movepad.isOn()) {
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

void MainUIImpl::finishDisc()
{
    if (m_movepad.isHeightMode())
        leaveMovepadHeightMode();
    m_movepad.reset();
    setUIState(MUI_NormalState);
}

void MainUIImpl::onClickLeft()
{
    if (inCameraMotion() || !m_switches.clickLeft)
        return;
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
        if (muiTwkLeftClickCancels) {
            m_movepad.reset();
            m_movepad.enableEffect(false);
            setUIState(MUI_NormalState);
        } else if (muiTwkLeftClickAcknowledges) {
            MouseRightAction(*this, true);
        }
        return;
    case MUI_WaypointState:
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

// ---- Right button --------------------------------------------------------------------------------

void MainUIImpl::pressRight()
{
    s_cursorPosition(m_cursorX, m_cursorY);
    m_right.pressX = m_cursorX;
    m_right.pressY = m_cursorY;
    MouseRestartTimer(m_right, now());
    m_right.dragStarted = false;
    m_right.held = true;
    m_rightPressConsumed = false;
    if (m_switches.rightClickMenu && !m_left.held && !m_middle.held && isKeyHeld(kMouseShift) && !m_movepad.isOn()) {
        m_rightPressConsumed = true;
        const char* screen = m_switches.rightClickMenuType == 0   ? "RightClickMenu"
                             : m_switches.rightClickMenuType == 1 ? "RightClickRadialMenu"
                                                                  : nullptr;
        if (screen != nullptr) {
            m_activeScreens.emplace_back(screen);
            if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
                screens->ActivateScreen(screen, UI::ST_Add);
        }
        return;
    }
    if (m_left.held)
        enterCameraMode();
}

void MainUIImpl::holdRight()
{
    if (m_rightPressConsumed)
        return;
    s_cursorPosition(m_cursorX, m_cursorY);
    if (!m_right.dragStarted) {
        if (!MouseExceeds(m_cursorX, m_right.pressX, muiTwkCameraDragThreshold) &&
            !MouseExceeds(m_cursorY, m_right.pressY, muiTwkCameraDragThreshold))
            return;
        onDragStartRight();
        m_right.dragStarted = true;
    }
    m_rightHold(this);
}

void MainUIImpl::onDragStartRight()
{
    if (!m_switches.dragRight)
        return;
    if (m_state == MUI_BandBoxState) {
        m_selector.clearSelecting();
        m_leftHold = &uiNULL;
        m_heldLeftIsBandBox = false;
        setUIState(MUI_NormalState);
    }
    enterCameraMode();
}

void MainUIImpl::releaseRight()
{
    s_cursorPosition(m_cursorX, m_cursorY);
    if (m_right.dragStarted) {
        onDragEndRight(false);
    } else {
        if (!m_rightPressConsumed)
            leaveCameraMode();
        const double time = now();
        if (m_left.held)
            MouseStopTimer(m_left, time);
        if (m_middle.held)
            MouseStopTimer(m_middle, time);
        if (m_right.timerRunning) {
            const double elapsed = MouseStopTimer(m_right, time);
            if (!m_rightPressConsumed && !m_left.held && !m_middle.held && elapsed <= muiTwkMouseClickSpeed)
                onClickRight();
        }
    }
    m_right.dragStarted = false;
    m_right.held = false;
    m_rightPressConsumed = false;
}

void MainUIImpl::onDragEndRight(bool)
{
    leaveCameraMode();
    if (isHeightDragState(m_state) && m_movepad.isOn()) {
        placeCursorOnDisc();
    } else if (m_state == MUI_WaypointMoveState && m_waypointManager != nullptr) {
        vector3 screen;
        const float depth = SelTarg::computeExt(m_waypointManager->getJoinPosition(), 0.0f, 0, screen);
        if (depth > 0.0f && screen.x >= 0.0f && screen.x < 1.0f && screen.y >= 0.0f && screen.y < 1.0f) {
            ++m_cursorPlacements;
            s_setCursor(screen.x, screen.y);
        }
    }
}

void MainUIImpl::onClickRight()
{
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
    if (!selected.empty() && selected.areAllElements(selIsEntAWaypoint)) {
        if (m_waypointManager != nullptr)
            m_waypointManager->movePoints(selected, m_movepad.getMoveTo() - m_movepad.getOrigin());
    } else {
        issueMoveCommand(selected, m_movepad.getMoveTo(), m_movepad.getOrigin());
    }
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
        setUIState(MUI_WaypointMoveState);
        return;
    default:
        break;
    }
    if (!shipsOrSubsystems)
        return;
    const Selection overs(kMouseUnwatched, m_selector.getMouseOver());
    selectionProcess(overs, false);
}

void MainUIImpl::onClickRight_WAYPOINT()
{
    if (m_waypointManager == nullptr)
        return;
    const Selection added(kMouseUnwatched, m_waypointManager->addPoint(m_movepad.getMoveTo()));
    m_movepad.setSelection(added);
    m_movepad.resetHeight();
    if (g_pCameraCommand != nullptr && !added.empty())
        g_pCameraCommand->focus(added, true, false, true);
}

void MainUIImpl::onClickRight_WAYPOINT_MOVE(bool leftClick)
{
    if (m_waypointManager != nullptr) {
        const std::vector<vector3> points = m_waypointManager->getCurrentPath();
        Selection ships(kMouseUnwatched);
        const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(localPlayer())) : nullptr;
        for (Ent* ent : m_selector.getSelected())
            if (ent->getEntType() == EntType::Ship && static_cast<Ship*>(ent)->getPlayerOwner() == local)
                ships.push_back(ent);
        if (!ships.empty())
            issueWaypointMoveCommand(ships, points, m_waypointManager->getJoinPosition(),
                                     m_waypointManager->getFirstIndex(), true, leftClick);
    }
    setUIState(MUI_NormalState);
}

void MainUIImpl::onClickRight_HYPERSPACE()
{
    if (!m_movepad.isOn())
        return;
    const Player* player = m_player;
    if (player == nullptr && universe != nullptr)
        player = universe->getPlayer(static_cast<int32_t>(localPlayer()));
    if (player == nullptr)
        return;
    const Selection& selected = m_selector.getSelected();
    const float cost = HyperspaceManager::costOfHyperspacingShips(selected, m_movepad.getOrigin(), m_movepad.getMoveTo());
    // A cost beyond any purse (or not a number) is never paid.
    if (!(cost * 1024.0f < 9.0e18f))
        return;
    const int64_t needed = static_cast<int64_t>(cost * 1024.0f);
    if (static_cast<int64_t>(player->getNumResourceUnitsFixedPoint().Raw()) < needed)
        return;
    issueHyperspaceCommand(selected, m_movepad.getMoveTo(), m_movepad.getOrigin());
    finishDisc();
}

void MainUIImpl::onClickRight_TEMP_WAYPOINT()
{
    if (!m_selector.getMouseOver().empty()) {
        muiCmd::EndTempWaypointCommand(*this, false, false);
        if (!m_selector.getSelected().empty()) {
            const Selection overs(kMouseUnwatched, m_selector.getMouseOver());
            selectionProcess(overs, false);
        }
        setUIState(MUI_NormalState);
        commandModeTransition(MUI_CM_Normal, false, false);
        return;
    }
    const vector3 point = m_movepad.getMoveTo();
    if (m_tempPath.size() > 1 && (point - m_tempPath.front()).lengthSquared() < 250000.0f) {
        muiCmd::EndTempWaypointCommand(*this, true, true);
        return;
    }
    m_tempPath.push_back(point);
    m_tempPathObjects.push_back(nullptr);
    m_movepad.resetHeight();
}

// ---- Middle button -------------------------------------------------------------------------------

void MainUIImpl::pressMiddle()
{
    ++m_middlePresses;
    if (m_state == MUI_MoveState) {
        onClickMiddle_MOVE();
        return;
    }
    const Selection& set = m_selector.getSelected().empty() ? m_selector.getSelectedUncontrollable()
                                                            : m_selector.getSelected();
    if (set.empty() || g_pCameraCommand == nullptr)
        return;
    if (getSensorsViewMode() == 1 && m_sensorsManager != nullptr && g_pCameraCommand->isFocussed(set))
        m_sensorsManager->dragFocus(set);
    else
        g_pCameraCommand->focus(set, true, false, true);
}

void MainUIImpl::onClickMiddle_MOVE()
{
    if (!m_movepad.isMode(Movepad::Mode_On))
        return;
    issueRotateCommand(m_selector.getSelected(), m_movepad.getMoveTo(), m_movepad.getOrigin());
    finishDisc();
}

void MainUIImpl::resetKeys()
{
    for (MouseButton* button : {&m_left, &m_middle, &m_right}) {
        button->timerRunning = false;
        button->timerStart = button->timerAccumulated = 0.0;
        button->held = false;
        button->dragStarted = false;
    }
}

void MainUIImpl::movepadFrame()
{
    m_movepad.update();
    // A jump's disc shows what it costs from here to the destination.
    if (m_movepad.isOn() && m_movepad.getCommand() == kMouseOrderHyperspace) {
        const float cost =
            HyperspaceManager::costOfHyperspacingShips(m_selector.getSelected(), m_movepad.getOrigin(), m_movepad.getMoveTo());
        const float raw = std::clamp(cost * 1024.0f, 0.0f, 2.0e9f);
        m_movepad.setHyperspaceCost(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(raw)));
    }
    if (m_movepad.isOn()) {
        float x = m_cursorX, y = m_cursorY;
        if (s_cursorPosition(x, y))
            m_movepad.calculateMoveTo(x, y);
    }
}
