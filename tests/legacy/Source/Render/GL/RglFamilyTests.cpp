// The legacy renderer's operation families without a device: the matrix generators and the matrix
// mode, the software S3TC decoder on hand-made blocks, the 16-bit widening, the upload quality
// levels and bits per format, the texture units, names and parameters, the lights, materials, fog
// and blend factors, the vertex-buffer layout and pointing, and the primitives and display lists,
// each over a recording OpenGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglInternal.h"
#include "tests/Support/GL/RglKit.h"

// Named, so that these helpers stay apart from the other renderer tests built with them.
namespace rglfamily {

using RglRecording::CallsOf;
using Calls = std::vector<std::vector<double>>;

// Hands back the error text the renderer holds. Reading also empties it, which the tests depend
// on: a later read is expected to be "" once an earlier one has taken the message. Tests therefore
// call it both to check an error and to drop a leftover one before a step.
std::string TakeError()
{
    std::string text;
    rglGetError(text);
    return text;
}

// ---- Matrices -----------------------------------------------------------------------------------

struct ElementCase {
    const char* what;
    // A plain function pointer, so a row's lambda must capture nothing. The matrix is built when
    // the loop calls it, not while the table is being filled.
    matrix4 (*make)();
    std::vector<std::pair<int, float>> elements;  // every element not named is 0
};

// Indices are those of OpenGL's column-major array: elements 0 to 3 are the first column, and 12,
// 13 and 14 hold the translation. A generator that wrote rows first would fail on the rotation,
// frustum and translation rows. The tolerance of 1e-5 absorbs rounding in the sines and divisions.
TEST(RglMatrixGenerators, EachGivesTheElementsOpenGLWouldUse)
{
    const ElementCase cases[] = {
        {"rotation about z by 90",
         [] {
             matrix4 m;
             // With cos 90 = 0 and sin 90 = 1, element 1 is sin and element 4 is -sin. This fixes
             // the direction of the turn: x goes to y, and swapping the two signs would turn the
             // other way.
             rglGenRotation(m, vector3(0.0f, 0.0f, 1.0f), 90.0f);
             return m;
         },
         {{0, 0.0f}, {1, 1.0f}, {4, -1.0f}, {5, 0.0f}, {10, 1.0f}, {15, 1.0f}}},
        {"rotation about a long x axis by 180",
         [] {
             matrix4 m;
             // The axis has length 5, so the generator has to normalise it. Used raw, element 0
             // would be 25 * (1 - cos 180) + cos 180 = 49 instead of 1.
             rglGenRotation(m, vector3(5.0f, 0.0f, 0.0f), 180.0f);
             return m;
         },
         {{0, 1.0f}, {5, -1.0f}, {10, -1.0f}, {15, 1.0f}}},
        {"rotation about no axis",
         [] {
             matrix4 m;
             // An axis of length zero cannot be normalised. The expected result is the identity
             // whatever the angle, not a matrix of NaN from dividing by the length.
             rglGenRotation(m, vector3(0.0f, 0.0f, 0.0f), 37.0f);
             return m;
         },
         {{0, 1.0f}, {5, 1.0f}, {10, 1.0f}, {15, 1.0f}}},
        {"frustum (-1, 1, -1, 1, 1, 3)",
         [] {
             matrix4 m;
             // 2n / (r - l) = 2 / 2 = 1, -(f + n) / (f - n) = -4 / 2 = -2 and -2fn / (f - n) = -6
             // / 2 = -3. Element 15 is left out of the row, so it is checked to be 0, as a
             // perspective divide needs.
             rglGenFrustum(m, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 3.0f);
             return m;
         },
         {{0, 1.0f}, {5, 1.0f}, {10, -2.0f}, {11, -1.0f}, {14, -3.0f}}},
        {"off-centre frustum",
         [] {
             matrix4 m;
             // An uneven window fills the third column: (r + l) / (r - l) = 2 / 2 = 1 in element 8
             // and (t + b) / (t - b) = 2 / 4 = 0.5 in element 9. The scales are 4 / 2 = 2 and 4 /
             // 4 = 1, and the depth terms -8 / 4 = -2 and -24 / 4 = -6.
             rglGenFrustum(m, 0.0f, 2.0f, -1.0f, 3.0f, 2.0f, 6.0f);
             return m;
         },
         {{0, 2.0f}, {5, 1.0f}, {8, 1.0f}, {9, 0.5f}, {10, -2.0f}, {11, -1.0f}, {14, -6.0f}}},
        {"perspective of 90 degrees",
         [] {
             matrix4 m;
             // The angle is the full vertical one: half of 90 is 45, and near * tan 45 = 1 gives a
             // frustum from -1 to 1 both ways. Treating it as the half angle would break elements
             // 0 and 5.
             rglGenPerspective(m, 90.0f, 1.0f, 1.0f, 100.0f);
             return m;
         },
         {{0, 1.0f}, {5, 1.0f}, {10, -101.0f / 99.0f}, {11, -1.0f}, {14, -200.0f / 99.0f}}},
        {"the right half of a perspective",
         [] {
             matrix4 m;
             // The window is given in fractions of the full view, as x from 0.5 to 1 and y from 0
             // to 1. The full view spans -2 to 2 by -1 to 1, so the left edge becomes -2 + 4 * 0.5
             // = 0 and the right edge stays 2.
             vector4 window(0.5f, 1.0f, 0.0f, 1.0f);
             rglGenPerspectiveWindow(m, 90.0f, 2.0f, 1.0f, 3.0f, window);
             return m;
         },
         // The frustum (0, 2, -1, 1, 1, 3).
         {{0, 1.0f}, {5, 1.0f}, {8, 1.0f}, {10, -2.0f}, {11, -1.0f}, {14, -3.0f}}},
        {"orthographic",
         [] {
             matrix4 m;
             // The scales are 2 / 4 = 0.5, 2 / 2 = 1 and -2 / (1 - -1) = -1. Elements 12 and 13
             // move the centre (2, 1) to the origin, and element 14 is 0 because the depth range
             // is symmetric.
             rglGenOrthographic(m, 0.0f, 4.0f, 0.0f, 2.0f, -1.0f, 1.0f);
             return m;
         },
         {{0, 0.5f}, {5, 1.0f}, {10, -1.0f}, {12, -1.0f}, {13, -1.0f}, {15, 1.0f}}},
        {"look along +z from (1, 2, 3)",
         [] {
             matrix4 m;
             // Looking along +z with y up leaves the rotation as the identity here, so the
             // translation is plainly the negated eye position.
             rglGenLookAt(m, vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 2.0f, 4.0f), vector3(0.0f, 1.0f, 0.0f));
             return m;
         },
         {{0, 1.0f}, {5, 1.0f}, {10, 1.0f}, {12, -1.0f}, {13, -2.0f}, {14, -3.0f}, {15, 1.0f}}},
        {"look along -z from (1, 0, 0): the translation is not rotated",
         [] {
             matrix4 m;
             // The half turn about y negates elements 0 and 10. Element 12 is still -1, the
             // negated eye; had the translation been put through the rotation it would be +1. The
             // row above cannot tell the two apart, since its rotation is the identity.
             rglGenLookAt(m, vector3(1.0f, 0.0f, 0.0f), vector3(1.0f, 0.0f, -1.0f), vector3(0.0f, 1.0f, 0.0f));
             return m;
         },
         {{0, -1.0f}, {5, 1.0f}, {10, -1.0f}, {12, -1.0f}, {15, 1.0f}}},
        {"identity",
         [] {
             // Filled with nines so that an element the generator fails to write shows up. The
             // returned matrix is what gets checked, which also covers the return value.
             matrix4 m(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
             return rglGenIdentity(m);
         },
         {{0, 1.0f}, {5, 1.0f}, {10, 1.0f}, {15, 1.0f}}},
    };
    for (const ElementCase& c : cases) {
        const matrix4 m = c.make();
        // Starting from zeros makes the check cover all sixteen elements: a stray value in an
        // element that the row does not list fails as well.
        float expected[16] = {};
        for (const auto& [index, value] : c.elements)
            expected[index] = value;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m.m[i], expected[i], 1e-5f) << c.what << ", element " << i;
    }
}

TEST(RglMatrixGenerators, AFrustumWithoutDepthIsRefusedAndLeavesTheMatrix)
{
    // This test has no fixture, so it installs the recording itself and drops an error that an
    // earlier test may have left, before it compares error texts.
    RglRecording::Install();
    TakeError();
    // Sixteen different values, so that a partial write before the refusal cannot go unnoticed in
    // the comparison.
    const matrix4 before(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    for (float nearZ : {0.0f, -1.0f}) {
        matrix4 m = before;
        // The error is that of the frustum generator, so the perspective form leaves the check of
        // the near distance to it. Zero and a negative near distance are both refused.
        rglGenPerspective(m, 60.0f, 1.0f, nearZ, 10.0f);
        EXPECT_EQ(m, before) << nearZ;
        EXPECT_EQ(TakeError(), "genFrustum : invalid frustum") << nearZ;
    }
    matrix4 m = before;
    // A near plane of 1 with a far plane of 0 is refused in the same way when the frustum
    // generator is called directly.
    rglGenFrustum(m, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(m, before);
    EXPECT_EQ(TakeError(), "genFrustum : invalid frustum");
}

// The recording OpenGL with the default state made over it: a driver of eight units (held to
// four), every feature usable but the few the machine lacks, and names handed out from 1.
GLuint gNextName = 1;
// The addresses passed to the texture-coordinate call, one entry for each call in order. They are
// kept here because the log holds only numbers as doubles. SetUp empties it.
std::vector<std::vector<const void*>> gPointers;

// Stands in for the driver's integer queries. A name it does not know leaves the output untouched,
// so the caller's own initial value stands. Eight units are reported so that the limit of four in
// the renderer can be seen to act.
void ReportLimits(GLenum name, GLint* out)
{
    if (name == rglgl::MAX_TEXTURE_UNITS_ARB)
        out[0] = 8;
    if (name == rglgl::VIEWPORT) {
        out[0] = 0, out[1] = 0, out[2] = 256, out[3] = 192;
    }
}
// Logs the count and then hands out consecutive names from the counter. None is ever 0, the name
// that means no texture, and none is given twice.
void GenNames(GLsizei count, GLuint* names)
{
    RglRecording::Log().push_back(RglRecording::Call{"glGenTextures", {double(count)}});
    for (GLsizei i = 0; i < count; ++i)
        names[i] = gNextName++;
}
void DeleteNames(GLsizei count, const GLuint* names)
{
    // The count goes first and the names follow, so deleting two names reads {2, a, b} in the log.
    // This lets a test check which names were passed as well as how many.
    std::vector<double> args{double(count)};
    for (GLsizei i = 0; i < count; ++i)
        args.push_back(names[i]);
    RglRecording::Log().push_back(RglRecording::Call{"glDeleteTextures", args});
}
void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // The address is kept out of the log entry and pushed apart, so a test can compare the numbers
    // by CallsOf and the addresses by position in gPointers.
    RglRecording::Log().push_back(RglRecording::Call{"glTexCoordPointer", {double(size), double(type), double(stride)}});
    gPointers.push_back({pointer});
}
// Copies the four components into the log at the time of the call. The pointer itself would say
// nothing about the colour and might point at memory that changes later.
void ColourFour(const GLfloat* colour)
{
    RglRecording::Log().push_back(
        RglRecording::Call{"glColor4fv", {colour[0], colour[1], colour[2], colour[3]}});
}

// Common ground for the tests that need a renderer state. The state, the feature flags and the
// function table are global, so they have to be rebuilt before each test; a test may switch
// features off or write to the state without restoring either.
class RglFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters. Installing comes first, since the replacements below have to override
        // its entries; the limits and flags must stand before the default state is made over them;
        // the error and the log are emptied last, so that each test sees only its own calls.
        RglRecording::Install();
        rglGL.glGetIntegerv = ReportLimits;
        rglGL.glGenTextures = GenNames;
        rglGL.glDeleteTextures = DeleteNames;
        rglGL.glTexCoordPointer = TexCoordPointer;
        rglGL.glColor4fv = ColourFour;
        gPointers.clear();
        // Both tables are filled, then the exceptions are switched off in the first alone. Tests
        // that need a missing feature clear its flag themselves.
        for (int flag = 0; flag < int(eCanCount); ++flag)
            rglCan[flag] = rglNotEmulated[flag] = true;
        rglCan[eCanMultisample] = rglCan[eCanArrayRange] = false;
        rglCan[eCanRegisterCombiner] = rglCan[eCanRegisterCombiner2] = false;
        rglSetDefaultState();
        TakeError();
        RglRecording::Log().clear();
    }
    void TearDown() override
    {
        // A fatal assertion can leave a test between setting this flag and clearing it. While it
        // is set the setters are forced and mostly bypass the cache, so it and the forced unit are
        // ended here in all cases.
        rglState.inList = false;
        rglEndForcedUnit();
    }
    static void Clear() { RglRecording::Log().clear(); }
    // Counts the logged calls under all names, so comparing it with 0 proves that nothing at all
    // was sent, not merely that one call is absent.
    static size_t Sent() { return RglRecording::Log().size(); }
};

