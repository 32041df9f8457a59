// The PCM mixing device in this edition: its geometry and cone table device-free, and its output
// over the porting layer's DirectSound emulation on the sound library's manual clock (SDL's dummy
// driver), measured as the current edition's device is: the clock advances one mix block at a
// time, the test waits (polling with a deadline) for the mixer to mix ahead again and measures the
// captured frames.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "src/Shared/PC/FDAudio/FDAinternal.h"
#include "src/Shared/PC/FDAudio/FDAudio.h"
#include "src/Shared/PC/seDXAudio/DXAudioDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"
#include "tests/Support/SoundTestSupport.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"
#include "VRK3/Public/Emu/Win/VRK.DSound.h"

namespace {

using SoundTest::MemoryFunctions;

constexpr uint32_t kBufferBytes = 65536;
constexpr uint32_t kBlockBytes = 2048;
constexpr uint32_t kLeadBytes = 16384;
constexpr uint32_t kBlockFrames = kBlockBytes / 4;

// A sine starting a quarter turn in, so that its first frame is not silent and marks the onset.
std::vector<int16_t> Tone(uint32_t frames, int channels, double hertz, uint32_t rate, double amplitude)
{
    std::vector<int16_t> out;
    const double step = 2.0 * 3.14159265358979323846 * hertz / rate;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(std::lround(std::cos(step * i) * amplitude)));
    return out;
}

// Amplitude of `hertz` in the samples (Goertzel): a sine of amplitude A gives A.
double Goertzel(const std::vector<double>& x, double hertz, double rate = 44100)
{
    const double w = 2.0 * 3.14159265358979323846 * hertz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

double Rms(const std::vector<double>& x)
{
    double sum = 0;
    for (double v : x)
        sum += v * v;
    return x.empty() ? 0 : std::sqrt(sum / x.size());
}

// ---- Device-free: geometry, cone table, channel tables ----------------------------------------------

class DXAudioLegacyTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = static_cast<DXAudioDevice*>(DXA_CreateDevice());
        device->FuncSetup(&f);
    }
    void TearDown() override
    {
        device->Release();
        DXA::ResetMixerState();
        DXA::s_functions = nullptr;
    }
    MemoryFunctions f;
    DXAudioDevice* device = nullptr;
};

TEST_F(DXAudioLegacyTableTest, GeometryIsASixtyFourKilobyteBufferInTwoKilobyteBlocks)
{
    EXPECT_EQ(DXA::s_mixerData.bufferSize, kBufferBytes);
    EXPECT_EQ(DXA::s_mixerData.blockSize, kBlockBytes);
    EXPECT_EQ(DXA::s_mixerData.lead, kLeadBytes);
    EXPECT_EQ(DXA::kPieceFrames * 4, 1024) << "a piece of 1 KiB: 256 stereo frames";
    EXPECT_EQ(sizeof DXA::s_mixerData.left / sizeof(float), 256u);
    EXPECT_EQ(DXA::kRingBytes, 32768);
    EXPECT_EQ(DXA::kSlotBytes, 16384);
    EXPECT_EQ(DXA::kSlots, 2);
}

TEST_F(DXAudioLegacyTableTest, TheFirstWriteFollowsThePlayCursorNotTheWriteCursor)
{
    struct Case {
        uint32_t play, write, first;
    };
    const Case cases[] = {
        {0, 880, 4096}, {1500, 2380, 4096}, {2048, 2928, 6144}, {65000, 344, 67584},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DXA::FirstMixPosition(c.play, c.write, kBlockBytes), c.first) << "play " << c.play;
}

