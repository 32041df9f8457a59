// What the interface engine's buttons (MainUIImpl_buttons.cpp) read of this edition's input and
// display: the band box's threshold the system's drag distance; a left press is where the input saw the button (or its double click) go down, the
// cursor's position when it saw neither; the camera's drag locks the mouse and reads its movement;
// the right-click menu is "RightClickMenu", shown through the program's hook; the disc's point and
// the waypoint path's join are put on screen through the game camera's matrices.
#pragma once

#include <cmath>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Platform/PlatInterfaces.h"

namespace MainUIMouse {

// This edition's left click with the disc up always acknowledges: nothing of its own to register.
inline void RegisterEditionTweaks(int) {}

// The band box's threshold in force: the system's drag distance as a share of the screen's width
// (the registered value without the system input, or when it answers no distance).
inline float BandBoxThreshold(float registered)
{
    SysInputInterface* system = SysInputInterface::i();
    const float threshold = system != nullptr ? system->GetDragThreshold() : 0.0f;
    return std::isfinite(threshold) && threshold > 0.0f ? threshold : registered;
}

// The input's keys of the left button and its double click.
constexpr int kLeftButtonKey = 1;
constexpr int kLeftDoubleKey = 6;

inline bool KeyDownAt(int key, float& x, float& y)
{
    const InputInterface* input = InputInterface::i();
    return input != nullptr && input->keyIsDown(key) && input->keyDownMousePos(key, x, y);
}

inline void LeftPressPosition(float& x, float& y)
{
    if (!KeyDownAt(kLeftButtonKey, x, y) && !KeyDownAt(kLeftDoubleKey, x, y))
        MainUIImpl::s_cursorPosition(x, y);
}

inline void CameraInput(bool on)
{
    if (InputInterface* input = InputInterface::i())
        input->setMouseLocked(on);
}

inline void OpenRightClickMenu(MainUIImpl& ui)
{
    ui.m_activeScreens.emplace_back("RightClickMenu");
    if (MainUIImpl::s_activateScreen != nullptr)
        MainUIImpl::s_activateScreen("RightClickMenu");
}

// Nothing without the game camera.
inline bool DiscOnScreen(const Movepad& disc, float& x, float& y)
{
    if (g_pCameraCommand == nullptr)
        return false;
    const Camera& camera = g_pCameraCommand->getCamera();
    disc.calculateMousePos(x, y, camera.getViewMatrix(), camera.getProjectionMatrix());
    return true;
}

// The projection gives -1 to 1 across the view; the cursor 0 to 1.
inline bool JoinOnScreen(const vector3& join, float& x, float& y)
{
    if (g_pCameraCommand == nullptr)
        return false;
    const Camera& camera = g_pCameraCommand->getCamera();
    float px = 0.0f, py = 0.0f;
    if (!convert3dCoordsTo2d(join, camera.getViewMatrix(), camera.getProjectionMatrix(), &px, &py))
        return false;
    x = 0.5f * px + 0.5f;
    y = 0.5f * py + 0.5f;
    return true;
}

}  // namespace MainUIMouse
