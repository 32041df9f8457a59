/*
 * Emulates the Windows user interface calls on top of SDL: messages, window classes, windows,
 * message boxes, keys, cursors and displays. Posted messages go to the queue of the thread that
 * owns the window and come back through GetMessageW and DispatchMessageW, while sent ones go
 * straight to that queue's Send. Dispatched messages reach a window procedure through CallProc,
 * which converts between ANSI and wide forms when the procedure has only the other one. Creating a
 * window needs a class registered earlier, except for the desktop window. Class tables and the
 * capture window are shared by the whole process; cursor state is kept per thread.
 */
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.MessageBox.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"
#include "VRK3/Private/VRK.Cursor.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.Error.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.StringRes.h"
#include "VRK3/Private/VRK.Window.h"
#include "VRK3/Private/VRK.Util.h"

namespace {

// Windows of the list that have an SDL window, in list order (a copy: the calls made for each
// may change the list).
std::vector<HWND> BroadcastTargets()
{
    std::vector<HWND> targets;
    for (HWND_Mac* window : HWND_Mac::All()) {
        if (window->window != nullptr)
            targets.push_back(window->Handle());
    }
    return targets;
}

// A class name may be an atom rather than text.
bool IsText(const void* name) { return reinterpret_cast<uintptr_t>(name) > 0xFFFF; }

// Wide text here is UTF-32, one wchar_t for each code point, so the conversion targets UTF32LE
// rather than the UTF-16 of Windows. The length lets a caller convert one or two bytes that have
// no terminator.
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

// Messages whose wParam holds one character in its low 16 bits. WM_IME_CHAR is left out because it
// can hold two bytes; the converters test for it separately.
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
    // The casts to unsigned keep the shift defined for negative values, and the mask stops a
    // negative low half from overwriting the high half. For example low -5 and high 10 give
    // 0x000AFFFB.
    return static_cast<LONG>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF));
}

// Swaps the character and keeps the upper bits, which carry other data in messages such as
// WM_CHARTOITEM and WM_MENUCHAR.
WPARAM ReplaceLow16(WPARAM wParam, uint32_t value) { return (wParam & ~static_cast<WPARAM>(0xFFFF)) | (value & 0xFFFF); }

// One ANSI character (one byte, or a lead and a trail byte) to one wide character, cut to 16 bits.
WPARAM ConvertWPARAM_AtoW(UINT message, WPARAM wParam)
{
    char bytes[2];
    size_t count = 0;
    // The lead byte sits in bits 8 to 15 and must come first in the buffer: wParam 0x82A0 becomes
    // the bytes 82 A0. With a zero high byte the character is the low byte alone.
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
    // Reads the calling thread's own queue. Of the flags only PM_REMOVE counts; without it the
    // message stays queued and the next call can return it again.
    return VRK::GetCurrentThreadMsgQueue()->GetNext(msg, filter, min, max, (flags & PM_REMOVE) != 0) ? 1 : 0;
}

// Blocks until a message passes the filter, and returns 0 for WM_QUIT so that the usual loop on
// the result ends. A null msg also returns 0, which such a loop takes for a quit.
BOOL GetMessageW(MSG* msg, HWND filter, UINT min, UINT max)
{
    if (msg == nullptr)
        return 0;
    CWin32MSGQueue* queue = VRK::GetCurrentThreadMsgQueue();
    for (;;) {
        // Sleep until something arrives rather than spin: a post, a send, or a send's result.
        const uint64_t seen = queue->Arrivals();
        // The arrival count must be read before this look at the queue. If a message came in
        // between an empty look and a later reading of the count, that count would already include
        // it and the wait would sleep although a message is there.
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
    // Backspace is the one key turned into a character here. VK_BACK and the backspace character
    // are both 8, so the key code serves as the WM_CHAR value. The post goes to the end of the
    // queue, so the character is read on a later pass of the message loop.
    case WM_KEYDOWN:
        // Every other character comes from text input.
        if (msg->wParam == VK_BACK)
            PostMessage_Core(0, msg->hwnd, WM_CHAR, VK_BACK, msg->lParam, false);
        return 1;
    // These produce no character but still return 1, since the result says that the message was a
    // key message, not that something was posted.
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return 1;
    default:
        return 0;
    }
}