TEST_F(DXAudioLegacyTableTest, ConeTableFollowsTheCosineAboveItsFloorAndEndsAtZero)
{
    const float* table = DXA::ConeTable();
    ASSERT_NE(table, nullptr) << "the constructor fills the table";
    struct Case {
        int entry;
        float value;
    };
    // 1 + cos(180 - j degrees), at least 0.23; 180 (straight behind the heading) is 0.
    const Case cases[] = {{0, 0.23f},   {39, 0.23f},  {40, 0.23396f}, {45, 0.29289f}, {90, 1.0f},
                          {120, 1.5f},  {135, 1.70711f}, {179, 1.99985f}, {180, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(table[c.entry], c.value, 1e-4f) << "entry " << c.entry;
    for (int j = 0; j < 180; ++j) {
        const double want = std::max(0.23, 1.0 + std::cos((180 - j) * 3.14159265358979323846 / 180.0));
        EXPECT_NEAR(table[j], want, 1e-5) << "entry " << j;
    }
}

TEST_F(DXAudioLegacyTableTest, ASoundStraightBehindIsNotAttenuatedByTheConeTable)
{
    // The mixer reads no cone: a sound straight behind the listener is heard with its envelope's
    // gain on both sides, the left inverted as for every sound behind.
    static const SoundParams::EnvelopePoint points[5] = {
        {0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0.25f}, {4000, 0}};
    int32_t h = 0;
    ASSERT_EQ(device->ChannelCreate(&h, 1, 0), 0);
    device->ChannelSetEnvelope(&h, 1, points, 5);
    device->ChannelSetCone(&h, 1, 90, 180, 0);
    device->ListenerSetPosition(0, 0, 0, 0);
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    device->ChannelSetPosition(&h, 1, 0, 0, -2500, 2500.0f * 2500.0f);
    const float behind[3] = {0, 0, -2500};
    EXPECT_EQ(device->PanAngle(behind), 180);
    float left = -9, right = -9;
    device->Gains(*DXA::s_mixerData.channels[h], left, right);
    EXPECT_NEAR(left, -0.375f, 1e-4f);
    EXPECT_NEAR(right, 0.375f, 1e-4f);
    // A zero-length facing gives no direction.
    device->ListenerSetOrientation(0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(device->PanAngle(behind), 0);
}

TEST_F(DXAudioLegacyTableTest, TheCodecDeviceReadsATableOfItsOwnThatHoldsTwoStraightBehind)
{
    // The codec device builds its own table at its creation; the PCM device's 0 at 180 is not it.
    seDevice* codec = FDA_CreateDevice();
    ASSERT_NE(codec, nullptr);
    EXPECT_FLOAT_EQ(FDA::s_mixerData.cardioid[180], 2.0f);
    EXPECT_FLOAT_EQ(DXA::ConeTable()[180], 0.0f);
    // A cardioid source heard straight behind (angle 180) gets the far entry of the codec table.
    FDA::Channel channel;
    channel.cardioidAngle = 180;
    channel.cardioidStrength = 1;
    channel.cardioidLow = 0;
    channel.cardioidHigh = 9;
    float gains[9] = {};
    FDAudioDevice::internalCalcShipCardiod(channel, gains);
    EXPECT_FLOAT_EQ(gains[0], 2.0f);
    codec->Release();
}

TEST_F(DXAudioLegacyTableTest, TablesRefuseTheSixtyFifthChannelAndTheNinthStream)
{
    int32_t handle = 0;
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(device->ChannelCreate(&handle, 0, 0), 0);
    EXPECT_EQ(device->ChannelCreate(&handle, 0, 0), -1) << "a 9th stream";
    EXPECT_EQ(handle, -1);
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ(device->ChannelCreate(&handle, 1, 0), 0);
    EXPECT_EQ(device->ChannelCreate(&handle, 1, 0), -1) << "a 65th channel";
    // A stream's buffer is 32 KiB of the engine's memory.
    EXPECT_EQ(f.blocks.count(static_cast<DXA::StreamChannel*>(DXA::s_mixerData.channels[0])->ring), 1u);
    EXPECT_EQ(f.largestBlock, 32768u);
}

TEST_F(DXAudioLegacyTableTest, LengthsInMillisecondsAreExactForEveryDataLength)
{
    struct Case {
        int32_t bytes;
        int bits, channels;
        int32_t rate;
        int want;
    };
    const Case cases[] = {
        {30 * 44100 * 4, 16, 2, 44100, 30000},  // 30 s of 16-bit stereo
        {16384, 16, 1, 44100, 185},
        {2000000000, 16, 2, 44100, 11337868},   // beyond 32 bits once multiplied by 1000
        {4096, 1, 1, 4, -1},                    // under 8 bits a second
    };
    int32_t h = -1;
    ASSERT_EQ(device->ChannelCreate(&h, 1, 0), 0);
    std::vector<uint8_t> data(16);
    for (const Case& c : cases) {
        ASSERT_EQ(device->ChannelSetData(&h, 1, data.data(), c.bytes, nullptr, c.bits, c.channels, c.rate, 0, 0), 0);
        EXPECT_EQ(device->ChannelGetMSLength(&h, 1), c.want) << c.bytes << " bytes";
    }
    EXPECT_EQ(device->ChannelGetMSLength(&h, 2), -1) << "a kind other than 0 and 1";
    int32_t none = -1;
    EXPECT_EQ(device->ChannelGetMSLength(&none, 1), -1);
}

// ---- Output over the emulated DirectSound ---------------------------------------------------------

class DXAudioLegacyOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Corvask::Corvask_AppMac::Inst().SetInactive(false);
        AIL_set_preference(DIG_MANUAL_CLOCK, 1);
        mixedBefore = DXA::MixCounter();
        device = static_cast<DXAudioDevice*>(DXA_CreateDevice());
        device->FuncSetup(&f);
        device->Open(0, "", 0, 0, 0, 0, 0);
        ASSERT_EQ(device->ProviderCreate("dxaudio", 1), 0);
        AIL_set_preference(DIG_MANUAL_CLOCK, 0);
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

    static uint32_t Ahead() { return (DXA::NextMixPosition() + kBufferBytes - DXA::PlayPosition()) % kBufferBytes; }
    static bool WaitMixedAhead()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Ahead() > kLeadBytes)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // True once no starting or playing stream has a half left to fill: the streamer runs on its
    // own 10 ms wait, so the clock may step on only when it has caught up, as in real time.
    static bool WaitStreamsFilled()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            bool behind = false;
            std::unique_lock<std::mutex> tables(DXA::s_mixerData.listLock);
            for (int i = 0; i < DXA::s_mixerData.streamCount; ++i) {
                const DXA::StreamChannel* stream = DXA::s_mixerData.streams[i];
                const int32_t state = stream->state.load();
                if ((state == DXA::kStreamWaiting || state == DXA::kPlaying) &&
                    stream->slotFlag[stream->fillSlot].load() == 0)
                    behind = true;
            }
            tables.unlock();
            if (!behind)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Plays `blocks` mix blocks (512 frames each), keeping the output.
    void Advance(int blocks)
    {
        for (int i = 0; i < blocks; ++i) {
            ASSERT_TRUE(WaitStreamsFilled()) << "the streamer did not fill its halves";
            std::vector<int16_t> out(kBlockFrames * 2);
            AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, kBlockFrames, out.data());
            captured.insert(captured.end(), out.begin(), out.end());
            ASSERT_TRUE(WaitMixedAhead()) << "the mixer did not keep its lead";
        }
    }
    std::vector<double> Side(int side, size_t from, size_t frames) const
    {
        std::vector<double> out;
        for (size_t i = from; i < from + frames && 2 * i + 1 < captured.size(); ++i)
            out.push_back(captured[2 * i + side]);
        return out;
    }
    size_t Onset() const
    {
        for (size_t i = 0; i < captured.size() / 2; ++i)
            if (captured[2 * i] != 0 || captured[2 * i + 1] != 0)
                return i;
        return captured.size() / 2;
    }
    size_t LastHeard(size_t from) const
    {
        size_t last = 0;
        for (size_t i = from; i < captured.size() / 2; ++i)
            if (captured[2 * i] != 0 || captured[2 * i + 1] != 0)
                last = i;
        return last;
    }
    int32_t Stream(const std::vector<int16_t>& tone, const char* path, int channels = 2, int32_t rate = 44100)
    {
        std::vector<uint8_t> bytes(tone.size() * 2);
        std::memcpy(bytes.data(), tone.data(), bytes.size());
        f.files[path] = bytes;
        int32_t h = -1;
        EXPECT_EQ(device->ChannelCreate(&h, 0, 0), 0);
        EXPECT_EQ(device->ChannelSetData(&h, 0, nullptr, static_cast<int32_t>(bytes.size()), path, 16, channels, rate, 0,
                                         0),
                  0);
        return h;
    }

    MemoryFunctions f;
    DXAudioDevice* device = nullptr;
    uint64_t mixedBefore = 0;
    std::vector<int16_t> captured;
};

