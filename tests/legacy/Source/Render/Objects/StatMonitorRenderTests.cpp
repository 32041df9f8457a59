// The statistics monitor's panel without a device, over the recording renderer table: the lines
// of the timings list with children under their parents, and the raw primitives of the axes, grid,
// graphs and marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Profile/StatMonitor.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/StatMonitorRender.h"
#include "tests/Support/GL/RglKit.h"

namespace {

std::vector<StatMonitorRender::PrintedLine>& Lines()
{
    static std::vector<StatMonitorRender::PrintedLine> lines;
    return lines;
}

class LegacyStatMonitorPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Lines().clear();
        table = RglKit::MakeTable();
        StatMonitorRender::setLinePrinter([](const StatMonitorRender::PrintedLine& line) { Lines().push_back(line); });
        const float white[4] = {1, 1, 1, 1};
        const float red[4] = {1, 0, 0, 1};
        frame = monitor.addChannel("frame", white);
        draw = monitor.addChannel("draw", red, frame);
        sort = monitor.addChannel("sort", red, draw);
        idle = monitor.addChannel("idle", white);
        monitor.setChannelActive(frame, true);
        monitor.setChannelActive(idle, true);  // draw and sort stay inactive
        monitor.setChannelMax(frame, 20.0f);
    }
    void TearDown() override { StatMonitorRender::setLinePrinter(nullptr); }
    void Value(uint32_t channel, uint32_t sample, float value)
    {
        const_cast<StatMonitorChannel*>(monitor.getChannel(channel))->values[sample] = value;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : Lines())
            texts.push_back(line.text);
        return texts;
    }

    rndTable table{};
    StatMonitor monitor{"GAME", 0.5f, 0.8f, 0.3f, 0.15f};
    uint32_t frame = 0, draw = 0, sort = 0, idle = 0;
};

TEST_F(LegacyStatMonitorPanel, TheListShowsTheLastSampleWithChildrenActiveOrNot)
{
    // The index is 0: the last sample is 299.
    Value(frame, 299, 16.0f);
    Value(draw, 299, 4.0f);
    Value(sort, 299, 1.0f);
    Value(idle, 299, 2.5f);
    Value(frame, 0, 99.0f);
    StatMonitorRender panel(table);
    panel.display(0.001f, 0.0f, monitor);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"frame [0.00 -> 20.00] (16.000ms)",
                                                 "  C: draw(4.000ms) - 25.00% of \"frame\"",
                                                 "    C: sort(1.000ms) - 25.00% of \"draw\"",
                                                 "idle [0.00 -> 0.00] (2.500ms)"}));
    ASSERT_EQ(Lines().size(), 4u);
    for (size_t i = 0; i < Lines().size(); ++i)
        EXPECT_FLOAT_EQ(Lines()[i].y, 0.8f - float(i + 1) * StatMonitorRender::kLineHeight) << "consecutive lines";
    EXPECT_FLOAT_EQ(Lines()[1].colour[1], 0.0f) << "in the child's colour";
    EXPECT_FLOAT_EQ(Lines()[0].x, 0.5f);
}

TEST_F(LegacyStatMonitorPanel, AParentWithoutTimeGivesItsChildNoShare)
{
    Value(draw, 5, 3.0f);
    EXPECT_EQ(StatMonitorRender::childLine(*monitor.getChannel(draw), 5, 0), "C: draw(3.000ms) - 0.00% of \"frame\"");
}

TEST_F(LegacyStatMonitorPanel, AxesGridGraphsAndMarkerAreRawPrimitives)
{
    monitor.nextFrame();
    monitor.nextFrame();  // index 2
    for (uint32_t j = 0; j < StatMonitorChannel::kFrames; ++j)
        Value(frame, j, 10.0f);
    StatMonitorRender panel(table);
    panel.display(0.001f, 0.01f, monitor);
    const auto vertices = RglKit::CallsOf("rawSvertex");
    // Axes 4, grid 20, two active channels of 300 points each, marker 2.
    ASSERT_EQ(vertices.size(), 4u + 20u + 600u + 2u);
    EXPECT_EQ(vertices[1], (std::vector<double>{double(0.5f + 0.3f), double(0.8f)}));
    EXPECT_FLOAT_EQ(float(vertices[4][0]), 0.5f + 0.001f) << "grid lines start one step in";
    EXPECT_FLOAT_EQ(float(vertices[5][1]), 0.8f + 0.15f * 0.1f);
    EXPECT_FLOAT_EQ(float(vertices[24 + 7][0]), 0.5f + 7 * 0.001f);
    EXPECT_FLOAT_EQ(float(vertices[24 + 7][1]), 0.8f + 0.5f * 0.15f) << "10 of 0 to 20 is halfway up";
    EXPECT_FLOAT_EQ(float(vertices[624][0]), 0.5f + 3 * 0.001f) << "the marker after the current sample";
    EXPECT_FLOAT_EQ(float(vertices[624][1]), 0.8f + 0.01f);
    const auto colours = RglKit::CallsOf("setVertexColour");
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours[0], (std::vector<double>{0.75, 0.75, 0.75, 0})) << "grey axes";
    EXPECT_EQ(colours[1], (std::vector<double>{0.25, 0.25, 0.25, 0}));
    EXPECT_EQ(RglKit::CallsOf("setPointSize"), (std::vector<std::vector<double>>{{1.0}}));
    const auto caps = RglKit::CallsOf("setCap");
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0], (std::vector<double>{4, 0})) << "lighting off, then put back";
}

}  // namespace
