// The statistics monitor's panel: the most recent sample of every active top-level channel as a
// line of text (the font system's "default" font, left-justified, a line a font height below the
// one before) with its children indented under it, then the axes, ten grid lines, one point per
// sample of every active channel's history and a marker at the current sample, drawn as raw
// primitives through the renderer table. Holds nothing but the table. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Profile/StatMonitor.h"

struct rndTable;
class FontSystem;

class StatMonitorRender {
public:
    explicit StatMonitorRender(rndTable& table) : m_gl(table) {}

    // The timings of the sample before the current one (299 when the index is 0) with the font
    // system's text state on, then the panel; the vertex colour and lighting are put back.
    void display(float step, float markerOffset, const StatMonitor& monitor);
    // "name [min -> max] (value ms)" for each active top-level channel, each followed by its
    // children.
    void displayChannelTimes(const StatMonitor& monitor, unsigned int sample);
    void displayGraphs(const StatMonitor& monitor, float step, float markerOffset);
    // Every child of `parent`, active or not, one line each after *line, then its own children
    // indented two more.
    void renderChildrenChannels(const StatMonitor& monitor, unsigned int sample, unsigned int indent, float x, float y,
                                unsigned int* line, const StatMonitorChannel* parent, FontSystem* fonts);

    // The text of a top-level channel's line and of a child's.
    static std::string channelLine(const StatMonitorChannel& channel, unsigned int sample);
    static std::string childLine(const StatMonitorChannel& child, unsigned int sample, unsigned int indent);

private:
    rndTable& m_gl;
};
