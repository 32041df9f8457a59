// The statistics monitor's per-frame feeding: values, timers, the 300-frame block and auto-range.
#include <cstring>

#include "Source/FileIO/FileStream.h"
#include "Source/Profile/StatMonitor.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

namespace {

// 1-2-5 steps from 0.00001 to 5000.
constexpr float kRangeSteps[] = {0.00001f, 0.00002f, 0.00005f, 0.0001f, 0.0002f, 0.0005f, 0.001f, 0.002f, 0.005f,
                                 0.01f,    0.02f,    0.05f,    0.1f,    0.2f,    0.5f,    1.0f,   2.0f,   5.0f,
                                 10.0f,    20.0f,    50.0f,    100.0f,  200.0f,  500.0f,  1000.0f, 2000.0f, 5000.0f};
// nextFrame falls back on index 26 as the largest step, so a change to the table's length has to
// change that index too.
static_assert(sizeof(kRangeSteps) / sizeof(kRangeSteps[0]) == 27, "27 steps");

}  // namespace

uint32_t StatMonitor::addChannel(const char* name, const float (&colour)[4], uint32_t parent)
{
    StatMonitorChannel* channel = new StatMonitorChannel;
    channel->name = name != nullptr ? name : "";
    for (int i = 0; i < 4; ++i)
        channel->colour[i] = colour[i];
    // Tested before the push, so a channel can never become its own parent. The stored pointer is
    // to the channel object, not into the vector, and stays good when the list grows.
    if (parent < m_channels.size()) {
        channel->child = true;
        channel->parent = m_channels[parent];
    }
    m_channels.push_back(channel);
    return uint32_t(m_channels.size() - 1);
}

uint32_t StatMonitor::addChannel(const char* name)
{
    static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    return addChannel(name, kWhite);
}

void StatMonitor::logValue(uint32_t channel, float value)
{
    // A second value in the same frame replaces the first.
    if (channel < m_channels.size())
        m_channels[channel]->values[m_frame] = value;
}

void StatMonitor::nextFrame()
{
    // Keeps m_frame within 0 to 299, the valid indices of values: 298 moves on to 299, and at 299
    // the block below runs instead.
    if (m_frame + 1 < int32_t(StatMonitorChannel::kFrames)) {
        ++m_frame;
        return;
    }
    if (m_fileLog != nullptr) {
        // Each active channel adds 300 raw floats in list order, with no name or separator, so a
        // reader must know which channels were active.
        for (const StatMonitorChannel* channel : m_channels)
            if (channel->active)
                m_fileLog->Write(channel->values, uint32_t(sizeof(channel->values)));
    }
    if (m_autoRange) {
        // Starting from 0 means negative values never count; with nothing above 0 the range
        // becomes the smallest step, 0.00001, and never has zero height.
        float largest = 0.0f;
        for (const StatMonitorChannel* channel : m_channels) {
            if (!channel->active)
                continue;
            for (float value : channel->values)
                if (value > largest)
                    largest = value;
        }
        // Stays when no step is large enough: a largest value of 37 gives 50, exactly 50 gives 50,
        // and 7200 gives 5000.
        float range = kRangeSteps[26];
        for (float step : kRangeSteps) {
            if (step >= largest) {
                range = step;
                break;
            }
        }
        for (StatMonitorChannel* channel : m_channels) {
            if (channel->active) {
                channel->minimum = 0.0f;
                channel->maximum = range;
            }
        }
    }
    // The values are not cleared, so a slot not written in the next round still holds its value
    // from 300 frames earlier.
    m_frame = 0;
}

StatMonitorChannel* StatMonitor::getChannelFromName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (StatMonitorChannel* channel : m_channels)
        if (_stricmp(channel->name.c_str(), name) == 0)
            return channel;
    return nullptr;
}

bool StatMonitor::startChannelTimer(const char* name)
{
    StatMonitorChannel* channel = getChannelFromName(name);
    if (channel == nullptr)
        return false;
    channel->timer.start();
    return true;
}

bool StatMonitor::stopChannelTimer(const char* name)
{
    StatMonitorChannel* channel = getChannelFromName(name);
    if (channel == nullptr || !channel->timer.isRunning())
        return false;
    channel->timer.stop();
    return true;
}

void StatMonitor::reportChannelTimer(const char* name)
{
    StatMonitorChannel* channel = getChannelFromName(name);
    if (channel == nullptr)
        return;
    // Uses the same slot as logValue, so the later of the two in a frame wins; 250 accumulated
    // milliseconds are stored as 0.25.
    channel->values[m_frame] = channel->timer.getElapsedTimeReal() / 1000.0f;
    channel->timer.reset();
}
