// The interface script library called from Lua without a device, in the interface's global state
// loading "luauserinterface": the names it gives, the binding's errors for wrong arguments, and a
// table of calls per group (screens, elements, anchors, dialogs, the interface as a whole, the
// library loader) with their results, effects and traces.
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "Source/Engine/region.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/Controls.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Source/UserInterface/UIKit.h"

// Named: the suites of this folder are compiled as one unit.
namespace lua_library {

using UI::NewUIScreen;

// Makes the screens for the fixture. Only the type "UIDialog" gives a dialog; other types, and a
// null one, go to CreatePlainScreen. The result is null when the dialog's file or section does not
// load.
NewUIScreen* MakeScreen(const char* file, const char* section, const char* type, bool callPostLoad)
{
    // std::string cannot be built from a null pointer, so a null type is turned into empty text
    // before the comparison.
    if (std::string(type != nullptr ? type : "") != "UIDialog")
        return UI::CreatePlainScreen(file, section, type, callPostLoad);
    auto* dialog = new UI::UIDialog(section);
    // The caller only gets null on a failed load, so the half-built dialog has to be deleted here
    // or nothing would hold it any more.
    if (!dialog->Load(file, section, callPostLoad)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

// Calls of the quit hook. The hook is a plain function pointer that carries no state, so the count
// is a global, and SetUp sets it back to zero for each test.
int g_quits = 0;
void Quit() { ++g_quits; }

// One file with four sections, each loaded as a screen by its section name. The tests rely on the
// details: 'hit' covers the point (10, 10) that is clicked, 'other' starts hidden, 'plain' has no
// text, and 'textButton' and 'label' start with "old" and "was". The Ask handlers write words that
// differ from those the dialog test passes in, so the log tells which handler ran.
const char* const kScreens = R"lua(
Lib = {
  [1] = { type = 'Button', name = 'hit', x = 0, y = 0, width = 100, height = 50,
          onMouseClicked = "UI_SetElementVisible('', 'target', 0)" },
  [2] = { type = 'Frame', name = 'target', x = 200, y = 0, width = 50, height = 50 },
  [3] = { type = 'Frame', name = 'other', x = 300, y = 0, width = 50, height = 50, visible = 0 },
}
Other = { [1] = { type = 'Frame', name = 'b', width = 10, height = 10 } }
Ask = { onAccept = "uilog = uilog .. 'accepted;'", onCancel = "uilog = uilog .. 'cancelled;'" }
Widgets = {
  [1] = { type = 'Button', name = 'plain', width = 10, height = 10 },
  [2] = { type = 'TextButton', name = 'textButton', width = 10, height = 10, text = 'old' },
  [3] = { type = 'TextLabel', name = 'label', width = 10, height = 10, text = 'was' },
  [4] = { type = 'ProgressBar', name = 'bar', width = 10, height = 10 },
  [5] = { type = 'ListBox', name = 'list', width = 100, height = 100,
          [1] = { type = 'TextListBoxItem', customDataString = 'first' },
          [2] = { type = 'TextListBoxItem', customDataString = 'second' } },
  [6] = { type = 'DropDownListBox', name = 'drop', width = 100, height = 20,
          ListBox = { ItemToClone = { type = 'TextListBoxItem', height = 20 } } },
  [7] = { type = 'ContextMenu', name = 'menu', contextItemFrame = { type = 'Frame' },
          ItemToClone = { type = 'ContextMenuItem',
                          UseTemplate = { [1] = { type = 'TextLabel', name = 'contextMenuItemText' } } } },
  [8] = { type = 'TimerControl', name = 'timer', width = 10, height = 10 },
  [9] = { type = 'TextInput', name = 'input', width = 10, height = 10 },
}
)lua";

// Fixture with a window of 1024 by 768, two plain screens and one dialog loaded but not shown, and
// the library registered in the state that Eval and Run use. Calls and checks go through that one
// state, so globals set by one Eval are still there for the next.
class LuaLibrary : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        g_quits = 0;
        // The hooks are set before any screen is loaded: without MakeScreen as the factory, "Ask"
        // would not come out as a UIDialog and the cast below would give null.
        UI::g_screenHooks.factory = &MakeScreen;
        UI::g_screenHooks.quitApplication = &Quit;
        Write("ui/lib.lua", kScreens);
        // Screen ids are element serials: one taken first keeps every screen of these tests off
        // id 0, the id asked for when there is no current screen.
        { UI::InterfaceElement first(nullptr, nullptr); }
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        // The pixel numbers in the Elements test are worked out from this window size.
        m->SetWindowSize(1024, 768);
        lib = m->LoadScreen("data:ui/lib.lua", "Lib", "UIScreen", true);
        other = m->LoadScreen("data:ui/lib.lua", "Other", "UIScreen", true);
        // The cast gives null both when the load fails and when the factory made some other kind
        // of screen, so the one check on ask below catches either.
        ask = dynamic_cast<UI::UIDialog*>(m->LoadScreen("data:ui/lib.lua", "Ask", "UIDialog", true));
        ASSERT_NE(lib, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(ask, nullptr);
        m->Flush();
        UI::LuaUserInterface::instance();
        ASSERT_TRUE(m_lua->RegisterLibrary("luauserinterface"));
        // Tests compare exact trace counts, so messages written while setting up must not be
        // counted.
        RenderKit::Traces().clear();
    }
    // Takes things down in the reverse order: the manager goes while the hooks, the region and the
    // base fixture's state are still there. Assigning a fresh ScreenHooks also drops hooks that a
    // single test added, such as those for the events screen.
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    // The value of a Lua expression as text ("error" when the call raised one).
    std::string Eval(const std::string& expression)
    {
        // The result passes through two globals, value and r. A function that returns nothing
        // assigns nil and so reads as "nil", the same as one that returns nil. Leaving on failure
        // also keeps the r of an earlier call from being taken for this one's.
        if (!m_lua->RunString(("value = " + expression + "\nr = tostring(value)").c_str(), false))
            return "error";
        std::string r;
        m_lua->GetString("r", r);
        return r;
    }
    bool Run(const std::string& chunk) { return m_lua->RunString(chunk.c_str(), false); }
    UI::InterfaceElement* In(NewUIScreen* screen, const char* name) { return screen->FindNamedElement(name); }

    // Borrowed pointers, filled in SetUp; no test deletes them, and they must not be used once
    // TearDown has destroyed the manager.
    UI::NewUIScreenManager* m = nullptr;
    NewUIScreen* lib = nullptr;
    NewUIScreen* other = nullptr;
    UI::UIDialog* ask = nullptr;
};

// Checks the set from two sides: names looked up one by one, then a total by prefix. The list is
// shorter than the total, so a function added to or removed from the library shows in the count
// even when it is not listed.
TEST_F(LuaLibrary, TheStateGetsTheFunctionsAndTheTransitionNumbers)
{
    for (const char* name :
         {"UI_ShowScreen", "UI_HideScreen", "UI_ToggleScreen", "UI_ToggleScreenElement", "UI_ReloadAllScreens",
          "UI_ReloadScreen", "UI_ReloadCurrentScreen", "UI_SetScreenEnabled", "UI_SetScreenVisible", "UI_NextScreen",
          "UI_PreviousScreen", "UI_SetNextScreen", "UI_SetPreviousScreen", "UI_GetCurrentScreenID", "UI_GetScreenID",
          "UI_ScreenIsActive", "UI_IsScreenActive", "UI_ShowElementContextMenu", "UI_SetElementEnabled",
          "UI_SetElementVisible", "UI_SetElementScale", "UI_SetElementSize", "UI_SetElementPosition",
          "UI_SetElementSizePixels", "UI_SetElementPositionPixels", "UI_SetElementCustomDataString",
          "UI_GetElementCustomData", "UI_SetElementCustomData", "UI_IsNamedElementVisible", "UI_GiveFocus",
          "UI_AnchorSetPos", "UI_AnchorSetSize", "UI_AnchorSetScale", "UI_AnchorSetVisible", "UI_ShowDialog",
          "UI_DialogAcceptID", "UI_DialogCancelID", "UI_DialogAccept", "UI_DialogCancel", "UI_ExitApp",
          "UI_SetInterfaceEnabled", "UI_SetInterfaceVisible", "UI_PushState", "UI_PopState", "UI_PlaySound",
          "UI_LoadUILibrary"})
        EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;
    int functions = 0;
    // Counts globals that are functions and start with "UI_", so constants such as ePopup stay
    // out. n has to be a global because GetInt reads it by name.
    Run("n = 0\nfor k, v in globals() do if type(v) == 'function' and strsub(k, 1, 3) == 'UI_' then n = n + 1 end end");
    m_lua->GetInt("n", functions);
    EXPECT_EQ(functions, 85) << "the library's functions and no others";
    EXPECT_EQ(Eval("ePopup"), "0");
    EXPECT_EQ(Eval("eTransition"), "1");
    EXPECT_EQ(Eval("UI_SetText"), "nil") << "the label's text has functions of its own";

    // A screen file's own state loads the library too: what it names an element with is worked
    // out there.
    Write("ui/named.lua", "Named = { [1] = { type = 'Frame', name = (UI_ShowScreen and UI_RulesGetNumber and UI_LoadUILibrary "
                          "and 'bound' or 'unbound') .. ':' .. ePopup .. eTransition } }\n");
    // The element's name is an expression that runs while the file loads. With the library present
    // the and/or chain gives 'bound', and joining 0 and 1 as text gives "01", hence "bound:01". If
    // one of the three functions were nil, the chain would give 'unbound'.
    NewUIScreen* named = m->LoadScreen("data:ui/named.lua", "Named", "UIScreen", true);
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named->FindNamedElement("bound:01"), nullptr);
}