TEST_F(RglFamily, TheMatrixModeIsCachedEvenWhenItIsNoModeAndTheMatrixReadIsTheCachedModes)
{
    // The setter returns the mode that was set before. Model-view is the default, so asking for it
    // again is answered from the cache and sends nothing.
    EXPECT_EQ(rglSetMatrixMode(modelviewMatrix), modelviewMatrix);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(rglSetMatrixMode(projectionMatrix), modelviewMatrix);
    EXPECT_EQ(CallsOf("glMatrixMode"), (Calls{{double(rglgl::PROJECTION)}}));
    matrix4 out;
    rglGetMatrix(out);
    EXPECT_EQ(CallsOf("glGetFloatv"), (Calls{{double(0x0BA7), 0}}));

    Clear();
    // 0x1FF is no mode. The call falls back to model-view for OpenGL, yet the cache keeps the
    // value as asked. The repeat further down therefore matches the cache and sends nothing, and
    // the count of calls stays 1.
    EXPECT_EQ(rglSetMatrixMode(MatrixMode(0x1FF)), projectionMatrix);
    EXPECT_EQ(TakeError(), "mapMatrixMode : unsupported mode");
    EXPECT_EQ(CallsOf("glMatrixMode"), (Calls{{double(rglgl::MODELVIEW)}}));
    EXPECT_EQ(rglGetMatrixMode(), MatrixMode(0x1FF));
    rglSetMatrixMode(MatrixMode(0x1FF));
    EXPECT_EQ(CallsOf("glMatrixMode").size(), 1u);
    rglGetMatrix(out);
    EXPECT_EQ(TakeError(), "mapMatrix : unsupported mode");
    // Reading the matrix maps the cached mode a second time, so the unknown value raises an error
    // of its own and the model-view matrix is what is read.
    EXPECT_EQ(CallsOf("glGetFloatv").back(), (std::vector<double>{double(0x0BA6), 0}));

    // Forced, the request is sent and the cache stays.
    rglState.inList = true;
    // With the list flag set the request goes out, but the cached mode must still be 0x1FF
    // afterwards: commands compiled into a list do not describe the current state.
    rglSetMatrixMode(textureMatrix);
    rglState.inList = false;
    EXPECT_EQ(CallsOf("glMatrixMode").back(), (std::vector<double>{double(rglgl::TEXTURE)}));
    EXPECT_EQ(rglGetMatrixMode(), MatrixMode(0x1FF));
}

TEST_F(RglFamily, TheViewportIsAlwaysSentAndReadBackIntoTheGivenPointersOnly)
{
    rglSetViewport(1, 2, 30, 40);
    // An identical second request is sent on purpose, as there is no comparison with the stored
    // viewport. Both calls have to appear in the log.
    rglSetViewport(1, 2, 30, 40);
    EXPECT_EQ(CallsOf("glViewport"), (Calls{{1, 2, 30, 40}, {1, 2, 30, 40}}));
    int x = -1, height = -1;
    rglGetViewport(&x, nullptr, nullptr, &height);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(height, 40);
}

TEST_F(RglFamily, TheMultiplyInFormsForwardWithTheDerivedValues)
{
    // The half height is 1 * tan 45 = 1 and the half width is that times the aspect of 2, giving
    // -2, 2, -1, 1. The loop compares with a tolerance because the tangent is not exact.
    rglMultPerspective(90.0f, 2.0f, 1.0f, 10.0f);
    ASSERT_EQ(CallsOf("glFrustum").size(), 1u);
    const std::vector<double> frustum = CallsOf("glFrustum")[0];
    const double expected[] = {-2, 2, -1, 1, 1, 10};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(frustum[size_t(i)], expected[i], 1e-5) << i;
    rglMultOrthographic2D(0, 256, 0, 192);
    EXPECT_EQ(CallsOf("glOrtho"), (Calls{{0, 256, 0, 192, -1, 1}}));
    // The rotation goes out as one matrix and the eye as a separate negated translation, so the
    // two calls together stand for the view. The generated form above puts both into one matrix
    // without rotating the translation.
    rglMultLookAt(vector3(1, 2, 3), vector3(1, 2, 2), vector3(0, 1, 0));
    EXPECT_EQ(CallsOf("glMultMatrixf").size(), 1u);
    EXPECT_EQ(CallsOf("glTranslatef"), (Calls{{-1, -2, -3}}));
}

// ---- S3TC, widening and the quality levels --------------------------------------------------------

struct S3TCCase {
    const char* what;
    TextureFormat format;
    std::vector<uint8_t> block;
    int texel;  // index in the 4 x 4 block
    uint8_t rgba[4];
    // Set on the rows that test an alpha value alone. Their colour bytes in the expected texel are
    // fillers and are not compared.
    bool alphaOnly;
};

// Lays out one colour block: two 5-6-5 colours and then 32 bits of indices, low byte first
// throughout. Texel i, counted as 4y + x, uses bits 2i and 2i + 1, so 1 << 18 gives index 1 to
// texel 9, which is (1, 2).
std::vector<uint8_t> Dxt1(uint16_t c0, uint16_t c1, uint32_t indices)
{
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), uint8_t(indices), uint8_t(indices >> 8),
            uint8_t(indices >> 16), uint8_t(indices >> 24)};
}
// Puts the eight alpha bytes ahead of the colour block, the order that DXT3 and DXT5 use. The
// alpha bytes are taken by value because they are extended into the result.
std::vector<uint8_t> WithAlpha(std::vector<uint8_t> alpha, const std::vector<uint8_t>& colour)
{
    alpha.insert(alpha.end(), colour.begin(), colour.end());
    return alpha;
}

