// The legacy screens loaded from screen files the tests write: the section's keys in their order,
// placement once at load, the regions of an active screen in the region tree (normalised, y
// upwards) and their hot keys, resizing and updating; bad files, sections and regions. The legacy
// style sheets from settings and sheet files the tests write, and the shipped ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace legacy_screen_tests {

using ElementKit::CountReports;
using ElementKit::ElementTest;
using ElementKit::SoundsPlayed;
using UI::InterfaceElement;

// A screen that records its hooks in order.
class RecordingScreen : public UI::NewUIScreen {
public:
    // The hooks below only append to calls and don't run the base class's versions, so a test sees
    // exactly which hooks fired and in what order.
    explicit RecordingScreen(const char* name) : NewUIScreen(name) {}
    void OnPreLoadFile(LuaConfig&) override { calls.push_back("OnPreLoadFile"); }
    void OnPreLoad(LuaConfig&) override { calls.push_back("OnPreLoad"); }
    void OnLoad(LuaConfig&) override { calls.push_back("OnLoad"); }
    void OnPostLoad() override { calls.push_back("OnPostLoad"); }
    void OnActivate(bool on) override { calls.push_back(on ? "OnActivate on" : "OnActivate off"); }
    // The hook receives the size before the change. Recording it lets a test tell the resize made
    // by a load (from the starting 100x100) from a later one (from the loaded size).
    void OnResize(const UI::Size& old) override
    {
        calls.push_back("OnResize from " + std::to_string(old.width) + "x" + std::to_string(old.height));
    }
    // Grows over the screen's whole life. Tests interested only in what follows a load clear it
    // after Load returns.
    std::vector<std::string> calls;
};

// Fixture for screens read from files. Each test writes its Lua text with File, loads a screen by
// the returned alias name, and reads the effects of the screen's script texts from mGlobal with
// Global.
class LegacyScreens : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        ASSERT_TRUE(mFiles.Made());
        // The screens' onLoad, onShow, onUpdate and hot key texts run in this state, not in the
        // state of the screen file, which is why their counters are read back through mGlobal.
        UI::SetGlobalLuaState(&mGlobal);
    }
    void TearDown() override
    {
        // mGlobal is a member and dies only after TearDown, so the interface's pointer to it is
        // cleared first and never dangles. The next test sets its own.
        UI::SetGlobalLuaState(nullptr);
        // The styles' graphics go before the textures they hold.
        UI::StyleSheet::Destroy();
        ElementTest::TearDown();
    }
    // Writes a screen file of the test's own; its name under the test's alias.
    std::string File(const std::string& name, const std::string& text)
    {
        // The alias maps to mDir, so full.lua is written there and opened as screens:full.lua.
        // Writing the same name again replaces the text, which the tests that loop over cases rely
        // on.
        QvTest::WriteFile(mDir / name, text);
        return "screens:" + name;
    }
    int Global(const char* name)
    {
        // Starts at 0 so that a counter no script has set yet reads as 0. The scripts count in the
        // same way with (name or 0) + 1, because an unset Lua global is nil and can't be added to.
        int value = 0;
        mGlobal.GetInt(name, value);
        return value;
    }

    // Must stay declared before mFiles, whose initialiser takes its path. Members are destroyed in
    // reverse order, so the alias also goes before the folder it points to.
    QvTest::TempDir mDir;
    ElementKit::FolderAlias mFiles{"screens", "screen test files", mDir.Path()};
    LuaConfig mGlobal{"interface globals"};
};

