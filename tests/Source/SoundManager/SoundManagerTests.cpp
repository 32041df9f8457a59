// The game sound manager over the engine on the recording device rows: start-up and its scripts,
// the callback table, the game's patches and samples, emitters and the listener, the speech
// queue and music, with the sound timer moved by the test.
#include <cfloat>
#include <cstdio>
#include <cctype>
#include <cstring>

#include "Source/SoundManager/QV2Patch.h"
#include "Source/SoundManager/SoundEntity.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Source/SoundManager/SoundManagerTestSupport.h"

namespace {

using SoundManagerTest::Clock;
using SoundManagerTest::Fixture;

// Both helpers dereference the engine's instance, so a test may call them only after Start().
seInterfaceFunc& Functions() { return *seInterface::s_instance->Functions(); }
seInterface& Engine() { return *seInterface::s_instance; }

// ---- Start-up, scripts, callback table --------------------------------------------------------------

using ManagerTest = Fixture;

TEST_F(ManagerTest, StartsTheFourDestinationsAndReadsItsConfiguration)
{
    Start();
    EXPECT_EQ(Manager().Destination(0), 0);
    EXPECT_EQ(Manager().Destination(1), 1);
    // The manager's numbers are not the engine's: 2 and 3 map to the engine's destinations 4 and
    // 5. The fixture's Device() relies on this split, asking destination 1 for row 1 and
    // destination 4 for row 2.
    EXPECT_EQ(Manager().Destination(2), 4);
    EXPECT_EQ(Manager().Destination(3), 5);
    ASSERT_NE(Engine().GetDestination(4), nullptr);
    EXPECT_EQ(Engine().GetDestination(4)->channelCount, 48);
    // Destination 0 gets its 8 channels from ChannelsSTRM in the driver settings, while the 3D
    // destination above has 48.
    EXPECT_EQ(Engine().GetDestination(0)->channelCount, 8);
    EXPECT_TRUE(Manager().IsActive());
    EXPECT_FLOAT_EQ(Manager().Tuning(1).volMax, 0.9f) << "records in the order the script lists them";
    EXPECT_FLOAT_EQ(Manager().Tuning(3).fadeTime, 1.0f);
    EXPECT_EQ(Manager().MaxAmbients(), 24);
}

TEST_F(ManagerTest, DriverSettingsClampTheEnvironmentAndNeedEveryKey)
{
    struct Case {
        const char* what;
        std::string text;
        bool read;
        int envType;
    };
    const std::string base = SoundManagerTest::kDriverSettings;
    // Builds one variant of the settings by replacing the first match. The text to replace must
    // occur in the base, since std::string::replace throws when find comes back empty-handed.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Environment types run from 0 to 25, and a value outside that range counts as 0 instead of
    // failing the read. A missing key does fail it. The type in the rows that are not read is a
    // filler and is not compared.
    const Case cases[] = {
        {"25 stays", base, true, 25},
        {"26 counts as 0", with("DefaultEnvType = 25", "DefaultEnvType = 26"), true, 0},
        {"negative counts as 0", with("DefaultEnvType = 25", "DefaultEnvType = -1"), true, 0},
        {"a reserve beyond its channels still reads", with("ResChanSTRM = 6", "ResChanSTRM = 20"), true, 25},
        {"a missing provider", with("ProviderSTRM = \"dxa streamer\"\n", ""), false, 0},
        {"a missing filter", with("DefaultFilter = \"none\"\n", ""), false, 0},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file. InitDriverSettings is static and reads it without a
        // running manager, so this test does not call Start().
        Script("soundscripts/Settings.lua", c.text);
        seDestModeInfo info;
        info.bitRate = 99;
        EXPECT_EQ(SoundManager::InitDriverSettings(&info, "Data:soundscripts\\Settings.lua"), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(info.defaultEnvType, c.envType) << c.what;
            EXPECT_EQ(info.sampleRate, 44100) << c.what;
        }
    }
    seDestModeInfo info;
    EXPECT_FALSE(SoundManager::InitDriverSettings(&info, "Data:soundscripts\\Missing.lua"));
    EXPECT_FALSE(SoundManager::InitDriverSettings(nullptr, "Data:soundscripts\\Settings.lua"));
}

TEST_F(ManagerTest, MissingRootAndConfigurationVariablesAreFatalLines)
{
    ExpectFatal();
    // The root script is removed after SetUp has written it and before Start() reads it. Neither
    // this nor the missing variable stops the manager: Start() asserts that Initialize still
    // answers true.
    std::remove((m_dir / "data/Sound/root.lua").c_str());
    std::string config = SoundManagerTest::kConfig;
    config.erase(config.find("MaxAmbients = 24\n"), std::strlen("MaxAmbients = 24\n"));
    Script("soundscripts/SoundConfig.lua", config);
    Start();
    EXPECT_TRUE(Reported("Unable to set sound root path, missing root.lua in Data:Sound")) << AllReports();
    EXPECT_TRUE(Reported("Variable MaxAmbients not found in Data:soundscripts\\SoundConfig.lua")) << AllReports();
    EXPECT_FALSE(Reported("Variable SpeechQueueTimeout not found")) << "only the missing key";
}

TEST_F(ManagerTest, NoSoundStartsTheNullDeviceInactive)
{
    // The switch must be set before Start(), which reads it. It is removed straight afterwards
    // because the command line is shared by the whole process and would silence the tests that
    // follow.
    CmdLine::Add("nosound", "");
    Start();
    CmdLine::Remove("nosound");
    EXPECT_FALSE(Manager().IsActive());
    EXPECT_EQ(Manager().Destination(1), -1) << "no device serves SENULL";
    // With no sound, these calls must still return normally, and playing a patch answers -1, the
    // same value as for no channel.
    Manager().EnableMusic(true);
    Manager().EnableAmbientSound(true);
    Manager().Update(0.1f, true);
    EXPECT_EQ(Manager().PlayPatch(PatchID(), -1, nullptr, -1, 0), -1);
}

TEST_F(ManagerTest, FileCallbacksHandOutTheLowestFreeHandle)
{
    Start();
    Script("Sound/a.txt", "0123456789");
    Script("Sound/b.txt", "abc");
    seInterfaceFunc& f = Functions();
    const uint32_t a = f.FileOpen("Data:Sound/a.txt");
    const uint32_t b = f.FileOpen("Data:Sound/b.txt");
    // Handles count from 1, which leaves 0 free to mean that the file could not be opened.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(f.FileOpen("Data:Sound/none.txt"), 0u);
    EXPECT_EQ(f.FileOpen(""), 0u);
    EXPECT_EQ(f.FileClose(a), 0);
    EXPECT_EQ(f.FileClose(a), -1);
    EXPECT_EQ(f.FileOpen("Data:Sound/a.txt"), 1u) << "the lowest free handle again";
    // Seeking answers 0 on success and -1 for a place outside the file, one past the end included.
    EXPECT_EQ(f.FileSeek(1, 1, FSO_End), -1);
    // Four back from the end of ten bytes is position 6. The read asks for 8 bytes and gets the 4
    // that remain, "6789". The buffer was zeroed, so the text is terminated for the comparison.
    EXPECT_EQ(f.FileSeek(1, -4, FSO_End), 0);
    char text[8] = {};
    EXPECT_EQ(f.FileRead(1, text, 8), 4);
    EXPECT_STREQ(text, "6789");
    EXPECT_TRUE(f.FileEOF(1));
    EXPECT_EQ(f.FileSeek(1, -1, FSO_Start), -1);
    // The position is 10 after the read, so going back 20 would land at -10 and is refused.
    EXPECT_EQ(f.FileSeek(1, -20, FSO_Current), -1);
    EXPECT_EQ(f.FileTell(9), -1);
    EXPECT_EQ(f.FileRead(9, text, 1), 0);
    // A handle that is not open reports the end of the file, so a loop that reads until the end
    // stops instead of running on.
    EXPECT_TRUE(f.FileEOF(9));
}

TEST_F(ManagerTest, PatchAndSampleCreationRefuseTheirSavedFormsAndRangesNeverDivideByZero)
{
    Start();
    seInterfaceFunc& f = Functions();
    // The name's extension decides this, in either case, and a null name also answers null.
    EXPECT_EQ(f.PatchCreate("Data:Sound/x.pat"), nullptr);
    EXPECT_EQ(f.PatchCreate("Data:Sound/x.PAT"), nullptr);
    EXPECT_EQ(f.PatchCreate(nullptr), nullptr);
    EXPECT_EQ(f.SampleCreate("Data:Sound/x.SMP"), nullptr);
    EXPECT_EQ(f.RandRange(5, 3), 5u) << "a reversed range answers its low end";
    // The full range holds 2^32 values, a count that wraps to 0 in 32 bits, so a plain remainder
    // by the count would divide by zero. Any result is valid here, and the test is that the call
    // returns.
    const uint32_t any = f.RandRange(0, 0xFFFFFFFFu);
    (void)any;
    for (int i = 0; i < 100; ++i) {
        const uint32_t v = f.RandRange(10, 12);
        // Both ends belong to the range: 10, 11 and 12 may all come up.
        EXPECT_TRUE(v >= 10 && v <= 12) << v;
        const float r = f.Rand();
        EXPECT_TRUE(r >= 0 && r <= 1) << r;
    }
}

TEST_F(ManagerTest, VolumesPauseAndFocus)
{
    Wav("Sound/sfx/hum.wav");
    Script("Sound/sfx/hum.lua", "destination = 2\n");
    Start();
    // A volume outside 0 to 1 is not clamped to the nearest end: 1.5 gives the default 0.75, while
    // 1.0 is accepted as it is.
    Manager().SFXSetVolume(1.5f);
    EXPECT_FLOAT_EQ(Manager().SFXGetVolume(), 0.75f);
    Manager().SFXSetVolume(1.0f);
    EXPECT_FLOAT_EQ(Manager().SFXGetVolume(), 1.0f);
    Manager().SetCamera(vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), 1.0f);
    // At a distance of 500 the emitter lies well inside the envelope, which falls to 0 at 4000, so
    // the next update must start it.
    const SoundEntityHandle hum = Manager().AddEmmiter(Load("Data:Sound/sfx/hum"), vector3(0, 0, 500));
    Manager().Update(0.1f, false);
    // The entry is looked up once and read again after the pause. No emitter is added or removed
    // in between, so the pointer remains good.
    const SoundEntityList::Entry* entry = Manager().Emitters().Find(hum);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->channel, -1);
    Manager().SoundPause(true, 0.5f);
    EXPECT_EQ(entry->channel, -1) << "pausing stops the emitters";
    EXPECT_TRUE(Manager().IsPaused());
    Manager().SoundLostFocus(true, 0);
    EXPECT_TRUE(Manager().IsActive()) << "focus changes nothing while paused";
    // The same loss of focus that was ignored a moment ago now switches the manager off, because
    // the pause has ended. The order of the two calls is what this test checks.
    Manager().SoundPause(false, 0.5f);
    Manager().SoundLostFocus(true, 0);
    EXPECT_FALSE(Manager().IsActive());
    Manager().SoundLostFocus(false, 0.5f);
    EXPECT_TRUE(Manager().IsActive());
}

