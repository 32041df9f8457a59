// The legacy arc outlines drawn into a recording renderer table: each visible interval one line
// strip (flags 5: position and colour) starting at the vertex of its first table step, the exact
// ends and the table angles between them on the circle, an interval under one step drawn by its
// two ends, angles outside 0..2 pi kept inside the vertex array, and overlapping circles cut.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Source/Engine/Graphics/ArcArray.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"

namespace legacy_arc_outlines {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStep = kPi / 32.0f;

struct Strip {
    uint32_t primitive;
    int count;
    const FatVertex* first;
    uint32_t flags;
    std::vector<FatVertex> vertices;
};
std::vector<Strip> gStrips;

void CaptureStrip(PrimitiveType primitive, int count, const FatVertex* vertices, unsigned int flags)
{
    gStrips.push_back({static_cast<uint32_t>(primitive), count, vertices, flags,
                       std::vector<FatVertex>(vertices, vertices + count)});
}

class LegacyArcOutlines : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        m_table = RglKit::MakeTable();
        m_table.renderPrimitive = &CaptureStrip;
        m_saved = Core::m_gl;
        Core::m_gl = &m_table;
        gStrips.clear();
    }
    void TearDown() override { Core::m_gl = m_saved; }

    // The angle of a vertex about the centre, in 0..2 pi.
    static float AngleOf(const FatVertex& v, const vector3& centre)
    {
        const float a = std::atan2(v.values[kFatPosition + 2] - centre.z, v.values[kFatPosition + 0] - centre.x);
        return a < 0.0f ? a + 2.0f * kPi : a;
    }

    rndTable m_table{};
    rndTable* m_saved = nullptr;
};

TEST_F(LegacyArcOutlines, AnIntervalIsOneStripFromItsFirstTableStepThroughTheStepsToItsEnd)
{
    struct Case {
        const char* name;
        float from;
        float to;
        // Vertices drawn, and how many array slots the strip starts past the first interval's.
        int count;
        int firstSlot;
    };
    const Case cases[] = {
        {"under one step: the two ends", 0.30f, 0.30f + kStep * 0.5f, 2, 3},
        {"a quarter turn", 0.0f, kPi / 2.0f, 2 + 16, 0},
        {"from mid-step", 1.0f, 2.0f, 2 + static_cast<int>((2.0f - 1.0f) / kStep), 10},
        {"the whole circle", 0.0f, 2.0f * kPi, ArcArray::kMaxSegmentPoints, 0},
    };
    const vector3 centre(100.0f, 5.0f, -50.0f);
    const vector4 colour(0.25f, 0.5f, 0.75f, 1.0f);
    // The slot of angle 0: the whole circle starts there.
    ArcArray probe;
    probe.renderArcSegment(centre, 10.0f, colour, 0.0f, 0.1f);
    ASSERT_EQ(gStrips.size(), 1u);
    const FatVertex* base = gStrips[0].first;
    gStrips.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStrips.clear();
        ArcArray arcs;
        EXPECT_EQ(arcs.renderArcSegment(centre, 10.0f, colour, c.from, c.to), c.count - 1);
        ASSERT_EQ(gStrips.size(), 1u);
        const Strip& s = gStrips[0];
        EXPECT_EQ(s.primitive, static_cast<uint32_t>(lineStripPrim));
        EXPECT_EQ(s.primitive, 0x204u);
        EXPECT_EQ(s.flags, 5u);
        ASSERT_EQ(s.count, c.count);
        EXPECT_EQ(s.first - base, c.firstSlot);
        EXPECT_LE(s.first - base + s.count, ArcArray::kMaxSegmentPoints);
        EXPECT_NEAR(AngleOf(s.vertices.front(), centre), c.from, 1e-4f);
        const float last = AngleOf(s.vertices.back(), centre);
        EXPECT_NEAR(c.to >= 2.0f * kPi - 1e-4f ? (last < 1.0f ? last + 2.0f * kPi : last) : last, c.to, 1e-4f);
        for (size_t i = 0; i < s.vertices.size(); ++i) {
            const float* v = s.vertices[i].values;
            EXPECT_NEAR(std::hypot(v[0] - centre.x, v[2] - centre.z), 10.0f, 1e-3f) << i;
            EXPECT_FLOAT_EQ(v[1], centre.y);
            EXPECT_FLOAT_EQ(v[kFatColour + 0], 0.25f);
            EXPECT_FLOAT_EQ(v[kFatColour + 3], 1.0f);
            // The steps between the ends lie on whole table angles.
            if (i > 0 && i + 1 < s.vertices.size()) {
                const float steps = AngleOf(s.vertices[i], centre) / kStep;
                EXPECT_NEAR(steps, std::round(steps), 1e-3f) << i;
            }
        }
    }
}