TEST(RglS3TC, HandMadeBlocksDecodeToTheirTexels)
{
    // The first colour is the larger, which in DXT1 selects the four-colour form with two blends
    // at thirds. Index 0 throughout means plain colour 0.
    const std::vector<uint8_t> whiteBlack = Dxt1(0xFFFF, 0x0000, 0);
    // The first colour is the smaller, which in DXT1 selects the three-colour form, where index 3
    // is transparent. In DXT3 and DXT5 the same bytes must still decode as four colours, and the
    // rows below use the block both ways.
    const std::vector<uint8_t> blackWhite3 = Dxt1(0x0000, 0xFFFF, 0xFFFFFFFF);
    // Channels widen by shifting: 31 << 3 = 248 and 63 << 2 = 252, so white is not 255. At two
    // thirds red is 2 * (248 / 3) = 2 * 82 = 164, with the third cut off first; 2 * 248 / 3 would
    // give 165. DXT5 alpha rounds instead: 6 * 255 / 7 = 218.57 becomes 219. A DXT3 nibble moves
    // up by four bits, so F becomes 0xF0.
    const S3TCCase cases[] = {
        {"DXT1 colour0 everywhere", cdxt1, whiteBlack, 5, {248, 252, 248, 255}, false},
        {"DXT1 index 3 of the three-colour form is transparent black", cdxt1, blackWhite3, 15, {0, 0, 0, 0}, false},
        {"DXT1 index 2 of the three-colour form is the average", cdxt1, Dxt1(0x0000, 0xFFFF, 0xAAAAAAAA), 0,
         {124, 126, 124, 255}, false},
        {"DXT1 index 2 of the four-colour form", cdxt1, Dxt1(0xFFFF, 0x0000, 0xAAAAAAAA), 9, {164, 168, 164, 255},
         false},
        {"DXT1 index at bit 2x + 8y", cdxt1, Dxt1(0xF800, 0x001F, 0x1u << 18), 9, {0, 0, 248, 255}, false},
        {"DXT5 colour index 3 keeps the four-colour form", cdxt5,
         WithAlpha({255, 255, 0, 0, 0, 0, 0, 0}, blackWhite3), 7, {164, 168, 164, 255}, false},
        {"DXT5 alpha index 1", cdxt5, WithAlpha({255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24}, whiteBlack), 10,
         {0, 0, 0, 0}, true},
        {"DXT5 alpha index 2", cdxt5, WithAlpha({255, 0, 0x92, 0x24, 0x49, 0x92, 0x24, 0x49}, whiteBlack), 3,
         {0, 0, 0, 219}, true},
        {"DXT5 alpha 6 of the five-step form is 0", cdxt5,
         WithAlpha({10, 200, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB}, whiteBlack), 0, {0, 0, 0, 0}, true},
        {"DXT5 alpha 7 of the five-step form is 255", cdxt5,
         WithAlpha({10, 200, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, whiteBlack), 15, {0, 0, 0, 255}, true},
        {"DXT3 the low nibble of byte 0 is texel (0, 0)", cdxt3, WithAlpha({0x0F, 0, 0, 0, 0, 0, 0, 0}, whiteBlack),
         0, {248, 252, 248, 0xF0}, false},
        {"DXT3 texel (1, 0) takes the high nibble", cdxt3, WithAlpha({0x0F, 0, 0, 0, 0, 0, 0, 0}, whiteBlack), 1,
         {248, 252, 248, 0}, false},
        {"DXT3 the last texel takes the top nibble", cdxt3, WithAlpha({0, 0, 0, 0, 0, 0, 0, 0x70}, blackWhite3), 15,
         {164, 168, 164, 0x70}, false},
    };
    for (const S3TCCase& c : cases) {
        uint8_t out[16][4];
        // The fill value differs from the expected bytes, so a texel the decoder leaves unwritten
        // fails the comparison and cannot pass on old memory.
        std::memset(out, 0xCD, sizeof out);
        ASSERT_TRUE(rglDecodeS3TC(c.format, 4, 4, c.block.data(), &out[0][0])) << c.what;
        const std::vector<uint8_t> got(out[c.texel], out[c.texel] + 4);
        if (c.alphaOnly)
            EXPECT_EQ(got[3], c.rgba[3]) << c.what;
        else
            EXPECT_EQ(got, std::vector<uint8_t>(c.rgba, c.rgba + 4)) << c.what;
    }
    uint8_t out[64];
    // A format that is not compressed and a null source are both refused with false, so a caller
    // has to look at the result before using the output.
    EXPECT_FALSE(rglDecodeS3TC(rgba32, 4, 4, whiteBlack.data(), out));
    EXPECT_FALSE(rglDecodeS3TC(cdxt1, 4, 4, nullptr, out));
}

TEST(RglS3TC, SizesThatAreNotMultiplesOfFourTakePartialBlocksAndClipTheirTexels)
{
    // A 6 x 6 DXT1 image: 2 x 2 blocks, each one colour (red, green, blue, white).
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint8_t> image;
    for (uint16_t colour : colours) {
        // The second colour is 0 and the indices are all 0, so each block is one flat colour and a
        // texel tells which block it came from. Blocks are stored row by row: red and green on
        // top, blue and white below.
        const std::vector<uint8_t> block = Dxt1(colour, 0, 0);
        image.insert(image.end(), block.begin(), block.end());
    }
    // Six texels need two blocks each way, so 2 * 2 * 8 = 32 bytes. A plain division, 6 / 4 = 1,
    // would find a single block and read too little.
    ASSERT_EQ(rglS3TCImageSize(cdxt1, 6, 6), image.size());
    // Exactly the texels of the image are written: a guard after them stays.
    std::vector<uint8_t> out(6 * 6 * 4 + 16, 0xEE);
    ASSERT_TRUE(rglDecodeS3TC(cdxt1, 6, 6, image.data(), out.data()));
    // Rows are 6 texels wide, not the 8 that the blocks cover. For the last texel the end index is
    // 4 * 35 + 4 = 144, which is still a valid element only because of the guard bytes.
    auto texel = [&](int x, int y) { return std::vector<uint8_t>(&out[size_t(4 * (6 * y + x))], &out[size_t(4 * (6 * y + x)) + 4]); };
    // One texel from each of the four blocks. (3, 3) is the last corner of the first block, while
    // the others lie in blocks that reach past the image and whose outer two columns or rows are
    // dropped.
    EXPECT_EQ(texel(3, 3), (std::vector<uint8_t>{248, 0, 0, 255}));
    EXPECT_EQ(texel(5, 0), (std::vector<uint8_t>{0, 252, 0, 255}));
    EXPECT_EQ(texel(0, 5), (std::vector<uint8_t>{0, 0, 248, 255}));
    EXPECT_EQ(texel(5, 5), (std::vector<uint8_t>{248, 252, 248, 255}));
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 16, out.end()), std::vector<uint8_t>(16, 0xEE));

    // Partial blocks count whole: 2 x 1 still takes 8 bytes and 1 x 1 in DXT5 takes 16. 12 x 12 in
    // DXT5 is 9 blocks of 16, or 144. An uncompressed format and a width of zero both give 0.
    const struct {
        TextureFormat format;
        int width, height;
        size_t bytes;
    } sizes[] = {{cdxt1, 4, 4, 8},   {cdxt1, 2, 1, 8},     {cdxt1, 6, 6, 32},  {cdxt3, 6, 6, 64},
                 {cdxt5, 12, 12, 144}, {cdxt5, 1, 1, 16},  {cdxt1, 256, 128, 16384}, {rgba32, 4, 4, 0},
                 {cdxt1, 0, 4, 0}};
    for (const auto& s : sizes)
        EXPECT_EQ(rglS3TCImageSize(s.format, s.width, s.height), s.bytes) << s.format << " " << s.width;
}

TEST(RglS3TC, SixteenBitTexelsWidenEachChannelTimesSixteen)
{
    const uint16_t in[] = {0xF0A5, 0x0000, 0xFFFF, 0x1234};
    uint8_t out[16];
    // The top nibble is red and the lowest is alpha: 0xF0A5 becomes F0, 00, A0, 50. Multiplying by
    // 16 leaves the low bits clear, so full intensity is 0xF0 and not the 0xFF that a factor of 17
    // would give.
    rglRGBA16ToRGBA(in, 4, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16),
              (std::vector<uint8_t>{0xF0, 0x00, 0xA0, 0x50, 0, 0, 0, 0, 0xF0, 0xF0, 0xF0, 0xF0, 0x10, 0x20, 0x30, 0x40}));
}