// ---- Patches and samples ---------------------------------------------------------------------------

using PatchTest = Fixture;

TEST_F(PatchTest, AWavBesideAnFdaLoadsOnlyTheWavOnDestinationOne)
{
    Wav("Sound/sfx/shot.wav");
    // The .fda holds plain text, so a patch that picked it would have nothing to play. One sample,
    // named shot.wav, shows that the wav was taken instead.
    Script("Sound/sfx/shot.fda", "not codec data");
    Start();
    PatchID shot = Load("Data:Sound/sfx/shot");
    ASSERT_TRUE(shot.isValid());
    EXPECT_EQ(shot->destination, 1);
    ASSERT_EQ(shot->GetSampleTotal(), 1);
    std::string file = shot->samples[0].GetFileName();
    // The name is lowered before the search, so the check does not depend on its case. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    for (char& c : file)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(file.find("shot.wav"), std::string::npos) << file;
}

TEST_F(PatchTest, AFolderKeepsTheSamplesOfTheFirstFormat)
{
    for (const char* name : {"a", "b", "c"})
        Wav(std::string("Sound/sfx/var/") + name + ".wav", 22050);
    // This file has twice the rate of the other three, so it does not fit the format set by the
    // first one and is left out: three samples remain, numbered 0 to 2.
    Wav("Sound/sfx/var/d.wav", 44100);
    // The folder's script bears the folder's own name, and randSampContainer in it makes the
    // folder a patch.
    Script("Sound/sfx/var/var.lua", "randSampContainer = 1\n");
    Start();
    PatchID var = Load("Data:Sound/sfx/var");
    ASSERT_EQ(var->GetSampleTotal(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(var->samples[static_cast<size_t>(i)].number, i);
    EXPECT_EQ(var->rate, 22050);
    // A folder without the container key is no patch; nor is a name without files.
    Wav("Sound/sfx/plain/a.wav");
    PatchID plain, none;
    EXPECT_FALSE(plain.Load("Data:Sound/sfx/plain"));
    EXPECT_FALSE(none.Load("Data:Sound/sfx/none"));
    EXPECT_FALSE(none.Load("Elsewhere:x"));
}

TEST_F(PatchTest, LoopCountOneDoesNotLoop)
{
    Wav("Sound/sfx/once.wav");
    Script("Sound/sfx/once.lua", "loopCount = 1\n");
    Wav("Sound/sfx/loop.wav");
    Script("Sound/sfx/loop.lua", "loopCount = 0\n");
    Start();
    PatchID once = Load("Data:Sound/sfx/once");
    PatchID loop = Load("Data:Sound/sfx/loop");
    // A count of 0 means looping without end and 1 means a single play, so the two scripts differ
    // only in that number.
    EXPECT_FALSE(static_cast<QV2Patch*>(once.get())->IsLooping());
    EXPECT_TRUE(static_cast<QV2Patch*>(loop.get())->IsLooping());
    char out[64];
    // The tilde before the extension marks the temporary form, which turns into the .wav name.
    // Without it the name comes back unchanged.
    HELP_UnTempFDA("Data:Sound/x~.FDW", out, sizeof out);
    EXPECT_STREQ(out, "Data:Sound/x.wav");
    HELP_UnTempFDA("Data:Sound/x.fdw", out, sizeof out);
    EXPECT_STREQ(out, "Data:Sound/x.fdw");
}

// ---- Emitters and the listener ---------------------------------------------------------------------

class EmitterTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Wav("Sound/sfx/hum.wav");
        // The hums loop and the blip plays once. OriginFinishedOneShotsAndStaleHandles depends on
        // that difference when both have finished.
        Script("Sound/sfx/hum.lua", "destination = 2\nloopCount = 0\nmaxPolyphony = 64\n");
        Wav("Sound/sfx/blip.wav");
        Script("Sound/sfx/blip.lua", "destination = 2\nloopCount = 1\nmaxPolyphony = 64\n");
        // Three hums, so that thirty emitters stay within each patch's instance limit.
        for (const char* name : {"hum1", "hum2"}) {
            Wav(std::string("Sound/sfx/") + name + ".wav");
            Script(std::string("Sound/sfx/") + name + ".lua", "destination = 2\nloopCount = 0\nmaxPolyphony = 64\n");
        }
        Start();
        // The listener stands at the origin, so in these tests an emitter's z is also its
        // distance.
        Manager().SetCamera(vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), 1.0f);
        hum = Load("Data:Sound/sfx/hum");
        blip = Load("Data:Sound/sfx/blip");
        hums = {hum, Load("Data:Sound/sfx/hum1"), Load("Data:Sound/sfx/hum2")};
    }
    // The handles go before the engine that owns their records.
    void TearDown() override
    {
        hum = blip = PatchID();
        hums.clear();
        Fixture::TearDown();
    }
    int32_t ChannelOf(const SoundEntityHandle& handle)
    {
        const SoundEntityList::Entry* entry = Manager().Emitters().Find(handle);
        // -1 means an emitter without a channel and -2 a handle that finds no entry, so a check
        // for -1 also proves that the emitter still exists.
        return entry != nullptr ? entry->channel : -2;
    }
    PatchID hum, blip;
    std::vector<PatchID> hums;
};

