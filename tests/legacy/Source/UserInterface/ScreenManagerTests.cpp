// The legacy screen manager without a device: screens whose elements record their callbacks, run
// frame by frame under a scripted legacy input (the platform's input interface with its keys
// pressed and released and its cursor placed) through the legacy region tree: each frame walks the
// tree from the root, whose screen regions hand region events to the manager, then runs the
// manager's update with its input sweep. Also the flush order, the draw's render state through a
// recording renderer table, and the dialog's outcomes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace ScreenManagerTests {

using UI::EventInfo;
using UI::InterfaceElement;
using UI::NewUIScreen;
using UI::NewUIScreenManager;
using UI::StringTable;

// One list shared by the whole file. It is returned by reference, so callbacks append to it while
// a test compares or clears it. Being static it outlives a test, which is why SetUp empties it.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}
// Hover notes are off unless a test asks for them. Otherwise a step that merely moves the cursor
// over an element would add "A enter" to its expected list. SetUp sets the flag back, as it too
// outlives a test.
bool& LogHover()
{
    static bool hover = false;
    return hover;
}

// The text is the element's name, a space and the word given, such as "A pressed". The tests
// compare these strings literally, so a change of wording here breaks their expected lists.
void Note(InterfaceElement* e, const char* what) { Log().push_back(e->GetName() + " " + what); }

// Every callback of the element notes its name and the event; hover only while asked.
void Record(InterfaceElement* e)
{
    // The lambda's own e hides the outer one. It captures nothing and names whichever element the
    // callback is called with.
    e->m_mousePressedCallbacks.push_back([](InterfaceElement* e, int, int, unsigned) { Note(e, "pressed"); });
    e->m_mouseReleasedCallbacks.push_back([](InterfaceElement* e, int, int, unsigned) { Note(e, "released"); });
    e->m_mouseClickedCallbacks.push_back([](InterfaceElement* e, int, int, unsigned) { Note(e, "clicked"); });
    e->m_mouseDoubleClickedCallbacks.push_back(
        [](InterfaceElement* e, int, int, unsigned) { Note(e, "double-clicked"); });
    // The flag is read when the callback runs, not when it is connected, so a test may make its
    // elements first and switch hover notes on afterwards.
    e->m_mouseEnterCallbacks.push_back([](InterfaceElement* e, int, int, unsigned) {
        if (LogHover())
            Note(e, "enter");
    });
    e->m_mouseExitCallbacks.push_back([](InterfaceElement* e, int, int, unsigned) {
        if (LogHover())
            Note(e, "exit");
    });
    // Key presses go through a signal with Connect, unlike the plain vectors above, and the note
    // carries the key's number, for example "field key 65".
    e->m_keyPressedCallbacks.Connect([](InterfaceElement* e, UI::UIKeyCode key, int) {
        Log().push_back(e->GetName() + " key " + std::to_string(key));
    });
    e->m_focusGainedCallbacks.push_back([](InterfaceElement* e) { Note(e, "focus gained"); });
    e->m_focusLostCallbacks.push_back([](InterfaceElement* e) { Note(e, "focus lost"); });
}

// A screen whose own key hook notes the key.
class KeyScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;
    // The base hook is not called, so the note is all that a key does on this screen.
    // std::to_string takes the unsigned char as an int, so key 65 is noted as "65" and not as the
    // letter.
    void OnKeyPressed(unsigned char key, const UI::KeyModifier&) override
    {
        Log().push_back(GetName() + " screen key " + std::to_string(key));
    }
};

// Told of each of an observed screen's notices: "SetActive" (its activation hook), "OnFocus",
// "OnPostActivate", "Update", "Draw".
void (*gObserver)(NewUIScreen* screen, const char* notice, bool on) = nullptr;

// A screen that tells the observer of its hooks and goes on as a plain screen.
class ObservedScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;
    // This hook and the next two stand in for the base's and do not call it. The notice for
    // OnActivate is named "SetActive", the text the expected lists look for.
    void OnActivate(bool active) override { Tell("SetActive", active); }
    void OnFocus(bool focus) override { Tell("OnFocus", focus); }
    void OnPostActivate(bool active) override { Tell("OnPostActivate", active); }
    // Unlike the three hooks above, Update and Draw go on to the base after telling the observer.
    // The observer therefore hears of the screen before the base does its own work.
    void Update(unsigned int ms) override
    {
        Tell("Update", true);
        NewUIScreen::Update(ms);
    }
    void Draw() override
    {
        Tell("Draw", true);
        NewUIScreen::Draw();
    }

private:
    // With no observer set the screen stays silent. Tests use this to build and activate their
    // screens unnoticed and set gObserver just before the part they check.
    void Tell(const char* notice, bool on)
    {
        if (gObserver != nullptr)
            gObserver(this, notice, on);
    }
};

// One frame: the cursor (interface units), keys down (positive) or up (negative), what the
// callbacks note.
struct Step {
    const char* what;
    // In interface units of the 800 by 600 surface that Frame assumes, counted from the top left.
    int x, y;
    // The sign carries the direction: {1} puts key 1 down and {-1} lets it up. Key 0 cannot be
    // pressed this way, since Frame takes a press to be a number above zero.
    std::vector<int> keys;
    // The complete log of that one frame, in order. An empty list asserts that nothing was noted,
    // not that the step goes unchecked.
    std::vector<std::string> expected;
};

// Gives each test a fresh region tree, screen manager and recording renderer table, with helpers
// to build screens and run frames. The parts depend on one another: the manager hangs its region
// in the region tree, so the tree is started before it and shut down after it.
class LegacyScreenManager : public ElementKit::ElementTest {
protected:
    // Of the platform only its input (the whole platform, spawned, would stay for the other
    // suites of the program, whose windows would then open under it).
    void SetUp() override
    {
        ElementKit::ElementTest::SetUp();
        // The whole table is copied by value, so TearDown can put back exactly what was there
        // before the recording table took its place.
        mSavedGl = ::gl;
        ::gl = RglKit::MakeTable();
        // This must be read before startup() below. Afterwards an input exists in either case, and
        // it could no longer be told whether this fixture or another suite had started it.
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        // The root region has to exist before the manager is made, because Create puts the
        // manager's own region under it.
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
        // Cleared after Create, so that each test begins with an empty log whatever earlier tests
        // left behind.
        Log().clear();
        LogHover() = false;
    }
    void TearDown() override
    {
        // Silenced first: destroying the manager may still reach observed screens, and an observer
        // belonging to the test that has ended should not be told of them.
        gObserver = nullptr;
        NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        // An input that was already there before SetUp is left running for whoever started it.
        if (mOwnInput)
            InputImpl::shutdown();
        ::gl = mSavedGl;
        ElementKit::ElementTest::TearDown();
    }

    // Fetched anew at each call, so a test may destroy and create the manager without holding a
    // stale reference. It must not be called between Destroy and the next Create, when there is
    // nothing to refer to.
    static NewUIScreenManager& Manager() { return *NewUIScreenManager::i(); }

    // A loaded, active screen of that rectangle (the manager's).
    template <class T = NewUIScreen>
    T* Screen(const char* name, int x = 0, int y = 0, int w = 800, int h = 600)
    {
        // A bare new, because LoadScreen hands the screen to the manager, which deletes it when it
        // is unloaded. Callers must not delete the pointer or use it after an unload has been
        // flushed.
        T* screen = new T(name);
        screen->Move(Vector_2i{x, y});
        screen->Resize(UI::Size{w, h});
        // The root element has a size of its own, set here to the screen's, so that elements
        // placed anywhere in the rectangle lie within it.
        screen->Root()->Resize(w, h);
        Manager().LoadScreen(screen);
        // Loading and activating are queued changes, so each is flushed before going on. The
        // screen is shown as a popup, which puts it over the screens already active: in a test the
        // screen made last is the top one.
        Manager().Flush();
        Manager().ActivateScreen(screen, UI::ePopup);
        Manager().Flush();
        return screen;
    }
    // Positions are relative to the screen, not the surface. Elements added later lie on top of
    // earlier ones, which the tests with overlapping rectangles rely on. The screen takes the
    // element over, and nothing here frees it.
    static InterfaceElement* Element(NewUIScreen* screen, const char* name, int x, int y, int w, int h)
    {
        auto* e = new InterfaceElement(nullptr, name);
        screen->AddElement(e);
        e->Move(x, y);
        e->Resize(w, h);
        Record(e);
        return e;
    }

    // One turn of the loop: input first, then the region walk, then the manager's update. Keys
    // keep their state from one frame to the next, so a press lasts until a later frame releases
    // it. The log is not cleared here.
    static void Frame(int x, int y, const std::vector<int>& keys)
    {
        InputImpl* input = InputImpl::i();
        // The cursor is set as a fraction of the surface, with y counted from the bottom, hence
        // the subtraction from one. The half unit aims at the middle of a unit, so rounding cannot
        // slip to its neighbour: (150, 120) becomes 150.5 / 800 = 0.188 and 1 - 120.5 / 600 =
        // 0.799.
        input->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        for (int key : keys)
            input->key(key < 0 ? -key : key)->setDown(key > 0, true);
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        Manager().UpdateFunction(0.016f);
    }
    // Clears the log before each frame, so a step's list holds that frame's notes alone. The
    // hovered, pressed and focused elements carry over between steps and between calls of Run, so
    // the order of the steps is part of the test.
    static void Run(const std::vector<Step>& script)
    {
        for (const Step& step : script) {
            // Names the failing step in the report, since the comparison below is the same line
            // for every step.
            SCOPED_TRACE(step.what);
            Log().clear();
            Frame(step.x, step.y, step.keys);
            EXPECT_EQ(Log(), step.expected);
        }
    }

private:
    rndTable mSavedGl{};
    bool mOwnInput = false;
};

