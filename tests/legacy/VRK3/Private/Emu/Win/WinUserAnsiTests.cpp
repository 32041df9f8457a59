// The legacy program's ANSI message and class calls, over windows of SDL's offscreen driver made
// inside the running application: class registration and atoms, the style and place a window is
// made with, registered window messages, ANSI dispatch with a character message converted, and
// GetMessageA's quit and wait.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr UINT kAnswer = 0x8123;  // a private message the recording procedure answers with 77

struct Seen {
    UINT message;
    WPARAM wParam;
    std::string createClass;  // WM_CREATE: the class name the procedure was given
    std::string createTitle;
};
std::vector<Seen> sSeen;  // the game thread's, like the windows

LRESULT CALLBACK RecordA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Seen seen{message, wParam, {}, {}};
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        seen.createClass = reinterpret_cast<uintptr_t>(cs->lpszClass) > 0xFFFF ? cs->lpszClass : "#atom";
        seen.createTitle = cs->lpszName != nullptr ? cs->lpszName : "";
    }
    sSeen.push_back(seen);
    if (message == kAnswer)
        return 77;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK OtherA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

WNDCLASSEXA ClassEx(const char* name, WNDPROC proc, int extra)
{
    return WNDCLASSEXA{sizeof(WNDCLASSEXA), 0, proc, 0, extra, nullptr, nullptr, nullptr, nullptr, nullptr, name,
                       nullptr};
}

