// The rendering core's device-free interface: name identifiers, the sub-view layout, active
// sub-views, the viewport and scissor caches (what reaches the GL table is recorded by a table of
// recording entries), display parameters, global values and the projection generators.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxGL.h"
#include "tests/Support/GL/Workspace.h"

namespace {

// The second argument folds upper case to lower before hashing, so "ABC" with true gives the value
// of "abc". The result is the CRC-32 without its closing complement, so when no byte is fed in,
// the start value 0xFFFFFFFF comes back. A zero or negative length counts as no bytes.
TEST(GfxIdent, CrcOfTheName)
{
    EXPECT_EQ(GFX_identGenStr("abc", false), 0xCADBBE3Du);
    EXPECT_EQ(GFX_identGenStr("abc", true), 0xCADBBE3Du);
    EXPECT_EQ(GFX_identGenStr("ABC", false), 0x5C7CFCB7u);
    EXPECT_EQ(GFX_identGenStr("ABC", true), 0xCADBBE3Du);
    EXPECT_EQ(GFX_identGenStr("", false), 0xFFFFFFFFu);
    EXPECT_EQ(GFX_identGenStr("", true), 0xFFFFFFFFu);
    EXPECT_EQ(GFX_identGenData(reinterpret_cast<const unsigned char*>("abc"), 0, false), 0xFFFFFFFFu);
    EXPECT_EQ(GFX_identGenData(reinterpret_cast<const unsigned char*>("abc"), -3, true), 0xFFFFFFFFu);
}

// A laid-out workspace (its built-in textures) goes with the scope that laid it out.
[[nodiscard]] QvTest::WorkspaceGoesLast Layout(int width, int height, int stereo, int facets)
{
    gG3WS.Init();
    GFX_displaySetDeviceDims(width, height);
    // Overwrites the remembered layout, so that it cannot pass for the one asked for when an
    // earlier test used the same arguments.
    gG3WS.subviews.lastLayout[0] = -1;
    gG3WS.subviews.setupViews(width, height, stereo, facets);
    // The caller must bind the returned guard to a named local. A discarded temporary would be
    // destroyed at the end of the call's statement, and the laid-out workspace would go with it.
    return {};
}

// 1000 pixels do not divide by 3: the facets start at 0, 333 and 666, and the last one takes the
// spare pixel with a width of 334. Two fixed sub-views come first, so facet i is sub-view 2 + i.
// With three facets the offsets are centred on the middle one, giving -1, 0 and 1.
TEST(GfxSubviews, FacetsShareTheWidthLeftToRight)
{
    const QvTest::WorkspaceGoesLast laidOut1 = Layout(1000, 600, 0, 3);
    const std::vector<subviewStub>& views = gG3WS.subviews.views;
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views[0].mask, 0x1);
    EXPECT_EQ(views[1].mask, 0x10000);
    const int x[] = {0, 333, 666};
    const unsigned w[] = {333, 333, 334};
    const float offset[] = {-1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        const subviewStub& v = views[2 + i];
        EXPECT_EQ(v.mask, 0x6);
        EXPECT_EQ(v.viewport, (displayRect{x[i], 0, w[i], 600}));
        EXPECT_EQ(v.facet, i);
        EXPECT_EQ(v.facetOffset, offset[i]);
        EXPECT_EQ(v.output, 0);
    }
    ASSERT_EQ(GFX_outputsGetCount(), 1);
    displayRect out{};
    vector4 fractions;
    GFX_outputsGetViewport(0, &out, &fractions);
    EXPECT_EQ(out, (displayRect{0, 0, 1000, 600}));
    EXPECT_EQ(fractions, vector4(0.0f, 1.0f, 0.0f, 1.0f));
    // The scene sub-views are left selected, the viewport on the last of them.
    EXPECT_EQ(GFX_subviewsGetMask(), 0x2);
    displayRect viewport{};
    GFX_displayGetViewport(&viewport);
    EXPECT_EQ(viewport, (displayRect{666, 0, 334, 600}));

