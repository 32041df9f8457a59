// SDL events pushed into the running application and the Windows messages its window procedures
// receive.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"

namespace {

using InputProbe::Seen;
using Seq = std::vector<Seen>;

LPARAM Pack(int x, int y) { return static_cast<LONG>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }
WPARAM High(int value) { return static_cast<WPARAM>(static_cast<uint16_t>(value)) << 16; }

class Translator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 1280 x 720 logical window shown in 640 x 360 points: two logical units per point.
        mWindow = InputProbe::MakeWindow(true, 1280, 720, 640, 360);
        mHwnd = mWindow->Handle();
        mId = SDL_GetWindowID(mWindow->window);
        SDL_GetWindowPosition(mWindow->window, &mWx, &mWy);
        ClipCursor(nullptr);
        InputProbe::Pump();
        InputProbe::Take(mHwnd);
    }
    void TearDown() override
    {
        InputProbe::DestroyAllWindows();
        InputProbe::Pump();
    }

    Seq After(const SDL_Event& event, HWND hwnd = nullptr)
    {
        InputProbe::Push(event);
        InputProbe::Pump();
        return InputProbe::Take(hwnd != nullptr ? hwnd : mHwnd);
    }
    SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = mId;
        e.key.repeat = repeat;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event Motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = mId;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    SDL_Event Button(bool down, int button, int clicks = 1, Uint32 windowID = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowID != 0 ? windowID : mId;
        e.button.button = static_cast<Uint8>(button);
        e.button.clicks = static_cast<Uint8>(clicks);
        return e;
    }
    SDL_Event Window(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = mId;
        e.window.event = what;
        return e;
    }

    HWND_Mac* mWindow = nullptr;
    HWND mHwnd = nullptr;
    Uint32 mId = 0;
    int mWx = 0;
    int mWy = 0;
};

TEST_F(Translator, Keys)
{
    const struct {
        const char* what;
        SDL_Event event;
        Seq messages;
    } cases[] = {
        {"A down", Key(SDL_KEYDOWN, SDL_SCANCODE_A, 'a'), {{WM_KEYDOWN, 0x41, 0x001E0001}}},
        {"A repeated", Key(SDL_KEYDOWN, SDL_SCANCODE_A, 'a', 1), {{WM_KEYDOWN, 0x41, 0x401E0001}}},
        {"A up", Key(SDL_KEYUP, SDL_SCANCODE_A, 'a'), {{WM_KEYUP, 0x41, static_cast<LONG>(0xC01E0001)}}},
        {"right Shift: the generic virtual key", Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT),
         {{WM_KEYDOWN, VK_SHIFT, 0x00360001}}},
        {"keypad Enter: extended", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
         {{WM_KEYDOWN, VK_RETURN, 0x011C0001}}},
        {"Backspace: a character through TranslateMessage", Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
         {{WM_KEYDOWN, VK_BACK, 0x000E0001}, {WM_CHAR, VK_BACK, 0x000E0001}}},
        {"unknown key code", Key(SDL_KEYDOWN, SDL_SCANCODE_A, 0x12345), {}},
        {"no Windows scan code", Key(SDL_KEYDOWN, SDL_SCANCODE_MUTE, SDLK_MUTE), {}},
        {"scan code out of range", Key(SDL_KEYDOWN, static_cast<SDL_Scancode>(600), 'a'), {}},
        {"scan code negative", Key(SDL_KEYDOWN, static_cast<SDL_Scancode>(-3), 'a'), {}},
    };
    for (const auto& c : cases) {
        const Seq got = After(c.event);
        EXPECT_EQ(got, c.messages) << c.what << ": " << InputProbe::Describe(got);
    }
    SDL_Event elsewhere = Key(SDL_KEYDOWN, SDL_SCANCODE_A, 'a');
    elsewhere.key.windowID = 9999;
    EXPECT_EQ(After(elsewhere), Seq{});
}

