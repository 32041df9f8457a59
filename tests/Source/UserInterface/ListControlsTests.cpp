// List rows, table cells, drop-down lists, context-menu entries, frames and collapsable queues
// without a device: driven by injected events (HandleEvent, Click) and by their own calls, with
// recording signals and the handler texts' global "uilog".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/Controls.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/TestProgram.h"

// Named: the suites of this folder are compiled as one unit.
namespace list_controls {

using UI::EventInfo;
using UI::InterfaceElement;

using UIKit::Place;

// Sizes are absolute pixels, so the row heights expected below don't scale with the window. The
// size is assigned straight to the layout data, hence the explicit layout status afterwards.
void SizePx(InterfaceElement& e, int w, int h)
{
    e.Layout().size = UI::Vector_2Rel{float(w), float(h), UI::REL_AbsPx, UI::REL_AbsPx};
    e.AddLayoutStatus(1);
}

EventInfo At(int x, int y, uint32_t buttons, uint32_t modifier = UI::KM_None)
{
    EventInfo info;
    info.x = x, info.y = y, info.buttons = buttons, info.modifier = modifier;
    return info;
}

// The signals are connected to a plain function, which can carry no state of its own, so the calls
// are collected in a global. SetUp empties it, and tests that loop over cases clear it again for
// each case.
std::vector<InterfaceElement*> g_plain;
void RecordPlain(InterfaceElement* e) { g_plain.push_back(e); }

// The row is handed over raw: the tests insert it into a list and don't delete it themselves.
UI::ListBoxItem* Row(const char* name, int h = 20)
{
    auto* item = new UI::TextListBoxItem(name, nullptr);
    SizePx(*item, 100, h);
    return item;
}

class ListControls : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        g_plain.clear();
        // Cleared after the base SetUp, so that whatever the fixture traced while starting doesn't
        // enter a test's counts.
        RenderKit::Traces().clear();
    }
    // A failed ASSERT leaves a test early, possibly with a pop-up open or the recorder still
    // pointing at a vector on that test's stack. Resetting these statics here keeps dead pointers
    // from reaching the next test.
    void TearDown() override
    {
        ::RenderUIPrim::SetRecorder(nullptr);
        UI::ContextMenu::ms_focusedContextMenu = nullptr;
        UI::NewDropDownListBox::ms_focusedDropDownListBox = nullptr;
        UIKit::Fixture::TearDown();
    }
};

// ---- list rows ----

TEST_F(ListControls, RowsSelectOnClickInSingleListsAndToggleOnReleaseInMultipleOnes)
{
    // Each step is an event on row 1; the expected selection and click-signal count follow it.
    struct Step {
        UI::EventType event;
        bool selected;
        size_t clicks;
    };
    // In the multiple case the count stays at 1 over the second release: a toggle by release
    // changes the selection without sending the click signal. In the single case a second click on
    // the selected row keeps it selected and still signals.
    struct Case {
        const char* what;
        bool multi;
        bool selectable;
        std::vector<Step> steps;
    } cases[] = {
        {"single: the press and release select nothing, the click does", false, true,
         {{UI::EV_MousePressed, false, 0}, {UI::EV_MouseReleased, false, 0}, {UI::EV_MouseClicked, true, 1},
          {UI::EV_MouseClicked, true, 2}}},
        {"multiple: the release toggles, the click changes nothing", true, true,
         {{UI::EV_MousePressed, false, 0}, {UI::EV_MouseReleased, true, 0}, {UI::EV_MouseClicked, true, 1},
          {UI::EV_MouseReleased, false, 1}}},
        {"single, not selectable: never selected, still clicked", false, false,
         {{UI::EV_MouseReleased, false, 0}, {UI::EV_MouseClicked, false, 1}}},
        {"multiple, not selectable", true, false, {{UI::EV_MouseReleased, false, 0}, {UI::EV_MouseClicked, false, 1}}},
    };
    for (const Case& c : cases) {
        UI::NewListBox list(nullptr, "list");
        Place(list, 0, 0, 200, 100);
        list.m_multiSelect = c.multi;
        list.InsertListBoxItem(Row("a"), true);
        // Row "b" is the second of two rows 20 pixels high, so it covers y 20 to 40 and the events
        // at y 25 lie on it.
        UI::ListBoxItem* row = Row("b");
        list.InsertListBoxItem(row, true);
        row->m_selectable = c.selectable;
        row->m_clickSignal.Connect(&RecordPlain);
        g_plain.clear();
        for (size_t s = 0; s < c.steps.size(); ++s) {
            // Every step passes the same button state, even for a release, so what the row does
            // follows from the event type alone.
            row->HandleEvent(c.steps[s].event, At(5, 25, UI::MB_LeftDown));
            EXPECT_EQ(row->IsSelected(), c.steps[s].selected) << c.what << ", step " << s;
            // After a plain press the row doesn't look pressed either: the pressed look belongs to
            // the selection, not to the mouse button.
            EXPECT_EQ(row->IsPressed(), c.steps[s].selected) << c.what << ", step " << s << ": pressed shows selected";
            EXPECT_EQ(g_plain.size(), c.steps[s].clicks) << c.what << ", step " << s;
        }
    }
}

