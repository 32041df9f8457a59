// The texture registry, texture objects and proxies without a device: keys by path in any case
// and with either separator, reference counts, files read by extension (damaged ones refused
// with the file named and nothing left registered), the .mtga level list, the texture memory
// limit's arithmetic, multi-resolution choice, animation frames and loops, the shared animation
// of a copied proxy, and the colour conversion.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/Source/Render/Objects/TextureKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using namespace TextureKit;
using RenderKit::TracesContaining;

// Each test writes small files into the fixture's data folder, asks the registry or a proxy to
// load them, and then checks widths, level counts, byte counts and reference counts. Images are
// mostly given distinct widths, so a width tells which file ended up in a texture. The registry,
// the running byte total and the game resolution are shared by the whole process; the fixture's
// teardown releases the registry, resets the resolution and then requires the byte total to be
// back where it started. Textures and proxies made inside a test must therefore be gone, or have
// given their bytes back, by its end.
class Textures : public Fixture {};

// ---- Texture objects ----

TEST_F(Textures, ByteCountsAgainstTheLimit)
{
    const uint64_t before = Texture::statTotalBytes();
    {
        // The inner scope ends this texture's life before the last check, so that check measures
        // what the destructor gives back. The three uploads reuse one object: each must replace
        // the previous count in the total.
        Texture texture;
        // 1024 x 1024 x 8 (twice 4 bytes) x 4 / 6: the level and a third more for its chain.
        ASSERT_TRUE(texture.setSingleData(TF_RGBA8, 1024, 1024, true, nullptr));
        // 1024 x 1024 x 8 x 4 = 33554432, and a sixth of that is 5592405.33; the division drops
        // the fraction.
        EXPECT_EQ(texture.getByteSize(), 5592405u);
        EXPECT_EQ(Texture::statTotalBytes(), before + 5592405u);
        ASSERT_TRUE(texture.setSingleData(TF_RGBA8, 1024, 1024, false, nullptr));
        EXPECT_EQ(texture.getByteSize(), 4194304u) << "counted again, not added";
        ASSERT_TRUE(texture.setSingleData(TF_DXT1, 256, 256, false, nullptr));
        // DXT1 takes half a byte a pixel: 256 x 256 / 2 = 32768.
        EXPECT_EQ(texture.getByteSize(), 32768u);
        EXPECT_EQ(texture.getMipCount(), 1);
        EXPECT_EQ(texture.getWidth(), 256);
    }
    EXPECT_EQ(Texture::statTotalBytes(), before) << "a texture takes its count with it";

    // With the total 100 below the limit, 200 more is refused and stays counted until counted again.
    Texture filler, other;
    // The filler brings the total to exactly the limit less 100. Subtracting `before` keeps the
    // sums below exact even if other textures are already counted.
    ASSERT_TRUE(filler.setByteSize(static_cast<uint32_t>(Texture::kByteLimit - before - 100)));
    EXPECT_FALSE(other.setByteSize(200));
    EXPECT_EQ(Texture::statTotalBytes(), Texture::kByteLimit + 100);
    // The 256 bytes replace the 200 counted before, so the total becomes the limit plus 156. The
    // refusal comes before any level is stored, which the level count of 0 shows.
    EXPECT_FALSE(other.setSingleData(TF_RGBA8, 8, 8, false, nullptr)) << "8 x 8 x 4 bytes is over the limit too";
    EXPECT_EQ(other.getMipCount(), 0) << "nothing uploaded";
    // A refused size stays in the total, yet it does not block a smaller one: the old count is
    // taken off first, then -100 + 99 leaves the total at the limit less 1.
    EXPECT_TRUE(other.setByteSize(99)) << "one below the limit";
    EXPECT_FALSE(other.setByteSize(100)) << "the limit itself is refused";
    // Both counts go back to 0 by hand, since a refused size would otherwise stay in the shared
    // total for as long as the object lives.
    other.setByteSize(0);
    filler.setByteSize(0);
}

