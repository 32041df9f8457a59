// PENDING: Windows and MSVC calls that the engine platform uses before the porting layer
// declares them. Each block names the porting-layer branch expected to supply it; when that
// branch is merged, the block and its definition in PortingPending.cpp are deleted and the
// callers include the porting layer's own headers instead. The definitions here are the least
// that lets the engine run and be tested (no real windows, an in-process message queue).
#pragma once

#include <cstdint>
#include <cstdio>

#include "VRK3/Public/Emu/Win/windows.h"

// ---- kernel and base services (porting-kernel) ----------------------------------------------
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct EXCEPTION_POINTERS;
typedef LONG(WINAPI* LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* info);
#define EXCEPTION_CONTINUE_SEARCH 0

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void GetSystemTimeAsFileTime(FILETIME* out);
void GetLocalTime(SYSTEMTIME* out);
DWORD GetLastError();
void SetLastError(DWORD value);
void Sleep(DWORD milliseconds);
LPSTR GetCommandLineA();
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();
BOOL TerminateProcess(HANDLE process, UINT code);
BOOL IsDebuggerPresent();
void DebugBreak();
void OutputDebugStringA(LPCSTR text);
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD code, DWORD language, LPSTR buffer, DWORD size,
                     void* arguments);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

// ---- text, paths and files (porting-text) ---------------------------------------------------
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int capacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int capacity,
                        LPCSTR defaultChar, LPBOOL usedDefault);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
// The Windows-form path with a leading folder token, drive prefix and backslashes turned into a
// path of this system.
void DOS2POSIXPath(const char* dosPath, unsigned char* out);
// fopen on a converted Windows-form path: the engine's own file opening.
FILE* PlatFopen(const char* path, const char* mode);
// stat on a converted path: 0 and the modification time in seconds, or -1.
int PlatStatModified(const char* path, int64_t* modified);
const char* VRK_GetResStr(char* buffer, size_t size, const char* key, const char* defaultText);
int MessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT flags);

struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
};
#define SEE_MASK_FLAG_NO_UI 0x00000400
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);

// ---- messages, windows and input (porting-input) --------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;
#define WM_QUIT 0x0012
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
BOOL GetMessageW(LPMSG msg, HWND window, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int code);
HWND GetActiveWindow();
HWND GetForegroundWindow();

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
BOOL SetCursorPos(int x, int y);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
BOOL ClipCursor(const RECT* rect);
UINT MapVirtualKeyA(UINT code, UINT mapType);
int GetKeyNameTextW(LONG keyCode, LPWSTR out, int capacity);
