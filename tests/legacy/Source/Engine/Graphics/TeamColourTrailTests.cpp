// The legacy team colours' trail colours, trail textures (the key-colour gradient and the
// recoloured reference images) and badges, over the recording renderer table with the uploads'
// bytes kept and image files the tests write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Graphics/TeamColour_trail.h"
#include "Source/Engine/ITweak.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

using namespace LegacyTextureKit;

// Packs a texel with red in the lowest byte, so on a little-endian machine the bytes in memory run
// red, green, blue, alpha, as in an upload. Rgba(84, 170, 0, 255) is 0xFF00AA54. Each part has to
// be within 0 to 255, or it spills into the next one.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

// Adds a fresh set of tuning values to the texture kit's fixture. A test changes the tuning
// through Trail(), sets a trail colour and then looks at the texture, the uploaded bytes and the
// reported messages. Without a call to Textures() no texture is made, and only the colours can be
// checked.
class LegacyTeamColourTrail : public LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        // A script holding nothing but a Lua comment line, so it changes no tuning value.
        Write("scripts/tuning.lua", {'-', '-', '\n'});
        // An instance left from before is dropped first, so that each test starts with new values
        // and not those an earlier test changed.
        ITweak::shutdown();
        ITweak::initialize();
        ASSERT_NE(ITweak::i(), nullptr);
        // The generated gradient, 8 texels wide, is the starting point; tests of the reference
        // images turn them on themselves.
        Trail().UseRefTexture = false;
        Trail().TrailTextureWidth = 8;
        Reports().clear();
    }
    void TearDown() override
    {
        ITweak::shutdown();
        LegacyTextureTest::TearDown();
    }
    // Refers into the live instance, so a result must not be kept past ITweak::shutdown().
    static ITweak::EngineTrailInfoTweaks& Trail() { return ITweak::i()->EngineTrailInfo; }
    // The registry made, so that colours make their textures.
    static void Textures() { ASSERT_NE(TextureRegistry::instance(), nullptr); }
    // The texels of the last upload as 32-bit words.
    static std::vector<uint32_t> LastTexels()
    {
        // With no upload the result is empty, so a comparison fails on the size instead of reading
        // a missing element.
        std::vector<uint32_t> words;
        if (Uploads().empty())
            return words;
        const std::vector<uint8_t>& bytes = Uploads().back().bytes;
        words.resize(bytes.size() / 4);
        // The bytes are copied, not cast, since a byte buffer need not be aligned for 32-bit
        // words.
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }
    // Writes a red reference image of the given width, one row high, and a green hue image. With
    // hue false the hue image is only not written: one left by an earlier call stays in the
    // folder.
    void WriteReferenceImages(int width, bool hue = true)
    {
        Write("effect/trails/trailref.tga", SolidTga(width, 1, 255, 0, 0, 255));
        if (hue)
            Write("effect/trails/trailhuecolourize.tga", SolidTga(4, 3, 0, 255, 0, 255));
    }
};