    // Stereo with one facet also gives two scene sub-views, but each is an eye with its own
    // output. Both masks keep the common bit 0x2 and add 0x10 or 0x20 to tell the eyes apart. The
    // second eye starts at half the width, 500.
    const QvTest::WorkspaceGoesLast laidOut2 = Layout(1000, 600, 1, 1);
    ASSERT_EQ(gG3WS.subviews.views.size(), 4u);
    EXPECT_EQ(gG3WS.subviews.views[2].mask, 0x12);
    EXPECT_EQ(gG3WS.subviews.views[3].mask, 0x22);
    EXPECT_EQ(gG3WS.subviews.views[3].viewport, (displayRect{500, 0, 500, 600}));
    EXPECT_EQ(GFX_outputsGetCount(), 2);
}

TEST(GfxSubviews, FacetCountOption)
{
    // init() reads the option anew on each call and limits it to 24. The option is removed and
    // init() run again below, so that neither the option nor its count reaches later tests.
    CmdLine::Add("facetCount", "40");
    gG3WS.subviews.init();
    EXPECT_EQ(gG3WS.subviews.facetCount, 24);
    CmdLine::Remove("facetCount");
    gG3WS.subviews.init();
    EXPECT_EQ(gG3WS.subviews.facetCount, 1);
    const QvTest::WorkspaceGoesLast laidOut3 = Layout(800, 600, 0, 0);
    EXPECT_EQ(gG3WS.subviews.views.size(), 3u) << "0 facets lay out as 1";
}

TEST(GfxSubviews, SelectingAndMakingCurrent)
{
    // Two facets give four sub-views in all. Mask 0x4 selects the scene sub-views 2 and 3, so
    // active index 0 is global index 2 and active index 1 is global index 3. An index of -1 asks
    // for the current one, and an index past the active list gives -1.
    const QvTest::WorkspaceGoesLast laidOut4 = Layout(800, 600, 0, 2);
    EXPECT_EQ(GFX_subviewsApplyMask(0x4), 2);
    GFX_subviewsSetCurrent(1, false);
    EXPECT_EQ(GFX_subviewsGetCurrent(), 1);
    EXPECT_EQ(GFX_subviewsGetGlobalIndex(-1), 3);
    EXPECT_EQ(GFX_subviewsGetGlobalIndex(0), 2);
    EXPECT_EQ(GFX_subviewsGetGlobalIndex(2), -1);
    // Only sub-view 0 has bit 0x1. The active list shrinks to one entry, and the current index 1
    // no longer names anything in it.
    EXPECT_EQ(GFX_subviewsApplyMask(0x1), 1);
    EXPECT_EQ(GFX_subviewsGetCurrent(), -1) << "the current sub-view is no longer active";
    EXPECT_EQ(GFX_subviewsApplyMask(0), 0);
    EXPECT_EQ(GFX_subviewsGetGlobalIndex(0), -1);
    // Accessors with invalid indices.
    EXPECT_EQ(GFX_subviewsGetMask(99), 0);
    EXPECT_EQ(GFX_subviewsGetOutput(-5), -1);
    EXPECT_EQ(GFX_subviewsGetFacet(99, nullptr), -1);
    // Sixteen different values show that a read through an invalid index leaves every element of
    // the caller's matrix alone, rather than clearing it or setting the identity.
    matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const matrix4 before = m;
    GFX_subviewsGetMatrix(99, 1, &m);
    EXPECT_EQ(m, before);
    GFX_subviewsSetMatrix(2, 5, m);
    matrix4 back;
    GFX_subviewsGetMatrix(2, 5, &back);
    EXPECT_EQ(back, m);
}

// The rectangles and switches that reached the GL table while a RecordingGL lived.
std::vector<displayRect> gViewports;
std::vector<displayRect> gScissors;
std::vector<std::pair<GLenum, bool>> gSwitches;

// Swaps four entries of the global GL table and puts the whole saved table back on destruction.
// The entries are plain function pointers, so the lambdas cannot capture and must write to
// file-scope vectors. Construct it after Layout: the layout's own calls then stay out of the
// record, and the real table is back before the layout guard is destroyed.
class RecordingGL {
public:
    RecordingGL() : m_saved(gGL)
    {
        gViewports.clear();
        gScissors.clear();
        gSwitches.clear();
        gGL.Viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
            gViewports.push_back(displayRect{x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h)});
        };
        gGL.Scissor = [](GLint x, GLint y, GLsizei w, GLsizei h) {
            gScissors.push_back(displayRect{x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h)});
        };
        gGL.Enable = [](GLenum cap) { gSwitches.emplace_back(cap, true); };
        gGL.Disable = [](GLenum cap) { gSwitches.emplace_back(cap, false); };
    }
    ~RecordingGL() { gGL = m_saved; }

