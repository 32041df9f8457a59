// This edition's screenshot frames without a device: the tiles' view rectangles, the TGA header, and
// one frame's draw and read-back as the recording renderer table receives them; a capture without a
// camera view writes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/ScreenShot_capture.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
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

}  // namespace
