// The screen manager without a device: screens that record their callbacks frame by frame through
// the queued loads, unloads, activations and deactivations, saved states, screen maps, the update
// and draw passes; input routing (focus, capture, the pop-up, Control with Alt, opaque elements,
// screens below) and help tips; sectors and anchors; the string table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

using UI::InterfaceElement;
using UI::NewUIScreen;
using UI::NewUIScreenManager;

// Runs a real screen manager against screens that append each callback to gLog, so that a test can
// compare one joined string with the order of calls it expects. The ScreenManager fixture builds a
// manager per test and installs MakeRecording as the screen factory; Routing builds on it, takes
// the factory out again and loads plain screens whose Lua handlers write the text that Log()
// returns. Most requests to the manager only queue work, so tests call Flush() before looking at
// its lists. gLog is global and outlives a test: SetUp clears it, and Joined() empties it as it
// reads.
std::vector<std::string> gLog;
// The element a handler destroys.
InterfaceElement* gBomb = nullptr;

// A screen recording its callbacks, with what the manager's lists hold at the time.
class Recording : public NewUIScreen {
public:
    explicit Recording(const char* name) : NewUIScreen(name) {}
    // The name can still be read here because the base part is destroyed after this body. The
    // entry shows when the manager deletes a screen, and how often.
    ~Recording() override { gLog.push_back(GetName() + ".deleted"); }
    void OnFocus(bool gained) override
    {
        // Logged before the base class runs, so the entry stands ahead of anything the base call
        // might cause to be logged.
        gLog.push_back(GetName() + (gained ? ".focus+" : ".focus-"));
        NewUIScreen::OnFocus(gained);
    }
    void OnPostActivate(bool active) override
    {
        // The suffix is the state at the moment of the call: L when the screen is in the active
        // list, A when its own flag is set. "A.post+LA" therefore means that both were done before
        // the callback, and a bare "A.post-" that both were already undone.
        const auto& list = NewUIScreenManager::i()->ActiveScreens();
        const bool listed = std::find(list.begin(), list.end(), this) != list.end();
        gLog.push_back(GetName() + (active ? ".post+" : ".post-") + (listed ? "L" : "") + (IsActive() ? "A" : ""));
    }
    void OnPostLoad() override
    {
        // Screens of one map find each other while they finish loading.
        gLog.push_back(GetName() + ".postload" +
                       (NewUIScreenManager::i()->FindScreen(m_partner.c_str(), false) != nullptr ? "+partner" : ""));
    }
    void Update(unsigned int ms) override
    {
        gLog.push_back(GetName() + ".update" + std::to_string(ms));
        NewUIScreen::Update(ms);
    }
    // The base class is not called, so a draw pass leaves only its order in the log and asks for
    // no primitives.
    void Draw() override { gLog.push_back(GetName() + ".draw"); }
    // Name of the screen to look for in OnPostLoad. It stays empty except in the map test, whose
    // factory fills it in.
    std::string m_partner;
};

// Puts a space after every entry, so expected strings end in a space and an empty log gives "".
// Because the log is emptied, each call returns just what happened since the last one.
std::string Joined()
{
    std::string out;
    for (const std::string& s : gLog)
        out += s + " ";
    gLog.clear();
    return out;
}

// Keeps the list's own order. For the active list that is bottom to top: "A B " means B lies over
// A.
std::string Names(const std::vector<NewUIScreen*>& list)
{
    std::string out;
    for (NewUIScreen* s : list)
        out += s->GetName() + " ";
    return out;
}

// Stands in for the program's screen factory. A null type is treated as an empty string, and any
// type other than "Recording" gives a null screen, which is how the failure path of LoadScreen is
// reached.
NewUIScreen* MakeRecording(const char*, const char* section, const char* type, bool)
{
    const std::string t = type != nullptr ? type : "";
    if (t == "Recording")
        return new Recording(section);
    return nullptr;
}

class ScreenManager : public UIKit::Fixture {
protected:
    // The region system is started before the manager is created. A failed ASSERT_TRUE leaves
    // SetUp at once, and the test body is then not run.
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        gLog.clear();
        UI::g_screenHooks.factory = &MakeRecording;
        NewUIScreenManager::Create();
        m = NewUIScreenManager::i();
    }
    void TearDown() override
    {
        // The manager goes before the region system, the reverse of SetUp. The factory hook and
        // the cursor pointer are globals, so both are put back to null, or the next test would
        // start with a hook or a deleted cursor from this one.
        NewUIScreenManager::Destroy();
        UI::g_screenHooks.factory = nullptr;
        delete g_pCursor;
        g_pCursor = nullptr;
        regShutdown();
        CmdLine::Shutdown();
        UIKit::Fixture::TearDown();
    }
    Recording* Load(const char* name)
    {
        // The cast holds only while a factory is installed that makes a Recording for this type,
        // as MakeRecording does; a null result stays null. The screen is merely queued when the
        // pointer comes back, and the manager owns it: an unload deletes it.
        auto* s = static_cast<Recording*>(m->LoadScreen("", name, "Recording", false));
        return s;
    }
    NewUIScreenManager* m = nullptr;
};

