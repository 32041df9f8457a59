// The interface's drawing without a device: what each primitive hands to the device (vertices,
// colours, indices, layouts, clips) through a recording back end; patch and text placement over
// the kit's fixture font; graphics read from description tables, their patch arithmetic and their
// bad input; the shared graphics' lifetimes; alignment names and line records; and the game's
// cursor: its types, skins, sets, scale, help tips and HUD switch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/Objects/Image.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/Line.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

// One pixel as a fraction of the fixture's window. The tests state positions in pixels with y
// running down, while recorded vertices are normalised with y running up; ExpectAt converts with
// these two factors.
constexpr float kPW = 1.0f / UIKit::kW, kPH = 1.0f / UIKit::kH;

// Keeps a copy of every draw call.
struct Recorded {
    // The vectors own their data, so a test can look at a draw call after the render function has
    // returned, whatever has become of the arrays the call pointed to.
    std::vector<FatVertex> vertices;
    std::vector<unsigned short> indices;
    int layout = 0;
    float tint[4] = {};
    bool textured = false;
    bool clipped = false;
    Rect_i clip;
};
class RecordingBackend : public RenderUIPrim::Backend {
public:
    // Calls are appended in the order they arrive and are not dropped between renders. Calls()[0]
    // is therefore the first thing drawn, and a test that renders several times either clears the
    // list or counts on from the earlier calls.
    void Draw(const RenderUIPrim::DrawCall& call) override
    {
        Recorded r;
        r.vertices.assign(call.vertices, call.vertices + call.vertexCount);
        // A draw call may come without indices. The vector then stays empty instead of being
        // filled from a null range.
        if (call.indices != nullptr)
            r.indices.assign(call.indices, call.indices + call.indexCount);
        r.layout = call.layout;
        std::copy(call.tint, call.tint + 4, r.tint);
        r.textured = call.textured;
        r.clipped = call.clipped;
        r.clip = call.clip;
        calls.push_back(r);
    }
    std::vector<Recorded> calls;
};

class PrimDrawing : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        // Installed after the base fixture is up, and given as a pointer to a member. It must be
        // taken back in TearDown, before the fixture object and the recorder inside it are
        // destroyed.
        RenderUIPrim::SetBackend(&m_backend);
    }
    void TearDown() override
    {
        // The back end goes first, so that nothing in the following steps can still draw into the
        // recorder. The shared graphics are dropped next, because the lifetime test expects exact
        // counts and must not see graphics from an earlier test.
        RenderUIPrim::SetBackend(nullptr);
        UI::SharedGraphicFactory::Shutdown();
        UIKit::Fixture::TearDown();
    }
    std::vector<Recorded>& Calls() { return m_backend.calls; }
    std::unique_ptr<UI::Graphic> GraphicOf(const std::string& table)
    {
        // The description lives only until this function returns, so callers can ask the graphic
        // only for what its constructor has already read from the table.
        Description d(table);
        return std::make_unique<UI::Graphic>(d.config);
    }
    RecordingBackend m_backend;
};

// Two triangles that share the diagonal from corner 0 to corner 2. This covers the quad only when
// its corners run round the outline, as the corner lists in these tests do.
const std::vector<unsigned short> kQuad = {0, 1, 2, 0, 2, 3};

// Pixel row 0 maps to 1 and row kH to 0. The tolerance is in normalised units, not in pixels, and
// the last argument names the corner in a failure message.
void ExpectAt(const FatVertex& v, float px, float py, const char* what)
{
    EXPECT_NEAR(v.pos[0], px * kPW, 1e-6f) << what;
    EXPECT_NEAR(v.pos[1], 1.0f - py * kPH, 1e-6f) << what;
}

// ---- Primitives ----

TEST_F(PrimDrawing, ASolidQuadBecomesTwoTrianglesInTheNormalisedSpace)
{
    UISolidColoredQuad quad;
    // The channels all differ, so a swapped channel shows up. Alpha 51 is chosen for its round
    // value: 51 / 255 = 0.2. The factor 0.003921569 used for green is 1 / 255.
    quad.colour = Color_4b{255, 128, 0, 51};
    const float corners[4][2] = {{64, 48}, {128, 48}, {128, 96}, {64, 96}};
    std::copy(&corners[0][0], &corners[0][0] + 8, &quad.corners[0][0]);
    RenderUIPrim::RenderQuad(quad);
    ASSERT_EQ(Calls().size(), 1u);
    const Recorded& r = Calls()[0];
    ASSERT_EQ(r.vertices.size(), 4u);
    EXPECT_EQ(r.indices, kQuad);
    // Solid quads are expected with layout 13, textured quads and patches with 25.
    EXPECT_EQ(r.layout, 13);
    EXPECT_FALSE(r.textured);
    EXPECT_FALSE(r.clipped) << "a solid quad takes no clip";
    for (int i = 0; i < 4; ++i)
        ExpectAt(r.vertices[i], corners[i][0], corners[i][1], "corner");
    EXPECT_FLOAT_EQ(r.vertices[0].rgba[0], 1.0f);
    EXPECT_NEAR(r.vertices[0].rgba[1], 128 * 0.003921569f, 1e-6f);
    EXPECT_NEAR(r.vertices[0].rgba[3], 0.2f, 1e-6f);
    EXPECT_EQ(r.vertices[0].pos[2], 1.0f) << "the depth is the vertices' z";
    EXPECT_EQ(r.vertices[0].pos[3], 1.0f);
    EXPECT_NEAR(r.tint[1], r.vertices[0].rgba[1], 1e-7f) << "the tint is the first vertex's colour";
}

