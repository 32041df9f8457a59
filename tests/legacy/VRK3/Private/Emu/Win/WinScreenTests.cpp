// The legacy program's screen metrics, the tallest window, the mouse position and clip, window
// moves and cursors loaded from files, inside the running application (offscreen, and under Xvfb
// for what needs the X server: a real mouse focus and real cursors).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Port/Corvask/Private/Mac/Corvask.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"
#include "VRK3/Private/VRK.Cursor.h"
#include "VRK3/Private/VRK.Display.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/VRK3/Private/CursorFixtures.h"

namespace {

bool OnX11() { return std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0; }

TEST(SystemMetrics, TheTableOverADisplayList)
{
    // Two displays side by side, the second higher up: the desktop is display 0's.
    const VRKScreenFacts two{1920, 1080, 0, -200, 3200, 1280, 2};
    const VRKScreenFacts one{800, 600, 0, 0, 800, 600, 1};
    const struct {
        int index;
        int two;
        int one;
    } cases[] = {
        {SM_CXSCREEN, 1920, 800},      {SM_CYSCREEN, 1080, 600},        {SM_CXFULLSCREEN, 1920, 800},
        {SM_CYFULLSCREEN, 1080, 600},  {SM_CXVSCROLL, 16, 16},          {SM_CYHSCROLL, 16, 16},
        {SM_CXCURSOR, 16, 16},         {SM_CYCURSOR, 16, 16},           {SM_CXICONSPACING, 16, 16},
        {SM_CYICONSPACING, 16, 16},    {SM_CXSMICON, 16, 16},           {SM_CYSMICON, 16, 16},
        {SM_CXDOUBLECLK, 4, 4},        {SM_CYDOUBLECLK, 4, 4},          {SM_CMOUSEBUTTONS, 3, 3},
        {SM_CXDRAG, 2, 2},             {SM_CYDRAG, 2, 2},               {SM_MOUSEWHEELPRESENT, 1, 1},
        {SM_XVIRTUALSCREEN, 0, 0},     {SM_YVIRTUALSCREEN, -200, 0},    {SM_CXVIRTUALSCREEN, 3200, 800},
        {SM_CYVIRTUALSCREEN, 1280, 600}, {SM_CMONITORS, 2, 1},
        // Indices the program never asks for, and nonsense.
        {4, 0, 0}, {15, 0, 0}, {19, 0, 0}, {81, 0, 0}, {-1, 0, 0}, {100000, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VRKSystemMetricOf(c.index, two), c.two) << c.index;
        EXPECT_EQ(VRKSystemMetricOf(c.index, one), c.one) << c.index;
    }
}

TEST(SystemMetrics, TheRunningDisplays)
{
    // What SDL reports of display 0 and what the enumerated display list holds.
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    SDL_Rect bounds{};
    InputProbe::OnMain([&] { SDL_GetDisplayBounds(0, &bounds); });
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktop.w);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), desktop.h);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), VRK::VRK_Display::GetCount());
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), bounds.w);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), bounds.h);
    EXPECT_EQ(VRK::VRK_Display::GetDefaultWidth(0), desktop.w);
    EXPECT_EQ(VRK::VRK_Display::GetDefaultHeight(0), desktop.h);
    EXPECT_EQ(VRK::VRK_Display::GetCurrentHeight(0), bounds.h);
}

TEST(MaximumWindowHeight, TheDisplayLessNoMenuBarAndNoTitleBar)
{
    // Neither the offscreen driver nor an X server without a window manager puts a frame around
    // a window: the whole height of display 0, with or without a window.
    SDL_Rect bounds{};
    InputProbe::OnMain([&] { SDL_GetDisplayBounds(0, &bounds); });
    EXPECT_EQ(Corvask::MaximumWindowHeight(), bounds.h);
    InputProbe::MakeWindow(true, 200, 100, 200, 100);
    EXPECT_EQ(Corvask::MaximumWindowHeight(), bounds.h);
    EXPECT_EQ(Corvask_MaximumWindowHeight(), bounds.h);
    InputProbe::DestroyAllWindows();
}

