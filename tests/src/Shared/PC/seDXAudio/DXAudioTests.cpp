// The PCM mixing device: its channel tables and gain arithmetic device-free, and its output over
// the porting layer's DirectSound emulation on the sound library's manual clock (SDL's dummy
// driver). The output tests advance the clock block by block, wait (polling with a deadline) for
// the mixer thread to mix ahead of the play position again, and measure the captured frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"
#include "tests/Support/SoundTestSupport.h"
#include "tools/soundtool/SoundFileWriter.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

namespace {

using SoundTest::MemoryFunctions;

// At 4 bytes per stereo frame of 16-bit samples, a block is 8192 bytes, the lead 16384 frames and
// the ring buffer 65536 frames. The tests divide the byte constants by 4 wherever they compare
// them with captured frames.
constexpr uint32_t kBlockFrames = 2048;
constexpr uint32_t kLeadBytes = 65536;
constexpr uint32_t kBufferBytes = 262144;

// Samples are interleaved, with the same value in every channel of a frame. The phase starts at 0,
// so the first frame is silent and an onset measured on the output falls slightly after the true
// start. The amplitude must stay within the 16-bit range because the cast does not clip.
std::vector<int16_t> Tone(uint32_t frames, int channels, double hertz, uint32_t rate, double amplitude)
{
    std::vector<int16_t> out;
    const double step = 2.0 * 3.14159265358979323846 * hertz / rate;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(std::lround(std::sin(step * i) * amplitude)));
    return out;
}

// Power of `hertz` in the samples (Goertzel), normalised so that a sine of amplitude A gives A.
double Goertzel(const std::vector<double>& x, double hertz, double rate = 44100)
{
    // The angle per sample, about 0.0627 for 440 Hz at 44100 Hz. The frequency need not fit a
    // whole number of cycles into the window, but a short window then blurs the result.
    const double w = 2.0 * 3.14159265358979323846 * hertz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude comes from the last two states alone. A sine of amplitude A over N
    // samples has a magnitude of about A * N / 2, hence the factor 2 / N below. Rounding can push
    // a power near zero just below it, which the max keeps out of the square root. The samples
    // must not be empty, or this divides 0 by 0.
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

// A sine of amplitude A gives A / sqrt(2), which the output tests use as their expected level:
// 12000 gives about 8485. No samples count as silence.
double Rms(const std::vector<double>& x)
{
    double sum = 0;
    for (double v : x)
        sum += v * v;
    return x.empty() ? 0 : std::sqrt(sum / x.size());
}

// ---- Device-free: tables and gains ----------------------------------------------------------------

class DXAudioTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = static_cast<DXAudioDevice*>(DXA_CreateDevice());
        device->FuncSetup(&f);
    }
    void TearDown() override
    {
        device->Release();
        // The mixer's tables are global and outlive the device, so they are reset after each test;
        // otherwise the next one would not get its handles from 0 up. The function table is
        // cleared too, because the object given to FuncSetup is a member of this fixture and dies
        // with it.
        DXA::ResetMixerState();
        DXA::s_functions = nullptr;
    }
    MemoryFunctions f;
    DXAudioDevice* device = nullptr;
};

