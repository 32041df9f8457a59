// The legacy list box, its items, the drop-down list and the table without a device: selections
// and their handlers, the limit and the renumbering, the hold on the bottom, loading from
// description tables the tests write (numbered items, a broken entry, "selected"), the drop-down's
// rows and its pop-up served first by the real screen manager under a scripted legacy input through
// the legacy region tree, and the table's geometry, loading, selection, row clicks and sorting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Table.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

// A namespace of its own: the toolkit's suites share one program, built in unity groups.
namespace legacy_list_controls_tests {

using ElementKit::ElementTest;
using ElementKit::Table;
using UI::InterfaceElement;
using UI::ListBoxItem;
using UI::NewDropDownListBox;
using UI::NewListBox;
using UI::NewUIScreenManager;
using UI::TextListBoxItem;

// What the select handlers were called with, in order.
std::vector<int>& Selections()
{
    // One vector for the whole program, because the handlers are plain functions with nowhere else
    // to keep what they hear. It outlives a test, so the fixtures whose tests read it clear it in
    // SetUp.
    static std::vector<int> calls;
    return calls;
}
// Notes the index it is handed and not the list's own, which can differ: taking an item out of a
// multiple selection reports that item's index while the list's index becomes 0.
void NoteSelection(InterfaceElement*, int index) { Selections().push_back(index); }

// Returns a reference, so that a test can put the count back with ItemsDestroyed() = 0.
int& ItemsDestroyed()
{
    static int count = 0;
    return count;
}

// An item that counts its destruction.
class CountedItem : public TextListBoxItem {
public:
    // The fixed height of 20 is what the scroll ranges and offsets in these tests are worked out
    // from; it does not depend on a font or on the text.
    explicit CountedItem(const char* name) : TextListBoxItem(name, L"") { Resize(100, 20); }
    ~CountedItem() override { ++ItemsDestroyed(); }
};

// A list 120 x 50 of `count` items 20 high, named "i0", "i1", ...
std::unique_ptr<NewListBox> MakeList(int count, bool multiSelect = false)
{
    // The list shows two and a half items: five of them make 100 of contents in a height of 50.
    // The items are made with new and passed to the list, which destroys the ones it drops at its
    // limit.
    auto list = std::make_unique<NewListBox>(nullptr, "list");
    list->Resize(120, 50);
    list->m_multiSelect = multiSelect;
    for (int i = 0; i < count; ++i)
        list->InsertListBoxItem(new CountedItem(("i" + std::to_string(i)).c_str()), false);
    // Connected after the items are in, so the handler hears nothing of the filling, just what a
    // test does afterwards.
    list->m_itemSelectedSignal.Connect(&NoteSelection);
    return list;
}

// Reads the state from the items themselves, in list order. The list's selected index alone cannot
// tell whether an item is selected: it may be 0 with nothing selected, or keep an old value after
// an index that has no item.
std::vector<bool> SelectedFlags(const NewListBox& list)
{
    std::vector<bool> flags;
    for (const ListBoxItem* item : list.Items())
        flags.push_back(item->IsSelected());
    return flags;
}

class LegacyListBox : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        Selections().clear();
        // Comes at the start of a test, so items destroyed along with an earlier test's lists are
        // not counted in this one.
        ItemsDestroyed() = 0;
    }
};