// The calls cover too few arguments, too many, a table for a name, nil for a number and text that
// does not read as a number. UI_AnchorSetPos lacks its fourth argument, UI_ShowDialog its fifth,
// and UI_PushState takes none.
TEST_F(LuaLibrary, WrongArgumentsRaiseTheLuaErrorAndChangeNothing)
{
    for (const char* call : {"UI_ShowScreen('Lib')", "UI_ShowScreen('Lib', 0, 1)", "UI_ShowScreen({}, 0)",
                             "UI_SetElementVisible('Lib', 'target')", "UI_SetElementVisible('Lib', 'target', nil)",
                             "UI_SetElementSize('Lib', 'target', 'wide', 10)", "UI_GetElementCustomData('Lib')",
                             "UI_AnchorSetPos('a', 1, 2)", "UI_ShowDialog('Ask', '', '', '')", "UI_PushState(1)"}) {
        EXPECT_EQ(Eval(call), "error") << call;
    }
    // Screen changes reach the manager's list at a flush, so flushing first lets a change that was
    // merely queued take effect before the checks.
    m->Flush();
    EXPECT_FALSE(lib->IsActive());
    EXPECT_FALSE(ask->IsActive());
    EXPECT_TRUE(In(lib, "target")->GetVisible());
}

// The rows are one sequence, not separate cases: each expected state builds on the row before.
// After two popups both screens are active; toggling Other hides it, and toggling again brings it
// back. Showing Lib with eTransition later takes Other away, while showing Other with ePopup had
// left Lib in place. Inserting or moving a row changes what the following ones must expect.
TEST_F(LuaLibrary, Screens)
{
    struct Case {
        const char* call;
        const char* result;
        bool libActive, otherActive;  // after the manager's flush
        // Null means the traces are not looked at for that row.
        const char* trace;
    } cases[] = {
        {"UI_ShowScreen('Lib', ePopup)", "nil", true, false, nullptr},
        {"UI_ShowScreen('Other', ePopup)", "nil", true, true, nullptr},
        {"UI_ToggleScreen('Other', 7)", "nil", true, false, nullptr},
        {"UI_ToggleScreen('Other', 0)", "nil", true, true, nullptr},
        {"UI_ToggleScreen('Nope', 0)", "nil", true, true, "Warning, screen with name Nope does not exist"},
        {"UI_HideScreen('Lib')", "nil", false, true, nullptr},
        {"UI_SetScreenVisible('Lib', 1)", "1", true, true, nullptr},
        {"UI_SetScreenVisible('Lib', 0)", "1", false, true, nullptr},
        {"UI_SetScreenVisible('Nope', 1)", "0", false, true, "Warning, screen with name Nope does not exist"},
        {"UI_ShowScreen('Lib', eTransition)", "nil", true, false, nullptr},
        {"UI_SetScreenEnabled('Nope', 0)", "0", true, false, nullptr},
        {"UI_SetNextScreen('Lib', 'Other')", "1", true, false, nullptr},
        {"UI_SetPreviousScreen('Nope', 'Other')", "0", true, false, nullptr},
        {"UI_NextScreen(ePopup)", "0", true, false, "There is no current screen to get an id, returning 0"},
        {"UI_GetCurrentScreenID()", "0", true, false, "There is no current screen to get an id, returning 0"},
        {"UI_GetScreenID('Nope')", "0", true, false, nullptr},
    };
    for (const Case& c : cases) {
        // Several rows expect the same message, so the traces are emptied per row to make "exactly
        // one" hold for that call alone.
        RenderKit::Traces().clear();
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
        m->Flush();
        EXPECT_EQ(m->IsActive("Lib"), c.libActive) << c.call;
        EXPECT_EQ(m->IsActive("Other"), c.otherActive) << c.call;
        if (c.trace != nullptr) {
            EXPECT_EQ(RenderKit::TracesContaining(c.trace), 1) << c.call;
        }
    }
    // The id a script gets is the serial of the screen's root element, compared as text because
    // Eval returns text.
    EXPECT_EQ(Eval("UI_GetScreenID('Lib')"), std::to_string(lib->Root()->GetSerial()));
    EXPECT_EQ(Eval("UI_SetScreenEnabled('Lib', 0)"), "1");
    EXPECT_FALSE(lib->Root()->GetEnabled());
    // The screen's own flag is set at once; the manager's list only at its flush.
    EXPECT_EQ(Eval("UI_ShowScreen('Other', ePopup)"), "nil");
    // The two similar names read different things: UI_ScreenIsActive the screen's own flag,
    // UI_IsScreenActive the manager's list. They disagree until the flush below.
    EXPECT_EQ(Eval("UI_ScreenIsActive('Other')"), "1");
    EXPECT_EQ(Eval("UI_IsScreenActive('Other')"), "0");
    m->Flush();
    EXPECT_EQ(Eval("UI_IsScreenActive('Other')"), "1");
}

