// The legacy scroll bar and scroll view through the real screen manager under a scripted input:
// steps, the wheel's pseudo-keys, paging on the track, the thumb's length and place, dragging under
// the manager's lock, handlers on every set, copies that keep one step per click, the slider label,
// loading with its bad orientation and reversed range; the view's ranges and contents.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/ScrollView.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace legacy_scroll_bar_tests {

using ElementKit::Table;
using UI::NewScrollBar;

// One list shared by the hook, the signal handlers and the tests, so the order of its entries is
// the order of the calls. Being static it outlives a test, and the fixture has to clear it.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A bar that notes its virtual scroll hook.
class NotingBar : public NewScrollBar {
public:
    using NewScrollBar::NewScrollBar;
    // Notes the position and doesn't call the base hook.
    void OnScroll(int position) override { Log().push_back("OnScroll " + std::to_string(position)); }
};

// A vertical bar 20 x 140 at (100, 100): step buttons 20 x 20, so a track of 100.
const char* const kBar =
    "t = { name = 'bar', position = {100, 100}, size = {20, 140}, range = {0, 100}, stepSize = 5, pageSize = 20,"
    " UpButton = { size = {20, 20} }, DownButton = { size = {20, 20} }, TrackVertButton = { size = {20, 10} },"
    " TrackHorzButton = { size = {10, 20} }, LeftButton = { size = {20, 20} }, RightButton = { size = {20, 20} } }";

// Runs bars on a screen of 800 x 600 at the origin, so the cursor positions given to Click and
// Frame are also screen positions: a bar at (100, 100) has its own y 20 at cursor y 120.
class LegacyScrollBar : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        Log().clear();
        screen = Screen("main");
    }
    // Builds the bar from a Lua table, puts it on the screen and connects one handler to each
    // signal. Its name decides nothing here; tests that make several bars remove the old one or
    // place them apart where clicks matter.
    NotingBar* MakeBar(const char* description = kBar)
    {
        Table t(description);
        EXPECT_TRUE(t.Loaded());
        auto* bar = new NotingBar(*t);
        screen->AddElement(bar);
        bar->m_scrollSignal.Connect([](UI::InterfaceElement*, int p) { Log().push_back("handler " + std::to_string(p)); });
        bar->m_releaseSignal.Connect([](UI::InterfaceElement*) { Log().push_back("released"); });
        // Drops whatever was noted while the bar was made and added, so a test sees just the calls
        // it causes itself.
        Log().clear();
        return bar;
    }

    // Made anew for each test by Screen, which hands it to the manager; the fixture doesn't delete
    // it.
    UI::NewUIScreen* screen = nullptr;
};