TEST_F(Textures, ATextureOutsideTheRegistryIsItsMakersToDelete)
{
    // It must come from `new`, because release() on an unregistered texture deletes the object.
    // reference() returning false means no count was taken, so a single release ends it and the
    // pointer is dead afterwards.
    auto* texture = new Texture;
    EXPECT_FALSE(texture->reference());
    EXPECT_TRUE(texture->release()) << "deletes it (the sanitizer build checks the memory)";
    // A texture standing for a named texture of the graphics layer takes no uploads.
    Texture named(TEX_2D, dynHandle{3, 1});
    EXPECT_FALSE(named.ownsHandle());
    EXPECT_EQ(named.getWidth(), 8);
    // The upload reports success although nothing changes: the width stays 8 rather than 64 and no
    // bytes are counted. A true result here does not mean the data was taken.
    EXPECT_TRUE(named.setSingleData(TF_RGBA8, 64, 64, false, nullptr));
    EXPECT_EQ(named.getByteSize(), 0u);
    EXPECT_EQ(named.getWidth(), 8);
}

// ---- The registry ----

TEST_F(Textures, APathInAnyCaseAndWithEitherSeparatorIsOneTexture)
{
    WriteBytes("Textures/Hull.tga", SolidTga(2, 2, 1, 2, 3, 4));
    Texture* loaded = TextureRegistry::find("textures\\HULL.Tga", true, true, false, "def");
    ASSERT_NE(loaded, nullptr);
    // Loading is switched off for this call, so it can match the registered entry but not read the
    // file again. Both successful finds ask for a reference, which gives the count of 2.
    Texture* again = TextureRegistry::find("DATA:TEXTURES/HULL.TGA", true, false, false, "def");
    EXPECT_EQ(again, loaded);
    EXPECT_EQ(Registry().countOf(loaded), 2);
    EXPECT_EQ(Registry().keyOf(loaded), "def:DATA:TEXTURES/HULL.TGA");
    // With loading off, the lookup alone decides: the path is the same, but the namespace is part
    // of the key, so "def:" and "ui:" entries never meet.
    EXPECT_EQ(TextureRegistry::find("data:textures/hull.tga", false, false, false, "ui"), nullptr)
        << "another namespace is another texture";
    EXPECT_EQ(TextureRegistry::find("textures/missing.tga", true, true, false, "def"), nullptr);
    EXPECT_EQ(TextureRegistry::find(static_cast<const char*>(nullptr), true, true, false, "def"), nullptr);
    {
        // The scope limits the expected fatal report to this one contradictory call. Clearing the
        // traces first makes the count of 1 belong to it alone.
        QvTest::FatalReportsExpected fatal;
        RenderKit::Traces().clear();
        EXPECT_EQ(TextureRegistry::find("textures/hull.tga", false, true, true, "def"), nullptr);
        EXPECT_EQ(TracesContaining("bLoad and bIgnoreAlias both set"), 1);
    }
    // Two releases give the texture back.
    EXPECT_TRUE(Registry().releaseTexture(loaded));
    EXPECT_EQ(Registry().countOf(loaded), 1);
    // Releasing through the texture itself reaches the registry as well: the count goes from 1 to
    // 0, the entry disappears and `loaded` dangles. From here the pointer may be compared but not
    // followed.
    EXPECT_TRUE(loaded->release());
    EXPECT_EQ(Registry().size(), 0u);
    EXPECT_FALSE(Registry().releaseTexture(loaded)) << "not registered any more (compared, not touched)";
    EXPECT_FALSE(Registry().referenceTexture(nullptr));
}

