// The sound library's stand-in on its manual clock: what the mixer writes for one sample (gains,
// formats, rates), the order of the three callbacks over passes and blocks, pausing and ending,
// handle limits, bad data, and the device clock under SDL's dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Miles/mss.h"

namespace {

constexpr U32 kBlock = kMilesBlockFrames;

// A driver on the manual clock, 44.1 kHz, with one sample handle.
class ManualDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        AIL_set_preference(DIG_MANUAL_CLOCK, 1);
        ASSERT_EQ(AIL_startup(), 1) << AIL_last_error();
        mDriver = AIL_open_generic_digital_driver(44100, 16, 2, 0, nullptr);
        ASSERT_NE(mDriver, nullptr) << AIL_last_error();
        mSample = AIL_allocate_sample_handle(mDriver);
        ASSERT_NE(mSample, nullptr);
        sLog.clear();
    }
    void TearDown() override
    {
        AIL_close_digital_driver(mDriver);
        AIL_set_preference(DIG_MANUAL_CLOCK, 0);
    }

    // Plays `data` once (or `loops` times) at `rate` with the given gains.
    void Start(HSAMPLE sample, S32 format, const void* data, U32 bytes, S32 rate, S32 loops = 1, float left = 1.0f,
               float right = 1.0f)
    {
        ASSERT_EQ(AIL_init_sample(sample, format), 1);
        AIL_set_sample_address(sample, data, bytes);
        AIL_set_sample_playback_rate(sample, rate);
        AIL_set_sample_loop_count(sample, loops);
        AIL_set_sample_volume_levels(sample, left, right);
        AIL_start_sample(sample);
    }

    std::vector<S16> Advance(U32 frames)
    {
        std::vector<S16> out(frames * 2);
        AIL_manual_clock_advance(mDriver, frames, out.data());
        return out;
    }

    // Callback log: one letter per call ('N' start of block, 'B' end of buffer, 'S' end of
    // sample) with the position at the call.
    static void OnEnt(HSAMPLE s) { sLog.push_back("N" + std::to_string(AIL_sample_position(s))); }
    static void OnEob(HSAMPLE s) { sLog.push_back("B" + std::to_string(AIL_sample_position(s))); }
    static void OnEos(HSAMPLE s) { sLog.push_back("S" + std::to_string(AIL_sample_position(s))); }
    void LogAll(HSAMPLE sample)
    {
        AIL_register_ENT_callback(sample, OnEnt);
        AIL_register_EOB_callback(sample, OnEob);
        AIL_register_EOS_callback(sample, OnEos);
    }

    HDIGDRIVER mDriver = nullptr;
    HSAMPLE mSample = nullptr;
    static std::vector<std::string> sLog;
};

std::vector<std::string> ManualDriver::sLog;

std::vector<S16> Ramp(size_t values, int start, int step)
{
    std::vector<S16> data(values);
    for (size_t i = 0; i < values; ++i)
        data[i] = static_cast<S16>(start + static_cast<int>(i) * step);
    return data;
}

TEST_F(ManualDriver, StereoAtTheOutputRateIsScaledByEachChannelsGain)
{
    // Left values 100, 102, ...; right values 101, 103, ...
    const std::vector<S16> data = Ramp(2 * 300, 100, 1);
    Start(mSample, DIG_F_STEREO_16, data.data(), static_cast<U32>(data.size() * 2), 44100, 1, 0.5f, 0.25f);
    const std::vector<S16> out = Advance(300);
    for (size_t frame : {size_t(0), size_t(1), size_t(127), size_t(255), size_t(299)}) {
        const float left = 100.0f + 2 * frame;
        const float right = 101.0f + 2 * frame;
        EXPECT_EQ(out[2 * frame], static_cast<S16>(std::nearbyint(left * 0.5f))) << frame;
        EXPECT_EQ(out[2 * frame + 1], static_cast<S16>(std::nearbyint(right * 0.25f))) << frame;
    }
}