TEST_F(LegacyScrollBar, StepsTheWheelAndPagingStayInTheRange)
{
    // The actions are plain function pointers, so they can't capture anything and are given the
    // fixture and the bar as arguments.
    struct Case {
        const char* what;
        int start;
        void (*act)(LegacyScrollBar&, NewScrollBar*);
        int expected;
    };
    // Steps are 5 and pages 20, both held within 0 to 100: 98 + 5 gives 100 and 3 - 20 gives 0. At
    // position 100 the thumb starts at cursor y 140, so a press at 125 pages back to 80. At 50 it
    // covers 130 to 210, so a press at 170 moves nothing.
    const Case cases[] = {
        {"the down button at 98", 98, [](LegacyScrollBar&, NewScrollBar*) { Click(110, 230); }, 100},
        {"the up button at 3", 3, [](LegacyScrollBar&, NewScrollBar*) { Click(110, 110); }, 0},
        {"the wheel down at 98", 98,
         [](LegacyScrollBar&, NewScrollBar* bar) {
             // Key puts the cursor at (0, 0), away from the bar, so the bar gets the wheel key
             // through the focus and not through the cursor.
             UI::NewUIScreenManager::SetFocus(bar);
             Key(5);
         },
         100},
        {"the wheel up at 3", 3,
         [](LegacyScrollBar&, NewScrollBar* bar) {
             UI::NewUIScreenManager::SetFocus(bar);
             Key(3);
         },
         0},
        {"paging +1 at 98", 98, [](LegacyScrollBar&, NewScrollBar* bar) { bar->PageUp(1); }, 100},
        {"paging -1 at 3", 3, [](LegacyScrollBar&, NewScrollBar* bar) { bar->PageUp(-1); }, 0},
        // The thumb (80 long) sits at y 20 at position 0: its top edge is neither inside nor above.
        {"a press on the thumb's top edge", 0, [](LegacyScrollBar&, NewScrollBar*) { Click(110, 120); }, 20},
        {"a press on the track above the thumb", 100, [](LegacyScrollBar&, NewScrollBar*) { Click(110, 125); }, 80},
        {"a press on the thumb itself", 50, [](LegacyScrollBar&, NewScrollBar*) { Click(110, 170); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotingBar* bar = MakeBar();
        bar->SetScrollPosition(c.start);
        c.act(*this, bar);
        EXPECT_EQ(bar->GetScrollPosition(), c.expected);
        // The focus is a static pointer to this bar in the wheel cases and must be cleared before
        // the bar is deleted.
        UI::NewUIScreenManager::SetFocus(nullptr);
        // RemoveChildR returns the child, which is then deleted here. Each case places its bar at
        // the same spot, so one left behind would lie under the next and could take its clicks.
        delete screen->Root()->RemoveChildR(bar);
    }
}

TEST_F(LegacyScrollBar, TheThumbLosesAUnitOfLengthForEachStepOfRange)
{
    struct Case {
        int minimum, maximum, step, position;
        int length, top;
        bool visible;
    };
    // The length is the track of 100 less range / step, but at least 1: 200 / 5 = 40 leaves 60,
    // and 1000 / 5 = 200 leaves 1. The top is 20 plus the position's share of what the thumb
    // leaves free: at 100 of 200 that is 20 + 40 / 2 = 40, at 1000 of 1000 it is 20 + 99 = 119.
    const Case cases[] = {
        {0, 100, 5, 0, 80, 20, true},     {0, 100, 5, 100, 80, 40, true}, {0, 200, 5, 0, 60, 20, true},
        {0, 200, 5, 100, 60, 40, true},   {0, 1000, 5, 0, 1, 20, true},   {0, 1000, 5, 1000, 1, 119, true},
        {0, 19, 1, 0, 81, 20, true},      {0, 500, 5, 0, 1, 20, true},    {50, 10, 5, 0, 10, 20, false},
    };
    // One bar serves the whole table, so each row also checks that nothing of the previous range
    // lingers, for example the length of 1 before the row that expects 81.
    NotingBar* bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " step " + std::to_string(c.step));
        bar->SetStepSize(c.step);
        bar->SetRange(c.minimum, c.maximum);
        // Set after the range, because SetRange pulls the position into the new range and could
        // change a value set earlier.
        bar->SetScrollPosition(c.position);
        // The length of a hidden thumb isn't compared, so the 10 in the last row has no effect.
        if (c.visible) {
            EXPECT_EQ(bar->TrackButton()->m_size.height, c.length);
        }
        EXPECT_EQ(bar->TrackButton()->GetPosition().y, c.top);
        EXPECT_EQ(bar->TrackButton()->GetVisible(), c.visible);
        EXPECT_EQ(bar->IncreaseButton()->GetEnabled(), c.visible);
        EXPECT_EQ(bar->DecreaseButton()->GetEnabled(), c.visible);
    }
    int low = 0, high = 0;
    // The bar still has the last row's range, given as 50 to 10.
    bar->GetRange(low, high);
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 50) << "a maximum below the minimum is raised to it";
    EXPECT_EQ(bar->GetScrollPosition(), 50);
    EXPECT_EQ(bar->GetScalarPosition(), 0.0f) << "an empty range has no fraction, not a NaN";
    bar->SetRange(0, 100);
    bar->SetScalarScrollPosition(0.5f);
    EXPECT_EQ(bar->GetScrollPosition(), 50);
    EXPECT_FLOAT_EQ(bar->GetScalarPosition(), 0.5f);
}