TEST_F(Textures, BlankTexturesNamesAndReloads)
{
    // Created without a reference, the texture is registered with a count of 0, so it stays in the
    // registry until someone releases it.
    Texture* unreferenced = Registry().createBlank("card", TEX_2D, false, "def");
    EXPECT_EQ(Registry().countOf(unreferenced), 0);
    EXPECT_TRUE(Registry().releaseTexture(unreferenced));
    EXPECT_EQ(Registry().size(), 0u) << "one release destroys a texture of count 0";

    // Each call draws the next number, so the order of these two checks matters, and an earlier
    // call in this test would shift both names.
    EXPECT_STREQ(Registry().genTextureName(), "autogen_0");
    EXPECT_STREQ(Registry().genTextureName(), "autogen_1");

    Texture* blank = Registry().createBlank("not a file", TEX_2D, true, "def");
    // There is no file behind this name, so the reload fails, but the texture stays registered
    // with its count untouched.
    EXPECT_FALSE(Registry().reloadTexture(blank));
    EXPECT_EQ(Registry().countOf(blank), 1);
    // Keys ignore case, so this name lands on the entry of `blank`. The target changing from
    // TEX_2D to TEX_Cube shows that the newer texture holds it; `blank` is not used again.
    Texture* replacement = Registry().createBlank("NOT A FILE", TEX_Cube, true, "def");
    EXPECT_EQ(Registry().size(), 1u) << "the same key replaces the entry";
    EXPECT_EQ(replacement->getTarget(), TEX_Cube);

    // A file read again into the same texture.
    WriteBytes("art/icon.tga", SolidTga(2, 2, 9, 9, 9, 9));
    Texture* icon = TextureRegistry::find("art/icon.tga", true, true, false, "def");
    ASSERT_NE(icon, nullptr);
    WriteBytes("art/icon.tga", SolidTga(4, 2, 9, 9, 9, 9));
    // The reload fills the existing object: the width goes from 2 to 4 while holders keep a valid
    // pointer. The find below, with loading off, confirms that the key still leads to the same
    // texture.
    EXPECT_TRUE(Registry().reloadTexture(icon));
    EXPECT_EQ(icon->getWidth(), 4);
    EXPECT_EQ(TextureRegistry::find("art/icon.tga", false, false, false, "def"), icon);

    // Headless, the graphics layer has no named textures: nothing stands for them.
    EXPECT_EQ(Registry().createDefaultNamed("default_fail", "def"), nullptr);
}

