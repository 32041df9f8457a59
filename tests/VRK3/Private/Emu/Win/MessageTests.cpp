// Message queues, posting and sending, window procedures and the default procedure, run on the
// game thread of the real application.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/Support/Waiting.h"
#include "tests/VRK3/InputProbe.h"

namespace {

using InputProbe::Seen;

// First of the tests' own message numbers; the two-thread test uses the five that follow it as
// well.
constexpr UINT WM_APP_ = 0x8000;

// Each test starts and ends with an empty queue, since a message left behind would turn up in the
// next test's reads. TearDown destroys the windows first, so that anything their destruction
// queues is purged too.
class Messages : public ::testing::Test {
protected:
    void SetUp() override { MSG_Mac::PurgeHWNDFromQueue(nullptr); }
    void TearDown() override
    {
        InputProbe::DestroyAllWindows();
        MSG_Mac::PurgeHWNDFromQueue(nullptr);
    }
};

// A message to queue. posted goes to AddToQueue as it is, with false standing for input; wParam is
// a tag that tells entries apart when they are read back.
struct Entry {
    UINT message;
    bool posted;
    WPARAM wParam;
};

// Drains what the filter lets through, in reading order. PM_REMOVE is what ends the loop, as a
// message left in place would be found again. A quit is read here like other messages, because
// PeekMessageW answers true for it, where GetMessageW answers 0.
std::vector<std::pair<UINT, WPARAM>> ReadAll(UINT min, UINT max)
{
    std::vector<std::pair<UINT, WPARAM>> read;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, min, max, PM_REMOVE))
        read.emplace_back(msg.message, msg.wParam);
    return read;
}

TEST_F(Messages, ReadOrderOfTheQueue)
{
    // The order under test is posted messages first, then input, each oldest first, then input
    // timers, then an input quit. In the first row the posted tag 2 overtakes the older key-down
    // 1, giving 2, 1, 3. In the filtered row the posted key-down 4 comes before the input key-down
    // 3, and the quit 9, although oldest, comes last because it lies outside the range.
    const struct {
        const char* what;
        std::vector<Entry> contents;  // oldest first
        UINT min, max;
        std::vector<std::pair<UINT, WPARAM>> read;
    } cases[] = {
        {"posted before older input",
         {{WM_KEYDOWN, false, 1}, {WM_APP_, true, 2}, {WM_KEYUP, false, 3}},
         0, 0,
         {{WM_APP_, 2}, {WM_KEYDOWN, 1}, {WM_KEYUP, 3}}},
        {"input timers after input, input quit last",
         {{WM_QUIT, false, 1}, {WM_TIMER, false, 2}, {WM_MOUSEMOVE, false, 3}, {WM_KEYDOWN, false, 4}},
         0, 0,
         {{WM_MOUSEMOVE, 3}, {WM_KEYDOWN, 4}, {WM_TIMER, 2}, {WM_QUIT, 1}}},
        {"posted quit and timer count as posted",
         {{WM_KEYDOWN, false, 1}, {WM_QUIT, true, 2}, {WM_TIMER, true, 3}},
         0, 0,
         {{WM_QUIT, 2}, {WM_TIMER, 3}, {WM_KEYDOWN, 1}}},
        {"key-down filter; the quit still comes, after everything in range",
         {{WM_QUIT, true, 9}, {WM_APP_, true, 1}, {WM_MOUSEMOVE, false, 2}, {WM_KEYDOWN, false, 3},
          {WM_KEYDOWN, true, 4}},
         WM_KEYDOWN, WM_KEYDOWN,
         {{WM_KEYDOWN, 4}, {WM_KEYDOWN, 3}, {WM_QUIT, 9}}},
        {"a timer outside the filter stays",
         {{WM_TIMER, false, 1}, {WM_KEYUP, false, 2}},
         WM_KEYDOWN, WM_CHAR,
         {{WM_KEYUP, 2}}},
        {"min 0 means from 1",
         {{WM_SIZE, false, 1}, {WM_KEYDOWN, false, 2}},
         0, WM_SIZE,
         {{WM_SIZE, 1}}},
        {"message 0 is never taken",
         {{WM_NULL, true, 1}, {WM_NULL, false, 2}, {WM_CHAR, false, 3}},
         0, 0,
         {{WM_CHAR, 3}}},
    };
    for (const auto& c : cases) {
        // Filtered rows leave messages behind, such as the key-down in the "min 0" row, and those
        // would show up in the next row.
        MSG_Mac::PurgeHWNDFromQueue(nullptr);
        for (const Entry& e : c.contents) {
            tagMSG msg{nullptr, e.message, e.wParam, 0, 0, {0, 0}};
            MSG_Mac::AddToQueue(msg, GetCurrentThreadId(), e.posted);
        }
        EXPECT_EQ(ReadAll(c.min, c.max), c.read) << c.what;
    }
}

