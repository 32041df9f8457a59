/*
 * Turns SDL events into Windows messages and carries these, with posted and sent messages, through
 * a queue per emulated thread. ProcessEvent hands an SDL event to a translator, which finds the
 * window by its SDL id, updates the shared mouse and key state and queues messages for the
 * window's owner thread. That thread takes them with GetNext, which also runs the calls other
 * threads are waiting on in Send. The mouse position is kept in physical and logical screen units,
 * both under sMouseMutex; clip and capture settings change inside OnMainThread. MSG_Mac::Init
 * connects the translator to the application's events.
 */
#include "VRK3/Private/Emu/Win/VRK.MSG.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Private/VRK.Cursor.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Util.h"

// ---- The queue ----

CWin32MSGQueue VRK::s_defaultMessageQueue;

namespace {

// Every emulated thread gets its queue with its handle; it goes when the handle goes.
CWin32MSGQueue* CreateThreadQueue(ThreadHANDLE*) { return new CWin32MSGQueue; }
void DestroyThreadQueue(CWin32MSGQueue* queue) { delete queue; }

struct QueueProviderInstaller {
    QueueProviderInstaller()
    {
        VRK::MsgQueueProvider provider;
        provider.create = CreateThreadQueue;
        provider.destroy = DestroyThreadQueue;
        provider.defaultQueue = &VRK::s_defaultMessageQueue;
        VRK::SetMsgQueueProvider(provider);
    }
};
// Constructed during static initialization, after s_defaultMessageQueue above, because objects of
// one source file are initialized in the order of their definitions.
const QueueProviderInstaller sQueueProviderInstaller;

}  // namespace

// The isPosted mark decides the rank in GetNext: marked entries are taken ahead of translated
// input. The wake-up comes after the entry is in the list and the lock is free, so a woken reader
// finds it and does not block on postedMutex.
void CWin32MSGQueue::Add(const tagMSG& msg, bool isPosted)
{
    {
        std::lock_guard<std::mutex> lock(postedMutex);
        posted.push_back({msg, isPosted});
    }
    Wake();
}

// Like Add, but drops the message when a WM_TIMER for the same window and timer id (wParam) is
// still queued, so a slow reader does not collect a backlog of ticks. A dropped tick wakes nobody.
void CWin32MSGQueue::AddTimer(const tagMSG& msg, bool isPosted)
{
    {
        std::lock_guard<std::mutex> lock(postedMutex);
        for (const MSG_Mac_t& entry : posted) {
            // A timer is never queued twice.
            if (entry.msg.message == WM_TIMER && entry.msg.hwnd == msg.hwnd && entry.msg.wParam == msg.wParam)
                return;
        }
        posted.push_back({msg, isPosted});
    }
    Wake();
}

// A null window empties the whole list, WM_QUIT included. Messages waiting in the sent list are
// not touched either way, so their senders still get an answer.
void CWin32MSGQueue::Purge(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(postedMutex);
    if (hwnd == nullptr) {
        posted.clear();
        return;
    }
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->msg.hwnd == hwnd)
            it = posted.erase(it);
        else
            ++it;
    }
}

// Counting under the mutex is what keeps a wake-up from being lost: a thread that is about to
// sleep compares the count, so it notices an arrival that came before it started waiting.
void CWin32MSGQueue::WakeSignal::Wake()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++arrivals;
    }
    cond.notify_all();
}

// Read this before looking for work, then pass it to WaitForArrival. If it gives 5 and a message
// comes in during the search, the count is 6 and WaitForArrival(5) returns at once.
uint64_t CWin32MSGQueue::Arrivals()
{
    std::lock_guard<std::mutex> lock(mWake->mutex);
    return mWake->arrivals;
}

void CWin32MSGQueue::Wake() { mWake->Wake(); }

void CWin32MSGQueue::WaitForArrival(uint64_t seen)
{
    std::unique_lock<std::mutex> lock(mWake->mutex);
    mWake->cond.wait(lock, [&] { return mWake->arrivals != seen; });
}

// False means that the deadline passed with no arrival since `seen` was read. The predicate also
// absorbs spurious wake-ups of the condition variable.
bool CWin32MSGQueue::WaitForArrival(uint64_t seen, std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(mWake->mutex);
    return mWake->cond.wait_until(lock, until, [&] { return mWake->arrivals != seen; });
}

