// Navigation lights without a device: blink styles read from files the tests write, the NAVL chunk
// in both layouts and cut short, the blink and jitter on a stepped clock, and the sprite batch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/FileIO/IFF.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Fixture for the tests that need no ship. The loaded styles and the settings live in the manager,
// which i() makes anew after a release, so releasing it on both sides keeps one test's styles from
// answering another's finds.
class NavLightTest : public ::testing::Test {
protected:
    void SetUp() override { NavLightManager::release(); }
    void TearDown() override { NavLightManager::release(); }
    // Finds go by the bare name; the folder and the extension are added here. The file has to
    // exist before the find or chunk read that is meant to load it.
    void Style(const std::string& name, const std::string& text)
    {
        data.Write("scripts/NavLightStyles/" + name + ".navs", text);
    }
    // Asked of the manager at each call instead of being kept, because a release in between
    // replaces the style manager along with its owner.
    NavLightStyleManager* Styles() { return NavLightManager::i()->getStyleManager(); }

    StaticDataTest::DataFolder data;
};

// ---- styles ----

TEST_F(NavLightTest, StyleTimesBecomeEndsOfOneCycle)
{
    // The expected values are running ends, not durations. For "long" the times add up to 2.0, so
    // each is halved: the climb ends at 0.1, the top at 0.1 + 0.15 = 0.25, the decay at 0.25 + 0.1
    // = 0.35 and the wait at 0.35 + 0.65 = 1.0.
    struct Case {
        const char* name;
        const char* table;
        float climbEnd, topEnd, decayEnd, period;
    } cases[] = {
        // Times adding up to more than 1 give the proportions of one cycle.
        {"long", "climbTime = 0.2, topWaitTime = 0.3, decayTime = 0.2, bottomWaitTime = 1.3", 0.1f, 0.25f, 0.35f, 1.0f},
        // Up to 1 they are seconds of a cycle of one: dark for the rest.
        {"short", "climbTime = 0.1", 0.1f, 0.1f, 0.1f, 0.1f},
        {"empty", "", 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // An empty table text still gives a valid file with an empty NAVS table, so "empty" tests
        // missing keys and not a failed load.
        Style(c.name, std::string("NAVS = {") + c.table + "}\n");
        const NavLightStyle* style = Styles()->findStyle(c.name);
        ASSERT_NE(style, nullptr) << c.name;
        EXPECT_EQ(style->name, c.name);
        EXPECT_NEAR(style->climbEnd, c.climbEnd, 1e-6f) << c.name;
        EXPECT_NEAR(style->topEnd, c.topEnd, 1e-6f) << c.name;
        EXPECT_NEAR(style->decayEnd, c.decayEnd, 1e-6f) << c.name;
        EXPECT_NEAR(style->period, c.period, 1e-6f) << c.name;
        EXPECT_EQ(Styles()->findStyle(c.name), style) << "loaded once, then shared";
    }
}

TEST_F(NavLightTest, StyleKeysAndChannels)
{
    Style("full", "NAVS = { noSelfLight = 1, linkThrust = 1, illumSawHz = 2, illumSawMin = 0.5, illumSawMax = 0.75,"
                  " illumSawOfs = 0.25, illumSinHz = 3, illumSinMin = 0.1, illumSinMax = 0.9, illumSinOfs = 1,"
                  " colorChannel = 40, scaleChannel = 3.7 }\n");
    const NavLightStyle* style = Styles()->findStyle("full");
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->noSelfLight);
    EXPECT_TRUE(style->linkThrust);
    EXPECT_EQ(style->illumSawHz, 2.0f);
    EXPECT_EQ(style->illumSawMin, 0.5f);
    EXPECT_EQ(style->illumSawMax, 0.75f);
    EXPECT_EQ(style->illumSawOfs, 0.25f);
    EXPECT_EQ(style->illumSinHz, 3.0f);
    // 0.1 and 0.9 have no exact binary form, so these two are compared with a tolerance; the
    // values compared exactly, such as 0.5 and 0.75, do have one.
    EXPECT_FLOAT_EQ(style->illumSinMin, 0.1f);
    EXPECT_FLOAT_EQ(style->illumSinMax, 0.9f);
    EXPECT_EQ(style->illumSinOfs, 1.0f);
    EXPECT_EQ(style->colorChannel, -1) << "32 and above: none";
    EXPECT_EQ(style->scaleChannel, 3) << "truncated";

    // Defaults where a file gives nothing; a negative channel stays none.
    Style("plain", "NAVS = { colorChannel = -5 }\n");
    const NavLightStyle* plain = Styles()->findStyle("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->noSelfLight);
    EXPECT_EQ(plain->illumSawMin, 1.0f);
    EXPECT_EQ(plain->illumSinMax, 1.0f);
    // Only the sign is checked here, since a negative channel means none whichever negative number
    // it is.
    EXPECT_LT(plain->colorChannel, 0);
    EXPECT_EQ(plain->scaleChannel, -1);
}

TEST_F(NavLightTest, StyleFilesShareOneStateAndAMissingOneIsTriedAgain)
{
    // The failed find must leave no entry behind: a cached null would hide the file written just
    // below.
    EXPECT_EQ(Styles()->findStyle("absent"), nullptr);
    EXPECT_EQ(Styles()->styleCount(), 0u) << "nothing cached";
    Style("absent", "NAVS = { climbTime = 0.5 }\n");
    const NavLightStyle* later = Styles()->findStyle("absent");
    ASSERT_NE(later, nullptr) << "the next find tries again";
    EXPECT_EQ(later->climbEnd, 0.5f);

    // A file that sets no table reads the one the previous file left.
    Style("inherits", "x = 1\n");
    // The file sets only x, so NAVS is still the table from "absent" and its climbTime of 0.5
    // comes through. This depends on "absent" being the last style file run before it.
    const NavLightStyle* inherits = Styles()->findStyle("inherits");
    ASSERT_NE(inherits, nullptr);
    EXPECT_EQ(inherits->climbEnd, 0.5f);

    // The unclosed brace stops the file before it can set anything. The NAVS table of an earlier
    // file is still there, so the load error itself has to prevent a style from being made.
    Style("broken", "NAVS = {\n");
    EXPECT_EQ(Styles()->findStyle("broken"), nullptr) << "a file that fails gives no style";
}

// ---- blink and jitter ----

TEST_F(NavLightTest, BlinkFollowsTheStylesPatternTimesPower)
{
    NavLightStyle style;
    // The cycle rises until 0.2, stays full until 0.5, decays until 0.8 and is dark until 1.0.
    style.climbEnd = 0.2f, style.topEnd = 0.5f, style.decayEnd = 0.8f, style.period = 1.0f;
    // No ship is given: the blink and jitter tested here need just the clock, the power and a
    // style.
    NavLights lights(nullptr);
    struct Case {
        float clock, phase, frequency, expected;
    } cases[] = {
        {0.1f, 0.0f, 1.0f, 0.5f},           // rising
        {0.3f, 0.0f, 1.0f, 1.0f},           // full on
        {0.6f, 0.0f, 1.0f, 1.0f - 0.6f / 0.8f},  // decay measured from the cycle's start
        {0.9f, 0.0f, 1.0f, 0.0f},           // dark wait
        {0.05f, 0.0f, 2.0f, 0.5f},          // twice the rate
        {1.1f, 0.0f, 1.0f, 0.5f},           // next cycle
        {0.0f, 0.3f, 1.0f, 1.0f},           // phase added to the clock
    };
    // The time in the cycle is clock times frequency plus phase, wrapped at one: 1.1 becomes 0.1,
    // and 0.1 / 0.2 gives 0.5. At 0.6 the decay gives 1 - 0.6 / 0.8 = 0.25; measured from the
    // top's end it would be about 0.67. The light therefore drops from 1 to 0.375 as the decay
    // begins.
    for (const Case& c : cases) {
        lights.setClock(c.clock);
        EXPECT_NEAR(lights.getLightStatus(&style, c.phase, c.frequency), c.expected, 1e-5f) << c.clock << " " << c.phase;
    }
    // At 0.3 the pattern is full on, so the status equals the power alone.
    lights.setClock(0.3f);
    lights.setPower(0.5f);
    EXPECT_NEAR(lights.getLightStatus(&style, 0.0f, 1.0f), 0.5f, 1e-6f);
    // The power is held between 0 and 1: -1 is stored as 0, and the 3 set further down as 1. That
    // last call also restores full power for the checks that follow it.
    lights.setPower(-1.0f);
    EXPECT_EQ(lights.getPower(), 0.0f);
    EXPECT_EQ(lights.getLightStatus(&style, 0.0f, 1.0f), 0.0f) << "power 0: dark";
    EXPECT_EQ(lights.getLightJitter(&style), 0.0f);
    lights.setPower(3.0f);
    EXPECT_EQ(lights.getPower(), 1.0f);

    // Half a cycle rising, then dark.
    NavLightStyle half;
    // With three equal ends there is neither a hold nor a decay, and the brightness is t / 0.5: at
    // 0.375 it is 0.75.
    half.climbEnd = half.topEnd = half.decayEnd = half.period = 0.5f;
    for (float t : {0.0f, 0.125f, 0.25f, 0.375f}) {
        lights.setClock(t);
        EXPECT_NEAR(lights.getLightStatus(&half, 0.0f, 1.0f), t * 2.0f, 1e-6f) << t;
    }
    // The climb's end is exclusive, so 0.5 itself is already dark. A period of 0.5 does not
    // shorten the cycle either: if it did, 0.75 would wrap to 0.25 and give half brightness.
    for (float t : {0.5f, 0.75f, 0.99f}) {
        lights.setClock(t);
        EXPECT_EQ(lights.getLightStatus(&half, 0.0f, 1.0f), 0.0f) << t;
    }
}

TEST_F(NavLightTest, JitterIsATriangleTimesASine)
{
    NavLights lights(nullptr);
    NavLightStyle none;
    // Any clock would do: with both rates left at their defaults the result does not depend on
    // time.
    lights.setClock(0.37f);
    EXPECT_EQ(lights.getLightJitter(&none), 1.0f) << "no waves: 1";

    NavLightStyle saw;
    saw.illumSawHz = 1.0f, saw.illumSawMin = 0.2f, saw.illumSawMax = 1.0f;
    // The triangle runs 1 → 0 → 1 over one cycle of the clock.
    const struct {
        float clock, t;
    } triangle[] = {{0.0f, 1.0f}, {0.25f, 0.5f}, {0.5f, 0.0f}, {0.75f, 0.5f}};
    // The triangle is scaled into the range from minimum to maximum: at a quarter of the cycle t
    // is 0.5, which gives 0.8 * 0.5 + 0.2 = 0.6.
    for (const auto& c : triangle) {
        lights.setClock(c.clock);
        EXPECT_NEAR(lights.getLightJitter(&saw), 0.8f * c.t + 0.2f, 1e-6f) << c.clock;
    }

    NavLightStyle sine;
    // The sine's angle is the offset plus rate times clock, in radians: 0.1 + 2 * 0.3 = 0.7. Its
    // sine, about 0.644, is moved into 0 to 1 as 0.822 and then into 0.5 to 1 as about 0.911.
    sine.illumSinHz = 2.0f, sine.illumSinMin = 0.5f, sine.illumSinMax = 1.0f, sine.illumSinOfs = 0.1f;
    lights.setClock(0.3f);
    // The rate multiplies the clock directly: no factor of 2π.
    const float expected = 0.5f * (std::sin(0.1f + 2.0f * 0.3f) + 1.0f) * 0.5f + 0.5f;
    EXPECT_NEAR(lights.getLightJitter(&sine), expected, 1e-6f);
}

// ---- the chunk ----

struct Record {
    // The defaults describe a complete light, so a test changes just the fields it is about. Chunk
    // writes them in the order of declaration.
    std::string name = "Light1";
    float firstValue = 7.0f, size = 3.0f, phase = 0.25f, frequency = 2.0f;
    std::string style = "blink";
    float rgba[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    float radius = 0.0f;
    bool visible = true, second = true;
};

// Appends the raw bytes in the machine's own order. Values go in one at a time, so no struct
// padding gets into the chunk.
void Put(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}
// A string is a 32-bit length followed by its characters, with no terminator; the length alone
// tells the reader where the next field starts.
void PutString(std::vector<uint8_t>& out, const std::string& s)
{
    const int32_t n = static_cast<int32_t>(s.size());
    Put(out, &n, 4);
    Put(out, s.data(), s.size());
}

// A count of zero or more is written as given, even when it disagrees with the records, which lets
// a test promise lights that are not there. Any negative count stands for the real number of
// records.
std::vector<uint8_t> Chunk(uint32_t version, const std::vector<Record>& records, int32_t count = -1)
{
    std::vector<uint8_t> out;
    const int32_t n = count >= 0 ? count : static_cast<int32_t>(records.size());
    Put(out, &n, 4);
    for (const Record& r : records) {
        // The order and widths of these writes are the chunk's layout and must match what the
        // handler reads. A default record takes 57 bytes: 10 for the name, 16 for four floats, 9
        // for the style, 16 for the colour, 4 for the radius and 2 for the flags.
        PutString(out, r.name);
        Put(out, &r.firstValue, 4);
        Put(out, &r.size, 4);
        Put(out, &r.phase, 4);
        Put(out, &r.frequency, 4);
        PutString(out, r.style);
        Put(out, r.rgba, 16);
        Put(out, &r.radius, 4);
        if (version == 3) {
            // Version 3 has one byte per flag. The second is written as 0xFF, so a reader that
            // accepted just 1 as true would fail.
            const uint8_t flags[2] = {uint8_t(r.visible ? 1 : 0), uint8_t(r.second ? 0xFF : 0)};
            Put(out, flags, 2);
        } else {
            // The newer layout packs both flags into one 16-bit word, visible in bit 0 and the
            // second in bit 1, so both set give 3. It takes two bytes as well, so a record is
            // equally long in both layouts.
            const uint16_t flags = uint16_t((r.visible ? 1 : 0) | (r.second ? 2 : 0));
            Put(out, &flags, 2);
        }
    }
    return out;
}

// Reads the bytes as a chunk of the version for a model of the kind; the lights read.
std::vector<NavLightStatic::NavLight> Read(uint32_t version, const std::vector<uint8_t>& bytes, EntType kind,
                                           int* result = nullptr)
{
    EntWithMeshStatic::Model model;
    EntStatic::LoadingEnv env;
    // The kind reaches the handler through the environment; for version 3 it decides whether the
    // light's radius is kept.
    env.type = kind;
    // The chunk is filled in by hand, without a file behind it. Its size has to agree with its
    // data, since the handler is to be tested on the exact bytes given.
    IFFChunk chunk(nullptr, false);
    chunk.id = IFF_ID("NAVL");
    chunk.type = IFF_NRML;
    chunk.version = version;
    chunk.data = bytes;
    chunk.size = static_cast<uint32_t>(bytes.size());
    const int r = handle_NavLight_Chunk_New(nullptr, &chunk, &model, &env);
    if (result != nullptr)
        *result = r;
    std::vector<NavLightStatic::NavLight> lights;
    // The list is copied out before its owner is deleted. The copies still point at styles held by
    // the manager, so they can be used until the manager is released.
    if (model.navLights != nullptr)
        lights = model.navLights->m_lights;
    delete model.navLights;
    // Cleared so that the model does not end its life holding a pointer to freed memory.
    model.navLights = nullptr;
    return lights;
}

TEST_F(NavLightTest, TheChunkInBothLayouts)
{
    // Written before the chunk is read, because the handler turns the style's name into a pointer
    // while it reads. "nostyle" gets no file on purpose.
    Style("blink", "NAVS = { climbTime = 0.5 }\n");
    Record a;
    Record b;
    b.name = "Light2", b.visible = false, b.second = false, b.radius = 50.0f, b.style = "nostyle";
    for (uint32_t version : {3u, 4u}) {
        const auto lights = Read(version, Chunk(version, {a, b}), EntType::Ship);
        ASSERT_EQ(lights.size(), 2u) << version;
        const NavLightStatic::NavLight& first = lights[0];
        EXPECT_EQ(first.name, "Light1");
        EXPECT_EQ(first.firstValue, 7.0f);
        EXPECT_EQ(first.size, 3.0f);
        EXPECT_EQ(first.phase, 0.25f);
        EXPECT_EQ(first.frequency, 2.0f);
        EXPECT_EQ(first.styleName, "blink");
        ASSERT_NE(first.style, nullptr);
        EXPECT_EQ(first.style->climbEnd, 0.5f);
        EXPECT_EQ(first.colour.y, 0.5f);
        EXPECT_EQ(first.colour.z, 0.25f);
        EXPECT_TRUE(first.visible);
        EXPECT_TRUE(first.secondFlag);
        EXPECT_FALSE(lights[1].visible);
        EXPECT_FALSE(lights[1].secondFlag);
        // The light itself stays in the list and keeps its other values; just its style pointer is
        // null.
        EXPECT_EQ(lights[1].style, nullptr) << "a style that cannot load: none";
        EXPECT_EQ(lights[1].lightRadius, 50.0f);
    }
}

TEST_F(NavLightTest, OlderLightsKeepTheirRadiusOnlyOnShipsAndMissiles)
{
    Record lit;
    lit.radius = 80.0f;
    // Each row has the same stored radius of 80, so a 0 comes from the handler's rule for the
    // version and kind and not from the data.
    const struct {
        uint32_t version;
        EntType kind;
        float radius;
    } cases[] = {
        {3, EntType::Ship, 80.0f},     {3, EntType::Missile, 80.0f}, {3, EntType::SubSystem, 0.0f},
        {3, EntType::Asteroid, 0.0f},  {4, EntType::SubSystem, 80.0f}, {4, EntType::Asteroid, 80.0f},
    };
    for (const auto& c : cases) {
        const auto lights = Read(c.version, Chunk(c.version, {lit}), c.kind);
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(lights[0].lightRadius, c.radius) << c.version << " " << static_cast<int>(c.kind);
    }
}

TEST_F(NavLightTest, ABadChunkAddsNoLightAndReadsNothingOutside)
{
    Record r;
    const std::vector<uint8_t> whole = Chunk(4, {r, r});
    // Starts at a value the handler is not expected to return, so the 0 checked below must come
    // from the call.
    int result = -1;
    // Another layout: nothing, and the parse goes on (a non-zero result would end the file's level).
    EXPECT_TRUE(Read(2, whole, EntType::Ship, &result).empty());
    EXPECT_EQ(result, 0);
    // A count beyond the chunk, a record cut at every length, a string longer than the chunk.
    EXPECT_TRUE(Read(4, Chunk(4, {r}, 1000000), EntType::Ship, &result).empty());
    EXPECT_EQ(result, 0);
    // The whole chunk is 4 + 2 * 57 = 118 bytes and its second record starts at byte 61. From the
    // cut at 63 on, the first record is complete and still must not be added: a chunk gives all
    // its lights or none.
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_TRUE(Read(4, part, EntType::Ship).empty()) << cut;
    }
    std::vector<uint8_t> longName = Chunk(4, {r});
    const int32_t huge = 0x7FFFFFF0;
    // Byte 4, right after the count, is the length of the first name. The value lies just below
    // the 32-bit limit, so a bounds check that added an offset to it in signed 32-bit arithmetic
    // could overflow.
    std::memcpy(&longName[4], &huge, 4);
    EXPECT_TRUE(Read(4, longName, EntType::Ship).empty());
    // An empty chunk does not even hold the count.
    EXPECT_TRUE(Read(4, {}, EntType::Ship).empty());
}

// ---- the batch ----

TEST_F(NavLightTest, SpritesAreTwoTrianglesOfFourteenFloatVertices)
{
    NavLightManager* manager = NavLightManager::i();
    manager->clearBatch();
    manager->batchLight(vector4(10.0f, 20.0f, -30.0f, 1.0f), vector4(1.0f, 0.5f, 0.25f, 0.75f), 4.0f);
    ASSERT_EQ(manager->vertexCount(), 4);
    ASSERT_EQ(manager->indexCount(), 6);
    // A vertex is the corner (4 floats), the colour (4), the texture coordinates (2) and the
    // sprite's centre (4). A size of 4 puts the corners 2 from the centre: x at 12 or 8, y at 22
    // or 18.
    const float expected[4][14] = {
        {12, 22, -30, 1, 1, 0.5f, 0.25f, 0.75f, 0, 0, 10, 20, -30, 1},
        {8, 22, -30, 1, 1, 0.5f, 0.25f, 0.75f, 1, 0, 10, 20, -30, 1},
        {8, 18, -30, 1, 1, 0.5f, 0.25f, 0.75f, 1, 1, 10, 20, -30, 1},
        {12, 18, -30, 1, 1, 0.5f, 0.25f, 0.75f, 0, 1, 10, 20, -30, 1},
    };
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 14; ++k)
            EXPECT_EQ(manager->vertices()[v * 14 + k], expected[v][k]) << v << " " << k;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(manager->indices()[k], indices[k]);
    // Added without clearing the batch, so this sprite's vertices start at 4 and its last index is
    // 4 + 3 = 7.
    manager->batchLight(vector4(0, 0, 0, 1), vector4(1, 1, 1, 1), 1.0f);
    EXPECT_EQ(manager->indices()[6], 4) << "indices count from the sprite's first vertex";
    EXPECT_EQ(manager->indices()[11], 7);

    // More than 1023 sprites go out in several draws, never past the buffers.
    manager->clearBatch();
    // The draw counter is not reset by clearing the batch, so the test compares differences.
    const uint32_t drawsBefore = manager->batchDraws();
    // A full batch is 1023 sprites, or 4092 vertices and 6138 indices. Of 2500 sprites two batches
    // take 2046, which leaves 454 sprites, or 1816 vertices, waiting. The limits are checked after
    // each sprite because an overrun in the middle would not show in the final counts.
    for (int k = 0; k < 2500; ++k) {
        manager->batchLight(vector4(0, 0, 0, 1), vector4(1, 1, 1, 1), 1.0f);
        ASSERT_LE(manager->vertexCount(), NavLightManager::kMaxVertices);
        ASSERT_LE(manager->indexCount(), NavLightManager::kMaxIndices);
    }
    EXPECT_EQ(manager->batchDraws() - drawsBefore, 2u) << "flushed past 4090 vertices";
    EXPECT_EQ(manager->vertexCount(), (2500 - 2 * 1023) * 4);
    manager->flushBatch();
    EXPECT_EQ(manager->vertexCount(), 0);
}