TEST_F(ListControls, RowKeysAndNavigation)
{
    // selectable = 0 beats selected = 1 in the same table, for plain and text rows alike. The
    // toggle column differs by type: a loaded plain row is no toggle unless its keys say so, a
    // text row is one.
    struct Case {
        const char* table;
        bool selected, toggle;
    } cases[] = {
        {"{ type = 'ListBoxItem', selected = 1 }", true, false},
        {"{ type = 'ListBoxItem', selected = 1, selectable = 0 }", false, false},
        {"{ type = 'TextListBoxItem', selected = 1, selectable = 0 }", false, true},
        {"{ type = 'TextListBoxItem' }", false, true},
    };
    for (const Case& c : cases) {
        auto row = MakeAs<UI::ListBoxItem>(c.table);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsSelected(), c.selected) << c.table;
        EXPECT_EQ(row->IsPressed(), c.selected) << c.table;
        EXPECT_EQ(row->m_toggle, c.toggle) << c.table << ": text rows are toggles, loaded plain rows only by their keys";
    }
    // A plain row built in code by name is a toggle, unlike the same type loaded from a table
    // above.
    EXPECT_TRUE(UI::ListBoxItem("named").m_toggle);

    UI::NewListBox list(nullptr, "list");
    Place(list, 0, 0, 200, 100);
    UI::ListBoxItem* plain = Row("plain");
    UI::ListBoxItem* clicking = Row("clicking");
    // With this flag, navigation reaching the row acts as a click, and in a single-selection list
    // a click selects.
    clicking->m_navClickOnSelect = true;
    list.InsertListBoxItem(plain, true);
    list.InsertListBoxItem(clicking, true);
    plain->OnUINavSelect();
    EXPECT_FALSE(plain->IsSelected()) << "navigation reaching a row selects it only when it asks to be clicked";
    clicking->OnUINavSelect();
    EXPECT_TRUE(clicking->IsSelected());
}

TEST_F(ListControls, ACopiedRowTakesTheRowsSettingsButNotItsOwnedData)
{
    UI::ListBoxItem row("row");
    row.m_selectable = false;
    row.m_resizeToListBox = true;
    row.m_navDoubleClickOnAccept = true;
    // The index is copied as it stands, although the copy has not been inserted into a list.
    row.m_index = 4;
    row.m_ownedData = {1, 2, 3};
    row.SetText(L"kept", false);
    // clone returns a new element that belongs to the caller, hence the unique_ptr. It comes back
    // as the base type, so the cast also proves that the copy kept the row's own type.
    std::unique_ptr<InterfaceElement> copy(row.clone());
    auto* copied = dynamic_cast<UI::ListBoxItem*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->m_selectable);
    EXPECT_TRUE(copied->m_resizeToListBox);
    EXPECT_TRUE(copied->m_navDoubleClickOnAccept);
    EXPECT_EQ(copied->m_index, 4);
    EXPECT_TRUE(copied->m_ownedData.empty());
    EXPECT_EQ(copied->Text().GetText(), L"kept");
}

// ---- table cells ----

