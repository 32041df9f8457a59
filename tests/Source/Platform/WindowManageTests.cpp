// The window-management interface inside the running application: the game window's procedure as
// a table of messages and answers, window creation and sizing, the full-screen chain, the mouse
// counter (with the Steam overlay) and the modal alert. Offscreen for all; the X11 cases switch the display of an X server.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Private/Emu/Win/VRK.MessageBox.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/VRK3/InputProbe.h"

namespace {

// CaptureTrace fills this list and Traced searches it. SetUp empties it, so the traces belong to
// one test.
std::vector<std::string> gTraces;
void CaptureTrace(const char** pieces, uint32_t count, uint32_t)
{
    // Only the first piece is kept, so Traced cannot find text that a report carries in a later
    // piece. A report without pieces adds nothing.
    if (count > 0)
        gTraces.emplace_back(pieces[0]);
}

// Looks for part of a trace among everything captured since SetUp. A false answer therefore covers
// the whole test so far, not just the last call.
bool Traced(const std::string& text)
{
    for (const std::string& trace : gTraces)
        if (trace.find(text) != std::string::npos)
            return true;
    return false;
}

std::string gShownText;
// Replaces the function that shows a message box, so no test waits for a click. It answers with
// the first button, or 0 if there is none, and returns 0, which is SDL's value for success.
int FakeShow(const SDL_MessageBoxData* data, int* buttonId)
{
    gShownText = data->message;
    *buttonId = data->numbuttons > 0 ? data->buttons[0].buttonid : 0;
    return 0;
}

// The platform interfaces up, as WinMain has them while the application runs.
class WindowManageTest : public ::testing::Test {
protected:
    // The order matters: the handler is added before gPlatSpawn so that start-up is captured too,
    // and old options are dropped before an interface could read them. The close flag is static
    // and may still be set from an earlier test.
    void SetUp() override
    {
        gTraces.clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(CaptureTrace);
        CmdLine::Shutdown();
        gPlatSpawn();
        MainImpl::s_shouldClose = false;
        m_previousShow = VRK::Internal::SetShowMessageBoxForTests(FakeShow);
    }
    // The window goes first, while the interface still exists: Manager() dereferences a pointer
    // that is null once gPlatDestroy has run. The trace handler stays until after the platform has
    // stopped.
    void TearDown() override
    {
        VRK::Internal::SetShowMessageBoxForTests(m_previousShow);
        if (HWND window = Manager().getOSWindowHandle())
            Manager().deleteWindow(window, nullptr);
        gPlatDestroy();
        CmdLine::Shutdown();
        MainImpl::s_shouldClose = false;
        dbOutputHandlerRmv(CaptureTrace);
        InputProbe::DestroyAllWindows();
    }
    // Valid only between gPlatSpawn and gPlatDestroy, as it does not test for null.
    static WindowManageImpl& Manager() { return *WindowManageImpl::i(); }
    // Creates the game window at a depth of 32. A helper that returns a value cannot use ASSERT,
    // so a failure is recorded and the caller checks the handle, which starts as null.
    HWND Create(int width, int height, LONG x, LONG y, bool fullscreen)
    {
        HWND window = nullptr;
        EXPECT_TRUE(Manager().createWindow(window, nullptr, "ignored", "ignored", width, height, 32, x, y, fullscreen));
        return window;
    }
    VRK::Internal::ShowMessageBoxFn m_previousShow = nullptr;
};

TEST_F(WindowManageTest, TheWindowProcedureAnswers)
{
    HWND window = Create(320, 200, 10, 20, false);
    ASSERT_NE(window, nullptr);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    };
    // WM_SYSCOMMAND uses the low four bits of wParam internally, so a command must be recognised
    // without them: SC_KEYMENU | 0x000F is 0xF10F and has to be treated like 0xF100. The
    // SC_MONITORPOWER row with 0x0002 checks the same.
    const Case cases[] = {
        {WM_DESTROY, 0, 0, 1},
        {WM_PAINT, 0, 0, 0},
        {WM_SYSCOMMAND, SC_SCREENSAVE, 0, 1},
        {WM_SYSCOMMAND, SC_KEYMENU, 0, 1},
        {WM_SYSCOMMAND, SC_KEYMENU | 0x000F, 0, 1},
        {WM_SYSCOMMAND, SC_MONITORPOWER, 2, 1},
        {WM_SYSCOMMAND, SC_MONITORPOWER | 0x0002, 2, 1},
        {WM_POWERBROADCAST, 0, 0, BROADCAST_QUERY_DENY},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), 1},
        {WM_COMMAND, 7, 0, 0},
        {WM_ACTIVATEAPP, 0, 0, 0},
    };
    // The procedure is called directly, so WM_DESTROY gets its answer without the window being
    // destroyed, and the later rows can use the same handle.
    for (const Case& c : cases)
        EXPECT_EQ(WindowManageImpl::WindowProc(window, c.message, c.wParam, c.lParam), c.result)
            << std::hex << c.message << " " << c.wParam;
    // SC_MINIMIZE is not blocked: the default procedure gets it.
    EXPECT_NE(WindowManageImpl::WindowProc(window, WM_SYSCOMMAND, SC_MINIMIZE, 0), 1);
    // None of the messages above may ask the application to close, not even WM_DESTROY.
    EXPECT_FALSE(MainImpl::s_shouldClose);
}

