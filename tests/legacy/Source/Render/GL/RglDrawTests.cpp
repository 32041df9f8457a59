// The legacy renderer drawing on this machine's OpenGL through its table, attached to a window of the
// engine's own (256 x 192): calls counted by wrappers swapped into its entry points (binds, texture
// parameters, forced setters, a draw too large for the index pool), 16-bit read-back, display-list
// replay, compound state blocks of the game's data applied pass by pass with their inverse blocks,
// and whole frames read back against reference images beside the tests (references/;
// QV_UPDATE_REFERENCES=1 rewrites them, to be looked at before they are committed). The window, the
// attach and the comparison are the legacy drawing kit's. Each channel may differ by 8, on at most
// 0.5 % of the pixels; any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/GL/rglProgramManagers.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/Texture.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateParser.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/VRK3/InputProbe.h"

namespace {

// The cases drive the renderer's table on a real OpenGL context and check it from outside: Query
// asks the driver directly, and counting wrappers sit in the entry points through which the
// renderer calls. RglDraw opens the window, installs the wrappers and at the end puts the entry
// points back and expects no error to be left. RglDrawPrograms adds the data alias, the kept
// traces and the shutdown of the program managers. A frame case begins a 2D or 3D view, draws,
// reads the back buffer and only then ends the frame. The renderer's cached state is global, so
// cases switch off again the capabilities they switched on.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

// The cast is unchecked: F has to be the exact signature of the named function, or the call goes
// wrong at run time without a word from the compiler.
template <typename F>
F Load(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// The queries the cases ask OpenGL directly, past the renderer.
struct Query {
    GLenum (*getError)() = Load<GLenum (*)()>("glGetError");
    void (*getIntegerv)(GLenum, GLint*) = Load<void (*)(GLenum, GLint*)>("glGetIntegerv");
    void (*readBuffer)(GLenum) = Load<void (*)(GLenum)>("glReadBuffer");
    void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) =
        Load<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    void (*finish)() = Load<void (*)()>("glFinish");
};

constexpr GLenum GL_RGBA = 0x1908, GL_UNSIGNED_BYTE = 0x1401, GL_TEXTURE_BINDING_2D = 0x8069;

// ---- Reference images ---------------------------------------------------------------------------

// At most 0.5 % of the pixels may differ by more than 8 in a channel (the kit's comparison).
std::string CompareWithReference(const std::vector<uint8_t>& rgba, const char* name)
{
    return RglKit::CompareWithReference(rgba, kWidth, kHeight, RGL_REFERENCES, name);
}

// ---- Geometry -----------------------------------------------------------------------------------

using RglKit::MakeSphere;
using RglKit::Sphere;
using RglKit::Vertex;

// Counted calls through the loaded entry points.
int gBinds = 0, gParameters = 0, gDepthFuncs = 0;
// decltype takes each pointer's type from the entry point table itself, calling convention
// included, so the saved pointers cannot drift from the table's declarations.
decltype(RglEntryPoints::glBindTexture) gRealBind;
decltype(RglEntryPoints::glTexParameteri) gRealParameteri;
decltype(RglEntryPoints::glTexParameterf) gRealParameterf;
decltype(RglEntryPoints::glDepthFunc) gRealDepthFunc;
// The wrappers count and then forward, so the driver still does its work and the counters show
// exactly the calls the renderer's cache let through.
void CountingBind(GLenum target, GLuint name) { ++gBinds, gRealBind(target, name); }
void CountingParameteri(GLenum target, GLenum name, GLint value) { ++gParameters, gRealParameteri(target, name, value); }
void CountingParameterf(GLenum target, GLenum name, GLfloat value) { ++gParameters, gRealParameterf(target, name, value); }
void CountingDepthFunc(GLenum func) { ++gDepthFuncs, gRealDepthFunc(func); }

class RglDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kWidth, kHeight);
        // Taken before the assertion, which leaves SetUp on failure, so that TearDown still knows
        // whether there is a context to ask.
        mAttached = mWindow.attached();
        ASSERT_EQ(failed, "");
        // The untouched entry points have to be copied before the wrappers go in; a copy made
        // later would put the wrappers back.
        mSaved = rglGL;
        // Set to zero after the window is open, so calls made while attaching do not count, and a
        // case starts from nothing.
        gBinds = gParameters = gDepthFuncs = 0;
        gRealBind = rglGL.glBindTexture;
        gRealParameteri = rglGL.glTexParameteri;
        gRealParameterf = rglGL.glTexParameterf;
        gRealDepthFunc = rglGL.glDepthFunc;
        rglGL.glBindTexture = CountingBind;
        rglGL.glTexParameteri = CountingParameteri;
        rglGL.glTexParameterf = CountingParameterf;
        rglGL.glDepthFunc = CountingDepthFunc;
    }
    void TearDown() override
    {
        // The wrappers leave first, so the closing of the window already runs through the driver's
        // own functions.
        rglGL = mSaved;
        if (mAttached) {
            mQuery.finish();
            EXPECT_EQ(mQuery.getError(), rglgl::kNoError) << "an OpenGL error was left";
        }
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }

    // A frame begun and cleared to `colour`, with 2D pixel coordinates (origin bottom left).
    void Begin2D(const vector4& colour) { RglKit::BeginPixels(gl, kWidth, kHeight, colour); }
    // A perspective view looking down -z from (0, 0, 4).
    void Begin3D(const vector4& colour) { RglKit::BeginPerspective(gl, kWidth, kHeight, colour); }
    // Returns the back buffer as RGBA bytes, 256 x 192 x 4 = 196608 of them, bottom row first as
    // OpenGL reads it: pixel (x, y) starts at (y * 256 + x) * 4. It has to be called before
    // EndFrame, while the drawing is still in the back buffer.
    std::vector<uint8_t> ReadFrame()
    {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        mQuery.readBuffer(rglgl::BACK);
        mQuery.readPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
        return pixels;
    }
    // Reads one pixel of the back buffer, with y counted from the bottom; meant for exact checks
    // in the middle of a frame, before anything is compared as a whole.
    std::vector<uint8_t> Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        mQuery.readBuffer(rglgl::BACK);
        mQuery.readPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::vector<uint8_t>(rgba, rgba + 4);
    }
    // Draws a rectangle with its corners listed counterclockwise from (x0, y0). Colours and
    // texture coordinates are written into the vertices in any case; the flags decide which of
    // them are sent, 0x4 for the colour and 0x8 for the first unit's coordinates. By default the
    // colour goes and the coordinates do not.
    void Quad2D(float x0, float y0, float x1, float y1, const vector4& colour, unsigned flags = 0x1004)
    {
        FatVertex v[4] = {Vertex(x0, y0, 0), Vertex(x1, y0, 0), Vertex(x1, y1, 0), Vertex(x0, y1, 0)};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Copies the four floats from x on, which relies on x, y, z and w lying next to each
            // other in vector4.
            std::memcpy(&v[i].values[kFatColour], &colour.x, 4 * sizeof(float));
            v[i].values[kFatUV] = uv[i][0];
            v[i].values[kFatUV + 1] = uv[i][1];
        }
        gl.renderPrimitive(quadPrim, 4, v, flags);
    }
    void EndFrame()
    {
        EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
        gl.endFrame();
    }

    rndTable gl{};
    RglKit::Window mWindow;
    Query mQuery;
    RglEntryPoints mSaved;
    bool mAttached = false;
};