TEST_F(LegacyScrollBar, EverySetRunsTheHookAndTheHandlersAlsoWhenThePositionStays)
{
    NotingBar* bar = MakeBar();
    bar->SetScrollPosition(40);
    bar->SetScrollPosition(40);
    // The position 40 lies outside the new range and is pulled to 30. That counts as a set too, so
    // the hook and the handler run a third time, the hook first as before.
    bar->SetRange(0, 30);
    EXPECT_EQ(Log(), (std::vector<std::string>{"OnScroll 40", "handler 40", "OnScroll 40", "handler 40", "OnScroll 30",
                                               "handler 30"}));
}

TEST_F(LegacyScrollBar, ABarCopiedTwiceStepsOncePerClick)
{
    NotingBar* style = MakeBar();
    // The style bar is taken off the screen so that it gets no clicks; it serves as the source of
    // the copies, and the unique_ptr below frees it at the end of the test.
    screen->Root()->RemoveChildR(style);
    std::unique_ptr<NotingBar> keep(style);
    // Gives just a name and a position. The sizes, the range and the step of 5 come from the copy.
    Table t("t = { name = 'copy', position = {300, 100} }");
    auto* bar = new NewScrollBar(*t);
    *bar = *style;
    *bar = *style;
    // Placed again after the copies, so that the bar stands where the clicks are aimed, whatever
    // position the assignment left it with.
    bar->Move(300, 100);
    screen->AddElement(bar);
    bar->SetScrollPosition(50);
    // The middle of the down button. If the second copy had connected the step handler again, this
    // one click would move the bar from 50 to 60.
    Click(310, 230);
    EXPECT_EQ(bar->GetScrollPosition(), 55);
    Click(310, 110);
    EXPECT_EQ(bar->GetScrollPosition(), 50);
}

TEST_F(LegacyScrollBar, DraggingTheThumbFollowsTheCursorAndTheReleaseCallsTheReleaseHandlers)
{
    NotingBar* bar = MakeBar();
    // The thumb spans y 20..100 of the bar; the span it travels is 140 - 40 - 80 = 20.
    Frame(110, 160, {1});
    // The press at cursor y 160 is y 60 of the bar, within the thumb. The lock is what lets the
    // bar follow the cursor later, when it is far outside.
    EXPECT_EQ(UI::NewUIScreenManager::ms_mouseInputLock, bar->TrackButton());
    Log().clear();
    // The button stays down and the cursor moves by 10 of the 20 the thumb can travel, which is
    // half the range: position 50, and the thumb's top goes from 20 to 30.
    Frame(110, 170);
    EXPECT_EQ(bar->GetScrollPosition(), 50);
    EXPECT_EQ(bar->TrackButton()->GetPosition().y, 30);
    // Far below the bar, which ends at cursor y 240; the drag goes on because of the lock.
    Frame(110, 400);
    EXPECT_EQ(bar->GetScrollPosition(), 100) << "clamped at the maximum";
    Frame(110, 0);
    EXPECT_EQ(bar->GetScrollPosition(), 0) << "above the track the delta is negative: the minimum";
    // Cleared so that the log shows the release by itself: it calls the release handler and sets
    // no position.
    Log().clear();
    Frame(110, 0, {-1});
    EXPECT_EQ(Log(), (std::vector<std::string>{"released"}));
    EXPECT_EQ(UI::NewUIScreenManager::ms_mouseInputLock, nullptr);
    EXPECT_EQ(bar->TrackButton()->m_grabOffset.x, 0);
    EXPECT_EQ(bar->TrackButton()->m_grabOffset.y, 0);
    // The cursor returns to the bar with the button up. With the lock gone this must not move the
    // thumb.
    Frame(110, 200);
    EXPECT_EQ(bar->GetScrollPosition(), 0) << "no drag after the release";
}

