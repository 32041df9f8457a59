// The legacy interface primitives on a recording render proxy at fixed frame-buffer sizes: lines
// widened by whole pixels in either direction and clipped, bordered rectangles with their fill and
// four mitred bands on frames of any aspect, coloured, textured, snapped and unadjusted quads with
// their transparency rules and the black-and-white shader slot; and texts laid out, compiled,
// measured and wrapped in a test font whose glyphs are 4 + (code % 8) texels wide on a 1024-wide
// reference screen (0.78125 interface units a texel), 10 high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/UserInterface/UIPrimitiveKit.h"

// A namespace of its own: the program's sources are compiled as one unit.
namespace LegacyUIPrimitiveRecords {

using UIPrimitiveKit::PrimitiveTest;
using UIPrimitiveKit::Rgba;
using UIPrimitiveKit::Sent;

// In pixels. Recorded positions are fractions of the frame and are multiplied back by its size, so
// whole-pixel results carry a little float rounding.
constexpr float kPixelTolerance = 1e-3f;

// The order is left, right, bottom, top, with y growing upwards from the bottom of the frame. The
// brace-initialised expectations below depend on that order.
struct Bounds {
    float left, right, bottom, top;
};

// Turns the recorded fractions into pixels with the current g_windowWidth and g_windowHeight, so
// it has to run before the frame size changes again. The box starts inverted at plus and minus
// 1e9, and the first vertex replaces all four sides.
Bounds PixelBounds(const Sent& s, int vertices = 4)
{
    Bounds b{1e9f, -1e9f, 1e9f, -1e9f};
    for (int i = 0; i < vertices; ++i) {
        const float x = s.v[size_t(i)].values[kFatPosition] * float(g_windowWidth);
        const float y = s.v[size_t(i)].values[kFatPosition + 1] * float(g_windowHeight);
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
    }
    return b;
}

class LegacyUIPrimitives : public PrimitiveTest {};

TEST_F(LegacyUIPrimitives, LinesWidenByWholePixelsInTheirDirectionInsideTheirClip)
{
    // Each expected box follows from scaling 800 x 600 units to the frame and flipping y. On 1600
    // x 1200 the line from y = 100 to 200 spans 1200 - 400 = 800 to 1200 - 200 = 1000, and its
    // width of 1 becomes 1 * 1600 / 800 = 2 pixels. On 640 wide the width comes to 0.8 and is
    // raised to 1. The slanted line ignores its width: y = 10 to 50 gives 550 to 590.
    struct Case {
        const char* what;
        int width, height;
        float x0, y0, x1, y1, lineWidth;
        int32_t direction;
        Bounds pixels;
    };
    const Case cases[] = {
        {"vertical, width 1 on 1600 x 1200: two pixels right of x = 100", 1600, 1200, 100, 100, 100, 200, 1, 0,
         {200, 202, 800, 1000}},
        {"the same towards smaller coordinates: to the left", 1600, 1200, 100, 100, 100, 200, 1, 1, {198, 200, 800, 1000}},
        {"horizontal, width 3 on 800 x 600: upwards", 800, 600, 50, 300, 150, 300, 3, 0, {50, 150, 300, 303}},
        {"horizontal, width 3, direction set: downwards on the screen", 800, 600, 50, 300, 150, 300, 3, 1,
         {50, 150, 297, 300}},
        {"less than a pixel still draws one", 640, 480, 100, 100, 100, 200, 1, 0, {80, 81, 320, 400}},
        {"width 3 on 1024 wide truncates 3.84 to 3", 1024, 768, 100, 100, 100, 200, 3, 0, {128, 131, 512, 640}},
        {"a slanted line fills the rectangle between its ends", 800, 600, 10, 10, 30, 50, 1, 0, {10, 30, 550, 590}},
    };
    // The fields are x, y, width and height, so the clip covers x 100 to 200 and y 50 to 150. The
    // horizontal lines at y = 300 lie wholly below it and are still expected at full length: the
    // cutting is left to the proxy's clipping, and the quad itself is not trimmed.
    const Rect_i clip{100, 50, 100, 100};
    for (const Case& c : cases) {
        proxy.sent.clear();
        Frame(c.width, c.height);
        UISolidColoredLine line;
        line.colour = Rgba(10, 20, 30, 255);
        line.x0 = c.x0, line.y0 = c.y0, line.x1 = c.x1, line.y1 = c.y1;
        line.width = c.lineWidth;
        line.direction = c.direction;
        line.depth = 0.5f;
        RenderUIPrim::RenderLine(line, clip);
        // This has to be a fatal check, since the lines after it index the first two records.
        ASSERT_EQ(proxy.Kinds(), (std::vector<Sent::Kind>{Sent::Clip, Sent::Quad, Sent::Unclip})) << c.what;
        // The clip reaches the proxy as left, top, right, bottom in fractions of the frame with y
        // upwards: 100 / 800, (600 - 50) / 600, 200 / 800 and (600 - 150) / 600. It is the same
        // for every frame size in the table.
        const vector4& r = proxy.sent[0].clip;
        EXPECT_FLOAT_EQ(r.x, 0.125f) << c.what;
        EXPECT_FLOAT_EQ(r.y, 550.0f / 600.0f) << c.what;
        EXPECT_FLOAT_EQ(r.z, 0.25f) << c.what;
        EXPECT_FLOAT_EQ(r.w, 450.0f / 600.0f) << c.what;
        const Bounds b = PixelBounds(proxy.sent[1]);
        EXPECT_NEAR(b.left, c.pixels.left, kPixelTolerance) << c.what;
        EXPECT_NEAR(b.right, c.pixels.right, kPixelTolerance) << c.what;
        EXPECT_NEAR(b.bottom, c.pixels.bottom, kPixelTolerance) << c.what;
        EXPECT_NEAR(b.top, c.pixels.top, kPixelTolerance) << c.what;
        // Depth goes through unchanged into z, w is 1, and colour bytes become fractions of 255,
        // alike on all the line's vertices.
        for (const FatVertex& v : proxy.sent[1].v) {
            EXPECT_EQ(v.values[kFatPosition + 2], 0.5f) << c.what;
            EXPECT_EQ(v.values[kFatPosition + 3], 1.0f) << c.what;
            EXPECT_FLOAT_EQ(v.values[kFatColour + 1], 20.0f / 255.0f) << c.what;
            EXPECT_EQ(v.values[kFatColour + 3], 1.0f) << c.what;
        }
    }
}

TEST_F(LegacyUIPrimitives, InvisibleLinesSendNothingAndLeaveClippingAlone)
{
    struct Case {
        const char* what;
        float width;
        uint8_t alpha;
    };
    // Each case has one reason to be skipped: the first two are opaque, and the last has a valid
    // width. The clip pair must be missing as well, because a lone DisableClipping would end a
    // clip the caller had set.
    const Case cases[] = {{"width 0", 0.0f, 255}, {"a negative width", -2.0f, 255}, {"transparent", 1.0f, 0}};
    for (const Case& c : cases) {
        proxy.sent.clear();
        UISolidColoredLine line;
        line.colour = Rgba(255, 255, 255, c.alpha);
        line.x0 = 10, line.y0 = 10, line.x1 = 10, line.y1 = 90;
        line.width = c.width;
        RenderUIPrim::RenderLine(line, Rect_i{0, 0, 800, 600});
        EXPECT_TRUE(proxy.sent.empty()) << c.what;
    }
}

// A rectangle from (100, 100) to (300, 200): the fill inset by the inner width and four bands from
// the outer rectangle to the inner one, inside the clip.
TEST_F(LegacyUIPrimitives, BorderedRectanglesFillAndRingByTheirWidths)
{
    struct Case {
        const char* what;
        float inner, outer;
        uint8_t fillAlpha, borderAlpha;
        std::vector<Sent::Kind> kinds;
        // The inset applies to the fill even when no band is drawn: with a transparent border and
        // an inner width of 1, the fill is still one pixel smaller on each side.
        int insetPixels, outsetPixels;  // whole pixels of the fill's inset and the ring's outer edge
    };
    const auto Q = Sent::Quad;
    const Case cases[] = {
        {"inner 0, outer 2: the whole rectangle filled, the ring wholly outside", 0, 2, 255, 255,
         {Sent::Clip, Q, Q, Q, Q, Q, Sent::Unclip}, 0, 2},
        {"inner 2, outer 0: the fill inset, the ring wholly inside", 2, 0, 255, 255,
         {Sent::Clip, Q, Q, Q, Q, Q, Sent::Unclip}, 2, 0},
        {"both widths 0: only the fill", 0, 0, 255, 255, {Sent::Clip, Q, Sent::Unclip}, 0, 0},
        {"a transparent fill: only the bands", 1, 1, 0, 255, {Sent::Clip, Q, Q, Q, Q, Sent::Unclip}, 1, 1},
        {"a transparent border: only the fill", 1, 1, 255, 0, {Sent::Clip, Q, Sent::Unclip}, 1, 0},
        {"a width below a pixel is one pixel", 0.25f, 0.25f, 255, 255, {Sent::Clip, Q, Q, Q, Q, Q, Sent::Unclip},
         1, 1},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        UISolidColoredBorderRect rect;
        rect.fill = Rgba(40, 50, 60, c.fillAlpha);
        rect.border = Rgba(200, 100, 0, c.borderAlpha);
        rect.left = 100, rect.top = 100, rect.right = 300, rect.bottom = 200;
        rect.innerWidth = c.inner;
        rect.outerWidth = c.outer;
        RenderUIPrim::RenderBorderRect(rect, Rect_i{0, 0, 800, 600});
        ASSERT_EQ(proxy.Kinds(), c.kinds) << c.what;
        // Whole pixels and the hair added to each width (0.0001 of the frame's side).
        const auto alongX = [](int pixels) { return pixels != 0 ? float(pixels) + 0.08f : 0.0f; };
        // The hair is 0.0001 * 800 = 0.08 pixels across and 0.0001 * 600 = 0.06 up and down, and a
        // width of 0 gets none. These constants hold only on an 800 x 600 frame; this test sets no
        // size itself and relies on the one the fixture starts with.
        const auto alongY = [](int pixels) { return pixels != 0 ? float(pixels) + 0.06f : 0.0f; };
        // Record 0 is the clip, so the first quad is at 1. The index moves to 2 only when a fill
        // was sent, which leaves it on the first band in either case.
        size_t next = 1;
        if (c.fillAlpha != 0) {
            const Bounds fill = PixelBounds(proxy.sent[next++]);
            // The tolerance of 0.01 pixel is finer than the hair of 0.06 to 0.08, so a fill
            // without the hair would fail here.
            EXPECT_NEAR(fill.left, 100 + alongX(c.insetPixels), 1e-2) << c.what;
            EXPECT_NEAR(fill.right, 300 - alongX(c.insetPixels), 1e-2) << c.what;
            EXPECT_NEAR(fill.top, 500 - alongY(c.insetPixels), 1e-2) << c.what;
            EXPECT_NEAR(fill.bottom, 400 + alongY(c.insetPixels), 1e-2) << c.what;
            EXPECT_FLOAT_EQ(proxy.sent[1].v[0].values[kFatColour], 40.0f / 255.0f) << c.what;
        }
        // True only when four bands and the closing unclip follow. With fill and bands there are 7
        // records and 2 + 4 < 7; with the bands alone 1 + 4 < 6; with the fill alone 2 + 4 < 3 is
        // false and the ring is skipped.
        if (next + 4 < proxy.sent.size()) {
            // The ring's outer edge, the union of the four bands.
            Bounds ring = PixelBounds(proxy.sent[next]);
            for (size_t i = next + 1; i < next + 4; ++i) {
                const Bounds b = PixelBounds(proxy.sent[i]);
                ring = {std::min(ring.left, b.left), std::max(ring.right, b.right), std::min(ring.bottom, b.bottom),
                        std::max(ring.top, b.top)};
                EXPECT_FLOAT_EQ(proxy.sent[i].v[2].values[kFatColour + 1], 100.0f / 255.0f) << c.what;
            }
            EXPECT_NEAR(ring.left, 100 - alongX(c.outsetPixels), 1e-2) << c.what;
            EXPECT_NEAR(ring.right, 300 + alongX(c.outsetPixels), 1e-2) << c.what;
            EXPECT_NEAR(ring.top, 500 + alongY(c.outsetPixels), 1e-2) << c.what;
            EXPECT_NEAR(ring.bottom, 400 - alongY(c.outsetPixels), 1e-2) << c.what;
        }
    }
}

TEST_F(LegacyUIPrimitives, BorderBandsMeetOnTheirMitresOnEveryAspect)
{
    struct Case {
        int width, height;
        // Each axis is scaled and truncated separately, so a ring may be thicker across than up
        // and down. On 1280 x 720 the outer width of 2 gives 2 * 1280 / 800 = 3.2, cut to 3, and 2
        // * 720 / 600 = 2.4, cut to 2; the inner width of 1 gives 1.6 and 1.2, both cut to 1.
        int outerX, outerY, innerX, innerY;  // whole pixels of widths 2 and 1
    };
    const Case cases[] = {
        {800, 600, 2, 2, 1, 1},
        {1280, 720, 3, 2, 1, 1},  // 16:9
        {1920, 1080, 4, 3, 2, 1},
        {1600, 1200, 4, 4, 2, 2},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        Frame(c.width, c.height);
        UISolidColoredBorderRect rect;
        rect.fill = Rgba(0, 0, 0, 0);
        rect.border = Rgba(255, 255, 255, 255);
        rect.left = 100, rect.top = 100, rect.right = 300, rect.bottom = 200;
        rect.innerWidth = 1;
        rect.outerWidth = 2;
        RenderUIPrim::RenderBorderRect(rect, Rect_i{0, 0, 800, 600});
        // The transparent fill is not sent, which leaves the clip, four bands and the unclip. The
        // bands come in the order top, left, bottom, right.
        ASSERT_EQ(proxy.sent.size(), 6u) << c.width << " x " << c.height;
        const auto& top = proxy.sent[1].v;
        const auto& left = proxy.sent[2].v;
        const auto& bottom = proxy.sent[3].v;
        const auto& right = proxy.sent[4].v;
        // The comparison is exact on purpose. Neighbouring bands must share identical corner
        // points, as points that differ by rounding could leave a gap or an overlap along the
        // mitre, and an overlap shows when the border is translucent.
        auto same = [](const FatVertex& a, const FatVertex& b) {
            return a.values[kFatPosition] == b.values[kFatPosition] && a.values[kFatPosition + 1] == b.values[kFatPosition + 1];
        };
        // Each corner's mitre: the outer and the inner point are shared by both bands meeting there.
        EXPECT_TRUE(same(top[0], left[1]) && same(top[3], left[2])) << c.width << " x " << c.height << " top left";
        // In every band vertices 0 and 1 lie on the outer edge and 2 and 3 on the inner one. Going
        // round the ring anticlockwise, vertex 0 of a band is therefore vertex 1 of the next, and
        // vertex 3 is vertex 2 of the next.
        EXPECT_TRUE(same(left[0], bottom[1]) && same(left[3], bottom[2])) << c.width << " x " << c.height << " bottom left";
        EXPECT_TRUE(same(bottom[0], right[1]) && same(bottom[3], right[2])) << c.width << " x " << c.height << " bottom right";
        EXPECT_TRUE(same(right[0], top[1]) && same(right[3], top[2])) << c.width << " x " << c.height << " top right";
        // Thickness in whole pixels per axis, plus the hair.
        const float hairX = 0.0001f * float(c.width), hairY = 0.0001f * float(c.height);
        // The rectangle's own edges fall on whole pixels in all four frames, so only the widths
        // are rounded here. On 1280 x 720 the left edge is at 100 * 1280 / 800 = 160, and the
        // ring's outer edge at 160 - 3 - 0.128 = 156.872.
        const float rectLeft = 100.0f * float(c.width) / 800.0f;
        const float rectTop = 500.0f * float(c.height) / 600.0f;
        EXPECT_NEAR(PixelX(left[0]), rectLeft - float(c.outerX) - hairX, 1e-2) << c.width;
        EXPECT_NEAR(PixelX(left[2]), rectLeft + float(c.innerX) + hairX, 1e-2) << c.width;
        EXPECT_NEAR(PixelY(top[0]), rectTop + float(c.outerY) + hairY, 1e-2) << c.width;
        EXPECT_NEAR(PixelY(top[3]), rectTop - float(c.innerY) - hairY, 1e-2) << c.width;
    }
}

TEST_F(LegacyUIPrimitives, SnappedQuadsStartOnWholePixelsAndKeepWholePixelSizes)
{
    struct Case {
        int width, height;
        // The top-left corner is floored first, then the size is floored and added to it; the far
        // edge is not rounded by itself. At 800 x 600 the top is 600 - 20.5 = 579.5, floored to
        // 579, and the height of 39.7 becomes 39, so the bottom is 540, although 600 - 60.2 =
        // 539.8 would floor to 539. At 1024 x 768 the left is 13.44, floored to 13, and the width
        // of 51.456 becomes 51, which ends at 64.
        Bounds pixels;
    };
    // (10.5, 20.5) to (50.7, 60.2) in interface units.
    const Case cases[] = {
        {800, 600, {10, 50, 540, 579}},
        {1600, 1200, {21, 101, 1080, 1159}},
        {1024, 768, {13, 64, 691, 741}},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        Frame(c.width, c.height);
        UITexturedQuad quad;
        quad.colour = Rgba(255, 255, 255, 255);
        const float corners[4][2] = {{10.5f, 20.5f}, {50.7f, 20.5f}, {50.7f, 60.2f}, {10.5f, 60.2f}};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &quad.corners[0][0]);
        std::copy(&uv[0][0], &uv[0][0] + 8, &quad.uv[0][0]);
        RenderUIPrim::RenderQuad(quad, true);
        ASSERT_EQ(proxy.Kinds(), std::vector<Sent::Kind>{Sent::Textured}) << c.width;
        const Bounds b = PixelBounds(proxy.sent[0]);
        EXPECT_NEAR(b.left, c.pixels.left, kPixelTolerance) << c.width;
        EXPECT_NEAR(b.right, c.pixels.right, kPixelTolerance) << c.width;
        EXPECT_NEAR(b.bottom, c.pixels.bottom, kPixelTolerance) << c.width;
        EXPECT_NEAR(b.top, c.pixels.top, kPixelTolerance) << c.width;
        // Top-left first, then clockwise, with the record's coordinates at each corner.
        EXPECT_NEAR(PixelX(proxy.sent[0].v[0]), c.pixels.left, kPixelTolerance);
        EXPECT_NEAR(PixelY(proxy.sent[0].v[0]), c.pixels.top, kPixelTolerance);
        EXPECT_NEAR(PixelX(proxy.sent[0].v[2]), c.pixels.right, kPixelTolerance);
        EXPECT_NEAR(PixelY(proxy.sent[0].v[2]), c.pixels.bottom, kPixelTolerance);
        for (int i = 0; i < 4; ++i) {
            // Exact equality: snapping moves the positions only, and the texture coordinates stay
            // as the record gave them.
            EXPECT_EQ(proxy.sent[0].v[size_t(i)].values[kFatUV], uv[i][0]);
            EXPECT_EQ(proxy.sent[0].v[size_t(i)].values[kFatUV + 1], uv[i][1]);
        }
    }
}