// ---- Counted calls ------------------------------------------------------------------------------

TEST_F(RglDraw, TwoEqualBindsSendOneAndADeletedTextureLeavesItsUnit)
{
    unsigned name = 0;
    gl.genTextures(1, &name);
    ASSERT_NE(name, 0u);
    gl.bindTexture(name);
    gl.bindTexture(name);
    // The second bind repeats the name the cache holds and is dropped.
    EXPECT_EQ(gBinds, 1);
    GLint bound = 0;
    mQuery.getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, GLint(name));
    gl.delTextures(1, &name);
    // OpenGL itself falls back to name 0 when a bound texture is deleted, and the cache has to
    // follow. If it kept the old name, a new texture given the same number would look bound
    // already and its bind would be dropped.
    EXPECT_EQ(rglState.boundTexture[0], 0u);
    mQuery.getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    unsigned another = 0;
    gl.genTextures(1, &another);
    gl.bindTexture(another);
    // Two real binds by now, even if the driver gave the new texture the number of the deleted
    // one.
    EXPECT_EQ(gBinds, 2);
    gl.delTextures(1, &another);
}

TEST_F(RglDraw, FiltersWrapsAndAnisotropyOnNameZeroSendNothing)
{
    gl.bindTexture(0);
    gl.setTextureFilter(linearFilter, linearFilter);
    gl.setTextureWrap(clampWrap, clampWrap, clampWrap);
    gl.setTextureAnisotropy(3);
    EXPECT_EQ(gParameters, 0);
    unsigned name = 0;
    gl.genTextures(1, &name);
    gl.bindTexture(name);
    gl.setTextureFilter(nearestFilter, nearestFilter);
    gl.setTextureAnisotropy(3);
    // The filter sends two parameters, one for minifying and one for magnifying, and the
    // anisotropy a third. The same setters on name 0 above sent none.
    EXPECT_EQ(gParameters, 3);
    gl.delTextures(1, &name);
}

TEST_F(RglDraw, ARecordedListSendsEqualValuesAndReplaysThem)
{
    const int list = gl.genLists(1);
    ASSERT_NE(list, 0);
    Begin2D(vector4(0, 0, 0, 1));
    gl.setDepthFunc(lessEqualFunc);
    // The value is the one the cache holds already, so outside a list the call is dropped.
    EXPECT_EQ(gDepthFuncs, 0);
    gl.beginList(list, compileList);
    gl.setDepthFunc(lessEqualFunc);
    Quad2D(64, 48, 192, 144, vector4(1, 0, 0, 1));
    gl.endList();
    // While a list is recorded the same value does go out. The list may be replayed when another
    // depth function is set, so it must contain the call and not rely on the state at recording
    // time.
    EXPECT_EQ(gDepthFuncs, 1);
    EXPECT_EQ(gl.getDepthFunc(), lessEqualFunc);
    // Compiled only: nothing is drawn until the list is called.
    EXPECT_EQ(Pixel(128, 96), (std::vector<uint8_t>{0, 0, 0, 255}));
    gl.callList(list);
    // (128, 96) lies inside the quad from (64, 48) to (192, 144) and (10, 10) outside it, so the
    // list drew the quad and nothing else.
    EXPECT_EQ(Pixel(128, 96), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(10, 10), (std::vector<uint8_t>{0, 0, 0, 255}));
    gl.delLists(list, 1);
    EndFrame();
}

TEST_F(RglDraw, ADrawBeyondTheIndexPoolDrawsNothingAndOneWithinItDrawsAll)
{
    Begin2D(vector4(0, 0, 1, 1));
    // 512 copies of a full-screen quad: 2048 vertices are too many, 2047 draw 511 quads.
    std::vector<FatVertex> vertices;
    for (int i = 0; i < 512; ++i) {
        for (const auto& corner : {std::pair{0.0f, 0.0f}, {256.0f, 0.0f}, {256.0f, 192.0f}, {0.0f, 192.0f}}) {
            FatVertex v = Vertex(corner.first, corner.second, 0);
            // Only red and green are raised, which makes the quads yellow and easy to tell from
            // the blue clear colour.
            v.values[kFatColour] = 1.0f;
            v.values[kFatColour + 1] = 1.0f;
            vertices.push_back(v);
        }
    }
    // 512 x 4 = 2048 vertices are one too many, and the whole draw is refused: the blue background
    // must be untouched, not covered by the part that would have fitted.
    gl.renderPrimitive(quadPrim, 2048, vertices.data(), 0x1 | 0x4);
    EXPECT_EQ(Pixel(128, 96), (std::vector<uint8_t>{0, 0, 255, 255}));
    // 2047 vertices make 511 whole quads; the three left over form no quad and are ignored.
    gl.renderPrimitive(quadPrim, 2047, vertices.data(), 0x1 | 0x4);
    EXPECT_EQ(Pixel(128, 96), (std::vector<uint8_t>{255, 255, 0, 255}));
    EndFrame();
}

TEST_F(RglDraw, SixteenBitReadBackGivesWholeShortChannels)
{
    Begin2D(vector4(1.0f, 0.0f, 1.0f, 1.0f));
    // Filled with ones beforehand, so a channel that the read-back leaves alone would show up as
    // 1.
    uint16_t rgba[4] = {1, 1, 1, 1};
    gl.getPixels(5, 5, 1, 1, rgbaPixels, 16, rgba);
    // A full 8-bit channel has to widen to 65535 = 255 x 257. Merely shifting it up by eight bits
    // would give 65280.
    EXPECT_EQ(std::vector<uint16_t>(rgba, rgba + 4), (std::vector<uint16_t>{65535, 0, 65535, 65535}));
    uint8_t bytes[4] = {};
    gl.getPixels(5, 5, 1, 1, rgbaPixels, 8, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
    EndFrame();
}

// ---- Frames -------------------------------------------------------------------------------------

TEST_F(RglDraw, ATexturedQuadIsTheReference)
{
    // An 8 x 8 checker of red and white, with a green corner to show the orientation.
    std::vector<uint8_t> texels(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* t = &texels[size_t(4 * (8 * y + x))];
            const bool white = (x + y) % 2 == 0;
            t[0] = 255, t[1] = white ? 255 : 0, t[2] = white ? 255 : 0, t[3] = 255;
            // The first rows of the data lie at v = 0, which Quad2D puts at the lower edge, so the
            // green 2 x 2 corner belongs at the bottom left. An upload flipped or mirrored would
            // move it.
            if (x < 2 && y < 2)
                t[0] = 0, t[1] = 200, t[2] = 0;
        }
    }
    unsigned name = 0;
    gl.genTextures(1, &name);
    gl.bindTexture(name);
    unsigned bits = 0;
    ASSERT_TRUE(gl.setTextureData(rgba32, 0, 8, 8, 1, texels.data(), bits));
    EXPECT_EQ(bits, 32u);
    // With only level 0 uploaded, OpenGL's default minifying filter, which wants mipmaps, would
    // leave the texture incomplete. Nearest filtering also keeps the texels' edges sharp.
    gl.setTextureFilter(nearestFilter, nearestFilter);
    gl.setTextureWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);
    Begin2D(vector4(0.1f, 0.1f, 0.3f, 1.0f));
    gl.setCap(8, true);
    // The texture replaces the vertex colour, so the picture depends on the texels alone.
    gl.setTextureUnitMode(replaceMode);
    // 192 x 160 pixels for 8 x 8 texels: each one covers 24 x 20 pixels.
    Quad2D(32, 16, 224, 176, vector4(1, 1, 1, 1), 0x1000 | 0x8);
    gl.setCap(8, false);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "textured_quad"), "");
    EndFrame();
    gl.delTextures(1, &name);
}

