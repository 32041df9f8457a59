// The legacy application's input inside the running application: the game window, made as the
// program makes it, feeds its key and button messages through its window procedure and the
// program's own message drain to the input interface's keys once the start-up entries "System
// Input" and "Input" have run; deactivation stops that and frees the cursor (and, with "bgNoSim",
// pauses the tasks), activation brings both back; the shut-down takes the keys away. Under Xvfb the
// keys are typed on the X server.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Source/Engine/App/AppInitInput.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Task.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "Source/SoundManager/SoundManager.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

// After the program's headers and the test framework's: the X headers it brings define names such
// as Complex and None as macros, which the platform's interfaces and the framework use as names.
#include <SDL_syswm.h>

namespace {

using Events = std::vector<std::pair<int, KeyEvent>>;
Events sEvents;
void Record(int key, KeyEvent event, void*) { sEvents.push_back({key, event}); }

std::vector<LONG> ClipNow()
{
    RECT clip{};
    GetClipCursor(&clip);
    return {clip.left, clip.top, clip.right, clip.bottom};
}

class AppInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPlatSpawn();
        windows = WindowManageImpl::i();
        ASSERT_NE(windows, nullptr);
        // As "Open Window" and "osMainCallback" have it.
        ASSERT_TRUE(windows->registerInstance(nullptr, "qv2input"));
        ASSERT_TRUE(windows->createWindow(window, nullptr, "Quorvane2", "unused", 320, 240, 32, false));
        MainImpl::i()->setActivateCallback(AppInitNS::ActivateApp);
        MainImpl::i()->setDeactivateCallback(AppInitNS::DeactivateApp);
        sEvents.clear();
    }
    void TearDown() override
    {
        if (started) {
            InputInterface::i()->removeGenericKeyFunc(Record);
            AppInitNS::InputShutdown();
        }
        windows->deleteWindow(window, nullptr);
        UnregisterClassA("qv2input", nullptr);
        InputProbe::DestroyAllWindows();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        ClipCursor(nullptr);
        gPlatDestroy();
    }
    // The two entries in the start-up list's order.
    void Start()
    {
        ASSERT_TRUE(AppInitNS::SysInStartup());
        ASSERT_TRUE(AppInitNS::InputStartup());
        started = true;
        InputInterface::i()->setGenericKeyFunc(Record, nullptr);
    }
    // A message queued for the window, as the translator queues it, and the program's drain.
    void Post(UINT message, WPARAM wParam)
    {
        ASSERT_TRUE(PostMessageA(window, message, wParam, 0));
        ASSERT_TRUE(MainImpl::i()->processMessages());
    }
    std::vector<LONG> WindowRect()
    {
        int x = 0, y = 0;
        windows->getWindowPos(x, y);
        return {x, y, x + windows->getWidth(), y + windows->getHeight()};
    }
    static std::vector<LONG> Desktop()
    {
        SDL_Rect bounds;
        VRK::VRK_Display::GetCurrentVirtualBounds(bounds);
        return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    }

    WindowManageImpl* windows = nullptr;
    HWND window = nullptr;
    bool started = false;
};

TEST_F(AppInput, TheEntriesFeedTheWindowsMessagesToTheKeys)
{
    // Before the entries there are no keys to press.
    Post(WM_KEYDOWN, 'A');
    EXPECT_FALSE(InputInterface::i()->keyIsDown('A'));
    EXPECT_FALSE(InputInterface::i()->getActive());

    Start();
    EXPECT_TRUE(InputInterface::i()->getActive());
    EXPECT_EQ(ClipNow(), WindowRect()) << "the input acquired keeps the cursor inside the window";
    const WPARAM notchTowards = static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16);
    const struct {
        UINT message;
        WPARAM wParam;
        Events events;
    } cases[] = {
        {WM_KEYDOWN, 'A', {{'A', KeyPressed}}},
        {WM_KEYDOWN, 'A', {{'A', KeyRepeated}}},
        {WM_KEYUP, 'A', {{'A', KeyReleased}}},
        {WM_RBUTTONDOWN, MK_RBUTTON, {{2, KeyPressed}}},
        {WM_RBUTTONUP, 0, {{2, KeyReleased}}},
        {522, notchTowards, {{5, KeyPressed}, {5, KeyReleased}}},
    };
    for (const auto& c : cases) {
        sEvents.clear();
        Post(c.message, c.wParam);
        EXPECT_EQ(sEvents, c.events) << "message " << c.message << " wParam " << c.wParam;
    }

    // The shut-down entry takes the keys and the clip away.
    InputInterface::i()->removeGenericKeyFunc(Record);
    started = false;
    ASSERT_TRUE(AppInitNS::InputShutdown());
    EXPECT_FALSE(InputInterface::i()->getActive());
    EXPECT_EQ(ClipNow(), Desktop());
    Post(WM_KEYDOWN, 'A');
    EXPECT_FALSE(InputInterface::i()->keyIsDown('A'));
}

