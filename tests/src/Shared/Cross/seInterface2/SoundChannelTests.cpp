// The channels: the state table row by row, fades driven by the test's own fade-timer calls,
// pauses, volumes, loops, polyphony, playlists, and the fade timer's thread against the game's.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/src/Shared/Cross/seInterface2/SoundEngineTestSupport.h"

namespace {

using namespace SoundTest;
using State = seInterface::Channel::State;

// Gives each test an engine with its destinations, a patch with one sample and a looping playlist.
// Tests act on channel 0 of destination 1 through First() and play the device's part by setting
// the status of FirstDevice().
class SoundChannel : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        MakeDestinations();
        single = Simple("single", [](TestPatch& p) { p.maxInstances = 10; });
        // The number after each sample is its group. Playback in order goes through group 1, then
        // 2, then 0.
        patches["list"] = {{{"Data:Sound/a.wav", 1}, {"Data:Sound/b.wav", 2}, {"Data:Sound/c.wav", 0}},
                           [](TestPatch& p) {
                               p.playMode = PM_LoopingPlaylist;
                               // The break makes the channel go Silent when an item ends, which
                               // the state table uses to reach that state.
                               p.silenceBreak = 1;
                           }};
        playlist = Load("list");
    }
    // Plays at volume 1 on destination 1 and returns the handle, or -1 if the play is refused.
    int32_t Play(const PatchID& patch, float fadeIn = 0, float squaredDistance = 0)
    {
        return Engine().ChannelPlay(patch, 1, fadeIn, 0, 0, 0, -1, nullptr, -1, squaredDistance, false);
    }
    seInterface::Channel& First() { return ChannelOf(1, 0); }
    // The device channel behind First(). Tests set its status (0: finished playing) and read back
    // the volume and the stop, pause and reset counts that the channel caused.
    DeviceChannel& FirstDevice() { return DeviceOf(1).channels[1000]; }

    PatchID single;
    PatchID playlist;
};

// The callback is a plain function and cannot carry state, so the handle it was called with is
// kept here.
long gPlaylistEnded = 0;
void PlaylistEnded(long handle) { gPlaylistEnded = handle; }

enum class Ev { Play, Stop0, Stop1, Pause, Resume, SetVolume, Update };

const char* Name(Ev ev)
{
    // In the order of Ev, whose values index this array.
    static const char* names[] = {"Play", "Stop(0)", "Stop(1)", "Pause", "Resume", "SetVolume", "Update"};
    return names[static_cast<int>(ev)];
}

