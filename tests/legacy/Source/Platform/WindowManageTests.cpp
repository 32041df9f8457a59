// The legacy window manager inside the running application: the windowed game window's height
// limit and styles, the cursor clip that follows a move, the answers of the game window procedure
// to messages sent to the real window, and the full-screen switch over the emulation's mode list
// with its fall-backs (the mode changes are recorded, not made, so that every step can be reached).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.Mac.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/VRK3/InputProbe.h"

namespace {

std::vector<std::string> sLines;

void Capture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    sLines.push_back(line);
}

bool Logged(const std::string& text)
{
    for (const std::string& line : sLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

struct ModeCall {
    bool hasMode;
    DWORD fields;
    DWORD width;
    DWORD height;
    DWORD depth;
    DWORD frequency;
    DWORD flags;
};
std::vector<ModeCall> sCalls;
constexpr LONG kBadMode = -2;  // "The graphics mode is not supported."
std::vector<LONG> sAnswers;  // the results handed out in turn; success once they run out

LONG RecordModeChange(DEVMODEA* mode, DWORD flags)
{
    sCalls.push_back(mode != nullptr ? ModeCall{true, mode->dmFields, mode->dmPelsWidth, mode->dmPelsHeight,
                                                mode->dmBitsPerPel, mode->dmDisplayFrequency, flags}
                                     : ModeCall{false, 0, 0, 0, 0, 0, flags});
    if (sCalls.size() <= sAnswers.size())
        return sAnswers[sCalls.size() - 1];
    return DISP_CHANGE_SUCCESSFUL;
}

int sActivations = 0;
void CountActivation(HWND) { ++sActivations; }

class LegacyWindowManage : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPlatSpawn();
        sLines.clear();
        sCalls.clear();
        sAnswers.clear();
        dbOutputHandlerAdd(Capture);
        MainImpl::s_shouldClose = false;
        WindowManageImpl::s_changeDisplay = RecordModeChange;
        windows = WindowManageImpl::i();
        ASSERT_NE(windows, nullptr);
        ASSERT_TRUE(windows->registerInstance(nullptr, "qv2test"));
    }
    void TearDown() override
    {
        if (windows->getOSWindowHandle() != nullptr)
            windows->deleteWindow(windows->getOSWindowHandle(), nullptr);
        windows->unFullscreen();
        WindowManageImpl::s_changeDisplay = ChangeDisplaySettingsA;
        if (InputImpl::i() != nullptr)
            InputImpl::i()->denitialize();
        InputProbe::DestroyAllWindows();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        dbOutputHandlerRmv(Capture);
        UnregisterClassA("qv2test", nullptr);
        gPlatDestroy();
        MainImpl::s_shouldClose = false;
    }
    HWND MakeWindowed(int width, int height)
    {
        HWND window = nullptr;
        EXPECT_TRUE(windows->createWindow(window, nullptr, "Quorvane2 test", "unused", width, height, 32, false));
        return window;
    }
    WindowManageImpl* windows = nullptr;
};

TEST_F(LegacyWindowManage, WindowedFitsTheScreen)
{
    HWND window = MakeWindowed(320, 200);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 200);
    EXPECT_FALSE(windows->getFullscreen());
    EXPECT_TRUE(Logged("Changing from a ") && Logged(" bit colour depth in winNT (5.1 build "));
    windows->deleteWindow(window, nullptr);

    // A window taller than the screen allows is made shorter; nothing switched the display.
    const int limit = Corvask::MaximumWindowHeight();
    window = MakeWindowed(320, limit + 400);
    ASSERT_NE(window, nullptr);
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom - client.top, limit);
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(LegacyWindowManage, TheWindowsStyles)
{
    const struct {
        bool fullscreen;
        DWORD style;    // windowed: caption, system menu, minimise box; full screen: pop-up
        DWORD exStyle;  // app window, and top-most in full screen
    } cases[] = {{false, 0xCA0000, 0x40000}, {true, 0x80000000, 0x40008}};
    for (const auto& c : cases) {
        HWND window = nullptr;
        ASSERT_TRUE(windows->createWindow(window, nullptr, "Quorvane2 test", "unused", 320, 200, 32, c.fullscreen));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), c.style) << c.fullscreen;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), c.exStyle) << c.fullscreen;
        windows->deleteWindow(window, nullptr);
        windows->unFullscreen();
    }
}

