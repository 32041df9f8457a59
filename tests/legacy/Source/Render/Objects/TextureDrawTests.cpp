// The legacy textures on this machine's OpenGL, through the legacy renderer on the drawing kit's
// window (256 x 192, offscreen): NTX levels, a DXT1 file against its own blocks decoded, the
// normal cube map's faces, the 3D map and the white texel read back from OpenGL; a two-level DDS
// under the low-detail switch sampled (not black); the proxy's wraps queried back and its binds
// counted; and one quad per texture format against a reference picture (references/,
// QV_UPDATE_REFERENCES=1 rewrites it; each channel may differ by 8 on at most 0.5 % of the
// pixels). Any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace LegacyTextureDrawing {

using namespace LegacyTextureKit;

// The window, the pixel space given to BeginPixels and the index arithmetic of At all share this
// size. The format quads are laid out to fit it: the last column ends at 8 + 50 * 4 + 40 = 248 and
// the upper row at 104 + 72 = 176.
constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;

using GLenum = unsigned int;
using GLint = int;
// The values are those of the OpenGL headers. Height has no name here: ReadBack reaches it as
// GL_TEXTURE_WIDTH + 1, which is 0x1001.
constexpr GLenum GL_TEXTURE_2D = 0x0DE1, GL_TEXTURE_3D = 0x806F, GL_TEXTURE_CUBE_MAP_POSITIVE_X = 0x8515,
                 GL_RGBA = 0x1908, GL_UNSIGNED_BYTE = 0x1401, GL_TEXTURE_WRAP_S = 0x2802,
                 GL_TEXTURE_WRAP_T = 0x2803, GL_TEXTURE_WRAP_R = 0x8072, GL_CLAMP_TO_EDGE = 0x812F,
                 GL_TEXTURE_MAX_LEVEL = 0x813D, GL_TEXTURE_WIDTH = 0x1000;