TEST_F(ListControls, CellTypesAndChildrenSizedInsideThePadding)
{
    // A missing type means a plain cell without a warning. An unknown one also gives a plain cell,
    // with one trace, so Create returns a usable cell for all four tables.
    struct Case {
        const char* table;
        const char* type;  // what the made cell is
        int warnings;
    } cases[] = {
        {"{ }", "TableCell", 0},
        {"{ type = 'TableCell' }", "TableCell", 0},
        {"{ type = 'TextTableCell' }", "TextTableCell", 0},
        {"{ type = 'Fancy' }", "TableCell", 1},
    };
    for (const Case& c : cases) {
        RenderKit::Traces().clear();
        Description d(c.table);
        // A cell can be made without a table. The padding checks further down need one, since the
        // padding is a key of the table.
        std::unique_ptr<UI::TableCell> cell(UI::TableCell::Create(d.config, nullptr));
        ASSERT_NE(cell, nullptr) << c.table;
        const bool text = dynamic_cast<UI::TextTableCell*>(cell.get()) != nullptr;
        EXPECT_EQ(text ? "TextTableCell" : "TableCell", std::string(c.type)) << c.table;
        EXPECT_EQ(RenderKit::TracesContaining("Invalid table cell type Fancy"), c.warnings) << c.table;
        if (text) {
            auto* button = dynamic_cast<UI::TextButton*>(cell->FindNamedElement("m_btnText"));
            EXPECT_NE(button, nullptr);
            // Button() and the lookup by name must lead to the same element, otherwise text set
            // through one would not show in the other.
            EXPECT_EQ(button, static_cast<UI::TextTableCell*>(cell.get())->Button());
        }
    }

    // The padding counts on both sides: a cell of 100 x 40 leaves its child 100 - 2 * 4 = 92 by 40
    // - 2 * 3 = 34, placed at (4, 3). The table is declared before the cell and so outlives it.
    auto table = MakeAs<UI::Table>("{ type = 'Table', cellPadding = { 4, 3 } }");
    ASSERT_NE(table, nullptr);
    Description d("{ type = 'TableCell', [1] = { type = 'Frame', name = 'inside' } }");
    std::unique_ptr<UI::TableCell> cell(UI::TableCell::Create(d.config, table.get()));
    Place(*cell, 0, 0, 100, 40);
    InterfaceElement* inside = cell->FindNamedElement("inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->CalcSizePixels().x, 92);
    EXPECT_EQ(inside->CalcSizePixels().y, 34);
    EXPECT_EQ(inside->CalcPosPixels().x, 4);
    EXPECT_EQ(inside->CalcPosPixels().y, 3);
    // The child has no size of its own, so it must follow the cell: 60 - 8 = 52 and 30 - 6 = 24.
    Place(*cell, 0, 0, 60, 30);
    EXPECT_EQ(inside->CalcSizePixels().x, 52) << "a cell that changes size resizes its children";
    EXPECT_EQ(inside->CalcSizePixels().y, 24);

    // The TextButton subtable configures the button the cell creates itself. It adds no second
    // one, and the button keeps its fixed name.
    Description t("{ type = 'TextTableCell', TextButton = { text = 'hello' } }");
    std::unique_ptr<UI::TableCell> textCell(UI::TableCell::Create(t.config, nullptr));
    auto* textButton = static_cast<UI::TextTableCell*>(textCell.get())->Button();
    ASSERT_NE(textButton, nullptr);
    EXPECT_EQ(textButton->GetName(), "m_btnText");
    EXPECT_EQ(textButton->Text().GetText(), L"hello");
}

// ---- drop-down lists ----

const char* kDropDown =
    "{ type = 'DropDownListBox', minItemsToShow = %MIN%, maxItemsToShow = 10, "
    "  onSelectedItemChanged = \"uilog = uilog .. 'changed;'\", "
    "  Unselected = { type = 'TextLabel', name = 'none' }, "
    "  ListBox = { ItemToClone = { type = 'TextListBoxItem', height = 20 } } }";

// The placeholder is five characters long and is replaced once. If it were missing from the text,
// find would return npos and replace would throw.
std::string DropDownTable(int minimum)
{
    std::string table = kDropDown;
    table.replace(table.find("%MIN%"), 5, std::to_string(minimum));
    return table;
}

TEST_F(ListControls, ThePopupIsAsHighAsTheRowsItShows)
{
    // The rows shown are the item count, raised to the minimum and cut at the maximum of 10. With
    // a minimum of 5, three items still give 5 rows, seven give 7, and thirty give 10 with a
    // scroll bar. An empty list with minimum 0 shrinks to its frame.
    struct Case {
        int items, minimum;
        int rows;
        bool bar;
    } cases[] = {{0, 0, 0, false}, {3, 5, 5, false}, {7, 5, 7, false}, {30, 5, 10, true}};
    for (const Case& c : cases) {
        auto box = MakeAs<UI::NewDropDownListBox>(DropDownTable(c.minimum));
        ASSERT_NE(box, nullptr);
        Place(*box, 10, 10, 120, 24);
        for (int i = 0; i < c.items; ++i) {
            UI::ListBoxItem* row = box->InsertListBoxItemClone("row", false);
            ASSERT_NE(row, nullptr);
            SizePx(*row, 100, 20);
        }
        // The last row is chosen so that in the case of 30 items it lies outside the first ten and
        // the pop-up has to scroll to it.
        if (c.items > 0)
            box->SelectItem(c.items - 1);
        UI::NewListBox* list = box->ListBox();
        // The layout has to run first, because the outer and inner rectangles read next are its
        // results.
        list->DoLayout(nullptr, nullptr, 3);
        // The difference between the two rectangles is what the list's border adds to the rows.
        // For 30 items the expected height is therefore 10 * 20 plus this value.
        const int frame = list->Layout().outerRect.height - list->Layout().innerRect.height;
        box->ShowDropDownListBox();
        EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, box.get());
        EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, list);
        EXPECT_EQ(list->CalcSizePixels().y, c.rows * (c.items > 0 ? 20 : 0) + frame) << c.items << " items";
        // The box starts at y 10 and is 24 high, so its lower edge is at 34.
        EXPECT_EQ(list->CalcAbsoluteRectPixels().y, 34) << "just below the box";
        // With no items the state of the scroll bar is left unchecked.
        if (c.items > 0) {
            EXPECT_EQ(list->ScrollBar()->m_visible, c.bar) << c.items << " items";
        }
        if (c.bar) {
            EXPECT_GT(list->GetVerticalOffset(), 0) << "scrolled to the selected row";
        }
        box->HideDropDownListBox();
        EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr);
        EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, nullptr);
    }
}

TEST_F(ListControls, OnlyAChoiceInTheOpenPopupRunsTheHandlerAndClosesIt)
{
    auto box = MakeAs<UI::NewDropDownListBox>(DropDownTable(0));
    ASSERT_NE(box, nullptr);
    Place(*box, 10, 10, 120, 24);
    for (int i = 0; i < 3; ++i)
        SizePx(*box->InsertListBoxItemClone("row", false), 100, 20);
    InterfaceElement* none = box->GetUnselectedItem();
    ASSERT_NE(none, nullptr);
    std::vector<::RenderUIPrim::Record> prims;
    ::RenderUIPrim::SetRecorder(&prims);
    // Whether the "nothing chosen" element shows is settled while the box is drawn, so the box is
    // drawn before each check of the flag. The recorder takes the primitives, as there is no
    // device.
    box->DoRender(Vector_2i{}, Rect_i{0, 0, UIKit::kW, UIKit::kH}, 1);
    EXPECT_TRUE(none->m_visible) << "nothing chosen yet";

    box->SelectItem(1);
    EXPECT_EQ(Log(), "") << "a choice made in code runs no script";
    box->DoRender(Vector_2i{}, Rect_i{0, 0, UIKit::kW, UIKit::kH}, 1);
    EXPECT_FALSE(none->m_visible);

    box->HandleEvent(UI::EV_MouseClicked, At(20, 20, UI::MB_LeftUp));
    ASSERT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, box.get()) << "a click on the box opens it";
    UI::ListBoxItem* third = box->ListBox()->GetListBoxItem(2);
    // The same kind of choice as SelectItem(1) above, but made by a click while the pop-up is
    // open, and this time the handler runs.
    third->Click(Vector_2i{20, 80}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(Log(), "changed;");
    EXPECT_TRUE(third->IsSelected());
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr) << "the choice closes the pop-up";
    EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, nullptr);
    ::RenderUIPrim::SetRecorder(nullptr);

    box->SetEnabled(false);
    EXPECT_FALSE(box->DropButton()->GetEnabled()) << "disabling the box disables its drop button";
    box->SetEnabled(true);
    EXPECT_TRUE(box->DropButton()->GetEnabled());
    box->DropButton()->Click(Vector_2i{}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, box.get()) << "the drop button opens it too";
    // The box is destroyed with its pop-up open on purpose: both statics would otherwise keep
    // pointing at freed elements.
    box.reset();
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr) << "a box destroyed while open is forgotten";
    EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, nullptr);
}

