// The cinematics' script libraries in a state of their own, asked for by name: the numbers, the
// matrix and vector arithmetic scripts place cinematics with, loading and playing through the
// manager with the invalid handle as the empty playing slot, where a ship starts, and the debug
// controls with their switches and the selection they read; the debug display's passes.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/LuaNIS.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISDebug.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKitWorld.h"

namespace {

// gtest builds a new fixture object for each test, so globals that one test's scripts set do not
// reach the next. The libraries come off in the reverse of the order they were registered, while
// the state member still exists.
class LuaNIS : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.RegisterLibrary("luanis"));
        ASSERT_TRUE(state.RegisterLibrary("luanisdebug"));
    }
    void TearDown() override
    {
        state.DeRegisterLibrary("luanisdebug");
        state.DeRegisterLibrary("luanis");
    }
    // Runs the expression as an assignment to the global result and reads that back. The start
    // value -12345 is one no test expects, so an expression that leaves no number behind fails the
    // caller's comparison. The check is an EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    double Number(const std::string& expression)
    {
        EXPECT_TRUE(state.RunString(("result = " + expression).c_str(), false)) << expression;
        double value = -12345;
        state.GetNumber("result", value);
        return value;
    }
    // The elements of a table result, 1 to n.
    std::vector<double> Table(const std::string& expression, int n)
    {
        // The table is held in the global t while Number fetches its elements one by one, so every
        // call overwrites both t and result. Scripts that need to keep a value must use other
        // names, as a and b do in the arithmetic test.
        std::vector<double> values;
        EXPECT_TRUE(state.RunString(("t = " + expression).c_str(), false)) << expression;
        for (int i = 1; i <= n; ++i)
            values.push_back(Number("t[" + std::to_string(i) + "]"));
        return values;
    }

    LuaConfig state{""};
};

TEST_F(LuaNIS, NumbersAreSetInTheState)
{
    EXPECT_EQ(Number("NISHandle_Invalid"), 0.0);
    // Compared exactly: the state holds pi at float precision widened to a double, which already
    // differs from the double pi in the eighth decimal.
    EXPECT_EQ(Number("Trig_PI"), 3.1415927410125732);
    EXPECT_EQ(Number("Trig_TWOPI"), 6.2831854820251465);
    struct Row {
        const char* name;
        double value;
    };
    // The 2D and 3D switches are numbered separately, so a name must go with its own set: paths
    // are 3 in the 2D set but 0 in the 3D set.
    const Row rows[] = {{"NISDebug_V2D_Followers", 0}, {"NISDebug_V2D_Leaders", 1}, {"NISDebug_V2D_Cameras", 2},
                        {"NISDebug_V2D_Paths", 3},     {"NISDebug_V2D_MotionNode", 4}, {"NISDebug_V3D_Paths", 0},
                        {"NISDebug_V3D_Leaders", 1},   {"NISDebug_V3D_Cameras", 2}};
    for (const Row& row : rows)
        EXPECT_EQ(Number(row.name), row.value) << row.name;
}

