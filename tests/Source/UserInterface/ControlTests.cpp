// The controls without a device: scroll bars, scroll views, list boxes and property rows, tables,
// context menus, framed windows, drag handles, graph nodes and tab pages, driven through
// HandleEvent, Click and the screen manager's event routing, with signals recording their calls.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/VarMulti.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

using UI::EventInfo;
using UI::InterfaceElement;

using UIKit::Place;

// Sets only the requested size, in absolute pixels. The rectangles the tests read come from a
// later layout pass, so a Place, a FlushLayout or an update of the owning control has to follow.
void SizePx(InterfaceElement& e, int w, int h) { e.Layout().size = UI::Vector_2Rel{float(w), float(h), UI::REL_AbsPx, UI::REL_AbsPx}; }

// Fields other than the position and the buttons keep their defaults. Moves and releases in a drag
// pass the buttons still held, so a release that ends a drag passes 0.
EventInfo At(int x, int y, uint32_t buttons)
{
    EventInfo info;
    info.x = x, info.y = y, info.buttons = buttons;
    return info;
}

// What the signals were called with.
std::vector<std::pair<InterfaceElement*, int>> g_calls;
// The recorders share one list, so g_calls gives the order of calls across different signals as
// well as their number. A test that connects two of them has to count both.
void RecordInt(InterfaceElement* e, int value) { g_calls.emplace_back(e, value); }
// The cast cuts the fraction off towards zero, so a position of 12.5 would be recorded as 12.
// Tests that compare the recorded value use whole positions.
void RecordFloat(InterfaceElement* e, float value) { g_calls.emplace_back(e, static_cast<int>(value)); }
void RecordPlain(InterfaceElement* e) { g_calls.emplace_back(e, 0); }
std::vector<bool> g_answers;
// Stands in for a handler that may refuse. The value -1 marks its entries apart from those of
// RecordPlain, which writes 0.
bool Answer(InterfaceElement* e, int)
{
    g_calls.emplace_back(e, -1);
    // The answer is picked by the total number of recorded calls, not by the calls to this
    // function. The entry pushed just above counts, so the subtraction cannot go below zero. With
    // answers {false, true} and one entry already in the list, this call makes two, index 1 is
    // used and the answer is true. Past the end of the list the first answer is used again; an
    // empty list means true.
    return g_answers.empty() ? true : g_answers[g_calls.size() - 1 < g_answers.size() ? g_calls.size() - 1 : 0];
}

// Gives each test empty recordings, and resets the static pointers of the screen manager and the
// context menu afterwards, because they outlive the single test.
class Controls : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        g_calls.clear();
        g_answers.clear();
    }
    // The elements a test holds as locals are already destroyed when this runs, so a mouse lock,
    // focus or focused menu still set could point at one of them. They are cleared before the base
    // fixture takes down the rest.
    void TearDown() override
    {
        UI::NewUIScreenManager::ms_mouseInputLock = nullptr;
        UI::NewUIScreenManager::ms_focusedElement = nullptr;
        UI::ContextMenu::ms_focusedContextMenu = nullptr;
        UIKit::Fixture::TearDown();
    }
};

// ---- scroll bar ----

// A vertical bar 20 pixels wide: arrows `arrow` pixels long around a track of `track` pixels,
// range 0 to 100.
std::unique_ptr<UI::NewScrollBar> Bar(float step, int arrow, int track)
{
    // The arrows get their size before the bar is placed, since the track is what they leave over:
    // with arrows of 10 and a track of 60 the bar is placed 80 high.
    auto bar = std::make_unique<UI::NewScrollBar>(nullptr, "bar");
    SizePx(*bar->IncreaseButton(), 20, arrow);
    SizePx(*bar->DecreaseButton(), 20, arrow);
    bar->SetStepSize(step);
    Place(*bar, 0, 0, 20, track + 2 * arrow);
    bar->SetRange(0.0f, 100.0f);
    // Placed a second time because the slider's size depends on the range that was set just
    // before.
    Place(*bar, 0, 0, 20, track + 2 * arrow);
    return bar;
}

// The slider's rectangle is a layout result, so it is flushed first; without that the height could
// still be the one from before the last change of step, range or page.
int SliderLength(UI::NewScrollBar& bar)
{
    bar.TrackButton()->FlushLayout();
    return bar.TrackButton()->Layout().outerRect.height;
}

// Two cases move by the full step of 5 (0 to 5, 50 to 45). The other two would overshoot and are
// held at the ends: 98 + 5 = 103 becomes 100 and 3 - 5 = -2 becomes 0.
TEST_F(Controls, TheArrowsStepAndStopAtTheEndsOfTheRange)
{
    struct Case {
        float from;
        bool down;
        float to;
    } cases[] = {{0.0f, true, 5.0f}, {98.0f, true, 100.0f}, {3.0f, false, 0.0f}, {50.0f, false, 45.0f}};
    for (const Case& c : cases) {
        auto bar = Bar(5.0f, 10, 60);
        bar->SetScrollPosition(c.from);
        UI::NewButton* arrow = c.down ? bar->IncreaseButton() : bar->DecreaseButton();
        // Click is called on the arrow itself, so neither a press nor the routing of events to the
        // arrow takes part in this test.
        arrow->Click(Vector_2i{10, 5}, UI::MouseButton{UI::MB_LeftUp, 0});
        EXPECT_EQ(bar->GetScrollPosition(), c.to) << c.from << (c.down ? " down" : " up");
    }
}

// The lower end is not a plain clamp. With a range of 10 to 100, -3 is moved up to 10 but 5 stays
// 5, so code reading the position must not assume that it is at least the minimum.
TEST_F(Controls, APositionIsHeldInsideTheRangeTheWayTheBarHoldsIt)
{
    auto bar = Bar(5.0f, 10, 60);
    bar->SetRange(10.0f, 100.0f);
    struct Case {
        float asked, held;
    } cases[] = {{-3.0f, 10.0f}, {5.0f, 5.0f}, {500.0f, 100.0f}, {40.0f, 40.0f}};
    for (const Case& c : cases) {
        bar->SetScrollPosition(c.asked);
        EXPECT_EQ(bar->GetScrollPosition(), c.held) << c.asked << ": a non-negative value below the minimum is kept";
    }
    // A maximum below the minimum is raised to it, so 10 to 5 is stored as 10 to 10. The empty
    // range then hides the slider and disables both arrows.
    bar->SetRange(10.0f, 5.0f);
    float minimum = 0.0f, maximum = 0.0f;
    bar->GetRange(minimum, maximum);
    EXPECT_EQ(minimum, 10.0f);
    EXPECT_EQ(maximum, 10.0f);
    EXPECT_FALSE(bar->TrackButton()->m_visible) << "no range: no slider";
    EXPECT_FALSE(bar->IncreaseButton()->GetEnabled());
    EXPECT_FALSE(bar->DecreaseButton()->GetEnabled());
}

// Two ways of sizing the slider. After SetStepSize and SetRange it is the track less one pixel for
// each step in the range: 60 - 100 / 5 = 40. With a step of 1 that would be 60 - 100 = -40, and
// the length is held at 1 instead.
TEST_F(Controls, TheSliderLengthFollowsTheStepOrTheVisiblePart)
{
    auto fine = Bar(1.0f, 10, 60);
    EXPECT_EQ(fine->GetTrackFrameSize(), 60);
    EXPECT_EQ(SliderLength(*fine), 1) << "60 pixels cannot show 100 steps";
    auto coarse = Bar(5.0f, 10, 60);
    EXPECT_EQ(SliderLength(*coarse), 40) << "60 - 100 / 5";
    // SmartSetup takes the content length and the visible length: the range becomes 0 to 300 - 100
    // = 200 and the page 100. The step is 1 afterwards, not 77. The slider now follows the visible
    // share, 60 * 100 / 300 = 20; the step formula would have given the minimum of 1.
    coarse->SmartSetup(300, 100, 77);
    float minimum = -1.0f, maximum = -1.0f;
    coarse->GetRange(minimum, maximum);
    EXPECT_EQ(coarse->GetStepSize(), 1.0f);
    EXPECT_EQ(minimum, 0.0f);
    EXPECT_EQ(maximum, 200.0f);
    EXPECT_EQ(coarse->GetPageSize(), 100.0f);
    EXPECT_EQ(SliderLength(*coarse), 60 * 100 / 300) << "a third of the content is visible";
}