TEST_F(Textures, FilesAreReadByTheirExtension)
{
    WriteBytes("t/a.tga", SolidTga(8, 4, 1, 2, 3, 4));
    Dds dds;
    dds.dxt("DXT1").mips(3);
    dds.width = dds.height = 16;
    // One 8-byte block covers 4 x 4 pixels, so the 16, 8 and 4 pixel levels need 16, 4 and 1
    // blocks: 168 bytes, the same number the table expects.
    dds.data.assign((16 + 4 + 1) * 8, 0);
    WriteBytes("t/b.dds", dds.bytes());
    WriteBytes("t/c.ntx", Ntx(4, 4, 0, 2, {{0, std::vector<uint8_t>(64, 1)}, {1, std::vector<uint8_t>(16, 2)}}));
    // The content is a valid TGA, so only the extension can be the reason for refusing it.
    WriteBytes("t/d.png", SolidTga(1, 1, 1, 1, 1, 1));
    // For the TGA, 8 x 4 x 8 x 4 / 6 = 170.67 is cut to 170, and its level count is 1 because just
    // one level came from the file. The NTX brings its own two levels: 64 + 16 = 80 bytes.
    const struct {
        const char* path;
        bool loads;
        int width, mips;
        uint32_t bytes;
    } cases[] = {
        // TGA: one level, the chain made by the graphics layer: 8 x 4 x 8 x 4 / 6.
        {"t/a.tga", true, 8, 1, 170},
        // DDS with 3 levels of DXT1: (256 + 64 + 16) x 1 / 2.
        {"t/b.dds", true, 16, 3, 168},
        {"t/c.ntx", true, 4, 2, 80},
        {"t/d.png", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Texture* texture = TextureRegistry::find(c.path, true, true, false, "def");
        EXPECT_EQ(texture != nullptr, c.loads) << c.path;
        if (texture == nullptr)
            continue;
        EXPECT_EQ(texture->getWidth(), c.width) << c.path;
        EXPECT_EQ(texture->getMipCount(), c.mips) << c.path;
        EXPECT_EQ(texture->getByteSize(), c.bytes) << c.path;
    }
    EXPECT_EQ(Registry().size(), 3u) << "the refused file left nothing registered";
}

TEST_F(Textures, DamagedFilesAreRefusedNamingTheFile)
{
    Dds dds;
    dds.data.assign(10, 0);  // a 4 x 4 level needs 64
    // Each entry breaks one thing. The cut TGA has 20 of its 64 pixel bytes, and the huge one
    // claims 16000 x 16000 x 4 = 1024000000 bytes but carries 4. The cube map has all the data a 4
    // x 4 level needs, so its flag is what gets it refused. The second NTX lacks level 0. The
    // .mtga files have an unclosed table, no `mips` entry, and a level whose image does not exist.
    const struct {
        const char* path;
        std::string content;
    } cases[] = {
        {"bad/cut.tga", Bytes().raw(Tga(4, 4, 32, std::vector<uint8_t>(20, 1))).str()},
        {"bad/huge.tga", Bytes().raw(Tga(16000, 16000, 32, {1, 2, 3, 4})).str()},
        {"bad/cut.dds", Bytes().raw(dds.bytes()).str()},
        {"bad/cube.dds", [] { Dds cube; cube.caps2 = 0x200; cube.data.assign(64, 0); return Bytes().raw(cube.bytes()).str(); }()},
        {"bad/mips.ntx", Bytes().raw(Ntx(4, 4, 0, 1, {{0, std::vector<uint8_t>(64, 1), 99999}})).str()},
        {"bad/nolevel0.ntx", Bytes().raw(Ntx(4, 4, 0, 2, {{1, std::vector<uint8_t>(16, 1)}})).str()},
        {"bad/syntax.mtga", "mips = { \"data:x.tga\" "},
        {"bad/nomips.mtga", "levels = { \"data:x.tga\" }\n"},
        {"bad/missing.mtga", "mips = { \"data:bad/none.tga\" }\n"},
    };
    for (const auto& c : cases) {
        Write(c.path, c.content);
        RenderKit::Traces().clear();
        EXPECT_EQ(TextureRegistry::find(c.path, true, true, false, "def"), nullptr) << c.path;
        // The registry reads its files by their key's path: upper case, "/" separators.
        std::string upper = c.path;
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char may hold.
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_GE(TracesContaining(upper), 1) << c.path;
        // A load that fails must also take back its registry entry; otherwise a later find could
        // return an empty texture as if it had loaded.
        EXPECT_EQ(Registry().size(), 0u) << c.path;
    }
}

TEST_F(Textures, AnMtgaListsTheTopLevelsAndItsSmallestImageSeedsTheRest)
{
    WriteBytes("mt/a.tga", SolidTga(256, 256, 10, 20, 30, 40));
    WriteBytes("mt/b.tga", SolidTga(128, 128, 200, 100, 50, 255));
    Write("mt/ship.mtga", "mips = { \"data:mt/a.tga\", \"data:mt/b.tga\" }\n");
    std::vector<std::string> levels;
    // The level names come back as written in the file, in its order and case, not in the upper
    // case used for keys.
    ASSERT_TRUE(Registry().readMTGALevels("data:mt/ship.mtga", levels));
    EXPECT_EQ(levels, (std::vector<std::string>{"data:mt/a.tga", "data:mt/b.tga"}));
    Texture* texture = TextureRegistry::find("mt/ship.mtga", true, true, false, "def");
    ASSERT_NE(texture, nullptr);
    // The two listed images fill the 256 and 128 levels; the seven from 64 down to 1 are made from
    // the 128 image.
    EXPECT_EQ(texture->getMipCount(), 9) << "256 down to 1";
    EXPECT_EQ(texture->getWidth(), 256);
    // 4 bytes a pixel over 256^2 + 128^2 + ... + 1 = 87381 pixels.
    EXPECT_EQ(texture->getByteSize(), 349524u);
    // Without mip generation only two levels are made.
    TextureRegistry::release();
    // The switch is set after the release so that it applies to the registry instance that does
    // the next load. Releasing also drops the cached nine-level texture, which the find would
    // otherwise return; the old `texture` pointer is dead until reassigned.
    Registry().enableMipMapGen(false);
    texture = TextureRegistry::find("mt/ship.mtga", true, true, false, "def");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getMipCount(), 2);
}