// Hands the message to the thread that serves this queue and waits for the answer through a
// promise. With noWait it returns 1 as soon as the message is queued, and the result is dropped.
// While waiting, the sender runs messages sent to itself; otherwise two threads sending to each
// other would both wait for good.
LRESULT CWin32MSGQueue::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode, bool noWait)
{
    std::promise<LRESULT> promise;
    std::future<LRESULT> result = promise.get_future();
    // A waiting thread with a queue of its own serves its sent messages while it waits and is
    // woken as soon as the result is there.
    CWin32MSGQueue* own = nullptr;
    if (!noWait && VRK::GetCurrentThreadHANDLE() != nullptr)
        own = VRK::GetCurrentThreadMsgQueue();
    {
        std::lock_guard<std::mutex> lock(sentMutex);
        // The entry takes the promise and the sender's wake signal. ProcessSendQ fills the first
        // and then triggers the second.
        sent.push_back({hwnd, message, wParam, lParam, unicode, std::move(promise),
                        own != nullptr ? own->mWake : nullptr});
    }
    Wake();
    if (noWait)
        return 1;

    VRK::VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    for (;;) {
        // The count is read before serving and before testing the result. An answer arriving
        // between those steps changes it, so the wait below ends at once.
        const uint64_t seen = own != nullptr ? own->Arrivals() : 0;
        if (own != nullptr)
            own->ProcessSendQ();
        // Once the application stops, the owner may no longer serve its queue, so the wait is
        // given up with 0.
        if (!app.IsRunning())
            return 0;
        if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            break;
        // The 8 ms step bounds the wait when no wake-up comes (a sender without a queue).
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
        // This wakes for a new message to this thread as well as for the result, and the loop then
        // handles whichever came.
        if (own != nullptr)
            own->WaitForArrival(seen, until);
        else
            result.wait_until(until);
    }
    try {
        return result.get();
    } catch (const std::future_error&) {
        // The owning thread went away with the message unhandled.
        return 0;
    }
}

// Runs the sent messages on the calling thread, oldest first, until none are left. The lock is
// held only to take an entry out, because a window procedure may itself send messages or come back
// here through GetNext.
void CWin32MSGQueue::ProcessSendQ()
{
    for (;;) {
        SendMsg entry;
        {
            std::lock_guard<std::mutex> lock(sentMutex);
            if (sent.empty())
                return;
            entry = std::move(sent.front());
            sent.pop_front();
        }
        LRESULT value;
        if (entry.unicode) {
            // The procedure is looked up now and not when the message was sent, so a procedure
            // installed in between is the one called.
            const LONG_PTR proc = GetWindowLongW(entry.hwnd, GWL_WNDPROC);
            value = CallWindowProcW(reinterpret_cast<WNDPROC>(proc), entry.hwnd, entry.message, entry.wParam,
                                    entry.lParam);
        } else {
            const LONG_PTR proc = GetWindowLongA(entry.hwnd, GWL_WNDPROC);
            value = CallWindowProcA(reinterpret_cast<WNDPROC>(proc), entry.hwnd, entry.message, entry.wParam,
                                    entry.lParam);
        }
        // The result has to be set before the wake-up. In the reverse order the sender could wake,
        // find nothing ready and sleep again until its next time step.
        entry.result.set_value(value);
        if (entry.sender != nullptr)
            entry.sender->Wake();
    }
}

