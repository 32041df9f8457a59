// Textures from files and mesh chunks on a real device: what the registry uploads is read back
// from GL (TGA rows as stored, DDS rows and DXT1 blocks turned the engine's way up, .mtga levels,
// LMIP levels skipped by the size setting), detail changes drop the largest levels once, a name
// that does not load shows "default_fail", and the uploads drawn (a reference image).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Cubemap.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/Objects/TextureKit.h"

namespace {

using namespace TextureKit;
using FrameKit::Frame;
using FrameKit::PixelProjection;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;
using RenderKit::Value;

// The registry and its textures go before the window (declared after it).
struct RegistryGone {
    ~RegistryGone()
    {
        TextureRegistry::release();
        imageSetDetailScale(-1);
    }
};

struct Level {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Level `level` of the texture as GL holds it, as RGBA bytes (rows bottom first).
Level ReadLevel(const Texture* texture, int level)
{
    GFX_texHandleBind(texture->getHandle(), -1);
    Level out;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &out.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &out.height);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    if (!out.rgba.empty())
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    return out;
}

GLint MaxLevel(const Texture* texture)
{
    GFX_texHandleBind(texture->getHandle(), -1);
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &value);
    return value;
}

bool Uniform(const Level& level, const std::vector<uint8_t>& rgba)
{
    for (size_t i = 0; i + 4 <= level.rgba.size(); i += 4)
        if (!std::equal(rgba.begin(), rgba.end(), level.rgba.begin() + static_cast<std::ptrdiff_t>(i)))
            return false;
    return !level.rgba.empty();
}

// A 4 x 4 32-bit TGA whose pixel (x, y) in file order is red 60x + 10, green 60y + 10, blue
// 200, alpha 255.
std::vector<uint8_t> PatternTga()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), {200, static_cast<uint8_t>(60 * y + 10), static_cast<uint8_t>(60 * x + 10), 255});
    return Tga(4, 4, 32, pixels);
}

// One DXT1 block of a single colour (the kit's encoder), and what the device decodes it to.
std::vector<uint8_t> SolidBlock(uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t rgba[16][4];
    for (auto& pixel : rgba)
        pixel[0] = r, pixel[1] = g, pixel[2] = b, pixel[3] = 255;
    uint8_t block[8];
    QvTest::EncodeDXT1Block(rgba, block);
    return std::vector<uint8_t>(block, block + 8);
}
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& block)
{
    uint8_t bytes[8];
    std::copy(block.begin(), block.end(), bytes);
    uint8_t rgba[16][4];
    QvTest::DecodeDXT1Block(bytes, rgba);
    return std::vector<uint8_t>(rgba[0], rgba[0] + 4);
}

class GLTextureObjects : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // A DDS of 8 x 8 DXT1: block rows top to bottom red, red / blue, blue in the file.
    std::vector<uint8_t> DxtDds()
    {
        Dds dds;
        dds.dxt("DXT1");
        dds.width = dds.height = 8;
        for (const auto& block : {m_red, m_red, m_blue, m_blue})
            dds.data.insert(dds.data.end(), block.begin(), block.end());
        return dds.bytes();
    }
    // The four textures the drawing shows, read from their files and a mesh chunk.
    void WriteSources()
    {
        WriteBytes("tex/pattern.tga", PatternTga());
        WriteBytes("tex/blocks.dds", DxtDds());
        // 4 x 4 32-bit NTX: the top half (rows 2 and 3) yellow, the bottom half green.
        std::vector<uint8_t> ntx;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ntx.insert(ntx.end(), {static_cast<uint8_t>(y >= 2 ? 255 : 0), 255, 0, 255});
        WriteBytes("tex/halves.ntx", Ntx(4, 4, 0, 1, {{0, ntx}}));
    }
    const std::vector<uint8_t> m_red = SolidBlock(255, 0, 0);
    const std::vector<uint8_t> m_blue = SolidBlock(0, 0, 255);
};

