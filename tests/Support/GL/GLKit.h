// The GL test kit: the engine's own game window with the rendering core attached, a check that
// fails the running test on any GL error, a counter of the core's GL calls, reference images and
// a DXT1 block encoder.
//
// GL test programs run inside the application (tests/VRK3/InputProbeMain.cpp as their main), so
// that window calls reach SDL on the main thread as in the game; the tests run on the game thread,
// where the context is current. They run under Xvfb with SDL's offscreen driver (the X11* cases
// under its x11 driver) on llvmpipe with the fixed LP_NUM_THREADS of every test program (1, set by
// QvTest::PrepareProgram unless the environment names a count).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxGL.h"

namespace QvTest {

// The platform interfaces up, the game window opened (windowed, at the size given) through the
// game renderer and the rendering core attached to it; everything undone by the destructor.
// `ok()` tells whether the attach succeeded. While it lives, a GL error reported through the
// debug output fails the running test (GLErrorCheck below).
class GLWindow {
public:
    explicit GLWindow(int width = 256, int height = 192);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    bool ok() const { return m_attached; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The frame buffer's pixels (RGBA, rows bottom first) through GFX_displayGetPixels.
    std::vector<uint8_t> ReadPixels() const;

private:
    int m_width;
    int m_height;
    bool m_attached = false;
};

// Installs a KHR_debug callback (synchronous) that fails the running test on every error the
// driver reports, naming the message. Also checks glGetError when it goes.
class GLErrorCheck {
public:
    GLErrorCheck();
    ~GLErrorCheck();
    GLErrorCheck(const GLErrorCheck&) = delete;
    GLErrorCheck& operator=(const GLErrorCheck&) = delete;
    // Errors seen so far (a test that provokes one on purpose takes it back with Take()).
    int errors() const;
    std::vector<std::string> Take();
    // Whether the driver delivers debug messages at all (checked by provoking one at start).
    bool delivering() const { return m_delivering; }

private:
    bool m_delivering = false;
};

// Counts the rendering core's GL calls: while it lives every entry of the core's GL table is a
// wrapper that counts and calls the real entry point.
class GLCallCounter {
public:
    GLCallCounter();
    ~GLCallCounter();
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    // Calls of gl<name> since the last Reset.
    int count(const std::string& name) const;
    int total() const;
    // Every entry point called, with its count.
    std::map<std::string, int> calls() const;
    void Reset();
};

// Compares RGBA pixels (rows bottom first) with the reference PNG at `path`: at most 0.5 % of the
// pixels may differ by more than 2 in a channel, and none by more than 32. With the environment
// variable QV_UPDATE_REFERENCES=1 the reference is written from the pixels instead (look at the
// changed picture before committing it). Empty when they match, else what differs.
std::string CompareWithReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path);
// The same with the per-channel tolerance and the largest difference allowed given (still at most
// 0.5 % of the pixels beyond the tolerance).
std::string CompareWithReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path,
                                 int tolerance, int worstAllowed);

// Reads a PNG into RGBA rows bottom first; false when it cannot.
bool ReadPNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

// A JPEG file's pixels as RGB rows top first (its size into width and height); empty when the file
// is missing or not a JPEG.
std::vector<uint8_t> DecodeJpeg(const std::string& path, int& width, int& height);
std::vector<uint8_t> DecodeJpegBytes(const std::string& bytes, int& width, int& height);
// Whether a decoded picture (RGB, top first) is the frame (RGBA, bottom first) within JPEG's
// tolerance: a mean difference of at most 3 and none above 40. Empty when it is, else what differs.
std::string CompareJpegWithFrame(const std::vector<uint8_t>& shot, int shotWidth, int shotHeight,
                                 const std::vector<uint8_t>& rgba, int width, int height);

// Encodes a 4 x 4 block of RGBA pixels (row-major, top row first as the block is stored) as one
// DXT1 block: the two colours of the extreme luminance as end points (RGB 5:6:5), each pixel the
// nearest of the four palette colours. Opaque pixels only.
void EncodeDXT1Block(const uint8_t (&rgba)[16][4], uint8_t (&block)[8]);
// The RGBA colours a DXT1 block decodes to (4-colour mode), in pixel order.
void DecodeDXT1Block(const uint8_t (&block)[8], uint8_t (&rgba)[16][4]);

}  // namespace QvTest