TEST_F(DXAudioLegacyOutputTest, FirstWriteIsTwoBlocksPastThePlayCursorAndATonesOnsetFollowsTheLead)
{
    // Before any clock step the mixer has filled from its first write position up to the lead:
    // that position is two blocks past the play cursor, rounded down to a block.
    DWORD play = 0, write = 0;
    DXA::s_mixerData.mix->GetCurrentPosition(&play, &write);
    const uint64_t pieces = DXA::MixCounter() - mixedBefore;
    const uint32_t piecesPerBlock = kBlockBytes / (DXA::kPieceFrames * 4);
    ASSERT_EQ(pieces % piecesPerBlock, 0u) << "whole blocks of " << piecesPerBlock << " pieces";
    const uint32_t first =
        (DXA::NextMixPosition() + kBufferBytes - static_cast<uint32_t>(pieces / piecesPerBlock) * kBlockBytes) %
        kBufferBytes;
    EXPECT_EQ(first, ((play / kBlockBytes) * kBlockBytes + 2 * kBlockBytes) % kBufferBytes);
    EXPECT_EQ(first % kBlockBytes, 0u);

    const std::vector<int16_t> tone = Tone(44100, 1, 440, 44100, 12000);
    int32_t h = -1;
    ASSERT_EQ(device->ChannelCreate(&h, 1, 0), 0);
    ASSERT_EQ(device->ChannelSetData(&h, 1, const_cast<int16_t*>(tone.data()), static_cast<int32_t>(tone.size() * 2),
                                     nullptr, 16, 1, 44100, 0, 0),
              0);
    device->ChannelSetVolume(&h, 1, 0.5f);
    ASSERT_EQ(device->ChannelStart(&h, 1, 0), 0);
    Advance(160);
    const size_t onset = Onset();
    EXPECT_NEAR(static_cast<double>(onset) * 4, static_cast<double>(kLeadBytes), static_cast<double>(kBlockBytes))
        << "within one block of play cursor + 16 KiB";
    const std::vector<double> left = Side(0, onset + 2048, 16384);
    const std::vector<double> right = Side(1, onset + 2048, 16384);
    const double want = 12000 * 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(left), want, want * 0.005);
    EXPECT_NEAR(Rms(right), want, want * 0.005);
    EXPECT_NEAR(Goertzel(left, 440), 6000, 60);
    EXPECT_LT(Goertzel(left, 880), 60);
    EXPECT_DOUBLE_EQ(Rms(Side(0, onset + 44100 + 256, 4096)), 0.0) << "silence after the second of data";
    EXPECT_EQ(device->ChannelStatus(&h, 1), DXA::kIdle);
}