// The table changes one element step by step and the checks after it read the combined result, so
// the rows depend on running in order: the custom data, for example, is set to -1 before it is
// read.
TEST_F(LuaLibrary, Elements)
{
    UI::InterfaceElement* target = In(lib, "target");
    // The expected pixels hold only if the element's sector is as wide as the whole window, so the
    // test stops here if it is not.
    ASSERT_EQ(UI::NewUIScreenManager::GetSectorRect(target->Layout().sector).width, 1024);
    struct Case {
        const char* call;
        const char* result;
    } cases[] = {
        {"UI_SetElementSize('Lib', 'target', 400, 300)", "1"},
        {"UI_SetElementPosition('Lib', 'target', 100, 60)", "1"},
        {"UI_SetElementCustomData('Lib', 'target', -1)", "1"},
        {"UI_GetElementCustomData('Lib', 'target')", "4294967295"},
        {"UI_SetElementCustomDataString('Lib', 'target', 'payload')", "1"},
        {"UI_SetElementEnabled('Lib', 'target', 0)", "1"},
        {"UI_IsNamedElementVisible('Lib', 'other')", "0"},
        {"UI_IsNamedElementVisible('Lib', 'target')", "1"},
        {"UI_SetElementScale('Lib', 'target', 2)", "1"},
        {"UI_SetElementSize('Lib', 'missing', 1, 1)", "0"},
        {"UI_GetElementCustomData('Nope', 'target')", "0"},
        {"UI_SetElementEnabled('Lib', 'missing', 0)", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    // Two rows ask for 'missing' but one trace is expected: one of the two calls returns 0 without
    // a message.
    EXPECT_EQ(RenderKit::TracesContaining("Child element with name missing does not exist in screen Lib"), 1);
    // Sizes and positions set from Lua are scaled by 1.28 here, as 800 by 600 units stretched to
    // 1024 by 768: 400 gives 512, 300 gives 384 and 100 gives 128. 60 gives 76.8, and the fraction
    // is dropped to 76. The element scale of 2 does not enter this rectangle, or the width would
    // be 1024.
    Rect_i rect = target->CalcAbsoluteRectPixels();
    EXPECT_EQ(rect.width, 512);
    EXPECT_EQ(rect.height, 384);
    EXPECT_EQ(rect.x, 128);
    EXPECT_EQ(rect.y, 76);
    // All 64 bits are set by the -1, yet the script read back 4294967295, which is just the low 32
    // bits taken as unsigned.
    EXPECT_EQ(target->m_customData, ~uint64_t{0}) << "sign-extended";
    EXPECT_EQ(target->m_customDataString, "payload");
    EXPECT_FALSE(target->GetEnabled());
    // The pixel variants are not scaled: 33 stays 33, where the plain call would have made it
    // about 42.
    EXPECT_EQ(Eval("UI_SetElementSizePixels('Lib', 'target', 33, 44)"), "1");
    EXPECT_EQ(Eval("UI_SetElementPositionPixels('Lib', 'target', 5, 6)"), "1");
    rect = target->CalcAbsoluteRectPixels();
    EXPECT_EQ(rect.width, 33);
    EXPECT_EQ(rect.x, 5);
    EXPECT_EQ(rect.y, 6);
    // The element comes first here and the screen second, the reverse of the UI_SetElement calls
    // above.
    EXPECT_EQ(Eval("UI_GiveFocus('target', 'Lib')"), "nil");
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, target);
    // The focus is a static member shared by all screens, so it is emptied by hand instead of
    // being left on this test's element.
    UI::NewUIScreenManager::ms_focusedElement = nullptr;
    EXPECT_EQ(Eval("UI_GiveFocus('target', 'Nope')"), "nil");
    // The traces are not cleared within this test, so the count spans the table's query on 'Nope'
    // and the focus call above. Two calls leave three messages, so one of them reports the name
    // more than once.
    EXPECT_EQ(RenderKit::TracesContaining("screen with name Nope does not exist"), 3);
}

TEST_F(LuaLibrary, AnEmptyScreenNameMeansTheScreenWhoseHandlerRuns)
{
    // Outside a handler there is no current screen to stand in for the empty name, so the lookup
    // fails and the call returns 0.
    EXPECT_EQ(Eval("UI_SetElementVisible('', 'target', 0)"), "0") << "no current screen: a screen named ''";
    EXPECT_TRUE(In(lib, "target")->GetVisible());
    // The activation is applied at the flush, so both come before the click.
    m->ActivateScreen(lib, UI::ST_Add);
    m->Flush();
    m->UpdateFunction(0.0f);
    UI::EventInfo click;
    // The point (10, 10) lies inside 'hit', which starts at the corner, and outside 'target'. The
    // button's handler then passes an empty screen name, which now resolves to Lib because its
    // handler is the one running.
    click.x = 10, click.y = 10, click.buttons = UI::MB_LeftUp;
    m->BubbleEvent(UI::EV_MouseClicked, click, nullptr, nullptr);
    EXPECT_FALSE(In(lib, "target")->GetVisible()) << "the clicked button's screen";
}

TEST_F(LuaLibrary, AnchorsTakeTheirValuesByKind)
{
    m->GetAnchor("panel", true);
    for (const char* call : {"UI_AnchorSetPos('panel', 10, 20, 0)", "UI_AnchorSetSize('panel', 300, 200, 0)",
                             "UI_AnchorSetScale('panel', 1.5, 0)", "UI_AnchorSetVisible('panel', 1, 0)"})
        EXPECT_EQ(Eval(call), "nil") << call;
    // The values are read straight after the calls, with no update in between. The pointer stays
    // in use below, so the last call is seen to change this same anchor and not a new one.
    const UI::UIAnchor* a = m->GetAnchor("panel", false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->position[0], 10.0f);
    EXPECT_EQ(a->position[1], 20.0f);
    EXPECT_EQ(a->dimension[0], 300.0f);
    EXPECT_EQ(a->dimension[1], 200.0f);
    EXPECT_EQ(a->scale, 1.5f);
    // Visibility is kept as a float, so the script's 1 and 0 read back as 1.0f and 0.0f.
    EXPECT_EQ(a->visible, 1.0f);
    EXPECT_EQ(Eval("UI_AnchorSetVisible('panel', 0, 0)"), "nil");
    EXPECT_EQ(a->visible, 0.0f);
}

TEST_F(LuaLibrary, Dialogs)
{
    // Lib is loaded but is a plain screen, not a UIDialog, so it counts as not found and the call
    // returns 0.
    EXPECT_EQ(Eval("UI_ShowDialog('Lib', 'x = 1', 'x = 2', 'text', ePopup)"), "0");
    EXPECT_EQ(RenderKit::TracesContaining("Dialog with name Lib not found"), 1);
    // The two chunks passed here take the place of the handlers in the file: accepting logs "yes;"
    // and not "accepted;".
    EXPECT_EQ(Eval("UI_ShowDialog('Ask', \"uilog = uilog .. 'yes;'\", \"uilog = uilog .. 'no;'\", 'unused', ePopup)"), "1");
    m->Flush();
    EXPECT_TRUE(ask->IsActive());
    EXPECT_EQ(Eval("UI_DialogAccept()"), "1") << "no current screen: the top-level dialog";
    EXPECT_EQ(Log(), "yes;");
    m->Flush();
    EXPECT_FALSE(ask->IsActive());
    ClearLog();
    EXPECT_EQ(Eval("UI_ShowDialog('Ask', '', \"uilog = uilog .. 'no;'\", '', ePopup)"), "1");
    m->Flush();
    // As with screens, a dialog's id is the serial of its root element. This path names the dialog
    // directly instead of taking the one on top.
    EXPECT_EQ(Eval("UI_DialogCancelID(" + std::to_string(ask->Root()->GetSerial()) + ")"), "1");
    EXPECT_EQ(Log(), "no;");
    m->Flush();
    RenderKit::Traces().clear();
    // The previous dialog was closed and flushed, so there is no open dialog that the call could
    // fall back on.
    EXPECT_EQ(Eval("UI_DialogCancelID(123456789)"), "0") << "no such dialog, none on top";
    EXPECT_EQ(RenderKit::TracesContaining("Dialog with id 123456789 not found"), 1);
}

TEST_F(LuaLibrary, TheInterfaceAsAWholeAndTheApplication)
{
    // Acts on the loaded screens together, and like the calls for one screen it shows in the
    // manager's list after a flush. The enabled state below is set on the root elements at once,
    // with no flush needed.
    EXPECT_EQ(Eval("UI_SetInterfaceVisible(1)"), "nil");
    m->Flush();
    EXPECT_TRUE(m->IsActive("Lib"));
    EXPECT_TRUE(m->IsActive("Other"));
    EXPECT_EQ(Eval("UI_SetInterfaceEnabled(0)"), "nil");
    EXPECT_FALSE(lib->Root()->GetEnabled());
    EXPECT_EQ(Eval("UI_SetInterfaceEnabled(1)"), "nil");
    EXPECT_TRUE(lib->Root()->GetEnabled());
    EXPECT_EQ(Eval("UI_SetInterfaceVisible(0)"), "nil");
    m->Flush();
    EXPECT_FALSE(m->IsActive("Lib"));
    EXPECT_EQ(Eval("UI_PushState()"), "nil");
    EXPECT_EQ(Eval("UI_PopState()"), "nil");
    EXPECT_EQ(Eval("UI_PlaySound('nothing')"), "nil");
    EXPECT_EQ(Eval("UI_ExitApp()"), "nil");
    // UI_ExitApp reaches the quitApplication hook, which here only counts, so the test process
    // keeps running.
    EXPECT_EQ(g_quits, 1);
}

TEST_F(LuaLibrary, ALibraryFileLoadsOncePerName)
{
    // The file counts its own runs: counted is nil the first time and becomes 1, then 2 if the
    // file runs again. Eval can read it because the library file runs in the same state.
    Write("ui/counted.lua", "counted = (counted or 0) + 1\n");
    const std::string name = "data:ui/counted.lua", sameFile = "data:ui\\counted.lua";
    EXPECT_EQ(Eval("UI_LoadUILibrary('" + name + "')"), "nil");
    EXPECT_EQ(Eval("UI_LoadUILibrary('" + name + "')"), "nil");
    EXPECT_EQ(Eval("counted"), "1") << "one name, one load";
    // The backslash is escaped twice: four in C++ are two in the Lua chunk, and Lua reads those as
    // one. The name that arrives is therefore equal to sameFile.
    EXPECT_EQ(Eval("UI_LoadUILibrary('" + std::string("data:ui\\\\counted.lua") + "')"), "nil");
    EXPECT_EQ(Eval("counted"), "2") << "another name of the same file loads again";
    // A file that is not there does not raise a Lua error; the call returns like a successful one.
    EXPECT_EQ(Eval("UI_LoadUILibrary('data:ui/missing-library.lua')"), "nil");
    const std::vector<std::string>& loaded = UI::LuaUserInterface::instance().LoadedLibraries();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "data:ui/missing-library.lua"), 1) << "a failure is recorded";
    // Names are recorded as they were given, with the backslash kept, which is why the two
    // spellings count as two libraries.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), sameFile), 1);
}