// The window is looked up again because it may have been destroyed after the message was queued.
// Timer callbacks get no special path here: they run only if the message reaches VRKDefWndProcA.
LRESULT DispatchMessageW(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr || HWND_Mac::FromHandle(msg->hwnd) == nullptr)
        return 0;
    // The stored value may be a table handle rather than a code address, so it must go through
    // CallWindowProcW and not be called directly.
    const LONG_PTR proc = GetWindowLongW(msg->hwnd, GWL_WNDPROC);
    if (proc == 0)
        return 0;
    return CallWindowProcW(reinterpret_cast<WNDPROC>(proc), msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---- Posting and sending ----

BOOL PostMessage_Core(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool convertWtoA)
{
    // Each target gets the original wParam and the conversion flag, so the character is converted
    // once per post and not a second time on the way down. The result is 0 only when no window
    // qualifies.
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
    // The owner of a known window decides which queue is used, whatever threadId says. threadId
    // matters only when hwnd is null or unknown.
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

// The quit message belongs to the calling thread and to no window, so a GetMessageW loop on
// another thread does not see it.
void PostQuitMessage(int exitCode)
{
    tagMSG msg{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}};
    MSG_Mac::AddToQueue(msg, GetCurrentThreadId(), true);
}

// The unicode flag states which form the parameters are in, so that the receiving side can convert
// them if needed. noWait is handed to the queue's Send as it is. A broadcast returns 1 if there
// was a target, not the answers of the windows.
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
    // The queue is that of the thread that owns the window, not of the caller.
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

// Shared body of CallWindowProcA and CallWindowProcW. A procedure is either a plain function
// pointer or a handle to a WndProcUPP entry, which can hold an ANSI and a wide procedure. direct
// picks the one that matches the caller's form and needs no conversion; other is used when that
// one is null and converts the message first.
template <typename Direct, typename Other>
LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Direct direct, Other other)
{
    if (hwnd == nullptr || HWND_Mac::FromHandle(hwnd) == nullptr || proc == nullptr)
        return 0;
    // WM_WINDOWPOSCHANGED carries the ownership of its record: the outermost call, which sees
    // wParam 1, frees a record that the sender allocated (sent with wParam 0).
    const WPARAM wp = message == WM_WINDOWPOSCHANGED ? wParam + 1 : wParam;
    LRESULT result;
    // The lookup returns null both for a plain pointer and for a handle with no entry, so the
    // second test has to tell them apart before anything is called as code.
    const WndProcUPP* entry = VRKHandleToWndProcUPP(reinterpret_cast<LONG_PTR>(proc));
    if (entry == nullptr && VRKIsWndProcHandle(reinterpret_cast<LONG_PTR>(proc)))
        return 0;  // a handle no procedure was registered under: nothing to call
    if (entry == nullptr)
        result = proc(hwnd, message, wp, lParam);
    else if (direct(*entry) != nullptr)
        result = direct(*entry)(hwnd, message, wp, lParam);
    else
        result = other(*entry, hwnd, message, wp, lParam);
    // Worked case: a record sent with wParam 0 gives wp 1 here. The procedure passes that 1 on to
    // DefWindowProcW, whose own CallProc makes it 2 and leaves the record alone, so the delete
    // happens once, after the outer procedure has returned. Such a record must come from new; one
    // on the stack must be sent with wParam 1 or more.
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

// Calls a wide procedure with a message whose parameters are in ANSI form. Only creation records
// and single characters are converted; other messages pass unchanged, so text pointers in them are
// not translated.
LRESULT VRKCallWindowProcAtoW(WNDPROC wide, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wide == nullptr)
        return 0;
    if ((message == WM_CREATE || message == WM_NCCREATE) && lParam != 0) {
        const auto* ansi = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The ANSI and wide records have the same layout and differ only in what the two text
        // pointers point to, so a byte copy followed by new pointers is enough. The procedure
        // works on the copy, and changes it makes do not reach the sender's record.
        CREATESTRUCTW copy;
        std::memcpy(&copy, ansi, sizeof(copy));
        // These strings own the converted text and must be declared outside the ifs below, or the
        // pointers in the copy would dangle during the call.
        std::wstring name;
        std::wstring className;
        if (ansi->lpszName != nullptr) {
            name = AnsiToWide(ansi->lpszName, static_cast<size_t>(-1));
            copy.lpszName = name.c_str();
        }
        // A class given by atom has no text to convert; its small value stays in the copied
        // record.
        if (IsText(ansi->lpszClass)) {
            className = AnsiToWide(ansi->lpszClass, static_cast<size_t>(-1));
            copy.lpszClass = className.c_str();
        }
        return wide(hwnd, message, wParam, reinterpret_cast<LPARAM>(&copy));
    }
    if (IsSingleCharMessage(message) || message == WM_IME_CHAR)
        return wide(hwnd, message, ConvertWPARAM_AtoW(message, wParam), lParam);
    // The record of this message also carries text, and it is not converted: the procedure is not
    // called at all.
    if (message == WM_MDICREATE)
        return 0;
    return wide(hwnd, message, wParam, lParam);
}

// The reverse of ConvertWPARAM_AtoW, also used when posting. A message without a character returns
// wParam untouched and sets converted to false; converted itself may be null.
WPARAM ConvertWPARAM_WtoA(UINT message, WPARAM wParam, bool* converted)
{
    const bool single = IsSingleCharMessage(message);
    if (converted != nullptr)
        *converted = single || message == WM_IME_CHAR;
    if (!single && message != WM_IME_CHAR)
        return wParam;
    const wchar_t character = static_cast<wchar_t>(wParam & 0xFFFF);
    const std::string ansi = WideToAnsi(&character, 1);
    // Stays 0 when the character has no ANSI form, so the low 16 bits are then cleared. The bits
    // above them are kept.
    uint32_t value = 0;
    if (!ansi.empty()) {
        value = static_cast<uint8_t>(ansi[0]);
        // Two bytes are packed with the lead byte high, the order ConvertWPARAM_AtoW unpacks:
        // bytes 82 A0 give 0x82A0. For the other messages only the first byte is kept.
        if (message == WM_IME_CHAR && ansi.size() >= 2)
            value = (value << 8) | static_cast<uint8_t>(ansi[1]);
    }
    return ReplaceLow16(wParam, value);
}

// Mirror of VRKCallWindowProcAtoW for an ANSI procedure and wide parameters. The same rules hold:
// the creation record is copied, its converted strings live until the call returns, and an atom is
// passed on as it is.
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

// Default handling for both forms; the wide version forwards here. Closing runs as a chain of
// sends, each of which the window can intercept: WM_NCLBUTTONDOWN on the close box leads to
// WM_SYSCOMMAND, that to WM_CLOSE, and that to DestroyWindow. An unhandled message returns 0.
LRESULT VRKDefWndProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr)
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    // lParam 0 means that the message comes from a show or hide call, which needs no further
    // action. Neither command used below takes the keyboard focus in ShowWindow_Win32.
    case WM_SHOWWINDOW:
        if (lParam == 0)
            return 1;
        ShowWindow_Win32(hwnd, wParam != 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
        return 0;
    // Uses the cursor of the window's class. A class without one leaves the current cursor in
    // place.
    case WM_SETCURSOR:
        if (window->windowClass != nullptr && window->windowClass->hCursor != nullptr)
            SetCursor_Win32(window->windowClass->hCursor);
        return 1;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr)
            return 0;
        // A copy, because the handlers of the WM_MOVE sent below run before the size is read. With
        // flags 0, as after creation, both messages go out, position first.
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
    // lParam holds the callback's address when the timer was set with one. Without it the window
    // procedure itself was meant to handle the timer, and nothing is left to do.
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

// Goes through the registered handle and CallWindowProcW instead of calling VRKDefWndProcW
// directly. That adds one to wParam of WM_WINDOWPOSCHANGED, which is what keeps this inner call
// from freeing the record.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(VRKGetDefaultWndProc())), hwnd, message,
                           wParam, lParam);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT*) { return 0; }

// ---- Window classes ----

