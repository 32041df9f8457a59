// The legacy interface script library's natives run from Lua over screens loaded from fixture
// files: texts with and without a hot key, visibility on a named or the current screen, the swap
// of two elements, focus given element first, size and position, dialogs by id; buttons flashed,
// stopped and pressed, elements enabled, screen chains, active screens, sounds; nil names.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace legacy_script_library_tests {

using ElementKit::CountReports;
using UI::InterfaceElement;
namespace N = UI::LuaUINatives;

// A screen whose update runs what the test gives it: the manager's current screen while it runs.
class ScriptedScreen : public UI::NewUIScreen {
public:
    using UI::NewUIScreen::NewUIScreen;
    // Runs the test's function ahead of the base update. The check is needed because m_during is
    // empty in tests that don't set it, and calling an empty std::function throws.
    void Update(unsigned int ms) override
    {
        if (m_during)
            m_during();
        UI::NewUIScreen::Update(ms);
    }
    // Stays set from one update to the next, so a function that captures a test's locals by
    // reference must be cleared before those locals go out of scope.
    std::function<void()> m_during;
};

// Natives are called by name from the Lua state and change the screens held here, which the tests
// then read directly in C++. Screens are addressed by index: 0 is Menu, 1 is Options, 2 is Closed.
class LegacyScriptLibrary : public ElementKit::ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        // A fatal failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown, which therefore has to cope with empty vectors.
        ASSERT_TRUE(mFiles.Made());
        // The file goes into the temporary directory that the "library" alias stands for, which is
        // why the loads below ask for "library:screens.lua". The frame "advanced" starts hidden so
        // that a test can show it.
        QvTest::WriteFile(mDir / "screens.lua", R"(
Menu = {
    size = { 0, 0, 400, 300 };
    { type = "TextButton", name = "ok", text = "Go" },
    { type = "TextLabel", name = "title", text = "Before" },
    { type = "Frame", name = "panel" },
    { type = "Button", name = "plain" },
}
Options = {
    size = { 0, 0, 400, 300 };
    { type = "Frame", name = "simple" },
    { type = "Frame", name = "advanced", visible = 0 },
}
)");
        // The order of the names fixes the indexes used by Screen and Element. Closed has no table
        // of its own: it loads the one of Options, which gives two screens with the same element
        // names, as the swap test needs.
        for (const char* name : {"Menu", "Options", "Closed"}) {
            mScreens.push_back(std::make_unique<ScriptedScreen>(name));
            mScreens.back()->Load("library:screens.lua", name == std::string("Closed") ? "Options" : name, false);
            // The manager is handed a raw pointer while the unique_ptr in mScreens keeps
            // ownership, so the screen has to outlive whatever the test does through the manager.
            UI::NewUIScreenManager::i()->AddScreen(mScreens.back().get());
        }
        Bind("UI_SetButtonTextHotkey", &N::UI_SetButtonTextHotkey);
        Bind("UI_SetTextLabelText", &N::UI_SetTextLabelText);
        Bind("UI_SetElementVisible", &N::UI_SetElementVisible);
        Bind("UI_ToggleScreenElement", &N::UI_ToggleScreenElement);
        Bind("UI_GiveFocus", &N::UI_GiveFocus);
        Bind("UI_SetElementSize", &N::UI_SetElementSize);
        Bind("UI_SetElementPosition", &N::UI_SetElementPosition);
        Bind("UI_IsNamedElementVisible", &N::UI_IsNamedElementVisible);
        Bind("UI_DialogAcceptID", &N::UI_DialogAcceptID);
        Bind("UI_DialogCancelID", &N::UI_DialogCancelID);
        Bind("UI_SetElementEnabled", &N::UI_SetElementEnabled);
        Bind("UI_FlashButton", &N::UI_FlashButton);
        Bind("UI_StopFlashButton", &N::UI_StopFlashButton);
        Bind("UI_SetButtonPressed", &N::UI_SetButtonPressed);
        Bind("UI_SetNextScreen", &N::UI_SetNextScreen);
        Bind("UI_SetPreviousScreen", &N::UI_SetPreviousScreen);
        Bind("UI_ScreenIsActive", &N::UI_ScreenIsActive);
        Bind("UI_PlaySound", &N::UI_PlaySound);
    }
    void TearDown() override
    {
        // Focus and key binder are static and outlast the fixture. Left alone, the focus would
        // point into a screen destroyed below, and the first test's key binder would still be set
        // in the next test.
        UI::NewUIScreenManager::SetFocus(nullptr);
        UI::InterfaceElement::ms_keybinder = nullptr;
        mBindings.clear();
        // The screens go before the base fixture is taken down, so their destructors still run
        // within the surroundings they were built in.
        mScreens.clear();
        ElementTest::TearDown();
    }
    template <class F>
    void Bind(const char* name, F fn)
    {
        mBindings.push_back(LuaBinding::Bind(&mState, name, "", fn));
    }
    // Runs a script; the number it leaves in `result`.
    int Run(const std::string& text)
    {
        // The text is put behind an assignment, so it must be a single expression that yields a
        // value. Natives called for their effect go through Do instead.
        EXPECT_TRUE(mState.RunString(("result = " + text).c_str(), false)) << text;
        // Starts at -1, which is neither the 1 that a native's true reads as nor the 0 of its
        // false.
        int result = -1;
        mState.GetInt("result", result);
        return result;
    }
    // Runs the text as a statement. A script that fails is reported together with its text, but
    // the test goes on.
    void Do(const std::string& text) { EXPECT_TRUE(mState.RunString(text.c_str(), false)) << text; }
    // The cast needs no check because SetUp puts nothing but ScriptedScreen objects into mScreens.
    ScriptedScreen& Screen(size_t i) { return static_cast<ScriptedScreen&>(*mScreens[i]); }
    InterfaceElement* Element(size_t screen, const char* name) { return Screen(screen).FindNamedElement(name); }

    // The order of these members matters: mFiles is initialised from mDir.Path(), so mDir must
    // come first, and as destruction runs in reverse, the alias goes before its directory.
    QvTest::TempDir mDir;
    ElementKit::FolderAlias mFiles{"library", "library test files", mDir.Path()};
    LuaConfig mState{"library test"};
    std::vector<LuaBinding::Obj> mBindings;
    std::vector<std::unique_ptr<UI::NewUIScreen>> mScreens;
};

