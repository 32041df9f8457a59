#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.Util.h"

namespace {

// Windows of the list that have an SDL window, in list order (a copy: the calls made for each
// may change the list).
std::vector<HWND> BroadcastTargets()
{
    std::vector<HWND> targets;
    for (HWND_Mac* window : HWND_Mac::smHWNDs) {
        if (window->window != nullptr)
            targets.push_back(window->Handle());
    }
    return targets;
}

// A class name may be an atom rather than text.
bool IsText(const void* name) { return reinterpret_cast<uintptr_t>(name) > 0xFFFF; }

std::wstring AnsiToWide(const char* text, size_t length)
{
    std::wstring wide;
    VRK::StrCopy(wide, text, length, VRK::StrConv{VRK::WinA, VRK::UTF32LE});
    return wide;
}

std::string WideToAnsi(const wchar_t* text, size_t length)
{
    std::string ansi;
    VRK::StrCopy(ansi, text, length, VRK::StrConv{VRK::UTF32LE, VRK::WinA});
    return ansi;
}

bool IsSingleCharMessage(UINT message)
{
    switch (message) {
    case WM_CHARTOITEM:
    case EM_SETPASSWORDCHAR:
    case WM_DEADCHAR:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_MENUCHAR:
        return true;
    default:
        return false;
    }
}

// lParam is a signed 32-bit value: high << 16 | low & 0xFFFF.
LPARAM PackLow16High16(int low, int high)
{
    return static_cast<LONG>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF));
}

WPARAM ReplaceLow16(WPARAM wParam, uint32_t value) { return (wParam & ~static_cast<WPARAM>(0xFFFF)) | (value & 0xFFFF); }

// One ANSI character (one byte, or a lead and a trail byte) to one wide character, cut to 16 bits.
WPARAM ConvertWPARAM_AtoW(UINT message, WPARAM wParam)
{
    char bytes[2];
    size_t count = 0;
    if (message == WM_IME_CHAR && ((wParam >> 8) & 0xFF) != 0)
        bytes[count++] = static_cast<char>((wParam >> 8) & 0xFF);
    bytes[count++] = static_cast<char>(wParam & 0xFF);
    const std::wstring wide = AnsiToWide(bytes, count);
    // A byte the code page leaves undefined keeps its value.
    const uint32_t value = wide.empty() ? static_cast<uint8_t>(bytes[count - 1]) : static_cast<uint32_t>(wide[0]);
    return ReplaceLow16(wParam, value);
}

}  // namespace

// ---- Reading, translating, dispatching ----

