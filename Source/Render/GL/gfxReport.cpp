/*
 * Turns frame durations into frames per second: Start sizes the buffer, Frame counts into it, and
 * a full buffer or Finish makes Dump write it out. Start runs Finish first, so an earlier report
 * is written and its stream freed before the state is reused.
 */
#include "Source/Render/GL/gfxReport.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Source/FileIO/FileStream.h"

HELP_FrameReport::~HELP_FrameReport() { delete m_stream; }

void HELP_FrameReport::Start(int seconds, const char* path)
{
    Finish();
    if (seconds <= 0)
        return;
    m_active = true;
    m_accumulated = 0.0f;
    m_frames = 0.0f;
    m_position = 0;
    m_buffer.assign(static_cast<size_t>(std::min(seconds, kMaxSeconds)), 0.0f);
    m_stream = new FileStream;
    m_stream->Open(path, SM_Write);
}

void HELP_FrameReport::Frame(float seconds)
{
    if (!m_active || seconds == 0.0f)
        return;
    m_accumulated += seconds;
    m_frames += 1.0f;
    if (m_accumulated < 1.0f)
        return;
    m_accumulated -= 1.0f;
    float carried = 0.0f;
    // With frames of 0.4 s the third reaches 1.2 s: 0.2 s is left over, half a frame, so 2.5 is
    // stored and the next count starts at 0.5.
    if (m_accumulated > 0.0f)
        carried = m_accumulated / seconds;
    m_buffer[m_position++] = m_frames - carried;
    m_frames = carried;
    if (m_position == m_buffer.size())
        Dump();
}

void HELP_FrameReport::Dump()
{
    std::string chunk;
    char line[64];
    for (size_t i = 0; i < m_position; ++i) {
        const int length = std::snprintf(line, sizeof(line), "%2.6f,\n", static_cast<double>(m_buffer[i]));
        // Lines are gathered so that a long report needs few writes, each below 8192 characters.
        if (chunk.size() + static_cast<size_t>(length) >= 8192) {
            if (m_stream != nullptr)
                m_stream->Write(chunk.c_str());
            chunk.clear();
        }
        chunk.append(line, static_cast<size_t>(length));
    }
    if (!chunk.empty() && m_stream != nullptr)
        m_stream->Write(chunk.c_str());
    m_position = 0;
}

void HELP_FrameReport::Finish()
{
    if (m_active)
        Dump();
    delete m_stream;
    m_stream = nullptr;
    m_buffer.clear();
    m_position = 0;
    m_active = false;
}

HELP_FrameReport& HELP_Report()
{
    static HELP_FrameReport report;
    return report;
}

void HELP_ReportFrameTime(float seconds) { HELP_Report().Frame(seconds); }
