// A curve's debug graph on this machine's OpenGL through the drawing kit's window (256 x 192,
// offscreen, compatibility profile): a fixed curve of a rise, a step and a fall drawn in pixel
// coordinates with its outline, key ticks and time mark, compared with references/ at most 0.5 % of
// the pixels off by more than 2 (QV_UPDATE_REFERENCES=1 rewrites it; a new or changed one is looked
// at before it is kept); what the drawing asks of the renderer table, recorded; no samples draw
// nothing. Any OpenGL error fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
const vector4 kDusk(0.05f, 0.05f, 0.1f, 1.0f);
const vector4 kAmber(1.0f, 0.75f, 0.2f, 1.0f);

// Keys at 0, 1, 2 and 4: a rise from 0 to 1, held flat by a (0, 0) out-tangent until 2, then a
// fall to -0.5.
AnimCurve FixedCurve()
{
    AnimCurve curve;
    curve.addKey(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    curve.addKey(1.0f, 1.0f, 1.0f, 2.0f, 0.0f, 0.0f);
    curve.addKey(2.0f, 0.5f, 1.0f, 0.0f, 1.0f, -1.0f);
    curve.addKey(4.0f, -0.5f, 1.0f, 0.0f, 1.0f, 0.0f);
    return curve;
}

class LegacyCurveDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        mSavedGlobal = ::gl;
        ::gl = gl;
    }
    void TearDown() override
    {
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        ::gl = mSavedGlobal;
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    RglKit::Window mWindow;
    rndTable gl{};
    rndTable mSavedGlobal{};
};

TEST_F(LegacyCurveDraw, AFixedCurveDrawsItsGraphAsTheReferenceAndPutsTheVertexColourBack)
{
    AnimCurve curve = FixedCurve();
    RglKit::BeginPixels(gl, kWidth, kHeight, kDusk);
    const vector4 before(0.25f, 0.5f, 0.75f, 1.0f);
    gl.setVertexColour(before);
    curve.visualize(16.0f, 16.0f, 224.0f, 160.0f, 0.0f, 4.0f, -1.0f, 1.5f, 96, 2.5f, kAmber);
    const vector4 after = gl.getVertexColour();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z);
    const std::vector<uint8_t> frame = mWindow.readFrame();
    EXPECT_EQ(mWindow.error(), 0u);
    gl.endFrame();
    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CURVE_REFERENCES, "legacy_curve_graph", 2), "");
}

// What the graph asks of the table: the strip of the samples, the four corners, two vertices per
// key tick and two for the mark, each a 2D position in the given colour; none without samples.
TEST(LegacyCurveGraph, TheGraphIsAStripALoopAndLinesInTheColourAndNoSamplesDrawNothing)
{
    RglKit::ResetAnswers();
    rndTable table = RglKit::MakeTable();
    const rndTable saved = ::gl;
    ::gl = table;
    AnimCurve curve = FixedCurve();
    curve.visualize(0.0f, 0.0f, 100.0f, 50.0f, 0.0f, 4.0f, -1.0f, 1.5f, 0, 1.0f, kAmber);
    EXPECT_TRUE(RglKit::CallsOf("renderPrimitive").empty()) << "no samples, nothing drawn";
    // A time outside the range has no mark; a key outside it (4 beyond 3) no tick.
    const struct {
        float last, time;
        double markVertices;
    } cases[] = {{4.0f, 2.5f, 10.0}, {4.0f, 9.0f, 8.0}, {3.0f, 1.0f, 8.0}};
    for (const auto& c : cases) {
        RglKit::Calls().clear();
        curve.visualize(0.0f, 0.0f, 100.0f, 50.0f, 0.0f, c.last, -1.0f, 1.5f, 12, c.time, kAmber);
        const auto draws = RglKit::CallsOf("renderPrimitive");
        ASSERT_EQ(draws.size(), 3u) << "last " << c.last << " time " << c.time;
        EXPECT_EQ(draws[0][0], double(lineStripPrim));
        EXPECT_EQ(draws[0][1], 12.0);
        EXPECT_EQ(draws[1][0], double(lineLoopPrim));
        EXPECT_EQ(draws[1][1], 4.0);
        EXPECT_EQ(draws[2][0], double(linePrim));
        EXPECT_EQ(draws[2][1], c.markVertices) << "last " << c.last << " time " << c.time;
        for (const auto& draw : draws)
            EXPECT_EQ(draw.back(), double(kVertexPosition2));
        const auto colours = RglKit::CallsOf("setVertexColour");
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_EQ(colours[0], (std::vector<double>{1.0, 0.75, 0.2f, 1.0}));
    }
    ::gl = saved;
}

}  // namespace
