/*
 * Draws the statistics panel in two stages: text through the font system, then axes, grid, history
 * points and marker through the renderer table. The text walks the channels as a tree, with a line
 * counter handed down by pointer so that no two lines share a place. The graphs walk them as a
 * flat list and scale a child against its parent. Only display saves and restores the vertex
 * colour and lighting, so the other drawing methods leave their last colour set when called alone.
 */
#include "Source/Render/Objects/StatMonitorRender.h"

#include <cstdio>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"

namespace {

const vector4 kAxes(0.75f, 0.75f, 0.75f, 0.0f);
const vector4 kGrid(0.25f, 0.25f, 0.25f, 0.0f);

vector4 ColourOf(const StatMonitorChannel& channel)
{
    return vector4(channel.colour[0], channel.colour[1], channel.colour[2], channel.colour[3]);
}

// A line of the timings list, `line` font heights below y. Its glyphs are measured first: a
// typeface that builds them as they are first asked for has no height before, and the first line
// would stand on the panel's edge.
void PrintLine(FontSystem& fonts, const std::string& text, const vector4& colour, float x, float y, unsigned int line)
{
    fonts.getPrintSize(text.c_str(), nullptr, nullptr);
    fonts.setColour(colour);
    fonts.print(x, y - float(line) * fonts.getFontHeight(), text.c_str());
}

}  // namespace

std::string StatMonitorRender::channelLine(const StatMonitorChannel& channel, unsigned int sample)
{
    // snprintf cuts a longer line at 255 characters and still ends it with a null.
    char text[256];
    std::snprintf(text, sizeof text, "%s [%0.2f -> %0.2f] (%0.3fms)", channel.name.c_str(), double(channel.minimum),
                  double(channel.maximum), double(channel.values[sample % StatMonitorChannel::kFrames]));
    return text;
}

std::string StatMonitorRender::childLine(const StatMonitorChannel& child, unsigned int sample, unsigned int indent)
{
    // Wrapped once for both reads, so the child and its parent are compared at the same moment. A
    // child at 2 ms under a parent at 8 ms gets 25 percent.
    sample %= StatMonitorChannel::kFrames;
    const float value = child.values[sample];
    const float parentValue = child.parent != nullptr ? child.parent->values[sample] : 0.0f;
    // A parent without time gives its children no share rather than an infinite one.
    const float share = parentValue != 0.0f ? value / parentValue * 100.0f : 0.0f;
    char text[320];
    std::snprintf(text, sizeof text, "%sC: %s(%0.3fms) - %0.2f%% of \"%s\"", std::string(indent, ' ').c_str(),
                  child.name.c_str(), double(value), double(share),
                  child.parent != nullptr ? child.parent->name.c_str() : "");
    return text;
}

void StatMonitorRender::display(float step, float markerOffset, const StatMonitor& monitor)
{
    const vector4 vertexColour = m_gl.getVertexColour();
    const uint32_t frame = monitor.getFrame();
    FontSystem* fonts = FontSystem::instance();
    fonts->setAll(true);
    fonts->setJustification(FontSystem::Left);
    fonts->setFont("default");
    // Slot 0 steps back to the last slot by hand. Unsigned 0 - 1 would be 4294967295, which modulo
    // 300 lands on slot 195.
    displayChannelTimes(monitor, frame == 0 ? StatMonitorChannel::kFrames - 1 : frame - 1);
    fonts->setAll(false);

    // setCap hands back the earlier setting, which goes in again at the end.
    const bool lighting = m_gl.setCap(4, false);
    m_gl.setPointSize(1.0f);
    const float x = monitor.getX(), y = monitor.getY(), w = monitor.getWidth(), h = monitor.getHeight();
    m_gl.setVertexColour(kAxes);
    // Vertices between the opening and closing call are taken in pairs, each pair one line. Both
    // axes start at the corner (x, y).
    m_gl.rawPrimitive(true, linePrim);
    m_gl.rawSvertex(x, y);
    m_gl.rawSvertex(x + w, y);
    m_gl.rawSvertex(x, y);
    m_gl.rawSvertex(x, y + h);
    m_gl.rawPrimitive(false, linePrim);

    m_gl.setVertexColour(kGrid);
    m_gl.rawPrimitive(true, linePrim);
    for (int k = 1; k <= 10; ++k) {
        const float height = y + h * float(k) / 10.0f;
        m_gl.rawSvertex(x + step, height);
        m_gl.rawSvertex(x + w, height);
    }
    m_gl.rawPrimitive(false, linePrim);

    displayGraphs(monitor, step, markerOffset);
    m_gl.setCap(4, lighting);
    m_gl.setVertexColour(vertexColour);
}