// The cast checks nothing, so F must have the exact signature of the entry point that is asked
// for.
template <typename F>
F Load(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// What the cases ask OpenGL directly, past the renderer (none of it changes state).
struct Query {
    // Reading the error also clears it, so an error that ReadBack finds fails there and is not
    // seen again in TearDown.
    GLenum (*getError)() = Load<GLenum (*)()>("glGetError");
    void (*getTexImage)(GLenum, GLint, GLenum, GLenum, void*) =
        Load<void (*)(GLenum, GLint, GLenum, GLenum, void*)>("glGetTexImage");
    void (*getTexParameteriv)(GLenum, GLenum, GLint*) = Load<void (*)(GLenum, GLenum, GLint*)>("glGetTexParameteriv");
    void (*getTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*) =
        Load<void (*)(GLenum, GLint, GLenum, GLint*)>("glGetTexLevelParameteriv");
};

// The renderer's bindTexture slot, counted while a case wants it.
unsigned& Binds()
{
    // The count runs on until a case sets it to 0, so a case resets it just before the call it
    // measures.
    static unsigned binds = 0;
    return binds;
}
// Holds the table's own bind while CountedBind stands in the slot. It has to be filled before the
// swap, because CountedBind calls through it without a null test.
void (*gForwardBind)(unsigned int) = nullptr;
void CountedBind(unsigned int name)
{
    ++Binds();
    gForwardBind(name);
}

// Runs a case against a real context: the window fills gl, Core points the legacy classes at it,
// and mQuery looks at the outcome from outside the renderer. A case may leave its registered
// textures for TearDown to free.
class LegacyTextureDraw : public LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        // An empty text means success. A failure ends SetUp here; googletest then skips the case
        // but still runs TearDown, which is why TearDown asks attached() before it touches the
        // window.
        const std::string failed = mWindow.open(gl, kFrameWidth, kFrameHeight);
        ASSERT_EQ(failed, "");
        // Core keeps a pointer to a member of this fixture, so TearDown has to clear it before the
        // fixture goes.
        Core::setTable(&gl);
    }
    void TearDown() override
    {
        // Textures go first, while the table is still set and the context still open, since
        // freeing them needs both. For a case that never started the manager, shutdown just
        // returns false.
        MiscTextureManager::shutdown();
        TextureRegistry::release();
        if (mWindow.attached()) {
            mWindow.finish();
            // Checked after the textures are freed, so an error raised by the freeing counts too.
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
        LegacyTextureTest::TearDown();
    }
    // Level `level` of the texture bound now on `target`, as RGBA bytes.
    std::vector<uint8_t> ReadBack(GLenum target, int level)
    {
        // The size comes from OpenGL and not from the caller. A level that was never uploaded has
        // sides of 0 and gives an empty vector, so a comparison with expected texels fails.
        GLint w = 0, h = 0;
        mQuery.getTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        mQuery.getTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH + 1, &h);
        // Depth stays 1 except on the 3D target, so one product of sides serves 2D levels and cube
        // faces as well.
        GLint d = 1;
        if (target == GL_TEXTURE_3D)
            mQuery.getTexLevelParameteriv(target, level, 0x8071, &d);
        // With four bytes a texel a row is a multiple of 4 bytes long, so OpenGL's default pack
        // alignment adds no padding and the buffer fits exactly.
        std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(d) * 4);
        mQuery.getTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        EXPECT_EQ(mQuery.getError(), 0u);
        return out;
    }
    // Asks the texture bound now on the target, so a case binds the texture first.
    GLint Parameter(GLenum target, GLenum name)
    {
        GLint value = 0;
        mQuery.getTexParameteriv(target, name, &value);
        return value;
    }
    // A quad of the texture bound on unit 0 over pixels (x0, y0) to (x1, y1), white, blended.
    void TexturedQuad(float x0, float y0, float x1, float y1)
    {
        // The corners run round the quad and uv follows the same order, so the texture's (0, 0)
        // lands on (x0, y0) and its (1, 1) on (x1, y1).
        FatVertex v[4] = {RglKit::Vertex(x0, y0, 0), RglKit::Vertex(x1, y0, 0), RglKit::Vertex(x1, y1, 0),
                          RglKit::Vertex(x0, y1, 0)};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < 4; ++c)
                v[i].values[kFatColour + c] = 1.0f;
            v[i].values[kFatUV] = uv[i][0];
            v[i].values[kFatUV + 1] = uv[i][1];
        }
        gl.renderPrimitive(quadPrim, 4, v, 0x1000 | 0x4 | 0x8);
    }
    std::vector<uint8_t> Frame()
    {
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        return frame;
    }
    static std::vector<uint8_t> At(const std::vector<uint8_t>& frame, int x, int y)
    {
        // Pixels are RGBA, row after row: (128, 96) starts at byte (96 * 256 + 128) * 4 = 98816.
        // Nothing checks the range, so x and y must lie inside the frame.
        const uint8_t* p = &frame[(size_t(y) * kFrameWidth + size_t(x)) * 4];
        return std::vector<uint8_t>(p, p + 4);
    }

    rndTable gl{};
    RglKit::Window mWindow;
    Query mQuery;
};

// Builds a square file whose level j carries the marker 40 * j, so a level in the wrong place
// shows. NtxFile(8, 3) holds 8 x 8 marked 0, 4 x 4 marked 40 and 2 x 2 marked 80.
std::vector<uint8_t> NtxFile(int side, int count)
{
    std::vector<NtxLevel> levels;
    for (int j = 0; j < count; ++j)
        levels.push_back({uint32_t(j), Texels(std::max(1, side >> j), std::max(1, side >> j), 40 * j)});
    return Ntx(uint32_t(side), uint32_t(side), 0, uint32_t(count), levels);
}

TEST_F(LegacyTextureDraw, NtxLevelsReadBackAsTheFileHoldsThem)
{
    Write("three.ntx", NtxFile(8, 3));
    Texture* texture = TextureRegistry::find("three.ntx", false, true, false, "def");
    ASSERT_NE(texture, nullptr);
    texture->bind();
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(ReadBack(GL_TEXTURE_2D, level), Texels(8 >> level, 8 >> level, 40 * level)) << level;

    // The second half uses a file name of its own, so it gets a registry entry of its own and a
    // load made under the switch.
    imageEnableLowTex();
    Write("low.ntx", NtxFile(8, 3));
    Texture* low = TextureRegistry::find("low.ntx", false, true, false, "def");
    ASSERT_NE(low, nullptr);
    low->bind();
    EXPECT_EQ(ReadBack(GL_TEXTURE_2D, 0), Texels(4, 4, 40)) << "the file's second level first";
}