TEST_F(LegacyScreens, ASectionIsReadKeyByKeyWithTheHooksAroundIt)
{
    // The entries without keys number themselves 1 to 4: one, the line, the plain 5 and four.
    // Nothing has number 5, and the assignment after the table adds number 6, so reading in number
    // order meets a non-table at 3 and a gap at 5.
    const std::string file = File("full.lua", R"(
Main = {
    Hotkeys = { { 7, "hits = (hits or 0) + 1", INKE_KeyDown, 0, "Close", { ESCKEY } } },
    claimMousePress = 1,
    size = { 10, 20, 300, 200 },
    RootElementSettings = { backgroundColor = { 1, 2, 3, 4 }; { type = "Frame", name = "fromRoot" } },
    Regions = { { 0, 0, 300, 20 }, { 0, 180, -1, 20 } },
    stylesheet = "DefaultStyleSheet",
    onLoad = "loads = (loads or 0) + 1",
    onShow = "shows = (shows or 0) + 1",
    nextScreen = "Next", previousScreen = "Back",
    soundOnShow = "open", soundOnHide = "close",
    callUpdateWhenInactive = 1,
    clickThrough = 0;
    { type = "Frame", name = "one" },
    { type = "Line", p1 = { 0, 0 }, p2 = { 10, 0 }, lineWidth = 1, color = { 255, 255, 255, 255 } },
    5,
    { type = "Frame", name = "four" },
}
Main[6] = { type = "Frame", name = "afterTheGap" }
)");
    RecordingScreen screen("main");
    ASSERT_TRUE(screen.Load(file.c_str(), "Main", true));
    // A new screen is 100x100 before its file is read, so applying the size key raises a resize.
    // It falls between OnPreLoad and OnLoad: a screen's OnLoad can already count on its final
    // size.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"OnPreLoadFile", "OnPreLoad", "OnResize from 100x100", "OnLoad",
                                                      "OnPostLoad"}));
    EXPECT_EQ(screen.GetFileName(), file);
    EXPECT_EQ(screen.GetPosition(), (Vector_2i{10, 20}));
    EXPECT_EQ(screen.GetSize().width, 300);
    EXPECT_EQ(screen.GetSize().height, 200);
    EXPECT_EQ(screen.Root()->m_size.width, 300) << "the root keeps the screen's size after its settings";
    EXPECT_EQ(screen.Root()->m_backgroundColor, (Color_4b{1, 2, 3, 4}));
    std::vector<std::string> children;
    for (const InterfaceElement* child : screen.Root()->GetChildren())
        children.push_back(child->GetName());
    // The root's own settings are applied before the numbered elements, hence fromRoot comes
    // first. The line is not among the children, as lines are kept in a list of their own, checked
    // next.
    EXPECT_EQ(children, (std::vector<std::string>{"fromRoot", "one", "four"}))
        << "a numbered value that is no table is skipped; the first missing number ends the elements";
    EXPECT_EQ(screen.Root()->GetLines().size(), 1u);
    ASSERT_EQ(screen.RegionRects().size(), 2u);
    // The rectangle keeps the -1 as written. It is turned into the screen's width only when the
    // region is placed in the tree, so it stays right after a resize.
    EXPECT_EQ(screen.RegionRects()[1], (Rect_i{0, 180, -1, 20}));
    // RegionCount counts entries, not live regions: it is already 2 here although the screen is
    // inactive and GetRegion gives null.
    EXPECT_EQ(screen.RegionCount(), 2u);
    EXPECT_EQ(screen.StyleSheetName(), "DefaultStyleSheet");
    EXPECT_EQ(screen.GetNextScreen(), "Next");
    EXPECT_EQ(screen.GetPreviousScreen(), "Back");
    EXPECT_EQ(screen.SoundOnShow(), "open");
    EXPECT_EQ(screen.SoundOnHide(), "close");
    EXPECT_TRUE(screen.ClaimsMousePress());
    EXPECT_TRUE(screen.CallsUpdateWhenInactive());
    EXPECT_FALSE(screen.IsClickThrough());
    EXPECT_EQ(screen.Hotkeys().size(), 1u);
    EXPECT_EQ(Global("loads"), 1) << "onLoad runs at once";
    EXPECT_EQ(Global("shows"), 0);
    EXPECT_FALSE(screen.IsActive());
    EXPECT_EQ(screen.GetRegion(0), nullptr) << "an inactive screen has no regions";

    // The same file and section with the last argument false. OnLoad is then the final hook, so
    // that argument alone decides whether OnPostLoad runs.
    RecordingScreen quiet("quiet");
    ASSERT_TRUE(quiet.Load(file.c_str(), "Main", false));
    EXPECT_EQ(quiet.calls.back(), "OnLoad") << "no post-load hook unless asked";
}