TEST_F(PrimDrawing, AlphaZeroDrawsNothing)
{
    const Rect_i clip{0, 0, UIKit::kW, UIKit::kH};
    UISolidColoredQuad quad;
    quad.colour = Color_4b{255, 255, 255, 0};
    RenderUIPrim::RenderQuad(quad);
    UISolidColoredLine line;
    line.colour = Color_4b{255, 0, 0, 0};
    line.x1 = 50;
    RenderUIPrim::RenderLine(line, clip);
    // The border, the patch and the textured quad keep the colours their structs start with, so
    // the test also relies on an unset colour having alpha 0. The quad and the line set it
    // explicitly.
    UISolidColoredBorderRect border;
    border.x1 = 20, border.y1 = 20, border.borderWidth = 2;
    RenderUIPrim::RenderBorderRect(border, clip);
    UITexturedPatch patch;
    patch.rect[2] = 40, patch.rect[3] = 40;
    RenderUIPrim::RenderPatch(patch, 1);
    UITexturedQuad textured;
    RenderUIPrim::RenderQuad(textured);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PrimDrawing, BorderQuadsMeetOnTheDiagonals)
{
    const Rect_i clip{0, 0, 300, 200};
    UISolidColoredBorderRect b;
    b.fill = Color_4b{10, 20, 30, 255};
    b.border = Color_4b{200, 100, 50, 255};
    b.x0 = 100, b.y0 = 50, b.x1 = 200, b.y1 = 150;
    // The border width reaches inwards and the outer width outwards. On the left that gives 100 +
    // 4 = 104 and 100 - 2 = 98, on the right 200 - 4 = 196 and 200 + 2 = 202. The fill stops at
    // the inner edge, so it does not lie under the border.
    b.borderWidth = 4, b.outerBorderWidth = 2;
    RenderUIPrim::RenderBorderRect(b, clip);
    ASSERT_EQ(Calls().size(), 2u) << "the fill, then the border";
    const Recorded& fill = Calls()[0];
    ASSERT_EQ(fill.vertices.size(), 4u);
    ExpectAt(fill.vertices[0], 104, 54, "inner top-left");
    ExpectAt(fill.vertices[2], 196, 146, "inner bottom-right");
    EXPECT_TRUE(fill.clipped);
    EXPECT_EQ(fill.clip, clip);
    const Recorded& ring = Calls()[1];
    // Each of the four sides has four vertices of its own and six indices, hence 16 and 24.
    // Indices 6 to 11 belong to the second side and are the quad pattern shifted by 4, so they
    // begin with 4 and end with 7.
    ASSERT_EQ(ring.vertices.size(), 16u);
    ASSERT_EQ(ring.indices.size(), 24u);
    EXPECT_EQ(ring.indices[6], 4);
    EXPECT_EQ(ring.indices[11], 7);
    // Outer 98..202 x 48..152, inner 104..196 x 54..146.
    const float expected[16][2] = {{98, 48},   {202, 48},  {196, 54},  {104, 54},    // top
                                   {98, 152},  {98, 48},   {104, 54},  {104, 146},   // left
                                   {202, 152}, {98, 152},  {104, 146}, {196, 146},   // bottom
                                   {202, 48},  {202, 152}, {196, 146}, {196, 54}};   // right
    // Neighbouring sides end on the same slanted edge, for example (98, 48) to (104, 54) for top
    // and left. A gap would show as a notch, and an overlap would blend a translucent border twice
    // in the corners.
    for (int i = 0; i < 16; ++i)
        ExpectAt(ring.vertices[i], expected[i][0], expected[i][1], "border corner");
    EXPECT_NEAR(ring.vertices[0].rgba[0], 200 / 255.0f, 1e-6f);

    // The recorder still holds the fill and the ring from above; without clearing, the count below
    // would include them.
    Calls().clear();
    b.borderWidth = 0, b.outerBorderWidth = -3;
    RenderUIPrim::RenderBorderRect(b, clip);
    ASSERT_EQ(Calls().size(), 1u) << "both widths 0 (a negative one counts as 0): the fill alone";
    ExpectAt(Calls()[0].vertices[0], 100, 50, "the fill covers the rectangle");
}

TEST_F(PrimDrawing, LinesCoverTheirWidthSideways)
{
    const Rect_i clip{0, 0, 400, 300};
    // The first two vertices lie exactly on the given end points and the width grows to one side
    // only, so the line is not centred on them. Seen on the screen, the band lies on the left hand
    // of someone walking from start to end: going down that is rightwards, going right it is
    // upwards. Setting side puts it on the other hand.
    struct Case {
        float x0, y0, x1, y1;
        bool side;
        float dx, dy;  // the band's offset in pixels (y down)
    } cases[] = {
        {10, 10, 10, 90, false, 3, 0},    // vertical: to the right
        {10, 10, 10, 90, true, -3, 0},    // vertical, side: to the left
        {10, 50, 90, 50, false, 0, -3},   // horizontal: up
        {10, 50, 90, 50, true, 0, 3},     // horizontal, side: down
    };
    for (const Case& c : cases) {
        Calls().clear();
        UISolidColoredLine line;
        line.colour = Color_4b{1, 2, 3, 255};
        line.x0 = c.x0, line.y0 = c.y0, line.x1 = c.x1, line.y1 = c.y1;
        line.width = 3, line.side = c.side;
        RenderUIPrim::RenderLine(line, clip);
        ASSERT_EQ(Calls().size(), 1u);
        const Recorded& r = Calls()[0];
        EXPECT_TRUE(r.clipped);
        ExpectAt(r.vertices[0], c.x0, c.y0, "start");
        ExpectAt(r.vertices[1], c.x1, c.y1, "end");
        ExpectAt(r.vertices[2], c.x1 + c.dx, c.y1 + c.dy, "end, across");
        ExpectAt(r.vertices[3], c.x0 + c.dx, c.y0 + c.dy, "start, across");
    }
    Calls().clear();
    UISolidColoredLine none;
    none.colour = Color_4b{1, 2, 3, 255};
    none.width = 0;
    RenderUIPrim::RenderLine(none, clip);
    EXPECT_TRUE(Calls().empty()) << "a line without width draws nothing";
}

TEST_F(PrimDrawing, ATexturedQuadCarriesBothCoordinatesAndItsClip)
{
    UITexturedQuad q;
    q.colour = Color_4b{255, 255, 255, 128};
    const float corners[4][2] = {{0, 0}, {32, 0}, {32, 16}, {0, 16}};
    for (int i = 0; i < 4; ++i) {
        q.corners[i][0] = corners[i][0], q.corners[i][1] = corners[i][1];
        // Every corner gets different values in both coordinate sets, so that a mixed-up corner,
        // component or set is noticed. Corner 2 has u = 0.1 * 2 = 0.2 in the first set, and corner
        // 3 has v = 2 + 3 = 5 in the second.
        q.uv[i][0] = 0.1f * i, q.uv[i][1] = 0.2f * i;
        q.fillUV[i][0] = 1.0f + i, q.fillUV[i][1] = 2.0f + i;
    }
    const Rect_i clip{4, 4, 10, 10};
    RenderUIPrim::RenderQuad(q, &clip);
    ASSERT_EQ(Calls().size(), 1u);
    const Recorded& r = Calls()[0];
    EXPECT_EQ(r.layout, 25);
    EXPECT_TRUE(r.textured);
    EXPECT_TRUE(r.clipped);
    EXPECT_EQ(r.clip, clip);
    EXPECT_EQ(r.indices, kQuad);
    EXPECT_FLOAT_EQ(r.vertices[2].uv[0][0], 0.2f);
    EXPECT_FLOAT_EQ(r.vertices[3].uv[1][1], 5.0f);
    EXPECT_NEAR(r.tint[3], 128 / 255.0f, 1e-6f);
}

// ---- Patches ----

UIPatchAxis Axis(std::vector<int> bands)
{
    // Positive bands are fixed sizes in texels; a negative band stretches and its magnitude is its
    // size in the picture. An empty list passes a count of 0, and its data pointer must then not
    // be read.
    UIPatchAxis a;
    UI::HELP_LoadPatchAxis(a, bands.data(), static_cast<int>(bands.size()));
    return a;
}

