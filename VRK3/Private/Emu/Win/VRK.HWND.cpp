#include "VRK3/Private/Emu/Win/VRK.HWND.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.Window.h"

std::vector<HWND_Mac*> HWND_Mac::smHWNDs;

namespace {

// Half away from zero.
int Round(double value) { return static_cast<int>(value >= 0.0 ? value + 0.5 : value - 0.5); }

constexpr int kNegativeSlotBytes = 32;

}  // namespace

HWND_Mac::HWND_Mac(SDL_Window* sdlWindow, const WNDCLASSEXW* cls, bool unicode, int width, int height)
    : window(sdlWindow)
{
    if (window != nullptr) {
        SDL_SetWindowData(window, "H", this);
        logicalWidth = width;
        logicalHeight = height;
        UpdateL2P();
    } else {
        SDL_Rect bounds;
        VRK::VRK_Display::GetCurrentBounds(bounds, 0);
        logicalWidth = bounds.w;
        logicalHeight = bounds.h;
    }
    ownerThreadId = GetCurrentThreadId();
    windowClass = cls;
    if (unicode)
        flags |= kUnicode;
    const int classExtra = cls != nullptr && cls->cbWndExtra > 0 ? cls->cbWndExtra : 0;
    extraSize = classExtra + kNegativeSlotBytes;
    extraBytes = new uint8_t[extraSize]();
    SetWindowLongA(unicode, GWL_WNDPROC, cls != nullptr ? reinterpret_cast<LONG_PTR>(cls->lpfnWndProc) : 0);
    if (cls != nullptr) {
        SetWindowLongA(unicode, GWL_HINSTANCE, static_cast<LONG>(reinterpret_cast<intptr_t>(cls->hInstance)));
        SetWindowLongA(unicode, GWL_STYLE, static_cast<LONG>(cls->style));
    }
    smHWNDs.push_back(this);
}

HWND_Mac::~HWND_Mac()
{
    smHWNDs.erase(std::remove(smHWNDs.begin(), smHWNDs.end(), this), smHWNDs.end());
    delete[] extraBytes;
    extraBytes = nullptr;
    if (window != nullptr) {
        SDL_SetWindowData(window, "H", nullptr);
        VRK::VRK_Window::Destroy(window);
    }
}

HWND_Mac* HWND_Mac::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    auto* candidate = reinterpret_cast<HWND_Mac*>(hwnd);
    return std::find(smHWNDs.begin(), smHWNDs.end(), candidate) != smHWNDs.end() ? candidate : nullptr;
}

void HWND_Mac::UpdateL2P()
{
    if (window == nullptr)
        return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) {
        l2pX = static_cast<double>(logicalWidth) / w;
        l2pY = static_cast<double>(logicalHeight) / h;
    }
    boxOffsetX = 0;
    boxOffsetY = 0;
}

void HWND_Mac::PS2PC(int& x, int& y) const
{
    if (window == nullptr)
        return;
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x -= wx;
    y -= wy;
}

void HWND_Mac::PC2PS(int& x, int& y) const
{
    if (window == nullptr)
        return;
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x += wx;
    y += wy;
}

void HWND_Mac::LC2PC(int& x, int& y) const
{
    x = Round(x / l2pX + boxOffsetX);
    y = Round(y / l2pY + boxOffsetY);
}

void HWND_Mac::PC2LC(int& x, int& y) const
{
    x = Round((x - boxOffsetX) * l2pX);
    y = Round((y - boxOffsetY) * l2pY);
}

void HWND_Mac::ConvertCoord(int& x, int& y, Space from, Space to) const
{
    while (from != to) {
        switch (from) {
        case LogicalScreen: {
            int x0 = 0;
            int y0 = 0;
            VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
            x -= x0;
            y -= y0;
            from = LogicalClient;
            break;
        }
        case LogicalClient:
            if (to == LogicalScreen) {
                int x0 = 0;
                int y0 = 0;
                VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
                x += x0;
                y += y0;
                from = LogicalScreen;
            } else {
                LC2PC(x, y);
                from = PhysicalClient;
            }
            break;
        case PhysicalScreen:
            PS2PC(x, y);
            from = PhysicalClient;
            break;
        case PhysicalClient:
            if (to == PhysicalScreen) {
                PC2PS(x, y);
                from = PhysicalScreen;
            } else {
                PC2LC(x, y);
                from = LogicalClient;
            }
            break;
        }
    }
}