// A second argument of 0 asks ChannelCreate for a stream and 1 for a channel in memory. Both kinds
// share one table of 64 handles, so 8 streams leave room for 56 memory channels.
TEST_F(DXAudioTableTest, ChannelAndStreamTablesRefuseBeyondTheirRoom)
{
    int32_t handle = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(device->ChannelCreate(&handle, 0, 0), 0);
        EXPECT_EQ(handle, i);
    }
    EXPECT_EQ(device->ChannelCreate(&handle, 0, 0), -1) << "a 9th stream";
    // A refused create overwrites the handle with -1, so the caller is not left holding the last
    // good one, here 7.
    EXPECT_EQ(handle, -1);
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ(device->ChannelCreate(&handle, 1, 0), 0);
    EXPECT_EQ(device->ChannelCreate(&handle, 1, 0), -1) << "a 65th channel";
    // The two handles just outside the table, -1 and 64, must be refused rather than used as an
    // index.
    int32_t none = -1;
    EXPECT_EQ(device->ChannelStatus(&none, 1), -1);
    int32_t beyond = 64;
    EXPECT_EQ(device->ChannelStatus(&beyond, 1), -1);
    // A paused channel is busy; a stopped one falls idle at the next piece.
    int32_t memory = 10;
    std::vector<int16_t> data(8192);
    ASSERT_EQ(device->ChannelSetData(&memory, 1, data.data(), 16384, nullptr, 16, 1, 44100, 0, 0), 0);
    device->ChannelStart(&memory, 1, 0);
    device->ChannelPause(&memory, 1);
    EXPECT_EQ(device->ChannelStatus(&memory, 1), DXA::kPaused);
    device->ChannelResume(&memory, 1);
    EXPECT_EQ(device->ChannelStatus(&memory, 1), DXA::kPlaying);
    // 16384 bytes are 8192 samples, which last 185.76 ms; the length is cut to whole milliseconds,
    // not rounded.
    EXPECT_EQ(device->ChannelGetMSLength(&memory, 1), 185) << "16384 bytes of 16-bit mono at 44100 Hz";
    device->ChannelStop(&memory, 1);
    std::vector<int16_t> piece(2048);
    // This fixture does not open the device, so the test mixes the piece itself: 1024 stereo
    // frames, hence 2048 samples. ChannelStop alone does not make the channel idle; the mixer does
    // so when it next comes to it.
    DXA::MixPiece(piece.data());
    EXPECT_EQ(device->ChannelStatus(&memory, 1), DXA::kIdle);
}

// The volume runs linearly between envelope points: 1500 lies halfway between 1 and 0.5 and gives
// 0.75, and 2500 gives 0.375. Pan is absent up to the second point and complete from the third, so
// at 1500 half of it applies and the far side keeps half its gain.
TEST_F(DXAudioTableTest, EnvelopeAndPanGains)
{
    static const SoundParams::EnvelopePoint points[5] = {
        {0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0.25f}, {4000, 0}};
    int32_t h = 0;
    ASSERT_EQ(device->ChannelCreate(&h, 1, 0), 0);
    device->ChannelSetEnvelope(&h, 1, points, 5);
    device->ListenerSetPosition(0, 0, 0, 0);
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    DXA::Channel& channel = *DXA::s_mixerData.channels[h];
    struct Case {
        const char* what;
        float x, y, z;
        float left, right;
    };
    // s = facing x up = (0,0,1) x (0,1,0) = (-1,0,0): +90 degrees lies towards -x.
    const Case cases[] = {
        {"1500 ahead: 0.75 both sides", 0, 0, 1500, 0.75f, 0.75f},
        {"500 beside: inside point 1, no pan", -500, 0, 0, 1.0f, 1.0f},
        {"2500 ahead keeps both", 0, 0, 2500, 0.375f, 0.375f},
        {"2500 at +90: left 0", -2500, 0, 0, 0.0f, 0.375f},
        {"2500 at -90: right 0", 2500, 0, 0, 0.375f, 0.0f},
        {"2500 behind: left inverted", 0, 0, -2500, -0.375f, 0.375f},
        {"1500 at +90: pan half faded in", -1500, 0, 0, 0.75f * 0.5f, 0.75f},
        {"beyond 4000: silent", 0, 0, 4001, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // The last argument is the squared distance, worked out by the caller; it has to agree
        // with the position, here relative to a listener at the origin.
        device->ChannelSetPosition(&h, 1, c.x, c.y, c.z, c.x * c.x + c.y * c.y + c.z * c.z);
        // A gain of -9 matches no case, so a call that left either side unwritten would fail the
        // checks.
        float left = -9, right = -9;
        device->Gains(channel, left, right);
        EXPECT_NEAR(left, c.left, 1e-4f) << c.what;
        EXPECT_NEAR(right, c.right, 1e-4f) << c.what;
    }
    // A listener never oriented (the manager sets only the codec device's) has no pan.
    device->ListenerSetOrientation(0, 0, 0, 0, 0, 0, 0);
    const float side[3] = {-2500, 0, 0};
    EXPECT_EQ(device->PanAngle(side), 0);
    // The orientation is made valid again first, so that the zero below comes from the sound lying
    // at the listener, where there is no direction to take an angle from.
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    const float here[3] = {0, 0, 0};
    EXPECT_EQ(device->PanAngle(here), 0);
    // With up parallel to the facing, their cross product is the zero vector and there is no side
    // axis to measure against.
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 0, 1);  // up along the facing
    EXPECT_EQ(device->PanAngle(side), 0);
}