TEST_F(PrimDrawing, PatchAxesStretchShrinkAndCentre)
{
    struct Case {
        // There is one boundary more than there are bands. With {8, -16, 8}, length 100 and scale
        // 2, the fixed bands take 16 pixels each and the stretch band the remaining 68, from 16 to
        // 84. At length 8 the fixed 16 are halved and nothing is left to stretch, so two
        // boundaries coincide at 4.
        std::vector<int> bands;
        float length;
        int scale;
        std::vector<float> boundaries;
    } cases[] = {
        {{8, -16, 8}, 100, 1, {0, 8, 92, 100}},         // stretch band takes the rest
        {{8, -16, 8}, 100, 2, {0, 16, 84, 100}},        // fixed bands at scale 2
        {{8, -16, 8}, 8, 1, {0, 4, 4, 8}},              // narrower than its fixed part: scaled down
        {{8, 8}, 40, 1, {12, 20, 28}},                  // nothing stretches: centred by (40 - 16) / 2
        {{8, 8}, 41, 2, {4, 20, 36}},                   // (41 - 32) / 2 = 4 in integers
        {{8, 8}, 10, 1, {0, 5, 10}},                    // shrunk to fit: no centring left
    };
    for (const Case& c : cases) {
        const UIPatchAxis axis = Axis(c.bands);
        // Eight entries suffice because an axis holds at most seven bands, which have eight
        // boundaries.
        float out[8] = {};
        RenderUIPrim::HELP_Patch_CalcAxis(axis, c.length, c.scale, out);
        ASSERT_EQ(axis.count, static_cast<int>(c.boundaries.size()));
        for (size_t i = 0; i < c.boundaries.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], c.boundaries[i]) << "length " << c.length << " scale " << c.scale << " boundary " << i;
    }
}

TEST_F(PrimDrawing, ANineSliceIsSixteenVerticesAndNineCells)
{
    UITexturedPatch p;
    p.colour = Color_4b{255, 255, 255, 255};
    p.uv[0] = 0.0f, p.uv[1] = 1.0f, p.uv[2] = 0.5f, p.uv[3] = 0.5f;
    // Unlike a Rect_i, which holds a width and a height, this rectangle holds left, top, right and
    // bottom: the last vertex is expected at (110, 70).
    p.rect[0] = 10, p.rect[1] = 20, p.rect[2] = 110, p.rect[3] = 70;
    p.x = Axis({8, -16, 8});
    p.y = Axis({8, -16, 8});
    RenderUIPrim::RenderPatch(p, 2);
    ASSERT_EQ(Calls().size(), 1u);
    const Recorded& r = Calls()[0];
    ASSERT_EQ(r.vertices.size(), 16u);
    // Three bands each way give a grid of 4 by 4 boundaries, stored row by row, so row 1, column 1
    // is vertex 1 * 4 + 1 = 5. The 3 by 3 cells take six indices each, which makes 54. Unlike the
    // border's sides, cells share their vertices.
    ASSERT_EQ(r.indices.size(), 54u);
    EXPECT_EQ(r.layout, 25);
    EXPECT_FALSE(r.clipped);
    // Row 1, column 1: 16 pixels in from the top-left corner (8 texels at scale 2).
    ExpectAt(r.vertices[5], 26, 36, "inner corner");
    ExpectAt(r.vertices[15], 110, 70, "last corner");
    EXPECT_FLOAT_EQ(r.vertices[5].uv[0][0], 0.125f);   // u fraction 0.25 of 0.5
    EXPECT_FLOAT_EQ(r.vertices[5].uv[0][1], 0.875f);   // first v 1, a quarter of the way to 0.5
    EXPECT_FLOAT_EQ(r.vertices[0].uv[0][1], 1.0f) << "the top row is the picture's first v";
    // The cell's corners in outline order are 0, 1, 5, 4, split along the diagonal from 0 to 5
    // just as a single quad is.
    const std::vector<unsigned short> firstCell = {0, 1, 5, 0, 5, 4};
    EXPECT_EQ(std::vector<unsigned short>(r.indices.begin(), r.indices.begin() + 6), firstCell);
}

