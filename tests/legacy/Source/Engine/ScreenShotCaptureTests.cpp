// This edition's screenshot frames without a device: the tiles' view rectangles, the TGA header, and
// one frame's draw and read-back as the recording renderer table receives them; a capture without a
// camera view writes nothing; the Steam service's picture; the movie's frames read back through the table, over-exposed or not.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/ScreenShot_capture.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/movieRecorder.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/CaptureWindow.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/PrevelDrawCapture.h"

namespace {

TEST(LegacyScreenShot, TilesCoverTheViewOnceRowByRowFromTheBottom)
{
    struct Case {
        int tiles;
    };
    for (const Case c : {Case{1}, Case{2}, Case{4}}) {
        SCOPED_TRACE(c.tiles);
        float area = 0.0f;
        for (int row = 0; row < c.tiles; ++row) {
            for (int column = 0; column < c.tiles; ++column) {
                float v[4];
                screenshotTileView(column, row, c.tiles, v);
                EXPECT_FLOAT_EQ(v[0], static_cast<float>(column) / c.tiles);
                EXPECT_FLOAT_EQ(v[1], static_cast<float>(column + 1) / c.tiles);
                EXPECT_FLOAT_EQ(v[2], static_cast<float>(row) / c.tiles);
                EXPECT_FLOAT_EQ(v[3], static_cast<float>(row + 1) / c.tiles);
                area += (v[1] - v[0]) * (v[3] - v[2]);
            }
        }
        EXPECT_NEAR(area, 1.0f, 1e-5f);
    }
    float whole[4];
    screenshotTileView(0, 0, 1, whole);
    EXPECT_EQ(std::vector<float>(whole, whole + 4), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(LegacyScreenShot, TheTargaHeaderIsEighteenBytesOfAnUncompressed32BitPicture)
{
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{2048, 1536}, Case{1024, 768}, Case{1, 65535}}) {
        unsigned char header[18];
        std::memset(header, 0xAB, sizeof(header));
        screenshotTargaHeader(header, c.width, c.height);
        std::vector<unsigned char> expected(18, 0);
        expected[2] = 2;
        expected[12] = static_cast<unsigned char>(c.width & 0xff);
        expected[13] = static_cast<unsigned char>(c.width >> 8);
        expected[14] = static_cast<unsigned char>(c.height & 0xff);
        expected[15] = static_cast<unsigned char>(c.height >> 8);
        expected[16] = 32;
        EXPECT_EQ(std::vector<unsigned char>(header, header + 18), expected) << c.width << "x" << c.height;
    }
}

TEST(LegacyScreenShot, AFrameIsDrawnIntoTheBackBufferAndReadBackAsRGB)
{
    // The interface's screens need a device of their own: not drawn here.
    const bool ui = ScreenShot::renderUI();
    ScreenShot::setRenderUI(false);
    PrevelDrawCapture capture;
    capture.clear();
    std::vector<unsigned char> rgb;
    const float view[4] = {0.5f, 1.0f, 0.0f, 0.5f};
    screenshotDrawFrame(view, 64, 48, false, rgb);
    EXPECT_EQ(rgb.size(), 64u * 48u * 3u);
    std::vector<std::string> order;
    for (const RglKit::Call& call : RglKit::Calls())
        if (call.slot == "beginFrame" || call.slot == "clearBuffers" || call.slot == "endFrame" ||
            call.slot == "getPixels" || call.slot == "displayFrame")
            order.push_back(call.slot);
    EXPECT_EQ(order, (std::vector<std::string>{"beginFrame", "clearBuffers", "endFrame", "getPixels", "displayFrame"}));
    const auto clears = RglKit::CallsOf("clearBuffers");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0][0], 7.0);
    const auto reads = RglKit::CallsOf("getPixels");
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_GE(reads[0].size(), 6u);
    EXPECT_EQ(std::vector<double>(reads[0].begin(), reads[0].begin() + 6), (std::vector<double>{0, 0, 64, 48, 3847, 8}));
    ScreenShot::setRenderUI(ui);
}

