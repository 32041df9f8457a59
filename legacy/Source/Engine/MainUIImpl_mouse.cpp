// The mouse's tuning values at their first values, which the selection reads (how far a clicked
// ship's squadron lead may be for the click to take it). The mouse's handlers and the values'
// registration come with the legacy main interface.
#include "Source/Engine/MainUIImpl.h"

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