TEST_F(WindowManageTest, ACloseRequestSetsTheFlagAndKeepsTheWindow)
{
    HWND window = Create(320, 200, 0, 0, false);
    // SendMessageW returns only after the procedure has answered, so the flag can be read at once.
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(MainImpl::s_shouldClose);
    EXPECT_TRUE(MainImpl::i()->shouldCloseApp());
    EXPECT_EQ(Manager().getOSWindowHandle(), window) << "the window is not destroyed";

    // The application's own close commands go the Windows way: WM_COMMAND 100 posts WM_CLOSE 100,
    // which the default procedure handles.
    MainImpl::s_shouldClose = false;
    EXPECT_EQ(WindowManageImpl::WindowProc(window, WM_COMMAND, 100, 0), 0);
    MSG message;
    // The message is taken from the queue but not dispatched, so the procedure never sees it and
    // the flag stays false. Its wParam of 100 tells it from the WM_CLOSE with 0 sent above.
    ASSERT_TRUE(PeekMessageW(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(message.wParam, 100u);
    EXPECT_FALSE(MainImpl::s_shouldClose);
}

// The callbacks are plain functions, so they record into a file-wide list. SetUp does not clear
// it; the test does.
std::vector<std::string> gActivations;
void Activated(HWND) { gActivations.push_back("activate"); }
void Deactivated(HWND) { gActivations.push_back("deactivate"); }

TEST_F(WindowManageTest, ActivationCallsTheApplicationsCallbacks)
{
    HWND window = Create(320, 200, 0, 0, false);
    gActivations.clear();
    MainImpl::i()->setActivateCallback(Activated);
    MainImpl::i()->setDeactivateCallback(Deactivated);
    // wParam chooses the callback: non-zero means the application becomes active, zero that it
    // loses activation.
    WindowManageImpl::WindowProc(window, WM_ACTIVATEAPP, 1, 0);
    WindowManageImpl::WindowProc(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(gActivations, (std::vector<std::string>{"activate", "deactivate"}));
}

TEST_F(WindowManageTest, AWindowedGameWindowHasItsPlaceAndSize)
{
    HWND window = Create(640, 480, 30, 40, false);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Manager().getFullscreen());
    EXPECT_EQ(Manager().getWindowWidth(), 640);
    EXPECT_EQ(Manager().getWindowHeight(), 480);
    EXPECT_EQ(Manager().getWindowDepth(), 32);
    EXPECT_FLOAT_EQ(Manager().getAspect(), 640.0f / 480.0f);
    // The text stops before the build number, so the check does not depend on its value.
    EXPECT_TRUE(Traced("Changing from a 32 bit colour depth in winNT (5.1 build ")) << "the desktop's depth";
    // A windowed game must not even try to change the display mode.
    EXPECT_FALSE(Traced("Switching to a"));

    ASSERT_TRUE(Manager().resizeWindow(800, 600, 0, 0, 32, false));
    Manager().refreshWindow();  // the window's own size messages bring the geometry up to date
    EXPECT_EQ(Manager().getWindowWidth(), 800);
    EXPECT_EQ(Manager().getWindowHeight(), 600);
    EXPECT_TRUE(Manager().showWindow(window, false));
    EXPECT_TRUE(Manager().deleteWindow(window, nullptr));
    // With the handle back to null, TearDown finds no window to delete.
    EXPECT_EQ(Manager().getOSWindowHandle(), nullptr);
}

TEST_F(WindowManageTest, AFakeFullscreenNeverChangesTheDisplayMode)
{
    // The option is set after SetUp has cleared the command line and before the window is created.
    // TearDown clears it again, so it does not reach other tests.
    CmdLine::Add("fakeFullscreen", "");
    HWND window = Create(640, 480, 0, 0, true);
    ASSERT_NE(window, nullptr);
    // The two flags differ on purpose: getFullscreen says what was asked for,
    // isCurrentlyFullscreen whether the display was switched.
    EXPECT_TRUE(Manager().getFullscreen());
    EXPECT_FALSE(WindowManageImpl::isCurrentlyFullscreen);
    EXPECT_FALSE(Traced("Switching to a"));
    // Starting at -1 shows that both values were written, since 0 is the expected answer.
    int x = -1, y = -1;
    Manager().getWindowPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(WindowManageTest, AFullscreenThatCannotBeHadFallsBackToAWindow)
{
    // The offscreen driver has no display to switch: every step of the chain is traced, then the
    // warning, and the game goes on in a borderless window of the size asked for.
    HWND window = Create(800, 600, 0, 0, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Traced("Switching to a 800x600 32bit mode"));
    EXPECT_TRUE(Traced("Switch to 800x600x32bit failed, trying again"));
    EXPECT_TRUE(Traced("ChangeDisplaySettings:The display driver failed the "
                                 "specified graphics mode."));
    EXPECT_TRUE(Traced("An error occurred trying to switch to fullscreen mode so using windowed instead"));
    EXPECT_FALSE(WindowManageImpl::isCurrentlyFullscreen);
    // The request is still remembered as full screen after the fallback. Code that needs the real
    // state of the display must read isCurrentlyFullscreen.
    EXPECT_TRUE(Manager().getFullscreen());
}

// Under SDL's x11 driver (Xvfb in the test run) the display can be switched.
class X11WindowManage : public WindowManageTest {
protected:
    void SetUp() override
    {
        // The driver is checked before the platform starts, so a skipped test has nothing to undo.
        // SDL returns null when video is not initialised, and a std::string must not be made from
        // that.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::string(driver) != "x11")
            GTEST_SKIP() << "needs the x11 video driver";
        WindowManageTest::SetUp();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped the test. The platform is then not up,
        // and the base class would dereference a null pointer.
        if (WindowManageImpl::i() != nullptr)
            WindowManageTest::TearDown();
    }
};

TEST_F(X11WindowManage, FullscreenSwitchesAndIsLeftWhenTheWindowGoes)
{
    HWND window = Create(640, 480, 0, 0, true);
    ASSERT_NE(window, nullptr);
    InputProbe::Pump();
    EXPECT_TRUE(Traced("Switching to a 640x480 32bit mode"));
    // The streamed lambda runs only if the check fails, and then lists all traces to show where
    // the switch stopped.
    EXPECT_TRUE(WindowManageImpl::isCurrentlyFullscreen) << [] {
        std::string all;
        for (const std::string& trace : gTraces)
            all += trace + "\n";
        return all;
    }();
    EXPECT_TRUE(Manager().deleteWindow(window, nullptr));
    EXPECT_FALSE(WindowManageImpl::isCurrentlyFullscreen);
    EXPECT_TRUE(Traced("Restoring video mode"));
}

// The mouse counter's value: one step down and back.
int MouseCounter()
{
    // ShowCursor returns the counter after the change, so 1 is added to get the value before: from
    // 2 it goes to 1, the result is 2, and the second call restores it.
    const int value = ShowCursor_Win32(FALSE) + 1;
    ShowCursor_Win32(TRUE);
    return value;
}

TEST_F(WindowManageTest, TheMouseCounterEndsAtZeroOrMinusOne)
{
    // The starts lie below, at and above the target. From -3 showMouse(true) has to climb three
    // steps, from 2 it has to go down two.
    for (int start : {-3, 0, 2}) {
        while (MouseCounter() < start)
            ShowCursor_Win32(TRUE);
        while (MouseCounter() > start)
            ShowCursor_Win32(FALSE);
        Manager().showMouse(true);
        // The repeated call must not add up: the counter stays at 0, so a single hide is enough to
        // reach -1.
        Manager().showMouse(true);
        EXPECT_EQ(MouseCounter(), 0) << start;
        Manager().showMouse(false);
        Manager().showMouse(false);
        EXPECT_EQ(MouseCounter(), -1) << start;
    }
    // The counter outlives the test, so it is left at 0, with the cursor visible.
    Manager().showMouse(true);
}

// The Steam wrapper, above the platform, tells the window management when its overlay shows: the
// system cursor then stays visible whatever the game asks.
TEST_F(WindowManageTest, WhileTheSteamOverlayShowsTheMouseStaysVisible)
{
    SteamCallbackWrapper wrapper;
    // Each state comes twice, so the change is tested in both directions and a second overlay must
    // work like the first.
    const struct {
        uint8_t active;
        int afterHiding;  // the counter once the game has hidden the mouse
    } cases[] = {{1, 0}, {0, -1}, {1, 0}, {0, -1}};
    for (const auto& c : cases) {
        GameOverlayActivated_t overlay{};
        overlay.m_bActive = c.active;
        wrapper.OnGameOverlayCallback(&overlay);
        Manager().showMouse(false);
        EXPECT_EQ(MouseCounter(), c.afterHiding) << int(c.active);
    }
    Manager().showMouse(true);
}

TEST_F(WindowManageTest, AspectOfNoHeightIsOne)
{
    // No window has been created here. With no height to divide by, the answer is 1.
    EXPECT_FLOAT_EQ(Manager().getWindowAspect(), 1.0f);
    // The values start at 1, so the zero sum shows that measureFrames wrote to them.
    LONG left = 1, top = 1, right = 1, bottom = 1;
    Manager().measureFrames(false, left, top, right, bottom);
    EXPECT_EQ(left + top + right + bottom, 0) << "windows here have no frame";
}

TEST_F(WindowManageTest, TheModalAlertShrinksTheWindowAndNamesAnUnknownAlert)
{
    HWND window = Create(640, 480, 0, 0, false);
    ASSERT_NE(window, nullptr);
    gShownText.clear();
    Manager().alertModal("Exception_oom");
    // A name without a text of its own is shown as it is, behind "Generic Error: ".
    EXPECT_EQ(gShownText, "Generic Error: Exception_oom");
    Manager().refreshWindow();
    // The window stays at 100 by 100 after the alert has been answered; alertModal does not
    // restore its size.
    EXPECT_EQ(Manager().getWindowWidth(), 100);
    EXPECT_EQ(Manager().getWindowHeight(), 100);
}

TEST_F(WindowManageTest, AnAttachedWindowKeepsItsOwnerAndItsProcedureComesBack)
{
    // The window is made by the probe, not by the manager, and InputProbe::DestroyAllWindows
    // removes it in TearDown.
    HWND other = InputProbe::MakeWindow(true, 200, 100, 200, 100)->Handle();
    const LONG_PTR own = GetWindowLongW(other, GWL_WNDPROC);
    LONG_PTR previous = 0;
    ASSERT_TRUE(Manager().attachWindow(other, &previous));
    // The caller must keep this value: restoreWindow takes the old procedure as an argument.
    EXPECT_EQ(previous, own);
    EXPECT_FALSE(Manager().attachWindow(other, nullptr)) << "one game window at a time";
    EXPECT_NE(GetWindowLongW(other, GWL_WNDPROC), own);
    EXPECT_FALSE(Manager().deleteWindow(other, nullptr)) << "an attached window is not ours to destroy";
    Manager().restoreWindow(other, previous);
    EXPECT_EQ(GetWindowLongW(other, GWL_WNDPROC), own);
}

}  // namespace
