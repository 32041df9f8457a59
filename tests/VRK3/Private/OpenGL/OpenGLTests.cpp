// Video memory from the kernel's DRM folder, and the rotation matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "VRK3/Private/External/mtxlib/mtxlib.h"
#include "VRK3/Private/OpenGL/VRK.OpenGL.h"
#include "tests/Support/TestSupport.h"

namespace {

TEST(VideoMemory, FirstCardWithADriver)
{
    QvTest::TempDir drm;
    // card0 has no driver bound; card1 is an accelerated card with 4 GiB (given as 2^31 - 1);
    // card1-HDMI-A-1 is an output, not a card.
    QvTest::MakeFolders(drm / "card0/device");
    QvTest::WriteFile(drm / "card0/device/mem_info_vram_total", "1024\n");
    QvTest::MakeFolders(drm / "card1/device/driver");
    QvTest::WriteFile(drm / "card1/device/mem_info_vram_total", "4294967296\n");
    QvTest::MakeFolders(drm / "card1-HDMI-A-1/device/driver");
    int texture = -1;
    int video = -1;
    EXPECT_TRUE(VRK::Internal::DeviceTextureAndVideoMemFrom(drm.Path(), &texture, &video));
    EXPECT_EQ(video, 2147483647);
    EXPECT_EQ(texture, 2147483647);

    QvTest::WriteFile(drm / "card1/device/mem_info_vram_total", "268435456\n");
    EXPECT_TRUE(VRK::Internal::DeviceTextureAndVideoMemFrom(drm.Path(), nullptr, &video));
    EXPECT_EQ(video, 268435456);
}

TEST(VideoMemory, UnknownMemoryAndNoCard)
{
    QvTest::TempDir drm;
    QvTest::MakeFolders(drm / "card0/device/driver");
    int video = -1;
    int texture = -1;
    EXPECT_TRUE(VRK::Internal::DeviceTextureAndVideoMemFrom(drm.Path(), &texture, &video));
    EXPECT_EQ(video, 0);  // a driver that reports no dedicated memory

    QvTest::TempDir empty;
    video = texture = -1;
    EXPECT_FALSE(VRK::Internal::DeviceTextureAndVideoMemFrom(empty.Path(), &texture, &video));
    EXPECT_EQ(video, 0);
    EXPECT_EQ(texture, 0);
    EXPECT_FALSE(VRK::Internal::DeviceTextureAndVideoMemFrom(empty / "missing", nullptr, nullptr));
}

TEST(Rotation, QuarterTurns)
{
    const float halfPi = 1.57079632679f;
    const struct {
        char axis;
        float in[3];
        float out[3];
    } cases[] = {
        {'z', {1, 0, 0}, {0, 1, 0}}, {'Z', {0, 1, 0}, {-1, 0, 0}}, {'x', {0, 1, 0}, {0, 0, 1}},
        {'X', {0, 0, 1}, {0, -1, 0}}, {'y', {0, 0, 1}, {1, 0, 0}},  {'Y', {1, 0, 0}, {0, 0, -1}},
        {'q', {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const matrix44 m = RotateRadMatrix44(c.axis, halfPi);
        for (int r = 0; r < 3; ++r) {
            float v = 0;
            for (int k = 0; k < 3; ++k)
                v += m.at(r, k) * c.in[k];
            EXPECT_NEAR(v, c.out[r], 1e-6) << c.axis << " row " << r;
        }
        EXPECT_EQ(m.at(3, 3), 1.0f);
        EXPECT_EQ(m.at(3, 0), 0.0f);
    }
    // Column by column: element (0, 1) of the z rotation, -sin, sits at index 4.
    EXPECT_NEAR(RotateRadMatrix44('z', halfPi).m[4], -1.0f, 1e-6);
}

}  // namespace