TEST_F(LegacyUIPrimitives, QuadsKeepTheirCornersColoursAndTransparencyRules)
{
    struct Case {
        const char* what;
        // Kinds 3 and 4 take the same corners as kinds 0 to 2 but go through RenderUnadjustedQuad,
        // which reads them as pixels.
        int kind;  // 0 coloured, 1 textured, 2 textured in black and white, 3 unadjusted, 4 unadjusted snapped
        uint8_t alpha;
        std::vector<Sent::Kind> kinds;
        // Interface units scale by 1.28 here: 10.5 becomes 13.44 and the top is 768 - 20.25 * 1.28
        // = 742.08. An unadjusted quad keeps 10.5 and 768 - 20.25 = 747.75. Its snapping floors y
        // counted from the top, so 20.25 becomes 20 and the edge lies at 748, above the exact
        // position; the snapping of RenderQuad floors y counted from the bottom and moves the edge
        // down.
        Bounds pixels;  // on a 1024 x 768 frame
    };
    // Corners (10.5, 20.25) to (100.75, 80.5): interface units, or pixels for the unadjusted quads.
    const Case cases[] = {
        {"a coloured quad, corner by corner", 0, 255, {Sent::Quad}, {13.44f, 128.96f, 664.96f, 742.08f}},
        {"a wholly transparent coloured quad is still sent", 0, 0, {Sent::Quad}, {13.44f, 128.96f, 664.96f, 742.08f}},
        {"a textured quad", 1, 255, {Sent::Textured}, {13.44f, 128.96f, 664.96f, 742.08f}},
        {"a transparent textured quad is not drawn", 1, 0, {}, {}},
        {"the black-and-white flag takes the shader's slot", 2, 128, {Sent::Shaded}, {13.44f, 128.96f, 664.96f, 742.08f}},
        {"an unadjusted quad is in pixels", 3, 255, {Sent::Textured}, {10.5f, 100.75f, 687.5f, 747.75f}},
        {"snapped, its corner and size floored to pixels", 4, 255, {Sent::Textured}, {10, 100, 688, 748}},
        {"a transparent unadjusted quad is not drawn", 3, 0, {}, {}},
    };
    // A frame other than 800 x 600 is needed to tell interface units from pixels; at that size
    // both would give the same numbers.
    Frame(1024, 768);
    // A made-up address that is only passed along and compared. Nothing on the way to the
    // recording proxy may dereference it.
    Texture* const picture = reinterpret_cast<Texture*>(uintptr_t(0x1000));
    const float corners[4][2] = {{10.5f, 20.25f}, {100.75f, 20.25f}, {100.75f, 80.5f}, {10.5f, 80.5f}};
    for (const Case& c : cases) {
        proxy.sent.clear();
        if (c.kind == 0) {
            UIVertexColoredQuad quad;
            for (int i = 0; i < 4; ++i)
                quad.colours[i] = Rgba(uint8_t(60 * i), 255, 51, c.alpha);
            std::copy(&corners[0][0], &corners[0][0] + 8, &quad.corners[0][0]);
            quad.depth = 0.25f;
            RenderUIPrim::RenderQuad(quad);
        } else {
            UITexturedQuad quad;
            quad.colour = Rgba(255, 0, 51, c.alpha);
            quad.texture = picture;
            quad.blackAndWhite = c.kind == 2 ? 1 : 0;
            quad.depth = 0.25f;
            std::copy(&corners[0][0], &corners[0][0] + 8, &quad.corners[0][0]);
            if (c.kind >= 3)
                RenderUIPrim::RenderUnadjustedQuad(quad, c.kind == 4);
            else
                RenderUIPrim::RenderQuad(quad, false);
        }
        ASSERT_EQ(proxy.Kinds(), c.kinds) << c.what;
        // An undrawn quad leaves no record to index, so the case ends with the check on the kinds.
        if (c.kinds.empty())
            continue;
        const Sent& s = proxy.sent[0];
        const Bounds b = PixelBounds(s);
        EXPECT_NEAR(b.left, c.pixels.left, 1e-2) << c.what;
        EXPECT_NEAR(b.right, c.pixels.right, 1e-2) << c.what;
        EXPECT_NEAR(b.bottom, c.pixels.bottom, 1e-2) << c.what;
        EXPECT_NEAR(b.top, c.pixels.top, 1e-2) << c.what;
        EXPECT_NEAR(PixelY(s.v[0]), c.pixels.top, 1e-2) << c.what << ": corner 0 is the top-left";
        EXPECT_NEAR(PixelX(s.v[1]), c.pixels.right, 1e-2) << c.what << ": corner 1 is the top-right";
        for (int i = 0; i < 4; ++i) {
            const FatVertex& v = s.v[size_t(i)];
            EXPECT_EQ(v.values[kFatPosition + 2], 0.25f) << c.what;
            EXPECT_EQ(v.values[kFatPosition + 3], 1.0f) << c.what;
            // Coloured quads have a red of 0, 60, 120 and 180 at corners 0 to 3, so colours given
            // to the wrong corners are noticed. Textured quads have one colour for all corners,
            // with red at 255.
            const float red = c.kind == 0 ? float(60 * i) / 255.0f : 1.0f;
            EXPECT_NEAR(v.values[kFatColour], red, 1e-6) << c.what << " corner " << i;
            EXPECT_NEAR(v.values[kFatColour + 2], 0.2f, 1e-6) << c.what;
            EXPECT_NEAR(v.values[kFatColour + 3], float(c.alpha) / 255.0f, 1e-6) << c.what;
        }
        if (c.kind != 0) {
            EXPECT_EQ(s.texture, picture) << c.what;
        }
        if (c.kind == 2) {
            EXPECT_EQ(s.shader, UIRenderProxy::BlackAndWhite) << c.what;
        }
    }
}