// With a page of 20 a notch is worth 5, so 50 goes to 55 and back. The return value matters as
// much as the position: true means the bar has used the event, even when the position cannot
// change.
TEST_F(Controls, AWheelNotchMovesAQuarterPageAndIsHandledAtTheEnd)
{
    auto bar = Bar(5.0f, 10, 60);
    bar->SetPageSize(20.0f);
    bar->SetScrollPosition(50.0f);
    EXPECT_TRUE(bar->HandleEvent(UI::EV_WheelDown, At(10, 30, 0)));
    EXPECT_EQ(bar->GetScrollPosition(), 55.0f);
    EXPECT_TRUE(bar->HandleEvent(UI::EV_WheelUp, At(10, 30, 0)));
    EXPECT_EQ(bar->GetScrollPosition(), 50.0f);
    bar->SetScrollPosition(100.0f);
    EXPECT_TRUE(bar->HandleEvent(UI::EV_WheelDown, At(10, 30, 0))) << "the end of the range still takes the notch";
    EXPECT_EQ(bar->GetScrollPosition(), 100.0f);
}

// The marker "%spos" is five characters long and the number put in its place is padded with spaces
// to the same five, so the script text keeps its length: 7 becomes "7    ". The digit count limits
// the number itself: 12.5 is written whole with five digits and as 12 with three.
TEST_F(Controls, TheOnScrollTextGetsThePositionInPlaceOfItsMarker)
{
    struct Case {
        bool asFloat;
        int digits;
        float position;
        const char* logged;
    } cases[] = {{false, 16, 7.0f, "(7    )"}, {true, 5, 12.5f, "(12.5 )"}, {true, 3, 12.5f, "(12   )"}};
    for (const Case& c : cases) {
        // The log is appended to by each script that runs, so it is emptied for each case;
        // otherwise the second case would also see the first one's text.
        ClearLog();
        auto bar = Bar(5.0f, 10, 60);
        bar->m_displayLabelAsFloat = c.asFloat;
        bar->SetLabelSignificantDigits(c.digits);
        // Set after Bar has finished, so that only the SetScrollPosition below can run the text
        // and not the range and layout changes made while building.
        bar->m_onScroll = "uilog = uilog .. '(%spos)'";
        bar->SetScrollPosition(c.position);
        EXPECT_EQ(Log(), c.logged) << c.position;
    }
    ClearLog();
    auto bar = Bar(5.0f, 10, 60);
    bar->m_onScroll = "uilog = uilog .. 'no marker'";
    bar->SetScrollPosition(9.0f);
    EXPECT_EQ(Log(), "") << "a text without the marker is not run";
    // The signal does not depend on the script text: the text without a marker is still set here,
    // yet the handler is called. It is connected after the move to 9, so only the move to 15 is
    // recorded.
    bar->m_scrollSignal.Connect(&RecordFloat);
    bar->SetScrollPosition(15.0f);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], std::make_pair(static_cast<InterfaceElement*>(bar.get()), 15));
}

// A press on the bare track moves by one page of 20: y 15 lies between the upper arrow and the
// slider and gives 30, y 65 lies between the slider and the lower arrow and gives 70. Presses at
// 5, 75 and 40 fall on the arrows or the slider, which the bar's own handler leaves alone.
TEST_F(Controls, AClickOnTheTrackPagesTowardsItAndAClickOnAnArrowDoesNot)
{
    // Arrows 0..10 and 70..80; with step 5 the slider is 40 long, at 20..60 for position 50.
    struct Case {
        int y;
        float after;
    } cases[] = {{15, 30.0f}, {65, 70.0f}, {75, 50.0f}, {5, 50.0f}, {40, 50.0f}};
    for (const Case& c : cases) {
        auto bar = Bar(5.0f, 10, 60);
        bar->SetPageSize(20.0f);
        bar->SetScrollPosition(50.0f);
        // Placed again because the position was set after Bar's last layout. The slider has 60 -
        // 40 = 20 pixels of travel, so position 50 puts it 10 below the start of the track, at y
        // 20.
        Place(*bar, 0, 0, 20, 80);
        bar->TrackButton()->FlushLayout();
        // The presses below are chosen for a slider at exactly this place. If it were elsewhere
        // they would hit other parts and the results would mean nothing, so the test stops here.
        ASSERT_EQ(bar->TrackButton()->Layout().outerRect.y, 20);
        bar->HandleEvent(UI::EV_MousePressed, At(10, c.y, UI::MB_LeftDown));
        EXPECT_EQ(bar->GetScrollPosition(), c.after) << "press at y " << c.y;
    }
}

// The slider is 40 long on a track of 60, which leaves 20 pixels for a range of 100, or 5 units a
// pixel. Moving the mouse from y 15 to y 25 therefore gives 50; the distance from the press
// counts, not where on the slider it was taken.
TEST_F(Controls, DraggingTheSliderSetsThePositionAlongTheTravel)
{
    auto bar = Bar(5.0f, 10, 60);
    bar->SetScrollPosition(0.0f);
    Place(*bar, 0, 0, 20, 80);
    UI::ScrollBarTrackButton* slider = bar->TrackButton();
    slider->FlushLayout();
    slider->HandleEvent(UI::EV_MousePressed, At(10, 15, UI::MB_LeftDown));
    EXPECT_EQ(UI::NewUIScreenManager::ms_mouseInputLock, slider);
    slider->HandleEvent(UI::EV_MouseMoved, At(10, 25, UI::MB_LeftDown));
    EXPECT_EQ(bar->GetScrollPosition(), 50.0f) << "10 of 20 pixels of travel";
    // Connected after the press and the move, so the single recorded call can only come from the
    // release.
    bar->m_releaseSignal.Connect(&RecordPlain);
    slider->HandleEvent(UI::EV_MouseReleased, At(10, 25, 0));
    EXPECT_EQ(g_calls.size(), 1u);
}

// Each key is judged for itself: a bad orientation warns and leaves the bar vertical, too many
// digits are reduced to 16, a string for the step leaves 5, and the valid range beside them is
// still read as 2 to 9.
TEST_F(Controls, BadBarDescriptionsWarnAndKeepTheirDefaults)
{
    auto bar = MakeAs<UI::NewScrollBar>(
        "{ type = 'ScrollBar', name = 'odd', orientation = 'Diagonal', labelSignificantDigits = 40, stepSize = 'many', range = { 2, 9 } }");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetOrientation(), UI::SBO_Vertical);
    EXPECT_EQ(RenderKit::TracesContaining("Invalid orientation in odd style, must be Vertical or Horizontal"), 1);
    EXPECT_EQ(bar->GetLabelSignificantDigits(), 16) << "held at the label buffer's size";
    EXPECT_EQ(bar->GetStepSize(), 5.0f) << "a string is no number";
    float minimum = 0.0f, maximum = 0.0f;
    bar->GetRange(minimum, maximum);
    EXPECT_EQ(minimum, 2.0f);
    EXPECT_EQ(maximum, 9.0f);
    auto horizontal = MakeAs<UI::NewScrollBar>("{ type = 'ScrollBar', orientation = 'Horizontal' }");
    ASSERT_NE(horizontal, nullptr);
    // The orientation decides which buttons the bar makes, so a horizontal bar's increase button
    // carries a name of its own.
    EXPECT_EQ(horizontal->IncreaseButton()->GetName(), "m_btnRight");
}

// ---- scroll view ----

InterfaceElement* Child(int h)
{
    // Made without a parent, to be handed to AddChildR. Once RemoveChildR has returned it, it
    // belongs to the caller, who deletes it.
    auto* child = new UI::NewFrame(nullptr, "child");
    SizePx(*child, 50, h);
    return child;
}

