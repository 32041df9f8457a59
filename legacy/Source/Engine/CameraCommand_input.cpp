// The camera command's input in this edition: a wheel step asks the camera control for one zoom
// while the focus allows user control; the mouse buttons are read from the platform's input (its
// camera control has no smooth zoom).
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Platform/PlatInterfaces.h"

void CameraCommand::cameraZoom(bool in)
{
    if (m_focus == nullptr || m_focus->m_params.userControl)
        m_control->zoom(in);
}

bool CameraCommandParts::MouseButtonDown(int button)
{
    const InputInterface* input = InputInterface::i();
    return input != nullptr && input->keyIsDown(button);
}