// Without the program's menu factory the toolkit makes its own two classes by type name (none is
// the plain screen's), keeping a screen whose file does not load; other types are the menus'.
TEST_F(LegacyScreenManager, WithoutTheMenuFactoryTheToolkitMakesItsOwnScreensAndDialogs)
{
    // "made" tells whether the factory returns a screen at all, and "dialog" whether that screen
    // is a UIDialog.
    struct Case {
        const char* type;
        bool made, dialog;
    };
    // A null type, an empty one and "UIScreen" all end as the plain screen, "UIDialog" as a
    // dialog, and "BuildMenu" as null.
    const Case cases[] = {{nullptr, true, false}, {"", true, false}, {"UIScreen", true, false},
                          {"UIDialog", true, true}, {"BuildMenu", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type != nullptr ? c.type : "no type");
        // The screen never goes to a manager, so the test owns it and the unique_ptr frees it. The
        // file does not exist, which shows that a screen is still kept when its script cannot be
        // read.
        std::unique_ptr<NewUIScreen> screen(UI::CreatePlainScreen("data:ui/no_such_screen.lua", "Shown", c.type, true));
        ASSERT_EQ(screen != nullptr, c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(screen->GetName(), "Shown");
        EXPECT_EQ(dynamic_cast<UI::UIDialog*>(screen.get()) != nullptr, c.dialog);
    }
}

// The press is remembered with its element, and a click follows when the release reaches that same
// element. Pressing A and releasing over B gives B its release, but neither of them a click.
TEST_F(LegacyScreenManager, ClicksAreMadeOfAPressAndAReleaseOnOneElement)
{
    NewUIScreen* screen = Screen("main");
    Element(screen, "A", 100, 100, 100, 50);
    Element(screen, "B", 300, 100, 100, 50);
    Run({
        {"over A", 150, 120, {}, {}},
        {"pressed on A", 150, 120, {1}, {"A pressed"}},
        {"moved to B", 350, 120, {}, {}},
        {"released on B: no click", 350, 120, {-1}, {"B released"}},
        {"pressed and released on B", 350, 120, {1}, {"B pressed"}},
        {"released", 350, 120, {-1}, {"B released", "B clicked"}},
    });
}

TEST_F(LegacyScreenManager, ADoubleClickIsTwoClicksUnlessTheElementAllowsDoubleClicks)
{
    struct Case {
        // With false, the second press and release bring the same three notes as the first, six in
        // all. With true, they bring a single "double-clicked", four in all.
        bool allow;
        std::vector<std::string> second;
    };
    const Case cases[] = {
        {false, {"A pressed", "A released", "A clicked"}},
        {true, {"A double-clicked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allow ? "allowDoubleClicks" : "no double clicks");
        NewUIScreen* screen = Screen("main");
        InterfaceElement* a = Element(screen, "A", 100, 100, 100, 50);
        a->m_allowDoubleClicks = c.allow;
        std::vector<std::string> all;
        // The first click goes in as key 1 and the second as key 6. Frame leaves the log alone, so
        // it is cleared by hand and the notes of the four frames are gathered into one list.
        for (const std::vector<int>& keys : {std::vector<int>{1}, {-1}, {6}, {-6}}) {
            Log().clear();
            Frame(150, 120, keys);
            all.insert(all.end(), Log().begin(), Log().end());
        }
        std::vector<std::string> expected = {"A pressed", "A released", "A clicked"};
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(all, expected);
        // The next case makes another screen called "main" in the same place. This one is unloaded
        // and flushed away first, so that it cannot lie beneath and take events.
        Manager().UnloadScreen(screen);
        Manager().Flush();
    }
}

TEST_F(LegacyScreenManager, ADisabledElementSwallowsThePressAndStillGetsItsHover)
{
    NewUIScreen* screen = Screen("main");
    Element(screen, "under", 100, 100, 100, 50);
    // Added second with the same rectangle, so it covers "under" completely. If the press went
    // through, "under pressed" would show up in the log.
    InterfaceElement* button = Element(screen, "disabled", 100, 100, 100, 50);
    button->SetEnabled(false);
    // Set after the elements are recorded, which works because the hover callbacks ask for the
    // flag when they run.
    LogHover() = true;
    Run({
        {"over both: the disabled one, on top, is entered", 150, 120, {}, {"disabled enter"}},
        {"pressed: nothing beneath hears it", 150, 120, {1}, {}},
        {"released", 150, 120, {-1}, {}},
        {"off it", 500, 400, {}, {"disabled exit"}},
    });
}

TEST_F(LegacyScreenManager, AFocusedElementGetsEveryKeyAndAPressElsewhereTakesTheFocus)
{
    KeyScreen* screen = Screen<KeyScreen>("main");
    InterfaceElement* field = Element(screen, "field", 100, 100, 200, 30);
    Element(screen, "other", 400, 100, 100, 50);
    // The focus moves at once, without a frame or a flush: the gain is already in the log on the
    // next line, and the region system's key focus is on the region of the field's screen.
    NewUIScreenManager::SetFocus(field);
    EXPECT_EQ(Log(), (std::vector<std::string>{"field focus gained"}));
    EXPECT_EQ(regKeyFocusRegion(), screen->GetRegion(0));
    ASSERT_NE(screen->GetRegion(0), nullptr);
    EXPECT_EQ(screen->GetRegion(0)->parent, Manager().GetRegion()) << "a screen's regions sit under the manager's";
    Log().clear();
    EventInfo key;
    // The position lies over "other", which spans 400 to 500 by 100 to 150, while the focus is on
    // "field". This tells routing by focus apart from routing by pointer.
    key.x = 450, key.y = 120, key.key = 65;
    EXPECT_TRUE(Manager().HandleEvent(UI::EV_KeyPressed, key));
    EXPECT_EQ(Log(), (std::vector<std::string>{"main screen key 65", "field key 65"}))
        << "the field's base hook passes the key up to its screen before its callbacks; never to the element "
           "under the pointer";
    Log().clear();
    EventInfo wheel = key;
    wheel.key = 3;
    // Still handled, hence true, but as a wheel turn: neither the screen's key hook nor the
    // field's key callbacks hear of it.
    EXPECT_TRUE(Manager().HandleEvent(UI::EV_KeyPressed, wheel));
    EXPECT_EQ(Log(), (std::vector<std::string>{})) << "the wheel's key 3 is a wheel turn for the field";
    // The button's key reaches the region holding the key focus before the press: the field has it
    // as one more key.
    Run({{"pressed on the other element: the focus goes first", 450, 120, {1},
          {"main screen key 1", "field key 1", "field focus lost", "other pressed"}},
         {"released", 450, 120, {-1}, {"other released", "other clicked"}}});
    // The press on "other" took the focus from the field without giving it to "other", so nothing
    // holds it now.
    EXPECT_EQ(NewUIScreenManager::ms_focusedElement, nullptr);
    Log().clear();
    // The very same event as before, at the same position. With no focus set it goes by the
    // pointer and reaches "other".
    EXPECT_TRUE(Manager().HandleEvent(UI::EV_KeyPressed, key));
    EXPECT_EQ(Log(), (std::vector<std::string>{"main screen key 65", "other key 65"}))
        << "without focus: the topmost element under the pointer, up to its screen";
}

// Kept apart from Log: Element also connects a recording callback to the key-press signal, and
// that one writes to Log. The handlers under test can thus be compared without its lines.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}
// The short word tells which handler was called, so one list shows both who heard the key and in
// what order: "field A 75".
void Hear(InterfaceElement* e, const char* who, UI::UIKeyCode key)
{
    Heard().push_back(e->GetName() + " " + who + " " + std::to_string(key));
}
// Named functions rather than lambdas, because Disconnect finds a handler by its address and the
// test must be able to name the same one again.
void HeardA(InterfaceElement* e, UI::UIKeyCode key, int) { Hear(e, "A", key); }
void HeardB(InterfaceElement* e, UI::UIKeyCode key, int) { Hear(e, "B", key); }
void HeardUp(InterfaceElement* e, UI::UIKeyCode key, int) { Hear(e, "up", key); }
// Leaves the signal it is called from.
void HeardOnce(InterfaceElement* e, UI::UIKeyCode key, int)
{
    // Noted before it disconnects, so the call itself shows in the list. The signal is in the
    // middle of calling its handlers when this one is taken out.
    Hear(e, "once", key);
    EXPECT_TRUE(e->m_keyPressedCallbacks.Disconnect(&HeardOnce));
}

// An element's key-press and key-release signals: handlers in connection order, one connected twice
// called twice, a disconnection taking the first occurrence only and refusing one not connected; a
// handler leaving the signal mid-call does not cost the next its call; and they are called while the
// element has the focus only, even with the pointer over it.
TEST_F(LegacyScreenManager, AnElementsKeySignalsCallTheirHandlersInOrderWhileItHasTheFocus)
{
    NewUIScreen* screen = Screen("main");
    InterfaceElement* field = Element(screen, "field", 100, 100, 200, 30);
    InterfaceElement* other = Element(screen, "other", 400, 100, 100, 50);
    // A is connected on both sides of B, so the list is A, B, A. That makes it visible which of
    // the two A entries a later disconnection removes.
    field->m_keyPressedCallbacks.Connect(&HeardA);
    field->m_keyPressedCallbacks.Connect(&HeardB);
    field->m_keyPressedCallbacks.Connect(&HeardA);
    field->m_keyReleasedCallbacks.Connect(&HeardUp);
    NewUIScreenManager::SetFocus(field);
    EventInfo key;
    // Over "other" while "field" has the focus, so the handlers heard below are called because of
    // the focus and not because of the pointer.
    key.x = 450, key.y = 120, key.key = 75;
    // Sends one event and returns a copy of what was heard. The event must count as handled even
    // where no handler is expected to hear it, as in the last part of the test.
    auto press = [&](UI::EventType type) {
        Heard().clear();
        EXPECT_TRUE(Manager().HandleEvent(type, key));
        return Heard();
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{"field A 75", "field B 75", "field A 75"}));
    EXPECT_EQ(press(UI::EV_KeyReleased), (Texts{"field up 75"}));

    // Takes the first A, leaving B, A. A second disconnection leaves B alone, and a third finds
    // nothing and returns false.
    EXPECT_TRUE(field->m_keyPressedCallbacks.Disconnect(&HeardA));
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{"field B 75", "field A 75"})) << "the later A stays, after B";
    EXPECT_FALSE(field->m_keyReleasedCallbacks.Disconnect(&HeardA)) << "never connected there";
    EXPECT_TRUE(field->m_keyPressedCallbacks.Disconnect(&HeardA));
    EXPECT_FALSE(field->m_keyPressedCallbacks.Disconnect(&HeardA)) << "none left";
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{"field B 75"}));
    EXPECT_EQ(press(UI::EV_KeyReleased), (Texts{"field up 75"})) << "the release signal is its own list";

    // The list is now B, once, A. During the first press "once" removes itself, and A behind it
    // must still get its call. The second press finds B, A.
    field->m_keyPressedCallbacks.Connect(&HeardOnce);
    field->m_keyPressedCallbacks.Connect(&HeardA);
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{"field B 75", "field once 75", "field A 75"}));
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{"field B 75", "field A 75"}));

    // The focus elsewhere, the pointer over the field: its signals stay silent.
    NewUIScreenManager::SetFocus(other);
    // Inside the field's rectangle, 100 to 300 by 100 to 130, while the focus is on "other": the
    // reverse of the arrangement above.
    key.x = 150, key.y = 110;
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{}));
    EXPECT_EQ(press(UI::EV_KeyReleased), (Texts{}));
    NewUIScreenManager::SetFocus(field);
    EXPECT_EQ(press(UI::EV_KeyPressed), (Texts{"field B 75", "field A 75"}));
}