// A 64 x 64 DXT1 image of hand-made blocks: each block two end colours from its place, with a
// diagonal pattern of the four indices.
std::vector<uint8_t> MakeDxt1Image()
{
    std::vector<uint8_t> image;
    // 16 x 16 blocks of 4 x 4 texels at 8 bytes each make 2048 bytes, which is four bits a texel
    // for 64 x 64.
    for (int by = 0; by < 16; ++by) {
        for (int bx = 0; bx < 16; ++bx) {
            // Channels in the lower half of their range, where widening by shifting and by bit
            // replication (as drivers do) stay within a few steps of each other.
            const uint16_t c0 = uint16_t(bx << 11 | (by * 2) << 5 | 15);
            // Colours are packed as 5 bits red, 6 green, 5 blue. For bx = 3, by = 2 the first is 3
            // << 11 | 4 << 5 | 15 = 6287 and the second 12 << 11 | 27 << 5 | 5 = 25445.
            const uint16_t c1 = uint16_t((15 - bx) << 11 | (31 - by * 2) << 5 | (bx + by) % 16);
            // DXT1 uses four opaque colours only if the first end colour is the larger number;
            // otherwise index 3 means transparent black. The two cannot be equal, because bx and
            // 15 - bx differ for every whole bx.
            const uint16_t hi = std::max(c0, c1), lo = std::min(c0, c1);
            uint32_t indices = 0;
            // Two bits for each texel, its column plus its row modulo 4. Texel 6 is column 2 of
            // row 1, so it gets index 3 in bits 12 and 13.
            for (int t = 0; t < 16; ++t)
                indices |= uint32_t(((t % 4) + (t / 4)) % 4) << (2 * t);
            // The colours and the index word are stored low byte first, whatever the machine's own
            // byte order.
            const uint8_t block[8] = {uint8_t(hi), uint8_t(hi >> 8), uint8_t(lo), uint8_t(lo >> 8),
                                      uint8_t(indices), uint8_t(indices >> 8), uint8_t(indices >> 16),
                                      uint8_t(indices >> 24)};
            image.insert(image.end(), block, block + 8);
        }
    }
    return image;
}

TEST_F(RglDraw, ADxt1TextureLooksTheSameUploadedCompressedAndDecodedHere)
{
    // The comparison needs both ways of uploading, so a driver without compressed textures fails
    // here and not at the pictures.
    ASSERT_TRUE(rglCan[eCanDxtcTexture]);
    const std::vector<uint8_t> image = MakeDxt1Image();
    unsigned names[2] = {};
    gl.genTextures(2, names);
    unsigned bits = 0;
    gl.bindTexture(names[0]);
    ASSERT_TRUE(gl.setTextureData(cdxt1, 0, 64, 64, 1, image.data(), bits));
    EXPECT_EQ(bits, 4u);
    gl.setTextureFilter(nearestFilter, nearestFilter);
    // With the capability reported as missing, the renderer has to decode the same blocks itself.
    // The flag is global, so it is set back right after the upload.
    rglCan[eCanDxtcTexture] = false;
    gl.bindTexture(names[1]);
    ASSERT_TRUE(gl.setTextureData(cdxt1, 0, 64, 64, 1, image.data(), bits));
    rglCan[eCanDxtcTexture] = true;
    // The decoded copy is kept at 16 bits a texel, against 4 for the compressed one above; the
    // numbers show that two different ways were really taken.
    EXPECT_EQ(bits, 16u);
    gl.setTextureFilter(nearestFilter, nearestFilter);

    Begin2D(vector4(0, 0, 0, 1));
    gl.setCap(8, true);
    gl.setTextureUnitMode(replaceMode);
    gl.bindTexture(names[0]);
    // Both images are drawn 128 pixels square at the same height, so a pixel of the left half and
    // the one 128 to its right show the same texel.
    Quad2D(0, 32, 128, 160, vector4(1, 1, 1, 1), 0x1000 | 0x8);
    gl.bindTexture(names[1]);
    Quad2D(128, 32, 256, 160, vector4(1, 1, 1, 1), 0x1000 | 0x8);
    gl.setCap(8, false);
    const std::vector<uint8_t> frame = ReadFrame();
    // The largest difference in a single channel over the whole square. It stays small because the
    // end colours were chosen so that both ways of widening nearly agree.
    int worst = 0;
    for (int y = 32; y < 160; ++y)
        for (int x = 0; x < 128; ++x)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(frame[(size_t(y) * kWidth + x) * 4 + c]) -
                                                 int(frame[(size_t(y) * kWidth + x + 128) * 4 + c])));
    EXPECT_LE(worst, 8) << "the two halves differ";
    EXPECT_EQ(CompareWithReference(frame, "dxt1_halves"), "");
    EndFrame();
    gl.delTextures(2, names);
}

TEST_F(RglDraw, ALitFoggedSphereFromImmediateVerticesIsTheReference)
{
    const Sphere sphere = MakeSphere();
    Begin3D(vector4(0.2f, 0.2f, 0.25f, 1.0f));
    gl.setCap(4, true);
    gl.setCap(5, true);
    gl.setLight(0, true);
    // A fourth component of 0 makes this a light from a direction, here (1, 1, 1), and not from a
    // point.
    gl.setLightPosition(0, vector4(1.0f, 1.0f, 1.0f, 0.0f));
    gl.setLightProperty(0, diffuseProperty, vector4(1.0f, 0.9f, 0.7f, 1.0f));
    gl.setSceneAmbient(vector4(0.1f, 0.1f, 0.1f, 1.0f));
    gl.setMaterialSide(frontandbackSide);
    gl.setMaterialProperty(diffuseProperty, vector4(0.3f, 0.6f, 1.0f, 1.0f));
    gl.setMaterialProperty(specularProperty, vector4(0.5f, 0.5f, 0.5f, 1.0f));
    gl.setMaterialProperty(shininessProperty, vector4(20.0f, 0, 0, 0));
    // Linear fog between distances 3 and 5 in the colour of the background. The camera is 4 in
    // front of the origin and the sphere's centre 0.5 behind it, so at distance 4.5 the surface
    // would keep (5 - 4.5) / (5 - 3) = a quarter of its own colour.
    gl.setFog(FogParam{linearFog, 3.0f, 5.0f, 0.0f, vector4(0.2f, 0.2f, 0.25f, 1.0f)});
    gl.setCap(23, true);
    gl.multTranslate(-1.0f, 0.0f, -0.5f);
    // 0x1 | 0x2 sends positions and normals. No vertex colours go along, so the shading comes from
    // the material and the light.
    gl.renderIndexedPrimitive(trianglePrim, int(sphere.indices.size()), sphere.vertices.data(),
                              sphere.indices.data(), 0x1 | 0x2);
    gl.setCap(23, false);
    gl.setCap(4, false);
    gl.setLight(-1, false);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "lit_fogged_sphere"), "");
    EndFrame();
}