TEST_F(LegacyScreens, AFileThatDoesNotLoadOrLacksItsSectionLeavesAnEmptyUsableScreen)
{
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        bool loads;
        const char* report;
    };
    // The first file is never written and the second has an unclosed table, so both fail to load.
    // The third is valid Lua with no Main table: Load still returns true and keeps the file name,
    // and only a report tells of the missing section.
    const Case cases[] = {
        {"a missing file", "screens:nowhere.lua", "Main", false,
         "Screen s: file screens:nowhere.lua could not be loaded for section Main"},
        {"a broken file", File("broken.lua", "Main = { size = { 1, 2, "), "Main", false,
         "Screen s: file screens:broken.lua could not be loaded for section Main"},
        {"a missing section", File("other.lua", "Other = { size = { 0, 0, 10, 10 } }"), "Main", true,
         "Section name Main does not exist for lua script file screens:other.lua"},
    };
    for (const Case& c : cases) {
        // The report list is shared by all cases, so it is emptied to make the count of one below
        // belong to this case.
        ElementKit::Reports().clear();
        RecordingScreen screen("s");
        EXPECT_EQ(screen.Load(c.file.c_str(), c.section, true), c.loads) << c.what;
        if (c.loads) {
            // Without a section there is nothing to hand to OnPreLoad and OnLoad, so they are left
            // out, but OnPostLoad still runs because it was asked for. Code in OnPostLoad can't
            // assume that OnLoad has run.
            EXPECT_EQ(screen.calls, (std::vector<std::string>{"OnPreLoadFile", "OnPostLoad"})) << c.what;
            EXPECT_EQ(screen.GetFileName(), c.file) << c.what;
        } else {
            EXPECT_EQ(screen.calls, (std::vector<std::string>{"OnPreLoadFile"})) << c.what;
            EXPECT_TRUE(screen.GetFileName().empty()) << c.what;
        }
        EXPECT_EQ(CountReports(c.report), 1) << c.what;
        EXPECT_TRUE(screen.Root()->GetChildren().empty()) << c.what;
        // Activating is the proof of usability: even after a failed load the screen has a default
        // region entry to put in the tree.
        screen.SetActive(true);
        EXPECT_NE(screen.GetRegion(0), nullptr) << c.what << ": usable, with its one region";
    }
}

TEST_F(LegacyScreens, ARegionOfFewerThanFourNumbersIsSkippedAndTraced)
{
    // Two ways to be wrong: the second entry is one number short and the third is no table at all.
    // Both are dropped and the later good entry moves up, so indices in RegionRects need not match
    // those in the file.
    const std::string file = File("regions.lua", R"(
Main = { size = { 0, 0, 200, 100 }, Regions = { { 0, 0, 10, 10 }, { 1, 2, 3 }, "x", { 5, 5, -1, 20 } } }
)");
    UI::NewUIScreen screen("regions");
    ASSERT_TRUE(screen.Load(file.c_str(), "Main", false));
    EXPECT_EQ(screen.RegionRects(), (std::vector<Rect_i>{{0, 0, 10, 10}, {5, 5, -1, 20}}));
    EXPECT_EQ(screen.RegionCount(), 2u);
    // The number in the report is the entry's place in the file counted from 1, as Lua counts, and
    // not its index among the regions that were kept.
    EXPECT_EQ(CountReports("Screen regions: region 2 of its Regions has fewer than four numbers"), 1);
}

TEST_F(LegacyScreens, AlignmentPlacesTheScreenOnceAtLoad)
{
    // The codes are 0 for left or top, 1 for the middle and 2 for right or bottom. An unknown word
    // also gives 0 but leaves the position alone, so code 0 doesn't by itself mean the screen was
    // moved to the edge.
    struct Case {
        const char* keys;
        Vector_2i position;
        int hCode, vCode;
    };
    // The positions come from an 800x600 display. Centred: (800 - 300) / 2 = 250. Right: 800 - 300
    // = 500. Bottom: 600 - 200 = 400. Odd sizes round down: (800 - 301) / 2 gives 249 and (600 -
    // 201) / 2 gives 199. An aligned axis ignores the file's coordinate, the other axis keeps it.
    const Case cases[] = {
        {"size = { 0, 0, 300, 200 }, hAlign = 'Center'", {250, 0}, 1, 0},
        {"size = { 0, 0, 300, 200 }, hAlign = 'Middle'", {250, 0}, 1, 0},
        {"size = { 40, 30, 300, 200 }, hAlign = 'Right'", {500, 30}, 2, 0},
        {"size = { 40, 30, 300, 200 }, hAlign = 'Left'", {0, 30}, 0, 0},
        {"size = { 40, 30, 300, 200 }, hAlign = 'Sideways'", {40, 30}, 0, 0},
        {"size = { 40, 30, 300, 200 }, vAlign = 'Center'", {40, 200}, 0, 1},
        {"size = { 40, 30, 300, 200 }, vAlign = 'Bottom'", {40, 400}, 0, 2},
        {"size = { 40, 30, 300, 200 }, vAlign = 'Top'", {40, 0}, 0, 0},
        {"size = { 40, 30, 301, 201 }, hAlign = 'Center', vAlign = 'Middle'", {249, 199}, 1, 1},
    };
    for (const Case& c : cases) {
        const std::string file = File("align.lua", std::string("Main = { ") + c.keys + " }");
        UI::NewUIScreen screen("aligned");
        ASSERT_TRUE(screen.Load(file.c_str(), "Main", false)) << c.keys;
        EXPECT_EQ(screen.GetPosition(), c.position) << c.keys;
        EXPECT_EQ(screen.HAlignCode(), c.hCode) << c.keys;
        EXPECT_EQ(screen.VAlignCode(), c.vCode) << c.keys;
        // Placing again would show: a centred screen now 100 wide would go to (800 - 100) / 2 =
        // 350 instead of staying at 250.
        screen.Resize(UI::Size{100, 50});
        EXPECT_EQ(screen.GetPosition(), c.position) << c.keys << ": not placed again on a resize";
    }
}