TEST(LegacyScreenShot, WithoutACameraViewNothingIsWritten)
{
    ASSERT_EQ(g_pCameraCommand, nullptr);
    QvTest::TempDir folder;
    LegacyAliasFolder alias("screen", folder.Path());
    const bool jpeg = ScreenShot::compression();
    for (bool compressed : {false, true}) {
        ScreenShot::setCompression(compressed);
        const std::string name = compressed ? "screen:ss00000.jpg" : "screen:ss00000.tga";
        captureToFile(name.c_str(), false);
        EXPECT_FALSE(QvTest::Exists(folder / (compressed ? "ss00000.jpg" : "ss00000.tga")));
    }
    ScreenShot::setCompression(jpeg);
}

// The Steam service's side: a frame whose read-back rows (bottom first) carry their row number in
// red, what the service was handed and how the handle was tagged.
struct SteamShot {
    bool ready = true;
    unsigned handle = 7;
    int writes = 0, width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::vector<std::pair<unsigned, std::string>> tags;
};
SteamShot* g_steam = nullptr;

void RowNumberPixels(int, int, int width, int height, PixelFormat, int, void* out)
{
    auto* bytes = static_cast<uint8_t*>(out);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bytes + (static_cast<size_t>(row) * width + x) * 3;
            p[0] = static_cast<uint8_t>(row);
            p[1] = 50;
            p[2] = 100;
        }
}

// The service up: one frame of the whole view, turned top row first, handed over with its size,
// its handle tagged "TestMapName"; no handle, no tag. The service down, or no camera view: nothing.
TEST(LegacyScreenShot, TheSteamPictureIsOneFrameTopRowFirstTaggedWithItsLocation)
{
    struct Case {
        const char* name;
        bool ready;
        bool camera;
        unsigned handle;
        int writes;
        size_t tags;
    };
    const Case cases[] = {
        {"handed and tagged", true, true, 7, 1, 1},
        {"no handle back", true, true, 0, 1, 0},
        {"service down", false, true, 7, 0, 0},
        {"no camera view", true, false, 7, 0, 0},
    };
    const bool ui = ScreenShot::renderUI();
    ScreenShot::setRenderUI(false);
    PrevelDrawCapture capture;
    ASSERT_NE(Core::m_gl, nullptr);
    Core::m_gl->getPixels = &RowNumberPixels;
    CaptureWindow window(8, 6);
    SimHooks::Session& hooks = SimHooks::session();
    const SimHooks::Session saved = hooks;
    hooks.screenshotSteamReady = [] { return g_steam->ready; };
    hooks.screenshotSteamWrite = [](void* rgb, unsigned size, int width, int height) {
        ++g_steam->writes;
        g_steam->width = width;
        g_steam->height = height;
        g_steam->rgb.assign(static_cast<unsigned char*>(rgb), static_cast<unsigned char*>(rgb) + size);
        return g_steam->handle;
    };
    hooks.screenshotSteamTag = [](unsigned handle, const char* location) {
        g_steam->tags.emplace_back(handle, location);
        return true;
    };
    CameraCommand* previous = g_pCameraCommand;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteamShot shot;
        shot.ready = c.ready;
        shot.handle = c.handle;
        g_steam = &shot;
        CameraCommand camera;
        g_pCameraCommand = c.camera ? &camera : nullptr;
        captureToSteam(false);
        g_pCameraCommand = previous;
        EXPECT_EQ(shot.writes, c.writes);
        ASSERT_EQ(shot.tags.size(), c.tags);
        if (c.tags == 1) {
            EXPECT_EQ(shot.tags[0], std::make_pair(7u, std::string("TestMapName")));
        }
        if (c.writes == 0)
            continue;
        EXPECT_EQ(shot.width, 8);
        EXPECT_EQ(shot.height, 6);
        ASSERT_EQ(shot.rgb.size(), 8u * 6u * 3u);
        for (int row = 0; row < 6; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(shot.rgb[static_cast<size_t>(row) * 8 * 3], 5 - row) << "the top row first";
            EXPECT_EQ(shot.rgb[static_cast<size_t>(row) * 8 * 3 + 1], 50);
        }
    }
    g_steam = nullptr;
    hooks = saved;
    ScreenShot::setRenderUI(ui);
}