// Each row brings channel 0 into a state, sets what the device answers, sends one event straight
// to the channel, and checks the new state and the result.
TEST_F(SoundChannel, StateTable)
{
    constexpr int kHandle = 1000000;  // any handle above 0
    // A result of 0 means the event was handled, -1 that it was refused. A channel whose device
    // has finished is cleaned up by the event and nothing else happens: Play on a Paused channel
    // with status 0 frees it and answers 0, not a handle. A Silent channel expects status 0 and
    // stays as it is.
    struct Row {
        State from;
        int status;  // what the device channel answers before the event
        Ev ev;
        State to;
        int result;
    } rows[] = {
        {State::Free, 1, Ev::Play, State::Playing, kHandle},
        {State::Free, 1, Ev::Stop0, State::Free, -1},
        {State::Free, 1, Ev::Pause, State::Free, -1},
        {State::Free, 1, Ev::Resume, State::Free, -1},
        {State::Free, 1, Ev::SetVolume, State::Free, -1},
        {State::Free, 1, Ev::Update, State::Free, -1},
        {State::Playing, 1, Ev::Stop0, State::Stopped, 0},
        {State::Playing, 1, Ev::Stop1, State::Stopping, 0},
        {State::Playing, 1, Ev::Pause, State::Paused, 0},
        {State::Playing, 1, Ev::SetVolume, State::Playing, 0},
        {State::Playing, 1, Ev::Update, State::Playing, 0},
        {State::Playing, 0, Ev::Update, State::Free, 0},
        {State::Playing, 1, Ev::Play, State::Playing, -1},
        {State::Playing, 1, Ev::Resume, State::Playing, -1},
        {State::Paused, 0, Ev::Play, State::Free, 0},
        {State::Paused, 0, Ev::Update, State::Free, 0},
        {State::Paused, 0, Ev::Resume, State::Free, 0},
        {State::Paused, 1, Ev::Stop0, State::Stopped, 0},
        {State::Paused, 1, Ev::Stop1, State::Stopping, 0},
        {State::Paused, 1, Ev::Pause, State::Paused, -1},
        {State::Paused, 1, Ev::Resume, State::Playing, 0},
        {State::Paused, 1, Ev::SetVolume, State::Paused, 0},
        {State::Paused, 1, Ev::Update, State::Paused, 0},
        {State::Paused, 1, Ev::Play, State::Paused, -1},
        {State::Silent, 0, Ev::Stop0, State::Stopped, 0},
        {State::Silent, 0, Ev::SetVolume, State::Silent, 0},
        {State::Silent, 0, Ev::Update, State::Silent, 0},
        {State::Silent, 0, Ev::Play, State::Silent, -1},
        {State::Silent, 0, Ev::Pause, State::Silent, -1},
        {State::Silent, 0, Ev::Resume, State::Silent, -1},
        {State::Stopping, 0, Ev::Update, State::Free, 0},
        {State::Stopping, 0, Ev::SetVolume, State::Free, 0},
        {State::Stopping, 1, Ev::Stop0, State::Stopped, 0},
        {State::Stopping, 1, Ev::Stop1, State::Stopping, -1},
        {State::Stopping, 1, Ev::SetVolume, State::Stopping, 0},
        {State::Stopping, 1, Ev::Update, State::Stopping, -1},
        {State::Stopping, 1, Ev::Play, State::Stopping, -1},
        {State::Stopping, 1, Ev::Pause, State::Stopping, -1},
        {State::Stopping, 1, Ev::Resume, State::Stopping, -1},
        {State::Stopped, 1, Ev::SetVolume, State::Stopped, 0},
        {State::Stopped, 1, Ev::Update, State::Stopped, 0},
        {State::Stopped, 1, Ev::Stop0, State::Stopped, -1},
        {State::Stopped, 1, Ev::Play, State::Stopped, -1},
        {State::Stopped, 1, Ev::Pause, State::Stopped, -1},
        {State::Stopped, 1, Ev::Resume, State::Stopped, -1},
        {State::Stopped, 0, Ev::Stop0, State::Free, 0},
        {State::Stopped, 0, Ev::Update, State::Free, 0},
    };
    for (const Row& row : rows) {
        // The rows share one engine, so whatever the row before left playing is ended first; the
        // check below makes sure that channel 0 is free.
        Engine().DestinationStop(-1, 0);
        ASSERT_TRUE(First().IsFree());
        int32_t handle = -1;
        // Silent exists only between the items of a playlist, so that state needs the playlist
        // patch.
        if (row.from != State::Free)
            handle = Play(row.from == State::Silent ? playlist : single);
        switch (row.from) {
        case State::Paused: Engine().ChannelPause(handle, 0); break;
        case State::Silent:
            // The item ends, and the update finds a break to wait for instead of starting the next
            // one.
            FirstDevice().status = 0;
            First().Update(0.1f);
            break;
        case State::Stopping: Engine().ChannelStop(handle, 1, false); break;
        case State::Stopped: Engine().ChannelStop(handle, 0, false); break;
        default: break;
        }
        ASSERT_EQ(First().GetState(), row.from) << "setting up " << int(row.from);
        // The status is set only after the state is reached, because a finished device would free
        // the channel during the setup. A Silent channel already has status 0.
        if (row.from != State::Free && row.from != State::Silent)
            FirstDevice().status = row.status;
        int result = 0;
        switch (row.ev) {
        case Ev::Play:
            result = First().Play(single, single->samples[0], 1, 0, 0, 0, 0, -1, -1, 0, false);
            break;
        case Ev::Stop0: result = First().Stop(0, false); break;
        case Ev::Stop1: result = First().Stop(1, false); break;
        case Ev::Pause: result = First().Pause(0); break;
        case Ev::Resume: result = First().Resume(0); break;
        case Ev::SetVolume: result = First().SetVolume(0.5f, 0); break;
        case Ev::Update: result = First().Update(0.1f); break;
        }
        const std::string what = "from " + std::to_string(int(row.from)) + " status " + std::to_string(row.status) +
                                 " on " + Name(row.ev);
        EXPECT_EQ(First().GetState(), row.to) << what;
        // Handles differ from play to play, so for kHandle any positive result passes.
        if (row.result == kHandle)
            EXPECT_GT(result, 0) << what;
        else
            EXPECT_EQ(result, row.result) << what;
        if (row.to == State::Free) {
            EXPECT_EQ(First().Handle(), -1) << what;
        }
    }
}