TEST_F(LegacyScreens, AnActiveScreensRegionsSitInTheTreeNormalisedWithYUpwards)
{
    const std::string file = File("placed.lua", R"(
Main = { size = { 100, 50, 300, 200 }, Regions = { { 10, 20, 100, 40 }, { 0, 0, -1, -1 } },
         Hotkeys = { { 7, "hits = (hits or 0) + 1", INKE_KeyDown, 0, "Close", { ESCKEY } } } }
)");
    UI::NewUIScreen screen("placed");
    ASSERT_TRUE(screen.Load(file.c_str(), "Main", false));
    EXPECT_EQ(screen.GetRegion(0), nullptr);
    // Regions exist only while the screen is active, so the pointers are fetched after this call;
    // before it GetRegion gives null.
    screen.SetActive(true);
    region* first = screen.GetRegion(0);
    region* whole = screen.GetRegion(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(whole, nullptr);
    // A region's rectangle is relative to its screen: 10 plus the screen's 100 is 110, divided by
    // the display width of 800.
    EXPECT_FLOAT_EQ(first->x, 110.0f / 800.0f);
    // The file measures downwards from the top, the tree upwards from the bottom, so y is the
    // region's lower edge. That edge lies 50 + 20 + 40 = 110 pixels down, giving 1 - 110 / 600,
    // about 0.817. Leaving out the height would give the upper edge instead.
    EXPECT_FLOAT_EQ(first->y, 1.0f - (20.0f + 40.0f + 50.0f) / 600.0f);
    EXPECT_FLOAT_EQ(first->width, 100.0f / 800.0f);
    EXPECT_FLOAT_EQ(first->height, 40.0f / 600.0f);
    EXPECT_FLOAT_EQ(whole->width, 300.0f / 800.0f) << "-1: the screen's width";
    EXPECT_FLOAT_EQ(whole->height, 200.0f / 600.0f);
    // The value is 2 to the power 29 less 1, so the low 29 bits are all set.
    EXPECT_EQ(first->mask, 536870911u) << "every event bit";
    EXPECT_EQ(first->userData, screen.Root()->GetID()) << "the screen, by its root's id";
    EXPECT_EQ(first->processFunction, &UI::NewUIScreenManager::ScreenRegionProcess);
    EXPECT_EQ(first->luaFunction, &UI::NewUIScreenRegionLuaCB);
    EXPECT_EQ(first->flags & RF_Disabled, 0u);
    EXPECT_NE(first->flags & RF_Visible, 0u);
    // The hot keys run their texts through the region's Lua function while the regions exist.
    ASSERT_EQ(first->keySeqs.size(), 1u);
    EXPECT_EQ(first->keySeqs[0].luaFunction, "hits = (hits or 0) + 1");
    regProcessKeyEvent(first, RegionKeyEvent{27, INKE_KeyDown});
    EXPECT_EQ(Global("hits"), 1) << "Escape pressed on the screen's region runs the bound text";
    regProcessKeyEvent(first, RegionKeyEvent{13, INKE_KeyDown});
    EXPECT_EQ(Global("hits"), 1) << "another key runs nothing";

    // Strictly inside a rectangle placed at the screen's position.
    struct Probe {
        Vector_2i p;
        bool inside;
    };
    // The second region covers the whole screen, from 100 to 400 across and 50 to 250 down, and
    // decides every probe here. Points on an edge are outside: x 100 and 400 fail, as do y 50 and
    // 250, while 101, 51 and 399, 249 are the outermost points that pass.
    for (const Probe& probe : {Probe{{101, 51}, true}, Probe{{100, 51}, false}, Probe{{101, 50}, false},
                               Probe{{399, 249}, true}, Probe{{400, 100}, false}, Probe{{101, 250}, false},
                               Probe{{50, 60}, false}})
        EXPECT_EQ(screen.RegionsContainPoint(probe.p), probe.inside) << probe.p.x << ", " << probe.p.y;

    // Moving rebuilds the regions, so the pointers first and whole are not used from here on; the
    // region is asked for again. The expected x is now 0 + 10 over 800.
    screen.Move(0, 0);
    ASSERT_NE(screen.GetRegion(0), nullptr);
    EXPECT_FLOAT_EQ(screen.GetRegion(0)->x, 10.0f / 800.0f) << "rebuilt where the screen moved";
    screen.SetActive(false);
    EXPECT_EQ(screen.GetRegion(0), nullptr);
    EXPECT_EQ(screen.GetRegion(1), nullptr);
    EXPECT_EQ(screen.RegionCount(), 2u) << "the entries stay, null";
    // Stronger than the null entries above: a region forgotten by the screen but still linked
    // under the root would go on receiving input. It also relies on nothing else in the test
    // adding regions.
    EXPECT_EQ(regRootRegion()->child, nullptr) << "every region left the tree";
}

TEST_F(LegacyScreens, AClickThroughScreenNeverHasRegions)
{
    const std::string file = File("through.lua", "Main = { size = { 0, 0, 300, 200 }, clickThrough = 1 }");
    UI::NewUIScreen screen("through");
    ASSERT_TRUE(screen.Load(file.c_str(), "Main", false));
    screen.SetActive(true);
    EXPECT_TRUE(screen.IsActive());
    EXPECT_EQ(screen.GetRegion(0), nullptr);
    // A resize places the regions of an active screen anew, so this is a second path that must
    // respect clickThrough, apart from activation.
    screen.Resize(UI::Size{400, 300});
    EXPECT_EQ(screen.GetRegion(0), nullptr);
}

TEST_F(LegacyScreens, TheOneRegionFollowsEveryResizeUnlessItFollowsTheScreenByItself)
{
    struct Case {
        const char* keys;
        Rect_i afterResize;
        float regionWidth;
    };
    // A lone region without -1 takes the new size but keeps its corner: { 4, 10, 30, 50 } becomes
    // { 4, 10, 500, 100 }. With a width of -1 the rectangle is left as written, and its placed
    // width follows the screen to 500. With two regions neither is touched, so the first stays 30
    // wide.
    const Case cases[] = {
        {"size = { 0, 0, 300, 200 }", {0, 0, 500, 100}, 500.0f / 800.0f},
        {"size = { 0, 0, 300, 200 }, Regions = { { 0, 10, -1, 50 } }", {0, 10, -1, 50}, 500.0f / 800.0f},
        {"size = { 0, 0, 300, 200 }, Regions = { { 4, 10, 30, 50 } }", {4, 10, 500, 100}, 500.0f / 800.0f},
        {"size = { 0, 0, 300, 200 }, Regions = { { 0, 0, 30, 50 }, { 0, 0, 10, 10 } }", {0, 0, 30, 50}, 30.0f / 800.0f},
    };
    for (const Case& c : cases) {
        const std::string file = File("follow.lua", std::string("Main = { ") + c.keys + " }");
        RecordingScreen screen("follow");
        ASSERT_TRUE(screen.Load(file.c_str(), "Main", false)) << c.keys;
        screen.SetActive(true);
        // Drops the hooks of the load, including its own resize from 100x100, so that the one from
        // 300x200 stands alone.
        screen.calls.clear();
        screen.Resize(UI::Size{500, 100});
        EXPECT_EQ(screen.RegionRects()[0], c.afterResize) << c.keys;
        ASSERT_NE(screen.GetRegion(0), nullptr) << c.keys;
        EXPECT_FLOAT_EQ(screen.GetRegion(0)->width, c.regionWidth) << c.keys;
        EXPECT_EQ(screen.calls, (std::vector<std::string>{"OnResize from 300x200"})) << c.keys;
        screen.Resize(UI::Size{500, 100});
        EXPECT_EQ(screen.calls.size(), 1u) << c.keys << ": the same size again changes nothing";
    }
}

TEST_F(LegacyScreens, ActivationPlaysItsSoundRunsItsTextAndTellsTheScreenOncePerChange)
{
    const std::string file = File("sounds.lua", R"(
Main = { soundOnShow = "open", soundOnHide = "close", onShow = "shows = (shows or 0) + 1",
         onHide = "hides = (hides or 0) + 1" }
)");
    RecordingScreen screen("sounds");
    ASSERT_TRUE(screen.Load(file.c_str(), "Main", false));
    screen.calls.clear();
    // Each state is set twice on purpose. The second call changes nothing and must bring no sound,
    // no script text and no hook, so every count below is one per real change.
    screen.SetActive(true);
    screen.SetActive(true);
    screen.SetActive(false);
    screen.SetActive(false);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"OnActivate on", "OnActivate off"}));
    EXPECT_EQ(Global("shows"), 1);
    EXPECT_EQ(Global("hides"), 1);
}