TEST_F(ListControls, APressAndReleaseOutsideTheOpenPopupCloseItAsItsOwnHandWould)
{
    auto box = MakeAs<UI::NewDropDownListBox>(DropDownTable(0));
    ASSERT_NE(box, nullptr);
    Place(*box, 10, 10, 120, 24);
    box->m_hideSignal.Connect(&RecordPlain);
    box->ShowDropDownListBox();
    UI::NewFrame elsewhere(nullptr, "elsewhere");
    Place(elsewhere, 300, 300, 50, 50);
    EventInfo press = At(320, 320, UI::MB_LeftDown);
    EventInfo release = At(320, 320, UI::MB_LeftUp);
    // Both events go through the screen manager with the outside frame as their target, so the
    // drop-down box receives no event directly. It has to learn from the manager that its pop-up
    // was closed.
    UI::NewUIScreenManager::i()->BubbleEvent(UI::EV_MousePressed, press, nullptr, &elsewhere);
    UI::NewUIScreenManager::i()->BubbleEvent(UI::EV_MouseReleased, release, nullptr, &elsewhere);
    EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, nullptr);
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr) << "no pop-up counts as open";
    // A press and a release were sent, yet the signal came once, so the pair counts as one
    // closing.
    EXPECT_EQ(g_plain.size(), 1u) << "the hide handlers ran once";
}

TEST_F(ListControls, ClearingWarnsOncePerRowAddedAroundTheBoxAndDeletesThemAll)
{
    auto box = MakeAs<UI::NewDropDownListBox>(DropDownTable(0));
    ASSERT_NE(box, nullptr);
    box->InsertListBoxItem(Row("through"), false);
    // Rows inserted through the box are connected to its click handler. These two go straight into
    // the inner list, so a click on them would not reach the box, and clearing names each one in a
    // trace.
    box->ListBox()->InsertListBoxItem(Row("around1"), false);
    box->ListBox()->InsertListBoxItem(Row("around2"), false);
    box->ClearListBox();
    EXPECT_EQ(RenderKit::TracesContaining("was not connected to NewDropDownListBox::DropDownItemClicked"), 2);
    EXPECT_EQ(RenderKit::TracesContaining("listboxitem around1 was not connected"), 1);
    EXPECT_EQ(box->ListBox()->GetItemCount(), 0);
    // The item count alone would not show rows left behind as children of the contents element, so
    // both are checked.
    EXPECT_TRUE(box->ListBox()->Contents()->GetChildren().empty());
}

TEST_F(ListControls, ACopiedBoxHasItsOwnButtonListAndUnselectedElement)
{
    auto box = MakeAs<UI::NewDropDownListBox>(DropDownTable(3));
    ASSERT_NE(box, nullptr);
    std::unique_ptr<InterfaceElement> copy(box->clone());
    auto* copied = dynamic_cast<UI::NewDropDownListBox*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->ListBox(), box->ListBox());
    EXPECT_NE(copied->DropButton(), box->DropButton());
    EXPECT_NE(copied->GetUnselectedItem(), nullptr);
    EXPECT_NE(copied->GetUnselectedItem(), box->GetUnselectedItem());
    EXPECT_EQ(copied->m_minItemsToShow, 3);
    EXPECT_EQ(copied->m_onSelectedItemChanged, box->m_onSelectedItemChanged);
    // The original goes first, so anything the copy still shared with it would now be dangling
    // when the button is clicked.
    box.reset();
    copied->DropButton()->Click(Vector_2i{}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, copied) << "the copy's button opens the copy";
    // Closed before the copy is destroyed at the end of the test.
    copied->HideDropDownListBox();
}

// ---- context-menu entries ----

const char* kEntryTemplate =
    "UseTemplate = { width = 150, height = 24, "
    "  [1] = { type = 'Frame', name = 'contextMenuItemIcon', width = 16, height = 16 }, "
    "  [2] = { type = 'TextLabel', name = 'contextMenuItemText', x = 20, width = 100, height = 24 }, "
    "  [3] = { type = 'TextLabel', name = 'contextMenuKeyBindingText', x = 120, width = 20, height = 24 }, "
    "  [4] = { type = 'Frame', name = 'contextMenuSubMenuIcon', x = 140, width = 10, height = 10, visible = 0 }, "
    "  CheckedIconGraphic = { texture = 'white' } }";

// The given keys stand beside UseTemplate, not inside it, so a [1] among them is a sub-entry,
// while the [1] in the template is the icon.
std::string Entry(const std::string& keys) { return "{ type = 'ContextMenuItem', " + std::string(kEntryTemplate) + ", " + keys + " }"; }

