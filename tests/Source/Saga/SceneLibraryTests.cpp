// The scene libraries through a script state over a SimKit world: fog colours cut above 1 only,
// fog types and interpolated parameters by name, lights with halved script colours and their
// ambient rules, glare and lighting mode limited, the speech subtitle path, the level's music
// recorded and played, effect numbers of the game's table (1, 2, ... never reused, 0 for none) and
// the effects' refusals traced on "Campaign".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/RenderLighting.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Saga/Graphics/LuaScene.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The list is a function-local static, so it outlives each fixture: the constructor must clear it,
// or a line traced by an earlier test could satisfy a later one.
std::vector<std::string>& SceneLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// Joins the pieces of one output call into a single line, so a search can match text that spans
// pieces. A null piece counts as empty text.
void SceneCapture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    SceneLines().push_back(line);
}

// Substring search over everything captured since the fixture's constructor cleared the list, so a
// line from an earlier step of the same test also matches.
bool SceneTraced(const std::string& part)
{
    for (const std::string& line : SceneLines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// A script state with the level's scene libraries.
class SceneLibraries : public ::testing::Test {
protected:
    // The capture goes in first so that output from the registrations and startups is kept too.
    // The EnsureRegistered calls come before the loop, which asks for the libraries by name.
    SceneLibraries() : state("scene")
    {
        dbOutputHandlerAdd(&SceneCapture);
        SceneLines().clear();
        LuaScene::EnsureRegistered();
        LuaFXLib::EnsureRegistered();
        for (const char* library : {"luafog", "lualight", "luashadow", "luasound", "luafx"})
            EXPECT_TRUE(state.RegisterLibrary(library)) << library;
        FogManager::startup();
        LightManager::startup();
        EXPECT_TRUE(LuaFXStartup());
    }
    // Undoes the constructor in the body, while the members still live: the state is there for the
    // deregistering and the world for the managers' shutdown. The capture goes last, so shutdown
    // output is still recorded.
    ~SceneLibraries() override
    {
        LuaFXShutdown();
        LightManager::shutdown();
        FogManager::shutdown();
        for (const char* library : {"luafog", "lualight", "luashadow", "luasound", "luafx"})
            state.DeRegisterLibrary(library);
        dbOutputHandlerRmv(&SceneCapture);
    }
    bool run(const std::string& text) { return state.RunString(text.c_str(), false); }
    // Passes the result through the script global r, overwriting what was there. The start value
    // -12345 keeps a read that sets nothing from passing as an expected 0.
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(run("r = " + expression)) << expression;
        double value = -12345;
        state.GetDouble("r", value);
        return value;
    }
    static void ExpectColour(const vector4& got, const vector4& want)
    {
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_FLOAT_EQ(got.z, want.z);
        EXPECT_FLOAT_EQ(got.w, want.w);
    }

    // Declaration order matters: the view is built before the world and the state last, and they
    // are destroyed in reverse.
    SimKit::WithView view;
    SimKit::World world;
    LuaConfig state;
};

TEST_F(SceneLibraries, FogColoursAreCutAboveOneOnly)
{
    // 2 is cut to 1, while -1 comes through unchanged, as there is no lower limit.
    ASSERT_TRUE(run("fogSetColour(2, 0.5, -1, 1)"));
    ExpectColour(FogManager::i()->colour(), vector4(1.0f, 0.5f, -1.0f, 1.0f));
    ASSERT_TRUE(run("fogSetColour(0.25, 7, 0, 3)"));
    ExpectColour(FogManager::i()->colour(), vector4(0.25f, 1.0f, 0.0f, 1.0f));
}

TEST_F(SceneLibraries, LightsTakeHalfTheScriptColour)
{
    // The blue of 2 ends as 1, so it is halved without being cut to 1 first, which would give 0.5.
    // The fourth component stays 1 and is not halved.
    ASSERT_TRUE(run("createDirLight('sun', {0, 0, 1}, {1, 0.5, 2})"));
    ASSERT_TRUE(run("createAmbientLight('sky', {0.4, 0.2, 1})"));
    LightHandle handle;
    ASSERT_TRUE(LightManager::i()->findNamedLight("sun", handle));
    // This pointer is read again after setLightColour below, so the test relies on the light being
    // changed in place.
    const Light* sun = handle.getLightPtr();
    EXPECT_EQ(sun->type, Light::Directional);
    ExpectColour(sun->diffuse, vector4(0.5f, 0.25f, 1.0f, 1.0f));
    ExpectColour(sun->specular, vector4(0.5f, 0.25f, 1.0f, 1.0f));
    ASSERT_TRUE(LightManager::i()->findNamedLight("sky", handle));
    const Light* sky = handle.getLightPtr();
    EXPECT_EQ(sky->type, Light::Ambient);
    ExpectColour(sky->diffuse, vector4(0.2f, 0.1f, 0.5f, 1.0f));
    ExpectColour(sky->specular, vector4(0.0f, 0.0f, 0.0f, 1.0f));

    ASSERT_TRUE(run("setLightColour('sun', {0.2, 0.2, 0.2}) setLightSpecular('sky', {1, 1, 1})"));
    ExpectColour(sun->diffuse, vector4(0.1f, 0.1f, 0.1f, 1.0f));
    // An ambient light has no specular colour.
    ExpectColour(sky->specular, vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // Setting a colour on an unknown name neither fails the script nor creates a light.
    const uint32_t lights = LightManager::i()->lightCount();
    ASSERT_TRUE(run("setLightColour('nobody', {1, 1, 1}) setLightSpecular('nobody', {1, 1, 1})"));
    EXPECT_EQ(LightManager::i()->lightCount(), lights);
}

TEST_F(SceneLibraries, GlareAndLightingModeAreLimited)
{
    // A value of -1 marks the setting a row does not check. It cannot clash with an expected
    // result, since both settings are limited to 0 or more.
    struct Row {
        const char* call;
        float glare;
        int lighting;
    };
    const Row rows[] = {
        {"setUseLighting(5)", -1, 2},        {"setUseLighting(-3)", -1, 0}, {"setUseLighting(1)", -1, 1},
        {"setGlareIntensity(1.5)", 1.0f, -1}, {"setGlareIntensity(-2)", 0.0f, -1}, {"setGlareIntensity(0.25)", 0.25f, -1},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(run(row.call)) << row.call;
        if (row.glare >= 0) {
            EXPECT_FLOAT_EQ(g_grGlareIntensity, row.glare) << row.call;
        }
        if (row.lighting >= 0) {
            EXPECT_EQ(g_grUseLighting, row.lighting) << row.call;
        }
    }
}

TEST_F(SceneLibraries, SpeechPathsAndTheLevelsMusic)
{
    // What the universe records reaches the sound manager: a subtitled speech line plays from it.
    struct Row {
        const char* path;
        const char* played;
    };
    // The prefix is matched in either case and replaced by the speech folder, while the rest keeps
    // its case. A path without it is used as given. The line's name is appended directly, so each
    // path brings its own closing slash.
    const Row rows[] = {
        {"SPEECH:x/", "Data:Sound/Speech/x/line"},
        {"speech:Mission/M01/", "Data:Sound/Speech/Mission/M01/line"},
        {"Data:Other/", "Data:Other/line"},
    };
    ASSERT_NE(SoundManager::i(), nullptr);
    for (const Row& row : rows) {
        ASSERT_TRUE(run(std::string("Sound_SpeechSubtitlePath('") + row.path + "')"));
        SoundManager::i()->SpeechPlaySubtitled("line", nullptr);
        const std::vector<std::string>& made = QvTest::AnyPatchSounds::Current()->PatchesMade();
        EXPECT_NE(std::find(made.begin(), made.end(), row.played), made.end()) << row.path;
    }
    // Taken before the music call and searched after it: this works because the reference sees
    // patches added later.
    const std::vector<std::string>& made = QvTest::AnyPatchSounds::Current()->PatchesMade();
    ASSERT_TRUE(run("setDefaultMusic('Data:Sound/Music/Ambient/demo')"));
    EXPECT_NE(std::find(made.begin(), made.end(), "Data:Sound/Music/Ambient/demo"), made.end());
    EXPECT_EQ(eval("MUS_Battle"), 2);
    ASSERT_TRUE(run("Sound_SFXPlay3D('Data:Sound/SFX/boom', 'nowhere')"));
    EXPECT_TRUE(SceneTraced("Sound_SFXPlay3D: could not find volume (nowhere)"));
}

TEST_F(SceneLibraries, EffectNumbersRunFromOneAndAreNeverReused)
{
    LuaFXHandles* table = LuaFXHandles::i();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(LuaFXStartup()) << "one table per game";
    // Only the addresses of these blocks matter, as distinct pointers for made-up handles. The
    // index also goes into the upper 16 bits, so handle(1) carries 0x000100DE.
    int blocks[3] = {};
    const auto handle = [&](int i) { return FXManager::Handle{&blocks[i], 0xDEu | (static_cast<uint32_t>(i) << 16)}; };
    // The invalid handle between the two valid ones takes no number, so handle(1) gets 2 and not
    // 3. Mapping handle(0) again gives a new number, 3, instead of its earlier 1.
    EXPECT_EQ(table->MapHandle(handle(0)), 1);
    EXPECT_EQ(table->MapHandle(FXManager::InvalidHandle), 0) << "a failed effect uses no number";
    EXPECT_EQ(table->MapHandle(handle(1)), 2);
    EXPECT_EQ(table->MapHandle(handle(0)), 3) << "numbers are never reused";
    EXPECT_TRUE(table->Find(2) == handle(1));
    // Numbers 1 to 3 are in use here, so 0, 4 and -1 probe both sides of the range.
    EXPECT_FALSE(table->Find(0).isValid());
    EXPECT_FALSE(table->Find(4).isValid());
    EXPECT_FALSE(table->Find(-1).isValid());
    // Stopping a number that stands for no effect leaves the script running.
    ASSERT_TRUE(run("FX_StopEffect(0) FX_StopEffect(99)"));

    struct Row {
        const char* call;
        const char* line;
    };
    const Row rows[] = {
        {"FX_PlayEffect('spark', 'nowhere', 1)", "FX_PlayEffect: could not find object to spawn effect from (nowhere)"},
        {"FX_PlayEffectBetweenPoints('beam', 'nowhere', 'here', 1)",
         "FX_PlayEffectBetweenPoints: could not find object to spawn effect from (nowhere)"},
        {"FX_PlayEffectOnBackgroundVolume('glow', 'nowhere', 1)",
         "FX_PlayEffectOnBackgroundVolume: could not find object to spawn effect from (nowhere)"},
    };
    // A refused effect answers 0 to the script instead of raising an error, which eval would
    // report. Each expected line starts with its own function's name, so an earlier row's trace
    // cannot satisfy a later one.
    for (const Row& row : rows) {
        EXPECT_EQ(eval(row.call), 0) << row.call;
        EXPECT_TRUE(SceneTraced(row.line)) << row.call;
    }
    ASSERT_TRUE(run("FX_StartEvent('nogroup', 'burn')"));
    EXPECT_TRUE(SceneTraced("FX_StartEvent: could not find entgroup (nogroup)"));
}

}  // namespace