// ---- queues and flush ----

TEST_F(ScreenManager, FlushAppliesTheQueuesInTheirOrders)
{
    Recording* a = Load("A");
    Recording* b = Load("B");
    EXPECT_EQ(m->FindScreen("A", false), nullptr) << "a file's screen is found only after the flush";
    m->Flush();
    EXPECT_EQ(Names(m->LoadedScreens()), "B A ") << "loads take the last queued first";
    gLog.clear();

    // The rows run in sequence on one manager, each starting from the active list the row before
    // left behind, so they can't be reordered freely. The third row starts from "B A ": A, queued
    // last, goes first, B gains the focus as the new top, and then B goes in its turn.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* log;
        const char* active;
    } steps[] = {
        {"A then B: B on top", [&] { m->ActivateScreen(a, UI::ST_Add), m->ActivateScreen(b, UI::ST_Add); },
         "A.post+LA A.focus+ B.post+LA B.focus+ ", "A B "},
        {"a second activation repeats the callbacks and moves the screen up",
         [&] { m->ActivateScreen(a, UI::ST_Add), m->ActivateScreen(a, UI::ST_Add); },
         "A.post+LA A.focus+ A.post+LA A.focus+ ", "B A "},
        {"deactivations last first, the new top focused after each",
         [&] { m->DeactivateScreen(b), m->DeactivateScreen(a); },
         "A.focus- A.post- B.focus+ B.focus- B.post- ", ""},
        {"transition 1 deactivates the top first", [&] {
             // The row before left no active screen, so A is brought up and flushed first to give
             // ST_Replace a top to remove. Clearing the log leaves just the replacement's own
             // callbacks for the comparison.
             m->ActivateScreen(a, UI::ST_Add);
             m->Flush();
             gLog.clear();
             m->ActivateScreen(b, UI::ST_Replace);
         },
         "A.focus- A.post- B.post+LA B.focus+ ", "B "},
        {"an unknown transition is taken as 0", [&] { m->ActivateScreen(a, static_cast<UI::ScreenTransitionType>(7)); },
         "A.post+LA A.focus+ ", "B A "},
        {"deactivating the top focuses the screen below", [&] { m->DeactivateScreen(a); },
         "A.focus- A.post- B.focus+ ", "B "},
    };
    for (const Step& s : steps) {
        s.act();
        m->Flush();
        // Reading the log also empties it, so the next row starts clean without a separate clear.
        EXPECT_EQ(Joined(), s.log) << s.what;
        EXPECT_EQ(Names(m->ActiveScreens()), s.active) << s.what;
    }
    EXPECT_EQ(RenderKit::TracesContaining("Warning: unknown ScreenTransitionType: 7"), 1);
}

TEST_F(ScreenManager, ADisabledRootIsDroppedAndUnloadsDeleteOnce)
{
    Recording* a = Load("A");
    Recording* b = Load("B");
    m->Flush();
    gLog.clear();
    // Disabled before the activation is requested. The request is then refused the active flag at
    // once, and the flush leaves the screen off the list.
    b->Root()->SetEnabled(false);
    m->ActivateScreen(b, UI::ST_Add);
    EXPECT_FALSE(b->IsActive()) << "the flag is not set";
    m->Flush();
    EXPECT_EQ(Names(m->ActiveScreens()), "") << "the flush drops it";

    m->ActivateScreen(a, UI::ST_Add);
    m->Flush();
    gLog.clear();
    // A is active at this point, yet the expected log holds only its deletion: unloading takes a
    // screen off the active list without the focus and post-activate callbacks that a deactivation
    // gives.
    m->UnloadScreen(a);
    m->UnloadScreen(b);
    m->UnloadScreen("nothing");  // a null entry, skipped
    m->Flush();
    EXPECT_EQ(Joined(), "B.deleted A.deleted ") << "unloads take the last queued first";
    EXPECT_TRUE(m->LoadedScreens().empty());
    EXPECT_TRUE(m->ActiveScreens().empty());

    // A screen loaded and unloaded before one flush is deleted and never listed.
    auto* c = new Recording("C");
    // The manager takes over a screen built by the caller, so the test must not delete c, nor use
    // it after the flush. No post-load entry is expected either, since the unload overtakes the
    // load.
    m->LoadScreen(c);
    m->UnloadScreen(c);
    m->Flush();
    EXPECT_EQ(Joined(), "C.deleted ");
    EXPECT_TRUE(m->LoadedScreens().empty());
    // A second flush shows that neither queue still holds the deleted screen, which would
    // otherwise be listed or deleted again here.
    m->Flush();
    EXPECT_TRUE(m->LoadedScreens().empty());
}