TEST_F(ListControls, EntryKeys)
{
    // isChecked alone is ignored, because an entry that isn't checkable can't be checked.
    // getCheckState makes an entry checkable by itself. Without the template there is no label,
    // but GetText still returns the text.
    struct Case {
        const char* what;
        std::string table;
        bool checkable, checked;
        bool textShown;
    } cases[] = {
        {"no template: the text is kept, shown nowhere", "{ type = 'ContextMenuItem', text = 'Attack', isCheckable = 1 }", true,
         false, false},
        {"isChecked without isCheckable", Entry("text = 'Attack', isChecked = 1"), false, false, true},
        {"getCheckState alone", Entry("getCheckState = 'x = 1'"), true, false, true},
        {"checkable and checked", Entry("isCheckable = 1, isChecked = 1"), true, true, true},
    };
    for (const Case& c : cases) {
        auto entry = MakeAs<UI::ContextMenuItem>(c.table);
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_EQ(entry->IsCheckable(), c.checkable) << c.what;
        EXPECT_EQ(entry->IsChecked(), c.checked) << c.what;
        EXPECT_EQ(entry->TextElement() != nullptr, c.textShown) << c.what;
        if (c.table.find("Attack") != std::string::npos) {
            EXPECT_EQ(entry->GetText(), L"Attack") << c.what;
            if (entry->TextElement() != nullptr) {
                EXPECT_EQ(entry->TextElement()->Text().GetText(), L"Attack") << c.what;
            }
        }
    }
    auto checked = MakeAs<UI::ContextMenuItem>(Entry("isCheckable = 1, isChecked = 1"));
    ASSERT_NE(checked, nullptr);
    EXPECT_NE(checked->IconElement()->m_backgroundGraphic, nullptr) << "the check mark shows on the icon";
    checked->SetIsChecked(false);
    // Unchecking takes the graphic off the icon again, so a null background is the unchecked look.
    EXPECT_EQ(checked->IconElement()->m_backgroundGraphic, nullptr);
}

TEST_F(ListControls, ACheckToggleTellsTheScriptTheNewStateAtTheFirstMarkOnly)
{
    // The entry starts checked, so the first click reports 0 and the second 1. The first %b
    // becomes the number, giving tostring(0), while the second stays in the text as written. A
    // handler without the mark runs unchanged.
    struct Case {
        const char* handler;
        const char* log;
    } cases[] = {
        {"uilog = uilog .. 'set' .. tostring(%b) .. '[%b];'", "set0[%b];set1[%b];"},
        {"uilog = uilog .. 'plain;'", "plain;plain;"},
    };
    for (const Case& c : cases) {
        ClearLog();
        // The handler is placed between double quotes in the table, which is why the handlers
        // above use single quotes for their own strings.
        auto entry = MakeAs<UI::ContextMenuItem>(Entry(std::string("isCheckable = 1, isChecked = 1, onCheckChanged = \"") + c.handler + "\""));
        ASSERT_NE(entry, nullptr);
        entry->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
        EXPECT_FALSE(entry->IsChecked());
        entry->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
        EXPECT_TRUE(entry->IsChecked());
        EXPECT_EQ(Log(), c.log) << c.handler;
    }
}

const char* kCascade =
    "{ type = 'ContextMenu', name = 'menu', "
    "  contextItemFrame = { type = 'Frame', width = 150, height = 72, arrangetype = 'vertical' }, "
    "  [1] = { type = 'ContextMenuItem', name = 'leaf', width = 150, height = 24, "
    "          onMouseClicked = \"uilog = uilog .. 'leaf;'\" }, "
    "  [2] = { type = 'ContextMenuItem', name = 'more', width = 150, height = 24, "
    "          [1] = { type = 'ContextMenuItem', name = 'inner', width = 150, height = 24, isCheckable = 1 }, "
    "          [2] = { type = 'ContextMenuItem', name = 'inner2', width = 150, height = 24 } }, "
    "  [3] = { type = 'ContextMenuItem', name = 'other', width = 150, height = 24, "
    "          [1] = { type = 'ContextMenuItem', name = 'deep', width = 150, height = 24 } } }";

TEST_F(ListControls, AnEntryWithASubMenuKeepsTheCascadeOpenALeafClosesItAll)
{
    auto menu = MakeAs<UI::ContextMenu>(kCascade);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items().size(), 3u);
    UI::ContextMenuItem* more = menu->Items()[1];
    UI::ContextMenuItem* other = menu->Items()[2];
    ASSERT_EQ(more->SubItems().size(), 2u);
    // Adding an entry that is already there must not list it twice.
    more->AddMenuItem(more->SubItems()[0]);
    EXPECT_EQ(more->SubItems().size(), 2u) << "an entry added twice is there once";

    UI::ContextMenuEventArgs args;
    args.source = menu.get();
    args.x = 10, args.y = 10, args.makeTopLevel = true;
    ASSERT_TRUE(menu->Show(&args));
    // The entry has sub-entries, so this click opens its sub-menu.
    more->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
    ASSERT_NE(more->SubMenu(), nullptr);
    EXPECT_TRUE(more->SubMenu()->m_visible);
    EXPECT_TRUE(menu->m_visible) << "the cascade stays open";
    EXPECT_EQ(more->SubMenu()->GetParent(), menu.get()) << "an opened sub-menu lives with the root menu";

    other->HandleEvent(UI::EV_MouseEnter, At(0, 0, 0));
    EXPECT_FALSE(more->SubMenu()->m_visible) << "moving to a sibling closes the open sub-menu";
    EXPECT_TRUE(other->SubMenu()->m_visible);

    // The second sub-entry is a plain leaf; the first one is checkable and is left out of this
    // step.
    UI::ContextMenuItem* inner = more->SubItems()[1];
    // The sub-menu of "more" was closed by the move to "other", so it is opened again before its
    // leaf is clicked.
    more->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
    inner->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
    EXPECT_FALSE(more->SubMenu()->m_visible);
    EXPECT_FALSE(menu->m_visible) << "a leaf closes the whole cascade";
    EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, nullptr);

    ClearLog();
    // The menu can be shown again with the same arguments after a leaf has closed it. This time
    // the leaf sits in the root menu and has a handler, which runs as the menu closes.
    ASSERT_TRUE(menu->Show(&args));
    menu->Items()[0]->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
    EXPECT_EQ(Log(), "leaf;");
    EXPECT_FALSE(menu->m_visible);

    more->SubItems()[0]->m_customData3 = 77;
    // The search starts at the entry, but the sub-entry lives in the sub-menu, so the search has
    // to cross over into it.
    EXPECT_EQ(more->FindElementWithCustomData3(77), more->SubItems()[0]) << "found through the sub-menu";
}

