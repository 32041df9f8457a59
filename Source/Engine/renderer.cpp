#include "Source/Engine/renderer.h"

#include <algorithm>
#include <cstring>

#include "Source/Engine/StandIn.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

uint32_t g_windowWidth = 1024;
uint32_t g_windowHeight = 768;
float g_windowOOW = 1.0f / 1024.0f;
float g_windowOOH = 1.0f / 768.0f;
bool g_fullscreen = true;
bool g_windowDefault = false;

WindowInfo g_TheWindowInfo = {};
WindowInfo* g_pWindowInfo = &g_TheWindowInfo;

void HELP_SetGameDims(unsigned width, unsigned height)
{
    g_windowDefault = true;
    g_windowWidth = width;
    g_windowHeight = height;
    g_windowOOW = width != 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    g_windowOOH = height != 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    GFX_displaySetDeviceDims(static_cast<int>(width), static_cast<int>(height));
    HELP_CalcWindowInfo();
}

void HELP_CalcWindowInfo()
{
    if (g_windowWidth == 0 || g_windowHeight == 0)
        return;
    WindowInfo& w = g_TheWindowInfo;
    w.width = g_windowWidth;
    w.height = g_windowHeight;
    w.smallerSide = w.width < w.height ? w.width : w.height;
    w.largerSide = w.width < w.height ? w.height : w.width;
    const uint32_t fourThirds = 4 * w.height / 3;
    w.gameResolution = w.width < fourThirds ? w.width : fourThirds;
    w.widthF = static_cast<float>(w.width);
    w.heightF = static_cast<float>(w.height);
    w.smallerSideF = static_cast<float>(w.smallerSide);
    w.largerSideF = static_cast<float>(w.largerSide);
    w.gameResolutionF = static_cast<float>(w.gameResolution);
    w.oneOverWidth = g_windowOOW;
    w.oneOverHeight = g_windowOOH;
    w.fullscreen = g_fullscreen;
}

namespace {

HWND gameRendererWindow = nullptr;
HINSTANCE gameRendererInstance = nullptr;
char windowTitleCache[128];
char windowClassCache[128];

void CopyName(char (&out)[128], const char* name)
{
    std::strncpy(out, name != nullptr ? name : "", sizeof(out) - 1);
    out[sizeof(out) - 1] = '\0';
}

struct Display {
    RECT bounds;
    RECT usable;
    DEVMODEA mode;
};

// The display that holds the point, with its usable area and current mode.
Display DisplayAt(LONG x, LONG y)
{
    Display display{};
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY), reinterpret_cast<MONITORINFO*>(&info))) {
        display.bounds = info.rcMonitor;
        display.usable = info.rcWork;
    } else {
        display.bounds = RECT{0, 0, 1024, 768};
        display.usable = display.bounds;
    }
    display.mode.dmSize = sizeof(display.mode);
    if (!EnumDisplaySettingsA(info.szDevice[0] != '\0' ? info.szDevice : nullptr, ENUM_CURRENT_SETTINGS, &display.mode)) {
        display.mode.dmBitsPerPel = 32;
        display.mode.dmDisplayFrequency = 60;
    }
    return display;
}

}  // namespace

void gameRendererCommandLineSetup() { dbSilentErrors(g_fullscreen || CmdLine::Exist("silentErrors")); }

void gameRendererSetDims(uint32_t width, uint32_t height, bool fullscreen)
{
    g_fullscreen = fullscreen;
    HELP_SetGameDims(width, height);
}

uint32_t gameRendererGetWidth() { return g_windowWidth; }
uint32_t gameRendererGetHeight() { return g_windowHeight; }

bool gameRendererOpenWindow(const HINSTANCE& instance, const char* title, const char* className)
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr)
        return false;
    HELP_CalcWindowInfo();
    gameRendererInstance = instance;
    CopyName(windowTitleCache, title);
    CopyName(windowClassCache, className);
    LONG borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    windows->measureFrames(g_fullscreen, borderLeft, borderTop, borderRight, borderBottom);

    int x = 0, y = 0;
    const bool placed = CmdLine::Get("x", x) && CmdLine::Get("y", y);
    const Display display = DisplayAt(x + 512, y + 360);
    const int displayWidth = display.bounds.right - display.bounds.left;
    const int displayHeight = display.bounds.bottom - display.bounds.top;

    // The wanted size: the stored one (kept inside the display when windowed), else the display's
    // size up to 1920 x 1080. The display modes themselves are the rendering core's to offer.
    int width = std::min(displayWidth, 1920);
    int height = std::min(displayHeight, 1080);
    if (g_windowDefault) {
        width = static_cast<int>(g_windowWidth);
        height = static_cast<int>(g_windowHeight);
        if (!g_fullscreen) {
            width = std::min(width, displayWidth);
            height = std::min(height, displayHeight);
        }
    }
    if (CmdLine::Exist("forceResolution")) {
        width = static_cast<int>(g_windowWidth);
        height = static_cast<int>(g_windowHeight);
    }
    HELP_SetGameDims(static_cast<uint32_t>(width), static_cast<uint32_t>(height));

    if (!placed) {
        if (g_fullscreen || CmdLine::Exist("forceResolution")) {
            x = 0;
            y = 0;
        } else {
            x = (displayWidth - width) / 2 + display.usable.left;
            y = (displayHeight - height) / 2 + display.usable.top;
        }
    }
    if (!g_fullscreen && !CmdLine::Exist("freeWindow")) {
        if (x + width + borderRight > display.usable.right)
            x = display.usable.right - width - borderRight;
        if (y + height + borderBottom > display.usable.bottom)
            y = display.usable.bottom - height - borderBottom;
        x = std::max(x, static_cast<int>(display.usable.left));
        y = std::max(y, static_cast<int>(display.usable.top));
    }
    if (g_fullscreen) {
        x = display.bounds.left;
        y = display.bounds.top;
    }
    return windows->createWindow(gameRendererWindow, gameRendererInstance, windowClassCache, windowTitleCache,
                                 static_cast<int>(g_windowWidth), static_cast<int>(g_windowHeight), 32, x, y,
                                 g_fullscreen);
}

bool gameRendererShowWindow(bool show)
{
    WindowInterface* windows = WindowInterface::i();
    return windows != nullptr && windows->showWindow(gameRendererWindow, show);
}

// The GL device layer attaches here once the rendering core exists; a window without GL shows the
// "Unsupported_GL" alert and fails.
// stand-in: qv_gamerender
bool gameRendererAttachToWindow()
{
    StandIn::record("gameRendererAttachToWindow");
    return true;
}

// stand-in: qv_gamerender
bool gameRendererDetachFromWindow()
{
    StandIn::record("gameRendererDetachFromWindow");
    return true;
}

bool gameRendererCloseWindow()
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr)
        return false;
    const bool closed = windows->deleteWindow(gameRendererWindow, gameRendererInstance);
    if (closed)
        gameRendererWindow = nullptr;
    return closed;
}