// ---- widgets and game queries ----

using UI::InterfaceElement;

// The key binding writes "<format>[K<id>]".
void FakeBinder(uint32_t id, const wchar_t* format, wchar_t* out, uint32_t size)
{
    // Id 7 with "Go" gives "Go[K7]". The size is a count of wide characters, not bytes, as
    // swprintf expects, and %ls is the form that takes a wide string.
    std::swprintf(out, size, L"%ls[K%u]", format, static_cast<unsigned int>(id));
}

// Filled by the two hooks below, which are plain functions and so need a global. It lasts across
// tests, so a test that uses it empties it first.
std::vector<std::string> g_events;
void HookClear(NewUIScreen*) { g_events.push_back("clear"); }
// The text is copied into a std::string, so it must not be null.
void HookShow(NewUIScreen*, const char* text) { g_events.push_back(text); }

// Adds the Widgets screen and a predictable key binding to the base fixture. The base SetUp has to
// run first, since it creates the manager, the factory hook and the file this screen is loaded
// from.
class LuaWidgets : public LuaLibrary {
protected:
    void SetUp() override
    {
        LuaLibrary::SetUp();
        widgets = m->LoadScreen("data:ui/lib.lua", "Widgets", "UIScreen", true);
        ASSERT_NE(widgets, nullptr);
        m->Flush();
        // The key binder is a static member that outlives the test, so the old one is kept here
        // and put back in TearDown.
        m_previousBinder = UI::InterfaceElement::ms_keybinder;
        UI::InterfaceElement::ms_keybinder = &FakeBinder;
        // Loading one more screen may have left messages after the base fixture's own clearing.
        RenderKit::Traces().clear();
    }
    void TearDown() override
    {
        UI::InterfaceElement::ms_keybinder = m_previousBinder;
        LuaLibrary::TearDown();
    }
    std::wstring TextOf(const char* name)
    {
        InterfaceElement* e = In(widgets, name);
        if (auto* button = dynamic_cast<UI::TextButton*>(e))
            return button->Text().GetText();
        // The text input is read through this cast as well: the table below expects "typed" from
        // it.
        if (auto* label = dynamic_cast<UI::NewTextLabel*>(e))
            return label->Text().GetText();
        // A name that is not found or an element without text ends here, since a cast of null is
        // null too. No row expects this text, so such a slip shows as a failure.
        return L"?";
    }
    NewUIScreen* widgets = nullptr;
    UI::InterfaceElement::KeyBinder m_previousBinder = nullptr;
};

