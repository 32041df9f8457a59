// The movie recorder: one numbered picture of the running game per drawn frame, written at each
// frame's end (after the frame is finished, before it is shown) as a JPEG (type 0, quality 97) or a
// 32-bit TGA (type 1), "screen:<folder>\frameNNNNN.<ext>". While recording, the task scheduler runs
// at the fixed step 1 / rate, so a recording plays back at its rate whatever the drawing speed.
// With over-expose each picture keeps the brightest value seen at each pixel (JPEG per channel,
// TGA per pixel by the sum of its bytes). Game thread only.
// Frames go to "screen:<folder>\frameNNNNN.<ext>", or under the "recorder" alias once
// movieOutputDirectory has set it up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MovieRecorder {
public:
    // The recorder, made on first use.
    static MovieRecorder* instance();
    // The recorder when one was made, else null.
    static MovieRecorder* current();
    static void destroy();

    // False when the rate is 0 or a recording runs; otherwise takes the window's size, finds the
    // next free frame number in the folder and starts.
    bool start(const char* folder, float rate);
    bool stop();
    // Writes this frame's picture and advances the number (a file that cannot be opened keeps its
    // number for the next frame); nothing when not recording.
    void frameCapture();
    // "screen:<folder>\frameNNNNN.<ext>" or "recorder:<folder>\frameNNNNN.<ext>" ("jpg" for type
    // 0, "tga" for type 1, none else).
    void makeMovieFrameName(char* out, size_t size, const char* folder, unsigned number) const;

    bool recording() const { return m_recording; }
    void setFileType(int32_t type) { m_fileType = type; }
    int32_t fileType() const { return m_fileType; }
    void setOverExpose(bool on) { m_overExpose = on; }
    int32_t nextFrame() const { return m_nextFrame; }

private:
    MovieRecorder() = default;

    bool m_recording = false;
    bool m_overExpose = false;
    int32_t m_width = 1;
    int32_t m_height = 1;
    int32_t m_fileType = 0;
    std::vector<unsigned char> m_rgb;
    std::vector<unsigned char> m_rgbMax;
    std::vector<unsigned> m_rgba;
    std::vector<unsigned> m_rgbaMax;
    std::string m_folder;
    int32_t m_nextFrame = 0;
};

// The application's Lua functions over the recorder.
void movieRecorderStart(const char* name, float framesPerSecond);
void movieRecorderStop();
void movieFileType(uint32_t type);
void movieOverExpose(bool overExpose);
// Sets up the "recorder" alias over a disk folder (once per run); a folder that cannot be added is
// traced ("GAME -- Failed to setup filepath aliases") and frames keep going to "screen:".
void movieOutputDirectory(const char* folder);

// Start-up entry "movieRecorder": the recorder, recording at once into the folder of "movieRecord"
// at "movieFPS" frames a second (24) when given. Its shut-down stops and deletes the recorder.
bool movieRecorderStartup();
bool movieRecorderShutdown();