// ---- Proxies and animations ----

class Proxies : public Fixture {
protected:
    // A texture file whose width tells which it is.
    void Marked(const std::string& path, int width) { WriteBytes(path, SolidTga(width, 1, 1, 1, 1, 255)); }
    // Gives -1 when the proxy shows nothing, a value no real width can have, so a missing texture
    // fails a comparison instead of crashing the test.
    static int Width(const TextureProxy& proxy)
    {
        Texture* texture = proxy.GetTexture();
        return texture != nullptr ? texture->getWidth() : -1;
    }
};

TEST_F(Proxies, AMultiResolutionDescriptionPicksTheTextureForTheGameResolution)
{
    Marked("ui/p600.tga", 6);
    Marked("ui/p900.tga", 9);
    Marked("ui/p1200.tga", 12);
    // The entries are deliberately out of order, so the choice cannot rest on their position, and
    // `resolution` starts with "res" without naming a size, so it must be passed over.
    Write("ui/pic.mres",
          "baseRes = 600\nres900 = \"data:ui/p900.tga\"\nres1200 = \"data:ui/p1200.tga\"\nres600 = \"data:ui/p600.tga\"\n"
          "resolution = 4\n");
    // The smallest entry at or above the game resolution wins: 1024 takes 1200 although 900 is
    // nearer. With none high enough, as for 1300, the largest is used. The scale is the chosen
    // resolution over baseRes, so 1200 / 600 = 2 and 900 / 600 = 1.5.
    const struct {
        int gameRes;
        int width;
        float scale;
    } cases[] = {{1024, 12, 2.0f}, {1300, 12, 2.0f}, {900, 9, 1.5f}, {600, 6, 1.0f}, {100, 6, 1.0f}};
    for (const auto& c : cases) {
        // Set before the load, since the texture is picked for the resolution in force at that
        // point.
        TextureProxy::SetGameRes(c.gameRes);
        TextureProxy proxy;
        EXPECT_TRUE(proxy.Load("data:ui/pic.mres", "def")) << c.gameRes;
        EXPECT_EQ(Width(proxy), c.width) << c.gameRes;
        EXPECT_FLOAT_EQ(proxy.GetScale(), c.scale) << c.gameRes;
    }
    Write("ui/nobase.mres", "res900 = \"data:ui/p900.tga\"\n");
    Write("ui/broken.MRES", "baseRes = = 3\n");
    for (const char* bad : {"data:ui/nobase.mres", "data:ui/broken.MRES"}) {
        RenderKit::Traces().clear();
        TextureProxy proxy;
        EXPECT_FALSE(proxy.Load(bad, "def")) << bad;
        EXPECT_EQ(proxy.GetTexture(), nullptr) << bad << ": headless there is no \"default_fail\" to show";
        // Adding 5 skips "data:", so the report is matched by the path alone, in the case it was
        // written.
        EXPECT_GE(TracesContaining(bad + 5), 1) << bad;
    }
}

TEST_F(Proxies, FramesLoopThenHoldTheLast)
{
    TextureAnim anim;
    // The frames carry no textures; calculateFrame needs only their number.
    anim.frames.resize(4);
    anim.fps = 10.0f;
    anim.loopCount = 2;
    // Times in the middle of each tenth: 0.05, 0.15, ... 0.95.
    const unsigned looped[] = {0, 1, 2, 3, 0, 1, 2, 3, 3, 3};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(anim.calculateFrame(0.05f + 0.1f * static_cast<float>(i)), looped[i]) << i;
    EXPECT_EQ(anim.calculateFrame(0.8f), 3u) << "from 0.8 s the last frame stays";
    EXPECT_EQ(anim.calculateFrame(100.0f), 3u);
    anim.startFrame = 2;
    EXPECT_EQ(anim.calculateFrame(0.0f), 2u) << "the start frame shifts the sequence";
    // 0.25 s is step 2, plus start frame 2 makes 4, and 4 mod 4 = 0.
    EXPECT_EQ(anim.calculateFrame(0.25f), 0u) << "frame 4 of 8 looped";
    anim.startFrame = 0;
    anim.loopCount = 0;
    EXPECT_EQ(anim.calculateFrame(0.0f), 3u) << "no loops: the last frame always";
    anim.frames.resize(1);
    anim.loopCount = 5;
    EXPECT_EQ(anim.calculateFrame(0.35f), 0u) << "one frame";
}