// The view is 200 high. Contents of 205 are exactly five pixels too tall and still show no bar;
// 206 is the first height that does.
TEST_F(Controls, TheViewsBarShowsOnlyWhenTheContentsAreMoreThanFivePixelsTaller)
{
    for (const auto& [h, shown] : std::vector<std::pair<int, bool>>{{205, false}, {206, true}, {100, false}}) {
        UI::ScrollView view(nullptr, "view");
        Place(view, 0, 0, 100, 200);
        view.AddChildR(Child(h));
        view.UpdateScrollBars();
        EXPECT_EQ(view.VerticalBar()->m_visible, shown) << h;
        if (!shown) {
            // The false result leaves the wheel to whatever lies around the view. A list box
            // behaves differently: it takes the wheel with its bar hidden.
            EXPECT_FALSE(view.HandleEvent(UI::EV_WheelDown, At(5, 5, 0))) << "a hidden bar takes no wheel";
        }
    }
}

// The bar's range is the part that does not fit, 500 - 200 = 300, and its page is the height of
// the view. A position of 120 is used directly as the pixel offset, so the contents' top moves to
// -120.
TEST_F(Controls, TheViewsBarMovesTheContentsUpByItsPosition)
{
    UI::ScrollView view(nullptr, "view");
    Place(view, 0, 0, 100, 200);
    InterfaceElement* tall = Child(500);
    view.AddChildR(tall);
    view.UpdateScrollBars();
    float minimum = -1.0f, maximum = -1.0f;
    view.VerticalBar()->GetRange(minimum, maximum);
    EXPECT_EQ(minimum, 0.0f);
    EXPECT_EQ(maximum, 300.0f);
    EXPECT_EQ(view.VerticalBar()->GetPageSize(), 200.0f);
    view.VerticalBar()->SetScrollPosition(120.0f);
    EXPECT_EQ(view.GetVerticalOffset(), 120);
    EXPECT_EQ(tall->Layout().outerRect.y, -120);
}

// Added children become children of the contents element, in the order of the calls, each starting
// where the one above ends: 0, 50, then 50 + 30 = 80.
TEST_F(Controls, ChildrenStackInTheContentsAndTheHorizontalBarLeavesThem)
{
    UI::ScrollView view(nullptr, "view");
    Place(view, 0, 0, 100, 200);
    std::vector<InterfaceElement*> children = {Child(50), Child(30), Child(40)};
    for (InterfaceElement* c : children)
        view.AddChildR(c);
    view.UpdateScrollBars();
    EXPECT_EQ(view.Contents()->GetChildren(), children);
    const int expectedY[] = {0, 50, 80};
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->Layout().outerRect.y, expectedY[i]) << i;
    // The left edge is noted before the horizontal bar is enabled, so the check below covers both
    // enabling it and moving it to 40.
    const int x = children[0]->Layout().outerRect.x;
    view.EnableHorizontalScrollbar(true);
    view.HorizontalBar()->SetRange(0.0f, 100.0f);
    view.HorizontalBar()->SetScrollPosition(40.0f);
    EXPECT_EQ(children[0]->Layout().outerRect.x, x);
    // RemoveChildR on the view finds the child although its parent is the contents element, and
    // returns it without destroying it, so the delete that follows is needed.
    EXPECT_EQ(view.RemoveChildR(children[1]), children[1]);
    delete children[1];
    EXPECT_EQ(view.Contents()->GetChildren().size(), 2u);
}

// ---- list box ----

struct Tracked : UI::ListBoxItem {
    explicit Tracked(bool* gone) : UI::ListBoxItem("tracked"), gone(gone) { SizePx(*this, 100, 30); }
    // Writes through the pointer when the item is destroyed, so the flag has to live at least as
    // long as the item.
    ~Tracked() override { *gone = true; }
    bool* gone;
};

// Ten items of the default height make 300 pixels, which in a list 100 high gives a scroll range
// of 200; the scrolling tests count on these numbers.
UI::ListBoxItem* Item(int h = 30)
{
    auto* item = new UI::TextListBoxItem("item", L"text");
    SizePx(*item, 100, h);
    return item;
}

// The list owns its items: inserting a fourth with a limit of three destroys the oldest. Pointers
// to items kept outside the list can therefore be ended by a later insertion, and indices kept
// outside it move.
TEST_F(Controls, AFullListDropsItsFirstItemAndRenumbersTheRest)
{
    UI::NewListBox list(nullptr, "list");
    Place(list, 0, 0, 200, 100);
    list.m_maxItems = 3;
    bool firstGone = false;
    list.InsertListBoxItem(new Tracked(&firstGone), true);
    UI::ListBoxItem* second = Item();
    UI::ListBoxItem* third = Item();
    list.InsertListBoxItem(second, true);
    list.InsertListBoxItem(third, true);
    UI::ListBoxItem* fourth = Item();
    list.InsertListBoxItem(fourth, true);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.Items(), (std::vector<UI::ListBoxItem*>{second, third, fourth}));
    // Each item stores its own index, which must be kept equal to its place in the list. After the
    // first item goes, the second has to read 0 instead of 1.
    EXPECT_EQ(second->m_index, 0);
    EXPECT_EQ(third->m_index, 1);
    EXPECT_EQ(fourth->m_index, 2);
    // Indices on either side of the valid 0 to 2 give null, so callers can pass -1 for "nothing
    // selected" but must check the result.
    EXPECT_EQ(list.GetListBoxItem(-1), nullptr);
    EXPECT_EQ(list.GetListBoxItem(3), nullptr);
    EXPECT_EQ(list.GetListBoxItem(2), fourth);
}

TEST_F(Controls, SelectionSingleMultiAndUnselectable)
{
    struct Step {
        int select;
        std::vector<bool> selected;
        int index;
    };
    // Single selection replaces the old item, and selecting it again keeps it. Multiple selection
    // toggles: choosing item 1 twice deselects it, and the selected index then reads 0 although
    // item 2 is the one still selected, so IsSelected is what tells the state there. An
    // unselectable item is not marked and the former selection is gone, but the index still
    // becomes 2.
    struct Case {
        bool multi;
        bool thirdSelectable;
        std::vector<Step> steps;
    } cases[] = {
        {false, true, {{1, {false, true, false}, 1}, {2, {false, false, true}, 2}, {2, {false, false, true}, 2}}},
        {true, true, {{1, {false, true, false}, 1}, {2, {false, true, true}, 2}, {1, {false, false, true}, 0}}},
        {false, false, {{2, {false, false, false}, 2}, {0, {true, false, false}, 0}}},
    };
    for (const Case& c : cases) {
        UI::NewListBox list(nullptr, "list");
        Place(list, 0, 0, 200, 100);
        list.m_multiSelect = c.multi;
        list.m_itemSelectedSignal.Connect(&RecordInt);
        for (int i = 0; i < 3; ++i)
            list.InsertListBoxItem(Item(), true);
        // Set before the first selection, so that the steps meet the item in its final state.
        list.GetListBoxItem(2)->m_selectable = c.thirdSelectable;
        // The checks below expect one entry per step, counted from zero, so anything recorded for
        // the previous list has to go.
        g_calls.clear();
        for (size_t s = 0; s < c.steps.size(); ++s) {
            list.SelectItem(c.steps[s].select);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(list.IsSelected(i), c.steps[s].selected[static_cast<size_t>(i)]) << "step " << s << " item " << i;
            EXPECT_EQ(list.GetSelectedIndex(), c.steps[s].index) << "step " << s;
            // This has to be an ASSERT, because the next line reads g_calls[s] and would run past
            // the end if no handler had been called.
            ASSERT_EQ(g_calls.size(), s + 1) << "the handlers run on every selection, reselection included";
            EXPECT_EQ(g_calls[s], std::make_pair(static_cast<InterfaceElement*>(&list), c.steps[s].select));
        }
        g_calls.clear();
        list.SelectItem(7);
        EXPECT_TRUE(g_calls.empty()) << "no item has index 7";
    }
}

