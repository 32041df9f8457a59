/*
 * Creates the game window, switches the display into and out of full screen, and answers the
 * window's messages. registerInstance must come before createWindow, which uses the class name
 * kept there, records the requested mode and may call goFullscreen. WindowProc reaches the object
 * through s_impl: it first brings the stored position and size up to date, then passes the message
 * to the system input while input is active, and last handles it itself. When the application is
 * activated again it repeats goFullscreen with the recorded request. One file-wide flag tells
 * whether the display is switched, so neither direction is carried out twice in a row.
 */
#include "Source/Platform/WindowManage.h"

#include <algorithm>
#include <cstdio>

#include "Port/Corvask/Private/Mac/Corvask.Mac.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/DisplayModeSwitch.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Platform/PlatImpl.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

WindowInterface* WindowInterface::s_instance = nullptr;
bool WindowInterface::s_overlayActive = false;
WindowManageImpl* WindowManageImpl::s_impl = nullptr;
// Mode switches in both directions go through this pointer, so replacing it redirects them all.
WindowManageImpl::ChangeDisplayFunction WindowManageImpl::s_changeDisplay = ChangeDisplaySettingsA;
// May stay null: the depth error is then only traced, without a box.
bool (*WindowManageImpl::s_errorBox)(uint32_t) = nullptr;

namespace {

// Whether goFullscreen has switched the display mode.
bool sDisplaySwitched = false;

// The key of the display warnings: the characters "DISP".
constexpr uint32_t kDisplayWarning = 0x44495350;
constexpr DWORD kFullscreenStyle = 0x80000000;          // pop-up
constexpr DWORD kFullscreenExStyle = 0x40008;           // app window, top-most
constexpr DWORD kWindowedStyle = 0xCA0000;              // caption, system menu, minimise box
constexpr DWORD kWindowedExStyle = 0x40000;             // app window
constexpr UINT kClassStyle = 11;                        // vertical and horizontal redraw, double clicks
constexpr DWORD kAllModeFields = 0x1C0000;              // bits per pixel, width, height
constexpr DWORD kDepthField = 0x40000;                  // bits per pixel
constexpr DWORD kSizeFields = 0x180000;                 // width, height
constexpr UINT kDisplayChange = 126;
constexpr UINT kPowerBroadcast = 536;
constexpr LRESULT kDenyPowerQuery = 0x424D5144;
constexpr int kNoDesktopDepthError = 1080;

// CDS_FULLSCREEN makes the change temporary: the stored desktop mode is untouched, and
// unFullscreen can return to it.
LONG SwitchTo(DEVMODEA* mode) { return WindowManageImpl::s_changeDisplay(mode, CDS_FULLSCREEN); }

void WarnWindowed()
{
    dbWarningfAux(kDisplayWarning, "An error occurred trying to switch to fullscreen mode so using windowed instead");
}

// The desktop's depth and the system traced before a window is made; false on a 9x system with a
// palette desktop, where no switch of depth is attempted.
bool TraceDesktopDepth()
{
    OSVERSIONINFOA version{};
    // Windows requires the size to be set before the call. The structure starts zeroed, so a
    // failed call leaves platform 0 and takes the "unknown" branch below.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    const int depth = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(desktop, dc);
    const int major = static_cast<int>(version.dwMajorVersion);
    const int minor = static_cast<int>(version.dwMinorVersion);
    const int build = static_cast<int>(version.dwBuildNumber);
    if (version.dwPlatformId == 1) {
        dbTracefAux("Changing from a %i bit colour depth in win9x (%i.%i build %i), %s", depth, major, minor, build,
                    version.szCSDVersion);
        // On such a desktop createWindow gives up before any window is made.
        if (depth <= 8) {
            dbTracefAux("Not even going to both attempting to switch colour depth");
            if (WindowManageImpl::s_errorBox != nullptr)
                WindowManageImpl::s_errorBox(kNoDesktopDepthError);
            return false;
        }
    } else if (version.dwPlatformId == 2) {
        dbTracefAux("Changing from a %i bit colour depth in winNT (%i.%i build %i), %s", depth, major, minor, build,
                    version.szCSDVersion);
    } else {
        dbTracefAux("Changing from a %i bit colour depth in an unknown windows platform (%i.%i build %i), %s", depth,
                    major, minor, build, version.szCSDVersion);
    }
    return true;
}

}  // namespace

