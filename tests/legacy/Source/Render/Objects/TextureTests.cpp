// The legacy textures without a device, over the recording renderer table: registry keys and
// owners, the load policy over a folder of files the tests write, NTX levels with and without the
// low-detail switch, the DDS rules and the turning of levels and blocks, mip chains, format codes
// and sizes, the texture records of mesh files with their bad forms, the generated textures and
// cube maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Cubemap.h"
#include "tests/Support/ScopedOption.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

using namespace LegacyTextureKit;
using RglKit::CallsOf;

class LegacyTextures : public LegacyTextureTest {};

// Each entry holds the two filter codes of one call, in call order, so back() is the filter set
// last.
std::vector<std::vector<double>> Filters() { return CallsOf("setTextureFilter"); }

// An NTX of `count` rgba32 levels from w x h, level j's texels marked with j.
std::vector<uint8_t> NtxOf(int w, int h, int count)
{
    // Sides halve down to 1 and stay there: 8 x 2 with four levels gives 8 x 2, 4 x 1, 2 x 1 and 1
    // x 1. The marker is the third byte of a texel, which is why the cases look at byte 2 of an
    // upload.
    std::vector<NtxLevel> levels;
    for (int j = 0; j < count; ++j)
        levels.push_back({uint32_t(j), Texels(std::max(1, w >> j), std::max(1, h >> j), j)});
    return Ntx(uint32_t(w), uint32_t(h), 0, uint32_t(count), levels);
}

// ---- Keys and policies --------------------------------------------------------------------------

TEST_F(LegacyTextures, SpellingsOfOnePathAreOneEntryPerOwner)
{
    Write("Ships/foo.tga", TgaOf(4, 4));
    // The flags after the name mean: take a reference, load the file if the name is unknown,
    // ignore the alias. The last argument is the owner, which becomes the front of the key.
    Texture* loaded = TextureRegistry::find("Ships\\foo.tga", false, true, false, "def");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Registry().keyOf(loaded), "def:DATA:SHIPS/FOO.TGA");
    // These lookups run without the load flag, so a spelling that led to another key would give
    // null and not a second entry.
    EXPECT_EQ(TextureRegistry::find("DATA:SHIPS/FOO.TGA", false, false, false, "def"), loaded);
    EXPECT_EQ(TextureRegistry::find("data:ships/Foo.tga", false, false, false, "def"), loaded);
    // Loading without the reference flag leaves the count at 0: the entry exists but has no holder
    // yet.
    EXPECT_EQ(Registry().countOf(loaded), 0);
    EXPECT_EQ(TextureRegistry::find("Ships/foo.tga", true, false, false, "def"), loaded);
    EXPECT_EQ(Registry().countOf(loaded), 1) << "a reference on a known name counts once more";

    Texture* other = TextureRegistry::find("DATA:SHIPS/FOO.TGA", false, true, false, "ui");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, loaded) << "another owner is another entry";
    EXPECT_EQ(Registry().size(), 2u);

    // The reference flag does not help an unknown name; there is nothing to count.
    EXPECT_EQ(TextureRegistry::find("Ships\\bar.tga", true, false, false, "def"), nullptr);
    EXPECT_EQ(Registry().size(), 2u) << "a lookup without load creates nothing";
    EXPECT_EQ(TextureRegistry::find(nullptr, false, true, false, "def"), nullptr);
    {
        // The guard stands in a block of its own, so a fatal report is expected for this one call
        // and not for the rest of the case.
        QvTest::FatalReportsExpected fatal;
        EXPECT_EQ(TextureRegistry::find("Ships\\foo.tga", false, true, true, "def"), nullptr);
    }
    EXPECT_TRUE(Reported("bLoad and bIgnoreAlias both set"));
}

TEST_F(LegacyTextures, CountsDecideWhenATextureGoes)
{
    // The third argument says whether the new texture starts with a reference. Here it does not,
    // so its count is 0 and a single release is enough to end it.
    Texture* unreferenced = Registry().createBlank("plain", texture2DTarget, false, "def");
    ASSERT_NE(unreferenced, nullptr);
    EXPECT_EQ(Registry().keyOf(unreferenced), "def:PLAIN") << "no alias is added";
    EXPECT_TRUE(unreferenced->release());
    // countOf answers -1 for a pointer the registry does not know. The texture is gone by now, so
    // the pointer serves for the search alone and must not be followed.
    EXPECT_EQ(Registry().countOf(unreferenced), -1) << "the first release of an unreferenced texture ends it";

    Texture* first = Registry().createBlank("twice", texture2DTarget, true, "def");
    Texture* second = Registry().createBlank("twice", texture2DTarget, true, "def");
    ASSERT_NE(first, nullptr);
    // The name now finds what the second call returned. The alias has to be ignored, because
    // createBlank stored the key without one while a plain lookup would search under DATA.
    EXPECT_EQ(TextureRegistry::find("twice", false, false, true, "def"), second);
    // The count of the second texture goes from 1 to 2 and back to 1, so the release returns true
    // without ending it.
    EXPECT_TRUE(second->reference());
    EXPECT_TRUE(Registry().releaseTexture(second));
    EXPECT_EQ(Registry().countOf(second), 1);
    // The number moves on with each call, even if no texture is made from the name. It starts at 0
    // because the case has a registry that has handed out no name yet.
    EXPECT_STREQ(Registry().genTextureName(), "autogen_0");
    EXPECT_STREQ(Registry().genTextureName(), "autogen_1");
}