TEST_F(LuaWidgets, ButtonsAndLabels)
{
    // A plain Button has no text and gives 0. Hotkey 0 returns 1 but leaves the text alone. The
    // bytes 195 and 169 are the UTF-8 form of one character, é. For a missing label the narrow
    // call returns 1 and the W call 0. With one argument, WF1 fills %s, keeps %d and turns %% into
    // %, while CF1 leaves the second %s empty.
    struct Case {
        const char* call;
        const char* result;
        const char* element;    // whose text is then checked
        const wchar_t* text;
    } cases[] = {
        {"UI_SetButtonText('Widgets', 'plain', 'new')", "0", "textButton", L"old"},
        {"UI_SetButtonText('Widgets', 'textButton', 'new')", "1", "textButton", L"new"},
        {"UI_SetButtonTextHotkey('Widgets', 'textButton', 'Go', 0)", "1", "textButton", L"new"},
        {"UI_SetButtonTextHotkey('Widgets', 'textButton', 'Go', 7)", "1", "textButton", L"Go[K7]"},
        {"UI_SetButtonTextW('Widgets', 'textButton', 'caf\\195\\169')", "1", "textButton", L"caf\u00e9"},
        {"UI_SetButtonTextW('Widgets', 'label', 'x')", "0", "label", L"was"},
        {"UI_SetTextLabelText('Widgets', 'missing', 'x')", "1", "label", L"was"},
        {"UI_SetTextLabelTextW('Widgets', 'missing', 'x')", "0", "label", L"was"},
        {"UI_SetTextLabelText('Widgets', 'label', 'now')", "1", "label", L"now"},
        {"UI_SetTextLabelTextWF1('Widgets', 'label', 'to %s at %d%%', 'Hiigara')", "1", "label", L"to Hiigara at %d%"},
        {"UI_SetTextLabelTextCF1('Widgets', 'label', '[%s|%s]', 'one')", "1", "label", L"[one|]"},
        {"UI_SetLabelTextHotkey('Widgets', 'label', 'Keys', 3)", "1", "label", L"Keys[K3]"},
        {"UI_SetLabelTextHotkey('Widgets', 'textButton', 'Keys', 3)", "0", "label", L"Keys[K3]"},
        {"UI_SetTextLabelTextW('Widgets', 'input', 'typed')", "1", "input", L"typed"},
    };
    // Texts carry over from row to row, so a row whose call fails expects the text left by an
    // earlier one.
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
        EXPECT_EQ(TextOf(c.element), c.text) << c.call;
    }

    auto* plain = dynamic_cast<UI::NewButton*>(In(widgets, "plain"));
    ASSERT_NE(plain, nullptr);
    // A value other than zero is put in so that the reset done by the first flash call can be
    // seen.
    plain->m_flashTimer = 400;
    EXPECT_EQ(Eval("UI_FlashButton('Widgets', 'plain', 3)"), "1");
    EXPECT_EQ(plain->m_flashCount, 3);
    EXPECT_EQ(plain->m_flashTimer, 0u) << "a button that was not flashing toggles at the next update";
    // The count of 3 is still running, so the next call finds the button already flashing and
    // changes only the count.
    plain->m_flashTimer = 250;
    EXPECT_EQ(Eval("UI_FlashButton('Widgets', 'plain', -1)"), "1");
    EXPECT_EQ(plain->m_flashTimer, 250u) << "a flashing button keeps its timer";
    EXPECT_EQ(plain->m_flashCount, -1);
    // Set by hand, as no update runs here to toggle it; stopping must clear it along with the
    // count.
    plain->m_flashOn = true;
    EXPECT_EQ(Eval("UI_StopFlashButton('Widgets', 'plain')"), "1");
    EXPECT_FALSE(plain->m_flashOn);
    EXPECT_EQ(plain->m_flashCount, 0);
    EXPECT_EQ(Eval("UI_SetButtonPressed('Widgets', 'plain', 1)"), "nil");
    EXPECT_TRUE(plain->IsPressed());
    EXPECT_EQ(Eval("UI_StopFlashButton('Widgets', 'label')"), "0");
    EXPECT_EQ(Eval("UI_FlashButton('Widgets', 'nothing', 1)"), "0");
    EXPECT_EQ(RenderKit::TracesContaining("Child element with name nothing does not exist in screen Widgets"), 1);
}