TEST(CursorPosition, TheLastTranslatedPositionWithoutAMouseFocus)
{
    // SDL's offscreen driver gives no window the mouse focus: the position is the translator's.
    EXPECT_FALSE(GetCursorPos(nullptr));
    HWND_Mac* window = InputProbe::MakeWindow(true, 1280, 720, 640, 360);
    ClipCursor(nullptr);
    for (const auto& [px, py] : {std::pair{100, 50}, std::pair{10, 300}}) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = SDL_GetWindowID(window->window);
        motion.motion.x = px;
        motion.motion.y = py;
        ASSERT_TRUE(InputProbe::Push(motion));
        InputProbe::Pump();
        int lx = 0;
        int ly = 0;
        MSG_Mac::GetMouseLogical(lx, ly);
        POINT point{-1, -1};
        ASSERT_TRUE(GetCursorPos(&point));
        EXPECT_EQ(point.x, lx);
        EXPECT_EQ(point.y, ly);
    }
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 20);  // (10, 300) points: two logical units per point
    EXPECT_EQ(point.y, 600);
    InputProbe::DestroyAllWindows();
}

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

TEST(CursorClip, TheRectangleAsItStands)
{
    SDL_Rect bounds;
    VRK::VRK_Display::GetCurrentVirtualBounds(bounds);
    const RECT desktop{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    EXPECT_FALSE(GetClipCursor(nullptr));
    const struct {
        const char* what;
        bool release;
        RECT asked;
        RECT clip;
    } cases[] = {
        {"released: the desktop", true, {}, desktop},
        {"inside the desktop", false, {10, 20, 110, 220}, {10, 20, 110, 220}},
        {"partly outside: the part inside", false, {-50, -40, 30, 60}, {bounds.x, bounds.y, 30, 60}},
        {"wholly outside: the desktop", false, {-500, -500, -400, -400}, desktop},
    };
    for (const auto& c : cases) {
        ClipCursor(c.release ? nullptr : &c.asked);
        RECT clip{-1, -1, -1, -1};
        ASSERT_TRUE(GetClipCursor(&clip)) << c.what;
        EXPECT_TRUE(clip == c.clip) << c.what << ": " << Describe(clip);
    }
    ClipCursor(nullptr);
}

// A moved window's client area lies at its new place for every conversion: its rectangles, the
// client origin, the mouse positions the translator reports. The same place again tells nothing.
TEST(WindowPlace, MoveWindowPlacesTheClientArea)
{
    // 400 x 200 logical units in 200 x 100 points: two units per point.
    HWND_Mac* window = InputProbe::MakeWindow(true, 400, 200, 200, 100);
    const HWND hwnd = window->Handle();
    ClipCursor(nullptr);
    EXPECT_FALSE(MoveWindow(nullptr, 10, 10, 400, 200, TRUE));
    int x0 = 0, y0 = 0;
    VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);

    // The mouse at (10, 20) points in the window moved to (120, 80): (140, 120) on the screen.
    ASSERT_TRUE(MoveWindow(hwnd, x0 + 120, y0 + 80, 400, 200, TRUE));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window->window);
    motion.motion.x = 10;
    motion.motion.y = 20;
    ASSERT_TRUE(InputProbe::Push(motion));
    InputProbe::Pump();
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, x0 + 140);
    EXPECT_EQ(point.y, y0 + 120);
    InputProbe::Take(hwnd);

    const struct {
        int x, y, width, height;
        bool told;  // WM_MOVE sent
    } cases[] = {
        {x0 + 120, y0 + 80, 400, 200, false},  // the same place again
        {x0 + 7, y0 + 300, 400, 200, true},
        {x0 + 7, y0 + 300, 300, 150, true},  // a new size tells the place with it
        {x0, y0, 400, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        ASSERT_TRUE(MoveWindow(hwnd, c.x, c.y, c.width, c.height, TRUE));
        const auto moves = InputProbe::TakeOnly(hwnd, {WM_MOVE});
        if (c.told) {
            ASSERT_EQ(moves.size(), 1u) << InputProbe::Describe(moves);
            EXPECT_EQ(moves[0].lParam, MAKELPARAM(c.x, c.y));
        } else {
            EXPECT_TRUE(moves.empty()) << InputProbe::Describe(moves);
        }
        RECT rect{};
        ASSERT_TRUE(GetWindowRect(hwnd, &rect));
        EXPECT_TRUE(rect == (RECT{c.x, c.y, c.x + c.width, c.y + c.height})) << Describe(rect);
        ASSERT_TRUE(GetClientRect(hwnd, &rect));
        EXPECT_TRUE(rect == (RECT{0, 0, c.width, c.height})) << Describe(rect);
        POINT origin{5, 6};
        ASSERT_TRUE(ClientToScreen(hwnd, &origin));
        EXPECT_EQ(origin.x, c.x + 5);
        EXPECT_EQ(origin.y, c.y + 6);
    }
    InputProbe::DestroyAllWindows();
}