TEST_F(LegacyScriptLibrary, AButtonsTextTakesItsHotKeyOnlyWithAnId)
{
    // Writes the text followed by the id in brackets, so the label shows both arguments that
    // reached the binder: 'Fire' with id 12 gives "Fire [12]".
    UI::InterfaceElement::ms_keybinder = [](unsigned int id, const wchar_t* text, wchar_t* out, unsigned int size) {
        std::swprintf(out, size, L"%ls [%u]", text, id);
    };
    auto* ok = dynamic_cast<UI::TextButton*>(Element(0, "ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(Run("UI_SetButtonTextHotkey('Menu', 'ok', 'Fire', 0)"), 1);
    EXPECT_EQ(ok->Text().GetText(), L"Go") << "id 0: true, the text kept";
    EXPECT_EQ(Run("UI_SetButtonTextHotkey('Menu', 'ok', 'Fire', 12)"), 1);
    EXPECT_EQ(ok->Text().GetText(), L"Fire [12]");
    struct Case {
        const char* call;
        const char* report;
    };
    // Two kinds of refusal: a name that finds nothing leaves a report, while an element of another
    // class, such as the frame 'panel' or a text button given to the label native, is refused too
    // but has no report checked here, hence the nullptr.
    for (const Case& c : {Case{"UI_SetButtonTextHotkey('Menu', 'panel', 'x', 3)", nullptr},
                          Case{"UI_SetButtonTextHotkey('Menu', 'nothing', 'x', 3)",
                               "Child element with name nothing does not exist in screen Menu"},
                          Case{"UI_SetButtonTextHotkey('Nowhere', 'ok', 'x', 3)", "Warning, screen with name Nowhere does not exist"},
                          Case{"UI_SetTextLabelText('Menu', 'ok', 'x')", nullptr}}) {
        // Cleared per case so that the count of 1 belongs to this call and not to an earlier one.
        ElementKit::Reports().clear();
        EXPECT_EQ(Run(c.call), 0) << c.call << ": not found or not of the class";
        if (c.report != nullptr) {
            EXPECT_EQ(CountReports(c.report), 1) << c.call;
        }
    }
    // The refused label call in the last case named this very button, so its text must still be
    // the one set with id 12.
    EXPECT_EQ(ok->Text().GetText(), L"Fire [12]");
    EXPECT_EQ(Run("UI_SetTextLabelText('Menu', 'title', 'After')"), 1);
    EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(Element(0, "title"))->Text().GetText(), L"After");
}

TEST_F(LegacyScriptLibrary, AnEmptyScreenNameMeansTheCurrentScreen)
{
    EXPECT_EQ(Run("UI_SetElementVisible('', 'panel', 0)"), 0) << "no current screen: nothing found";
    EXPECT_TRUE(Element(0, "panel")->GetVisible());
    // The current screen is the one the manager is updating.
    int during = -1;
    // The native has to be called from inside the update to find a current screen. Its result is
    // carried out through the captured local and checked once the update has returned.
    Screen(0).m_during = [&] { during = Run("UI_SetElementVisible('', 'panel', 0)"); };
    // The screen is added already, but it has to be activated for the manager's update to reach
    // it.
    UI::NewUIScreenManager::i()->ActivateScreen(&Screen(0), UI::ePopup);
    UI::NewUIScreenManager::i()->UpdateFunction(0.01f);
    // The function refers to the local "during", so it is dropped before that local ends.
    Screen(0).m_during = nullptr;
    EXPECT_EQ(during, 1);
    EXPECT_EQ(UI::NewUIScreenManager::i()->GetCurrentScreen(), nullptr) << "none once the update is over";
    EXPECT_FALSE(Element(0, "panel")->GetVisible());
    EXPECT_EQ(Run("UI_IsNamedElementVisible('Menu', 'panel')"), 0);
    // 'advanced' is loaded hidden, so the 1 read back on the next line can come only from this
    // call.
    EXPECT_EQ(Run("UI_SetElementVisible('Options', 'advanced', 1)"), 1) << "a named screen wins";
    EXPECT_EQ(Run("UI_IsNamedElementVisible('Options', 'advanced')"), 1);
    // A missing element and a missing screen both read as not visible, so a script can't tell them
    // from a hidden element by the result.
    EXPECT_EQ(Run("UI_IsNamedElementVisible('Options', 'nothing')"), 0);
    EXPECT_EQ(Run("UI_IsNamedElementVisible('Nowhere', 'panel')"), 0);
}

TEST_F(LegacyScriptLibrary, TwoElementsSwapWhileTheConditionScreenIsInactive)
{
    // A = Menu must be inactive, B or C (Options, Closed) active.
    const char* swap = "UI_ToggleScreenElement('Menu', 'Options', 'simple', 'Closed', 'simple')";
    Do(swap);
    EXPECT_TRUE(Element(1, "simple")->GetVisible()) << "neither B nor C active: nothing";
    // Sets the screen's own active state without going through the manager. With Options active
    // and Menu not, both conditions for the swap hold.
    Screen(1).SetActive(true);
    Do(swap);
    // Both frames come from the same table and start visible, yet the first swap leaves them
    // opposite: B is hidden and C shown. The call doesn't simply flip the two; from then on they
    // alternate.
    EXPECT_FALSE(Element(1, "simple")->GetVisible());
    EXPECT_TRUE(Element(2, "simple")->GetVisible());
    Do(swap);
    EXPECT_TRUE(Element(1, "simple")->GetVisible());
    EXPECT_FALSE(Element(2, "simple")->GetVisible());
    Screen(0).SetActive(true);
    Do(swap);
    EXPECT_TRUE(Element(1, "simple")->GetVisible()) << "A active: nothing";
    // Menu is made inactive again so that the missing element is the one reason left for the next
    // call to do nothing. B must not be hidden when there is no C to show in its place.
    Screen(0).SetActive(false);
    Do("UI_ToggleScreenElement('Menu', 'Options', 'simple', 'Closed', 'nothing')");
    EXPECT_TRUE(Element(1, "simple")->GetVisible()) << "a missing element C: nothing";
}

TEST_F(LegacyScriptLibrary, FocusTakesTheElementNameFirst)
{
    Do("UI_GiveFocus('panel', 'Menu')");
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, Element(0, "panel"));
    // With the arguments in the order the other natives use, 'panel' is looked up as a screen.
    // That fails with a report, and the focus given before is kept rather than cleared.
    Do("UI_GiveFocus('Menu', 'panel')");
    EXPECT_EQ(CountReports("screen with name panel does not exist"), 1);
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, Element(0, "panel")) << "unchanged";
    Do("UI_GiveFocus('nothing', 'Menu')");
    EXPECT_EQ(CountReports("element with name nothing does not exist"), 1);
}