TEST_F(GLTextureObjects, FilesReachTheDeviceTheEnginesWayUp)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    RegistryGone registryGone;
    GLErrorCheck errors;
    WriteSources();

    // TGA: rows as stored, the chain made by the device.
    Texture* tga = TextureRegistry::find("tex/pattern.tga", true, true, false, "def");
    ASSERT_NE(tga, nullptr);
    const Level top = ReadLevel(tga, 0);
    ASSERT_EQ(top.width, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = &top.rgba[4 * (4 * y + x)];
            EXPECT_EQ(p[0], 60 * x + 10) << x << "," << y;
            EXPECT_EQ(p[1], 60 * y + 10) << x << "," << y;
            EXPECT_EQ(p[2], 200);
        }
    EXPECT_EQ(ReadLevel(tga, 2).width, 1) << "the device made the chain";

    // DDS DXT1: the block rows change places, so the file's top (red) ends at the top of GL's
    // rows, which run bottom first.
    Texture* dds = TextureRegistry::find("tex/blocks.dds", true, true, false, "def");
    ASSERT_NE(dds, nullptr);
    const Level blocks = ReadLevel(dds, 0);
    ASSERT_EQ(blocks.width, 8);
    const std::vector<uint8_t> red = Decoded(m_red), blue = Decoded(m_blue);
    EXPECT_TRUE(std::equal(red.begin(), red.end(), blocks.rgba.begin() + 4 * (8 * 7 + 0))) << "top row red";
    EXPECT_TRUE(std::equal(blue.begin(), blue.end(), blocks.rgba.begin())) << "bottom row blue";

    // NTX: the levels as given.
    Texture* ntx = TextureRegistry::find("tex/halves.ntx", true, true, false, "def");
    ASSERT_NE(ntx, nullptr);
    const Level halves = ReadLevel(ntx, 0);
    ASSERT_EQ(halves.width, 4);
    EXPECT_EQ(halves.rgba[0], 0);
    EXPECT_EQ(halves.rgba[4 * 12], 255);

    // .mtga: level 0 the first image, level 1 the second, below it the second's colour.
    WriteBytes("mt/a.tga", SolidTga(256, 256, 10, 20, 30, 40));
    WriteBytes("mt/b.tga", SolidTga(128, 128, 200, 100, 50, 255));
    Write("mt/ship.mtga", "mips = { \"data:mt/a.tga\", \"data:mt/b.tga\" }\n");
    Texture* mtga = TextureRegistry::find("mt/ship.mtga", true, true, false, "def");
    ASSERT_NE(mtga, nullptr);
    EXPECT_EQ(MaxLevel(mtga), 8);
    EXPECT_TRUE(Uniform(ReadLevel(mtga, 0), {10, 20, 30, 40}));
    for (int level = 1; level <= 8; ++level) {
        const Level l = ReadLevel(mtga, level);
        EXPECT_EQ(l.width, 256 >> level) << level;
        EXPECT_TRUE(Uniform(l, {200, 100, 50, 255})) << level;
    }
}

TEST_F(GLTextureObjects, MeshTexturesKeepTheLevelsTheSettingsAllowAndDropMoreLater)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    RegistryGone registryGone;
    GLErrorCheck errors;

    // 2048 x 2048 DXT1 with 12 levels and "CFG_Texture_Size" 0: 2 skipped, 10 uploaded, 512 wide.
    HELP_Defs().setSpoolVal("CFG_Texture_Size", 0, DEF_Base);
    const std::vector<LmipResult> big = ReadLmips(Bytes().chunk("LMIP", Lmip("big", "DXT1", Dxt1Chain(2048))).b);
    ASSERT_NE(big[0].texture, nullptr);
    EXPECT_EQ(ReadLevel(big[0].texture, 0).width, 512);
    EXPECT_EQ(MaxLevel(big[0].texture), 9);
    HELP_Defs().setSpoolVal("CFG_Texture_Size", -1, DEF_Base);

    // 64 x 64, 7 levels, built at detail scale 1: a detail of 6 drops one level ((9 - 6) / 1 / 3),
    // once; a detail of 3 through the registry one more.
    imageSetDetailScale(1);
    const std::vector<LmipResult> small = ReadLmips(Bytes().chunk("LMIP", Lmip("small", "DXT1", Dxt1Chain(64))).b);
    Texture* texture = small[0].texture;
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getMipCount(), 7);
    EXPECT_TRUE(texture->refreshConfig(6, 8192));
    EXPECT_EQ(texture->getWidth(), 32);
    EXPECT_EQ(texture->getMipCount(), 6);
    EXPECT_EQ(texture->getDroppedLevels(), 1);
    EXPECT_EQ(ReadLevel(texture, 0).width, 32);
    EXPECT_FALSE(texture->refreshConfig(6, 8192)) << "a second call drops nothing";
    EXPECT_EQ(texture->getWidth(), 32);
    HELP_Defs().setSpoolVal("CFG_Texture_Detail", 3, DEF_Base);
    TextureRegistry::instance()->refreshConfig();
    EXPECT_EQ(texture->getWidth(), 16);
    EXPECT_EQ(texture->getDroppedLevels(), 2);
    // The largest side given drops levels too: 64 >> 3 = 8.
    EXPECT_TRUE(texture->refreshConfig(9, 8));
    EXPECT_EQ(texture->getWidth(), 8);
}

