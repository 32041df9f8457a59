/*
 * Creates the game window, moves it between windowed and full screen, and answers its messages.
 * Two flags carry the state: m_fullscreen records what was asked for, while isCurrentlyFullscreen
 * becomes true only after a display mode change has succeeded. createWindow and resizeWindow store
 * the requested rectangle, which WindowProc hands to goFullscreen again when the application is
 * activated. WindowProc is static and reaches the object through s_impl, so startup must run
 * before window messages can update it.
 */
#include "Source/Platform/WindowManage.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <strings.h>

#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/DisplayModeSwitch.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Platform/PlatImpl.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

WindowInterface* WindowInterface::s_instance = nullptr;
bool WindowInterface::s_overlayActive = false;
WindowManageImpl* WindowManageImpl::s_impl = nullptr;
bool WindowManageImpl::isCurrentlyFullscreen = false;
const wchar_t* const WindowManageImpl::kClassName = L"qvNX";
const wchar_t* const WindowManageImpl::kTitle = L"Quorvane Nexform";

namespace {

// The monitor that holds a point, found by visiting every monitor.
struct {
    LONG x;
    LONG y;
} gWindowCenter;
char gWindowDevice[32];

constexpr DWORD kWindowedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // 0x80CA0000
constexpr DWORD kResizedFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kResizedWindowedStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The key of the display warnings: the characters "DISP".
constexpr uint32_t kDisplayWarning = 0x44495350;

bool FakeFullscreen() { return CmdLine::Exist("fakeFullscreen"); }

BOOL CALLBACK MonitorSearch(HMONITOR monitor, void*, RECT*, LPARAM)
{
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    // The right and bottom edges are exclusive, so a shared edge belongs to one monitor: with
    // screens spanning 0 to 1920 and 1920 to 3840, x = 1920 matches only the second.
    if (GetMonitorInfoA(monitor, reinterpret_cast<MONITORINFO*>(&info)) && info.rcMonitor.left <= gWindowCenter.x &&
        gWindowCenter.x < info.rcMonitor.right && info.rcMonitor.top <= gWindowCenter.y &&
        gWindowCenter.y < info.rcMonitor.bottom)
        std::snprintf(gWindowDevice, sizeof(gWindowDevice), "%s", info.szDevice);
    return TRUE;
}

// CDS_FULLSCREEN makes the change temporary. It is not written to the registry, so a null mode, as
// in RestoreVideoMode, stands for the stored settings.
LONG ChangeMode(DEVMODEA* mode)
{
    if (gWindowDevice[0] != '\0')
        return ChangeDisplaySettingsExA(gWindowDevice, mode, nullptr, CDS_FULLSCREEN, nullptr);
    return ChangeDisplaySettingsA(mode, CDS_FULLSCREEN);
}

void RestoreVideoMode()
{
    dbTracefAux("Restoring video mode");
    checkModeSwitch(ChangeDisplaySettingsA(nullptr, 0));
}

void TraceDesktopDepth()
{
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    const int depth = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(desktop, dc);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExA(&version))
        return;
    const char* platform = version.dwPlatformId == 1   ? "in win9x"
                           : version.dwPlatformId == 2 ? "in winNT"
                                                       : "in an unknown windows platform";
    dbTracefAux("Changing from a %i bit colour depth %s (%i.%i build %i), %s", depth, platform,
                static_cast<int>(version.dwMajorVersion), static_cast<int>(version.dwMinorVersion),
                static_cast<int>(version.dwBuildNumber), version.szCSDVersion);
}

}  // namespace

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
    // The name is withdrawn before the delete so that the registry is not left holding a pointer
    // to a freed object.
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("WindowManage");
    if (s_instance == s_impl)
        s_instance = nullptr;
    delete s_impl;
    s_impl = nullptr;
    return true;
}

// A client rectangle starts at (0, 0), so ClientToScreen gives the position of the drawing area
// without the frame: a window at (100, 100) whose client area begins 3 pixels in and 26 down
// yields (103, 126).
void WindowManageImpl::updateGeometry(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    m_width = client.right - client.left;
    m_height = client.bottom - client.top;
    if (m_fullscreen) {
        m_x = 0;
        m_y = 0;
    } else {
        POINT corner{client.left, client.top};
        ClientToScreen(window, &corner);
        m_x = corner.x;
        m_y = corner.y;
    }
}

