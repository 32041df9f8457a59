// The sound engine's front (devices, destinations, handles, end-of-sound callbacks, stopping) and
// its patches and samples, on the recording test device.
#include <gtest/gtest.h>

#include <thread>

#include "tests/src/Shared/Cross/seInterface2/SoundEngineTestSupport.h"
#include "tools/soundtool/FdaEncoder.h"

namespace {

using namespace SoundTest;

// Adds nothing to the fixture; it only gives the tests their suite name. Every test starts with a
// running engine but no destinations, so a test that plays anything calls MakeDestinations, or
// CreateDestination itself, first.
class SoundEngine : public EngineFixture {};

// Counts the lines that contain the text, not its occurrences: a line holding it twice still adds
// 1. Callers can therefore match on a fragment of a trace or log line.
int Count(const std::vector<std::string>& lines, const std::string& text)
{
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(SoundEngine, InitializeOnceWithEveryArgument)
{
    seInterface* first = seInterface::s_instance;
    // SetUp already made an engine, so this call must be refused for that reason alone; all its
    // arguments are valid.
    EXPECT_EQ(seInterface::Initialize("Data:Other", 1, &mode, &f, nullptr), -1);
    EXPECT_EQ(seInterface::s_instance, first) << "the first engine is untouched";
    seInterface::Shutdown();
    EXPECT_EQ(seInterface::s_instance, nullptr);
    // The engine is down from here on, so each refusal comes from the one null argument in the
    // call. The last call shows that the forced device name, unlike the others, may be null.
    EXPECT_EQ(seInterface::Initialize(nullptr, 1, &mode, &f, nullptr), -1);
    EXPECT_EQ(seInterface::Initialize("Data:Sound", 1, nullptr, &f, nullptr), -1);
    EXPECT_EQ(seInterface::Initialize("Data:Sound", 1, &mode, nullptr, nullptr), -1);
    EXPECT_EQ(seInterface::s_instance, nullptr);
    EXPECT_EQ(seInterface::Initialize("Data:Sound", 1, &mode, &f, nullptr), 0);
}

TEST_F(SoundEngine, DevicesAreFoundInTableOrderAndMadeOnFirstNeed)
{
    ASSERT_EQ(Engine().Devices().size(), 2u);
    EXPECT_STREQ(Engine().Devices()[0]->name, "TestPCM");
    EXPECT_STREQ(Engine().Devices()[0]->library, "libTestPCM.so");
    EXPECT_STREQ(Engine().Devices()[1]->name, "TestFDA");
    // Initialize only lists the devices. The device object is made when a destination first needs
    // one, so the list is complete while nothing has been made yet.
    EXPECT_EQ(Engine().Devices()[0]->device, nullptr);
    EXPECT_TRUE(TestRows::Made().empty());

    MakeDestinations();
    // Until it serves a provider, the PCM device is made, tried and closed for each codec provider.
    EXPECT_EQ(TestRows::Made().size(), 4u);
    // The four devices made are three PCM and one FDA: destination 4 tries and closes a PCM device
    // and then makes the FDA one, destination 5 tries and closes another PCM device and reuses the
    // FDA one, destination 0 makes the PCM device that stays, and destination 1 shares it. That
    // also gives the two closes and two releases checked below.
    EXPECT_EQ(Engine().Devices()[0]->row, 1);
    EXPECT_EQ(Engine().Devices()[1]->row, 2);
    EXPECT_EQ(Engine().GetDestination(4)->device, Engine().Devices()[1]->device);
    EXPECT_EQ(Engine().GetDestination(5)->device, Engine().Devices()[1]->device);
    EXPECT_EQ(Engine().GetDestination(0)->device, Engine().Devices()[0]->device);
    EXPECT_EQ(Engine().GetDestination(1)->device, Engine().Devices()[0]->device);
    const int32_t counts[][2] = {{4, 48}, {5, 8}, {0, 8}, {1, 48}};
    for (const auto& [id, channels] : counts)
        EXPECT_EQ(Engine().GetDestination(id)->channelCount, channels) << id;
    EXPECT_EQ(Engine().GetDestination(4)->reserveCount, 44);
    // Each destination's fade timer: ten calls a second with the destination's id, started.
    for (int32_t id : {4, 5, 0, 1}) {
        // Destinations that share a device also share its timer map, so the timer is looked up by
        // the id the destination keeps. The user value is what tells the common callback which
        // destination to serve.
        const RecordingDevice& device = DeviceOf(id);
        const auto timer = device.timers.find(Engine().GetDestination(id)->fadeTimer);
        ASSERT_NE(timer, device.timers.end()) << id;
        EXPECT_EQ(timer->second.perSecond, 10u);
        EXPECT_EQ(timer->second.user, static_cast<uint32_t>(id));
        EXPECT_TRUE(timer->second.started);
    }
    EXPECT_EQ(Count(f.traces, "SOUND -- created destination [ fdaudio ], handle [ 4 ] with [ 48 ] channels created\n"), 1);
    EXPECT_EQ(Count(TestRows::Log(), "TestPCM:Close"), 2);
    EXPECT_EQ(Count(TestRows::Log(), "TestPCM:Release"), 2);
    // Four devices were made but only two set-ups are logged, as many as there are devices kept.
    EXPECT_EQ(Count(TestRows::Log(), "FuncSetup"), 2);

    EXPECT_EQ(Engine().CreateDestination(1, "dxaudio", 4, 2, &mode, false), -1) << "an id in use";
    EXPECT_EQ(Engine().CreateDestination(2, "nobody", 4, 2, &mode, false), -1);
    // A handle has five bits for the destination, so ids run from 0 to 31 and 32 is the first that
    // does not fit. The provider name is a good one here, which leaves the id as the reason for
    // the refusal.
    EXPECT_EQ(Engine().CreateDestination(32, "dxaudio", 4, 2, &mode, false), -1) << "beyond the handle's field";
    EXPECT_EQ(Engine().DestinationChansInUse(9), 0);
}

// A forced name narrows the device list to the device of that name, whatever its case: "testfda"
// finds TestFDA. A name no device has leaves an engine that runs without devices instead of
// failing to start.
TEST_F(SoundEngine, ForcedDeviceNames)
{
    struct Case {
        const char* forced;
        std::vector<std::string> names;
    } cases[] = {{"NoSuchDevice", {}}, {"testfda", {"TestFDA"}}, {"", {"TestPCM", "TestFDA"}}};
    for (const Case& c : cases) {
        // Initialize refuses to run while an engine exists, so every case takes down the one
        // before it, the first case the one from SetUp.
        seInterface::Shutdown();
        ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, c.forced), 0);
        std::vector<std::string> names;
        for (const auto& info : Engine().Devices())
            names.emplace_back(info->name);
        EXPECT_EQ(names, c.names) << c.forced;
    }
    seInterface::Shutdown();
    ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, "NoSuchDevice"), 0);
    // Id 1 can be reused in the loop because a failed creation must leave it free. Each -1
    // therefore comes from the missing provider and not from an id in use.
    for (const char* provider : {"fdaudio", "fda streamer", "dxa streamer", "dxaudio"})
        EXPECT_EQ(Engine().CreateDestination(1, provider, 4, 2, &mode, false), -1) << provider;
    EXPECT_EQ(Engine().GetDestination(1), nullptr);
    // Loading a patch needs only the engine, so Simple still succeeds here. The play is what
    // fails, since the patch's destination 1 was never created.
    EXPECT_EQ(Engine().ChannelPlay(Simple("p"), 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false), -1);
}