TEST_F(RglFamily, UploadQualityChoosesTheLevelAndTheBitsEachFormatReports)
{
    // The rows pin the borders of the quality levels: for rgba32, 0.29 gives 8 bits, 0.3 already
    // 16 and 0.7 already 32. Not-a-number ends at the highest level. The compressed formats report
    // 4 or 8 bits per texel from their block size, so the quality does not change them.
    const struct {
        TextureFormat format;
        float quality;
        unsigned bits;
    } cases[] = {
        {rgba32, 1.0f, 32},         {rgba32, 0.5f, 16},        {rgba32, 0.29f, 8},        {rgba32, 0.3f, 16},
        {rgba32, 0.7f, 32},         {rgba32, std::numeric_limits<float>::quiet_NaN(), 32},
        {rgba16, 1.0f, 16},         {rgba16, 0.0f, 8},         {rgb24, 1.0f, 24},         {rgb24, 0.5f, 16},
        {luminance, 0.1f, 4},       {luminance, 0.9f, 8},      {alpha, 0.2f, 4},          {luminanceAlpha, 0.5f, 8},
        {luminanceAlpha, 1.0f, 16}, {cdxt1, 0.0f, 4},          {cdxt3, 1.0f, 8},          {cdxt5, 0.5f, 8},
    };
    for (const auto& c : cases) {
        const float previous = rglGetTextureQuality();
        const float returned = rglSetTextureQuality(c.quality);
        // The setter returns the previous quality. After the not-a-number row an ordinary
        // comparison is false even for the same value, hence the second test.
        EXPECT_TRUE(returned == previous || (std::isnan(returned) && std::isnan(previous)));
        // Starts at a value that no format reports, so the check also shows that the call wrote to
        // it.
        unsigned bits = 99;
        EXPECT_TRUE(rglSetTextureData(c.format, 0, 4, 4, 1, nullptr, bits)) << c.format;
        EXPECT_EQ(bits, c.bits) << c.format << " at " << c.quality;
    }
    // A null image only reports.
    EXPECT_EQ(Sent(), 0u);
    // Without the driver's support a compressed image has to be decoded, and 16 bits is then
    // reported for all three formats in place of their block rates.
    rglCan[eCanDxtcTexture] = false;
    for (TextureFormat compressed : {cdxt1, cdxt3, cdxt5}) {
        unsigned bits = 0;
        rglSetTextureData(compressed, 0, 4, 4, 1, nullptr, bits);
        EXPECT_EQ(bits, 16u) << compressed;
    }
    // Held as numbers because 0x40D has no named format. A refusal returns false, sets the bits to
    // 0 and names the error, and it comes before OpenGL is called although an image was given.
    for (uint32_t refused : {uint32_t(rgb16), uint32_t(depth32), uint32_t(depth24), uint32_t(depth16), 0x40Du}) {
        unsigned bits = 99;
        const uint8_t texel[4] = {};
        EXPECT_FALSE(rglSetTextureData(TextureFormat(refused), 0, 1, 1, 1, texel, bits)) << refused;
        EXPECT_EQ(bits, 0u) << refused;
        EXPECT_EQ(TakeError(), "setTexture : unsupported format") << refused;
    }
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(RglFamily, UploadsGoToTheCallOfTheUnitsTargetInTheFormatOfTheirLevel)
{
    constexpr double TEXTURE_2D = 0x0DE1, RGBA = 0x1908, UNSIGNED_BYTE = 0x1401;
    // 144 zero bytes serve all the uploads here. The largest need is the 6 x 6 image in four bytes
    // per texel; the compressed 6 x 6 images read 32 or 64 bytes of it.
    const uint8_t image[6 * 6 * 4] = {};
    unsigned bits = 0;
    // The middle quality level selects a smaller internal format for the same source: the pixels
    // still go up as bytes in RGB and only the format asked of the driver changes.
    rglSetTextureQuality(0.5f);
    rglSetTextureData(rgb24, 2, 6, 6, 1, image, bits);
    EXPECT_EQ(CallsOf("glTexImage2D"), (Calls{{TEXTURE_2D, 2, double(0x8050), 6, 6, 0, double(0x1907), UNSIGNED_BYTE, 0}}));

    // Compressed by the driver: ceil(w / 4) x ceil(h / 4) blocks.
    Clear();
    // 6 x 6 rounds up to 2 x 2 blocks of 8 bytes, which gives the image size of 32 in the call.
    // The width and height stay 6, since OpenGL wants the size in texels.
    rglSetTextureData(cdxt1, 1, 6, 6, 1, image, bits);
    EXPECT_EQ(CallsOf("glCompressedTexImage2DARB"), (Calls{{TEXTURE_2D, 1, double(0x83F1), 6, 6, 0, 32, 0}}));
    EXPECT_EQ(bits, 4u);

    // Decoded here: an RGBA image at the level's precision, reported as 16 bits.
    Clear();
    rglCan[eCanDxtcTexture] = false;
    rglSetTextureQuality(1.0f);
    // With the feature off, the DXT3 blocks pass through the software decoder and go up as an
    // ordinary RGBA image. No compressed call may appear, as the driver is said not to take one.
    rglSetTextureData(cdxt3, 0, 6, 6, 1, image, bits);
    EXPECT_EQ(CallsOf("glTexImage2D"), (Calls{{TEXTURE_2D, 0, double(0x8058), 6, 6, 0, RGBA, UNSIGNED_BYTE, 0}}));
    EXPECT_TRUE(CallsOf("glCompressedTexImage2DARB").empty());
    EXPECT_EQ(bits, 16u);

    // 16-bit texels: as they are with packed pixels, widened to bytes without.
    Clear();
    rglSetTextureData(rgba16, 0, 2, 2, 1, image, bits);
    EXPECT_EQ(CallsOf("glTexImage2D"), (Calls{{TEXTURE_2D, 0, double(0x8056), 2, 2, 0, RGBA, double(0x8033), 0}}));
    Clear();
    // Taking packed pixels away changes only the pixel type of the upload, from the packed one to
    // bytes. The internal format stays the same, so the texture keeps its precision.
    rglCan[eCanPackPixels] = false;
    rglSetTextureData(rgba16, 0, 2, 2, 1, image, bits);
    EXPECT_EQ(CallsOf("glTexImage2D"), (Calls{{TEXTURE_2D, 0, double(0x8056), 2, 2, 0, RGBA, UNSIGNED_BYTE, 0}}));
    Clear();
    rglSetTextureTarget(texture3DTarget);
    // The feature for packed pixels is still off here. Widening 16-bit texels is refused for a 3D
    // target: the call returns false with an error, but the bits were already set to 16, so the
    // bits alone do not show success.
    EXPECT_TRUE(rglSetTextureData(rgba16, 0, 2, 2, 2, image, bits) == false);
    EXPECT_EQ(bits, 16u);
    EXPECT_EQ(TakeError(), "setTexture : invalid settings");
    // The same target takes rgba32 with its depth of 2 through the 3D call. The check for an empty
    // 2D list proves that neither this nor the refused upload fell back to the 2D one.
    rglSetTextureData(rgba32, 0, 2, 2, 2, image, bits);
    EXPECT_EQ(CallsOf("glTexImage3D"), (Calls{{double(0x806F), 0, double(0x8058), 2, 2, 2, 0, RGBA, UNSIGNED_BYTE, 0}}));
    EXPECT_TRUE(CallsOf("glTexImage2D").empty());

    // A cube face uploads to the face.
    Clear();
    rglSetTextureTarget(textureCubeNegY);
    rglSetTextureData(luminance, 0, 2, 2, 1, image, bits);
    EXPECT_EQ(CallsOf("glTexImage2D"),
              (Calls{{double(0x8518), 0, double(0x8040), 2, 2, 0, double(0x1909), UNSIGNED_BYTE, 0}}));
}

TEST_F(RglFamily, SubImagesTakeFiveFormatsAndCopiesTheFrameBuffersFormats)
{
    unsigned bits = 77;
    // A null image is turned down before anything is written: the bits keep their 77 and no call
    // is made. For a format that is refused, further down, the bits become 0 instead.
    EXPECT_FALSE(rglSetSubTextureData(rgba32, 0, 1, 1, 0, 2, 2, 1, nullptr, bits));
    EXPECT_EQ(bits, 77u);
    EXPECT_EQ(Sent(), 0u);
    const uint8_t texels[16] = {};
    const struct {
        TextureFormat format;
        double pixels;
    } taken[] = {{rgba32, 0x1908}, {rgb24, 0x1907}, {luminance, 0x1909}, {alpha, 0x1906}, {luminanceAlpha, 0x190A}};
    for (const auto& t : taken) {
        Clear();
        bits = 77;
        EXPECT_TRUE(rglSetSubTextureData(t.format, 1, 2, 3, 0, 2, 2, 1, texels, bits));
        // A successful partial update also sets the bits to 0. The size of the texture was settled
        // by its full upload, so a caller must not add this value to a total.
        EXPECT_EQ(bits, 0u);
        EXPECT_EQ(CallsOf("glTexSubImage2D"), (Calls{{double(0x0DE1), 1, 2, 3, 2, 2, t.pixels, double(0x1401), 0}}));
    }
    for (TextureFormat refused : {rgba16, cdxt1, depth16}) {
        bits = 77;
        EXPECT_FALSE(rglSetSubTextureData(refused, 0, 0, 0, 0, 2, 2, 1, texels, bits));
        EXPECT_EQ(bits, 0u);
        EXPECT_EQ(TakeError(), "setSubTexture : unsupported format");
    }
    Clear();
    // Of the two full copies only the depth one reaches OpenGL; rgb24 is refused with an error.
    // The partial copy takes the same rgb24 without complaint, as its call carries no internal
    // format.
    rglCopyTextureData(depth24, 0, 64, 32);
    rglCopyTextureData(rgb24, 0, 64, 32);
    EXPECT_EQ(TakeError(), "setTexture : unsupported format");
    rglCopySubTextureData(rgb24, 1, 4, 5, 8, 8);
    EXPECT_EQ(CallsOf("glCopyTexImage2D"), (Calls{{double(0x0DE1), 0, double(0x81A6), 0, 0, 64, 32, 0}}));
    EXPECT_EQ(CallsOf("glCopyTexSubImage2D"), (Calls{{double(0x0DE1), 1, 4, 5, 0, 0, 8, 8}}));
}

// ---- Texture units, names and parameters ----------------------------------------------------------

TEST_F(RglFamily, UnitsAreHeldToFourAndWithoutMultitexturingAreUnitZero)
{
    EXPECT_EQ(rglGetNumTextureUnits(), 4u);
    rglSetTextureUnit(3);
    rglSetTextureUnit(3);
    EXPECT_EQ(CallsOf("glActiveTextureARB"), (Calls{{double(rglgl::TEXTURE0_ARB + 3)}}));
    // 4 is the first refused index and 7 one that the driver itself would accept. A refusal leaves
    // unit 3 active, and the loop checks this after each try.
    for (unsigned tooHigh : {4u, 7u, 100u}) {
        rglSetTextureUnit(tooHigh);
        EXPECT_EQ(TakeError(), "setTextureUnit : texture unit too high") << tooHigh;
        EXPECT_EQ(rglGetTextureUnit(), 3u);
    }
    rglCan[eCanMultiTexture] = false;
    Clear();
    // Without multitexturing the request for unit 2 quietly becomes unit 0: no call and no error,
    // so code written for several units still runs on the single one.
    rglSetTextureUnit(2);
    EXPECT_EQ(rglGetTextureUnit(), 0u);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(RglFamily, BindsAreCachedPerUnitAndADeletedNameLeavesItsUnits)
{
    unsigned names[2] = {};
    rglGenTextures(2, names);
    rglBindTexture(names[0]);
    rglBindTexture(names[0]);
    EXPECT_EQ(CallsOf("glBindTexture").size(), 1u);
    // The cache is per unit: another target on the same unit does not send again.
    rglSetTextureTarget(textureCubeTarget);
    rglBindTexture(names[0]);
    EXPECT_EQ(CallsOf("glBindTexture").size(), 1u);
    rglSetTextureTarget(texture2DTarget);
    // Binding to a named unit switches to it and stays there, so unit 2 is active afterwards. The
    // repeat is cached, which brings the total to two binds: one on unit 0 and one on unit 2.
    rglBindTextureToTextureUnit(2, names[0]);
    rglBindTextureToTextureUnit(2, names[0]);
    EXPECT_EQ(CallsOf("glBindTexture").size(), 2u);
    EXPECT_EQ(rglGetTextureUnit(), 2u);

    // Deleting takes the name out of both units that held it, 0 and 2. Were the cache to keep it,
    // a new texture given the same name would look bound already and its bind would be skipped.
    rglDelTextures(1, names);
    EXPECT_EQ(rglState.boundTexture[0], 0u);
    EXPECT_EQ(rglState.boundTexture[2], 0u);
    rglBindTexture(names[1]);
    EXPECT_EQ(CallsOf("glBindTexture").size(), 3u);
    // An unknown name is still deleted by OpenGL and reported.
    Clear();
    // The first name has already been deleted and the second is still known. The whole list goes
    // to OpenGL in one call, the missing one is reported, and the known one is still cleared from
    // unit 2, where it was bound.
    unsigned unknown[2] = {names[0], names[1]};
    rglDelTextures(2, unknown);
    EXPECT_EQ(CallsOf("glDeleteTextures"), (Calls{{2, double(names[0]), double(names[1])}}));
    EXPECT_EQ(TakeError(), "delTextures : couldn't find texture");
    EXPECT_EQ(rglState.boundTexture[2], 0u);
}

TEST_F(RglFamily, ParametersActOnTheBoundTexturesEntryAndNameZeroTakesNone)
{
    constexpr double TEXTURE_2D = 0x0DE1;
    // No texture is bound yet, so there is no entry to compare with or to change. The three
    // setters do nothing and send nothing, not even on the default texture.
    rglSetTextureFilter(linearFilter, linearFilter);
    rglSetTextureWrap(clampWrap, clampWrap, clampWrap);
    rglSetTextureAnisotropy(2);
    EXPECT_EQ(Sent(), 0u);

    unsigned name = 0;
    rglGenTextures(1, &name);
    // The generated name has its entry in the parameters' map, with the defaults.
    const auto entry = rglTextureParams().lower_bound(name);
    // lower_bound gives the first key that is not less than the name, so the key must be compared
    // as well. The assertion is fatal because the lines below read through the iterator.
    ASSERT_TRUE(entry != rglTextureParams().end() && entry->first == name);
    EXPECT_EQ(entry->second.minFilter, uint32_t(nearestMipmapLinearFilter));
    EXPECT_EQ(entry->second.magFilter, uint32_t(linearFilter));
    EXPECT_EQ(entry->second.anisotropy, 0u);
    EXPECT_EQ(entry->second.wrapS, uint32_t(repeatWrap));
    EXPECT_EQ(entry->second.wrapT, uint32_t(repeatWrap));
    EXPECT_EQ(entry->second.wrapR, uint32_t(clampToEdgeWrap));
    rglBindTexture(name);
    Clear();
    // A new texture starts with repeat S and T and an edge-clamped R.
    rglSetTextureWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);
    // Three wraps were asked for and two are sent, since R already stands at the edge clamp. The
    // comparison is made for each direction by itself.
    EXPECT_EQ(CallsOf("glTexParameteri"),
              (Calls{{TEXTURE_2D, double(0x2802), double(0x812F)}, {TEXTURE_2D, double(0x2803), double(0x812F)}}));
    Clear();
    // It starts with the trilinear-nearest minification and linear magnification.
    rglSetTextureFilter(nearestMipmapLinearFilter, linearFilter);
    EXPECT_EQ(Sent(), 0u);
    rglSetTextureFilter(linearMipmapLinearFilter, nearestFilter);
    EXPECT_EQ(CallsOf("glTexParameteri"),
              (Calls{{TEXTURE_2D, double(0x2801), double(0x2703)}, {TEXTURE_2D, double(0x2800), double(0x2600)}}));
    Clear();
    // Level 4 arrives at OpenGL as 16, and the repeat is cached. With the feature taken away even
    // a new level sends nothing, so the count below remains 1.
    rglSetTextureAnisotropy(4);
    rglSetTextureAnisotropy(4);
    EXPECT_EQ(CallsOf("glTexParameterf"), (Calls{{TEXTURE_2D, double(0x84FE), 16}}));
    rglCan[eCanAnisotropic] = false;
    rglSetTextureAnisotropy(1);
    EXPECT_EQ(CallsOf("glTexParameterf").size(), 1u);
    // R only with 3D textures.
    Clear();
    rglCan[eCanTexture3D] = false;
    // S and T both change from edge clamp to repeat and are sent. R changes as well but is held
    // back without 3D textures, so there are two calls and not three.
    rglSetTextureWrap(repeatWrap, repeatWrap, repeatWrap);
    EXPECT_EQ(CallsOf("glTexParameteri").size(), 2u);
    // Without edge clamping the edge clamp is the plain clamp.
    Clear();
    rglCan[eCanClampToEdge] = false;
    // Only S differs from what is cached, hence the single call. Its value is the plain clamp, put
    // in for the edge clamp that the driver is said to lack.
    rglSetTextureWrap(clampToEdgeWrap, repeatWrap, repeatWrap);
    EXPECT_EQ(CallsOf("glTexParameteri"), (Calls{{TEXTURE_2D, double(0x2802), double(0x2900)}}));
}

TEST_F(RglFamily, ForcedSettersSendEqualValuesAndOnlyModeAndCombineColourAreKept)
{
    unsigned name = 0;
    rglGenTextures(1, &name);
    rglBindTexture(name);
    rglSetTextureUnit(1);
    Clear();
    // From here the setters are forced: values equal to the cached ones go out too, such as the
    // bind of 0 on unit 1, the clear depth and the unchanged fog. The unit chosen inside is for
    // the sent calls alone and must not move the cached one.
    rglState.inList = true;
    rglBindTexture(0);
    rglSetTextureUnitMode(replaceMode);
    rglSetTextureUnitMode(decalMode);
    rglSetCombineColour(vector4(0.5f, 0.5f, 0.5f, 1.0f));
    rglSetTextureUnit(0);
    rglBindTexture(name);
    rglSetTexgenMode(0, eyeLinearGen);
    rglSetLight(2, false);
    rglSetClearDepth(1.0f);
    rglSetFog(rglGetFog());
    rglState.inList = false;
    // Ends the forced choice of unit 0, so that the checks below and later calls work with the
    // cached unit, which is still 1.
    rglEndForcedUnit();
    EXPECT_EQ(CallsOf("glBindTexture").size(), 2u);
    EXPECT_EQ(CallsOf("glTexEnvi").size(), 2u);
    EXPECT_EQ(CallsOf("glTexEnvfv").size(), 1u);
    EXPECT_EQ(CallsOf("glTexGeni").size(), 1u);
    EXPECT_EQ(CallsOf("glDisable"), (Calls{{double(rglgl::LIGHT0 + 2)}}));
    EXPECT_EQ(CallsOf("glClearDepth").size(), 1u);
    EXPECT_EQ(CallsOf("glFogi").size(), 1u);
    // The unit whose values were sent is the one they are kept for.
    EXPECT_EQ(rglState.textureMode[1], decalMode);
    EXPECT_TRUE(rglSameColour(rglState.combineColour[1], vector4(0.5f, 0.5f, 0.5f, 1.0f)));
    EXPECT_EQ(rglState.textureMode[0], modulateMode);
    // The binds sent while forced left the cache alone: unit 0 still holds the name bound before
    // and unit 1 still holds none.
    EXPECT_EQ(rglState.boundTexture[0], name);
    EXPECT_EQ(rglState.boundTexture[1], 0u);
    EXPECT_EQ(rglState.activeTextureUnit, 1);
    EXPECT_EQ(rglState.texgenMode[1][0], noneGen);
}

TEST_F(RglFamily, ModesMapByTheirFeaturesAndUnknownOnesFallBackToModulate)
{
    // eCanCount in the feature column means that the mode needs none. The add and combine modes
    // appear twice, with their feature and without it, and fall back to modulate without an error
    // in the second case.
    const struct {
        uint32_t mode;
        eCan feature;
        bool usable;
        double sent;
        const char* error;
    } cases[] = {
        {replaceMode, eCanCount, true, 0x1E01, ""},    {blendMode, eCanCount, true, 0x0BE2, ""},
        {decalMode, eCanCount, true, 0x2101, ""},      {addMode, eCanAddTexture, true, 0x0104, ""},
        {addMode, eCanAddTexture, false, 0x2100, ""},  {combineMode, eCanCombineTexture, true, 0x8570, ""},
        {combineMode, eCanCombineTexture, false, 0x2100, ""},
        {0x506, eCanCount, true, 0x2100, "mapTextureMode : unsupported mode"},
    };
    for (const auto& c : cases) {
        if (c.feature != eCanCount)
            rglCan[c.feature] = c.usable;
        // Clears the cached mode to a value that no row uses. Otherwise a row whose mode was
        // already cached would send nothing.
        rglState.textureMode[0] = 0;
        Clear();
        rglSetTextureUnitMode(c.mode);
        EXPECT_EQ(CallsOf("glTexEnvi"), (Calls{{double(rglgl::TEXTURE_ENV), double(rglgl::TEXTURE_ENV_MODE), c.sent}}))
            << c.mode;
        // The getter gives back the mode that was asked for, even where modulate was sent in its
        // place. This is why the two add rows must not follow each other without the reset above.
        EXPECT_EQ(rglGetTextureUnitMode(), c.mode);
        EXPECT_EQ(TakeError(), c.error) << c.mode;
        if (c.feature != eCanCount)
            rglCan[c.feature] = true;
    }
}

TEST_F(RglFamily, TexgenBiasCombineAndTheWalkFollowTheirRules)
{
    // Generation is off by default, so the first call changes nothing. Coordinates run from 0 to
    // 3, and 4 is ignored without a call or an error.
    rglSetTexgenMode(0, noneGen);
    rglSetTexgenMode(4, sphereMapGen);
    EXPECT_EQ(Sent(), 0u);
    rglSetTexgenMode(2, reflectionMapGen);
    rglSetTexgenMode(2, reflectionMapGen);
    EXPECT_EQ(CallsOf("glTexGeni"), (Calls{{double(0x2002), double(0x2500), double(0x8512)}}));
    EXPECT_EQ(rglGetTexgenMode(2), reflectionMapGen);
    // The flag chooses which of the two planes is set, and the same vector is sent for each.
    rglSetTexgenPlane(1, true, vector4(1, 0, 0, 0));
    rglSetTexgenPlane(1, false, vector4(1, 0, 0, 0));
    EXPECT_EQ(CallsOf("glTexGenfv"), (Calls{{double(0x2001), double(0x2502), 0}, {double(0x2001), double(0x2501), 0}}));

    // The bias is capped above only.
    rglState.maxTextureBias = 2.0f;
    Clear();
    // Each call returns the previous bias. 5 is held to 2 and sent; 9 is held to 2 too, which
    // equals the cached value, so nothing goes out; -7 has no lower limit and is sent as it is.
    // Three requests make two calls.
    EXPECT_EQ(rglSetTextureBias(5.0f), 0.0f);
    EXPECT_EQ(rglSetTextureBias(9.0f), 2.0f);
    EXPECT_EQ(rglSetTextureBias(-7.0f), 2.0f);
    EXPECT_EQ(CallsOf("glTexEnvf"), (Calls{{double(rglgl::TEXTURE_FILTER_CONTROL_EXT), double(rglgl::TEXTURE_LOD_BIAS_EXT), 2},
                                           {double(rglgl::TEXTURE_FILTER_CONTROL_EXT), double(rglgl::TEXTURE_LOD_BIAS_EXT), -7}}));
    EXPECT_EQ(rglGetTextureBias(0), -7.0f);
    // Without the feature the setter returns 0 instead of the stored -7.
    rglCan[eCanTextureBias] = false;
    EXPECT_EQ(rglSetTextureBias(1.0f), 0.0f);

    Clear();
    // Black with zero alpha is the default, so nothing is sent, not even a switch of unit. The
    // differing colour after it does switch, and unit 2 stays active.
    rglSetCombineColourForTextureUnit(2, vector4(0, 0, 0, 0));
    EXPECT_EQ(Sent(), 0u);
    rglSetCombineColourForTextureUnit(2, vector4(1, 0, 0, 1));
    EXPECT_EQ(rglGetTextureUnit(), 2u);
    EXPECT_TRUE(rglSameColour(rglGetCombineColour(), vector4(1, 0, 0, 1)));
    // The operand number 1 is added to the base of the alpha sources and of the alpha operands, so
    // one call here makes two in the log. The function below then sets the RGB mode as an integer
    // and its scale as a float.
    rglSetCombineSource(0x1906, 1, 0x8576, 0x0302);
    rglSetCombineFunction(0x1907, 0x2100, 2.0f);
    EXPECT_EQ(CallsOf("glTexEnvi"), (Calls{{double(rglgl::TEXTURE_ENV), double(0x8589), double(0x8576)},
                                           {double(rglgl::TEXTURE_ENV), double(0x8599), double(0x0302)},
                                           {double(rglgl::TEXTURE_ENV), double(0x8571), double(0x2100)}}));
    EXPECT_EQ(CallsOf("glTexEnvf"), (Calls{{double(rglgl::TEXTURE_ENV), double(0x8573), 2}}));

    // The walk: 0 on an empty registry, then each name once.
    rglStartupTexture();
    EXPECT_EQ(rglTextureWalk(0), 0u);
    EXPECT_EQ(rglTextureWalk(1), 0u);
    unsigned names[3] = {};
    rglGenTextures(3, names);
    std::vector<unsigned> walked;
    // An argument of 0 starts the walk and 1 moves on, with 0 returned at the end. The names are
    // sorted before they are compared, so the test does not depend on the order of the walk. Going
    // on past the end keeps returning 0.
    for (unsigned name = rglTextureWalk(0); name != 0; name = rglTextureWalk(1))
        walked.push_back(name);
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, std::vector<unsigned>(names, names + 3));
    EXPECT_EQ(rglTextureWalk(1), 0u);
    EXPECT_EQ(rglTextureWalk(2), 0u);
}