TEST_F(GLTextureObjects, UploadsDrawnAndTheFailTextureForNamesThatDoNotLoad)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    RegistryGone registryGone;
    GLErrorCheck errors;
    WriteSources();
    TextureProxy tga, dds, ntx, missing;
    ASSERT_TRUE(tga.Load("tex/pattern.tga", "def"));
    ASSERT_TRUE(dds.Load("tex/blocks.dds", "def"));
    ASSERT_TRUE(ntx.Load("tex/halves.ntx", "def"));
    EXPECT_FALSE(missing.Load("tex/nothing.tga", "def"));
    const dynHandle fail = GFX_textureGetNamed(GFX_identGenStr("default_fail", false));
    ASSERT_NE(missing.GetTexture(), nullptr);
    EXPECT_EQ(missing.GetTexture()->getHandle(), fail);
    EXPECT_FALSE(missing.GetTexture()->ownsHandle());
    // A mesh texture of 4 x 4 32-bit pixels: a white border round a dark centre.
    std::vector<uint8_t> framed;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool border = x == 0 || y == 0 || x == 3 || y == 3;
            framed.insert(framed.end(), {static_cast<uint8_t>(border ? 255 : 40), static_cast<uint8_t>(border ? 255 : 40),
                                         static_cast<uint8_t>(border ? 255 : 90), 255});
        }
    const std::vector<LmipResult> mesh = ReadLmips(Bytes().chunk("LMIP", Lmip("framed", "8888", {{4, 4, framed}})).b);
    ASSERT_NE(mesh[0].texture, nullptr);
    TextureProxy meshProxy(mesh[0].texture);
    mesh[0].texture->release();

    std::vector<dynHandle> instances;
    std::vector<std::unique_ptr<Value>> values;
    for (const TextureProxy* proxy : {&tga, &dds, &ntx, &meshProxy, &missing}) {
        const dynHandle texture = proxy->GetTexture()->getHandle();
        GFX_texHandleSetFilters(texture, TFILT_Nearest, TFILT_Nearest);
        instances.push_back(FrameKit::FlatInstance());
        values.push_back(std::make_unique<Value>("diffuse", texture, GFX_textureGetNamed(GFX_identGenStr("default_white", false))));
        GFX_surfInstanceSetData(instances.back(), &values.back()->set);
    }
    Frame frame;
    frame.clear = vector4(0.1f, 0.1f, 0.2f, 1.0f);
    frame.ui = [&] {
        PixelProjection();
        for (size_t i = 0; i < instances.size(); ++i) {
            const float x0 = 8.0f + 50.0f * static_cast<float>(i), y0 = 72.0f;
            GFX_batchGeoStart(BATCH_Triangles, instances[i]);
            FrameKit::Rect(x0, y0, x0 + 44.0f, y0 + 44.0f, vector4(1, 1, 1, 1));
            GFX_batchGeoEnd(BATCH_Triangles);
        }
    };
    frame.Run();
    const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                             FrameKit::Reference("texture_objects.png"));
    EXPECT_TRUE(differs.empty()) << differs;

    // The fail texture only stood for the workspace's own: it is still there after the registry.
    tga.clear(), dds.clear(), ntx.clear(), meshProxy.clear(), missing.clear();
    TextureRegistry::release();
    EXPECT_TRUE(GFX_textureGetNamed(GFX_identGenStr("default_fail", false)).isValid());
}

