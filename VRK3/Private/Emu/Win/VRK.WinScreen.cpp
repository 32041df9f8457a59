// The legacy program's screen metrics, mouse position and clip, window moves and cursors loaded
// from files.
#include <SDL.h>

#include <string>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Private/VRK.Cursor.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Private/VRK.Util.h"

VRKScreenFacts VRKCurrentScreenFacts()
{
    SDL_Rect bounds;
    VRK::VRK_Display::GetCurrentVirtualBounds(bounds);
    return VRKScreenFacts{VRK::VRK_Display::GetDefaultWidth(0), VRK::VRK_Display::GetDefaultHeight(0),
                          bounds.x, bounds.y, bounds.w, bounds.h, VRK::VRK_Display::GetCount()};
}

int VRKSystemMetricOf(int index, const VRKScreenFacts& facts)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return facts.desktopWidth;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return facts.desktopHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXDRAG:
    case SM_CYDRAG: return 2;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_XVIRTUALSCREEN: return facts.virtualX;
    case SM_YVIRTUALSCREEN: return facts.virtualY;
    case SM_CXVIRTUALSCREEN: return facts.virtualWidth;
    case SM_CYVIRTUALSCREEN: return facts.virtualHeight;
    case SM_CMONITORS: return facts.displayCount;
    default: return 0;
    }
}

int GetSystemMetrics(int index) { return VRKSystemMetricOf(index, VRKCurrentScreenFacts()); }

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
        return 0;
    int x = 0;
    int y = 0;
    MSG_Mac::GetMouseLogicalScreenPosition(x, y);
    point->x = x;
    point->y = y;
    return 1;
}

BOOL GetClipCursor(RECT* rect)
{
    if (rect == nullptr)
        return 0;
    const SDL_Rect clip = MSG_Mac::GetMouseLogicalScreenClip();
    *rect = RECT{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    return 1;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr)
        return 0;
    // A full-screen window covers its display: there is nowhere else for it to be.
    if (window->IsFullScreen())
        return 1;
    int x0 = 0;
    int y0 = 0;
    VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
    int dx = 0;
    int dy = 0;
    window->ScreenOffset(dx, dy);
    const bool moved = x - x0 != dx || y - y0 != dy;
    window->screenOffsetX = x - x0;
    window->screenOffsetY = y - y0;
    // A new size tells the new place with it (WM_WINDOWPOSCHANGED: WM_MOVE, then WM_SIZE).
    if (width > 0 && height > 0 && (width != window->logicalWidth || height != window->logicalHeight))
        window->ConfigureLogical(false, width, height, -1);
    else if (moved)
        window->SendMsg(WM_MOVE, 0, MAKELPARAM(x, y));
    return 1;
}

HCURSOR LoadCursorFromFileW(LPCWSTR path)
{
    if (path == nullptr)
        return nullptr;
    std::string utf8;
    VRK::StrCopy(utf8, path, VRK::kWideToUTF8);
    // The engine's own conversion: the C library never sees a Windows-form path.
    unsigned char posix[VRK::kMaxPathBuffer] = {};
    DOS2POSIXPath(utf8.c_str(), posix);
    if (posix[0] == '\0')
        return nullptr;
    return VRK::Cursor::Create(reinterpret_cast<const char*>(posix), 0);
}

HCURSOR LoadCursorFromFileA(LPCSTR path)
{
    if (path == nullptr)
        return nullptr;
    std::wstring wide;
    VRK::StrCopy(wide, path, static_cast<size_t>(-1), VRK::StrConv{VRK::WinA, VRK::UTF32LE});
    return LoadCursorFromFileW(wide.c_str());
}
