// The legacy input inside the running application: messages sent to the real game window reach the
// keys through the window procedure and the system input (key, mouse-button and wheel numbers,
// auto-repeat, double clicks, Control+F11, the key-down callback), the cursor in normalised window
// coordinates, the mouse lock and the clip that follows the window, refused key numbers, the key
// names of the ScanCodes table and the characters of the keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "tests/VRK3/InputProbe.h"

namespace {

std::vector<std::pair<int, KeyEvent>> sEvents;
void RecordGeneric(int key, KeyEvent event, void*) { sEvents.push_back({key, event}); }
std::vector<std::pair<int, KeyEvent>> sKeyEvents;
void RecordKey(int key, KeyEvent event, void*) { sKeyEvents.push_back({key, event}); }
std::vector<int> sKeyDowns;
void RecordKeyDown(int key) { sKeyDowns.push_back(key); }

using Events = std::vector<std::pair<int, KeyEvent>>;

class LegacyInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPlatSpawn();
        windows = WindowManageImpl::i();
        ASSERT_TRUE(windows->registerInstance(nullptr, "qv2input"));
        ASSERT_TRUE(windows->createWindow(window, nullptr, "input", "unused", 256, 192, 32, false));
        SysInputImpl::i()->Initialize();
        input = InputImpl::i();
        ASSERT_TRUE(input->initialize());
        input->setGenericKeyFunc(RecordGeneric, nullptr);
        sEvents.clear();
        sKeyEvents.clear();
        sKeyDowns.clear();
    }
    void TearDown() override
    {
        input->removeGenericKeyFunc(RecordGeneric);
        SysInputImpl::i()->SetKeyDownCB(nullptr);
        input->denitialize();
        windows->deleteWindow(window, nullptr);
        UnregisterClassA("qv2input", nullptr);
        InputProbe::DestroyAllWindows();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        gPlatDestroy();
    }
    void Send(UINT message, WPARAM wParam) { SendMessageA(window, message, wParam, 0); }

    WindowManageImpl* windows = nullptr;
    InputImpl* input = nullptr;
    HWND window = nullptr;
};

// Each message, alone on fresh keys, and the events the generic callback sees.
TEST_F(LegacyInput, MessagesBecomeKeys)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        Events events;
        int downAfter;  // a key down afterwards, or -1
    };
    const WPARAM away = static_cast<WPARAM>(static_cast<uint32_t>(120) << 16);
    const WPARAM towards = static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16);
    const Case cases[] = {
        {WM_KEYDOWN, 'Q', {{'Q', KeyPressed}}, 'Q'},
        {WM_SYSKEYDOWN, 18, {{18, KeyPressed}}, 18},
        {WM_LBUTTONDOWN, MK_LBUTTON, {{1, KeyPressed}}, 1},
        {WM_RBUTTONDOWN, MK_RBUTTON, {{2, KeyPressed}}, 2},
        {WM_MBUTTONDOWN, MK_MBUTTON, {{4, KeyPressed}}, 4},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, {{6, KeyPressed}}, 6},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, {{7, KeyPressed}}, 7},
        {WM_MBUTTONDBLCLK, MK_MBUTTON, {{248, KeyPressed}}, 248},
        {522, away, {{3, KeyPressed}, {3, KeyReleased}}, -1},
        {522, towards, {{5, KeyPressed}, {5, KeyReleased}}, -1},
        {WM_KEYUP, 'Q', {}, -1},  // a key that is up is not released again
        {WM_CHAR, 'q', {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam);
        input->clearKeyHistory();
        sEvents.clear();
        Send(c.message, c.wParam);
        EXPECT_EQ(sEvents, c.events);
        for (int key = 0; key < 256; ++key)
            EXPECT_EQ(input->keyIsDown(key), key == c.downAfter) << "key " << key;
    }
}

TEST_F(LegacyInput, AutoRepeatAndRelease)
{
    ASSERT_TRUE(input->setKeyFunc('W', RecordKey, nullptr));
    Send(WM_KEYDOWN, 'W');
    Send(WM_KEYDOWN, 'W');
    Send(WM_KEYDOWN, 'W');
    Send(WM_KEYUP, 'W');
    Send(WM_KEYDOWN, 'W');
    const Events expected = {{'W', KeyPressed}, {'W', KeyRepeated}, {'W', KeyRepeated}, {'W', KeyReleased},
                             {'W', KeyPressed}};
    EXPECT_EQ(sKeyEvents, expected);
    EXPECT_EQ(sEvents, expected);  // the generic callbacks see the same, after the key's own
}