TEST_F(ManualDriver, FormatsOnTheSixteenBitScale)
{
    struct Case {
        const char* name;
        S32 format;
        std::vector<uint8_t> bytes;  // one frame
        S16 left;
        S16 right;
    };
    const Case cases[] = {
        {"mono 8-bit 200", DIG_F_MONO_8, {200}, (200 - 128) * 256, (200 - 128) * 256},
        {"mono 8-bit 0", DIG_F_MONO_8, {0}, -32768, -32768},
        {"stereo 8-bit", DIG_F_STEREO_8, {255, 128}, 127 * 256, 0},
        {"mono 16-bit -1234", DIG_F_MONO_16, {0x2E, 0xFB}, -1234, -1234},
        {"stereo 16-bit", DIG_F_STEREO_16, {0x10, 0x27, 0xF0, 0xD8}, 10000, -10000},
    };
    for (const Case& c : cases) {
        // The frame repeated over one block.
        std::vector<uint8_t> data;
        for (U32 i = 0; i < kBlock; ++i)
            data.insert(data.end(), c.bytes.begin(), c.bytes.end());
        Start(mSample, c.format, data.data(), static_cast<U32>(data.size()), 44100);
        const std::vector<S16> out = Advance(kBlock);
        EXPECT_EQ(out[0], c.left) << c.name;
        EXPECT_EQ(out[1], c.right) << c.name;
        EXPECT_EQ(out[2 * (kBlock - 1)], c.left) << c.name;
    }
}

TEST_F(ManualDriver, VoicesAddUpAndClipAtTheSixteenBitLimits)
{
    HSAMPLE second = AIL_allocate_sample_handle(mDriver);
    ASSERT_NE(second, nullptr);
    const std::vector<S16> loud(2 * kBlock, 30000);
    const std::vector<S16> quiet(2 * kBlock, -1000);
    Start(mSample, DIG_F_STEREO_16, loud.data(), kBlock * 4, 44100);
    Start(second, DIG_F_STEREO_16, loud.data(), kBlock * 4, 44100, 1, 1.0f, 0.0f);
    std::vector<S16> out = Advance(kBlock);
    EXPECT_EQ(out[0], 32767);  // 60000 clipped
    EXPECT_EQ(out[1], 30000);  // the second voice is silent on the right
    const std::vector<S16> negative(2 * kBlock, -30000);
    Start(mSample, DIG_F_STEREO_16, negative.data(), kBlock * 4, 44100);
    Start(second, DIG_F_STEREO_16, quiet.data(), kBlock * 4, 44100);
    out = Advance(kBlock);
    EXPECT_EQ(out[0], -31000);
    Start(second, DIG_F_STEREO_16, negative.data(), kBlock * 4, 44100);
    Start(mSample, DIG_F_STEREO_16, negative.data(), kBlock * 4, 44100);
    out = Advance(kBlock);
    EXPECT_EQ(out[0], -32768);
}

TEST_F(ManualDriver, HalfRateSourceIsInterpolatedBetweenFrames)
{
    // 22050 Hz into 44100: every source frame lasts two output frames, the second one halfway
    // to the next source frame.
    const std::vector<S16> data = {0, 1000, 3000, 3000, -1000};
    Start(mSample, DIG_F_MONO_16, data.data(), 10, 22050);
    const std::vector<S16> out = Advance(8);
    const S16 expected[] = {0, 500, 1000, 2000, 3000, 3000, 3000, 1000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    // The whole block has been read at once, and the 5 frames of data ended within it.
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_DONE));
}

TEST_F(ManualDriver, PositionAdvancesByTheRateRatioPerBlock)
{
    struct Case {
        S32 rate;
        U32 expectedBytes;  // position after one block, 16-bit mono
    };
    const Case cases[] = {{44100, kBlock * 2}, {22050, kBlock}, {11025, kBlock / 2}, {88200, kBlock * 4}};
    const std::vector<S16> data(44100, 0);
    for (const Case& c : cases) {
        Start(mSample, DIG_F_MONO_16, data.data(), static_cast<U32>(data.size() * 2), c.rate);
        Advance(kBlock);
        EXPECT_EQ(AIL_sample_position(mSample), c.expectedBytes) << c.rate;
    }
}

TEST_F(ManualDriver, OneShotCallbacksInOrder)
{
    // 600 frames of 16-bit stereo (2400 bytes): blocks start at frames 0, 256 and 512; the data
    // ends 88 frames into the third block.
    const std::vector<S16> data(2 * 600, 1000);
    Start(mSample, DIG_F_STEREO_16, data.data(), 2400, 44100);
    LogAll(mSample);
    const std::vector<S16> out = Advance(3 * kBlock);
    const std::vector<std::string> expected = {"N0", "N1024", "N2048", "B2400", "S0"};
    EXPECT_EQ(sLog, expected);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_DONE));
    EXPECT_EQ(AIL_sample_position(mSample), 0u);
    EXPECT_EQ(out[2 * 599], 1000);
    EXPECT_EQ(out[2 * 600], 0) << "silence after the end";
    sLog.clear();
    Advance(kBlock);
    EXPECT_TRUE(sLog.empty()) << "a done sample is not mixed";
}