TEST_F(LegacyListBox, SelectingAnIndexSelectsItsItemAndCallsTheHandlersOnlyWhenOneHasIt)
{
    // "before" is selected first and its call thrown away; "selected", "index" and "calls" then
    // describe the list after "select" alone.
    struct Case {
        const char* what;
        bool multiSelect;
        int before;
        int select;
        std::vector<bool> selected;
        int index;
        std::vector<int> calls;
    };
    // In the third case 3 is selected and then named again: its flag goes off and the index falls
    // to 0, yet the handler is called with 3. So an index of 0 here does not mean that item 0 is
    // selected. In the fourth, 3 stays selected beside 1 and the index is that of the item added
    // last.
    const Case cases[] = {
        {"another item: it alone is selected", false, 2, 4, {false, false, false, false, true}, 4, {4}},
        {"no item of that index: all deselected, the index kept, no handler", false, 2, 7,
         {false, false, false, false, false}, 2, {}},
        {"a selected item of a multiple selection: deselected, the index 0", true, 3, 3,
         {false, false, false, false, false}, 0, {3}},
        {"an unselected item of a multiple selection: added", true, 3, 1, {false, true, false, true, false}, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = MakeList(5, c.multiSelect);
        list->SelectItem(c.before);
        // Drops the call made by the first selection; without this the expected calls would start
        // with c.before.
        Selections().clear();
        list->SelectItem(c.select);
        EXPECT_EQ(SelectedFlags(*list), c.selected);
        EXPECT_EQ(list->GetSelectedIndex(), c.index);
        EXPECT_EQ(Selections(), c.calls);
    }
    // The case of the items 0..4 with 2 selected: 4, then 7.
    Selections().clear();
    // Several selections in a row on one list: the index that stays is that of the last selection
    // that found an item, 4, and not the first one, 2.
    auto list = MakeList(5);
    list->SelectItem(2);
    list->SelectItem(4);
    list->SelectItem(7);
    EXPECT_EQ(list->GetSelectedIndex(), 4) << "7 names no item: the index stays 4";
    EXPECT_EQ(Selections(), (std::vector<int>{2, 4}));
}

TEST_F(LegacyListBox, AtTheLimitTheFirstItemGoesAndTheRestAreNumberedAgain)
{
    // Both cases start from i0, i1, i2 with a limit of 3 and add i3, which leaves i1, i2, i3
    // numbered 0, 1, 2. With i1 selected the handlers hear nothing. With i0 selected the selection
    // would vanish with it, so i1, the new first item, is selected and the handlers are called
    // with its new index 0.
    struct Case {
        const char* what;
        int selectedFirst;
        std::vector<int> calls;
    };
    const Case cases[] = {{"the first unselected", 1, {}}, {"the first selected: the new first selected", 0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = MakeList(3);
        // Set when the list is already full, so the insertion below is the one that meets the
        // limit.
        list->m_maxItems = 3;
        list->SelectItem(c.selectedFirst);
        Selections().clear();
        // Counts from here, so that the expected 1 is the item pushed out by this insertion and
        // not one destroyed in the pass before.
        ItemsDestroyed() = 0;
        auto* added = new CountedItem("i3");
        list->InsertListBoxItem(added, false);
        EXPECT_EQ(ItemsDestroyed(), 1) << "the first item destroyed";
        ASSERT_EQ(list->Items().size(), 3u);
        // The names show which items are left and the indices show that they were numbered again:
        // i1 had index 1 and now has 0.
        EXPECT_EQ(list->Items()[0]->GetName(), "i1");
        EXPECT_EQ(list->Items()[0]->m_index, 0);
        EXPECT_EQ(list->Items()[1]->m_index, 1);
        EXPECT_EQ(added->m_index, 2);
        EXPECT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(Selections(), c.calls);
    }
}

// A limit of 0 on an empty list finds nothing to take out: the item is inserted.
TEST_F(LegacyListBox, ALimitOfNoItemsOnAnEmptyListTakesNothingOut)
{
    auto list = MakeList(0);
    // The count, 0, has already reached the limit of 0, but there is no first item to remove. The
    // new item goes in all the same, so the list ends with one more than its limit.
    list->m_maxItems = 0;
    list->InsertListBoxItem(new CountedItem("only"), false);
    EXPECT_EQ(ItemsDestroyed(), 0);
    EXPECT_EQ(list->GetItemCount(), 1);
    ASSERT_EQ(list->Items().size(), 1u);
}

TEST_F(LegacyListBox, HugBottomFollowsTheNewBottomOnlyFromTheBarsMaximum)
{
    // Five items 20 high in a list 50 high: the bar's range is 0..50.
    auto list = MakeList(5);
    // Following the bottom depends on where the bar stands when an item comes in, so the test
    // tries both places: at the maximum first, then above it.
    list->m_hugBottom = true;
    int minimum = 0, maximum = 0;
    list->ScrollBar()->GetRange(minimum, maximum);
    ASSERT_EQ(maximum, 50);
    // The bar is at its maximum of 50 when the sixth item arrives. The contents grow to 6 x 20 =
    // 120, the maximum to 120 - 50 = 70, and the bar, the offset and the contents' position all
    // move along to 70.
    list->ScrollBar()->SetScrollPosition(50);
    list->InsertListBoxItem(new CountedItem("i5"), false);
    list->ScrollBar()->GetRange(minimum, maximum);
    EXPECT_EQ(maximum, 70);
    EXPECT_EQ(list->ScrollBar()->GetScrollPosition(), 70);
    EXPECT_EQ(list->GetScrollOffset(), 70);
    EXPECT_EQ(list->Contents()->GetPosition().y, -70) << "the contents moved up by the offset";

    // Now the bar stands at 10 of 70. The seventh item lengthens the range again, but a reader who
    // has scrolled up is not pulled down: offset and bar both stay at 10.
    list->ScrollBar()->SetScrollPosition(10);
    list->InsertListBoxItem(new CountedItem("i6"), false);
    EXPECT_EQ(list->GetScrollOffset(), 10) << "above the maximum the offset stays";
    EXPECT_EQ(list->ScrollBar()->GetScrollPosition(), 10);
}

// A single-selection list selects on the click (after the item's click handlers), a
// multiple-selection one toggles on the release; an item that may not be selected still sends its
// click.
TEST_F(LegacyListBox, TheMouseSelectsOnTheClickOrTogglesOnTheReleaseOfASelectableItem)
{
    // "afterClick" holds the calls of release and click together, since the record is not cleared
    // between them. {1} after both in the multiple case therefore means that the click added
    // nothing; a second toggle there would have undone the first.
    struct Case {
        const char* what;
        bool multiSelect, selectable;
        std::vector<int> afterRelease, afterClick;
        bool selected;
    };
    const Case cases[] = {
        {"single selection", false, true, {}, {1}, true},
        {"multiple selection", true, true, {1}, {1}, true},
        {"not selectable", false, false, {}, {}, false},
    };
    // Static so that the lambda below can count without a capture. It is set to 0 again for each
    // case.
    static int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = MakeList(3, c.multiSelect);
        ListBoxItem* item = list->GetListBoxItem(1);
        item->m_selectable = c.selectable;
        clicks = 0;
        item->m_buttonClickedCallbacks.push_back([](InterfaceElement*) { ++clicks; });
        Selections().clear();
        const UI::MouseButton left{1, 0};
        // The events go straight to the item, with no manager or input between, and the release
        // comes before the click so that the effect of each can be told apart.
        item->OnMouseReleased(Vector_2i{5, 5}, left);
        EXPECT_EQ(Selections(), c.afterRelease);
        item->OnMouseClicked(Vector_2i{5, 5}, left);
        EXPECT_EQ(Selections(), c.afterClick);
        EXPECT_EQ(clicks, 1) << "the item's click handlers run";
        // The look follows the selection: the item stays pressed after the mouse is done with it
        // for as long as it is selected, and an item that cannot be selected is not left pressed.
        EXPECT_EQ(item->IsSelected(), c.selected);
        EXPECT_EQ(item->IsPressed(), c.selected) << "pressed while selected";
    }
}

TEST_F(LegacyListBox, RemovingAnItemRenumbersTheRestAndKeepsTheItem)
{
    auto list = MakeList(4);
    // Takes ownership ahead of the removal. RemoveListBoxItem takes the item out without
    // destroying it, as the count of 0 below shows, so whoever removes an item has to delete it.
    std::unique_ptr<ListBoxItem> second(list->GetListBoxItem(1));
    EXPECT_TRUE(list->RemoveListBoxItem(second.get()));
    // The item is still alive here, so the second call tests an item that is not in the list and
    // not a dangling pointer.
    EXPECT_FALSE(list->RemoveListBoxItem(second.get())) << "no longer in the list";
    EXPECT_EQ(ItemsDestroyed(), 0);
    ASSERT_EQ(list->Items().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->Items()[size_t(i)]->m_index, i);
    // After the removal index 1 names what was the third item, and 3, the old last index, is out
    // of range and gives null.
    EXPECT_EQ(list->GetListBoxItem(1)->GetName(), "i2");
    EXPECT_EQ(list->GetListBoxItem(3), nullptr);
}

TEST_F(LegacyListBox, TheFirstItemOfACustomValueIsFoundAndSelected)
{
    // Two items share the value 7, so finding the one at index 1 shows that the first in list
    // order wins. A value that no item has gives null from the search and false from the
    // selection, which then leaves the index and the handlers alone: one call is recorded in all.
    auto list = MakeList(3);
    list->GetListBoxItem(1)->m_customData = 7;
    list->GetListBoxItem(2)->m_customData = 7;
    EXPECT_EQ(list->GetListBoxItemWithCustomData(7), list->GetListBoxItem(1));
    EXPECT_EQ(list->GetListBoxItemWithCustomData(8), nullptr);
    EXPECT_TRUE(list->SelectItemWithCustomData(7));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_FALSE(list->SelectItemWithCustomData(9));
    EXPECT_EQ(Selections(), (std::vector<int>{1}));
}

// The numbered entries in order: one that is no table is passed over and the walk goes on; an entry
// of an unknown type is no item; "selected" selects the first item whatever its value.
TEST_F(LegacyListBox, ADescriptionsNumberedItemsAreReadPastABrokenEntry)
{
    // Five numbered entries, of which three become items. The string 'not a table' does not end
    // the walk, as 'b' after it is still read, and the entry of type 'Unknown' leaves no gap: 'd'
    // has index 2, not 4.
    Table t(
        "t = { type = 'ListBox', name = 'fleet', size = {120, 60}, maxItems = 10, selected = 3;\n"
        "  { type = 'TextListBoxItem', name = 'a', size = {100, 20}, text = 'A' },\n"
        "  'not a table',\n"
        "  { type = 'TextListBoxItem', name = 'b', size = {100, 20}, text = 'B' },\n"
        "  { type = 'Unknown', name = 'c' },\n"
        "  { type = 'ListBoxItem', name = 'd', size = {100, 20}, selectable = 0 },\n"
        "}\n");
    ASSERT_TRUE(t.Loaded());
    // The unique_ptr owns the element through its base class; the cast below is a second view of
    // the same object and must not be deleted.
    std::unique_ptr<InterfaceElement> made(InterfaceElement::NewCreate(*t, "ListBox"));
    auto* list = dynamic_cast<NewListBox*>(made.get());
    ASSERT_NE(list, nullptr);
    // An ASSERT, because the lines below index the items up to 2.
    ASSERT_EQ(list->Items().size(), 3u);
    EXPECT_EQ(list->Items()[0]->GetName(), "a");
    EXPECT_EQ(list->Items()[1]->GetName(), "b");
    EXPECT_EQ(list->Items()[2]->GetName(), "d");
    EXPECT_FALSE(list->Items()[2]->m_selectable);
    EXPECT_EQ(list->GetSelectedIndex(), 0) << "\"selected\" = 3 selects the first item";
    EXPECT_TRUE(list->IsSelected(0));
    EXPECT_EQ(list->m_maxItems, 10);
    // Three items of 20 each: the entries passed over add no height to the contents.
    EXPECT_EQ(list->GetContentsSize().height, 60);
}

// ---- the drop-down list ----

class LegacyDropDown : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        Selections().clear();
    }
    // A drop-down of `count` items 20 high, the rows it opens limited as given.
    static std::unique_ptr<NewDropDownListBox> Make(int count, int minimum, int maximum)
    {
        // The limits and rows go through a description rather than setters, so these tests also
        // run the drop-down's loading. The list's own height of 24 in it is not what shows when it
        // opens: the row limits decide that.
        std::string script = "t = { type = 'DropDownListBox', name = 'box', size = {150, 24}, minItemsToShow = " +
                             std::to_string(minimum) + ", maxItemsToShow = " + std::to_string(maximum) +
                             ", ListBox = { size = {150, 24};\n";
        for (int i = 0; i < count; ++i)
            script += "  { type = 'TextListBoxItem', name = 'row" + std::to_string(i) +
                      "', size = {120, 20}, text = 'row' },\n";
        script += "} }\n";
        Table t(script);
        EXPECT_TRUE(t.Loaded());
        auto* box = dynamic_cast<NewDropDownListBox*>(InterfaceElement::NewCreate(*t, "DropDownListBox"));
        // A failed cast is reported and the null handed on, since a function with a return value
        // cannot use ASSERT.
        EXPECT_NE(box, nullptr);
        return std::unique_ptr<NewDropDownListBox>(box);
    }
};