void StatMonitorRender::displayChannelTimes(const StatMonitor& monitor, unsigned int sample)
{
    FontSystem* fonts = FontSystem::instance();
    unsigned int line = 0;
    const float x = monitor.getX(), y = monitor.getY();
    for (uint32_t i = 0; i < monitor.getChannelCount(); ++i) {
        const StatMonitorChannel* channel = monitor.getChannel(i);
        // Children are left to the recursion below, which starts only from a channel that passes
        // this test. An inactive top-level channel therefore hides its whole subtree from the
        // text.
        if (!channel->active || channel->child)
            continue;
        // Raised before printing, so the first line stands one font height below y.
        ++line;
        PrintLine(*fonts, channelLine(*channel, sample), ColourOf(*channel), x, y, line);
        renderChildrenChannels(monitor, sample, 2, x, y, &line, channel, fonts);
    }
}

void StatMonitorRender::renderChildrenChannels(const StatMonitor& monitor, unsigned int sample, unsigned int indent,
                                               float x, float y, unsigned int* line, const StatMonitorChannel* parent,
                                               FontSystem* fonts)
{
    if (fonts == nullptr)
        fonts = FontSystem::instance();
    for (uint32_t i = 0; i < monitor.getChannelCount(); ++i) {
        const StatMonitorChannel* child = monitor.getChannel(i);
        // Without the null test, a null parent would match every channel that has none.
        if (child->parent != parent || parent == nullptr)
            continue;
        ++*line;
        PrintLine(*fonts, childLine(*child, sample, indent), ColourOf(*child), x, y, *line);
        // Going down before the next sibling keeps each subtree directly under its owner, indented
        // 2, 4, 6 and so on.
        renderChildrenChannels(monitor, sample, indent + 2, x, y, line, child, fonts);
    }
}

void StatMonitorRender::displayGraphs(const StatMonitor& monitor, float step, float markerOffset)
{
    const float x = monitor.getX(), y = monitor.getY(), h = monitor.getHeight();
    for (uint32_t i = 0; i < monitor.getChannelCount(); ++i) {
        const StatMonitorChannel* channel = monitor.getChannel(i);
        if (!channel->active)
            continue;
        m_gl.setVertexColour(ColourOf(*channel));
        m_gl.rawPrimitive(true, pointPrim);
        for (uint32_t j = 0; j < StatMonitorChannel::kFrames; ++j) {
            float minimum = channel->minimum, maximum = channel->maximum;
            // A child is drawn as its part of the parent's time in that same frame. With a parent
            // minimum of 0, a parent sample of 8, a child sample of 2 and h = 100, the point
            // stands 25 above the axis.
            if (channel->child && channel->parent != nullptr) {
                minimum = channel->parent->minimum;
                maximum = channel->parent->values[j];
            }
            // An empty range puts the point on the axis rather than dividing by nothing.
            const float range = maximum - minimum;
            // The share is not clamped, so a value outside the range is drawn outside the panel.
            const float share = range != 0.0f ? (channel->values[j] - minimum) / range : 0.0f;
            m_gl.rawSvertex(x + float(j) * step, y + share * h);
        }
        m_gl.rawPrimitive(false, pointPrim);
    }
    m_gl.setVertexColour(kGrid);
    m_gl.rawPrimitive(true, linePrim);
    // Sample j stands at x + j * step, so the marker is one step to the right of the current
    // frame's point: frame 10 with step 2 gives x + 22.
    const float marker = x + float(monitor.getFrame() + 1) * step;
    m_gl.rawSvertex(marker, y + markerOffset);
    m_gl.rawSvertex(marker, y + h);
    m_gl.rawPrimitive(false, linePrim);
}