TEST_F(LegacyScreens, AnUpdateRunsTheShownTreeAndTheScreenFollowsAnAutoSizedRoot)
{
    // The file gives the screen no size, so 300x120 can only come from the frame named big through
    // the autosized root. The frame called below is itself visible, which shows that the update
    // stops at its hidden parent.
    const std::string file = File("auto.lua", R"(
Main = {
    onUpdate = "screenUpdates = (screenUpdates or 0) + 1",
    RootElementSettings = { autosize = 1 };
    { type = "Frame", name = "big", size = { 300, 120 }, onUpdate = "shown = (shown or 0) + 1" },
    { type = "Frame", name = "hidden", visible = 0, onUpdate = "hidden = (hidden or 0) + 1";
      { type = "Frame", name = "below", onUpdate = "below = (below or 0) + 1" } },
}
)");
    UI::NewUIScreen screen("auto");
    ASSERT_TRUE(screen.Load(file.c_str(), "Main", false));
    screen.SetActive(true);
    // One update carries the size all the way: the root fits itself to its child, the screen takes
    // the root's size, and the lone region follows the screen to 300x120, a height of 120 / 600 in
    // the tree.
    screen.Update(16);
    EXPECT_EQ(Global("screenUpdates"), 1);
    EXPECT_EQ(Global("shown"), 1);
    EXPECT_EQ(Global("hidden"), 0);
    EXPECT_EQ(Global("below"), 0) << "a hidden element's whole subtree is passed over";
    EXPECT_EQ(screen.GetSize().width, 300);
    EXPECT_EQ(screen.GetSize().height, 120);
    EXPECT_EQ(screen.RegionRects()[0], (Rect_i{0, 0, 300, 120}));
    ASSERT_NE(screen.GetRegion(0), nullptr);
    EXPECT_FLOAT_EQ(screen.GetRegion(0)->height, 120.0f / 600.0f);
    InterfaceElement* big = screen.FindNamedElement("BIG");
    ASSERT_NE(big, nullptr) << "found without regard to case";
    // Only the child is resized here. The screen keeps its old size until the next Update measures
    // the root again.
    big->ResizeInternal(320, 140);
    screen.Update(16);
    EXPECT_EQ(screen.GetSize().width, 320);
    EXPECT_EQ(screen.GetSize().height, 140);
}