TEST_F(LegacyDropDown, TheOpenListShowsTheItemsBetweenItsMinimumAndMaximumRows)
{
    // The height is the number of items, held between the two limits, times the row height of 20:
    // 25 items are cut to 10 rows and 200, 3 are raised to 5 rows and 100, and 4 lie between the
    // limits and give 80. The bar shows in each of these cases, including the two where all the
    // items fit.
    struct Case {
        int count, minimum, maximum;
        int height;
        bool bar;
    };
    const Case cases[] = {{25, 0, 10, 200, true}, {3, 5, 10, 100, true}, {4, 0, 10, 80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items");
        auto box = Make(c.count, c.minimum, c.maximum);
        // The box is 24 high, so with its top at 100 the list has to open at y 124, with the same
        // x.
        box->Move(40, 100);
        box->ShowDropDownListBox();
        EXPECT_EQ(NewDropDownListBox::ms_focusedDropDownListBox, box.get());
        EXPECT_EQ(NewUIScreenManager::ms_topLevelElement, box->ListBox());
        EXPECT_EQ(box->ListBox()->m_size.height, c.height);
        EXPECT_EQ(box->ListBox()->GetPosition(), (Vector_2i{40, 124})) << "directly below the box";
        EXPECT_EQ(box->ListBox()->ScrollBar()->GetVisible(), c.bar);
        // Hiding has to clear both static pointers. They are shared by all drop-downs, and the box
        // of this pass is about to be destroyed.
        box->HideDropDownListBox();
        EXPECT_EQ(NewDropDownListBox::ms_focusedDropDownListBox, nullptr);
        EXPECT_EQ(NewUIScreenManager::ms_topLevelElement, nullptr);
    }
}

// On a list box "selected" selects the first item; on a drop-down it names the item.
TEST_F(LegacyDropDown, SelectedNamesTheItemOfADropDownAndTheFirstOfAList)
{
    // The index 3 is that of the last of four items, so neither the first item nor a count from 1
    // could pass for it. The same key with the same value on a plain list box selects index 0.
    Table t(
        "t = { type = 'DropDownListBox', name = 'box', selected = 3, ListBox = { size = {150, 24};\n"
        "  { type = 'TextListBoxItem', name = 'r0', size = {120, 20} },\n"
        "  { type = 'TextListBoxItem', name = 'r1', size = {120, 20} },\n"
        "  { type = 'TextListBoxItem', name = 'r2', size = {120, 20} },\n"
        "  { type = 'TextListBoxItem', name = 'r3', size = {120, 20} },\n"
        "} }\n");
    ASSERT_TRUE(t.Loaded());
    std::unique_ptr<InterfaceElement> made(InterfaceElement::NewCreate(*t, "DropDownListBox"));
    auto* box = dynamic_cast<NewDropDownListBox*>(made.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ListBox()->GetSelectedIndex(), 3);
    EXPECT_TRUE(box->ListBox()->IsSelected(3));
    EXPECT_FALSE(box->ListBox()->IsSelected(0));
}

// A drop-down destroyed while its list is open leaves nothing pointing at either.
TEST_F(LegacyDropDown, DestroyedWhileOpenItLeavesNoFocusedDropDownNorTopLevelElement)
{
    auto box = Make(3, 0, 10);
    box->ShowDropDownListBox();
    ASSERT_EQ(NewDropDownListBox::ms_focusedDropDownListBox, box.get());
    // Destroys the box with its list still open and no call to hide it. The pointers are static
    // and outlive the box, so its destruction has to clear them, or the manager would be left with
    // a top-level element that no longer exists.
    box.reset();
    EXPECT_EQ(NewDropDownListBox::ms_focusedDropDownListBox, nullptr);
    EXPECT_EQ(NewUIScreenManager::ms_topLevelElement, nullptr);
}

// Through the real manager under the scripted legacy input.
class LegacyDropDownInput : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        // The manager works through the global table of drawing functions. The kit's table stands
        // in for it during the test and the saved one is put back in TearDown, after the manager
        // is destroyed.
        mSavedGl = ::gl;
        ::gl = RglKit::MakeTable();
        // Has to be read before startup(), which leaves an input in place whether or not there was
        // one; TearDown shuts the input down if this is true.
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
        Selections().clear();
    }
    void TearDown() override
    {
        NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        ::gl = mSavedGl;
        ElementTest::TearDown();
    }
    static NewUIScreenManager& Manager() { return *NewUIScreenManager::i(); }

    // Gives a screen of 800 x 600 that is loaded and active and ready for events. The manager is
    // flushed after the load and again after the activation, before the test goes on. The manager
    // has the screen from here on, and the test does not delete it.
    UI::NewUIScreen* Screen(const char* name)
    {
        auto* screen = new UI::NewUIScreen(name);
        screen->Move(Vector_2i{0, 0});
        screen->Resize(UI::Size{800, 600});
        screen->Root()->Resize(800, 600);
        Manager().LoadScreen(screen);
        Manager().Flush();
        Manager().ActivateScreen(screen, UI::ePopup);
        Manager().Flush();
        return screen;
    }
    // One frame: the cursor at (x, y) in interface units, the left button down (1), up (-1) or as
    // it was (0).
    static void Frame(int x, int y, int button)
    {
        // The cursor is set as a fraction of the window with y counted from the bottom, while the
        // interface counts from the top. The half puts it in the middle of a unit: (110, 110)
        // becomes 110.5 / 800 = 0.138 and 1 - 110.5 / 600 = 0.816.
        InputImpl* input = InputImpl::i();
        input->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        if (button != 0)
            input->key(1)->setDown(button > 0, true);
        // The order is that of a frame: cursor and key are set, then the region tree handles the
        // input, and then the manager is updated. A key set after the region pass would not be
        // seen by it until the next frame.
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        Manager().UpdateFunction(0.016f);
    }
    // Press and release go in two frames, so that the region tree gets to see the button both down
    // and up.
    static void Click(int x, int y)
    {
        Frame(x, y, 1);
        Frame(x, y, -1);
    }