TEST(CursorFiles, MissingAndCorruptFilesGiveNoCursor)
{
    QvTest::TempDir dir;
    const std::string cur = CursorFixtures::MakeCur({{32, 0, 3, 5, 0xFF204080}});
    QvTest::WriteFile(dir / "broken.cur", cur.substr(0, 50));
    QvTest::WriteFile(dir / "empty.cur", "");
    for (const std::string name : {"missing.cur", "broken.cur", "empty.cur"}) {
        EXPECT_EQ(LoadCursorFromFileA((dir / name).c_str()), nullptr) << name;
        const std::wstring wide(name.begin(), name.end());
        const std::string folder = dir.Path();
        EXPECT_EQ(LoadCursorFromFileW((std::wstring(folder.begin(), folder.end()) + L"/" + wide).c_str()), nullptr)
            << name;
    }
    EXPECT_EQ(LoadCursorFromFileA(nullptr), nullptr);
    EXPECT_EQ(LoadCursorFromFileW(nullptr), nullptr);
}

// ---- Under X11 (Xvfb) ----

TEST(X11CursorFiles, WindowsFormPathsAreMadePosix)
{
    if (!OnX11())
        GTEST_SKIP() << "needs SDL's x11 driver";
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "Cursors/Pointer.cur", CursorFixtures::MakeCur({{32, 0, 3, 5, 0xFF204080}}));
    // Backslashes and another letter case find the file; the wide and the ANSI form alike.
    std::string windowsForm = dir.Path() + "\\cursors\\POINTER.CUR";
    HCURSOR ansi = LoadCursorFromFileA(windowsForm.c_str());
    ASSERT_NE(ansi, nullptr);
    EXPECT_EQ(static_cast<VRK::Cursor*>(ansi)->frames.size(), 1u);
    const std::wstring wide(windowsForm.begin(), windowsForm.end());
    EXPECT_NE(LoadCursorFromFileW(wide.c_str()), nullptr);
    EXPECT_EQ(LoadCursorFromFileA((dir.Path() + "\\cursors\\missing.cur").c_str()), nullptr);
}

struct XPointer {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    void* tst = dlopen("libXtst.so.6", RTLD_NOW);
    int (*fakeMotion)(void*, int, int, int, unsigned long) =
        tst ? reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(tst, "XTestFakeMotionEvent"))
            : nullptr;
    int (*sync)(void*, int) = x11 ? reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync")) : nullptr;
};

TEST(X11CursorPosition, SDLsPositionInTheMouseFocusWindow)
{
    if (!OnX11())
        GTEST_SKIP() << "needs SDL's x11 driver";
    static XPointer x;
    if (x.fakeMotion == nullptr)
        GTEST_SKIP() << "needs the X server's test extension (libXtst)";
    // A 400 x 200 logical window in 200 x 100 points at (40, 30): two logical units per point.
    HWND_Mac* window = InputProbe::MakeWindow(true, 400, 200, 200, 100);
    ClipCursor(nullptr);
    void* display = nullptr;
    InputProbe::OnMain([&] {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window->window, &info))
            display = info.info.x11.display;
    });
    ASSERT_NE(display, nullptr);
    const struct {
        int screenX, screenY;  // the X pointer
        int x, y;              // the logical screen position
    } cases[] = {{100, 60, 120, 60}, {41, 31, 2, 2}, {239, 129, 398, 198}};
    for (const auto& c : cases) {
        InputProbe::OnMain([&] {
            x.fakeMotion(display, -1, c.screenX, c.screenY, 0);
            x.sync(display, 0);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        POINT point{-1, -1};
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            InputProbe::OnMain([] { Corvask::Corvask_AppMac::Inst().ProcessEvents(); });
            ASSERT_TRUE(GetCursorPos(&point));
        } while ((point.x != c.x || point.y != c.y) && std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(point.x, c.x) << c.screenX << "," << c.screenY;
        EXPECT_EQ(point.y, c.y) << c.screenX << "," << c.screenY;
        EXPECT_EQ(HWND_Mac::GetMouseFocus(), window);
    }
    // Clipped to the mouse area.
    const RECT clip{0, 0, 100, 50};
    ClipCursor(&clip);
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 99);
    EXPECT_EQ(point.y, 49);
    ClipCursor(nullptr);
    InputProbe::DestroyAllWindows();
    InputProbe::Drain();
}