TEST_F(PrimDrawing, PatchAxesReadAtMostSevenBandsUpToTheFirstZero)
{
    const UIPatchAxis a = Axis({8, -16, 8});
    EXPECT_EQ(a.count, 4);
    // Running totals at each boundary, kept apart for fixed and stretching texels. For {8, -16, 8}
    // the fixed total stands still across the middle band while the stretch total goes from 0 to
    // 16. The fraction is their sum over the full 32 texels: 8 / 32 = 0.25 and 24 / 32 = 0.75.
    const int fixed[] = {0, 8, 8, 16}, stretch[] = {0, 0, 16, 16};
    const float fraction[] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.fixed[i], fixed[i]);
        EXPECT_EQ(a.stretch[i], stretch[i]);
        EXPECT_FLOAT_EQ(a.fraction[i], fraction[i]);
    }
    // One band before the zero gives two boundaries. An empty list has no boundary at all, which
    // is what count 0 stands for; a count of 1 does not occur in these cases.
    EXPECT_EQ(Axis({4, 0, 4}).count, 2) << "the first 0 ends the list";
    EXPECT_EQ(Axis({}).count, 0);
    const UIPatchAxis many = Axis({1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(many.count, 8) << "eight entries give seven bands, the eighth is not read";
    EXPECT_EQ(many.fixedTotal, 7);
}

TEST_F(PrimDrawing, PadsOutsideTheAxisAreClamped)
{
    const UIPatchAxis a = Axis({8, -16, 8});
    // Start and end are texel positions on an axis of 32 texels with boundaries at 0, 8, 24 and
    // 32. Negative values count from the end, so -8 is 24, and an end of 0 means the end itself.
    // The six results split the axis into before, inside and after, for fixed and stretching
    // texels separately. For 12 to 20, 8 fixed and 4 stretching texels lie before, 8 stretching
    // ones inside, and 4 stretching and 8 fixed ones after.
    struct Case {
        int start, end;
        UIPadAxis pad;
    } cases[] = {
        {8, -8, {8, 0, 8, 0, 16, 0}},       // the stretch band
        {4, 28, {4, 8, 4, 0, 16, 0}},       // inside the fixed bands
        {-4, 0, {12, 4, 0, 16, 0, 0}},      // from the end: 28 .. 32
        {-100, 500, {-1, -1, -1, -1, -1, -1}},  // clamped to the whole axis: no pad
        {12, 20, {8, 0, 8, 4, 8, 4}},       // inside the stretch band
    };
    for (const Case& c : cases) {
        UIPadAxis pad;
        const int values[2] = {c.start, c.end};
        UI::HELP_LoadPatchPadding(a, pad, values);
        EXPECT_EQ(pad.fixedBefore, c.pad.fixedBefore) << c.start << ", " << c.end;
        EXPECT_EQ(pad.fixedInside, c.pad.fixedInside) << c.start << ", " << c.end;
        EXPECT_EQ(pad.fixedAfter, c.pad.fixedAfter) << c.start << ", " << c.end;
        EXPECT_EQ(pad.stretchBefore, c.pad.stretchBefore) << c.start << ", " << c.end;
        EXPECT_EQ(pad.stretchInside, c.pad.stretchInside) << c.start << ", " << c.end;
        EXPECT_EQ(pad.stretchAfter, c.pad.stretchAfter) << c.start << ", " << c.end;
    }
    UIPadAxis none;
    const int values[2] = {2, 4};
    UI::HELP_LoadPatchPadding(Axis({}), none, values);
    EXPECT_FALSE(none.Exists()) << "an axis without boundaries has no pad";
}

// ---- Texts ----

TEST_F(PrimDrawing, TextsShrinkToFitButNeverGrow)
{
    long rw = 0, rh = 0;
    // Sizes are rounded up, so 10.2 becomes 11, while a whole number such as 7 stays as it is.
    RenderUIPrim::RoundTextSize(10.2f, 7.0f, rw, rh);
    EXPECT_EQ(rw, 11);
    EXPECT_EQ(rh, 7);
    FontSystem* fonts = FontSystem::instance();
    // The wanted scale is the available width over the text's width, limited to 1 above and to the
    // minimum below. For the last case 39 / 78 = 0.5 is raised to 0.8, so the text stays about 62
    // pixels wide and runs out of its rectangle.
    struct Case {
        const wchar_t* text;
        float minScale;
        int width;
        float expectedScale;
    } cases[] = {
        {L"ABCD", 0.1f, 200, 1.0f},    // 40 pixels wide in 200: not enlarged
        {L"ABCDEFGH", 0.1f, 39, 0.5f}, // 78 pixels in 39: half
        {L"ABCDEFGH", 0.8f, 39, 0.8f}, // never below the minimum
    };
    for (const Case& c : cases) {
        const unsigned long label = fonts->labelCreate();
        UI::NewText text(c.text);
        text.minShrink = c.minScale;
        long tw = 0, th = 0;
        RenderUIPrim::GetTextSize(text, tw, th);
        ASSERT_GT(tw, 0);
        const Rect_i all{0, 0, UIKit::kW, UIKit::kH};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Compiled once in ample space to learn the natural width, then again on the same label in
        // the case's rectangle. The ratio of the two widths is the shrink that was applied. Both
        // use the whole window as clip, so clipping does not alter the measurement.
        RenderUIPrim::CompileWText(label, Rect_i{0, 0, 600, 400}, all, text);
        fonts->measure(label, x0, y0, x1, y1);
        const float natural = x1 - x0;
        ASSERT_GT(natural, 0.0f);
        const Rect_i rect{100, 100, c.width, 40};
        RenderUIPrim::CompileWText(label, rect, all, text);
        fonts->measure(label, x0, y0, x1, y1);
        EXPECT_NEAR((x1 - x0) / natural, c.expectedScale, 0.02f) << "text of " << tw << " pixels in " << c.width;
        // The measured box is normalised, so its left edge is converted to pixels first; the
        // tolerance is a little over half a pixel.
        EXPECT_NEAR(x0 * UIKit::kW, 100.0f, 0.6f) << "left aligned at the rectangle";
    }
    // An empty clip compiles nothing; the fancy form clears the earlier compilation.
    UI::NewText text(L"ABC");
    const unsigned long label = fonts->labelCreate();
    // The label must hold text before the empty clips are tried, otherwise leaving it alone and
    // clearing it would look the same. One clip has no height and the other no width, and either
    // is enough to make it empty.
    RenderUIPrim::CompileWTextFancy(label, Rect_i{0, 0, 100, 40}, Rect_i{0, 0, 100, 40}, text);
    ASSERT_FALSE(fonts->label(label)->text.empty());
    RenderUIPrim::CompileWText(label, Rect_i{0, 0, 100, 40}, Rect_i{0, 0, 100, 0}, text);
    EXPECT_FALSE(fonts->label(label)->text.empty()) << "the plain form leaves the label alone";
    RenderUIPrim::CompileWTextFancy(label, Rect_i{0, 0, 100, 40}, Rect_i{0, 0, 0, 40}, text);
    EXPECT_TRUE(fonts->label(label)->text.empty()) << "the fancy form clears it";
}

TEST_F(PrimDrawing, AlignmentOffsets)
{
    UI::NewText text(L"ABCD");  // 40 x 12 pixels in the fixture font
    long tw = 0, th = 0;
    RenderUIPrim::GetTextSize(text, tw, th);
    // The vertical offset is measured upwards from the rectangle's bottom: top alignment (0)
    // leaves 100 - th below the text and bottom alignment (2) leaves 0. Unknown codes such as 7
    // give offset 0 on either axis, which is left but, vertically, the bottom.
    struct Case {
        int h, v;
        long x, y;
    } cases[] = {{0, 0, 0, 100 - th}, {1, 1, (200 - tw) / 2, (100 - th) / 2}, {2, 2, 200 - tw, 0}, {7, 7, 0, 0}};
    for (const Case& c : cases) {
        text.hAlign = c.h, text.vAlign = c.v;
        long x = -1, y = -1;
        RenderUIPrim::GetAlignmentOffset(text, 200, 100, x, y);
        EXPECT_EQ(x, c.x) << c.h;
        EXPECT_EQ(y, c.y) << c.v;
    }
    text.hAlign = 2;
    long x = -1, y = -1;
    // With right alignment the offset is 10 minus the text's width. That width is first cut to 10,
    // so the result is 0 and not a negative offset that would begin the text outside the
    // rectangle.
    RenderUIPrim::GetAlignmentOffset(text, 10, 5, x, y);
    EXPECT_EQ(x, 0) << "the text's size is limited to the rectangle's";
}

// ---- Names and lines ----

TEST_F(PrimDrawing, AlignmentNamesAreCaseSensitive)
{
    // Both functions are asked about every name. A name belonging to the other axis gives 0, as
    // \"Right\" does vertically and \"Bottom\" horizontally, and so do unknown, empty and null
    // names. \"Center\" and \"Middle\" mean 1 on both axes.
    struct Case {
        const char* name;
        int h, v;
    } cases[] = {{"Left", 0, 0},   {"Center", 1, 1}, {"Middle", 1, 1}, {"Right", 2, 0}, {"Top", 0, 0},
                 {"Bottom", 0, 2}, {"center", 0, 0}, {"RIGHT", 0, 0},  {"", 0, 0},      {nullptr, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(UI::GetHAlignFromString(c.name), c.h) << (c.name ? c.name : "null");
        EXPECT_EQ(UI::GetVAlignFromString(c.name), c.v) << (c.name ? c.name : "null");
    }
}

TEST_F(PrimDrawing, LineRecordsKeepTheirKeys)
{
    // The number 0 for \"above\" has to read as false. A plain Lua truth test would not do that,
    // since Lua takes 0 as true.
    Description given(R"({ p1 = { 4, 5 }, p2 = { 40, 50 }, lineWidth = 3, color = { 1, 2, 3, 4 }, above = 0 })");
    const UI::Line line(given.config);
    EXPECT_EQ(line.p1, (Vector_2i{4, 5}));
    EXPECT_EQ(line.p2, (Vector_2i{40, 50}));
    EXPECT_EQ(line.width, 3);
    EXPECT_EQ(line.colour, (Color_4b{1, 2, 3, 4}));
    EXPECT_FALSE(line.above);
    // One bad component rejects the whole point: the valid 5 is dropped as well, and p1 stays (0,
    // 0).
    Description bare(R"({ p1 = { "x", 5 }, lineWidth = "wide" })");
    const UI::Line plain(bare.config);
    EXPECT_TRUE(plain.above) << "a line without \"above\" is above";
    EXPECT_EQ(plain.colour.a, 0) << "without \"color\" it is transparent";
    EXPECT_EQ(plain.p1, (Vector_2i{0, 0})) << "a point of the wrong type is ignored";
    EXPECT_EQ(plain.width, 0);
    auto element = Make(R"({ name = "holder", [1] = { type = "Line", p1 = { 1, 1 }, p2 = { 9, 9 } } })");
    ASSERT_EQ(element->GetLines().size(), 1u);
    EXPECT_EQ(element->GetLines()[0].p2, (Vector_2i{9, 9}));
    EXPECT_TRUE(element->GetChildren().empty()) << "a line is no element";
}

// ---- Graphics ----

TEST_F(PrimDrawing, GraphicTablesAndTheirDefaults)
{
    const auto plain = GraphicOf("{}");
    EXPECT_TRUE(plain->GetVisible());
    EXPECT_EQ(plain->GetColor(), (Color_4b{255, 255, 255, 255}));
    float uv[4];
    plain->GetUV(uv);
    EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0, 1, 1, 0}));
    EXPECT_EQ(plain->GetPatchScaleSetting(), 1);

    // Vertical texture values are turned round and change places: uvRect's 0.4 comes second as 1 -
    // 0.4 = 0.6 and its 0.2 comes last as 0.8. The fill offset's y changes sign, while the fill
    // scale's does not. The position is the sum of \"position\" and \"offset\", (1 + 10, 2 + 10).
    const auto g = GraphicOf(R"({ name = "box", uvRect = { 0.1, 0.2, 0.3, 0.4 }, uvFill = { 0, 0, 0.5, 0.5 },
                                   offsetFill = { 3, 4 }, scaleFill = { 2, 5 }, size = { 20, 10 }, position = { 1, 2 },
                                   offset = { 10, 10 }, color = { 9, 8, 7, 6 }, visible = 0, stretchOnDraw = 1,
                                   patch_X = { 8, -16, 8 }, patch_Y = { 4, -4 }, patch_PadX = { 8, -8 } })");
    EXPECT_EQ(g->GetName(), "box");
    g->GetUV(uv);
    EXPECT_FLOAT_EQ(uv[0], 0.1f);
    EXPECT_FLOAT_EQ(uv[1], 0.6f);
    EXPECT_FLOAT_EQ(uv[2], 0.3f);
    EXPECT_FLOAT_EQ(uv[3], 0.8f);
    EXPECT_FLOAT_EQ(g->GetFillRect()[1], 0.5f);
    EXPECT_FLOAT_EQ(g->GetFillOffset()[1], -4.0f);
    EXPECT_FLOAT_EQ(g->GetFillScale()[1], 5.0f);
    EXPECT_EQ(g->GetPosition(), (Vector_2i{11, 12}));
    EXPECT_EQ(g->GetSize(), (Vector_2i{20, 10}));
    EXPECT_EQ(g->GetColor(), (Color_4b{9, 8, 7, 6}));
    EXPECT_FALSE(g->GetVisible());
    EXPECT_TRUE(g->GetStretchOnDraw());
    EXPECT_EQ(g->PatchX().count, 4);
    EXPECT_EQ(g->PatchY().count, 3);
    EXPECT_TRUE(g->PadX().Exists());
    EXPECT_FALSE(g->HasPatchPad()) << "a pad on one axis only";
    const UI::Graphic copy(*g);
    EXPECT_TRUE(copy.GetStretchOnDraw()) << "copied with the rest";
    EXPECT_EQ(copy.PatchX().count, 4);

    // Keys of the wrong type are passed over.
    const auto wrong = GraphicOf(R"({ uvRect = "all", patch_X = { "8", -16 }, patch_Scale = "big" })");
    wrong->GetUV(uv);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
    // The string \"8\" spoils the whole list; the number after it does not become a band of its
    // own.
    EXPECT_EQ(wrong->PatchX().count, 0);
    EXPECT_EQ(wrong->GetPatchScaleSetting(), 1);

    // "iconRect" needs a loaded texture to measure against.
    const auto icon = GraphicOf(R"({ iconRect = { 0, 0, 16, 16, 8, 8 } })");
    EXPECT_EQ(icon->GetSize(), (Vector_2i{0, 0}));

    // A picture loads outside the texture detail changes, and the loader's scale is 1 afterwards;
    // a table without a picture leaves the scale alone.
    const int detail = imageGetDetailScale();
    // Any value other than 1 will do here: it lets the test tell a scale left alone from one set
    // to 1. The setting outlives the graphics, so the value found at the start is put back at the
    // end.
    imageSetDetailScale(3);
    GraphicOf("{ name = \"none\" }");
    EXPECT_EQ(imageGetDetailScale(), 3);
    GraphicOf(R"({ texture = "ui/nowhere.tga" })");
    EXPECT_EQ(imageGetDetailScale(), 1);
    imageSetDetailScale(detail);
}

