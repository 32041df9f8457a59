// The legacy renderer attached to a window of the engine's own (256 x 192) on this machine's
// OpenGL: the driver's version and the usability flags it gives, the default state as OpenGL
// reports it back, re-applied and ensured and restored, the cache's saved calls counted by
// wrappers swapped into the renderer's entry points, a cleared frame read back exactly, and the
// detach that gives the gamma back. Any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Render/GL/rglInternal.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/VRK3/InputProbe.h"

namespace {

// The window, the viewport that ExpectDefaultState looks for and the pixel buffer of the read-back
// case all take their size from these two, so they change together.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

template <typename F>
F Load(const char* name)
{
    // SDL hands back an untyped address and the cast checks nothing, so F has to match the OpenGL
    // function's signature exactly.
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// The queries the cases ask OpenGL directly, past the renderer.
struct Query {
    // The pointers are looked up by member initialisers, when the fixture object is built and
    // before SetUp runs. The first call through them comes after the attach, when a context is
    // current.
    GLenum (*getError)() = Load<GLenum (*)()>("glGetError");
    void (*getIntegerv)(GLenum, GLint*) = Load<void (*)(GLenum, GLint*)>("glGetIntegerv");
    void (*getFloatv)(GLenum, GLfloat*) = Load<void (*)(GLenum, GLfloat*)>("glGetFloatv");
    GLboolean (*isEnabled)(GLenum) = Load<GLboolean (*)(GLenum)>("glIsEnabled");
    void (*getTexEnviv)(GLenum, GLenum, GLint*) = Load<void (*)(GLenum, GLenum, GLint*)>("glGetTexEnviv");
    void (*activeTexture)(GLenum) = Load<void (*)(GLenum)>("glActiveTexture");
    void (*readBuffer)(GLenum) = Load<void (*)(GLenum)>("glReadBuffer");
    void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) =
        Load<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    void (*finish)() = Load<void (*)()>("glFinish");

    // The first value of the state: some give more than one (GL_POLYGON_MODE front and back, a
    // matrix sixteen), all written into the array.
    GLint Integer(GLenum name)
    {
        GLint values[16];
        // The filler is a value that no case expects. A query that fails writes nothing, and a
        // zeroed array would then pass for a state that is expected to be 0, such as GL_BLEND_DST.
        std::fill(std::begin(values), std::end(values), -12345);
        getIntegerv(name, values);
        return values[0];
    }
};

constexpr GLenum GL_DEPTH_FUNC = 0x0B74, GL_CULL_FACE_MODE = 0x0B45, GL_SHADE_MODEL = 0x0B54,
                 GL_ALPHA_TEST_FUNC = 0x0BC1, GL_POLYGON_MODE = 0x0B40, GL_STENCIL_FUNC = 0x0B92,
                 GL_STENCIL_VALUE_MASK = 0x0B93, GL_DEPTH_WRITEMASK = 0x0B72, GL_MATRIX_MODE = 0x0BA0,
                 GL_COLOR_CLEAR_VALUE = 0x0C22, GL_LINE_WIDTH = 0x0B21, GL_RGBA = 0x1908, GL_UNSIGNED_BYTE = 0x1401,
                 GL_FLOAT = 0x1406, GL_DEPTH_COMPONENT = 0x1902, GL_STENCIL_INDEX = 0x1901,
                 GL_BLEND_SRC = 0x0BE1, GL_BLEND_DST = 0x0BE0;

// Calls through the loaded entry point, counting them.
int gEnables = 0, gDisables = 0, gDepthFuncs = 0, gLineWidths = 0;
// The case that swaps the wrappers in fills these four first. They are null until then, and a
// wrapper calls straight through its pointer, so it must not be installed before its pointer is
// saved.
decltype(RglEntryPoints::glEnable) gRealEnable;
decltype(RglEntryPoints::glDisable) gRealDisable;
decltype(RglEntryPoints::glDepthFunc) gRealDepthFunc;
decltype(RglEntryPoints::glLineWidth) gRealLineWidth;
// Each wrapper passes the call on after counting it, so OpenGL's real state still changes and can
// be queried beside the count.
void CountingEnable(GLenum cap) { ++gEnables; gRealEnable(cap); }
void CountingDisable(GLenum cap) { ++gDisables; gRealDisable(cap); }
void CountingDepthFunc(GLenum func) { ++gDepthFuncs; gRealDepthFunc(func); }
void CountingLineWidth(GLfloat width) { ++gLineWidths; gRealLineWidth(width); }

// The whole cached state as text (the dump), with what the dump leaves out.
std::string CachedState(rndTable& table)
{
    // The dump goes to a FILE, so a temporary one carries it into the string: written, rewound to
    // its start, read back in pieces of up to 4096 bytes until fread gives 0, and gone once
    // closed.
    FILE* file = std::tmpfile();
    table.dumpState("cache", file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    glState state;
    table.captureState(&state);
    text += "programs " + std::to_string(state.boundProgram[0]) + " " + std::to_string(state.boundProgram[1]);
    text += " client units " + std::to_string(state.numClientTextureUnits);
    return text;
}

// Attaches a fresh table to a new window for each case and takes both away afterwards. A failed
// ASSERT in SetUp skips the case's body but not TearDown, which is why mAttached records how far
// the set-up came.
class RglWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both statics are initialised once per process. The class name stays registered between
        // cases, and a second RegisterClassExW of the same name would give 0 and fail the
        // assertion below.
        static const WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, DefWindowProcW, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, L"RglWindow", nullptr};
        static const ATOM atom = RegisterClassExW(&wc);
        ASSERT_NE(atom, 0);
        HWND hwnd = CreateWindowExW(0, L"RglWindow", L"GL", 0, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                                    nullptr);
        mWindow = HWND_Mac::FromHandle(hwnd);
        ASSERT_NE(mWindow, nullptr);
        // This call fills the table, so the other calls through mTable have to come after it. The
        // device is then chosen by the id that the enumeration gave, before the attach.
        ASSERT_TRUE(GL_setupFunctionTable(&mTable));
        RndDeviceList* devices = mTable.enumerateDevices();
        ASSERT_NE(devices, nullptr);
        ASSERT_EQ(devices->size(), 1u);
        ASSERT_TRUE(mTable.selectDevice(devices->front().id));
        const uintptr_t handle = reinterpret_cast<uintptr_t>(hwnd);
        const uintptr_t unused = 0;
        ASSERT_TRUE(mTable.attachToWindow(handle, unused, 0x7));
        mAttached = true;
        // glGetError also resets the flag it reports. Checking here means that an error found
        // later in a case belongs to that case and not to the attach.
        ASSERT_EQ(mQuery.getError(), rglgl::kNoError);
    }
    void TearDown() override
    {
        if (mAttached) {
            // The error has to be read while the context is still current, so it comes before the
            // detach; glFinish first lets the commands already sent complete.
            mQuery.finish();
            EXPECT_EQ(mQuery.getError(), rglgl::kNoError) << "an OpenGL error was left";
            EXPECT_TRUE(mTable.detachFromWindow());
        }
        InputProbe::DestroyAllWindows();
    }

    rndTable mTable{};
    Query mQuery;
    HWND_Mac* mWindow = nullptr;
    bool mAttached = false;
};