TEST_F(LegacyInput, ButtonReleasesFallBackToTheDoubleClick)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP, 0);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON);
    Send(WM_LBUTTONUP, 0);  // key 1 is up: the double click's key 6 is released
    const Events expected = {{1, KeyPressed}, {1, KeyReleased}, {6, KeyPressed}, {6, KeyReleased}};
    EXPECT_EQ(sEvents, expected);
    Send(WM_MBUTTONDBLCLK, MK_MBUTTON);
    Send(WM_MBUTTONUP, 0);
    Send(WM_RBUTTONDBLCLK, MK_RBUTTON);
    Send(WM_RBUTTONUP, 0);
    EXPECT_FALSE(input->keyIsDown(248));
    EXPECT_FALSE(input->keyIsDown(7));
}

TEST_F(LegacyInput, ControlF11TogglesClippingAndF11StaysUp)
{
    SysInputImpl* sysInput = SysInputImpl::i();
    ASSERT_TRUE(sysInput->isWindowClipping());
    Send(WM_KEYDOWN, 17);
    Send(WM_KEYDOWN, 122);
    EXPECT_FALSE(sysInput->isWindowClipping());
    EXPECT_FALSE(input->keyIsDown(122));
    Send(WM_KEYDOWN, 122);
    EXPECT_TRUE(sysInput->isWindowClipping());
    EXPECT_EQ(sEvents, (Events{{17, KeyPressed}}));
    // Without Control, F11 is a key like the others.
    Send(WM_KEYUP, 17);
    sEvents.clear();
    Send(WM_KEYDOWN, 122);
    EXPECT_TRUE(input->keyIsDown(122));
    EXPECT_EQ(sEvents, (Events{{122, KeyPressed}}));
}

TEST_F(LegacyInput, WhileAKeyIsBeingBoundNoCallbackRuns)
{
    ASSERT_TRUE(input->setKeyFunc('B', RecordKey, nullptr));
    SysInputImpl::i()->SetKeyDownCB(RecordKeyDown);
    Send(WM_KEYDOWN, 'B');
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_TRUE(input->keyIsDown('B'));
    EXPECT_TRUE(input->keyIsDown(1));
    Send(WM_KEYUP, 'B');
    EXPECT_FALSE(input->keyIsDown('B'));
    EXPECT_TRUE(sEvents.empty());
    EXPECT_TRUE(sKeyEvents.empty());
    EXPECT_EQ(sKeyDowns, (std::vector<int>{'B', 1}));
}

TEST_F(LegacyInput, SystemKeyCallbacksRunFirst)
{
    static std::vector<std::string> order;
    order.clear();
    SysInputImpl::i()->SetSystemKeyCB('K', [](int) { order.push_back("system"); });
    ASSERT_TRUE(input->setKeyFunc('K', [](int, KeyEvent, void*) { order.push_back("key"); }, nullptr));
    Send(WM_KEYDOWN, 'K');
    EXPECT_EQ(order, (std::vector<std::string>{"system", "key"}));
}

TEST_F(LegacyInput, KeyNumbersOutsideTheTableAreRefused)
{
    for (int key : {-1, 256, 1000}) {
        EXPECT_FALSE(input->setKeyFunc(key, RecordKey, nullptr));
        EXPECT_FALSE(input->removeKeyFunc(key));
        EXPECT_FALSE(input->keyIsDown(key));
        float x = 7.0f, y = 7.0f;
        EXPECT_FALSE(input->keyDownMousePos(key, x, y));
        EXPECT_EQ(x, 7.0f);
        input->clearKeyHistory(key);
    }
    Send(WM_KEYDOWN, 300);  // a virtual key beyond the table changes nothing
    EXPECT_TRUE(sEvents.empty());
}