TEST_F(LegacyScreenManager, TheNewerScreenGetsThePressFirstAndAClickThroughScreenNone)
{
    NewUIScreen* older = Screen("older");
    Element(older, "O", 100, 100, 300, 200);
    // Covers just the corner up to (250, 250). The point (150, 150) is therefore inside both
    // screens, and (300, 150) inside the older one alone, where O reaches to x = 400.
    NewUIScreen* newer = Screen("newer", 0, 0, 250, 250);
    Element(newer, "N", 100, 100, 100, 100);
    LogHover() = true;
    Run({
        {"over both: the newer's element alone is entered", 150, 150, {}, {"N enter"}},
        {"pressed: the newer takes it", 150, 150, {1}, {"N pressed"}},
        {"released", 150, 150, {-1}, {"N released", "N clicked"}},
        {"outside the newer's region: the older", 300, 150, {}, {"N exit", "O enter"}},
        {"pressed there", 300, 150, {1}, {"O pressed"}},
        {"released there", 300, 150, {-1}, {"O released", "O clicked"}},
    });
    // Moves the pointer back over N so that N is the hovered element when the screen turns
    // click-through. The notes of this frame are dropped by the Run that follows.
    Frame(150, 150, {});
    // The screen stays active and its rectangle stays the same. What changes is that it no longer
    // takes the pointer, so N must get its exit although the cursor does not move.
    newer->SetClickThrough(true);
    Run({
        {"click-through: its hovered element exits, the older is entered", 150, 150, {}, {"N exit", "O enter"}},
        {"the press goes beneath", 150, 150, {1}, {"O pressed"}},
        {"released", 150, 150, {-1}, {"O released", "O clicked"}},
    });
}

TEST_F(LegacyScreenManager, GiveParentMouseInputLetsThePressThroughToTheElementBeneath)
{
    NewUIScreen* screen = Screen("main");
    Element(screen, "beneath", 100, 100, 200, 100);
    InterfaceElement* glass = Element(screen, "glass", 100, 100, 200, 100);
    // The glass hears the press and the release and passes both on. One element counts as the
    // pressed one, here the last that took the press, so the click goes to "beneath" and there is
    // no "glass clicked".
    glass->m_giveParentMouseInput = true;
    Run({{"pressed", 150, 150, {1}, {"glass pressed", "beneath pressed"}},
         {"released", 150, 150, {-1}, {"glass released", "beneath released", "beneath clicked"}}});
}

// A click handler that empties its list: the routing ends at once, touching nothing freed.
TEST_F(LegacyScreenManager, AnElementDestroyedByItsOwnHandlerEndsTheRouting)
{
    NewUIScreen* older = Screen("older");
    // Fills the surface under the other screen. If the routing went on after the item was
    // destroyed, this element would note the event.
    Element(older, "beneath", 0, 0, 800, 600);
    NewUIScreen* screen = Screen("main");
    InterfaceElement* list = Element(screen, "list", 100, 100, 200, 200);
    // The item's place is relative to the list: at (0, 10) in a list at (100, 100), 20 high, it
    // spans y from 110 to 130 on the surface. The pointer at (150, 120) is therefore on it.
    auto* item = new InterfaceElement(list, "item");
    item->Resize(200, 20);
    item->Move(0, 10);
    Record(item);
    // Connected after the recording callbacks, so "item clicked" is noted before "clearing".
    item->m_mouseClickedCallbacks.push_back([](InterfaceElement* e, int, int, unsigned) {
        Log().push_back("clearing");
        // This deletes e itself, the element whose callback is running. Nothing may use e after
        // this line, neither here nor in the code that called the handler.
        e->GetParent()->DestroyAllChildren();
    });
    // The manager's count of destroyed elements is sampled first and compared as a difference,
    // since other elements may have been counted before. It must grow by one, for the item.
    const uint64_t before = NewUIScreenManager::DestroyedElements();
    Run({{"pressed on the item", 150, 120, {1}, {"item pressed"}},
         {"released: clicked, the list emptied, nothing more", 150, 120, {-1},
          {"item released", "item clicked", "clearing"}}});
    EXPECT_EQ(NewUIScreenManager::DestroyedElements(), before + 1);
    EXPECT_TRUE(list->GetChildren().empty());
    // The item was the pressed element. Had the manager kept the pointer, the next release would
    // reach freed memory.
    EXPECT_EQ(Manager().GetPressedElement(), nullptr);
    Run({{"the list still routes", 150, 120, {1}, {"list pressed"}}, {"released", 150, 120, {-1}, {"list released", "list clicked"}}});
}

TEST_F(LegacyScreenManager, CaptureTakesEveryEventUntilTheRelease)
{
    NewUIScreen* screen = Screen("main");
    InterfaceElement* thumb = Element(screen, "thumb", 100, 100, 20, 20);
    Element(screen, "other", 400, 100, 100, 100);
    Run({{"pressed on the thumb", 110, 110, {1}, {"thumb pressed"}}});
    // The capture is set directly on the manager's static pointer. From here the pointer's
    // position no longer decides who gets the mouse events: at (450, 150) the cursor is well
    // inside "other", which hears nothing.
    NewUIScreenManager::ms_mouseInputLock = thumb;
    Run({{"dragged over the other: still the thumb's", 450, 150, {}, {}},
         {"released over the other: the thumb's (its click, as it was pressed), and the capture ends", 450, 150,
          {-1}, {"thumb released", "thumb clicked"}}});
    // The release ends the capture without the test's help, so the next press is routed by
    // position again.
    EXPECT_EQ(NewUIScreenManager::ms_mouseInputLock, nullptr);
}