// The pictures the movie's read-backs return in turn (red, green, blue, alpha of the one pixel of
// a recording without a window).
const uint8_t kMovieFrames[3][4] = {{200, 10, 10, 255}, {90, 90, 90, 255}, {100, 20, 20, 255}};
int g_movieFrame = 0;

void MovieFramePixels(int, int, int width, int height, PixelFormat format, int, void* out)
{
    const uint8_t* p = kMovieFrames[g_movieFrame % 3];
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* bytes = static_cast<uint8_t*>(out);
    const size_t size = static_cast<unsigned>(format) == 3848u ? 4 : 3;
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 0; c < size; ++c)
            bytes[i * size + c] = p[c];
}

// The pixel of a movie frame file: a TGA's stored bytes turned back to red, green, blue (its
// fourth byte is 255 - alpha), a JPEG decoded.
std::vector<int> MoviePixel(const std::string& path, bool targa)
{
    if (targa) {
        const std::string bytes = QvTest::ReadFile(path);
        if (bytes.size() != 18 + 4)
            return {};
        return {static_cast<uint8_t>(bytes[20]), static_cast<uint8_t>(bytes[19]), static_cast<uint8_t>(bytes[18]),
                static_cast<uint8_t>(bytes[21])};
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return {};
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<int> pixel;
    if (rgb != nullptr && rgb->w == 1 && rgb->h == 1) {
        const auto* p = static_cast<const uint8_t*>(rgb->pixels);
        pixel = {p[0], p[1], p[2]};
    }
    SDL_FreeSurface(rgb);
    return pixel;
}

// Over-expose keeps, frame after frame, the brightest of what each pixel showed: in a TGA the
// pixel whose bytes sum highest (alpha counted), in a JPEG each byte's highest; without it each
// file is its own frame.
TEST(LegacyMovieRecorder, OverExposeKeepsTheBrightestPixelBySumInATargaAndByByteInAJpeg)
{
    struct Case {
        const char* name;
        int32_t type;
        bool overExpose;
        // Each frame file's pixel (red, green, blue, and for a TGA 255 - alpha).
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"TGA over-exposed", 1, true, {{200, 10, 10, 0}, {90, 90, 90, 0}, {90, 90, 90, 0}}},
        {"TGA", 1, false, {{200, 10, 10, 0}, {90, 90, 90, 0}, {100, 20, 20, 0}}},
        {"JPEG over-exposed", 0, true, {{200, 10, 10}, {200, 90, 90}, {200, 90, 90}}},
        {"JPEG", 0, false, {{200, 10, 10}, {90, 90, 90}, {100, 20, 20}}},
    };
    PrevelDrawCapture capture;
    rndTable* table = Core::m_gl;
    ASSERT_NE(table, nullptr);
    table->getPixels = &MovieFramePixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir folder;
        QvTest::MakeFolders(folder / "take");
        LegacyAliasFolder alias("screen", folder.Path(), SM_ReadWrite);
        MovieRecorder* recorder = MovieRecorder::instance();
        recorder->setFileType(c.type);
        recorder->setOverExpose(c.overExpose);
        ASSERT_TRUE(recorder->start("take", 24.0f));
        for (g_movieFrame = 0; g_movieFrame < 3; ++g_movieFrame)
            recorder->frameCapture();
        EXPECT_EQ(recorder->nextFrame(), 3);
        recorder->stop();
        for (size_t f = 0; f < c.expected.size(); ++f) {
            SCOPED_TRACE(f);
            char name[32];
            std::snprintf(name, sizeof(name), "frame%05u.%s", static_cast<unsigned>(f), c.type == 1 ? "tga" : "jpg");
            const std::vector<int> pixel = MoviePixel(folder / (std::string("take/") + name), c.type == 1);
            ASSERT_EQ(pixel.size(), c.expected[f].size());
            for (size_t k = 0; k < pixel.size(); ++k)
                EXPECT_NEAR(pixel[k], c.expected[f][k], c.type == 1 ? 0 : 6) << "channel " << k;
        }
        MovieRecorder::destroy();
    }
}

}  // namespace
