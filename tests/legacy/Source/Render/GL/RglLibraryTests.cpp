// The legacy renderer without a device: the function table and its name registry, the library's
// error text, version and extension parsing, the gamma ramp, the usability flags decided from fixed
// driver strings and options, the minimum driver requirements, the capability table and state cache
// over a recording OpenGL, the default state with its dump, and the driver script over scripts the
// tests write.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglDriverConfig.h"
#include "Source/Render/GL/rglInternal.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/GL/RglKit.h"

namespace {

using RglRecording::CallsOf;

// Copies the table into an array of 242 plain function pointers so that an operation can be
// reached by its number instead of its member name. This relies on rndTable being at least that
// large and holding its pointers in slot order. The position is not checked, so callers stay
// within 0 to 241.
void (*SlotAt(const rndTable& table, int position))()
{
    void (*slots[242])();
    std::memcpy(slots, &table, sizeof slots);
    return slots[position];
}

// Reading the library's error text also empties it. Tests therefore call this both to compare the
// text and, ignoring the result, to drop what earlier calls left behind.
std::string TakeError()
{
    std::string text;
    rglGetError(text);
    return text;
}

// ---- The table and the library ----------------------------------------------------------------

TEST(RglLibrary, TheTableHoldsEveryOperationInItsSlotWithTwoEmptyPositions)
{
    rndTable table;
    // With the bytes preset to 0xAB, positions 73 and 212 read as null only if the setup writes
    // null there. A zeroed table would hide a setup that skipped them.
    std::memset(static_cast<void*>(&table), 0xAB, sizeof table);
    ASSERT_TRUE(GL_setupFunctionTable(&table));
    for (int position = 0; position < 242; ++position) {
        if (position == 73 || position == 212)
            EXPECT_EQ(SlotAt(table, position), nullptr) << position;
        else
            EXPECT_NE(SlotAt(table, position), nullptr) << position;
    }
    const struct {
        int position;
        const char* name;
    } cases[] = {{0, "attachToWindow"},    {6, "getError"},          {8, "setClearColour"}, {40, "renderPrimitive"},
                 {72, "captureState"},     {74, "setCap"},           {104, "reapplyState"}, {108, "setTextureTarget"},
                 {109, "getTextureTarget"}, {138, "displayFrame"},   {184, "progamString"}, {211, "unbindAsTexture"},
                 {213, "setVSync"},        {222, "bindVBO"},         {232, "getFunctionName"}, {241, "setCanUse"}};
    // The lookup goes from a function's address back to its registered name, so each row ties a
    // slot number, the function in it and the registry together. The names are compared letter for
    // letter: slot 184 is registered as "progamString", and another spelling on either side fails
    // here.
    for (const auto& c : cases) {
        const char* name = rglGetFunctionName(reinterpret_cast<uintptr_t>(SlotAt(table, c.position)));
        ASSERT_NE(name, nullptr) << c.position;
        EXPECT_STREQ(name, c.name) << c.position;
    }
    EXPECT_EQ(table.bindVBO, &rlgBindVBO);
    EXPECT_EQ(table.attachToWindow, &rglAttachToWindow);
    EXPECT_STREQ(rglGetFunctionName(reinterpret_cast<uintptr_t>(&rglAttachToWindow)), "attachToWindow");
    // TakeError is a real function that was never registered, which shows that an unknown address
    // gives null rather than a nearby name.
    EXPECT_EQ(rglGetFunctionName(reinterpret_cast<uintptr_t>(&TakeError)), nullptr);
    EXPECT_EQ(rglGetFunctionName(0), nullptr);
}

TEST(RglLibrary, FillingTwiceLeavesOneRegistryWithTheTwoTextureTargetSlotsRegisteredTwice)
{
    rndTable table{};
    ASSERT_TRUE(GL_setupFunctionTable(&table));
    ASSERT_TRUE(GL_setupFunctionTable(&table));
    // 240 different names plus a second registration of setTextureTarget and getTextureTarget make
    // 242 entries. A second fill that appended instead of starting over would give 484.
    EXPECT_EQ(g_nameReference.size(), 242u);
    int setTarget = 0, getTarget = 0;
    std::vector<std::string> names;
    for (const NameReference& entry : g_nameReference) {
        setTarget += entry.name == "setTextureTarget";
        getTarget += entry.name == "getTextureTarget";
        names.push_back(entry.name);
    }
    EXPECT_EQ(setTarget, 2);
    EXPECT_EQ(getTarget, 2);
    // std::unique drops only neighbouring duplicates, so the names must be sorted before the
    // distinct ones are counted.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()) - names.begin(), 240);
    EXPECT_FALSE(GL_setupFunctionTable(nullptr));
}

TEST(RglLibrary, EntryPointsAreFoundByTheirExactNames)
{
    EXPECT_EQ(GL_GetProcAddress("getLibraryID"), reinterpret_cast<void*>(&GL_getLibraryID));
    EXPECT_EQ(GL_GetProcAddress("setupFunctionTable"), reinterpret_cast<void*>(&GL_setupFunctionTable));
    // The comparison is case sensitive, and attachToWindow is refused because it is reached
    // through the function table, not by this lookup.
    for (const char* other : {"getlibraryid", "GETLIBRARYID", "setupfunctiontable", "", "attachToWindow"})
        EXPECT_EQ(GL_GetProcAddress(other), nullptr) << other;
    EXPECT_EQ(GL_GetProcAddress(nullptr), nullptr);
    EXPECT_EQ(GL_getLibraryID(), 3u);
    // Not loaded: freeing does nothing; loaded: the first load reports it was not loaded before.
    EXPECT_FALSE(GL_FreeLibrary());
    EXPECT_FALSE(GL_LoadLibrary());
    // Loading is a flag and not a count: after two loads the first free returns true and the next
    // one already returns false.
    EXPECT_TRUE(GL_LoadLibrary());
    EXPECT_TRUE(GL_FreeLibrary());
    EXPECT_FALSE(GL_FreeLibrary());
}

TEST(RglLibrary, TheErrorTextNamesTheOperationAndIsEmptiedByReadingIt)
{
    RglRecording::Install();
    rglSetDefaultCaps();
    // The default capabilities may leave text behind; dropping it here lets the comparisons below
    // see only their own errors.
    TakeError();
    EXPECT_FALSE(rglSetCap(99, true));
    // The text is the operation, " : " and the message. The operation is whatever the failing
    // function passes as its name, so setCap appears without the rgl prefix while rglGetCap
    // carries it.
    EXPECT_EQ(TakeError(), "setCap : unknown cap");
    EXPECT_EQ(TakeError(), "");
    EXPECT_FALSE(rglGetCap(99));
    EXPECT_EQ(TakeError(), "rglGetCap : unknown cap");
    EXPECT_STREQ(rglGetString(IdentifierString(9)), "[unknown string]");
    EXPECT_EQ(TakeError(), "rglGetString : unknown string");
    RndDeviceList* devices = rglEnumerateDevices();
    ASSERT_NE(devices, nullptr);
    ASSERT_EQ(devices->size(), 1u);
    EXPECT_EQ(devices->front().name, "Default OpenGL");
    EXPECT_EQ(devices->front().libraryFile, "opengl32.dll");
    EXPECT_EQ(devices->front().id, 1u);
    // Enumerating again must not move the numbering on: the first device still has id 1.
    EXPECT_EQ(rglEnumerateDevices()->front().id, 1u);
}

// ---- Version, extensions, gamma ----------------------------------------------------------------

TEST(RglDevice, VersionTextsParseToMajorAndMinor)
{
    // The float and the two integers can rank versions differently: "1.15" gives 1.15, which is
    // below 1.2, yet its minor number 15 is above 2. A missing or unreadable minor part counts as
    // 0, and a null text counts as 1.0.
    const struct {
        const char* text;
        float version;
        unsigned major, minor;
    } cases[] = {{"1.5.2", 1.5f, 1, 5},
                 {"1.15", 1.15f, 1, 15},
                 {"2.1 NVIDIA 96.43", 2.1f, 2, 1},
                 {"4.5 (Compatibility Profile) Mesa 22.3.6", 4.5f, 4, 5},
                 {"1.2", 1.2f, 1, 2},
                 {"3", 3.0f, 3, 0},
                 {"3.", 3.0f, 3, 0},
                 {"3.x", 3.0f, 3, 0},
                 {nullptr, 1.0f, 1, 0}};
    for (const auto& c : cases) {
        // Starting from 99 shows that all three outputs are written, even for a null text. The
        // release stays 0 also for "1.5.2", whose third number is not reported.
        unsigned major = 99, minor = 99, release = 99;
        EXPECT_FLOAT_EQ(rglParseVersion(c.text, major, minor, release), c.version) << (c.text ? c.text : "null");
        EXPECT_EQ(major, c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(minor, c.minor) << (c.text ? c.text : "null");
        EXPECT_EQ(release, 0u);
    }
}

TEST(RglDevice, AnExtensionMatchesOnlyAWholeName)
{
    const char* list = "GL_ARB_multitexture GL_EXT_texture3D GL_ARB_shadow";
    // The refused names cover the ways a plain substring search goes wrong: a prefix of a listed
    // name, a listed name with more behind it, the tail of a name, and the empty string, which
    // such a search finds everywhere.
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"GL_ARB_multitexture", true}, {"GL_EXT_texture3D", true}, {"GL_ARB_shadow", true},
                 {"GL_ARB_multi", false},       {"GL_EXT_texture", false},  {"GL_ARB_shadow_ambient", false},
                 {"ARB_multitexture", false},   {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(rglHaveExtensionIn(list, c.name), c.found) << c.name;
    EXPECT_FALSE(rglHaveExtensionIn(nullptr, "GL_ARB_shadow"));
}

TEST(RglDevice, TheGammaIsClampedAndMakesAPowerRamp)
{
    uint16_t ramp[256];
    // The return value is the gamma actually used, limited to the range 0.1 to 4.0, so a caller
    // can store what was applied instead of what was asked for.
    EXPECT_FLOAT_EQ(rglGammaRamp(10.0f, ramp), 4.0f);
    EXPECT_FLOAT_EQ(rglGammaRamp(0.0f, ramp), 0.1f);
    EXPECT_FLOAT_EQ(rglGammaRamp(1.0f, ramp), 1.0f);
    // At gamma 1 the curve is the identity, with the 8-bit level in the high byte of each 16-bit
    // entry: level 3 becomes 768, and level 255 becomes 0xFF00 rather than 0xFFFF.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(ramp[i], i * 256) << i;
    EXPECT_EQ(ramp[255], 0xFF00);
    rglGammaRamp(2.0f, ramp);
    EXPECT_EQ(ramp[0], 0);
    // The exponent is 1 / gamma, here a square root. For level 64, 64 / 255 is about 0.251, its
    // root about 0.501, and 255 times that about 127.7, which is cut to 127 and shifted to 0x7F00.
    EXPECT_EQ(ramp[64], int(255.0 * std::sqrt(64.0 / 255.0)) << 8);
    EXPECT_EQ(ramp[255], 0xFF00);
    rglSetGamma(10.0f);
    EXPECT_FLOAT_EQ(rglGetGamma(), 4.0f);
    // The gamma is kept by the library between tests, so it is put back to neutral.
    rglSetGamma(1.0f);
}

// ---- Usability flags ---------------------------------------------------------------------------

const char* gOptions = "";
// Stands in for the program's option lookup. Options are separated by white space and matched as
// whole words without regard to case, so "NoRenderToTexture" answers a query for
// "noRenderToTexture" but not one for "noRenderToDepthTexture".
bool OptionOf(const char* name)
{
    std::istringstream words(gOptions);
    for (std::string word; words >> word;)
        if (strcasecmp(word.c_str(), name) == 0)
            return true;
    return false;
}

const char* gMissing = "";
// An entry point counts as missing when its name occurs anywhere inside gMissing, and with an
// empty gMissing every non-empty name loads. A long name placed there would also hide a shorter
// one contained in it.
bool LoadedUnlessMissing(const char* name) { return std::strstr(gMissing, name) == nullptr; }

// Runs the detection as if on a driver with the given version, extension lists and colour depth.
// The defaults describe one with 32 colour bits, the three WGL extensions and no missing entry
// point, so a test names only what it varies.
void Detect(float version, const char* extensions, const char* options, int colourBits = 32,
            const char* systemExtensions = "WGL_ARB_pbuffer WGL_ARB_render_texture WGL_NV_render_depth_texture",
            const char* missing = "")
{
    // Both globals must be set before the detection starts, because the two callbacks handed to it
    // read them. Only the pointers are kept, so the texts have to outlive the call.
    gOptions = options;
    gMissing = missing;
    rglDetectCaps(RglDetectInput{version, extensions, systemExtensions, colourBits, LoadedUnlessMissing, OptionOf});
}

TEST(RglDevice, OptionsSwitchFeaturesOffWhateverTheDriverNames)
{
    const char* extensions = "GL_ARB_fragment_program GL_ARB_shadow GL_EXT_texture_compression_s3tc";
    // The features form a chain: without the pbuffer there is no shadow buffer and no rendering to
    // a texture, and without the latter none to a depth texture. Switching off a later link leaves
    // the earlier ones on, as the third and fourth rows show.
    const struct {
        const char* options;
        std::vector<int> off;
        std::vector<int> on;
    } cases[] = {
        {"", {}, {eCanPbuffer, eCanShadowBuffer, eCanRenderToTexture, eCanRenderToDepthTexture, eCanDxtcTexture,
                  eCanDisplayList}},
        {"nopbuffer", {eCanPbuffer, eCanShadowBuffer, eCanRenderToTexture, eCanRenderToDepthTexture}, {eCanDxtcTexture}},
        {"NoRenderToTexture", {eCanRenderToTexture, eCanRenderToDepthTexture}, {eCanPbuffer, eCanShadowBuffer}},
        {"noRenderToDepthTexture", {eCanRenderToDepthTexture}, {eCanRenderToTexture}},
        {"noS3TC noDisplayLists", {eCanDxtcTexture, eCanDisplayList}, {eCanPbuffer}},
    };
    for (const auto& c : cases) {
        // Version 1.4 with these extensions turns on the flags listed in the first row, so a flag
        // found off in the later rows was switched off by the option.
        Detect(1.4f, extensions, c.options);
        for (int flag : c.off)
            EXPECT_FALSE(rglCan[flag]) << c.options << " " << flag;
        for (int flag : c.on)
            EXPECT_TRUE(rglCan[flag]) << c.options << " " << flag;
    }
}

TEST(RglDevice, FlagsFollowTheVersionTheExtensionsAndTheEntryPoints)
{
    // The shadow buffer waits for the fragment program's answer.
    Detect(1.3f, "GL_ARB_fragment_program GL_ARB_shadow", "");
    EXPECT_TRUE(rglCan[eCanShadowBuffer]);
    Detect(1.3f, "GL_ARB_shadow", "");
    EXPECT_FALSE(rglCan[eCanShadowBuffer]);
    // Neither GL_ARB_shadow nor a fragment program is listed here; version 1.4 together with the
    // second register combiners is enough.
    Detect(1.4f, "GL_NV_register_combiners2", "");
    EXPECT_TRUE(rglCan[eCanShadowBuffer]);

    // 1.2 passes the 1.2 tests exactly and no 1.3 one.
    Detect(1.2f, "", "");
    EXPECT_TRUE(rglCan[eCanPackPixels]);
    EXPECT_TRUE(rglCan[eCanTexture3D]);
    EXPECT_FALSE(rglCan[eCanMultiTexture]);
    EXPECT_FALSE(rglCan[eCanCubeMap]);

    // Multitexturing by extension needs both entry points.
    Detect(1.2f, "GL_ARB_multitexture", "");
    EXPECT_TRUE(rglCan[eCanMultiTexture]);
    // Only the client-side entry point is withheld. The extension string is the same as in the
    // passing case above, so the string alone does not decide.
    Detect(1.2f, "GL_ARB_multitexture", "", 32, "", "glClientActiveTextureARB");
    EXPECT_FALSE(rglCan[eCanMultiTexture]);

    // Destination alpha needs more than 24 colour bits.
    Detect(2.1f, "", "", 24);
    EXPECT_FALSE(rglCan[eCanDestAlpha]);
    Detect(2.1f, "", "", 32);
    EXPECT_TRUE(rglCan[eCanDestAlpha]);
    // Crossbar texturing comes with version 2.1 even though no extension is listed, while
    // multisampling and the register combiners are not granted by the version alone.
    EXPECT_TRUE(rglCan[eCanCrossbarTexture]);
    EXPECT_FALSE(rglCan[eCanMultisample]);
    EXPECT_FALSE(rglCan[eCanRegisterCombiner]);

    // The edge clamp's extension is named without the GL_ prefix.
    Detect(1.1f, "GL_SGIS_texture_edge_clamp", "");
    EXPECT_FALSE(rglCan[eCanClampToEdge]);
    Detect(1.1f, "SGIS_texture_edge_clamp", "");
    EXPECT_TRUE(rglCan[eCanClampToEdge]);
}

TEST(RglDevice, TheMinimumRequirementsCombineTheirTests)
{
    Detect(1.1f, "GL_NV_register_combiners GL_ARB_texture_env_dot3", "", 32);
    // The number of texture units is not among the inputs Detect passes, so it is set by hand in
    // the shared state. Two units are enough for the full requirement and one is not.
    rglState.numTextureUnits = 2;
    EXPECT_TRUE(rglMeetsMinSpec(eMinSpecAll));
    EXPECT_TRUE(rglMeetsMinSpec(eMinSpecCombine));
    rglState.numTextureUnits = 1;
    EXPECT_FALSE(rglMeetsMinSpec(eMinSpecAll));
    // With four units the unit test cannot be what fails, so the refusals below come from the 24
    // colour bits, which rule out destination alpha.
    rglState.numTextureUnits = 4;
    Detect(1.1f, "GL_NV_register_combiners GL_ARB_texture_env_dot3", "", 24);
    EXPECT_FALSE(rglMeetsMinSpec(eMinSpecAll));
    EXPECT_FALSE(rglMeetsMinSpec(eMinSpecDestAlpha));
    // A requirement the library does not know counts as met.
    EXPECT_TRUE(rglMeetsMinSpec(eMinSpec(9)));
}

// ---- The state cache over a recording OpenGL -----------------------------------------------------

// Two texture units and a 256 x 192 viewport, as the recording driver reports them.
void ReportLimits(GLenum name, GLint* out)
{
    // The query is recorded like the recorder's own calls, so tests can also check that a limit
    // was not asked for. Names other than the two below leave the output untouched, and a viewport
    // query needs room for four values.
    RglRecording::Log().push_back(RglRecording::Call{"glGetIntegerv", {double(name)}});
    if (name == rglgl::MAX_TEXTURE_UNITS_ARB)
        out[0] = 2;
    if (name == rglgl::VIEWPORT) {
        out[0] = 0;
        out[1] = 0;
        out[2] = 256;
        out[3] = 192;
    }
}

// Returns what rglDumpState writes, by way of a temporary file that disappears when it is closed.
// A null name is passed on as it is and gives a dump without a name.
std::string DumpText(const char* name)
{
    FILE* file = std::tmpfile();
    rglDumpState(name, file);
    // The dump leaves the file position at the end, and C also requires a repositioning between
    // writing to a stream and reading from it.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Puts the cache and the recorded OpenGL into the same known default state before each test. Flags
// come first because the default state is built with them, and the error text and the log are
// emptied last, so a test sees only the errors and calls it causes itself.
class RglCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglRecording::Install();
        // Set after Install so that this version answers the limit queries made while the default
        // state is built; the two texture units and the viewport size come from it.
        rglGL.glGetIntegerv = ReportLimits;
        for (int flag = 0; flag < int(eCanCount); ++flag)
            rglCan[flag] = rglNotEmulated[flag] = true;
        // These features stay off so that tests can show their calls and queries are held back; a
        // test that needs one turns it on itself.
        rglCan[eCanMultisample] = false;
        rglCan[eCanRegisterCombiner] = rglCan[eCanRegisterCombiner2] = false;
        // The default state leaves the combine colours as earlier drawing set them, so each
        // case starts from cleared ones for the state dump to compare.
        for (vector4& colour : rglState.combineColour)
            colour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
        rglSetDefaultState();
        TakeError();
        RglRecording::Log().clear();
    }
    size_t Calls() const { return RglRecording::Log().size(); }
};

TEST_F(RglCache, DitherIsLeftAloneAndAnEqualRequestSendsNothing)
{
    // Dither ignores the request to switch it off: the call returns true and the capability still
    // reads as on.
    EXPECT_TRUE(rglSetCap(2, false));
    EXPECT_TRUE(rglGetCap(2));
    // The next five calls ask for exactly what the default state already holds, so the cache
    // filters them all out and the log stays empty.
    rglSetDepthFunc(lessEqualFunc);
    rglSetCullMode(backCull);
    rglSetLineWidth(1.0f);
    rglSetDepthWrite(true);
    EXPECT_FALSE(rglSetCap(6, false));
    EXPECT_EQ(Calls(), 0u);
    rglSetDepthFunc(lessFunc);
    // 0x201 is GL_LESS; only a value that differs from the cached one reaches OpenGL.
    EXPECT_EQ(CallsOf("glDepthFunc"), (std::vector<std::vector<double>>{{double(0x201)}}));
}

TEST_F(RglCache, TexturesStayOffInWireFrameWhileTheCacheKeepsTheRequest)
{
    rglSetPolyFill(lineFill);
    // Drops the calls made by the change of fill mode, so that the enable and disable checks see
    // only the texture request.
    RglRecording::Log().clear();
    // Capability 8 is texturing on the first unit. In line mode the request to turn it on goes out
    // as a disable, while the cache stores the caller's true. The cache and OpenGL differ here on
    // purpose.
    EXPECT_FALSE(rglSetCap(8, true));
    EXPECT_TRUE(rglState.cap.texture[0]);
    EXPECT_EQ(CallsOf("glDisable"), (std::vector<std::vector<double>>{{double(rglgl::TEXTURE_2D)}}));
    EXPECT_TRUE(CallsOf("glEnable").empty());
}

TEST_F(RglCache, AGateThatRefusesSendsNothingAndRecordsNoError)
{
    rglCan[eCanLineSmooth] = false;
    // A known capability whose feature flag is off is refused silently, in contrast to an unknown
    // number, which records an error.
    EXPECT_FALSE(rglSetCap(16, true));
    EXPECT_EQ(Calls(), 0u);
    EXPECT_EQ(TakeError(), "");
    EXPECT_FALSE(rglGetCap(16));
}

TEST_F(RglCache, TexgenCapabilitiesAreSentEveryTime)
{
    rglSetCap(25, true);
    rglSetCap(25, true);
    // The second request equals the first, yet both are sent: texture coordinate generation
    // bypasses the filter that the other capabilities here go through.
    EXPECT_EQ(CallsOf("glEnable").size(), 2u);
    EXPECT_EQ(CallsOf("glEnable")[1], std::vector<double>{double(rglgl::TEXTURE_GEN_S)});
}

TEST_F(RglCache, EnsuringASetRecordsTheChangesAndRestoringPutsThemBack)
{
    rglSetCap(1, true);
    rglSetCap(3, true);
    rglSetCap(4, true);
    rglSetCap(5, true);
    RglRecording::Log().clear();
    // The list names the capabilities that must be on and ends with kCapListEnd; the others are
    // switched off. Without the end mark the reader would run past the array.
    const BooleanCap wanted[] = {1, 6, kCapListEnd};
    CapChanges changes;
    EXPECT_FALSE(rglEnsureCaps(wanted, &changes));
    EXPECT_TRUE(rglGetCap(1));
    EXPECT_TRUE(rglGetCap(6));
    EXPECT_FALSE(rglGetCap(3));
    EXPECT_FALSE(rglGetCap(4));
    EXPECT_FALSE(rglGetCap(5));
    // Blending was off; depth test stays on; dither, culling and lighting were on and are switched
    // off in table order (dither stays on: it is never sent, but it is recorded like the others).
    const CapChange expected[] = {{6, false}, {2, true}, {3, true}, {4, true}, {kCapListEnd, false}};
    // Each record keeps the value from before the change, so blending, now on, is stored as {6,
    // false}. Wanted capabilities come first and the ones switched off follow. Depth test was
    // already on and has no record, and neither has smooth shading, although it was turned off.
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        EXPECT_EQ(changes.changes[i].cap, expected[i].cap) << i;
        // The end record is recognised by its number alone, so its value is not compared.
        if (expected[i].cap != kCapListEnd) {
            EXPECT_EQ(changes.changes[i].value, expected[i].value) << i;
        }
    }
    EXPECT_EQ(CallsOf("glShadeModel"), (std::vector<std::vector<double>>{{double(rglgl::FLAT)}}));
    EXPECT_TRUE(rglGetCap(2));