TEST_F(LegacyScreenManager, TheTopLevelElementIsServedFirstAndAReleaseOutsideClosesIt)
{
    NewUIScreen* screen = Screen("main");
    Element(screen, "under", 0, 0, 800, 600);
    // Owned by the test and not part of any screen. The manager holds a bare pointer to it, so it
    // has to outlive its time as the top-level element.
    auto popup = std::make_unique<InterfaceElement>(nullptr, "popup");
    popup->Move(200, 200);
    popup->Resize(100, 100);
    Record(popup.get());
    NewUIScreenManager::SetTopLevelElement(popup.get());
    Run({{"pressed inside it", 250, 250, {1}, {"popup pressed"}},
         {"released inside", 250, 250, {-1}, {"popup released", "popup clicked"}}});
    // Sent through HandleEvent rather than Frame, because the return value is the point here.
    // "under" fills the screen at (500, 500), and yet the press outside the popup is not handled.
    EventInfo outside;
    outside.x = 500, outside.y = 500;
    EXPECT_FALSE(Manager().HandleEvent(UI::EV_MousePressed, outside)) << "a press outside reaches nothing";
    EXPECT_TRUE(Manager().HandleEvent(UI::EV_MouseReleased, outside)) << "a release outside closes it";
    EXPECT_EQ(NewUIScreenManager::ms_topLevelElement, nullptr);
    // Freed only now that the manager's pointer is known to be null. Freeing it earlier would
    // leave the manager with a dangling pointer.
    popup.reset();
}

// ---- the screen regions' bit table and the input sweep ----

// An element noting its hooks with what they were given.
class Probe : public InterfaceElement {
public:
    using InterfaceElement::InterfaceElement;
    // The hooks replace the base's without calling it, so a Probe notes what the manager passes in
    // directly. The position noted is relative to the element.
    void OnMouseMoved(const Vector_2i& at, const UI::MouseButton&) override
    {
        Log().push_back("moved " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    void OnMousePressed(const Vector_2i&, const UI::MouseButton& b) override
    {
        // The mask of buttons as handed over: 1, 2 or 4 for the three press events in the table
        // below, and 0 for their releases.
        Log().push_back("pressed " + std::to_string(b.buttons));
    }
    void OnMouseReleased(const Vector_2i&, const UI::MouseButton& b) override
    {
        Log().push_back("released " + std::to_string(b.buttons));
    }
    void OnMouseClicked(const Vector_2i&, const UI::MouseButton&) override { Log().push_back("clicked"); }
    // The comma notes the turn and then returns true.
    bool OnMouseWheelUp() override { return Log().push_back("wheel up"), true; }
    bool OnMouseWheelDown() override { return Log().push_back("wheel down"), true; }
    void OnKeyPressed(unsigned char key, const UI::KeyModifier& m) override
    {
        Log().push_back("key pressed " + std::to_string(key) + " modifier " + std::to_string(m.modifier));
    }
    void OnKeyReleased(unsigned char key, const UI::KeyModifier&) override
    {
        Log().push_back("key released " + std::to_string(key));
    }
    void OnKeyRepeat(unsigned char key, const UI::KeyModifier&) override
    {
        Log().push_back("key repeat " + std::to_string(key));
    }
};

// Calls the region callback directly with one event bit at a time, so that each bit can be matched
// with the hook it ends in, without the region tree deciding which bits to send.
TEST_F(LegacyScreenManager, TheScreenRegionsTurnRegionEventBitsIntoElementEvents)
{
    NewUIScreen* screen = Screen("main");
    auto* probe = new Probe(nullptr, "probe");
    screen->AddElement(probe);
    probe->Move(100, 100);
    probe->Resize(200, 200);
    // No position is passed to ScreenRegionProcess, so the pointer is put in place beforehand:
    // (200, 200) is inside the probe, which spans 100 to 300 both ways.
    InputImpl::i()->setCursorPosition(200.5f / 800.0f, 1.0f - 200.5f / 600.0f);
    struct Row {
        uint32_t bit;
        int32_t key;
        std::vector<std::string> expected;
    };
    // In this order: a release after a press on the probe makes a click, the pressed element
    // staying until another press.
    const Row rows[] = {
        {16, 0, {"wheel up"}},
        {32, 0, {"wheel down"}},
        {512, 0, {"pressed 1"}},
        {4096, 0, {"released 0", "clicked"}},
        {1024, 0, {"pressed 2"}},
        {8192, 0, {"released 0", "clicked"}},
        {2048, 0, {"pressed 4"}},
        {16384, 0, {"released 0", "clicked"}},
        {32768, 65, {"key pressed 65 modifier 0"}},
        {65536, 65, {"key released 65"}},
        {131072, 65, {"key repeat 65"}},
        {262144, 65, {}},
        {524288, 0, {"pressed 1"}},
        {4194304, 0, {"released 0", "clicked"}},
        {1048576, 0, {"pressed 2"}},
        {8388608, 0, {"released 0", "clicked"}},
        {2097152, 0, {"pressed 4"}},
        {16777216, 0, {"released 0", "clicked"}},
        {RegionEvent::Enter, 0, {}},
        {RegionEvent::HoldLeft, 0, {}},
        {RegionEvent::DoubleHoldLeft, 0, {}},
    };
    // The rows share one screen and its pressed element. Each release relies on the press in the
    // row before it for its "clicked", so rows cannot be reordered or removed singly.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bit);
        Log().clear();
        // The return value is 0 for each row, including those that reach no hook.
        EXPECT_EQ(NewUIScreenManager::ScreenRegionProcess(screen->GetRegion(0), 0, row.bit, row.key, 0),
                  0u);
        EXPECT_EQ(Log(), row.expected);
    }
    // Each held key puts its own number into the modifier: 17 | 18 is 10001 | 10010 = 10011 in
    // binary, that is 19.
    InputImpl::i()->key(17)->setDown(true, true);
    InputImpl::i()->key(18)->setDown(true, true);
    Log().clear();
    // A null region is accepted here: the key still finds the probe, which lies under the pointer.
    NewUIScreenManager::ScreenRegionProcess(nullptr, 0, 32768, 66, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"key pressed 66 modifier 19"})) << "alt (18) or-ed with control (17)";
    // Let go again before going on. The last expectation of this test wants modifier 0 for key 65,
    // and keys still held would show up there.
    InputImpl::i()->key(17)->setDown(false, true);
    InputImpl::i()->key(18)->setDown(false, true);

    // The focused element has the wheel's keys 3 and 5 as turns, once each.
    NewUIScreenManager::SetFocus(probe);
    Log().clear();
    // Key 3 turns up and key 5 turns down whether the event is a press (32768), a release (65536)
    // or a repeat (131072). Key 65 is still an ordinary key. With the focus set, the null region
    // makes no difference.
    for (const auto& [bit, key] : {std::pair<uint32_t, int32_t>{32768, 3}, {32768, 5}, {65536, 3}, {131072, 5}, {32768, 65}})
        NewUIScreenManager::ScreenRegionProcess(nullptr, 0, bit, key, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"wheel up", "wheel down", "wheel up", "wheel down",
                                               "key pressed 65 modifier 0"}));
}

TEST_F(LegacyScreenManager, TheSweepSendsMovesWhileTheMouseMovesAndShowsTheTipLabelAfterASecondStill)
{
    NewUIScreen* screen = Screen("main");
    auto* probe = new Probe(nullptr, "probe");
    screen->AddElement(probe);
    probe->Move(100, 100);
    probe->Resize(200, 200);
    // Runs the update alone, without the region walk, since the sweep inside the update is what is
    // tested. It returns the notes of that frame and lets the caller choose how much time passes.
    auto frame = [](int x, int y, float seconds) {
        Log().clear();
        InputImpl::i()->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        Manager().UpdateFunction(seconds);
        return Log();
    };
    // The first frame at a new place counts as a move. The probe sits at (100, 100), so the
    // pointer at (150, 160) is (50, 60) for it. The frames that follow at the same place send
    // nothing.
    EXPECT_EQ(frame(150, 160, 0.4f), (std::vector<std::string>{"moved 50 60"})) << "in the probe's own units";
    EXPECT_EQ(frame(150, 160, 0.4f), (std::vector<std::string>{}));
    EXPECT_EQ(frame(150, 160, 0.4f), (std::vector<std::string>{}));
    EXPECT_FALSE(Manager().HelpTipLabel()->GetVisible());
    frame(150, 160, 0.4f);
    EXPECT_FALSE(Manager().HelpTipLabel()->GetVisible()) << "0.8 s still";
    frame(150, 160, 0.4f);
    // Two frames are run before looking again, so the test does not fix which of them shows the
    // label. It holds that the label is hidden after three still frames of 0.4 seconds and visible
    // after five.
    frame(150, 160, 0.4f);
    EXPECT_TRUE(Manager().HelpTipLabel()->GetVisible()) << "a second still";
    EXPECT_EQ(Manager().HelpTipLabel()->GetPosition(), (Vector_2i{150, 160}));
    EXPECT_TRUE(Manager().InputHandled());
    // One unit is enough to count as moving, and the sweep sends moves again at once.
    EXPECT_EQ(frame(151, 160, 0.4f), (std::vector<std::string>{"moved 51 60"}));
}