TEST_F(NavLightTest, TheManagersSwitchesAndSettings)
{
    data.Write("scripts/navlights.lua", "lightTextureName = 'art/nolight'\nlightPointSize = 3\nlightNormalSnapSize = 4\n"
                                        "lightUFOSnapSize = 5\n");
    // The settings are read when the manager starts, so the one made earlier has to go after the
    // file is written.
    NavLightManager::release();
    ASSERT_TRUE(NavLightManager::navLightStartup());
    NavLightManager* manager = NavLightManager::i();
    // The texture's name comes back with the "data:" prefix, which the file does not give.
    EXPECT_EQ(manager->settings().lightTextureName, "data:art/nolight");
    EXPECT_EQ(manager->settings().lightPointSize, 3.0f);
    EXPECT_EQ(manager->settings().lightNormalSnapSize, 4.0f);
    EXPECT_EQ(manager->settings().lightUFOSnapSize, 5.0f);
    EXPECT_TRUE(manager->enable(false)) << "the previous value";
    EXPECT_FALSE(manager->enable(true));
    manager->setSpeedMultiplier(2.0f);
    EXPECT_EQ(manager->getSpeedMultiplier(), 2.0f);
    EXPECT_TRUE(NavLightManager::navLightShutdown());
    // instance() reports the manager without making one, whereas i() would create it and hide
    // whether the shutdown worked.
    EXPECT_EQ(NavLightManager::instance(), nullptr);

    // Without the settings file: the defaults, no texture.
    data.Write("scripts/navlights.lua", "this is not lua");
    // A file that does not parse must still leave a usable manager. The speed multiplier is 1
    // again as well: the 2 set above belonged to the manager that was shut down.
    NavLightManager* fresh = NavLightManager::i();
    EXPECT_EQ(fresh->settings().lightTextureName, "");
    EXPECT_EQ(fresh->settings().lightTexture, nullptr);
    EXPECT_EQ(fresh->settings().lightNormalSnapSize, 2.0f);
    EXPECT_EQ(fresh->getSpeedMultiplier(), 1.0f);
}