TEST_F(Messages, PeekWithoutRemovalAndTimersQueuedOnce)
{
    PostMessage_Core(GetCurrentThreadId(), nullptr, WM_APP_, 7, 0, false);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP_);
    // The second peek must find the same message, which shows that PM_NOREMOVE left it there.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));

    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    // A timer already waiting for the same window and id is not queued again: ids 1, 1, 2, 1 leave
    // one message for 1 and one for 2, in the order they first came.
    for (WPARAM id : {1, 1, 2, 1}) {
        tagMSG timer{window->Handle(), WM_TIMER, id, 0, 0, {0, 0}};
        MSG_Mac::AddToQueue(timer, GetCurrentThreadId(), true);
    }
    EXPECT_EQ(ReadAll(0, 0), (std::vector<std::pair<UINT, WPARAM>>{{WM_TIMER, 1}, {WM_TIMER, 2}}));
}

TEST_F(Messages, QuitMessageAndTranslation)
{
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    PostMessageA(window->Handle(), WM_KEYUP, 1, 0);
    PostQuitMessage(3);
    MSG msg{};
    // The waiting key-up is outside the filter, yet the call does not block: the quit passes any
    // filter and makes GetMessageW return 0, with the exit code 3 in wParam.
    EXPECT_EQ(GetMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.hwnd, nullptr);
    // The key-up skipped by the filter is still queued and would be taken for a translated
    // character below.
    MSG_Mac::PurgeHWNDFromQueue(nullptr);

    // Only Backspace makes a character; every key message answers 1.
    const struct {
        UINT message;
        WPARAM vk;
        BOOL result;
        bool posts;
    } cases[] = {
        {WM_KEYDOWN, VK_BACK, 1, true},  {WM_KEYDOWN, VK_RETURN, 1, false}, {WM_KEYUP, VK_BACK, 1, false},
        {WM_SYSKEYDOWN, 'A', 1, false},  {WM_SYSKEYUP, 'A', 1, false},       {WM_CHAR, 'a', 0, false},
    };
    for (const auto& c : cases) {
        // The key message is handed to TranslateMessage directly and never queued, so whatever the
        // peek finds was posted by the translation. Its lParam must reach the WM_CHAR unchanged.
        const MSG key{window->Handle(), c.message, c.vk, 0x000E0001, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&key), c.result);
        MSG got{};
        EXPECT_EQ(PeekMessageW(&got, nullptr, 0, 0, PM_REMOVE) != 0, c.posts) << std::hex << c.message << " " << c.vk;
        if (c.posts) {
            EXPECT_EQ(got.message, static_cast<UINT>(WM_CHAR));
            EXPECT_EQ(got.wParam, static_cast<WPARAM>(VK_BACK));
            EXPECT_EQ(got.lParam, 0x000E0001);
            EXPECT_EQ(got.hwnd, window->Handle());
        }
    }
    EXPECT_EQ(TranslateMessage(nullptr), 0);
}