TEST_F(LuaWidgets, ProgressListsMenusAndTimers)
{
    auto* bar = dynamic_cast<UI::ProgressBar*>(In(widgets, "bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Eval("UI_SetProgressBarPercent('Widgets', 'bar', 0.5)"), "1");
    EXPECT_EQ(bar->GetProgress(), 50) << "a ratio of the range 0 to 100";
    EXPECT_EQ(Eval("UI_SetProgressBarPercent('Widgets', 'list', 0.5)"), "0");

    EXPECT_EQ(Eval("UI_GetListBoxSelectedCustomDataString('Widgets', 'list')"), "nil") << "nothing selected";
    // Items are counted from zero in C++, so 1 is the entry written as [2] in the Lua table.
    static_cast<UI::NewListBox*>(In(widgets, "list"))->SelectItem(1);
    EXPECT_EQ(Eval("UI_GetListBoxSelectedCustomDataString('Widgets', 'list')"), "second");
    EXPECT_EQ(Eval("UI_GetListBoxSelectedCustomDataString('Widgets', 'bar')"), "nil");

    auto* drop = dynamic_cast<UI::NewDropDownListBox*>(In(widgets, "drop"));
    ASSERT_NE(drop, nullptr);
    // After the screen and the box come a name that none of the checks look at, the text, the
    // number and the custom data string. The checks below find the last three on the item itself.
    EXPECT_EQ(Eval("UI_AddDropDownListboxItem('Widgets', 'drop', 'ignored', 'Kushan', 4, 'k')"), "1");
    EXPECT_EQ(Eval("UI_AddDropDownListboxItem('Widgets', 'drop', 'ignored', 'Taiidan', 5, 't')"), "1");
    ASSERT_EQ(drop->ListBox()->GetItemCount(), 2);
    EXPECT_EQ(drop->ListBox()->GetListBoxItem(1)->Text().GetText(), L"Taiidan");
    EXPECT_EQ(drop->ListBox()->GetListBoxItem(1)->m_customData, 5u);
    EXPECT_EQ(Eval("UI_GetDropdownListBoxSelectedCustomDataString('Widgets', 'drop')"), "nil");
    // The index from Lua starts at zero as well: 1 selects "Taiidan", whose string is "t". Adding
    // items had not selected one.
    EXPECT_EQ(Eval("UI_SelectDropDownListboxItemIndex('Widgets', 'drop', 1)"), "1");
    EXPECT_EQ(Eval("UI_GetDropdownListBoxSelectedCustomDataString('Widgets', 'drop')"), "t");
    EXPECT_EQ(Eval("UI_ClearDropDownListbox('Widgets', 'drop')"), "1");
    EXPECT_EQ(drop->ListBox()->GetItemCount(), 0);
    EXPECT_EQ(RenderKit::TracesContaining("was not connected"), 0) << "both were added through the box";
    EXPECT_EQ(Eval("UI_ClearDropDownListbox('Widgets', 'list')"), "0");
    EXPECT_EQ(Eval("UI_AddDropDownListboxItem('Widgets', 'list', '', 'x', 1, '')"), "0");

    auto* menu = dynamic_cast<UI::ContextMenu*>(In(widgets, "menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Eval("UI_GetContextMenuSourceControlCustomDataString('Widgets', 'menu')"), "nil") << "never shown";
    EXPECT_EQ(Eval("UI_AddContextMenuItem('Widgets', 'menu', 'ignored', 'Dock', 9, 'dock')"), "1");
    ASSERT_EQ(menu->Items().size(), 1u);
    ASSERT_NE(menu->Items()[0]->TextElement(), nullptr);
    EXPECT_EQ(menu->Items()[0]->TextElement()->Text().GetText(), L"Dock");
    EXPECT_EQ(menu->Items()[0]->m_customDataString, "dock");
    In(widgets, "bar")->m_customDataString = "from the bar";
    UI::ContextMenuEventArgs args;
    // The query returns the string of the element the menu was shown for, not that of the menu or
    // its item, so the bar is given a string of its own.
    args.source = In(widgets, "bar");
    ASSERT_TRUE(menu->Show(&args));
    EXPECT_EQ(Eval("UI_GetContextMenuSourceControlCustomDataString('Widgets', 'menu')"), "from the bar");
    menu->Hide(true);

    auto* timer = dynamic_cast<UI::TimerControl*>(In(widgets, "timer"));
    ASSERT_NE(timer, nullptr);
    struct Case {
        const char* call;
        const char* result;
    } timers[] = {
        {"UI_TimerStart('Widgets', 'timer')", "1"},    {"UI_SetTimerOffset('Widgets', 'timer', 12.5)", "1"},
        {"UI_TimerStop('Widgets', 'timer')", "1"},     {"UI_TimerToggleNegativeDisplay('Widgets', 'timer')", "1"},
        {"UI_TimerReset('Widgets', 'bar')", "0"},      {"UI_TimerStart('Widgets', 'gone')", "0"},
    };
    // Read before the calls because the toggle is judged against the earlier value, not against a
    // fixed one.
    const bool negative = timer->m_negativeDisplay;
    for (const Case& c : timers)
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    EXPECT_FALSE(timer->m_running);
    EXPECT_EQ(timer->m_offset, 12.5f);
    EXPECT_NE(timer->m_negativeDisplay, negative);
}

// Each query asks for something that does not exist, and the default passed by the caller must
// come back. The race index is the count plus 3, which is out of range however many races are
// loaded. The first two rows ask for the same key with different defaults, so a default kept from
// the first call would show in the second.
TEST_F(LuaWidgets, GameQueriesGiveTheirDefaults)
{
    struct Case {
        const char* call;
        const char* result;
    } cases[] = {
        {"UI_EntGetStaticString('NO_SUCH_SHIP', 'role', 'first default')", "first default"},
        {"UI_EntGetStaticString('NO_SUCH_SHIP', 'role', 'second default')", "second default"},
        {"UI_EntGetStaticNumber('NO_SUCH_SHIP', 'speed', 2.5)", "2.5"},
        {"UI_EntDoesHaveTag('NO_SUCH_SHIP', 'carrier')", "0"},
        {"UI_RaceGetPrefix(UI_RaceGetCount() + 3)", ""},
        {"UI_RaceGetName(UI_RaceGetCount() + 3)", ""},
        {"UI_RaceGetString(UI_RaceGetCount() + 3, 'k', 'dflt')", "dflt"},
        {"UI_RaceGetNumber(UI_RaceGetCount() + 3, 'k', 7)", "7"},
        {"UI_RaceDoesHaveTag(UI_RaceGetCount() + 3, 'k')", "0"},
        {"UI_RulesDoesHaveTag('any')", "0"},
        {"UI_RulesGetString('k', 'no rules')", "no rules"},
        {"UI_RulesGetNumber('k', 3)", "3"},
        {"UI_RaceGetPrefix('x')", "error"},
        {"UI_RulesGetNumber('k')", "error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
}

TEST_F(LuaWidgets, TheEventsScreenIsReachedOnlyWhenLoaded)
{
    g_events.clear();
    // Set only for this test; the fixture's TearDown replaces the whole set of hooks.
    UI::g_screenHooks.clearEvents = &HookClear;
    UI::g_screenHooks.showEvent = &HookShow;
    EXPECT_EQ(Eval("UI_AddToEventScreen('lost')"), "nil");
    // Without a loaded screen of that name the hook is not called at all; the script still gets
    // nil and no error, and the only sign is the trace.
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(RenderKit::TracesContaining("screen with name EventsScreen does not exist"), 1);
    // The section must be called EventsScreen, since the two calls take no screen name and look it
    // up by that one.
    Write("ui/events.lua", "EventsScreen = { }\n");
    ASSERT_NE(m->LoadScreen("data:ui/events.lua", "EventsScreen", "UIScreen", true), nullptr);
    m->Flush();
    EXPECT_EQ(Eval("UI_ClearEventScreen()"), "nil");
    EXPECT_EQ(Eval("UI_AddToEventScreen('Mothership under attack')"), "nil");
    // Compares the order as well as the contents: the clear comes first, then the message. "lost"
    // is not kept for later delivery.
    EXPECT_EQ(g_events, (std::vector<std::string>{"clear", "Mothership under attack"}));
    EXPECT_EQ(Eval("UI_AddToEventScreen()"), "error");
}

}  // namespace lua_library