// Lightness here is the mean of the largest and smallest colour part. Dark red (0.1, 0, 0) has
// 0.05, is lifted to the limit 0.1 with hue and saturation kept, and becomes (0.2, 0, 0). Black
// has no hue to keep, so it goes to full saturation at lightness 0.5, which is pure red.
TEST_F(LegacyTeamColourTrail, TrailColoursTooDarkGainLightnessAndDarkGreysTakeTheBlackTrailColour)
{
    struct Case {
        const char* name;
        float luminanceMin;
        vector4 given;
        vector4 adjusted;
    };
    const Case cases[] = {
        {"black below the limit: hue 0, saturation 1, lightness 0.5", 0.1f, vector4(0, 0, 0, 0.5f), vector4(1, 0, 0, 0.5f)},
        {"dark red keeps its hue at the least lightness", 0.1f, vector4(0.1f, 0, 0, 1), vector4(0.2f, 0, 0, 1)},
        {"a grey above the black limit only gains lightness", 0.3f, vector4(0.2f, 0.2f, 0.2f, 1),
         vector4(0.3f, 0.3f, 0.3f, 1)},
        {"light enough stays", 0.1f, vector4(0.25f, 0.5f, 0.75f, 1), vector4(0.25f, 0.5f, 0.75f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is read when the colour is set, so it has to be in place before
        // setTrailColour.
        Trail().TrailColourLuminanceMin = c.luminanceMin;
        TeamColour colour;
        colour.setTrailColour(c.given);
        const vector4& got = colour.getTeamTrailColour();
        EXPECT_NEAR(got.x, c.adjusted.x, 1e-4f);
        EXPECT_NEAR(got.y, c.adjusted.y, 1e-4f);
        EXPECT_NEAR(got.z, c.adjusted.z, 1e-4f);
        EXPECT_EQ(got.w, c.adjusted.w) << "alpha as given";
        // Without reference images the colour shown is the adjusted trail colour itself.
        EXPECT_EQ(colour.getColourisedTrailColour().x, got.x);
        EXPECT_EQ(colour.getTrailColourTexture(), nullptr) << "no registry, no texture";
    }
}

// Each key has a position from 0 to 1 and factors that turn the trail colour into the key's
// colour; texels between two keys are blended. The row is stored from the end, so position 0 is
// the last texel and position 1 the first.
TEST_F(LegacyTeamColourTrail, GradientTexelsRunBackwardsFromTheLastKeyWithUncoveredPositionsTransparentBlack)
{
    const uint32_t red = Rgba(255, 0, 0, 255);
    const uint32_t green = Rgba(0, 255, 0, 255);
    const uint32_t blue = Rgba(0, 0, 255, 255);
    struct Case {
        const char* name;
        vector4 colour;
        float times[4];
        // For each key: a hue shift in whole turns that is added, then a factor for lightness. The
        // white texel of the third case shows the second value to be lightness, since a larger
        // saturation would leave blue as it is. The third factor is 1 throughout.
        float factors[4][3];
        int width;
        std::vector<uint32_t> row;  // texel 0 first
    };
    // In the first case the middle keys land 2 and 5 texels from the right end, so the two texels
    // between them are one and two thirds of the way from red to green. The mix is made on the
    // colour parts and not on the hue, which would pass through yellow: red goes 255, 169, 84, 0
    // while green goes 0, 85, 170, 255.
    const Case cases[] = {
        {"red to green, defaults' positions", vector4(1, 0, 0, 1), {0.0f, 0.33f, 0.66f, 1.0f},
         {{0, 1, 1}, {0, 1, 1}, {1.0f / 3.0f, 1, 1}, {1.0f / 3.0f, 1, 1}}, 8,
         {green, green, green, Rgba(84, 170, 0, 255), Rgba(169, 85, 0, 255), red, red, red}},
        {"a position past the last key stays 0", vector4(1, 0, 0, 1), {0.0f, 0.5f, 0.5f, 0.8f},
         {{0, 1, 1}, {2.0f / 3.0f, 1, 1}, {2.0f / 3.0f, 1, 1}, {2.0f / 3.0f, 1, 1}}, 6,
         {0u, blue, blue, Rgba(84, 0, 170, 255), Rgba(169, 0, 85, 255), red}},
        {"hue wrapped and lightness limited to 1", vector4(0, 0, 1, 1), {0.0f, 0.0f, 0.0f, 1.0f},
         {{0.5f, 1, 1}, {0.5f, 1, 1}, {0.5f, 1, 1}, {0, 3, 1}}, 2, {Rgba(255, 255, 255, 255), Rgba(254, 255, 0, 255)}},
        {"a width of one is one texel of the first key", vector4(0, 1, 0, 1), {0.0f, 0.33f, 0.66f, 1.0f},
         {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}}, 1, {green}},
    };
    // In the third case blue has hue 2/3, and adding 1/2 gives 7/6, which wraps to 1/6, yellow.
    // Its last key takes lightness 0.5 * 3 = 1.5, held at 1, which is white. In the second case
    // the last key ends at 0.8, so texel 0, at position 1, is covered by no pair of keys and stays
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamColourTrail::GradientTuning tuning;
        std::memcpy(tuning.times, c.times, sizeof tuning.times);
        std::memcpy(tuning.factors, c.factors, sizeof tuning.factors);
        tuning.width = c.width;
        const std::vector<uint32_t> texels = TeamColourTrail::gradientTexels(c.colour, tuning);
        // The size is checked before any texel is read, since the loops below index by width and
        // row.
        ASSERT_EQ(texels.size(), size_t(c.width) * TeamColourTrail::kGradientRows);
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(texels[size_t(x)], c.row[size_t(x)]) << "texel " << x;
            // The gradient runs along the width only, so each further row has to be a copy of row
            // 0.
            for (int row = 1; row < TeamColourTrail::kGradientRows; ++row)
                ASSERT_EQ(texels[size_t(row * c.width + x)], texels[size_t(x)]) << "row " << row << " repeats the first";
        }
    }
}