TEST_F(EmitterTest, OnlyTheNearestInRangePlayAndTheOthersFadeOut)
{
    std::vector<SoundEntityHandle> handles;
    // The distances run from 100 to 3000, all within the envelope's 4000. What silences emitters
    // 24 to 29 is therefore the limit of 24 (MaxAmbients) and not their range.
    for (int i = 0; i < 30; ++i)
        handles.push_back(Manager().AddEmmiter(hums[static_cast<size_t>(i % 3)], vector3(0, 0, 100.0f + 100.0f * i)));
    Manager().Update(0.1f, false);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ChannelOf(handles[static_cast<size_t>(i)]) != -1, i < 24) << "emitter " << i;
    // The six farthest come nearest: six of the others stop, fading over a quarter second.
    std::vector<int32_t> before;
    // The channels are noted before the update, because an entry loses its channel number as soon
    // as it is stopped.
    for (int i = 18; i < 24; ++i)
        before.push_back(ChannelOf(handles[static_cast<size_t>(i)]));
    for (int i = 24; i < 30; ++i)
        Manager().EmmiterSetPosition(handles[static_cast<size_t>(i)], vector3(0, 0, 10.0f + i));
    Manager().Update(0.1f, false);
    for (int i = 24; i < 30; ++i)
        EXPECT_NE(ChannelOf(handles[static_cast<size_t>(i)]), -1) << "emitter " << i;
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(ChannelOf(handles[18 + k]), -1);
        // The entry has already let go of the channel, but the engine still knows it while the
        // fade runs.
        seInterface::Channel* channel = Engine().ChanTranslate(before[k]);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->GetState(), seInterface::Channel::Stopping) << "a fade, not a cut";
    }
}