// Windows hold their procedure as a handle whose low 16 bits are 0xBEEF, with the upper bits
// telling registrations apart. The test follows such handles through lookup, replacement and
// calls, then checks the other window longs.
TEST_F(Messages, WindowProcedureHandles)
{
    HWND_Mac* wide = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    HWND_Mac* ansi = InputProbe::MakeWindow(false, 64, 64, 0, 0);
    const LONG_PTR wideHandle = GetWindowLongW(wide->Handle(), GWL_WNDPROC);
    const LONG_PTR ansiHandle = GetWindowLongA(ansi->Handle(), GWL_WNDPROC);
    EXPECT_EQ(wideHandle & 0xFFFF, 0xBEEF);
    EXPECT_EQ(ansiHandle & 0xFFFF, 0xBEEF);
    EXPECT_NE(wideHandle, ansiHandle);  // the same procedure, once ANSI and once wide
    EXPECT_NE(wideHandle, 0xBEEF);

    // A procedure set again gets the handle it already has; setting it changes the window's kind.
    auto* procW = reinterpret_cast<WNDPROC>(VRKHandleToWndProcUPP(wideHandle)->wide);
    EXPECT_EQ(VRKAllocWndProc(true, procW), wideHandle);
    // Returns the handle that was replaced. The W call registers the procedure as wide, so the
    // window takes over wideHandle and becomes Unicode.
    EXPECT_EQ(SetWindowLongW(ansi->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procW)), ansiHandle);
    EXPECT_EQ(GetWindowLongW(ansi->Handle(), GWL_WNDPROC), wideHandle);
    EXPECT_TRUE(ansi->IsUnicode());

    // The handle reaches the procedure; the default one is 0xBEEF.
    InputProbe::Take(wide->Handle());
    EXPECT_EQ(CallWindowProcW(reinterpret_cast<WNDPROC>(wideHandle), wide->Handle(), WM_APP_, 5, 6), 0);
    EXPECT_EQ(InputProbe::Take(wide->Handle()), (std::vector<Seen>{{WM_APP_, 5, 6}}));
    EXPECT_EQ(VRKGetDefaultWndProc(), 0xBEEF);
    // With no class there is no procedure to register, so the window reports the default one.
    HWND_Mac bare(nullptr, nullptr, false, 0, 0);
    EXPECT_EQ(GetWindowLongA(bare.Handle(), GWL_WNDPROC), 0xBEEF);
    EXPECT_EQ(GetWindowLongA(bare.Handle(), GWL_STYLE), 0);

    // Values that look like handles of nothing registered are never called.
    EXPECT_EQ(CallWindowProcW(reinterpret_cast<WNDPROC>(LONG_PTR{0x7F00BEEF}), wide->Handle(), WM_APP_, 0, 0), 0);
    // The first value has the 0xBEEF mark but no registration behind it; the second lacks the
    // mark. Both look up to null.
    EXPECT_EQ(VRKHandleToWndProcUPP(0x7F00BEEF), nullptr);
    EXPECT_EQ(VRKHandleToWndProcUPP(0x1234), nullptr);

    // Window longs: user slots within the class's extra bytes, the named negative indices.
    EXPECT_EQ(SetWindowLongW(wide->Handle(), 12, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongW(wide->Handle(), 12), 0x12345678);
    EXPECT_EQ(SetWindowLongW(wide->Handle(), 45, 1), 0);  // 16 extra bytes + 32: 45 + 4 is past the end
    EXPECT_EQ(GetWindowLongW(wide->Handle(), 45), 0);
    EXPECT_EQ(SetWindowLongW(wide->Handle(), GWL_USERDATA, -5), 0);
    EXPECT_EQ(GetWindowLongW(wide->Handle(), GWL_USERDATA), -5);
    EXPECT_EQ(SetWindowLongW(wide->Handle(), -3, 1), 0);
    EXPECT_EQ(GetWindowLongW(reinterpret_cast<HWND>(&bare + 1), GWL_WNDPROC), 0);  // not a window
}

// Reports what arrived through its return value: wParam as received, or for WM_CREATE 100 if the
// name came as the expected ANSI bytes and 1 if not. The 99 for WM_MDICREATE would betray a call
// that must not happen.
LRESULT CALLBACK CharSeenAnsi(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        return cs->lpszName != nullptr && std::string(cs->lpszName) == "\xE9t\xE9" ? 100 : 1;
    }
    return message == WM_MDICREATE ? 99 : static_cast<LRESULT>(wParam);
}

// The wide counterpart. For WM_CREATE it adds 10 if the class is still the atom 7, so a converted
// name with an untouched atom gives 100 + 10 = 110.
LRESULT CALLBACK CharSeenWide(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const bool name = cs->lpszName != nullptr && std::wstring(cs->lpszName) == L"\u00E9t\u00E9";
        const bool atom = cs->lpszClass == reinterpret_cast<LPCWSTR>(7);
        return (name ? 100 : 1) + (atom ? 10 : 0);
    }
    return message == WM_MDICREATE ? 99 : static_cast<LRESULT>(wParam);
}

