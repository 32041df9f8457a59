// Clicks injected as window messages: core input walks the region tree, the screen's region finds
// the element under the cursor, the screen manager makes the click and the element's Lua handler
// runs in the global state. Each frame is the messages, then the interface's update walk.
#include <gtest/gtest.h>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

enum : UINT { KEYDOWN = 0x100, KEYUP = 0x101, MOUSEMOVE = 0x200, LBUTTONDOWN = 0x201, LBUTTONUP = 0x202, LBUTTONDBLCLK = 0x203,
              RBUTTONDOWN = 0x204, RBUTTONUP = 0x205, MOUSEWHEEL = 0x20A };

LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); }

constexpr const char* kClickScreen = R"(
Clicks = {
  Hotkeys = {
    { 1, "uilog = uilog .. \"H;\"", INKE_KeyDown, 0, "$1000", { HKEY } },
    { 2, "uilog = uilog .. \"ctrl-J;\"", INKE_KeyDown, 0, "$1000", { CONTROLKEY, JKEY } },
    { 3, "uilog = uilog .. \"never;\"", INKE_KeyDown, 0, "$1000", { } } },
  [1] = { type = "Frame", name = "panel", x = 100, y = 100, width = 400, height = 300,
          onMouseClicked = "uilog = uilog .. \"panel;\"",
          [1] = { type = "Button", name = "ok", x = 50, y = 50, width = 100, height = 50, helpTip = "Ok tip",
                  cursorType = "attack", onMouseClicked = "uilog = uilog .. \"ok;\"",
                  onMouseDoubleClicked = "uilog = uilog .. \"double;\"" },
          [3] = { type = "Frame", name = "wheel", blockMouseWheel = 1, cursorType = "BeamSight", x = 50, y = 200, width = 100, height = 50 },
          [2] = { type = "Button", name = "off", enabled = 0, x = 200, y = 50, width = 100, height = 50,
                  onMouseClicked = "uilog = uilog .. \"off;\"" } },
}
)";

// Controls in a screen of their own, right of the first one's panel: a list of six items (four
// fit), a framed window with a title bar that drags it and a close button, a frame whose right
// click opens a menu of one order.
constexpr const char* kControls = R"(
Controls = {
  [1] = { type = "ListBox", name = "list", x = 500, y = 50, width = 200, height = 100,
          onItemSelect = "uilog = uilog .. \"item%c1;\"",
          [1] = { type = "TextListBoxItem", customData = 7, height = 25, text = "a" },
          [2] = { type = "TextListBoxItem", customData = 8, height = 25, text = "b" },
          [3] = { type = "TextListBoxItem", customData = 9, height = 25, text = "c" },
          [4] = { type = "TextListBoxItem", customData = 10, height = 25, text = "d" },
          [5] = { type = "TextListBoxItem", customData = 11, height = 25, text = "e" },
          [6] = { type = "TextListBoxItem", customData = 12, height = 25, text = "f" } },
  [2] = { type = "NxWindow", name = "win", x = 500, y = 300, width = 200, height = 150,
          onClosed = "uilog = uilog .. \"closed;\"",
          WindowTemplate = { HasCloseButton = 1, AllowDrag = 1, CloseButtonName = "close", DragItemName = "bar",
                             [1] = { type = "DragHandle", name = "bar", width = 200, height = 25, dragType = "pos" },
                             [2] = { type = "Button", name = "close", x = 175, width = 25, height = 25 } } },
  [3] = { type = "Frame", name = "target", x = 500, y = 200, width = 100, height = 50, contextMenu = "menu",
          onMouseClicked = "uilog = uilog .. \"target;\"" },
  [4] = { type = "ContextMenu", name = "menu", eventOpaque = 0, width = 800, height = 600,
          onOpening = "uilog = uilog .. \"open;\"",
          contextItemFrame = { type = "Frame", width = 100, height = 50 },
          [1] = { type = "ContextMenuItem", width = 100, height = 25, onMouseClicked = "uilog = uilog .. \"order;\"" } },
}
)";

const char* const kDefaultFeKeys = UI::NewUIScreenManager::ms_feKeysFile;

int gameWheel = 0;
uint32_t GameRegion(region*, void*, void*, int32_t status, int32_t, int32_t)
{
    if (static_cast<uint32_t>(status) == RegionEvent::WheelUp)
        ++gameWheel;
    return 0;
}