TEST_F(Translator, TextAsUtf16UnitsOrAnsiBytes)
{
    HWND_Mac* ansi = InputProbe::MakeWindow(false, 64, 64, 64, 64);
    const Uint32 ansiId = SDL_GetWindowID(ansi->window);
    After(Key(SDL_KEYDOWN, SDL_SCANCODE_E, 'e'));
    const LPARAM lastDown = 0x00120001;
    const struct {
        bool wide;
        const char* text;
        Seq messages;
    } cases[] = {
        {true, "\xC3\xA9", {{WM_CHAR, 0xE9, lastDown}}},
        {true, "\xF0\x9F\x98\x80", {{WM_CHAR, 0xD83D, lastDown}, {WM_CHAR, 0xDE00, lastDown}}},  // U+1F600
        {true, "ab", {{WM_CHAR, 'a', lastDown}, {WM_CHAR, 'b', lastDown}}},
        {true, "\xFF\xFE", {}},  // not UTF-8: dropped
        {false, "\xC3\xA9", {{WM_CHAR, 0xE9, 1}}},
        {false, "\xE2\x82\xAC" "a", {{WM_CHAR, 0x80, 1}, {WM_CHAR, 'a', 1}}},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = c.wide ? mId : ansiId;
        std::strcpy(e.text.text, c.text);
        const HWND target = c.wide ? mHwnd : ansi->Handle();
        const Seq got = After(e, target);
        EXPECT_EQ(got, c.messages) << c.text << ": " << InputProbe::Describe(got);
    }
}

TEST_F(Translator, ButtonsDoubleClicksAndWheels)
{
    // The position is the logical one: (100, 50) in the window's points is (200, 100).
    EXPECT_EQ(After(Motion(100, 50)), (Seq{{WM_MOUSEMOVE, 0, Pack(200, 100)},
                                           {WM_SETCURSOR, reinterpret_cast<WPARAM>(mHwnd), HTCLIENT}}));
    const LPARAM at = Pack(200, 100);
    const struct {
        const char* what;
        SDL_Event event;
        Seq messages;
    } cases[] = {
        {"down", Button(true, SDL_BUTTON_LEFT), {{WM_LBUTTONDOWN, MK_LBUTTON, at}}},
        {"up", Button(false, SDL_BUTTON_LEFT), {{WM_LBUTTONUP, 0, at}}},
        {"second press", Button(true, SDL_BUTTON_LEFT, 2), {{WM_LBUTTONDBLCLK, MK_LBUTTON, at}}},
        {"second release", Button(false, SDL_BUTTON_LEFT, 2), {{WM_LBUTTONUP, 0, at}}},
        {"third press", Button(true, SDL_BUTTON_LEFT, 3), {{WM_LBUTTONDOWN, MK_LBUTTON, at}}},
        {"middle while left held", Button(true, SDL_BUTTON_MIDDLE), {{WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, at}}},
        {"middle double", Button(true, SDL_BUTTON_MIDDLE, 2), {{WM_MBUTTONDBLCLK, MK_LBUTTON | MK_MBUTTON, at}}},
        {"middle up", Button(false, SDL_BUTTON_MIDDLE), {{WM_MBUTTONUP, MK_LBUTTON, at}}},
        {"third release", Button(false, SDL_BUTTON_LEFT, 3), {{WM_LBUTTONUP, 0, at}}},
        {"X1", Button(true, SDL_BUTTON_X1), {{WM_XBUTTONDOWN, MK_XBUTTON1 | High(XBUTTON1), at}}},
        {"X2 double", Button(true, SDL_BUTTON_X2, 2),
         {{WM_XBUTTONDBLCLK, MK_XBUTTON1 | MK_XBUTTON2 | High(XBUTTON2), at}}},
        {"X1 up", Button(false, SDL_BUTTON_X1), {{WM_XBUTTONUP, MK_XBUTTON2 | High(XBUTTON1), at}}},
        {"X2 up", Button(false, SDL_BUTTON_X2), {{WM_XBUTTONUP, High(XBUTTON2), at}}},
        {"button 9", Button(true, 9), {}},
        {"button 200", Button(true, 200), {}},
        {"button 0: dropped by the filter", Button(true, 0), {}},
        {"no window and no focus window", Button(true, SDL_BUTTON_LEFT, 1, 9999), {}},
    };
    for (const auto& c : cases) {
        const Seq got = After(c.event);
        EXPECT_EQ(got, c.messages) << c.what << ": " << InputProbe::Describe(got);
    }
    // Button 9 and 200 went down and stay out of the flags; Shift and Control come from the keys.
    After(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, KMOD_LSHIFT | KMOD_RCTRL));
    EXPECT_EQ(After(Button(true, SDL_BUTTON_RIGHT)), (Seq{{WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, at}}));
    EXPECT_EQ(After(Button(false, SDL_BUTTON_RIGHT, 2)), (Seq{{WM_RBUTTONUP, MK_SHIFT | MK_CONTROL, at}}));
    After(Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 0));

    // Wheels carry the logical screen position; the horizontal one comes first.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = mId;
    wheel.wheel.x = 1;
    wheel.wheel.y = -1;
    EXPECT_EQ(After(wheel), (Seq{{WM_MOUSEHWHEEL, High(120), Pack(200, 100)}, {WM_MOUSEWHEEL, High(-120), Pack(200, 100)}}));
    wheel.wheel.x = 0;
    wheel.wheel.y = 2;
    EXPECT_EQ(After(wheel), (Seq{{WM_MOUSEWHEEL, High(240), Pack(200, 100)}}));
    wheel.wheel.y = 0;
    EXPECT_EQ(After(wheel), Seq{});
}