TEST_F(RglWindow, TheDriverGivesItsVersionAndTheFeaturesItCanDraw)
{
    unsigned major = 0, minor = 0, release = 9;
    // The version comes back twice, as one number and in parts: 4.5 must also give major 4 and
    // minor 5. Together with the strings below this ties the case to Mesa's llvmpipe with a
    // compatibility profile; another driver fails it.
    EXPECT_FLOAT_EQ(mTable.getVersion(major, minor, release), 4.5f);
    EXPECT_EQ(major, 4u);
    EXPECT_EQ(minor, 5u);
    EXPECT_NE(std::strstr(mTable.getString(rendererString), "llvmpipe"), nullptr);
    EXPECT_NE(std::strstr(mTable.getString(versionString), "Compatibility Profile"), nullptr);
    // The enumerators index rglCan directly. The number printed on a failure is that index, since
    // the loop variable is a plain int.
    for (int usable : {eCanVertexProgram, eCanFragmentProgram, eCanFragmentShader, eCanDxtcTexture, eCanCubeMap,
                       eCanVertexBufferObject, eCanCrossbarTexture, eCanCombine3Texture, eCanTextureRectangle,
                       eCanAnisotropic, eCanMultiTexture, eCanDestAlpha})
        EXPECT_TRUE(rglCan[usable]) << usable;
    for (int unusable : {eCanRegisterCombiner, eCanRegisterCombiner2, eCanTextureShader, eCanArrayRange,
                         eCanMultisample})
        EXPECT_FALSE(rglCan[unusable]) << unusable;
    EXPECT_TRUE(mTable.meetsMinSpec(eMinSpecAll));
    // The driver's eight units are held to the four the cache keeps.
    EXPECT_EQ(mTable.getNumTextureUnits(), 4u);
    PixelFormatDescriptor format{};
    EXPECT_EQ(mTable.getPixelFormat(&format), &format);
    // A lower bound, so that a format which counts alpha among its colour bits passes as well.
    // Depth and stencil must match exactly. The call returns the pointer it was given, so null
    // gives null.
    EXPECT_GE(format.colourBits, 24);
    EXPECT_EQ(format.depthBits, 24);
    EXPECT_EQ(format.stencilBits, 8);
    EXPECT_EQ(mTable.getPixelFormat(nullptr), nullptr);
    // A second attach while attached is refused.
    const uintptr_t handle = reinterpret_cast<uintptr_t>(mWindow->Handle());
    EXPECT_FALSE(mTable.attachToWindow(handle, handle, 0x7));
}

