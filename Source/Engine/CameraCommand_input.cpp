// The camera command's input in this edition: the zoom by the wheel axis of the key being resolved,
// the smooth zoom of its camera control, and the mouse buttons, all read from core input.
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Platform/CoreInput.h"

void CameraCommand::cameraZoomSmooth(float amount) { m_control->zoomSmooth(amount); }

void CameraCommand::cameraZoom(bool)
{
    if (m_focus != nullptr && !m_focus->m_params.userControl)
        return;
    const CoreInput* input = CoreInput::i();
    if (input == nullptr)
        return;
    const CIKeyCombo combo = input->KeyComboGetResolving();
    if (combo.count < 1)
        return;
    const CIAxisState axis = input->AxisGet(combo.keys[0]);
    m_control->zoom(axis.raw / -60.0f);
}

bool CameraCommandParts::MouseButtonDown(int button)
{
    const CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(button).down;
}