TEST_F(Translator, MotionIsKeptInsideTheClip)
{
    int x = 0;
    int y = 0;
    const RECT clip{0, 0, 300, 200};
    ClipCursor(&clip);
    const struct {
        int px, py;        // window position in points
        int lx, ly;        // logical position reported
        int physX, physY;  // physical position afterwards, relative to the window
    } cases[] = {
        {100, 50, 200, 100, 100, 50},
        {400, 300, 299, 199, 150, 100},  // right and bottom edge: last column and row; pulled back
        {-10, -10, 0, 0, 0, 0},
        {149, 40, 298, 80, 149, 40},
        {150, 40, 299, 80, 150, 40},  // 300 is outside: the last column
    };
    for (const auto& c : cases) {
        EXPECT_EQ(After(Motion(c.px, c.py)).front(), (Seen{WM_MOUSEMOVE, 0, Pack(c.lx, c.ly)})) << c.px << "," << c.py;
        MSG_Mac::GetMouseLogical(x, y);
        EXPECT_EQ(x, c.lx);
        EXPECT_EQ(y, c.ly);
        MSG_Mac::GetMousePhysical(x, y);
        EXPECT_EQ(x, mWx + c.physX);
        EXPECT_EQ(y, mWy + c.physY);
    }
    // A clip partly outside every display is cut to them; setting it moves the mouse inside.
    const RECT partly{-100, -100, 50, 40};
    ClipCursor(&partly);
    MSG_Mac::GetMouseLogical(x, y);
    EXPECT_EQ(x, 49);
    EXPECT_EQ(y, 39);
    EXPECT_EQ(After(Motion(400, 300)).front(), (Seen{WM_MOUSEMOVE, 0, Pack(49, 39)}));
    // Released: the whole desktop again.
    ClipCursor(nullptr);
    EXPECT_EQ(After(Motion(400, 300)).front(), (Seen{WM_MOUSEMOVE, 0, Pack(800, 600)}));
    // Messages carry the position and the time.
    PostMessageA(mHwnd, 0x8000, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.pt.x, 800);
    EXPECT_EQ(msg.pt.y, 600);
    EXPECT_GT(msg.time, 0u);
    // Moving the mouse needs a keyboard-focus window; there is none here.
    EXPECT_EQ(SetCursorPos(10, 10), 0);
}