TEST_F(ListControls, ACopiedEntryUsesItsOwnPartsAndSubMenu)
{
    // The template numbers its parts from [1] too. The entry's own [1] must neither replace one of
    // them nor be lost.
    auto entry = MakeAs<UI::ContextMenuItem>(Entry("text = 'Go', [1] = { type = 'ContextMenuItem', name = 'sub' }"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->SubMenu(), nullptr);
    // The template sets this icon to visible = 0, so it is the sub-entry that turned it on.
    EXPECT_TRUE(entry->SubMenuIconElement()->m_visible) << "the sub-menu mark shows once there are sub-entries";
    std::unique_ptr<InterfaceElement> copy(entry->clone());
    auto* copied = dynamic_cast<UI::ContextMenuItem*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->TextElement(), nullptr);
    EXPECT_NE(copied->TextElement(), entry->TextElement());
    // A copied label that still hung on the original would be destroyed with it.
    EXPECT_EQ(copied->TextElement()->GetParent(), copied);
    EXPECT_NE(copied->SubMenu(), nullptr);
    EXPECT_NE(copied->SubMenu(), entry->SubMenu());
    ASSERT_EQ(copied->SubItems().size(), 1u);
    // From here on any pointer to the original's label or sub-menu would be dangling, so the calls
    // below work only on parts the copy owns.
    entry.reset();
    copied->TextElement()->SetText(L"still mine", false);
    EXPECT_EQ(copied->SubItems()[0]->GetName(), "sub");
}

// ---- frames ----

TEST_F(ListControls, AFramePassesTheNavigationToItsFirstSelectableChild)
{
    struct Case {
        const char* table;
        const char* chosen;  // null: none
    } cases[] = {
        {"{ type = 'Frame', [1] = { type = 'Button', name = 'off', enabled = 0 }, [2] = { type = 'Button', name = 'hidden', visible = 0 }, "
         "  [3] = { type = 'Button', name = 'on' }, [4] = { type = 'Button', name = 'later' } }",
         "on"},
        {"{ type = 'Frame', [1] = { type = 'Button', name = 'off', enabled = 0 }, [2] = { type = 'Button', name = 'hidden', visible = 0 } }",
         nullptr},
    };
    for (const Case& c : cases) {
        auto frame = MakeAs<UI::NewFrame>(c.table);
        ASSERT_NE(frame, nullptr);
        // All children are made selectable, so only being enabled and visible decides between
        // them: "off" and "hidden" are passed over, and "on" comes before "later".
        for (InterfaceElement* child : frame->GetChildren())
            child->m_navSelectable = true;
        // The selected element is a static, so a choice left from elsewhere would spoil the case
        // that expects none.
        UI::NewUIScreenManager::i()->SetUINavSelectedElement(nullptr);
        frame->OnUINavSelect();
        InterfaceElement* chosen = UI::NewUIScreenManager::ms_UINavSelectedElement;
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->GetName(), c.chosen);
        }
        // The frame and its children die at the end of this pass, so the static must let go of the
        // chosen child first.
        UI::NewUIScreenManager::i()->SetUINavSelectedElement(nullptr);
    }
}

// ---- collapsable queues ----

const char* kQueueTemplate =
    "{ type = 'Frame', name = 'template', width = 200, height = 200, "
    "  [1] = { type = 'Frame', name = 'frameNonCollapsable', width = 200, height = 40, "
    "          [1] = { type = 'Frame', name = 'frameBuildQueueHeader', width = 200, height = 30 }, "
    "          [2] = { type = 'TextLabel', name = 'lblNoTasksPending', width = 100, height = 20 }, "
    "          [3] = { type = 'TextLabel', name = 'lblItemCount', x = 100, width = 20, height = 20 }, "
    "          [4] = { type = 'Button', name = 'btnPauseQueue', x = 120, width = 20, height = 20 } }, "
    "  [2] = { type = 'Frame', name = 'frameButtons', y = 40, width = 200, height = 20, "
    "          [1] = { type = 'Button', name = 'btnExpandQueue', width = 20, height = 20 }, "
    "          [2] = { type = 'Button', name = 'btnCollapseQueue', x = 20, width = 20, height = 20 }, "
    "          [3] = { type = 'Button', name = 'btnExpandEmptyQueue', x = 40, width = 20, height = 20 }, "
    "          [4] = { type = 'Button', name = 'btnCollapseEmptyQueue', x = 60, width = 20, height = 20 } }, "
    "  [3] = { type = 'Frame', name = 'frameCollapsable', y = 60, width = 200, height = 120, "
    "          [1] = { type = 'ListBox', name = 'listQueue', width = 200, height = 120 } }, "
    "  [4] = { type = 'ListBoxItem', name = 'queueListBoxItem', width = 200, height = 30, visible = 0, "
    "          [1] = { type = 'ProgressBar', name = 'progressYella', width = 100, height = 10 }, "
    "          [2] = { type = 'TextLabel', name = 'lblName', width = 100, height = 10 }, "
    "          [3] = { type = 'TextLabel', name = 'lblResearchName', width = 100, height = 10 }, "
    "          [4] = { type = 'Frame', name = 'frmResearchIcon', width = 10, height = 10 }, "
    "          [5] = { type = 'Button', name = 'btnCancelBuildQueueItem', width = 10, height = 10 }, "
    "          [6] = { type = 'Button', name = 'btnMoveBuildQueueItemToTop', width = 10, height = 10 } } }";

