// The legacy render debug information without a device: the pages switched on and off by name
// and all at once, the overlay's lines as recorded (a page's name after its lines, the long line
// cut), and the debug sphere's tessellation limits over the recording renderer table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Task.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"

namespace {

// One call of the print sink as the tests compare it; the sink's first argument is dropped, so
// nothing here checks it.
struct Line {
    float y;
    vector4 colour;
    std::string text;
};

// The list is shared by the whole process and outlives each test, so SetUp clears it, and a test
// that draws twice must clear it between draws or it counts the old lines too.
std::vector<Line>& Printed()
{
    static std::vector<Line> lines;
    return lines;
}

// Has the signature grdSetPrintSink takes. The text is copied into a string, so a recorded line
// stays valid whatever happens to the caller's buffer afterwards.
void Record(float, float y, const vector4& colour, const char* text) { Printed().push_back({y, colour, text}); }

class LegacyRenderDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null name addresses the pages as a group. The page flags live in a global table, so a
        // page left on elsewhere would add lines to this test's overlay.
        grdInfoEnable(nullptr, false);
        Printed().clear();
        grdSetPrintSink(Record);
        RglKit::ResetAnswers();
        m_table = RglKit::MakeTable();
        m_saved = Core::m_gl;
        // Core::m_gl points into the fixture itself, so TearDown has to put the saved pointer back
        // before the fixture is destroyed.
        Core::m_gl = &m_table;
    }
    void TearDown() override
    {
        Core::m_gl = m_saved;
        grdSetPrintSink(nullptr);
        grdInfoEnable(nullptr, false);
    }
    // Walks the table up to the entry whose page is null, which ends it. The names come in table
    // order, not in the order they were enabled, and the expected lists rely on that.
    static std::vector<std::string> Enabled()
    {
        std::vector<std::string> names;
        for (GrdInfo* page = grdInfoTable(); page->page != nullptr; ++page)
            if (page->enabled)
                names.push_back(page->name);
        return names;
    }

    rndTable m_table{};
    rndTable* m_saved = nullptr;
};

TEST_F(LegacyRenderDebug, PagesAreSwitchedByNameOrAllAtOnceWithoutHelpAndExtensions)
{
    int pages = 0;
    for (GrdInfo* page = grdInfoTable(); page->page != nullptr; ++page)
        ++pages;
    EXPECT_EQ(pages, 14);
    struct Step {
        const char* name;
        bool on;
        bool accepted;
        std::vector<std::string> enabled;
    };
    // Twelve of the fourteen pages: help and extensions are missing because switching everything
    // on leaves them out.
    const std::vector<std::string> all = {"render", "collision", "net", "particle", "trails", "physics",
                                          "viewer", "selection", "ui", "nurbs", "fx", "autolod"};
    // The steps build on each other, so their order matters. An unknown name is refused and
    // changes nothing. Help, on after the third step, is gone after the fourth: switching all on
    // also switches help off rather than leaving it as it was.
    const Step steps[] = {
        {"TRAILS", true, true, {"trails"}},
        {"nothing", true, false, {"trails"}},
        {"Help", true, true, {"trails", "help"}},
        {nullptr, true, true, all},
        {"extensions", true, true, [&] { auto v = all; v.push_back("extensions"); return v; }()},
        {nullptr, false, true, {}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(grdInfoEnable(s.name, s.on), s.accepted) << (s.name != nullptr ? s.name : "all");
        EXPECT_EQ(Enabled(), s.enabled) << (s.name != nullptr ? s.name : "all");
    }
    // The lookup ignores case, and net is the third entry, index 2.
    EXPECT_EQ(grdFindInfo("NeT"), grdInfoTable() + 2);
    EXPECT_EQ(grdFindInfo(nullptr), nullptr);
}

// The curves' page lists the four counters the cinematics give it, and nothing without them.
TEST_F(LegacyRenderDebug, TheCurvesPageListsTheCinematicsCountersWhileTheyRun)
{
    ASSERT_TRUE(grdInfoEnable("nurbs", true));
    renderInfoOverlay();
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].text, "***nurbs***");
    Printed().clear();
    // Indices 0 to 2 give 1, 2 and 3; index 3 gives 1234567, which prints as 1.23457e+06 because
    // the page keeps six significant digits.
    grdNURBSStat = [](unsigned long index) -> uint64_t { return index == 3 ? 1234567u : index + 1; };
    renderInfoOverlay();
    // Reset before the assertions, since a failing ASSERT leaves the test at once and the global
    // callback would stay set for later tests.
    grdNURBSStat = nullptr;
    ASSERT_EQ(Printed().size(), 2u);
    EXPECT_EQ(Printed()[0].text, "  evals = 1, lens = 2, derivs = 3, arclenIterations = 1.23457e+06");
}