TEST_F(LegacyScriptLibrary, SizeAndPositionReachTheElement)
{
    EXPECT_EQ(Run("UI_SetElementSize('Menu', 'panel', 120, 40)"), 1);
    EXPECT_EQ(Element(0, "panel")->m_size.width, 120);
    EXPECT_EQ(Element(0, "panel")->m_size.height, 40);
    EXPECT_EQ(Run("UI_SetElementPosition('Menu', 'panel', 15, 25)"), 1);
    EXPECT_EQ(Element(0, "panel")->GetPosition(), (Vector_2i{15, 25}));
    // The two failures differ: here the screen exists and the element doesn't, on the next line
    // the screen itself is missing. Both answer false.
    EXPECT_EQ(Run("UI_SetElementSize('Menu', 'nothing', 1, 1)"), 0);
    EXPECT_EQ(Run("UI_SetElementPosition('Nowhere', 'panel', 1, 1)"), 0);
}

TEST_F(LegacyScriptLibrary, ADialogIdThatNamesNoDialogIsTracedAndFalse)
{
    // The id is that of a real element, the root of Menu, which isn't a dialog. Accept and cancel
    // each have to look it up and report it, hence the count of 2.
    const unsigned int id = static_cast<unsigned int>(Screen(0).Root()->GetID());
    EXPECT_EQ(Run("UI_DialogAcceptID(" + std::to_string(id) + ")"), 0);
    EXPECT_EQ(Run("UI_DialogCancelID(" + std::to_string(id) + ")"), 0);
    EXPECT_EQ(CountReports("Dialog with id " + std::to_string(id) + " not found"), 2);
}