private:
    rndTable mSavedGl{};
    bool mOwnInput = false;
};

TEST_F(LegacyDropDownInput, TheBoxOpensItsListAnItemClosesItAndOutsideAReleaseClosesIt)
{
    UI::NewUIScreen* screen = Screen("main");
    // Covers the whole screen beneath the drop-down, so that an event let through by the box or by
    // its open list would be heard here.
    auto* under = new InterfaceElement(nullptr, "under");
    screen->AddElement(under);
    under->Move(0, 0);
    under->Resize(800, 600);
    std::vector<std::string> heard;
    // The callbacks capture nothing and reach the local vector through this static pointer. It is
    // set to null at the end, because the vector goes with the test's body and the pointer does
    // not.
    static std::vector<std::string>* sHeard = nullptr;
    sHeard = &heard;
    under->m_mousePressedCallbacks.push_back([](InterfaceElement*, int, int, unsigned) { sHeard->push_back("pressed"); });
    under->m_mouseReleasedCallbacks.push_back([](InterfaceElement*, int, int, unsigned) { sHeard->push_back("released"); });

    // The description lives until the end of this statement, which is long enough for the
    // constructor to read it. The rows are inserted from code below, the other way to fill a
    // drop-down.
    auto* box = new NewDropDownListBox(*Table("t = { type = 'DropDownListBox', name = 'box' }"));
    screen->AddElement(box);
    box->Move(100, 100);
    box->Resize(150, 24);
    for (int i = 0; i < 3; ++i) {
        auto* item = new TextListBoxItem(("row" + std::to_string(i)).c_str(), L"row");
        item->Resize(120, 20);
        box->InsertListBoxItem(item, false);
    }
    // The handler is connected to the list inside the box; choosing a row is that list's
    // selection.
    box->ListBox()->m_itemSelectedSignal.Connect(&NoteSelection);

    Click(110, 110);
    ASSERT_EQ(NewUIScreenManager::ms_topLevelElement, box->ListBox()) << "a click on the box opens the list";
    EXPECT_EQ(box->ListBox()->GetPosition(), (Vector_2i{100, 124}));
    // Whatever the opening click sent is put aside, so that the check below is about the click on
    // the row alone.
    heard.clear();
    // The list starts at 124 and a row is 20 high, so the second row spans 144 to 164 and the
    // click lands in its middle, at 154.
    Click(110, 124 + 20 + 10);
    EXPECT_EQ(Selections(), (std::vector<int>{1})) << "the second row chosen";
    EXPECT_EQ(NewUIScreenManager::ms_topLevelElement, nullptr) << "and the list closed";
    EXPECT_EQ(NewDropDownListBox::ms_focusedDropDownListBox, nullptr);
    EXPECT_TRUE(heard.empty()) << "the rows took the click";

    Click(110, 110);
    ASSERT_EQ(NewUIScreenManager::ms_topLevelElement, box->ListBox());
    heard.clear();
    UI::EventInfo outside;
    // The point is away from the box and from its list but inside "under", so the silence below
    // shows that an open list keeps the mouse from the elements beneath it, even where the list is
    // not.
    outside.x = 600, outside.y = 500;
    // The events are handed to the manager directly, because the return value is what is tested.
    // The press comes back as not handled and leaves the list open; it is the release that closes
    // it.
    EXPECT_FALSE(Manager().HandleEvent(UI::EV_MousePressed, outside)) << "a press outside reaches nothing";
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Manager().HandleEvent(UI::EV_MouseReleased, outside)) << "a release outside is consumed";
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(NewUIScreenManager::ms_topLevelElement, nullptr) << "and closes the list";
    // Still the one choice from before: closing the list from outside selects nothing.
    EXPECT_EQ(Selections(), (std::vector<int>{1}));
    sHeard = nullptr;
}