TEST_F(RglDraw, TheMeshThroughAVertexBufferAndABufferObjectWithShortIndicesIsTheReference)
{
    const Sphere sphere = MakeSphere();
    const int count = int(sphere.vertices.size());
    const unsigned flags = 0x1 | 0x4;
    // The renderer's own buffer, written through its descriptor.
    const unsigned buffer = gl.createVertexBuffer(flags, count);
    ASSERT_NE(buffer, 0u);
    auto* d = static_cast<VertexBufferDescriptor*>(gl.lockVertexBuffer(buffer, 0, count));
    ASSERT_NE(d, nullptr);
    // Vertices are written through the descriptor's pointers and strides, so the loop does not
    // depend on how the buffer interleaves them. Colours are rounded from floats to bytes, for
    // example 0.2 x 255 = 51.
    for (int i = 0; i < count; ++i) {
        const float* v = sphere.vertices[size_t(i)].values;
        std::memcpy(d->position + d->positionStride * size_t(i), v + kFatPosition, 3 * sizeof(float));
        for (int c = 0; c < 4; ++c)
            d->colour[d->colourStride * size_t(i) + size_t(c)] = uint8_t(std::lround(v[kFatColour + c] * 255.0f));
    }
    // The same layout for the buffer object, from the descriptor's offsets.
    VertexBufferDescriptor offsets;
    int vertexSize = 0, totalSize = 0;
    // Called with the flags and count of the buffer above, so that both hold the same layout and
    // one block of bytes can serve them both.
    ASSERT_TRUE(gl.fillVertexBufferDescriptor(flags, count, vertexSize, totalSize, offsets));
    EXPECT_EQ(vertexSize, 20);
    ASSERT_TRUE(gl.unlockVertexBuffer(buffer, 0, count));
    const unsigned object = gl.createVBO();
    ASSERT_NE(object, 0u);
    gl.bindVBO(object);
    gl.setDataVBO(uint32_t(totalSize), d->base, VertexBufferObjectUsage(0x88E4));
    gl.bindVBO(0);
    // Narrowed copies of the sphere's indices; this holds only while the mesh has no more than
    // 65536 vertices.
    std::vector<uint16_t> shortIndices(sphere.indices.begin(), sphere.indices.end());

    Begin3D(vector4(0, 0, 0, 1));
    gl.setCap(5, true);
    gl.pushMatrix();
    gl.multTranslate(-1.1f, 0.0f, 0.0f);
    // The left sphere is drawn from the renderer's own buffer with 32-bit indices. The buffer is
    // released from drawing again before the second sphere sets up its arrays.
    ASSERT_TRUE(gl.applyVertexBuffer(buffer, 0, count));
    gl.renderIndexedVertexArray(trianglePrim, int(sphere.indices.size()), sphere.indices.data());
    ASSERT_TRUE(gl.unapplyVertexBuffer(buffer));
    gl.popMatrix();
    gl.pushMatrix();
    gl.multTranslate(1.1f, 0.0f, 0.0f);
    gl.bindVBO(object);
    // With a buffer object bound, attribute pointers are offsets into it, so the descriptor is
    // based on null and not on an address in memory. The object has to be bound before applyVBO
    // for the same reason.
    gl.setVertexBufferDescriptorBase(offsets, nullptr);
    ASSERT_TRUE(gl.applyVBO(flags, offsets, 0, count, true));
    // A negative count tells the renderer that the indices are 16 bits wide; the int pointer
    // merely carries their address.
    gl.renderIndexedVertexArray(trianglePrim, -int(shortIndices.size()), reinterpret_cast<const int*>(shortIndices.data()));
    gl.bindVBO(0);
    gl.popMatrix();
    // The arrays switched on for the buffer object are switched off by hand here, so that a later
    // draw does not read through them.
    gl.disableArrayElement(rglgl::VERTEX_ARRAY);
    gl.disableArrayElement(rglgl::COLOR_ARRAY);
    const std::vector<uint8_t> frame = ReadFrame();
    // Both spheres are drawn, each at its place.
    for (int x : {64, 192}) {
        const uint8_t* centre = &frame[(size_t(96) * kWidth + size_t(x)) * 4];
        // The background is black, so a missing sphere gives a sum of 0. This tells which of the
        // two failed before the whole picture is compared.
        EXPECT_GT(int(centre[0]) + centre[1] + centre[2], 200) << x;
    }
    EXPECT_EQ(CompareWithReference(frame, "buffer_spheres"), "");
    EndFrame();
    gl.deleteVBO(object);
    EXPECT_TRUE(gl.releaseVertexBuffer(buffer));
}

TEST_F(RglDraw, BlendedQuadsAreTheReference)
{
    Begin2D(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    gl.setCap(6, true);
    // From here a new colour is weighted by its alpha and the old one by the rest.
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(invsrcalphaBlend);
    Quad2D(20, 20, 150, 130, vector4(1.0f, 0.0f, 0.0f, 0.75f));
    Quad2D(90, 60, 220, 170, vector4(0.0f, 1.0f, 0.0f, 0.5f));
    // One and one simply add the new colour to what is there, whatever its alpha.
    gl.setSrcBlend(oneBlend);
    gl.setDestBlend(oneBlend);
    Quad2D(60, 90, 200, 120, vector4(0.0f, 0.0f, 0.6f, 1.0f));
    // One and zero overwrite, the state in which the other cases expect to find blending.
    gl.setSrcBlend(oneBlend);
    gl.setDestBlend(zeroBlend);
    gl.setCap(6, false);
    const std::vector<uint8_t> frame = ReadFrame();
    // Where all three meet: red and green blended, then blue added.
    const uint8_t* centre = &frame[(size_t(100) * kWidth + 120) * 4];
    // Red 0.75 is halved by the green quad to 0.375, or 96 of 255; green is 0.5, or 128; the added
    // blue 0.6 is 153. The tolerance of 3 leaves room for the driver's rounding at each step.
    EXPECT_NEAR(centre[0], 96, 3);
    EXPECT_NEAR(centre[1], 128, 3);
    EXPECT_NEAR(centre[2], 153, 3);
    EXPECT_EQ(CompareWithReference(frame, "blended_quads"), "");
    EndFrame();
}

TEST_F(RglDraw, ACubeMapWithReflectionTexgenIsTheReference)
{
    ASSERT_TRUE(rglCan[eCanCubeMap]);
    unsigned name = 0;
    gl.genTextures(1, &name);
    // The target is chosen before the first bind, since that bind decides for good that the name
    // is a cube map.
    gl.setTextureTarget(textureCubeTarget);
    gl.bindTexture(name);
    const uint8_t faces[6][3] = {{230, 40, 40}, {40, 200, 40}, {40, 40, 230}, {230, 230, 40}, {40, 230, 230}, {230, 40, 230}};
    for (int face = 0; face < 6; ++face) {
        std::vector<uint8_t> texels(16 * 16 * 4);
        for (int t = 0; t < 16 * 16; ++t) {
            // White lines at columns and rows 0 and 8 divide each face into four fields, so the
            // picture shows bending and orientation besides the faces' colours.
            const bool line = (t % 16) % 8 == 0 || (t / 16) % 8 == 0;
            for (int c = 0; c < 3; ++c)
                texels[size_t(4 * t + c)] = line ? 255 : faces[face][c];
            texels[size_t(4 * t + 3)] = 255;
        }
        // The six faces are uploaded one at a time; adding the face number relies on the faces'
        // targets following one another.
        gl.setTextureTarget(TextureTarget(textureCubePosX + face));
        unsigned bits = 0;
        ASSERT_TRUE(gl.setTextureData(rgba32, 0, 16, 16, 1, texels.data(), bits));
    }
    // Filter and wrap belong to the whole cube map, so the target goes back from the last face to
    // the cube.
    gl.setTextureTarget(textureCubeTarget);
    gl.setTextureFilter(linearFilter, linearFilter);
    gl.setTextureWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);

    const Sphere sphere = MakeSphere(24, 32);
    Begin3D(vector4(0.05f, 0.05f, 0.05f, 1.0f));
    gl.setCap(34, true);
    gl.setTextureUnitMode(replaceMode);
    for (unsigned coordinate = 0; coordinate < 3; ++coordinate) {
        // A cube map is looked up with a direction of three parts, so three coordinates are
        // generated from the reflection; the vertices send only positions and normals.
        gl.setTexgenMode(coordinate, reflectionMapGen);
        gl.setCap(25 + coordinate, true);
    }
    gl.multRotation(30.0f, 1.0f, 1.0f, 0.0f);
    gl.renderIndexedPrimitive(trianglePrim, int(sphere.indices.size()), sphere.vertices.data(), sphere.indices.data(),
                              0x1 | 0x2);
    for (unsigned coordinate = 0; coordinate < 3; ++coordinate)
        gl.setCap(25 + coordinate, false);
    gl.setCap(34, false);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "cube_reflection"), "");
    EndFrame();
    // Set back to 2D textures, or the binds that follow would go to the cube target.
    gl.setTextureTarget(texture2DTarget);
    gl.delTextures(1, &name);
}