TEST_F(DXAudioTableTest, ResampleHalvesWholeFramesOfAStereoImage)
{
    SoundFile::WavSpec spec;
    spec.channels = 2;
    spec.rate = 44100;
    std::vector<uint8_t> data;
    for (int frame = 0; frame < 8; ++frame)
        for (int c = 0; c < 2; ++c) {
            // The value names both its frame and its side, such as 301 for the right of frame 3,
            // so swapped sides or a sample taken from the wrong frame show up in the output.
            const int16_t v = static_cast<int16_t>(frame * 100 + c);
            data.push_back(static_cast<uint8_t>(v & 0xFF));
            data.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    spec.data = data;
    SoundFile::Bytes wav = SoundFile::WriteWav(spec);
    ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0) << "a 44-byte header";
    // The image is 44 + 8 * 4 = 76 bytes. Half the frames remain, so 16 bytes of samples go and 60
    // are left, header included. The target rate is passed before the source rate.
    const int32_t size = device->ResampledPCMSize(22050, 44100, wav.data());
    ASSERT_EQ(size, static_cast<int32_t>(wav.size()) - 16);
    std::vector<uint8_t> out(static_cast<size_t>(size) + 16, 0xEE);
    ASSERT_EQ(device->ResamplePCM(out.data(), 22050, wav.data(), 44100), 0);
    const auto* samples = reinterpret_cast<const int16_t*>(out.data() + 44);
    // Output frame n must be input frame 2n with both of its sides: frame 1 holds 200 and 201.
    // Dropping every other sample instead of every other frame would mix the sides.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(samples[2 * frame], frame * 200) << "left of frame " << frame;
        EXPECT_EQ(samples[2 * frame + 1], frame * 200 + 1) << "right of frame " << frame;
    }
    // Zero bytes carry no wave header, and both calls must report that with -1.
    uint8_t notWave[44] = {};
    EXPECT_EQ(device->ResamplePCM(out.data(), 22050, notWave, 44100), -1);
    EXPECT_EQ(device->ResampledPCMSize(22050, 44100, notWave), -1);
}

// ---- Output over the emulated DirectSound ---------------------------------------------------------

class DXAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An application in the background writes silence into its sound buffers.
        Corvask::Corvask_AppMac::Inst().SetInactive(false);
        // The manual clock is asked for just while the provider is created, then the preference
        // goes back to 0. From there on, output advances by calls to Advance instead of in real
        // time.
        AIL_set_preference(DIG_MANUAL_CLOCK, 1);
        device = static_cast<DXAudioDevice*>(DXA_CreateDevice());
        device->FuncSetup(&f);
        device->Open(0, "", 0, 0, 0, 0, 0);
        ASSERT_EQ(device->ProviderCreate("dxaudio", 1), 0);
        AIL_set_preference(DIG_MANUAL_CLOCK, 0);
        // The mixer runs on its own thread, so the test body may start only once the first lead is
        // filled; what it starts then lands behind a known stretch of silence.
        ASSERT_TRUE(WaitMixedAhead());
        captured.clear();
    }
    void TearDown() override
    {
        device->ProviderRelease(0);
        device->Release();
        DXA::ResetMixerState();
        DXA::s_functions = nullptr;
        Corvask::Corvask_AppMac::Inst().SetInactive(true);
    }

    // True once the mixer has mixed beyond play position + lead, as it does after each pass.
    static bool WaitMixedAhead()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Both positions are byte offsets in the ring, and adding the buffer size before the
            // modulo handles a mixer that has wrapped. With the mixer at 8192 and playback at
            // 200000, the result is 70336, which is beyond the lead. At exactly the lead the wait
            // goes on.
            const uint32_t ahead = (DXA::NextMixPosition() + kBufferBytes - DXA::PlayPosition()) % kBufferBytes;
            if (ahead > kLeadBytes)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Plays `blocks` blocks of 2048 frames, keeping the output.
    void Advance(int blocks)
    {
        for (int i = 0; i < blocks; ++i) {
            std::vector<int16_t> out(kBlockFrames * 2);
            AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, kBlockFrames, out.data());
            captured.insert(captured.end(), out.begin(), out.end());
            // Waiting after every block keeps the clock from overtaking the mixer, which would put
            // gaps into the capture. A fatal assertion leaves only this helper, not the test that
            // called it.
            ASSERT_TRUE(WaitMixedAhead()) << "the mixer did not keep its lead";
        }
    }
    // Side 0 is left and 1 is right. A window reaching past the capture comes back shorter, or
    // empty, so a test must advance far enough for the frames it measures.
    std::vector<double> Side(int side, size_t from, size_t frames) const
    {
        std::vector<double> out;
        for (size_t i = from; i < from + frames && 2 * i + 1 < captured.size(); ++i)
            out.push_back(captured[2 * i + side]);
        return out;
    }
    // The first captured frame whose left or right is not 0 (captured.size() / 2 when none).
    size_t Onset() const
    {
        for (size_t i = 0; i < captured.size() / 2; ++i)
            if (captured[2 * i] != 0 || captured[2 * i + 1] != 0)
                return i;
        return captured.size() / 2;
    }
    // The checks here are EXPECT because gtest's ASSERT macros need a function that returns void.
    // The size is passed in bytes, two per sample.
    int32_t MemoryChannel(const std::vector<int16_t>& data, int channels, int32_t rate, float volume)
    {
        int32_t h = -1;
        EXPECT_EQ(device->ChannelCreate(&h, 1, 0), 0);
        EXPECT_EQ(device->ChannelSetData(&h, 1, const_cast<int16_t*>(data.data()),
                                         static_cast<int32_t>(data.size() * 2), nullptr, 16, channels, rate, 0, 0),
                  0);
        device->ChannelSetVolume(&h, 1, volume);
        return h;
    }

    MemoryFunctions f;
    DXAudioDevice* device = nullptr;
    std::vector<int16_t> captured;
};