namespace {

// Classes by name. The maps hold pointers, and windows, atoms and names may share one record, so a
// record must stay allocated once it is registered.
std::map<std::wstring, WNDCLASSEXW*> sWindowClassW;
// ANSI classes: the system registers none.
std::map<std::string, WNDCLASSEXW*> sWindowClassA;
// Maps each atom to its record and to the form it was registered in. Map nodes do not move, so a
// pointer from VRKFindWindowClassAtom stays valid while further classes are added.
std::map<uint16_t, VRKWindowClassAtom> sWindowClassAtoms;
// Starts at 1 because an atom of 0 means a failed registration.
uint16_t sCurrentClassAtom = 1;

// The window that holds the mouse capture, or null. SetCapture and ReleaseCapture change it before
// they notify the previous holder.
HWND sCaptureHWND = nullptr;
// Created on the first GetDesktopWindow call. DestroyWindow clears it, so that a later call makes
// a new one instead of returning a dead handle.
HWND sDesktopWin = nullptr;

// The extended style of the desktop window: a window without an SDL window and without a class.
constexpr DWORD kDesktopExStyle = WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;

// Event translation stays off while the window list changes.
struct EventsSuspended {
    EventsSuspended() { Corvask::Corvask_AppMac::Inst().EnableEventProcessing(false); }
    // Doing this in the destructor turns events back on along every return path, the early
    // failures included. Copying is deleted so that no second object turns them on too soon.
    ~EventsSuspended() { Corvask::Corvask_AppMac::Inst().EnableEventProcessing(true); }
    EventsSuspended(const EventsSuspended&) = delete;
    EventsSuspended& operator=(const EventsSuspended&) = delete;
};

// Null text becomes an empty string, so callers can pass optional titles without a test.
// AnsiToUTF8 keeps the same rule.
std::string WideToUTF8(const wchar_t* text)
{
    std::string utf8;
    if (text != nullptr)
        VRK::StrCopy(utf8, text, VRK::kWideToUTF8);
    return utf8;
}

std::string AnsiToUTF8(const char* text)
{
    std::string utf8;
    if (text != nullptr)
        VRK::StrCopy(utf8, text, VRK::StrConv{VRK::WinA, VRK::UTF8});
    return utf8;
}

// Every registration, wide or ANSI, takes the next atom of one counter.
ATOM NextClassAtom(bool unicode, WNDCLASSEXW* record)
{
    const ATOM atom = sCurrentClassAtom;
    sWindowClassAtoms.emplace(atom, VRKWindowClassAtom{unicode ? 1 : 0, record});
    ++sCurrentClassAtom;
    return atom;
}

}  // namespace

// Registering a name again overwrites the existing record in place, so atoms and windows that
// already point to it see the new settings. The call still returns a new atom. A class named by an
// atom value gets no entry by name and can be found only through the atom returned here.
ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    if (wc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW* record = nullptr;
    const bool named = IsText(wc->lpszClassName);
    if (named)
        record = _FindWindowClassExW(wc->lpszClassName);
    // Only the structure is copied. The class name pointer still refers to the caller's text,
    // which is read again when a window is created, so that text must outlive the class.
    if (record == nullptr)
        record = new WNDCLASSEXW;
    *record = *wc;
    // For a name that is already present this changes nothing; the map holds the same record,
    // updated above.
    if (named)
        sWindowClassW.emplace(std::wstring(wc->lpszClassName), record);
    return NextClassAtom(true, record);
}

// Keeps the caller's record itself, not a copy, so it must stay allocated. If the name is already
// taken, the first record stays in the name table and the new one is reachable through its atom.
ATOM _EnterWindowClassA(const char* name, WNDCLASSEXW* record)
{
    if (IsText(name))
        sWindowClassA.emplace(std::string(name), record);
    return NextClassAtom(false, record);
}

// Widens the older structure and registers it as usual. Its missing members, the size and the
// small icon, become 0 and null.
ATOM RegisterClassW(const WNDCLASSW* wc)
{
    if (wc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WNDCLASSEXW ex{0,           wc->style,         wc->lpfnWndProc, wc->cbClsExtra,
                         wc->cbWndExtra, wc->hInstance,  wc->hIcon,       wc->hCursor,
                         wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExW(&ex);
}

BOOL UnregisterClassA(LPCSTR, HINSTANCE) { return 0; }

VRKWindowClassAtom* VRKFindWindowClassAtom(const void* atom)
{
    // Names and atoms arrive in the same pointer parameter: values from 1 to 0xFFFF are atoms,
    // larger ones are addresses of text, and 0 is neither.
    const uintptr_t value = reinterpret_cast<uintptr_t>(atom);
    if (value == 0 || value > 0xFFFF)
        return nullptr;
    const auto found = sWindowClassAtoms.find(static_cast<uint16_t>(value));
    return found != sWindowClassAtoms.end() ? &found->second : nullptr;
}

WNDCLASSEXW* _FindWindowClassExW(const wchar_t* name)
{
    if (!IsText(name))
        return nullptr;
    const auto found = sWindowClassW.find(name);
    return found != sWindowClassW.end() ? found->second : nullptr;
}

WNDCLASSEXW* _FindWindowClassExA(const char* name)
{
    if (!IsText(name))
        return nullptr;
    const auto found = sWindowClassA.find(name);
    return found != sWindowClassA.end() ? found->second : nullptr;
}

// ---- Creating and destroying windows ----

HWND _CreateWindowEx_Core(int unicode, DWORD exStyle, const void* className, const void* windowName, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          void* param)
{
    // Finds the class, makes the SDL window, wraps it in an HWND_Mac, sends WM_CREATE and then
    // reports the position. Returns null when the class is unknown, SDL makes no window or
    // WM_CREATE is refused. Events stay off for the whole call, so none is translated for a
    // half-built window.
    EventsSuspended suspended;
    WNDCLASSEXW* cls = nullptr;
    // Describes the class found, not the caller. It decides further down which form of the
    // creation record is sent.
    bool wideClass = false;
    std::string narrowName;
    std::wstring wideName;
    if (VRKWindowClassAtom* atom = VRKFindWindowClassAtom(className)) {
        cls = atom->windowClass;
        wideClass = atom->unicode != 0;
    } else if (IsText(className)) {
        // The table of the caller's own form is searched first, then the other one with the name
        // converted. A class registered in both forms is therefore found in the form the caller
        // used.
        if (unicode) {
            const auto* name = static_cast<const wchar_t*>(className);
            cls = _FindWindowClassExW(name);
            wideClass = cls != nullptr;
            if (cls == nullptr) {
                narrowName = WideToAnsi(name, static_cast<size_t>(-1));
                cls = _FindWindowClassExA(narrowName.c_str());
            }
        } else {
            const auto* name = static_cast<const char*>(className);
            cls = _FindWindowClassExA(name);
            if (cls == nullptr) {
                wideName = AnsiToWide(name, static_cast<size_t>(-1));
                cls = _FindWindowClassExW(wideName.c_str());
                wideClass = cls != nullptr;
            }
        }
    }
    // GetDesktopWindow asks for exactly this combination. It is the one case that goes on with cls
    // null, so each later use of cls must exclude it.
    const bool desktop = className == nullptr && exStyle == kDesktopExStyle;
    if (cls == nullptr && !desktop)
        return nullptr;

    const std::string title = unicode ? WideToUTF8(static_cast<const wchar_t*>(windowName))
                                      : AnsiToUTF8(static_cast<const char*>(windowName));
    // If either size is left to the system, both are handed to the display code, so an explicit
    // width next to a default height may be replaced too.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT)
        VRK::VRK_Display::GetDefaultSize(width, height, 0);

    SDL_Window* sdlWindow = nullptr;
    if (!desktop) {
        sdlWindow = VRK::VRK_Window::Create(width, height, false, 0);
        if (sdlWindow == nullptr) {
            std::fprintf(stderr, "CreateWindowEx: no window of %d x %d: %s\n", width, height, SDL_GetError());
            return nullptr;
        }
        VRK::SDL::Internal::SetWindowTitle(sdlWindow, title.c_str());
    }
    // From here on the handle can be looked up. That has to come before WM_CREATE, because
    // SendMessage_Core finds the target through its handle and the procedure may call back with
    // it.
    auto* window = new HWND_Mac(sdlWindow, cls, wideClass, width, height);
    HWND hwnd = window->Handle();
    // x and y are passed by reference: the creation record and the position message below use what
    // this call leaves in them, not simply what the caller asked for.
    VRK::VRK_Display::GetCurrentPosition(x, y, 0);
    MSG_Mac::UpdateMouseMode();

    // The strings built in the branches below back the pointers in the creation record. They must
    // live until the send returns, which is why it is a waiting send and not a post.
    LRESULT created = 0;
    if (wideClass) {
        std::wstring name;
        if (unicode) {
            if (windowName != nullptr)
                name = static_cast<const wchar_t*>(windowName);
        } else if (windowName != nullptr) {
            name = AnsiToWide(static_cast<const char*>(windowName), static_cast<size_t>(-1));
        }
        // The record lists height before width and y before x.
        CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName != nullptr ? name.c_str() : nullptr, cls->lpszClassName, exStyle};
        // Set before WM_CREATE so that the handler can already read the extended style.
        SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
        created = SendMessage_Core(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), true, false);
    } else {
        std::string name;
        if (windowName != nullptr)
            name = unicode ? WideToAnsi(static_cast<const wchar_t*>(windowName), static_cast<size_t>(-1))
                           : std::string(static_cast<const char*>(windowName));
        std::string classText;
        if (!desktop && !IsText(className)) {
            // Made by atom: the class's own name (an atom is no text to read).
            if (IsText(cls->lpszClassName))
                classText = WideToAnsi(cls->lpszClassName, static_cast<size_t>(-1));
        } else if (!desktop) {
            classText = unicode ? WideToAnsi(static_cast<const wchar_t*>(className), static_cast<size_t>(-1))
                                : std::string(static_cast<const char*>(className));
        }
        CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName != nullptr ? name.c_str() : nullptr, desktop ? nullptr : classText.c_str(),
                         exStyle};
        SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
        created = SendMessage_Core(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), false, false);
    }
    // Any nonzero answer cancels the window, not just -1. Messages already queued for it are
    // dropped before the object goes away, and no WM_DESTROY is sent.
    if (created != 0) {
        MSG_Mac::PurgeHWNDFromQueue(hwnd);
        delete window;
        return nullptr;
    }
    // This record lives on the stack, hence wParam 1 below: CallProc then sees 2 and does not try
    // to delete it.
    WINDOWPOS pos{hwnd, nullptr, x, y, width, height, 0};
    window->SendMsg(WM_WINDOWPOSCHANGED, 1, reinterpret_cast<LPARAM>(&pos));
    return hwnd;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return _CreateWindowEx_Core(1, exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                                param);
}

