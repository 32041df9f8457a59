// PENDING: see PortingPending.h. Least-effort definitions until the porting layer supplies them.
#include "Source/Platform/PortingPending.h"

#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/CoreFoundation/CFBundle.h"
#include "VRK3/Private/VRK.App.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Private/VRK.StringRes.h"

namespace {

thread_local DWORD tLastError = 0;
thread_local std::deque<MSG> tQueue;
LPTOP_LEVEL_EXCEPTION_FILTER sExceptionFilter = nullptr;

std::string DocumentsFolder()
{
    if (VRK::VRK_AppBase::smCreated.load())
        return VRK::VRK_AppBase::InternalInst().UserDataFolder();
    std::string exe = CF::ExecutablePath();
    const size_t slash = exe.rfind('/');
    if (slash != std::string::npos)
        exe = exe.substr(slash + 1);
    return CF::FolderPath(CF::Folder::ApplicationSupport) + "/" + (exe.empty() ? std::string("Quorvane") : exe);
}

std::string Convert(const char* path)
{
    std::string result;
    if (path == nullptr)
        return result;
    std::string in = path;
    if (!in.empty() && in[0] == '{') {
        const size_t close = in.find('}');
        if (close != std::string::npos) {
            const std::string token = in.substr(0, close + 1);
            if (strcasecmp(token.c_str(), "{kDocumentsFolderType}") == 0 ||
                strcasecmp(token.c_str(), "{kApplicationSupportFolderType}") == 0)
                in = DocumentsFolder() + in.substr(close + 1);
        }
    } else {
        const size_t colon = in.find(':');
        if (colon != std::string::npos)
            in = in.substr(colon + 1);
    }
    for (char& c : in) {
        if (c == '\\')
            c = '/';
    }
    return in;
}

// UTF-8 decoding of one code point; false for an invalid sequence.
bool DecodeUtf8(const unsigned char*& p, const unsigned char* end, uint32_t& cp)
{
    const unsigned char c = *p++;
    int extra = 0;
    if (c < 0x80) {
        cp = c;
        return true;
    }
    if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else {
        return false;
    }
    for (int i = 0; i < extra; ++i) {
        if (p >= end || (*p & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return true;
}

void EncodeUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    counter->QuadPart = static_cast<LONGLONG>(SDL_GetPerformanceCounter());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = static_cast<LONGLONG>(SDL_GetPerformanceFrequency());
    return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* out)
{
    if (out == nullptr)
        return;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t units = (uint64_t(now.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(now.tv_nsec) / 100;
    out->dwLowDateTime = DWORD(units);
    out->dwHighDateTime = DWORD(units >> 32);
}

void GetLocalTime(SYSTEMTIME* out)
{
    const time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    out->wYear = WORD(local.tm_year + 1900);
    out->wMonth = WORD(local.tm_mon + 1);
    out->wDayOfWeek = WORD(local.tm_wday);
    out->wDay = WORD(local.tm_mday);
    out->wHour = WORD(local.tm_hour);
    out->wMinute = WORD(local.tm_min);
    out->wSecond = WORD(local.tm_sec);
    out->wMilliseconds = 0;
}

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD value) { tLastError = value; }

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec wait{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

LPSTR GetCommandLineA()
{
    static std::string sEmpty;
    if (VRK::VRK_AppBase::smCreated.load())
        return const_cast<char*>(VRK::VRK_AppBase::InternalInst().CommandLine().c_str());
    return sEmpty.data();
}

DWORD GetCurrentProcessId() { return DWORD(getpid()); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

BOOL TerminateProcess(HANDLE process, UINT code)
{
    if (process != GetCurrentProcess())
        return FALSE;
    if (VRK::VRK_AppBase::smCreated.load())
        VRK::VRK_AppBase::InternalInst().Exit(int(code), false, nullptr);
    _exit(int(code));
}

BOOL IsDebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 10, "TracerPid:") == 0)
            return std::atoi(line.c_str() + 10) != 0 ? TRUE : FALSE;
    }
    return FALSE;
}

void DebugBreak() {}
void OutputDebugStringA(LPCSTR) {}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = sExceptionFilter;
    sExceptionFilter = filter;
    return previous;
}

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size)
{
    std::string path = CF::ExecutablePath();
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    if (size == 0)
        return 0;
    if (path.size() + 1 > size) {
        std::memcpy(buffer, path.data(), size);
        SetLastError(122);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    if (size >= 3)
        std::memcpy(buffer, "./", 3);
    return 2;
}

DWORD FormatMessageA(DWORD, LPCVOID, DWORD code, DWORD, LPSTR buffer, DWORD size, void*)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const char* text = std::strerror(int(code));
    std::snprintf(buffer, size, "%s", text);
    return DWORD(std::strlen(buffer));
}

UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR out, int capacity)
{
    if (text == nullptr || length == 0) {
        SetLastError(87);
        return 0;
    }
    const size_t bytes = length < 0 ? std::strlen(text) + 1 : size_t(length);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + bytes;
    std::wstring wide;
    while (p < end) {
        uint32_t cp = 0;
        if (!DecodeUtf8(p, end, cp))
            cp = 0xFFFD;
        wide += wchar_t(cp);
    }
    if (capacity == 0)
        return int(wide.size());
    if (wide.size() > size_t(capacity)) {
        std::wmemcpy(out, wide.data(), size_t(capacity));
        SetLastError(122);
        return 0;
    }
    std::wmemcpy(out, wide.data(), wide.size());
    return int(wide.size());
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, LPSTR out, int capacity, LPCSTR, LPBOOL)
{
    if (text == nullptr || length == 0) {
        SetLastError(87);
        return 0;
    }
    const size_t count = length < 0 ? std::wcslen(text) + 1 : size_t(length);
    std::string narrow;
    for (size_t i = 0; i < count; ++i)
        EncodeUtf8(uint32_t(text[i]), narrow);
    if (capacity == 0)
        return int(narrow.size());
    if (narrow.size() > size_t(capacity)) {
        std::memcpy(out, narrow.data(), size_t(capacity));
        SetLastError(122);
        return 0;
    }
    std::memcpy(out, narrow.data(), narrow.size());
    return int(narrow.size());
}

int _stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int _strnicmp(const char* a, const char* b, size_t count)
{
    for (; count > 0; --count, ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
    return 0;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    const std::string real = Convert(path);
    struct stat info;
    if (stat(real.c_str(), &info) == 0) {
        SetLastError(183);
        return FALSE;
    }
    if (!MacCreateDirectories(real.c_str())) {
        SetLastError(5);
        return FALSE;
    }
    return TRUE;
}

void DOS2POSIXPath(const char* dosPath, unsigned char* out)
{
    const std::string real = Convert(dosPath);
    std::memcpy(out, real.c_str(), real.size() + 1);
}

FILE* PlatFopen(const char* path, const char* mode)
{
    if (path == nullptr)
        return nullptr;
    return std::fopen(Convert(path).c_str(), mode);
}

int PlatStatModified(const char* path, int64_t* modified)
{
    struct stat info;
    if (path == nullptr || stat(Convert(path).c_str(), &info) != 0)
        return -1;
    *modified = int64_t(info.st_mtime);
    return 0;
}

const char* VRK_GetResStr(char* buffer, size_t size, const char* key, const char* defaultText)
{
    const std::string text = VRK::GetResString(key, defaultText != nullptr ? defaultText : "");
    if (size > 0) {
        std::strncpy(buffer, text.c_str(), size - 1);
        buffer[size - 1] = '\0';
    }
    return buffer;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR, UINT)
{
    // No modal box without the porting layer's alerts: the text goes to standard error.
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    return 1;
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA*)
{
    SetLastError(2);
    return FALSE;
}

BOOL PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT remove)
{
    if (tQueue.empty())
        return FALSE;
    *msg = tQueue.front();
    if (remove & PM_REMOVE)
        tQueue.pop_front();
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND, UINT, UINT)
{
    while (tQueue.empty())
        Sleep(1);
    *msg = tQueue.front();
    tQueue.pop_front();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }
LRESULT DispatchMessageW(const MSG*) { return 0; }

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    tQueue.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

void PostQuitMessage(int code) { tQueue.push_back(MSG{nullptr, WM_QUIT, WPARAM(code), 0, 0, {0, 0}}); }

HWND GetActiveWindow() { return nullptr; }
HWND GetForegroundWindow() { return nullptr; }
BOOL TrackMouseEvent(TRACKMOUSEEVENT*) { return FALSE; }
BOOL SetCursorPos(int, int) { return TRUE; }
HWND SetCapture(HWND) { return nullptr; }
BOOL ReleaseCapture() { return TRUE; }
BOOL ClipCursor(const RECT*) { return TRUE; }

UINT MapVirtualKeyA(UINT code, UINT mapType)
{
    // The US keyboard's set-1 scan codes of the letters and digits.
    static const char kRows[][11] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const UINT kFirstScan[] = {0x02, 0x10, 0x1E, 0x2C};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; kRows[row][i] != '\0'; ++i) {
            const UINT vk = UINT(kRows[row][i]);
            const UINT scan = kFirstScan[row] + UINT(i);
            if (mapType == 0 && code == vk)
                return scan;
            if (mapType == 1 && code == scan)
                return vk;
        }
    }
    return 0;
}

int GetKeyNameTextW(LONG, LPWSTR, int) { return 0; }
