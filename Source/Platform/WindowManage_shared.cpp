// The window manager's members that both programs' layouts share: one body each, written against
// members the current and the legacy WindowManageImpl both have.
#include "Source/Platform/WindowManage.h"

#include "Source/Platform/DisplayModeSwitch.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Traces the result of a display mode change by its value.
bool checkModeSwitch(LONG result)
{
    // The cases are the DISP_CHANGE codes. Only 0 counts as success; 1, which asks for a restart,
    // is a failure here because the mode is not in force yet.
    switch (result) {
    case 0: return true;
    case 1:
        dbTracefAux("ChangeDisplaySettings:The computer must be restarted in order for the graphics mode to work.");
        break;
    case -1: dbTracefAux("ChangeDisplaySettings:The display driver failed the specified graphics mode."); break;
    case -2: dbTracefAux("ChangeDisplaySettings:The graphics mode is not supported."); break;
    case -3: dbTracefAux("ChangeDisplaySettings:Unable to write settings to the registry."); break;
    case -4: dbTracefAux("ChangeDisplaySettings:An invalid set of flags was passed in."); break;
    case -5:
        dbTracefAux("ChangeDisplaySettings:An invalid parameter was passed in. This can include an invalid flag or "
                    "combination of flags.");
        break;
    case -6:
        dbTracefAux("ChangeDisplaySettings:The settings change was unsuccessful because system is DualView capable.");
        break;
    default: dbTracefAux("ChangeDisplaySettings:unknown error: %i", static_cast<int>(result)); break;
    }
    return false;
}

// Windows refuses to unregister a class while one of its windows exists, so deleteWindow comes
// first. The outcome is not reported, and name is not used.
bool WindowManageImpl::unregisterInstance(HINSTANCE& instance, const char* name)
{
    UnregisterClassA("qvNX", instance);
    return true;
}

bool WindowManageImpl::showWindow(const HWND& window, bool show)
{
    ShowWindow_Win32(window, show ? SW_SHOW : SW_HIDE);
    UpdateWindow(window);
    return true;
}

// Acts on m_window and ignores both arguments. The display mode is restored even for an attached
// window, before the early return. m_window is cleared only once the window is really gone.
bool WindowManageImpl::deleteWindow(const HWND&, const HINSTANCE&)
{
    if (m_fullscreen)
        unFullscreen(m_window);
    if (m_previousProc != 0)
        return false;  // an attached window belongs to whoever made it
    const bool destroyed = DestroyWindow(m_window) != 0;
    if (destroyed)
        m_window = nullptr;
    return destroyed;
}

// Windows keeps a display counter and shows the cursor while it is 0 or more. The loops settle it
// at exactly 0 or -1, so repeated calls do not pile up: hiding from 0 gives -1 at once, while
// hiding from -3 steps to -4 and then back up to -1.
bool WindowManageImpl::showMouse(bool show)
{
    if (show || s_overlayActive) {
        int count = ShowCursor_Win32(TRUE);
        while (count < 0)
            count = ShowCursor_Win32(TRUE);
        while (count > 0)
            count = ShowCursor_Win32(FALSE);
    } else {
        int count = ShowCursor_Win32(FALSE);
        while (count >= 0)
            count = ShowCursor_Win32(FALSE);
        while (count < -1)
            count = ShowCursor_Win32(TRUE);
    }
    return true;
}