// Sends the farewell messages while the window still works, then frees it. Returns 0 for an
// unknown window or one already being destroyed, and 1 otherwise.
BOOL DestroyWindow(HWND hwnd)
{
    EventsSuspended suspended;
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr || (window->flags & HWND_Mac::kDestroying) != 0)
        return 0;
    // Must be set before the first send. The handlers of the messages below can call DestroyWindow
    // again, and the flag turns that nested call into a plain return instead of a second delete.
    window->flags |= HWND_Mac::kDestroying;
    // Loss of focus and activation is announced only if this window had the focus, and before
    // WM_DESTROY.
    if (window->window != nullptr && (SDL_GetWindowFlags(window->window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
        SendMessage_Core(hwnd, WM_KILLFOCUS, 0, 0, false, false);
        SendMessage_Core(hwnd, WM_ACTIVATE, WA_INACTIVE, 0, false, false);
    }
    SendMessage_Core(hwnd, WM_DESTROY, 0, 0, false, false);
    // The window procedure may have destroyed it meanwhile.
    if (HWND_Mac::FromHandle(hwnd) != window)
        return 1;
    delete window;
    if (sDesktopWin == hwnd)
        sDesktopWin = nullptr;
    // Done after the delete so that messages posted by the handlers above are removed as well. The
    // handle is used here only as a value to compare.
    MSG_Mac::PurgeHWNDFromQueue(hwnd);
    MSG_Mac::UpdateMouseMode();
    return 1;
}

// Returns whether the window was visible before the call, not whether the call succeeded. The
// commands that activate a window give it the keyboard focus; the others, SW_HIDE among them,
// change nothing here.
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

// Only the size is applied; position and stacking order are ignored. A full-screen window keeps
// its size, and the call still reports success.
BOOL SetWindowPos(HWND hwnd, HWND, int, int, int cx, int cy, UINT flags)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr)
        return 0;
    if ((flags & SWP_NOSIZE) != 0 || window->IsFullScreen())
        return 1;
    window->ConfigureLogical(false, cx, cy, -1);
    return 1;
}

// ---- Window longs ----

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value)
{
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    return window != nullptr ? window->SetWindowLongA(false, index, value) : 0;
}

// The wide and ANSI versions store through the same method. The flag passed first tells it which
// form the caller used, which matters for a window procedure.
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

// ---- Rectangles, points, capture ----

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    const HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *rect = RECT{0, 0, window->logicalWidth, window->logicalHeight};
    return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    const HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The origin is the display position plus the window's offset. Position 100, 50 with offset
    // 10, 20 and a size of 800 by 600 gives left 110, top 70, right 910, bottom 670.
    int x0 = 0;
    int y0 = 0;
    VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
    int dx = 0;
    int dy = 0;
    window->ScreenOffset(dx, dy);
    x0 += dx;
    y0 += dy;
    *rect = RECT{x0, y0, x0 + window->logicalWidth, y0 + window->logicalHeight};
    return 1;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    const HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    if (window == nullptr || point == nullptr)
        return 0;
    int x = point->x;
    int y = point->y;
    window->ConvertCoord(x, y, HWND_Mac::LogicalClient, HWND_Mac::LogicalScreen);
    point->x = x;
    point->y = y;
    return 1;
}

BOOL OffsetRect_Win32(RECT* rect, int dx, int dy)
{
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return 1;
}