TEST_F(Messages, AnsiAndWideConversions)
{
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    const HWND hwnd = window->Handle();
    // Each procedure is registered as its own kind and then called through the other kind's
    // function, which forces a conversion.
    const LONG ansiHandle = VRKAllocWndProc(false, CharSeenAnsi);
    const LONG wideHandle = VRKAllocWndProc(true, CharSeenWide);
    auto asProc = [](LONG handle) { return reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(handle)); };

    // Only some messages have a character in wParam converted, and then only its low word:
    // 0x12340041 keeps its 0x1234. WM_CHAR passes as it is in both directions. WM_MDICREATE is
    // refused with 0, where a call would have given 99.
    const struct {
        bool toWide;  // called with CallWindowProcA on a wide procedure, else the other way
        UINT message;
        WPARAM in;
        LRESULT out;
    } cases[] = {
        {true, WM_SYSCHAR, 0x80, 0x20AC},            // the euro sign of the ANSI code page
        {true, WM_SYSCHAR, 0x12340041, 0x12340041},  // high bits kept
        {true, WM_DEADCHAR, 0xE9, 0xE9},
        {true, WM_CHAR, 0x80, 0x80},                 // characters pass unchanged
        {true, WM_MDICREATE, 1, 0},                  // never called
        {false, WM_SYSCHAR, 0x20AC, 0x80},
        {false, WM_MENUCHAR, 0x00E9, 0xE9},
        {false, WM_IME_CHAR, 0x00E9, 0xE9},
        {false, WM_CHAR, 0x20AC, 0x20AC},
        {false, WM_MDICREATE, 1, 0},
    };
    for (const auto& c : cases) {
        const LRESULT got = c.toWide ? CallWindowProcA(asProc(wideHandle), hwnd, c.message, c.in, 0)
                                     : CallWindowProcW(asProc(ansiHandle), hwnd, c.message, c.in, 0);
        EXPECT_EQ(got, c.out) << std::hex << c.message << " " << c.in;
    }

    CREATESTRUCTA ansiCreate{};
    ansiCreate.lpszName = "\xE9t\xE9";
    ansiCreate.lpszClass = reinterpret_cast<LPCSTR>(7);  // an atom passes as it is
    // 110 means both that the name arrived as wide text and that the atom was not read as a string
    // pointer.
    EXPECT_EQ(CallWindowProcA(asProc(wideHandle), hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&ansiCreate)), 110);
    CREATESTRUCTW wideCreate{};
    wideCreate.lpszName = L"\u00E9t\u00E9";
    wideCreate.lpszClass = L"cls";
    EXPECT_EQ(CallWindowProcW(asProc(ansiHandle), hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&wideCreate)), 100);

    bool converted = false;
    EXPECT_EQ(ConvertWPARAM_WtoA(WM_SYSCHAR, 0x20AC, &converted), 0x80u);
    EXPECT_TRUE(converted);
    // converted is still true from the call before, so this also checks that the function writes
    // false itself when it changes nothing.
    EXPECT_EQ(ConvertWPARAM_WtoA(WM_CHAR, 0x20AC, &converted), 0x20ACu);
    EXPECT_FALSE(converted);
}