BOOL PeekMessageW(MSG* msg, HWND filter, UINT min, UINT max, UINT flags)
{
    if (msg == nullptr)
        return 0;
    return VRK::GetCurrentThreadMsgQueue()->GetNext(msg, filter, min, max, (flags & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL GetMessageW(MSG* msg, HWND filter, UINT min, UINT max)
{
    if (msg == nullptr)
        return 0;
    CWin32MSGQueue* queue = VRK::GetCurrentThreadMsgQueue();
    for (;;) {
        // Sleep until something arrives rather than spin: a post, a send, or a send's result.
        const uint64_t seen = queue->Arrivals();
        if (PeekMessageW(msg, filter, min, max, PM_REMOVE))
            return msg->message == WM_QUIT ? 0 : 1;
        queue->WaitForArrival(seen);
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    switch (msg->message) {
    case WM_KEYDOWN:
        // Every other character comes from text input.
        if (msg->wParam == VK_BACK)
            PostMessage_Core(0, msg->hwnd, WM_CHAR, VK_BACK, msg->lParam, false);
        return 1;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return 1;
    default:
        return 0;
    }
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr || HWND_Mac::FromHandle(msg->hwnd) == nullptr)
        return 0;
    const LONG_PTR proc = GetWindowLongW(msg->hwnd, GWL_WNDPROC);
    if (proc == 0)
        return 0;
    return CallWindowProcW(reinterpret_cast<WNDPROC>(proc), msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---- Posting and sending ----

BOOL PostMessage_Core(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool convertWtoA)
{
    if (hwnd == HWND_BROADCAST) {
        bool any = false;
        for (HWND target : BroadcastTargets()) {
            PostMessage_Core(threadId, target, message, wParam, lParam, convertWtoA);
            any = true;
        }
        return any ? 1 : 0;
    }
    if (convertWtoA) {
        bool converted = false;
        wParam = ConvertWPARAM_WtoA(message, wParam, &converted);
    }
    DWORD thread = threadId;
    if (HWND_Mac* window = HWND_Mac::FromHandle(hwnd))
        thread = window->ownerThreadId;
    else
        hwnd = nullptr;  // an unknown window: a message for the thread
    tagMSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
    MSG_Mac::AddToQueue(msg, thread, true);
    return 1;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessage_Core(0, hwnd, message, wParam, lParam, false);
}

void PostQuitMessage(int exitCode)
{
    tagMSG msg{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}};
    MSG_Mac::AddToQueue(msg, GetCurrentThreadId(), true);
}

LRESULT SendMessage_Core(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode, bool noWait)
{
    if (hwnd == nullptr)
        return 0;
    if (hwnd == HWND_BROADCAST) {
        bool any = false;
        for (HWND target : BroadcastTargets()) {
            SendMessage_Core(target, message, wParam, lParam, unicode, noWait);
            any = true;
        }
        return any ? 1 : 0;
    }
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr)
        return 0;
    return VRK::GetMsgQueueByThreadID(window->ownerThreadId)->Send(hwnd, message, wParam, lParam, unicode, noWait);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage_Core(hwnd, message, wParam, lParam, false, false);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage_Core(hwnd, message, wParam, lParam, true, false);
}

BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage_Core(hwnd, message, wParam, lParam, false, true) != 0 ? 1 : 0;
}

// ---- Window procedures ----

namespace {

template <typename Direct, typename Other>
LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Direct direct, Other other)
{
    if (hwnd == nullptr || HWND_Mac::FromHandle(hwnd) == nullptr || proc == nullptr)
        return 0;
    // WM_WINDOWPOSCHANGED carries the ownership of its record: the outermost call, which sees
    // wParam 1, frees a record that the sender allocated (sent with wParam 0).
    const WPARAM wp = message == WM_WINDOWPOSCHANGED ? wParam + 1 : wParam;
    LRESULT result;
    const WndProcUPP* entry = VRKHandleToWndProcUPP(reinterpret_cast<LONG_PTR>(proc));
    if (entry == nullptr && VRKIsWndProcHandle(reinterpret_cast<LONG_PTR>(proc)))
        return 0;  // a handle no procedure was registered under: nothing to call
    if (entry == nullptr)
        result = proc(hwnd, message, wp, lParam);
    else if (direct(*entry) != nullptr)
        result = direct(*entry)(hwnd, message, wp, lParam);
    else
        result = other(*entry, hwnd, message, wp, lParam);
    if (message == WM_WINDOWPOSCHANGED && lParam != 0 && wp == 1)
        delete reinterpret_cast<WINDOWPOS*>(lParam);
    return result;
}

}  // namespace

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallProc(
        proc, hwnd, message, wParam, lParam, [](const WndProcUPP& e) { return e.ansi; },
        [](const WndProcUPP& e, HWND h, UINT m, WPARAM w, LPARAM l) { return VRKCallWindowProcAtoW(e.wide, h, m, w, l); });
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallProc(
        proc, hwnd, message, wParam, lParam, [](const WndProcUPP& e) { return e.wide; },
        [](const WndProcUPP& e, HWND h, UINT m, WPARAM w, LPARAM l) { return VRKCallWindowProcWtoA(e.ansi, h, m, w, l); });
}

LRESULT VRKCallWindowProcAtoW(WNDPROC wide, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wide == nullptr)
        return 0;
    if ((message == WM_CREATE || message == WM_NCCREATE) && lParam != 0) {
        const auto* ansi = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        CREATESTRUCTW copy;
        std::memcpy(&copy, ansi, sizeof(copy));
        std::wstring name;
        std::wstring className;
        if (ansi->lpszName != nullptr) {
            name = AnsiToWide(ansi->lpszName, static_cast<size_t>(-1));
            copy.lpszName = name.c_str();
        }
        if (IsText(ansi->lpszClass)) {
            className = AnsiToWide(ansi->lpszClass, static_cast<size_t>(-1));
            copy.lpszClass = className.c_str();
        }
        return wide(hwnd, message, wParam, reinterpret_cast<LPARAM>(&copy));
    }
    if (IsSingleCharMessage(message) || message == WM_IME_CHAR)
        return wide(hwnd, message, ConvertWPARAM_AtoW(message, wParam), lParam);
    if (message == WM_MDICREATE)
        return 0;
    return wide(hwnd, message, wParam, lParam);
}

WPARAM ConvertWPARAM_WtoA(UINT message, WPARAM wParam, bool* converted)
{
    const bool single = IsSingleCharMessage(message);
    if (converted != nullptr)
        *converted = single || message == WM_IME_CHAR;
    if (!single && message != WM_IME_CHAR)
        return wParam;
    const wchar_t character = static_cast<wchar_t>(wParam & 0xFFFF);
    const std::string ansi = WideToAnsi(&character, 1);
    uint32_t value = 0;
    if (!ansi.empty()) {
        value = static_cast<uint8_t>(ansi[0]);
        if (message == WM_IME_CHAR && ansi.size() >= 2)
            value = (value << 8) | static_cast<uint8_t>(ansi[1]);
    }
    return ReplaceLow16(wParam, value);
}