// The click on the item reaches the list, which selects it and runs the text with %c1 replaced by
// the item's custom data. The number is 2 to the power of 32, which would turn into 0 if it were
// cut to 32 bits on the way.
TEST_F(Controls, AClickOnAnItemSelectsItAndRunsTheTextWithItsCustomData)
{
    UI::NewListBox list(nullptr, "list");
    Place(list, 0, 0, 200, 100);
    list.m_onItemSelect = "uilog = uilog .. '%c1;'";
    UI::ListBoxItem* item = Item();
    item->m_customData = 4294967296ull;
    list.InsertListBoxItem(Item(), true);
    list.InsertListBoxItem(item, true);
    item->Click(Vector_2i{5, 40}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(Log(), "4294967296;");
    EXPECT_TRUE(item->IsSelected());
    EXPECT_TRUE(item->IsPressed()) << "a selected item looks pressed";
}

// Ten items give a range of 300 - 100 = 200 and the eleventh raises it to 230. With hugging on and
// the bar at the old end, the position follows to 230. In the second round hugging is off and the
// bar is at 90, where it must stay in spite of the longer range.
TEST_F(Controls, HugBottomKeepsTheEndAndOtherPositionsStay)
{
    for (bool hug : {true, false}) {
        UI::NewListBox list(nullptr, "list");
        Place(list, 0, 0, 200, 100);
        list.m_hugBottom = hug;
        for (int i = 0; i < 10; ++i)
            list.InsertListBoxItem(Item(), true);
        float minimum = 0.0f, maximum = 0.0f;
        list.ScrollBar()->GetRange(minimum, maximum);
        ASSERT_EQ(maximum, 200.0f);
        list.ScrollBar()->SetScrollPosition(hug ? 200.0f : 90.0f);
        list.InsertListBoxItem(Item(), true);
        list.ScrollBar()->GetRange(minimum, maximum);
        EXPECT_EQ(maximum, 230.0f);
        EXPECT_EQ(list.ScrollBar()->GetScrollPosition(), hug ? 230.0f : 90.0f) << (hug ? "hugging" : "scrolled elsewhere");
        // The offset of the contents has to agree with the bar after the insertion; a bar that
        // moved alone would show the wrong items.
        EXPECT_EQ(list.GetVerticalOffset(), hug ? 230 : 90);
    }
}

// One item of 30 fits into 100, so there is nothing to scroll and the offset stays 0. The wheel
// still counts as handled, so it does not go on to an element around the list.
TEST_F(Controls, AListThatFitsHidesItsBarYetTakesTheWheel)
{
    UI::NewListBox list(nullptr, "list");
    Place(list, 0, 0, 200, 100);
    list.InsertListBoxItem(Item(), true);
    EXPECT_FALSE(list.ScrollBar()->m_visible);
    EXPECT_TRUE(list.HandleEvent(UI::EV_WheelDown, At(5, 5, 0)));
    EXPECT_EQ(list.GetVerticalOffset(), 0);
}

// While the flag is set, insertions leave the layout to the caller, who must call RunListBoxLayout
// once the batch is complete. That call also clears the flag, so a later batch has to set it
// again.
TEST_F(Controls, DeferredInsertionLaysTheListOutOnce)
{
    UI::NewListBox list(nullptr, "list");
    Place(list, 0, 0, 200, 100);
    list.m_layoutDeferred = true;
    for (int i = 0; i < 10; ++i)
        list.InsertListBoxItem(Item(), true);
    EXPECT_TRUE(list.m_layoutDeferred);
    list.RunListBoxLayout();
    EXPECT_FALSE(list.m_layoutDeferred);
    float minimum = 0.0f, maximum = 0.0f;
    list.ScrollBar()->GetRange(minimum, maximum);
    EXPECT_EQ(maximum, 200.0f);
    EXPECT_TRUE(list.ScrollBar()->m_visible);
}

// Entry 2 is a string and entry 3 is of a type that is no list item; both are passed over without
// ending the loading. The remaining entries close up, so entry 4 of the description becomes item
// 1. With selected = 1 it is item 0 that ends up selected: descriptions count from one, the code
// from zero.
TEST_F(Controls, ListDescriptionsLoadItemsAndSkipOthers)
{
    auto list = MakeAs<UI::NewListBox>(
        "{ type = 'ListBox', maxItems = 5, multiSelect = 1, onItemSelect = 'x = 1', "
        "  [1] = { type = 'TextListBoxItem', text = 'one' }, [2] = 'not a table', [3] = { type = 'Frame' }, "
        "  [4] = { type = 'ListBoxItem', selectable = 0 }, selected = 1 }");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_TRUE(list->IsSelected(0));
    EXPECT_FALSE(list->GetListBoxItem(1)->m_selectable);
    EXPECT_TRUE(list->m_multiSelect);
    EXPECT_EQ(list->m_maxItems, 5);
}

// A property whose value the test changes directly, to see when the row reads it again.
struct FixedProperty : UI::PropertyGridProperty {
    std::string value;
    VarMulti GetValue() const override
    {
        VarMulti v;
        v.SetString(value);
        return v;
    }
};

// The row finds its label and its editor by the names given in its description. On each update it
// copies the property's value into the editor, except while the editor has the focus; otherwise
// the next update would overwrite half-typed input.
TEST_F(Controls, APropertyRowKeepsWhatTheUserTypesWhileItsEditorHasTheFocus)
{
    auto row = MakeAs<UI::PropertyGridListBoxItem>(
        "{ type = 'PropertyGridListBoxItem', ValueEditor = 'ed', NameLabel = 'lbl', "
        "  [1] = { type = 'TextLabel', name = 'lbl' }, [2] = { type = 'TextInput', name = 'ed' } }");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_valueEditor, nullptr);
    EXPECT_EQ(row->m_nameLabel, row->FindNamedElement("lbl"));
    FixedProperty property;
    property.value = "42";
    row->m_property = &property;
    row->HandleEvent(UI::EV_Update, EventInfo{});
    EXPECT_EQ(row->m_valueEditor->Text().GetText(), L"42");
    // The focus is set straight on the static pointer, which is what the row compares with its
    // editor. No input events are needed for it.
    UI::NewUIScreenManager::ms_focusedElement = row->m_valueEditor;
    row->m_valueEditor->SetText(L"4", true);
    property.value = "43";
    row->HandleEvent(UI::EV_Update, EventInfo{});
    EXPECT_EQ(row->m_valueEditor->Text().GetText(), L"4") << "the user's typing stays";
    // Losing the focus writes nothing by itself. The next update finds the editor free again and
    // shows the property's value, 43, in place of the typed 4.
    UI::NewUIScreenManager::ms_focusedElement = nullptr;
    row->HandleEvent(UI::EV_Update, EventInfo{});
    EXPECT_EQ(row->m_valueEditor->Text().GetText(), L"43");
}

// AsString returns true for all five kinds, but for an integer it leaves the output as it was. A
// caller cannot tell this from the result, so the output should hold something sensible before the
// call.
TEST_F(Controls, PropertyValuesAsText)
{
    struct Case {
        VarMulti value;
        std::string text;
    };
    std::vector<Case> cases(5);
    cases[0].value.SetFloat(1.5f), cases[0].text = "1.500000";
    cases[1].value.SetBool(false), cases[1].text = "false";
    cases[2].value.SetString("abc"), cases[2].text = "abc";
    // The packed colour is written from its lowest byte up: 0x04030201 gives 1, 2, 3 and 4.
    cases[3].value.SetPackedColour(0x04030201u), cases[3].text = "1 2 3 4";
    cases[4].value.SetInt(5), cases[4].text = "unchanged";
    for (const Case& c : cases) {
        // Filled beforehand so that an output that was never written can be told from one that was
        // written empty.
        std::string text = "unchanged";
        EXPECT_TRUE(c.value.AsString(text));
        EXPECT_EQ(text, c.text);
    }
}

// ---- table ----

const char* kSortTable =
    "{ type = 'Table', defaultRowColor = { 1, 2, 3, 255 }, selectedRowColor = { 200, 100, 50, 255 }, "
    "  Columns = { { width = 0.5 } }, "
    "  Rows = { { Cells = { { type = 'TextTabelCell', [1] = { type = 'TextLabel', name = 'lblDefaultCell', text = 'b' } } } }, "
    "           { Cells = { { type = 'TextTabelCell', [1] = { type = 'TextLabel', name = 'lblDefaultCell', text = 'a' } } } }, "
    "           { Cells = { { type = 'TextTabelCell', [1] = { type = 'TextLabel', name = 'lblDefaultCell', text = 'c' } } } }, "
    "           { Cells = { { type = 'TextTableCell', [1] = { type = 'TextLabel', name = 'lblDefaultCell', text = 'z' } } } } } }";