private:
    gfxGLTable m_saved;
};

TEST(GfxDisplay, ViewportCacheSendsOnlyChanges)
{
    // The layout leaves the viewport on its one scene sub-view, the whole device.
    const QvTest::WorkspaceGoesLast laidOut5 = Layout(640, 480, 0, 1);
    RecordingGL gl;
    const displayRect a{0, 0, 640, 480}, b{10, 20, 300, 0};
    // The cache already holds this rectangle from the layout, so neither of these two calls is
    // sent. The force flag then lets one equal call through and is used up by it, since the second
    // call with b sends nothing. The record is therefore a, b.
    GFX_displaySetViewport(a);
    GFX_displaySetViewport(a);
    gG3WS.viewportForce = true;
    GFX_displaySetViewport(a);
    GFX_displaySetViewport(b);
    GFX_displaySetViewport(b);
    EXPECT_EQ(gViewports, (std::vector<displayRect>{a, b}));
    EXPECT_EQ(GFX_displayGetViewportAspect(), 1.0f) << "a zero height";
    GFX_displaySetViewport(displayRect{0, 0, 800, 400});
    EXPECT_EQ(GFX_displayGetViewportAspect(), 2.0f);
    EXPECT_EQ(GFX_displayGetViewportOOAspect(), 0.5f);
    // An invalid output sets the device rectangle.
    GFX_outputsSetCurrent(7, false);
    displayRect viewport{};
    GFX_displayGetViewport(&viewport);
    EXPECT_EQ(viewport, (displayRect{0, 0, 640, 480}));
}

TEST(GfxDisplay, ScissorCacheSendsOnlyChanges)
{
    const QvTest::WorkspaceGoesLast laidOut6 = Layout(640, 480, 0, 1);
    // Runs before the recorder exists, so that the test starts with the scissor test off and the
    // first rectangle has to switch it on.
    GFX_displayClearScissor();
    RecordingGL gl;
    const displayRect a{1, 2, 30, 40}, b{5, 6, 70, 80};
    GFX_displaySetScissor(a);
    GFX_displaySetScissor(a);  // unchanged with the test on: nothing
    // The test is still on from the first rectangle, so only the new rectangle is sent, without
    // another Enable.
    GFX_displaySetScissor(b);
    GFX_displayClearScissor();
    GFX_displayClearScissor();  // off already: nothing
    GFX_displaySetScissor(b);   // the same rectangle, but the test was off
    EXPECT_EQ(gScissors, (std::vector<displayRect>{a, b, b}));
    const std::vector<std::pair<GLenum, bool>> switches{
        {GL_SCISSOR_TEST, true}, {GL_SCISSOR_TEST, false}, {GL_SCISSOR_TEST, true}};
    EXPECT_EQ(gSwitches, switches);
    // The recorder kept the last Enable from the real table. Clearing here brings the cached state
    // back in line with it: scissor test off.
    GFX_displayClearScissor();
}

TEST(GfxDisplay, Parameters)
{
    const unsigned id = GFX_identGenStr("Param_Test_Value", true);
    // The second argument is the fallback for a parameter without a value. Once 3.0 is stored, the
    // same call ignores 1.25.
    EXPECT_EQ(GFX_paramGet(id, 1.25f), 1.25f);
    GFX_paramSet(id, 3.0f);
    EXPECT_EQ(GFX_paramGet(id, 1.25f), 3.0f);
    // The stereo parameter's callback stores the value as the workspace's stereo value.
    gG3WS.subviews.init();
    GFX_paramSet(GFX_identGenStr("Lawnmower_Active", true), 1.0f);
    EXPECT_EQ(gG3WS.subviews.stereo, 1.0f);
    // Switches stereo off again for the tests that follow. The next check passes a fallback of 0
    // and gets 2.5, which shows that the eye separation has a value of its own.
    GFX_paramSet(GFX_identGenStr("Lawnmower_Active", true), 0.0f);
    EXPECT_EQ(GFX_paramGet(GFX_identGenStr("Lawnmower_EyeSep", true), 0.0f), 2.5f);
}