// Takes, or with remove false only copies, the next message in the range, and returns false when
// there is none. It does not wait; blocking is left to WaitForArrival. Sent messages are run on
// the way and are not returned.
bool CWin32MSGQueue::GetNext(tagMSG* out, HWND, UINT min, UINT max, bool remove)
{
    ProcessSendQ();
    // With both bounds 0 the range is 1 to 0xFFFF. A min of 0 beside a real max starts at 1, as
    // WM_NULL is not delivered.
    UINT low = 1;
    UINT high = 0xFFFF;
    if (min != 0 || max != 0) {
        low = min != 0 ? min : 1;
        high = max;
    }
    auto inRange = [&](UINT message) { return message != WM_NULL && message >= low && message <= high; };
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(postedMutex);
        if (posted.empty())
            return false;
        // Finds the first match in arrival order. The erase invalidates the iterator, so the
        // function returns right after it.
        auto pick = [&](auto&& matches) {
            for (auto it = posted.begin(); it != posted.end(); ++it) {
                if (matches(*it)) {
                    *out = it->msg;
                    if (remove)
                        posted.erase(it);
                    return true;
                }
            }
            return false;
        };
        // Four passes set the priority: posted messages, then translated input, then timers, then
        // WM_QUIT whatever the range. With a timer, a mouse move and a posted message queued in
        // that order, the posted one comes out first, then the move, then the timer. A quit not
        // marked as posted waits until nothing else matches.
        found = pick([&](const MSG_Mac_t& e) { return e.posted && inRange(e.msg.message); }) ||
                pick([&](const MSG_Mac_t& e) {
                    return inRange(e.msg.message) && e.msg.message != WM_QUIT && e.msg.message != WM_TIMER;
                }) ||
                (inRange(WM_TIMER) && pick([](const MSG_Mac_t& e) { return e.msg.message == WM_TIMER; })) ||
                pick([](const MSG_Mac_t& e) { return e.msg.message == WM_QUIT; });
    }
    // Serves what was sent during the search. It stands outside the postedMutex scope because a
    // window procedure may post to this same queue, which would lock the mutex twice.
    ProcessSendQ();
    return found;
}

// ---- The translator's mouse and keyboard state ----