TEST_F(PrimDrawing, PixelTextureCoordinates)
{
    float out[4];
    const float rect[4] = {0, 0, 64, 32};
    // The rectangle is given in pixels from the picture's top left, and v counts from the bottom:
    // 64 / 256 = 0.25 and 1 - 32 / 128 = 0.75.
    UI::Graphic::PixelUV(rect, 256, 128, 1.0f, out);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{0.0f, 1.0f, 0.25f, 0.75f}));
    const float half[4] = {32, 16, 96, 48};
    // The factor applies to the pixel coordinates, not to the texture's size. The lower edge 48
    // becomes 24, so v is 1 - 24 / 128; the expectation writes the same 24 as the scaled top 8
    // plus the scaled height 16.
    UI::Graphic::PixelUV(half, 256, 128, 0.5f, out);
    EXPECT_FLOAT_EQ(out[0], 16.0f / 256);
    EXPECT_FLOAT_EQ(out[3], 1.0f - 8.0f / 128 - 16.0f / 128);
    // A texture that did not load has no size to divide by: the failure texture's stands in.
    int w = 0, h = 0;
    UI::Graphic::DivisorSize(nullptr, w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // The switch is static and affects graphics built after it, so it is on only while this one is
    // read. The setter returns the earlier value, which is put back at once.
    const bool before = UI::Graphic::SetUsePixelUVCoords(true);
    const auto unloaded = GraphicOf(R"({ textureUV = { 0, 0, 4, 4 } })");
    UI::Graphic::SetUsePixelUVCoords(before);
    float uv[4];
    unloaded->GetUV(uv);
    for (float v : uv)
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(PrimDrawing, PatchScales)
{
    // The window's height decides the resolution scale: 1080 / 540 = 2, where the width would give
    // 3. With 100 as the reference the quotient would be 10, and patch_MaxScale cuts it to 3.
    // Automatic scaling compares the drawn size with the patch's 32 texels and takes the smaller
    // axis: 96 / 32 = 3 against 160 / 32 = 5.
    UI::NewUIScreenManager::i()->SetWindowSize(1920, 1080);
    struct Case {
        const char* table;
        int width, height;
        int scale;
    } cases[] = {
        {"{ patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 } }", 100, 100, 1},
        {"{ patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 }, patch_ResScale = 540 }", 100, 100, 2},
        {"{ patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 }, patch_ResScale = 100, patch_MaxScale = 3 }", 100, 100, 3},
        {"{ patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 }, patch_AutoScale = 1 }", 96, 160, 3},
        {"{ patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 }, patch_Scale = 2 }", 100, 100, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicOf(c.table)->CalcPatchScale(c.width, c.height), c.scale) << c.table;
}

TEST_F(PrimDrawing, ContentAreasOfPatches)
{
    const auto g = GraphicOf(R"({ patch_X = { 8, -16, 8 }, patch_Y = { 4, -8, 4 }, patch_PadX = { 8, -8 },
                                   patch_PadY = { 4, -4 } })");
    ASSERT_TRUE(g->HasPatchPad());
    // Both conversions move only the fixed parts outside the pad, 8 texels at each side and 4 at
    // top and bottom. So 100 - 16 = 84 and 60 - 8 = 52, and the way back adds the same amounts.
    const Rect_i hold = g->CalcHoldFromPatch(Vector_2i{100, 60});
    EXPECT_EQ(hold, (Rect_i{8, 4, 84, 52}));
    const Rect_i patch = g->CalcPatchFromHold(Vector_2i{84, 52});
    EXPECT_EQ(patch, (Rect_i{0, 0, 100, 60}));
    // The size is compared with all the bands, 32 by 16 texels, stretching ones included. 16 / 32
    // and 8 / 16 both give one half, so the pads of 8 and 4 become 4 and 2. The fixed bands alone
    // would still have fitted, which is where this differs from HELP_Patch_CalcAxis.
    const Rect_i small = g->CalcHoldFromPatch(Vector_2i{16, 8});
    EXPECT_EQ(small.x, 4) << "a patch smaller than its bands scales them down";
    EXPECT_EQ(small.y, 2);
}

TEST_F(PrimDrawing, GraphicsWithoutATextureOrOutsideTheClipDrawNothing)
{
    const auto blank = GraphicOf("{ }");
    blank->Draw(Rect_i{0, 0, 20, 20}, Rect_i{0, 0, 100, 100}, 0, 0);
    EXPECT_TRUE(Calls().empty()) << "no texture loaded";
    // A texture object without a valid handle is enough for Draw to emit a call, and the recorder
    // takes no notice of the handle.
    UI::Graphic own(new Texture(TEX_2D, kInvalidHandle), "own");
    own.Draw(Rect_i{200, 200, 20, 20}, Rect_i{0, 0, 100, 100}, 0, 0);
    EXPECT_TRUE(Calls().empty()) << "wholly outside the clip";
    // The last two arguments differ from 0 here to show that they do not move the vertices.
    own.Draw(Rect_i{10, 10, 20, 20}, Rect_i{0, 0, 100, 100}, 1, 2);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_FALSE(Calls()[0].clipped) << "wholly inside: no clip passed on";
    ExpectAt(Calls()[0].vertices[0], 10, 10, "the drawn rectangle is the rectangle");
    own.Draw(Rect_i{90, 90, 20, 20}, Rect_i{0, 0, 100, 100}, 0, 0);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_TRUE(Calls()[1].clipped) << "partly outside: clipped";
    own.Draw(Rect_i{10, 10, 0, 20}, Rect_i{0, 0, 100, 100}, 0, 0);
    own.SetVisible(false);
    own.Draw(Rect_i{10, 10, 20, 20}, Rect_i{0, 0, 100, 100}, 0, 0);
    EXPECT_EQ(Calls().size(), 2u) << "zero width or invisible: nothing";
}

// ---- Shared graphics ----

TEST_F(PrimDrawing, SharedGraphicsLiveAsLongAsSomebodyHoldsThem)
{
    UI::SharedGraphicFactory* factory = UI::SharedGraphicFactory::Instance();
    Description d("{ color = { 1, 2, 3, 4 } }");
    // The returned shared pointer is a temporary that ends with this statement. After it only the
    // registry keeps the graphic alive, and the weak pointer can watch it go without prolonging
    // its life.
    std::weak_ptr<UI::Graphic> dropped = UI::SharedGraphicFactory::Create(d.config);
    std::shared_ptr<UI::Graphic> held = UI::SharedGraphicFactory::Create(d.config);
    std::shared_ptr<UI::Graphic> second = held;  // a second element holding the same graphic
    EXPECT_EQ(factory->CachedCount(), 2u);
    EXPECT_FALSE(dropped.expired()) << "the registry holds it until the next update";
    factory->UpdateAll(16);
    EXPECT_TRUE(dropped.expired()) << "held by the registry alone: released";
    EXPECT_EQ(factory->CachedCount(), 1u);
    EXPECT_EQ(held.get(), second.get()) << "two holders see one graphic";
    // This overload copies a graphic instead of reading a table. The copy is registered too, which
    // brings the count back to 2 before the empty source is tried.
    const std::shared_ptr<UI::Graphic> copy = UI::SharedGraphicFactory::Create(held);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), held.get()) << "a copy of its own";
    EXPECT_EQ(copy->GetColor(), held->GetColor());
    EXPECT_EQ(UI::SharedGraphicFactory::Create(std::shared_ptr<UI::Graphic>()), nullptr);
    EXPECT_EQ(factory->CachedCount(), 2u) << "an empty source registers nothing";
    // Both holders must let go; with one of them left the update would keep the graphic. The copy
    // is still held by its own pointer and remains as the one entry.
    held.reset();
    second.reset();
    factory->UpdateAll(16);
    EXPECT_EQ(factory->CachedCount(), 1u);
}