TEST_F(ScreenManager, FactoryFailuresAndBadMapsAreTracedAndLoadNothing)
{
    EXPECT_EQ(m->LoadScreen("", "X", "NoSuchType", false), nullptr);
    EXPECT_EQ(RenderKit::TracesContaining(
                  "Error, LoadScreen failed to screen of type NoSuchType when loading section X from file"),
              1);
    // Without a factory the manager builds screens itself, and only of the plain type. The two
    // loads below fail for different reasons: the first has an acceptable type but no file to
    // read, the second a type that only the factory knew.
    UI::g_screenHooks.factory = nullptr;
    EXPECT_EQ(m->LoadScreen("data:ui/missing.lua", "Y", "UIScreen", false), nullptr) << "an unreadable file";
    EXPECT_EQ(m->LoadScreen("data:ui/missing.lua", "Y", "Recording", false), nullptr) << "plain screens only";
    m->Flush();
    EXPECT_TRUE(m->LoadedScreens().empty());

    Write("ui/maps.lua", R"(
Maps = {
  { name = "One", filename = "data:ui/one.lua", activated = 1 },
  { name = "NoFile" },
  "not a table",
  { filename = "data:ui/two.lua" },
  { name = "Long", filename = ")" + std::string(300, 'x') + R"(", type = "Recording" },
}
Other = 5
)");
    LuaConfig config("");
    ASSERT_TRUE(config.LoadFile("data:ui/maps.lua"));
    UI::UIScreenMap map;
    EXPECT_FALSE(m->LoadScreenMapFromSection(config, map, "Absent"));
    ASSERT_TRUE(m->LoadScreenMapFromSection(config, map, "Maps"));
    // Five entries go in. The second has no file name and the third is not a table, which leaves
    // One, the entry for two.lua, and Long.
    ASSERT_EQ(map.size(), 3u) << "the entry without a file is warned and skipped";
    auto it = map.begin();
    EXPECT_EQ(it->name, "One");
    EXPECT_TRUE(it->activated);
    EXPECT_EQ(it->type, "UIScreen");
    ++it;
    EXPECT_EQ(it->name, "NoFile") << "an entry without a name keeps the previous entry's";
    EXPECT_EQ(it->fileName, "data:ui/two.lua");
    ++it;
    EXPECT_EQ(it->fileName.size(), 255u) << "a long file name is cut to its buffer";
    // The position of the entry is traced as a string of its own, so whole strings equal to "2"
    // are counted: the entry called NoFile is the second in the list.
    EXPECT_EQ(std::count(RenderKit::Traces().begin(), RenderKit::Traces().end(), "2"), 1)
        << "the warning names the entry";
}

TEST_F(ScreenManager, AMapLoadsAtOnceAndPushPopRestoresTheOrder)
{
    // The fields are file name, activated, type and name. Only P and R are marked as activated,
    // which is why Q is missing after ActivateScreenMap.
    UI::UIScreenMap map = {UI::UIScreenInfo{"", true, "Recording", "P"}, UI::UIScreenInfo{"", false, "Recording", "Q"},
                           UI::UIScreenInfo{"", true, "Recording", "R"}};
    // Each screen looks for the next one of the map in its post-load step.
    UI::g_screenHooks.factory = [](const char*, const char* section, const char*, bool) -> NewUIScreen* {
        // The partners form a ring, P to Q, Q to R, R to P. P is the first to finish loading and
        // can find Q only if every screen of the map is listed before the first post-load step
        // runs.
        auto* s = new Recording(section);
        s->m_partner = std::string(section) == "P" ? "Q" : std::string(section) == "Q" ? "R" : "P";
        return s;
    };
    // Unlike LoadScreen, this needs no Flush() before the screens can be found by name.
    m->LoadScreenMap(map);
    EXPECT_NE(m->FindScreen("P", false), nullptr) << "found at once";
    EXPECT_EQ(Joined(), "P.postload+partner Q.postload+partner R.postload+partner ");
    m->ActivateScreenMap(map);
    m->Flush();
    EXPECT_EQ(Names(m->ActiveScreens()), "P R ");
    // Activated last, Q goes on top and the order becomes P R Q. It differs from the loaded order
    // P Q R, so the checks below can tell the two apart.
    m->ActivateScreen("Q", UI::ST_Add);
    m->Flush();
    gLog.clear();

    m->PushState();
    m->Flush();  // the deactivations are queued like any other
    EXPECT_TRUE(m->ActiveScreens().empty());
    // R is active again when the saved state comes back. The result must still be P R Q, so
    // restoring rebuilds the saved order and does not leave R at the bottom or list it twice.
    m->ActivateScreen("R", UI::ST_Add);
    m->Flush();
    EXPECT_TRUE(m->PopState());
    m->Flush();
    EXPECT_EQ(Names(m->ActiveScreens()), "P R Q ") << "the old order again";
    EXPECT_FALSE(m->PopState()) << "an empty stack";

    // The map of the loaded screens reloads them all under the same names.
    m->ReloadAllScreens();
    m->Flush();
    // Three and not six: a reload replaces the screens instead of adding a second set. Q is among
    // the active ones.
    EXPECT_EQ(m->LoadedScreens().size(), 3u);
    EXPECT_EQ(Names(m->ActiveScreens()), "P Q R ") << "activated again in the loaded order";
    m->ActivateScreen("Nobody", UI::ST_Add);
    EXPECT_EQ(RenderKit::TracesContaining("Screen with that name was not found in the m_loadedScreens list Nobody:"), 1);
}