namespace {

struct Point {
    int x;
    int y;
};

// The last known cursor position in logical and physical screen units. The two describe one point,
// so they are changed together under sMouseMutex; window threads read them when they stamp
// messages.
Point sMouseLogical{0, 0};
Point sMousePhysical{0, 0};
std::mutex sMouseMutex;
// Button n of SDL is bit n - 1, the layout of the SDL_BUTTON masks. MouseFlags reads this and the
// modifiers of the last key event rather than asking SDL, so the flags match the event being
// translated.
uint32_t sMouseButton = 0;
uint32_t sKeyMod = 0;
LPARAM sLastKeyDownLParam = 0;
// In logical screen units, with the right and bottom edges outside. ClipMouse applies it whether
// or not sClipMouse is set, so after a release it still has to cover the area the cursor may
// reach.
SDL_Rect sMouseClipRect{0, 0, 0, 0};
bool sClipMouse = false;
// Relative mouse mode while a window has focus: set while a drag captures the mouse (core
// input's delta mode, the camera's rotation), never merely because the cursor is clipped.
bool sCaptureMouse = false;
// The window whose pointer is confined (0 for none), by id: it may be gone when the confinement
// is lifted.
uint32_t sConfinedWindowId = 0;
// Scratch buffers of TranslateText. They have no lock, so that function must not run on two
// threads at once.
std::string sTempStr;
std::u16string sTempU16Str;

// x goes in the low 16 bits and y in the high 16. The mask keeps a negative x from overwriting y:
// (-1, 2) gives 0x0002FFFF. The receiver must read both halves as signed.
LPARAM PackPoint(int x, int y) { return static_cast<LONG>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

// Keeps (x, y) inside the clip rectangle; true when the point moved.
bool ClipMouse(int& x, int& y)
{
    const SDL_Rect& r = sMouseClipRect;
    bool moved = false;
    if (x < r.x) {
        x = r.x;
        moved = true;
    } else if (x >= r.x + r.w) {
        // The far edge is exclusive: with x 100 and width 800, a point at 900 moves to 899.
        x = r.x + r.w - 1;
        moved = true;
    }
    if (y < r.y) {
        y = r.y;
        moved = true;
    } else if (y >= r.y + r.h) {
        y = r.y + r.h - 1;
        moved = true;
    }
    return moved;
}

WPARAM MouseFlags()
{
    WPARAM flags = 0;
    if (sMouseButton & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (sMouseButton & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (sMouseButton & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    if (sMouseButton & SDL_BUTTON_X1MASK)
        flags |= MK_XBUTTON1;
    if (sMouseButton & SDL_BUTTON_X2MASK)
        flags |= MK_XBUTTON2;
    if (sKeyMod & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (sKeyMod & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

// Takes sMouseMutex, which is not recursive, so neither this nor ClientPosition may be called with
// it held.
Point LogicalPosition()
{
    std::lock_guard<std::mutex> lock(sMouseMutex);
    return sMouseLogical;
}

LPARAM ClientPosition(const HWND_Mac& window)
{
    Point p = LogicalPosition();
    window.ConvertCoord(p.x, p.y, HWND_Mac::LogicalScreen, HWND_Mac::LogicalClient);
    return PackPoint(p.x, p.y);
}

// For input: it goes to the thread that owns the window and is marked as not posted, so GetNext
// ranks it behind posted messages. The zero time and point are filled in by AddToQueue.
void Queue(HWND_Mac& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagMSG msg{window.Handle(), message, wParam, lParam, 0, {0, 0}};
    MSG_Mac::AddToQueue(msg, window.ownerThreadId, false);
}

void Notify(HWND_Mac& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SendNotifyMessageA(window.Handle(), message, wParam, lParam);
}

// The desktop's pointer confined to the focus window while the game clips the mouse, released
// otherwise. The pointer itself stays absolute, so that a device reporting absolute positions (a
// tablet, a touch screen, a remote desktop, a virtual machine's mouse) places the cursor.
void ConfinePointer(HWND_Mac* focus)
{
    const uint32_t wanted = focus != nullptr && sClipMouse && focus->window != nullptr
                                ? SDL_GetWindowID(focus->window)
                                : 0;
    if (wanted == sConfinedWindowId)
        return;
    if (SDL_Window* previous = sConfinedWindowId != 0 ? SDL_GetWindowFromID(sConfinedWindowId) : nullptr)
        SDL_SetWindowMouseGrab(previous, SDL_FALSE);
    sConfinedWindowId = wanted;
    if (SDL_Window* window = wanted != 0 ? SDL_GetWindowFromID(wanted) : nullptr)
        SDL_SetWindowMouseGrab(window, SDL_TRUE);
}

// Brings SDL's pointer confinement and relative mode in line with sClipMouse, sCaptureMouse and
// the keyboard focus. It must run on the main thread, and calling it again with nothing changed
// has no effect on the mode.
void UpdateMouseMode_UITask()
{
    HWND_Mac* focus = HWND_Mac::GetKeyFocus();
    ConfinePointer(focus);
    const bool wanted = focus != nullptr && sCaptureMouse;
    if (wanted == (SDL_GetRelativeMouseMode() == SDL_TRUE))
        return;
    VRK::SDL::Internal::SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    // On leaving relative mode the real pointer is put where the tracked position ended up;
    // otherwise the cursor would jump with the next absolute motion.
    if (!wanted && focus != nullptr) {
        Point p;
        {
            std::lock_guard<std::mutex> lock(sMouseMutex);
            p = sMousePhysical;
        }
        focus->ConvertCoord(p.x, p.y, HWND_Mac::PhysicalScreen, HWND_Mac::PhysicalClient);
        VRK::SDL::Internal::WarpMouseInWindow(focus->window, p.x, p.y);
        // The warp must not come back as motion.
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    HWND_Mac* window = HWND_Mac::FromWinID(event.windowID);
    if (window == nullptr)
        return;
    VRK::VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    // A window manager carries out a size change after SDL has reported it (or never, without
    // one): each event of the window maps the mouse through the size the window has by then.
    window->UpdateL2P();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Notify(*window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Notify(*window, WM_KILLFOCUS, 0, 0);
        Notify(*window, WM_ACTIVATE, WA_INACTIVE, 0);
        // Focus that went to another of our windows is not the application losing it.
        if (HWND_Mac::GetKeyFocus() == nullptr) {
            app.SetInactive(true);
            Notify(*window, WM_ACTIVATEAPP, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The application notice comes before the window's own, the reverse of the order on focus
        // loss, and is sent only if SetInactive returns true.
        if (app.SetInactive(false))
            Notify(*window, WM_ACTIVATEAPP, 1, 0);
        Notify(*window, WM_ACTIVATE, WA_ACTIVE, 0);
        Notify(*window, WM_SETFOCUS, 0, 0);
        break;
    default:
        break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    HWND_Mac* window = HWND_Mac::FromWinID(event.windowID);
    if (window == nullptr)
        return;
    // Stored before the checks below, so that a key with no Windows equivalent still updates the
    // modifiers.
    sKeyMod = event.keysym.mod;
    // An event may carry any number there (anyone can push one): its bits are read, never the
    // enumeration, whose values outside SDL's range cannot be loaded.
    static_assert(sizeof(event.keysym.scancode) == sizeof(uint32_t));
    uint32_t scancode;
    std::memcpy(&scancode, &event.keysym.scancode, sizeof(scancode));
    if (scancode >= SDL_NUM_SCANCODES)
        return;
    const int vk = VRK::SDL::UnsideWinVirtualKey(VRK::SDL::KeycodeToWinVirtualKey(event.keysym.sym));
    const uint32_t winScan = VRK::SDL::ScancodeToWinScancode(static_cast<SDL_Scancode>(scancode));
    if (vk == 0 || (winScan & 0xFFFF) == 0)
        return;
    if (event.type == SDL_KEYDOWN) {
        // The repeat count 1 is in the low word and the scan code starts at bit 16; bit 30 says
        // the key was already down. Scan code 0x1E gives 0x001E0001, and 0x401E0001 when
        // repeating. Bit 8 of a scan code such as 0x11D lands in bit 24, the extended-key flag.
        uint32_t bits = (winScan << 16) | 1u;
        if (event.repeat != 0)
            bits |= 0x40000000u;
        const LPARAM lParam = static_cast<LONG>(bits);
        sLastKeyDownLParam = lParam;
        Queue(*window, WM_KEYDOWN, static_cast<WPARAM>(vk), lParam);
    } else {
        // On release bits 30 and 31 are both set, so scan code 0x1E gives 0xC01E0001.
        const LPARAM lParam = static_cast<LONG>((winScan << 16) | 0xC0000001u);
        Queue(*window, WM_KEYUP, static_cast<WPARAM>(vk), lParam);
    }
}

void TranslateText(const SDL_TextInputEvent& event)
{
    HWND_Mac* window = HWND_Mac::FromWinID(event.windowID);
    if (window == nullptr)
        return;
    // A Unicode window gets one WM_CHAR per UTF-16 unit, so a character above U+FFFF arrives as
    // two messages, a surrogate pair. An ANSI window gets one per byte, and the cast through
    // uint8_t keeps a byte like 0xE9 from being sign-extended.
    if (window->IsUnicode()) {
        VRK::StrCopy(sTempU16Str, event.text, VRK::StrConv{VRK::UTF8, VRK::UTF16LE});
        for (char16_t unit : sTempU16Str)
            Queue(*window, WM_CHAR, static_cast<WPARAM>(unit), sLastKeyDownLParam);
    } else {
        VRK::StrCopy(sTempStr, event.text, VRK::StrConv{VRK::UTF8, VRK::WinA});
        for (char byte : sTempStr)
            Queue(*window, WM_CHAR, static_cast<WPARAM>(static_cast<uint8_t>(byte)), 1);
    }
}

void TranslateMotion(const SDL_MouseMotionEvent& event)
{
    HWND_Mac* window = HWND_Mac::FromWinID(event.windowID);
    if (window == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(sMouseMutex);
        // Relative mode reports only movement, so it is added to the physical position; absolute
        // mode replaces the position outright.
        if (SDL_GetRelativeMouseMode()) {
            sMousePhysical.x += event.xrel;
            sMousePhysical.y += event.yrel;
        } else {
            sMousePhysical = {event.x, event.y};
            window->ConvertCoord(sMousePhysical.x, sMousePhysical.y, HWND_Mac::PhysicalClient,
                                 HWND_Mac::PhysicalScreen);
        }
        sMouseLogical = sMousePhysical;
        window->ConvertCoord(sMouseLogical.x, sMouseLogical.y, HWND_Mac::PhysicalScreen, HWND_Mac::LogicalScreen);
        // The clipped point is carried back to the physical position. Without this, relative
        // movement would pile up past the edge: after pushing 50 points too far, the user would
        // have to move 50 back before the cursor stirred.
        if (ClipMouse(sMouseLogical.x, sMouseLogical.y)) {
            sMousePhysical = sMouseLogical;
            window->ConvertCoord(sMousePhysical.x, sMousePhysical.y, HWND_Mac::LogicalScreen,
                                 HWND_Mac::PhysicalScreen);
        }
    }
    Queue(*window, WM_MOUSEMOVE, MouseFlags(), ClientPosition(*window));
    Queue(*window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window->Handle()), HTCLIENT);
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    HWND_Mac* window = HWND_Mac::FromWinID(event.windowID);
    if (window == nullptr)
        window = HWND_Mac::GetKeyFocus();
    if (window == nullptr)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // The mask has room for 32 buttons; SDL numbers them from 1.
    if (event.button >= 1 && event.button <= 32) {
        // Done before MouseFlags is called below, so a press reports its own button as held and a
        // release does not.
        const uint32_t bit = 1u << (event.button - 1);
        sMouseButton = down ? (sMouseButton | bit) : (sMouseButton & ~bit);
    }
    UINT message = 0;
    WPARAM high = 0;
    // Just the second click counts as a double click; a third in a row is sent as a plain press.
    const bool dbl = down && event.clicks == 2;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        message = !down ? WM_LBUTTONUP : dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        message = !down ? WM_MBUTTONUP : dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        message = !down ? WM_RBUTTONUP : dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        message = !down ? WM_XBUTTONUP : dbl ? WM_XBUTTONDBLCLK : WM_XBUTTONDOWN;
        high = event.button == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2;
        break;
    default:
        return;
    }
    // The high word names the X button and stays 0 for the other buttons.
    Queue(*window, message, MouseFlags() | (high << 16), ClientPosition(*window));
}

// The signed distance goes in the high word, the held keys and buttons in the low word. One notch
// back is -120, stored as 0xFF88; the cast to 16 unsigned bits stops the sign from spreading into
// higher bits.
WPARAM WheelWParam(WPARAM flags, int amount)
{
    return flags | (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(amount * WHEEL_DELTA))) << 16);
}

// Wheel messages carry screen coordinates, unlike the motion and button messages, which carry
// client coordinates. An event that moves on both axes gives two messages.
void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    HWND_Mac* window = HWND_Mac::FromWinID(event.windowID);
    if (window == nullptr)
        return;
    const Point p = LogicalPosition();
    if (event.x != 0)
        Queue(*window, WM_MOUSEHWHEEL, WheelWParam(MouseFlags(), event.x), PackPoint(p.x, p.y));
    if (event.y != 0)
        Queue(*window, WM_MOUSEWHEEL, WheelWParam(MouseFlags(), event.y), PackPoint(p.x, p.y));
}

}  // namespace

namespace VRK {
namespace MSG {

bool ProcessEvent(const SDL_Event& event, void*)
{
    switch (event.type) {
    case SDL_QUIT:
        // The system's quit command closes every window the Windows way; with none, quit now.
        if (!PostMessageA(HWND_BROADCAST, WM_NCLBUTTONDOWN, HTCLOSE, 0))
            Corvask::Corvask_AppMac::Inst().Exit(0, false, nullptr);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace MSG
}  // namespace VRK

// ---- MSG_Mac ----

void MSG_Mac::Init()
{
    Corvask::Corvask_AppMac::Inst().AddEventHandler(VRK::MSG::ProcessEvent, nullptr, false);
    ClipCursor(nullptr);
}

// Stamps the caller's message with the time and the logical cursor position, then queues it for
// the given thread. Timers take the path that drops duplicates.
void MSG_Mac::AddToQueue(tagMSG& msg, DWORD threadId, bool isPosted)
{
    msg.time = SDL_GetTicks();
    {
        std::lock_guard<std::mutex> lock(sMouseMutex);
        msg.pt.x = sMouseLogical.x;
        msg.pt.y = sMouseLogical.y;
    }
    CWin32MSGQueue* queue = VRK::GetMsgQueueByThreadID(threadId);
    if (msg.message == WM_TIMER)
        queue->AddTimer(msg, isPosted);
    else
        queue->Add(msg, isPosted);
}

// Searches only the calling thread's queue, so it has to run on the thread that owns the window.
void MSG_Mac::PurgeHWNDFromQueue(HWND hwnd) { VRK::GetCurrentThreadMsgQueue()->Purge(hwnd); }

void MSG_Mac::UpdateMouseMode() { VRK::SDL::Internal::OnMainThread([] { UpdateMouseMode_UITask(); }); }

void MSG_Mac::SetMouseCapture(bool capture)
{
    VRK::SDL::Internal::OnMainThread([capture] {
        sCaptureMouse = capture;
        UpdateMouseMode_UITask();
    });
}

// Sets the rectangle and moves the tracked position into it at once, without waiting for the mouse
// to move. The lambda captures by reference, so OnMainThread must finish it before returning; the
// getters below rely on this too.
void MSG_Mac::SetMouseLogicalScreenClip(const SDL_Rect& rect, bool release)
{
    VRK::SDL::Internal::OnMainThread([&] {
        sMouseClipRect = rect;
        sClipMouse = !release;
        {
            std::lock_guard<std::mutex> lock(sMouseMutex);
            Point p = sMouseLogical;
            if (ClipMouse(p.x, p.y)) {
                sMouseLogical = p;
                // The conversion needs a window; with none focused, only the logical position is
                // corrected.
                if (HWND_Mac* focus = HWND_Mac::GetKeyFocus()) {
                    focus->ConvertCoord(p.x, p.y, HWND_Mac::LogicalScreen, HWND_Mac::PhysicalScreen);
                    sMousePhysical = p;
                }
            }
        }
        UpdateMouseMode_UITask();
    });
}

SDL_Rect MSG_Mac::GetMouseLogicalScreenClip()
{
    SDL_Rect rect{0, 0, 0, 0};
    VRK::SDL::Internal::OnMainThread([&] { rect = sMouseClipRect; });
    return rect;
}

// Returns false, changing nothing, when no window of ours has the keyboard focus. Otherwise the
// point is clipped before it is used.
bool MSG_Mac::SetMouseLogicalScreenPosition(int x, int y)
{
    bool placed = false;
    VRK::SDL::Internal::OnMainThread([&] {
        HWND_Mac* focus = HWND_Mac::GetKeyFocus();
        if (focus == nullptr)
            return;
        ClipMouse(x, y);
        if (SDL_GetRelativeMouseMode()) {
            {
                // In relative mode there is no visible pointer to warp, so the tracked position is
                // written directly, in both units.
                std::lock_guard<std::mutex> lock(sMouseMutex);
                sMouseLogical = {x, y};
                sMousePhysical = {x, y};
                focus->ConvertCoord(sMousePhysical.x, sMousePhysical.y, HWND_Mac::LogicalScreen,
                                    HWND_Mac::PhysicalScreen);
            }
            // A motion of nothing, so that the translator reports the new position.
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = SDL_GetWindowID(focus->window);
            event.motion.state = VRK::SDL::Internal::GetMouseState(nullptr, nullptr);
            SDL_PushEvent(&event);
        } else {
            // Here the tracked position is left alone; TranslateMotion updates it when the motion
            // event arrives.
            int px = x;
            int py = y;
            focus->ConvertCoord(px, py, HWND_Mac::LogicalScreen, HWND_Mac::PhysicalClient);
            VRK::SDL::Internal::WarpMouseInWindow(focus->window, px, py);
        }
        placed = true;
    });
    return placed;
}

// Asks SDL for the pointer's current place, which may be ahead of the events translated so far. In
// relative mode, or with the pointer over none of our windows, it falls back to the tracked
// position.
void MSG_Mac::GetMouseLogicalScreenPosition(int& x, int& y)
{
    VRK::SDL::Internal::OnMainThread([&] {
        HWND_Mac* focus = HWND_Mac::GetMouseFocus();
        if (focus != nullptr && !SDL_GetRelativeMouseMode()) {
            int px = 0;
            int py = 0;
            SDL_GetMouseState(&px, &py);
            focus->ConvertCoord(px, py, HWND_Mac::PhysicalClient, HWND_Mac::LogicalScreen);
            ClipMouse(px, py);
            x = px;
            y = py;
            return;
        }
        const Point p = LogicalPosition();
        x = p.x;
        y = p.y;
    });
}

// Gives the position as of the last translated event or explicit placement, without a trip to the
// main thread. The lock keeps x and y from coming from two different updates.
void MSG_Mac::GetMouseLogical(int& x, int& y)
{
    std::lock_guard<std::mutex> lock(sMouseMutex);
    x = sMouseLogical.x;
    y = sMouseLogical.y;
}

void MSG_Mac::GetMousePhysical(int& x, int& y)
{
    std::lock_guard<std::mutex> lock(sMouseMutex);
    x = sMousePhysical.x;
    y = sMousePhysical.y;
}