// ---- Programs, glare and pbuffers ---------------------------------------------------------------

std::vector<std::string>& Traces()
{
    static std::vector<std::string> traces;
    return traces;
}
// Joins the pieces of one trace into a line and leaves out null ones, so that Traced can find text
// that runs across two pieces.
void KeepTrace(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Traces().push_back(line);
}
bool Traced(const std::string& part)
{
    return std::any_of(Traces().begin(), Traces().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The draw fixture with the alias "data" on a folder (the game's own data unless a case names
// another) and the traces kept.
class RglDrawPrograms : public RglDraw {
protected:
    void SetUp() override
    {
        // The window comes first. Traces from opening it, and those of earlier cases, are not
        // kept, since the list is emptied and the handler added only afterwards.
        RglDraw::SetUp();
        Traces().clear();
        dbOutputHandlerAdd(KeepTrace);
    }
    // The program managers go while the context that holds their programs is still there, and the
    // window is closed last. The shutdowns run after every case, so they also have to cope with
    // managers that were not started.
    void TearDown() override
    {
        rglStopProgramManagers();
        FragmentProgramManager::shutdown();
        dbOutputHandlerRmv(KeepTrace);
        if (mAliased)
            FilePath::RemoveAlias("data", "draw data");
        RglDraw::TearDown();
    }
    void AliasData(std::string folder)
    {
        // The folder is handed on with backslashes, whichever way the caller wrote it.
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "draw data", 100, FilePathHD::Create(folder.c_str(), SM_Read)));
        mAliased = true;
    }
    // An 8 x 8 texture: orange and blue checks, the blue ones fully opaque and the orange ones at
    // a quarter alpha, so that the glow passes show the pattern.
    static std::vector<uint8_t> CheckerTexels()
    {
        std::vector<uint8_t> texels(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                uint8_t* t = &texels[size_t(4 * (8 * y + x))];
                const bool orange = (x + y) % 2 == 0;
                t[0] = orange ? 255 : 40, t[1] = orange ? 160 : 90, t[2] = orange ? 30 : 255;
                t[3] = orange ? 64 : 255;
            }
        }
        return texels;
    }
    // Returns the texture's name and leaves it bound; deleting it is up to the caller.
    unsigned CheckerTexture()
    {
        const std::vector<uint8_t> texels = CheckerTexels();
        unsigned name = 0;
        gl.genTextures(1, &name);
        gl.bindTexture(name);
        unsigned bits = 0;
        EXPECT_TRUE(gl.setTextureData(rgba32, 0, 8, 8, 1, texels.data(), bits));
        gl.setTextureFilter(nearestFilter, nearestFilter);
        return name;
    }
    // Counts and removes the errors OpenGL holds. It may hold more than one, hence the loop; the
    // limit of 16 ends it if the driver keeps answering with an error.
    int DrainErrors()
    {
        int errors = 0;
        while (mQuery.getError() != rglgl::kNoError && errors < 16)
            ++errors;
        return errors;
    }
    bool mAliased = false;
};

TEST_F(RglDrawPrograms, EveryProgramOfTheGameAssemblesOnThisDriver)
{
    // Asked of the driver before any program is loaded, so that missing support is not taken for a
    // broken program.
    ASSERT_TRUE(gl.canUse(52, false)) << "the driver offers vertex programs";
    ASSERT_TRUE(gl.canUse(73, false)) << "the driver offers fragment programs";
    AliasData(RGL_DATA);
    rglStartProgramManagers(&gl);
    ASSERT_NE(FragmentProgramManager::instance(), nullptr);
    const auto& fragments = FragmentProgramManager::instance()->programs();
    ASSERT_EQ(fragments.size(), 15u);
    for (const auto& [number, program] : fragments) {
        // fpNone has an entry among the 15 but stands for drawing without a program, so there is
        // nothing to check in it.
        if (number == fpNone)
            continue;
        ASSERT_NE(program, nullptr) << kFragmentProgramNames[number];
        EXPECT_NE(program->handle(), 0u) << kFragmentProgramNames[number];
    }
    EXPECT_EQ(fragments.at(fpShadowAndLight)->name(), "shadowAndLight");
    const auto& vertices = VertexProgramManager::instance()->programs();
    EXPECT_NE(vertices.at(1)->handle(), 0u);
    EXPECT_NE(vertices.at(2)->handle(), 0u);
    // The traces are searched as well, because a loading failure is reported there as text.
    EXPECT_FALSE(Traced("Could not")) << "a program failed";
    EXPECT_FALSE(Traced("can not be executed as a native program"));
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
}