// The default state as OpenGL holds it.
void ExpectDefaultState(Query& gl)
{
    EXPECT_EQ(gl.Integer(GL_DEPTH_FUNC), 0x0203);  // GL_LEQUAL
    EXPECT_EQ(gl.Integer(GL_CULL_FACE_MODE), int(rglgl::BACK));
    EXPECT_EQ(gl.Integer(GL_SHADE_MODEL), int(rglgl::FLAT));
    EXPECT_EQ(gl.Integer(GL_ALPHA_TEST_FUNC), 0x0204);  // GL_GREATER
    EXPECT_EQ(gl.Integer(GL_POLYGON_MODE), int(rglgl::FILL));
    EXPECT_EQ(gl.Integer(GL_STENCIL_FUNC), 0x0207);  // GL_ALWAYS
    EXPECT_EQ(gl.Integer(GL_DEPTH_WRITEMASK), 1);
    EXPECT_EQ(gl.Integer(GL_MATRIX_MODE), int(rglgl::MODELVIEW));
    // 1 and 0 are GL_ONE and GL_ZERO: with these factors the source simply replaces what is there,
    // even if blending is switched on.
    EXPECT_EQ(gl.Integer(GL_BLEND_SRC), 1);
    EXPECT_EQ(gl.Integer(GL_BLEND_DST), 0);
    GLint viewport[4] = {};
    gl.getIntegerv(rglgl::VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    GLfloat clear[4] = {};
    gl.getFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(gl.isEnabled(rglgl::DITHER));
    for (GLenum off : {rglgl::DEPTH_TEST, rglgl::CULL_FACE, rglgl::LIGHTING, rglgl::BLEND, rglgl::ALPHA_TEST,
                       rglgl::STENCIL_TEST, rglgl::FOG, rglgl::SCISSOR_TEST, rglgl::TEXTURE_GEN_S})
        EXPECT_FALSE(gl.isEnabled(off)) << off;
    // Unit 0 multiplies the texture with the incoming colour and units 1 to 3 replace it, so a
    // loop that expected one mode for all four would fail.
    const GLint modes[4] = {GLint(rglgl::MODULATE), GLint(rglgl::REPLACE), GLint(rglgl::REPLACE), GLint(rglgl::REPLACE)};
    // The loop moves OpenGL's active unit without the renderer knowing. The old unit is kept and
    // set again afterwards, or later texture calls of the renderer would reach unit 3 while its
    // cache named another.
    GLint active = gl.Integer(0x84E0);  // GL_ACTIVE_TEXTURE
    for (int unit = 0; unit < 4; ++unit) {
        gl.activeTexture(rglgl::TEXTURE0_ARB + GLenum(unit));
        GLint mode = 0;
        gl.getTexEnviv(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, modes[unit]) << unit;
        EXPECT_FALSE(gl.isEnabled(rglgl::TEXTURE_2D)) << unit;
    }
    gl.activeTexture(GLenum(active));
    EXPECT_EQ(gl.getError(), rglgl::kNoError);
}

TEST_F(RglWindow, TheDefaultStateIsOpenGLsStateAgainAfterReapplyingIt)
{
    ExpectDefaultState(mQuery);
    // The text is taken before the reapply and compared after it: sending the state again must
    // leave the cache as it was, while the second ExpectDefaultState shows that OpenGL agrees with
    // it.
    const std::string before = CachedState(mTable);
    mTable.reapplyState();
    EXPECT_EQ(CachedState(mTable), before);
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
    ExpectDefaultState(mQuery);
}

TEST_F(RglWindow, EnsuredCapabilitiesAreOpenGLsAndRestoringPutsThemBack)
{
    mTable.setCap(1, true);
    mTable.setCap(3, true);
    mTable.setCap(25, true);
    // The list names what should be on, ended by kCapListEnd. Capability 1 is on already, 6 has to
    // go on, and 3 and 25 are switched off because they are not listed. Dithering stays on
    // although the list does not name it.
    const BooleanCap wanted[] = {1, 6, kCapListEnd};
    CapChanges changes;
    EXPECT_FALSE(mTable.ensureCaps(wanted, &changes));
    EXPECT_TRUE(mQuery.isEnabled(rglgl::DEPTH_TEST));
    EXPECT_TRUE(mQuery.isEnabled(rglgl::BLEND));
    EXPECT_FALSE(mQuery.isEnabled(rglgl::CULL_FACE));
    EXPECT_FALSE(mQuery.isEnabled(rglgl::TEXTURE_GEN_S));
    EXPECT_TRUE(mQuery.isEnabled(rglgl::DITHER));
    // The changes recorded by ensureCaps are undone: 6 goes off, 3 and 25 come back on, and 1,
    // which never changed, stays on.
    EXPECT_TRUE(mTable.restoreCaps(&changes));
    EXPECT_TRUE(mQuery.isEnabled(rglgl::DEPTH_TEST));
    EXPECT_FALSE(mQuery.isEnabled(rglgl::BLEND));
    EXPECT_TRUE(mQuery.isEnabled(rglgl::CULL_FACE));
    EXPECT_TRUE(mQuery.isEnabled(rglgl::TEXTURE_GEN_S));
    // Front culling first, so that the fall back to GL_BACK on the unsupported mode below is a
    // visible change and not merely the default left alone.
    mTable.setCullMode(frontCull);
    EXPECT_EQ(mQuery.Integer(GL_CULL_FACE_MODE), int(rglgl::FRONT));
    mTable.setCullMode(noneCull);
    EXPECT_EQ(mQuery.Integer(GL_CULL_FACE_MODE), int(rglgl::BACK));
    std::string error;
    mTable.getError(error);
    EXPECT_EQ(error, "mapCullMode : unsupported cull mode");
}

TEST_F(RglWindow, AnEqualRequestSendsNothingToTheDriver)
{
    // The real pointers are saved before the swap. In the other order gRealEnable would hold
    // CountingEnable itself, and the first call would recurse without end.
    gRealEnable = rglGL.glEnable;
    gRealDisable = rglGL.glDisable;
    gRealDepthFunc = rglGL.glDepthFunc;
    gRealLineWidth = rglGL.glLineWidth;
    rglGL.glEnable = CountingEnable;
    rglGL.glDisable = CountingDisable;
    rglGL.glDepthFunc = CountingDepthFunc;
    rglGL.glLineWidth = CountingLineWidth;
    gEnables = gDisables = gDepthFuncs = gLineWidths = 0;

    // These four requests repeat the state the attach left: depth function LEQUAL, width 1,
    // capability 6 off and 2 on. A single driver call here means the cache was not consulted.
    mTable.setDepthFunc(lessEqualFunc);
    mTable.setLineWidth(1.0f);
    mTable.setCap(6, false);
    mTable.setCap(2, true);
    EXPECT_EQ(gEnables + gDisables + gDepthFuncs + gLineWidths, 0);
    // Each request is made twice. The first differs from the cache and is sent, the second finds
    // it equal and is not, so the counts end at 1 and not 2.
    mTable.setCap(6, true);
    mTable.setCap(6, true);
    mTable.setDepthFunc(lessFunc);
    mTable.setDepthFunc(lessFunc);
    mTable.setLineWidth(2.0f);
    mTable.setLineWidth(2.0f);
    EXPECT_EQ(gEnables, 1);
    EXPECT_EQ(gDepthFuncs, 1);
    EXPECT_EQ(gLineWidths, 1);
    EXPECT_EQ(mQuery.Integer(GL_DEPTH_FUNC), 0x0201);
    GLfloat width = 0;
    mQuery.getFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2.0f);

    // rglGL is shared by all cases, so the wrappers have to come out again. The checks above are
    // EXPECTs; an ASSERT there could return early and leave the wrappers in place.
    rglGL.glEnable = gRealEnable;
    rglGL.glDisable = gRealDisable;
    rglGL.glDepthFunc = gRealDepthFunc;
    rglGL.glLineWidth = gRealLineWidth;
}