// Keys typed into another program never reach the game: deactivation releases the input and the
// cursor; activation takes both again, with every key up.
TEST_F(AppInput, OnlyTheActiveApplicationGetsKeys)
{
    Start();
    Post(WM_KEYDOWN, 'Q');
    ASSERT_TRUE(InputInterface::i()->keyIsDown('Q'));

    Post(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(InputInterface::i()->getActive());
    EXPECT_FALSE(InputInterface::i()->keyIsDown('Q'));
    EXPECT_EQ(ClipNow(), Desktop());
    sEvents.clear();
    Post(WM_KEYDOWN, 'W');
    EXPECT_FALSE(InputInterface::i()->keyIsDown('W'));
    EXPECT_TRUE(sEvents.empty());

    Post(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(InputInterface::i()->getActive());
    EXPECT_EQ(ClipNow(), WindowRect());
    Post(WM_KEYDOWN, 'W');
    EXPECT_TRUE(InputInterface::i()->keyIsDown('W'));
    EXPECT_EQ(sEvents, (Events{{'W', KeyPressed}}));

    // The tasks stand still behind another program only with "bgNoSim".
    for (const bool bgNoSim : {false, true}) {
        if (bgNoSim)
            CmdLine::Add("bgNoSim", "");
        Post(WM_ACTIVATEAPP, 0);
        EXPECT_EQ(l_bPaused, bgNoSim);
        Post(WM_ACTIVATEAPP, 1);
        EXPECT_FALSE(l_bPaused);
    }
    CmdLine::Remove("bgNoSim");
}

// The sound follows the application's focus: deactivation tells a running sound manager that the
// focus went (it stops being active and pauses every channel), activation that it came back
// (active again, the channels resumed); without a sound manager the callbacks run alone.
TEST_F(AppInput, TheSoundHearsTheApplicationLoseAndRegainTheFocus)
{
    Start();
    Post(WM_ACTIVATEAPP, 0);
    Post(WM_ACTIVATEAPP, 1);
    ASSERT_EQ(SoundManager::i(), nullptr);
    {
        QvTest::KnownSounds sounds;
        ASSERT_NE(SoundManager::i(), nullptr);
        sounds.add("Data:Sound/hum", 1.0f, true);
        PatchID hum;
        ASSERT_TRUE(hum.Load("Data:Sound/hum"));
        const long channel = SoundManager::i()->PlayPatch(hum, -1, nullptr, -1, 0.0f);
        ASSERT_NE(channel, -1);
        const SoundTest::DeviceChannel* playing = QvTest::AnyPatchSounds::ChannelOf(channel);
        ASSERT_NE(playing, nullptr);
        struct Step {
            WPARAM active;
            bool soundActive;
            int pauses, resumes;
        };
        for (const Step& step : {Step{0, false, 1, 0}, Step{1, true, 1, 1}, Step{0, false, 2, 1}}) {
            SCOPED_TRACE(step.active);
            Post(WM_ACTIVATEAPP, step.active);
            EXPECT_EQ(SoundManager::i()->IsActive(), step.soundActive);
            EXPECT_EQ(playing->pauses, step.pauses);
            EXPECT_EQ(playing->resumes, step.resumes);
        }
        Post(WM_ACTIVATEAPP, 1);
        EXPECT_TRUE(SoundManager::i()->IsActive());
    }
    EXPECT_EQ(SoundManager::i(), nullptr);
}

// A button held over the in-game interface when the focus goes would never see its release: the
// deactivation lets every button go; without the interface the callback runs alone.
TEST_F(AppInput, TheInGameInterfaceLetsItsButtonsGoWhenTheFocusGoes)
{
    Start();
    ASSERT_FALSE(MainUI::isCreated());
    Post(WM_ACTIVATEAPP, 0);
    Post(WM_ACTIVATEAPP, 1);
    MainUIImpl& ui = MainUI::i()->impl();
    for (MainUIImpl::MouseButton* button : {&ui.m_left, &ui.m_middle, &ui.m_right}) {
        button->held = true;
        button->dragStarted = true;
        button->timerRunning = true;
    }
    Post(WM_ACTIVATEAPP, 0);
    for (const MainUIImpl::MouseButton* button : {&ui.m_left, &ui.m_middle, &ui.m_right}) {
        EXPECT_FALSE(button->held);
        EXPECT_FALSE(button->dragStarted);
        EXPECT_FALSE(button->timerRunning);
    }
    Post(WM_ACTIVATEAPP, 1);
    MainUI::release();
}

// A script's key step with modifiers holds them down around the key, as a hand does (the game's
// combinations fire on the last key while the others are held); a key pressed stays down until its
// release step; a wheel step turns notch by notch. A step the script cannot play is skipped and
// counted.
TEST_F(AppInput, AnInputScriptsModifiersAndWheelNotchesReachTheKeys)
{
    Start();
    const struct {
        const char* step;
        Events events;
        int failed;
    } cases[] = {
        {"key CONTROL+49", {{17, KeyPressed}, {49, KeyPressed}, {49, KeyReleased}, {17, KeyReleased}}, 0},
        {"key SHIFT+CONTROL+77 2",
         {{16, KeyPressed}, {17, KeyPressed}, {77, KeyPressed}, {77, KeyReleased}, {77, KeyPressed}, {77, KeyReleased},
          {17, KeyReleased}, {16, KeyReleased}},
         0},
        {"key 83", {{83, KeyPressed}, {83, KeyReleased}}, 0},
        // A key held over the steps between its press and its release.
        {"press SHIFT\nkey 77\nrelease SHIFT", {{16, KeyPressed}, {77, KeyPressed}, {77, KeyReleased}, {16, KeyReleased}},
         0},
        {"press 17\nrelease 17", {{17, KeyPressed}, {17, KeyReleased}}, 0},
        {"press CONTROL+49", {}, 1},
        // Towards the user is key 5, away key 3; each notch a press and its release.
        {"wheel -2", {{5, KeyPressed}, {5, KeyReleased}, {5, KeyPressed}, {5, KeyReleased}}, 0},
        {"wheel 1", {{3, KeyPressed}, {3, KeyReleased}}, 0},
        {"key META+49", {}, 1},
        {"key CONTROL+", {}, 1},
        {"key +49", {}, 1},
        {"wheel 0", {}, 1},
        {"wheel 2x", {}, 1},
        {"wheel 101", {}, 1},
        {"wheel", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        sEvents.clear();
        ASSERT_TRUE(InputScript::Load(std::string(c.step) + "\n"));
        for (int pass = 0; pass < 40 && InputScript::IsActive(); ++pass) {
            InputScript::Tick();
            ASSERT_TRUE(MainImpl::i()->processMessages());
        }
        EXPECT_FALSE(InputScript::IsActive());
        EXPECT_EQ(InputScript::StepsFailed(), c.failed);
        EXPECT_EQ(sEvents, c.events);
        for (int key : {16, 17, 49, 77})
            EXPECT_FALSE(InputInterface::i()->keyIsDown(key)) << key << " left down";
    }
    InputScript::Stop();
}

// ---- Under X11 (Xvfb) ----

// The X server's test extension, loaded by name: typing keys as a keyboard would.
struct XKeyboard {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    void* tst = dlopen("libXtst.so.6", RTLD_NOW);
    int (*fakeKey)(void*, unsigned int, int, unsigned long) =
        tst ? reinterpret_cast<int (*)(void*, unsigned int, int, unsigned long)>(dlsym(tst, "XTestFakeKeyEvent"))
            : nullptr;
    unsigned char (*keycodeOf)(void*, unsigned long) =
        x11 ? reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11, "XKeysymToKeycode")) : nullptr;
    int (*sync)(void*, int) = x11 ? reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync")) : nullptr;
};

class X11AppInput : public AppInput {};

TEST_F(X11AppInput, KeysTypedOnTheXServerReachTheKeys)
{
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        GTEST_SKIP() << "the keys are typed on the X server";
    static XKeyboard x;
    if (x.fakeKey == nullptr || x.keycodeOf == nullptr || x.sync == nullptr)
        GTEST_SKIP() << "needs the X server's test extension (libXtst)";
    Start();
    HWND_Mac* emulated = HWND_Mac::FromHandle(window);
    ASSERT_NE(emulated, nullptr);
    void* display = nullptr;
    InputProbe::OnMain([&] {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(emulated->window, &info))
            display = info.info.x11.display;
    });
    ASSERT_NE(display, nullptr);
    const unsigned int keycode = x.keycodeOf(display, 0x6B);  // XK_k
    ASSERT_NE(keycode, 0u);

    // The window takes the keyboard focus when shown; until SDL has seen it, a key reaches no
    // window, so the key is typed again until the game sees it.
    const auto type = [&](bool press) {
        InputProbe::OnMain([&] {
            x.fakeKey(display, keycode, press ? 1 : 0, 0);
            x.sync(display, 0);
        });
    };
    const auto until = [&](const auto& done, std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            InputProbe::OnMain([] { Corvask::Corvask_AppMac::Inst().ProcessEvents(); });
            MainImpl::i()->processMessages();
        }
        return done();
    };
    bool down = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!down && std::chrono::steady_clock::now() < deadline) {
        windows->showWindow(window, true);
        type(true);
        down = until([] { return InputInterface::i()->keyIsDown('K'); }, std::chrono::milliseconds(500));
        if (!down)
            type(false);
    }
    ASSERT_TRUE(down) << "the typed key never reached the game window";
    type(false);
    EXPECT_TRUE(until([] { return !InputInterface::i()->keyIsDown('K'); }, std::chrono::seconds(20)));
    ASSERT_FALSE(sEvents.empty());
    EXPECT_EQ(sEvents.front(), std::make_pair(int{'K'}, KeyPressed));
    EXPECT_EQ(sEvents.back(), std::make_pair(int{'K'}, KeyReleased));
}