// ---- style sheets ----

class LegacyStyleSheets : public LegacyScreens {
protected:
    // A settings file listing the sheets (section, file name) and the sheets' files.
    bool Create(const std::vector<std::pair<std::string, std::string>>& sheets)
    {
        // For one sheet named Sheet the text becomes StyleSheets = { Sheet = { filename =
        // 'screens:Sheet.lua' }, }. The comma after the last entry is legal in Lua, so the loop
        // needs no special case for it.
        std::string settings = "StyleSheets = {";
        for (const auto& [section, text] : sheets) {
            const std::string name = section + ".lua";
            QvTest::WriteFile(mDir / name, text);
            settings += " " + section + " = { filename = 'screens:" + name + "' },";
        }
        // Create refuses while a sheet exists, so the old one goes first. This lets a test call
        // the helper repeatedly, once per case.
        UI::StyleSheet::Destroy();
        return UI::StyleSheet::Create(File("settings.lua", settings + " }").c_str());
    }
};

TEST_F(LegacyStyleSheets, EachTypedEntryBecomesAStyleOfItsKindAndTheDefaultsAreNamed)
{
    // Lua keeps no order among named keys, so list must get the border of frame whichever of the
    // two is met first. The third string attribute has no string and must be reported without
    // spoiling the others.
    ASSERT_TRUE(Create({{"Sheet", R"(
Sheet = {
    pixelUVCoords = 1,
    StringAttributes = { { name = "gold", string = "250,200,0,255" }, { name = "gold", string = "1,2,3,255" },
                         { name = "broken" } },
    defaultElementStyle = "frame", defaultTextStyle = "text", defaultButtonStyle = "button",
    defaultScrollViewStyle = "view", defaultScrollBarStyle = "bar", defaultListBoxStyle = "list",
    defaultDropDownListBoxStyle = "drop", defaultTextInputStyle = "input", defaultTableStyle = "table",
    frame = { type = "InterfaceElement", borderWidth = 2, backgroundColor = "gold" },
    text = { type = "Text", font = "default" },
    button = { type = "Button", size = { 90, 20 } },
    view = { type = "ScrollView" }, bar = { type = "ScrollBar" }, list = { type = "ListBox", style = "frame" },
    drop = { type = "DropDownListBox" }, input = { type = "TextInput" }, table = { type = "Table" },
    untyped = { borderWidth = 9 },
}
)"}}));
    UI::StyleSheet* sheet = UI::StyleSheet::Existing();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Name(), "Sheet");
    EXPECT_TRUE(sheet->PixelUVCoords());
    // The list box style copies frame, yet the element styles still count one: copying a style
    // adds no entry to its kind.
    for (size_t count : {sheet->ElementStyleCount(), sheet->TextStyleCount(), sheet->ButtonStyleCount(),
                         sheet->ScrollViewStyleCount(), sheet->ScrollBarStyleCount(), sheet->ListBoxStyleCount(),
                         sheet->DropDownStyleCount(), sheet->TextInputStyleCount(), sheet->TableStyleCount()})
        EXPECT_EQ(count, 1u) << "each style once, an untyped entry none";
    ASSERT_NE(sheet->DefaultElementStyle(), nullptr);
    EXPECT_EQ(sheet->DefaultElementStyle()->GetName(), "frame");
    EXPECT_EQ(sheet->DefaultElementStyle()->m_backgroundColor, (Color_4b{1, 2, 3, 255}))
        << "a later attribute of the same name replaces the earlier";
    EXPECT_EQ(sheet->DefaultListBoxStyle()->m_borderWidth, 2) << "a style copies the style it names";
    for (const void* style : {static_cast<const void*>(sheet->DefaultTextStyle()), static_cast<const void*>(sheet->DefaultButtonStyle()),
                              static_cast<const void*>(sheet->DefaultScrollViewStyle()), static_cast<const void*>(sheet->DefaultScrollBarStyle()),
                              static_cast<const void*>(sheet->DefaultDropDownListBoxStyle()),
                              static_cast<const void*>(sheet->DefaultTextInputStyle()), static_cast<const void*>(sheet->DefaultTableStyle())})
        EXPECT_NE(style, nullptr);
    EXPECT_EQ(CountReports("Bad string attribute in entry 3 of stylesheet"), 1);
    // This flag is static and shared by all graphics. The sheet asks for pixel coordinates, so if
    // the mode were left on, graphics made later from other files would be read in the wrong
    // units.
    EXPECT_FALSE(UI::Graphic::m_usePixelUVCoords) << "the pixel mode is put back after the load";
    // An element naming a style copies it before its own keys.
    ElementKit::Table t("t = { style = 'frame', name = 'mine' }");
    // The border of 2 comes from the copied style, while the element's own name replaces the name
    // frame that came with the copy.
    InterfaceElement e(*t);
    EXPECT_EQ(e.m_borderWidth, 2);
    EXPECT_EQ(e.GetName(), "mine");
}

TEST_F(LegacyStyleSheets, BrokenSheetsAreReportedNamingTheirFileAndTheRestStillLoads)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<const char*> reports;
        size_t elementStyles;
    };
    // The unknown type is reported twice, once by the style and once naming the file and section,
    // and the good style beside it still counts. The file that does not load has no expected texts
    // here; for it the test checks that no section or style is blamed.
    const Case cases[] = {
        {"a missing section", "Other = { }", {"Sheet section does not exist in stylesheet file screens:Sheet.lua"}, 0},
        {"a file that does not load", "Sheet = { ", {}, 0},
        {"an unknown type",
         "Sheet = { odd = { type = 'Widget' }, fine = { type = 'InterfaceElement' } }",
         {"Style odd of type Widget does not exist in stylesheet",
          "Stylesheet screens:Sheet.lua, section Sheet: style odd has an unknown type"},
         1},
        {"a default naming no style", "Sheet = { defaultElementStyle = 'nowhere' }",
         {"Error, nowhere style not found in LuaConfig file"}, 0},
    };
    QvTest::FatalReportsExpected fatal;
    for (const Case& c : cases) {
        ElementKit::Reports().clear();
        // Create returns true for every broken sheet, so its result doesn't tell whether the
        // styles were read. That shows only in the reports and the style counts.
        ASSERT_TRUE(Create({{"Sheet", c.text}})) << c.what;
        UI::StyleSheet* sheet = UI::StyleSheet::Existing();
        for (const char* report : c.reports)
            EXPECT_EQ(CountReports(report), 1) << c.what << ": " << report;
        if (c.reports.empty()) {
            EXPECT_EQ(CountReports("does not exist in stylesheet"), 0) << c.what << ": passed over, no section or style reported";
        }
        EXPECT_EQ(sheet->ElementStyleCount(), c.elementStyles) << c.what;
        EXPECT_EQ(sheet->DefaultElementStyle(), nullptr) << c.what;
    }
}