TEST_F(ManualDriver, DataEndingWithABlockEndsInThatBlock)
{
    const std::vector<S16> data(2 * 2 * kBlock, 9);
    Start(mSample, DIG_F_STEREO_16, data.data(), 2 * kBlock * 4, 44100);
    LogAll(mSample);
    Advance(2 * kBlock);
    const std::vector<std::string> expected = {"N0", "N1024", "B2048", "S0"};
    EXPECT_EQ(sLog, expected);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_DONE));
}

TEST_F(ManualDriver, LoopingCallbacksOnEveryPass)
{
    // 300 frames looping for ever: a pass ends 44 frames into the second block, and again 88
    // frames into the third (at 600).
    const std::vector<S16> data(2 * 300, 7);
    Start(mSample, DIG_F_STEREO_16, data.data(), 1200, 44100, 0);
    LogAll(mSample);
    Advance(3 * kBlock);
    const std::vector<std::string> expected = {"N0", "N1024", "B1200", "N848", "B1200"};
    EXPECT_EQ(sLog, expected);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_PLAYING));
    EXPECT_EQ(AIL_sample_position(mSample), (768u - 600u) * 4u);
}

TEST_F(ManualDriver, LoopCountPlaysThatManyPasses)
{
    const std::vector<S16> data(2 * 80, 5);
    Start(mSample, DIG_F_STEREO_16, data.data(), 320, 44100, 3);
    LogAll(mSample);
    const std::vector<S16> out = Advance(kBlock);
    const std::vector<std::string> expected = {"N0", "B320", "B320", "B320", "S0"};
    EXPECT_EQ(sLog, expected);
    EXPECT_EQ(out[2 * 239], 5);
    EXPECT_EQ(out[2 * 240], 0);
}

TEST_F(ManualDriver, StopKeepsThePositionResumeGoesOnEndRewinds)
{
    const std::vector<S16> data(2 * 4 * kBlock, 1);
    Start(mSample, DIG_F_STEREO_16, data.data(), static_cast<U32>(data.size() * 2), 44100);
    Advance(kBlock);
    AIL_stop_sample(mSample);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_STOPPED));
    Advance(kBlock);
    EXPECT_EQ(AIL_sample_position(mSample), kBlock * 4);
    AIL_resume_sample(mSample);
    Advance(kBlock);
    EXPECT_EQ(AIL_sample_position(mSample), kBlock * 8);
    AIL_end_sample(mSample);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_DONE));
    EXPECT_EQ(AIL_sample_position(mSample), 0u);
    // A done sample resumed plays again from its position.
    AIL_set_sample_position(mSample, 4 * 10 + 3);  // rounded down to frame 10
    AIL_resume_sample(mSample);
    EXPECT_EQ(AIL_sample_position(mSample), 40u);
    Advance(kBlock);
    EXPECT_EQ(AIL_sample_position(mSample), 40u + kBlock * 4);
    AIL_set_sample_position(mSample, 0xFFFFFFFF);
    EXPECT_EQ(AIL_sample_position(mSample), static_cast<U32>(data.size() * 2)) << "past the end: at the end";
}

TEST_F(ManualDriver, BlocksAreMixedWhenTheirFirstFrameIsAskedFor)
{
    EXPECT_EQ(AIL_digital_driver_frames_mixed(mDriver), 0u);
    Advance(100);
    EXPECT_EQ(AIL_digital_driver_frames_mixed(mDriver), kBlock);
    Advance(kBlock - 100);
    EXPECT_EQ(AIL_digital_driver_frames_mixed(mDriver), kBlock);
    Advance(1);
    EXPECT_EQ(AIL_digital_driver_frames_mixed(mDriver), 2 * kBlock);
    AIL_manual_clock_advance(mDriver, 10 * kBlock, nullptr);
    EXPECT_EQ(AIL_digital_driver_frames_mixed(mDriver), 12 * kBlock);
}

TEST_F(ManualDriver, HandlesUpToThePreference)
{
    const S32 before = AIL_set_preference(DIG_SAMPLE_HANDLES, 3);
    EXPECT_EQ(before, 64);
    std::vector<HSAMPLE> more;
    while (HSAMPLE s = AIL_allocate_sample_handle(mDriver))
        more.push_back(s);
    EXPECT_EQ(more.size(), 2u) << "one was allocated by the fixture";
    EXPECT_EQ(AIL_sample_status(more[0]), U32(SMP_DONE));
    AIL_release_sample_handle(more[0]);
    EXPECT_NE(AIL_allocate_sample_handle(mDriver), nullptr) << "a released handle makes room";
    AIL_set_preference(DIG_SAMPLE_HANDLES, before);
}