TEST_F(LegacyRenderDebug, APagesNameComesAfterItsLinesInGreen)
{
    // Trails is enabled before collision, yet collision is expected first: the overlay follows the
    // table's order.
    ASSERT_TRUE(grdInfoEnable("trails", true));
    ASSERT_TRUE(grdInfoEnable("collision", true));
    renderInfoOverlay();
    ASSERT_EQ(Printed().size(), 3u);
    EXPECT_EQ(Printed()[0].text, "***collision***") << "a page without lines prints its name alone";
    EXPECT_EQ(Printed()[1].text.front(), '(') << Printed()[1].text;
    EXPECT_EQ(Printed()[2].text, "***trails***");
    EXPECT_FLOAT_EQ(Printed()[2].colour.y, 1.0f);
    EXPECT_FLOAT_EQ(Printed()[2].colour.x, 0.0f);
    EXPECT_FLOAT_EQ(Printed()[1].colour.x, 1.0f) << "the page's own lines are white";
    EXPECT_FLOAT_EQ(Printed()[0].y, 0.2f);
}

TEST_F(LegacyRenderDebug, EachPagePrintsItsOwnLinesBeforeItsName)
{
    struct Row {
        const char* page;
        std::vector<std::string> lines;
    };
    // Without effects, cull service, viewer or physics the pages print their empty figures.
    const Row rows[] = {
        {"fx", {"  cullPass(0), cullFail(0), objectCount(0), renderCount(0), distCull(0), shaderApply(0)", "***fx***"}},
        {"viewer", {"***viewer***"}},
        {"physics", {"***physics***"}},
        {"selection", {"***selection***"}},
        {"help", {"***help***"}},
    };
    for (const Row& r : rows) {
        // Enabling a page keeps the others on, so each row starts by clearing them all.
        grdInfoEnable(nullptr, false);
        ASSERT_TRUE(grdInfoEnable(r.page, true));
        Printed().clear();
        renderInfoOverlay();
        std::vector<std::string> lines;
        for (const Line& line : Printed())
            lines.push_back(line.text);
        EXPECT_EQ(lines, r.lines) << r.page;
    }
}

// A stepped milliseconds clock for the render page's overall rate.
double gClockNow = 0.0;
// Returns whatever the test last stored, so time moves only when the test says so.
double SteppedClock() { return gClockNow; }

// Draws the overlay with just this page on. Both the page and the recorded lines are left in
// place, so a caller can still look at colours in Printed() afterwards.
std::vector<std::string> PageLines(const char* page)
{
    grdInfoEnable(nullptr, false);
    grdInfoEnable(page, true);
    Printed().clear();
    renderInfoOverlay();
    std::vector<std::string> lines;
    for (const Line& line : Printed())
        lines.push_back(line.text);
    return lines;
}