TEST(GfxGlobals, SetSingleValue)
{
    float bytes[4] = {0, 0, 0, 0};
    namedData value;
    value.identifier = GFX_identGenStr("testGlobal", false);
    value.size = 16;
    value.type = DT_Float;
    value.data = bytes;
    // The global list now points at locals of this test, so the entry must be popped before they
    // go out of scope. The checks in between are EXPECT and not ASSERT, because a failed ASSERT
    // would return before the pop.
    gG3WS.globals.push_back(&value);
    const float data[4] = {1, 2, 3, 4};
    EXPECT_TRUE(GFX_globalSetDataSingle(value.identifier, DT_Float, data, 16));
    EXPECT_EQ(bytes[3], 4.0f);
    EXPECT_EQ(value.revision, 1) << "-1 bumped skips 0";
    EXPECT_TRUE(GFX_globalSetDataSingle(value.identifier, DT_Float, data, 16));
    EXPECT_EQ(value.revision, 1) << "equal bytes change nothing";
    // A single value is set only if identifier, type and size all agree. Here the type, then the
    // size (12 bytes against 16), then the identifier is wrong.
    EXPECT_FALSE(GFX_globalSetDataSingle(value.identifier, DT_Int, data, 16));
    EXPECT_FALSE(GFX_globalSetDataSingle(value.identifier, DT_Float, data, 12));
    EXPECT_FALSE(GFX_globalSetDataSingle(GFX_identGenStr("other", false), DT_Float, data, 16));
    gG3WS.globals.pop_back();
}

TEST(GfxMatrix, Projections)
{
    // Field of view 90 degrees, aspect 2, near 1, far 100: left -2, right 2, bottom -1, top 1.
    matrix4 m = matrix4::ident;
    vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
    // The angle is vertical: top = near x tan(45 degrees) = 1 and right = 1 x aspect = 2. That
    // gives m[0] = 2 x 1 / 4 = 0.5 and m[5] = 2 x 1 / 2 = 1. The full window is symmetric, so the
    // off-centre terms m[8] and m[9] are exactly 0.
    GFX_matrixGenPerspectiveWindow(m, 90.0f, 2.0f, 1.0f, 100.0f, whole);
    EXPECT_NEAR(m.m[0], 0.5f, 1e-6f);
    EXPECT_NEAR(m.m[5], 1.0f, 1e-6f);
    EXPECT_EQ(m.m[8], 0.0f);
    EXPECT_EQ(m.m[9], 0.0f);
    EXPECT_EQ(m.m[10], static_cast<float>(-101.0 / 99.0));
    EXPECT_EQ(m.m[14], static_cast<float>(-200.0 / 99.0));
    EXPECT_EQ(m.m[11], -1.0f);
    EXPECT_EQ(m.m[15], 0.0f);
    matrix4 frustum = matrix4::ident;
    GFX_matrixGenFrustum(frustum, -2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 100.0f);
    EXPECT_EQ(frustum, matrix4::ident) << "a near distance of 0 leaves the matrix";
    // An off-centre frustum fills the skew terms: m[8] = (4 + 0) / 4 = 1 and m[9] = (3 - 1) / 4 =
    // 0.5. The depth terms are m[10] = -(3 + 1) / (3 - 1) = -2 and m[14] = -2 x 3 x 1 / 2 = -3.
    GFX_matrixGenFrustum(frustum, 0.0f, 4.0f, -1.0f, 3.0f, 1.0f, 3.0f);
    EXPECT_EQ(frustum.m[0], 0.5f);
    EXPECT_EQ(frustum.m[8], 1.0f);
    EXPECT_EQ(frustum.m[9], 0.5f);
    EXPECT_EQ(frustum.m[10], -2.0f);
    EXPECT_EQ(frustum.m[14], -3.0f);
}

}  // namespace