TEST_F(ManualDriver, SamplesWithoutDataEndAtOnceEvenWhenLooping)
{
    Start(mSample, DIG_F_STEREO_16, nullptr, 0, 44100, 0);
    LogAll(mSample);
    Advance(kBlock);
    const std::vector<std::string> expected = {"N0", "B0", "S0"};
    EXPECT_EQ(sLog, expected);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_DONE));
    // Less than one frame of data is no data.
    const uint8_t odd[3] = {1, 2, 3};
    Start(mSample, DIG_F_STEREO_16, odd, 3, 44100, 0);
    Advance(kBlock);
    EXPECT_EQ(AIL_sample_status(mSample), U32(SMP_DONE));
    // Null handles and bad formats are refused without a crash.
    EXPECT_EQ(AIL_init_sample(nullptr, DIG_F_MONO_8), 0);
    EXPECT_EQ(AIL_init_sample(mSample, 9), 0);
    EXPECT_EQ(AIL_sample_status(nullptr), U32(SMP_DONE));
    EXPECT_EQ(AIL_sample_position(nullptr), 0u);
    AIL_start_sample(nullptr);
}

HSAMPLE sOther = nullptr;
void StopTheOther(HSAMPLE)
{
    AIL_release_sample_handle(sOther);
    sOther = nullptr;
}

TEST_F(ManualDriver, CallbacksMayReleaseOtherHandles)
{
    sOther = AIL_allocate_sample_handle(mDriver);
    const std::vector<S16> data(2 * 4 * kBlock, 3);
    Start(mSample, DIG_F_STEREO_16, data.data(), static_cast<U32>(data.size() * 2), 44100);
    Start(sOther, DIG_F_STEREO_16, data.data(), static_cast<U32>(data.size() * 2), 44100);
    AIL_register_ENT_callback(mSample, StopTheOther);
    const std::vector<S16> out = Advance(2 * kBlock);
    EXPECT_EQ(out[0], 3) << "only the first voice is heard";
    EXPECT_EQ(out[2 * kBlock], 3);
}

TEST(MilesLibrary, RedistributionFolderIsRecorded)
{
    EXPECT_STREQ(AIL_set_redist_directory("/some/where/Resources"), "/some/where/Resources");
    EXPECT_STREQ(AIL_redist_directory(), "/some/where/Resources");
    AIL_set_redist_directory(nullptr);
    EXPECT_STREQ(AIL_redist_directory(), "");
}

TEST(MilesLibrary, RefusesOutputFormatsItCannotMix)
{
    EXPECT_EQ(AIL_open_generic_digital_driver(44100, 24, 2, 0, nullptr), nullptr);
    EXPECT_NE(std::string(AIL_last_error()), "");
    EXPECT_EQ(AIL_open_generic_digital_driver(0, 16, 2, 0, nullptr), nullptr);
    EXPECT_EQ(AIL_open_generic_digital_driver(44100, 16, 6, 0, nullptr), nullptr);
}

TEST(MilesLibrary, DeviceClockMixesOnItsOwn)
{
    AIL_set_preference(DIG_MANUAL_CLOCK, 0);
    HDIGDRIVER driver = AIL_open_generic_digital_driver(44100, 16, 2, 0, nullptr);
    ASSERT_NE(driver, nullptr) << AIL_last_error();
    HSAMPLE sample = AIL_allocate_sample_handle(driver);
    const std::vector<S16> data(2 * 64, 1);
    AIL_init_sample(sample, DIG_F_STEREO_16);
    AIL_set_sample_address(sample, data.data(), 256);
    AIL_set_sample_playback_rate(sample, 44100);
    AIL_set_sample_loop_count(sample, 0);
    AIL_start_sample(sample);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (AIL_digital_driver_frames_mixed(driver) < 4 * kBlock && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(AIL_digital_driver_frames_mixed(driver), 4 * kBlock) << "SDL's audio thread pulls blocks";
    // The manual clock does nothing on such a driver.
    AIL_manual_clock_advance(driver, kBlock, nullptr);
    AIL_close_digital_driver(driver);
}

}  // namespace