TEST_F(RglFamily, TargetsSetTheUnitsBindingAndUploadTargetsWithoutACall)
{
    // A cube face binds to the cube as a whole, 0x8513, but uploads to its own target, so the two
    // values differ for faces. The 2D target comes last, which leaves it set for the refusal
    // checked below.
    const struct {
        uint32_t target;
        uint32_t binding, upload;
    } cases[] = {{texture1DTarget, 0x0DE0, 0x0DE0}, {texture3DTarget, 0x806F, 0x806F},
                 {textureCubeTarget, 0x8513, 0x8513}, {textureCubePosX, 0x8513, 0x8515},
                 {textureCubeNegZ, 0x8513, 0x851A}, {texture2DTarget, 0x0DE1, 0x0DE1}};
    TextureTarget previous = texture2DTarget;
    for (const auto& c : cases) {
        EXPECT_EQ(rglSetTextureTarget(TextureTarget(c.target)), previous);
        EXPECT_EQ(rglState.glTextureTarget[0], c.binding);
        EXPECT_EQ(rglState.glSpecificTextureTarget[0], c.upload);
        previous = TextureTarget(c.target);
    }
    // An unknown target is reported and changes nothing: the call returns the current target and
    // the getter still gives it.
    EXPECT_EQ(rglSetTextureTarget(TextureTarget(0xE0A)), texture2DTarget);
    EXPECT_EQ(TakeError(), "setTextureTarget : unsupported target");
    EXPECT_EQ(rglGetTextureTarget(), texture2DTarget);
    EXPECT_EQ(Sent(), 0u);
}

