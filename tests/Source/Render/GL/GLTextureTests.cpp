// Texture handles on a real device: the built-in textures' pixels, binding and parameters sent
// only when they change (counted) and held by GL (queried back), uploads read back with
// glGetTexImage (DXT1 through the kit's block encoder), and dropping fine mip levels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTexture.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Support/GL/GLKit.h"

namespace {

using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// Level `level` of the texture as RGBA bytes, read by GL.
std::vector<uint8_t> Pixels(dynHandle handle, int level = 0)
{
    texInst* tex = GFX_texHandleGet(handle);
    tex->Bind(-1);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

GLint Parameter(dynHandle handle, GLenum name)
{
    GFX_texHandleGet(handle)->Bind(-1);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

class GLTextures : public RenderKit::ScriptFixture {};

TEST_F(GLTextures, BuiltInTexturesHoldTheirPixels)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    const struct {
        const char* name;
        uint8_t rgba[4];
    } micros[] = {{"default_white", {255, 255, 255, 255}}, {"default_black_3", {0, 0, 0, 255}},
                  {"default_zero_4", {0, 0, 0, 0}},        {"default_grey", {127, 127, 127, 255}},
                  {"default_invis_2", {255, 255, 255, 0}}, {"default_normal", {127, 127, 255, 255}},
                  {"scene_color", {0, 0, 0, 255}},         {"post_color", {0, 0, 0, 0}}};
    for (const auto& micro : micros) {
        const dynHandle handle = GFX_textureGetNamed(GFX_identGenStr(micro.name, false));
        ASSERT_TRUE(handle.isValid()) << micro.name;
        EXPECT_EQ(Pixels(handle), std::vector<uint8_t>(micro.rgba, micro.rgba + 4)) << micro.name;
        EXPECT_EQ(Parameter(handle, GL_TEXTURE_MIN_FILTER), GL_NEAREST) << micro.name;
        EXPECT_EQ(Parameter(handle, GL_TEXTURE_MAX_LEVEL), 0) << micro.name;
    }
    EXPECT_FALSE(GFX_textureGetNamed(GFX_identGenStr("default_purple", false)).isValid());
    EXPECT_FALSE(GFX_textureGetNamed(GFX_identGenStr("DEFAULT_WHITE", false)).isValid()) << "names are case-sensitive";

    // "default_fail": a checker of 2 x 2 cells, cell rows A B A B and B C B C.
    const uint8_t A[3] = {212, 31, 36}, B[3] = {106, 15, 22}, C[3] = {53, 7, 9};
    const uint8_t* const rows[2][4] = {{A, B, A, B}, {B, C, B, C}};
    const std::vector<uint8_t> fail = Pixels(GFX_textureGetNamed(GFX_identGenStr("default_fail", false)));
    ASSERT_EQ(fail.size(), 8u * 8u * 4u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* want = rows[(y / 2) % 2][x / 2];
            const uint8_t* got = &fail[4 * (8 * y + x)];
            EXPECT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2] && got[3] == 255)
                << "pixel " << x << ", " << y;
        }

    // A depth texture of value 0 and its comparison switched off.
    const dynHandle depth = GFX_textureGetNamed(GFX_identGenStr("scene_depth", false));
    EXPECT_EQ(Parameter(depth, GL_TEXTURE_COMPARE_MODE), GL_NONE);

    // Creating a named texture again returns the first, whatever the new details.
    const uint8_t red[4] = {255, 0, 0, 255};
    texInst* again = texInst::fromDetails("default_white", 0, TEX_2D, TF_RGBA8, 4, 4, red);
    EXPECT_EQ(again->handle(), GFX_textureGetNamed(GFX_identGenStr("default_white", false)));
    EXPECT_EQ(again->width, 1);
}