    // Ensuring the same set again changes nothing in OpenGL.
    RglRecording::Log().clear();
    CapChanges again;
    rglEnsureCaps(wanted, &again);
    // Dither is not in the wanted set and still reads as on, so it is recorded again even though
    // nothing is sent for it.
    EXPECT_EQ(again.changes[0].cap, 2u);
    EXPECT_EQ(again.changes[1].cap, kCapListEnd);
    EXPECT_TRUE(CallsOf("glEnable").empty());
    EXPECT_TRUE(CallsOf("glDisable").empty());
    EXPECT_TRUE(rglRestoreCaps(&changes));
    EXPECT_TRUE(rglGetCap(1));
    EXPECT_FALSE(rglGetCap(6));
    EXPECT_TRUE(rglGetCap(3));
    EXPECT_TRUE(rglGetCap(4));
    // Smooth shading is not put back.
    EXPECT_FALSE(rglGetCap(5));
}

TEST_F(RglCache, EnsuringNeverRecordsPastTheRecordsEnd)
{
    // With the gate closed, capability 16 stays off however often it is requested, so each of the
    // 90 requests finds a difference to record. That is more than the 76 records there is room
    // for.
    rglCan[eCanLineSmooth] = false;
    std::vector<BooleanCap> wanted(90, 16);
    wanted.push_back(kCapListEnd);
    // The guards lie directly behind the record, so a write past its end changes one of them.
    struct Guarded {
        CapChanges changes;
        CapChange guard[4];
    } record;
    for (CapChange& guard : record.guard)
        guard = CapChange{0x1234, true};
    EXPECT_FALSE(rglEnsureCaps(wanted.data(), &record.changes));
    // A full record has no end mark, because all its entries hold changes. Whoever walks it has to
    // stop at its size as well as at kCapListEnd.
    for (const CapChange& change : record.changes.changes)
        EXPECT_EQ(change.cap, 16u);
    for (const CapChange& guard : record.guard)
        EXPECT_EQ(guard.cap, 0x1234u);
    // All 76 applied, and no more.
    rglCan[eCanLineSmooth] = true;
    RglRecording::Log().clear();
    // The cached value is set directly, so nothing is sent for it. The first restored record then
    // turns smoothing off with one glDisable, and the remaining 75 find it already off.
    rglState.cap.linesmooth = true;
    rglRestoreCaps(&record.changes);
    EXPECT_EQ(CallsOf("glDisable").size(), 1u);
}