TEST_F(LegacyTextures, PolicyOneReadsTheNtxTwinUnderTheFilesKey)
{
    // The two twins differ in their number of uploads: the 8 x 8 TGA gives a chain of four levels,
    // the NTX its single one. The count therefore tells which file was read.
    Write("x.tga", TgaOf(8, 8));
    Write("x.ntx", NtxOf(8, 8, 1));
    Write("plain", TgaOf(8, 8));
    EXPECT_EQ(Registry().policy(), 1);
    Texture* texture = TextureRegistry::find("x.tga", false, true, false, "def");
    ASSERT_NE(texture, nullptr);
    // The key keeps the name that was asked for, although the texels come from the twin.
    EXPECT_EQ(Registry().keyOf(texture), "def:DATA:X.TGA");
    ASSERT_EQ(Uploads().size(), 1u) << "the NTX's one level, not the TGA's chain";
    EXPECT_EQ(Filters().back(), (std::vector<double>{1537, 1537}));
    EXPECT_EQ(TextureRegistry::find("plain", false, true, false, "def"), nullptr) << "a path without '.'";

    // A reload decides again: without the twin the TGA's chain is read.
    std::remove((mDir / "data/x.ntx").c_str());
    Uploads().clear();
    // A reload fills the same texture object again, so pointers and the key stay valid while the
    // source changes.
    EXPECT_TRUE(Registry().reloadTexture(texture));
    // The TGA's chain is 8, 4, 2 and 1.
    EXPECT_EQ(Uploads().size(), 4u);
}

TEST_F(LegacyTextures, PoliciesTheRegistryReadsFromTheCommandLine)
{
    Write("x.tga", TgaOf(8, 8));
    Write("x.ntx", NtxOf(8, 8, 1));
    struct Case {
        const char* option;
        int policy;
        size_t uploads;  // 0: the lookup fails with the report
    };
    // Policies 0 and 1 load, from the TGA with four uploads or from the NTX with one. Policies 2
    // and 3 are recognised but refuse to load, even though both files are there.
    const Case cases[] = {{"texLoadNoNTX", 0, 4}, {"texLoadPreferNTX", 1, 1}, {"texLoadMostRecent", 2, 0},
                          {"texLoadAlwaysNTX", 3, 0}};
    for (const Case& c : cases) {
        QvTest::Option option(c.option, "");
        // The registry is dropped after the option is set, so the next Registry() call builds one
        // that reads the new option. Without this the policy of the pass before would stay.
        TextureRegistry::release();
        Uploads().clear();
        Reports().clear();
        EXPECT_EQ(Registry().policy(), c.policy) << c.option;
        if (c.uploads == 0) {
            // A refused policy reports as fatal, so the guard is set up in this branch alone; the
            // working policies must not report.
            QvTest::FatalReportsExpected fatal;
            EXPECT_EQ(TextureRegistry::find("x.tga", false, true, false, "def"), nullptr) << c.option;
            EXPECT_TRUE(Reported("Unsupported loading style.  Only FileHeader and LS_NoNTX are currently supported."))
                << c.option;
        } else {
            EXPECT_NE(TextureRegistry::find("x.tga", false, true, false, "def"), nullptr) << c.option;
            EXPECT_EQ(Uploads().size(), c.uploads) << c.option;
        }
    }
}

// ---- NTX levels ---------------------------------------------------------------------------------

TEST_F(LegacyTextures, NtxLevelsFollowTheLowDetailSkip)
{
    struct Case {
        int count;
        bool lowTex;
        std::vector<std::vector<int>> uploads;  // level, width, height, marker of the file level
        double filter;
    };
    // The switch skips the file's first level unless it is the only one, and what is left is
    // numbered from 0 again. The filter follows the levels left and not those in the file: one
    // level gets 1537, two or more get 1541.
    const Case cases[] = {
        {1, true, {{0, 8, 8, 0}}, 1537},
        {2, true, {{0, 4, 4, 1}}, 1537},
        {3, false, {{0, 8, 8, 0}, {1, 4, 4, 1}, {2, 2, 2, 2}}, 1541},
        {3, true, {{0, 4, 4, 1}, {1, 2, 2, 2}}, 1541},
    };
    for (const Case& c : cases) {
        // Each case writes and loads a name of its own, such as n3.ntx and n3low.ntx, so none of
        // them finds the entry of another.
        const std::string name = "n" + std::to_string(c.count) + (c.lowTex ? "low" : "") + ".ntx";
        Write(name, NtxOf(8, 8, c.count));
        if (c.lowTex)
            imageEnableLowTex();
        else
            imageDisableLowTex();
        // Both records are emptied just before the lookup, so index 0 is the first upload of this
        // load.
        Uploads().clear();
        RglKit::Calls().clear();
        ASSERT_NE(TextureRegistry::find(name, false, true, false, "def"), nullptr) << name;
        ASSERT_EQ(Uploads().size(), c.uploads.size()) << name;
        for (size_t i = 0; i < c.uploads.size(); ++i) {
            const Upload& u = Uploads()[i];
            EXPECT_EQ(u.format, 1024u) << name;
            // Byte 2 is the marker of the file level, which shows that level 0 of the texture came
            // from file level 1 under the switch.
            EXPECT_EQ((std::vector<int>{u.level, u.width, u.height, u.bytes.at(2)}), c.uploads[i]) << name;
        }
        EXPECT_EQ(Filters().back(), (std::vector<double>{c.filter, c.filter})) << name;
        // A freshly loaded file gets the same wrap code on all three axes; a proxy sets its own
        // code later.
        EXPECT_EQ(CallsOf("setTextureWrap").back(), (std::vector<double>{1792, 1792, 1792})) << name;
    }
}

// ---- DDS ----------------------------------------------------------------------------------------

std::unique_ptr<ImageDDS> ReadDds(const std::vector<uint8_t>& bytes)
{
    // Attach takes a pointer to writable bytes, so the fixture's bytes are copied. The copy lives
    // until the reader is done, and the image is handed to the caller as its owner.
    std::vector<uint8_t> copy = bytes;
    RamStream stream;
    stream.Attach(copy.data(), uint32_t(copy.size()), false, SM_Read);
    stream.SetStreamName("fixture.dds");
    return std::unique_ptr<ImageDDS>(imageReadDDS(stream));
}