bool WindowManageImpl::isDisplaySwitched() { return sDisplaySwitched; }

bool WindowManageImpl::startup()
{
    s_impl = new WindowManageImpl;
    s_instance = s_impl;
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceRegister("WindowManage", s_impl);
    return true;
}

bool WindowManageImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("WindowManage");
    // The shared pointer is cleared only if it still refers to this object; another implementation
    // put there stays in place.
    if (s_instance == s_impl)
        s_instance = nullptr;
    delete s_impl;
    s_impl = nullptr;
    return true;
}

LRESULT CALLBACK WindowManageImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManageImpl* self = s_impl;
    // The stored geometry is refreshed from the system on these messages rather than worked out
    // from their parameters, so mouse movement also corrects a stale value.
    if (self != nullptr &&
        (message == WM_MOVE || message == WM_SIZE || message == kDisplayChange || message == WM_MOUSEMOVE)) {
        RECT client{};
        GetClientRect(window, &client);
        self->m_width = client.right - client.left;
        self->m_height = client.bottom - client.top;
        // The client area's own corner is 0,0; converted to screen pixels, it gives the place of
        // the picture and not of the frame around it.
        POINT origin{client.left, client.top};
        ClientToScreen(window, &origin);
        if (self->m_fullscreen) {
            self->m_x = 0;
            self->m_y = 0;
        } else if (origin.x != self->m_x || origin.y != self->m_y) {
            // The new place is stored before the clip is renewed, because the clip's pixels are
            // computed from the position this class reports.
            self->m_x = origin.x;
            self->m_y = origin.y;
            // The clip is in screen pixels: it follows the window to its new place.
            SysInputImpl* sysInput = SysInputImpl::i();
            if (sysInput != nullptr && sysInput->isWindowClipping()) {
                sysInput->WindowClip(false);
                sysInput->ActivateClip(false);
                sysInput->WindowClip(true);
                sysInput->ActivateClip(true);
            }
        }
    }

    InputImpl* input = InputImpl::i();
    if (input != nullptr && input->getActive() && SysInputImpl::i() != nullptr) {
        bool handled = false;
        const LRESULT result = SysInputImpl::i()->winProc(window, message, wParam, lParam, handled);
        if (handled)
            return result;
    }

    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // The pair draws nothing but marks the window as painted; without it Windows would keep
        // sending WM_PAINT.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        // Codes 100 and 101 come from the WM_COMMAND case below and mean a real close: the default
        // handling destroys the window. A close without them, such as from the title bar, only
        // sets the flag.
        if (wParam == 100 || wParam == 101)
            return DefWindowProcA(window, message, wParam, lParam);
        // The window stays; the main loop turns the flag into the quit message.
        MainImpl::s_shouldClose = true;
        return 1;
    case WM_ACTIVATEAPP: {
        // Key releases that happen while another application has the focus do not reach this
        // window, so the history is dropped on both activation and deactivation.
        if (input != nullptr)
            input->clearKeyHistory();
        MainImpl* main = MainImpl::i();
        if (wParam != 0) {
            if (main != nullptr && main->getActivateCallback() != nullptr)
                main->getActivateCallback()(window);
            // This has an effect only if the display was switched back in the meantime; otherwise
            // goFullscreen returns at once.
            if (self != nullptr && self->m_fullscreen)
                self->goFullscreen(self->m_requestedWidth, self->m_requestedHeight, self->m_requestedDepth);
        } else if (main != nullptr && main->getDeactivateCallback() != nullptr) {
            main->getDeactivateCallback()(window);
        }
        return 0;
    }
    case WM_SETCURSOR:
        // Inside the client area the cursor stays as the game set it.
        if (LOWORD(lParam) == HTCLIENT)
            return 1;
        // Over the frame the pointer must be visible, and the default handling then picks its
        // shape.
        if (self != nullptr)
            self->showMouse(true);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
        return 1;
    case WM_COMMAND:
        // The close is posted, not sent, so it is handled only when the queue is next read. The
        // code goes along as wParam so that WM_CLOSE can recognise it.
        if (wParam == 100 || wParam == 101)
            PostMessageA(window, WM_CLOSE, wParam, 0);
        return 0;
    // Windows uses the low four bits of wParam itself, so they are masked off before comparing.
    // The first mask also drops the 0x40 bit, so that one comparison catches both 0xF100 and
    // 0xF140.
    case WM_SYSCOMMAND:
        // The keyboard menu, the screen saver and monitor power-down would disturb a game.
        if ((wParam & 0xFFB0) == 0xF100 || (wParam & 0xFFF0) == 0xF170)
            return 1;
        return DefWindowProcA(window, message, wParam, lParam);
    case kPowerBroadcast:
        return kDenyPowerQuery;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Only the pointer to the name is kept, and createWindow reads it later, so the string must