// ---- the table ----

using UI::TableRow;

class LegacyTable : public ElementTest {
protected:
    // The keys are pasted into the table's description after a size of 400 x 300, which the
    // expected view heights below are worked out from.
    static std::unique_ptr<UI::Table> Make(const std::string& keys)
    {
        Table t("t = { type = 'Table', name = 'table', size = {400, 300}, " + keys + " }");
        EXPECT_TRUE(t.Loaded());
        auto* table = dynamic_cast<UI::Table*>(InterfaceElement::NewCreate(*t, "Table"));
        EXPECT_NE(table, nullptr);
        return std::unique_ptr<UI::Table>(table);
    }
};

TEST_F(LegacyTable, ColumnsStartAfterTheRowTitlesAndTheEarlierColumnsWithTheirSpacing)
{
    // Each start is the one before plus the width and the spacing of 2: 50 + 2 = 52, 52 + 100 + 2
    // = 154, 154 + 80 + 2 = 236.
    struct Case {
        unsigned column;
        int x;
    };
    // Only the columns there are count: 5 is placed where a third column would start.
    const Case cases[] = {{0, 52}, {1, 154}, {2, 236}, {5, 236}};
    auto table = Make("titleWidth = 50, cellSpacing = {2, 0}, Columns = { { width = 100 }, { width = 80 } }");
    for (const Case& c : cases)
        EXPECT_EQ(table->GetColPosition(c.column), c.x) << c.column;
    EXPECT_EQ(table->ColumnTitle(1)->GetPosition().x, 154) << "the title cells placed at their columns";
    EXPECT_EQ(table->ColumnTitle(1)->m_size.width, 80);
    // With the row titles off, neither their width nor the spacing after them counts, so the first
    // column starts at 0 and the second at 100 + 2 = 102.
    auto noTitles = Make("showRowTitles = 0, cellSpacing = {2, 0}, Columns = { { width = 100 }, { width = 80 } }");
    EXPECT_EQ(noTitles->GetColPosition(0), 0);
    EXPECT_EQ(noTitles->GetColPosition(1), 102);
}

