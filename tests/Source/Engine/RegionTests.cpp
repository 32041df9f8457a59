// The region tree over scripted core input: window messages go through core input (which walks the
// tree for every mouse key, as the game's region callback), then each frame the update walk and
// the draw pass run. The tables give, frame by frame, the input of the frame and the calls each
// process function received, in order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "VRK3/Private/VRK.SDL.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/TestProgram.h"

namespace {

enum : UINT {
    KEYDOWN = 0x100,
    KEYUP = 0x101,
    MOUSEMOVE = 0x200,
    LBUTTONDOWN = 0x201,
    LBUTTONUP = 0x202,
    LBUTTONDBLCLK = 0x203,
    RBUTTONDOWN = 0x204,
    RBUTTONUP = 0x205,
};

constexpr int kControl = 17;

LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); }

std::vector<std::string> gCalls;

const char* StatusName(int32_t status)
{
    static const struct {
        uint32_t bit;
        const char* name;
    } kNames[] = {
        {RegionEvent::Enter, "Enter"},
        {RegionEvent::Exit, "Exit"},
        {RegionEvent::WheelUp, "WheelUp"},
        {RegionEvent::WheelDown, "WheelDown"},
        {RegionEvent::HoldLeft, "HoldLeft"},
        {RegionEvent::HoldRight, "HoldRight"},
        {RegionEvent::PressLeft, "PressLeft"},
        {RegionEvent::PressRight, "PressRight"},
        {RegionEvent::ReleaseLeft, "ReleaseLeft"},
        {RegionEvent::ReleaseRight, "ReleaseRight"},
        {RegionEvent::KeyPressed, "KeyPressed"},
        {RegionEvent::KeyReleased, "KeyReleased"},
        {RegionEvent::DoublePressLeft, "DoublePressLeft"},
        {RegionEvent::DoubleReleaseLeft, "DoubleReleaseLeft"},
        {RegionEvent::DoubleHoldLeft, "DoubleHoldLeft"},
    };
    for (const auto& n : kNames)
        if (n.bit == static_cast<uint32_t>(status))
            return n.name;
    return "?";
}

uint32_t Record(region* r, void*, void*, int32_t status, int32_t id, int32_t value)
{
    std::string call = r->name + ":" + StatusName(status);
    if (status & RegionEvent::AllKeys)
        call += " " + std::to_string(id) + "/" + std::to_string(value);
    gCalls.push_back(call);
    return 0;
}

// A process function that deletes its own region when pressed.
uint32_t DeleteSelfOnPress(region* r, void* user, void* hit, int32_t status, int32_t id, int32_t value)
{
    Record(r, user, hit, status, id, value);
    if (status == static_cast<int32_t>(RegionEvent::PressLeft))
        regRegionDelete(r);
    return 0;
}

void DrawRecord(region* r) { gCalls.push_back("draw " + r->name); }

std::vector<std::string> gReports;
void Capture(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0)
        gReports.push_back(pieces[0]);
}

// Every mouse bit but the double-click ones.
constexpr uint32_t kMouse = 0x0007FFFF & RegionEvent::AllMouse;

// One frame: its window messages, then the update walk.
struct Msg {
    UINT message;
    WPARAM w = 0;
    LPARAM l = 0;
};
struct Frame {
    std::vector<Msg> input;
    std::vector<std::string> calls;
};

class RegionTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        CmdLine::Shutdown();
        gCalls.clear();
        gReports.clear();
        CoreInput::startup();
        input = CoreInput::i();
        input->Update(true);
        input->RegionCBSet(&Region::CoreEvent);
        ASSERT_TRUE(regStartup());
    }
    void TearDown() override
    {
        regShutdown();
        CoreInput::shutdown();
    }

    void Send(const Msg& m)
    {
        LRESULT result = 0;
        int ids[] = {0, 100, 101, 102, 103, -1};
        void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(m.message)),
                          reinterpret_cast<void*>(m.w), reinterpret_cast<void*>(m.l)};
        input->DeviceProcCall(-1, "w32Msg", ids, values);
        input->Update(true);
    }
    // Runs the frames, checking each one's calls.
    void Run(const std::vector<Frame>& frames)
    {
        for (size_t f = 0; f < frames.size(); ++f) {
            gCalls.clear();
            for (const Msg& m : frames[f].input)
                Send(m);
            regUpdate(0.016f);
            regFunctionsDraw();
            EXPECT_EQ(gCalls, frames[f].calls) << "frame " << f;
        }
    }
    region* Make(const char* name, float x, float y, float w, float h, uint32_t mask, region* parent = nullptr)
    {
        region* r = regChildAlloc(parent, nullptr, x, y, w, h, 0, mask, name, false);
        regFunctionSet(r, Record);
        return r;
    }

    QvTest::FakeWindow window{640, 480};
    CoreInput* input = nullptr;
};