TEST_F(Messages, DefaultWindowProcedure)
{
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    const HWND hwnd = window->Handle();
    // 0xF061 is SC_CLOSE plus one. It is not taken for a close: the window is still there for the
    // calls below, and the probe has seen no message.
    EXPECT_EQ(DefWindowProcW(hwnd, WM_SYSCOMMAND, 0xF061, 0), 0);
    EXPECT_EQ(DefWindowProcW(hwnd, WM_SHOWWINDOW, 1, 0), 1);
    EXPECT_EQ(DefWindowProcW(hwnd, WM_SETCURSOR, 0, 0), 1);
    EXPECT_EQ(DefWindowProcW(hwnd, WM_APP_, 0, 0), 0);
    EXPECT_EQ(DefWindowProcW(nullptr, WM_SHOWWINDOW, 1, 0), 0);
    EXPECT_EQ(InputProbe::Take(hwnd), std::vector<Seen>{});

    // Moves and sizes are reported by the default procedure as separate WM_MOVE and WM_SIZE
    // messages, unless the flags rule one out. With wParam 1 the structure stays the caller's, so
    // it may live on the stack; with 0 the call takes it over, hence the new below.
    WINDOWPOS both{hwnd, nullptr, 10, -20, 640, 480, 0};
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 1, reinterpret_cast<LPARAM>(&both));
    WINDOWPOS neither{hwnd, nullptr, 1, 2, 3, 4, SWP_NOMOVE | SWP_NOSIZE};
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 1, reinterpret_cast<LPARAM>(&neither));
    auto* allocated = new WINDOWPOS{hwnd, nullptr, 5, 6, 7, 8, SWP_NOMOVE};
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(allocated));  // freed by the call
    const LPARAM bothPos = reinterpret_cast<LPARAM>(&both);
    const LPARAM neitherPos = reinterpret_cast<LPARAM>(&neither);
    const LPARAM allocatedPos = reinterpret_cast<LPARAM>(allocated);
    // The procedure sees wParam one higher than it was sent, 1 as 2 and 0 as 1. WM_MOVE packs x =
    // 10 as 0x000A in the low word and y = -20 as 0xFFEC in the high word; the cast to LONG gives
    // the negative value that the probe holds. The second structure has both flags and brings no
    // follow-up; the third has SWP_NOMOVE and brings only its size, 7 by 8.
    EXPECT_EQ(InputProbe::Take(hwnd), (std::vector<Seen>{
                                          {WM_WINDOWPOSCHANGED, 2, bothPos},
                                          {WM_MOVE, 0, static_cast<LONG>(0xFFEC000A)},
                                          {WM_SIZE, 0, (480 << 16) | 640},
                                          {WM_WINDOWPOSCHANGED, 2, neitherPos},
                                          {WM_WINDOWPOSCHANGED, 1, allocatedPos},
                                          {WM_SIZE, 0, (8 << 16) | 7},
                                      }));

    // Static because a lambda that converts to TIMERPROC cannot capture. Adding the id rather than
    // 1 shows that the id came through: one call with 4 gives 4.
    static std::atomic<int> timerCalls{0};
    timerCalls = 0;
    TIMERPROC timer = [](HWND, UINT, UINT_PTR id, DWORD) { timerCalls += static_cast<int>(id); };
    EXPECT_EQ(DefWindowProcW(hwnd, WM_TIMER, 4, reinterpret_cast<LPARAM>(timer)), 0);
    EXPECT_EQ(timerCalls.load(), 4);
    EXPECT_EQ(TrackMouseEvent(nullptr), 0);
}

TEST_F(Messages, CloseChainDestroysTheWindow)
{
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    // Copied now, as the window object must not be used once the close has gone through.
    const HWND hwnd = window->Handle();
    PostMessageA(hwnd, WM_NCLBUTTONDOWN, HTCLOSE, 0);
    InputProbe::Drain();
    // Each step comes from the default handling of the one before: the click on the close box
    // becomes SC_CLOSE, that becomes WM_CLOSE, and that destroys the window. The probe's record is
    // looked up by handle and outlives the window.
    EXPECT_EQ(InputProbe::Take(hwnd), (std::vector<Seen>{
                                          {WM_NCLBUTTONDOWN, HTCLOSE, 0},
                                          {WM_SYSCOMMAND, SC_CLOSE, -1},
                                          {WM_CLOSE, 0, 0},
                                          {WM_DESTROY, 0, 0},
                                      }));
    EXPECT_EQ(HWND_Mac::FromHandle(hwnd), nullptr);
    EXPECT_EQ(DestroyWindow(hwnd), 0);  // not twice
}

