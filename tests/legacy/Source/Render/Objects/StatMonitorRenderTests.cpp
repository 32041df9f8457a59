// The statistics monitor's panel without a device, over the recording renderer table: the lines
// of the timings list with children under their parents, printed through the font system a font
// height apart in the channels' colours, and the raw primitives of the axes, grid, graphs and
// marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Profile/StatMonitor.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/StatMonitorRender.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

// The text batches drawn, each with the vertex colour it was drawn in.
struct TextBatch {
    std::vector<FatVertex> vertices;
    vector4 colour;
};
std::vector<TextBatch>& TextBatches()
{
    static std::vector<TextBatch> batches;
    return batches;
}
vector4 gVertexColour;

class LegacyStatMonitorPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        TextBatches().clear();
        table = LegacyTextureKit::RecordingTable();
        table.renderPrimitive = [](PrimitiveType kind, int count, const FatVertex* v, unsigned int) {
            if (kind == quadPrim)
                TextBatches().push_back(TextBatch{std::vector<FatVertex>(v, v + count), gVertexColour});
        };
        table.setVertexColour = [](const vector4& c) {
            gVertexColour = c;
            RglKit::Calls().push_back(RglKit::Call{"setVertexColour", {c.x, c.y, c.z, c.w}});
        };
        Core::setTable(&table);
        // "default" from the test glyph source, 10 texels high.
        fonts = std::make_unique<LegacyFontKit::BuiltFonts>(FontSystem::FontNameMap{{"default", "data:Face10"}},
                                                             std::vector<std::string>{"default"});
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
    void TearDown() override
    {
        fonts.reset();
        TextureRegistry::release();
        Core::setTable(nullptr);
    }
    void Value(uint32_t channel, uint32_t sample, float value)
    {
        const_cast<StatMonitorChannel*>(monitor.getChannel(channel))->values[sample] = value;
    }
    rndTable table{};
    std::unique_ptr<LegacyFontKit::BuiltFonts> fonts;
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
    struct Line {
        std::string text;
        vector4 colour;
    };
    const vector4 white(1, 1, 1, 1), red(1, 0, 0, 1);
    const Line lines[] = {{"frame [0.00 -> 20.00] (16.000ms)", white},
                          {"  C: draw(4.000ms) - 25.00% of \"frame\"", red},
                          {"    C: sort(1.000ms) - 25.00% of \"draw\"", red},
                          {"idle [0.00 -> 0.00] (2.500ms)", white}};
    EXPECT_EQ(StatMonitorRender::channelLine(*monitor.getChannel(frame), 299), lines[0].text);
    EXPECT_EQ(StatMonitorRender::childLine(*monitor.getChannel(draw), 299, 2), lines[1].text);
    EXPECT_EQ(StatMonitorRender::childLine(*monitor.getChannel(sort), 299, 4), lines[2].text);
    EXPECT_EQ(StatMonitorRender::channelLine(*monitor.getChannel(idle), 299), lines[3].text);
    // One batch a line: every character a quad, left-justified at the panel's x, a font height
    // below the line before, in the channel's colour.
    ASSERT_EQ(TextBatches().size(), 4u);
    const float height = 10.0f / 768.0f;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i].text);
        const TextBatch& batch = TextBatches()[i];
        EXPECT_EQ(batch.vertices.size(), 4 * lines[i].text.size());
        EXPECT_FLOAT_EQ(batch.vertices[0].values[0], 512.0f / 1024.0f);
        EXPECT_FLOAT_EQ(batch.vertices[0].values[1], std::floor((0.8f - float(i + 1) * height) * 768.0f) / 768.0f);
        EXPECT_EQ(batch.colour, lines[i].colour);
    }
    EXPECT_EQ(FontSystem::instance()->justification(), FontSystem::Left);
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
    // After the texts' colours: the grey axes, then the grid.
    const auto colours = RglKit::CallsOf("setVertexColour");
    const auto axes = std::find(colours.begin(), colours.end(), std::vector<double>{0.75, 0.75, 0.75, 0});
    ASSERT_NE(axes, colours.end());
    ASSERT_NE(axes + 1, colours.end());
    EXPECT_EQ(axes[1], (std::vector<double>{0.25, 0.25, 0.25, 0}));
    EXPECT_EQ(RglKit::CallsOf("setPointSize"), (std::vector<std::vector<double>>{{1.0}}));
    // The text state's capabilities come and go first; then lighting off, and put back.
    const auto caps = RglKit::CallsOf("setCap");
    ASSERT_GE(caps.size(), 2u);
    EXPECT_EQ(caps[caps.size() - 2], (std::vector<double>{4, 0}));
    EXPECT_EQ(caps.back()[0], 4.0);
}

}  // namespace