TEST_F(LuaNIS, MatrixAndVectorArithmetic)
{
    // Matrices are flat tables of nine numbers, row after row. a and b stay in the state as
    // globals for the expressions below.
    state.RunString("a = {1, 2, 3, 4, 5, 6, 7, 8, 10} b = {0, 1, 0, -1, 0, 0, 0, 0, 2}", false);
    struct Row {
        const char* expression;
        std::vector<double> expected;
    };
    // b's rows are (0, 1, 0), (-1, 0, 0) and (0, 0, 2), so the product takes a's middle row, its
    // negated first row and its doubled last row. A vector on the right is dotted with a's rows (1
    // - 3 = -2), one on the left with its columns (1 - 7 = -6). Columns count from 0, and a zero
    // vector normalizes to +z instead of dividing by zero.
    const Row rows[] = {
        {"Matrix3_MultiplyByMatrix3(a, Matrix3_Identity())", {1, 2, 3, 4, 5, 6, 7, 8, 10}},
        // b × a: row r of b combines the rows of a.
        {"Matrix3_MultiplyByMatrix3(a, b)", {4, 5, 6, -1, -2, -3, 14, 16, 20}},
        {"Matrix3_Transpose(a)", {1, 4, 7, 2, 5, 8, 3, 6, 10}},
        {"Matrix3_GetVector3FromCol(a, 1)", {2, 5, 8}},
        {"Matrix3_MultiplyByVector3(a, {1, 0, -1})", {-2, -2, -3}},
        {"Matrix3_MultiplyVector3ByMatrix({1, 0, -1}, a)", {-6, -6, -7}},
        {"Vector3_Normalize({0, 0, 0})", {0, 0, 1}},
        {"Vector3_Normalize({0, 3, 4})", {0, 0.6, 0.8}},
        {"Vector3_Subtract({1, 2, 3}, {3, 2, 1})", {-2, 0, 2}},
        {"Matrix3_MakeRotateZ(0)", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        // The expected list's length decides how many elements are read, three for a vector and
        // nine for a matrix. Table returns exactly that many, so got[i] stays in range.
        const std::vector<double> got = Table(row.expression, static_cast<int>(row.expected.size()));
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_NEAR(got[i], row.expected[i], 1e-6) << row.expression << " element " << i + 1;
    }
    EXPECT_NEAR(Number("Vector3_DotProduct({1, 2, 3}, {4, 5, 6})"), 32.0, 1e-6);
    EXPECT_NEAR(Number("Vector3_Magnitude({3, 4, 12})"), 13.0, 1e-6);
    EXPECT_NEAR(Number("Trig_acos(0)"), std::acos(0.0f), 1e-6);
    EXPECT_NEAR(Number("Trig_DEG_TO_RAD(180)"), 180.0f * 0.017453292f, 1e-5);
    EXPECT_NEAR(Number("Trig_RAD_TO_DEG(1)"), 57.295776, 1e-4);
    // A quarter turn about x leaves element 0 at 1 and puts the sine in element 5, which is row 1,
    // column 2. Its absolute value is compared, so the direction of the turn is left open here.
    const std::vector<double> x = Table("Matrix3_MakeRotateX(Trig_PI / 2)", 9);
    EXPECT_NEAR(x[0], 1.0, 1e-6);
    EXPECT_NEAR(std::fabs(x[5]), 1.0, 1e-6) << "y turns into z";
    EXPECT_FALSE(state.RunString("bad = Vector3_Magnitude({1, 2})", false)) << "a wrong table raises the usage error";
}

// Without a game nothing plays: nothing loads and the invalid handle is not complete.
TEST_F(LuaNIS, OutsideAGameNothingLoadsOrPlays)
{
    // A manager left running by another test would break the expectations below, which is why
    // LuaNISGame shuts its own down in TearDown.
    ASSERT_EQ(NISManager::i(), nullptr);
    EXPECT_EQ(Number("NISLoad('intro')"), 0.0);
    EXPECT_EQ(Number("NISPlay('intro')"), 0.0);
    EXPECT_EQ(Number("NISComplete(NISHandle_Invalid)"), 0.0);
    // A handle other than the invalid one counts as complete even without a manager, so a script
    // waiting on it would not wait forever.
    EXPECT_EQ(Number("NISComplete(7)"), 1.0);
}

// Adds a running game, the manager and a small cinematic, "intro", with one follower and one
// camera. The world is a member, so it exists before SetUp starts the manager and is destroyed
// after TearDown has shut it down.
class LuaNISGame : public LuaNIS {
protected:
    void SetUp() override
    {
        LuaNIS::SetUp();
        // A static that outlives the test, so a fraction left by an earlier one would otherwise
        // carry over.
        Interpolator::m_simulationFraction = 0.0f;
        ASSERT_TRUE(NISManager::startup());
        auto nis = std::make_unique<NIS>();
        nis->setStartEnd(0, 299);
        auto eye = std::make_unique<MotionFollower>();
        auto camera = std::make_unique<MotionCamera>();
        // The camera gets the raw pointer before the follower is moved into the cinematic. After
        // the move eye.get() would be null, while the follower itself stays at the same address.
        camera->setEye(eye.get());
        nis->addMotionFollower("eye", std::move(eye));
        nis->addMotionCamera("cam", std::move(camera));
        // Ownership passes to the manager, and intro is a plain pointer for the tests to look
        // through. It must not be used after the manager's shutdown.
        intro = NISManager::i()->adopt("intro", std::move(nis));
        ASSERT_NE(intro, nullptr);
        previousSelection = NISDebug::s_selection;
        // The hook is a plain function pointer, so the lambda can capture nothing and reaches the
        // selection through a static function. The cast gives it exactly the return type the
        // pointer needs.
        NISDebug::s_selection = [] { return const_cast<const Selection*>(&Selected()); };
        Selected().clear();
    }
    void TearDown() override
    {
        // The hook is static too and goes back to what it was. The selection outlives the world,
        // so it is emptied here, before the ships it points at are gone.
        NISDebug::s_selection = previousSelection;
        Selected().clear();
        NISManager::shutdown();
        LuaNIS::TearDown();
    }
    static Selection& Selected()
    {
        static Selection selection;
        return selection;
    }

    SimKit::World world;
    NIS* intro = nullptr;
    const Selection* (*previousSelection)() = nullptr;
};

TEST_F(LuaNISGame, PlayingAndQueryingThroughTheLibrary)
{
    EXPECT_EQ(Number("NISPlay('never loaded')"), 0.0);
    EXPECT_FALSE(NISManager::i()->isAnyPlaying());
    EXPECT_EQ(Number("NISComplete(NISHandle_Invalid)"), 0.0) << "nothing plays";
    // NISPlay returns the cinematic's own handle, not a new number for each play.
    const double handle = Number("NISPlay('intro')");
    EXPECT_EQ(handle, intro->getHandle());
    // The query compares the handle with the playing slot. While the slot is empty the invalid
    // handle matches it and counts as still playing; once a cinematic fills the slot it no longer
    // matches, so the answer turns to 1.
    EXPECT_EQ(Number("NISComplete(NISHandle_Invalid)"), 1.0) << "a cinematic plays";
    EXPECT_EQ(Number("NISComplete(" + std::to_string(intro->getHandle()) + ")"), 0.0);
    EXPECT_EQ(Number("NISGetPlayingHandle('intro')"), handle);
    EXPECT_EQ(Number("NISGetPlayingHandle('other')"), 0.0);
    EXPECT_EQ(Number("NISGetAnyPlayingHandle()"), handle);
    // The first call sets the time to 4 s and the second adds 1 s to it.
    state.RunString("NISSeek(4) NISSeekForward(1)", false);
    EXPECT_FLOAT_EQ(intro->getTime(), 5.0f);
    state.RunString("NISDisableInterface(1) NISSetSkippable(0)", false);
    EXPECT_FALSE(NISManager::i()->getRestoreInterface());
    EXPECT_FALSE(NISManager::i()->isSkippable());
    NISManager::i()->stop();
    NISManager::i()->setSkippable(true);
    EXPECT_EQ(Number("NISComplete(" + std::to_string(intro->getHandle()) + ")"), 1.0);
    // A missing group traces and plays nothing.
    EXPECT_EQ(Number("NISPlayFromGroup('intro', 'nobody')"), 0.0);
    EXPECT_FALSE(NISManager::i()->isAnyPlaying());
    // The position is a table of three and the orientation one of nine. The position becomes the
    // cinematic's origin.
    const double placed = Number("NISPlayFromCoordSys('intro', {1, 2, 3}, Matrix3_Identity())");
    EXPECT_EQ(placed, intro->getHandle());
    EXPECT_EQ(intro->getOrigin().z, 3.0f);
    NISManager::i()->stop();
}

TEST_F(LuaNISGame, AShipThatStartsInNoFollowerIsNotFound)
{
    // Thirteen values: a found flag of 0, then a zero position, then the identity matrix. A
    // missing follower and an unloaded cinematic give the same answer, so a script has to read the
    // flag before using the rest.
    const std::vector<double> expected = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const char* call : {"NISShipStartPosition('intro', 'nobody', 0)", "NISShipStartPosition('unloaded', 'x', 0)"}) {
        const std::vector<double> got = Table(call, 13);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(got[i], expected[i]) << call << " entry " << i + 1;
    }
}

