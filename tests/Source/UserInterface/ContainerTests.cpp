// Containers without a device: the tab control over its template's frames and a style sheet's tab
// button (insertion, selection by click, name and index, the selection signal, removal, copies that
// keep to their own children) and the plain frame handing the pad's selection to a child.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/TemplateControls.h"
#include "tests/Source/UserInterface/UIKit.h"

// Named: the suites of this folder are compiled as one unit.
namespace containers {

using UI::InterfaceElement;
using UI::TabControl;

// Holds the sender and page index of each selection signal, in the order they fired. It is global
// because the handler connected to the signal is a plain function with no test object to write to.
std::vector<std::pair<InterfaceElement*, int>> g_selected;
void OnTabSelected(InterfaceElement* e, int index) { g_selected.emplace_back(e, index); }

class Containers : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        g_selected.clear();
        // The settings file names the sheet and the sheet file holds the style, so both are
        // written before Create is asked to read them. A failed ASSERT in SetUp also keeps the
        // test body from running.
        Write("ui/newui/uisettings.lua", "StyleSheets = { DemoSheet = { filename = \"data:ui/sheet.lua\" } }\n");
        Write("ui/sheet.lua", "DemoSheet = { TabStyle = { type = 'Button', width = 60, height = 20, text = 'tab' } }\n");
        ASSERT_TRUE(UI::StyleSheet::Create("data:ui/newui/uisettings.lua"));
    }
    void TearDown() override
    {
        // The selection is a static pointer that outlives the elements of one test, so it is
        // cleared here and cannot lead the next test to a destroyed button.
        UI::NewUIScreenManager::ms_UINavSelectedElement = nullptr;
        UIKit::Fixture::TearDown();
    }
    // A control over the template's two frames with three pages "p0" to "p2" and the extra keys.
    std::unique_ptr<TabControl> Tabs(const std::string& keys)
    {
        // The extra keys are put in as they are before the numbered entries, so each must end with
        // a comma or the table will not parse. The label in slot 3 is there to be skipped: "p2"
        // sits in slot 4 but has page index 2.
        return MakeAs<TabControl>(
            "{ type = 'TabControl', UseTemplate = { [1] = { type = 'Frame', name = 'TabButtonsFrame' },"
            " [2] = { type = 'Frame', name = 'TabContentsFrame' } }, TabButtonStyle = 'TabStyle', " +
            keys +
            " [1] = { type = 'TabPage', name = 'p0', text = 'Zero', helpTip = 'First' },"
            " [2] = { type = 'TabPage', name = 'p1', text = 'One' }, [3] = { type = 'Label' },"
            " [4] = { type = 'TabPage', name = 'p2', text = 'Two' } }");
    }
    static void ClickOn(InterfaceElement* e)
    {
        // Sends a finished left click straight to the element, with no press or release event
        // before it.
        UI::EventInfo info;
        info.buttons = UI::MB_LeftUp;
        e->HandleEvent(UI::EV_MouseClicked, info);
    }
    // The index of the one visible page, -1 for none, -2 for more than one.
    static int Shown(const TabControl& tabs)
    {
        // The first visible page sets its index and a second one turns the result into -2, which
        // then stays. With pages 0 and 2 visible the value goes from -1 to 0 to -2.
        int shown = -1;
        for (size_t i = 0; i < tabs.Pages().size(); ++i)
            if (tabs.Pages()[i]->m_visible)
                shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
};

TEST_F(Containers, PagesAreInsertedWithButtonsAndTheDefaultIsSelected)
{
    // The number is a page index, not a table slot. Without a default the first page is chosen,
    // while a name that fits no page leaves the last one, index 2, selected.
    struct Case {
        const char* keys;
        int selected;
    } cases[] = {{"", 0}, {"defaultSelection = 'p1',", 1}, {"defaultSelection = 'nowhere',", 2}};
    for (const Case& c : cases) {
        auto tabs = Tabs(c.keys);
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->Pages().size(), 3u) << "only the numbered pages";
        ASSERT_NE(tabs->ButtonsFrame(), nullptr);
        EXPECT_EQ(tabs->ButtonsFrame()->GetChildren().size(), 3u);
        EXPECT_EQ(tabs->SelectedPage(), tabs->Pages()[c.selected]) << c.keys;
        EXPECT_EQ(Shown(*tabs), c.selected) << c.keys;
        for (size_t i = 0; i < 3; ++i) {
            // Page and button refer to each other: the page through m_tabButton, the button
            // through m_userData. The page itself hangs under the contents frame, its button under
            // the buttons frame.
            UI::NewButton* button = tabs->Pages()[i]->m_tabButton;
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->IsPressed(), static_cast<int>(i) == c.selected);
            EXPECT_EQ(button->m_userData, tabs->Pages()[i]);
            EXPECT_EQ(tabs->Pages()[i]->GetParent(), tabs->ContentsFrame());
        }
    }
    auto tabs = Tabs("");
    // The field is typed as a plain button, so the cast is needed to read the text. The style says
    // type 'Button' and text 'tab', yet a text button with the page's own title is expected.
    auto* first = dynamic_cast<UI::TextButton*>(tabs->Pages()[0]->m_tabButton);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text().GetText(), L"Zero") << "the button shows the page's title";
    EXPECT_EQ(first->GetHelpTip(), L"First");
}