TEST_F(LegacyStyleSheets, ASettingsFileThatIsMissingOrListsNoSheetsIsReported)
{
    QvTest::FatalReportsExpected fatal;
    // Create is called four times here, and each of the first three follows a Destroy. The reports
    // are not cleared in between, which works because each step looks for a different text.
    UI::StyleSheet::Destroy();
    ASSERT_TRUE(UI::StyleSheet::Create("screens:none.lua"));
    EXPECT_EQ(CountReports("Failed to load lua file screens:none.lua"), 1);
    UI::StyleSheet::Destroy();
    ASSERT_TRUE(UI::StyleSheet::Create(File("empty.lua", "Other = { }").c_str()));
    // The report has UISettings.lua as fixed text: the file read here is empty.lua. The next
    // report does the same for nofile.lua.
    EXPECT_EQ(CountReports("StyleSheets section does not exist in UISettings.lua"), 1);
    UI::StyleSheet::Destroy();
    ASSERT_TRUE(UI::StyleSheet::Create(File("nofile.lua", "StyleSheets = { Sheet = { } }").c_str()));
    EXPECT_EQ(CountReports("Must specify a filename for your stylesheet in UISettings.lua"), 1);
    // No Destroy comes before this call. The sheet from the previous step still exists, though it
    // holds no styles, and that is enough for Create to return false.
    EXPECT_FALSE(UI::StyleSheet::Create(File("again.lua", "StyleSheets = { }").c_str())) << "one sheet";
}