// ---- lights on ships ----

// Kit ships (box models on the joint "Root") of a type given two lights: a sprite-only one and one
// with a point light.
class NavLightShipTest : public ::testing::Test, private SimKit::WithView {
protected:
    NavLightShipTest() : world(2) {}
    void SetUp() override
    {
        NavLightManager::release();
        // Remembers whether this call started the light manager, so that TearDown shuts down just
        // what the fixture started.
        m_ownsLights = LightManager::startup();
        // Rises until 0.25 and stays full until 0.5; as the decay ends there too, the light then
        // goes dark at once until 1.0.
        style.climbEnd = 0.25f, style.topEnd = 0.5f, style.decayEnd = 0.5f, style.period = 1.0f;
        style.noSelfLight = true;
        // The type exists once a ship of it does; its later ships take its lights.
        Ship* first = SimKit::spawnShip(0, vector3::zero);
        auto* type = dynamic_cast<EntWithMeshStatic*>(first->getStatic());
        ASSERT_NE(type, nullptr);
        // Kit types have no model file: the mesh kinds' part is made here, its lights list by the
        // view's hook as a model file's would be.
        if (type->meshModel == nullptr)
            type->meshModel = std::make_shared<EntWithMeshStatic::Model>();
        ASSERT_NE(type->meshModel->navLights, nullptr);
        lights = &type->meshModel->navLights->m_lights;
        NavLightStatic::NavLight sprite;
        // The name is the joint the light sits on. The style is the fixture's own member, so the
        // type's list must not keep this pointer after the test.
        sprite.name = "Root", sprite.visible = true, sprite.size = 2.0f, sprite.frequency = 1.0f, sprite.style = &style;
        sprite.colour = vector4(1, 0, 0, 1);
        NavLightStatic::NavLight lit = sprite;
        lit.lightRadius = 50.0f;
        lit.colour = vector4(0.2f, 0.4f, 0.6f, 1.0f);
        // The ship spawned above was made while this list was empty and has no lights, so the
        // tests count just the ships they spawn afterwards. The order matters: PointLight expects
        // the light with a radius at index 1.
        lights->push_back(sprite);
        lights->push_back(lit);
    }
    void TearDown() override
    {
        // The list is still null if an assertion stopped SetUp early. Clearing it drops the
        // pointers to the fixture's style before that goes away.
        if (lights != nullptr)
            lights->clear();
        NavLightManager::release();
        if (m_ownsLights)
            LightManager::shutdown();
    }
    // Sets the simulated and the interpolated transform alike, so the joint is at the given place
    // whichever of them a light is placed from.
    Ship* Spawn(const vector3& at)
    {
        Ship* ship = SimKit::spawnShip(0, at);
        ship->setTransform(at, matrix3::ident);
        ship->getInterpolData().resetTransform(at, matrix3::ident);
        return ship;
    }
    // The point light handles run parallel to the type's lights, so index 1 is the one with a
    // radius; the entry at 0 exists but leads to no light.
    static const Light* PointLight(Ship* ship) { return ship->getNavLights()->getPointLights()[1].getLightPtr(); }

