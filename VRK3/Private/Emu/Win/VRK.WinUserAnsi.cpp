// The ANSI forms of the message and window-class calls, which the legacy program uses: each is the
// wide call's path with the character conversions of the ANSI side. Class registration runs on
// the thread that makes windows (the game thread), like the wide registration beside it; the
// registered window messages are shared by every thread and kept under a lock.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.Util.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"

namespace {

bool IsAnsiText(const void* name) { return reinterpret_cast<uintptr_t>(name) > 0xFFFF; }

// An ANSI class's record: the shared record whose name fields point at wide copies kept here, so
// that whoever reads the record as a wide class finds valid text. Records live for the process
// (classes are never unregistered), as the wide ones do.
struct AnsiClass {
    WNDCLASSEXW record{};
    std::wstring className;
    std::wstring menuName;
};
std::map<std::string, std::unique_ptr<AnsiClass>> sAnsiClasses;

// Names given as resource numbers stay numbers; text is widened.
LPCWSTR WideName(LPCSTR name, std::wstring& storage)
{
    if (!IsAnsiText(name))
        return reinterpret_cast<LPCWSTR>(name);
    storage.clear();
    VRK::StrCopy(storage, name, static_cast<size_t>(-1), VRK::StrConv{VRK::WinA, VRK::UTF32LE});
    return storage.c_str();
}

constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr size_t kMaxRegisteredMessages = 16383;  // numbers 0xC000 to 0xFFFE

// Each registered name with its number (0xC000 + the count before it), made on first use.
std::mutex sRegisteredMessagesLock;
std::map<std::string, UINT>* sRegisteredMessages = nullptr;  // under sRegisteredMessagesLock

}  // namespace

// ---- Messages ----

BOOL PeekMessageA(MSG* msg, HWND filter, UINT min, UINT max, UINT flags)
{
    if (!PeekMessageW(msg, filter, min, max, flags))
        return 0;
    msg->wParam = ConvertWPARAM_WtoA(msg->message, msg->wParam, nullptr);
    return 1;
}

BOOL GetMessageA(MSG* msg, HWND filter, UINT min, UINT max)
{
    // The wide call's wait on the queue between attempts, then PeekMessageA's conversion.
    if (msg == nullptr)
        return 0;
    const BOOL result = GetMessageW(msg, filter, min, max);
    msg->wParam = ConvertWPARAM_WtoA(msg->message, msg->wParam, nullptr);
    return result;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr || HWND_Mac::FromHandle(msg->hwnd) == nullptr)
        return 0;
    const LONG_PTR proc = GetWindowLongA(msg->hwnd, GWL_WNDPROC);
    if (proc == 0)
        return 0;
    return CallWindowProcA(reinterpret_cast<WNDPROC>(proc), msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(VRKGetDefaultWndProc())), hwnd, message,
                           wParam, lParam);
}

// ---- Window classes ----

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    if (wc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string key = IsAnsiText(wc->lpszClassName) ? wc->lpszClassName : std::string();
    AnsiClass* entry = nullptr;
    if (IsAnsiText(wc->lpszClassName)) {
        std::unique_ptr<AnsiClass>& slot = sAnsiClasses[key];
        if (slot == nullptr)
            slot = std::make_unique<AnsiClass>();
        entry = slot.get();
    } else {
        // A class without a name is reached by its atom alone.
        static std::vector<std::unique_ptr<AnsiClass>> unnamed;
        unnamed.push_back(std::make_unique<AnsiClass>());
        entry = unnamed.back().get();
    }
    WNDCLASSEXW& r = entry->record;
    r.cbSize = sizeof(WNDCLASSEXW);
    r.style = wc->style;
    r.lpfnWndProc = wc->lpfnWndProc;
    r.cbClsExtra = wc->cbClsExtra;
    r.cbWndExtra = wc->cbWndExtra;
    r.hInstance = wc->hInstance;
    r.hIcon = wc->hIcon;
    r.hCursor = wc->hCursor;
    r.hbrBackground = wc->hbrBackground;
    r.lpszMenuName = WideName(wc->lpszMenuName, entry->menuName);
    r.lpszClassName = WideName(wc->lpszClassName, entry->className);
    r.hIconSm = wc->hIconSm;
    return _EnterWindowClassA(IsAnsiText(wc->lpszClassName) ? key.c_str() : wc->lpszClassName, &r);
}

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (wc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style,         wc->lpfnWndProc,  wc->cbClsExtra,
                         wc->cbWndExtra,      wc->hInstance,     wc->hIcon,        wc->hCursor,
                         wc->hbrBackground,   wc->lpszMenuName,  wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    HWND hwnd = _CreateWindowEx_Core(0, exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                     instance, param);
    // The window keeps the style and place it was made with, as the legacy program's window
    // procedure and cursor clip read them back (the wide creation keeps the class style and the
    // display's origin, which the current program relies on).
    if (HWND_Mac* window = HWND_Mac::FromHandle(hwnd)) {
        window->SetWindowLongA(false, GWL_STYLE, static_cast<LONG>(style));
        if (x != CW_USEDEFAULT && !window->IsFullScreen()) {
            int x0 = 0;
            int y0 = 0;
            VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
            window->screenOffsetX = x - x0;
            window->screenOffsetY = y - y0;
        }
    }
    return hwnd;
}

// ---- Registered window messages ----

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (name == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(sRegisteredMessagesLock);
    if (sRegisteredMessages == nullptr)
        sRegisteredMessages = new std::map<std::string, UINT>;
    std::map<std::string, UINT>& names = *sRegisteredMessages;
    const auto found = names.find(name);
    if (found != names.end())
        return found->second;
    if (names.size() >= kMaxRegisteredMessages)
        return 0;
    const UINT number = kFirstRegisteredMessage + static_cast<UINT>(names.size());
    names.emplace(name, number);
    return number;
}