TEST_F(RglCache, UsabilityQueriesReadTheFlagOfTheirFeature)
{
    // A number without a feature behind it counts as usable.
    EXPECT_TRUE(rglCanUse(99, false));
    rglNotEmulated[eCanLineSmooth] = false;
    // The second argument asks for native support. With it true, an emulated feature is refused;
    // with it false, the emulated feature is still usable.
    EXPECT_FALSE(rglCanUse(16, true));
    EXPECT_TRUE(rglCanUse(16, false));
    EXPECT_TRUE(rglIsEmulated(16));
    rglCan[eCanAddTexture] = false;
    EXPECT_FALSE(rglCanUse(addMode, false));
    EXPECT_TRUE(rglSetCanUse(55, true));
    EXPECT_TRUE(rglCan[eCanClipPlane]);
    // The result is the value just stored and not the earlier one: the flag was on before this
    // call, which nevertheless returns false.
    EXPECT_FALSE(rglSetCanUse(55, false));
    EXPECT_FALSE(rglCan[eCanClipPlane]);
}

TEST_F(RglCache, UnsupportedValuesRecordTheirErrorAndFallBack)
{
    rglSetDepthFunc(ComparisonFunc(0x300));
    EXPECT_EQ(TakeError(), "mapFunc : unsupported func");
    // The unsupported comparison is not sent, but the cache stores it and returns it on the next
    // line, so the cached value is not proof that OpenGL has it.
    EXPECT_TRUE(CallsOf("glDepthFunc").empty());
    EXPECT_EQ(rglGetDepthFunc(), ComparisonFunc(0x300));

    rglSetCullMode(noneCull);
    EXPECT_EQ(TakeError(), "mapCullMode : unsupported cull mode");
    // Here the fallback is sent: a cull mode without an equivalent becomes back-face culling.
    EXPECT_EQ(CallsOf("glCullFace"), (std::vector<std::vector<double>>{{double(rglgl::BACK)}}));

    // Only the first of the three operations is unsupported. It alone falls back to keep, and the
    // other two go out as requested.
    rglSetStencilOp(StencilOp(0xD09), keepOp, zeroOp);
    EXPECT_EQ(TakeError(), "mapOp : unsupported op");
    EXPECT_EQ(CallsOf("glStencilOp"),
              (std::vector<std::vector<double>>{{double(rglgl::KEEP), double(rglgl::KEEP), double(rglgl::ZERO)}}));

    rglSetAlphaFunc(ComparisonFunc(0x1FF));
    EXPECT_EQ(TakeError(), "mapFunc : unsupported func");
    // Unlike the depth function, the alpha function is sent even when it cannot be mapped, with 0
    // as the comparison.
    EXPECT_EQ(CallsOf("glAlphaFunc").at(0).at(0), 0.0);
}