    SimKit::World world;
    NavLightStyle style;
    std::vector<NavLightStatic::NavLight>* lights = nullptr;
    bool m_ownsLights = false;
};

TEST_F(NavLightShipTest, APointLightPutsTheShipOnTheWorkersList)
{
    Ship* ship = Spawn(vector3(100, 200, 300));
    NavLights* nav = ship->getNavLights();
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->isWorkerFree());
    ASSERT_EQ(nav->getPointLights().size(), 2u);
    EXPECT_EQ(nav->getPointLights()[0].getLightPtr(), nullptr) << "no radius, no point light";
    const Light* point = PointLight(ship);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->range, 50.0f);
    // The quadratic attenuation is 100 over the range squared: 100 / 2500 = 0.04.
    EXPECT_EQ(point->atten[2], 100.0f / 2500.0f);
    EXPECT_EQ(point->diffuse, vector4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(point->owner, static_cast<const void*>(ship)) << "the style keeps it off its own hull";
    ASSERT_EQ(NavLightManager::i()->pointLightList().size(), 1u);
    EXPECT_EQ(NavLightManager::i()->pointLightList()[0], ship);

    // The ship's render update leaves a worker-driven object alone; the worker steps its clock
    // by the step times the speed multiplier and places the light at the joint.
    nav->setClock(0.0f);
    nav->update(0.1f, true);
    EXPECT_EQ(nav->getClock(), 0.0f);
    // The clock reaches 0.125, half of the 0.25 climb, so the range is 50 * 0.5 = 25. The steps in
    // this test are binary fractions, which lets the clock be compared exactly.
    NavLightManager::updateNavLights(0.125f);
    EXPECT_EQ(nav->getClock(), 0.125f);
    EXPECT_EQ(point->position, vector3(100, 200, 300));
    EXPECT_NEAR(point->diffuse.w, 1.0f, 1e-6f) << "rising at an eighth: half the range, full brightness";
    EXPECT_NEAR(point->range, 25.0f, 1e-4f);
    NavLightManager::i()->setSpeedMultiplier(0.0f);
    NavLightManager::updateNavLights(0.5f);
    EXPECT_EQ(nav->getClock(), 0.125f) << "frozen";
    NavLightManager::i()->setSpeedMultiplier(2.0f);
    // 0.125 + 0.25 * 2 = 0.625, which is past the decay's end at 0.5.
    NavLightManager::updateNavLights(0.25f);
    EXPECT_EQ(nav->getClock(), 0.625f) << "twice as fast";
    EXPECT_EQ(point->diffuse.w, 0.0f) << "dark part of the cycle";

    // Power 0: dark.
    NavLightManager::i()->setSpeedMultiplier(1.0f);
    nav->setClock(0.0f);
    nav->setPower(0.0f);
    // At 0.3 the pattern is full on, so the darkness can come only from the power.
    NavLightManager::updateNavLights(0.3f);
    EXPECT_EQ(point->diffuse.w, 0.0f);
}