TEST_F(EmitterTest, OriginFinishedOneShotsAndStaleHandles)
{
    const SoundEntityHandle origin = Manager().AddEmmiter(hum, vector3(0, 0, 0));
    const SoundEntityHandle once = Manager().AddEmmiter(blip, vector3(0, 0, 50));
    const SoundEntityHandle loop = Manager().AddEmmiter(hum, vector3(0, 0, 60));
    const SoundEntityHandle far = Manager().AddEmmiter(hum, vector3(0, 0, 5000));
    Manager().Update(0.1f, false);
    EXPECT_EQ(ChannelOf(origin), -1) << "(0, 0, 0) never starts";
    EXPECT_EQ(ChannelOf(far), -1) << "beyond the envelope";
    const int32_t onceChannel = ChannelOf(once);
    const int32_t loopChannel = ChannelOf(loop);
    ASSERT_NE(onceChannel, -1);
    ASSERT_NE(loopChannel, -1);
    // Both channels end (the device reports them done, the fade timer frees them).
    DeviceChannelOf(onceChannel).status = 0;
    DeviceChannelOf(loopChannel).status = 0;
    // Setting the status alone is not enough: the timer tick lets the engine free the channels
    // before the next update looks at them.
    Device(1).Tick(1);
    Manager().Update(0.1f, false);
    EXPECT_EQ(ChannelOf(once), onceChannel) << "a finished one-shot keeps its channel and is not started again";
    EXPECT_NE(ChannelOf(loop), -1);
    EXPECT_NE(ChannelOf(loop), loopChannel) << "a looping one starts again";

    Manager().RemoveEmmiter(loop, false);
    EXPECT_FALSE(Manager().EmmiterIsValid(loop));
    EXPECT_EQ(Manager().EmmiterSetPosition(loop, vector3(1, 2, 3)), -1);
    EXPECT_EQ(Manager().EmmiterSetVelocity(loop, vector3()), -1);
    EXPECT_EQ(Manager().EmmiterMute(loop, true), -1);
    // The new emitter takes over the freed entry, yet the old handle is still refused while the
    // new one works. Code that keeps handles must therefore expect -1 and not assume that an entry
    // stays its own.
    const SoundEntityHandle reused = Manager().AddEmmiter(hum, vector3(0, 0, 70));
    EXPECT_EQ(Manager().EmmiterSetPosition(loop, vector3(1, 2, 3)), -1) << "a stale handle of a reused entry";
    EXPECT_EQ(Manager().EmmiterSetPosition(reused, vector3(1, 2, 3)), 0);
    EXPECT_EQ(Manager().EmmiterSetPosition(SoundEntityHandle::Invalid, vector3()), -1);
    EXPECT_EQ(Manager().AddEmmiter(PatchID(), vector3(1, 1, 1)), SoundEntityHandle::Invalid);
}

