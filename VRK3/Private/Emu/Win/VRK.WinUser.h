// The emulated Windows user interface: messages, window procedures and the window calls, with the
// Windows types, constants and results.
#pragma once

#include <string>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef void* HCURSOR;
typedef void* HICON;
typedef void* HBRUSH;
typedef void* HMENU;
typedef WORD ATOM;

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;

// A message of a thread's queue: window (null for a thread message), number, parameters, time in
// SDL milliseconds and the mouse position in logical screen coordinates.
struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef tagMSG MSG;
typedef MSG* LPMSG;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// The ANSI class records of the legacy program's RegisterClassA and RegisterClassExA.
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void* HKL;

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct PAINTSTRUCT {
    void* hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

typedef void* HMONITOR;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};

struct MONITORINFOEXA {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
    CHAR szDevice[32];
};
static_assert(sizeof(MONITORINFOEXA) == 72);

typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR, void*, RECT*, LPARAM);

struct POINTL {
    LONG x;
    LONG y;
};

struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    union {
        struct {
            SHORT dmOrientation;
            SHORT dmPaperSize;
            SHORT dmPaperLength;
            SHORT dmPaperWidth;
            SHORT dmScale;
            SHORT dmCopies;
            SHORT dmDefaultSource;
            SHORT dmPrintQuality;
        };
        struct {
            POINTL dmPosition;
            DWORD dmDisplayOrientation;
            DWORD dmDisplayFixedOutput;
        };
    };
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    BYTE dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    union {
        DWORD dmDisplayFlags;
        DWORD dmNup;
    };
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156);

struct DISPLAY_DEVICEA {
    DWORD cb;
    CHAR DeviceName[32];
    CHAR DeviceString[128];
    DWORD StateFlags;
    CHAR DeviceID[128];
    CHAR DeviceKey[128];
};

// Wide characters are 4 bytes here: 1672 bytes in all.
struct DISPLAY_DEVICEW {
    DWORD cb;
    WCHAR DeviceName[32];
    WCHAR DeviceString[128];
    DWORD StateFlags;
    WCHAR DeviceID[128];
    WCHAR DeviceKey[128];
};
static_assert(sizeof(DISPLAY_DEVICEW) == 1672);

#define MAKELONG(low, high) ((LONG)(((WORD)((DWORD_PTR)(low) & 0xFFFF)) | ((DWORD)((WORD)((DWORD_PTR)(high) & 0xFFFF))) << 16))
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)MAKELONG(low, high))
#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xFFFF))

#define HWND_BROADCAST ((HWND)(LONG_PTR)0xFFFF)

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_CHARTOITEM 0x002F
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_DISPLAYCHANGE 0x007E
#define WM_NCCREATE 0x0081
#define WM_NCLBUTTONDOWN 0x00A1
#define EM_SETPASSWORDCHAR 0x00CC
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MENUCHAR 0x0120
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSEHWHEEL 0x020E
#define WM_MDICREATE 0x0220
#define WM_CAPTURECHANGED 0x0215
#define WM_POWERBROADCAST 0x0218
#define WM_IME_CHAR 0x0286

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define HTCLIENT 1
#define HTCLOSE 20
#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170
#define BROADCAST_QUERY_DENY 0x424D5144
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define WHEEL_DELTA 120

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_NOOWNERZORDER 0x0200
#define HWND_TOP ((HWND)0)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)

#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

#define CW_USEDEFAULT ((int)0x80000000)
#define WS_POPUP 0x80000000
#define WS_VISIBLE 0x10000000
#define WS_CLIPSIBLINGS 0x04000000
#define WS_CLIPCHILDREN 0x02000000
#define WS_CAPTION 0x00C00000
#define WS_SYSMENU 0x00080000
#define WS_MINIMIZEBOX 0x00020000
#define WS_EX_TOPMOST 0x00000008
#define WS_EX_TRANSPARENT 0x00000020
#define WS_EX_TOOLWINDOW 0x00000080
#define WS_EX_APPWINDOW 0x00040000
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_CANCELTRYCONTINUE 0x00000006
#define MB_ICONHAND 0x00000010
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_DEFBUTTON4 0x00000300
#define MB_HELP 0x00004000
#define MB_SETFOREGROUND 0x00010000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

#define MAKEINTRESOURCEA(i) ((LPCSTR)((ULONG_PTR)((WORD)(i))))
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_HAND MAKEINTRESOURCEA(32649)

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3

#define CDS_FULLSCREEN 0x00000004
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)
#define DM_BITSPERPEL 0x00040000
#define DM_PELSWIDTH 0x00080000
#define DM_PELSHEIGHT 0x00100000
#define DM_DISPLAYFREQUENCY 0x00400000
#define DM_DISPLAYFIXEDOUTPUT 0x20000000
#define DISPLAY_DEVICE_ATTACHED_TO_DESKTOP 0x00000001
#define DISPLAY_DEVICE_PRIMARY_DEVICE 0x00000004
#define MONITORINFOF_PRIMARY 0x00000001
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXICONSPACING 20
#define SM_CYICONSPACING 21
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CMOUSEBUTTONS 43
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_MOUSEWHEELPRESENT 75
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

#define KL_NAMELENGTH 9

#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_NUMLOCK 0x90
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

