// The interface engine's mouse as this edition has it: the mouse's tuning values, the cursor's
// seams over core input, the camera's drag with its command-line factors and the screen's aspect,
// the end of a left drag (the band box's pick, then the disc's height drag), the middle button
// (in MOVE the rotate order) and the disc's frame. The presses, holds and releases both editions
// share are MainUIImpl_buttons.cpp's; what a click does by state, MainUIImpl_clickDispatch.cpp's.
// Timing is the interface's own clock: it decides what this machine does with the mouse, and
// reaches the simulation only as the orders the clicks give.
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

namespace {

constexpr uint32_t kMouseUnwatched = 1u << SF_Unwatched;
constexpr int32_t kMouseControl = 17;
constexpr int32_t kMouseOrderHyperspace = 24;

// The engine keeps the cursor with y up from the bottom, as core input's normalised space has it.
void MouseCoreInputSetCursor(float x, float y)
{
    if (CoreInput* input = CoreInput::i())
        input->CursorPosSet(CI_SPACE_NORMALISED, x, y);
}

}  // namespace

bool (*MainUIImpl::s_cursorDelta)(float& dx, float& dy) = Movepad::CoreInputCursorDelta;
void (*MainUIImpl::s_setCursor)(float x, float y) = MouseCoreInputSetCursor;

// ---- The camera's drag ---------------------------------------------------------------------------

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

// ---- The end of a left drag ----------------------------------------------------------------------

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