// The shipped settings, sheet and front-end keys over the legacy data folder.
class LegacyShippedSettings : public ElementTest {
protected:
    void TearDown() override
    {
        UI::StyleSheet::Destroy();
        ElementTest::TearDown();
    }
    // Points the data alias at the shipped folder, so this fixture reads real files and writes
    // none.
    ElementKit::FolderAlias mData{"data", "interface data", LEGACY_DATA_FOLDER};
};

TEST_F(LegacyShippedSettings, TheSheetHoldsAStyleOfEachKindAndTheFrontEndKeysLoad)
{
    ASSERT_TRUE(mData.Made());
    // The text input's style lays its text out in the sheet's default font, as the program has it.
    LegacyFontKit::BuiltFonts fonts(FontSystem::FontNameMap{{"default", "data:Face10"}}, {"default"});
    ASSERT_TRUE(UI::StyleSheet::Create("data:UI\\NewUI\\UISettings.lua"));
    UI::StyleSheet* sheet = UI::StyleSheet::Existing();
    EXPECT_EQ(sheet->Name(), "DefaultStyleSheet");
    // At least one rather than an exact number, so that styles can be added to the shipped sheet
    // without breaking the test.
    for (size_t count : {sheet->ScrollViewStyleCount(), sheet->ScrollBarStyleCount(), sheet->ListBoxStyleCount(),
                         sheet->DropDownStyleCount(), sheet->TextInputStyleCount(), sheet->TableStyleCount()})
        EXPECT_GE(count, 1u);
    EXPECT_NE(sheet->DefaultTableStyle(), nullptr);
    EXPECT_NE(sheet->DefaultTextInputStyle(), nullptr);
    EXPECT_NE(sheet->DefaultDropDownListBoxStyle(), nullptr);
    EXPECT_NE(sheet->DefaultListBoxStyle(), nullptr);
    EXPECT_NE(sheet->DefaultScrollBarStyle(), nullptr);
    EXPECT_NE(sheet->DefaultScrollViewStyle(), nullptr);
    // Exactly one report is allowed, the note that the sheet was read, so any complaint about a
    // shipped style fails here. The message checks for an empty list first, because back() on an
    // empty container is undefined.
    ASSERT_EQ(ElementKit::Reports().size(), 1u) << (ElementKit::Reports().empty() ? "" : ElementKit::Reports().back());
    EXPECT_NE(ElementKit::Reports().front().find("StyleSheet: section DefaultStyleSheet of DATA:\\UI\\NewUI\\StyleSheet.lua read"),
              std::string::npos)
        << "the one report says which sheet was read: " << ElementKit::Reports().front();

    LuaConfig keys("front-end keys");
    // The key names have to be defined before the file is loaded: a Lua file runs as it loads, and
    // a name not yet set would read as nil in its bindings.
    KeyBindingList::BindKeyDefines(keys);
    ASSERT_TRUE(keys.LoadFile("data:locale\\English\\scripts\\keybindings.lua"));
    KeyBindingList fekeys;
    fekeys.load(keys, "fekeys");
    EXPECT_EQ(fekeys.size(), 1u);
}

}  // namespace legacy_screen_tests