// ---- Cursor ----

class CursorTest : public PrimDrawing {
protected:
    void SetUp() override
    {
        PrimDrawing::SetUp();
        // The flag is static and would otherwise carry over from whatever ran before.
        Cursor::renderHUD = true;
    }
    void WriteSkin(const std::string& path, const std::string& info, const std::string& cursor)
    {
        // Both tables go into one file. Cursor_Info decides whether and how a skin is listed,
        // while Cursor is what activating the skin turns into sets.
        Write(path, info + "\n" + cursor);
    }
};

TEST_F(CursorTest, TypesByNameAndByCommandMode)
{
    // Command modes and cursor types are separate numberings that must not be mixed: mode 16 gives
    // FormGate, whose type is 17, whereas mode 17 gives Hyperspace. Several modes may share a
    // type, as 11 and 24 do, and unmatched ones such as 25 give Normal.
    struct Mode {
        int mode, type;
    } modes[] = {{0, Cursor::Normal},   {5, Cursor::Shield},    {6, Cursor::Resource}, {8, Cursor::Support},
                 {11, Cursor::Capture}, {17, Cursor::Hyperspace}, {24, Cursor::Capture}, {25, Cursor::Normal},
                 {26, Cursor::Attack},  {27, Cursor::Normal},    {16, Cursor::FormGate}};
    for (const Mode& m : modes)
        EXPECT_EQ(Cursor::TypeFromCommandMode(m.mode), m.type) << m.mode;
    EXPECT_EQ(Cursor::TypeFromName("attack"), Cursor::Attack);
    EXPECT_EQ(Cursor::TypeFromName("PANLEFT"), Cursor::PanLeft);
    EXPECT_EQ(Cursor::TypeFromName("Kamikaze"), 28);
    EXPECT_EQ(Cursor::TypeFromName("Lasso"), -1);
    EXPECT_EQ(Cursor::TypeFromPanDirection(Cursor::PanFromTop), Cursor::PanUp);
    EXPECT_EQ(Cursor::FormGate, 17);
}