TEST_F(DXAudioLegacyOutputTest, AStreamPlaysItsHalvesInTurnAndEndsWithASilentTail)
{
    // 20000 stereo frames (80000 bytes): four full halves of 4096 frames and 3616 frames in a fifth.
    const std::vector<int16_t> tone = Tone(20000, 2, 440, 44100, 12000);
    int32_t h = Stream(tone, "Data:Sound/stream.raw");
    device->ChannelSetLoop(&h, 0, 1, 0, 0);
    ASSERT_EQ(device->ChannelStart(&h, 0, 0), 0);
    Advance(80);
    const size_t onset = Onset();
    ASSERT_LT(onset + 20000, captured.size() / 2);
    // Every frame arrives once and unchanged across the hand-overs between the halves.
    size_t wrong = 0;
    for (size_t i = 0; i < 20000; ++i)
        wrong += captured[2 * (onset + i)] != tone[2 * i] || captured[2 * (onset + i) + 1] != tone[2 * i + 1];
    EXPECT_EQ(wrong, 0u);
    EXPECT_NEAR(static_cast<double>(LastHeard(onset) - onset), 20000.0, 16.0);
    // The rest of the last half (to 5 x 4096 frames) is silent, and the stream stops once the half
    // after it is empty.
    EXPECT_DOUBLE_EQ(Rms(Side(0, onset + 20000, 5 * 4096 - 20000)), 0.0);
    EXPECT_DOUBLE_EQ(Rms(Side(0, onset + 20000, 8192)), 0.0);
    EXPECT_EQ(device->ChannelStatus(&h, 0), DXA::kIdle);
}