TEST_F(LegacyRenderDebug, TheRenderPagePrintsTheRenderersFiguresAndTheRatesOverASecond)
{
    // Each statistic answers 10 plus its index, so a figure in the text tells which index it was
    // read from: VACalls=13 is index 3.
    m_table.getStat = [](int k) { return 10 + k; };
    m_table.getString = [](IdentifierString which) -> const char* {
        return which == vendorString ? "Vendor" : which == versionString ? "2.1" : which == rendererString ? "Soft" : "";
    };
    m_table.getPixelFormat = [](PixelFormatDescriptor* out) {
        *out = PixelFormatDescriptor{24, 8, 16, 4, 0, 1};
        return out;
    };
    // The 3 and 2 show up as 3/5, the first count over the sum of both.
    grdRenderCounts() = GrdRenderCounts{3, 2, 1, 0};
    gClockNow = 0.0;
    grdSetClock(SteppedClock);
    // Three calls over 1,200 ms: the overall rate stays 0 until more than a second has passed.
    const double times[] = {0.0, 600.0, 1200.0};
    // Three calls in 1.2 seconds give 3 / 1.2 = 2.50; at 600 ms the second is not over, so the
    // rate is still 0.
    const char* const overall[] = {"0.00", "0.00", "2.50"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        gClockNow = times[k];
        const std::vector<std::string> lines = PageLines("render");
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[0], "Batcher - shaders(0), passes(0), mats(0), trigroups(0), applies(0), appliesAvoided(0)");
        EXPECT_EQ(lines[1], "texChanges=10;verts=0,polys=0;VACalls=13,VAIndices=14;primCalls=11, primVerts=12");
        EXPECT_EQ(lines[2], "0 context switches. 3/5ships Batched. 1 shadows");
        // No frame was timed: a time of 0 shows as 1000 frames a second.
        EXPECT_EQ(lines[3], std::string("Rendering = 0.00ms/1000.00fps, Universe = 0.00fps, Overall fps = ") + overall[k]);
        EXPECT_EQ(lines[4], "c24 d16 s4 a8");
        EXPECT_EQ(lines[5], "none");
        EXPECT_EQ(lines[6], "Vendor 2.1 Soft");
        EXPECT_EQ(lines[7], "***render***");
    }
    // Printed() still holds the lines of the loop's last pass.
    EXPECT_FLOAT_EQ(Printed()[6].colour.z, 0.0f) << "the renderer's names are yellow";
    EXPECT_FLOAT_EQ(Printed()[6].colour.y, 1.0f);
    struct Mode {
        int mode;
        const char* text;
    };
    // Of the modes tried, both 2 and -1 read as compile, so a negative mode is not an error.
    for (const Mode m : {Mode{0, "none"}, Mode{1, "arrange"}, Mode{2, "compile"}, Mode{-1, "compile"}}) {
        grdRenderCounts().lockMode = m.mode;
        EXPECT_EQ(PageLines("render")[5], m.text);
    }
    // The counts are reached by reference and outlive the test, so they go back to their defaults,
    // as does the clock.
    grdRenderCounts() = GrdRenderCounts();
    grdSetClock(nullptr);
}