TEST_F(SoundEngine, DeviceRowsThatDoNotAnswerAreSkipped)
{
    seInterface::Shutdown();
    // The rows are asked during Initialize, so the version has to change while the engine is down.
    // SetUp puts it back to 1 for the next test.
    TestRows::Version() = 2;
    ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, nullptr), 0);
    EXPECT_TRUE(Engine().Devices().empty());
    // The program's own table: until the devices land, its rows report none.
    seInterface::Shutdown();
    seSetDeviceTable(nullptr);
    ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, nullptr), 0);
    EXPECT_TRUE(Engine().Devices().empty());
    EXPECT_EQ(Engine().CreateDestination(1, "dxaudio", 48, 44, &mode, false), -1);
}

TEST_F(SoundEngine, ProviderAndChannelFailures)
{
    // Works although the engine is already running, because devices are made on first need and
    // none has been made yet. It also replaces SetUp's configuration, so these devices lack the
    // handler that finishes sounds; the test plays nothing and does not need it.
    TestRows::Configure() = [](RecordingDevice& device) {
        device.channelRoom = 5;
        device.providerResult = device.name == "TestFDA" ? -1 : 0;
    };
    EXPECT_EQ(Engine().CreateDestination(4, "fdaudio", 48, 44, &mode, false), -1);
    EXPECT_EQ(Count(f.traces, "seInteface ERROR - failed to create destination [ fdaudio ]\n"), 1);
    EXPECT_EQ(Engine().GetDestination(4), nullptr);
    ASSERT_EQ(Engine().CreateDestination(1, "dxaudio", 48, 44, &mode, false), 1);
    // A device that runs out of channels does not fail the destination, which keeps what it got:
    // of 48 asked for, 5 are made and the other 43 each trace an error. Only the refused provider
    // above gives -1.
    EXPECT_EQ(Engine().GetDestination(1)->channelCount, 5);
    EXPECT_EQ(Count(f.traces, "Error creating channel\n"), 43);
    EXPECT_EQ(Count(f.traces, "with [ 5 ] channels created"), 1);
}

// A handle is serial * 4096 + channel index * 32 + destination id: five low bits for the
// destination, seven for the channel and the rest for the serial. The destination is taken from
// the patch and not from the 1 passed to ChannelPlay, as the patch sent to destination 0 shows.
TEST_F(SoundEngine, HandlesCarrySerialIndexAndDestination)
{
    MakeDestinations();
    const PatchID patch = Simple("p", [](TestPatch& p) { p.maxInstances = 10; });
    EXPECT_EQ(Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false), 1 * 4096 + 0 * 32 + 1);
    // The first sound still holds channel 0, so the second gets channel 1 and the next serial:
    // 8192 + 32 + 1 = 8225, after 4096 + 0 + 1 = 4097 for the first.
    EXPECT_EQ(Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false), 2 * 4096 + 1 * 32 + 1);

    // Every play attempt takes a serial: a refused data step on each of destination 0's 8
    // channels uses 8.
    const PatchID streamed = Simple("s", [](TestPatch& p) { p.destination = 0; });
    // The refusal makes the engine go on to the next channel until all 8 have been tried, which
    // uses up serials 1 to 8. The play after it gets channel 0 again with serial 9, so its handle
    // is 9 * 4096 = 36864.
    DeviceOf(0).setDataResult = -1;
    EXPECT_EQ(Engine().ChannelPlay(streamed, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false), -1);
    DeviceOf(0).setDataResult = 0;
    EXPECT_EQ(Engine().ChannelPlay(streamed, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false), 9 * 4096 + 0);
    EXPECT_TRUE(ChannelOf(0, 1).IsFree()) << "a refused data step leaves the channel free";
}

