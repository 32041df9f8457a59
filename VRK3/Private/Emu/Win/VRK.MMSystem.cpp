// Multimedia timers over SDL timers: the callbacks run on SDL's timer thread.
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

#include <SDL.h>

#include <list>
#include <mutex>

#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace {

struct MMTimerInfo {
    SDL_TimerID sdlTimerID = 0;
    LPTIMECALLBACK callback = nullptr;  // a function, or an event handle for the event flags
    UINT delay = 0;
    UINT flags = 0;
    DWORD_PTR user = 0;
    UINT id = 0;  // the identifier the caller holds (32 bits, as Windows hands them out)
};

// Newest first. The lock guards the list and the records; it is never held while a callback
// runs, so a callback may kill timers (its own included). A callback works on a copy of its
// record and finds the record again by identifier afterwards, so a timer killed while its
// callback runs can be freed at once.
std::list<MMTimerInfo*> gTimerQueue;
std::mutex gTimerLock;
UINT gNextTimerID = 1;

MMTimerInfo* FindLocked(UINT id)
{
    for (MMTimerInfo* info : gTimerQueue) {
        if (info->id == id)
            return info;
    }
    return nullptr;
}

Uint32 MMSDLTimerCallbackProc(Uint32 interval, void* parameter)
{
    // The parameter is the identifier, not the record: a timer killed meanwhile is simply not found.
    const UINT id = UINT(reinterpret_cast<uintptr_t>(parameter));
    MMTimerInfo copy;
    {
        std::lock_guard<std::mutex> lock(gTimerLock);
        MMTimerInfo* info = FindLocked(id);
        if (info == nullptr)
            return 0;
        copy = *info;
    }
    if (copy.flags & TIME_CALLBACK_EVENT_SET) {
        if (copy.callback != nullptr)
            SetEvent(reinterpret_cast<HANDLE>(copy.callback));
    } else if (copy.flags & TIME_CALLBACK_EVENT_PULSE) {
        if (copy.callback != nullptr)
            PulseEvent(reinterpret_cast<HANDLE>(copy.callback));
    } else if (copy.callback != nullptr) {
        copy.callback(id, 0, copy.user, 0, 0);
    }
    const bool periodic = (copy.flags & 0xF) != 0;
    std::lock_guard<std::mutex> lock(gTimerLock);
    MMTimerInfo* info = nullptr;
    for (auto it = gTimerQueue.begin(); it != gTimerQueue.end(); ++it) {
        if ((*it)->id == id) {
            info = *it;
            if (!periodic)
                gTimerQueue.erase(it);  // a one-shot timer is gone after its one call
            break;
        }
    }
    if (info == nullptr)
        return 0;  // killed while the callback ran
    if (!periodic) {
        delete info;
        return 0;
    }
    return interval;
}

}  // namespace

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags)
{
    auto* info = new MMTimerInfo;
    info->callback = callback;
    info->delay = delay;
    info->flags = flags;
    info->user = user;
    std::lock_guard<std::mutex> lock(gTimerLock);
    do {
        info->id = gNextTimerID++;
    } while (info->id == 0 || FindLocked(info->id) != nullptr);
    gTimerQueue.push_front(info);
    info->sdlTimerID = SDL_AddTimer(delay, MMSDLTimerCallbackProc, reinterpret_cast<void*>(uintptr_t(info->id)));
    if (info->sdlTimerID == 0) {
        gTimerQueue.pop_front();
        delete info;
        return 0;
    }
    return info->id;
}

MMRESULT timeKillEvent(UINT timerId)
{
    if (timerId == 0)
        return TIMERR_NOERROR;
    std::lock_guard<std::mutex> lock(gTimerLock);
    MMTimerInfo* info = FindLocked(timerId);
    if (info == nullptr)
        return MMSYSERR_INVALPARAM;
    gTimerQueue.remove(info);
    SDL_RemoveTimer(info->sdlTimerID);
    delete info;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }

MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }
