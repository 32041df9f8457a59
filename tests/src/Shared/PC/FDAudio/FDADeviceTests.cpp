// The codec mixing device: its tables, refusals, positions and 3D arithmetic device-free (blocks
// mixed directly), and its output over the porting layer's DirectSound emulation on the sound
// library's manual clock (SDL's dummy driver): the clock advances block by block, the test waits
// (polling with a deadline) for the mixer thread to mix ahead of the play position again, and
// measures the captured frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "src/Shared/PC/FDAudio/FDAinternal.h"
#include "src/Shared/PC/FDAudio/FDAudio.h"
#include "src/Shared/PC/FDAudio/fqcodec.h"
#include "src/Shared/PC/FDAudio/fquant.h"
#include "tests/Support/SoundTestSupport.h"
#include "tools/soundtool/FdaEncoder.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

namespace {

using SoundTest::MemoryFunctions;

constexpr int kSample = FDA::kSampleType;
constexpr int kStream = FDA::kStreamType;
constexpr double kPi = 3.14159265358979323846;

// Interleaved 16-bit samples at 44100 Hz: a sum of sines, the same on every channel.
std::vector<int16_t> Tones(size_t frames, int channels, std::vector<std::pair<double, double>> parts)
{
    // The casts below do not saturate, so the amplitudes of all parts together must stay within
    // 32767.
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i) {
        double v = 0;
        for (const auto& [hertz, amplitude] : parts)
            v += amplitude * std::sin(2 * kPi * hertz * static_cast<double>(i) / 44100.0);
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(std::lround(v)));
    }
    return out;
}

// Encoded data with the padding loaded samples carry.
struct Encoded {
    SoundFile::Bytes data;
    uint32_t blocks = 0;
    int blockBits = 2048;
    int channels = 1;
};

Encoded Encode(const std::vector<int16_t>& samples, int channels, int blockBits = 2048)
{
    Encoded e;
    SoundFile::FdaSettings settings;
    settings.channels = static_cast<uint16_t>(channels);
    settings.blockBits = static_cast<uint32_t>(blockBits);
    e.data = SoundFile::EncodeFda(settings, samples, &e.blocks);
    // Four bytes of padding follow the last packet for the dequantiser's look-ahead. They are not
    // part of the sound: Bytes takes them off again wherever a size is passed to the device.
    e.data.resize(e.data.size() + 4, 0);
    e.blockBits = blockBits;
    e.channels = channels;
    return e;
}

int32_t Bytes(const Encoded& e) { return static_cast<int32_t>(e.data.size() - 4); }

// Amplitude of one frequency in x, by the Goertzel recurrence: a steady sine of amplitude 6000
// gives about 6000 if x spans many cycles. The inner maximum stops rounding from putting a tiny
// negative number under the root.
double Goertzel(const std::vector<double>& x, double hertz)
{
    const double c = 2.0 * std::cos(2.0 * kPi * hertz / 44100.0);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2.0 * std::sqrt(std::max(s1 * s1 + s2 * s2 - c * s1 * s2, 0.0)) / static_cast<double>(x.size());
}

double Rms(const std::vector<double>& x)
{
    double sum = 0;
    for (double v : x)
        sum += v * v;
    // An empty range counts as silence, so a test that expects 0 must make sure its range was
    // captured.
    return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// ---- Device-free ----------------------------------------------------------------------------------

class FDADeviceTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No provider is created in this fixture, so the tests call MixBlock themselves, on their
        // own thread, and know exactly how many blocks have been mixed.
        device = static_cast<FDAudioDevice*>(FDA_CreateDevice());
        device->FuncSetup(&f);
        device->Open(0, "", 0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        device->Release();
        // The mixer's state and s_functions are global and outlive the device. They are cleared so
        // that the next test starts empty and without this fixture's f.
        FDA::internalResetMixer();
        FDA::s_functions = nullptr;
    }
    // Makes a sample channel with its data set but not started. The checks are EXPECTs because a
    // function that returns a value cannot use ASSERT.
    int32_t Sample(const Encoded& e, int32_t rate = 44100)
    {
        int32_t h = -1;
        EXPECT_EQ(device->ChannelCreate(&h, kSample, 0), 0);
        EXPECT_EQ(device->ChannelSetData(&h, kSample, const_cast<uint8_t*>(e.data.data()), Bytes(e), "Data:Sound/t.fda",
                                         16, e.channels, rate, e.blockBits, 0),
                  0);
        return h;
    }
    // Mixes blocks until the channel is idle (at most `most`); the blocks mixed.
    int MixUntilIdle(int32_t h, int most = 1000)
    {
        int16_t block[1024];
        for (int n = 0; n < most; ++n) {
            // The status is asked before each block, so the block in which the channel ends is
            // counted. A return value of most means it was still busy.
            if (device->ChannelStatus(&h, kSample) == 0)
                return n;
            FDA::MixBlock(block);
        }
        return most;
    }
    MemoryFunctions f;
    FDAudioDevice* device = nullptr;
};

TEST_F(FDADeviceTable, HandlesAndStreamsBoundTheDevicesLife)
{
    int32_t h = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(device->ChannelCreate(&h, kStream, 0), 0);
        EXPECT_EQ(h, i);
    }
    EXPECT_EQ(device->ChannelCreate(&h, kStream, 0), -1) << "a ninth stream";
    EXPECT_EQ(h, -1);
    int32_t first = 0;
    device->ChannelRelease(&first, kStream);
    // Releasing handle 0 gives back neither its place among the eight streams nor its handle: the
    // 56 samples made below fill 8 to 63, and one more is refused.
    EXPECT_EQ(device->ChannelCreate(&h, kStream, 0), -1) << "released streams are not counted back";
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ(device->ChannelCreate(&h, kSample, 0), 0);
    EXPECT_EQ(device->ChannelCreate(&h, kSample, 0), -1) << "a 65th handle";
    int32_t released = 0, none = -1, beyond = 64;
    EXPECT_EQ(device->ChannelStatus(&released, kSample), -1);
    EXPECT_EQ(device->ChannelStatus(&none, kSample), -1);
    EXPECT_EQ(device->ChannelStatus(&beyond, kSample), -1);
    EXPECT_EQ(device->ChannelGetObstruction(&none, kSample), -1.0f);
    int32_t sample = 20;
    EXPECT_EQ(device->ChannelStatus(&sample, kSample), 0);
    EXPECT_EQ(device->ChannelStatus(&sample, 1), 1) << "another type";
}

TEST_F(FDADeviceTable, CodecDataIsCheckedBeforeItIsRead)
{
    const Encoded e = Encode(Tones(4096, 1, {{1000, 8000}}), 1);
    struct Case {
        const char* what;
        int32_t bytes;
        int channels;
        int blockBits;
        bool withData;
        int result;
    };
    // A 2048-bit packet takes 256 bytes, so 200 bytes hold no mono block and 300 no stereo one,
    // which needs 512. 2044 bits would be 255.5 bytes.
    const Case cases[] = {
        {"a good sample", Bytes(e), 1, 2048, true, 0},
        {"block bits of 0", Bytes(e), 1, 0, true, -1},
        {"block bits no multiple of 8", Bytes(e), 1, 2044, true, -1},
        {"a block beyond the data", 200, 1, 2048, true, -1},
        {"a stereo block beyond the data", 300, 2, 2048, true, -1},
        {"three channels", Bytes(e), 3, 2048, true, -1},
        {"no data", Bytes(e), 1, 2048, false, -1},
        {"negative size", -5, 1, 2048, true, -1},
    };
    for (const Case& c : cases) {
        int32_t h = -1;
        ASSERT_EQ(device->ChannelCreate(&h, kSample, 0), 0);
        f.traces.clear();
        const int result = device->ChannelSetData(&h, kSample, c.withData ? const_cast<uint8_t*>(e.data.data()) : nullptr,
                                                  c.bytes, "Data:Sound/lying.fda", 16, c.channels, 44100, c.blockBits, 0);
        EXPECT_EQ(result, c.result) << c.what;
        // A refusal of real data must name the file in the trace, so that a bad sound can be
        // found.
        if (result != 0 && c.withData) {
            ASSERT_FALSE(f.traces.empty()) << c.what;
            EXPECT_NE(f.traces.back().find("Data:Sound/lying.fda"), std::string::npos) << c.what;
        }
    }
    int32_t stream = -1;
    ASSERT_EQ(device->ChannelCreate(&stream, kStream, 0), 0);
    // A stream has no data pointer and depends on its file; f knows no file of this name, so
    // setting it up must fail.
    EXPECT_EQ(device->ChannelSetData(&stream, kStream, nullptr, 4096, "Data:Sound/missing.fda", 16, 1, 44100, 2048, 0), -1);
}

TEST_F(FDADeviceTable, LoopsPositionsAndLengthsInBlocks)
{
    // 40 blocks of mono data (the encoder's count for this length).
    const Encoded e = Encode(Tones(40 * 512 - 256, 1, {{1000, 8000}}), 1);
    ASSERT_EQ(e.blocks, 40u);
    struct Case {
        const char* what;
        int mode, start, end, offset;
        int blocks;
    };
    // The mode counts how often the region is played, and positions in frames are cut down to
    // blocks. Mode 3 over blocks 5 to 9 plays 0-9, 5-9, 5-9 and 10-39, which is 10 + 5 + 5 + 30 =
    // 50. An offset of 10 * 512 + 100 starts at block 10 and leaves 30.
    const Case cases[] = {
        {"played once", 1, 0, -1, 0, 40},
        {"loop mode 3: the region three times, then to the end", 3, 5 * 512, 10 * 512, 0, 40 + 2 * 5},
        {"loop end 0 means the data end", 2, 30 * 512, 0, 0, 40 + 10},
        {"loop end beyond the data means the data end", 2, 30 * 512, 99 * 512, 0, 40 + 10},
        {"loop start beyond the data: the last block", 2, 99 * 512, 0, 0, 40 + 1},
        {"started at an offset", 1, 0, -1, 10 * 512 + 100, 30},
        {"started beyond the data: over at the next block", 1, 0, -1, 50 * 512, 0},
    };
    for (const Case& c : cases) {
        const int32_t h = Sample(e);
        int32_t handle = h;
        device->ChannelSetLoop(&handle, kSample, c.mode, c.start, c.end);
        ASSERT_EQ(device->ChannelStart(&handle, kSample, c.offset), 0);
        // 512 frames at 44100 Hz last 11.609978 ms. The length is that of the data, 464 ms,
        // whatever the loop or the offset.
        EXPECT_EQ(device->ChannelGetMSLength(&handle, kSample), static_cast<int>(40 * 11.609978f)) << c.what;
        const int mixed = MixUntilIdle(h);
        EXPECT_EQ(mixed, c.blocks + 1) << c.what << ": the block after the last ends it";
        EXPECT_EQ(device->ChannelStatus(&handle, kSample), 0) << c.what;
    }
    // Positions: blocks x 11.609978 ms, while playing.
    int32_t h = Sample(e);
    device->ChannelStart(&h, kSample, 0);
    int16_t block[1024];
    for (int i = 0; i < 7; ++i)
        FDA::MixBlock(block);
    // 7 x 11.609978 is 81.27, cut to 81.
    EXPECT_EQ(device->ChannelGetMSPosition(&h, kSample), static_cast<int>(7 * 11.609978f));
    device->ChannelPause(&h, kSample);
    FDA::MixBlock(block);
    EXPECT_EQ(device->ChannelGetMSPosition(&h, kSample), static_cast<int>(7 * 11.609978f)) << "paused";
    device->ChannelResume(&h, kSample);
    device->ChannelStop(&h, kSample);
    // A stop takes effect when the mixer next comes to the channel, so one more block is needed
    // before it reads as idle.
    FDA::MixBlock(block);
    EXPECT_EQ(device->ChannelStatus(&h, kSample), 0) << "stopped at the next block";
}

TEST_F(FDADeviceTable, AChannelBeyondItsEnvelopeIsSilentButMovesOn)
{
    static const SoundParams::EnvelopePoint points[5] = {{0, 1}, {500, 1}, {1000, 0.5f}, {1500, 0.25f}, {2000, 0}};
    const Encoded e = Encode(Tones(20 * 512 - 256, 1, {{1000, 8000}}), 1);
    int32_t h = Sample(e);
    device->ChannelSetEnvelope(&h, kSample, points, 5);
    // The caller passes the squared distance along with the position, and the two must agree. 3000
    // lies beyond the last point at 2000, where the gain is 0.
    device->ChannelSetPosition(&h, kSample, 0, 0, 3000, 3000.0f * 3000.0f);
    device->ChannelStart(&h, kSample, 0);
    int16_t block[1024];
    for (int i = 0; i < 10; ++i) {
        FDA::MixBlock(block);
        for (int16_t v : block)
            ASSERT_EQ(v, 0);
    }
    EXPECT_EQ(device->ChannelGetMSPosition(&h, kSample), static_cast<int>(10 * 11.609978f));
    // Ten of the 20 blocks passed in silence, so ten remain, plus the one that ends the channel. A
    // sound out of reach thus ends on time and comes back at the right place.
    EXPECT_EQ(MixUntilIdle(h), 11);
}

TEST_F(FDADeviceTable, GainsPanAndTheShipFacingTable)
{
    // Indexed by whole degrees, the table holds 1 - cos(angle) with a floor of 0.23: 1 - 0.707 =
    // 0.293 at 45 degrees, but 0.23 at 30, where the sum would be 0.134.
    const float* table = FDA::s_mixerData.cardioid;
    EXPECT_FLOAT_EQ(table[0], 0.23f);
    EXPECT_NEAR(table[90], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(table[180], 2.0f);
    EXPECT_FLOAT_EQ(table[30], 0.23f) << "1 + cos 150 degrees is below the floor";
    EXPECT_NEAR(table[45], 1.0f - std::sqrt(0.5f), 1e-6f);
    static const SoundParams::EnvelopePoint points[5] = {{0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0.25f}, {4000, 0}};
    device->ListenerSetPosition(0, 0, 0, 0);
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 1, 0);
    int32_t h = -1;
    ASSERT_EQ(device->ChannelCreate(&h, kSample, 0), 0);
    device->ChannelSetEnvelope(&h, kSample, points, 5);
    // This is the device's own record of the channel, so the fields read further down show what
    // the setters have done since.
    FDA::Channel& channel = *device->Lookup(&h);
    struct Case {
        const char* what;
        float x, y, z, left, right;
    };
    // C = front x up' = (0,0,1) x (0,1,0) = (-1,0,0): +90 degrees lies towards -x.
    const Case cases[] = {
        {"1500 ahead", 0, 0, 1500, 0.75f, 0.75f},
        {"2500 at +90: left 0", -2500, 0, 0, 0.0f, 0.375f},
        {"2500 at -90: right 0", 2500, 0, 0, 0.375f, 0.0f},
        {"2500 behind: beyond 90 degrees the left inverts", 0, 0, -2500, -0.375f, 0.375f},
        {"1500 at +45: the pan half faded in", -1500 * std::sqrt(0.5f), 0, 1500 * std::sqrt(0.5f), 0.75f * 0.75f, 0.75f},
        {"1500 at exactly +90: the fade's outer branch pushes it to 135", -1500, 0, 0, -0.375f, 0.75f},
        {"beyond the last point: silent", 0, 0, 4001, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        device->ChannelSetPosition(&h, kSample, c.x, c.y, c.z, c.x * c.x + c.y * c.y + c.z * c.z);
        // Values no case can produce, so an output left unset is noticed.
        float left = -9, right = -9, delayGain = -9;
        uint32_t delayTime = 99;
        device->internalCalcVolume(channel, left, right, delayGain, delayTime);
        EXPECT_NEAR(left, c.left, 2e-3f) << c.what;
        EXPECT_NEAR(right, c.right, 2e-3f) << c.what;
    }
    // Directions of no length: the pan is 0 and the facing angle takes (0, 0, 1).
    const float atListener[3] = {0, 0, 0};
    EXPECT_EQ(device->internalGetPanAngle(atListener), 0.0f);
    device->ListenerSetOrientation(0, 0, 0, 0, 0, 0, 0);
    const float side[3] = {-2500, 0, 0};
    // The same spot gives +90 degrees with a proper orientation. With no front, or with up along
    // it, the cross product has no length, and the angle must be 0 instead of a NaN.
    EXPECT_EQ(device->internalGetPanAngle(side), 0.0f) << "a listener never oriented";
    device->ListenerSetOrientation(0, 0, 0, 1, 0, 0, 1);
    EXPECT_EQ(device->internalGetPanAngle(side), 0.0f) << "up along the front";
    // The channel sits on the listener, so the direction between them has no length and (0, 0, 1)
    // stands in: facing along it gives 0 degrees, facing away 180.
    device->ChannelSetPosition(&h, kSample, 0, 0, 0, 0);
    device->ChannelSetOrientation(&h, kSample, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(channel.cardioidAngle, 0);
    device->ChannelSetOrientation(&h, kSample, 0, 0, -1, 0, 0, 0);
    EXPECT_EQ(channel.cardioidAngle, 180);
    // Facing the listener: low bands cut towards 0.23, high ones raised towards 2.
    device->ChannelSetCardiod(&h, kSample, 1.0f, 500, 5000);
    channel.cardioidAngle = 0;
    float gains[9];
    FDAudioDevice::internalCalcShipCardiod(channel, gains);
    EXPECT_EQ(channel.cardioidLow, 3u);
    EXPECT_EQ(channel.cardioidHigh, 6u);
    EXPECT_FLOAT_EQ(gains[0], 0.23f);
    EXPECT_FLOAT_EQ(gains[2], 0.23f);
    // Between band 3 and band 6 the gain climbs in equal steps from 0.23 to 2. Band 4 is a third
    // of the way up, at 0.82.
    EXPECT_FLOAT_EQ(gains[4], 0.23f + (2.0f - 0.23f) / 3.0f);
    EXPECT_FLOAT_EQ(gains[6], 2.0f);
    EXPECT_FLOAT_EQ(gains[8], 2.0f);
}

TEST_F(FDADeviceTable, TheDeviceTableFindsTheDeviceBehindRowTwo)
{
    // The device table is shared by the whole program, so the row filled here is emptied again at
    // the end of the test.
    FDA_Install();
    const seDeviceLibrary& row = dlls[2];
    ASSERT_NE(row.lookup, nullptr);
    // The lookup hands out functions by name without a type; the cast must match the real
    // signature.
    auto inspect = reinterpret_cast<seInspectDLLFunc>(row.lookup("InspectDLL"));
    ASSERT_NE(inspect, nullptr);
    EXPECT_EQ(row.lookup("Nothing"), nullptr);
    int version = 0, kind = 0;
    const seDeviceInfo* info = inspect(&version, &kind);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(info->name, "FDAudio");
    EXPECT_NE(row.lookup("CreateDevice"), nullptr);
    // Provider names match whatever their case: this test uses "FDA Streamer", the output tests
    // "fda streamer".
    EXPECT_TRUE(device->ProviderQuery("FDA Streamer"));
    EXPECT_TRUE(device->ProviderSupported("fdaudio"));
    EXPECT_FALSE(device->ProviderQuery("dxaudio"));
    seSetDeviceLookup(2, nullptr);
}

TEST_F(FDADeviceTable, HalvingAWaveImage)
{
    SoundFile::WavSpec settings;
    settings.channels = 1;
    settings.rate = 44100;
    SoundFile::Bytes data;
    for (int i = 0; i < 16; ++i) {
        // Each 16-bit word holds its own index, low byte first, so the words kept can be told by
        // their value.
        data.push_back(static_cast<uint8_t>(i));
        data.push_back(0);
    }
    settings.data = data;
    settings.trailing.push_back({"note", {1, 2, 3, 4}});
    const SoundFile::Bytes wav = SoundFile::WriteWav(settings);
    const int32_t size = device->ResampledPCMSize(22050, 44100, const_cast<uint8_t*>(wav.data()));
    // 16 words of mono data become 8, which saves 16 bytes; the header and the trailing chunk keep
    // their size.
    ASSERT_EQ(size, static_cast<int32_t>(wav.size()) - 16);
    std::vector<uint8_t> out(static_cast<size_t>(size), 0xEE);
    ASSERT_EQ(device->ResamplePCM(out.data(), 22050, const_cast<uint8_t*>(wav.data()), 44100), 0);
    // The data starts after the 44-byte header, and word i of the result is word 2 * i of the
    // source. The next chunk therefore begins at 44 + 16.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[44 + 2 * i], 2 * i) << "every other word";
    EXPECT_EQ(std::memcmp(out.data() + 44 + 16, "note", 4), 0) << "the chunks after the data follow";
    uint8_t notWave[44] = {};
    EXPECT_EQ(device->ResampledPCMSize(22050, 44100, notWave), -1);
    EXPECT_EQ(device->ResamplePCM(out.data(), 44100, const_cast<uint8_t*>(wav.data()), 22050), -1)
        << "a rate raised has no halving";
}

// ---- Output over the emulated DirectSound ---------------------------------------------------------

constexpr uint32_t kClockFrames = 2048;
// The mixer writes into a ring of this many bytes, 32768 stereo frames. One step of the clock
// plays 2048 frames or 8192 bytes, so the margin of 32768 bytes covers four steps. The size must
// equal that of the device's buffer, or the distance in WaitMixedAhead comes out wrong.
constexpr uint32_t kOutputBytes = 131072;
constexpr uint32_t kMarginBytes = 32768;

class FDADeviceOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        Corvask::Corvask_AppMac::Inst().SetInactive(false);
        // The manual clock is asked for just while the providers open the output and switched off
        // again afterwards, so that drivers opened later do not inherit it.
        AIL_set_preference(DIG_MANUAL_CLOCK, 1);
        device = static_cast<FDAudioDevice*>(FDA_CreateDevice());
        device->FuncSetup(&f);
        device->Open(0, "", 0, 0, 0, 0, 0);
        ASSERT_EQ(device->ProviderCreate("fdaudio", kSample), 0);
        ASSERT_EQ(device->ProviderCreate("fda streamer", kStream), 0) << "the second provider shares the output";
        AIL_set_preference(DIG_MANUAL_CLOCK, 0);
        ASSERT_TRUE(WaitMixedAhead());
    }
    void TearDown() override
    {
        // Two providers were created on the shared output, so it takes two releases, before the
        // device and the mixer state go.
        device->ProviderRelease(0);
        device->ProviderRelease(0);
        device->Release();
        FDA::internalResetMixer();
        FDA::s_functions = nullptr;
        Corvask::Corvask_AppMac::Inst().SetInactive(true);
    }
    static bool WaitMixedAhead()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // The distance from play to mix position around the ring. The size is added first so
            // that the unsigned difference cannot go below 0: mixing at 4096 and playing at 126976
            // gives 8192, still too little. Equal positions count as nothing mixed.
            const uint32_t ahead = (FDA::NextMixPosition() + kOutputBytes - FDA::PlayPosition()) % kOutputBytes;
            if (ahead > kMarginBytes)
                return true;
            // The mixer runs in a thread of its own, so the test gives it time and checks again
            // until the deadline.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Advance(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            std::vector<int16_t> out(kClockFrames * 2);
            // Time moves by this call alone. Waiting after each step means the next one finds its
            // frames already mixed, however slow the machine is.
            AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, kClockFrames, out.data());
            captured.insert(captured.end(), out.begin(), out.end());
            ASSERT_TRUE(WaitMixedAhead()) << "the mixer did not keep ahead";
        }
    }
    // First audible frame, or the number of frames captured if all is silent. What was mixed ahead
    // before the start delays the sound, so the tests measure from here and not from the start of
    // the capture.
    size_t Onset() const
    {
        for (size_t i = 0; i < captured.size() / 2; ++i)
            if (captured[2 * i] != 0 || captured[2 * i + 1] != 0)
                return i;
        return captured.size() / 2;
    }
    std::vector<double> Side(int side, size_t from, size_t frames) const
    {
        std::vector<double> out;
        // The range is cut short where the capture ends, so a caller must advance far enough
        // first.
        for (size_t i = from; i < from + frames && 2 * i + 1 < captured.size(); ++i)
            out.push_back(captured[2 * i + static_cast<size_t>(side)]);
        return out;
    }
    int32_t Play(const Encoded& e, float volume)
    {
        int32_t h = -1;
        EXPECT_EQ(device->ChannelCreate(&h, kSample, 0), 0);
        EXPECT_EQ(device->ChannelSetData(&h, kSample, const_cast<uint8_t*>(e.data.data()), Bytes(e), "Data:Sound/t.fda",
                                         16, e.channels, 44100, e.blockBits, 0),
                  0);
        device->ChannelSetVolume(&h, kSample, volume);
        return h;
    }

    MemoryFunctions f;
    FDAudioDevice* device = nullptr;
    std::vector<int16_t> captured;
};

// The same data decoded without the device: the level the device must give at gain 1.
std::vector<double> DecodeOffline(const Encoded& e)
{
    // Decodes mono data with all 256 lines, while the device mixes just 128. The two agree in
    // level as long as the sound lies below about 11 kHz.
    fqInitDequant();
    std::vector<float> a(256), b(256), out(512), overlap(512);
    std::vector<uint8_t> widths(256);
    fqDecBlock(a.data(), b.data(), out.data(), overlap.data(), 0, 1);
    std::vector<double> samples;
    for (uint32_t block = 0; block < e.blocks; ++block) {
        fqDequantBlock(e.data.data() + block * static_cast<size_t>(e.blockBits / 8), a.data(), b.data(), widths.data(),
                       260, e.blockBits, 512);
        fqDecBlock(a.data(), b.data(), out.data(), overlap.data(), 1, 1);
        samples.insert(samples.end(), out.begin(), out.end());
    }
    return samples;
}

TEST_F(FDADeviceOutput, AToneIsHeardAtItsGainOnBothSides)
{
    const Encoded e = Encode(Tones(44100, 1, {{1000, 12000}}), 1);
    const int32_t h = Play(e, 0.5f);
    int32_t handle = h;
    ASSERT_EQ(device->ChannelStart(&handle, kSample, 0), 0);
    Advance(30);
    const size_t onset = Onset();
    // 30 steps capture 61440 frames; this makes sure the ranges below lie wholly inside them.
    ASSERT_LT(onset + 20000, captured.size() / 2);
    // The first 4096 frames are skipped to get past the onset, and 16384 frames hold some 370
    // cycles of the tone.
    const std::vector<double> left = Side(0, onset + 4096, 16384);
    const std::vector<double> right = Side(1, onset + 4096, 16384);
    const std::vector<double> offline = DecodeOffline(e);
    // The onset is the first non-zero sample, 256 samples into the first block.
    const std::vector<double> reference(offline.begin() + 256 + 4096, offline.begin() + 256 + 4096 + 16384);
    const double want = 0.5 * Rms(reference);
    EXPECT_NEAR(Rms(left), want, want * 0.01);
    EXPECT_NEAR(Rms(right), want, want * 0.01);
    EXPECT_NEAR(Goertzel(left, 1000), 6000, 6000 * 0.05);
    EXPECT_LT(Goertzel(left, 2000), 60);
    // One second of data: silence after it, the channel idle again.
    Advance(4);
    EXPECT_EQ(device->ChannelStatus(&handle, kSample), 0);
    // Begins 1024 frames after the last sample should have sounded. The 34 steps captured 69632
    // frames, so this range holds real samples and is not silent for being empty.
    const std::vector<double> after = Side(0, onset + 44100 + 1024, 2048);
    EXPECT_EQ(Rms(after), 0.0);
}

TEST_F(FDADeviceOutput, NothingAboveTheProcessedLinesIsMixed)
{
    // 15 kHz lies at line 174, beyond the 128 lines mixed (about 11 kHz).
    const Encoded e = Encode(Tones(44100, 1, {{1000, 6000}, {15000, 6000}}), 1);
    int32_t h = Play(e, 1.0f);
    ASSERT_EQ(device->ChannelStart(&h, kSample, 0), 0);
    Advance(20);
    const std::vector<double> left = Side(0, Onset() + 4096, 16384);
    EXPECT_NEAR(Goertzel(left, 1000), 6000, 6000 * 0.05);
    EXPECT_LT(Goertzel(left, 15000), 30) << "above the band limit";
    EXPECT_LT(Goertzel(left, 11500), 30);
}

TEST_F(FDADeviceOutput, FacingTheListenerRaisesTheHighBandsAndCutsTheLow)
{
    // 130 Hz (line 1, band 1) and 2 kHz (line 23, band 5); low and high band at 500 Hz (band 3).
    const Encoded e = Encode(Tones(44100, 1, {{130, 4000}, {2000, 4000}}), 1);
    device->ListenerSetPosition(0, 0, 0, 0);
    // The same sound is played twice, first plain and then facing the listener. Comparing the two
    // cancels the losses of encoding and leaves the gain of each band.
    int32_t plain = Play(e, 1.0f);
    int32_t facing = Play(e, 1.0f);
    device->ChannelSetPosition(&facing, kSample, 0, 0, 100, 100.0f * 100.0f);
    device->ChannelSetOrientation(&facing, kSample, 0, 0, -1, 0, 0, 0);
    // With both frequencies in band 3 there is no ramp: the bands below take the near gain and
    // those above the far one.
    device->ChannelSetCardiod(&facing, kSample, 1.0f, 500, 500);
    ASSERT_EQ(device->Lookup(&facing)->cardioidAngle, 0);
    ASSERT_EQ(device->ChannelStart(&plain, kSample, 0), 0);
    Advance(20);
    const size_t first = Onset();
    const std::vector<double> before = Side(0, first + 4096, 16384);
    device->ChannelStop(&plain, kSample);
    // Past everything mixed ahead (the margin and a pass's steps).
    Advance(10);
    ASSERT_EQ(device->ChannelStatus(&plain, kSample), 0);
    // Onset looks from the start of the capture and would otherwise find the first sound again.
    captured.clear();
    ASSERT_EQ(device->ChannelStart(&facing, kSample, 0), 0);
    Advance(20);
    const std::vector<double> after = Side(0, Onset() + 4096, 16384);
    EXPECT_NEAR(Goertzel(after, 2000) / Goertzel(before, 2000), 2.0, 0.04) << "the far gain, table[180]";
    EXPECT_NEAR(Goertzel(after, 130) / Goertzel(before, 130), 0.23, 0.02) << "the near gain, table[0]";
}

TEST_F(FDADeviceOutput, AStreamPlaysItsFileOnceAndEnds)
{
    SoundFile::FdaSettings settings;
    const std::vector<int16_t> tone = Tones(44100, 2, {{1000, 10000}});
    const SoundFile::Bytes file = SoundFile::WriteFda([] {
        SoundFile::FdaSettings s;
        s.channels = 2;
        return s;
    }(), tone);
    uint32_t blocks = 0;
    SoundFile::FdaSettings stereo;
    stereo.channels = 2;
    const SoundFile::Bytes data = SoundFile::EncodeFda(stereo, tone, &blocks);
    f.files["Data:Sound/stream.fda"] = file;
    // The encoded packets end the file, so the difference in size is where they start. This relies
    // on WriteFda and EncodeFda giving the same number of bytes for the same settings.
    const int32_t offset = static_cast<int32_t>(file.size() - data.size());
    int32_t h = -1;
    ASSERT_EQ(device->ChannelCreate(&h, kStream, 0), 0);
    ASSERT_EQ(device->ChannelSetData(&h, kStream, nullptr, static_cast<int32_t>(data.size()), "Data:Sound/stream.fda",
                                     16, 2, 44100, 2048, offset),
              0);
    // Mode 1 plays once, and an end of 0 stands for the end of the data.
    device->ChannelSetLoop(&h, kStream, 1, 0, 0);
    ASSERT_EQ(device->ChannelStart(&h, kStream, 0), 0);
    // 40 steps are 81920 frames. A second pass would begin well inside them and push the last
    // sound far beyond 44100.
    Advance(40);
    const size_t onset = Onset();
    size_t last = onset;
    for (size_t i = onset; i < captured.size() / 2; ++i)
        if (captured[2 * i] != 0)
            last = i;
    EXPECT_NEAR(static_cast<double>(last - onset), 44100.0, 512.0) << "the file once, not looped";
    EXPECT_EQ(device->ChannelStatus(&h, kStream), 0);
    const std::vector<double> left = Side(0, onset + 4096, 16384);
    const std::vector<double> right = Side(1, onset + 4096, 16384);
    EXPECT_NEAR(Goertzel(left, 1000), 10000, 500);
    EXPECT_NEAR(Goertzel(right, 1000), 10000, 500);
    // The reads near the end of the file must stay within its size, although the last packet is
    // followed by nothing to look ahead into.
    EXPECT_EQ(f.overreads, 0);
}

}  // namespace