TEST_F(LegacyScriptLibrary, ANilNameFindsNothingAndIsTraced)
{
    // The natives are called directly from C++ here, with null pointers in place of the names.
    EXPECT_FALSE(N::UI_SetElementVisible("Menu", nullptr, false));
    EXPECT_FALSE(N::UI_SetButtonTextHotkey(nullptr, "ok", "x", 1));
    EXPECT_FALSE(N::UI_SetTextLabelText("Menu", nullptr, "x"));
    EXPECT_FALSE(N::UI_SetElementSize(nullptr, nullptr, 1, 1));
    EXPECT_FALSE(N::UI_SetElementPosition("Menu", nullptr, 1, 1));
    // Five calls, five reports: the size call above has both names null and still leaves one
    // report, not two.
    EXPECT_EQ(CountReports("a nil screen or element name finds nothing"), 5);
    N::UI_GiveFocus(nullptr, "Menu");
    N::UI_GiveFocus("panel", nullptr);
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, nullptr);
    // A null name is written into the report as empty text, which is why two spaces stand side by
    // side in the expected string.
    EXPECT_EQ(CountReports("element with name  does not exist"), 1);
    EXPECT_EQ(CountReports("screen with name  does not exist"), 1);
    N::UI_ToggleScreenElement(nullptr, "Options", "simple", "Closed", "simple");
    EXPECT_TRUE(Element(1, "simple")->GetVisible());
    EXPECT_TRUE(Element(0, "panel")->GetVisible());
}