TEST_F(RglDrawPrograms, TheShipProgramsOverALitMeshAreTheReference)
{
    AliasData(RGL_DATA);
    rglStartProgramManagers(&gl);
    ASSERT_NE(FragmentProgramManager::instance(), nullptr);
    unsigned texture = CheckerTexture();
    Sphere sphere = MakeSphere();
    for (FatVertex& v : sphere.vertices) {
        // Texture coordinates projected flat along z: a position of -1 becomes 0, 0 becomes 0.5
        // and 1 becomes 1.
        v.values[kFatUV] = 0.5f + 0.5f * v.values[kFatPosition];
        v.values[kFatUV + 1] = 0.5f + 0.5f * v.values[kFatPosition + 1];
    }
    Begin3D(vector4(0.1f, 0.1f, 0.15f, 1.0f));
    gl.setCap(4, true);
    gl.setLight(0, true);
    gl.setLightPosition(0, vector4(1.0f, 1.0f, 1.0f, 0.0f));
    gl.setLightProperty(0, diffuseProperty, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    gl.setSceneAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
    gl.setMaterialSide(frontandbackSide);
    gl.setMaterialProperty(ambientProperty, vector4(0.35f, 0.35f, 0.35f, 1.0f));
    gl.setMaterialProperty(diffuseProperty, vector4(0.9f, 0.9f, 0.9f, 1.0f));
    gl.setMaterialProperty(specularProperty, vector4(0.05f, 0.05f, 0.05f, 1.0f));
    gl.setMaterialProperty(emissionProperty, vector4(0.01f, 0.01f, 0.01f, 1.0f));
    gl.setMaterialProperty(shininessProperty, vector4(10.0f, 0, 0, 0));
    gl.bindTexture(texture);
    gl.setCap(73, true);
    const std::pair<eFragmentPrograms, float> draws[] = {{fpShip, -1.3f}, {fpShipGlowPass, 0.0f}, {fpMegalith, 1.3f}};
    for (const auto& [program, x] : draws) {
        FragmentProgramManager::setFragmentProgram(program);
        // Slot 1 is the fragment program's. The check shows that the choice by number reached the
        // renderer as the handle of that very program.
        EXPECT_EQ(rglState.boundProgram[1], FragmentProgramManager::instance()->programs().at(program)->handle());
        // The matrix is pushed for each sphere, so the shifts to -1.3, 0 and 1.3 and the scale do
        // not add up.
        gl.pushMatrix();
        gl.multTranslate(x, 0.0f, 0.0f);
        gl.multScale(0.6f, 0.6f, 0.6f);
        gl.renderIndexedPrimitive(trianglePrim, int(sphere.indices.size()), sphere.vertices.data(),
                                  sphere.indices.data(), 0x1 | 0x2 | 0x8);
        gl.popMatrix();
    }
    gl.setCap(73, false);
    gl.setCap(4, false);
    gl.setLight(-1, false);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "ship_programs_lit_mesh"), "");
    EndFrame();
    gl.delTextures(1, &texture);
}

TEST_F(RglDrawPrograms, ABrokenProgramTextIsReportedAndNothingIsDrawnWithIt)
{
    QvTest::TempDir dir;
    QvTest::MakeFolders(dir / "data/shaders/fp_arb");
    // The program reads a name it never declares, so the driver must reject it. It is the only
    // file in the folder, and the other programs are therefore missing altogether.
    QvTest::WriteFile(dir / "data/shaders/fp_arb/ship.fp", "!!ARBfp1.0\nMOV result.color, nothing.here;\nEND\n");
    AliasData(dir / "data");
    FragmentProgramManager::startup();
    // The manager is initialised directly here because its answer is wanted: one program that
    // fails makes the whole call false.
    EXPECT_FALSE(FragmentProgramManager::instance()->initialize(&gl));
    // The driver's complaint about the load is its error; nothing else went wrong.
    EXPECT_GE(DrainErrors(), 1);
    EXPECT_TRUE(Traced("Program Info:"));
    EXPECT_TRUE(Traced("Fragment program ship is not used"));
    EXPECT_TRUE(Traced("Could not load thruster")) << "a missing file is named";
    // The failed program keeps its place in the map with a null pointer, so a lookup by number
    // still finds an entry.
    EXPECT_EQ(FragmentProgramManager::instance()->programs().at(fpShip), nullptr);

    EXPECT_EQ(rglState.boundProgram[1], 0u) << "the broken program is not left bound";
    // Choosing a program that did not load must come down to no program at all, and the quad below
    // is then drawn in its plain vertex colour.
    FragmentProgramManager::setFragmentProgram(fpShip);
    EXPECT_EQ(rglState.boundProgram[1], 0u);
    Begin2D(vector4(0, 0, 0, 1));
    Quad2D(64, 48, 192, 144, vector4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(128, 96), (std::vector<uint8_t>{255, 0, 0, 255}));
    EndFrame();
}

TEST_F(RglDrawPrograms, TheRemapDoublesTheFrameAndLeavesItsOwnState)
{
    Begin2D(vector4(0, 0, 0, 1));
    // Three bands at a quarter, a half and three quarters of full brightness, 64 pixels wide each,
    // and a tinted block in the lower half of the fourth.
    Quad2D(0, 0, 64, 192, vector4(0.25f, 0.25f, 0.25f, 1));
    Quad2D(64, 0, 128, 192, vector4(0.5f, 0.5f, 0.5f, 1));
    Quad2D(128, 0, 192, 192, vector4(0.75f, 0.75f, 0.75f, 1));
    Quad2D(192, 0, 256, 96, vector4(0.4f, 0.1f, 0.3f, 1));
    // What the cache says must not decide what the pass leaves.
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(invsrcalphaBlend);
    gl.setCap(6, true);
    gl.setCap(4, true);
    gl.setCap(8, true);
    ASSERT_FALSE(gl.canUse(42, false)) << "register combiners are not drawn on this driver";
    gl.renderGlare(0.8f);
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
    // Doubled, 0.25 becomes 0.5, about 128, while 0.5 and 0.75 both end at the limit of 255. The
    // sample columns are the middles of the bands.
    const std::pair<int, int> bands[] = {{32, 128}, {96, 255}, {160, 255}};
    for (const auto& [x, value] : bands) {
        const std::vector<uint8_t> pixel = Pixel(x, 96);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], value, 1) << "band at " << x;
    }
    GLint value = -1;
    const std::pair<GLenum, GLint> states[] = {
        {0x0BE1, 0x0302}, {0x0BE0, 0x0303},  // blend source and destination: the cached factors
        {rglgl::BLEND, 0}, {rglgl::LIGHTING, 0}, {rglgl::DEPTH_TEST, 1}, {0x0B72, 1}, {rglgl::TEXTURE_2D, 0},
        {0x84E0, GLint(rglgl::TEXTURE0_ARB)}};
    // OpenGL is asked directly, because the cache was told just before the pass that blending and
    // lighting are on, yet the pass must leave both off.
    for (const auto& [state, expected] : states) {
        mQuery.getIntegerv(state, &value);
        EXPECT_EQ(value, expected) << std::hex << state;
    }
    // Sent past the renderer, which still believes that unit 0 is active; the unit is therefore
    // put back as soon as the query is done.
    rglGL.glActiveTextureARB(rglgl::TEXTURE0_ARB + 1);
    mQuery.getIntegerv(rglgl::TEXTURE_2D, &value);
    EXPECT_EQ(value, 0) << "unit 1 untextured";
    rglGL.glActiveTextureARB(rglgl::TEXTURE0_ARB);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "glare_remap"), "");
    gl.setCap(8, false);
    gl.setCap(4, false);
    gl.setCap(6, false);
    gl.setSrcBlend(oneBlend);
    gl.setDestBlend(zeroBlend);
    EndFrame();
}