TEST_F(RglCache, WhileAListIsRecordedSettersSendAndKeepTheirCache)
{
    rglState.inList = true;
    rglSetLineWidth(2.0f);
    // This value equals the cached one and would be dropped outside a list. Inside a list it has
    // to be sent, because the list must contain the call whatever the state is when it is
    // recorded.
    rglSetDepthFunc(lessEqualFunc);
    rglSetCap(6, true);
    rglState.inList = false;
    EXPECT_EQ(CallsOf("glLineWidth"), (std::vector<std::vector<double>>{{2.0}}));
    EXPECT_EQ(CallsOf("glDepthFunc").size(), 1u);
    EXPECT_EQ(CallsOf("glEnable"), (std::vector<std::vector<double>>{{double(rglgl::BLEND)}}));
    // The cache still shows the values from before the list, since the setters above did not
    // update it.
    EXPECT_FLOAT_EQ(rglGetLineWidth(), 1.0f);
    EXPECT_FALSE(rglGetCap(6));
}

TEST_F(RglCache, LimitsAreAskedOnlyForTheSettingsThereAre)
{
    int value = 77;
    // For an unknown setting the output keeps the caller's 77 and OpenGL is not asked.
    rglGetInteger(SystemSetting(5), value);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(Calls(), 0u);
    rglGetInteger(maxTextureSize, value);
    EXPECT_EQ(CallsOf("glGetIntegerv"), (std::vector<std::vector<double>>{{double(rglgl::MAX_TEXTURE_SIZE)}}));
    // The combiners' limit is asked only of a driver that has them; another has none.
    RglRecording::Log().clear();
    value = 77;
    rglGetInteger(maxGeneralCombiners, value);
    // The limit is set to 0 and not left at 77, so callers need not check for combiners before
    // reading it.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Calls(), 0u);
    rglCan[eCanRegisterCombiner] = true;
    rglGetInteger(maxGeneralCombiners, value);
    EXPECT_EQ(CallsOf("glGetIntegerv"),
              (std::vector<std::vector<double>>{{double(rglgl::MAX_GENERAL_COMBINERS_NV)}}));
    rglCan[eCanRegisterCombiner] = false;
}