// One timer call moves a fade by 0.1 / 2 = 0.05 of the full volume, so 19 calls give 0.95 and the
// 20th reaches 1.
TEST_F(SoundChannel, TwoSecondFadesTakeTwentyTimerCalls)
{
    const int32_t handle = Play(single, 2.0f);
    EXPECT_FLOAT_EQ(FirstDevice().volume, 0);
    Tick(1, 19);
    EXPECT_LT(FirstDevice().volume, 1);
    EXPECT_NEAR(FirstDevice().volume, 0.95f, 1e-5);
    Tick(1);
    // Compared exactly: the fade ends on its target and not on a sum of rounded steps. The five
    // calls after it must not go beyond.
    EXPECT_EQ(FirstDevice().volume, 1.0f);
    Tick(1, 5);
    EXPECT_EQ(FirstDevice().volume, 1.0f);

    // A step is a tenth of the rate whatever time passed.
    Engine().ChannelStop(handle, 2.0f, false);
    // Five seconds count as one step: 1 − 0.05 = 0.95. The 18 calls after it leave 0.05, and the
    // next one ends the fade.
    First().Update(5.0f);
    EXPECT_NEAR(FirstDevice().volume, 0.95f, 1e-5);
    Tick(1, 18);
    EXPECT_EQ(First().GetState(), State::Stopping);
    // The device is stopped only when the fade has reached silence.
    EXPECT_EQ(FirstDevice().stops, 0);
    Tick(1);
    EXPECT_EQ(First().GetState(), State::Stopped);
    EXPECT_EQ(FirstDevice().volume, 0.0f);
    EXPECT_EQ(FirstDevice().stops, 1);
    // A Stopped channel stays occupied until its device reports the end; the next timer call then
    // frees it.
    FirstDevice().status = 0;
    Tick(1);
    EXPECT_TRUE(First().IsFree());
}

TEST_F(SoundChannel, PausesAndResumes)
{
    const int32_t handle = Play(single);
    // A pause with a fade pauses the device only when the fade is done.
    Engine().ChannelPause(handle, 1.0f);
    // The channel counts as paused from the start of the fade, although the device still plays.
    EXPECT_TRUE(Engine().ChannelIsPaused(handle));
    // A fade of one second takes ten calls, so after nine the device is not paused yet.
    Tick(1, 9);
    EXPECT_EQ(FirstDevice().pauses, 0);
    Tick(1);
    EXPECT_EQ(FirstDevice().pauses, 1);
    EXPECT_EQ(FirstDevice().volume, 0.0f);

    // Two pauses need two resumes; the first answers -1.
    EXPECT_EQ(First().Pause(0), -1);
    EXPECT_EQ(First().Resume(0), -1);
    EXPECT_EQ(First().GetState(), State::Paused);
    EXPECT_EQ(First().Resume(1.0f), 0);
    EXPECT_EQ(First().GetState(), State::Playing);
    EXPECT_EQ(FirstDevice().resumes, 1);
    // A resume with a fade starts from silence and returns to the volume the pause saved.
    EXPECT_EQ(FirstDevice().volume, 0.0f);
    Tick(1, 10);
    EXPECT_EQ(FirstDevice().volume, 1.0f);

    // While paused a volume is only kept for the resume.
    Engine().ChannelPause(handle, 0);
    Engine().ChannelSetVolume(handle, 0.3f, 0);
    // A pause without a fade leaves the device's volume as it was, and the new volume of 0.3
    // reaches the device with the resume.
    EXPECT_EQ(FirstDevice().volume, 1.0f);
    Engine().ChannelResume(handle, 0);
    EXPECT_FLOAT_EQ(FirstDevice().volume, 0.3f);
}