TEST_F(EmitterTest, MutingSortsLastAndTheCameraClampsItsVelocity)
{
    // This is the sole emitter, far below the limit of 24, so it is the mute and not the ranking
    // that keeps it silent.
    const SoundEntityHandle a = Manager().AddEmmiter(hum, vector3(0, 0, 100));
    Manager().EmmiterMute(a, true);
    Manager().Update(0.1f, false);
    EXPECT_EQ(ChannelOf(a), -1);
    Manager().EmmiterMute(a, false);
    Manager().Update(0.1f, false);
    EXPECT_NE(ChannelOf(a), -1);

    Manager().SetCamera(vector3(0, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), 1.0f);
    // The camera moves (3000, 0, 4000) in one second, a speed of 5000. It is cut to
    // CameraMaxVelocity, 1000, and keeps its direction, so x becomes 3000 / 5000 x 1000 = 600.
    Manager().SetCamera(vector3(3000, 0, 4000), vector3(0.6f, 0, 0.8f), vector3(0, 0.6f, 0.8f), 1.0f);
    const SoundManager::Listener& l = Manager().GetListener();
    EXPECT_NEAR(l.velocity.length(), 1000.0f, 0.01f);
    EXPECT_NEAR(l.velocity.x, 600.0f, 0.01f);
    // The listener's z axis points the other way from the game's: front and up both turn 0.8 into
    // -0.8.
    EXPECT_FLOAT_EQ(l.front.z, -0.8f);
    EXPECT_FLOAT_EQ(l.up.z, -0.8f);
    // With a time of 0 there is no speed to work out, since that would divide by zero, so the last
    // velocity remains.
    Manager().SetCamera(vector3(3000, 0, 4000), vector3(0, 0, 1), vector3(0, 1, 0), 0.0f);
    EXPECT_NEAR(l.velocity.length(), 1000.0f, 0.01f) << "no time passed: the velocity is kept";
    // A one-shot beyond the envelope plays only when forced.
    EXPECT_EQ(Manager().PlayPatch(blip, vector3(3000, 0, 9000), -1, -1, false), -1);
    // The place is 5000 from the camera at z 4000, past the 4000 where the envelope reaches 0.
    EXPECT_NE(Manager().PlayPatch(blip, vector3(3000, 0, 9000), -1, -1, true), -1);
}