LRESULT VRKCallWindowProcWtoA(WNDPROC ansiProc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ansiProc == nullptr)
        return 0;
    if ((message == WM_CREATE || message == WM_NCCREATE) && lParam != 0) {
        const auto* wide = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        CREATESTRUCTA copy;
        std::memcpy(&copy, wide, sizeof(copy));
        std::string name;
        std::string className;
        if (wide->lpszName != nullptr) {
            name = WideToAnsi(wide->lpszName, static_cast<size_t>(-1));
            copy.lpszName = name.c_str();
        }
        if (IsText(wide->lpszClass)) {
            className = WideToAnsi(wide->lpszClass, static_cast<size_t>(-1));
            copy.lpszClass = className.c_str();
        }
        return ansiProc(hwnd, message, wParam, reinterpret_cast<LPARAM>(&copy));
    }
    if (message == WM_MDICREATE)
        return 0;
    bool converted = false;
    const WPARAM converted_wParam = ConvertWPARAM_WtoA(message, wParam, &converted);
    return ansiProc(hwnd, message, converted ? converted_wParam : wParam, lParam);
}

LRESULT VRKDefWndProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr)
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SHOWWINDOW:
        if (lParam == 0)
            return 1;
        ShowWindow_Win32(hwnd, wParam != 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
        return 0;
    case WM_SETCURSOR:
        if (window->windowClass != nullptr && window->windowClass->hCursor != nullptr)
            SetCursor_Win32(window->windowClass->hCursor);
        return 1;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr)
            return 0;
        const WINDOWPOS copy = *pos;
        if ((copy.flags & SWP_NOMOVE) == 0)
            SendMessage_Core(hwnd, WM_MOVE, 0, PackLow16High16(copy.x, copy.y), false, false);
        if ((copy.flags & SWP_NOSIZE) == 0)
            SendMessage_Core(hwnd, WM_SIZE, 0, PackLow16High16(copy.cx, copy.cy), false, false);
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLOSE)
            SendMessage_Core(hwnd, WM_SYSCOMMAND, SC_CLOSE, -1, false, false);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFFF) == SC_CLOSE)
            return SendMessage_Core(hwnd, WM_CLOSE, 0, 0, false, false);
        return 0;
    case WM_TIMER:
        if (lParam != 0)
            reinterpret_cast<TIMERPROC>(lParam)(hwnd, WM_TIMER, wParam, GetTickCount());
        return 0;
    default:
        return 0;
    }
}

LRESULT VRKDefWndProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return VRKDefWndProcA(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(VRKGetDefaultWndProc())), hwnd, message,
                           wParam, lParam);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT*) { return 0; }

// ---- Window calls ----

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    return window != nullptr ? window->SetWindowLongA(false, index, value) : 0;
}

LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    return window != nullptr ? window->SetWindowLongA(true, index, value) : 0;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index)
{
    const HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    return window != nullptr ? window->GetWindowLongA(index) : 0;
}

LONG_PTR GetWindowLongW(HWND hwnd, int index) { return GetWindowLongA(hwnd, index); }

namespace {

// Event translation stays off while the window list changes.
struct EventsSuspended {
    EventsSuspended() { Corvask::Corvask_AppMac::Inst().EnableEventProcessing(false); }
    ~EventsSuspended() { Corvask::Corvask_AppMac::Inst().EnableEventProcessing(true); }
};

}  // namespace

BOOL DestroyWindow(HWND hwnd)
{
    EventsSuspended suspended;
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr || (window->flags & HWND_Mac::kDestroying) != 0)
        return 0;
    window->flags |= HWND_Mac::kDestroying;
    if (window->window != nullptr && (SDL_GetWindowFlags(window->window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
        SendMessage_Core(hwnd, WM_KILLFOCUS, 0, 0, false, false);
        SendMessage_Core(hwnd, WM_ACTIVATE, WA_INACTIVE, 0, false, false);
    }
    SendMessage_Core(hwnd, WM_DESTROY, 0, 0, false, false);
    delete window;
    MSG_Mac::PurgeHWNDFromQueue(hwnd);
    MSG_Mac::UpdateMouseMode();
    return 1;
}

BOOL ShowWindow_Win32(HWND hwnd, int command)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr)
        return 0;
    const bool wasShown = window->window != nullptr && (SDL_GetWindowFlags(window->window) & SDL_WINDOW_SHOWN) != 0;
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        window->SetKeyFocus();
        break;
    default:
        break;
    }
    return wasShown ? 1 : 0;
}

// ---- Cursor calls ----

namespace {
thread_local HCURSOR tCurrentCursor = nullptr;
}

HCURSOR SetCursor_Win32(HCURSOR cursor)
{
    const HCURSOR previous = tCurrentCursor;
    tCurrentCursor = cursor;
    return previous;
}

BOOL SetCursorPos(int x, int y) { return MSG_Mac::SetMouseLogicalScreenPosition(x, y) ? 1 : 0; }

BOOL ClipCursor(const RECT* rect)
{
    SDL_Rect bounds;
    VRK::VRK_Display::GetCurrentVirtualBounds(bounds);
    SDL_Rect clip = bounds;
    if (rect != nullptr) {
        const SDL_Rect wanted{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
        SDL_Rect both;
        if (SDL_IntersectRect(&wanted, &bounds, &both))
            clip = both;
    }
    MSG_Mac::SetMouseLogicalScreenClip(clip, rect == nullptr);
    return 1;
}