// The previous holder is told only when another window takes over. Setting the same window again,
// or null, sends nothing. The new holder is stored first, so a handler that asks or changes the
// capture works on the current state.
HWND SetCapture(HWND hwnd)
{
    const HWND previous = sCaptureHWND;
    sCaptureHWND = hwnd;
    if (hwnd != nullptr && hwnd != previous && previous != nullptr)
        SendMessage_Core(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd), false, false);
    return previous;
}

// Cleared before the send, so that a handler that calls ReleaseCapture again gets 0 and does not
// start another round.
BOOL ReleaseCapture()
{
    const HWND previous = sCaptureHWND;
    sCaptureHWND = nullptr;
    if (previous == nullptr)
        return 0;
    SendMessage_Core(previous, WM_CAPTURECHANGED, 0, 0, false, false);
    return 1;
}

HWND GetForegroundWindow()
{
    HWND_Mac* focus = HWND_Mac::GetKeyFocus();
    return focus != nullptr ? focus->Handle() : nullptr;
}

HWND GetActiveWindow() { return GetForegroundWindow(); }

// The null class and the special extended style select the desktop case of _CreateWindowEx_Core.
// Without an SDL window it is also left out of broadcasts.
HWND GetDesktopWindow()
{
    if (sDesktopWin == nullptr)
        sDesktopWin = _CreateWindowEx_Core(0, kDesktopExStyle, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr,
                                           nullptr, nullptr);
    return sDesktopWin;
}

void* BeginPaint(HWND, PAINTSTRUCT*) { return nullptr; }
BOOL EndPaint(HWND, const PAINTSTRUCT*) { return 1; }
BOOL UpdateWindow(HWND) { return 0; }
// The rectangle stays as it is: a window's outer size equals its client size here.
BOOL AdjustWindowRect(RECT*, DWORD, BOOL) { return 1; }
BOOL AdjustWindowRectEx(RECT*, DWORD, BOOL, DWORD) { return 1; }

// ---- Message boxes ----

namespace {

// One row for each button: the key of its translated text, the text used if there is no
// translation, and the value the Windows call returns.
struct ButtonText {
    const char* key;
    const char* text;
    int result;
};
constexpr ButtonText kButtons[9] = {
    {"Abort", "Abort", IDABORT},       {"Retry", "Retry", IDRETRY},    {"Ignore", "Ignore", IDIGNORE},
    {"Cancel", "Cancel", IDCANCEL},    {"TryAgain", "Try Again", IDTRYAGAIN}, {"Continue", "Continue", IDCONTINUE},
    {"OK", "OK", IDOK},                {"Yes", "Yes", IDYES},          {"No", "No", IDNO},
};
// Indexes into kButtons that also serve as SDL button ids, so both lists must keep the same order.
// kNone matches no button.
enum { kAbort, kRetry, kIgnore, kCancel, kTryAgain, kContinue, kOK, kYes, kNo, kNone = -1 };

// One row for each Windows button set, indexed by the low bits of the box type. escape is the
// button that the Escape key presses, or kNone.
struct BoxType {
    int count;
    int buttons[3];
    int escape;
};
// Buttons in SDL's order, the reverse of the Windows order.
constexpr BoxType kBoxTypes[7] = {
    {1, {kOK}, kNone},
    {2, {kCancel, kOK}, kCancel},
    {3, {kIgnore, kRetry, kAbort}, kNone},
    {3, {kCancel, kNo, kYes}, kCancel},
    {2, {kNo, kYes}, kNone},
    {2, {kCancel, kRetry}, kCancel},
    {3, {kContinue, kTryAgain, kCancel}, kCancel},
};

// Without a display the text goes to the error stream and the result is a failure, which
// MessageBoxU reports as 0 instead of waiting for a click.
int ShowHeadlessAware(const SDL_MessageBoxData* data, int* buttonId)
{
    if (VRK::IsHeadless()) {
        std::fprintf(stderr, "message box not shown (headless): %s: %s\n", data->title, data->message);
        return -1;
    }
    return VRK::SDL::Internal::ShowMessageBox(data, buttonId);
}

VRK::Internal::ShowMessageBoxFn sShowMessageBox = ShowHeadlessAware;

}  // namespace

bool VRK::Internal::MessageBoxLayoutOf(UINT type, MessageBoxLayout& layout)
{
    // Bit 0x4000, the help button, is kept in the mask on purpose of the range test: with it set,
    // kind is at least 0x4000 and the layout is refused. Values 0 to 6 select a row.
    const UINT kind = type & 0x4007;
    if (kind >= 7)
        return false;
    const BoxType& box = kBoxTypes[kind];
    layout = MessageBoxLayout{};
    layout.count = box.count;
    for (int i = 0; i < box.count; ++i) {
        layout.buttonIds[i] = box.buttons[i];
        if (box.buttons[i] == box.escape)
            layout.buttonFlags[i] |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    const UINT defaultButton = type & 0x300;
    if (defaultButton == MB_DEFBUTTON4)
        return false;
    // Windows counts the default button from the left, while the rows are stored reversed. For
    // three buttons the first default gives 3 - 1 - 0 = 2, the last entry, and the second gives 1.
    // A single OK button with the second default gives -1, and no button is marked.
    const int marked = box.count - 1 - static_cast<int>(defaultButton >> 8);
    if (marked >= 0)
        layout.buttonFlags[marked] |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    switch (type & 0xF0) {
    case MB_ICONHAND: layout.boxFlags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONEXCLAMATION: layout.boxFlags = SDL_MESSAGEBOX_WARNING; break;
    case MB_ICONASTERISK: layout.boxFlags = SDL_MESSAGEBOX_INFORMATION; break;
    default: layout.boxFlags = 0; break;
    }
    return true;
}

// Maps an SDL button id to the Windows result. SDL reports -1 when the box is closed without a
// button, which becomes 0.
int VRK::Internal::MessageBoxResultOf(int buttonId) { return buttonId >= 0 && buttonId < 9 ? kButtons[buttonId].result : 0; }

// Swaps the function that shows boxes and returns the old one, so that a caller can put it back.
// Null restores the normal behaviour.
VRK::Internal::ShowMessageBoxFn VRK::Internal::SetShowMessageBoxForTests(ShowMessageBoxFn show)
{
    const ShowMessageBoxFn previous = sShowMessageBox;
    sShowMessageBox = show != nullptr ? show : ShowHeadlessAware;
    return previous;
}

int MessageBoxU(HWND, const char* text, const char* caption, UINT type)
{
    // The button records below keep pointers into these strings, so the array must live until the
    // box has closed.
    std::string texts[9];
    for (int i = 0; i < 9; ++i)
        texts[i] = VRK::GetResString(kButtons[i].key, kButtons[i].text);
    VRK::Internal::MessageBoxLayout layout;
    if (!VRK::Internal::MessageBoxLayoutOf(type, layout))
        return 0;
    SDL_MessageBoxButtonData buttons[3];
    for (int i = 0; i < layout.count; ++i)
        buttons[i] = SDL_MessageBoxButtonData{layout.buttonFlags[i], layout.buttonIds[i],
                                              texts[layout.buttonIds[i]].c_str()};
    // The box is attached to the main window, not to the window the caller passed. That window is
    // raised again afterwards, even if showing the box failed.
    HWND_Mac* main = HWND_Mac::GetMain();
    SDL_Window* parent = main != nullptr ? main->window : nullptr;
    const SDL_MessageBoxData data{layout.boxFlags, parent, caption, text, layout.count, buttons, nullptr};
    int pressed = -1;
    const int shown = sShowMessageBox(&data, &pressed);
    if (parent != nullptr)
        VRK::VRK_Window::Raise(parent);
    if (shown != 0)
        return 0;
    return VRK::Internal::MessageBoxResultOf(pressed);
}

int MessageBoxA(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type)
{
    const std::string utf8Text = AnsiToUTF8(text);
    const std::string utf8Caption = caption != nullptr ? AnsiToUTF8(caption) : std::string("Error");
    return MessageBoxU(hwnd, utf8Text.c_str(), utf8Caption.c_str(), type);
}

int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const std::string utf8Text = WideToUTF8(text);
    const std::string utf8Caption = caption != nullptr ? WideToUTF8(caption) : std::string("Error");
    return MessageBoxU(hwnd, utf8Text.c_str(), utf8Caption.c_str(), type);
}