class Clicks : public UIKit::Fixture {
protected:
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        CmdLine::Shutdown();
        CoreInput::startup();
        input = CoreInput::i();
        input->Update(true);
        input->RegionCBSet(&Region::CoreEvent);
        ASSERT_TRUE(regStartup());
        // The game's own region, made first as the game renderer makes it, over the whole window
        // and taking every mouse event: it counts the wheel steps that reach it. The interface's
        // regions still come before it.
        gameWheel = 0;
        region* game = regChildAlloc(nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFFu, "game", false);
        regFunctionSet(game, &GameRegion);
        // The front end's keys on the interface's root region: Ctrl+P and a plain P.
        Write("fekeys.lua", "fekeys = { { 1, \"uilog = uilog .. \\\"fe-ctrl-P;\\\"\", INKE_KeyDown, 0, \"P\", { CONTROLKEY, PKEY } },"
                            " { 2, \"uilog = uilog .. \\\"fe-P;\\\"\", INKE_KeyDown, 0, \"P\", { PKEY } } }\n");
        UI::NewUIScreenManager::ms_feKeysFile = "data:fekeys.lua";
        UI::NewUIScreenManager::Create();
        Write("ui/clicks.lua", kClickScreen);
        screen = std::make_unique<UI::NewUIScreen>("Clicks");
        ASSERT_TRUE(screen->Load("data:ui/clicks.lua", "Clicks", true));
        UI::NewUIScreenManager::i()->ActivateScreen(screen.get(), UI::ST_Add);
    UI::NewUIScreenManager::i()->Flush();
        Frame({});
    }
    void TearDown() override
    {
        screen.reset();
        UI::NewUIScreenManager::Destroy();
        UI::NewUIScreenManager::ms_feKeysFile = kDefaultFeKeys;
        delete g_pCursor;
        g_pCursor = nullptr;
        regShutdown();
        CoreInput::shutdown();
        UIKit::Fixture::TearDown();
    }
    struct Msg {
        UINT message;
        WPARAM w = 0;
        LPARAM l = 0;
    };
    void Send(const Msg& m)
    {
        LRESULT result = 0;
        int ids[] = {0, 100, 101, 102, 103, -1};
        void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(m.message)), reinterpret_cast<void*>(m.w),
                          reinterpret_cast<void*>(m.l)};
        input->DeviceProcCall(-1, "w32Msg", ids, values);
        input->Update(true);
    }
    void Frame(const std::vector<Msg>& messages)
    {
        for (const Msg& m : messages)
            Send(m);
        regUpdate(0.016f);
    }
    // One main-loop pass as the program makes it: core input is updated once, then every message
    // of the pass arrives before the interface's update walk.
    void Pass(const std::vector<Msg>& messages)
    {
        input->Update(true);
        for (const Msg& m : messages) {
            LRESULT result = 0;
            int ids[] = {0, 100, 101, 102, 103, -1};
            void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(m.message)),
                              reinterpret_cast<void*>(m.w), reinterpret_cast<void*>(m.l)};
            input->DeviceProcCall(-1, "w32Msg", ids, values);
        }
        input->Update(false);
        regUpdate(0.016f);
    }
    // A click at a point of the 640 x 480 window: move, press, release, a frame each.
    void ClickAt(int x, int y)
    {
        Frame({{MOUSEMOVE, 0, Point(x, y)}});
        Frame({{LBUTTONDOWN, 1, Point(x, y)}});
        Frame({{LBUTTONUP, 0, Point(x, y)}});
    }

    QvTest::FakeWindow window{UIKit::kW, UIKit::kH};
    CoreInput* input = nullptr;
    std::unique_ptr<UI::NewUIScreen> screen;
};

TEST_F(Clicks, AClickReachesTheHandlerOfTheElementUnderTheCursor)
{
    // The panel is at 80,80 (100/800 of 640), 320 x 240; the button 40,40 inside it, 80 x 40.
    const struct {
        Vector_2i point;
        const char* log;
    } cases[] = {
        {{140, 140}, "ok;"},     // on the button
        {{300, 200}, "panel;"},  // on the panel beside it
        {{260, 140}, "panel;"},  // on the disabled button: its panel
        {{20, 20}, ""},          // outside the screen's region
    };
    for (const auto& c : cases) {
        ClearLog();
        ClickAt(c.point.x, c.point.y);
        EXPECT_EQ(Log(), c.log) << c.point.x << "," << c.point.y;
    }
}