TEST_F(SoundChannel, VolumeRules)
{
    const PatchID half = Simple("half", [](TestPatch& p) { p.volume = 0.5f; });
    const int32_t handle = Play(half);
    EXPECT_FLOAT_EQ(FirstDevice().volume, 0.5f);
    Engine().ChannelSetVolume(handle, 2.0f, 0);
    EXPECT_FLOAT_EQ(FirstDevice().volume, 0.5f) << "clamped to 1, times the patch's volume";
    // Half a second is five timer calls. The target is 0.5 × the patch's 0.5 = 0.25.
    Engine().ChannelSetVolume(handle, 0.5f, 0.5f);
    Tick(1, 5);
    EXPECT_FLOAT_EQ(FirstDevice().volume, 0.25f);

    // A fade-out ignores volumes, refuses a second fade and is cut short by a stop without one.
    Engine().ChannelStop(handle, 1.0f, false);
    Tick(1);
    const float fading = FirstDevice().volume;
    // During a fade-out the call is accepted with 0 but has no effect, so the sound cannot become
    // louder again.
    EXPECT_EQ(First().SetVolume(1.0f, 0), 0);
    EXPECT_EQ(FirstDevice().volume, fading);
    EXPECT_EQ(First().Stop(1.0f, false), -1);
    // A stop without a fade is allowed during a fade-out and stops the device at once.
    EXPECT_EQ(First().Stop(0, false), 0);
    EXPECT_EQ(First().GetState(), State::Stopped);
    EXPECT_EQ(FirstDevice().stops, 1);

    // A random volume bound: (bound − volume) × Rand() + volume, times the asked volume.
    const PatchID random = Simple("random", [](TestPatch& p) {
        p.volume = 0.5f;
        p.volumeRand = 0.9f;
    });
    f.forcedRands = {0.5f};
    const int32_t r = Engine().ChannelPlay(random, 0.5f, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
    // (0.9 − 0.5) × 0.5 + 0.5 = 0.7, times the asked 0.5 gives 0.35.
    EXPECT_FLOAT_EQ(DeviceChannelOf(r).volume, 0.35f);
}

TEST_F(SoundChannel, PlaySetsLoopsRatesAndStartOffsets)
{
    const PatchID looped = Simple("looped", [](TestPatch& p) {
        p.frequency = 11025;
        p.frequencyRand = 0;
    });
    SampleBase* sample = looped->samples[0].get();
    sample->loops = true;
    // The number of loops is drawn between loopCount and loopCountMax; the forced value 4 below
    // lies between 3 and 5.
    sample->loopCount = 3;
    sample->loopCountMax = 5;
    sample->loopStart = 40;
    sample->loopEnd = 120;
    sample->startOffset = 8;
    f.forcedRanges = {4};
    const int32_t handle = Play(looped);
    DeviceChannel& device = DeviceChannelOf(handle);
    EXPECT_EQ(device.loopCount, 4);
    EXPECT_EQ(device.loopStart, 40);
    EXPECT_EQ(device.loopEnd, 120);
    EXPECT_EQ(device.rate, 11025);
    // A normal start begins at the sample's startOffset, not at its loop.
    EXPECT_EQ(device.started, 8);
    EXPECT_TRUE(Engine().ChannelIsLooping(handle));
    // Stopping at the loop's end lets the device play the rest.
    Engine().ChannelStop(handle, 0, true);
    // The position jumps to loopEnd, so no further loop is played. The channel is Stopped at once
    // although the device was not told to stop.
    EXPECT_EQ(device.samplePosition, 120);
    EXPECT_EQ(ChannelOf(1, 0).GetState(), State::Stopped);
    EXPECT_EQ(device.stops, 0);

    // The last argument starts the sample at loopStart (40) in place of startOffset (8).
    const int32_t atLoop = Engine().ChannelPlay(looped, 1, 0, 0, 0, 0, -1, nullptr, -1, 0, true);
    EXPECT_EQ(DeviceChannelOf(atLoop).started, 40);
    const int32_t plain = Play(single);
    // A sample without loops is played once, and a loop end of -1 stands for none.
    EXPECT_EQ(DeviceChannelOf(plain).loopCount, 1);
    EXPECT_EQ(DeviceChannelOf(plain).loopEnd, -1);
    EXPECT_FALSE(Engine().ChannelIsLooping(plain));
}

// The channel is already taken when the device refuses to start. It must be reset and the patch's
// instance count must return to 0, or failed plays would use up channels and instances.
TEST_F(SoundChannel, DeviceRefusalsAtStartResetTheChannel)
{
    DeviceOf(1).startResult = -1;
    EXPECT_EQ(Play(single), -1);
    for (const auto& channel : Engine().GetDestination(1)->channels)
        EXPECT_TRUE(channel->IsFree());
    EXPECT_EQ(FirstDevice().resets, 1);
    EXPECT_EQ(single->playingInstances, 0);
    DeviceOf(1).startResult = 0;
    // The same patch plays again as soon as the device accepts, so the refusal left nothing
    // behind.
    EXPECT_GT(Play(single), 0);
}

TEST_F(SoundChannel, AFullPatchStealsOnlyAFartherInstanceOfItself)
{
    const PatchID two = Simple("two", [](TestPatch& p) { p.maxInstances = 2; });
    const int32_t near = Play(two, 0, 100);
    const int32_t far = Play(two, 0, 400);
    ASSERT_GT(far, 0);
    EXPECT_EQ(two->playingInstances, 2);
    // Both instances, at 100 and 400, are nearer than 500, so none gives way.
    EXPECT_EQ(Play(two, 0, 500), -1) << "every instance is nearer";
    // The first channel in index order that is farther than the new instance gives way.
    const int32_t nearer = Play(two, 0, 200);
    EXPECT_GT(nearer, 0);
    EXPECT_EQ(Engine().ChanTranslate(far)->GetState(), State::Stopping);
    // A fade of 0.1 seconds is a single timer call.
    Tick(1);
    EXPECT_EQ(DeviceChannelOf(far).stops, 1) << "a fade of a tenth of a second";
    EXPECT_TRUE(Engine().ChannelIsPlaying(near));

    // Another patch is never stolen from.
    const PatchID other = Simple("other", [](TestPatch& p) { p.maxInstances = 1; });
    ASSERT_GT(Play(other, 0, 10), 0);
    // The instances of the first patch are farther away than 20, yet the play fails because only
    // instances of the same patch are considered.
    EXPECT_EQ(Play(other, 0, 20), -1);
    // A negative priority lifts the limit.
    const PatchID urgent = Simple("urgent", [](TestPatch& p) {
        p.maxInstances = 1;
        p.priority = -1;
    });
    EXPECT_GT(Play(urgent), 0);
    EXPECT_GT(Play(urgent), 0);

    // A full destination refuses the play.
    const PatchID stream = Simple("stream", [](TestPatch& p) {
        p.destination = 0;
        p.maxInstances = 20;
    });
    // Destination 0 is full after eight plays, well before the patch's own limit of 20, so the
    // ninth is refused by the destination.
    for (int i = 0; i < 8; ++i)
        ASSERT_GT(Play(stream), 0);
    EXPECT_EQ(Play(stream), -1);
}

// Each turn notes the group now playing, reports the device as finished, and lets the timer call
// start the next item. The handle from the first play must stay valid through all items.
TEST_F(SoundChannel, PlaylistsFollowTheirGroupsUnderOneHandle)
{
    struct Case {
        short mode;
        std::vector<int32_t> groups;  // the groups played, in order
        bool endsFree;
    } cases[] = {
        {PM_Playlist, {1, 2}, true},
        {PM_LoopingPlaylist, {1, 2, 0, 1, 2, 0}, false},
        // The random playlist starts with a weighted draw over every sample (group -1).
        {PM_RandomPlaylist, {-1, 0, 1, 2, 0}, false},
    };
    for (const Case& c : cases) {
        // Ends the playlists of the previous case, two of which would go on forever.
        Engine().DestinationStop(-1, 0);
        Engine().Update(0.016f);  // the callbacks of the case before
        const std::string name = "list" + std::to_string(c.mode);
        patches[name] = {{{"Data:Sound/a.wav", 1}, {"Data:Sound/b.wav", 2}, {"Data:Sound/c.wav", 0}},
                         [&](TestPatch& p) { p.playMode = c.mode; }};
        const PatchID patch = Load(name.c_str());
        gPlaylistEnded = 0;
        const int32_t handle = Engine().ChannelPlay(patch, 1, 0, 0, 0, 0, -1, &PlaylistEnded, -1, 0, false);
        ASSERT_GT(handle, 0) << c.mode;
        std::vector<int32_t> played;
        for (size_t item = 0; item < c.groups.size(); ++item) {
            seInterface::Channel* channel = Engine().ChanTranslate(handle);
            ASSERT_NE(channel, nullptr) << c.mode << " item " << item;
            EXPECT_TRUE(Engine().ChannelIsPlaying(handle));
            played.push_back(channel->PlaylistPosition());
            DeviceChannelOf(handle).status = 0;
            Tick(1);
            // Callbacks are delivered by the engine's update and not by the timer call, so it runs
            // before gPlaylistEnded is read.
            Engine().Update(0.016f);
            // The last item is left out because a plain playlist ends there and then does call
            // back.
            if (item + 1 < c.groups.size()) {
                EXPECT_EQ(gPlaylistEnded, 0) << "no callback between items";
            }
        }
        EXPECT_EQ(played, c.groups) << c.mode;
        if (c.endsFree) {
            EXPECT_FALSE(Engine().ChannelIsPlaying(handle));
            EXPECT_EQ(gPlaylistEnded, handle) << "the callback fires at the playlist's end";
            EXPECT_EQ(patch->playingInstances, 0);
        } else {
            EXPECT_TRUE(Engine().ChannelIsPlaying(handle));
            // Items that follow each other count as one instance, however many have played.
            EXPECT_EQ(patch->playingInstances, 1);
        }
    }
}

TEST_F(SoundChannel, SilenceBreaksBetweenPlaylistItems)
{
    patches["quiet"] = {{{"Data:Sound/a.wav", 1}, {"Data:Sound/b.wav", 2}}, [](TestPatch& p) {
                            // With a larger silenceRandom the break is drawn between silenceBreak
                            // and silenceRandom.
                            p.playMode = PM_LoopingPlaylist;
                            p.silenceBreak = 0.5f;
                            p.silenceRandom = 1.5f;
                        }};
    const PatchID quiet = Load("quiet");
    const int32_t handle = Play(quiet);
    seInterface::Channel& channel = *Engine().ChanTranslate(handle);
    f.forcedRands = {0.5f};  // the break: 0.5 + (1.5 − 0.5) × 0.5 = 1 second
    DeviceChannelOf(handle).status = 0;
    channel.Update(0.1f);
    EXPECT_EQ(channel.GetState(), State::Silent);
    // A silent channel does not count as playing, though its handle still leads to it.
    EXPECT_FALSE(Engine().ChannelIsPlaying(handle));
    // Unlike a fade, the break counts the time that passed: 0.5 seconds of 1 are over here, and
    // the next call of 0.5 ends it.
    channel.Update(0.5f);
    EXPECT_EQ(channel.GetState(), State::Silent);
    channel.Update(0.5f);
    EXPECT_EQ(channel.GetState(), State::Playing);
    EXPECT_EQ(channel.PlaylistPosition(), 2);
    EXPECT_EQ(Engine().ChanTranslate(handle), &channel);

    // A silent channel whose next item cannot start stays silent and tries again.
    DeviceChannelOf(handle).status = 0;
    // A draw of 0 gives the shortest break, 0.5 seconds.
    f.forcedRands = {0};
    channel.Update(0.1f);
    DeviceOf(1).startResult = -1;
    // The break is over but the device refuses the item, so the update answers -1 and the channel
    // keeps waiting.
    EXPECT_EQ(channel.Update(0.5f), -1);
    EXPECT_EQ(channel.GetState(), State::Silent);
    DeviceOf(1).startResult = 0;
    // The break is not started again: the next update, after only 0.1 seconds, tries at once.
    EXPECT_EQ(channel.Update(0.1f), 0);
    EXPECT_EQ(channel.GetState(), State::Playing);
    EXPECT_EQ(Engine().ChanTranslate(handle), &channel);
}

// With a limit of 1 the running playlist already fills its patch. The next item must start on the
// instance it holds; counted as a new play it would be refused and the playlist would end after
// one item.
TEST_F(SoundChannel, APlaylistAtItsLimitKeepsItsInstance)
{
    patches["one"] = {{{"Data:Sound/a.wav", 1}, {"Data:Sound/b.wav", 0}}, [](TestPatch& p) {
                          p.playMode = PM_LoopingPlaylist;
                          p.maxInstances = 1;
                      }};
    const PatchID one = Load("one");
    const int32_t handle = Play(one);
    ASSERT_GT(handle, 0);
    for (int item = 0; item < 4; ++item) {
        DeviceChannelOf(handle).status = 0;
        Tick(1);
        ASSERT_TRUE(Engine().ChannelIsPlaying(handle)) << "item " << item;
        EXPECT_EQ(one->playingInstances, 1) << "item " << item;
    }
    // A new play at the same distance is refused, since the running instance is not farther away.
    EXPECT_EQ(Play(one, 0, 0), -1) << "the limit still holds";
}

TEST_F(SoundChannel, InstanceCountsFollowThePlays)
{
    const int32_t a = Play(single);
    const int32_t b = Play(single);
    EXPECT_EQ(single->playingInstances, 2);
    EXPECT_FLOAT_EQ(single->lastPlayTime, f.now);
    // A sound that ends by itself gives its instance back when the timer call notices it.
    DeviceChannelOf(a).status = 0;
    Tick(1);
    EXPECT_EQ(single->playingInstances, 1);
    // A stop alone does not lower the count; the device must report the end and a timer call must
    // follow.
    Engine().ChannelStop(b, 0, false);
    DeviceChannelOf(b).status = 0;
    Tick(1);
    EXPECT_EQ(single->playingInstances, 0);
    EXPECT_EQ(Engine().DestinationChansInUse(1), 0);
}

// The game thread plays and stops while the timer thread updates: every event runs under the
// channel's lock, and the channels end consistent.
TEST_F(SoundChannel, TheTimerThreadAndTheGameThreadMeetOnlyInsideChannels)
{
    // The patch's limit is set high so that refused plays come from the full destination.
    const PatchID many = Simple("many", [](TestPatch& p) { p.maxInstances = 200; });
    std::atomic<bool> done{false};
    std::thread timer([&] {
        while (!done)
            seInterface::fadeTimerCallback(1);
    });
    std::vector<int32_t> handles;
    for (int i = 0; i < 2000; ++i) {
        const int32_t h = Engine().ChannelPlay(many, 1, 0.2f, 0, 0, 0, -1, nullptr, -1, 0, false);
        if (h > 0)
            handles.push_back(h);
        // Keeps about twenty sounds in play by fading out the oldest, so channels are freed and
        // taken again while the timer runs.
        if (handles.size() > 20) {
            Engine().ChannelStop(handles.front(), 0.1f, false);
            handles.erase(handles.begin());
        }
        // The handle may be -1 from a refused play, so calls without a channel take part as well.
        Engine().ChannelSetVolume(h, 0.5f, 0.1f);
    }
    done = true;
    // The timer thread changes the instance count, so it must have ended before the count is read.
    timer.join();
    EXPECT_GT(handles.size(), 0u);
    EXPECT_LE(many->playingInstances, 48);
}

}  // namespace