// ---- Key names, key codes, strings ----

namespace {

// Returns the number of characters stored, without the terminator and after any cut to the
// buffer's size. A missing or empty buffer gives 0.
int CopyToWide(const std::string& text, LPWSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    VRK::StrCopy(buffer, static_cast<size_t>(size), text, VRK::kUTF8ToWide);
    return static_cast<int>(std::wcslen(buffer));
}

}  // namespace

std::string GetKeyNameTextU(LONG lParam)
{
    const uint32_t bits = static_cast<uint32_t>(lParam);
    // Bits 16 to 23 hold the scan code and bit 24 marks an extended key, which is folded in as
    // 0x80. lParam 0x01480000 gives 0x48 | 0x80 = 200 and so the key ScanCode_200.
    int code = static_cast<int>((bits >> 16) & 0xFF);
    if ((bits & (1u << 24)) != 0)
        code |= 0x80;
    std::string name = VRK::GetResString(VRK::StringF("ScanCode_%d", code), "");
    // The second lookup depends on bit 23, the top bit of the scan code itself. A code that got
    // its 0x80 from the extended flag alone keeps the empty name.
    if (name.empty() && (bits & (1u << 23)) != 0)
        name = VRK::GetResString(VRK::StringF("ScanCode_%d", code & 0x7F), "");
    return name;
}

int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size) { return CopyToWide(GetKeyNameTextU(lParam), buffer, size); }

UINT MapVirtualKeyA(UINT code, UINT mapType)
{
    using namespace VRK::SDL;
    // Each mapping goes by way of SDL, so key results follow the current keyboard layout. Codes
    // outside the accepted range and unknown mappings return 0.
    switch (mapType) {
    // Right Alt and right Control are looked up as their left versions, so both sides give the
    // same scan code.
    case MAPVK_VK_TO_VSC:
        if (code == VK_RMENU)
            code = VK_LMENU;
        else if (code == VK_RCONTROL)
            code = VK_LCONTROL;
        if (code > 0xFF)
            return 0;
        return ScancodeToWinScancode(SDL_GetScancodeFromKey(WinVirtualKeyToKeycode(static_cast<int>(code))));
    // Left and right variants are merged into the general key; MAPVK_VSC_TO_VK_EX below keeps them
    // apart. Codes up to 0x1FF are accepted, which leaves room for extended keys.
    case MAPVK_VSC_TO_VK:
        if (code > 0x1FF)
            return 0;
        return static_cast<UINT>(UnsideWinVirtualKey(
            KeycodeToWinVirtualKey(SDL_GetKeyFromScancode(WinScancodeToScancode(static_cast<int>(code))))));
    case MAPVK_VK_TO_CHAR: {
        if (code > 0xFF)
            return 0;
        const SDL_Keycode k = WinVirtualKeyToKeycode(static_cast<int>(code));
        // SDL sets this mask on keys that produce no character, such as arrows and function keys.
        // For the others the key code is the character itself.
        return (k & SDLK_SCANCODE_MASK) != 0 ? 0 : static_cast<UINT>(k);
    }
    case MAPVK_VSC_TO_VK_EX:
        if (code > 0x1FF)
            return 0;
        return static_cast<UINT>(
            KeycodeToWinVirtualKey(SDL_GetKeyFromScancode(WinScancodeToScancode(static_cast<int>(code)))));
    default:
        return 0;
    }
}

// The resource key is the id in decimal, so id 42 looks up "42". An unknown id leaves an empty
// string and returns 0.
int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size)
{
    return CopyToWide(VRK::GetResString(std::to_string(id), ""), buffer, size);
}

// Writes at most 1024 bytes including the terminator, whatever the real size of the buffer, so the
// buffer must have room for the longest result up to that limit.
int wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, 1024, format, args);
    va_end(args);
    return written;
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = _vsnwprintf(buffer, 1024, format, args);
    va_end(args);
    return written;
}

// ---- Cursor calls ----