// The text of the row's first cell's "lblDefaultCell" label, "-" when the cell is not a text cell.
std::wstring CellText(UI::Table& table, unsigned int row)
{
    // The row itself must exist, because GetRow gives null past the last row and the result is
    // used at once. The cell's type and the label are both checked.
    auto* cell = dynamic_cast<UI::TextTableCell*>(table.GetRow(row)->GetCellAt(0));
    auto* label = cell != nullptr ? dynamic_cast<UI::NewTextLabel*>(cell->FindNamedElement("lblDefaultCell")) : nullptr;
    return label != nullptr ? label->Text().GetText() : L"-";
}

// The click goes to the row's frame and comes back to the table, which recolours the old and the
// new row and then calls the handlers. SelectRow does the same recolouring without the handlers,
// so a handler may call it without being called again.
TEST_F(Controls, AClickSelectsARowRecoloursTheOldOneAndCallsTheHandlersOnce)
{
    auto table = MakeAs<UI::Table>("{ type = 'Table', rows = 3, columns = 2, defaultRowColor = { 1, 2, 3, 255 }, selectedRowColor = { 200, 100, 50, 255 } }");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 3u);
    table->m_rowSelectedSignal.Connect(&RecordPlain);
    const Color_4b selected{200, 100, 50, 255}, normal{1, 2, 3, 255};
    table->GetRow(1)->Frame()->HandleEvent(UI::EV_MouseClicked, At(5, 5, UI::MB_LeftUp));
    EXPECT_EQ(table->GetSelectedIndex(), 1);
    EXPECT_EQ(table->GetRow(1)->Frame()->m_backgroundColor, selected);
    EXPECT_EQ(g_calls.size(), 1u);
    table->GetRow(2)->Frame()->HandleEvent(UI::EV_MouseClicked, At(5, 5, UI::MB_LeftUp));
    EXPECT_EQ(table->GetSelectedIndex(), 2);
    EXPECT_EQ(table->GetRow(1)->Frame()->m_backgroundColor, normal);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_TRUE(table->SelectRow(0));
    EXPECT_EQ(table->GetRow(2)->Frame()->m_backgroundColor, normal);
    EXPECT_EQ(g_calls.size(), 2u) << "selecting in code calls no handler";
    // There are three rows, so 3 is the first bad index. It is refused with false instead of being
    // held at the last row.
    EXPECT_FALSE(table->SelectRow(3));
    EXPECT_EQ(table->GetRow(3), nullptr);
}

// The unknown cell type is reported once and not for each of the 3 * 2 = 6 cells made from it. The
// cells are still created, as plain ones, so the grid has its full size.
TEST_F(Controls, ADescriptionOfRowsAndColumnsMakesTheGrid)
{
    auto table = MakeAs<UI::Table>("{ type = 'Table', rows = 3, columns = 2, DefaultCell = { type = 'Bogus' } }");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RenderKit::TracesContaining("Invalid table cell type Bogus"), 1);
    EXPECT_EQ(table->GetRowCount(), 3u);
    EXPECT_EQ(table->GetColumnCount(), 2u);
    for (unsigned int r = 0; r < 3; ++r) {
        EXPECT_EQ(table->GetRow(r)->CellCount(), 2u);
        UI::TableCell* cell = table->GetRow(r)->GetCellAt(1);
        EXPECT_NE(cell, nullptr);
        EXPECT_EQ(dynamic_cast<UI::TextTableCell*>(cell), nullptr) << "a plain cell";
        EXPECT_NE(table->GetRow(r)->Title(), nullptr);
    }
    EXPECT_EQ(table->GetRow(0)->GetCellAt(2), nullptr);
}

// The description spells the working cell type "TextTabelCell". Data written for the table depends
// on that spelling, so it cannot be changed on its own; the regular spelling in the last row makes
// no text cell.
TEST_F(Controls, TextCellsAreMadeByTheirOldNameAndSortBothWays)
{
    auto table = MakeAs<UI::Table>(kSortTable);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 4u);
    EXPECT_EQ(CellText(*table, 3), L"-") << "\"TextTableCell\" is skipped: the row keeps a plain cell";
    // The fourth row has no text to compare, so it is removed and the sorting sees only b, a and
    // c.
    table->RemoveRow(3);
    table->SortByColAlphabetically(0, UI::Table::TSO_Toggle);
    EXPECT_EQ(CellText(*table, 0) + CellText(*table, 1) + CellText(*table, 2), L"abc");
    // The toggle keeps its direction between calls: the first sorts upwards, the second downwards.
    table->SortByColAlphabetically(0, UI::Table::TSO_Toggle);
    EXPECT_EQ(CellText(*table, 0) + CellText(*table, 1) + CellText(*table, 2), L"cba");
    // Sorting has to reorder two things, the table's rows and the children of the scrolled
    // contents. If only the rows moved, the screen would still show the old order and row indices
    // would no longer match what is drawn.
    EXPECT_EQ(table->Contents()->Contents()->GetChildren()[0], table->GetRow(0)->Frame()) << "drawn in the sorted order";
}

// Removing the selected row clears the selection, removing one above moves the index from 2 to 1
// so that it stays on the same row, and removing one below changes nothing. Row 9 of 4 is refused
// and the selection stays.
TEST_F(Controls, RemovingRowsMovesOrClearsTheSelection)
{
    struct Case {
        int selected;
        unsigned int removed;
        int after;
    } cases[] = {{2, 2, -1}, {2, 0, 1}, {1, 3, 1}, {2, 9, 2}};
    for (const Case& c : cases) {
        auto table = MakeAs<UI::Table>("{ type = 'Table', rows = 4, columns = 1 }");
        ASSERT_NE(table, nullptr);
        table->SelectRow(static_cast<unsigned int>(c.selected));
        EXPECT_EQ(table->RemoveRow(c.removed), c.removed < 4);
        EXPECT_EQ(table->GetSelectedIndex(), c.after) << c.selected << " " << c.removed;
    }
}

// The copy gets rows and cells of its own, but its row frames are not connected to the copied
// table, so a click selects nothing and calls no handler.
TEST_F(Controls, RowsOfACopiedTableDoNotAnswerClicks)
{
    auto table = MakeAs<UI::Table>(kSortTable);
    ASSERT_NE(table, nullptr);
    std::unique_ptr<InterfaceElement> copy(table->clone());
    // A cast to a reference throws when the type is wrong, so a clone of another type fails the
    // test without a separate null check.
    auto& copied = dynamic_cast<UI::Table&>(*copy);
    ASSERT_EQ(copied.GetRowCount(), 4u);
    EXPECT_EQ(CellText(copied, 1), L"a");
    copied.m_rowSelectedSignal.Connect(&RecordPlain);
    copied.GetRow(1)->Frame()->HandleEvent(UI::EV_MouseClicked, At(5, 5, UI::MB_LeftUp));
    EXPECT_EQ(copied.GetSelectedIndex(), -1);
    EXPECT_TRUE(g_calls.empty());
    // The original is destroyed before the copy's text is read again, so a label shared between
    // the two would be noticed.
    table.reset();
    EXPECT_EQ(CellText(copied, 0), L"b") << "the copy's cells are its own";
}

// ---- menus ----

const char* kMenu =
    "{ type = 'ContextMenu', name = 'menu', onOpening = 'uilog = uilog .. \"open;\"', contextItemFrame = { type = 'Frame' }, "
    "  [1] = { type = 'ContextMenuItem', name = 'a' }, [2] = { type = 'ContextMenuItem', name = 'b', "
    "          [1] = { type = 'ContextMenuItem', name = 'inner' } }, "
    "  [4] = { type = 'ContextMenuItem', name = 'd' } }";