TEST_F(LegacyScrollBar, ASliderLabelShowsThePosition)
{
    auto* label = new UI::NewTextLabel(nullptr, "lblVolume");
    screen->AddElement(label);
    NotingBar* bar = MakeBar();
    // The bar finds the label by this name when a position is set, so the name can be given or
    // changed after loading.
    bar->m_sliderTextLabel = "lblVolume";
    bar->SetScrollPosition(35);
    EXPECT_EQ(std::wstring(label->Text().GetText()), L"35");
    bar->m_sliderTextLabel = "noSuchLabel";
    bar->SetScrollPosition(40);
    EXPECT_EQ(std::wstring(label->Text().GetText()), L"35") << "a name of no element is passed over";
}

TEST_F(LegacyScrollBar, LoadingWarnsOfABadOrientationAndStoresTheRangeAsWritten)
{
    // An unknown orientation is reported and the bar falls back to vertical. The reversed range
    // hides the thumb, just as an empty one does.
    NotingBar* bar = MakeBar("t = { name = 'bar', size = {20, 140}, orientation = 'Diagonal', range = {80, 20} }");
    EXPECT_EQ(bar->GetOrientation(), UI::SBO_Vertical);
    EXPECT_EQ(ElementKit::CountReports("Invalid orientation in bar style, must be Vertical or Horizontal"), 1);
    int low = 0, high = 0;
    bar->GetRange(low, high);
    EXPECT_EQ(low, 80);
    EXPECT_EQ(high, 20) << "stored without checks";
    EXPECT_FALSE(bar->TrackButton()->GetVisible());
    // Passing the same two numbers through SetRange raises the maximum from 20 to 80. The range is
    // then 80 to 80, which leaves 80 as the one possible position.
    bar->SetRange(low, high);
    bar->GetRange(low, high);
    EXPECT_EQ(high, 80) << "put right by the next SetRange";
    EXPECT_EQ(bar->GetScrollPosition(), 80);

    NotingBar* across = MakeBar("t = { name = 'across', size = {140, 20}, orientation = 'Horizontal',"
                                " LeftButton = { size = {20, 20} }, RightButton = { size = {20, 20} },"
                                " TrackHorzButton = { size = {10, 20} } }");
    EXPECT_EQ(across->GetOrientation(), UI::SBO_Horizontal);
    EXPECT_EQ(across->IncreaseButton()->GetName(), "m_btnRight");
    // The second button ends flush with the bar: 140 - 20 = 120. The track between the two buttons
    // is 140 - 40 = 100.
    EXPECT_EQ(across->IncreaseButton()->GetPosition().x, 120);
    EXPECT_EQ(across->TrackButton()->m_size.width, 80);
    EXPECT_EQ(across->GetTrackFrameSize(), 100);
    EXPECT_EQ(across->GetMinScrollBarSize(), 40 + 80 + 2);
    // Only the active parts and the track frame are children: the frame, first, second, thumb.
    const auto& children = across->GetChildren();
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->GetName(), "m_frmTrack");
    EXPECT_EQ(children[1]->GetName(), "m_btnLeft");
    EXPECT_EQ(children[3]->GetName(), "m_btnTrackHorz");
}

// A view 200 x 100 whose bars have 20 x 20 step buttons.
const char* const kView =
    "t = { name = 'view', size = {200, 100}, contentsRect = {0, 0, 180, 300}, scrollPosition = {0, 500},"
    " VertScrollBar = { size = {20, 100}, UpButton = { size = {20, 20} }, DownButton = { size = {20, 20} },"
    " TrackVertButton = { size = {20, 10} } },"
    " HorzScrollBar = { size = {100, 20}, orientation = 'Horizontal', LeftButton = { size = {20, 20} },"
    " RightButton = { size = {20, 20} }, TrackHorzButton = { size = {10, 20} } } }";