namespace {

// The display count of the cursor: it is shown while this is 0 or more and a cursor is set.
thread_local int32_t sShowCursorState = 0;
thread_local bool sInitCurrentCursor = false;
thread_local VRK::Cursor* sCurrentCursor = nullptr;

constexpr int kIdcArrow = 32512;

VRK::Cursor* CurrentCursor()
{
    // The arrow is made on first use. The flag is separate from the pointer because null is also a
    // valid state, a cursor that was removed, and must not bring the arrow back.
    if (!sInitCurrentCursor) {
        sInitCurrentCursor = true;
        sCurrentCursor = VRK::Cursor::Create(kIdcArrow);
    }
    return sCurrentCursor;
}

// Resolves a name or a number to a cursor, without a fallback. Values above 0xFFFF are file names;
// smaller ones are ids, tried as system cursors when there is no instance and then as numbered
// resources with a file. Any step that finds nothing returns null.
VRK::Cursor* LoadCursorOnce(HINSTANCE instance, LPCSTR name)
{
    char fileName[256] = {};
    int id = 0;
    bool haveFile = false;
    const uintptr_t value = reinterpret_cast<uintptr_t>(name);
    if (value > 0xFFFF) {
        // File names must fit the 256-byte buffer; a longer one names nothing.
        const size_t length = std::strlen(name);
        if (length >= sizeof(fileName))
            return nullptr;
        // The extra byte copies the terminator; the length test above leaves room for it.
        std::memcpy(fileName, name, length + 1);
        haveFile = true;
    } else {
        id = static_cast<int>(value);
        if (instance == nullptr) {
            if (VRK::Cursor* system = VRK::Cursor::Create(id))
                return system;
        }
        haveFile = Win32Res_GetFileNameForResourceNum("Cursors", id, fileName, sizeof(fileName)) == kResNoErr &&
                   fileName[0] != 0;
    }
    if (!haveFile)
        return nullptr;
    char path[1024] = {};
    if (Win32Res_GetCursorPath(fileName, path) != kResNoErr)
        return nullptr;
    return VRK::Cursor::Create(path, id);
}

struct IconRecord {
    HINSTANCE instance;
    int32_t one;
};

}  // namespace

// A failed load falls back to the arrow, so a caller gets null only when the arrow cannot be made
// either.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (VRK::Cursor* cursor = LoadCursorOnce(instance, name))
        return cursor;
    // The standard arrow, once; when even that fails there is no cursor.
    if (instance == nullptr && reinterpret_cast<uintptr_t>(name) == kIdcArrow)
        return nullptr;
    return LoadCursorOnce(nullptr, IDC_ARROW);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR) { return new IconRecord{instance, 1}; }

HCURSOR SetCursor_Win32(HCURSOR cursor)
{
    // Must run before sCurrentCursor is written: on a thread's first call it creates the arrow,
    // and run later it would overwrite the cursor just set.
    VRK::Cursor* previous = CurrentCursor();
    auto* wanted = static_cast<VRK::Cursor*>(cursor);
    if (wanted == previous)
        return previous;
    sCurrentCursor = wanted;
    if (wanted != nullptr)
        wanted->Activate();
    // Visibility changes only when the cursor goes from none to some or back, and only while the
    // count allows it to show. Replacing one cursor by another needs just Activate.
    if (sShowCursorState >= 0 && ((previous == nullptr) != (wanted == nullptr))) {
        VRK::Cursor::Show(wanted != nullptr);
        MSG_Mac::UpdateMouseMode();
    }
    return previous;
}

// Counts calls as Windows does and touches the real cursor only when visibility changes. From 0,
// two hides give -1 and -2, and only the first hides; two shows then give -1 and 0, and only the
// second shows.
int ShowCursor_Win32(BOOL show)
{
    const bool wasShown = sShowCursorState >= 0 && CurrentCursor() != nullptr;
    sShowCursorState += show ? 1 : -1;
    if (sShowCursorState >= 0) {
        const bool isShown = CurrentCursor() != nullptr;
        if (isShown != wasShown) {
            VRK::Cursor::Show(isShown);
            MSG_Mac::UpdateMouseMode();
        }
    } else if (wasShown) {
        VRK::Cursor::Show(false);
        MSG_Mac::UpdateMouseMode();
    }
    return sShowCursorState;
}

BOOL SetCursorPos(int x, int y) { return MSG_Mac::SetMouseLogicalScreenPosition(x, y) ? 1 : 0; }

BOOL ClipCursor(const RECT* rect)
{
    SDL_Rect bounds;
    VRK::VRK_Display::GetCurrentVirtualBounds(bounds);
    // A null rectangle, or one that lies wholly outside the displays, leaves the whole desktop as
    // the clip. The flag passed below still tells those two cases apart.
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

// ---- Display settings and monitors ----

namespace {

using VRK::VRK_Display;

// A display mode's bits per pixel as Windows counts them: the pixel's storage. SDL counts the
// colour bits only, so an X server's true-colour modes (XRGB, a pad byte) are 24 bits there where
// a Windows display of the same pixels reports 32, and callers asking for 32-bit modes found none.
DWORD StorageBitsPerPel(const VRK::VRK_DisplayMode& mode)
{
    // FourCC formats have no fixed bytes per pixel, so they count as 0 and the mode's own depth is
    // used. A 2-byte format with a depth of 15 gives 16.
    const int bytes = SDL_ISPIXELFORMAT_FOURCC(mode.format) ? 0 : SDL_BYTESPERPIXEL(mode.format);
    return static_cast<DWORD>(bytes * 8 > mode.BitDepth() ? bytes * 8 : mode.BitDepth());
}

void FillDevMode(const VRK::VRK_DisplayMode& mode, DEVMODEA* out)
{
    // dmFields tells the caller which members are valid. Members not set here, such as the size,
    // keep the caller's values.
    out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_DISPLAYFIXEDOUTPUT;
    out->dmBitsPerPel = StorageBitsPerPel(mode);
    out->dmPelsWidth = static_cast<DWORD>(mode.width);
    out->dmPelsHeight = static_cast<DWORD>(mode.height);
    out->dmDisplayFrequency = static_cast<DWORD>(mode.refreshRate);
    out->dmDisplayFlags = 0;
    out->dmDisplayFixedOutput = 0;
}

// Also turns away the negative index of a failed lookup by name or handle.
bool KnownDisplay(int index) { return index >= 0 && index < VRK_Display::GetCount(); }

}  // namespace

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    // The window whose OpenGL context is current on this thread is preferred, found through the
    // pointer stored on its SDL window; the focused window comes second. With neither the change
    // fails.
    HWND_Mac* window = nullptr;
    if (SDL_Window* current = SDL_GL_GetCurrentWindow())
        window = static_cast<HWND_Mac*>(SDL_GetWindowData(current, "H"));
    if (window == nullptr)
        window = HWND_Mac::GetKeyFocus();
    if (window == nullptr)
        return DISP_CHANGE_FAILED;
    // CDS_FULLSCREEN alone switches to full screen at the requested size, and 0 returns to a
    // window. Other flags or combinations are refused before anything changes.
    if (flags == CDS_FULLSCREEN) {
        if (mode == nullptr)
            return DISP_CHANGE_FAILED;
        window->ConfigureLogical(true, static_cast<int>(mode->dmPelsWidth), static_cast<int>(mode->dmPelsHeight), -1);
    } else if (flags == 0) {
        window->ConfigureLogical(false, 0, 0, -1);
    } else {
        return DISP_CHANGE_FAILED;
    }
    VRK::VRK_DisplayMode current;
    VRK_Display::GetCurrentMode(current, 0);
    // Width in the low half, height in the high half: 1920 by 1080 gives 0x04380780. The mode is
    // read back after the change, so the windows hear the real size and not the requested one.
    const LPARAM size = static_cast<LONG>((static_cast<uint32_t>(current.height) << 16) |
                                          (static_cast<uint32_t>(current.width) & 0xFFFF));
    SendMessage_Core(HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(current.BitDepth()), size, true, false);
    return DISP_CHANGE_SUCCESSFUL;
}