TEST_F(Messages, DestroyedAndUnknownWindows)
{
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 64, 0, 0);
    const HWND hwnd = window->Handle();
    SendNotifyMessageA(hwnd, WM_APP_, 1, 0);  // sent, then the window goes
    PostMessageA(hwnd, WM_APP_, 2, 0);
    ASSERT_EQ(DestroyWindow(hwnd), 1);
    // Discards what the destruction itself sent, so that the check after Drain covers later calls
    // only.
    InputProbe::Take(hwnd);

    EXPECT_EQ(SendMessageW(hwnd, WM_APP_, 3, 0), 0);
    EXPECT_EQ(SendMessageA(nullptr, WM_APP_, 3, 0), 0);
    EXPECT_EQ(SendNotifyMessageA(hwnd, WM_APP_, 3, 0), 0);
    const MSG stale{hwnd, WM_APP_, 4, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageW(&stale), 0);
    EXPECT_EQ(DispatchMessageW(nullptr), 0);
    EXPECT_EQ(DefWindowProcW(hwnd, WM_CLOSE, 0, 0), 0);
    // 0xBEEF is the default procedure's handle; even called directly, it answers 0 for a window
    // that is gone.
    EXPECT_EQ(CallWindowProcW(reinterpret_cast<WNDPROC>(LONG_PTR{0xBEEF}), hwnd, WM_CLOSE, 0, 0), 0);
    InputProbe::Drain();  // the notification is served: nobody is called
    EXPECT_EQ(InputProbe::Take(hwnd), std::vector<Seen>{});

    // A post to a window that is gone becomes a message for the thread given (0: the default
    // queue), without a window.
    EXPECT_EQ(PostMessageA(hwnd, WM_APP_, 5, 0), 1);
    MSG msg{};
    // The thread's own queue stays empty, because PostMessageA gave no thread and the message went
    // to the default queue, read directly below. PostMessage_Core with a thread id puts it in that
    // thread's queue instead.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(VRK::s_defaultMessageQueue.GetNext(&msg, nullptr, 0, 0, true));
    EXPECT_EQ(msg.message, WM_APP_);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(PostMessage_Core(GetCurrentThreadId(), hwnd, WM_APP_, 6, 0, false), 1);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 6u);

    // Broadcasts reach only windows with an SDL window.
    HWND_Mac bare(nullptr, nullptr, false, 0, 0);
    // The bare window has no SDL window, so nobody is reached and the answer is 0. This relies on
    // windows of earlier tests being gone, which TearDown sees to.
    EXPECT_EQ(PostMessageA(HWND_BROADCAST, WM_APP_, 0, 0), 0);
    EXPECT_EQ(SendMessageA(HWND_BROADCAST, WM_APP_, 0, 0), 0);
}

TEST_F(Messages, NotifyRunsAtTheNextPeek)
{
    HWND_Mac* window = InputProbe::MakeWindow(false, 64, 64, 0, 0);
    EXPECT_EQ(SendNotifyMessageA(window->Handle(), WM_APP_, 1, 2), 1);
    // A notification waits even when the window belongs to the calling thread: the call has
    // returned 1, but the procedure has not run yet.
    EXPECT_EQ(InputProbe::Take(window->Handle()), std::vector<Seen>{});
    MSG msg;
    // The peek runs the waiting notification but still answers false, since a sent message is
    // handled inside the call and never returned as a queue entry.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(InputProbe::Take(window->Handle()), (std::vector<Seen>{{WM_APP_, 1, 2}}));
    // A send to a window of the calling thread is handled at once.
    EXPECT_EQ(SendMessageA(window->Handle(), WM_APP_, 3, 4), 0);
    EXPECT_EQ(InputProbe::Take(window->Handle()), (std::vector<Seen>{{WM_APP_, 3, 4}}));
}

// ---- Two emulated threads ----

struct Peer {
    HWND mine = nullptr;   // the peer thread's window
    HWND other = nullptr;  // the game thread's window
    std::promise<void> ready;
    std::promise<DWORD> done;
    std::atomic<DWORD> threadOfGameProc{0};
    std::atomic<DWORD> threadOfPeerProc{0};
    std::atomic<pid_t> kernelId{0};
    double blockedCpuMs = -1.0;
};
Peer* sPeer = nullptr;