// A plain 32-bit file of one level with zeroed texels. The pitch is a row in bytes: 4 x 4 gives a
// pitch of 16 and 64 bytes of data.
Dds Rgba(uint32_t w, uint32_t h)
{
    Dds dds;
    dds.width = w;
    dds.height = h;
    dds.pitchOrLinearSize = w * 4;
    dds.data.assign(size_t(w) * h * 4, 0);
    return dds;
}

TEST_F(LegacyTextures, DdsFilesBreakingARuleAreRefused)
{
    struct Case {
        const char* what;
        Dds dds;
        bool read;
    };
    // Takes the file by value, so each case changes its own copy and breaks one rule against a
    // file known to be read. That keeps the cause of a refusal clear.
    auto with = [](Dds dds, auto change) {
        change(dds);
        return dds;
    };
    const Dds plain = Rgba(4, 4);
    Dds chain = Rgba(4, 4).mips(3);
    // 4 x 4, 2 x 2 and 1 x 1 at four bytes a texel.
    chain.data.assign(64 + 16 + 4, 0);
    Dds rgb = Rgba(4, 4);
    rgb.bits = 24;
    rgb.pfFlags = 0x40;
    // 4 x 4 at three bytes a texel. This file is accepted, and the case without the pitch flag
    // starts from it.
    rgb.data.assign(48, 0);
    const Case cases[] = {
        {"a 32-bit texture", plain, true},
        {"a full chain", chain, true},
        {"another magic", with(plain, [](Dds& d) { d.magic = "DDX "; }), false},
        {"a description of 123 bytes", with(plain, [](Dds& d) { d.size = 123; }), false},
        {"a pixel format of 31 bytes", with(plain, [](Dds& d) { d.pfSize = 31; }), false},
        {"neither pitch nor linear size", with(plain, [](Dds& d) { d.flags &= ~0x8u; }), false},
        {"no texture capability", with(plain, [](Dds& d) { d.caps = 0; }), false},
        {"a count of 1 without the mip capability", with(plain, [](Dds& d) { d.mipCount = 1; }), false},
        {"a chain that stops before 1 x 1", with(chain, [](Dds& d) { d.mipCount = 2; }), false},
        {"a mip capability without complex", with(chain, [](Dds& d) { d.caps = 0x1000 | 0x400000; }), false},
        {"a cube map", with(plain, [](Dds& d) { d.caps2 = 0x200; }), false},
        {"a volume", with(plain, [](Dds& d) { d.caps2 = 0x200000; }), false},
        {"32 bits without alpha", with(plain, [](Dds& d) { d.pfFlags = 0x40; }), false},
        {"32 bits with other masks", with(plain, [](Dds& d) { d.red = 0xFF; d.blue = 0xFF0000; }), false},
        {"24 bits with the pitch flag", rgb, true},
        {"24 bits without it", with(rgb, [](Dds& d) { d.flags = (d.flags & ~0x8u) | 0x80000; }), false},
        {"DXT1 without the linear size flag", with(Dds().dxt("DXT1"), [](Dds& d) { d.flags = 0x1 | 0x8; }), false},
        {"another four-character code", with(Dds().dxt("ATI2"), [](Dds& d) { d.data.assign(16, 0); }), false},
        {"a level cut off", with(plain, [](Dds& d) { d.data.resize(63); }), false},
    };
    // The whole header and data are built anew for each case, and the check does not stop at a
    // failure, so one run names every rule that is broken.
    for (const Case& c : cases) {
        std::unique_ptr<ImageDDS> image = ReadDds(c.dds.bytes());
        EXPECT_EQ(image != nullptr, c.read) << c.what;
    }
    // The reader accepts the 24-bit file and still counts its level, but leaves the pointer null.
    // Whoever walks levels has to test each pointer before use.
    std::unique_ptr<ImageDDS> noTexels = ReadDds(rgb.bytes());
    ASSERT_NE(noTexels, nullptr);
    EXPECT_EQ(noTexels->format, rgb24);
    ASSERT_EQ(noTexels->levels.size(), 1u);
    EXPECT_EQ(noTexels->levels[0], nullptr) << "24-bit levels are passed over";
}

