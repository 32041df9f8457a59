// Time of day, file times, the millisecond clock and the performance counter.
#include <SDL.h>

#include <cmath>
#include <ctime>

#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace {

// Seconds from 1 January 1601 (file times) to 1 January 2001 (the platform's absolute time).
constexpr double kFileTimeToAbsoluteSeconds = 12622780800.0;
// Seconds from 1 January 2001 to the Unix epoch's 1 January 1970, negated.
constexpr double kAbsoluteToUnixSeconds = 978307200.0;
constexpr uint64_t kUnixToFileTimeSeconds = 11644473600u;

void Store(uint64_t value, LPFILETIME fileTime)
{
    fileTime->dwLowDateTime = DWORD(value);
    fileTime->dwHighDateTime = DWORD(value >> 32);
}

void Fill(const tm& broken, LPSYSTEMTIME systemTime)
{
    systemTime->wYear = WORD(broken.tm_year + 1900);
    systemTime->wMonth = WORD(broken.tm_mon + 1);
    systemTime->wDayOfWeek = WORD(broken.tm_wday);
    systemTime->wDay = WORD(broken.tm_mday);
    systemTime->wHour = WORD(broken.tm_hour);
    systemTime->wMinute = WORD(broken.tm_min);
    systemTime->wSecond = WORD(broken.tm_sec);
    systemTime->wMilliseconds = 0;
}

}  // namespace

DWORD GetTickCount() { return SDL_GetTicks(); }

DWORD timeGetTime() { return SDL_GetTicks(); }

void GetSystemTimeAsFileTime(LPFILETIME fileTime)
{
    if (fileTime == nullptr)
        return;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    Store((uint64_t(now.tv_sec) + kUnixToFileTimeSeconds) * 10000000u + uint64_t(now.tv_nsec) / 100u, fileTime);
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    if (fileTime == nullptr || localFileTime == nullptr)
        return FALSE;
    *localFileTime = *fileTime;
    if (fileTime->dwLowDateTime == 0 && fileTime->dwHighDateTime == 0)
        return TRUE;
    double seconds = double(fileTime->dwLowDateTime) / 10000000.0 + double(fileTime->dwHighDateTime) * 429.4967296 -
                     kFileTimeToAbsoluteSeconds;
    seconds += 0.0005;
    const time_t unixTime = time_t(std::floor(seconds + kAbsoluteToUnixSeconds));
    tm local;
    long offset = 0;
    if (localtime_r(&unixTime, &local) != nullptr)
        offset = local.tm_gmtoff;
    Store(uint64_t((seconds + double(offset) + kFileTimeToAbsoluteSeconds) * 10000000.0), localFileTime);
    return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME*, WORD*, WORD*) { return FALSE; }

void GetLocalTime(LPSYSTEMTIME systemTime)
{
    const time_t now = time(nullptr);
    tm broken;
    localtime_r(&now, &broken);
    Fill(broken, systemTime);
}

void GetSystemTime(LPSYSTEMTIME systemTime)
{
    const time_t now = time(nullptr);
    tm broken;
    gmtime_r(&now, &broken);
    Fill(broken, systemTime);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    count->QuadPart = LONGLONG(SDL_GetPerformanceCounter());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = LONGLONG(SDL_GetPerformanceFrequency());
    return TRUE;
}