LONG ChangeDisplaySettingsExA(LPCSTR, DEVMODEA*, HWND, DWORD, LPVOID) { return DISP_CHANGE_FAILED; }

BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeNum, DEVMODEA* mode)
{
    const int display = device != nullptr ? VRK_Display::FromName(device) : 0;
    if (!KnownDisplay(display) || mode == nullptr)
        return 0;
    VRK::VRK_DisplayMode chosen;
    // The two special numbers are huge as unsigned values and must be tested before the range
    // check, which would refuse them.
    if (modeNum == ENUM_REGISTRY_SETTINGS) {
        VRK_Display::GetDefaultMode(chosen, display);
    } else if (modeNum == ENUM_CURRENT_SETTINGS) {
        VRK_Display::GetCurrentMode(chosen, display);
    } else {
        if (modeNum >= static_cast<DWORD>(VRK_Display::GetModeCount(display)))
            return 0;
        VRK_Display::GetMode(chosen, static_cast<int>(modeNum), display);
    }
    FillDevMode(chosen, mode);
    return 1;
}

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD devNum, DISPLAY_DEVICEW* dd, DWORD)
{
    if (dd == nullptr || dd->cb != sizeof(DISPLAY_DEVICEW))
        return 0;
    // Each display has a single monitor, so with a device name only entry 0 exists. Without a name
    // devNum counts the displays themselves.
    if (device != nullptr && devNum != 0)
        return 0;
    // The 64-bit type keeps a large devNum positive, so the range check sees it as it is.
    const int64_t display = device != nullptr ? VRK_Display::FromName(WideToUTF8(device).c_str())
                                              : static_cast<int64_t>(devNum);
    if (display < 0 || display >= VRK_Display::GetCount())
        return 0;
    const int index = static_cast<int>(display);
    VRK::StrCopy(dd->DeviceName, 32, VRK_Display::GetName(index), VRK::kUTF8ToWide);
    VRK::StrCopy(dd->DeviceString, 128, VRK_Display::GetDescription(index), VRK::kUTF8ToWide);
    dd->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (index == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
    dd->DeviceID[0] = 0;
    dd->DeviceKey[0] = 0;
    return 1;
}

BOOL EnumDisplayDevicesA(LPCSTR device, DWORD devNum, DISPLAY_DEVICEA* dd, DWORD flags)
{
    if (dd == nullptr)
        return 0;
    std::wstring wideDevice;
    if (device != nullptr)
        VRK::StrCopy(wideDevice, device, VRK::kUTF8ToWide);
    // The wide call does the work and checks the size member, which is therefore set here. The
    // caller's record is filled only on success.
    DISPLAY_DEVICEW wide{};
    wide.cb = sizeof(DISPLAY_DEVICEW);
    if (!EnumDisplayDevicesW(device != nullptr ? wideDevice.c_str() : nullptr, devNum, &wide, flags))
        return 0;
    const VRK::StrConv toAnsi{VRK::UTF32LE, VRK::WinA};
    VRK::StrCopy(dd->DeviceName, sizeof(dd->DeviceName), wide.DeviceName, toAnsi);
    VRK::StrCopy(dd->DeviceString, sizeof(dd->DeviceString), wide.DeviceString, toAnsi);
    VRK::StrCopy(dd->DeviceID, sizeof(dd->DeviceID), wide.DeviceID, toAnsi);
    VRK::StrCopy(dd->DeviceKey, sizeof(dd->DeviceKey), wide.DeviceKey, toAnsi);
    dd->StateFlags = wide.StateFlags;
    return 1;
}

BOOL EnumDisplayMonitors(void*, const RECT*, MONITORENUMPROC, LPARAM) { return 0; }

BOOL _GetMonitorInfo_Core(HMONITOR monitor, MONITORINFO* info)
{
    const int index = VRK_Display::FromHMONITOR(monitor);
    if (!KnownDisplay(index) || info == nullptr)
        return 0;
    SDL_Rect bounds;
    VRK_Display::GetCurrentBounds(bounds, index);
    // Windows wants edges, SDL gives a size: the right and bottom values are one past the last
    // pixel. No space is set aside for docks or menus, so the work area equals the whole display.
    info->rcMonitor = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    info->rcWork = info->rcMonitor;
    info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return 1;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info)
{
    const BOOL found = _GetMonitorInfo_Core(monitor, info);
    // The size member tells which record the caller passed; only the larger one has room for a
    // device name after the common part.
    if (info != nullptr && info->cbSize == sizeof(MONITORINFOEXA)) {
        auto* extended = reinterpret_cast<MONITORINFOEXA*>(info);
        const std::string name = VRK_Display::GetName(VRK_Display::FromHMONITOR(monitor));
        std::snprintf(extended->szDevice, sizeof(extended->szDevice), "%s", name.c_str());
    }
    return found;
}

// Returns the display that contains the point. If none does, flags choose between the primary
// display, the nearest one and null.
HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    int nearest = -1;
    int64_t nearestDistance = 0;
    for (int i = 0; i < VRK_Display::GetCount(); ++i) {
        SDL_Rect r;
        VRK_Display::GetCurrentBounds(r, i);
        // Left and top edges belong to a display, right and bottom do not, so with two displays of
        // 1920 pixels side by side x = 1920 lies on the second and never on both.
        if (r.x <= pt.x && pt.x < r.x + r.w && r.y <= pt.y && pt.y < r.y + r.h)
            return VRK_Display::ToHMONITOR(i);
        // Distance is measured to the centre of a display, not to its edge, and left squared since
        // it is only compared. The 64-bit type keeps the squares from overflowing. On a tie the
        // lower index wins.
        const int64_t dx = static_cast<int64_t>(pt.x) - (r.x + r.w / 2);
        const int64_t dy = static_cast<int64_t>(pt.y) - (r.y + r.h / 2);
        const int64_t distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    switch (flags) {
    case MONITOR_DEFAULTTOPRIMARY: return VRK_Display::ToHMONITOR(0);
    case MONITOR_DEFAULTTONEAREST: return VRK_Display::ToHMONITOR(nearest);
    default: return nullptr;
    }
}