// outlive that call. The class gets no cursor of its own, which leaves the shape over the client
// area to the game.
bool WindowManageImpl::registerInstance(const HINSTANCE& instance, const char* name)
{
    m_instanceName = name;
    WNDCLASSA windowClass{};
    windowClass.style = kClassStyle;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

bool WindowManageImpl::createWindow(HWND& window, const HINSTANCE& instance, const char* title, const char*, int width,
                                    int height, int depth, bool fullscreen)
{
    // Recorded before anything can fail, and with the height as asked for, not as limited below;
    // WindowProc uses these values to restore full screen.
    m_requestedWidth = width;
    m_requestedHeight = height;
    m_requestedDepth = depth;
    window = nullptr;
    if (!TraceDesktopDepth())
        return false;

    DWORD style = kWindowedStyle;
    DWORD exStyle = kWindowedExStyle;
    int clientHeight = height;
    if (fullscreen) {
        style = kFullscreenStyle;
        exStyle = kFullscreenExStyle;
    } else {
        // Only a windowed height is limited; the width stays as requested, so the proportions can
        // change.
        clientHeight = std::min(height, Corvask::MaximumWindowHeight());
    }
    RECT rect{0, 0, width, clientHeight};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    // The adjustment grows the rectangle outwards from the client area, so left and top become
    // negative. With a 3 pixel border and a 22 pixel caption, -3 and -22 move back to 0 and 0, and
    // a client width of 640 asks for a window 646 wide.
    OffsetRect_Win32(&rect, -rect.left, -rect.top);
    window = CreateWindowExA(exStyle, m_instanceName != nullptr ? m_instanceName : "", title, style, rect.left,
                             rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance,
                             nullptr);
    if (window == nullptr)
        return false;

    m_window = window;
    ShowWindow_Win32(window, SW_SHOW);
    RECT placed{};
    GetWindowRect(window, &placed);
    // This is the outer size including the frame; the next move, size or mouse message replaces it
    // with the client size.
    m_width = placed.right - placed.left;
    m_height = placed.bottom - placed.top;
    m_depth = depth;
    if (fullscreen) {
        m_x = 0;
        m_y = 0;
        goFullscreen(width, height, depth);
        // Set only after the switch, so messages that arrive during it do not yet see this window
        // as full screen and WindowProc does not start a switch of its own.
        m_fullscreen = true;
    } else {
        m_x = placed.left;
        m_y = placed.top;
        m_fullscreen = false;
    }
    return true;
}

void WindowManageImpl::goFullscreen(int width, int height, int depth)
{
    if (sDisplaySwitched)
        return;
    // Moves the window to the screen's corner. A failure is traced and cleared, and the mode
    // switch goes ahead all the same.
    if (!SetWindowPos(m_window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER)) {
        const DWORD error = GetLastError();
        char text[1024] = "";
        if (error != 0)
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, 0, text, sizeof(text), nullptr);
        dbTracefAux("Windows Error %i:%s", static_cast<int>(error), text);
        SetLastError(0);
    }

    int refresh = 0;
    // The frequency narrows the search only when the option is present.
    const bool wantRefresh = CmdLine::Get("refresh", refresh);

    // A listed mode of the requested size and depth (and frequency).
    DWORD remembered = 0;
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    // Each matching mode is tried until one is accepted; the enumeration returns zero after the
    // last mode and ends the loop.
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &mode); ++index) {
        if (static_cast<int>(mode.dmBitsPerPel) != depth || static_cast<int>(mode.dmPelsWidth) != width ||
            static_cast<int>(mode.dmPelsHeight) != height ||
            (wantRefresh && static_cast<int>(mode.dmDisplayFrequency) != refresh))
            continue;
        const LONG result = SwitchTo(&mode);
        if (result == DISP_CHANGE_SUCCESSFUL) {
            sDisplaySwitched = true;
            return;
        }
        checkModeSwitch(result);
        // Keeps the first matching mode that was refused: if 12 and 15 both match and fail, 12
        // stays. With no match it remains 0, and the first listed mode becomes the base for the
        // next attempt.
        if (remembered == 0)
            remembered = index;
    }

    // The remembered mode (its own frequency kept) told the size and depth.
    mode = DEVMODEA{};
    mode.dmSize = sizeof(mode);
    EnumDisplaySettingsA(nullptr, remembered, &mode);
    mode.dmBitsPerPel = static_cast<DWORD>(depth);
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = kAllModeFields;
    LONG result = SwitchTo(&mode);
    if (result == DISP_CHANGE_SUCCESSFUL) {
        sDisplaySwitched = true;
        return;
    }
    checkModeSwitch(result);
    dbTracefAux("Switch to %ix%ix%ibit failed, trying again", width, height, depth);

    // The depth alone, then the size.
    mode.dmFields = kDepthField;
    result = SwitchTo(&mode);
    // Nothing has been changed at this point, so there is nothing to undo.
    if (result != DISP_CHANGE_SUCCESSFUL) {
        checkModeSwitch(result);
        WarnWindowed();
        return;
    }
    mode.dmFields = kSizeFields;
    result = SwitchTo(&mode);
    if (result == DISP_CHANGE_SUCCESSFUL) {
        sDisplaySwitched = true;
        return;
    }
    // The depth was changed: the display goes back to its default mode rather than stay half
    // switched.
    sDisplaySwitched = true;
    // unFullscreen does nothing unless the flag is set, which is why it was raised just before;
    // the call lowers it again.
    unFullscreen();
    WarnWindowed();
}

void WindowManageImpl::unFullscreen(HWND)
{
    if (!sDisplaySwitched)
        return;
    // A null mode with no flags returns to the stored desktop mode. The flag is cleared whatever
    // the result, so a later goFullscreen can try again.
    checkModeSwitch(s_changeDisplay(nullptr, 0));
    sDisplaySwitched = false;
}

// Puts WindowProc in front of a window made elsewhere. It is refused once a previous procedure is
// recorded, since attaching again would record WindowProc as its own predecessor. The caller
// receives the old procedure through previous and can hand it to restoreWindow.
bool WindowManageImpl::attachWindow(const HWND& window, LONG_PTR* previous)
{
    if (m_previousProc != 0)
        return false;
    m_window = window;
    const LONG_PTR current = GetWindowLongA(window, GWL_WNDPROC);
    if (previous != nullptr)
        *previous = current;
    m_previousProc = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    return true;
}

// Uses the procedure the caller passes in, not the recorded one, so the value from attachWindow
// has to be kept until then.
void WindowManageImpl::restoreWindow(const HWND& window, LONG_PTR procedure)
{
    SetWindowLongA(window, GWL_WNDPROC, procedure);
}