TEST_F(Containers, WithoutFramesOrAButtonStylePagesAreNotInserted)
{
    // The tables lack, in turn, both frames, a style the sheet knows, and the contents frame. Any
    // one gap is enough to keep the page out, while the control itself is still made.
    for (const char* table :
         {"{ type = 'TabControl', TabButtonStyle = 'TabStyle', [1] = { type = 'TabPage', name = 'p0' } }",
          "{ type = 'TabControl', UseTemplate = { [1] = { type = 'Frame', name = 'TabButtonsFrame' },"
          " [2] = { type = 'Frame', name = 'TabContentsFrame' } }, TabButtonStyle = 'NoSuchStyle',"
          " [1] = { type = 'TabPage', name = 'p0' } }",
          "{ type = 'TabControl', UseTemplate = { [1] = { type = 'Frame', name = 'TabButtonsFrame' } },"
          " TabButtonStyle = 'TabStyle', [1] = { type = 'TabPage', name = 'p0' } }"}) {
        auto tabs = MakeAs<TabControl>(table);
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(tabs->Pages().empty()) << table;
        EXPECT_EQ(tabs->SelectedPage(), nullptr);
        EXPECT_EQ(tabs->FindNamedElement("p0"), nullptr) << "the page was made and let go";
    }
}

TEST_F(Containers, SelectionByClickNameAndIndexFiresOnlyOnChange)
{
    auto tabs = Tabs("");
    tabs->m_tabSelectedSignal.Connect(&OnTabSelected);
    // A count of -1 flashes without end, so the count of 0 checked below comes from the selection
    // and not from a flash that ran out.
    tabs->Pages()[2]->m_tabButton->StartFlash(-1);
    ClickOn(tabs->Pages()[2]->m_tabButton);
    EXPECT_EQ(g_selected, (std::vector<std::pair<InterfaceElement*, int>>{{tabs.get(), 2}}));
    EXPECT_EQ(Shown(*tabs), 2);
    EXPECT_EQ(tabs->Pages()[2]->m_tabButton->m_flashCount, 0) << "selecting stops the tab's flashing";
    EXPECT_FALSE(tabs->Pages()[0]->m_tabButton->IsPressed());
    g_selected.clear();
    // The rows run in order on one control, each starting from the page the row before it left.
    // The first five try the page already shown, the indices -1 and 3 just outside 0..2, and an
    // unknown name, and must change nothing.
    struct Case {
        std::function<void()> act;
        int shown;
        bool fires;
    } cases[] = {
        {[&] { tabs->SelectTab(2); }, 2, false},        {[&] { ClickOn(tabs->Pages()[2]->m_tabButton); }, 2, false},
        {[&] { tabs->SelectTab(-1); }, 2, false},       {[&] { tabs->SelectTab(3); }, 2, false},
        {[&] { tabs->SelectTab("nowhere"); }, 2, false}, {[&] { tabs->SelectTab("p1"); }, 1, true},
        {[&] { tabs->SelectTab(0); }, 0, true},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // Cleared before each act, so the size afterwards counts the signals of that act alone.
        g_selected.clear();
        cases[i].act();
        EXPECT_EQ(Shown(*tabs), cases[i].shown) << "case " << i;
        EXPECT_EQ(g_selected.size(), cases[i].fires ? 1u : 0u) << "case " << i;
    }
}