LRESULT CALLBACK WindowManageImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManageImpl* self = s_impl;
    // Runs before input sees the message, so size and position are current even when input
    // consumes it and the function returns early.
    if (self != nullptr &&
        (message == WM_MOVE || message == WM_SIZE || message == WM_DISPLAYCHANGE || message == WM_MOUSEMOVE))
        self->updateGeometry(window);

    if (CoreInput* input = CoreInput::i()) {
        LRESULT result = -1;
        // The ids end at -1 and pair with the values in order. Id 0 carries the address of result,
        // through which a handler can set the window procedure's return value; a positive count
        // from the call ends the processing here.
        int ids[] = {0, 100, 101, 102, 103, -1};
        void* values[] = {&result, window, reinterpret_cast<void*>(static_cast<uintptr_t>(message)),
                          reinterpret_cast<void*>(wParam), reinterpret_cast<void*>(lParam)};
        if (input->DeviceProcCall(-1, "w32Msg", ids, values) > 0)
            return result;
    }

    switch (message) {
    case WM_DESTROY:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint validates the dirty region; without this pair Windows would keep sending
        // WM_PAINT.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        // Codes 100 and 101 are the ones the WM_COMMAND case posts. They take the default path,
        // which destroys the window.
        if (wParam == 100 || wParam == 101)
            return DefWindowProcW(window, message, wParam, lParam);
        // The window stays; the main loop turns the flag into the quit message.
        MainImpl::s_shouldClose = true;
        return 1;
    case WM_COMMAND:
        if (wParam == 100 || wParam == 101)
            PostMessageA(window, WM_CLOSE, wParam, 0);
        return 0;
    case WM_ACTIVATEAPP: {
        if (CoreInput* input = CoreInput::i())
            input->InputClearHistory();
        MainImpl* main = MainImpl::i();
        // wParam is nonzero on activation. The callback runs before the mode switch, and
        // goFullscreen returns at once while a mode change is in force, so repeated activations do
        // not switch again.
        if (wParam != 0) {
            if (main != nullptr && main->getActivateCallback() != nullptr)
                main->getActivateCallback()(window);
            if (self != nullptr && self->m_fullscreen && !FakeFullscreen())
                self->goFullscreen(self->m_requestedX, self->m_requestedY, self->m_requestedWidth,
                                   self->m_requestedHeight, self->m_requestedDepth);
        } else if (main != nullptr && main->getDeactivateCallback() != nullptr) {
            main->getDeactivateCallback()(window);
        }
        return 0;
    }
    case WM_SETCURSOR:
        // Inside the client area the cursor stays as the game set it.
        if (LOWORD(lParam) == HTCLIENT)
            return 1;
        if (self != nullptr)
            self->showMouse(true);
        return DefWindowProcW(window, message, wParam, lParam);
    // Mask 0xFFB0 clears bit 0x40 along with the four low bits that Windows uses internally, so
    // one comparison catches two commands: SC_KEYMENU is 0xF100, and SC_SCREENSAVE, 0xF140, is
    // reduced to 0xF100 as well.
    case WM_SYSCOMMAND:
        // The keyboard menu, the screen saver and monitor power-down would disturb a game.
        if ((wParam & 0xFFB0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MONITORPOWER)
            return 1;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_POWERBROADCAST:
        return BROADCAST_QUERY_DENY;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Keeps the pointer to name and not a copy, so the text must outlive its use through
// m_instanceName. The class has no cursor, so Windows has none to put back over the game's own.
bool WindowManageImpl::registerInstance(const HINSTANCE& instance, const char* name)
{
    m_instanceName = name;
    WNDCLASSW windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;  // 43
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass) != 0;
}

bool WindowManageImpl::createWindow(HWND& window, const HINSTANCE& instance, const char*, const char*, int width,
                                    int height, int depth, LONG x, LONG y, bool fullscreen)
{
    m_requestedX = x;
    m_requestedY = y;
    m_requestedWidth = width;
    m_requestedHeight = height;
    m_requestedDepth = depth;
    TraceDesktopDepth();

    DWORD style = kWindowedStyle;
    DWORD exStyle = WS_EX_APPWINDOW;
    if (fullscreen) {
        style = WS_POPUP;
        exStyle = FakeFullscreen() ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_TOPMOST;
    }
    // Adds the frame, then moves the outer corner to (0, 0) and on to (x, y), so x and y place the
    // frame and not the client area. For 800 x 600 with a frame of 3 at the sides and bottom and
    // 26 on top: (-3, -26, 803, 603), then (0, 0, 806, 629).
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    OffsetRect_Win32(&rect, -rect.left, -rect.top);
    OffsetRect_Win32(&rect, x, y);

    WNDCLASSW windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // already registered by registerInstance: that class stands
    window = CreateWindowExW(exStyle, kClassName, kTitle, style, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return false;

    m_window = window;
    ShowWindow_Win32(window, SW_SHOW);
    RECT placed{};
    GetWindowRect(window, &placed);
    m_width = placed.right - placed.left;
    m_height = placed.bottom - placed.top;
    m_depth = depth;
    if (fullscreen) {
        m_x = 0;
        m_y = 0;
        goFullscreen(x, y, width, height, depth);
        // Set even when goFullscreen had to give up, so a later activation tries the switch again.
        m_fullscreen = true;
    } else {
        m_x = placed.left;
        m_y = placed.top;
        m_fullscreen = false;
    }
    return true;
}

bool WindowManageImpl::resizeWindow(int width, int height, LONG x, LONG y, int depth, bool fullscreen)
{
    CoreInput* input = CoreInput::i();
    if (input != nullptr)
        input->InputEnable(false);
    // The old mode has to go first: with the flag still set, goFullscreen would return at once and
    // the new size would not be applied.
    if (isCurrentlyFullscreen)
        unFullscreen(m_window);
    m_requestedX = x;
    m_requestedY = y;
    m_requestedWidth = width;
    m_requestedHeight = height;
    m_requestedDepth = depth;
    if (fullscreen) {
        m_fullscreen = true;
        SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG_PTR>(kResizedFullscreenStyle));
        goFullscreen(x, y, width, height, depth);
    } else {
        m_fullscreen = false;
        SetWindowLongW(m_window, GWL_STYLE, static_cast<LONG_PTR>(kResizedWindowedStyle));
        RECT rect{0, 0, width, height};
        AdjustWindowRect(&rect, kResizedWindowedStyle, FALSE);
        OffsetRect_Win32(&rect, x - rect.left, y - rect.top);
        // SWP_FRAMECHANGED makes Windows apply the style set just before, and HWND_NOTOPMOST gives
        // up a topmost place held from full screen. The new size reaches m_width and m_height
        // through WM_SIZE and updateGeometry.
        SetWindowPos(m_window, HWND_NOTOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOACTIVATE | SWP_FRAMECHANGED);  // 0x30
    }
    if (input != nullptr)
        input->InputEnable(true);
    return true;
}

void WindowManageImpl::goFullscreen(LONG x, LONG y, int width, int height, int depth)
{
    if (isCurrentlyFullscreen)
        return;
    const bool fake = FakeFullscreen();
    if (!SetWindowPos(m_window, fake ? HWND_TOP : HWND_TOPMOST, x, y, width, height, fake ? 0 : SWP_NOZORDER)) {
        const DWORD error = GetLastError();
        char text[1024] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, 0, text, sizeof(text), nullptr);
        dbTracefAux("Windows Error %i:%s", static_cast<int>(error), text);
        SetLastError(0);
    }
    if (fake)
        return;  // the borderless window covering the screen is the full screen

    dbTracefAux("Switching to a %ix%i %ibit mode", width, height, depth);
    int refresh = 0;
    const bool wantRefresh = CmdLine::Get("refresh", refresh);

    // The middle of the window decides which monitor changes mode: 1280 x 720 at (1920, 0) has its
    // centre at (2560, 360). The device name is cleared first because MonitorSearch writes only on
    // a match, and a name from an earlier switch would otherwise remain.
    gWindowCenter.x = x + width / 2;
    gWindowCenter.y = y + height / 2;
    gWindowDevice[0] = '\0';
    EnumDisplayMonitors(nullptr, nullptr, MonitorSearch, 0);
    const char* device = gWindowDevice[0] != '\0' ? gWindowDevice : nullptr;

    int fallback = -1;
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    // First try: each listed mode that matches exactly, until one is accepted. The refresh rate
    // counts only when the command line gives one. fallback keeps the index of the first match
    // that was turned down, or -1.
    for (DWORD i = 0; EnumDisplaySettingsA(device, i, &mode); ++i) {
        if (static_cast<int>(mode.dmBitsPerPel) != depth || static_cast<int>(mode.dmPelsWidth) != width ||
            static_cast<int>(mode.dmPelsHeight) != height ||
            (wantRefresh && static_cast<int>(mode.dmDisplayFrequency) != refresh))
            continue;
        const LONG result = ChangeMode(&mode);
        if (result == DISP_CHANGE_SUCCESSFUL) {
            isCurrentlyFullscreen = true;
            return;
        }
        checkModeSwitch(result);
        if (fallback < 0)
            fallback = static_cast<int>(i);
    }

    // Second try: start from the remembered mode, or mode 0, and overwrite size and depth.
    // dmFields leaves out the refresh rate, so a request for 75 Hz that no listed mode offers can
    // still succeed here at another rate.
    mode = DEVMODEA{};
    mode.dmSize = sizeof(mode);
    EnumDisplaySettingsA(device, static_cast<DWORD>(fallback < 0 ? 0 : fallback), &mode);
    mode.dmBitsPerPel = static_cast<DWORD>(depth);
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;  // 0x1C0000
    LONG result = ChangeMode(&mode);
    if (result == DISP_CHANGE_SUCCESSFUL) {
        isCurrentlyFullscreen = true;
        return;
    }
    checkModeSwitch(result);
    dbTracefAux("Switch to %ix%ix%ibit failed, trying again", width, height, depth);

    // Third try: depth and size as separate changes. If the depth fails, nothing has changed yet
    // and there is nothing to restore; if the size fails afterwards, the new depth is already in
    // force and has to be undone.
    mode.dmFields = DM_BITSPERPEL;
    result = ChangeMode(&mode);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        checkModeSwitch(result);
        dbWarningfAux(kDisplayWarning, "An error occurred trying to switch to fullscreen mode so using windowed instead");
        return;
    }
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    result = ChangeMode(&mode);
    if (result == DISP_CHANGE_SUCCESSFUL) {
        isCurrentlyFullscreen = true;
        return;
    }
    RestoreVideoMode();
    dbWarningfAux(kDisplayWarning, "An error occurred trying to switch to fullscreen mode so using windowed instead");
}

