// The sound parameter scripts: trees of scripts written by the tests under a disk alias, the
// levels from root.lua down, the clamps, the envelope and effects tables, the old format, the
// cache and its refresh, and scripts that do not run.
#include <gtest/gtest.h>

#include "src/Shared/Cross/seInterface2/SoundParamManager.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"

namespace {

// Each test gets a fresh folder, a "Data" alias onto it and a manager whose root is Data:Sound.
// The values in root.lua are the base that the tests expect wherever a script gives nothing
// itself.
class SoundParamTest : public LuaConfigTest::Fixture {
protected:
    void SetUp() override
    {
        LuaConfigTest::Fixture::SetUp();
        Alias("Data", m_dir / "data");
        // Written before SetRootPath, which fails when the folder has no root script. The five
        // entries fill the envelope's five points, with reverb, equalizer and duration given in
        // some of them only, so that tests can tell a value kept from the root from a default.
        Script("Sound/root.lua",
               "volume = 0.5\n"
               "maxPolyphony = 3\n"
               "envelope = {\n"
               "  {distance = 0, volume = 1, reverb = 0.1},\n"
               "  {distance = 10, volume = 0.9},\n"
               "  {distance = 20, volume = 0.8},\n"
               "  {distance = 30, volume = 0.7, equalizer = {2, 3}},\n"
               "  {distance = 40, volume = 0.6, duration = 7},\n"
               "}\n");
        SoundParamManager::Initialize();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // root.
        ASSERT_TRUE(SoundParamManager::Instance()->SetRootPath("Data:Sound"));
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the manager goes first, while the base fixture it was
        // started on is still up.
        SoundParamManager::Shutdown();
        LuaConfigTest::Fixture::TearDown();
    }
    // Writes a script below the folder that "Data:" stands for, making its folders first. Writing
    // the same path again changes the file, but not what the manager has already cached for it.
    void Script(const std::string& path, const std::string& text)
    {
        const std::string full = m_dir / ("data/" + path);
        QvTest::MakeFolders(full.substr(0, full.find_last_of('/')));
        QvTest::WriteFile(full, text);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the caller gets whatever is in params, so its own checks may fail as well.
    SoundParams Params(const char* path)
    {
        SoundParams params;
        EXPECT_TRUE(Manager().GetParams(path, false, params)) << path;
        return params;
    }
    SoundParamManager& Manager() { return *SoundParamManager::Instance(); }

    // Outlives TearDown, as members are destroyed with the fixture, so the scripts are still there
    // while the manager shuts down.
    QvTest::TempDir m_dir;
};

TEST_F(SoundParamTest, LaterLevelsReplaceOnlyTheKeysTheyGive)
{
    // A script with its folder's name holds for the whole folder; the next two belong to single
    // sounds.
    Script("Sound/Fx/Fx.lua", "volume = 0.8\n");
    Script("Sound/Fx/Boom.lua", "frequency = 22000\n");
    Script("Sound/Fx/Deep/Quiet.lua", "volume = 0.2\n");
    const SoundParams boom = Params("Data:Sound/Fx/Boom.wav");
    EXPECT_FLOAT_EQ(boom.volume, 0.8f);       // the folder's
    EXPECT_EQ(boom.frequency, 22000);          // its own
    EXPECT_EQ(boom.maxPolyphony, 3);           // the root's
    EXPECT_EQ(boom.loopEnd, -1);               // the default
    // A folder without a script of its own passes its parent's values down.
    EXPECT_FLOAT_EQ(Params("Data:Sound/Fx/Deep/Other.wav").volume, 0.8f);
    EXPECT_FLOAT_EQ(Params("Data:Sound/Fx/Deep/Quiet.wav").volume, 0.2f);
    EXPECT_FLOAT_EQ(Params("Data:Sound/Top.wav").volume, 0.5f);

    SoundParamManager::SoundInfo info;
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Fx/Deep/Other.wav", false, info));
    // Values were found, but all of them came from levels above; the flag speaks of the sound's
    // own script only.
    EXPECT_FALSE(info.hasOwnScript);
    SoundParamManager::SoundInfo own;
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Fx/Boom.wav", false, own));
    EXPECT_TRUE(own.hasOwnScript);
    // Given takes a key's number: 4 is the frequency here and 2 the volume. Boom.lua sets just the
    // frequency.
    EXPECT_TRUE(own.Given(4));
    EXPECT_FALSE(own.Given(2)) << "the folder gave the volume, not the sound's own script";
}

TEST_F(SoundParamTest, PathsCompareWithoutCaseAndWithEitherSlash)
{
    Script("Sound/Fx/Boom.lua", "frequency = 22000\n");
    EXPECT_EQ(Params("data:SOUND\\fx\\BOOM.wav").frequency, 22000);
    EXPECT_EQ(Params("Data:Sound/Fx/Boom.wav").frequency, 22000);
    // Taken after two spellings of the path have been asked for, so a third one must find the
    // existing entry.
    const size_t cached = Manager().CacheSize();
    Params("DATA:sound/FX/boom.WAV");
    EXPECT_EQ(Manager().CacheSize(), cached) << "one entry per path whatever its spelling";

    // Besides equality the order counts: a path that is the start of another sorts before it, and
    // "a/c" comes after "a\\b" because the two slashes are equal and c is greater than b.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"a/b", "A\\B", 0}, {"a", "ab", -1}, {"ab", "a", 1}, {"a/c", "a\\b", 1}, {"", "", 0}};
    for (const Case& c : cases) {
        const int r = SoundParamManager::Data::pathCmp(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only the sign of pathCmp is expected and not its
        // size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST_F(SoundParamTest, PathsOutsideTheRootHaveNone)
{
    // This folder has a working script, so its sound is refused for lying outside Data:Sound and
    // not for want of values.
    Script("Other/Other.lua", "volume = 0.3\n");
    SoundParams params;
    for (const char* path : {"Data:Other/x.wav", "Data:x.wav", "x.wav", "", "Elsewhere:Sound/x.wav"})
        EXPECT_FALSE(Manager().GetParams(path, false, params)) << path;
}

TEST_F(SoundParamTest, ValuesAreClampedIntoTheirRanges)
{
    // Some keys have a special value that escapes the clamp. A volume of 0 stays 0 while 0.001
    // rises to 0.01; loopEnd keeps -1 but turns -5 into 0; volumeRand keeps -1 but lifts 0 to
    // 0.01. A loopCount of 0.5 becomes 1, so it does not turn into the 0 of SV_LoopForever.
    struct Case {
        const char* line;
        // Returns a double whatever the field's type. A float is widened on the way, which is why
        // expected values such as 0.01f are written as floats: the double 0.01 would not compare
        // equal.
        std::function<double(const SoundParams&)> field;
        double expected;
    } cases[] = {
        {"volume = 5", [](auto& p) { return p.volume; }, 1},
        {"volume = 0.001", [](auto& p) { return p.volume; }, 0.01f},
        {"volume = 0", [](auto& p) { return p.volume; }, 0},
        {"volumeRand = 0", [](auto& p) { return p.volumeRand; }, 0.01f},
        {"volumeRand = -1", [](auto& p) { return p.volumeRand; }, -1},
        {"maxPolyphony = 0", [](auto& p) { return p.maxPolyphony; }, 0},
        {"maxPolyphony = 20", [](auto& p) { return p.maxPolyphony; }, 10},
        {"loopEnd = -1", [](auto& p) { return p.loopEnd; }, -1},
        {"loopEnd = -5", [](auto& p) { return p.loopEnd; }, 0},
        {"frequency = 11025.7", [](auto& p) { return p.frequency; }, 11025},
        {"frequency = SV_FreqFromSource", [](auto& p) { return p.frequency; }, -1},
        {"priority = 0.5", [](auto& p) { return p.priority; }, 1},
        {"compression = 9", [](auto& p) { return p.compression; }, 6},
        {"type3D = S3_Cardiod", [](auto& p) { return p.type3D; }, 2},
        {"loopCount = SV_LoopForever", [](auto& p) { return p.loopCount; }, 0},
        {"loopCount = 0.5", [](auto& p) { return p.loopCount; }, 1},
        {"coneMax = 400", [](auto& p) { return p.coneMax; }, 360},
        {"silenceBreak = 0.25", [](auto& p) { return p.silenceBreak; }, 0.25f},
        {"volume = 'loud'", [](auto& p) { return p.volume; }, 0.5f},  // the wrong type is ignored
        {"patch = PT_StreamPlayList", [](auto& p) { return p.patch; }, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, because values are cached per path and a reused name would
        // return the first case's. The folder has no script of its own, so what a line does not
        // set comes from the root, such as the volume of 0.5 left by 'loud'.
        const std::string name = "Sound/Clamp/c" + std::to_string(n++);
        Script(name + ".lua", std::string(c.line) + "\n");
        EXPECT_DOUBLE_EQ(c.field(Params(("Data:" + name + ".wav").c_str())), c.expected) << c.line;
    }
}

TEST_F(SoundParamTest, AnEnvelopeOfThreeEntriesReplacesPointsZeroToTwo)
{
    Script("Sound/Env.lua",
           "envelope = {{distance = 5, volume = 0.5}, {distance = 6, volume = 0.4, reverb = 0.3},"
           " {distance = 7, volume = 0.3, equalizer = {0.5}}}\n");
    const SoundParams p = Params("Data:Sound/Env.wav");
    EXPECT_FLOAT_EQ(p.envelope[0].distance, 5);
    // The root's first point has a reverb of 0.1. It is gone, so an entry replaces its point as a
    // whole and does not merge with it.
    EXPECT_FLOAT_EQ(p.envelope[0].reverb, 0) << "an entry starts from the point defaults";
    EXPECT_FLOAT_EQ(p.envelope[1].reverb, 0.3f);
    EXPECT_FLOAT_EQ(p.envelope[2].equalizer[0], 0.5f);
    // The entry gives one equalizer value; the places after it take the default of 1.
    EXPECT_FLOAT_EQ(p.envelope[2].equalizer[1], 1);
    EXPECT_FLOAT_EQ(p.envelope[3].distance, 30) << "kept from the root";
    EXPECT_FLOAT_EQ(p.envelope[3].equalizer[1], 3);
    EXPECT_EQ(p.envelope[4].duration, 7);

    // A malformed entry ends the reading: the points before it stay, the key is not given, and
    // the keys after it are still read.
    Script("Sound/Bad.lua",
           "envelope = {{distance = 1, volume = 0.1}, {volume = 0.2}, {distance = 3, volume = 0.3}}\n"
           "silenceBreak = 2\n");
    SoundParamManager::SoundInfo info;
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Bad.wav", false, info));
    EXPECT_FLOAT_EQ(info.params.envelope[0].distance, 1);
    // The second entry has no distance, so point 1 keeps the root's 10. The third entry is well
    // formed, but comes after the bad one and is not read, so point 2 keeps 20.
    EXPECT_FLOAT_EQ(info.params.envelope[1].distance, 10);
    EXPECT_FLOAT_EQ(info.params.envelope[2].distance, 20);
    // Key 19 is the envelope. It does not count as given, although point 0 has already been
    // changed.
    EXPECT_FALSE(info.Given(19));
    EXPECT_FLOAT_EQ(info.params.silenceBreak, 2);

    Script("Sound/Six.lua",
           "envelope = {{distance = 1, volume = 1}, {distance = 2, volume = 1}, {distance = 3, volume = 1},"
           " {distance = 4, volume = 1}, {distance = 5, volume = 1}, {distance = 6, volume = 1}}\n");
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Six.wav", false, info));
    EXPECT_FALSE(info.Given(19)) << "a sixth entry";
    // The five entries that fit are stored before the sixth spoils the key, so the last point
    // holds 5 and not the root's 40.
    EXPECT_FLOAT_EQ(info.params.envelope[4].distance, 5);
}

TEST_F(SoundParamTest, AnEffectsTableWithoutDurationKeepsTheFieldsBeforeIt)
{
    // The fields that are read ahead of duration. The folder's script uses them as they are; the
    // sound's script cuts them off at scaleLevel and goes on with other values, so that its own
    // fields can be told from inherited ones.
    const std::string before =
        "filterMinFreq = 100, filterMaxFreq = 200, toneMinFreq = 1, toneMaxFreq = 2, toneDuration = 3,"
        " toneMute = 4, toneCount = 5, breakMaxRate = 6, breakMaxDur = 7, noiseMaxRate = 8, noiseMaxDur = 9,"
        " scaleLevel = 0.5, noiseLevel = 0.25, toneLevel = 0.125, limiterLevel = 0.75, pitchShift = 2,"
        " distance = 50, volume = 0.5, reverb = 0.5";
    Script("Sound/Fx/Fx.lua", "effects = {" + before + ", duration = 11, equalizer = {4}}\n");
    Script("Sound/Fx/NoDuration.lua", "effects = {" + before.substr(0, before.find(", scaleLevel")) +
                                          ", scaleLevel = 0.9, noiseLevel = 0, toneLevel = 0, limiterLevel = 1,"
                                          " pitchShift = 1, distance = 0, volume = 1, reverb = 0.9, equalizer = {7}}\n");
    const SoundParams folder = Params("Data:Sound/Fx/Other.wav");
    EXPECT_EQ(folder.effects.duration, 11);
    EXPECT_TRUE(folder.effects.EffectsAreValid());
    SoundParamManager::SoundInfo info;
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Fx/NoDuration.wav", false, info));
    // Read ahead of the missing duration, so the sound's 0.9 replaces the folder's 0.5.
    EXPECT_FLOAT_EQ(info.params.effects.scaleLevel, 0.9f);
    EXPECT_FLOAT_EQ(info.params.effects.reverb, 0.9f);
    EXPECT_EQ(info.params.effects.duration, 11) << "inherited";
    // The script does give an equalizer of 7, but that is read after duration, where the reading
    // has stopped. The folder's 4 remains.
    EXPECT_FLOAT_EQ(info.params.effects.equalizer[0], 4) << "inherited";
    // Key 20 is the effects table: as with a broken envelope, values are taken over but the key
    // does not count as given.
    EXPECT_FALSE(info.Given(20));
    // Untouched defaults do not pass as valid effects, so the folder's check above passes because
    // of its script.
    EXPECT_FALSE(SoundParams().effects.EffectsAreValid());
}

TEST_F(SoundParamTest, OldFormatReverbGoesIntoEveryPoint)
{
    // No version key means the old format, in which reverb stands at the top level and is not part
    // of an envelope point.
    Script("Sound/Old.lua", "reverb = 0.5\n");
    Script("Sound/Same.lua", "version = 1\nreverb = 0.1\n");  // already the root's first point
    // From the same line as in Old.lua but with version 2, the top-level reverb has no effect.
    Script("Sound/New.lua", "version = 2\nreverb = 0.5\n");
    Script("Sound/Eq.lua", "equalizer = {0.25, 0.5}\n");
    SoundParamManager::SoundInfo old, same, current, eq;
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Old.wav", false, old));
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Same.wav", false, same));
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/New.wav", false, current));
    ASSERT_TRUE(Manager().GetInfo("Data:Sound/Eq.wav", false, eq));
    // The root's points have a reverb of 0.1 or the default 0, so 0.5 in each shows that none was
    // left out.
    for (const SoundParams::EnvelopePoint& point : old.params.envelope)
        EXPECT_FLOAT_EQ(point.reverb, 0.5f);
    // The old key is turned into envelope values, so it is the envelope's key, 19, that counts as
    // given.
    EXPECT_TRUE(old.Given(19));
    EXPECT_FALSE(same.Given(19)) << "unchanged: not marked";
    EXPECT_FLOAT_EQ(current.params.envelope[2].reverb, 0);
    EXPECT_FALSE(current.Given(19));
    EXPECT_FLOAT_EQ(eq.params.envelope[4].equalizer[1], 0.5f);
    // The root gives this point an equalizer of {2, 3}. Only two values are given here too, so the
    // third stays at 1.
    EXPECT_FLOAT_EQ(eq.params.envelope[3].equalizer[2], 1);
    EXPECT_TRUE(eq.Given(19));
}

TEST_F(SoundParamTest, CachedPerPathAndRefreshKeepsOnlyTheRoot)
{
    Script("Sound/Fx/Boom.lua", "frequency = 1000\n");
    EXPECT_EQ(Params("Data:Sound/Fx/Boom.wav").frequency, 1000);
    Script("Sound/Fx/Boom.lua", "frequency = 2000\n");
    // Changed together with Boom.lua, so that the reads below show which of the two files is read
    // again after Refresh.
    Script("Sound/root.lua", "volume = 0.9\n");
    EXPECT_EQ(Params("Data:Sound/Fx/Boom.wav").frequency, 1000) << "cached";
    Manager().Refresh();
    EXPECT_EQ(Manager().CacheSize(), 1u);
    const SoundParams after = Params("Data:Sound/Fx/Boom.wav");
    EXPECT_EQ(after.frequency, 2000);
    // root.lua now says 0.9, but Refresh does not read it again; a changed root script is not
    // picked up this way.
    EXPECT_FLOAT_EQ(after.volume, 0.5f) << "the root's entry is kept";
}

TEST_F(SoundParamTest, AScriptThatDoesNotRunIsLoggedAndItsLevelSkipped)
{
    // The doubled equals sign is a syntax error, so nothing in this script runs.
    Script("Sound/Fx/Fx.lua", "volume = = 0.3\n");
    Script("Sound/Fx/Boom.lua", "frequency = 3000\n");
    const SoundParams p = Params("Data:Sound/Fx/Boom.wav");
    // The folder's level drops out and the root's 0.5 shows through. The sound's own script after
    // it is still applied.
    EXPECT_FLOAT_EQ(p.volume, 0.5f);
    EXPECT_EQ(p.frequency, 3000);
    // The log names the script by its alias path. At least one line is asked for, not an exact
    // number.
    EXPECT_GE(TraceCount("Data:Sound/Fx/Fx.lua"), 1);
}

TEST_F(SoundParamTest, RootPathNeedsTheFolderAndItsRootScript)
{
    // Exists but holds no root.lua, so the two calls below fail for different reasons: no folder,
    // and no script in it.
    QvTest::MakeFolders(m_dir / "data/Empty");
    EXPECT_FALSE(Manager().SetRootPath("Data:Missing"));
    EXPECT_FALSE(Manager().SetRootPath("Data:Empty"));
    EXPECT_EQ(Manager().RootPath(), "Data:Sound") << "a failed call changes nothing";
    // The old root is not only still named but still gives its values.
    EXPECT_FLOAT_EQ(Params("Data:Sound/x.wav").volume, 0.5f);
}

TEST_F(SoundParamTest, ScriptNames)
{
    // The root folder's script is root.lua, and the root is recognised without regard to case; any
    // other folder's script repeats the folder's name. The path keeps its spelling and slashes,
    // and the part added is joined with "/". For a sound the extension is replaced, or ".lua"
    // appended when there is none; the dot in the folder "v1.0" must not be taken for the start of
    // an extension.
    struct Case {
        const char* path;
        bool folder;
        const char* script;
    } cases[] = {
        {"Data:Sound", true, "Data:Sound/root.lua"},
        {"data:sound", true, "data:sound/root.lua"},
        {"Data:Sound/Fx", true, "Data:Sound/Fx/Fx.lua"},
        {"Data:Sound\\Fx\\Deep", true, "Data:Sound\\Fx\\Deep/Deep.lua"},
        {"Data:Sound/Fx/Boom.wav", false, "Data:Sound/Fx/Boom.lua"},
        {"Data:Sound/Fx/Boom", false, "Data:Sound/Fx/Boom.lua"},
        {"Data:Sound/v1.0/Boom", false, "Data:Sound/v1.0/Boom.lua"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Manager().getParamsFilename(c.path, c.folder), c.script) << c.path;
}

}  // namespace