TEST_F(LegacyInput, NormalisedCoordinates)
{
    SysInputImpl* sysInput = SysInputImpl::i();
    int x0 = 0, y0 = 0;
    windows->getWindowPos(x0, y0);
    const int w = windows->getWidth(), h = windows->getHeight();
    ASSERT_GT(w, 1);
    ASSERT_GT(h, 1);
    EXPECT_FLOAT_EQ(sysInput->NormX(x0), 0.0f);
    EXPECT_FLOAT_EQ(sysInput->NormX(x0 + w - 1), 1.0f);
    EXPECT_FLOAT_EQ(sysInput->NormY(y0), 1.0f);
    EXPECT_FLOAT_EQ(sysInput->NormY(y0 + h - 1), 0.0f);
    EXPECT_FLOAT_EQ(sysInput->NormY(y0 + 10), 1.0f - 10.0f / static_cast<float>(h - 1));
    EXPECT_EQ(sysInput->DenormX(0.5f), x0 + w / 2);
    EXPECT_EQ(sysInput->DenormY(0.25f), y0 + static_cast<int>(static_cast<float>(h) * 0.75f));
    EXPECT_EQ(sysInput->DenormY(1.0f), y0);
    EXPECT_FLOAT_EQ(sysInput->NormDeltaY(h / 2), static_cast<float>(h / 2) / static_cast<float>(h));
}

// The cursor is placed on the X server: these cases run under SDL's x11 driver.
class X11LegacyInput : public LegacyInput {};

TEST_F(X11LegacyInput, ThreeLocksAndThreeUnlocksPutTheCursorBack)
{
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        GTEST_SKIP() << "the cursor is placed on the X server";
    InputProbe::Pump();
    SysInputImpl* sysInput = SysInputImpl::i();
    sysInput->SetCursorPos(0.25f, 0.75f);
    POINT before{};
    GetCursorPos(&before);
    for (int i = 0; i < 3; ++i)
        input->setMouseLocked(true);
    EXPECT_TRUE(input->isMouseLocked());
    POINT centre{};
    GetCursorPos(&centre);
    EXPECT_EQ(centre.x, sysInput->DenormX(0.5f));
    for (int i = 0; i < 2; ++i)
        input->setMouseLocked(false);
    POINT still{};
    GetCursorPos(&still);
    EXPECT_EQ(still.x, centre.x);
    input->setMouseLocked(false);
    EXPECT_FALSE(input->isMouseLocked());
    POINT after{};
    GetCursorPos(&after);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    // A fourth unlock does nothing.
    sysInput->SetCursorPos(0.6f, 0.6f);
    GetCursorPos(&before);
    input->setMouseLocked(false);
    GetCursorPos(&after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_FALSE(input->isMouseLocked());
}

// After a move of the window, the cursor clipped to it stays inside the window at its new place,
// wherever it is sent.
TEST_F(X11LegacyInput, AfterAMoveTheCursorStaysInsideTheWindowAtItsNewPlace)
{
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        GTEST_SKIP() << "the cursor is placed on the X server";
    InputProbe::Pump();
    ASSERT_TRUE(SysInputImpl::i()->isWindowClipping());
    int x = 0, y = 0;
    windows->getWindowPos(x, y);
    const int w = windows->getWidth(), h = windows->getHeight();
    ASSERT_TRUE(MoveWindow(window, x + 200, y + 150, w, h, TRUE));
    windows->getWindowPos(x, y);
    const struct {
        POINT sent;
        POINT at;
    } cases[] = {
        {{x - 100, y - 100}, {x, y}},
        {{x + w + 300, y + h + 200}, {x + w - 1, y + h - 1}},
        {{x + w / 2, y + h / 3}, {x + w / 2, y + h / 3}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetCursorPos(c.sent.x, c.sent.y));
        POINT at{-1, -1};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            InputProbe::Pump();
            ASSERT_TRUE(GetCursorPos(&at));
        } while ((std::abs(at.x - c.at.x) > 1 || std::abs(at.y - c.at.y) > 1) &&
                 std::chrono::steady_clock::now() < deadline);
        EXPECT_NEAR(at.x, c.at.x, 1) << c.sent.x << "," << c.sent.y;
        EXPECT_NEAR(at.y, c.at.y, 1) << c.sent.x << "," << c.sent.y;
    }
}