// ---- Speech ----------------------------------------------------------------------------------------

class SpeechTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"a", "b", "c", "d"}) {
            Wav(std::string("Sound/speech/") + name + ".wav");
            // The patches carry priority 50, below SpeechQueueInterruptPriority, which is 100 in
            // the configuration.
            Script(std::string("Sound/speech/") + name + ".lua", "loopCount = 1\npriority = 50\n");
        }
        Start();
        for (const char* name : {"a", "b", "c", "d"})
            lines.push_back(Load((std::string("Data:Sound/speech/") + name).c_str()));
        // The list is static and outlives each test, so the ids left by the previous one are
        // cleared here.
        Ended().clear();
    }
    void TearDown() override
    {
        lines.clear();
        Fixture::TearDown();
    }
    static std::vector<long>& Ended()
    {
        static std::vector<long> ended;
        return ended;
    }
    // The callback receives nothing but the line's id, so the results are gathered in the static
    // list.
    static void OnEnd(long id) { Ended().push_back(id); }
    // The queued line playing ends: the device reports it done, the fade timer frees it, and the
    // engine's update calls the end callback.
    void EndCurrent()
    {
        // A line must already be playing, which takes an Update after SpeechPlay. The assertion
        // leaves only this helper, and the calling test goes on.
        const SoundManager::SpeechQueue* current = Manager().GetCurrentSpeech();
        ASSERT_NE(current, nullptr);
        DeviceChannelOf(static_cast<int32_t>(current->channel)).status = 0;
        Device(1).Tick(1);
        Manager().Update(0.1f, false);
    }
    std::vector<PatchID> lines;
};