// The front end's keys: the section "fekeys" of the key-binding script, bound on the manager's
// region; a bound text runs in the global state. No script, or one without the section: no keys.
TEST_F(LegacyScreenManager, TheFrontEndKeysRunTheirTextsThroughTheManagersRegion)
{
    struct Case {
        // Text for the failure report. "script" is the whole content of the key-binding file,
        // "bound" whether a key must come out of it, and "ran" how often its text must have run.
        const char* what;
        const char* script;  // null: no file
        bool bound;
        int ran;
    };
    // The bound text counts its own runs in a global, so a value of 1 after a press and a release
    // proves that it ran on one of them and not on both.
    const Case cases[] = {
        {"a script with the section", "fekeys = { { 1, 'feKeyRan = (feKeyRan or 0) + 1', INKE_KeyDown, 0, 'Run', { KKEY } } }",
         true, 1},
        {"a script without it", "otherkeys = { { 1, 'feKeyRan = 1', INKE_KeyDown, 0, 'Run', { KKEY } } }", false, 0},
        {"no script", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys are read while the manager is created, so the fixture's manager has to go
        // before the script and the alias are put in place.
        NewUIScreenManager::Destroy();
        QvTest::TempDir dir;
        if (c.script != nullptr)
            QvTest::WriteFile(dir / "scripts/keybindings.lua", c.script);
        // For the length of this case "locale" leads to the temporary folder. In the case without
        // a script that folder is simply empty.
        ElementKit::FolderAlias locale("locale", "front end keys test", dir.Path());
        LuaConfig global("interface globals");
        // The interface is given a pointer to a local state. It must be taken back before the
        // state goes out of scope at the end of the case.
        UI::SetGlobalLuaState(&global);
        ASSERT_TRUE(NewUIScreenManager::Create());
        EXPECT_FALSE(NewUIScreenManager::Create()) << "one manager";
        region* r = Manager().GetRegion();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->userData, 85);
        EXPECT_EQ(r->mask, 491520u);
        EXPECT_EQ(regRootRegion()->child, r) << "in front of its siblings";
        EXPECT_EQ(Manager().HasFrontEndKeys(), c.bound);
        EXPECT_EQ(Manager().FrontEndKeys().size(), c.bound ? 1u : 0u);
        // 75 is the key the script names KKEY. It is pressed in one frame and released in the
        // next.
        Frame(400, 300, {75});
        Frame(400, 300, {-75});
        // Starts at 0 and must still be 0 in the two cases without keys, where no text ever set
        // the global.
        int ran = 0;
        global.GetInt("feKeyRan", ran);
        EXPECT_EQ(ran, c.ran);
        UI::SetGlobalLuaState(nullptr);
        NewUIScreenManager::Destroy();
    }
    // Puts back the running manager with which the fixture started the test.
    ASSERT_TRUE(NewUIScreenManager::Create());
}

// The manager's start reads the interface's string table and its end empties it: a text named
// in the table is found while the manager runs, none once it has gone.
TEST_F(LegacyScreenManager, TheStringTableLivesWithTheManager)
{
    // The fixture's manager was created before the script below existed. It is destroyed first so
    // that the next Create reads the new table.
    NewUIScreenManager::Destroy();
    EXPECT_EQ(StringTable::i(), nullptr);
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "UI/NewUI/UIStringTable.lua",
                      "StringTable = { { name = 'yes', string = 'Yes' }, { name = 'no', string = 'No' } }\n");
    ElementKit::FolderAlias data("data", "string table test", dir.Path());
    ASSERT_TRUE(NewUIScreenManager::Create());
    ASSERT_NE(StringTable::i(), nullptr);
    // The table's strings are narrow in the script and come out as wide text.
    std::wstring text;
    EXPECT_TRUE(StringTable::i()->GetString("yes", text));
    EXPECT_EQ(text, L"Yes");
    EXPECT_EQ(StringTable::i()->Size(), 2u);
    NewUIScreenManager::Destroy();
    EXPECT_EQ(StringTable::i(), nullptr);
    ASSERT_TRUE(NewUIScreenManager::Create());
}

TEST_F(LegacyScreenManager, HandlerTextsAndSoundsFollowTheEvents)
{
    // The handler texts run in this state, and their effect is read back from its globals once the
    // frames are done.
    LuaConfig global("interface globals");
    UI::SetGlobalLuaState(&global);
    NewUIScreen* screen = Screen("main");
    InterfaceElement* a = Element(screen, "A", 100, 100, 100, 50);
    a->m_handlers[UI::HT_OnMouseClicked] = "clicks = (clicks or 0) + 1";
    a->m_handlers[UI::HT_OnMouseEnter] = "enters = (enters or 0) + 1";
    a->m_sounds[UI::SND_OnPressed] = "press.wav";
    a->m_sounds[UI::SND_OnClicked] = "click.wav";
    // The list of sounds belongs to the test kit and is not emptied by this fixture's own SetUp,
    // so it is cleared just before the frames.
    ElementKit::SoundsPlayed().clear();
    // Over the element, pressed, released: three updates with the pointer inside. One enter must
    // come of them, although the sweep runs in all three.
    Frame(150, 120, {});
    Frame(150, 120, {1});
    Frame(150, 120, {-1});
    int clicks = 0, enters = 0;
    global.GetInt("clicks", clicks);
    global.GetInt("enters", enters);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 1) << "the sweep enters once while the mouse stays";
    EXPECT_EQ(ElementKit::SoundsPlayed(), (std::vector<std::string>{"press.wav", "click.wav"}));
    // TearDown destroys the manager after this function has returned and "global" is gone, so the
    // pointer to it must not stay behind.
    UI::SetGlobalLuaState(nullptr);
}

// ---- activation and the flush ----

std::vector<std::string>& Notices()
{
    static std::vector<std::string> notices;
    return notices;
}
// Leaves out the notices that come with frames and keeps those about activation. The comparison
// goes through std::string because two equal char literals need not share an address.
void Notice(NewUIScreen* screen, const char* notice, bool on)
{
    if (std::string(notice) != "Update" && std::string(notice) != "Draw")
        Notices().push_back(screen->GetName() + " " + notice + (on ? " 1" : " 0"));
}

TEST_F(LegacyScreenManager, TheFlushTakesEachQueueInTheOrderItWasQueued)
{
    // The screens are built while gObserver is still null, so their own activation stays out of
    // the notices.
    NewUIScreen* a = Screen<ObservedScreen>("a");
    NewUIScreen* b = Screen<ObservedScreen>("b");
    NewUIScreen* c = Screen<ObservedScreen>("c");
    gObserver = Notice;
    Notices().clear();
    // Two stages: the screens themselves are told at once, while the manager's list of active
    // screens still has three entries until Flush.
    Manager().DeactivateScreen(a);
    Manager().DeactivateScreen(b);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"a SetActive 0", "b SetActive 0"})) << "at once on the screens";
    EXPECT_EQ(Manager().ActiveScreens().size(), 3u) << "the lists wait for the flush";
    Notices().clear();
    Manager().Flush();
    // After each removal the screen now on top is told that it has the focus. This is c both
    // times, since a and b lay beneath it, so "c OnFocus 1" comes twice.
    EXPECT_EQ(Notices(), (std::vector<std::string>{"a OnFocus 0", "a OnPostActivate 0", "c OnFocus 1", "b OnFocus 0",
                                                   "b OnPostActivate 0", "c OnFocus 1"}));
    Notices().clear();
    Manager().ActivateScreen(b, UI::ePopup);
    Manager().ActivateScreen(a, UI::ePopup);
    Manager().Flush();
    EXPECT_EQ(Notices(), (std::vector<std::string>{"b SetActive 1", "a SetActive 1", "b OnPostActivate 1", "b OnFocus 1",
                                                   "a OnPostActivate 1", "a OnFocus 1"}));
    // Listed from bottom to top. c was never taken down, and b and a were added over it in the
    // order they were queued.
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{c, b, a}));
    Notices().clear();
    Manager().ActivateScreen(c, UI::eTransition);
    EXPECT_EQ(Notices(), (std::vector<std::string>{})) << "an active screen is left as it is";
    NewUIScreen* d = new NewUIScreen("d");
    Manager().LoadScreen(d);
    Manager().ActivateScreen(d, UI::eTransition);
    Manager().Flush();
    // The transition takes the place of the top screen, a, and leaves b and c alone. a is no
    // longer active but stays loaded, as the last part of the test shows.
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{c, b, d})) << "the transition replaced the top";
    // Both screens are still active when unloaded: the flush removes them from the list of active
    // screens as well as from the loaded ones.
    Manager().UnloadScreen(c);
    Manager().UnloadScreen(b);
    Manager().Flush();
    EXPECT_EQ(Manager().LoadedScreens(), (std::vector<NewUIScreen*>{a, d}));
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{d}));
}

// A screen that notes its deletion.
class NotingScreen : public ObservedScreen {
public:
    using ObservedScreen::ObservedScreen;
    // GetName still works here, as the base parts of the object are destroyed after this body. The
    // note is written directly and not through gObserver, so it appears even while the observer is
    // off.
    ~NotingScreen() override { Notices().push_back(GetName() + " deleted"); }
};