TEST_F(SoundEngine, TheSerialWrapsBeforeItOverflowsTheHandle)
{
    MakeDestinations();
    const PatchID patch = Simple("p", [](TestPatch& p) { p.maxInstances = 10; p.destination = 4; });
    // Sets the counter straight to its limit instead of playing that many sounds. Serials from
    // 524288 up would push serial * 4096 out of a signed 32-bit handle, so the counter has to turn
    // back before that.
    Engine().GetDestination(4)->nextSerial = seInterface::Destination::kMaxSerial;
    const int32_t last = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    const int32_t wrapped = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    EXPECT_EQ(last, seInterface::Destination::kMaxSerial * 4096 + 4);
    // After the highest serial comes 1, not 0. With channel 1 and destination 4 the handle is 4096
    // + 32 + 4 = 4132, and the sound from before the wrap can still be reached by its own handle.
    EXPECT_EQ(wrapped, 1 * 4096 + 32 + 4);
    EXPECT_TRUE(Engine().ChannelIsPlaying(last));
    EXPECT_TRUE(Engine().ChannelIsPlaying(wrapped));
}

TEST_F(SoundEngine, HandlesThatNameNoChannelAreIgnored)
{
    MakeDestinations();
    const PatchID patch = Simple("p");
    const int32_t handle = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    ASSERT_GT(handle, 0);
    const int32_t stale = handle + 4096;
    // The good handle is 4097. The cases are -1, then 4105 for destination 9, which does not
    // exist, then 6017 for channel 60 of a destination with 48, and last 8193, which names the
    // playing channel itself but with serial 2 instead of 1.
    const int32_t cases[] = {-1, (handle & ~31) | 9, (handle & 31) | (60 << 5) | (1 << 12), stale};
    for (const int32_t h : cases) {
        EXPECT_EQ(Engine().ChanTranslate(h), nullptr) << h;
        EXPECT_FALSE(Engine().ChannelIsPlaying(h));
        EXPECT_EQ(Engine().ChannelGetMSLength(h), -1);
        EXPECT_EQ(Engine().ChannelGetMSPosition(h), -1);
        // Stopping a sound that is no longer there counts as done and returns 0, while the two
        // queries above answer -1. Callers may thus stop a handle without asking first whether it
        // still plays.
        EXPECT_EQ(Engine().ChannelStop(h, 0, false), 0);
    }
    EXPECT_TRUE(Engine().ChannelIsPlaying(handle)) << "none of them reached the playing channel";
    EXPECT_EQ(Engine().ChannelGetMSLength(handle), 1000);
}

// The engine takes a plain function pointer with no user data, so the callback can only report
// through globals. They outlive a test, which is why the test resets the counter before it plays.
long gFired = 0;
int gFiredCount = 0;
std::thread::id gFiredOn;
void Ended(long handle)
{
    gFired = handle;
    ++gFiredCount;
    gFiredOn = std::this_thread::get_id();
}

// The end of a sound is noticed in one place and reported in another: the fade-timer call sees
// that the device has finished, frees the channel and leaves the callback pending, and the next
// Update makes the call. A pending callback keeps the handle of its own sound, so the channel may
// be reused in between.
TEST_F(SoundEngine, EndOfSoundCallbacksFireOnceAtTheNextUpdate)
{
    MakeDestinations();
    gFired = 0, gFiredCount = 0;
    const PatchID patch = Simple("p");
    const int32_t handle = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, &Ended, -1, 0, false);
    ASSERT_GT(handle, 0);
    Engine().Update(0.016f);
    // A paused sound is not playing but has not ended either, so the Update that follows must not
    // take it for finished.
    Engine().ChannelPause(handle, 0);
    Engine().Update(0.016f);
    EXPECT_EQ(gFiredCount, 0) << "playing or paused";
    Engine().ChannelResume(handle, 0);

    DeviceChannelOf(handle).status = 0;  // the device finished the sound
    Tick(1);
    EXPECT_TRUE(ChannelOf(1, 0).IsFree());
    EXPECT_EQ(gFiredCount, 0) << "only inside Update";
    // The callback runs on the game thread, even when the sound ended on the timer thread.
    std::thread timer([this] { Tick(1); });
    // Joining first makes sure the timer call is over before Update runs. This second timer call
    // finds the channel already free and must not queue the callback again, which the count of 1
    // below confirms.
    timer.join();
    Engine().Update(0.016f);
    EXPECT_EQ(gFiredCount, 1);
    EXPECT_EQ(gFired, handle);
    EXPECT_EQ(gFiredOn, std::this_thread::get_id());
    // Update removes a callback once it has made the call, so another Update calls nothing and
    // none is left pending.
    Engine().Update(0.016f);
    EXPECT_EQ(gFiredCount, 1);
    EXPECT_EQ(Engine().PendingCallbacks(), 0u);

    // A channel reused by another play ends the first sound as well.
    const int32_t first = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, &Ended, -1, 0, false);
    DeviceChannelOf(first).status = 0;
    Tick(1);
    const int32_t second = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    // The mask keeps the low 12 bits, the channel index and destination, and drops the serial,
    // which differs between the two plays.
    EXPECT_EQ(second & 0xFFF, first & 0xFFF) << "the same channel";
    Engine().Update(0.016f);
    EXPECT_EQ(gFiredCount, 2);
    // The second play has no callback of its own, so the one that fires belongs to the first
    // sound, and it reports the first handle although the channel now carries another.
    EXPECT_EQ(gFired, first);
}