// ---- Lights, materials, fog and blending ----------------------------------------------------------

TEST_F(RglFamily, LightsSwitchAllAtOnceOrOneByTheCache)
{
    // A negative index addresses all eight lights and sends a call for each. With an index in
    // range, the cache decides whether a call is needed.
    EXPECT_FALSE(rglSetLight(-1, false));
    EXPECT_EQ(CallsOf("glDisable").size(), 8u);
    Clear();
    // Index 8 is one past the last light: it reads as off, and setting it is ignored without a
    // call.
    EXPECT_FALSE(rglSetLight(8, true));
    EXPECT_FALSE(rglGetLight(8));
    EXPECT_EQ(Sent(), 0u);
    // The return value is the state before the call: false the first time, true the second. The
    // repeat sends nothing, so one enable is logged.
    EXPECT_FALSE(rglSetLight(3, true));
    EXPECT_TRUE(rglSetLight(3, true));
    EXPECT_EQ(CallsOf("glEnable"), (Calls{{double(rglgl::LIGHT0 + 3)}}));
    EXPECT_TRUE(rglSetLight(-2, true));
    for (int light = 0; light < 8; ++light)
        EXPECT_TRUE(rglGetLight(light)) << light;

    Clear();
    rglSetLightProperty(9, diffuseProperty, vector4(1, 1, 1, 1));
    EXPECT_EQ(TakeError(), "setLightProperty : invalid light");
    // Shininess belongs to materials and is refused for a light. The float form has its own list
    // of properties and refuses 4 with the same text. None of the three refusals reaches OpenGL.
    rglSetLightProperty(1, shininessProperty, vector4(1, 1, 1, 1));
    EXPECT_EQ(TakeError(), "setLightProperty : unknown property");
    rglSetLightPropertyf(1, LightProperty(4), 1.0f);
    EXPECT_EQ(TakeError(), "setLightProperty : unknown property");
    EXPECT_EQ(Sent(), 0u);
    rglSetLightPropertyf(1, quadraticAttenuation, 0.5f);
    // Light 8 does not exist, so its position is dropped without a call. Reading the position of
    // light -1 gives a zero vector, not memory before the array.
    rglSetLightPosition(8, vector4(0, 0, 1, 0));
    EXPECT_EQ(CallsOf("glLightf"), (Calls{{double(rglgl::LIGHT0 + 1), double(0x1209), 0.5}}));
    EXPECT_TRUE(CallsOf("glLightfv").empty());
    EXPECT_TRUE(rglSameColour(rglGetLightPosition(-1), vector4(0, 0, 0, 0)));
}