TEST_F(RglDrawPrograms, AScenedrawnIntoAPbufferIsTheTextureOfAQuad)
{
    ASSERT_TRUE(gl.canUse(60, false)) << "pbuffers through the porting layer";
    // Asked for with texture kind 1 the pbuffer has a colour texture and no depth texture; the
    // shadow case below asks for kind 2 and gets the reverse.
    PBuffer* pbuffer = gl.createPbuffer(128, 128, PBufferTexture(1), 24, 0);
    ASSERT_NE(pbuffer, nullptr);
    EXPECT_EQ(pbuffer->width, 128);
    EXPECT_EQ(pbuffer->depthTexture, 0u);
    ASSERT_TRUE(gl.applyContext(&pbuffer));
    gl.setClearColour(vector4(0.0f, 0.0f, 0.6f, 1.0f));
    gl.clearBuffers(0x3);
    // Pixel coordinates for the pbuffer's own 128 x 128 size; Begin2D would set up the window's.
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 128.0f, 0.0f, 128.0f);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    Quad2D(16, 16, 64, 112, vector4(1, 0, 0, 1));
    Quad2D(72, 16, 112, 64, vector4(0, 1, 0, 1));
    // Drawing returns to the window here. This has to come before the pbuffer is used as a
    // texture, since its contents cannot be target and source at once.
    ASSERT_TRUE(gl.unapplyContext(pbuffer));
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);

    Begin2D(vector4(0.3f, 0.3f, 0.3f, 1.0f));
    ASSERT_TRUE(gl.bindAsTexture(*pbuffer, PBufferTexture(1), false));
    gl.setCap(8, true);
    gl.setTextureUnitMode(replaceMode);
    // 128 x 128 pixels for a texture of the same size, so the pbuffer's pixel (x, y) appears at
    // (64 + x, 32 + y) in the window.
    Quad2D(64, 32, 192, 160, vector4(1, 1, 1, 1), 0x1000 | 0x8);
    gl.setCap(8, false);
    EXPECT_TRUE(gl.unbindAsTexture(*pbuffer, PBufferTexture(1)));
    // The red quad's middle, the green one's, the blue clear, and the window's grey outside.
    EXPECT_EQ(Pixel(64 + 40, 32 + 64), (std::vector<uint8_t>{255, 0, 0, 255}));
    // (92, 40) lies in the green quad, which spans 72 to 112 and 16 to 64. (120, 120) lies in
    // neither quad and shows the clear colour, 0.6 x 255 = 153.
    EXPECT_EQ(Pixel(64 + 92, 32 + 40), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(64 + 120, 32 + 120), (std::vector<uint8_t>{0, 0, 153, 255}));
    // 0.3 x 255 = 76.5, which a driver may round either way.
    EXPECT_NEAR(Pixel(10, 10)[0], 77, 1);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "pbuffer_colour_quad"), "");
    EndFrame();
    gl.bindTexture(0);
    gl.destroyPbuffer(pbuffer);
}

TEST_F(RglDrawPrograms, ADepthPbufferIsTheShadowMapOfThePatchedShadowProgram)
{
    AliasData(RGL_DATA);
    rglStartProgramManagers(&gl);
    ASSERT_NE(FragmentProgramManager::instance(), nullptr);
    ASSERT_NE(FragmentProgramManager::instance()->programs().at(fpShadowAndLight), nullptr);
    ASSERT_EQ(FragmentProgramManager::instance()->programs().at(fpShadowAndLight)->name(), "shadowAndLight");

    // The light's view: an occluder at depth 0.5 over the left half, nothing (depth 1) on the right.
    PBuffer* shadow = gl.createPbuffer(128, 128, PBufferTexture(2), 24, 0);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->colourTexture, 0u);
    ASSERT_NE(shadow->depthTexture, 0u);
    ASSERT_TRUE(gl.applyContext(&shadow));
    // Only the depth is cleared; the colour pbuffer above passed 0x3 for both.
    gl.clearBuffers(0x2);
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 128.0f, 0.0f, 128.0f);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    gl.setCap(1, true);
    // At z = 0 in an orthographic view from -1 to 1 the quad lands in the middle of the depth
    // range, at 0.5. Its colour plays no part.
    Quad2D(0, 0, 64, 128, vector4(1, 1, 1, 1));
    ASSERT_TRUE(gl.unapplyContext(shadow));
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);

    // The receiver at depth 0.7 from the light (unit 0's r through its texture matrix), white.
    unsigned white = 0;
    const uint8_t texel[4] = {255, 255, 255, 255};
    gl.genTextures(1, &white);
    Begin2D(vector4(0, 0, 0, 1));
    // Unit 1 carries the surface's white texture and unit 0 the shadow map. The unit is set back
    // to 0 before the map is bound and the texture matrix changed, as both act on the current
    // unit.
    gl.setTextureUnit(1);
    gl.bindTexture(white);
    unsigned bits = 0;
    ASSERT_TRUE(gl.setTextureData(rgba32, 0, 1, 1, 1, texel, bits));
    gl.setTextureUnit(0);
    ASSERT_TRUE(gl.bindAsTexture(*shadow, PBufferTexture(2), false));
    gl.setMatrixMode(textureMatrix);
    gl.setIdentity();
    // The vertices send only two texture coordinates, so the third is 0 and the translation makes
    // it 0.7 everywhere. Against the map's 0.5 on the left this is behind the occluder, against 1
    // on the right it is in front and lit.
    gl.multTranslate(0.0f, 0.0f, 0.7f);
    gl.setMatrixMode(modelviewMatrix);
    gl.setCap(73, true);
    FragmentProgramManager::setFragmentProgram(fpShadowAndLight);
    FatVertex v[4] = {Vertex(0, 0, 0), Vertex(256, 0, 0), Vertex(256, 192, 0), Vertex(0, 192, 0)};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 4; ++c)
            v[i].values[kFatColour + c] = 1.0f;
        // The same corners for both units, each unit's pair two floats after the other; 0x8 and
        // 0x10 in the draw's flags send them.
        for (int unit = 0; unit < 2; ++unit) {
            v[i].values[kFatUV + 2 * unit] = uv[i][0];
            v[i].values[kFatUV + 2 * unit + 1] = uv[i][1];
        }
    }
    gl.renderPrimitive(quadPrim, 4, v, 0x1000 | 0x4 | 0x8 | 0x10);
    gl.setCap(73, false);
    // The texture matrix has to return to the identity, or textures drawn later would keep the
    // shift.
    gl.setMatrixMode(textureMatrix);
    gl.setIdentity();
    gl.setMatrixMode(modelviewMatrix);
    EXPECT_EQ(mQuery.getError(), rglgl::kNoError);
    // The shadowed half keeps a third of the light.
    EXPECT_NEAR(Pixel(64, 96)[0], 85, 3);
    EXPECT_EQ(Pixel(192, 96)[0], 255);
    EXPECT_LT(Pixel(64, 96)[1], Pixel(192, 96)[1]);
    EXPECT_EQ(CompareWithReference(ReadFrame(), "pbuffer_shadow_map"), "");
    EndFrame();
    // Both units let go of their textures before these are destroyed.
    gl.setTextureUnit(1);
    gl.bindTexture(0);
    gl.setTextureUnit(0);
    gl.bindTexture(0);
    gl.delTextures(1, &white);
    gl.destroyPbuffer(shadow);
}