TEST_F(NavLightShipTest, ShipsBlinkOutOfStepAndLightsOfOneShipTogether)
{
    Ship* a = Spawn(vector3(0, 0, 0));
    Ship* b = Spawn(vector3(500, 0, 0));
    EXPECT_NE(a->getNavLights()->getClock(), b->getNavLights()->getClock()) << "each starts at its own point";
    // Setting the clock replaces the ship's own starting point. The lights of one ship share that
    // clock, so with equal style, phase and frequency they have to agree at every time.
    for (float clock : {0.0f, 0.1f, 0.3f, 0.7f}) {
        a->getNavLights()->setClock(clock);
        EXPECT_EQ(a->getNavLights()->getLightStatus((*lights)[0].style, 0.0f, 1.0f),
                  a->getNavLights()->getLightStatus((*lights)[1].style, 0.0f, 1.0f));
    }
}

TEST_F(NavLightShipTest, SpritesOfAShipAreAHaloAndACoreAtTheJoint)
{
    Ship* ship = Spawn(vector3(10, 20, 30));
    NavLights* nav = ship->getNavLights();
    nav->setClock(0.375f);  // full on
    NavLightManager* manager = NavLightManager::i();
    manager->clearBatch();
    // With the identity as view matrix, the sprites' centres are the world positions. The last
    // argument is the alpha that the vertices below carry.
    manager->renderNavLights(matrix4::ident, nav, 0.0f, 0.5f);
    ASSERT_EQ(manager->vertexCount(), 16) << "two lights, a halo and a core each";
    const float* v = manager->vertices();
    // The first light's halo: centre at the ship (the joint at its origin), size 2, alpha 0.5.
    EXPECT_EQ(v[10], 10.0f);
    EXPECT_EQ(v[11], 20.0f);
    EXPECT_EQ(v[12], 30.0f);
    EXPECT_EQ(v[0], 11.0f) << "half the size out";
    EXPECT_EQ(v[4], 1.0f);
    EXPECT_EQ(v[5], 0.0f);
    EXPECT_EQ(v[7], 0.5f);
    // Its core: white, half the size.
    const float* core = v + 4 * NavLightManager::kVertexFloats;
    EXPECT_EQ(core[0], 10.5f);
    EXPECT_EQ(core[5], 1.0f);
    EXPECT_EQ(core[7], 0.5f);
    manager->clearBatch();
    manager->renderNavLights(matrix4::ident, nav, 0.0f, 0.001f);
    EXPECT_EQ(manager->vertexCount(), 0) << "all but transparent";
    (*lights)[0].visible = false;
    // At 0.9 the cycle is past the decay's end, so the second light, still visible, adds no sprite
    // either.
    nav->setClock(0.9f);
    manager->renderNavLights(matrix4::ident, nav, 0.0f, 1.0f);
    EXPECT_EQ(manager->vertexCount(), 0) << "hidden, and dark for the rest";
}