TEST_F(LegacyUIPrimitives, DropShadowsAreOneUnitAndNothingIsSentWithoutAProxy)
{
    EXPECT_EQ(RenderUIPrim::GetDropShadowOffsetX(), 1.0f);
    EXPECT_EQ(RenderUIPrim::GetDropShadowOffsetY(), 1.0f);
    // The fixture's proxy still exists but is no longer the current one, so its empty record shows
    // that nothing reached it.
    RenderUIPrim::SetRenderProxy(nullptr);
    UIVertexColoredQuad quad;
    RenderUIPrim::RenderQuad(quad);
    UISolidColoredBorderRect rect;
    // The fill is opaque so that the missing proxy, and not the transparency rule, is what keeps
    // the rectangle from being sent. The default-built coloured quad above needs no colour, as
    // such quads are sent even when wholly transparent.
    rect.fill = Rgba(1, 1, 1, 255);
    RenderUIPrim::RenderBorderRect(rect, Rect_i{0, 0, 10, 10});
    EXPECT_TRUE(proxy.sent.empty());
    EXPECT_EQ(RenderUIPrim::GetRenderProxy(), nullptr);
}

// ---- Texts ----------------------------------------------------------------------------------------

// The test font "face" current over the recording renderer table; "hhhh" is 16 texels, 12.5 units
// wide and 7.8125 high.
class LegacyUIPrimText : public ::testing::Test {
protected:
    // The order matters: the recording table has to be in place and known to Core before the fonts
    // are built on it. If the final check fails, the test body is skipped, but TearDown still runs
    // and restores the globals.
    void SetUp() override
    {
        // Offsets are measured on the 800 x 600 frame buffer, whatever a test before left.
        mSavedWidth = g_windowWidth;
        mSavedHeight = g_windowHeight;
        g_windowWidth = 800;
        g_windowHeight = 600;
        mTable = RglKit::MakeTable();
        mSaved = gl;
        gl = mTable;
        Core::setTable(&gl);
        mFonts = std::make_unique<LegacyFontKit::BuiltFonts>(FontSystem::FontNameMap{{"face", "data:Face10"}},
                                                             std::vector<std::string>{"face"});
        ASSERT_NE(FontSystem::instance()->currentTypeface(), nullptr);
    }
    void TearDown() override
    {
        // The fonts go first, while the table they were built on is still installed; only then are
        // the saved table and frame size put back for the tests that follow.
        mFonts.reset();
        Core::setTable(nullptr);
        gl = mSaved;
        g_windowWidth = mSavedWidth;
        g_windowHeight = mSavedHeight;
    }
    decltype(g_windowWidth) mSavedWidth = 0;
    decltype(g_windowHeight) mSavedHeight = 0;
    // A look holds pointers and no text of its own, so the fixture keeps the strings. Each string
    // is allocated separately and its address stays the same when mTexts grows; a look is valid as
    // long as the fixture lives.
    UITextLook Look(const std::wstring& text, int32_t hAlign = 0, int32_t vAlign = 0)
    {
        mTexts.push_back(std::make_unique<std::wstring>(text));
        UITextLook look;
        look.font = &mFace;
        look.colour = Rgba(255, 255, 255, 255);
        look.hAlign = hAlign;
        look.vAlign = vAlign;
        look.text = mTexts.back().get();
        return look;
    }
    // Adds up the vertices over every face, page and run of a compiled label. A printed glyph has
    // four, so the result divided by four is the number of characters drawn.
    static size_t Vertices(unsigned long id)
    {
        size_t count = 0;
        for (const auto& face : FontSystem::instance()->label(id)->text.faces())
            for (const auto& page : face.second)
                for (const auto& run : page.second)
                    count += run.second.size();
        return count;
    }