TEST_F(LegacyArcOutlines, AnglesOutsideTheCircleStayInsideTheVertexArray)
{
    struct Case {
        const char* name;
        float from;
        float to;
    };
    const Case cases[] = {
        {"a start below 0", -0.4f, 1.0f},
        {"an end past 2 pi", 5.5f, 2.0f * kPi + 0.3f},
        {"both far out", -20.0f, 30.0f},
        {"an end just past 2 pi", 6.0f, 2.0f * kPi + 1e-6f},
    };
    const vector3 centre(0.0f, 0.0f, 0.0f);
    ArcArray probe;
    probe.renderArcSegment(centre, 1.0f, vector4(1, 1, 1, 1), 0.0f, 0.1f);
    const FatVertex* base = gStrips.at(0).first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStrips.clear();
        ArcArray arcs;
        arcs.renderArcSegment(centre, 1.0f, vector4(1, 1, 1, 1), c.from, c.to);
        ASSERT_EQ(gStrips.size(), 1u);
        const Strip& s = gStrips[0];
        EXPECT_GE(s.count, 2);
        EXPECT_GE(s.first - base, 0);
        EXPECT_LE(s.first - base + s.count, ArcArray::kMaxSegmentPoints);
        for (const FatVertex& v : s.vertices)
            EXPECT_NEAR(std::hypot(v.values[0], v.values[2]), 1.0f, 1e-3f);
    }
}

TEST_F(LegacyArcOutlines, OverlappingCirclesDrawOnlyTheOutlineOfTheirUnion)
{
    const vector4 white(1, 1, 1, 1);
    ArcArray arcs;
    arcs.addCircle(vector3(0, 0, 0), 10.0f, white);
    arcs.addCircle(vector3(15, 0, 0), 10.0f, white);
    // Wholly inside the first: drawn not at all.
    arcs.addCircle(vector3(-2, 0, 0), 3.0f, white);
    arcs.computeIntersections();
    arcs.render();
    ASSERT_FALSE(gStrips.empty());
    for (const Strip& s : gStrips) {
        for (const FatVertex& v : s.vertices) {
            const float x = v.values[0], z = v.values[2];
            const float toFirst = std::hypot(x, z), toSecond = std::hypot(x - 15.0f, z);
            // Every point drawn lies on one circle and not inside the other.
            const bool onFirst = std::fabs(toFirst - 10.0f) < 1e-2f;
            const bool onSecond = std::fabs(toSecond - 10.0f) < 1e-2f;
            EXPECT_TRUE(onFirst || onSecond);
            EXPECT_FALSE(onFirst && toSecond < 10.0f - 0.05f);
            EXPECT_FALSE(onSecond && toFirst < 10.0f - 0.05f);
        }
    }
    // Clearing removes every arc: nothing more is drawn.
    arcs.clear();
    gStrips.clear();
    arcs.render();
    EXPECT_TRUE(gStrips.empty());
    EXPECT_TRUE(arcs.arcs().empty());
}

TEST_F(LegacyArcOutlines, WithoutATableNothingIsDrawnAndNothingBreaks)
{
    Core::m_gl = nullptr;
    ArcArray arcs;
    EXPECT_EQ(arcs.renderArcSegment(vector3(0, 0, 0), 1.0f, vector4(1, 1, 1, 1), 0.0f, 1.0f), 1 + 10);
    EXPECT_TRUE(gStrips.empty());
}

}  // namespace
}  // namespace legacy_arc_outlines