TEST_F(LegacyTextureDraw, Dxt1LevelsReadBackAsTheirBlocksDecode)
{
    // Four levels make the full chain of an 8 x 8 image: 8, 4, 2 and 1.
    Dds dxt = Dds().dxt("DXT1").mips(4);
    dxt.width = dxt.height = 8;
    // Level 0: four blocks of red over blue with every index; the smaller levels one block each.
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4};
    // A level smaller than 4 x 4 still takes a whole block, so the file holds 7 blocks or 56
    // bytes.
    for (int b = 0; b < 4 + 1 + 1 + 1; ++b)
        dxt.data.insert(dxt.data.end(), block, block + 8);
    Write("blocks.dds", dxt.bytes());
    Texture* texture = TextureRegistry::find("blocks.dds", false, true, false, "def");
    ASSERT_NE(texture, nullptr);

    // The expected picture comes from the same reader, run again on the same bytes. That reader
    // turns the blocks upside down, so decoding its output gives the orientation that was
    // uploaded; decoding the raw file would not.
    std::vector<uint8_t> copy = dxt.bytes();
    RamStream stream;
    stream.Attach(copy.data(), uint32_t(copy.size()), false, SM_Read);
    std::unique_ptr<ImageDDS> image(imageReadDDS(stream));
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> decoded(8 * 8 * 4);
    ASSERT_TRUE(rglDecodeS3TC(cdxt1, 8, 8, image->levels[0].get(), decoded.data()));
    texture->bind();
    const std::vector<uint8_t> read = ReadBack(GL_TEXTURE_2D, 0);
    ASSERT_EQ(read.size(), decoded.size());
    // OpenGL drivers may round the blended colours of a block differently from the software
    // decoder, hence the slack of 8 a channel.
    for (size_t i = 0; i < read.size(); ++i)
        ASSERT_NEAR(read[i], decoded[i], 8) << "byte " << i;
}

TEST_F(LegacyTextureDraw, ATwoLevelDdsUnderLowDetailSamplesItsLevel)
{
    Dds two = Dds();
    two.width = 2;
    two.height = 1;
    two.pitchOrLinearSize = 8;
    two.mips(2);
    // Level 0 two texels, level 1 one: orange (B, G, R, A in the file).
    two.data = {0, 0, 0, 255, 0, 0, 0, 255, 20, 140, 250, 255};
    // The data is 8 bytes of black for the 2 x 1 level and 4 bytes of orange for the 1 x 1 level.
    // The switch drops the black one, so orange must become level 0.
    Write("two.dds", two.bytes());
    imageEnableLowTex();
    Texture* texture = TextureRegistry::find("two.dds", false, true, false, "def");
    ASSERT_NE(texture, nullptr);
    texture->bind();
    // OpenGL's default maximum level is 1000. With a mipmapped filter and a single level the
    // texture would then be incomplete and sample as black, so the loader has to lower it to 0.
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL), 0);

    RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0, 0, 0, 1));
    gl.setCap(8, true);
    texture->bind();
    TexturedQuad(64, 48, 192, 144);
    gl.setCap(8, false);
    // The frame is read back before endFrame, as in the other drawing case.
    const std::vector<uint8_t> frame = Frame();
    gl.endFrame();
    // (128, 96) is the middle of the quad. The file's B, G, R of 20, 140, 250 come back as R, G, B
    // of 250, 140, 20.
    const std::vector<uint8_t> centre = At(frame, 128, 96);
    EXPECT_NEAR(centre[0], 250, 8);
    EXPECT_NEAR(centre[1], 140, 8);
    EXPECT_NEAR(centre[2], 20, 8);
}