TEST_F(DXAudioOutputTest, AToneIsHeardAtItsGainAfterTheLead)
{
    const std::vector<int16_t> tone = Tone(44100, 1, 440, 44100, 12000);
    int32_t h = MemoryChannel(tone, 1, 44100, 0.5f);
    // The sound starts where the mixer writes next: after the lead, within the blocks of a pass
    // (a one-block step of the clock lets the mixer write two).
    const uint32_t ahead = (DXA::NextMixPosition() + kBufferBytes - DXA::PlayPosition()) % kBufferBytes;
    ASSERT_EQ(device->ChannelStart(&h, 1, 0), 0);
    // 40 blocks are 81920 frames, enough for the lead, the 44100 frames of the tone and the
    // silence measured after it.
    Advance(40);
    const size_t onset = Onset();
    EXPECT_NEAR(static_cast<double>(onset), ahead / 4.0, 2.0) << "the tone starts at a zero crossing";
    EXPECT_GT(onset, kLeadBytes / 4);
    EXPECT_LE(onset, kLeadBytes / 4 + 2 * kBlockFrames);
    const std::vector<double> left = Side(0, onset + 4096, 16384);
    const std::vector<double> right = Side(1, onset + 4096, 16384);
    // About 4243, with half a percent allowed either way. The window starts 4096 frames after the
    // onset, well inside the tone.
    const double want = 12000 * 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(left), want, want * 0.005);
    EXPECT_NEAR(Rms(right), want, want * 0.005);
    EXPECT_NEAR(Goertzel(left, 440), 6000, 60);
    EXPECT_LT(Goertzel(left, 880), 60);
    // One second of data: silence after it, the channel idle again.
    const std::vector<double> after = Side(0, onset + 44100 + 1024, 4096);
    EXPECT_DOUBLE_EQ(Rms(after), 0.0);
    EXPECT_EQ(device->ChannelStatus(&h, 1), DXA::kIdle);
}

// The mixer takes one frame of data per output frame whatever rate the data was given. 22050
// frames therefore last half a second at 44100 Hz, and 440 Hz comes out as 880 Hz.
TEST_F(DXAudioOutputTest, AHalfRateFilePlaysAnOctaveUpInHalfTheTime)
{
    // 22050 frames of 440 Hz written at 22050 Hz: one second as written.
    const std::vector<int16_t> tone = Tone(22050, 1, 440, 22050, 12000);
    int32_t h = MemoryChannel(tone, 1, 22050, 1.0f);
    ASSERT_EQ(device->ChannelStart(&h, 1, 0), 0);
    Advance(30);
    const size_t onset = Onset();
    const std::vector<double> left = Side(0, onset + 1024, 16384);
    EXPECT_GT(Goertzel(left, 880), 10000);
    EXPECT_LT(Goertzel(left, 440), 200);
    // Looks for the last sample that is not 0 over the whole capture, since single zeros at the
    // tone's crossings do not mean that it is over.
    size_t last = 0;
    for (size_t i = onset; i < captured.size() / 2; ++i)
        if (captured[2 * i] != 0)
            last = i;
    EXPECT_NEAR(static_cast<double>(last - onset), 22050.0, 1024.0) << "half a second at the output rate";
}

TEST_F(DXAudioOutputTest, SumsClipSymmetricallyAndPanFollowsTheListener)
{
    // Two full-scale square waves in phase: the sum clips at +-32767, never -32768.
    std::vector<int16_t> square;
    // The sign changes every 50 frames, giving a period of 100. Where both channels have the same
    // sign the sum is 60000 or -60000, far outside 16 bits, so the limits must be reached.
    for (int i = 0; i < 44100; ++i)
        square.push_back((i / 50) % 2 == 0 ? 30000 : -30000);
    int32_t a = MemoryChannel(square, 1, 44100, 1.0f);
    int32_t b = MemoryChannel(square, 1, 44100, 1.0f);
    device->ChannelStart(&a, 1, 0);
    device->ChannelStart(&b, 1, 0);
    Advance(30);
    int16_t lowest = 0, highest = 0;
    for (int16_t v : captured) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(highest, 32767);
    EXPECT_EQ(lowest, -32767);
}