TEST_F(GLTextures, BindingAndParametersSendOnlyChanges)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    GLCallCounter calls;
    dynHandle x = GFX_texHandleCreate(TEX_2D);
    dynHandle y = GFX_texHandleCreate(TEX_2D);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_WRAP_T), GL_REPEAT);
    GFX_texHandleBind(y, 3);
    calls.Reset();
    GFX_texHandleBind(x, 3);
    // X leaves its old unit 0, Y is unbound from unit 3, then X is bound there.
    EXPECT_EQ(calls.count("BindTexture"), 3);
    EXPECT_EQ(gG3WS.textureUnits[0], nullptr);
    EXPECT_EQ(gG3WS.textureUnits[3], GFX_texHandleGet(x));
    calls.Reset();
    GFX_texHandleBind(x, 3);
    GFX_texHandleBind(x, -1);
    EXPECT_EQ(calls.total(), 0) << "bound already";

    GFX_texHandleSetFilters(x, TFILT_Trilinear, TFILT_Trilinear);
    EXPECT_EQ(calls.count("TexParameteri"), 1) << "the magnifying filter was linear already";
    calls.Reset();
    GFX_texHandleSetFilters(x, TFILT_Trilinear, TFILT_Trilinear);
    EXPECT_EQ(calls.total(), 0);
    GFX_texHandleSetFilters(x, static_cast<texFilter>(9), TFILT_Nearest);
    EXPECT_EQ(calls.count("TexParameteri"), 1) << "only the magnifying filter changed";
    EXPECT_EQ(Parameter(x, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    calls.Reset();
    GFX_texHandleSetWrap(x, TWRAP_ClampEdge, TWRAP_Repeat, TWRAP_Mirror);
    EXPECT_EQ(calls.count("TexParameteri"), 2);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_WRAP_R), GL_MIRRORED_REPEAT);
    GFX_texHandleSetFXInfo(x, TWRAP_ClampBorder, TFILT_Nearest);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_BORDER);
    EXPECT_EQ(Parameter(x, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    // Anisotropy: 0 and below become 1, above the maximum the maximum.
    const int most = HELP_MaxAnisotropy();
    GFX_texHandleSetAnisotropy(x, 0);
    EXPECT_EQ(GFX_texHandleGet(x)->anisotropy, 1);
    GFX_texHandleSetAnisotropy(x, -4);
    EXPECT_EQ(GFX_texHandleGet(x)->anisotropy, 1);
    GFX_texHandleSetAnisotropy(x, most + 100);
    EXPECT_EQ(GFX_texHandleGet(x)->anisotropy, most);

    // A destroyed texture's handle finds nothing and its calls do nothing.
    dynHandle kept = y;
    GFX_texHandleDestroy(&y);
    EXPECT_FALSE(y.isValid());
    EXPECT_EQ(GFX_texHandleGet(kept), nullptr);
    calls.Reset();
    GFX_texHandleBind(kept, 0);
    GFX_texHandleSetFilters(kept, TFILT_Linear, TFILT_Linear);
    EXPECT_EQ(calls.total(), 0);
    GFX_texHandleDestroy(&x);
}

TEST_F(GLTextures, UploadsReadBack)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    GLCallCounter calls;

    // RGBA, then a sub-rectangle over it.
    dynHandle rgba = GFX_texHandleCreate(TEX_2D);
    std::vector<uint8_t> image(4 * 4 * 4);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 3);
    unsigned bits = 0;
    GFX_texHandleSetData(rgba, TF_RGBA8, 0, 4, 4, 0, image.data(), bits);
    EXPECT_EQ(bits, 32u);
    EXPECT_EQ(Pixels(rgba), image);
    const uint8_t patch[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
    GFX_texHandleSetSubData(rgba, TF_RGBA8, 0, 1, 2, 0, 2, 1, 1, patch);
    std::vector<uint8_t> patched = image;
    std::memcpy(&patched[4 * (2 * 4 + 1)], patch, 8);
    EXPECT_EQ(Pixels(rgba), patched);
    int w = 0, h = 0;
    GFX_texHandleGetDims(rgba, &w, &h);
    EXPECT_EQ(w, 4);

    // One channel as grey, as alpha, two as grey and alpha: the swizzle does it.
    dynHandle grey = GFX_texHandleCreate(TEX_2D);
    const uint8_t level[1] = {200};
    GFX_texHandleSetData(grey, TF_Luminance8, 0, 1, 1, 0, level, bits);
    EXPECT_EQ(bits, 8u);
    GLint swizzle[4] = {};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    EXPECT_EQ(swizzle[0], GL_RED);
    EXPECT_EQ(swizzle[3], GL_ONE);
    GFX_texHandleSetData(grey, TF_Alpha8, 0, 1, 1, 0, level, bits);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    EXPECT_EQ(swizzle[0], GL_ONE);
    EXPECT_EQ(swizzle[3], GL_RED);
    // Formats that upload nothing report their bits only.
    calls.Reset();
    GFX_texHandleSetData(grey, TF_Unused10, 0, 1, 1, 0, level, bits);
    EXPECT_EQ(bits, 32u);
    EXPECT_EQ(calls.count("TexImage2D"), 0);

    // DXT1: a 2 x 2 level sends 8 bytes; a 4 x 4 block of the kit's encoder decodes as its oracle.
    dynHandle small = GFX_texHandleCreate(TEX_2D);
    uint8_t block[8] = {};
    uint8_t pixels[16][4] = {};
    for (int i = 0; i < 16; ++i) {
        const bool bright = (i % 3) == 0;
        pixels[i][0] = bright ? 248 : 0;
        pixels[i][1] = bright ? 252 : 128;
        pixels[i][2] = bright ? 0 : 255;
        pixels[i][3] = 255;
    }
    QvTest::EncodeDXT1Block(pixels, block);
    calls.Reset();
    GFX_texHandleSetData(small, TF_DXT1, 0, 2, 2, 0, block, bits);
    EXPECT_EQ(bits, 4u);
    EXPECT_EQ(calls.count("CompressedTexImage2D"), 1);
    GLint bytes = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &bytes);
    EXPECT_EQ(bytes, 8);
    dynHandle dxt = GFX_texHandleCreate(TEX_2D);
    GFX_texHandleSetData(dxt, TF_DXT1, 0, 4, 4, 0, block, bits);
    uint8_t decoded[16][4];
    QvTest::DecodeDXT1Block(block, decoded);
    const std::vector<uint8_t> read = Pixels(dxt);
    ASSERT_EQ(read.size(), 64u);
    EXPECT_EQ(std::memcmp(read.data(), decoded, 64), 0);
    uint8_t back[8] = {};
    glGetCompressedTexImage(GL_TEXTURE_2D, 0, back);
    EXPECT_EQ(std::memcmp(back, block, 8), 0) << "the block itself comes back";
    // A size that is no multiple of 4 takes whole blocks: 6 x 6 is four blocks.
    const std::vector<uint8_t> four(32, 0);
    GFX_texHandleSetData(dxt, TF_DXT1, 0, 6, 6, 0, four.data(), bits);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &bytes);
    EXPECT_EQ(bytes, 32);

    for (dynHandle* h : {&rgba, &grey, &small, &dxt})
        GFX_texHandleDestroy(h);
}