// ---- State blocks -------------------------------------------------------------------------------

// The state that passes change and their inverse blocks put back, read from OpenGL itself.
struct BlockState {
    GLint values[9] = {};
    // Compares the nine values in their fixed order, so one call tells whether a pass left
    // anything changed.
    bool operator==(const BlockState& other) const { return std::equal(values, values + 9, other.values); }
};

// Asks OpenGL and not the renderer's cache, so a cache that disagrees with the driver cannot hide
// a difference. The functions are looked up once, at the first call, which needs a context.
BlockState ReadBlockState()
{
    constexpr GLenum kBlend = 0x0BE2, kTexture2D = 0x0DE1, kLighting = 0x0B50, kDepthFunc = 0x0B74,
                     kDepthWrite = 0x0B72, kCullMode = 0x0B45, kAlphaFunc = 0x0BC1, kTexEnv = 0x2300,
                     kTexEnvMode = 0x2200;
    static const auto isEnabled = Load<GLboolean (*)(GLenum)>("glIsEnabled");
    static const auto integers = Load<void (*)(GLenum, GLint*)>("glGetIntegerv");
    static const auto texEnv = Load<void (*)(GLenum, GLenum, GLint*)>("glGetTexEnviv");
    BlockState state;
    state.values[0] = isEnabled(kBlend);
    state.values[1] = isEnabled(kTexture2D);
    state.values[2] = isEnabled(kLighting);
    integers(kDepthFunc, &state.values[3]);
    integers(kDepthWrite, &state.values[4]);
    integers(kCullMode, &state.values[5]);
    integers(kAlphaFunc, &state.values[6]);
    texEnv(kTexEnv, kTexEnvMode, &state.values[7]);
    GLint colourMask[4] = {};
    integers(0x0C23, colourMask);
    // The four write flags of the colour mask are added up: 4 means that every channel is written,
    // and switching any one off lowers the sum.
    state.values[8] = colourMask[0] + colourMask[1] + colourMask[2] + colourMask[3];
    return state;
}

// Lists the values in the order ReadBlockState stores them, so that a failure message shows which
// state differs by its position.
std::string Describe(const BlockState& state)
{
    std::string out;
    for (GLint value : state.values)
        out += std::to_string(value) + " ";
    return out;
}

// The game's own symbol file and two compound blocks of legacy/data/shaders: a textured base pass
// with an additive pass over it, and a lit quad; after every pass its inverse block leaves the
// state that OpenGL reports as it was before the pass.
TEST_F(RglDrawPrograms, CompoundBlocksDrawAndTheirInversesLeaveTheDefaultState)
{
    AliasData(RGL_DATA);
    // Code that draws through the global table must reach this window, so it is exchanged before
    // the managers start and put back after they are shut down.
    const rndTable savedGlobal = ::gl;
    ::gl = gl;
    ASSERT_TRUE(StateBlockManager::startup());
    ASSERT_NE(stateSymbolLookup("modulateMode"), nullptr) << "the symbol file is read";
    StateBlockManager::i()->attachGL(&gl);
    MiscTextureManager::startup();
    EXPECT_TRUE(MiscTextureManager::m_instance->initialize(&gl));

    CompoundStateBlock* blend = StateBlockManager::i()->findCompoundStateBlock("quadTexturedBlend");
    CompoundStateBlock* lit = StateBlockManager::i()->findCompoundStateBlock("quadLit");
    ASSERT_NE(blend, nullptr);
    ASSERT_NE(lit, nullptr);
    ASSERT_EQ(blend->getNumBlocks(), 2);
    Texture checker(0, texture2DTarget);
    checker.setTexture(rgba32, 0, 8, 8, 1, CheckerTexels().data(), nearestFilter, 0, repeatWrap);
    // Nothing is left bound, so the textured pass shows the checker only if the block binds it
    // itself.
    gl.bindTexture(0);

    CompoundStateBlockInstance blendValues(blend);
    // Variables are set by key and not by name. Both blocks use the key of "$diffuse", the first
    // for a texture and the second for a colour.
    const uint32_t diffuse = StateBlockManager::i()->getVariableKey("$diffuse");
    const uint32_t glow = StateBlockManager::i()->getVariableKey("$GLOW");
    ASSERT_TRUE(blendValues.getValues()->setVariable(diffuse, &checker));
    ASSERT_TRUE(blendValues.getValues()->setVariable(glow, vector4(0.0f, 0.25f, 0.5f, 1.0f)));
    // The values wait in the instance until they are handed to the block, so this has to come
    // before its passes are executed.
    blend->setVariables(*blendValues.getValues());
    CompoundStateBlockInstance litValues(lit);
    ASSERT_TRUE(litValues.getValues()->setVariable(diffuse, vector4(1.0f, 0.6f, 0.2f, 1.0f)));
    lit->setVariables(*litValues.getValues());

    Begin2D(vector4(0.1f, 0.1f, 0.2f, 1.0f));
    // Read after Begin2D, which sets state of its own; these are the values each inverse block has
    // to restore.
    const BlockState defaults = ReadBlockState();
    // The textured base and the additive pass over the left half.
    for (int pass = 0; pass < blend->getNumBlocks(); ++pass) {
        blend->getBlock(pass)->execute();
        // A pass that changed nothing would make the check of its inverse pass for no reason.
        EXPECT_FALSE(ReadBlockState() == defaults) << "pass " << pass << " changes the state";
        // The base pass sends vertex colours and texture coordinates; the second sends neither, so
        // its colour has to come from the block.
        Quad2D(16, 16, 120, 176, vector4(1, 1, 1, 1), pass == 0 ? 0x1000 | 0x4 | 0x8 : 0x1000);
        blend->getInvBlock(pass)->execute();
        EXPECT_EQ(ReadBlockState(), defaults) << "after pass " << pass << ": " << Describe(ReadBlockState())
                                               << " against " << Describe(defaults);
    }
    // The lit quad on the right, under one light from the viewer.
    gl.setLightPosition(0, vector4(0.0f, 0.0f, 1.0f, 0.0f));
    gl.setLightProperty(0, diffuseProperty, vector4(1, 1, 1, 1));
    gl.setLight(0, true);
    lit->getBlock(0)->execute();
    FatVertex v[4] = {Vertex(136, 16, 0), Vertex(240, 16, 0), Vertex(240, 176, 0), Vertex(136, 176, 0)};
    // The normals point along +z, straight at the light, so the quad is lit evenly and in full.
    for (FatVertex& corner : v)
        corner.values[kFatNormal + 2] = 1.0f;
    gl.renderPrimitive(quadPrim, 4, v, 0x1000 | 0x2);
    lit->getInvBlock(0)->execute();
    gl.setLight(0, false);
    EXPECT_EQ(ReadBlockState(), defaults) << "after the lit pass";
    EXPECT_EQ(CompareWithReference(ReadFrame(), "state_block_passes"), "");
    EndFrame();

    // Deleted through the renderer's table, so that its cache forgets the name as well.
    unsigned name = checker.name();
    gl.delTextures(1, &name);
    MiscTextureManager::shutdown();
    StateBlockManager::shutdown();
    ::gl = savedGlobal;
}

}  // namespace