TEST_F(LegacyTextureDraw, GeneratedTexturesReadBack)
{
    // startup makes m_instance and initialize fills it through the table, so both must succeed
    // before a texture is asked for.
    ASSERT_TRUE(MiscTextureManager::startup());
    ASSERT_TRUE(MiscTextureManager::m_instance->initialize(&gl));
    Texture* cube = MiscTextureManager::m_instance->getGeneratedTexture(normalCubeMapTexture);
    Texture* volume = MiscTextureManager::m_instance->getGeneratedTexture(passThrough3DTexture);
    Texture* white = MiscTextureManager::m_instance->getGeneratedTexture(whiteTexture);
    ASSERT_NE(cube, nullptr) << "llvmpipe has cube maps";
    ASSERT_NE(volume, nullptr) << "and 3D textures";
    ASSERT_NE(white, nullptr);

    cube->bind();
    // OpenGL numbers the six face targets in a row from positive X, so the face index can be added
    // to the first.
    for (int face = 0; face < 6; ++face) {
        const std::vector<uint8_t> texels = ReadBack(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0);
        ASSERT_EQ(texels.size(), 32u * 32u * 4u) << face;
        // The generator writes three bytes a texel and the read back gives four, hence the two
        // strides. Alpha is not compared.
        std::vector<uint8_t> expected(32 * 32 * 3);
        MiscTextureManager::normalCubeFace(face, 32, expected.data());
        for (size_t i = 0; i < 32 * 32; ++i)
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(texels[4 * i + c], expected[3 * i + c]) << "face " << face << " texel " << i;
    }
    // The middle of the positive X face points along X, so red is near full and the others near
    // half. Texel (16, 16) lies half a texel off the exact middle, hence the slack.
    const std::vector<uint8_t> posX = ReadBack(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0);
    const uint8_t* centre = &posX[4 * (16 * 32 + 16)];
    EXPECT_GE(centre[0], 250);
    EXPECT_NEAR(centre[1], 128, 6);
    EXPECT_NEAR(centre[2], 128, 6);

    volume->bind();
    const std::vector<uint8_t> texels = ReadBack(GL_TEXTURE_3D, 0);
    ASSERT_EQ(texels.size(), 32u * 32u * 32u * 4u);
    // x runs fastest, then y, then z.
    const auto texel = [&](int x, int y, int z) {
        const uint8_t* p = &texels[4 * ((size_t(z) * 32 + size_t(y)) * 32 + size_t(x))];
        return std::vector<uint8_t>(p, p + 3);
    };
    // A coordinate i is stored as 8 * i + 4, with x in red, y in green and z in blue: 5, 17 and 31
    // give 44, 140 and 252.
    EXPECT_EQ(texel(0, 0, 0), (std::vector<uint8_t>{4, 4, 4}));
    EXPECT_EQ(texel(5, 17, 31), (std::vector<uint8_t>{44, 140, 252}));

    white->bind();
    EXPECT_EQ(ReadBack(GL_TEXTURE_2D, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(LegacyTextureDraw, TheProxysWrapsReadBackAndTheTextureShownBindsNothing)
{
    Write("wrapped.tga", TgaOf(4, 4));
    Texture* texture = TextureRegistry::find("wrapped.tga", false, true, false, "def");
    ASSERT_NE(texture, nullptr);
    texture->bind();
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), 0x2901) << "repeat until a proxy shows it";

    Binds() = 0;
    // The slot is saved before it is replaced. In the other order gForwardBind would hold
    // CountedBind, which would then call itself without end.
    gForwardBind = gl.bindTexture;
    gl.bindTexture = CountedBind;
    TextureProxy proxy;
    proxy.SetTexture(texture);
    EXPECT_GE(Binds(), 1u);
    // These queries read the texture bound on the 2D target, which is the one the proxy has just
    // bound.
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, wrap), GLint(GL_CLAMP_TO_EDGE)) << wrap;
    Binds() = 0;
    proxy.SetTexture(texture);
    EXPECT_EQ(Binds(), 0u) << "the texture shown already binds nothing";
    // The table's own bind goes back before the proxy lets go of its texture.
    gl.bindTexture = gForwardBind;
    proxy.clear();
}