TEST_F(LegacyTeamColourTrail, TheGradientTextureIsTheTuningsWidthByEightAndReplacesTheOldOne)
{
    Textures();
    Trail().TrailTextureWidth = 16;
    TeamColour colour;
    colour.setTrailColour(vector4(1, 0, 0, 1));
    Texture* first = colour.getTrailColourTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 16);
    EXPECT_EQ(first->getHeight(), 8);
    ASSERT_FALSE(Uploads().empty());
    // Pure red has lightness 0.5 and is passed on unadjusted, so the upload can be compared with
    // the texels worked directly from the same colour and the current tuning.
    EXPECT_EQ(LastTexels(), TeamColourTrail::gradientTexels(vector4(1, 0, 0, 1), TeamColourTrail::gradientTuning()));
    EXPECT_EQ(trailColourTexture(&colour), first) << "the trails draw with the team's texture";

    // A new width takes effect with the next trail colour, not on the texture already made. The
    // pointer to the first texture is not used after this point, as setting the colour replaces
    // it.
    Trail().TrailTextureWidth = 0;
    colour.setTrailColour(vector4(0, 0, 1, 1));
    ASSERT_NE(colour.getTrailColourTexture(), nullptr);
    EXPECT_EQ(colour.getTrailColourTexture()->getWidth(), 1) << "a width of 0 makes one texel";
    EXPECT_NE(trailColourTexture(nullptr), nullptr) << "no colour: the white texture";
}