    rndTable mTable{}, mSaved{};
    std::unique_ptr<LegacyFontKit::BuiltFonts> mFonts;
    std::string mFace = "face";
    std::vector<std::unique_ptr<std::wstring>> mTexts;
};

TEST_F(LegacyUIPrimText, AlignmentOffsetsTruncateTheirHalvesAndNeverGoNegative)
{
    struct Case {
        const char* what;
        int32_t hAlign, vAlign;
        Rect_i rect;
        long index;
        // With the text at 12 x 7, centring gives (113 - 12) / 2 = 50.5, truncated to 50, and the
        // middle (47 - 7) / 2 = 20. For index 2 the two characters before it add 2 * 3.125 = 6.25
        // units, which makes 56. In the 5 x 3 rectangle the differences are negative and the
        // offset is held at 0.
        long x, y;
    };
    // "hhhh" measures 12 x 7 whole units for alignment.
    const Case cases[] = {
        {"left and top", 0, 0, {0, 0, 113, 47}, 0, 0, 0},
        {"centred text 101 units narrower is offset 50", 1, 0, {0, 0, 113, 47}, 0, 50, 0},
        {"right", 2, 0, {0, 0, 113, 47}, 0, 101, 0},
        {"middle", 0, 1, {0, 0, 113, 47}, 0, 0, 20},
        {"bottom", 0, 2, {0, 0, 113, 47}, 0, 0, 40},
        {"the third character of a centred text", 1, 0, {0, 0, 113, 47}, 2, 56, 0},
        {"a rectangle narrower than the text: no offset", 1, 1, {0, 0, 5, 3}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows an output that was never written, because 0 is a valid answer.
        long x = -1, y = -1;
        RenderUIPrim::GetTextCharOffset(Look(L"hhhh", c.hAlign, c.vAlign), c.rect, c.index, x, y);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

// A marked-up text is placed by its printed size, but its characters' offsets align by the size of
// the raw text, tags and all (122 texels, 95 units, against 16 texels, 12 units, printed).
TEST_F(LegacyUIPrimText, MarkedUpTextsCompileByTheirPrintedSizeAndOffsetByTheirRawOne)
{
    FontSystem* fonts = FontSystem::instance();
    const unsigned long label = fonts->labelCreate();
    const UITextLook look = Look(L"<c=FF0000>hh</c>hh", 1, 0);
    RenderUIPrim::CompileWTextFancy(label, Rect_i{0, 0, 200, 40}, Rect_i{0, 0, 800, 600}, look);
    // Four printed glyphs of four vertices: the tags draw nothing.
    ASSERT_EQ(Vertices(label), 16u);
    float left = 1e9f;
    for (const auto& face : fonts->label(label)->text.faces())
        for (const auto& page : face.second)
            for (const auto& run : page.second)
                for (const FatVertex& v : run.second)
                    left = std::min(left, v.values[kFatPosition] * 800.0f);
    // (200 - 12) / 2 = 94 units, and the text's offset of 0.375, on the 1024-wide pixel grid.
    EXPECT_NEAR(left, 94.375f, 800.0f / 1024.0f);
    long x = -1, y = -1;
    RenderUIPrim::GetTextCharOffsetFancy(look, Rect_i{0, 0, 200, 40}, 0, x, y);
    // The same look is drawn from 94 units on but reports 52 for its first character, so the two
    // results cannot be used interchangeably for text with tags.
    EXPECT_EQ(x, 52);  // (200 - 95) / 2, truncated
    EXPECT_EQ(y, 0);
}

TEST_F(LegacyUIPrimText, SizesRoundUpToWholeUnitsDroppingHundredths)
{
    struct Case {
        const wchar_t* text;
        // Unlike the alignment above, which cuts 12.5 x 7.8125 down to 12 x 7, the reported size
        // rounds up: the height of 7.8125 becomes 8. An empty text has no width but keeps the
        // height of a line.
        long width, height;
    };
    const Case cases[] = {
        {L"ahh", 11, 8},       // 13 texels: 10.15625 units
        {L"a", 4, 8},          // 3.90625
        {L"hhhhhhhh", 25, 8},  // 32 texels: exactly 25, not rounded up
        {L"", 0, 8},
    };
    for (const Case& c : cases) {
        long w = -1, h = -1;
        RenderUIPrim::GetTextSize(Look(c.text), w, h);
        EXPECT_EQ(w, c.width) << static_cast<const void*>(c.text);
        EXPECT_EQ(h, c.height);
        long fw = -1, fh = -1;
        RenderUIPrim::GetTextSizeFancy(Look(c.text), fw, fh);
        EXPECT_EQ(fw, c.width) << "without markup the fancy size is the plain one";
    }
    // Markup takes no room.
    long w = -1, h = -1;
    // Only "ahh" is printed, 13 texels or 10.15625 units, so the width is the 11 of the first
    // case.
    RenderUIPrim::GetTextSizeFancy(Look(L"a<c=FF0000>hh</c>"), w, h);
    EXPECT_EQ(w, 11);
}

TEST_F(LegacyUIPrimText, WrappingBreaksBeforeWordsThatCrossTheWidthAndKeepsLongTextsWhole)
{
    std::wstring out;
    // The text to wrap is the first argument; the look is given an empty text and supplies the
    // font. Two words and the space between them take 36 texels, 28.125 units, which is more than
    // 20, so each word gets its own line. The space stays at the end of the line before the break.
    RenderUIPrim::WrapWTextFancy(L"hhhh hhhh hhhh", 20, out, Look(L""));
    EXPECT_EQ(out, L"hhhh \nhhhh \nhhhh");
    // At 40 units two words fit, while the third would end at 56 texels, 43.75 units. The exact
    // match also shows that the output string is replaced, not appended to.
    RenderUIPrim::WrapWTextFancy(L"hhhh hhhh hhhh", 40, out, Look(L""));
    EXPECT_EQ(out, L"hhhh hhhh \nhhhh");
    // At 1024 characters and beyond the working buffer grows with the text: nothing is cut.
    for (const size_t words : {size_t(205), size_t(600)}) {
        std::wstring text;
        for (size_t i = 0; i < words; ++i)
            text += i == 0 ? L"hhhh" : L" hhhh";
        if (words == 205) {
            // Pins the first case to the boundary: 205 words of 4 letters and 204 spaces make
            // exactly 1024 characters. The second case has 2999.
            ASSERT_EQ(text.size(), 1024u);
        }
        RenderUIPrim::WrapWTextFancy(text, 20, out, Look(L""));
        // Counting is enough for texts this long: four letters a word show that none is lost, one
        // break before every word but the first gives words - 1, and a final letter shows that the
        // end is neither cut nor followed by a break.
        EXPECT_EQ(std::count(out.begin(), out.end(), L'h'), std::ptrdiff_t(words * 4)) << words;
        EXPECT_EQ(std::count(out.begin(), out.end(), L'\n'), std::ptrdiff_t(words - 1)) << words;
        EXPECT_EQ(out.back(), L'h') << words;
    }
}

TEST_F(LegacyUIPrimText, LabelsCompileAtTheirAlignedPositionInsideTheirClip)
{
    FontSystem* fonts = FontSystem::instance();
    const unsigned long plain = fonts->labelCreate(), fancy = fonts->labelCreate();
    // (100, 50) left and top: x = 100.375 / 800, y = (550.375 / 600) less the font's height.
    RenderUIPrim::CompileWText(plain, Rect_i{100, 50, 200, 40}, Rect_i{100, 50, 200, 100}, Look(L"h"));
    ASSERT_EQ(Vertices(plain), 4u);
    float left = 1e9f, bottom = 1e9f;
    for (const auto& face : fonts->label(plain)->text.faces())
        for (const auto& page : face.second)
            for (const auto& run : page.second)
                for (const FatVertex& v : run.second) {
                    left = std::min(left, v.values[kFatPosition] * 1024.0f);
                    bottom = std::min(bottom, v.values[kFatPosition + 1] * 768.0f);
                }
    const float x = 100.375f / 800.0f * 1024.0f;
    const float y = (550.375f / 600.0f - fonts->getFontHeight()) * 768.0f;
    // The glyph is placed on the pixel grid of the reference screen, at or less than one pixel
    // below the computed position: x is 128.48, so anything above 127.48 and up to 128.48 passes.
    EXPECT_TRUE(left <= x && left > x - 1.0f) << left << " against " << x;
    EXPECT_TRUE(bottom <= y && bottom > y - 1.0f) << bottom << " against " << y;
    const ClipRect& clip = fonts->label(plain)->clip;
    // The stored clip is in fractions with y upwards: 100 / 800, (600 - 50) / 600, (100 + 200) /
    // 800 and (600 - 150) / 600.
    EXPECT_FLOAT_EQ(clip.left, 0.125f);
    EXPECT_FLOAT_EQ(clip.top, 550.0f / 600.0f);
    EXPECT_FLOAT_EQ(clip.right, 0.375f);
    EXPECT_FLOAT_EQ(clip.bottom, 450.0f / 600.0f);

    // A clip of zero width or height leaves a plain label as it was; a marked-up one compiles.
    RenderUIPrim::CompileWText(plain, Rect_i{100, 50, 200, 40}, Rect_i{100, 50, 0, 100}, Look(L"hhh"));
    RenderUIPrim::CompileWText(plain, Rect_i{100, 50, 200, 40}, Rect_i{100, 50, 100, 0}, Look(L"hhh"));
    // Still the single "h" from the first call; compiling "hhh" would have left 12 vertices.
    EXPECT_EQ(Vertices(plain), 4u);
    RenderUIPrim::CompileWTextFancy(fancy, Rect_i{100, 50, 200, 40}, Rect_i{100, 50, 0, 0}, Look(L"h<c=FF0000>hh</c>"));
    // This label was empty before, so its three printed glyphs come from the call with the zero
    // clip.
    EXPECT_EQ(Vertices(fancy), 12u);
}

}  // namespace LegacyUIPrimitiveRecords