const char* kInfo = R"(Cursor_Info = { DisplayName = "Test", SymbolicName = "Test" })";
// Only entries 1, 2, 3, 4 and 7 become sets, because 5 has an empty type and 6 has none. Set
// indices therefore run from 0 to 4 without gaps: \"Lasso\" from entry 4 is set 3, and the second
// Normal from entry 7 is set 4. The duplicates show that the last set of a type wins.
const char* kSets = R"(Cursor = {
  Tip_Above = 5, Tip_Below = 30,
  [1] = { Type = "Normal", Layer0 = { size = { 32, 32 } } },
  [2] = { Type = "Attack", Tip_Below = 40 },
  [3] = { Type = "Attack", Tip_Below = 41 },
  [4] = { Type = "Lasso" },
  [5] = { Type = "" },
  [6] = { Tip_Below = 3 },
  [7] = { Type = "Normal", Tip_Below = 7 },
})";

TEST_F(CursorTest, SetsFollowTheTypeAndTheCustomName)
{
    WriteSkin("UI/Cursors/Cursor.lua", kInfo, kSets);
    Cursor cursor;
    cursor.GatherSkins();
    cursor.setType(Cursor::Normal);
    EXPECT_EQ(cursor.getCurrentSet(), -1) << "no skin active: no sets";
    cursor.setSkinActive(0, nullptr);
    ASSERT_EQ(cursor.getSets().size(), 5u) << "entries without a type add no set";
    EXPECT_EQ(cursor.getCurrentSet(), 4) << "the last Normal set";
    cursor.setType(Cursor::Attack);
    EXPECT_EQ(cursor.getSets()[static_cast<size_t>(cursor.getCurrentSet())]->tipBelow, 41) << "two Attack sets: the second";
    // Set 1 comes from entry 2, which gives only Tip_Below, so its Tip_Above is the skin's 5.
    EXPECT_EQ(cursor.getSets()[1]->tipAbove, 5) << "the skin's tip values are the sets' defaults";
    cursor.setType(Cursor::Move);
    EXPECT_EQ(cursor.getCurrentSet(), 4) << "no Move set: the last Normal one";
    cursor.setCustomName("attack");
    EXPECT_EQ(cursor.getType(), Cursor::Attack) << "type names match without regard to case";
    EXPECT_TRUE(cursor.getCustomName().empty());
    // A name is tried as a type name first. Only when that fails does the type become -1 and the
    // name get compared with the sets' own type strings, this time with regard to case.
    cursor.setCustomName("Lasso");
    EXPECT_EQ(cursor.getType(), -1);
    EXPECT_EQ(cursor.getCurrentSet(), 3) << "the set named exactly so";
    cursor.setCustomName("lasso");
    EXPECT_EQ(cursor.getCurrentSet(), 4) << "custom names are exact; else Normal";
}

TEST_F(CursorTest, SkinsAreListedByTheirInfo)
{
    Cursor cursor;
    // Nothing has been written yet, so skin 0 appears with its default names alone. Asking for a
    // name past the end also yields a default instead of failing.
    cursor.GatherSkins();
    ASSERT_EQ(cursor.getSkinCount(), 1) << "skin 0 is listed although it does not load";
    EXPECT_STREQ(cursor.getSkinSymbolicName(0), "Default");
    EXPECT_STREQ(cursor.getSkinDisplayName(0), "$4803");
    EXPECT_STREQ(cursor.getSkinDisplayName(7), "Default");

    WriteSkin("UI/Cursors/Cursor.lua", kInfo, kSets);
    WriteSkin("UI/Cursors/Skins/A.lua", R"(Cursor_Info = { DisplayName = "Alpha", SymbolicName = "Alpha" })",
              R"(Cursor = { [1] = { Type = "Normal", Tip_Below = 99 } })");
    Write("UI/Cursors/Skins/B.lua", "Cursor = { }");            // no Cursor_Info: not a skin
    Write("UI/Cursors/Skins/C.lua", "Cursor_Info = { !!! ");   // does not load
    WriteSkin("UI/Cursors/Skins/D.lua", R"(Cursor_Info = { })", "Cursor_Old = { }");
    // Gathering again rebuilds the list instead of adding to it. Skin 0, A and D make three; B and
    // C leave no gap, so D has index 2. Gathering activates nothing.
    cursor.GatherSkins();
    ASSERT_EQ(cursor.getSkinCount(), 3);
    EXPECT_STREQ(cursor.getSkinDisplayName(1), "Alpha");
    EXPECT_STREQ(cursor.getSkinDisplayName(2), "Quorvane Nexform") << "the default display name";
    EXPECT_STREQ(cursor.getSkinSymbolicName(2), "Default");
    EXPECT_EQ(cursor.getSkinActive(), -1);

    cursor.setType(Cursor::Normal);
    cursor.setSkinActive(-1, "Alpha");
    EXPECT_EQ(cursor.getSkinActive(), 1);
    EXPECT_EQ(cursor.getSets()[0]->tipBelow, 99);
    // With index -1 the name decides, and an unknown one falls back to skin 0. Index -1 without a
    // name, as tried at the end, changes nothing.
    cursor.setSkinActive(-1, "Nobody");
    EXPECT_EQ(cursor.getSkinActive(), 0) << "an unknown name activates skin 0";
    cursor.setSkinActive(1, nullptr);
    // The active index moves to 2 although that skin brings no sets. Those of skin 1 stay in use,
    // so the active skin and the sets in use can come from different files.
    cursor.setSkinActive(2, nullptr);
    EXPECT_EQ(cursor.getSkinActive(), 2);
    EXPECT_EQ(cursor.getSets().size(), 1u) << "a skin without \"Cursor\" keeps the old sets";
    EXPECT_EQ(cursor.getSets()[0]->tipBelow, 99);
    cursor.setSkinActive(9, nullptr);
    cursor.setSkinActive(-1, nullptr);
    EXPECT_EQ(cursor.getSkinActive(), 2) << "past the end or negative: nothing";
}