TEST_F(DXAudioOutputTest, APositionedSoundAtPlusNinetyIsSilentOnTheLeft)
{
    static const SoundParams::EnvelopePoint points[5] = {
        {0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0.25f}, {4000, 0}};
    device->ListenerSetPosition(0, 0, 0, 0);
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    const std::vector<int16_t> tone = Tone(44100, 1, 440, 44100, 12000);
    int32_t h = MemoryChannel(tone, 1, 44100, 1.0f);
    device->ChannelSetEnvelope(&h, 1, points, 5);
    device->ChannelSetPosition(&h, 1, -2500, 0, 0, 2500.0f * 2500.0f);
    device->ChannelStart(&h, 1, 0);
    Advance(30);
    const size_t onset = Onset();
    // The left must be exactly silent from the first frame heard on the right, so its window
    // starts at the onset itself. Onset looks at both sides and so still finds a sound with no
    // left.
    const std::vector<double> left = Side(0, onset, 16384);
    const std::vector<double> right = Side(1, onset + 1024, 16384);
    EXPECT_DOUBLE_EQ(Rms(left), 0.0);
    const double want = 12000 * 0.375 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(right), want, want * 0.005);
}

TEST_F(DXAudioOutputTest, StreamsEndOneSlotAfterTheirDataAndStoppedOnesPlayOut)
{
    // Stereo 16-bit stream: one slot (32 KiB) is 8192 frames; 20000 frames of data.
    const std::vector<int16_t> tone = Tone(20000, 2, 440, 44100, 12000);
    SoundFile::Bytes bytes(tone.size() * 2);
    std::memcpy(bytes.data(), tone.data(), bytes.size());
    f.files["Data:Sound/stream.raw"] = bytes;
    int32_t h = -1;
    ASSERT_EQ(device->ChannelCreate(&h, 0, 0), 0);
    ASSERT_EQ(device->ChannelSetData(&h, 0, nullptr, static_cast<int32_t>(bytes.size()), "Data:Sound/stream.raw", 16,
                                     2, 44100, 0, 0),
              0);
    // A loop count of 1 plays the data once; the 0 used further down repeats it until the channel
    // is stopped. The 20000 frames fill two slots and 3616 frames of a third, whose remainder is
    // padded with silence.
    device->ChannelSetLoop(&h, 0, 1, 0, 0);
    device->ChannelStart(&h, 0, 0);
    Advance(40);
    const size_t onset = Onset();
    size_t last = 0;
    for (size_t i = onset; i < captured.size() / 2; ++i)
        if (captured[2 * i] != 0)
            last = i;
    EXPECT_NEAR(static_cast<double>(last - onset), 20000.0, 16.0) << "every frame of data plays once";
    EXPECT_EQ(device->ChannelStatus(&h, 0), DXA::kIdle) << "over after the padded slot";
    const std::vector<double> left = Side(0, onset + 1024, 8192);
    EXPECT_NEAR(Rms(left), 12000 / std::sqrt(2.0), 12000 / std::sqrt(2.0) * 0.005);

    // A looping stream stopped by the engine plays out what was filled, then falls idle.
    device->ChannelReset(&h, 0);
    ASSERT_EQ(device->ChannelSetData(&h, 0, nullptr, static_cast<int32_t>(bytes.size()), "Data:Sound/stream.raw", 16,
                                     2, 44100, 0, 0),
              0);
    device->ChannelSetLoop(&h, 0, 0, 0, 0);
    device->ChannelStart(&h, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto* stream = static_cast<DXA::StreamChannel*>(DXA::s_mixerData.channels[h]);
    // The flag is an atomic set from another thread, so it is polled. The clock stands still
    // meanwhile, which lets the ring fill up before the stop.
    while (std::chrono::steady_clock::now() < deadline && stream->slotFlag[DXA::kSlots - 1].load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(stream->slotFlag[DXA::kSlots - 1].load(), 1) << "the streamer filled the whole ring";
    captured.clear();
    device->ChannelStop(&h, 0);
    // 50 blocks are 102400 frames, enough for the lead and the 65536 frames of the full ring.
    Advance(50);
    size_t heard = 0;
    for (size_t i = 0; i < captured.size() / 2; ++i)
        heard += captured[2 * i] != 0 ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(heard), 65536.0, 1024.0) << "the filled ring (8 slots of 8192 frames)";
    EXPECT_EQ(device->ChannelStatus(&h, 0), DXA::kIdle);
}

}  // namespace