// Full screen on an X server without a window manager: SDL reports the desktop's size, but nothing
// resizes the window, which keeps its windowed size. The pointer is mapped through the size the
// window really has: a pointer near the window's bottom-right corner is near the logical screen's,
// not at a fraction of it (at 640 x 480 on a larger desktop, most of the window took no clicks).
TEST(X11CursorPosition, AFullScreenWindowNobodyResizedMapsThePointerThroughItsRealSize)
{
    if (!OnX11())
        GTEST_SKIP() << "needs SDL's x11 driver";
    static XPointer x;
    if (x.fakeMotion == nullptr)
        GTEST_SKIP() << "needs the X server's test extension (libXtst)";
    using GetGeometry = int (*)(Display*, Window, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                                unsigned int*);
    using Translate = int (*)(Display*, Window, Window, int, int, int*, int*, Window*);
    const auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(x.x11, "XGetGeometry"));
    const auto translate = reinterpret_cast<Translate>(dlsym(x.x11, "XTranslateCoordinates"));
    ASSERT_NE(getGeometry, nullptr);
    ASSERT_NE(translate, nullptr);
    HWND_Mac* window = InputProbe::MakeWindow(true, 640, 480, 640, 480);
    ClipCursor(nullptr);
    window->ConfigureLogical(true, 640, 480, -1);
    ASSERT_TRUE(window->IsFullScreen());
    int sdlW = 0, sdlH = 0;
    Display* display = nullptr;
    int originX = 0, originY = 0;
    unsigned int realW = 0, realH = 0;
    InputProbe::OnMain([&] {
        SDL_GetWindowSize(window->window, &sdlW, &sdlH);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window->window, &info))
            return;
        display = info.info.x11.display;
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned int border = 0, depth = 0;
        getGeometry(display, info.info.x11.window, &root, &wx, &wy, &realW, &realH, &border, &depth);
        translate(display, info.info.x11.window, root, 0, 0, &originX, &originY, &child);
    });
    ASSERT_NE(display, nullptr);
    ASSERT_GT(realW, 10u);
    ASSERT_GT(realH, 10u);
    std::printf("SDL's size %d x %d, the window's own %u x %u at %d,%d\n", sdlW, sdlH, realW, realH, originX, originY);
    const struct {
        int fromRight, fromBottom;  // the pointer's place in the window, from its bottom-right corner
    } cases[] = {{10, 10}, {int(realW) / 2, int(realH) / 2}, {int(realW) - 1, int(realH) - 1}};
    for (const auto& c : cases) {
        const int px = int(realW) - c.fromRight, py = int(realH) - c.fromBottom;
        const int wantX = int(std::lround(px * 640.0 / realW)), wantY = int(std::lround(py * 480.0 / realH));
        InputProbe::OnMain([&] {
            x.fakeMotion(display, -1, originX + px, originY + py, 0);
            x.sync(display, 0);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        POINT point{-1, -1};
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            InputProbe::OnMain([] { Corvask::Corvask_AppMac::Inst().ProcessEvents(); });
            ASSERT_TRUE(GetCursorPos(&point));
        } while ((point.x != wantX || point.y != wantY) && std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(point.x, wantX) << "window pixel " << px << "," << py;
        EXPECT_EQ(point.y, wantY) << "window pixel " << px << "," << py;
    }
    window->ConfigureLogical(false, 640, 480, -1);
    InputProbe::DestroyAllWindows();
    InputProbe::Drain();
}

}  // namespace