TEST_F(LegacyScriptLibrary, FlashingAFlashingButtonChangesOnlyItsCount)
{
    auto* button = dynamic_cast<UI::NewButton*>(Element(0, "plain"));
    ASSERT_NE(button, nullptr);
    // A leftover value other than 0, so that the 0 checked after the call shows that the native
    // reset the timer.
    button->m_flashTimer = 90;
    EXPECT_EQ(Run("UI_FlashButton('Menu', 'plain', 3)"), 1);
    EXPECT_EQ(button->m_flashCount, 3);
    EXPECT_EQ(button->m_flashTimer, 0) << "no flashes pending: the first phase starts at the next update";
    // An update of 0 milliseconds is enough to start the first phase: the button is lit although
    // no time has passed.
    button->OnUpdate(0);
    ASSERT_TRUE(button->FlashLit());
    // The timer of the running phase is kept for comparison. The second call raises the count from
    // 3 to 7 and must not restart the phase, or a script that calls it repeatedly would hold the
    // button in its first phase.
    const int32_t timer = button->m_flashTimer;
    EXPECT_EQ(Run("UI_FlashButton('Menu', 'plain', 7)"), 1);
    EXPECT_EQ(button->m_flashCount, 7);
    EXPECT_EQ(button->m_flashTimer, timer) << "already flashing: the phase goes on";
    EXPECT_TRUE(button->FlashLit());
    EXPECT_EQ(Run("UI_StopFlashButton('Menu', 'plain')"), 1);
    EXPECT_FALSE(button->FlashLit());
    EXPECT_EQ(button->m_flashCount, 0);
    EXPECT_EQ(Run("UI_FlashButton('Menu', 'panel', 2)"), 0) << "not a button";
}

TEST_F(LegacyScriptLibrary, PressingEnablingChainingAndSoundsReachTheirTargets)
{
    auto* button = dynamic_cast<UI::NewButton*>(Element(0, "plain"));
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    // The callback captures nothing and reaches the counter through this static pointer, which is
    // set again on each run of the test because the counter is a local.
    static int* sClicks = nullptr;
    sClicks = &clicks;
    button->m_buttonClickedCallbacks.push_back([](InterfaceElement*) { ++*sClicks; });
    // Changes the button's state alone; the callback added above would count a click if the native
    // went the way of a real press.
    Do("UI_SetButtonPressed('Menu', 'plain', 1)");
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0) << "no callbacks";
    EXPECT_TRUE(ElementKit::SoundsPlayed().empty()) << "no sound";
    EXPECT_EQ(Run("UI_SetElementEnabled('Menu', 'panel', 0)"), 1);
    EXPECT_FALSE(Element(0, "panel")->GetEnabled());
    EXPECT_EQ(Run("UI_SetNextScreen('Menu', 'Options')"), 1);
    EXPECT_EQ(Run("UI_SetPreviousScreen('Options', 'Menu')"), 1);
    EXPECT_EQ(Screen(0).GetNextScreen(), "Options");
    EXPECT_EQ(Screen(1).GetPreviousScreen(), "Menu");
    EXPECT_EQ(Run("UI_SetNextScreen('Nowhere', 'Menu')"), 0);
    EXPECT_EQ(Run("UI_ScreenIsActive('Options')"), 0);
    Screen(1).SetActive(true);
    EXPECT_EQ(Run("UI_ScreenIsActive('Options')"), 1);
    // 'Nowhere' was already asked for in the UI_SetNextScreen call above. Clearing makes the count
    // below that of UI_ScreenIsActive alone.
    ElementKit::Reports().clear();
    // A missing screen gives the same 0 as an inactive one; the report is what tells them apart.
    EXPECT_EQ(Run("UI_ScreenIsActive('Nowhere')"), 0);
    EXPECT_EQ(CountReports("Warning, screen with name Nowhere does not exist"), 1);
    Do("UI_PlaySound('ui_click')");
    EXPECT_EQ(ElementKit::SoundsPlayed(), (std::vector<std::string>{"ui_click"}));
}

}  // namespace legacy_script_library_tests