// An element that keeps the characters typed to it.
class TextSink : public UI::NewFrame {
public:
    using UI::NewFrame::NewFrame;
    void OnTextEntry(int character, int) override { typed += static_cast<char>(character); }
    std::string typed;
};

// A text input asks for text from its own focus handler and gets the characters typed (window
// character messages through core input) from that focus on; without the focus, or with focus
// that did not ask, no text reaches it.
TEST_F(Clicks, AnElementAskingForTextInItsFocusHandlerGetsTheTypedCharacters)
{
    auto* sink = new TextSink(nullptr, "sink");
    screen->AddElement(sink);
    auto* plain = new TextSink(nullptr, "plain");
    screen->AddElement(plain);
    sink->PlainSignalOf(UI::PS_FocusGained).Connect([](UI::InterfaceElement*) {
        UI::NewUIScreenManager::i()->UseTextFocus(true);
    });
    UI::NewUIScreenManager* m = UI::NewUIScreenManager::i();
    const Msg seven{0x102, '7', 0}, eight{0x102, '8', 0};
    Frame({seven});
    EXPECT_EQ(sink->typed, "") << "no focus, no text";
    m->SetFocusElement(sink);
    Frame({seven, eight});
    EXPECT_EQ(sink->typed, "78") << "text from the call that gave the focus on";
    m->SetFocusElement(plain);
    Frame({seven});
    EXPECT_EQ(plain->typed, "7") << "the text focus passes with the focus while it is asked for";
    m->SetFocusElement(nullptr);
    Frame({eight});
    EXPECT_EQ(plain->typed, "7") << "focus gone: text gone";
    m->SetFocusElement(plain);
    Frame({eight});
    EXPECT_EQ(plain->typed, "7") << "the focus without the ask takes no text";
    m->SetFocusElement(nullptr);
}

// A text field focused by a click on it takes typed characters (window character messages) and
// editing keys (key messages, read through the US key table); typed text obeys the length limit;
// Enter gives the focus up and runs the accept text.
TEST_F(Clicks, AFieldTakesTypedTextAndKeysAfterAClickFocusesIt)
{
    Description d("{ name = 'field', x = 100, y = 450, width = 300, height = 40, maxTextLength = 6, text = 'ab',"
                  " onAccept = \"uilog = uilog .. 'accepted;'\" }");
    auto* field = dynamic_cast<UI::NewTextInput*>(UI::InterfaceElement::NewCreate(d.config, "TextInput"));
    ASSERT_NE(field, nullptr);
    screen->AddElement(field);
    UI::NewUIScreenManager* m = UI::NewUIScreenManager::i();
    Frame({});
    ClickAt(300, 375);
    ASSERT_EQ(UI::NewUIScreenManager::ms_focusedElement, field) << "the click focused the field";
    field->SetCursorPositionToEnd();
    Frame({{0x102, '1', 0}, {0x102, '2', 0}});
    EXPECT_EQ(field->GetRealText(), L"ab12");
    Frame({{KEYDOWN, 8, 0}, {KEYUP, 8, 0}});
    EXPECT_EQ(field->GetRealText(), L"ab1") << "Backspace";
    Frame({{KEYDOWN, 37, 0}, {KEYUP, 37, 0}});
    Frame({{0x102, '3', 0}, {0x102, '4', 0}, {0x102, '5', 0}, {0x102, '6', 0}});
    EXPECT_EQ(field->GetRealText(), L"ab3451") << "typed at the cursor, up to the limit of 6";
    ClearLog();
    Frame({{KEYDOWN, 13, 0}, {KEYUP, 13, 0}});
    EXPECT_EQ(Log(), "accepted;");
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, nullptr);
    (void)m;
    Frame({{0x102, '9', 0}});
    EXPECT_EQ(field->GetRealText(), L"ab3451") << "no focus, no text";
}