// Two changes of one kind queued, "first" then "second": the flush applies them in that order
// (the current edition's flush takes unloads, loads and deactivations last-queued first).
TEST_F(LegacyScreenManager, TheFlushAppliesEachKindOfChangeFirstQueuedFirst)
{
    struct Case {
        // The two flags say how the screens are prepared before "queue" makes the changes under
        // test. The expected notices end with a line listing the loaded screens.
        const char* what;
        bool loadedBefore, activeBefore;
        void (*queue)(NewUIScreenManager&, NewUIScreen* first, NewUIScreen* second);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"unloads", true, true,
         [](NewUIScreenManager& m, NewUIScreen* first, NewUIScreen* second) {
             m.UnloadScreen(first);
             m.UnloadScreen(second);
         },
         {"first deleted", "second deleted", "loaded:"}},
        {"loads", false, false,
         [](NewUIScreenManager& m, NewUIScreen* first, NewUIScreen* second) {
             m.LoadScreen(first);
             m.LoadScreen(second);
         },
         {"loaded: first second"}},
        {"deactivations", true, true,
         [](NewUIScreenManager& m, NewUIScreen* first, NewUIScreen* second) {
             // When first goes, second is on top and is told of the focus, and then loses it in
             // its own turn. That is why "second OnFocus 1" stands between the two.
             m.DeactivateScreen(first);
             m.DeactivateScreen(second);
         },
         {"first OnFocus 0", "first OnPostActivate 0", "second OnFocus 1", "second OnFocus 0",
          "second OnPostActivate 0", "loaded: first second"}},
        {"activations", true, false,
         [](NewUIScreenManager& m, NewUIScreen* first, NewUIScreen* second) {
             m.ActivateScreen(first, UI::ePopup);
             m.ActivateScreen(second, UI::ePopup);
         },
         {"first OnPostActivate 1", "first OnFocus 1", "second OnPostActivate 1", "second OnFocus 1",
          "loaded: first second"}},
        {"an unload, a deactivation and an activation together: unloads, then deactivations, then activations",
         true, false,
         [](NewUIScreenManager& m, NewUIScreen* first, NewUIScreen* second) {
             // This case needs first active and second not, which the two flags cannot express. It
             // therefore activates and flushes first itself and clears the notices this made.
             m.ActivateScreen(first, UI::ePopup);
             m.Flush();
             Notices().clear();
             // Queued in the reverse of the order in which the flush works. The unload comes first
             // and deletes first, so the deactivation queued for the same screen brings no notice:
             // the flush must not touch a screen it has just deleted.
             m.ActivateScreen(second, UI::ePopup);
             m.DeactivateScreen(first);
             m.UnloadScreen(first);
         },
         {"first deleted", "second OnPostActivate 1", "second OnFocus 1", "loaded: second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Off during the preparation, so that loading and activating the two screens leaves no
        // notices.
        gObserver = nullptr;
        NewUIScreen* first = new NotingScreen("first");
        NewUIScreen* second = new NotingScreen("second");
        if (c.loadedBefore) {
            Manager().LoadScreen(first);
            Manager().LoadScreen(second);
            Manager().Flush();
        }
        if (c.activeBefore) {
            Manager().ActivateScreen(first, UI::ePopup);
            Manager().ActivateScreen(second, UI::ePopup);
            Manager().Flush();
        }
        Notices().clear();
        gObserver = [](NewUIScreen* screen, const char* notice, bool on) {
            // What the flush does; the screens' own changes at the queueing are not its.
            if (std::string(notice) == "OnFocus" || std::string(notice) == "OnPostActivate")
                Notice(screen, notice, on);
        };
        c.queue(Manager(), first, second);
        Manager().Flush();
        // Added as the last line of the notices, so one comparison covers both the order of the
        // events and the list that remains, for example "loaded: first second".
        std::string loaded = "loaded:";
        for (NewUIScreen* screen : Manager().LoadedScreens())
            loaded += " " + screen->GetName();
        Notices().push_back(loaded);
        EXPECT_EQ(Notices(), c.expected);
        // Switched off before the clean-up. The deletions are noted all the same, as the
        // destructor writes directly, and the next case clears them.
        gObserver = nullptr;
        Manager().UnloadAllScreens();
        Manager().Flush();
    }
}

TEST_F(LegacyScreenManager, UpdatesRunOncePerFrameActiveOrNotWithCallUpdateWhenInactive)
{
    NewUIScreen* plain = Screen<ObservedScreen>("plain");
    NewUIScreen* always = Screen<ObservedScreen>("always");
    always->SetCallUpdateWhenInactive(true);
    // Static because gObserver is a plain function pointer: the lambda given to it cannot capture
    // a local. It therefore has to be cleared by hand.
    static std::vector<std::string> updates;
    updates.clear();
    gObserver = [](NewUIScreen* s, const char* notice, bool) {
        if (std::string(notice) == "Update")
            updates.push_back(s->GetName());
    };
    Manager().UpdateFunction(0.01f);
    EXPECT_EQ(updates, (std::vector<std::string>{"plain", "always"}));
    // No flush is called by hand before the next update, and still the plain screen gets none in
    // that very frame.
    Manager().DeactivateScreen(always);
    Manager().DeactivateScreen(plain);
    updates.clear();
    Manager().UpdateFunction(0.01f);
    EXPECT_EQ(updates, (std::vector<std::string>{"always"}));
}

TEST_F(LegacyScreenManager, ADeactivatedScreenSendsExitsToItsHoveredElements)
{
    NewUIScreen* screen = Screen("main");
    Element(screen, "A", 100, 100, 100, 50);
    LogHover() = true;
    Run({{"over A", 150, 120, {}, {"A enter"}}});
    Log().clear();
    Manager().DeactivateScreen(screen);
    // The exit comes during DeactivateScreen itself, with no frame or flush. The screen's region
    // is gone by then too, so no later event could have told the element that the pointer left.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A exit"}));
    EXPECT_EQ(screen->GetRegion(0), nullptr) << "an inactive screen has no regions";
}

// ---- the draw ----

TEST_F(LegacyScreenManager, TheDrawSetsAndRestoresTheInterfaceStateInItsOrder)
{
    Screen("main");
    RglKit::ResetAnswers();
    NewUIScreenManager::DrawFunction();
    // The renderer calls that read or change state. Calls outside this list, such as those that
    // draw, are dropped, so the test does not depend on what the screen contains.
    const char* const stateSlots[] = {"ensureCaps", "getSrcBlend", "getDestBlend", "setSrcBlend", "setDestBlend",
                                      "getCap", "getDepthWrite", "getDepthFunc", "setDepthWrite", "setCap",
                                      "setDepthFunc", "setMatrixMode", "pushMatrix", "setIdentity",
                                      "getVertexColour", "getTextureUnitMode", "setTextureUnitMode",
                                      "popMatrix", "setVertexColour", "restoreCaps", "checkDefaultState"};
    std::vector<RglKit::Call> state;
    for (const RglKit::Call& call : RglKit::Calls())
        for (const char* slot : stateSlots)
            if (call.slot == slot)
                state.push_back(call);
    std::vector<std::string> order;
    for (const RglKit::Call& call : state) {
        // One line per call: the slot's name and its arguments cut to whole numbers, such as
        // "setCap 1 0".
        std::string line = call.slot;
        for (double arg : call.args)
            line += " " + std::to_string(static_cast<long long>(arg));
        order.push_back(line);
    }
    // Stops the test if there are fewer calls. The iterator arithmetic below would otherwise run
    // past the end of the vector.
    ASSERT_GE(order.size(), 17u);
    const std::vector<std::string> before(order.begin(), order.begin() + 17);
    // The old values are read before new ones are set: blending first, then depth, then the matrix
    // and the texture mode. What the screens do in between is not compared.
    EXPECT_EQ(before, (std::vector<std::string>{"ensureCaps", "getSrcBlend", "getDestBlend", "setSrcBlend 772",
                                                "setDestBlend 773", "getCap 1", "getDepthWrite", "getDepthFunc",
                                                "setDepthWrite 0", "setCap 1 0", "setDepthFunc 513",
                                                "setMatrixMode 256", "pushMatrix", "setIdentity", "getVertexColour",
                                                "getTextureUnitMode", "setTextureUnitMode 1281"}));
    ASSERT_GE(order.size(), 11u);
    const std::vector<std::string> after(order.end() - 11, order.end());
    // The end puts back what the getters at the start answered, which from the recording table is
    // 0: depth function 513 goes back to 0. The matrix mode is set again before popMatrix, because
    // the pop applies to the mode in force and drawing may have changed it.
    EXPECT_EQ(after, (std::vector<std::string>{"setVertexColour 0 0 0 0", "setTextureUnitMode 0", "setMatrixMode 256",
                                               "popMatrix", "setDepthWrite 0", "setCap 1 0", "setDepthFunc 0",
                                               "setSrcBlend 0", "setDestBlend 0", "restoreCaps",
                                               "checkDefaultState 2"}));
}

// ---- dialogs ----

TEST_F(LegacyScreenManager, ADialogsOutcomeRunsItsCallbacksTextAndHookThenCloses)
{
    // Replaces the two outcome hooks with notes, so that their place after the callbacks can be
    // seen.
    struct Dialog : UI::UIDialog {
        using UI::UIDialog::UIDialog;
        void OnAccept() override { Log().push_back("OnAccept"); }
        void OnCancel() override { Log().push_back("OnCancel"); }
    };
    struct Case {
        bool accept;
        std::vector<std::string> expected;
    };
    // The callbacks are handed the dialog's root element, hence its name in the text, and run
    // before the hook.
    const Case cases[] = {{true, {"accept callback NewUIScreen::m_rootElement", "OnAccept"}},
                          {false, {"cancel callback NewUIScreen::m_rootElement", "OnCancel"}}};
    for (const Case& c : cases) {
        Dialog* dialog = Screen<Dialog>("dialog", 250, 200, 300, 200);
        dialog->m_acceptCallbacks.push_back([](InterfaceElement* e) { Log().push_back("accept callback " + e->GetName()); });
        dialog->m_cancelCallbacks.push_back([](InterfaceElement* e) { Log().push_back("cancel callback " + e->GetName()); });
        Log().clear();
        c.accept ? dialog->Accept() : dialog->Cancel();
        EXPECT_EQ(Log(), c.expected);
        // Inactive at once, without a flush. The dialog is still loaded, so it is unloaded below
        // to make room for the next case's dialog of the same name.
        EXPECT_FALSE(dialog->IsActive());
        Manager().UnloadScreen(dialog);
        Manager().Flush();
    }
    // The file cannot be read, and yet the screen is made, of the class that the type names. An
    // unknown type gives null instead.
    NewUIScreen* made = Manager().LoadScreen("none.lua", "made", "UIDialog", true);
    EXPECT_NE(dynamic_cast<UI::UIDialog*>(made), nullptr) << "the least factory makes dialogs by type name";
    EXPECT_EQ(Manager().LoadScreen("none.lua", "odd", "NoSuchScreen", true), nullptr);
}

TEST_F(LegacyScreenManager, ShowingAnotherScreenTakesTheFocusUnlessItIsClickThrough)
{
    NewUIScreen* main = Screen("main");
    InterfaceElement* field = Element(main, "field", 100, 100, 200, 30);
    struct Case {
        const char* what;
        bool clickThrough;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a screen that takes input", false, {"field focus lost"}},
        {"a click-through screen", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case takes the focus away, so it is set again at the start of each case. The
        // gain is cleared from the log before the activation.
        NewUIScreenManager::SetFocus(field);
        auto* other = new NewUIScreen("other");
        Manager().LoadScreen(other);
        Manager().Flush();
        // Set before the activation, because whether the focus is taken is decided inside
        // ActivateScreen: the log is compared before any flush.
        other->SetClickThrough(c.clickThrough);
        Log().clear();
        Manager().ActivateScreen(other, UI::ePopup);
        EXPECT_EQ(Log(), c.expected);
        EXPECT_EQ(NewUIScreenManager::ms_focusedElement, c.clickThrough ? field : nullptr);
        Manager().UnloadScreen(other);
        Manager().Flush();
    }
    Log().clear();
    // The field still has the focus from the click-through case. The log was cleared just before
    // this line and shows no "focus gained" afterwards, so giving the focus to its holder again is
    // silent.
    NewUIScreenManager::SetFocus(field);
    Manager().DeactivateScreen(main);
    EXPECT_EQ(Log(), (std::vector<std::string>{"field focus lost"}))
        << "hiding the focused element's screen takes the focus (kept through the click-through screen)";
    // The region system's key focus is given up together with the element's, so keys are no longer
    // sent to a screen that is hidden.
    EXPECT_EQ(regKeyFocusRegion(), nullptr);
}

TEST_F(LegacyScreenManager, AnUnknownTransitionIsTracedAndShowsThePopup)
{
    NewUIScreen* main = Screen("main");
    auto* other = new NewUIScreen("other");
    Manager().LoadScreen(other);
    // A value outside the enumeration, whose two members are 0 and 1. It is reported, and the
    // screen comes up over "main" as with ePopup. The load and the activation are queued together
    // and one flush carries out both.
    Manager().ActivateScreen(other, static_cast<UI::ScreenTransitionType>(7));
    Manager().Flush();
    EXPECT_EQ(ElementKit::CountReports("Warning: unknown ScreenTransitionType: 7"), 1);
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{main, other}));
    // One unknown name leaves two reports, one from the search and one from the activation, and
    // changes nothing on the screen.
    Manager().ActivateScreen("nowhere", UI::ePopup);
    EXPECT_EQ(ElementKit::CountReports("Screen with that name was not found in the m_loadedScreens list nowhere"), 1);
    EXPECT_EQ(ElementKit::CountReports("Warning, screen with name nowhere does not exist"), 1);
    EXPECT_EQ(Manager().GetTopLevelScreen(), other);
    EXPECT_TRUE(Manager().IsActive("main"));
    EXPECT_FALSE(Manager().IsActive("nowhere"));
}