TEST_F(LegacyTextures, DdsLevelsAndBlocksAreTurnedUpsideDown)
{
    // DXT1 256 x 64: nine levels, each block marked with its level in its first colour byte.
    Dds dxt = Dds().dxt("DXT1").mips(9);
    dxt.width = 256;
    dxt.height = 64;
    // Blocks are counted in whole fours: 256 x 64 gives 64 * 16 = 1024, 16 x 4 gives 4 and 8 x 2
    // gives 2 * 1 = 2. From 4 x 1 down a level still needs one block.
    const uint32_t blocks[9] = {1024, 256, 64, 16, 4, 2, 1, 1, 1};
    // All blocks of a level are alike, so their order within the level does not show here. What
    // shows is a block taken from another level, which happens when one level's size is computed
    // wrongly.
    for (int level = 0; level < 9; ++level)
        for (uint32_t b = 0; b < blocks[level]; ++b)
            dxt.data.insert(dxt.data.end(), {uint8_t(level), 0, 0, 0, 0x11, 0x22, 0x33, 0x44});
    std::unique_ptr<ImageDDS> image = ReadDds(dxt.bytes());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->levels.size(), 9u);
    for (int level = 0; level < 9; ++level) {
        const uint8_t* data = image->levels[size_t(level)].get();
        ASSERT_NE(data, nullptr) << level;
        for (uint32_t b = 0; b < blocks[level]; ++b) {
            const uint8_t* block = data + 8 * b;
            EXPECT_EQ(block[0], level) << "level " << level << " block " << b;
            // The last four bytes are the rows of indices, one byte a row, so turning the block
            // reverses them. The same is expected of levels that are just 2 or 1 texels high.
            EXPECT_EQ((std::vector<uint8_t>(block + 4, block + 8)), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
        }
    }

    // One block goes in and the same block turned must come out; block.size() is 8 for DXT1 and 16
    // for the other two.
    struct Flip {
        const char* what;
        const char* code;
        std::vector<uint8_t> block, turned;
    };
    // Colour end points stay put and the rows change places. In DXT3 an alpha row is two bytes, so
    // the pairs move as wholes: 1 2, 3 4, 5 6, 7 8 become 7 8, 5 6, 3 4, 1 2. In DXT5 the two
    // alpha end points, 200 and 100, stay in front.
    const Flip flips[] = {
        {"DXT1", "DXT1", {1, 2, 3, 4, 10, 11, 12, 13}, {1, 2, 3, 4, 13, 12, 11, 10}},
        {"DXT3", "DXT3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 10, 11, 12, 13},
         {7, 8, 5, 6, 3, 4, 1, 2, 9, 9, 9, 9, 13, 12, 11, 10}},
        // Rows of 12 bits: 0x321, 0x654, 0x987, 0xCBA become 0xCBA, 0x987, 0x654, 0x321.
        {"DXT5", "DXT5", {200, 100, 0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 9, 9, 9, 9, 10, 11, 12, 13},
         {200, 100, 0xBA, 0x7C, 0x98, 0x54, 0x16, 0x32, 9, 9, 9, 9, 13, 12, 11, 10}},
    };
    for (const Flip& f : flips) {
        Dds one = Dds().dxt(f.code);
        one.data = f.block;
        std::unique_ptr<ImageDDS> read = ReadDds(one.bytes());
        ASSERT_NE(read, nullptr) << f.what;
        EXPECT_EQ(std::vector<uint8_t>(read->levels[0].get(), read->levels[0].get() + f.block.size()), f.turned)
            << f.what;
    }

    // rgba32 2 x 3: the rows change places, the middle one stays, red and blue change places.
    Dds rows = Rgba(2, 3);
    rows.data.clear();
    // Blue holds 10 * row + x, so it names both the row and the column of a texel: the last row of
    // the file has 20 and 21.
    for (uint8_t row = 0; row < 3; ++row)
        for (uint8_t x = 0; x < 2; ++x)
            rows.data.insert(rows.data.end(), {uint8_t(10 * row + x), 100, 200, 255});  // B, G, R, A
    std::unique_ptr<ImageDDS> turned = ReadDds(rows.bytes());
    ASSERT_NE(turned, nullptr);
    const uint8_t* t = turned->levels[0].get();
    // The file's last row comes first. Its first texel is stored as 20, 100, 200, 255 and must
    // come out as 200, 100, 20, 255.
    const std::vector<uint8_t> expected = {200, 100, 20, 255, 200, 100, 21, 255, 200, 100, 10, 255,
                                           200, 100, 11, 255, 200, 100, 0,  255, 200, 100, 1,  255};
    EXPECT_EQ(std::vector<uint8_t>(t, t + 24), expected);
}

TEST_F(LegacyTextures, DdsUploadsEndTheirChainWhereTheUploadsDid)
{
    // 2 x 1 and 1 x 1, so 8 and 4 bytes. With a height of 1 from the start, the switch still drops
    // the first level of a DDS file.
    Dds two = Rgba(2, 1).mips(2);
    two.data.assign(8 + 4, 7);
    Write("two.dds", two.bytes());
    Write("one.dds", Rgba(4, 4).bytes());
    struct Case {
        const char* file;
        bool lowTex;
        size_t uploads;
        double filter;
        std::vector<std::vector<double>> maxLevels;
    };
    // A file of one level sets no maximum level at all, which the empty list demands. With two
    // levels the maximum is the last one uploaded: 1 normally, 0 under the switch.
    const Case cases[] = {
        {"one.dds", false, 1, 1537, {}},
        {"two.dds", false, 2, 1541, {{1}}},
        // One level left of two: the mipmapped filter samples it alone.
        {"two.dds", true, 1, 1541, {{0}}},
    };
    for (const Case& c : cases) {
        // two.dds is loaded twice with different switches. Dropping the registry makes the second
        // lookup read the file again and not return the first texture.
        TextureRegistry::release();
        c.lowTex ? imageEnableLowTex() : imageDisableLowTex();
        Uploads().clear();
        RglKit::Calls().clear();
        ASSERT_NE(TextureRegistry::find(c.file, false, true, false, "def"), nullptr) << c.file;
        EXPECT_EQ(Uploads().size(), c.uploads) << c.file;
        EXPECT_EQ(Filters().back(), (std::vector<double>{c.filter, c.filter})) << c.file;
        EXPECT_EQ(CallsOf("setTextureMaxLevel"), c.maxLevels) << c.file;
    }
}

// ---- Chains, codes and sizes --------------------------------------------------------------------