TEST_F(LegacyTable, HiddenColumnTitlesStillShiftTheRowsDownButDoNotShrinkTheView)
{
    struct Case {
        const char* keys;
        int y, height;
    };
    // The rows start at 20 + 5 = 25 in both cases. The height is 300 - 20 - 5 = 275 with the
    // titles and 300 - 5 = 295 without: hiding them gives back the title height but not the header
    // spacing.
    const Case cases[] = {{"titleHeight = 20, headerSpacing = 5", 25, 275},
                          {"titleHeight = 20, headerSpacing = 5, showColumnTitles = 0", 25, 295}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto table = Make(c.keys);
        EXPECT_EQ(table->Contents()->GetPosition().y, c.y);
        EXPECT_EQ(table->Contents()->m_size.height, c.height);
    }
}

TEST_F(LegacyTable, RowsAndColumnsCountsMakeATableOfDefaultCells)
{
    // The rows follow one another every 20 + 4 = 24, the row height and the vertical spacing.
    auto table = Make("rows = 2, columns = 3, defaultRowHeight = 20, cellSpacing = {0, 4}");
    ASSERT_EQ(table->GetRowCount(), 2u);
    ASSERT_EQ(table->GetColumnCount(), 3u);
    for (unsigned r = 0; r < 2; ++r) {
        TableRow* row = table->GetRow(r);
        ASSERT_EQ(row->CellCount(), 3u);
        for (unsigned c = 0; c < 3; ++c) {
            UI::TableCell* cell = row->GetCellAt(c);
            ASSERT_NE(cell, nullptr);
            // A text cell would also be a cell, so the cast is what shows that the default is the
            // plain kind.
            EXPECT_EQ(dynamic_cast<UI::TextTableCell*>(cell), nullptr) << "a plain cell";
            EXPECT_EQ(cell->m_size.height, 20);
            EXPECT_EQ(cell->GetPosition().x, table->GetColPosition(c));
        }
        EXPECT_EQ(row->Frame()->GetPosition().y, int(r) * 24);
    }
    EXPECT_EQ(table->GetRow(2), nullptr);
    // A row inserted at index 1 sits below the first row and its spacing.
    auto* inserted = table->InsertRow(new TableRow(table.get(), nullptr), 1, false);
    // Two rows stand at y 24 for the moment, the new one and the one it pushed to index 2:
    // inserting places the new row alone. Code that reads positions after an insertion has to call
    // Refresh() first, which moves the later row to 2 x 24 = 48.
    EXPECT_EQ(inserted->Frame()->GetPosition().y, 24);
    EXPECT_EQ(table->GetRow(2)->Frame()->GetPosition().y, 24) << "later rows move down at the next refresh";
    table->Refresh();
    EXPECT_EQ(table->GetRow(2)->Frame()->GetPosition().y, 48);
}