TEST_F(NavLightShipTest, LightsRemoveTheirPointLightsWhenTheyGo)
{
    Ship* ship = Spawn(vector3::zero);
    // Taken after the spawn, so the ship's own point light is already counted. The second set of
    // lights then adds one and not two, since the sprite-only light has no radius.
    const uint32_t before = LightManager::i()->lightCount();
    auto* again = new NavLights(ship);
    EXPECT_EQ(LightManager::i()->lightCount(), before + 1);
    // A copy of the handle outlives the lights it came from, so it can be asked after the delete;
    // for a removed light it must give null and not a stale address.
    const LightHandle handle = again->getPointLights()[1];
    ASSERT_NE(handle.getLightPtr(), nullptr);
    delete again;
    EXPECT_EQ(handle.getLightPtr(), nullptr);
    EXPECT_EQ(LightManager::i()->lightCount(), before);
    EXPECT_NE(ship->getNavLights()->getPointLights()[1].getLightPtr(), nullptr) << "the ship's own stay";
}

TEST_F(NavLightShipTest, ATypeWithoutLightsShowsNoSpritesButItsLightsStillLight)
{
    Ship* lit = Spawn(vector3(10, 20, 30));
    // A ship takes its abilities from its type when it is made: this one is made without lights.
    auto* type = const_cast<ShipStatic*>(lit->getShipStatic());
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->abilities[AB_Lights]);
    // Switched off just while the second ship is made and restored right after. The two assertions
    // below confirm that each ship keeps the ability it was made with, although both share the
    // type.
    type->abilities[AB_Lights] = false;
    Ship* dark = Spawn(vector3(-10, -20, -30));
    type->abilities[AB_Lights] = true;
    ASSERT_TRUE(lit->isCurrentlyAble(AB_Lights));
    ASSERT_FALSE(dark->isCurrentlyAble(AB_Lights));
    NavLightManager* manager = NavLightManager::i();

    // The frame here is the one passed to batchListed. Each ship is marked as last drawn in frame
    // 7, so 8 stands for a ship that was not drawn.
    struct Case {
        Ship* ship;
        uint32_t frame;
        int vertices;
        const char* why;
    };
    const Case cases[] = {
        {lit, 7, 16, "able and drawn this frame: a halo and a core per light"},
        {lit, 8, 0, "not drawn this frame"},
        {dark, 7, 0, "its type has no lights"},
    };
    for (const Case& c : cases) {
        // The alpha has to be set, because sprites that are all but transparent are left out and
        // would give 0 for the wrong reason.
        c.ship->getRenderWorkspace().alpha = 1.0f;
        c.ship->setLastRenderedFrame(7);
        c.ship->getNavLights()->setClock(0.375f);  // full on
        Selection list;
        list.push_back(c.ship);
        manager->clearBatch();
        manager->batchListed(matrix4::ident, list, c.frame);
        EXPECT_EQ(manager->vertexCount(), c.vertices) << c.why;
    }

    // The ship without lights still has its point light, lit and placed by the worker.
    ASSERT_EQ(NavLightManager::i()->pointLightList().size(), 2u);
    // From 0 a step of 0.125 leads to the middle of the climb, as for a ship with the ability. The
    // worker goes by its list of point lights, so the missing ability does not stop it.
    dark->getNavLights()->setClock(0.0f);
    NavLightManager::updateNavLights(0.125f);
    const Light* point = PointLight(dark);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->diffuse.w, 1.0f, 1e-6f);
    EXPECT_EQ(point->position, vector3(-10, -20, -30));
}

}  // namespace