TEST_F(DXAudioLegacyOutputTest, AFreshlyResetStreamLoops)
{
    // 6000 stereo frames, never told how often to loop after its reset: it goes on past its data.
    const std::vector<int16_t> tone = Tone(6000, 2, 441, 44100, 12000);
    int32_t h = Stream(tone, "Data:Sound/loop.raw");
    device->ChannelReset(&h, 0);
    ASSERT_EQ(device->ChannelSetData(&h, 0, nullptr, static_cast<int32_t>(tone.size() * 2), "Data:Sound/loop.raw", 16,
                                     2, 44100, 0, 0),
              0);
    ASSERT_EQ(device->ChannelStart(&h, 0, 0), 0);
    Advance(120);
    const size_t onset = Onset();
    ASSERT_LT(onset + 40000, captured.size() / 2);
    // The data again and again, seamless: 441 Hz fits 6000 frames exactly 60 times.
    size_t wrong = 0;
    for (size_t i = 0; i < 40000; ++i)
        wrong += captured[2 * (onset + i)] != tone[2 * (i % 6000)];
    EXPECT_EQ(wrong, 0u);
    EXPECT_NE(device->ChannelStatus(&h, 0), DXA::kIdle);
    device->ChannelStop(&h, 0);
}

// A source at 11,025, 22,050 or 44,100 Hz, mono or stereo, in memory or streamed, keeps its pitch and
// its length: half a second of a 330 Hz tone is heard as 330 Hz for 22,050 output frames.
struct RateCase {
    int32_t rate;
    int channels;
    bool streamed;
};

class DXAudioLegacyRateTest : public DXAudioLegacyOutputTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(DXAudioLegacyRateTest, ASourceIsPlayedAtItsOwnRate)
{
    const RateCase c = GetParam();
    const std::vector<int16_t> tone = Tone(static_cast<uint32_t>(c.rate / 2), c.channels, 330, c.rate, 12000);
    int32_t h = -1;
    if (c.streamed) {
        h = Stream(tone, "Data:Sound/rate.raw", c.channels, c.rate);
        device->ChannelSetLoop(&h, 0, 1, 0, 0);
    } else {
        ASSERT_EQ(device->ChannelCreate(&h, 1, 0), 0);
        ASSERT_EQ(device->ChannelSetData(&h, 1, const_cast<int16_t*>(tone.data()),
                                         static_cast<int32_t>(tone.size() * 2), nullptr, 16, c.channels, c.rate, 0, 0),
                  0);
    }
    const int kind = c.streamed ? 0 : 1;
    ASSERT_EQ(device->ChannelStart(&h, kind, 0), 0);
    Advance(64);
    const size_t onset = Onset();
    ASSERT_LT(onset + 22050, captured.size() / 2);
    for (int side = 0; side < 2; ++side) {
        const std::vector<double> heard = Side(side, onset + 1024, 16384);
        EXPECT_NEAR(Goertzel(heard, 330), 12000, 120) << "side " << side;
        EXPECT_LT(Goertzel(heard, 660), 120) << "side " << side << ": not an octave up";
        EXPECT_LT(Goertzel(heard, 165), 120) << "side " << side << ": not an octave down";
    }
    EXPECT_NEAR(static_cast<double>(LastHeard(onset) - onset), 22050.0, 512.0) << "half a second at the output rate";
    EXPECT_EQ(device->ChannelStatus(&h, kind), DXA::kIdle);
}

INSTANTIATE_TEST_SUITE_P(Rates, DXAudioLegacyRateTest,
                         ::testing::Values(RateCase{11025, 1, false}, RateCase{11025, 2, false},
                                           RateCase{22050, 1, false}, RateCase{22050, 2, false},
                                           RateCase{44100, 1, false}, RateCase{44100, 2, false},
                                           RateCase{11025, 1, true}, RateCase{11025, 2, true},
                                           RateCase{22050, 1, true}, RateCase{22050, 2, true},
                                           RateCase{44100, 1, true}, RateCase{44100, 2, true}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             return std::to_string(info.param.rate) + (info.param.channels == 2 ? "Stereo" : "Mono") +
                                    (info.param.streamed ? "Stream" : "Memory");
                         });

}  // namespace