// The order is part of the behaviour: the element's own click text runs first, then the menu's
// opening text, which can therefore rely on what the click has set up. The menu remembers the
// element it was opened for, and its item frame is placed at the click.
TEST_F(Controls, ARightClickRunsTheClickTextAndOpensTheMenuAtTheClick)
{
    auto menu = MakeAs<UI::ContextMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    // Items are read by counting up from 1 and the reading ends at the first gap. Entry 4 is lost
    // because entry 3 is missing, so numbering in a description has to be unbroken.
    EXPECT_EQ(menu->Items().size(), 2u) << "entries 1, 2 and 4: only 1 and 2";
    EXPECT_FALSE(menu->m_visible);
    menu->m_openingSignal.Connect(&RecordPlain);
    UI::NewFrame source(nullptr, "source");
    source.SetHandlerText(UI::HT_OnMouseClicked, "uilog = uilog .. 'clicked;'");
    source.SetContextMenu(menu.get());
    source.HandleEvent(UI::EV_MouseClicked, At(120, 80, UI::MB_RightUp));
    EXPECT_EQ(Log(), "clicked;open;");
    EXPECT_TRUE(menu->m_visible);
    EXPECT_EQ(menu->SourceElement(), &source);
    EXPECT_EQ(menu->ItemFrame()->Layout().position.x, 120.0f);
    EXPECT_EQ(menu->ItemFrame()->Layout().position.y, 80.0f);
    EXPECT_EQ(UI::NewUIScreenManager::i()->GetTopLevelElement(), menu.get());
    EXPECT_EQ(UI::ContextMenu::ms_focusedContextMenu, menu.get());
    ClearLog();
    UI::ContextMenuEventArgs again;
    again.x = 300, again.y = 300;
    EXPECT_FALSE(menu->Show(&again));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(g_calls.size(), 1u) << "a visible menu does not open again";
    EXPECT_EQ(menu->ItemFrame()->Layout().position.x, 120.0f);
    // The manager still holds the menu as its top-level element. It is cleared here because the
    // menu is destroyed at the end of the test.
    UI::NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{});
}

// Clicking an item with entries of its own opens its submenu as a child of the menu and moves the
// menu focus there. Hide(false) closes that submenu alone and gives the focus back to its parent.
// Hide(true) closes the parents too and clears the top-level element.
TEST_F(Controls, SubMenusCloseAloneOrWithTheirChain)
{
    auto menu = MakeAs<UI::ContextMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    UI::ContextMenuEventArgs args;
    args.x = 10, args.y = 10, args.makeTopLevel = true;
    ASSERT_TRUE(menu->Show(&args));
    UI::ContextMenuItem* withSub = menu->Items()[1];
    ASSERT_NE(withSub->SubMenu(), nullptr);
    withSub->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    UI::ContextMenu* sub = withSub->SubMenu();
    EXPECT_TRUE(sub->m_visible);
    EXPECT_EQ(sub->GetParent(), menu.get());
    EXPECT_EQ(sub->m_parentMenu, menu.get());
    EXPECT_EQ(UI::ContextMenu::ms_focusedContextMenu, sub);
    sub->Hide(false);
    EXPECT_TRUE(menu->m_visible);
    EXPECT_EQ(UI::ContextMenu::ms_focusedContextMenu, menu.get());
    EXPECT_EQ(manager->GetTopLevelElement(), menu.get());
    withSub->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    sub->Hide(true);
    EXPECT_FALSE(sub->m_visible);
    EXPECT_FALSE(menu->m_visible);
    EXPECT_EQ(manager->GetTopLevelElement(), nullptr);
    // The same Hide(true) called on the root menu itself does not clear the top-level element.
    // Whoever closes a root menu this way has to do it, as the last line does.
    ASSERT_TRUE(menu->Show(&args));
    menu->Hide(true);
    EXPECT_EQ(manager->GetTopLevelElement(), menu.get()) << "a root menu leaves the top-level element";
    manager->SetTopLevelElement(nullptr, Vector_2i{});
}

// A menu is full of pointers between its parts: the frame's parent, each item's parent and each
// item's menu. All have to lead into the copy, and the original is destroyed first so that none of
// them can still lead to it.
TEST_F(Controls, ACopiedMenuUsesItsOwnItemsAndFrame)
{
    auto menu = MakeAs<UI::ContextMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    std::unique_ptr<InterfaceElement> copy(menu->clone());
    menu.reset();
    auto& copied = dynamic_cast<UI::ContextMenu&>(*copy);
    ASSERT_NE(copied.ItemFrame(), nullptr);
    EXPECT_EQ(copied.ItemFrame()->GetParent(), &copied);
    ASSERT_EQ(copied.Items().size(), 2u);
    for (UI::ContextMenuItem* item : copied.Items()) {
        EXPECT_EQ(item->GetParent(), copied.ItemFrame());
        EXPECT_EQ(item->m_menu, &copied);
    }
    UI::ContextMenuEventArgs args;
    args.x = 50, args.y = 60;
    ASSERT_TRUE(copied.Show(&args));
    EXPECT_EQ(copied.ItemFrame()->Layout().position.x, 50.0f);
    copied.Items()[1]->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    ASSERT_NE(copied.Items()[1]->SubMenu(), nullptr);
    EXPECT_EQ(copied.Items()[1]->SubMenu()->m_parentMenu, &copied);
    copied.Hide(true);
}

// The target lies outside the handle, so the clone cannot know which element is meant in its new
// place. It drops the pointer and keeps the name. Only a handle that drags itself is certain of
// its target, and its copy points at the copy.
TEST_F(Controls, ACopiedHandleFindsWhatItDragsItself)
{
    UI::NewFrame root(nullptr, "root");
    auto* target = new UI::NewFrame(&root, "target");
    auto* handle = new UI::NewDragHandle(&root, "handle");
    handle->m_elementToDrag = target;
    handle->m_elementToDragName = "target";
    std::unique_ptr<InterfaceElement> copy(handle->clone());
    auto& copied = dynamic_cast<UI::NewDragHandle&>(*copy);
    EXPECT_EQ(copied.m_elementToDrag, nullptr) << "looked up again by name at its first press";
    EXPECT_EQ(copied.m_elementToDragName, "target");
    handle->m_elementToDrag = handle;
    std::unique_ptr<InterfaceElement> self(handle->clone());
    EXPECT_EQ(dynamic_cast<UI::NewDragHandle&>(*self).m_elementToDrag, self.get()) << "a handle that drags itself";
}

TEST_F(Controls, ForcedFillGivesEveryItemTheWidestWidth)
{
    auto menu = MakeAs<UI::ContextMenu>(
        "{ type = 'ContextMenu', forceSubItemFill = 1, contextItemFrame = { type = 'Frame' }, "
        "  [1] = { type = 'ContextMenuItem' }, [2] = { type = 'ContextMenuItem' }, [3] = { type = 'ContextMenuItem' } }");
    ASSERT_NE(menu, nullptr);
    const int widths[] = {80, 120, 100};
    for (size_t i = 0; i < 3; ++i)
        SizePx(*menu->Items()[i], widths[i], 20);
    // The item widths are set before this, and Show comes after it; the widest, 120, is what each
    // item is expected to have once the menu has been shown.
    Place(*menu, 0, 0, UIKit::kW, UIKit::kH);
    UI::ContextMenuEventArgs args;
    ASSERT_TRUE(menu->Show(&args));
    for (UI::ContextMenuItem* item : menu->Items())
        EXPECT_EQ(item->Layout().outerRect.width, 120);
}

// The press and the release are told apart: the press leaves the menu open, the release closes it
// and clears the top-level element. Neither counts as handled, so both calls return false.
TEST_F(Controls, AReleaseOutsideTheTopLevelMenuClosesIt)
{
    auto menu = MakeAs<UI::ContextMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    menu->m_eventOpaque = false;
    Place(*menu, 0, 0, UIKit::kW, UIKit::kH);
    UI::ContextMenuEventArgs args;
    args.x = 10, args.y = 10, args.makeTopLevel = true;
    ASSERT_TRUE(menu->Show(&args));
    // The point 320, 320 lies in this frame, well away from the menu opened at 10, 10.
    UI::NewFrame elsewhere(nullptr, "elsewhere");
    Place(elsewhere, 300, 300, 50, 50);
    EventInfo press = At(320, 320, UI::MB_LeftDown);
    EXPECT_FALSE(UI::NewUIScreenManager::i()->BubbleEvent(UI::EV_MousePressed, press, nullptr, &elsewhere));
    EXPECT_TRUE(menu->m_visible) << "a press outside is not handled; the frame's input closes the menu";
    EventInfo release = At(320, 320, UI::MB_LeftUp);
    EXPECT_FALSE(UI::NewUIScreenManager::i()->BubbleEvent(UI::EV_MouseReleased, release, nullptr, &elsewhere));
    EXPECT_FALSE(menu->m_visible);
    EXPECT_EQ(UI::NewUIScreenManager::i()->GetTopLevelElement(), nullptr);
}