// A coloured 2-D primitive shades smoothly; the cache must know it, or a later request for flat
// shading would send nothing and leave OpenGL smooth.
TEST_F(RglWindow, AfterAColouredPrimitiveTheCachedShadingIsOpenGLs)
{
    // Corner i gets full strength in colour component i and in alpha: the corners are red, green
    // and blue, all opaque.
    FatVertex corners[3] = {};
    const float xy[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        corners[i].values[kFatPosition] = xy[i][0];
        corners[i].values[kFatPosition + 1] = xy[i][1];
        corners[i].values[kFatColour + i] = 1.0f;
        corners[i].values[kFatColour + 3] = 1.0f;
    }
    mTable.beginFrame();
    ASSERT_EQ(mQuery.Integer(GL_SHADE_MODEL), int(rglgl::FLAT));
    ASSERT_FALSE(mTable.getCap(5));
    mTable.renderPrimitive(trianglePrim, 3, corners, kVertexPosition2 | kVertexColour);
    EXPECT_EQ(mQuery.Integer(GL_SHADE_MODEL), int(rglgl::SMOOTH));
    EXPECT_TRUE(mTable.getCap(5));
    // setCap answers the value from before the call, here true because the primitive switched
    // smooth shading on. OpenGL going back to GL_FLAT shows that the request was really sent.
    EXPECT_TRUE(mTable.setCap(5, false));
    EXPECT_EQ(mQuery.Integer(GL_SHADE_MODEL), int(rglgl::FLAT));
    EXPECT_FALSE(mTable.getCap(5));
    // Already smooth: the primitive leaves it so, and so does the cache.
    mTable.setCap(5, true);
    mTable.renderPrimitive(trianglePrim, 3, corners, kVertexPosition2 | kVertexColour);
    EXPECT_EQ(mQuery.Integer(GL_SHADE_MODEL), int(rglgl::SMOOTH));
    mTable.setCap(5, false);
    EXPECT_EQ(mQuery.Integer(GL_SHADE_MODEL), int(rglgl::FLAT));
    mTable.endFrame();
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
}