TEST_F(LegacyTable, SelectingTheSelectedRowChangesNoColourAndBeyondTheRowsFails)
{
    auto table = Make("rows = 3, columns = 1, selectedRowColor = {200, 40, 40, 255}, "
                      "defaultRowColor = {10, 10, 10, 255}");
    EXPECT_TRUE(table->SelectRow(1));
    EXPECT_EQ(table->GetRow(1)->Frame()->m_backgroundColor, (Color_4b{200, 40, 40, 255}));
    // A colour that neither key gives, put there as a mark: if selecting the selected row painted
    // it again, the mark would be gone.
    table->GetRow(1)->Frame()->m_backgroundColor = Color_4b{1, 2, 3, 4};
    EXPECT_TRUE(table->SelectRow(1)) << "already selected";
    EXPECT_EQ(table->GetRow(1)->Frame()->m_backgroundColor, (Color_4b{1, 2, 3, 4})) << "no colour changed";
    // The rows are 0 to 2, so 3 is refused, and the selection stays at 1 instead of being cleared.
    EXPECT_FALSE(table->SelectRow(3));
    EXPECT_EQ(table->GetSelectedIndex(), 1);
    EXPECT_TRUE(table->SelectRow(2));
    // Moving the selection paints the row left behind in the default colour, which also wipes out
    // the mark.
    EXPECT_EQ(table->GetRow(1)->Frame()->m_backgroundColor, (Color_4b{10, 10, 10, 255}));
    EXPECT_EQ(table->GetSelectedRow(), table->GetRow(2));
    // A click on a row's frame selects it.
    UI::Table::OnRowClicked(table->GetRow(0)->Frame(), 0, 0, 1);
    // The handler was given the frame and not the table, so it has to find both the row and its
    // table from that frame.
    EXPECT_EQ(table->GetSelectedIndex(), 0);
}