// ---- windows, handles, nodes, pages ----

const char* kWindowTemplate =
    "WindowTemplate = { HasCloseButton = 1, TitleTextName = 'title', CloseButtonName = 'close', DragItemName = 'drag', "
    "  ContentAreaName = 'content', "
    "  [1] = { type = 'TextLabel', name = 'title' }, [2] = { type = 'Button', name = 'close', visible = 0 }, "
    "  [3] = { type = 'DragHandle', name = 'drag' }, [4] = { type = 'Frame', name = 'content' } }";

// The template and the window's own keys stand side by side in one table. Empty keys leave a comma
// before the closing brace, which Lua accepts.
std::string Window(const std::string& keys) { return "{ type = 'NxWindow', name = 'win', " + std::string(kWindowTemplate) + ", " + keys + " }"; }

// Closing asks first: the closing text runs and the closing signal may refuse. Only when it agrees
// does the closed text run and the window become hidden and disabled. A refusal must leave the
// window both visible and enabled.
TEST_F(Controls, OneClickOnTheCloseButtonClosesOnceAndAVetoKeepsTheWindow)
{
    auto window = MakeAs<UI::NXWindow>(Window("HasCloseButton = 1, TitleText = 'Fleet', onClosing = 'uilog = uilog .. \"closing;\"', "
                                              "onClosed = 'uilog = uilog .. \"closed;\"', [1] = { type = 'Frame', name = 'mine' }"));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->CloseButton(), nullptr);
    EXPECT_TRUE(window->CloseButton()->m_visible);
    EXPECT_EQ(std::wstring(window->GetTitleText()), L"Fleet");
    EXPECT_EQ(window->FindNamedElement("mine")->GetParent(), window->ContentArea()) << "the window's own children";
    window->m_closedSignal.Connect(&RecordPlain);
    g_answers = {false};
    window->m_closingSignal.Connect(&Answer);
    window->CloseButton()->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(Log(), "closing;");
    EXPECT_TRUE(window->m_visible);
    EXPECT_TRUE(window->GetEnabled());
    EXPECT_EQ(g_calls.size(), 1u) << "asked once; the closed signal not called";
    // Two answers are needed because the first click's entry is still in g_calls. The second
    // question is entry 1 and gets true; a list holding only true would work as well, since Answer
    // falls back to the first.
    g_answers = {false, true};
    ClearLog();
    window->CloseButton()->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(Log(), "closing;closed;") << "the template and the window set the button: one close per click";
    EXPECT_FALSE(window->m_visible);
    EXPECT_FALSE(window->GetEnabled());
}

// With DisablesParentScreenOnClose set, Close turns off the whole screen and leaves the window
// visible and enabled within it. Code that asks whether such a window is closed has to look at the
// screen.
TEST_F(Controls, AWindowThatDisablesItsScreenDeactivatesItInsteadOfHiding)
{
    Write("ui/win.lua", "Win = { [1] = " + Window("DisablesParentScreenOnClose = 1") + " }");
    UI::NewUIScreenManager::Create();
    UI::NewUIScreen screen("Win");
    ASSERT_TRUE(screen.Load("data:ui/win.lua", "Win", true));
    UI::NewUIScreenManager::i()->ActivateScreen(&screen, UI::ST_Add);
    UI::NewUIScreenManager::i()->Flush();
    auto* window = dynamic_cast<UI::NXWindow*>(screen.FindNamedElement("win"));
    ASSERT_NE(window, nullptr);
    window->Close();
    EXPECT_FALSE(screen.IsActive());
    EXPECT_TRUE(window->m_visible);
    EXPECT_TRUE(window->GetEnabled());
}

// The template says nothing about dragging, so without the key the handle is disabled. It is tied
// to the window in each case, so the key decides only whether it answers.
TEST_F(Controls, TheDragItemIsEnabledOnlyWhenSomeLevelAllowsDragging)
{
    struct Case {
        std::string keys;
        bool enabled;
    } cases[] = {{"", false}, {"AllowDrag = 1", true}, {"AllowDrag = 0", false}};
    for (const Case& c : cases) {
        auto window = MakeAs<UI::NXWindow>(Window(c.keys));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->DragItem(), nullptr);
        EXPECT_EQ(window->DragItem()->GetEnabled(), c.enabled) << c.keys;
        EXPECT_EQ(window->DragItem()->DraggedElement(), window.get());
    }
    // The name is found, but the element has the wrong type, so it is left unused with a warning
    // instead of being treated as a handle.
    auto odd = MakeAs<UI::NXWindow>("{ type = 'NxWindow', WindowTemplate = { DragItemName = 'f', [1] = { type = 'Frame', name = 'f' } } }");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->DragItem(), nullptr) << "a frame is no drag handle";
    EXPECT_EQ(RenderKit::TracesContaining("is not a drag handle"), 1);
}

// The close button, drag handle and title of the copy must be found again among the copy's own
// children. The original is gone before they are used, so the click at the end closes the copy and
// runs the copied text.
TEST_F(Controls, ACopiedWindowUsesItsOwnParts)
{
    auto window = MakeAs<UI::NXWindow>(Window("AllowDrag = 1, onClosed = 'uilog = uilog .. \"closed;\"'"));
    ASSERT_NE(window, nullptr);
    std::unique_ptr<InterfaceElement> copy(window->clone());
    auto& copied = dynamic_cast<UI::NXWindow&>(*copy);
    window.reset();
    ASSERT_NE(copied.CloseButton(), nullptr);
    EXPECT_EQ(copied.CloseButton()->GetParent(), &copied);
    EXPECT_EQ(copied.DragItem()->DraggedElement(), &copied);
    EXPECT_EQ(copied.TitleLabel()->GetParent(), &copied);
    copied.CloseButton()->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(Log(), "closed;");
    EXPECT_FALSE(copied.m_visible);
}

// Each part is optional, and a name that is no string counts as no match too. The accessors then
// return null, setting a title does nothing, the window's own children go straight into the
// window, and Close works without a button.
TEST_F(Controls, PartNamesThatMatchNothingLeaveTheWindowWithoutThem)
{
    auto window = MakeAs<UI::NXWindow>(
        "{ type = 'NxWindow', WindowTemplate = { CloseButtonName = 'none', TitleTextName = 'none', ContentAreaName = 7, "
        "  DragItemName = 'none', MenuStripContainerName = 'none', HasCloseButton = 1, [1] = { type = 'Frame', name = 'f' } }, "
        "  TitleText = 'lost', MenuStripName = 'f', [1] = { type = 'Frame', name = 'mine' } }");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CloseButton(), nullptr);
    EXPECT_EQ(window->GetTitleText(), nullptr);
    window->SetTitleText(L"ignored", true);
    EXPECT_EQ(window->ContentArea(), nullptr);
    EXPECT_EQ(window->FindNamedElement("mine")->GetParent(), window.get()) << "without a content area: the window";
    window->Close();
    EXPECT_FALSE(window->m_visible);
}

// The text is cut without the load failing: of 3000 characters the first 1023 remain, for list
// items and tab pages alike.
TEST_F(Controls, ItemTextsLongerThanTheirBufferAreCut)
{
    const std::string text(3000, 'w');
    auto item = MakeAs<UI::TextListBoxItem>("{ type = 'TextListBoxItem', text = '" + text + "' }");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text().GetText().size(), 1023u) << "a button's text is read into 1023 characters";
    auto page = MakeAs<UI::TabPage>("{ type = 'TabPage', text = '" + text + "' }");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_tabText.size(), 1023u);
}

