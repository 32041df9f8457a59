// The cinematic debugging this edition shares over a loaded cinematic: which follower is the
// selected one (the first in table order whose object is selected) and the curve plots of the
// selected followers (one line of 100 samples per curve, a set of translations and one of
// rotations side by side, the cinematic's time marked); and the 2-D and 3-D display switches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISDebug.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/Selection.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"

namespace {

Selection& TestSelection()
{
    static Selection selection;
    return selection;
}

class LegacyCinematicDebug : public CinematicKit::World {
protected:
    void SetUp() override
    {
        CinematicKit::World::SetUp();
        m_previousSelection = NISDebug::s_selection;
        NISDebug::s_selection = [] { return const_cast<const Selection*>(&TestSelection()); };
        ASSERT_TRUE(CinematicKit::load(m_nis, R"(
info fps=30 end=89
anim tx
key 0 10
key 1 20
key 2 40
anim ty
key 0 0
key 2 -30
anim rz
key 0 0
key 2 1.5
folw hero type=Ship object=Lancer tcurves=tx,ty, rcurves=,,rz
folw mark type=effect object=x t=0,0,0
)")) << NISLoad::lastRefusal();
        m_nis.start(vector3::zero, matrix3::ident);
    }
    void TearDown() override
    {
        TestSelection().clear();
        m_nis.stop();
        NISDebug::s_selection = m_previousSelection;
        CinematicKit::World::TearDown();
    }

    NIS m_nis;
    const Selection* (*m_previousSelection)() = nullptr;
};

// Quads of one colour: red, green and blue are the x, y and z curves, white the time marks.
std::map<std::string, std::vector<MuiFlatQuad>> byColour(const std::vector<MuiFlatQuad>& quads)
{
    std::map<std::string, std::vector<MuiFlatQuad>> out;
    for (const MuiFlatQuad& q : quads) {
        const vector4& c = q.colour;
        const char* name = c.x == 1 && c.y == 1 && c.z == 1 ? "mark" : c.x == 1 ? "x" : c.y == 1 ? "y" : "z";
        out[name].push_back(q);
    }
    return out;
}

TEST_F(LegacyCinematicDebug, TheSelectedFollowerIsTheFirstInTableOrderWhoseObjectIsSelected)
{
    MotionFollower* hero = m_nis.getMotionFollower("hero");
    MotionFollower* mark = m_nis.getMotionFollower("mark");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(mark, nullptr);
    const struct {
        const char* what;
        std::vector<MotionFollower*> selected;
        MotionFollower* found;
        size_t plotQuads;
    } cases[] = {
        {"nothing selected", {}, nullptr, 0},
        // Two translation curves and one rotation curve of 100 samples, a time mark per set.
        {"the ship", {hero}, hero, 2 * 100 + 1 + 100 + 1},
        // A follower without curves is selected but has nothing to plot.
        {"the point", {mark}, mark, 0},
        {"both, the point first", {mark, hero}, hero, 2 * 100 + 1 + 100 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSelection().clear();
        for (MotionFollower* follower : c.selected)
            TestSelection().push_back(follower->getEnt());
        EXPECT_EQ(NISDebug::findSelectedFollower(m_nis), c.found);
        EXPECT_EQ(NISDebug::visualizeFollowers2D(m_nis).size(), c.plotQuads);
    }
}

TEST_F(LegacyCinematicDebug, TheShipsPlotsFollowItsCurvesInTheTopLeftPanelsWithTheTimeMarked)
{
    TestSelection().push_back(m_nis.getMotionFollower("hero")->getEnt());
    m_nis.update(1.0f);
    ASSERT_FLOAT_EQ(m_nis.getTime(), 1.0f);
    auto plots = byColour(NISDebug::visualizeFollowers2D(m_nis));
    ASSERT_EQ(plots["x"].size(), 100u);
    ASSERT_EQ(plots["y"].size(), 100u);
    ASSERT_EQ(plots["z"].size(), 100u);
    ASSERT_EQ(plots["mark"].size(), 2u);
    // Translations in the left panel, rotations in the one to its right, both in the top quarter.
    const struct {
        const char* curve;
        float left;
    } panels[] = {{"x", 0.0f}, {"y", 0.0f}, {"z", 0.25f}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.curve);
        for (const MuiFlatQuad& q : plots[panel.curve]) {
            EXPECT_GE(q.x0, panel.left - 0.01f);
            EXPECT_LE(q.x1, panel.left + 0.25f + 0.01f);
            EXPECT_GE(q.y0, 0.75f - 0.01f);
            EXPECT_LE(q.y1, 1.0f + 0.01f);
        }
    }
    // Time 1 of keys from 0 to 2: each mark in the middle of its panel, the panel's full height.
    for (int set = 0; set < 2; ++set) {
        const MuiFlatQuad& mark = plots["mark"][set];
        EXPECT_NEAR((mark.x0 + mark.x1) / 2.0f, 0.25f * float(set) + 0.125f, 1e-4f) << set;
        EXPECT_NEAR(mark.y0, 0.75f, 1e-5f) << set;
        EXPECT_NEAR(mark.y1, 1.0f, 1e-5f) << set;
    }
    // x rises from 10 to 40 and y falls from 0 to -30 over the same range: the x line ends higher
    // than it starts, the y line lower, and the rotation rises.
    EXPECT_GT(plots["x"].back().y1, plots["x"].front().y1);
    EXPECT_LT(plots["y"].back().y0, plots["y"].front().y0);
    EXPECT_GT(plots["z"].back().y1, plots["z"].front().y1);
}

}  // namespace

namespace {

TEST(LegacyCinematicDebugSwitches, EachSetKeepsItsOwnBitsAndIgnoresIndicesOutsideIt)
{
    const struct {
        bool threeD;
        int index;
        bool kept;
    } cases[] = {{false, NISDebug::V2D_Followers, true}, {false, NISDebug::V2D_MotionNode, true},
                 {false, NISDebug::kV2DCount, false},     {false, -1, false},
                 {true, NISDebug::V3D_Cameras, true},     {true, NISDebug::kV3DCount, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.threeD ? " 3D" : " 2D"));
        if (c.threeD) {
            NISDebug::enable3D(c.index, true);
            EXPECT_EQ(NISDebug::is3D(c.index), c.kept);
            NISDebug::enable3D(c.index, false);
            EXPECT_FALSE(NISDebug::is3D(c.index));
        } else {
            NISDebug::enable2D(c.index, true);
            EXPECT_EQ(NISDebug::is2D(c.index), c.kept);
            // The 3-D set is a set of its own.
            EXPECT_FALSE(NISDebug::is3D(c.index));
            NISDebug::enable2D(c.index, false);
            EXPECT_FALSE(NISDebug::is2D(c.index));
        }
    }
    // The manager's start-up switches every 3-D view on.
    NISDebug::enable3DAll(true);
    for (int i = 0; i < NISDebug::kV3DCount; ++i) EXPECT_TRUE(NISDebug::is3D(i)) << i;
    for (int i = 0; i < NISDebug::kV3DCount; ++i) NISDebug::enable3D(i, false);
}

}  // namespace