// Rows' cells: "TableCell" and the descriptions' spelling "TextTabelCell" replace a row's cells in
// order; "TextTableCell" there is passed over; a default cell of an unknown type is warned about
// and made a plain cell; a row title is warned about and not read.
TEST_F(LegacyTable, ARowsCellsAreReadByTheirTypeAndUnknownCellTypesMakePlainCells)
{
    // The passed-over first entry uses up no cell. The text cell therefore lands in cell 0, the
    // one with resizeChildren = 0 in cell 1 and the last in cell 2, which fills the row's three
    // columns exactly.
    auto table = Make(
        "DefaultCell = { type = 'Fancy' },\n"
        "Columns = { { width = 60 }, { width = 60 }, { width = 60 } },\n"
        "Rows = { { TitleCell = {}, height = 30, Cells = {\n"
        "  { type = 'TextTableCell' },\n"
        "  { type = 'TextTabelCell', TextButton = { text = 'Fleet' } },\n"
        "  { type = 'TableCell', resizeChildren = 0 },\n"
        "  { type = 'TableCell' } } } }");
    // The unknown default type is reported once, although the table has three columns.
    EXPECT_EQ(ElementKit::CountReports("Invalid table cell type Fancy"), 1);
    EXPECT_EQ(ElementKit::CountReports("no support for loading row titles"), 1);
    ASSERT_EQ(table->GetRowCount(), 1u);
    TableRow* row = table->GetRow(0);
    ASSERT_EQ(row->CellCount(), 3u);
    EXPECT_NE(dynamic_cast<UI::TextTableCell*>(row->GetCellAt(0)), nullptr) << "the first cell is the text cell";
    EXPECT_FALSE(row->GetCellAt(1)->m_resizeChildren) << "the second the plain cell";
    // The row's own height of 30 sets the height of its frame and is passed on to its cells.
    EXPECT_EQ(row->Frame()->m_size.height, 30);
    EXPECT_EQ(row->GetCellAt(2)->m_size.height, 30);
}

TEST_F(LegacyTable, SortingByAColumnOrdersTheRowsByTheCellsLabelsAndToggles)
{
    // The default cells come without text, so the test gives each a label. The sort compares the
    // labels found in the cells under the name "lblDefaultCell", so the name matters as much as
    // the text.
    auto table = Make("rows = 3, columns = 1, defaultRowHeight = 20");
    const wchar_t* texts[] = {L"beta", L"alpha", L"gamma"};
    for (unsigned r = 0; r < 3; ++r) {
        auto* label = new UI::NewTextLabel(nullptr, "lblDefaultCell");
        label->SetText(texts[r], false);
        table->GetRow(r)->GetCellAt(0)->AddElement(label);
    }
    // Reads the order back through the rows' cells, which shows that whole rows have moved and not
    // just their frames.
    auto order = [&] {
        std::vector<std::wstring> out;
        for (unsigned r = 0; r < table->GetRowCount(); ++r) {
            auto* label = dynamic_cast<UI::NewTextLabel*>(table->GetRow(r)->GetCellAt(0)->FindNamedElement("lblDefaultCell"));
            out.push_back(label->Text().GetText());
        }
        return out;
    };
    // The first toggle on a fresh table sorts upwards, the second one on the same column turns the
    // order round.
    table->SortByColAlphabetically(0, UI::Table::TSO_Toggle);
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma"}));
    // Index 1 now holds "beta", which began at index 0 and y 0. Its frame is at 1 x 20, so sorting
    // places the frames itself, with no Refresh() from the caller.
    EXPECT_EQ(table->GetRow(1)->Frame()->GetPosition().y, 20) << "the frames placed in the new order";
    table->SortByColAlphabetically(0, UI::Table::TSO_Toggle);
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"gamma", L"beta", L"alpha"}));
    // Asks for the ascending order while the rows stand in the descending one, so a sort that did
    // take place would show. A column beyond the last leaves the rows as they are.
    table->SortByColAlphabetically(4, UI::Table::TSO_Ascending);
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"gamma", L"beta", L"alpha"})) << "no such column";
}

}  // namespace legacy_list_controls_tests