TEST_F(SpeechTest, QueueRefusesRepeatsAndHighPriorityBypassesIt)
{
    // After the patch come the priority and the callback. The last three arguments are the
    // timeout, the gap in seconds and the id of a line to be linked to. A queued line answers its
    // id, here the first one, 1.
    const long first = Manager().SpeechPlay(lines[0], -1, &OnEnd, -1, -1, 0, -1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(Manager().SpeechPlay(lines[0], -1, &OnEnd, -1, -1, 0, -1), -1) << "the same line twice";
    Manager().Update(0.1f, false);
    ASSERT_NE(Manager().GetCurrentSpeech(), nullptr);
    // A priority of 150 goes past the queue and plays at once, so the answer is a channel and the
    // queue still holds one line. In the next test a priority of exactly 100 is queued and
    // interrupts the current line instead.
    const long urgent = Manager().SpeechPlay(lines[1], 150, &OnEnd, -1, -1, 0, -1);
    ASSERT_GT(urgent, 100) << "a channel, not an id";
    EXPECT_TRUE(Engine().ChannelIsPlaying(static_cast<int32_t>(urgent)));
    EXPECT_EQ(Manager().SpeechQueueLength(), 1u);
    // SpeechStop takes either kind of number, a channel as here or a queue id as in the next test.
    // The stopped line leaves no callback behind: Ended() holds only the first line below.
    Manager().SpeechStop(urgent);
    EXPECT_EQ(Engine().ChanTranslate(static_cast<int32_t>(urgent))->GetState(), seInterface::Channel::Stopping);
    EXPECT_EQ(Manager().GetCurrentSpeech()->id, first) << "the queued line plays on";
    EndCurrent();
    EXPECT_EQ(Ended(), std::vector<long>{first});
    EXPECT_EQ(Manager().SpeechQueueLength(), 0u);
}

TEST_F(SpeechTest, InterruptionTimeoutsGapsAndLinks)
{
    const long low = Manager().SpeechPlay(lines[0], 50, &OnEnd, -1, -1, 0, -1);
    Manager().Update(0.1f, false);
    ASSERT_EQ(Manager().GetCurrentSpeech()->id, low);
    // A timeout of 0 means the line must start now or not at all. Its priority of 99 is just below
    // the 100 needed to interrupt, so it is refused.
    EXPECT_EQ(Manager().SpeechPlay(lines[1], 99, &OnEnd, -1, 0, 0, -1), -1) << "may not wait";
    const long high = Manager().SpeechPlay(lines[1], 100, &OnEnd, -1, -1, 0, -1);
    ASSERT_NE(high, -1);
    Manager().Update(0.1f, false);
    ASSERT_NE(Manager().GetCurrentSpeech(), nullptr);
    EXPECT_EQ(Manager().GetCurrentSpeech()->id, high) << "the 50 was stopped for the 100";
    EXPECT_TRUE(Ended().empty()) << "a stopped line calls nothing";

    // Waiting behind `high`: the default timeout expires after 5 s, -2 never, and a line linked to
    // the expired one goes with it.
    const long waits = Manager().SpeechPlay(lines[2], 40, &OnEnd, -1, -1, 0, -1);
    // lines[0] may be queued again because its first copy was stopped for `high` and has left the
    // queue.
    const long forever = Manager().SpeechPlay(lines[0], 30, &OnEnd, -1, -2, 0, -1);
    const long linked = Manager().SpeechPlay(lines[3], 20, &OnEnd, -1, -2, 0, waits);
    Clock() += 4.9f;
    Manager().Update(0.1f, false);
    EXPECT_EQ(Manager().SpeechQueueLength(), 4u);
    // This makes 5.1 s in all, just over SpeechQueueTimeout. The linked line has a timeout of -2
    // and would have stayed by itself, so it goes only because of its link. `high` and `forever`
    // remain.
    Clock() += 0.2f;
    Manager().Update(0.1f, false);
    EXPECT_EQ(Manager().SpeechQueueLength(), 2u) << "the expired line and the one linked to it";
    Clock() += 1000.0f;
    Manager().Update(0.1f, false);
    EXPECT_EQ(Manager().SpeechQueueLength(), 2u) << "-2 never expires";
    EXPECT_TRUE(Ended().empty());
    (void)linked;

    EndCurrent();
    EXPECT_EQ(Ended(), std::vector<long>{high});
    Manager().SpeechStop(forever);
    // A line whose patch started 3 s ago, asking a 5 s gap: dropped, its callback called.
    const long played = Manager().SpeechPlay(lines[3], 30, &OnEnd, -1, -1, 0, -1);
    Manager().Update(0.1f, false);
    ASSERT_EQ(Manager().GetCurrentSpeech()->id, played);
    EndCurrent();
    Clock() += 3.0f;
    // 3 s have passed since this patch last started, less than the 5 s asked for. Unlike an
    // expired or interrupted line, one dropped for its gap does call back, so code waiting for its
    // end is not left hanging.
    const long gap = Manager().SpeechPlay(lines[3], 30, &OnEnd, -1, -1, 5.0f, -1);
    Manager().Update(0.1f, false);
    EXPECT_EQ(Ended().back(), gap);
    EXPECT_EQ(Manager().SpeechQueueLength(), 0u);
}

TEST_F(SpeechTest, IntelEventsDuckTheCurrentLine)
{
    Manager().SpeechPlay(lines[0], 50, &OnEnd, -1, -1, 0, -1);
    Manager().Update(0.1f, false);
    const long channel = Manager().GetCurrentSpeech()->channel;
    Manager().SpeechEnterIntelEvent();
    seInterface::Channel* c = Engine().ChanTranslate(static_cast<int32_t>(channel));
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 5; ++i)
        Device(1).Tick(1);
    // The line drops from the default speech volume 0.75 to 0.75 x 0.7 = 0.525, where 0.7 is
    // SpeechVolDuckingLevel. Leaving the event brings it back in the same time.
    EXPECT_NEAR(c->CurrentVolume(), 0.75f * 0.7f, 1e-4f) << "over half a second (five timer calls)";
    Manager().SpeechExitIntelEvent();
    for (int i = 0; i < 5; ++i)
        Device(1).Tick(1);
    EXPECT_NEAR(c->CurrentVolume(), 0.75f, 1e-4f);
    Manager().SetMuteActor("Kid");
    // The actor named here was muted on the line before, so the call answers -1 and starts
    // nothing.
    EXPECT_EQ(Manager().SpeechAllShipsPlay("x", 0, -1, nullptr, -1, "Kid"), -1);
    Manager().SpeechSetVolume(-0.1f);
    EXPECT_FLOAT_EQ(Manager().SpeechGetVolume(), 0.75f);
}

// ---- Music -----------------------------------------------------------------------------------------

class MusicTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"level", "battle", "sting"})
            Wav(std::string("Sound/music/") + name + ".wav");
        // The script bears the folder's name, and none of the three tracks has one of its own.
        Script("Sound/music/music.lua", "loopCount = 0\n");
        Start();
        level = Load("Data:Sound/music/level");
        battle = Load("Data:Sound/music/battle");
        sting = Load("Data:Sound/music/sting");
    }
    void TearDown() override
    {
        level = battle = sting = PatchID();
        Fixture::TearDown();
    }
    PatchID level, battle, sting;
};

TEST_F(MusicTest, VolumeFollowsDistanceActivityAndIntelEvents)
{
    struct Case {
        float distance;
        bool active;
        bool intel;
        float volume;
    };
    // Each value is the music volume 0.75 times a factor from tuning record 0. The factor rises
    // from 0.5 at 500 to 1 at 10000: 5250 is halfway, so 0.75 x 0.75 = 0.5625. Activity lowers the
    // near end to 0.3, giving 0.225. An intel event multiplies by 0.7, giving 0.525. Beyond 10000
    // the factor stays 1.
    const Case cases[] = {
        {10000, false, false, 0.75f}, {500, false, false, 0.375f}, {5250, false, false, 0.5625f},
        {500, true, false, 0.225f},   {10000, false, true, 0.525f}, {20000, false, false, 0.75f},
    };
    for (const Case& c : cases) {
        Manager().SetNearestEntity(c.distance, c.active);
        if (c.intel)
            Manager().SpeechEnterIntelEvent();
        EXPECT_NEAR(Manager().MusicVolumeOf(0), c.volume, 1e-5f) << c.distance << " " << c.active << " " << c.intel;
        if (c.intel)
            Manager().SpeechExitIntelEvent();
    }
    Manager().setInSensorsManager(true);
    // The last case left the full 0.75, which SensorsVolFactor, 0.5, halves to 0.375.
    EXPECT_NEAR(Manager().MusicVolumeOf(0), 0.375f, 1e-5f);
    Manager().MusicSetVolume(2.0f);
    EXPECT_FLOAT_EQ(Manager().MusicGetVolume(), 0.75f);
}

TEST_F(MusicTest, TracksBattleMusicAndStingers)
{
    const long first = Manager().MusicPlay(level, 0, -1, -1);
    // MusicPlay answers the engine's channel and not an id, so the value can be handed straight to
    // ChannelIsPaused below.
    ASSERT_NE(first, -1);
    EXPECT_EQ(Manager().MusicPlay(level, 2, -1, -1), first) << "the current track again does nothing";
    EXPECT_EQ(Manager().MusicChannel(), first);
    Manager().BattleMusic(true);
    EXPECT_FALSE(Manager().GetBattleMusic()) << "no battle track";
    // Battle music cannot be switched on without a track, so the track must be set first and the
    // request made again.
    Manager().SetBattleTrack(battle);
    Manager().BattleMusic(true);
    Manager().Update(0.1f, false);
    // The state is 0 for level music, 1 for battle music and 2 for a stinger.
    EXPECT_EQ(Manager().MusicState(), 1);
    const long battleChannel = Manager().BattleChannel();
    ASSERT_NE(battleChannel, -1);
    // Five ticks make half a second, so 60 make 6 s, longer than the longest fadeTime in the
    // configuration, 5 s. The channel pauses once its fade has ended, so fewer ticks could find it
    // still playing.
    for (int i = 0; i < 60; ++i)
        Device(1).Tick(1);
    EXPECT_TRUE(Engine().ChannelIsPaused(static_cast<int32_t>(first))) << "level music pauses under battle music";
    Manager().StingerPlay(sting);
    // A stinger changes the state at once, whereas battle music above is checked after an update.
    EXPECT_EQ(Manager().MusicState(), 2);
    for (int i = 0; i < 60; ++i)
        Device(1).Tick(1);
    EXPECT_TRUE(Engine().ChannelIsPaused(static_cast<int32_t>(battleChannel))) << "the stinger pauses battle music";
    // The stinger ends: battle music goes on, its channel still held (so not started again).
    DeviceChannelOf(static_cast<int32_t>(Manager().StingerChannel())).status = 0;
    Device(1).Tick(1);
    Manager().Update(0.1f, false);
    EXPECT_EQ(Manager().MusicState(), 1);
    EXPECT_EQ(Manager().BattleChannel(), battleChannel);
    Manager().BattleMusic(false);
    Manager().Update(0.1f, false);
    EXPECT_EQ(Manager().MusicState(), 0);
    // Switching battle music off also gives up its channel, unlike the stinger, which merely
    // paused it.
    EXPECT_EQ(Manager().BattleChannel(), -1);
}

}  // namespace