class Queues : public ListControls {
protected:
    void SetUp() override
    {
        ListControls::SetUp();
        templ = MakeAs<UI::NewFrame>(kQueueTemplate);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use templ
        // without checking it again.
        ASSERT_NE(templ, nullptr);
        root = std::make_unique<UI::NewFrame>(nullptr, "root");
        Place(*root, 0, 0, 640, 480);
    }
    // Makes a row from the queue's own entry template. It is returned raw and handed to
    // InsertQueueListBoxItem. Inside this class the name hides the Entry function that builds
    // menu-entry tables.
    UI::QueueListBoxItem* Entry(UI::CollapsableQueue& queue)
    {
        auto* model = dynamic_cast<UI::ListBoxItem*>(queue.EntryTemplate());
        EXPECT_NE(model, nullptr);
        return new UI::QueueListBoxItem(model, UI::QLBIT_Build);
    }
    // Which of expand, collapse, expand-empty, collapse-empty show.
    static std::string Buttons(UI::CollapsableQueue& q)
    {
        std::string shown;
        // A button the queue didn't find counts as hidden, so a missing one shows up as a wrong
        // digit instead of a crash.
        for (UI::NewButton* b : {q.ExpandButton(), q.CollapseButton(), q.ExpandEmptyButton(), q.CollapseEmptyButton()})
            shown += b != nullptr && b->m_visible ? "1" : "0";
        return shown;
    }
    // Members are destroyed in reverse order, so root, the parent of the queues, goes before the
    // template they were built from. Both outlive TearDown.
    std::unique_ptr<UI::NewFrame> templ;
    std::unique_ptr<UI::NewFrame> root;
};

TEST_F(Queues, TheButtonsAndCountFollowTheEntries)
{
    auto* queue = new UI::CollapsableQueue(root.get(), "queue", *templ);
    ASSERT_EQ(queue->GetName(), "queue");
    ASSERT_EQ(queue->GetParent(), root.get());
    // Clearing a queue that has no entries yet is allowed.
    queue->ClearQueue();
    struct Step {
        int entries;  // the queue is cleared and filled with this many
        bool expanded;
        const char* buttons;  // expand, collapse, expand-empty, collapse-empty
        const wchar_t* count;
        bool noTasks;
    } steps[] = {
        {0, true, "0001", L"", true},   {0, false, "0010", L"", true},  {1, true, "0001", L"1", false},
        {1, false, "0010", L"1", false}, {2, true, "0100", L"2", false}, {2, false, "1000", L"2", false},
    };
    for (const Step& s : steps) {
        queue->ClearQueue();
        // The state is set before the entries go in, so the buttons must also be brought up to
        // date by each insertion, not just by Expand.
        queue->Expand(s.expanded);
        for (int i = 0; i < s.entries; ++i)
            queue->InsertQueueListBoxItem(Entry(*queue));
        EXPECT_EQ(Buttons(*queue), s.buttons) << s.entries << " entries, expanded " << s.expanded;
        EXPECT_EQ(queue->ItemCountLabel()->Text().GetText(), s.count) << s.entries << " entries";
        EXPECT_EQ(queue->NoTasksLabel()->m_visible, s.noTasks) << s.entries << " entries";
    }
    ASSERT_NE(queue->HeaderEntry(), nullptr);
    EXPECT_FALSE(queue->HeaderEntry()->m_moveToTopButton->m_visible) << "the first job needs no moving";
    EXPECT_FALSE(queue->HeaderEntry()->m_moveToTopButton->GetEnabled());
    // Two entries were inserted last, but the list holds one, since the first became the header
    // entry. The second is therefore at index 0.
    ASSERT_EQ(queue->List()->GetItemCount(), 1);
    auto* second = dynamic_cast<UI::QueueListBoxItem*>(queue->List()->GetListBoxItem(0));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->m_moveToTopButton->m_visible);
    EXPECT_TRUE(second->m_moveToTopButton->GetEnabled());
}

TEST_F(Queues, ExpandingOneOfTwoLinkedQueuesCollapsesTheOther)
{
    auto* a = new UI::CollapsableQueue(root.get(), "a", *templ);
    auto* b = new UI::CollapsableQueue(root.get(), "b", *templ);
    // Each queue points to the other separately, so the link works in both directions only because
    // both are set.
    a->m_linkedQueue = b;
    b->m_linkedQueue = a;
    a->m_resizeSignal.Connect(&RecordPlain);
    b->Expand(false);
    a->Expand(false);
    EXPECT_FALSE(b->IsExpanded());
    a->Expand(true);
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_FALSE(b->IsExpanded()) << "a collapsed linked queue stays collapsed";
    b->Expand(true);
    EXPECT_TRUE(b->IsExpanded());
    EXPECT_FALSE(a->IsExpanded());
    b->Expand(false);
    EXPECT_FALSE(a->IsExpanded()) << "collapsing touches only the queue itself";
    // Only queue a is connected. Its three signals are its own collapse, its own expansion, and
    // its collapse when b is expanded. b's calls to itself add none.
    EXPECT_EQ(g_plain.size(), 3u) << "each expand or collapse tells the resize handlers";

    // Through the buttons: a click toggles the queue the button's frame belongs to.
    a->InsertQueueListBoxItem(Entry(*a));
    // Two entries are needed for the ordinary expand and collapse buttons to be the ones in use.
    a->InsertQueueListBoxItem(Entry(*a));
    a->ExpandButton()->StartFlash(-1);
    a->ExpandButton()->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_EQ(a->ExpandButton()->m_flashCount, 0) << "a click stops the expand button's flashing";
    // Layout pixels of the 800 x 600 space at 640 x 480: the collapsable part ends at 180 (144 px).
    EXPECT_EQ(a->CalcSizePixels().y, 144) << "expanded: down to the collapsable part's bottom";
    a->CollapseButton()->HandleEvent(UI::EV_MouseClicked, At(0, 0, UI::MB_LeftUp));
    EXPECT_FALSE(a->IsExpanded());
    // The button strip lies below the fixed part, from 40 to 60, and doesn't count towards the
    // collapsed height.
    EXPECT_EQ(a->CalcSizePixels().y, 32) << "collapsed: down to the fixed part's bottom (40, 32 px)";
}