TEST_F(Proxies, LayoutCellsAndTheirCoordinates)
{
    TextureAnim anim;
    // The frame sits in row 0, column 1, but until a layout is set it covers the whole image.
    anim.addFrame(nullptr, 0, 1);
    vector2 uv[4];
    EXPECT_TRUE(anim.getUV(0ul, uv));
    const float full[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(uv[k].x, full[k][0]);
        EXPECT_FLOAT_EQ(uv[k].y, full[k][1]);
    }
    anim.layoutRows = 2;
    anim.layoutColumns = 4;
    EXPECT_TRUE(anim.getUV(0ul, uv));
    // Row 0 (the top row of the sheet), column 1: u 0.25 to 0.5, v 0.5 to 1.
    const float cell[4][2] = {{0.25f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.25f, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(uv[k].x, cell[k][0]) << k;
        EXPECT_FLOAT_EQ(uv[k].y, cell[k][1]) << k;
    }
    // Index 1 is past the only frame: both calls must refuse it rather than read beyond the list.
    EXPECT_FALSE(anim.getUV(1ul, uv));
    EXPECT_EQ(anim.getTexture(1ul), nullptr);
}

TEST_F(Proxies, AnimatedTexturesFromTheirDescriptions)
{
    for (int i = 1; i <= 4; ++i)
        Marked("fx/f" + std::to_string(i) + ".tga", i);
    Write("fx/flip.anim",
          "fps = 10\nloopCount = 2\ntexture = { \"data:fx/f1.tga\", \"data:fx/f2.tga\", \"data:fx/f3.tga\", "
          "\"data:fx/f4.tga\" }\n");
    // The bare string and the entry without a row and column are skipped, so the f3 entry becomes
    // frame 1, not frame 3.
    Write("fx/sheet.anim",
          "layout = { 2, 4 }\ntextureLayout = { { \"data:fx/f1.tga\", 0, 1 }, \"junk\", { \"data:fx/f2.tga\" }, "
          "{ \"data:fx/f3.tga\", 1, 3 } }\n");
    {
        TextureProxy proxy;
        ASSERT_TRUE(proxy.Load("data:fx/flip.anim", "def"));
        ASSERT_NE(proxy.GetTextureAnim(), nullptr);
        EXPECT_EQ(proxy.GetTextureAnim()->getNumTextures(), 4ul);
        const int widths[] = {1, 2, 3, 4, 1, 2, 3, 4, 4, 4};
        for (int i = 0; i < 10; ++i) {
            proxy.SetTime(0.05f + 0.1f * static_cast<float>(i));
            EXPECT_EQ(Width(proxy), widths[i]) << i;
        }
        // SetTime sets the clock, while Update adds to it. The reset matters: from 0.95 s, the
        // update would reach 1.10 s and show the held last frame, width 4, instead of frame 1,
        // width 2.
        proxy.TexAnimReset();
        proxy.Update(0.15f);
        EXPECT_EQ(Width(proxy), 2);
    }
    EXPECT_EQ(Registry().size(), 0u) << "the animation gave its references back, and the frames had no other user";
    {
        // The caller owns the returned animation, hence the unique_ptr, which deletes it at the
        // end of the scope.
        std::unique_ptr<TextureAnim> sheet(TextureAnim::loadAnimation("data:fx/sheet.anim"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->getNumTextures(), 2ul) << "entries that are not {name, row, column} are passed over";
        EXPECT_EQ(sheet->frames[1].row, 1);
        EXPECT_EQ(sheet->frames[1].column, 3);
        EXPECT_EQ(sheet->getTexture(1ul)->getWidth(), 3);
        vector2 uv[4];
        EXPECT_TRUE(sheet->getUV(1ul, uv));
        // Column 3 of 4 starts at u = 0.75, and row 1 of 2 is the bottom row, so its lower edge is
        // v = 0.
        EXPECT_FLOAT_EQ(uv[0].x, 0.75f);
        EXPECT_FLOAT_EQ(uv[2].y, 0.0f);
    }
}

TEST_F(Proxies, ACopiedProxySharesItsAnimationAndItIsDeletedOnce)
{
    for (int i = 1; i <= 2; ++i)
        Marked("fx/f" + std::to_string(i) + ".tga", i);
    Write("fx/two.anim", "fps = 1\nloopCount = 10\ntexture = { \"data:fx/f1.tga\", \"data:fx/f2.tga\" }\n");
    // Declared outside the scope so that the registry can be asked about this address once all the
    // proxies are gone.
    Texture* first = nullptr;
    {
        auto original = std::make_unique<TextureProxy>();
        ASSERT_TRUE(original->Load("data:fx/two.anim", "def"));
        first = original->GetTexture();
        TextureProxy assigned;
        assigned = *original;
        TextureProxy copied(*original);
        EXPECT_EQ(assigned.GetTextureAnim(), original->GetTextureAnim());
        EXPECT_EQ(copied.GetTextureAnim(), original->GetTextureAnim());
        original.reset();
        // The copies still show the frames after the proxy they came from is gone.
        copied.SetTime(1.5f);
        EXPECT_EQ(Width(copied), 2);
        EXPECT_EQ(Registry().countOf(first), 1) << "one animation, one reference per frame";
        assigned.clear();
        EXPECT_EQ(Width(copied), 2);
    }
    // -1 means not registered, as distinct from 0, a registered texture without references. The
    // pointer is only compared here, as the texture is already destroyed.
    EXPECT_EQ(Registry().countOf(first), -1) << "the last holder let the animation go, once, and its frames with it";

    // A plain texture: the proxy and its copy each hold a reference.
    Marked("ui/plain.tga", 5);
    TextureProxy plain;
    ASSERT_TRUE(plain.Load("ui/plain.tga", "def"));
    Texture* shown = plain.GetTexture();
    {
        TextureProxy copy(plain);
        EXPECT_EQ(copy.GetTexture(), shown);
        EXPECT_EQ(Registry().countOf(shown), 2);
    }
    EXPECT_EQ(Registry().countOf(shown), 1);
    const TextureProxy& same = plain;
    // An assignment that released the old texture before taking the new one would drop the count
    // from 1 to 0 here and destroy the very texture being assigned.
    plain = same;
    EXPECT_EQ(Registry().countOf(shown), 1) << "assigning to itself changes nothing";
}

TEST_F(Proxies, NamesThatDoNotLoadAreRefused)
{
    Marked("fx/f1.tga", 1);
    // The good frame comes first, so a reference is already held when the second frame fails.
    Write("fx/missing.anim", "texture = { \"data:fx/f1.tga\", \"data:fx/none.tga\" }\n");
    Write("fx/broken.anim", "fps = \n");
    Write("fx/empty.anim", "fps = 3\n");
    {
        QvTest::FatalReportsExpected fatal;
        RenderKit::Traces().clear();
        TextureProxy proxy;
        EXPECT_FALSE(proxy.Load("data:fx/missing.anim", "def"));
        EXPECT_EQ(TracesContaining("Missing texture (data:fx/none.tga) referenced in animated texture (data:fx/missing.anim)"), 1);
        EXPECT_EQ(proxy.GetTexture(), nullptr);
    }
    EXPECT_EQ(Registry().size(), 0u) << "the frames read before the missing one were given back";
    RenderKit::Traces().clear();
    TextureProxy broken;
    EXPECT_FALSE(broken.Load("data:fx/broken.anim", "def"));
    EXPECT_GE(TracesContaining("fx/broken.anim"), 1);
    TextureProxy none;
    EXPECT_FALSE(none.Load("data:fx/nothing.tga", "def"));
    // An animation without frames loads and shows nothing.
    TextureProxy empty;
    // Load returns true here although there is no texture, so a caller must still check GetTexture
    // after a success. The extension is also recognised in upper case.
    EXPECT_TRUE(empty.Load("data:fx/empty.ANIM", "def"));
    EXPECT_EQ(empty.GetTexture(), nullptr);
}

// ---- Colour conversion ----

TEST(HLSConversion, WorkedColours)
{
    // Hue, lightness and saturation all run from 0 to 1, with hue -1 for none. For 0.25, 0.5, 0.75
    // blue is largest and the spread is 0.5: (4 + (0.25 - 0.5) / 0.5) / 6 = 3.5 / 6 = 7 / 12.
    const struct {
        float r, g, b, h, l, s;
    } table[] = {
        {1, 0, 0, 0.0f, 0.5f, 1.0f},
        {0, 1, 0, 1.0f / 3.0f, 0.5f, 1.0f},
        {0, 0, 1, 2.0f / 3.0f, 0.5f, 1.0f},
        {1, 0.5f, 0, 1.0f / 12.0f, 0.5f, 1.0f},
        {1, 0, 0.5f, 11.0f / 12.0f, 0.5f, 1.0f},          // negative hue raised by 1
        {0.25f, 0.5f, 0.75f, 7.0f / 12.0f, 0.5f, 0.5f},    // l = 0.5: s = 0.5 / (2 - 1)
        {0.2f, 0.1f, 0.1f, 0.0f, 0.15f, 1.0f / 3.0f},      // l < 0.5: s = 0.1 / 0.3
        {0.5f, 0.5f, 0.5f, -1.0f, 0.5f, 0.0f},             // grey: no hue
    };
    for (const auto& row : table) {
        // Starting from 9, outside every valid range, shows that the conversion writes all three
        // outputs.
        float h = 9, l = 9, s = 9;
        HLSConversion::RGBToHLS(row.r, row.g, row.b, h, l, s);
        EXPECT_NEAR(h, row.h, 1e-6f) << row.r << " " << row.g << " " << row.b;
        EXPECT_NEAR(l, row.l, 1e-6f);
        EXPECT_NEAR(s, row.s, 1e-6f);
        // Grey has no usable hue, so it is left out of the round trip; zero saturation is checked
        // on its own below.
        if (row.s == 0.0f)
            continue;
        float r = 9, g = 9, b = 9;
        HLSConversion::HLSToRGB(h, l, s, r, g, b);
        EXPECT_NEAR(r, row.r, 1e-5f);
        EXPECT_NEAR(g, row.g, 1e-5f);
        EXPECT_NEAR(b, row.b, 1e-5f);
    }
    float r = 0, g = 0, b = 0;
    HLSConversion::HLSToRGB(0.3f, 0.4f, 0.0f, r, g, b);
    // With no saturation each channel is the lightness itself, copied without arithmetic, so an
    // exact comparison holds.
    EXPECT_EQ(r, 0.4f);
    EXPECT_EQ(b, 0.4f);
    // The hue wraps once each way.
    EXPECT_FLOAT_EQ(HLSConversion::colHLSValue(0.0f, 1.0f, 1.1f), 0.6f);
    EXPECT_FLOAT_EQ(HLSConversion::colHLSValue(0.0f, 1.0f, -0.5f), 1.0f);
    EXPECT_FLOAT_EQ(HLSConversion::colHLSValue(0.2f, 0.8f, 0.6f), 0.2f + 0.6f * (2.0f / 3.0f - 0.6f) * 6.0f);
    EXPECT_FLOAT_EQ(HLSConversion::colHLSValue(0.2f, 0.8f, 0.9f), 0.2f);
}

}  // namespace