extern "C" {

// Reading, translating and dispatching the calling thread's messages.
BOOL PeekMessageW(MSG* msg, HWND filter, UINT min, UINT max, UINT flags);
BOOL GetMessageW(MSG* msg, HWND filter, UINT min, UINT max);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// Posting and sending.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// Window classes and window calls. The window longs pass pointer-wide: a window procedure's
// address reaches GWL_WNDPROC whole, and GWL_HINSTANCE, GWL_HWNDPARENT and GWL_USERDATA keep a
// pointer; the other slots hold 32-bit values.
ATOM RegisterClassW(const WNDCLASSW* wc);
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongA(HWND hwnd, int index);
LONG_PTR GetWindowLongW(HWND hwnd, int index);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow_Win32(HWND hwnd, int command);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL OffsetRect_Win32(RECT* rect, int dx, int dy);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetForegroundWindow();
HWND GetActiveWindow();
HWND GetDesktopWindow();
void* BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
BOOL UpdateWindow(HWND hwnd);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Message boxes, key names, strings.
int MessageBoxA(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type);
int GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size);
UINT MapVirtualKeyA(UINT code, UINT mapType);
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);

// Cursor calls.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor_Win32(HCURSOR cursor);
int ShowCursor_Win32(BOOL show);
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* rect);

// Display settings and monitors.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
LONG ChangeDisplaySettingsExA(LPCSTR device, DEVMODEA* mode, HWND hwnd, DWORD flags, LPVOID param);
BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeNum, DEVMODEA* mode);
BOOL EnumDisplayDevicesA(LPCSTR device, DWORD devNum, DISPLAY_DEVICEA* dd, DWORD flags);
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD devNum, DISPLAY_DEVICEW* dd, DWORD flags);
BOOL EnumDisplayMonitors(void* hdc, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);

// The legacy program's ANSI message and class calls, over the wide ones (VRK.WinUserAnsi.cpp).
BOOL PeekMessageA(MSG* msg, HWND filter, UINT min, UINT max, UINT flags);
// Waits on the queue between attempts; false for WM_QUIT.
BOOL GetMessageA(MSG* msg, HWND filter, UINT min, UINT max);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Every registration takes the next atom, also a repeated name (whose record it overwrites).
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// 0xC000 + the name's place in a process-wide list (case counts); 0 once 16383 names are taken.
UINT RegisterWindowMessageA(LPCSTR name);

// The legacy program's keyboard state and key names (VRK.WinKeyboard.cpp). The keyboard is the
// fake state the SDL event filter keeps (VRK.SDL.Keyboard.h), the mouse buttons and modifiers
// SDL's own.
SHORT GetAsyncKeyState(int key);
BOOL GetKeyboardState(BYTE* state);
int ToUnicode(UINT key, UINT scanCode, const BYTE* state, LPWSTR out, int size, UINT flags);
int ToUnicodeEx(UINT key, UINT scanCode, const BYTE* state, LPWSTR out, int size, UINT flags, HKL layout);
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size);
BOOL GetKeyboardLayoutNameA(LPSTR name);

// The legacy program's screen metrics, mouse position and file cursors (VRK.WinScreen.cpp).
int GetSystemMetrics(int index);
BOOL GetCursorPos(POINT* point);
// The rectangle the cursor is kept inside, in screen pixels: the desktop when nothing clips it.
// False for a null rectangle.
BOOL GetClipCursor(RECT* rect);
// Places a window's client area at (x, y) on the screen with the given size (the emulated windows
// have no frame): a changed size resizes the window as SetWindowPos does, which tells the place and
// the size (WM_MOVE, WM_SIZE); a changed place alone sends WM_MOVE with the new origin. A
// full-screen window stays where it is. False for an unknown window.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
HCURSOR LoadCursorFromFileW(LPCWSTR path);
HCURSOR LoadCursorFromFileA(LPCSTR path);

// Dialogs: this platform shows none (VRK.WinUnsupported.cpp).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL SetDlgItemTextA(HWND dialog, int item, LPCSTR text);

}  // extern "C"

// Internal parts of the message calls.
BOOL PostMessage_Core(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool convertWtoA);
LRESULT SendMessage_Core(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode, bool noWait);
LRESULT VRKCallWindowProcAtoW(WNDPROC wide, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT VRKCallWindowProcWtoA(WNDPROC ansi, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// wParam of a message that carries a character, from wide to ANSI; `converted` tells whether the
// message is one that carries one.
WPARAM ConvertWPARAM_WtoA(UINT message, WPARAM wParam, bool* converted);
LRESULT VRKDefWndProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT VRKDefWndProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Internal parts of the window and user-interface calls.
HWND _CreateWindowEx_Core(int unicode, DWORD exStyle, const void* className, const void* windowName, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          void* param);
struct VRKWindowClassAtom {
    int32_t unicode;
    WNDCLASSEXW* windowClass;
};
VRKWindowClassAtom* VRKFindWindowClassAtom(const void* atom);
WNDCLASSEXW* _FindWindowClassExA(const char* name);
WNDCLASSEXW* _FindWindowClassExW(const wchar_t* name);
// Enters a class record (alive for the process) in the ANSI name map under `name` and, under the
// next atom of the shared counter, in the atom map; returns that atom.
ATOM _EnterWindowClassA(const char* name, WNDCLASSEXW* record);
int MessageBoxU(HWND hwnd, const char* text, const char* caption, UINT type);
// What GetSystemMetrics reads of the displays: display 0's desktop size, the virtual screen (the
// bounding box of every display) and the number of displays.
struct VRKScreenFacts {
    int32_t desktopWidth;
    int32_t desktopHeight;
    int32_t virtualX;
    int32_t virtualY;
    int32_t virtualWidth;
    int32_t virtualHeight;
    int32_t displayCount;
};
VRKScreenFacts VRKCurrentScreenFacts();
int VRKSystemMetricOf(int index, const VRKScreenFacts& facts);
std::string GetKeyNameTextU(LONG lParam);
// GetKeyNameTextA's copy: `name` cut to size - 1 bytes and terminated; nothing for no room.
int _CopyKeyNameA(const std::string& name, LPSTR buffer, int size);
BOOL _GetMonitorInfo_Core(HMONITOR monitor, MONITORINFO* info);
