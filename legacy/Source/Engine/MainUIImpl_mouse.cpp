// The mouse's tuning values at their first values, which the selection reads (how far a clicked
// ship's squadron lead may be for the click to take it); the cursor's placement on the disc; the
// band-box and camera hold steps and the middle button's focus. The presses, releases, drags and
// the values' registration come with the legacy main interface.
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Platform/PlatInterfaces.h"

// stand-in: qv_commandui_prevel
bool muiTwkLeftClickCancels = false;
// stand-in: qv_commandui_prevel
bool muiTwkLeftClickAcknowledges = true;
// stand-in: qv_commandui_prevel
bool muiTwkLeftClickSnaps = true;
// stand-in: qv_commandui_prevel
float muiTwkMaxDistanceForGroupSelection = 500.0f;
// stand-in: qv_commandui_prevel
float muiTwkBandBoxThreshold = 0.003f;
// stand-in: qv_commandui_prevel
float muiTwkCameraDragThreshold = 0.01f;
// stand-in: qv_commandui_prevel
float muiTwkMouseClickSpeed = 3.0f;

// No button is held once the keys are reset.
// stand-in: qv_commandui_prevel
void MainUIImpl::resetKeys()
{
    for (MouseButton* button : {&m_left, &m_middle, &m_right})
        *button = MouseButton();
}

// stand-in: qv_commandui_prevel
void MainUIImpl::leaveCameraMode()
{
    m_cameraActive = false;
    m_rightHold = &uiNULL;
}

// The cursor stays where it is: the disc's point on screen needs the frame's camera matrices.
// stand-in: qv_commandui_prevel
void MainUIImpl::placeCursorOnDisc() { ++m_cursorPlacements; }

// ---- Hold steps and the middle button ------------------------------------------------------------

// The band box's rectangle is the legacy clicks' (not built yet): holding only marks the box.
// stand-in: qv_commandui_prevel
void MainUIImpl::uiSelectHold(MainUIImpl* ui)
{
    if (ui->inCameraMotion() || !ui->m_switches.mouseSelection)
        return;
    ui->setBandBoxing(true);
}

// The cursor's movement since the last poll turns the game camera.
void MainUIImpl::uiCameraMotion(MainUIImpl*)
{
    const InputInterface* input = InputInterface::i();
    if (input == nullptr || g_pCameraCommand == nullptr)
        return;
    float dx = 0.0f, dy = 0.0f;
    input->getCursorDelta(dx, dy);
    g_pCameraCommand->cameraMouseMoved(dx, dy);
}

// The camera focuses on the selection, or on the look-only list when nothing is selected (the
// sensors view's drag focus comes with this edition's sensors manager).
void MainUIImpl::pressMiddle()
{
    ++m_middlePresses;
    const Selection& set = m_selector.getSelected().empty() ? m_selector.getSelectedUncontrollable()
                                                            : m_selector.getSelected();
    if (set.empty() || g_pCameraCommand == nullptr)
        return;
    g_pCameraCommand->focus(set, true, false, true);
}