TEST_F(Queues, TheNameLineTakesOnlyTheValuesItIsGiven)
{
    // The format is a static shared by every row, so it is put back at the end. No check in
    // between is an ASSERT that could leave the test early.
    const std::wstring kept = UI::QueueListBoxItem::ms_fstringText;
    // One name and one number are available. The first directive of each kind takes its value and
    // a repeated one becomes empty, which leaves the three spaces in the third line. %% gives a
    // percent sign, while directives that aren't known, such as %n and %x, and a lone % at the end
    // stay as plain text.
    struct Case {
        const wchar_t* format;
        const wchar_t* line;
    } cases[] = {
        {L"%s (%d)", L"Frigate (2)"},
        {L"%d x %ls", L"2 x Frigate"},
        {L"%S: %d%% %s %d %n", L"Frigate: 2%   %n"},
        {L"%x%", L"%x%"},
    };
    for (const Case& c : cases) {
        UI::QueueListBoxItem::ms_fstringText = c.format;
        UI::QueueListBoxItem row(static_cast<UI::ListBoxItem*>(templ->FindNamedElement("queueListBoxItem")), UI::QLBIT_Build);
        // The number in the line is the count of jobs in the row, here two. The values 4 and 5
        // don't appear in it.
        row.AddBuildJob(4);
        row.AddBuildJob(5);
        row.SetShipNameText(L"Frigate");
        EXPECT_EQ(row.m_nameLabel->Text().GetText(), c.line) << c.format;
        EXPECT_EQ(row.m_researchNameLabel->Text().GetText(), c.line) << c.format;
        // The row keeps the bare name apart from the formatted line.
        EXPECT_EQ(row.m_name, L"Frigate");
    }
    UI::QueueListBoxItem::ms_fstringText = kept;
}

TEST_F(Queues, ARowWithoutItsPartsIsReportedAndUnused)
{
    struct Case {
        const char* missing;
        const char* fatal;
    } cases[] = {
        {"progressYella", "Cannot find the progress bar element: progressYella"},
        {"lblName", "Cannot find the text label element: lblName"},
        {"lblResearchName", "Cannot find the text label element: lblResearchName"},
        {"frmResearchIcon", "Cannot find the element: frmResearchIcon"},
        {"btnCancelBuildQueueItem", "Cannot find the button element: btnCancelBuildQueueItem"},
        {"btnMoveBuildQueueItemToTop", "Cannot find the button element: btnMoveBuildQueueItemToTop"},
    };
    // Lives through the whole test, because each missing part below is reported as a fatal error,
    // and here that report is the expected result.
    QvTest::FatalReportsExpected fatal;
    for (const Case& c : cases) {
        RenderKit::Traces().clear();
        // The part is cut from a clone, so the shared template stays whole for the next case and
        // for the complete rows after the loop.
        std::unique_ptr<InterfaceElement> model(templ->FindNamedElement("queueListBoxItem")->clone());
        InterfaceElement* part = model->FindNamedElement(c.missing);
        ASSERT_NE(part, nullptr);
        // Removing the part only detaches it from its parent, so it is deleted separately.
        part->GetParent()->RemoveChildR(part);
        delete part;
        UI::QueueListBoxItem row(static_cast<UI::ListBoxItem*>(model.get()), UI::QLBIT_Research);
        EXPECT_EQ(RenderKit::TracesContaining(c.fatal), 1) << c.missing;
        // The constructor can return no error, so a row built from an incomplete template marks
        // itself unusable and hides. Callers have to ask IsUsable.
        EXPECT_FALSE(row.IsUsable()) << c.missing;
        EXPECT_FALSE(row.m_visible) << c.missing;
    }
    UI::QueueListBoxItem whole(static_cast<UI::ListBoxItem*>(templ->FindNamedElement("queueListBoxItem")), UI::QLBIT_Research);
    EXPECT_TRUE(whole.IsUsable());
    EXPECT_TRUE(whole.m_researchIcon->m_visible) << "a research row shows its icon";
    UI::QueueListBoxItem build(static_cast<UI::ListBoxItem*>(templ->FindNamedElement("queueListBoxItem")), UI::QLBIT_Build);
    EXPECT_FALSE(build.m_researchIcon->m_visible);
    // The type name stays that of the row it is built on, not a name of its own.
    EXPECT_EQ(std::string(build.GetType()), "ListBoxItem");

    // A queue button placed outside a row is a template fault, reported, not followed.
    RenderKit::Traces().clear();
    UI::NewButton stray(nullptr, "stray", false);
    // The handler gets only the button and has to find the row through its parents. This button
    // has none, so the search must end in the report instead of following a null parent.
    UI::QueueListBoxItem::OnCancelButtonClicked(&stray, 0, 0, 0);
    EXPECT_EQ(RenderKit::TracesContaining("cannot track queue list box item from cancelButton. check buildmenu.lua"), 1);
}

}  // namespace list_controls
