// What the interface engine's buttons (MainUIImpl_buttons.cpp) read of this edition's input and
// display: the left click's choices with the disc up and a band box threshold of one pixel of a
// 1080-line screen among the tuning values; a left press is where the cursor is; the camera's drag reads the cursor's relative
// movement; the right-click menu is the list or the radial one by the switches; the disc's point
// and the waypoint path's join are put on screen through the frame's camera.
#pragma once

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace MainUIMouse {

// The left click's two choices with the disc up, registered before the shared values.
inline void RegisterEditionTweaks(int boolean)
{
    sctRegisterGlobal("muiTwkLeftClickCancels", &muiTwkLeftClickCancels, boolean, 0, "boolean",
                      "if the user clicks the LMB while in move it will cancel the order");
    sctRegisterGlobal("muiTwkLeftClickAcknowledges", &muiTwkLeftClickAcknowledges, boolean, 0, "boolean",
                      "if the user clicks the LMB while in move mode it will send the order");
}

// The band box's threshold in force: one pixel of a 1080-line screen.
inline float BandBoxThreshold(float) { return 1.0f / 1080.0f; }

inline void LeftPressPosition(float& x, float& y) { MainUIImpl::s_cursorPosition(x, y); }

inline void CameraInput(bool on)
{
    if (CoreInput* input = CoreInput::i())
        input->CursorDeltaEnable(on);
}

inline void OpenRightClickMenu(MainUIImpl& ui)
{
    const char* screen = ui.m_switches.rightClickMenuType == 0   ? "RightClickMenu"
                         : ui.m_switches.rightClickMenuType == 1 ? "RightClickRadialMenu"
                                                                 : nullptr;
    if (screen != nullptr) {
        ui.m_activeScreens.emplace_back(screen);
        if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
            screens->ActivateScreen(screen, UI::ST_Add);
    }
}

inline bool DiscOnScreen(const Movepad& disc, float& x, float& y)
{
    disc.calculateMousePos(x, y);
    return true;
}

// Where the ships would join the path, when it lies on screen in front of the camera.
inline bool JoinOnScreen(const vector3& join, float& x, float& y)
{
    vector3 screen;
    const float depth = SelTarg::computeExt(join, 0.0f, 0, screen);
    if (!(depth > 0.0f && screen.x >= 0.0f && screen.x < 1.0f && screen.y >= 0.0f && screen.y < 1.0f))
        return false;
    x = screen.x;
    y = screen.y;
    return true;
}

}  // namespace MainUIMouse