TEST_F(Containers, RemovingTheSelectedPageShowsNoneUntilItIsRemovedAgain)
{
    auto tabs = Tabs("");
    UI::TabPage* first = tabs->Pages()[0];
    tabs->RemoveTab(first);
    // RemoveTab leaves the page alive, so the test takes it over. It has to live past the second
    // RemoveTab, because the control still names it as the selected page until then.
    std::unique_ptr<UI::TabPage> owned(first);
    EXPECT_EQ(tabs->Pages().size(), 2u);
    EXPECT_EQ(tabs->ButtonsFrame()->GetChildren().size(), 2u) << "its button went with it";
    EXPECT_EQ(first->m_tabButton, nullptr);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(tabs->SelectedPage(), first) << "the record stays";
    EXPECT_EQ(Shown(*tabs), -1);
    // The page is no longer in the list, but removing it again drops the stale selection and
    // selects the first page left, which is the former "p1" at index 0.
    tabs->RemoveTab(first);
    EXPECT_EQ(tabs->SelectedPage(), tabs->Pages()[0]);
    EXPECT_EQ(Shown(*tabs), 0);
}

TEST_F(Containers, ACopyUsesItsOwnFramesPagesAndButtons)
{
    auto tabs = Tabs("");
    // Page 1 is chosen because it differs from the default of 0, so the copy's selection shows
    // that the state was carried over.
    tabs->SelectTab(1);
    std::unique_ptr<TabControl> copy(static_cast<TabControl*>(tabs->clone()));
    tabs.reset();  // the copy must not reach into what was freed
    ASSERT_EQ(copy->Pages().size(), 3u);
    ASSERT_NE(copy->ButtonsFrame(), nullptr);
    // The frame pointers must be found again in the copy's own tree. Pointers taken over from the
    // source would lead to freed frames after the reset above.
    EXPECT_EQ(copy->ButtonsFrame(), copy->FindNamedElement("TabButtonsFrame"));
    EXPECT_EQ(copy->SelectedPage(), copy->Pages()[1]);
    for (UI::TabPage* page : copy->Pages()) {
        EXPECT_EQ(page->GetParent(), copy->ContentsFrame());
        EXPECT_EQ(page->m_tabControl, copy.get());
        ASSERT_NE(page->m_tabButton, nullptr);
        EXPECT_EQ(page->m_tabButton->GetParent(), copy->ButtonsFrame());
    }
    // Connected to the copy alone, after the source is gone, so the single entry in g_selected
    // comes from the copy's own button reaching the copy's own handler.
    copy->m_tabSelectedSignal.Connect(&OnTabSelected);
    ClickOn(copy->Pages()[2]->m_tabButton);
    EXPECT_EQ(copy->SelectedPage(), copy->Pages()[2]);
    EXPECT_EQ(Shown(*copy), 2);
    EXPECT_EQ(g_selected.size(), 1u);
}

TEST_F(Containers, AFrameHandsThePadsSelectionToItsFirstSelectableChild)
{
    // The first row passes over a plain frame, the second a disabled and a hidden button. The
    // third has no child that can be selected, so the pointer must remain null.
    struct Case {
        const char* children;
        const char* chosen;  // null: the selection stays where it was
    } cases[] = {
        {"[1] = { type = 'Frame', name = 'a' }, [2] = { type = 'Button', name = 'b' }, [3] = { type = 'Button', name = 'c' }", "b"},
        {"[1] = { type = 'Button', name = 'a', enabled = 0 }, [2] = { type = 'Button', name = 'b', visible = 0 },"
         " [3] = { type = 'Button', name = 'c' }", "c"},
        {"[1] = { type = 'Button', name = 'a', enabled = 0 }, [2] = { type = 'Button', name = 'b', visible = 0 }", nullptr},
    };
    for (const Case& c : cases) {
        auto frame = MakeAs<UI::NewFrame>(std::string("{ type = 'Frame', ") + c.children + " }");
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->GetType(), "NewFrame");
        UI::NewUIScreenManager::ms_UINavSelectedElement = nullptr;
        frame->OnUINavSelect();
        InterfaceElement* chosen = UI::NewUIScreenManager::ms_UINavSelectedElement;
        if (c.chosen == nullptr)
            EXPECT_EQ(chosen, nullptr) << c.children;
        else
            EXPECT_EQ(chosen, frame->FindNamedElement(c.chosen)) << c.children;
        // The frame and its children are destroyed at the end of this round, so the static pointer
        // must not keep naming one of them.
        UI::NewUIScreenManager::ms_UINavSelectedElement = nullptr;
    }
    // The frame's own table lists no children, so a child found by this name can only have come
    // from the template.
    auto templated = MakeAs<UI::NewFrame>("{ type = 'Frame', UseTemplate = { width = 77, [1] = { type = 'Frame', name = 'fromTemplate' } }, height = 33 }");
    ASSERT_NE(templated, nullptr);
    EXPECT_NE(templated->FindNamedElement("fromTemplate"), nullptr) << "a template's children come first";
}

}  // namespace containers