// While the manager lives, the in-game interface's menus (Shift + right opens "RightClickMenu")
// come up through it over the screens shown; once it is gone the interface has no way to show
// them, and a way someone else gave is left alone.
void OtherActivation(const char*) {}

TEST_F(LegacyScreenManager, TheInterfacesMenusOpenThroughTheManagerOverTheScreensShown)
{
    NewUIScreen* main = Screen("main");
    auto* menu = new NewUIScreen("RightClickMenu");
    Manager().LoadScreen(menu);
    Manager().Flush();
    ASSERT_NE(MainUIImpl::s_activateScreen, nullptr) << "given when the manager is made";
    // The interface knows the manager through this function pointer alone and passes the menu's
    // name. The activation is queued as usual, so it shows after the flush.
    MainUIImpl::s_activateScreen("RightClickMenu");
    Manager().Flush();
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{main, menu}));
    EXPECT_EQ(Manager().GetTopLevelScreen(), menu);
    MainUIImpl::s_activateScreen("RightClickMenu");
    Manager().Flush();
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{main, menu})) << "shown once";

    NewUIScreenManager::Destroy();
    EXPECT_EQ(MainUIImpl::s_activateScreen, nullptr) << "taken back with the manager";
    ASSERT_TRUE(NewUIScreenManager::Create());
    // Someone else's function replaces the manager's. At its end the manager clears the pointer if
    // it still holds its own function, and must leave this one.
    MainUIImpl::s_activateScreen = OtherActivation;
    NewUIScreenManager::Destroy();
    EXPECT_EQ(MainUIImpl::s_activateScreen, &OtherActivation) << "another's way is kept";
    // The manager did not clear it, so the test does, before the next manager is made.
    MainUIImpl::s_activateScreen = nullptr;
    ASSERT_TRUE(NewUIScreenManager::Create());
}

TEST_F(LegacyScreenManager, ADialogReadsItsHandlerTextsAndRunsThemOnItsOutcome)
{
    LuaConfig global("interface globals");
    UI::SetGlobalLuaState(&global);
    // The script's table stands for the dialog's entry in a screen file. OnLoad copies the two
    // texts out of it, and they are not run until the outcome is known.
    ElementKit::Table table("t = { onAccept = 'accepted = 1', onCancel = 'cancelled = 1' }");
    ASSERT_TRUE(table.Loaded());
    UI::UIDialog* dialog = Screen<UI::UIDialog>("dialog", 250, 200, 300, 200);
    dialog->OnLoad(*table);
    EXPECT_EQ(dialog->m_acceptScript, "accepted = 1");
    EXPECT_EQ(dialog->m_cancelScript, "cancelled = 1");
    // Runs the accept text in the global state. The cancel text must not run, so its global stays
    // unset and "cancelled" remains 0.
    dialog->Accept();
    int accepted = 0, cancelled = 0;
    global.GetInt("accepted", accepted);
    global.GetInt("cancelled", cancelled);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(cancelled, 0);
    UI::SetGlobalLuaState(nullptr);
}

TEST_F(LegacyScreenManager, TheUpdateAdvancesTheGraphicsStillHeldAndForgetsTheFreedOnes)
{
    UI::SharedGraphicFactory* factory = UI::SharedGraphicFactory::Instance();
    EXPECT_EQ(factory->Followed(), 0u) << "the manager's start forgets the graphics of before";
    std::shared_ptr<UI::Graphic> kept = factory->Create(MakeTexture(4, 4), "kept");
    // A copy is a graphic of its own and is followed separately from the one it was made from.
    std::shared_ptr<UI::Graphic> copy = factory->Create(kept);
    // The returned pointer is dropped on the spot. The graphic still counts until the next update,
    // which is why 3 are followed here and 2 after it.
    factory->Create(MakeTexture(4, 4), "freed at once");
    EXPECT_EQ(factory->Followed(), 3u);
    Manager().UpdateFunction(0.01f);
    EXPECT_EQ(factory->Followed(), 2u);
    copy.reset();
    Manager().UpdateFunction(0.01f);
    EXPECT_EQ(factory->Followed(), 1u);
    // "kept" is still alive here. The count falls to 0 because the manager's end makes the factory
    // forget its graphics, not because they were freed.
    NewUIScreenManager::Destroy();
    EXPECT_EQ(factory->Followed(), 0u);
}

// ---- the script library over the manager ----

std::string Evaluated(LuaConfig& state, const std::string& expression)
{
    EXPECT_TRUE(state.RunString(("r = " + expression).c_str(), false)) << expression;
    std::string r;
    state.GetString("r", r);
    return r;
}