// Cube maps: each face's levels as GL holds them (width, height) and its level-0 colour.
struct CubeFace {
    std::vector<std::pair<int, int>> sizes;
    std::vector<uint8_t> first;  // level 0's first pixel, RGBA
};

CubeFace ReadFace(const Texture* texture, int face)
{
    GFX_texHandleBind(texture->getHandle(), -1);
    CubeFace out;
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face);
    for (int level = 0; level < 8; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0)
            break;
        out.sizes.emplace_back(w, h);
    }
    if (!out.sizes.empty()) {
        std::vector<uint8_t> rgba(size_t(out.sizes[0].first) * size_t(out.sizes[0].second) * 4);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        out.first.assign(rgba.begin(), rgba.begin() + 4);
    }
    return out;
}

// A 32-bit DDS of w x h with `levels` levels (each level's bytes one colour: red = 40 x face + 10,
// green = level, blue 7, alpha 255).
std::vector<uint8_t> RgbaFace(uint32_t w, uint32_t h, uint32_t levels, int face)
{
    Dds dds;
    dds.width = w;
    dds.height = h;
    dds.pitchOrLinearSize = w * 4;
    dds.mips(levels);
    for (uint32_t level = 0, lw = w, lh = h; level < levels; ++level, lw = std::max(1u, lw / 2), lh = std::max(1u, lh / 2))
        for (uint32_t i = 0; i < lw * lh; ++i)
            dds.data.insert(dds.data.end(), {7, static_cast<uint8_t>(level), static_cast<uint8_t>(40 * face + 10), 255});
    return dds.bytes();
}