TEST_F(CursorTest, ScaleCurve)
{
    Cursor cursor;
    // Three pairs of window height and scale, joined by straight lines and held constant outside
    // them. At 1080 the way from 600 to 2160 is 480 / 1560 done, which adds about 0.154 to 1.5. At
    // 540, halfway between 480 and 600, the scale is 1.25.
    cursor.setScaleCurve(480, 1.0f, 600, 1.5f, 2160, 2.0f);
    EXPECT_NEAR(cursor.CalcScale(1080), 1.5f + (480.0f / 1560.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(cursor.CalcScale(1080), 1.654f, 1e-3f);
    EXPECT_FLOAT_EQ(cursor.CalcScale(300), 1.0f);
    EXPECT_FLOAT_EQ(cursor.CalcScale(540), 1.25f);
    EXPECT_FLOAT_EQ(cursor.CalcScale(4000), 2.0f);
    // Equal heights leave a segment of length 0, which must not be divided by. At the shared
    // height the first scale applies, and one pixel above it the last.
    cursor.setScaleCurve(480, 1.0f, 480, 1.5f, 480, 2.0f);
    EXPECT_FLOAT_EQ(cursor.CalcScale(480), 1.0f);
    EXPECT_FLOAT_EQ(cursor.CalcScale(481), 2.0f);
    cursor.setScaleCurve(480, 1.0f, 600, 1.5f, 600, 2.0f);
    EXPECT_TRUE(std::isfinite(cursor.CalcScale(600))) << "equal heights take the lower scale";
    EXPECT_FLOAT_EQ(cursor.CalcScale(600), 1.5f);
}

TEST_F(CursorTest, HelpTipsAndTheirPlace)
{
    WriteSkin("UI/Cursors/Cursor.lua", kInfo,
              R"(Cursor = { InfoText = { pixels = 12 }, [1] = { Type = "Normal" } })");
    Cursor cursor;
    cursor.GatherSkins();
    cursor.setSkinActive(0, nullptr);
    cursor.SetInfoString(L"ABCD", nullptr, nullptr);
    EXPECT_EQ(cursor.getInfoString(), L"ABCD");
    int32_t w = 0, h = 0;
    cursor.getInfoSize(w, h);
    EXPECT_EQ(w, 38) << "measured in the fixture font: three advances of 10 and a glyph of 8";
    EXPECT_EQ(h, 12);
    cursor.SetInfoString(L" ", nullptr, nullptr);
    EXPECT_TRUE(cursor.getInfoString().empty()) << "a single blank clears the tip";
    cursor.SetInfoString(L"AB", nullptr, nullptr);
    cursor.SetInfoString(nullptr, nullptr, nullptr);
    EXPECT_TRUE(cursor.getInfoString().empty());

    // Below the cursor; above it near the bottom; pushed left at the right edge, right at the left.
    struct Case {
        float hotX, hotY;
        float x, y;
    } cases[] = {{300, 100, 260, 122}, {300, 470, 260, 470 - 8 - 30}, {630, 100, 560, 122}, {5, 100, 0, 122}};
    for (const Case& c : cases) {
        const Cursor::TipPlacement p = cursor.PlaceTip(c.hotX, c.hotY, 80, 30, 8, 22, 640, 480);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.hotX << ", " << c.hotY;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.hotX << ", " << c.hotY;
    }
    // An anchored tip ignores the hot spot. The alignment says which part of the tip sits on the
    // anchor: 100 - 0.5 * 80 = 60 and 200 - 1 * 30 = 170. Setting a tip without an anchor ends
    // this.
    const float anchor[2] = {100, 200}, alignment[2] = {0.5f, 1.0f};
    cursor.SetInfoString(L"AB", anchor, alignment);
    EXPECT_TRUE(cursor.isAnchored());
    const Cursor::TipPlacement p = cursor.PlaceTip(300, 470, 80, 30, 8, 22, 640, 480);
    EXPECT_FLOAT_EQ(p.x, 60);
    EXPECT_FLOAT_EQ(p.y, 170);
    cursor.SetInfoString(L"AB", nullptr, nullptr);
    EXPECT_FALSE(cursor.isAnchored());

    const PrimRectangle r = Cursor::MouseRectangleFor(320, 100, 8, 22, 640, 480);
    EXPECT_NEAR(r.x, 0.5f + 0.03f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f - 122.0f / 480 + 0.04f, 1e-6f);
    // 460 + 22 = 482 passes the window's 480 rows, so the rectangle changes sides and is expected
    // from 460 - 23.
    const PrimRectangle low = Cursor::MouseRectangleFor(320, 460, 8, 22, 640, 480);
    EXPECT_NEAR(low.y, 1.0f - (460.0f - 23.0f) / 480 + 0.04f, 1e-6f) << "near the bottom the rectangle goes above";
}

TEST_F(CursorTest, NoHUDOutsideHidesTheHUDWhileTheMouseIsOut)
{
    for (bool option : {false, true}) {
        Cursor::renderHUD = true;
        Cursor cursor;
        cursor.setNoHUDOutside(option);
        // The global points to a local object, so it must be reset before the cursor goes out of
        // scope, on the skip path as well, since GTEST_SKIP leaves the function at once.
        g_pCursor = &cursor;
        CoreInput* input = CoreInput::i();
        if (input != nullptr)
            input->CursorPosSet(CI_SPACE_NORMALISED, 1.5f, 0.5f);
        Cursor::cacheFramePos();
        // The null check must come first, as the later conditions use the pointer. If the pointer
        // could not be placed outside, there is nothing to test and the run counts as skipped, not
        // failed.
        if (input == nullptr || !input->CursorIsActive() || Cursor::getFramePos().x <= 1.0f) {
            g_pCursor = nullptr;
            GTEST_SKIP() << "core input keeps the cursor in the window";
        }
        Cursor::draw();
        EXPECT_EQ(Cursor::renderHUD, !option);
        // Back inside, the HUD must return by itself, including the round in which the option had
        // just hidden it.
        input->CursorPosSet(CI_SPACE_NORMALISED, 0.5f, 0.5f);
        Cursor::cacheFramePos();
        Cursor::draw();
        EXPECT_TRUE(Cursor::renderHUD);
        g_pCursor = nullptr;
    }
}

}  // namespace
