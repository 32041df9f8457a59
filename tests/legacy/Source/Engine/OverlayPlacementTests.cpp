// The legacy overlay items' placements: a 2D reference's area measured without the wide-window
// factor, every edge biased by 0.001 before it is cut to whole pixels, and 3D sprites turning
// towards the eye of the camera the drawing is given.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/ATIPlacement.h"
#include "Source/Engine/renderer.h"

namespace {

// A 1000 x 500 game window for the test's length.
class LegacyPlacement : public ::testing::Test {
protected:
    // g_windowWidth and g_windowHeight are globals, so their values are kept here and put back in
    // TearDown. At 1000 x 500 one pixel is 0.001 of the width and 0.002 of the height, which is
    // why the tests turn results into pixels with 1000 for x and 500 for y.
    void SetUp() override
    {
        m_width = g_windowWidth;
        m_height = g_windowHeight;
        g_windowWidth = 1000;
        g_windowHeight = 500;
    }
    void TearDown() override
    {
        g_windowWidth = m_width;
        g_windowHeight = m_height;
    }

    int32_t m_width = 0, m_height = 0;
};

// Factors of 1 give the placement its reference's own size, so the expected rectangle is simply
// the reference in pixels unless a test sets something else.
ATIPlacement2D SameSize()
{
    ATIPlacement2D p;
    p.factorWidth = 1.0f;
    p.factorHeight = 1.0f;
    p.visibility.required[0] = 0;  // shown for any flags
    return p;
}

TEST_F(LegacyPlacement, TwoDimensionalAreaAndPixelSnap)
{
    struct Case {
        const char* what;
        PrimRectangle reference;
        float minArea, maxArea;
        bool shown;
        PrimRectangle expected;  // in pixels
    };
    // The 0.06 maximum catches the wide factor from the other side: 0.04 passes, but a doubled
    // 0.08 would be refused. The 0.3 x 0.3 reference is 0.09 and is refused either way.
    const Case cases[] = {
        // 0.2 x 0.2 is 0.04 on this 2:1 window (the wide factor would make it 0.08).
        {"below the minimum without the wide factor", {0.1f, 0.2f, 0.2f, 0.2f}, 0.05f, 1.0f, false, {}},
        {"under the maximum, plain area", {0.1f, 0.2f, 0.2f, 0.2f}, 0.0f, 0.06f, true, {100, 100, 200, 100}},
        {"above the maximum", {0.1f, 0.2f, 0.3f, 0.3f}, 0.0f, 0.06f, false, {}},
        {"at the minimum", {0.1f, 0.2f, 0.2f, 0.2f}, 0.04f, 1.0f, true, {100, 100, 200, 100}},
        // Left edge at 122.9995 pixels, bottom at 60.9995: the 0.001 bias takes both up a pixel
        // (a bias of 0.0001 would leave them at 122 and 60).
        {"edges just below a pixel", {0.1229995f, 0.121999f, 0.2f, 0.2f}, 0.0f, 1.0f, true, {123, 61, 200, 100}},
        {"edges just above a pixel", {0.1230004f, 0.1220008f, 0.2f, 0.2f}, 0.0f, 1.0f, true, {123, 61, 200, 100}},
    };
    for (const Case& c : cases) {
        ATIPlacement2D p = SameSize();
        p.minATIArea = c.minArea;
        p.maxATIArea = c.maxArea;
        // -1 in each field matches no expected value, so a placement that reports success without
        // writing its result is caught.
        PrimRectangle out{-1.0f, -1.0f, -1.0f, -1.0f};
        const bool placed = p.getPlacement(&out, &c.reference, nullptr, nullptr, 0);
        EXPECT_EQ(placed, c.shown) << c.what;
        if (!placed || !c.shown)
            continue;
        // The result is in fractions of the window, so it is scaled back to pixels; rounding
        // absorbs the float error of that step.
        EXPECT_EQ(std::lround(out.x * 1000.0f), std::lround(c.expected.x)) << c.what;
        EXPECT_EQ(std::lround(out.y * 500.0f), std::lround(c.expected.y)) << c.what;
        EXPECT_EQ(std::lround(out.width * 1000.0f), std::lround(c.expected.width)) << c.what;
        EXPECT_EQ(std::lround(out.height * 500.0f), std::lround(c.expected.height)) << c.what;
    }
}

TEST_F(LegacyPlacement, TwoDimensionalVisibilityAndSizeInPixels)
{
    ATIPlacement2D p = SameSize();
    // Flags 0x1 lack the required bit 0x4 and are refused; 0x5 holds it, and the extra bit 0x1
    // does no harm.
    p.visibility.required[0] = 0x4;
    // With this flag the size comes from the graphic's pixels: 50 of 1000 is 0.05 wide and 20 of
    // 500 is 0.04 high, though the reference is 0.2 each way.
    p.placementFlags = ATI_ScaleToGraphic;
    const PrimRectangle reference{0.4f, 0.4f, 0.2f, 0.2f};
    const vector2 pixels(50.0f, 20.0f);
    PrimRectangle out;
    EXPECT_FALSE(p.getPlacement(&out, &reference, nullptr, &pixels, 0x1)) << "no clause passes";
    ASSERT_TRUE(p.getPlacement(&out, &reference, nullptr, &pixels, 0x5));
    EXPECT_EQ(std::lround(out.width * 1000.0f), 50);
    EXPECT_EQ(std::lround(out.height * 500.0f), 20);
    // Centred on the reference's centre (500, 250).
    EXPECT_EQ(std::lround(out.x * 1000.0f), 475);
    // Half the graphic is taken off the centre: 250 - 10 = 240 here, as 500 - 25 = 475 above.
    EXPECT_EQ(std::lround(out.y * 500.0f), 240);
}

TEST(LegacyPlacement3D, SpritesTurnTowardsTheGivenCamera)
{
    CameraOrbitTarget camera;
    camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
    camera.setOrbit(0.0f);
    camera.setDeclination(0.0f);
    camera.setDistance(400.0f);
    camera.update();
    const vector3 eye = camera.getPosition();
    // Were the eye at the origin, the two cases below would expect the same direction and could
    // not tell a used camera from an ignored one.
    ASSERT_GT((eye - vector3(0.0f, 0.0f, 0.0f)).length(), 100.0f) << "the camera stands off the origin";

    ATIPlacement3D p;
    p.visibility.required[0] = 0;
    p.placementFlags = ATI_Sprite3Axis;
    p.minArea = 1.0f;
    p.maxArea = 10.0f;
    const vector3 at(10.0f, 20.0f, 30.0f);
    const vector3 one(1.0f, 1.0f, 1.0f);
    struct Case {
        const char* what;
        const Camera* camera;
        vector3 eye;
    };
    const Case cases[] = {
        {"the given camera's eye", &camera, eye},
        {"no camera: the origin", nullptr, vector3(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        matrix4 m;
        ASSERT_TRUE(p.getPlacement(&m, c.camera, 2.0f, &at, &one, 0)) << c.what;
        // Row 1 is the sprite axis that points at the eye. With no camera the eye is taken as the
        // origin, so from (10, 20, 30), 37.4 away, the row is about (-0.27, -0.53, -0.80).
        const vector3 toEye = (c.eye - at).NormalizeToLength(1.0f);
        const vector3 row1 = m.GetRow(1);
        EXPECT_NEAR(row1.x, toEye.x, 1e-5f) << c.what;
        EXPECT_NEAR(row1.y, toEye.y, 1e-5f) << c.what;
        EXPECT_NEAR(row1.z, toEye.z, 1e-5f) << c.what;
        const vector3 t = m.GetRow(3);
        EXPECT_EQ(t.x, at.x) << c.what;
        EXPECT_EQ(t.y, at.y) << c.what;
        EXPECT_EQ(t.z, at.z) << c.what;
    }
    // The distance range: outside it nothing is placed.
    matrix4 m;
    EXPECT_FALSE(p.getPlacement(&m, &camera, 0.5f, &at, &one, 0));
    EXPECT_FALSE(p.getPlacement(&m, &camera, 11.0f, &at, &one, 0));
    // The maximum itself is still inside the range.
    EXPECT_TRUE(p.getPlacement(&m, &camera, 10.0f, &at, &one, 0));
}

TEST(LegacyPlacement3D, OffsetScaledByTheObjectAndAbsolutePlacements)
{
    struct Case {
        const char* what;
        uint32_t flags;
        vector3 position, scale;
    };
    const vector3 at(100.0f, 0.0f, -50.0f);
    const vector3 size(2.0f, 3.0f, 4.0f);
    // The object's size multiplies the placement's scale in the first two cases: 0.5 * (2, 3, 4) =
    // (1, 1.5, 2). ATI_ScaledPos multiplies the offset as well, giving 100 + 2, 0 + 3 and -50 + 4.
    // ATI_Absolute uses neither the object's place nor its size.
    const Case cases[] = {
        {"offset added", 0, vector3(101.0f, 1.0f, -49.0f), vector3(1.0f, 1.5f, 2.0f)},
        {"offset scaled by the object", ATI_ScaledPos, vector3(102.0f, 3.0f, -46.0f), vector3(1.0f, 1.5f, 2.0f)},
        {"absolute", ATI_Absolute, vector3(1.0f, 1.0f, 1.0f), vector3(0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        ATIPlacement3D p;
        p.visibility.required[0] = 0;
        p.position = vector3(1.0f, 1.0f, 1.0f);
        p.scale = vector3(0.5f, 0.5f, 0.5f);
        p.placementFlags = c.flags;
        matrix4 m;
        ASSERT_TRUE(p.getPlacement(&m, nullptr, 1.0f, &at, &size, 0)) << c.what;
        const vector3 t = m.GetRow(3);
        EXPECT_FLOAT_EQ(t.x, c.position.x) << c.what;
        EXPECT_FLOAT_EQ(t.y, c.position.y) << c.what;
        EXPECT_FLOAT_EQ(t.z, c.position.z) << c.what;
        // Rows 0 to 2 are the scaled axes, so a row's length is the scale along that axis.
        EXPECT_FLOAT_EQ(m.GetRow(0).length(), c.scale.x) << c.what;
        EXPECT_FLOAT_EQ(m.GetRow(1).length(), c.scale.y) << c.what;
        EXPECT_FLOAT_EQ(m.GetRow(2).length(), c.scale.z) << c.what;
    }
}

}  // namespace