class AnsiCalls : public ::testing::Test {
protected:
    void SetUp() override { sSeen.clear(); }
    void TearDown() override
    {
        InputProbe::DestroyAllWindows();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        sSeen.clear();
    }
    // A window of the recording ANSI class (registered once per process).
    HWND MakeRecordingWindow()
    {
        static const ATOM atom = [] {
            const WNDCLASSEXA wc = ClassEx("LegacyRecording", RecordA, 8);
            return RegisterClassExA(&wc);
        }();
        EXPECT_NE(atom, 0);
        return CreateWindowExA(0, "LegacyRecording", "recording", 0, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(AnsiCalls, ClassesTakeTheNextAtomEveryTime)
{
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // One counter for ANSI and wide registrations; a repeated name takes a new atom too and its
    // record takes the new fields.
    const WNDCLASSEXA first = ClassEx("LegacyFirst", RecordA, 4);
    const WNDCLASSA second{0, RecordA, 0, 12, nullptr, nullptr, nullptr, nullptr, nullptr, "LegacySecond"};
    const WNDCLASSEXA again = ClassEx("LegacyFirst", OtherA, 16);
    const WNDCLASSEXW wide{sizeof(WNDCLASSEXW), 0, DefWindowProcW, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                           L"LegacyWide", nullptr};
    const ATOM a = RegisterClassExA(&first);
    ASSERT_NE(a, 0);
    const struct {
        const char* what;
        ATOM atom;
        ATOM expected;
    } cases[] = {
        {"RegisterClassA", RegisterClassA(&second), static_cast<ATOM>(a + 1)},
        {"the same name again", RegisterClassExA(&again), static_cast<ATOM>(a + 2)},
        {"a wide class between", RegisterClassExW(&wide), static_cast<ATOM>(a + 3)},
        {"the same name a third time", RegisterClassExA(&first), static_cast<ATOM>(a + 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.atom, c.expected) << c.what;

    WNDCLASSEXW* record = _FindWindowClassExA("LegacyFirst");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->lpfnWndProc, RecordA);  // the last registration's fields
    EXPECT_EQ(record->cbWndExtra, 4);
    ASSERT_NE(record->lpszClassName, nullptr);
    EXPECT_EQ(std::wstring(record->lpszClassName), L"LegacyFirst");
    EXPECT_EQ(_FindWindowClassExA("LegacySecond")->cbWndExtra, 12);
    EXPECT_EQ(_FindWindowClassExA("legacyfirst"), nullptr);  // names compare with case
    for (ATOM atom : {a, static_cast<ATOM>(a + 2), static_cast<ATOM>(a + 4)}) {
        VRKWindowClassAtom* entry = VRKFindWindowClassAtom(reinterpret_cast<const void*>(uintptr_t{atom}));
        ASSERT_NE(entry, nullptr) << atom;
        EXPECT_EQ(entry->unicode, 0);
        EXPECT_EQ(entry->windowClass, record);
    }
    EXPECT_EQ(VRKFindWindowClassAtom(reinterpret_cast<const void*>(uintptr_t{static_cast<ATOM>(a + 3)}))->unicode, 1);
}

TEST_F(AnsiCalls, CreateWindowExAFindsTheClassByItsAnsiName)
{
    const WNDCLASSEXA wc = ClassEx("LegacyMade", RecordA, 8);
    const ATOM atom = RegisterClassExA(&wc);
    ASSERT_NE(atom, 0);
    HWND byName = CreateWindowExA(0, "LegacyMade", "Titled", 0, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(byName, nullptr);
    HWND_Mac* window = HWND_Mac::FromHandle(byName);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowClass, _FindWindowClassExA("LegacyMade"));
    EXPECT_FALSE(window->IsUnicode());
    ASSERT_FALSE(sSeen.empty());
    EXPECT_EQ(sSeen.front().message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(sSeen.front().createClass, "LegacyMade");
    EXPECT_EQ(sSeen.front().createTitle, "Titled");
    // The window longs of an ANSI window: its extra bytes and its ANSI procedure.
    EXPECT_EQ(SetWindowLongA(byName, 4, 0x1234), 0);
    EXPECT_EQ(GetWindowLongA(byName, 4), 0x1234);

    HWND byAtom = CreateWindowExA(0, reinterpret_cast<LPCSTR>(uintptr_t{atom}), nullptr, 0, 0, 0, 32, 32, nullptr,
                                  nullptr, nullptr, nullptr);
    EXPECT_NE(byAtom, nullptr);
    EXPECT_EQ(CreateWindowExA(0, "LegacyNeverRegistered", "x", 0, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

// The ANSI creation keeps the window's own style and place, which the legacy window procedure and
// cursor clip read back; the wide creation of the same class keeps the class style at the display's
// origin, as the current program has it.
TEST_F(AnsiCalls, CreateWindowExAKeepsTheStyleAndPlaceAsSet)
{
    WNDCLASSEXA wc = ClassEx("LegacyStyled", RecordA, 0);
    wc.style = 11;
    ASSERT_NE(RegisterClassExA(&wc), 0);
    int x0 = 0, y0 = 0;
    VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
    const struct {
        const char* what;
        DWORD exStyle, style;
        int x, y;
        int left, top;  // the window rectangle's corner
    } cases[] = {
        {"windowed", 0x40000, 0xCA0000, x0 + 30, y0 + 40, x0 + 30, y0 + 40},
        {"pop-up", 0x40008, 0x80000000, x0, y0, x0, y0},
        {"the default place", 0, 0xCA0000, CW_USEDEFAULT, 0, x0, y0},
    };
    for (const auto& c : cases) {
        HWND hwnd = CreateWindowExA(c.exStyle, "LegacyStyled", c.what, c.style, c.x, c.y, 64, 48, nullptr, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr) << c.what;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), c.style) << c.what;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)), c.exStyle) << c.what;
        RECT rect{};
        ASSERT_TRUE(GetWindowRect(hwnd, &rect));
        EXPECT_EQ(rect.left, c.left) << c.what;
        EXPECT_EQ(rect.top, c.top) << c.what;
        EXPECT_EQ(rect.right - rect.left, 64) << c.what;
        DestroyWindow(hwnd);
    }
    HWND wide = CreateWindowExW(0x40000, L"LegacyStyled", L"wide", 0xCA0000, x0 + 30, y0 + 40, 64, 48, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(GetWindowLongW(wide, GWL_STYLE), 11);
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(wide, &rect));
    EXPECT_EQ(rect.left, x0);
    EXPECT_EQ(rect.top, y0);
}

TEST_F(AnsiCalls, RegisteredWindowMessages)
{
    // The first name of the process gets 0xC000; an equal name its number, another case a new one.
    EXPECT_EQ(RegisterWindowMessageA("QvLegacyPing"), 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("QvLegacyPong"), 0xC001u);
    EXPECT_EQ(RegisterWindowMessageA("QvLegacyPing"), 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("qvlegacyping"), 0xC002u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
    // Up to 16383 names (the last number 0xFFFF); then 0 for a new name, old names keep theirs.
    UINT last = 0;
    for (int i = 3; i < 16383; ++i)
        last = RegisterWindowMessageA(("QvLegacyName" + std::to_string(i)).c_str());
    EXPECT_EQ(last, 0xFFFEu + 0u);
    EXPECT_EQ(RegisterWindowMessageA("QvLegacyLast"), 0u);
    EXPECT_EQ(RegisterWindowMessageA("QvLegacyPong"), 0xC001u);
    EXPECT_EQ(RegisterWindowMessageA("QvLegacyName16382"), 0xFFFEu);
}

TEST_F(AnsiCalls, AnsiDispatchConvertsCharacterMessages)
{
    HWND hwnd = MakeRecordingWindow();
    ASSERT_NE(hwnd, nullptr);
    sSeen.clear();

    // A character message posted wide reads as ANSI through PeekMessageA (the euro sign is byte
    // 0x80 in the ANSI code page) and as it was through PeekMessageW.
    const WPARAM euro = 0x20AC;
    ASSERT_TRUE(PostMessageA(hwnd, WM_SYSCHAR, euro, 1));
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, euro);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCHAR));
    EXPECT_EQ(msg.wParam, WPARAM{0x80});
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    ASSERT_EQ(sSeen.size(), 1u);
    EXPECT_EQ(sSeen[0].message, static_cast<UINT>(WM_SYSCHAR));
    EXPECT_EQ(sSeen[0].wParam, WPARAM{0x80});
    // Other messages pass as they are.
    ASSERT_TRUE(PostMessageA(hwnd, kAnswer, 0x20AC, 0));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, kAnswer, kAnswer, PM_REMOVE));
    EXPECT_EQ(msg.wParam, euro);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, kAnswer, kAnswer, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));

    // Dispatch: nothing for no message, no window or a window not in the list; the procedure's
    // result otherwise.
    HWND gone = MakeRecordingWindow();
    ASSERT_TRUE(DestroyWindow(gone));
    const struct {
        const char* what;
        const MSG* msg;
        LRESULT result;
    } cases[] = {
        {"null message", nullptr, 0},
        {"null window", new MSG{nullptr, kAnswer, 0, 0, 0, {0, 0}}, 0},
        {"destroyed window", new MSG{gone, kAnswer, 0, 0, 0, {0, 0}}, 0},
        {"live window", new MSG{hwnd, kAnswer, 0, 0, 0, {0, 0}}, 77},
    };
    for (const auto& c : cases) {
        sSeen.clear();
        EXPECT_EQ(DispatchMessageA(c.msg), c.result) << c.what;
        EXPECT_EQ(sSeen.size(), c.result != 0 ? 1u : 0u) << c.what;
        delete c.msg;
    }
    // A wide procedure reached through DispatchMessageA gets the character widened again.
    HWND_Mac* wideWindow = InputProbe::MakeWindow(true, 64, 48, 0, 0);
    InputProbe::Take(wideWindow->Handle());
    const MSG toWide{wideWindow->Handle(), WM_SYSCHAR, 0x80, 1, 0, {0, 0}};
    DispatchMessageA(&toWide);
    EXPECT_EQ(InputProbe::Take(wideWindow->Handle()), (std::vector<InputProbe::Seen>{{WM_SYSCHAR, 0x20AC, 1}}));
    // A window whose procedure was taken away answers 0.
    SetWindowLongA(hwnd, GWL_WNDPROC, 0);
    const MSG noProc{hwnd, kAnswer, 0, 0, 0, {0, 0}};
    sSeen.clear();
    EXPECT_EQ(DispatchMessageA(&noProc), 0);
    EXPECT_TRUE(sSeen.empty());
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST_F(AnsiCalls, GetMessageAEndsOnQuitAndWaitsWithoutSpinning)
{
    HWND hwnd = MakeRecordingWindow();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(PostMessageA(hwnd, WM_SYSCHAR, 0x20AC, 0));
    PostQuitMessage(3);
    // Posted messages of the window's making may be queued too: each read names its range (a
    // quit is read whatever the range).
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, nullptr, WM_SYSCHAR, WM_SYSCHAR), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCHAR));
    EXPECT_EQ(msg.wParam, WPARAM{0x80});
    EXPECT_EQ(GetMessageA(&msg, nullptr, kAnswer, kAnswer), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM{3});
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), 0);

    // An empty queue: the call sleeps until another thread posts, rather than burning the
    // processor for the time it waits.
    std::thread poster([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PostMessageA(hwnd, kAnswer, 5, 0);
    });
    const double before = ThreadCpuSeconds();
    EXPECT_EQ(GetMessageA(&msg, nullptr, kAnswer, kAnswer), 1);
    const double used = ThreadCpuSeconds() - before;
    poster.join();
    EXPECT_EQ(msg.message, kAnswer);
    EXPECT_EQ(msg.wParam, WPARAM{5});
    EXPECT_LT(used, 0.1) << "GetMessageA used the processor while it waited";
}

}  // namespace