// The height follows from the width, an eighth of it but at least one row: 16 gives 2, 8 gives 1,
// and 4, where the whole-number division gives 0, still gives 1. The texture and the colour shown
// are separate results: blue makes blue texels, while the shown colour is the green of the hue
// image.
TEST_F(LegacyTeamColourTrail, ReferenceImagesAreRecolouredAndANarrowOneStillGivesARow)
{
    Textures();
    Trail().UseRefTexture = true;
    // The reference images are drawn in red: their texels scale nothing.
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The tuning's reference colour equals the images' own red, so the ratio between them is 1 and
    // the texels come out as the trail colour. Grey 0.5 is 127.5 as a byte and is cut to 127.
    std::memcpy(Trail().RefTextureColour, red, sizeof red);
    struct Case {
        const char* name;
        int width;
        int rows;
        vector4 colour;
        uint32_t texel;
        vector4 shown;
    };
    const Case cases[] = {
        {"sixteen wide: two rows; the hue image's last hue shows", 16, 2, vector4(0, 0, 1, 1), Rgba(0, 0, 255, 255),
         vector4(0, 1, 0, 1)},
        {"four wide: one row", 4, 1, vector4(0, 0, 1, 1), Rgba(0, 0, 255, 255), vector4(0, 1, 0, 1)},
        {"a grey shows as given", 8, 1, vector4(0.5f, 0.5f, 0.5f, 1), Rgba(127, 127, 127, 255),
         vector4(0.5f, 0.5f, 0.5f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteReferenceImages(c.width);
        // Each case writes the same file name at another width, so the textures of the case before
        // are flushed lest an old image be found under that name.
        TextureRegistry::instance()->flushTextures();
        Uploads().clear();
        TeamColour colour;
        colour.setTrailColour(c.colour);
        ASSERT_NE(colour.getTrailColourTexture(), nullptr);
        EXPECT_EQ(colour.getTrailColourTexture()->getWidth(), c.width);
        EXPECT_EQ(colour.getTrailColourTexture()->getHeight(), c.rows);
        // The number of words is checked as well as the texture's size, so the upload looked at is
        // known to be the trail's and not that of one of the source images of another size.
        const std::vector<uint32_t> texels = LastTexels();
        ASSERT_EQ(texels.size(), size_t(c.width * c.rows));
        for (uint32_t texel : texels)
            EXPECT_EQ(texel, c.texel);
        EXPECT_NEAR(colour.getColourisedTrailColour().x, c.shown.x, 1e-3f);
        EXPECT_NEAR(colour.getColourisedTrailColour().y, c.shown.y, 1e-3f);
        EXPECT_NEAR(colour.getColourisedTrailColour().z, c.shown.z, 1e-3f);
        EXPECT_FALSE(Reported("Error")) << "nothing missing";
        // Reports pile up across cases, and one from this case must not count against the next.
        Reports().clear();
    }
}

// Runs the real images through the same path as the solid ones: 64 texels wide gives 64 / 8 = 8
// rows.
TEST_F(LegacyTeamColourTrail, TheEditionsOwnReferenceImagesMakeATextureOfTheirWidth)
{
    Textures();
    Trail().UseRefTexture = true;
    const std::string folder = std::string(LEGACY_DATA_FOLDER) + "/effect/trails/";
    for (const char* name : {"trailref.tga", "trailhuecolourize.tga"}) {
        const std::string bytes = QvTest::ReadFile(folder + name);
        ASSERT_FALSE(bytes.empty()) << name;
        // The images are copied into the test's own folder under the names the colour looks for,
        // as that folder is the one read as data here.
        Write(std::string("effect/trails/") + name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    TeamColour colour;
    colour.setTrailColour(vector4(0.2f, 0.4f, 1.0f, 1.0f));
    ASSERT_NE(colour.getTrailColourTexture(), nullptr);
    EXPECT_EQ(colour.getTrailColourTexture()->getWidth(), 64);
    EXPECT_EQ(colour.getTrailColourTexture()->getHeight(), 8);
    EXPECT_FALSE(Reported("Error"));
}

// The badge a colour without one is given, shipped in the data folder's "builtin" folder, which
// the program serves under the alias "builtin".
TEST_F(LegacyTeamColourTrail, TheDefaultBadgeIsTheDataFoldersBuiltinImage)
{
    Textures();
    std::string folder = std::string(LEGACY_DATA_FOLDER) + "/builtin/";
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    // The badge's name starts with its own alias, "builtin", so the test's data folder does not
    // serve it and this second alias is needed.
    ASSERT_TRUE(FilePath::AddAlias("builtin", "Raw HD Builtin", 99, FilePathHD::Create(folder.c_str(), SM_Read)));
    TeamColour colour;
    colour.setBadgeTexture("builtin:badges\\default.tga");
    ASSERT_NE(colour.getBadgeTexture(), nullptr) << folder;
    // The name is kept as it was given, alias and backslash included, because the first attempt
    // already loads.
    EXPECT_EQ(colour.getBadgeTextureName(), "builtin:badges\\default.tga");
    EXPECT_EQ(colour.getBadgeTexture()->getWidth(), 64);
    EXPECT_EQ(colour.getBadgeTexture()->getHeight(), 64);
    EXPECT_FALSE(Reported("Error"));
    FilePath::RemoveAlias("builtin", "Raw HD Builtin");
}

// Each case breaks the reference images in one way and checks that the exact message is reported
// and that the texture made before is still in use, the same pointer at the same 8 by 8 size.
TEST_F(LegacyTeamColourTrail, MissingOrBrokenReferenceImagesAreFatalAndKeepTheTextureThereWas)
{
    Textures();
    TeamColour colour;
    // Made while the tuning still asks for the gradient, so that there is a texture to keep when
    // the reference images fail.
    colour.setTrailColour(vector4(1, 0, 0, 1));  // the gradient first
    Texture* kept = colour.getTrailColourTexture();
    ASSERT_NE(kept, nullptr);
    Trail().UseRefTexture = true;
    // Has to stay alive through all the cases, as each of them reports a fatal error on purpose.
    const QvTest::FatalReportsExpected fatal;
    enum Files { None, NoHue, NotTga, ShiftWidth };
    struct Case {
        const char* name;
        Files files;
        const char* message;
    };
    // The order matters, since files written by one case are there for the next: the case without
    // files has to come first, and the one without a hue image before any that writes it.
    const Case cases[] = {
        {"no reference image", None, "Error: missing trail colour reference image 'data:effect/trails/trailref.tga'"},
        {"no hue image", NoHue, "Error: missing trail colour reference image 'data:effect/trails/trailhuecolourize.tga'"},
        {"a reference image that is no TGA", NotTga,
         "Error: invalid TGA trail colour reference image 'data:effect/trails/trailref.tga'"},
        {"a shift image of another width", ShiftWidth,
         "Error: width of the 'data:effect/trails/trailref.tga' doesn't match the width of "
         "'data:effect/trails/trailhueshift.tga'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.files == NoHue) {
            WriteReferenceImages(8, false);
        } else if (c.files == NotTga) {
            // Three bytes are too few for a TGA header. The hue image is written whole, so the
            // fault can only be found in the reference image.
            Write("effect/trails/trailref.tga", {1, 2, 3});
            Write("effect/trails/trailhuecolourize.tga", SolidTga(4, 3, 0, 255, 0, 255));
        } else if (c.files == ShiftWidth) {
            // The reference image is 8 wide, the shift image 4. The hue image is 4 wide as well
            // and draws no complaint, so only the shift image has to match the width.
            WriteReferenceImages(8);
            Write("effect/trails/trailhueshift.tga", SolidTga(4, 1, 255, 0, 0, 255));
        }
        // Cleared for each case, so that a message found below belongs to this call.
        Reports().clear();
        colour.setTrailColour(vector4(0, 1, 0, 1));
        EXPECT_TRUE(Reported(c.message));
        EXPECT_EQ(colour.getTrailColourTexture(), kept) << "the old texture stays";
        EXPECT_EQ(colour.getTrailColourTexture()->getWidth(), 8);
        EXPECT_EQ(colour.getTrailColourTexture()->getHeight(), 8);
    }
}

// One colour goes through all the cases in turn, so each expected name depends on the case before
// it. The rule tested is that the name is tried as given, then with its last four characters
// replaced by .tga, .ntx and .dds, and that a failure leaves the badge as it was.
TEST_F(LegacyTeamColourTrail, BadgesTryTheThreeExtensionsAndAMissingOneKeepsThePrevious)
{
    Textures();
    Dds dds;
    // Sixteen texels of four bytes each.
    dds.data.assign(4 * 4 * 4, 0x80);
    Write("badges/eagle.dds", dds.bytes());
    Write("badges/wolf.tga", SolidTga(2, 2, 1, 2, 3, 4));
    // A file whose whole name is four characters, which would leave nothing once an extension was
    // cut off.
    Write(".tga", SolidTga(2, 2, 1, 2, 3, 4));
    struct Case {
        const char* name;
        const char* given;
        const char* kept;
    };
    // "badges\\wolf.dds" does not exist, so the .tga is found and becomes the name kept.
    // "badges\\lion.tga" fails with every extension, and eagle.dds from the case before stays.
    // "ab.t" is too short for another extension and is tried just once.
    const Case cases[] = {
        {"its own name", "badges\\wolf.tga", "badges\\wolf.tga"},
        {"another extension: .tga first", "badges\\wolf.dds", "badges\\wolf.tga"},
        {".tga and .ntx missing, .dds loads", "badges\\eagle.png", "badges\\eagle.dds"},
        {"missing: the previous kept", "badges\\lion.tga", "badges\\eagle.dds"},
        {"four characters: as given", ".tga", ".tga"},
        {"back to a badge of five or more", "badges\\wolf.tga", "badges\\wolf.tga"},
        {"four characters missing: tried only as given", "ab.t", "badges\\wolf.tga"},
    };
    TeamColour colour;
    std::string previous;
    // Taken before a badge is set, so the first case also counts as a change: its previous name is
    // the empty string.
    uint32_t checksum = colour.getChecksum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        colour.setBadgeTexture(c.given);
        EXPECT_EQ(colour.getBadgeTextureName(), c.kept);
        EXPECT_NE(colour.getBadgeTexture(), nullptr);
        // Both directions are checked: the checksum has to change when the kept name does, and
        // must not when wolf.dds falls back to the wolf.tga already held or when a badge is
        // missing.
        EXPECT_EQ(colour.getChecksum() != checksum, previous != c.kept) << "the checksum follows the badge";
        checksum = colour.getChecksum();
        previous = c.kept;
    }
}

// A named texture takes the place of the generated one only if it loads: an empty name is ignored
// without a report, and a missing file gives a warning and leaves both texture and name untouched.
TEST_F(LegacyTeamColourTrail, NamedTrailTexturesReplaceTheGeneratedOneUntilTheNextTrailColour)
{
    Textures();
    Write("effect/trails/gold.tga", SolidTga(4, 4, 255, 200, 0, 255));
    TeamColour colour;
    colour.setTrailColour(vector4(1, 0, 0, 1));
    Texture* generated = colour.getTrailColourTexture();
    ASSERT_NE(generated, nullptr);

    colour.setTrailColourTexture("");
    EXPECT_EQ(colour.getTrailColourTexture(), generated) << "an empty name does nothing";
    colour.setTrailColourTexture("effect\\trails\\missing.tga");
    EXPECT_EQ(colour.getTrailColourTexture(), generated);
    EXPECT_TRUE(Reported("Warning: trail colour texture 'effect\\trails\\missing.tga' could not be loaded."));
    // The generated texture has no name, so an empty name here shows that the failed one was not
    // stored.
    EXPECT_TRUE(colour.getTrailColourTextureName().empty());

    // Cleared so that the last wrap setting found belongs to the named texture and not to the
    // gradient made before.
    RglKit::Calls().clear();
    colour.setTrailColourTexture("effect\\trails\\gold.tga");
    ASSERT_NE(colour.getTrailColourTexture(), generated);
    EXPECT_EQ(colour.getTrailColourTexture()->getWidth(), 4);
    EXPECT_EQ(colour.getTrailColourTextureName(), "effect\\trails\\gold.tga");
    const auto wraps = RglKit::CallsOf("setTextureWrap");
    ASSERT_FALSE(wraps.empty());
    // Both directions have to be clamped to the edge, or filtering would mix the two ends of the
    // trail.
    for (double wrap : wraps.back())
        EXPECT_EQ(wrap, double(clampToEdgeWrap));
}

// Textures are not copied or saved, only the colours and names they are made from. A copy
// therefore makes its own trail texture, and postRestore builds it again in place.
TEST_F(LegacyTeamColourTrail, CopiesAndRestoresRemakeTheTexturesFromTheNames)
{
    Textures();
    Write("badges/wolf.tga", SolidTga(2, 2, 1, 2, 3, 4));
    TeamColour colour;
    colour.setTeamColours(vector4(0.5f, 0, 0, 1), vector4(0, 0.5f, 0, 1));
    colour.setTrailColour(vector4(0, 0, 1, 1));
    colour.setBadgeTexture("badges\\wolf.dds");

    TeamColour copy(colour);
    EXPECT_EQ(copy.getBadgeTextureName(), "badges\\wolf.tga");
    // The checksum depends on colours and names, so it is equal although the two trail textures
    // are different objects.
    EXPECT_EQ(copy.getChecksum(), colour.getChecksum());
    ASSERT_NE(copy.getTrailColourTexture(), nullptr);
    EXPECT_NE(copy.getTrailColourTexture(), colour.getTrailColourTexture()) << "each colour owns its texture";

    const uint32_t before = colour.getChecksum();
    const vector4 trail = colour.getTeamTrailColour();
    // Cleared so that only uploads made by postRestore are counted; the single one expected also
    // shows that the badge is not uploaded again.
    Uploads().clear();
    colour.postRestore();
    EXPECT_EQ(colour.getChecksum(), before);
    EXPECT_EQ(colour.getTeamTrailColour().x, trail.x) << "a save after a load writes what the load read";
    EXPECT_EQ(colour.getTeamTrailColour().y, trail.y);
    EXPECT_EQ(colour.getTeamTrailColour().z, trail.z);
    EXPECT_EQ(Uploads().size(), 1u) << "the trail texture made again";
    EXPECT_EQ(colour.getBadgeTextureName(), "badges\\wolf.tga");
}

// Takes two colours through a file and back. The global list of saved objects is cut down to the
// registry's colours for the time of the test and filled again at the end, since a full save
// writes every object on it.
TEST_F(LegacyTeamColourTrail, AFullSaveCarriesTheRegistrysColoursAndTheLoadOwnsThemAgain)
{
    // The registry's colours alone among the saved objects.
    std::vector<SaveObject*> others(SaveObject::s_list.begin(), SaveObject::s_list.end());
    for (SaveObject* object : others)
        object->Unlink();
    // Written and read back through aliases of the test's folder (while the data alias is
    // registered a plain path is no disk path).
    const std::string path = "tcsave:colours.sav";
    std::string windows = mDir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("tcsave", "team colour save", 100, FilePathHD::Create(windows.c_str(), SM_Write)));
    // A restart gives an empty registry, so the count after the load is known.
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColour red;
    red.setTeamColours(vector4(1, 0, 0, 1), vector4(0, 0, 1, 1));
    // Nearly black, so a lightness limit above 0.02 alters it as it is set. The load is compared
    // with red's adjusted colour, which fails if the raw colour was saved instead.
    red.setTrailColour(vector4(0.02f, 0.02f, 0.02f, 1));
    red.setBadgeTexture("badges\\wolf.tga");
    TeamColourRegistry::Instance()->AddTeamColour(red);
    TeamColour green;
    green.setTeamColours(vector4(0, 1, 0, 1), vector4(1, 1, 0, 1));
    TeamColourRegistry::Instance()->AddTeamColour(green);
    // The test's own colours are no colours of the game: the save holds the registry's alone.
    red.Unlink();
    green.Unlink();
    {
        // The block ends the writer before the file is opened for reading.
        SaveGameData data(path.c_str(), SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        // The map gives the objects their numbers, so it is made before the objects and before the
        // registry, which refers to them by those numbers.
        ASSERT_TRUE(data.createIDMap(SaveType_Full));
        ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full));
        ASSERT_TRUE(TeamColourRegistry::SaveSingleton(&data, SaveType_Full));
        data.endSaving();
        ASSERT_TRUE(data.writeToDisk(path.c_str()));
    }
    // The registry is emptied so that what is found later can only come from the file.
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    // A colour that is not in the save: it has to be gone after the load, which leaves a count of
    // 2 and not 3.
    TeamColourRegistry::Instance()->AddTeamColour(TeamColour());
    {
        ASSERT_TRUE(FilePath::AddAlias("tcread", "team colour load", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        SaveGameData data("tcread:colours.sav", SM_Read, SST_ReadFile, SSWM_BinaryLines);
        // The parts are read in the order they were written: map, objects, registry. The restore
        // step comes last, when the objects and the references to them are all in place.
        ASSERT_TRUE(data.restoreIDMap());
        ASSERT_TRUE(data.loadObjectDatabase());
        ASSERT_TRUE(TeamColourRegistry::RestoreSingleton(&data));
        data.saveablesPostRestore();
    }
    const TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    ASSERT_EQ(registry.count(), 2u) << "the load's colours replace those held";
    // The first colour is red and the second green, so the order in which they were added is kept.
    EXPECT_EQ(registry.GetTeamColour(0).getTeamBaseColour().x, 1.0f);
    EXPECT_EQ(registry.GetTeamColour(0).getTeamStripeColour().z, 1.0f);
    EXPECT_EQ(registry.GetTeamColour(0).getTeamTrailColour().x, red.getTeamTrailColour().x);
    EXPECT_EQ(registry.GetTeamColour(0).getBadgeTextureName(), "badges\\wolf.tga");
    EXPECT_EQ(registry.GetTeamColour(0).getChecksum(), red.getChecksum());
    EXPECT_EQ(registry.GetTeamColour(1).getTeamBaseColour().y, 1.0f);
    TeamColourRegistry::Shutdown();
    // The test's own colours and all earlier objects were unlinked, so anything still on the list
    // would be a loaded colour that the registry did not delete.
    std::vector<SaveObject*> left(SaveObject::s_list.begin(), SaveObject::s_list.end());
    EXPECT_TRUE(left.empty()) << "the registry deleted the colours the load made";
    FilePath::RemoveAlias("tcsave", "team colour save");
    FilePath::RemoveAlias("tcread", "team colour load");
    // The objects set aside at the start go back on the list, as later tests may save or count
    // them.
    for (SaveObject* object : others)
        object->Link();
}

}  // namespace
