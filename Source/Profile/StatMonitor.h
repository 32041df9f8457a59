// A named set of float statistics channels with an optional file log. Nothing adds channels yet,
// so the channel setters have nothing to change; the interface exists for its callers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FileStream;

struct StatMonitorChannel {
    std::string name;
    bool active = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    std::vector<float> samples;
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

private:
    std::vector<StatMonitorChannel*> m_channels;
    int32_t m_counter = 0;
    bool m_flag = true;
    FileStream* m_fileLog = nullptr;
    int32_t m_value = 0;
    float m_x;
    float m_y;
    float m_width;
    float m_height;
};