TEST_F(SoundEngine, DestinationStopReturnsWhenEveryChannelIsFree)
{
    MakeDestinations();
    const PatchID near = Simple("near", [](TestPatch& p) { p.maxInstances = 10; });
    const PatchID far = Simple("far", [](TestPatch& p) { p.maxInstances = 10; p.destination = 4; });
    for (int i = 0; i < 3; ++i) {
        Engine().ChannelPlay(near, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
        Engine().ChannelPlay(far, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    }
    Tick(1);
    Tick(4);
    EXPECT_EQ(Engine().DestinationChansInUse(1), 3);
    EXPECT_EQ(Engine().DestinationChansInUse(4), 3);
    // Destination -1 means all of them. The stop loop calls the device's Update(0) while it waits,
    // and the fixture's handler answers by finishing every channel and running the timers; without
    // it no channel would become free and the call would not return.
    EXPECT_EQ(Engine().DestinationStop(-1, 0), 0);
    for (int32_t id : {0, 1, 4, 5})
        for (const auto& channel : Engine().GetDestination(id)->channels)
            EXPECT_TRUE(channel->IsFree()) << id;
    // Freeing a channel must also give back the patch's instance, or the patch would run into its
    // limit of sounds after enough stops.
    EXPECT_EQ(near->playingInstances, 0);

    // With a fade the loop waits for the fade timer to finish it.
    const int32_t handle = Engine().ChannelPlay(near, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    // This handler does not finish channels by itself. Each wait makes one timer call for
    // destination 1, and a channel ends only after the engine has told the device to stop it, so
    // the loop gets out only if the timer calls carry the fade to its end. At ten calls a second,
    // 0.5 seconds is about five calls.
    DeviceOf(1).onUpdate = [this](RecordingDevice& d, float) {
        d.Tick(1);
        for (auto& [id, c] : d.channels)
            if (c.stops > 0)
                c.status = 0;
    };
    EXPECT_EQ(Engine().DestinationStop(1, 0.5f), 0);
    EXPECT_TRUE(ChannelOf(1, 0).IsFree());
    EXPECT_FALSE(Engine().ChannelIsPlaying(handle));
}

// A stopped stream plays out the data it has buffered before its channel is free: stopping every
// destination asks them all before waiting for any, so the in-memory sounds are already stopped
// while the stream drains (they do not play on through the wait).
TEST_F(SoundEngine, StoppingEveryDestinationStopsAllBeforeWaitingForAStream)
{
    MakeDestinations();
    // Destinations 0 and 1 share the PCM device, so the one handler set below sees the waits for
    // both the stream and the loop.
    const PatchID stream = Simple("stream", [](TestPatch& p) { p.destination = 0; });
    const PatchID loop = Simple("loop");
    const int32_t music = Engine().ChannelPlay(stream, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    const int32_t hum = Engine().ChannelPlay(loop, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    ASSERT_GT(music, 0);
    ASSERT_GT(hum, 0);
    Tick(0);
    Tick(1);
    ASSERT_TRUE(Engine().ChannelIsPlaying(music));
    ASSERT_TRUE(Engine().ChannelIsPlaying(hum));
    // The stream drains over the first waits; the device notes whether the loop was stopped then.
    int waits = 0;
    bool loopStoppedWhileDraining = false;
    DeviceOf(0).onUpdate = [&](RecordingDevice& d, float seconds) {
        if (seconds != 0)
            return;
        // Only the first wait counts: if the loop has no stop by then, the engine began waiting
        // for the stream before it had asked every destination to stop.
        if (waits++ == 0)
            loopStoppedWhileDraining = DeviceChannelOf(hum).stops > 0;
        // The first two waits return with nothing finished, which stands for the stream still
        // draining. The third goes on, finishes all channels and runs the timers.
        if (waits < 3)
            return;
        d.FinishAll();
        // The timers are copied before any is called, so a callback that adds or removes one
        // cannot upset the loop over the map.
        std::vector<std::pair<void (*)(uint32_t), uint32_t>> timers;
        for (auto& [id, timer] : d.timers)
            timers.emplace_back(timer.callback, timer.user);
        for (auto& [callback, user] : timers)
            callback(user);
    };
    EXPECT_EQ(Engine().DestinationStop(-1, 0), 0);
    EXPECT_GE(waits, 3);
    EXPECT_TRUE(loopStoppedWhileDraining) << "the in-memory loop is stopped before the stream is waited for";
    EXPECT_FALSE(Engine().ChannelIsPlaying(music));
    EXPECT_FALSE(Engine().ChannelIsPlaying(hum));
}

TEST_F(SoundEngine, ListenerCallsGoToTheDestinationsDevice)
{
    MakeDestinations();
    // Making the destinations logs lines too, and the check below compares the whole log.
    TestRows::Log().clear();
    Engine().ListenerSetPosition(1, 1, 2, 3);
    Engine().ListenerSetVelocity(4, 0, 0, 0);
    Engine().ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    Engine().ListenerSetPosition(9, 1, 2, 3);
    // The device is addressed by provider number, which here is 200 plus the destination id. Calls
    // for destinations 1 and 0 reach the PCM device, the one for 4 the FDA device, and the one for
    // 9 leaves no line because no such destination exists.
    EXPECT_EQ(TestRows::Log(), (std::vector<std::string>{"TestPCM:ListenerSetPosition 201 1 2 3",
                                                          "TestFDA:ListenerSetVelocity 204",
                                                          "TestPCM:ListenerSetOrientation 200"}));
}

TEST_F(SoundEngine, ShutdownStopsDestroysAndCloses)
{
    MakeDestinations();
    const PatchID kept = Simple("kept");
    {
        // This handle goes out of scope while its sound is still playing, so Shutdown meets a busy
        // channel and a patch without an outside handle, next to the kept one.
        const PatchID dropped = Simple("dropped");
        Engine().ChannelPlay(dropped, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    }
    // From here on the log holds only what Shutdown does, so the counts below are one timer and
    // one provider for each of the four destinations.
    TestRows::Log().clear();
    seInterface::Shutdown();
    EXPECT_EQ(seInterface::s_instance, nullptr);
    const std::vector<std::string>& log = TestRows::Log();
    EXPECT_EQ(Count(log, "TimerRemove"), 4);
    EXPECT_EQ(Count(log, "ProviderRelease"), 4);
    const auto close = std::find(log.begin(), log.end(), "TestPCM:Close");
    ASSERT_NE(close, log.end());
    // The release has to come directly after the close of the same device, with no other call in
    // between.
    EXPECT_EQ(*(close + 1), "TestPCM:Release");
    EXPECT_EQ(f.patchesDestroyed, 2) << "the objects go with the engine, the kept one too";
    EXPECT_EQ(kept.GetFileName(), std::string("kept")) << "the record stays with its handle";
    // A handle points to a record, and the record points to the patch object. Shutdown destroys
    // the object, so the handle turns invalid but can still give its name.
    EXPECT_FALSE(kept.isValid());
    ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, nullptr), 0);
}

TEST_F(SoundEngine, HandlesThatOutliveTheEngineFreeTheirRecordsThemselves)
{
    patches["p"] = {{{"Data:Sound/a.wav"}, {"Data:Sound/b.wav"}}, nullptr};
    PatchID patch = Load("p");
    // The copy shares the record of the first handle, so the record may go only when both are
    // dropped. They still compare equal after the engine has destroyed the patch.
    PatchID copy = patch;
    SampleID sample;
    ASSERT_TRUE(sample.Load("Data:Sound/c.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
    const int samplesBefore = f.samplesDestroyed;
    seInterface::Shutdown();
    EXPECT_EQ(f.patchesDestroyed, 1);
    // The counter is compared with its value before Shutdown, so only samples destroyed by
    // Shutdown itself count: a.wav and b.wav of the patch, and c.wav.
    EXPECT_EQ(f.samplesDestroyed, samplesBefore + 3) << "the patch's two and the one held alone";
    EXPECT_FALSE(patch.isValid());
    EXPECT_EQ(sample.get(), nullptr);
    EXPECT_EQ(copy, patch);
    // The records go with their last handles (the leak check sees any left), and loading without
    // an engine still fails cleanly.
    patch = PatchID();
    copy = PatchID();
    sample = SampleID();
    EXPECT_FALSE(patch.Load("p"));
    ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, nullptr), 0);
}

// ---- patches and samples ---------------------------------------------------------------------------

TEST_F(SoundEngine, PatchesLoadOncePerNameInASortedList)
{
    patches["b"] = {{{"Data:Sound/a.wav"}}, nullptr};
    patches["a"] = {{{"Data:Sound/a.wav"}}, nullptr};
    patches["c"] = {{{"Data:Sound/a.wav"}}, nullptr};
    PatchID b = Load("b"), a = Load("a"), c = Load("c"), again = Load("b");
    EXPECT_EQ(b, again);
    EXPECT_NE(a, b);
    // The second load of "b" finds the record already in the list and only adds a handle to it.
    // That is why four loads make three patches.
    EXPECT_EQ(b.info()->count.load(), 2);
    EXPECT_EQ(Engine().PatchCount(), 3u);
    EXPECT_EQ(f.patchesMade, 3);
    PatchID found;
    EXPECT_TRUE(seInterface::FindPatchID(found, "c"));
    EXPECT_EQ(found, c);
    // A failed search also clears the handle passed in, so found lets go of "c" here. Otherwise it
    // would keep "c" alive through the second Flush.
    EXPECT_FALSE(seInterface::FindPatchID(found, "zz"));
    EXPECT_EQ(found, PatchID::ID_Invalid);

    PatchID missing;
    EXPECT_FALSE(missing.Load("nothing of that name"));
    EXPECT_FALSE(missing.Load(""));
    EXPECT_FALSE(missing.Load(nullptr));
    EXPECT_EQ(missing, PatchID::ID_Invalid);

    // Dropping handles and calling Flush work together: Flush unloads patches that nobody holds.
    // The handle again still holds "b" the first time; by the second Flush "b" and "c" have no
    // handles left, and only "a" remains.
    b = PatchID();
    Engine().Flush();
    EXPECT_EQ(Engine().PatchCount(), 3u) << "one handle of b is left";
    again = PatchID();
    found = PatchID();
    c = PatchID();
    Engine().Flush();
    EXPECT_EQ(Engine().PatchCount(), 1u);
    EXPECT_EQ(f.patchesDestroyed, 2);
    EXPECT_TRUE(seInterface::FindPatchID(found, "a"));
}

TEST_F(SoundEngine, WithoutAnEngineEveryLoadFails)
{
    seInterface::Shutdown();
    PatchID patch;
    EXPECT_FALSE(patch.Load("Data:Sound/Speech/x"));
    // The name lies under the speech folder, but the failed load leaves the handle invalid, and an
    // invalid handle is not speech.
    EXPECT_FALSE(patch.isSpeech());
    SampleID sample;
    EXPECT_FALSE(sample.Load("Data:Sound/a.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(SoundEngine, SpeechPatchesLieUnderTheSpeechFolder)
{
    struct Case {
        // The match ignores case and takes either slash. The folder must be exactly Speech,
        // directly under Data:Sound and followed by a separator, so SpeechX, a file called speech
        // in another folder and the bare folder name all fail.
        const char* name;
        bool speech;
    } cases[] = {{"Data:Sound/Speech/Fleet/ready", true}, {"data:sound\\speech\\x", true},
                 {"Data:Sound/SpeechX/y", false}, {"Data:Sound/Fx/speech", false}, {"Data:Sound/Speech", false}};
    for (const Case& c : cases) {
        patches[c.name] = {{{"Data:Sound/a.wav"}}, nullptr};
        EXPECT_EQ(Load(c.name).isSpeech(), c.speech) << c.name;
    }
}

TEST_F(SoundEngine, SamplesLoadPaddedAndOncePerCall)
{
    SampleID first, second;
    int32_t rate = 0, extra = -1;
    short bits = 0, channels = 0;
    ASSERT_TRUE(seInterface::LoadSampleID(first, "Data:Sound/a.wav", 1, false, &rate, &bits, &channels, &extra));
    ASSERT_TRUE(seInterface::LoadSampleID(second, "Data:Sound/a.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
    // Unlike patches, samples are not shared by name: each call makes a new one with its own data.
    EXPECT_NE(first, second) << "the same file loaded twice is two samples";
    EXPECT_EQ(Engine().SampleCount(), 2u);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 1);
    const SampleBase* sample = first.get();
    // 100 mono frames of 16 bits make 200 bytes. They follow the 44-byte head in the file, while
    // the data in memory starts at the sound itself, hence offset 0.
    ASSERT_EQ(sample->dataSize, 200);
    EXPECT_EQ(sample->dataOffset, 0);
    const auto* data = static_cast<const uint8_t*>(sample->data);
    EXPECT_EQ(0, std::memcmp(data, f.files["Data:Sound/a.wav"].data() + 44, 200));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data[200 + i], 0) << "padding byte " << i;
    // The block is the 200 data bytes plus the 4 zero bytes of padding, which dataSize does not
    // count.
    EXPECT_EQ(f.largestBlock, 204u);
    EXPECT_EQ(f.OpenFiles(), 0u) << "the file is closed";

    SampleID streamed;
    ASSERT_TRUE(seInterface::LoadSampleID(streamed, "Data:Sound/a.wav", 0, true, nullptr, nullptr, nullptr, nullptr));
    // A streamed sample keeps no data in memory, only the place in the file where the sound
    // begins, just past the 44-byte head.
    EXPECT_EQ(streamed->data, nullptr);
    EXPECT_EQ(streamed->dataOffset, 44);

    // Refusals give the invalid handle and keep nothing.
    f.files["Data:Sound/bad.wav"] = {'R', 'I', 'F', 'F', 1, 0, 0, 0};
    SampleID bad;
    EXPECT_FALSE(seInterface::LoadSampleID(bad, "Data:Sound/bad.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(seInterface::LoadSampleID(bad, "Data:Sound/none.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(seInterface::LoadSampleID(bad, nullptr, 1, false, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(bad.isValid());
    // The three left are first, second and streamed. A refused load that had already made a sample
    // must have destroyed it again, or the difference would be larger.
    EXPECT_EQ(f.samplesMade - f.samplesDestroyed, 3);
    f.refuseSamples = true;
    EXPECT_FALSE(seInterface::LoadSampleID(bad, "Data:Sound/a.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
}

// A sound file that is there but does not play is named with why, each kind damaged four ways:
// empty, cut in half, its head's first byte flipped, and bytes that mean nothing; a whole file
// says nothing.
TEST_F(SoundEngine, DamagedSoundFilesAreNamedWithWhyTheyDoNotPlay)
{
    SoundFile::WavSpec wav;
    wav.data = SoundFile::Tone(400, 1, 22050, 440, false);
    SoundFile::AiffSpec aiff;
    aiff.frames = 400;
    aiff.data = SoundFile::Tone(400, 1, 22050, 440, true);
    SoundFile::FdaSettings fda;
    std::vector<int16_t> samples(2048);
    // A sawtooth that repeats every 64 samples and runs from -16384 to 63 * 512 - 16384 = 15872,
    // so the cast to 16 bits loses nothing.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 64) * 512 - 16384);
    const struct {
        const char* name;
        SoundFile::Bytes whole;
    } kinds[] = {{"Data:Sound/t.wav", SoundFile::WriteWav(wav)},
                 {"Data:Sound/t.aif", SoundFile::WriteAiff(aiff)},
                 {"Data:Sound/t.fda", SoundFile::WriteFda(fda, samples)}};
    // Clears the traces before each load, so the counts after it speak of that load alone. The
    // sample is local and lets go of its record on return.
    const auto load = [&](const char* name) {
        f.traces.clear();
        SampleID sample;
        return seInterface::LoadSampleID(sample, name, 1, false, nullptr, nullptr, nullptr, nullptr);
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        f.files[kind.name] = kind.whole;
        EXPECT_TRUE(load(kind.name));
        EXPECT_EQ(Count(f.traces, "is not played"), 0);
        SoundFile::Bytes random(kind.whole.size());
        // A fixed start value gives the same bytes in every run, so a failure can be repeated.
        uint32_t state = 12345;
        for (uint8_t& byte : random)
            byte = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
        SoundFile::Bytes flipped = kind.whole;
        // Flipping the lowest bit spoils the first letter of the head: the R of RIFF becomes S and
        // the F of FORM becomes G. The rest of the file stays whole, so only the head can be the
        // reason for the refusal.
        flipped[0] ^= 0x01;
        const struct {
            const char* damage;
            SoundFile::Bytes bytes;
            const char* why;
        } damaged[] = {
            {"empty", {}, "the file is empty"},
            {"cut in half", SoundFile::Bytes(kind.whole.begin(), kind.whole.begin() + kind.whole.size() / 2), ""},
            {"head flipped", flipped, "is no WAV, AIFF, FDA or MPEG sound"},
            {"random", random, "is no WAV, AIFF, FDA or MPEG sound"},
        };
        for (const auto& d : damaged) {
            SCOPED_TRACE(d.damage);
            // The damaged bytes go under the same name, so the file ending still promises the
            // original kind and the engine has to judge by the content.
            f.files[kind.name] = d.bytes;
            EXPECT_FALSE(load(kind.name));
            ASSERT_EQ(Count(f.traces, std::string("SOUND -- the sound file ") + kind.name + " is not played: "), 1)
                << ::testing::PrintToString(f.traces);
            EXPECT_EQ(Count(f.traces, d.why), 1) << ::testing::PrintToString(f.traces);
        }
    }
}

TEST_F(SoundEngine, ACompressedSizeBeyondTheFileIsNotAllocated)
{
    SoundFile::WavSpec spec;
    spec.tag = 17;
    spec.bits = 4;
    spec.writeBits = false;
    spec.fact = true;
    spec.factSamples = 0x7FFFFFF0;  // samples, not bytes
    spec.data.assign(64, 1);
    f.files["Data:Sound/ima.wav"] = SoundFile::WriteWav(spec);
    SampleID sample;
    EXPECT_TRUE(seInterface::LoadSampleID(sample, "Data:Sound/ima.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
    // The head claims 2147483632 samples over 64 bytes of data. The load succeeds, but no block
    // may be larger than the file plus the 4 bytes of padding, so the claimed count must not set
    // the size of the buffer.
    EXPECT_LE(f.largestBlock, f.files["Data:Sound/ima.wav"].size() + 4);
}

TEST_F(SoundEngine, SoundDataOffLoadsNoSample)
{
    seInterface::Shutdown();
    // The mode has to change before Initialize is called again, which is why the engine is taken
    // down first. No sample is even made, so the refusal comes before the callback table is asked
    // for one.
    mode.soundData = 0;
    ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, nullptr), 0);
    SampleID sample;
    EXPECT_FALSE(seInterface::LoadSampleID(sample, "Data:Sound/a.wav", 1, false, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(f.samplesMade, 0);
}

TEST_F(SoundEngine, AddSampleCountsTheWeightEvenWhenLoadingFails)
{
    patches["p"] = {{{"Data:Sound/a.wav", 0, 5}, {"Data:Sound/missing.wav", 1, 7}, {"Data:Sound/b.wav", 2, 3}}, nullptr};
    const PatchID patch = Load("p");
    // The missing file keeps its place in the list, with its group and weight but no record. The
    // numbering therefore stays as the patch wrote it, and the total weight is 5 + 7 + 3 = 15.
    EXPECT_EQ(patch->GetSampleTotal(), 3);
    EXPECT_EQ(patch->totalWeight, 15);
    EXPECT_FALSE(patch->samples[1].isValid());
    EXPECT_EQ(patch->samples[1].group, 1);
    // Iteration in list order with the patch's cursor, then invalid.
    const SampleID first = patch->GetSample(SampleID::ID_Invalid);
    EXPECT_EQ(first.number, 0);
    // The same handle is passed each time, yet the results move on through entries 1 and 2 and
    // then end, because the patch's cursor sets the position and not the argument.
    EXPECT_EQ(patch->GetSample(first).weight, 7);
    EXPECT_EQ(patch->GetSample(first).number, 2);
    EXPECT_FALSE(patch->GetSample(first).isValid());
    EXPECT_TRUE(patch->RemoveSample(patch->samples[2]));
    // Removing an entry takes its weight off the total: 15 - 3 = 12 here, then 12 - 7 = 5 for the
    // entry without a record. After that no entry without a record is left, so the next removal
    // finds nothing.
    EXPECT_EQ(patch->totalWeight, 12);
    EXPECT_TRUE(patch->RemoveSample(SampleID())) << "the entry whose load failed holds no record either";
    EXPECT_EQ(patch->totalWeight, 5);
    EXPECT_FALSE(patch->RemoveSample(SampleID()));
    EXPECT_EQ(patch->GetSampleTotal(), 1);
}

TEST_F(SoundEngine, SampleNumbers)
{
    TestPatch patch;
    SampleID negative;
    negative.number = -3;
    SampleID two;
    two.number = 2;
    patch.samples = {negative, two};
    // The lookup goes by the sample's number, not its place in the list: 2 finds the second entry.
    // A request for -1 gives the invalid sample even though an entry with a negative number
    // exists.
    EXPECT_EQ(patch.GetSample(-1).number, SampleID::ID_Invalid.number);
    EXPECT_EQ(patch.GetSample(0).number, -3) << "a sample numbered below 0 counts as 0";
    EXPECT_EQ(patch.GetSample(2).number, 2);
}

// The weighted draw without immediate repetition against a model of it: with weights 5, 5 and
// 10 the draw r in 0..19 picks 0 (r < 5), 1 (r < 10) or 2, then steps past the last one played.
TEST_F(SoundEngine, WeightedDrawNeverRepeatsTheLastSample)
{
    patches["p"] = {{{"Data:Sound/a.wav", 0, 5}, {"Data:Sound/b.wav", 0, 5}, {"Data:Sound/c.wav", 0, 10}}, nullptr};
    const PatchID patch = Load("p");
    // Rows are the last sample played, columns the next. After 0, a draw of r < 5 lands on 0 and
    // steps on to 1, so 1 gets 0.25 + 0.25 and 2 keeps 0.5. After 2, a draw of r >= 10 steps round
    // to 0, which then gets 0.25 + 0.5 = 0.75.
    const double model[3][3] = {{0, 0.5, 0.5}, {0.25, 0, 0.75}, {0.75, 0.25, 0}};
    int counts[3][3] = {};
    int previous = patch->lastSelected;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const SampleID s = Engine().PatchSelectSample(patch, -1, -1);
        ASSERT_TRUE(s.isValid());
        ASSERT_NE(s.number, previous) << "draw " << i;
        ++counts[previous][s.number];
        previous = s.number;
    }
    for (int from = 0; from < 3; ++from) {
        const int total = counts[from][0] + counts[from][1] + counts[from][2];
        // The model visits sample 1 least, in about 8100 of the 30000 draws. The spread of a share
        // is then below 0.006, so the tolerance of 0.03 leaves ample room for chance.
        ASSERT_GT(total, 1000);
        for (int to = 0; to < 3; ++to)
            EXPECT_NEAR(static_cast<double>(counts[from][to]) / total, model[from][to], 0.03) << from << "->" << to;
    }
    const int third = counts[0][2] + counts[1][2];
    // The divisor is the number of draws that did not start from sample 2, since it never follows
    // itself. The share of those that went to 2 lies between 0.5 (from 0) and 0.75 (from 1), about
    // 0.61 in the long run, within the allowed 0.35 to 0.65.
    EXPECT_NEAR(static_cast<double>(third) / (kDraws - counts[2][0] - counts[2][1]), 0.5, 0.15);
}

TEST_F(SoundEngine, SampleChoiceRules)
{
    patches["one"] = {{{"Data:Sound/a.wav"}}, nullptr};
    patches["groups"] = {{{"Data:Sound/a.wav", 0}, {"Data:Sound/b.wav", 1}, {"Data:Sound/c.wav", 1}}, nullptr};
    patches["zero"] = {{{"Data:Sound/a.wav", 0, 0}, {"Data:Sound/b.wav", 0, 0}}, nullptr};
    const PatchID one = Load("one"), groups = Load("groups"), zero = Load("zero");
    // The rule against repeats cannot hold with a single sample, which is chosen every time.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Engine().PatchSelectSample(one, -1, -1).number, 0);
    EXPECT_EQ(Engine().PatchSelectSample(one, 7, -1).number, 0) << "with one sample the index is 0";
    // The patch has samples 0 to 2, so 3 is the first index out of range. Only a patch with one
    // sample takes any index, as the line above shows.
    EXPECT_FALSE(Engine().PatchSelectSample(groups, 3, -1).isValid());
    EXPECT_EQ(Engine().PatchSelectSample(groups, 2, -1).number, 2);
    for (int i = 0; i < 20; ++i) {
        const int n = Engine().PatchSelectSample(groups, -1, 1).number;
        EXPECT_TRUE(n == 1 || n == 2);
    }
    EXPECT_FALSE(Engine().PatchSelectSample(groups, -1, 5).isValid()) << "a group without samples";
    // Weights that sum to 0: the first sample, not a draw from an empty range.
    EXPECT_EQ(Engine().PatchSelectSample(zero, -1, -1).number, 0);
    EXPECT_FALSE(Engine().PatchSelectSample(PatchID(), -1, -1).isValid());
}

TEST_F(SoundEngine, ReloadRemakesPatchesAndKeepsHandles)
{
    MakeDestinations();
    const PatchID patch = Simple("p");
    PatchBase* before = patch.get();
    const size_t samples = Engine().SampleCount();
    EXPECT_EQ(samples, 1u);
    const int32_t handle = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    // Stops the sound before the reload, so no channel is still playing the patch when its object
    // is replaced.
    Engine().DestinationStop(-1, 0);
    EXPECT_FALSE(Engine().ChannelIsPlaying(handle));
    // The fixture's factory builds patches from this map by name, so the reload makes "p" again
    // with another file. The handle stays the same and now leads to the new object.
    patches["p"].files = {{"Data:Sound/b.wav"}};
    Engine().Reload();
    EXPECT_NE(patch.get(), nullptr);
    EXPECT_EQ(f.patchesMade, 2);
    EXPECT_EQ(f.patchesDestroyed, 1);
    // One sample before and one after: the old patch's a.wav went with it, and b.wav took its
    // place.
    EXPECT_EQ(Engine().SampleCount(), 1u);
    EXPECT_EQ(std::string(patch->samples[0].GetFileName()), "Data:Sound/b.wav");
    (void)before;
    const int32_t again = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    EXPECT_GT(again, 0);
    EXPECT_EQ(DeviceChannelOf(again).file, "Data:Sound/b.wav");
}

}  // namespace