// One 8 x 8 texture of each format, in the bytes its upload takes.
std::vector<uint8_t> FormatTexels(TextureFormat format)
{
    std::vector<uint8_t> out;
    auto checker = [](int x, int y) { return ((x / 2) + (y / 2)) % 2 == 0; };
    // Compressed formats skip this loop and take their bytes from the block loop below; the two
    // never both add bytes.
    for (int y = 0; y < 8 && format != cdxt1 && format != cdxt3 && format != cdxt5; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = checker(x, y);
            switch (format) {
            case rgba32: out.insert(out.end(), {uint8_t(on ? 230 : 250), uint8_t(on ? 40 : 220), 30, 255}); break;
            case rgba16: {
                const uint16_t word = on ? 0xF0F0 : 0xF00F;
                out.insert(out.end(), {uint8_t(word), uint8_t(word >> 8)});
                break;
            }
            case rgb24: out.insert(out.end(), {uint8_t(on ? 20 : 230), 200, uint8_t(on ? 220 : 40)}); break;
            case rgb16: {
                const uint16_t word = on ? 0xFC00 : 0x001F;
                out.insert(out.end(), {uint8_t(word), uint8_t(word >> 8)});
                break;
            }
            // Luminance climbs from 16 to 240 along x and alpha from 16 to 240 along y, so a
            // picture with its axes swapped differs from the reference.
            case luminance: out.push_back(uint8_t(x * 32 + 16)); break;
            case alpha: out.push_back(uint8_t(y * 32 + 16)); break;
            default: out.insert(out.end(), {uint8_t(x * 32 + 16), uint8_t(255 - y * 32)}); break;
            }
        }
    // Four blocks: red over blue (DXT1); green with alpha rows (DXT3); yellow with graded alpha (DXT5).
    for (int b = 0; b < 4; ++b) {
        const uint8_t colour[8] = {0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4};
        const uint8_t green[8] = {0xE0, 0x07, 0xFF, 0xFF, 0x00, 0x55, 0xAA, 0xFF};
        const uint8_t yellow[8] = {0xE0, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        if (format == cdxt1) {
            out.insert(out.end(), colour, colour + 8);
        } else if (format == cdxt3) {
            // In DXT3 and DXT5 the 8 alpha bytes come before the 8 colour bytes, so four blocks
            // make 64 bytes against 32 for DXT1.
            const uint8_t rows[8] = {0xFF, 0xFF, 0x88, 0x88, 0x44, 0x44, 0xFF, 0x0F};
            out.insert(out.end(), rows, rows + 8);
            out.insert(out.end(), green, green + 8);
        } else if (format == cdxt5) {
            const uint8_t graded[8] = {255, 0, 0x88, 0x46, 0x2C, 0x99, 0xAB, 0xFF};
            out.insert(out.end(), graded, graded + 8);
            out.insert(out.end(), yellow, yellow + 8);
        }
    }
    return out;
}

TEST_F(LegacyTextureDraw, AQuadOfEachFormat)
{
    // The order decides each format's place in the picture, so changing it calls for a new
    // reference.
    const TextureFormat formats[10] = {rgba32, rgba16, rgb24, rgb16, cdxt1, cdxt3, cdxt5, luminance, alpha,
                                       luminanceAlpha};
    std::vector<Texture*> textures;
    for (TextureFormat format : formats) {
        Texture* texture = Registry().createBlank(Registry().genTextureName(), texture2DTarget, true, "def");
        ASSERT_NE(texture, nullptr);
        const std::vector<uint8_t> texels = FormatTexels(format);
        // setTexture gets a bare pointer without a length, so a short buffer would be read past
        // its end. An 8 x 8 level takes 256 bytes as rgba32, 192 as rgb24 and 32 as DXT1.
        ASSERT_EQ(texels.size(), size_t(imageSizeofTexture(format, 8, 8))) << format;
        // The nearest filter keeps texels as hard blocks of 5 x 9 pixels on a 40 x 72 quad, so the
        // picture does not hang on how a driver interpolates.
        texture->setTexture(format, 0, 8, 8, 0, texels.data(), nearestFilter, 0, clampToEdgeWrap);
        textures.push_back(texture);
    }
    // The background is a colour and not black, so a wrong alpha shows as a wrong mix in the
    // formats that carry one.
    RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.1f, 0.15f, 0.3f, 1.0f));
    gl.setCap(8, true);
    gl.setCap(6, true);
    // The blend factors found here are put back after the quads.
    const unsigned src = gl.getSrcBlend(), dst = gl.getDestBlend();
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(invsrcalphaBlend);
    for (int i = 0; i < 10; ++i) {
        textures[size_t(i)]->bind();
        // Five columns in two rows: texture 7 has column 2 and the second row, so its quad runs
        // from (108, 16) to (148, 88).
        const float x = 8.0f + 50.0f * float(i % 5), y = i < 5 ? 104.0f : 16.0f;
        TexturedQuad(x, y, x + 40.0f, y + 72.0f);
    }
    gl.setSrcBlend(src);
    gl.setDestBlend(dst);
    gl.setCap(6, false);
    gl.setCap(8, false);
    const std::vector<uint8_t> frame = Frame();
    gl.endFrame();
    EXPECT_EQ(RglKit::CompareWithReference(frame, kFrameWidth, kFrameHeight, RENDER_OBJECTS_REFERENCES,
                                           "texture_formats"),
              "");
    // Gives back the reference that createBlank took for each texture.
    for (Texture* texture : textures)
        texture->release();
}

}  // namespace LegacyTextureDrawing