TEST_F(LegacyScreenManager, TheLibraryRegistersTheTransitionsAndItsFortyTwoNames)
{
    LuaConfig state("library names");
    // The checks below need functions from these libraries: type and globals from the base, strsub
    // from the string library.
    state.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
    // Called for its effect: the library has to exist before it can be found by name on the next
    // line.
    UI::LuaUserInterface::instance();
    ASSERT_TRUE(state.RegisterLibrary("luauserinterface")) << "the library registers under its name";
    const char* const names[] = {
        "UI_ShowScreen", "UI_HideScreen", "UI_ToggleScreen", "UI_ToggleScreenElement", "UI_SetButtonTextHotkey",
        "UI_SetTextLabelText", "UI_SetLabelTextHotkey", "UI_ReloadAllScreens", "UI_ReloadScreen",
        "UI_ReloadCurrentScreen", "UI_SetElementEnabled", "UI_SetElementVisible", "UI_GiveFocus", "UI_ExitApp",
        "UI_FlashButton", "UI_StopFlashButton", "UI_SetButtonPressed", "UI_SetScreenEnabled", "UI_SetScreenVisible",
        "UI_SetInterfaceEnabled", "UI_SetInterfaceVisible", "UI_PushState", "UI_PopState", "UI_ShowDialog",
        "UI_DialogCancel", "UI_DialogAccept", "UI_DialogAcceptID", "UI_DialogCancelID", "UI_NextScreen",
        "UI_PreviousScreen", "UI_SetNextScreen", "UI_SetPreviousScreen", "UI_GetCurrentScreenID", "UI_GetScreenID",
        "UI_SetElementSize", "UI_SetElementPosition", "UI_ScreenIsActive", "UI_PlaySound", "UI_IsScreenActive",
        "UI_IsNamedElementVisible", "UI_ClearEventScreen", "UI_AddToEventScreen"};
    // Keeps the list in step with the count tested below: a name added or dropped here without
    // changing the number does not compile.
    static_assert(sizeof(names) / sizeof(names[0]) == 42);
    for (const char* name : names)
        EXPECT_EQ(Evaluated(state, std::string("type(") + name + ")"), "function") << name;
    // The loop above finds names that are missing, and this count finds extra ones. It walks all
    // globals and counts the functions whose names begin with "UI_".
    EXPECT_TRUE(state.RunString(
        "n = 0\nfor k, v in globals() do if type(v) == 'function' and strsub(k, 1, 3) == 'UI_' then n = n + 1 end end",
        false));
    int functions = 0;
    state.GetInt("n", functions);
    EXPECT_EQ(functions, 42) << "the library's names and no others";
    EXPECT_EQ(Evaluated(state, "ePopup"), "0");
    EXPECT_EQ(Evaluated(state, "eTransition"), "1");
}

TEST_F(LegacyScreenManager, ScriptsShowScreensOnTopOrInPlaceOfTheTopAndAcceptTheDialogTheyRunIn)
{
    LuaConfig global("interface globals");
    // The library is registered in the same state that runs the handler texts, so both the direct
    // calls and the button's click text below can use its functions.
    ASSERT_TRUE(UI::LuaUserInterface::instance().Register(global));
    UI::SetGlobalLuaState(&global);
    NewUIScreen* base = Screen("base");
    auto* popup = new NewUIScreen("popup");
    auto* replacement = new NewUIScreen("replacement");
    Manager().LoadScreen(popup);
    Manager().LoadScreen(replacement);
    Manager().Flush();
    // The script queues the change just as a call from C++ does, so a flush is needed before the
    // list of active screens can be compared.
    EXPECT_TRUE(global.RunString("UI_ShowScreen('popup', ePopup)", false));
    Manager().Flush();
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{base, popup})) << "a popup keeps both";
    EXPECT_TRUE(global.RunString("UI_ShowScreen('replacement', eTransition)", false));
    Manager().Flush();
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{base, replacement}))
        << "a transition replaces the top screen";
    EXPECT_FALSE(popup->IsActive());

    // A button of a dialog over another dialog: its click text accepts its own dialog, not the
    // top one and not the one beneath.
    struct Dialog : UI::UIDialog {
        using UI::UIDialog::UIDialog;
        void OnAccept() override { Log().push_back(GetName() + " accepted"); }
        void OnCancel() override { Log().push_back(GetName() + " cancelled"); }
    };
    Dialog* beneath = Screen<Dialog>("beneath", 0, 0, 800, 600);
    Dialog* asking = Screen<Dialog>("asking", 250, 200, 300, 200);
    Element(beneath, "elsewhere", 0, 0, 800, 600);
    // Placed relative to its dialog at (250, 200), so on the surface it spans 260 to 380 by 320 to
    // 360. The press at (300, 340) is inside it.
    InterfaceElement* yes = Element(asking, "yes", 10, 120, 120, 40);
    // The text names no dialog. The one meant is the dialog whose event is being handled while the
    // text runs, so the handler must be called within that screen's event.
    yes->m_handlers[UI::HT_OnMouseClicked] = "UI_DialogAccept()";
    Run({{"pressed on the button", 300, 340, {1}, {"yes pressed"}},
         {"released: clicked, its dialog accepted", 300, 340, {-1}, {"yes released", "yes clicked", "asking accepted"}}});
    EXPECT_FALSE(asking->IsActive());
    EXPECT_TRUE(beneath->IsActive());
    Log().clear();
    // The same text run directly, with no screen's event around it, finds no dialog to accept,
    // although "beneath" is still active. It is not an error either: the text runs to its end.
    EXPECT_TRUE(global.RunString("UI_DialogAccept()", false));
    EXPECT_EQ(Log(), (std::vector<std::string>{})) << "outside any screen's update, draw or event: no dialog";
    UI::SetGlobalLuaState(nullptr);
    // Undone after the interface has let go of the state and before the state itself is destroyed.
    UI::LuaUserInterface::instance().DeRegister(global);
}

// ---- screen maps, saved states and reloads ----

TEST_F(LegacyScreenManager, ScreenMapsLoadAndShowTheirScreensAndSavedStatesAndReloadsBringThemBack)
{
    QvTest::TempDir dir;
    ElementKit::FolderAlias screens("mapscreens", "screen map test", dir.Path());
    // One file serves for both: a table for each screen, found under the screen's name, and the
    // map that lists them. The entry without a filename is there to be skipped.
    QvTest::WriteFile(dir / "menus.lua",
                      "Main = { size = { 0, 0, 400, 300 }; { type = 'Frame', name = 'panel' } }\n"
                      "Side = { size = { 400, 0, 200, 300 } }\n"
                      "Map = { { filename = 'mapscreens:menus.lua', name = 'Main', activated = 1 },\n"
                      "        { filename = 'mapscreens:menus.lua', name = 'Side', type = 'UIScreen' },\n"
                      "        { name = 'NoFile' } }\n");
    LuaConfig config("screen map");
    ASSERT_TRUE(config.LoadFile("mapscreens:menus.lua"));
    NewUIScreenManager::ScreenMap map;
    ASSERT_TRUE(Manager().LoadScreenMapFromSection(config, map, "Map"));
    ASSERT_EQ(map.size(), 2u) << "an entry without a file is skipped";
    EXPECT_EQ(map.front().type, "UIScreen") << "the type when none is given";
    // Loads both screens of the map, while the next call activates those marked as activated. Side
    // has no such mark, so it is loaded but not shown.
    Manager().LoadScreenMap(map);
    Manager().ActivateScreenMap(map);
    Manager().Flush();
    NewUIScreen* main = Manager().FindScreen("Main", false);
    NewUIScreen* side = Manager().FindScreen("Side", false);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{main}));
    // The root element's id is a second way to find a screen, here cast to pick the overload that
    // takes a number instead of a name.
    EXPECT_EQ(Manager().FindScreen(static_cast<unsigned long long>(side->Root()->GetID()), false), side)
        << "a screen found by its root's id";

    // Side's activation has not been flushed when the state is pushed, and it still belongs to the
    // saved state: after the pop both screens are shown, Side over Main.
    Manager().ActivateScreen(side, UI::ePopup);
    Manager().PushState();
    Manager().Flush();
    EXPECT_TRUE(Manager().ActiveScreens().empty()) << "a pushed state hides every screen";
    EXPECT_EQ(Manager().StateDepth(), 1u);
    // Takes back the one saved state and queues its screens, which show after the flush. With none
    // left, PopState returns false and changes nothing.
    EXPECT_TRUE(Manager().PopState());
    Manager().Flush();
    EXPECT_EQ(Manager().ActiveScreens(), (std::vector<NewUIScreen*>{main, side})) << "popped: shown again in order";
    EXPECT_FALSE(Manager().PopState()) << "nothing left";

    Manager().ReloadScreen("Main");
    // Looked up again, because a reload makes the screen anew from its file. The pointer in "main"
    // must not be used from here on.
    NewUIScreen* reloaded = Manager().FindScreen("Main", false);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsActive()) << "active again, as it was";
    EXPECT_NE(reloaded->FindNamedElement("panel"), nullptr) << "read again from its file and section";
    EXPECT_EQ(reloaded->GetType(), "UIScreen");
    Manager().UnloadAllScreens();
    Manager().Flush();
}

}  // namespace ScreenManagerTests