TEST_F(Clicks, ADoubleClickOnAnElementThatTakesThem)
{
    ClearLog();
    Frame({{MOUSEMOVE, 0, Point(140, 140)}});
    Frame({{LBUTTONDOWN, 1, Point(140, 140)}});
    Frame({{LBUTTONUP, 0, Point(140, 140)}});
    Frame({{LBUTTONDBLCLK, 1, Point(140, 140)}});
    Frame({{LBUTTONUP, 0, Point(140, 140)}});
    EXPECT_EQ(Log(), "ok;double;") << "the second click is the double click, not a second click";
}

// Messages that arrive together in one pass, as a quick click, a tap or a pointer reporting
// absolute places sends them: each press and release is hit-tested at its own message's point,
// never at the cursor of the frame before (here resting on the button, or far from everything).
TEST_F(Clicks, EveryPressAndReleaseOfAPassLandsAtItsOwnPoint)
{
    const Msg onButton{MOUSEMOVE, 0, Point(140, 140)}, onPanel{MOUSEMOVE, 0, Point(300, 200)},
        outside{MOUSEMOVE, 0, Point(20, 20)};
    const auto press = [](int x, int y) { return Msg{LBUTTONDOWN, 1, Point(x, y)}; };
    const auto release = [](int x, int y) { return Msg{LBUTTONUP, 0, Point(x, y)}; };
    const struct {
        const char* what;
        Msg before;
        std::vector<Msg> pass;
        const char* log;
        float pressX;
    } cases[] = {
        {"a move and a click together", outside, {onButton, press(140, 140), release(140, 140)}, "ok;", 140.0f},
        {"moved off the button and clicked", onButton, {onPanel, press(300, 200), release(300, 200)}, "panel;", 300.0f},
        {"press and release without a move", outside, {press(140, 140), release(140, 140)}, "ok;", 140.0f},
        {"two clicks at two places", outside,
         {press(140, 140), release(140, 140), press(300, 200), release(300, 200)}, "ok;panel;", 300.0f},
        {"a double click", outside,
         {press(140, 140), release(140, 140), {LBUTTONDBLCLK, 1, Point(140, 140)}, release(140, 140)}, "ok;double;",
         140.0f},
        {"a press outside and a release on the button", onButton, {press(20, 20), release(140, 140)}, "", 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frame({c.before});
        ClearLog();
        Pass(c.pass);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(input->KeyStateGet(1).pressX, c.pressX) << "where the last press was made";
        float x = 0.0f, y = 0.0f;
        input->CursorPosGet(CI_SPACE_PIXELS, x, y);
        const Msg& last = c.pass.back();
        EXPECT_EQ(x, float(int16_t(last.l & 0xFFFF))) << "the cursor is where the last message put it";
    }
}

TEST_F(Clicks, HelpTipsPickAltBeforeShiftBeforeControl)
{
    auto e = Make("{ helpTip = \"plain\", helpTipAlt = \"alt\", helpTipShift = \"shift\", helpTipCtrl = \"ctrl\" }");
    const struct {
        std::vector<WPARAM> held;
        const wchar_t* tip;
    } cases[] = {{{}, L"plain"}, {{17}, L"ctrl"}, {{16, 17}, L"shift"}, {{18, 16}, L"alt"}, {{18, 16, 17}, L"alt"}};
    for (const auto& c : cases) {
        for (WPARAM key : c.held)
            Send({KEYDOWN, key, 0});
        std::wstring text;
        e->BuildHelpInfo(text, nullptr, nullptr);
        EXPECT_EQ(text, c.tip);
        for (WPARAM key : c.held)
            Send({KEYUP, key, 0});
    }
}

TEST_F(Clicks, AWheelStepAnElementTakesDoesNotReachTheGame)
{
    // The wheel-blocking frame is at 120,240 (80 x 40); the panel beside it declines wheel steps.
    const struct {
        Vector_2i point;
        int reachesGame;
    } cases[] = {{{150, 260}, 0}, {{300, 260}, 1}};
    for (const auto& c : cases) {
        gameWheel = 0;
        Frame({{MOUSEMOVE, 0, Point(c.point.x, c.point.y)}});
        Frame({{MOUSEWHEEL, WPARAM(120u << 16), Point(c.point.x, c.point.y)}});
        EXPECT_EQ(gameWheel, c.reachesGame) << c.point.x << "," << c.point.y;
    }
}

// The screen's "Hotkeys" are installed on its region as accelerators: a key runs its Lua text in
// the global state, a held key picks the two-key binding, an empty combination installs nothing,
// and a rebuilt region (after a resize) has them again, once.
TEST_F(Clicks, TheScreensHotKeysRunTheirLuaTexts)
{
    const struct {
        std::vector<WPARAM> held;
        WPARAM key;
        const char* log;
    } cases[] = {{{}, 'H', "H;"}, {{17}, 'J', "ctrl-J;"}, {{}, 'J', ""}, {{}, 'K', ""}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            ClearLog();
            std::vector<Msg> down, up;
            for (WPARAM key : c.held)
                down.push_back({KEYDOWN, key, 0});
            down.push_back({KEYDOWN, c.key, 0});
            up.push_back({KEYUP, c.key, 0});
            for (WPARAM key : c.held)
                up.push_back({KEYUP, key, 0});
            Frame(down);
            Frame(up);
            EXPECT_EQ(Log(), c.log) << "pass " << pass << ", key " << char(c.key);
        }
        UI::NewUIScreenManager::i()->SetWindowSize(800, 600);
        Frame({});
    }
}