TEST_F(GLTextureObjects, CubeMapsUploadEveryLevelOfTheirSixFacesOrNothing)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    RegistryGone registryGone;
    GLErrorCheck errors;
    const auto Registry = [] { return std::ref(*TextureRegistry::instance()); };
    const char* faces[] = {"posX", "negX", "posY", "negY", "posZ", "negZ"};
    std::vector<std::string> names;
    std::vector<const char*> list;
    const auto setNames = [&](const std::string& set, const std::string& extension) {
        names.clear();
        list.clear();
        for (const char* face : faces)
            names.push_back("data:Background/" + set + "/" + set + "_" + face + extension);
        for (const std::string& name : names)
            list.push_back(name.c_str());
    };

    // RGBA 8 x 8 with four levels: 8, 4, 2, 1 on every face, in face order. The files are ".tga"
    // by name and DDS by content.
    for (int face = 0; face < 6; ++face)
        WriteBytes(std::string("Background/sky/sky_") + faces[face] + ".tga", RgbaFace(8, 8, 4, face));
    setNames("sky", ".tga");
    const size_t registered = Registry().get().size();
    Texture* sky = Cubemap::createTexture(list.data());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getTarget(), TEX_Cube);
    EXPECT_EQ(Registry().get().size(), registered + 1);
    EXPECT_EQ(Registry().get().countOf(sky), 1) << "a reference for the caller";
    EXPECT_NE(Registry().get().keyOf(sky).find("AUTOGEN_"), std::string::npos) << "under a generated name: " << Registry().get().keyOf(sky);
    const std::vector<std::pair<int, int>> rgbaSizes = {{8, 8}, {4, 4}, {2, 2}, {1, 1}};
    for (int face = 0; face < 6; ++face) {
        const CubeFace read = ReadFace(sky, face);
        EXPECT_EQ(read.sizes, rgbaSizes) << faces[face];
        ASSERT_EQ(read.first.size(), 4u);
        EXPECT_EQ(read.first[0], 40 * face + 10) << "face " << faces[face] << " in its place";
    }
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 3);
    GLint wrap = 0, minifying = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, &wrap);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minifying);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(minifying, GL_LINEAR);

    // DXT1: 16 x 16 claiming four levels holds three (a side never goes below one block), 8 x 8
    // claiming four holds two.
    struct DxtCase {
        uint32_t w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const DxtCase dxtCases[] = {{16, 16, {{16, 16}, {8, 8}, {4, 4}}}, {8, 8, {{8, 8}, {4, 4}}}};
    for (const DxtCase& c : dxtCases) {
        Dds dds;
        dds.dxt("DXT1");
        dds.width = c.w;
        dds.height = c.h;
        dds.mips(4);
        for (const auto& size : c.sizes)
            for (int block = 0; block < size.first / 4 * (size.second / 4); ++block)
                dds.data.insert(dds.data.end(), m_red.begin(), m_red.end());
        const std::string set = "dxt" + std::to_string(c.w);
        for (const char* face : faces)
            WriteBytes("Background/" + set + "/" + set + "_" + face + ".dds", dds.bytes());
        setNames(set, ".dds");
        Texture* cube = Cubemap::createTexture(list.data());
        ASSERT_NE(cube, nullptr) << set;
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(ReadFace(cube, face).sizes, c.sizes) << set << " " << faces[face];
    }

    // A missing fourth face, a TGA under a ".dds" name or a face that is not square: null, and
    // nothing stays registered.
    for (int face = 0; face < 6; ++face)
        if (face != 3)
            WriteBytes(std::string("Background/gap/gap_") + faces[face] + ".dds", RgbaFace(4, 4, 1, face));
    WriteBytes("Background/gap/gap_negY.tga", SolidTga(4, 4, 1, 2, 3, 255));
    setNames("gap", ".dds");
    const size_t before = Registry().get().size();
    EXPECT_EQ(Cubemap::createTexture(list.data()), nullptr);
    EXPECT_EQ(Registry().get().size(), before);
    WriteBytes("Background/gap/gap_negY.dds", SolidTga(4, 4, 1, 2, 3, 255));
    EXPECT_EQ(Cubemap::createTexture(list.data()), nullptr) << "a TGA is not a DDS whatever its name";
    EXPECT_EQ(Registry().get().size(), before);
    WriteBytes("Background/gap/gap_negY.dds", RgbaFace(8, 2, 1, 3));
    EXPECT_EQ(Cubemap::createTexture(list.data()), nullptr) << "8 x 2 is no cube face";
    EXPECT_EQ(Registry().get().size(), before);
    WriteBytes("Background/gap/gap_negY.dds", RgbaFace(4, 4, 1, 3));
    EXPECT_NE(Cubemap::createTexture(list.data()), nullptr) << "complete now";
}

// The sizes a face's levels are uploaded at: halved down to one block for the block formats, to one
// pixel for the others.
TEST(CubeMapLevels, SidesHalveDownToTheirSmallest)
{
    using Sizes = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Cubemap::levelSizes(TF_DXT1, 8, 8, 4), (Sizes{{8, 8}, {4, 4}, {4, 4}, {4, 4}}));
    EXPECT_EQ(Cubemap::levelSizes(TF_DXT5, 16, 4, 3), (Sizes{{16, 4}, {8, 4}, {4, 4}}));
    EXPECT_EQ(Cubemap::levelSizes(TF_RGBA8, 8, 2, 4), (Sizes{{8, 2}, {4, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(Cubemap::levelSizes(TF_RGBA8, 4, 4, 0), Sizes{});
}

// Multi-resolution textures pick by the game's resolution, which the window's size gives: the width,
// or four thirds of the height when that is smaller.
TEST(GLTextureProxies, TheWindowsSizeGivesTheProxiesTheGameResolution)
{
    const int before = TextureProxy::GetGameRes();
    const struct {
        unsigned width, height;
        int resolution;
    } cases[] = {{256, 192, 256}, {1920, 1080, 1440}, {800, 1200, 800}, {1300, 975, 1300}};
    for (const auto& c : cases) {
        HELP_SetGameDims(c.width, c.height);
        EXPECT_EQ(TextureProxy::GetGameRes(), c.resolution) << c.width << " x " << c.height;
    }
    HELP_SetGameDims(0, 0);
    EXPECT_EQ(TextureProxy::GetGameRes(), 1300) << "a zero side changes nothing";
    HELP_SetGameDims(1024, 768);
    TextureProxy::SetGameRes(before);
}

}  // namespace