// Without a game window the system input has no pixels to map: the cursor stays where it was put
// (the middle at first), a button's message records that point as its press, and the mouse lock
// centres it and reads the movement from there.
TEST(LegacyInputWithoutWindow, TheCursorStaysWhereItWasPut)
{
    WindowManageImpl* windows = WindowManageImpl::i();
    if (windows != nullptr && windows->getWidth() > 1 && windows->getHeight() > 1)
        GTEST_SKIP() << "a game window is open";
    const bool ownSysInput = SysInputImpl::i() == nullptr;
    if (ownSysInput)
        SysInputImpl::startup();
    const bool ownInput = InputImpl::i() == nullptr;
    if (ownInput)
        InputImpl::startup();
    SysInputImpl* sysInput = SysInputImpl::i();
    InputImpl* input = InputImpl::i();
    ASSERT_TRUE(input->initialize());
    float x = -1.0f, y = -1.0f;
    const struct {
        float x, y;
    } points[] = {{0.25f, 0.75f}, {0.0f, 1.0f}, {0.9f, 0.1f}};
    for (const auto& p : points) {
        sysInput->SetCursorPos(p.x, p.y);
        sysInput->GetCursorPos(x, y);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
        input->pollMouse();
        input->getCursorPosition(x, y);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
    bool handled = true;
    sysInput->winProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0, handled);
    EXPECT_FALSE(handled);
    ASSERT_TRUE(input->keyIsDown(1));
    ASSERT_TRUE(input->keyDownMousePos(1, x, y));
    EXPECT_EQ(x, 0.9f);
    EXPECT_EQ(y, 0.1f);
    sysInput->winProc(nullptr, WM_LBUTTONUP, 0, 0, handled);
    EXPECT_FALSE(input->keyIsDown(1));
    // Locked, the cursor goes to the middle and each move is read from there; unlocked, it is back.
    input->setMouseLocked(true);
    sysInput->GetCursorPos(x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    sysInput->SetCursorPos(0.75f, 0.25f);
    float dx = 0.0f, dy = 0.0f;
    input->getCursorDelta(dx, dy);
    EXPECT_EQ(dx, 0.25f);
    EXPECT_EQ(dy, -0.25f);
    input->getCursorDelta(dx, dy);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
    input->setMouseLocked(false);
    sysInput->GetCursorPos(x, y);
    EXPECT_EQ(x, 0.9f);
    EXPECT_EQ(y, 0.1f);
    input->denitialize();
    if (ownInput)
        InputImpl::shutdown();
    if (ownSysInput)
        SysInputImpl::shutdown();
}

TEST_F(LegacyInput, KeyNames)
{
    wchar_t text[64];
    std::wmemset(text, L'#', 64);
    // Count 0 writes nothing; count above 2047, key 0 and a key without a scan code give nothing.
    EXPECT_FALSE(input->GetKeyLocalizedName('A', text, 0));
    EXPECT_EQ(text[0], L'#');
    EXPECT_FALSE(input->GetKeyUnicode('A', text, 0));
    EXPECT_EQ(text[0], L'#');
    EXPECT_FALSE(input->GetKeyLocalizedName('A', text, 2048));
    EXPECT_FALSE(input->GetKeyLocalizedName(0, text, 64));
    EXPECT_FALSE(input->GetKeyLocalizedName(7, text, 64));

    // This program has no ScanCodes table beside it: the key of the look-up is the name.
    ASSERT_TRUE(input->GetKeyLocalizedName('A', text, 64));
    EXPECT_STREQ(text, L"ScanCode_30");
    ASSERT_TRUE(input->GetKeyLocalizedName(38, text, 64));  // the up arrow, an extended key
    EXPECT_STREQ(text, L"ScanCode_200");
    ASSERT_TRUE(input->GetKeyLocalizedName(19, text, 64));  // Pause: 0x45 plain is 141
    EXPECT_STREQ(text, L"ScanCode_141");
    ASSERT_TRUE(input->GetKeyLocalizedName(144, text, 64));  // Num Lock: 0x45 extended
    EXPECT_STREQ(text, L"ScanCode_197");
    ASSERT_TRUE(input->GetKeyLocalizedName('A', text, 5));  // cut to the count, terminated
    EXPECT_STREQ(text, L"Scan");

    // The system names the key (this program's folder has the system's key names): the character
    // the key types, none for a key that types none, cut to the count.
    const struct {
        int key;
        int count;
        const wchar_t* text;
    } typed[] = {{'A', 64, L"A"}, {'7', 64, L"7"}, {0x70, 64, L""}, {'A', 2, L"A"}, {'A', 1, L""}};
    for (const auto& c : typed) {
        std::wmemset(text, L'#', 64);
        ASSERT_TRUE(input->GetKeyUnicode(c.key, text, c.count)) << c.key << " " << c.count;
        EXPECT_STREQ(text, c.text) << c.key << " " << c.count;
    }
    // Key 0 and a key without a scan code type nothing.
    EXPECT_FALSE(input->GetKeyUnicode(0, text, 64));
    EXPECT_FALSE(input->GetKeyUnicode(7, text, 64));
}

}  // namespace