// The handle is not used. With fakeFullscreen no mode was changed, so there is nothing to undo.
void WindowManageImpl::unFullscreen(HWND)
{
    if (!isCurrentlyFullscreen || FakeFullscreen())
        return;
    RestoreVideoMode();
    isCurrentlyFullscreen = false;
}

// Resizing comes first because it leaves a changed display mode before the box appears. Input is
// turned off after it, since resizeWindow ends by turning input on, and it is still off when this
// function returns.
void WindowManageImpl::alertModal(const char* name)
{
    resizeWindow(100, 100, 0, 0, 32, false);
    if (CoreInput* input = CoreInput::i())
        input->InputEnable(false);
    struct Alert {
        const char* name;
        UINT id;
    };
    static const Alert kAlerts[] = {
        {"Unsupported_GL", 10001},
        {"Exception_Unk", 10002},
        {"Exception_BadAccess", 10003},
        {"Exception_OutOfMem", 10004},
    };
    // Id 0 means no match. Case is ignored, so "unsupported_gl" gives 10001. A null or unknown
    // name, or a string missing from the resources, ends in the generic text with the name
    // attached.
    UINT id = 0;
    for (const Alert& alert : kAlerts)
        if (name != nullptr && strcasecmp(name, alert.name) == 0)
            id = alert.id;

    wchar_t text[4096] = L"";
    int loaded = 0;
    if (id != 0) {
        const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongW(m_window, GWL_HINSTANCE));
        loaded = LoadStringW(instance, id, text, 4095);
    }
    if (id == 0 || loaded == 0) {
        wchar_t wideName[1024] = L"";
        std::swprintf(wideName, 1024, L"%s", name != nullptr ? name : "");
        std::swprintf(text, 4096, L"Generic Error: %ls", wideName);
    }
    MessageBoxW(m_window, text, kTitle, MB_ICONERROR | MB_SETFOREGROUND);  // 0x10010
}