uint8_t* HWND_Mac::SlotOf(int index) const
{
    if (extraBytes == nullptr)
        return nullptr;
    if (index >= 0)
        return index + 4 <= extraSize ? extraBytes + index : nullptr;
    int fromEnd = 0;
    switch (index) {
    case GWL_WNDPROC: fromEnd = 4; break;
    case GWL_HINSTANCE: fromEnd = 8; break;
    case GWL_HWNDPARENT: fromEnd = 12; break;
    case GWL_STYLE: fromEnd = 16; break;
    case GWL_EXSTYLE: fromEnd = 20; break;
    case GWL_USERDATA: fromEnd = 24; break;
    case GWL_ID: fromEnd = 28; break;
    default: return nullptr;
    }
    return extraBytes + extraSize - fromEnd;
}

LONG_PTR HWND_Mac::GetWindowLongA(int index) const
{
    const uint8_t* slot = SlotOf(index);
    if (slot == nullptr)
        return 0;
    LONG value;
    std::memcpy(&value, slot, sizeof(value));
    return value;
}

LONG_PTR HWND_Mac::SetWindowLongA(bool unicode, int index, LONG_PTR value)
{
    uint8_t* slot = SlotOf(index);
    if (slot == nullptr)
        return 0;
    const LONG_PTR previous = GetWindowLongA(index);
    LONG stored = static_cast<LONG>(value);
    if (index == GWL_WNDPROC) {
        // The slot never holds an address, only a handle that remembers ANSI or wide.
        stored = VRKAllocWndProc(unicode, reinterpret_cast<WNDPROC>(value));
        if (unicode)
            flags |= kUnicode;
        else
            flags &= ~kUnicode;
    }
    std::memcpy(slot, &stored, sizeof(stored));
    return previous;
}

LRESULT HWND_Mac::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsUnicode() ? SendMessageW(Handle(), message, wParam, lParam)
                       : SendMessageA(Handle(), message, wParam, lParam);
}

bool HWND_Mac::SetKeyFocus()
{
    if (window == nullptr)
        return false;
    VRK::VRK_Window::Raise(window);
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

HWND_Mac* HWND_Mac::FromWinID(uint32_t windowID)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowID);
    return sdlWindow != nullptr ? static_cast<HWND_Mac*>(SDL_GetWindowData(sdlWindow, "H")) : nullptr;
}

HWND_Mac* HWND_Mac::GetKeyFocus()
{
    SDL_Window* sdlWindow = SDL_GetKeyboardFocus();
    return sdlWindow != nullptr ? static_cast<HWND_Mac*>(SDL_GetWindowData(sdlWindow, "H")) : nullptr;
}

// ---- Window-procedure handles ----

namespace {

constexpr int kMaxWndProcs = 128;
constexpr LONG kHandleTag = 0xBEEF;

WndProcUPP sWndProcs[kMaxWndProcs] = {{VRKDefWndProcA, VRKDefWndProcW}};
int32_t sNumWndProcs = 1;

LONG HandleOf(int index) { return kHandleTag + (index << 16); }

// Handles are small positive numbers; an address never passes for one.
bool LooksLikeHandle(LONG_PTR value) { return value >= 0 && value <= 0x7FFFFFFF && (value & 0xFFFF) == kHandleTag; }

}  // namespace

LONG VRKGetDefaultWndProc() { return kHandleTag; }

bool VRKIsWndProcHandle(LONG_PTR value) { return LooksLikeHandle(value); }

LONG VRKWndProcUPPToHandle(const WndProcUPP* pair)
{
    if (pair == nullptr)
        return 0;
    for (int i = 0; i < kMaxWndProcs; ++i) {
        if ((pair->ansi != nullptr && sWndProcs[i].ansi == pair->ansi) ||
            (pair->wide != nullptr && sWndProcs[i].wide == pair->wide))
            return HandleOf(i);
    }
    return 0;
}

LONG VRKAllocWndProc(bool unicode, WNDPROC proc)
{
    const LONG_PTR value = reinterpret_cast<LONG_PTR>(proc);
    if (proc == nullptr)
        return kHandleTag;
    if (LooksLikeHandle(value))
        return static_cast<LONG>(value);
    WndProcUPP pair{};
    if (unicode)
        pair.wide = proc;
    else
        pair.ansi = proc;
    if (const LONG existing = VRKWndProcUPPToHandle(&pair); existing != 0)
        return existing;
    if (sNumWndProcs >= kMaxWndProcs)
        return 0;
    sWndProcs[sNumWndProcs] = pair;
    return HandleOf(sNumWndProcs++);
}

WndProcUPP* VRKHandleToWndProcUPP(LONG_PTR handle)
{
    if (!LooksLikeHandle(handle))
        return nullptr;
    // Only entries that were handed out: a forged or stale number finds nothing.
    const LONG_PTR index = handle >> 16;
    return index < sNumWndProcs ? &sWndProcs[index] : nullptr;
}