TEST_F(GLTextures, DroppingFineMipLevels)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // 256 x 256 with nine levels, each level one grey of its own.
    auto make = [] {
        dynHandle tex = GFX_texHandleCreate(TEX_2D);
        GFX_texHandleSetFilters(tex, TFILT_Linear, TFILT_Nearest);
        unsigned bits = 0;
        for (int level = 0, size = 256; size >= 1; ++level, size /= 2) {
            const std::vector<uint8_t> image(static_cast<size_t>(size) * static_cast<size_t>(size) * 4,
                                             static_cast<uint8_t>(level * 20 + 10));
            GFX_texHandleSetData(tex, TF_RGBA8, level, size, size, 0, image.data(), bits);
        }
        return tex;
    };
    dynHandle tex = make();
    int w = 0, h = 0;
    EXPECT_FALSE(GFX_texHandleSetBaseMIP(tex, 0, false, &w, &h)) << "base 0 changes nothing";
    EXPECT_FALSE(GFX_texHandleSetBaseMIP(tex, 12, false, &w, &h)) << "beyond the chain, without the clamp";
    ASSERT_TRUE(GFX_texHandleSetBaseMIP(tex, 2, false, &w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(Parameter(tex, GL_TEXTURE_MAX_LEVEL), 6) << "seven levels kept";
    EXPECT_EQ(Pixels(tex, 0)[0], 50) << "the old level 2";
    EXPECT_EQ(Pixels(tex, 6)[0], 170) << "the old level 8";
    // The new GL texture has the cached parameters, not GL's defaults.
    EXPECT_EQ(Parameter(tex, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(tex, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // Beyond the levels kept now (limit 6): nothing, clamp or not.
    EXPECT_FALSE(GFX_texHandleSetBaseMIP(tex, 9, true, &w, &h));
    GFX_texHandleDestroy(&tex);

    // With the clamp, a base beyond the chain keeps the coarsest level only.
    dynHandle clamped = make();
    ASSERT_TRUE(GFX_texHandleSetBaseMIP(clamped, 12, true, &w, &h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(Pixels(clamped, 0)[0], 170);
    GFX_texHandleDestroy(&clamped);
}

}  // namespace