// Every limit is answered without an OpenGL error; this driver has no register combiners, so it
// has none of them.
TEST_F(RglWindow, EveryLimitIsAnsweredWithoutAnOpenGLError)
{
    // A precondition of the loop: the 0 expected for maxGeneralCombiners holds only without
    // register combiners.
    ASSERT_FALSE(rglCan[eCanRegisterCombiner]);
    for (SystemSetting setting :
         {maxTextureSize, max3DTextureSize, maxCubeMapTextureSize, maxTextureAnisotropy, maxGeneralCombiners}) {
        // -1 is neither 0 nor above it, so a limit that is never written fails whichever branch
        // checks it.
        int value = -1;
        mTable.getInteger(setting, value);
        EXPECT_EQ(mQuery.getError(), rglgl::kNoError) << setting;
        if (setting == maxGeneralCombiners)
            EXPECT_EQ(value, 0);
        else
            EXPECT_GT(value, 0) << setting;
    }
}

TEST_F(RglWindow, AClearedFrameReadsBackExactlyAndClearingKeepsToItsMask)
{
    mTable.beginFrame();
    // The components are multiples of 1/255 (0.2 is 51, 0.4 is 102, 0.6 is 153), so the bytes can
    // be compared without a tolerance.
    mTable.setClearColour(vector4(0.2f, 0.4f, 0.6f, 1.0f));
    mTable.setClearDepth(1.0f);
    mTable.setClearStencil(3);
    mTable.clearBuffers(0x7);
    // The frame has not been displayed yet, so it is read from the back buffer. The reads all come
    // before displayFrame, as a swap leaves the back buffer's content undefined.
    mQuery.readBuffer(rglgl::BACK);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    mQuery.readPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(std::vector<uint8_t>(pixels.begin() + long(i), pixels.begin() + long(i) + 4),
                  (std::vector<uint8_t>{51, 102, 153, 255}))
            << "pixel " << i / 4;

    // Colour and stencil only: the depth keeps its clear value.
    mTable.setClearColour(vector4(1.0f, 0.0f, 0.0f, 1.0f));
    // 0.25 is set as the clear depth but must not arrive: mask 0x5 lacks the bit 0x2 that 0x7 had,
    // so the depth read back below is still 1.0 while the stencil goes from 3 to 7.
    mTable.setClearDepth(0.25f);
    mTable.setClearStencil(7);
    mTable.clearBuffers(0x5);
    uint8_t colour[4] = {};
    float depth = 0.0f;
    uint8_t stencil = 0;
    mQuery.readPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour);
    mQuery.readPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    mQuery.readPixels(10, 10, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(std::vector<uint8_t>(colour, colour + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(depth, 1.0f);
    EXPECT_EQ(stencil, 7);
    // Bits outside the mask's low byte clear nothing.
    mTable.setClearColour(vector4(0.0f, 1.0f, 0.0f, 1.0f));
    mTable.clearBuffers(0x100);
    mQuery.readPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour);
    EXPECT_EQ(std::vector<uint8_t>(colour, colour + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
    mTable.endFrame();
    mTable.displayFrame();
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
}

TEST_F(RglWindow, DetachingAfterAGammaChangeSucceedsOnceAndLeavesNoContext)
{
    mTable.setGamma(2.0f);
    EXPECT_FLOAT_EQ(mTable.getGamma(), 2.0f);
    mQuery.finish();
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
    EXPECT_TRUE(mTable.detachFromWindow());
    // The case detached by itself, so TearDown must not do it again: a second detach answers
    // false, as checked below. The flag is set again after the new attach.
    mAttached = false;
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(mTable.detachFromWindow());
    // The window takes a renderer again.
    const uintptr_t handle = reinterpret_cast<uintptr_t>(mWindow->Handle());
    ASSERT_TRUE(mTable.attachToWindow(handle, handle, 0x7));
    mAttached = true;
    // The gamma of 2.0 does not survive the detach; the new attach starts from 1.0.
    EXPECT_FLOAT_EQ(mTable.getGamma(), 1.0f);
}

}  // namespace
