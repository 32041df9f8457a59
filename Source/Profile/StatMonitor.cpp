/*
 * Owns the statistics channels and the optional file log, and releases both on destruction. The
 * setters ignore an index past the last channel, so callers need no check of their own.
 */
#include "Source/Profile/StatMonitor.h"

#include "Source/FileIO/FileStream.h"

StatMonitor::StatMonitor(const char*, float x, float y, float width, float height)
    : m_x(x), m_y(y), m_width(width), m_height(height)
{
}

StatMonitor::~StatMonitor()
{
    stopFileLog();
    for (StatMonitorChannel*& channel : m_channels) {
        delete channel;
        channel = nullptr;
    }
}

void StatMonitor::setChannelName(uint32_t index, const char* name)
{
    if (index < m_channels.size())
        m_channels[index]->name = name != nullptr ? name : "";
}

void StatMonitor::setChannelMin(uint32_t index, float minimum)
{
    if (index < m_channels.size())
        m_channels[index]->minimum = minimum;
}

void StatMonitor::setChannelMax(uint32_t index, float maximum)
{
    if (index < m_channels.size())
        m_channels[index]->maximum = maximum;
}

// The set of active channels stays fixed while a log is open; stopFileLog clears the pointer,
// which allows changes again.
void StatMonitor::setChannelActive(uint32_t index, bool active)
{
    if (m_fileLog == nullptr && index < m_channels.size())
        m_channels[index]->active = active;
}

// Does nothing without an open log, so the destructor can call it unconditionally.
void StatMonitor::stopFileLog()
{
    if (m_fileLog == nullptr)
        return;
    m_fileLog->Flush();
    m_fileLog->Close();
    delete m_fileLog;
    m_fileLog = nullptr;
}