// The head of two overlapping siblings takes the press; while it holds the button it gets Hold
// (and Exit when the cursor leaves it), the other gets nothing, and the release goes to the holder
// wherever the button goes up.
TEST_F(RegionTree, TheFrontRegionHoldsTheButtonUntilItGoesUpAnywhere)
{
    Make("A", 0.0f, 0.0f, 0.5f, 1.0f, kMouse);
    Make("B", 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    Run({
        {{{MOUSEMOVE, 0, Point(100, 100)}}, {"A:Enter", "B:Enter"}},
        {{{LBUTTONDOWN, 1, Point(100, 100)}}, {"A:PressLeft", "A:HoldLeft"}},
        {{{MOUSEMOVE, 1, Point(500, 100)}}, {"A:Exit", "A:HoldLeft"}},
        {{}, {"A:HoldLeft"}},
        {{{LBUTTONUP, 0, Point(500, 100)}}, {"A:ReleaseLeft"}},
        {{{RBUTTONDOWN, 2, Point(500, 100)}}, {"B:PressRight", "B:HoldRight"}},
        {{{RBUTTONUP, 0, Point(500, 100)}}, {"B:ReleaseRight"}},
    });
}

// A region whose mask lacks the press bit does not capture the button but stays its holder: no
// other region gets button events until it goes up, and it is offered the press each frame.
TEST_F(RegionTree, AHolderWithoutThePressBitStillKeepsTheButtonFromOthers)
{
    Make("A", 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::Enter | RegionEvent::Exit);
    Make("B", 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    Run({
        {{{MOUSEMOVE, 0, Point(100, 100)}}, {"A:Enter", "B:Enter"}},
        {{{LBUTTONDOWN, 1, Point(100, 100)}}, {}},
        {{{MOUSEMOVE, 1, Point(120, 100)}}, {}},
        {{{LBUTTONUP, 0, Point(120, 100)}}, {}},
        {{{LBUTTONDOWN, 1, Point(120, 100)}}, {}},
    });
}

// A double left click is DoublePressLeft where the mask has 0x80000 (the main game region's
// 0x1FFFFFFF has it), a plain PressLeft elsewhere; the release follows as the same kind.
TEST_F(RegionTree, DoubleClicksAreDoubleEventsOnlyWhereTheMaskAsksForThem)
{
    const struct {
        uint32_t mask;
        std::vector<std::string> click;
        std::vector<std::string> after;
    } cases[] = {
        {0x1FFFFFFF, {"R:DoublePressLeft"}, {"R:DoubleReleaseLeft"}},
        {kMouse, {"R:PressLeft"}, {"R:ReleaseLeft"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        region* r = Make("R", 0.0f, 0.0f, 1.0f, 1.0f, c.mask & ~(RegionEvent::Enter | RegionEvent::Exit));
        gCalls.clear();
        Send({MOUSEMOVE, 0, Point(200, 200)});
        regUpdate(0.016f);
        // Core input reports the double click as a key that is down only while it is handed out:
        // the press comes from that walk, the hold and release from the frames after.
        Send({LBUTTONDBLCLK, 1, Point(200, 200)});
        EXPECT_EQ(gCalls, c.click);
        gCalls.clear();
        regUpdate(0.016f);
        EXPECT_EQ(gCalls, c.after);
        regRegionDelete(r);
    }
}

// Accelerators: the longest matching sequence fires; with CONTROLKEY (or ALT, SHIFT) down a one-key
// sequence fires only for a digit or a modifier.
TEST_F(RegionTree, ControlKeyRulesForOneKeySequences)
{
    const struct {
        const char* what;
        std::vector<std::vector<int32_t>> sequences;  // the ID is the index + 1
        bool controlHeld;
        int32_t key;
        std::vector<std::string> calls;
    } cases[] = {
        {"A alone", {{'A'}}, false, 'A', {"K:KeyPressed 1/10"}},
        {"A under control", {{'A'}}, true, 'A', {}},
        {"1 under control", {{'1'}}, true, '1', {"K:KeyPressed 1/10"}},
        {"control then A", {{'A'}, {kControl, 'A'}}, true, 'A', {"K:KeyPressed 2/20"}},
        {"control then A, A first", {{kControl, 'A'}, {'A'}}, true, 'A', {"K:KeyPressed 1/10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        region* k = Make("K", 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::AllKeys);
        for (size_t i = 0; i < c.sequences.size(); ++i)
            regAddAccSeqArray(k, INKE_KeyDown, int32_t(i + 1), int32_t(10 * (i + 1)), int32_t(c.sequences[i].size()),
                              c.sequences[i].data(), "");
        gCalls.clear();
        if (c.controlHeld)
            Send({KEYDOWN, WPARAM(kControl), 0});
        Send({KEYDOWN, WPARAM(c.key), 0});
        regUpdate(0.016f);
        EXPECT_EQ(gCalls, c.calls);
        Send({KEYUP, WPARAM(c.key), 0});
        if (c.controlHeld)
            Send({KEYUP, WPARAM(kControl), 0});
        regUpdate(0.016f);
        regRegionDelete(k);
    }
}

// A key-focus region receives every key, with the key as ID and value when no sequence of its own
// matches; other regions' accelerators queue nothing meanwhile. A sequence with a text goes to the
// region's Lua function instead of an event.
std::vector<std::string> gLua;
void LuaRecord(region* r, const std::string& text) { gLua.push_back(r->name + ":" + text); }

TEST_F(RegionTree, TheKeyFocusRegionGetsEveryKey)
{
    region* other = Make("G", 0.0f, 0.0f, 1.0f, 1.0f, RegionEvent::AllKeys);
    const int32_t a = 'A', b = 'B';
    regAddAccSeqArray(other, INKE_KeyDown, 7, 7, 1, &a, "");
    region* focus = Make("F", 0.0f, 0.0f, 0.5f, 0.5f, RegionEvent::AllKeys);
    regAddAccSeqArray(focus, INKE_KeyUp, 9, 90, 1, &b, "");
    regKeyFocusRegionSet(focus);
    Run({
        {{{KEYDOWN, 'A', 0}}, {"F:KeyPressed 65/65"}},
        {{{KEYUP, 'A', 0}, {KEYDOWN, 'B', 0}}, {"F:KeyReleased 65/65", "F:KeyPressed 66/66"}},
        {{{KEYUP, 'B', 0}}, {"F:KeyReleased 9/90"}},
    });
    regKeyFocusRegionSet(nullptr);
    EXPECT_EQ(focus->flags & RF_KeyFocus, 0u);
    // Without focus the accelerator fires again; one with a text runs the Lua function.
    regLuaFunctionSet(other, LuaRecord);
    const int32_t c = 'C';
    regAddAccSeqArray(other, INKE_KeyDown, 0, 0, 1, &c, "doSomething()");
    gLua.clear();
    Run({
        {{{KEYDOWN, 'A', 0}, {KEYUP, 'A', 0}}, {"G:KeyPressed 7/7"}},
        {{{KEYDOWN, 'C', 0}, {KEYUP, 'C', 0}}, {}},
    });
    EXPECT_EQ(gLua, std::vector<std::string>{"G:doSomething()"});
}

// A modal region ends the walk for its later siblings and its ancestors and cuts its ancestors'
// keys; disabling it gives the keys back. (Behind it the cursor still counts as having entered:
// the later siblings' and ancestors' Enter was due in that walk and is not sent again.)
TEST_F(RegionTree, AModalRegionStopsEverythingBehindIt)
{
    region* parent = Make("P", 0.0f, 0.0f, 1.0f, 1.0f, kMouse | RegionEvent::AllKeys);
    const int32_t a = 'A';
    regAddAccSeqArray(parent, INKE_KeyDown, 5, 5, 1, &a, "");
    region* modal = Make("M", 0.0f, 0.0f, 0.5f, 0.5f, kMouse | RegionEvent::Modal, parent);
    Make("S", 0.0f, 0.0f, 1.0f, 1.0f, kMouse, parent);
    EXPECT_FALSE(parent->keysEnabled);
    Run({
        {{{MOUSEMOVE, 0, Point(100, 400)}, {KEYDOWN, 'A', 0}, {KEYUP, 'A', 0}}, {"M:Enter"}},
    });
    regSetDisabled(modal, true);
    EXPECT_TRUE(parent->keysEnabled);
    Run({
        {{{KEYDOWN, 'A', 0}, {KEYUP, 'A', 0}}, {"P:KeyPressed 5/5"}},
    });
}

// A region deleting itself while it handles an event gets nothing more and is freed by its
// parent's walk right after; the hold it had is let go, and the region behind it, which lost the
// press in that walk, takes it in the next.
TEST_F(RegionTree, ARegionDeletingItselfGetsNothingMore)
{
    region* d = Make("D", 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    regFunctionSet(d, DeleteSelfOnPress);
    Make("E", 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    Run({
        {{{MOUSEMOVE, 0, Point(100, 100)}}, {"D:Enter", "E:Enter"}},
        {{{LBUTTONDOWN, 1, Point(100, 100)}}, {"D:PressLeft", "E:PressLeft"}},
        {{{LBUTTONUP, 0, Point(100, 100)}}, {"E:ReleaseLeft"}},
    });
    ASSERT_NE(regRootRegion()->child, nullptr);
    EXPECT_EQ(regRootRegion()->child->name, "E");
    EXPECT_EQ(regRootRegion()->child->next, nullptr);
}

// Drawing: the first pass queues nothing (the counter starts at 0); then children are drawn over
// their parents and the head of a list over the later siblings. An invisible region is never
// drawn; a deleted one's entry is dropped.
TEST_F(RegionTree, TheDrawQueuePaintsParentsFirstAndTheListHeadOnTop)
{
    region* head = Make("H", 0.0f, 0.0f, 1.0f, 1.0f, 0);
    region* child = Make("HC", 0.0f, 0.0f, 0.5f, 0.5f, 0, head);
    region* tail = Make("T", 0.0f, 0.0f, 1.0f, 1.0f, 0);
    region* hidden = Make("X", 0.0f, 0.0f, 1.0f, 1.0f, 0);
    for (region* r : {head, child, tail, hidden})
        regDrawFunctionSet(r, DrawRecord);
    regSetVisibility(hidden, false);
    Run({{{}, {}}, {{}, {"draw T", "draw H", "draw HC"}}});
    EXPECT_EQ(regRegionFrameDrawCount(), 2u);
    gCalls.clear();
    regUpdate(0.016f);
    regRegionDelete(tail);
    regFunctionsDraw();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"draw H", "draw HC"}));
}

// The queue holds 512 entries: the 513th visible region is reported with the capacity and not
// drawn; the frame goes on.
TEST_F(RegionTree, TheDrawQueueRefusesThe513thRegion)
{
    ASSERT_EQ(regDrawQueueCapacity(), 512);
    // With the root, 512 visible regions.
    std::vector<region*> regions;
    for (int i = 0; i < 511; ++i)
        regions.push_back(Make("R", 0.0f, 0.0f, 1.0f, 1.0f, 0));
    regFunctionsDraw();
    dbSilentErrors(true);
    QvTest::FatalReportsExpected expected;
    dbOutputHandlerAdd(Capture);
    regUpdate(0.016f);
    EXPECT_EQ(regDrawQueueCount(), 512);
    EXPECT_TRUE(gReports.empty());
    regFunctionsDraw();
    region* extra = Make("Last", 0.0f, 0.0f, 1.0f, 1.0f, 0);
    regUpdate(0.016f);
    dbOutputHandlerRmv(Capture);
    EXPECT_EQ(regDrawQueueCount(), 512);
    ASSERT_FALSE(gReports.empty());
    EXPECT_NE(gReports[0].find("All 512 in use"), std::string::npos) << gReports[0];
    EXPECT_EQ(gReports[0].rfind("Tried to add render function", 0), 0u) << gReports[0];
    regFunctionsDraw();
    EXPECT_EQ(regDrawQueueCount(), 0);
    (void)extra;
}

int gPre = 0, gPost = 0;
void Pre() { ++gPre; }
void Post() { ++gPost; }

// "noRender": the hooks run every frame and nothing else; the counter stays 0, so no region is
// ever queued.
TEST_F(RegionTree, NoRenderRunsOnlyTheHooks)
{
    regShutdown();
    char program[] = "test", option[] = "-noRender";
    char* argv[] = {program, option};
    CmdLine::Setup(2, argv);
    ASSERT_TRUE(regStartup());
    EXPECT_FALSE(regDrawingEnabled());
    region* r = Make("R", 0.0f, 0.0f, 1.0f, 1.0f, 0);
    regDrawFunctionSet(r, DrawRecord);
    gPre = gPost = 0;
    regSetPredrawFunction(Pre);
    regSetPostdrawFunction(Post);
    Run({{{}, {}}, {{}, {}}, {{}, {}}});
    EXPECT_EQ(gPre, 3);
    EXPECT_EQ(gPost, 3);
    EXPECT_EQ(regRegionFrameDrawCount(), 0u);
    EXPECT_EQ(regDrawQueueCount(), 0);
    regSetPredrawFunction(nullptr);
    regSetPostdrawFunction(nullptr);
    CmdLine::Shutdown();
}

// Building: an exclusive child takes over its parent's children; moving to the front changes who
// takes the press.
TEST_F(RegionTree, ExclusiveInsertAndMoveToFront)
{
    region* a = Make("A", 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    region* b = Make("B", 0.0f, 0.0f, 1.0f, 1.0f, kMouse);
    regSiblingMoveToFront(b);
    Run({
        {{{MOUSEMOVE, 0, Point(100, 100)}}, {"B:Enter", "A:Enter"}},
        {{{LBUTTONDOWN, 1, Point(100, 100)}}, {"B:PressLeft", "B:HoldLeft"}},
        {{{LBUTTONUP, 0, Point(100, 100)}}, {"B:ReleaseLeft"}},
    });
    region* top = regChildAlloc(nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0, "Top", true);
    EXPECT_EQ(regRootRegion()->child, top);
    EXPECT_EQ(top->next, nullptr);
    EXPECT_EQ(top->child, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->parent, top);
}

}  // namespace