// A screen that counts its activation callbacks, remembers what it found each time it was told,
// and takes the keyboard focus as it opens (as a screen with a text field does).
class Counting : public NewUIScreen {
public:
    explicit Counting(const char* name) : NewUIScreen(name) {}
    void OnActivate(bool active) override
    {
        // Each call is counted separately by direction, so a repeated notice shows up as a 2 even
        // when the final state looks right.
        if (!active) {
            ++hidden;
            return;
        }
        ++shown;
        // Notes whether the screen already had its input region when it was told. The focus
        // request that follows must reach the keyboard, which the test checks by comparing the key
        // focus region with this one.
        regionAtShow = Region() != nullptr;
        NewUIScreenManager::i()->SetFocus(Root());
    }
    int shown = 0;
    int hidden = 0;
    bool regionAtShow = false;
};

TEST_F(ScreenManager, EveryRoadTellsAScreenOfItsActivationOnce)
{
    struct Road {
        const char* what;
        std::function<void(Counting&)> open;
    };
    // Each road ends with the screen open, and OnActivate must have come once whatever the number
    // of requests. OnPostActivate differs: it is repeated for each activation, as the queue test
    // shows with two "A.post+LA" entries.
    const Road roads[] = {
        {"by pointer", [&](Counting& s) { m->ActivateScreen(&s, UI::ST_Add); }},
        {"by name", [&](Counting&) { m->ActivateScreen("S", UI::ST_Add); }},
        {"replacing the top", [&](Counting& s) { m->ActivateScreen(&s, UI::ST_Replace); }},
        {"twice before the flush", [&](Counting& s) { m->ActivateScreen(&s, UI::ST_Add), m->ActivateScreen(&s, UI::ST_Add); }},
        {"again after the flush", [&](Counting& s) {
             m->ActivateScreen(&s, UI::ST_Add);
             m->Flush();
             m->ActivateScreen(&s, UI::ST_Add);
         }},
        {"a screen map, then shown by name", [&](Counting&) {
             m->ActivateScreenMap(UI::UIScreenMap{UI::UIScreenInfo{"", true, "Counting", "S"}});
             m->ActivateScreen("S", UI::ST_Add);
         }},
        {"every loaded screen", [&](Counting&) { m->ActivateAllScreens(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        // A fresh screen per road starts the counters at zero. It has to be loaded and flushed
        // before the road is taken, because several roads find it by its name alone.
        auto* screen = new Counting("S");
        m->LoadScreen(screen);
        m->Flush();
        road.open(*screen);
        m->Flush();
        ASSERT_TRUE(screen->IsActive());
        EXPECT_EQ(screen->shown, 1);
        EXPECT_EQ(screen->hidden, 0);
        EXPECT_TRUE(screen->regionAtShow) << "told once it is laid out and hears input";
        EXPECT_EQ(regKeyFocusRegion(), screen->Region()) << "the focus taken as it opens reaches the keyboard";
        // Closed twice before one flush, by pointer and by name, and still told once. The unload
        // that follows frees the name S for the next road.
        m->DeactivateScreen(screen);
        m->DeactivateScreen("S");
        m->Flush();
        EXPECT_EQ(screen->shown, 1);
        EXPECT_EQ(screen->hidden, 1);
        m->UnloadScreen(screen);
        m->Flush();
    }
}

// ---- frame ----

TEST_F(ScreenManager, UpdateAndDrawPasses)
{
    Write("ui/frame.lua", R"(
Always = { callUpdateWhenInactive = 1 }
Pre = { preUI = 1 }
Plain = { }
)");
    UI::g_screenHooks.factory = [](const char* file, const char* section, const char*, bool) -> NewUIScreen* {
        auto* s = new Recording(section);
        // The settings under test, callUpdateWhenInactive and preUI, come from the Lua section, so
        // the screen has to load it; a Recording that is only constructed would have neither.
        s->Load(file, section, false);
        return s;
    };
    for (const char* name : {"Always", "Pre", "Plain"})
        m->LoadScreen("data:ui/frame.lua", name, "Recording", false);
    m->Flush();
    // Always is activated between the other two on purpose. The active pass updates Plain and Pre
    // and skips it, and the loaded pass then adds it, so it is logged last and once. 0.0169 s is
    // 16.9 ms, cut to 16.
    for (const char* name : {"Plain", "Always", "Pre"})
        m->ActivateScreen(name, UI::ST_Add);
    m->Flush();
    gLog.clear();

    m->UpdateFunction(0.0169f);
    EXPECT_EQ(Joined(), "Plain.update16 Pre.update16 Always.update16 ")
        << "ms = trunc(1000 x s); a callUpdateWhenInactive screen only in the loaded pass";
    m->DeactivateScreen("Always");
    m->Flush();
    gLog.clear();
    m->UpdateFunction(0.001f);
    EXPECT_EQ(Joined(), "Plain.update1 Pre.update1 Always.update1 ") << "inactive, still updated";
    m->FindScreen("Plain", false)->Root()->SetEnabled(false);
    m->UpdateFunction(0.002f);
    EXPECT_EQ(Joined(), "Pre.update2 Always.update2 ") << "a disabled root is not updated";
    // Enabled again so that Plain takes part in the draw checks. Always has been deactivated by
    // now, and so it is updated below but never drawn.
    m->FindScreen("Plain", false)->Root()->SetEnabled(true);

    const uint32_t frames = NewUIScreenManager::FrameCounter();
    m->DrawFunction();
    EXPECT_EQ(Joined(), "Pre.draw Plain.draw ") << "pre-interface screens first";
    EXPECT_EQ(NewUIScreenManager::FrameCounter(), frames + 1);
    // A global switch, set back to true before the checks so that a failing one can't leave
    // drawing off for later tests. While it is false the frame counter stands still as well.
    Cursor::renderHUD = false;
    m->DrawFunction();
    m->UpdateFunction(0.0f);
    Cursor::renderHUD = true;
    EXPECT_EQ(Joined(), "Plain.update0 Pre.update0 Always.update0 ") << "nothing drawn, still updated";
    EXPECT_EQ(NewUIScreenManager::FrameCounter(), frames + 1);
    m->DeactivateAllScreens();
    m->DrawFunction();
    EXPECT_EQ(NewUIScreenManager::FrameCounter(), frames + 1) << "no active screen: no interface frame";
}

// ---- routing ----

constexpr const char* kRouting = R"lua(
Top = {
  eventOpaque = 0,
  [1] = { type = "Frame", name = "panel", x = 0, y = 0, width = 400, height = 300,
          onMousePressed = "uilog = uilog .. \"panel-press;\"",
          onMouseClicked = "uilog = uilog .. \"panel-click;\"",
          [1] = { type = "Frame", name = "glass", eventOpaque = 0, x = 0, y = 0, width = 100, height = 100 },
          [2] = { type = "Button", name = "ok", x = 200, y = 0, width = 100, height = 100, helpTip = "Press me",
                  onMouseClicked = "uilog = uilog .. \"ok-click;\"" },
          [3] = { type = "Button", name = "other", x = 200, y = 150, width = 100, height = 100,
                  onMouseClicked = "uilog = uilog .. \"other-click;\"" },
          [4] = { type = "Frame", name = "bomb", giveParentMouseInput = 1, x = 0, y = 150, width = 100, height = 100,
                  onMousePressed = "uilog = uilog .. \"bomb;\" killBomb()" } },
}
Below = {
  [1] = { type = "Frame", name = "under", x = 0, y = 0, width = 800, height = 600,
          onMouseClicked = "uilog = uilog .. \"under-click;\"" },
}
)lua";

class Routing : public ScreenManager {
protected:
    void SetUp() override
    {
        ScreenManager::SetUp();
        // With no factory the manager builds plain screens from the Lua text. Below is activated
        // first so that Top lies over it, and the update lays out the elements, without which
        // positions would find nothing to hit.
        UI::g_screenHooks.factory = nullptr;
        Write("ui/routing.lua", kRouting);
        below = m->LoadScreen("data:ui/routing.lua", "Below", "UIScreen", true);
        top = m->LoadScreen("data:ui/routing.lua", "Top", "UIScreen", true);
        m->Flush();
        m->ActivateScreen(below, UI::ST_Add);
        m->ActivateScreen(top, UI::ST_Add);
        m->UpdateFunction(0.0f);
        ClearLog();
    }
    // Pixels of the 640 x 480 window at layout point (x, y) of the 800 x 600 space.
    static UI::EventInfo At(int x, int y, uint32_t buttons = UI::MB_LeftDown, uint32_t modifier = 0)
    {
        UI::EventInfo info;
        // The product is taken before the integer division: x 250 gives 250 * 640 / 800 = 200 and
        // y 50 gives 40, while 250 / 800 first would be 0.
        info.x = x * UIKit::kW / 800, info.y = y * UIKit::kH / 600;
        info.buttons = buttons, info.modifier = modifier;
        return info;
    }
    // With null for the screen and the element, the manager must find the receiver itself from the
    // focus, the capture, the pop-up or the position.
    bool Send(UI::EventType type, UI::EventInfo info) { return m->BubbleEvent(type, info, nullptr, nullptr); }
    NewUIScreen* below = nullptr;
    NewUIScreen* top = nullptr;
};

TEST_F(Routing, ClicksBubbleFallThroughAndAreConsumedByControlAlt)
{
    // Positions are in layout units. (250, 50) is on ok, (250, 200) on other, and (50, 50) on
    // glass, which lets events through to panel. (600, 500) lies outside the 400 x 300 panel, so
    // only the screen below has an element there. Just the result of the release is compared.
    const struct {
        const char* what;
        UI::EventType first;
        UI::EventInfo a;
        UI::EventInfo b;
        bool handled;
        const char* log;
    } cases[] = {
        {"press and release on one element click", UI::EV_MousePressed, At(250, 50), At(250, 50, UI::MB_LeftUp), true,
         "ok-click;"},
        {"a release elsewhere gives no click", UI::EV_MousePressed, At(250, 50), At(250, 200, UI::MB_LeftUp), true, ""},
        {"a non-opaque element passes to its parent", UI::EV_MousePressed, At(50, 50), At(50, 50, UI::MB_LeftUp), true,
         "panel-press;panel-click;"},
        {"unhandled events fall to the screen below", UI::EV_MousePressed, At(600, 500), At(600, 500, UI::MB_LeftUp),
         true, "under-click;"},
        {"Control with Alt over an element is consumed", UI::EV_MousePressed, At(250, 50, UI::MB_LeftDown, 19),
         At(250, 50, UI::MB_LeftUp, 19), true, ""},
    };
    for (const auto& c : cases) {
        ClearLog();
        Send(c.first, c.a);
        EXPECT_EQ(Send(UI::EV_MouseReleased, c.b), c.handled) << c.what;
        EXPECT_EQ(Log(), c.log) << c.what;
    }
}

TEST_F(Routing, FocusCaptureAndThePopup)
{
    InterfaceElement* ok = top->FindNamedElement("ok");
    InterfaceElement* other = top->FindNamedElement("other");
    InterfaceElement* under = below->FindNamedElement("under");
    // Focus climbs through giveParentFocus, and keys go to the focus alone.
    ok->m_giveParentFocus = true;
    m->SetFocusElement(ok);
    EXPECT_EQ(NewUIScreenManager::ms_focusedElement, top->FindNamedElement("panel"));
    (void)under;
    // The position is over an element of the lower screen, outside panel, so a key routed by
    // position would go elsewhere.
    EXPECT_TRUE(Send(UI::EV_KeyPressed, At(600, 500))) << "the focused element alone gets the key";
    Send(UI::EV_MousePressed, At(600, 500));
    EXPECT_EQ(NewUIScreenManager::ms_focusedElement, nullptr) << "a press takes the focus away";
    // Completes the press above. The click it gives to the element under the mouse is wiped from
    // the log before the capture is tried.
    Send(UI::EV_MouseReleased, At(600, 500, UI::MB_LeftUp));
    ClearLog();

    // A capture gets everything up to its release, wherever the mouse is.
    NewUIScreenManager::ms_mouseInputLock = other;
    Send(UI::EV_MousePressed, At(600, 500));
    Send(UI::EV_MouseReleased, At(600, 500, UI::MB_LeftUp));
    EXPECT_EQ(Log(), "other-click;");
    EXPECT_EQ(NewUIScreenManager::ms_mouseInputLock, nullptr) << "the release ends the capture";
    ClearLog();

    // A pop-up takes events over it; a release outside closes it without handling.
    m->SetTopLevelElement(other, Vector_2i{});
    Send(UI::EV_MousePressed, At(600, 500));
    EXPECT_FALSE(Send(UI::EV_MouseReleased, At(600, 500, UI::MB_LeftUp)));
    EXPECT_EQ(m->GetTopLevelElement(), nullptr);
    EXPECT_EQ(Log(), "");

    // An element destroyed by its own handler ends the walk: its parent hears nothing.
    gBomb = top->FindNamedElement("bomb");
    m_lua->RegisterCFunc("killBomb", [](lua_State*) -> int {
        // Taken out of its parent first, as a handler removing an element does.
        delete gBomb->GetParent()->RemoveChildR(gBomb);
        return 0;
    });
    // (50, 200) is on bomb, which passes mouse input on to its parent. If the walk went on after
    // the deletion, "panel-press;" would follow in the log.
    Send(UI::EV_MousePressed, At(50, 200));
    EXPECT_EQ(Log(), "bomb;");
    EXPECT_EQ(top->FindNamedElement("bomb"), nullptr);
}

// ---- sectors and anchors ----

TEST_F(ScreenManager, SectorsFollowTheCommandLine)
{
    // In the first row 0.125 and 0.875 of 1920 are 240 and 1680, a width of 1440. In the second,
    // 0.8 of 1920 would be 1536, and the expected 1535 keeps the pixel lost in the conversion from
    // floats. The last column is height * 4 / 3 whatever the command line says: 1080 gives 1440,
    // 768 gives 1024.
    const struct {
        const char* left;
        const char* right;
        int W, H;
        Rect_i sector0;
        float width43;
    } cases[] = {
        {"0.125", "0.875", 1920, 1080, {240, 0, 1440, 1080}, 1440.0f},
        {"0.1", "0.9", 1920, 1080, {192, 0, 1535, 1080}, 1440.0f},
        {nullptr, nullptr, 1024, 768, {0, 0, 1024, 768}, 1024.0f},
    };
    for (const auto& c : cases) {
        // Options from the row before would otherwise still apply in the last row, which tests the
        // default of a sector as wide as the window.
        CmdLine::Remove("uiLeft");
        CmdLine::Remove("uiRight");
        if (c.left != nullptr) {
            CmdLine::Add("uiLeft", c.left);
            CmdLine::Add("uiRight", c.right);
        }
        m->SetWindowSize(c.W, c.H);
        NewUIScreenManager::InitSectors();
        EXPECT_EQ(NewUIScreenManager::GetSectorRect(0), c.sector0) << c.W;
        EXPECT_EQ(NewUIScreenManager::GetSectorInfo(0)->width43, c.width43) << c.W;
        EXPECT_EQ(NewUIScreenManager::GetSectorRect(1), (Rect_i{0, 0, c.W, c.H})) << c.W;
        EXPECT_EQ(NewUIScreenManager::GetSectorRect(5), NewUIScreenManager::GetSectorRect(0)) << "index 5 is 0";
    }
    CmdLine::Remove("uiLeft");
    CmdLine::Remove("uiRight");
    // The sectors are static and outlast this manager, so the usual window size is put back and
    // they are worked out again for the tests that follow.
    m->SetWindowSize(UIKit::kW, UIKit::kH);
    NewUIScreenManager::InitSectors();
}

class Watcher : public InterfaceElement {
public:
    Watcher() : InterfaceElement(nullptr, "watcher") {}
    void Anchor_ChangeNotify(std::string name) override { ++notified, last = name; }
    int notified = 0;
    std::string last;
};

TEST_F(ScreenManager, AnchorsNotifyChangesFiveTimesAFrame)
{
    // A local object that the manager knows by address, so it has to be removed as a watcher
    // before the test ends.
    Watcher w;
    m->Anchor_AddWatcher("a", &w);
    m->Anchor_AddWatcher("a", &w);
    EXPECT_EQ(w.notified, 1) << "added twice, told once";
    float values[7] = {1, 2, 3, 4, 1, 0, 0};
    m->Anchor_SetElements("a", UI::ANCHOR_All, values, true);
    EXPECT_EQ(w.notified, 2);
    m->Anchor_SetElements("a", UI::ANCHOR_All, values, true);
    EXPECT_EQ(w.notified, 2) << "equal values notify nobody";
    // The SetElements call above was the first change of this frame, so values 10 to 13 are
    // changes two to five and are announced. With the notice given on adding, that makes 6. Values
    // 14 and 15 are stored but not announced, and the anchor stays dirty.
    for (int i = 0; i < 6; ++i) {
        values[0] = static_cast<float>(10 + i);
        m->Anchor_SetElement("a", 0, values, true);
    }
    EXPECT_EQ(w.notified, 6) << "the sixth change of the frame waits";
    float read[7];
    ASSERT_TRUE(m->Anchor_GetElements("a", read));
    EXPECT_EQ(read[0], 15.0f);
    EXPECT_TRUE(m->GetAnchor("a", false)->dirty);
    const float nan[2] = {std::nanf(""), 0.0f};
    // NaN is unequal even to itself, so the second call with the same value cannot be recognised
    // as no change.
    m->Anchor_SetElement("b", 0, nan, false);
    m->Anchor_SetElement("b", 0, nan, false);
    EXPECT_TRUE(m->GetAnchor("b", false)->dirty) << "a NaN counts as different";
    m->Anchor_DelWatcher("a", &w);
    EXPECT_EQ(m->Anchor_GetOptionFlags("absent"), 0u);
    EXPECT_FALSE(m->Anchor_GetElements("absent", read));

    // Anchor files: defaults, save options, bad entries.
    Write("UI/NewUI/Anchors/one.lua", R"(
Anchor_Options = {
  { anchorName = "hud", defPos = { 5, 6 }, defDim = { 7 }, saveOptions = "pos vis" },
  { defPos = { 1, 1 } },
  { anchorName = "tip", saveOptions = "visible" },
}
)");
    Write("UI/NewUI/Anchors/two.lua", "Anchor_Options = { { anchorName = \"broken\" ");
    m->LoadAnchorFiles();
    ASSERT_TRUE(m->Anchor_GetElements("hud", read));
    EXPECT_EQ(read[0], 5.0f);
    EXPECT_EQ(read[2], 0.0f) << "a pair needs both numbers";
    EXPECT_EQ(read[4], 1.0f);
    EXPECT_EQ(read[5], 1.0f);
    // "pos vis" gives 0x21 and "visible" alone 0x20, so the short and the long word set the same
    // bit and "pos" adds 0x01.
    EXPECT_EQ(m->Anchor_GetOptionFlags("hud"), 0x21u);
    EXPECT_EQ(m->Anchor_GetOptionFlags("tip"), 0x20u);
    EXPECT_FALSE(m->Anchor_GetElements("broken", read));
    // The file finder may hand the name back in capitals.
    int namingTwo = 0;
    for (std::string trace : RenderKit::Traces()) {
        // Each trace is copied so that lowering its case leaves the recorded one alone. The
        // unsigned char parameter matters: tolower is undefined for negative values.
        std::transform(trace.begin(), trace.end(), trace.begin(), [](unsigned char ch) { return std::tolower(ch); });
        namingTwo += trace.find("anchors\\two.lua") != std::string::npos ||
                             trace.find("anchors/two.lua") != std::string::npos
                         ? 1
                         : 0;
    }
    EXPECT_GE(namingTwo, 1) << "the broken file is named";

    // Anchor_Index walks the map in its own order, each name once.
    std::vector<std::string> names;
    std::string name;
    for (int n = 0; m->Anchor_Index(n, name); ++n)
        names.push_back(name);
    // a and b were made by the calls above, hud and tip by the first anchor file. The entry
    // without a name and the unreadable file add none.
    EXPECT_EQ(names.size(), 4u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "hud", "tip"}));
    EXPECT_FALSE(m->Anchor_Index(-1, name));
}