// Measures the frame on a 200 x 200 sample. If the windowed rectangle grows to (-3, -26, 203,
// 203), the results are -3, -26, 206 - 200 = 6 and 229 - 200 = 29, so right and bottom are sums
// over both sides and not coordinates.
void WindowManageImpl::measureFrames(bool fullscreen, LONG& left, LONG& top, LONG& right, LONG& bottom)
{
    RECT rect{0, 0, 200, 200};
    if (fullscreen)
        AdjustWindowRectEx(&rect, WS_POPUP, FALSE, WS_EX_APPWINDOW | WS_EX_TOPMOST);
    else
        AdjustWindowRectEx(&rect, kWindowedStyle, FALSE, WS_EX_APPWINDOW);
    left = rect.left;
    top = rect.top;
    right = (rect.right - rect.left) - 200;
    bottom = (rect.bottom - rect.top) - 200;
}

// A nonzero m_previousProc marks the window as made elsewhere. Messages that WindowProc does not
// handle go to DefWindowProcW and not to the replaced procedure.
bool WindowManageImpl::attachWindow(const HWND& window, LONG_PTR* previous)
{
    if (m_window != nullptr)
        return false;
    m_window = window;
    const LONG_PTR current = GetWindowLongW(window, GWL_WNDPROC);
    if (previous != nullptr)
        *previous = current;
    m_previousProc = SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    return true;
}

void WindowManageImpl::restoreWindow(const HWND& window, LONG_PTR procedure)
{
    SetWindowLongW(window, GWL_WNDPROC, procedure);
}

bool WindowManageImpl::refreshWindow()
{
    UpdateWindow(m_window);
    MSG message{};
    // The null handle takes messages for any window of the thread, so WindowProc can run, and
    // raise the should-close flag, inside this call.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return false;
}

// GetForegroundWindow can return null, so without the null test a missing window would count as
// focused.
bool WindowManageImpl::isFocused() { return m_window != nullptr && GetForegroundWindow() == m_window; }
