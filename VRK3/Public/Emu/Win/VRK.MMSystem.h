// The multimedia timers (over SDL timers; their callbacks run on SDL's timer thread) and the
// multimedia millisecond clock.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define MMSYSERR_INVALPARAM 11

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020

typedef void(CALLBACK* LPTIMECALLBACK)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                       DWORD_PTR reserved2);

// Milliseconds since SDL started (SDL_GetTicks), the same clock as GetTickCount.
DWORD timeGetTime();
// `callback` is a function, or an event handle with TIME_CALLBACK_EVENT_SET / _PULSE. Returns the
// timer's identifier (a 32-bit serial number, never 0), or 0 when no timer could be started.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
// TIMERR_NOERROR, or MMSYSERR_INVALPARAM for an identifier that names no live timer.
MMRESULT timeKillEvent(UINT timerId);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