TEST_F(LegacyTextures, ChainsStartBelowTheLargestLevelUnderLowDetail)
{
    struct Case {
        int w, h;
        bool lowTex, generate;
        std::vector<std::pair<int, int>> sizes;
    };
    // With generation a chain runs down to 1 x 1; without it the chain is built for two levels.
    // The switch then takes off the largest one, except where a side is already 1: 256 x 1 and 1 x
    // 1 keep all their levels.
    const Case cases[] = {
        {256, 256, false, true, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {256, 256, true, true, {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {256, 1, true, true,
         {{256, 1}, {128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
        {8, 8, false, false, {{8, 8}, {4, 4}}},
        {8, 8, true, false, {{4, 4}}},
        {1, 1, true, true, {{1, 1}}},
    };
    for (const Case& c : cases) {
        c.lowTex ? imageEnableLowTex() : imageDisableLowTex();
        const std::vector<uint8_t> texels = Texels(c.w, c.h);
        std::vector<MipStruct> chain;
        ASSERT_TRUE(imageMakeMipmaps(rgba32, c.w, c.h, texels.data(), chain, c.generate));
        std::vector<std::pair<int, int>> sizes;
        for (const MipStruct& level : chain)
            sizes.emplace_back(level.width, level.height);
        EXPECT_EQ(sizes, c.sizes) << c.w << " x " << c.h << (c.lowTex ? " low" : "");
        // A chain that already holds levels is refused, so the caller must pass an empty vector
        // and release the old levels with imageFreeMipmaps before using it again.
        EXPECT_FALSE(imageMakeMipmaps(rgba32, c.w, c.h, texels.data(), chain, c.generate)) << "a chain not empty";
        imageFreeMipmaps(chain);
    }
    // A TGA without mip generation: the first level and one more, linear.
    imageDisableLowTex();
    Write("t.tga", TgaOf(8, 8));
    // Generation is a setting of the registry, so it is switched off before the lookup that loads
    // the file.
    Registry().enableMipMapGen(false);
    ASSERT_NE(TextureRegistry::find("t.tga", false, true, false, "def"), nullptr);
    // 8 x 8 and 4 x 4 are uploaded. The filter is 1537 although there are two levels; the NTX and
    // DDS loads above give two levels 1541.
    EXPECT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(Filters().back(), (std::vector<double>{1537, 1537}));
}

TEST_F(LegacyTextures, FormatCodesAndLevelSizes)
{
    struct Code {
        const char* code;
        uint32_t format;
        int halfBytes;
    };
    // Sizes are counted in half bytes because a DXT1 texel takes half a byte, which whole bytes
    // could not express: DXT1 is 1, rgba32 is 8.
    const Code codes[] = {{"8888", 1024, 8}, {"4444", 1025, 4}, {"8880", 1026, 6}, {"5650", 1027, 4},
                          {"DXT1", 1028, 1}, {"DXT3", 1029, 2}, {"DXT5", 1030, 2}, {"LUM8", 1031, 2},
                          {"ALPH", 1032, 2}, {"LUMA", 1033, 4}};
    for (const Code& c : codes) {
        TextureFormat format = rgba32;
        EXPECT_TRUE(imageBitsToFormat(reinterpret_cast<const unsigned char*>(c.code), format)) << c.code;
        EXPECT_EQ(uint32_t(format), c.format) << c.code;
        // The second overload reads the same four characters from four ints, and both must agree.
        const int wide[4] = {c.code[0], c.code[1], c.code[2], c.code[3]};
        TextureFormat fromInts = rgba32;
        EXPECT_TRUE(imageBitsToFormat(wide, fromInts)) << c.code;
        EXPECT_EQ(fromInts, format) << c.code;
        EXPECT_EQ(imageHalfBytesPerTexel(format), c.halfBytes) << c.code;
    }
    // An unknown code returns false and leaves the format as it was, so a caller that ignores the
    // result goes on with its old value.
    TextureFormat untouched = cdxt5;
    EXPECT_FALSE(imageBitsToFormat(reinterpret_cast<const unsigned char*>("ABCD"), untouched));
    EXPECT_EQ(untouched, cdxt5);

    struct Size {
        uint32_t format;
        int w, h, bytes;
    };
    // Plain formats are texels times bytes with no row padding: 3 x 5 at three bytes is 45. Block
    // formats round each side up to a multiple of 4 first: 5 x 9 in format 1030 is 2 * 3 blocks of
    // 16 bytes, or 96, and 12 x 5 in format 1028 is 3 * 2 blocks of 8, or 48.
    const Size sizes[] = {
        {1024, 4, 4, 64}, {1026, 3, 5, 45}, {1031, 7, 3, 21}, {1033, 2, 2, 8},
        {1028, 1, 1, 8},  {1028, 4, 4, 8},  {1029, 2, 8, 32},
        // Sides that are no multiple of 4 fill their last blocks.
        {1028, 6, 6, 32}, {1030, 5, 9, 96}, {1028, 12, 5, 48},
    };
    for (const Size& s : sizes)
        EXPECT_EQ(imageSizeofTexture(TextureFormat(s.format), s.w, s.h), s.bytes) << s.format << " " << s.w << "x" << s.h;
    // The guard covers the rest of the case. 1034 is one past the last known format; it is
    // reported and its size is 0.
    QvTest::FatalReportsExpected fatal;
    EXPECT_EQ(imageSizeofTexture(TextureFormat(1034), 4, 4), 0);
    EXPECT_TRUE(Reported("invalid texture format"));
}

// ---- Texture records ----------------------------------------------------------------------------

std::vector<LmipLevel> Chain(int side, const char* code = "8888")
{
    // Builds a square chain from the given side down to 1, each level filled with its own side as
    // the byte value. A side of 64 gives seven levels: 64, 32, 16, 8, 4, 2 and 1.
    std::vector<LmipLevel> levels;
    for (int s = side; s >= 1; s /= 2) {
        // The format is needed for the byte count alone: a 2 x 2 level takes 16 bytes as rgba32
        // but a whole block of 8 as DXT1.
        TextureFormat format = rgba32;
        imageBitsToFormat(reinterpret_cast<const unsigned char*>(code), format);
        levels.push_back({s, s, std::vector<uint8_t>(size_t(imageSizeofTexture(format, s, s)), uint8_t(s))});
    }
    return levels;
}

TEST_F(LegacyTextures, RecordsAreSharedUnderTheirSourceName)
{
    // The key is made from the part of the source path that begins at DataSrc, in upper case with
    // forward slashes. What stands before it is dropped, and no DATA alias is added.
    const std::vector<uint8_t> record = Lmip("ships\\DataSrc\\hull.tga", "8888", Chain(64));
    std::vector<RecordResult> first = ReadRecords(ModelOf({record}));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_NE(first[0].texture, nullptr);
    EXPECT_EQ(first[0].name, "ships\\DataSrc\\hull.tga");
    EXPECT_EQ(Registry().keyOf(first[0].texture), "def:DATASRC/HULL.TGA");
    // All seven levels are uploaded, yet sampling ends at level 5, since 64 >> 5 is 2. The 1 x 1
    // level is there but unused.
    EXPECT_EQ(Uploads().size(), 7u);
    EXPECT_EQ(CallsOf("setTextureMaxLevel"), (std::vector<std::vector<double>>{{5}})) << "the 2 x 2 level";

    Uploads().clear();
    // Another mesh file with the same record must find the first texture by its key. It adds a
    // reference, so each mesh has one of its own to give back.
    std::vector<RecordResult> second = ReadRecords(ModelOf({record}), "ships/other.pmx");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].texture, first[0].texture);
    EXPECT_EQ(Registry().countOf(first[0].texture), 2);
    EXPECT_TRUE(Uploads().empty()) << "a second mesh's record uploads nothing";

    const std::vector<uint8_t> plain = Lmip("rock.tga", "8888", Chain(1));
    // Emptied so that the list of maximum levels below holds this record's call alone and can be
    // compared whole.
    RglKit::Calls().clear();
    std::vector<RecordResult> one = ReadRecords(ModelOf({plain}));
    ASSERT_NE(one.at(0).texture, nullptr);
    // A source name without DataSrc is used as it stands, in upper case.
    EXPECT_EQ(Registry().keyOf(one[0].texture), "def:ROCK.TGA");
    // A record of one level gets another filter code, no anisotropy and a maximum level of 0, for
    // there is no smaller level to blend with.
    EXPECT_EQ(Filters().back(), (std::vector<double>{1536, 1536}));
    EXPECT_EQ(CallsOf("setTextureAnisotropy").back(), (std::vector<double>{0}));
    EXPECT_EQ(CallsOf("setTextureMaxLevel"), (std::vector<std::vector<double>>{{0}}));
}

TEST_F(LegacyTextures, RecordsUnderLowDetailDropTheirFirstLevel)
{
    imageEnableLowTex();
    std::vector<RecordResult> read = ReadRecords(ModelOf({Lmip("low.tga", "DXT1", Chain(64, "DXT1"))}));
    ASSERT_NE(read.at(0).texture, nullptr);
    // Seven levels less the first leave six, from 32 down to 1. The end of sampling moves with
    // them: 32 >> 4 is 2, so level 4 is again the 2 x 2 one.
    ASSERT_EQ(Uploads().size(), 6u);
    EXPECT_EQ(Uploads()[0].level, 0);
    EXPECT_EQ(Uploads()[0].width, 32);
    EXPECT_EQ(CallsOf("setTextureMaxLevel"), (std::vector<std::vector<double>>{{4}}));

    // A record of one level keeps it: a texture without levels would show nothing.
    Uploads().clear();
    RglKit::Calls().clear();
    std::vector<RecordResult> single = ReadRecords(ModelOf({Lmip("single.tga", "8888", Chain(1))}));
    ASSERT_NE(single.at(0).texture, nullptr);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0].level, 0);
    EXPECT_EQ(CallsOf("setTextureMaxLevel"), (std::vector<std::vector<double>>{{0}}));
}

TEST_F(LegacyTextures, BadRecordsAreRefusedNamingTheirFile)
{
    // The replaced level has the right number of bytes for its own size, 8 * 8 * 4 = 256, so the
    // one thing wrong with it is that it is larger than the 4 x 4 level before it.
    std::vector<LmipLevel> larger = Chain(4);
    larger[1] = {8, 8, std::vector<uint8_t>(256, 1)};
    // Three bytes are missing from the end, so the header and the larger levels are intact and the
    // fault is found late, in the last level.
    std::vector<uint8_t> cut = Lmip("cut.tga", "8888", Chain(8));
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    // The rgb16 level has the right 32 bytes: the code is known, but records do not take that
    // format. The count case claims 9 levels where Chain(4) holds three.
    const Case cases[] = {
        {"an unknown format code", Lmip("unknown.tga", "RGBX", Chain(4))},
        {"rgb16 levels", Lmip("rgb16.tga", "5650", {{4, 4, std::vector<uint8_t>(32, 0)}})},
        {"a later level larger than the first", Lmip("larger.tga", "8888", larger)},
        {"a level cut off", cut},
        {"a count the chunk does not hold", Lmip("count.tga", "8888", Chain(4), 9)},
        {"a count of 0", Lmip("none.tga", "8888", {}, 0)},
    };
    QvTest::FatalReportsExpected fatal;
    for (const Case& c : cases) {
        Reports().clear();
        // A record may fail after its texture has been registered, so the entry count from before
        // the read has to come back.
        const size_t before = Registry().size();
        std::vector<RecordResult> read = ReadRecords(ModelOf({c.record}), "ships/broken.pmx");
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(read[0].texture, nullptr) << c.what;
        EXPECT_EQ(Registry().size(), before) << c.what << ": nothing is left registered";
        // The report must carry the name of the mesh file, since that is the file to mend; the
        // name of the texture alone would not lead to it.
        EXPECT_TRUE(Reported("ships/broken.pmx")) << c.what;
    }
    std::vector<RecordResult> unnamed = ReadRecords(ModelOf({Lmip("", "8888", Chain(2))}));
    EXPECT_EQ(unnamed.at(0).texture, nullptr);
}

TEST_F(LegacyTextures, BlockLevelsOfSidesNoMultipleOfFourTakeWholeBlocks)
{
    // 6 x 6 DXT1: 2 x 2 blocks, 32 bytes, every one of them uploaded as the record holds it.
    std::vector<uint8_t> blocks(32);
    // Each byte has a value of its own, from 1 to 32. A size computed as 6 * 6 / 2 = 18 bytes
    // would lose the tail, and the comparison would show it.
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = uint8_t(i + 1);
    std::vector<RecordResult> read = ReadRecords(ModelOf({Lmip("odd.tga", "DXT1", {{6, 6, blocks}})}));
    ASSERT_NE(read.at(0).texture, nullptr);
    ASSERT_EQ(Uploads().size(), 1u);
    // The blocks arrive untouched: unlike a DDS file, a record is not turned upside down.
    EXPECT_EQ(Uploads()[0].bytes, blocks);
}

// ---- Multi-level TGA lists, the upload hook, reloads and binds ----------------------------------

std::vector<std::vector<int>>& Hooked()
{
    // The hook is passed as a plain function, which can carry no state of its own, so the calls
    // are gathered here. A case clears the list before it counts.
    static std::vector<std::vector<int>> calls;
    return calls;
}
void Hook(TextureFormat format, int level, int width, int height, void*)
{
    Hooked().push_back({int(format), level, width, height});
}

TEST_F(LegacyTextures, ListedLevelsReplaceTheirChainsLevels)
{
    // The two files carry different markers, so a level shrunk from m0.tga can be told from one
    // read from m1.tga.
    Write("m0.tga", TgaOf(4, 4, 10));
    Write("m1.tga", TgaOf(2, 2, 20));
    const std::string list = "mips = { \"data:m0.tga\", \"data:m1.tga\" }\n";
    Write("m.mtga", std::vector<uint8_t>(list.begin(), list.end()));
    Registry().setUploadHook(Hook);
    Hooked().clear();
    ASSERT_NE(TextureRegistry::find("m.mtga", false, true, false, "def"), nullptr);
    // Level 0 is m0.tga, level 1 is m1.tga in place of the shrunk m0.tga, and the 1 x 1 level that
    // the list does not give is generated.
    ASSERT_EQ(Uploads().size(), 3u);
    EXPECT_EQ(Uploads()[0].bytes, Texels(4, 4, 10));
    EXPECT_EQ(Uploads()[1].bytes, Texels(2, 2, 20));
    EXPECT_EQ(Uploads()[2].width, 1);
    EXPECT_EQ(Uploads()[2].bytes.at(2), 20) << "the chain below the list comes from its last level";
    EXPECT_EQ(Filters().back(), (std::vector<double>{1541, 1541}));
    EXPECT_EQ(Hooked(), (std::vector<std::vector<int>>{{1024, 0, 4, 4}, {1024, 1, 2, 2}, {1024, 2, 1, 1}}));

    // The hook hears single images and NTX levels too, never DDS levels.
    Write("h.tga", TgaOf(2, 2));
    Write("h.dds", Rgba(2, 2).bytes());
    Write("n.ntx", NtxOf(2, 2, 1));
    Hooked().clear();
    // The TGA gives two calls, for 2 x 2 and 1 x 1, and the NTX gives one. The DDS load succeeds
    // without adding any, hence the sum of 3.
    ASSERT_NE(TextureRegistry::find("h.tga", false, true, false, "def"), nullptr);
    ASSERT_NE(TextureRegistry::find("n.ntx", false, true, false, "def"), nullptr);
    ASSERT_NE(TextureRegistry::find("h.dds", false, true, false, "def"), nullptr);
    EXPECT_EQ(Hooked().size(), 2u + 1u);
    // The hook is taken out again, so the loads below add nothing to the list.
    Registry().setUploadHook(nullptr);

    Write("bad.mtga", std::vector<uint8_t>{'x', '=', '1'});
    // The first level exists and the second does not. The list is refused as a whole, and no
    // half-filled entry stays in the registry.
    const std::string missing = "mips = { \"data:m0.tga\", \"data:gone.tga\" }\n";
    Write("missing.mtga", std::vector<uint8_t>(missing.begin(), missing.end()));
    const size_t entries = Registry().size();
    EXPECT_EQ(TextureRegistry::find("bad.mtga", false, true, false, "def"), nullptr) << "no list of levels";
    EXPECT_EQ(TextureRegistry::find("missing.mtga", false, true, false, "def"), nullptr) << "a level that is not there";
    EXPECT_EQ(Registry().size(), entries);
}

TEST_F(LegacyTextures, ReloadsAndBindsOfTextures)
{
    // createBlank registers a name without looking for its file, so the missing file is first
    // noticed on reload.
    Texture* blank = Registry().createBlank("data:nothing.xyz", texture2DTarget, true, "def");
    EXPECT_FALSE(Registry().reloadTexture(blank)) << "no file for it";
    // The bytes are a valid TGA, so the refusal comes from the extension and not from the
    // contents.
    Write("thing.png", TgaOf(2, 2));
    Texture* other = Registry().createBlank("data:thing.png", texture2DTarget, true, "def");
    EXPECT_FALSE(Registry().reloadTexture(other)) << "an extension no loader reads";
    EXPECT_FALSE(Registry().reloadTexture(nullptr));

    RglKit::Calls().clear();
    // Units outside 0 to 3 are refused before anything is called, so the state of the renderer
    // stays as it was.
    EXPECT_FALSE(blank->bind(-1));
    EXPECT_FALSE(blank->bind(4)) << "the recording table has four units";
    EXPECT_TRUE(RglKit::Calls().empty());
    EXPECT_TRUE(blank->bind(3));
    EXPECT_EQ(CallsOf("bindTexture"), (std::vector<std::vector<double>>{{double(blank->name())}}));
    // The unit is selected for the bind and unit 0 is selected again afterwards. Code that follows
    // may rely on unit 0 being active; setUnitMode below keeps the same rule.
    EXPECT_EQ(CallsOf("setTextureUnit"), (std::vector<std::vector<double>>{{3}, {0}}));
    RglKit::Calls().clear();
    blank->setUnitMode(2, modulateMode);
    EXPECT_EQ(CallsOf("setTextureUnit"), (std::vector<std::vector<double>>{{2}, {0}}));
    EXPECT_EQ(CallsOf("setTextureUnitMode"), (std::vector<std::vector<double>>{{1281}}));
}

// ---- Generated textures and cube maps -----------------------------------------------------------

TEST_F(LegacyTextures, GeneratedTexturesHoldTheirTexels)
{
    ASSERT_TRUE(MiscTextureManager::startup());
    // A second startup is refused while an instance exists, and the first instance stays in use.
    EXPECT_FALSE(MiscTextureManager::startup());
    ASSERT_TRUE(MiscTextureManager::m_instance->initialize(Core::m_gl));
    MiscTextureManager& misc = *MiscTextureManager::m_instance;
    ASSERT_NE(misc.getGeneratedTexture(normalCubeMapTexture), nullptr);
    ASSERT_NE(misc.getGeneratedTexture(passThrough3DTexture), nullptr);
    ASSERT_NE(misc.getGeneratedTexture(whiteTexture), nullptr);
    // The kinds run from 0 to 2; an index past them gives null and reads nothing beyond the list.
    EXPECT_EQ(misc.getGeneratedTexture(GeneratedTextures(3)), nullptr);
    // The order of the uploads matters below: 0 to 5 are the faces, 6 is the volume and 7 the
    // white texel.
    ASSERT_EQ(Uploads().size(), 8u) << "six faces, the volume, the white texel";

    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(Uploads()[size_t(face)].format, 1026u);
        EXPECT_EQ(Uploads()[size_t(face)].width, 32) << "the smaller of the largest cube size and 32";
    }
    const std::vector<uint8_t>& posX = Uploads()[0].bytes;
    // The upload holds three bytes a texel, so the middle starts at 3 * (16 * 32 + 16) = 1584. A
    // read back from OpenGL would need a stride of 4.
    const uint8_t* centre = &posX[3 * (16 * 32 + 16)];
    EXPECT_GE(centre[0], 250);
    EXPECT_NEAR(centre[1], 128, 6);
    EXPECT_NEAR(centre[2], 128, 6);

    const Upload& volume = Uploads()[6];
    EXPECT_EQ((std::vector<int>{volume.width, volume.height, volume.depth}), (std::vector<int>{32, 32, 32}));
    // The first step goes along x and moves red alone, by 8: 4, 4, 4 is followed by 12, 4, 4. The
    // last texel has 8 * 31 + 4 = 252 in all three channels.
    EXPECT_EQ((std::vector<uint8_t>(volume.bytes.begin(), volume.bytes.begin() + 6)),
              (std::vector<uint8_t>{4, 4, 4, 12, 4, 4}));
    const size_t last = volume.bytes.size() - 3;
    EXPECT_EQ((std::vector<uint8_t>(volume.bytes.begin() + long(last), volume.bytes.end())),
              (std::vector<uint8_t>{252, 252, 252}));

    const Upload& white = Uploads()[7];
    EXPECT_EQ(white.format, 1024u);
    EXPECT_EQ(white.bytes, (std::vector<uint8_t>{255, 255, 255, 255}));
    // The white texture is made last, so the last filter and wrap calls belong to it.
    EXPECT_EQ(Filters().back(), (std::vector<double>{1536, 1536}));
    EXPECT_EQ(CallsOf("setTextureWrap").back(), (std::vector<double>{1794, 1794, 1794}));
    // shutdown returns true once and false when nothing runs. It also gives back the textures it
    // made, so the registry ends up empty.
    EXPECT_TRUE(MiscTextureManager::shutdown());
    EXPECT_FALSE(MiscTextureManager::shutdown());
    EXPECT_EQ(Registry().size(), 0u);

    // Without cube maps and 3D textures only the white texture is made.
    RglKit::MissingCaps() = {33, 62};
    // The manager was shut down above, so this is a fresh start that meets the missing caps.
    // initialize still succeeds, which means a caller has to expect null for the cube map and the
    // volume.
    MiscTextureManager::startup();
    ASSERT_TRUE(MiscTextureManager::m_instance->initialize(Core::m_gl));
    EXPECT_EQ(MiscTextureManager::m_instance->getGeneratedTexture(normalCubeMapTexture), nullptr);
    EXPECT_EQ(MiscTextureManager::m_instance->getGeneratedTexture(passThrough3DTexture), nullptr);
    EXPECT_NE(MiscTextureManager::m_instance->getGeneratedTexture(whiteTexture), nullptr);
}

TEST_F(LegacyTextures, CubeMapsReadSixFacesOrNone)
{
    // The order is the order of the face targets, so swapping two names would put their pictures
    // on the wrong sides.
    const char* faces[6] = {"data:px.tga", "data:nx.tga", "data:py.tga", "data:ny.tga", "data:pz.tga", "data:nz.tga"};
    // The first five faces are written and nz.tga is left out on purpose. Adding 5 skips the
    // "data:" alias, as Write takes a path inside the folder, and the marker i names the face.
    for (int i = 0; i < 5; ++i)
        Write(std::string(faces[i] + 5), TgaOf(4, 4, i));
    // All six faces must read. Five good ones still give null, and the entry made for the cube
    // does not stay behind.
    EXPECT_EQ(Cubemap::createTexture(*Core::m_gl, faces), nullptr);
    EXPECT_EQ(Registry().size(), 0u) << "a face that does not read leaves nothing registered";
    Write("nz.tga", TgaOf(4, 4, 5));
    Uploads().clear();
    RglKit::Calls().clear();
    Texture* cube = Cubemap::createTexture(*Core::m_gl, faces);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->target(), textureCubeTarget);
    ASSERT_EQ(Uploads().size(), 6u);
    std::vector<double> targets;
    // The renderer also sets targets that are not faces; codes below 3588 are passed over so that
    // the six faces can be compared in order.
    for (const std::vector<double>& call : CallsOf("setTextureTarget"))
        if (call[0] >= 3588)
            targets.push_back(call[0]);
    EXPECT_EQ(targets, (std::vector<double>{3588, 3589, 3590, 3591, 3592, 3593}));
    // Byte 2 is the marker written with the file, so face i must hold the picture of the i-th
    // name.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Uploads()[size_t(i)].bytes.at(2), i) << "face " << i;

    RglKit::Calls().clear();
    Cubemap::eyespaceRenderSetup(*Core::m_gl, 1, cube, true);
    // The whole list is compared, order included, so one more cap switched on by the setup would
    // fail here too.
    EXPECT_EQ(CallsOf("setCap"), (std::vector<std::vector<double>>{{35, 1}, {25, 1}, {26, 1}, {27, 1}}));
    EXPECT_EQ(CallsOf("setTexgenMode"), (std::vector<std::vector<double>>{{0, 3077}, {1, 3077}, {2, 3077}}));
}

}  // namespace