TEST_F(LegacyScrollBar, AViewsBarsFollowItsContentsAndMoveTheContentsFrame)
{
    Table t(kView);
    ASSERT_TRUE(t.Loaded());
    auto* view = new UI::ScrollView(*t);
    screen->AddElement(view);
    const auto& children = view->GetChildren();
    // The order is fixed by the view, contents first and then the horizontal bar, although the
    // table lists the vertical bar first.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetName(), "m_contents");
    EXPECT_EQ(children[1]->GetName(), "m_sbarHorz");
    EXPECT_EQ(children[2]->GetName(), "m_sbarVert");
    EXPECT_EQ(view->HorizontalBar()->GetOrientation(), UI::SBO_Horizontal);
    // The bars leave 180 x 80 of the view: the contents are 120 taller than that.
    const Rect_i window = view->GetViewRect();
    // Each bar takes its 20 from the view: 200 - 20 = 180 across and 100 - 20 = 80 down.
    EXPECT_EQ(window.width, 180);
    EXPECT_EQ(window.height, 80);
    int low = 0, high = 0;
    view->VerticalBar()->GetRange(low, high);
    // The contents are 300 tall and the window 80, so the view can scroll by 300 - 80 = 220.
    EXPECT_EQ(high, 220);
    EXPECT_EQ(view->GetVerticalOffset(), 0) << "the loaded offsets give way to the bars' positions";
    EXPECT_EQ(view->VerticalBar()->GetPosition().x, 180);
    EXPECT_EQ(view->VerticalBar()->m_size.height, 80);
    EXPECT_EQ(view->HorizontalBar()->GetPosition().y, 80);
    EXPECT_EQ(view->HorizontalBar()->m_size.width, 180);
    view->HorizontalBar()->GetRange(low, high);
    EXPECT_EQ(low, high) << "contents no wider than the window";
    EXPECT_FALSE(view->HorizontalBar()->TrackButton()->GetVisible());
    EXPECT_FALSE(view->HorizontalBar()->IncreaseButton()->GetEnabled());

    // Scrolling by 50 moves the contents frame up by 50 and makes it 50 taller, so its lower edge
    // stays at the window's: -50 + 130 = 80.
    view->VerticalBar()->SetScrollPosition(50);
    EXPECT_EQ(view->Contents()->GetPosition().y, -50);
    EXPECT_EQ(view->Contents()->m_size.height, 80 + 50);
    EXPECT_EQ(view->Contents()->m_size.width, 180);

    auto* row = new UI::NewFrame(nullptr, "row");
    view->AddChildR(row);
    // Children added to the view go into the contents frame, so they move with it and the view's
    // own three children stay as they are. RemoveChildR looks there too.
    EXPECT_EQ(row->GetParent(), view->Contents());
    EXPECT_EQ(view->RemoveChildR(row), row);
    view->AddChildR(row);
    view->ClearContents();
    EXPECT_TRUE(view->Contents()->GetChildren().empty());

    // Smaller than the window both ways. The offset of 50 set above is no longer possible and
    // falls back to 0.
    view->SetContentsRect(Rect_i{0, 0, 100, 50});
    EXPECT_EQ(view->GetVerticalOffset(), 0);
    view->VerticalBar()->GetRange(low, high);
    EXPECT_EQ(low, high) << "contents smaller than the view";
    EXPECT_FALSE(view->VerticalBar()->TrackButton()->GetVisible());
    EXPECT_FALSE(view->VerticalBar()->DecreaseButton()->GetEnabled());

    // Without the horizontal bar the window gains its 20 and is 80 + 20 = 100 tall; the vertical
    // bar grows along with it.
    view->EnableHorizontalScrollbar(false);
    EXPECT_EQ(view->GetViewRect().height, 100);
    EXPECT_EQ(view->VerticalBar()->m_size.height, 100);
}

}  // namespace legacy_scroll_bar_tests