// Processor time of the calling thread, not elapsed time: a sleeping thread gains almost none, a
// spinning one keeps gaining. A thread can measure only itself with it.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Runs on the peer thread. Two of its messages send back to the game thread's window before
// answering, so they finish only if that thread serves sends while it waits itself. For WM_APP_ +
// 1 with wParam 3 it sends 30, gets 35 from GameProc and returns 36.
LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    sPeer->threadOfPeerProc = GetCurrentThreadId();
    switch (message) {
    case WM_APP_ + 1:  // asks the game thread's window, which must answer while its thread waits
        return SendMessageW(sPeer->other, WM_APP_ + 2, wParam * 10, 0) + 1;
    case WM_APP_ + 3:  // a send the other way, while the game thread may be sending to us
        return SendMessageW(sPeer->other, WM_APP_ + 4, wParam, 0);
    case WM_APP_ + 5:
        return static_cast<LRESULT>(wParam) * 2;
    case WM_DESTROY:
        // Ends the GetMessageW loop of PeerThread once its window is destroyed.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Answers with a different offset for each message, so a result shows which path it took: 7 sent
// by way of WM_APP_ + 3 comes back as 1007.
LRESULT CALLBACK GameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    sPeer->threadOfGameProc = GetCurrentThreadId();
    switch (message) {
    case WM_APP_ + 2: return static_cast<LRESULT>(wParam) + 5;
    case WM_APP_ + 4: return static_cast<LRESULT>(wParam) + 1000;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

WNDCLASSEXW sPeerClass{sizeof(WNDCLASSEXW), 0, PeerProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, L"P", nullptr};
WNDCLASSEXW sGameClass{sizeof(WNDCLASSEXW), 0, GameProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, L"G", nullptr};

DWORD WINAPI PeerThread(void*)
{
    // Made on this thread so that messages to the window are handled here and not on the game
    // thread.
    auto* window = new HWND_Mac(nullptr, &sPeerClass, true, 32, 32);
    sPeer->mine = window->Handle();
    // The first wait: nothing arrives for a while; the thread must sleep, not spin.
    sPeer->kernelId = QvTest::KernelThreadId();
    // Must follow the writes of mine and kernelId, as the game thread reads both as soon as this
    // is set.
    sPeer->ready.set_value();
    MSG msg;
    const double before = ThreadCpuMs();
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    sPeer->blockedCpuMs = ThreadCpuMs() - before;
    while (got) {
        DispatchMessageW(&msg);
        got = GetMessageW(&msg, nullptr, 0, 0);
    }
    // The last use of sPeer on this thread; the game thread clears it after done is ready.
    sPeer->done.set_value(GetCurrentThreadId());
    return 0;
}

TEST_F(Messages, SendsBetweenTwoThreadsBothWays)
{
    Peer peer;
    // Set before either window exists, because both procedures write through it for every message
    // they get.
    sPeer = &peer;
    HWND_Mac game(nullptr, &sGameClass, true, 32, 32);
    peer.other = game.Handle();
    DWORD peerId = 0;
    ASSERT_NE(CreateThread(nullptr, 0, PeerThread, nullptr, 0, &peerId), nullptr);
    peer.ready.get_future().wait();
    // Nothing has arrived for the peer: it sleeps in its first wait rather than spin.
    EXPECT_TRUE(QvTest::Eventually([&] { return QvTest::IsAsleep(peer.kernelId); }));

    // A send to the peer whose procedure sends back to us while we wait.
    EXPECT_EQ(SendMessageW(peer.mine, WM_APP_ + 1, 3, 0), 36);
    // Each procedure ran on the thread that made its window, whichever thread did the sending.
    EXPECT_EQ(peer.threadOfPeerProc.load(), peerId);
    EXPECT_EQ(peer.threadOfGameProc.load(), GetCurrentThreadId());
    EXPECT_LT(peer.blockedCpuMs, 100.0) << "GetMessageW spun while nothing arrived";

    // Both threads send to each other at the same time, many times over.
    for (int i = 0; i < 50; ++i) {
        // The post makes the peer send to this thread while this thread may be waiting for the
        // answer to its own send below. Whichever the peer handles first, neither side may block
        // the other, and i = 49 must still give 98.
        PostMessageA(peer.mine, WM_APP_ + 3, i, 0);
        EXPECT_EQ(SendMessageW(peer.mine, WM_APP_ + 5, i, 0), 2 * i);
    }
    EXPECT_EQ(SendMessageA(peer.mine, WM_APP_ + 3, 7, 0), 1007);

    // The peer may still be sending to us: keep serving while it closes.
    auto done = peer.done.get_future();
    // The default procedure turns this into the window's destruction, whose WM_DESTROY posts the
    // quit that ends the peer's loop.
    PostMessageA(peer.mine, WM_CLOSE, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Blocking on done alone could hang, since posts from the loop above may still make the peer
    // send here and wait for an answer. The deadline turns a hang into a failed assertion.
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        // Called for its side effect of serving sends from the peer; PM_NOREMOVE leaves queued
        // messages for the Drain below.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    ASSERT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(done.get(), peerId);
    EXPECT_EQ(HWND_Mac::FromHandle(peer.mine), nullptr);
    InputProbe::Drain();
    sPeer = nullptr;
}

}  // namespace