// The flags are bits that combine: 'pos' is 1 + 2 for both axes, 'sizeLT' is 4 + 8 for the left
// and top edges, 'size' is 48. An unknown name and a missing one both give 3, free movement.
TEST_F(Controls, DragTypesByNameWithoutRegardToCase)
{
    struct Case {
        const char* type;
        uint32_t flags;
    } cases[] = {{"'POSX'", 1}, {"'posY'", 2}, {"'Pos'", 3}, {"'sizeLT'", 12}, {"'size'", 48}, {"'bogus'", 3}, {"nil", 3}};
    for (const Case& c : cases) {
        auto handle = MakeAs<UI::NewDragHandle>(std::string("{ type = 'DragHandle', dragType = ") + c.type + " }");
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->m_dragFlags, c.flags) << c.type;
    }
}

// A parent frame over the window holding a 200 x 100 element at (300, 200) whose handle drags it.
struct DragScene {
    // The three members are built in the order they are declared, and each needs the one before as
    // its parent, so the order must not change.
    UI::NewFrame root{nullptr, "root"};
    UI::NewFrame* box = new UI::NewFrame(&root, "box");
    UI::NewDragHandle* handle = new UI::NewDragHandle(box, "handle");
    DragScene(int w, int h, uint32_t flags, uint32_t bounds)
    {
        box->Layout().position = UI::Vector_2Rel{300.0f, 200.0f, UI::REL_AbsPx, UI::REL_AbsPx};
        SizePx(*box, 200, 100);
        SizePx(*handle, 20, 20);
        handle->m_dragFlags = flags;
        handle->m_boundFlags = bounds;
        // The root's size is the limit for drags bound to the parent. It is placed last, when the
        // box and the handle have their sizes.
        Place(root, 0, 0, w, h);
    }
    Rect_i Drag(int dx, int dy)
    {
        // The handle covers 300 to 320 across and 200 to 220 down, so the press falls inside it.
        // Only the distance from this point is meant to count.
        handle->HandleEvent(UI::EV_MousePressed, At(310, 210, UI::MB_LeftDown));
        handle->HandleEvent(UI::EV_MouseMoved, At(310 + dx, 210 + dy, UI::MB_LeftDown));
        // Read before the release, so it shows the rectangle during the drag.
        const Rect_i r = box->CalcRectPixels();
        handle->HandleEvent(UI::EV_MouseReleased, At(310 + dx, 210 + dy, 0));
        // The lock is static and the handle goes away with the scene, so it is cleared for the
        // next case.
        UI::NewUIScreenManager::ms_mouseInputLock = nullptr;
        return r;
    }
};

TEST_F(Controls, DragsMoveOrResizeAndPositionDragsStayInsideTheirBound)
{
    UI::NewUIScreenManager::i()->SetWindowSize(1600, 600);
    // The sector's edges are fractions of the window width: 0.0625 * 1600 = 100 and 0.5625 * 1600
    // = 900, which makes it 800 wide. Both values and the window size must be set before
    // InitSectors reads them.
    CmdLine::Add("uiLeft", "0.0625");
    CmdLine::Add("uiRight", "0.5625");
    UI::NewUIScreenManager::InitSectors();
    ASSERT_EQ(UI::NewUIScreenManager::i()->GetSectorRect(0), (Rect_i{100, 0, 800, 600}));
    // A bounded box stops where its far edge meets the limit: in the sector at 900 - 200 = 700, in
    // the parent at 600 - 200 = 400. Dragging the left edge by 50 moves x to 350 and takes the
    // same 50 off the width, so the right edge stays in place; the top edge works alike.
    struct Case {
        uint32_t flags, bounds;
        int dx, dy;
        Rect_i after;
    } cases[] = {
        {3, 2, 500, 0, {700, 200, 200, 100}},    // stops at the sector's right edge
        {3, 2, -500, 0, {100, 200, 200, 100}},   // and at its left edge
        {3, 3, 500, 0, {400, 200, 200, 100}},    // both bounds: the parent (600 wide) wins
        {48, 3, 700, 600, {300, 200, 900, 700}}, // a size drag is never bounded
        {4, 0, 50, 0, {350, 200, 150, 100}},     // the left edge
        {8, 0, 0, -50, {300, 150, 200, 150}},    // the top edge
        {1, 0, 0, 0, {300, 200, 200, 100}},      // back at the press point: the press rectangle
    };
    for (const Case& c : cases) {
        DragScene scene(600, 600, c.flags, c.bounds);
        EXPECT_EQ(scene.Drag(c.dx, c.dy), c.after) << c.flags << "/" << c.bounds << " by " << c.dx << "," << c.dy;
    }
    CmdLine::Shutdown();
}

// Type 1 puts a pin into both the right and the bottom frame and returns the bottom one, or the
// right one when there is no bottom frame. Type 3 goes to the left. Type 2 gives null here, so
// callers have to check the result.
TEST_F(Controls, PinsGoIntoTheFramesOfTheirType)
{
    const std::string frames =
        "DefaultPinToClone = 'pin', [1] = { type = 'GraphPin', name = 'pin' }, [2] = { type = 'Frame', name = 'right' }, "
        "[3] = { type = 'Frame', name = 'bottom' }, [4] = { type = 'Frame', name = 'left' }";
    auto node = MakeAs<UI::GraphNode>("{ type = 'GraphNode', RightPinFrame = 'right', BottomPinFrame = 'bottom', LeftPinFrame = 'left', " + frames + " }");
    ASSERT_NE(node, nullptr);
    UI::GraphPin* pin = node->AddConnectionPin(1, "p");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->GetParent(), node->m_bottomPinFrame) << "the bottom pin is returned";
    EXPECT_EQ(node->m_rightPinFrame->GetChildren().size(), 1u);
    EXPECT_EQ(node->AddConnectionPin(2, "q"), nullptr);
    EXPECT_EQ(node->AddConnectionPin(3, "r")->GetParent(), node->m_leftPinFrame);
    auto rightOnly = MakeAs<UI::GraphNode>("{ type = 'GraphNode', RightPinFrame = 'right', " + frames + " }");
    ASSERT_NE(rightOnly, nullptr);
    EXPECT_EQ(rightOnly->AddConnectionPin(1, "p")->GetParent(), rightOnly->m_rightPinFrame);
    std::unique_ptr<InterfaceElement> copy(node->clone());
    auto& copied = dynamic_cast<UI::GraphNode&>(*copy);
    // The copy must find its frames and its default pin among its own children; adding a pin once
    // the original is gone shows that it no longer needs it.
    node.reset();
    ASSERT_NE(copied.m_rightPinFrame, nullptr);
    EXPECT_EQ(copied.m_rightPinFrame->GetParent(), &copied) << "the copy's frames are its own";
    EXPECT_EQ(copied.m_defaultPin->GetParent(), &copied);
    EXPECT_EQ(copied.AddConnectionPin(3, "s")->GetParent(), copied.m_leftPinFrame);
}

// A tab text of '$' and a number is looked up in the loaded texts, so '$1050' becomes "Orders",
// while text without the sign is taken as it is. The second page has no text of its own and keeps
// the one from its template.
TEST_F(Controls, ATabPageTextIsLocalisedAndTheTemplateTextStays)
{
    std::string folder = Path("locale");
    for (char& ch : folder)
        ch = ch == '/' ? '\\' : ch;
    // The number used below, 1050, has to lie inside both ranges declared in this text, 1000 to
    // 1999 and 1000 to 1099.
    Write("locale/ui.dat", "filerange 1000 1999\nrangestart 1000 1099\n1050 Orders\nrangeend\n");
    FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("LOCALE:ui.dat"));
    auto page = MakeAs<UI::TabPage>("{ type = 'TabPage', text = '$1050', helpTip = 'Plain' }");
    auto templated = MakeAs<UI::TabPage>("{ type = 'TabPage', UseTemplate = { text = 'From template' }, helpTip = 'x' }");
    // The texts are looked up while the pages load, so the localizer may be shut down now. It and
    // the alias are global and are removed before the ASSERTs on the pages, because a failing
    // ASSERT leaves the test at once and would skip any clean-up behind it.
    Localizer::Shutdown();
    FilePath::RemoveAlias("locale", "hd locale");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_tabText, L"Orders");
    EXPECT_EQ(page->m_tabHelpTip, L"Plain");
    ASSERT_NE(templated, nullptr);
    EXPECT_EQ(templated->m_tabText, L"From template");
}

}  // namespace
