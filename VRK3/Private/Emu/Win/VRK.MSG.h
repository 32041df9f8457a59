// Windows message queues (one per emulated thread, plus a default queue for every other thread)
// and the SDL-to-Windows message translator with its emulated mouse.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>

#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

union SDL_Event;
struct SDL_Rect;

// A queue entry: the message and whether it was posted (PostMessage) rather than produced as input
// by the translator. Posted messages are read before input.
struct MSG_Mac_t {
    tagMSG msg;
    bool posted;
};

class CWin32MSGQueue {
public:
    // A queue's arrival counter and the condition its thread waits on. Shared by the queue and by
    // every message its thread has sent and waits for, so that setting a result can always wake
    // the sender, even when the sender gave up (at shutdown) and its thread and queue are gone.
    struct WakeSignal {
        std::mutex mutex;
        std::condition_variable cond;
        uint64_t arrivals = 0;
        void Wake();
    };

    // A message sent to a window of the queue's thread, waiting to be handled by that thread.
    struct SendMsg {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool unicode;
        std::promise<LRESULT> result;
        // The waiting sender's signal, woken when the result is set (null: nobody waits).
        std::shared_ptr<WakeSignal> sender;
    };

    CWin32MSGQueue() = default;
    CWin32MSGQueue(const CWin32MSGQueue&) = delete;
    CWin32MSGQueue& operator=(const CWin32MSGQueue&) = delete;

    // Appends a message at the back.
    void Add(const tagMSG& msg, bool posted);
    // Queues a sent message and, unless `noWait`, waits for the window procedure's result while
    // serving the calling thread's own sent messages. 0 when the application stops meanwhile.
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode, bool noWait);
    // Calls the window procedure of every queued sent message, in the order they were sent.
    void ProcessSendQ();
    // Takes (or with `remove` false, copies) the next message within [min, max] (0, 0: any):
    // posted messages first, then input, then timers, and a quit whatever the range.
    bool GetNext(tagMSG* out, HWND filter, UINT min, UINT max, bool remove);

    // Arrival counter: changes whenever a message is added, a message is sent to this queue or a
    // result arrives for a send this queue's thread waits for.
    uint64_t Arrivals();
    // Blocks until the arrival counter differs from `seen` (or `until` passes, when given).
    void WaitForArrival(uint64_t seen);
    bool WaitForArrival(uint64_t seen, std::chrono::steady_clock::time_point until);
    // Bumps the arrival counter and wakes whoever waits on it.
    void Wake();

    // Appends a WM_TIMER unless one for the same window and timer id is already queued.
    void AddTimer(const tagMSG& msg, bool posted);
    // Removes every entry for `hwnd` (every entry when `hwnd` is null).
    void Purge(HWND hwnd);

private:
    std::deque<MSG_Mac_t> posted;
    std::mutex postedMutex;
    std::deque<SendMsg> sent;
    std::mutex sentMutex;
    // Its mutex is never held together with the two above.
    const std::shared_ptr<WakeSignal> mWake = std::make_shared<WakeSignal>();
};

class MSG_Mac {
public:
    // Registers the translator with the application object and releases the mouse clip.
    static void Init();
    // Stamps the message with the time and the logical mouse position and queues it for a thread.
    static void AddToQueue(tagMSG& msg, DWORD threadId, bool posted);
    // Removes a window's entries (every entry for null) from the calling thread's queue.
    static void PurgeHWNDFromQueue(HWND hwnd);
    // Re-decides relative mouse mode and the pointer's confinement to the window (on the main
    // thread).
    static void UpdateMouseMode();
    // A drag that captures the mouse (true) reads it in relative mode; when it ends (false) the
    // desktop's pointer is put back at the translator's position, where the drag held the cursor.
    static void SetMouseCapture(bool capture);
    // Moves the mouse to a logical screen position; false without a keyboard-focus window.
    static bool SetMouseLogicalScreenPosition(int x, int y);
    // Sets the rectangle, in logical screen space, that the mouse is kept inside.
    static void SetMouseLogicalScreenClip(const SDL_Rect& rect, bool release);
    // That rectangle as it stands (the whole desktop when no clip is set).
    static SDL_Rect GetMouseLogicalScreenClip();

    // The mouse in logical screen coordinates: SDL's position in the mouse-focus window, clipped
    // to the mouse area, while a window has the mouse and relative mode is off; else the last
    // position the translator kept. Read on the main thread.
    static void GetMouseLogicalScreenPosition(int& x, int& y);
    // The translator's mouse state, for the cursor calls and for tests.
    static void GetMouseLogical(int& x, int& y);
    static void GetMousePhysical(int& x, int& y);
};

namespace VRK {
// The queue of every thread without a thread handle of its own (the main thread, foreign threads).
extern CWin32MSGQueue s_defaultMessageQueue;

namespace MSG {
// The translator: turns one SDL event into Windows messages; always passes the event on.
bool ProcessEvent(const SDL_Event& event, void* user);
}  // namespace MSG
}  // namespace VRK