// The controls driven by window messages through the region tree (x 0.8 from the description's
// 800 x 600 to the window's 640 x 480).
TEST_F(Clicks, TheControlsAnswerMessagesThroughTheRegionTree)
{
    Write("ui/controls.lua", kControls);
    UI::NewUIScreen controls("Controls");
    ASSERT_TRUE(controls.Load("data:ui/controls.lua", "Controls", true));
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    manager->DeactivateScreen(screen.get());
    manager->ActivateScreen(&controls, UI::ST_Add);
    manager->Flush();
    Frame({});
    auto* list = dynamic_cast<UI::NewListBox*>(controls.FindNamedElement("list"));
    auto* window = dynamic_cast<UI::NXWindow*>(controls.FindNamedElement("win"));
    auto* menu = dynamic_cast<UI::ContextMenu*>(controls.FindNamedElement("menu"));
    ASSERT_TRUE(list != nullptr && window != nullptr && menu != nullptr);

    // The list at 400,40 (160 x 80), items 20 high: the second item.
    ClearLog();
    ClickAt(420, 70);
    EXPECT_EQ(Log(), "item8;");
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    Frame({{MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(-120))) << 16), Point(420, 70)}});
    EXPECT_GT(list->GetVerticalOffset(), 0) << "a notch down scrolls the list";

    // The window at 400,240; its title bar is its top 20 pixels: a drag of 20,10 moves it.
    const Rect_i before = window->CalcRectPixels();
    Frame({{MOUSEMOVE, 0, Point(410, 250)}});
    Frame({{LBUTTONDOWN, 1, Point(410, 250)}});
    Frame({{MOUSEMOVE, 1, Point(430, 260)}});
    Frame({{LBUTTONUP, 0, Point(430, 260)}});
    const Rect_i after = window->CalcRectPixels();
    EXPECT_EQ(after.x - before.x, 20);
    EXPECT_EQ(after.y - before.y, 10);
    // Its close button is at the right end of the bar.
    ClearLog();
    ClickAt(after.x + 150, after.y + 10);
    EXPECT_EQ(Log(), "closed;");
    EXPECT_FALSE(window->m_visible);

    // A right click on the target opens the menu there; its order closes it.
    ClearLog();
    Frame({{MOUSEMOVE, 0, Point(440, 180)}});
    Frame({{RBUTTONDOWN, 2, Point(440, 180)}});
    Frame({{RBUTTONUP, 0, Point(440, 180)}});
    EXPECT_EQ(Log(), "target;open;");
    ASSERT_TRUE(menu->m_visible);
    ClickAt(460, 190);
    EXPECT_EQ(Log(), "target;open;order;");
    EXPECT_FALSE(menu->m_visible);
    // Opened again, a press anywhere else closes it.
    Frame({{RBUTTONDOWN, 2, Point(440, 180)}});
    Frame({{RBUTTONUP, 0, Point(440, 180)}});
    ASSERT_TRUE(menu->m_visible);
    ClickAt(600, 440);
    EXPECT_FALSE(menu->m_visible);
    EXPECT_EQ(manager->GetTopLevelElement(), nullptr);
    manager->DeactivateScreen(&controls);
}

}  // namespace

namespace {

// Resting on the button hands its help text to the cursor once 0.35 s have passed, and no sooner;
// another element without a tip takes it away.
TEST_F(Clicks, AHelpTipGoesToTheCursorAfterTheMouseRests)
{
    g_pCursor = new Cursor;
    Frame({{MOUSEMOVE, 0, Point(140, 140)}});
    int frames = 0;
    while (g_pCursor->getInfoString().empty() && frames < 200) {
        Frame({});
        ++frames;
    }
    EXPECT_EQ(g_pCursor->getInfoString(), L"Ok tip");
    EXPECT_EQ(frames, 22) << "0.016 s a frame: the first frame at or past 0.35 s of rest";
    Frame({});
    EXPECT_EQ(g_pCursor->getInfoString(), L"Ok tip") << "it stays while the mouse rests";
    Frame({{MOUSEMOVE, 0, Point(300, 200)}});
    EXPECT_TRUE(g_pCursor->getInfoString().empty()) << "the panel has no tip";
}

// An element that names a cursor hands it to the cursor system in the frame the mouse is over it
// (a type's name picks that type, another name is a custom cursor) and claims it for that frame;
// over an element without one the claim lapses and the cursor keeps what it last had.
TEST_F(Clicks, TheCursorAnElementNamesIsAppliedAndClaimedWhileTheMouseIsOverIt)
{
    g_pCursor = new Cursor;
    const struct {
        const char* where;
        Vector_2i point;
        bool claimed;
        int32_t type;
        const char* custom;
    } cases[] = {
        {"the button names a type", {140, 140}, true, Cursor::Attack, ""},
        {"the frame names its own cursor", {140, 260}, true, -1, "BeamSight"},
        {"the panel names none", {300, 200}, false, -1, "BeamSight"},
        {"outside the interface", {20, 20}, false, -1, "BeamSight"},
        {"back on the button", {150, 150}, true, Cursor::Attack, ""},
    };
    for (const auto& c : cases) {
        Frame({{MOUSEMOVE, 0, Point(c.point.x, c.point.y)}});
        EXPECT_EQ(UI::NewUIScreenManager::i()->CustomCursorSet(), c.claimed) << c.where;
        EXPECT_EQ(g_pCursor->getType(), c.type) << c.where;
        EXPECT_EQ(g_pCursor->getCustomName(), c.custom) << c.where;
    }
}

// The front end's keys through core input and the region tree: the longest combination wins.
TEST_F(Clicks, TheFrontEndKeysRunOnTheRootRegion)
{
    EXPECT_EQ(UI::NewUIScreenManager::i()->FrontEndKeys().size(), 2u);
    ClearLog();
    Frame({{KEYDOWN, 'P', 0}});
    Frame({{KEYUP, 'P', 0}});
    Frame({{KEYDOWN, 17, 0}, {KEYDOWN, 'P', 0}});
    Frame({{KEYUP, 'P', 0}, {KEYUP, 17, 0}});
    EXPECT_EQ(Log(), "fe-P;fe-ctrl-P;");
}

// The interface's frame hands core input's device its input mode: 0 while no in-game interface
// exists (the front end), 1 once it does, 2 while its sensors view is shown; with the frame's
// time, and the same again without a game after the in-game interface is gone.
TEST_F(Clicks, TheFrameHandsTheDeviceTheInputModeOfTheInterfaceShown)
{
    const int device = input->DeviceFind(nullptr);
    ASSERT_GE(device, 0);
    const struct {
        const char* what;
        bool game;
        bool sensors;
        int mode;
    } cases[] = {
        {"front end", false, false, 0},
        {"in game", true, false, 1},
        {"sensors view", true, true, 2},
        {"back in game", true, false, 1},
        {"game over", false, false, 0},
    };
    for (const auto& c : cases) {
        if (c.game)
            MainUI::i();
        else
            MainUI::release();
        if (c.game)
            SensorsManager::setEnabled(c.sensors);
        ASSERT_EQ(MainUI::isCreated(), c.game) << c.what;
        float elapsed = -1.0f;
        int mode = -1;
        regUpdate(0.025f);
        ASSERT_TRUE(input->DeviceFrameGet(device, elapsed, mode)) << c.what;
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_FLOAT_EQ(elapsed, 0.025f) << c.what;
    }
    float elapsed = 0.0f;
    int mode = 0;
    EXPECT_FALSE(input->DeviceFrameGet(device + 1, elapsed, mode)) << "no second device";
}

}  // namespace