// The clip is in screen pixels: a move of the windowed game window while window clipping is on
// clips the cursor to the window at its new place; with clipping off a move clips nothing.
TEST_F(LegacyWindowManage, AMoveWhileClippingKeepsTheCursorConfinedAtTheNewPlace)
{
    HWND window = MakeWindowed(320, 200);
    ASSERT_NE(window, nullptr);
    SysInputImpl* sysInput = SysInputImpl::i();
    // The input acquired: the cursor kept inside the whole window.
    ASSERT_TRUE(InputImpl::i()->initialize());
    int x = 0, y = 0;
    windows->getWindowPos(x, y);
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ((std::vector<LONG>{clip.left, clip.top, clip.right, clip.bottom}),
              (std::vector<LONG>{x, y, x + 320, y + 200}));
    SDL_Rect bounds;
    VRK::VRK_Display::GetCurrentVirtualBounds(bounds);

    const struct {
        bool clipping;
        int dx, dy;
    } cases[] = {{true, 150, 90}, {false, 40, 120}, {true, -100, -50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipping ? "clipping" : "not clipping");
        sysInput->WindowClip(c.clipping);
        sysInput->ActivateClip(c.clipping);
        windows->getWindowPos(x, y);
        ASSERT_TRUE(MoveWindow(window, x + c.dx, y + c.dy, 320, 200, TRUE));
        int nx = 0, ny = 0;
        windows->getWindowPos(nx, ny);
        EXPECT_EQ(nx, x + c.dx);
        EXPECT_EQ(ny, y + c.dy);
        EXPECT_EQ(windows->getWidth(), 320);
        ASSERT_TRUE(GetClipCursor(&clip));
        const std::vector<LONG> expected =
            c.clipping ? std::vector<LONG>{nx, ny, nx + 320, ny + 200}
                       : std::vector<LONG>{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        EXPECT_EQ((std::vector<LONG>{clip.left, clip.top, clip.right, clip.bottom}), expected);
    }
}

TEST_F(LegacyWindowManage, TheWindowProcedureAnswers)
{
    HWND window = MakeWindowed(320, 200);
    ASSERT_NE(window, nullptr);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    const Case cases[] = {
        {WM_SYSCOMMAND, 0xF100, 0, 1},            // the keyboard menu
        {WM_SYSCOMMAND, 0xF140, 0, 1},            // the screen saver
        {WM_SYSCOMMAND, 0xF170, 2, 1},            // monitor power
        {WM_SYSCOMMAND, 0xF172, 2, 1},            // the same with the low bits set
        {536, 0, 0, 0x424D5144},                  // WM_POWERBROADCAST: the query denied
        {WM_SETCURSOR, 0, HTCLIENT, 1},           // the client area keeps the game's cursor
        {WM_DESTROY, 0, 0, 1},
        {WM_COMMAND, 7, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(window, c.message, c.wParam, c.lParam), c.answer) << "message " << c.message;

    // A close request sets the flag and keeps the window; 100 and 101 are the program's own.
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(MainInterface::i()->shouldCloseApp());
    EXPECT_EQ(windows->getOSWindowHandle(), window);
    MainImpl::s_shouldClose = false;
    EXPECT_EQ(SendMessageA(window, WM_COMMAND, 100, 0), 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 100u);
    DispatchMessageA(&msg);
    EXPECT_FALSE(MainInterface::i()->shouldCloseApp());
}

TEST_F(LegacyWindowManage, ActivationClearsEveryKeyAndCallsBack)
{
    HWND window = MakeWindowed(320, 200);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(InputImpl::i()->initialize());
    MainImpl::i()->setActivateCallback(CountActivation);
    sActivations = 0;
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_TRUE(InputImpl::i()->keyIsDown('A'));
    ASSERT_TRUE(InputImpl::i()->keyIsDown(1));
    EXPECT_EQ(SendMessageA(window, WM_ACTIVATEAPP, 1, 0), 0);
    EXPECT_FALSE(InputImpl::i()->keyIsDown('A'));
    EXPECT_FALSE(InputImpl::i()->keyIsDown(1));
    EXPECT_EQ(sActivations, 1);
    // A windowed window switches nothing on activation.
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(LegacyWindowManage, FullScreenReEntersOnActivation)
{
    DEVMODEA first{};
    first.dmSize = sizeof(first);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &first));
    const int width = static_cast<int>(first.dmPelsWidth), height = static_cast<int>(first.dmPelsHeight);
    const int depth = static_cast<int>(first.dmBitsPerPel);
    HWND window = nullptr;
    ASSERT_TRUE(windows->createWindow(window, nullptr, "Quorvane2 test", "unused", width, height, depth, true));
    EXPECT_TRUE(windows->getFullscreen());
    ASSERT_EQ(sCalls.size(), 1u);
    EXPECT_TRUE(WindowManageImpl::isDisplaySwitched());

    // Deactivated, the display goes back (as the application's callback asks); activation switches it again.
    windows->unFullscreen();
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_FALSE(sCalls[1].hasMode);
    SendMessageA(window, WM_ACTIVATEAPP, 1, 0);
    ASSERT_EQ(sCalls.size(), 3u);
    EXPECT_EQ(sCalls[2].width, first.dmPelsWidth);
    EXPECT_EQ(sCalls[2].flags, static_cast<DWORD>(CDS_FULLSCREEN));
    // A second switch while switched does nothing; so does leaving twice.
    windows->goFullscreen(width, height, depth);
    EXPECT_EQ(sCalls.size(), 3u);
    windows->unFullscreen();
    windows->unFullscreen();
    EXPECT_EQ(sCalls.size(), 4u);
}

// The steps of the switch over the emulation's modes: each case gives the answers of the mode
// changes in turn and the calls expected (fields of the mode handed over, or 0 for the restore).
TEST_F(LegacyWindowManage, TheDisplaySwitchAndItsFallBacks)
{
    DEVMODEA first{};
    first.dmSize = sizeof(first);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &first));
    int matching = 0;  // listed modes of mode 0's size and depth
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i)
        matching += mode.dmPelsWidth == first.dmPelsWidth && mode.dmPelsHeight == first.dmPelsHeight &&
                    mode.dmBitsPerPel == first.dmBitsPerPel;
    ASSERT_GE(matching, 1);
    const int width = static_cast<int>(first.dmPelsWidth), height = static_cast<int>(first.dmPelsHeight);
    const int depth = static_cast<int>(first.dmBitsPerPel);
    const std::string otherRefresh = std::to_string(first.dmDisplayFrequency + 7);
    const char* warning = "An error occurred trying to switch to fullscreen mode so using windowed instead";

    struct Case {
        const char* name;
        const char* refresh;  // the "refresh" option, or null
        std::vector<LONG> answers;
        bool switched;
        bool warned;
    };
    const std::vector<LONG> listedFail(static_cast<size_t>(matching), kBadMode);
    auto then = [](std::vector<LONG> a, std::initializer_list<LONG> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"a listed mode", nullptr, {}, true, false},
        {"refresh skips the listed mode, the fall-back reaches it", otherRefresh.c_str(), {}, true, false},
        {"the fall-back", nullptr, listedFail, true, false},
        {"depth then size", nullptr, then(listedFail, {kBadMode, 0, 0}), true, false},
        {"nothing can be set", nullptr, then(listedFail, {kBadMode, DISP_CHANGE_FAILED}), false, true},
        {"the depth alone", nullptr, then(listedFail, {kBadMode, 0, kBadMode}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sCalls.clear();
        sLines.clear();
        sAnswers = c.answers;
        if (c.refresh != nullptr)
            CmdLine::Add("refresh", c.refresh);
        windows->goFullscreen(width, height, depth);
        if (c.refresh != nullptr)
            CmdLine::Remove("refresh");
        EXPECT_EQ(WindowManageImpl::isDisplaySwitched(), c.switched);
        EXPECT_EQ(Logged(warning), c.warned);
        ASSERT_FALSE(sCalls.empty());
        const size_t listedCalls = c.refresh != nullptr ? 0 : std::min(sCalls.size(), static_cast<size_t>(matching));
        for (size_t i = 0; i < listedCalls; ++i)
            EXPECT_NE(sCalls[i].fields, 0x1C0000u) << "call " << i << " is a listed mode, with its fields as listed";
        if (c.refresh != nullptr) {
            // Step 3 changed nothing: the first change is the fall-back, at mode 0's own frequency.
            EXPECT_EQ(sCalls[0].fields, 0x1C0000u);
            EXPECT_EQ(sCalls[0].frequency, first.dmDisplayFrequency);
        }
        if (c.answers.size() > static_cast<size_t>(matching)) {
            EXPECT_EQ(sCalls[static_cast<size_t>(matching)].fields, 0x1C0000u);
            EXPECT_TRUE(Logged("ChangeDisplaySettings:The graphics mode is not supported."));
            EXPECT_TRUE(Logged("Switch to " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                               std::to_string(depth) + "bit failed, trying again"));
            ASSERT_GT(sCalls.size(), static_cast<size_t>(matching) + 1);
            EXPECT_EQ(sCalls[static_cast<size_t>(matching) + 1].fields, 0x40000u);
        }
        if (c.answers.size() == static_cast<size_t>(matching) + 3) {
            ASSERT_GE(sCalls.size(), static_cast<size_t>(matching) + 3);
            EXPECT_EQ(sCalls[static_cast<size_t>(matching) + 2].fields, 0x180000u);
            if (!c.switched) {
                // The changed depth does not stay: the default mode is restored.
                ASSERT_EQ(sCalls.size(), static_cast<size_t>(matching) + 4);
                EXPECT_FALSE(sCalls.back().hasMode);
            }
        }
        windows->unFullscreen();
    }
}

}  // namespace