TEST_F(LegacyRenderDebug, TheDetailPageShowsTheShipPasssScaleAndRenderTime)
{
    const std::vector<std::string> lines = PageLines("autolod");
    ASSERT_EQ(lines.size(), 2u);
    // rfind from position 0 is a prefix test; the rest of the line is left open.
    EXPECT_EQ(lines[0].rfind("  scale(1.00000), rendertime(0.00000), ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "***autolod***");
}

TEST_F(LegacyRenderDebug, ALineIsCutAt511Characters)
{
    const std::string longer(700, 'x');
    grdInfoPrint("%s", longer.c_str());
    // A short line after the cut one shows that nothing of the long text carries over.
    grdInfoPrint("%d", 42);
    ASSERT_EQ(Printed().size(), 2u);
    EXPECT_EQ(Printed()[0].text.size(), 511u);
    EXPECT_EQ(Printed()[1].text, "42");
}

TEST_F(LegacyRenderDebug, TheSphereCapsItsStepsAt31AndDrawsNothingOutOfRange)
{
    struct Row {
        float radius;
        int slices, stacks;
        size_t strips, vertices;
    };
    // A strip has a pair of vertices per slice plus a closing pair: 8 slices give 9 * 2 = 18,
    // times 4 stacks is 72. With 64 by 64 both counts drop to 31, giving 31 * 32 * 2 = 1984. The
    // last three rows, a negative radius, one slice and no stacks, draw nothing.
    const Row rows[] = {
        {10.0f, 8, 4, 4, 4 * 9 * 2},    {10.0f, 64, 64, 31, 31 * 32 * 2}, {10.0f, 2, 1, 1, 1 * 3 * 2},
        {-1.0f, 8, 4, 0, 0},            {10.0f, 1, 4, 0, 0},             {10.0f, 8, 0, 0, 0},
    };
    for (const Row& r : rows) {
        RglKit::Calls().clear();
        glSphere(r.radius, r.slices, r.stacks, vector3(0.0f, 0.0f, 0.0f));
        // Two calls are recorded for each strip, hence the doubling.
        EXPECT_EQ(RglKit::CallsOf("rawPrimitive").size(), r.strips * 2) << r.slices << "x" << r.stacks;
        EXPECT_EQ(RglKit::CallsOf("rawVertexv").size(), r.vertices) << r.slices << "x" << r.stacks;
    }
}

TEST_F(LegacyRenderDebug, TheNiceSphereGivesBackEverySettingItChanges)
{
    renderNiceSphere(vector3(0.0f, 0.0f, 0.0f), 5.0f, vector4(0.0f, 0.1f, 0.9f, 1.0f));
    const auto fills = RglKit::CallsOf("setPolyFill");
    // One call changes the setting and one gives it back; the source blend below is counted the
    // same way.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0][0], 2304.0) << "the outline in wireframe";
    const auto colours = RglKit::CallsOf("setVertexColour");
    ASSERT_GE(colours.size(), 3u);
    // The alphas are the sphere's own, 0.23 and then 0.7, not the 1.0 passed in.
    EXPECT_NEAR(colours[0][3], 0.23, 1e-6);
    EXPECT_NEAR(colours[1][3], 0.7, 1e-6);
    EXPECT_EQ(RglKit::CallsOf("rawPrimitive").size(), 2u * 2u * 8u) << "the solid and the outline, 8 stacks each";
    const auto blends = RglKit::CallsOf("setSrcBlend");
    ASSERT_EQ(blends.size(), 2u);
    EXPECT_EQ(blends[0][0], 772.0);
}

TEST_F(LegacyRenderDebug, TheInterfacePagePrintsEachDrawStatisticAndTheirTotal)
{
    UIDirectRenderer::InitStats();
    ASSERT_TRUE(grdInfoEnable("ui", true));
    renderInfoOverlay();
    const auto& stats = UIDirectRenderer::GetStat();
    // One line per statistic, then the total, then the page's name, which puts the total at index
    // stats.size().
    ASSERT_EQ(Printed().size(), stats.size() + 2);
    EXPECT_EQ(Printed()[0].text, "  untex quad, count = 0, time = 0.00ms");
    EXPECT_EQ(Printed()[stats.size()].text, "  total UI time = 0.00ms");
    EXPECT_EQ(Printed().back().text, "***ui***");
}

TEST_F(LegacyRenderDebug, TheOverlayLogsTheFrameRateAsTheMonitorsFirstValue)
{
    StatMonitor monitor("render", 0.0f, 0.0f, 0.5f, 0.5f);
    monitor.addChannel("fps");
    monitor.addChannel("other");
    const float savedRate = g_taskFps;
    g_taskFps = 37.5f;
    gameRenderSetStatMonitor(&monitor);
    renderInfoOverlay();
    // The monitor is a local object, so the global pointer to it must be cleared before the test
    // ends.
    gameRenderSetStatMonitor(nullptr);
    g_taskFps = savedRate;
    const uint32_t frame = monitor.getFrame();
    // No page is enabled here, so the logging doesn't depend on one; the second channel stays 0
    // because only the first is fed.
    EXPECT_FLOAT_EQ(monitor.getChannel(0)->values[frame], 37.5f);
    EXPECT_FLOAT_EQ(monitor.getChannel(1)->values[frame], 0.0f);
    renderStatMonitor();  // without a monitor: nothing
}

TEST_F(LegacyRenderDebug, TheDebugAxisSwitchesItsSettingsAndGivesThemBackInReverse)
{
    renderDebugAxis(nullptr);
    // The second half visits the same four settings backwards, each with 0. Comparing the whole
    // list makes a swapped or missing call fail, not just a wrong count.
    const std::vector<std::vector<double>> expected = {{8, 0}, {4, 0}, {1, 0}, {3, 1}, {3, 0}, {1, 0}, {4, 0}, {8, 0}};
    EXPECT_EQ(RglKit::CallsOf("setCap"), expected);
    const auto lines = RglKit::CallsOf("renderPrimitive");
    ASSERT_EQ(lines.size(), 3u) << "x, y and z";
}

}  // namespace