// ---- Default state, frames and the dump ---------------------------------------------------------

TEST_F(RglCache, TheDefaultStateHasTwoUnitsModulateThenReplaceAndEveryCapabilityOffButDither)
{
    EXPECT_EQ(rglState.numTextureUnits, 2);
    EXPECT_EQ(rglGetNumTextureUnits(), 2u);
    // Four units have a stored mode although the driver reports only two; the units beyond the
    // limit get the default as well.
    const uint32_t modes[4] = {modulateMode, replaceMode, replaceMode, replaceMode};
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(rglState.textureMode[unit], modes[unit]) << unit;
    for (BooleanCap cap = 1; cap <= 75; ++cap) {
        const bool on = rglGetCap(cap);
        // A query may record an error for a number without a capability; taking the text each time
        // keeps it from piling up.
        TakeError();
        EXPECT_EQ(on, cap == 2) << cap;
    }
    // The capability map points each registered capability at its own row: the depth test's row
    // sends GL_DEPTH_TEST, the third texture unit's GL_TEXTURE_2D, and an unregistered number has none.
    const struct {
        BooleanCap cap;
        GLenum sends;
    } rows[] = {{1, rglgl::DEPTH_TEST}, {10, rglgl::TEXTURE_2D}, {59, rglgl::SCISSOR_TEST}, {5, 0}, {75, 0}};
    for (const auto& row : rows) {
        // lower_bound returns the first key that is not smaller, which for an absent number is the
        // next row or the end. The key therefore has to be compared before the row is used. Smooth
        // shading, number 5, has no row since it is sent through glShadeModel.
        const auto at = rglCapMap.lower_bound(uint32_t(row.cap));
        const bool found = at != rglCapMap.end() && at->first == uint32_t(row.cap);
        EXPECT_EQ(found, row.sends != 0) << row.cap;
        if (found) {
            EXPECT_EQ(at->second->cap, row.cap);
            EXPECT_EQ(at->second->glEnable, row.sends) << row.cap;
        }
    }
    EXPECT_EQ(rglGetDepthFunc(), lessEqualFunc);
    EXPECT_EQ(rglGetCullMode(), unsigned(backCull));
    int x = -1, y = -1, w = -1, h = -1;
    rglGetViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 192);
}