// A scripted pointer move puts the system cursor there too: the legacy interface reads the cursor
// (where a press lands, what the frame's targets are under), not the move's message, so a
// scripted click must find the cursor where the script pointed.
TEST_F(X11AppInput, AnInputScriptsPointPutsTheCursorWhereAPressReadsIt)
{
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        GTEST_SKIP() << "the cursor is placed on the X server";
    Start();
    HWND_Mac* emulated = HWND_Mac::FromHandle(window);
    ASSERT_NE(emulated, nullptr);
    const auto drain = [] {
        InputProbe::OnMain([] { Corvask::Corvask_AppMac::Inst().ProcessEvents(); });
        MainImpl::i()->processMessages();
    };
    const auto until = [&](const auto& done, std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            drain();
        }
        return done();
    };
    // The cursor is placed in the window that has the focus.
    ASSERT_TRUE(until(
        [&] {
            windows->showWindow(window, true);
            bool focused = false;
            InputProbe::OnMain([&] { focused = HWND_Mac::GetKeyFocus() == emulated; });
            return focused;
        },
        std::chrono::seconds(20)));

    const float w = static_cast<float>(windows->getWidth() - 1), h = static_cast<float>(windows->getHeight() - 1);
    const float slack = 1.5f / std::min(w, h);
    const struct {
        int x, y;
    } points[] = {{40, 30}, {250, 200}, {300, 12}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // The legacy cursor is normalised, y up from the bottom.
        const float wantX = static_cast<float>(p.x) / w, wantY = 1.0f - static_cast<float>(p.y) / h;
        sEvents.clear();
        ASSERT_TRUE(InputScript::Load("point " + std::to_string(p.x) + " " + std::to_string(p.y) +
                                      "\npress left\nrelease left\n"));
        // One pass begins the step, the next sends its move.
        for (int pass = 0; pass < 2; ++pass) {
            InputScript::Tick();
            drain();
        }
        ASSERT_EQ(InputScript::StepsLeft(), 2u);
        const auto there = [&] {
            float x = -1.0f, y = -1.0f;
            SysInputInterface::i()->GetCursorPos(x, y);
            return std::fabs(x - wantX) <= slack && std::fabs(y - wantY) <= slack;
        };
        EXPECT_TRUE(until(there, std::chrono::seconds(10))) << "the system cursor never came to the pointed pixel";
        for (int pass = 0; pass < 20 && InputScript::IsActive(); ++pass) {
            InputScript::Tick();
            drain();
        }
        EXPECT_FALSE(InputScript::IsActive());
        EXPECT_EQ(InputScript::StepsFailed(), 0);
        // Key 1: the left button.
        EXPECT_EQ(sEvents, (Events{{1, KeyPressed}, {1, KeyReleased}}));
        float x = -1.0f, y = -1.0f;
        ASSERT_TRUE(InputInterface::i()->keyDownMousePos(1, x, y));
        EXPECT_NEAR(x, wantX, slack) << "the press landed where the cursor was";
        EXPECT_NEAR(y, wantY, slack);
    }
    InputScript::Stop();
}

}  // namespace
