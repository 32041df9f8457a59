// The interface engine's buttons as both editions have them, with the mouse's tuning values'
// registration (each edition defines the values, MainUIImpl_mouse.cpp): a press starts the button's timer;
// the first hold beyond the button's threshold (strictly) starts a drag; the release ends the drag
// or, while the timer still runs and within muiTwkMouseClickSpeed, gives a click unless another
// button is held, so a chord of two buttons is never a click of the other. A right press while the
// left is held enters camera mode; leaving it re-bases a held left or middle button (unless it
// gives the disc back its height mode), so that button gives no click. Shift and a right press
// with the disc put away open the right-click menu, which takes the rest of that press. What each
// edition reads of its input (where a press went down, the camera's input, the menu's screen, the
// disc and the path's join on screen) is MainUIImpl_mouseSeams.h's; the rest of the mouse, each
// edition's MainUIImpl_mouse.cpp. Timing is the interface's own clock: it reaches the simulation
// only as the orders the clicks give.
#include <cmath>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_mouseSeams.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/WaypointManager.h"

void muiMouseRegisterTweaks()
{
    const int boolean = sctGetTypeTag(SCT_Bool);
    const int real = sctGetTypeTag(SCT_Real32);
    MainUIMouse::RegisterEditionTweaks(boolean);
    sctRegisterGlobal("muiTwkLeftClickSnaps", &muiTwkLeftClickSnaps, boolean, 0, "boolean",
                      "if the user clicks the LMB on the foot of a squadron in move mode it will height-snap to that "
                      "squad");
    sctRegisterGlobal("muiTwkMaxDistanceForGroupSelection", &muiTwkMaxDistanceForGroupSelection, real, 0, "real32",
                      "when converting a ent to a group only include related ents that are within this distance of "
                      "the original ent");
    // Registered at its first value, then set to the edition's (MainUIImpl_mouseSeams.h), the value
    // in force unless a tweak file changes it.
    muiTwkBandBoxThreshold = 0.003f;
    sctRegisterGlobal("muiTwkBandBoxThreshold", &muiTwkBandBoxThreshold, real, 0, "real32",
                      "Threshold for a drag to be considered as a drag, and not a click");
    muiTwkBandBoxThreshold = MainUIMouse::BandBoxThreshold(muiTwkBandBoxThreshold);
    sctRegisterGlobal("muiTwkCameraDragThreshold", &muiTwkCameraDragThreshold, real, 0, "real32",
                      "Threshold for a camera drag to be started, and not a click");
    sctRegisterGlobal("muiTwkMouseClickSpeed", &muiTwkMouseClickSpeed, real, 0, "real32", "");
}


namespace {

constexpr int32_t kButtonShift = 16;

void ButtonRestartTimer(MainUIImpl::MouseButton& button, double now)
{
    button.timerStart = now;
    button.timerAccumulated = 0.0;
    button.timerRunning = true;
}

// Stops the timer; the time it ran.
double ButtonStopTimer(MainUIImpl::MouseButton& button, double now)
{
    if (button.timerRunning) {
        button.timerAccumulated += now - button.timerStart;
        button.timerRunning = false;
    }
    return button.timerAccumulated;
}

bool ButtonExceeds(float a, float b, float threshold) { return std::fabs(a - b) > threshold; }

}  // namespace

void MainUIImpl::placeCursorOnDisc()
{
    float x = 0.5f, y = 0.5f;
    if (!MainUIMouse::DiscOnScreen(m_movepad, x, y))
        return;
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
    MainUIMouse::CameraInput(true);
    ++m_cursorHideCount;
}

void MainUIImpl::leaveCameraMode()
{
    if (!m_cameraActive)
        return;
    m_cameraActive = false;
    m_rightHold = &uiNULL;
    MainUIMouse::CameraInput(false);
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
            ButtonStopTimer(m_left, now());
        }
        if (m_middle.held) {
            m_middle.pressX = m_cursorX;
            m_middle.pressY = m_cursorY;
            ButtonStopTimer(m_middle, now());
        }
    }
    m_movepad.setOffsetFromOriginMode(m_savedOffsetMode);
    m_savedOffsetMode = false;
}

void MainUIImpl::uiSelectHold(MainUIImpl* ui)
{
    if (ui->inCameraMotion() || !ui->m_switches.mouseSelection)
        return;
    ui->buildSelectionRectangle();
    ui->setBandBoxing(true);
}

void MainUIImpl::pressLeft()
{
    if (m_rightPressConsumed)
        return;
    MainUIMouse::LeftPressPosition(m_cursorX, m_cursorY);
    m_left.pressX = m_cursorX;
    m_left.pressY = m_cursorY;
    ButtonRestartTimer(m_left, now());
    m_left.dragStarted = false;
    m_left.held = true;
    if (isHeightDragState(m_state) && muiTwkLeftClickSnaps)
        tryToSnapToSquadFoot();
}

void MainUIImpl::holdLeft()
{
    if (m_rightPressConsumed || inCameraMotion())
        return;
    s_cursorPosition(m_cursorX, m_cursorY);
    if (!m_left.dragStarted) {
        if (!ButtonExceeds(m_cursorX, m_left.pressX, muiTwkBandBoxThreshold) &&
            !ButtonExceeds(m_cursorY, m_left.pressY, muiTwkBandBoxThreshold))
            return;
        onDragStartLeft();
        m_left.dragStarted = true;
    }
    m_leftHold(this);
}

void MainUIImpl::releaseLeft()
{
    if (m_rightPressConsumed)
        return;
    s_cursorPosition(m_cursorX, m_cursorY);
    const double time = now();
    if (m_right.held)
        ButtonStopTimer(m_right, time);
    if (m_middle.held)
        ButtonStopTimer(m_middle, time);
    if (m_left.dragStarted) {
        onDragEndLeft(false);
    } else if (m_left.timerRunning) {
        const double elapsed = ButtonStopTimer(m_left, time);
        if (!m_right.held && !m_middle.held && elapsed <= muiTwkMouseClickSpeed)
            onClickLeft();
    }
    m_left.dragStarted = false;
    m_left.held = false;
    m_leftHold = &uiNULL;
    m_heldLeftIsBandBox = false;
    setBandBoxing(false);
}

void MainUIImpl::pressRight()
{
    s_cursorPosition(m_cursorX, m_cursorY);
    m_right.pressX = m_cursorX;
    m_right.pressY = m_cursorY;
    ButtonRestartTimer(m_right, now());
    m_right.dragStarted = false;
    m_right.held = true;
    m_rightPressConsumed = false;
    if (m_switches.rightClickMenu && !m_left.held && !m_middle.held && isKeyHeld(kButtonShift) && !m_movepad.isOn()) {
        m_rightPressConsumed = true;
        MainUIMouse::OpenRightClickMenu(*this);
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
        if (!ButtonExceeds(m_cursorX, m_right.pressX, muiTwkCameraDragThreshold) &&
            !ButtonExceeds(m_cursorY, m_right.pressY, muiTwkCameraDragThreshold))
            return;
        onDragStartRight();
        m_right.dragStarted = true;
    }
    m_rightHold(this);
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
            ButtonStopTimer(m_left, time);
        if (m_middle.held)
            ButtonStopTimer(m_middle, time);
        if (m_right.timerRunning) {
            const double elapsed = ButtonStopTimer(m_right, time);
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
        float x = 0.0f, y = 0.0f;
        if (MainUIMouse::JoinOnScreen(m_waypointManager->getJoinPosition(), x, y)) {
            ++m_cursorPlacements;
            s_setCursor(x, y);
        }
    }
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