// The game thread changes a window's coordinate transform (UpdateL2P after a resize) and makes
// new windows while the main thread translates mouse motion over them: a window is found only once
// it is complete, and each motion is converted with one whole transform, the old or the new.
TEST_F(Translator, MotionWhileWindowsAreMadeAndResized)
{
    // Point (100, 50) is logical (200, 100) in the 640 x 360 window, (100, 50) at 1280 x 720.
    const LPARAM small = Pack(200, 100);
    const LPARAM large = Pack(100, 50);
    std::atomic<Uint32> newest{0};  // the window being made, whose motion is translated meanwhile
    std::atomic<bool> moving{true};
    std::thread mouse([&] {
        for (int i = 0; i < 300; ++i) {
            InputProbe::Push(Motion(100, 50));
            SDL_Event made = Motion(10, 10);
            made.motion.windowID = newest.load();
            InputProbe::Push(made);
            InputProbe::OnMain([] { Corvask::Corvask_AppMac::Inst().ProcessEvents(); });
        }
        moving = false;
    });
    int rounds = 0;
    while (moving.load()) {
        const bool large = rounds % 2 == 0;
        VRK::SDL::Internal::SetWindowSize(mWindow->window, large ? 1280 : 640, large ? 720 : 360);
        mWindow->UpdateL2P();
        // SDL numbers windows one after the other: motion for the next one is queued before it
        // exists, so the translator meets it as soon as SDL knows it.
        const Uint32 next = SDL_GetWindowID(mWindow->window) + 1 + static_cast<Uint32>(rounds);
        newest = next;
        HWND_Mac* made = InputProbe::MakeWindow(rounds % 3 != 0, 64, 48, 32, 24);
        EXPECT_EQ(SDL_GetWindowID(made->window), next) << "the motion went to another window";
        DestroyWindow(made->Handle());
        ++rounds;
    }
    mouse.join();
    InputProbe::Drain();
    const Seq moves = InputProbe::TakeOnly(mHwnd, {WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    for (const Seen& move : moves)
        EXPECT_TRUE(move.lParam == small || move.lParam == large) << InputProbe::Describe({move});
    EXPECT_GT(rounds, 0);
}

TEST_F(Translator, FocusAndActivation)
{
    const struct {
        const char* what;
        Uint8 event;
        Seq messages;
    } cases[] = {
        {"first focus: the application becomes active",
         SDL_WINDOWEVENT_FOCUS_GAINED,
         {{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}},
        {"focus lost with no window of ours focused: the application goes inactive",
         SDL_WINDOWEVENT_FOCUS_LOST,
         {{WM_KILLFOCUS, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 0, 0}}},
        {"back", SDL_WINDOWEVENT_FOCUS_GAINED, {{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}},
        {"shown, moved, resized: nothing", SDL_WINDOWEVENT_SHOWN, {}},
        {"moved", SDL_WINDOWEVENT_MOVED, {}},
        {"enter", SDL_WINDOWEVENT_ENTER, {}},
        {"close", SDL_WINDOWEVENT_CLOSE, {{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}},
    };
    for (const auto& c : cases) {
        const Seq got = After(Window(c.event));
        EXPECT_EQ(got, c.messages) << c.what << ": " << InputProbe::Describe(got);
    }
    EXPECT_EQ(HWND_Mac::FromHandle(mHwnd), nullptr);
}

TEST_F(Translator, QuitClosesEveryWindowTheWindowsWay)
{
    HWND_Mac* second = InputProbe::MakeWindow(false, 64, 64, 64, 64);
    const HWND secondHwnd = second->Handle();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    InputProbe::Push(quit);
    InputProbe::Pump();
    const Seq chain{{WM_NCLBUTTONDOWN, HTCLOSE, 0}, {WM_SYSCOMMAND, SC_CLOSE, -1}, {WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}};
    EXPECT_EQ(InputProbe::Take(mHwnd), chain);
    EXPECT_EQ(InputProbe::Take(secondHwnd), chain);
    EXPECT_TRUE(HWND_Mac::All().empty());
}

TEST(TranslatorQuit, WithoutAWindowTheProgramEnds)
{
    const QvTest::ProcessResult result =
        QvTest::Run("/proc/self/exe", {"porting_input_tests"}, {{"QV_INPUT_PROBE", "quit-without-window"}});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output.find("still-running"), std::string::npos);
}

// ---- Under X11 (Xvfb): real keyboard focus moving between our windows and away ----

struct Xlib {
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    int (*setInputFocus)(void*, unsigned long, int, unsigned long) =
        handle ? reinterpret_cast<int (*)(void*, unsigned long, int, unsigned long)>(dlsym(handle, "XSetInputFocus"))
               : nullptr;
    int (*sync)(void*, int) = handle ? reinterpret_cast<int (*)(void*, int)>(dlsym(handle, "XSync")) : nullptr;
};

// Gives the X keyboard focus to `window` (null: to no window of ours) and lets SDL see it.
void FocusX11(SDL_Window* anyWindow, SDL_Window* window)
{
    static Xlib x;
    ASSERT_NE(x.setInputFocus, nullptr);
    InputProbe::OnMain([&] {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(window != nullptr ? window : anyWindow, &info);
        const unsigned long target = window != nullptr ? info.info.x11.window : 1;  // 1: PointerRoot
        x.setInputFocus(info.info.x11.display, target, 2 /* RevertToParent */, 0);
        x.sync(info.info.x11.display, 0);
    });
    const SDL_Window* wanted = window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    SDL_Window* now = nullptr;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        InputProbe::OnMain([&] {
            Corvask::Corvask_AppMac::Inst().ProcessEvents();
            now = SDL_GetKeyboardFocus();
        });
    } while (now != wanted && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(now, wanted);
    InputProbe::Drain();
}

TEST(X11Focus, BetweenOurWindowsAndAway)
{
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        GTEST_SKIP() << "needs SDL's x11 driver";
    HWND_Mac* a = InputProbe::MakeWindow(true, 200, 100, 200, 100);
    HWND_Mac* b = InputProbe::MakeWindow(true, 200, 100, 200, 100);
    const std::vector<UINT> focus{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};
    // The X server may report a window losing and at once regaining the focus while it settles;
    // such a bounce inside our windows is passed on faithfully and left out of the comparison.
    const Seq bounce{{WM_KILLFOCUS, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}};
    auto seen = [&](HWND_Mac* w) {
        Seq got = InputProbe::TakeOnly(w->Handle(), focus);
        for (auto it = std::search(got.begin(), got.end(), bounce.begin(), bounce.end()); it != got.end();
             it = std::search(got.begin(), got.end(), bounce.begin(), bounce.end()))
            got.erase(it, it + static_cast<long>(bounce.size()));
        return got;
    };

    // A window is made centred, where the X server's pointer-root focus may hand it the focus
    // before it moves away: start with the focus outside our windows.
    FocusX11(a->window, nullptr);
    InputProbe::Take(a->Handle());
    InputProbe::Take(b->Handle());
    FocusX11(a->window, a->window);
    EXPECT_EQ(seen(a), (Seq{{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}));
    EXPECT_EQ(HWND_Mac::GetKeyFocus(), a);

    FocusX11(a->window, b->window);
    EXPECT_EQ(seen(a), (Seq{{WM_KILLFOCUS, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}}));
    EXPECT_EQ(seen(b), (Seq{{WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}));

    FocusX11(a->window, nullptr);
    EXPECT_EQ(seen(b), (Seq{{WM_KILLFOCUS, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 0, 0}}));
    EXPECT_TRUE(Corvask::Corvask_AppMac::Inst().IsInactive());

    FocusX11(a->window, a->window);
    EXPECT_EQ(seen(a), (Seq{{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}}));

    // With focus, the mouse can be placed. A clip confines the desktop's pointer to the window and
    // keeps the logical position inside the clip, the cursor hidden or not: the pointer stays
    // absolute, so that one reporting absolute places still moves the cursor. Relative mode is a
    // capturing drag's alone, and when the drag ends the desktop's pointer is put where the
    // translator kept the mouse.
    RECT window{};
    ASSERT_TRUE(GetWindowRect(a->Handle(), &window));
    EXPECT_EQ(SetCursorPos(window.left + 20, window.top + 30), 1);
    const RECT clip{window.left, window.top, window.left + 100, window.top + 60};
    ClipCursor(&clip);
    InputProbe::OnMain([] { SDL_ShowCursor(SDL_DISABLE); });
    MSG_Mac::UpdateMouseMode();
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "a hidden cursor in a clip";
    bool grabbed = false;
    InputProbe::OnMain([&] { grabbed = SDL_GetWindowMouseGrab(a->window) == SDL_TRUE; });
    EXPECT_TRUE(grabbed) << "the clipped window confines the pointer";
    MSG_Mac::SetMouseCapture(true);
    EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "a capturing drag";
    EXPECT_EQ(SetCursorPos(window.left + 500, window.top + 10), 1);  // relative: only the logical position moves, clipped
    InputProbe::Pump();
    int x = 0;
    int y = 0;
    MSG_Mac::GetMouseLogical(x, y);
    EXPECT_EQ(x, window.left + 99);
    EXPECT_EQ(y, window.top + 10);
    MSG_Mac::SetMouseCapture(false);
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the drag ended";
    // On the X server's screen: the window's place there and the point in the window.
    int wantedX = window.left + 99, wantedY = window.top + 10, placeX = 0, placeY = 0;
    a->ConvertCoord(wantedX, wantedY, HWND_Mac::LogicalScreen, HWND_Mac::PhysicalClient);
    InputProbe::OnMain([&] {
        SDL_GetWindowPosition(a->window, &placeX, &placeY);
        SDL_GetGlobalMouseState(&x, &y);
    });
    EXPECT_EQ(x, placeX + wantedX) << "the desktop's pointer where the drag left the mouse";
    EXPECT_EQ(y, placeY + wantedY);
    InputProbe::OnMain([] { SDL_ShowCursor(SDL_ENABLE); });
    MSG_Mac::UpdateMouseMode();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    ClipCursor(nullptr);
    InputProbe::OnMain([&] { grabbed = SDL_GetWindowMouseGrab(a->window) == SDL_TRUE; });
    EXPECT_FALSE(grabbed) << "the clip released";

    // Destroying the focused window tells it first.
    InputProbe::Take(a->Handle());
    const HWND ha = a->Handle();
    DestroyWindow(ha);
    EXPECT_EQ(InputProbe::Take(ha), (Seq{{WM_KILLFOCUS, 0, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}, {WM_DESTROY, 0, 0}}));
    InputProbe::DestroyAllWindows();
}

}  // namespace
