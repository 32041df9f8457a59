// The frame-rate report ("genFPSReport"): the number of frames of each second, written as lines
// "%2.6f,\n" to a file each time the buffer of that many seconds is full, and at the end.
// Game thread only; nothing here touches the device.
#pragma once

#include <cstddef>
#include <vector>

class FileStream;

class HELP_FrameReport {
public:
    ~HELP_FrameReport();

    // Starts a report of `seconds` seconds per write into the file (a file that cannot be opened
    // leaves the report running and its writes do nothing).
    void Start(int seconds, const char* path);
    // Adds one frame of that duration (nothing for 0 or when off). Once a second has passed, the
    // count of its frames is stored, less the share of the last frame that belongs to the next
    // second, which starts the next count.
    void Frame(float seconds);
    // Writes the stored counts and starts the buffer again.
    void Dump();
    // Writes what is stored, closes the file and turns the report off.
    void Finish();

    bool active() const { return m_active; }

    // The largest buffer a report keeps (seconds between writes).
    static constexpr int kMaxSeconds = 1 << 20;

private:
    bool m_active = false;
    float m_accumulated = 0.0f;
    float m_frames = 0.0f;
    std::vector<float> m_buffer;
    size_t m_position = 0;
    FileStream* m_stream = nullptr;
};

// The report the device keeps (started by the attach with the option "genFPSReport").
HELP_FrameReport& HELP_Report();
// Run by every frame start with the frame's duration.
void HELP_ReportFrameTime(float seconds);