TEST_F(LuaNISGame, DebugControlsPlayStepPauseAndSwitch)
{
    NISManager::i()->setTestFile("intro");
    state.RunString("NISDebug_Play()", false);
    ASSERT_TRUE(NISManager::i()->isPlaying(intro->getHandle())) << "the test file plays";
    struct Row {
        const char* call;
        float time;
    };
    // The rows depend on their order, since each starts from the time the last one left. The long
    // jump from the start is cut off at the end, 10 s, the short jump stays there, a rewind takes
    // off 1 s, and the long rewind stops at 0.
    const Row rows[] = {{"NISDebug_JumpForwardLots()", 10.0f},
                        {"NISDebug_JumpForward()", 10.0f},
                        {"NISDebug_Rewind()", 9.0f},
                        {"NISDebug_RewindLots()", 0.0f}};
    for (const Row& row : rows) {
        state.RunString(row.call, false);
        EXPECT_FLOAT_EQ(intro->getTime(), row.time) << row.call << " (clamped to 0 .. 10 s)";
    }
    state.RunString("NISDebug_PauseToggle()", false);
    EXPECT_TRUE(intro->isPaused());
    state.RunString("NISDebug_PauseToggle()", false);
    EXPECT_FALSE(intro->isPaused());

    // Two selected: the relative play does nothing, not even stop.
    SquadronKit::AbleType("NIS_Kestrel");
    // The two ships stand at opposite x, so the origin checked further down shows which of them
    // the cinematic was placed at.
    Squadron* first = SquadronKit::Spawn("NIS_Kestrel", 0, vector3(100.0f, 0.0f, 0.0f));
    Squadron* second = SquadronKit::Spawn("NIS_Kestrel", 0, vector3(-100.0f, 0.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Selected().push_back(first->getLeadShip());
    Selected().push_back(second->getLeadShip());
    state.RunString("NISDebug_PlayRelative()", false);
    // Still the play started at the top of the test, which had not been stopped since.
    EXPECT_TRUE(NISManager::i()->isAnyPlaying());
    state.RunString("NISDebug_Play()", false);
    EXPECT_FALSE(NISManager::i()->isAnyPlaying()) << "played again while active: stops";
    // One selected: played at its place.
    Selected().clear();
    Selected().push_back(first->getLeadShip());
    state.RunString("NISDebug_PlayRelative()", false);
    ASSERT_TRUE(NISManager::i()->isAnyPlaying());
    EXPECT_EQ(intro->getOrigin().x, 100.0f);
    NISManager::i()->stop();

    // Indices 7 and -1 lie outside the switches. The -1 call comes last, and 3D switch 0 is still
    // on after it.
    state.RunString("NISDebug_Enable3D(2, 0) NISDebug_Enable2D(1, 1) NISDebug_Enable2D(7, 1) NISDebug_Enable3D(-1, 0)",
                    false);
    EXPECT_FALSE(NISDebug::is3D(2));
    EXPECT_TRUE(NISDebug::is3D(0)) << "the manager switched all three on";
    EXPECT_TRUE(NISDebug::is2D(1));
    EXPECT_FALSE(NISDebug::is2D(7)) << "outside the set: ignored";
    // The switches are static, so they are put back for the tests that follow.
    NISDebug::enable2D(1, false);
    NISDebug::enable3DAll(true);
}

// A node's curve plot is a line without gaps inside its panel: for a flat, a rising, a steep and a
// falling x curve, the quads of the translation panel follow one another from the panel's left edge
// to its right edge, each touching the next, none outside the panel, and the time mark at the
// cinematic's time.
TEST(NISDebugPlot, ACurvePlotIsAnUnbrokenLineInsideItsPanel)
{
    struct Row {
        const char* name;
        float v0, v1;
    };
    const Row rows[] = {{"flat", 5, 5}, {"rising", 0, 100}, {"steep", 0, 100000}, {"falling", 50, -50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MotionFollower node;
        auto curve = std::make_shared<AnimCurve>();
        // Both tangents get the slope of the straight line between the keys, so the curve has no
        // bend: the rising row climbs 100 over 10 s, a slope of 10.
        const float slope = (row.v1 - row.v0) / 10.0f;
        curve->addKey(0.0f, row.v0, 1, slope, 1, slope);
        curve->addKey(10.0f, row.v1, 1, slope, 1, slope);
        node.setNodeTranslationCurve(0, curve);
        const float x = 0.0f, y = 0.25f, width = 0.25f, height = 0.25f;
        const std::vector<MuiFlatQuad> quads = NISDebug::motionNodePlot(node, 5.0f, x, y, width, height);
        // 100 samples of the one curve, then the time mark.
        ASSERT_EQ(quads.size(), 101u);
        // The panel's y counts down from the top while the quads count up from the bottom. With y
        // and height both 0.25 the panel covers 0.5 to 0.75 in quad coordinates.
        const float bottom = 1.0f - (y + height), top = 1.0f - y, slack = 0.0021f;
        // The last quad is the time mark, so it is left out of the checks on the line.
        for (size_t i = 0; i + 1 < quads.size(); ++i) {
            const MuiFlatQuad& q = quads[i];
            EXPECT_GE(q.x0, x - slack) << i;
            EXPECT_LE(q.x1, x + width + slack) << i;
            EXPECT_GE(q.y0, bottom - slack) << i;
            EXPECT_LE(q.y1, top + slack) << i;
            if (i > 0) {
                const MuiFlatQuad& before = quads[i - 1];
                EXPECT_LE(q.x0, before.x1) << "a gap across before quad " << i;
                // Two spans touch when neither starts above the other's end. This holds for rising
                // and falling curves alike, and on the steep one it requires the quads to stretch
                // up to their neighbours.
                EXPECT_TRUE(q.y0 <= before.y1 && q.y1 >= before.y0) << "a gap up or down before quad " << i;
            }
        }
        EXPECT_NEAR(quads.front().x0, x, slack);
        EXPECT_NEAR(quads[99].x1, x + width, slack);
        const MuiFlatQuad& mark = quads.back();
        // Time 5 of a curve running from 0 to 10 s lies halfway along the panel: 0.25 * 0.5 =
        // 0.125.
        EXPECT_NEAR((mark.x0 + mark.x1) / 2.0f, x + width * 0.5f, 1e-4f);
    }
}

// With nothing selected the 3D pass draws nothing and the 2D pass shows only the time line.
TEST_F(LuaNISGame, TheDebugDisplayWithoutASelectionShowsOnlyTheTime)
{
    ASSERT_NE(NISManager::i()->play("intro", vector3(), matrix3::ident, false), 0u);
    NISManager::i()->renderTimeUpdate(0.0f);
    // The display shows the 0.05 s of this step, so the time line below depends on it.
    NISManager::i()->update(0.05f);
    NISManager::i()->visualize3D();
    EXPECT_EQ(NISDebug::s_last3DItems, 0);
    NISManager::i()->visualize2D();
    EXPECT_TRUE(NISDebug::s_lastPlots.empty());
    EXPECT_STREQ(NISDebug::s_lastTimeLine, "Time:     0.05");
    NISManager::i()->stop();
}

}  // namespace