TEST_F(RglCache, ASecondDefaultStateSendsTheWholeMaterialAgain)
{
    // A new context (a second attach) has OpenGL's own material whatever the cache holds from
    // the last one: every material value of both sides reaches OpenGL again.
    rglSetDefaultState();
    // SetUp has already built the default state once and cleared the log, so these calls belong to
    // the second time: four colours for two sides make 8, and one shininess for two sides makes 2.
    // A cache that filtered equal values would send none.
    EXPECT_EQ(CallsOf("glMaterialfv").size(), 8u) << "ambient, diffuse, specular, emission, both sides";
    EXPECT_EQ(CallsOf("glMaterialf").size(), 2u) << "shininess, both sides";
    EXPECT_TRUE(rglSameColour(rglGetMaterialProperty(ambientProperty), vector4(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(rglSameColour(rglGetMaterialProperty(diffuseProperty), vector4(1.0f, 1.0f, 1.0f, 1.0f)));
}

TEST_F(RglCache, ReapplyingSendsTheStateAndChangesNoCachedValue)
{
    // Values that differ from the defaults are set first, so that a reapply which fell back to the
    // defaults would show up in the dump.
    rglSetCap(6, true);
    rglSetCap(5, true);
    rglSetCap(8, true);
    rglSetLineWidth(3.0f);
    const std::string before = DumpText("cache");
    glState beforeState;
    rglCaptureState(&beforeState);
    RglRecording::Log().clear();
    rglReapplyState();
    EXPECT_EQ(DumpText("cache"), before);
    glState afterState;
    rglCaptureState(&afterState);
    // These fields are compared from the captured copies, in addition to the dump's text.
    EXPECT_EQ(afterState.boundProgram[0], beforeState.boundProgram[0]);
    EXPECT_EQ(afterState.numClientTextureUnits, beforeState.numClientTextureUnits);
    EXPECT_EQ(CallsOf("glLineWidth"), (std::vector<std::vector<double>>{{3.0}}));
    EXPECT_FALSE(CallsOf("glDepthFunc").empty());
    // Blending is sent off and on again, so OpenGL ends with the cached value.
    std::vector<std::vector<double>> blend;
    // CallsOf returns the calls of one name only, which would lose the order between enabling and
    // disabling. Walking the whole log keeps it, and the order decides which value OpenGL ends
    // with.
    for (const RglRecording::Call& call : RglRecording::Log())
        if ((call.name == "glEnable" || call.name == "glDisable") && call.args == std::vector<double>{double(rglgl::BLEND)})
            blend.push_back({call.name == "glEnable" ? 1.0 : 0.0});
    EXPECT_EQ(blend, (std::vector<std::vector<double>>{{0.0}, {1.0}}));
    // Multisampling is never sent.
    for (const RglRecording::Call& call : RglRecording::Log())
        EXPECT_FALSE(call.args == std::vector<double>{double(rglgl::MULTISAMPLE)});
}

TEST_F(RglCache, ClearingMapsTheMaskBitsAndSendsNothingForNone)
{
    // The library's bits 1, 2, 4 and 8 stand for colour, depth, stencil and accumulation. Mask 0x5
    // is 1 + 4 and clears colour and stencil, and 0xF gives 0x4700. A bit above these, such as
    // 0x100, maps to nothing, so no glClear is sent, although 0x100 is OpenGL's own depth bit.
    const struct {
        unsigned mask;
        std::vector<std::vector<double>> calls;
    } cases[] = {
        {0x5, {{double(rglgl::COLOR_BUFFER_BIT | rglgl::STENCIL_BUFFER_BIT)}}},
        {0x2, {{double(rglgl::DEPTH_BUFFER_BIT)}}},
        {0xF, {{double(0x4000 | 0x100 | 0x400 | 0x200)}}},
        {0x100, {}},
        {0x0, {}},
    };
    for (const auto& c : cases) {
        RglRecording::Log().clear();
        rglClearBuffers(c.mask);
        EXPECT_EQ(CallsOf("glClear"), c.calls) << c.mask;
    }
}

TEST_F(RglCache, AnEndedFrameIsShownByTheNextBeginAndDisplayEmptiesTheErrorText)
{
    rglEndFrame();
    rglBeginFrame();
    // Ending a frame only marks it as finished; the swap happens at the following begin. The
    // second begin finds no finished frame and does not swap again.
    EXPECT_EQ(CallsOf("wglSwapBuffers").size(), 1u);
    EXPECT_EQ(CallsOf("glFlush").size(), 1u);
    rglBeginFrame();
    EXPECT_EQ(CallsOf("wglSwapBuffers").size(), 1u);
    // No program is bound: the program targets are never enabled.
    EXPECT_TRUE(CallsOf("glEnable").empty());
    EXPECT_TRUE(CallsOf("glBegin").empty());
    rglSetError("somewhere", "something");
    rglDisplayFrame();
    // rglDisplayFrame swaps at once and does not wait for a begin, although no frame was ended
    // since the last swap.
    EXPECT_EQ(CallsOf("wglSwapBuffers").size(), 2u);
    EXPECT_EQ(TakeError(), "");
    // With a vertex program bound, the warm-up draws with it.
    rglBindProgram(vertexProgram, 5);
    RglRecording::Log().clear();
    rglBeginFrame();
    EXPECT_EQ(CallsOf("glEnable"), (std::vector<std::vector<double>>{{double(rglgl::VERTEX_PROGRAM_ARB)}}));
    // The warm-up is a single triangle, and the program target is enabled only around it, so it
    // does not stay on for the frame's own drawing.
    EXPECT_EQ(CallsOf("glVertex3f").size(), 3u);
    EXPECT_EQ(CallsOf("glDisable"), (std::vector<std::vector<double>>{{double(rglgl::VERTEX_PROGRAM_ARB)}}));
}

TEST_F(RglCache, TheDumpOfTheDefaultStateIsTheFixture)
{
    const std::string text = DumpText("default");
    std::istringstream lines(text);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(header, ">>>>>>>> State Dump 'default' >>>>>>>>");
    EXPECT_EQ(first, "clearColour (0 0 0 1)");
    EXPECT_NE(text.find("\ndepthFunc : lessEqualFunc\n"), std::string::npos);
    EXPECT_EQ(text, QvTest::ReadFile(RGL_FIXTURES "/DefaultStateDump.txt"));

    const std::string unnamed = DumpText(nullptr);
    // The closing line without a name is 29 characters long including its line break, so finding
    // it that far from the end shows that nothing is written after it.
    EXPECT_EQ(unnamed.rfind("<<<<<<<< State Dump <<<<<<<<\n"), unnamed.size() - 29);
    // A null file must simply be accepted; there is nothing to compare, and the test passes if the
    // call returns.
    rglDumpState("nothing", nullptr);
}

// ---- The driver script ---------------------------------------------------------------------------

std::vector<std::string>& Traces()
{
    // The output handler is a plain function and cannot carry a pointer to the test, so the lines
    // are shared through this one list. It has to be cleared before each check that looks for new
    // lines.
    static std::vector<std::string> traces;
    return traces;
}

// One message arrives in several pieces, some of which may be null. They are joined into one line
// so that a search also finds text that spans two pieces.
void KeepTrace(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Traces().push_back(line);
}

// Runs the driver script from a temporary folder that the alias "bin" points to. The driver
// strings, feature flags and native flags are set to fixed values first, so a change seen after a
// run comes from the script.
class RglDriverScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string windows = m_dir.Path() + "/bin";
        QvTest::MakeFolders(windows);
        // The file layer is given a Windows-style path, so the slashes are turned round and the
        // folder ends in a backslash.
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePathHD* source = FilePathHD::Create((windows + "\\").c_str(), SM_Read);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("bin", "test bin", 100, source));
        rglStrVendor = "Mesa/X.org";
        rglStrRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
        rglStrVersion = "4.5 (Compatibility Profile) Mesa 22.3.6";
        rglStrExtensions = "GL_ARB_multitexture GL_ARB_fragment_program GL_ARB_shadow";
        rglStrExtensionsSystem = "WGL_ARB_pbuffer WGL_ARB_render_texture WGL_NV_render_depth_texture";
        Detect(4.5f, rglStrExtensions, "", 32, rglStrExtensionsSystem);
        // With every feature marked as native, one that reads as emulated later was marked so by
        // the script.
        for (bool& native : rglNotEmulated)
            native = true;
        Traces().clear();
        dbOutputHandlerAdd(KeepTrace);
    }
    void TearDown() override
    {
        // The handler and the alias outlive the test unless they are removed, and the alias must
        // go before the temporary folder it points to.
        dbOutputHandlerRmv(KeepTrace);
        FilePath::RemoveAlias("bin", "test bin");
    }
    // Replaces the script on disk. Nothing runs until rglRunDriverConfig is called, so a test can
    // write and run several in turn.
    void Script(const std::string& text) { QvTest::WriteFile(m_dir / "bin/driverConfig.lua", text); }
    bool Traced(const std::string& part) const
    {
        for (const std::string& line : Traces())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    QvTest::TempDir m_dir;
};

// After the script's body, both functions are called by name, and a missing one is traced as an
// error. Empty bodies return nothing, which leaves a driver name set by the script in place.
const char kBothFunctions[] = "function GetAssumedLatestDll() end\nfunction GetAssumedLatestDllVersion() end\n";

TEST_F(RglDriverScript, TheScriptAsksTheDriverAndSwitchesFlags)
{
    Script(std::string("GL_setAssumedDriverDLL(GL_isVendor(\"mesa\") .. \",\" .. GL_isVendor(\"MESA\") .. \",\" ..\n"
                       "  GL_isRenderer(\"llvmpipe\") .. \",\" .. GL_haveExtension(\"WGL_ARB_pbuffer\") .. \",\" ..\n"
                       "  GL_haveExtension(\"GL_ARB_multi\") .. \",\" .. GL_getOpenGLVersion())\n"
                       "GL_setEmulated(eCanCubeMap, 1)\n"
                       "GL_setCan(eCanPbuffer, 0)\n") +
           kBothFunctions);
    // Capability 33 depends on the cube map flag that the script marks as emulated. Its usability
    // is noted first, because emulation must not change the answer when native support is not
    // asked for.
    const bool cubeBefore = rglCanUse(33, false);
    const bool shadow = rglCan[eCanShadowBuffer], toTexture = rglCan[eCanRenderToTexture],
               toDepth = rglCan[eCanRenderToDepthTexture];
    ASSERT_TRUE(shadow && toTexture && toDepth);
    rglRunDriverConfig();
    // The script joins its answers into the driver name, which carries them back to the test.
    // Vendor "Mesa/X.org" matches "mesa" but not "MESA", the WGL extension is found in the system
    // list, and "GL_ARB_multi" is no whole name.
    EXPECT_STREQ(rglDriverDLL, "1,0,1,1,0,4.5");
    EXPECT_TRUE(rglIsEmulated(33));
    EXPECT_EQ(rglCanUse(33, false), cubeBefore);
    EXPECT_FALSE(rglCan[eCanPbuffer]);
    // Clearing the pbuffer flag from the script touches that flag alone. The features built on it
    // stay on, unlike with the "nopbuffer" option during detection.
    EXPECT_EQ(rglCan[eCanShadowBuffer], shadow);
    EXPECT_EQ(rglCan[eCanRenderToTexture], toTexture);
    EXPECT_EQ(rglCan[eCanRenderToDepthTexture], toDepth);
    EXPECT_FALSE(Traced("error executing"));
}

TEST_F(RglDriverScript, TheStatusFlagsReportAWorkaroundUnlessItsMessageIsSuppressed)
{
    Script(std::string("GL_setAssumedDriverDLL(GL_workedAroundBadDriver() .. \"\")\n") + kBothFunctions);
    rglRunDriverConfig();
    EXPECT_TRUE(s_badDriversWorkedAround);
    // The suppress flag is global and may already be set by an earlier run, so the expected value
    // is taken from it instead of being fixed at true.
    EXPECT_EQ(rglWorkedAroundBadDrivers(), !suppressDriverMessage);
    Script(std::string("GL_suppressDriverError()\nGL_disabledEmulatedFeatures()\n") + kBothFunctions);
    rglRunDriverConfig();
    EXPECT_FALSE(rglWorkedAroundBadDrivers());
    EXPECT_TRUE(rglDisabledEmulatedFeatures());
}

TEST_F(RglDriverScript, BadScriptsAreTracedAndLeaveTheFlagsAsDetected)
{
    bool detected[eCanCount];
    // The flags as detected are kept for a byte comparison after each script, since none of these
    // scripts may change one.
    std::memcpy(detected, rglCan, sizeof detected);
    // An error in the body stops the script there: in the fourth row GL_setCan(48, 1) is refused,
    // so the line that would clear eCanPbuffer never runs. The two functions are still called
    // afterwards and, being undefined, add their own traces.
    const struct {
        const char* script;
        std::vector<std::string> traced;
        const char* alert;
    } cases[] = {
        {"function GetAssumedLatestDllVersion() end\n", {"error executing GetAssumedLatestDll() in driverConfig.lua"}, ""},
        {"function GetAssumedLatestDll() end\n",
         {"error executing GetAssumedLatestDllVersion() in driverConfig.lua"},
         ""},
        {"function GetAssumedLatestDll() local missing = nil\n missing() end\nfunction GetAssumedLatestDllVersion() end\n",
         {"error executing GetAssumedLatestDll() in driverConfig.lua"},
         ""},
        {"GL_setCan(48, 1)\nGL_setCan(eCanPbuffer, 0)\n",
         {"driverConfig.lua", "error executing GetAssumedLatestDll()"},
         "GL_setCan"},
        {"GL_setEmulated(-1, 1)\n", {"driverConfig.lua"}, "GL_setEmulated"},
        {"GL_setCan(eCanPbuffer)\n", {"driverConfig.lua"}, "GL_setCan"},
        {"this is not Lua", {"driverConfig.lua", "error executing GetAssumedLatestDllVersion()"}, ""},
    };
    for (const auto& c : cases) {
        Script(c.script);
        // Cleared for each script so that a line from an earlier one cannot satisfy the search.
        Traces().clear();
        rglRunDriverConfig();
        for (const std::string& part : c.traced)
            EXPECT_TRUE(Traced(part)) << c.script << " should trace " << part;
        // The script's Lua error names the function it called wrongly.
        if (c.alert[0] != '\0') {
            EXPECT_TRUE(Traced(std::string("LUA")) && Traced(c.alert)) << c.script;
        }
        EXPECT_EQ(std::memcmp(detected, rglCan, sizeof detected), 0) << c.script;
    }
    // No script at all.
    std::remove((m_dir / "bin/driverConfig.lua").c_str());
    Traces().clear();
    rglRunDriverConfig();
    // A missing file is traced by its name and otherwise leaves things as a faulty script does:
    // the detected flags stay.
    EXPECT_TRUE(Traced("driverConfig.lua"));
    EXPECT_EQ(std::memcmp(detected, rglCan, sizeof detected), 0);
}

TEST_F(RglDriverScript, AnAssumedDriverNameIsCutToItsBuffer)
{
    // The loop builds a name of 300 letters, longer than the buffer, which keeps the first 260
    // followed by the terminating zero.
    Script("local name = \"\"\nlocal i = 0\nwhile i < 300 do\n  name = name .. \"d\"\n  i = i + 1\nend\n"
           "GL_setAssumedDriverDLL(name)\n" +
           std::string(kBothFunctions));
    rglRunDriverConfig();
    EXPECT_EQ(std::strlen(rglDriverDLL), 260u);
    EXPECT_EQ(std::string(rglDriverDLL), std::string(260, 'd'));
}

}  // namespace