TEST_F(RglFamily, MaterialsAreCachedPerSideWithFrontAndBackInTheFrontEntry)
{
    // Front and back together use entry 0 of the cache, and entry 1 keeps its default white. The
    // getter reads the same entry 0 while this side is selected.
    rglSetMaterialSide(frontandbackSide);
    rglSetMaterialProperty(diffuseProperty, vector4(0.5f, 0.5f, 0.5f, 1.0f));
    rglSetMaterialProperty(diffuseProperty, vector4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(CallsOf("glMaterialfv"), (Calls{{double(rglgl::FRONT_AND_BACK), double(rglgl::DIFFUSE), 0}}));
    EXPECT_TRUE(rglSameColour(rglState.matDiffuse[0], vector4(0.5f, 0.5f, 0.5f, 1.0f)));
    EXPECT_TRUE(rglSameColour(rglState.matDiffuse[1], vector4(1, 1, 1, 1)));
    EXPECT_TRUE(rglSameColour(rglGetMaterialProperty(diffuseProperty), vector4(0.5f, 0.5f, 0.5f, 1.0f)));
    // Shininess compares its first component only.
    rglSetMaterialProperty(shininessProperty, vector4(0.0f, 5.0f, 5.0f, 5.0f));
    EXPECT_TRUE(CallsOf("glMaterialf").empty());
    rglSetMaterialProperty(shininessProperty, vector4(20.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(CallsOf("glMaterialf"), (Calls{{double(rglgl::FRONT_AND_BACK), double(rglgl::SHININESS), 20}}));
    EXPECT_TRUE(rglSameColour(rglGetMaterialProperty(shininessProperty), vector4(20, 0, 0, 0)));

    EXPECT_EQ(rglSetMaterialSide(backSide), frontandbackSide);
    Clear();
    // 6 is no property and is reported. The getter has its own message for an unknown property and
    // returns opaque black.
    rglSetMaterialProperty(6, vector4());
    EXPECT_EQ(TakeError(), "setMaterialProperty : unknown property");
    EXPECT_TRUE(rglSameColour(rglGetMaterialProperty(MaterialProperty(0)), vector4(0, 0, 0, 1)));
    EXPECT_EQ(TakeError(), "getMaterialProperty : unknown property");
    // The unknown side is accepted here and the error comes when a side must be mapped for OpenGL.
    // The property then goes to the front side.
    rglSetMaterialSide(MaterialSide(0xB07));
    rglSetMaterialProperty(emissionProperty, vector4(1, 0, 0, 1));
    EXPECT_EQ(CallsOf("glMaterialfv"), (Calls{{double(rglgl::FRONT), double(rglgl::EMISSION), 0}}));
    EXPECT_EQ(TakeError(), "mapSide : unrecognized side");
    rglSetMaterialSide(frontSide);
}

TEST_F(RglFamily, ClearValuesVertexColourFogAndBlendFollowTheirOwnCacheRules)
{
    rglSetClearDepth(0.5f);
    rglSetClearDepth(0.5f);
    EXPECT_EQ(CallsOf("glClearDepth"), (Calls{{0.5}}));
    // The vertex colour is always sent.
    rglSetVertexColour(vector4(1, 1, 1, 1));
    rglSetVertexColour(vector4(1, 1, 1, 1));
    EXPECT_EQ(CallsOf("glColor4fv").size(), 2u);

    Clear();
    FogParam fog = rglGetFog();
    // Fog is compared as a whole. Changing only the end distance sends all six calls, in the order
    // listed, and the second identical request sends none, which is why the log holds exactly six.
    fog.end = 50.0f;
    rglSetFog(fog);
    rglSetFog(fog);
    const std::vector<std::string> order = {"glFogi", "glFogfv", "glFogf", "glFogf", "glFogf", "glHint"};
    ASSERT_EQ(Sent(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(RglRecording::Log()[i].name, order[i]) << i;
    EXPECT_EQ(CallsOf("glHint"), (Calls{{double(0x0C54), double(0x1100)}}));
    EXPECT_EQ(CallsOf("glFogf")[2], (std::vector<double>{double(rglgl::FOG_END), 50}));
    // An unknown type is reported and linear fog is sent in its place.
    fog.type = 0xD07;
    rglSetFog(fog);
    EXPECT_EQ(TakeError(), "_setFog : invalid fog type");
    EXPECT_EQ(CallsOf("glFogi").back(), (std::vector<double>{double(rglgl::FOG_MODE), double(rglgl::LINEAR)}));

    // Forced, the blend setters re-send the cached pair whatever they are asked.
    Clear();
    rglState.inList = true;
    rglSetSrcBlend(srcalphaBlend);
    rglSetDestBlend(invsrcalphaBlend);
    rglState.inList = false;
    EXPECT_EQ(CallsOf("glBlendFunc"), (Calls{{1, 0}, {1, 0}}));
    EXPECT_EQ(rglGetSrcBlend(), uint32_t(oneBlend));
    // OpenGL takes both factors in one call, so each change sends the pair: the new source with
    // the old destination, then both new ones. The third request equals the cache and sends
    // nothing.
    rglSetSrcBlend(srcalphaBlend);
    rglSetDestBlend(invsrcalphaBlend);
    rglSetDestBlend(invsrcalphaBlend);
    EXPECT_EQ(CallsOf("glBlendFunc"), (Calls{{1, 0}, {1, 0}, {0x0302, 0}, {0x0302, 0x0303}}));
    // A factor that cannot be mapped is reported and goes out as 0, while the source factor in the
    // pair keeps its value.
    rglSetDestBlend(0x30B);
    EXPECT_EQ(TakeError(), "mapBlend : unsupported blend");
    EXPECT_EQ(CallsOf("glBlendFunc").back(), (std::vector<double>{0x0302, 0}));

    Clear();
    uint16_t pixels[4];
    // The number before the buffer is the bits of each component: 16 reads unsigned shorts and 8
    // reads bytes. Four 16-bit values are just enough for the single RGBA pixel. A format that is
    // not known is passed on as 0.
    rglGetPixels(0, 0, 1, 1, rgbaPixels, 16, pixels);
    rglGetPixels(0, 0, 1, 1, depthComponentPixels, 8, pixels);
    rglGetPixels(0, 0, 1, 1, PixelFormat(0xF0B), 8, pixels);
    EXPECT_EQ(CallsOf("glReadPixels"), (Calls{{0, 0, 1, 1, double(0x1908), double(0x1403), 0},
                                              {0, 0, 1, 1, double(0x1902), double(0x1401), 0},
                                              {0, 0, 1, 1, 0, double(0x1401), 0}}));
}

// ---- Vertex buffers -----------------------------------------------------------------------------

TEST(RglVertexLayout, ComponentsAreWholeArraysOneAfterAnother)
{
    // Each component takes its size times the vertex count before the next begins. In the first
    // row ten positions of 16 bytes end at 160, ten colours of 4 at 200 and ten coordinates of 8
    // at 280. In the third, positions end at 32, attribute 6 at 56, attribute 7 at 80 and the
    // coordinates of unit 3 at 96.
    const struct {
        unsigned flags;
        int count;
        int vertexSize, totalSize;
        size_t position, normal, colour, attribute6, attribute7, uv[4];
        size_t uvStride;
    } cases[] = {
        {0x1 | 0x4 | 0x8, 10, 28, 280, 0, 0, 160, 0, 0, {200, 0, 0, 0}, 8},
        {0x1000 | 0x2, 3, 32, 96, 0, 48, 0, 0, 0, {0, 0, 0, 0}, 0},
        {0x800 | 0x2000 | 0x4000 | 0x40, 2, 48, 96, 0, 0, 0, 32, 56, {0, 0, 0, 80}, 8},
        {0x10 | 0x20, 4, 16, 64, 0, 0, 0, 0, 0, {0, 0, 32, 0}, 8},
        {0x0, 5, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        VertexBufferDescriptor d;
        // Filling the descriptor with a pattern first shows any field that the call leaves unset,
        // including the offsets of absent components, which have to be 0.
        std::memset(static_cast<void*>(&d), 0x5A, sizeof d);
        int vertexSize = -1, totalSize = -1;
        EXPECT_TRUE(rglFillVertexBufferDescriptor(c.flags, c.count, vertexSize, totalSize, d));
        EXPECT_EQ(vertexSize, c.vertexSize) << c.flags;
        EXPECT_EQ(totalSize, c.totalSize) << c.flags;
        EXPECT_EQ(d.base, nullptr);
        EXPECT_EQ(d.positionOffset, c.position) << c.flags;
        EXPECT_EQ(d.normalOffset, c.normal) << c.flags;
        EXPECT_EQ(d.colourOffset, c.colour) << c.flags;
        EXPECT_EQ(d.attribute6Offset, c.attribute6) << c.flags;
        EXPECT_EQ(d.attribute7Offset, c.attribute7) << c.flags;
        for (int unit = 0; unit < 4; ++unit)
            EXPECT_EQ(d.uvOffset[unit], c.uv[unit]) << c.flags << " unit " << unit;
        EXPECT_EQ(d.uvStride, c.uvStride) << c.flags;
        // 0x1801 joins three flags for a position, 0x1, 0x800 and 0x1000. Each of them takes 16
        // bytes for a vertex, and other flags give a position stride of 0.
        EXPECT_EQ(d.positionStride, (c.flags & 0x1801) ? 16u : 0u) << c.flags;
        EXPECT_EQ(d.colourStride, (c.flags & 0x4) ? 4u : 0u) << c.flags;
        EXPECT_EQ(d.attribute7Stride, (c.flags & 0x4000) ? 12u : 0u) << c.flags;
        // Absent components point at the start, present ones at their offset.
        EXPECT_EQ(reinterpret_cast<size_t>(d.colour), c.colour) << c.flags;
    }
    VertexBufferDescriptor d;
    int vertexSize = 0, totalSize = 0;
    rglFillVertexBufferDescriptor(0x1 | 0x4 | 0x8, 10, vertexSize, totalSize, d);
    uint8_t memory[280];
    // Moving the base sets the pointers to the base plus their offsets: 160 for the colour and 200
    // for unit 0. The absent unit 3 has offset 0 and so points at the start of the memory.
    rglSetVertexBufferDescriptorBase(d, memory);
    EXPECT_EQ(d.base, memory);
    EXPECT_EQ(d.colour, memory + 160);
    EXPECT_EQ(d.uv[0], memory + 200);
    EXPECT_EQ(d.uv[3], memory);

    // A layout larger than the sizes can say is refused rather than described short.
    EXPECT_FALSE(rglFillVertexBufferDescriptor(0x1 | 0x2, 200000000, vertexSize, totalSize, d));
    EXPECT_EQ(totalSize, 0);
    EXPECT_EQ(rglCreateVertexBuffer(0x1 | 0x2, 200000000), 0u);
}

TEST_F(RglFamily, BuffersGetNewHandlesLockOnceAndPointTheArraysAtTheirMemory)
{
    const unsigned first = rglCreateVertexBuffer(0x1 | 0x4 | 0x8 | 0x10, 10);
    ASSERT_NE(first, 0u);
    // The second release of the same handle fails. A released handle is not handed out again at
    // once either, as the next buffer gets the following number, so a stale handle does not hit
    // the new buffer.
    EXPECT_TRUE(rglReleaseVertexBuffer(first));
    EXPECT_FALSE(rglReleaseVertexBuffer(first));
    const unsigned second = rglCreateVertexBuffer(0x1 | 0x4 | 0x8, 10);
    EXPECT_EQ(second, first + 1);

    // Locking returns the buffer's descriptor, not its raw memory. Only one lock can be held at a
    // time: a second returns null until the unlock, and a second unlock fails.
    auto* locked = static_cast<VertexBufferDescriptor*>(rglLockVertexBuffer(second, 0, 10));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(rglLockVertexBuffer(second, 0, 10), nullptr);
    EXPECT_EQ(locked->colour, locked->base + 160);
    EXPECT_TRUE(rglUnlockVertexBuffer(second, 0, 10));
    EXPECT_FALSE(rglUnlockVertexBuffer(second, 0, 10));
    EXPECT_EQ(rglLockVertexBuffer(9999, 0, 1), nullptr);

    // Applied with a mask of its own: unit 1's absent coordinates point at the start of the memory.
    Clear();
    // The buffer has no coordinates for unit 1 although the mask asks for them. Units 0 and 1 are
    // pointed and enabled; normals and units 2 and 3 are disabled, giving three disables. The
    // range of 5 vertices from 2 is passed on to the array lock.
    EXPECT_TRUE(rglApplyVertexBufferWithMask(second, 0x1 | 0x4 | 0x8 | 0x10, 2, 5));
    ASSERT_EQ(gPointers.size(), 2u);
    EXPECT_EQ(gPointers[0][0], locked->uv[0]);
    EXPECT_EQ(gPointers[1][0], locked->base);
    EXPECT_EQ(CallsOf("glLockArraysEXT"), (Calls{{2, 5}}));
    EXPECT_EQ(CallsOf("glVertexPointer"), (Calls{{3, double(0x1406), 16, 0}}));
    EXPECT_EQ(CallsOf("glColorPointer"), (Calls{{4, double(0x1401), 4, 0}}));
    EXPECT_EQ(CallsOf("glDisableClientState"),
              (Calls{{double(rglgl::NORMAL_ARRAY)}, {double(rglgl::TEXTURE_COORD_ARRAY)}, {double(rglgl::TEXTURE_COORD_ARRAY)}}));
    // A buffer-object descriptor rebased on null has no unit-1 coordinates: unit 1 shares unit 0's.
    VertexBufferDescriptor offsets;
    int vertexSize = 0, totalSize = 0;
    rglFillVertexBufferDescriptor(0x1 | 0x8, 10, vertexSize, totalSize, offsets);
    // With a null base the pointers are plain offsets into the bound buffer object. Ten positions
    // of 16 bytes put the coordinates of unit 0 at 160, and the pointer for unit 1, whose
    // coordinates are absent, is 160 too.
    rglSetVertexBufferDescriptorBase(offsets, nullptr);
    gPointers.clear();
    rglApplyVBO(0x1 | 0x8 | 0x10, offsets, 0, 10, true);
    ASSERT_EQ(gPointers.size(), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gPointers[1][0]), 160u);
    EXPECT_EQ(gPointers[0][0], gPointers[1][0]);
    EXPECT_EQ(rglState.activeClientTextureUnit, 3);
    Clear();
    // Removing the buffer releases the array lock but leaves the client arrays enabled. Code that
    // draws next must set the arrays it needs by itself.
    EXPECT_TRUE(rglUnapplyVertexBuffer(second));
    EXPECT_EQ(CallsOf("glUnlockArraysEXT").size(), 1u);
    EXPECT_TRUE(CallsOf("glDisableClientState").empty());
    EXPECT_FALSE(rglApplyVertexBuffer(9999, 0, 1));
    EXPECT_FALSE(rglUnapplyVertexBuffer(9999));
    EXPECT_FALSE(rglReapplyVertexBuffer(9999, 0x4));
    EXPECT_TRUE(rglReleaseVertexBuffer(second));
}

TEST_F(RglFamily, PointingWalksAtMostFourClientUnitsAndAnEnableOfFalseChangesNothing)
{
    VertexBufferDescriptor d;
    int vertexSize = 0, totalSize = 0;
    // 0x78 joins the four coordinate flags 0x8, 0x10, 0x20 and 0x40, so all four units have an
    // array.
    rglFillVertexBufferDescriptor(0x2 | 0x78, 4, vertexSize, totalSize, d);
    rglApplyVBO(0x2 | 0x78, d, 0, 4, false);
    EXPECT_EQ(Sent(), 0u);
    // A driver's count above four is never walked past the masks.
    rglState.numClientTextureUnits = 8;
    rglApplyVBO(0x2 | 0x78, d, 0, 4, true);
    EXPECT_EQ(CallsOf("glTexCoordPointer").size(), 4u);
    EXPECT_EQ(rglState.activeClientTextureUnit, 3);
    // No position bit: the vertex array is left as it was.
    EXPECT_TRUE(CallsOf("glVertexPointer").empty());
    EXPECT_EQ(CallsOf("glNormalPointer"), (Calls{{double(0x1406), 16, 0}}));
    Clear();
    // The second form only points the arrays again. It enables none, so the arrays must have been
    // enabled by an earlier apply with the same components.
    rglReapplyVBO(0x4 | 0x78, d);
    EXPECT_EQ(CallsOf("glTexCoordPointer").size(), 4u);
    EXPECT_EQ(CallsOf("glColorPointer").size(), 1u);
    EXPECT_TRUE(CallsOf("glEnableClientState").empty());
    Clear();
    const float stream[8] = {};
    // One colour array and four coordinate arrays make five enables, and taking the stream away
    // must disable the same five, so both calls need the same flags.
    EXPECT_TRUE(rglApplyVertexStream(0x4 | 0x78, stream, 32));
    EXPECT_EQ(CallsOf("glEnableClientState").size(), 5u);
    EXPECT_TRUE(rglUnapplyVertexStream(0x4 | 0x78));
    EXPECT_EQ(CallsOf("glDisableClientState").size(), 5u);
    // Attributes go only to a driver with vertex programs.
    Clear();
    rglCan[eCanVertexProgram] = false;
    rglApplyVBO(0x2000, d, 0, 4, true);
    EXPECT_TRUE(CallsOf("glEnableVertexAttribArrayARB").empty());
    EXPECT_TRUE(CallsOf("glDisableVertexAttribArrayARB").empty());
    rglCan[eCanVertexProgram] = true;
    // With the feature back, attribute 6 is enabled and pointed as three floats, while attribute
    // 7, not in the flags, is disabled. The stride is 0 because the descriptor was filled without
    // that attribute.
    rglApplyVBO(0x2000, d, 0, 4, true);
    EXPECT_EQ(CallsOf("glEnableVertexAttribArrayARB"), (Calls{{6}}));
    EXPECT_EQ(CallsOf("glDisableVertexAttribArrayARB"), (Calls{{7}}));
    EXPECT_EQ(CallsOf("glVertexAttribPointerARB"), (Calls{{6, 3, double(0x1406), 1, 0, 0}}));
}

TEST_F(RglFamily, BufferObjectsForwardOnlyWithTheFeature)
{
    rglCan[eCanVertexBufferObject] = false;
    // Without the feature the calls give empty results, a name of 0 and a null mapping, and send
    // nothing, so callers can tell that buffer objects are not available.
    EXPECT_EQ(rglCreateVBO(), 0u);
    rlgBindVBO(3);
    rglSetDataVBO(16, nullptr, VertexBufferObjectUsage(0x88E4));
    EXPECT_EQ(rglMapVBO(VertexBufferObjectAccess(0x88B9)), nullptr);
    EXPECT_EQ(Sent(), 0u);
    rglCan[eCanVertexBufferObject] = true;
    rlgBindVBO(3);
    rglSetDataVBO(16, nullptr, VertexBufferObjectUsage(0x88E4));
    rglSetSubDataVBO(4, 8, nullptr);
    // The log shows a count of 1 and a 0 in the place of the pointer to the name; the name itself
    // is not recorded.
    rglDeleteVBO(3);
    EXPECT_EQ(CallsOf("glBindBufferARB"), (Calls{{double(0x8892), 3}}));
    EXPECT_EQ(CallsOf("glBufferDataARB"), (Calls{{double(0x8892), 16, 0, double(0x88E4)}}));
    EXPECT_EQ(CallsOf("glBufferSubDataARB"), (Calls{{double(0x8892), 4, 8, 0}}));
    EXPECT_EQ(CallsOf("glDeleteBuffersARB"), (Calls{{1, 0}}));
}

// ---- Primitives and lists -----------------------------------------------------------------------

std::vector<FatVertex> Vertices(int count)
{
    std::vector<FatVertex> vertices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        FatVertex& v = vertices[size_t(i)];
        std::fill(std::begin(v.values), std::end(v.values), 0.0f);
        v.values[kFatPosition] = float(i);
        v.values[kFatColour] = 0.25f;
        v.values[kFatColour + 3] = 1.0f;
    }
    return vertices;
}

TEST_F(RglFamily, TwoDimensionalColouredPrimitivesDrawSmoothAndPutTheVertexColourBack)
{
    rglSetVertexColour(vector4(0.5f, 0.5f, 0.5f, 1.0f));
    Clear();
    const std::vector<FatVertex> vertices = Vertices(3);
    // The flags are a two-component position and a colour. Colours sent between begin and end
    // change OpenGL's current colour, so the stored vertex colour is sent once more at the end, as
    // the fourth entry.
    rglRenderPrimitive(trianglePrim, 3, vertices.data(), 0x1004);
    EXPECT_EQ(CallsOf("glShadeModel"), (Calls{{double(rglgl::SMOOTH)}}));
    EXPECT_EQ(CallsOf("glBegin"), (Calls{{4}}));
    EXPECT_EQ(CallsOf("glVertex2fv").size(), 3u);
    EXPECT_EQ(CallsOf("glColor4fv"), (Calls{{0.25, 0, 0, 1}, {0.25, 0, 0, 1}, {0.25, 0, 0, 1}, {0.5, 0.5, 0.5, 1}}));
    // The cache knows OpenGL shades smoothly now: a second primitive sends no shading, a request
    // for flat shading sends it.
    EXPECT_TRUE(rglState.cap.gouraud);
    Clear();
    rglRenderPrimitive(trianglePrim, 3, vertices.data(), 0x1004);
    EXPECT_EQ(CallsOf("glShadeModel"), (Calls{}));
    // Capability 5 is smooth shading. Switching it off is sent only because the primitive had
    // recorded the shading it switched on.
    rglSetCap(5, false);
    EXPECT_EQ(CallsOf("glShadeModel"), (Calls{{double(rglgl::FLAT)}}));
}

TEST_F(RglFamily, OtherFlagsDrawUpTo2047VerticesThroughTheIndexPool)
{
    // One more vertex than the largest count that can be drawn this way.
    const std::vector<FatVertex> vertices = Vertices(2048);
    const struct {
        int count;
        size_t drawn;
    } cases[] = {{2048, 0}, {2047, 2047}, {1, 1}, {0, 0}, {-3, 0}};
    // 2048 draws nothing at all and is not cut down to 2047. Zero and a negative count are also
    // dropped before the begin, so no empty pair of begin and end is sent.
    for (const auto& c : cases) {
        Clear();
        rglRenderPrimitive(quadPrim, c.count, vertices.data(), 0x7);
        EXPECT_EQ(CallsOf("glVertex3fv").size(), c.drawn) << c.count;
        EXPECT_EQ(CallsOf("glNormal3fv").size(), c.drawn) << c.count;
        EXPECT_EQ(CallsOf("glBegin").size(), c.drawn ? 1u : 0u) << c.count;
    }
    // Position only: drawn directly, whatever the count.
    Clear();
    rglRenderPrimitive(pointPrim, 2048, vertices.data(), 0x1);
    EXPECT_EQ(CallsOf("glVertex3fv").size(), 2048u);
}

TEST_F(RglFamily, IndexedVerticesSendTheirComponentsInOrderOnUnitZero)
{
    std::vector<FatVertex> vertices = Vertices(4);
    const int indices[] = {3, 1};
    rglSetTextureUnit(2);
    Clear();
    // The unit goes back to 0 first. For each index the colour and the coordinates of units 0 and
    // 2 come before the position, because the position call is what emits the vertex with the
    // current values. The last colour restores the vertex colour.
    rglRenderIndexedPrimitive(linePrim, 2, vertices.data(), indices, 0x800 | 0x4 | 0x8 | 0x20);
    EXPECT_EQ(CallsOf("glActiveTextureARB"), (Calls{{double(rglgl::TEXTURE0_ARB)}}));
    std::vector<std::string> names;
    for (const auto& call : RglRecording::Log())
        names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"glActiveTextureARB", "glBegin", "glColor4fv", "glMultiTexCoord2fvARB",
                                               "glMultiTexCoord2fvARB", "glVertex4fv", "glColor4fv",
                                               "glMultiTexCoord2fvARB", "glMultiTexCoord2fvARB", "glVertex4fv", "glEnd",
                                               "glColor4fv"}));
    EXPECT_EQ(CallsOf("glColor4fv")[0], (std::vector<double>{0.25, 0, 0, 1}));
    // Normal, unit 0 and position: without multitexturing the plain coordinate.
    rglCan[eCanMultiTexture] = false;
    Clear();
    // 0xB holds no colour, so none is sent for the vertex and none has to be restored after it.
    // With multitexturing off, unit 0 uses the ordinary coordinate call.
    rglRenderIndexedPrimitive(trianglePrim, 1, vertices.data(), indices, 0xB);
    EXPECT_EQ(CallsOf("glTexCoord2fv").size(), 1u);
    EXPECT_EQ(CallsOf("glNormal3fv").size(), 1u);
    EXPECT_TRUE(CallsOf("glColor4fv").empty());
    Clear();
    // The raw form for unit 2 also ends in the ordinary call when there is only one unit, so it
    // then sets the coordinate of that unit.
    rglRawMultiUVv(2, vector2(0.5f, 0.5f));
    EXPECT_EQ(CallsOf("glTexCoord2fv").size(), 1u);
}

TEST_F(RglFamily, ArrayDrawsCheckTheirMinimumAndANegativeCountMeansShortIndices)
{
    const struct {
        PrimitiveType type;
        int count;
        bool drawn;
    } cases[] = {{quadPrim, 3, false}, {quadPrim, 4, true},       {trianglePrim, 3, true}, {trianglePrim, 2, false},
                 {linePrim, 1, false}, {pointPrim, 1, true},      {quadStripPrim, 3, false}, {polygonPrim, 1, true}};
    for (const auto& c : cases) {
        Clear();
        EXPECT_EQ(rglRenderVertexArray(c.type, c.count), c.drawn) << c.type << " " << c.count;
        EXPECT_EQ(CallsOf("glDrawArrays").size(), c.drawn ? 1u : 0u);
    }
    Clear();
    const uint16_t shorts[6] = {0, 1, 2, 2, 1, 3};
    // The sign of the count carries the index type: -6 means six 16-bit indices behind the cast
    // pointer, and 3 means three 32-bit ones. The count sent is positive in both cases.
    EXPECT_TRUE(rglRenderIndexedVertexArray(trianglePrim, -6, reinterpret_cast<const int*>(shorts)));
    const int ints[3] = {0, 1, 2};
    EXPECT_TRUE(rglRenderIndexedVertexArray(trianglePrim, 3, ints));
    EXPECT_EQ(CallsOf("glDrawElements"), (Calls{{4, 6, double(0x1403), 0}, {4, 3, double(0x1405), 0}}));
}

TEST_F(RglFamily, ListsForceEverySetterAndTheResetWalksTheUnitsDownToZero)
{
    rglBeginList(5, compileList);
    EXPECT_TRUE(rglState.inList);
    rglSetDepthFunc(lessEqualFunc);
    rglEndList();
    EXPECT_FALSE(rglState.inList);
    // 3 is the operation that compiles and also executes, and it reaches OpenGL as 0x1301.
    rglBeginList(6, DisplayListOp(3));
    rglEndList();
    // 4 is no list operation, so no list is opened in OpenGL, yet the forced state begins all the
    // same. Its end must then send nothing, which is why three ends give only two calls.
    rglBeginList(7, DisplayListOp(4));
    EXPECT_TRUE(rglState.inList);
    rglEndList();
    EXPECT_EQ(CallsOf("glNewList"), (Calls{{5, double(0x1300)}, {6, double(0x1301)}}));
    EXPECT_EQ(CallsOf("glEndList").size(), 2u);
    EXPECT_EQ(CallsOf("glDepthFunc").size(), 1u);
    // Without display lists the names come back as 0 and deleting sends nothing.
    rglCan[eCanDisplayList] = false;
    EXPECT_EQ(rglGenLists(2), 0);
    rglDelLists(1, 2);
    EXPECT_TRUE(CallsOf("glDeleteLists").empty());

    unsigned names[4] = {};
    rglGenTextures(4, names);
    // Gives the reset something to undo on each unit: a bound texture, a mode other than replace
    // and the unit's texturing capability, which is number 8 plus the unit. The loop ends with
    // unit 3 active.
    for (unsigned unit = 0; unit < 4; ++unit) {
        rglBindTextureToTextureUnit(int(unit), names[unit]);
        rglSetTextureUnitMode(modulateMode);
        rglSetCap(8 + unit, true);
    }
    rglSetCap(6, true);
    rglSetCap(5, true);
    rglSetMaterialProperty(ambientProperty, vector4(0.2f, 0.2f, 0.2f, 1.0f));
    Clear();
    // The units are visited from 3 down to 0 so that unit 0 is the active one when it returns.
    // Unit 3 is selected by a call although it was active already, as the reset does not rely on
    // the cache. It must also leave the list flag off.
    rglResetState();
    EXPECT_FALSE(rglState.inList);
    EXPECT_EQ(CallsOf("glActiveTextureARB"),
              (Calls{{double(rglgl::TEXTURE0_ARB + 3)}, {double(rglgl::TEXTURE0_ARB + 2)},
                     {double(rglgl::TEXTURE0_ARB + 1)}, {double(rglgl::TEXTURE0_ARB)}}));
    EXPECT_EQ(CallsOf("glTexEnvi").size(), 4u);
    for (int unit = 0; unit < 4; ++unit) {
        EXPECT_EQ(rglState.textureMode[unit], uint32_t(replaceMode)) << unit;
        EXPECT_EQ(rglState.boundTexture[unit], 0u) << unit;
        EXPECT_FALSE(rglState.cap.texture[unit]) << unit;
    }
    EXPECT_EQ(rglGetTextureUnit(), 0u);
    EXPECT_FALSE(rglState.cap.blend);
    EXPECT_FALSE(rglState.cap.gouraud);
    EXPECT_EQ(CallsOf("glShadeModel"), (Calls{{double(rglgl::FLAT)}}));
    EXPECT_TRUE(rglSameColour(rglState.matAmbient[0], vector4(1, 1, 1, 1)));
    EXPECT_TRUE(rglSameColour(rglState.matSpecular[1], vector4(1, 1, 1, 1)));
    EXPECT_TRUE(CallsOf("glMaterialfv").empty());
}

}  // namespace rglfamily