// ---- the string table ----

TEST_F(ScreenManager, TheStringTable)
{
    // The table is read while the manager is created, so the one from SetUp must go before the
    // file is written. From here on m points to a destroyed manager and must not be used in this
    // test.
    NewUIScreenManager::Destroy();
    Write("UI/NewUI/UIStringTable.lua", R"(
StringTable = {
  { name = "yes", string = "Yes" },
  { name = "yes", string = "Again" },
  { name = "numbered", string = 7 },
  { string = "nameless" },
  { name = "table", string = { } },
}
)");
    NewUIScreenManager::Create();
    UI::StringTable* table = UI::StringTable::i();
    ASSERT_NE(table, nullptr);
    std::wstring text = L"unchanged";
    EXPECT_TRUE(table->GetString("yes", text));
    EXPECT_EQ(text, L"Yes") << "the first of equal names wins";
    EXPECT_EQ(RenderKit::TracesContaining("yes already exists in string table"), 1);
    EXPECT_TRUE(table->GetString("numbered", text)) << "a number is a string id";
    EXPECT_EQ(RenderKit::TracesContaining("invalid name for entry"), 1);
    EXPECT_EQ(RenderKit::TracesContaining("invalid type for string in string table"), 1);
    text = L"unchanged";
    EXPECT_FALSE(table->GetString("never", text));
    EXPECT_EQ(text, L"unchanged");
    // Only yes and numbered remain of five entries; the duplicate, the nameless one and the one
    // whose string is a table are left out.
    EXPECT_EQ(table->Size(), 2u);

    NewUIScreenManager::Destroy();
    Write("UI/NewUI/UIStringTable.lua", "StringTable = { { name = \"x\" ");
    // Cleared so that the count below belongs to this load alone. A file that does not parse still
    // leaves a table in place, just an empty one.
    RenderKit::Traces().clear();
    NewUIScreenManager::Create();
    EXPECT_EQ(UI::StringTable::i()->Size(), 0u);
    EXPECT_EQ(RenderKit::TracesContaining("Failed to load string table from file data:\\UI\\NewUI\\UIStringTable.lua"), 1);
}

}  // namespace
