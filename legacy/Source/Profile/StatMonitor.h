// A named set of float statistics channels, fed once per frame: each channel keeps the values of
// the last 300 frames and a timer whose readings can become its value. Every 300th frame the
// active channels' values go to the file log (when one is open) and, with auto-range on, every
// active channel is scaled from 0 to the first step of a 1-2-5 sequence that holds the largest
// value. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Platform/Timer.h"

class FileStream;

struct StatMonitorChannel {
    static constexpr uint32_t kFrames = 300;

    std::string name;
    // Red, green, blue and alpha of the channel's line and graph.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool active = false;
    // A child is listed under its parent and graphed against the parent's value.
    bool child = false;
    const StatMonitorChannel* parent = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float values[kFrames] = {};
    Timer timer{Timer::Milliseconds};
};

class StatMonitor {
public:
    StatMonitor(const char* name, float x, float y, float width, float height);
    ~StatMonitor();
    StatMonitor(const StatMonitor&) = delete;
    StatMonitor& operator=(const StatMonitor&) = delete;

    void setChannelName(uint32_t index, const char* name);
    void setChannelMin(uint32_t index, float minimum);
    void setChannelMax(uint32_t index, float maximum);
    // Ignored while a file log is open.
    void setChannelActive(uint32_t index, bool active);
    void stopFileLog();

    uint32_t getChannelCount() const { return uint32_t(m_channels.size()); }

    // Appends an inactive channel and returns its index. A parent index inside the list makes the
    // new channel that channel's child; any other index (the default) makes it a top-level one.
    static constexpr uint32_t kNoParent = 0xffffffffu;
    uint32_t addChannel(const char* name, const float (&colour)[4], uint32_t parent = kNoParent);
    uint32_t addChannel(const char* name);
    const StatMonitorChannel* getChannel(uint32_t index) const
    {
        return index < m_channels.size() ? m_channels[index] : nullptr;
    }
    uint32_t getFrame() const { return uint32_t(m_frame); }
    // The panel's corner and size in screen units.
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }

    // The channel's value for the current frame; an index outside the list does nothing.
    void logValue(uint32_t channel, float value);
    // Advances the frame; the 300th writes the log and auto-ranges (see above) before starting over.
    void nextFrame();
    // The first channel whose name equals `name` without regard to case; null when none.
    StatMonitorChannel* getChannelFromName(const char* name);
    // Starts the named channel's timer; false when there is no such channel.
    bool startChannelTimer(const char* name);
    // Adds the running interval to the named channel's timer and stops it; false when there is no
    // such channel or its timer is not running.
    bool stopChannelTimer(const char* name);
    // The timer's accumulated milliseconds / 1000 become the channel's value for the current
    // frame, and the timer starts from nothing; nothing when there is no such channel.
    void reportChannelTimer(const char* name);

    // The log the 300-frame blocks are written to; the monitor owns it (stopFileLog closes it).
    void setFileLog(FileStream* stream) { m_fileLog = stream; }

private:
    std::vector<StatMonitorChannel*> m_channels;
    int32_t m_frame = 0;
    bool m_autoRange = true;
    FileStream* m_fileLog = nullptr;
    int32_t m_value = 0;
    float m_x;
    float m_y;
    float m_width;
    float m_height;
};
